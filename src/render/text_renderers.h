#pragma once
// Renderers of the text kinds: the single-line text, the paragraph, the
// rich text and the poly-text. Each measures through the font cache (TKVNCalc), so the model's
// layout runs on the fonts the screen draws with; draws on the screen canvas
// with fonts sized from the millimetre height at the target's resolution; and
// prints on the printer canvas, laying the text out again with the printer's
// own measurements wherever the text may differ from the design (bound data).
//
// Paddings apply once, on screen and on paper: the models lay their lines
// out inside the text area (the box less the padding on every side), and the
// renderers move to that area's corner. The padding along page x is PaddingX
// and along page y PaddingY whatever the turn.
//
// Draw writes no field of the item: the export worker may draw the same
// document while the main thread edits it.

#include "items/text/paragraph.h"
#include "items/text/poly_text.h"
#include "items/text/rich_text.h"
#include "items/text/text.h"

#include <QLineF>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <vector>

class TKVNDraw;

// The measures of a text font and the advance width of a text, micrometres,
// from the font cache of the calling thread.
TZORFontMeasure CalcFontMeasure(const TZORTextFont& aFont);
std::int32_t CalcTextWidth(const TZORTextFont& aFont, const QString& aText);

// A text model measured with the font cache.
template <class Model>
class TKVNCalcMeasured : public Model {
public:
  using Model::Model;
  TZORFontMeasure MeasureFont(const TZORTextFont& aFont) override { return CalcFontMeasure(aFont); }
  std::int32_t MeasureText(const TZORTextFont& aFont, const QString& aText) override
  {
    return CalcTextWidth(aFont, aText);
  }
};

class TKVNText final : public TKVNCalcMeasured<TKVNBaseText> {
public:
  using TKVNCalcMeasured<TKVNBaseText>::TKVNCalcMeasured;
  // Background and border of the bounds, the data mark of a bound item on
  // the design surface, then the shown text placed around its anchor, turned,
  // stretched by ScaleX and underlined when set. On the design surface a
  // display width below the text's width shows only that much of it (the
  // start, the end or the middle by the alignment). While the text tool edits
  // the selected item in place, the text shows whole and, with the focus, a
  // red caret after the first aPos characters of the edited text.
  void Draw(TKVNBaseDraw& drw) override;
  // The text (the bound value when bound) in the printer's font, with its
  // box sized from the printer's measurement of it.
  void Print(TKVNBaseDraw& drw) override;

  // The caret of in-place editing in the text's own frame, pixels: its
  // offset from the start of the text (the first aPos characters of aTxt)
  // and its height (ascent plus descent of the screen font).
  void CaretGeometry(const TKVNDraw& aDraw, float& aOffset, float& aHeight) const;
  // The text's own frame (origin at the start of the text, x along it) on
  // the screen canvas, and the caret position of a click at aAlong pixels
  // along it: before the first character whose middle lies at or right of
  // the click, the text's length when none does, 0 at or left of the start.
  QTransform TextFrame(const TKVNDraw& aDraw);
  std::int32_t CaretAt(const TKVNDraw& aDraw, const QString& aText, float aAlong) const;
};

class TKVNParagraph final : public TKVNCalcMeasured<TKVNBasePara> {
public:
  using TKVNCalcMeasured<TKVNBasePara>::TKVNCalcMeasured;
  // Background and border of the box, the data mark, then the laid-out
  // lines from the corner of the text area, turned with the text; while it
  // is edited in place, with the focus, the red caret before aPos.
  void Draw(TKVNBaseDraw& drw) override;
  // The text (the bound value when bound) laid out again in printer pixels
  // with the printer's font. A bound paragraph's box grows to the printed
  // text with IncHeight and shrinks to it with DecHeight.
  void Print(TKVNBaseDraw& drw) override;
  // A record read starts from a 6 mm font and line spacing 1.
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;

