// One keystroke in a rich text edited in place: the character goes into the
// markup at the caret (as the in-place editor does it), the item stores and
// lays out the new markup, and the item is drawn again on a 96-dpi screen
// image. Rich texts of 200, 2,000 and 20,000 characters in bold, italic and
// coloured runs; the goal is under 16 ms a keystroke at 2,000 characters.
// The time column is one keystroke in milliseconds; its growth from one size
// to the next (ten times the text) shows how the keystroke scales.

#include "document/base_item.h"
#include "document/measure.h"
#include "items/text/rich_text_commands.h"
#include "render/canvas.h"
#include "render/draw.h"
#include "render/render_frame.h"
#include "render/text_renderers.h"
#include "support/test_document.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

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

// About aChars characters of words in runs of four styles.
QString Markup(int aChars)
{
  static const char* const kOpen[] = {"", "<B>", "<I>", "<FC:C00000>"};
  static const char* const kClose[] = {"", "</B>", "</I>", "</FC>"};
  QString m;
  int plain = 0;
  for (int i = 0; plain < aChars; ++i) {
    const QString word = QStringLiteral("word%1 ").arg(i % 100, 2, 10, QLatin1Char('0'));
    m += QLatin1String(kOpen[i % 4]) + word + QLatin1String(kClose[i % 4]);
    plain += static_cast<int>(word.size());
  }
  return m;
}

void RichTextKeystroke(benchmark::State& state)
{
  EnsureApplication();
  const int chars = static_cast<int>(state.range(0));
  TTestDocument doc;
  doc.SetOptions({TKorvaneOption::loUniqueID});
  doc.Measure()->SetPaperSizeMM(210, 297);
  doc.Measure()->SetLabelSizeMM(210, 297);
  auto* rich = dynamic_cast<TKVNRichText*>(kvnrender::CreateRenderer(doc, TZORItemType::itRichText));
  rich->SetBase(1, 5000, 5000);
  rich->SetBase(2, 205000, 292000);
  rich->SetFontHeight(2.0f);
  rich->CalcBounds();
  doc.BeginUpdate(true);
  rich->SetRichTextValue(Markup(chars));
  doc.EndUpdate();
  const std::int32_t caret = chars / 2;

  const QSize size(static_cast<int>(210 * 96 / 25.4), static_cast<int>(297 * 96 / 25.4));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // Insert, store and lay out.
    QString m = richcmd::InsertPlainText(rich->GetRichText(), caret, QStringLiteral("x"));
    benchmark::DoNotOptimize(richcmd::PlainTextOf(m));
    doc.BeginUpdate(true);
    rich->SetRichTextValue(m);
    doc.EndUpdate();
    // Repaint the item.
    image.fill(Qt::white);
    QPainter painter(&image);
    TKVNCanvas canvas(painter);
    TKVNDraw draw;
    draw.SetResolution(96, 96, 1);
    draw.ResetMatrix(TZORDrawState::dsLabel);
    draw.kC = &canvas;
    kvnrender::DrawItem(draw, *rich);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["chars"] = chars;
}

}  // namespace

BENCHMARK(RichTextKeystroke)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
