// Perpendicular feet, arc offsets and polygon offsets of TDraw2D against exact
// arithmetic: rational numbers (Boost.Multiprecision) for everything that is
// rational, 50-digit floats only for the square roots of radii. Cases are
// random at ordinary, large-drawing and far-from-origin scales, with steep
// and shallow lines on purpose.

#include "foundation/draw2d.h"

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using boost::multiprecision::cpp_int;
using boost::multiprecision::cpp_rational;
using Big = boost::multiprecision::cpp_bin_float_50;

cpp_int Z(std::int64_t v) { return cpp_int(v); }

// aNum / aDen for any sign of the denominator (the type wants it positive).
cpp_rational Ratio(const cpp_int& aNum, const cpp_int& aDen)
{
  return aDen < 0 ? cpp_rational(cpp_int(-aNum), cpp_int(-aDen)) : cpp_rational(aNum, aDen);
}

// Nearest integer, halves to even, of an exact rational.
std::int64_t RoundHalfEven(const cpp_rational& v)
{
  const cpp_int num = boost::multiprecision::numerator(v), den = boost::multiprecision::denominator(v);
  cpp_int q = num / den, r = num % den;  // toward zero
  if (r < 0) {
    q -= 1;
    r += den;
  }
  if (2 * r > den || (2 * r == den && (q & 1) != 0)) q += 1;
  return static_cast<std::int64_t>(q);
}

class Draw2DExact : public ::testing::TestWithParam<double> {
protected:
  std::mt19937_64 rng{90210};
  std::int64_t Coord(double lo, double hi) { return std::llround(std::uniform_real_distribution<double>(lo, hi)(rng)); }
};

// ---------------------------------------------------------------- perpendicular foot

// The exact foot of P on the line P1P2, each coordinate rounded once.
std::array<std::int64_t, 2> ExactFoot(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                      std::int64_t px, std::int64_t py)
{
  const cpp_int dx = Z(x2) - x1, dy = Z(y2) - y1;
  const cpp_rational t = Ratio(dx * (Z(px) - x1) + dy * (Z(py) - y1), dx * dx + dy * dy);
  return {RoundHalfEven(cpp_rational(x1) + t * cpp_rational(dx)),
          RoundHalfEven(cpp_rational(y1) + t * cpp_rational(dy))};
}

TEST(Draw2DExactFoot, ASteepLineGivesTheTrueFoot)
{
  // A 50 mm line 1 um off vertical: the slope form put the foot 25 mm away.
  std::int64_t x = 0, y = 0;
  ASSERT_TRUE(TDraw2D::LinePerpenFromPoint(0, 0, 1, 50000, 1000, 25000, true, x, y));
  EXPECT_EQ((std::array{x, y}), ExactFoot(0, 0, 1, 50000, 1000, 25000));
  EXPECT_EQ((std::array{x, y}), (std::array<std::int64_t, 2>{1, 25000}));
  // A foot exactly half-way between two integers rounds to the even one.
  ASSERT_TRUE(TDraw2D::LinePerpenFromPoint(0, 0, 2, 2, 1, 0, false, x, y));
  EXPECT_EQ((std::array{x, y}), (std::array<std::int64_t, 2>{0, 0}));
  ASSERT_TRUE(TDraw2D::LinePerpenFromPoint(0, 0, 2, 2, 3, 0, false, x, y));
  EXPECT_EQ((std::array{x, y}), (std::array<std::int64_t, 2>{2, 2}));
}

TEST_P(Draw2DExact, PerpendicularFootIsTheExactProjection)
{
  const double s = GetParam();
  for (int i = 0; i < 3000; ++i) {
    const std::int64_t x1 = Coord(-s, s), y1 = Coord(-s, s);
    // Every third line steep, every third shallow, the rest anywhere.
    std::int64_t x2 = Coord(-s, s), y2 = Coord(-s, s);
    if (i % 3 == 1) x2 = x1 + Coord(-3, 3);
    if (i % 3 == 2) y2 = y1 + Coord(-3, 3);
    if (x1 == x2 || y1 == y2) continue;  // axis-parallel lines have their own rule
    const std::int64_t px = Coord(-s, s), py = Coord(-s, s);
    std::int64_t x = 0, y = 0;
    ASSERT_TRUE(TDraw2D::LinePerpenFromPoint(x1, y1, x2, y2, px, py, false, x, y));
    const auto foot = ExactFoot(x1, y1, x2, y2, px, py);
    ASSERT_EQ((std::array{x, y}), foot) << x1 << "," << y1 << " " << x2 << "," << y2 << " " << px << "," << py;
    const bool within = std::min(x1, x2) <= x && x <= std::max(x1, x2) && std::min(y1, y2) <= y &&
                        y <= std::max(y1, y2);
    EXPECT_EQ(TDraw2D::LinePerpenFromPoint(x1, y1, x2, y2, px, py, true, x, y), within);
  }
}

