// The document's lifecycle, clearing, properties, tool-state entry points and
// the few operations it implements for its descendants.

#include "document/base_label.h"

#include "document/back_surf.h"
#include "document/base_item.h"
#include "document/base_lib_symbol.h"
#include "document/counter.h"
#include "document/crossings.h"
#include "document/data.h"
#include "document/dim_style.h"
#include "document/intersect_thread.h"
#include "document/layer.h"
#include "document/mapping.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "document/settings.h"
#include "foundation/act.h"
#include "foundation/errors.h"
#include "foundation/msg.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

TKVNBaseLabel::TKVNBaseLabel()
{
  fPrintInfo = std::make_unique<TKVNBasePrintInfo>(*this);
  fData = std::make_unique<TKVNData>(*this);
  fMeasure = std::make_unique<TKVNMeasure>(*this);
  fMapping = std::make_unique<TKVNMapping>(*this);
  fBackSurf = std::make_unique<TKVNBackSurf>(*this, true);
  fSettings = std::make_unique<TKVNSettings>(*this);
  TKVNLayer::Create(*this, TKVNMsg::GetPropValue(QStringLiteral("Default")), 0xFF000000, 0xFFFFFFFF);
  fActiveLayer = 0;
  AddDefaultDimStyle();
}

void TKVNBaseLabel::AddDefaultDimStyle()
{
  TKVNDimStyle::Create(*this, TKVNMsg::GetPropValue(QStringLiteral("Default")), 0xFF808080, 0xFF808080, true, false);
  fActiveDimStyle = 0;
}

TKVNBaseLabel::~TKVNBaseLabel()
{
  fDestroying = true;
  StopIntersections();
  fMemCopy.clear();
  // Views that outlive the document hear of it, so that none keeps a
  // dangling reference.
  const std::vector<IZOObserver*> observers = std::move(fObservers);
  fObservers.clear();
  for (IZOObserver* o : observers) o->DocumentDestroyed();
  Clear({TZORClear::cleAll, TZORClear::cleBaseLayer, TZORClear::cleBaseStyle}, false);
}

std::int32_t TKVNBaseLabel::NextID()
{
  if (fMaxID > kMaxItemID || fMaxID < 0)
    throw EZORError(QStringLiteral("The document has given every item id there is; save it and open it again."));
  return fMaxID++;
}

void TKVNBaseLabel::CheckReadID(std::int64_t aID)
{
  if (aID < 0 || aID > kMaxItemID)
    throw EZORReadError(QStringLiteral("item id %1 is outside 0 to %2").arg(aID).arg(kMaxItemID));
}

// ---------------------------------------------------------------- lifecycle and content

void TKVNBaseLabel::New()
{
  Clear({TZORClear::cleAll}, true);
  fMeasure->Reset();
}

