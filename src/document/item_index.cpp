/*
 * Keeps one holder of each id in fByID and, once a second item takes the id, the full set of
 * holders in fShared. A set stays only while it has two or more holders, and the fByID entry is
 * one of them. Find answers from fByID alone unless the id is shared.
 */
#include "document/item_index.h"

#include "document/base_item.h"

#include <algorithm>

void TKVNItemIndex::Add(TKVNBaseItem* aItem, std::int32_t aID)
{
  if (aItem->ItemType() == TZORItemType::itLink) fConnectors.insert(aItem);
  const auto [it, added] = fByID.try_emplace(aID, aItem);
  if (added || it->second == aItem) return;
  std::unordered_set<TKVNBaseItem*>& holders = fShared[aID];
  // A new set needs the first holder too: A and then B added under id 7 leave A in fByID and both
  // in the set.
  if (holders.empty()) holders.insert(it->second);
  holders.insert(aItem);
}

void TKVNItemIndex::Remove(TKVNBaseItem* aItem, std::int32_t aID)
{
  fConnectors.erase(aItem);
  const auto byID = fByID.find(aID);
  if (byID == fByID.end()) return;
  const auto shared = fShared.find(aID);
  if (shared == fShared.end()) {
    if (byID->second == aItem) fByID.erase(byID);
    return;
  }
  std::unordered_set<TKVNBaseItem*>& holders = shared->second;
  if (holders.erase(aItem) == 0) return;
  // The entry goes to a remaining holder; with one left, the id is its own.
  if (byID->second == aItem) byID->second = *holders.begin();
  if (holders.size() == 1) fShared.erase(shared);
}

void TKVNItemIndex::Rekey(TKVNBaseItem* aItem, std::int32_t aOld)
{
  // Call this after the item has its new id, which Add reads from it. The check keeps an unlisted
  // item from being added; Remove also drops a connector from fConnectors, and Add puts it back.
  if (!Holds(aItem, aOld)) return;
  Remove(aItem, aOld);
  Add(aItem, aItem->InID());
}

bool TKVNItemIndex::Holds(const TKVNBaseItem* aItem, std::int32_t aID) const
{
  const auto byID = fByID.find(aID);
  if (byID == fByID.end()) return false;
  if (byID->second == aItem) return true;
  const auto shared = fShared.find(aID);
  return shared != fShared.end() && shared->second.contains(const_cast<TKVNBaseItem*>(aItem));
}

TKVNBaseItem* TKVNItemIndex::Find(std::int32_t aID, const TList& aList) const
{
  if (fShared.contains(aID)) {
    // An item a deletion under way took out is still in the list, but no
    // longer a holder.
    const auto it = std::find_if(aList.begin(), aList.end(),
                                 [this, aID](const auto& p) { return p->InID() == aID && Holds(p.get(), aID); });
    return it == aList.end() ? nullptr : it->get();
  }
  const auto it = fByID.find(aID);
  return it == fByID.end() ? nullptr : it->second;
}

void TKVNItemIndex::Clear() noexcept
{
  fByID.clear();
  fShared.clear();
  fConnectors.clear();
}

void TKVNItemIndex::Swap(TKVNItemIndex& aOther) noexcept
{
  fByID.swap(aOther.fByID);
  fShared.swap(aOther.fShared);
  fConnectors.swap(aOther.fConnectors);
}
