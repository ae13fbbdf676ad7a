// How pictures print, read back from the PDF (poppler's raster and its list
// of images) and from what a save writes: an image given another picture
// after a print, quarter turns, items holding the same bytes in other forms
// and boxes, and the background layer's picture (embedded whole, decoded
// sharp enough for paper, and printed anew when its bytes change).

#include "component/korvane.h"
#include "component/support/label_sheet.h"
#include "document/layer.h"
#include "items/geometry/image.h"
#include "render/canvas.h"
#include "render/draw.h"
#include "render/picture_cache.h"
#include "render/support/render_test_support.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The pages are rastered at 200 dpi: 7.87 pixels a millimetre.
constexpr int kPrintedDpi = 200;

QByteArray PrintedPictureBytes(const QImage& aPicture, const char* aFormat = "PNG")
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  aPicture.save(&buffer, aFormat);
  return bytes;
}

QImage SolidPicture(int aWidth, int aHeight, QColor aColour)
{
  QImage picture(aWidth, aHeight, QImage::Format_RGB32);
  picture.fill(aColour);
  return picture;
}

// A picture whose way up shows: yellow, its top left quarter red.
QImage CornerPicture(int aWidth, int aHeight)
{
  QImage picture = SolidPicture(aWidth, aHeight, Qt::yellow);
  QPainter(&picture).fillRect(0, 0, aWidth / 2, aHeight / 2, Qt::red);
  return picture;
}

QRgb PrintedAt(const QImage& aPage, double aXMM, double aYMM)
{
  return aPage.pixel(static_cast<int>(aXMM * kPrintedDpi / 25.4), static_cast<int>(aYMM * kPrintedDpi / 25.4));
}

bool PrintedNear(QRgb aSeen, QColor aWant)
{
  return std::abs(qRed(aSeen) - aWant.red()) < 40 && std::abs(qGreen(aSeen) - aWant.green()) < 40 &&
         std::abs(qBlue(aSeen) - aWant.blue()) < 40;
}

std::string PrintedName(QRgb aSeen) { return QColor(aSeen).name().toStdString(); }

// The quarters of a box, clockwise from the top left.
const char* const kPrintedQuarters[] = {"top left", "top right", "bottom right", "bottom left"};

// How a CornerPicture printed in aBox (mm) looks: which quarter holds its
// red corner and whether it is grey ("red corner bottom left", "grey, dark
// corner top left"); anything else says what was seen.
std::string PrintedLook(const QImage& aPage, const QRectF& aBox)
{
  std::vector<QRgb> quarters;
  for (const QPointF at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.75, 0.75), QPointF(0.25, 0.75)})
    quarters.push_back(PrintedAt(aPage, aBox.left() + at.x() * aBox.width(), aBox.top() + at.y() * aBox.height()));
  const auto grey = [](QRgb c) {
    return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) < 30;
  };
  const bool allGrey = std::all_of(quarters.begin(), quarters.end(), grey);
  int dark = -1, darkCount = 0;
  for (int q = 0; q < 4; ++q)
    if (qGray(quarters[q]) < 150) {
      dark = q;
      ++darkCount;
    }
  const bool coloured = std::all_of(quarters.begin(), quarters.end(), [&](QRgb c) {
    return PrintedNear(c, qGray(c) < 150 ? QColor(Qt::red) : QColor(Qt::yellow));
  });
  if (darkCount == 1 && allGrey) return std::string("grey, dark corner ") + kPrintedQuarters[dark];
  if (darkCount == 1 && coloured) return std::string("red corner ") + kPrintedQuarters[dark];
  std::string seen = "quarters";
  for (const QRgb c : quarters) seen += " " + PrintedName(c);
  return seen;
}

// What PrintedLook says of a CornerPicture turned aAngle (each quarter turn
// anticlockwise, as the design surface turns it) and filtered grey or not.
std::string ExpectedLook(TZORAngle aAngle, bool aGrey)
{
  const int corner = (4 - static_cast<int>(aAngle)) % 4;
  return std::string(aGrey ? "grey, dark corner " : "red corner ") + kPrintedQuarters[corner];
}

// One label of aWidth x aHeight mm filling its paper, pictures in a folder
// of its own.
void PrintedLabel(TKorvaneFMX& aDoc, const QTemporaryDir& aDir, double aWidth, double aHeight)
{
  aDoc.SetImageFolder(aDir.filePath(QStringLiteral("Images")));
  labelsheet::SetUpCells(aDoc, aWidth, aHeight, 1, 1);
}

