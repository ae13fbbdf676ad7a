// The end points computed for the editing tools that extend a line to a
// boundary, trim a line at an arc and join two lines at their crossing.

#include "foundation/draw2d.h"
#include "foundation/draw2d_internal.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace draw2d;

namespace {

// The smallest root above aMin of a line-circle quadratic with disc >= 0;
// false when none.
bool ForwardRoot(const TLineCircle& q, real aMin, real& t) noexcept
{
  real t1 = q.Root(1);
  const real t2 = q.Root(-1);
  const bool ok1 = t1 > aMin;
  if (t2 > aMin && (!ok1 || t2 < t1)) t1 = t2;
  else if (!ok1) return false;
  t = t1;
  return std::isfinite(t);
}

// The angle of a vector in [0, 2pi).
real Angle0To2Pi(real dy, real dx) noexcept
{
  real a = std::atan2(dy, dx);
  if (a < 0) a += k2Pi;
  if (a >= k2Pi) a -= k2Pi;
  return a;
}

// A difference of angles lifted by a turn when negative.
real Lift(real d) { return d < 0 ? d + k2Pi : d; }

// A line being changed: the fixed end, the moving end and the direction D
// from fixed to moving, with the caller's results preset to the line's ends.
struct TMovingLine {
  std::int64_t fx, fy, mx, my;
  real dx, dy;
  std::int64_t* outX;  // the result slot of the moving end
  std::int64_t* outY;

  // aSecondMoves picks the line's second end (x2, y2) as the moving one.
  TMovingLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, bool aSecondMoves,
              std::int64_t& ax1, std::int64_t& ay1, std::int64_t& ax2, std::int64_t& ay2)
  {
    ax1 = x1;
    ay1 = y1;
    ax2 = x2;
    ay2 = y2;
    if (aSecondMoves) {
      fx = x1; fy = y1; mx = x2; my = y2; outX = &ax2; outY = &ay2;
    } else {
      fx = x2; fy = y2; mx = x1; my = y1; outX = &ax1; outY = &ay1;
    }
    dx = Diff(mx, fx);
    dy = Diff(my, fy);
  }

  bool HasLength() const { return !(std::fabs(dx) < 1e-10L && std::fabs(dy) < 1e-10L); }
  // The moving end moved to moving + t D.
  void MoveBy(real t) const
  {
    *outX = mx + num::Round(t * dx);
    *outY = my + num::Round(t * dy);
  }
};

real DistSq(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  const real dx = Diff(x2, x1), dy = Diff(y2, y1);
  return dx * dx + dy * dy;
}

// The forward crossing of the moving end's ray with the circle about
// (cx, cy) of squared radius r2: the smallest parameter above 1e-10.
bool ForwardCircle(const TMovingLine& l, real cx, real cy, real r2, real& t)
{
  const TLineCircle q(l.dx, l.dy, l.mx - cx, l.my - cy, r2);
  if (!(q.disc >= 0)) return false;
  return ForwardRoot(q, 1e-10L, t);
}

}  // namespace

bool TDraw2D::ExtendLines(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                          std::int64_t y3, std::int64_t x4, std::int64_t y4, std::int64_t px, std::int64_t py,
                          std::int64_t& ax1, std::int64_t& ay1, std::int64_t& ax2, std::int64_t& ay2)
{
  ax1 = x3;
  ay1 = y3;
  ax2 = x4;
  ay2 = y4;
  std::int64_t ix, iy;
  if (!IntersectLines(x1, y1, x2, y2, x3, y3, x4, y4, false, false, ix, iy)) return false;
  const bool outsideX = ix < std::min(x3, x4) || ix > std::max(x3, x4);
  const bool outsideY = iy < std::min(y3, y4) || iy > std::max(y3, y4);
  if (!outsideX && !outsideY) return false;
  const real along = Diff(ix, x3) * Diff(x4, x3) + Diff(iy, y3) * Diff(y4, y3);
  if (along <= 0) {
    ax1 = x4;
    ay1 = y4;
  }
  ax2 = ix;
  ay2 = iy;
  return true;
}

