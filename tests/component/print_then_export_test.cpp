// A print and what comes after it: a print prepares the run afresh and
// walks it to its end, yet leaves the document on the page it stood on, so
// that the export and the preview that follow show that page (codes read
// back by zxing-cpp), also when the print fails part-way or prints nothing.
// An export of a page the run does not have is an error naming the page, in
// every format and on every worker path, and leaves the target alone.

#include "component/korvane.h"
#include "component/page_export.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "render/support/render_test_support.h"
#include "support/barcode_oracle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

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

QByteArray Contents(const QString& aFile)
{
  QFile f(aFile);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteEarlier(const QString& aFile)
{
  QFile f(aFile);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("earlier");
}

}  // namespace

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
    EXPECT_EQ(Contents(earlier), QByteArray("earlier"));
  }
  EXPECT_TRUE(doc.ExportProblems().isEmpty());

  // The page-range export on one worker: page 2 is the error, and neither
  // it nor page 3 is written.
  TKVNExportOptions o;
  o.Type = TZORExport::exPNG;
  const auto fileOf = [](std::int32_t aPage) { return TempPath(QStringLiteral("no-page-range-%1.png").arg(aPage)); };
  for (std::int32_t p = 1; p <= 3; ++p) QFile::remove(fileOf(p));
  try {
    ExportPages(TakeExportSnapshot(doc), o, 1, 3, fileOf, 1);
    ADD_FAILURE() << "pages the run does not have were exported";
  } catch (const EZORError& e) {
    EXPECT_TRUE(e.Message().contains(TKVNMsg::GetErrorValue(QStringLiteral("NoPage")).arg(2).arg(1)))
        << e.Message().toStdString();
  }
  EXPECT_FALSE(QFile::exists(fileOf(2)));
  EXPECT_FALSE(QFile::exists(fileOf(3)));
}
