// Trimming of straight items: lines, arrow lines, dimensions, the end
// segments of polylines, and any other item taken as the segment between its
// first two points, at the crossings with the reference items.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/modify_tools.h"
#include "foundation/draw2d.h"
#include "items/geometry/arc.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

using enum TZORItemType;

namespace modify {

namespace {

// A crossing on the segment being trimmed, at position t from A (0) to B (1).
struct TTrimCrossing {
  // Serves to sort the crossings and to compare them with the pick. It can fall slightly outside 0
  // to 1, as crossings a few units off the segment are accepted.
  double t;
  // The crossing in whole units, which is what gets written into the item; it is not worked out
  // again from t.
  TZORPto p;
};

void SortTrimCrossings(std::vector<TTrimCrossing>& aList)
{
  // The sort is stable, so crossings at the same position stay in the order in which they were
  // found.
  std::stable_sort(aList.begin(), aList.end(), [](const TTrimCrossing& a, const TTrimCrossing& b) { return a.t < b.t; });
}

bool TrimNear2(const TZORPto& a, const TZORPto& b)
{
  // The tolerance is per axis and not a distance: (0, 0) and (2, 2) count as the same point, (0,
  // 0) and (3, 0) do not.
  return std::llabs(a.bX - b.bX) <= 2 && std::llabs(a.bY - b.bY) <= 2;
}

// The first k with t(k) <= tPick <= t(k + 1), or -1.
std::ptrdiff_t TrimGapOf(const std::vector<TTrimCrossing>& aList, double aPick)
{
  // The list must be sorted. For crossings at 0.2, 0.5 and 0.8 a pick at 0.6 gives 1 and a pick at
  // 0.9 gives -1. A pick exactly on 0.5 belongs to the lower gap, which is met first. Fewer than
  // two crossings have no gap.
  for (std::size_t k = 0; k + 1 < aList.size(); ++k)
    if (aList[k].t <= aPick && aPick <= aList[k + 1].t) return static_cast<std::ptrdiff_t>(k);
  return -1;
}

// Every crossing of A-B with the segments of aRef's point chain (closed for a
// polygon), ends included.
void TrimChainCrossings(const TKVNBaseItem& aRef, bool aClosed, const TZORPto& A, const TZORPto& B,
                        std::vector<TZORPto>& aOut)
{
  const std::int32_t n = aRef.NumPoints();
  const auto cross = [&](const TZORPto& p, const TZORPto& q) {
    std::int64_t xi = 0, yi = 0;
    if (TDraw2D::IntersectLines(p.bX, p.bY, q.bX, q.bY, A.bX, A.bY, B.bX, B.bY, true, true, xi, yi))
      aOut.push_back({xi, yi});
  };
  for (std::int32_t k = 1; k < n; ++k) cross(aRef.GetPoint(k), aRef.GetPoint(k + 1));
  // The closing side needs three points; with two it would only repeat the one segment already
  // tested.
  if (aClosed && n >= 3) cross(aRef.GetPoint(n), aRef.GetPoint(1));
}

// A crossing is taken up to a few micrometres off the trimmed segment or
// off a reference the line only touches, so one at the edge of the drawing
// range may lie past it: every crossing the trim moves to or splits at is
// checked first.
void CheckTrim(std::initializer_list<TZORPto> aCrossings)
{
  CheckResult(TZOREdAction::eaTrim, aCrossings);
}

// Point aIndex of the trimmed item moves to the crossing.
void TrimEnd(TKVNBaseItem& aItem, std::int32_t aIndex, const TZORPto& aCrossing)
{
  // MovePoints does not look at the drawing range itself, so the check has to come before it.
  CheckTrim({aCrossing});
  MovePoints(aItem, {{aIndex, aCrossing}});
}

// One crossing c cuts the item: the end on the pick's side of it moves there.
void TrimAtOne(TKVNBaseItem& aItem, double aPick, const TTrimCrossing& c)
{
  // With the crossing at 0.4, a pick at 0.7 moves point 2 there and the part from point 1 to the
  // crossing stays. A pick exactly on the crossing moves point 1.
  TrimEnd(aItem, aPick > c.t ? 2 : 1, c.p);
}

// Several crossings: the end beyond the pick's outermost crossing moves, or
// the item is split around the pick.
bool TrimAtSeveral(TKVNBaseLabel& aLabel, TKVNBaseItem& aItem, double aPick, std::vector<TTrimCrossing>& aList,
                   bool aLineOnly)
{
  SortTrimCrossings(aList);
  // With aLineOnly a pick outside the outermost crossings shortens the line at that end. Without
  // it only a pick between two crossings trims; otherwise the result is false with nothing
  // changed, and Trim goes on to the next reference.
  if (aLineOnly) {
    if (aPick <= aList.front().t) {
      TrimEnd(aItem, 1, aList.front().p);
      return true;
    }
    if (aPick >= aList.back().t) {
      TrimEnd(aItem, 2, aList.back().p);
      return true;
    }
  }
  const std::ptrdiff_t k = TrimGapOf(aList, aPick);
  if (k < 0) return false;
  // Both crossings are checked together before the new piece is added, so a refusal cannot leave a
  // piece behind.
  CheckTrim({aList[k].p, aList[k + 1].p});
  // The old end is read now because the last step overwrites point 2. For a line from 0 to 100
  // with crossings at 20 and 60 and a pick at 40, the new piece runs from 60 to 100 and the item
  // itself keeps 0 to 20.
  const TZORPto end = aItem.GetPoint(2);
  if (aLineOnly) {
    TKVNBaseItem* piece = aLabel.AddBaseLine(aList[k + 1].p.bX, aList[k + 1].p.bY, end.bX, end.bY);
    CopyProps(aItem, *piece, cpLayer | cpStroke | cpLineType);
  } else {
    SplitPiece(aLabel, aItem, aList[k + 1].p, end);
  }
  MovePoints(aItem, {{2, aList[k].p}});
  return true;
}

// The crossings of a rectangle, circle or ellipse reference applied to a
// straight item: at most two, inside the segment.
bool CutStraightItem(TKVNBaseLabel& aLabel, TKVNBaseItem& aItem, std::int64_t bx, std::int64_t by, int aCount,
                     const TZORPto& c1, const TZORPto& c2)
{
  // Polylines, arcs and closed shapes stop here, so a rectangle, circle or ellipse reference
  // leaves them as they are.
  if (!IsLineLike(aItem)) return false;
  const TZORPto A = aItem.GetPoint(1);
  const TZORPto B = aItem.GetPoint(2);
  const long double L = SquaredLength(A, B);
  if (L == 0) return false;
  std::vector<TTrimCrossing> list;
  const auto offer = [&](const TZORPto& c) {
    const double t = PositionAlong(A, B, L, c.bX, c.bY);
    // The margin is a millionth of the segment's length, so it grows with the segment: one unit on
    // a length of 1,000,000.
    if (t < -0.000001 || t > 1.000001 || list.size() >= 2) return;
    for (const TTrimCrossing& e : list)
      if (TrimNear2(e.p, c)) return;
    list.push_back({t, c});
  };
  // aCount tells how many of the two points are filled in. When both lie within 2 units of each
  // other, as where the line just touches a circle, the second is dropped and the item is trimmed
  // at one crossing.
  if (aCount >= 1) offer(c1);
  if (aCount >= 2) offer(c2);
  if (list.empty()) return false;
  const double tPick = PositionAlong(A, B, L, bx, by);
  if (list.size() == 1) {
    TrimAtOne(aItem, tPick, list.front());
    return true;
  }
  SortTrimCrossings(list);
  // A pick before the first crossing or after the second shortens that end. A pick between them
  // takes out the middle, as when a line passes through a circle and is clicked inside it.
  if (tPick <= list[0].t) {
    TrimEnd(aItem, 1, list[0].p);
  } else if (tPick >= list[1].t) {
    TrimEnd(aItem, 2, list[1].p);
  } else {
    CheckTrim({list[0].p, list[1].p});
    // When the second crossing is exactly the end B, nothing remains beyond it, and a piece would
    // have no length. The item is then only shortened to the first crossing.
    if (list[1].p.bX != B.bX || list[1].p.bY != B.bY) SplitPiece(aLabel, aItem, list[1].p, B);
    MovePoints(aItem, {{2, list[0].p}});
  }
  return true;
}

// The crossing of a line-like reference with segment i of a polyline moves
// the end of the segment on the pick's side.
bool TrimPolyLineEnd(const TKVNBaseLabel& aLabel, TKVNBaseItem& aRef, TKVNBaseItem& aItem, std::int64_t bx,
                     std::int64_t by)
{
  std::int32_t i = -1;
  std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const std::int32_t n = aItem.NumPoints();
  if (!aLabel.GetItemLineSegmentIndex(&aItem, bx, by, i, x1, y1, x2, y2)) return false;
  // Segments count from 1, so these are the first and the last one; on a polyline of two points
  // both tests name the same segment. A pick on an inner segment changes nothing.
  if (i != 1 && i != n - 1) return false;
  const TZORPto A = aItem.GetPoint(i);
  const TZORPto B = aItem.GetPoint(i + 1);
  const TZORPto r1 = aRef.GetPoint(1);
  const TZORPto r2 = aRef.GetPoint(2);
  std::int64_t xi = 0, yi = 0;
  if (!TDraw2D::IntersectLines(r1.bX, r1.bY, r2.bX, r2.bY, A.bX, A.bY, B.bX, B.bY, true, true, xi, yi)) return false;
  const long double dotPick = DotAlong(A, B, bx, by);
  const long double dotC = DotAlong(A, B, xi, yi);
  // The larger product lies farther from A. With A at 0, B at 100, the crossing at 60 and the pick
  // at 30, the products are 6000 and 3000, so the pick is on A's side and point i moves. Equal
  // products move point i + 1.
  TrimEnd(aItem, std::abs(dotC) > std::abs(dotPick) ? i : i + 1, {xi, yi});
  return true;
}

}  // namespace

bool Trim(TKVNBaseLabel& aLabel, TKVNBaseItem& aItem, std::int64_t bx, std::int64_t by)
{
  // The trims that take all references together are tried first, and when one returns false the
  // same item goes on to the single references below. This depends on false meaning that nothing
  // was changed. An arc goes to TrimArc even with a single reference.
  const bool several = aLabel.SelectionCount() > 1;
  const TZORItemType type = aItem.ItemType();
  if (several && type == itLine && TrimLine(aLabel, aItem, bx, by)) return true;
  if (several && type == itPolyLine && TrimPolyLine(aLabel, aItem, bx, by)) return true;
  if (several && type == itCircle && TrimCircle(aLabel, aItem, bx, by)) return true;
  if (type == itArc && TrimArc(aLabel, aItem, bx, by)) return true;
  // One reference at a time, in selection order; a trim that replaced the
  // item ends the loop before the item is used again.
  const std::int32_t count = aLabel.SelectionCount();
  // The references are gathered before the first attempt, so the loop does not go back to the
  // selection while it tries them.
  std::vector<TKVNBaseItem*> refs;
  for (std::int32_t k = 1; k <= count; ++k) refs.push_back(aLabel.GetSelection(k));
  for (TKVNBaseItem* ref : refs)
    if (TrimByReference(aLabel, *ref, aItem, bx, by)) return true;
  return false;
}

bool TrimLine(TKVNBaseLabel& aLabel, TKVNBaseItem& aLine, std::int64_t bx, std::int64_t by)
{
  if (aLabel.SelectionCount() <= 1) return false;
  const TZORPto A = aLine.GetPoint(1);
  const TZORPto B = aLine.GetPoint(2);
  const long double L = SquaredLength(A, B);
  if (L == 0) return false;
  // The pick is projected onto the line, so a click slightly beside it still has a definite
  // position between the crossings.
  const double tPick = PositionAlong(A, B, L, bx, by);

  std::vector<TTrimCrossing> list;
  // A crossing counts on the segment (within 2 units) and once: crossings
  // within 2 units of each other on both axes are one.
  const auto offer = [&](std::int64_t x, std::int64_t y) {
    const TZORPto c{x, y};
    if (!TDraw2D::PointOnSegment(x, y, A.bX, A.bY, B.bX, B.bY, 2.0)) return;
    for (const TTrimCrossing& e : list)
      if (TrimNear2(e.p, c)) return;
    list.push_back({PositionAlong(A, B, L, x, y), c});
  };
  const auto offerSegment = [&](const TZORPto& p, const TZORPto& q) {
    std::int64_t xi = 0, yi = 0;
    if (TDraw2D::IntersectLines(p.bX, p.bY, q.bX, q.bY, A.bX, A.bY, B.bX, B.bY, true, true, xi, yi)) offer(xi, yi);
  };
  const auto offerCircle = [&](std::int64_t cx, std::int64_t cy, std::int64_t r, const TKVNBaseArc* aArc,
                               double aStart, double aEnd, bool aCW) {
    std::int64_t p1x = 0, p1y = 0, p2x = 0, p2y = 0;
    const int n = TDraw2D::LineCrossCircle(A.bX, A.bY, B.bX, B.bY, cx, cy, r, p1x, p1y, p2x, p2y);
    const auto take = [&](std::int64_t x, std::int64_t y) {
      // A null aArc stands for a full circle, where every crossing is offered and the angles are
      // ignored. For an arc a crossing counts only when its angle about the centre lies within the
      // sweep from start to end in the arc's direction.
      if (aArc == nullptr || TDraw2D::ArcContainsAngle(aStart, aEnd, AngleAbout(cx, cy, x, y), aCW)) offer(x, y);
    };
    if (n >= 1) take(p1x, p1y);
    if (n >= 2) take(p2x, p2y);
  };

  const std::int32_t count = aLabel.SelectionCount();
  for (std::int32_t s = 1; s <= count; ++s) {
    TKVNBaseItem* ref = aLabel.GetSelection(s);
    // The clicked line may be part of the selection itself and must not cut itself.
    if (ref == &aLine) continue;
    const std::int32_t n = ref->NumPoints();
    switch (ref->ItemType()) {
      case itLine:
      case itArrowLine:
      case itDim: offerSegment(ref->GetPoint(1), ref->GetPoint(2)); break;
      case itPolyLine:
      case itPolygon:
        for (std::int32_t k = 1; k < n; ++k) offerSegment(ref->GetPoint(k), ref->GetPoint(k + 1));
        if (ref->ItemType() == itPolygon && n >= 3) offerSegment(ref->GetPoint(n), ref->GetPoint(1));
        break;
      case itArc:
        if (const auto* arc = dynamic_cast<const TKVNBaseArc*>(ref)) {
          const TZORPto a1 = arc->GetPto(1), a2 = arc->GetPto(2), a3 = arc->GetPto(3);
          std::int64_t cx = 0, cy = 0, r = 0;
          double start = 0, end = 0, sweep = 0;
          bool cw = false;
          // Three points that give no circle offer no crossing, and the loop goes on with the next
          // reference.
          if (TDraw2D::ArcThreePoints(a1.bX, a1.bY, a2.bX, a2.bY, a3.bX, a3.bY, cx, cy, r, start, end, sweep, cw))
            offerCircle(cx, cy, r, arc, start, end, cw);
        }
        break;
      case itRectangle: {
        const TZORPto p1 = ref->GetPoint(1), p2 = ref->GetPoint(2);
        // The corners are put in order first, so the four sides come out the same whichever
        // corners points 1 and 2 are. A line through a corner meets two sides at one place, and
        // offer keeps that as a single crossing.
        const std::int64_t l = std::min(p1.bX, p2.bX), r = std::max(p1.bX, p2.bX);
        const std::int64_t t = std::min(p1.bY, p2.bY), b = std::max(p1.bY, p2.bY);
        offerSegment({l, t}, {r, t});
        offerSegment({l, b}, {r, b});
        offerSegment({l, t}, {l, b});
        offerSegment({r, t}, {r, b});
        break;
      }
      case itCircle: {
        std::int64_t cx = 0, cy = 0, rx = 0, ry = 0;
        BoxCentre(*ref, cx, cy, rx, ry);
        // One half side serves as the radius, a circle's box being square.
        offerCircle(cx, cy, rx, nullptr, 0, 0, false);
        break;
      }
      case itEllipse: {
        std::int64_t cx = 0, cy = 0, rx = 0, ry = 0;
        BoxCentre(*ref, cx, cy, rx, ry);
        std::int64_t p1x = 0, p1y = 0, p2x = 0, p2y = 0;
        const int m = TDraw2D::LineCrossEllipse(A.bX, A.bY, B.bX, B.bY, cx, cy, rx, ry, p1x, p1y, p2x, p2y);
        if (m >= 1) offer(p1x, p1y);
        if (m >= 2) offer(p2x, p2y);
        break;
      }
      default: break;
    }
  }
  if (list.empty()) return false;
  if (list.size() == 1) {
    TrimAtOne(aLine, tPick, list.front());
    return true;
  }
  return TrimAtSeveral(aLabel, aLine, tPick, list, true);
}

bool TrimPolyLine(TKVNBaseLabel& aLabel, TKVNBaseItem& aPolyLine, std::int64_t bx, std::int64_t by)
{
  const std::int32_t n = aPolyLine.NumPoints();
  if (aLabel.SelectionCount() <= 1 || n < 2) return false;
  std::int32_t i = -1;
  std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!aLabel.GetItemLineSegmentIndex(&aPolyLine, bx, by, i, x1, y1, x2, y2)) return false;
  if (i != 1 && i != n - 1) return false;
  const TZORPto A = aPolyLine.GetPoint(i);
  const TZORPto B = aPolyLine.GetPoint(i + 1);
  const long double L = SquaredLength(A, B);
  if (L == 0) return false;
  const double tPick = PositionAlong(A, B, L, bx, by);

