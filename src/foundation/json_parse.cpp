// Reading JSON text into the document model. The library's own reader adds
// each member of an object through a search of the members before it (the
// ordered map keeps no index), so an object of n members takes n²/2 string
// comparisons. This reader builds the same tree in linear time: a member is
// appended directly, and an object of more than a few members finds a
// repeated name through a hash. A repeated name keeps its first place and
// takes the last value, as with the library's reader.

#include "foundation/json_utils.h"

#include "foundation/errors.h"
#include "foundation/msg.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

using TObject = TJSONValue::object_t;
using TMembers = TObject::Container;

class TTreeBuilder {
public:
  explicit TTreeBuilder(TJSONValue& aRoot) : fRoot(aRoot) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool aValue) { return Put(aValue); }
  bool number_integer(TJSONValue::number_integer_t aValue) { return Put(aValue); }
  bool number_unsigned(TJSONValue::number_unsigned_t aValue) { return Put(aValue); }
  bool number_float(TJSONValue::number_float_t aValue, const std::string&) { return Put(aValue); }
  bool string(std::string& aValue) { return Put(std::move(aValue)); }
  bool binary(TJSONValue::binary_t& aValue) { return Put(TJSONValue::binary(std::move(aValue))); }

  bool start_object(std::size_t)
  {
    fOpen.push_back({Place(TJSONValue::object()), {}});
    return true;
  }
  bool end_object()
  {
    fOpen.pop_back();
    return true;
  }
  bool start_array(std::size_t)
  {
    fOpen.push_back({Place(TJSONValue::array()), {}});
    return true;
  }
  bool end_array()
  {
    fOpen.pop_back();
    return true;
  }

  bool key(std::string& aName)
  {
    TOpen& open = fOpen.back();
    TMembers& members = open.Value->get_ref<TObject&>();
    if (const std::size_t index = Find(open, members, aName); index != kNone) {
      fMember = &members[index].second;
      return true;
    }
    if (!open.Index.empty() || members.size() == kIndexFrom) {
      if (open.Index.empty())
        for (std::size_t i = 0; i < members.size(); ++i) open.Index.emplace(members[i].first, i);
      open.Index.emplace(aName, members.size());
    }
    members.emplace_back(std::move(aName), nullptr);
    fMember = &members.back().second;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // Objects up to this size are searched member by member.
  static constexpr std::size_t kIndexFrom = 16;

  struct TOpen {
    TJSONValue* Value;
    std::unordered_map<std::string, std::size_t> Index;  // names to places, once the object is large
  };

  static std::size_t Find(const TOpen& aOpen, const TMembers& aMembers, const std::string& aName)
  {
    if (!aOpen.Index.empty()) {
      const auto it = aOpen.Index.find(aName);
      return it == aOpen.Index.end() ? kNone : it->second;
    }
    for (std::size_t i = 0; i < aMembers.size(); ++i)
      if (aMembers[i].first == aName) return i;
    return kNone;
  }

  // Puts a value where the text stands: the root, the next element of the
  // open array, or the member just named. Containers stay where they are put
  // while they are open: only the innermost open container grows.
  TJSONValue* Place(TJSONValue&& aValue)
  {
    if (fOpen.empty()) {
      fRoot = std::move(aValue);
      return &fRoot;
    }
    TJSONValue& container = *fOpen.back().Value;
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
    return true;
  }

  TJSONValue& fRoot;
  std::vector<TOpen> fOpen;
  TJSONValue* fMember = nullptr;
};

}  // namespace

bool TJSONUtils::TryParse(std::string_view aUtf8, TJSONValue& aValue)
{
  TJSONValue result;
  TTreeBuilder builder(result);
  if (!TJSONValue::sax_parse(aUtf8.begin(), aUtf8.end(), &builder)) return false;
  aValue = std::move(result);
  return true;
}

TJSONValue TJSONUtils::Parse(const QByteArray& aUtf8)
{
  TJSONValue result;
  if (!TryParse(std::string_view(aUtf8.constData(), static_cast<std::size_t>(aUtf8.size())), result))
    throw EZORReadError(TKVNMsg::GetErrorValue(QStringLiteral("NoJson")));
  return result;
}
