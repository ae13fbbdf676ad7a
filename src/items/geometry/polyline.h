#pragma once
// The open polyline item: a chain of straight segments through any number of
// points, stroked with the item colour, pen width and a dash pattern, with a
// terminator at its first and at its last point. Drawing belongs to the
// renderer class of the kind.

#include "items/geometry/lined_item.h"
#include "items/geometry/term_ends.h"

class TKVNBasePolyLine : public TKVNLined<TKVNBaseItem>, public TKVNTermEnds {
public:
  // No points (or nPoints points at the origin), a solid line, no
  // terminators, on the base layer (or on aLayer).
  TKVNBasePolyLine(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBasePolyLine(TKVNBaseLabel& aOwner, std::int32_t nPoints, bool aPreview);
  TKVNBasePolyLine(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, std::int32_t nPoints, bool aPreview);

  // Appends a point given in the document's unit; the bounds wait for Update.
  void AddPoint(float X, float Y);
  // Recomputes the bounds after a series of AddPoint.
  void Update() { CalcBounds(); }

  // Within the bounds (widened only along a flat axis), then within aGap of
  // the line of a segment.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  // Touching: a segment meets the rubber band; enclosed: the bounds lie inside.
  bool InRect(const TZORRect& aRect, bool aIntersect) override;
  TJSONValue WriteJson() override;
  // The points widened by the pen, then the ends by their terminator sizes.
  void GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY) override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // One <polyline> element, then one element per terminator.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // Type code 4, the common record, the dash pattern (Int32), the terminators.
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadKindData(TZORBinaryReader& bR) override;
  // The point on the first segment within aGap becomes the point after it.
  bool InsertPoint(std::int64_t aBx, std::int64_t aBy, std::int32_t aGap) override;
  // The mean of the points.
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;

  // ------------------------------------------------------------ kind behaviour

  bool CrossShape(TCrossShape& aShape) const override;
  bool VariablePoints() const override { return true; }
  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override;
  std::int32_t NumKeyPoints() const override;
  void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const override;
  bool NearestSegment(std::int64_t aPickX, std::int64_t aPickY, std::int32_t& aIndex, TZORPto& aA,
                      TZORPto& aB) const override;
};