  std::vector<TTrimCrossing> list;
  const std::int32_t count = aLabel.SelectionCount();
  for (std::int32_t s = 1; s <= count; ++s) {
    const TKVNBaseItem* ref = aLabel.GetSelection(s);
    // Only straight references cut a polyline here; other kinds in the selection are passed over.
    if (ref == &aPolyLine || !IsLineLike(*ref)) continue;
    const TZORPto r1 = ref->GetPoint(1), r2 = ref->GetPoint(2);
    std::int64_t xi = 0, yi = 0;
    if (TDraw2D::IntersectLines(r1.bX, r1.bY, r2.bX, r2.bY, A.bX, A.bY, B.bX, B.bY, true, true, xi, yi))
      list.push_back({PositionAlong(A, B, L, xi, yi), {xi, yi}});
  }
  if (list.empty()) return false;
  if (list.size() == 1) {
    const TTrimCrossing& c = list.front();
    // On the picked segment, point i + 1 moves when the pick lies past the crossing, else point i.
    TrimEnd(aPolyLine, tPick > c.t ? i + 1 : i, c.p);
    return true;
  }
  SortTrimCrossings(list);
  const std::ptrdiff_t k = TrimGapOf(list, tPick);
  // With several crossings a pick outside all of them is not handled here, and Trim then tries the
  // references one by one.
  if (k < 0) return false;
  CheckTrim({list[k].p, list[k + 1].p});
  // The part after the pick becomes a polyline of its own.
  std::vector<std::int64_t> rest{list[k + 1].p.bX, list[k + 1].p.bY};
  // The rest starts at the crossing after the pick and takes every point from i + 1 on. With 4
  // points and a pick on segment 1 it holds that crossing and points 2, 3 and 4, while the item
  // keeps point 1 and the crossing before the pick.
  for (std::int32_t j = i + 1; j <= n; ++j) {
    rest.push_back(aPolyLine.GetPoint(j).bX);
    rest.push_back(aPolyLine.GetPoint(j).bY);
  }
  TKVNBaseItem* piece = aLabel.AddBasePolyLine(rest);
  CopyProps(aPolyLine, *piece, cpLayer | cpStroke | cpLineType);
  // This comes last because it drops the points that were just copied into the new polyline. Point
  // i + 1 becomes the item's new end.
  MovePointAndCut(aPolyLine, i + 1, list[k].p);
  return true;
}

