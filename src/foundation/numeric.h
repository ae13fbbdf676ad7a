#pragma once
// Number conversions shared by every part of the model.
//
// Rounding follows the document format's rule: halves go to the even neighbour
// (2.5 -> 2, 3.5 -> 4). Every float-to-integer conversion goes through these
// helpers so that NaN, infinities and out-of-range values give a defined
// result instead of undefined behaviour: NaN gives 0, values beyond the
// target range saturate at its limits.

#include <cstdint>

namespace num {

// Nearest integer, halves to even.
std::int64_t Round(long double aValue) noexcept;
std::int32_t Round32(long double aValue) noexcept;

// Toward zero.
std::int64_t Trunc(long double aValue) noexcept;
std::int32_t Trunc32(long double aValue) noexcept;

// Toward negative and positive infinity.
std::int64_t Floor(long double aValue) noexcept;
std::int64_t Ceil(long double aValue) noexcept;

// The nearest multiple of 10^-aDecimals (halves to even), as documents write
// lengths rounded to three decimals. NaN and infinities come back unchanged.
double RoundTo(long double aValue, int aDecimals) noexcept;

// Saturating conversion of an already integral value (no rounding).
std::int64_t ToInt64(long double aValue) noexcept;
std::int32_t ClampToInt32(std::int64_t aValue) noexcept;

// Integer division and remainder that truncate toward zero and answer 0
// instead of trapping when the divisor is 0.
std::int64_t Div(std::int64_t a, std::int64_t b) noexcept;
std::int64_t Mod(std::int64_t a, std::int64_t b) noexcept;

// Stores a value the way a single-precision field would keep it.
inline float AsSingle(long double aValue) noexcept { return static_cast<float>(aValue); }

}  // namespace num
