#pragma once
// Casting an item to a kind or an interface it may implement, once per
// class. A dynamic_cast that fails walks the item's whole class graph and
// compares type names; done for every item of every load, it cost more than
// reading the items. Whether a class implements T depends on the class only,
// so the answer is kept per class (per thread: loads also run on workers).

#include <typeinfo>
#include <unordered_map>

template <class T, class Item>
T* ItemAs(Item* aItem)
{
  if (aItem == nullptr) return nullptr;
  static thread_local std::unordered_map<const std::type_info*, bool> implements;
  const std::type_info* type = &typeid(*aItem);
  auto known = implements.find(type);
  if (known == implements.end()) known = implements.emplace(type, dynamic_cast<T*>(aItem) != nullptr).first;
  return known->second ? dynamic_cast<T*>(aItem) : nullptr;
}
