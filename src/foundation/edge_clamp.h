#pragma once
// The clamp every move of an item on the label goes through: a step of one
// coordinate, or of the span an item covers on one axis, held within
// 0 .. aLimit. One rule for base units, document
// units and the long double of the measuring items.
//
// A step keeps its sign or becomes 0. A coordinate already on or past the
// edge it moves toward (an item sticking out past a label made smaller)
// stops the step instead of turning it around, which would carry the rest of
// the selection the other way and off the label. A step away from an edge
// the coordinate is past is not held: it brings the item back.

namespace edge {

// A step toward aLimit (positive aDelta) shortened to reach it at most; a
// step toward 0 is left as it is. Compared as a difference, so that a step
// of any size cannot overflow.
template <class T>
constexpr void HoldStepUp(T aCoord, T aLimit, T& aDelta) noexcept
{
  if (aDelta <= 0) return;
  if (aCoord >= aLimit)
    aDelta = 0;
  else if (aDelta > aLimit - aCoord)
    aDelta = aLimit - aCoord;
}

// A step toward 0 (negative aDelta) shortened to reach it at most; a step
// toward the far edge is left as it is.
template <class T>
constexpr void HoldStepDown(T aCoord, T& aDelta) noexcept
{
  if (aDelta >= 0) return;
  if (aCoord <= 0)
    aDelta = 0;
  else if (aDelta < -aCoord)
    aDelta = -aCoord;
}

// An item spanning aLow .. aHigh on one axis: a step toward either edge
// shortened to reach it at most.
template <class T>
constexpr void HoldSpan(T aLow, T aHigh, T aLimit, T& aDelta) noexcept
{
  HoldStepUp(aHigh, aLimit, aDelta);
  HoldStepDown(aLow, aDelta);
}

// Both: aCoord + aDelta stays within 0 .. aLimit, or aDelta becomes 0.
template <class T>
constexpr void HoldStep(T aCoord, T aLimit, T& aDelta) noexcept
{
  HoldSpan(aCoord, aCoord, aLimit, aDelta);
}

}  // namespace edge
