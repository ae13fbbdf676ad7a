// A print and what comes after it: a print prepares the run afresh and
// walks it to its end, yet leaves the document on the page it stood on, so
// that the export and the preview that follow show that page (codes read
// back by zxing-cpp), also when the print fails part-way or prints nothing.
// An export of a page the run does not have is an error naming the page, in
// every format and on every worker path, and leaves the target alone.

#include "component/korvane.h"
#include "component/page_export.h"
#include "component/preview.h"
#include "component/support/label_sheet.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "render/support/render_test_support.h"
#include "support/barcode_oracle.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPrinter>

#include <functional>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

constexpr const char* kLabelCode = "4006381333931";

// One 60 x 40 mm label on its own paper with an EAN-13.
void LabelWithACode(TKorvaneFMX& aDoc)
{
  TKVNMeasure& m = *aDoc.Measure();
  m.SetPaperSizeMM(60, 40);
  m.SetLabelSizeMM(60, 40);
  m.SetRows(1);
  m.SetColumns(1);
  m.SetMarginLeft(0);
  m.SetMarginTop(0);
  aDoc.BeginUpdate(false);
  aDoc.AddBaseBarcode(5000, 5000, kLabelCode, TZORBarType::btEAN13);
  aDoc.EndUpdate();
}

// The 3 x 8 sheet of 50 records (three pages), its labels of real items
// (aFake: with the printed test field instead of the name text), prepared
// and standing on aPage.
void SheetOnPage(TKorvaneFMX& aDoc, int aPage, bool aFake = false)
{
  ASSERT_TRUE(labelsheet::SheetOnPage(aDoc, TempPath(QStringLiteral("print-then-export.csv")), aPage, aFake));
}

// The ways a run is printed without a printer of the machine.
struct TPrintWay {
  const char* Name;
  std::function<void(TKorvaneFMX&, const QString&)> Print;
};
const TPrintWay kPrintWays[] = {
    {"PrintToPdf", [](TKorvaneFMX& aDoc, const QString& aPdf) { aDoc.PrintToPdf(aPdf); }},
    {"PrintOn", [](TKorvaneFMX& aDoc, const QString& aPdf) {
       QPrinter printer(QPrinter::HighResolution);
       printer.setOutputFormat(QPrinter::PdfFormat);
       printer.setOutputFileName(aPdf);
       aDoc.PrintOn(printer);
     }},
};

// ExportDoc of the current page as the preview window calls it, run to its
// end: the done notice's error (empty on success).
struct TExportNews {
  bool Done = false;
  QString Error;
};
TExportNews ExportCurrentPage(TKorvaneFMX& aDoc, TZORExport aType, const QString& aFile, float aScale = 1)
{
  TExportNews news;
  aDoc.SetOnExportDone([&](const QString&, const QString& aError) {
    news.Done = true;
    news.Error = aError;
  });
  aDoc.ExportDoc(aType, aFile, aDoc.PrintInfo()->CurrentPage(), aScale, 100, false, false, false);
  aDoc.WaitForExports();
  QCoreApplication::processEvents();
  return news;
}

void WriteEarlier(const QString& aFile)
{
  QFile f(aFile);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("earlier");
}

}  // namespace

// The case as a user meets it: a label with a code, printed, then exported
// as a picture. The picture shows the code.
TEST(PrintThenExport, TheExportAfterAPrintShowsTheLabelsCode)
{
  REQUIRE_DECODER();
  for (const TPrintWay& way : kPrintWays) {
    SCOPED_TRACE(way.Name);
    TKorvaneFMX doc;
    LabelWithACode(doc);
    way.Print(doc, TempPath(QStringLiteral("code-printed.pdf")));
    EXPECT_EQ(doc.PrintInfo()->CurrentPage(), 1);
    const QString png = TempPath(QStringLiteral("code-after-print.png"));
    QFile::remove(png);
    const TExportNews news = ExportCurrentPage(doc, TZORExport::exPNG, png, 2);
    ASSERT_TRUE(news.Done);
    ASSERT_TRUE(news.Error.isEmpty()) << news.Error.toStdString();
    const QImage picture(png);
    ASSERT_FALSE(picture.isNull());
    const auto read = DecodeRegion(picture, picture.rect(), "EAN13");
    ASSERT_TRUE(read.has_value()) << "the exported picture shows no code";
    EXPECT_EQ(read->text, kLabelCode);
  }
}

