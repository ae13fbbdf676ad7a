#pragma once
// The straight line item: a segment from point 1 to point 2, stroked with the
// item colour and pen width in one of the dash patterns. Drawing belongs to
// the renderer class of the kind, which the component creates in its place.
//
// The interfaces of the line family, each a thin entry into the class's own
// getters and setters: the line IZORStyle; the polyline and the arc
// IZORStyle and IZORSTerm; the arrow line IZORData, IZORStyle, IZORSTerm,
// IZORSText and IZORFont; the dimension none beyond IZORStroke.

#include "items/geometry/lined_item.h"

class TKVNBaseLine : public TKVNLined<TKVNBaseItem> {
public:
  // A solid line on the base layer (or on aLayer).
  TKVNBaseLine(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseLine(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // Within the bounds widened by aGap, then within aGap of the segment.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  // Touching: the segment itself must meet the rubber band; enclosed: its
  // bounds lie inside it.
  bool InRect(const TZORRect& aRect, bool aIntersect) override;
  // One <line> element; defs stay untouched.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // The middle of the segment, which the design surface scrolls to.
  TZORBase CenterPoint() override;
  // ID, layer, two points and border; the dash pattern.
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;

  // ------------------------------------------------------------ kind behaviour

  bool CrossShape(TCrossShape& aShape) const override;
  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override;
  bool KeepsDirection() const override { return true; }
  void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;
  bool NearestSegment(std::int64_t aPickX, std::int64_t aPickY, std::int32_t& aIndex, TZORPto& aA,
                      TZORPto& aB) const override;
};
