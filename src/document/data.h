#pragma once
// The variable data of a document: the available sources (host datasets, a
// JSON text, a CSV file), which one is selected, the CSV reading options, and
// the value lists and questions answered at print time.

#include "foundation/enums.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TKVNBaseLabel;
class TZOValList;
class TZOAskField;

class TKVNData {
public:
  explicit TKVNData(TKVNBaseLabel& aOwner);
  ~TKVNData();
  TKVNData(const TKVNData&) = delete;
  TKVNData& operator=(const TKVNData&) = delete;

  // Copies the source settings; value lists, questions and the print-run
  // state are not copied. The data object keeps its own document.
  void Assign(const TKVNData& aSource);

  const QString& Json() const { return fJson; }
  TZORDataType DataType() const { return fType; }
  bool LinkData() const { return fLinkData; }
  void SetLinkData(bool aValue) { fLinkData = aValue; }
  bool SaveJson() const { return fSaveJson; }
  void SetSaveJson(bool aValue) { fSaveJson = aValue; }
  const QString& DataSel() const { return fDataSel; }
  const QString& FieldRepeat() const { return fFieldRepeat; }
  void SetFieldRepeat(const QString& aValue) { fFieldRepeat = aValue; }
  const QString& CsvFileName() const { return fCsvFileName; }
  TZORCsvSep CsvSep() const { return fCsvSep; }
  bool CsvHeader() const { return fCsvHeader; }
  TZORCsvQuote CsvQuote() const { return fCsvQuote; }

  // Rebuilds the JSON source entries from the JSON text.
  void LoadJson();

  std::int32_t NumListVal() const { return static_cast<std::int32_t>(fListVal.size()); }
  std::int32_t NumQuestions() const { return static_cast<std::int32_t>(fListAsk.size()); }
  // 1-based; nil outside 1..count.
  TZOValList* GetListVal(std::int32_t aIndex) const;
  TZOAskField* GetAskField(std::int32_t aIndex) const;
  void ClearListVal();
  void ClearAskList();

private:
  friend class TKVNBaseLabel;  // clearing a document forgets its sources
  friend class TZOValList;
  friend class TZOAskField;

  TKVNBaseLabel* fOwner;
  QString fJson;
  TZORDataType fType = TZORDataType::dtyNone;
  bool fLinkData = false;
  bool fSaveJson = false;
  QString fDataSel;
  QString fFieldRepeat;
  QString fCsvFileName;
  TZORCsvSep fCsvSep = TZORCsvSep::scvNone;
  bool fCsvHeader = true;
  TZORCsvQuote fCsvQuote = TZORCsvQuote::scqDoubleQuotes;
  std::vector<std::unique_ptr<TZOValList>> fListVal;
  std::vector<std::unique_ptr<TZOAskField>> fListAsk;
};
