// Drawing a document of 10,000 lines and rectangles into a 300-dpi A4 image,
// on the screen path (Draw, as preview and export do) and on the printer
// path (Print on the image as a printer canvas). Items per second are
// reported; the time is the one to measure later work against.

#include "document/base_item.h"
#include "document/measure.h"
#include "render/canvas.h"
#include "render/draw.h"
#include "render/render_frame.h"
#include "support/test_document.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

constexpr int kItems = 10000;
constexpr int kDpi = 300;

// Fonts and the raster engine want a GUI application.
void EnsureApplication()
{
  static int argc = 1;
  static char name[] = "korvane_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
  }();
  (void)app;
}

// An A4 label of lines and rectangles in turn on a 100 x 100 grid, every
// third one dashed, every fourth rectangle filled and every fifth rounded.
TTestDocument& Document()
{
  static TTestDocument* doc = [] {
    auto* d = new TTestDocument;
    d->SetOptions({TKorvaneOption::loUniqueID});
    d->Measure()->SetPaperSizeMM(210, 297);
    d->Measure()->SetLabelSizeMM(210, 297);
    for (int i = 0; i < kItems; ++i) {
      const std::int64_t x = 2000 + (i % 100) * 2050, y = 2000 + (i / 100) * 2900;
      if (i % 2 == 0) {
        auto* line = dynamic_cast<IZORStyle*>(kvnrender::CreateRenderer(*d, TZORItemType::itLine));
        auto* item = dynamic_cast<TKVNBaseItem*>(line);
        item->SetBase(1, x, y);
        item->SetBase(2, x + 1800, y + 2500);
        if (i % 3 == 0) line->SetLineType(TZOLineType::ii21);
        item->CalcBounds();
      } else {
        TKVNBaseItem* item = kvnrender::CreateRenderer(*d, TZORItemType::itRectangle);
        item->SetBase(1, x, y);
        item->SetBase(2, x + 1800, y + 2500);
        item->SetPenWidth(0.3f);
        dynamic_cast<IZORBack*>(item)->SetFilled(i % 4 == 1);
        if (i % 5 == 0) dynamic_cast<IZORRadio*>(item)->SetBaseRadio(400);
        if (i % 3 == 0) dynamic_cast<IZORStyle*>(item)->SetLineType(TZOLineType::ii11);
        item->CalcBounds();
      }
    }
    return d;
  }();
  return *doc;
}

void DrawA4(benchmark::State& state, TZORDrawState aTarget)
{
  EnsureApplication();
  TTestDocument& doc = Document();
  const QSize size(static_cast<int>(210 * kDpi / 25.4), static_cast<int>(297 * kDpi / 25.4));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    TKVNCanvas canvas(painter);
    TKVNDraw draw;
    draw.SetResolution(kDpi, kDpi, 1);
    draw.ResetMatrix(aTarget);
    (aTarget == TZORDrawState::dsPrint ? draw.pC : draw.kC) = &canvas;
    kvnrender::DrawItems(draw, doc, {});
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_DrawA4Screen(benchmark::State& state) { DrawA4(state, TZORDrawState::dsExport); }
void BM_DrawA4Printer(benchmark::State& state) { DrawA4(state, TZORDrawState::dsPrint); }

}  // namespace

BENCHMARK(BM_DrawA4Screen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawA4Printer)->Unit(benchmark::kMillisecond);
