// Page export: the size and placement of every kind of output, then the
// files themselves read back by tools none of us wrote: pdfinfo, pdftotext
// and pdftoppm for PDF, xpstopdf (libgxps) for XPS compared with our PDF,
// ImageMagick identify and QImageReader for the pictures, zxing-cpp for the
// codes. The worker runs on a private copy: the test edits the live document
// while it exports.

#include "component/gif_writer.h"
#include "component/korvane.h"
#include "component/page_export.h"
#include "component/page_painter.h"
#include "component/support/label_sheet.h"
#include "document/base_item.h"
#include "document/data.h"
#include "document/data_entries.h"
#include "document/dataset.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "foundation/errors.h"
#include "items/geometry/image.h"
#include "items/table/table.h"
#include "render/picture_cache.h"
#include "render/support/render_test_support.h"
#include "support/external_tool.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <map>
#include <random>
#include <system_error>

namespace {

constexpr double kPt = 72.0 / 25.4;

// The 3 x 8 sheet of 50 records, prepared and standing on aPage.
void SheetOnPage(TKorvaneFMX& aDoc, int aPage)
{
  ASSERT_TRUE(labelsheet::SheetOnPage(aDoc, TempPath(QStringLiteral("export-records.csv")), aPage));
}

// Runs an export through the component's worker and its event loop.
struct TOutcome {
  QString Error;
  QStringList Problems;
  std::vector<int> Progress;
  bool Done = false;
};
TOutcome Export(TKorvaneFMX& aDoc, const TKVNExportOptions& aOptions,
                const std::function<void()>& aWhileRunning = {})
{
  TOutcome out;
  aDoc.SetOnExportProgress([&](const QString&, int aPercent) { out.Progress.push_back(aPercent); });
  aDoc.SetOnExportDone([&](const QString&, const QString& aError, const QStringList& aProblems) {
    out.Error = aError;
    out.Problems = aProblems;
    out.Done = true;
  });
  aDoc.StartExport(aOptions);
  if (aWhileRunning) aWhileRunning();
  aDoc.WaitForExports();
  QCoreApplication::processEvents();
  return out;
}

TKVNExportOptions Options(TZORExport aType, const QString& aFile)
{
  TKVNExportOptions o;
  o.Type = aType;
  o.FileName = TempPath(aFile);
  QFile::remove(o.FileName);
  return o;
}

QString Identify(const QString& aFile)
{
  const auto out = reftool::Run(QStringLiteral("/usr/bin/identify"), {QStringLiteral("-format"),
                                                                       QStringLiteral("%m %w %h"), aFile});
  return out ? QString::fromUtf8(*out).trimmed() : QString();
}

}  // namespace

TEST(Export, FrameSizesFollowThePaperTheScaleAndTheUsedArea)
{
  TKorvaneFMX doc;
  doc.Measure()->SetPaperSizeMM(210, 297);
  struct Case {
    TZORExport type;
    float scale;
    QSize pixels;
  } cases[] = {
      {TZORExport::exPNG, 1, {794, 1123}},    // 793.7 x 1122.5
      {TZORExport::exPNG, 0.1f, {159, 225}},  // as 0.2
      {TZORExport::exJPEG, 7, {3969, 5613}},  // as 5
      {TZORExport::exPDF, 1, {2480, 3508}},
  };
  for (const Case& c : cases) {
    TKVNExportOptions o;
    o.Type = c.type;
    o.Scale = c.scale;
    const TKVNExportFrame f = ExportFrame(doc, o);
    EXPECT_EQ(f.Pixels, c.pixels) << c.scale;
    EXPECT_FALSE(f.FitMode);
  }
  // A PDF page has the paper's own size, drawn at 300 dpi.
  TKVNExportOptions pdf;
  const TKVNExportFrame f = ExportFrame(doc, pdf);
  EXPECT_EQ(f.Dpi, 300);
  EXPECT_NEAR(f.SizeMM.width(), 210, 0.01);
  EXPECT_NEAR(f.SizeMM.height(), 297, 0.01);

  // Fit mode: the used area with 1 mm around it.
  TKVNExportOptions fit;
  fit.Type = TZORExport::exPNG;
  fit.Fit = true;
  const TKVNExportFrame empty = ExportFrame(doc, fit);
  EXPECT_EQ(empty.Pixels, QSize(10, 10));
  std::int64_t minX = -1, maxX = -1, minY = -1, maxY = -1;
  doc.AddBaseRectangle(10000, 20000, 40000, 20000);
  doc.CheckFit(minX, maxX, minY, maxY);
  const TKVNExportFrame used = ExportFrame(doc, fit);
  const double w = (maxX - minX + 2000) * 96 / 25400.0, h = (maxY - minY + 2000) * 96 / 25400.0;
  EXPECT_EQ(used.Pixels, QSize(qRound(w), qRound(h)));
  EXPECT_NEAR(used.Origin.x(), -(minX - 1000) * 96 / 25400.0, 1e-3);
  EXPECT_NEAR(used.Origin.y(), -(minY - 1000) * 96 / 25400.0, 1e-3);
  // With the pen inside the 10..50 x 20..40 mm box: 42 x 22 mm.
  if (maxX - minX == 40000) {
    EXPECT_EQ(used.Pixels, QSize(159, 83));
    EXPECT_NEAR(used.Origin.x(), -34.0, 0.05);
    EXPECT_NEAR(used.Origin.y(), -71.8, 0.05);
  }
  // A page number other than 0 keeps page mode.
  fit.Page = 3;
  EXPECT_FALSE(ExportFrame(doc, fit).FitMode);
}

