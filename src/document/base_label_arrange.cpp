// Arrangement of the selected items relative to each other and to the label:
// even spacing, centring, aligning edges, equal widths and heights, and the
// bounds queries of the design surface and the page export. Everything works
// on bounding rectangles and axis extents in base units.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/measure.h"
#include "foundation/interfaces.h"

#include <algorithm>

using enum TZORItemType;

namespace {

// Start and end of the bounds along X (aAxis 0) or Y (1).
std::int64_t Lo(const TKVNBaseItem& aItem, std::int32_t aAxis)
{
  return aAxis == 0 ? aItem.BoundsRect().Left : aItem.BoundsRect().Top;
}

// Like Lo, this reads the stored bounding rectangle, while AxisExtent asks the item itself through
// GetAxisRange. The two may differ, so the spacing code chooses deliberately between them.
std::int64_t Hi(const TKVNBaseItem& aItem, std::int32_t aAxis)
{
  return aAxis == 0 ? aItem.BoundsRect().Right : aItem.BoundsRect().Bottom;
}

// The item's extent along the axis, as even spacing measures it.
std::pair<std::int64_t, std::int64_t> AxisExtent(const TKVNBaseItem& aItem, std::int32_t aAxis)
{
  std::int64_t lo = 0;
  std::int64_t hi = 0;
  aItem.GetAxisRange(aAxis, lo, hi);
  return {lo, hi};
}

// A whole-item move along the axis, bounds recomputed.
void MoveAlong(TKVNBaseItem& aItem, std::int32_t aAxis, std::int64_t aDelta)
{
  aItem.ResizeMove(TZORMoveOpt::moAll, true, aAxis == 0 ? aDelta : 0, aAxis == 0 ? 0 : aDelta, 0, 0);
}

// Names which side of the label belongs to the axis, so that a single item can be centred on the
// label with the same code for both axes.
TZORMeasureType LabelSide(std::int32_t aAxis)
{
  return aAxis == 0 ? TZORMeasureType::mtLabelWidth : TZORMeasureType::mtLabelHeight;
}

}  // namespace

// ---------------------------------------------------------------- spacing and centring

void TKVNBaseLabel::RecalcLinks()
{
  for (TKVNBaseItem* link : fLinks) link->Recalc(2);
}

// Shared ending of the spacing and centring commands. The caller has finished its moves and still
// holds the batch open: attached links and selection points are brought up to date inside it, and
// crossings are looked for after it has closed.
void TKVNBaseLabel::CloseArrangement(TKVNUpdateScope& aBatch)
{
  IncludeState(TKorvaneState::lsModified);
  IncludeState(TKorvaneState::lsUpdate);
  RecalcLinks();
  FillSelPoints();
  aBatch.Close();
  CheckIntersetions();
}

