#pragma once
// The point item: one point (point 1) that connectors can attach to. Drawing
// is left to its renderer.

#include "document/base_item.h"
#include "foundation/interfaces.h"

class TKVNBasePoint : public TKVNBaseItem, public IZORLink {
public:
  // Named "Point" when no other item carries that name.
  TKVNBasePoint(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBasePoint(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // IZORLink: point 1 for every position; a position within 1 mm of it.
  TZORBase LinkPoint(std::uint16_t aPos) override;
  std::int32_t InternalID() override { return InID(); }
  bool CheckLink(std::int64_t bx, std::int64_t by, TZOLink& aLink) override;

  float GetPosX() override { return GetPointX(1); }
  float GetPosY() override { return GetPointY(1); }
  // Strictly within aGap of the point on both axes.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  // Only the point snap.
  bool SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef) override;
  // A 1 mm square around the point.
  void CalcBounds() override;
  TZORBase CenterPoint() override;
  // Keeps the ID, layer and one-point groups.
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // The type code, then the common record.
  void WriteData(TZORBinaryWriter& bW) override;
  // A pasted point moves by the paste offset and joins the selection.
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override {}

  // ------------------------------------------------------------ kind behaviour

  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  std::int32_t NumKeyPoints() const override;
  void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;
};
