// Crossings, extend, trim, join and offsets of TDraw2D: worked examples, then
// random cases at ordinary and 1:5000 scales checked against Boost.Geometry.

#include "foundation/draw2d.h"
#include "support/geometry_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Quad = std::array<std::int64_t, 4>;
using Oct = std::array<std::int64_t, 8>;

// Takes Int64 coordinates through double, which is exact for the sizes used here, since they stay
// far below 2^53.
oracle::P Pt(double x, double y) { return {x, y}; }

// ---------------------------------------------------------------- worked examples

TEST(Draw2DCrossings, IntersectLines)
{
  std::int64_t x = -1, y = -1;
  // The first flag limits the crossing to both segments, the second lets segment ends count.
  // Without the first flag the lines are unbounded, which is why (15, 0), beyond the end of the
  // first segment, is found further down only when it is false.
  EXPECT_TRUE(TDraw2D::IntersectLines(0, 0, 10, 0, 5, -5, 5, 5, true, false, x, y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 0);
  EXPECT_TRUE(TDraw2D::IntersectLines(0, 0, 10, 0, 5, -5, 5, 5, false, false, x, y));
  EXPECT_FALSE(TDraw2D::IntersectLines(0, 0, 10, 0, 15, -5, 15, 5, true, false, x, y));
  EXPECT_TRUE(TDraw2D::IntersectLines(0, 0, 10, 0, 15, -5, 15, 5, false, false, x, y));
  EXPECT_EQ(x, 15);
  EXPECT_EQ(y, 0);
  // Segments meeting at a shared end.
  EXPECT_FALSE(TDraw2D::IntersectLines(0, 0, 10, 0, 10, 0, 10, 5, true, false, x, y));
  EXPECT_TRUE(TDraw2D::IntersectLines(0, 0, 10, 0, 10, 0, 10, 5, true, true, x, y));
  // Parallel, collinear and zero-length lines: False with nothing written.
  x = y = -7;
  // Starting from -7 in both outputs shows that the three refusals write nothing. The collinear
  // pair overlaps from 5 to 10, yet it has no single crossing to report, even with both flags set.
  EXPECT_FALSE(TDraw2D::IntersectLines(0, 0, 10, 0, 0, 3, 10, 3, false, false, x, y));
  EXPECT_FALSE(TDraw2D::IntersectLines(0, 0, 10, 0, 5, 0, 20, 0, true, true, x, y));
  EXPECT_FALSE(TDraw2D::IntersectLines(0, 0, 10, 0, 4, 4, 4, 4, false, false, x, y));
  EXPECT_EQ(x, -7);
  // A crossing at an exact half rounds to even.
  EXPECT_TRUE(TDraw2D::IntersectLines(0, 0, 5, 0, 5, -1, 0, 1, false, false, x, y));
  // The second line passes y = 0 at x = 2.5, and the even neighbour is 2.
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 0);
  // Lines one part in 2^51 apart in direction cross 2^71 micrometres to the
  // right of the first line's start: held at the end of Int64 on that side,
  // not wrapped round to the far left.
  constexpr std::int64_t k51 = std::int64_t{1} << 51, k52 = std::int64_t{1} << 52;
  // The second line starts 2^20 above the first in y and closes in by 1 for each 2^51 in x, so the
  // lines meet 2^20 * 2^51 = 2^71 away.
  EXPECT_TRUE(TDraw2D::IntersectLines(k51, 0, k52, 0, k51, 1 << 20, k52, (1 << 20) - 1, false, false, x, y));
  EXPECT_EQ(x, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(y, 0);
  EXPECT_TRUE(TDraw2D::IntersectLines(-k51, 0, -k52, 0, -k51, 1 << 20, -k52, (1 << 20) - 1, false, false, x, y));
  EXPECT_EQ(x, std::numeric_limits<std::int64_t>::min());
  // The same crossings with x and y swapped: held at the end of Int64
  // downwards and upwards.
  EXPECT_TRUE(TDraw2D::IntersectLines(0, k51, 0, k52, 1 << 20, k51, (1 << 20) - 1, k52, false, false, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, std::numeric_limits<std::int64_t>::max());
  EXPECT_TRUE(TDraw2D::IntersectLines(0, -k51, 0, -k52, 1 << 20, -k51, (1 << 20) - 1, -k52, false, false, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, std::numeric_limits<std::int64_t>::min());
}

TEST(Draw2DCrossings, LineCrossCircleWithTangentTolerance)
{
  std::int64_t a = 0, b = 0, c = 0, d = 0;
  // Of two crossings, the one farther along the line's direction comes first: the line runs from
  // -20 to 20 and (10, 0) precedes (-10, 0). The points may lie beyond the given ends, since the
  // line is unbounded.
  EXPECT_EQ(TDraw2D::LineCrossCircle(-20, 0, 20, 0, 0, 0, 10, a, b, c, d), 2);
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{10, 0, -10, 0}));
  // -disc = 441600 does not exceed 40 A r = 640000: counted as a tangent.
  EXPECT_EQ(TDraw2D::LineCrossCircle(-20, 13, 20, 13, 0, 0, 10, a, b, c, d), 1);
  // A tolerated tangent reports the point of the line nearest the centre, 13 from it and thus off
  // the circle, and writes it to both outputs.
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, 13, 0, 13}));
  // At y = 15, -disc is 800000 and passes the limit of 640000. The limit amounts to h^2 - r^2 <=
  // 10 r, with h the distance of the centre from the line: 125 against 100 here, 69 against 100
  // for y = 13.
  EXPECT_EQ(TDraw2D::LineCrossCircle(-20, 15, 20, 15, 0, 0, 10, a, b, c, d), 0);
  EXPECT_EQ(TDraw2D::LineCrossCircle(-20, 10, 20, 10, 0, 0, 10, a, b, c, d), 1);  // exact tangent
  EXPECT_EQ((std::array{a, b}), (std::array<std::int64_t, 2>{0, 10}));
  EXPECT_EQ(TDraw2D::LineCrossCircle(-20, 1, 20, 1, 0, 0, 0, a, b, c, d), 0);     // zero radius
  EXPECT_EQ(TDraw2D::LineCrossCircle(3, 3, 3, 3, 0, 0, 10, a, b, c, d), 0);       // no direction
}

