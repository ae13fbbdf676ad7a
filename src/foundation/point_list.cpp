/*
 * Stores an item's points in a small inline buffer and moves them to a heap array once they no
 * longer fit. fData points at whichever storage is in use, and comparing it with the inline buffer
 * tells whether there is an array to free. Operations that may need more room go through Grow,
 * which never shrinks the storage, so the capacity is at least kInline.
 */
#include "foundation/point_list.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

// The memcpy and memmove calls below are only defined for such a type.
static_assert(std::is_trivially_copyable_v<TZORPto>, "points are copied as bytes");

TZORPointList::TZORPointList(TZORPointList&& aOther) noexcept
{
  *this = std::move(aOther);
}

TZORPointList& TZORPointList::operator=(const TZORPointList& aOther)
{
  if (this != &aOther) assign(aOther.begin(), aOther.end());
  return *this;
}

TZORPointList& TZORPointList::operator=(TZORPointList&& aOther) noexcept
{
  if (this == &aOther) return *this;
  // An inline source has at most kInline points, which fit any storage this list may hold, so
  // nothing is allocated and the move can be noexcept.
  if (aOther.fData == aOther.fInline.Points) {
    // Inline points are copied; whatever this list held stays its storage.
    std::memcpy(static_cast<void*>(fData), aOther.fData, aOther.fSize * sizeof(TZORPto));
    fSize = aOther.fSize;
  } else {
    if (fData != fInline.Points) delete[] fData;
    fData = aOther.fData;
    fSize = aOther.fSize;
    fCapacity = aOther.fCapacity;
    // The source goes back to its inline buffer, otherwise both destructors would free the same
    // array.
    aOther.fData = aOther.fInline.Points;
    aOther.fCapacity = kInline;
  }
  aOther.fSize = 0;
  return *this;
}

TZORPointList& TZORPointList::operator=(const TZORPtoA& aPoints)
{
  assign(aPoints.data(), aPoints.data() + aPoints.size());
  return *this;
}

void TZORPointList::Grow(std::size_t aCapacity)
{
  if (aCapacity <= fCapacity) return;
  // Doubling keeps repeated push_back calls cheap: from 4, a request for 5 allocates 8, while a
  // request for 20 allocates exactly 20.
  const std::size_t capacity = std::max(aCapacity, fCapacity * 2);
  auto* data = new TZORPto[capacity];
  std::memcpy(static_cast<void*>(data), fData, fSize * sizeof(TZORPto));
  if (fData != fInline.Points) delete[] fData;
  fData = data;
  fCapacity = capacity;
}

void TZORPointList::AssignGrowing(std::size_t aCount, const TZORPto& aValue)
{
  const TZORPto value = aValue;  // aValue may be one of the points
  // With the size at 0, Grow has no old points to copy into the new array.
  fSize = 0;
  Grow(aCount);
  std::fill_n(fData, aCount, value);
  fSize = aCount;
}

void TZORPointList::assign(const TZORPto* aFirst, const TZORPto* aLast)
{
  const auto count = static_cast<std::size_t>(aLast - aFirst);
  if (count == 0) {  // an empty source may hand over a null pointer
    fSize = 0;
    return;
  }
  // Such a range already fits the storage, so it needs no growth, which would free the source;
  // memmove copes with the overlap.
  if (aFirst >= fData && aFirst < fData + fCapacity) {
    // From within the list itself: a range at or after the start.
    std::memmove(static_cast<void*>(fData), aFirst, count * sizeof(TZORPto));
    fSize = count;
    return;
  }
  fSize = 0;
  Grow(count);
  std::memcpy(static_cast<void*>(fData), aFirst, count * sizeof(TZORPto));
  fSize = count;
}

void TZORPointList::reserve(std::size_t aCapacity)
{
  Grow(aCapacity);
}

void TZORPointList::resize(std::size_t aCount, const TZORPto& aValue)
{
  // The value may be one of the points, and Grow may free the array it lies in.
  const TZORPto value = aValue;
  Grow(aCount);
  if (aCount > fSize) std::fill(fData + fSize, fData + aCount, value);
  fSize = aCount;
}

void TZORPointList::push_back(const TZORPto& aValue)
{
  const TZORPto value = aValue;
  Grow(fSize + 1);
  fData[fSize++] = value;
}

TZORPointList::iterator TZORPointList::insert(const_iterator aWhere, const TZORPto& aValue)
{
  return insert(aWhere, &aValue, &aValue + 1);
}

TZORPointList::iterator TZORPointList::insert(const_iterator aWhere, const TZORPto* aFirst, const TZORPto* aLast)
{
  // The position is kept as an index because Grow may replace the array and leave aWhere dangling.
  const auto at = static_cast<std::size_t>(aWhere - fData);
  const auto count = static_cast<std::size_t>(aLast - aFirst);
  if (count == 0) return fData + at;
  // The source may lie in the list: take a copy before anything moves.
  TZORPtoA copy(aFirst, aLast);
  Grow(fSize + count);
  // The tail has to move before the new points are written: inserting 2 points at index 1 of 4
  // shifts 3 points to index 3.
  std::memmove(static_cast<void*>(fData + at + count), fData + at, (fSize - at) * sizeof(TZORPto));
  std::memcpy(static_cast<void*>(fData + at), copy.data(), count * sizeof(TZORPto));
  fSize += count;
  return fData + at;
}

TZORPointList::iterator TZORPointList::erase(const_iterator aWhere)
{
  return erase(aWhere, aWhere + 1);
}

TZORPointList::iterator TZORPointList::erase(const_iterator aFirst, const_iterator aLast)
{
  const auto at = static_cast<std::size_t>(aFirst - fData);
  const auto count = static_cast<std::size_t>(aLast - aFirst);
  // Erasing indexes 1 and 2 of 5 points moves the last 2 down to index 1. The result points at the
  // first point after the gap, or at the end.
  std::memmove(static_cast<void*>(fData + at), fData + at + count, (fSize - at - count) * sizeof(TZORPto));
  fSize -= count;
  return fData + at;
}

bool operator==(const TZORPointList& a, const TZORPointList& b) noexcept
{
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool operator==(const TZORPointList& a, const TZORPtoA& b) noexcept
{
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}
