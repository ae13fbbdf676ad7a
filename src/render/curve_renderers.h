#pragma once
// Renderers of the open kinds that end in terminators: the polyline, the
// Bezier curve and the circular arc. The terminator helpers below serve
// every renderer whose item carries terminators (IZORSTerm).

#include "items/geometry/arc.h"
#include "items/geometry/bezier.h"
#include "items/geometry/polyline.h"
#include "render/canvas.h"

#include <QPointF>

class IZORSTerm;
class TKVNDraw;

class TKVNPolyLine final : public TKVNBasePolyLine {
public:
  using TKVNBasePolyLine::TKVNBasePolyLine;
  // Point 1, then a line to every following point; left open.
  TKVNPath BuildPath(const TKVNDraw& aDraw, const QPointF& aOffset) const;
  // The open chain of segments, butt caps, in the line type; then the
  // terminators at the first and the last point. Nothing below two points.
  void Draw(TKVNBaseDraw& drw) override;
  // The same chain through the unrounded device positions, flat caps and
  // mitre joins, then the terminators.
  void Print(TKVNBaseDraw& drw) override;
};

class TKVNBezier final : public TKVNBaseBezier {
public:
  using TKVNBaseBezier::TKVNBaseBezier;
  // Point 1, then one cubic segment per whole triple (two control points and
  // an anchor); closed by a straight chord when filled.
  TKVNPath BuildPath(const TKVNDraw& aDraw, const QPointF& aOffset) const;
  // Filled: the fill, then the closed outline. Open: the outline with round
  // caps and the terminators. A selected curve keeps its line type. Nothing
  // below two points.
  void Draw(TKVNBaseDraw& drw) override;
  // What the screen shows, with flat caps and mitre joins.
  void Print(TKVNBaseDraw& drw) override;
};

class TKVNArc final : public TKVNBaseArc {
public:
  using TKVNBaseArc::TKVNBaseArc;
  // The arc from its start angle in its direction, butt caps, in the line
  // type; the terminators at its two ends point away from the arc along its
  // tangents.
  void Draw(TKVNBaseDraw& drw) override;
  void Print(TKVNBaseDraw& drw) override;
  // The signed sweep in radians (positive clockwise on the page) as the
  // start and end angles and the direction give it: an arc made from its
  // angles stores a sweep of 0.
  double DrawSweep() const;
  // The direction (radians, y down) in which the terminator at arc point 1
  // (aStart) or 3 points: along the tangent, away from the arc.
  double TermDirection(bool aStart) const;
};

// ---------------------------------------------------------------- terminators

// The two terminators of an item on the screen canvas, arrows at a
// half-angle of pi / 8: the start one at aFirst, the end one at aLast, each
// in the line colour with its own fill colour and half its size. Two-point
// mode: each points away from its second point (the neighbouring point);
// direction mode (aDirection): the x of the second point is the direction in
// radians.
void DrawTermEnds(TKVNDraw& aDraw, IZORSTerm& aTerm, TAlphaColor aLineColor, const QPointF& aFirst,
                  const QPointF& aFirstSecond, const QPointF& aLast, const QPointF& aLastSecond,
                  bool aDirection = false);
// The same on the printer canvas (tips in whole device pixels, half sizes
// rounded to whole pixels) in the stroke the caller set; each end fills with
// its own colour, and an end of type ttNone draws nothing.
void PrintTermEnds(TKVNDraw& aDraw, IZORSTerm& aTerm, const QPointF& aFirst, const QPointF& aFirstSecond,
                   const QPointF& aLast, const QPointF& aLastSecond, bool aDirection = false);

// The path through the item's points in order (canvas positions plus
// aOffset), closed back to the first with aClose.
TKVNPath PointsPath(const TKVNBaseItem& aItem, const TKVNDraw& aDraw, const QPointF& aOffset, bool aClose);
