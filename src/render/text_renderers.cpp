/*
 * Draws text items on a screen canvas and prints them on a printer canvas: single lines, wrapped
 * paragraphs, rich text, and mixed runs or codes. The Draw methods work on kC with the shared
 * paint kP, the Print methods on pC through a matrix reset for each piece of text, and both return
 * at once when their canvas is null. The usual path is to measure, paint the box, find the corner
 * where the first line starts, turn the frame and place the text in it. Caret, selection and hit
 * testing repeat the geometry of Draw in that turned frame, so a change to the padding, turn or
 * alignment of one must be made in the other.
 */
#include "render/text_renderers.h"

#include "document/base_label.h"
#include "document/measure.h"
#include "foundation/act.h"
#include "foundation/numeric.h"
#include "foundation/placement.h"
#include "foundation/units.h"
#include "render/calc.h"
#include "render/canvas.h"
#include "render/draw.h"
#include "render/shared_draw.h"
#include "render/text_layout.h"
#include "items/barcode/barcode1d.h"
#include "items/barcode/code_item.h"
#include "items/barcode/code_frame.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {

// AngleToRadians gives radians while the printer matrix takes degrees, so the two are multiplied
// before each turn: 1.5708 becomes 90.
constexpr float kDegreesPerRadian = 57.29578f;
constexpr TAlphaColor kCaretColor = 0xFFFF0000;
// The top byte is the alpha, 0x40 of 0xFF or about a quarter, because the selection is painted
// over text already drawn and must let it show through.
constexpr TAlphaColor kSelectionColor = 0x40007AD7;

// A half turn counts as upright too: lines still run along page x, so the box width limits them.
// For the two quarter turns callers swap width and height.
bool Upright(TZORAngle aAngle) { return aAngle == TZORAngle::ag0 || aAngle == TZORAngle::ag180; }

// Degrees on the screen canvas and in the printer matrix: the quarter turns
// are counter-clockwise on the page.
float TurnDegrees(TZORAngle aAngle) { return -90.0f * static_cast<float>(Ord(aAngle)); }

// A font of aHeight micrometres (ascent to descent) as the screen draws it:
// the size scaled by the item's ratio, in pixels of the target.
TKVNFont ScreenFont(const TKVNDraw& aDraw, const QString& aFamily, std::int32_t aHeight, bool aBold, bool aItalic,
                    double aRatio, float aScaleX = 1)
{
  TKVNFont f;
  f.Family = aFamily;
  // Dividing by 1000.0 keeps the fraction of a millimetre. A height of 6000 at 4 pixels per
  // millimetre and a ratio of 1 gives a size of 24.
  f.Size = static_cast<float>(aHeight / 1000.0 * aDraw.MMyToPto * aRatio);
  f.Bold = aBold;
  f.Italic = aItalic;
  f.ScaleX = aScaleX;
  return f;
}

// The printer canvas font of aHeightMM millimetres scaled by the ratio.
TKVNCanvasFont PrinterFont(const QString& aFamily, float aHeightMM, double aRatio, bool aBold, bool aItalic,
                           bool aUnderline, bool aStrikeOut)
{
  TKVNCanvasFont f;
  f.Family = aFamily;
  // The size goes through MMToFontSize, not through pixels as on the screen. No horizontal stretch
  // is set here; a stretched text gets it from the matrix in PrintTurnedText.
  f.Size = static_cast<float>(MMToFontSize(aHeightMM) * aRatio);
  f.Bold = aBold;
  f.Italic = aItalic;
  f.Underline = aUnderline;
  f.StrikeOut = aStrikeOut;
  return f;
}

// The in-place editor works on the selected item of an editable document
// on the design surface, with one of the given tools.
bool EditingInPlace(const TKVNDraw& aDraw, const TKVNBaseItem& aItem, TZOREdAction aTool1, TZOREdAction aTool2)
{
  // Editing depends on the shared TAct::CurAction as well as on the item, so the same item can be
  // drawn with a caret in one repaint and without it in the next.
  const bool designing = aDraw.State == TZORDrawState::dsLabel || aDraw.State == TZORDrawState::dsEdit;
  return designing && (TAct::CurAction == aTool1 || TAct::CurAction == aTool2) &&
         aItem.State() == TZORItemState::isSelected && aItem.ZOLab().Editable();
}

// The data mark of a bound item on the design surface, at its reference
// point (given in the document's unit).
void DrawItemDataMark(TKVNDraw& aDraw, TKVNBaseItem& aItem, float aPosX, float aPosY)
{
  if (aDraw.State != TZORDrawState::dsLabel || !aItem.IsData()) return;
  const float unitsPerMM = aItem.ZOLab().GetValFromMM(1.0f);
  // Guards the divisions below against zero; written as a negated comparison, it turns away a NaN
  // too.
  if (!(unitsPerMM > 0)) return;
  // Dividing by the units per millimetre gives millimetres, which are then scaled to pixels and
  // shifted. With 0.1 units per millimetre, a position of 5 is 50 mm, or 200 pixels at 4 pixels
  // per millimetre. The offset comes last since it is already in pixels.
  DrawDataMark(aDraw, aPosX / unitsPerMM * aDraw.MMyToPto + aDraw.DSX, aPosY / unitsPerMM * aDraw.MMyToPto + aDraw.DSY);
}

// Background and border of a text box on the screen canvas. A border drawn
// over a fill lies centred on the box edge when aCentredOnFill; otherwise
// the whole border lies inside the box.
void DrawTextBox(TKVNDraw& aDraw, const QRectF& aBox, float rx, float ry, bool aFill, TAlphaColor aBack,
                 TAlphaColor aColor, float aPenMM, bool aCentredOnFill)
{
  TKVNCanvas& c = *aDraw.kC;
  TKVNPaint& p = aDraw.kP;
  p.ClearPathEffect();
  p.AntiAlias = true;
  const bool rounded = rx > 0 || ry > 0;
  // Fill and border share this lambda, so both take the same corner radii; it reads p when called,
  // which is why colour and style are set before each call.
  const auto shape = [&](const QRectF& aRect) {
    if (rounded)
      c.DrawRoundRect(aRect, rx, ry, p);
    else
      c.DrawRect(aRect, p);
  };
  // The fill has to come before the border, otherwise it would cover the inner half or more of the
  // line.
  if (aFill) {
    p.Color = aBack;
    p.Style = TKVNPaintStyle::psFill;
    shape(aBox);
  }
  if (aPenMM > 0) {
    p.Color = aColor;
    p.Style = TKVNPaintStyle::psStroke;
    p.StrokeWidth = MMToDrawY(aDraw, aPenMM);
    // A stroke is centred on its path, so moving the path inwards by half the width keeps it
    // inside: a 4 pixel pen moves each edge by 2. With h at 0 half of the line lies outside the
    // box.
    const qreal h = aFill && aCentredOnFill ? 0 : p.StrokeWidth / 2;
    shape(aBox.adjusted(h, h, -h, -h));
  }
}

// Background and border of a text box on the printer canvas, both on the
// box itself: solid, flat caps.
void PrintTextBox(TKVNDraw& aDraw, const QRectF& aBox, float rx, float ry, bool aFill, TAlphaColor aBack,
                  TAlphaColor aColor, float aPenMM)
{
  // Nothing to paint leaves the canvas stroke and fill untouched. A pen width of 0 with a fill
  // goes on, and then just the fill is drawn.
  if (!(aPenMM > 0) && !aFill) return;
  TKVNCanvas& c = *aDraw.pC;
  aDraw.SetPrintStroke(aColor, aPenMM, TKVNCap::cpButt, TZOLineType::iiSolid);
  if (aFill) {
    c.Fill.Color = aBack;
    // The fill may have been switched off by an earlier drawing step, so it is switched on
    // together with the colour.
    c.Fill.None = false;
    c.FillRect(aBox, rx, ry, 1);
  }
  if (aPenMM > 0) c.DrawRect(aBox, rx, ry, 1);
}

// The box of a base-unit rectangle on the screen target.
QRectF ScreenBox(const TKVNDraw& aDraw, const TZORRect& aRect)
{
  // DSX and DSY are added to both corners after scaling, so they move the box without changing its
  // size.
  return QRectF(QPointF(BaseToDrawX(aDraw, aRect.Left) + aDraw.DSX, BaseToDrawY(aDraw, aRect.Top) + aDraw.DSY),
                QPointF(BaseToDrawX(aDraw, aRect.Right) + aDraw.DSX, BaseToDrawY(aDraw, aRect.Bottom) + aDraw.DSY));
}

// The paint every text item starts from: plain fill, anti-aliased, one
// pixel.
void ResetTextPaint(TKVNPaint& p)
{
  // kP is one paint that the helpers here change in place. Without this reset a dash effect or
  // stroke style left by the previous drawing would show up in this item.
  p.ClearPathEffect();
  p.Style = TKVNPaintStyle::psFill;
  p.AntiAlias = true;
  p.StrokeWidth = 1;
}

// What a paragraph box shows below its text on the screen: the paint
// reset, the fill (unless transparent) and the border, and the data mark of
// a bound item. Answers the box on the target.
QRectF DrawParagraphBox(TKVNDraw& aDraw, TKVNBasePara& aItem)
{
  // The order is reset, box, data mark; the caller's text goes on top. The returned box is
  // unturned and in target pixels, ready for AreaCorner.
  ResetTextPaint(aDraw.kP);
  const QRectF box = ScreenBox(aDraw, aItem.BoundsRect());
  const std::int32_t radius = aItem.GetBaseRadio();
  const TAlphaColor back = aItem.GetBackColor();
  // The top byte of the colour is its alpha. With 0x00FFFFFF the shift gives 0 and the box counts
  // as unfilled, which also moves the border: DrawTextBox then keeps it inside the box edge
  // instead of centring it there.
  DrawTextBox(aDraw, box, aDraw.GetDrawX(radius), aDraw.GetDrawY(radius), aItem.GetFilled() && (back >> 24) != 0,
              back, aItem.Color(), aItem.GetPenWidth(), true);
  DrawItemDataMark(aDraw, aItem, aItem.GetPosX(), aItem.GetPosY());
  return box;
}