// ---------------------------------------------------------------- arc offsets

struct Circle {
  cpp_rational cx, cy, r2;  // exact centre and squared radius
};

Circle ExactCircle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                   std::int64_t y3)
{
  const cpp_int bx = Z(x2) - x1, by = Z(y2) - y1, qx = Z(x3) - x1, qy = Z(y3) - y1;
  const cpp_int d = 2 * (bx * qy - by * qx);
  const cpp_int b2 = bx * bx + by * by, q2 = qx * qx + qy * qy;
  Circle c;
  c.cx = cpp_rational(x1) + Ratio(qy * b2 - by * q2, d);
  c.cy = cpp_rational(y1) + Ratio(bx * q2 - qx * b2, d);
  const cpp_rational ex = cpp_rational(x1) - c.cx, ey = cpp_rational(y1) - c.cy;
  c.r2 = ex * ex + ey * ey;
  return c;
}

Big Length(const cpp_rational& x, const cpp_rational& y)
{
  return sqrt(Big(x * x + y * y));
}

// Q lies on the circle of radius aRadius about the centre (within the half
// unit diagonal of rounding) and on the ray from the centre through P.
void ExpectOnRay(const Circle& c, const Big& aRadius, std::int64_t px, std::int64_t py, std::int64_t qx,
                 std::int64_t qy)
{
  const cpp_rational ux = cpp_rational(px) - c.cx, uy = cpp_rational(py) - c.cy;
  const cpp_rational vx = cpp_rational(qx) - c.cx, vy = cpp_rational(qy) - c.cy;
  const Big off = abs(Length(vx, vy) - aRadius);
  EXPECT_LE(off, Big(0.71)) << qx << "," << qy;
  const cpp_rational dot = ux * vx + uy * vy, cross = ux * vy - uy * vx;
  EXPECT_GT(dot, 0);  // the same side of the centre
  const Big aside = abs(Big(cross)) / Length(ux, uy);
  EXPECT_LE(aside, Big(0.71));  // off the ray by the rounding only
}

TEST_P(Draw2DExact, ArcOffsetsAreConcentricAboutTheCircumcentre)
{
  const double s = GetParam();
  int refused = 0, made = 0;
  for (int i = 0; i < 600; ++i) {
    const std::int64_t x1 = Coord(-s, s), y1 = Coord(-s, s), x2 = Coord(-s, s), y2 = Coord(-s, s),
                       x3 = Coord(-s, s), y3 = Coord(-s, s);
    const cpp_int cross = (Z(x2) - x1) * (Z(y3) - y1) - (Z(y2) - y1) * (Z(x3) - x1);
    if (cross == 0) continue;
    const Circle c = ExactCircle(x1, y1, x2, y2, x3, y3);
    const Big r = sqrt(Big(c.r2));
    if (r > Big(s * 50)) continue;  // nearly straight: the centre lies far off
    const std::int64_t dist = Coord(1, s);
    const bool inner = i % 2 == 0;
    std::int64_t o[6];
    const bool done = TDraw2D::EquidistArc(x1, y1, x2, y2, x3, y3, dist, inner, o[0], o[1], o[2], o[3], o[4], o[5]);
    const Big radius = inner ? Big(r - dist) : Big(r + dist);
    if (radius <= 0) {
      // Nothing to draw: refused, the arc's own points given back.
      EXPECT_FALSE(done);
      EXPECT_EQ((std::array{o[0], o[1], o[2], o[3], o[4], o[5]}), (std::array{x1, y1, x2, y2, x3, y3}));
      ++refused;
      continue;
    }
    ASSERT_TRUE(done);
    if (radius < 2) continue;  // rounding alone could put a point on the centre
    ExpectOnRay(c, radius, x1, y1, o[0], o[1]);
    ExpectOnRay(c, radius, x2, y2, o[2], o[3]);
    ExpectOnRay(c, radius, x3, y3, o[4], o[5]);
    ++made;

    // The pick form: outward when the pick lies outside the circle.
    const std::int64_t qx = Coord(-s, s), qy = Coord(-s, s);
    const cpp_rational pdx = cpp_rational(qx) - c.cx, pdy = cpp_rational(qy) - c.cy;
    const bool outside = pdx * pdx + pdy * pdy >= c.r2;
    const Big picked = outside ? Big(r + dist) : Big(r - dist);
    if (picked <= Big(1)) continue;  // too near the edge of refusal to tell by rounding
    ASSERT_TRUE(TDraw2D::EquidistArc(x1, y1, x2, y2, x3, y3, qx, qy, inner ? dist : -dist, o[0], o[1], o[2], o[3],
                                     o[4], o[5]));
    ExpectOnRay(c, picked, x2, y2, o[2], o[3]);
  }
  EXPECT_GT(made, 100);
  EXPECT_GT(refused, 10);
}

