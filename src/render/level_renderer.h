#pragma once
// Renderer of the level gauge: the vessel, the liquid segment or the dial's
// arc for the value, the outline and the centred text, on the screen canvas
// and on the printer.

#include "items/geometry/level.h"

class TKVNLevel final : public TKVNBaseLevel {
public:
  using TKVNBaseLevel::TKVNBaseLevel;
  void Draw(TKVNBaseDraw& drw) override;
  void Print(TKVNBaseDraw& drw) override;
};
