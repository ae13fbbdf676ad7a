#pragma once
// Renderers of the flowchart family: the flowchart shape (one of fifteen
// outlines with its text wrapped inside) and the connector that joins the
// anchors of two items.

#include "items/geometry/base_link.h"
#include "items/geometry/flow.h"

class TKVNFlow final : public TKVNBaseFlow {
public:
  using TKVNBaseFlow::TKVNBaseFlow;
  // The outline of the kind in the box (filled first when Filled with a back
  // colour that is not fully transparent, then stroked when the pen is above
  // 0), then the laid-out text lines inside the paddings, baselines at the
  // font's ascent below each line's top.
  void Draw(TKVNBaseDraw& drw) override;
  // The same on the printer canvas: fill, outline with flat caps, the
  // predefined process's two inner lines, and each line of text in the
  // printer font (underline drawn by the font).
  void Print(TKVNBaseDraw& drw) override;

protected:
  // The flow's font through TKVNCalc (this thread's measuring font).
  bool MeasureFont(TZORFontMeasures& aMeasures) override;
  std::int64_t TextWidth(const QString& aText) override;
};

class TKVNLink final : public TKVNBaseLink {
public:
  using TKVNBaseLink::TKVNBaseLink;
  // Reads both ends afresh, strokes the route of the link type in the
  // item's colour, pen and line type (the selection dash on the design
  // surface), then the start and end terminators, solid, in the route's
  // stroke width: outline in the item's colour, filled in the end's colour,
  // half the settings' terminator size about the end. Nothing while an end
  // is unbound.
  void Draw(TKVNBaseDraw& drw) override;
  // The route on the printer canvas (flat caps, mitre joins), then the
  // terminators outlined in the settings' terminator colour, the size they
  // have on screen, arrow heads square to the item's side for the elbow,
  // step and curve kinds.
  void Print(TKVNBaseDraw& drw) override;
};
