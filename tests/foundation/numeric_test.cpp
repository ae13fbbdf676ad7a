/*
 * Pins the edge behaviour of the num helpers: rounding, truncation, saturation at integer limits,
 * and division that returns a value where the plain operator would be undefined.
 */
#include "foundation/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct RoundCase { long double in; std::int64_t round; std::int64_t trunc; };

// Expected values agree with Python's round() (banker's rounding) and int().
TEST(Numeric, RoundsHalvesToEvenAndTruncatesTowardZero)
{
  // Ties go to the even neighbour: 62.5 gives 62 but 187.5 gives 188. Truncation drops the
  // fraction, so -2.7 gives -2 while rounding gives -3.
  const RoundCase cases[] = {
      {0.5L, 0, 0},   {1.5L, 2, 1},   {2.5L, 2, 2},    {-0.5L, 0, 0},
      {-1.5L, -2, -1}, {-2.5L, -2, -2}, {2.4999L, 2, 2}, {-2.7L, -3, -2},
      {62.5L, 62, 62}, {187.5L, 188, 187}, {1e15L + 0.5L, 1000000000000000, 1000000000000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(num::Round(c.in), c.round) << static_cast<double>(c.in);
    EXPECT_EQ(num::Trunc(c.in), c.trunc) << static_cast<double>(c.in);
  }
}

TEST(Numeric, NonFiniteAndOutOfRangeValuesAreDefined)
{
  // NaN becomes 0, while infinities and values too large for the result type stop at its nearest
  // limit.
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_EQ(num::Round(nan), 0);
  EXPECT_EQ(num::Trunc(nan), 0);
  EXPECT_EQ(num::Round(inf), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(num::Floor(-inf), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(num::Round32(1e12L), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(num::Trunc32(-1e12L), std::numeric_limits<std::int32_t>::min());
}

TEST(Numeric, IntegerDivisionByZeroDoesNotTrap)
{
  EXPECT_EQ(num::Div(7, 0), 0);
  EXPECT_EQ(num::Mod(7, 0), 0);
  EXPECT_EQ(num::Div(-7, 2), -3);
  EXPECT_EQ(num::Mod(-7, 2), -1);
  // The true quotient, 2^63, does not fit in 64 bits, so the minimum itself comes back.
  EXPECT_EQ(num::Div(std::numeric_limits<std::int64_t>::min(), -1), std::numeric_limits<std::int64_t>::min());
}

}  // namespace
