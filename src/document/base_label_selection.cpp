// Selecting items, stepping through them, searching them by id, ID text,
// snap point and connection point, and the order of the selection that even
// spacing uses.

#include "document/base_item.h"
#include "document/base_label.h"
#include "foundation/act.h"

#include <algorithm>


// Stepping and the snap and connection searches pass over an item that fails either test.
// SetSelection and SelectOnly do not ask, so a caller can select such an item directly.
bool TKVNBaseLabel::IsSelectable(const TKVNBaseItem& aItem)
{
  return aItem.Allows(TZOLayerOp::lopVisible) && aItem.Allows(TZOLayerOp::lopSelectable);
}

// ---------------------------------------------------------------- queries

IZORText* TKVNBaseLabel::GetTextObject() const
{
  // EditsAsText is asked before the cast, so an item that has the text interface but is not edited
  // as text gives null as well.
  TKVNBaseItem* first = Select();
  if (first == nullptr || !first->EditsAsText()) return nullptr;
  return dynamic_cast<IZORText*>(first);
}

// Compares internal ids, not pointers, because a stored crossing names its two items by id.
bool TKVNBaseLabel::IsInSelection(std::int32_t aInID) const
{
  return std::any_of(fSelection.begin(), fSelection.end(),
                     [aInID](const TKVNBaseItem* i) { return i->InID() == aInID; });
}

bool TKVNBaseLabel::IsSelected(const TKVNBaseItem* aItem) const
{
  return std::find(fSelection.begin(), fSelection.end(), aItem) != fSelection.end();
}

// ---------------------------------------------------------------- selecting

void TKVNBaseLabel::SetSelection(TKVNBaseItem* aValue, TZORItemState aState)
{
  // Null leaves the present selection standing; it does not clear it.
  if (aValue == nullptr) return;
  // The point a delete key removes belongs to the item it was picked on.
  if (fSelection.size() != 1 || fSelection.front() != aValue) TAct::ResetPos();
  ClearSelection(false);
  aValue->fState = aState;
  fSelection.push_back(aValue);
  // The handler runs with the item already in fSelection, but before the grips and the attached
  // links follow.
  if (fOnSelectItem) fOnSelectItem(this, aValue);
  FillSelPoints();
  SelectAttachedLinks();
  // The size is tested again because SelectAttachedLinks may have added to the selection: a text
  // selected along with its links is announced as an ordinary selection.
  const bool oneText = fSelection.size() == 1 && aValue->EditsAsText();
  NotifyObservers(oneText ? TZONotice::noTextSelected : TZONotice::noSelection);
}

// Expects a non-null item, which SelectItem and ElementByID check first. It sends no notice, so
// that each caller can send its own.
void TKVNBaseLabel::SelectOnly(TKVNBaseItem* aItem)
{
  if (fSelection.size() != 1 || fSelection.front() != aItem) TAct::ResetPos();
  ClearSelection(false);
  aItem->fState = TZORItemState::isSelected;
  fSelection.push_back(aItem);
  if (fOnSelectItem) fOnSelectItem(this, aItem);
  if (fEditorMode != TZOREditorMode::emInteractive) FillSelPoints();
  SelectAttachedLinks();
}

void TKVNBaseLabel::SelectItem(TKVNBaseItem* aItem)
{
  if (aItem == nullptr) return;
  SelectOnly(aItem);
  NotifyObservers(TZONotice::noItemFound);
}

// Looks for the first selected item in paint order and selects the next selectable one after it.
// With A, B, C, D, where B is selected and C is not selectable, forward gives D and backward gives
// A. There is no wrap: at the end of the list the result is false and the selection stays.
bool TKVNBaseLabel::SelectStep(bool aForward)
{
  if (fSelection.empty() || fItems.size() < 2) return false;
  const TKVNBaseItem* first = fSelection.front();
  bool passed = false;
  const auto visit = [&](TKVNBaseItem* aItem) {
    // This comes before the comparison, so a current item that is no longer selectable is never
    // passed and the step selects nothing.
    if (!IsSelectable(*aItem)) return false;
    if (!passed) {
      passed = aItem == first;
      return false;
    }
    SetSelection(aItem, TZORItemState::isSelected);
    return true;
  };
  if (aForward) {
    for (std::size_t i = 0; i < fItems.size(); ++i)
      if (visit(fItems[i].get())) return true;
  } else {
    // The index is tested before it is decremented, so the unsigned counter ends after item 0
    // without wrapping into the loop.
    for (std::size_t i = fItems.size(); i-- > 0;)
      if (visit(fItems[i].get())) return true;
  }
  return false;
}

bool TKVNBaseLabel::SelectNext()
{
  return SelectStep(true);
}

bool TKVNBaseLabel::SelectPrior()
{
  return SelectStep(false);
}

