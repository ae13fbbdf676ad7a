// Loads of damaged documents of 10,000, 40,000 and 160,000 items in both
// forms, against the same load with nothing to mend: rectangles that each
// hold their own internal id (the baseline), rectangles that all hold one
// id (every later holder takes a new one), rectangles after one that holds
// id 0 (the id every item holds while its record is read), and connectors
// whose end names no item (every one is dropped). Each reports its time per
// item (ns_per_unit) and that time over the one at 10,000 (growth): a load
// linear in its file stays near 1.

#include "bench_documents.h"
#include "growth.h"

#include "document/base_item.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "support/test_bound_items.h"

#include <tuple>
#include <map>

namespace {

constexpr int kItems = 10000;
// An id no item of the files holds.
constexpr std::int32_t kMissing = 2000000000;

enum class TShape { OwnIds, OneId, AfterIdZero, DanglingConnectors };

int Items(const benchmark::State& state) { return kItems * static_cast<int>(state.range(0)); }

// The internal id of item i (from 0) of a file of the shape.
std::int32_t IdOf(TShape aShape, int i)
{
  switch (aShape) {
    case TShape::OneId: return 1;
    case TShape::AfterIdZero: return i;
    default: return i + 1;
  }
}

// A document of aCount items of the shape, in the form: an empty document,
// then the item's record again and again with the shape's ids.
QByteArray File(TShape aShape, TZORExt aFormat, int aCount)
{
  static std::map<std::tuple<TShape, TZORExt, int>, QByteArray> files;
  QByteArray& file = files[{aShape, aFormat, aCount}];
  if (!file.isEmpty()) return file;
  TTestDocument doc;
  TKVNBaseItem* item = nullptr;
  if (aShape == TShape::DanglingConnectors) {
    auto* link = TKVNBaseItem::Create<TTestLink>(doc, false);
    link->SetFromID(kMissing);
    link->SetToID(kMissing);
    item = link;
  } else {
    item = doc.AddBaseRectangle(1000, 1000, 600, 300);
  }
  if (aFormat == TZORExt::lfJSON) {
    const TJSONValue record = item->WriteJson();
    TJSONValue json = doc.GetJson();
    TJSONValue& items = json["Items"];
    items = TJSONValue::array();
    for (int i = 0; i < aCount; ++i) {
      items.push_back(record);
      items.back()["InID"] = IdOf(aShape, i);
    }
    file = QByteArray::fromStdString(json.dump());
    return file;
  }
  QByteArray record;
  {
    TZORBinaryWriter w(&record);
    item->WriteData(w);
  }
  doc.Clear({TZORClear::cleItems}, false);
  {
    TZORBinaryWriter w(&file);
    doc.WriteDocument(w);  // ends with an item count of 0
  }
  file.chop(4);
  QByteArray tail;
  {
    TZORBinaryWriter w(&tail);
    w.WriteInt32(aCount);
  }
  file += tail;
  file.reserve(file.size() + record.size() * aCount);
  for (int i = 0; i < aCount; ++i) {
    const std::int32_t id = IdOf(aShape, i);
    record.replace(4, 4, reinterpret_cast<const char*>(&id), 4);  // after the type code, little-endian
    file += record;
  }
  return file;
}

void BM_DamagedLoad(benchmark::State& state, TShape aShape, TZORExt aFormat, const char* aKey)
{
  bench::TimedLoads(state, File(aShape, aFormat, Items(state)), aFormat, Items(state), aKey);
}

}  // namespace

#define DAMAGED_LOAD(name, shape, format, key)                                                         \
  BENCHMARK_CAPTURE(BM_DamagedLoad, name, shape, format, key)->Arg(1)->Arg(4)->Arg(16)->Unit(          \
      benchmark::kMillisecond)

DAMAGED_LOAD(own_ids_binary, TShape::OwnIds, TZORExt::lfBin, "own_ids_binary");
DAMAGED_LOAD(one_id_binary, TShape::OneId, TZORExt::lfBin, "one_id_binary");
DAMAGED_LOAD(after_id_zero_binary, TShape::AfterIdZero, TZORExt::lfBin, "after_id_zero_binary");
DAMAGED_LOAD(dangling_connectors_binary, TShape::DanglingConnectors, TZORExt::lfBin, "dangling_binary");
DAMAGED_LOAD(own_ids_json, TShape::OwnIds, TZORExt::lfJSON, "own_ids_json");
DAMAGED_LOAD(one_id_json, TShape::OneId, TZORExt::lfJSON, "one_id_json");
DAMAGED_LOAD(after_id_zero_json, TShape::AfterIdZero, TZORExt::lfJSON, "after_id_zero_json");
DAMAGED_LOAD(dangling_connectors_json, TShape::DanglingConnectors, TZORExt::lfJSON, "dangling_json");
