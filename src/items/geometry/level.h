#pragma once
// The level gauge: a circle showing a value between 0 and a maximum, as a
// liquid filling the circle from below (or from the side) or as an arc
// round a dial, with a centred text: a fixed text or the value as a
// percentage of the maximum. The value can come from variable data. Stored,
// like the circle, as the corners of its bounding square, with the centre
// and radius cached.

#include "document/base_item.h"
#include "foundation/interfaces.h"
#include "items/text/item_font.h"

class TKVNBaseLevel : public TKVN2DItem,
                      public IZORSText,
                      public IZORAngle,
                      public IZORData,
                      public TKVNItemFont,
                      public IZORRadio,
                      public IZORCenter {
public:
  TKVNBaseLevel(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseLevel(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  TZORLevelType LevelType() const { return fLevelType; }
  void SetLevelType(TZORLevelType aValue) { fLevelType = aValue; }
  float Value() const { return fValue; }
  // Held between -1000 and the maximum.
  void SetValue(float aValue);
  float Maximum() const { return fMaximum; }
  // Held between 0 and 1000; the value follows it down.
  void SetMaximum(float aValue);
  float AngleGap() const { return fAngleGap; }
  // Degrees, 0 to 270.
  void SetAngleGap(float aValue);
  TAlphaColor ValueColor() const { return fValueColor; }
  void SetValueColor(TAlphaColor aValue);
  // The shown text at design time and with data.
  const QString& DText() const { return fDText; }
  const QString& PText() const { return fPText; }
  // The value last taken from the data (or the value).
  float ValData() const { return aValData; }
  std::int64_t BaseCenterX() const { return fBaseX; }
  std::int64_t BaseCenterY() const { return fBaseY; }
  std::int32_t BaseRadio() const { return fBaseRadio; }
  double Ratio() const { return fRatio; }

  // IZORSText.
  QString GetText() override { return fText; }
  void SetText(const QString& aValue) override;
  // IZORAngle: the quarter turn of the text.
  TZORAngle GetAngle() override { return Angle(); }
  void SetAngle(TZORAngle aValue) override { fAngle = aValue; }
  // IZORData.
  TZORFillType FillType() override;
  QString FillName() override { return fField; }
  QString SymFillName() override;
  QString GetFormat() override { return fFormat; }
  void SetData(TZORFillType aType, const QString& aName, const QString& aFormat) override;
  // IZORFont: a new height or colour leaves the item as it is, the other
  // parts mark it changed; strike-out marks it changed even when it holds.
  float GetInterline() override { return 1.0f; }
  float GetFontHeight() override { return static_cast<float>(fFontHeight) / 1000.0f; }
  void SetInterline(float) override {}
  void SetStrikeout(bool aValue) override;
  // IZORRadio (document unit; base units).
  float GetRadio() override;
  std::int32_t GetBaseRadio() override { return fBaseRadio; }
  void SetBaseRadio(std::int32_t aValue) override;
  void SetRadio(float aValue) override;
  // IZORCenter.
  float GetCenterX() override;
  float GetCenterY() override;
  std::int64_t GetBaseCenterX() override { return fBaseX; }
  std::int64_t GetBaseCenterY() override { return fBaseY; }
  void SetCenterX(float aValue) override;
  void SetCenterY(float aValue) override;

  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  bool InRect(const TZORRect& aRect, bool aIntersect) override;
  bool SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef) override;
  TJSONValue WriteJson() override;
  bool GetIsData() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  void CalcBounds() override;
  // The turn swaps the horizontal and vertical forms.
  void RotateLeft() override;
  void RotateRight() override;
  void RefreshData() override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  TZORBase CenterPoint() override { return {fBaseX, fBaseY}; }
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  // The level rows: value, maximum, angle gap, colour and kind.
  void ApplyKindProp(TKVNPropEdit& aEdit) override;

  TAlphaColor GetKindColor(std::uint16_t aIndex) override { return aIndex == 5 ? fValueColor : 0; }
  void SetKindColor(std::uint16_t aIndex, TAlphaColor aValue) override
  {
    if (aIndex == 5) SetValueColor(aValue);
  }
  QString GetKindText(std::uint16_t aIndex) override { return aIndex == 3 ? fText : QString(); }
  void SetKindText(std::uint16_t aIndex, const QString& aValue) override
  {
    if (aIndex == 3) SetText(aValue);
  }

  // The fraction of the maximum a value fills, for the drawing: v / maximum,
  // 1 for a maximum of 0, held within 0..1.
  double Fraction(float aValue) const;
  // Start and sweep in degrees of the liquid's arc or the dial's arc for a
  // value.
  void Angles(float aValue, float& aStart, float& aSweep) const;
  // The number shown for a value: the percentage of the maximum (the value
  // itself for a maximum of 0) with the format, or in the general form.
  QString FormatValue(float aValue) const;

  // Written by the renderer.
  std::int32_t fAscent = 0, fDescent = 0;
  float fAngleF = 0, fAngleS = 0;

  // ------------------------------------------------------------ kind behaviour

  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  std::int32_t NumKeyPoints() const override;
  void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;
  bool KeepsRound() const override { return true; }

protected:
  void UpdateText();
  void RebuildPoints();
  void FontChanged(TFontPart aPart) override;

  TAlphaColor fValueColor = 0xFFFFD700;
  TZORLevelType fLevelType = TZORLevelType::ltFluidVert;
  float fValue = 50;
  float fMaximum = 100;
  QString fText;
  QString fField;
  QString fFormat;
  TZORFillType fFillType = TZORFillType::ftNone;
  float fAngleGap = 0;
  std::int64_t fBaseX = 0, fBaseY = 0;
  std::int32_t fBaseRadio = 0;
  double fRatio = 1.0;
  QString fDText;
  QString fPText;
  float aValData = 50;
};
