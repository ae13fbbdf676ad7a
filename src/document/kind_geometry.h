#pragma once
// The shapes of key points and spacing extents several item kinds share,
// for their overrides of TKVNBaseItem::GetKeyPoint, GetAxisRange and
// AxisFlags. All in base units; aAxis 0 is X, 1 is Y.

#include "foundation/types.h"

#include <cstdint>

class TKVNBaseItem;

namespace kindgeo {

// Point aIndex of the item; untouched for an index outside its points.
void PointKey(const TKVNBaseItem& aItem, std::int32_t aIndex, TZORPto& aPto);
// The four compass points of the bounds of a round shape, 1 top, 2 right,
// 3 bottom, 4 left; untouched for any other index.
void CompassKey(const TKVNBaseItem& aItem, std::int32_t aIndex, TZORPto& aPto);
// The extent of points 1 and 2.
void TwoPointRange(const TKVNBaseItem& aItem, std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax);
// The extent of the bounds (a text, a code, a placed symbol).
void BoundsRange(const TKVNBaseItem& aItem, std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax);
// A segment from point 1 to point 2 takes part in horizontal spacing when
// vertical (bit 0) and in vertical spacing when horizontal (bit 1).
std::int32_t SegmentAxisFlags(const TKVNBaseItem& aItem);

}  // namespace kindgeo