TEST(Draw2DCrossings, CirclesAndEllipses)
{
  std::int64_t a, b, c, d;
  // Radii of 10 and centres 20 apart touch in a single point, which is given twice.
  EXPECT_EQ(TDraw2D::CircleCrossCircle(0, 0, 10, 20, 0, 10, a, b, c, d), 1);
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{10, 0, 10, 0}));
  EXPECT_EQ(TDraw2D::CircleCrossCircle(0, 0, 10, 21, 0, 10, a, b, c, d), 1);  // a gap of 1 is tolerated
  EXPECT_EQ(TDraw2D::CircleCrossCircle(0, 0, 10, 22, 0, 10, a, b, c, d), 0);
  EXPECT_EQ(TDraw2D::CircleCrossCircle(0, 0, 10, 0, 0, 5, a, b, c, d), 0);     // concentric
  EXPECT_EQ(TDraw2D::CircleCrossCircle(0, 0, 10, 12, 0, 10, a, b, c, d), 2);
  // Centres 12 apart with equal radii: the common chord stands at x = 6, and half its length is
  // sqrt(100 - 36) = 8.
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{6, 8, 6, -8}));

  double p, q, r, s;
  // The form returning doubles tolerates a wider gap than CircleCrossCircle: the 4 units here
  // still count as touching, while there a gap of 2 gives no crossing.
  EXPECT_EQ(TDraw2D::CircleCircleIntersections(0, 0, 10, 24, 0, 10, p, q, r, s), 1);  // within 5 units
  EXPECT_EQ(TDraw2D::CircleCircleIntersections(0, 0, 10, 26, 0, 10, p, q, r, s), 0);
  EXPECT_EQ(TDraw2D::CircleCircleIntersections(0, 0, 10, 0, 3, 10, p, q, r, s), 2);
  // With the centres 3 apart in y and equal radii, both crossings lie midway, at y = 1.5.
  EXPECT_NEAR(q, 1.5, 1e-12);

  EXPECT_EQ(TDraw2D::LineCrossEllipse(-20, 0, 20, 0, 0, 0, 10, 5, a, b, c, d), 2);
  // The order is that of LineCrossCircle, the point farther along the line first.
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{10, 0, -10, 0}));
  EXPECT_EQ(TDraw2D::LineCrossEllipse(-20, 5, 20, 5, 0, 0, 10, 5, a, b, c, d), 1);
  EXPECT_EQ((std::array{a, b}), (std::array<std::int64_t, 2>{0, 5}));
  EXPECT_EQ(TDraw2D::LineCrossEllipse(-20, 6, 20, 6, 0, 0, 10, 5, a, b, c, d), 0);
  // A half axis of 0 is no ellipse and gives no crossings, even for a line through its centre.
  EXPECT_EQ(TDraw2D::LineCrossEllipse(-20, 0, 20, 0, 0, 0, 0, 5, a, b, c, d), 0);
}

