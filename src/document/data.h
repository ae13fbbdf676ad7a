#pragma once
// The variable data of a document: the available sources (host datasets, a
// JSON text, a CSV file), which one is selected, how many labels a record
// fills, the CSV reading options, and the value lists and questions answered
// at print time. During a print run it steps through the records of the
// selected source and answers value requests by field name.
//
// Positions: Pos counts records from 1; for a CSV source it counts the
// file's records, the header among them (2 is the first data record when the
// file has a header); a record is one line unless a quoted field in it holds
// line breaks.
// Value lists and questions are indexed from 1.
//
// No lock guards the object: the document drives it on one thread at a time.

#include "document/data_csv.h"
#include "document/data_entries.h"
#include "foundation/enums.h"
#include "foundation/format.h"
#include "foundation/json_utils.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

class TKVNBaseLabel;
class TKVNDataset;
class TZOValList;
class TZOAskField;
class TZORBinaryReader;
class TZORBinaryWriter;

// Removes the entries of a kind from a list of sources.
void RemoveEntriesOf(TKVNDatasets& aList, TZORDataType aType);

class TKVNData {
public:
  explicit TKVNData(TKVNBaseLabel& aOwner);
  ~TKVNData();
  TKVNData(const TKVNData&) = delete;
  TKVNData& operator=(const TKVNData&) = delete;

  // Copies the entries (with fields and details), the JSON text, SaveJson,
  // the CSV settings, DataType, LinkData, DataSel and FieldRepeat; value
  // lists, questions and the print-run state are not copied.
  void Assign(const TKVNData& aSource);

  // ------------------------------------------------------------ sources and selection

  // Field positions are looked up once per print run: a change made to the
  // entries through this reference is seen from the next PrepareData on.
  TKVNDatasets& Datasets()
  {
    fCsvPos.clear();
    return fDatasets;
  }
  const TKVNDatasets& Datasets() const { return fDatasets; }
  void SetDatasets(const TKVNDatasets& aValue)
  {
    fCsvPos.clear();
    fDatasets.Assign(aValue);
  }

  // Every setter of what a saved document keeps (the JSON text only while
  // SaveJson is set) marks the document modified when the value changes.
  const QString& Json() const { return fJson; }
  // Stores the text without surrounding blanks and rebuilds the JSON entries
  // (LoadJson) when it differs. An empty text only removes them.
  void SetJson(const QString& aValue);
  TZORDataType DataType() const { return fType; }
  bool LinkData() const { return fLinkData; }
  void SetLinkData(bool aValue);
  bool SaveJson() const { return fSaveJson; }
  void SetSaveJson(bool aValue);
  const QString& DataSel() const { return fDataSel; }
  // Selects the entry of that caption (ignoring case); DataType becomes its
  // kind, dtyNone when no entry matches.
  void SetDataSel(const QString& aValue);
  // Selects a dataset entry by name as older documents stored it.
  void MigrateDataSel(const QString& aValue);
  const QString& FieldRepeat() const { return fFieldRepeat; }
  void SetFieldRepeat(const QString& aValue);

