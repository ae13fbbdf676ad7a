/*
 * Keeps the data side of a label document: the chosen source (dataset, JSON text or CSV file), the
 * entries and fields built from it, the value lists and questions, and the walk of a print run
 * over the records. PrepareData has to run first: it rewinds, opens the source, counts the labels
 * and, with a repeat field, fills fRecordEnds with running totals. FirstRecord, NextRecord and
 * SeekLabel then move fPos (the record) and fPosRepeat (the label within it), and DataValue and
 * its relatives read whatever record that position names. For a CSV file with a header fPos is the
 * line in the file, so its first record is 2, not 1. The property setters mark the owner modified,
 * while the readers of stored records write the fields directly and do not.
 */
#include "document/data.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/counter.h"
#include "document/data_csv.h"
#include "document/data_json.h"
#include "document/data_parse.h"
#include "document/data_stats.h"
#include "document/dataset.h"
#include "document/print_info.h"
#include "document/store_changed.h"
#include "document/value_list.h"
#include "foundation/binary_stream.h"
#include "foundation/interfaces.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

namespace {

// Throws with the text that TKVNMsg holds for the key aName. Being noreturn, it lets a caller go
// straight on to code that relies on the check before it.
[[noreturn]] void RaiseError(const char* aName)
{
  throw EZORError(TKVNMsg::GetErrorValue(QString::fromLatin1(aName)));
}

// Calls aChanged when aState() differs, however the scope is left, from
// what it was when the guard was made: a rebuild that raises may already
// have changed what the document keeps.
template <class S, class C>
auto DataChangeGuard(S aState, C aChanged)
{
  // The init capture calls aState here, before the caller changes anything; the body runs at scope
  // exit, also while an exception unwinds. The caller has to keep the result in a named variable,
  // or the guard fires at once. As it runs in a destructor, aChanged must not throw.
  return qScopeGuard([aState, aChanged, before = aState()] {
    if (aState() != before)
      aChanged();
  });
}

// Decides whether counters take part in a run: FirstRecord resets the active counters for these
// fill types, and IsValidData answers a counter item with the same test.
bool IsCounterFill(TZORFillType aFill) noexcept
{
  return aFill == TZORFillType::ftCounter || aFill == TZORFillType::ftFieldCount ||
         aFill == TZORFillType::ftJsonCount || aFill == TZORFillType::ftCsvCount;
}

// The integer of a CSV field: 1 when the field is missing or holds no integer.
std::int32_t CsvInt(const csv::TFields& aFields, int aPos)
{
  // Covers both the -1 that stands for no repeat field and a line that is shorter than the first
  // one.
  if (aPos < 0 || aPos >= aFields.Count())
    return 1;
  bool ok = false;
  // Blanks around the number are dropped, so " 3 " gives 3, while "2.5" or an empty field fails
  // and gives 1. A 0 or a negative number passes through unchanged; AddLabels is what turns it
  // into one label.
  const int v = aFields.At(aPos).trimmed().toInt(&ok);
  return ok ? v : 1;
}

QString FormatResult(double aValue, const QString& aFormat, const TZORFormatSettings& aSettings)
{
  return aFormat.isEmpty() ? zfmt::FloatToStr(aValue, aSettings) : zfmt::FormatFloat(aFormat, aValue, aSettings);
}

// One shared empty list with static lifetime, so that JsonDetailRecords can answer a reference,
// and fJsonRecords can hold a pointer, when there are no records.
const TJSONValue kEmptyArray = TJSONValue::array();

// The most labels a print run can count: its positions are 32-bit.
constexpr std::int64_t kMaxLabels = std::numeric_limits<std::int32_t>::max();

// A label count plus the labels of one more record (a repeat value of 0 or
// less still fills one label). Saturates just above kMaxLabels, so that no
// number of records can overflow the sum.
std::int64_t AddLabels(std::int64_t aCount, std::int32_t aRepeat) noexcept
{
  // From 5 labels a repeat of 3 gives 8, and a repeat of 0 or -2 gives 6. The largest sum,
  // 2147483648 plus 2147483647, still fits 64 bits, so the cap can be applied after adding.
  return std::min(aCount + std::max(1, aRepeat), kMaxLabels + 1);
}

// aRecords records of aRepeat labels each, saturating as AddLabels does.
std::int64_t MulLabels(std::int64_t aRecords, std::int32_t aRepeat) noexcept
{
  if (aRecords <= 0 || aRepeat <= 0)
    return 0;
  // Dividing the limit avoids a product that overflows. With 3 labels a record the bound is
  // 715827882: that many records give 2147483646, and one more record gives the capped value
  // 2147483648.
  return aRecords > (kMaxLabels + 1) / aRepeat ? kMaxLabels + 1 : aRecords * aRepeat;
}

// Whether two UTF-8 names are equal ignoring the case of ASCII letters.
bool SameNameAscii(std::string_view a, std::string_view b) noexcept
{
  // Bytes of multi-byte UTF-8 characters lie outside A to Z and stay as they are, so "ID" equals
  // "id" but "Ä" differs from "ä".
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The sizes have to be compared first, because std::equal with three iterators reads as many
  // characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return fold(x) == fold(y);
         });
}

bool IsArray(const TJSONValue& aValue) { return aValue.is_array(); }

// The first member of aObject whose name equals aName ignoring the case of
// ASCII letters, and of a kind aWanted accepts; nullptr when none is.
template <class Wanted>
const TJSONValue* FirstMember(const TJSONValue& aObject, const QString& aName, Wanted aWanted)
{
  // An element of a JSON array can be a plain number or text, which has no named members to
  // search.
  if (!aObject.is_object())
    return nullptr;
  const std::string name = aName.toStdString();
  // A member with the right name but an unwanted kind does not end the search: looking for "rows"
  // with IsArray in {"Rows": 1, "ROWS": []} finds the array. The answer points into aObject and
  // lives no longer than it does.
  for (const auto& [key, value] : aObject.items())
    if (SameNameAscii(key, name) && aWanted(value))
      return &value;
  return nullptr;
}

// The field aName of a record: found by the rule that finds the entries, as
// the CSV and dataset sources find theirs.
const TJSONValue* JsonField(const TJSONValue& aRecord, const QString& aName)
{
  return FirstMember(aRecord, aName, [](const TJSONValue&) { return true; });
}

// The member of a data object that holds the records of the entry aName: the
// first array whose name equals aName ignoring the case of ASCII letters, as
// the entry itself was found; else the first member of that name of any other
// kind; nullptr when none has it.
const TJSONValue* JsonMember(const TJSONValue& aObject, const QString& aName)
{
  // Two searches, so that an array wins over a member of another kind that comes before it. The
  // second one lets PrepareData tell a name that is absent from a member that holds something
  // other than records.
  if (const TJSONValue* records = FirstMember(aObject, aName, IsArray))
    return records;
  return JsonField(aObject, aName);
}

TKVNDatasetItem& AddCsvEntry(TKVNDatasets& aList)
{
  // The caption is a fixed text from the message table, not the file's name. fDataSel has to match
  // it for GetCsvPos to find the fields of this entry.
  TKVNDatasetItem& entry = aList.Add();
  entry.SetCaption(TKVNMsg::GetDialogsValue(QStringLiteral("CsvFile")));
  entry.SetDataType(TZORDataType::dtyCsv);
  return entry;
}

}  // namespace

void RemoveEntriesOf(TKVNDatasets& aList, TZORDataType aType)
{
  // Runs from the end, since a deletion moves the later entries down and a forward walk would step
  // over the one after it.
  for (int i = aList.Count() - 1; i >= 0; --i)
    if (aList.Items(i)->DataType() == aType)
      aList.Delete(i);
}

