/*
 * Computes the eight points a dimension is built from, either from two lines and a picked point or
 * from a circle and an angle, and returns them by value without touching any document. Both
 * functions fill parallel X and Y arrays in which a slot's index fixes its role, so several slots
 * hold the same point on purpose. Trigonometry runs in floating point and each result is rounded
 * back to whole coordinates.
 */
#include "document/dim_construction.h"

#include "foundation/draw2d.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

std::optional<TKVNDimConstruction> TKVNDimConstruction::Angle(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                                              std::int64_t y2, std::int64_t x3, std::int64_t y3,
                                                              std::int64_t x4, std::int64_t y4, std::int64_t pX,
                                                              std::int64_t pY)
{
  std::int64_t ix = 0, iy = 0;
  if (!TDraw2D::IntersectLines(x1, y1, x2, y2, x3, y3, x4, y4, false, false, ix, iy)) return std::nullopt;
  const long double dx = static_cast<long double>(pX - ix), dy = static_cast<long double>(pY - iy);
  const double aP = TDraw2D::NormalizeAngle(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
  // Each line's direction that makes at most a right angle with I -> P.
  const auto side = [&](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    double a = std::atan2(static_cast<double>(by - ay), static_cast<double>(bx - ax));
    // A negative dot product means the direction points away from P, so the opposite ray of the
    // same line is taken.
    if (dx * static_cast<long double>(bx - ax) + dy * static_cast<long double>(by - ay) < 0)
      a = TDraw2D::NormalizeAngle(a + std::numbers::pi);
    return a;
  };
  const double a1 = side(x1, y1, x2, y2);
  const double a2 = side(x3, y3, x4, y4);
  // Both sweeps are measured from a1, and P lies between the rays when its sweep is no larger than
  // that of a2. With rays at 180 and 90 degrees and P at 126.87, d2 is 270 and dP is 306.87, so
  // the arc starts at 90 and ends at 180.
  double d2 = a2 - a1;
  if (d2 < 0) d2 += 2 * std::numbers::pi;
  double dP = aP - a1;
  if (dP < 0) dP += 2 * std::numbers::pi;
  const double start = dP <= d2 ? a1 : a2;
  const double end = dP <= d2 ? a2 : a1;
  // A radius of at least 1 keeps the arc ends off the intersection when P falls exactly on it.
  const double r = std::max(1.0L, std::sqrt(dx * dx + dy * dy));
  TKVNDimConstruction d;
  d.Type = TZODimType::dmtAngle;
  const std::int64_t xs[] = {x1, x2, x3, x4};
  const std::int64_t ys[] = {y1, y2, y3, y4};
  for (int k = 0; k < 4; ++k) {
    d.X[k] = xs[k];
    d.Y[k] = ys[k];
  }
  // Slots 4 to 6 lie on the circle through P: arc start, arc end and P's own direction. Slot 7
  // keeps P unrounded.
  const double angles[] = {start, end, aP};
  for (int k = 0; k < 3; ++k) {
    d.X[4 + k] = ix + num::Round(r * std::cos(angles[k]));
    d.Y[4 + k] = iy + num::Round(r * std::sin(angles[k]));
  }
  d.X[7] = pX;
  d.Y[7] = pY;
  return d;
}

TKVNDimConstruction TKVNDimConstruction::Radial(TZODimType aType, std::int64_t cx, std::int64_t cy, std::int64_t R,
                                                float aAngle, float aExtSize, std::int64_t aDrawScale)
{
  const double c = std::cos(static_cast<double>(aAngle)), s = std::sin(static_cast<double>(aAngle));
  const std::int64_t px = cx + num::Round(c * static_cast<double>(R));
  const std::int64_t py = cy + num::Round(s * static_cast<double>(R));
  // The shoulder runs to the left when the point lies left of the centre.
  const auto shoulder = [c](std::int64_t x, std::int64_t len) { return c < 0 ? x - len : x + len; };
  TKVNDimConstruction d;
  d.Type = aType;
  const auto set = [&d](std::initializer_list<std::pair<std::int64_t, std::int64_t>> aPoints) {
    int k = 0;
    for (const auto& [x, y] : aPoints) {
      d.X[k] = x;
      d.Y[k] = y;
      ++k;
    }
  };
  switch (aType) {
    case TZODimType::dmtRadial1: {
      // The shoulder is twice the extension size, turned from millimetres to micrometres: 5 gives
      // 10000.
      const std::int64_t ex = shoulder(px, num::Round(static_cast<long double>(aExtSize) * 1000 * 2));
      set({{cx, cy}, {px, py}, {px, py}, {ex, py}, {cx, cy}, {px, py}, {px, py}, {ex, py}});
      break;
    }
    case TZODimType::dmtDiameter1: {
      const std::int64_t nx = cx - num::Round(static_cast<double>(R) * c);
      const std::int64_t ny = cy - num::Round(static_cast<double>(R) * s);
      const std::int64_t ex = shoulder(px, num::Round(static_cast<long double>(aExtSize) * 1000 * 2));
      set({{px, py}, {nx, ny}, {px, py}, {ex, py}, {px, py}, {nx, ny}, {nx, ny}, {ex, py}});
      break;
    }
    default: {  // dmtRadial2, dmtDiameter2
      // Here the drawing scale replaces the fixed 1000, and the leader first runs len outward
      // along the radius to Q before the shoulder of 2 * len turns horizontal.
      const std::int64_t len = num::Round(static_cast<long double>(aExtSize) * aDrawScale);
      const std::int64_t qx = px + num::Round(c * static_cast<double>(len));
      const std::int64_t qy = py + num::Round(s * static_cast<double>(len));
      const std::int64_t ex = shoulder(qx, 2 * len);
      set({{cx, cy}, {px, py}, {qx, qy}, {ex, qy}, {cx, cy}, {px, py}, {px, py}, {ex, qy}});
      break;
    }
  }
  return d;
}
