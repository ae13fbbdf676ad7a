// The same page printed (PrintToPdf) and exported (PDF, PNG) must agree:
// rastered at one resolution their ink lies on the same pixels, and the
// sizes on paper are those the document asks for, measured by tools none
// of us wrote: pdftotext -bbox for the text, pdftoppm rasters for the frame
// and the bars, zxing-cpp reading the code, Qt's own metrics of the font.

#include "component/korvane.h"
#include "component/page_export.h"
#include "component/support/label_sheet.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "foundation/interfaces.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// An 80 x 30 mm page: a DejaVu Sans text 10 pt high (ascent to descent, as
// the system measures a font's height), an EAN-13 of modules two 96-dpi
// pixels wide (0.5292 mm: whole pixels in the PNG, a fraction of a pixel at
// 300 dpi) and a 70 x 5 mm frame 0.5 mm wide.
constexpr double kAgreeTextMM = 10 * 25.4 / 72;
constexpr double kAgreeModuleMM = 2 * 25.4 / 96;
constexpr double kAgreeEanX = 8, kAgreeEanY = 9;
const QRectF kAgreeFrameMM(5, 22, 70, 5);

void AgreePage(TKorvaneFMX& aDoc)
{
  aDoc.Measure()->SetPaperSizeMM(80, 30);
  aDoc.Measure()->SetLabelSizeMM(80, 30);
  aDoc.Measure()->SetMarginLeft(0);
  aDoc.Measure()->SetMarginTop(0);
  // One batch, as an edit of the user's: the items are laid out when it
  // closes.
  aDoc.BeginUpdate(false);
  aDoc.AddBaseRectangle(5000, 22000, 70000, 5000)->SetPenWidth(0.5f);
  TKVNBaseItem* text = aDoc.AddBaseText(5000, 2000);
  dynamic_cast<IZORFont&>(*text).SetFontName(QStringLiteral("DejaVu Sans"));
  dynamic_cast<IZORFont&>(*text).SetFontHeight(static_cast<float>(kAgreeTextMM));
  dynamic_cast<IZORText&>(*text).SetText(QStringLiteral("Hxg agree"));
  TKVNBaseItem* ean = aDoc.AddBaseBarcode(static_cast<std::int64_t>(kAgreeEanX * 1000),
                                          static_cast<std::int64_t>(kAgreeEanY * 1000), QByteArrayLiteral("4006381333931"),
                                          TZORBarType::btEAN13);
  dynamic_cast<IZORBar1D2D&>(*ean).SetBarWidth(static_cast<float>(kAgreeModuleMM));
  dynamic_cast<IZORBar1D2D&>(*ean).SetBarHeight(8);
  aDoc.EndUpdate();
}

// The share of inked pixels (of either picture) that the other picture has
// no ink for within aReach pixels.
double InkDisagreement(const QImage& aOne, const QImage& aOther, int aReach = 0)
{
  const int w = std::min(aOne.width(), aOther.width()), h = std::min(aOne.height(), aOther.height());
  const auto inkNear = [&](const QImage& aImage, int x, int y) {
    for (int dy = -aReach; dy <= aReach; ++dy)
      for (int dx = -aReach; dx <= aReach; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px >= 0 && py >= 0 && px < w && py < h && IsInk(aImage.pixel(px, py))) return true;
      }
    return false;
  };
  std::int64_t inked = 0, alone = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool one = IsInk(aOne.pixel(x, y)), other = IsInk(aOther.pixel(x, y));
      if (!one && !other) continue;
      ++inked;
      if ((one && !inkNear(aOther, x, y)) || (other && !inkNear(aOne, x, y))) ++alone;
    }
  return inked == 0 ? 1.0 : static_cast<double>(alone) / static_cast<double>(inked);
}

struct TAgreeFiles {
  QString Printed, ExportedPdf, ExportedPng;
};

TAgreeFiles WriteAgreePage()
{
  TKorvaneFMX doc;
  AgreePage(doc);
  TAgreeFiles files{TempPath(QStringLiteral("agree-print.pdf")), TempPath(QStringLiteral("agree-export.pdf")),
                    TempPath(QStringLiteral("agree-export.png"))};
  TKVNExportOptions o;
  o.CheckData = true;
  o.Type = TZORExport::exPDF;
  o.FileName = files.ExportedPdf;
  ExportPage(doc, o);
  o.Type = TZORExport::exPNG;
  o.FileName = files.ExportedPng;
  ExportPage(doc, o);
  doc.PrintToPdf(files.Printed);
  return files;
}

// Pixels per millimetre of a raster at dpi.
double AgreePx(int aDpi) { return aDpi / 25.4; }

// The first and last inked column of row aY between aFrom and aTo.
std::pair<int, int> InkSpan(const QImage& aImage, int aY, int aFrom, int aTo)
{
  int first = -1, last = -1;
  for (int x = aFrom; x < aTo; ++x)
    if (IsInk(aImage.pixel(x, aY))) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

}  // namespace

