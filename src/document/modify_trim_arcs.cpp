// Trimming of circles and arcs: the item is never shortened in place but
// replaced by new arc pieces that cover what remains, and then deleted.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/modify_tools.h"
#include "foundation/draw2d.h"
#include "foundation/numeric.h"
#include "items/geometry/arc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

using enum TZORItemType;

namespace modify {

namespace {

constexpr unsigned kArcPieceProps = cpLayer | cpStroke | cpLineType | cpTerms;
constexpr unsigned kCirclePieceProps = cpLayer | cpStroke | cpLineType;

// An arc by centre, absolute radius, normalised angles and direction.
struct TArcGeom {
  std::int64_t cx = 0, cy = 0, r = 0;
  double start = 0, end = 0;
  bool cw = false;
  double sweep = 0;  // the position of the end angle

  double Position(double aAngle) const { return TDraw2D::ArcParam(start, end, cw, aAngle); }
  bool Contains(double aAngle) const { return TDraw2D::ArcContainsAngle(start, end, aAngle, cw); }
  // The angle at position m from the start in the arc's direction.
  double AngleAt(double m) const { return TDraw2D::NormalizeAngle(cw ? start + m : start - m); }
};

// The radius is made absolute because the item may hold it signed; a zero radius is left for the
// callers to reject. The sweep is set last, since Position reads start, end and cw.
TArcGeom ArcGeomOf(const TKVNBaseArc& aArc)
{
  TArcGeom g;
  g.cx = aArc.BaseCenterX();
  g.cy = aArc.BaseCenterY();
  g.r = std::llabs(aArc.BaseRadio());
  g.start = TDraw2D::NormalizeAngle(aArc.StartAngle());
  g.end = TDraw2D::NormalizeAngle(aArc.EndAngle());
  g.cw = aArc.ClockWise();
  g.sweep = g.Position(g.end);
  return g;
}

// The arc position of the pick: a pick off the arc counts at the nearer end
// (the start on a tie).
double ArcPickPosition(const TArcGeom& g, std::int64_t bx, std::int64_t by)
{
  double a = AngleAbout(g.cx, g.cy, bx, by);
  if (!g.Contains(a)) a = TDraw2D::AngleDiff(g.end, a) >= TDraw2D::AngleDiff(g.start, a) ? g.start : g.end;
  return g.Position(a);
}

TZORPto RoundPoint(double x, double y)
{
  return {num::Round(static_cast<long double>(x)), num::Round(static_cast<long double>(y))};
}

// The points where two circles meet (at most two), rounded.
int ArcCircleCrossings(const TArcGeom& g, std::int64_t c2x, std::int64_t c2y, std::int64_t r2, TZORPto& p1,
                       TZORPto& p2)
{
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const int n = TDraw2D::CircleCircleIntersections(static_cast<double>(g.cx), static_cast<double>(g.cy),
                                                   static_cast<double>(g.r), static_cast<double>(c2x),
                                                   static_cast<double>(c2y), static_cast<double>(r2), x1, y1, x2, y2);
  p1 = RoundPoint(x1, y1);
  p2 = RoundPoint(x2, y2);
  return n;
}

// The rounded point is kept beside the position so that a piece can end exactly on the crossing
// instead of on a point worked out again from the angle.
struct TArcCrossing {
  double param;
  TZORPto p;
};

}  // namespace

// Cuts the arc at one crossing with a single line or arc and removes the side that holds the pick.
// On a cw arc from angle 0 to 3 with a cut at 1 and the pick at 2, the stretch 0 to 1 remains.
// False means the arc was left as it was: not an arc, zero radius, no usable crossing, or too
// little left over.
bool TrimArcByReference(TKVNBaseLabel& aLabel, TKVNBaseItem& aRef, TKVNBaseItem& aArc, std::int64_t bx,
                        std::int64_t by)
{
  const auto* arc = dynamic_cast<const TKVNBaseArc*>(&aArc);
  if (arc == nullptr) return false;
  const TArcGeom g = ArcGeomOf(*arc);
  if (g.r == 0) return false;
  const double play = ArcEndPlay(static_cast<double>(g.r));
  // The play lets a crossing just beyond either end still count, so rounded coordinates do not
  // lose a cut made right at an end.
  const auto onArc = [&g, play](double aPos) { return aPos >= -play && aPos <= g.sweep + play; };

  struct TCut {
    double angle;
    double pos;
  };
  std::vector<TCut> cuts;
  if (aRef.ItemType() == itLine) {
    const TZORPto r1 = aRef.GetPoint(1), r2 = aRef.GetPoint(2);
    TZORPto c1, c2;
    const int n = TDraw2D::LineCrossCircle(r1.bX, r1.bY, r2.bX, r2.bY, g.cx, g.cy, g.r, c1.bX, c1.bY, c2.bX, c2.bY);
    for (int k = 0; k < n && k < 2; ++k) {
      const TZORPto& c = k == 0 ? c1 : c2;
      const double a = AngleAbout(g.cx, g.cy, c.bX, c.bY);
      if (onArc(g.Position(a))) cuts.push_back({a, g.Position(a)});
    }
  } else if (const auto* ref = dynamic_cast<const TKVNBaseArc*>(&aRef)) {
    const TArcGeom g2 = ArcGeomOf(*ref);
    if (g2.r == 0) return false;
    double x[2]{}, y[2]{};
    const int n = TDraw2D::CircleCircleIntersections(
        static_cast<double>(g.cx), static_cast<double>(g.cy), static_cast<double>(g.r), static_cast<double>(g2.cx),
        static_cast<double>(g2.cy), static_cast<double>(g2.r), x[0], y[0], x[1], y[1]);
    for (int k = 0; k < n && k < 2; ++k) {
      const TZORPto c = RoundPoint(x[k], y[k]);
      // Whether the crossing lies on both arcs is judged from the unrounded coordinates, because
      // on a small radius rounding can turn the angle noticeably: half a unit at radius 10 is
      // about 0.05 radian. The cut that is stored then uses the rounded point.
      const double a = TDraw2D::NormalizeAngle(std::atan2(y[k] - static_cast<double>(g.cy), x[k] - static_cast<double>(g.cx)));
      const double a2 =
          TDraw2D::NormalizeAngle(std::atan2(y[k] - static_cast<double>(g2.cy), x[k] - static_cast<double>(g2.cx)));
      const double pos2 = g2.Position(a2);
      const double play2 = ArcEndPlay(static_cast<double>(g2.r));
      if (onArc(g.Position(a)) && pos2 >= -play2 && pos2 <= g2.sweep + play2) {
        const double ac = AngleAbout(g.cx, g.cy, c.bX, c.bY);
        cuts.push_back({ac, g.Position(ac)});
      }
    }
  }
  if (cuts.empty()) return false;

  const double p = ArcPickPosition(g, bx, by);
  // The cut nearer to the pick along the arc wins, the first one on a tie, and the other is
  // ignored. With cuts at 1 and 2.5 on a sweep of 3 and the pick at 2, the cut at 2.5 is taken and
  // 2.5 to 3 remains, so the cut at 1 does not save the part before it.
  const TCut& chosen = cuts.size() > 1 && std::abs(cuts[1].pos - p) < std::abs(cuts[0].pos - p) ? cuts[1] : cuts[0];
  const double from = p > chosen.pos ? g.start : chosen.angle;
  const double to = p > chosen.pos ? chosen.angle : g.end;
  const double r = static_cast<double>(g.r);
  // Judged by its length: a piece under a micrometre is no piece, however
  // wide the angle it spans on a small arc or narrow on a flat one.
  const double length = TDraw2D::ArcParam(from, to, g.cw, to);
  if (length < AngleAlong(r, 1)) return false;
  // Two end points alone would fit two arcs of the same circle; the point halfway along the kept
  // stretch settles which one is meant. It has to follow the direction of the arc, hence the sign.
  const double middle = TDraw2D::NormalizeAngle(g.cw ? from + length / 2 : from - length / 2);
  ArcPiece(aLabel, aArc, CirclePoint(g.cx, g.cy, r, from), CirclePoint(g.cx, g.cy, r, middle),
           CirclePoint(g.cx, g.cy, r, to), kArcPieceProps);
  // The source goes last because ArcPiece is still handed it when the new piece is made.
  aLabel.DeleteItem(&aArc, true);
  return true;
}

// Trims the arc against the other selected items: lines, arcs and circles. Their crossings are
// gathered as positions on the arc and sorted, and the stretch around the pick, bounded by the
// neighbouring crossings or an end, is dropped. Nothing is changed when false is returned; once a
// crossing is found the arc is deleted in every case.
bool TrimArc(TKVNBaseLabel& aLabel, TKVNBaseItem& aArc, std::int64_t bx, std::int64_t by)
{
  if (aLabel.SelectionCount() < 1) return false;
  const auto* arc = dynamic_cast<const TKVNBaseArc*>(&aArc);
  if (arc == nullptr) return false;
  const TArcGeom g = ArcGeomOf(*arc);
  if (g.r == 0) return false;
  const double R = static_cast<double>(g.r);
  // Crossings within 5 micrometres along the arc are one.
  const double T = AngleAlong(R, 5);

  std::vector<TArcCrossing> list;
  // Positions slightly outside the arc are pulled onto its ends: with a sweep of 2.0 and T of
  // 0.005, 2.003 becomes 2.0. A crossing close to an earlier one, by coordinates or by position,
  // is dropped, so the first one found keeps its point and no tiny stretch arises between two
  // references meeting at one place.
  const auto add = [&](const TZORPto& c) {
    double pos = g.Position(AngleAbout(g.cx, g.cy, c.bX, c.bY));
    if (pos < -T || pos > g.sweep + T) return;
    pos = std::clamp(pos, 0.0, g.sweep);
    for (const TArcCrossing& e : list)
      if ((std::llabs(e.p.bX - c.bX) <= 2 && std::llabs(e.p.bY - c.bY) <= 2) || std::abs(e.param - pos) <= T) return;
    list.push_back({pos, c});
  };

  // The arc may itself be selected and must not serve as its own reference. The same list is used
  // for the crossings and for the end test below.
  std::vector<TKVNBaseItem*> refs;
  for (std::int32_t s = 1; s <= aLabel.SelectionCount(); ++s)
    if (TKVNBaseItem* ref = aLabel.GetSelection(s); ref != &aArc) refs.push_back(ref);

  for (TKVNBaseItem* ref : refs) {
    if (IsLineLike(*ref)) {
      const TZORPto r1 = ref->GetPoint(1), r2 = ref->GetPoint(2);
      TZORPto c1, c2;
      const int n = TDraw2D::LineCrossCircle(r1.bX, r1.bY, r2.bX, r2.bY, g.cx, g.cy, g.r, c1.bX, c1.bY, c2.bX, c2.bY);
      if (n >= 1) add(c1);
      if (n >= 2) add(c2);
    } else if (ref->ItemType() == itArc) {
      const auto* other = dynamic_cast<const TKVNBaseArc*>(ref);
      if (other == nullptr) continue;
      const TArcGeom g2 = ArcGeomOf(*other);
      if (g2.r == 0) continue;
      TZORPto c[2];
      const int n = ArcCircleCrossings(g, g2.cx, g2.cy, g2.r, c[0], c[1]);
      for (int k = 0; k < n && k < 2; ++k)
        if (g2.Contains(AngleAbout(g2.cx, g2.cy, c[k].bX, c[k].bY))) add(c[k]);
    } else if (ref->ItemType() == itCircle) {
      std::int64_t cx = 0, cy = 0, rx = 0, ry = 0;
      // The circle's radius is taken from rx; ry is not used.
      BoxCentre(*ref, cx, cy, rx, ry);
      TZORPto c[2];
      const int n = ArcCircleCrossings(g, cx, cy, rx, c[0], c[1]);
      for (int k = 0; k < n && k < 2; ++k) add(c[k]);
    }
  }

  // An end of the arc that a reference touches counts as a crossing.
  const auto touched = [&](const TZORPto& P) {
    for (TKVNBaseItem* ref : refs) {
      if (IsLineLike(*ref)) {
        const TZORPto r1 = ref->GetPoint(1), r2 = ref->GetPoint(2);
        const long double len = std::sqrt(SquaredLength(r1, r2));
        if (len == 0) continue;
        // The cross product divided by the length is the distance from P to the line, taken as
        // endless. For a line from (0,0) to (100,0) and P at (300,4) it is 400 / 100 = 4, which
        // counts as touching. The products are formed in long double because they could overflow
        // 64-bit integers with large coordinates.
        const long double cross =
            static_cast<long double>(P.bX - r1.bX) * static_cast<long double>(r2.bY - r1.bY) -
            static_cast<long double>(P.bY - r1.bY) * static_cast<long double>(r2.bX - r1.bX);
        if (std::abs(cross) / len <= 5) return true;
      } else if (ref->ItemType() == itArc) {
        const auto* other = dynamic_cast<const TKVNBaseArc*>(ref);
        if (other == nullptr) continue;
        const TArcGeom g2 = ArcGeomOf(*other);
        const double d = std::sqrt(static_cast<double>(SquaredLength({g2.cx, g2.cy}, P)));
        if (std::abs(d - static_cast<double>(g2.r)) <= 5 && g2.Contains(AngleAbout(g2.cx, g2.cy, P.bX, P.bY)))
          return true;
      } else if (ref->ItemType() == itCircle) {
        std::int64_t cx = 0, cy = 0, rx = 0, ry = 0;
        BoxCentre(*ref, cx, cy, rx, ry);
        const double d = std::sqrt(static_cast<double>(SquaredLength({cx, cy}, P)));
        if (std::abs(d - static_cast<double>(rx)) <= 5) return true;
      }
    }
    return false;
  };
  const TZORPto S = CirclePoint(g.cx, g.cy, R, g.start);
  const TZORPto E = CirclePoint(g.cx, g.cy, R, g.end);
  // This catches ends where the circles or lines do not quite meet: a line passing 3 units outside
  // the circle beside the start has no crossing, yet it touches the start. An end already found as
  // a crossing is dropped by add.
  if (touched(S)) add(S);
  if (touched(E)) add(E);
  if (list.empty()) return false;

  // The list must be final from here on, since the choice below relies on its order and on
  // references and pointers into it.
  std::stable_sort(list.begin(), list.end(), [](const TArcCrossing& a, const TArcCrossing& b) { return a.param < b.param; });
  const double p = ArcPickPosition(g, bx, by);

  // The pieces that remain, each from position m to position l: from the
  // arc's start, or to its end, or from or to a crossing, which gives the
  // piece its own point. A piece under a micrometre is none.
  std::vector<TArcPieceAt> pieces;
  // A null point means that the end of the piece is computed from its position; a crossing passes
  // its stored point instead.
  const auto piece = [&](double m, const TZORPto* pm, double l, const TZORPto* pl) {
    if (l - m < AngleAlong(R, 1)) return;
    pieces.push_back({pm != nullptr ? *pm : CirclePoint(g.cx, g.cy, R, g.AngleAt(m)),
                      CirclePoint(g.cx, g.cy, R, g.AngleAt((m + l) / 2)),
                      pl != nullptr ? *pl : CirclePoint(g.cx, g.cy, R, g.AngleAt(l))});
  };
  const TArcCrossing& first = list.front();
  const TArcCrossing& last = list.back();
  // The pick decides what goes. With a sweep of 4 and crossings at 1, 2 and 3, a pick at 1.5
  // leaves 0 to 1 and 2 to 4, a pick at 0.5 leaves 1 to 4, and a pick at 3.5 leaves 0 to 3.
  // Crossings away from the pick do not split what remains.
  if (list.size() == 1) {
    if (p > first.param) piece(0, nullptr, first.param, &first.p);
    else piece(first.param, &first.p, g.sweep, nullptr);
  } else if (p <= first.param) {
    piece(first.param, &first.p, g.sweep, nullptr);
  } else if (p >= last.param) {
    piece(0, nullptr, last.param, &last.p);
  } else {
    for (std::size_t k = 0; k + 1 < list.size(); ++k) {
      if (list[k].param <= p && p <= list[k + 1].param) {
        piece(0, nullptr, list[k].param, &list[k].p);
        piece(list[k + 1].param, &list[k + 1].p, g.sweep, nullptr);
        break;
      }
    }
  }
  ArcPieces(aLabel, aArc, pieces, kArcPieceProps);
  // Also when no piece was long enough: a reference that meets the arc only
  // at an end takes the whole arc away.
  aLabel.DeleteItem(&aArc, true);
  return true;
}

// Trims a circle against the first two selected lines, in one of two ways. If they give at least
// two distinct crossings, the gap holding the pick is dropped and the others become arcs. If that
// yields no piece, one touch point is found for each line and a single arc between them replaces
// the circle. Both ways need two lines, and false leaves the circle in place.
bool TrimCircle(TKVNBaseLabel& aLabel, TKVNBaseItem& aCircle, std::int64_t bx, std::int64_t by)
{
  if (aLabel.SelectionCount() <= 1) return false;
  std::int64_t cx = 0, cy = 0, r = 0, ry = 0;
  BoxCentre(aCircle, cx, cy, r, ry);
  const double R = static_cast<double>(r);
  const double pickDist = std::sqrt(static_cast<double>(SquaredLength({cx, cy}, {bx, by})));
  const bool pickAtCentre = bx == cx && by == cy;
  constexpr double kTurn = 2 * std::numbers::pi;

  std::vector<TKVNBaseItem*> lines;
  for (std::int32_t s = 1; s <= aLabel.SelectionCount(); ++s)
    if (TKVNBaseItem* ref = aLabel.GetSelection(s); IsLineLike(*ref)) lines.push_back(ref);

  const auto crossLine = [&](const TKVNBaseItem& aRef, TZORPto& p1, TZORPto& p2) {
    const TZORPto r1 = aRef.GetPoint(1), r2 = aRef.GetPoint(2);
    return TDraw2D::LineCrossCircle(r1.bX, r1.bY, r2.bX, r2.bY, cx, cy, r, p1.bX, p1.bY, p2.bX, p2.bY);
  };

  if (lines.size() >= 2) {
    struct TCircleCrossing {
      TZORPto p;
      double angle;
    };
    std::vector<TCircleCrossing> list;
    const auto add = [&](const TZORPto& c) {
      for (const TCircleCrossing& e : list)
        if (std::llabs(e.p.bX - c.bX) <= 2 && std::llabs(e.p.bY - c.bY) <= 2) return;
      list.push_back({c, AngleAbout(cx, cy, c.bX, c.bY)});
    };
    for (int k = 0; k < 2; ++k) {
      TZORPto p1, p2;
      const int n = crossLine(*lines[static_cast<std::size_t>(k)], p1, p2);
      if (n >= 1) add(p1);
      if (n >= 2) add(p2);
    }
    if (list.size() >= 2) {
      std::stable_sort(list.begin(), list.end(),
                       [](const TCircleCrossing& a, const TCircleCrossing& b) { return a.angle < b.angle; });
      const std::size_t n = list.size();
      // The centre has no direction of its own, so the angle of the first crossing stands in for a
      // pick made there.
      const double pickAngle = pickAtCentre ? list.front().angle : AngleAbout(cx, cy, bx, by);
      // The value n means that no gap was found, in which case none is skipped below. The search
      // stops at the first match, so a pick on a shared boundary removes one gap and not two.
      std::size_t gap = n;
      for (std::size_t i = 0; i < n && gap == n; ++i)
        if (TDraw2D::IsAngleWithinArc(pickAngle, list[i].angle, list[(i + 1) % n].angle)) gap = i;
      std::vector<TArcPieceAt> pieces;
      // Neighbouring crossings bound each gap, with the last joined to the first. Angles 0, 1.5, 3
      // and 4.5 with the pick at 2 lose the gap 1.5 to 3 and give three separate arcs; the one
      // from 4.5 back to 0 spans about 1.783.
      for (std::size_t j = 0; j < n; ++j) {
        if (j == gap) continue;
        const TCircleCrossing& a = list[j];
        const TCircleCrossing& b = list[(j + 1) % n];
        const double span = TDraw2D::SweepCCW(a.angle, b.angle);
        if (span <= AngleAlong(R, 1) || span >= kTurn - AngleAlong(R, 1)) continue;
        pieces.push_back({a.p, CirclePoint(cx, cy, R, a.angle + span / 2), b.p});
      }
      ArcPieces(aLabel, aCircle, pieces, kCirclePieceProps);
      if (!pieces.empty()) {
        aLabel.DeleteItem(&aCircle, true);
        return true;
      }
    }
  }

  // Touch points: lines that touch the circle, or miss it by a little.
  if (lines.empty()) return false;
  TKVNBaseItem* ref1 = lines.front();
  TKVNBaseItem* ref2 = lines.size() > 1 ? lines[1] : nullptr;
  if (ref2 == nullptr) return false;
  const TZORPto a1 = ref1->GetPoint(1), a2 = ref1->GetPoint(2);
  const TZORPto b1 = ref2->GetPoint(1), b2 = ref2->GetPoint(2);
  TZORPto corner{cx, cy};
  const bool crossing =
      TDraw2D::IntersectLines(a1.bX, a1.bY, a2.bX, a2.bY, b1.bX, b1.bY, b2.bX, b2.bY, true, true, corner.bX, corner.bY);
  const double cornerDist = std::sqrt(static_cast<double>(SquaredLength({cx, cy}, corner)));
  // Corner mode applies when the lines meet outside the circle and the pick is more than one and a
  // half radii from the centre. The corner then decides the result instead of the pick: with R
  // 1000 and the corner at 1414, a pick at 1600 qualifies and one at 1400 does not.
  const bool cornerMode = crossing && cornerDist > R && 1.5 * R < pickDist;
  const double cornerAngle = cornerMode ? AngleAbout(cx, cy, corner.bX, corner.bY) : 0.0;
  // One twentieth of the radius but at least 1000: radius 50000 gives 2500, radius 10000 gives
  // 1000. It limits both how far a line may miss the circle and how far apart two crossings may be
  // and still count as one touch.
  const std::int64_t tol = std::max<std::int64_t>(r / 20, 1000);

  const auto touch = [&](const TKVNBaseItem& aRef, TZORPto& aOut) {
    TZORPto p1, p2;
    const int n = crossLine(aRef, p1, p2);
    // Without a crossing, the foot of the perpendicular from the centre is the touch point,
    // provided it is near enough to the circle. A line of zero length has no direction and would
    // cause a division by zero, so it fails.
    if (n == 0) {
      const TZORPto q1 = aRef.GetPoint(1), q2 = aRef.GetPoint(2);
      const long double len2 = SquaredLength(q1, q2);
      if (len2 == 0) return false;
      const long double t = DotAlong(q1, q2, cx, cy) / len2;
      const long double fx = static_cast<long double>(q1.bX) + t * static_cast<long double>(q2.bX - q1.bX);
      const long double fy = static_cast<long double>(q1.bY) + t * static_cast<long double>(q2.bY - q1.bY);
      const long double dist = std::hypot(fx - static_cast<long double>(cx), fy - static_cast<long double>(cy));
      if (std::abs(dist - static_cast<long double>(r)) > static_cast<long double>(tol)) return false;
      aOut = {num::Round(fx), num::Round(fy)};
      return true;
    }
    if (n == 1) {
      aOut = p1;
      return true;
    }
    // Crossings far apart mean that the line really cuts the circle, so one must be chosen: the
    // one nearer in angle to the corner, or else the one nearer the pick. Close ones are merged
    // into their midpoint.
    if (std::llabs(p1.bX - p2.bX) + std::llabs(p1.bY - p2.bY) > tol) {
      if (cornerMode) {
        const double d1 = TDraw2D::AngleDiff(AngleAbout(cx, cy, p1.bX, p1.bY), cornerAngle);
        const double d2 = TDraw2D::AngleDiff(AngleAbout(cx, cy, p2.bX, p2.bY), cornerAngle);
        aOut = d2 < d1 ? p2 : p1;
      } else {
        aOut = SquaredLength(p2, {bx, by}) < SquaredLength(p1, {bx, by}) ? p2 : p1;
      }
    } else {
      aOut = {p1.bX + (p2.bX - p1.bX) / 2, p1.bY + (p2.bY - p1.bY) / 2};
    }
    return true;
  };
  TZORPto A, B;
  if (!touch(*ref1, A) || !touch(*ref2, B)) return false;
  // Feet and midpoints may lie off the circle, so they are moved along their radius onto it: with
  // centre (0,0) and r 1000, (0,1030) becomes (0,1000). A point at the centre is left alone, as
  // its distance of zero cannot be divided by.
  const auto onCircle = [&](TZORPto& P) {
    if (P.bX == cx && P.bY == cy) return;
    const long double d = std::sqrt(SquaredLength({cx, cy}, P));
    P = {cx + num::Round(static_cast<long double>(P.bX - cx) / d * r),
         cy + num::Round(static_cast<long double>(P.bY - cy) / d * r)};
  };
  onCircle(A);
  onCircle(B);
  const double aA = AngleAbout(cx, cy, A.bX, A.bY);
  const double aB = AngleAbout(cx, cy, B.bX, B.bY);
  // This is the sweep from A to B with rising angle: from 5 to 1 the difference is -4, and adding
  // a turn gives about 2.283.
  double v = aB - aA;
  if (v < 0) v += kTurn;
  bool keepAB = false;
  if (cornerMode) {
    const double middle = aA + v / 2;
    // The arc facing away from the corner is kept. With touch points at 0 and a quarter turn and
    // the corner between them, the middle of AB points at the corner, so the three-quarter arc
    // from B to A remains.
    keepAB = TDraw2D::AngleDiff(middle + std::numbers::pi, cornerAngle) < TDraw2D::AngleDiff(middle, cornerAngle);
  } else {
    // Here the arc holding the pick is removed. For a pick at the centre, the direction opposite A
    // stands in.
    const double pickAngle = pickAtCentre ? aA + std::numbers::pi : AngleAbout(cx, cy, bx, by);
    keepAB = !TDraw2D::IsAngleWithinArc(pickAngle, aA, aB);
  }
  // Both choices run with rising angle from first to last, so adding half the span to the first
  // angle lands in the middle of the kept arc.
  const TZORPto& first = keepAB ? A : B;
  const TZORPto& last = keepAB ? B : A;
  const double firstAngle = keepAB ? aA : aB;
  const double span = keepAB ? v : kTurn - v;
  ArcPiece(aLabel, aCircle, first, CirclePoint(cx, cy, R, firstAngle + span / 2), last, kCirclePieceProps);
  aLabel.DeleteItem(&aCircle, true);
  return true;
}

}  // namespace modify
