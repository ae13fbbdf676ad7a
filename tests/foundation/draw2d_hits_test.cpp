// Hit tests and rubber-band tests of TDraw2D, checked on worked examples and
// against Boost.Geometry over random cases at ordinary and 1:5000 scales.

#include "foundation/draw2d.h"
#include "support/geometry_oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr double kPi = std::numbers::pi;

oracle::P Pt(std::int64_t x, std::int64_t y) { return {static_cast<double>(x), static_cast<double>(y)}; }

TEST(Draw2DHits, PickOnSegment)
{
  struct Case { std::int64_t x, y; bool hit; };
  for (const Case& c : {Case{500, 50, true}, Case{500, 51, false}, Case{-30, 40, true}, Case{1040, 30, true},
                        Case{1040, 31, false}})
    EXPECT_EQ(TDraw2D::PointInLine(0, 0, 1000, 0, c.x, c.y, 50), c.hit) << c.x << "," << c.y;
  EXPECT_TRUE(TDraw2D::PointInLine(7, 7, 7, 7, 10, 11, 5));  // a zero-length segment measures to its point
  EXPECT_FALSE(TDraw2D::PointInLine(7, 7, 7, 7, 10, 11, 4));

  // The tolerant test: the box widening is Round(2.5) = 2.
  EXPECT_FALSE(TDraw2D::PointOnSegment(1003, 0, 0, 0, 1000, 0, 2.5));
  EXPECT_TRUE(TDraw2D::PointOnSegment(500, 2, 0, 0, 1000, 0, 2.5));
  EXPECT_FALSE(TDraw2D::PointOnSegment(500, 3, 0, 0, 1000, 0, 2.5));
  EXPECT_TRUE(TDraw2D::PointOnSegment(2, -2, 0, 0, 0, 0, 2.5));
  EXPECT_TRUE(TDraw2D::PointOnSegment(INT64_MAX, 0, 0, 0, 1000, 0, 1e300));  // the widening saturates, no wrap
}

TEST(Draw2DHits, CirclesEllipsesArcsAndCurves)
{
  for (const auto& [d, hit] : {std::pair{990, true}, {1010, true}, {989, false}, {1011, false}})
    EXPECT_EQ(TDraw2D::PointOnCircle(0, 0, 1000, d, 0, 10), hit) << d;
  EXPECT_TRUE(TDraw2D::PointInCircle(0, 0, 1000, 600, 800, 0));
  EXPECT_FALSE(TDraw2D::PointInCircle(0, 0, 1000, 601, 800, 0));

  EXPECT_TRUE(TDraw2D::PointInEllipse(0, 0, 10, 5, 10, 0));
  EXPECT_FALSE(TDraw2D::PointInEllipse(0, 0, 10, 5, 8, 4));
  // A zero radius is a flat ellipse: its segment, nothing beside it.
  EXPECT_TRUE(TDraw2D::PointInEllipse(0, 0, 0, 5, 0, -5));
  EXPECT_FALSE(TDraw2D::PointInEllipse(0, 0, 0, 5, 1, 0));

  // gap 5 gives h = 2: the ring between radii (8, 3) exclusive and (12, 7).
  EXPECT_TRUE(TDraw2D::PointOnEllipse(0, 0, 10, 5, 11, 0, 5));
  EXPECT_TRUE(TDraw2D::PointOnEllipse(0, 0, 10, 5, 12, 0, 5));
  EXPECT_FALSE(TDraw2D::PointOnEllipse(0, 0, 10, 5, 8, 0, 5));
  EXPECT_FALSE(TDraw2D::PointOnEllipse(0, 0, 10, 5, 13, 0, 5));
  // A negative gap makes the grown ellipse the smaller one: nothing is hit.
  for (std::int64_t x = 0; x <= 14; ++x) EXPECT_FALSE(TDraw2D::PointOnEllipse(0, 0, 10, 5, x, 0, -5)) << x;
  // Shrunk to a zero radius the inner ellipse has no inside.
  EXPECT_TRUE(TDraw2D::PointOnEllipse(0, 0, 2, 5, 0, 0, 4));

  // The arc from pi/2 back to 0 (sweep -pi/2).
  EXPECT_TRUE(TDraw2D::PointInArc(0, 0, 100, 71, 71, 2, kPi / 2, -kPi / 2));
  EXPECT_FALSE(TDraw2D::PointInArc(0, 0, 100, -71, 71, 2, kPi / 2, -kPi / 2));
  EXPECT_FALSE(TDraw2D::PointInArc(0, 0, 100, 60, 60, 2, kPi / 2, -kPi / 2));

  EXPECT_TRUE(TDraw2D::PointInBezier(0, 0, 0, 100, 100, 100, 100, 0, 0, 0, 1));
  EXPECT_TRUE(TDraw2D::PointInBezier(0, 0, 0, 100, 100, 100, 100, 0, 100, 0, 1));
  EXPECT_TRUE(TDraw2D::PointInBezier(0, 0, 0, 100, 100, 100, 100, 0, 50, 75, 1));  // B(0.5)
  for (std::int64_t x : {0, 50, 100}) EXPECT_FALSE(TDraw2D::PointInBezier(0, 0, 0, 100, 100, 100, 100, 0, x, 0, 0));
}