// The caret of the in-place editors: a red one-pixel line.
void DrawCaretLine(TKVNDraw& aDraw, const QLineF& aLine)
{
  TKVNPaint& p = aDraw.kP;
  p.Color = kCaretColor;
  // The paint is left in stroke style and in the caret's colour, so the Draw methods put the caret
  // last, after their text.
  p.ClearPathEffect();
  p.Style = TKVNPaintStyle::psStroke;
  p.StrokeWidth = 1;
  aDraw.kC->DrawLine(static_cast<float>(aLine.x1()), static_cast<float>(aLine.y1()), static_cast<float>(aLine.x2()),
                     static_cast<float>(aLine.y2()), p);
}

// The corner of a box where a turned text's first line starts, moved
// inwards by the paddings (along page x and page y).
QPointF AreaCorner(TZORAngle aAngle, const QRectF& aBox, qreal aPadX, qreal aPadY)
{
  switch (aAngle) {
    // At a quarter turn the lines run up the page, so the first one starts at the bottom left. For
    // a box from (0, 0) to (100, 50) with paddings 5 and 3 the corner is (5, 47).
    case TZORAngle::ag90: return {aBox.left() + aPadX, aBox.bottom() - aPadY};
    case TZORAngle::ag180: return {aBox.right() - aPadX, aBox.bottom() - aPadY};
    case TZORAngle::ag270: return {aBox.right() - aPadX, aBox.top() + aPadY};
    case TZORAngle::ag0: break;
  }
  // Serves the unturned case, which leaves the switch by its break.
  return {aBox.left() + aPadX, aBox.top() + aPadY};
}

// A point (along, across) of a turned text's own frame on the page, from
// the corner where its first line starts.
QPointF TurnedPoint(TZORAngle aAngle, const QPointF& aCorner, qreal aAlong, qreal aAcross)
{
  switch (aAngle) {
    // Gives the same turn as TurnDegrees does on the screen: moving along the line goes up the
    // page, moving across goes right. From the corner (5, 47), 10 along and 4 across is (9, 37).
    case TZORAngle::ag90: return {aCorner.x() + aAcross, aCorner.y() - aAlong};
    case TZORAngle::ag180: return {aCorner.x() - aAlong, aCorner.y() - aAcross};
    case TZORAngle::ag270: return {aCorner.x() - aAcross, aCorner.y() + aAlong};
    case TZORAngle::ag0: break;
  }
  return {aCorner.x() + aAlong, aCorner.y() + aAcross};
}

// Places printed text: the printer matrix turns the text's frame and moves
// its origin to aOrigin; the canvas then fills aText into the frame at
// (0, 0), leading on both axes.
void PrintTurnedText(TKVNDraw& aDraw, TZORAngle aAngle, const QPointF& aOrigin, QStringView aText, float aScaleX = 1)
{
  // Starting from a fresh matrix keeps the turn and move of the previous line or run from adding
  // up with this one.
  aDraw.ResetMatrix(TZORDrawState::dsPrint);
  // Stretch, turn and move are applied in this order so that the stretch follows the line's own
  // direction and aOrigin stays a plain page point, neither stretched nor turned.
  if (aScaleX != 1) aDraw.Scale(aScaleX, 1);
  if (aAngle != TZORAngle::ag0) aDraw.Rotate(AngleToRadians(aAngle) * kDegreesPerRadian);
  aDraw.Translate(static_cast<float>(aOrigin.x()), static_cast<float>(aOrigin.y()));
  aDraw.ApplyMatrix();
  // The frame is made very large and both alignments are leading, so its origin alone decides
  // where the text lands.
  aDraw.pC->FillText(QRectF(0, 0, 50000, 10000), aText, false, 1, TKVNTextAlign::taLeading,
                     TKVNTextAlign::taLeading);
}

// The text a printed item shows: the bound value, or its own text.
QString PrintedText(TKVNBaseItem& aItem, IZORData& aData, const QString& aText)
{
  // Callers pass the same item twice, once as the item that leads to the label and once as the
  // source of its binding. Without a binding aText comes back unchanged.
  const TZORFillType fill = aData.FillType();
  return fill != TZORFillType::ftNone ? aItem.ZOLab().DataValue(aData.FillName(), aData.GetFormat(), fill) : aText;
}

// Restores the printer canvas state however the walk ends.
class TCanvasStateGuard {
public:
  // The state is saved on construction and restored on destruction, so an early return or an
  // exception between the two cannot leave the canvas changed.
  explicit TCanvasStateGuard(TKVNCanvas& aCanvas) : fCanvas(aCanvas) { fCanvas.SaveState(); }
  ~TCanvasStateGuard() { fCanvas.RestoreState(); }
  // A copy would restore the same saved state a second time and unbalance the canvas, so copying
  // is ruled out.
  TCanvasStateGuard(const TCanvasStateGuard&) = delete;
  TCanvasStateGuard& operator=(const TCanvasStateGuard&) = delete;

private:
  // Held by reference: the canvas has to outlive the guard.
  TKVNCanvas& fCanvas;
};

// Where a line starts inside an alignment width: centred, right or left,
// never left of 0.
float AlignedStart(TZORHorzAlign aAlign, float aAvailable, float aLine)
{
  float x = 0;
  if (aAlign == TZORHorzAlign::haCenter)
    x = (aAvailable - aLine) / 2;
  else if (aAlign == TZORHorzAlign::haRight)
    x = aAvailable - aLine;
  // With 200 available, a line of 120 starts at 40 when centred and at 80 when right aligned. A
  // line of 260 would start at -30 or -60; the limit puts it at 0, so it runs over at its end and
  // its beginning stays in view.
  return std::max(x, 0.0f);
}

// A background colour of a rich-text run paints: 0 and opaque white mean
// none.
bool PaintsBackground(TAlphaColor aColor) { return aColor != 0 && aColor != 0xFFFFFFFF; }

// The caret position of a point aAlong pixels along a line of text in aFont:
// before the first character whose middle lies at or right of it, the
// text's length when none does, 0 at or left of the start.
std::int32_t CaretAlong(const TKVNFont& aFont, QStringView aText, float aAlong)
{
  if (aText.isEmpty() || aAlong <= 0) return 0;
  float previous = 0;
  const auto n = static_cast<std::int32_t>(aText.size());
  for (std::int32_t i = 1; i <= n; ++i) {
    // Whole prefixes are measured instead of single characters, so spacing between neighbours is
    // included. The text is measured once per character up to the hit.
    const float w = ::MeasureText(aFont, aText.left(i));
    // Compares with the middle of character i. With prefix widths 10 and 18 the middles are 5 and
    // 14, so a point at 12 fails the first test, passes the second and gives position 1.
    if (w - (w - previous) / 2 >= aAlong) return i - 1;
    previous = w;
  }
  return n;
}

// The text frame of a box's text area: origin at the padded corner where
// the first line starts, x along the lines.
QTransform AreaTransform(TZORAngle aAngle, const QRectF& aBox, qreal aPadX, qreal aPadY)
{
  const QPointF corner = AreaCorner(aAngle, aBox, aPadX, aPadY);
  // QTransform applies the call made last to a point first, so a point is turned about the origin
  // and then moved to the corner, as the canvas does with Translate and Rotate in Draw.
  QTransform t;
  t.translate(corner.x(), corner.y());
  t.rotate(TurnDegrees(aAngle));
  return t;
}

// A position in a text counted without line breaks mapped back into the
// text range from aFrom on: the line breaks skipped on the way count too.
std::int32_t RawPosition(const QString& aText, qsizetype aFrom, qsizetype aCount, std::int32_t aShown)
{
  qsizetype i = aFrom;
  // The range is cut at the end of the text, so a line record reaching past it cannot lead to a
  // read outside the string.
  const qsizetype end = std::min(aFrom + aCount, aText.size());
  auto lineBreak = [&](qsizetype k) { return aText[k] == QLatin1Char('\r') || aText[k] == QLatin1Char('\n'); };
  while (i < end && lineBreak(i)) ++i;
  // Stops as soon as enough characters are counted. In "ab\r\ncd" from 0, 2 shown characters give
  // 2, before the line break, while 3 give 5, since the two break characters are passed but not
  // counted.
  for (std::int32_t shown = 0; i < end && shown < aShown; ++i)
    if (!lineBreak(i)) ++shown;
  return static_cast<std::int32_t>(i);
}

}  // namespace

// ---------------------------------------------------------------- measuring

TZORFontMeasure CalcFontMeasure(const TZORTextFont& aFont)
{
  TZORFontMeasure m;
  TKVNCalc::FontSettings(aFont.Name, aFont.Height, aFont.Bold, aFont.Italic, m.Ascent, m.Descent, m.PosUnderline,
                         m.LineSize, m.Ratio);
  return m;
}

std::int32_t CalcTextWidth(const TZORTextFont& aFont, const QString& aText)
{
  // Called for its effect, not its answer: it makes aFont the current font of TKVNCalc, and
  // CalcTxtSize, which is given just the text, measures with that font.
  CalcFontMeasure(aFont);
  return TKVNCalc::CalcTxtSize(aText);
}

