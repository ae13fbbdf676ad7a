// Circles, arcs, angles, arrowheads, rotation and small shapes of TDraw2D.

#include "foundation/draw2d.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(Draw2DArcs, ArcThroughThreePointsInBothDirections)
{
  // The angle at (4000, 0) is a right angle, so the first and last points span a diameter: the
  // centre is (2000, 2000) and the radius 2000 sqrt(2) = 2828.43, stored as 2828.
  std::int64_t cx = -1, cy = -1, r = -1;
  double s = 0, e = 0, sw = 0;
  bool cw = false;
  ASSERT_TRUE(TDraw2D::ArcThreePoints(0, 0, 4000, 0, 4000, 4000, cx, cy, r, s, e, sw, cw));
  EXPECT_EQ(cx, 2000);
  EXPECT_EQ(cy, 2000);
  EXPECT_EQ(r, 2828);
  // With y growing down the page, the start lies at (-2000, -2000) from the centre, which is 5
  // pi/4. Angles rise through 7 pi/4 at the middle point and reach pi/4 one turn on, so rising
  // angles mean clockwise and a positive sweep.
  EXPECT_NEAR(s, 5 * kPi / 4, 1e-12);
  EXPECT_NEAR(e, kPi / 4, 1e-12);
  EXPECT_NEAR(sw, kPi, 1e-12);
  EXPECT_TRUE(cw);

  // The same points in reverse give the same circle, but the sweep turns negative along with the
  // cleared clockwise flag.
  ASSERT_TRUE(TDraw2D::ArcThreePoints(4000, 4000, 4000, 0, 0, 0, cx, cy, r, s, e, sw, cw));
  EXPECT_FALSE(cw);
  EXPECT_NEAR(sw, -kPi, 1e-12);

  // The float overload measures from the centre it stores.
  float fx = 0, fy = 0, fr = 0;
  ASSERT_TRUE(TDraw2D::ArcThreePoints(0, 0, 4000, 0, 4000, 4000, fx, fy, fr, s, e, sw, cw));
  EXPECT_EQ(fx, 2000.0f);
  EXPECT_NEAR(fr, 2828.427f, 1e-3);
}

TEST(Draw2DArcs, DegenerateCirclesAnswerFalseAndLeaveOutputs)
{
  // Distinct starting values, so that an output written before the refusal shows up in the checks
  // below.
  std::int64_t cx = 7, cy = 8, r = 9;
  double s = 1, e = 2, sw = 3;
  bool cw = true;
  // Collinear points have no circumcircle, and neither have three points of which two coincide.
  EXPECT_FALSE(TDraw2D::ArcThreePoints(0, 0, 10, 10, 20, 20, cx, cy, r, s, e, sw, cw));
  EXPECT_FALSE(TDraw2D::ArcThreePoints(5, 5, 5, 5, 9, 1, cx, cy, r, s, e, sw, cw));
  EXPECT_EQ(cx, 7);
  EXPECT_EQ(r, 9);
  EXPECT_EQ(sw, 3);

  EXPECT_FALSE(TDraw2D::CircleThreePoints(0, 0, 1, 1, 2, 2, cx, cy, r));
  EXPECT_EQ(cx, 7);
  // Three distinct points on a circle of radius below one half: rounded to 0.
  EXPECT_FALSE(TDraw2D::CircleThreePoints(0, 0, 0.4, 0, 0.2, 0.2, cx, cy, r));

  // The two points are the ends of a diameter. Unlike the three-point form, coinciding points are
  // accepted here and give a circle of radius 0.
  ASSERT_TRUE(TDraw2D::CircleTwoPoints(3, 4, 3, 4, cx, cy, r));
  EXPECT_EQ(cx, 3);
  EXPECT_EQ(r, 0);
  float fx, fy, fr;
  ASSERT_TRUE(TDraw2D::CircleTwoPoints(0, 0, 3, 4, fx, fy, fr));
  EXPECT_EQ(fx, 1.5f);
  EXPECT_EQ(fr, 2.0f);  // 2.5 rounded halves to even
}