void TKVNBaseLabel::Clear(TZORClearOpts aValue, bool aPaint)
{
  using enum TZORClear;
  const auto has = [&aValue](std::initializer_list<TZORClear> aMembers) {
    return std::any_of(aMembers.begin(), aMembers.end(), [&aValue](TZORClear m) { return aValue.Contains(m); });
  };
  bool changed = false;

  if (has({cleAll, cleUndoRedo})) {
    fUnReID = 0;
    while (!fUndo.empty()) fUndo.pop_back();
    while (!fRedo.empty()) fRedo.pop_back();
    ForgetSetAsideSymbols();  // no item can come back to name them
    if (!fDestroying && fOnUndoRedoEvent) fOnUndoRedoEvent(this, true, true);
  }

  if (has({cleAll, cleItems, cleSelection})) {
    changed = !fSelection.empty();
    for (TKVNBaseItem* item : fSelection) item->fState = TZORItemState::isNormal;
    for (TKVNBaseItem* link : fLinks) link->fState = TZORItemState::isNormal;
    fSelPoint.clear();
    fSelection.clear();
    fLinks.clear();
    if (!fDestroying) NotifyObservers(TZONotice::noTextEditReset);
  }

  if (has({cleAll, cleSymbols})) {
    fCurrentLibSym = nullptr;
    fSymbols.Clear();
    fUsesMarked.Valid = false;
  }

  if (has({cleAll, cleItems})) {
    // Commands name items by internal id and the ids start again at 1: a
    // history of the items going now would act on the next ones.
    ForgetSetAsideSymbols();
    if (!fUndo.empty() || !fRedo.empty()) {
      fUndo.clear();
      fRedo.clear();
      if (!fDestroying && fOnUndoRedoEvent) fOnUndoRedoEvent(this, true, true);
    }
    std::lock_guard lock(fCriticalSection);
    fIntersect.clear();
    ++fIntersectGen;  // a pass under way crosses items that are going
    fMaxID = 1;
    fCalcs.clear();
    if (!fItems.empty()) changed = true;
    TKVNBaseItem::DestroyAll(fItems);
    fItemIndex.Clear();
    fProvisionalNames.Clear();
    fAdded = {};
  }

  if (has({cleAll, clePreview})) fPreview.clear();

  if (aValue.Contains(cleAll)) {
    // The sources themselves go, with the entries built from them and the
    // last print run; the host's data sets, the value lists and the
    // questions stay.
    fData->ClearSources();
    fPrintInfo->ClearRun();
    fCalcs.clear();
    // A cleared document is a new one, with no file yet.
    fDocumentFolder.clear();
  }

  const bool dropLayers = has({cleAll, cleLayers});
  const bool dropBaseLayer = aValue.Contains(cleBaseLayer);
  if (dropLayers || dropBaseLayer) {
    TKVNLayer* active = ActiveLayer();
    std::vector<std::unique_ptr<TKVNLayer>> removed;
    if (dropLayers)
      while (fLayers.size() > 1) {
        removed.push_back(std::move(fLayers.back()));
        fLayers.pop_back();
      }
    if (dropBaseLayer && !fLayers.empty()) {
      removed.push_back(std::move(fLayers.front()));
      fLayers.erase(fLayers.begin());
    }
    std::vector<TKVNLayer*> gone;
    for (const auto& l : removed) gone.push_back(l.get());
    ForgetLayers(gone);
    const std::int16_t idx = LayerIdx(active);
    fActiveLayer = idx < 0 ? 0 : idx;
    FindBackImageLayer();
  }

  if (has({cleAll, cleCounters}))
    while (!fCounters.empty()) fCounters.pop_back();

  const bool dropStyles = has({cleAll, cleDimStyles});
  const bool dropBaseStyle = aValue.Contains(cleBaseStyle);
  if (dropStyles || dropBaseStyle) {
    TKVNDimStyle* active = ActiveDimStyle();
    if (dropStyles)
      while (fDimStyles.size() > 1) fDimStyles.pop_back();
    if (dropBaseStyle && !fDimStyles.empty()) fDimStyles.erase(fDimStyles.begin());
    const std::int16_t idx = DimIdx(active);
    fActiveDimStyle = idx < 0 ? 0 : idx;
  }

  if (aValue.Contains(cleValList)) fData->ClearListVal();
  if (aValue.Contains(cleAskList)) fData->ClearAskList();

  fModified = false;
  if (changed && aPaint) NotifyObservers(TZONotice::noSelection);
}

void TKVNBaseLabel::ForgetLayers(const std::vector<TKVNLayer*>& aRemoved, bool aItems)
{
  if (aRemoved.empty()) return;
  const auto removed = [&aRemoved](const TKVNLayer* l) {
    return std::find(aRemoved.begin(), aRemoved.end(), l) != aRemoved.end();
  };
  // Items of a removed layer would otherwise point at a freed layer.
  TKVNLayer* base = fLayers.empty() ? nullptr : fLayers.front().get();
  if (aItems)
    for (auto* list : {&fItems, &fPreview})
      for (const auto& item : *list)
        if (removed(item->fLayer)) item->fLayer = base;
  if (removed(fGMLMapLayer)) fGMLMapLayer = nullptr;
  if (removed(fGMLParcelLayer)) fGMLParcelLayer = nullptr;
  // A map picture awaited for layers that are all gone (a load or a new
  // document took them) has nowhere to go: the request ends, so that its
  // units and scale are not put onto the document open when it arrives.
  if (fGMLMapPending && fGMLMapLayer == nullptr && fGMLParcelLayer == nullptr) fGMLMapPending = false;
}

