/*
 * Holds the drawing that several item kinds share: line terminators, the data mark, linear and 2D
 * codes, and pixel filters for images. Terminator geometry is computed once in TermShape and then
 * painted by a screen or a printer method. Codes first pass their sizes through a TDeviceGrid,
 * which rounds them to whole device pixels, and are then positioned by the rounded size and
 * painted as one list of rectangles. The grid must see the canvas transform the code is drawn
 * with, and FitModule must run before a length is taken from it. The filters change the given
 * image in place.
 */
#include "render/shared_draw.h"

#include "foundation/codepage.h"
#include "foundation/draw2d.h"
#include "foundation/interfaces.h"
#include "foundation/numeric.h"
#include "foundation/placement.h"
#include "foundation/units.h"
#include "items/barcode/barcode1d.h"
#include "render/calc.h"
#include "render/draw.h"

#include <QImage>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// TermShape handles the circle and the square in one case with their filled forms, so this test is
// what tells them apart there.
bool IsFilledType(TZORTermType aType)
{
  using enum TZORTermType;
  return aType == ttFillCircle || aType == ttFillArrow || aType == ttFillSquare || aType == ttFillRhombus;
}

// What a terminator draws: a closed outline (filled first for the filled
// types) and single strokes.
struct TTermShape {
  TKVNPath Closed;
  std::vector<QLineF> Lines;
  // When this is set, Closed has been built: the four filled types each make a path in TermShape.
  // PrintLineTerm relies on that and fills without testing the path.
  bool Filled = false;
};

// The terminator of the type around the tip with half size s; the arrow's
// wings reach back aWing at a half-angle of pi / S, pointing from the second
// point to the tip (or along the angle in the second point's x).
TTermShape TermShape(TZORTermType aType, const QPointF& aTip, const QPointF& aSecond, double s, std::int32_t aWing,
                     std::int16_t S, bool aDirection)
{
  using enum TZORTermType;
  TTermShape shape;
  shape.Filled = IsFilledType(aType);
  const double x = aTip.x(), y = aTip.y();
  const QRectF box(x - s, y - s, 2 * s, 2 * s);
  // Top, right, bottom, left: joining neighbours in this order traces the outline without crossing
  // it.
  const QPointF rhombus[4] = {QPointF(x, y - s), QPointF(x + s, y), QPointF(x, y + s), QPointF(x - s, y)};
  switch (aType) {
    case ttCircle:
    case ttFillCircle: shape.Closed.AddOval(box); break;
    case ttSquare:
    case ttFillSquare: shape.Closed.AddRect(box); break;
    case ttArrow:
    case ttFillArrow: {
      float x1, y1, x2, y2;
      // The two calls differ in what they take: the tip with an angle, or a line from the second
      // point to the tip. Swapping the points of the second form would turn the arrow round. Both
      // give back the ends of the two wings.
      if (aDirection)
        TDraw2D::DrawArrow(static_cast<float>(x), static_cast<float>(y), static_cast<float>(aSecond.x()), aWing, x1,
                           y1, x2, y2, S);
      else
        TDraw2D::DrawArrow(static_cast<float>(aSecond.x()), static_cast<float>(aSecond.y()), static_cast<float>(x),
                           static_cast<float>(y), aWing, x1, y1, x2, y2, S);
      // The open arrow is two strokes from the tip and has no back edge. The filled one needs an
      // area, so its outline also runs between the wing ends.
      if (aType == ttArrow) {
        shape.Lines = {QLineF(aTip, QPointF(x1, y1)), QLineF(aTip, QPointF(x2, y2))};
      } else {
        const QPointF corners[3] = {aTip, QPointF(x1, y1), QPointF(x2, y2)};
        shape.Closed = MakeSkPolygonPath(corners, 2);
      }
      break;
    }
    case ttRhombus:
      // The modulo closes the figure: at i = 3 the line runs from the left corner back to the top
      // one.
      for (int i = 0; i < 4; ++i) shape.Lines.emplace_back(rhombus[i], rhombus[(i + 1) % 4]);
      break;
    case ttFillRhombus: shape.Closed = MakeSkPolygonPath(rhombus, 3); break;
    case ttLeftDia: shape.Lines = {QLineF(x - s, y - s, x + s, y + s)}; break;
    case ttRightDia: shape.Lines = {QLineF(x + s, y - s, x - s, y + s)}; break;
    case ttCross: shape.Lines = {QLineF(x - s, y - s, x + s, y + s), QLineF(x + s, y - s, x - s, y + s)}; break;
    default: break;
  }
  return shape;
}

}  // namespace

// ---------------------------------------------------------------- terminators

TKVNPath MakeSkPolygonPath(const QPointF* aPoints, int n)
{
  // n is the index of the last point, not the number of points: a triangle takes n = 2 and the
  // array must hold n + 1 entries. A null array or a negative n gives an empty path.
  TKVNPath path;
  if (aPoints == nullptr || n < 0) return path;
  path.MoveTo(static_cast<float>(aPoints[0].x()), static_cast<float>(aPoints[0].y()));
  for (int i = 1; i <= n; ++i) path.LineTo(static_cast<float>(aPoints[i].x()), static_cast<float>(aPoints[i].y()));
  path.Close();
  return path;
}

