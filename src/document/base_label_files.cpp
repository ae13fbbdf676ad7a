// The whole document in either form: what the component's stream, file and
// clipboard operations call. A load is all or nothing: the document's
// previous content is set aside while the new one is read and comes back
// untouched when the read fails, so a bad file never costs the user what
// was open (nor its undo history).

#include "document/back_surf.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "document/base_lib_symbol.h"
#include "document/counter.h"
#include "document/data.h"
#include "document/dim_style.h"
#include "document/item_cast.h"
#include "document/item_services.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "document/settings.h"
#include "document/value_list.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/file_io.h"
#include "foundation/interfaces.h"
#include "foundation/json_stream.h"
#include "foundation/json_utils.h"
#include "foundation/msg.h"
#include "foundation/text.h"
#include "items/geometry/base_package.h"
#include "items/geometry/image.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <new>
#include <utility>

namespace {

// The smallest records: a definition's base record and an item's common
// record with its type code. Counts that cannot fit are corrupt.
constexpr std::int64_t kMinSymbolRecord = 20;
constexpr std::int64_t kMinItemRecord = 29;

}  // namespace

// The item of a type code, created by the document class for its record to
// fill (name included); nil for a code that names no kind it knows.
TKVNBaseItem* TKVNBaseLabel::CreateForRecord(std::int32_t aCode)
{
  if (aCode <= Ord(TZORItemType::itUndefined) || aCode > Ord(TZORItemType::itRichText)) return nullptr;
  fRecordNamesItem = true;
  try {
    TKVNBaseItem* item = CreateItemOfType(static_cast<TZORItemType>(aCode));
    fRecordNamesItem = false;  // a document class that made no item leaves it set
    return item;
  } catch (...) {
    fRecordNamesItem = false;
    throw;
  }
}

namespace {

// A loaded item bound to data while the document links its data.
bool LoadedCodeIsBound(TKVNBaseItem* aItem)
{
  auto* data = ItemAs<IZORData>(aItem);
  return data != nullptr && data->FillType() != TZORFillType::ftNone && !data->FillName().isEmpty();
}

constexpr std::uint64_t kPictureKind = std::uint64_t{1} << Ord(TZORItemType::itImage);

QString UnknownType(std::int32_t aCode)
{
  return QStringLiteral("unknown item type %1").arg(aCode);
}

// Items read with content they could not take, and the document loads: a
// packaging die whose notation is bad keeps its text and says why; a
// picture whose file is not in the image folder, or whose bytes cannot be
// read, keeps the size its record holds and says why. Only the kinds the
// load added are looked at.
void AddItemWarnings(const TKVNBaseLabel& aLabel, bool aDies, bool aPictures, QStringList& aWarnings)
{
  if (!aDies && !aPictures) return;
  for (std::int32_t i = 1; i <= aLabel.ItemsCount(); ++i) {
    TKVNBaseItem* item = aLabel.GetItem(i);
    if (const auto* die = aDies ? ItemAs<const TKVNBasePackage>(item) : nullptr)
      if (!die->NotationError().isEmpty()) aWarnings << die->ID() + QStringLiteral(": ") + die->NotationError();
    if (auto* image = aPictures ? ItemAs<TKVNBaseImage>(item) : nullptr)
      if (const QString problem = image->PictureProblem(); !problem.isEmpty())
        aWarnings << image->ID() + QStringLiteral(": ") + problem;
  }
}

// Every load error names the file, once.
QString Named(const QString& aSource, const QString& aMessage)
{
  const QString prefix = QStringLiteral("Cannot read \"%1\"").arg(aSource);
  return aMessage.startsWith(prefix) ? aMessage : prefix + QStringLiteral(": ") + aMessage;
}

}  // namespace

// ---------------------------------------------------------------- parked content

struct TKVNBaseLabel::TParkedContent {
  // Trades every list with the document's: the same step sets the content
  // aside and puts it back.
  void SwapLists(TKVNBaseLabel& aLabel);