// Points on circles far from the origin of a 1:5000 drawing: the products of
// such coordinates pass 2^63, where a 64-bit integer formula wraps. Each
// defining point must lie at the radius from the rounded centre, within the
// rounding of centre and radius.
TEST(Draw2DArcs, CircumcentreOfHugeCoordinatesStaysExact)
{
  // Centre, radius and the angles of the three defining points. In each row the angles rise from
  // a1 to a3, the second row passing through 0 between 5.9 and 0.2, so one clockwise expectation
  // serves the whole table.
  struct Case { double cx, cy, r, a1, a2, a3; };
  const Case cases[] = {
      {3.0e9, -4.0e9, 2.0e9, 0.3, 1.9, 4.0},
      {-7.5e9, 6.1e9, 1.2e9, 5.9, 0.2, 0.7},
      {9.0e9, 9.0e9, 5.0e3, 0.0, 2.0, 4.0},
      {1.0e9, 2.0e9, 4.0e9, 3.0, 3.1, 3.2},
      {-2.0e9, -2.0e9, 3.0e9, 1.0, 1.0001, 1.0002},
  };
  for (const Case& c : cases) {
    const std::int64_t x[3] = {std::llround(c.cx + c.r * std::cos(c.a1)), std::llround(c.cx + c.r * std::cos(c.a2)),
                               std::llround(c.cx + c.r * std::cos(c.a3))};
    const std::int64_t y[3] = {std::llround(c.cy + c.r * std::sin(c.a1)), std::llround(c.cy + c.r * std::sin(c.a2)),
                               std::llround(c.cy + c.r * std::sin(c.a3))};
    std::int64_t cx, cy, r;
    double s, e, sw;
    bool cw;
    ASSERT_TRUE(TDraw2D::ArcThreePoints(x[0], y[0], x[1], y[1], x[2], y[2], cx, cy, r, s, e, sw, cw));
    for (int k = 0; k < 3; ++k) {
      // Rounding the centre moves it by at most sqrt(0.5) = 0.71 and rounding the radius adds 0.5,
      // together 1.21, hence the limit of 1.25. The distance is taken in long double to keep the
      // check's own error small beside that.
      const long double d = std::hypot(static_cast<long double>(x[k]) - cx, static_cast<long double>(y[k]) - cy);
      EXPECT_NEAR(static_cast<double>(d), static_cast<double>(r), 1.25) << c.cx << " point " << k;
    }
    // In the last row the arc spans 0.0002 rad of a 3e9 radius and bulges only 15 units from its
    // chord, so half a unit of rounding in a point already shifts the radius by some percent.
    EXPECT_NEAR(r, c.r, c.r * 0.05);  // a short arc of rounded points fixes its circle loosely
    EXPECT_TRUE(cw);
    EXPECT_NEAR(s, TDraw2D::NormalizeAngle(c.a1), 1e-5);

    std::int64_t ccx, ccy, cr;
    ASSERT_TRUE(TDraw2D::CircleThreePoints(x[0], y[0], x[1], y[1], x[2], y[2], ccx, ccy, cr));
    // Both functions must settle on the identical rounded centre; the radius alone may differ by
    // one unit.
    EXPECT_EQ(ccx, cx);
    EXPECT_EQ(ccy, cy);
    EXPECT_NEAR(cr, r, 1);
  }
}

