#pragma once
// The paragraph item: text wrapped into the box of points 1 and 2, with a
// font, line spacing (Interline), padding, horizontal and vertical alignment
// inside the box, a quarter turn, a corner radius, and an optional binding to
// variable data. A bound paragraph's printed box can grow to its text
// (IncHeight) or shrink to it (DecHeight).
//
// Recalc measures the font through the renderer class (IZORTextMeasure) and
// lays the text out into the line table aTxtPoints: each line's characters
// and its offset inside the text area, which is the box less the padding on
// every side (turned with the text at 90 and 270 degrees). Drawing, printing
// and SVG add the padding once to reach that area. The table is stored with
// the item; it is laid out again after every change and after reading.
//
// The rich-text item derives from it and overrides the text and font-height
// setters.

#include "document/base_item.h"
#include "foundation/interfaces.h"
#include "items/text/item_font.h"
#include "items/text/text_common.h"

class TKVNBasePara : public TKVN2DItem,
                     public IZORWidthHeight,
                     public IZORAngle,
                     public IZORRadio,
                     public IZORPadding,
                     public IZORAlign,
                     public IZORData,
                     public TKVNItemFont,
                     public IZORText,
                     public IZORTextMeasure {
public:
  // Arial 10 mm in black on a white filled box, no border (pen width 0),
  // line spacing 1.
  TKVNBasePara(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBasePara(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // ------------------------------------------------------------ properties

  const QString& Text() const { return fText; }
  // A new text is stored and laid out; no undo step.
  void SetText(const QString& aValue) override;
  // The paragraph's own setter, whatever a descendant does with SetText.
  void SetTextValue(const QString& aValue) { TKVNBasePara::SetText(aValue); }
  const QString& FontName() const { return fFontName; }
  float FontHeight() const { return static_cast<float>(fFontHeight) / 1000.0f; }
  std::int32_t BaseFontHeight() const { return fFontHeight; }
  TAlphaColor FontColor() const { return fFontColor; }
  bool Bold() const { return fBold; }
  bool Italic() const { return fItalic; }
  bool Underline() const { return fUnderline; }
  bool Strikeout() const { return fStrikeout; }
  float Interline() const { return fInterline; }
  TZORHorzAlign HorzAlign() const { return fHorzAlign; }
  TZORVertAlign VertAlign() const { return fVertAlign; }
  const QString& Field() const { return fField; }
  const QString& Format() const { return fFormat; }
  bool IncHeight() const { return fIncHeight; }
  bool DecHeight() const { return fDecHeight; }
  void SetIncHeight(bool aValue) { fIncHeight = aValue; }
  void SetDecHeight(bool aValue) { fDecHeight = aValue; }
  double GetRatio() const { return fRatio; }
  std::int32_t GetBasePadX() const { return fPaddingX; }
  std::int32_t GetBasePadY() const { return fPaddingY; }
  std::int32_t Ascent() const { return fAscent; }
  std::int32_t Descent() const { return fDescent; }
  std::int32_t PosUnderline() const { return fPosUnderline; }
  std::int32_t LineSize() const { return fLineSize; }
  const TxtLines& TxtPoints() const { return aTxtPoints; }
  TZORTextFont Font() const { return {fFontName, fFontHeight, fBold, fItalic}; }
  // The characters of laid-out line aIndex (from 0) without line breaks.
  QString LineText(std::size_t aIndex) const;
  // The text area, micrometres on paper: the line width along the text and
  // the height across it (the box less twice the padding, turned with the
  // text at 90 and 270 degrees).
  std::int64_t AreaWidth();
  std::int64_t AreaHeight();

  // ------------------------------------------------------------ interfaces

  // IZORWidthHeight and IZORSize: the box in the document unit; setting a
  // side moves point 2 with a position undo step.
  float GetHeight() override { return TKVN2DItem::GetHeight(); }
  float GetWidth() override { return TKVN2DItem::GetWidth(); }
  void SetHeight(float aValue) override;
  void SetWidth(float aValue) override;

  // IZORAngle: laid out again; no undo step.
  TZORAngle GetAngle() override { return fAngle; }
  void SetAngle(TZORAngle aValue) override;

  // IZORRadio: the corner radius in the document unit (base units for the
  // base forms); no undo step.
  float GetRadio() override;
  std::int32_t GetBaseRadio() override { return fRadio; }
  void SetBaseRadio(std::int32_t aValue) override;
  void SetRadio(float aValue) override;

  // IZORPadding, millimetres: rounded to micrometres, never negative.
  float GetPaddingX() override { return static_cast<float>(fPaddingX) / 1000.0f; }
  float GetPaddingY() override { return static_cast<float>(fPaddingY) / 1000.0f; }
  void SetPaddingX(float aValue) override;
  void SetPaddingY(float aValue) override;

  // IZORAlign: laid out again.
  TZORHorzAlign GetHorzAlign() override { return fHorzAlign; }
  TZORVertAlign GetVertAlign() override { return fVertAlign; }
  void SetHorzAlign(TZORHorzAlign aValue) override;
  void SetVertAlign(TZORVertAlign aValue) override;

  // IZORData. Binding copies the bound name into the text, lays it out
  // again and tells the inspector (noDragEnded).
  TZORFillType FillType() override;
  QString FillName() override { return fField; }
  QString SymFillName() override;
  QString GetFormat() override { return fFormat; }
  void SetData(TZORFillType aType, const QString& aName, const QString& aFormat) override;

  // IZORFont: the paragraph carries its line spacing (0.2 to 4) where the
  // text carries its scale. Font name, colour, bold, italic and underline
  // are undo steps.
  // A change of what the text measures lays it out again, a new colour
  // repaints, underline and strike-out mark the item changed.
  float GetInterline() override { return fInterline; }
  float GetFontHeight() override { return FontHeight(); }
  void SetInterline(float aValue) override;

  // IZORText.
  TFontStyles Style() override { return {}; }
  QString FName() override { return fFontName; }
  bool IsBold() override { return fBold; }
  bool IsItalic() override { return fItalic; }
  bool IsUnderline() override { return fUnderline; }
  bool IsStrikeOut() override { return fStrikeout; }
  float GetScaleX() override { return 1.0f; }
  QString GetText() override { return fText; }
  TZORSPoint Position(const TKVNBaseDraw& drw) override;
  TAlphaColor FAColor() override { return fColor; }
  // Index 2 is the text as stored (a rich text's markup), for the undo of an
  // in-place edit.
  QString GetKindText(std::uint16_t aIndex) override { return aIndex == 2 ? fText : QString(); }
  void SetKindText(std::uint16_t aIndex, const QString& aValue) override
  {
    if (aIndex == 2) SetText(aValue);
  }

  // ------------------------------------------------------------ item operations

  float GetPosX() override;
  float GetPosY() override;
  TJSONValue WriteJson() override;
  bool GetIsData() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // The box (when filled or bordered) and one <text> element per laid-out
  // line. An item whose ID contains "pascal" shows Pascal source: comment
  // lines green, keywords bold.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // The normalised box; a new size is laid out again (not while reading).
  void CalcBounds() override;
  // The text becomes the current data value and is laid out again.
  void RefreshData() override { RefreshData(true); }
  virtual void RefreshData(bool aRecalc);
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  // Measures the font and lays the text out into the line table.
  void Recalc(std::uint8_t aMode) override;
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;

  // ------------------------------------------------------------ kind behaviour

  void ApplyKindProp(TKVNPropEdit& aEdit) override;
  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;
  // The lines are broken again for the new place and size (rich text too).
  bool RelaysOnMove() const override { return true; }

protected:
  // A descendant kind (the rich text) with its own type code.
  TKVNBasePara(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview);

  // The box's top-left corner of the text area on an SVG page, millimetres:
  // the corner where the first line starts, turned with the text.
  void SvgOrigin(float& aX, float& aY);
  // The rect element of the box, when filled or bordered.
  void SvgBox(QStringList& svg, TZORExportSVG ExportType, float Factor);
  // Measures the item font into the metrics fields.
  void MeasureItemFont();
  // The rows of the paragraph; the memo row only when asked.
  void ParagraphRows(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps, TJSONValue& jA,
                     bool aMemo);
  void FontChanged(TFontPart aPart) override;

  std::int32_t fRadio = 0;
  TZORHorzAlign fHorzAlign = TZORHorzAlign::haLeft;
  TZORVertAlign fVertAlign = TZORVertAlign::vaTop;
  std::int32_t fPaddingX = 0;
  std::int32_t fPaddingY = 0;
  QString fField;
  QString fFormat;
  TZORFillType fFillType = TZORFillType::ftNone;
  bool fIncHeight = false;
  bool fDecHeight = false;
  QString fText;
  std::int32_t fAscent = 0;
  std::int32_t fDescent = 0;
  std::int32_t fPosUnderline = 0;
  float fInterline = 1.0f;
  std::int32_t fLineSize = 0;
  double fRatio = 1.0;
  TxtLines aTxtPoints;

private:
  void Init();
  void SetPadding(std::int32_t& aField, float aValue);
  // Keeps the lines of a table read from a file that lie within the text.
  void KeepValidLines(TxtLines aLines);
};
