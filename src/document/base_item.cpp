#include "document/base_item.h"

#include "document/base_label.h"
#include "document/layer.h"
#include "document/undo.h"
#include "foundation/display_lists.h"

#include <algorithm>

TKVNBaseItem::TKVNBaseItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview)
    : fItemType(aType), fOwner(&aOwner), fFromPreview(aPreview)
{
  const TKorvaneStateOptions states = aOwner.States();
  if (!states.Contains(TKorvaneState::lsReading) && !states.Contains(TKorvaneState::lsPaste))
    fInID = aOwner.NextID();
  // A line with internal id 7 is named Line007.
  fID = ItemTypeName(aType) + QStringLiteral("%1").arg(fInID, 3, 10, QLatin1Char('0'));
  fPoints.resize(static_cast<std::size_t>(std::max<std::int16_t>(ItemPointCount(aType), 0)));
  // The base layer, not the active one: the creator takes the active
  // layer's defaults afterwards.
  fLayer = aOwner.LayersCount() > 0 ? aOwner.GetLayer(1) : nullptr;
}

TKVNBaseItem::TKVNBaseItem(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview)
    : TKVNBaseItem(aOwner, aType, aPreview)
{
  fLayer = aLayer;
}

TKVNBaseItem::~TKVNBaseItem() = default;

void TKVNBaseItem::Adopt(std::unique_ptr<TKVNBaseItem> aItem)
{
  TKVNBaseLabel& doc = *aItem->fOwner;
  TKVNBaseItem* item = aItem.get();
  if (item->fFromPreview) {
    doc.fPreview.push_back(std::move(aItem));
    return;
  }
  {
    std::lock_guard lock(doc.fCriticalSection);
    doc.fItems.push_back(std::move(aItem));
  }
  doc.SetModified(true);
  // A preview copy shares its original's internal id, so only items of the
  // document itself enter the undo history.
  TKVNCreateCmd::AddCommand(*item);
}

bool TKVNBaseItem::IsVisible() const
{
  return fOptions.Contains(TZOLayerOp::lopVisible) &&
         (fLayer == nullptr || fLayer->Options().Contains(TZOLayerOp::lopVisible));
}

void TKVNBaseItem::SetLayer(TKVNLayer* aValue)
{
  if (aValue == fLayer) return;
  fLayer = aValue;
  fOwner->SortItemsZLayer();
}

void TKVNBaseItem::SetColor(TAlphaColor aValue)
{
  if (aValue == fColor) return;
  fColor = aValue;
  NotifyChange();
}

TKVN2DItem::TKVN2DItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview)
    : TKVNBaseItem(aOwner, aType, aPreview)
{
  fResize = true;
}

TKVN2DItem::TKVN2DItem(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview)
    : TKVNBaseItem(aOwner, aType, aLayer, aPreview)
{
  fResize = true;
}

void TKVNBaseItem::NotifyChange()
{
  fOwner->ItemChanged(IsVisible() ? 1 : 0, this);
}

void TKVNBaseItem::NotifyRecalc()
{
  fOwner->ItemChanged(IsVisible() ? 3 : 4, this);
}

void TKVNBaseItem::NotifyOwner(std::uint8_t aCode)
{
  fOwner->NotifyObservers(aCode);
}
