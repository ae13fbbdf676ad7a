// The data table model: cell setters and records, the column width rule, the
// design layout of the line positions, column management, the data fill of a
// master record's detail rows (none, one, many) with footer statistics
// checked against Python's statistics module, and records of the whole table.

#include "document/document_test_fixture.h"

#include "document/data.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "support/external_tool.h"
#include "support/item_test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using TableTest = DocumentTest;

TTestTable& AddTable(TTestDocument& aDoc, std::int64_t w = 50000, std::int64_t h = 30000)
{
  return dynamic_cast<TTestTable&>(*aDoc.AddBaseTable(0, 0, w, h));
}

std::vector<float> Widths(TKVNBaseTable& t)
{
  std::vector<float> w;
  for (int k = 1; k <= t.ColumnCount(); ++k) w.push_back(t.GetColumn(k)->Percent());
  return w;
}

std::vector<std::int32_t> Positions(TKVNBaseTable& t)
{
  std::vector<std::int32_t> p;
  for (int k = 0; k < t.LineCount(); ++k) p.push_back(t.GetLinePos(k));
  return p;
}

// Three masters: one with many detail rows, one with a single row, one with
// none.
const char* kOrders = R"({"orders":[
  {"id":1,"lines":[{"qty":2.5,"sku":"a"},{"qty":4,"sku":"b"},{"qty":-1.25,"sku":"c"},{"qty":7,"sku":"d"},
                   {"qty":"n/a","sku":"e"},{"qty":10.5,"sku":"f"}]},
  {"id":2,"lines":[{"qty":3,"sku":"g"}]},
  {"id":3,"lines":[]}]})";

void LinkOrders(TTestDocument& aDoc)
{
  TKVNData& d = *aDoc.Data();
  d.SetJson(QString::fromLatin1(kOrders));
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("orders"));
  d.PrepareData();
  d.FirstRecord();
}

// Python's statistics over the values: count, min, max, sum, mean, median,
// variance and stdev, "None" where Python refuses.
std::optional<std::vector<QString>> PythonStatistics(const std::vector<double>& aValues)
{
  QString list;
  for (double v : aValues) list += QString::number(v, 'g', 17) + QLatin1Char(',');
  const QString script = QStringLiteral(
      "import statistics as s\n"
      "v=[%1]\n"
      "def f(g):\n"
      "  try: return repr(float(g(v)))\n"
      "  except Exception: return 'None'\n"
      "print(len(v),f(min),f(max),f(sum),f(s.mean),f(s.median),f(s.variance),f(s.stdev))\n").arg(list);
  const auto out = reftool::Run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
  if (!out) return std::nullopt;
  std::vector<QString> r;
  for (const QString& w : QString::fromUtf8(*out).simplified().split(QLatin1Char(' '))) r.push_back(w);
  return r;
}

}  // namespace

TEST_F(TableTest, CellSettersClampAndKeepFontColoursOpaque)
{
  TTestTable& t = AddTable(doc);
  TKVNColumn& c = *t.AddColumn(QStringLiteral("Qty"), QStringLiteral("qty"));
  TKVNTableCell& cell = c.ColumnRow();
  const std::pair<float, float> interlines[] = {{0.1f, 0.2f}, {5, 3}, {1.5f, 1.5f}};
  for (const auto& [in, want] : interlines) {
    cell.SetInterline(in);
    EXPECT_FLOAT_EQ(cell.Interline(), want);
  }
  cell.SetFontColor(0x00FF0000);
  EXPECT_EQ(cell.FontColor(), 0xFFFF0000u);
  t.Title().SetFontColor(0x000000FF);
  EXPECT_EQ(t.Title().FontColor(), 0xFF0000FFu);
  // Metrics by kind: an unknown kind reads as the header, its descent as 0.
  c.FontSettings(1, 11, 12, 13, 1.5);
  c.FontSettings(2, 21, 22, 23, 2.5);
  EXPECT_EQ(c.AscFont(7), 11);
  EXPECT_EQ(c.UndFont(7), 13);
  EXPECT_EQ(c.RatFont(7), 1.5);
  EXPECT_EQ(c.DescFont(7), 0);
  EXPECT_EQ(c.DescFont(2), 22);
  // Lines never shrink below 12 and grow with the detail rows.
  c.SetData(5, {1, {}, QStringLiteral("x"), true, TZORRowType::rwRow});
  c.PrepareLines(10);
  EXPECT_EQ(c.LineCapacity(), 12);
  EXPECT_FALSE(c.Line(5)->aPrint);
  c.SetData(0, {1, {}, QStringLiteral("h"), true, TZORRowType::rwHead});
  c.PrepareLines(40);
  EXPECT_EQ(c.LineCapacity(), 40);
  EXPECT_TRUE(c.Line(0)->aPrint);
}

