/*
 * Handles an open chain of points with a terminator at each end: picking, inserting points,
 * records, SVG, inspector rows and grips. Points live in the base's fPoints, while TKVNTermEnds
 * keeps the terminators and works on this same item. Records are layered: TKVNLined handles the
 * common part and the dash pattern, then the terminator part follows, and reading has to keep that
 * order. After a run of AddPoint calls, Update must be called before the bounds are relied on.
 */
#include "items/geometry/polyline.h"

#include "document/base_label.h"
#include "document/crossings.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "foundation/act.h"
#include "foundation/binary_stream.h"
#include "foundation/draw2d.h"
#include "foundation/json_utils.h"
#include "foundation/svg_writer.h"
#include "items/geometry/item_helpers.h"

// Delegates with a count of 0 so that the terminators are set up here too.
TKVNBasePolyLine::TKVNBasePolyLine(TKVNBaseLabel& aOwner, bool aPreview) : TKVNBasePolyLine(aOwner, 0, aPreview) {}

// The terminator part receives this item as a TKVNBaseItem. That base is already built by then,
// because TKVNLined stands before TKVNTermEnds in the class's base list.
TKVNBasePolyLine::TKVNBasePolyLine(TKVNBaseLabel& aOwner, std::int32_t nPoints, bool aPreview)
    : TKVNLined<TKVNBaseItem>(aOwner, TZORItemType::itPolyLine, aPreview), TKVNTermEnds(static_cast<TKVNBaseItem&>(*this))
{
  // A negative count gives an empty chain instead of wrapping to a huge size in the cast.
  fPoints.assign(static_cast<std::size_t>(std::max(nPoints, 0)), TZORPto{});
  InitTerminators();
}

TKVNBasePolyLine::TKVNBasePolyLine(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, std::int32_t nPoints, bool aPreview)
    : TKVNLined<TKVNBaseItem>(aOwner, TZORItemType::itPolyLine, aLayer, aPreview), TKVNTermEnds(static_cast<TKVNBaseItem&>(*this))
{
  fPoints.assign(static_cast<std::size_t>(std::max(nPoints, 0)), TZORPto{});
  InitTerminators();
}

void TKVNBasePolyLine::AddPoint(float X, float Y)
{
  TZORPto p;
  p.SetValues(X, Y, Units());
  fPoints.push_back(p);
}

// ---------------------------------------------------------------- geometry

bool TKVNBasePolyLine::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  // aInside matters only to the base test: an open chain has no interior, so a pick has to land on
  // a segment.
  return TKVNBaseItem::HitTest(aGap, aInside, X, Y) && SegmentAt(aGap, X, Y) > 0;
}

bool TKVNBasePolyLine::InRect(const TZORRect& aRect, bool aIntersect)
{
  if (!aIntersect) return TKVNBaseItem::InRect(aRect, aIntersect);
  // Each point is paired with the one before it, so the loop starts at 1, and a chain of fewer
  // than two points touches nothing. No segment joins the last point to the first.
  for (std::size_t i = 1; i < fPoints.size(); ++i)
    if (TDraw2D::RectangleIntersectLine(fPoints[i - 1].bX, fPoints[i - 1].bY, fPoints[i].bX, fPoints[i].bY, aRect))
      return true;
  return false;
}

void TKVNBasePolyLine::GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY)
{
  // The base sets the four limits first; the terminators can only widen limits that already exist.
  TKVNBaseItem::GetExtent(aMinX, aMaxX, aMinY, aMaxY);
  // Without points there is no end to widen.
  if (!fPoints.empty()) WidenTermExtent(fPoints.front(), fPoints.back(), aMinX, aMaxX, aMinY, aMaxY);
}

bool TKVNBasePolyLine::InsertPoint(std::int64_t aBx, std::int64_t aBy, std::int32_t aGap)
{
  return geoitem::InsertOnSegment(*this, fPoints, aBx, aBy, aGap);
}

TZORBase TKVNBasePolyLine::CenterPoint()
{
  return geoitem::MeanPoint(fPoints);
}

