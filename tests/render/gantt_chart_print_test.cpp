// A Gantt chart printed to PDF and read back with poppler: the page size
// (pdfinfo), where each bar's name stands (pdftotext -bbox) and where each
// bar's frame begins and ends in the raster (pdftoppm). The expected bars
// are the day grid's: 10 mm a day from 4 mm, rows of 5 mm from 12 mm.

#include "import/gantt_layout.h"
#include "render/support/render_test_support.h"

#include "document/measure.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kGanttDpi = 300;
const double kGanttPt = 72 / 25.4;

struct TPrintedBar {
  const char* firstWord;
  double x, w;  // millimetres
};

}  // namespace

// The first example of the Mermaid gantt documentation.
TEST(GanttChartPrint, BarsOnThePrintedPage)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  TRenderDocument doc;
  // On a drawing sheet the drawing is the paper the chart sets.
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  ASSERT_TRUE(LoadGanttText(doc,
                            "gantt\n    title A Gantt Diagram\n    dateFormat YYYY-MM-DD\n    section Section\n"
                            "        A task          :a1, 2014-01-01, 30d\n        Another task    :after a1, 20d\n"
                            "    section Another\n        Task in Another :2014-01-12, 12d\n"
                            "        another task    :24d\n"));
  const QString file = TempPath(QStringLiteral("gantt.pdf"));
  ASSERT_TRUE(PrintToPdf(doc, file, kGanttDpi));

  const std::optional<QSizeF> page = PdfPageSize(file);
  ASSERT_TRUE(page.has_value());
  EXPECT_NEAR(page->width() / kGanttPt, 508, 0.5);
  EXPECT_NEAR(page->height() / kGanttPt, 37, 0.5);

  const TPrintedBar bars[] = {{"A", 4, 300}, {"Another", 304, 200}, {"Task", 114, 120}, {"another", 234, 240}};
  const std::vector<TPdfWord> words = PdfWords(file);
  const std::optional<QImage> raster = RasterisePdf(file, kGanttDpi);
  ASSERT_TRUE(raster.has_value());
  std::optional<double> firstLeft;
  for (std::size_t i = 0; i < 4; ++i) {
    const TPrintedBar& bar = bars[i];
    const double top = 12 + 5.0 * static_cast<double>(i);
    // The leftmost word of the row is the bar's name, left-aligned inside
    // the bar (after its padding) and centred on the row.
    const TPdfWord* first = nullptr;
    for (const TPdfWord& w : words) {
      const double cy = w.Box.center().y() / kGanttPt;
      if (cy > top && cy < top + 5 && (first == nullptr || w.Box.left() < first->Box.left())) first = &w;
    }
    ASSERT_NE(first, nullptr) << i;
    EXPECT_EQ(first->Text, bar.firstWord);
    const double left = first->Box.left() / kGanttPt;
    EXPECT_GT(left, bar.x - 0.05) << i;
    EXPECT_LT(left, bar.x + 2) << i;
    EXPECT_NEAR(first->Box.center().y() / kGanttPt, top + 2.5, 0.6) << i;
    // The same padding in every bar: names stand as far apart as the bars.
    if (!firstLeft) firstLeft = left - bar.x;
    EXPECT_NEAR(left - bar.x, *firstLeft, 0.1) << i;

    // The frame: the ink of a band inside the row, wider than the bar.
    const QPoint a = PixelOf(static_cast<std::int64_t>((bar.x - 3) * 1000), static_cast<std::int64_t>((top + 1) * 1000),
                             kGanttDpi);
    const QPoint b = PixelOf(static_cast<std::int64_t>((bar.x + bar.w + 3) * 1000),
                             static_cast<std::int64_t>((top + 4) * 1000), kGanttDpi);
    const QRect ink = InkBounds(*raster, QRect(a, b), 160);
    ASSERT_FALSE(ink.isNull()) << i;
    const double mmPerPx = 25.4 / kGanttDpi;
    EXPECT_NEAR(ink.left() * mmPerPx, bar.x, 0.15) << i;
    EXPECT_NEAR((ink.right() + 1) * mmPerPx, bar.x + bar.w, 0.15) << i;
  }
  // The title above the bars.
  EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const TPdfWord& w) {
    return w.Text == "Gantt" && w.Box.bottom() / kGanttPt < 12.5;
  }));
}