// Keeps a plain pointer to the label and uses it unchecked throughout, so the label has to outlive
// this object. fFormat starts with the system's settings and governs how numbers and dates are
// read and shown.
TKVNData::TKVNData(TKVNBaseLabel& aOwner)
    : fOwner(&aOwner), fDatasets(this), fFormat(TZORFormatSettings::System())
{
}

TKVNData::~TKVNData() = default;

// Copies the source settings and the entries. The value lists, the questions and the state of a
// run are not touched, so a run needs PrepareData after this.
void TKVNData::Assign(const TKVNData& aSource)
{
  if (&aSource == this)
    return;
  // The cached positions belong to the entries and the selection that are about to be replaced.
  fCsvPos.clear();
  fDatasets.Assign(aSource.fDatasets);
  fJson = aSource.fJson;
  fSaveJson = aSource.fSaveJson;
  fCsvFileName = aSource.fCsvFileName;
  fCsvHeader = aSource.fCsvHeader;
  fCsvSep = aSource.fCsvSep;
  fCsvQuote = aSource.fCsvQuote;
  fType = aSource.fType;
  fLinkData = aSource.fLinkData;
  fDataSel = aSource.fDataSel;
  fFieldRepeat = aSource.fFieldRepeat;
}

// ---------------------------------------------------------------- selection and options

void TKVNData::MarkModified()
{
  fOwner->SetModified(true);
}

void TKVNData::SetJson(const QString& aValue)
{
  // The kept text is trimmed and the new one may not be. The same text with a blank added
  // therefore passes this test and rebuilds the entries, but the guard below sees no difference in
  // fJson and marks nothing.
  if (aValue == fJson)
    return;
  // A text that is no JSON object is cleared as the rebuild raises.
  const auto marked = DataChangeGuard([this] { return fJson; }, [this] {
    // The JSON text is written with the document only under fSaveJson; without it a new text
    // leaves what would be stored unchanged.
    if (fSaveJson)
      MarkModified();
  });
  // Trimmed because LoadJson wants the brace as the very first character.
  TakeJson(aValue.trimmed());
}

void TKVNData::TakeJson(const QString& aText)
{
  // Stored first, as LoadJson parses the member and not an argument. An empty text is a valid way
  // to drop the source, so it goes round LoadJson, which would raise for it.
  fJson = aText;
  if (fJson.isEmpty())
    RemoveEntries(TZORDataType::dtyJson);
  else
    LoadJson();
}

void TKVNData::SetDataSel(const QString& aValue)
{
  if (aValue == fDataSel)
    return;
  // Cached field positions hold for one selection only, because GetCsvPos searches the entries
  // captioned fDataSel.
  fCsvPos.clear();
  fDataSel = aValue;
  // A name that finds no entry leaves dtyNone, and with that PrepareData falls back to the fixed
  // label count of the print settings.
  fType = TZORDataType::dtyNone;
  if (const TKVNDatasetItem* entry = GetDataset(aValue))
    fType = entry->DataType();
  MarkModified();
}

void TKVNData::SetLinkData(bool aValue)
{
  if (kvn::StoreChanged(fLinkData, aValue))
    MarkModified();
}

void TKVNData::SetSaveJson(bool aValue)
{
  if (kvn::StoreChanged(fSaveJson, aValue))
    MarkModified();
}

void TKVNData::SetFieldRepeat(const QString& aValue)
{
  if (kvn::StoreChanged(fFieldRepeat, aValue))
    MarkModified();
}

void TKVNData::MigrateDataSel(const QString& aValue)
{
  if (aValue == fDataSel)
    return;
  // Unlike SetDataSel this looks for no entry and sets the dataset type outright, so it works
  // before an entry of that name exists. It also leaves the modified mark alone.
  fCsvPos.clear();
  fDataSel = aValue;
  fType = TZORDataType::dtyDataset;
}

std::tuple<QString, TZORCsvSep, bool, TZORCsvQuote> TKVNData::CsvSettings() const
{
  // The tuple holds copies, so a guard can compare the four options from before a change with
  // those after it.
  return {fCsvFileName, fCsvSep, fCsvHeader, fCsvQuote};
}

template <class T, class V>
void TKVNData::ChangeCsvOption(T& aField, const V& aValue)
{
  // An equal value ends here without reading the file again.
  if (aField == aValue)
    return;
  // A missing file clears the name as the rebuild raises: a change too.
  const auto marked = DataChangeGuard([this] { return CsvSettings(); }, [this] { MarkModified(); });
  // Has to be stored before LoadCsv, which takes the name, separator, quote and header flag from
  // the members. If the file is not found, the exception leaves with the file name emptied, and a
  // new separator, quote or header flag stays stored.
  aField = aValue;
  LoadCsv();
}

void TKVNData::SetCsvFileName(const QString& aValue)
{
  ChangeCsvOption(fCsvFileName, aValue);
}

void TKVNData::SetCsvSep(TZORCsvSep aValue)
{
  ChangeCsvOption(fCsvSep, aValue);
}

void TKVNData::SetCsvHeader(bool aValue)
{
  ChangeCsvOption(fCsvHeader, aValue);
}

void TKVNData::SetCsvQuote(TZORCsvQuote aValue)
{
  ChangeCsvOption(fCsvQuote, aValue);
}

QString TKVNData::CsvFilePath(const QString& aName) const
{
  // Collects the places that were searched, for the text of the exception below.
  QStringList tried;
  const QString path = csv::FindFile(aName, fOwner->DocumentFolder(), tried);
  if (!path.isEmpty())
    return path;
  throw EZORError(TKVNMsg::NoFileText(aName, tried));
}

QString TKVNData::CsvFileOrForget(const QString& aName)
{
  try {
    return CsvFilePath(aName);
  } catch (const EZORError&) {
    // aName may be a reference to fCsvFileName itself, as in LoadCsv. The message has been built
    // by now, so clearing the name cannot empty it. The bare throw passes the same exception on.
    fCsvFileName.clear();
    throw;
  }
}

bool TKVNData::SetCsvData(const QString& aFile, bool hasHeader, TZORCsvSep aSep, TZORCsvQuote aQuo)
{
  // One guard spans all four options, so a call that changes several of them marks the document
  // once.
  const auto marked = DataChangeGuard([this] { return CsvSettings(); }, [this] { MarkModified(); });
  // Looked up before the new options are stored: a missing file leaves separator, quote and header
  // flag as they were and empties only the name.
  CsvFileOrForget(aFile);
  fCsvFileName = aFile;
  fCsvHeader = hasHeader;
  fCsvQuote = aQuo;
  if (aSep == TZORCsvSep::scvNone)
    RaiseError("NoSep");
  fCsvSep = aSep;
  return LoadCsv();
}

// True means that a CSV entry exists, not that aPos hit one of its fields. LoadCsv builds the
// fields anew as ftString, so a type set here lasts until the file is next loaded.
bool TKVNData::SetCsvField(int aPos, TZORFieldType aType)
{
  if (aPos < 0)
    return false;
  TKVNDatasetItem* entry = LastCsvEntry();
  if (!entry)
    return false;
  if (TKVNFieldItem* f = entry->Fields().Items(aPos))
    f->SetFieldType(aType);
  return true;
}

TKVNDatasetItem* TKVNData::GetDataset(const QString& aName) const
{
  return FindSameText(fDatasets, aName, [](const TKVNDatasetItem& e) { return e.Caption(); });
}

TKVNDataset* TKVNData::CurrentDataset() const
{
  // The entry is searched by name on each call and no pointer is kept, so a deleted or rebuilt
  // entry cannot leave a stale one behind. Callers have to expect nullptr, also for an entry
  // without a dataset.
  if (fDataSel.isEmpty() || fType != TZORDataType::dtyDataset)
    return nullptr;
  const TKVNDatasetItem* entry = GetDataset(fDataSel);
  return entry ? entry->Dataset() : nullptr;
}

