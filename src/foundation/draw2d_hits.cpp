// Hit tests of a pick against outlines, measures of a point against a line,
// and the rubber-band tests of window and crossing selections.

#include "foundation/draw2d.h"
#include "foundation/draw2d_internal.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace draw2d;

namespace {

// The coordinates are widened to floating point before subtracting, so points at opposite ends of
// the 64-bit range do not overflow.
real Dist(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  return std::hypot(Diff(x2, x1), Diff(y2, y1));
}

// ((dx / rx)^2 + (dy / ry)^2) with a zero radius standing for a flat
// ellipse: an offset of 0 along it adds nothing, any other puts the point
// outside.
real EllipseSum(real dx, real dy, real rx, real ry)
{
  const auto term = [](real d, real r) -> real {
    if (r == 0) return d == 0 ? 0 : std::numeric_limits<real>::infinity();
    const real q = d / r;
    return q * q;
  };
  return term(dx, rx) + term(dy, ry);
}

// Integer square root of a non-negative 128-bit value: exact below 2^124
// (segments shorter than 2^61 base units, far beyond any drawing), the
// floating-point root above.
unsigned __int128 Isqrt(unsigned __int128 v)
{
  if (v == 0) return 0;
  // The conversion to floating point may round, so the root is only a seed that can land on either
  // side of the true one. The two loops step it until r * r <= v < (r + 1) * (r + 1); for v = 24
  // that leaves 4, since 16 <= 24 < 25.
  unsigned __int128 r = static_cast<unsigned __int128>(std::sqrt(static_cast<real>(v)));
  if ((v >> 124) != 0) return r;
  while (r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

}  // namespace

// ---------------------------------------------------------------- point tests

bool TDraw2D::PointInLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t posX,
                          std::int64_t posY, std::int32_t gap)
{
  const real dx = Diff(x2, x1), dy = Diff(y2, y1);
  const real L = dx * dx + dy * dy;
  const real qx = Diff(posX, x1), qy = Diff(posY, y1);
  real d;
  if (L != 0) {
    // t is the foot of the perpendicular as a fraction of the segment. Clamping it makes the
    // distance beyond an end that of the end point: for (0,0)-(10,0) and a pick at (13,4), t = 1.3
    // becomes 1 and d = hypot(3, 4) = 5, a hit for a gap of 5.
    const real t = std::clamp((dx * qx + dy * qy) / L, real(0), real(1));
    d = std::hypot(qx - t * dx, qy - t * dy);
  } else {
    // Both ends coincide, so there is no direction to project on and the division by L must be
    // avoided; the segment counts as a point.
    d = std::hypot(qx, qy);
  }
  return d <= gap;
}

// Two tests must both pass: the segment's bounding box widened by the rounded tolerance limits the
// hit along the segment, and the cross product limits the distance from its line.
bool TDraw2D::PointOnSegment(std::int64_t aX, std::int64_t aY, std::int64_t aSX, std::int64_t aSY, std::int64_t aEX,
                             std::int64_t aEY, double aTol)
{
  // The widening is a saturated 64-bit value; the box test runs in 128 bits.
  const __int128 k = num::Round(aTol);
  const auto inBox = [k](__int128 v, __int128 a, __int128 b) {
    return std::min(a, b) - k <= v && v <= std::max(a, b) + k;
  };
  if (!inBox(aX, aSX, aEX) || !inBox(aY, aSY, aEY)) return false;
  const real ex = Diff(aEX, aSX), ey = Diff(aEY, aSY);
  const real len = std::hypot(ex, ey);
  if (len >= 1e-9L) {
    const real cross = ey * Diff(aX, aSX) - ex * Diff(aY, aSY);
    // |cross| / len is the distance from the line; multiplying the tolerance by len compares the
    // same thing without a division.
    return aTol * len >= std::fabs(cross);
  }
  // The ends coincide here, so the tolerance applies to each axis separately, giving a square
  // around the point.
  return std::fabs(Diff(aX, aSX)) <= aTol && std::fabs(Diff(aY, aSY)) <= aTol;
}

// Tests the filled disc: the centre and everything within the radius plus the gap hits, the rim
// included.
bool TDraw2D::PointInCircle(std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t posX, std::int64_t posY,
                            std::int32_t gap)
{
  return Dist(cx, cy, posX, posY) <= static_cast<real>(r) + gap;
}

// Tests only a band around the outline, both limits included. With a gap of at least the radius
// the lower limit is no longer positive, and the centre hits as well.
bool TDraw2D::PointOnCircle(std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t posX, std::int64_t posY,
                            std::int32_t gap)
{
  const real d = Dist(cx, cy, posX, posY);
  return static_cast<real>(r) - gap <= d && d <= static_cast<real>(r) + gap;
}

bool TDraw2D::PointInEllipse(std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry, std::int64_t posX,
                             std::int64_t posY)
{
  return EllipseSum(Diff(posX, cx), Diff(posY, cy), rx, ry) <= 1;
}

// The hit zone is the ring between the ellipse grown by h and the one shrunk by h. With both radii
// 10 and a gap of 4, h is 2: an offset of 12 along an axis hits, while 8 lies on the inner ellipse
// and does not.
bool TDraw2D::PointOnEllipse(std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry, std::int64_t posX,
                             std::int64_t posY, std::int32_t gap)
{
  const real h = gap / 2;  // integer division, toward zero
  const real dx = Diff(posX, cx), dy = Diff(posY, cy);
  if (!(EllipseSum(dx, dy, rx + h, ry + h) <= 1)) return false;
  // A shrunk ellipse with a zero radius has no inside: the point is outside it.
  if (rx - h == 0 || ry - h == 0) return true;
  return EllipseSum(dx, dy, rx - h, ry - h) > 1;
}

bool TDraw2D::PointInArc(std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t posX, std::int64_t posY,
                         std::int32_t aGap, double dgAngStart, double dgAngSweep)
{
  const real d = Dist(cx, cy, posX, posY);
  if (!(static_cast<real>(r) - aGap <= d && d <= static_cast<real>(r) + aGap)) return false;
  const double a = NormalizeAngle(static_cast<double>(std::atan2(Diff(posY, cy), Diff(posX, cx))));
  // The sweep runs downward from the start angle, in radians, so it has to be zero or negative: a
  // start of 1.5 with a sweep of -1 accepts 0.5 to 1.5. A positive sweep leaves an empty range.
  return static_cast<real>(dgAngStart) + dgAngSweep <= a && a <= dgAngStart;
}

bool TDraw2D::PointInBezier(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                            std::int64_t y3, std::int64_t x4, std::int64_t y4, std::int64_t x, std::int64_t y,
                            std::int32_t gap)
{
  // Sampled relative to the pick so that large coordinates keep their precision.
  const real ax = Diff(x1, x), ay = Diff(y1, y), bx = Diff(x2, x), by = Diff(y2, y);
  const real cx = Diff(x3, x), cy = Diff(y3, y), dx = Diff(x4, x), dy = Diff(y4, y);
  for (int i = 0; i <= 100; ++i) {
    const real t = i / 100.0L, u = 1 - t;
    // The cubic Bernstein weights, which sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and
    // 0.125.
    const real w1 = u * u * u, w2 = 3 * t * u * u, w3 = 3 * t * t * u, w4 = t * t * t;
    const real px = w1 * ax + w2 * bx + w3 * cx + w4 * dx;
    const real py = w1 * ay + w2 * by + w3 * cy + w4 * dy;
    // The control points are relative to the pick, so the length of (px, py) is already the
    // distance to it. The comparison is strict: a gap of 0 never hits.
    if (std::hypot(px, py) < gap) return true;
  }
  return false;
}

// The zone is an open square, not a circle: with a gap of 5, integer offsets up to 4 on both axes
// hit and 5 does not.
bool TDraw2D::CursorOnPos(std::int64_t x1, std::int64_t y1, std::int64_t posX, std::int64_t posY, std::int32_t gap)
{
  return std::fabs(Diff(posX, x1)) < gap && std::fabs(Diff(posY, y1)) < gap;
}

bool TDraw2D::CursorOnPosS(std::int32_t x1, std::int32_t y1, std::int32_t gap, float posX, float posY)
{
  // Widening before applying the gap keeps the sums from overflowing 32 bits.
  const real l = static_cast<real>(x1) - gap, r = static_cast<real>(x1) + gap;
  const real t = static_cast<real>(y1) - gap, b = static_cast<real>(y1) + gap;
  return l < posX && posX < r && t < posY && posY < b;
}

bool TDraw2D::PosPoint(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t px,
                       std::int64_t py)
{
  // This test comes before the vertical one, so two coinciding points are judged by y. Points on
  // the line itself give false in all three cases.
  if (y1 == y2) return py < y1;
  if (x1 == x2) return px > x1;
  // py < y1 + m (px - x1), the line taken relative to P1.
  const real m = Diff(y2, y1) / Diff(x2, x1);
  return Diff(py, y1) < m * Diff(px, x1);
}

std::int64_t TDraw2D::PointSide(std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2, std::int64_t PX,
                                std::int64_t PY)
{
  // (Y1 - Y2)(PX - X1) + (X2 - X1)(PY - Y1) = (P2 - P1) x (P - P1).
  return Saturate(Cross(X1, Y1, X2, Y2, PX, PY));
}

std::int64_t TDraw2D::DistancePointToLine(std::int64_t pX, std::int64_t pY, std::int64_t ax1, std::int64_t ay1,
                                          std::int64_t ax2, std::int64_t ay2)
{
  // |(A2 - A1) x (P - A1)| div Trunc(|A2 - A1|), exactly in 128 bits.
  const __int128 dx = static_cast<__int128>(ax2) - ax1, dy = static_cast<__int128>(ay2) - ay1;
  // Magnitudes are taken as unsigned because only the squares matter for the length.
  const unsigned __int128 ux = static_cast<unsigned __int128>(dx < 0 ? -dx : dx);
  const unsigned __int128 uy = static_cast<unsigned __int128>(dy < 0 ? -dy : dy);
  const unsigned __int128 len = Isqrt(ux * ux + uy * uy);
  if (len == 0) return 0;
  const __int128 cross = Cross(ax1, ay1, ax2, ay2, pX, pY);
  const unsigned __int128 num = static_cast<unsigned __int128>(cross < 0 ? -cross : cross);
  // For the line (0,0)-(3,4) and the point (10,0) the cross product is -40 and the length 5,
  // giving 8. The line is taken as endless, not cut off at A1 and A2.
  const unsigned __int128 q = num / len;
  // A quotient of 2^63 or more does not fit the signed result and is held at its maximum.
  return q >> 63 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(q);
}

// Gives the unsigned angle at A1 between the directions to A2 and to P, from 0 to 180 degrees; the
// side of the line is not told apart. It is 0 when A2 or P coincides with A1.
double TDraw2D::AnglePointToLine(std::int64_t pX, std::int64_t pY, std::int64_t ax1, std::int64_t ay1,
                                 std::int64_t ax2, std::int64_t ay2)
{
  const real ux = Diff(ax2, ax1), uy = Diff(ay2, ay1), vx = Diff(pX, ax1), vy = Diff(pY, ay1);
  const real lengths = std::hypot(ux, uy) * std::hypot(vx, vy);
  if (lengths == 0) return 0;
  // Rounding can carry the cosine a hair past 1; ArcCos would give NaN there.
  const real c = std::clamp((ux * vx + uy * vy) / lengths, real(-1), real(1));
  return static_cast<double>(std::acos(c) * kRadToDeg);
}

// ---------------------------------------------------------------- rubber-band tests

bool TDraw2D::RectangleIntersectLine(std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2,
                                     const TZORRect& aRect)
{
  // The rectangle is used as passed, so this test and the axis-parallel branches need Left <=
  // Right and Top <= Bottom.
  const auto inside = [&aRect](std::int64_t x, std::int64_t y) {
    return aRect.Left <= x && x <= aRect.Right && aRect.Top <= y && y <= aRect.Bottom;
  };
  if (inside(X1, Y1) || inside(X2, Y2)) return true;
  if (X1 != X2 && Y1 != Y2) {
    const real dx = Diff(X2, X1), dy = Diff(Y2, Y1);
    // Parameters along the segment at which it meets the lines of the four sides. For the
    // rectangle 0..10 by 0..10 and the segment (-5,5)-(5,15), x is in range for t from 0.5 to 1.5
    // and y for -0.5 to 0.5; they share t = 0.5, the corner (0,10), which counts as a hit.
    real tx1 = Diff(aRect.Left, X1) / dx, tx2 = Diff(aRect.Right, X1) / dx;
    real ty1 = Diff(aRect.Top, Y1) / dy, ty2 = Diff(aRect.Bottom, Y1) / dy;
    // A segment running toward smaller coordinates meets the far side first, so each pair is put
    // in ascending order.
    if (tx1 > tx2) std::swap(tx1, tx2);
    if (ty1 > ty2) std::swap(ty1, ty2);
    if (tx1 > ty2 || ty1 > tx2) return false;
    // The shared interval belongs to the endless line; it must also reach into 0..1 to lie on the
    // segment.
    return std::max(tx1, ty1) <= 1 && std::min(tx2, ty2) >= 0;
  }
  if (Y1 == Y2 && X1 != X2)
    return aRect.Top <= Y1 && Y1 <= aRect.Bottom && std::max(X1, X2) >= aRect.Left && std::min(X1, X2) <= aRect.Right;
  if (X1 == X2)
    return aRect.Left <= X1 && X1 <= aRect.Right && std::max(Y1, Y2) >= aRect.Top && std::min(Y1, Y2) <= aRect.Bottom;
  return false;
}

bool TDraw2D::ArcIntersectsRect(std::int64_t CenterX, std::int64_t CenterY, std::int64_t Radius, double StartAngle,
                                double EndAngle, const TZORRect& Rect)
{
  const double s = NormalizeAngle(StartAngle), e = NormalizeAngle(EndAngle);
  TZORRect n = Rect;
  // The copy is put in order because the inside test and the edge list rely on it, and the
  // caller's rectangle is const.
  n.NormalizeRect();
  // Everything relative to the centre.
  const real l = Diff(n.Left, CenterX), r = Diff(n.Right, CenterX);
  const real t = Diff(n.Top, CenterY), b = Diff(n.Bottom, CenterY);
  const real R = Radius;
  const auto inside = [&](real x, real y) { return l <= x && x <= r && t <= y && y <= b; };
  // An arc lying wholly within the rectangle crosses no edge, so its end points are tested first.
  // After that, a hit requires the arc to cross an edge; a rectangle entirely inside the circle
  // gives false.
  if (inside(R * std::cos(static_cast<real>(s)), R * std::sin(static_cast<real>(s))) ||
      inside(R * std::cos(static_cast<real>(e)), R * std::sin(static_cast<real>(e))))
    return true;
  // Edges top, right, bottom, left as (A, B).
  const real edges[4][4] = {{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}};
  for (const auto& ed : edges) {
    const TLineCircle q(ed[2] - ed[0], ed[3] - ed[1], ed[0], ed[1], R * R);
    // Skips an edge whose line misses the circle, and an edge of no length, for which Root would
    // divide by zero.
    if (!(q.disc >= 0) || q.a == 0) continue;
    for (const real sign : {real(1), real(-1)}) {
      const real u = q.Root(sign);
      // Keeps crossings on the edge itself. With R = 5 and the edge (3,0)-(3,10) the roots are 0.4
      // and -0.4; only the first stays, at (3,4).
      if (!(0 <= u && u <= 1)) continue;
      const real x = ed[0] + u * (ed[2] - ed[0]), y = ed[1] + u * (ed[3] - ed[1]);
      const double ang = NormalizeAngle(static_cast<double>(std::atan2(y, x)));
      if (AngleInArc(ang, s, e)) return true;
    }
  }
  return false;
}

bool TDraw2D::EllipseIntersectsRect(std::int64_t CenterX, std::int64_t CenterY, std::int64_t RadiusX,
                                    std::int64_t RadiusY, const TZORRect& Rect)
{
  // The ellipse sum squares the radii, which would hide a negative sign, so these are refused
  // first.
  if (RadiusX < 0 || RadiusY < 0) return false;
  TZORRect n = Rect;
  n.NormalizeRect();
  if (RadiusX == 0 && RadiusY == 0) return n.Contains(CenterX, CenterY);
  const TZORRect box{CenterX - RadiusX, CenterY - RadiusY, CenterX + RadiusX, CenterY + RadiusY};
  if (!box.IntersectsWith(n)) return false;
  // Clamping the centre gives the rectangle's point with the smallest offset on both axes, hence
  // the smallest ellipse sum. std::clamp needs ordered bounds, which the normalized copy supplies.
  const std::int64_t nx = std::clamp(CenterX, n.Left, n.Right), ny = std::clamp(CenterY, n.Top, n.Bottom);
  // Here the ellipse is filled, so a rectangle wholly inside it hits. With radii 10 and 5 about
  // the origin and a rectangle starting at (8,4), the boxes overlap but 0.64 + 0.64 = 1.28 is a
  // miss.
  return PointInEllipse(CenterX, CenterY, RadiusX, RadiusY, nx, ny);
}