TEST(Draw2DCrossings, LineCrossRectAndPerpendicularFoot)
{
  std::int64_t a, b, c, d;
  EXPECT_EQ(TDraw2D::LineCrossRect(-5, 5, 15, 5, 0, 0, 10, 10, a, b, c, d), 2);
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, 5, 10, 5}));
  EXPECT_EQ(TDraw2D::LineCrossRect(-5, 5, 5, 5, 10, 10, 0, 0, a, b, c, d), 1);  // ends inside; corners in any order
  EXPECT_EQ((std::array{a, b}), (std::array<std::int64_t, 2>{0, 5}));
  EXPECT_EQ(TDraw2D::LineCrossRect(-5, -5, 15, 15, 0, 0, 10, 10, a, b, c, d), 2);  // through two corners, once each
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, 0, 10, 10}));
  // The line is treated as a segment: from (2, 2) to (8, 8) it stays inside and meets no edge,
  // although its extension would leave through two corners.
  EXPECT_EQ(TDraw2D::LineCrossRect(2, 2, 8, 8, 0, 0, 10, 10, a, b, c, d), 0);

  std::int64_t x = 0, y = 0;
  // The flag demands that the foot fall between the two ends. The point (30, 40) drops onto x = 0
  // at (0, 40); from (30, 140) the foot lies at (0, 140), which is accepted only with the flag
  // off.
  EXPECT_TRUE(TDraw2D::LinePerpenFromPoint(0, 0, 0, 100, 30, 40, true, x, y));
  EXPECT_EQ((std::array{x, y}), (std::array<std::int64_t, 2>{0, 40}));
  EXPECT_FALSE(TDraw2D::LinePerpenFromPoint(0, 0, 0, 100, 0, 40, false, x, y));   // on a vertical line
  EXPECT_FALSE(TDraw2D::LinePerpenFromPoint(0, 0, 0, 100, 30, 140, true, x, y));  // beyond the end
  EXPECT_TRUE(TDraw2D::LinePerpenFromPoint(0, 0, 0, 100, 30, 140, false, x, y));
  EXPECT_TRUE(TDraw2D::LinePerpenFromPoint(0, 7, 100, 7, 30, 40, true, x, y));
  EXPECT_EQ((std::array{x, y}), (std::array<std::int64_t, 2>{30, 7}));
  EXPECT_TRUE(TDraw2D::LinePerpenFromPoint(0, 0, 100, 100, 0, 100, true, x, y));
  EXPECT_EQ((std::array{x, y}), (std::array<std::int64_t, 2>{50, 50}));
  // Far beyond 32 bits: the foot is not cut to an Integer.
  EXPECT_TRUE(TDraw2D::LinePerpenFromPoint(0, 0, 8'000'000'000, 8'000'000'000, 0, 8'000'000'000, true, x, y));
  EXPECT_EQ((std::array{x, y}), (std::array<std::int64_t, 2>{4'000'000'000, 4'000'000'000}));
}

TEST(Draw2DCrossings, ExtendToBoundaries)
{
  std::int64_t a, b, c, d;
  // Boundary x = 10, line (0, 0)-(4, 0): grows at its second end.
  EXPECT_TRUE(TDraw2D::ExtendLines(10, -5, 10, 5, 0, 0, 4, 0, 0, 0, a, b, c, d));
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, 0, 10, 0}));
  // The end that stays is written first and the moved end second. The line grows at its first end
  // here, so it comes back reversed, from (4, 0) to (-10, 0).
  EXPECT_TRUE(TDraw2D::ExtendLines(-10, -5, -10, 5, 0, 0, 4, 0, 0, 0, a, b, c, d));
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{4, 0, -10, 0}));
  EXPECT_FALSE(TDraw2D::ExtendLines(2, -5, 2, 5, 0, 0, 4, 0, 0, 0, a, b, c, d));  // already crosses
  // A refusal still fills the outputs, with the line as it was given.
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, 0, 4, 0}));

  // The two coordinates before the outputs are the picked point, and the end near it moves. From
  // (5, 0) towards the circle around (20, 0) of radius 5, the near side at x = 15 is met first.
  EXPECT_TRUE(TDraw2D::ExtendLineToCircle(20, 0, 5, 0, 0, 5, 0, 5, 0, a, b, c, d));
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, 0, 15, 0}));
  // Picked at (0, 0), the line would grow to the left, away from the circle.
  EXPECT_FALSE(TDraw2D::ExtendLineToCircle(20, 0, 5, 0, 0, 5, 0, 0, 0, a, b, c, d));
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, 0, 5, 0}));

  EXPECT_TRUE(TDraw2D::ExtendLineToEllipse(20, 0, 10, 5, 0, 0, 5, 0, 5, 0, a, b, c, d));
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, 0, 10, 0}));
  EXPECT_FALSE(TDraw2D::ExtendLineToEllipse(20, 0, 0, 5, 0, 0, 5, 0, 5, 0, a, b, c, d));

  EXPECT_TRUE(TDraw2D::ExtendLineToRectangle(10, 0, 20, 10, 0, 5, 2, 5, 2, 5, a, b, c, d));
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, 5, 10, 5}));
  // An end already lying on the edge counts as a hit, so the answer is True although the line does
  // not change.
  EXPECT_TRUE(TDraw2D::ExtendLineToRectangle(10, 0, 20, 10, 0, 5, 10, 5, 10, 5, a, b, c, d));  // t = 1
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, 5, 10, 5}));
  EXPECT_FALSE(TDraw2D::ExtendLineToRectangle(10, 0, 20, 10, 0, 5, 2, 5, 0, 5, a, b, c, d));  // start moves: away

  // The lower half of the circle of radius 10 on the page.
  EXPECT_TRUE(TDraw2D::ExtendLineToArc(10, 0, 0, 10, -10, 0, 0, 0, 0, 5, 0, 5, a, b, c, d));
  // The line grows downwards from (0, 5) to the middle of the arc at (0, 10).
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, 0, 0, 10}));
  // Picked at its start, the line grows upwards and would meet the full circle at (0, -10), a part
  // the arc does not cover.
  EXPECT_FALSE(TDraw2D::ExtendLineToArc(10, 0, 0, 10, -10, 0, 0, 0, 0, 5, 0, 0, a, b, c, d));
  EXPECT_FALSE(TDraw2D::ExtendLineToArc(0, 0, 1, 1, 2, 2, 0, 0, 0, 5, 0, 5, a, b, c, d));  // no arc
}

TEST(Draw2DCrossings, ExtendToPolylineRefusesEndsOffTheSheet)
{
  const std::vector<TZORPto> poly = {{100, 10}, {100, 90}, {50, 150}};
  std::int64_t a, b, c, d;
  // The second end moves to x = 100 on the first segment; the segment from (100, 90) to (50, 150)
  // stays below y = 50 and plays no part.
  EXPECT_TRUE(TDraw2D::ExtendLineToPolyline(poly, 10, 50, 40, 50, 40, 50, false, a, b, c, d));
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{10, 50, 100, 50}));
  // The closing segment, from (20, 10) back to (100, 10), only counts for a closed outline.
  const std::vector<TZORPto> open = {{100, 10}, {100, 90}, {20, 10}};
  // The line points up the page from y = 30. At x = 60 the slanted segment passes y = 50, behind
  // the moving end, so without the closing segment nothing lies ahead.
  EXPECT_FALSE(TDraw2D::ExtendLineToPolyline(open, 60, 40, 60, 30, 60, 30, false, a, b, c, d));
  EXPECT_TRUE(TDraw2D::ExtendLineToPolyline(open, 60, 40, 60, 30, 60, 30, true, a, b, c, d));
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{60, 40, 60, 10}));
  // Picked near the first end, the first end moves.
  EXPECT_TRUE(TDraw2D::ExtendLineToPolyline(open, 60, 30, 60, 40, 60, 31, true, a, b, c, d));
  // Unlike ExtendLines, the result keeps the ends in their given order, with the moved one still
  // first.
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{60, 10, 60, 40}));
  // A new end at X <= 0 is refused and the line stays as it was.
  const std::vector<TZORPto> wall = {{-5, -100}, {-5, 100}};
  EXPECT_FALSE(TDraw2D::ExtendLineToPolyline(wall, 50, 20, 10, 20, 10, 20, false, a, b, c, d));
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{50, 20, 10, 20}));
  // A single point forms no segment that could stop the line.
  EXPECT_FALSE(TDraw2D::ExtendLineToPolyline(std::vector<TZORPto>{{1, 1}}, 0, 0, 5, 5, 5, 5, false, a, b, c, d));
}