TKVNDetailItem* TKVNData::GetDetail(const QString& aName) const
{
  if (fDataSel.isEmpty())
    return nullptr;
  // Several entries can share the selected caption, so one that lacks the detail does not end the
  // search.
  for (const auto& e : fDatasets)
    if (SameTextAscii(e->Caption(), fDataSel))
      if (TKVNDetailItem* d = e->FindDetail(aName))
        return d;
  return nullptr;
}

int TKVNData::GetCsvPos(const QString& aName) const
{
  if (fDataSel.isEmpty())
    return -1;
  // As in GetDetail, the search goes on past an entry of the right caption that lacks the field.
  // The answer counts from 0, with -1 for a field that no such entry has.
  for (const auto& e : fDatasets)
    if (SameTextAscii(e->Caption(), fDataSel)) {
      const int pos = e->FieldPos(aName);
      if (pos >= 0)
        return pos;
    }
  return -1;
}

TKVNDatasetItem* TKVNData::LastCsvEntry() const
{
  // Searched from the end, so that of several CSV entries the last one is the one SetCsvField
  // changes and the record writers store.
  for (int i = fDatasets.Count() - 1; i >= 0; --i)
    if (fDatasets.Items(i)->DataType() == TZORDataType::dtyCsv)
      return fDatasets.Items(i);
  return nullptr;
}

TKVNDatasetItem& TKVNData::NewCsvEntry()
{
  return AddCsvEntry(fDatasets);
}

TKVNDatasetItem& TKVNData::ReplaceCsvEntry()
{
  // Removes just the entry that LastCsvEntry would answer, then stops. ReadData and ReadJson use
  // this to put the stored fields in its place.
  for (int i = fDatasets.Count() - 1; i >= 0; --i)
    if (fDatasets.Items(i)->DataType() == TZORDataType::dtyCsv) {
      fDatasets.Delete(i);
      break;
    }
  return NewCsvEntry();
}

void TKVNData::RemoveEntries(TZORDataType aType)
{
  RemoveEntriesOf(fDatasets, aType);
}

// ---------------------------------------------------------------- building the entries

void TKVNData::LoadJson()
{
  fCsvPos.clear();
  // Old entries go before the text is checked, so a text that fails leaves no fields of its
  // predecessor behind.
  RemoveEntries(TZORDataType::dtyJson);
  TJSONValue root;
  // A cheap first test that spares parsing a text which cannot be an object.
  bool valid = fJson.startsWith(QLatin1Char('{'));
  if (valid) {
    valid = TJSONUtils::TryParse(fJson.toStdString(), root) && root.is_object();
  }
  if (!valid) {
    // Emptied before raising, so that the kept text agrees with the entries, of which none are
    // left. LoadJsonFromRecord relies on its own copy because of this.
    fJson.clear();
    RaiseError("NoJson");
  }
  // One field per member of an element, typed by its value.
  const auto addFields = [](TKVNDataItem& aEntry, const TJSONValue& aElement) {
    // The elements of an array can be plain values, as in [1, 2]; such an entry exists but has no
    // fields.
    if (!aElement.is_object())
      return;
    for (const auto& [key, value] : aElement.items()) {
      TKVNFieldItem& f = aEntry.Fields().Add();
      const QString name = QString::fromStdString(key);
      f.SetName(name);
      f.SetCaption(name);
      f.SetFieldType(JsonFieldType(value));
    }
  };
  // Each array in the root becomes an entry, described by its first element alone. {"Rows":
  // [{"Id": 1, "Parts": [{"No": 7}]}], "V": 2} gives the entry Rows with the fields Id and Parts
  // and a detail Parts with the field No; V is passed over.
  for (const auto& [key, member] : root.items()) {
    if (!member.is_array())
      continue;
    TKVNDatasetItem& entry = fDatasets.Add();
    entry.SetCaption(QString::fromStdString(key));
    entry.SetDataType(TZORDataType::dtyJson);
    // An empty array gives an entry without fields.
    if (member.empty())
      continue;
    const TJSONValue& first = member.front();
    addFields(entry, first);
    if (!first.is_object())
      continue;
    // Details go one level deep: an array inside a detail's element becomes a plain field of that
    // detail.
    for (const auto& [name, value] : first.items()) {
      if (!value.is_array())
        continue;
      TKVNDetailItem& detail = entry.DataDetails().Add();
      detail.SetCaption(QString::fromStdString(name));
      detail.SetDataType(TZORDataType::dtyJson);
      if (!value.empty())
        addFields(detail, value.front());
    }
  }
}

QString TKVNData::LoadJsonFromRecord()
{
  // Copied because LoadJson empties fJson when it fails. Putting the copy back keeps a stored text
  // that cannot be used, and the caller gets the message instead of an exception; an empty answer
  // means success.
  const QString text = fJson;
  try {
    LoadJson();
    return {};
  } catch (const EZORError& e) {
    fJson = text;
    return e.Message();
  }
}

bool TKVNData::LoadCsv()
{
  // The path is resolved first, so a missing file throws before any entry is touched. When the
  // method returns at all it answers true.
  const QString path = CsvFileOrForget(fCsvFileName);
  fCsvPos.clear();
  CsvEntryFromFile(path, fDatasets);
  return true;
}

void TKVNData::ClearSources()
{
  // Unlinks and drops the JSON and CSV sources. Dataset entries, the selection and the CSV options
  // other than the file name stay.
  fLinkData = false;
  fJson.clear();
  fCsvFileName.clear();
  RemoveEntries(TZORDataType::dtyJson);
  RemoveEntries(TZORDataType::dtyCsv);
  // The run stepped through what is gone: nothing may pass for its records.
  RewindRun();
  fHasData = false;
  fHasList = false;
  fHasQuest = false;
  // The file goes with the flag that vouches for it: RunRecordCount counts CSV lines only while
  // fValidCsv is set.
  fCsvFile.Release();
  fValidCsv = false;
  fPosCsvRepeat = -1;
}

void TKVNData::ReadCsvEntry(const QString& aName, TKVNDatasets& aList) const
{
  // Works on the caller's list with this document's separator, quote and header flag. It resolves
  // the path with CsvFilePath, so a missing file does not clear the document's own file name.
  CsvEntryFromFile(CsvFilePath(aName), aList);
}

void TKVNData::CsvEntryFromFile(const QString& aPath, TKVNDatasets& aList) const
{
  csv::TFile file;
  // Read before the old entries are removed, so a read that throws leaves aList as it was.
  file.Read(aPath, csv::SeparatorChar(fCsvSep), csv::QuoteChar(fCsvQuote));
  RemoveEntriesOf(aList, TZORDataType::dtyCsv);
  // An empty file ends with the old CSV entries gone and no new one.
  if (file.RecordCount() == 0)
    return;
  TKVNDatasetItem& entry = AddCsvEntry(aList);
  csv::TFields fields;
  file.ReadFields(0, fields);
  const QString fieldText = TKVNMsg::GetPropValue(QStringLiteral("Field"));
  for (qsizetype i = 0; i < fields.Count(); ++i) {
    TKVNFieldItem& f = entry.Fields().Add();
    // Without a header the first line merely tells how many fields there are, and each gets the
    // translated word and its number from 1.
    const QString name = fCsvHeader ? fields.At(i).toString() : fieldText + QString::number(i + 1);
    f.SetName(name);
    f.SetCaption(name);
    f.SetFieldType(TZORFieldType::ftString);
  }
}

// ---------------------------------------------------------------- print run

void TKVNData::SetLabelCount(std::int64_t aCount)
{
  // The sums passed in stop one above the limit, so this test still recognises a run that is too
  // long. The limit itself is stored before the exception, which keeps fNumlabels within its 32
  // bits.
  if (aCount <= kMaxLabels) {
    fNumlabels = static_cast<std::int32_t>(aCount);
    return;
  }
  fNumlabels = static_cast<std::int32_t>(kMaxLabels);
  throw EZORError(QStringLiteral("The data fills more than %1 labels, more than one print run can take.")
                      .arg(kMaxLabels));
}

