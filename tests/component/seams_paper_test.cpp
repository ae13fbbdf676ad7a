// Where the page painter, the print job and the export meet the sheet:
// which items each of them shows (the item's and its layer's options), a
// drawing scale other than 1, landscape paper, a device whose horizontal
// and vertical resolutions differ, and the cells of a very long sheet at
// 1200 dpi. Printed jobs are read back with poppler (pdfinfo, pdftoppm),
// exported pictures with QImage.

#include "component/korvane.h"
#include "component/page_export.h"
#include "component/page_painter.h"
#include "document/base_item.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "foundation/interfaces.h"
#include "render/support/render_test_support.h"
#include "support/external_tool.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

#include <cmath>
#include <string>

using enum TZOLayerOp;
using enum TZORDrawState;

namespace {

constexpr double kPaperPt = 72.0 / 25.4;

// Filled black.
TKVNBaseItem* Black(TKVNBaseItem* aItem)
{
  auto& box = dynamic_cast<TKVN2DItem&>(*aItem);
  box.SetFilled(true);
  box.SetBackColor(0xFF000000);
  return aItem;
}

// A black filled box, millimetres of the model (the drawing scale applies).
TKVNBaseItem* Box(TKorvaneFMX& aDoc, double aX, double aY, double aW, double aH)
{
  const auto um = [](double mm) { return std::llround(mm * 1000); };
  return Black(aDoc.AddBaseRectangle(um(aX), um(aY), um(aW), um(aH)));
}

// A rectangle of paper millimetres in pixels of aDpiX x aDpiY.
QRect Px(double aX, double aY, double aW, double aH, double aDpiX, double aDpiY, QPointF aOrigin = {})
{
  const double fx = aDpiX / 25.4, fy = aDpiY / 25.4;
  return QRectF(aX * fx + aOrigin.x(), aY * fy + aOrigin.y(), aW * fx, aH * fy).toAlignedRect();
}

// The middle of a rectangle, shrunk so that rounding never reaches its edge.
QRect Inside(const QRect& aRect) { return aRect.adjusted(aRect.width() / 4, aRect.height() / 4, -aRect.width() / 4, -aRect.height() / 4); }

// The ink's box agrees with the expected box within aSlack pixels.
void ExpectInkAt(const QImage& aImage, const QRect& aExpected, int aSlack, const std::string& aWhat)
{
  const QRect ink = InkBounds(aImage, aExpected.adjusted(-3 * aSlack - 5, -3 * aSlack - 5, 3 * aSlack + 5, 3 * aSlack + 5));
  ASSERT_FALSE(ink.isNull()) << aWhat;
  EXPECT_NEAR(ink.left(), aExpected.left(), aSlack) << aWhat;
  EXPECT_NEAR(ink.top(), aExpected.top(), aSlack) << aWhat;
  EXPECT_NEAR(ink.right(), aExpected.right(), aSlack) << aWhat;
  EXPECT_NEAR(ink.bottom(), aExpected.bottom(), aSlack) << aWhat;
}

// Page 1 of the document through the page painter on a white image.
QImage Paint(TKorvaneFMX& aDoc, TZORDrawState aState, int aDpiX, int aDpiY, QSize aSize, QPointF aOrigin = {},
             std::int64_t aLabels = 1)
{
  QImage image(aSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TKVNPageTarget target;
  target.State = aState;
  target.DpiX = aDpiX;
  target.DpiY = aDpiY;
  target.Origin = aOrigin;
  PaintPage(aDoc, painter, 1, 1, aLabels, target);
  return image;
}

// The document exported as a PNG picture (96 dpi) through a snapshot, as
// the export worker draws it, the run prepared afresh (page 1).
QImage ExportPng(TKorvaneFMX& aDoc, const QString& aName, bool aFit = false)
{
  TKVNExportOptions o;
  o.Type = TZORExport::exPNG;
  o.FileName = TempPath(aName);
  o.Fit = aFit;
  o.CheckData = true;
  QFile::remove(o.FileName);
  auto copy = RestoreExportSnapshot(TakeExportSnapshot(aDoc), o);
  ExportPage(*copy, o);
  return QImage(o.FileName);
}

// The document printed into a PDF and read back at aDpi.
std::optional<QImage> Printed(TKorvaneFMX& aDoc, const QString& aName, int aDpi, std::optional<QSizeF>* aPagePt = nullptr)
{
  const QString pdf = TempPath(aName);
  aDoc.PrintToPdf(pdf);
  if (aPagePt) *aPagePt = PdfPageSize(pdf);
  return RasterisePdf(pdf, aDpi);
}

// One label of 40 x 30 mm filling paper of the same size.
void OneLabel(TKorvaneFMX& aDoc)
{
  TKVNMeasure& m = *aDoc.Measure();
  m.SetPaperSizeMM(40, 30);
  m.SetLabelSizeMM(40, 30);
  m.SetMarginLeft(0);
  m.SetMarginTop(0);
}

}  // namespace

// ---------------------------------------------------------------- item and layer options

TEST(SeamsPaper, ItemAndLayerOptionsDecideWhatIsPrintedPreviewedAndExported)
{
  const TZOLayerOpts all{lopVisible, lopPrint, lopSelectable, lopExport};
  const auto without = [&](TZOLayerOp aOp) {
    TZOLayerOpts o = all;
    o.Exclude(aOp);
    return o;
  };
  struct TCase {
    const char* Name;
    TZOLayerOpts Item, Layer;
    bool Printed, Exported;  // the preview shows what is printed
  } cases[] = {
      {"everything allowed", all, all, true, true},
      {"a hidden item is printed, not exported", without(lopVisible), all, true, false},
      {"an item not printed is still exported", without(lopPrint), all, false, true},
      {"an item not exported is printed", without(lopExport), all, true, false},
      {"a hidden layer prints, does not export", all, without(lopVisible), true, false},
      {"a layer not printed exports", all, without(lopPrint), false, true},
      {"a layer not exported prints", all, without(lopExport), true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TKorvaneFMX doc;
    OneLabel(doc);
    TKVNLayer* layer = doc.AddLayer();
    TKVNBaseItem* box = Box(doc, 10, 10, 10, 10);
    box->SetLayer(layer);
    box->SetOptions(c.Item);
    layer->SetOptions(c.Layer);
    const QRect middle = Inside(Px(10, 10, 10, 10, 96, 96));
    const QSize size = Px(0, 0, 40, 30, 96, 96).size();
    EXPECT_EQ(InkCount(Paint(doc, dsPrint, 96, 96, size), middle) > 0, c.Printed) << "printed";
    EXPECT_EQ(InkCount(Paint(doc, dsPreview, 96, 96, size), middle) > 0, c.Printed) << "previewed";
    EXPECT_EQ(InkCount(Paint(doc, dsExport, 96, 96, size), middle) > 0, c.Exported) << "exported";
  }
}

TEST(SeamsPaper, PrintJobAndExportedPictureApplyTheOptions)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  TKorvaneFMX doc;
  OneLabel(doc);
  TKVNBaseItem* hidden = Box(doc, 5, 5, 10, 10);
  hidden->SetOptions({lopPrint, lopSelectable, lopExport});
  TKVNBaseItem* screenOnly = Box(doc, 25, 5, 10, 10);
  screenOnly->SetOptions({lopVisible, lopSelectable, lopExport});

  const auto paper = Printed(doc, QStringLiteral("options.pdf"), 96);
  ASSERT_TRUE(paper.has_value());
  EXPECT_GT(InkCount(*paper, Inside(Px(5, 5, 10, 10, 96, 96))), 0) << "hidden but printed";
  EXPECT_EQ(InkCount(*paper, Inside(Px(25, 5, 10, 10, 96, 96))), 0) << "not printed";

  const QImage picture = ExportPng(doc, QStringLiteral("options.png"));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(InkCount(picture, Inside(Px(5, 5, 10, 10, 96, 96))), 0) << "hidden";
  EXPECT_GT(InkCount(picture, Inside(Px(25, 5, 10, 10, 96, 96))), 0) << "visible and exported";
}

// ---------------------------------------------------------------- drawing scale

// At 1:10 a box of 300 x 200 mm at (200, 100) mm of the drawing is a box of
// 30 x 20 mm at (20, 10) mm of the paper, wherever it is drawn.
TEST(SeamsPaper, DrawingScaleDividesEveryPositionOnThePaper)
{
  TKorvaneFMX doc;
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.Measure()->SetDrawScale(10);
  doc.Measure()->SetPaperSizeMM(100, 80);
  ASSERT_EQ(doc.Measure()->DrawScale(), 10);
  Box(doc, 200, 100, 300, 200);
  const QRect onPaper96 = Px(20, 10, 30, 20, 96, 96);

  ExpectInkAt(Paint(doc, dsPreview, 96, 96, Px(0, 0, 100, 80, 96, 96).size()), onPaper96, 2, "preview");
  ExpectInkAt(Paint(doc, dsPrint, 300, 300, Px(0, 0, 100, 80, 300, 300).size()), Px(20, 10, 30, 20, 300, 300), 3,
              "printer canvas");
  const QImage picture = ExportPng(doc, QStringLiteral("scale10.png"));
  ASSERT_EQ(picture.size(), QSize(378, 302));  // 377.95 x 302.36
  ExpectInkAt(picture, onPaper96, 2, "exported page");

  // The used area: the box and 1 mm of paper around it.
  const QImage fit = ExportPng(doc, QStringLiteral("scale10-fit.png"), true);
  EXPECT_NEAR(fit.width(), 32 * 96 / 25.4, 2);
  EXPECT_NEAR(fit.height(), 22 * 96 / 25.4, 2);
  ExpectInkAt(fit, Px(1, 1, 30, 20, 96, 96), 2, "exported used area");

  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  std::optional<QSizeF> page;
  const auto paper = Printed(doc, QStringLiteral("scale10.pdf"), 96, &page);
  ASSERT_TRUE(paper.has_value());
  ASSERT_TRUE(page.has_value());
  EXPECT_NEAR(page->width(), 100 * kPaperPt, 0.5);
  EXPECT_NEAR(page->height(), 80 * kPaperPt, 0.5);
  ExpectInkAt(*paper, onPaper96, 2, "printed job");
}

// ---------------------------------------------------------------- landscape

// A4 across, two rows of two labels of 140 x 95 mm: every cell holds its
// box in the printed job, the exported page and the preview.
TEST(SeamsPaper, LandscapeSheetsKeepEveryCell)
{
  TKorvaneFMX doc;
  TKVNMeasure& m = *doc.Measure();
  m.SetPaperSizeMM(297, 210);
  m.SetLabelSizeMM(140, 95);
  m.SetRows(2);
  m.SetColumns(2);
  m.SetMarginLeft(5);
  m.SetMarginTop(6);
  m.SetGapColumns(7);
  m.SetGapRows(4);
  Box(doc, 120, 80, 10, 8);  // near the label's far corner
  doc.PrintInfo()->SetNumLabs(4);
  doc.CheckPrintData();
  ASSERT_EQ(doc.PrintInfo()->LabelsToPrint(), 4);
  const auto cell = [](int aRow, int aCol, double aDpi) {
    return Px(5 + (aCol - 1) * 147 + 120, 6 + (aRow - 1) * 99 + 80, 10, 8, aDpi, aDpi);
  };

  const QImage preview = Paint(doc, dsPreview, 96, 96, Px(0, 0, 297, 210, 96, 96).size(), {}, 4);
  const QImage picture = ExportPng(doc, QStringLiteral("landscape.png"));
  EXPECT_EQ(picture.size(), QSize(1123, 794));
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 2; ++c) {
      const std::string where = "cell " + std::to_string(r) + "," + std::to_string(c);
      ExpectInkAt(preview, cell(r, c, 96), 2, "preview " + where);
      ExpectInkAt(picture, cell(r, c, 96), 2, "export " + where);
    }