  // Declared so that items go before the layers, styles and definitions they
  // point to.
  std::vector<std::unique_ptr<TKVNLayer>> layers;
  std::vector<std::unique_ptr<TKVNDimStyle>> dimStyles;
  TKVNSymbolList symbols;
  TKVNSymbolShelf setAsideSymbols;
  std::vector<std::unique_ptr<TKVNCounter>> counters;
  struct TItems : std::vector<std::unique_ptr<TKVNBaseItem>> {
    ~TItems() { TKVNBaseItem::DestroyAll(*this); }
  } items;
  TKVNItemIndex itemIndex;
  TKVNProvisionalNames provisionalNames;
  TAddedItems added;
  std::vector<std::unique_ptr<TKVNBaseItem>> preview;
  TKVNCmdStack undo, redo;
  std::vector<TIntSecPoint> intersect;
  std::vector<TKVNBaseItem*> selection, links, calcs;
  std::vector<TZOSelectionValue> selPoint;
  // The property objects are read in place; these copies put them back.
  std::unique_ptr<TKVNMeasure> measure;
  std::unique_ptr<TKVNBackSurf> backSurf;
  std::unique_ptr<TKVNSettings> settings;
  std::unique_ptr<TKVNBasePrintInfo> printInfo;
  std::unique_ptr<TKVNData> data;
  std::vector<std::unique_ptr<TZOValList>> valLists;
  std::vector<std::unique_ptr<TZOAskField>> askFields;
  // The rest is copied: a load starts from the document's options and states.
  TKVNBaseLibSymbol* currentLibSym = nullptr;
  std::int32_t activeLayer = 0, activeDimStyle = 0, idxBack = -1, readedVer = 0, maxID = 1, unReID = 0, unReRef = 0;
  TZOREditorMode editorMode = TZOREditorMode::emLabelling;
  TZORUnits units = TZORUnits::unMM;
  TZORAngle angle = TZORAngle::ag0;
  TKorvaneOptions options;
  TKorvaneStateOptions states;
  bool update = false, modified = false, incUnReID = true, undoOpt = false, needReadImg = false;
  std::array<TZORRefLine, 4> refLines;
  std::int32_t numRefLines = 0;
  QString documentFolder;
};

void TKVNBaseLabel::TParkedContent::SwapLists(TKVNBaseLabel& aLabel)
{
  {
    std::lock_guard lock(aLabel.fCriticalSection);
    items.swap(aLabel.fItems);
    itemIndex.Swap(aLabel.fItemIndex);
    provisionalNames.Swap(aLabel.fProvisionalNames);
    std::swap(added, aLabel.fAdded);
    intersect.swap(aLabel.fIntersect);
    ++aLabel.fIntersectGen;  // a pass of the items swapped out is not put in place
  }
  layers.swap(aLabel.fLayers);
  dimStyles.swap(aLabel.fDimStyles);
  symbols.Swap(aLabel.fSymbols);
  setAsideSymbols.Swap(aLabel.fSetAsideSymbols);
  aLabel.fUsesMarked.Valid = false;
  counters.swap(aLabel.fCounters);
  preview.swap(aLabel.fPreview);
  // A labelling file brings its value lists and questions, a drawing none:
  // a read appends to an empty list.
  valLists.swap(aLabel.fData->fListVal);
  askFields.swap(aLabel.fData->fListAsk);
  undo.swap(aLabel.fUndo);
  redo.swap(aLabel.fRedo);
  selection.swap(aLabel.fSelection);
  links.swap(aLabel.fLinks);
  calcs.swap(aLabel.fCalcs);
  selPoint.swap(aLabel.fSelPoint);
}

std::unique_ptr<TKVNBaseLabel::TParkedContent> TKVNBaseLabel::ParkContent()
{
  auto p = std::make_unique<TParkedContent>();
  // As the clearing at the start of a load would, the views hear that the
  // items and the selection are gone.
  const bool hadItems = !fItems.empty() || !fSelection.empty();
  p->SwapLists(*this);
  p->measure = std::make_unique<TKVNMeasure>(*this);
  p->measure->Assign(*fMeasure);
  p->backSurf = std::make_unique<TKVNBackSurf>(*this, false);
  p->backSurf->Assign(*fBackSurf);
  p->settings = std::make_unique<TKVNSettings>(*this);
  p->settings->Assign(*fSettings);
  p->printInfo = std::make_unique<TKVNBasePrintInfo>(*this);
  p->printInfo->Assign(*fPrintInfo);
  p->data = std::make_unique<TKVNData>(*this);
  p->data->Assign(*fData);
  p->currentLibSym = std::exchange(fCurrentLibSym, nullptr);
  p->activeLayer = fActiveLayer;
  p->activeDimStyle = fActiveDimStyle;
  p->idxBack = fIdxBack;
  p->readedVer = fReadedVer;
  p->maxID = fMaxID;
  p->unReID = fUnReID;
  p->unReRef = fUnReRef;
  p->editorMode = fEditorMode;
  p->units = fUnits;
  p->angle = fAngle;
  p->options = fOptions;
  p->states = fStates;
  p->update = fUpdate;
  p->modified = fModified;
  p->incUnReID = fIncUnReID;
  p->undoOpt = fUndoOpt;
  p->needReadImg = fNeedReadImg;
  p->refLines = fRefLines;
  p->numRefLines = fNumRefLines;
  p->documentFolder = fDocumentFolder;
  // A file of a labelling mode brings no dimension style and keeps a new
  // document's default one (in a new document's unit), never the one of the
  // document read before. The file gives the units next.
  fUnits = kNewUnits;
  AddDefaultDimStyle();
  fParked = p.get();
  if (hadItems) NotifyObservers(TZONotice::noSelection);
  return p;
}

