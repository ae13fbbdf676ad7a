#pragma once
// Casting an item to a kind or an interface it may implement, once per
// class. A dynamic_cast that fails walks the item's whole class graph and
// compares type names; done for every item of every load, it cost more than
// reading the items. Whether a class implements T depends on the class only,
// so the answer is kept per class (per thread: loads also run on workers).
// The classes met last are found in a small table without hashing.

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace item_cast_detail {

struct TRecent {
  const std::type_info* Type = nullptr;
  bool Implements = false;
};

// The answer for a class missing from the small table.
template <class T, class Item>
[[gnu::noinline]] bool Implements(Item* aItem, const std::type_info* aType)
{
  static thread_local std::unordered_map<const std::type_info*, bool> known;
  auto it = known.find(aType);
  if (it == known.end()) it = known.emplace(aType, dynamic_cast<T*>(aItem) != nullptr).first;
  return it->second;
}

}  // namespace item_cast_detail

template <class T, class Item>
T* ItemAs(Item* aItem)
{
  if (aItem == nullptr) return nullptr;
  // Trivial, so that a thread reaches it without an initialisation check.
  static thread_local item_cast_detail::TRecent recent[8];
  const std::type_info* type = &typeid(*aItem);
  item_cast_detail::TRecent& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % 8];
  if (slot.Type != type) slot = {type, item_cast_detail::Implements<T>(aItem, type)};
  return slot.Implements ? dynamic_cast<T*>(aItem) : nullptr;
}