TEST(Export, PdfPageHasThePaperSizeAndTheRecordsOfItsPage)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  TKorvaneFMX doc;
  SheetOnPage(doc, 2);
  const TKVNExportOptions o = Options(TZORExport::exPDF, QStringLiteral("page2.pdf"));
  const TOutcome out = Export(doc, o);
  ASSERT_TRUE(out.Done);
  ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
  ASSERT_FALSE(out.Progress.empty());
  EXPECT_TRUE(std::is_sorted(out.Progress.begin(), out.Progress.end()));
  EXPECT_EQ(out.Progress.back(), 100);

  const auto size = PdfPageSize(o.FileName);
  ASSERT_TRUE(size.has_value());
  EXPECT_NEAR(size->width(), 210 * kPt, 0.5);
  EXPECT_NEAR(size->height(), 297 * kPt, 0.5);
  const auto info = PdfInfo(o.FileName);
  ASSERT_TRUE(info.has_value());
  EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral(R"(Pages:\s+1\b)"))));
  // Text stays text: pdftotext finds the name and the code of every record
  // of the page (25 to 48) inside its own cell, and the fonts are embedded.
  const std::vector<TPdfWord> words = PdfWords(o.FileName);
  for (int record = 25; record <= 48; ++record) {
    const int k = record - 25;
    const QRectF cell = labelsheet::CellMM(k / 3 + 1, k % 3 + 1);
    const QRectF cellPt(cell.topLeft() * kPt, cell.size() * kPt);
    for (const QString& text : {labelsheet::Name(record), labelsheet::Code(record)}) {
      const bool found = std::any_of(words.begin(), words.end(), [&](const TPdfWord& w) {
        return w.Text == text && cellPt.contains(w.Box.center());
      });
      EXPECT_TRUE(found) << text.toStdString() << " not found as text in its cell";
    }
  }
  const auto fonts = reftool::Run(QStringLiteral("pdffonts"), {o.FileName});
  ASSERT_TRUE(fonts.has_value());
  EXPECT_TRUE(fonts->contains("DejaVuSans")) << fonts->constData();
  EXPECT_FALSE(fonts->contains(" no  ")) << "a font is not embedded or not a subset:\n" << fonts->constData();
  // The codes read back from a 300-dpi raster.
  const auto image = RasterisePdf(o.FileName, 300);
  ASSERT_TRUE(image.has_value());
  const double px = 300 / 25.4;
  for (int record : {25, 30, 37, 48}) {
    const int k = record - 25;
    const QRectF cell = labelsheet::CellMM(k / 3 + 1, k % 3 + 1);
    const auto ean = DecodeRegion(*image,
                                  labelsheet::EanRegion(cell, px),
                                  "EAN13");
    ASSERT_TRUE(ean.has_value()) << record;
    EXPECT_EQ(QString::fromStdString(ean->text), labelsheet::Ean(record));
    const auto qr = DecodeRegion(*image,
                                 labelsheet::QrRegion(cell, px),
                                 "QRCode");
    ASSERT_TRUE(qr.has_value()) << record;
    EXPECT_EQ(QString::fromStdString(qr->text), labelsheet::Code(record));
  }
  // The live document did not move.
  EXPECT_EQ(doc.PrintInfo()->CurrentPage(), 2);
}

TEST(Export, XpsReadByLibgxpsMatchesOurPdf)
{
  REQUIRE_TOOL(PopplerAvailable() && reftool::Available(QStringLiteral("xpstopdf")),
               "poppler-utils or libgxps-utils missing");
  TKorvaneFMX doc;
  SheetOnPage(doc, 1);
  const TKVNExportOptions xps = Options(TZORExport::exXPS, QStringLiteral("page1.xps"));
  const TKVNExportOptions pdf = Options(TZORExport::exPDF, QStringLiteral("page1.pdf"));
  ASSERT_TRUE(Export(doc, xps).Error.isEmpty());
  ASSERT_TRUE(Export(doc, pdf).Error.isEmpty());
  const QString converted = TempPath(QStringLiteral("page1-from-xps.pdf"));
  QFile::remove(converted);
  ASSERT_TRUE(reftool::Run(QStringLiteral("xpstopdf"), {xps.FileName, converted}).has_value());
  const auto size = PdfPageSize(converted);
  ASSERT_TRUE(size.has_value());
  EXPECT_NEAR(size->width(), 210 * kPt, 1);
  EXPECT_NEAR(size->height(), 297 * kPt, 1);
  const auto ours = RasterisePdf(pdf.FileName, 100);
  const auto theirs = RasterisePdf(converted, 100);
  ASSERT_TRUE(ours && theirs);
  ASSERT_EQ(ours->size(), theirs->size());
  // Ink where ours has ink, within a pixel of anti-aliasing.
  int inkOurs = 0, missing = 0;
  for (int y = 1; y + 1 < ours->height(); ++y)
    for (int x = 1; x + 1 < ours->width(); ++x) {
      if (!IsInk(ours->pixel(x, y))) continue;
      ++inkOurs;
      if (InkCount(*theirs, QRect(x - 1, y - 1, 3, 3)) == 0) ++missing;
    }
  ASSERT_GT(inkOurs, 1000);
  EXPECT_LT(missing, inkOurs / 100) << missing << " of " << inkOurs;
  const QRect all(0, 0, theirs->width(), theirs->height());
  EXPECT_NEAR(InkCount(*theirs, all), InkCount(*ours, all), InkCount(*ours, all) / 20);
  // The EAN-13 of record 1 reads from libgxps's rendering too.
  const auto fine = RasterisePdf(converted, 300);
  ASSERT_TRUE(fine.has_value());
  const double px = 300 / 25.4;
  const QRectF cell = labelsheet::CellMM(1, 1);
  const auto ean = DecodeRegion(*fine,
                                labelsheet::EanRegion(cell, px),
                                "EAN13");
  ASSERT_TRUE(ean.has_value());
  EXPECT_EQ(QString::fromStdString(ean->text), labelsheet::Ean(1));
}

TEST(Export, PicturesReadBackWithTheirSizeFormatAndInk)
{
  TKorvaneFMX doc;
  SheetOnPage(doc, 1);
  struct Case {
    TZORExport type;
    const char* file;
    const char* magick;
    QByteArray qtFormat;
  } cases[] = {
      {TZORExport::exPNG, "page.png", "PNG", "png"},
      {TZORExport::exJPEG, "page.jpg", "JPEG", "jpeg"},
      {TZORExport::exGIF, "page.gif", "GIF", "gif"},
      {TZORExport::exBMP, "page.bmp", "BMP", "bmp"},
  };
  const double px = 96 / 25.4;
  for (const Case& c : cases) {
    TKVNExportOptions o = Options(c.type, QString::fromLatin1(c.file));
    o.Scale = 2;
    const TOutcome out = Export(doc, o);
    ASSERT_TRUE(out.Error.isEmpty()) << c.file << ": " << out.Error.toStdString();
    // ImageMagick names the BMP it reads "BMP3".
    EXPECT_TRUE(Identify(o.FileName).contains(QRegularExpression(QStringLiteral("^%1\\d? 1587 2245$").arg(QLatin1String(c.magick)))))
        << c.file << ": " << Identify(o.FileName).toStdString();
    QImageReader reader(o.FileName);
    EXPECT_EQ(reader.format(), c.qtFormat) << c.file;
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << c.file;
    ASSERT_EQ(image.size(), QSize(1587, 2245)) << c.file;
    // The frame of cell (1, 1) is drawn 1 mm into the cell; the paper
    // beside it is white.
    const QRectF cell = labelsheet::CellMM(1, 1);
    const int y = static_cast<int>((cell.top() + cell.height() / 2) * px * 2);
    EXPECT_GT(InkCount(image, QRect(static_cast<int>((cell.left() + 0.5) * px * 2), y, static_cast<int>(2 * px) + 2, 1)),
              0)
        << c.file;
    EXPECT_EQ(qRed(image.pixel(static_cast<int>(2 * px * 2), static_cast<int>(2 * px * 2))), 255) << c.file;
  }
}

