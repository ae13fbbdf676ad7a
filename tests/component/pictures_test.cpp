// A document's pictures through the component: a few hundred bytes that
// announce the largest picture cost what their boxes show, items holding
// the same bytes share one decoded picture, a print run decodes a picture
// once for all its labels (and the PDF holds it once), and a picture bound
// to a field prints each record's own.

#include "component/korvane.h"
#include "component/support/label_sheet.h"
#include "document/data.h"
#include "document/data_entries.h"
#include "document/dataset.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "foundation/interfaces.h"
#include "items/geometry/image.h"
#include "render/picture_cache.h"
#include "render/support/render_test_support.h"
#include "support/external_tool.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// An image item of the component holding aBytes in the box from (aX, aY),
// aW x aH micrometres (made from a small file, which the bytes replace).
TKVNBaseImage& HoldingPicture(TKorvaneFMX& aDoc, std::int64_t aX, std::int64_t aY, std::int64_t aW, std::int64_t aH,
                              const QByteArray& aBytes)
{
  static const QString seed = MakePictureFiles(TempPath(QStringLiteral("seed")), 8, 8).Good;
  auto* image = dynamic_cast<TKVNBaseImage*>(aDoc.AddBaseImage(aX, aY, aW, aH, false, seed));
  EXPECT_NE(image, nullptr);
  image->LoadStream(aBytes);
  return *image;
}

// A PNG of aColour alone.
QByteArray PlainPng(int aWidth, int aHeight, QColor aColour)
{
  QImage picture(aWidth, aHeight, QImage::Format_RGB32);
  picture.fill(aColour);
  const QString path = TempPath(QStringLiteral("plain-%1.png").arg(aColour.name().mid(1)));
  picture.save(path, "PNG");
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<QSize> Sorted(std::vector<QSize> aSizes)
{
  std::sort(aSizes.begin(), aSizes.end(), [](QSize a, QSize b) {
    return std::pair(a.width(), a.height()) < std::pair(b.width(), b.height());
  });
  return aSizes;
}

}  // namespace

// Two JPEGs of a few hundred bytes each announcing 16384 x 16384 pixels
// (whose whole decode would take 1 GiB each), the first held by six items:
// the document opens with no word (the pictures read, the decoder filling
// in what is missing), is drawn and printed, and each picture is decoded
// once, at the eighth of its size its 30 x 20 mm box needs at 600 dpi,
// shared by the items, the screen and the print. Every item keeps the
// picture's own size in its record.
TEST(DocumentPictures, PicturesAnnouncingTheBoundAreDecodedOnceAtTheirDrawnSize)
{
  TKVNPictureCache& cache = TKVNPictureCache::Instance();
  QTemporaryDir dir;
  const QByteArray first = JpegAnnouncing(RedBlueJpeg(16, 16), 16384, 16384);
  const QByteArray second = JpegAnnouncing(RedBlueJpeg(24, 16), 16384, 16384);
  ASSERT_LT(first.size() + second.size(), 2000);
  const QString saved = dir.filePath(QStringLiteral("announcing.json"));
  {
    TKorvaneFMX doc;
    doc.SetImageFolder(dir.filePath(QStringLiteral("Images")));
    doc.Measure()->SetPaperSizeMM(100, 80);
    doc.Measure()->SetLabelSizeMM(100, 80);
    for (int i = 0; i < 6; ++i) HoldingPicture(doc, (i % 3) * 32000, (i / 3) * 22000, 30000, 20000, first);
    HoldingPicture(doc, 0, 50000, 30000, 20000, second);
    doc.SaveToFile(saved, TZORExt::lfJSON);
  }
  cache.Clear();
  TKorvaneFMX read;
  read.SetImageFolder(dir.filePath(QStringLiteral("Images")));
  read.LoadFromFile(saved);
  EXPECT_TRUE(read.LoadWarnings().isEmpty()) << read.LoadWarnings().join(QLatin1Char('\n')).toStdString();
  read.ReadPictures();
  TRenderOptions preview;
  preview.State = TZORDrawState::dsPreview;
  RenderToImage(read, 100, preview);
  read.PrintToPdf(dir.filePath(QStringLiteral("announcing.pdf")));
  EXPECT_TRUE(read.PrintProblems().isEmpty()) << read.PrintProblems().join(QLatin1Char('\n')).toStdString();

  const TKVNPictureCache::TStats stats = cache.Stats();
  EXPECT_EQ(stats.Decodes, 2);
  EXPECT_EQ(Sorted(stats.Held), (std::vector<QSize>{QSize(2048, 2048), QSize(2048, 2048)}));
  ASSERT_EQ(read.ItemsCount(), 7);
  for (std::int32_t i = 1; i <= read.ItemsCount(); ++i) {
    const auto& image = dynamic_cast<const TKVNBaseImage&>(*read.GetItem(i));
    EXPECT_EQ(std::pair(image.ImgWidth(), image.ImgHeight()), std::pair(16384, 16384)) << i;
  }
}