// The stroke width, cap and anti-aliasing are used as they stand in the shared paint, so the
// caller must have set the pen first. Colour, style and path effect are changed here and are not
// put back.
void DrawLineTerm(TKVNDraw& aDraw, TZORTermType aType, TAlphaColor aLineColor, TAlphaColor aFillColor, float s,
                  float x, float y, float x2, float y2, std::int16_t S, bool aDirection)
{
  TKVNPaint& p = aDraw.kP;
  // The line being ended may be dashed; its dash, left in the paint, would break up the small
  // outline.
  p.ClearPathEffect();
  if (aDraw.kC == nullptr) return;
  // Arrow wings are twice the half size, rounded to a whole number: s = 2.6 gives 5.
  const TTermShape shape =
      TermShape(aType, QPointF(x, y), QPointF(x2, y2), s, num::Round32(2 * static_cast<long double>(s)), S, aDirection);
  if (shape.Closed.IsEmpty() && shape.Lines.empty()) return;
  // The fill comes first so that the outline, painted next, covers its edge.
  if (shape.Filled) {
    p.Color = aFillColor;
    p.Style = TKVNPaintStyle::psFill;
    aDraw.kC->DrawPath(shape.Closed, p);
  }
  p.Color = aLineColor;
  p.Style = TKVNPaintStyle::psStroke;
  if (!shape.Closed.IsEmpty()) aDraw.kC->DrawPath(shape.Closed, p);
  for (const QLineF& l : shape.Lines)
    aDraw.kC->DrawLine(static_cast<float>(l.x1()), static_cast<float>(l.y1()), static_cast<float>(l.x2()),
                       static_cast<float>(l.y2()), p);
}

void PrintLineTerm(TKVNDraw& aDraw, TZORTermType aType, const QPointF& aTip, const QPointF& aSecond, std::int32_t s,
                   std::int16_t S, bool aDirection)
{
  if (aDraw.pC == nullptr) return;
  TKVNCanvas& c = *aDraw.pC;
  // Colours and stroke width stay as the caller set them on the canvas. The dash is not restored,
  // so a caller that goes on with a dashed line has to set it again.
  c.Stroke.Dash = TKVNDashKind::dkSolid;
  const TTermShape shape = TermShape(aType, aTip, aSecond, s, 2 * s, S, aDirection);
  if (shape.Filled) c.FillPath(shape.Closed, 1);
  if (!shape.Closed.IsEmpty()) c.DrawPath(shape.Closed, 1);
  for (const QLineF& l : shape.Lines) c.DrawLine(l.p1(), l.p2(), 1);
}

// The mark is 8 by 8 units centred on the point: a grey band 2 high at the top and the bottom, a
// light green one 4 high between them. For y = 10 the bands cover 6 to 8, 8 to 12 and 12 to 14.
void DrawDataMark(TKVNDraw& aDraw, float x, float y)
{
  TKVNPaint& p = aDraw.kP;
  p.Style = TKVNPaintStyle::psFill;
  if (aDraw.kC == nullptr) return;
  p.Color = 0xFF808080;
  aDraw.kC->DrawRect(QRectF(QPointF(x - 4, y - 4), QPointF(x + 4, y - 2)), p);
  aDraw.kC->DrawRect(QRectF(QPointF(x - 4, y + 2), QPointF(x + 4, y + 4)), p);
  p.Color = 0xFF90EE90;
  aDraw.kC->DrawRect(QRectF(QPointF(x - 4, y - 2), QPointF(x + 4, y + 2)), p);
}

// ---------------------------------------------------------------- device pixel grid

TDeviceGrid::TDeviceGrid(const QTransform& aToDevice, bool aTurned)
{
  // With a perspective transform the pixel scale changes from place to place, and a singular one
  // has no way back to the canvas. Both return before fActive is set.
  if (aToDevice.type() == QTransform::TxProject || !aToDevice.isInvertible()) return;
  // The length of the transformed unit vector gives the scale under rotation too: after a quarter
  // turn m11 is 0 and m12 carries the whole scale.
  const double sx = std::hypot(aToDevice.m11(), aToDevice.m12());  // pixels per canvas unit along x
  const double sy = std::hypot(aToDevice.m21(), aToDevice.m22());
  // The negated comparison also rejects NaN, which sx <= 0 would let through.
  if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return;
  // Only a transform that keeps the canvas's axes on the device's axes has
  // a grid the code can follow.
  constexpr double kSkew = 1e-9;
  // The tolerance is relative to the scale, so a rounding residue such as 1e-12 at a scale of 1
  // still counts as zero. Straight covers turns of 0 and 180 degrees, swapped those of 90 and 270.
  const bool straight = std::abs(aToDevice.m12()) <= kSkew * sx && std::abs(aToDevice.m21()) <= kSkew * sy;
  const bool swapped = std::abs(aToDevice.m11()) <= kSkew * sx && std::abs(aToDevice.m22()) <= kSkew * sy;
  if (!straight && !swapped) return;
  fActive = true;
  // aTurned is for a code whose rectangles are turned by calculation while the canvas stays
  // upright: its x lengths then lie along canvas y and need that scale. If the canvas itself was
  // rotated, sx already follows the turn and aTurned must be false.
  fPerX = aTurned ? sy : sx;
  fPerY = aTurned ? sx : sy;
  fToDevice = aToDevice;
  fToCanvas = aToDevice.inverted();
}

namespace {

// Whether the painter draws into a document file rather than onto dots: a
// PDF writer (a printer's PDF engine feeds a device with dots of its own) or
// a writer of the program's own (the XPS pages).
bool DrawsIntoDocumentFile(const QPainter& aPainter)
{
  const QPaintEngine* engine = aPainter.paintEngine();
  const QPaintDevice* device = aPainter.device();
  if (engine == nullptr || device == nullptr) return false;
  if (engine->type() == QPaintEngine::Pdf) return device->devType() != QInternal::Printer;
  return engine->type() == QPaintEngine::User;
}

}  // namespace