// ---------------------------------------------------------------- single-line text

void TKVNText::CaretGeometry(const TKVNDraw& aDraw, float& aOffset, float& aHeight) const
{
  const TKVNFont font = ScreenFont(aDraw, fFontName, fFontHeight, fBold, fItalic, fRatio, fScaleX);
  const TKVNFontMetrics m = FontMetrics(font);
  // Ascent and descent are rounded one by one and then added, so 10.4 and 3.4 give 13, not 14. The
  // absolute values make the sum independent of the sign the metrics use.
  aHeight = static_cast<float>(std::abs(num::Round32(m.Ascent)) + std::abs(num::Round32(m.Descent)));
  aOffset = 0;
  // The text before the caret comes from the editor's buffer aTxt, not from the item. An empty
  // buffer or a position below 1 leaves the caret at the start of the line.
  if (!aDraw.aTxt.isEmpty() && aDraw.aPos >= 1)
    aOffset = static_cast<float>(num::Round32(::MeasureText(font, QStringView(aDraw.aTxt).left(aDraw.aPos))));
}

// Measures dText, lets TextBoxOrigin turn anchor, alignments and paddings into the page point
// where the text starts, paints the box, and then draws in a frame moved to that point and turned.
// While editing it also updates the item's width and bounds.
void TKVNText::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  TKVNCanvas& c = *d.kC;
  TKVNPaint& p = d.kP;
  ResetTextPaint(p);
  const TKVNFont font = ScreenFont(d, fFontName, fFontHeight, fBold, fItalic, fRatio, fScaleX);
  const TKVNFontMetrics metrics = FontMetrics(font);
  // From here the text box runs from 0 to a + de with its baseline at a, whatever sign the font
  // metrics carry.
  const float a = std::fabs(metrics.Ascent);
  const float de = std::fabs(metrics.Descent);
  const float w = ::MeasureText(font, dText);
  const bool editing = EditingInPlace(d, *this, TZOREdAction::eaText, TZOREdAction::eaEdText);

  const QPointF anchor = d.ScreenPoint(GetPoint(1));
  float ox = 0, oy = 0;
  TextBoxOrigin(fHorzAlign, fVertAlign, fAngle, static_cast<float>(anchor.x()), static_cast<float>(anchor.y()), w,
                a + de, d.BasePtoX(GetPaddingX()), d.BasePtoY(GetPaddingY()), ox, oy);
  if (editing) {
    // The bounds follow the text as the surface measures it while it is
    // typed; the model has laid it out the same way when it was set.
    fWidth = d.BaseValueX(w);
    // The height is measured just when it has not been set yet; the width follows the typed text
    // on each repaint.
    if (fHeight == 0) {
      const TZORFontMeasure m = CalcFontMeasure(Font());
      fHeight = m.LineSize;
    }
    // Has to run before the box is painted, because ScreenBox reads fBoundsRect and would
    // otherwise show the box of the text before the last keystroke.
    CalcBounds();
  }

  const float radius = fRadio != 0 ? d.BasePtoX(GetRadio()) : 0;
  DrawTextBox(d, ScreenBox(d, fBoundsRect), radius, fRadio != 0 ? d.BasePtoY(GetRadio()) : 0, fFill, fBackColor,
              fColor, GetPenWidth(), false);
  // The mark is left out while the text is being edited.
  if (!editing) DrawItemDataMark(d, *this, GetPosX(), GetPosY());

  p.Color = fFontColor;
  c.Save();
  // After moving and turning, x runs along the text and y across it, so underline, clip, text and
  // caret below need no case for the angle.
  c.Translate(ox, oy);
  c.Rotate(TurnDegrees(fAngle));
  if (fUnderline) {
    p.Cap = TKVNCap::cpButt;
    p.StrokeWidth = 1;
    p.ClearPathEffect();
    p.Style = TKVNPaintStyle::psStroke;
    p.AntiAlias = false;
    // The position is counted up from the bottom of the text box: ascent 20, descent 5 and an
    // underline position of 2 put the line at 23. Smoothing is off for it so that a one-pixel line
    // stays sharp.
    const float yU = a + de - std::fabs(metrics.UnderlinePosition);
    c.DrawLine(0, yU, w, yU, p);
    p.AntiAlias = true;
  }
  p.SetStrokeAndFill();
  // The underline leaves the paint in stroke style; without going back to fill the characters
  // would be drawn as outlines.
  p.Style = TKVNPaintStyle::psFill;
  p.StrokeWidth = 1;
  // A display width cuts the text on the label surface alone, and not while it is edited, so the
  // caret cannot end up in a hidden part. A display width of 0 or one not below the text's width
  // has no effect.
  const bool limited = !editing && d.State == TZORDrawState::dsLabel && fDispWidth >= 1 && fDispWidth < fWidth;
  if (limited) {
    const float dw = ZOLab().GetDrawValue(static_cast<std::int64_t>(fDispWidth), d.Dpix);
    // The visible window follows the alignment. For a text of 100 and a window of 60, it starts at
    // 20 when centred, at 0 for left and at 40 for right.
    float left = (w - dw) / 2;
    if (fHorzAlign == TZORHorzAlign::haLeft)
      left = 0;
    else if (fHorzAlign == TZORHorzAlign::haRight)
      left = w - dw;
    c.Save();
    // Just the width is meant to cut: the clip reaches well above and below the line so that tall
    // or deep characters stay whole.
    c.ClipRect(QRectF(QPointF(left, -2 * a), QPointF(left + dw, 2 * a + de)));
    c.DrawSimpleText(dText, 0, a, font, p);
    c.Restore();
  } else {
    c.DrawSimpleText(dText, 0, a, font, p);
  }
  if (editing && d.aFocused) {
    float offset = 0, height = 0;
    CaretGeometry(d, offset, height);
    DrawCaretLine(d, QLineF(offset, 0, offset, height));
  }
  c.Restore();
}

// Measures the shown text anew with the printer font, since a bound value can differ from the text
// on the design surface, and derives box and origin from that size.
void TKVNText::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  TKVNCanvas& c = *d.pC;
  const QString text = PrintedText(*this, *this, fText);
  c.Font = PrinterFont(fFontName, FontHeight(), fRatio, fBold, fItalic, fUnderline, false);
  QSizeF size;
  MeasureTextSize(c, text, size);
  // The printer font carries no stretch, so the measured width is multiplied here and the same
  // factor is handed to PrintTurnedText. Both have to agree or box and alignment would not fit the
  // text.
  const float w = static_cast<float>(size.width()) * fScaleX;
  const float h = static_cast<float>(size.height());
  const float padX = d.BasePtoX(GetPaddingX());
  const float padY = d.BasePtoY(GetPaddingY());
  const TZORPto p1 = GetPoint(1);
  const float ax = p1.DrawX(d), ay = p1.DrawY(d);
  if (fPenWidth > 0 || fFill) {
    // Built as if the anchor were the top left corner of an unturned box; AlignRotateRectF then
    // moves it to suit the alignments and the angle.
    TRectF r{ax + d.DX, ay + d.DY, ax + d.DX + 2 * padX + w, ay + d.DY + 2 * padY + h};
    AlignRotateRectF(r, fHorzAlign, fVertAlign, fAngle);
    const float radius = fRadio > 0 ? d.BasePtoX(GetRadio()) : 0;
    PrintTextBox(d, QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)), radius, radius, fFill, fBackColor,
                 fColor, GetPenWidth());
  }
  float ox = 0, oy = 0;
  TextBoxOrigin(fHorzAlign, fVertAlign, fAngle, ax, ay, w, h, padX, padY, ox, oy);
  QPointF off;
  MeasureTextOffset(c, text, off);
  // The measured offset belongs to the text's own axes, so it is turned before it is added to the
  // page position. Offset (2, 3) at a quarter turn moves the text by 3 in x and -2 in y.
  const QPointF t = TurnedPoint(fAngle, QPointF(0, 0), off.x(), off.y());
  TCanvasStateGuard guard(c);
  c.Stroke.Color = fFontColor;
  c.Stroke.Thickness = 0;
  c.Fill.Color = fFontColor;
  c.Fill.None = false;
  PrintTurnedText(d, fAngle, QPointF(d.DX + ox + t.x(), d.DY + oy + t.y()), text, fScaleX);
}

// ---------------------------------------------------------------- paragraph

void TKVNParagraph::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  // The defaults, 6 mm and single spacing, go in before the base class reads; set afterwards they
  // would overwrite what it has read.
  fFontHeight = 6000;
  fInterline = 1.0f;
  TKVNBasePara::ReadData(aVersion, bR, aReadType);
}