// Print and both exports put their ink on the same pixels. Anti-aliased
// edges may fall either side of the threshold: up to 6 % of the inked
// pixels may differ (53 % while exported PDFs rounded bars to 1/300 inch).
TEST(PrintExportAgree, PrintPdfExportAndPngExportInkTheSamePixels)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  const TAgreeFiles files = WriteAgreePage();
  const auto printed100 = RasterisePdf(files.Printed, 100), exported100 = RasterisePdf(files.ExportedPdf, 100);
  ASSERT_TRUE(printed100 && exported100);
  EXPECT_EQ(printed100->size(), exported100->size());
  EXPECT_GT(InkCount(*printed100, printed100->rect()), 1000);
  EXPECT_LT(InkDisagreement(*printed100, *exported100), 0.06);

  const QImage png(files.ExportedPng);
  const auto printed96 = RasterisePdf(files.Printed, 96);
  ASSERT_TRUE(printed96.has_value());
  ASSERT_LE(std::abs(png.width() - printed96->width()), 1);  // pdftoppm rounds the page up
  // The picture fills its glyphs with a thin outline and places its edges
  // on its own pixel phase: a pixel of ink counts when the other has ink
  // within one pixel.
  EXPECT_LT(InkDisagreement(*printed96, png, 1), 0.02);
}

// The merge sheet: each cell's bound name, code text, EAN-13 and QR code
// drawn from the record of that cell, by print and by export alike.
TEST(PrintExportAgree, MergeSheetPrintsAsItExports)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  TKorvaneFMX doc;
  const QString csv = TempPath(QStringLiteral("agree-records.csv"));
  ASSERT_TRUE(labelsheet::SheetOnPage(doc, csv, 1, false, 24));
  TKVNExportOptions o;
  o.Type = TZORExport::exPDF;
  o.FileName = TempPath(QStringLiteral("agree-sheet-export.pdf"));
  ExportPage(doc, o);
  const QString printed = TempPath(QStringLiteral("agree-sheet-print.pdf"));
  doc.PrintToPdf(printed);
  const auto a = RasterisePdf(printed, 100), b = RasterisePdf(o.FileName, 100);
  ASSERT_TRUE(a && b);
  EXPECT_GT(InkCount(*a, a->rect()), 10000);
  // Printed cells start on whole 1/1200 inch and the page carries many thin
  // edges: a pixel of ink counts when the other has ink within one pixel
  // (54 % of the ink differed while the sheet's items printed unmeasured
  // fonts and exported bars were rounded to 1/300 inch).
  EXPECT_LT(InkDisagreement(*a, *b, 1), 0.02);
}

// Sizes on paper. The text: pdftotext's box of a word spans the font's
// ascent to its descent, which is the height the document asks for. The frame and the code: edges
// in 600-dpi rasters at the micrometres asked for, 95 modules of the width
// asked for, read by zxing-cpp, in print and export alike.
TEST(PrintExportAgree, TextFrameAndBarsHaveTheirSizesOnPaper)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  const TAgreeFiles files = WriteAgreePage();
  const double textPt = kAgreeTextMM * 72 / 25.4;
  for (const QString& pdf : {files.Printed, files.ExportedPdf}) {
    SCOPED_TRACE(pdf.toStdString());
    std::vector<TPdfWord> words = PdfWords(pdf);
    std::erase_if(words, [](const TPdfWord& w) { return w.Text != QStringLiteral("Hxg") && w.Text != QStringLiteral("agree"); });
    ASSERT_EQ(words.size(), 2u);
    for (const TPdfWord& w : words) EXPECT_NEAR(w.Box.height(), textPt, 0.15) << w.Text.toStdString();
    EXPECT_NEAR(words[0].Box.left(), 5 * 72 / 25.4, 0.5);

    const auto image = RasterisePdf(pdf, 600);
    ASSERT_TRUE(image.has_value());
    const double px = AgreePx(600);
    // The frame's outer edges: its line straddles the rectangle.
    const int midY = static_cast<int>((kAgreeFrameMM.top() + kAgreeFrameMM.height() / 2) * px);
    const auto [left, right] = InkSpan(*image, midY, 0, image->width());
    EXPECT_NEAR(left / px, kAgreeFrameMM.left() - 0.25, 0.03);
    EXPECT_NEAR((right + 1) / px, kAgreeFrameMM.right() + 0.25, 0.03);
    // The bars: 95 modules from the first bar's left edge to the last's
    // right edge.
    const int barY = static_cast<int>((kAgreeEanY + 4) * px);
    const auto [first, last] = InkSpan(*image, barY, static_cast<int>(kAgreeEanX * px) - 5, image->width());
    EXPECT_NEAR((last + 1 - first) / px / 95, kAgreeModuleMM, kAgreeModuleMM * 0.01);
    const QRect region(QPoint(first - 20, static_cast<int>(kAgreeEanY * px)),
                       QPoint(last + 20, static_cast<int>((kAgreeEanY + 8) * px)));
    const auto read = DecodeRegion(*image, region, "EAN13");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text, "4006381333931");
  }
  // The picture's modules are two of its pixels.
  const QImage png(files.ExportedPng);
  const int barY = static_cast<int>((kAgreeEanY + 4) * AgreePx(96));
  const auto [first, last] = InkSpan(png, barY, static_cast<int>(kAgreeEanX * AgreePx(96)) - 3, png.width());
  EXPECT_EQ(last + 1 - first, 95 * 2);
}
