// Inspector edits of an image item that embeds a large picture (a 23 MB
// JPEG of noise, 5200 x 3960): what the undo history keeps of it, and what
// putting it back costs. Each benchmark has a fresh document of its own on
// the real component (the picture read by the image renderer's item), undo
// kept; at argument 0 nothing draws it, at argument 1 a design surface
// shows it (offscreen, 900 x 600, its first paint untimed) and every timed
// step includes the surface's paint that follows it (a grab).
//
// PictureX1Edits: 20 commits of the X1 field (as the inspector commits a
// value), then Undo and Redo of the last one, one at a time, 20 times. The
// counters: the process's resident memory grown over the 20 edits
// (growth_mb; the edits change nothing but the item's place), and the
// thread's CPU time of one edit, one Undo and one Redo (edit_ms, undo_ms,
// redo_ms: the median; undo_wall_ms and redo_wall_ms the same on the wall
// clock).
//
// PictureX1TypedKey: "215.5" typed key by key into the X1 field of the
// inspector's own widget (opened with a click, its text selected with a
// double click, untimed), each key sent through the widget as the user's
// key is: every key after the first takes back the last key's step and
// applies its own. key_ms is the median of those four keys (thread CPU
// time), first_key_ms the first; the round is committed with Enter and
// undone (untimed).
//
// The file builds unchanged against earlier heads, so that they can be
// measured side by side.

#include "bench_app.h"
#include "growth.h"
#include "inspector_field.h"

#include "app/inspector.h"
#include "component/korvane.h"
#include "document/base_item.h"
#include "editor/editor.h"
#include "foundation/json_utils.h"
#include "items/geometry/image.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// A JPEG of noise: it keeps its size whatever the encoder does.
const QByteArray& NoisePicture()
{
  static const QByteArray bytes = [] {
    QImage image(5200, 3960, QImage::Format_RGB32);
    QRandomGenerator random(101);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) line[x] = random.generate() | 0xFF000000u;
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return jpeg;
  }();
  return bytes;
}