// An image item holding aBytes in aBox (mm), made from a small file the
// bytes replace.
TKVNBaseImage& PrintedImage(TKorvaneFMX& aDoc, const QTemporaryDir& aDir, const QRectF& aBox, const QByteArray& aBytes)
{
  const QString seed = aDir.filePath(QStringLiteral("seed.png"));
  if (!QFileInfo::exists(seed)) SolidPicture(8, 8, Qt::gray).save(seed, "PNG");
  const auto um = [](double aMM) { return static_cast<std::int64_t>(aMM * 1000); };
  auto* image = dynamic_cast<TKVNBaseImage*>(
      aDoc.AddBaseImage(um(aBox.left()), um(aBox.top()), um(aBox.width()), um(aBox.height()), false, seed));
  EXPECT_NE(image, nullptr);
  image->LoadStream(aBytes);
  return *image;
}

// Prints the document into aName in aDir, with no problem said, and
// answers its first page rastered at kPrintedDpi (null when it failed).
QImage PrintedPage(TKorvaneFMX& aDoc, const QTemporaryDir& aDir, const QString& aName)
{
  const QString pdf = aDir.filePath(aName);
  aDoc.PrintToPdf(pdf);
  EXPECT_TRUE(aDoc.PrintProblems().isEmpty()) << aDoc.PrintProblems().join(QLatin1Char('\n')).toStdString();
  return RasterisePdf(pdf, kPrintedDpi).value_or(QImage());
}

// The label's background-image layer, printed too: it shows the picture
// aBytes holds or, without bytes, the file aFile (embedded or linked).
TKVNLayer& PrintedBackground(TKorvaneFMX& aDoc, bool aEmbedded, const QByteArray& aBytes,
                             const QString& aFile = QString())
{
  TKVNLayer& layer = *aDoc.AddLayer();
  layer.SetEmbeded(aEmbedded);
  if (!aFile.isEmpty()) layer.SetFileImg(aFile);
  if (!aBytes.isEmpty()) layer.SetImageBytes(aBytes);
  layer.SetOptions({TZOLayerOp::lopVisible, TZOLayerOp::lopImage, TZOLayerOp::lopPrintBack});
  return layer;
}

}  // namespace

// An image item given another picture after it was printed (new bytes, or
// another file, embedded or linked) prints the new picture in its own
// proportions, and its record takes the new picture's size: the item says
// so, and a save writes it with the new bytes or file name.
TEST(PicturePrint, AnotherPictureAfterAPrintIsPrintedAndSaved)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  const struct {
    const char* name;
    bool embedded;
    bool newBytes;  // else another file
  } cases[] = {
      {"new bytes", true, true}, {"another file, embedded", true, false}, {"another file, linked", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString wide = dir.filePath(QStringLiteral("wide.png")), tall = dir.filePath(QStringLiteral("tall.png"));
    SolidPicture(300, 200, Qt::red).save(wide, "PNG");
    SolidPicture(200, 300, Qt::blue).save(tall, "PNG");
    TKorvaneFMX doc;
    PrintedLabel(doc, dir, 40, 40);
    // A 30 mm square box from (5, 5) mm: the wide picture fills it from 10
    // to 30 mm down, the tall one from 10 to 30 mm across.
    auto* image = dynamic_cast<TKVNBaseImage*>(doc.AddBaseImage(5000, 5000, 30000, 30000, false, wide));
    ASSERT_NE(image, nullptr);
    image->SetEmbeded(c.embedded);
    const QImage before = PrintedPage(doc, dir, QStringLiteral("before.pdf"));
    ASSERT_FALSE(before.isNull());
    EXPECT_TRUE(PrintedNear(PrintedAt(before, 20, 20), Qt::red)) << PrintedName(PrintedAt(before, 20, 20));
    ASSERT_EQ(std::pair(image->ImgWidth(), image->ImgHeight()), std::pair(300, 200));

    if (c.newBytes)
      image->LoadStream(FileBytes(tall));
    else
      image->SetFileName(tall);
    const QImage after = PrintedPage(doc, dir, QStringLiteral("after.pdf"));
    ASSERT_FALSE(after.isNull());
    EXPECT_TRUE(PrintedNear(PrintedAt(after, 20, 20), Qt::blue)) << PrintedName(PrintedAt(after, 20, 20));
    EXPECT_TRUE(PrintedNear(PrintedAt(after, 20, 7), Qt::blue)) << PrintedName(PrintedAt(after, 20, 7));
    EXPECT_TRUE(PrintedNear(PrintedAt(after, 7, 20), Qt::white)) << PrintedName(PrintedAt(after, 7, 20));
    EXPECT_EQ(std::pair(image->ImgWidth(), image->ImgHeight()), std::pair(200, 300));

    const QString saved = dir.filePath(QStringLiteral("saved.json"));
    doc.SaveToFile(saved, TZORExt::lfJSON);
    const nlohmann::ordered_json record =
        nlohmann::ordered_json::parse(FileBytes(saved).toStdString()).at("Items").at(0);
    EXPECT_EQ(record.at("ImgWidth"), 200);
    EXPECT_EQ(record.at("ImgHeight"), 300);
    if (c.embedded) {
      const QImage held =
          QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(record.at("Img").get<std::string>())));
      EXPECT_EQ(held.size(), QSize(200, 300));
      EXPECT_TRUE(!held.isNull() && PrintedNear(held.pixel(100, 150), Qt::blue));
    } else {
      EXPECT_EQ(record.at("File").get<std::string>(), "tall.png");
    }
  }
}