  const QString& CsvFileName() const { return fCsvFileName; }
  TZORCsvSep CsvSep() const { return fCsvSep; }
  bool CsvHeader() const { return fCsvHeader; }
  TZORCsvQuote CsvQuote() const { return fCsvQuote; }
  // A relative CSV name is read from the working folder, the document's
  // folder or the data folder (csv::FindFile); the name stays as given.
  // Each stores a changed value and rebuilds the CSV entry (LoadCsv).
  void SetCsvFileName(const QString& aValue);
  void SetCsvSep(TZORCsvSep aValue);
  void SetCsvHeader(bool aValue);
  void SetCsvQuote(TZORCsvQuote aValue);
  // Sets every CSV option at once and rebuilds the CSV entry. A missing file
  // clears CsvFileName and raises errNoFile; scvNone raises errNoSep after
  // storing the file name, header and quote.
  bool SetCsvData(const QString& aFile, bool hasHeader, TZORCsvSep aSep, TZORCsvQuote aQuo);
  // The file a CSV name reads (csv::FindFile, from the document's folder
  // among others); raises errNoFile naming the file and every path looked
  // at when there is none. Changes nothing.
  QString CsvFilePath(const QString& aName) const;
  // The CSV entry a file of that name would give with the current reading
  // options, in place of the CSV entries of aList (appended; none when the
  // file is empty), as LoadCsv builds the document's own. Raises errNoFile
  // as CsvFilePath does. Changes nothing of the data: a dialog shows the
  // fields of a file chosen before the document takes it.
  void ReadCsvEntry(const QString& aName, TKVNDatasets& aList) const;
  // Types field aPos (from 0) of the CSV entry. False for a negative position
  // or when there is no CSV entry.
  bool SetCsvField(int aPos, TZORFieldType aType);

  // The first entry whose caption equals aName ignoring the case of ASCII
  // letters, or nullptr.
  TKVNDatasetItem* GetDataset(const QString& aName) const;
  // The dataset of the selected entry when it is a dataset entry. A print run
  // reads through this link every time and keeps no pointer of its own: the
  // host may unlink and free a dataset between two values.
  TKVNDataset* CurrentDataset() const;
  // The detail aName of the selected entry, or nullptr.
  TKVNDetailItem* GetDetail(const QString& aName) const;
  // Index (from 0) of the field captioned aName in the selected entry; -1.
  int GetCsvPos(const QString& aName) const;

  // Rebuilds the JSON entries from the JSON text: one entry per top-level
  // array with the members of its first element as fields, and one detail per
  // nested array. A text that is not a JSON object is cleared and raises
  // errNoJson. An empty array gives an entry without fields.
  void LoadJson();
  // LoadJson for a text read from a document: never raises and keeps a bad
  // text as read, so that loading goes on and saving loses nothing. Answers
  // the error text for the loader to report; empty when the text was good.
  QString LoadJsonFromRecord();
  // Rebuilds the CSV entry from the first record of the CSV file. A missing
  // file clears CsvFileName and raises errNoFile; a file that cannot be read
  // (a quote never closed among them) raises EZORReadError and leaves the
  // entry as it was.
  bool LoadCsv();
  // Forgets the sources a document brought: no linked data, no JSON text and
  // no CSV file, their entries with them, and the records of the last print
  // run. The host's data sets, the value lists and the questions stay.
  void ClearSources();

  // Separators and forms of numbers and dates in values; the system's own
  // unless set.
  const TZORFormatSettings& FormatSettings() const { return fFormat; }
  void SetFormatSettings(const TZORFormatSettings& aValue) { fFormat = aValue; }

  // ------------------------------------------------------------ print run

  // Clears HasList, HasQuest and the Active flag of every list and question.
  void ResetActive();
  // Opens the selected source at its first record and counts the labels it
  // fills. A missing CSV file raises errNoFile; a source that fills more
  // labels than a print run can take (2147483647) is opened with that count
  // and raises an error saying so.
  void PrepareData();
  // Back to the first record without recounting; resets the active counters
  // when counters take part in the run.
  void FirstRecord();
  // After each label: stays on the record until it has filled its labels.
  void NextRecord();
  // From the first record (FirstRecord), moves to label aLabel of the run
  // (from 1) where NextRecord after each label before it would leave the
  // records, without stepping through them: records that fill their own
  // number of labels are found in the run's index of where each one ends,
  // at a cost that does not grow with the label. Past the data the last
  // record stays, as stepping leaves it. Counters are not moved.
  void SeekLabel(std::int64_t aLabel);
  std::int32_t Pos() const { return fPos; }
  // Moves to record N (from 1) directly.
  void SetPos(std::int32_t aValue);
  // Labels filled so far from the current record (from 1), and how many it
  // fills; the document positions the first when it jumps to a page.
  std::int32_t PosRepeat() const { return fPosRepeat; }
  void SetPosRepeat(std::int32_t aValue) { fPosRepeat = aValue; }
  std::int32_t RecordRepeat() const { return fRecordRepeat; }
  std::int32_t Numlabels() const { return fNumlabels; }
  bool HasData() const { return fHasData; }
  bool HasList() const { return fHasList; }
  void SetHasList(bool aValue) { fHasList = aValue; }
  bool HasQuest() const { return fHasQuest; }
  void SetHasQuest(bool aValue) { fHasQuest = aValue; }

