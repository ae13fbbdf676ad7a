// Managing the document's layers, dimension styles, symbol definitions and
// counters: adding, exchanging and deleting layers, the active dimension
// style, lookups by name, id and Guid, and removing counters.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/base_lib_symbol.h"
#include "document/counter.h"
#include "document/dim_style.h"
#include "document/item_services.h"
#include "document/layer.h"
#include "document/symbol_list.h"
#include "foundation/errors.h"
#include "foundation/interfaces.h"
#include "foundation/msg.h"

#include <QStringList>

#include <algorithm>

namespace {

bool SameText(const QString& a, const QString& b)
{
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---------------------------------------------------------------- names

void TKVNBaseLabel::GetLayersNames(QStringList& List) const
{
  List.clear();
  List.reserve(LayersCount());
  for (const auto& layer : fLayers) List.append(layer->Name());
}

void TKVNBaseLabel::GetDimStylesNames(QStringList& List) const
{
  List.clear();
  List.reserve(DimStylesCount());
  for (const auto& style : fDimStyles) List.append(style->Name());
}

TZORRefLine TKVNBaseLabel::GetRefLine(std::int32_t aIndex) const
{
  // Counted from 1, like the other lists of the document.
  if (aIndex < 1 || aIndex > static_cast<std::int32_t>(fRefLines.size())) return {};
  return fRefLines[static_cast<std::size_t>(aIndex - 1)];
}

void TKVNBaseLabel::ClearRefLines()
{
  fNumRefLines = 0;
  for (TZORRefLine& line : fRefLines) line.Reset();
}

// ---------------------------------------------------------------- layers

TKVNLayer* TKVNBaseLabel::AddLayer()
{
  TKVNLayer* layer = TKVNLayer::Create(*this);
  layer->SetName(TKVNMsg::GetInfoValue(QStringLiteral("NewLayer")));
  fModified = true;
  return layer;
}

bool TKVNBaseLabel::ExchangeLayers(std::int16_t aIdx1, std::int16_t aIdx2)
{
  const auto valid = [this](std::int16_t i) { return i >= 2 && i <= LayersCount(); };
  if (!valid(aIdx1) || !valid(aIdx2)) return false;
  std::swap(fLayers[static_cast<std::size_t>(aIdx1 - 1)], fLayers[static_cast<std::size_t>(aIdx2 - 1)]);
  // The active layer is kept by its place in the list: it follows its layer,
  // or new items would go to the layer that took that place (maybe a hidden
  // one).
  if (fActiveLayer == aIdx1 - 1)
    fActiveLayer = aIdx2 - 1;
  else if (fActiveLayer == aIdx2 - 1)
    fActiveLayer = aIdx1 - 1;
  SortItemsZLayer();
  FindBackImageLayer();
  if (aIdx1 != aIdx2) fModified = true;
  return true;
}

TKVNLayer* TKVNBaseLabel::LayerByKey(std::uint64_t aKey) const
{
  const auto it = std::find_if(fLayers.begin(), fLayers.end(), [aKey](const auto& l) { return l->Key() == aKey; });
  return it == fLayers.end() ? nullptr : it->get();
}

void TKVNBaseLabel::PutOnRecordedLayer(TKVNBaseItem& aItem, std::uint64_t aLayerKey)
{
  if (aLayerKey == 0 || fLayers.empty()) return;
  TKVNLayer* layer = LayerByKey(aLayerKey);
  aItem.fLayer = layer != nullptr ? layer : fLayers.front().get();
}

bool TKVNBaseLabel::DeleteLayer(std::int16_t aIdx)
{
  if (aIdx < 2 || aIdx > LayersCount()) return false;
  const std::int32_t pos = aIdx - 1;
  TKVNLayer* base = fLayers.front().get();
  TKVNLayer* gone = fLayers[static_cast<std::size_t>(pos)].get();
  for (const auto& item : fItems)
    if (item->Layer() == gone) item->fLayer = base;
  // The active layer keeps being the same layer when it lay above the
  // deleted one; the base layer takes over when it was the deleted one.
  if (fActiveLayer == pos)
    fActiveLayer = 0;
  else if (fActiveLayer > pos)
    --fActiveLayer;
  std::unique_ptr<TKVNLayer> owned = std::move(fLayers[static_cast<std::size_t>(pos)]);
  fLayers.erase(fLayers.begin() + pos);
  ForgetLayers({owned.get()});
  owned.reset();
  SortItemsZLayer();
  FindBackImageLayer();
  fModified = true;
  return true;
}

// ---------------------------------------------------------------- dimension styles

bool TKVNBaseLabel::SetActiveDimStyle(const QString& aName)
{
  for (std::int32_t i = 0; i < DimStylesCount(); ++i)
    if (i != fActiveDimStyle && SameText(fDimStyles[static_cast<std::size_t>(i)]->Name(), aName)) {
      fActiveDimStyle = i;
      return true;
    }
  return false;
}

TKVNDimStyle* TKVNBaseLabel::DimStyleByID(std::int16_t aID) const
{
  const auto it = std::find_if(fDimStyles.begin(), fDimStyles.end(), [aID](const auto& s) { return s->ID() == aID; });
  return it == fDimStyles.end() ? nullptr : it->get();
}

TKVNDimStyle* TKVNBaseLabel::DimStyleForItem(std::int16_t aID) const
{
  TKVNDimStyle* style = DimStyleByID(aID);
  return style != nullptr ? style : GetDimStyle(1);
}

void TKVNBaseLabel::ResetDimStyles()
{
  for (const auto& style : fDimStyles) style->fChanged = false;
}

bool TKVNBaseLabel::DeleteActiveDimStyle()
{
  TKVNDimStyle* active = ActiveDimStyle();
  if (active == nullptr) return false;
  if (active->ID() == 1) throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("DelDefStyle")));
  TKVNDimStyle* first = fDimStyles.front().get();
  for (const auto& item : fItems)
    if (auto* dim = dynamic_cast<IZORDimStyled*>(item.get()); dim != nullptr && dim->GetDimStyle() == active)
      dim->SetDimStyle(first);
  fDimStyles.erase(fDimStyles.begin() + fActiveDimStyle);
  fActiveDimStyle = 0;
  fModified = true;
  return true;
}

