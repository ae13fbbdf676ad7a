// The document's part of the binary document (header, layers, dimension
// styles and counters), the load bracket every load and paste runs through,
// the binding of what was read, the purge of unused symbol definitions and
// the internal clipboard.

#include "document/back_surf.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/base_lib_symbol.h"
#include "document/counter.h"
#include "document/data.h"
#include "document/dim_style.h"
#include "document/document_format.h"
#include "document/item_services.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "document/reference_binding.h"
#include "document/settings.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "foundation/ordinals.h"
#include "items/geometry/base_link.h"
#include "items/text/base_symbol.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

using namespace kvn::docfmt;

// ---------------------------------------------------------------- binary header and sections

void TKVNBaseLabel::WriteHeader(TZORBinaryWriter& aWriter)
{
  aWriter.WriteInt32(kDocumentVersion);
  aWriter.WriteInt16(static_cast<std::int16_t>(Ord(fEditorMode)));
  aWriter.WriteInt16(static_cast<std::int16_t>(Ord(fUnits)));
  aWriter.WriteInt32(Ord(fAngle));
  fMeasure->WriteData(aWriter);
  fBackSurf->WriteData(aWriter);
  fSettings->WriteData(aWriter);
  fPrintInfo->WriteData(aWriter);
  fData->WriteData(aWriter);
}

void TKVNBaseLabel::WriteLayers(TZORBinaryWriter& aWriter)
{
  aWriter.WriteInt32(LayersCount());
  for (const auto& layer : fLayers) layer->WriteData(aWriter);
  if (KeepsDimStyles(fEditorMode)) {
    aWriter.WriteInt32(DimStylesCount());
    for (const auto& style : fDimStyles) style->WriteData(aWriter);
  } else {
    aWriter.WriteInt32(0);
  }
  aWriter.WriteInt32(CounterCount());
  for (const auto& counter : fCounters) counter->WriteData(aWriter);
}

void TKVNBaseLabel::ClearForRead()
{
  Clear(kReadClear, true);
  fPrintInfo->ResetDocumentValues();
}

void TKVNBaseLabel::ReadHeader(TZORBinaryReader& aReader)
{
  ClearForRead();
  fReadedVer = aReader.ReadInt32();
  if (const QString problem = VersionProblem(fReadedVer, kDocumentVersion); !problem.isEmpty()) aReader.Fail(problem);
  fEditorMode = CheckedOrdinal(aReader, aReader.ReadInt16(), TZOREditorMode::emInteractive, "editor mode");
  if (KeepsDimStyles(fEditorMode)) Clear({TZORClear::cleBaseStyle}, true);
  fUnits = CheckedOrdinal(aReader, aReader.ReadInt16(), TZORUnits::unYd, "unit");
  fAngle = fReadedVer >= kAngleVersion ? CheckedOrdinal(aReader, aReader.ReadInt32(), TZORAngle::ag270, "quarter turn")
                                       : TZORAngle::ag0;
  fMeasure->ReadData(fReadedVer, aReader);
  fBackSurf->ReadData(fReadedVer, aReader);
  fSettings->ReadData(fReadedVer, aReader);
  fPrintInfo->ReadData(fReadedVer, aReader);
  fData->ReadData(fReadedVer, aReader);
}

void TKVNBaseLabel::ReadLayers(TZORBinaryReader& aReader)
{
  // Each record takes several bytes; a count beyond what remains is corrupt.
  for (std::int32_t n = aReader.ReadCount(); n > 0; --n) TKVNLayer::Create(*this)->ReadData(fReadedVer, aReader);
  for (std::int32_t n = aReader.ReadCount(); n > 0; --n)
    TKVNDimStyle::Create(*this, false)->ReadData(fReadedVer, aReader);
  for (std::int32_t n = aReader.ReadCount(); n > 0; --n) TKVNCounter::Create(*this)->ReadData(fReadedVer, aReader);
}

void TKVNBaseLabel::CheckReadContent() const
{
  if (fLayers.empty()) throw EZORReadError(QStringLiteral("the document has no layers"));
  if (fDimStyles.empty()) throw EZORReadError(QStringLiteral("the drawing has no dimension styles"));
}

