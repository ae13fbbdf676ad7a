// The table renderer: printed cells read back with pdftotext -bbox for a
// master record with many, one and no detail rows (every value in its column
// and row, the footer aggregates at the box's bottom), rows cut at the space
// available, a table without a header band that still gets its background,
// outline and column lines, and the grid of the design view.

#include "document/data.h"
#include "render/support/render_test_support.h"
#include "render/table_renderer.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDpi = 300;
const double kPt = 72 / 25.4;

std::int64_t um(double aMM) { return static_cast<std::int64_t>(aMM * 1000 + 0.5); }

const char* kOrders = R"({"orders":[
  {"id":1,"lines":[{"qty":2.5,"sku":"a"},{"qty":4,"sku":"b"},{"qty":-1.25,"sku":"c"},{"qty":7,"sku":"d"},
                   {"qty":0,"sku":"e"},{"qty":10.5,"sku":"f"}]},
  {"id":2,"lines":[{"qty":3,"sku":"g"}]},
  {"id":3,"lines":[]}]})";

// A table of 80 x aHeight mm at (10, 10) on a 100 x 80 mm label: Qty (sum)
// and Sku (count) of the detail "lines"; header and footer bands 6 mm, rows
// 5 mm.
TKVNTable& AddTable(TRenderDocument& aDoc, double aHeight)
{
  aDoc.SetLabelMM(100, 80);
  auto& t = dynamic_cast<TKVNTable&>(*aDoc.AddBaseTable(um(10), um(10), um(80), um(aHeight)));
  t.SetDetail(QStringLiteral("lines"));
  TKVNColumn& qty = *t.AddColumn(QStringLiteral("Qty"), QStringLiteral("qty"));
  qty.ColumnHead().SetHeight(6);
  qty.ColumnHead().SetFontHeight(4);
  qty.ColumnRow().SetHeight(5);
  qty.ColumnRow().SetFontHeight(3.5f);
  TKVNColumn& sku = *t.AddColumn(QStringLiteral("Sku"), QStringLiteral("sku"));
  for (TKVNColumn* c : {&qty, &sku}) {
    c->ColumnFoot().SetHeight(6);
    c->ColumnFoot().SetFontHeight(4);
  }
  qty.ColumnFoot().SetFooter(TZORFooter::foSum);
  sku.ColumnFoot().SetFooter(TZORFooter::foCount);
  // Outside a batch of changes the document queues the layout; lay out now.
  t.Recalc(2);
  TKVNData& d = *aDoc.Data();
  d.SetJson(QString::fromLatin1(kOrders));
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("orders"));
  d.PrepareData();
  d.FirstRecord();
  return t;
}

struct TCellWord {
  QString text;
  double left, top, right, bottom;  // millimetres on the label
};

// Every word lies inside its cell.
void ExpectWordsInCells(const std::vector<TPdfWord>& aWords, const std::vector<TCellWord>& aCells)
{
  for (const TCellWord& c : aCells) {
    const bool found = std::any_of(aWords.begin(), aWords.end(), [&](const TPdfWord& aWord) {
      const QRectF b(aWord.Box.topLeft() / kPt, aWord.Box.bottomRight() / kPt);
      return aWord.Text == c.text && b.left() >= c.left - 0.2 && b.right() <= c.right + 0.2 &&
             b.top() >= c.top - 0.2 && b.bottom() <= c.bottom + 0.2;
    });
    EXPECT_TRUE(found) << c.text.toStdString() << " in (" << c.left << ", " << c.top << ") - (" << c.right << ", "
                       << c.bottom << ")";
  }
}

}  // namespace

