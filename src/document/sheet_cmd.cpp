/*
 * Captures a document's sheet, print and data settings, puts them back, and makes an undo step of
 * the difference between two captures. Change captures, runs the caller's function and hands the
 * earlier capture to Record, which captures again and pushes a command if Same finds a difference.
 * Execute puts the held state back and pushes the one it replaced, so undo and redo run the same
 * code. The tuple functions fix which plain fields are copied, compared and restored.
 */
#include "document/sheet_cmd.h"

#include "document/base_label.h"
#include "document/data.h"
#include "document/data_entries.h"
#include "document/measure.h"
#include "document/print_info.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

constexpr std::int32_t kSheetKind = 14;

// Lists of different length are unequal, and the order of the fields counts. The entries are
// pointers, so their contents are compared, not their addresses.
bool SameFields(const TKVNFields& a, const TKVNFields& b)
{
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x->Name() == y->Name() && x->Caption() == y->Caption() && x->FieldType() == y->FieldType() &&
           x->FloatAsDateTime() == y->FloatAsDateTime();
  });
}

}  // namespace

// Objects of the document's own classes hold the values: the measure, the
// print information and the data of the document, their other fields left
// at their defaults. The data's list of sources holds the CSV entry only.
struct TKVNSheetCmd::TState {
  explicit TState(TKVNBaseLabel& aLabel) : Measure(aLabel), PrintInfo(aLabel), Data(aLabel) {}
  TKVNMeasure Measure;
  TKVNBasePrintInfo PrintInfo;
  TKVNData Data;
  int CsvAt = -1;  // place of the CSV entry among the document's sources; -1: none
};

// The return type is deduced, so the definition has to stand before its first use. Assigning to
// the tuple writes through its references into the object's fields; a setting missing from the
// list is neither compared nor put back.
template <class M>
auto TKVNSheetCmd::SheetFields(M& m)
{
  return std::tie(m.fWidth, m.fHeight, m.fPaperWidth, m.fPaperHeight, m.fMarLeft, m.fMarTop, m.fDiHor, m.fDiVer,
                  m.fNuHor, m.fNuVer, m.fContinousPaper, m.fLabelName, m.fDrawScale, m.fTitle, m.fAuthor, m.fDate,
                  m.fPromoter, m.fNote, m.fProject);
}

template <class P>
auto TKVNSheetCmd::PrintFields(P& p)
{
  return std::tie(p.fLabs, p.fRepetition, p.fOrient);
}

template <class P>
auto TKVNSheetCmd::RunFields(P& p)
{
  return std::tie(p.fFirstRow, p.fFirstCol);
}

// fJson has to stay out of this list: Restore compares the document's present text with the
// captured one to decide whether to rebuild the entries, and copying it here first would hide the
// difference.
template <class D>
auto TKVNSheetCmd::DataFields(D& d)
{
  return std::tie(d.fType, d.fLinkData, d.fDataSel, d.fFieldRepeat, d.fSaveJson, d.fCsvFileName, d.fCsvSep,
                  d.fCsvHeader, d.fCsvQuote);
}

TKVNSheetCmd::TKVNSheetCmd(TKVNBaseLabel& aLabel, std::unique_ptr<TState> aState)
    : TKVNCmd(kSheetKind, aLabel), fState(std::move(aState))
{
}

// Defined here, where TState is complete, because the unique_ptr deletes it.
TKVNSheetCmd::~TKVNSheetCmd() = default;

std::unique_ptr<TKVNSheetCmd::TState> TKVNSheetCmd::Capture(TKVNBaseLabel& aLabel)
{
  auto s = std::make_unique<TState>(aLabel);
  SheetFields(s->Measure) = SheetFields(std::as_const(*aLabel.Measure()));
  PrintFields(s->PrintInfo) = PrintFields(std::as_const(*aLabel.PrintInfo()));
  RunFields(s->PrintInfo) = RunFields(std::as_const(*aLabel.PrintInfo()));
  const TKVNData& data = *aLabel.Data();
  DataFields(s->Data) = DataFields(data);
  s->Data.fJson = data.fJson;
  if (const TKVNDatasetItem* csv = data.LastCsvEntry()) {
    s->Data.fDatasets.Add().Assign(*csv);
    const auto& sources = data.fDatasets;
    // The place counts sources of every type: in JSON, CSV, JSON it is 1, the index Restore hands
    // to Insert.
    s->CsvAt = static_cast<int>(
        std::find_if(sources.begin(), sources.end(), [csv](const auto& e) { return e.get() == csv; }) -
        sources.begin());
  }
  return s;
}

