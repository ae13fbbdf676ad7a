#pragma once
// The shapes of key points, spacing extents and segments several item kinds
// share, for their overrides of TKVNBaseItem::GetKeyPoint, GetAxisRange,
// AxisFlags and NearestSegment. All in base units; aAxis 0 is X, 1 is Y.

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
// Segment 1, from point 1 to point 2 (a line, an arrow line).
bool OnlySegment(const TKVNBaseItem& aItem, std::int32_t& aIndex, TZORPto& aA, TZORPto& aB);
// The segment of the point chain nearest (aPickX, aPickY), the one from the
// last point back to the first included when aClosed; none below two points.
bool NearestSegment(const TKVNBaseItem& aItem, bool aClosed, std::int64_t aPickX, std::int64_t aPickY,
                    std::int32_t& aIndex, TZORPto& aA, TZORPto& aB);

}  // namespace kindgeo