void TKVNBaseLabel::Assign(const TKVNBaseLabel& aSource)
{
  if (&aSource == this) return;
  fOptions = aSource.fOptions;
  fData->Assign(*aSource.fData);
  fBackSurf->Assign(*aSource.fBackSurf);
  fMeasure->Assign(*aSource.fMeasure);
  fImageFolder = aSource.fImageFolder;
  fOpenImgFolder = aSource.fOpenImgFolder;
  fLibraryFolder = aSource.fLibraryFolder;
}

void TKVNBaseLabel::Loaded()
{
  fComponentLoading = false;
  if (!fLngFileName.isEmpty()) TKVNMsg::LoadResources(fLngFileName);
  fInfo = TAct::Reset();
  FireInfoEvent(true);
  if (!fData->Json().isEmpty()) fData->LoadJson();
}

// ---------------------------------------------------------------- properties

void TKVNBaseLabel::SetMeasure(const TKVNMeasure* aValue)
{
  if (aValue) fMeasure->Assign(*aValue);
}

void TKVNBaseLabel::SetMapping(const TKVNMapping* aValue)
{
  if (aValue) fMapping->Assign(*aValue);
}

void TKVNBaseLabel::SetBackSurf(const TKVNBackSurf* aValue)
{
  if (aValue) fBackSurf->Assign(*aValue);
}

void TKVNBaseLabel::SetSettings(const TKVNSettings* aValue)
{
  if (aValue) fSettings->Assign(*aValue);
}

void TKVNBaseLabel::SetData(const TKVNData* aValue)
{
  if (aValue) fData->Assign(*aValue);
}

void TKVNBaseLabel::SetUnits(TZORUnits aValue)
{
  using enum TZORUnits;
  if (aValue == fUnits) return;
  fUnits = aValue;
  if (IsLoadingOrReading()) return;
  const bool labelSheet =
      fEditorMode == TZOREditorMode::emLabelling || fEditorMode == TZOREditorMode::emFlowChart;
  if (labelSheet && (aValue == unDM || aValue == unM || aValue == unFt || aValue == unYd)) fUnits = unMM;
  NotifyObservers(TZONotice::noUnitsChanged);
  bool measured = false;
  for (const auto& item : fItems)
    if (item->ItemType() == TZORItemType::itArrowLine && item->TextMeasure()) {
      item->Recalc(1);
      measured = true;
    }
  if (measured) {
    fUpdate = true;
    NotifyObservers(TZONotice::noRepaint);
  }
}

void TKVNBaseLabel::SetEditorMode(TZOREditorMode aValue)
{
  using enum TZOREditorMode;
  if (aValue == fEditorMode) return;
  fEditorMode = aValue;
  const bool quiet = IsLoadingOrReading();
  if (!quiet)
    fMeasure->SetLabelName(aValue == emLabelling ? TKVNMsg::GetInfoValue(QStringLiteral("LabelName"))
                                                 : TKVNMsg::GetInfoValue(QStringLiteral("DrawingName")));
  if (aValue == emLabelling || aValue == emFlowChart) fMeasure->fDrawScale = 1;
  if (aValue != emLabelling) fMeasure->SetContinousPaper(true);
  if (!quiet) {
    NotifyObservers(TZONotice::noSheetChanged);
    NotifyObservers(TZONotice::noUnitsChanged);
  }
}

void TKVNBaseLabel::SetLayerZOrder(bool aValue)
{
  if (aValue == fLayerZOrder) return;
  fLayerZOrder = aValue;
  // The file keeps the order of the items, not the flag: the document has
  // changed when the sort moves an item.
  std::vector<const TKVNBaseItem*> before;
  before.reserve(fItems.size());
  for (const auto& item : fItems) before.push_back(item.get());
  SortItemsZLayer();
  for (std::size_t i = 0; i < before.size(); ++i)
    if (fItems[i].get() != before[i]) {
      fModified = true;
      break;
    }
}

