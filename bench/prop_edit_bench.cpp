// One commit of a kind's own inspector field, with undo kept: the document
// applies it to the selection in one batch, and the undo step gives back
// each changed item's record from before the edit. A keystroke in a
// barcode's code, and a flag of a picture embedding 10 KB, 1 MB and 10 MB
// (the record, and so the undo step, carries the picture). The goal is under
// 16 ms a commit at 1 MB. The time column is one commit; the undo stack is
// emptied between commits, outside the timing.
//
// The pen width of every item of a document of 10,000, 40,000 and 160,000
// lines and rectangles, every other one of which already has the width
// asked: one inspector change of half of the selection, then its undo and
// its redo, each timed on its own (edit_, undo_, redo_ns_per_unit, a unit
// being a selected item) with its growth against the smallest size. And the
// same edit of a selection every item of which already holds the width: no
// step, every item looked at all the same.

#include "bench_documents.h"
#include "growth.h"

#include "document/base_item.h"
#include "foundation/binary_stream.h"
#include "items/barcode/barcode_item.h"
#include "items/geometry/image.h"
#include "support/test_document.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

namespace {

TJSONValue PropEditValue(const char* aMember, TJSONValue aValue)
{
  TJSONValue v = TJSONValue::object();
  v[aMember] = std::move(aValue);
  return v;
}

void BarcodeCodeKeystroke(benchmark::State& state)
{
  TTestDocument doc;
  TKVNBaseItem* bar = doc.AddBaseBarcode(1000, 1000, QByteArray("590123412345"), TZORBarType::btCODE128B);
  doc.AddToSelection(bar, false);
  const TJSONValue texts[2] = {PropEditValue("txt", "5901234123456"), PropEditValue("txt", "590123412345")};
  int k = 0;
  for (auto _ : state) {
    auto r = doc.UpdateProp(TZORInsProp::ipCode, 2, static_cast<int>(TZORInsType::iyBarcode), 1, texts[k ^= 1]);
    benchmark::DoNotOptimize(r);
    state.PauseTiming();
    doc.Clear({TZORClear::cleUndoRedo}, false);
    state.ResumeTiming();
  }
}
BENCHMARK(BarcodeCodeKeystroke)->Unit(benchmark::kMillisecond);

void EmbeddedPictureFlag(benchmark::State& state)
{
  TTestDocument doc;
  auto* image = dynamic_cast<TKVNBaseImage*>(doc.CreateItemOfType(TZORItemType::itImage));
  image->AssignPoints({{0, 0}, {40000, 30000}});
  image->LoadStream(QByteArray(static_cast<qsizetype>(state.range(0)), 'x'));
  doc.AddToSelection(image, false);
  const TJSONValue flags[2] = {PropEditValue("bol", false), PropEditValue("bol", true)};
  int k = 0;
  for (auto _ : state) {
    auto r = doc.UpdateProp(TZORInsProp::ipBool, 2, static_cast<int>(TZORInsType::iyImage), 1, flags[k ^= 1]);
    benchmark::DoNotOptimize(r);
    state.PauseTiming();
    doc.Clear({TZORClear::cleUndoRedo}, false);
    state.ResumeTiming();
  }
}
BENCHMARK(EmbeddedPictureFlag)->Arg(10 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// A document of 10,000 × aScale lines and rectangles, every one selected,
// undo kept, those for which aHolds(i) already of pen width 0.5.
void LoadWidthDocument(TTestDocument& aDoc, const QByteArray& aImage, bool (*aHolds)(std::int32_t))
{
  aDoc.LoadDocument(aImage, TZORExt::lfBin, QStringLiteral("bench"));
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i) {
    TKVNBaseItem* item = aDoc.GetItem(i);
    if (aHolds(i)) item->SetPenWidth(0.5f);
    aDoc.AddToSelection(item, false);
  }
  aDoc.SetOptions({TKorvaneOption::loUniqueID, TKorvaneOption::loUndoRedo});
  aDoc.Clear({TZORClear::cleUndoRedo}, false);
}

QByteArray WidthDocumentImage(benchmark::State& state)
{
  QByteArray image;
  TZORBinaryWriter writer(&image);
  bench::Document(10000 * static_cast<int>(state.range(0))).WriteDocument(writer);
  return image;
}

// One round, entered with the timing paused and left so: a fresh document
// whose items aHolds names already hold the width, and its crossings found
// (untimed: a pass of the load would cross it on another core while the
// edit is timed, as no user's edit follows a load that closely), the edit
// of field aPos of the border row of the whole selection to aValue mm (the
// pen width is field 1; timed in aEditing), the crossings it looks for
// found (untimed).
void TimedBorderEdit(benchmark::State& state, TTestDocument& aDoc, const QByteArray& aImage,
                     bool (*aHolds)(std::int32_t), std::int32_t aPos, double aValue, TGrowth& aEditing,
                     double& aUnits)
{
  LoadWidthDocument(aDoc, aImage, aHolds);
  aDoc.WaitIntersections(600000);
  aUnits = static_cast<double>(aDoc.SelectionCount());
  const TJSONValue value = PropEditValue("ext", aValue);
  state.ResumeTiming();
  aEditing.Start();
  auto r = aDoc.UpdateProp(TZORInsProp::ipFloat, 1, static_cast<int>(TZORInsTypeBase::iyBorder), aPos, value);
  aEditing.Stop(aUnits);
  benchmark::DoNotOptimize(r);
  state.PauseTiming();
  aDoc.WaitIntersections(600000);
}

void PenWidthOfHalfTheSelection(benchmark::State& state)
{
  const QByteArray image = WidthDocumentImage(state);
  TGrowth editing, undoing, redoing;
  double units = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TTestDocument doc;
    TimedBorderEdit(state, doc, image, [](std::int32_t i) { return i % 2 == 0; }, 1, 0.5, editing, units);
    if (doc.GetItem(1)->BasePenWidth() != 500) state.SkipWithError("the edit changed nothing");
    state.ResumeTiming();
    undoing.Start();
    doc.Undo();
    undoing.Stop(units);
    state.PauseTiming();
    if (doc.GetItem(1)->BasePenWidth() == 500 || doc.GetItem(2)->BasePenWidth() != 500)
      state.SkipWithError("the undo did not give the widths back");
    doc.WaitIntersections(600000);
    state.ResumeTiming();
    redoing.Start();
    doc.Redo();
    redoing.Stop(units);
    state.PauseTiming();
    if (doc.GetItem(1)->BasePenWidth() != 500) state.SkipWithError("the redo did not give the edit back");
    doc.WaitIntersections(600000);
    state.ResumeTiming();
  }
  editing.Report(state, "pen_width_half", "edit_");
  undoing.Report(state, "pen_width_half_undo", "undo_");
  redoing.Report(state, "pen_width_half_redo", "redo_");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(units));
}
BENCHMARK(PenWidthOfHalfTheSelection)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same document, every item already of the width asked: the edit finds
// nothing to change, and is no step.
void PenWidthEveryItemHolds(benchmark::State& state)
{
  const QByteArray image = WidthDocumentImage(state);
  TGrowth editing;
  double units = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TTestDocument doc;
    TimedBorderEdit(state, doc, image, [](std::int32_t) { return true; }, 1, 0.5, editing, units);
    if (!doc.IsUndoEmpty() || doc.Modified()) state.SkipWithError("an edit that changed nothing is a step");
    state.ResumeTiming();
  }
  editing.Report(state, "pen_width_held", "edit_");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(units));
}
BENCHMARK(PenWidthEveryItemHolds)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

// The corner radius of the whole selection (rectangles round their
// corners, lines have none): the grips the radius moves are filled once for
// the edit, so it grows with the selection as the pen width does.
void CornerRadiusOfTheSelection(benchmark::State& state)
{
  const QByteArray image = WidthDocumentImage(state);
  TGrowth editing;
  double units = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TTestDocument doc;
    TimedBorderEdit(state, doc, image, [](std::int32_t) { return false; }, 3, 1.0, editing, units);
    if (doc.IsUndoEmpty()) state.SkipWithError("the edit changed nothing");
    state.ResumeTiming();
  }
  editing.Report(state, "corner_radius", "edit_");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(units));
}
BENCHMARK(CornerRadiusOfTheSelection)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
