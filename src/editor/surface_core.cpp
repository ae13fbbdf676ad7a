/*
 * Holds the surface's calculations: zoom and wheel steps, the cell layout, coordinate conversion,
 * ruler and grid steps, paint culling, grips and typed coordinates. Positions run from model
 * micrometres over paper (model divided by Scale) to pixels, by way of the dpi and ZScale.
 * TSurfaceGeometry keeps the shared state: SetLabelSize gives the label's pixels, ComputeLayout
 * then the zoom, rulers, margins and scroll range, and the conversions read the result. The layout
 * therefore has to be computed again when size, zoom, rulers or canvas change. Ruler, grid and
 * grip functions work from their arguments alone.
 */
#include "editor/surface_core.h"

#include "foundation/display_lists.h"
#include "foundation/draw2d.h"
#include "foundation/numeric.h"
#include "foundation/units.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace surface {

namespace {

// The index is the numeric value of TZORZoom, so 1.0 at index 3 belongs to value 3. ZoomStep also
// needs the factors in ascending order.
constexpr float kZoomTable[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f};

// The smallest zoom a fitting step may give, so that a tiny window never
// divides by a zero factor.
constexpr float kMinFitZoom = 0.05f;

bool NearlyEqual(double a, double b) noexcept { return std::fabs(a - b) < 0.001; }

double Frac(double v) noexcept { return v - std::trunc(v); }

}  // namespace

// Values past the table give 0. ComputeLayout handles the three fitting modes itself and asks here
// only for the others.
float ZoomFactor(TZORZoom aZoom) noexcept
{
  const auto i = static_cast<std::size_t>(aZoom);
  return i < std::size(kZoomTable) ? kZoomTable[i] : 0.0f;
}

// The combo box has a row at index 14 that stands for no zoom, so later rows are one ahead of the
// enum: index 13 gives value 13, 14 gives nothing and 15 gives 14.
std::optional<TZORZoom> ZoomFromComboIndex(int aIndex) noexcept
{
  if (aIndex >= 0 && aIndex <= 13) return static_cast<TZORZoom>(aIndex);
  if (aIndex >= 15 && aIndex <= 17) return static_cast<TZORZoom>(aIndex - 1);
  return std::nullopt;
}

int ComboIndexOfZoom(TZORZoom aZoom) noexcept
{
  const int i = static_cast<int>(aZoom);
  return i <= 13 ? i : i + 1;
}

int ClampGap(int aValue) noexcept { return std::clamp(aValue, 0, 30); }
int ClampMargin(int aValue) noexcept { return std::clamp(aValue, 0, 100); }
int ClampSizeRef(int aValue) noexcept { return std::clamp(aValue, 2, 24); }
int ClampSizePoint(int aValue) noexcept { return std::clamp(aValue, 1, 24); }
int ClampRulerSize(int aValue) noexcept { return std::clamp(aValue, 18, 30); }

// Steps through a closed ring of units. Drawing and interactive modes go round all seven; the
// other modes go round millimetres, inches and centimetres, and a larger unit stays as it is
// there.
TZORUnits NextUnit(TZOREditorMode aMode, TZORUnits aUnit) noexcept
{
  using U = TZORUnits;
  const bool all = aMode == TZOREditorMode::emDrawing || aMode == TZOREditorMode::emInteractive;
  if (all) {
    switch (aUnit) {
      case U::unMM: return U::unINCH;
      case U::unINCH: return U::unCM;
      case U::unCM: return U::unDM;
      case U::unDM: return U::unM;
      case U::unM: return U::unFt;
      case U::unFt: return U::unYd;
      case U::unYd: return U::unMM;
    }
    return U::unMM;
  }
  switch (aUnit) {
    case U::unMM: return U::unINCH;
    case U::unINCH: return U::unCM;
    case U::unCM: return U::unMM;
    default: return aUnit;
  }
}

double UnitsPerInch(TZORUnits aUnit) noexcept { return 25400.0 / static_cast<double>(UnitFactor(aUnit)); }

// ---------------------------------------------------------------- mouse wheel

TZORZoom ZoomStep(float aFactor, int aSteps) noexcept
{
  constexpr int last = static_cast<int>(std::size(kZoomTable)) - 1;
  // The step the factor sits on, or else the gap it sits in: the last step
  // under it and the first over it.
  int on = -1, below = -1, above = last + 1;
  // For 1.1 the loop ends with below at 3 (1.0) and above at 4 (1.25). One step in gives 1.25 and
  // one step out 1.0, so the first step only reaches the neighbour. On an exact 1.0 a step in
  // moves from 3 to 4.
  for (int i = 0; i <= last && on < 0; ++i) {
    if (NearlyEqual(kZoomTable[i], aFactor)) on = i;
    else if (kZoomTable[i] < aFactor) below = i;
    else if (above > last) above = i;
  }
  int i = 0;
  if (on >= 0) i = on + aSteps;
  else if (aSteps > 0) i = above + aSteps - 1;
  else if (aSteps < 0) i = below + aSteps + 1;
  else i = below;
  // Steps past either end stop at 0.25 or 5.0. A factor under the table leaves below at -1, which
  // also lands on 0.25.
  return static_cast<TZORZoom>(std::clamp(i, 0, last));
}

