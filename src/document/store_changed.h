#pragma once
// The first step of the plain property setters: store the value when it
// differs, and tell the caller whether it did.

namespace kvn {

template <typename T>
bool StoreChanged(T& aField, const T& aValue)
{
  if (aField == aValue) return false;
  aField = aValue;
  return true;
}

}  // namespace kvn
