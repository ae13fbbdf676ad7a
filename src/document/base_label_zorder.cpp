// Paint order of the first selected item: to the bottom or to the top (of
// its layer's items, when items are painted layer by layer), as one undo
// step; and the move of one item to a place in the paint order, which the
// undo of such a step replays.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/undo.h"

#include <algorithm>
#include <mutex>

void TKVNBaseLabel::PlaceInPaintOrder(TKVNBaseItem& aItem, std::int32_t aPosition)
{
  // A place counts the list as it stands: what a step under way deletes
  // leaves it, and what it brings back takes its place, first.
  fDeletes.Settle();
  fDeletes.PlaceReturns();
  const std::int32_t from = ItemIndex(&aItem);
  if (from < 0) return;
  const std::int32_t to = std::clamp(aPosition, 0, ItemsCount() - 1);
  if (from == to) return;
  TKVNPaintOrderCmd::AddCommand(aItem, from);
  {
    std::lock_guard lock(fCriticalSection);
    const auto at = fItems.begin() + from;
    if (to < from)
      std::rotate(fItems.begin() + to, at, at + 1);
    else
      std::rotate(at, at + 1, fItems.begin() + to + 1);
  }
  // The order is saved with the items: the document has changed, and is
  // drawn again when its batch closes.
  fStates.Include(TKorvaneState::lsModified);
  fStates.Include(TKorvaneState::lsUpdate);
}

void TKVNBaseLabel::MoveFirstSelected(bool aToBack)
{
  if (fSelection.empty() || fItems.size() < 2) return;
  TKVNBaseItem& first = *fSelection.front();
  const std::int32_t from = ItemIndex(&first);
  std::int32_t to = aToBack ? 0 : ItemsCount() - 1;
  // Painted layer by layer, the item goes to the bottom or the top of its
  // own layer's items: past the items of other layers it would stand where
  // the next sort by layer (any item added) takes it from again, a change
  // no undo step knows.
  if (fLayerZOrder && fLayers.size() > 1) {
    const std::int16_t own = LayerIdx(first.Layer());
    std::int32_t below = 0;
    std::int32_t upTo = 0;
    for (const auto& item : fItems) {
      const std::int16_t layer = LayerIdx(item->Layer());
      below += layer < own ? 1 : 0;
      upTo += layer <= own ? 1 : 0;
    }
    to = aToBack ? below : upTo - 1;
  }
  if (from < 0 || from == to) return;
  TKVNUpdateScope batch(*this);
  PlaceInPaintOrder(first, to);
  CloseArrangement(batch);
}

void TKVNBaseLabel::SendToBack()
{
  MoveFirstSelected(true);
}

void TKVNBaseLabel::BringToFront()
{
  MoveFirstSelected(false);
}
