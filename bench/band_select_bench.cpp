// A selection band dragged over the whole of a document of 10,000, 40,000
// and 160,000 lines and rectangles, as the surface drives it: a press on an
// empty spot, the release past the last item. Every item ends up selected.
// The time per item (ns_per_unit) and its growth against the smallest size
// show that the band is linear in the items it takes: a band that looked up
// the selection for every item it met would grow about 4 and 16.

#include "bench_documents.h"
#include "growth.h"

#include "foundation/act.h"
#include "document/base_label.h"
#include "foundation/binary_stream.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kBandItems = 10000;
constexpr std::int64_t kBandGap = 300;
constexpr std::int64_t kBandReach = 1000000000;  // a kilometre

void LoadBandDocument(TTestDocument& aDoc, int aItems)
{
  QByteArray file;
  {
    TZORBinaryWriter writer(&file);
    bench::Document(aItems).WriteDocument(writer);
  }
  aDoc.LoadDocument(file, TZORExt::lfBin, QStringLiteral("bench"));
}

void BM_BandSelect(benchmark::State& state)
{
  const int items = kBandItems * static_cast<int>(state.range(0));
  TTestDocument doc;
  LoadBandDocument(doc, items);
  // The lines and rectangles, and the few items of the sample header's
  // document that may be selected.
  std::int32_t selectable = 0;
  for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i)
    if (TKVNBaseLabel::IsSelectable(*doc.GetItem(i))) ++selectable;
  if (selectable < items) state.SkipWithError("the benchmark items cannot be selected");
  TGrowth growth;
  for (auto _ : state) {
    TAct::Reset();
    growth.Start();
    // Far above and left of every item: the press clears the last round's
    // selection and opens the band; the release closes it far below and
    // right of every item.
    doc.PickEditor(-kBandReach, -kBandReach, kBandGap, {}, false);
    doc.UpEditor(kBandReach, kBandReach);
    growth.Stop(items);
    if (doc.SelectionCount() != selectable) state.SkipWithError("the band did not take every item once");
  }
  growth.Report(state, "band");
  state.SetItemsProcessed(state.iterations() * items);
}

}  // namespace

BENCHMARK(BM_BandSelect)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
