// Sheet printing through QPrinter into PDF files, read back with poppler:
// paper size and pages (pdfinfo), each record's text in the right cell of
// the right page (pdftotext -bbox), frames in the raster (pdftoppm); the
// print state after success and failure; the resolution choice.
//
// The end-to-end sheet: 3 x 8 labels on A4, each with a frame, the
// record's values and its EAN-13 and QR code, bound to a CSV file of 50
// records (label_sheet.h); every code is read back by zxing-cpp.

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/counter.h"
#include "document/data.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "foundation/errors.h"
#include "foundation/interfaces.h"
#include "foundation/msg.h"
#include "render/draw.h"
#include "render/render_frame.h"
#include "render/support/render_test_support.h"
#include "support/external_tool.h"
#include "component/support/label_sheet.h"
#include "import/diagram_model.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageRanges>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <set>

using enum TZORItemType;

namespace {

constexpr double kPt = 72.0 / 25.4;  // PDF points per millimetre

using labelsheet::AddLabelItems;
using labelsheet::CellMM;
using labelsheet::TPrintedField;

void SetUpSheet(TKorvaneFMX& aDoc, int aRecords)
{
  const QString csv = TempPath(QStringLiteral("records%1.csv").arg(aRecords));
  ASSERT_TRUE(labelsheet::WriteRecords(csv, aRecords));
  ASSERT_TRUE(labelsheet::SetUpSheet(aDoc, csv));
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
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  TKorvaneFMX doc;
  SetUpSheet(doc, 50);
  const labelsheet::TLabelItems kinds = AddLabelItems(doc);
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
    const QString name = labelsheet::Name(i + 1);
    const int page = i / 24 + 1, row = (i % 24) / 3 + 1, col = i % 3 + 1;
    const auto it = std::find_if(words.begin(), words.end(), [&](const TPageWord& w) { return w.Text == name; });
    ASSERT_NE(it, words.end()) << name.toStdString();
    EXPECT_EQ(it->Page, page) << name.toStdString();
    const QRectF cell = CellMM(row, col);
    const QRectF cellPt(cell.topLeft() * kPt, cell.size() * kPt);
    EXPECT_TRUE(cellPt.contains(it->Box)) << name.toStdString();
    // 4 mm into the cell.
    EXPECT_NEAR(it->Box.left(), (cell.left() + 4) * kPt, 1.5) << name.toStdString();
    if (kinds.Text) {
      const QString code = labelsheet::Code(i + 1);
      const auto t = std::find_if(words.begin(), words.end(), [&](const TPageWord& w) { return w.Text == code; });
      ASSERT_NE(t, words.end()) << code.toStdString();
      EXPECT_EQ(t->Page, page) << code.toStdString();
      EXPECT_TRUE(cellPt.contains(t->Box)) << code.toStdString();
    }
  }

  // Every code, cut out of its cell in a 300-dpi raster, reads as its
  // record's value.
  const double px300 = 300 / 25.4;
  for (int page = 1; page <= 3; ++page) {
    const auto image = RasterisePdf(pdf, 300, page);
    ASSERT_TRUE(image.has_value());
    for (int k = 0; k < 24 && (page - 1) * 24 + k < 50; ++k) {
      const int record = (page - 1) * 24 + k + 1;
      const QRectF cell = CellMM(k / 3 + 1, k % 3 + 1);
      const QRect ean = labelsheet::EanRegion(cell, px300);
      const auto eanRead = DecodeRegion(*image, ean, "EAN13");
      ASSERT_TRUE(eanRead.has_value()) << "EAN-13 of record " << record;
      EXPECT_EQ(QString::fromStdString(eanRead->text), labelsheet::Ean(record));
      const QRect qr = labelsheet::QrRegion(cell, px300);
      const auto qrRead = DecodeRegion(*image, qr, "QRCode");
      ASSERT_TRUE(qrRead.has_value()) << "QR code of record " << record;
      EXPECT_EQ(QString::fromStdString(qrRead->text), labelsheet::Code(record));
    }
  }