// ---------------------------------------------------------------- polygon offsets

// V lies within a unit of the line parallel to A->B at aDist on its right on
// the page (left for a negative distance), tested exactly: the signed
// distance is ((B - A) x (V - A)) / |B - A|.
void ExpectOnOffsetLine(const TZORPto& A, const TZORPto& B, const TZORPto& V, std::int64_t aDist)
{
  const cpp_int ex = Z(B.bX) - A.bX, ey = Z(B.bY) - A.bY;
  const cpp_int cross = ex * (Z(V.bY) - A.bY) - ey * (Z(V.bX) - A.bX);
  const cpp_int len2 = ex * ex + ey * ey;
  const cpp_int d = aDist < 0 ? cpp_int(-Z(aDist)) : Z(aDist);
  const cpp_int low = (d - 1) * (d - 1) * len2, high = (d + 1) * (d + 1) * len2, square = cross * cross;
  EXPECT_EQ(cross > 0, aDist > 0) << V.bX << "," << V.bY;
  EXPECT_LE(low, square) << V.bX << "," << V.bY;
  EXPECT_LE(square, high) << V.bX << "," << V.bY;
}

TEST_P(Draw2DExact, PolygonOffsetsKeepEveryEdgeParallel)
{
  const double s = GetParam();
  for (int i = 0; i < 400; ++i) {
    // A star-shaped polygon: its vertices at growing angles round a centre,
    // convex and concave corners mixed.
    const int n = 3 + i % 6;
    const std::int64_t cx = Coord(-s, s), cy = Coord(-s, s);
    std::vector<TZORPto> poly;
    for (int k = 0; k < n; ++k) {
      const double a = (k + std::uniform_real_distribution<double>(0.1, 0.9)(rng)) * 2 * std::numbers::pi / n;
      const double rad = std::uniform_real_distribution<double>(0.3, 1.0)(rng) * s;
      poly.push_back({cx + std::llround(rad * std::cos(a)), cy + std::llround(rad * std::sin(a))});
    }
    const std::int64_t dist = Coord(1, s / 20);
    const bool in = i % 2 == 1;
    const TZORPtoA out = TDraw2D::PoligonParalel(poly, dist, in);
    ASSERT_EQ(out.size(), poly.size());
    for (std::size_t k = 0; k < poly.size(); ++k) {
      const TZORPto& prev = poly[(k + poly.size() - 1) % poly.size()];
      const TZORPto& next = poly[(k + 1) % poly.size()];
      // The corner lies on both neighbouring edges' offset lines.
      ExpectOnOffsetLine(prev, poly[k], out[k], in ? -dist : dist);
      ExpectOnOffsetLine(poly[k], next, out[k], in ? -dist : dist);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, Draw2DExact, ::testing::Values(1.0e4, 1.0e7, 8.0e9));

}  // namespace
