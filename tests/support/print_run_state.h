#pragma once
// What a print run leaves in a document, for the tests of what a new
// document keeps of the last one.

#include "document/base_label.h"
#include "document/data.h"
#include "document/print_info.h"

#include <QStringList>

#include <string>
#include <vector>

namespace printrun {

inline void Add(std::vector<std::string>& aTrace, const char* aName, long long aValue)
{
  aTrace.push_back(std::string(aName) + ' ' + std::to_string(aValue));
}

// Where the run stood in the records and what it counted, which kinds of
// source, list and question took part, and the print information's values
// of the run.
inline std::vector<std::string> State(const TKVNBaseLabel& aDoc)
{
  const TKVNData& data = *aDoc.Data();
  const TKVNBasePrintInfo& info = *aDoc.PrintInfo();
  std::vector<std::string> trace;
  Add(trace, "record", data.Pos());
  Add(trace, "label of the record", data.PosRepeat());
  Add(trace, "labels of the record", data.RecordRepeat());
  Add(trace, "labels counted", data.Numlabels());
  Add(trace, "has data", data.HasData());
  Add(trace, "has lists", data.HasList());
  Add(trace, "has questions", data.HasQuest());
  Add(trace, "pages to print", info.PagesToPrint());
  Add(trace, "labels to print", info.LabelsToPrint());
  Add(trace, "last page fill", info.LastPageFill());
  Add(trace, "current page", info.CurrentPage());
  Add(trace, "current label", info.CurrentLabel());
  Add(trace, "finds details", info.FindDetail());
  Add(trace, "fill type", static_cast<int>(info.FillType()));
  return trace;
}

// The document's data linked again to the source it chooses, with no run
// prepared: what the first record, the next one and record 2 read of
// aFields, and how many labels the first record fills.
inline std::vector<std::string> LinkedAgain(TKVNBaseLabel& aDoc, const QStringList& aFields)
{
  TKVNData& data = *aDoc.Data();
  data.SetLinkData(true);
  std::vector<std::string> trace;
  const auto read = [&](const char* aWhere) {
    Add(trace, aWhere, data.Pos());
    for (const QString& f : aFields) trace.push_back((f + QLatin1String(": ") + data.DataValue(f, QString())).toStdString());
  };
  data.FirstRecord();
  Add(trace, "labels of the first record", data.RecordRepeat());
  read("first record");
  data.NextRecord();
  read("next record");
  data.SetPos(2);
  read("record 2");
  return trace;
}

}  // namespace printrun