  // The frames: every cell of page 1 has ink on its frame's left side and
  // none inside the frame above the text and codes.
  const auto raster = RasterisePdf(pdf, 100);
  ASSERT_TRUE(raster.has_value());
  const double px = 100 / 25.4;
  for (int row = 1; row <= 8; ++row)
    for (int col = 1; col <= 3; ++col) {
      const QRectF c = CellMM(row, col);
      const int y = static_cast<int>((c.top() + c.height() / 2) * px);
      const QRect frame(static_cast<int>((c.left() + 0.6) * px), y, static_cast<int>(1.0 * px) + 1, 1);
      EXPECT_GT(InkCount(*raster, frame), 0) << row << "," << col;
      const QRect middle(static_cast<int>((c.left() + 30) * px), static_cast<int>((c.top() + 2.5) * px), 10, 1);
      EXPECT_EQ(InkCount(*raster, middle), 0) << row << "," << col;
    }
}

TEST(Print, FirstPageStartsAtTheChosenCell)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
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
  TPrintedField* field = AddLabelItems(doc).Field;
  field->fFailAt = 30;  // on page 2
  int after = 0;
  doc.SetOnAfterPrint([&](void*) { ++after; });
  const QString pdf = TempPath(QStringLiteral("failed.pdf"));
  {
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
  }
  try {
    doc.PrintToPdf(pdf);
    ADD_FAILURE() << "the failure was swallowed";
  } catch (const EZORError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("ink ran out"))) << e.Message().toStdString();
  }
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsPrint));
  // The earlier file stays, and nothing half written is left beside it.
  QFile earlier(pdf);
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
  EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".part")));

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

TEST(Print, APrintOrAPreviewLeavesTheDocumentAsModifiedAsItWas)
{
  for (const bool modified : {true, false}) {
    SCOPED_TRACE(modified ? "modified" : "as saved");
    TKorvaneFMX doc;
    SetUpSheet(doc, 3);
    AddLabelItems(doc);
    doc.SetModified(modified);
    doc.PrintToPdf(TempPath(QStringLiteral("modified.pdf")));
    EXPECT_EQ(doc.Modified(), modified);
    doc.CheckPrintData();  // as the preview prepares its pages
    EXPECT_EQ(doc.Modified(), modified);
  }
}

TEST(Print, AnUnwritablePdfIsReported)
{
  TKorvaneFMX doc;
  SetUpSheet(doc, 3);
  AddLabelItems(doc);
  EXPECT_THROW(doc.PrintToPdf(QStringLiteral("/nonexistent-folder/x.pdf")), EZORError);
  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsPrint));
}

TEST(Print, ALabelWhoseCodeCannotBeEncodedIsReportedOnceAndTheRunGoesOn)
{
  // Record 3 carries letters where its EAN-13 needs digits.
  const QString csv = TempPath(QStringLiteral("badean.csv"));
  {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray text = "code;name;ean\r\n";
    for (int i = 1; i <= 4; ++i)
      text += (labelsheet::Code(i) + QLatin1Char(';') + labelsheet::Name(i) + QLatin1Char(';') +
               (i == 3 ? QStringLiteral("40012ABC") : labelsheet::Ean(i)) + QStringLiteral("\r\n"))
                  .toUtf8();
    f.write(text);
  }
  TKorvaneFMX doc;
  ASSERT_TRUE(labelsheet::SetUpSheet(doc, csv));
  AddLabelItems(doc);
  int reports = 0;
  QStringList reported;
  doc.SetOnPrintProblems([&](const QStringList& aProblems) {
    ++reports;
    reported = aProblems;
  });
  const QString pdf = TempPath(QStringLiteral("badean.pdf"));
  ASSERT_NO_THROW(doc.PrintToPdf(pdf));
  EXPECT_EQ(reports, 1);
  ASSERT_EQ(doc.PrintProblems().size(), 1) << doc.PrintProblems().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(reported, doc.PrintProblems());
  EXPECT_TRUE(doc.PrintProblems().first().startsWith(QStringLiteral("Label 3: Barcode"))) << reported.first().toStdString();
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils is not installed");
  // Every other label printed, record 4 included.
  const std::vector<TPageWord> words = WordsOfPages(pdf, 1);
  for (int i = 1; i <= 4; ++i)
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const TPageWord& w) { return w.Text == labelsheet::Name(i); }))
        << i;
  const auto image = RasterisePdf(pdf, 300, 1);
  ASSERT_TRUE(image.has_value());
  const double px = 300 / 25.4;
  const QRectF cell = CellMM(2, 1);  // record 4
  const auto read = DecodeRegion(*image,
                                 labelsheet::EanRegion(cell, px),
                                 "EAN13");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(QString::fromStdString(read->text), labelsheet::Ean(4));

  // A second run starts with a clean list.
  doc.Data()->SetLinkData(false);
  doc.PrintToPdf(pdf);
  EXPECT_TRUE(doc.PrintProblems().isEmpty());
}

