#pragma once
// The flowchart shape: a box spanned by points 1 and 2 drawn as one of fifteen
// outlines (TZORFlowType), filled with the back colour when Filled, with a
// line type for the outline and a text wrapped inside the outline. Shadow,
// gradient and text alignment are kept and stored only.
//
// Connectors attach to it through IZORLink: up to sixteen anchors numbered
// clockwise from the top-left corner (1, 5, 9, 13 the corners; 3, 7, 11, 15
// the side middles), each kind offering the subset that lies on its outline.
//
// The text-line table (one entry per wrapped line, positions in micrometres
// on paper relative to the text area inside the paddings) is laid out by the
// layout recalculation, which measures the font through two operations the
// renderer class fills in; the model class alone cannot measure and keeps
// the table it has (from its record, say). Drawing belongs to the renderer.

#include "document/base_item.h"
#include "foundation/interfaces.h"
#include "items/text/item_font.h"

#include <QString>

#include <cstdint>

// What the layout takes of a font, in micrometres on paper.
struct TZORFontMeasures {
  std::int32_t Ascent = 0;
  std::int32_t Descent = 0;
  std::int32_t Underline = 0;  // underline position, signed as the font gives it
  std::int32_t LineSize = 0;   // line height: the font height
  double Ratio = 1.0;          // font size per font height
};