TDeviceGrid::TDeviceGrid(const TKVNCanvas& aCanvas, bool aTurned)
    : TDeviceGrid(aCanvas.Painter().deviceTransform(), aTurned)
{
  // A document file has no dots to round to, so lengths keep their exact values. FitModule then
  // returns early and leaves fTrueSize alone.
  if (DrawsIntoDocumentFile(aCanvas.Painter())) fActive = false;
  fGridFrom = aCanvas.CodeGridFrom;
}

// Gives up the grid when a module covers fewer device pixels than fGridFrom in either direction,
// because rounding would change so small a module too much. With fGridFrom at 3 and 10 pixels per
// unit, a module of 0.25 is 2.5 pixels wide and keeps its true size, while one of 0.4 stays on the
// grid. A limit of 0 or less switches this test off.
void TDeviceGrid::FitModule(float aAlongX, float aAlongY)
{
  if (!fActive || !(fGridFrom > 0)) return;
  if (static_cast<double>(aAlongX) * fPerX < fGridFrom || static_cast<double>(aAlongY) * fPerY < fGridFrom) {
    fActive = false;
    fTrueSize = true;
  }
}

float TDeviceGrid::Snap(float aLength, double aPerUnit, bool aAtLeastOne)
{
  if (!(aLength > 0)) return aLength;
  double pixels = std::floor(static_cast<double>(aLength) * aPerUnit + 0.5);
  if (aAtLeastOne && pixels < 1) pixels = 1;
  return static_cast<float>(pixels / aPerUnit);
}

float TDeviceGrid::AlongX(float aLength, bool aAtLeastOne) const
{
  return fActive ? Snap(aLength, fPerX, aAtLeastOne) : aLength;
}

float TDeviceGrid::AlongY(float aLength, bool aAtLeastOne) const
{
  return fActive ? Snap(aLength, fPerY, aAtLeastOne) : aLength;
}

// The rounding is done in device space because the canvas origin may itself lie between two
// pixels; rounding the canvas coordinates would keep that fraction. An inactive grid returns the
// point as it is.
QPointF TDeviceGrid::Corner(const QPointF& aPoint) const
{
  if (!fActive) return aPoint;
  const QPointF d = fToDevice.map(aPoint);
  return fToCanvas.map(QPointF(std::floor(d.x() + 0.5), std::floor(d.y() + 0.5)));
}

// ---------------------------------------------------------------- 2D symbols

TModuleBox PlaceModules(const TKVNCanvas& aCanvas, TZORAngle aAngle, std::int32_t aRows, std::int32_t aColumns,
                        float aModuleWidth, float aModuleHeight, float aPadX, float aPadY,
                        const std::function<TCodeFrame(float aWidth, float aHeight)>& aPlace)
{
  const bool turned = aAngle == TZORAngle::ag90 || aAngle == TZORAngle::ag270;
  TDeviceGrid grid(aCanvas, turned);
  grid.FitModule(aModuleWidth, aModuleHeight);
  TModuleBox box;
  box.TrueSize = grid.TrueSize();
  // The module is rounded before it is multiplied up, so the columns all come out equally wide. At
  // one pixel per unit, 10 columns of 3.4 with a padding of 2 become 10 * 3 + 4 = 34 wide instead
  // of 38.
  box.ModuleWidth = grid.AlongX(aModuleWidth);
  box.ModuleHeight = grid.AlongY(aModuleHeight);
  // Padding may round away to nothing, which a module must not.
  box.PadX = grid.AlongX(aPadX, false);
  box.PadY = grid.AlongY(aPadY, false);
  box.Width = static_cast<float>(aColumns) * box.ModuleWidth + 2 * box.PadX;
  box.Height = static_cast<float>(aRows) * box.ModuleHeight + 2 * box.PadY;
  // The callback gets the rounded size, so an alignment it works out fits the code as drawn. The
  // corner can be moved to a pixel only after that; sizes stay whole, so the other edges follow.
  box.Frame = aPlace(box.Width, box.Height);
  const QPointF corner = grid.Corner(QPointF(box.Frame.X, box.Frame.Y));
  box.Frame.X = static_cast<float>(corner.x());
  box.Frame.Y = static_cast<float>(corner.y());
  return box;
}

// Joins neighbouring dark modules of a row into one rectangle, which leaves no seams between them.
// A row that is dark in columns 0, 1 and 3 gives two rectangles, one two modules wide and one of a
// single module. Rows are not joined with each other.
void EachDarkRun(const TModuleBox& aBox, std::int32_t aRows, std::int32_t aColumns,
                 const std::function<bool(std::int32_t, std::int32_t)>& aDark,
                 const std::function<void(const QRectF&)>& aFill)
{
  for (std::int32_t r = 0; r < aRows; ++r) {
    std::int32_t c = 0;
    while (c < aColumns) {
      if (!aDark(r, c)) {
        ++c;
        continue;
      }
      // The first module of the run is tested again by the loop below, so aDark must give the same
      // answer each time; a changed answer would leave a run of width 0.
      const std::int32_t first = c;
      while (c < aColumns && aDark(r, c)) ++c;
      const TRectF page = aBox.Frame.MapRect(aBox.PadX + static_cast<float>(first) * aBox.ModuleWidth,
                                             aBox.PadY + static_cast<float>(r) * aBox.ModuleHeight,
                                             static_cast<float>(c - first) * aBox.ModuleWidth, aBox.ModuleHeight);
      aFill(QRectF(QPointF(page.Left, page.Top), QPointF(page.Right, page.Bottom)));
    }
  }
}

namespace {

// Normalising gives each rectangle a positive width and height even if the frame's mapping swaps
// its edges.
std::vector<QRectF> DarkRuns(const TModuleBox& aBox, std::int32_t aRows, std::int32_t aColumns,
                             const std::function<bool(std::int32_t, std::int32_t)>& aDark)
{
  std::vector<QRectF> runs;
  EachDarkRun(aBox, aRows, aColumns, aDark, [&runs](const QRectF& aRect) { runs.push_back(aRect.normalized()); });
  return runs;
}

}  // namespace