// Touchpads and fine wheels send parts of a notch, so what is left over is kept between calls,
// separately for zoom and for each scroll direction. Two half notches with Ctrl give 0 steps and
// then 1.
TWheelTurn TWheel::Turn(int aAngleX, int aAngleY, bool aCtrl, bool aShift, int aNotchPixels) noexcept
{
  TWheelTurn t;
  if (aCtrl) {
    const int angle = aAngleY != 0 ? aAngleY : aAngleX;
    // A turn the other way starts counting afresh.
    if (angle != 0 && fZoomRest != 0 && (angle > 0) != (fZoomRest > 0)) fZoomRest = 0;
    fZoomRest += angle;
    t.ZoomSteps = fZoomRest / kNotch;
    fZoomRest -= t.ZoomSteps * kNotch;
    return t;
  }
  // A plain turn drops a half-finished zoom notch, so that it cannot add to a later Ctrl turn.
  fZoomRest = 0;
  // Shift turns the plain wheel sideways; a sideways wheel stays sideways.
  if (aShift && aAngleX == 0) std::swap(aAngleX, aAngleY);
  // The rest is kept in angle times pixels, so nothing is lost in the division. At 50 pixels a
  // notch, four quarter notches scroll by 12, 13, 12 and 13, exactly 50 together.
  const auto pixels = [&](int aAngle, int& aRest) {
    if (aAngle != 0 && aRest != 0 && (aAngle > 0) != (aRest > 0)) aRest = 0;
    aRest += aAngle * aNotchPixels;
    const int p = aRest / kNotch;
    aRest -= p * kNotch;
    return -p;  // turning away from the user shows what lies above (left)
  };
  t.ScrollX = pixels(aAngleX, fRestX);
  t.ScrollY = pixels(aAngleY, fRestY);
  return t;
}

// ---------------------------------------------------------------- cell layout

TCellLayout::TCellLayout()
{
  // Fixed sizes are lengths, the others weights that share what is left. Row 2 and column 3 are
  // the only weighted ones, so they take the whole remainder.
  Rows = {TCellSize{22, true}, TCellSize{22, true}, TCellSize{100, false}, TCellSize{22, true}};
  Columns = {TCellSize{70, true}, TCellSize{30, true}, TCellSize{22, true}, TCellSize{100, false},
             TCellSize{22, true}};
}

namespace {

template <std::size_t N>
float SpanSize(const std::array<TCellSize, N>& aSizes, int aIndex, float aTotal) noexcept
{
  if (aIndex < 0 || aIndex >= static_cast<int>(N)) return 0;
  const TCellSize& c = aSizes[static_cast<std::size_t>(aIndex)];
  if (c.Fixed) return c.Size;
  float fixed = 0, weights = 0;
  // At a frame height of 600 the default fixed rows take 66, and row 2 gets 100 / 100 of the
  // remaining 534. When the fixed cells alone need more than the frame, the weighted ones shrink
  // to 0.
  for (const TCellSize& s : aSizes) (s.Fixed ? fixed : weights) += s.Size;
  if (weights <= 0) return 0;
  return c.Size / weights * std::max(0.0f, aTotal - fixed);
}

}  // namespace

float TCellLayout::ColumnWidth(int aIndex, float aFrameWidth) const noexcept
{
  return SpanSize(Columns, aIndex, aFrameWidth);
}

float TCellLayout::RowHeight(int aIndex, float aFrameHeight) const noexcept
{
  return SpanSize(Rows, aIndex, aFrameHeight);
}

TCellRect TCellLayout::CellBounds(const TCell& aCell, float aFrameWidth, float aFrameHeight) const noexcept
{
  TCellRect r;
  // An index past the last cell measures 0, so a span may run over the edge of the layout without
  // adding anything.
  for (int c = 0; c < aCell.Col; ++c) r.X += ColumnWidth(c, aFrameWidth);
  for (int row = 0; row < aCell.Row; ++row) r.Y += RowHeight(row, aFrameHeight);
  for (int c = aCell.Col; c < aCell.Col + aCell.ColSpan; ++c) r.W += ColumnWidth(c, aFrameWidth);
  for (int row = aCell.Row; row < aCell.Row + aCell.RowSpan; ++row) r.H += RowHeight(row, aFrameHeight);
  return r;
}

// A hidden element gets a size of 0 but keeps its row or column, so the indexes of the other cells
// stay valid and the weighted cell takes up the room.
void ApplyOptionSizes(TCellLayout& aLayout, TZOREditorOptions aOptions) noexcept
{
  using O = TZOREditorOption;
  aLayout.Columns[0].Size = aOptions.Contains(O::eoZoom) ? 70 : 0;
  aLayout.Columns[1].Size = aOptions.Contains(O::eoUnits) ? 30 : 0;
  aLayout.Columns[2].Size = aOptions.Contains(O::eoShowOrto) ? 22 : 0;
  aLayout.Rows[0].Size = aOptions.Contains(O::eoSettings) ? 22 : 0;
  aLayout.Rows[1].Size = aOptions.Contains(O::eoRotate) ? 22 : 0;
}

// ---------------------------------------------------------------- geometry

TSurfaceGeometry::TSurfaceGeometry()
{
  D.wLab = D.hLab = 200;
  D.bWLab = D.bHLab = 200000;
  D.bSWLab = D.bSHLab = 200000;
  D.gapScroll = 10;
}

