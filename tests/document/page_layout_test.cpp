// The page layout every print, preview and export shares: cells on the
// paper, and the page and cell of every label.

#include "document/measure.h"
#include "document/page_layout.h"
#include "document/print_info.h"
#include "support/test_document.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TKVNPageLayout::TSheet Sheet(std::int32_t aRows, std::int32_t aColumns)
{
  TKVNPageLayout::TSheet s;
  s.Rows = aRows;
  s.Columns = aColumns;
  return s;
}

}  // namespace

// The label-sheet dialog's horizontal separation (GapColumns) lies between
// columns and its vertical one (GapRows) between rows; unequal gaps show
// which is which.
TEST(PageLayout, CellsOnThePaper)
{
  TTestDocument doc;
  TKVNMeasure& m = *doc.Measure();
  m.SetRows(4);
  m.SetColumns(3);
  m.SetWidth(60);
  m.SetHeight(35);
  m.SetMarginLeft(5);
  m.SetMarginTop(10);
  m.SetGapColumns(2);
  m.SetGapRows(7);
  const TKVNPageLayout layout(doc);
  EXPECT_EQ(layout.CellLeft(1), 5000);
  EXPECT_EQ(layout.CellLeft(3), 5000 + 2 * (60000 + 2000));
  EXPECT_EQ(layout.CellTop(1), 10000);
  EXPECT_EQ(layout.CellTop(4), 10000 + 3 * (35000 + 7000));
  EXPECT_DOUBLE_EQ(layout.CellLeftPx(2, 254), (5000 + 62000) * 254 / 25400.0);
  EXPECT_DOUBLE_EQ(layout.CellTopPx(2, 96), 52000 * 96 / 25400.0);

  // The drawing scale of a drawing sheet does not enter the paper layout.
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.Measure()->SetDrawScale(50);
  EXPECT_EQ(TKVNPageLayout(doc).CellLeft(1), doc.Measure()->GetSize(TZORMeasureType::mtMarginLeft, false));
}

TEST(PageLayout, PagesAndFirstCells)
{
  // 7 rows of 3, starting at row 3, column 2: 3 * 5 - 2 + 1 = 14 labels on page 1.
  const TKVNPageLayout a(Sheet(7, 3), 3, 2);
  EXPECT_EQ(a.FirstPageLabels(), 14);
  EXPECT_EQ(a.LabelsPerPage(), 21);
  EXPECT_EQ(a.FirstCell(1), (TKVNCell{3, 2}));
  EXPECT_EQ(a.FirstCell(2), (TKVNCell{1, 1}));
  // Row 2, column 3: 1 label in row 2, then 3 in each of rows 3 to 7.
  EXPECT_EQ(TKVNPageLayout(Sheet(7, 3), 2, 3).FirstPageLabels(), 16);
  EXPECT_EQ(TKVNPageLayout(Sheet(1, 1), 1, 1).FirstPageLabels(), 1);

  // 24 labels a page, 20 on the first, 50 to print: (50 - 20) div 24 + 1,
  // and one more for the remainder.
  const TKVNPageLayout b(Sheet(8, 3), 2, 2);
  ASSERT_EQ(b.FirstPageLabels(), 20);
  EXPECT_EQ(b.PagesFor(50), 3);
  EXPECT_EQ(b.PagesFor(20), 1);
  EXPECT_EQ(b.PagesFor(44), 2);
  EXPECT_EQ(b.PagesFor(45), 3);
  EXPECT_EQ(b.FirstLabelOfPage(3), 45);

  // A first row or column beyond a sheet made smaller later is taken within
  // the sheet, so that counting and walking agree.
  const TKVNPageLayout c(Sheet(2, 2), 5, 9);
  EXPECT_EQ(c.FirstCell(1), (TKVNCell{2, 2}));
  EXPECT_EQ(c.FirstPageLabels(), 1);
  TTestDocument doc;
  doc.PrintInfo()->SetFirstRow(7);
  doc.PrintInfo()->SetFirstCol(3);
  doc.Measure()->SetRows(2);
  EXPECT_EQ(doc.PrintInfo()->FirstPageLabels(), 1);
}

// Walking the pages cell by cell and asking for a label's place agree for
// every label, on sheets of every shape and from every start.
TEST(PageLayout, WalkAndPlaceAgree)
{
  for (int rows = 1; rows <= 4; ++rows)
    for (int cols = 1; cols <= 4; ++cols)
      for (int fr = 1; fr <= rows; ++fr)
        for (int fc = 1; fc <= cols; ++fc) {
          const TKVNPageLayout layout(Sheet(rows, cols), fr, fc);
          const std::int64_t total = 3 * layout.LabelsPerPage() + 2;
          std::vector<TKVNLabelPlace> walked;
          std::int64_t next = 1;
          const std::int32_t pages = layout.PagesFor(total);
          for (std::int32_t page = 1; page <= pages; ++page) {
            EXPECT_EQ(layout.FirstLabelOfPage(page), next);
            next = layout.WalkPage(page, next, total, [&](std::int64_t k, const TKVNCell& c) {
              EXPECT_EQ(k, static_cast<std::int64_t>(walked.size()) + 1);
              walked.push_back({page, c});
            });
          }
          ASSERT_EQ(static_cast<std::int64_t>(walked.size()), total) << rows << "x" << cols << " " << fr << "," << fc;
          for (std::int64_t k = 1; k <= total; ++k)
            EXPECT_EQ(layout.PlaceOfLabel(k), walked[static_cast<std::size_t>(k - 1)]) << k;
          EXPECT_EQ(walked.back().Page, pages);
        }
}
