// The line and point renderers on screen and on paper: pixels probed at
// positions computed from micrometres at 96, 300 and 1200 dpi, the printed
// PDF's page size from pdfinfo and its geometry from pdftoppm.

#include "render/line_renderers.h"
#include "render/support/render_test_support.h"

#include "document/measure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 50 x 30 mm label with a 0.5 mm line from (5, 10) to (45, 10) mm and one
// from (5, 15) to (45, 25) mm.
struct LineLabel {
  LineLabel()
  {
    doc.SetLabelMM(50, 30);
    horizontal = dynamic_cast<TKVNLine*>(doc.AddBaseLine(5000, 10000, 45000, 10000));
    horizontal->SetPenWidth(0.5f);
    diagonal = dynamic_cast<TKVNLine*>(doc.AddBaseLine(5000, 15000, 45000, 25000));
    diagonal->SetPenWidth(0.5f);
  }
  TRenderDocument doc;
  TKVNLine* horizontal;
  TKVNLine* diagonal;
};

// Ink pixels of the column at x micrometres around y micrometres.
int ThicknessAt(const QImage& aImage, std::int64_t x, std::int64_t y, int aDpi)
{
  const QPoint p = PixelOf(x, y, aDpi);
  const int reach = aDpi / 10;
  return InkCount(aImage, QRect(p.x(), p.y() - reach, 1, 2 * reach));
}

void ExpectLinePixels(const QImage& aImage, int aDpi, double aPenPixels)
{
  // On the lines, beyond their butt ends, and beside them.
  EXPECT_TRUE(IsInk(ProbeAt(aImage, 25000, 10000, aDpi))) << aDpi;
  EXPECT_TRUE(IsInk(ProbeAt(aImage, 5400, 10000, aDpi))) << aDpi;
  EXPECT_FALSE(IsInk(ProbeAt(aImage, 4400, 10000, aDpi))) << aDpi;
  EXPECT_FALSE(IsInk(ProbeAt(aImage, 45600, 10000, aDpi))) << aDpi;
  EXPECT_FALSE(IsInk(ProbeAt(aImage, 25000, 10900, aDpi))) << aDpi;
  EXPECT_TRUE(IsInk(ProbeAt(aImage, 25000, 20000, aDpi))) << aDpi;  // the diagonal's middle
  EXPECT_FALSE(IsInk(ProbeAt(aImage, 25000, 21500, aDpi))) << aDpi;
  EXPECT_NEAR(ThicknessAt(aImage, 25000, 10000, aDpi), aPenPixels, 1.5) << aDpi;
}

}  // namespace

TEST(LineRenderer, LandsOnTheMicrometrePositionsAtEveryResolution)
{
  LineLabel label;
  for (const int dpi : {96, 300, 1200}) {
    const QImage image = RenderToImage(label.doc, dpi);
    ASSERT_EQ(image.size(), QSize(static_cast<int>(std::ceil(50 * dpi / 25.4)), static_cast<int>(std::ceil(30 * dpi / 25.4))));
    ExpectLinePixels(image, dpi, std::max(1.0, 0.5 * dpi / 25.4));
    // The same on the printer canvas of a raster device.
    TRenderOptions print;
    print.State = TZORDrawState::dsPrint;
    ExpectLinePixels(RenderToImage(label.doc, dpi, print), dpi, std::max(1.0, 0.5 * dpi / 25.4));
  }
}

TEST(LineRenderer, LabelOffsetsMoveTheDrawingOnBothTargets)
{
  LineLabel label;
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    TRenderOptions options;
    options.State = state;
    options.Size = QSize(400, 300);
    options.Offset = QPointF(100, 50);
    const QImage image = RenderToImage(label.doc, 300, options);
    EXPECT_TRUE(IsInk(ProbeAt(image, 25000, 10000, 300, options.Offset)));
    EXPECT_FALSE(IsInk(ProbeAt(image, 25000, 10000, 300)));
  }
}

TEST(LineRenderer, SelectedLinesAreDashedOnlyOnTheDesignSurface)
{
  LineLabel label;
  label.doc.SetSelection(label.horizontal, TZORItemState::isSelected);
  TRenderOptions design;
  design.State = TZORDrawState::dsLabel;
  const QImage surface = RenderToImage(label.doc, 300, design);
  const QImage preview = RenderToImage(label.doc, 300);
  const int y = PixelOf(0, 10000, 300).y();
  const int x0 = PixelOf(5000, 0, 300).x() + 1, x1 = PixelOf(45000, 0, 300).x() - 1;
  EXPECT_EQ(InkCount(preview, QRect(x0, y, x1 - x0, 1)), x1 - x0);
  // [12, 6]: two thirds ink.
  EXPECT_NEAR(InkCount(surface, QRect(x0, y, x1 - x0, 1)), (x1 - x0) * 2.0 / 3, 0.05 * (x1 - x0));
}

TEST(LineRenderer, PrintedPdfHasTheLabelSizeAndTheLines)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  LineLabel label;
  label.horizontal->SetLineType(TZOLineType::ii22);
  const QString file = TempPath(QStringLiteral("lines.pdf"));
  ASSERT_TRUE(PrintToPdf(label.doc, file, 1200));
  const auto size = PdfPageSize(file);
  ASSERT_TRUE(size.has_value());
  // QPdfWriter sizes pages in whole points.
  EXPECT_NEAR(size->width(), 50 / 25.4 * 72, 0.5);
  EXPECT_NEAR(size->height(), 30 / 25.4 * 72, 0.5);
  const auto raster = RasterisePdf(file, 300);
  ASSERT_TRUE(raster.has_value());
  // The 2 mm dashes of ii22 start at the left end.
  EXPECT_TRUE(IsInk(ProbeAt(*raster, 6000, 10000, 300)));
  EXPECT_FALSE(IsInk(ProbeAt(*raster, 8000, 10000, 300)));
  EXPECT_TRUE(IsInk(ProbeAt(*raster, 10000, 10000, 300)));
  EXPECT_TRUE(IsInk(ProbeAt(*raster, 25000, 20000, 300)));
  EXPECT_FALSE(IsInk(ProbeAt(*raster, 25000, 21500, 300)));
  EXPECT_NEAR(ThicknessAt(*raster, 26000, 10000, 300), 0.5 * 300 / 25.4, 1.5);
}

TEST(PointRenderer, IsAOneMillimetreCircleOnScreenAndPaper)
{
  TRenderDocument doc;
  doc.SetLabelMM(20, 20);
  doc.AddBasePoint(10000, 10000);
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    TRenderOptions options;
    options.State = state;
    const QImage image = RenderToImage(doc, 96, options);
    // About 3.78 pixels across plus the 1-pixel pen; hollow only when larger.
    const QRect ink = InkBounds(image, image.rect(), 200);
    EXPECT_NEAR(ink.width(), 3.78 + 1, 1.5);
    EXPECT_NEAR(ink.center().x(), 10 * 96 / 25.4, 1.5);
    const QImage large = RenderToImage(doc, 1200, options);
    EXPECT_FALSE(IsInk(ProbeAt(large, 10000, 10000, 1200)));
    EXPECT_TRUE(IsInk(ProbeAt(large, 10500, 10000, 1200)));
  }
}