// Draws the lines already held in aTxtPoints and breaks none itself, so text, font or box changes
// must have been laid out before. Line positions are relative to the padded corner and become
// pixels here.
void TKVNParagraph::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  TKVNCanvas& c = *d.kC;
  TKVNPaint& p = d.kP;
  const QRectF box = DrawParagraphBox(d, *this);
  const bool caret = d.aFocused && EditingInPlace(d, *this, TZOREdAction::eaEdText, TZOREdAction::eaParagraph);
  // An empty paragraph still goes on when it has the caret, so that the caret shows before the
  // first character is typed.
  if (fText.isEmpty() && !caret) return;

  const TKVNFont font = ScreenFont(d, fFontName, fFontHeight, fBold, fItalic, fRatio);
  p.SetStrokeAndFill();
  p.Style = TKVNPaintStyle::psFill;
  p.AntiAlias = true;
  p.Color = fFontColor;
  p.StrokeWidth = 1;
  c.Save();
  const QPointF corner = AreaCorner(fAngle, box, d.BasePtoX(GetPaddingX()), d.BasePtoY(GetPaddingY()));
  c.Translate(static_cast<float>(corner.x()), static_cast<float>(corner.y()));
  c.Rotate(TurnDegrees(fAngle));
  // Ascent and underline position come from the stored layout and are scaled to the target, so
  // that lines and text stay in proportion to the stored line positions.
  const float asc = d.DrawValueY(fAscent);
  const float und = d.DrawValueY(fPosUnderline);
  for (std::size_t i = 0; i < aTxtPoints.size(); ++i) {
    const QString line = LineText(i);
    const float x = ZOLab().GetDrawValue(aTxtPoints[i].bX, d.Dpix);
    const float y = ZOLab().GetDrawValue(aTxtPoints[i].bY, d.Dpiy);
    if (fUnderline) {
      p.Cap = TKVNCap::cpButt;
      p.StrokeWidth = 1;
      p.ClearPathEffect();
      p.Style = TKVNPaintStyle::psStroke;
      // The underline is as long as the line measures in the screen font, and lies below the
      // baseline by the stored underline position.
      c.DrawLine(x, y + asc + und, x + ::MeasureText(font, line), y + asc + und, p);
      p.SetStrokeAndFill();
      p.Style = TKVNPaintStyle::psFill;
    }
    c.DrawSimpleText(line, x, y + asc, font, p);
  }
  QLineF caretLine;
  // Drawn before the canvas is restored, because CaretLine answers in the moved and turned frame
  // of the text area.
  if (caret && CaretLine(d, d.aPos, caretLine)) DrawCaretLine(d, caretLine);
  c.Restore();
}

// ---------------------------------------------------------------- paragraph caret

QTransform TKVNParagraph::AreaFrame(const TKVNDraw& aDraw)
{
  // Uses the same corner and turn as Draw. Its inverse takes a point on the target into the frame
  // in which CaretAt expects it.
  return AreaTransform(fAngle, ScreenBox(aDraw, BoundsRect()), aDraw.BasePtoX(GetPaddingX()),
                       aDraw.BasePtoY(GetPaddingY()));
}

bool TKVNParagraph::CaretLine(const TKVNDraw& aDraw, std::int32_t aPos, QLineF& aLine) const
{
  const TKVNFont font = ScreenFont(aDraw, fFontName, fFontHeight, fBold, fItalic, fRatio);
  const TKVNFontMetrics m = FontMetrics(font);
  const float height = std::fabs(m.Ascent) + std::fabs(m.Descent);
  // Without lines the caret stands at the padded corner at full font height, whatever the
  // alignment.
  if (aTxtPoints.empty()) {
    aLine = QLineF(0, 0, 0, height);
    return true;
  }
  // The line holding the caret: the last one starting at or before it, so
  // a caret between two lines stands at the start of the later one.
  const auto pos = std::clamp<std::int32_t>(aPos, 0, static_cast<std::int32_t>(fText.size()));
  std::size_t k = 0;
  // txF counts characters from 1 here, so txF - 1 is the string index. With lines starting at 1
  // and 7, caret position 5 is on the first line and position 6 already at the start of the
  // second.
  for (std::size_t i = 1; i < aTxtPoints.size(); ++i)
    if (aTxtPoints[i].txF - 1 <= pos) k = i;
  const TZORTxtInf& l = aTxtPoints[k];
  const qsizetype from = std::clamp<qsizetype>(l.txF - 1, 0, fText.size());
  // The end is held between the line's start and its last character, so a caret position beyond
  // the line is measured up to the line's end.
  const qsizetype upTo = std::clamp<qsizetype>(pos, from, std::min<qsizetype>(from + l.txT, fText.size()));
  QString before = fText.mid(from, upTo - from);
  // Line breaks belong to the line's range but are not drawn, so they are taken out before the
  // text ahead of the caret is measured.
  before.remove(QLatin1Char('\r'));
  before.remove(QLatin1Char('\n'));
  const float x = ZOLab().GetDrawValue(l.bX, aDraw.Dpix) + ::MeasureText(font, before);
  const float y = ZOLab().GetDrawValue(l.bY, aDraw.Dpiy);
  aLine = QLineF(x, y, x, y + height);
  return true;
}

std::int32_t TKVNParagraph::CaretAt(const TKVNDraw& aDraw, QPointF aLocal) const
{
  if (fText.isEmpty() || aTxtPoints.empty()) return 0;
  // The line whose band (from its top down to the next line's top) holds
  // the point; above the first line the first, below the last the last.
  std::size_t k = 0;
  // The tops grow from line to line, so the last one at or above the point is the line hit.
  // Starting with k at 0 covers points above the first line.
  for (std::size_t i = 1; i < aTxtPoints.size(); ++i)
    if (ZOLab().GetDrawValue(aTxtPoints[i].bY, aDraw.Dpiy) <= aLocal.y()) k = i;
  const TZORTxtInf& l = aTxtPoints[k];
  const TKVNFont font = ScreenFont(aDraw, fFontName, fFontHeight, fBold, fItalic, fRatio);
  const float along = static_cast<float>(aLocal.x()) - ZOLab().GetDrawValue(l.bX, aDraw.Dpix);
  // LineText leaves line breaks out, so the answer counts shown characters; RawPosition then turns
  // it into an index into fText.
  const std::int32_t shown = CaretAlong(font, LineText(k), along);
  return RawPosition(fText, std::clamp<qsizetype>(l.txF - 1, 0, fText.size()), l.txT, shown);
}

// Breaks the lines afresh with printer measurements instead of using aTxtPoints, sizes the box to
// the result where the item allows it, and then prints line by line.
void TKVNParagraph::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  TKVNCanvas& c = *d.pC;
  const QString text = PrintedText(*this, *this, fText);
  c.Font = PrinterFont(fFontName, FontHeight(), fRatio, fBold, fItalic, fUnderline, false);

  const TZORRect& b = fBoundsRect;
  // The page offset DX, DY is left out here because the room up to the label's edge is worked out
  // from these values; it is added when the box and the corner are built.
  const float X1 = BaseToDrawX(d, b.Left), Y1 = BaseToDrawY(d, b.Top);
  const float X2 = BaseToDrawX(d, b.Right), Y2 = BaseToDrawY(d, b.Bottom);
  const float px2 = d.BasePtoX(2 * GetPaddingX());
  const float py2 = d.BasePtoY(2 * GetPaddingY());
  // With IncHeight the lines may run on to the label's edge.
  const TKVNMeasure& measure = *ZOLab().Measure();
  const float labelW = d.DrawValueX(measure.GetSize(TZORMeasureType::mtLabelWidth, false));
  const float labelH = d.DrawValueY(measure.GetSize(TZORMeasureType::mtLabelHeight, false));
  const bool upright = Upright(fAngle);
  // The lines run along page x when upright and along page y when turned, so the limit for a line
  // and the room across the lines swap sides and paddings.
  const float lineWidth = upright ? X2 - X1 - px2 : Y2 - Y1 - py2;
  float height = upright ? Y2 - Y1 - py2 : X2 - X1 - px2;
  if (fIncHeight) switch (fAngle) {
      // The room runs from the side where the first line stands to the label edge the lines grow
      // towards. With a label height of 400, a top of 100 and paddings of 10 together, 290 is
      // left.
      case TZORAngle::ag0: height = labelH - Y1 - py2; break;
      case TZORAngle::ag90: height = labelW - X1 - px2; break;
      // Turned by half, the lines grow up the page, so the room is the distance from the box
      // bottom to the label's top; the 270 degree case does the same towards the left edge.
      case TZORAngle::ag180: height = Y2 - py2; break;
      case TZORAngle::ag270: height = X2 - px2; break;
    }
  // Lines advance by the printed line height on paper, whatever the
  // drawing scale of the box.
  const float step = fInterline * d.DrawValueY(fLineSize);
  TxtFLines lines;
  // Fills lines and answers the height they take. The paddings are added so that textH can be
  // compared with the whole box below.
  const float textH = CalcPrintTxtPts(text, d, lines, height, lineWidth, step, fHorzAlign, fVertAlign, fIncHeight,
                                      fDecHeight) +
                      (upright ? py2 : px2);

  if (fPenWidth > 0 || fFill) {
    QRectF box(QPointF(X1 + d.DX, Y1 + d.DY), QPointF(X2 + d.DX, Y2 + d.DY));
    // Just a bound item has its box fitted to the printed text; any other keeps the box as
    // designed.
    if (FillType() != TZORFillType::ftNone) {
      const qreal size = upright ? box.height() : box.width();
      // With IncHeight the box can grow and does not shrink; DecHeight counts when IncHeight is
      // off. A box of 80 becomes 120 for a text of 120 under IncHeight, and 50 for a text of 50
      // under DecHeight alone.
      if ((fIncHeight && size < textH) || (!fIncHeight && fDecHeight && size > textH)) switch (fAngle) {
          // The edge that moves is the one opposite the first line, so the corner where the text
          // starts stays put.
          case TZORAngle::ag0: box.setBottom(box.top() + textH); break;
          case TZORAngle::ag90: box.setRight(box.left() + textH); break;
          case TZORAngle::ag180: box.setTop(box.bottom() - textH); break;
          case TZORAngle::ag270: box.setLeft(box.right() - textH); break;
        }
    }
    const float radius = fRadio > 0 ? d.GetDrawX(fRadio) : 0;
    PrintTextBox(d, box, radius, radius, fFill, fBackColor, fColor, GetPenWidth());
  }

  c.Stroke.Color = fFontColor;
  c.Stroke.Thickness = 0;
  c.Fill.Color = fFontColor;
  c.Fill.None = false;
  TCanvasStateGuard guard(c);
  // The box as designed serves here even after a resize, since the starting corner is the same in
  // both.
  const QPointF corner = AreaCorner(fAngle, QRectF(QPointF(X1 + d.DX, Y1 + d.DY), QPointF(X2 + d.DX, Y2 + d.DY)),
                                    d.BasePtoX(GetPaddingX()), d.BasePtoY(GetPaddingY()));
  for (const TZORFTxtInf& l : lines)
    PrintTurnedText(d, fAngle, TurnedPoint(fAngle, corner, l.fX, l.fY), ::LineText(text, l.txF, l.txT));
}

