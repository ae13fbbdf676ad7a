/*
 * Handles a closed chain of points: picking its edges or filled interior, inserting points, and
 * producing its SVG, inspector rows and grips. The base's fPoints is the shared state, and the
 * edge from the last point back to the first is implied, not stored. Methods that walk the edges
 * must therefore add it, either by wrapping the index or by passing true to the chain helpers.
 * Picking goes from bounds to edges to interior and stops at the first test that settles it.
 */
#include "items/geometry/polygon.h"

#include "document/crossings.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "foundation/act.h"
#include "foundation/binary_stream.h"
#include "foundation/draw2d.h"
#include "foundation/json_utils.h"
#include "foundation/svg_writer.h"
#include "items/geometry/item_helpers.h"

TKVNBasePolygon::TKVNBasePolygon(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNLined<TKVN2DItem>(aOwner, TZORItemType::itPolygon, aPreview)
{
  // Another item may carry the name: a constructor never raises for it.
  SetProvisionalID(QStringLiteral("Polygon"));
}

TKVNBasePolygon::TKVNBasePolygon(TKVNBaseLabel& aOwner, std::int32_t nPoints, bool aPreview)
    : TKVNLined<TKVN2DItem>(aOwner, TZORItemType::itPolygon, aPreview)
{
  // A negative count is raised to 0 before the cast, since -1 as std::size_t would ask for an
  // enormous vector.
  fPoints.assign(static_cast<std::size_t>(std::max(nPoints, 0)), TZORPto{});
}

TKVNBasePolygon::TKVNBasePolygon(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, std::int32_t nPoints, bool aPreview)
    : TKVNLined<TKVN2DItem>(aOwner, TZORItemType::itPolygon, aLayer, aPreview)
{
  fPoints.assign(static_cast<std::size_t>(std::max(nPoints, 0)), TZORPto{});
}

bool TKVNBasePolygon::ContainsEvenOdd(std::int64_t X, std::int64_t Y) const
{
  // Each edge crossing the level Y to the left of the point flips the flag, so an odd number means
  // inside. A vertex exactly at Y belongs to the upper side: with edges from 0 to 5 and from 5 to
  // 10 and Y = 5, only the first counts, so passing through a shared vertex is not counted twice.
  bool inside = false;
  const std::size_t n = fPoints.size();
  // j trails i by one and starts at the last point, which makes the closing edge the first one
  // tested. Without points n - 1 wraps around, but the loop body never runs.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const TZORPto& pi = fPoints[i];
    const TZORPto& pj = fPoints[j];
    // A horizontal edge never counts, so the division below is safe.
    if (!((pi.bY < Y && pj.bY >= Y) || (pj.bY < Y && pi.bY >= Y))) continue;
    // X of the edge at the level Y: from (10,0) to (20,10) with Y = 5 it is 10 + 5 / 10 * 10 = 15,
    // so X = 18 flips the flag and X = 12 does not. Working in long double keeps the fraction and
    // avoids overflowing 64-bit products.
    const long double xCross = static_cast<long double>(pi.bX) +
                               (static_cast<long double>(Y) - pi.bY) / (static_cast<long double>(pj.bY) - pi.bY) *
                                   (static_cast<long double>(pj.bX) - pi.bX);
    if (X > xCross) inside = !inside;
  }
  return inside;
}

bool TKVNBasePolygon::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  if (!TKVN2DItem::HitTest(aGap, aInside, X, Y)) return false;
  // Every edge counts, the closing one from the last vertex to the first
  // too, as SegmentAt and the inserting of points see them.
  if (SegmentAt(aGap, X, Y) > 0) return true;
  return aInside && fFill && ContainsEvenOdd(X, Y);
}

bool TKVNBasePolygon::InsertPoint(std::int64_t aBx, std::int64_t aBy, std::int32_t aGap)
{
  return geoitem::InsertOnSegment(*this, fPoints, aBx, aBy, aGap);
}

TZORBase TKVNBasePolygon::CenterPoint()
{
  return geoitem::MeanPoint(fPoints);
}

void TKVNBasePolygon::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iy2D, iyBack, iyPoint, iyBorder};
  aProps &= TZORInpectorTypes{TZORInsType::iyLine};
}

void TKVNBasePolygon::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                    TJSONValue& jA)
{
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  if (aPropsBase.Contains(TZORInsTypeBase::iyBorder) && aProps.Contains(TZORInsType::iyLine))
    TJSONUtils::AddPropLine(jA, fLineType, 1);
  // TAct::LinkPos1 is static state outside the item, so the same polygon can yield different
  // inspector rows from one call to the next.
  if (TAct::LinkPos1 > 0) PointInspector(aPropsBase, jA);
}

void TKVNBasePolygon::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                               bool attrID)
{
  QString id;
  SvgIdAttribute(attrID, id);
  svg << QStringLiteral("<polygon") + id + QStringLiteral(" points=\"") +
             geoitem::SvgPointList(*this, ExportType, Factor) + (fFill ? QStringLiteral("\" ") : QStringLiteral("\"")) +
             geoitem::SvgClosedPaint(fFill, fBackColor, fColor, GetPenWidth(), fLineType) + QStringLiteral("/>");
}

// ---------------------------------------------------------------- kind behaviour

bool TKVNBasePolygon::CrossShape(TCrossShape& aShape) const
{
  // true closes the chain; the open polyline passes false to the same helper.
  return crossshape::Chain(*this, true, aShape);
}

void TKVNBasePolygon::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  // Differs from AddRefGrips only in the type given for a single item: stPolyPoint here,
  // stSizePoint there.
  aGrips.AddEachPoint(*this, aSingle ? TZORSelType::stPolyPoint : TZORSelType::stFixedPoint);
}

void TKVNBasePolygon::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  aGrips.AddEachPoint(*this, aSingle ? TZORSelType::stSizePoint : TZORSelType::stFixedPoint);
}

std::int32_t TKVNBasePolygon::NumKeyPoints() const
{
  return NumPoints();
}

void TKVNBasePolygon::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  kindgeo::PointKey(*this, aIndex, aPto);
}

bool TKVNBasePolygon::NearestSegment(std::int64_t aPickX, std::int64_t aPickY, std::int32_t& aIndex, TZORPto& aA,
                        TZORPto& aB) const
{
  // true lets the closing edge compete for the nearest segment as well.
  return kindgeo::NearestSegment(*this, true, aPickX, aPickY, aIndex, aA, aB);
}