// ---------------------------------------------------------------- symbol definitions

bool TKVNBaseLabel::SelectSymbolByGuid(const QString& aGuid)
{
  TKVNBaseLibSymbol* listed = fSymbols.Find(aGuid);
  if (listed == nullptr) return false;
  SetCurrentLibSym(listed);
  return true;
}

bool TKVNBaseLabel::FindSymbolByGuid(const QString& aGuid)
{
  return SelectSymbolByGuid(aGuid);
}

TKVNBaseLibSymbol* TKVNBaseLabel::AddSymbol(std::unique_ptr<TKVNBaseLibSymbol> aSymbol)
{
  if (aSymbol == nullptr) return nullptr;
  // A definition already held stays (and becomes current); the new copy goes.
  if (SelectSymbolByGuid(aSymbol->Guid())) return fCurrentLibSym;
  fCurrentLibSym = ListSymbol(std::move(aSymbol));
  return fCurrentLibSym;
}

namespace {

// A definition that joins the list: no item places it yet (an item binds
// to a listed definition only), and its extents are worked out.
TKVNBaseLibSymbol* JoinedSymbolList(TKVNBaseLibSymbol* aSymbol)
{
  if (aSymbol == nullptr) return nullptr;
  aSymbol->SetUsed(false);
  aSymbol->CalcBounds();
  aSymbol->CalcOrigin();
  return aSymbol;
}

}  // namespace

TKVNBaseLibSymbol* TKVNBaseLabel::ChooseSymbol(std::unique_ptr<TKVNBaseLibSymbol> aSymbol)
{
  if (aSymbol == nullptr) return nullptr;
  if (SelectSymbolByGuid(aSymbol->Guid())) return fCurrentLibSym;
  if (fCurrentLibSym != nullptr && GuidKey(fCurrentLibSym->Guid()) == GuidKey(aSymbol->Guid())) return fCurrentLibSym;
  // Kept aside as a save keeps the current definition it leaves out, with a
  // place after every definition listed so far: the first symbol placed
  // lists it there (SymbolForItem). Until then no file holds it.
  TKVNBaseLibSymbol* chosen = JoinedSymbolList(aSymbol.get());
  fSetAsideSymbols.Put({std::move(aSymbol), fSymbols.ReserveRank()}, fCurrentLibSym);
  fCurrentLibSym = chosen;
  return chosen;
}