TEST(Draw2DArcs, AngleArithmetic)
{
  const double k2Pi = 6.283185307179586;
  // The range is closed at both ends: a full turn stays a full turn and is not folded to 0, while
  // 0 stays 0.
  EXPECT_EQ(TDraw2D::NormalizeAngle(k2Pi), k2Pi);
  EXPECT_NEAR(TDraw2D::NormalizeAngle(-kPi / 2), 3 * kPi / 2, 1e-15);
  EXPECT_NEAR(TDraw2D::NormalizeAngle(7), 7 - k2Pi, 1e-15);
  EXPECT_EQ(TDraw2D::NormalizeAngle(0), 0);
  EXPECT_NEAR(TDraw2D::NormalizeAngle(-20 * kPi - 1), k2Pi - 1, 1e-12);

  // Start, end and tested angle, then the direction. From 1 to 2 clockwise the angles rise through
  // 1.5; anticlockwise they fall from 1 through 0 and come down to 2, missing it. The last row
  // shows that the start itself belongs to the arc.
  struct Contains { double s, e, f; bool cw, expected; };
  for (const Contains& c : {Contains{1, 2, 1.5, true, true}, Contains{1, 2, 1.5, false, false},
                            Contains{2, 1, 1.5, true, false}, Contains{2, 1, 1.5, false, true},
                            Contains{1, 2, 1, false, true}})
    EXPECT_EQ(TDraw2D::ArcContainsAngle(c.s, c.e, c.f, c.cw), c.expected) << c.s << " " << c.e << " " << c.cw;

  // The sweep is an unsigned length in the given direction. Clockwise from 6 to 1 it is 1 - 6 + 2
  // pi = 1.28, and equal ends give 0 rather than a whole turn.
  EXPECT_NEAR(TDraw2D::ArcSweep(1, 0.5, false), 0.5, 1e-15);
  EXPECT_NEAR(TDraw2D::ArcSweep(0.5, 1, false), k2Pi - 0.5, 1e-15);
  EXPECT_EQ(TDraw2D::ArcSweep(1, 1, true), 0);
  EXPECT_NEAR(TDraw2D::ArcSweep(6, 1, true), k2Pi - 5, 1e-15);
  // ArcParam normalises start and angle and ignores the end.
  EXPECT_NEAR(TDraw2D::ArcParam(-0.5, 123, true, 0.5), 1.0, 1e-15);
  // Anticlockwise the parameter is counted in falling angles: -0.5 becomes 5.78, and 0.5 - 5.78
  // plus a turn is 1.0.
  EXPECT_NEAR(TDraw2D::ArcParam(0.5, 123, false, -0.5), 1.0, 1e-15);

  // The difference is first minus second, lifted by a turn when negative: 0.1 - 6.2 + 2 pi = 0.18.
  EXPECT_NEAR(TDraw2D::AngleDiff(0.1, 6.2), k2Pi - 6.1, 1e-15);
  EXPECT_NEAR(TDraw2D::AngleDiff(6.2, 6.0), 0.2, 1e-15);
  // SweepCCW counts rising angles from its first argument to its second, which is the direction
  // ArcSweep takes when its clockwise flag is true. Mind this before swapping one for the other.
  EXPECT_NEAR(TDraw2D::SweepCCW(1, 0.5), k2Pi - 0.5, 1e-15);
  EXPECT_NEAR(TDraw2D::SweepCCW(0.5, 1), 0.5, 1e-15);

  EXPECT_TRUE(TDraw2D::IsAngleWithinArc(0, 3 * kPi / 2, kPi / 2));    // wraps through 0
  EXPECT_FALSE(TDraw2D::IsAngleWithinArc(kPi, 3 * kPi / 2, kPi / 2));
  EXPECT_TRUE(TDraw2D::IsAngleWithinArc(1 + k2Pi, 0.5, 1.5));

  EXPECT_TRUE(AngleInArc(0.1, 6.0, 0.5));   // end and angle lifted by a turn
  EXPECT_FALSE(AngleInArc(3.0, 6.0, 0.5));
  EXPECT_TRUE(AngleInArc(1.0, 1.0, 2.0));
}

