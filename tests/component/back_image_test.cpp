// The background-image layer: where it goes in a cell (margins, quarter
// turns, different resolutions across and down), which states draw it, the
// cache between paints, embedding only through a modifying operation,
// another picture file chosen, and printing it into every cell.

#include "component/back_image.h"
#include "component/korvane.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "render/canvas.h"
#include "render/draw.h"
#include "render/support/render_test_support.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

namespace {

constexpr int kDpi = 254;  // 10 pixels per millimetre

QString SavePicture(const QString& aName, QColor aColor)
{
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(aColor);
  const QString path = TempPath(aName);
  EXPECT_TRUE(image.save(path, "PNG"));
  return path;
}

// A 40 x 30 mm label whose second layer shows a red picture 5 mm in from
// the left.
struct TBackDoc {
  explicit TBackDoc(TZOLayerOpts aOptions, bool aEmbed)
  {
    doc.SetImageFolder(QFileInfo(TempPath(QStringLiteral("x"))).absolutePath());
    doc.Measure()->SetPaperSizeMM(40, 30);
    doc.Measure()->SetLabelSizeMM(40, 30);
    layer = doc.AddLayer();
    layer->SetEmbeded(aEmbed);
    layer->SetFileImg(SavePicture(aEmbed ? QStringLiteral("embedded.png") : QStringLiteral("linked.png"), Qt::red));
    layer->SetImgMarLeft(5);
    layer->SetOptions(aOptions);
    doc.SetModified(false);
  }

  // Draws the background of one cell in the state; answers the picture.
  QImage Draw(TZORDrawState aState, bool* aDrawn = nullptr)
  {
    return PaintImage(QSize(400, 300), kDpi, aState, [&](TKVNDraw& d) {
      const bool drawn = doc.DrawBackImage(*d.kC, d);
      if (aDrawn) *aDrawn = drawn;
    });
  }

  TKorvaneFMX doc;
  TKVNLayer* layer;
};

QRgb At(const QImage& aImage, double xMM, double yMM)
{
  return aImage.pixel(static_cast<int>(xMM * 10), static_cast<int>(yMM * 10));
}

const TZOLayerOpts kShown{TZOLayerOp::lopVisible, TZOLayerOp::lopImage};

}  // namespace

TEST(BackImage, PlacementKeepsMarginsOnTheirSidesAsTheLabelTurns)
{
  // Label 40 x 30 mm, left margin 5 mm, one pixel per micrometre x 0.01.
  const std::int32_t margins[4] = {5000, 0, 0, 0};
  const double k = 0.01;
  const TKVNBackPlacement upright = BackImagePlacement(TZORAngle::ag0, {0, 0}, 40000, 30000, margins, k, k);
  EXPECT_EQ(upright.Rect, QRectF(50, 0, 350, 300));
  EXPECT_EQ(upright.Dest, upright.Rect);
  const TKVNBackPlacement turned = BackImagePlacement(TZORAngle::ag90, {0, 0}, 40000, 30000, margins, k, k);
  EXPECT_EQ(turned.Rect, QRectF(0, 0, 400, 250));  // loses 5 mm at the bottom
  EXPECT_EQ(turned.Rotation, -90.0f);
  EXPECT_EQ(turned.Dest, QRectF(-125, -200, 250, 400));
  EXPECT_EQ(BackImagePlacement(TZORAngle::ag180, {0, 0}, 40000, 30000, margins, k, k).Rect, QRectF(0, 0, 350, 300));
  EXPECT_EQ(BackImagePlacement(TZORAngle::ag270, {0, 0}, 40000, 30000, margins, k, k).Rect, QRectF(0, 50, 400, 250));

  // Top and bottom margins follow the vertical resolution.
  const std::int32_t vertical[4] = {0, 2000, 0, 3000};
  const TKVNBackPlacement p = BackImagePlacement(TZORAngle::ag0, {10, 20}, 40000, 30000, vertical, 0.01, 0.02);
  EXPECT_EQ(p.Rect, QRectF(QPointF(10, 20 + 40), QPointF(10 + 400, 20 + 600 - 60)));
}