TEST(Draw2DCrossings, TrimAndJoin)
{
  std::int64_t a, b, c, d;
  EXPECT_TRUE(TDraw2D::TrimLineAtArc(-10, 0, 0, 10, 10, 0, -20, 0, 20, 0, 15, 0, a, b, c, d));
  // The picked part is the one removed: the pick at (15, 0) lies beyond the crossing at (10, 0),
  // so the line now ends there. The pick at (-15, 0) below cuts the other side at (-10, 0). Both
  // crossings are ends of the arc, so arc ends count.
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{-20, 0, 10, 0}));
  EXPECT_TRUE(TDraw2D::TrimLineAtArc(-10, 0, 0, 10, 10, 0, -20, 0, 20, 0, -15, 0, a, b, c, d));
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{-10, 0, 20, 0}));
  // The line below the arc's circle misses it.
  EXPECT_FALSE(TDraw2D::TrimLineAtArc(-10, 0, 0, 10, 10, 0, -20, 30, 20, 30, 15, 30, a, b, c, d));
  // Crossing the circle only on the upper half, where the arc is not.
  EXPECT_FALSE(TDraw2D::TrimLineAtArc(-10, 0, 0, 10, 10, 0, -20, -5, 20, -5, 15, -5, a, b, c, d));

  std::int64_t e, f, g, h;
  EXPECT_TRUE(TDraw2D::JoinLines(0, 0, 4, 0, 10, 2, 10, 8, 1, 0, 10, 5, a, b, c, d, e, f, g, h));
  // The unbounded lines meet at (10, 0). Each result holds the end that is kept, then the common
  // corner, which is why the second line comes out reversed, from (10, 8) to (10, 0).
  EXPECT_EQ((Oct{a, b, c, d, e, f, g, h}), (Oct{0, 0, 10, 0, 10, 8, 10, 0}));
  // Parallel lines have no corner to share: False, with both lines copied to the outputs
  // unchanged.
  EXPECT_FALSE(TDraw2D::JoinLines(0, 0, 4, 0, 0, 2, 4, 2, 1, 0, 1, 2, a, b, c, d, e, f, g, h));
  EXPECT_EQ((Oct{a, b, c, d, e, f, g, h}), (Oct{0, 0, 4, 0, 0, 2, 4, 2}));
}

