#pragma once
// The document's interactive operations as the design surface calls them:
// one place that knows their signatures, so that the pointer handlers read
// as the sequence of calls they make.

#include "foundation/types.h"

#include <cstdint>

class TKVNBaseLabel;

namespace surface_ops {

void PickEditor(TKVNBaseLabel& aDoc, std::int64_t bx, std::int64_t by, std::int64_t gap, TShiftState aShift,
                bool aRefLines);
// A typed single value (radius, distance).
void PickValue(TKVNBaseLabel& aDoc, std::int64_t b, TShiftState aShift, bool aRefLines);
bool SearchSelectedText(TKVNBaseLabel& aDoc, std::int64_t bx, std::int64_t by, std::int64_t gap,
                        TShiftState aShift);
void MoveEditor(TKVNBaseLabel& aDoc, std::int64_t bx, std::int64_t by, std::int64_t grX, std::int64_t grY,
                bool aRefLines, bool aFromKeyboard);
bool MoveGridEditor(TKVNBaseLabel& aDoc, std::int64_t bx, std::int64_t by, std::int64_t grX, std::int64_t grY,
                    bool aRefLines);
bool MoveSelection(TKVNBaseLabel& aDoc, float ax, float ay, bool aRefLines, bool aCheckBounds);
void UpEditor(TKVNBaseLabel& aDoc, std::int64_t bx, std::int64_t by);
void RightButton(TKVNBaseLabel& aDoc, std::int64_t bx, std::int64_t by, std::int64_t gap, TShiftState aShift);
void RotateLeft(TKVNBaseLabel& aDoc);
void RotateRight(TKVNBaseLabel& aDoc);

}  // namespace surface_ops
