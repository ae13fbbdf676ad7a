// The surface's pure cores: zoom table, cell layout, layout record and
// transform, unit cycling, clamps, ruler steps, grid steps, grip decisions
// and typed coordinates.

#include "editor/surface_core.h"
#include "document/measure.h"
#include "editor/surface_settings.h"
#include "foundation/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace surface;

namespace {

TSurfaceGeometry Geometry(float aZoom, std::int64_t aScale, TZORUnits aUnits = TZORUnits::unMM)
{
  TSurfaceGeometry g;
  g.Units = aUnits;
  g.SetLabelSize(100000, 50000);
  g.SetDrawScale(aScale);
  g.ZScale = aZoom;
  g.D.marginLeft = 15;
  g.D.marginTop = 15;
  g.D.lRuler = 18;
  g.D.tRuler = 18;
  return g;
}

}  // namespace

TEST(SurfaceZoom, TableAndComboIndexes)
{
  EXPECT_FLOAT_EQ(ZoomFactor(TZORZoom::zm25), 0.25f);
  EXPECT_FLOAT_EQ(ZoomFactor(TZORZoom::zm175), 1.75f);
  EXPECT_FLOAT_EQ(ZoomFactor(TZORZoom::zm500), 5.0f);
  EXPECT_EQ(ZoomFromComboIndex(0), TZORZoom::zm25);
  EXPECT_EQ(ZoomFromComboIndex(13), TZORZoom::zm500);
  EXPECT_FALSE(ZoomFromComboIndex(14).has_value());  // the blank entry
  EXPECT_EQ(ZoomFromComboIndex(15), TZORZoom::zmWidth);
  EXPECT_EQ(ZoomFromComboIndex(16), TZORZoom::zmHeight);
  EXPECT_EQ(ZoomFromComboIndex(17), TZORZoom::zmFitAll);
  EXPECT_FALSE(ZoomFromComboIndex(18).has_value());
  EXPECT_FALSE(ZoomFromComboIndex(-1).has_value());
  for (int i : {0, 7, 13, 15, 16, 17}) EXPECT_EQ(ComboIndexOfZoom(*ZoomFromComboIndex(i)), i);
}

TEST(SurfaceClamps, SettingsStayInTheirRanges)
{
  EXPECT_EQ(ClampGap(40), 30);
  EXPECT_EQ(ClampGap(-1), 0);
  EXPECT_EQ(ClampMargin(-5), 0);
  EXPECT_EQ(ClampMargin(150), 100);
  EXPECT_EQ(ClampSizeRef(1), 2);
  EXPECT_EQ(ClampSizePoint(0), 1);
  EXPECT_EQ(ClampSizePoint(30), 24);
  EXPECT_EQ(ClampRulerSize(10), 18);
  EXPECT_EQ(ClampRulerSize(40), 30);
}

TEST(SurfaceUnits, CyclingByEditorMode)
{
  using U = TZORUnits;
  const U all[] = {U::unMM, U::unINCH, U::unCM, U::unDM, U::unM, U::unFt, U::unYd, U::unMM};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(NextUnit(TZOREditorMode::emDrawing, all[i]), all[i + 1]);
    EXPECT_EQ(NextUnit(TZOREditorMode::emInteractive, all[i]), all[i + 1]);
  }
  EXPECT_EQ(NextUnit(TZOREditorMode::emLabelling, U::unMM), U::unINCH);
  EXPECT_EQ(NextUnit(TZOREditorMode::emLabelling, U::unINCH), U::unCM);
  EXPECT_EQ(NextUnit(TZOREditorMode::emFlowChart, U::unCM), U::unMM);
  // A labelling document in decimetres keeps its unit.
  EXPECT_EQ(NextUnit(TZOREditorMode::emLabelling, U::unDM), U::unDM);
}

TEST(SurfaceCells, FixedAndProportionalColumns)
{
  TCellLayout l;
  // 1000 px wide: the fixed columns take 144, the proportional one the rest.
  EXPECT_FLOAT_EQ(l.ColumnWidth(3, 1000), 1000 - 144);
  EXPECT_FLOAT_EQ(l.ColumnWidth(0, 1000), 70);
  EXPECT_FLOAT_EQ(l.ColumnWidth(5, 1000), 0);
  EXPECT_FLOAT_EQ(l.RowHeight(2, 500), 500 - 66);
  // The canvas spans rows 0..2 and columns 0..3.
  const TCellRect canvas = l.CellBounds({0, 0, 3, 4}, 1000, 500);
  EXPECT_FLOAT_EQ(canvas.X, 0);
  EXPECT_FLOAT_EQ(canvas.W, 1000 - 22);
  EXPECT_FLOAT_EQ(canvas.H, 500 - 22);
  const TCellRect snap = l.CellBounds({3, 4, 1, 1}, 1000, 500);
  EXPECT_FLOAT_EQ(snap.X, 1000 - 22);
  EXPECT_FLOAT_EQ(snap.Y, 500 - 22);
  // A frame narrower than the fixed columns leaves the proportional one at 0.
  EXPECT_FLOAT_EQ(l.ColumnWidth(3, 100), 0);
  // Without the zoom combo its column collapses.
  ApplyOptionSizes(l, TZOREditorOptions{TZOREditorOption::eoUnits});
  EXPECT_FLOAT_EQ(l.ColumnWidth(0, 1000), 0);
  EXPECT_FLOAT_EQ(l.ColumnWidth(1, 1000), 30);
  EXPECT_FLOAT_EQ(l.RowHeight(0, 500), 0);
}