// Paints with the fill colour already set on the canvas.
void FillDarkRuns(TKVNCanvas& aCanvas, const TModuleBox& aBox, std::int32_t aRows, std::int32_t aColumns,
                  const std::function<bool(std::int32_t, std::int32_t)>& aDark)
{
  aCanvas.FillRects(DarkRuns(aBox, aRows, aColumns, aDark), 1);
}

void DrawDarkRuns(TKVNCanvas& aCanvas, const TKVNPaint& aPaint, const TModuleBox& aBox, std::int32_t aRows,
                  std::int32_t aColumns, const std::function<bool(std::int32_t, std::int32_t)>& aDark)
{
  // On the grid the runs join without anti-aliasing; at their true size they
  // are anti-aliased, as one shape.
  TKVNPaint paint = aPaint;
  // Set on the copy, so the caller's paint keeps its own setting.
  paint.AntiAlias = aBox.TrueSize;
  aCanvas.DrawRects(DarkRuns(aBox, aRows, aColumns, aDark), paint);
}

// ---------------------------------------------------------------- linear barcodes

namespace {

// One element of a bar pattern: its width in pixels, and the rectangle it
// fills in the code frame (empty for spaces).
struct TBarElement {
  // Counts for spaces as well, since it moves the next element along.
  float Width = 0;
  bool Drawn = false;
  float Top = 0;
  float Bottom = 0;
};

TBarElement DecodeElement(char aChar, float m, float aFactor, float h, float aGuardExtra)
{
  // These starting values stand for a narrow space; FillBarData then gets both to set from the
  // pattern character.
  TZORDrawWidth width = TZORDrawWidth::dw1;
  TZORDrawBar kind = TZORDrawBar::dbW;
  TBarcode::FillBarData(aChar, width, kind);
  TBarElement e;
  switch (width) {
    case TZORDrawWidth::dw1: e.Width = m; break;
    // This width alone follows the wide to narrow ratio; the others are fixed multiples of the
    // module.
    case TZORDrawWidth::dw1F: e.Width = aFactor * m; break;
    case TZORDrawWidth::dw2: e.Width = 2 * m; break;
    case TZORDrawWidth::dw3: e.Width = 3 * m; break;
    case TZORDrawWidth::dw4: e.Width = 4 * m; break;
    case TZORDrawWidth::dw32: e.Width = 1.5f * m; break;
  }
  switch (kind) {
    case TZORDrawBar::dbB: e = {e.Width, true, 0, h}; break;
    // A short bar stands on the common bottom line and takes the lower two fifths: for h = 50 it
    // runs from 30 to 50.
    case TZORDrawBar::dbB2: e = {e.Width, true, h - 2 * h / 5, h}; break;
    // A guard bar starts level with the others but reaches further down, beside the digits.
    case TZORDrawBar::dbEB: e = {e.Width, true, 0, h + aGuardExtra}; break;
    default: break;
  }
  return e;
}

// A digit text and its left end in the code frame.
struct TDigitText {
  QString Text;
  // Measured from the first bar, so a digit standing before the code has a negative value.
  float X = 0;
};

// The texts under the bars and where they start, by the symbology's digit
// groups. aWidth measures a text; aLeading is the gap between a leading digit
// and the first bar; aWholeX places the whole code when the symbology has no
// groups (given the code's width).
std::vector<TDigitText> DigitTexts(TZORBarType aType, const QString& aCode, const QByteArray& aPattern, float m,
                                   float aFactor, float aLeading, const std::function<float(const QString&)>& aWidth,
                                   const std::function<float(float)>& aWholeX)
{
  using enum TZORBarType;
  std::vector<TDigitText> texts;
  // The centres come from the symbology's position function. A code that ends early gives a
  // shorter group, or none at all, because mid stops at the end of the string.
  const auto centred = [&](qsizetype aFirst, qsizetype aCount, float aCentre) {
    const QString t = aCode.mid(aFirst, aCount);
    if (!t.isEmpty()) texts.push_back({t, aCentre - aWidth(t) / 2});
  };
  // The digit ends aLeading before the first bar: a text 6 wide with a gap of 2 starts at -8.
  const auto leading = [&] {
    const QString t = aCode.left(1);
    texts.push_back({t, -(aWidth(t) + aLeading)});
  };
  const auto trailing = [&](qsizetype aIndex, float aX) {
    if (aIndex < aCode.size()) texts.push_back({aCode.mid(aIndex, 1), aX});
  };
  // A code shorter than 6 characters is written as one text, even for these four types, as it
  // cannot fill their groups.
  const bool grouped = aCode.size() >= 6 && (aType == btEAN13 || aType == btEAN8 || aType == btUPCA || aType == btUPCE0);
  float t1 = 0, t2 = 0, t3 = 0;
  if (!grouped) {
    texts.push_back({aCode, aWholeX(aWidth(aCode))});
    return texts;
  }
  switch (aType) {
    // The code 1234567890123 splits into 1, 234567 and 890123. The first digit stands before the
    // bars, the two groups under the halves.
    case btEAN13:
      TBarcode::Ean13Pos(aPattern, m, aFactor, t1, t2);
      leading();
      centred(1, 6, t1);
      centred(7, 6, t2);
      break;
    case btEAN8:
      TBarcode::Ean8Pos(aPattern, m, aFactor, t1, t2);
      centred(0, 4, t1);
      centred(4, 4, t2);
      break;
    // Twelve digits split 1, 5, 5, 1: for 123456789012 the groups are 23456 and 78901, with 1
    // before the bars and 2 behind them. The last digit is left out when the code has only eleven.
    case btUPCA:
      TBarcode::UPCAPos(aPattern, m, aFactor, t1, t2, t3);
      leading();
      centred(1, 5, t1);
      centred(6, 5, t2);
      trailing(11, t3);
      break;
    default:  // btUPCE0
      TBarcode::UPCEPos(aPattern, m, aFactor, t1, t2);
      leading();
      centred(1, 6, t1);
      trailing(7, t2);
      break;
  }
  return texts;
}

// Degrees of the canvas turn of a quarter-turn angle (counter-clockwise on
// the page).
float TurnDegrees(TZORAngle aAngle) { return AngleToRadians(aAngle) * 57.29578f; }

// The elements of a bar pattern on a device grid (the code's x axis along
// its bars' widths): the narrow module and every element a whole number of
// pixels, a wide element at least one pixel wider than a narrow one.
struct TBarLayout {
  float Module = 0;  // narrow element
  float Factor = 1;  // wide to narrow
  float Length = 0;  // all elements
  std::vector<TBarElement> Elements;
};

TBarLayout LayOutBars(const QByteArray& aPattern, float m, float aFactor, float h, float aGuardExtra,
                      const TDeviceGrid& aGrid)
{
  TBarLayout l;
  l.Module = aGrid.AlongX(m);
  float wide = aGrid.AlongX(aFactor * l.Module);
  // Keeps wide and narrow apart when both round to the same width. A one-pixel module with a
  // factor of 1.4 would give 1 pixel for each; the tiny length rounds up to one pixel, so the wide
  // element gets 2.
  if (aFactor > 1 && !(wide > l.Module)) wide = l.Module + aGrid.AlongX(1e-6f);
  // The ratio is taken again from the rounded widths, so that digit positions worked out from it
  // match the bars. A module of 3 pixels with a factor of 2.5 has wide elements of 8 pixels and a
  // ratio of about 2.67. A module of 0 keeps the given factor and avoids the division.
  l.Factor = l.Module > 0 ? wide / l.Module : aFactor;
  const float bars = aGrid.AlongY(h, false), extra = aGrid.AlongY(aGuardExtra, false);
  for (const char ch : aPattern) {
    TBarElement e = DecodeElement(ch, l.Module, l.Factor, bars, extra);
    e.Width = aGrid.AlongX(e.Width, false);  // 1.5 modules of a one-pixel module
    e.Top = aGrid.AlongY(e.Top, false);
    e.Bottom = aGrid.AlongY(e.Bottom, false);
    // The sum of rounded widths can differ from the nominal length, which is why both barcode
    // methods align again with this value.
    l.Length += e.Width;
    l.Elements.push_back(e);
  }
  return l;
}

// The share of a change of length by which the leading edge of a code box
// moves to keep its alignment: none for a left (or justified) code, half for
// a centred and all for a right-aligned one.
float AlignShare(TZORHorzAlign aHorz)
{
  switch (aHorz) {
    case TZORHorzAlign::haCenter: return 0.5f;
    case TZORHorzAlign::haRight: return 1.0f;
    default: return 0.0f;
  }
}

}  // namespace

