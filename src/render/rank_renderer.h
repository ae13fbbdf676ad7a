#pragma once
// The rank item on screen and paper.

#include "items/geometry/base_rank.h"

class TKVNRank final : public TKVNBaseRank {
public:
  using TKVNBaseRank::TKVNBaseRank;
  // The symbols of the stored Position: full ones filled in the back colour
  // when Filled, empty ones in the empty colour when DrawEmpty, each outlined
  // in the item colour when the pen width is above 0. A box too small for
  // its gaps draws nothing.
  void Draw(TKVNBaseDraw& drw) override;
  // The same on the printer canvas, with the whole number of the current
  // data as the value of a bound rank (0 when it is not one).
  void Print(TKVNBaseDraw& drw) override;
};