TEST(SurfaceLayout, FitWidthWithBothSideRulers)
{
  TSurfaceGeometry g;
  g.SetLabelSize(100000, 50000);  // 378 x 189 px at zoom 1
  TLayoutInput in;
  in.FrameWidth = 1000;
  in.FrameHeight = 600;
  in.CanvasWidth = 978;
  in.CanvasHeight = 578;
  in.Rulers = TZORShowRulers{TZORRulerView::rvLeft, TZORRulerView::rvRight, TZORRulerView::rvTop};
  in.Zoom = TZORZoom::zmWidth;
  g.ComputeLayout(in);
  EXPECT_EQ(g.D.wLab, 378);
  EXPECT_NEAR(g.ZScale, (1000.0 - 30 - 44 - 2 * 18) / 378.0, 1e-5);
  EXPECT_EQ(g.D.wScaleLab, 1000 - 30 - 44 - 2 * 18);
  in.Zoom = TZORZoom::zmFitAll;
  g.ComputeLayout(in);
  const double zw = (1000.0 - 30 - 44 - 36) / 378, zh = (600.0 - 30 - 44 - 18) / 189;
  EXPECT_NEAR(g.ZScale, std::min(zw, zh), 1e-5);
}

TEST(SurfaceLayout, CentredLabelMarginsDifferByAtMostOnePixel)
{
  TSurfaceGeometry g;
  g.SetLabelSize(50000, 30000);  // 189 x 113 px
  TLayoutInput in;
  in.FrameWidth = 822;
  in.FrameHeight = 622;
  in.CanvasWidth = 800;
  in.CanvasHeight = 600;
  in.LabelPos = TZAKorvanePos::lbCenter;
  in.Rulers = TZORShowRulers{TZORRulerView::rvLeft, TZORRulerView::rvTop};
  g.ComputeLayout(in);
  EXPECT_LE(std::abs(g.D.marginLeft - g.D.marginRight), 1);
  EXPECT_EQ(g.D.marginLeft + g.D.marginRight + g.D.wScaleLab + g.D.lRuler, 800);
  // A narrow canvas keeps the plain margin on both sides.
  in.CanvasWidth = 150;
  in.FrameWidth = 172;
  g.ComputeLayout(in);
  EXPECT_EQ(g.D.marginLeft, 15);
  EXPECT_EQ(g.D.marginRight, 15);
}

TEST(SurfaceWheel, ZoomStepsFromFixedAndFittingFactors)
{
  struct Case {
    float factor;
    int steps;
    TZORZoom expected;
  };
  const Case cases[] = {
      {1.0f, 1, TZORZoom::zm125},    {1.0f, -1, TZORZoom::zm75},   {1.0f, 3, TZORZoom::zm175},
      {0.87f, 1, TZORZoom::zm100},   {0.87f, -1, TZORZoom::zm75},  // a fitting factor between two steps
      {0.6f, 2, TZORZoom::zm100},    {0.6f, -2, TZORZoom::zm25},   {2.2f, -1, TZORZoom::zm200},
      {5.0f, 1, TZORZoom::zm500},    {0.25f, -1, TZORZoom::zm25},  // the ends hold
      {0.1f, 1, TZORZoom::zm25},     {7.0f, -1, TZORZoom::zm500},  {0.1f, -1, TZORZoom::zm25},
      {0.2501f, 1, TZORZoom::zm50},  // within a thousandth counts as on the step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.factor << " by " << c.steps);
    EXPECT_EQ(ZoomStep(c.factor, c.steps), c.expected);
  }
}

