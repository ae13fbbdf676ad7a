#pragma once
// Placement of the label of an arrow line or a dimension along its line.

#include "foundation/enums.h"

#include <cstdint>

// Lays out the label of the line P1P2 (all lengths in base units, already
// multiplied by the drawing scale):
// - aAngleText: the label's rotation in radians (the line's direction for
//   tpAbove, tpBelow, tpMiddle and tpMiddleRemove, 0 for tpHorz, -pi/2 for
//   tpVert);
// - (aTxtX, aTxtY): the start of the text's baseline;
// - (aPTxtX, aPTxtY): the corner of the label's box;
// - the gap left in the line under the label, (aGap1X, aGap1Y) being the end
//   nearer to P1. Lines where the label sits above or below an axis-parallel
//   line get no gap: both points are (0, 0).
void PlaceLineText(TZORTextPos aTextPos, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                   std::int64_t aFontHeight, std::int64_t aTextWidth, std::int64_t aAscent, std::int64_t aDescent,
                   std::int64_t& aGap1X, std::int64_t& aGap1Y, std::int64_t& aGap2X, std::int64_t& aGap2Y,
                   std::int64_t& aTxtX, std::int64_t& aTxtY, std::int64_t& aPTxtX, std::int64_t& aPTxtY,
                   float& aAngleText);
