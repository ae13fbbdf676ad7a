#pragma once
// The Nutri-Score badge on screen and paper.

#include "items/geometry/base_nutri.h"

class TKVNNutriScore final : public TKVNBaseNutri {
public:
  using TKVNBaseNutri::TKVNBaseNutri;
  // The background and outline, the title along its band from the band's
  // corner, and the five cells, the score's grown and drawn last, each
  // letter centred and turned with the badge. A box too small for its
  // margins and gaps draws only the badge.
  void Draw(TKVNBaseDraw& drw) override;
  // The same on the printer canvas, with the letter of the current data for
  // a bound badge and the outline centred on the box edge.
  void Print(TKVNBaseDraw& drw) override;
};