// Sizes come in micrometres of paper. At 96 dpi a width of 100000 becomes 377.95, rounded to 378
// pixels, and 100 mm. The last call renews the model extents, which depend on both size and scale.
void TSurfaceGeometry::SetLabelSize(std::int64_t aWidth, std::int64_t aHeight) noexcept
{
  D.bWLab = aWidth;
  D.bHLab = aHeight;
  D.wLab = RoundHalfUp(static_cast<float>(static_cast<long double>(aWidth) * DpiX / 25400.0L));
  D.hLab = RoundHalfUp(static_cast<float>(static_cast<long double>(aHeight) * DpiY / 25400.0L));
  D.wLabMM = static_cast<float>(aWidth) / 1000.0f;
  D.hLabMM = static_cast<float>(aHeight) / 1000.0f;
  SetDrawScale(Scale);
}

void TSurfaceGeometry::SetDrawScale(std::int64_t aScale) noexcept
{
  // A scale of 0 or less becomes 1 here, which the conversions need, as they divide by Scale.
  Scale = EffectiveScale(aScale);
  D.bSWLab = num::ToInt64(static_cast<long double>(D.bWLab) * Scale);
  D.bSHLab = num::ToInt64(static_cast<long double>(D.bHLab) * Scale);
}

void TSurfaceGeometry::ComputeLayout(const TLayoutInput& aIn) noexcept
{
  const int ruler = aIn.RulerSize * DpiX / kDpi;
  const int rulerY = aIn.RulerSize * DpiY / kDpi;
  const bool left = aIn.Rulers.Contains(TZORRulerView::rvLeft);
  const bool right = aIn.Rulers.Contains(TZORRulerView::rvRight);
  const bool top = aIn.Rulers.Contains(TZORRulerView::rvTop);
  const bool bottom = aIn.Rulers.Contains(TZORRulerView::rvBottom);

  // Fitting zoom: the label fills the frame less margins, rulers and the
  // scrollbar strip. A label of no pixels keeps the factor it had.
  if (aIn.Zoom == TZORZoom::zmWidth || aIn.Zoom == TZORZoom::zmHeight || aIn.Zoom == TZORZoom::zmFitAll) {
    // A frame 800 wide with margin 10 and a left ruler of 20 leaves 716 pixels; a label of 358
    // then gets zoom 2.
    const int w = aIn.FrameWidth - 2 * aIn.Margin - 44 - (left ? ruler : 0) - (right ? ruler : 0);
    const int h = aIn.FrameHeight - 2 * aIn.Margin - 44 - (top ? rulerY : 0) - (bottom ? rulerY : 0);
    const float zw = D.wLab > 0 ? static_cast<float>(w) / static_cast<float>(D.wLab) : ZScale;
    const float zh = D.hLab > 0 ? static_cast<float>(h) / static_cast<float>(D.hLab) : ZScale;
    float z = aIn.Zoom == TZORZoom::zmWidth ? zw : aIn.Zoom == TZORZoom::zmHeight ? zh : std::min(zw, zh);
    ZScale = std::max(kMinFitZoom, z);
  } else {
    ZScale = ZoomFactor(aIn.Zoom);
  }

  D.sizeRuler = static_cast<float>((aIn.RulerSize - 1) * 25.4 / DpiX / ZScale);
  D.wScaleLab = num::Round32(static_cast<long double>(D.wLab) * ZScale);
  D.hScaleLab = num::Round32(static_cast<long double>(D.hLab) * ZScale);

  D.lRuler = static_cast<std::int16_t>(left ? ruler : 0);
  D.rRuler = static_cast<std::int16_t>(right ? ruler : 0);
  D.tRuler = static_cast<std::int16_t>(top ? rulerY : 0);
  D.bRuler = static_cast<std::int16_t>(bottom ? rulerY : 0);
  D.totWidth = D.wScaleLab + D.lRuler + D.rRuler;
  D.totHeight = D.hScaleLab + D.tRuler + D.bRuler;

  // aTotal comes in as label plus rulers and goes out with both margins added, since the scroll
  // limits are taken from it.
  const auto margins = [&](std::int32_t& aTotal, int aFrame, int aCanvas, std::int16_t& aLow, std::int16_t& aHigh) {
    if (aIn.LabelPos == TZAKorvanePos::lbTopLeft) {
      aLow = static_cast<std::int16_t>(aIn.Margin);
      aTotal += aLow;
      // With margin 10, label and rulers 400 and a frame and canvas of 800, the low margin makes
      // 410 and the high one fills up with 390. At 795 the content no longer fits and the high
      // margin is 10.
      aHigh = static_cast<std::int16_t>(aFrame <= aTotal + aIn.Margin ? aIn.Margin : aCanvas - aTotal);
      aHigh = std::max<std::int16_t>(aHigh, 0);
      aTotal += aHigh;
    } else {
      if (aTotal + 2 * aIn.Margin < aCanvas) {
        // An odd pixel goes to the high side: 401 in a canvas of 800 gives 199 and 200.
        aLow = static_cast<std::int16_t>((aCanvas - aTotal) / 2);
        aHigh = static_cast<std::int16_t>(aCanvas - aTotal - aLow);
      } else {
        aLow = aHigh = static_cast<std::int16_t>(aIn.Margin);
      }
      aTotal += aLow + aHigh;
    }
  };
  margins(D.totWidth, aIn.FrameWidth, aIn.CanvasWidth, D.marginLeft, D.marginRight);
  margins(D.totHeight, aIn.FrameHeight, aIn.CanvasHeight, D.marginTop, D.marginBottom);
  D.visibleW = aIn.CanvasWidth;
  D.visibleH = aIn.CanvasHeight;
  // Totals and visible size have just changed, so the old scroll position is clamped again to the
  // new range.
  SetScroll(D.sPosX, D.sPosY);
}