bool TDraw2D::ExtendLineToCircle(std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t x3, std::int64_t y3,
                                 std::int64_t x4, std::int64_t y4, std::int64_t px, std::int64_t py,
                                 std::int64_t& ax1, std::int64_t& ay1, std::int64_t& ax2, std::int64_t& ay2)
{
  const TMovingLine l(x3, y3, x4, y4, DistSq(px, py, x3, y3) >= DistSq(px, py, x4, y4), ax1, ay1, ax2, ay2);
  if (!l.HasLength()) return false;
  real t;
  if (!ForwardCircle(l, cx, cy, static_cast<real>(r) * r, t)) return false;
  l.MoveBy(t);
  return true;
}

bool TDraw2D::ExtendLineToEllipse(std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry,
                                  std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                  std::int64_t px, std::int64_t py, std::int64_t& ax1, std::int64_t& ay1,
                                  std::int64_t& ax2, std::int64_t& ay2)
{
  const TMovingLine l(x1, y1, x2, y2, Distance(px, py, x2, y2) < Distance(px, py, x1, y1), ax1, ay1, ax2, ay2);
  if (rx <= 0 || ry <= 0) return false;
  if (!l.HasLength()) return false;
  // The ray in the coordinates where the ellipse is the unit circle.
  const real sx = rx, sy = ry;
  TLineCircle q(l.dx / sx, l.dy / sy, Diff(l.mx, cx) / sx, Diff(l.my, cy) / sy, 1);
  if (std::fabs(q.a) < 1e-18L) return false;
  if (q.disc < 0) return false;
  if (q.disc < 1e-12L) q.disc = 0;
  real t;
  if (!ForwardRoot(q, 1e-10L, t)) return false;
  l.MoveBy(t);
  return true;
}

bool TDraw2D::ExtendLineToRectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                    std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4,
                                    std::int64_t px, std::int64_t py, std::int64_t& ax1, std::int64_t& ay1,
                                    std::int64_t& ax2, std::int64_t& ay2)
{
  const TMovingLine l(x3, y3, x4, y4, DistSq(px, py, x3, y3) > DistSq(px, py, x4, y4), ax1, ay1, ax2, ay2);
  if (l.dx == 0 && l.dy == 0) return false;
  const std::int64_t minX = std::min(x1, x2), maxX = std::max(x1, x2);
  const std::int64_t minY = std::min(y1, y2), maxY = std::max(y1, y2);
  // Parameters from the fixed end: fixed + t D, t >= 1 at or beyond the moving end.
  real best = std::numeric_limits<real>::max();
  if (l.dx != 0) {
    for (const std::int64_t edge : {minX, maxX}) {
      const real t = Diff(edge, l.fx) / l.dx;
      const real y = l.fy + t * l.dy;
      if (t >= 1 && minY <= y && y <= maxY && t < best) best = t;
    }
  }
  if (l.dy != 0) {
    for (const std::int64_t edge : {minY, maxY}) {
      const real t = Diff(edge, l.fy) / l.dy;
      const real x = l.fx + t * l.dx;
      if (t >= 1 && minX <= x && x <= maxX && t < best) best = t;
    }
  }
  if (best == std::numeric_limits<real>::max()) return false;
  *l.outX = l.fx + num::Round(best * l.dx);
  *l.outY = l.fy + num::Round(best * l.dy);
  return true;
}