TEST(SurfaceWheel, TurnsScrollSidewaysWithShiftAndZoomWithCtrl)
{
  struct Case {
    int x, y;
    bool ctrl, shift;
    int scrollX, scrollY, zoom;
  };
  // One notch scrolls 30 pixels here; turning away from the user shows
  // what lies above (or to the left).
  const Case cases[] = {
      {0, 120, false, false, 0, -30, 0}, {0, -120, false, false, 0, 30, 0},  {0, -240, false, false, 0, 60, 0},
      {0, 120, false, true, -30, 0, 0},  {0, -120, false, true, 30, 0, 0},   // Shift: sideways
      {120, 0, false, false, -30, 0, 0}, {-120, 0, false, true, 30, 0, 0},   // a sideways wheel stays sideways
      {0, 120, true, false, 0, 0, 1},    {0, -240, true, false, 0, 0, -2},   {0, 120, true, true, 0, 0, 1},
      {0, 0, false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.ctrl ? " ctrl" : "") << (c.shift ? " shift" : ""));
    TWheel w;
    const TWheelTurn t = w.Turn(c.x, c.y, c.ctrl, c.shift, 30);
    EXPECT_EQ(t.ScrollX, c.scrollX);
    EXPECT_EQ(t.ScrollY, c.scrollY);
    EXPECT_EQ(t.ZoomSteps, c.zoom);
  }

  // Parts of a notch (touchpads, fine wheels) add up: eight turns of 15
  // eighths scroll exactly one notch and zoom exactly once.
  TWheel fine;
  int scrolled = 0, zoomed = 0, zoomEvents = 0;
  for (int i = 0; i < 8; ++i) scrolled += fine.Turn(0, -15, false, false, 30).ScrollY;
  EXPECT_EQ(scrolled, 30);
  for (int i = 0; i < 8; ++i) {
    const int z = fine.Turn(0, 15, true, false, 30).ZoomSteps;
    zoomed += z;
    zoomEvents += z != 0;
  }
  EXPECT_EQ(zoomed, 1);
  EXPECT_EQ(zoomEvents, 1);
  // Turning back starts afresh: half a notch in, then half a notch out,
  // zooms neither way.
  TWheel back;
  EXPECT_EQ(back.Turn(0, 60, true, false, 30).ZoomSteps, 0);
  EXPECT_EQ(back.Turn(0, -60, true, false, 30).ZoomSteps, 0);
  EXPECT_EQ(back.Turn(0, -60, true, false, 30).ZoomSteps, -1);
}

TEST(SurfaceWheel, ZoomAboutThePointerKeepsThePointUnderIt)
{
  TSurfaceGeometry g;
  g.SetLabelSize(100000, 60000);  // 378 x 227 px at zoom 1
  TLayoutInput in;
  in.FrameWidth = 622;
  in.FrameHeight = 422;
  in.CanvasWidth = 600;
  in.CanvasHeight = 400;
  in.Rulers = TZORShowRulers{TZORRulerView::rvLeft, TZORRulerView::rvTop};
  struct Case {
    TZORZoom from, to;
    int scrollX, scrollY;  // before the zoom
    double x, y;           // the pointer
  };
  const Case cases[] = {
      {TZORZoom::zm100, TZORZoom::zm200, 0, 0, 200, 100},  {TZORZoom::zm200, TZORZoom::zm250, 180, 90, 420, 300},
      {TZORZoom::zm500, TZORZoom::zm450, 900, 600, 33, 377}, {TZORZoom::zm300, TZORZoom::zm500, 400, 250, 590, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.from) << " to " << static_cast<int>(c.to));
    in.Zoom = c.from;
    g.ComputeLayout(in);
    g.SetScroll(c.scrollX, c.scrollY);
    const std::int64_t bx = g.ScreenToBaseX(c.x), by = g.ScreenToBaseY(c.y);
    in.Zoom = c.to;
    g.ComputeLayout(in);
    const auto keep = g.ScrollKeeping(bx, by, c.x, c.y);
    g.SetScroll(keep.X, keep.Y);
    EXPECT_EQ(g.D.sPosX, keep.X);  // within what the totals allow
    EXPECT_EQ(g.D.sPosY, keep.Y);
    EXPECT_NEAR(g.BaseToScreenX(bx), c.x, 1.0);
    EXPECT_NEAR(g.BaseToScreenY(by), c.y, 1.0);
  }

  // Zooming out to where everything fits: no scroll position can keep the
  // point, and none beyond the totals is asked for.
  in.Zoom = TZORZoom::zm300;
  g.ComputeLayout(in);
  g.SetScroll(500, 300);
  const std::int64_t bx = g.ScreenToBaseX(100), by = g.ScreenToBaseY(100);
  in.Zoom = TZORZoom::zm100;
  g.ComputeLayout(in);
  const auto keep = g.ScrollKeeping(bx, by, 100, 100);
  EXPECT_EQ(keep.X, 0);
  EXPECT_EQ(keep.Y, 0);
}

