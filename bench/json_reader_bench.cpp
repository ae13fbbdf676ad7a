// Two ways to read the items of a JSON document of 10,000, 40,000 and 160,000
// items, doing the same small work with each item (its type and name):
//   tree: our reader builds the whole tree, then the items are taken from it
//         one by one and each is released once taken (what a load does);
//   sax:  the library's streaming (SAX) reader, with a handler that builds
//         one item at a time, hands it over and drops it, so that no tree of
//         the whole document ever exists.
// Both keep 64-bit integers exact. Reported: time per item and its growth.
// The load uses the faster one; the numbers say which.

#include "bench_documents.h"
#include "growth.h"

#include "foundation/json_utils.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kItems = 10000;

const std::string& Text(int aItems)
{
  static std::map<int, std::string> texts;
  std::string& text = texts[aItems];
  if (text.empty()) text = bench::Document(aItems).GetJsonString(true).toStdString();
  return text;
}

// The work done with each item in both readers.
std::int64_t TakeItem(const TJSONValue& aItem)
{
  return TJSONUtils::GetInt(aItem, "Type") + TJSONUtils::GetString(aItem, "ID").size();
}

// A SAX handler that builds each element of the root's "Items" array on its
// own and hands it to TakeItem; the rest of the document is built as a tree.
class TItemStream {
public:
  std::int64_t Taken = 0;

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(TJSONValue::number_integer_t v) { return Put(v); }
  bool number_unsigned(TJSONValue::number_unsigned_t v) { return Put(v); }
  bool number_float(TJSONValue::number_float_t v, const std::string&) { return Put(v); }
  bool string(std::string& v) { return Put(std::move(v)); }
  bool binary(TJSONValue::binary_t& v) { return Put(TJSONValue::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(TJSONValue::object()); }
  bool start_array(std::size_t) { return Open(TJSONValue::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& aName)
  {
    // Small objects: a member is appended; a repeated name is not looked for.
    auto& members = fOpen.back()->get_ref<TJSONValue::object_t&>();
    members.emplace_back(aName, nullptr);
    fMember = &members.back().second;
    fItemsNext = fOpen.size() == 1 && aName == "Items";
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
  TJSONValue* Place(TJSONValue&& aValue)
  {
    if (fOpen.empty()) {
      fRoot = std::move(aValue);
      return &fRoot;
    }
    TJSONValue& container = *fOpen.back();
    if (container.is_array()) {
      auto& elements = container.get_ref<TJSONValue::array_t&>();
      elements.push_back(std::move(aValue));
      return &elements.back();
    }
    *fMember = std::move(aValue);
    return fMember;
  }
  template <class T>
  bool Put(T&& aValue)
  {
    Place(TJSONValue(std::forward<T>(aValue)));
    Handed();
    return true;
  }
  bool Open(TJSONValue&& aValue)
  {
    const bool items = fItemsNext;
    fItemsNext = false;
    fOpen.push_back(Place(std::move(aValue)));
    if (items) fItems = fOpen.back();
    return true;
  }
  bool Close()
  {
    fOpen.pop_back();
    Handed();
    return true;
  }
  // An element of the items array is complete: take it, then drop it.
  void Handed()
  {
    if (fItems == nullptr || fOpen.empty() || fOpen.back() != fItems) return;
    auto& elements = fItems->get_ref<TJSONValue::array_t&>();
    Taken += TakeItem(elements.back());
    elements.pop_back();
  }

  TJSONValue fRoot;
  std::vector<TJSONValue*> fOpen;
  TJSONValue* fMember = nullptr;
  TJSONValue* fItems = nullptr;
  bool fItemsNext = false;
};

void BM_JsonItemsTree(benchmark::State& state)
{
  const int items = kItems * static_cast<int>(state.range(0));
  const std::string& text = Text(items);
  {
    TJSONValue warm;
    TJSONUtils::TryParse(text, warm);
  }
  TGrowth growth;
  for (auto _ : state) {
    growth.Start();
    TJSONValue root;
    TJSONUtils::TryParse(text, root);
    std::int64_t taken = 0;
    for (TJSONValue& item : root["Items"]) {
      taken += TakeItem(item);
      item = TJSONValue();
    }
    root = TJSONValue();
    growth.Stop(items);
    benchmark::DoNotOptimize(taken);
  }
  growth.Report(state, "json_tree");
  state.SetItemsProcessed(state.iterations() * items);
}

void BM_JsonItemsSax(benchmark::State& state)
{
  const int items = kItems * static_cast<int>(state.range(0));
  const std::string& text = Text(items);
  {
    TItemStream warm;
    TJSONValue::sax_parse(text, &warm);
  }
  TGrowth growth;
  for (auto _ : state) {
    growth.Start();
    TItemStream stream;
    TJSONValue::sax_parse(text, &stream);
    growth.Stop(items);
    benchmark::DoNotOptimize(stream.Taken);
  }
  growth.Report(state, "json_sax");
  state.SetItemsProcessed(state.iterations() * items);
}

}  // namespace

BENCHMARK(BM_JsonItemsTree)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_JsonItemsSax)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
