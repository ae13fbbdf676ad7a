#pragma once
// The sample picture of the dimension-styles dialog, as geometry: a fixed
// six-point part with four dimensions (top, left, bottom, aligned) laid out
// in the active style's lengths, 8 sample pixels to the millimetre. The
// widget only measures the texts and paints what this lays out.

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QVector>

class TKVNDimStyle;

struct TKVNDimSampleStyle {
  double DimBreak = 0, ExtSize = 0, ExtGap = 0;  // millimetres
  int TextPos = 0;                               // above, below, middle, middle remove
};

struct TKVNDimSampleDim {
  QLineF Ext1, Ext2;
  QLineF Line;              // the whole dimension line, head to head
  QVector<QLineF> Pieces;   // what is drawn of it (two pieces around the text with "Middle Remove")
  double Value = 0;         // sample pixels x 0.27
  QPointF TextCorner;       // top-left corner of the text before it is turned
  double TextAngle = 0;     // degrees, turned about TextCorner
};

// P0 ... P5 in sample pixels.
QPolygonF DimSamplePart();
// The four dimensions for texts of the given sizes (width, height in
// pixels, in the order top, left, bottom, aligned).
QVector<TKVNDimSampleDim> LayOutDimSample(const TKVNDimSampleStyle& aStyle, const QVector<QSizeF>& aTextSizes);
// Prefix, number, suffix: the number in the style's format, else with one
// decimal when it has a fraction and none when it is whole.
QString DimSampleText(const TKVNDimStyle& aStyle, double aValue);