TEST(Draw2DArcs, FillSegmentsOfRoundGauges)
{
  // Fill share, then the expected start and signed sweep. A quarter fill puts the chord half a
  // radius from the centre, so the arc reaches acos(0.5) = pi/3 to each side of pi/2, the bottom
  // of the page: start pi/6, sweep 2 pi/3. The half fill is the same kind of arc run backwards,
  // from pi down to 0.
  struct Case { float p; float from, move; };
  const Case cases[] = {
      {0.25f, static_cast<float>(kPi / 6), static_cast<float>(2 * kPi / 3)},
      {1.0f, static_cast<float>(-kPi / 2), static_cast<float>(2 * kPi)},
      {0.0f, static_cast<float>(kPi / 2), 0.0f},
      {0.5f, 3.1415927f, -3.1415927f},
  };
  for (const Case& c : cases) {
    float from = 0, move = 0;
    TDraw2D::AngleSegment(c.p, true, false, from, move);
    EXPECT_NEAR(from, c.from, 1e-6) << c.p;
    EXPECT_NEAR(move, c.move, 1e-6) << c.p;
  }
  float from, move, to;
  TDraw2D::AngleSegment(0.25f, false, true, from, move);  // degrees, turned back a quarter
  // The quarter fill starts at 30 degrees; the quarter turn back makes it -60, and the sweep of
  // 120 is unaffected.
  EXPECT_NEAR(from, -60.0f, 1e-4);
  EXPECT_NEAR(move, 120.0f, 1e-4);
  TDraw2D::ArcSegment(0.25f, false, from, to);
  // ArcSegment returns both ends instead of a sweep, with the larger angle as the start.
  EXPECT_NEAR(to, kPi / 6, 1e-6);
  EXPECT_NEAR(from, 5 * kPi / 6, 1e-6);
  TDraw2D::ArcSegment(0.75f, true, from, to);
  // Without the turn the ends of this arc are -5 pi/6 and -pi/6; the flag takes pi/2 off both.
  EXPECT_NEAR(from, kPi / 6 - kPi - kPi / 2, 1e-6);
  EXPECT_NEAR(to, -kPi / 6 - kPi / 2, 1e-6);
}