void TSurfaceGeometry::SetScroll(int aX, int aY) noexcept
{
  D.sPosX = ClampScrollX(aX);
  D.sPosY = ClampScrollY(aY);
}

// Content smaller than the canvas gives an upper limit of 0, not a negative one, for which
// std::clamp would be undefined. A total of 1200 in 800 visible pixels scrolls from 0 to 400.
int TSurfaceGeometry::ClampScrollX(int aX) const noexcept { return std::clamp(aX, 0, std::max(0, D.totWidth - D.visibleW)); }
int TSurfaceGeometry::ClampScrollY(int aY) const noexcept { return std::clamp(aY, 0, std::max(0, D.totHeight - D.visibleH)); }

// Pixels become whole micrometres of paper first and model units after, so at scale 10 results are
// multiples of 10. At 96 dpi and zoom 1, 96 pixels past the offset give 25400 and then 254000.
std::int64_t TSurfaceGeometry::ScreenToBaseX(double x) const noexcept
{
  const long double paper = num::Round((static_cast<long double>(x) - OffsetX()) * 25400.0L / (DpiX * ZScale));
  return num::ToInt64(paper * Scale);
}

std::int64_t TSurfaceGeometry::ScreenToBaseY(double y) const noexcept
{
  const long double paper = num::Round((static_cast<long double>(y) - OffsetY()) * 25400.0L / (DpiY * ZScale));
  return num::ToInt64(paper * Scale);
}

std::int32_t TSurfaceGeometry::BaseToScreenX(std::int64_t v) const noexcept
{
  return num::Round32(static_cast<long double>(v) * DpiX * ZScale / (25400.0L * Scale) + OffsetX());
}

std::int32_t TSurfaceGeometry::BaseToScreenY(std::int64_t v) const noexcept
{
  return num::Round32(static_cast<long double>(v) * DpiY * ZScale / (25400.0L * Scale) + OffsetY());
}

// Leaves out zoom and offset and does not round: the result is in unzoomed label pixels, the form
// LabelToScreenX takes.
double TSurfaceGeometry::BaseToPixelX(std::int64_t v) const noexcept
{
  return static_cast<double>(static_cast<long double>(v) * DpiX / (25400.0L * Scale));
}

double TSurfaceGeometry::BaseToPixelY(std::int64_t v) const noexcept
{
  return static_cast<double>(static_cast<long double>(v) * DpiY / (25400.0L * Scale));
}

// aScreen tells a position from a length: a position gets the offset for rulers, margin and
// scroll, a length must not have it.
std::int32_t TSurfaceGeometry::UnitToScreenX(bool aScreen, double v) const noexcept
{
  const long double p = static_cast<long double>(v) * DpiX * ZScale / (Scale * UnitsPerInch(Units));
  return num::Round32(aScreen ? p + OffsetX() : p);
}

std::int32_t TSurfaceGeometry::UnitToScreenY(bool aScreen, double v) const noexcept
{
  const long double p = static_cast<long double>(v) * DpiY * ZScale / (Scale * UnitsPerInch(Units));
  return num::Round32(aScreen ? p + OffsetY() : p);
}

double TSurfaceGeometry::ScreenToUnitX(bool aScreen, double x) const noexcept
{
  const double p = aScreen ? x - OffsetX() : x;
  return static_cast<double>(static_cast<long double>(p) * Scale * UnitsPerInch(Units) / (DpiX * ZScale));
}

double TSurfaceGeometry::ScreenToUnitY(bool aScreen, double y) const noexcept
{
  const double p = aScreen ? y - OffsetY() : y;
  return static_cast<double>(static_cast<long double>(p) * Scale * UnitsPerInch(Units) / (DpiY * ZScale));
}

double TSurfaceGeometry::PixelsPerUnitX() const noexcept { return DpiX * ZScale / UnitsPerInch(Units); }
double TSurfaceGeometry::PixelsPerUnitY() const noexcept { return DpiY * ZScale / UnitsPerInch(Units); }

// Typed values are model sizes, so Scale plays no part: 10 mm is 10000 at any scale.
std::int64_t TSurfaceGeometry::ValueToBase(double v) const noexcept
{
  return num::Round(static_cast<long double>(v) * UnitFactor(Units));
}

// Gives the scroll position that puts model point bx, by under pixel x, y. Nothing is set here,
// and because of the clamping the point may end up elsewhere near the edges.
TSurfaceGeometry::TScrollPos TSurfaceGeometry::ScrollKeeping(std::int64_t bx, std::int64_t by, double x,
                                                            double y) const noexcept
{
  // BaseToScreen solved for the scroll position.
  const auto at = [](std::int64_t v, int aDpi, float aZoom, std::int64_t aScale, int aLow, double aPixel) {
    return num::Round32(static_cast<long double>(v) * aDpi * aZoom / (25400.0L * aScale) + aLow - aPixel);
  };
  return {ClampScrollX(at(bx, DpiX, ZScale, Scale, D.marginLeft + D.lRuler, x)),
          ClampScrollY(at(by, DpiY, ZScale, Scale, D.marginTop + D.tRuler, y))};
}

