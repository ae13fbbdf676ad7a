#pragma once
// Renderer of the dimension item: measures and places its text (Recalc) and
// draws extension lines, dimension line or arc, heads and text on the screen
// canvas and on the printer.

#include "items/geometry/dimension.h"

class TKVNDim final : public TKVNBaseDim {
public:
  using TKVNBaseDim::TKVNBaseDim;
  // The shown text (unless aMode is 3), the construction points from the
  // style, then the text's width, ratio, anchor, angle and gap points 9 and
  // 10, then the bounds. A Recalc reached again while one runs returns.
  void Recalc(std::uint8_t aMode) override;
  void Draw(TKVNBaseDraw& drw) override;
  void Print(TKVNBaseDraw& drw) override;
};
