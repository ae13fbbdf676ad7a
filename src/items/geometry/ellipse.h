#pragma once
// The ellipse item: an axis-parallel ellipse stored as the corners of its
// bounding box (points 1 and 2), with the centre and both radii cached for
// the crossing geometry and the tools: after every bounds computation the
// centre is P1 + (P2 - P1) div 2 and each radius (P2 - P1) div 2 on its axis.
// Drawing belongs to the renderer class of the kind.

#include "items/geometry/lined_item.h"

class TKVNBaseEllipse : public TKVNLined<TKVN2DItem>, public IZORCenter {
public:
  TKVNBaseEllipse(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseEllipse(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // The centre from the points (not the cache) and the cached radii.
  std::int64_t BaseCenterX() const;
  std::int64_t BaseCenterY() const;
  std::int32_t BaseRadioX() const { return fBaseRadioX; }
  std::int32_t BaseRadioY() const { return fBaseRadioY; }
  std::int64_t CachedCenterX() const { return fBaseX; }
  std::int64_t CachedCenterY() const { return fBaseY; }

  // Half the box along the axis, in the document's unit.
  float RadioX() const;
  float RadioY() const;
  // A new radius about the cached centre; the old box goes on the undo
  // stack as an element-points command.
  void SetRadioX(float aValue);
  void SetRadioY(float aValue);

  // IZORCenter: as the circle's, the ellipse kept on the label along the axis.
  float GetCenterX() override;
  float GetCenterY() override;
  std::int64_t GetBaseCenterX() override { return BaseCenterX(); }
  std::int64_t GetBaseCenterY() override { return BaseCenterY(); }
  void SetCenterX(float aValue) override;
  void SetCenterY(float aValue) override;

  // Filled with a visible back colour: inside or on the ellipse; otherwise
  // within aGap div 2 of the outline.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  // Touching: the ellipse itself meets the rubber band.
  bool InRect(const TZORRect& aRect, bool aIntersect) override;
  // The centre only.
  bool SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef) override;
  // One <ellipse>; nothing for an unfilled ellipse without a pen.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  void CalcBounds() override;
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;

  // ------------------------------------------------------------ kind behaviour

  void ApplyKindProp(TKVNPropEdit& aEdit) override;
  bool CrossShape(TCrossShape& aShape) const override;
  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override;
  std::int32_t NumKeyPoints() const override;
  void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;

protected:
  std::int64_t fBaseX = 0;
  std::int64_t fBaseY = 0;
  std::int32_t fBaseRadioX = 0;
  std::int32_t fBaseRadioY = 0;

private:
  void SetCenter(bool aX, float aValue);
  void SetRadio(bool aX, float aValue);
};