// A page exported as a 96-dpi PNG: every EAN-13 of the page has whole-pixel
// modules, so zxing-cpp reads each from its cell and zbar (a second decoder,
// stricter about uneven module widths) reads all 24 from the whole page.
TEST(Export, PngAt96DpiHasEveryEan13Readable)
{
  REQUIRE_DECODER();
  TKorvaneFMX doc;
  SheetOnPage(doc, 1);
  TKVNExportOptions o = Options(TZORExport::exPNG, QStringLiteral("page96.png"));
  o.Scale = 1;
  const TOutcome out = Export(doc, o);
  ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
  const QImage image(o.FileName);
  ASSERT_EQ(image.size(), QSize(794, 1123));  // A4 at 96 dpi
  const double px = 96 / 25.4;
  QStringList expected;
  for (int k = 0; k < labelsheet::kRows * labelsheet::kColumns; ++k) {
    const QRectF cell = labelsheet::CellMM(k / 3 + 1, k % 3 + 1);
    const auto ean = DecodeRegion(image, labelsheet::EanRegion(cell, px), "EAN13");
    ASSERT_TRUE(ean.has_value()) << "record " << k + 1;
    EXPECT_EQ(QString::fromStdString(ean->text), labelsheet::Ean(k + 1));
    expected << labelsheet::Ean(k + 1);
  }

  REQUIRE_TOOL(reftool::Available(QStringLiteral("zbarimg")), "zbarimg (zbar-tools) is not installed");
  const auto zbar = reftool::Run(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                                                              QStringLiteral("-Sdisable"), QStringLiteral("-Sean13.enable"),
                                                              o.FileName});
  ASSERT_TRUE(zbar.has_value());
  QStringList read = QString::fromLatin1(*zbar).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  read.sort();
  expected.sort();
  EXPECT_EQ(read, expected);
}

TEST(Export, TransparencyAndQualityWork)
{
  TKorvaneFMX doc;
  SheetOnPage(doc, 1);
  for (const TZORExport type : {TZORExport::exPNG, TZORExport::exGIF}) {
    TKVNExportOptions o = Options(type, type == TZORExport::exPNG ? QStringLiteral("clear.png") : QStringLiteral("clear.gif"));
    o.Transparent = true;
    ASSERT_TRUE(Export(doc, o).Error.isEmpty());
    const QImage image(o.FileName);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);  // the margin of the paper
    // The frame stays opaque.
    const QRectF cell = labelsheet::CellMM(1, 1);
    const double px = 96 / 25.4;
    const QRect frame(static_cast<int>((cell.left() + 0.5) * px), static_cast<int>((cell.top() + 15) * px),
                      static_cast<int>(2 * px) + 2, 1);
    int opaque = 0;
    for (int x = frame.left(); x <= frame.right(); ++x) opaque += qAlpha(image.pixel(x, frame.top())) > 128 ? 1 : 0;
    EXPECT_GT(opaque, 0);
  }
  // JPEG quality: 10 makes a much smaller file than 100.
  TKVNExportOptions low = Options(TZORExport::exJPEG, QStringLiteral("low.jpg"));
  low.Quality = 10;
  TKVNExportOptions high = Options(TZORExport::exJPEG, QStringLiteral("high.jpg"));
  high.Quality = 100;
  ASSERT_TRUE(Export(doc, low).Error.isEmpty());
  ASSERT_TRUE(Export(doc, high).Error.isEmpty());
  EXPECT_LT(QFileInfo(low.FileName).size() * 2, QFileInfo(high.FileName).size());
  // A quality outside 10 to 100 is refused before anything starts.
  TKVNExportOptions bad = Options(TZORExport::exJPEG, QStringLiteral("bad.jpg"));
  bad.Quality = 5;
  EXPECT_THROW(doc.StartExport(bad), EArgumentOutOfRange);
  EXPECT_FALSE(QFile::exists(bad.FileName));
}

TEST(Export, FailuresReachTheCallerAndLeaveTheTargetAlone)
{
  TKorvaneFMX doc;
  SheetOnPage(doc, 1);
  // A folder that does not exist.
  TKVNExportOptions missing = Options(TZORExport::exPDF, QStringLiteral("x.pdf"));
  missing.FileName = QStringLiteral("/nonexistent-folder/x.pdf");
  TOutcome out = Export(doc, missing);
  ASSERT_TRUE(out.Done);
  EXPECT_TRUE(out.Error.contains(QStringLiteral("x.pdf"))) << out.Error.toStdString();

  // A picture beyond the pixel cap: refused with a message, the earlier
  // file kept and nothing left beside it.
  doc.Measure()->SetPaperSizeMM(2000, 2000);
  TKVNExportOptions huge = Options(TZORExport::exPNG, QStringLiteral("huge.png"));
  huge.Scale = 5;
  {
    QFile earlier(huge.FileName);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
  }
  out = Export(doc, huge);
  EXPECT_TRUE(out.Error.contains(QStringLiteral("megapixels"))) << out.Error.toStdString();
  QFile earlier(huge.FileName);
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
  const QStringList beside = QFileInfo(huge.FileName).dir().entryList({QStringLiteral("huge.png*")}, QDir::Files);
  EXPECT_EQ(beside, QStringList{QStringLiteral("huge.png")});
}