// A sheet standing on page 2 of 3: after the whole run is printed the
// document is on page 2 again, at its first label; the export and the
// preview show record 25 in the first cell.
TEST(PrintThenExport, APrintLeavesTheDocumentOnThePageItStoodOn)
{
  REQUIRE_DECODER();
  for (const TPrintWay& way : kPrintWays) {
    SCOPED_TRACE(way.Name);
    TKorvaneFMX doc;
    SheetOnPage(doc, 2);
    int pageSeenAfter = 0;
    doc.SetOnAfterPrint([&](void*) { pageSeenAfter = doc.PrintInfo()->CurrentPage(); });
    way.Print(doc, TempPath(QStringLiteral("sheet-printed.pdf")));
    EXPECT_EQ(doc.PrintInfo()->PagesToPrint(), 3);
    EXPECT_EQ(doc.PrintInfo()->CurrentPage(), 2);
    EXPECT_EQ(doc.PrintInfo()->CurrentLabel(), 25);
    EXPECT_EQ(pageSeenAfter, 2) << "the after-print event saw the run still at its end";

    const QRectF cell = labelsheet::CellMM(1, 1);
    const QString png = TempPath(QStringLiteral("sheet-after-print.png"));
    QFile::remove(png);
    const TExportNews news = ExportCurrentPage(doc, TZORExport::exPNG, png);
    ASSERT_TRUE(news.Error.isEmpty()) << news.Error.toStdString();
    const auto exported = DecodeRegion(QImage(png), labelsheet::EanRegion(cell, 96 / 25.4), "EAN13");
    ASSERT_TRUE(exported.has_value()) << "the exported page shows no code in its first cell";
    EXPECT_EQ(QString::fromStdString(exported->text), labelsheet::Ean(25));

    // The preview, which draws the live document's page, shows it too.
    TKVNPreview preview;
    preview.resize(1800, 900);
    preview.SetKorvane(&doc);
    preview.SetViewType(TZORViewType::vtFitWidth);
    preview.show();
    const QImage shown = preview.grab().toImage();
    const TKVNPreviewOrigin o = preview.Origin();
    const auto previewed =
        DecodeRegion(shown, labelsheet::EanRegion(cell, 96 / 25.4 * preview.Layout().ZScale, QPoint(o.X0, o.Y0)),
                     "EAN13");
    ASSERT_TRUE(previewed.has_value()) << "the preview shows no code in the first cell";
    EXPECT_EQ(QString::fromStdString(previewed->text), labelsheet::Ean(25));
    preview.SetKorvane(nullptr);
  }
}

// A print that fails part-way (on page 3), that finds no printer, or whose
// printer is not installed leaves the document on its page as well.
TEST(PrintThenExport, APrintThatFailsOrPrintsNothingLeavesThePageAsItWas)
{
  TKorvaneFMX doc;
  SheetOnPage(doc, 2, true);
  labelsheet::TPrintedField* field = nullptr;
  for (std::int32_t i = 1; i <= doc.ItemsCount() && field == nullptr; ++i)
    field = dynamic_cast<labelsheet::TPrintedField*>(doc.GetItem(i));
  ASSERT_NE(field, nullptr);
  const QString pdf = TempPath(QStringLiteral("failing-run.pdf"));
  const struct {
    const char* Name;
    std::function<void()> Run;
  } cases[] = {
      {"PrintToPdf failing on page 3",
       [&] {
         field->fPrints = 0;
         field->fFailAt = 49;
         EXPECT_THROW(doc.PrintToPdf(pdf), EZORError);
       }},
      {"PrintOn failing on page 3",
       [&] {
         field->fPrints = 0;
         field->fFailAt = 49;
         QPrinter printer(QPrinter::HighResolution);
         printer.setOutputFormat(QPrinter::PdfFormat);
         printer.setOutputFileName(pdf);
         EXPECT_THROW(doc.PrintOn(printer), EZORError);
       }},
      {"Print without a printer",
       [&] {
         field->fFailAt = 0;
         doc.PrintInfo()->SetPrinterIndex(-1);
         EXPECT_NO_THROW(doc.Print());
       }},
      {"Print on a printer not installed",
       [&] {
         field->fFailAt = 0;
         doc.PrintInfo()->SetPrinterIndex(100000);
         EXPECT_THROW(doc.Print(), EZORError);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Run();
    EXPECT_EQ(doc.PrintInfo()->CurrentPage(), 2);
    EXPECT_EQ(doc.PrintInfo()->CurrentLabel(), 25);
    EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsPrint));
  }
}

