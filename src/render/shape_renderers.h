#pragma once
// Renderers of the closed straight-edged kinds: the rectangle.

#include "items/geometry/rectangle.h"

class TKVNRectangle final : public TKVNBaseRectangle {
public:
  using TKVNBaseRectangle::TKVNBaseRectangle;
  // Filled (with a back colour that is not fully transparent): the fill, then
  // the outline centred on the box edge. Unfilled: the outline inside the
  // box. Rounded corners when the radius is not 0; nothing for a pen width of
  // 0 unless filled.
  void Draw(TKVNBaseDraw& drw) override;
  // The fill when filled, then the outline centred on the box edge, both
  // with the rounded corners of a radius above 0.
  void Print(TKVNBaseDraw& drw) override;
};