// ---------------------------------------------------------------- load bracket

void TKVNBaseLabel::BeginLoad(bool aPaste)
{
  using enum TKorvaneState;
  if (!aPaste) {
    fMaxID = 1;
    ClearRefLines();
    Clear({TZORClear::cleAll}, true);
  }
  fUndoOpt = fOptions.Contains(TKorvaneOption::loUndoRedo);
  fPastedIDs.clear();
  fRenumberedIDs.clear();
  fLoadedRefs.clear();
  fNotingRefs = !aPaste;
  if (aPaste) fStates.Include(lsPaste);
  fStates |= TKorvaneStateOptions{lsUpdating, lsReading, lsUpdateMeasure};
  fOptions.Exclude(TKorvaneOption::loUndoRedo);
  BeginUpdate(true);
}

QStringList TKVNBaseLabel::EndLoad(bool aNotifyUnits)
{
  using enum TKorvaneState;
  fIncUnReID = true;
  // The readers raised fMaxID to the largest internal id read; new items
  // take the following ids.
  const bool pasting = fStates.Contains(lsPaste);
  if (!pasting) ++fMaxID;
  fStates -= TKorvaneStateOptions{lsPaste, lsUpdating, lsReading};
  // Pasted copies draw new ids; what a load read holds the ids of its file.
  QStringList warnings;
  if (!pasting) warnings = RenumberSharedIDs();
  warnings << ResolveReferences();
  RecalcQueued();
  SortItemsZLayer();
  FindBackImageLayer();
  fModified = false;
  // What the readers of a load reported is no change of the document.
  if (!pasting) fStates.Exclude(lsModified);
  // A bad saved data text must not stop the load nor leave it half closed:
  // it is kept as read and reported.
  if (fData->SaveJson() && !fData->Json().isEmpty())
    if (QString message = fData->LoadJsonFromRecord(); !message.isEmpty()) warnings << message;
  if (fUndoOpt) fOptions.Include(TKorvaneOption::loUndoRedo);
  if (aNotifyUnits) NotifyObservers(TZONotice::noUnitsChanged);
  NotifyClosing();
  // Loaded or pasted items cross what is there.
  CheckIntersetions();
  return warnings;
}

void TKVNBaseLabel::AbortLoad()
{
  using enum TKorvaneState;
  fIncUnReID = true;
  fNotingRefs = false;
  fLoadedRefs.clear();
  fCalcs.clear();
  fStates -= TKorvaneStateOptions{lsPaste, lsUpdating, lsReading, lsNoPaint, lsUpdate, lsUpdateMeasure, lsCalc};
  fUpdate = false;
  if (fUndoOpt) fOptions.Include(TKorvaneOption::loUndoRedo);
}

TKVNRefBinding::TKVNRefBinding(TKVNBaseLabel& aDoc,
                               const std::vector<std::pair<std::int32_t, std::int32_t>>& aPastedIDs,
                               const std::unordered_set<std::int32_t>& aRenumbered)
    : fDoc(aDoc), fRenumberedIDs(aRenumbered)
{
  fPastedCopies.reserve(aPastedIDs.size());
  fPastedIDs.reserve(aPastedIDs.size());
  for (const auto& [copied, pasted] : aPastedIDs) {
    // A clipboard that gives one id to two items: the first one's copy.
    fPastedCopies.try_emplace(copied, pasted);
    fPastedIDs.insert(pasted);
  }
}

bool TKVNRefBinding::Renumbered(std::int32_t aInID) const
{
  return fRenumberedIDs.contains(aInID);
}

bool TKVNRefBinding::WasPasted(std::int32_t aInID) const
{
  return fPastedIDs.contains(aInID);
}

std::int32_t TKVNRefBinding::PastedCopy(std::int32_t aCopied) const
{
  const auto it = fPastedCopies.find(aCopied);
  return it == fPastedCopies.end() ? 0 : it->second;
}

void TKVNRefBinding::Drop(TKVNBaseItem& aItem, const QString& aWarning)
{
  fDropped.push_back(&aItem);
  if (!aWarning.isEmpty()) fWarnings << aWarning;
}