bool TrimByReference(TKVNBaseLabel& aLabel, TKVNBaseItem& aRef, TKVNBaseItem& aItem, std::int64_t bx,
                     std::int64_t by)
{
  if (&aRef == &aItem) return false;
  const TZORItemType refType = aRef.ItemType();
  const TZORItemType type = aItem.ItemType();
  // An arc with any other kind of reference is not sent on here and is treated below by its points
  // 1 and 2.
  if (type == itArc && (refType == itLine || refType == itArc))
    return TrimArcByReference(aLabel, aRef, aItem, bx, by);
  if (type == itPolyLine && IsLineLike(aRef)) return TrimPolyLineEnd(aLabel, aRef, aItem, bx, by);

  // Any other pair: the item is the segment from its point 1 to its point 2.
  const TZORPto A = aItem.GetPoint(1);
  const TZORPto B = aItem.GetPoint(2);
  const long double L = SquaredLength(A, B);
  // Coinciding points give no direction to trim along, and PositionAlong would divide by 0.
  if (L == 0) return false;
  const double tPick = PositionAlong(A, B, L, bx, by);
  switch (refType) {
    case itPolyLine:
    case itPolygon: {
      std::vector<TZORPto> found;
      TrimChainCrossings(aRef, refType == itPolygon, A, B, found);
      if (found.empty()) return false;
      std::vector<TTrimCrossing> list;
      for (const TZORPto& c : found) list.push_back({PositionAlong(A, B, L, c.bX, c.bY), c});
      if (list.size() == 1) {
        TrimAtOne(aItem, tPick, list.front());
        return true;
      }
      return TrimAtSeveral(aLabel, aItem, tPick, list, false);
    }
    case itRectangle: {
      const TZORPto p1 = aRef.GetPoint(1), p2 = aRef.GetPoint(2);
      TZORPto c1, c2;
      const int n = TDraw2D::LineCrossRect(A.bX, A.bY, B.bX, B.bY, p1.bX, p1.bY, p2.bX, p2.bY, c1.bX, c1.bY, c2.bX,
                                           c2.bY);
      return CutStraightItem(aLabel, aItem, bx, by, n, c1, c2);
    }
    case itCircle:
    case itEllipse: {
      std::int64_t cx = 0, cy = 0, rx = 0, ry = 0;
      BoxCentre(aRef, cx, cy, rx, ry);
      TZORPto c1, c2;
      const int n = refType == itCircle
                        ? TDraw2D::LineCrossCircle(A.bX, A.bY, B.bX, B.bY, cx, cy, rx, c1.bX, c1.bY, c2.bX, c2.bY)
                        : TDraw2D::LineCrossEllipse(A.bX, A.bY, B.bX, B.bY, cx, cy, rx, ry, c1.bX, c1.bY, c2.bX,
                                                    c2.bY);
      return CutStraightItem(aLabel, aItem, bx, by, n, c1, c2);
    }
    case itArc: {
      const auto* arc = dynamic_cast<const TKVNBaseArc*>(&aRef);
      if (arc == nullptr) return false;
      const TZORPto a1 = arc->GetPto(1), a2 = arc->GetPto(2), a3 = arc->GetPto(3);
      // Both start as the present ends, so an end that TrimLineAtArc does not set is written back
      // where it was.
      TZORPto n1 = A, n2 = B;
      if (!TDraw2D::TrimLineAtArc(a1.bX, a1.bY, a2.bX, a2.bY, a3.bX, a3.bY, A.bX, A.bY, B.bX, B.bY, bx, by, n1.bX,
                                  n1.bY, n2.bX, n2.bY))
        return false;
      CheckTrim({n1, n2});
      MovePoints(aItem, {{1, n1}, {2, n2}});
      return true;
    }
    default: {
      // Lines, arrow lines and dimensions arrive here, and so does every kind without a case
      // above, taken as the segment between its first two points.
      const TZORPto r1 = aRef.GetPoint(1), r2 = aRef.GetPoint(2);
      std::int64_t xi = 0, yi = 0;
      if (!TDraw2D::IntersectLines(r1.bX, r1.bY, r2.bX, r2.bY, A.bX, A.bY, B.bX, B.bY, true, true, xi, yi))
        return false;
      const long double dotPick = DotAlong(A, B, bx, by);
      const long double dotC = DotAlong(A, B, xi, yi);
      // The same comparison as in TrimPolyLineEnd: a crossing farther from A than the pick moves
      // point 1, otherwise point 2 moves.
      TrimEnd(aItem, std::abs(dotC) > std::abs(dotPick) ? 1 : 2, {xi, yi});
      return true;
    }
  }
}

}  // namespace modify
