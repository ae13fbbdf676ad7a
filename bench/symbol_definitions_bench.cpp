// The life of 1,000, 4,000 and 16,000 symbol definitions in a document,
// each placed once by a symbol item, with the undo history on as in the
// designer: choosing each and placing it (create), a save after the symbols
// of the second half were deleted in one step (save_after_delete: the save
// keeps their definitions out of the file and aside for undo), the undo of
// that delete (undo: the definitions return to their places in the list),
// and a load of the whole document (load). Each step is timed on its own
// (create_, save_after_delete_, undo_, load_ns_per_unit, a unit being a
// definition) with its growth against the smallest size: a step that finds
// each definition by its Guid in constant time stays near 1.

#include "growth.h"
#include "symbol_documents.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SymbolDefinitionLife(benchmark::State& state)
{
  EnsureApplication();
  const int definitions = 1000 * static_cast<int>(state.range(0));
  TGrowth creating, saving, undoing, loading;
  bool whole = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto defs = bench::SymbolDefinitions(0, definitions);
    TKorvaneFMX doc;
    state.ResumeTiming();
    creating.Start();
    bench::PlaceSymbols(doc, defs);
    creating.Stop(definitions);

    state.PauseTiming();
    doc.ClearSelection(false);
    for (std::int32_t i = definitions / 2 + 1; i <= doc.ItemsCount(); ++i) doc.AddToSelection(doc.GetItem(i), false);
    doc.DeleteSelection();
    doc.WaitIntersections(600000);
    state.ResumeTiming();
    saving.Start();
    const QByteArray afterDelete = bench::SymbolDocumentImage(doc);
    saving.Stop(definitions);
    whole = whole && doc.SymbolCount() == definitions / 2;

    undoing.Start();
    doc.Undo();
    undoing.Stop(definitions);
    whole = whole && doc.SymbolCount() == definitions && doc.ItemsCount() == definitions;

    state.PauseTiming();
    doc.WaitIntersections(600000);
    const QByteArray image = bench::SymbolDocumentImage(doc);
    TKorvaneFMX read;
    state.ResumeTiming();
    loading.Start();
    bench::LoadSymbolDocument(read, image);
    loading.Stop(definitions);
    state.PauseTiming();
    whole = whole && read.SymbolCount() == definitions && read.ItemsCount() == definitions;
    read.WaitIntersections(600000);
    state.ResumeTiming();
  }
  if (!whole) state.SkipWithError("a step lost definitions or symbols");
  creating.Report(state, "symbol_create", "create_");
  saving.Report(state, "symbol_save_after_delete", "save_after_delete_");
  undoing.Report(state, "symbol_undo_delete", "undo_");
  loading.Report(state, "symbol_load", "load_");
}

}  // namespace

BENCHMARK(BM_SymbolDefinitionLife)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
