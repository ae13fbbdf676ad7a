/*
 * Checks the free functions that convert units and angles, measure distances, compare with
 * tolerance and snap to a step. The functions are called directly with literal inputs, and the
 * tables hold the boundary cases: ties, negative values, a zero step and an enum value without a
 * name.
 */
#include "foundation/units.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Units, FactorsNamesAndHalfEvenConversions)
{
  struct Row { TZORUnits unit; std::int64_t factor; const char* name; const char* paperName; };
  // Paper sizes are named only in mm, inch or cm, so larger units show mm there. The value 9 has
  // no enumerator and falls back to millimetres.
  const Row rows[] = {
      {TZORUnits::unMM, 1000, "mm", "mm"},       {TZORUnits::unINCH, 25400, "inch", "inch"},
      {TZORUnits::unCM, 10000, "cm", "cm"},      {TZORUnits::unDM, 100000, "dm", "mm"},
      {TZORUnits::unM, 1000000, "m", "mm"},      {TZORUnits::unFt, 304800, "ft", "mm"},
      {TZORUnits::unYd, 914400, "yd", "mm"},     {static_cast<TZORUnits>(9), 1000, "mm", "mm"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(UnitsToBase(r.unit, 1.0f), r.factor) << r.name;
    EXPECT_FLOAT_EQ(BaseToUnits(r.unit, r.factor), 1.0f) << r.name;
    EXPECT_EQ(UnitsName(r.unit, false), QString::fromLatin1(r.name));
    EXPECT_EQ(UnitsName(r.unit, true), QString::fromLatin1(r.paperName));
  }
  // Halves go to the even neighbour (Python's round() agrees).
  EXPECT_EQ(MMToBase(0.0625f), 62);
  // 0.1875 mm is 187.5, a tie that goes up to the even 188; both inputs are exact in binary, so
  // the ties are real.
  EXPECT_EQ(MMToBase(0.1875f), 188);
  EXPECT_EQ(UnitsToBase(TZORUnits::unINCH, 0.0625f), 1588);
  EXPECT_FLOAT_EQ(BaseToMM(1500), 1.5f);
}

TEST(Units, AnglesAreNegativeQuarterTurnsAsFloats)
{
  EXPECT_EQ(AngleToRadians(TZORAngle::ag0), 0.0f);
  EXPECT_EQ(AngleToRadians(TZORAngle::ag90), -1.5707964f);
  EXPECT_EQ(AngleToRadians(TZORAngle::ag180), -3.1415927f);
  EXPECT_EQ(AngleToRadians(TZORAngle::ag270), -4.712389f);
}

TEST(Units, DistancesAndTolerances)
{
  EXPECT_EQ(Distance64(0, 0, 3, 4), 5);
  EXPECT_EQ(Distance64(0, 0, 0, -7), 7);
  EXPECT_EQ(Distance64(0, 0, 1, 1), 1);
  // Far-apart points of a large drawing: the squares pass 2^63.
  EXPECT_EQ(Distance64(0, 0, 3000000000000LL, 4000000000000LL), 5000000000000LL);
  // The true distance, 2^64 - 1, does not fit, so the result stops at the largest value.
  EXPECT_EQ(Distance64(std::numeric_limits<std::int64_t>::min(), 0, std::numeric_limits<std::int64_t>::max(), 0),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(DistanceF(0, 0, 0, 2.5f), 2.5f);
  // A diagonal comes back whole, 1.414 as 1, whereas the vertical distance above keeps its
  // fraction.
  EXPECT_EQ(DistanceF(0, 0, 1, 1), 1.0f);
  EXPECT_EQ(DistanceF(1, 1, 1, 1), 0.0f);

  // The two bounds may come in either order, and both are inclusive.
  EXPECT_TRUE(Between64(5, 10, 0));
  EXPECT_TRUE(Between64(10, 10, 0));
  EXPECT_FALSE(Between64(11, 10, 0));
  EXPECT_TRUE(Between64(3, 3, 3));
  EXPECT_FALSE(Between64(4, 3, 3));

  EXPECT_TRUE(SameSingle(1.0f, 1.00009f));
  EXPECT_FALSE(SameSingle(1.0f, 1.0002f));

  EXPECT_EQ(RoundHalfUp(2.5f), 3);
  EXPECT_EQ(RoundHalfUp(2.49f), 2);
  EXPECT_EQ(RoundHalfUp(-2.7f), -2);
}

TEST(Units, SnappingToAStep)
{
  struct Row { std::int64_t value, step, snapped; };
  // A remainder of exactly half the step goes down: 10 with step 4 leaves 2 and gives 8. Step 0
  // returns the value as it is.
  for (const Row& r : {Row{7, 5, 5}, Row{8, 5, 10}, Row{-8, 5, -5}, Row{10, 4, 8}, Row{7, 0, 7}}) {
    EXPECT_EQ(SnapToStep(r.value, r.step), r.snapped) << r.value << "/" << r.step;
  }
  struct Beyond { bool up; std::int64_t value, result; };
  // A value already on a step moves a whole one, 10 to 15 or 5; one in between goes to its
  // neighbour, 12 to 15 or 10. Downwards it stops at 0, and upwards -12 lands on 0.
  for (const Beyond& r : {Beyond{true, 10, 15}, Beyond{true, 12, 15}, Beyond{false, 10, 5}, Beyond{false, 12, 10},
                          Beyond{false, 3, 0}, Beyond{false, 0, 0}, Beyond{true, -12, 0}}) {
    EXPECT_EQ(StepBeyond(r.up, r.value, 5), r.result) << r.up << " " << r.value;
  }
  EXPECT_EQ(StepBeyond(true, 12, 0), 12);  // no step: nothing to move to
}