class TKVNBaseFlow : public TKVN2DItem,
                     public IZORWidthHeight,
                     public IZORPadding,
                     public IZORStyle,
                     public IZORLink,
                     public TKVNItemFont {
public:
  // A terminator shape with "Arial" 5 mm black text, interline 1, no
  // padding, shadow or gradient, on the base layer (or on aLayer).
  TKVNBaseFlow(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseFlow(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // ------------------------------------------------------------ properties
  // Lengths are millimetres (stored as micrometres). Setters that change the
  // text layout recalculate the item.

  TZORFlowType FlowType() const { return fFlowType; }
  void SetFlowType(TZORFlowType aValue);
  TZOLineType LineType() const { return fLineType; }
  TZORGradient Gradient() const { return fGradient; }
  void SetGradient(TZORGradient aValue) { fGradient = aValue; }
  TAlphaColor GradientToColor() const { return fGradColor; }
  void SetGradientToColor(TAlphaColor aValue) { fGradColor = aValue; }
  float ShadowDX() const { return PaperMM(fShadowDX); }
  float ShadowDY() const { return PaperMM(fShadowDY); }
  void SetShadowDX(float aValue);
  void SetShadowDY(float aValue);
  TAlphaColor ShadowColor() const { return fShadowColor; }
  void SetShadowColor(TAlphaColor aValue) { fShadowColor = aValue; }
  TZORHorzAlign HorzAlign() const { return fHorzAlign; }
  TZORVertAlign VertAlign() const { return fVertAlign; }
  bool Strikeout() const { return fStrikeout; }
  const QString& Text() const { return fText; }
  void SetText(const QString& aValue);
  // The paddings in micrometres, as the layout uses them.
  std::int32_t BasePaddingX() const { return fPaddingX; }
  std::int32_t BasePaddingY() const { return fPaddingY; }
  // The font height in micrometres.
  std::int32_t BaseFontHeight() const { return fFontHeight; }
  // Always 1: a flow is not scaled.
  float ScaleFactor() const { return 1.0f; }

  // The layout's results: the font measures of the last recalculation and
  // one entry per text line (txF counts from 1).
  const TxtLines& TextLines() const { return aTxtPoints; }
  const TZORFontMeasures& FontMeasures() const { return fMeasures; }

  // IZORWidthHeight and IZORSize: the box.
  float GetHeight() override { return TKVN2DItem::GetHeight(); }
  float GetWidth() override { return TKVN2DItem::GetWidth(); }
  void SetHeight(float aValue) override { TKVN2DItem::SetHeight(aValue); }
  void SetWidth(float aValue) override { TKVN2DItem::SetWidth(aValue); }

  // IZORPadding: negative paddings become 0.
  float GetPaddingX() override { return PaperMM(fPaddingX); }
  float GetPaddingY() override { return PaperMM(fPaddingY); }
  void SetPaddingX(float aValue) override;
  void SetPaddingY(float aValue) override;

  // IZORStyle: a new pattern records an enumeration command (index 0).
  TZOLineType GetLineType() override { return fLineType; }
  void SetLineType(TZOLineType aValue) override;

  // IZORFont. A new font name, bold or italic lays the text out again;
  // the font height (no undo step) is at least 1 mm and the interline
  // between 0.2 and 4.
  float GetInterline() override { return fInterline; }
  float GetFontHeight() override { return PaperMM(fFontHeight); }
  void SetFontHeight(float aValue) override;
  void SetInterline(float aValue) override;

  // ------------------------------------------------------------ anchors

  // The anchor aPos of the kind in base units; false for an index the kind
  // does not offer.
  bool AnchorPoint(std::uint16_t aPos, TZORBase& aPoint) const;
  // IZORLink. LinkPoint answers AnchorPoint; an index the kind does not
  // offer gets its place on the box (the table of the rectangle-like
  // kinds), an index outside 1..16 the box's centre, so that a connector
  // left on such an index still ends at the shape.
  TZORBase LinkPoint(std::uint16_t aPos) override;
  std::int32_t InternalID() override { return InID(); }
  // The anchor whose hit zone holds the point: the zones are an eighth of
  // the bounds wide and high round each anchor, tried in the kind's order;
  // aLink then names the item and the anchor (PosFrom first, then PosTo)
  // and its position. False, aLink untouched, when no zone holds it.
  bool CheckLink(std::int64_t bx, std::int64_t by, TZOLink& aLink) override;

  // ------------------------------------------------------------ item contract

  // The centre of the box (snCenter) and the side middles the kind offers
  // as anchors (snMiddle).
  bool SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef) override;
  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // The outline (one to three elements), then one <text> per laid-out line.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // Type code 17, the box record, then the flow's own fields.
  void WriteData(TZORBinaryWriter& bW) override;
  // Fields are stored as read (no clamps); a pasted flow moves by the paste
  // offset and joins the selection.
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  // The centre of the bounds.
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  // Measures the font and wraps the text into the text-line table for the
  // box less twice the paddings; nothing when the font cannot be measured.
  void Recalc(std::uint8_t aMode) override;

  // ------------------------------------------------------------ kind behaviour

  void ApplyKindProp(TKVNPropEdit& aEdit) override;
  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;
  // The text is laid out again in the moved or sized shape.
  bool RelaysOnMove() const override { return true; }

protected:
  // The measuring the renderer class fills in: the measures of the flow's
  // font (false when nothing can measure, as in the model class alone), and
  // the width in micrometres of a text in that font.
  virtual bool MeasureFont(TZORFontMeasures& aMeasures) { return false; }
  virtual std::int64_t TextWidth(const QString& aText) { return 0; }
  void FontChanged(TFontPart aPart) override;

  std::int32_t fShadowDX = 0;
  std::int32_t fShadowDY = 0;
  std::int32_t fPaddingX = 0;
  std::int32_t fPaddingY = 0;
  TAlphaColor fShadowColor = 0xFFC0C0C0;
  TZORFlowType fFlowType = TZORFlowType::ftTerminator;
  TZOLineType fLineType = TZOLineType::iiSolid;
  TZORHorzAlign fHorzAlign = TZORHorzAlign::haCenter;
  TZORVertAlign fVertAlign = TZORVertAlign::vaTop;
  TZORGradient fGradient = TZORGradient::grNone;
  TAlphaColor fGradColor = 0;
  QString fText;
  TxtLines aTxtPoints;
  float fInterline = 1.0f;
  TZORFontMeasures fMeasures;

private:
  // Paddings, shadow offsets and font heights are sizes on paper: plain
  // micrometres, never times the drawing scale.
  static float PaperMM(std::int32_t aValue) { return static_cast<float>(aValue) / 1000.0f; }
  // Stores a length given in millimetres; false when it was unchanged.
  static bool StoreMM(std::int32_t& aField, float aValue, std::int32_t aMin);
};