TEST(BackImage, StatesDecideWhetherTheLayerIsDrawn)
{
  TBackDoc s(kShown, false);
  bool drawn = false;
  const QImage surface = s.Draw(TZORDrawState::dsLabel, &drawn);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(At(surface, 3, 15), qRgb(255, 255, 255));
  EXPECT_EQ(At(surface, 10, 15), qRgb(255, 0, 0));

  // The preview wants lopPrintBack, the export lopExportBack.
  const QImage preview = s.Draw(TZORDrawState::dsPreview, &drawn);
  EXPECT_FALSE(drawn);
  EXPECT_EQ(At(preview, 10, 15), qRgb(255, 255, 255));
  s.layer->SetOptions(TZOLayerOpts{kShown}.Include(TZOLayerOp::lopPrintBack));
  s.Draw(TZORDrawState::dsPreview, &drawn);
  EXPECT_TRUE(drawn);
  s.Draw(TZORDrawState::dsExport, &drawn);
  EXPECT_FALSE(drawn);
}

TEST(BackImage, CachedUntilTheDocumentAsksForANewReading)
{
  TBackDoc s(kShown, false);
  EXPECT_EQ(At(s.Draw(TZORDrawState::dsLabel), 10, 15), qRgb(255, 0, 0));
  SavePicture(QStringLiteral("linked.png"), Qt::blue);
  EXPECT_EQ(At(s.Draw(TZORDrawState::dsLabel), 10, 15), qRgb(255, 0, 0));
  s.doc.SetNeedReadImg(true);
  EXPECT_EQ(At(s.Draw(TZORDrawState::dsLabel), 10, 15), qRgb(0, 0, 255));
  EXPECT_FALSE(s.doc.NeedReadImg());
}

TEST(BackImage, AnEmbeddedLayerTakesThePicturesBytesAndTheDocumentIsModified)
{
  TBackDoc s(kShown, true);
  ASSERT_TRUE(s.layer->ImageBytes().isEmpty());
  s.Draw(TZORDrawState::dsLabel);
  EXPECT_TRUE(s.layer->ImageBytes().startsWith("\x89PNG"));
  EXPECT_TRUE(s.doc.Modified());
  // From now on the bytes are the picture, whatever the file becomes.
  SavePicture(QStringLiteral("embedded.png"), Qt::blue);
  s.doc.SetNeedReadImg(true);
  EXPECT_EQ(At(s.Draw(TZORDrawState::dsLabel), 10, 15), qRgb(255, 0, 0));
}

// Choosing another picture file is a change of the document: it is marked
// at once, its file names the new picture and the surface draws it. A
// linked picture has no bytes to drop, so the name is the whole change; an
// embedded one drops the old picture's bytes and takes the new one's.
// A document whose background layer holds its picture's bytes, opened and
// only looked at (the surface, a print): the picture is not taken in again,
// so the document stays unmarked, closes without a question and a save
// writes the file it was read from, in either form.
TEST(BackImage, AnOpenedDocumentOnlyDrawnStaysAsItWasRead)
{
  for (const TZORExt format : {TZORExt::lfBin, TZORExt::lfJSON}) {
    SCOPED_TRACE(format == TZORExt::lfBin ? "binary" : "JSON");
    TBackDoc s(TZOLayerOpts{kShown}.Include(TZOLayerOp::lopPrintBack), true);
    s.Draw(TZORDrawState::dsLabel);
    ASSERT_FALSE(s.layer->ImageBytes().isEmpty());
    const QString file = TempPath(format == TZORExt::lfBin ? QStringLiteral("held.eti") : QStringLiteral("held.json"));
    s.doc.SaveToFile(file, format);

    TKorvaneFMX read;
    read.SetImageFolder(s.doc.ImageFolder());
    read.LoadFromFile(file);
    ASSERT_FALSE(read.Modified());
    const auto surface = [&] {
      return PaintImage(QSize(400, 300), kDpi, TZORDrawState::dsLabel,
                        [&](TKVNDraw& d) { read.DrawBackImage(*d.kC, d); });
    };
    EXPECT_EQ(At(surface(), 10, 15), qRgb(255, 0, 0));
    EXPECT_FALSE(read.Modified());
    read.PrintToPdf(TempPath(QStringLiteral("held.pdf")));
    EXPECT_EQ(At(surface(), 10, 15), qRgb(255, 0, 0));
    EXPECT_FALSE(read.Modified());
    const QString again = TempPath(QStringLiteral("held-again"));
    read.SaveToFile(again, format);
    EXPECT_EQ(FileBytes(again), FileBytes(file));
  }
}

