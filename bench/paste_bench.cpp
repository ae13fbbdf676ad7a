// A paste that fails on the last record of a damaged clipboard of 10,000,
// 40,000 and 160,000 lines and rectangles, into a document holding as many:
// everything read before the damage is taken back. The time per item read
// (ns_per_unit) and its growth against the smallest size show that taking
// back is linear in the items read and in the document.
//
// A copy of 10,000, 40,000 and 160,000 lines and rectangles, every item of
// the document selected from the top down as a band selects them, and of
// every other item, shuffled: the copy writes them in paint order. The time
// per item of the document and its growth show that putting the selection
// in paint order is linear, whatever the order of the selection. The
// document's header holds a few connectors: the copy's look for those
// joining copied items is timed with it, and stays apart from the number
// of items. A whole flow document of as many items, each connector between
// the two shapes of a pair, copied with every item selected as a band selects
// it: every connector is copied as selected, and none costs a look at its
// ends.
//
// A paste of 10,000, 40,000 and 160,000 pairs of flow shapes, a connector
// between the two of each pair, into an empty document: every pasted
// connector finds the pasted copies of its ends. The time per pair and its
// growth show that binding them is linear in the pairs.
//
// A paste through the system clipboard of 500, 2,000 and 8,000 symbols,
// each of a definition of its own carried beside the items, into a document
// of as many other placed definitions (1,000, 4,000 and 16,000 definitions
// after the paste), then its undo (which takes the definitions out again)
// and its redo, each timed (symbol_paste_, symbol_undo_, symbol_redo_
// ns_per_unit, a unit being a definition of the document after the paste),
// and once more undone and redone after a definition was listed between
// (symbol_redo_before_listed_: every definition comes back before that one):
// each step stays near 1 when finding a definition costs the same however
// many there are.

#include "bench_documents.h"
#include "growth.h"
#include "symbol_documents.h"

#include "foundation/binary_stream.h"
#include "foundation/errors.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int kItems = 10000;

// Loads the benchmark document of aItems lines and rectangles into aDoc, as
// a file is loaded.
void LoadLinesAndRectangles(TTestDocument& aDoc, int aItems)
{
  QByteArray file;
  {
    TZORBinaryWriter writer(&file);
    bench::Document(aItems).WriteDocument(writer);
  }
  aDoc.LoadDocument(file, TZORExt::lfBin, QStringLiteral("bench"));
}

