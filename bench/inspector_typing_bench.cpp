// A value typed key by key into the inspector's own widget: the pen width
// of 2,000, 10,000 and 40,000 selected lines and rectangles, its field
// opened with a click and its text selected with a double click (untimed),
// then "0.75" typed with the keys, each key sent through the widget as the
// user's key is, and Enter. Every key is applied to the selection at once
// and what the open field leaves is one edit of its last value. The
// counters are the thread's CPU time of the four keys and Enter together
// (keys_ms) and of the last key alone (last_key_ms), in milliseconds per
// round, and the page faults they took (key_faults, fresh memory written);
// the worker that looks for crossings is let finish between keys
// (untimed), as it does between a user's keys. The round is undone
// afterwards (untimed), so that each starts from the same widths.

#include "bench_app.h"
#include "growth.h"
#include "inspector_field.h"

#include "app/inspector.h"
#include "component/korvane.h"
#include "document/base_item.h"
#include "foundation/json_utils.h"

#include <benchmark/benchmark.h>

#include <QTest>

#include <sys/resource.h>

namespace {

// Page faults the calling thread took so far.
double Faults()
{
  rusage r{};
  getrusage(RUSAGE_THREAD, &r);
  return static_cast<double>(r.ru_minflt + r.ru_majflt);
}

void TypedPenWidth(benchmark::State& state)
{
  EnsureApplication();
  const int count = static_cast<int>(state.range(0));
  TKorvaneFMX doc;
  doc.SetOptions({TKorvaneOption::loUniqueID});  // no undo history for the set-up
  for (int i = 0; i < count; ++i) {
    const std::int64_t x = (i % 100) * 700, y = (i / 100 % 500) * 370;
    i % 2 == 0 ? doc.AddBaseLine(x, y, x + 600, y + 300) : doc.AddBaseRectangle(x, y, 600, 300);
  }
  for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i) doc.AddToSelection(doc.GetItem(i), i == doc.ItemsCount());
  doc.SetOptions({TKorvaneOption::loUniqueID, TKorvaneOption::loUndoRedo});
  doc.Clear({TZORClear::cleUndoRedo}, false);
  doc.WaitIntersections(600000);

  TKVNInspector inspector;
  const int row = ShowGroupRow(state, inspector, doc, TZORInsTypeBase::iyBorder, "no pen width row");
  if (row < 0) return;
  const Qt::Key keys[] = {Qt::Key_0, Qt::Key_Period, Qt::Key_7, Qt::Key_5, Qt::Key_Return};
  double all = 0, last = 0, faults = 0;
  for (auto _ : state) {
    if (!OpenFieldSelected(state, inspector, row)) break;
    double round = 0;
    for (std::size_t k = 0; k < std::size(keys); ++k) {
      doc.WaitIntersections(600000);
      const double start = TGrowth::Now(), faultsBefore = Faults();
      QTest::keyClick(&inspector, keys[k]);
      const double spent = TGrowth::Now() - start;
      faults += Faults() - faultsBefore;
      round += spent;
      if (k == 3) last += spent;
    }
    all += round;
    state.SetIterationTime(round);
    if (doc.GetItem(1)->BasePenWidth() != 750 || doc.GetItem(count)->BasePenWidth() != 750)
      state.SkipWithError("the typed width did not reach the items");
    doc.WaitIntersections(600000);
    doc.Undo();
    if (doc.GetItem(1)->BasePenWidth() == 750) state.SkipWithError("the undo did not give the widths back");
    doc.WaitIntersections(600000);
  }
  inspector.SetKorvane(nullptr);
  const double rounds = static_cast<double>(state.iterations());
  if (rounds > 0) {
    state.counters["keys_ms"] = all * 1e3 / rounds;
    state.counters["last_key_ms"] = last * 1e3 / rounds;
    state.counters["key_faults"] = faults / rounds;
  }
}
BENCHMARK(TypedPenWidth)->Arg(2000)->Arg(10000)->Arg(40000)->UseManualTime()->Iterations(5)->Unit(
    benchmark::kMillisecond);

}  // namespace