// A run of one page standing on page 3: no format writes a blank page as a
// success. Each reports the page it does not have, writes no file and
// leaves an earlier one as it was; so does the page-range export.
TEST(PrintThenExport, AnExportOfAPageTheRunDoesNotHaveIsAnErrorNamingIt)
{
  TKorvaneFMX doc;
  LabelWithACode(doc);
  doc.CheckPrintData();
  ASSERT_EQ(doc.PrintInfo()->PagesToPrint(), 1);
  doc.GoToPage(3, true, false);
  ASSERT_EQ(doc.PrintInfo()->CurrentPage(), 3);
  const QString expected = TKVNMsg::GetErrorValue(QStringLiteral("NoPage")).arg(3).arg(1);
  ASSERT_TRUE(expected.contains(QStringLiteral("page 3"))) << expected.toStdString();

  const struct {
    TZORExport Type;
    const char* Suffix;
  } formats[] = {{TZORExport::exPDF, "pdf"}, {TZORExport::exXPS, "xps"}, {TZORExport::exPNG, "png"},
                 {TZORExport::exJPEG, "jpg"}, {TZORExport::exGIF, "gif"}, {TZORExport::exBMP, "bmp"}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.Suffix);
    const QString fresh = TempPath(QStringLiteral("no-page-fresh.") + QLatin1String(f.Suffix));
    QFile::remove(fresh);
    TExportNews news = ExportCurrentPage(doc, f.Type, fresh);
    ASSERT_TRUE(news.Done);
    EXPECT_TRUE(news.Error.contains(expected)) << news.Error.toStdString();
    EXPECT_TRUE(news.Error.contains(fresh)) << news.Error.toStdString();
    EXPECT_FALSE(QFile::exists(fresh));

    const QString earlier = TempPath(QStringLiteral("no-page-earlier.") + QLatin1String(f.Suffix));
    WriteEarlier(earlier);
    news = ExportCurrentPage(doc, f.Type, earlier);
    EXPECT_TRUE(news.Error.contains(expected)) << news.Error.toStdString();
    EXPECT_EQ(FileBytes(earlier), QByteArray("earlier"));
  }
  EXPECT_TRUE(doc.ExportProblems().isEmpty());

}

// A page range that reaches past the run's last page, however far, is
// refused at once with the message a single page gets, and a range whose
// first page comes after its last is refused as such (it used to end at
// once with nothing written, as if the export were done): no file name is
// asked (a name for each of 2^31 - 1 pages would never end), nothing is
// written, not even the pages the run has, in every format. A range within
// the run exports.
TEST(PrintThenExport, APageRangePastTheRunIsRefusedBeforeAnyFileIsNamed)
{
  TKorvaneFMX doc;
  LabelWithACode(doc);
  doc.CheckPrintData();
  ASSERT_EQ(doc.PrintInfo()->PagesToPrint(), 1);
  const TKVNExportSnapshot snapshot = TakeExportSnapshot(doc);
  const QString noPage = TKVNMsg::GetErrorValue(QStringLiteral("NoPage"));
  const QString reversed = TKVNMsg::GetErrorValue(QStringLiteral("PageRange"));
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const struct {
    std::int32_t First, Last, Named;
  } pastTheRun[] = {{1, 2, 2}, {1, 3, 3}, {1, 10'000'000, 10'000'000}, {1, kMax, kMax}, {kMax, kMax, kMax},
                    {0, 1, 0}, {kMin, kMax, kMin}};
  const struct {
    std::int32_t First, Last;
  } backwards[] = {{2, 1}, {1, 0}, {3, -1}, {kMax, 2}, {kMax, kMin}, {0, -1}, {kMin + 1, kMin}};
  const struct {
    TZORExport Type;
    const char* Ext;
  } formats[] = {{TZORExport::exPDF, "pdf"}, {TZORExport::exXPS, "xps"}, {TZORExport::exBMP, "bmp"},
                 {TZORExport::exPNG, "png"}, {TZORExport::exGIF, "gif"}, {TZORExport::exJPEG, "jpg"}};
  std::vector<std::tuple<std::int32_t, std::int32_t, QString>> cases;
  for (const auto& c : pastTheRun) cases.emplace_back(c.First, c.Last, noPage.arg(c.Named).arg(1));
  for (const auto& c : backwards) cases.emplace_back(c.First, c.Last, reversed.arg(c.First).arg(c.Last));
  for (const auto& f : formats)
    for (const auto& [first, last, message] : cases) {
      SCOPED_TRACE(testing::Message() << f.Ext << ", pages " << first << " to " << last);
      TKVNExportOptions o;
      o.Type = f.Type;
      // Asked more than a few times, the names stop the export: the refusal
      // came too late.
      int asked = 0;
      QStringList named;
      const auto fileOf = [&](std::int32_t aPage) {
        if (++asked > 3) throw std::runtime_error("a file name was asked for every page of the range");
        named << TempPath(QStringLiteral("range-refused-%1.%2").arg(aPage).arg(QLatin1String(f.Ext)));
        QFile::remove(named.back());
        return named.back();
      };
      int lastProgress = -1;
      try {
        ExportPages(snapshot, o, first, last, fileOf, 2, [&](int aPercent) { lastProgress = aPercent; });
        ADD_FAILURE() << "the range was reported exported";
      } catch (const EZORError& e) {
        EXPECT_EQ(e.Message().toStdString(), message.toStdString());
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      EXPECT_EQ(asked, 0);
      EXPECT_EQ(lastProgress, -1) << "a refused range reported progress";
      for (const QString& file : named) EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    }

  TKVNExportOptions o;
  o.Type = TZORExport::exPNG;
  int asked = 0;
  const QString page1 = TempPath(QStringLiteral("range-within-1.png"));
  QFile::remove(page1);
  ExportPages(snapshot, o, 1, 1, [&](std::int32_t) { return ++asked, page1; }, 2);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(QImage(page1).size(), QSize(227, 151));
}
