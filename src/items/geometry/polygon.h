#pragma once
// The polygon item: any number of points on the box base (back colour and
// fill flag), joined in order and closed back to the first, stroked with the
// item colour, pen width and a dash pattern. Drawing belongs to the renderer
// class of the kind.

#include "items/geometry/lined_item.h"

class TKVNBasePolygon : public TKVNLined<TKVN2DItem> {
public:
  // Without points, named "Polygon" when no other item is (the record of a
  // read polygon names it afterwards).
  TKVNBasePolygon(TKVNBaseLabel& aOwner, bool aPreview);
  // nPoints points at the origin.
  TKVNBasePolygon(TKVNBaseLabel& aOwner, std::int32_t nPoints, bool aPreview);
  TKVNBasePolygon(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, std::int32_t nPoints, bool aPreview);

  void Update() { CalcBounds(); }

  // Within the bounds, then within aGap of the line of an edge, the closing
  // edge included; a filled polygon picked with aInside also inside by the
  // even-odd rule.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  // One <polygon> element.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // The point on the first edge within aGap (the closing edge last) becomes
  // the vertex after it.
  bool InsertPoint(std::int64_t aBx, std::int64_t aBy, std::int32_t aGap) override;
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;

  // Inside by the even-odd rule (crossings of a ray to the right).
  bool ContainsEvenOdd(std::int64_t X, std::int64_t Y) const;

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