// A picture turned a quarter, a half or three quarters, with no filter,
// prints turned as the design surface shows it: its red corner lands where
// the turn puts it.
TEST(PicturePrint, QuarterTurnsPrintTurned)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  QTemporaryDir dir;
  TKorvaneFMX doc;
  PrintedLabel(doc, dir, 130, 40);
  const QByteArray picture = PrintedPictureBytes(CornerPicture(400, 300));
  // Boxes of the picture's proportions as turned, side by side.
  const TZORAngle angles[] = {TZORAngle::ag0, TZORAngle::ag90, TZORAngle::ag180, TZORAngle::ag270};
  std::vector<QRectF> boxes;
  for (const TZORAngle angle : angles) {
    const bool quarter = static_cast<int>(angle) % 2 == 1;
    boxes.emplace_back(5 + 31.0 * boxes.size(), 5, quarter ? 18 : 24, quarter ? 24 : 18);
    PrintedImage(doc, dir, boxes.back(), picture).SetAngle(angle);
  }
  const QImage page = PrintedPage(doc, dir, QStringLiteral("turns.pdf"));
  ASSERT_FALSE(page.isNull());
  for (std::size_t i = 0; i < boxes.size(); ++i)
    EXPECT_EQ(PrintedLook(page, boxes[i]), ExpectedLook(angles[i], false)) << "turn " << i;
}

// Two items holding the same bytes, the first turned, filtered or in a
// small box: each prints in its own form (turned or not, grey or in
// colour) and, wherever it is drawn, from a picture of 600 pixels an inch
// or more (poppler's list of the PDF's images), never from the small box's
// decode or form.
TEST(PicturePrint, ItemsSharingBytesPrintEachItsOwnForm)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  // 800 x 600 pixels: 677 an inch over the large box (30 x 22.5 mm, the
  // whole picture), decoded at two eighths for the small one (6 x 4.5 mm).
  const QByteArray picture = PrintedPictureBytes(CornerPicture(800, 600));
  struct TShown {
    TZORAngle angle;
    TZORImgFilter filter;
    bool small;
  };
  constexpr TShown kPlainLarge{TZORAngle::ag0, TZORImgFilter::ifNone, false};
  const struct {
    const char* name;
    TShown first, second;
  } cases[] = {
      {"turned, then plain", {TZORAngle::ag90, TZORImgFilter::ifNone, false}, kPlainLarge},
      {"grey, then plain", {TZORAngle::ag0, TZORImgFilter::ifGrayScale, false}, kPlainLarge},
      {"small, then large", {TZORAngle::ag0, TZORImgFilter::ifNone, true}, kPlainLarge},
      {"turned small, then turned large",
       {TZORAngle::ag270, TZORImgFilter::ifNone, true},
       {TZORAngle::ag270, TZORImgFilter::ifNone, false}},
      {"turned, then grey",
       {TZORAngle::ag90, TZORImgFilter::ifNone, false},
       {TZORAngle::ag0, TZORImgFilter::ifGrayScale, false}},
  };
  TKVNPictureCache& cache = TKVNPictureCache::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    TKorvaneFMX doc;
    PrintedLabel(doc, dir, 80, 40);
    std::vector<QRectF> boxes;
    for (const TShown& shown : {c.first, c.second}) {
      const bool quarter = static_cast<int>(shown.angle) % 2 == 1;
      const double w = shown.small ? 6 : 30, h = shown.small ? 4.5 : 22.5;
      boxes.emplace_back(5 + 40.0 * boxes.size(), 5, quarter ? h : w, quarter ? w : h);
      TKVNBaseImage& image = PrintedImage(doc, dir, boxes.back(), picture);
      image.SetAngle(shown.angle);
      image.SetFilter(shown.filter);
    }
    // Nothing kept from the case before: the first item's decode and form
    // are the first made.
    cache.Clear();
    const QImage page = PrintedPage(doc, dir, QStringLiteral("shared.pdf"));
    ASSERT_FALSE(page.isNull());
    const std::vector<TPdfImage> images = PdfImages(dir.filePath(QStringLiteral("shared.pdf")));
    ASSERT_EQ(images.size(), 2u);
    const TShown* shown[] = {&c.first, &c.second};
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(PrintedLook(page, boxes[i]), ExpectedLook(shown[i]->angle, shown[i]->filter != TZORImgFilter::ifNone))
          << "item " << i + 1;
      EXPECT_GE(std::min(images[i].PpiX, images[i].PpiY), 600) << "item " << i + 1;
    }
  }
}