// ---------------------------------------------------------------- rich text

TKVNRichText::TKVNRichText(TKVNBaseLabel& aOwner, bool aPreview) : TKVNCalcMeasured(aOwner, aPreview)
{
  // The same defaults stand in both constructors and in ReadData; a change to one belongs in all
  // three.
  fFontHeight = 6000;
  fInterline = 1.0f;
}

TKVNRichText::TKVNRichText(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNCalcMeasured(aOwner, aLayer, aPreview)
{
  fFontHeight = 6000;
  fInterline = 1.0f;
}

void TKVNRichText::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  // Set ahead of the base reader, so that values it reads replace them instead of being
  // overwritten.
  fFontHeight = 6000;
  fInterline = 1.0f;
  TKVNBaseRichText::ReadData(aVersion, bR, aReadType);
}

// Segments belong to one line when they are neighbours with the same bY, so any segment of the
// line can be passed. The line's full width is summed and aligned in pixels by the alignment of
// its first segment.
float TKVNRichText::LineStartPixels(const TKVNDraw& aDraw, std::size_t aIndex)
{
  const TRichTextDrawSegments& segs = fDrawSegments;
  std::size_t first = aIndex;
  while (first > 0 && segs[first - 1].bY == segs[aIndex].bY) --first;
  std::int64_t sum = 0;
  for (std::size_t i = first; i < segs.size() && segs[i].bY == segs[aIndex].bY; ++i) sum += segs[i].Width;
  // Paddings wider than the box would give a negative area; it counts as 0, and AlignedStart then
  // puts the line at 0.
  const float available = std::max(0.0f, aDraw.DrawValueX(AreaWidth()));
  return AlignedStart(segs[first].HorzAlign, available, aDraw.DrawValueX(sum));
}

float TKVNRichText::LineXPixels(const TKVNDraw& aDraw, std::size_t aIndex, std::int64_t aX)
{
  std::size_t first = aIndex;
  while (first > 0 && fDrawSegments[first - 1].bY == fDrawSegments[aIndex].bY) --first;
  // Takes the distance from the line's first segment and adds it to the start in pixels, so the
  // layout's own start drops out. With a first bX of 500, an aX of 800 lies 300 units to the right
  // of the line's start.
  return LineStartPixels(aDraw, aIndex) + aDraw.DrawValueX(aX - fDrawSegments[first].bX);
}

bool TKVNRichText::CaretPixels(const TKVNDraw& aDraw, std::int32_t aPlainPos, QLineF& aLine)
{
  std::int64_t x = 0, top = 0, length = 0;
  if (!CaretGeometry(aPlainPos, x, top, length)) return false;
  // Counts back from the last segment, so the segment list must not be empty at this point.
  std::size_t index = fDrawSegments.size() - 1;
  // Behind a line break that ends the text no segment exists yet. The last segment is then used
  // for x, while the top from CaretGeometry puts the caret on the new line.
  const bool afterFinalBreak = aPlainPos >= GetPlainText().size() && fDrawSegments.back().IsLineBreak;
  if (!afterFinalBreak) {
    std::int32_t seg = 0, offset = 0;
    if (!GetSegmentAtPlainPos(aPlainPos, seg, offset)) seg = 0;
    index = static_cast<std::size_t>(std::clamp<std::int32_t>(seg, 0, static_cast<std::int32_t>(index)));
  }
  const float px = LineXPixels(aDraw, index, x);
  const float py = aDraw.DrawValueY(top);
  aLine = QLineF(px, py, px, py + aDraw.DrawValueY(length));
  return true;
}

std::vector<QRectF> TKVNRichText::SelectionPixels(const TKVNDraw& aDraw, std::int32_t aSelStart,
                                                  std::int32_t aSelEnd)
{
  std::vector<QRectF> out;
  for (const TZORRect& r : SelectionGeometry(aSelStart, aSelEnd)) {
    // The first segment of the rectangle's line gives the line's start.
    std::size_t line = 0;
    while (line < fDrawSegments.size() && fDrawSegments[line].bY != r.Top) ++line;
    // A rectangle whose top matches no line has no start to be measured from and is left out.
    if (line == fDrawSegments.size()) continue;
    // Both edges go through LineXPixels, as the caret does, so the selection lines up with the
    // caret positions at its ends.
    out.emplace_back(QPointF(LineXPixels(aDraw, line, r.Left), aDraw.DrawValueY(r.Top)),
                     QPointF(LineXPixels(aDraw, line, r.Right), aDraw.DrawValueY(r.Bottom)));
  }
  return out;
}

// The position is relative to the text area, so the canvas must already be moved to the padded
// corner and turned, as Draw has done when it calls this.
void TKVNRichText::DrawCaret(TKVNDraw& aDraw, std::int32_t aPlainPos)
{
  QLineF line;
  if (aDraw.kC == nullptr || !CaretPixels(aDraw, aPlainPos, line)) return;
  DrawCaretLine(aDraw, line);
}

// Like DrawCaret it needs the canvas in the text area's frame. It changes colour and style of the
// shared paint and does not put them back.
void TKVNRichText::DrawSelection(TKVNDraw& aDraw, std::int32_t aSelStart, std::int32_t aSelEnd)
{
  if (aDraw.kC == nullptr) return;
  TKVNPaint& p = aDraw.kP;
  p.Color = kSelectionColor;
  p.Style = TKVNPaintStyle::psFill;
  p.ClearPathEffect();
  for (const QRectF& r : SelectionPixels(aDraw, aSelStart, aSelEnd)) aDraw.kC->DrawRect(r, p);
}

// Walks the laid-out segments once, starting a line whenever bY changes and moving x on by each
// segment's width. Selection and caret follow on top, in the same frame.
void TKVNRichText::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  TKVNCanvas& c = *d.kC;
  TKVNPaint& p = d.kP;
  const QRectF box = DrawParagraphBox(d, *this);
  if (fText.isEmpty() || fDrawSegments.empty()) return;

  c.Save();
  const QPointF corner = AreaCorner(fAngle, box, d.BasePtoX(GetPaddingX()), d.BasePtoY(GetPaddingY()));
  c.Translate(static_cast<float>(corner.x()), static_cast<float>(corner.y()));
  c.Rotate(TurnDegrees(fAngle));
  const float areaW = std::max(0.0f, d.DrawValueX(AreaWidth()));
  const float areaH = std::max(0.0f, d.DrawValueY(AreaHeight()));
  // Text that does not fit the area is cut at its edges. The clip is set after the turn, so it
  // starts at (0, 0) for each angle.
  c.ClipRect(QRectF(0, 0, areaW, areaH));

  const std::size_t n = fDrawSegments.size();
  float x = 0, baseline = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const TRichTextDrawSegment& s = fDrawSegments[i];
    const TRichTextFormat& F = FormatAt(s.FormatIdx);
    const TZORTextFont rf = RunFont(F);
    const TKVNFont font = ScreenFont(d, rf.Name, rf.Height, rf.Bold, rf.Italic, fRatio);
    if (i == 0 || s.bY != fDrawSegments[i - 1].bY) {
      float ascent = 0;
      // Looks ahead over the whole line for the largest ascent, so that runs of different size
      // share a baseline. With ascents of 20 and 32, both stand 32 below the line's top.
      for (std::size_t k = i; k < n && fDrawSegments[k].bY == s.bY; ++k) {
        const TZORTextFont kf = RunFont(FormatAt(fDrawSegments[k].FormatIdx));
        ascent = std::max(ascent, std::fabs(FontMetrics(ScreenFont(d, kf.Name, kf.Height, kf.Bold, kf.Italic,
                                                                   fRatio)).Ascent));
      }
      x = LineStartPixels(d, i);
      baseline = d.DrawValueY(s.bY) + ascent;
    }
    // The stored layout width is used, not a fresh measurement, so that the segments add up to the
    // width LineStartPixels has aligned.
    const float w = d.DrawValueX(s.Width);
    const TKVNFontMetrics m = FontMetrics(font);
    const float a = std::fabs(m.Ascent), de = std::fabs(m.Descent);
    if (PaintsBackground(F.BackColor)) {
      p.ClearPathEffect();
      p.Style = TKVNPaintStyle::psFill;
      p.Color = F.BackColor;
      // The background covers this run's own ascent and descent, not the line's, and goes first so
      // that the lines and the text lie on it.
      c.DrawRect(QRectF(QPointF(x, baseline - a), QPointF(x + w, baseline + de)), p);
    }
    p.ClearPathEffect();
    p.Style = TKVNPaintStyle::psFill;
    p.AntiAlias = true;
    p.Color = F.FontColor;
    p.StrokeWidth = 1;
    p.Cap = TKVNCap::cpButt;
    if (F.Underline) {
      // A tenth of the run's height below the baseline: ascent 20 and descent 5 give 2.5 pixels.
      // It grows with the run, so mixed sizes have underlines at different depths.
      const float t = (a + de) * 0.1f;
      c.DrawLine(x, baseline + t, x + w, baseline + t, p);
    }
    if (F.Strikeout) c.DrawLine(x, baseline - a / 2, x + w, baseline - a / 2, p);
    c.DrawSimpleText(s.Text, x, baseline, font, p);
    x += w;
  }

  if (EditingInPlace(d, *this, TZOREdAction::eaEdText, TZOREdAction::eaRichText)) {
    // Painted after the text in a translucent colour. Equal start and end mean an empty selection,
    // for which nothing is painted.
    if (d.aSelStart != d.aSelEnd) DrawSelection(d, d.aSelStart, d.aSelEnd);
    if (d.aFocused) DrawCaret(d, d.aPos);
  }
  c.Restore();
}