std::int32_t TSurfaceGeometry::LabelToScreenX(bool aScreen, double x) const noexcept
{
  const double p = x * ZScale;
  return num::Round32(aScreen ? p + OffsetX() : p);
}

std::int32_t TSurfaceGeometry::LabelToScreenY(bool aScreen, double y) const noexcept
{
  const double p = y * ZScale;
  return num::Round32(aScreen ? p + OffsetY() : p);
}

// Where the label begins to show: with a ruler of 20 and a margin of 30, scroll 10 gives 40, and
// from scroll 30 on the label touches the ruler at 20.
int TSurfaceGeometry::LabelLeft() const noexcept
{
  return D.lRuler + (D.sPosX < D.marginLeft ? D.marginLeft - D.sPosX : 0);
}

int TSurfaceGeometry::LabelTop() const noexcept
{
  return D.tRuler + (D.sPosY < D.marginTop ? D.marginTop - D.sPosY : 0);
}

bool TSurfaceGeometry::InsideLabel(std::int64_t bx, std::int64_t by) const noexcept
{
  return bx >= 0 && bx <= D.bSWLab && by >= 0 && by <= D.bSHLab;
}

std::pair<std::int64_t, std::int64_t> TSurfaceGeometry::NearestInLabel(std::int64_t bx, std::int64_t by) const noexcept
{
  return {std::clamp<std::int64_t>(bx, 0, std::max<std::int64_t>(0, D.bSWLab)),
          std::clamp<std::int64_t>(by, 0, std::max<std::int64_t>(0, D.bSHLab))};
}

// A pixel distance as micrometres of paper, which shrinks as the zoom grows: 4 pixels at 96 dpi
// and zoom 2 give 529.
std::int32_t TSurfaceGeometry::GapMicrometres(int aGapPixels) const noexcept
{
  return num::Round32(static_cast<long double>(aGapPixels) * 25400.0L / (DpiX * ZScale));
}

// ---------------------------------------------------------------- rulers

namespace {

// The series aFrom, 2 aFrom, 5 aFrom, 10 aFrom, 20 aFrom …: the first value
// aAccept takes, or 0 when none does (a scale of no pixels at all).
template <class F>
double FirstInSeries(double aFrom, F aAccept) noexcept
{
  // When no value is accepted, the decades grow to infinity, which ends the loop.
  for (double decade = aFrom; std::isfinite(decade); decade *= 10)
    for (double m : {1.0, 2.0, 5.0})
      if (aAccept(m * decade)) return m * decade;
  return 0;
}

// The steps past a unit's table, 1000, 2000, 5000, 10000 …
template <class F>
double ContinuedStep(F aAccept) noexcept
{
  return FirstInSeries(1000, aAccept);
}

}  // namespace

// For millimetres at 3.78 pixels each, ticks need 5 pixels: 0.5 and 1 are too close, 2 gives 7.56,
// stored as 8. Numbers need more than 20 pixels, which 10 is the first to reach with 37.8.
TRulerSteps ComputeRulerSteps(TZORUnits aUnit, double aPixelsPerUnit, double aNumberPixels) noexcept
{
  static constexpr double kMM[] = {0.5, 1, 2, 5, 10};
  static constexpr double kInch[] = {0.1, 0.2, 0.5, 1, 2, 5, 10};
  static constexpr double kCM[] = {0.2, 0.5, 1, 2, 5, 10};
  static constexpr double kLarge[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 50, 100};
  const double* first = kLarge;
  std::size_t count = std::size(kLarge);
  switch (aUnit) {
    case TZORUnits::unMM: first = kMM; count = std::size(kMM); break;
    case TZORUnits::unINCH: first = kInch; count = std::size(kInch); break;
    case TZORUnits::unCM: first = kCM; count = std::size(kCM); break;
    default: break;
  }
  TRulerSteps r;
  // If no step is wide enough, MinorPixels stays negative and MinorStep keeps its default, which
  // the test below builds on.
  for (std::size_t i = 0; i < count; ++i) {
    const double px = first[i] * aPixelsPerUnit;
    if (px >= kMinTickPixels) {
      r.MinorStep = first[i];
      r.MinorPixels = num::Round32(px);
      break;
    }
  }
  // At a large drawing scale even 1000 units can come closer than 5 px:
  // ticks (and numbers) packed tighter would draw the ruler as one black
  // band, millions of them, so the step grows on until they stand apart.
  if (r.MinorPixels < 0 && r.MinorStep * aPixelsPerUnit < kMinTickPixels) {
    const double grown = ContinuedStep([&](double s) { return s * aPixelsPerUnit >= kMinTickPixels; });
    if (grown > 0) r.MinorStep = grown;
  }
  static constexpr double kLabel[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 50, 100};
  for (double s : kLabel) {
    // Steps of 0.5 over ticks of 0.2, or 5 over ticks of 2, would put numbers where no tick is, so
    // they are passed over.
    if (NearlyEqual(s, 0.5) && NearlyEqual(r.MinorStep, 0.2)) continue;
    if (NearlyEqual(s, 5) && NearlyEqual(r.MinorStep, 2)) continue;
    if (s * aPixelsPerUnit > kMinLabelPixels) {
      r.LabelStep = s;
      break;
    }
  }
  // No step of the table reaches 20 pixels: number the first larger step
  // that falls on ticks and leaves the widest number its room.
  if (r.LabelStep <= 0) {
    const double room = std::max(kMinLabelPixels, aNumberPixels);
    // With ticks every 2000 a label step of 5000 fails the fmod test and 10000 passes, so numbers
    // stay on ticks.
    r.LabelStep = ContinuedStep([&](double s) {
      return s * aPixelsPerUnit > room && std::fmod(s, r.MinorStep) == 0;
    });
  }
  // Never a step of 0, which a label test would divide by.
  if (r.LabelStep <= 0) r.LabelStep = kLabel[std::size(kLabel) - 1];
  return r;
}