void TKVNBaseLabel::SetLanguageFileName(const QString& aValue)
{
  if (aValue == fLngFileName) return;
  fLngFileName = aValue;
  if (!aValue.isEmpty()) TKVNMsg::LoadResources(aValue);
}

void TKVNBaseLabel::SetCurrentLibSym(TKVNBaseLibSymbol* aValue)
{
  if (aValue == nullptr || aValue == fCurrentLibSym) return;
  fCurrentLibSym = aValue;
  aValue->CalcBounds();
  aValue->CalcOrigin();
}

// ---------------------------------------------------------------- tool state

TZOREdAction TKVNBaseLabel::Action() const
{
  return TAct::CurAction;
}

TZOREdState TKVNBaseLabel::EditorState() const
{
  return TAct::State;
}

void TKVNBaseLabel::SetAction(TZOREdAction aValue)
{
  using enum TZOREdAction;
  if (aValue != eaMove && aValue != eaMoveText) {
    ResetMultiDrag();
    CloseDragGroup();
  }
  if (aValue == eaEdText) {
    const TKVNBaseItem* first = Select();
    if (first == nullptr || !first->EditsAsText()) {
      fInfo = TAct::Reset();
      FireInfoEvent(true);
      return;
    }
  }
  if (aValue == eaSymbol) {
    if (aValue != TAct::CurAction) {
      fInfo = TAct::SetCurAction(aValue);
      FireInfoEvent(true);
    }
    NotifyObservers(TZONotice::noSymbolTool);
    return;
  }
  // A tool chosen again starts over too: a point it picked before (a click
  // beside the label leaves it waiting) is not the first of the next figure.
  fInfo = TAct::SetCurAction(aValue);
  NotifyObservers(TZONotice::noToolChanged);
  FireInfoEvent(true);
}

void TKVNBaseLabel::ResetAction()
{
  // A drag left by Esc gets no release: its undo group ends here.
  CloseDragGroup();
  fInfo = TAct::Reset();
  ClearSelection(false);
  NotifyObservers(TZONotice::noToolReset);
  FireInfoEvent(true);
}

void TKVNBaseLabel::FireInfoEvent(bool checkEditors)
{
  using enum TZORMoveType;
  if (TAct::CurAction == TZOREdAction::eaMove &&
      (TAct::MoveType == mtBezier || TAct::MoveType == mtBezierCtrl || TAct::MoveType == mtPolyPoint))
    NotifyObservers(TZONotice::noPointDragged);
  if (fOnInfoMsg && (!checkEditors || fConEditors)) fOnInfoMsg(this, fInfo.aAction, fInfo.sState);
}

void TKVNBaseLabel::ResetMultiDrag()
{
  fMultiDragHasLast = false;
  fMultiDragLastX = 0;
  fMultiDragLastY = 0;
}

// ---------------------------------------------------------------- diagram import

namespace {
TZORDiagramLoader& DiagramLoader()
{
  static TZORDiagramLoader loader;
  return loader;
}
}  // namespace

void TKVNBaseLabel::RegisterDiagramLoader(TZORDiagramLoader aLoader)
{
  DiagramLoader() = std::move(aLoader);
}

bool TKVNBaseLabel::LoadFromDiagramText(const QString& aText, TZORDiagramFormat aFormat,
                                        std::vector<TZORDiagramDiagnostic>* aNotes)
{
  const TZORDiagramLoader& loader = DiagramLoader();
  return loader ? loader(*this, aText, aFormat, aNotes) : false;
}

// ---------------------------------------------------------------- intersection worker

namespace {
constexpr std::size_t kCrossFetchAhead = 16;
constexpr std::size_t kCrossFetchBytes = 512;
}  // namespace

