#include "document/item_index.h"

#include "document/base_item.h"

#include <algorithm>

void TKVNItemIndex::Add(TKVNBaseItem* aItem, std::int32_t aID)
{
  const auto [it, added] = fByID.try_emplace(aID, aItem);
  if (!added && it->second != aItem) fShared.insert(aID);
}

void TKVNItemIndex::Remove(const TKVNBaseItem* aItem, std::int32_t aID, const TList& aList)
{
  if (fShared.contains(aID)) {
    Recount(aID, aList);
    return;
  }
  if (const auto it = fByID.find(aID); it != fByID.end() && it->second == aItem) fByID.erase(it);
}

void TKVNItemIndex::Rekey(TKVNBaseItem* aItem, std::int32_t aOld, const TList& aList)
{
  const auto it = fByID.find(aOld);
  bool listed = it != fByID.end() && it->second == aItem;
  if (!listed && fShared.contains(aOld))
    listed = std::any_of(aList.begin(), aList.end(), [aItem](const auto& p) { return p.get() == aItem; });
  if (!listed) return;
  Remove(aItem, aOld, aList);
  Add(aItem, aItem->InID());
}

TKVNBaseItem* TKVNItemIndex::Find(std::int32_t aID, const TList& aList) const
{
  if (fShared.contains(aID)) {
    const auto it = std::find_if(aList.begin(), aList.end(), [aID](const auto& p) { return p->InID() == aID; });
    return it == aList.end() ? nullptr : it->get();
  }
  const auto it = fByID.find(aID);
  return it == fByID.end() ? nullptr : it->second;
}

void TKVNItemIndex::Recount(std::int32_t aID, const TList& aList)
{
  TKVNBaseItem* first = nullptr;
  std::size_t holders = 0;
  for (const auto& p : aList)
    if (p->InID() == aID) {
      if (first == nullptr) first = p.get();
      ++holders;
    }
  if (holders <= 1) fShared.erase(aID);
  if (first == nullptr)
    fByID.erase(aID);
  else
    fByID[aID] = first;
}

void TKVNItemIndex::Clear() noexcept
{
  fByID.clear();
  fShared.clear();
}

void TKVNItemIndex::Swap(TKVNItemIndex& aOther) noexcept
{
  fByID.swap(aOther.fByID);
  fShared.swap(aOther.fShared);
}