TEST(TableRenderer, PrintedCellsOfManyOneAndNoDetailRows)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  TRenderDocument doc;
  AddTable(doc, 60);
  struct Master {
    std::vector<std::pair<const char*, const char*>> rows;  // qty, sku
    const char* sum;
    const char* count;
  };
  const Master masters[] = {
      {{{"2.5", "a"}, {"4", "b"}, {"-1.25", "c"}, {"7", "d"}, {"0", "e"}, {"10.5", "f"}}, "22.75", "6"},
      {{{"3", "g"}}, "3", "1"},
      {{}, "0", "0"},
  };
  int page = 0;
  for (const Master& m : masters) {
    SCOPED_TRACE(page);
    const QString file = TempPath(QStringLiteral("table%1.pdf").arg(page++));
    ASSERT_TRUE(PrintToPdf(doc, file, 600));
    const std::vector<TPdfWord> words = PdfWords(file);
    std::vector<TCellWord> cells = {{QStringLiteral("Qty"), 10, 10, 50, 16}, {QStringLiteral("Sku"), 50, 10, 90, 16}};
    for (std::size_t r = 0; r < m.rows.size(); ++r) {
      const double top = 16 + 5.0 * static_cast<double>(r);
      cells.push_back({QString::fromLatin1(m.rows[r].first), 10, top, 50, top + 5});
      cells.push_back({QString::fromLatin1(m.rows[r].second), 50, top, 90, top + 5});
    }
    // The footer of a fixed-size table stays at the box's bottom.
    cells.push_back({QString::fromLatin1(m.sum), 10, 64, 50, 70});
    cells.push_back({QString::fromLatin1(m.count), 50, 64, 90, 70});
    ExpectWordsInCells(words, cells);
    // Nothing else: no row of the master before.
    EXPECT_EQ(words.size(), cells.size());
    doc.Data()->NextRecord();
  }
}

TEST(TableRenderer, RowsThatDoNotFitAreLeftOut)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  // 30 mm: 18 mm between the bands hold three rows of 5 mm.
  TRenderDocument doc;
  TKVNTable& t = AddTable(doc, 30);
  const QString file = TempPath(QStringLiteral("cut.pdf"));
  ASSERT_TRUE(PrintToPdf(doc, file, 600));
  const std::vector<TPdfWord> words = PdfWords(file);
  ExpectWordsInCells(words, {{QStringLiteral("a"), 50, 16, 90, 21},
                             {QStringLiteral("c"), 50, 26, 90, 31},
                             {QStringLiteral("22.75"), 10, 34, 50, 40}});
  EXPECT_TRUE(std::none_of(words.begin(), words.end(), [](const TPdfWord& w) { return w.Text == QStringLiteral("d"); }));
  EXPECT_EQ(t.PrintCount(), 3);

  // Without a fixed size the rows may reach down to the label's bottom
  // (80 mm): all six fit, and the footer follows the last.
  t.SetFixedSize(false);
  const QString free = TempPath(QStringLiteral("free.pdf"));
  ASSERT_TRUE(PrintToPdf(doc, free, 600));
  ExpectWordsInCells(PdfWords(free), {{QStringLiteral("f"), 50, 41, 90, 46}, {QStringLiteral("6"), 50, 46, 90, 52}});
}

TEST(TableRenderer, NoHeaderBandStillGetsBackgroundOutlineAndColumnLines)
{
  TRenderDocument doc;
  TKVNTable& t = AddTable(doc, 60);
  for (int k = 1; k <= 2; ++k) t.GetColumn(k)->ColumnHead().SetVisible(false);
  t.SetBackColor(0xFFC0C0C0);
  t.SetPenWidth(0.5f);
  TRenderOptions print;
  print.State = TZORDrawState::dsPrint;
  const QImage image = RenderToImage(doc, kDpi, print);
  // Grey below the last of the six rows, down to the footer.
  EXPECT_EQ(ProbeAt(image, um(30), um(55), kDpi) & 0xFFFFFF, 0xC0C0C0u);
  // The column line between the columns and the outline at the bottom.
  EXPECT_TRUE(IsInk(ProbeAt(image, um(50), um(55), kDpi)));
  EXPECT_TRUE(IsInk(ProbeAt(image, um(30), um(69.9), kDpi)));
  EXPECT_FALSE(IsInk(ProbeAt(image, um(30), um(71), kDpi)));
}

TEST(TableRenderer, DesignViewDrawsTheRowGrid)
{
  TRenderDocument doc;
  TKVNTable& t = AddTable(doc, 60);
  t.SetPenWidth(0);
  t.SetGridWidth(0.3f);
  const QImage image = RenderToImage(doc, kDpi, TRenderOptions{TZORDrawState::dsLabel});
  // Header 6 mm, then nine rows of 5 mm, the footer line 6 mm above the
  // bottom; the bottom edge itself gets no grid line.
  for (const double y : {16.0, 21.0, 56.0, 64.0}) EXPECT_TRUE(IsInk(ProbeAt(image, um(30), um(10 + y - 10), kDpi))) << y;
  EXPECT_FALSE(IsInk(ProbeAt(image, um(30), um(18.5), kDpi)));
  EXPECT_TRUE(IsInk(ProbeAt(image, um(50), um(40), kDpi)));
}
