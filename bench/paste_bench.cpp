// A paste that fails on the last record of a damaged clipboard of 10,000,
// 40,000 and 160,000 lines and rectangles, into a document holding as many:
// everything read before the damage is taken back. The time per item read
// (ns_per_unit) and its growth against the smallest size show that taking
// back is linear in the items read and in the document.

#include "bench_documents.h"
#include "growth.h"

#include "foundation/binary_stream.h"
#include "foundation/errors.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 10000;

void BM_FailedPaste(benchmark::State& state)
{
  const int items = kItems * static_cast<int>(state.range(0));
  TTestDocument doc;
  {
    QByteArray file;
    {
      TZORBinaryWriter writer(&file);
      bench::Document(items).WriteDocument(writer);
    }
    doc.LoadDocument(file, TZORExt::lfBin, QStringLiteral("bench"));
  }
  for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i) doc.AddToSelection(doc.GetItem(i), false);
  doc.CopySelection();
  doc.ClearSelection(false);
  // The last record cut short.
  QByteArray clipboard = doc.ClipboardStream();
  clipboard.chop(4);
  doc.SetClipboardStream(clipboard);
  const std::int32_t held = doc.ItemsCount();
  TGrowth growth;
  for (auto _ : state) {
    growth.Start();
    try {
      doc.PasteClipboard();
      state.SkipWithError("the damaged clipboard was pasted");
    } catch (const EZORReadError&) {
    }
    growth.Stop(items);
    if (doc.ItemsCount() != held) state.SkipWithError("the failed paste left items behind");
  }
  growth.Report(state, "failed_paste");
  state.SetItemsProcessed(state.iterations() * items);
}

}  // namespace

BENCHMARK(BM_FailedPaste)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