TEST(Draw2DHits, PointAgainstLine)
{
  EXPECT_FALSE(TDraw2D::CursorOnPos(10, 10, 15, 10, 5));
  EXPECT_TRUE(TDraw2D::CursorOnPos(10, 10, 14, 6, 5));
  EXPECT_FALSE(TDraw2D::CursorOnPosS(10, 10, 5, 5.0f, 10.0f));
  EXPECT_TRUE(TDraw2D::CursorOnPosS(10, 10, 5, 5.01f, 14.99f));

  EXPECT_TRUE(TDraw2D::PosPoint(0, 10, 100, 10, 50, 9));     // above a horizontal line
  EXPECT_TRUE(TDraw2D::PosPoint(10, 0, 10, 100, 11, 50));    // right of a vertical line
  EXPECT_TRUE(TDraw2D::PosPoint(0, 0, 10, 10, 5, 4));
  EXPECT_FALSE(TDraw2D::PosPoint(0, 0, 10, 10, 5, 6));

  EXPECT_EQ(TDraw2D::PointSide(0, 0, 10, 0, 5, 5), 50);
  EXPECT_EQ(TDraw2D::PointSide(0, 0, 10, 0, 5, -5), -50);
  EXPECT_EQ(TDraw2D::PointSide(0, 0, 10, 0, 5, 0), 0);
  EXPECT_GT(TDraw2D::PointSide(-4'000'000'000, 0, 4'000'000'000, 1, 0, 4'000'000'000), 0);  // saturated, not wrapped

  EXPECT_EQ(TDraw2D::DistancePointToLine(0, 10, 0, 0, 10, 0), 10);
  EXPECT_EQ(TDraw2D::DistancePointToLine(0, 10, 3, 3, 3, 3), 0);
  EXPECT_EQ(TDraw2D::DistancePointToLine(5'000'000'000, 3'000'000'000, -4'000'000'000, 0, 4'000'000'000, 0),
            3'000'000'000);

  EXPECT_NEAR(TDraw2D::AnglePointToLine(10, 10, 0, 0, 10, 0), 45.0, 1e-12);
  EXPECT_NEAR(TDraw2D::AnglePointToLine(-7, 0, 0, 0, 10, 0), 180.0, 1e-12);
  EXPECT_EQ(TDraw2D::AnglePointToLine(0, 0, 0, 0, 10, 0), 0.0);
}

TEST(Draw2DHits, RubberBandExamples)
{
  const TZORRect r{0, 0, 10, 10};
  EXPECT_TRUE(TDraw2D::RectangleIntersectLine(-5, 5, 15, 5, r));
  EXPECT_FALSE(TDraw2D::RectangleIntersectLine(-5, -5, -1, 20, r));
  EXPECT_TRUE(TDraw2D::RectangleIntersectLine(-5, 15, 15, -5, r));
  EXPECT_TRUE(TDraw2D::RectangleIntersectLine(-3, 0, 13, 0, r));  // along the top edge
  EXPECT_FALSE(TDraw2D::RectangleIntersectLine(11, -3, 11, 13, r));

  EXPECT_TRUE(TDraw2D::ArcIntersectsRect(0, 0, 10, 0, kPi / 2, TZORRect{-1, 9, 1, 11}));
  EXPECT_FALSE(TDraw2D::ArcIntersectsRect(0, 0, 10, 0, kPi / 2, TZORRect{-11, -11, -9, 11}));
  EXPECT_FALSE(TDraw2D::ArcIntersectsRect(0, 0, 10, 0, kPi / 2, TZORRect{-3, -3, 3, 3}));  // inside the circle
  EXPECT_TRUE(TDraw2D::ArcIntersectsRect(0, 0, 10, 0, kPi / 2, TZORRect{11, 11, 5, 5}));   // normalised first

  EXPECT_TRUE(TDraw2D::EllipseIntersectsRect(0, 0, 10, 5, TZORRect{8, 0, 20, 20}));
  EXPECT_FALSE(TDraw2D::EllipseIntersectsRect(0, 0, 10, 5, TZORRect{8, 4, 20, 20}));
  EXPECT_FALSE(TDraw2D::EllipseIntersectsRect(0, 0, -1, 5, TZORRect{-20, -20, 20, 20}));
  EXPECT_TRUE(TDraw2D::EllipseIntersectsRect(0, 0, 0, 0, TZORRect{0, 0, 5, 5}));
  EXPECT_FALSE(TDraw2D::EllipseIntersectsRect(5, 5, 0, 0, TZORRect{0, 0, 5, 5}));  // right and bottom edges excluded
  EXPECT_TRUE(TDraw2D::EllipseIntersectsRect(0, 0, 10, 0, TZORRect{-5, -5, 5, 5}));  // flat ellipse
  EXPECT_FALSE(TDraw2D::EllipseIntersectsRect(0, 0, 10, 0, TZORRect{-5, 1, 5, 5}));
}

// Random cases around a box at three scales, the largest that of a 1:5000 drawing.
class Draw2DHitsOracle : public ::testing::TestWithParam<double> {
protected:
  std::mt19937_64 rng{20240611};
  std::int64_t Coord(double lo, double hi) { return std::llround(std::uniform_real_distribution<double>(lo, hi)(rng)); }
};

TEST_P(Draw2DHitsOracle, PointInLineMatchesSegmentDistance)
{
  const double s = GetParam();
  int checked = 0;
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t x1 = Coord(-s, s), y1 = Coord(-s, s), x2 = Coord(-s, s), y2 = Coord(-s, s);
    const std::int64_t px = Coord(-s, s), py = Coord(-s, s);
    const auto gap = static_cast<std::int32_t>(std::min(s / 4, 2.0e9));
    const double d = oracle::Distance(Pt(px, py), Pt(x1, y1), Pt(x2, y2));
    if (std::fabs(d - gap) < 1e-3 * (1 + d)) continue;  // too close to the boundary to judge
    EXPECT_EQ(TDraw2D::PointInLine(x1, y1, x2, y2, px, py, gap), d <= gap) << x1 << " " << y1 << " " << x2;
    ++checked;
  }
  EXPECT_GT(checked, 1900);
}

TEST_P(Draw2DHitsOracle, RectangleIntersectLineMatchesSegmentBox)
{
  const double s = GetParam();
  const std::int64_t l = Coord(-s / 4, 0), t = Coord(-s / 4, 0), r = Coord(0, s / 4), b = Coord(0, s / 4);
  const TZORRect rect{l, t, r, b};
  for (int i = 0; i < 2000; ++i) {
    std::int64_t x1 = Coord(-s, s), y1 = Coord(-s, s), x2 = Coord(-s, s), y2 = Coord(-s, s);
    if (i % 10 == 0) x2 = x1;  // vertical and horizontal segments too
    if (i % 10 == 1) y2 = y1;
    EXPECT_EQ(TDraw2D::RectangleIntersectLine(x1, y1, x2, y2, rect),
              oracle::SegmentIntersectsBox(Pt(x1, y1), Pt(x2, y2), Pt(l, t), Pt(r, b)))
        << x1 << " " << y1 << " " << x2 << " " << y2;
  }
}

TEST_P(Draw2DHitsOracle, DistancePointToLineMatchesFootDistance)
{
  const double s = GetParam();
  int checked = 0;
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t x1 = Coord(-s, s), y1 = Coord(-s, s), x2 = Coord(-s, s), y2 = Coord(-s, s);
    const std::int64_t px = Coord(-s, s), py = Coord(-s, s);
    const double dx = double(x2 - x1), dy = double(y2 - y1), len = std::hypot(dx, dy);
    const double t = ((px - x1) * dx + (py - y1) * dy) / (len * len);
    if (len < 1000 || t < 0.01 || t > 0.99) continue;  // the foot must lie on the segment
    const double d = oracle::Distance(Pt(px, py), Pt(x1, y1), Pt(x2, y2));
    // Integer arithmetic: the length in the divisor is truncated.
    EXPECT_NEAR(TDraw2D::DistancePointToLine(px, py, x1, y1, x2, y2), d, 1 + d / len);
    ++checked;
  }
  EXPECT_GT(checked, 500);
}

TEST_P(Draw2DHitsOracle, ArcIntersectsRectMatchesArcPolyline)
{
  const double s = GetParam();
  int checked = 0, hits = 0;
  for (int i = 0; i < 400; ++i) {
    const std::int64_t cx = Coord(-s / 2, s / 2), cy = Coord(-s / 2, s / 2), radius = Coord(s / 20, s / 2);
    const double a0 = std::uniform_real_distribution<double>(-7, 7)(rng);
    const double a1 = std::uniform_real_distribution<double>(-7, 7)(rng);
    const std::int64_t l = Coord(-s, s), t = Coord(-s, s);
    const std::int64_t r = l + Coord(1, s / 2), b = t + Coord(1, s / 2);
    const double start = TDraw2D::NormalizeAngle(a0), end = TDraw2D::NormalizeAngle(a1);
    // The true arc lies between an inscribed and a circumscribed polyline;
    // cases where the two disagree lie too near the box to judge.
    constexpr int n = 4096;
    const double outer = radius / std::cos(kPi / n);
    const oracle::P lo = Pt(l, t), hi = Pt(r, b);
    const bool expected = oracle::PolylineIntersectsBox(oracle::Arc(cx, cy, radius, start, end, n), lo, hi);
    if (expected != oracle::PolylineIntersectsBox(oracle::Arc(cx, cy, outer, start, end, n), lo, hi)) continue;
    EXPECT_EQ(TDraw2D::ArcIntersectsRect(cx, cy, radius, a0, a1, TZORRect{l, t, r, b}), expected)
        << cx << " " << cy << " " << radius << " " << a0 << " " << a1;
    ++checked;
    hits += expected;
  }
  EXPECT_GT(checked, 300);
  EXPECT_GT(hits, 20);
}

INSTANTIATE_TEST_SUITE_P(Scales, Draw2DHitsOracle, ::testing::Values(1.0e4, 1.0e7, 8.0e9));

}  // namespace