// A merged record whose Code 128 field is empty prints no code, not a bare
// start and stop that scans as nothing, and is reported by its label on
// every road a run takes (PrintToPdf, a printer set up elsewhere, the page
// export), as an empty EAN-13 is; the records around it print codes that
// zxing-cpp reads.
namespace {

// Whether aProblems is one line starting with aStart.
bool OneLineFrom(const QStringList& aProblems, const QString& aStart)
{
  return aProblems.size() == 1 && aProblems.first().startsWith(aStart);
}

// Prints the run on a printer set up elsewhere, writing aPdf, aCopies
// copies not collated.
void PrintOnPdfPrinter(TKorvaneFMX& aDoc, const QString& aPdf, int aCopies = 1)
{
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(aPdf);
  printer.setCopyCount(aCopies);
  printer.setCollateCopies(false);
  aDoc.PrintOn(printer);
}

}  // namespace

TEST(Print, AnEmptyCode128FieldIsReportedByItsLabelAndPrintsNoStub)
{
  const QStringList refs = {QStringLiteral("A-101"), QString(), QStringLiteral("C-303")};
  const QString csv = TempPath(QStringLiteral("emptycode.csv"));
  {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray text = "name;ref\r\n";
    for (int i = 1; i <= 3; ++i) text += (labelsheet::Name(i) + QLatin1Char(';') + refs[i - 1] + QStringLiteral("\r\n")).toUtf8();
    f.write(text);
  }
  TKorvaneFMX doc;
  ASSERT_TRUE(labelsheet::SetUpSheet(doc, csv));
  doc.BeginUpdate(false);
  TKVNBaseItem* code = doc.AddBaseBarcode(static_cast<std::int64_t>(labelsheet::kEanX * 1000),
                                          static_cast<std::int64_t>(labelsheet::kEanY * 1000), "X",
                                          TZORBarType::btCODE128AUTO);
  dynamic_cast<IZORData&>(*code).SetData(TZORFillType::ftJson, QStringLiteral("ref"), QString());
  doc.EndUpdate();
  const QString line = QStringLiteral("Label 2: %1: ").arg(code->ID());
  QStringList reported;
  doc.SetOnPrintProblems([&](const QStringList& aProblems) { reported = aProblems; });

  const struct {
    const char* Name;
    std::function<void(const QString&)> Print;
  } roads[] = {
      {"PrintToPdf", [&](const QString& aPdf) { doc.PrintToPdf(aPdf); }},
      {"PrintOn", [&](const QString& aPdf) { PrintOnPdfPrinter(doc, aPdf); }},
      // The label printed twice is still one label with one problem.
      {"PrintOn, two copies not collated", [&](const QString& aPdf) { PrintOnPdfPrinter(doc, aPdf, 2); }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.Name);
    reported.clear();
    const QString pdf = TempPath(QStringLiteral("emptycode-%1.pdf").arg(&road - roads));
    ASSERT_NO_THROW(road.Print(pdf));
    EXPECT_TRUE(OneLineFrom(doc.PrintProblems(), line)) << doc.PrintProblems().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(reported, doc.PrintProblems());
    if (!PopplerAvailable()) continue;
    const auto image = RasterisePdf(pdf, 300, 1);
    ASSERT_TRUE(image.has_value());
    const double px = 300 / 25.4;
    for (int i = 1; i <= 3; ++i) {
      const QRect region = labelsheet::EanRegion(CellMM(1, i), px);
      if (refs[i - 1].isEmpty()) {
        EXPECT_EQ(InkCount(*image, region), 0) << "label " << i;
        continue;
      }
      const auto read = DecodeRegion(*image, region, "Code128");
      ASSERT_TRUE(read.has_value()) << "label " << i;
      EXPECT_EQ(QString::fromStdString(read->text), refs[i - 1]);
    }
  }

  // The export of the page names the same label.
  const QString png = TempPath(QStringLiteral("emptycode.png"));
  QString error = QStringLiteral("no done notice");
  doc.SetOnExportDone([&](const QString&, const QString& aError) { error = aError; });
  doc.ExportDoc(TZORExport::exPNG, png, 1, 1.0f, 100, false, false, false);
  doc.WaitForExports();
  QCoreApplication::processEvents();
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_TRUE(OneLineFrom(doc.ExportProblems(), line)) << doc.ExportProblems().join(QLatin1Char('\n')).toStdString();
}

