#pragma once
// The single-line text item: one line of text placed at point 1, aligned
// around it horizontally and vertically, turned by a quarter turn, stretched
// by ScaleX, with an optional background box (rounded corners, border) and
// padding. It may show variable data instead of its text; a data-bound text
// can limit how much of a long value shows (DispWidth), with a handle the
// design surface drags.
//
// The item lays itself out from the measures its renderer class answers
// (IZORTextMeasure): Recalc measures the font and the shown text and places
// the bounds. Drawing belongs to the renderer class.
//
// Lengths of the item's own (font height, paddings, radius, widths) are
// micrometres on paper; positions and bounds are base units, which carry the
// drawing scale.

#include "document/base_item.h"
#include "document/grip_sources.h"
#include "foundation/interfaces.h"
#include "items/text/item_font.h"
#include "items/text/text_common.h"

class TKVNBaseText : public TKVNBaseItem,
                     public IZORBack,
                     public IZORRadio,
                     public IZORPadding,
                     public IZORAlign,
                     public IZORData,
                     public IZORAngle,
                     public TKVNItemFont,
                     public IZORText,
                     public IZORTextGrips,
                     public IZORTextMeasure {
public:
  // Arial 10 mm in black, no background, no border (pen width 0), scale 1.
  TKVNBaseText(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseText(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // ------------------------------------------------------------ properties

  const QString& Text() const { return fText; }
  // A new text is an undo step (text index 2). A non-empty text typed into a
  // bound item unbinds it. The shown text follows, and so does the layout,
  // selected or not: a text undone or redone while it stays selected (its
  // edit in place ended by the undo itself, or by a press that kept the
  // selection) has the box of the text it shows, at once.
  void SetText(const QString& aValue) override;
  // What the item shows: the text, the bound name at design time, or the
  // data value after a refresh.
  const QString& DisplayText() const { return dText; }
  const QString& FontName() const { return fFontName; }
  // Height in millimetres; stored in micrometres, 1 to 300 mm.
  float FontHeight() const { return static_cast<float>(fFontHeight) / 1000.0f; }
  std::int32_t BaseFontHeight() const { return fFontHeight; }
  TAlphaColor FontColor() const { return fFontColor; }
  TAlphaColor BackColor() const { return fBackColor; }
  bool Filled() const { return fFill; }
  bool Bold() const { return fBold; }
  bool Italic() const { return fItalic; }
  bool Underline() const { return fUnderline; }
  bool Strikeout() const { return fStrikeout; }
  float ScaleX() const { return fScaleX; }
  // Stored between 0.4 and 2; the layout follows.
  void SetScaleX(float aValue);
  TZORHorzAlign HorzAlign() const { return fHorzAlign; }
  TZORVertAlign VertAlign() const { return fVertAlign; }
  std::int32_t BasePadX() const { return fPaddingX; }
  std::int32_t BasePadY() const { return fPaddingY; }
  const QString& Field() const { return fField; }
  const QString& Format() const { return fFormat; }
  std::int32_t DispWidth() const { return fDispWidth; }
  // A limit of 0 or less, or not below the measured width, clears it. No
  // undo step.
  void SetDispWidth(std::int32_t aValue);

  // Measures of the last layout, micrometres; the width includes ScaleX.
  std::int32_t MeasuredWidth() const { return fWidth; }
  std::int32_t MeasuredHeight() const { return fHeight; }
  std::int32_t Ascent() const { return fAscent; }
  std::int32_t Descent() const { return fDescent; }
  std::int32_t PosUnderline() const { return fPosUnderline; }
  double Ratio() const { return fRatio; }
  TZORTextFont Font() const { return {fFontName, fFontHeight, fBold, fItalic}; }

  // Bounds width and height in the document unit.
  float Width();
  float Height();

  // DispWidth when it limits the measured width, else the measured width.
  std::int32_t GetEffectiveWidth() const;

  // ------------------------------------------------------------ display width

  // The bounds, narrowed along the text to the limited width and the
  // padding when DispWidth limits the shown value.
  TZORRect GetDisplayBoundsRect() override;
  // A box 1.5 x 3 mm (across and along the text height) around the end of
  // the shown width on the text's axis.
  TZORRect GetDispWidthHandleRect() override;
  // Only a data-bound text has a handle; edges count.
  bool PickDispWidthHandle(std::int64_t bx, std::int64_t by, std::int32_t aGap);
  // The limit from the pointer's distance to the anchored edge along the
  // text (twice the distance to the centre for centred text), at least 1 mm.
  void SetDispWidthFromMouse(std::int64_t bx, std::int64_t by);

  // ------------------------------------------------------------ interfaces

  // IZORBack: colour index 2 and Boolean index 1 undo steps, no notice.
  TAlphaColor GetBackColor() override { return fBackColor; }
  bool GetFilled() override { return fFill; }
  void SetFilled(bool aValue) override;
  void SetBackColor(TAlphaColor aValue) override;

  // IZORRadio: the corner radius of the background box, millimetres of
  // paper (micrometres for the base forms). Setting it in millimetres cuts
  // it to half the measured height.
  float GetRadio() override { return static_cast<float>(fRadio) / 1000.0f; }
  std::int32_t GetBaseRadio() override { return fRadio; }
  void SetBaseRadio(std::int32_t aValue) override;
  void SetRadio(float aValue) override;

  // IZORPadding, millimetres: rounded to micrometres, never negative.
  float GetPaddingX() override { return static_cast<float>(fPaddingX) / 1000.0f; }
  float GetPaddingY() override { return static_cast<float>(fPaddingY) / 1000.0f; }
  void SetPaddingX(float aValue) override;
  void SetPaddingY(float aValue) override;

  // IZORAlign: the bounds follow.
  TZORHorzAlign GetHorzAlign() override { return fHorzAlign; }
  TZORVertAlign GetVertAlign() override { return fVertAlign; }
  void SetHorzAlign(TZORHorzAlign aValue) override;
  void SetVertAlign(TZORVertAlign aValue) override;

  // IZORData. FillType is ftNone while the document's data linking is off.
  TZORFillType FillType() override;
  QString FillName() override { return fField; }
  QString SymFillName() override;
  QString GetFormat() override { return fFormat; }
  // Binds by the name's prefix (or unbinds, see textitem::ParseBinding); the
  // item shows the bound name until the next refresh.
  void SetData(TZORFillType aType, const QString& aName, const QString& aFormat) override;

  // IZORAngle: the bounds follow; no undo step.
  TZORAngle GetAngle() override { return fAngle; }
  void SetAngle(TZORAngle aValue) override;

  // IZORFont. The text carries its horizontal scale where the paragraph
  // carries its line spacing. A change of what the text measures lays it
  // out again, strike-out marks the item changed, colour and underline
  // leave it as it is.
  float GetInterline() override { return fScaleX; }
  float GetFontHeight() override { return FontHeight(); }
  void SetInterline(float aValue) override { SetScaleX(aValue); }

  // IZORText.
  TFontStyles Style() override { return {}; }
  QString FName() override { return fFontName; }
  bool IsBold() override { return fBold; }
  bool IsItalic() override { return fItalic; }
  bool IsUnderline() override { return fUnderline; }
  bool IsStrikeOut() override { return fStrikeout; }
  float GetHeight() override { return Height(); }
  float GetScaleX() override { return fScaleX; }
  QString GetText() override { return fText; }
  // Point 1 on the draw target.
  TZORSPoint Position(const TKVNBaseDraw& drw) override;
  // The border colour.
  TAlphaColor FAColor() override { return fColor; }

  // ------------------------------------------------------------ item operations

  float GetPosX() override;
  float GetPosY() override;
  TJSONValue WriteJson() override;
  bool GetIsData() override;
  // The bounds, without the pen width.
  void GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY) override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // The background box (when filled or bordered) and one <text> element of
  // the design text.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // Point 2 from the measured size and the paddings; the bounds aligned and
  // turned around point 1.
  void CalcBounds() override;
  // Shows the current data value and lays the text out again.
  void RefreshData() override { RefreshData(true); }
  void RefreshData(bool aRecalc);
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  // The bounds (the shown value's bounds when the display width limits it)
  // stay on the label.
  void CheckMove(float& dX, float& dY) override;
  void CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt) override;
  // Measures the font and the shown text, then places the bounds.
  void Recalc(std::uint8_t aMode) override;
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  // The text row: bold and italic.
  void ApplyKindProp(TKVNPropEdit& aEdit) override;

  // Undo of the text (index 2).
  QString GetKindText(std::uint16_t aIndex) override;
  void SetKindText(std::uint16_t aIndex, const QString& aValue) override;

  // ------------------------------------------------------------ kind behaviour

  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  bool KeepsDirection() const override { return true; }
  bool EditsAsText() const override { return true; }
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;

protected:
  void FontChanged(TFontPart aPart) override;

  TAlphaColor fBackColor = 0xFFFFFFFF;
  bool fFill = false;
  std::int32_t fRadio = 0;
  QString fText;
  TZORHorzAlign fHorzAlign = TZORHorzAlign::haLeft;
  TZORVertAlign fVertAlign = TZORVertAlign::vaTop;
  std::int32_t fPaddingX = 0;
  std::int32_t fPaddingY = 0;
  QString fField;
  QString fFormat;
  TZORFillType fFillType = TZORFillType::ftNone;
  std::int32_t fAscent = 0;
  std::int32_t fDescent = 0;
  std::int32_t fPosUnderline = 0;
  std::int32_t fWidth = 0;
  std::int32_t fHeight = 0;
  float fScaleX = 1.0f;
  double fRatio = 1.0;
  QString dText;
  std::int32_t fDispWidth = 0;

private:
  void Init();
  // After reading: the shown text and the data flag from the binding.
  void AfterRead();
  void SetPadding(std::int32_t& aField, float aValue);
  // The display limit applies: 0 < DispWidth < measured width.
  bool Limited() const { return fDispWidth > 0 && fDispWidth < fWidth; }
};
