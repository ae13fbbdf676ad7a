/*
 * Keeps a chain of cubic segments in one flat list of points numbered from 1, where neighbouring
 * segments share an anchor. Hit testing and the drawn extent walk the list in steps of three,
 * while the SVG path takes it in plain order, so the order of the points is the curve's whole
 * structure. The terminators are written and read after the data of the lined base, in JSON as in
 * the binary record. The drawn extent is worked out from the places where a segment turns.
 */
#include "items/geometry/bezier.h"

#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "foundation/act.h"
#include "foundation/binary_stream.h"
#include "foundation/draw2d.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/svg_writer.h"
#include "items/geometry/item_helpers.h"

#include <algorithm>
#include <cmath>

namespace {

// The least and the greatest value one coordinate of a cubic segment takes
// between its anchors p0 and p3: the anchors and where the derivative, a
// quadratic in t, vanishes inside the segment. The coefficients are whole
// micrometres, so a zero leading term is exact.
void CubicRange(long double p0, long double p1, long double p2, long double p3, long double& aLow, long double& aHigh)
{
  aLow = std::min(p0, p3);
  aHigh = std::max(p0, p3);
  // a, b and c are the derivative's coefficients with the common factor 3 left out, which does not
  // move its zeros. For 0, 100, 100, 0 they are 0, -200 and 100: the linear case gives t = 0.5,
  // where the curve reaches 75, so the range is 0 to 75 and not 0 to 100.
  const long double a = -p0 + 3 * p1 - 3 * p2 + p3;
  const long double b = 2 * (p0 - 2 * p1 + p2);
  const long double c = p1 - p0;
  const auto take = [&](long double t) {
    // A turn at or beyond an anchor adds nothing, since the anchors are in the range already. The
    // negated test also turns away a t that is not a number.
    if (!(t > 0 && t < 1)) return;
    const long double s = 1 - t;
    const long double v = s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3;
    aLow = std::min(aLow, v);
    aHigh = std::max(aHigh, v);
  };
  if (a == 0) {
    // With b zero as well the derivative is constant, so the anchors are the extremes and the
    // division must not run.
    if (b != 0) take(-c / b);
    return;
  }
  const long double d = b * b - 4 * a * c;
  // No real zero means the coordinate runs one way from anchor to anchor.
  if (d < 0) return;
  const long double r = std::sqrt(d);
  take((-b + r) / (2 * a));
  take((-b - r) / (2 * a));
}

}  // namespace

TKVNBaseBezier::TKVNBaseBezier(TKVNBaseLabel& aOwner, bool aPreview) : TKVNBaseBezier(aOwner, 0, aPreview) {}

TKVNBaseBezier::TKVNBaseBezier(TKVNBaseLabel& aOwner, std::int32_t nPoints, bool aPreview)
    : TKVNLined<TKVN2DItem>(aOwner, TZORItemType::itBezier, aPreview), TKVNTermEnds(static_cast<TKVNBaseItem&>(*this))
{
  // A negative count becomes an empty list; cast directly to size_t it would turn into a huge one.
  fPoints.assign(static_cast<std::size_t>(std::max(nPoints, 0)), TZORPto{});
  InitTerminators();
}

TKVNBaseBezier::TKVNBaseBezier(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, std::int32_t nPoints, bool aPreview)
    : TKVNLined<TKVN2DItem>(aOwner, TZORItemType::itBezier, aLayer, aPreview), TKVNTermEnds(static_cast<TKVNBaseItem&>(*this))
{
  fPoints.assign(static_cast<std::size_t>(std::max(nPoints, 0)), TZORPto{});
  InitTerminators();
}

bool TKVNBaseBezier::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  // A segment stays within the hull of its four points, so bounds that include the control points
  // can serve as a quick first test.
  if (!TKVN2DItem::HitTest(aGap, aInside, X, Y)) return false;
  const std::int32_t n = NumPoints();
  // A last incomplete segment reads its missing points as the origin.
  for (std::int32_t i = 1; i < n; i += 3) {
    const TZORPto a = GetPoint(i), b = GetPoint(i + 1), c = GetPoint(i + 2), d = GetPoint(i + 3);
    if (TDraw2D::PointInBezier(a.bX, a.bY, b.bX, b.bY, c.bX, c.bY, d.bX, d.bY, X, Y, aGap)) return true;
  }
  // The chord is drawn for a filled curve alone. The test for n also keeps GetPoint from being
  // asked for a point of an empty list.
  if (!fFill || n == 0) return false;
  const TZORPto last = GetPoint(n);
  const TZORPto first = GetPoint(1);
  return TDraw2D::PointInLine(last.bX, last.bY, first.bX, first.bY, X, Y, aGap);
}

bool TKVNBaseBezier::InsertPoint(std::int64_t aBx, std::int64_t aBy, std::int32_t aGap)
{
  return geoitem::InsertOnSegment(*this, fPoints, aBx, aBy, aGap);
}

TZORBase TKVNBaseBezier::CenterPoint()
{
  // Works on the whole list, so control points take part along with the anchors.
  return geoitem::MeanPoint(fPoints);
}

void TKVNBaseBezier::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // Intersecting can only take entries away, so a property the caller has already ruled out stays
  // out.
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iy1D, iy2D, iyBack, iyPoint, iyBorder, iySize};
  aProps &= TZORInpectorTypes{TZORInsType::iyLine, TZORInsType::iyLink};
}

