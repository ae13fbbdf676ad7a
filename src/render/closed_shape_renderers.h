#pragma once
// Renderers of the closed kinds other than the rectangle: the circle and the
// ellipse (the oval inscribed in the box of points 1 and 2, drawn alike) and
// the polygon.

#include "items/geometry/circle.h"
#include "items/geometry/ellipse.h"
#include "items/geometry/polygon.h"
#include "render/canvas.h"

class TKVNDraw;

class TKVNCircle final : public TKVNBaseCircle {
public:
  using TKVNBaseCircle::TKVNBaseCircle;
  // Filled with a back colour that is not fully transparent: the fill, then
  // the outline when the pen width is above 0. Otherwise the outline alone,
  // or nothing for a pen width of 0.
  void Draw(TKVNBaseDraw& drw) override;
  // The fill when filled, then the outline when the pen width is above 0.
  void Print(TKVNBaseDraw& drw) override;
};

class TKVNEllipse final : public TKVNBaseEllipse {
public:
  using TKVNBaseEllipse::TKVNBaseEllipse;
  // As the circle's.
  void Draw(TKVNBaseDraw& drw) override;
  void Print(TKVNBaseDraw& drw) override;
};

class TKVNPolygon final : public TKVNBasePolygon {
public:
  using TKVNBasePolygon::TKVNBasePolygon;
  // Point 1, a line to every following point, closed back to point 1.
  TKVNPath BuildPath(const TKVNDraw& aDraw, const QPointF& aOffset) const;
  // The fill when filled, then the closed outline, always: a pen width of 0
  // still shows one pixel so that the shape can be found on the surface.
  // Nothing below two points.
  void Draw(TKVNBaseDraw& drw) override;
  // The fill when filled, then the outline when the pen width is above 0.
  void Print(TKVNBaseDraw& drw) override;
};