QStringList TKVNBaseLabel::ResolveReferences()
{
  TKVNRefBinding binding(*this, fPastedIDs, fRenumberedIDs);
  const auto bind = [&binding](TKVNBaseItem* item) { item->BindReferences(binding); };
  // A load binds the items it noted, while every noted place still holds
  // its item; a paste, or a list changed meanwhile, looks at every item.
  const bool noted = std::exchange(fNotingRefs, false) &&
                     std::all_of(fLoadedRefs.begin(), fLoadedRefs.end(), [this](const TNotedItem& n) {
                       return n.Index < fItems.size() && fItems[n.Index].get() == n.Item;
                     });
  if (noted)
    for (const TNotedItem& n : fLoadedRefs) bind(fItems[n.Index].get());
  else if (fAdded.Kinds & kReferringKinds)
    for (const auto& owned : fItems) bind(owned.get());
  fLoadedRefs.clear();
  FreeItems(binding.Dropped());
  fPastedIDs.clear();
  fRenumberedIDs.clear();
  return binding.Warnings();
}

QStringList TKVNBaseLabel::RenumberSharedIDs()
{
  // Commands and connectors find an item by its internal id: a damaged file
  // that gives one id to two items would have undo act on the other one.
  QStringList warnings;
  if (fItemIndex.SharedCount() == 0) return warnings;
  std::unordered_map<std::int32_t, const TKVNBaseItem*> holders;
  holders.reserve(fItems.size());
  for (const auto& owned : fItems) holders.try_emplace(owned->InID(), owned.get());
  std::int32_t lowestFree = 1;
  for (const auto& owned : fItems) {
    TKVNBaseItem* item = owned.get();
    const std::int32_t stored = item->InID();
    const TKVNBaseItem* first = holders.at(stored);
    if (first == item) continue;
    std::int32_t id = 0;
    if (fMaxID <= kMaxItemID) {
      id = NextID();
    } else {
      while (holders.contains(lowestFree)) ++lowestFree;
      id = lowestFree;
    }
    item->SetInID(id);
    holders.emplace(id, item);
    fRenumberedIDs.insert(id);
    warnings << QStringLiteral("The item %1 now has the internal id %2: its stored id %3 is held by the item %4 before it")
                    .arg(item->ID())
                    .arg(id)
                    .arg(stored)
                    .arg(first->ID());
  }
  return warnings;
}

// ---------------------------------------------------------------- symbols and clipboard

void TKVNBaseLabel::MarkUsedSymbols()
{
  // Items a step is deleting use nothing: they leave the list first.
  if (fDeletes.Open()) fDeletes.Settle();
  fSymbols.ForEach([](TKVNBaseLibSymbol& s) { s.SetUsed(false); });
  // Preview copies place definitions too.
  for (const auto* list : {&fItems, &fPreview})
    for (const auto& item : *list)
      if (const auto* placed = dynamic_cast<const TKVNBaseSymbol*>(item.get()); placed && placed->Symbol())
        placed->Symbol()->SetUsed(true);
  fUsesMarked = {true, fItemsGeneration, fSymbolBindings};
}

void TKVNBaseLabel::PurgeUnusedSymbols()
{
  MarkUsedSymbols();
  // An item that undo or redo brings back finds its definition again, and
  // the save after that writes it.
  const bool mayComeBack = !fUndo.empty() || !fRedo.empty();
  if (!mayComeBack) ForgetSetAsideSymbols();
  // One pass, whatever the number of definitions taken out.
  fSymbols.TakeUnused([](const TKVNBaseLibSymbol& s) { return !s.Used(); },
                      [this, mayComeBack](TKVNSymbolList::TTaken aTaken) {
                        // The current definition is the one the symbol tool
                        // places next: it stays current, out of the file
                        // until an item uses it.
                        if (mayComeBack || aTaken.Symbol.get() == fCurrentLibSym) SetSymbolAside(std::move(aTaken));
                      });
}