std::int32_t TKVNData::Repetition() const
{
  // A stored repetition below 1 still prints each record once.
  return std::max<std::int32_t>(1, fOwner->PrintInfo()->Repetition());
}

std::int32_t TKVNData::DatasetRepeat() const
{
  // Reads the record the dataset's cursor stands on, so the cursor has to be moved before this is
  // called.
  TKVNDataset* ds = CurrentDataset();
  if (fFieldRepeat.isEmpty() || !ds)
    return Repetition();
  const int f = ds->FindField(fFieldRepeat);
  if (f < 0)
    return Repetition();
  try {
    // A value that cannot be read as an integer counts as one label. A value of 0 or less is
    // answered as it is, and the callers treat it as one label.
    return ds->AsInteger(f);
  } catch (const EKVNDatasetError&) {
    return 1;
  }
}

std::int32_t TKVNData::JsonRecordCount() const
{
  // The pointer is null outside a prepared JSON run. Answering 0 then makes the range checks of
  // JsonRecord and JsonRepeat fail before they use it.
  return fJsonRecords ? static_cast<std::int32_t>(fJsonRecords->size()) : 0;
}

std::int32_t TKVNData::JsonRepeat(std::int32_t aRecord) const
{
  // Records count from 1. The 0 for a record out of range, or for one without the field, ends up
  // as a single label: AddLabels raises it to 1, and NextRecord moves on since 1 is not below 0.
  if (aRecord < 1 || aRecord > JsonRecordCount())
    return 0;
  const TJSONValue* repeat = JsonField((*fJsonRecords)[static_cast<std::size_t>(aRecord - 1)], fFieldRepeat);
  return repeat ? TJSONUtils::AsInt(*repeat) : 0;
}

std::int32_t TKVNData::CsvRepeat(const csv::TFields& aFields) const
{
  return CsvInt(aFields, fPosCsvRepeat);
}

void TKVNData::SplitCsvRecord(std::int32_t aRecord)
{
  // aRecord is a line of the file from 1, header included. A line out of range leaves the fields
  // split last in place, so a caller that must not see them clears them first.
  if (aRecord >= 1 && aRecord <= fCsvFile.RecordCount())
    fCsvFile.ReadFields(aRecord - 1, fCsvFields);
}

int TKVNData::CsvFieldPos(const QString& aName) const
{
  const auto it = fCsvPos.constFind(aName);
  if (it != fCsvPos.cend())
    return it.value();
  const int pos = GetCsvPos(aName);
  // A name that was not found is cached too, as -1, so everything that changes the entries or the
  // selection has to clear fCsvPos.
  fCsvPos.insert(aName, pos);
  return pos;
}

void TKVNData::ResetActive()
{
  fHasList = false;
  fHasQuest = false;
  for (const auto& l : fListVal)
    l->SetActive(false);
  for (const auto& a : fListAsk)
    a->SetActive(false);
}

void TKVNData::RewindRun()
{
  fPos = 1;
  fPosRepeat = 1;
  fRecordRepeat = 1;
  fNumlabels = 0;
  // Clearing alone would keep the capacity; the index can be large, so its memory is offered back
  // as well.
  fRecordEnds.clear();
  fRecordEnds.shrink_to_fit();
  fJsonData.reset();
  // Points into the document just freed, or at the shared empty list, and so has to go together
  // with fJsonData.
  fJsonRecords = nullptr;
  fCsvFields.Clear();
  fCsvPos.clear();
}

void TKVNData::PrepareData()
{
  RewindRun();
  fHasData = true;
  // Lets go of a file held from an earlier run over a CSV source.
  if (fType != TZORDataType::dtyCsv)
    fCsvFile.Release();
  // Without linked data the number of labels is a plain setting, and fHasData stays true.
  if (!fLinkData || fType == TZORDataType::dtyNone) {
    fNumlabels = fOwner->PrintInfo()->NumLabs();
    return;
  }
  switch (fType) {
    case TZORDataType::dtyDataset: {
      TKVNDataset* ds = CurrentDataset();
      // The label count is already 0 from the rewind.
      if (!ds) {
        fHasData = false;
        return;
      }
      ds->First();
      // A repeat field that the dataset lacks is forgotten, so that no index is built and each
      // record fills Repetition labels.
      if (!fFieldRepeat.isEmpty() && ds->FindField(fFieldRepeat) < 0)
        fFieldRepeat.clear();
      // Has to be read while the cursor is on the first record, before the counting walk moves it.
      fRecordRepeat = DatasetRepeat();
      // A record whose repeat value is 0 or less still fills one label: count
      // it as one, as the print walk does.
      std::int64_t labels = 0;
      ds->DisableControls();
      // A negative count, cast to an unsigned size, would ask for a huge block, hence the floor of
      // 0.
      if (!fFieldRepeat.isEmpty())
        fRecordEnds.reserve(static_cast<std::size_t>(std::max(0, ds->RecordCount())));
      for (ds->First(); !ds->Eof(); ds->Next()) {
        // The index takes the running total at the end of each record: repeat values 2, 0 and 3
        // store 2, 3 and 6. SeekLabel finds a record by searching these totals.
        labels = AddLabels(labels, DatasetRepeat());
        if (!fFieldRepeat.isEmpty()) fRecordEnds.push_back(labels);
      }
      // The counting walk has left the cursor at the end; the run starts on the first record.
      ds->First();
      ds->EnableControls();
      // Set before SetLabelCount, which can throw.
      fHasData = !ds->IsEmpty();
      SetLabelCount(labels);
      break;
    }
    case TZORDataType::dtyJson: {
      // The parsed document is held for the whole run, because fJsonRecords points into it and
      // values are read from it label by label.
      fJsonData = std::make_unique<TJSONValue>();
      if (!TJSONUtils::TryParse(fJson.toStdString(), *fJsonData) || !fJsonData->is_object()) {
        fJsonData.reset();
        fHasData = false;
        return;
      }
      const TJSONValue* member = JsonMember(*fJsonData, fDataSel);
      if (!member) {
        // A missing name counts as a list without records, so the code below needs no special case
        // for it.
        fJsonRecords = &kEmptyArray;
      } else if (member->is_array()) {
        fJsonRecords = member;
      } else {
        // A null (or any other non-array) member gives no records.
        fJsonData.reset();
        fHasData = false;
        return;
      }
      const std::int32_t n = JsonRecordCount();
      if (!fFieldRepeat.isEmpty() && n > 0) {
        // The first record alone decides whether the repeat field exists. If it lacks the field,
        // Repetition applies to all records; if a later one lacks it, that record fills one label.
        if (JsonField(fJsonRecords->front(), fFieldRepeat) != nullptr)
          fRecordRepeat = JsonRepeat(1);
        else
          fFieldRepeat.clear();
      }
      std::int64_t labels = 0;
      if (!fFieldRepeat.isEmpty()) {
        fRecordEnds.reserve(static_cast<std::size_t>(n));
        for (std::int32_t r = 1; r <= n; ++r) {
          labels = AddLabels(labels, JsonRepeat(r));
          fRecordEnds.push_back(labels);
        }
      } else {
        fRecordRepeat = Repetition();
        // Equal repetition needs no index: 10 records of 3 labels make 30, and SeekLabel can
        // compute where each record ends.
        labels = MulLabels(n, Repetition());
      }
      fHasData = n > 0;
      SetLabelCount(labels);
      break;
    }
    case TZORDataType::dtyCsv: {
      // Reset before the file is opened, so that a missing file, which throws, leaves the run
      // without data. The stored file name survives that, unlike in LoadCsv.
      fPosCsvRepeat = -1;
      fValidCsv = false;
      fHasData = false;
      fCsvFile.Read(CsvFilePath(fCsvFileName), csv::SeparatorChar(fCsvSep), csv::QuoteChar(fCsvQuote));
      fValidCsv = true;
      if (fCsvHeader)
        fPos = 2;
      if (!fFieldRepeat.isEmpty())
        fPosCsvRepeat = GetCsvPos(fFieldRepeat);
      const qsizetype records = fCsvFile.RecordCount();
      // An empty file with the header flag set would give -1, which is raised to 0.
      const qsizetype dataRecords = std::max<qsizetype>(0, fCsvHeader ? records - 1 : records);
      std::int64_t labels = 0;
      if (fPosCsvRepeat < 0) {
        fRecordRepeat = Repetition();
        labels = MulLabels(dataRecords, Repetition());
      } else {
        fRecordEnds.reserve(static_cast<std::size_t>(dataRecords));
        // Counts lines from 1, as fPos does, while ReadFields takes an index from 0.
        for (qsizetype l = fCsvHeader ? 2 : 1; l <= records; ++l) {
          fCsvFile.ReadFields(l - 1, fCsvFields);
          const std::int32_t repeat = CsvRepeat(fCsvFields);
          // The first data line also supplies the repeat count for the start of the run.
          if (l == fPos)
            fRecordRepeat = repeat;
          labels = AddLabels(labels, repeat);
          fRecordEnds.push_back(labels);
        }
      }
      fHasData = labels > 0;
      // The counting loop has left the fields of the last line in fCsvFields; this splits the
      // first record again for the values.
      SplitCsvRecord(fPos);
      SetLabelCount(labels);
      break;
    }
    default: break;
  }
}

