/*
 * Works out where labels go by arithmetic alone: a label number becomes a page and cell, and a
 * cell becomes a position on the paper. The constructor brings the sheet and the first cell into
 * range, so the later divisions by the columns and by LabelsPerPage never meet a zero. PagesFor,
 * PlaceOfLabel and FirstLabelOfPage split a run at FirstPageLabels, because page 1 may begin in
 * mid-sheet.
 */
#include "document/page_layout.h"

#include "document/base_label.h"
#include "document/measure.h"
#include "document/print_info.h"

#include <algorithm>

namespace {

TKVNPageLayout::TSheet SheetOf(const TKVNMeasure& aMeasure)
{
  const auto size = [&aMeasure](TZORMeasureType aType) { return aMeasure.GetSize(aType, false); };
  TKVNPageLayout::TSheet s;
  s.Rows = aMeasure.Rows();
  s.Columns = aMeasure.Columns();
  s.MarginLeft = size(TZORMeasureType::mtMarginLeft);
  s.MarginTop = size(TZORMeasureType::mtMarginTop);
  s.LabelWidth = size(TZORMeasureType::mtLabelWidth);
  s.LabelHeight = size(TZORMeasureType::mtLabelHeight);
  // The measure keeps the row gap (GapRows) under mtGapHorz and the column
  // gap (GapColumns) under mtGapVert.
  s.GapRows = size(TZORMeasureType::mtGapHorz);
  s.GapColumns = size(TZORMeasureType::mtGapVert);
  return s;
}

}  // namespace

TKVNPageLayout::TKVNPageLayout(const TSheet& aSheet, std::int32_t aFirstRow, std::int32_t aFirstCol) : fSheet(aSheet)
{
  // The sheet is corrected before the first cell: std::clamp needs an upper bound that is not
  // below its lower one.
  fSheet.Rows = std::max(fSheet.Rows, 1);
  fSheet.Columns = std::max(fSheet.Columns, 1);
  fFirstRow = std::clamp(aFirstRow, 1, fSheet.Rows);
  fFirstCol = std::clamp(aFirstCol, 1, fSheet.Columns);
}

TKVNPageLayout::TKVNPageLayout(const TKVNBaseLabel& aLabel)
    : TKVNPageLayout(SheetOf(*aLabel.Measure()), aLabel.PrintInfo()->FirstRow(), aLabel.PrintInfo()->FirstCol())
{
}

std::int64_t TKVNPageLayout::FirstPageLabels() const
{
  // With 8 rows, 3 columns and a start at row 2, column 2: 3 * 7 - 2 + 1 = 20 labels.
  return static_cast<std::int64_t>(fSheet.Columns) * (fSheet.Rows - fFirstRow + 1) - fFirstCol + 1;
}

TKVNCell TKVNPageLayout::FirstCell(std::int32_t aPage) const
{
  return aPage == 1 ? TKVNCell{fFirstRow, fFirstCol} : TKVNCell{1, 1};
}

std::int64_t TKVNPageLayout::FirstLabelOfPage(std::int32_t aPage) const
{
  if (aPage <= 1) return 1;
  return FirstPageLabels() + LabelsPerPage() * (aPage - 2) + 1;
}

std::int32_t TKVNPageLayout::PagesFor(std::int64_t aLabels) const
{
  const std::int64_t first = FirstPageLabels();
  if (aLabels <= first) return 1;
  const std::int64_t rest = aLabels - first;
  // With 20 labels on page 1 and 24 on later ones, a run of 50 leaves 30: one full page, page 1
  // and a part page make 3.
  const std::int64_t pages = rest / LabelsPerPage() + 1 + (rest % LabelsPerPage() != 0 ? 1 : 0);
  return static_cast<std::int32_t>(std::min<std::int64_t>(pages, INT32_MAX));
}

TKVNLabelPlace TKVNPageLayout::PlaceOfLabel(std::int64_t aLabel) const
{
  const std::int64_t first = FirstPageLabels();
  std::int32_t page = 1;
  std::int64_t cell = 0;  // from the top-left cell of the page, row by row
  if (aLabel <= first) {
    // The cells skipped on page 1 count too: from row 2, column 2 of 3 columns, label 1 is cell 3
    // + 1 = 4, which divides back into row 2, column 2. A number below 1 is placed as label 1.
    cell = static_cast<std::int64_t>(fFirstRow - 1) * fSheet.Columns + (fFirstCol - 1) +
           (std::max<std::int64_t>(aLabel, 1) - 1);
  } else {
    // Counted from 0 after page 1: with 20 and 24 labels as above, label 50 gives 29, so page 3
    // and cell 5, which is row 2, column 3.
    const std::int64_t after = aLabel - first - 1;
    page = static_cast<std::int32_t>(std::min<std::int64_t>(2 + after / LabelsPerPage(), INT32_MAX));
    cell = after % LabelsPerPage();
  }
  return {page,
          {static_cast<std::int32_t>(cell / fSheet.Columns) + 1, static_cast<std::int32_t>(cell % fSheet.Columns) + 1}};
}

std::int64_t TKVNPageLayout::CellLeft(std::int32_t aCol) const
{
  return fSheet.MarginLeft + static_cast<std::int64_t>(aCol - 1) * (fSheet.LabelWidth + fSheet.GapColumns);
}

std::int64_t TKVNPageLayout::CellTop(std::int32_t aRow) const
{
  return fSheet.MarginTop + static_cast<std::int64_t>(aRow - 1) * (fSheet.LabelHeight + fSheet.GapRows);
}

double TKVNPageLayout::CellLeftPx(std::int32_t aCol, double aDpi) const
{
  // An inch is 25400 micrometres, so at 300 dpi that distance gives 300 pixels.
  return static_cast<double>(CellLeft(aCol)) * aDpi / 25400.0;
}

double TKVNPageLayout::CellTopPx(std::int32_t aRow, double aDpi) const
{
  return static_cast<double>(CellTop(aRow)) * aDpi / 25400.0;
}