// Three cases share this method. One selected item is centred on the label, a given gap chains the
// items one after another, and a gap of -1 spreads the inner items evenly between the outer two.
void TKVNBaseLabel::SpaceAlong(std::int32_t aAxis, float aGap)
{
  // An item takes part along X when bit 1 of its axis flags is set, and along Y when bit 2 is.
  // Others stay where they are and do not count as neighbours.
  const std::int32_t bit = aAxis == 0 ? 1 : 2;
  const auto takesPart = [bit](const TKVNBaseItem* aItem) { return (aItem->AxisFlags() & bit) != 0; };

  if (fSelection.size() == 1) {
    TKVNBaseItem& item = *fSelection.front();
    if (!takesPart(&item)) return;
    const std::int64_t size = Hi(item, aAxis) - Lo(item, aAxis);
    // With a label 1000 wide and an item from 100 to 300, the size is 200 and the delta (1000 -
    // 200) / 2 - 100 = 300, which puts the item at 400 to 600.
    const std::int64_t delta = (fMeasure->GetSize(LabelSide(aAxis), false) - size) / 2 - Lo(item, aAxis);
    if (delta == 0) return;
    TKVNUpdateScope batch(*this);
    MoveAlong(item, aAxis, delta);
    CloseArrangement(batch);
    return;
  }
  if (fSelection.size() < 2) return;

  // Sorting has to come before the copy: the loops below treat items[i - 1] as the neighbour in
  // front of items[i].
  SortSelectionByAxis(aAxis);
  std::vector<TKVNBaseItem*> items;
  std::copy_if(fSelection.begin(), fSelection.end(), std::back_inserter(items), takesPart);
  // Both remaining modes need three participants, so two items stay put even when a gap is given.
  if (items.size() < 3) return;

  // -1 is the marker for even distribution. A gap of 0 is a real gap and makes the items touch.
  if (aGap != -1) {
    const std::int64_t gap = SetVal(aGap, false);
    TKVNUpdateScope batch(*this);
    // The first item is the anchor. Each end is read after that neighbour has moved, so the shifts
    // add up along the chain: if one item ends at 100 and the gap is 20, the next starts at 120,
    // and if it then ends at 170, the one after starts at 190.
    for (std::size_t i = 1; i < items.size(); ++i) {
      TKVNBaseItem& item = *items[i];
      // Along X the bounds start at the gap, along Y the axis extent.
      const std::int64_t start = aAxis == 0 ? Lo(item, aAxis) : AxisExtent(item, aAxis).first;
      const std::int64_t delta = AxisExtent(*items[i - 1], aAxis).second + gap - start;
      if (delta != 0) MoveAlong(item, aAxis, delta);
    }
    CloseArrangement(batch);
    return;
  }

  // Even distribution: the first and the last stay, the free space between
  // them is shared out in equal steps.
  std::int64_t inner = 0;
  for (std::size_t i = 1; i + 1 < items.size(); ++i) inner += Hi(*items[i], aAxis) - Lo(*items[i], aAxis);
  // If the first item ends at 100, the last starts at 500 and two inner items take 200 together,
  // 200 is free. Three gaps give a step of 66, and the remainder of the division lands in the last
  // gap, here 68.
  const std::int64_t free = Lo(*items.back(), aAxis) - Hi(*items.front(), aAxis) - inner;
  // Items that already fill or overflow the span between the outer two are left alone, since no
  // positive gap could be shared out.
  if (free <= 0) return;
  const std::int64_t step = free / static_cast<std::int64_t>(items.size() - 1);
  TKVNUpdateScope batch(*this);
  for (std::size_t i = 1; i + 1 < items.size(); ++i) {
    const std::int64_t delta = Hi(*items[i - 1], aAxis) + step - Lo(*items[i], aAxis);
    if (delta != 0) MoveAlong(*items[i], aAxis, delta);
  }
  CloseArrangement(batch);
}

void TKVNBaseLabel::SpaceHorizontal(float aGap)
{
  SpaceAlong(0, aGap);
}

void TKVNBaseLabel::SpaceVertical(float aGap)
{
  SpaceAlong(1, aGap);
}

// A single item is centred on the label. With several, the first selected one gives the centre
// line and stays, which is why the loop then starts at index 1.
void TKVNBaseLabel::CenterAlong(std::int32_t aAxis)
{
  if (fSelection.empty()) return;
  const bool one = fSelection.size() == 1;
  const TKVNBaseItem& first = *fSelection.front();
  const std::int64_t centre = one ? fMeasure->GetSize(LabelSide(aAxis), false) / 2
                                  : Lo(first, aAxis) + (Hi(first, aAxis) - Lo(first, aAxis)) / 2;
  TKVNUpdateScope batch(*this);
  for (std::size_t i = one ? 0 : 1; i < fSelection.size(); ++i) {
    TKVNBaseItem& item = *fSelection[i];
    MoveAlong(item, aAxis, centre - Lo(item, aAxis) - (Hi(item, aAxis) - Lo(item, aAxis)) / 2);
  }
  fModified = true;
  CloseArrangement(batch);
}

void TKVNBaseLabel::CenterHorizontal()
{
  CenterAlong(0);
}

void TKVNBaseLabel::CenterVertical()
{
  CenterAlong(1);
}

// ---------------------------------------------------------------- alignment and sizes

void TKVNBaseLabel::AlignObjects(TZORObjectAlign aType)
{
  if (fSelection.size() < 2) return;
  // The first selected item is the reference and does not move. Its bounds are copied once, while
  // those of the others are read as their turn comes: a reference left edge of 100 and an item at
  // 250 give dx = -150.
  const TZORRect first = fSelection.front()->BoundsRect();
  TKVNUpdateScope batch(*this);
  for (std::size_t i = 1; i < fSelection.size(); ++i) {
    TKVNBaseItem& item = *fSelection[i];
    const TZORRect& b = item.BoundsRect();
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    switch (aType) {
      case TZORObjectAlign::oaLeft: dx = first.Left - b.Left; break;
      case TZORObjectAlign::oaRight: dx = first.Right - b.Right; break;
      case TZORObjectAlign::oaTop: dy = first.Top - b.Top; break;
      case TZORObjectAlign::oaBottom: dy = first.Bottom - b.Bottom; break;
    }
    item.ResizeMove(TZORMoveOpt::moAll, true, dx, dy, 0, 0);
  }
  RecalcLinks();
  batch.Close();
  fModified = true;
  FillSelPoints();
  NotifyObservers(TZONotice::noSelection);
  CheckIntersetions();
}

