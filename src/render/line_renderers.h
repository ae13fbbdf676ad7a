#pragma once
// Renderers of the open line kinds: the point (a 1 mm circle) and the
// straight line.

#include "document/base_point.h"
#include "items/geometry/line.h"

class TKVNPoint final : public TKVNBasePoint {
public:
  using TKVNBasePoint::TKVNBasePoint;
  // A circle of 1 mm around point 1 in the item colour and pen width; dashed
  // [12, 6] on the design surface while selected.
  void Draw(TKVNBaseDraw& drw) override;
  // The same circle, solid, so that paper shows what the preview shows.
  void Print(TKVNBaseDraw& drw) override;
};

class TKVNLine final : public TKVNBaseLine {
public:
  using TKVNBaseLine::TKVNBaseLine;
  // From point 1 to point 2 with butt caps, anti-aliased, in the line type.
  void Draw(TKVNBaseDraw& drw) override;
  // Between the whole-pixel positions of the points, flat caps.
  void Print(TKVNBaseDraw& drw) override;
};