// A run of 12 labels decodes its picture once, turned and filtered or not,
// and the PDF holds it once (one object drawn in every label, poppler's
// list of images says) at 600 dpi or more where it is drawn; every label
// shows it as the first one does (poppler's raster).
TEST(DocumentPictures, ARunDecodesAPictureOnceForAllItsLabels)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  TKVNPictureCache& cache = TKVNPictureCache::Instance();
  QTemporaryDir dir;
  const QByteArray photo = FileBytes(MakePictureFiles(dir.filePath(QStringLiteral("photo")), 1600, 1200).Good);
  const struct {
    const char* name;
    TZORAngle angle;
    TZORImgFilter filter;
  } cases[] = {{"as it is", TZORAngle::ag0, TZORImgFilter::ifNone},
               {"turned and grey", TZORAngle::ag180, TZORImgFilter::ifGrayScale}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TKorvaneFMX doc;
    doc.SetImageFolder(dir.filePath(QStringLiteral("Images")));
    labelsheet::SetUpCells(doc, 40, 30, 3, 4);
    doc.PrintInfo()->SetNumLabs(12);
    TKVNBaseImage& image = HoldingPicture(doc, 5000, 5000, 30000, 20000, photo);
    image.SetAngle(c.angle);
    image.SetFilter(c.filter);
    cache.Clear();
    const QString pdf = dir.filePath(QStringLiteral("run.pdf"));
    doc.PrintToPdf(pdf);
    EXPECT_EQ(cache.Stats().Decodes, 1);
    const std::vector<TPdfImage> images = PdfImages(pdf);
    ASSERT_EQ(images.size(), 12u);
    std::set<int> objects;
    for (const TPdfImage& i : images) {
      objects.insert(i.Object);
      EXPECT_GE(std::min(i.PpiX, i.PpiY), 600);
    }
    EXPECT_EQ(objects.size(), 1u);
    const auto page = RasterisePdf(pdf, 50);
    ASSERT_TRUE(page.has_value());
    const auto at = [&](double aX, double aY) {
      return page->pixel(static_cast<int>(aX * 50 / 25.4), static_cast<int>(aY * 50 / 25.4));
    };
    // Drawn 20 mm high and 26.7 wide, centred in the box from (5, 5) mm of
    // each cell: from 6.7 to 33.3 mm across.
    for (int cell = 0; cell < 12; ++cell) {
      const double x = (cell % 3) * 40, y = (cell / 3) * 30;
      const QRgb left = at(x + 12, y + 15), right = at(x + 28, y + 15);
      EXPECT_EQ(left, at(12, 15)) << cell;
      EXPECT_EQ(right, at(28, 15)) << cell;
      EXPECT_NE(left, right) << cell;
    }
  }
}

// An image bound to a picture field of the host's table prints each
// record's own picture, three records on one page, however many of them
// show the same one.
TEST(DocumentPictures, ABoundPicturePrintsEachRecordsOwn)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  QTemporaryDir dir;
  TKVNDataset table(QStringLiteral("Stock"));
  table.AddField(QStringLiteral("Photo"), TKVNFieldKind::fkBlob);
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::red};
  for (const QColor& colour : colours) table.AppendRecord({PlainPng(300, 200, colour)});
  TKorvaneFMX doc;
  doc.SetImageFolder(dir.filePath(QStringLiteral("Images")));
  labelsheet::SetUpCells(doc, 40, 30, 4, 1);
  TKVNData& data = *doc.Data();
  TKVNDatasetItem& entry = data.Datasets().Add();
  entry.SetCaption(QStringLiteral("Stock"));
  entry.SetDataset(&table);
  data.SetDataSel(QStringLiteral("Stock"));
  data.SetLinkData(true);
  TKVNBaseImage& image = HoldingPicture(doc, 5000, 5000, 30000, 20000, PlainPng(300, 200, Qt::black));
  image.SetData(TZORFillType::ftField, QStringLiteral("Photo"), QString());
  doc.CheckPrintData();
  const QString pdf = dir.filePath(QStringLiteral("bound.pdf"));
  doc.PrintToPdf(pdf);
  EXPECT_TRUE(doc.PrintProblems().isEmpty()) << doc.PrintProblems().join(QLatin1Char('\n')).toStdString();
  const auto page = RasterisePdf(pdf, 50);
  ASSERT_TRUE(page.has_value());
  for (int label = 0; label < 4; ++label) {
    const QRgb seen = page->pixel(static_cast<int>((label * 40 + 20) * 50 / 25.4), static_cast<int>(15 * 50 / 25.4));
    const QColor want = colours[label];
    EXPECT_TRUE(std::abs(qRed(seen) - want.red()) < 16 && std::abs(qGreen(seen) - want.green()) < 16 &&
                std::abs(qBlue(seen) - want.blue()) < 16)
        << label << ": " << QColor(seen).name().toStdString();
  }
}
