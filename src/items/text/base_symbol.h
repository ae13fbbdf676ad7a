#pragma once
// The placed symbol item: one definition of the document's symbol list drawn
// at the item's place, turned by an angle and enlarged by a scale. It refers
// to the definition by GUID; the document gives the item the definition
// after every load and paste and keeps it while a symbol item uses it.
//
// One placement serves the bounds, the hit test, the connector anchors, the
// renderer and the SVG: a definition point p lands on
//   R(angle) * (p - I) * scale * k + I + P1
// with I the definition's insertion point, P1 the item's point 1 and k the
// drawing scale for a definition that keeps its paper size (1 otherwise),
// so the symbol turns and grows about its insertion point.
//
// Connectors attach to the definition's link points, numbered from 51.

#include "document/base_item.h"
#include "document/base_lib_symbol.h"
#include "foundation/interfaces.h"

#include <QString>

#include <array>

class TKVNBaseSymbol : public TKVNBaseItem, public IZORLink {
public:
  TKVNBaseSymbol(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseSymbol(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  const QString& Guid() const { return fGuid; }
  TKVNBaseLibSymbol* Symbol() const { return fSymbol; }
  // A different definition is stored (the document keeps owning it), its
  // GUID copied and the item's bounds recomputed.
  void SetSymbol(TKVNBaseLibSymbol* aValue);
  // Degrees; a value below 0 or above 360 is stored as 0.
  float GetAngleDeg() const;
  void SetAngleDeg(float aValue);
  float AngleRad() const { return fAngleRad; }
  float Scale() const { return fScale; }
  // Clamped to 0.1 .. 100; an equal value changes nothing.
  void SetScale(float aValue);
  // The definition's number of link points.
  std::int32_t NumLinks() const;

  // Where definition point (aX, aY) lands, in base units.
  TZORBase Place(std::int64_t aX, std::int64_t aY) const;
  // The enlargement of definition lengths: scale times the drawing scale
  // for a definition that keeps its paper size.
  double PlaceFactor() const;
  // The placed corners: left-top, right-top, right-bottom, left-bottom.
  const std::array<TZORBase, 4>& Corners() const { return fCorners; }

  // IZORLink: link point aPos - 50 placed; any other position the placed
  // definition origin.
  TZORBase LinkPoint(std::uint16_t aPos) override;
  std::int32_t InternalID() override { return InID(); }
  // The first link point within 1 mm on both axes.
  bool CheckLink(std::int64_t bx, std::int64_t by, TZOLink& aLink) override;

  float GetPosX() override;
  float GetPosY() override;
  // Inside the quadrilateral of the placed corners.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  // snPoint: a link point; snRefSymbol: point 1.
  bool SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef) override;
  TJSONValue WriteJson() override;
  void GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY) override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // A <use> of the definition's group, and the group in defs the first time
  // the definition occurs. Groups are named after the GUID, so definitions
  // of the same name never share one. Nothing without a definition.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // The corners and the bounding box of the placed definition; point 1
  // alone without a definition.
  void CalcBounds() override;
  void RotateLeft() override;
  void RotateRight() override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  // Keeps every corner on the label.
  void CheckMove(float& dX, float& dY) override;
  void CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt) override;
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  // The symbol row: angle and scale.
  void ApplyKindProp(TKVNPropEdit& aEdit) override;

  // The id of a definition's SVG group: "sym-" and the 32 hexadecimal
  // digits of its GUID (its other characters dropped).
  static QString SvgGroupId(const QString& aGuid);

  // ------------------------------------------------------------ kind behaviour

  // A load binds a definition of the document's list; a pasted copy may
  // also bring back one the document keeps for it (BindDocumentEntries).
  void BindReferences(TKVNRefBinding& aBinding) override;
  // The definition of the stored Guid the document holds or keeps for an
  // item that comes back (TKVNBaseLabel::SymbolForItem).
  void BindDocumentEntries() override;
  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  std::int32_t NumKeyPoints() const override;
  void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;

protected:
  float fAngleRad = 0;
  float fScale = 1.0f;
  QString fGuid;
  TKVNBaseLibSymbol* fSymbol = nullptr;  // one of the document's definitions
  std::array<TZORBase, 4> fCorners{};
};