  // The value of field aName in the current record, formatted with aFormat.
  QString DataValue(const QString& aName, const QString& aFormat) const;
  // The value of field aName in the current record of detail aDetail.
  QString DataDetailValue(const QString& aDetail, const QString& aName, const QString& aFormat) const;
  // The bytes of a blob field of a linked dataset source; true when some.
  bool DataGraphic(const QString& aName, QByteArray& aBytes) const;
  // Goes to the first record of detail aDetail and answers its record count.
  int FirstDetail(const QString& aDetail);
  void NextDetail(const QString& aDetail);
  // Whether a binding can deliver data now.
  bool IsValidData(TZORFillType aFill, const QString& aName) const;

  // ------------------------------------------------------------ value lists and questions

  std::int32_t NumListVal() const { return static_cast<std::int32_t>(fListVal.size()); }
  std::int32_t NumQuestions() const { return static_cast<std::int32_t>(fListAsk.size()); }
  // 1-based; nil outside 1..count.
  TZOValList* GetListVal(std::int32_t aIndex) const;
  TZOAskField* GetAskField(std::int32_t aIndex) const;
  void ClearListVal();
  void ClearAskList();
  // Appends a list (question) named aValue; false when one of exactly that
  // name exists; an empty name raises errEmptyText.
  bool AddListVal(const QString& aValue);
  bool AddAskVal(const QString& aValue);
  // Removes entry aIndex (from 1) after unbinding every item bound to it by
  // exactly its name; false outside 1..count.
  bool DeleteList(std::int32_t aIndex);
  bool DeleteAsk(std::int32_t aIndex);
  // Exact names.
  bool NameListExists(const QString& aName) const;
  bool NameAskExists(const QString& aName) const;
  // First entry whose name equals aName ignoring the case of ASCII letters.
  TZOValList* FindValList(const QString& aName) const;
  TZOAskField* FindAskField(const QString& aName) const;
  // The chosen value of a list; aName when there is no such list.
  QString DataList(const QString& aName, const QString& aFormat) const;
  // The answer of a question as text, number picture or date-time picture
  // applied; aName when there is no such question.
  QString DataAsk(const QString& aName, const QString& aFormat) const;
  std::int32_t DataAskInt(const QString& aName) const;
  float DataAskNum(const QString& aName) const;

  // The footer statistic of field aName over the records of detail aDetail;
  // empty when there is nothing to compute it from.
  QString GetDetailCalc(const QString& aDetail, const QString& aName, const QString& aFormat,
                        TZORFooter aCalcType);

  // ------------------------------------------------------------ records

  void WriteData(TZORBinaryWriter& aWriter) const;
  void ReadData(int aVersion, TZORBinaryReader& aReader);
  // Adds the key "Data" to the document object.
  void WriteJson(TJSONValue& aDocument) const;
  void ReadJson(int aVersion, const TJSONValue& aObject);

private:
  friend class TKVNBaseLabel;  // clearing a document forgets its sources
  friend class TKVNSheetCmd;   // undo puts the choice of source back directly
  friend class TZOValList;
  friend class TZOAskField;