TEST(BackImage, AnotherPictureFileMarksTheDocumentAndReachesItsFile)
{
  for (const bool embed : {false, true}) {
    SCOPED_TRACE(embed ? "embedded" : "linked");
    TBackDoc s(kShown, embed);
    EXPECT_EQ(At(s.Draw(TZORDrawState::dsLabel), 10, 15), qRgb(255, 0, 0));
    ASSERT_EQ(s.layer->ImageBytes().isEmpty(), !embed);
    const QString file = TempPath(QStringLiteral("back-choice.eti"));
    s.doc.SaveToFile(file, TZORExt::lfBin);
    const QByteArray before = FileBytes(file);
    s.doc.SetModified(false);

    s.layer->SetFileImg(SavePicture(QStringLiteral("chosen.png"), Qt::blue));
    EXPECT_TRUE(s.doc.Modified());
    EXPECT_EQ(s.layer->FileImg(), QStringLiteral("chosen.png"));
    EXPECT_EQ(At(s.Draw(TZORDrawState::dsLabel), 10, 15), qRgb(0, 0, 255));
    s.doc.SaveToFile(file, TZORExt::lfBin);
    EXPECT_NE(FileBytes(file), before);

    TKorvaneFMX reopened;
    reopened.SetImageFolder(s.doc.ImageFolder());
    reopened.LoadFromFile(file);
    ASSERT_EQ(reopened.LayersCount(), 2);
    EXPECT_EQ(reopened.GetLayer(2)->FileImg(), QStringLiteral("chosen.png"));
    EXPECT_EQ(reopened.GetLayer(2)->ImageBytes().isEmpty(), !embed);
  }
}

TEST(BackImage, PrintedIntoEveryCellInsideItsMargins)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  TBackDoc s(TZOLayerOpts{kShown}.Include(TZOLayerOp::lopPrintBack), false);
  TKVNMeasure& m = *s.doc.Measure();
  m.SetPaperSizeMM(100, 40);
  m.SetRows(1);
  m.SetColumns(2);
  m.SetMarginLeft(5);
  m.SetGapColumns(10);
  s.doc.PrintInfo()->SetNumLabs(2);
  const QString pdf = TempPath(QStringLiteral("back.pdf"));
  s.doc.PrintToPdf(pdf);
  const auto raster = RasterisePdf(pdf, kDpi);
  ASSERT_TRUE(raster.has_value());
  // Cells at 5 mm and 55 mm; the picture starts 5 mm into each.
  for (const double cell : {5.0, 55.0}) {
    EXPECT_GT(qGray(At(*raster, cell + 3, 15)), 200) << cell;
    const QRgb inside = At(*raster, cell + 10, 15);
    EXPECT_GT(qRed(inside), 200) << cell;
    EXPECT_LT(qGreen(inside), 60) << cell;
  }
  EXPECT_GT(qGray(At(*raster, 50, 15)), 200);  // the gap stays white
}

// A background picture of the size cameras take (6000 x 6000 pixels, past
// the 128 MB of pixels Qt refuses by default) is taken as the layer's
// picture, drawn on the surface and printed (poppler's raster): red on the
// left of the picture's area, blue on the right.
TEST(BackImage, APictureOfACamerasSizeIsDrawnAndPrinted)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  TBackDoc s(TZOLayerOpts{kShown}.Include(TZOLayerOp::lopPrintBack), false);
  const QString photo = MakePictureFiles(TempPath(QStringLiteral("camera")), 6000, 6000).Good;
  ASSERT_NO_THROW(s.layer->SetFileImg(photo));
  // The picture fills the 35 x 30 mm from 5 mm in: red up to 22.5 mm.
  const QImage surface = s.Draw(TZORDrawState::dsLabel);
  const QString pdf = TempPath(QStringLiteral("camera.pdf"));
  s.doc.PrintToPdf(pdf);
  const auto raster = RasterisePdf(pdf, kDpi);
  ASSERT_TRUE(raster.has_value());
  for (const QImage* page : {&surface, &*raster}) {
    SCOPED_TRACE(page == &surface ? "surface" : "print");
    EXPECT_GT(qGray(At(*page, 3, 15)), 200);
    const QRgb left = At(*page, 15, 15), right = At(*page, 35, 15);
    EXPECT_TRUE(qRed(left) > 200 && qBlue(left) < 60) << std::hex << left;
    EXPECT_TRUE(qBlue(right) > 200 && qRed(right) < 60) << std::hex << right;
  }
}