void BM_FailedPaste(benchmark::State& state)
{
  const int items = kItems * static_cast<int>(state.range(0));
  TTestDocument doc;
  LoadLinesAndRectangles(doc, items);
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

// aPairs pairs of flow shapes, a connector between the two of each pair.
void AddFlowPairs(TTestDocument& aDoc, int aPairs)
{
  aDoc.SetOptions({TKorvaneOption::loUniqueID});  // no undo history for the set-up
  for (int i = 0; i < aPairs; ++i) {
    const std::int64_t x = (i % 100) * 2000, y = (i / 100 % 500) * 700;
    const std::int32_t from = aDoc.AddBaseFlow(x, y, 600, 300, TZORFlowType::ftProcess)->InID();
    const std::int32_t to = aDoc.AddBaseFlow(x + 1000, y, 600, 300, TZORFlowType::ftDecision)->InID();
    aDoc.AddBaseLink(from, to, 7, 15, TZOLinkType::ltDirLine);
  }
}

enum class TCopied { AllTopDown, EveryOtherShuffled, WholeFlow };

void BM_Copy(benchmark::State& state, TCopied aCopied)
{
  const int items = kItems * static_cast<int>(state.range(0));
  TTestDocument doc;
  if (aCopied == TCopied::WholeFlow)
    AddFlowPairs(doc, items / 3);
  else
    LoadLinesAndRectangles(doc, items);
  const bool all = aCopied != TCopied::EveryOtherShuffled;
  std::vector<TKVNBaseItem*> selected;
  for (std::int32_t i = doc.ItemsCount(); i >= 1; i -= all ? 1 : 2) selected.push_back(doc.GetItem(i));
  if (!all) std::shuffle(selected.begin(), selected.end(), std::mt19937(7));
  for (TKVNBaseItem* item : selected) doc.AddToSelection(item, false);
  TGrowth growth;
  for (auto _ : state) {
    growth.Start();
    doc.CopySelection();
    growth.Stop(items);
    TZORBinaryReader reader(doc.ClipboardStream(), QStringLiteral("clipboard"));
    if (reader.ReadInt32() != static_cast<std::int32_t>(selected.size())) state.SkipWithError("items not copied");
  }
  growth.Report(state, aCopied == TCopied::AllTopDown           ? "copy_all"
                      : aCopied == TCopied::EveryOtherShuffled ? "copy_shuffled"
                                                                : "copy_flow");
  state.SetItemsProcessed(state.iterations() * items);
}

void BM_ConnectorPaste(benchmark::State& state)
{
  const int pairs = kItems * static_cast<int>(state.range(0));
  TTestDocument doc;
  AddFlowPairs(doc, pairs);
  bench::TimedPastes(state, bench::CopiedAll(doc), pairs, "connector_paste", 3 * pairs);
}

void BM_SymbolClipboardPaste(benchmark::State& state)
{
  const int definitions = 1000 * static_cast<int>(state.range(0));
  const int pasted = definitions / 2;
  const QByteArray target = bench::PlacedSymbolsImage(0, definitions - pasted);
  {
    TKorvaneFMX source;
    bench::LoadSymbolDocument(source, bench::PlacedSymbolsImage(definitions, pasted));
    for (std::int32_t i = 1; i <= source.ItemsCount(); ++i) source.AddToSelection(source.GetItem(i), false);
    if (!source.CopyToClipboard()) state.SkipWithError("nothing copied");
  }
  TGrowth pasting, undoing, redoing, redoingBefore;
  for (auto _ : state) {
    state.PauseTiming();
    TKorvaneFMX doc;
    bench::LoadSymbolDocument(doc, target);
    doc.WaitIntersections(600000);
    state.ResumeTiming();
    pasting.Start();
    doc.PasteFromClipboard();
    pasting.Stop(definitions);
    const bool pastedAll = doc.SymbolCount() == definitions && doc.ItemsCount() == definitions;
    undoing.Start();
    doc.Undo();
    undoing.Stop(definitions);
    const bool undoneAll = doc.SymbolCount() == definitions - pasted && doc.ItemsCount() == definitions - pasted;
    redoing.Start();
    doc.Redo();
    redoing.Stop(definitions);
    state.PauseTiming();
    const bool redoneAll = doc.SymbolCount() == definitions;
    // Undone again, and a definition listed meanwhile: the next redo brings
    // every pasted one back before it, out of the list's order.
    doc.Undo();
    doc.AddSymbol(bench::SymbolDefinition(2 * definitions));
    state.ResumeTiming();
    redoingBefore.Start();
    doc.Redo();
    redoingBefore.Stop(definitions);
    state.PauseTiming();
    if (!pastedAll || !undoneAll || !redoneAll || doc.SymbolCount() != definitions + 1)
      state.SkipWithError("the paste, its undo or its redo missed definitions");
    doc.WaitIntersections(600000);
    state.ResumeTiming();
  }
  pasting.Report(state, "symbol_paste", "symbol_paste_");
  undoing.Report(state, "symbol_undo", "symbol_undo_");
  redoing.Report(state, "symbol_redo", "symbol_redo_");
  redoingBefore.Report(state, "symbol_redo_before_listed", "symbol_redo_before_listed_");
  QGuiApplication::clipboard()->clear();
}

}  // namespace

BENCHMARK(BM_FailedPaste)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_Copy, all_top_down, TCopied::AllTopDown)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Copy, every_other_shuffled, TCopied::EveryOtherShuffled)
    ->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Copy, whole_flow, TCopied::WholeFlow)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectorPaste)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymbolClipboardPaste)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
