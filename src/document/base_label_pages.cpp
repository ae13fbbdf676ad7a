// Print runs and pages: which counters, value lists and asked fields take part
// in a run, how many labels and pages it prints, how the data steps from label
// to label, and how a run is positioned at a page.

#include "document/base_label.h"

#include "document/base_item.h"
#include "document/counter.h"
#include "document/data.h"
#include "document/page_layout.h"
#include "document/print_info.h"
#include "document/value_list.h"
#include "foundation/interfaces.h"
#include "foundation/numeric.h"

#include <algorithm>

namespace {

bool StepsCounters(TZORFillType aFill)
{
  using enum TZORFillType;
  return aFill == ftCounter || aFill == ftFieldCount || aFill == ftJsonCount || aFill == ftCsvCount;
}

bool StepsRecords(TZORFillType aFill)
{
  using enum TZORFillType;
  return aFill == ftField || aFill == ftJson || aFill == ftCsv || aFill == ftFieldCount || aFill == ftJsonCount ||
         aFill == ftCsvCount;
}

}  // namespace

void TKVNBaseLabel::CheckPrintData()
{
  using enum TZORFillType;
  TKVNBasePrintInfo& info = *fPrintInfo;
  info.SetCurrentLabel(1);
  info.SetCurrentPage(1);
  info.SetPagesToPrint(1);
  std::int64_t labels = static_cast<std::int64_t>(info.NumLabs()) * info.Repetition();
  info.SetLastPageFill(-1);
  info.SetFillType(ftNone);

  fData->ResetActive();
  for (const auto& c : fCounters) c->SetActive(false);

  for (const auto& item : fItems) {
    if (!item->Options().Contains(TZOLayerOp::lopVisible) || !item->Options().Contains(TZOLayerOp::lopPrint) ||
        !item->aIsData)
      continue;
    auto* data = dynamic_cast<IZORData*>(item.get());
    if (!data) continue;
    const TZORFillType fill = data->FillType();
    if (!fCounters.empty() && fill == ftCounter) {
      TKVNCounter* counter = FindCounter(data->FillName());
      if (counter && !counter->Active()) {
        info.SetFillType(ftCounter);
        counter->SetActive(true);
        counter->Reset();
        labels = std::max<std::int64_t>(labels, counter->NumLabs());
      }
    } else if (fill == ftList) {
      if (TZOValList* list = fData->FindValList(data->FillName())) {
        list->SetActive(true);
        fData->SetHasList(true);
      }
    } else if (fill == ftAsk) {
      if (TZOAskField* ask = fData->FindAskField(data->FillName())) {
        ask->SetActive(true);
        fData->SetHasQuest(true);
      }
    }
  }

  fData->PrepareData();
  const bool counted = info.FillType() == ftCounter;
  if (fData->Numlabels() != 0) {
    switch (fData->DataType()) {
      case TZORDataType::dtyDataset: info.SetFillType(counted ? ftFieldCount : ftField); break;
      case TZORDataType::dtyJson: info.SetFillType(counted ? ftJsonCount : ftJson); break;
      case TZORDataType::dtyCsv: info.SetFillType(counted ? ftCsvCount : ftCsv); break;
      default: break;
    }
  } else {
    info.SetFillType(ftNone);
  }
  labels = std::max<std::int64_t>(labels, fData->Numlabels());
  info.SetLabelsToPrint(num::ClampToInt32(labels));
  info.SetPagesToPrint(TKVNPageLayout(*this).PagesFor(info.LabelsToPrint()));
}

void TKVNBaseLabel::NextData()
{
  const TZORFillType fill = fPrintInfo->FillType();
  if (StepsCounters(fill))
    for (auto it = fCounters.rbegin(); it != fCounters.rend(); ++it)
      if ((*it)->Active()) (*it)->Next();
  if (StepsRecords(fill)) fData->NextRecord();
}

void TKVNBaseLabel::GoToPage(std::int32_t aPage, bool aFillData, bool aCheck)
{
  TKVNBasePrintInfo& info = *fPrintInfo;
  aPage = std::max(aPage, 1);
  if (aPage == 1) {
    fData->FirstRecord();
    info.SetCurrentLabel(1);
    info.SetCurrentPage(1);
  } else if (aPage == info.CurrentPage() && aCheck) {
    // Already there.
  } else {
    const TKVNPageLayout layout(*this);
    const std::int64_t before = layout.FirstLabelOfPage(aPage) - 1;  // label cells of the earlier pages
    if (!fData->FieldRepeat().isEmpty()) {
      // Records fill different numbers of labels: the data and the counters
      // stand where stepping through the labels before the page would leave
      // them (NextData after each), found without stepping, so that a page
      // reached out of order (last page first, copies not collated) costs
      // no more than the next one.
      fData->FirstRecord();
      const std::int64_t label = std::min<std::int64_t>(before, info.LabelsToPrint()) + 1;
      if (StepsRecords(info.FillType())) fData->SeekLabel(label);
      if (StepsCounters(info.FillType()))
        for (const auto& c : fCounters)
          if (c->Active()) c->MoveTo(num::ClampToInt32(label));
      info.SetCurrentLabel(num::ClampToInt32(label));
    } else {
      // Every record fills Repetition labels: go to the record of the page's
      // first label directly. A run longer than the data (counters print
      // more labels) stays on the last record, as stepping does.
      const std::int64_t repetition = std::max(info.Repetition(), 1);
      const std::int64_t label = before + 1;
      std::int64_t record = (label + repetition - 1) / repetition;
      if (fData->Numlabels() > 0)
        record = std::min<std::int64_t>(record, std::max<std::int64_t>(1, fData->Numlabels() / repetition));
      fData->SetPos(num::ClampToInt32(record));
      fData->SetPosRepeat(num::ClampToInt32(record * repetition < label ? repetition : before % repetition + 1));
      // Counters stand where stepping from the first label would leave them.
      if (StepsCounters(info.FillType()))
        for (const auto& c : fCounters)
          if (c->Active()) c->MoveTo(num::ClampToInt32(label));
      info.SetCurrentLabel(num::ClampToInt32(label));
    }
    info.SetCurrentPage(aPage);
  }
  if (aFillData) FillPreviewPage(aPage);
}

void TKVNBaseLabel::FillPreviewPage(std::int32_t aPage)
{
  TKVNBasePrintInfo& info = *fPrintInfo;
  if (aPage == info.LastPageFill()) return;
  TKVNPageLayout(*this).WalkPage(aPage, info.CurrentLabel(), info.LabelsToPrint(),
                                 [this](std::int64_t, const TKVNCell& aCell) {
                                   for (const auto& copy : fPreview)
                                     if (copy->aRow == aCell.Row && copy->aCol == aCell.Col) copy->RefreshData();
                                   NextData();
                                 });
  info.SetLastPageFill(aPage);
}