// A side longer than the format or its encoder holds is refused before
// anything is drawn (the worker reports no progress past the start), with
// the limit named; a side just at the limit is written and read back whole.
// A GIF stores its sides in 16 bits; libjpeg writes at most 65500 (the JPEG
// header would take 65535); libpng writes at most 1,000,000.
TEST(Export, PicturesBeyondTheirFormatsLimitAreRefusedBeforeDrawing)
{
  struct Case {
    TZORExport type;
    float paperMM;  // wide; 5 mm high
    int width;      // the picture's
    const char* limit;
  } refused[] = {
      {TZORExport::exGIF, 20000, 75591, "65535"},  // its header would say 10055 wide
      {TZORExport::exGIF, 17339.74f, 65536, "65535"},
      {TZORExport::exJPEG, 17330.49f, 65501, "65500"},
      {TZORExport::exPNG, 264583.6f, 1000001, "1000000"},
      {TZORExport::exPNG, 2147483.6f, 8116473, "1000000"},  // about 2^31 micrometres
  };
  for (const Case& c : refused) {
    TKorvaneFMX doc;
    doc.Measure()->SetPaperSizeMM(c.paperMM, 5);
    doc.AddBaseRectangle(1000, 1000, 3000, 3000);
    TKVNExportOptions o = Options(c.type, QStringLiteral("wide.out"));
    ASSERT_EQ(ExportFrame(doc, o).Pixels, QSize(c.width, 19)) << c.width;
    const TOutcome out = Export(doc, o);
    EXPECT_TRUE(out.Error.contains(QLatin1String(c.limit)) && out.Error.contains(QString::number(c.width)))
        << c.width << ": " << out.Error.toStdString();
    EXPECT_LE(*std::max_element(out.Progress.begin(), out.Progress.end()), 20) << c.width;
    EXPECT_FALSE(QFile::exists(o.FileName)) << c.width;
  }
  // The encoder refuses on its own too, rather than cut the sides.
  EXPECT_THROW(EncodeGif(QImage(kGifMaxSide + 1, 1, QImage::Format_RGB32), false), EZORError);

  const Case accepted[] = {
      {TZORExport::exGIF, 17339.47f, 65535, "GIF"},
      {TZORExport::exJPEG, 17330.22f, 65500, "JPEG"},
  };
  for (const Case& c : accepted) {
    TKorvaneFMX doc;
    doc.Measure()->SetPaperSizeMM(c.paperMM, 5);
    doc.AddBaseRectangle(1000, 1000, 3000, 3000);
    TKVNExportOptions o = Options(c.type, QStringLiteral("widest.out"));
    ASSERT_EQ(ExportFrame(doc, o).Pixels, QSize(c.width, 19)) << c.width;
    const TOutcome out = Export(doc, o);
    ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
    // ImageMagick's policy stops at 16K pixels, and file(1) reads a JPEG's
    // width as a signed 16-bit number (65500 as -36): file(1) reads the
    // GIF's header, and Qt's GIF reader and libjpeg the whole pictures.
    if (c.type == TZORExport::exGIF) {
      const auto header = reftool::Run(QStringLiteral("file"), {QStringLiteral("-b"), o.FileName});
      ASSERT_TRUE(header.has_value());
      EXPECT_TRUE(QString::fromUtf8(*header).contains(QStringLiteral("GIF image data, version 89a, 65535 x 19")))
          << header->toStdString();
    }
    QImageReader reader(o.FileName);
    EXPECT_EQ(reader.format(), QByteArray(c.limit).toLower()) << c.width;
    EXPECT_EQ(reader.read().size(), QSize(c.width, 19));
  }
}

TEST(Export, TheWorkerDrawsTheDocumentAsItStoodWhileTheUserEdits)
{
  TKorvaneFMX doc;
  SheetOnPage(doc, 1);
  const TKVNExportOptions o = Options(TZORExport::exPNG, QStringLiteral("snapshot.png"));
  // The edits fill the label area where the export had paper.
  const TOutcome out = Export(doc, o, [&] {
    for (int i = 0; i < 20; ++i)
      dynamic_cast<IZORBack&>(*doc.AddBaseRectangle(30000, 2000, 2000, 2000)).SetBackColor(0xFF000000);
    doc.Measure()->SetPaperSizeMM(100, 100);
  });
  ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
  const QImage image(o.FileName);
  EXPECT_EQ(image.size(), QSize(794, 1123));
  const double px = 96 / 25.4;
  const QRectF cell = labelsheet::CellMM(1, 1);
  EXPECT_EQ(InkCount(image, QRect(static_cast<int>((cell.left() + 30.5) * px), static_cast<int>((cell.top() + 2.5) * px),
                                  static_cast<int>(1 * px), static_cast<int>(1 * px))),
            0);
}

// The worker's copy is read from a stream and has no file of its own: a CSV
// file named relatively and found beside the document's file is found there
// by the copy too.
TEST(Export, TheWorkersCopyFindsACsvFileBesideTheDocument)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile csv(folder.filePath(QStringLiteral("people.csv")));
  ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
  csv.write("name\nAda\nGrace\n");
  csv.close();
  ASSERT_FALSE(QFileInfo::exists(QStringLiteral("people.csv"))) << "the working folder is another";
  TKorvaneFMX doc;
  doc.SetDocumentFolder(folder.path());
  TKVNData& data = *doc.Data();
  data.SetCsvData(QStringLiteral("people.csv"), true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes);
  data.SetLinkData(true);
  data.SetDataSel(QStringLiteral("CsvFile"));
  const auto copy = RestoreExportSnapshot(TakeExportSnapshot(doc), Options(TZORExport::exPNG, QStringLiteral("csv.png")));
  EXPECT_EQ(copy->Data()->CsvFileName(), QStringLiteral("people.csv"));
  EXPECT_EQ(copy->PrintInfo()->LabelsToPrint(), 2);
}

// JSON data the document does not keep in its file (Save Json off) is not in
// the stream the worker's copy is read from: the copy has it all the same,
// and its page shows the records, not the bare design.
TEST(Export, TheWorkersCopyHasJsonDataTheFileDoesNotKeep)
{
  TKorvaneFMX doc;
  const TKVNBaseTable& table = labelsheet::DetailSheet(doc);
  doc.Data()->SetSaveJson(false);
  const auto copy = RestoreExportSnapshot(TakeExportSnapshot(doc), Options(TZORExport::exPNG, QStringLiteral("json.png")));
  EXPECT_EQ(copy->Data()->Json(), doc.Data()->Json());
  EXPECT_FALSE(copy->Data()->SaveJson());
  EXPECT_EQ(copy->PrintInfo()->LabelsToPrint(), 2);
  const TOutcome out = Export(doc, Options(TZORExport::exPNG, QStringLiteral("json.png")));
  ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
  ASSERT_EQ(out.Problems.size(), 1) << out.Problems.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(out.Problems[0].startsWith(QStringLiteral("Label 1: %1: 11 of 14 detail rows ").arg(table.ID())))
      << out.Problems[0].toStdString();
}