void TKVNData::FirstRecord()
{
  // Goes back to the first label without counting again; it relies on the records and
  // fPosCsvRepeat that PrepareData set up.
  fPos = 1;
  fPosRepeat = 1;
  fRecordRepeat = 1;
  if (fLinkData) {
    switch (fType) {
      case TZORDataType::dtyDataset:
        if (TKVNDataset* ds = CurrentDataset()) {
          ds->First();
          if (!fFieldRepeat.isEmpty() && ds->FindField(fFieldRepeat) < 0)
            fFieldRepeat.clear();
          fRecordRepeat = DatasetRepeat();
        }
        break;
      case TZORDataType::dtyJson:
        // The count has to be tested before front(), which must not be called on an empty list.
        fRecordRepeat = (!fFieldRepeat.isEmpty() && JsonRecordCount() > 0 &&
                         JsonField(fJsonRecords->front(), fFieldRepeat) != nullptr)
                            ? JsonRepeat(1)
                            : Repetition();
        break;
      case TZORDataType::dtyCsv:
        if (fCsvHeader)
          fPos = 2;
        // SplitCsvRecord does nothing for a line that does not exist, so without this a file
        // holding just a header would keep showing old fields.
        fCsvFields.Clear();
        SplitCsvRecord(fPos);
        fRecordRepeat = fPosCsvRepeat < 0 ? Repetition() : CsvRepeat(fCsvFields);
        break;
      default: break;
    }
  }
  // A counter that takes part in the run starts again with the data.
  if (IsCounterFill(fOwner->PrintInfo()->FillType()))
    for (std::int32_t i = fOwner->CounterCount(); i >= 1; --i)
      if (TKVNCounter* c = fOwner->GetCounter(i); c && c->Active())
        c->Reset();
}

void TKVNData::NextRecord()
{
  if (!fLinkData)
    return;
  // Further labels of the same record only raise fPosRepeat. With a repeat of 3 two calls bring it
  // to 2 and 3, and the third moves to the next record and sets it back to 1.
  if (fPosRepeat < fRecordRepeat) {
    ++fPosRepeat;
    return;
  }
  switch (fType) {
    case TZORDataType::dtyDataset:
      // The step that reaches the end flag still counts, so fPos can end one past the last record;
      // SeekLabel reproduces this.
      if (TKVNDataset* ds = CurrentDataset(); ds && !ds->Eof()) {
        ds->Next();
        ++fPos;
      }
      break;
    case TZORDataType::dtyJson:
      // Stays on the last record once it is reached, so values go on reading that one.
      if (fPos < JsonRecordCount())
        ++fPos;
      break;
    case TZORDataType::dtyCsv:
      if (fPos < fCsvFile.RecordCount()) {
        // The fields are split along with the position, since DataValue and CsvRepeat read
        // fCsvFields and not the file.
        SplitCsvRecord(fPos + 1);
        ++fPos;
      }
      break;
    default: return;
  }
  // Comes after the move, as the repeat value belongs to the new record.
  fRecordRepeat = CurrentRepeat();
  fPosRepeat = 1;
}

std::int32_t TKVNData::CurrentRepeat() const
{
  // Takes the repeat value from the current position, in whichever form the source keeps it: the
  // dataset's cursor, fPos for JSON, the split fields for CSV.
  switch (fType) {
    case TZORDataType::dtyDataset: return DatasetRepeat();
    case TZORDataType::dtyJson: return fFieldRepeat.isEmpty() ? Repetition() : JsonRepeat(fPos);
    case TZORDataType::dtyCsv: return fPosCsvRepeat < 0 ? Repetition() : CsvRepeat(fCsvFields);
    default: return 1;
  }
}

std::int64_t TKVNData::RunRecordCount() const
{
  // The index has one total per record, so its size is the count whatever the source is.
  if (!fRecordEnds.empty())
    return static_cast<std::int64_t>(fRecordEnds.size());
  switch (fType) {
    case TZORDataType::dtyDataset:
      if (const TKVNDataset* ds = CurrentDataset())
        return ds->RecordCount();
      return 0;
    case TZORDataType::dtyJson: return JsonRecordCount();
    case TZORDataType::dtyCsv:
      // The header line is no record, and a file that was not read for this run counts as none.
      return fValidCsv ? std::max<std::int64_t>(0, fCsvFile.RecordCount() - (fCsvHeader ? 1 : 0)) : 0;
    default: return 0;
  }
}

void TKVNData::SeekLabel(std::int64_t aLabel)
{
  // Jumps to the place that stepping from the first label would reach, without visiting the
  // records between. Label 1 needs no move, so the caller has to be at the start already, as after
  // FirstRecord.
  if (!fLinkData || aLabel <= 1)
    return;
  const std::int64_t records = RunRecordCount();
  if (records <= 0)
    return;
  // Labels filled up to the end of record r (from 0): the index, or the
  // same repetition for every record.
  const std::int64_t repetition = Repetition();
  const auto end = [&](std::int64_t r) {
    // An end of 0 before the first record lets the first one use the same subtraction as the
    // others.
    if (r < 0)
      return std::int64_t{0};
    // Without an index and with a repetition of 3, records 0 and 1 end at labels 3 and 6.
    return fRecordEnds.empty() ? (r + 1) * repetition : fRecordEnds[static_cast<std::size_t>(r)];
  };
  const std::int64_t last = records - 1;
  std::int64_t record = last;
  std::int64_t into = 1;  // the label's place among its record's labels, from 1
  // Labels past the end wrap round within the last record. With ends 2, 3 and 6 the last record
  // has 3 labels, so label 7 is its first again and label 8 gives (8 - 6 - 1) % 3 + 1 = 2.
  const bool past = aLabel > end(last);
  if (!past) {
    // The first record whose labels reach aLabel.
    std::int64_t lo = 0, hi = last;
    // The ends rise from record to record, so the range can be halved. With ends 2, 3 and 6 and
    // label 4, the middle record ends at 3, below 4, which leaves record 2; its place is 4 - 3 =
    // 1.
    while (lo < hi) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (end(mid) >= aLabel)
        hi = mid;
      else
        lo = mid + 1;
    }
    record = lo;
    into = aLabel - end(record - 1);
  } else {
    // Stepping stays on the last record and fills its labels over again.
    into = (aLabel - end(last) - 1) % (end(last) - end(last - 1)) + 1;
  }
  // SetPos counts records from 1 and adds the header line itself. It also sets fPosRepeat to 1, so
  // the place within the record has to be stored after it, and the repeat count read once the new
  // record is current.
  SetPos(static_cast<std::int32_t>(record + 1));
  fRecordRepeat = CurrentRepeat();
  fPosRepeat = static_cast<std::int32_t>(into);
  // A dataset's cursor steps past its last record once, which raises its
  // end flag and counts one more position.
  if (past && fType == TZORDataType::dtyDataset)
    if (TKVNDataset* ds = CurrentDataset()) {
      ds->Next();
      ++fPos;
    }
}