double TRulerSteps::Increment() const noexcept
{
  // The table's steps are added as Singles, so that a tenth drifts as it
  // always has; the larger steps are whole numbers a Single may not hold.
  return MinorStep < 1000 ? static_cast<double>(static_cast<float>(MinorStep)) : MinorStep;
}

// Positions reached by adding steps may drift a little, so a quotient just under a whole number
// counts too: 29.9999 over 10 leaves a fraction of 0.99999 and passes.
bool IsLabelTick(double aPos, double aLabelStep) noexcept
{
  if (aLabelStep <= 0) return false;
  const double q = aPos / aLabelStep;
  const double f = Frac(q);
  return f < 0.001 || f > 0.999;
}

// Drift does not show as a decimal: with a step of 0.5, 2.9996 is written as 3, while 2.5 keeps
// its one digit.
QString RulerNumber(double aPos, double aLabelStep)
{
  const bool whole = aLabelStep >= 1 || Frac(aPos) <= 0.001 || Frac(aPos) >= 0.999;
  return QString::number(aPos, 'f', whole ? 0 : 1);
}

int TickLength(double aPos) noexcept
{
  const double f = Frac(aPos);
  return f < 0.001 || f > 0.999 ? 8 : 4;
}

// ---------------------------------------------------------------- grid

std::int64_t EffectiveScale(std::int64_t aScale) noexcept { return aScale <= 0 ? 1 : aScale; }

// The upper limit falls with the scale, 1000000 at scale 1 and 20000 at 50, but never below 100,
// so that the two limits cannot cross.
std::int32_t ClampGridStep(std::int64_t aStep, std::int64_t aScale) noexcept
{
  const std::int64_t hi = std::max<std::int64_t>(100, 1000000 / EffectiveScale(aScale));
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(aStep, 100, hi));
}

std::vector<std::int64_t> GridPositions(std::int64_t aStep, std::int64_t aExtent)
{
  std::vector<std::int64_t> out;
  if (aStep <= 0) return out;
  // The edges get no line: step 10000 in an extent of 30000 gives 10000 and 20000.
  for (std::int64_t v = aStep; v < aExtent; v += aStep) out.push_back(v);
  return out;
}

// ---------------------------------------------------------------- items a paint passes over

TPaintCull::TPaintCull(const TSurfaceGeometry& aGeo, int aLeft, int aTop, int aRight, int aBottom) noexcept
    : fScale(EffectiveScale(aGeo.Scale))
{
  // Canvas pixels to model units through the unzoomed label pixels.
  const long double z = aGeo.ZScale > 0 ? aGeo.ZScale : 1.0f;
  const auto modelX = [&](long double px) { return (px - aGeo.OriginX()) / z * 25400.0L * fScale / aGeo.DpiX; };
  const auto modelY = [&](long double py) { return (py - aGeo.OriginY()) / z * 25400.0L * fScale / aGeo.DpiY; };
  constexpr int kAntialias = 2;
  fLeft = modelX(aLeft - kAntialias);
  fTop = modelY(aTop - kAntialias);
  // aRight is the last pixel itself, so its far side lies one further; the same goes for aBottom.
  fRight = modelX(aRight + 1 + kAntialias);
  fBottom = modelY(aBottom + 1 + kAntialias);
  // Forty canvas pixels and fifty label pixels: room for texts, dimension
  // labels and arrow heads that the bounds leave out.
  fWide = num::Ceil((40.0L / z + 50) * 25400.0L * fScale / std::min(aGeo.DpiX, aGeo.DpiY));
}

// How far ink may go beyond an item's bounds. For plain shapes it is the pen width but at least
// one label pixel, rounded up to 265 micrometres, so a pen of 100 at scale 10 reaches 2650. Other
// types get the wide allowance.
std::int64_t TPaintCull::Reach(TZORItemType aType, std::int32_t aPenWidth) const noexcept
{
  switch (aType) {
    case TZORItemType::itLine:
    case TZORItemType::itRectangle:
    case TZORItemType::itCircle:
    case TZORItemType::itEllipse:
    case TZORItemType::itPolygon: {
      // One label pixel is 25400 / 96 paper micrometres.
      constexpr std::int64_t kLabelPixel = (25400 + kDpi - 1) / kDpi;
      return std::max<std::int64_t>(aPenWidth, kLabelPixel) * fScale;
    }
    default: return fWide;
  }
}

