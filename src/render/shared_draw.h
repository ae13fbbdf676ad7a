#pragma once
// Drawing routines several renderers share: line terminators on both
// targets, the closed polygon path of filled terminators, the data mark of
// data-bound items, the linear barcode painter (bars from a bar pattern and
// the human-readable digits), the terminator sample of the dimension-style
// list, and three in-place image filters.
//
// None keeps state. Each changes only the drawing state of the target it is
// given (paint, canvas brushes, font, printer transform) or the image.

#include "foundation/enums.h"
#include "foundation/types.h"
#include "items/barcode/code_frame.h"
#include "render/canvas.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <string>

class IZORBarcode;
class QImage;
class TKVNDraw;

// ---------------------------------------------------------------- terminators

// One terminator on the screen canvas around the tip (x, y) with half size s
// (pixels): its line colour on the outline, its fill colour inside the
// filled types. The arrow's wings reach back 2 x s (rounded) at a half-angle
// of pi / S. Two-point mode: the head points from (x2, y2) to the tip;
// direction mode (aDirection): x2 is the direction in radians, y2 unused.
// The paint's stroke width is the caller's; the path effect is cleared.
void DrawLineTerm(TKVNDraw& aDraw, TZORTermType aType, TAlphaColor aLineColor, TAlphaColor aFillColor, float s,
                  float x, float y, float x2, float y2, std::int16_t S, bool aDirection);
// The same shapes on the printer canvas with whole-pixel half size s, in the
// stroke colour and fill brush the caller set; the dash becomes solid.
void PrintLineTerm(TKVNDraw& aDraw, TZORTermType aType, const QPointF& aTip, const QPointF& aSecond, std::int32_t s,
                   std::int16_t S, bool aDirection);

// The closed path through the first n + 1 points.
TKVNPath MakeSkPolygonPath(const QPointF* aPoints, int n);

// The 8 x 8 pixel mark of a data-bound item centred on (x, y): a light green
// band 4 pixels high between grey bands 2 pixels high.
void DrawDataMark(TKVNDraw& aDraw, float x, float y);

// ---------------------------------------------------------------- device pixel grid

// The pixel grid of a code's target. When the painter maps the canvas onto
// its device by shifts, scales and quarter turns (every printer, picture and
// the design surface at any zoom), bars and modules become whole device
// pixels, at least one, with their edges on pixel boundaries: a scanner
// reads a code whose modules alternate between 1 and 2 pixels badly, and a
// label printer can only burn whole dots. A module is the nearest whole
// number of pixels, so a symbol drawn on a coarse grid is a little wider or
// narrower than its box; it keeps its place by its alignment. A document
// file (a PDF or XPS page that is not on its way to a printer) has no dots:
// its resolution is only a unit, and rounding to it would make a code up to
// half a unit per module wider or narrower on paper than asked (0.30 mm
// modules become 0.34 mm at 300 dpi), so lengths and points pass unchanged
// there, as they do under any other transform. Nor does a module smaller
// than the canvas's CodeGridFrom follow the grid: on a picture of the page
// (the preview, the design surface zoomed out) whole pixels would draw the
// symbol larger than its box, into its neighbours.
class TDeviceGrid {
public:
  // aToDevice maps canvas units to device pixels. With aTurned the code's own
  // x axis (along its bars' widths) runs along the canvas's y axis.
  TDeviceGrid(const QTransform& aToDevice, bool aTurned);
  // The grid of the canvas's painter as it stands.
  explicit TDeviceGrid(const TKVNCanvas& aCanvas, bool aTurned = false);

  bool Active() const { return fActive; }
  // Leaves the grid when a module of these lengths (canvas units along the
  // code's x and y axes) spans fewer device pixels than the canvas's
  // CodeGridFrom; the code is then drawn at its true size.
  void FitModule(float aAlongX, float aAlongY);
  // Whether FitModule left the grid: the code, at its true size, is drawn
  // anti-aliased.
  bool TrueSize() const { return fTrueSize; }
  // A length along the code's x or y axis rounded to whole device pixels
  // (halves up), in canvas units; a length above 0 keeps at least one
  // pixel when aAtLeastOne.
  float AlongX(float aLength, bool aAtLeastOne = true) const;
  float AlongY(float aLength, bool aAtLeastOne = true) const;
  // The canvas point on the device pixel corner nearest to aPoint.
  QPointF Corner(const QPointF& aPoint) const;

private:
  static float Snap(float aLength, double aPerUnit, bool aAtLeastOne);
  bool fActive = false;
  bool fTrueSize = false;
  float fGridFrom = 0;  // device pixels a module needs to follow the grid
  double fPerX = 1, fPerY = 1;  // device pixels per canvas unit along the code's axes
  QTransform fToDevice, fToCanvas;
};

