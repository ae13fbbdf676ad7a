#pragma once
// The frame a code is laid out in: its own x axis along the bars or module
// columns, its y axis down the rows, with the top-left corner of the code box
// (paddings included) at a page position. A quarter turn turns the frame
// anticlockwise on the page (y down), as every code item, its SVG and its
// renderers turn it. Works in any length unit (millimetres for SVG, pixels
// for drawing).

#include "foundation/enums.h"
#include "foundation/types.h"

struct TCodeFrame {
  float X = 0;  // page position of the code box's own top-left corner
  float Y = 0;
  TZORAngle Angle = TZORAngle::ag0;

  // The frame of a code box whose reference point (the item's point 1) is at
  // (aAnchorX, aAnchorY), aligned by aHorz and aVert; aPageWidth and
  // aPageHeight are the box's size on the page (after the turn).
  static TCodeFrame Place(TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle, float aAnchorX,
                          float aAnchorY, float aPageWidth, float aPageHeight);

  // The page point of the frame point (u, v).
  TPointF Map(float u, float v) const;
  // The page rectangle (normalised) of the frame rectangle at (u, v) of
  // aWidth by aHeight.
  TRectF MapRect(float u, float v, float aWidth, float aHeight) const;
};