  // A run of one label from the second row and column.
  doc.PrintInfo()->SetNumLabs(1);
  doc.PrintInfo()->SetFirstRow(2);
  doc.PrintInfo()->SetFirstCol(2);
  const QImage one = ExportPng(doc, QStringLiteral("landscape-one.png"));
  ExpectInkAt(one, cell(2, 2, 96), 2, "the one label");
  EXPECT_EQ(InkCount(one, cell(1, 1, 96)), 0);
  doc.PrintInfo()->SetNumLabs(4);
  doc.PrintInfo()->SetFirstRow(1);
  doc.PrintInfo()->SetFirstCol(1);

  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  const QString pdf = TempPath(QStringLiteral("landscape.pdf"));
  doc.PrintToPdf(pdf);
  const auto info = PdfInfo(pdf);
  ASSERT_TRUE(info.has_value());
  // However the job describes the paper (upright and turned, or across),
  // poppler shows it across.
  const auto raster = RasterisePdf(pdf, 96);
  ASSERT_TRUE(raster.has_value());
  EXPECT_NEAR(raster->width(), 297 * 96 / 25.4, 1.5) << info->toStdString();
  EXPECT_NEAR(raster->height(), 210 * 96 / 25.4, 1.5) << info->toStdString();
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 2; ++c)
      ExpectInkAt(*raster, cell(r, c, 96), 2, "printed cell " + std::to_string(r) + "," + std::to_string(c));
}