TEST_F(TableTest, ColumnWidthsFollowTheRule)
{
  TTestTable& t = AddTable(doc);
  TKVNColumn& a = *t.AddColumn(QStringLiteral("A"), QString());
  a.SetPercent(40);
  EXPECT_EQ(Widths(t), std::vector<float>({100}));
  a.SetFixedWidth(true);
  t.AddColumn(QStringLiteral("B"), QString());
  EXPECT_EQ(Widths(t), std::vector<float>({100, 0}));
  a.SetFixedWidth(false);
  t.AdjustColWidth();
  EXPECT_EQ(Widths(t), std::vector<float>({50, 50}));
  // The second copies the first's header and row styles, not its text.
  a.ColumnHead().SetBold(true);
  a.ColumnRow().SetHorzAlign(TZORHorzAlign::haRight);
  TKVNColumn& c3 = *t.AddColumn(QStringLiteral("C"), QStringLiteral("f"));
  EXPECT_TRUE(c3.ColumnHead().Bold());
  EXPECT_EQ(c3.ColumnRow().HorzAlign(), TZORHorzAlign::haRight);
  EXPECT_EQ(c3.ColumnHead().Text(), QStringLiteral("C"));

  // [20 fixed, 40, 40]: 30 gives [20, 30, 50]; 80 changes nothing.
  TKVNColumn& b = *t.GetColumn(2);
  a.SetFixedWidth(true);
  doc.BeginUpdate(true);  // inside a batch the value is stored as it comes
  a.SetPercent(20);
  b.SetPercent(40);
  c3.SetPercent(40);
  doc.EndUpdate();
  b.SetPercent(30);
  EXPECT_EQ(Widths(t), std::vector<float>({20, 30, 50}));
  b.SetPercent(80);
  EXPECT_EQ(Widths(t), std::vector<float>({20, 30, 50}));

  t.Remove(2);
  EXPECT_EQ(t.ColumnCount(), 2);
  EXPECT_EQ(t.GetColumn(2)->ColumnHead().Text(), QStringLiteral("C"));
  EXPECT_EQ(Widths(t), std::vector<float>({20, 80}));
  EXPECT_THROW(t.Remove(3), EZORError);
  EXPECT_THROW(t.Exchange(0, 2), EZORError);
  t.Exchange(0, 1);
  EXPECT_EQ(t.GetColumn(1)->ColumnHead().Text(), QStringLiteral("C"));
}

