// Drawing a document of 10,000 items into a 300-dpi A4 image, on the screen
// path (Draw, as preview and export do) and on the printer path (Print on the
// image as a printer canvas): lines and rectangles, and a mix of the line,
// curve and shape kinds. Items per second are reported; the times are the
// ones to measure later work against.

#include "document/base_item.h"
#include "document/measure.h"
#include "render/canvas.h"
#include "render/closed_shape_renderers.h"
#include "render/curve_renderers.h"
#include "render/draw.h"
#include "render/render_frame.h"
#include "support/test_document.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <functional>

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

// An A4 label of kItems items on a 100 x 100 grid of 2.05 x 2.9 mm cells:
// aAdd puts item i into the cell whose top left corner is (x, y).
TTestDocument* A4Document(const std::function<void(TTestDocument&, int, std::int64_t, std::int64_t)>& aAdd)
{
  auto* d = new TTestDocument;
  d->SetOptions({TKorvaneOption::loUniqueID});
  d->Measure()->SetPaperSizeMM(210, 297);
  d->Measure()->SetLabelSizeMM(210, 297);
  for (int i = 0; i < kItems; ++i) aAdd(*d, i, 2000 + (i % 100) * 2050, 2000 + (i / 100) * 2900);
  return d;
}

// Lines and rectangles in turn, every third one dashed, every fourth
// rectangle filled and every fifth rounded.
TTestDocument& Document()
{
  static TTestDocument* doc = A4Document([](TTestDocument& d, int i, std::int64_t x, std::int64_t y) {
    if (i % 2 == 0) {
      auto* line = dynamic_cast<IZORStyle*>(kvnrender::CreateRenderer(d, TZORItemType::itLine));
      auto* item = dynamic_cast<TKVNBaseItem*>(line);
      item->SetBase(1, x, y);
      item->SetBase(2, x + 1800, y + 2500);
      if (i % 3 == 0) line->SetLineType(TZOLineType::ii21);
      item->CalcBounds();
    } else {
      TKVNBaseItem* item = kvnrender::CreateRenderer(d, TZORItemType::itRectangle);
      item->SetBase(1, x, y);
      item->SetBase(2, x + 1800, y + 2500);
      item->SetPenWidth(0.3f);
      dynamic_cast<IZORBack*>(item)->SetFilled(i % 4 == 1);
      if (i % 5 == 0) dynamic_cast<IZORRadio*>(item)->SetBaseRadio(400);
      if (i % 3 == 0) dynamic_cast<IZORStyle*>(item)->SetLineType(TZOLineType::ii11);
      item->CalcBounds();
    }
  });
  return *doc;
}

// A renderer through four points of the cell at (x, y): up its left side,
// across the top and down its right side.
template <class T>
TKVNBaseItem* Chain(TTestDocument& aDoc, std::int64_t x, std::int64_t y)
{
  TKVNBaseItem* item = TKVNBaseItem::Create<T>(aDoc, 4, false);
  item->SetBase(1, x, y + 2500);
  item->SetBase(2, x, y);
  item->SetBase(3, x + 1800, y);
  item->SetBase(4, x + 1800, y + 2500);
  return item;
}

// Item i of the mixed document in the 1.8 x 2.5 mm cell at (x, y): the
// eight kinds in turn.
TKVNBaseItem* MixedItem(TTestDocument& aDoc, int i, std::int64_t x, std::int64_t y)
{
  using enum TZORItemType;
  const auto box = [&](TZORItemType aKind, std::int64_t aHeight) {
    TKVNBaseItem* item = kvnrender::CreateRenderer(aDoc, aKind);
    item->SetBase(1, x, y);
    item->SetBase(2, x + 1800, y + aHeight);
    return item;
  };
  switch (i % 8) {
    case 0: return box(itLine, 2500);
    case 1: return box(itRectangle, 2500);
    case 2: return Chain<TKVNPolyLine>(aDoc, x, y);
    case 3: return Chain<TKVNBezier>(aDoc, x, y);
    case 4: return TKVNBaseItem::Create<TKVNArc>(aDoc, x, y + 2500, x + 900, y, x + 1800, y + 2500, false);
    case 5: return box(itCircle, 1800);
    case 6: return box(itEllipse, 2500);
    default: return Chain<TKVNPolygon>(aDoc, x, y);
  }
}

// The eight kinds in turn with a 0.3 mm pen, every third one dashed, every
// fourth one filled (where the kind has a fill), every fifth one with an
// arrow at its end (where it has terminators).
TTestDocument& MixedDocument()
{
  static TTestDocument* doc = A4Document([](TTestDocument& d, int i, std::int64_t x, std::int64_t y) {
    TKVNBaseItem* item = MixedItem(d, i, x, y);
    item->SetPenWidth(0.3f);
    if (auto* back = dynamic_cast<IZORBack*>(item)) back->SetFilled(i % 4 == 1);
    if (i % 3 == 0) dynamic_cast<IZORStyle*>(item)->SetLineType(TZOLineType::ii11);
    if (auto* term = dynamic_cast<IZORSTerm*>(item); term != nullptr && i % 5 == 0)
      term->SetToType(TZORTermType::ttFillArrow);
    item->CalcBounds();
  });
  return *doc;
}

void DrawA4(benchmark::State& state, TZORDrawState aTarget, TTestDocument& (*aDocument)())
{
  EnsureApplication();
  TTestDocument& doc = aDocument();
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

void BM_DrawA4Screen(benchmark::State& state) { DrawA4(state, TZORDrawState::dsExport, &Document); }
void BM_DrawA4Printer(benchmark::State& state) { DrawA4(state, TZORDrawState::dsPrint, &Document); }
void BM_DrawA4MixedScreen(benchmark::State& state) { DrawA4(state, TZORDrawState::dsExport, &MixedDocument); }
void BM_DrawA4MixedPrinter(benchmark::State& state) { DrawA4(state, TZORDrawState::dsPrint, &MixedDocument); }

}  // namespace

BENCHMARK(BM_DrawA4Screen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawA4Printer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawA4MixedScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawA4MixedPrinter)->Unit(benchmark::kMillisecond);
