// Circles and arcs through picked points, and the angle arithmetic of arcs.

#include "foundation/draw2d.h"
#include "foundation/draw2d_internal.h"

#include <cmath>

using namespace draw2d;

namespace {

// Fits circles and arcs to two or three points and does the angle arithmetic that goes with them.
// The three-point routines get a centre in extended precision, return false when none is found or
// the result is not finite, and only then round it into the caller's integer or float type. The
// arc versions measure their angles from that stored centre, not the exact one. The remaining
// functions work on angles alone, in radians unless degrees are asked for.
bool Finite(real a, real b, real c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

// The centre, the radius to P2 and the angles of an arc through three integer
// points, with the centre (cx, cy) already stored in the caller's type.
void ArcAngles(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
               std::int64_t y3, real cx, real cy, double& angStart, double& angEnd, double& angSweep,
               bool& ClockWise)
{
  angStart = TDraw2D::NormalizeAngle(static_cast<double>(std::atan2(y1 - cy, x1 - cx)));
  angEnd = TDraw2D::NormalizeAngle(static_cast<double>(std::atan2(y3 - cy, x3 - cx)));
  ClockWise = Cross(x1, y1, x2, y2, x3, y3) > 0;
  real sweep = static_cast<real>(angEnd) - angStart;
  // ClockWise goes with growing angle, so its sweep is made positive and the other negative. From
  // 3pi/2 to pi/2 the raw -pi becomes pi when clockwise and stays -pi otherwise.
  if (ClockWise && sweep < 0) sweep += k2Pi;
  else if (!ClockWise && sweep > 0) sweep -= k2Pi;
  angSweep = static_cast<double>(sweep);
}

// The circumcentre of three integer points and the radius to P2.
bool ArcCircle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3, std::int64_t y3,
               real& cx, real& cy, real& r)
{
  if (!CircumcentreOf(x1, y1, x2, y2, x3, y3, cx, cy)) return false;
  r = std::hypot(x2 - cx, y2 - cy);
  // A centre that is not finite makes the radius so too, so this one test covers all three values.
  return std::isfinite(r);
}

}  // namespace

// ---------------------------------------------------------------- circles and arcs

bool TDraw2D::CircleTwoPoints(double x1, double y1, double x2, double y2, std::int64_t& cx, std::int64_t& cy,
                              std::int64_t& r)
{
  const real mx = (static_cast<real>(x1) + x2) / 2, my = (static_cast<real>(y1) + y2) / 2;
  cx = num::Round(mx);
  cy = num::Round(my);
  // Measured from the unrounded midpoint, so rounding the centre does not alter the radius; the
  // float overload measures from its stored centre instead.
  r = num::Round(std::hypot(x1 - mx, y1 - my));
  return true;
}

bool TDraw2D::CircleTwoPoints(double x1, double y1, double x2, double y2, float& cx, float& cy, float& r)
{
  cx = num::AsSingle((static_cast<real>(x1) + x2) / 2);
  cy = num::AsSingle((static_cast<real>(y1) + y2) / 2);
  r = static_cast<float>(num::Round(std::hypot(x1 - static_cast<real>(cx), y1 - static_cast<real>(cy))));
  return true;
}

bool TDraw2D::CircleThreePoints(double x1, double y1, double x2, double y2, double x3, double y3, std::int64_t& cx,
                                std::int64_t& cy, std::int64_t& r)
{
  real mx, my;
  if (!Circumcentre(x1, y1, x2, y2, x3, y3, mx, my)) return false;
  const real rr = std::hypot(x1 - mx, y1 - my);
  if (!Finite(mx, my, rr)) return false;
  cx = num::Round(mx);
  cy = num::Round(my);
  r = num::Round(rr);
  // A radius that rounds to zero is refused, but the outputs have been written by then.
  return r > 0;
}