TJSONValue TKVNBaseBezier::WriteJson()
{
  TJSONValue j = TKVNLined::WriteJson();
  WriteTermJson(j);
  return j;
}

void TKVNBaseBezier::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVNLined::ReadJson(aVersion, aJson);
  ReadTermJson(aJson);
}

void TKVNBaseBezier::WriteData(TZORBinaryWriter& bW)
{
  // The order is the record's format: the terminators follow the lined part, and ReadKindData
  // reads just that tail. A change here needs the same change there.
  TKVNLined::WriteData(bW);
  WriteTermData(bW);
}

void TKVNBaseBezier::ReadKindData(TZORBinaryReader& bR)
{
  ReadTermData(bR);
}

void TKVNBaseBezier::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                   TJSONValue& jA)
{
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  if (aPropsBase.Contains(TZORInsTypeBase::iyBorder) && aProps.Contains(TZORInsType::iyLine))
    TJSONUtils::AddPropLine(jA, fLineType, 1);
  TermInspector(aPropsBase, aProps, jA);
  if (TAct::LinkPos1 > 0) PointInspector(aPropsBase, jA);
}

void TKVNBaseBezier::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                              bool attrID)
{
  const std::int32_t n = NumPoints();
  if (n < 2) return;
  QString id;
  SvgIdAttribute(attrID, id);
  const auto coord = [&](float aValue) { return SvgCoord(ExportType, aValue, Factor); };
  // One C command may carry several triples of points. With seven points the path is a move to
  // point 1, then 2 3 4 and 5 6 7 as two segments.
  QString path = QStringLiteral("<path") + id + QStringLiteral(" d=\"M ") + coord(GetPointMMX(1)) + QLatin1Char(',') +
                 coord(GetPointMMY(1)) + QStringLiteral(" C ");
  for (std::int32_t k = 2; k <= n; ++k) {
    if (k > 2) path += QLatin1Char(' ');
    path += coord(GetPointMMX(k)) + QLatin1Char(',') + coord(GetPointMMY(k));
  }
  const QString pen = SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed, GetPenWidth(), 1);
  // Z draws the closing chord. The open curve must say fill="none", because SVG fills a path in
  // black by default.
  if (fFill)
    path += QStringLiteral(" Z\" ") + SvgFill(fBackColor, true) + QLatin1Char(' ') + SvgStroke(fColor) +
            QStringLiteral(" stroke-width=\"") + pen + QLatin1Char('"') + SvgDashArray(fLineType) + QStringLiteral("/>");
  else
    path += QStringLiteral("\" ") + SvgStroke(fColor) + QStringLiteral(" fill=\"none\" stroke-width=\"") + pen +
            QLatin1Char('"') + SvgDashArray(fLineType) + SvgLineCap(true) + QStringLiteral("/>");
  svg << path;
  // Each end is passed with its neighbour in the list, point 2 or point n - 1, because a cubic
  // leaves its anchor in the direction of the next control point. Coming after the path, the
  // terminators are painted over it.
  TermSvg(svg, ExportType, Factor, GetPointMMX(1), GetPointMMY(1), GetPointMMX(2), GetPointMMY(2), GetPointMMX(n),
          GetPointMMY(n), GetPointMMX(n - 1), GetPointMMY(n - 1), false);
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBaseBezier::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  // Anchors at 1, 4, 7 ...; the two points between are control points.
  for (std::int32_t k = 1; k <= NumPoints(); ++k) {
    using enum TZORSelType;
    // Selected alone, points 1, 4 and 7 get anchor grips and 2, 3, 5 and 6 control grips; in a
    // larger selection they become fixed points.
    const TZORSelType t = !aSingle ? stFixedPoint : ((k - 1) % 3 == 0 ? stBezier : stBezierCtrl);
    aGrips.AddPoint(*this, k, t, static_cast<std::int16_t>(k));
  }
}

bool TKVNBaseBezier::HeldExtent(TZORRect& aBox) const
{
  const std::int32_t n = NumPoints();
  // Without a whole segment nothing is drawn along a curve: the points hold.
  if (n < 4) return TKVN2DItem::HeldExtent(aBox);
  const TZORPto first = GetPoint(1);
  // Starting from the first point instead of an empty box keeps the origin out of the extent.
  aBox = TZORRect::Create(first.bX, first.bY, first.bX, first.bY);
  std::int32_t i = 1;
  // Afterwards i is the last anchor reached. With six points it stops at 4, and the loop below
  // adds points 5 and 6.
  for (; i + 3 <= n; i += 3) {
    const TZORPto a = GetPoint(i), b = GetPoint(i + 1), c = GetPoint(i + 2), d = GetPoint(i + 3);
    long double left = 0, right = 0, top = 0, bottom = 0;
    CubicRange(a.bX, b.bX, c.bX, d.bX, left, right);
    CubicRange(a.bY, b.bY, c.bY, d.bY, top, bottom);
    aBox.Widen(num::Round(left), num::Round(top));
    aBox.Widen(num::Round(right), num::Round(bottom));
  }
  // The points of an unfinished last segment, which the curve does not reach.
  for (++i; i <= n; ++i) aBox.Widen(GetPoint(i).bX, GetPoint(i).bY);
  return true;
}

std::int32_t TKVNBaseBezier::NumKeyPoints() const
{
  // A caller that loops over this count asks for no key point of a curve.
  return 0;
}

void TKVNBaseBezier::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  kindgeo::PointKey(*this, aIndex, aPto);
}
