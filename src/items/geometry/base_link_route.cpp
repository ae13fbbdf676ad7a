// The connector's route: the link points of the elbow, step, arc and rounded
// kinds rebuilt from the two ends and the sides of their anchors, the arc
// fitted through the ends and its apex, and the direction of the arrow heads.
//
// Anchor sides by index: 1 to 5 the top edge (1 and 5 the top corners), 5 to
// 9 the right edge, 9 to 13 the bottom edge, 13 to 16 and 1 the left edge;
// placed symbols number their anchors from 51 and a point's single anchor is
// 0. The corners belong to two sides: the rules are tried in a fixed order.
//
// Everything runs in 64-bit integers (halves and divisions truncate toward
// zero), so routes of large drawings come out as they do for small ones.

#include "items/geometry/base_link.h"

#include "document/base_label.h"
#include "document/settings.h"
#include "foundation/draw2d.h"
#include "foundation/numeric.h"
#include "foundation/units.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

bool In(std::int32_t aValue, std::int32_t aLow, std::int32_t aHigh)
{
  return aLow <= aValue && aValue <= aHigh;
}

bool Top(std::int32_t i) { return In(i, 1, 5); }
bool Right(std::int32_t i) { return In(i, 5, 9); }
bool Bottom(std::int32_t i) { return In(i, 9, 13); }
bool Left(std::int32_t i) { return i == 1 || In(i, 13, 16); }

}  // namespace

void TKVNBaseLink::CalcLinkPoints(bool aUpdate)
{
  using enum TZOLinkType;
  if (fLinkType == ltDirLine || fLinkType == ltCurve || fLinkType == ltPolyline) return;
  if (!ReadEnds()) return;
  const std::int64_t x1 = p1.X, y1 = p1.Y, x2 = p2.X, y2 = p2.Y;
  const std::int32_t F = fFromIndex, T = fToIndex;
  const std::int64_t g = ZOLab().Settings()->BaseLinkGap();
  const auto set = [this](std::initializer_list<TZORPto> aPoints) { fLinkPoints.assign(aPoints); };
  // Halfway between the ends along X, from the smaller end.
  const std::int64_t xm = std::min(x1, x2) + std::llabs(x2 - x1) / 2;

  switch (fLinkType) {
    case ltLeftRightTopBottom:
      if (y1 != y2) set({{x2, y1}});
      else fLinkPoints.clear();
      break;
    case ltTopBottomLeftRight:
      if (y1 != y2) set({{x1, y2}});
      else fLinkPoints.clear();
      break;
    case ltStepLineTwoPto:
      if (In(F, 1, 50) || In(T, 1, 50)) {
        if (Top(F) && Top(T)) {
          const std::int64_t m = std::min(y1, y2) - g;
          set({{x1, m}, {x2, m}});
        } else if (Right(F) && Left(T)) {
          if (y1 == y2) fLinkPoints.clear();
          else set({{xm, y1}, {xm, y2}});
        } else if (Bottom(F) && Bottom(T)) {
          const std::int64_t m = std::max(y1, y2) + g;
          set({{x1, m}, {x2, m}});
        } else if (Top(F) && Left(T)) {
          set({{x1, y2}});
        } else if (Top(F) && Bottom(T)) {
          const std::int64_t ym = y2 + (y1 - y2) / 2;
          set({{x1, ym}, {x2, ym}});
        } else if (Right(F) && Top(T)) {
          set({{x2, y1}});
        } else if (Bottom(F) && Top(T)) {
          const std::int64_t ym = y1 + (y2 - y1) / 2;
          set({{x1, ym}, {x2, ym}});
        } else if (Top(F) && Right(T)) {
          set({{x1, y2}});
        }
        // Other pairs of sides keep the points they have.
      } else if (x1 == x2 || y1 == y2) {
        fLinkPoints.clear();
      } else {
        set({{xm, y1}, {xm, y2}});
      }
      break;
    case ltArc: {
      const long double half = static_cast<long double>(std::llabs(x2 - x1)) / 2;
      set({{num::Round(std::min(x1, x2) + half), std::max(y1, y2) - g}});
      break;
    }
    case ltRoundCorner: {
      const std::int64_t a = std::llabs(x2 - x1), b = std::llabs(y2 - y1);
      const std::int64_t s = a / 20, h = b / 20;
      const std::int64_t xr = num::Round((static_cast<long double>(x1) + x2) / 2);
      const std::int64_t yr = num::Round((static_cast<long double>(y1) + y2) / 2);
      const std::int64_t dx = x2 >= x1 ? 1 : -1, dy = y2 >= y1 ? 1 : -1;
      set({{x1 + dx * s, y1},
           {x1 + dx * 2 * s, y1},
           {x1 + dx * 3 * s, y1},
           {xr - dx * (a / 60), y1 + dy * (b / 80)},
           {xr - dx * (a / 80), y1 + dy * (b / 60)},
           {xr, yr - dy * 2 * h},
           {xr, yr - dy * h},
           {xr, yr + dy * h},
           {xr, yr + dy * 2 * h},
           {xr + dx * (a / 80), y2 - dy * (b / 60)},
           {xr + dx * (a / 60), y2 - dy * (b / 80)},
           {x2 - dx * 3 * s, y2},
           {x2 - dx * 2 * s, y2},
           {x2 - dx * s, y2}});
      break;
    }
    default: break;
  }
  if (aUpdate) CalcBounds();
}

