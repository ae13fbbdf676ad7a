// Deleting items and points. Every deletion of an item records its delete
// command (a copy for undo) and goes through FreeItem, which drops the item
// from every list that names it before freeing it, so that nothing is left
// pointing at a freed item.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_cast.h"
#include "document/undo.h"
#include "foundation/act.h"
#include "items/geometry/base_link.h"

#include <algorithm>
#include <unordered_set>

namespace {

template <class T>
bool Contains(const std::vector<T*>& aList, const T* aValue)
{
  return std::find(aList.begin(), aList.end(), aValue) != aList.end();
}

}  // namespace

// ---------------------------------------------------------------- freeing

void TKVNBaseLabel::RemoveFromSelection(TKVNBaseItem* aItem)
{
  const auto it = std::find(fSelection.begin(), fSelection.end(), aItem);
  if (it == fSelection.end()) return;
  fSelection.erase(it);
  aItem->fState = TZORItemState::isNormal;
  if (fOnUnSelectItem) fOnUnSelectItem(this, aItem);
}

void TKVNBaseLabel::FreeItem(TKVNBaseItem* aItem)
{
  FreeItems({aItem});
}

void TKVNBaseLabel::FreeItems(const std::vector<TKVNBaseItem*>& aItems)
{
  // Each list is walked once for all of them, so that the thousands of
  // items a long paste read before its damage go in linear time; a few are
  // looked for in the argument itself.
  constexpr std::size_t kFew = 8;
  std::unordered_set<const TKVNBaseItem*> many;
  if (aItems.size() > kFew) many.insert(aItems.begin(), aItems.end());
  const auto going = [&aItems, &many](const TKVNBaseItem* aItem) {
    return aItems.size() > kFew ? many.contains(aItem)
                                : std::find(aItems.begin(), aItems.end(), aItem) != aItems.end();
  };
  std::vector<TKVNBaseItem*> unselected;
  std::copy_if(fSelection.begin(), fSelection.end(), std::back_inserter(unselected), going);
  std::erase_if(fSelection, going);
  for (TKVNBaseItem* item : unselected) {
    item->fState = TZORItemState::isNormal;
    if (fOnUnSelectItem) fOnUnSelectItem(this, item);
  }
  std::erase_if(fLinks, going);
  std::erase_if(fCalcs, going);
  std::erase_if(fSelPoint, [&going](const TZOSelectionValue& g) { return going(g.Item); });
  std::vector<std::unique_ptr<TKVNBaseItem>> owned;
  std::vector<std::int32_t> ids;
  {
    std::lock_guard lock(fCriticalSection);
    // The list closes up over the items taken out, keeping its order.
    auto kept = fItems.begin();
    for (auto& slot : fItems) {
      if (going(slot.get())) {
        owned.push_back(std::move(slot));
        continue;
      }
      if (&*kept != &slot) *kept = std::move(slot);
      ++kept;
    }
    fItems.erase(kept, fItems.end());
    for (const auto& item : owned) {
      ids.push_back(item->InID());
      fItemIndex.Remove(item.get(), item->InID(), fItems);
    }
  }
  // Out of the list first: a pass started again here no longer sees them.
  RemoveIntersections(std::move(ids));
}

void TKVNBaseLabel::FreeItemsFrom(std::int32_t aCount)
{
  const auto keep = static_cast<std::size_t>(std::max(aCount, 0));
  if (fItems.size() <= keep) return;
  std::vector<TKVNBaseItem*> appended;
  for (std::size_t i = keep; i < fItems.size(); ++i) appended.push_back(fItems[i].get());
  FreeItems(appended);
}

// ---------------------------------------------------------------- deleting

void TKVNBaseLabel::DeleteItem(TKVNBaseItem* aItem, bool RemoveSelection)
{
  if (aItem == nullptr) return;
  // Every connector that ends on the item goes with it (whether or not it is
  // attached to the selection), through delete commands of the same undo
  // group, so that one undo brings all of them back.
  TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
  if (ItemAs<IZORLink>(aItem) != nullptr) {
    const std::int32_t id = aItem->InID();
    std::vector<TKVNBaseItem*> ending;
    for (const auto& owned : fItems)
      if (const auto* link = ItemAs<const TKVNBaseLink>(owned.get());
          link != nullptr && (link->FromID() == id || link->ToID() == id))
        ending.push_back(owned.get());
    for (auto it = ending.rbegin(); it != ending.rend(); ++it) {
      TKVNDeleteCmd::AddCommand(**it);
      FreeItem(*it);
    }
  }
  if (RemoveSelection && Contains(fSelection, aItem)) {
    RemoveFromSelection(aItem);
    NotifyObservers(TZONotice::noSelection);
  }
  const bool listed =
      std::any_of(fItems.begin(), fItems.end(), [aItem](const auto& p) { return p.get() == aItem; });
  if (!listed) return;
  TKVNDeleteCmd::AddCommand(*aItem);
  FreeItem(aItem);
  fModified = true;
}

void TKVNBaseLabel::DeleteSelection()
{
  // One update, so that one undo brings every deleted item back. Inside a
  // batch the caller already holds the group open: a batch of our own would
  // close it early.
  if (!fStates.Contains(TKorvaneState::lsUpdating)) {
    TKVNUpdateScope batch(*this);
    DeleteSelection();
    return;
  }
  // Walked by internal id from the last selected to the first: an item freed
  // on the way (a connector of an earlier one) is simply not found again.
  std::vector<std::int32_t> ids;
  for (auto it = fSelection.rbegin(); it != fSelection.rend(); ++it) ids.push_back((*it)->InID());
  for (std::int32_t id : ids)
    if (TKVNBaseItem* item = SearchItem(id, false); item != nullptr && Contains(fSelection, item))
      DeleteItem(item, false);
  ResetMultiDrag();
  for (TKVNBaseItem* link : fLinks) link->fState = TZORItemState::isNormal;
  while (!fSelection.empty()) RemoveFromSelection(fSelection.back());
  fLinks.clear();
  fSelPoint.clear();
  NotifyObservers(TZONotice::noSelection);
}

bool TKVNBaseLabel::DeletePoint(std::int32_t aPos)
{
  TKVNBaseItem* item = Select();
  if (item == nullptr || !item->DeletePoint(aPos)) return false;
  TAct::Reset();
  FillSelPoints();
  NotifyObservers(TZONotice::noSelection);
  return true;
}