// Has two sources for its lines: the screen layout scaled to the printer, or a layout made here
// with printer measurements. The walk below is shared, and the small lambdas hide which of the two
// is in use.
void TKVNRichText::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  TKVNCanvas& c = *d.pC;
  const QString text = PrintedText(*this, *this, fText);
  const bool bound = FillType() != TZORFillType::ftNone;

  const QPointF p1 = d.PrinterPoint(GetPoint(1)), p2 = d.PrinterPoint(GetPoint(2));
  // The two points may be given in any order and become a box with positive width and height.
  const QRectF box = QRectF(p1, p2).normalized();
  const float padX = static_cast<float>(d.PrintBasePtoX(GetPaddingX()));
  const float padY = static_cast<float>(d.PrintBasePtoY(GetPaddingY()));
  const float px = static_cast<float>(d.PrintBasePtoX(2 * GetPaddingX()));
  const float py = static_cast<float>(d.PrintBasePtoY(2 * GetPaddingY()));
  const bool upright = Upright(fAngle);
  const float lineWidth = static_cast<float>(upright ? box.width() - px : box.height() - py);
  const float areaHeight = static_cast<float>(upright ? box.height() - py : box.width() - px);

  double ratio = fRatio;
  // A ratio of 0 would shrink the font size to nothing, so it is taken from a fresh measurement of
  // the item's font.
  if (ratio == 0) ratio = CalcFontMeasure(Font()).Ratio;
  // The printer layout works in micrometres on paper, widths and font
  // heights alike, so that its lines advance by the heights the screen
  // layout gives them.
  const double unit = d.MMyToPto;  // printer pixels per millimetre

  // A run's printer font: its own family (the item's when it names none),
  // its size and styles.
  const auto runFont = [&](const TRichTextFormat& F) {
    const QString family = F.FontName.trimmed();
    return PrinterFont(family.isEmpty() ? fFontName : family, F.FontMMSize(), ratio, F.Bold, F.Italic, F.Underline,
                       F.Strikeout);
  };
  const auto printerWidth = [&](const QString& aText, const TRichTextFormat& F) {
    // Measuring changes the canvas font as a side effect, so the walk below has to set the run's
    // font again before it prints.
    c.Font = runFont(F);
    QSizeF size;
    MeasureTextSize(c, aText, size);
    return size.width();
  };

  // A plain item prints the screen layout; a bound item (or one with
  // nothing laid out) is laid out again from its value with the printer's
  // measurements, into lists of this call.
  const TRichTextFormats* formats = &fFormats;
  const TRichTextDrawSegments* segments = &fDrawSegments;
  TRichTextFormats printFormats;
  TRichTextParsedSegments printParsed;
  TRichTextDrawSegments printSegments;
  const bool screenLayout = !bound && !fDrawSegments.empty();
  // A scale of 0 would make the conversions below divide by zero; the lists then stay those of the
  // screen layout.
  if (!screenLayout && unit > 0) {
    ParseMarkup(text, Defaults(), true, printFormats, printParsed);
    const TRichTextMeasure measure = [&](const QString& aText, const TRichTextFormat& F) {
      // Pixels to micrometres: a run of 120 pixels at 12 pixels per millimetre is 10 mm, so 10000.
      return num::Round32(printerWidth(aText, F) / unit * 1000.0);
    };
    LayoutSegments(printParsed, printFormats, measure, fHorzAlign, fInterline, fFontHeight,
                   static_cast<std::int64_t>(areaHeight * 1000.0 / unit),
                   static_cast<std::int64_t>(lineWidth * 1000.0 / unit), printSegments);
    // The pointers now refer to lists local to this call, which live until the walk is done; the
    // item's own layout is not touched.
    formats = &printFormats;
    segments = &printSegments;
  }
  const auto formatAt = [&](std::int32_t aIndex) -> const TRichTextFormat& {
    // An index outside the list in use is passed on to the item's FormatAt, so a segment without a
    // matching format does not read beyond the list.
    if (aIndex >= 0 && static_cast<std::size_t>(aIndex) < formats->size()) return (*formats)[aIndex];
    return FormatAt(aIndex);
  };
  // Widths along a line, printer pixels.
  const auto segmentWidth = [&](const TRichTextDrawSegment& s) -> double {
    return screenLayout ? d.DrawValueX(s.Width) : printerWidth(s.Text, formatAt(s.FormatIdx));
  };

  if (fPenWidth > 0 || fFill) {
    const float rx = fRadio > 0 ? static_cast<float>(BaseToPrintX(d, fRadio)) : 0;
    const float ry = fRadio > 0 ? static_cast<float>(BaseToPrintY(d, fRadio)) : 0;
    PrintTextBox(d, box, rx, ry, fFill, fBackColor, fColor, GetPenWidth());
  }

  c.Font = PrinterFont(fFontName, FontHeight(), ratio, fBold, fItalic, false, false);
  TCanvasStateGuard guard(c);
  const QPointF corner = AreaCorner(fAngle, box, padX, padY);
  double x = 0;
  const std::size_t n = segments->size();
  for (std::size_t i = 0; i < n; ++i) {
    const TRichTextDrawSegment& s = (*segments)[i];
    const TRichTextFormat& F = formatAt(s.FormatIdx);
    if (i == 0 || s.bY != (*segments)[i - 1].bY) {
      double lineW = 0;
      // The line's width has to be known before its first segment can be placed, so the segments
      // with the same bY are summed ahead.
      for (std::size_t k = i; k < n && (*segments)[k].bY == s.bY; ++k) lineW += segmentWidth((*segments)[k]);
      x = num::Round(AlignedStart(s.HorzAlign, lineWidth, static_cast<float>(lineW)));
    }
    const double advance = segmentWidth(s);
    c.Font = runFont(F);
    // Both sources end in whole printer pixels. A top of 10000 micrometres at 12 pixels per
    // millimetre gives 120.
    const double y = num::Round(screenLayout ? d.DrawValueY(s.bY) : s.bY / 1000.0 * unit);
    QSizeF size;
    MeasureTextSize(c, s.Text, size);
    QPointF off;
    MeasureTextOffset(c, s.Text, off);
    // The segment's start on the page, whole pixels, then the offset of its
    // measured box turned with the text.
    const QPointF start = TurnedPoint(fAngle, corner, x, y);
    const QPointF origin(std::nearbyint(start.x()), std::nearbyint(start.y()));
    // Two steps in this order: the start is rounded first, then the measured offset is added along
    // the turned axes, so the offset keeps its fraction.
    const QPointF o = TurnedPoint(fAngle, origin, off.x(), off.y());
    if (PaintsBackground(F.BackColor) && !s.Text.isEmpty()) {
      // The background lies under the text's box and turns with it.
      d.ResetMatrix(TZORDrawState::dsPrint);
      if (fAngle != TZORAngle::ag0) d.Rotate(AngleToRadians(fAngle) * kDegreesPerRadian);
      d.Translate(static_cast<float>(o.x()), static_cast<float>(o.y()));
      d.ApplyMatrix();
      c.Fill.Color = F.BackColor;
      c.Fill.None = false;
      // The matrix origin lies at the offset point, so stepping back by the offset puts the
      // rectangle on the measured box. PrintTurnedText resets the matrix afterwards, so this one
      // does not reach the text.
      c.FillRect(QRectF(-off.x(), -off.y(), size.width(), size.height()), 0, 0, 1);
    }
    c.Fill.Color = F.FontColor;
    c.Fill.None = false;
    PrintTurnedText(d, fAngle, o, s.Text);
    // Rounded advances keep the next start on a whole pixel: widths of 10.4 and 10.4 move x by 20,
    // not 20.8.
    x += num::Round(advance);
  }
}

// ---------------------------------------------------------------- poly-text

namespace {

bool Turned(TZORAngle aAngle) { return !Upright(aAngle); }

// The frame of a poly-text's content box of aWidth by aHeight (in the
// content's own frame, pixels) placed at the anchor by the alignments and
// the turn.
TCodeFrame PolyFrame(TKVNBasePoly& aItem, const QPointF& aAnchor, float aWidth, float aHeight)
{
  const bool turned = Turned(aItem.Angle());
  // Place is given the extent as it lies on the page, so a content of 200 by 40 is passed as 40 by
  // 200 when turned by a quarter.
  return TCodeFrame::Place(codeitem::CodeHorzAlign(aItem.HorzAlign()), aItem.VertAlign(), aItem.Angle(),
                           static_cast<float>(aAnchor.x()), static_cast<float>(aAnchor.y()),
                           turned ? aHeight : aWidth, turned ? aWidth : aHeight);
}

QRectF FrameRect(const TCodeFrame& aFrame, float u, float v, float w, float h)
{
  // Takes a rectangle in the content's own frame and answers it in page coordinates, ready for
  // PrintTextBox.
  const TRectF r = aFrame.MapRect(u, v, w, h);
  return QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom));
}

