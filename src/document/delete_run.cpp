#include "document/delete_run.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_cast.h"
#include "items/geometry/base_link.h"

#include <algorithm>

std::int32_t TKVNDeleteRun::Position(const TKVNBaseItem& aItem)
{
  // The first deletion of a run needs no map: one walk finds its place.
  if (fGoing.empty() && !fPlacesMapped) return fLabel.ItemIndex(&aItem);
  if (!fPlacesMapped) MapPlaces();
  const auto& items = fLabel.fItems;
  const auto it = fPlaces.find(&aItem);
  if (it == fPlaces.end() || it->second >= items.size() || items[it->second].get() != &aItem) {
    // Not in the list as mapped: what was taken out goes first, and the
    // list as it now stands answers.
    Settle();
    return fLabel.ItemIndex(&aItem);
  }
  if (fGoing.contains(&aItem)) return -1;
  return static_cast<std::int32_t>(it->second - TakenBefore(it->second));
}

bool TKVNDeleteRun::Selected(const TKVNBaseItem& aItem)
{
  if (!fSelectionMapped) MapSelection();
  return fSelected.contains(&aItem);
}

void TKVNDeleteRun::Unselected(const TKVNBaseItem& aItem)
{
  if (!fSelectionMapped) return;
  const auto it = fSelected.find(&aItem);
  if (it != fSelected.end() && --it->second == 0) fSelected.erase(it);
}

std::vector<TKVNBaseItem*> TKVNDeleteRun::LinksEndingOn(std::int32_t aID)
{
  if (!fLinksMapped) {
    for (const auto& owned : fLabel.fItems) {
      const auto* link = ItemAs<const TKVNBaseLink>(owned.get());
      if (link == nullptr || fGoing.contains(owned.get())) continue;
      fLinksTo[link->FromID()].push_back(owned.get());
      if (link->ToID() != link->FromID()) fLinksTo[link->ToID()].push_back(owned.get());
    }
    fLinksMapped = true;
  }
  std::vector<TKVNBaseItem*> links;
  if (const auto it = fLinksTo.find(aID); it != fLinksTo.end())
    for (TKVNBaseItem* link : it->second)
      if (!fGoing.contains(link)) links.push_back(link);
  return links;
}

void TKVNDeleteRun::TakeOut(TKVNBaseItem& aItem)
{
  if (fGoing.contains(&aItem)) return;
  // Out of the selection first, as often as it is in it.
  if (!fSelectionMapped) MapSelection();
  if (const auto it = fSelected.find(&aItem); it != fSelected.end()) {
    const std::uint32_t times = it->second;
    fSelected.erase(it);
    fSelectionHoldsGoing = true;
    for (std::uint32_t k = 0; k < times; ++k) {
      aItem.fState = TZORItemState::isNormal;
      if (fLabel.fOnUnSelectItem) fLabel.fOnUnSelectItem(&fLabel, &aItem);
    }
  }
  fGoing.insert(&aItem);
  if (fPlacesMapped)
    if (const auto it = fPlaces.find(&aItem); it != fPlaces.end()) MarkTaken(it->second);
  fLabel.fItemIndex.Remove(&aItem, aItem.InID());
  fLabel.fProvisionalNames.Left(aItem);
  // Whatever keeps an item it found by internal id looks it up again.
  ++fLabel.fItemsGeneration;
}

void TKVNDeleteRun::SettleSelection()
{
  if (fGoing.empty()) return;
  const auto goes = [this](const TKVNBaseItem* aItem) { return fGoing.contains(aItem); };
  if (fSelectionHoldsGoing) std::erase_if(fLabel.fSelection, goes);
  fSelectionHoldsGoing = false;
  std::erase_if(fLabel.fLinks, goes);
  std::erase_if(fLabel.fSelPoint, [&goes](const TZOSelectionValue& g) { return goes(g.Item); });
}

void TKVNDeleteRun::Settle()
{
  if (!fGoing.empty()) {
    const auto goes = [this](const TKVNBaseItem* aItem) { return fGoing.contains(aItem); };
    std::erase_if(fLabel.fSelection, goes);
    fLabel.DropItems(goes, nullptr);
    fGoing = {};
  }
  fSelectionHoldsGoing = false;
  // The maps of a large run hold their memory: given back, not kept.
  if (fPlacesMapped) {
    fPlaces = {};
    fTaken = {};
    fPlacesMapped = false;
  }
  if (fSelectionMapped) {
    fSelected = {};
    fSelectionMapped = false;
  }
  if (fLinksMapped) {
    fLinksTo = {};
    fLinksMapped = false;
  }
}

void TKVNDeleteRun::MapPlaces()
{
  const auto& items = fLabel.fItems;
  fPlaces.clear();
  fPlaces.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) fPlaces.emplace(items[i].get(), static_cast<std::uint32_t>(i));
  fTaken.assign(items.size() + 1, 0);
  fPlacesMapped = true;
  for (const TKVNBaseItem* item : fGoing)
    if (const auto it = fPlaces.find(item); it != fPlaces.end()) MarkTaken(it->second);
}

void TKVNDeleteRun::MapSelection()
{
  fSelected.clear();
  for (const TKVNBaseItem* item : fLabel.fSelection)
    if (!fGoing.contains(item)) ++fSelected[item];
  fSelectionMapped = true;
}

void TKVNDeleteRun::MarkTaken(std::uint32_t aPlace)
{
  for (std::size_t k = std::size_t{aPlace} + 1; k < fTaken.size(); k += k & (~k + 1)) ++fTaken[k];
}

std::uint32_t TKVNDeleteRun::TakenBefore(std::uint32_t aPlace) const
{
  std::uint32_t taken = 0;
  for (std::size_t k = aPlace; k > 0; k -= k & (~k + 1)) taken += fTaken[k];
  return taken;
}