// A detail table keeps to its box (or, without a fixed size, to the
// label's bottom edge) and leaves out the rows that do not fit; every road
// of a run says so with the label and the table, and how many rows of how
// many were left out, a single row as many: never short and silent. Two
// labels side by side, the first with 14 detail rows, the second with 2 that
// fit: only label 1 is named, once however many copies print.
namespace {

// The detail rows pdftotext finds on page 1.
QStringList DetailRowsOf(const QString& aPdf)
{
  QStringList rows;
  for (const TPageWord& w : WordsOfPages(aPdf, 1))
    if (w.Text.size() == 3 && w.Text.startsWith(QLatin1Char('r'))) rows << w.Text;
    else if (w.Text == QStringLiteral("s1") || w.Text == QStringLiteral("s2")) rows << w.Text;
  return rows;
}

QStringList RowNames(int aFirst, int aLast)
{
  QStringList names;
  for (int i = aFirst; i <= aLast; ++i) names << QStringLiteral("r%1").arg(i, 2, 10, QChar('0'));
  return names;
}

}  // namespace

TEST(Print, ADetailTableThatLeavesRowsOutIsReportedByItsLabelOnEveryRoad)
{
  TKorvaneFMX doc;
  TKVNBaseTable& table = labelsheet::DetailSheet(doc);
  QStringList reported;
  int reports = 0;
  doc.SetOnPrintProblems([&](const QStringList& aProblems) {
    ++reports;
    reported = aProblems;
  });
  // Rows of 5 mm under a head and a foot of 6 mm each: a box of 30 mm holds
  // 3; down to the bottom of a label of 80 mm, 11 from 10 mm and 13 from
  // 2 mm, one row short.
  const struct {
    bool Fixed;
    int TopMM;
    int Shown;
  } sizes[] = {{true, 10, 3}, {false, 10, 11}, {false, 2, 13}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << (size.Fixed ? "fixed size" : "down to the label's bottom") << ", top "
                                      << size.TopMM << " mm");
    table.SetFixedSize(size.Fixed);
    table.Move(0, static_cast<float>(size.TopMM) - table.GetPointMMY(1), TZORMoveOpt::moAll);
    ASSERT_EQ(table.GetPoint(1).bY, size.TopMM * 1000);
    const QString line =
        QStringLiteral("Label 1: %1: %2 of 14 detail rows ").arg(table.ID()).arg(14 - size.Shown);
    const QStringList rows = RowNames(1, size.Shown) + QStringList{QStringLiteral("s1"), QStringLiteral("s2")};
    const struct {
      const char* Name;
      std::function<QStringList(const QString&)> Run;  // answers the run's problems
    } roads[] = {
        {"PrintToPdf", [&](const QString& aPdf) {
           doc.PrintToPdf(aPdf);
           return doc.PrintProblems();
         }},
        {"PrintOn, two copies not collated", [&](const QString& aPdf) {
           PrintOnPdfPrinter(doc, aPdf, 2);
           return doc.PrintProblems();
         }},
        {"export to PDF", [&](const QString& aPdf) {
           QString error = QStringLiteral("no done notice");
           doc.SetOnExportDone([&](const QString&, const QString& aError) { error = aError; });
           doc.CheckPrintData();
           doc.ExportDoc(TZORExport::exPDF, aPdf, 1, 1.0f, 100, false, false, false);
           doc.WaitForExports();
           QCoreApplication::processEvents();
           EXPECT_TRUE(error.isEmpty()) << error.toStdString();
           return doc.ExportProblems();
         }},
    };
    for (const auto& road : roads) {
      SCOPED_TRACE(road.Name);
      reported.clear();
      reports = 0;
      const QString pdf = TempPath(QStringLiteral("detailrows-%1-%2.pdf").arg(size.Shown).arg(&road - roads));
      QStringList problems;
      ASSERT_NO_THROW(problems = road.Run(pdf));
      EXPECT_TRUE(OneLineFrom(problems, line)) << problems.join(QLatin1Char('\n')).toStdString();
      EXPECT_EQ(reports, 1);
      EXPECT_EQ(reported, problems);
      if (!PopplerAvailable()) continue;
      // The rows that fit, in their box; none after them.
      QStringList printed = DetailRowsOf(pdf);
      printed.sort();
      EXPECT_EQ(printed, rows);
    }
  }
}

