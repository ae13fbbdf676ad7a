#pragma once
// The rich-text item: a paragraph box whose text is rich-text markup
// (rich_text_markup.h): runs in their own font, size, colours and styles,
// lines aligned left, centred or right, explicit line breaks. The item keeps
// the parse of its markup current (formats, runs, lines), stores markup in
// its normal form, lays the runs out into positioned segments for the box
// (Recalc, measuring through its renderer class), maps caret positions
// between the plain text the in-place editor shows and the markup, and writes
// one SVG <text> per line with one <tspan> per segment.
//
// Its records are the paragraph's with type code 29; the parse is rebuilt on
// reading.

#include "items/text/paragraph.h"
#include "items/text/rich_text_markup.h"

class TKVNBaseRichText : public TKVNBasePara {
public:
  TKVNBaseRichText(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseRichText(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // ------------------------------------------------------------ markup

  const QString& GetRichText() const { return fText; }
  // Stores the normal form of the markup; an equal normal form changes
  // nothing. No undo step.
  void SetText(const QString& aValue) override;
  void SetRichTextValue(const QString& aValue) { SetText(aValue); }
  const TRichTextFormats& Formats() const { return fFormats; }
  const TRichTextParsedSegments& ParsedSegments() const { return fParsedSegments; }
  const TRichTextDrawSegments& DrawSegments() const { return fDrawSegments; }
  const TRichTextLines& Lines() const { return fLines; }
  // The item's font and alignment as the markup starts from them.
  TRichTextDefaults Defaults() const;
  // Parses the markup again (raw line breaks count) and groups the lines.
  void BuildLines();

  // The text without tags, a line feed for each line break.
  QString GetPlainText() const { return RichPlainText(fParsedSegments); }
  std::int32_t PlainPosToRichPos(std::int32_t aPlainPos) const { return ::PlainPosToRichPos(fText, aPlainPos); }
  std::int32_t RichPosToPlainPos(std::int32_t aRichPos) const { return ::RichPosToPlainPos(fText, aRichPos); }
  // The draw segment and offset of a plain position, counted the way
  // GetPlainText counts: the caret and the selection both go through it.
  bool GetSegmentAtPlainPos(std::int32_t aPlainPos, std::int32_t& aSegIdx, std::int32_t& aPosInSeg) const
  {
    return SegmentAtPlainPos(fDrawSegments, aPlainPos, aSegIdx, aPosInSeg);
  }

  // The caret at a plain position, in the text area's own frame
  // (micrometres, turned with the text): its x, the top of its line and its
  // length (the font size of its segment). After a final line break it
  // stands on the empty line below. False when nothing is laid out.
  bool CaretGeometry(std::int32_t aPlainPos, std::int64_t& aX, std::int64_t& aTop, std::int64_t& aLength);
  // The rectangles a selection between two plain positions (in either
  // order) covers in the same frame, one per segment it touches; none for an
  // empty selection.
  std::vector<TZORRect> SelectionGeometry(std::int32_t aStart, std::int32_t aEnd);

  // The font of a run: its own family, or the item's when it names none.
  TZORTextFont RunFont(const TRichTextFormat& aFormat) const;
  // The format of a segment's index (the first when the index is stale).
  const TRichTextFormat& FormatAt(std::int32_t aIndex) const;

  // ------------------------------------------------------------ font (each change re-parses the markup)

  // An undo step (Boolean index 5), which undo puts back.
  void SetStrikeout(bool aValue) override;
  bool GetKindBool(std::uint16_t aIndex) override;
  void SetKindBool(std::uint16_t aIndex, bool aValue) override;

  // ------------------------------------------------------------ item operations

  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  // The data value is markup: its tags take effect.
  void RefreshData(bool aRecalc) override;
  using TKVNBasePara::RefreshData;
  // The paragraph's rows, the memo row holding the markup.
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  // Measures the item font and lays the runs out into the draw segments.
  void Recalc(std::uint8_t aMode) override;
  // Edited in place as markup, unlike the plain paragraph.
  bool EditsAsText() const override { return true; }

protected:
  TRichTextFormats fFormats;
  TRichTextParsedSegments fParsedSegments;
  TRichTextDrawSegments fDrawSegments;
  TRichTextLines fLines;

  // Any part of the item font: parse again and lay out.
  void FontChanged(TFontPart aPart) override;

private:
  // Lays the runs out for a line width and an area height (micrometres).
  void LayoutDrawSegments(std::int64_t aLineWidth, std::int64_t aAreaHeight);
};