TEST(Draw2DCrossings, Offsets)
{
  std::int64_t a = -1, b = -1, c = -1, d = -1;
  EXPECT_TRUE(TDraw2D::DrawParallelLine(0, 0, 10, 0, 2, a, b, c, d));
  // A positive distance shifts to the right of the direction of travel, which for an eastward line
  // is down the page; a negative one shifts to the left.
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, 2, 10, 2}));
  EXPECT_TRUE(TDraw2D::DrawParallelLine(0, 0, 10, 0, -2, a, b, c, d));
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, -2, 10, -2}));
  EXPECT_FALSE(TDraw2D::DrawParallelLine(0, 0, 10, 0, 0, a, b, c, d));
  EXPECT_FALSE(TDraw2D::DrawParallelLine(3, 3, 3, 3, 5, a, b, c, d));  // no direction to offset along
  // Still the result of the earlier call, so neither refusal has touched the outputs. This differs
  // from the extend and join functions, which copy their input when they refuse.
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, -2, 10, -2}));
  float fa, fb, fc, fd;
  EXPECT_TRUE(TDraw2D::DrawParallelLine(0.f, 0.f, 0.f, 10.f, 1.5f, fa, fb, fc, fd));
  // Travelling down the page, the right-hand side is towards smaller x.
  EXPECT_EQ((std::array{fa, fb, fc, fd}), (std::array{-1.5f, 0.f, -1.5f, 10.f}));

  // Here the point (5, -3) chooses the side, and the distance of 2 gives only the size of the
  // shift.
  TDraw2D::DrawParalLine(0, 0, 10, 0, 5, -3, 2, a, b, c, d);
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, -2, 10, -2}));
  TDraw2D::DrawParalLine(0, 0, 10, 0, 5, 0, 2, a, b, c, d);  // on the line: the right side
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{0, 2, 10, 2}));
  TDraw2D::DrawParalLine(4, 4, 4, 4, 5, 0, 2, a, b, c, d);  // a point segment stays
  EXPECT_EQ((Quad{a, b, c, d}), (Quad{4, 4, 4, 4}));

  std::int64_t mx, my;
  TDraw2D::PosMidParal(0, 0, 11, 0, 3, mx, my);
  // The midpoint 5.5 loses its half in whole units; rounding halves to even would have given 6.
  // The float form keeps 5.5.
  EXPECT_EQ((std::array{mx, my}), (std::array<std::int64_t, 2>{5, 3}));
  float fx, fy;
  TDraw2D::PosMidParal(0.f, 0.f, 11.f, 0.f, 3.f, fx, fy);
  EXPECT_EQ((std::array{fx, fy}), (std::array{5.5f, 3.f}));

  // Offsets of the arc from (100, 0) through (0, 100) to (-100, 0).
  using Six = std::array<std::int64_t, 6>;
  std::int64_t o[6];
  const auto out = [&o] { return Six{o[0], o[1], o[2], o[3], o[4], o[5]}; };
  // The point before the distance chooses the side: (0, 300) lies outside the circle of radius
  // 100, so the radius grows to 110.
  EXPECT_TRUE(TDraw2D::EquidistArc(100, 0, 0, 100, -100, 0, 0, 300, 10, o[0], o[1], o[2], o[3], o[4], o[5]));
  EXPECT_EQ(out(), (Six{110, 0, 0, 110, -110, 0}));
  // A point inside the circle moves the arc inwards. That holds for the negative distance here and
  // for the positive ones in the loop further down, so in these cases the sign does not decide the
  // side.
  EXPECT_TRUE(TDraw2D::EquidistArc(100, 0, 0, 100, -100, 0, 0, 30, -10, o[0], o[1], o[2], o[3], o[4], o[5]));
  EXPECT_EQ(out(), (Six{90, 0, 0, 90, -90, 0}));
  EXPECT_FALSE(TDraw2D::EquidistArc(0, 0, 5, 5, 9, 9, 0, 30, 10, o[0], o[1], o[2], o[3], o[4], o[5]));  // collinear
  // When the points fix no circle, they are returned as they came.
  EXPECT_EQ(out(), (Six{0, 0, 5, 5, 9, 9}));
  // The inner form: concentric about the circumcentre, the same way round.
  EXPECT_TRUE(TDraw2D::EquidistArc(-1000, 0, 0, -1000, 1000, 0, 200, true, o[0], o[1], o[2], o[3], o[4], o[5]));
  // The flag chooses inwards, radius 800, or outwards, radius 1200, in place of a reference point.
  EXPECT_EQ(out(), (Six{-800, 0, 0, -800, 800, 0}));
  EXPECT_TRUE(TDraw2D::EquidistArc(-1000, 0, 0, -1000, 1000, 0, 200, false, o[0], o[1], o[2], o[3], o[4], o[5]));
  EXPECT_EQ(out(), (Six{-1200, 0, 0, -1200, 1200, 0}));
  // Inward by the radius or more there is no arc: refused, the points kept.
  for (std::int64_t d : {1000, 1500}) {
    // A distance of 1000 would shrink the radius to exactly 0 and 1500 would take it below; the
    // form with a flag and the form with a point must both refuse.
    EXPECT_FALSE(TDraw2D::EquidistArc(-1000, 0, 0, -1000, 1000, 0, d, true, o[0], o[1], o[2], o[3], o[4], o[5]));
    EXPECT_EQ(out(), (Six{-1000, 0, 0, -1000, 1000, 0}));
    EXPECT_FALSE(TDraw2D::EquidistArc(-1000, 0, 0, -1000, 1000, 0, 0, -10, d, o[0], o[1], o[2], o[3], o[4], o[5]));
    EXPECT_EQ(out(), (Six{-1000, 0, 0, -1000, 1000, 0}));
  }

  std::int64_t cxo, cyo, ro;
  float s, e;
  // The form by centre, radius and angles takes the distance before the reference point, the
  // reverse of the three-point form above. The offset arc is concentric, so the start angle passes
  // through unchanged.
  EXPECT_TRUE(TDraw2D::EquidistArc(0, 0, 100, 0.5f, 1.5f, -10, 0, 50, cxo, cyo, ro, s, e));
  EXPECT_EQ((std::array{cxo, cyo, ro}), (std::array<std::int64_t, 3>{0, 0, 90}));
  EXPECT_EQ(s, 0.5f);
  // The point (0, 100) lies exactly on the circle and is handled like one outside, so the radius
  // grows.
  EXPECT_TRUE(TDraw2D::EquidistArc(0, 0, 100, 0.5f, 1.5f, 10, 0, 100, cxo, cyo, ro, s, e));
  EXPECT_EQ(ro, 110);
  EXPECT_FALSE(TDraw2D::EquidistArc(0, 0, 100, 0.5f, 1.5f, 100, 0, 50, cxo, cyo, ro, s, e));
  // Shrinking 100 by 100 is refused, and the output holds the original radius instead of 0.
  EXPECT_EQ(ro, 100);

  // Mitred: every edge moves parallel to itself; the square's clockwise turns
  // (on the page) put the right-hand side inside.
  const std::vector<TZORPto> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // At a corner both adjoining edges move by 2, so (0, 0) goes to (2, 2), where the shifted edges
  // meet; its distance from the old corner is 2 sqrt(2), not 2. The flag turns the shift to the
  // other side.
  EXPECT_EQ(TDraw2D::PoligonParalel(square, 2, false), (TZORPtoA{{2, 2}, {8, 2}, {8, 8}, {2, 8}}));
  EXPECT_EQ(TDraw2D::PoligonParalel(square, 2, true), (TZORPtoA{{-2, -2}, {12, -2}, {12, 12}, {-2, 12}}));
  // A repeated point follows its corner; a point on a straight run moves
  // straight off it.
  const std::vector<TZORPto> repeated = {{0, 0}, {5, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_EQ(TDraw2D::PoligonParalel(repeated, 2, false), (TZORPtoA{{2, 2}, {5, 2}, {8, 2}, {8, 2}, {8, 8}, {2, 8}}));
  // With fewer than two points there is no edge to move: a single point comes back as it is, and
  // an empty outline stays empty.
  EXPECT_EQ(TDraw2D::PoligonParalel(std::vector<TZORPto>{{4, 4}}, 2, false), (TZORPtoA{{4, 4}}));
  EXPECT_TRUE(TDraw2D::PoligonParalel(std::vector<TZORPto>{}, 2, false).empty());
}

// ---------------------------------------------------------------- against Boost.Geometry

class Draw2DCrossingsOracle : public ::testing::TestWithParam<double> {
protected:
  // GoogleTest builds a new fixture object for each test, so each starts from this seed and its
  // cases do not depend on which tests ran before. Adding or removing a draw changes the later
  // cases of that test.
  std::mt19937_64 rng{77031};
  std::int64_t Coord(double lo, double hi) { return std::llround(std::uniform_real_distribution<double>(lo, hi)(rng)); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }

  // The nearest of the oracle's points and its distance.
  static double Nearest(const std::vector<oracle::P>& aPoints, double x, double y)
  {
    // With no points to compare, this huge value is returned and fails the callers' limits instead
    // of passing unnoticed.
    double best = 1e300;
    for (const oracle::P& p : aPoints) best = std::min(best, std::hypot(p.x - x, p.y - y));
    return best;
  }
  // The segment P1 + t (P2 - P1), |t| <= aReach, standing for the infinite line.
  static oracle::Polyline LongLine(double x1, double y1, double x2, double y2, double aReach)
  {
    // The reach is in multiples of the length from P1 to P2, so a caller wanting a given distance
    // must divide it by that length.
    return {{x1 - aReach * (x2 - x1), y1 - aReach * (y2 - y1)}, {x1 + aReach * (x2 - x1), y1 + aReach * (y2 - y1)}};
  }
};

TEST_P(Draw2DCrossingsOracle, SegmentCrossings)
{
  const double s = GetParam();
  int crossing = 0, apart = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::int64_t x1 = Coord(-s, s), y1 = Coord(-s, s), x2 = Coord(-s, s), y2 = Coord(-s, s);
    const std::int64_t x3 = Coord(-s, s), y3 = Coord(-s, s), x4 = Coord(-s, s), y4 = Coord(-s, s);
    const oracle::Polyline a = {Pt(x1, y1), Pt(x2, y2)}, b = {Pt(x3, y3), Pt(x4, y4)};
    const std::vector<oracle::P> expected = oracle::Crossings(a, b);
    std::int64_t xi = 0, yi = 0;
    const bool found = TDraw2D::IntersectLines(x1, y1, x2, y2, x3, y3, x4, y4, true, true, xi, yi);
    // Only clear outcomes are judged: one crossing, or segments more than 1 unit apart. Near
    // misses and overlaps are passed over, because rounding may settle them either way.
    if (expected.size() == 1) {
      EXPECT_TRUE(found) << x1 << " " << y1 << " " << x2 << " " << y2 << " / " << x3 << " " << y3;
      // Rounding x and y to whole units moves a point by at most 0.71; the rest of the limit
      // leaves room for the error of the reference answer.
      EXPECT_LE(Nearest(expected, xi, yi), 1.0);
      ++crossing;
    } else if (expected.empty() && oracle::Distance(a, b) > 1) {
      EXPECT_FALSE(found);
      ++apart;
    }
  }
  // Guards against a run in which the filters above let almost nothing through and the test passes
  // without checking anything.
  EXPECT_GT(crossing, 300);
  EXPECT_GT(apart, 1000);
}

