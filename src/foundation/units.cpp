/*
 * Converts lengths between whole micrometres and the units a user sees, and holds small geometry
 * and rounding helpers. The conversions that take a unit multiply or divide by UnitFactor, so that
 * table is the one place where a unit's size is set. The functions keep no state and call only
 * each other and the num helpers, which turn the long double result into the return type as the
 * last step.
 */
#include "foundation/units.h"

#include "foundation/numeric.h"

#include <cmath>

std::int64_t UnitFactor(TZORUnits aUnit) noexcept
{
  switch (aUnit) {
    case TZORUnits::unMM: return 1000;
    // An inch is 25.4 mm. Foot and yard follow from it: 12 * 25400 = 304800 and 3 * 304800 =
    // 914400.
    case TZORUnits::unINCH: return 25400;
    case TZORUnits::unCM: return 10000;
    case TZORUnits::unDM: return 100000;
    case TZORUnits::unM: return 1000000;
    case TZORUnits::unFt: return 304800;
    case TZORUnits::unYd: return 914400;
  }
  return 1000;
}

float BaseToMM(std::int64_t aValue) noexcept { return num::AsSingle(static_cast<long double>(aValue) / 1000.0L); }

std::int64_t MMToBase(float aValue) noexcept { return num::Round(static_cast<long double>(aValue) * 1000.0L); }

float BaseToUnits(TZORUnits aUnit, std::int64_t aValue) noexcept
{
  return num::AsSingle(static_cast<long double>(aValue) / static_cast<long double>(UnitFactor(aUnit)));
}

std::int64_t UnitsToBase(TZORUnits aUnit, float aValue) noexcept
{
  return num::Round(static_cast<long double>(aValue) * static_cast<long double>(UnitFactor(aUnit)));
}

long double BaseToUnitsExact(TZORUnits aUnit, std::int64_t aValue) noexcept
{
  return static_cast<long double>(aValue) / static_cast<long double>(UnitFactor(aUnit));
}

std::int64_t UnitsToBaseExact(TZORUnits aUnit, long double aValue) noexcept
{
  return num::Round(aValue * static_cast<long double>(UnitFactor(aUnit)));
}

QString UnitsName(TZORUnits aUnit, bool aPaperOnly)
{
  switch (aUnit) {
    case TZORUnits::unINCH: return QStringLiteral("inch");
    case TZORUnits::unCM: return QStringLiteral("cm");
    default: break;
  }
  // Inch and cm have already returned above, so this line can turn dm, m, ft and yd into "mm"
  // without touching them.
  if (aPaperOnly) return QStringLiteral("mm");
  switch (aUnit) {
    case TZORUnits::unDM: return QStringLiteral("dm");
    case TZORUnits::unM: return QStringLiteral("m");
    case TZORUnits::unFt: return QStringLiteral("ft");
    case TZORUnits::unYd: return QStringLiteral("yd");
    default: return QStringLiteral("mm");
  }
}

float AngleToRadians(TZORAngle aAngle) noexcept
{
  constexpr long double kPi = 3.141592653589793238462643383279502884L;
  switch (aAngle) {
    case TZORAngle::ag0: return 0.0f;
    case TZORAngle::ag90: return num::AsSingle(-kPi / 2);
    case TZORAngle::ag180: return num::AsSingle(-kPi);
    case TZORAngle::ag270: return num::AsSingle(-3 * kPi / 2);
  }
  return 0.0f;
}

std::int64_t Distance64(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) noexcept
{
  // The operands are widened before the subtraction, because the difference of two 64-bit values
  // from opposite ends of the range does not fit in 64 bits.
  const __int128 dx = static_cast<__int128>(x2) - x1;
  const __int128 dy = static_cast<__int128>(y2) - y1;
  if (dx == 0 && dy == 0) return 0;
  if (dx == 0) return num::ToInt64(static_cast<long double>(dy < 0 ? -dy : dy));
  if (dy == 0) return num::ToInt64(static_cast<long double>(dx < 0 ? -dx : dx));
  // dx and dy fit in 65 bits each, so the sum of squares fits in 131 bits only
  // at the very ends of the range; long double keeps it finite there.
  const long double sx = static_cast<long double>(dx);
  const long double sy = static_cast<long double>(dy);
  return num::Round(std::sqrt(sx * sx + sy * sy));
}

float DistanceF(float x1, float y1, float x2, float y2) noexcept
{
  const long double dx = static_cast<long double>(x2) - x1;
  const long double dy = static_cast<long double>(y2) - y1;
  if (x1 == x2 && y1 == y2) return 0.0f;
  if (x1 == x2) return num::AsSingle(std::fabs(dy));
  if (y1 == y2) return num::AsSingle(std::fabs(dx));
  // Only a slant reaches this line: (0,0) to (1,1) gives 1.414 and so 1, while (0,0) to (1.5,0)
  // has already returned 1.5.
  return static_cast<float>(num::Round(std::sqrt(dx * dx + dy * dy)));
}

bool Between64(std::int64_t aValue, std::int64_t aBound1, std::int64_t aBound2) noexcept
{
  return aBound1 <= aBound2 ? (aValue >= aBound1 && aValue <= aBound2) : (aValue >= aBound2 && aValue <= aBound1);
}

bool SameSingle(float a, float b) noexcept
{
  return std::fabs(static_cast<long double>(a) - static_cast<long double>(b)) < 0.0001L;
}

std::int32_t RoundHalfUp(float aValue) noexcept
{
  const long double v = aValue;
  const long double whole = std::trunc(v);
  // 2.5 leaves a fraction of 0.5 and gives 3. -2.5 leaves -0.5, which fails the test, and gives
  // -2.
  return num::Trunc32(v - whole >= 0.5L ? whole + 1 : whole);
}

std::int64_t SnapToStep(std::int64_t aValue, std::int64_t aStep) noexcept
{
  if (aStep <= 0) return aValue;
  const std::int64_t q = aValue / aStep;
  const std::int64_t r = aValue % aStep;
  // With step 10, 15 leaves r = 5, which is not above 5, and gives 10; 16 gives 20. With step 5
  // the half is 2, so 17 gives 15 and 18 gives 20.
  return r > aStep / 2 ? aStep * (q + 1) : aStep * q;
}

std::int64_t StepBeyond(bool aUp, std::int64_t aValue, std::int64_t aStep) noexcept
{
  if (aStep <= 0) return aValue;
  std::int64_t q = aValue / aStep;
  const std::int64_t r = aValue % aStep;
  if (r == 0) q = aUp ? q + 1 : q - 1;
  else if (aUp) ++q;
  // With step 5, 17 goes up to 20 or down to 15, and 15 itself goes to 20 or 10. From 0 downwards
  // q becomes -1 and is held at 0 here.
  if (q < 0) q = 0;
  return q * aStep;
}