// Several workers at once while the main thread edits the document, paints
// it as the preview does and runs its event loop: run under ThreadSanitizer
// by `make test-tsan`. The sheet carries a picture item and a background
// picture as well as texts and codes, so every cache a drawing fills (fonts,
// decoded pictures) is filled on several threads at once.
TEST(ExportWorker, RunsWhileTheDocumentIsEditedAndPainted)
{
  TKorvaneFMX doc;
  SheetOnPage(doc, 1);
  doc.SetImageFolder(QFileInfo(TempPath(QStringLiteral("x"))).absolutePath());
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  const QString pictureFile = TempPath(QStringLiteral("busy-picture.png"));
  ASSERT_TRUE(picture.save(pictureFile, "PNG"));
  doc.AddBaseImage(40000, 2000, 15000, 10000, false, pictureFile);
  TKVNLayer* back = doc.AddLayer();
  back->SetFileImg(pictureFile);
  back->SetOptions({TZOLayerOp::lopVisible, TZOLayerOp::lopImage, TZOLayerOp::lopExportBack});

  int done = 0;
  QStringList errors;
  doc.SetOnExportDone([&](const QString&, const QString& aError) {
    ++done;
    if (!aError.isEmpty()) errors << aError;
  });
  const TZORExport types[] = {TZORExport::exPDF, TZORExport::exPNG, TZORExport::exXPS, TZORExport::exGIF};
  QStringList files;
  for (int round = 0; round < 2; ++round)
    for (const TZORExport type : types) {
      TKVNExportOptions o = Options(type, QStringLiteral("busy%1.out").arg(files.size()));
      doc.StartExport(o);
      files << o.FileName;
      // Edits while the workers draw: new items, a moved one, a new sheet.
      for (int i = 0; i < 10; ++i) {
        TKVNBaseItem* box = doc.AddBaseRectangle(1000 * i, 1000, 5000, 5000);
        box->Move(0.1f, 0.1f, TZORMoveOpt{});
      }
      doc.CheckPrintData();
      doc.GoToPage(2, true, false);
      // The preview's paint of the live document.
      QImage sheet(220, 300, QImage::Format_ARGB32_Premultiplied);
      sheet.fill(Qt::white);
      {
        QPainter painter(&sheet);
        TKVNPageTarget target;
        target.State = TZORDrawState::dsPreview;
        target.DpiX = target.DpiY = 25;
        const TKVNBasePrintInfo& info = *doc.PrintInfo();
        PaintPage(doc, painter, info.CurrentPage(), info.CurrentLabel(), info.LabelsToPrint(), target);
      }
      EXPECT_GT(InkCount(sheet, sheet.rect()), 0);
      QCoreApplication::processEvents();
    }
  doc.WaitForExports();
  QCoreApplication::processEvents();
  EXPECT_EQ(done, files.size());
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
  for (const QString& file : files) EXPECT_GT(QFileInfo(file).size(), 0) << file.toStdString();
}

// A page range on a pool of workers: the pictures are the same whether one
// worker draws them all or several share them (each on its own copy), the
// files appear in page order as progress rises from 0 to 100, and the first
// failure stops the run with the pages before it written. Run under
// ThreadSanitizer by `make test-tsan`.
TEST(ExportWorker, PoolWritesThePagesOfOneWorkerInPageOrder)
{
  TKorvaneFMX doc;
  SheetOnPage(doc, 1);  // 50 records: pages 1 to 3
  const TKVNExportSnapshot snapshot = TakeExportSnapshot(doc);
  TKVNExportOptions o;
  o.Type = TZORExport::exPNG;
  const auto fileOf = [](int aWorkers, int aPage) {
    return TempPath(QStringLiteral("pool%1-page%2.png").arg(aWorkers).arg(aPage));
  };
  std::map<int, std::vector<QImage>> pictures;
  for (const int workers : {1, 3}) {
    for (int page = 1; page <= 3; ++page) QFile::remove(fileOf(workers, page));
    std::vector<int> progress;
    ExportPages(snapshot, o, 1, 3, [&](std::int32_t aPage) { return fileOf(workers, aPage); }, workers,
                [&](int aPercent) {
                  progress.push_back(aPercent);
                  // Written so far: a prefix of the pages, as many as the
                  // progress says.
                  const int written = (aPercent * 3 + 99) / 100;
                  for (int page = 1; page <= 3; ++page)
                    EXPECT_EQ(QFile::exists(fileOf(workers, page)), page <= written)
                        << workers << " workers, page " << page << " at " << aPercent << "%";
                });
    EXPECT_EQ(progress, (std::vector<int>{0, 33, 66, 100})) << workers;
    for (int page = 1; page <= 3; ++page) {
      const QImage image(fileOf(workers, page));
      ASSERT_EQ(image.size(), QSize(794, 1123)) << workers << " workers, page " << page;
      pictures[workers].push_back(image.convertToFormat(QImage::Format_RGB32));
    }
  }
  for (int page = 0; page < 3; ++page)
    EXPECT_TRUE(pictures[1][page] == pictures[3][page]) << "page " << page + 1 << " differs";
  // Each page shows its own records: page 3 holds records 49 and 50 only,
  // so its lower rows are blank paper, which pages 1 and 2 fill.
  const double px = 96 / 25.4;
  const QRectF lastRow = labelsheet::CellMM(labelsheet::kRows, 1);
  const QRect lower(static_cast<int>(lastRow.left() * px), static_cast<int>(lastRow.top() * px),
                    static_cast<int>(lastRow.width() * px), static_cast<int>(lastRow.height() * px));
  EXPECT_GT(InkCount(pictures[1][1], lower), 0);
  EXPECT_EQ(InkCount(pictures[1][2], lower), 0);

  // Page 2's file cannot be written: page 1 is, page 3 is not, and the
  // failure reaches the caller.
  const QString missing = TempPath(QStringLiteral("no-such-folder/page2.png"));
  for (int page = 1; page <= 3; ++page) QFile::remove(fileOf(4, page));
  EXPECT_THROW(ExportPages(snapshot, o, 1, 3,
                           [&](std::int32_t aPage) { return aPage == 2 ? missing : fileOf(4, aPage); }, 3),
               EZORError);
  EXPECT_TRUE(QFile::exists(fileOf(4, 1)));
  EXPECT_FALSE(QFile::exists(fileOf(4, 3)));
}

// The workers of a page range, each drawing its own copy of the document,
// share the process's decoded pictures: a picture on every label of three
// pages is decoded once for the whole export, whether one worker draws the
// pages or three at once, and every page shows it. The picture is linked,
// so that opening a copy does not decode it (an embedded one is decoded as
// the first copy opens, before any worker starts): the workers are the
// first to ask for it, at once, and it takes far longer to decode (6
// megapixels) than a copy takes to open, so that the others ask while the
// first decodes and wait for its picture. Run under ThreadSanitizer by
// `make test-tsan`.
TEST(ExportWorker, PoolWorkersShareOneDecodedPicture)
{
  TKorvaneFMX doc;
  SheetOnPage(doc, 1);
  doc.SetImageFolder(QFileInfo(TempPath(QStringLiteral("x"))).absolutePath());
  const QString photo = MakePictureFiles(TempPath(QStringLiteral("pool-photo")), 3000, 2000).Good;
  auto* image = dynamic_cast<TKVNBaseImage*>(doc.AddBaseImage(30000, 22000, 12000, 10000, false, photo));
  ASSERT_NE(image, nullptr);
  image->SetEmbeded(false);
  doc.ReadPictures();
  ASSERT_TRUE(image->Bytes().isEmpty());
  const TKVNExportSnapshot snapshot = TakeExportSnapshot(doc);
  TKVNExportOptions o;
  o.Type = TZORExport::exPNG;
  TKVNPictureCache& cache = TKVNPictureCache::Instance();
  for (const int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    const auto fileOf = [&](std::int32_t aPage) {
      return TempPath(QStringLiteral("shared%1-page%2.png").arg(workers).arg(aPage));
    };
    cache.Clear();
    ExportPages(snapshot, o, 1, 3, fileOf, workers);
    EXPECT_EQ(cache.Stats().Decodes, 1);
    for (int page = 1; page <= 3; ++page) {
      const QImage image = QImage(fileOf(page)).convertToFormat(QImage::Format_RGB32);
      int red = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QRgb c = image.pixel(x, y);
          red += qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80;
        }
      EXPECT_GT(red, 100) << "page " << page;
    }
  }
}