TEST_P(Draw2DCrossingsOracle, SegmentAgainstRectangleOutline)
{
  const double s = GetParam();
  // Left and top are drawn at or below 0, right and bottom at or above, so the sides are in order
  // and the rectangle surrounds the origin, where the random segments are likely to meet it.
  const std::int64_t l = Coord(-s / 2, 0), t = Coord(-s / 2, 0), r = Coord(0, s / 2), b = Coord(0, s / 2);
  const oracle::Polyline outline = oracle::BoxOutline(Pt(l, t), Pt(r, b));
  int checked = 0;
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t x1 = Coord(-s, s), y1 = Coord(-s, s), x2 = Coord(-s, s), y2 = Coord(-s, s);
    const std::vector<oracle::P> expected = oracle::Crossings({Pt(x1, y1), Pt(x2, y2)}, outline);
    // Crossings near a corner are found on two edges and merge after rounding.
    const bool nearCorner = std::any_of(expected.begin(), expected.end(), [&](const oracle::P& p) {
      return std::min(std::fabs(p.x - l), std::fabs(p.x - r)) < 2 && std::min(std::fabs(p.y - t), std::fabs(p.y - b)) < 2;
    });
    // Two edge hits that round to one point would make the count differ from the reference without
    // either being wrong.
    if (nearCorner) continue;
    std::int64_t p1x = 0, p1y = 0, p2x = 0, p2y = 0;
    // The rectangle is spanned by any two opposite corners.
    const int n = i % 2 ? TDraw2D::LineCrossRect(x1, y1, x2, y2, l, t, r, b, p1x, p1y, p2x, p2y)
                        : TDraw2D::LineCrossRect(x1, y1, x2, y2, r, t, l, b, p1x, p1y, p2x, p2y);
    // LineCrossRect has room for two points, so the reference count is capped at two before
    // comparing.
    ASSERT_EQ(n, static_cast<int>(std::min<std::size_t>(expected.size(), 2))) << x1 << " " << y1 << " " << x2;
    if (n >= 1) {
      EXPECT_LE(Nearest(expected, p1x, p1y), 1.0);
    }
    if (n == 2) {
      EXPECT_LE(Nearest(expected, p2x, p2y), 1.0);
    }
    ++checked;
  }
  // At least 95 percent of the segments have to survive the corner filter.
  EXPECT_GT(checked, 1900);
}

// Our crossings lie within rounding of the true ones, which lie among the
// crossings of inscribed and circumscribed polygons of the curves: near an
// inscribed answer, by at most the spread of the other answers.
void ExpectBetween(const std::vector<oracle::P>& aInner, const std::vector<std::vector<oracle::P>>& aOthers,
                   std::int64_t x, std::int64_t y, const char* aWhat)
{
  // A fatal assertion leaves only this function; the calling test carries on with its next
  // statement.
  ASSERT_FALSE(aInner.empty()) << aWhat;
  // For each inscribed crossing the nearest crossing in another list is found, and the largest of
  // these distances becomes the spread. It measures how far the choice of polygon can move the
  // answer, and so how far the true crossing may lie from the inscribed one.
  double spread = 0;
  for (const auto& other : aOthers)
    for (const oracle::P& p : aInner) {
      double nearest = 1e300;
      for (const oracle::P& q : other) nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
      spread = std::max(spread, nearest);
    }
  double nearest = 1e300;
  for (const oracle::P& p : aInner) nearest = std::min(nearest, std::hypot(p.x - x, p.y - y));
  // The 1.5 on top covers the rounding of our point to whole units, up to 0.71, and numerical
  // error on both sides.
  EXPECT_LE(nearest, spread + 1.5) << aWhat << " at " << x << ", " << y;
}

// Distance of (x, y) from the line through P1 and P2.
double LineDistance(double x1, double y1, double x2, double y2, double x, double y)
{
  // Twice the area of the triangle formed by the three points, divided by its base. P1 and P2 must
  // differ; the callers skip lines whose ends coincide.
  return std::fabs((x2 - x1) * (y - y1) - (y2 - y1) * (x - x1)) / std::hypot(x2 - x1, y2 - y1);
}

constexpr int kSides = 1 << 14;
// Enlarging the radius by 1 / cos(pi / n) makes the middle of each polygon side touch the circle,
// which turns an inscribed polygon into a circumscribed one. With 16384 sides the factor exceeds 1
// by about 1.8e-8, yet at a radius of 4e9 that is some 74 units, so a fixed tolerance could not
// serve all scales.
const double kOuter = 1 / std::cos(std::numbers::pi / kSides);