TEST(SurfaceTransform, EdgeCaseOfTheDrawingScale)
{
  // Scale 100, zoom 1: 96 px right of the label origin is one inch of
  // paper, 2540000 micrometres of model.
  TSurfaceGeometry g = Geometry(1.0f, 100);
  const int origin = g.OriginX();
  EXPECT_EQ(g.ScreenToBaseX(origin + 96), 2540000);
  EXPECT_EQ(g.BaseToScreenX(2540000), origin + 96);
}

TEST(SurfaceTransform, PixelsAndUnitsAgreeInBothDirections)
{
  // At every zoom, drawing scale and unit a canvas pixel maps to model
  // micrometres and back to itself, and a display value maps to a pixel and
  // back within half a pixel's worth of the unit.
  const float zooms[] = {0.25f, 1.0f, 1.75f, 4.0f, 5.0f, 0.37f};
  const std::int64_t scales[] = {1, 7, 100, 50000};
  const TZORUnits units[] = {TZORUnits::unMM, TZORUnits::unINCH, TZORUnits::unCM, TZORUnits::unDM,
                             TZORUnits::unM,  TZORUnits::unFt,   TZORUnits::unYd};
  for (float z : zooms)
    for (std::int64_t s : scales)
      for (TZORUnits u : units) {
        TSurfaceGeometry g = Geometry(z, s, u);
        for (int px : {0, 33, 34, 35, 500, 1999}) {
          EXPECT_EQ(g.BaseToScreenX(g.ScreenToBaseX(px)), px) << z << " " << s;
          EXPECT_EQ(g.BaseToScreenY(g.ScreenToBaseY(px)), px);
          EXPECT_EQ(g.UnitToScreenX(true, g.ScreenToUnitX(true, px)), px) << z << " " << s << " " << int(u);
          EXPECT_EQ(g.UnitToScreenY(true, g.ScreenToUnitY(true, px)), px);
          // The display value under the pointer is the model micrometres of
          // the same pixel in the display unit.
          const double viaBase = static_cast<double>(BaseToUnitsExact(u, g.ScreenToBaseX(px)));
          const double unitPerPx = s * UnitsPerInch(u) / (96.0 * z);
          EXPECT_NEAR(g.ScreenToUnitX(true, px), viaBase, unitPerPx) << z << " " << s << " " << int(u);
        }
      }
}

TEST(SurfaceTransform, HalvesGoToTheEvenNeighbour)
{
  // At zoom 1 and 96 dpi one pixel is 264.583 micrometres: choose a zoom at
  // which a pixel is exactly 2.5 micrometres of paper so that rounding shows.
  TSurfaceGeometry g = Geometry(1.0f, 1);
  g.ZScale = 25400.0f / (96.0f * 2.5f);  // 105.8333 ...
  g.D.marginLeft = g.D.lRuler = 0;
  // The zoom is a Single: 105.8333359, and 96 times it is 10160 exactly in
  // single precision, so one pixel is exactly 2.5 micrometres and the half
  // goes to the even neighbour.
  EXPECT_EQ(g.ScreenToBaseX(1), 2);
  EXPECT_EQ(g.ScreenToBaseX(3), 8);  // 7.5 -> 8
  TSurfaceGeometry h = Geometry(1.0f, 1);
  h.D.marginLeft = h.D.lRuler = 0;
  h.DpiX = 25400;  // one micrometre a pixel at zoom 1: 2.5 px is a half
  h.ZScale = 0.4f;  // 2.5 micrometres a pixel
  EXPECT_EQ(h.ScreenToBaseX(1), 2);   // 2.5 -> 2
  EXPECT_EQ(h.ScreenToBaseX(3), 8);   // 7.5 -> 8
}

TEST(SurfaceTransform, VisibleLabelEdges)
{
  TSurfaceGeometry g = Geometry(1.0f, 1);
  g.D.wScaleLab = 378;
  g.D.sPosX = 0;
  EXPECT_EQ(g.LabelLeft(), 18 + 15);
  EXPECT_EQ(g.LabelRight(), 18 + 15 + 378);
  g.D.sPosX = 40;  // scrolled past the margin
  EXPECT_EQ(g.LabelLeft(), 18);
  EXPECT_TRUE(g.InsideLabel(0, 0));
  EXPECT_TRUE(g.InsideLabel(100000, 50000));
  EXPECT_FALSE(g.InsideLabel(100001, 0));
  EXPECT_FALSE(g.InsideLabel(-1, 0));
}