// Where a run of aHeight starts across a line box of aBoxHeight: each run
// aligns by itself, its top py below the box top, its middle on the box
// middle or its bottom py above the box bottom.
float RunTop(TZORVertAlign aVert, float aBoxHeight, float aHeight, float aPadY)
{
  switch (aVert) {
    // For a box of 50, a run of 30 and a padding of 5, the run starts at 10 when centred, at 15 at
    // the bottom and at 5 at the top. Centring leaves the padding out.
    case TZORVertAlign::vaCenter: return (aBoxHeight - aHeight) / 2;
    case TZORVertAlign::vaBottom: return aBoxHeight - aPadY - aHeight;
    case TZORVertAlign::vaTop: break;
  }
  return aPadY;
}

}  // namespace

// Box and data mark are common to all types and come first, so a code that is not valid still
// shows its box. The type then decides between runs of text, bars and modules.
void TKVNPolyText::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  TKVNCanvas& c = *d.kC;
  TKVNPaint& p = d.kP;
  ResetTextPaint(p);
  const QRectF box = ScreenBox(d, fBoundsRect);
  DrawTextBox(d, box, d.GetDrawX(fRadio), d.GetDrawY(fRadio), fFill, fBackColor, fColor, GetPenWidth(), false);
  DrawItemDataMark(d, *this, GetPosX(), GetPosY());
  const QPointF anchor = d.ScreenPoint(GetPoint(1));

  switch (fType) {
    case TZORPolyType::poText: {
      const float px = d.BasePtoX(GetPaddingX());
      const float py = d.BasePtoY(GetPaddingY());
      float w = 0, h = 0;
      for (const auto& e : fItems) {
        // Widths and heights come from the sizes stored in the runs and are summed before anything
        // is drawn, because the frame needs the whole content's size to align it.
        w += d.BasePtoX(static_cast<float>(e->BaseWidth()) / 1000.0f);
        h = std::max(h, d.BasePtoY(static_cast<float>(e->BaseHeight()) / 1000.0f));
      }
      const float boxHeight = h + 2 * py;
      const TCodeFrame frame = PolyFrame(*this, anchor, w + 2 * px, boxHeight);
      p.SetStrokeAndFill();
      p.Style = TKVNPaintStyle::psFill;
      p.AntiAlias = true;
      float x = px;
      for (const auto& e : fItems) {
        const TKVNFont font = ScreenFont(d, e->FontName(), e->GetBaseFontHeight(), e->Bold(), e->Italic(), e->Ratio());
        const float a = std::fabs(FontMetrics(font).Ascent);
        const float eh = d.BasePtoY(static_cast<float>(e->BaseHeight()) / 1000.0f);
        // The run's place is worked out in the unturned content and mapped to the page; the turn
        // about that point follows on the canvas, inside a save and restore of its own so that
        // turns do not add up.
        const TPointF at = frame.Map(x, RunTop(VertAlign(), boxHeight, eh, py));
        p.Color = e->FontColor();
        c.Save();
        c.Translate(at.X, at.Y);
        c.Rotate(TurnDegrees(fAngle));
        c.DrawSimpleText(e->ResText(), 0, a, font, p);
        c.Restore();
        x += d.BasePtoX(static_cast<float>(e->BaseWidth()) / 1000.0f);
      }
      break;
    }
    case TZORPolyType::poBarcode: {
      if (!fIsValid) break;
      const TZORRect& b = fBoundsRect;
      DrawBarcode(d, *this, GetPoint(1), fColor, num::ClampToInt32(b.Right - b.Left),
                  num::ClampToInt32(b.Bottom - b.Top), fRatio);
      break;
    }
    case TZORPolyType::poQR:
    case TZORPolyType::poDataMatrix: {
      if (!fIsValid) break;
      // Placed by the item's box; the modules in whole device pixels.
      const TModuleBox modules = PlaceModules(
          c, fAngle, fRows, fCols, GetBarWidth() * d.MMyToPto, GetBarHeight() * d.MMyToPto,
          GetPaddingX() * d.MMyToPto, GetPaddingY() * d.MMyToPto, [&](float, float) {
            // The measured module size is ignored and the item's box used instead. That box lies
            // as on the page, so its sides are swapped to the content's frame first; PolyFrame
            // swaps them back.
            return PolyFrame(*this, anchor, static_cast<float>(Turned(fAngle) ? box.height() : box.width()),
                             static_cast<float>(Turned(fAngle) ? box.width() : box.height()));
          });
      p.ClearPathEffect();
      p.Style = TKVNPaintStyle::psFill;
      // Smoothing would blur the edges between dark and light modules, so it is switched off.
      p.AntiAlias = false;
      p.Color = fColor;
      DrawDarkRuns(c, p, modules, fRows, fCols, [this](std::int32_t r, std::int32_t col) { return ModuleDark(r, col); });
      break;
    }
  }
}

// Builds the content again from the print text instead of taking the design's. A code that cannot
// be made leaves its reason in fPrintProblem and prints nothing, not even the box; success clears
// the reason.
void TKVNPolyText::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  TKVNCanvas& c = *d.pC;
  const QPointF anchor = d.PrinterPointF(GetPoint(1));
  const float radius = GetRadioMM() * d.MMyToPto;
  const float px = GetPaddingX() * d.MMyToPto;
  const float py = GetPaddingY() * d.MMyToPto;

  switch (fType) {
    case TZORPolyType::poText: {
      // Every run is measured with the printer font, so that runs whose text
      // differs from the design (bound data) neither overlap nor gap.
      struct TRun {
        QString Text;
        TKVNCanvasFont Font;
        QSizeF Size;
        TAlphaColor Color;
      };
      std::vector<TRun> runs;
      float w = 0, h = 0;
      for (const auto& e : fItems) {
        // The argument true asks for the print text, which the rest of this branch measures and
        // draws.
        TRun run{e->ResText(true),
                 PrinterFont(e->FontName(), e->FontHeight(), e->Ratio(), e->Bold(), e->Italic(), e->Underline(),
                             false),
                 {}, e->FontColor()};
        // The size is taken from the font on the canvas, so the run's font has to be set before
        // the measurement.
        c.Font = run.Font;
        MeasureTextSize(c, run.Text, run.Size);
        w += static_cast<float>(run.Size.width());
        h = std::max(h, static_cast<float>(run.Size.height()));
        runs.push_back(std::move(run));
      }
      const float boxHeight = h + 2 * py;
      const TCodeFrame frame = PolyFrame(*this, anchor, w + 2 * px, boxHeight);
      PrintTextBox(d, FrameRect(frame, 0, 0, w + 2 * px, boxHeight), radius, radius, fFill, fBackColor, fColor,
                   GetPenWidth());
      float x = px;
      for (const TRun& run : runs) {
        c.Font = run.Font;
        QPointF off;
        MeasureTextOffset(c, run.Text, off);
        const float eh = static_cast<float>(run.Size.height());
        // The width summed in the first pass has fixed the frame; this second pass places the runs
        // one after another in it, starting at the left padding.
        const TPointF at = frame.Map(x, RunTop(VertAlign(), boxHeight, eh, py));
        const QPointF t = TurnedPoint(fAngle, QPointF(at.X, at.Y), off.x(), off.y());
        TCanvasStateGuard guard(c);
        c.Stroke.Color = run.Color;
        c.Stroke.Thickness = 0;
        c.Fill.Color = run.Color;
        c.Fill.None = false;
        PrintTurnedText(d, fAngle, t, run.Text);
        x += static_cast<float>(run.Size.width());
      }
      break;
    }
    case TZORPolyType::poBarcode: {
      QByteArray content, code, pattern;
      QString problem;
      // A copy goes into PrepareCode, so that printing cannot alter the item's own f128Auto.
      TZOR128AutoType plan = f128Auto;
      if (!codeitem::ToCodePage(CodeContent(true), content, fPrintProblem) ||
          !PrepareCode(content, code, pattern, plan, fPrintProblem))
        return;
      fPrintProblem.clear();
      // Bars and both side paddings are added in 64 bits, multiplied by the drawing scale and then
      // limited to 32 bits, so a very wide code ends at the limit instead of wrapping round.
      const std::int32_t W = num::ClampToInt32(
          (static_cast<std::int64_t>(TBarcode::BarCodeWidth(pattern, fBarWidth, fFactor, true)) + 2LL * fPaddingX) *
          d.DrawScale);
      const float width = static_cast<float>(BaseToPrintX(d, W));
      // The digits take up room below the bars just when they are shown; the top and bottom
      // padding is counted in either case.
      const float height = (GetBarHeight() + 2 * GetPaddingY() + (fShowNumber ? GetFontHeight() : 0)) * d.MMyToPto;
      const TCodeFrame frame = PolyFrame(*this, anchor, width, height);
      PrintTextBox(d, FrameRect(frame, 0, 0, width, height), radius, radius, fFill, fBackColor, fColor,
                   GetPenWidth());
      PrintBarcode(d, *this, GetPoint(1), fColor, W, 0, fRatio, ShownDigits(code).toStdString(),
                   pattern.toStdString());
      break;
    }
    case TZORPolyType::poQR:
    case TZORPolyType::poDataMatrix: {
      std::int32_t rows = 0, cols = 0;
      std::function<bool(std::int32_t, std::int32_t)> dark;
      // Both results are declared outside the branches because dark refers to them and is called
      // after the branches have ended.
      TQRCode qr;
      TDataMatrixResult dm;
      if (fType == TZORPolyType::poQR) {
        qr = TEncoder::Encode(CodeContent(true), Ord(fEncoding), TErrorCorrectionLevel::L());
        if (qr.QRCodeError() || qr.Matrix.Empty()) {
          fPrintProblem = QStringLiteral("The QR Code encoder refused the label's text");
          return;
        }
        rows = qr.Matrix.Height;
        cols = qr.Matrix.Width;
        // The matrix is asked by column and row, while the drawing code asks by row and column, so
        // the two arguments change places here.
        dark = [&qr](std::int32_t r, std::int32_t col) { return qr.Matrix.Get(col, r) == 1; };
      } else {
        QByteArray bytes;
        if (!codeitem::ToCodePage(CodeContent(true), bytes, fPrintProblem)) return;
        dm = EncodeDataMatrix(bytes, TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square);
        if (!dm.Ok()) {
          fPrintProblem = QStringLiteral("The label's text does not fit a DataMatrix symbol");
          return;
        }
        rows = dm.Rows;
        cols = dm.Columns;
        dark = [&dm](std::int32_t r, std::int32_t col) { return dm.Dark(r, col); };
      }
      fPrintProblem.clear();
      const TModuleBox modules =
          PlaceModules(c, fAngle, rows, cols, GetBarWidth() * d.MMyToPto, GetBarHeight() * d.MMyToPto, px, py,
                       [&](float aWidth, float aHeight) { return PolyFrame(*this, anchor, aWidth, aHeight); });
      PrintTextBox(d, FrameRect(modules.Frame, 0, 0, modules.Width, modules.Height), radius, radius, fFill,
                   fBackColor, fColor, GetPenWidth());
      c.Fill.None = false;
      c.Fill.Color = fColor;
      FillDarkRuns(c, modules, rows, cols, dark);
      break;
    }
  }
}

