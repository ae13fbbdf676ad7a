/*
 * Picks, selects, exports and describes a straight segment between points 1 and 2. The methods
 * keep no geometry of their own: they fetch both points on each call or hand the item itself to
 * the shared helpers. Picking starts with the base item's test and then narrows it to the segment.
 * The dash pattern fLineType comes from TKVNLined, which also reads and writes it, so there is no
 * record code here.
 */
#include "items/geometry/line.h"

#include "document/crossings.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "foundation/binary_stream.h"
#include "foundation/draw2d.h"
#include "foundation/json_utils.h"
#include "foundation/svg_writer.h"
#include "items/geometry/item_helpers.h"

#include <algorithm>
#include <cstdlib>

TKVNBaseLine::TKVNBaseLine(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNLined<TKVNBaseItem>(aOwner, TZORItemType::itLine, aPreview)
{
}

TKVNBaseLine::TKVNBaseLine(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNLined<TKVNBaseItem>(aOwner, TZORItemType::itLine, aLayer, aPreview)
{
}

bool TKVNBaseLine::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  // Both tests have to pass. aInside reaches only the base test, because a segment has no interior
  // to pick.
  if (!TKVNBaseItem::HitTest(aGap, aInside, X, Y)) return false;
  const TZORPto p1 = GetPoint(1);
  const TZORPto p2 = GetPoint(2);
  return TDraw2D::PointInLine(p1.bX, p1.bY, p2.bX, p2.bY, X, Y, aGap);
}

bool TKVNBaseLine::InRect(const TZORRect& aRect, bool aIntersect)
{
  // The touching case needs the segment itself, since bounds are too generous for a slanted line:
  // from (0,0) to (100,100), a band of X 60 to 90 and Y 10 to 30 overlaps the bounds but misses
  // the line.
  if (!aIntersect) return TKVNBaseItem::InRect(aRect, aIntersect);
  const TZORPto p1 = GetPoint(1);
  const TZORPto p2 = GetPoint(2);
  return TDraw2D::RectangleIntersectLine(p1.bX, p1.bY, p2.bX, p2.bY, aRect);
}

void TKVNBaseLine::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                            bool attrID)
{
  QString id;
  SvgIdAttribute(attrID, id);
  const auto coord = [&](float aValue) { return SvgCoord(ExportType, aValue, Factor); };
  svg << QStringLiteral("<line") + id + QStringLiteral(" x1=\"") + coord(GetPointMMX(1)) + QStringLiteral("\" y1=\"") +
             coord(GetPointMMY(1)) + QStringLiteral("\" x2=\"") + coord(GetPointMMX(2)) +
             QStringLiteral("\" y2=\"") + coord(GetPointMMY(2)) + QStringLiteral("\" ") +
             geoitem::SvgStrokeAttributes(fColor, GetPenWidth(), fLineType) + QStringLiteral("/>");
}

void TKVNBaseLine::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                 TJSONValue& jA)
{
  TKVNBaseItem::JsonInspector(aPropsBase, aProps, jA);
  if (aPropsBase.Contains(TZORInsTypeBase::iyBorder) && aProps.Contains(TZORInsType::iyLine))
    TJSONUtils::AddPropLine(jA, fLineType, 1);
}

TZORBase TKVNBaseLine::CenterPoint()
{
  const TZORPto p1 = GetPoint(1);
  const TZORPto p2 = GetPoint(2);
  // Half the distance is added to the smaller coordinate, so the order of the points does not
  // matter: X values 9 and 4 give 4 + 5 / 2 = 6, the odd unit being dropped.
  return {std::min(p1.bX, p2.bX) + std::llabs(p2.bX - p1.bX) / 2,
          std::min(p1.bY, p2.bY) + std::llabs(p2.bY - p1.bY) / 2};
}

void TKVNBaseLine::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // Intersecting can only remove entries, so whatever the caller's sets already lack stays out.
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iyTwoPoint, iyBorder};
  aProps &= TZORInpectorTypes{TZORInsType::iyLine};
}

// ---------------------------------------------------------------- kind behaviour

bool TKVNBaseLine::CrossShape(TCrossShape& aShape) const
{
  return crossshape::Segment(*this, aShape);
}

void TKVNBaseLine::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  // aSingle alone decides the grip type; aIsData and aShowHandle have no effect on a line.
  aGrips.AddPoint(*this, 1, aSingle ? TZORSelType::stSizePoint : TZORSelType::stFixedPoint, 1);
  aGrips.AddPoint(*this, 2, aSingle ? TZORSelType::stSizePoint : TZORSelType::stFixedPoint, 2);
}

void TKVNBaseLine::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  aGrips.AddRefLine(*this);
}

void TKVNBaseLine::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  kindgeo::PointKey(*this, aIndex, aPto);
}

void TKVNBaseLine::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::TwoPointRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBaseLine::AxisFlags() const
{
  return kindgeo::SegmentAxisFlags(*this);
}

bool TKVNBaseLine::NearestSegment(std::int64_t, std::int64_t, std::int32_t& aIndex, TZORPto& aA, TZORPto& aB) const
{
  // The pick position is left unnamed because the only segment is the answer wherever the pick
  // falls.
  return kindgeo::OnlySegment(*this, aIndex, aA, aB);
}
