// Crossings of lines, circles, ellipses and rectangles. The intersection
// worker runs these for every pair of visible items on every edit.

#include "foundation/draw2d.h"
#include "foundation/draw2d_internal.h"

#include <algorithm>
#include <cmath>

using namespace draw2d;

namespace {

// Round(aNum * aFactor / aDen) for integers, halves to even. Exact (one
// rounding of the true quotient) while the product fits 128 bits, which it
// does for every drawing; beyond that in extended precision.
std::int64_t RoundRatioTimes(__int128 aNum, __int128 aDen, __int128 aFactor) noexcept
{
  constexpr __int128 kLimit = static_cast<__int128>(1) << 62;
  if (aNum <= -kLimit || aNum >= kLimit || aFactor <= -kLimit || aFactor >= kLimit)
    return num::Round(static_cast<real>(aNum) / static_cast<real>(aDen) * static_cast<real>(aFactor));
  __int128 n = aNum * aFactor, d = aDen;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  __int128 q = n / d, r = n % d;  // toward zero
  if (r < 0) {                    // to the floor: n = q d + r with 0 <= r < d
    --q;
    r += d;
  }
  if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
  return Saturate(q);
}

// Two circles: 0 when concentric, apart or nested by more than aTol; else
// the two points where they meet, counted as one when the half chord is
// below aTol. Computed relative to the first centre.
int CircleCircle(real c1x, real c1y, real r1, real c2x, real c2y, real r2, real aTol, real (&p)[4])
{
  const real dx = c2x - c1x, dy = c2y - c1y;
  const real h = std::hypot(dx, dy);
  if (!(h >= 1e-10L)) return 0;
  if (h > r1 + r2 + aTol) return 0;
  if (h < std::fabs(r1 - r2) - aTol) return 0;
  const real t = (r1 * r1 - r2 * r2 + h * h) / (2 * h);
  const real v = std::sqrt(std::max(real(0), r1 * r1 - t * t));
  const real mx = c1x + dx * t / h, my = c1y + dy * t / h;
  const real ox = dy * v / h, oy = dx * v / h;
  p[0] = mx - ox;
  p[1] = my + oy;
  p[2] = mx + ox;
  p[3] = my - oy;
  return v < aTol ? 1 : 2;
}

// P1 + t (P2 - P1), rounded per coordinate.
void PointAt(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, real t, std::int64_t& px,
             std::int64_t& py)
{
  px = x1 + num::Round(t * Diff(x2, x1));
  py = y1 + num::Round(t * Diff(y2, y1));
}

}  // namespace

bool TDraw2D::IntersectLines(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                             std::int64_t y3, std::int64_t x4, std::int64_t y4, bool Cross, bool EndLine,
                             std::int64_t& xi, std::int64_t& yi)
{
  // I = P1 + t (P2 - P1), t = ((P3 - P1) x (P4 - P3)) / ((P2 - P1) x (P4 - P3)),
  // the determinants exact in 128 bits.
  const __int128 d1x = static_cast<__int128>(x2) - x1, d1y = static_cast<__int128>(y2) - y1;
  const __int128 d2x = static_cast<__int128>(x4) - x3, d2y = static_cast<__int128>(y4) - y3;
  const __int128 det = d1x * d2y - d1y * d2x;
  if (det == 0) return false;
  const __int128 wx = static_cast<__int128>(x3) - x1, wy = static_cast<__int128>(y3) - y1;
  const __int128 num = wx * d2y - wy * d2x;
  // Lines nearly parallel cross past 64 bits: the sum is held at the end
  // of the Int64 range rather than wrapped round into the drawing.
  xi = Saturate(x1 + static_cast<__int128>(RoundRatioTimes(num, det, d1x)));
  yi = Saturate(y1 + static_cast<__int128>(RoundRatioTimes(num, det, d1y)));
  if (!Cross) return true;
  if (!EndLine) {
    const auto same = [&](std::int64_t x, std::int64_t y) { return xi == x && yi == y; };
    if (same(x1, y1) || same(x2, y2) || same(x3, y3) || same(x4, y4)) return false;
  }
  const auto within = [](std::int64_t v, std::int64_t a, std::int64_t b) {
    return std::min(a, b) <= v && v <= std::max(a, b);
  };
  return within(xi, x1, x2) && within(yi, y1, y2) && within(xi, x3, x4) && within(yi, y3, y4);
}

int TDraw2D::LineCrossCircle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t cx,
                             std::int64_t cy, std::int64_t r, std::int64_t& p1x, std::int64_t& p1y,
                             std::int64_t& p2x, std::int64_t& p2y)
{
  const TLineCircle q = TLineCircle::Through(x1, y1, x2, y2, cx, cy, static_cast<real>(r) * r);
  if (q.a <= 1e-7L) return 0;
  // t0 = -B / 2A = -(d . f) / |d|^2, the foot of the centre on the line.
  const __int128 dx = static_cast<__int128>(x2) - x1, dy = static_cast<__int128>(y2) - y1;
  const __int128 dot = dx * (static_cast<__int128>(x1) - cx) + dy * (static_cast<__int128>(y1) - cy);
  const __int128 len2 = dx * dx + dy * dy;
  const auto foot = [&](std::int64_t& px, std::int64_t& py) {
    px = x1 + RoundRatioTimes(-dot, len2, dx);
    py = y1 + RoundRatioTimes(-dot, len2, dy);
  };
  if (q.disc < 0) {
    // A miss of up to about 5 units counts as touching.
    if (r == 0 || -q.disc > 40 * q.a * r) return 0;
    foot(p1x, p1y);
    foot(p2x, p2y);
    return 1;
  }
  if (std::fabs(q.disc) < 1e-7L) {
    foot(p1x, p1y);
    return 1;
  }
  PointAt(x1, y1, x2, y2, q.Root(1), p1x, p1y);
  PointAt(x1, y1, x2, y2, q.Root(-1), p2x, p2y);
  return 2;
}