bool TDraw2D::ExtendLineToPolyline(std::span<const TZORPto> aPoints, std::int64_t x1, std::int64_t y1,
                                   std::int64_t x2, std::int64_t y2, std::int64_t px, std::int64_t py, bool isClose,
                                   std::int64_t& ax1, std::int64_t& ay1, std::int64_t& ax2, std::int64_t& ay2)
{
  const TMovingLine l(x1, y1, x2, y2, DistSq(px, py, x1, y1) >= DistSq(px, py, x2, y2), ax1, ay1, ax2, ay2);
  if (!l.HasLength() || aPoints.size() < 2) return false;
  constexpr real kNone = 1e30L;
  real best = kNone;
  const std::size_t n = aPoints.size();
  const std::size_t segments = isClose ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const TZORPto& q = aPoints[i];
    const TZORPto& q1 = aPoints[(i + 1) % n];
    const real ex = Diff(q1.bX, q.bX), ey = Diff(q1.bY, q.bY);
    const real den = ey * l.dx - ex * l.dy;
    if (std::fabs(den) < 1e-10L) continue;
    const real wx = Diff(q.bX, l.mx), wy = Diff(q.bY, l.my);
    const real t = (ey * wx - ex * wy) / den;
    if (!(t > 1e-6L)) continue;
    const real u = (l.dy * wx - l.dx * wy) / den;
    if (0 <= u && u <= 1 && t < best) best = t;
  }
  if (best == kNone || best < 1e-6L) return false;
  const std::int64_t nx = l.mx + num::Round(best * l.dx), ny = l.my + num::Round(best * l.dy);
  if (nx == l.mx && ny == l.my) return false;
  // A new end at or beyond the sheet's top or left edge is refused, and then
  // the line stays as it was.
  if (nx <= 0 || ny <= 0) return false;
  *l.outX = nx;
  *l.outY = ny;
  return true;
}

namespace {

// The circle through three integer points and the arc's angular range with
// growing angle from start to end, both in [0, 2pi).
bool ArcThrough(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                std::int64_t y3, real& cx, real& cy, real& r2, real& start, real& end)
{
  if (!CircumcentreOf(x1, y1, x2, y2, x3, y3, cx, cy)) return false;
  const real dx = x1 - cx, dy = y1 - cy;
  r2 = dx * dx + dy * dy;
  const real a1 = Angle0To2Pi(y1 - cy, x1 - cx), a2 = Angle0To2Pi(y2 - cy, x2 - cx);
  const real a3 = Angle0To2Pi(y3 - cy, x3 - cx);
  const bool forward = Lift(a2 - a1) <= Lift(a3 - a1);
  start = forward ? a1 : a3;
  end = forward ? a3 : a1;
  return std::isfinite(r2);
}

}  // namespace

bool TDraw2D::ExtendLineToArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                              std::int64_t y3, std::int64_t x4, std::int64_t y4, std::int64_t x5, std::int64_t y5,
                              std::int64_t px, std::int64_t py, std::int64_t& ax1, std::int64_t& ay1,
                              std::int64_t& ax2, std::int64_t& ay2)
{
  const TMovingLine l(x4, y4, x5, y5, DistSq(px, py, x4, y4) >= DistSq(px, py, x5, y5), ax1, ay1, ax2, ay2);
  real cx, cy, r2, start, end;
  if (!ArcThrough(x1, y1, x2, y2, x3, y3, cx, cy, r2, start, end)) return false;
  if (!l.HasLength()) return false;
  real t;
  if (!ForwardCircle(l, cx, cy, r2, t)) return false;
  const real ix = l.mx + t * l.dx, iy = l.my + t * l.dy;
  const real a = Angle0To2Pi(iy - cy, ix - cx);
  if (!(Lift(a - start) <= Lift(end - start))) return false;
  l.MoveBy(t);
  return true;
}

