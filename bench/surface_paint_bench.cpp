// One full repaint of the design surface showing a document of 10,000 items
// (rectangles, lines and circles spread over a 400 x 300 mm sheet), at fit
// zoom (everything visible) and at 400 % (a window of the sheet: items out of
// view are passed over). Milliseconds per paint; the goal is under 16 ms at
// 400 %.
//
// Then one repaint of an A4 drawing holding two nearly parallel 60 mm lines
// at fit zoom, with the rulers shown, without a grid, with a line grid and
// with a point grid (its step as the settings leave it: at most 1 m of model,
// so 0.1 mm of paper at 1:10^7), at drawing scales 1, 5000 and 10^7 (a legal
// scale: A4 allows about 3 x 10^13). Rulers and grid are never denser on the
// screen than a few pixels, so the paint time should not grow with the
// scale.

#include "component/korvane.h"
#include "document/measure.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "editor/surface_settings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

constexpr int kItems = 10000;

QApplication& App()
{
  static int argc = 1;
  static char name[] = "korvane_surface_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

std::unique_ptr<TKorvaneFMX> BigDocument()
{
  auto doc = std::make_unique<TKorvaneFMX>();
  doc->SetEditorMode(TZOREditorMode::emDrawing);
  doc->Measure()->SetPaperSizeMM(400, 300);
  doc->Measure()->SetLabelSizeMM(400, 300);
  doc->SetOptions(TKorvaneOptions{TKorvaneOption::loUniqueID});  // no undo history to build
  // A 100 x 100 grid of items, 4 mm apart across and 3 mm down.
  for (int i = 0; i < kItems; ++i) {
    const std::int64_t x = (i % 100) * 4000 + 500, y = (i / 100) * 3000 + 500;
    switch (i % 3) {
      case 0: doc->AddBaseRectangle(x, y, 3000, 2000); break;
      case 1: doc->AddBaseLine(x, y, x + 3000, y + 2000); break;
      default: doc->AddBaseCircle(x + 1500, y + 1000, 900); break;
    }
  }
  return doc;
}

// A 1280 x 800 surface on aDoc at aZoom; aSetUp adjusts it before the
// repaints are timed.
template <class F>
void TimeRepaints(benchmark::State& state, TKorvaneFMX* aDoc, TZORZoom aZoom, F aSetUp)
{
  TKVNEditor surface;
  surface.resize(1280, 800);
  surface.show();
  surface.SetKorvane(aDoc);
  surface.SetZoom(aZoom);
  aSetUp(surface);
  TKVNBackEditor* canvas = surface.BackEditor();
  QImage image(canvas->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    canvas->Draw(p, image.rect());
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["zoom"] = surface.ZScale();
}

void Repaint(benchmark::State& state, TZORZoom aZoom)
{
  App();
  auto doc = BigDocument();
  TimeRepaints(state, doc.get(), aZoom, [](TKVNEditor&) {});
}

void BM_SurfaceRepaintFit(benchmark::State& state) { Repaint(state, TZORZoom::zmFitAll); }
void BM_SurfaceRepaint400(benchmark::State& state) { Repaint(state, TZORZoom::zm400); }

std::unique_ptr<TKorvaneFMX> ScaledDrawing(std::int64_t aScale)
{
  auto doc = std::make_unique<TKorvaneFMX>();
  doc->SetEditorMode(TZOREditorMode::emDrawing);
  doc->Measure()->SetPaperSizeMM(210, 297);
  doc->Measure()->SetLabelSizeMM(210, 297);
  doc->Measure()->SetDrawScale(aScale);
  doc->SetOptions(TKorvaneOptions{TKorvaneOption::loUniqueID});
  // 60 mm of paper each, one degree apart, in model micrometres.
  const std::int64_t s = aScale, l = 60000 * s;
  doc->AddBaseLine(20000 * s, 100000 * s, 20000 * s + l, 100000 * s);
  doc->AddBaseLine(20000 * s, 110000 * s, 20000 * s + l, 110000 * s + l / 57);
  return doc;
}

void RepaintScaled(benchmark::State& state, TZORGridDraw aGrid)
{
  App();
  const std::int64_t scale = state.range(0);
  auto doc = ScaledDrawing(scale);
  TimeRepaints(state, doc.get(), TZORZoom::zmFitAll, [aGrid](TKVNEditor& aSurface) {
    aSurface.Grid().SetStyle(aGrid);
    aSurface.Grid().IncX();  // the step as the settings dialog leaves it
    aSurface.Grid().IncY();
  });
}

void BM_SurfaceRepaintScaled(benchmark::State& state) { RepaintScaled(state, TZORGridDraw::gdNone); }
void BM_SurfaceRepaintScaledGrid(benchmark::State& state) { RepaintScaled(state, TZORGridDraw::gdLines); }
void BM_SurfaceRepaintScaledPoints(benchmark::State& state) { RepaintScaled(state, TZORGridDraw::gdPoints); }

}  // namespace

BENCHMARK(BM_SurfaceRepaintScaled)->Arg(1)->Arg(5000)->Arg(10000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SurfaceRepaintScaledGrid)->Arg(1)->Arg(5000)->Arg(10000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SurfaceRepaintScaledPoints)->Arg(1)->Arg(5000)->Arg(10000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SurfaceRepaintFit)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SurfaceRepaint400)->Unit(benchmark::kMillisecond)->MinTime(2.0);