  // Stores aText as the JSON text as it stands and rebuilds the JSON
  // entries from it (none for an empty text).
  void TakeJson(const QString& aText);
  // Stores a changed CSV option and rebuilds the CSV entry.
  template <class T, class V>
  void ChangeCsvOption(T& aField, const V& aValue);
  // The CSV settings a document keeps, to tell whether a change (which a
  // missing file can cut short) altered them.
  std::tuple<QString, TZORCsvSep, bool, TZORCsvQuote> CsvSettings() const;
  // CsvFilePath; when there is no file, CsvFileName is cleared first.
  QString CsvFileOrForget(const QString& aName);
  void MarkModified();
  // Back to the first record with no labels counted, the JSON records and
  // the CSV fields and positions of the last run forgotten.
  void RewindRun();
  // Sets Numlabels from a count of labels; a count beyond what a print run
  // can take leaves it at that largest count and raises an error saying so.
  void SetLabelCount(std::int64_t aCount);
  std::int32_t Repetition() const;
  std::int32_t DatasetRepeat() const;
  // The repeat value of a JSON record: its integer member FieldRepeat, 0 when
  // absent.
  std::int32_t JsonRepeat(std::int32_t aRecord) const;
  std::int32_t CsvRepeat(const csv::TFields& aFields) const;
  // The repeat value NextRecord reads for the current record.
  std::int32_t CurrentRepeat() const;
  // Records of the prepared run.
  std::int64_t RunRecordCount() const;
  std::int32_t JsonRecordCount() const;
  const TJSONValue* JsonRecord() const;
  const TJSONValue& JsonDetailRecords(const TKVNDetailItem& aDetail) const;
  // Splits record aRecord of the file (from 1, the header among them) into
  // the current fields; nothing for a record the file does not have.
  void SplitCsvRecord(std::int32_t aRecord);
  // GetCsvPos of a field name, looked up once per print run.
  int CsvFieldPos(const QString& aName) const;
  QString DatasetValue(TKVNDataset& aDataset, const QString& aName, const QString& aFormat) const;
  TKVNDatasetItem* LastCsvEntry() const;
  TKVNDatasetItem& NewCsvEntry();
  // The CSV entry of the file at aPath in place of aList's CSV entries.
  void CsvEntryFromFile(const QString& aPath, TKVNDatasets& aList) const;
  // Removes the last CSV entry and appends a new empty one.
  TKVNDatasetItem& ReplaceCsvEntry();
  void RemoveEntries(TZORDataType aType);
  void UnbindItems(TZORFillType aFill, const QString& aName);

  TKVNBaseLabel* fOwner;
  TKVNDatasets fDatasets;
  QString fJson;
  TZORDataType fType = TZORDataType::dtyNone;
  bool fLinkData = false;
  bool fSaveJson = false;
  QString fDataSel;
  QString fFieldRepeat;
  std::vector<double> fCalcFoot;
  QString fCsvFileName;
  TZORCsvSep fCsvSep = TZORCsvSep::scvNone;
  bool fCsvHeader = true;
  TZORCsvQuote fCsvQuote = TZORCsvQuote::scqDoubleQuotes;
  std::vector<std::unique_ptr<TZOValList>> fListVal;
  std::vector<std::unique_ptr<TZOAskField>> fListAsk;
  TZORFormatSettings fFormat;

  // Print-run state.
  std::int32_t fPos = 1;
  std::int32_t fPosRepeat = 1;
  std::int32_t fRecordRepeat = 1;
  std::int32_t fNumlabels = 0;
  // Labels filled up to the end of each record of the run, first record
  // first, when the records fill their own numbers of labels (a repeat
  // field): how a page far into the run finds its record. Empty otherwise.
  std::vector<std::int64_t> fRecordEnds;
  std::unique_ptr<TJSONValue> fJsonData;
  const TJSONValue* fJsonRecords = nullptr;  // the selected array inside fJsonData
  csv::TFile fCsvFile;      // the file's bytes and record index during a print run
  csv::TFields fCsvFields;  // the fields of the current record
  mutable QHash<QString, int> fCsvPos;  // field positions by name, for this run
  bool fValidCsv = false;
  bool fHasList = false;
  bool fHasQuest = false;
  bool fHasData = false;
  int fPosCsvRepeat = -1;
};