TEST(Draw2DArcs, VectorProducts)
{
  EXPECT_GT(TDraw2D::CrossProduct(0, 0, 10, 0, 10, 10), 0);  // clockwise on the page
  EXPECT_EQ(TDraw2D::DotProduct(3, 4, 5, 6), 39);
  // The true product is 1.6e19, beyond the Int64 limit of about 9.22e18.
  EXPECT_EQ(TDraw2D::DotProduct(4'000'000'000, 0, 4'000'000'000, 0), INT64_MAX);  // saturates, no wrap
  EXPECT_EQ(TDraw2D::Magnitude(3'000'000'000, 4'000'000'000), 5'000'000'000.0);
  // The root is rounded down, and a negative argument gives 0 instead of an error.
  EXPECT_EQ(TDraw2D::Int64Sqrt(15), 3);
  EXPECT_EQ(TDraw2D::Int64Sqrt(16), 4);
  EXPECT_EQ(TDraw2D::Int64Sqrt(-4), 0);
  // Near the top of the range the floating-point root rounds up to 3037000500.
  EXPECT_EQ(TDraw2D::Int64Sqrt(INT64_MAX), 3037000499);
  // One below a perfect square must give the next lower root, although a double cannot tell the
  // two arguments apart at this size.
  EXPECT_EQ(TDraw2D::Int64Sqrt(3037000499LL * 3037000499LL - 1), 3037000498);
  EXPECT_EQ(TDraw2D::Distance(0, 0, 3, 4), 5);
  // The vector (x, y) becomes (-y, x), a quarter turn clockwise on the page, in the integer and
  // the float form alike.
  EXPECT_EQ(TDraw2D::VectorPerpendicular(std::int64_t(0), 0, 10, 0), (TZORPto64{0, 10}));  // east turns south
  EXPECT_EQ(TDraw2D::VectorPerpendicular(0.f, 0.f, 0.f, 2.f), (TPointF{-2.f, 0.f}));
}

TEST(Draw2DArcs, ArrowheadsAndTicks)
{
  std::int64_t x1, y1, x2, y2;
  // Tip at (100, 0) pointing east, half-angle 30 degrees, size 10.
  EXPECT_TRUE(TDraw2D::DrawArrow(std::int64_t(0), 0, 100, 0, 10, x1, y1, x2, y2, 6.0f));
  EXPECT_EQ(x1, 91);  // 100 - Round(8.66)
  EXPECT_EQ(y1, 5);   // 0 - Round(10 sin(-30))
  EXPECT_EQ(x2, 91);
  EXPECT_EQ(y2, -5);

  // A line without direction and a size of 0 are refused, yet the outputs are still written: both
  // wing ends fall on the tip.
  EXPECT_FALSE(TDraw2D::DrawArrow(std::int64_t(5), 5, 5, 5, 0, x1, y1, x2, y2, 6.0f));
  EXPECT_EQ(x1, 5);
  EXPECT_EQ(y2, 5);

  // Quarter turns: ag90 points up the page, so the wings lie below the tip.
  EXPECT_TRUE(TDraw2D::DrawArrow(std::int64_t(0), 0, 10, TZORAngle::ag90, x1, y1, x2, y2, 6.0f));
  EXPECT_EQ(y1, 9);
  EXPECT_EQ(y2, 9);
  EXPECT_EQ(x1, -x2);

  float fx1, fy1, fx2, fy2;
  EXPECT_TRUE(TDraw2D::DrawArrow(0.f, 0.f, static_cast<float>(kPi), 10, fx1, fy1, fx2, fy2, 4.0f));
  // The last argument divides pi to give the half-angle, here 45 degrees. The head points along
  // angle pi, to the left, so both wings lie at x = 10 cos 45 = 7.07.
  EXPECT_NEAR(fx1, 7.0711f, 1e-4);
  EXPECT_NEAR(std::fabs(fy1), 7.0711f, 1e-4);

  // Tip straight right of the centre, clockwise: the head points along +y.
  EXPECT_TRUE(TDraw2D::DrawArrowArc(0, 0, 100, 0, 10, x1, y1, x2, y2, true, 6.0f));
  EXPECT_EQ(y1, -9);
  EXPECT_EQ(y2, -9);
  EXPECT_EQ(x1 + x2, 200);

  // Ticks at 45 degrees through the end (10, 0) of an eastward line.
  EXPECT_TRUE(TDraw2D::DrawLeft(std::int64_t(0), 0, 10, 0, 4, x1, y1, x2, y2));
  // Each tick end lies 4 units from (10, 0), which is 2.83 in x and in y, rounded to 3. DrawRight
  // gives the tick mirrored in the line.
  EXPECT_EQ((std::array{x1, y1, x2, y2}), (std::array<std::int64_t, 4>{7, -3, 13, 3}));
  EXPECT_TRUE(TDraw2D::DrawRight(std::int64_t(0), 0, 10, 0, 4, x1, y1, x2, y2));
  EXPECT_EQ((std::array{x1, y1, x2, y2}), (std::array<std::int64_t, 4>{7, 3, 13, -3}));
  EXPECT_FALSE(TDraw2D::DrawRight(0.f, 0.f, 10.f, 0.f, 0, fx1, fy1, fx2, fy2));
}

TEST(Draw2DArcs, Rotation)
{
  TRectF r{10, 0, 20, 5};
  // A turn by ag90 takes (x, y) to (y, -x), anticlockwise on the page. The corners land on (0,
  // -10) and (5, -20) and are put back in order, so that Left <= Right and Top <= Bottom.
  TDraw2D::Rotate(r, {0, 0}, TZORAngle::ag90);
  EXPECT_EQ(r, (TRectF{0, -20, 5, -10}));
  r = {10, 0, 20, 5};
  TDraw2D::Rotate(r, {0, 0}, TZORAngle::ag180);
  EXPECT_EQ(r, (TRectF{-20, -5, -10, 0}));
  r = {10, 0, 20, 5};
  TDraw2D::Rotate(r, {1, 1}, TZORAngle::ag270);
  EXPECT_EQ(r, (TRectF{-3, 10, 2, 20}));  // the quarter turn back: ag90 then ag270 gives the start again
  TDraw2D::Rotate(r, {1, 1}, TZORAngle::ag90);
  EXPECT_EQ(r, (TRectF{10, 0, 20, 5}));
  TDraw2D::Rotate(r, {1, 1}, TZORAngle::ag0);
  EXPECT_EQ(r, (TRectF{10, 0, 20, 5}));

  TPoint p{10, 0};
  TDraw2D::RotatePoint(p, {0, 0}, TZORAngle::ag90);
  EXPECT_EQ(p, (TPoint{0, -10}));
  TDraw2D::RotatePoint(p, {0, 0}, TZORAngle::ag270);
  EXPECT_EQ(p, (TPoint{10, 0}));
  TDraw2D::RotatePoint(p, {5, 5}, TZORAngle::ag180);
  EXPECT_EQ(p, (TPoint{0, 10}));

  // The form taking degrees turns the opposite way to ag90: (10, 0) goes to (0, 10) here and to
  // (0, -10) above.
  const TPointF q = TDraw2D::RotatePoint(10.f, 0.f, 0.f, 0.f, 90.f);  // clockwise on the page
  EXPECT_NEAR(q.X, 0, 1e-5);
  EXPECT_NEAR(q.Y, 10, 1e-5);
  EXPECT_EQ(TDraw2D::RotatePoint(10, 0, 0, 0, 45.f), (TPoint{7, 7}));
}

TEST(Draw2DArcs, Shapes)
{
  // The 200 by 100 shape is scaled to fit the box and centred: 100 by 50, leaving 25 above and
  // below.
  EXPECT_EQ(TDraw2D::CenteredRect(200, 100, TZORRect{0, 0, 100, 100}), (TZORRect{0, 25, 100, 75}));
  EXPECT_EQ(TDraw2D::CenteredRect(200, 100, TRectF{0, 0, 100, 100}), (TRectF{0, 25, 100, 75}));
  const TRectF tall = TDraw2D::CenteredRect(100, 300, TRectF{10, 10, 111, 111});
  EXPECT_NEAR(tall.Left, 10 + 101 / 3.0, 1e-4);
  EXPECT_NEAR(tall.Right, 111 - 101 / 3.0, 1e-4);
  EXPECT_EQ(tall.Top, 10);
  EXPECT_EQ(tall.Bottom, 111);
  // The exact sides are 43.67 and 77.33; in whole units the margins come out unequal, 33 on the
  // left and 34 on the right.
  EXPECT_EQ(TDraw2D::CenteredRect(100, 300, TZORRect{10, 10, 111, 111}), (TZORRect{43, 10, 77, 111}));

  // The corners lie half the width, 2, to either side of the axis. An axis of zero length has no
  // direction, and the result is a square of side 4 around the point.
  const TSlotPolygon slot = TDraw2D::CalculateSlotPolygon(0, 0, 10, 0, 4);
  const TSlotPolygon expected{{{0, 2}, {10, 2}, {10, -2}, {0, -2}}};
  EXPECT_EQ(slot, expected);
  const TSlotPolygon square{{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}};
  EXPECT_EQ(TDraw2D::CalculateSlotPolygon(0, 0, 0, 0, 4), square);

  TZORBase a{-1, -1}, b{-2, -2};
  TDraw2D::CurvePoints({0, 0}, {100, 40}, 7, 15, a, b);
  // Both points sit halfway in X, the first at the start's Y and the second at the end's Y. The
  // vertical form below swaps the roles of X and Y.
  EXPECT_EQ(a, (TZORBase{50, 0}));
  EXPECT_EQ(b, (TZORBase{50, 40}));
  TDraw2D::CurvePoints({0, 0}, {40, 100}, 3, 11, a, b);
  EXPECT_EQ(a, (TZORBase{0, 50}));
  EXPECT_EQ(b, (TZORBase{40, 50}));
  // Reset to recognisable values, because this combination must leave both points unwritten.
  a = {-1, -1};
  b = {-2, -2};
  TDraw2D::CurvePoints({0, 0}, {40, 100}, 2, 3, a, b);
  EXPECT_EQ(a, (TZORBase{-1, -1}));
  EXPECT_EQ(b, (TZORBase{-2, -2}));
  TDraw2D::CurvePoints({0, 0}, {-7, 3}, 2, 51, a, b);  // a position above 50: horizontal, div toward zero
  EXPECT_EQ(a, (TZORBase{-3, 0}));

  TPoint pts[4] = {{5, 1}, {3, 2}, {5, 3}, {0, 4}};
  TDraw2D::OrderPoints(pts);
  EXPECT_EQ(pts[0], (TPoint{3, 2}));
  EXPECT_EQ(pts[1], (TPoint{5, 1}));  // equal X keep their order
  EXPECT_EQ(pts[2], (TPoint{5, 3}));
  EXPECT_EQ(pts[3], (TPoint{0, 4}));  // only the first three take part
  TPoint two[2] = {{9, 0}, {1, 0}};
  TDraw2D::OrderPoints(two);
  EXPECT_EQ(two[0].X, 1);
}

}  // namespace
