#pragma once
// Private arithmetic shared by the draw2d_*.cpp files.

#include "foundation/numeric.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace draw2d {

using real = long double;

// The constants of the geometry: 2pi, pi/2 and the degree factors as doubles,
// pi as the extended value.
inline constexpr real kPi = 3.14159265358979323846264338327950288L;
inline constexpr real k2Pi = 6.283185307179586;
inline constexpr real kHalfPi = 1.5707963267948966;
inline constexpr real kRadToDeg = 57.29577951308232;
inline constexpr real kDegToRad = 0.017453292519943295;

// Difference of two coordinates without 64-bit overflow.
inline real Diff(std::int64_t a, std::int64_t b) noexcept { return static_cast<real>(a) - static_cast<real>(b); }

// Exact (b - a) x (c - a) for integer points: positive when a, b, c turn
// clockwise on the page. Exact for coordinates within +-2^62 base units
// (4.6 million km), which bounds every drawing.
inline __int128 Cross(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t cx,
                      std::int64_t cy) noexcept
{
  const __int128 ux = static_cast<__int128>(bx) - ax, uy = static_cast<__int128>(by) - ay;
  const __int128 vx = static_cast<__int128>(cx) - ax, vy = static_cast<__int128>(cy) - ay;
  return ux * vy - uy * vx;
}

// A 128-bit value clamped to the Int64 range.
inline std::int64_t Saturate(__int128 v) noexcept
{
  if (v > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
  if (v < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

// Circumcentre of three points, computed relative to the first so that large
// coordinates keep their precision. False (nothing written) when the points
// are collinear.
inline bool Circumcentre(real x1, real y1, real x2, real y2, real x3, real y3, real& cx, real& cy) noexcept
{
  const real bx = x2 - x1, by = y2 - y1, qx = x3 - x1, qy = y3 - y1;
  const real d = 2 * (bx * qy - by * qx);
  if (d == 0) return false;
  const real b2 = bx * bx + by * by, q2 = qx * qx + qy * qy;
  cx = x1 + (qy * b2 - by * q2) / d;
  cy = y1 + (bx * q2 - qx * b2) / d;
  return true;
}

// The circumcentre of three integer points; false for collinear points
// (tested exactly) or a centre beyond every range.
inline bool CircumcentreOf(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                           std::int64_t y3, real& cx, real& cy) noexcept
{
  if (Cross(x1, y1, x2, y2, x3, y3) == 0) return false;
  return Circumcentre(x1, y1, x2, y2, x3, y3, cx, cy) && std::isfinite(cx) && std::isfinite(cy);
}

// The quadratic |F + t D|^2 = r^2 of a line F + t D against a circle about
// the origin: a t^2 + b t + c = 0. The discriminant b^2 - 4ac is formed as
// 4(a r^2 - (D x F)^2), the same value without the cancellation of two huge
// terms when the line starts far from the circle.
struct TLineCircle {
  real a = 0, b = 0, disc = 0;

  TLineCircle(real dx, real dy, real fx, real fy, real r2) noexcept
      : TLineCircle(dx * dx + dy * dy, 2 * (dx * fx + dy * fy), dx * fy - dy * fx, r2)
  {
  }
  // The line through P1 and P2 against the circle about C: a, b and the cross
  // product taken exactly from the integer differences.
  static TLineCircle Through(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t cx,
                             std::int64_t cy, real r2) noexcept
  {
    const __int128 dx = static_cast<__int128>(x2) - x1, dy = static_cast<__int128>(y2) - y1;
    const __int128 fx = static_cast<__int128>(x1) - cx, fy = static_cast<__int128>(y1) - cy;
    return TLineCircle(static_cast<real>(dx * dx + dy * dy), 2 * static_cast<real>(dx * fx + dy * fy),
                       static_cast<real>(dx * fy - dy * fx), r2);
  }
  real Root(real sign) const noexcept { return (-b + sign * std::sqrt(disc)) / (2 * a); }

private:
  TLineCircle(real aA, real aB, real aCross, real r2) noexcept : a(aA), b(aB), disc(4 * (aA * r2 - aCross * aCross)) {}
};

// The offset of length aDist to the right of P1->P2 on the page (left for a
// negative distance). False when the segment has no length.
inline bool RightOffset(real x1, real y1, real x2, real y2, real aDist, real& ox, real& oy) noexcept
{
  const real nx = y1 - y2, ny = x2 - x1;
  const real len = std::sqrt(nx * nx + ny * ny);
  if (len == 0) return false;
  ox = aDist * nx / len;
  oy = aDist * ny / len;
  return true;
}

}  // namespace draw2d