TEST(SurfaceRulers, StepsByUnitAndZoom)
{
  struct Case {
    TZORUnits Unit;
    double Zoom;
    double Minor;
    double Label;
  };
  const Case cases[] = {
      {TZORUnits::unMM, 1.0, 2, 10},     // 1 mm = 3.78 px
      {TZORUnits::unINCH, 1.0, 0.1, 0.5},  // 1 inch = 96 px
      {TZORUnits::unMM, 4.0, 0.5, 2},    // 1 mm = 15.1 px: 0.5 mm = 7.6 px, 2 mm = 30 px
      {TZORUnits::unCM, 1.0, 0.2, 1},    // 1 cm = 37.8 px, 0.5 skipped beside 0.2
      {TZORUnits::unM, 1.0, 0.1, 0.1},   // 0.1 m = 378 px
  };
  for (const Case& c : cases) {
    const TRulerSteps s = ComputeRulerSteps(c.Unit, 96.0 * c.Zoom / UnitsPerInch(c.Unit));
    EXPECT_DOUBLE_EQ(s.MinorStep, c.Minor) << int(c.Unit) << " " << c.Zoom;
    EXPECT_DOUBLE_EQ(s.LabelStep, c.Label) << int(c.Unit) << " " << c.Zoom;
  }
  EXPECT_EQ(RulerNumber(10, 10), "10");
  EXPECT_EQ(RulerNumber(1.5, 0.5), "1.5");
  EXPECT_EQ(RulerNumber(2, 0.5), "2");
  EXPECT_EQ(TickLength(3), 8);
  EXPECT_EQ(TickLength(3.5), 4);
}

// Pixels of one display unit at a zoom and drawing scale.
double PixelsPerUnit(TZORUnits aUnit, double aZoom, double aScale)
{
  return 96.0 * aZoom / UnitsPerInch(aUnit) / aScale;
}

// At a large drawing scale no step of a unit's table comes near 5 px: the
// steps go on growing (1000, 2000, 5000 …) until ticks stand 5 px apart and
// numbers more than 20 px and their own width, as in every other view.
TEST(SurfaceRulers, StepsGrowWithTheDrawingScale)
{
  struct Case {
    const char* What;
    TZORUnits Unit;
    double Zoom;
    double Scale;
    double NumberRoom;
    double Minor;
    double Label;
  };
  const double maxA4 = static_cast<double>(TKVNMeasure::MaxScaleForPaper(210000, 297000));
  const Case cases[] = {
      {"1:100 mm: 1000 mm = 37.8 px, the table's last resort, kept", TZORUnits::unMM, 1, 100, 0, 1000, 1000},
      {"1:5000 m: 10 m = 7.6 px from the table", TZORUnits::unM, 1, 5000, 0, 10, 50},
      {"1:25000 m: numbers every 100 m would be 15 px apart", TZORUnits::unM, 1, 25000, 0, 50, 1000},
      {"1:1000 mm: 1000 mm = 3.8 px", TZORUnits::unMM, 1, 1000, 0, 2000, 10000},
      {"1:5000 mm at fit zoom", TZORUnits::unMM, 0.630454, 5000, 0, 20000, 100000},
      {"1:10^7 mm", TZORUnits::unMM, 1, 1e7, 0, 2e7, 1e8},
      {"1:10^7 mm, numbers 60 px wide", TZORUnits::unMM, 1, 1e7, 60, 2e7, 2e8},
      {"1:10^7 m", TZORUnits::unM, 1, 1e7, 0, 2e4, 1e5},
      {"1:10^7 inch at 25 %", TZORUnits::unINCH, 0.25, 1e7, 0, 5e6, 1e7},
      {"the largest scale A4 allows, at 25 %", TZORUnits::unMM, 0.25, maxA4, 0, 2e14, 1e15},
  };
  for (const Case& c : cases) {
    const TRulerSteps s = ComputeRulerSteps(c.Unit, PixelsPerUnit(c.Unit, c.Zoom, c.Scale), c.NumberRoom);
    EXPECT_DOUBLE_EQ(s.MinorStep, c.Minor) << c.What;
    EXPECT_DOUBLE_EQ(s.LabelStep, c.Label) << c.What;
    EXPECT_DOUBLE_EQ(s.Increment(), c.Minor) << c.What;
  }
  // Over every unit, zoom and scale: the table's steps stand where they
  // reach 5 and 20 px; otherwise no two ticks come closer than 5 px, no two
  // numbers closer than 20 px, and numbers sit on ticks.
  const TZORUnits units[] = {TZORUnits::unMM, TZORUnits::unINCH, TZORUnits::unCM, TZORUnits::unM, TZORUnits::unYd};
  for (TZORUnits u : units)
    for (double zoom : {0.25, 1.0, 5.0})
      for (double scale = 1; scale < 1e14; scale *= 7) {
        const double ppu = PixelsPerUnit(u, zoom, scale);
        const TRulerSteps s = ComputeRulerSteps(u, ppu, 30);
        const std::string at = std::to_string(int(u)) + " " + std::to_string(zoom) + " 1:" + std::to_string(scale);
        EXPECT_GE(s.MinorStep * ppu, 5) << at;
        EXPECT_GT(s.LabelStep * ppu, 20) << at;
        // (The table may number a step finer than its last resort of 1000:
        // every tick is numbered then.)
        const double q = std::max(s.LabelStep, s.MinorStep) / std::min(s.LabelStep, s.MinorStep);
        EXPECT_LT(std::fabs(q - std::round(q)), 1e-6) << at;
        if (s.MinorPixels < 0 && 1000 * ppu >= 5) {
          EXPECT_DOUBLE_EQ(s.MinorStep, 1000) << at;
        }
      }
}