// The process's resident memory, in bytes.
double ResidentBytes()
{
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double Median(std::vector<double> aValues)
{
  if (aValues.empty()) return 0;
  std::sort(aValues.begin(), aValues.end());
  return aValues[aValues.size() / 2];
}

double WallNow()
{
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<double>(timer.nsecsElapsed()) * 1e-9;
}

// A document holding one image item that embeds the picture, selected,
// undo kept from here on.
TKVNBaseImage* PictureDocument(TKorvaneFMX& aDoc)
{
  aDoc.SetOptions({TKorvaneOption::loUniqueID});
  auto* image = dynamic_cast<TKVNBaseImage*>(aDoc.CreateItemOfType(TZORItemType::itImage));
  image->AssignPoints({{10000, 10000}, {90000, 70000}});
  image->LoadStream(NoisePicture());
  image->Recalc(2);
  aDoc.AddToSelection(image, true);
  aDoc.SetOptions({TKorvaneOption::loUniqueID, TKorvaneOption::loUndoRedo});
  aDoc.Clear({TZORClear::cleUndoRedo}, false);
  return image;
}

// A design surface showing aDoc at argument 1 of the benchmark, none at 0.
class TShown {
public:
  TShown(benchmark::State& state, TKorvaneFMX& aDoc)
  {
    if (state.range(0) == 0) return;
    fSurface = std::make_unique<TKVNEditor>();
    fSurface->resize(900, 600);
    fSurface->show();
    fSurface->SetKorvane(&aDoc);
    Paint();
  }
  ~TShown()
  {
    if (fSurface) fSurface->SetKorvane(nullptr);
  }
  // The surface paints what the last step changed.
  void Paint()
  {
    if (!fSurface) return;
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(fSurface->grab());
  }

private:
  std::unique_ptr<TKVNEditor> fSurface;
};

TJSONValue X1Value(double aMM)
{
  TJSONValue v = TJSONValue::object();
  v["ext"] = aMM;
  return v;
}

void PictureX1Edits(benchmark::State& state)
{
  EnsureApplication();
  NoisePicture();
  std::vector<double> edits, undos, redos, undoWalls, redoWalls, growth;
  for (auto _ : state) {
    TKorvaneFMX doc;
    TKVNBaseImage* image = PictureDocument(doc);
    doc.WaitIntersections(600000);
    TShown shown(state, doc);
    const double before = ResidentBytes();
    for (int k = 1; k <= 20; ++k) {
      const double start = TGrowth::Now();
      auto r = doc.UpdateProp(TZORInsProp::ipFloat, 1, static_cast<int>(TZORInsTypeBase::iyTwoPoint), 1,
                              X1Value(10.0 + k));
      shown.Paint();
      edits.push_back(TGrowth::Now() - start);
      benchmark::DoNotOptimize(r);
    }
    growth.push_back(ResidentBytes() - before);
    if (image->GetPoint(1).bX != 30000) state.SkipWithError("the edits did not reach the item");
    for (int k = 0; k < 20; ++k) {
      double start = TGrowth::Now(), wall = WallNow();
      doc.Undo();
      shown.Paint();
      undos.push_back(TGrowth::Now() - start);
      undoWalls.push_back(WallNow() - wall);
      start = TGrowth::Now();
      wall = WallNow();
      doc.Redo();
      shown.Paint();
      redos.push_back(TGrowth::Now() - start);
      redoWalls.push_back(WallNow() - wall);
    }
    if (image->GetPoint(1).bX != 30000 || image->Bytes().size() != NoisePicture().size())
      state.SkipWithError("undo and redo did not give the edit back");
    state.SetIterationTime(Median(undos) + Median(redos));
  }
  state.counters["growth_mb"] = Median(growth) / (1 << 20);
  state.counters["edit_ms"] = Median(edits) * 1e3;
  state.counters["undo_ms"] = Median(undos) * 1e3;
  state.counters["redo_ms"] = Median(redos) * 1e3;
  state.counters["undo_wall_ms"] = Median(undoWalls) * 1e3;
  state.counters["redo_wall_ms"] = Median(redoWalls) * 1e3;
  state.counters["picture_mb"] = static_cast<double>(NoisePicture().size()) / (1 << 20);
}
BENCHMARK(PictureX1Edits)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void PictureX1TypedKey(benchmark::State& state)
{
  EnsureApplication();
  NoisePicture();
  TKorvaneFMX doc;
  TKVNBaseImage* image = PictureDocument(doc);
  doc.WaitIntersections(600000);
  TShown shown(state, doc);
  TKVNInspector inspector;
  const int row = ShowGroupRow(state, inspector, doc, TZORInsTypeBase::iyTwoPoint, "no X1 row");
  if (row < 0) return;
  const Qt::Key keys[] = {Qt::Key_2, Qt::Key_1, Qt::Key_5, Qt::Key_Period, Qt::Key_5};
  std::vector<double> later, first;
  for (auto _ : state) {
    if (!OpenFieldSelected(state, inspector, row)) break;
    double round = 0;
    for (std::size_t k = 0; k < std::size(keys); ++k) {
      doc.WaitIntersections(600000);
      const double start = TGrowth::Now();
      QTest::keyClick(&inspector, keys[k]);
      shown.Paint();
      const double spent = TGrowth::Now() - start;
      round += spent;
      (k == 0 ? first : later).push_back(spent);
    }
    state.SetIterationTime(round);
    if (image->GetPoint(1).bX != 215500) state.SkipWithError("the typed X1 did not reach the item");
    QTest::keyClick(&inspector, Qt::Key_Return);
    doc.WaitIntersections(600000);
    doc.Undo();
    if (image->GetPoint(1).bX != 10000) state.SkipWithError("the round was not taken back");
    doc.WaitIntersections(600000);
  }
  inspector.SetKorvane(nullptr);
  state.counters["key_ms"] = Median(later) * 1e3;
  state.counters["first_key_ms"] = Median(first) * 1e3;
}
BENCHMARK(PictureX1TypedKey)->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