void TKVNData::SetPos(std::int32_t aValue)
{
  // aValue is a record number from 1, not a line. A number beyond the records changes nothing;
  // fRecordRepeat is left to the caller, as SeekLabel shows.
  if (!fLinkData || aValue < 1)
    return;
  switch (fType) {
    case TZORDataType::dtyDataset:
      if (TKVNDataset* ds = CurrentDataset(); ds && aValue <= ds->RecordCount()) {
        ds->SetRecNo(aValue);
        fPos = aValue;
        fPosRepeat = 1;
      }
      break;
    case TZORDataType::dtyJson:
      if (aValue <= JsonRecordCount()) {
        fPos = aValue;
        fPosRepeat = 1;
      }
      break;
    case TZORDataType::dtyCsv: {
      const std::int32_t line = fCsvHeader ? aValue + 1 : aValue;
      if (line <= fCsvFile.RecordCount()) {
        fPos = line;
        fPosRepeat = 1;
        SplitCsvRecord(line);
      }
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------- values

const TJSONValue* TKVNData::JsonRecord() const
{
  // Also covers a run without JSON records, where the count is 0 and the pointer below may be
  // null.
  if (fPos < 1 || fPos > JsonRecordCount())
    return nullptr;
  return &(*fJsonRecords)[static_cast<std::size_t>(fPos - 1)];
}

const TJSONValue& TKVNData::JsonDetailRecords(const TKVNDetailItem& aDetail) const
{
  // Detail records are looked up in the current main record on each call, so they follow the run.
  // The details were derived from the first record alone, and another record may lack the array;
  // it then has no detail records.
  const TJSONValue* record = fType == TZORDataType::dtyJson ? JsonRecord() : nullptr;
  if (!record)
    return kEmptyArray;
  const TJSONValue* records =
      FirstMember(*record, aDetail.Caption(), IsArray);
  return records ? *records : kEmptyArray;
}

QString TKVNData::DatasetValue(TKVNDataset& aDataset, const QString& aName, const QString& aFormat) const
{
  const int f = aDataset.FieldByName(aName);
  const TKVNFieldKind kind = aDataset.Field(f).Kind;
  // The pattern applies by the field's kind: numbers and dates use it, and other kinds fall
  // through to their plain text as if none were given.
  if (!aFormat.isEmpty()) {
    if (IsIntegerKind(kind) || IsFloatKind(kind))
      return zfmt::FormatFloat(aFormat, aDataset.AsFloat(f), fFormat);
    if (IsDateKind(kind))
      return zfmt::FormatDateTime(aFormat, DateTimeFromDays(aDataset.AsDateTime(f)), fFormat);
  }
  return aDataset.AsString(f, fFormat);
}

QString TKVNData::DataValue(const QString& aName, const QString& aFormat) const
{
  // An item that is not linked shows the name of its field.
  if (!fLinkData)
    return aName;
  switch (fType) {
    case TZORDataType::dtyDataset: {
      TKVNDataset* ds = CurrentDataset();
      return ds ? DatasetValue(*ds, aName, aFormat) : aName;
    }
    case TZORDataType::dtyJson: {
      const TJSONValue* record = JsonRecord();
      // Outside the records the text is empty, not the field's name.
      return record ? JsonValueText(JsonField(*record, aName), aFormat, fFormat) : QString();
    }
    case TZORDataType::dtyCsv: {
      const int p = CsvFieldPos(aName);
      // An unknown field shows its name, but with a pattern the answer is empty.
      if (p < 0)
        return aFormat.isEmpty() ? aName : QString();
      // A line with fewer fields reads its missing trailing fields as empty.
      const QStringView field = p < fCsvFields.Count() ? fCsvFields.At(p) : QStringView();
      double number = 0;
      // The pattern is used only if the field reads as a number; with one set, "abc" still comes
      // out as "abc".
      if (!aFormat.isEmpty() && TryReadFloat(field, fFormat, number))
        return zfmt::FormatFloat(aFormat, number, fFormat);
      return field.toString();
    }
    default: return aName;
  }
}

QString TKVNData::DataDetailValue(const QString& aDetail, const QString& aName, const QString& aFormat) const
{
  if (!fLinkData)
    return aName;
  const TKVNDetailItem* d = GetDetail(aDetail);
  if (!d)
    return {};
  switch (d->DataType()) {
    case TZORDataType::dtyDataset:
      return d->Dataset() ? DatasetValue(*d->Dataset(), aName, aFormat) : aName;
    case TZORDataType::dtyJson: {
      const TJSONValue& records = JsonDetailRecords(*d);
      // Detail positions count from 0, and NextDetail can leave one just past the last record,
      // which reads as empty.
      if (d->Pos() < 0 || static_cast<std::size_t>(d->Pos()) >= records.size())
        return {};
      return JsonValueText(JsonField(records[static_cast<std::size_t>(d->Pos())], aName), aFormat,
                           fFormat);
    }
    default: return aName;
  }
}

bool TKVNData::DataGraphic(const QString& aName, QByteArray& aBytes) const
{
  if (!fLinkData || fType != TZORDataType::dtyDataset)
    return false;
  TKVNDataset* ds = CurrentDataset();
  if (!ds)
    return false;
  const int f = ds->FindField(aName);
  // Graphics come from blob fields of a dataset alone. An empty blob also answers false, so true
  // means there are bytes to use.
  if (f < 0 || !IsBlobKind(ds->Field(f).Kind))
    return false;
  aBytes = ds->AsBytes(f);
  return !aBytes.isEmpty();
}

int TKVNData::FirstDetail(const QString& aDetail)
{
  TKVNDetailItem* d = GetDetail(aDetail);
  // Puts the detail on its first record and answers how many there are, so a caller can read that
  // many rows with NextDetail between them.
  if (!d)
    return 0;
  if (d->DataType() == TZORDataType::dtyDataset && d->Dataset()) {
    d->Dataset()->First();
    return d->Dataset()->RecordCount();
  }
  if (d->DataType() == TZORDataType::dtyJson) {
    d->SetPos(0);
    return static_cast<int>(JsonDetailRecords(*d).size());
  }
  return 0;
}

void TKVNData::NextDetail(const QString& aDetail)
{
  TKVNDetailItem* d = GetDetail(aDetail);
  if (!d)
    return;
  if (d->DataType() == TZORDataType::dtyDataset && d->Dataset()) {
    if (!d->Dataset()->Eof())
      d->Dataset()->Next();
  } else if (d->DataType() == TZORDataType::dtyJson) {
    // The position may rise to the record count but not beyond it; at that value DataDetailValue
    // answers an empty text.
    if (static_cast<std::size_t>(d->Pos()) < JsonDetailRecords(*d).size())
      d->SetPos(d->Pos() + 1);
  }
}

bool TKVNData::IsValidData(TZORFillType aFill, const QString& aName) const
{
  switch (aFill) {
    case TZORFillType::ftCounter: return IsCounterFill(fOwner->PrintInfo()->FillType());
    case TZORFillType::ftAsk: return NameAskExists(aName);
    case TZORFillType::ftList: return NameListExists(aName);
    // These fills depend on what PrepareData found, not on aName: a field that does not exist is
    // not noticed here.
    case TZORFillType::ftField:
    case TZORFillType::ftJson:
    case TZORFillType::ftCsv:
    case TZORFillType::ftImg64: return fHasData;
    default: return false;
  }
}

// ---------------------------------------------------------------- value lists and questions

TZOValList* TKVNData::GetListVal(std::int32_t aIndex) const
{
  // Lists are numbered from 1, and a number outside them gives nullptr.
  if (aIndex < 1 || aIndex > NumListVal()) return nullptr;
  return fListVal[static_cast<std::size_t>(aIndex - 1)].get();
}

TZOAskField* TKVNData::GetAskField(std::int32_t aIndex) const
{
  if (aIndex < 1 || aIndex > NumQuestions()) return nullptr;
  return fListAsk[static_cast<std::size_t>(aIndex - 1)].get();
}

void TKVNData::ClearListVal()
{
  fListVal.clear();
}

void TKVNData::ClearAskList()
{
  fListAsk.clear();
}

bool TKVNData::AddListVal(const QString& aValue)
{
  // A name already taken is refused quietly with false, while an empty one raises. The comparison
  // respects case, so "Size" and "size" can both exist.
  if (NameListExists(aValue))
    return false;
  if (aValue.isEmpty())
    RaiseError("EmptyText");
  TZOValList::Create(*this)->fName = aValue;
  return true;
}

bool TKVNData::AddAskVal(const QString& aValue)
{
  if (NameAskExists(aValue))
    return false;
  if (aValue.isEmpty())
    RaiseError("EmptyText");
  TZOAskField::Create(*this)->fName = aValue;
  return true;
}

void TKVNData::UnbindItems(TZORFillType aFill, const QString& aName)
{
  for (std::int32_t i = 1; i <= fOwner->ItemsCount(); ++i) {
    // Not every item can be bound to data; the cast gives nullptr for those that cannot, and they
    // are passed over.
    auto* data = dynamic_cast<IZORData*>(fOwner->GetItem(i));
    if (data && data->FillType() == aFill && data->FillName() == aName)
      data->SetData(TZORFillType::ftNone, QString(), QString());
  }
}

bool TKVNData::DeleteList(std::int32_t aIndex)
{
  if (aIndex < 1 || aIndex > NumListVal())
    return false;
  // Done while the list still exists, since its name is what identifies the bound items. Otherwise
  // they would keep naming a list that is gone. After the erase the later lists move down by one
  // number.
  UnbindItems(TZORFillType::ftList, GetListVal(aIndex)->Name());
  fListVal.erase(fListVal.begin() + (aIndex - 1));
  return true;
}

bool TKVNData::DeleteAsk(std::int32_t aIndex)
{
  if (aIndex < 1 || aIndex > NumQuestions())
    return false;
  // The same order as in DeleteList: the name is needed before the question is erased.
  UnbindItems(TZORFillType::ftAsk, GetAskField(aIndex)->Name());
  fListAsk.erase(fListAsk.begin() + (aIndex - 1));
  return true;
}

bool TKVNData::NameListExists(const QString& aName) const
{
  return std::any_of(fListVal.begin(), fListVal.end(), [&](const auto& l) { return l->Name() == aName; });
}

bool TKVNData::NameAskExists(const QString& aName) const
{
  return std::any_of(fListAsk.begin(), fListAsk.end(), [&](const auto& a) { return a->Name() == aName; });
}

TZOValList* TKVNData::FindValList(const QString& aName) const
{
  return FindSameText(fListVal, aName, [](const TZOValList& l) { return l.Name(); });
}

TZOAskField* TKVNData::FindAskField(const QString& aName) const
{
  return FindSameText(fListAsk, aName, [](const TZOAskField& a) { return a.Name(); });
}

QString TKVNData::DataList(const QString& aName, const QString& /*aFormat*/) const
{
  const TZOValList* l = FindValList(aName);
  // An unknown list shows its own name. The pattern is not used, as the answer is already text.
  return l ? l->AnsText() : aName;
}

QString TKVNData::DataAsk(const QString& aName, const QString& aFormat) const
{
  const TZOAskField* a = FindAskField(aName);
  if (!a)
    return aName;
  // The question's type picks the stored answer and the formatter; a text answer ignores aFormat.
  switch (a->AskType()) {
    case TZORAskType::atText: return a->AnsText();
    case TZORAskType::atInteger:
      return aFormat.isEmpty() ? QString::number(a->AnsInt()) : zfmt::FormatInteger(aFormat, a->AnsInt(), fFormat);
    case TZORAskType::atNumber: return FormatResult(a->AnsNumber(), aFormat, fFormat);
    case TZORAskType::atDateTime: {
      const QDateTime dt = DateTimeFromDays(a->AnsDateTime());
      // Without a pattern only the date is shown, not the time.
      return aFormat.isEmpty() ? zfmt::DateToStr(dt.date(), fFormat) : zfmt::FormatDateTime(aFormat, dt, fFormat);
    }
  }
  return aName;
}

std::int32_t TKVNData::DataAskInt(const QString& aName) const
{
  const TZOAskField* a = FindAskField(aName);
  if (!a)
    return 0;
  // Each type is brought to an integer its own way; an unknown name gives 0, the same as a real
  // answer of 0.
  switch (a->AskType()) {
    case TZORAskType::atText: return ReadLeadingInt(a->AnsText());
    case TZORAskType::atInteger: return a->AnsInt();
    case TZORAskType::atNumber: return num::Trunc32(a->AnsNumber());
    case TZORAskType::atDateTime: return num::Trunc32(a->AnsDateTime());
  }
  return 0;
}

float TKVNData::DataAskNum(const QString& aName) const
{
  const TZOAskField* a = FindAskField(aName);
  if (!a)
    return 0;
  switch (a->AskType()) {
    case TZORAskType::atText: {
      double v = 0;
      // A text that is no number in the document's format gives 0. The answer is single precision,
      // which holds every whole number exactly only up to 16777216.
      return TryReadFloat(a->AnsText(), fFormat, v) ? static_cast<float>(v) : 0.0f;
    }
    case TZORAskType::atInteger: return static_cast<float>(a->AnsInt());
    case TZORAskType::atNumber: return static_cast<float>(a->AnsNumber());
    case TZORAskType::atDateTime: return static_cast<float>(a->AnsDateTime());
  }
  return 0;
}

QString TKVNData::GetDetailCalc(const QString& aDetail, const QString& aName, const QString& aFormat,
                                TZORFooter aCalcType)
{
  const TKVNDetailItem* d = fLinkData ? GetDetail(aDetail) : nullptr;
  if (!d)
    return {};
  // The buffer is a member that is refilled on each call, with one value per detail record.
  fCalcFoot.clear();
  switch (d->DataType()) {
    case TZORDataType::dtyNone: return aName;
    case TZORDataType::dtyDataset:
      if (TKVNDataset* ds = d->Dataset()) {
        const int f = ds->FindField(aName);
        // A field that is missing or not numeric still adds a 0.0 for each record, so the number
        // of values stays the number of records.
        const bool numeric = f >= 0 && (IsIntegerKind(ds->Field(f).Kind) || IsFloatKind(ds->Field(f).Kind));
        // This moves the detail's own cursor and leaves it at the end, so FirstDetail has to come
        // before its rows are read again. The JSON branch does not move the detail's position.
        for (ds->First(); !ds->Eof(); ds->Next())
          fCalcFoot.push_back(numeric ? ds->AsFloat(f) : 0.0);
      }
      break;
    case TZORDataType::dtyJson:
      for (const TJSONValue& record : JsonDetailRecords(*d))
        fCalcFoot.push_back(JsonNumberValue(JsonField(record, aName)));
      break;
    default: break;  // other kinds have no records to compute over
  }
  const std::optional<double> result = FooterStatistic(fCalcFoot, aCalcType);
  return result ? FormatResult(*result, aFormat, fFormat) : QString();
}

// ---------------------------------------------------------------- records

void TKVNData::WriteData(TZORBinaryWriter& aWriter) const
{
  // The order and width of these writes are the stored format, and ReadData reads them back in the
  // same order, so a change here needs the matching change there.
  aWriter.WriteInt16(static_cast<std::int16_t>(fType));
  aWriter.WriteBoolean(fLinkData);
  aWriter.WriteString(fDataSel);
  aWriter.WriteString(fFieldRepeat);
  aWriter.WriteBoolean(fSaveJson);
  // The flag goes before the text, which tells the reader whether a text follows.
  if (fSaveJson)
    aWriter.WriteString(fJson);
  aWriter.WriteInt16(static_cast<std::int16_t>(fCsvSep));
  aWriter.WriteInt16(static_cast<std::int16_t>(fCsvQuote));
  aWriter.WriteString(fCsvFileName);
  aWriter.WriteBoolean(fCsvHeader);
  const TKVNDatasetItem* csvEntry = LastCsvEntry();
  // The count is written even without a CSV entry, as 0, and ReadData then leaves its entries
  // alone.
  aWriter.WriteInt32(csvEntry ? csvEntry->Fields().Count() : 0);
  if (csvEntry)
    for (const auto& f : csvEntry->Fields()) {
      aWriter.WriteString(f->Caption());
      aWriter.WriteString(f->Name());
      aWriter.WriteInt16(static_cast<std::int16_t>(f->FieldType()));
    }
  // Lists and questions belong to the labelling mode. The reader makes the same test on its own
  // owner, so the mode has to be set before reading and has to match the one at writing.
  if (fOwner->EditorMode() == TZOREditorMode::emLabelling) {
    aWriter.WriteInt32(NumListVal());
    for (const auto& l : fListVal)
      l->WriteData(aWriter);
    aWriter.WriteInt32(NumQuestions());
    for (const auto& a : fListAsk)
      a->WriteData(aWriter);
  }
}

void TKVNData::ReadData(int aVersion, TZORBinaryReader& aReader)
{
  fCsvPos.clear();
  // Values go straight into the fields and not through the setters, which would load the CSV file
  // or look up entries that may not be there yet.
  fType = CheckedOrdinal(aReader, aReader.ReadInt16(), TZORDataType::dtyCsv, "Data source type");
  fLinkData = aReader.ReadBoolean();
  fDataSel = aReader.ReadString();
  fFieldRepeat = aReader.ReadString();
  fSaveJson = aReader.ReadBoolean();
  if (fSaveJson)
    fJson = aReader.ReadString();
  fCsvSep = CheckedOrdinal(aReader, aReader.ReadInt16(), TZORCsvSep::scvSpace, "CSV separator");
  fCsvQuote = CheckedOrdinal(aReader, aReader.ReadInt16(), TZORCsvQuote::scqDoubleQuotes, "CSV quote");
  fCsvFileName = aReader.ReadString();
  fCsvHeader = aReader.ReadBoolean();
  // Each field takes at least two empty strings and an Int16.
  const std::int32_t n = aReader.ReadCount(4);
  // The stored fields rebuild the CSV entry without opening the file, which also brings back types
  // set with SetCsvField.
  if (n > 0) {
    TKVNDatasetItem& entry = ReplaceCsvEntry();
    for (std::int32_t i = 0; i < n; ++i) {
      // Stored as written, as the JSON reader stores them: the name last
      // would fill an empty caption with it.
      const QString caption = aReader.ReadString();
      const QString name = aReader.ReadString();
      const TZORFieldType type = CheckedOrdinal(aReader, aReader.ReadInt16(), TZORFieldType::ftBlobImg, "Field type");
      // Added after all three values have been read, so a read that throws leaves no half-filled
      // field in the entry.
      TKVNFieldItem& f = entry.Fields().Add();
      f.SetName(name);
      f.SetCaption(caption);
      f.SetFieldType(type);
    }
  }
  if (fOwner->EditorMode() == TZOREditorMode::emLabelling) {
    const std::int32_t lists = aReader.ReadCount(2);
    for (std::int32_t i = 0; i < lists; ++i)
      TZOValList::Create(*this)->ReadData(aVersion, aReader);
    const std::int32_t asks = aReader.ReadCount(4);
    for (std::int32_t i = 0; i < asks; ++i)
      TZOAskField::Create(*this)->ReadData(aVersion, aReader);
  }
}

void TKVNData::WriteJson(TJSONValue& aDocument) const
{
  TJSONValue o = TJSONValue::object();
  // The enumerations are stored as numbers here too, so their order is part of the format.
  o["DataType"] = static_cast<int>(fType);
  o["LinkData"] = fLinkData;
  o["DataSource"] = fDataSel.toStdString();
  o["FieldRepeat"] = fFieldRepeat.toStdString();
  o["SaveJson"] = fSaveJson;
  // The source text is stored as one string and not as a nested object, so it comes back exactly
  // as it was.
  if (fSaveJson)
    o["DataJson"] = fJson.toStdString();
  o["CsvFileName"] = fCsvFileName.toStdString();
  o["CsvHeader"] = fCsvHeader;
  o["CsvSeparator"] = static_cast<int>(fCsvSep);
  o["CsvQuote"] = static_cast<int>(fCsvQuote);
  TJSONValue fields = TJSONValue::array();
  if (const TKVNDatasetItem* csvEntry = LastCsvEntry())
    for (const auto& f : csvEntry->Fields())
      f->WriteJson(fields);
  o["CsvFields"] = std::move(fields);
  if (fOwner->EditorMode() == TZOREditorMode::emLabelling) {
    TJSONValue lists = TJSONValue::array();
    for (const auto& l : fListVal)
      l->WriteJson(lists);
    o["ValList"] = std::move(lists);
    TJSONValue asks = TJSONValue::array();
    for (const auto& a : fListAsk)
      a->WriteJson(asks);
    o["ListAsk"] = std::move(asks);
  }
  aDocument["Data"] = std::move(o);
}

void TKVNData::ReadJson(int aVersion, const TJSONValue& aObject)
{
  fCsvPos.clear();
  // Assigned directly, as in ReadData. Members are found by name, so their order in the object
  // does not matter.
  fType = JsonOrdinal(aObject, "DataType", TZORDataType::dtyCsv);
  fLinkData = TJSONUtils::GetBool(aObject, "LinkData");
  fDataSel = TJSONUtils::GetString(aObject, "DataSource");
  fFieldRepeat = TJSONUtils::GetString(aObject, "FieldRepeat");
  fSaveJson = TJSONUtils::GetBool(aObject, "SaveJson");
  if (fSaveJson)
    fJson = TJSONUtils::GetString(aObject, "DataJson");
  fCsvFileName = TJSONUtils::GetString(aObject, "CsvFileName");
  fCsvHeader = TJSONUtils::GetBool(aObject, "CsvHeader");
  fCsvSep = JsonOrdinal(aObject, "CsvSeparator", TZORCsvSep::scvSpace);
  fCsvQuote = JsonOrdinal(aObject, "CsvQuote", TZORCsvQuote::scqDoubleQuotes);
  const TJSONValue& fields = TJSONUtils::GetArray(aObject, "CsvFields");
  // An empty list leaves the present CSV entry in place, just as a count of 0 does in ReadData.
  if (!fields.empty()) {
    TKVNDatasetItem& entry = ReplaceCsvEntry();
    for (const TJSONValue& f : fields)
      entry.Fields().Add().ReadJson(aVersion, f);
  }
  if (fOwner->EditorMode() == TZOREditorMode::emLabelling) {
    for (const TJSONValue& l : TJSONUtils::GetArray(aObject, "ValList"))
      TZOValList::Create(*this)->ReadJson(aVersion, l);
    for (const TJSONValue& a : TJSONUtils::GetArray(aObject, "ListAsk"))
      TZOAskField::Create(*this)->ReadJson(aVersion, a);
  }
}