bool TDraw2D::CircleThreePoints(double x1, double y1, double x2, double y2, double x3, double y3, float& cx,
                                float& cy, float& r)
{
  real mx, my;
  if (!Circumcentre(x1, y1, x2, y2, x3, y3, mx, my)) return false;
  const real rr = std::hypot(x1 - mx, y1 - my);
  if (!Finite(mx, my, rr)) return false;
  cx = num::AsSingle(mx);
  cy = num::AsSingle(my);
  const std::int64_t rounded = num::Round(rr);
  r = static_cast<float>(rounded);
  return rounded > 0;
}

bool TDraw2D::ArcThreePoints(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                             std::int64_t y3, std::int64_t& cx, std::int64_t& cy, std::int64_t& r, double& angStart,
                             double& angEnd, double& angSweep, bool& ClockWise)
{
  real mx, my, rr;
  if (!ArcCircle(x1, y1, x2, y2, x3, y3, mx, my, rr)) return false;
  cx = num::Round(mx);
  cy = num::Round(my);
  r = num::Round(rr);
  ArcAngles(x1, y1, x2, y2, x3, y3, cx, cy, angStart, angEnd, angSweep, ClockWise);
  return true;
}

bool TDraw2D::ArcThreePoints(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                             std::int64_t y3, float& cx, float& cy, float& r, double& angStart, double& angEnd,
                             double& angSweep, bool& ClockWise)
{
  real mx, my, rr;
  if (!ArcCircle(x1, y1, x2, y2, x3, y3, mx, my, rr)) return false;
  cx = num::AsSingle(mx);
  cy = num::AsSingle(my);
  r = num::AsSingle(rr);
  ArcAngles(x1, y1, x2, y2, x3, y3, cx, cy, angStart, angEnd, angSweep, ClockWise);
  return true;
}

// ---------------------------------------------------------------- angles

double TDraw2D::NormalizeAngle(double angle)
{
  // Exactly 2pi is returned as it is, not folded to 0.
  if (angle >= 0 && angle <= static_cast<double>(k2Pi)) return angle;
  const real a = angle;
  // The floor handles negative angles as well: -pi/2 gives floor(-0.25) = -1, so a turn is added
  // and the result is 3pi/2.
  return static_cast<double>(a - std::floor(a / k2Pi) * k2Pi);
}

bool TDraw2D::ArcContainsAngle(double angStart, double angEnd, double angFind, bool ClockWise)
{
  double lo = angStart, hi = angEnd;
  // Swapping the ends and flipping the direction describes the same arc. Clockwise from 3pi/2 to
  // pi/2 becomes "at most pi/2 or at least 3pi/2", which holds 0. Nothing is normalized here, so
  // all three angles must lie in the same turn.
  if (lo > hi) {
    std::swap(lo, hi);
    ClockWise = !ClockWise;
  }
  if (ClockWise) return lo <= angFind && angFind <= hi;
  return angFind <= lo || angFind >= hi;
}

// The size of the sweep, positive in both directions, unlike the signed angSweep of
// ArcThreePoints. Equal angles give 0, not a full turn.
double TDraw2D::ArcSweep(double aStartAng, double aEndAng, bool aClockWise)
{
  const real s = aStartAng, e = aEndAng;
  if (aClockWise) return static_cast<double>((e >= s ? e : e + k2Pi) - s);
  return static_cast<double>(s - (e > s ? e - k2Pi : e));
}

double TDraw2D::ArcParam(double startAng, double endAng, bool aClockWise, double ang)
{
  // Both angles are normalized first because ArcSweep corrects by one turn at most.
  return ArcSweep(NormalizeAngle(startAng), NormalizeAngle(ang), aClockWise);
}

bool TDraw2D::IsAngleWithinArc(double angle, double initialAngle, double finalAngle)
{
  const auto reduce = [](real a) { return a - std::floor((a + kPi) / k2Pi) * k2Pi; };
  const real x = reduce(angle), i = reduce(initialAngle), f = reduce(finalAngle);
  // After reduction to [-pi, pi) an arc across pi has its start above its end: 3pi/4 to 5pi/4
  // becomes 3pi/4 to -3pi/4, and pi, reduced to -pi, is inside.
  if (i > f) return x >= i || x <= f;
  return i <= x && x <= f;
}

