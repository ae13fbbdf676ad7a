// Paint order of the first selected item: to the bottom or to the top, as
// one undo step; and the move of one item to a place in the paint order,
// which the undo of such a step replays.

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
  const std::int32_t to = aToBack ? 0 : ItemsCount() - 1;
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