TEST_F(TableTest, DesignLayoutOfTheLinePositions)
{
  // Header 8 mm, rows 8 mm, footer 6 mm, box 50 mm high, no title.
  TTestTable& t = AddTable(doc, 50000, 50000);
  TKVNColumn& c = *t.AddColumn(QStringLiteral("A"), QString());
  c.ColumnFoot().SetFooter(TZORFooter::foSum);
  c.ColumnFoot().SetHeight(6);
  c.ColumnFoot().SetFontHeight(4);
  t.CalcLines(true, false);
  EXPECT_EQ(t.RowCapacity(), 4);
  EXPECT_EQ(Positions(t), (std::vector<std::int32_t>{8000, 16000, 24000, 32000, 40000, 44000, 50000}));
  EXPECT_EQ(c.Line(1)->aTxt, QStringLiteral("Col-01"));
  EXPECT_EQ(c.Line(2)->aTxt, QStringLiteral("Sum"));
  // A visible title of 5 mm comes first.
  t.Title().SetVisible(true);
  t.CalcLines(true, false);
  EXPECT_EQ(Positions(t), (std::vector<std::int32_t>{5000, 13000, 21000, 29000, 37000, 44000, 50000}));

  // Many small rows in a tall box: the positions grow past 50 lines.
  TTestTable& tall = AddTable(doc, 50000, 2000000);
  tall.AddColumn(QStringLiteral("A"), QString());
  tall.GetColumn(1)->ColumnRow().SetHeight(1);
  tall.GetColumn(1)->ColumnRow().SetFontHeight(1);
  tall.GetColumn(1)->ColumnHead().SetVisible(false);
  tall.CalcLines(true, false);
  ASSERT_EQ(tall.LineCount(), 2001);
  EXPECT_EQ(tall.GetLinePos(1999), 2000000);
  EXPECT_EQ(tall.GetLinePos(2000), 2000000);

  // Design texts of many columns.
  for (int k = 2; k <= 100; ++k) t.AddColumn(QString::number(k), QString());
  t.CalcLines(false, false);
  EXPECT_EQ(t.GetColumn(7)->Line(1)->aTxt, QStringLiteral("Col-07"));
  EXPECT_EQ(t.GetColumn(12)->Line(1)->aTxt, QStringLiteral("Col-12"));
  EXPECT_EQ(t.GetColumn(100)->Line(1)->aTxt, QStringLiteral("Col-100"));
}

TEST_F(TableTest, DataViewLinePositionsAndCount)
{
  TTestTable& t = AddTable(doc);
  t.AddColumn(QStringLiteral("A"), QString());
  t.SetDrawState(TZORDrawState::dsPrint);
  t.CalcLines(true, true);
  t.SetLinePos(5, 3000);
  t.SetLinePos(5, 2000);  // a smaller value is ignored
  EXPECT_EQ(t.GetLinePos(5), 3000);
  t.SetLinePos(5, -1);
  EXPECT_EQ(t.PrintCount(), 5);
  EXPECT_EQ(t.GetLinePos(5), 0);
  t.GetColumn(1)->ColumnHead().SetVisible(false);
  t.CalcBandHeights();
  t.SetLinePos(5, -1);
  EXPECT_EQ(t.PrintCount(), 6);
  t.SetPaddingX(-2);
  EXPECT_EQ(t.BasePaddingX(), 0);
}

TEST_F(TableTest, RecordsRoundTripInBothForms)
{
  TTestTable& t = AddTable(doc);
  t.Title().SetVisible(true);
  t.Title().SetText(QStringLiteral("Order"));
  t.Title().SetInterline(1.5f);
  t.Title().SetFontHeight(6);
  t.SetDetail(QStringLiteral("lines"));
  t.SetGridType(TKVNGrid::gtHorz);
  t.SetPaddingY(0.5f);
  t.SetBottomFoot(false);
  TKVNColumn& a = *t.AddColumn(QStringLiteral("Qty"), QStringLiteral("qty"));
  a.ColumnFoot().SetFooter(TZORFooter::foMedian);
  a.ColumnFoot().SetFormat(QStringLiteral("0.00"));
  a.ColumnRow().SetWrapText(false);
  a.ColumnHead().SetVisible(false);
  t.AddColumn(QStringLiteral("Sku"), QStringLiteral("sku"));
  const TJSONValue j = t.WriteJson();
  EXPECT_TRUE(j.contains("BottomFooter"));

  TTestTable& fromJson = AddTable(doc, 1, 1);
  fromJson.ReadJson(3200, j);
  TTestTable& fromData = AddTable(doc, 1, 1);
  ReadInto(fromData, RecordOf(t), TZORReadType::rdNormal);
  for (TTestTable* b : {&fromJson, &fromData}) {
    ASSERT_EQ(b->ColumnCount(), 2);
    EXPECT_EQ(b->Title().Text(), QStringLiteral("Order"));
    EXPECT_FLOAT_EQ(b->Title().Interline(), 1.5f);
    EXPECT_FLOAT_EQ(b->Title().FontHeight(), 6);
    EXPECT_EQ(b->Detail(), QStringLiteral("lines"));
    EXPECT_EQ(b->GridType(), TKVNGrid::gtHorz);
    EXPECT_EQ(b->BasePaddingY(), 500);
    EXPECT_FALSE(b->BottomFoot());
    const TKVNColumn& c = *b->GetColumn(1);
    EXPECT_EQ(c.Field(), QStringLiteral("qty"));
    EXPECT_EQ(c.ColumnFoot().Footer(), TZORFooter::foMedian);
    EXPECT_EQ(c.ColumnFoot().Format(), QStringLiteral("0.00"));
    EXPECT_FALSE(c.ColumnHead().Visible());
    EXPECT_TRUE(c.ColumnRow().WrapText());  // not in the records
    EXPECT_EQ(b->GetColumn(2)->ColumnHead().Text(), QStringLiteral("Sku"));
    EXPECT_FLOAT_EQ(b->GetColumn(2)->Percent(), 50);
  }
  // A record whose column count the rest cannot hold is refused cleanly.
  QByteArray record = RecordOf(t);
  TTestTable& probe = AddTable(doc, 1, 1);
  const QByteArray head = record.left(record.indexOf("lines") + 5 + 2);  // through the two flags
  QByteArray bad = head;
  bad.append("\x40\x42\x0F\x00", 4);  // 1000000 columns
  EXPECT_THROW(ReadInto(probe, bad, TZORReadType::rdNormal), EZORError);
}

