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
  if (aItems.empty()) return;
  // One pass over each list, whatever the number of items: a load may drop
  // a connector for every record it read.
  const std::unordered_set<const TKVNBaseItem*> going(aItems.begin(), aItems.end());
  const auto goes = [&going](const TKVNBaseItem* aItem) { return going.contains(aItem); };
  std::vector<TKVNBaseItem*> unselected;
  std::erase_if(fSelection, [&](TKVNBaseItem* aItem) {
    if (!goes(aItem)) return false;
    unselected.push_back(aItem);
    return true;
  });
  for (TKVNBaseItem* item : unselected) {
    item->fState = TZORItemState::isNormal;
    if (fOnUnSelectItem) fOnUnSelectItem(this, item);
  }
  std::erase_if(fLinks, goes);
  std::erase_if(fCalcs, goes);
  std::erase_if(fSelPoint, [&goes](const TZOSelectionValue& g) { return goes(g.Item); });
  std::vector<std::unique_ptr<TKVNBaseItem>> owned;
  std::unordered_set<std::int32_t> ids;
  {
    std::lock_guard lock(fCriticalSection);
    for (std::unique_ptr<TKVNBaseItem>& p : fItems)
      if (goes(p.get())) {
        ids.insert(p->InID());
        fItemIndex.Remove(p.get(), p->InID());
        fProvisionalNames.Left(*p);
        owned.push_back(std::move(p));
      }
    if (owned.empty()) return;
    std::erase(fItems, nullptr);
  }
  // Out of the list first: a pass started again here no longer sees them.
  RemoveIntersections(ids);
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