void TKVNBaseLabel::RestoreContent(TParkedContent& p)
{
  // What the failed read made goes with p.
  fParked = nullptr;
  p.SwapLists(*this);
  fNotingRefs = false;
  fLoadedRefs.clear();
  fMeasure->Assign(*p.measure);
  fBackSurf->Assign(*p.backSurf);
  fSettings->Assign(*p.settings);
  fPrintInfo->Assign(*p.printInfo);
  fData->Assign(*p.data);
  fCurrentLibSym = p.currentLibSym;
  fActiveLayer = p.activeLayer;
  fActiveDimStyle = p.activeDimStyle;
  fIdxBack = p.idxBack;
  fReadedVer = p.readedVer;
  fMaxID = p.maxID;
  fUnReID = p.unReID;
  fUnReRef = p.unReRef;
  fEditorMode = p.editorMode;
  fUnits = p.units;
  fAngle = p.angle;
  fOptions = p.options;
  fStates = p.states;
  fUpdate = p.update;
  fModified = p.modified;
  fIncUnReID = p.incUnReID;
  fUndoOpt = p.undoOpt;
  fNeedReadImg = p.needReadImg;
  fRefLines = p.refLines;
  fNumRefLines = p.numRefLines;
  fDocumentFolder = p.documentFolder;
  // The views heard the document being emptied: they read it again.
  if (fOnUndoRedoEvent) fOnUndoRedoEvent(this, IsUndoEmpty(), IsRedoEmpty());
  NotifyObservers(TZONotice::noUnitsChanged);
  NotifyObservers(TZONotice::noSheetChanged);
  NotifyObservers(TZONotice::noSelection);
}

void TKVNBaseLabel::DropParkedContent(TParkedContent& p)
{
  fParked = nullptr;
  // As clearing does: nothing may keep pointing at the layers that go.
  std::vector<TKVNLayer*> gone;
  for (const auto& layer : p.layers) gone.push_back(layer.get());
  // The items were read after the file's layers and point at those: only
  // what outlives a load is looked at.
  ForgetLayers(gone, false);
}

bool TKVNBaseLabel::ReplaceContent(const std::function<bool()>& aBuild)
{
  StopIntersections();
  std::unique_ptr<TParkedContent> parked = ParkContent();
  bool built = false;
  try {
    built = aBuild();
  } catch (...) {
    RestoreContent(*parked);
    throw;
  }
  if (built)
    DropParkedContent(*parked);
  else
    RestoreContent(*parked);
  return built;
}

// ---------------------------------------------------------------- binary and JSON documents

void TKVNBaseLabel::WriteDocument(TZORBinaryWriter& aWriter)
{
  PurgeUnusedSymbols();
  WriteContent(aWriter);
}

void TKVNBaseLabel::WriteContent(TZORBinaryWriter& aWriter)
{
  WriteHeader(aWriter);
  WriteLayers(aWriter);
  WriteSymbolRecords(aWriter, fSymbols);
  aWriter.WriteInt32(ItemsCount());
  for (const auto& item : fItems) item->WriteData(aWriter);
  fPrintInfo->WriteRunBlock(aWriter);
}

void TKVNBaseLabel::WriteSymbolRecords(TZORBinaryWriter& aWriter, const TKVNSymbolList& aSymbols)
{
  aWriter.WriteInt32(aSymbols.Count());
  aSymbols.ForEach([&aWriter](TKVNBaseLibSymbol& aSymbol) { aSymbol.WriteData(aWriter); });
}

void TKVNBaseLabel::ReadSymbolRecords(TZORBinaryReader& aReader,
                                      const std::function<void(std::unique_ptr<TKVNBaseLibSymbol>)>& aTake)
{
  for (std::int32_t n = aReader.ReadCount(kMinSymbolRecord); n > 0; --n) {
    std::unique_ptr<TKVNBaseLibSymbol> symbol = CreateLibSymbol();
    if (symbol == nullptr) aReader.Fail(QStringLiteral("this document cannot hold symbol definitions"));
    symbol->ReadData(aReader);
    aTake(std::move(symbol));
  }
}