TKVNBaseLibSymbol* TKVNBaseLabel::ListSymbol(std::unique_ptr<TKVNBaseLibSymbol> aSymbol)
{
  return JoinedSymbolList(fSymbols.Append(std::move(aSymbol)));
}

TKVNBaseLibSymbol* TKVNBaseLabel::ListSymbol(TKVNSymbolList::TTaken aTaken)
{
  return JoinedSymbolList(fSymbols.Restore(std::move(aTaken)));
}

TKVNBaseLibSymbol* TKVNBaseLabel::SymbolForItem(const QString& aGuid)
{
  if (TKVNBaseLibSymbol* listed = fSymbols.Find(aGuid)) return listed;
  // Back where it stood, so that the next file is the one of before.
  if (TKVNSymbolList::TTaken kept = fSetAsideSymbols.Take(aGuid); kept.Symbol != nullptr)
    return ListSymbol(std::move(kept));
  // The clipboard keeps its copy for the next paste.
  if (TKVNBaseLibSymbol* copied = fClipSymbols.Find(aGuid)) return ListSymbol(copied->Clone());
  return nullptr;
}

bool TKVNBaseLabel::UsedSymbolsMarked() const
{
  return fUsesMarked.Valid && fUsesMarked.Items == fItemsGeneration && fUsesMarked.Bindings == fSymbolBindings;
}

bool TKVNBaseLabel::UnlistSymbol(const QString& aGuid, std::int64_t aRank)
{
  const TKVNBaseLibSymbol* listed = fSymbols.Find(aGuid);
  if (listed == nullptr || fSymbols.RankOf(aGuid) != aRank) return false;
  // An undo takes out every definition its paste brought in, one after the
  // other with nothing changed between: the uses are worked out once.
  if (!UsedSymbolsMarked()) MarkUsedSymbols();
  if (listed->Used()) return false;
  SetSymbolAside(fSymbols.Take(aGuid));
  return true;
}

bool TKVNBaseLabel::RelistSymbol(const QString& aGuid, std::int64_t aRank)
{
  if (fSymbols.Find(aGuid) != nullptr) return false;
  TKVNSymbolList::TTaken kept = fSetAsideSymbols.Take(aGuid, aRank);
  return kept.Symbol != nullptr && ListSymbol(std::move(kept)) != nullptr;
}

void TKVNBaseLabel::SetSymbolAside(TKVNSymbolList::TTaken aTaken)
{
  // One Guid is one definition: the one set aside last is kept, but the
  // current one never goes.
  fSetAsideSymbols.Put(std::move(aTaken), fCurrentLibSym);
}

void TKVNBaseLabel::ForgetSetAsideSymbols()
{
  fSetAsideSymbols.Forget(fCurrentLibSym);
}

// ---------------------------------------------------------------- counters

TKVNCounter* TKVNBaseLabel::FindCounter(const QString& coName) const
{
  const auto it = std::find_if(fCounters.begin(), fCounters.end(),
                               [&coName](const auto& c) { return SameText(c->Name(), coName); });
  return it == fCounters.end() ? nullptr : it->get();
}

bool TKVNBaseLabel::CounterName(const QString& coName, const TKVNCounter* aCounter) const
{
  return std::any_of(fCounters.begin(), fCounters.end(), [&](const auto& c) {
    return c.get() != aCounter && SameText(c->Name(), coName);
  });
}

void TKVNBaseLabel::CounterValue(const QString& aName, QString& aText) const
{
  const TKVNCounter* counter = FindCounter(aName);
  aText = counter != nullptr ? counter->Value() : QString();
}

bool TKVNBaseLabel::RemoveCounter(TKVNCounter* aCounter)
{
  const auto it =
      std::find_if(fCounters.begin(), fCounters.end(), [aCounter](const auto& c) { return c.get() == aCounter; });
  if (it == fCounters.end()) return false;
  // Bound names are compared exactly, as the bindings store them.
  for (const auto& item : fItems)
    if (auto* data = dynamic_cast<IZORData*>(item.get());
        data != nullptr && data->FillType() == TZORFillType::ftCounter && data->FillName() == aCounter->Name())
      data->SetData(TZORFillType::ftNone, QString(), QString());
  fCounters.erase(it);
  fModified = true;
  return true;
}