// ---------------------------------------------------------------- 2D symbols

// A grid of modules on a target: the module and padding lengths in canvas
// units (whole device pixels where the canvas has a grid), the box they make
// in the code's own frame, and the frame, its corner on a device pixel
// corner.
struct TModuleBox {
  TCodeFrame Frame;
  bool TrueSize = false;  // modules too small for the grid: drawn as they are, anti-aliased
  float ModuleWidth = 0, ModuleHeight = 0;
  float PadX = 0, PadY = 0;
  float Width = 0, Height = 0;  // paddings included
};

// The box of aRows x aColumns modules of the nominal sizes (canvas units),
// turned by aAngle; aPlace gives the frame of a box of the width and height
// (in the code's own frame) it is handed.
TModuleBox PlaceModules(const TKVNCanvas& aCanvas, TZORAngle aAngle, std::int32_t aRows, std::int32_t aColumns,
                        float aModuleWidth, float aModuleHeight, float aPadX, float aPadY,
                        const std::function<TCodeFrame(float aWidth, float aHeight)>& aPlace);
// Calls aFill with the page rectangle of each run of dark modules along a
// row: one rectangle per run, so that neighbouring modules join seamlessly.
void EachDarkRun(const TModuleBox& aBox, std::int32_t aRows, std::int32_t aColumns,
                 const std::function<bool(std::int32_t aRow, std::int32_t aColumn)>& aDark,
                 const std::function<void(const QRectF&)>& aFill);
// Every dark run on the printer canvas in its Fill colour, set once.
void FillDarkRuns(TKVNCanvas& aCanvas, const TModuleBox& aBox, std::int32_t aRows, std::int32_t aColumns,
                  const std::function<bool(std::int32_t aRow, std::int32_t aColumn)>& aDark);
// The same on the screen canvas in aPaint, anti-aliased only when the
// modules are drawn at their true size (aBox.TrueSize).
void DrawDarkRuns(TKVNCanvas& aCanvas, const TKVNPaint& aPaint, const TModuleBox& aBox, std::int32_t aRows,
                  std::int32_t aColumns, const std::function<bool(std::int32_t aRow, std::int32_t aColumn)>& aDark);

// ---------------------------------------------------------------- linear barcodes

// Bars and (with ShowNumber) the digits of the item's prepared code and bar
// pattern on the screen canvas, on the device pixel grid (TDeviceGrid). aAnchor is the item's point 1; W and H the
// width and height of its bounds (micrometres); aRatio its font ratio.
void DrawBarcode(TKVNDraw& aDraw, IZORBarcode& aBar, const TZORPto& aAnchor, TAlphaColor aColor, std::int32_t W,
                 std::int32_t H, double aRatio);
// The same on the printer canvas, for a prepared code and pattern encoded
// again for the label being printed. W is the code length (micrometres times
// the drawing scale); aBoxHeight is not used.
void PrintBarcode(TKVNDraw& aDraw, IZORBarcode& aBar, const TZORPto& aAnchor, TAlphaColor aColor, std::int32_t W,
                  std::int32_t aBoxHeight, double aRatio, const std::string& aCode, const std::string& aPattern);

// ---------------------------------------------------------------- terminator sample

// A picture of one terminator type centred in the rectangle (4 pixels inset,
// square, side at least 1): outlines in the line colour on the canvas's
// stroke, fills in the fill colour; an arrow is a closed triangle pointing up.
void DrawTermSample(TKVNCanvas& aCanvas, const QRectF& aRect, TZORTermType aType, TAlphaColor aLineColor,
                    TAlphaColor aFillColor);
// The square DrawTermSample draws in.
QRectF TermSampleSquare(const QRectF& aRect);

// ---------------------------------------------------------------- image filters
// In place, on 32-bit pixels (the image becomes QImage::Format_ARGB32, not
// premultiplied). A null image stays as it is.

// Grey := 0.299 R + 0.587 G + 0.114 B, rounded; alpha kept.
void GrayScaleBitmap(QImage& aImage);
// White where that grey is at least aThreshold, black elsewhere; alpha kept.
void BlackWhiteBitmap(QImage& aImage, std::uint8_t aThreshold);
// Alpha 0 outside the circle of radius min(w, h) / 2 about (w / 2, h / 2),
// distances taken from the pixel indexes.
void CircleMaskBitmap(QImage& aImage);
// A 4 x 5 colour matrix (rows R, G, B, A; columns R, G, B, A, translation) on
// components in 0..1, results clamped.
void ApplyColorMatrix(QImage& aImage, const float (&aMatrix)[20]);