  // The text area's frame on the screen canvas (origin at the padded corner
  // where the first line starts, x along the lines).
  QTransform AreaFrame(const TKVNDraw& aDraw);
  // The caret of in-place editing before text position aPos, in the area's
  // frame: on the laid-out line holding aPos, as tall as the screen font.
  bool CaretLine(const TKVNDraw& aDraw, std::int32_t aPos, QLineF& aLine) const;
  // The text position of a point in the area's frame: on the line whose
  // band holds it (the first or last line beyond them), before the first
  // character whose middle lies at or right of it.
  std::int32_t CaretAt(const TKVNDraw& aDraw, QPointF aLocal) const;
};

class TKVNRichText final : public TKVNCalcMeasured<TKVNBaseRichText> {
public:
  // A 6 mm font and line spacing 1.
  TKVNRichText(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNRichText(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // Box, data mark, then every draw segment in its run's font, colours,
  // background, underline and strike-out, clipped to the text area; while
  // the rich-text tool edits the selected item, the selection and (with the
  // focus) the caret.
  void Draw(TKVNBaseDraw& drw) override;
  // The segments of the screen layout for a plain item; a bound item's
  // value is parsed and laid out again with the printer's measurements.
  // Backgrounds turn with the text.
  void Print(TKVNBaseDraw& drw) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;

  // The caret and the selection on the screen canvas, in the text area's
  // turned frame (the frame Draw sets up); both count plain positions the
  // way the in-place editor does (GetSegmentAtPlainPos).
  void DrawCaret(TKVNDraw& aDraw, std::int32_t aPlainPos);
  void DrawSelection(TKVNDraw& aDraw, std::int32_t aSelStart, std::int32_t aSelEnd);

  // The same geometry in pixels of the turned frame, for the editor and for
  // tests: the caret as a line from (x, top) down by its length, the
  // selection as one rectangle per segment it touches.
  bool CaretPixels(const TKVNDraw& aDraw, std::int32_t aPlainPos, QLineF& aLine);
  std::vector<QRectF> SelectionPixels(const TKVNDraw& aDraw, std::int32_t aSelStart, std::int32_t aSelEnd);
  // The turned frame of the text area on the screen canvas.
  QTransform AreaFrame(const TKVNDraw& aDraw);
  // The plain position nearest a point of the turned frame: on the line
  // whose band holds it (the nearest line otherwise), the caret position
  // nearest along the line. aSegIdx is the draw segment under the point (the
  // line's first or last beyond its ends). False without a layout.
  bool HitTest(const TKVNDraw& aDraw, QPointF aLocal, std::int32_t& aPos, std::int32_t& aSegIdx);
  // The caret one line up or down from aPos at the same x (the nearest
  // position of the line above or below); aPos when there is no such line.
  std::int32_t CaretVertical(const TKVNDraw& aDraw, std::int32_t aPos, bool aUp);

private:
  // Where the line of segment aIndex starts on screen, pixels from the text
  // area's start: by the alignment of the line's first segment inside the
  // area width, never left of it.
  float LineStartPixels(const TKVNDraw& aDraw, std::size_t aIndex);
  // Micrometres of the layout to screen pixels of the turned frame, along
  // the line of segment aIndex.
  float LineXPixels(const TKVNDraw& aDraw, std::size_t aIndex, std::int64_t aX);
  // The caret position of the line starting at segment aFirst nearest to
  // x pixels along it.
  std::int32_t NearestOnLine(const TKVNDraw& aDraw, std::size_t aFirst, float aX);
};

class TKVNPolyText final : public TKVNCalcMeasured<TKVNBasePoly> {
public:
  using TKVNCalcMeasured<TKVNBasePoly>::TKVNCalcMeasured;
  // The box (fill, and the outline inside it), the data mark of a bound item
  // on the design surface, then by PolyType: the element runs one after the
  // other, each in its font and colour and aligned across the line by
  // itself; or the symbol of the last layout (none while invalid).
  void Draw(TKVNBaseDraw& drw) override;
  // The runs with the printer's fonts and measurements, bound elements
  // showing the record being printed; or the code encoded again from that
  // record. A code that cannot be encoded prints nothing for the item and
  // leaves the reason in PrintProblem; the run goes on.
  void Print(TKVNBaseDraw& drw) override;
};