// Reorders fSelection itself, so its front item, from which SelectStep starts, may change. Starts
// of 30, none, 10 become 10, 30, none.
void TKVNBaseLabel::SortSelectionByAxis(std::int32_t aAxis)
{
  // Items without the axis take no part in the spacing: they go to the end
  // in their order, and the others are sorted by the start of their extent.
  // (Comparing them as equal to everything is no ordering a sort can use.)
  const std::int32_t bit = aAxis == 0 ? 1 : 2;
  const auto hasAxis = [bit](const TKVNBaseItem* i) { return (i->AxisFlags() & bit) != 0; };
  const auto axisEnd = std::stable_partition(fSelection.begin(), fSelection.end(), hasAxis);
  const auto start = [aAxis](const TKVNBaseItem* i) {
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    i->GetAxisRange(aAxis, lo, hi);
    return lo;
  };
  // Equal starts keep their order in the selection, and the items from axisEnd on are not touched.
  std::stable_sort(fSelection.begin(), axisEnd,
                   [&start](const TKVNBaseItem* a, const TKVNBaseItem* b) { return start(a) < start(b); });
}

// ---------------------------------------------------------------- searching

TKVNBaseItem* TKVNBaseLabel::SearchItem(std::int32_t aID, bool aScrollToView)
{
  // An id several items hold is found in paint order: items an undo brings
  // back take their places first.
  if (fDeletes.Returning() && fItemIndex.Shared(aID)) fDeletes.PlaceReturns();
  TKVNBaseItem* item = fItemIndex.Find(aID, fItems);
  // The flag also changes the selection; without it the search leaves the selection alone.
  if (item != nullptr && aScrollToView) SelectItem(item);
  return item;
}

TKVNBaseItem* TKVNBaseLabel::FindByName(const QString& aID) const
{
  return TKVNProvisionalNames::FirstNamed(fItems, aID, nullptr);
}

TKVNBaseItem* TKVNBaseLabel::SearchItem(const QString& aID, bool aScrollToView)
{
  TKVNBaseItem* item = FindByName(aID);
  if (item != nullptr && aScrollToView) SelectItem(item);
  return item;
}

// Selects like SearchItem, but announces noSelection where that sends noItemFound.
TKVNBaseItem* TKVNBaseLabel::ElementByID(const QString& aID, bool aSelect)
{
  TKVNBaseItem* item = FindByName(aID);
  if (item != nullptr && aSelect) {
    SelectOnly(item);
    NotifyObservers(TZONotice::noSelection);
  }
  return item;
}

// aItem is left out of the search, so an item's own ID does not count as taken by itself.
bool TKVNBaseLabel::IDInUse(const QString& aID, const TKVNBaseItem* aItem) const
{
  return TKVNProvisionalNames::FirstNamed(fItems, aID, aItem) != nullptr;
}

bool TKVNBaseLabel::PickItem(TKVNBaseItem* aItem, std::int64_t bx, std::int64_t by, std::int32_t gap, bool aInt)
{
  return aItem != nullptr && aItem->HitTest(gap, aInt, bx, by);
}

// Crossings come from the stored list, the other snaps from the items themselves. Either way the
// first match wins, not the nearest.
bool TKVNBaseLabel::SearchPoint(std::int64_t ax, std::int64_t ay, std::int32_t gap, TZORSnap aSnap, TZORRef& aRef,
                                bool aExcludeSelected)
{
  if (aSnap != TZORSnap::snCross) {
    // Runs from the end of the list, the top of the paint order, so the frontmost item is asked
    // first.
    for (std::size_t i = fItems.size(); i-- > 0;) {
      TKVNBaseItem& item = *fItems[i];
      if (aExcludeSelected && item.State() == TZORItemState::isSelected) continue;
      if (!IsSelectable(item)) continue;
      if (item.SnapPoint(gap, aSnap, ax, ay, aRef)) return true;
    }
    return false;
  }
  // The worker replaces the crossing list under the lock.
  std::lock_guard lock(fCriticalSection);
  for (std::size_t i = fIntersect.size(); i-- > 0;) {
    const TIntSecPoint& p = fIntersect[i];
    // One selected item of the two is enough to leave the crossing out.
    if (aExcludeSelected && (IsInSelection(p.ID1()) || IsInSelection(p.ID2()))) continue;
    const TZORPto& c = p.Point();
    // A square window with its edges included: with ax 100 and gap 5, bX from 95 to 105 passes.
    if (c.bX < ax - gap || c.bX > ax + gap || c.bY < ay - gap || c.bY > ay + gap) continue;
    aRef.bX = c.bX;
    aRef.bY = c.bY;
    aRef.FindRef(TZORefType::rtyRect);
    return true;
  }
  return false;
}

bool TKVNBaseLabel::SearchLink(std::int64_t ax, std::int64_t ay, TZOLink& aLink)
{
  aLink.Reset(false, TAct::State == TZOREdState::edPickFirst);
  for (std::size_t i = fItems.size(); i-- > 0;) {
    TKVNBaseItem& item = *fItems[i];
    if (!IsSelectable(item)) continue;
    auto* link = dynamic_cast<IZORLink*>(&item);
    if (link != nullptr && link->CheckLink(ax, ay, aLink)) return true;
  }
  return false;
}
