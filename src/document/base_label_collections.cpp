// Indexed access to the document's collections, layer order and the
// selection list.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/base_lib_symbol.h"
#include "document/counter.h"
#include "document/dim_style.h"
#include "document/layer.h"

#include <algorithm>

namespace {
// Callers count from 1: index 1 gives the first entry, while 0 or size + 1 gives nullptr. The list
// keeps ownership.
template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& aList, std::int32_t aIndex)
{
  if (aIndex < 1 || aIndex > static_cast<std::int32_t>(aList.size())) return nullptr;
  return aList[static_cast<std::size_t>(aIndex - 1)].get();
}

// Finds by pointer identity and counts from 0, one less than At expects: the third layer gives 2
// here but is GetLayer(3). An unlisted pointer gives -1.
template <typename T>
std::int16_t IndexOf(const std::vector<std::unique_ptr<T>>& aList, const T* aValue)
{
  for (std::size_t i = 0; i < aList.size(); ++i)
    if (aList[i].get() == aValue) return static_cast<std::int16_t>(i);
  return -1;
}
}  // namespace

TKVNBaseItem* TKVNBaseLabel::GetItem(std::int32_t aIndex) const
{
  return At(fItems, aIndex);
}

TKVNDimStyle* TKVNBaseLabel::GetDimStyle(std::int32_t aIndex) const
{
  return At(fDimStyles, aIndex);
}

TKVNBaseLibSymbol* TKVNBaseLabel::GetSymbol(std::int32_t aIndex) const
{
  // Only the lower bound is tested here; the symbol list takes an index from 0 and answers for the
  // upper one.
  return aIndex < 1 ? nullptr : fSymbols.At(aIndex - 1);
}

TKVNCounter* TKVNBaseLabel::GetCounter(std::int32_t aIndex) const
{
  return At(fCounters, aIndex);
}

TKVNBaseItem* TKVNBaseLabel::GetPreview(std::int32_t aIndex) const
{
  return At(fPreview, aIndex);
}

TKVNLayer* TKVNBaseLabel::GetLayer(std::int32_t aIndex) const
{
  // Unlike the other getters, a bad index falls back to the first layer, so nullptr means there
  // are no layers.
  if (TKVNLayer* layer = At(fLayers, aIndex)) return layer;
  return fLayers.empty() ? nullptr : fLayers.front().get();
}

TKVNBaseItem* TKVNBaseLabel::GetSelection(std::int32_t aIndex) const
{
  if (aIndex < 1 || aIndex > SelectionCount()) return nullptr;
  return fSelection[static_cast<std::size_t>(aIndex - 1)];
}

TZOSelectionValue TKVNBaseLabel::GetSelPoint(std::int32_t aIndex) const
{
  // A bad index gives a default-constructed value, as there is no null to return.
  if (aIndex < 1 || aIndex > SelPointCount()) return {};
  return fSelPoint[static_cast<std::size_t>(aIndex - 1)];
}

TKVNBaseItem* TKVNBaseLabel::Select() const
{
  return fSelection.empty() ? nullptr : fSelection.front();
}

TKVNLayer* TKVNBaseLabel::ActiveLayer() const
{
  if (fActiveLayer < 0 || fActiveLayer >= LayersCount()) return nullptr;
  return fLayers[static_cast<std::size_t>(fActiveLayer)].get();
}

TKVNDimStyle* TKVNBaseLabel::ActiveDimStyle() const
{
  if (fActiveDimStyle < 0 || fActiveDimStyle >= DimStylesCount()) return nullptr;
  return fDimStyles[static_cast<std::size_t>(fActiveDimStyle)].get();
}

bool TKVNBaseLabel::SetActiveLayer(std::int16_t aIdx)
{
  // Counts from 1 but stores from 0: 3 is kept as 2. False also means that the layer was already
  // active.
  if (aIdx < 1 || aIdx > LayersCount() || aIdx - 1 == fActiveLayer) return false;
  fActiveLayer = aIdx - 1;
  return true;
}

bool TKVNBaseLabel::SetActiveDimStyle(std::int16_t aIdx)
{
  // Counts from 0, unlike SetActiveLayer, so a result of DimIdx fits directly.
  if (aIdx == fActiveDimStyle || aIdx < 0 || aIdx >= DimStylesCount()) return false;
  fActiveDimStyle = aIdx;
  return true;
}

std::int16_t TKVNBaseLabel::LayerIdx(const TKVNLayer* aLayer) const
{
  return IndexOf(fLayers, aLayer);
}

std::int16_t TKVNBaseLabel::DimIdx(const TKVNDimStyle* aDimStyle) const
{
  return IndexOf(fDimStyles, aDimStyle);
}

// ---------------------------------------------------------------- layer order

void TKVNBaseLabel::SortItemsZLayer()
{
  if (!fLayerZOrder || fLayers.size() < 2) return;
  std::lock_guard lock(fCriticalSection);
  // The stable sort keeps the order of items within one layer. An item whose layer is unlisted
  // ranks -1 and goes first.
  std::stable_sort(fItems.begin(), fItems.end(), [this](const auto& a, const auto& b) {
    return LayerIdx(a->Layer()) < LayerIdx(b->Layer());
  });
}

void TKVNBaseLabel::FindBackImageLayer()
{
  fIdxBack = -1;
  // Searched from the last layer down, so with visible image layers 2 and 5 the result is 5,
  // counted from 1.
  for (std::int32_t i = LayersCount(); i >= 1; --i) {
    const TZOLayerOpts o = fLayers[static_cast<std::size_t>(i - 1)]->Options();
    if (o.Contains(TZOLayerOp::lopVisible) &&
        (o.Contains(TZOLayerOp::lopImage) || o.Contains(TZOLayerOp::lopMap))) {
      fIdxBack = i;
      fNeedReadImg = true;
      return;
    }
  }
}

// ---------------------------------------------------------------- selection

void TKVNBaseLabel::AddToSelection(TKVNBaseItem* aValue, bool aNotify)
{
  if (aValue == nullptr) return;
  // The state and the list are updated before the handler runs. Duplicates are not filtered.
  aValue->fState = TZORItemState::isSelected;
  fSelection.push_back(aValue);
  if (fOnSelectItem) fOnSelectItem(this, aValue);
  if (aNotify) NotifyObservers(TZONotice::noSelection);
}

void TKVNBaseLabel::ClearSelection(bool aNotify)
{
  ResetMultiDrag();
  if (!fSelection.empty()) {
    // Handlers run while fSelection is still being walked, so they must not add to it or clear it.
    for (TKVNBaseItem* item : fSelection) {
      item->fState = TZORItemState::isNormal;
      if (fOnUnSelectItem) fOnUnSelectItem(this, item);
    }
    for (TKVNBaseItem* link : fLinks) link->fState = TZORItemState::isNormal;
    fSelection.clear();
    fLinks.clear();
    fSelPoint.clear();
  }
  if (aNotify) NotifyObservers(TZONotice::noSelection);
}