// A background layer embedding its picture from a file (Embedded on, only
// a file name) takes the picture in at its own size, whatever size the
// label shows it at.
TEST(PicturePrint, ABackgroundEmbeddedFromAFileKeepsItsFullSize)
{
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("back.png"));
  CornerPicture(400, 300).save(file, "PNG");
  TKorvaneFMX doc;
  PrintedLabel(doc, dir, 40, 30);
  const TKVNLayer& layer = PrintedBackground(doc, true, QByteArray(), file);
  ASSERT_TRUE(layer.ImageBytes().isEmpty());
  // The surface at 100 dpi shows it 157 pixels across.
  PaintImage(QSize(160, 120), 100, TZORDrawState::dsLabel, [&](TKVNDraw& d) { doc.DrawBackImage(*d.kC, d); });
  const QImage held = QImage::fromData(layer.ImageBytes());
  EXPECT_EQ(held.size(), QSize(400, 300));
  EXPECT_TRUE(!held.isNull() && PrintedNear(held.pixel(100, 75), Qt::red) &&
              PrintedNear(held.pixel(300, 225), Qt::yellow));
}

// The background printed on a 100 x 40 mm label from a 2600 x 1040 picture:
// decoded whole, 660 pixels an inch where it is drawn, which poppler's list
// of the PDF's images reads.
TEST(PicturePrint, APrintedBackgroundIsSharpEnoughForPaper)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("wide-back.png"));
  CornerPicture(2600, 1040).save(file, "PNG");
  TKorvaneFMX doc;
  PrintedLabel(doc, dir, 100, 40);
  PrintedBackground(doc, false, QByteArray(), file);
  const QImage page = PrintedPage(doc, dir, QStringLiteral("back.pdf"));
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(PrintedLook(page, QRectF(0, 0, 100, 40)), ExpectedLook(TZORAngle::ag0, false));
  const std::vector<TPdfImage> images = PdfImages(dir.filePath(QStringLiteral("back.pdf")));
  ASSERT_EQ(images.size(), 1u);
  EXPECT_GE(std::min(images[0].PpiX, images[0].PpiY), 600);
}

// The background printed, then given another picture: the next print shows
// the new one. The new bytes may be as long as the old (two BMPs of one
// size), or the layer may take another file in their place.
TEST(PicturePrint, ABackgroundGivenAnotherPicturePrintsTheNewOne)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  const QByteArray red = PrintedPictureBytes(SolidPicture(200, 150, Qt::red), "BMP");
  const QByteArray blue = PrintedPictureBytes(SolidPicture(200, 150, Qt::blue), "BMP");
  ASSERT_EQ(red.size(), blue.size());
  const struct {
    const char* name;
    bool newFile;  // else new bytes
  } cases[] = {{"bytes of the same length", false}, {"another file", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    TKorvaneFMX doc;
    PrintedLabel(doc, dir, 40, 30);
    TKVNLayer& layer = PrintedBackground(doc, true, red);
    const QImage before = PrintedPage(doc, dir, QStringLiteral("back-before.pdf"));
    ASSERT_FALSE(before.isNull());
    EXPECT_TRUE(PrintedNear(PrintedAt(before, 20, 15), Qt::red)) << PrintedName(PrintedAt(before, 20, 15));
    if (c.newFile) {
      const QString file = dir.filePath(QStringLiteral("blue.bmp"));
      SolidPicture(200, 150, Qt::blue).save(file, "BMP");
      layer.SetFileImg(file);
    } else {
      layer.SetImageBytes(blue);
    }
    const QImage after = PrintedPage(doc, dir, QStringLiteral("back-after.pdf"));
    ASSERT_FALSE(after.isNull());
    EXPECT_TRUE(PrintedNear(PrintedAt(after, 20, 15), Qt::blue)) << PrintedName(PrintedAt(after, 20, 15));
  }
}