void TKVNBaseLink::FitArc()
{
  if (!ReadEnds()) return;
  // From the end with the smaller X (the start when both are level) through
  // the apex to the other end; three points on one line keep the old arc, and
  // so do points so nearly on one line that the circle would leave the drawing
  // range (the record could not be read back).
  const bool startLeft = p1.X <= p2.X;
  const TZORBase& a = startLeft ? p1 : p2;
  const TZORBase& c = startLeft ? p2 : p1;
  const TZORPto apex = GetLinkPoint(1);
  std::int64_t cx = 0, cy = 0, r = 0;
  double start = 0, end = 0, sweep = 0;
  bool clockWise = false;
  if (!TDraw2D::ArcThreePoints(a.X, a.Y, apex.bX, apex.bY, c.X, c.Y, cx, cy, r, start, end, sweep, clockWise) ||
      !IsValidCoordinate(cx) || !IsValidCoordinate(cy) || !IsValidCoordinate(r))
    return;
  fCx = cx;
  fCy = cy;
  fRadio = r;
  fStart = start;
  fEnd = end;
  fSweep = sweep;
  fClockWise = clockWise;
}

void TKVNBaseLink::Recalc(std::uint8_t aMode)
{
  using enum TZOLinkType;
  switch (fLinkType) {
    case ltLeftRightTopBottom:
    case ltTopBottomLeftRight:
    case ltStepLineTwoPto:
    case ltRoundCorner: CalcLinkPoints(false); break;
    // The ends are read afresh, so the arc follows the items at once.
    case ltArc: FitArc(); break;
    default: break;
  }
  CalcBounds();
}

// ---------------------------------------------------------------- terminator directions

void TKVNBaseLink::TermDirection(bool aStart, bool& aByAngle, double& aAngle, TZORBase& aNeighbour) const
{
  using enum TZOLinkType;
  const TZORBase& end = aStart ? p1 : p2;
  const TZORBase& other = aStart ? p2 : p1;
  aByAngle = false;
  aAngle = 0;
  aNeighbour = other;
  switch (fLinkType) {
    case ltArc: {
      // theta is the direction of travel of an anticlockwise arc at the end;
      // a clockwise arc runs the other way. The head points out of the arc:
      // against the travel at the arc's first end, with it at the last.
      aByAngle = true;
      const double theta = std::atan2(static_cast<double>(fCx - end.X), static_cast<double>(end.Y - fCy));
      const bool arcStart = aStart == (p1.X <= p2.X);
      aAngle = fClockWise == arcStart ? theta : theta + std::numbers::pi;
      return;
    }
    case ltCurve: aNeighbour = aStart ? pa : pb; return;
    case ltDirLine: return;
    default:
      if (!fLinkPoints.empty()) {
        const TZORPto& q = aStart ? fLinkPoints.front() : fLinkPoints.back();
        aNeighbour = {q.bX, q.bY};
      }
      return;
  }
}

bool TKVNBaseLink::CalcArrow(const TZORPto& aEnd, const TZORPto& aNeighbour, std::int64_t& x1p, std::int64_t& y1p,
                             std::int64_t& x2p, std::int64_t& y2p, std::int32_t aSize, std::int16_t aOwnIndex) const
{
  using enum TZOLinkType;
  constexpr float kOpening = 8;  // half-angle pi / 8
  switch (fLinkType) {
    case ltLeftRightTopBottom:
    case ltTopBottomLeftRight:
    case ltStepLineTwoPto:
    case ltCurve: {
      // Square to the side of the item the end sits on.
      const std::int32_t i = aOwnIndex;
      TZORAngle axis = TZORAngle::ag0;
      if (In(i, 2, 4)) axis = TZORAngle::ag270;
      else if (In(i, 6, 8)) axis = TZORAngle::ag180;
      else if (In(i, 10, 12)) axis = TZORAngle::ag90;
      else if (i == 1 || i == 5) axis = In(fFromIndex, 1, 5) ? TZORAngle::ag270 : TZORAngle::ag0;
      return TDraw2D::DrawArrow(aEnd.bX, aEnd.bY, aSize, axis, x1p, y1p, x2p, y2p, kOpening);
    }
    case ltArc: {
      // Along the tangent, out of the arc (TermDirection).
      bool byAngle = false;
      double angle = 0;
      TZORBase unused;
      TermDirection(aEnd.bX == p1.X && aEnd.bY == p1.Y, byAngle, angle, unused);
      const long double h = std::numbers::pi_v<long double> / kOpening;
      x1p = aEnd.bX - num::Round(aSize * std::cos(angle - h));
      y1p = aEnd.bY - num::Round(aSize * std::sin(angle - h));
      x2p = aEnd.bX - num::Round(aSize * std::cos(angle + h));
      y2p = aEnd.bY - num::Round(aSize * std::sin(angle + h));
      return aSize > 0;
    }
    default:
      return TDraw2D::DrawArrow(aNeighbour.bX, aNeighbour.bY, aEnd.bX, aEnd.bY, aSize, x1p, y1p, x2p, y2p, kOpening);
  }
}
