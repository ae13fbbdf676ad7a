// Extending an item to a reference (straight items, the ends of polylines,
// arcs) and joining two straight items at the crossing of their lines.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/modify_tools.h"
#include "foundation/draw2d.h"
#include "foundation/numeric.h"
#include "items/geometry/arc.h"

#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

using enum TZORItemType;

namespace modify {

namespace {

// The segment P-Q extended to aRef when its kind takes part; the results
// keep the order of the segment's points, except for a reference line (see
// TDraw2D::ExtendLines). False for a reference kind that takes no part.
bool ExtendSegmentTo(TKVNBaseItem& aRef, bool aPolyEnd, const TZORPto& P, const TZORPto& Q, std::int64_t bx,
                     std::int64_t by, TZORPto& aOut1, TZORPto& aOut2)
{
  aOut1 = P;
  aOut2 = Q;
  const TZORPto r1 = aRef.GetPoint(1), r2 = aRef.GetPoint(2);
  const TZORItemType refType = aRef.ItemType();
  const bool chain = refType == itPolyLine || refType == itPolygon || (aPolyEnd && IsLineLike(aRef));
  if (chain) {
    // A line-like reference of a polyline end counts as a two-point chain.
    const TZORPointList& pts = aRef.Points();
    const std::vector<TZORPto> ends{r1, r2};
    const std::span<const TZORPto> points =
        IsLineLike(aRef) ? std::span<const TZORPto>(ends) : std::span<const TZORPto>(pts.data(), pts.size());
    return TDraw2D::ExtendLineToPolyline(points, P.bX, P.bY, Q.bX, Q.bY, bx, by, refType == itPolygon, aOut1.bX,
                                         aOut1.bY, aOut2.bX, aOut2.bY);
  }
  switch (refType) {
    case itLine:
      return TDraw2D::ExtendLines(r1.bX, r1.bY, r2.bX, r2.bY, P.bX, P.bY, Q.bX, Q.bY, bx, by, aOut1.bX, aOut1.bY,
                                  aOut2.bX, aOut2.bY);
    case itArc: {
      const auto* arc = dynamic_cast<const TKVNBaseArc*>(&aRef);
      if (arc == nullptr) return false;
      const TZORPto a1 = arc->GetPto(1), a2 = arc->GetPto(2), a3 = arc->GetPto(3);
      return TDraw2D::ExtendLineToArc(a1.bX, a1.bY, a2.bX, a2.bY, a3.bX, a3.bY, P.bX, P.bY, Q.bX, Q.bY, bx, by,
                                      aOut1.bX, aOut1.bY, aOut2.bX, aOut2.bY);
    }
    case itRectangle:
      return TDraw2D::ExtendLineToRectangle(r1.bX, r1.bY, r2.bX, r2.bY, P.bX, P.bY, Q.bX, Q.bY, bx, by, aOut1.bX,
                                            aOut1.bY, aOut2.bX, aOut2.bY);
    case itCircle:
    case itEllipse: {
      std::int64_t cx = 0, cy = 0, rx = 0, ry = 0;
      BoxCentre(aRef, cx, cy, rx, ry);
      if (refType == itCircle)
        return TDraw2D::ExtendLineToCircle(cx, cy, rx, P.bX, P.bY, Q.bX, Q.bY, bx, by, aOut1.bX, aOut1.bY, aOut2.bX,
                                           aOut2.bY);
      return TDraw2D::ExtendLineToEllipse(cx, cy, rx, ry, P.bX, P.bY, Q.bX, Q.bY, bx, by, aOut1.bX, aOut1.bY,
                                          aOut2.bX, aOut2.bY);
    }
    default: return false;
  }
}

// An arc lengthened at the end nearer the pick to the crossing with the
// reference that lengthens it least: a new arc replaces it.
bool ExtendArc(TKVNBaseLabel& aLabel, TKVNBaseItem& aRef, TKVNBaseItem& aItem, std::int64_t bx, std::int64_t by)
{
  const auto* arc = dynamic_cast<const TKVNBaseArc*>(&aItem);
  if (arc == nullptr) return false;
  const TZORPto S = arc->GetPto(1), M = arc->GetPto(2), E = arc->GetPto(3);
  std::int64_t cx = 0, cy = 0, r = 0;
  double start = 0, end = 0, sweep = 0;
  bool cw = false;
  std::vector<TZORPto> found;
  const auto offer = [&found](const TZORPto& c) {
    if (found.size() == 1 && found.front().bX == c.bX && found.front().bY == c.bY) return;
    found.push_back(c);
  };
  const TZORItemType refType = aRef.ItemType();
  if (IsLineLike(aRef) || refType == itPolyLine || refType == itPolygon) {
    TZORPto A, B;
    if (IsLineLike(aRef)) {
      A = aRef.GetPoint(1);
      B = aRef.GetPoint(2);
    } else if (!aLabel.GetItemLineSegment(&aRef, bx, by, A.bX, A.bY, B.bX, B.bY)) {
      return false;
    }
    if (!TDraw2D::ArcThreePoints(S.bX, S.bY, M.bX, M.bY, E.bX, E.bY, cx, cy, r, start, end, sweep, cw)) return false;
    TZORPto c[2];
    const int n = TDraw2D::LineCrossCircle(A.bX, A.bY, B.bX, B.bY, cx, cy, r, c[0].bX, c[0].bY, c[1].bX, c[1].bY);
    for (int k = 0; k < n && k < 2; ++k)
      if (IsLineLike(aRef) || TDraw2D::PointOnSegment(c[k].bX, c[k].bY, A.bX, A.bY, B.bX, B.bY, 2.0)) offer(c[k]);
  } else if (refType == itArc || refType == itCircle) {
    if (!TDraw2D::ArcThreePoints(S.bX, S.bY, M.bX, M.bY, E.bX, E.bY, cx, cy, r, start, end, sweep, cw)) return false;
    std::int64_t c2x = 0, c2y = 0, r2 = 0, ry = 0;
    const auto* refArc = dynamic_cast<const TKVNBaseArc*>(&aRef);
    if (refArc != nullptr) {
      c2x = refArc->BaseCenterX();
      c2y = refArc->BaseCenterY();
      r2 = std::llabs(refArc->BaseRadio());
    } else {
      BoxCentre(aRef, c2x, c2y, r2, ry);
    }
    double x[2]{}, y[2]{};
    const int n = TDraw2D::CircleCircleIntersections(static_cast<double>(cx), static_cast<double>(cy),
                                                     static_cast<double>(r), static_cast<double>(c2x),
                                                     static_cast<double>(c2y), static_cast<double>(r2), x[0], y[0],
                                                     x[1], y[1]);
    for (int k = 0; k < n && k < 2; ++k) {
      const TZORPto c{num::Round(static_cast<long double>(x[k])), num::Round(static_cast<long double>(y[k]))};
      if (refArc != nullptr &&
          !TDraw2D::ArcContainsAngle(TDraw2D::NormalizeAngle(refArc->StartAngle()),
                                     TDraw2D::NormalizeAngle(refArc->EndAngle()), AngleAbout(c2x, c2y, c.bX, c.bY),
                                     refArc->ClockWise()))
        continue;
      offer(c);
    }
  } else {
    return false;
  }
  if (found.empty()) return false;

  const double G = TDraw2D::ArcSweep(start, end, cw);
  const double pickAngle = AngleAbout(cx, cy, bx, by);
  bool startSide = false;
  if (TDraw2D::ArcContainsAngle(start, end, pickAngle, cw))
    startSide = TDraw2D::ArcSweep(pickAngle, end, cw) >= TDraw2D::ArcSweep(start, pickAngle, cw);
  else
    startSide = TDraw2D::Distance(bx, by, S.bX, S.bY) <= TDraw2D::Distance(bx, by, E.bX, E.bY);
  const TZORPto& moving = startSide ? S : E;
  // The arc must grow by more than a millionth of a radian, but no more than
  // a micrometre is asked of a flat arc of great radius.
  const double grow = ArcEndPlay(static_cast<double>(r));
  double best = 1e300;
  const TZORPto* winner = nullptr;
  for (const TZORPto& c : found) {
    if (c.bX == moving.bX && c.bY == moving.bY) continue;
    const double a = AngleAbout(cx, cy, c.bX, c.bY);
    const double length = startSide ? TDraw2D::ArcSweep(a, end, cw) : TDraw2D::ArcSweep(start, a, cw);
    if (length > G + grow && length < best) {
      best = length;
      winner = &c;
    }
  }
  if (winner == nullptr) return false;
  const TZORPto newStart = startSide ? *winner : S;
  const TZORPto newEnd = startSide ? E : *winner;
  const double a1 = AngleAbout(cx, cy, newStart.bX, newStart.bY);
  const double length = TDraw2D::ArcSweep(a1, AngleAbout(cx, cy, newEnd.bX, newEnd.bY), cw);
  const double middle = TDraw2D::NormalizeAngle(cw ? a1 + length / 2 : a1 - length / 2);
  // A reference that misses the circle by a few micrometres meets it where
  // it passes nearest, which may lie just past the edge of the range.
  const TZORPto newMiddle = CirclePoint(cx, cy, static_cast<double>(r), middle);
  CheckResult(TZOREdAction::eaExtend, {newStart, newMiddle, newEnd});
  ArcPiece(aLabel, aItem, newStart, newMiddle, newEnd, cpLayer | cpStroke | cpLineType | cpTerms);
  aLabel.DeleteItem(&aItem, true);
  return true;
}

}  // namespace

bool ExtendByReference(TKVNBaseLabel& aLabel, TKVNBaseItem& aRef, TKVNBaseItem& aItem, std::int64_t bx,
                       std::int64_t by)
{
  if (&aRef == &aItem) return false;
  const TZORItemType type = aItem.ItemType();
  if (IsLineLike(aItem)) {
    // Arrow lines and dimensions are no reference for a straight item.
    if (aRef.ItemType() == itArrowLine || aRef.ItemType() == itDim) return false;
    TZORPto n1, n2;
    if (!ExtendSegmentTo(aRef, false, aItem.GetPoint(1), aItem.GetPoint(2), bx, by, n1, n2)) return false;
    // Lines far out and nearly parallel cross beyond the range.
    CheckResult(TZOREdAction::eaExtend, {n1, n2});
    MovePoints(aItem, {{1, n1}, {2, n2}});
    return true;
  }
  if (type == itPolyLine) {
    const std::int32_t n = aItem.NumPoints();
    if (n < 2) return false;
    const TZORPto first = aItem.GetPoint(1), last = aItem.GetPoint(n);
    const bool atLast = TDraw2D::Distance(bx, by, first.bX, first.bY) > TDraw2D::Distance(bx, by, last.bX, last.bY);
    const std::int32_t moved = atLast ? n : 1;
    const TZORPto P = aItem.GetPoint(moved);
    const TZORPto Q = aItem.GetPoint(atLast ? n - 1 : 2);
    TZORPto n1, n2;
    if (!ExtendSegmentTo(aRef, true, P, Q, bx, by, n1, n2)) return false;
    if (n1.bX == P.bX && n1.bY == P.bY) return false;
    CheckResult(TZOREdAction::eaExtend, {n1});
    MovePoints(aItem, {{moved, n1}});
    return true;
  }
  if (type == itArc) return ExtendArc(aLabel, aRef, aItem, bx, by);
  return false;
}

bool JoinItems(TKVNBaseItem& aFirst, TKVNBaseItem& aSecond, const TZORPto& aFirstPick, std::int64_t bx,
               std::int64_t by)
{
  const TZORPto a1 = aFirst.GetPoint(1), a2 = aFirst.GetPoint(2);
  const TZORPto b1 = aSecond.GetPoint(1), b2 = aSecond.GetPoint(2);
  TZORPto n[4];
  if (!TDraw2D::JoinLines(a1.bX, a1.bY, a2.bX, a2.bY, b1.bX, b1.bY, b2.bX, b2.bY, aFirstPick.bX, aFirstPick.bY, bx,
                          by, n[0].bX, n[0].bY, n[1].bX, n[1].bY, n[2].bX, n[2].bY, n[3].bX, n[3].bY))
    return false;
  // Both items checked before either moves: lines far out and nearly
  // parallel cross beyond the range.
  CheckResult(TZOREdAction::eaJoin, n);
  MovePoints(aFirst, {{1, n[0]}, {2, n[1]}});
  MovePoints(aSecond, {{1, n[2]}, {2, n[3]}});
  return true;
}

}  // namespace modify