TKVNBaseItem* TKVNBaseLabel::ReadItemRecord(TZORBinaryReader& aReader, std::int32_t aVersion, TZORReadType aReadType)
{
  const std::int32_t code = aReader.ReadInt32();
  TKVNBaseItem* item = CreateForRecord(code);
  if (item == nullptr) aReader.Fail(UnknownType(code));
  item->ReadData(aVersion, aReader, aReadType);
  return item;
}

QStringList TKVNBaseLabel::ReadBinaryDocument(TZORBinaryReader& aReader)
{
  BeginLoad(false);
  ReadHeader(aReader);
  ReadLayers(aReader);
  CheckReadContent();
  ReadSymbolRecords(aReader, [this](std::unique_ptr<TKVNBaseLibSymbol> aSymbol) { AddSymbol(std::move(aSymbol)); });
  const std::int32_t count = aReader.ReadCount(kMinItemRecord);
  // The count is bounded by the bytes that remain.
  fItems.reserve(fItems.size() + static_cast<std::size_t>(count));
  for (std::int32_t n = count; n > 0; --n) ReadItemRecord(aReader, fReadedVer, TZORReadType::rdNormal);
  const std::int64_t tail = aReader.Remaining();
  fPrintInfo->ReadRunBlock(aReader);
  QStringList warnings;
  AddItemWarnings(*this, fAdded.Dies, (fAdded.Kinds & kPictureKind) != 0, warnings);
  warnings << EndLoad(true);
  // What follows the items is what this writer writes for the labels read:
  // no bytes left unread, no block of a later writer, none for one label.
  QByteArray block;
  {
    TZORBinaryWriter writer(&block);
    fPrintInfo->WriteRunBlock(writer);
  }
  fReadAsWritten =
      fReadedVer == kDocumentVersion && warnings.isEmpty() && aReader.Remaining() == 0 && tail == block.size();
  return warnings;
}

QStringList TKVNBaseLabel::ReadJsonDocument(TJSONValue&& aJson)
{
  BeginLoad(false);
  QStringList warnings = ReadJson(aJson);
  CheckReadContent();
  const auto items = aJson.is_object() ? aJson.find("Items") : aJson.end();
  if (items != aJson.end() && items->is_array())
    for (TJSONValue& element : *items) {
      const std::int32_t code = TJSONUtils::GetInt(element, "Type");
      TKVNBaseItem* item = CreateForRecord(code);
      if (item == nullptr) throw EZORReadError(UnknownType(code));
      item->ReadJson(fReadedVer, element);
      element = TJSONValue();
    }
  AddItemWarnings(*this, fAdded.Dies, (fAdded.Kinds & kPictureKind) != 0, warnings);
  warnings << EndLoad(true);
  return warnings;
}

