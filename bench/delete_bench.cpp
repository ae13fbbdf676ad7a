// Every item of a document of 10,000, 40,000 and 160,000 lines and
// rectangles selected and deleted, the delete undone and redone at once, as
// Delete, Ctrl+Z and Ctrl+Y in a row; and the same with flow boxes, a
// connector between the two boxes of each pair, the boxes alone selected:
// their connectors go with them. Each step is timed on its own (delete_,
// undo_, redo_ns_per_unit, a unit being an item selected) with its growth
// against the smallest size: a step linear in the items stays near 1.
//
// A scattered half of the same lines and rectangles deleted, undone and
// redone: every other item, and a random half (a fixed seed) selected in a
// random order. Undo brings each item back to its place between the ones
// left standing. Once more with every other item, the half left standing
// selected before the undo (as after Delete, Ctrl+A, Ctrl+Z): the items
// brought back must not cost a walk of the selection each.
//
// A paste of every item of the same documents, undone with the pasted items
// still selected (as they are after a paste), and redone: Ctrl+V, Ctrl+Z
// and Ctrl+Y. Undo and redo are timed on their own (undo_, redo_ns_per_unit,
// a unit being an item pasted) with their growth.
//
// An ordinary document (the sample document of the tests, a dozen items):
// everything deleted, undone and redone, and a delete of two items and its
// undo, so that a change for large selections is seen not to cost the
// everyday step. The crossing passes these start are not waited for: the
// worker waits for a quiet moment before each pass, longer than the steps.

#include "bench_documents.h"
#include "growth.h"

#include "document/undo.h"
#include "foundation/binary_stream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <string>

namespace {

constexpr int kItems = 10000;

void SelectAll(TTestDocument& aDoc, bool aLinksToo)
{
  aDoc.ClearSelection(false);
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
    if (TKVNBaseItem* item = aDoc.GetItem(i); aLinksToo || item->ItemType() != TZORItemType::itLink)
      aDoc.AddToSelection(item, false);
}

void Undoable(TTestDocument& aDoc)
{
  aDoc.SetOptions({TKorvaneOption::loUniqueID, TKorvaneOption::loUndoRedo});
  aDoc.Clear({TZORClear::cleUndoRedo}, false);
}

// The document of aDoc's binary image, read into a fresh one.
void LoadCopy(TTestDocument& aDoc, const QByteArray& aImage)
{
  aDoc.LoadDocument(aImage, TZORExt::lfBin, QStringLiteral("bench"));
  Undoable(aDoc);
}

QByteArray Image(TTestDocument& aDoc)
{
  QByteArray bytes;
  TZORBinaryWriter writer(&bytes);
  aDoc.WriteDocument(writer);
  return bytes;
}

// Delete, undo and redo of the selection of a copy of aImage, each timed;
// aSelect (when set) makes the selection instead of every item; aBeforeUndo
// (when set) runs, untimed, between the delete and the undo.
void TimedDeletes(benchmark::State& state, const QByteArray& aImage, bool aLinksSelected, const std::string& aKey,
                  const std::function<void(TTestDocument&)>& aSelect = {},
                  const std::function<void(TTestDocument&)>& aBeforeUndo = {})
{
  TGrowth deleting, undoing, redoing;
  double units = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TTestDocument doc;
    LoadCopy(doc, aImage);
    const std::int32_t held = doc.ItemsCount();
    if (aSelect)
      aSelect(doc);
    else
      SelectAll(doc, aLinksSelected);
    units = static_cast<double>(doc.SelectionCount());
    state.ResumeTiming();
    deleting.Start();
    doc.DeleteSelection();
    deleting.Stop(units);
    // The crossings of what is left are worked out before the next step, as
    // they would be while the user looks at the result.
    doc.WaitIntersections(600000);
    if (aBeforeUndo) {
      state.PauseTiming();
      aBeforeUndo(doc);
      state.ResumeTiming();
    }
    undoing.Start();
    doc.Undo();
    undoing.Stop(units);
    // Redone at once: the crossing pass the undo started is still under way.
    redoing.Start();
    doc.Redo();
    redoing.Stop(units);
    state.PauseTiming();
    if (doc.ItemsCount() != 0 && aLinksSelected && !aSelect) state.SkipWithError("the delete left items behind");
    if (held == 0) state.SkipWithError("nothing to delete");
    doc.WaitIntersections(600000);
    state.ResumeTiming();
  }
  deleting.Report(state, aKey + "_delete", "delete_");
  undoing.Report(state, aKey + "_undo", "undo_");
  redoing.Report(state, aKey + "_redo", "redo_");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(units));
}

void BM_DeleteShapes(benchmark::State& state)
{
  const int items = kItems * static_cast<int>(state.range(0));
  TimedDeletes(state, Image(bench::Document(items)), true, "delete_shapes");
}

