#include "document/delete_run.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_cast.h"
#include "items/geometry/base_link.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

std::int32_t TKVNDeleteRun::Position(const TKVNBaseItem& aItem)
{
  // A place counts the items brought back before it.
  PlaceReturns();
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

bool TKVNDeleteRun::Unselect(TKVNBaseItem& aItem)
{
  if (!fSelectionMapped) MapSelection();
  const auto it = fSelected.find(&aItem);
  if (it == fSelected.end()) return false;
  if (--it->second == 0) fSelected.erase(it);
  ++fUnselected[&aItem];
  fSelectionShrinks = true;
  fSelectionNotice = true;
  aItem.fState = TZORItemState::isNormal;
  if (fLabel.fOnUnSelectItem) fLabel.fOnUnSelectItem(&fLabel, &aItem);
  return true;
}

bool TKVNDeleteRun::TakeSelectionNotice()
{
  return std::exchange(fSelectionNotice, false);
}

std::vector<TKVNBaseItem*> TKVNDeleteRun::LinksEndingOn(std::int32_t aID)
{
  if (!fLinksMapped) {
    // In paint order: the items brought back at their places first.
    PlaceReturns();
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
    fSelectionShrinks = true;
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

void TKVNDeleteRun::Settle()
{
  if (fSelectionShrinks) {
    // One pass: an item unselected k times leaves its first k entries, as
    // k walks would take them.
    auto& selection = fLabel.fSelection;
    std::size_t kept = 0;
    for (TKVNBaseItem* item : selection) {
      bool drop = fGoing.contains(item);
      if (!drop)
        if (const auto it = fUnselected.find(item); it != fUnselected.end()) {
          drop = true;
          if (--it->second == 0) fUnselected.erase(it);
        }
      if (!drop) selection[kept++] = item;
    }
    selection.resize(kept);
    fUnselected = {};
    fSelectionShrinks = false;
  }
  if (!fGoing.empty()) {
    // Places in the list as it stands: what was brought back takes its
    // place before anything leaves it.
    PlaceReturns();
    fLabel.DropItems([this](const TKVNBaseItem* aItem) { return fGoing.contains(aItem); }, nullptr);
    fGoing = {};
  }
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

void TKVNDeleteRun::Close()
{
  Settle();
  PlaceReturns();
}

void TKVNDeleteRun::Return(TKVNBaseItem& aItem, std::int32_t aPlace)
{
  const auto& items = fLabel.fItems;
  if (items.empty() || items.back().get() != &aItem) return;
  const std::size_t last = items.size() - 1;
  if (fReturnsFrom < 0) fReturnsFrom = static_cast<std::int64_t>(last);
  const auto from = static_cast<std::size_t>(fReturnsFrom);
  fReturns.push_back({last - from, &aItem, std::clamp<std::int32_t>(aPlace, 0, static_cast<std::int32_t>(last))});
}

void TKVNDeleteRun::PlaceReturns()
{
  if (fReturnsFrom < 0) return;
  const auto from = static_cast<std::size_t>(std::exchange(fReturnsFrom, -1));
  const std::vector<TReturn> returns = std::exchange(fReturns, {});
  auto& items = fLabel.fItems;
  // The list from `from` on holds, in the order they joined, the items
  // brought back and any other that joined meanwhile (at the end, where it
  // joined). Should the list have changed otherwise, nothing is moved.
  for (const TReturn& r : returns)
    if (from + r.Offset >= items.size() || items[from + r.Offset].get() != r.Item) return;
  // The place each joining item asked for when it joined: its own, or the
  // end of the list as it then stood.
  const std::size_t count = items.size() - from;
  std::vector<std::size_t> wanted(count);
  for (std::size_t j = 0; j < count; ++j) wanted[j] = from + j;
  for (const TReturn& r : returns) wanted[r.Offset] = static_cast<std::size_t>(r.Place);
  // Nothing before the first place asked for moves.
  const std::size_t low = *std::min_element(wanted.begin(), wanted.end());
  const std::size_t window = items.size() - low;
  // Inserted one at a time, the last to join keeps the place it asked for;
  // each earlier one takes, among the slots the later ones left free, the
  // one its place counts to. A Fenwick tree of the free slots finds it.
  std::vector<std::uint32_t> free(window + 1);
  for (std::size_t k = 1; k <= window; ++k) free[k] = static_cast<std::uint32_t>(k & (~k + 1));
  std::size_t top = 1;
  while (top * 2 <= window) top *= 2;
  std::vector<std::unique_ptr<TKVNBaseItem>> placed(window);
  std::lock_guard lock(fLabel.fCriticalSection);
  for (std::size_t j = count; j-- > 0;) {
    // The slot with (wanted - low) free slots before it.
    std::size_t slot = 0;
    std::uint32_t rest = static_cast<std::uint32_t>(wanted[j] - low) + 1;
    for (std::size_t step = top; step > 0; step /= 2)
      if (slot + step <= window && free[slot + step] < rest) {
        slot += step;
        rest -= free[slot];
      }
    for (std::size_t k = slot + 1; k <= window; k += k & (~k + 1)) --free[k];
    placed[slot] = std::move(items[from + j]);
  }
  // The items that stayed fill the free slots in their order.
  std::size_t next = low;
  for (auto& slot : placed)
    if (!slot) slot = std::move(items[next++]);
  std::move(placed.begin(), placed.end(), items.begin() + static_cast<std::ptrdiff_t>(low));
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