// Grid lines closer than 2 px would paint the label one grey: only every
// 2nd, 5th, 10th … line of the grid is drawn then.
TEST(SurfaceGrid, LinesCloserThanTwoPixelsAreThinned)
{
  struct Case {
    const char* What;
    std::int64_t Step;
    double StepPixels;
    std::int64_t Drawn;
  };
  const Case cases[] = {
      {"10 mm at 100 %", 10000, 37.8, 10000},
      {"2.5 mm at 25 %", 2500, 2.36, 2500},
      {"exactly 2 px", 700, 2.0, 700},
      {"0.1 mm at 100 %: every 10th", 100, 0.378, 1000},
      {"0.1 mm of paper at 1:10^7, fit zoom: every 10th", 1000000000, 0.238, 10000000000},
      {"0.2 mm of paper at 1:5000, 25 %: every 20th", 1000000, 0.189, 20000000},
      {"0.5 px: every 5th", 100, 0.5, 500},
      {"1.5 px: every 2nd", 300, 1.5, 600},
  };
  for (const Case& c : cases) EXPECT_EQ(GridDrawStep(c.Step, c.StepPixels), c.Drawn) << c.What;
  // No step of no pixels loops for ever or runs past Int64; a step of 0
  // stays 0 (no grid).
  EXPECT_GT(GridDrawStep(1000000000, 1e-30), 1000000000);
  EXPECT_EQ(GridDrawStep(1000000000, 0), 1000000000);
  EXPECT_EQ(GridDrawStep(0, 1), 0);
}

namespace {

struct FakeOwner : ISurfaceSettingsOwner {
  std::int64_t Scale = 1;
  TZORUnits Units = TZORUnits::unMM;
  int Relayouts = 0, Repaints = 0;
  std::int64_t DrawScale() const override { return Scale; }
  TZORUnits DisplayUnits() const override { return Units; }
  void RulersChanged(bool aRelayout) override { aRelayout ? ++Relayouts : ++Repaints; }
  void RepaintSurface() override { ++Repaints; }
  void LinkPointColorChanged() override {}
};

}  // namespace

TEST(SurfaceGrid, StepsAndClamps)
{
  FakeOwner owner;
  TKVNEditorGrid grid(&owner);
  EXPECT_FLOAT_EQ(grid.IncX(), 10);
  grid.SetIncX(2.5f);
  EXPECT_EQ(grid.StoredIncX(), 2500);
  // Scale 100 in millimetres: at most 1000 mm and at least 10 mm of model.
  owner.Scale = 100;
  EXPECT_FLOAT_EQ(grid.MaxInc(), 1000);
  EXPECT_FLOAT_EQ(grid.MinInc(), 10);
  grid.SetIncX(0.05f);
  EXPECT_EQ(grid.StoredIncX(), 100);
  EXPECT_FLOAT_EQ(grid.IncX(), 10);
  EXPECT_EQ(grid.GridStepX(), 10000);
  // A scale of 0 or less acts as 1.
  owner.Scale = 0;
  EXPECT_EQ(grid.GridStepX(), 100);
  owner.Scale = -5;
  EXPECT_FLOAT_EQ(grid.MaxInc(), 1000);
  // A stored step beyond the limit of a new scale is clamped on reading.
  owner.Scale = 1;
  grid.SetIncY(1000);
  EXPECT_EQ(grid.StoredIncY(), 1000000);
  owner.Scale = 1000;
  EXPECT_FLOAT_EQ(grid.IncY(), 1000);  // 1000 micrometres of paper times 1000
  EXPECT_EQ(grid.StoredIncY(), 1000);
}

TEST(SurfaceGrid, PositionsStopBeforeTheEdge)
{
  // Default grid on a 60 x 35 mm label: lines at 10 .. 50 and 10 .. 30 mm.
  EXPECT_EQ(GridPositions(10000, 60000), (std::vector<std::int64_t>{10000, 20000, 30000, 40000, 50000}));
  EXPECT_EQ(GridPositions(10000, 35000), (std::vector<std::int64_t>{10000, 20000, 30000}));
  EXPECT_TRUE(GridPositions(0, 35000).empty());
  EXPECT_TRUE(IsUnitsLine(20000, 1));
  EXPECT_FALSE(IsUnitsLine(2500, 1));
  EXPECT_TRUE(IsUnitsLine(1000000, 100));
  EXPECT_FALSE(IsUnitsLine(10000, 100));
}