void TKVNBaseLabel::CopySelection()
{
  // The copies are pasted in the order of the stream, each on top of the
  // last: written in paint order they stack as their originals, whatever
  // order the items were selected in. One walk of the paint order, however
  // many are selected; an item selected twice is copied once.
  //
  // A connector whose two ends are copied goes with them, selected or not:
  // boxes picked one by one show their connectors selected, as a band over
  // them selects it, and the paste joins it to the copies of its ends. The
  // connectors are found through the item index, not by looking at every
  // item: a large copy costs no more for a few connectors, or none. Only a
  // connector left out of the selection has its ends looked at: a selected
  // one is copied anyway.
  std::unordered_set<const TKVNBaseItem*> copies(fSelection.begin(), fSelection.end());
  const auto copied = [&copies](IZORLink* aEnd) {
    return aEnd != nullptr && copies.contains(dynamic_cast<const TKVNBaseItem*>(aEnd));
  };
  std::vector<const TKVNBaseItem*> joining;
  for (const TKVNBaseItem* item : fItemIndex.Connectors()) {
    if (copies.contains(item)) continue;
    if (const auto* link = dynamic_cast<const TKVNBaseLink*>(item);
        link != nullptr && copied(link->FromItem()) && copied(link->ToItem()))
      joining.push_back(link);
  }
  copies.insert(joining.begin(), joining.end());
  std::vector<TKVNBaseItem*> written;
  written.reserve(copies.size());
  for (const auto& item : fItems)
    if (copies.contains(item.get())) written.push_back(item.get());
  fMemCopy.clear();
  fClipSymbols.Clear();
  TZORBinaryWriter writer(&fMemCopy);
  writer.WriteInt32(static_cast<std::int32_t>(written.size()));
  for (TKVNBaseItem* item : written) {
    item->WriteData(writer);
    const auto* placed = dynamic_cast<const TKVNBaseSymbol*>(item);
    if (placed == nullptr || placed->Symbol() == nullptr) continue;
    if (fClipSymbols.Find(placed->Symbol()->Guid()) == nullptr) fClipSymbols.Append(placed->Symbol()->Clone());
  }
}

void TKVNBaseLabel::CutSelection()
{
  CopySelection();
  DeleteSelection();
}

void TKVNBaseLabel::SetClipboardStream(const QByteArray& aValue)
{
  if (aValue != fMemCopy) fClipSymbols.Clear();
  fMemCopy = aValue;
}

QByteArray TKVNBaseLabel::ClipboardSymbolStream() const
{
  QByteArray stream;
  TZORBinaryWriter writer(&stream);
  WriteSymbolRecords(writer, fClipSymbols);
  return stream;
}

TKVNSymbolList TKVNBaseLabel::ReadClipboardSymbols(const QByteArray& aStream)
{
  TKVNSymbolList symbols;
  TZORBinaryReader reader(aStream, QStringLiteral("clipboard"));
  ReadSymbolRecords(reader, [&symbols](std::unique_ptr<TKVNBaseLibSymbol> aSymbol) {
    // A second definition of a Guid would never be found: the first is kept.
    symbols.Append(std::move(aSymbol));
  });
  return symbols;
}

void TKVNBaseLabel::SetClipboardSymbols(const QByteArray& aStream)
{
  TKVNSymbolList symbols = ReadClipboardSymbols(aStream);
  fClipSymbols.Swap(symbols);
}

namespace {

// The name a clipboard record starting at aStart gives its item: after the
// type code and the internal id.
QString ClipboardRecordName(const QByteArray& aStream, std::int64_t aStart)
{
  TZORBinaryReader reader(aStream, QStringLiteral("clipboard"));
  reader.Skip(aStart + 8);
  return reader.ReadString();
}

}  // namespace

bool TKVNBaseLabel::HoldsNoItems(const QByteArray& aItems)
{
  if (aItems.isEmpty()) return true;
  // A stream too short for its count is damaged: the paste refuses it.
  if (aItems.size() < 4) return false;
  TZORBinaryReader reader(aItems, QStringLiteral("clipboard"));
  return reader.ReadInt32() == 0;
}

