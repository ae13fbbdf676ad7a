// The names new points and polygons take ("Point", "Polygon" when no other
// item carries it) at 10,000, 40,000 and 160,000 items: a load of points or
// polygons none of which carries its kind's name, in both forms; a paste of
// as many points into an empty document; and as many points created one by
// one after as many rectangles. Each reports its time per item (ns_per_unit)
// and that time over the one at 10,000 (growth): a path linear in its items
// stays near 1.

#include "bench_documents.h"
#include "growth.h"

#include "document/base_item.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "support/test_document.h"

#include <map>
#include <tuple>

namespace {

constexpr int kItems = 10000;

int Items(const benchmark::State& state) { return kItems * static_cast<int>(state.range(0)); }

void AddShape(TTestDocument& aDoc, TZORItemType aType, int i)
{
  const std::int64_t x = (i % 100) * 700, y = (i / 100 % 500) * 370;
  if (aType == TZORItemType::itPoint)
    aDoc.AddBasePoint(x, y);
  else
    aDoc.AddBasePolygon({x, y, x + 600, y, x + 300, y + 300});
}

// A document of aCount items of the kind, none of them carrying the kind's
// name: an item that carried it while they were made is gone.
void FillUnnamed(TTestDocument& aDoc, TZORItemType aType, int aCount)
{
  aDoc.SetOptions({TKorvaneOption::loUniqueID});  // no undo history for the set-up
  TKVNBaseItem* holder = aDoc.AddBaseRectangle(0, 0, 100, 100);
  holder->SetID(aType == TZORItemType::itPoint ? QStringLiteral("Point") : QStringLiteral("Polygon"));
  for (int i = 0; i < aCount; ++i) AddShape(aDoc, aType, i);
  aDoc.DeleteItem(holder, true);
}

QByteArray File(TZORItemType aType, TZORExt aFormat, int aCount)
{
  static std::map<std::tuple<TZORItemType, TZORExt, int>, QByteArray> files;
  QByteArray& file = files[{aType, aFormat, aCount}];
  if (!file.isEmpty()) return file;
  TTestDocument doc;
  FillUnnamed(doc, aType, aCount);
  if (aFormat == TZORExt::lfJSON) {
    file = QByteArray::fromStdString(doc.GetJson().dump());
  } else {
    TZORBinaryWriter w(&file);
    doc.WriteDocument(w);
  }
  return file;
}

void BM_UnnamedLoad(benchmark::State& state, TZORItemType aType, TZORExt aFormat, const char* aKey)
{
  bench::TimedLoads(state, File(aType, aFormat, Items(state)), aFormat, Items(state), aKey, Items(state));
}

void BM_PointPaste(benchmark::State& state)
{
  TTestDocument doc;
  FillUnnamed(doc, TZORItemType::itPoint, Items(state));
  bench::TimedPastes(state, bench::CopiedAll(doc), Items(state), "point_paste", Items(state));
}

void BM_PointCreate(benchmark::State& state)
{
  TGrowth growth;
  for (auto _ : state) {
    TTestDocument doc;
    doc.SetOptions({TKorvaneOption::loUniqueID});
    for (int i = 0; i < Items(state); ++i) doc.AddBaseRectangle(0, 0, 100, 100);
    growth.Start();
    for (int i = 0; i < Items(state); ++i) AddShape(doc, TZORItemType::itPoint, i);
    growth.Stop(Items(state));
  }
  growth.Report(state, "point_create");
}

}  // namespace

#define UNNAMED_LOAD(name, type, format, key)                                                             \
  BENCHMARK_CAPTURE(BM_UnnamedLoad, name, type, format, key)->Arg(1)->Arg(4)->Arg(16)->Unit(              \
      benchmark::kMillisecond)

UNNAMED_LOAD(points_binary, TZORItemType::itPoint, TZORExt::lfBin, "points_binary");
UNNAMED_LOAD(polygons_binary, TZORItemType::itPolygon, TZORExt::lfBin, "polygons_binary");
UNNAMED_LOAD(points_json, TZORItemType::itPoint, TZORExt::lfJSON, "points_json");
UNNAMED_LOAD(polygons_json, TZORItemType::itPolygon, TZORExt::lfJSON, "polygons_json");
BENCHMARK(BM_PointPaste)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointCreate)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