// Moves and turns the canvas so that the code can be laid out as if upright, with its first bar at
// the origin. Save and Restore enclose these canvas changes, but the changes to the shared paint
// remain after the call.
void DrawBarcode(TKVNDraw& aDraw, IZORBarcode& aBar, const TZORPto& aAnchor, TAlphaColor aColor, std::int32_t W,
                 std::int32_t H, double aRatio)
{
  TKVNPaint& p = aDraw.kP;
  p.ClearPathEffect();
  p.AntiAlias = false;
  p.Color = aColor;
  p.Style = TKVNPaintStyle::psFill;
  if (aDraw.kC == nullptr) return;
  TKVNCanvas& c = *aDraw.kC;
  c.Save();

  // Pixels per millimetre, as an inch has 25.4 mm: 96 dpi gives about 3.78.
  const float px = static_cast<float>(aDraw.Dpix / 25.4), py = static_cast<float>(aDraw.Dpiy / 25.4);
  const float Px = aAnchor.DrawX(aDraw) + aDraw.DSX, Py = aAnchor.DrawY(aDraw) + aDraw.DSY;
  const TZORHorzAlign horz = aBar.GetHorzAlign();
  // The distance from the start of the code to its anchor: half the box when centred, the whole
  // box when right-aligned.
  const auto shift = [&](std::int32_t aLength) -> float {
    switch (horz) {
      case TZORHorzAlign::haCenter: return BaseToDrawX(aDraw, aLength / 2);
      case TZORHorzAlign::haRight: return BaseToDrawX(aDraw, aLength);
      default: return 0;
    }
  };
  const float padX = aBar.GetPaddingX(), padY = aBar.GetPaddingY();
  const TZORAngle angle = aBar.GetAngle();
  float ox = Px, oy = Py;
  // padX lies along the code and padY across it, so both turn with the angle. At 90 degrees the
  // code runs up the page: the padding along it is taken from y and the padding across it is added
  // to x.
  switch (angle) {
    case TZORAngle::ag0:
      ox = Px + padX * px - shift(W);
      oy = Py + padY * py;
      break;
    case TZORAngle::ag90:
      ox = Px + padY * px;
      oy = Py - padX * py + shift(H);
      break;
    case TZORAngle::ag180:
      ox = Px - padX * px + shift(W);
      oy = Py - padY * py;
      break;
    case TZORAngle::ag270:
      ox = Px - padY * px;
      oy = Py + padX * py - shift(H);
      break;
  }
  // Moving before turning makes the first bar's corner the pivot; in the other order the offset
  // would be turned as well.
  c.Translate(ox, oy);
  if (angle != TZORAngle::ag0) c.Rotate(TurnDegrees(angle));

  const float mm = aDraw.MMyToPto;
  const float m = aBar.GetBarWidth() * mm, h = aBar.GetBarHeight() * mm;
  const QByteArray pattern = QByteArray::fromStdString(aBar.GetDrCode());
  // In the code's own frame from here: the first bar starts at (0, 0).
  TDeviceGrid grid(c);
  // The grid reads the canvas transform, so it is made after the move and the turn. The canvas x
  // axis now runs along the code, hence no turned flag.
  grid.FitModule(m, h);
  // On the grid the bars' edges fall on pixel boundaries and stay sharp. At true size they may
  // fall between them and need smoothing.
  p.AntiAlias = grid.TrueSize();
  const TBarLayout bars =
      LayOutBars(pattern, m, aBar.GetBarWidthFactor(), h, 0.75f * aBar.GetFontHeight() * mm, grid);
  const bool turned = angle == TZORAngle::ag90 || angle == TZORAngle::ag270;
  const float padU = padX * (turned ? py : px), padV = padY * (turned ? px : py);
  const float gridPadU = grid.AlongX(padU, false), gridPadV = grid.AlongY(padV, false);
  const float length = bars.Length + 2 * gridPadU;
  // The origin was set from the nominal box and padding, so this is just the correction for
  // rounding. A centred code 100 long in a box of 103, its padding rounded from 2.4 to 2, moves by
  // 1.5 + 2 - 2.4 = 1.1.
  const float shiftU = AlignShare(horz) * (BaseToDrawX(aDraw, turned ? H : W) - length) + gridPadU - padU;
  const QPointF start = grid.Corner(QPointF(shiftU, gridPadV - padV));
  c.Translate(static_cast<float>(start.x()), static_cast<float>(start.y()));

  float x = 0;
  std::vector<QRectF> drawn;
  drawn.reserve(bars.Elements.size());
  for (const TBarElement& e : bars.Elements) {
    if (e.Drawn) drawn.push_back(QRectF(QPointF(x, e.Top), QPointF(x + e.Width, e.Bottom)));
    x += e.Width;
  }
  c.DrawRects(drawn, p);

  if (aBar.GetShowNumber()) {
    p.AntiAlias = true;
    p.SetStrokeAndFill();
    p.Color = aColor;
    p.Style = TKVNPaintStyle::psFill;
    TKVNFont font;
    font.Family = aBar.GetFontName();
    font.Size = static_cast<float>(aBar.GetFontHeight() * mm * aRatio);
    // Adding the ascent puts the top of the text at the foot of the plain bars: with bars 60 high
    // and an ascent of 9 the baseline is at 69.
    const float baseline = grid.AlongY(aBar.GetBarHeight() * py, false) + FontMetrics(font).Ascent;
    const QString code = cp1252::Decode(QByteArray::fromStdString(aBar.GetCCode()));
    const auto width = [&font](const QString& t) { return MeasureText(font, t); };
    // The length includes the padding on both sides while x counts from the first bar, so one
    // padding is taken off. For a length of 110, a padding of 5 and a text 40 wide the result is
    // 55 - 20 - 5 = 30.
    const auto whole = [&](float aWidth) { return length / 2 - aWidth / 2 - gridPadU; };
    for (const TDigitText& t :
         DigitTexts(aBar.GetCodeType(), code, pattern, bars.Module, bars.Factor, bars.Module, width, whole))
      c.DrawSimpleText(t.Text, t.X, baseline, font, p);
  }
  c.Restore();
}