bool TDraw2D::TrimLineAtArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                            std::int64_t y3, std::int64_t x4, std::int64_t y4, std::int64_t x5, std::int64_t y5,
                            std::int64_t px, std::int64_t py, std::int64_t& ax1, std::int64_t& ay1,
                            std::int64_t& ax2, std::int64_t& ay2)
{
  ax1 = x4;
  ay1 = y4;
  ax2 = x5;
  ay2 = y5;
  std::int64_t cx, cy, r;
  double angStart, angEnd, angSweep;
  bool clockWise;
  if (!ArcThreePoints(x1, y1, x2, y2, x3, y3, cx, cy, r, angStart, angEnd, angSweep, clockWise)) return false;
  const real ex = Diff(x5, x4), ey = Diff(y5, y4);
  const real len2 = ex * ex + ey * ey;
  if (std::sqrt(len2) < 1e-10L) return false;
  const real tp = std::clamp((Diff(px, x4) * ex + Diff(py, y4) * ey) / len2, real(0), real(1));
  const TLineCircle q(ex, ey, Diff(x4, cx), Diff(y4, cy), static_cast<real>(r) * r);
  if (!(q.disc >= 0)) return false;
  // A crossing counts within the line and on the arc, with a thousandth of a
  // radian of play either way.
  const auto counts = [&](real t) {
    if (!(-1e-10L <= t && t <= 1 + 1e-10L)) return false;
    const real a = Angle0To2Pi(Diff(y4, cy) + t * ey, Diff(x4, cx) + t * ex);
    for (const real play : {real(0), real(0.001L), real(-0.001L)}) {
      real b = a + play;
      if (b < 0) b += k2Pi;
      if (b >= k2Pi) b -= k2Pi;
      if (ArcContainsAngle(angStart, angEnd, static_cast<double>(b), clockWise)) return true;
    }
    return false;
  };
  const real t1 = q.Root(1), t2 = q.Root(-1);
  const bool ok1 = counts(t1), ok2 = counts(t2);
  if (!ok1 && !ok2) return false;
  const real t = (ok1 && ok2) ? (std::fabs(t1 - tp) < std::fabs(t2 - tp) ? t1 : t2) : (ok1 ? t1 : t2);
  const std::int64_t nx = x4 + num::Round(t * ex), ny = y4 + num::Round(t * ey);
  if (DistSq(px, py, x4, y4) > DistSq(px, py, x5, y5)) {
    ax2 = nx;
    ay2 = ny;
  } else {
    ax1 = nx;
    ay1 = ny;
  }
  return true;
}

bool TDraw2D::JoinLines(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                        std::int64_t y3, std::int64_t x4, std::int64_t y4, std::int64_t px1, std::int64_t py1,
                        std::int64_t px2, std::int64_t py2, std::int64_t& ax1, std::int64_t& ay1, std::int64_t& ax2,
                        std::int64_t& ay2, std::int64_t& ax3, std::int64_t& ay3, std::int64_t& ax4,
                        std::int64_t& ay4)
{
  ax1 = x1; ay1 = y1; ax2 = x2; ay2 = y2;
  ax3 = x3; ay3 = y3; ax4 = x4; ay4 = y4;
  std::int64_t ix, iy;
  if (!IntersectLines(x1, y1, x2, y2, x3, y3, x4, y4, false, false, ix, iy)) return false;
  // Each line keeps the end on the pick's side of the crossing, measured
  // along the line from its first point.
  const auto keep = [&](std::int64_t sx, std::int64_t sy, std::int64_t ex, std::int64_t ey, std::int64_t pkx,
                        std::int64_t pky, std::int64_t& kx, std::int64_t& ky, std::int64_t& cx, std::int64_t& cy) {
    const real dx = Diff(ex, sx), dy = Diff(ey, sy);
    const real pick = Diff(pkx, sx) * dx + Diff(pky, sy) * dy;
    const real cross = Diff(ix, sx) * dx + Diff(iy, sy) * dy;
    kx = pick <= cross ? sx : ex;
    ky = pick <= cross ? sy : ey;
    cx = ix;
    cy = iy;
  };
  keep(x1, y1, x2, y2, px1, py1, ax1, ay1, ax2, ay2);
  keep(x3, y3, x4, y4, px2, py2, ax3, ay3, ax4, ay4);
  return true;
}
