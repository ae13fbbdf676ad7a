#pragma once
// Length units, quarter-turn angles and the small numeric helpers every layer
// uses. Lengths are base units: micrometres in signed 64-bit integers, 1000 to
// the millimetre at drawing scale 1. Results are computed in long double and
// stored in the result type at the end; Round is halves-to-even (num::Round).

#include "foundation/enums.h"

#include <QString>

#include <cstdint>

// The largest coordinate a document may hold, in base units (2^52, about
// 4.5 million km at scale 1). Far beyond any drawing, and small enough that
// sums, differences and midpoints of coordinates never overflow 64 bits.
// Readers refuse points beyond it.
inline constexpr std::int64_t kMaxCoordinate = std::int64_t{1} << 52;
constexpr bool IsValidCoordinate(std::int64_t aValue) noexcept
{
  return aValue >= -kMaxCoordinate && aValue <= kMaxCoordinate;
}

// A step no move of a stored coordinate can need: every coordinate lies
// within the range, so a longer step would leave it anyway. Held to this,
// sums of steps and coordinates cannot overflow.
constexpr std::int64_t BoundedStep(std::int64_t aDelta) noexcept
{
  return aDelta < -2 * kMaxCoordinate ? -2 * kMaxCoordinate : aDelta > 2 * kMaxCoordinate ? 2 * kMaxCoordinate : aDelta;
}

// A coordinate moved by a step, held within the range.
constexpr std::int64_t MovedCoordinate(std::int64_t aCoord, std::int64_t aDelta) noexcept
{
  const std::int64_t v = aCoord + BoundedStep(aDelta);
  return v < -kMaxCoordinate ? -kMaxCoordinate : v > kMaxCoordinate ? kMaxCoordinate : v;
}

// Base units in one unit: unMM 1000, unINCH 25400, unCM 10000, unDM 100000,
// unM 1000000, unFt 304800, unYd 914400. A value outside the enumeration acts
// as unMM.
std::int64_t UnitFactor(TZORUnits aUnit) noexcept;

float BaseToMM(std::int64_t aValue) noexcept;             // value / 1000
std::int64_t MMToBase(float aValue) noexcept;             // Round(value * 1000)
float BaseToUnits(TZORUnits aUnit, std::int64_t aValue) noexcept;
std::int64_t UnitsToBase(TZORUnits aUnit, float aValue) noexcept;
// The same without passing through a float, for stored coordinates: a float
// keeps only 7 digits, a micrometre lost beyond 16 m.
long double BaseToUnitsExact(TZORUnits aUnit, std::int64_t aValue) noexcept;
std::int64_t UnitsToBaseExact(TZORUnits aUnit, long double aValue) noexcept;

// "mm", "inch", "cm", "dm", "m", "ft", "yd". With aPaperOnly only inch and cm
// are named; every other unit gives "mm".
QString UnitsName(TZORUnits aUnit, bool aPaperOnly);

// The rotation of a quarter-turn angle in radians, as a float: the quarter
// turns run in the negative direction (ag90 is -pi/2).
float AngleToRadians(TZORAngle aAngle) noexcept;

// Distance rounded to a whole base unit; exact along an axis. The squares are
// summed in 128 bits so that far-apart points of large drawings do not wrap.
std::int64_t Distance64(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) noexcept;
// Along an axis the distance keeps its fraction; along a slant it is rounded
// to a whole number.
float DistanceF(float x1, float y1, float x2, float y2) noexcept;

// aValue lies in the closed interval between the bounds, in either order.
bool Between64(std::int64_t aValue, std::int64_t aBound1, std::int64_t aBound2) noexcept;
// |a - b| < 0.0001: the float tolerance of the drawing-tool state.
bool SameSingle(float a, float b) noexcept;
// Trunc(v) + 1 when Frac(v) >= 0.5, else Trunc(v); negative values truncate
// toward zero because their fraction is negative.
std::int32_t RoundHalfUp(float aValue) noexcept;

// Nearest multiple of aStep (an exact half goes down; div and mod truncate
// toward zero). A step of 0 or less leaves the value as it is.
std::int64_t SnapToStep(std::int64_t aValue, std::int64_t aStep) noexcept;
// The next multiple of aStep strictly above (aUp) or below the value, never
// below zero. A step of 0 or less leaves the value as it is.
std::int64_t StepBeyond(bool aUp, std::int64_t aValue, std::int64_t aStep) noexcept;