// A paint of canvas pixels 0..399 x 0..299 at 400 %: the view's right edge
// (canvas x 400) lies at (400 - 33) / 4 label pixels, 24275 micrometres, and
// the left edge (x 0) at -2183; two canvas pixels (132 micrometres) are
// added for antialiasing. Items beyond are passed over unless their stroke,
// or for texts and the like a wide allowance, could still reach in.
TEST(SurfacePaintCull, ItemsReachingIntoTheViewAreKept)
{
  using T = TZORItemType;
  struct Case {
    const char* What;
    std::int64_t Scale;
    T Type;
    std::int64_t Left, Right;  // at drawing scale 1; the item spans y 1..2 mm
    std::int32_t Pen;
    bool Skipped;
  };
  constexpr std::int64_t R = 24276, L = -2183;
  const Case cases[] = {
      {"thin line 1 mm right of the view", 1, T::itLine, R + 1000, R + 5000, 100, true},
      {"3 mm pen 1 mm right of the view", 1, T::itRectangle, R + 1000, R + 5000, 3000, false},
      {"pen 0 still strokes a label pixel", 1, T::itCircle, R + 300, R + 5000, 0, false},
      {"thin rectangle 1 mm left of the view", 1, T::itRectangle, L - 5000, L - 1000, 100, true},
      {"3 mm pen 1 mm left of the view", 1, T::itEllipse, L - 5000, L - 1000, 3000, false},
      {"text 10 mm right: its glyphs may reach in", 1, T::itText, R + 10000, R + 15000, 100, false},
      {"text 20 mm right", 1, T::itText, R + 20000, R + 25000, 100, true},
      {"drawing scale 100, 1 mm right", 100, T::itPolygon, R + 1000, R + 5000, 100, true},
      {"drawing scale 100, pen 0 just right", 100, T::itPolygon, R + 300, R + 5000, 0, false},
      {"drawing scale 100, inside", 100, T::itLine, R - 1000, R + 5000, 100, false},
  };
  for (const Case& c : cases) {
    const TSurfaceGeometry g = Geometry(4.0f, c.Scale);
    const TPaintCull cull(g, 0, 0, 399, 299);
    const TZORRect b = TZORRect::Create(c.Left * c.Scale, 1000 * c.Scale, c.Right * c.Scale, 2000 * c.Scale);
    EXPECT_EQ(cull.Skips(b, cull.Reach(c.Type, c.Pen)), c.Skipped) << c.What;
  }
  // Bounds not yet measured never pass an item over.
  const TPaintCull cull(Geometry(4.0f, 1), 0, 0, 399, 299);
  EXPECT_FALSE(cull.Skips(TZORRect::Create(900000, 900000, 900000, 900000), 0));
}

TEST(SurfaceGrips, PressDecisions)
{
  using S = TZORSelType;
  std::vector<TGripHit> grips = {{100, 100, S::stSizeRectSE, 0}, {200, 100, S::stPoint, 3},
                                 {300, 100, S::stFixedPoint, 1}, {400, 100, S::stRefLine, 0},
                                 {500, 100, S::stPolyPoint, 4}};
  // 3.9 px away starts the move, 4 px does not.
  TGripDecision d = PickGrip(grips, 203.9f, 100, true, false);
  EXPECT_TRUE(d.StartsMove);
  EXPECT_EQ(d.Move, TZORMoveType::mtPoint);
  EXPECT_EQ(d.Pos, 1);
  EXPECT_FALSE(d.RecordsLP);
  EXPECT_FALSE(PickGrip(grips, 204, 100, true, false).Taken);
  d = PickGrip(grips, 101, 99, true, false);
  EXPECT_EQ(d.Move, TZORMoveType::mtSE);
  EXPECT_TRUE(d.RecordsLP);
  d = PickGrip(grips, 500, 101, true, false);
  EXPECT_EQ(d.Move, TZORMoveType::mtPolyPoint);
  EXPECT_EQ(d.Pos, 4);
  // Fixed points and reference lines swallow the press.
  d = PickGrip(grips, 300, 100, true, false);
  EXPECT_TRUE(d.Taken);
  EXPECT_FALSE(d.StartsMove);
  EXPECT_TRUE(PickGrip(grips, 400, 100, true, false).Taken);
  // Outside the label the press is taken and nothing moves.
  d = PickGrip(grips, 100, 100, false, false);
  EXPECT_TRUE(d.Taken);
  EXPECT_FALSE(d.StartsMove);
  // While a text is edited only the display-width grip answers.
  EXPECT_FALSE(PickGrip(grips, 100, 100, true, true).Taken);
  grips.push_back({106, 100, S::stDispWidth, 0});
  d = PickGrip(grips, 100, 100, true, false);
  EXPECT_EQ(d.Move, TZORMoveType::mtDispWidth);  // 6 px away, before the size grip 0 px away
  d = PickGrip(grips, 100, 100, true, true);
  EXPECT_EQ(d.Move, TZORMoveType::mtDispWidth);
}

