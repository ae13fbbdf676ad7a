#pragma once
// One point where two items cross, kept for the crossing snap.

#include "foundation/types.h"

#include <cstdint>

class TIntSecPoint {
public:
  TIntSecPoint(const TZORPto& aPoint, std::int32_t aID1, std::int32_t aID2) : fPoint(aPoint), fID1(aID1), fID2(aID2) {}

  const TZORPto& Point() const { return fPoint; }
  // Internal ids of the two items: the earlier one in paint order first.
  std::int32_t ID1() const { return fID1; }
  std::int32_t ID2() const { return fID2; }

private:
  TZORPto fPoint;
  std::int32_t fID1;
  std::int32_t fID2;
};