int TDraw2D::LineCrossEllipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t cx,
                              std::int64_t cy, std::int64_t rx, std::int64_t ry, std::int64_t& p1x,
                              std::int64_t& p1y, std::int64_t& p2x, std::int64_t& p2y)
{
  if (rx == 0 || ry == 0) return 0;
  // The line in the coordinates where the ellipse is the unit circle.
  const real sx = rx, sy = ry;
  const TLineCircle q(Diff(x2, x1) / sx, Diff(y2, y1) / sy, Diff(x1, cx) / sx, Diff(y1, cy) / sy, 1);
  if (q.a <= 1e-12L) return 0;
  if (q.disc < 0) return 0;
  if (std::fabs(q.disc) < 1e-7L) {
    PointAt(x1, y1, x2, y2, -q.b / (2 * q.a), p1x, p1y);
    return 1;
  }
  PointAt(x1, y1, x2, y2, q.Root(1), p1x, p1y);
  PointAt(x1, y1, x2, y2, q.Root(-1), p2x, p2y);
  return 2;
}

int TDraw2D::LineCrossRect(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                           std::int64_t y3, std::int64_t x4, std::int64_t y4, std::int64_t& p1x, std::int64_t& p1y,
                           std::int64_t& p2x, std::int64_t& p2y)
{
  const std::int64_t minX = std::min(x3, x4), maxX = std::max(x3, x4);
  const std::int64_t minY = std::min(y3, y4), maxY = std::max(y3, y4);
  TZORPto64 found[2];
  int count = 0;
  const auto add = [&](std::int64_t x, std::int64_t y) {
    for (int i = 0; i < std::min(count, 2); ++i)
      if (found[i].X == x && found[i].Y == y) return;
    if (count < 2) found[count] = {x, y};
    ++count;
  };
  if (x1 != x2) {
    const real dx = Diff(x2, x1), dy = Diff(y2, y1);
    for (const std::int64_t edge : {minX, maxX}) {
      const real t = Diff(edge, x1) / dx;
      const real y = y1 + dy * t;
      if (0 <= t && t <= 1 && minY <= y && y <= maxY) add(edge, num::Round(y));
    }
  }
  if (y1 != y2) {
    const real dx = Diff(x2, x1), dy = Diff(y2, y1);
    for (const std::int64_t edge : {minY, maxY}) {
      const real t = Diff(edge, y1) / dy;
      const real x = x1 + dx * t;
      if (0 <= t && t <= 1 && minX <= x && x <= maxX) add(num::Round(x), edge);
    }
  }
  if (count >= 1) {
    p1x = found[0].X;
    p1y = found[0].Y;
  }
  if (count >= 2) {
    p2x = found[1].X;
    p2y = found[1].Y;
  }
  return std::min(count, 2);
}

int TDraw2D::CircleCrossCircle(std::int64_t c1x, std::int64_t c1y, std::int64_t r1, std::int64_t c2x,
                               std::int64_t c2y, std::int64_t r2, std::int64_t& p1x, std::int64_t& p1y,
                               std::int64_t& p2x, std::int64_t& p2y)
{
  real p[4];
  const int n = CircleCircle(c1x, c1y, r1, c2x, c2y, r2, 1, p);
  if (n == 0) return 0;
  p1x = num::Round(p[0]);
  p1y = num::Round(p[1]);
  p2x = num::Round(p[2]);
  p2y = num::Round(p[3]);
  return n;
}

int TDraw2D::CircleCircleIntersections(double c1x, double c1y, double r1, double c2x, double c2y, double r2,
                                       double& px1, double& py1, double& px2, double& py2)
{
  real p[4];
  const int n = CircleCircle(c1x, c1y, r1, c2x, c2y, r2, 5, p);
  if (n == 0) return 0;
  px1 = static_cast<double>(p[0]);
  py1 = static_cast<double>(p[1]);
  px2 = static_cast<double>(p[2]);
  py2 = static_cast<double>(p[3]);
  return n;
}

bool TDraw2D::LinePerpenFromPoint(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                  std::int64_t px, std::int64_t py, bool Cross, std::int64_t& xi, std::int64_t& yi)
{
  const auto within = [](std::int64_t v, std::int64_t a, std::int64_t b) {
    return std::min(a, b) <= v && v <= std::max(a, b);
  };
  std::int64_t fx, fy;
  if (x1 == x2) {
    if (px == x1) return false;
    fx = x1;
    fy = py;
  } else if (y1 == y2) {
    if (py == y1) return false;
    fx = px;
    fy = y1;
  } else {
    // The projection P1 + d ((P - P1) . d) / |d|^2 with d = P2 - P1, exact
    // before each coordinate is rounded once. (Deriving y from a rounded x
    // through the slope throws the foot far along a steep line.)
    const __int128 dx = static_cast<__int128>(x2) - x1, dy = static_cast<__int128>(y2) - y1;
    const __int128 dot = dx * (static_cast<__int128>(px) - x1) + dy * (static_cast<__int128>(py) - y1);
    const __int128 len2 = dx * dx + dy * dy;
    fx = x1 + RoundRatioTimes(dot, len2, dx);
    fy = y1 + RoundRatioTimes(dot, len2, dy);
  }
  if (Cross && !(within(fx, x1, x2) && within(fy, y1, y2))) return false;
  xi = fx;
  yi = fy;
  return true;
}