TEST_P(Draw2DCrossingsOracle, LineAgainstCircle)
{
  const double s = GetParam();
  int secants = 0, misses = 0;
  for (int i = 0; i < 150; ++i) {
    const std::int64_t cx = Coord(-s, s), cy = Coord(-s, s), r = Coord(s / 100, s / 2);
    const std::int64_t x1 = Coord(-s, s), y1 = Coord(-s, s);
    // Directions up to 7 cover a little more than the full turn of 6.28, so no direction is left
    // out.
    const double dir = Real(0, 7), len = Real(1, s);
    const std::int64_t x2 = x1 + std::llround(len * std::cos(dir)), y2 = y1 + std::llround(len * std::sin(dir));
    // The distance h and the reach of LongLine below both divide by the length of this line.
    if (x1 == x2 && y1 == y2) continue;
    const double dx = double(x2 - x1), dy = double(y2 - y1);
    // Distance of the centre from the unbounded line, used to sort the cases before looking at the
    // answer.
    const double h = std::fabs(dx * double(cy - y1) - dy * double(cx - x1)) / std::hypot(dx, dy);
    std::int64_t a = 0, b = 0, c = 0, d = 0;
    const int n = TDraw2D::LineCrossCircle(x1, y1, x2, y2, cx, cy, r, a, b, c, d);
    // LineCrossCircle accepts a tangent while h^2 - r^2 <= 10 r, which ends just short of h = r +
    // 5. Beyond r + 6 the count has to be 0.
    if (h > r + 6) {
      EXPECT_EQ(n, 0);
      ++misses;
      continue;
    }
    // Between here and the miss limit the line is nearly tangent: a tiny shift slides the
    // crossings far along the circle, and the tolerance may turn the count into 1. Such cases
    // prove nothing and are dropped.
    if (h > 0.95 * r) continue;
    ASSERT_EQ(n, 2) << cx << " " << cy << " " << r << " / " << x1 << " " << y1 << " " << x2 << " " << y2;
    // No crossing lies farther from P1 than the distance to the centre plus r. Using 2 r and one
    // extra length makes the segment pass the circle completely in both directions.
    const oracle::Polyline line = LongLine(x1, y1, x2, y2, (std::hypot(x1 - cx, y1 - cy) + 2 * r) / std::hypot(dx, dy) + 1);
    const auto inner = oracle::Crossings(line, oracle::Circle(cx, cy, r, kSides));
    const auto outer = oracle::Crossings(line, oracle::Circle(cx, cy, r * kOuter, kSides));
    ExpectBetween(inner, {outer}, a, b, "first");
    ExpectBetween(inner, {outer}, c, d, "second");
    // The polygon comparison grows loose at large radii, so each point is also held against the
    // exact circle and the exact line, within 1.5 units at any scale.
    for (const auto& [px, py] : {std::pair{a, b}, std::pair{c, d}}) {
      EXPECT_NEAR(std::hypot(double(px - cx), double(py - cy)), double(r), 1.5);
      EXPECT_LE(LineDistance(x1, y1, x2, y2, px, py), 1.5);
    }
    ++secants;
  }
  EXPECT_GT(secants, 25);
  EXPECT_GT(misses, 25);
}

TEST_P(Draw2DCrossingsOracle, LineAgainstEllipse)
{
  const double s = GetParam();
  int secants = 0, misses = 0;
  for (int i = 0; i < 120; ++i) {
    const std::int64_t cx = Coord(-s, s), cy = Coord(-s, s), rx = Coord(s / 100, s / 2), ry = Coord(s / 100, s / 2);
    // Through a point well inside, or along a line kept clear of the ellipse.
    const bool through = i % 2 == 0;
    // The factor k places P1 relative to the ellipse: below 0.7 it lies well inside and the line
    // must cross twice, from 1.1 up it lies outside.
    const double dir = Real(0, 7), u = Real(0, 7), k = through ? Real(0, 0.7) : Real(1.1, 3);
    const std::int64_t x1 = cx + std::llround(k * rx * std::cos(u)), y1 = cy + std::llround(k * ry * std::sin(u));
    const double len = Real(s / 1000, s);
    const std::int64_t x2 = x1 + std::llround(len * std::cos(dir)), y2 = y1 + std::llround(len * std::sin(dir));
    if (x1 == x2 && y1 == y2) continue;
    const oracle::Polyline line = LongLine(x1, y1, x2, y2, (std::hypot(x1 - cx, y1 - cy) + 2 * std::max(rx, ry)) /
                                                               std::hypot(double(x2 - x1), double(y2 - y1)) + 1);
    std::int64_t a = 0, b = 0, c = 0, d = 0;
    const int n = TDraw2D::LineCrossEllipse(x1, y1, x2, y2, cx, cy, rx, ry, a, b, c, d);
    if (!through) {
      // A first point outside does not keep the line from crossing. Lines that cut the
      // circumscribed polygon or come within 2 units of it are dropped, and the rest must give no
      // crossing.
      if (oracle::Distance(line, oracle::Ellipse(cx, cy, rx * kOuter, ry * kOuter, kSides)) < 2) continue;
      EXPECT_EQ(n, 0);
      ++misses;
      continue;
    }
    ASSERT_EQ(n, 2);
    const auto inner = oracle::Crossings(line, oracle::Ellipse(cx, cy, rx, ry, kSides));
    const auto outer = oracle::Crossings(line, oracle::Ellipse(cx, cy, rx * kOuter, ry * kOuter, kSides));
    ExpectBetween(inner, {outer}, a, b, "first");
    ExpectBetween(inner, {outer}, c, d, "second");
    // Only the distance from the line is checked directly here; the position on the ellipse rests
    // on the two comparisons above.
    for (const auto& [px, py] : {std::pair{a, b}, std::pair{c, d}}) {
      EXPECT_LE(LineDistance(x1, y1, x2, y2, px, py), 1.5);
    }
    ++secants;
  }
  EXPECT_GT(secants, 40);
  EXPECT_GT(misses, 20);
}