// Qt tags a font subset in its descriptor only; the export puts the tag in
// the font dictionaries too, so pdffonts reports the subset, and moves the
// cross-reference table so that every entry still points at its object.
TEST(Export, PdfFontSubsetsAreTaggedAndTheCrossReferencesHold)
{
  TKorvaneFMX doc;
  SheetOnPage(doc, 1);
  TKVNExportOptions o = Options(TZORExport::exPDF, QStringLiteral("tagged.pdf"));
  ExportPage(doc, o);
  QFile file(o.FileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  const QRegularExpression base(QStringLiteral(R"(/BaseFont /([A-Z]{6})\+)"));
  EXPECT_TRUE(base.match(QString::fromLatin1(pdf)).hasMatch());
  // Every object in use starts where the table says.
  const qsizetype xref = pdf.lastIndexOf("\nxref\n");
  ASSERT_GT(xref, 0);
  const QRegularExpression entry(QStringLiteral(R"((\d{10}) \d{5} n)"));
  int object = 0, checked = 0;
  const QString table = QString::fromLatin1(pdf.mid(xref));
  for (auto it = entry.globalMatch(table); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    ++object;  // entry 0 is the free head, not matched
    const qsizetype at = m.captured(1).toLongLong();
    EXPECT_TRUE(pdf.mid(at).startsWith(QStringLiteral("%1 0 obj").arg(object).toLatin1())) << "object " << object;
    ++checked;
  }
  EXPECT_GT(checked, 10);
  const qsizetype start = pdf.mid(pdf.lastIndexOf("startxref\n") + 10).split('\n').first().trimmed().toLongLong();
  EXPECT_EQ(start, xref + 1);
  // Anything else comes back as it was.
  for (const QByteArray& other : {QByteArray(), QByteArray("not a pdf"), QByteArray("/FontName /ABCDEF+Face ")})
    EXPECT_EQ(TagPdfFontSubsets(other), other);
  REQUIRE_TOOL(reftool::Available(QStringLiteral("pdffonts")), "pdffonts (poppler-utils) is not installed");
  const auto fonts = reftool::Run(QStringLiteral("pdffonts"), {o.FileName});
  ASSERT_TRUE(fonts.has_value());
  EXPECT_TRUE(fonts->contains("+DejaVuSans")) << fonts->constData();
}

// ---------------------------------------------------------------- codes that cannot be made

namespace {

// One row of two labels, 40 x 25 mm, bound to three records whose EAN-8 is
// 96385075 (its check digit should be 4), 96385074 and 96385075 again:
// labels 1 (page 1) and 3 (page 2) cannot have their code. The records come
// from a CSV file, or with aTable from a table the host links (the code
// shows 12345670 while no record is at hand).
constexpr double kRefusedLabelW = 40, kRefusedLabelH = 25, kRefusedMargin = 2, kRefusedGap = 1;
const QString kRefusedLine =
    QStringLiteral("Barcode001: \"96385075\" is not a valid EAN8 code: its check digit should be 4");

void RefusedCodeSheet(TKorvaneFMX& aDoc, TKVNDataset* aTable = nullptr)
{
  TKVNMeasure& m = *aDoc.Measure();
  m.SetPaperSizeMM(2 * kRefusedMargin + 2 * kRefusedLabelW + kRefusedGap, 2 * kRefusedMargin + kRefusedLabelH);
  m.SetLabelSizeMM(kRefusedLabelW, kRefusedLabelH);
  m.SetRows(1);
  m.SetColumns(2);
  m.SetMarginLeft(kRefusedMargin);
  m.SetMarginTop(kRefusedMargin);
  m.SetGapColumns(kRefusedGap);
  m.SetGapRows(0);
  const char* const records[] = {"96385075", "96385074", "96385075"};
  TKVNData& data = *aDoc.Data();
  if (aTable != nullptr) {
    aTable->AddField(QStringLiteral("ean"), TKVNFieldKind::fkString);
    for (const char* r : records) aTable->AppendRecord({QString::fromLatin1(r)});
    TKVNDatasetItem& entry = data.Datasets().Add();
    entry.SetCaption(QStringLiteral("Codes"));
    entry.SetDataset(aTable);
    data.SetDataSel(QStringLiteral("Codes"));
  } else {
    const QString csv = TempPath(QStringLiteral("refused-ean8.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ean\r\n");
    for (const char* r : records) f.write(QByteArray(r) + "\r\n");
    f.close();
    ASSERT_TRUE(data.SetCsvData(csv, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes));
    data.SetDataSel(QStringLiteral("csvfile"));
  }
  data.SetLinkData(true);
  aDoc.BeginUpdate(false);
  TKVNBaseItem* code = aDoc.AddBaseBarcode(4000, 4000, "12345670", TZORBarType::btEAN8);
  dynamic_cast<IZORData&>(*code).SetData(TZORFillType::ftJson, QStringLiteral("ean"), QString());
  aDoc.EndUpdate();
  aDoc.CheckPrintData();
  aDoc.GoToPage(1, true, false);
}

// Problem lines as one text, which a failure shows readably.
std::string ProblemText(const QStringList& aLines) { return aLines.join(QLatin1Char('\n')).toStdString(); }

// The picture of an exported page at its export resolution (300 dpi for
// documents, the pictures' own 96), read by tools none of us wrote: libgxps
// and poppler for XPS, poppler for PDF, Qt's readers for pictures. Nothing
// when a tool is missing or fails: the caller requires the tools.
std::optional<QImage> PageRaster(TZORExport aType, const QString& aFile)
{
  if (aType == TZORExport::exXPS) {
    if (!PopplerAvailable() || !reftool::Available(QStringLiteral("xpstopdf"))) return std::nullopt;
    const QString converted = aFile + QStringLiteral(".pdf");
    QFile::remove(converted);
    if (!reftool::Run(QStringLiteral("xpstopdf"), {aFile, converted})) return std::nullopt;
    return RasterisePdf(converted, 300);
  }
  if (aType == TZORExport::exPDF) return PopplerAvailable() ? RasterisePdf(aFile, 300) : std::nullopt;
  QImage image(aFile);
  if (image.isNull()) return std::nullopt;
  return image;
}

}  // namespace

// Every page export names a label whose code cannot be made, as a print of
// the same run does: its done notice carries the line, ExportProblems keeps
// it and the problems notice hears it once. The page is written all the
// same: the other label's code reads back, and the refused one has no
// symbol a decoder reads (it shows the invalid marker, as the screen does).
TEST(ExportProblems, EveryFormatNamesTheLabelWhoseCodeIsRefused)
{
  TKorvaneFMX doc;
  RefusedCodeSheet(doc);
  int heard = 0;
  QStringList problemsHeard;
  doc.SetOnPrintProblems([&](const QStringList& aProblems) {
    ++heard;
    problemsHeard = aProblems;
  });
  const QStringList expected = {QStringLiteral("Label 1: ") + kRefusedLine};
  constexpr int kScale = 2;
  const struct {
    TZORExport Type;
    const char* File;
  } cases[] = {{TZORExport::exPDF, "refused.pdf"}, {TZORExport::exXPS, "refused.xps"},
               {TZORExport::exBMP, "refused.bmp"}, {TZORExport::exPNG, "refused.png"},
               {TZORExport::exGIF, "refused.gif"}, {TZORExport::exJPEG, "refused.jpg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    heard = 0;
    TKVNExportOptions o = Options(c.Type, QString::fromLatin1(c.File));
    o.Scale = kScale;
    const TOutcome out = Export(doc, o);
    ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
    EXPECT_EQ(ProblemText(out.Problems), ProblemText(expected));
    EXPECT_EQ(ProblemText(doc.ExportProblems()), ProblemText(expected));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(ProblemText(problemsHeard), ProblemText(expected));
    ASSERT_GT(QFileInfo(o.FileName).size(), 0);
  }

  // The whole run: a print and the page-range export name the same labels,
  // in the same order.
  doc.PrintToPdf(TempPath(QStringLiteral("refused-print.pdf")));
  const QStringList run = {QStringLiteral("Label 1: ") + kRefusedLine, QStringLiteral("Label 3: ") + kRefusedLine};
  EXPECT_EQ(ProblemText(doc.PrintProblems()), ProblemText(run));
  TKVNExportOptions pages;
  pages.Type = TZORExport::exPNG;
  const QStringList ranged = ExportPages(TakeExportSnapshot(doc), pages, 1, 2, [](std::int32_t aPage) {
    return TempPath(QStringLiteral("refused-page%1.png").arg(aPage));
  }, 2);
  EXPECT_EQ(ProblemText(ranged), ProblemText(run));
  EXPECT_EQ(CountProblemLabels(run), 2);

  // A drawing fitted to its items has no label cells: a code refused as
  // typed is named by itself.
  TKorvaneFMX drawing;
  drawing.AddBaseBarcode(4000, 4000, "96385075", TZORBarType::btEAN8);
  TKVNExportOptions fit = Options(TZORExport::exPNG, QStringLiteral("refused-fit.png"));
  fit.Fit = true;
  const TOutcome fitted = Export(drawing, fit);
  ASSERT_TRUE(fitted.Error.isEmpty()) << fitted.Error.toStdString();
  EXPECT_EQ(ProblemText(fitted.Problems), kRefusedLine.toStdString());
  EXPECT_EQ(CountProblemLabels(fitted.Problems), 0);

  // Each page the formats wrote, read back: the other label's code reads,
  // the refused one has nothing a decoder reads.
  REQUIRE_DECODER();
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils is not installed");
  REQUIRE_TOOL(reftool::Available(QStringLiteral("xpstopdf")), "xpstopdf (libgxps-utils) is not installed");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const bool document = c.Type == TZORExport::exPDF || c.Type == TZORExport::exXPS;
    const double px = (document ? 300 : 96) / 25.4 * kScale;
    const std::optional<QImage> page = PageRaster(c.Type, TempPath(QString::fromLatin1(c.File)));
    ASSERT_TRUE(page.has_value()) << "the page was not read back";
    const auto cell = [&](int aCol) {
      const double left = kRefusedMargin + (aCol - 1) * (kRefusedLabelW + kRefusedGap);
      return QRect(static_cast<int>(left * px), static_cast<int>(kRefusedMargin * px),
                   static_cast<int>(kRefusedLabelW * px), static_cast<int>(kRefusedLabelH * px));
    };
    const auto good = DecodeRegion(*page, cell(2), "EAN8");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->text, "96385074");
    EXPECT_FALSE(DecodeRegion(*page, cell(1), "EAN8").has_value());
  }
}

// A table the host links (the designer's own dataset) reaches the export's
// private document as it stood: the page shows its records and names the
// label whose record is refused, as with a CSV file.
TEST(ExportProblems, AHostsTableIsExportedWithItsRecords)
{
  TKVNDataset table(QStringLiteral("Codes"));
  TKorvaneFMX doc;
  RefusedCodeSheet(doc, &table);
  TKVNExportOptions o = Options(TZORExport::exPNG, QStringLiteral("host-table.png"));
  o.Scale = 2;
  const TOutcome out = Export(doc, o);
  ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
  EXPECT_EQ(ProblemText(out.Problems), (QStringLiteral("Label 1: ") + kRefusedLine).toStdString());
  REQUIRE_DECODER();
  const QImage page(o.FileName);
  const double px = 96 / 25.4 * o.Scale;
  const double left = kRefusedMargin + kRefusedLabelW + kRefusedGap;
  const auto good = DecodeRegion(page,
                                 QRect(static_cast<int>(left * px), static_cast<int>(kRefusedMargin * px),
                                       static_cast<int>(kRefusedLabelW * px), static_cast<int>(kRefusedLabelH * px)),
                                 "EAN8");
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->text, "96385074");
}

