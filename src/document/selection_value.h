#pragma once
// One grip of the selection: where the design surface draws it, what it does
// when dragged and which point of which item it moves.

#include "foundation/enums.h"

#include <cstdint>

class TKVNBaseItem;

struct TZOSelectionValue {
  float X1 = 0, Y1 = 0;  // position in the document unit; first corner of a rectangle grip
  float X2 = 0, Y2 = 0;  // opposite corner of a rectangle grip
  TZORSelType SelType = TZORSelType::stNone;
  TKVNBaseItem* Item = nullptr;  // not owned
  std::int16_t Pos = 0;          // the point the grip moves, from 1

  void Reset() noexcept { *this = TZOSelectionValue{}; }
};