bool TPaintCull::Skips(const TZORRect& aBounds, std::int64_t aReach) const noexcept
{
  // Bounds without any extent say nothing about where the item is, so it is not skipped. A level
  // line has no height but a width, and can be.
  if (aBounds.Right <= aBounds.Left && aBounds.Bottom <= aBounds.Top) return false;
  return aBounds.Right + aReach < fLeft || aBounds.Left - aReach > fRight || aBounds.Bottom + aReach < fTop ||
         aBounds.Top - aReach > fBottom;
}

std::int64_t GridDrawStep(std::int64_t aStep, double aStepPixels) noexcept
{
  if (aStep <= 0 || !(aStepPixels > 0)) return aStep;
  // Past the largest step a model holds not even one line is drawn.
  const auto most = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 10 / aStep);
  // k runs through 1, 2, 5, 10 and so on, so the drawn lines are always lines of the real grid. A
  // step at 0.3 of the smallest distance is multiplied by 5. Stopping just past most keeps k *
  // aStep within range, as one more term is at most 2.5 times the last.
  const double k = FirstInSeries(1, [&](double k) { return k * aStepPixels >= kMinGridPixels || k > most; });
  return static_cast<std::int64_t>(k) * aStep;
}

bool IsUnitsLine(std::int64_t aPos, std::int64_t aScale) noexcept
{
  const std::int64_t unit = 10000 * EffectiveScale(aScale);
  return aPos % unit == 0;
}

// ---------------------------------------------------------------- grips

TGripAction GripActionOf(TZORSelType aType) noexcept
{
  using S = TZORSelType;
  using M = TZORMoveType;
  using C = TGripCursor;
  const auto move = [](M m, bool usePos, bool lp, C c, std::int16_t fixed = 0) {
    TGripAction a;
    a.Takes = true;
    a.Move = m;
    a.UsePos = usePos;
    a.FixedPos = fixed;
    a.RecordsLP = lp;
    a.Cursor = c;
    return a;
  };
  // Takes the press without starting a move; StartMove returns early for it.
  const auto swallow = [](C c) {
    TGripAction a;
    a.Takes = a.Swallows = true;
    a.Cursor = c;
    return a;
  };
  switch (aType) {
    case S::stPoint: return move(M::mtPoint, false, false, C::gcSizeAll, 1);
    case S::stSizePoint: return move(M::mtPoint, true, true, C::gcSizeAll);
    case S::stFixedPoint: return swallow(C::gcSizeAll);
    case S::stPolyPoint: return move(M::mtPolyPoint, true, true, C::gcSizeAll);
    case S::stBezier: return move(M::mtBezier, true, true, C::gcSizeAll);
    case S::stBezierCtrl: return move(M::mtBezierCtrl, true, true, C::gcSizeAll);
    case S::stSizeRectNW: return move(M::mtNW, false, true, C::gcSizeNWSE);
    case S::stSizeRectN: return move(M::mtN, false, true, C::gcSizeNS);
    case S::stSizeRectNE: return move(M::mtNE, false, true, C::gcSizeNESW);
    case S::stSizeRectW: return move(M::mtW, false, true, C::gcSizeWE);
    case S::stSizeRectE: return move(M::mtE, false, true, C::gcSizeWE);
    case S::stSizeRectSW: return move(M::mtSW, false, true, C::gcSizeNESW);
    case S::stSizeRectS: return move(M::mtS, false, true, C::gcSizeNS);
    case S::stSizeRectSE: return move(M::mtSE, false, true, C::gcSizeNWSE);
    case S::stFixedRect: return swallow(C::gcSizeWE);
    case S::stRefLine: return swallow(C::gcCross);
    case S::stCenter: return swallow(C::gcSizeAll);
    case S::stRadio: return move(M::mtRadio, false, false, C::gcSizeAll);
    case S::stRadioX: return move(M::mtRadioX, false, false, C::gcSizeAll);
    case S::stRadioY: return move(M::mtRadioY, false, false, C::gcSizeAll);
    case S::stArcLink: return move(M::mtLinkCurve, false, false, C::gcSizeAll);
    case S::stArc: return move(M::mtArc, true, false, C::gcSizeAll);
    case S::stDispWidth: return move(M::mtDispWidth, false, true, C::gcSizeWE);
    default: return {};
  }
}

namespace {

bool OnGrip(const TGripHit& g, int aTolerance, float x, float y)
{
  return TDraw2D::CursorOnPosS(g.X, g.Y, aTolerance, x, y);
}

TGripDecision StartMove(const TGripHit& g, const TGripAction& a)
{
  TGripDecision d;
  d.Taken = true;
  if (a.Swallows) return d;
  d.StartsMove = true;
  d.Move = a.Move;
  d.Pos = a.UsePos ? g.Pos : a.FixedPos;
  d.RecordsLP = a.RecordsLP;
  return d;
}

}  // namespace