// Takes the code and its pattern as arguments instead of asking aBar, which supplies only the
// layout. Unlike DrawBarcode it leaves the canvas upright for the bars and turns each rectangle by
// calculation; only turned digits get a matrix of their own.
void PrintBarcode(TKVNDraw& aDraw, IZORBarcode& aBar, const TZORPto& aAnchor, TAlphaColor aColor, std::int32_t W,
                  std::int32_t /*aBoxHeight*/, double aRatio, const std::string& aCode, const std::string& aPattern)
{
  if (aDraw.pC == nullptr) return;
  TKVNCanvas& c = *aDraw.pC;
  const float Px = aAnchor.DrawX(aDraw) + aDraw.DX, Py = aAnchor.DrawY(aDraw) + aDraw.DY;
  const TZORHorzAlign horz = aBar.GetHorzAlign();
  float shift = 0;
  // W is used as the length along the code at each angle here, while DrawBarcode takes H for the
  // quarter turns.
  if (horz == TZORHorzAlign::haCenter) shift = static_cast<float>(BaseToPrintX(aDraw, W / 2));
  if (horz == TZORHorzAlign::haRight) shift = static_cast<float>(BaseToPrintX(aDraw, W));
  // A justified code takes no padding along itself.
  const float padX = horz == TZORHorzAlign::haJustify
                         ? 0.0f
                         : static_cast<float>(num::Round(aBar.GetPaddingX() * static_cast<long double>(aDraw.Dpix) / 25.4L));
  const float padY = static_cast<float>(num::Round(aBar.GetPaddingY() * static_cast<long double>(aDraw.Dpiy) / 25.4L));
  const TZORAngle angle = aBar.GetAngle();
  float ox = Px, oy = Py;
  switch (angle) {
    case TZORAngle::ag0:
      ox = Px + padX - shift;
      oy = Py + padY;
      break;
    case TZORAngle::ag90:
      ox = Px + padY;
      oy = Py - padX + shift;
      break;
    case TZORAngle::ag180:
      ox = Px - padX + shift;
      oy = Py - padY;
      break;
    case TZORAngle::ag270:
      ox = Px - padY;
      oy = Py + padX - shift;
      break;
  }
  const float mm = aDraw.MMyToPto;
  const float m = aBar.GetBarWidth() * mm, h = aBar.GetBarHeight() * mm;
  const QByteArray pattern = QByteArray::fromStdString(aPattern);
  const bool turned = angle == TZORAngle::ag90 || angle == TZORAngle::ag270;
  // The canvas is not rotated, so the grid has to be told about a quarter turn.
  TDeviceGrid grid(c, turned);
  grid.FitModule(m, h);
  const TBarLayout bars =
      LayOutBars(pattern, m, aBar.GetBarWidthFactor(), h, 0.75f * aBar.GetFontHeight() * mm, grid);
  // Keep the code's place by its alignment with the rounded lengths, then put
  // the first bar's corner on a device pixel corner. The shift is in the
  // code's frame and turns with it.
  const float gridPadX = grid.AlongX(padX, false), gridPadY = grid.AlongY(padY, false);
  const float length = bars.Length + 2 * gridPadX;
  const float du = AlignShare(horz) * (static_cast<float>(BaseToPrintX(aDraw, W)) - length) + gridPadX - padX;
  const float dv = gridPadY - padY;
  // The correction is known along and across the code and must be turned to page axes. At 90
  // degrees du = 3 and dv = 1 become 1 to the right and 3 up, that is (1, -3).
  QPointF turn(du, dv);
  switch (angle) {
    case TZORAngle::ag90: turn = QPointF(dv, -du); break;
    case TZORAngle::ag180: turn = QPointF(-du, -dv); break;
    case TZORAngle::ag270: turn = QPointF(-dv, du); break;
    default: break;
  }
  const QPointF start = grid.Corner(QPointF(ox, oy) + turn);
  ox = static_cast<float>(start.x());
  oy = static_cast<float>(start.y());
  const TPointF origin{ox, oy};

  c.Fill.None = false;
  c.Fill.Color = aColor;
  float x = 0;
  std::vector<QRectF> drawn;
  drawn.reserve(bars.Elements.size());
  for (const TBarElement& e : bars.Elements) {
    if (e.Drawn) {
      // Built as for an upright code, then turned about the first bar's corner. That corner is
      // already on a device pixel, so the turned edges stay on the grid. Turning can swap edges,
      // hence the normalising.
      TRectF r{ox + x, oy + e.Top, ox + x + e.Width, oy + e.Bottom};
      TDraw2D::Rotate(r, origin, angle);
      drawn.push_back(QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)).normalized());
    }
    x += e.Width;
  }
  c.FillRects(drawn, 1);

  if (!aBar.GetShowNumber()) return;
  c.Font = TKVNCanvasFont{};
  c.Font.Family = aBar.GetFontName();
  c.Font.Size = static_cast<float>(MMToFontSize(aBar.GetFontHeight()) * aRatio);
  c.Fill.Color = aColor;
  QPointF zero;
  // One offset, measured on a zero, is added to the position of each text, so the digit groups
  // share a line.
  MeasureTextOffset(c, u"0", zero);
  const auto width = [&c](const QString& t) {
    QSizeF size;
    MeasureTextSize(c, t, size);
    return static_cast<float>(size.width());
  };
  const auto whole = [&](float aWidth) { return length / 2 - aWidth / 2 - gridPadX; };
  const float y = static_cast<float>(num::Round(aBar.GetBarHeight() * static_cast<long double>(aDraw.Dpiy) / 25.4L));
  const QString code = cp1252::Decode(QByteArray::fromStdString(aCode));
  // Far larger than the digits need: with leading alignment both ways, the top left corner alone
  // places the text.
  const QRectF box(0, 0, 50000, 50000);
  // The leading digit gets no extra gap here, where DrawBarcode passes one module.
  for (const TDigitText& t : DigitTexts(aBar.GetCodeType(), code, pattern, bars.Module, bars.Factor, 0, width, whole)) {
    TPoint point{num::Round32(ox + t.X), num::Round32(oy + y)};
    if (angle == TZORAngle::ag0) {
      c.FillText(box.translated(point.X + zero.x(), point.Y + zero.y()), t.Text, false, 1, TKVNTextAlign::taLeading,
                 TKVNTextAlign::taLeading);
      continue;
    }
    // The text's start is turned about the first bar, then the canvas is turned at that point so
    // that the letters follow the code.
    TDraw2D::RotatePoint(point, TPoint{num::Round32(ox), num::Round32(oy)}, angle);
    c.SaveState();
    // The matrix is built afresh for each text; without the reset the turn and move of the text
    // before would add up.
    aDraw.ResetMatrix(aDraw.State);
    aDraw.Rotate(TurnDegrees(angle));
    aDraw.Translate(static_cast<float>(point.X + zero.x()), static_cast<float>(point.Y + zero.y()));
    aDraw.ApplyMatrix();
    c.FillText(box, t.Text, false, 1, TKVNTextAlign::taLeading, TKVNTextAlign::taLeading);
    c.RestoreState();
  }
}

