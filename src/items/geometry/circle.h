#pragma once
// The circle item, stored as the corners of its bounding square (points 1
// and 2), with the centre and radius cached for the crossing geometry and
// the tools: after every bounds computation the centre is P1 + (P2 - P1) div 2
// and the radius (P2.X - P1.X) div 2 (from the X extent alone). Drawing
// belongs to the renderer class of the kind.

#include "items/geometry/lined_item.h"

class TKVNBaseCircle : public TKVNLined<TKVN2DItem>, public IZORRadio, public IZORCenter {
public:
  TKVNBaseCircle(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseCircle(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // The cached centre and radius.
  std::int64_t BaseCenterX() const { return fBaseX; }
  std::int64_t BaseCenterY() const { return fBaseY; }
  std::int32_t CachedRadio() const { return fBaseRadio; }

  // IZORRadio. The radius in the document's unit from the points; the
  // setters record a base-value command (index 2) when the radius changes and
  // put the square around the cached centre. The radius is not limited.
  float GetRadio() override;
  std::int32_t GetBaseRadio() override;
  void SetBaseRadio(std::int32_t aValue) override;
  void SetRadio(float aValue) override;

  // IZORCenter. A changed centre records a float command (index 3 or 4) and
  // is moved back so that the whole circle lies on the label along that axis.
  float GetCenterX() override;
  float GetCenterY() override;
  std::int64_t GetBaseCenterX() override;
  std::int64_t GetBaseCenterY() override;
  void SetCenterX(float aValue) override;
  void SetCenterY(float aValue) override;

  // Unfilled or with a clear back colour: near the outline; filled: anywhere
  // inside it too.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  // Touching: the disc itself meets the rubber band.
  bool InRect(const TZORRect& aRect, bool aIntersect) override;
  // The centre, or a tangent point.
  bool SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef) override;
  // One <circle>; nothing for an unfilled circle without a pen.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  void CalcBounds() override;
  // The cached centre.
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;

  // ------------------------------------------------------------ kind behaviour

  bool CrossShape(TCrossShape& aShape) const override;
  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override;
  std::int32_t NumKeyPoints() const override;
  void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;
  bool KeepsRound() const override { return true; }

protected:
  std::int64_t fBaseX = 0;
  std::int64_t fBaseY = 0;
  std::int32_t fBaseRadio = 0;

private:
  void SetCenter(bool aX, float aValue);
};
