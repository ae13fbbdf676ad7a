#pragma once
// Sets the drawing scale of a sheet in tests written before the sheet's
// scale setter exists on every branch.

#include <cstdint>

// Sets the drawing scale through the sheet's setter where the sheet has one;
// false when it has none.
template <class M>
bool SetScale(M& aMeasure, std::int64_t aScale)
{
  if constexpr (requires { aMeasure.SetDrawScale(aScale); }) {
    aMeasure.SetDrawScale(aScale);
    return true;
  } else {
    return false;
  }
}