// The order of the tests matters. Inside the label, width grips come first and answer even while
// text is edited, with a wider tolerance of 8. After that text editing leaves the press untaken,
// and a press outside the label is taken without a move. The other grips follow.
TGripDecision PickGrip(const std::vector<TGripHit>& aGrips, float x, float y, bool aInLabel, bool aEditingText)
{
  if (aInLabel) {
    for (const TGripHit& g : aGrips)
      if (g.SelType == TZORSelType::stDispWidth && OnGrip(g, 8, x, y))
        return StartMove(g, GripActionOf(g.SelType));
  }
  if (aEditingText) return {};
  if (!aInLabel) {
    TGripDecision d;
    d.Taken = true;
    return d;
  }
  // Where grips overlap, the first in the list wins, so the order of aGrips is the priority.
  for (const TGripHit& g : aGrips) {
    const TGripAction a = GripActionOf(g.SelType);
    if (a.Takes && OnGrip(g, 4, x, y)) return StartMove(g, a);
  }
  return {};
}

TGripCursor HoverGrip(const std::vector<TGripHit>& aGrips, float x, float y, bool aEditingText)
{
  if (aEditingText) return TGripCursor::gcNone;
  for (const TGripHit& g : aGrips) {
    const TGripAction a = GripActionOf(g.SelType);
    if (a.Cursor == TGripCursor::gcNone || !OnGrip(g, 4, x, y)) continue;
    if (g.SelType == TZORSelType::stDispWidth) return g.Vertical ? TGripCursor::gcSizeNS : TGripCursor::gcSizeWE;
    return a.Cursor;
  }
  return TGripCursor::gcNone;
}

bool OrthoVertical(float aAnchorX, float aAnchorY, float x, float y) noexcept
{
  // Equal distances count as vertical, so the answer is defined for the anchor itself.
  return std::fabs(y - aAnchorY) >= std::fabs(x - aAnchorX);
}

// ---------------------------------------------------------------- typed coordinates

bool TTypedInput::AcceptChar(QChar aChar)
{
  // isDigit also says yes to digits of other scripts; Evaluate parses in the C locale, so only
  // ASCII digits get in.
  bool ok = aChar.isDigit() && aChar.unicode() < 128;
  if (aChar == u'.') ok = true;
  if (aChar == u',' || aChar == u'@' || aChar == u'<') ok = !Text.contains(aChar);
  if (aChar == u'-') ok = AcceptMinusInput(Text, aChar, Pos);
  if (!ok) return false;
  const int at = std::clamp(Pos, 0, static_cast<int>(Text.size()));
  Text.insert(at, aChar);
  Pos = at + 1;
  return true;
}

bool TTypedInput::Backspace()
{
  if (Text.isEmpty() || Pos <= 0) return false;
  const int at = std::min(Pos, static_cast<int>(Text.size()));
  Text.remove(at - 1, 1);
  Pos = at - 1;
  return true;
}

bool TTypedInput::Delete()
{
  // At the end there is nothing after the caret to remove; otherwise Pos stays, as the following
  // text moves up to it.
  if (Pos < 0 || Pos >= Text.size()) return false;
  Text.remove(Pos, 1);
  return true;
}

bool TTypedInput::Left()
{
  if (Text.isEmpty() || Pos <= 0) return false;
  --Pos;
  return true;
}

bool TTypedInput::Right()
{
  if (Pos >= Text.size()) return false;
  ++Pos;
  return true;
}

// Understands four forms: @ alone is the last point, x,y a point, @x,y an offset from the last
// point and a bare number a value. In millimetres with the last point at 1000,2000, @10,5 gives
// 11000,7000. On failure BX, BY and BV keep what they had.
TTypedInput::TResult TTypedInput::Evaluate(const TSurfaceGeometry& aGeo)
{
  // The comma separates the coordinates, so decimals use a point, whatever the system's locale.
  const QLocale c = QLocale::c();
  const auto parse = [&c, &aGeo](const QString& s, std::int64_t& aOut) {
    bool ok = false;
    const double v = c.toDouble(s, &ok);
    if (!ok || !std::isfinite(v)) return false;
    // Far beyond the range the conversion saturates, and is refused here.
    const std::int64_t b = aGeo.ValueToBase(v);
    if (b < -kMaxCoordinate || b > kMaxCoordinate) return false;
    aOut = b;
    return true;
  };
  if (Text == QStringLiteral("@")) {
    if (!HasLast()) return TResult::trNone;
    BX = LastX;
    BY = LastY;
    return TResult::trPoint;
  }
  const int comma = Text.indexOf(u',');
  const bool relative = Text.startsWith(u'@');
  if (comma >= 0) {
    // Done before parsing, so the caret is at the second number even when the input is refused.
    Pos = comma + 1;
    const QString xs = Text.mid(relative ? 1 : 0, comma - (relative ? 1 : 0));
    const QString ys = Text.mid(comma + 1);
    std::int64_t x = 0, y = 0;
    if (!parse(xs, x) || !parse(ys, y)) return TResult::trNone;
    // Without a last point the offset is measured from 0,0, so @10,5 then means 10,5.
    if (relative && HasLast()) {
      x += LastX;
      y += LastY;
      // Each part was in range, but the sum may not be.
      if (!IsValidCoordinate(x) || !IsValidCoordinate(y)) return TResult::trNone;
    }
    BX = x;
    BY = y;
    RememberPoint(x, y);
    return TResult::trPoint;
  }
  if (relative) return TResult::trNone;
  std::int64_t v = 0;
  if (!parse(Text, v)) return TResult::trNone;
  BV = v;
  return TResult::trValue;
}

}  // namespace surface
