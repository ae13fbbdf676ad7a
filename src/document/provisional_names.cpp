/*
 * Remembers, for each name once asked about, whether a listed item carries it, so that InUse need
 * not search the list every time. InUse fills an entry by a full count; Joined, Left, Renamed and
 * Clear then keep it in step with the list. The answers hold only while each such change is
 * reported. When an entry can no longer be sure it becomes Unknown, and the next question counts
 * again.
 */
#include "document/provisional_names.h"

#include "document/base_item.h"
#include "document/item_index.h"

#include <algorithm>

namespace {

bool Carries(const TKVNBaseItem& aItem, const QString& aName) { return aItem.HasID(aName, Qt::CaseInsensitive); }

}  // namespace

TKVNBaseItem* TKVNProvisionalNames::FirstNamed(const TList& aList, const QString& aName, const TKVNBaseItem* aItem)
{
  const auto it = std::find_if(aList.begin(), aList.end(),
                               [&](const auto& i) { return i.get() != aItem && Carries(*i, aName); });
  return it == aList.end() ? nullptr : it->get();
}

bool TKVNProvisionalNames::InUse(const QString& aName, const TKVNBaseItem* aItem, const TList& aList)
{
  // Entries are matched by exact spelling though carriers are matched without regard to case, so
  // two spellings of a name have an entry each.
  auto entry = std::find_if(fNames.begin(), fNames.end(), [&aName](const TName& n) { return n.Name == aName; });
  if (entry == fNames.end()) entry = fNames.insert(fNames.end(), TName{aName});
  TName& name = *entry;
  // A holder is listed (the document reports every item that leaves); that
  // it still carries the name is checked all the same.
  if (name.State == TState::Held && !Carries(*name.Holder, name.Name)) name.State = TState::Unknown;
  switch (name.State) {
    case TState::Free: return false;
    case TState::Held:
      // A holder other than aItem settles the question. If aItem is the holder itself, only a sole
      // one does; otherwise the list must be searched.
      if (name.Holder != aItem) return true;
      if (name.Sole) return false;
      break;
    case TState::Unknown: break;
  }
  // Every carrier is counted, so that a sole one is known as such.
  TKVNBaseItem* other = nullptr;
  TKVNBaseItem* any = nullptr;
  std::size_t carriers = 0;
  for (const auto& i : aList) {
    if (!Carries(*i, name.Name)) continue;
    ++carriers;
    any = i.get();
    if (other == nullptr && i.get() != aItem) other = i.get();
  }
  if (carriers == 0) {
    name.State = TState::Free;
  } else {
    name.State = TState::Held;
    // Another item is preferred as holder: if A and B carry the name and A asks, B is kept, and
    // A's next question needs no search.
    name.Holder = other != nullptr ? other : any;
    name.Sole = carriers == 1;
  }
  return other != nullptr;
}

void TKVNProvisionalNames::Joined(TKVNBaseItem& aItem)
{
  for (TName& name : fNames)
    if (Carries(aItem, name.Name)) Taken(name, aItem);
}

void TKVNProvisionalNames::Left(const TKVNBaseItem& aItem)
{
  // When a carrier other than the holder leaves, Sole may stay false needlessly; that costs a
  // later count, not a wrong answer.
  for (TName& name : fNames)
    if (name.State == TState::Held && name.Holder == &aItem) Released(name);
}

void TKVNProvisionalNames::Renamed(TKVNBaseItem& aItem, const TKVNItemIndex& aIndex)
{
  for (TName& name : fNames) {
    // An unknown name is counted afresh by InUse anyway.
    if (name.State == TState::Unknown) continue;
    const bool carries = Carries(aItem, name.Name);
    if (name.State == TState::Held && name.Holder == &aItem) {
      if (!carries) Released(name);
      continue;
    }
    // An item not listed yet is reported when it joins.
    if (carries && aIndex.Holds(&aItem, aItem.InID())) Taken(name, aItem);
  }
}

void TKVNProvisionalNames::Clear()
{
  // Right only when the list is emptied, since every name becomes free. Sole can stay, as Taken
  // sets it with the next holder.
  for (TName& name : fNames) {
    name.State = TState::Free;
    name.Holder = nullptr;
  }
}

void TKVNProvisionalNames::Taken(TName& aName, TKVNBaseItem& aItem)
{
  if (aName.State == TState::Free) {
    aName.State = TState::Held;
    aName.Holder = &aItem;
    aName.Sole = true;
  } else if (aName.State == TState::Held && aName.Holder != &aItem) {
    aName.Sole = false;
  }
}

void TKVNProvisionalNames::Released(TName& aName)
{
  // Without a sole holder another item may still carry the name, so it cannot be called free. The
  // pointer is dropped because the item may be going away.
  aName.State = aName.Sole ? TState::Free : TState::Unknown;
  aName.Holder = nullptr;
}