TEST(SurfaceGrips, HoverCursors)
{
  using S = TZORSelType;
  std::vector<TGripHit> grips = {{10, 10, S::stSizeRectNE, 0}, {50, 50, S::stRect, 0},
                                 {90, 90, S::stDispWidth, 0, true}};
  EXPECT_EQ(HoverGrip(grips, 11, 11, false), TGripCursor::gcSizeNESW);
  EXPECT_EQ(HoverGrip(grips, 50, 50, false), TGripCursor::gcNone);
  EXPECT_EQ(HoverGrip(grips, 90, 90, false), TGripCursor::gcSizeNS);
  EXPECT_EQ(HoverGrip(grips, 11, 11, true), TGripCursor::gcNone);
  EXPECT_EQ(GripActionOf(S::stRefLine).Cursor, TGripCursor::gcCross);
  EXPECT_EQ(GripActionOf(S::stSizeRectW).Cursor, TGripCursor::gcSizeWE);
}

TEST(SurfaceOrtho, VerticalWhenTheDropIsAtLeastTheRun)
{
  EXPECT_TRUE(OrthoVertical(0, 0, 10, 40));
  EXPECT_TRUE(OrthoVertical(0, 0, 10, 10));
  EXPECT_FALSE(OrthoVertical(0, 0, 40, 10));
}

TEST(SurfaceTypedInput, CharactersAndCaret)
{
  TTypedInput in;
  for (QChar c : QStringLiteral("12.5,40")) EXPECT_TRUE(in.AcceptChar(c));
  EXPECT_FALSE(in.AcceptChar(u','));   // a second comma
  EXPECT_FALSE(in.AcceptChar(u'-'));   // only in an entry beginning with "@"
  EXPECT_FALSE(in.AcceptChar(u'x'));
  EXPECT_EQ(in.Text, "12.5,40");
  EXPECT_EQ(in.Pos, 7);
  in.Pos = 0;
  EXPECT_TRUE(in.AcceptChar(u'9'));
  EXPECT_EQ(in.Text, "912.5,40");
  EXPECT_TRUE(in.Delete());
  EXPECT_EQ(in.Text, "92.5,40");
  EXPECT_TRUE(in.Backspace());
  EXPECT_EQ(in.Text, "2.5,40");
  EXPECT_FALSE(in.Backspace());  // caret at 0
  EXPECT_FALSE(in.Left());
  in.Pos = 6;
  EXPECT_FALSE(in.Right());
  EXPECT_FALSE(in.Delete());
  EXPECT_TRUE(in.Backspace());
  EXPECT_EQ(in.Text, "2.5,4");
}

TEST(SurfaceTypedInput, EntriesInTheDisplayUnit)
{
  TTypedInput in;
  const auto type = [&in](const char* s) {
    in.Clear();
    for (QChar c : QString::fromLatin1(s)) in.AcceptChar(c);
    return in.Evaluate(TSurfaceGeometry{});  // millimetres
  };
  // "@" with nothing before does nothing.
  EXPECT_EQ(type("@"), TTypedInput::TResult::trNone);
  EXPECT_EQ(type("12.5,40"), TTypedInput::TResult::trPoint);
  EXPECT_EQ(in.BX, 12500);
  EXPECT_EQ(in.BY, 40000);
  EXPECT_EQ(type("@10,-5"), TTypedInput::TResult::trPoint);
  EXPECT_EQ(in.BX, 22500);
  EXPECT_EQ(in.BY, 35000);
  EXPECT_EQ(type("@"), TTypedInput::TResult::trPoint);
  EXPECT_EQ(in.BX, 22500);
  EXPECT_EQ(in.BY, 35000);
  EXPECT_EQ(type("3<45"), TTypedInput::TResult::trNone);
  EXPECT_EQ(type("@5"), TTypedInput::TResult::trNone);
  EXPECT_EQ(type("7"), TTypedInput::TResult::trValue);
  EXPECT_EQ(in.BV, 7000);
  // A value far beyond the drawing range is refused rather than wrapped.
  EXPECT_EQ(type("99999999999999999,1"), TTypedInput::TResult::trNone);
  in.Clear();
  in.AcceptChar(u'1');
  TSurfaceGeometry yards;
  yards.Units = TZORUnits::unYd;
  yards.SetDrawScale(50);  // typed values are model values: the scale plays no part
  EXPECT_EQ(in.Evaluate(yards), TTypedInput::TResult::trValue);
  EXPECT_EQ(in.BV, 914400);
}