bool TKVNSheetCmd::Same(const TState& a, const TState& b, bool aRun)
{
  if (SheetFields(a.Measure) != SheetFields(b.Measure) || PrintFields(a.PrintInfo) != PrintFields(b.PrintInfo) ||
      DataFields(a.Data) != DataFields(b.Data) || a.Data.fJson != b.Data.fJson || a.CsvAt != b.CsvAt ||
      (aRun && RunFields(a.PrintInfo) != RunFields(b.PrintInfo)))
    return false;
  // A state holds one source at most, so entry 0 is the CSV entry, or null when none was captured.
  const TKVNDatasetItem* x = a.Data.fDatasets.Items(0);
  const TKVNDatasetItem* y = b.Data.fDatasets.Items(0);
  return (x == nullptr) == (y == nullptr) &&
         (x == nullptr || (x->Caption() == y->Caption() && SameFields(x->Fields(), y->Fields())));
}

void TKVNSheetCmd::Restore(TKVNBaseLabel& aLabel, const TState& aState)
{
  SheetFields(*aLabel.Measure()) = SheetFields(aState.Measure);
  PrintFields(*aLabel.PrintInfo()) = PrintFields(aState.PrintInfo);
  RunFields(*aLabel.PrintInfo()) = RunFields(aState.PrintInfo);
  TKVNData& data = *aLabel.Data();
  DataFields(data) = DataFields(aState.Data);
  // The JSON entries follow their text; rebuilt before the CSV entry goes
  // back to its place among them.
  if (data.fJson != aState.Data.fJson)
    data.TakeJson(aState.Data.fJson);
  data.fCsvPos.clear();
  data.RemoveEntries(TZORDataType::dtyCsv);
  // No entry goes with a CsvAt of -1, so -1 does not reach Insert.
  if (const TKVNDatasetItem* csv = aState.Data.fDatasets.Items(0))
    data.fDatasets.Insert(aState.CsvAt).Assign(*csv);
  aLabel.NotifyObservers(TZONotice::noSheetChanged);
}

void TKVNSheetCmd::Change(TKVNBaseLabel& aLabel, const std::function<void()>& aChange, TOnError aOnError)
{
  std::unique_ptr<TState> before = Capture(aLabel);
  const bool modified = aLabel.Modified();
  try {
    aChange();
  } catch (...) {
    if (aOnError == TOnError::TakeBack) {
      Restore(aLabel, *before);
      // Comes after Restore, so that the flag ends as it was whatever aChange or the restoring did
      // to it.
      aLabel.SetModified(modified);
    } else {
      Record(aLabel, std::move(before));
    }
    throw;
  }
  Record(aLabel, std::move(before));
}

void TKVNSheetCmd::Record(TKVNBaseLabel& aLabel, std::unique_ptr<TState> aBefore)
{
  // The first row and column count here, so a change of the first label alone still makes a step.
  // With recording off, aBefore is simply dropped.
  if (Same(*aBefore, *Capture(aLabel), true) || !Recording(aLabel)) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNSheetCmd(aLabel, std::move(aBefore))));
}

void TKVNSheetCmd::Execute()
{
  TKVNBaseLabel& label = Label();
  // Captured before Restore overwrites the document. It is compared first and moved into the
  // inverse last.
  std::unique_ptr<TState> now = Capture(label);
  Restore(label, *fState);
  // As the setters do: a step that changed only the print run (the first
  // label), which no file keeps, leaves the flag alone.
  if (!Same(*now, *fState, false)) label.SetModified(true);
  // The inverse, on the other stack.
  if (Recording(label)) Push(std::unique_ptr<TKVNCmd>(new TKVNSheetCmd(label, std::move(now))));
}