// PlantUML-like files opened by name and printed: the words of their labels
// come out of the PDF where a reader finds them.
// A merged record whose EAN-13 ends in a wrong check digit (4012107126566;
// the right digit is 5) prints no symbol and is reported by its label; the
// records around it print codes that zxing-cpp and zbar both read.
TEST(Print, AnEan13WithAWrongCheckDigitIsReportedAndPrintsNoSymbol)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  const QStringList eans = {labelsheet::Ean(1), QStringLiteral("4012107126566"), QStringLiteral("4012107126565")};
  const QString csv = TempPath(QStringLiteral("checkdigit.csv"));
  {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray text = "code;name;ean\r\n";
    for (int i = 1; i <= 3; ++i)
      text += (labelsheet::Code(i) + QLatin1Char(';') + labelsheet::Name(i) + QLatin1Char(';') + eans[i - 1] +
               QStringLiteral("\r\n"))
                  .toUtf8();
    f.write(text);
  }
  TKorvaneFMX doc;
  ASSERT_TRUE(labelsheet::SetUpSheet(doc, csv));
  AddLabelItems(doc);
  const QString pdf = TempPath(QStringLiteral("checkdigit.pdf"));
  ASSERT_NO_THROW(doc.PrintToPdf(pdf));
  ASSERT_EQ(doc.PrintProblems().size(), 1) << doc.PrintProblems().join(QLatin1Char('\n')).toStdString();
  const QString& problem = doc.PrintProblems().first();
  EXPECT_TRUE(problem.startsWith(QStringLiteral("Label 2: Barcode"))) << problem.toStdString();
  EXPECT_TRUE(problem.contains(QStringLiteral("\"4012107126566\" is not a valid EAN13 code: its check digit should be 5")))
      << problem.toStdString();

  const auto image = RasterisePdf(pdf, 300, 1);
  ASSERT_TRUE(image.has_value());
  const double px = 300 / 25.4;
  for (int i = 1; i <= 3; ++i) {
    const QRectF cell = CellMM(1, i);
    // The rows of the bars, clear of the digits and the texts.
    const QRect bars(static_cast<int>((cell.left() + labelsheet::kEanX + 2) * px),
                     static_cast<int>((cell.top() + labelsheet::kEanY + 1) * px), static_cast<int>(31 * px),
                     static_cast<int>(6 * px));
    if (i == 2) {
      EXPECT_EQ(InkCount(*image, bars), 0);
      continue;
    }
    const auto read = DecodeRegion(*image, labelsheet::EanRegion(cell, px), "EAN13");
    ASSERT_TRUE(read.has_value()) << i;
    EXPECT_EQ(QString::fromStdString(read->text), eans[i - 1]);
  }

  REQUIRE_TOOL(reftool::Available(QStringLiteral("zbarimg")), "zbarimg (zbar-tools) is not installed");
  const QString png = TempPath(QStringLiteral("checkdigit.png"));
  ASSERT_TRUE(image->save(png));
  const auto zbar = reftool::Run(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                                                              QStringLiteral("-Sdisable"), QStringLiteral("-Sean13.enable"),
                                                              png});
  ASSERT_TRUE(zbar.has_value());
  QStringList read = QString::fromLatin1(*zbar).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  read.sort();
  EXPECT_EQ(read, (QStringList{labelsheet::Ean(1), eans[2]}));
}