// ---------------------------------------------------------------- outputs that cannot be written

namespace {

QByteArray BytesOf(const QString& aPath)
{
  QFile f(aPath);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// A picture of noise, which no encoder can squeeze: a PDF carries it whole
// (about 30 KB, more than the 16 KB a file device buffers).
QString NoisePicture()
{
  const QString file = TempPath(QStringLiteral("noise.png"));
  if (QFile::exists(file)) return file;
  QImage noise(100, 100, QImage::Format_RGB32);
  std::mt19937 random(7);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random() | 0xFF000000u);
  noise.save(file, "PNG");
  return file;
}

// A 40 x 25 mm label with a frame, a text and perhaps the noise.
void SmallLabel(TKorvaneFMX& aDoc, bool aPicture)
{
  aDoc.Measure()->SetPaperSizeMM(40, 25);
  aDoc.Measure()->SetLabelSizeMM(40, 25);
  aDoc.AddBaseRectangle(1000, 1000, 38000, 23000);
  dynamic_cast<IZORText&>(*aDoc.AddBaseText(3000, 3000)).SetText(QStringLiteral("Full disk"));
  if (!aPicture) return;
  // The picture's own folder: nothing is copied.
  aDoc.SetImageFolder(QFileInfo(NoisePicture()).absolutePath());
  aDoc.AddBaseImage(20000, 8000, 15000, 15000, false, NoisePicture());
}

struct TOutput {
  const char* Name;
  std::function<QString(TKorvaneFMX&, const QString&)> Write;  // answers the error reported
};

// Every way a label reaches a file: the worker export of each type, and
// printing into a PDF.
std::vector<TOutput> Outputs()
{
  std::vector<TOutput> outputs;
  const std::pair<TZORExport, const char*> types[] = {
      {TZORExport::exPDF, "page.pdf"}, {TZORExport::exXPS, "page.xps"}, {TZORExport::exPNG, "page.png"},
      {TZORExport::exJPEG, "page.jpg"}, {TZORExport::exGIF, "page.gif"}, {TZORExport::exBMP, "page.bmp"}};
  for (const auto& [type, name] : types)
    outputs.push_back({name, [type = type](TKorvaneFMX& aDoc, const QString& aFile) {
                         TKVNExportOptions o;
                         o.Type = type;
                         o.FileName = aFile;
                         const TOutcome out = Export(aDoc, o);
                         return out.Done ? out.Error : QStringLiteral("the done handler was not called");
                       }});
  outputs.push_back({"print.pdf", [](TKorvaneFMX& aDoc, const QString& aFile) {
                       try {
                         aDoc.PrintToPdf(aFile);
                       } catch (const EZORError& e) {
                         return e.Message();
                       }
                       return QString();
                     }});
  return outputs;
}

}  // namespace