// Every other item selected (range 1 = 0), or a random half in a random
// order (range 1 = 1), or every other item with the rest selected before
// the undo (range 1 = 2).
void BM_DeleteScatteredHalf(benchmark::State& state)
{
  const int items = kItems * static_cast<int>(state.range(0));
  const bool random = state.range(1) == 1;
  const bool restSelected = state.range(1) == 2;
  const auto select = [random](TTestDocument& aDoc) {
    aDoc.ClearSelection(false);
    std::vector<std::int32_t> places(static_cast<std::size_t>(aDoc.ItemsCount()));
    std::iota(places.begin(), places.end(), 1);
    if (random) {
      std::mt19937_64 rng(2102);
      std::shuffle(places.begin(), places.end(), rng);
      places.resize(places.size() / 2);
    } else {
      std::erase_if(places, [](std::int32_t aPlace) { return aPlace % 2 == 0; });
    }
    for (std::int32_t place : places) aDoc.AddToSelection(aDoc.GetItem(place), false);
  };
  const char* key = random ? "delete_random_half" : restSelected ? "delete_every_other_rest_selected" : "delete_every_other";
  TimedDeletes(state, Image(bench::Document(items)), false, key, select,
               restSelected ? std::function<void(TTestDocument&)>([](TTestDocument& aDoc) { SelectAll(aDoc, true); })
                            : std::function<void(TTestDocument&)>());
}

// Every item of a copy of the shapes document pasted, as the component's
// paste does (one undo step of create commands, the pasted items selected),
// then undone and redone, each timed.
void BM_PasteUndoRedo(benchmark::State& state)
{
  const int items = kItems * static_cast<int>(state.range(0));
  const QByteArray image = Image(bench::Document(items));
  TGrowth undoing, redoing;
  for (auto _ : state) {
    state.PauseTiming();
    TTestDocument doc;
    LoadCopy(doc, image);
    const std::int32_t held = doc.ItemsCount();
    SelectAll(doc, true);
    doc.CopySelection();
    doc.ClearSelection(false);
    doc.PasteClipboard();
    {
      TKVNUpdateScope batch(doc);
      for (std::int32_t i = 1; i <= doc.SelectionCount(); ++i) TKVNCreateCmd::AddCommand(*doc.GetSelection(i));
    }
    const auto pasted = static_cast<double>(doc.SelectionCount());
    if (pasted != held || doc.SelPointCount() == 0) state.SkipWithError("the paste did not select every copy");
    doc.WaitIntersections(600000);
    state.ResumeTiming();
    undoing.Start();
    doc.Undo();
    undoing.Stop(pasted);
    redoing.Start();
    doc.Redo();
    redoing.Stop(pasted);
    state.PauseTiming();
    if (doc.ItemsCount() != 2 * held) state.SkipWithError("the redo did not bring every copy back");
    doc.WaitIntersections(600000);
    state.ResumeTiming();
  }
  undoing.Report(state, "paste_undo", "undo_");
  redoing.Report(state, "paste_redo", "redo_");
  state.SetItemsProcessed(state.iterations() * items);
}

// Flow boxes in pairs, a connector from the first of each pair to the
// second; aBoxes boxes in all.
QByteArray FlowImage(int aBoxes)
{
  TTestDocument doc;
  doc.SetOptions({TKorvaneOption::loUniqueID});
  for (int i = 0; i < aBoxes / 2; ++i) {
    const std::int64_t x = (i % 100) * 2000, y = (i / 100 % 500) * 700;
    const std::int32_t from = doc.AddBaseFlow(x, y, 600, 300, TZORFlowType::ftProcess)->InID();
    const std::int32_t to = doc.AddBaseFlow(x + 1000, y, 600, 300, TZORFlowType::ftDecision)->InID();
    doc.AddBaseLink(from, to, 7, 15, TZOLinkType::ltDirLine);
  }
  return Image(doc);
}

void BM_DeleteFlowBoxes(benchmark::State& state)
{
  const int boxes = kItems * static_cast<int>(state.range(0));
  TimedDeletes(state, FlowImage(boxes), false, "delete_flow");
}

// The sample document of the tests (drawing mode), read into aDoc.
void LoadSample(TTestDocument& aDoc)
{
  TTestDocument sample;
  FillSampleDocument(sample, TZOREditorMode::emDrawing);
  LoadCopy(aDoc, Image(sample));
}

// The sample document: everything deleted, undone, redone.
void BM_DeleteSampleAll(benchmark::State& state)
{
  TTestDocument doc;
  LoadSample(doc);
  for (auto _ : state) {
    SelectAll(doc, true);
    doc.DeleteSelection();
    doc.Undo();
    doc.Redo();
    state.PauseTiming();
    doc.Undo();
    doc.Clear({TZORClear::cleUndoRedo}, false);
    state.ResumeTiming();
  }
}

// Two items of the sample document deleted, and the delete undone.
void BM_DeleteSampleFew(benchmark::State& state)
{
  TTestDocument doc;
  LoadSample(doc);
  for (auto _ : state) {
    doc.ClearSelection(false);
    doc.AddToSelection(doc.GetItem(1), false);
    doc.AddToSelection(doc.GetItem(doc.ItemsCount() / 2), false);
    doc.DeleteSelection();
    doc.Undo();
    state.PauseTiming();
    doc.Clear({TZORClear::cleUndoRedo}, false);
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_DeleteShapes)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DeleteFlowBoxes)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DeleteScatteredHalf)
    ->ArgsProduct({{1, 4, 16}, {0, 1, 2}})
    ->ArgNames({"scale", "random"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_PasteUndoRedo)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DeleteSampleAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteSampleFew)->Unit(benchmark::kMicrosecond);