// ---------------------------------------------------------------- resolutions

// A device of 600 x 300 dpi: each axis takes its own resolution, in every
// state the painter draws in.
TEST(SeamsPaper, UnequalResolutionsScaleEachAxisByItsOwn)
{
  TKorvaneFMX doc;
  OneLabel(doc);
  Box(doc, 5, 4, 10, 6);
  Black(doc.AddBaseCircle(28000, 15000, 6000));
  const QSize size = Px(0, 0, 40, 30, 600, 300).size();
  for (TZORDrawState state : {dsPrint, dsPreview, dsExport}) {
    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(state));
    const QImage image = Paint(doc, state, 600, 300, size);
    ExpectInkAt(image, Px(5, 4, 10, 6, 600, 300), 4, "box");
    ExpectInkAt(image, Px(22, 9, 12, 12, 600, 300), 4, "circle, an ellipse twice as wide as high");
  }
}

// A roll of 3 m with 70 labels one above the other at 1200 dpi: the last
// cell starts 2908 mm down, 137386 pixels, past what a 32-bit product of
// micrometres and dots per inch can hold. The painter is shifted up so
// that the last cell falls on a small image.
TEST(SeamsPaper, CellsOfALongSheetAt1200DpiLandWhereTheirOffsetsSay)
{
  TKorvaneFMX doc;
  TKVNMeasure& m = *doc.Measure();
  m.SetPaperSizeMM(60, 3000);
  m.SetLabelSizeMM(50, 40);
  m.SetRows(70);
  m.SetColumns(1);
  m.SetMarginLeft(5);
  m.SetMarginTop(10);
  m.SetGapRows(2);
  ASSERT_EQ(m.GetSize(TZORMeasureType::mtPaperHeight, false), 3000000);
  Box(doc, 5, 5, 10, 10);
  const double top = (10 + 69 * 42) * 1200 / 25.4;  // of cell 70, pixels
  EXPECT_EQ(CellOffsetPx(2908000, 1200), static_cast<std::int32_t>(std::lround(top)));
  const QPointF shift(0, -(std::floor(top) - 100));
  for (TZORDrawState state : {dsPrint, dsPreview, dsExport}) {
    SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(state));
    const QImage image = Paint(doc, state, 1200, 1200, QSize(1100, 900), shift, 70);
    ExpectInkAt(image, Px(10, 5, 10, 10, 1200, 1200, QPointF(0, 100 + top - std::floor(top))), 3, "cell 70");
    // Cell 69 ends 2 mm above: no ink between.
    EXPECT_EQ(InkCount(image, QRect(0, 0, 1100, 90)), 0);
  }

  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  // The job at the printer's 1200 dpi, read back at 127 dpi: the boxes of
  // the first, middle and last labels.
  doc.PrintInfo()->SetNumLabs(70);
  std::optional<QSizeF> page;
  const auto roll = Printed(doc, QStringLiteral("roll.pdf"), 127, &page);
  ASSERT_TRUE(page.has_value());
  EXPECT_NEAR(page->height(), 3000 * kPaperPt, 0.5);
  ASSERT_TRUE(roll.has_value());
  for (int row : {1, 35, 69, 70}) {
    const double y = 10 + (row - 1) * 42 + 5;
    ExpectInkAt(*roll, Px(10, y, 10, 10, 127, 127), 3, "printed row " + std::to_string(row));
  }
}
