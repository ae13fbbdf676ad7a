#pragma once
// Where the background image of a label cell goes: the cell inset by the
// layer's four margins, the margins staying attached to the sides of the
// picture as it turns with the label.

#include "foundation/enums.h"

#include <QPointF>
#include <QRectF>

#include <cstdint>

struct TKVNBackPlacement {
  // The inset rectangle on the device.
  QRectF Rect;
  // Degrees clockwise on the page the picture is turned by about the
  // rectangle's centre (0, -90, -180, -270).
  float Rotation = 0;
  // Where the whole picture is drawn: Rect itself when not turned, else a
  // rectangle about the origin after translating to Rect's centre and
  // turning.
  QRectF Dest;
};

// aOrigin is the cell's corner on the device; label size and margins
// (left, top, right, bottom as the layer stores them) are paper micrometres;
// aKX and aKY device pixels per micrometre across and down. Horizontal
// lengths scale by aKX, vertical ones by aKY.
TKVNBackPlacement BackImagePlacement(TZORAngle aAngle, QPointF aOrigin, std::int64_t aLabelWidth,
                                     std::int64_t aLabelHeight, const std::int32_t (&aMargins)[4], double aKX,
                                     double aKY);
