// One full repaint of the design surface showing a document of 10,000 items
// (rectangles, lines and circles spread over a 400 x 300 mm sheet), at fit
// zoom (everything visible) and at 400 % (a window of the sheet: items out of
// view are passed over). Milliseconds per paint; the goal is under 16 ms at
// 400 %.

#include "component/korvane.h"
#include "document/measure.h"
#include "editor/back_editor.h"
#include "editor/editor.h"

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

void Repaint(benchmark::State& state, TZORZoom aZoom)
{
  App();
  auto doc = BigDocument();
  TKVNEditor surface;
  surface.resize(1280, 800);
  surface.SetKorvane(doc.get());
  surface.SetZoom(aZoom);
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

void BM_SurfaceRepaintFit(benchmark::State& state) { Repaint(state, TZORZoom::zmFitAll); }
void BM_SurfaceRepaint400(benchmark::State& state) { Repaint(state, TZORZoom::zm400); }

}  // namespace

BENCHMARK(BM_SurfaceRepaintFit)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SurfaceRepaint400)->Unit(benchmark::kMillisecond)->MinTime(2.0);
