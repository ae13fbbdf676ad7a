// Sheet printing through QPrinter into PDF files, read back with poppler:
// paper size and pages (pdfinfo), each record's text in the right cell of
// the right page (pdftotext -bbox), frames in the raster (pdftoppm); the
// print state after success and failure; the resolution choice.
//
// The end-to-end sheet: 3 x 8 labels on A4, each with a frame and the
// record's values, bound to a CSV file of 50 records. Item kinds join the
// sheet as their renderers exist (see AddLabelItems).

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/data.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "foundation/errors.h"
#include "render/draw.h"
#include "render/render_frame.h"
#include "render/support/render_test_support.h"
#include "support/external_tool.h"
#include "support/test_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

using enum TZORItemType;

namespace {

constexpr double kPt = 72.0 / 25.4;  // PDF points per millimetre

// The sheet: A4, 3 columns of 63.5 mm and 8 rows of 33.9 mm, margins 7.25
// and 12.9 mm, 2.5 mm between columns.
constexpr double kLabelW = 63.5, kLabelH = 33.9, kLeft = 7.25, kTop = 12.9, kGapCol = 2.5;

QRectF CellMM(int aRow, int aCol)
{
  return QRectF(kLeft + (aCol - 1) * (kLabelW + kGapCol), kTop + (aRow - 1) * kLabelH, kLabelW, kLabelH);
}

// A bound field that prints its current value as text 4 mm into its cell:
// a stand-in for the text item until its renderer is registered.
class TPrintedField : public TBoundFake {
public:
  TPrintedField(TKVNBaseLabel& aOwner, const QString& aName, std::int64_t aX, std::int64_t aY)
      : TBoundFake(aOwner, TZORFillType::ftJson, aName), fX(aX), fY(aY)
  {
  }
  void Print(TKVNBaseDraw& aDraw) override
  {
    TKVNDraw& d = KvnDraw(aDraw);
    d.pC->Font.Family = QStringLiteral("DejaVu Sans");
    d.pC->Font.Size = 10;
    d.pC->Fill.Color = 0xFF000000;
    const QPointF at = d.PrinterPoint(TZORPto{fX, fY});
    d.pC->FillText(QRectF(at, QSizeF(2000, 400)), ZOLab().DataValue(fName, QString(), fFill), false, 1,
                   TKVNTextAlign::taLeading, TKVNTextAlign::taLeading);
    if (fFailAt > 0 && ++fPrints == fFailAt) throw EZORError(QStringLiteral("ink ran out"));
  }
  std::int64_t fX, fY;
  int fFailAt = 0, fPrints = 0;
};

QString WriteCsv(int aRecords)
{
  QByteArray text = "code;name\r\n";
  for (int i = 1; i <= aRecords; ++i) text += QStringLiteral("%1;Rec%2\r\n").arg(1000 + i).arg(i, 2, 10, QChar('0')).toUtf8();
  const QString path = TempPath(QStringLiteral("records%1.csv").arg(aRecords));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  return path;
}

void SetUpSheet(TKorvaneFMX& aDoc, int aRecords)
{
  TKVNMeasure& m = *aDoc.Measure();
  m.SetPaperSizeMM(210, 297);
  m.SetLabelSizeMM(static_cast<float>(kLabelW), static_cast<float>(kLabelH));
  m.SetRows(8);
  m.SetColumns(3);
  m.SetMarginLeft(static_cast<float>(kLeft));
  m.SetMarginTop(static_cast<float>(kTop));
  m.SetGapColumns(static_cast<float>(kGapCol));
  m.SetGapRows(0);
  TKVNData& data = *aDoc.Data();
  ASSERT_TRUE(data.SetCsvData(WriteCsv(aRecords), true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes));
  data.SetLinkData(true);
  data.SetDataSel(QStringLiteral("csvfile"));
}

// What each label holds: a frame, the name as printed text; the text item
// and the codes join as their renderers are registered.
TPrintedField* AddLabelItems(TKorvaneFMX& aDoc)
{
  aDoc.AddBaseRectangle(1000, 1000, 61500, 31900)->SetPenWidth(0.5f);
  return TKVNBaseItem::Create<TPrintedField>(aDoc, QStringLiteral("name"), 4000, 4000);
}

struct TPageWord {
  int Page;
  QString Text;
  QRectF Box;  // points
};

std::vector<TPageWord> WordsOfPages(const QString& aPdf, int aPages)
{
  std::vector<TPageWord> words;
  const QRegularExpression re(QStringLiteral(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  for (int page = 1; page <= aPages; ++page) {
    const auto out = reftool::Run(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                   QString::number(page), QStringLiteral("-bbox"), aPdf, QStringLiteral("-")});
    if (!out) continue;
    auto it = re.globalMatch(QString::fromUtf8(*out));
    while (it.hasNext()) {
      const auto m = it.next();
      words.push_back({page, m.captured(5),
                       QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                              QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
  }
  return words;
}

int PageCount(const QString& aPdf)
{
  const auto info = PdfInfo(aPdf);
  if (!info) return -1;
  const auto m = QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(*info);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

TEST(Print, ResolutionClosestTo1200ByTheProductOfDistances)
{
  using R = std::vector<std::pair<std::int32_t, std::int32_t>>;
  EXPECT_EQ(TKorvaneFMX::ChooseResolution(R{{300, 300}, {600, 600}, {1200, 600}}), std::make_pair(1200, 600));
  EXPECT_EQ(TKorvaneFMX::ChooseResolution(R{{300, 300}, {600, 600}}), std::make_pair(600, 600));
  EXPECT_EQ(TKorvaneFMX::ChooseResolution(R{{600, 600}, {1800, 1800}}), std::make_pair(600, 600));  // first on ties
  EXPECT_EQ(TKorvaneFMX::ChooseResolution(R{}), std::make_pair(1200, 1200));
}

TEST(Print, SheetOfFiftyRecordsPrintsEachRecordInItsCell)
{
  if (!PopplerAvailable()) GTEST_SKIP() << "poppler-utils missing";
  TKorvaneFMX doc;
  SetUpSheet(doc, 50);
  AddLabelItems(doc);
  int before = 0, after = 0;
  doc.SetOnBeforePrint([&](void*) { ++before; });
  doc.SetOnAfterPrint([&](void*) { ++after; });
  const QString pdf = TempPath(QStringLiteral("sheet50.pdf"));
  doc.PrintToPdf(pdf);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsPrint));
  EXPECT_EQ(doc.PrintInfo()->LabelsToPrint(), 50);

  const auto size = PdfPageSize(pdf);
  ASSERT_TRUE(size.has_value());
  EXPECT_NEAR(size->width(), 210 * kPt, 0.5);
  EXPECT_NEAR(size->height(), 297 * kPt, 0.5);
  ASSERT_EQ(PageCount(pdf), 3);

  const std::vector<TPageWord> words = WordsOfPages(pdf, 3);
  for (int i = 0; i < 50; ++i) {
    const QString name = QStringLiteral("Rec%1").arg(i + 1, 2, 10, QChar('0'));
    const int page = i / 24 + 1, row = (i % 24) / 3 + 1, col = i % 3 + 1;
    const auto it = std::find_if(words.begin(), words.end(), [&](const TPageWord& w) { return w.Text == name; });
    ASSERT_NE(it, words.end()) << name.toStdString();
    EXPECT_EQ(it->Page, page) << name.toStdString();
    const QRectF cell = CellMM(row, col);
    const QRectF cellPt(cell.topLeft() * kPt, cell.size() * kPt);
    EXPECT_TRUE(cellPt.contains(it->Box)) << name.toStdString();
    // 4 mm into the cell.
    EXPECT_NEAR(it->Box.left(), (cell.left() + 4) * kPt, 1.5) << name.toStdString();
  }

  // The frames: every cell of page 1 has ink on its frame's left side and
  // none in its middle away from the text.
  const auto raster = RasterisePdf(pdf, 100);
  ASSERT_TRUE(raster.has_value());
  const double px = 100 / 25.4;
  for (int row = 1; row <= 8; ++row)
    for (int col = 1; col <= 3; ++col) {
      const QRectF c = CellMM(row, col);
      const int y = static_cast<int>((c.top() + c.height() / 2) * px);
      const QRect frame(static_cast<int>((c.left() + 0.6) * px), y, static_cast<int>(1.0 * px) + 1, 1);
      EXPECT_GT(InkCount(*raster, frame), 0) << row << "," << col;
      const QRect middle(static_cast<int>((c.left() + 30) * px), y, 10, 1);
      EXPECT_EQ(InkCount(*raster, middle), 0) << row << "," << col;
    }
}

TEST(Print, FirstPageStartsAtTheChosenCell)
{
  if (!PopplerAvailable()) GTEST_SKIP() << "poppler-utils missing";
  TKorvaneFMX doc;
  SetUpSheet(doc, 5);
  AddLabelItems(doc);
  doc.PrintInfo()->SetFirstRow(8);
  doc.PrintInfo()->SetFirstCol(2);
  const QString pdf = TempPath(QStringLiteral("firstcell.pdf"));
  doc.PrintToPdf(pdf);
  ASSERT_EQ(PageCount(pdf), 2);
  const std::vector<TPageWord> words = WordsOfPages(pdf, 2);
  // Rec01 and Rec02 fill row 8 from column 2; page 2 starts at row 1.
  const struct {
    const char* name;
    int page, row, col;
  } expected[] = {{"Rec01", 1, 8, 2}, {"Rec02", 1, 8, 3}, {"Rec03", 2, 1, 1}, {"Rec05", 2, 1, 3}};
  for (const auto& e : expected) {
    const auto it = std::find_if(words.begin(), words.end(),
                                 [&](const TPageWord& w) { return w.Text == QString::fromLatin1(e.name); });
    ASSERT_NE(it, words.end()) << e.name;
    EXPECT_EQ(it->Page, e.page) << e.name;
    const QRectF cell = CellMM(e.row, e.col);
    EXPECT_TRUE(QRectF(cell.topLeft() * kPt, cell.size() * kPt).contains(it->Box)) << e.name;
  }
}

TEST(Print, AFailureAbortsTheJobIsReportedAndRestoresThePrintState)
{
  TKorvaneFMX doc;
  SetUpSheet(doc, 50);
  TPrintedField* field = AddLabelItems(doc);
  field->fFailAt = 30;  // on page 2
  int after = 0;
  doc.SetOnAfterPrint([&](void*) { ++after; });
  const QString pdf = TempPath(QStringLiteral("failed.pdf"));
  try {
    doc.PrintToPdf(pdf);
    ADD_FAILURE() << "the failure was swallowed";
  } catch (const EZORError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("ink ran out"))) << e.Message().toStdString();
  }
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsPrint));

  // A printer index beyond the installed printers: reported, state restored.
  doc.PrintInfo()->SetPrinterIndex(100000);
  EXPECT_THROW(doc.Print(), EZORError);
  EXPECT_EQ(after, 2);
  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsPrint));

  // No printer chosen: nothing happens.
  doc.PrintInfo()->SetPrinterIndex(-1);
  EXPECT_NO_THROW(doc.Print());
  EXPECT_EQ(after, 2);
}

TEST(Print, AnUnwritablePdfIsReported)
{
  TKorvaneFMX doc;
  SetUpSheet(doc, 3);
  AddLabelItems(doc);
  EXPECT_THROW(doc.PrintToPdf(QStringLiteral("/nonexistent-folder/x.pdf")), EZORError);
  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsPrint));
}