TEST_P(Draw2DCrossingsOracle, TwoCircles)
{
  const double s = GetParam();
  int crossing = 0, apart = 0;
  for (int i = 0; i < 150; ++i) {
    const std::int64_t c1x = Coord(-s, s), c1y = Coord(-s, s), r1 = Coord(s / 100, s / 2);
    const std::int64_t c2x = Coord(-s, s), c2y = Coord(-s, s), r2 = Coord(s / 100, s / 2);
    const double h = std::hypot(double(c2x - c1x), double(c2y - c1y));
    std::int64_t a = 0, b = 0, c = 0, d = 0;
    const int n = TDraw2D::CircleCrossCircle(c1x, c1y, r1, c2x, c2y, r2, a, b, c, d);
    // The circles are apart when the gap between them exceeds 2, or when one lies inside the other
    // with more than 2 to spare. The limit stays clear of the gap of 1 that CircleCrossCircle
    // still counts as touching.
    if (h > r1 + r2 + 2 || h < std::abs(r1 - r2) - 2) {
      EXPECT_EQ(n, 0);
      ++apart;
      continue;
    }
    // Well inside the crossing range, where the half chord is long.
    const double margin = 0.05 * std::min(r1, r2);
    // Near touching, outside or inside, the crossings shift strongly with the radii, so 5 percent
    // of the smaller radius is kept free at both limits.
    if (h > r1 + r2 - margin || h < std::abs(r1 - r2) + margin) continue;
    ASSERT_EQ(n, 2);
    const auto inner = oracle::Crossings(oracle::Circle(c1x, c1y, r1, kSides), oracle::Circle(c2x, c2y, r2, kSides));
    // Circle 1 or 2 as a polygon, circumscribed when the second argument is true and inscribed
    // otherwise.
    const auto circle = [&](int k, bool out) {
      return k == 1 ? oracle::Circle(c1x, c1y, out ? r1 * kOuter : r1, kSides)
                    : oracle::Circle(c2x, c2y, out ? r2 * kOuter : r2, kSides);
    };
    // With the inscribed pair these make up the four combinations of inner and outer polygons.
    // Enlarging one circle alone moves the crossings in another direction than enlarging both, so
    // each combination adds to the spread.
    const std::vector<std::vector<oracle::P>> others = {oracle::Crossings(circle(1, true), circle(2, true)),
                                                        oracle::Crossings(circle(1, true), circle(2, false)),
                                                        oracle::Crossings(circle(1, false), circle(2, true))};
    ExpectBetween(inner, others, a, b, "first");
    ExpectBetween(inner, others, c, d, "second");
    for (const auto& [px, py] : {std::pair{a, b}, std::pair{c, d}}) {
      EXPECT_NEAR(std::hypot(double(px - c1x), double(py - c1y)), double(r1), 1.5);
      EXPECT_NEAR(std::hypot(double(px - c2x), double(py - c2y)), double(r2), 1.5);
    }

    double p, q, u, v;
    ASSERT_EQ(TDraw2D::CircleCircleIntersections(c1x, c1y, r1, c2x, c2y, r2, p, q, u, v), 2);
    // The whole-number answer should be the exact one rounded, so they differ by at most sqrt(0.5)
    // = 0.7071. Comparing first with first and second with second also fixes that both functions
    // use the same order.
    EXPECT_LE(std::hypot(p - a, q - b), 0.71);
    EXPECT_LE(std::hypot(u - c, v - d), 0.71);
    ++crossing;
  }
  EXPECT_GT(crossing, 15);
  EXPECT_GT(apart, 15);
}

TEST_P(Draw2DCrossingsOracle, OffsetsKeepTheirDistanceAndSide)
{
  const double s = GetParam();
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t x1 = Coord(-s, s), y1 = Coord(-s, s), x2 = Coord(-s, s), y2 = Coord(-s, s);
    if (std::hypot(double(x2 - x1), double(y2 - y1)) < 1000) continue;
    const std::int64_t dist = Coord(-s / 10, s / 10);
    // DrawParallelLine refuses a distance of 0, which would fail the assertion that follows.
    if (dist == 0) continue;
    std::int64_t a, b, c, d;
    ASSERT_TRUE(TDraw2D::DrawParallelLine(x1, y1, x2, y2, dist, a, b, c, d));
    const oracle::P p1 = Pt(x1, y1), p2 = Pt(x2, y2);
    // The foot of each shifted end is the end it came from.
    EXPECT_NEAR(oracle::Distance(Pt(a, b), p1, p2), std::fabs(double(dist)), 1.0);
    EXPECT_NEAR(oracle::Distance(Pt(c, d), p1, p2), std::fabs(double(dist)), 1.0);
    // A positive distance must land on the side the reference calls 1, a negative one on the
    // opposite side; both ends are checked, so a shifted line that crosses the original is
    // noticed.
    EXPECT_EQ(oracle::SideOnPage(p1, p2, Pt(a, b)), dist > 0 ? 1 : -1);
    EXPECT_EQ(oracle::SideOnPage(p1, p2, Pt(c, d)), dist > 0 ? 1 : -1);

    const std::int64_t px = Coord(-s, s), py = Coord(-s, s);
    const int side = oracle::SideOnPage(p1, p2, Pt(px, py));
    // A point exactly on the line names no side to compare with.
    if (side == 0) continue;
    // The distance goes in without its sign, because the side has to come from the point alone.
    TDraw2D::DrawParalLine(x1, y1, x2, y2, px, py, std::abs(dist), a, b, c, d);
    EXPECT_EQ(oracle::SideOnPage(p1, p2, Pt(a, b)), side);
    EXPECT_NEAR(oracle::Distance(Pt(c, d), p1, p2), std::fabs(double(dist)), 1.0);
  }

}

// Each test above runs once per scale. At 1e4 the rounding to whole units weighs most against the
// size of the figures; at 8e9 a squared coordinate reaches 6.4e19 and passes the Int64 range of
// about 9.2e18, so formulas that wrap or lose digits show up there.
INSTANTIATE_TEST_SUITE_P(Scales, Draw2DCrossingsOracle, ::testing::Values(1.0e4, 1.0e7, 8.0e9));

}  // namespace