// Onto a full disk every output fails with the system's reason, and the file
// written before stays as it was: nothing is reported as done over a 0-byte
// file. The small outputs fit in the file device's buffer, so only a check
// of the flush sees their failure; the printed PDF with the picture is past
// that buffer.
TEST(OutputFailure, OntoAFullDiskEveryOutputFailsAndKeepsTheOldFile)
{
  NoisePicture();
  const TFullDiskRun run = RunOnFullDisk([](const QString& aDir, const std::function<void()>& aFill) {
    QStringList failures;
    TKorvaneFMX plain, pictured;
    SmallLabel(plain, false);
    SmallLabel(pictured, true);
    struct TTarget {
      QString Name;
      TKorvaneFMX* Doc;
      std::function<QString(TKorvaneFMX&, const QString&)> Write;
      QByteArray Before;
    };
    std::vector<TTarget> targets;
    for (const TOutput& o : Outputs()) targets.push_back({QString::fromLatin1(o.Name), &plain, o.Write, {}});
    targets.push_back({QStringLiteral("print-picture.pdf"), &pictured, Outputs().back().Write, {}});
    QStringList expectedFiles{QStringLiteral("filler")};
    for (TTarget& t : targets) {
      const QString path = QDir(aDir).filePath(t.Name);
      if (const QString error = t.Write(*t.Doc, path); !error.isEmpty()) return t.Name + QStringLiteral(": ") + error;
      t.Before = BytesOf(path);
      expectedFiles << t.Name;
    }
    if (targets.back().Before.size() <= 16384) failures << QStringLiteral("the printed picture fits in the buffer");
    // Something new to write, so that an old file rewritten shows.
    for (TKorvaneFMX* doc : {&plain, &pictured}) doc->AddBaseRectangle(5000, 5000, 10000, 10000);
    aFill();
    for (const TTarget& t : targets) {
      const QString path = QDir(aDir).filePath(t.Name);
      const QString error = t.Write(*t.Doc, path);
      if (error.isEmpty())
        failures << t.Name + QStringLiteral(": reported success on a full disk");
      else if (!error.contains(QString::fromStdString(std::generic_category().message(ENOSPC))))
        failures << t.Name + QStringLiteral(": ") + error;
      if (BytesOf(path) != t.Before) failures << t.Name + QStringLiteral(": the old file changed");
    }
    expectedFiles.sort();
    const QStringList left = QDir(aDir).entryList(QDir::Files, QDir::Name);
    if (left != expectedFiles) failures << QStringLiteral("files left: ") + left.join(QLatin1Char(' '));
    return failures.join(QStringLiteral("; "));
  });
  REQUIRE_TOOL(!run.Skipped, run.Why);
  EXPECT_EQ(run.Failures.toStdString(), "");
}

// A file-size limit refuses the write part-way: the message gives the
// system's reason ("File too large"), not "Unknown error". The document
// save goes the same way as every output.
TEST(OutputFailure, AFileSizeLimitIsReportedWithTheSystemsReason)
{
  NoisePicture();
  const TFullDiskRun run = RunWithFileSizeLimit(300, [](const QString& aDir) {
    QStringList failures;
    TKorvaneFMX doc;
    SmallLabel(doc, true);
    std::vector<TOutput> outputs = Outputs();
    outputs.push_back({"label.eti", [](TKorvaneFMX& aDoc, const QString& aFile) {
                         try {
                           aDoc.SaveDocumentFile(aFile, TZORExt::lfBin);
                         } catch (const EZORError& e) {
                           return e.Message();
                         }
                         return QString();
                       }});
    const QString reason = QString::fromStdString(std::generic_category().message(EFBIG));
    for (const TOutput& o : outputs) {
      const QString name = QString::fromLatin1(o.Name);
      const QString path = QDir(aDir).filePath(name);
      const QString error = o.Write(doc, path);
      if (!error.contains(reason))
        failures << name + QStringLiteral(": ") +
                        (error.isEmpty() ? QStringLiteral("no error, %1 bytes").arg(QFileInfo(path).size()) : error);
    }
    const QStringList left = QDir(aDir).entryList(QDir::Files);
    if (!left.isEmpty()) failures << QStringLiteral("files left: ") + left.join(QLatin1Char(' '));
    return failures.join(QStringLiteral("; "));
  });
  REQUIRE_TOOL(!run.Skipped, run.Why);
  EXPECT_EQ(run.Failures.toStdString(), "");
}