// ---------------------------------------------------------------- terminator sample

QRectF TermSampleSquare(const QRectF& aRect)
{
  // Leaves a margin of 4 on the tighter sides and centres the square. A 40 by 20 rectangle gives a
  // side of 12 at an offset of 14 and 4. A rectangle too small for the margin still gets a side of
  // 1.
  const double side = std::max(std::min(aRect.width() - 8, aRect.height() - 8), 1.0);
  return QRectF(aRect.left() + (aRect.width() - side) / 2, aRect.top() + (aRect.height() - side) / 2, side, side);
}

void DrawTermSample(TKVNCanvas& aCanvas, const QRectF& aRect, TZORTermType aType, TAlphaColor aLineColor,
                    TAlphaColor aFillColor)
{
  using enum TZORTermType;
  const QRectF S = TermSampleSquare(aRect);
  const double cx = S.center().x(), cy = S.center().y();
  // A sample has no line to point along, so both arrow types appear as an upright triangle, closed
  // even for the open arrow.
  const QPointF triangle[3] = {QPointF(cx, S.top()), S.bottomRight(), S.bottomLeft()};
  const QPointF rhombus[4] = {QPointF(cx, S.top()), QPointF(S.right(), cy), QPointF(cx, S.bottom()),
                              QPointF(S.left(), cy)};
  TKVNPath closed;
  switch (aType) {
    case ttCircle:
    case ttFillCircle: closed.AddOval(S); break;
    case ttArrow:
    case ttFillArrow: closed = MakeSkPolygonPath(triangle, 2); break;
    case ttSquare:
    case ttFillSquare: closed.AddRect(S); break;
    case ttRhombus:
    case ttFillRhombus: closed = MakeSkPolygonPath(rhombus, 3); break;
    default: break;
  }
  if (!closed.IsEmpty()) {
    if (IsFilledType(aType)) {
      aCanvas.Fill.Color = aFillColor;
      aCanvas.FillPath(closed, 1);
    }
    aCanvas.Stroke.Color = aLineColor;
    aCanvas.DrawPath(closed, 1);
    return;
  }
  if (aType != ttLeftDia && aType != ttRightDia && aType != ttCross) return;
  aCanvas.Stroke.Color = aLineColor;
  // Each test excludes the opposite diagonal, so a cross passes both and gets two lines.
  if (aType != ttRightDia) aCanvas.DrawLine(S.topLeft(), S.bottomRight(), 1);
  if (aType != ttLeftDia) aCanvas.DrawLine(S.topRight(), S.bottomLeft(), 1);
}