void TKVNBasePolyLine::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // Unlike the polygon, the chain offers no iy2D or iyBack, as it has no filled area, but it keeps
  // iySize and iyLink.
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iyPoint, iyBorder, iySize};
  aProps &= TZORInpectorTypes{TZORInsType::iyLine, TZORInsType::iyLink};
}

// ---------------------------------------------------------------- records

TJSONValue TKVNBasePolyLine::WriteJson()
{
  // The terminators are added to the object TKVNLined has already filled, so both share one flat
  // set of keys unless WriteTermJson nests its own.
  TJSONValue j = TKVNLined::WriteJson();
  WriteTermJson(j);
  return j;
}

void TKVNBasePolyLine::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVNLined::ReadJson(aVersion, aJson);
  ReadTermJson(aJson);
}

void TKVNBasePolyLine::WriteData(TZORBinaryWriter& bW)
{
  TKVNLined::WriteData(bW);
  WriteTermData(bW);
}

void TKVNBasePolyLine::ReadKindData(TZORBinaryReader& bR)
{
  // Called from TKVNLined::ReadData after the dash pattern and before a pasted copy is placed and
  // the bounds are computed. It has to consume exactly what WriteTermData wrote, or whatever
  // follows in the stream is misread.
  ReadTermData(bR);
}

void TKVNBasePolyLine::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                     TJSONValue& jA)
{
  TKVNBaseItem::JsonInspector(aPropsBase, aProps, jA);
  if (aPropsBase.Contains(TZORInsTypeBase::iyBorder) && aProps.Contains(TZORInsType::iyLine))
    TJSONUtils::AddPropLine(jA, fLineType, 1);
  TermInspector(aPropsBase, aProps, jA);
  if (TAct::LinkPos1 >= 1) PointInspector(aPropsBase, jA);
}

// ---------------------------------------------------------------- SVG

void TKVNBasePolyLine::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                                bool attrID)
{
  QString id;
  SvgIdAttribute(attrID, id);
  // fill="none" is needed because SVG fills a polyline by default, as if it were closed. The pen
  // width is converted with a factor of 1, so Factor scales the points but not the stroke.
  svg << QStringLiteral("<polyline") + id + QStringLiteral(" points=\"") +
             geoitem::SvgPointList(*this, ExportType, Factor) + QStringLiteral("\" ") + SvgStroke(fColor) +
             QStringLiteral(" fill=\"none\" stroke-width=\"") +
             SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed, GetPenWidth(), 1) + QLatin1Char('"') +
             SvgDashArray(fLineType) + QStringLiteral("/>");
  const std::int32_t n = NumPoints();
  // Each end is passed with its neighbour, which gives the direction of the terminator: with four
  // points, 1 goes with 2 and 4 with 3.
  TermSvg(svg, ExportType, Factor, GetPointMMX(1), GetPointMMY(1), GetPointMMX(2), GetPointMMY(2), GetPointMMX(n),
          GetPointMMY(n), GetPointMMX(n - 1), GetPointMMY(n - 1), false);
}

// ---------------------------------------------------------------- kind behaviour

bool TKVNBasePolyLine::CrossShape(TCrossShape& aShape) const
{
  // false leaves the chain open, so nothing crosses between the last point and the first.
  return crossshape::Chain(*this, false, aShape);
}

void TKVNBasePolyLine::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  aGrips.AddEachPoint(*this, aSingle ? TZORSelType::stPolyPoint : TZORSelType::stFixedPoint);
}

void TKVNBasePolyLine::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  aGrips.AddEachPoint(*this, aSingle ? TZORSelType::stSizePoint : TZORSelType::stFixedPoint);
}

std::int32_t TKVNBasePolyLine::NumKeyPoints() const
{
  // Each point is a key point, so the count follows insertions without further bookkeeping.
  return NumPoints();
}

void TKVNBasePolyLine::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  kindgeo::PointKey(*this, aIndex, aPto);
}

bool TKVNBasePolyLine::NearestSegment(std::int64_t aPickX, std::int64_t aPickY, std::int32_t& aIndex, TZORPto& aA,
                        TZORPto& aB) const
{
  // false keeps the gap between the last and first points from being offered as a segment.
  return kindgeo::NearestSegment(*this, false, aPickX, aPickY, aIndex, aA, aB);
}