double TDraw2D::AngleDiff(double a, double b)
{
  const real d = std::fabs(static_cast<real>(a) - b);
  // Takes the shorter way round; the angles must be no more than a turn apart, or the result goes
  // negative.
  return static_cast<double>(d <= kPi ? d : k2Pi - d);
}

double TDraw2D::SweepCCW(double aStart, double aEnd)
{
  const real d = static_cast<real>(aEnd) - aStart;
  return static_cast<double>(d < 0 ? d + k2Pi : d);
}

namespace {

// The fill level of a round gauge above or below the half: q in percent and
// the boundary angle s = ArcSin(q / 100), each held as a float.
float UpperHalfAngle(float aUPercent)
{
  // A level of 0.75 gives q = 50 and an angle of pi/6; a full gauge gives pi/2.
  const float q = num::AsSingle((aUPercent - 0.5L) * 100 / 0.5L);
  return num::AsSingle(std::asin(q / 100.0L));
}

float LowerHalfAngle(float aUPercent)
{
  const float q = num::AsSingle(100 - 100.0L * aUPercent * 2);
  return num::AsSingle(std::asin(q / 100.0L));
}

constexpr float kSinglePi = 3.1415927f;

}  // namespace

// Gives a start and a signed move. Level 0.75 yields -30 and 240 degrees, level 0.25 yields 30 and
// 120; exactly half runs backwards from 180 by -180.
void TDraw2D::AngleSegment(float aUPercent, bool aRadian, bool aVert, float& angFrom, float& angMove)
{
  if (aUPercent > 0.5f) {
    const float s = UpperHalfAngle(aUPercent);
    angFrom = -s;
    angMove = num::AsSingle(kPi + 2.0L * s);
  } else if (aUPercent == 0.5f) {
    angFrom = kSinglePi;
    angMove = -kSinglePi;
  } else {
    angFrom = LowerHalfAngle(aUPercent);
    angMove = num::AsSingle(kPi - 2.0L * angFrom);
  }
  // The quarter turn is in radians, so it must come before the conversion to degrees; the move
  // does not depend on orientation.
  if (aVert) angFrom = num::AsSingle(angFrom - kHalfPi);
  if (!aRadian) {
    angFrom = num::AsSingle(angFrom * kRadToDeg);
    angMove = num::AsSingle(angMove * kRadToDeg);
  }
}

// Gives both end angles, in radians, where AngleSegment gives a start and a move. Level 0.75 runs
// from -5pi/6 to -pi/6, level 0.25 has its ends at 5pi/6 and pi/6.
void TDraw2D::ArcSegment(float aUPercent, bool aVert, float& angFrom, float& angTo)
{
  if (aUPercent > 0.5f) {
    const float s = UpperHalfAngle(aUPercent);
    angFrom = num::AsSingle(s - kPi);
    angTo = -s;
  } else if (aUPercent == 0.5f) {
    angFrom = -kSinglePi;
    angTo = 0;
  } else {
    angTo = LowerHalfAngle(aUPercent);
    angFrom = num::AsSingle(kPi - angTo);
  }
  if (aVert) {
    angFrom = num::AsSingle(angFrom - kHalfPi);
    angTo = num::AsSingle(angTo - kHalfPi);
  }
}

bool AngleInArc(double angle, double start, double end)
{
  real a = angle, e = end;
  // Lifts the end, then the angle, past the start: for 3pi/2 to pi/2 the end becomes 5pi/2 and
  // angle 0 becomes 2pi, which is inside.
  if (e < start) e += k2Pi;
  if (a < start) a += k2Pi;
  return start <= a && a <= e;
}