TEST(Print, DiagramFilesOfThePlantUmlNotationPrintTheirLabels)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  const struct {
    const char* file;
    std::vector<const char*> words;
  } cases[] = {
      {"diagrams/sequence.puml", {"Web", "Shop", "Clerk", "Welcome", "Cancel"}},
      {"diagrams/class.puml", {"Text", "item", "Printable", "Sheet", "prints"}},
  };
  for (const auto& c : cases) {
    TKorvaneFMX doc;
    ASSERT_TRUE(doc.LoadFromDiagram(TestDataPath(QString::fromLatin1(c.file)), TZORDiagramFormat::dgAuto)) << c.file;
    const QString pdf = TempPath(QFileInfo(QString::fromLatin1(c.file)).baseName() + QStringLiteral("_puml.pdf"));
    doc.PrintToPdf(pdf);
    const std::vector<TPageWord> words = WordsOfPages(pdf, 1);
    for (const char* word : c.words) {
      const bool found =
          std::any_of(words.begin(), words.end(), [&](const TPageWord& w) { return w.Text == QLatin1String(word); });
      EXPECT_TRUE(found) << c.file << ": " << word;
    }
  }
}

// Records that fill their own numbers of labels (a repeat column: 1, 2, 3,
// then 0, which prints once) beside a counter that runs past the data: on
// a printer set up elsewhere, every page reached out of the run's order
// (last page first, copies not collated) carries the records and counter
// values it has in the run, the last record staying past the data. The
// words of each page are read back with pdftotext.
TEST(Print, PagesOutOfOrderCarryTheirLabelsWhenRecordsFillTheirOwnNumberOfLabels)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  constexpr int kRecords = 30;
  const QString csv = TempPath(QStringLiteral("repeat-column.csv"));
  std::vector<int> recordOfLabel;  // from label 1
  {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray text = "name;copies\r\n";
    for (int i = 1; i <= kRecords; ++i) {
      text += (labelsheet::Name(i) + QStringLiteral(";%1\r\n").arg(i % 4)).toUtf8();
      for (int c = 0; c < std::max(1, i % 4); ++c) recordOfLabel.push_back(i);
    }
    f.write(text);
  }
  const int labels = static_cast<int>(recordOfLabel.size()) + 10;  // 52 of data, 10 past it
  TKorvaneFMX doc;
  ASSERT_TRUE(labelsheet::SetUpSheet(doc, csv));
  doc.Data()->SetFieldRepeat(QStringLiteral("copies"));
  TKVNCounter* serial = TKVNCounter::Create(doc);
  serial->SetName(QStringLiteral("Serial"));
  serial->SetNumTo(labels);
  doc.BeginUpdate(false);
  TKVNBaseItem* name = doc.AddBaseText(4000, 4000);
  dynamic_cast<IZORData&>(*name).SetData(TZORFillType::ftJson, QStringLiteral("name"), QString());
  TKVNBaseItem* number = doc.AddBaseText(4000, 20000);
  dynamic_cast<IZORData&>(*number).SetData(TZORFillType::ftCounter, QStringLiteral("Serial"), QString());
  doc.EndUpdate();

  // The words of run page p: each label's record name and its number.
  const auto runPage = [&](int aPage) {
    QStringList words;
    for (int k = 24 * (aPage - 1) + 1; k <= std::min(24 * aPage, labels); ++k)
      words << labelsheet::Name(recordOfLabel[static_cast<std::size_t>(std::min<int>(k, recordOfLabel.size()) - 1)])
            << QString::number(k);
    words.sort();
    return words;
  };
  const struct {
    const char* Name;
    const char* Ranges;  // empty: the whole run
    bool Reverse;
    int Copies;
    std::vector<int> Pages;
  } cases[] = {
      {"in order", "", false, 1, {1, 2, 3}},
      {"last page first", "", true, 1, {3, 2, 1}},
      {"two copies not collated", "", false, 2, {1, 1, 2, 2, 3, 3}},
      {"pages 2 and 3 last first, not collated", "2-3", true, 2, {3, 3, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString pdf = TempPath(QStringLiteral("repeat-column.pdf"));
    QFile::remove(pdf);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    if (*c.Ranges != 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setPageRanges(QPageRanges::fromString(QLatin1String(c.Ranges)));
    }
    if (c.Reverse) printer.setPageOrder(QPrinter::LastPageFirst);
    printer.setCopyCount(c.Copies);
    printer.setCollateCopies(false);
    doc.PrintOn(printer);
    ASSERT_EQ(doc.PrintInfo()->PagesToPrint(), 3);
    const int pages = PageCount(pdf);
    ASSERT_EQ(pages, static_cast<int>(c.Pages.size()));
    std::vector<QStringList> printed(static_cast<std::size_t>(pages));
    for (const TPageWord& w : WordsOfPages(pdf, pages)) printed[static_cast<std::size_t>(w.Page - 1)] << w.Text;
    for (int i = 0; i < pages; ++i) {
      printed[static_cast<std::size_t>(i)].sort();
      EXPECT_EQ(printed[static_cast<std::size_t>(i)], runPage(c.Pages[static_cast<std::size_t>(i)]))
          << "page " << i + 1 << " of the file, run page " << c.Pages[static_cast<std::size_t>(i)];
    }
  }
}

// A printer set up elsewhere carries the pages to print: each range of its
// page ranges, last page first when asked, each page twice when the device
// makes no copies and they are not collated; every page with the counter
// values it has in the run (24 labels a page). A range past the run prints
// nothing and names the page.
TEST(Print, OnAPrinterThePageRangesOrderAndCopiesAskedPrintWithTheirCounters)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  TKorvaneFMX doc;
  labelsheet::SetUpPaper(doc);
  TKVNCounter* serial = TKVNCounter::Create(doc);
  serial->SetName(QStringLiteral("Serial"));
  serial->SetNumTo(80);
  TKVNBaseItem* text = doc.AddBaseText(4000, 4000);
  dynamic_cast<IZORData&>(*text).SetData(TZORFillType::ftCounter, QStringLiteral("Serial"), QString());
  doc.Data()->SetLinkData(true);

  const QString pdf = TempPath(QStringLiteral("ranges.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  printer.setPrintRange(QPrinter::PageRange);
  printer.setPageRanges(QPageRanges::fromString(QStringLiteral("1,3-4")));
  printer.setPageOrder(QPrinter::LastPageFirst);
  printer.setCopyCount(2);
  printer.setCollateCopies(false);
  doc.PrintOn(printer);
  ASSERT_EQ(doc.PrintInfo()->PagesToPrint(), 4);
  std::vector<std::set<int>> printed(static_cast<std::size_t>(std::max(0, PageCount(pdf))));
  for (const TPageWord& w : WordsOfPages(pdf, static_cast<int>(printed.size())))
    printed[static_cast<std::size_t>(w.Page - 1)].insert(w.Text.toInt());
  std::vector<std::set<int>> expected;
  for (const int page : {4, 4, 3, 3, 1, 1}) {
    expected.emplace_back();
    for (int n = 24 * (page - 1) + 1; n <= std::min(24 * page, 80); ++n) expected.back().insert(n);
  }
  EXPECT_EQ(printed, expected);

  QFile::remove(pdf);
  printer.setPageRanges(QPageRanges::fromString(QStringLiteral("4-5")));
  try {
    doc.PrintOn(printer);
    ADD_FAILURE() << "a page past the run printed";
  } catch (const EZORError& e) {
    EXPECT_EQ(e.Message(), TKVNMsg::GetErrorValue(QStringLiteral("NoPage")).arg(5).arg(4));
  }
  EXPECT_FALSE(QFile::exists(pdf));
}
