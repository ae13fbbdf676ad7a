// A full pass of the intersection worker over 10,000 mixed items (lines,
// arcs, circles, polylines) spread over an A0 sheet: the goal is under
// 100 ms, so the crossing snap follows edits while one works. Reported: the
// time of a pass, the exact pair tests it ran per second and the item pairs
// it covered per second (n (n - 1) / 2 over the time); for comparison, the
// same items crossed pair by pair without the sweep, on a fifth of them, and
// the main thread's cost of copying the shapes out.

#include "document/crossings.h"
#include "support/test_document.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Items of 2 to 60 mm on a 1189 x 841 mm sheet, a quarter of each kind.
void Fill(TTestDocument& aDoc, int aCount)
{
  std::mt19937_64 rng(2110);
  std::uniform_int_distribution<std::int64_t> x(0, 1189000), y(0, 841000), size(2000, 60000);
  std::uniform_real_distribution<float> degrees(0, 360);
  for (int k = 0; k < aCount; ++k) {
    const std::int64_t px = x(rng), py = y(rng), s = size(rng);
    switch (k % 4) {
      case 0: aDoc.AddBaseLine(px, py, px + s, py + s / 3); break;
      case 1: aDoc.AddBaseCircle(px, py, s / 2); break;
      case 2: aDoc.AddBaseArc(px, py, s / 2, degrees(rng), degrees(rng)); break;
      default: aDoc.AddBasePolyLine({px, py, px + s / 2, py + s, px + s, py, px + 3 * s / 2, py + s / 2}); break;
    }
  }
}

std::vector<TCrossShape> Shapes(int aCount)
{
  TTestDocument doc;
  doc.SetOptions(doc.Options() - TKorvaneOptions{TKorvaneOption::loUndoRedo});
  Fill(doc, aCount);
  std::vector<TCrossShape> shapes;
  for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i) shapes.push_back(CrossShapeOf(*doc.GetItem(i)));
  return shapes;
}

void BM_CrossingPass(benchmark::State& state)
{
  const auto shapes = Shapes(static_cast<int>(state.range(0)));
  TCrossStats stats;
  std::size_t points = 0;
  for (auto _ : state) {
    const auto found = CrossAll(shapes, nullptr, &stats);
    points = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  const double n = static_cast<double>(shapes.size());
  state.counters["crossings"] = static_cast<double>(points);
  state.counters["pair_tests"] = static_cast<double>(stats.PairTests);
  state.counters["pair_tests_per_s"] =
      benchmark::Counter(static_cast<double>(stats.PairTests) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["item_pairs_per_s"] =
      benchmark::Counter(n * (n - 1) / 2 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CrossingPass)->Arg(10000)->Arg(2000)->Unit(benchmark::kMillisecond);

// Every pair crossed, as a pass without the sweep would.
void BM_CrossingEveryPair(benchmark::State& state)
{
  const auto shapes = Shapes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<TIntSecPoint> found;
    for (std::size_t i = 0; i < shapes.size(); ++i)
      for (std::size_t j = i + 1; j < shapes.size(); ++j) CrossShapes(shapes[i], shapes[j], found);
    benchmark::DoNotOptimize(found.data());
  }
  const double n = static_cast<double>(shapes.size());
  state.counters["pair_tests_per_s"] =
      benchmark::Counter(n * (n - 1) / 2 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CrossingEveryPair)->Arg(2000)->Unit(benchmark::kMillisecond);

// The copy of the shapes the main thread makes for a pass.
void BM_CrossingSnapshot(benchmark::State& state)
{
  TTestDocument doc;
  doc.SetOptions(doc.Options() - TKorvaneOptions{TKorvaneOption::loUndoRedo});
  Fill(doc, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<TCrossShape> shapes;
    shapes.reserve(static_cast<std::size_t>(doc.ItemsCount()));
    for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i) shapes.push_back(CrossShapeOf(*doc.GetItem(i)));
    benchmark::DoNotOptimize(shapes.data());
  }
}
BENCHMARK(BM_CrossingSnapshot)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