QStringList TKVNBaseLabel::LoadDocument(const QByteArray& aBytes, TZORExt aFormat, const QString& aSourceName)
{
  QString failure;
  try {
    QStringList warnings;
    fReadAsWritten = false;
    ReplaceContent([&] {
      if (aFormat == TZORExt::lfJSON) {
        // The items stream in while the text is read, one item's tree at a
        // time rather than the whole document's: the header is read when the
        // first item is complete, from the members before "Items", where our
        // writer puts them all. A document shaped otherwise (members after
        // the items, a repeated "Items") is read again as a whole tree.
        bool started = false;
        TJSONValue root =
            ParseJsonStreamingArray(aBytes, "Items", [&](const TJSONValue& aRoot, TJSONValue& aElement) {
              if (!started) {
                BeginLoad(false);
                started = true;
                warnings = ReadJson(aRoot);
                CheckReadContent();
              }
              const std::int32_t code = TJSONUtils::GetInt(aElement, "Type");
              TKVNBaseItem* item = CreateForRecord(code);
              if (item == nullptr) throw EZORReadError(UnknownType(code));
              item->ReadJson(fReadedVer, aElement);
              return true;
            });
        if (!started) {
          warnings = ReadJsonDocument(std::move(root));
        } else {
          AddItemWarnings(*this, fAdded.Dies, (fAdded.Kinds & kPictureKind) != 0, warnings);
          warnings << EndLoad(true);
          const auto items = root.find("Items");
          if (!items->is_array() || !items->empty() || std::next(items) != root.end())
            warnings = ReadJsonDocument(TJSONUtils::Parse(aBytes));
        }
      } else {
        TZORBinaryReader reader(aBytes, aSourceName);
        warnings = ReadBinaryDocument(reader);
      }
      // A code its encoder refuses loads and shows the invalid marker; the
      // load names it once. A code bound to linked data prints its records'
      // values, not the one it keeps for the design, so that one is not named.
      if (fAdded.CodeChecks)
        for (const auto& item : fItems)
          if (auto* code = ItemAs<IZORCodeCheck>(item.get()); code != nullptr && !LoadedCodeIsBound(item.get()))
            if (const QString problem = code->CodeProblem(); !problem.isEmpty())
              warnings << QStringLiteral("%1: %2").arg(item->ID(), problem);
      return true;
    });
    return warnings;
  } catch (const EZORError& e) {
    failure = e.Message();
  } catch (const std::bad_alloc&) {
    failure = QStringLiteral("not enough memory");
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  throw EZORReadError(Named(aSourceName, failure));
}

// ---------------------------------------------------------------- files

QStringList TKVNBaseLabel::LoadDocumentFile(const QString& aFileName, QByteArray* aRead)
{
  const QString suffix = QFileInfo(aFileName).suffix();
  TZORExt format;
  if (suffix.compare(QLatin1String("eti"), Qt::CaseInsensitive) == 0)
    format = TZORExt::lfBin;
  else if (suffix.compare(QLatin1String("json"), Qt::CaseInsensitive) == 0)
    format = TZORExt::lfJSON;
  else
    throw EZORReadError(
        Named(aFileName, QStringLiteral("a label document ends in .eti or .json, not \"%1\"").arg(suffix)));
  if (!QFile::exists(aFileName))
    throw EZORReadError(Named(aFileName, TKVNMsg::GetErrorValue(QStringLiteral("NoFile"))));
  const QByteArray bytes = ReadRegularFile(aFileName);
  QStringList warnings = LoadDocument(bytes, format, aFileName);
  fDocumentFolder = QFileInfo(aFileName).absolutePath();
  if (aRead != nullptr) *aRead = format == TZORExt::lfBin && fReadAsWritten ? bytes : QByteArray();
  return warnings;
}

void TKVNBaseLabel::SaveDocumentFile(const QString& aFileName, TZORExt aFormat)
{
  QByteArray bytes;
  if (aFormat == TZORExt::lfJSON) {
    bytes = JsonBytes(false);
  } else {
    TZORBinaryWriter writer(&bytes);
    WriteDocument(writer);
  }
  // The old file stays until the new one is complete; only then is the
  // document saved.
  WriteFileSafely(aFileName, bytes);
  fModified = false;
  fDocumentFolder = QFileInfo(aFileName).absolutePath();
}

// ---------------------------------------------------------------- symbol libraries

namespace {

// Scans a library file for the first definition aMatches accepts and hands a
// copy of it to the document. The scan reads the file to its end, so that a
// library cut short or damaged after the match raises as well: the document
// changes only on a match in a library read whole. Every definition read is
// freed.
bool LoadLibrarySymbol(TKVNBaseLabel& aLabel, const QString& aFileName,
                       const std::function<bool(const TKVNBaseLibSymbol&)>& aMatches)
{
  if (!QFileInfo(aFileName).isFile()) return false;
  TKVNBaseLibrary header;
  std::unique_ptr<TKVNBaseLibSymbol> match;
  header.ScanFile(
      aFileName, [&aLabel] { return aLabel.CreateLibSymbol(); },
      [&](std::unique_ptr<TKVNBaseLibSymbol> aSymbol) {
        if (match == nullptr && aMatches(*aSymbol)) match = std::move(aSymbol);
        return true;
      });
  if (match == nullptr) return false;
  aLabel.AddSymbol(std::move(match));
  return true;
}

}  // namespace

bool TKVNBaseLabel::LoadSymbolByGuid(const QString& aFileName, const QString& aGuid)
{
  return LoadLibrarySymbol(*this, aFileName,
                           [&aGuid](const TKVNBaseLibSymbol& s) { return SameTextAscii(s.Guid(), aGuid); });
}

bool TKVNBaseLabel::LoadSymbolByName(const QString& aFileName, const QString& aName)
{
  return LoadLibrarySymbol(*this, aFileName,
                           [&aName](const TKVNBaseLibSymbol& s) { return SameTextAscii(s.Name(), aName); });
}
