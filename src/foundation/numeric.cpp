#include "foundation/numeric.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace num {

namespace {

template <typename T>
T Saturate(long double aValue) noexcept
{
  if (std::isnan(aValue)) return 0;
  constexpr long double lo = static_cast<long double>(std::numeric_limits<T>::min());
  constexpr long double hi = static_cast<long double>(std::numeric_limits<T>::max());
  if (aValue <= lo) return std::numeric_limits<T>::min();
  if (aValue >= hi) return std::numeric_limits<T>::max();
  return static_cast<T>(aValue);
}

long double NearestEven(long double aValue) noexcept
{
  // The process never changes the rounding mode, but be explicit: rint
  // honours the current mode, and only to-nearest gives halves to even.
  // rint rather than nearbyint: the latter saves and restores the whole
  // floating-point environment to keep the inexact flag clear, which costs
  // about forty times as much, and nothing here reads that flag (floating-
  // point exceptions stay masked).
  const int mode = std::fegetround();
  if (mode == FE_TONEAREST) return std::rint(aValue);
  std::fesetround(FE_TONEAREST);
  const long double r = std::rint(aValue);
  std::fesetround(mode);
  return r;
}

}  // namespace

std::int64_t Round(long double aValue) noexcept { return Saturate<std::int64_t>(NearestEven(aValue)); }
std::int32_t Round32(long double aValue) noexcept { return Saturate<std::int32_t>(NearestEven(aValue)); }
std::int64_t Trunc(long double aValue) noexcept { return Saturate<std::int64_t>(std::trunc(aValue)); }
std::int32_t Trunc32(long double aValue) noexcept { return Saturate<std::int32_t>(std::trunc(aValue)); }
std::int64_t Floor(long double aValue) noexcept { return Saturate<std::int64_t>(std::floor(aValue)); }
std::int64_t Ceil(long double aValue) noexcept { return Saturate<std::int64_t>(std::ceil(aValue)); }
double RoundTo(long double aValue, int aDecimals) noexcept
{
  if (!std::isfinite(aValue)) return static_cast<double>(aValue);
  const long double scale = std::pow(10.0L, static_cast<long double>(aDecimals));
  // Dividing in double gives the double nearest the decimal result (both
  // operands are exact), so 0.2 comes out as the literal 0.2.
  return static_cast<double>(NearestEven(aValue * scale)) / static_cast<double>(scale);
}

std::int64_t ToInt64(long double aValue) noexcept { return Saturate<std::int64_t>(aValue); }

std::int32_t ClampToInt32(std::int64_t aValue) noexcept
{
  if (aValue < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (aValue > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(aValue);
}

std::int64_t Div(std::int64_t a, std::int64_t b) noexcept
{
  if (b == 0) return 0;
  if (b == -1) return a == std::numeric_limits<std::int64_t>::min() ? a : -a;
  return a / b;
}

std::int64_t Mod(std::int64_t a, std::int64_t b) noexcept
{
  if (b == 0 || b == -1) return 0;
  return a % b;
}

}  // namespace num