// ---------------------------------------------------------------- image filters

namespace {

// Walks the pixels row by row, left to right, as B, G, R, A bytes.
template <class F>
void ForEachPixel(QImage& aImage, F&& aPixel)
{
  if (aImage.isNull()) return;
  // The filters index bytes, so the layout has to be fixed first; on a little-endian machine this
  // format lies in memory as B, G, R, A. Its colours are not multiplied by alpha, so either can
  // change without the other. The image stays in this format afterwards.
  if (aImage.format() != QImage::Format_ARGB32) aImage.convertTo(QImage::Format_ARGB32);
  for (int j = 0; j < aImage.height(); ++j) {
    auto* row = aImage.scanLine(j);
    for (int i = 0; i < aImage.width(); ++i) aPixel(row + 4 * static_cast<std::ptrdiff_t>(i), i, j);
  }
}

std::uint8_t Grey(const std::uint8_t* bgra)
{
  // The weights add up to 1, so white stays 255. Pure red gives 76, pure green 150 and pure blue
  // 29.
  return static_cast<std::uint8_t>(
      std::clamp<std::int64_t>(num::Round(0.299L * bgra[2] + 0.587L * bgra[1] + 0.114L * bgra[0]), 0, 255));
}

}  // namespace

void GrayScaleBitmap(QImage& aImage)
{
  ForEachPixel(aImage, [](std::uint8_t* px, int, int) { px[0] = px[1] = px[2] = Grey(px); });
}

void BlackWhiteBitmap(QImage& aImage, std::uint8_t aThreshold)
{
  ForEachPixel(aImage, [aThreshold](std::uint8_t* px, int, int) {
    // The threshold itself counts as white: with 128, a grey of 128 turns white and 127 black.
    // Alpha is kept.
    px[0] = px[1] = px[2] = Grey(px) >= aThreshold ? 255 : 0;
  });
}

void CircleMaskBitmap(QImage& aImage)
{
  // The radius is half the shorter side. In a 100 by 60 image the centre is (50, 30) and the
  // radius 30, so in row 30 column 80 stays and column 81 becomes transparent. The colour bytes
  // are left as they were.
  const double cx = aImage.width() / 2.0, cy = aImage.height() / 2.0, r = std::min(cx, cy);
  ForEachPixel(aImage, [&](std::uint8_t* px, int i, int j) {
    if (std::hypot(i - cx, j - cy) > r) px[3] = 0;
  });
}

void ApplyColorMatrix(QImage& aImage, const float (&aMatrix)[20])
{
  ForEachPixel(aImage, [&aMatrix](std::uint8_t* px, int, int) {
    // Channels are copied in R, G, B, A order before a byte is written, so each output is computed
    // from the original pixel.
    const float in[4] = {px[2] / 255.0f, px[1] / 255.0f, px[0] / 255.0f, px[3] / 255.0f};
    float out[4];
    for (int row = 0; row < 4; ++row) {
      // Each row of five holds the weights of R, G, B and A and a constant on the 0 to 1 scale. A
      // red row of 1, 0, 0, 0, 0.5 turns a red of 204 into 0.8 + 0.5 = 1.3, which is limited to 1
      // and stored as 255.
      const float* m = aMatrix + 5 * row;
      out[row] = std::clamp(m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + m[3] * in[3] + m[4], 0.0f, 1.0f);
    }
    px[2] = static_cast<std::uint8_t>(std::lround(out[0] * 255));
    px[1] = static_cast<std::uint8_t>(std::lround(out[1] * 255));
    px[0] = static_cast<std::uint8_t>(std::lround(out[2] * 255));
    px[3] = static_cast<std::uint8_t>(std::lround(out[3] * 255));
  });
}
