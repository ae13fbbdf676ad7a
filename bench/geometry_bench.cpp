// The crossing routines run on every edit for every pair of visible items:
// their cost per pair, at ordinary and at 1:5000 coordinates.

#include "foundation/draw2d.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// 1024 random records of eight coordinates within +-scale (the radii among
// them taken absolute where a routine needs one).
std::vector<std::array<std::int64_t, 8>> Inputs(double aScale)
{
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> coord(-aScale, aScale);
  // The record count is a power of two because Run wraps its index with the mask 1023; another
  // size needs another mask.
  std::vector<std::array<std::int64_t, 8>> out(1024);
  for (auto& rec : out)
    for (auto& v : rec) v = static_cast<std::int64_t>(coord(rng));
  return out;
}

// Times aCall on one record per iteration. The records are built before the loop, outside the
// measured time, and aCall must return a value so that DoNotOptimize keeps its work from being
// dropped.
template <typename F>
void Run(benchmark::State& state, F aCall)
{
  const auto inputs = Inputs(static_cast<double>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(aCall(inputs[i]));
    // Steps to the next record without a division: after 1023, 1024 & 1023 gives 0 again.
    i = (i + 1) & 1023;
  }
  // One call per iteration, so the items per second are calls per second.
  state.SetItemsProcessed(state.iterations());
}

std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

void BM_IntersectLines(benchmark::State& state)
{
  Run(state, [](const auto& r) {
    std::int64_t x, y;
    return TDraw2D::IntersectLines(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], true, false, x, y) ? x : y;
  });
}

void BM_LineCrossCircle(benchmark::State& state)
{
  Run(state, [](const auto& r) {
    std::int64_t a, b, c, d;
    // Dividing the centre by 4 keeps it near the middle of the lines' range: at scale 100,000 it
    // lies within 25,000 of the origin on each axis, while the radius reaches up to 100,000.
    return TDraw2D::LineCrossCircle(r[0], r[1], r[2], r[3], r[4] / 4, r[5] / 4, Abs(r[6]), a, b, c, d);
  });
}

void BM_LineCrossEllipse(benchmark::State& state)
{
  Run(state, [](const auto& r) {
    std::int64_t a, b, c, d;
    return TDraw2D::LineCrossEllipse(r[0], r[1], r[2], r[3], r[4] / 4, r[5] / 4, Abs(r[6]), Abs(r[7]), a, b, c, d);
  });
}

void BM_LineCrossRect(benchmark::State& state)
{
  Run(state, [](const auto& r) {
    std::int64_t a, b, c, d;
    return TDraw2D::LineCrossRect(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], a, b, c, d);
  });
}

void BM_CircleCrossCircle(benchmark::State& state)
{
  Run(state, [](const auto& r) {
    std::int64_t a, b, c, d;
    // Halved centres are at most one scale apart on each axis, so the circles often come within
    // reach of each other.
    return TDraw2D::CircleCrossCircle(r[0] / 2, r[1] / 2, Abs(r[2]), r[3] / 2, r[4] / 2, Abs(r[5]), a, b, c, d);
  });
}

void BM_ArcThreePoints(benchmark::State& state)
{
  Run(state, [](const auto& r) {
    std::int64_t cx, cy, rad;
    double s, e, sw;
    bool cw;
    return TDraw2D::ArcThreePoints(r[0], r[1], r[2], r[3], r[4], r[5], cx, cy, rad, s, e, sw, cw) ? cx : 0;
  });
}

}  // namespace

// Ordinary labels (10 cm) and 1:5000 drawings (8 km in micrometres).
BENCHMARK(BM_IntersectLines)->Arg(100'000)->Arg(8'000'000'000);
// The larger scale does not fit in 32 bits, so coordinates and radii must stay 64-bit throughout.
BENCHMARK(BM_LineCrossCircle)->Arg(100'000)->Arg(8'000'000'000);
BENCHMARK(BM_LineCrossEllipse)->Arg(100'000)->Arg(8'000'000'000);
BENCHMARK(BM_LineCrossRect)->Arg(100'000)->Arg(8'000'000'000);
BENCHMARK(BM_CircleCrossCircle)->Arg(100'000)->Arg(8'000'000'000);
BENCHMARK(BM_ArcThreePoints)->Arg(100'000)->Arg(8'000'000'000);