QStringList TKVNBaseLabel::PasteClipboard()
{
  if (HoldsNoItems(fMemCopy)) return {};
  // A paste that fails (no item id left for a copy, a damaged record, a
  // symbol whose definition is nowhere) is taken back whole before its error
  // goes on: no copy stays, half made or whole, the ids it drew are free
  // again and the selection, the states and the modified flag are those
  // before it.
  const std::int32_t items = ItemsCount(), maxID = fMaxID;
  const TKorvaneOptions options = fOptions;
  const TKorvaneStateOptions states = fStates;
  const bool modified = fModified, update = fUpdate, incUnReID = fIncUnReID;
  const std::vector<TKVNBaseItem*> selection = fSelection, links = fLinks;
  const std::vector<TZOSelectionValue> selPoint = fSelPoint;
  std::vector<TZORItemState> marks;
  for (const auto* list : {&selection, &links})
    for (const TKVNBaseItem* item : *list) marks.push_back(item->fState);

  // The Guids of the pasted symbols, once each, and whether each was listed.
  std::vector<std::pair<QString, bool>> guids;
  std::unordered_set<TKVNGuidKey> seen;
  Clear({TZORClear::cleSelection}, false);
  TZORBinaryReader reader(fMemCopy, QStringLiteral("clipboard"));
  BeginLoad(true);
  try {
    for (std::int32_t n = reader.ReadCount(); n > 0; --n) {
      const std::int64_t start = reader.Position();
      const TKVNBaseItem* item = ReadItemRecord(reader, kDocumentVersion, TZORReadType::rdPaste);
      if (item->ItemType() != TZORItemType::itSymbol) continue;
      const auto* placed = dynamic_cast<const TKVNBaseSymbol*>(item);
      if (placed == nullptr || !seen.insert(GuidKey(placed->Guid())).second) continue;
      const bool listed = fSymbols.Find(placed->Guid()) != nullptr;
      // Where the binding finds a definition (SymbolForItem): none would
      // leave a blank symbol, which draws nothing and says nothing.
      if (!listed && fSetAsideSymbols.Find(placed->Guid()) == nullptr && fClipSymbols.Find(placed->Guid()) == nullptr) {
        const QString name = ClipboardRecordName(fMemCopy, start);
        throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("NoSymbolDef")).arg(name));
      }
      guids.emplace_back(placed->Guid(), listed);
    }
  } catch (...) {
    FreeItemsFrom(items);
    fPastedIDs.clear();
    fMaxID = maxID;
    fOptions = options;
    fStates = states;
    fModified = modified;
    fUpdate = update;
    fIncUnReID = incUnReID;
    fSelection = selection;
    fLinks = links;
    fSelPoint = selPoint;
    auto mark = marks.begin();
    for (const auto* list : {&selection, &links})
      for (TKVNBaseItem* item : *list) item->fState = *mark++;
    NotifyObservers(TZONotice::noSelection);
    throw;
  }
  EndLoad(false);
  EndUpdateSelection();
  QStringList broughtIn;
  for (const auto& [guid, listed] : guids) {
    TKVNBaseLibSymbol* symbol = fSymbols.Find(guid);
    if (symbol == nullptr) continue;
    if (!listed) broughtIn << guid;
    // The next paste, into this document or another, draws it too.
    if (fClipSymbols.Find(guid) == nullptr) fClipSymbols.Append(symbol->Clone());
  }
  return broughtIn;
}

bool TKVNBaseLabel::PasteFromOutside(const QByteArray& aItems, const QByteArray* aSymbols)
{
  // Nothing to paste changes nothing, the user's own copy included.
  if (HoldsNoItems(aItems)) return false;
  // Read before anything changes: a damaged stream is refused whole.
  TKVNSymbolList symbols;
  if (aSymbols != nullptr) symbols = ReadClipboardSymbols(*aSymbols);
  // Items copied by a designer without the definitions beside them keep
  // those this document copied with the same items, if it did.
  const bool replaced = aSymbols != nullptr || aItems != fMemCopy;
  QByteArray items = aItems;
  fMemCopy.swap(items);
  if (replaced) fClipSymbols.Swap(symbols);
  try {
    PasteSelection();
  } catch (...) {
    // The internal clipboard changes only with a paste that succeeds.
    fMemCopy.swap(items);
    if (replaced) fClipSymbols.Swap(symbols);
    throw;
  }
  return true;
}