TEST_F(TableTest, DetailRowsAndFooterStatisticsPerMasterRecord)
{
  TTestTable& t = AddTable(doc, 50000, 200000);
  t.SetDetail(QStringLiteral("lines"));
  TKVNColumn& qty = *t.AddColumn(QStringLiteral("Qty"), QStringLiteral("qty"));
  t.AddColumn(QStringLiteral("Sku"), QStringLiteral("sku"));
  LinkOrders(doc);
  TKVNData& d = *doc.Data();

  // Footer operations cycle through the columns: one table per operation.
  const TZORFooter ops[] = {TZORFooter::foCount, TZORFooter::foMin,      TZORFooter::foMax,
                            TZORFooter::foSum,   TZORFooter::foMean,     TZORFooter::foMedian,
                            TZORFooter::foVariance, TZORFooter::foStdDev};
  // Values that are not numbers count as 0.
  const std::vector<std::vector<double>> values = {{2.5, 4, -1.25, 7, 0, 10.5}, {3}, {}};
  for (std::size_t rec = 0; rec < values.size(); ++rec) {
    SCOPED_TRACE(rec);
    const auto python = PythonStatistics(values[rec]);
    REQUIRE_TOOL(python.has_value(), "python3 not available");
    for (std::size_t k = 0; k < std::size(ops); ++k) {
      qty.ColumnFoot().SetFooter(ops[k]);
      t.RefreshData();
      ASSERT_EQ(t.PrintCount(), static_cast<int>(values[rec].size()));
      const QString got = qty.Line(2)->aTxt;
      const QString& want = (*python)[k];
      if (want == QStringLiteral("None")) {
        EXPECT_TRUE(got.isEmpty()) << k << " " << got.toStdString();
      } else {
        bool ok = false;
        const double g = got.toDouble(&ok);
        ASSERT_TRUE(ok) << k << " " << got.toStdString();
        EXPECT_NEAR(g, want.toDouble(), 1e-12 * std::max(1.0, std::abs(want.toDouble()))) << k;
      }
      // The sku column has no operation: its footer line stays empty.
      EXPECT_TRUE(t.GetColumn(2)->Line(2)->aTxt.isEmpty());
    }
    // The rows hold the master's own detail values, in order.
    for (std::size_t r = 0; r < values[rec].size(); ++r)
      EXPECT_FALSE(t.GetColumn(2)->Line(static_cast<int>(r) + 3)->aTxt.isEmpty());
    if (rec == 0) {
      EXPECT_EQ(t.GetColumn(2)->Line(8)->aTxt, QStringLiteral("f"));
    }
    d.NextRecord();
  }
}
