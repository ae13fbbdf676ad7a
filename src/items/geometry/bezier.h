#pragma once
// The Bezier curve item: cubic segments through anchors and control points
// in the order A1, C, C, A2, C, C, A3 ..., with a terminator at each end, a
// dash pattern and, when filled, a fill closed by a straight chord from the
// last point to the first. The bounds include the control points. Drawing
// belongs to the renderer class of the kind.

#include "items/geometry/lined_item.h"
#include "items/geometry/term_ends.h"

class TKVNBaseBezier : public TKVNLined<TKVN2DItem>, public TKVNTermEnds {
public:
  TKVNBaseBezier(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseBezier(TKVNBaseLabel& aOwner, std::int32_t nPoints, bool aPreview);
  TKVNBaseBezier(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, std::int32_t nPoints, bool aPreview);

  void Update() { CalcBounds(); }

  // Within the bounds (control points included), then near one of the
  // sampled segments; a filled curve also near its closing chord.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // One <path> (a move and one cubic command for all other points), then the
  // terminators; nothing below two points.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // Type code 25, the box record, the dash pattern (Int32), the terminators.
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadKindData(TZORBinaryReader& bR) override;
  // As the polygon's, on the straight lines between consecutive points;
  // the anchor and control structure is not kept.
  bool InsertPoint(std::int64_t aBx, std::int64_t aBy, std::int32_t aGap) override;
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;

  // ------------------------------------------------------------ kind behaviour

  bool VariablePoints() const override { return true; }
  // The curve as drawn: each whole segment's own highest, lowest, leftmost
  // and rightmost points, not its control points, which may stand far out.
  bool HeldExtent(TZORRect& aBox) const override;
  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  std::int32_t NumKeyPoints() const override;
  void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const override;
};
