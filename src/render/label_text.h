#pragma once
// The one-line labels of the arrow line, the dimension and the level gauge:
// drawn at the start of their baseline on the screen canvas, and on the
// printer canvas from the corner of their box, turned by the label's angle.

#include "foundation/types.h"

#include <QPointF>
#include <QString>

class TKVNDraw;

struct TKVNLabelFont {
  QString Name;
  float HeightMM = 0;  // font height in millimetres, before the ratio
  double Ratio = 1.0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  TAlphaColor Color = 0xFF000000;
};

// Screen: the text filled (stroke-and-fill) in the font's colour with its
// baseline starting at (x, y) canvas pixels, turned by aDegrees about that
// point. Answers the text's advance width in micrometres.
std::int32_t DrawLabelText(TKVNDraw& aDraw, const QString& aText, const TKVNLabelFont& aFont, float x, float y,
                           float aDegrees);

// Printer: the text whose box corner is the anchor (device pixels, offsets
// included), corrected by the offset of the measured text box (turned by the
// angle when aTurnOffset), turned by aDegrees.
void PrintLabelText(TKVNDraw& aDraw, const QString& aText, const TKVNLabelFont& aFont, QPointF aAnchor,
                    float aDegrees, bool aTurnOffset);