void TKVNBaseLabel::CheckIntersetions()
{
  if (fCrossingsHeld > 0) {
    // The points of the state before go now; its shapes are copied once,
    // when the hold ends.
    std::lock_guard lock(fCriticalSection);
    ++fIntersectGen;
    fIntersect.clear();
    fCrossingsOwed = true;
    return;
  }
  if (!fThread) {
    fThread = TIntersectThread::Acquire([this](std::uint64_t aGeneration, std::vector<TIntSecPoint>&& aPoints) {
      std::lock_guard lock(fCriticalSection);
      if (aGeneration == fIntersectGen) fIntersect = std::move(aPoints);
    });
  }
  std::vector<TCrossShape> shapes = fThread->Buffer();
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(fCriticalSection);
    generation = ++fIntersectGen;
    fIntersect.clear();
    shapes.reserve(fItems.size());
    std::size_t used = 0;
    for (std::size_t i = 0; i < fItems.size(); ++i) {
      // After a load of many items, this pass starts where none of them is
      // in the cache any more: the whole of an item well ahead is fetched
      // (the visibility test and the shape read fields all over it).
      if (i + kCrossFetchAhead < fItems.size()) {
        const char* ahead = reinterpret_cast<const char*>(fItems[i + kCrossFetchAhead].get());
        for (std::size_t line = 0; line < kCrossFetchBytes; line += 64) __builtin_prefetch(ahead + line);
      }
      const auto& item = fItems[i];
      if (!item->IsVisible()) continue;
      // Filled in place, over a shape of an earlier snapshot where there is
      // one: the snapshot of a load writes each shape once.
      TCrossShape& shape = used < shapes.size() ? shapes[used] : shapes.emplace_back();
      if (CrossShapeOf(*item, shape)) ++used;
    }
    shapes.resize(used);
  }
  fThread->Request(std::move(shapes), generation);
}

TKVNBaseLabel::TPassHold::TPassHold(TKVNBaseLabel& aLabel, std::int32_t& aHeld, bool& aOwed,
                                     void (TKVNBaseLabel::*aPass)())
    : fLabel(aLabel), fHeld(aHeld), fOwed(aOwed), fPass(aPass), fErrors(std::uncaught_exceptions())
{
  ++fHeld;
}

TKVNBaseLabel::TPassHold::~TPassHold() noexcept(false)
{
  if (--fHeld > 0 || !std::exchange(fOwed, false)) return;
  if (std::uncaught_exceptions() == fErrors) {
    (fLabel.*fPass)();
    return;
  }
  // Left by an error: that error is the one the caller hears.
  try {
    (fLabel.*fPass)();
  } catch (...) {
  }
}

TKVNBaseLabel::TCrossingsHold::TCrossingsHold(TKVNBaseLabel& aLabel)
    : TPassHold(aLabel, aLabel.fCrossingsHeld, aLabel.fCrossingsOwed, &TKVNBaseLabel::CheckIntersetions)
{
}

TKVNBaseLabel::TGripsHold::TGripsHold(TKVNBaseLabel& aLabel)
    : TPassHold(aLabel, aLabel.fGripsHeld, aLabel.fGripsHeldOwed, &TKVNBaseLabel::FillSelPoints)
{
}

void TKVNBaseLabel::RemoveIntersections(const std::unordered_set<std::int32_t>& aInIDs)
{
  bool again = false;
  {
    std::lock_guard lock(fCriticalSection);
    std::erase_if(fIntersect,
                  [&aInIDs](const TIntSecPoint& p) { return aInIDs.contains(p.ID1()) || aInIDs.contains(p.ID2()); });
    // A pass under way still crosses the item: its points would name it.
    again = fThread && fThread->Busy();
    if (again) ++fIntersectGen;
  }
  if (again) CheckIntersetions();
}

void TKVNBaseLabel::StopIntersections()
{
  // The worker stays for the next document (or the next load).
  TIntersectThread::Release(std::move(fThread));
}

bool TKVNBaseLabel::WaitIntersections(std::int32_t aMilliseconds) const
{
  return !fThread || fThread->WaitIdle(std::chrono::milliseconds(aMilliseconds));
}

std::vector<TIntSecPoint> TKVNBaseLabel::Intersections() const
{
  std::lock_guard lock(fCriticalSection);
  return fIntersect;
}

// ---------------------------------------------------------------- operations of descendants

void TKVNBaseLabel::ComposeImage(const QString&, const QString&, std::int32_t, std::int32_t, std::int32_t)
{
  throw ENotSupportedException(QStringLiteral("Map composition is not implemented by this Korvane class"));
}