// The first resizable item in selection order supplies the size, and the other resizable items
// take it. Items without a size interface, and Bezier curves, keep theirs.
void TKVNBaseLabel::SameSize(bool aWidth)
{
  const auto sized = [](TKVNBaseItem* aItem) -> IZORSize* {
    return aItem->ItemType() == itBezier ? nullptr : dynamic_cast<IZORSize*>(aItem);
  };
  const auto ref = std::find_if(fSelection.begin(), fSelection.end(), sized);
  if (ref == fSelection.end()) return;
  IZORSize& refSize = *sized(*ref);
  const std::int64_t value = aWidth ? refSize.BaseWidth() : refSize.BaseHeight();
  // A reference without a positive extent would collapse the others, so nothing is changed and no
  // batch is opened.
  if (value <= 0) return;

  TKVNUpdateScope batch(*this);
  for (TKVNBaseItem* item : fSelection) {
    IZORSize* size = item == *ref ? nullptr : sized(item);
    if (size == nullptr) continue;
    aWidth ? size->SetBaseWidth(value) : size->SetBaseHeight(value);
    ItemChanged(item->IsVisible() ? 3 : 4, item);
    // An item that must stay round gets the same value for its other side as well, so a new width
    // of 200 also makes it 200 high.
    if (item->KeepsRound()) aWidth ? size->SetBaseHeight(value) : size->SetBaseWidth(value);
  }
  // This is a second pass so that the items are laid out again after the whole selection has its
  // new sizes.
  for (TKVNBaseItem* item : fSelection)
    if (item->RelaysOnMove()) item->Recalc(2);
  RecalcLinks();
  batch.Close();
  FillSelPoints();
  NotifyObservers(TZONotice::noSelection);
  CheckIntersetions();
}

void TKVNBaseLabel::SameWidth()
{
  SameSize(true);
}

void TKVNBaseLabel::SameHeight()
{
  SameSize(false);
}

// ---------------------------------------------------------------- bounds queries

float TKVNBaseLabel::SizeSelection(std::int16_t aType) const
{
  // -1 stands for no answer: nothing selected, several items selected, or an unknown side number.
  if (fSelection.size() != 1) return -1;
  const TZORRect& b = fSelection.front()->BoundsRect();
  switch (aType) {
    case 1: return GetVal(b.Left, false);
    case 2: return GetVal(b.Right, false);
    case 3: return GetVal(b.Top, false);
    case 4: return GetVal(b.Bottom, false);
    default: return -1;
  }
}

// Returns one side of the rectangle around the whole selection, numbered as in SizeSelection: 1
// left, 2 right, 3 top, 4 bottom. The result stays in base units.
std::int64_t TKVNBaseLabel::SelectionBounds(std::int16_t aType) const
{
  if (fSelection.empty() || aType < 1 || aType > 4) return -1;
  const TZORRect& first = fSelection.front()->BoundsRect();
  std::int64_t value = aType == 1 ? first.Left : aType == 2 ? first.Right : aType == 3 ? first.Top : first.Bottom;
  for (const TKVNBaseItem* item : fSelection) {
    const TZORRect& b = item->BoundsRect();
    switch (aType) {
      case 1: value = std::min(value, b.Left); break;
      case 2: value = std::max(value, b.Right); break;
      case 3: value = std::min(value, b.Top); break;
      default: value = std::max(value, b.Bottom); break;
    }
  }
  return value;
}

// The four values belong to the caller and are not initialised here. If no item is both visible
// and exported, the maxima come back as they were passed and the minima are only raised to 0.
void TKVNBaseLabel::CheckFit(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY,
                             std::int64_t& aMaxY) const
{
  {
    // The lock covers the walk over the items and is released before the caller's values are
    // clamped.
    std::lock_guard lock(fCriticalSection);
    for (const auto& item : fItems)
      if (item->Allows(TZOLayerOp::lopVisible) && item->Allows(TZOLayerOp::lopExport))
        item->GetExtent(aMinX, aMaxX, aMinY, aMaxY);
  }
  aMinX = std::max<std::int64_t>(aMinX, 0);
  aMinY = std::max<std::int64_t>(aMinY, 0);
}
