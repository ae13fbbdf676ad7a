// Deleting items and points. Every deletion of an item records its delete
// command (a copy for undo) and takes the item out of the document. A
// deletion takes the item out through the document's delete run, which
// drops every item a step deletes from each list in one pass; a free of
// items outside a deletion (a load, a failed step) goes through FreeItems.
// Either way nothing is left pointing at a freed item.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_cast.h"
#include "document/undo.h"
#include "foundation/act.h"

#include <algorithm>
#include <unordered_set>

// ---------------------------------------------------------------- freeing

void TKVNBaseLabel::RemoveFromSelection(TKVNBaseItem* aItem)
{
  // A deletion under way drops it from the list with the rest of the step,
  // in one pass: an undo may take thousands of selected items.
  if (fDeletes.Open()) {
    fDeletes.Unselect(*aItem);
    return;
  }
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
  // What a deletion under way took out leaves first, and what it brought
  // back takes its place: the list is as it stands.
  fDeletes.Settle();
  fDeletes.PlaceReturns();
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
  DropItems(goes, [this](TKVNBaseItem& aItem) {
    fItemIndex.Remove(&aItem, aItem.InID());
    fProvisionalNames.Left(aItem);
  });
}

void TKVNBaseLabel::DropItems(const std::function<bool(const TKVNBaseItem*)>& aGoes,
                              const std::function<void(TKVNBaseItem&)>& aLeaving)
{
  std::erase_if(fLinks, aGoes);
  std::erase_if(fCalcs, aGoes);
  std::erase_if(fSelPoint, [&aGoes](const TZOSelectionValue& g) { return aGoes(g.Item); });
  std::vector<std::unique_ptr<TKVNBaseItem>> owned;
  std::unordered_set<std::int32_t> ids;
  {
    std::lock_guard lock(fCriticalSection);
    for (std::unique_ptr<TKVNBaseItem>& p : fItems)
      if (aGoes(p.get())) {
        ids.insert(p->InID());
        if (aLeaving) aLeaving(*p);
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
  {
    const TKVNDeleteRun::TScope run(fDeletes);
    const auto remove = [this](TKVNBaseItem& aGoing) {
      const std::int32_t position = fDeletes.Position(aGoing);
      if (position < 0) return false;
      TKVNDeleteCmd::AddCommand(aGoing, position);
      fDeletes.TakeOut(aGoing);
      return true;
    };
    if (ItemAs<IZORLink>(aItem) != nullptr) {
      const std::vector<TKVNBaseItem*> ending = fDeletes.LinksEndingOn(aItem->InID());
      for (auto it = ending.rbegin(); it != ending.rend(); ++it) remove(**it);
    }
    if (RemoveSelection) RemoveFromSelection(aItem);
    if (remove(*aItem)) fModified = true;
  }
  // The views read the selection, its connectors and its grips once the
  // deletion has closed, when they hold nothing it deleted. A deletion that
  // is part of a larger step (the undo of a paste) leaves the notice to the
  // step's end: one notice, however many selected items it takes.
  if (!fDeletes.Open() && fDeletes.TakeSelectionNotice()) NotifyObservers(TZONotice::noSelection);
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
  {
    // One run: the lists drop every deleted item together at its end.
    const TKVNDeleteRun::TScope run(fDeletes);
    for (std::int32_t id : ids)
      if (TKVNBaseItem* item = SearchItem(id, false); item != nullptr && fDeletes.Selected(*item))
        DeleteItem(item, false);
  }
  // Told once, below, of the whole step.
  fDeletes.TakeSelectionNotice();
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