// ---------------------------------------------------------------- caret from the pointer

QTransform TKVNText::TextFrame(const TKVNDraw& aDraw)
{
  // Repeats the measurement and origin of Draw, stretch included, so that the frame lies exactly
  // on the drawn text. Changes to the origin in Draw have to be made here as well.
  const TKVNFont font = ScreenFont(aDraw, fFontName, fFontHeight, fBold, fItalic, fRatio, fScaleX);
  const TKVNFontMetrics metrics = FontMetrics(font);
  const float w = ::MeasureText(font, dText);
  const QPointF anchor = aDraw.ScreenPoint(GetPoint(1));
  float ox = 0, oy = 0;
  TextBoxOrigin(fHorzAlign, fVertAlign, fAngle, static_cast<float>(anchor.x()), static_cast<float>(anchor.y()), w,
                std::fabs(metrics.Ascent) + std::fabs(metrics.Descent), aDraw.BasePtoX(GetPaddingX()),
                aDraw.BasePtoY(GetPaddingY()), ox, oy);
  QTransform t;
  t.translate(ox, oy);
  t.rotate(TurnDegrees(fAngle));
  return t;
}

std::int32_t TKVNText::CaretAt(const TKVNDraw& aDraw, const QString& aText, float aAlong) const
{
  // aAlong is a distance along the line in the frame of TextFrame, and the stretched font makes
  // the widths match the drawn ones. The text is passed in, so it need not be the item's own.
  return CaretAlong(ScreenFont(aDraw, fFontName, fFontHeight, fBold, fItalic, fRatio, fScaleX), aText, aAlong);
}

QTransform TKVNRichText::AreaFrame(const TKVNDraw& aDraw)
{
  // Same corner and turn as in Draw; points given to HitTest are expected in this frame.
  return AreaTransform(fAngle, ScreenBox(aDraw, BoundsRect()), aDraw.BasePtoX(GetPaddingX()),
                       aDraw.BasePtoY(GetPaddingY()));
}

namespace {

// The first segment of every line of a layout.
std::vector<std::size_t> LineStarts(const TRichTextDrawSegments& aSegments)
{
  std::vector<std::size_t> firsts;
  for (std::size_t i = 0; i < aSegments.size(); ++i)
    if (i == 0 || aSegments[i].bY != aSegments[i - 1].bY) firsts.push_back(i);
  return firsts;
}

}  // namespace

// Finds the line first, then within it the segment and the caret position separately. The segment
// is the one under the point, while the position is the nearest caret place on the line. Answers
// false just when nothing is laid out.
bool TKVNRichText::HitTest(const TKVNDraw& aDraw, QPointF aLocal, std::int32_t& aPos, std::int32_t& aSegIdx)
{
  const TRichTextDrawSegments& segs = fDrawSegments;
  if (segs.empty()) return false;
  const std::vector<std::size_t> firsts = LineStarts(segs);
  // The line whose band holds the point, else the nearest.
  std::size_t line = 0;
  // A negative value stands for no line tried yet; real distances are 0 or more.
  float best = -1;
  for (std::size_t k = 0; k < firsts.size(); ++k) {
    const float top = aDraw.DrawValueY(segs[firsts[k]].bY);
    float bottom = 0;
    if (k + 1 < firsts.size()) {
      bottom = aDraw.DrawValueY(segs[firsts[k + 1]].bY);
    } else {
      std::int32_t h = 0;
      // The last line has no follower to end its band, so its tallest segment times the line
      // spacing serves as its height.
      for (std::size_t i = firsts[k]; i < segs.size(); ++i) h = std::max(h, segs[i].Height);
      bottom = top + aDraw.DrawValueY(num::Round(static_cast<long double>(h) * GetInterline()));
    }
    const float y = static_cast<float>(aLocal.y());
    // The bottom edge belongs to the next line. With a band from 0 to 20, a y of 20 is at distance
    // 0 from both, and the earlier line keeps it, because a later one must be strictly nearer.
    const float distance = y < top ? top - y : (y >= bottom ? y - bottom : 0);
    if (best < 0 || distance < best) {
      best = distance;
      line = k;
    }
    if (distance == 0) break;
  }
  const std::size_t first = firsts[line];
  const std::size_t end = line + 1 < firsts.size() ? firsts[line + 1] : segs.size();
  // The segment under the point, the nearest at the line's ends.
  aSegIdx = static_cast<std::int32_t>(first);
  float segBest = -1;
  for (std::size_t i = first; i < end; ++i) {
    const float l = LineXPixels(aDraw, i, segs[i].bX), r = LineXPixels(aDraw, i, segs[i].bX + segs[i].Width);
    const float x = static_cast<float>(aLocal.x());
    // Both ends count as inside, so on the border of two segments the left one wins, again because
    // just a smaller distance replaces it.
    const float distance = x < l ? l - x : (x > r ? x - r : 0);
    if (segBest < 0 || distance < segBest) {
      segBest = distance;
      aSegIdx = static_cast<std::int32_t>(i);
    }
  }
  aPos = NearestOnLine(aDraw, first, static_cast<float>(aLocal.x()));
  return true;
}

std::int32_t TKVNRichText::NearestOnLine(const TKVNDraw& aDraw, std::size_t aFirst, float aX)
{
  const TRichTextDrawSegments& segs = fDrawSegments;
  std::size_t last = aFirst;
  while (last + 1 < segs.size() && segs[last + 1].bY == segs[aFirst].bY) ++last;
  const std::int32_t from = segs[aFirst].PlainPos;
  // The position behind the last character is included, so that the caret can be put at the end of
  // the line.
  const std::int32_t to = segs[last].PlainPos + static_cast<std::int32_t>(segs[last].Text.size());
  const float top = aDraw.DrawValueY(segs[aFirst].bY);
  std::int32_t pos = from;
  float best = -1;
  for (std::int32_t p = from; p <= to; ++p) {
    QLineF caret;
    // A position at a line's end may have its caret on the next line. Comparing tops with half a
    // pixel of tolerance leaves such positions out without tripping over rounding.
    if (!CaretPixels(aDraw, p, caret) || std::fabs(caret.y1() - top) > 0.5f) continue;
    const float distance = std::fabs(static_cast<float>(caret.x1()) - aX);
    // A point exactly between two caret places goes to the earlier one. If no position qualifies,
    // the line's first position is the answer.
    if (best < 0 || distance < best) {
      best = distance;
      pos = p;
    }
  }
  return pos;
}

// Moves the caret one line up or down and keeps its pixel x. That x is taken from the present
// caret, not remembered, so passing through a short line changes where the caret lands afterwards.
std::int32_t TKVNRichText::CaretVertical(const TKVNDraw& aDraw, std::int32_t aPos, bool aUp)
{
  const TRichTextDrawSegments& segs = fDrawSegments;
  QLineF caret;
  if (segs.empty() || !CaretPixels(aDraw, aPos, caret)) return aPos;
  // Lines are told apart by their tops in pixels: a caret after a final
  // line break stands on a line of its own below the last segment.
  const float y = static_cast<float>(caret.y1());
  // The segment count stands for no line found.
  std::size_t target = segs.size();
  float targetTop = 0;
  for (std::size_t i = 0; i < segs.size(); ++i) {
    const float t = aDraw.DrawValueY(segs[i].bY);
    // Drops the caret's own line and those on the wrong side; the half pixel keeps rounding from
    // taking the own line for a neighbour.
    if (aUp ? t >= y - 0.5f : t <= y + 0.5f) continue;
    // Keeps the nearest of the rest. Going up from a top of 40 with lines at 0 and 20, first 0 is
    // taken and then replaced by 20. The strict comparison also keeps the first segment of that
    // line, which NearestOnLine needs as its start.
    if (target == segs.size() || (aUp ? t > targetTop : t < targetTop)) {
      target = i;
      targetTop = t;
    }
  }
  if (target == segs.size()) return aPos;
  return NearestOnLine(aDraw, target, static_cast<float>(caret.x1()));
}
