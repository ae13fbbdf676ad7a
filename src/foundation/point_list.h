#pragma once
// The points of an item, held inside the item while they are few: lines,
// rectangles and the other kinds of a fixed point count never allocate for
// their points, which made a third of the allocations of a document load.
// Longer lists (polylines, polygons, Bézier paths) move to the heap. The
// operations are those of std::vector that items use, and a list converts to
// and from a TZORPtoA.

#include "foundation/types.h"

#include <cstddef>
#include <initializer_list>

class TZORPointList {
public:
  using value_type = TZORPto;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = TZORPto&;
  using const_reference = const TZORPto&;
  using iterator = TZORPto*;
  using const_iterator = const TZORPto*;

  // Points held inside the list itself.
  static constexpr std::size_t kInline = 4;

  TZORPointList() noexcept = default;
  TZORPointList(std::initializer_list<TZORPto> aPoints) { assign(aPoints.begin(), aPoints.end()); }
  TZORPointList(const TZORPtoA& aPoints) { assign(aPoints.data(), aPoints.data() + aPoints.size()); }
  TZORPointList(const TZORPointList& aOther) { assign(aOther.begin(), aOther.end()); }
  TZORPointList(TZORPointList&& aOther) noexcept;
  TZORPointList& operator=(const TZORPointList& aOther);
  TZORPointList& operator=(TZORPointList&& aOther) noexcept;
  TZORPointList& operator=(const TZORPtoA& aPoints);
  TZORPointList& operator=(std::initializer_list<TZORPto> aPoints)
  {
    assign(aPoints.begin(), aPoints.end());
    return *this;
  }
  ~TZORPointList()
  {
    if (fData != fInline.Points) delete[] fData;
  }

  operator TZORPtoA() const { return TZORPtoA(begin(), end()); }

  std::size_t size() const noexcept { return fSize; }
  bool empty() const noexcept { return fSize == 0; }
  std::size_t capacity() const noexcept { return fCapacity; }
  TZORPto* data() noexcept { return fData; }
  const TZORPto* data() const noexcept { return fData; }
  iterator begin() noexcept { return fData; }
  iterator end() noexcept { return fData + fSize; }
  const_iterator begin() const noexcept { return fData; }
  const_iterator end() const noexcept { return fData + fSize; }
  TZORPto& operator[](std::size_t aIndex) noexcept { return fData[aIndex]; }
  const TZORPto& operator[](std::size_t aIndex) const noexcept { return fData[aIndex]; }
  TZORPto& front() noexcept { return fData[0]; }
  const TZORPto& front() const noexcept { return fData[0]; }
  TZORPto& back() noexcept { return fData[fSize - 1]; }
  const TZORPto& back() const noexcept { return fData[fSize - 1]; }

  void assign(std::size_t aCount, const TZORPto& aValue)
  {
    // Inline for the lists that fit: every item's constructor and every
    // crossing snapshot of a line or rectangle come here.
    if (aCount > fCapacity) return AssignGrowing(aCount, aValue);
    const TZORPto value = aValue;  // aValue may be one of the points
    for (std::size_t i = 0; i < aCount; ++i) fData[i] = value;
    fSize = aCount;
  }
  void assign(const TZORPto* aFirst, const TZORPto* aLast);
  void reserve(std::size_t aCapacity);
  void resize(std::size_t aCount, const TZORPto& aValue = TZORPto{});
  void clear() noexcept { fSize = 0; }
  void push_back(const TZORPto& aValue);
  void pop_back() noexcept { --fSize; }
  iterator insert(const_iterator aWhere, const TZORPto& aValue);
  iterator insert(const_iterator aWhere, const TZORPto* aFirst, const TZORPto* aLast);
  iterator erase(const_iterator aWhere);
  iterator erase(const_iterator aFirst, const_iterator aLast);

  friend bool operator==(const TZORPointList& a, const TZORPointList& b) noexcept;
  friend bool operator==(const TZORPointList& a, const TZORPtoA& b) noexcept;

private:
  void AssignGrowing(std::size_t aCount, const TZORPto& aValue);
  // Room for at least aCapacity points, the first fSize kept.
  void Grow(std::size_t aCapacity);

  TZORPto* fData = fInline.Points;
  std::size_t fSize = 0;
  std::size_t fCapacity = kInline;
  // Not initialised: only the first fSize points are ever read, and every
  // item and every crossing snapshot would otherwise clear them first.
  union TInline {
    TInline() noexcept {}
    TZORPto Points[kInline];
  } fInline;
};
