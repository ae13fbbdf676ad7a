// A document's pictures through the component: a few hundred bytes that
// announce the largest picture cost what their boxes show, items holding
// the same bytes share one decoded picture, a print run decodes a picture
// once for all its labels (and the PDF holds it once), a picture bound to a
// field prints each record's own, a view redraws pictures past the budget
// without decoding them again, a picture too costly to re-encode is
// embedded as its file's bytes, and a linked file shows as it was read.

#include "component/korvane.h"
#include "component/support/label_sheet.h"
#include "document/data.h"
#include "document/data_entries.h"
#include "document/dataset.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "foundation/interfaces.h"
#include "items/geometry/image.h"
#include "render/picture_cache.h"
#include "render/picture_reader.h"
#include "render/support/render_test_support.h"
#include "support/external_tool.h"
#include "support/picture_headers.h"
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

// The JPEG aJpeg as another file of the same picture: a comment segment
// after its start, so that its digest differs and it decodes alike.
QByteArray WithComment(const QByteArray& aJpeg, const QByteArray& aText)
{
  const auto length = static_cast<std::uint16_t>(aText.size() + 2);
  QByteArray comment("\xFF\xFE", 2);
  comment.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF)).append(aText);
  return aJpeg.left(2) + comment + aJpeg.mid(2);
}

// Whether aSeen is aWant, give or take what a JPEG or a scaling changes.
bool Near(QRgb aSeen, QColor aWant)
{
  return std::abs(qRed(aSeen) - aWant.red()) < 24 && std::abs(qGreen(aSeen) - aWant.green()) < 24 &&
         std::abs(qBlue(aSeen) - aWant.blue()) < 24;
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

// Eight 6000 x 6000 pictures in boxes of 260 mm take 144 MB each decoded
// for paper at 600 dpi, more than decoded pictures may take at once. A view
// draws them from copies at the size it shows them, kept for the next
// draws: a second draw with nothing changed decodes nothing and shows the
// same (drawing from the decodes for paper, each draw gave back every
// picture just before the next asked for it again, and decoded all eight).
TEST(DocumentPictures, AViewRedrawsPicturesPastTheBudgetWithoutDecodingThemAgain)
{
  TKVNPictureCache& cache = TKVNPictureCache::Instance();
  cache.Clear();
  QImage plain(6000, 6000, QImage::Format_RGB32);
  plain.fill(QColor(40, 90, 200));
  const QByteArray jpeg = JpegBytes(plain);
  plain = QImage();
  ASSERT_GT(8 * std::int64_t{6000} * 6000 * 4, kPictureMemory);
  {
    TKorvaneFMX doc;
    doc.Measure()->SetPaperSizeMM(1100, 560);
    doc.Measure()->SetLabelSizeMM(1100, 560);
    for (int i = 0; i < 8; ++i)
      HoldingPicture(doc, 5000 + (i % 4) * 270000, 5000 + (i / 4) * 270000, 260000, 260000,
                     WithComment(jpeg, QByteArray::number(i)));
    doc.ReadPictures();
    for (const TZORDrawState state : {TZORDrawState::dsLabel, TZORDrawState::dsPreview}) {
      SCOPED_TRACE(static_cast<int>(state));
      TRenderOptions view;
      view.State = state;
      const QImage first = RenderToImage(doc, 10, view);
      const std::int64_t decodes = cache.Stats().Decodes;
      const QImage second = RenderToImage(doc, 10, view);
      EXPECT_EQ(cache.Stats().Decodes, decodes);
      EXPECT_TRUE(second == first);
      for (int i = 0; i < 8; ++i) {
        const double x = 5 + (i % 4) * 270 + 130, y = 5 + (i / 4) * 270 + 130;
        EXPECT_TRUE(Near(second.pixel(static_cast<int>(x * 10 / 25.4), static_cast<int>(y * 10 / 25.4)),
                         QColor(40, 90, 200)))
            << i;
      }
    }
  }
  cache.Clear();
}

// A progressive JPEG whose whole decode passes what pictures may take (a
// grey one announcing 14000 x 13000 pixels: its coefficients and pixels
// would take 1.09 GB) cannot be re-encoded as PNG, though it can be drawn
// decoded at an eighth. An image item embedding its file, and a background
// layer embedding its own, take the file's bytes instead: a save writes
// them, and the document opened where the image folder is not finds the
// picture in itself, with no word of a missing file.
TEST(DocumentPictures, APictureTooCostlyToReencodeIsEmbeddedAsItsFilesBytes)
{
  QTemporaryDir dir;
  QImage grey(16, 16, QImage::Format_Grayscale8);
  grey.fill(128);
  const QByteArray costly = JpegAnnouncing(JpegBytes(grey, true), 14000, 13000);
  const TPictureRead whole = DecodePicture(costly);
  ASSERT_EQ(whole.Fault, TPictureFault::pfTooLarge);
  ASSERT_GT(whole.Cost, 0);
  const QString images = dir.filePath(QStringLiteral("Images"));
  ASSERT_TRUE(QDir().mkpath(images));
  const QString file = QDir(images).filePath(QStringLiteral("costly.jpg"));
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(costly);
  }
  const QString saved = dir.filePath(QStringLiteral("costly.json"));
  {
    TKorvaneFMX doc;
    doc.SetImageFolder(images);
    doc.Measure()->SetPaperSizeMM(60, 40);
    doc.Measure()->SetLabelSizeMM(60, 40);
    auto* image = dynamic_cast<TKVNBaseImage*>(doc.AddBaseImage(5000, 5000, 20000, 20000, false, file));
    ASSERT_NE(image, nullptr);
    TKVNLayer* layer = doc.AddLayer();
    layer->SetEmbeded(true);
    layer->SetFileImg(file);
    layer->SetOptions({TZOLayerOp::lopVisible, TZOLayerOp::lopImage});
    doc.ReadPictures();
    EXPECT_EQ(image->Bytes(), costly);
    EXPECT_EQ(image->ImageType(), TZORImgType::itJpeg);
    doc.BackImage();
    EXPECT_EQ(layer->ImageBytes(), costly);
    doc.SaveToFile(saved, TZORExt::lfJSON);
  }
  TKorvaneFMX moved;
  moved.SetImageFolder(dir.filePath(QStringLiteral("elsewhere")));
  moved.LoadFromFile(saved);
  moved.ReadPictures();
  EXPECT_TRUE(moved.LoadWarnings().isEmpty()) << moved.LoadWarnings().join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(moved.ItemsCount(), 1);
  const auto& image = dynamic_cast<const TKVNBaseImage&>(*moved.GetItem(1));
  EXPECT_EQ(image.Bytes(), costly);
  EXPECT_EQ(std::pair(image.ImgWidth(), image.ImgHeight()), std::pair(14000, 13000));
  EXPECT_EQ(moved.GetLayer(moved.IdxLayerBack())->ImageBytes(), costly);
  EXPECT_FALSE(moved.BackImage().isNull());
}

// An item linked to a picture file (Embedded off) shows the file as its
// reading found it, and an item embedding the same bytes its own: the file
// rewritten blue on disk and every decoded picture given back (as the
// budget does), both still print red, the background layer linked to the
// file too; removed from disk, the linked ones still print what they read.
// A new reading (the document opened again) shows what the file holds
// then, and names a file gone as missing, not as damaged.
TEST(DocumentPictures, ALinkedFileShowsAsItsReadingFoundIt)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  TKVNPictureCache& cache = TKVNPictureCache::Instance();
  QTemporaryDir dir;
  const QString images = dir.filePath(QStringLiteral("Images"));
  ASSERT_TRUE(QDir().mkpath(images));
  const QString file = QDir(images).filePath(QStringLiteral("linked.png"));
  const auto write = [&](QColor aColour) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(PlainPng(400, 300, aColour));
  };
  write(Qt::red);
  const QString saved = dir.filePath(QStringLiteral("linked.json"));
  const QString pdf = dir.filePath(QStringLiteral("linked.pdf"));
  // Label 120 x 40 mm: the linked item from 10 mm, the embedded one from
  // 40 mm, the background (right margin 30 mm) under both and alone after
  // them.
  const auto colours = [&](TKorvaneFMX& aDoc) {
    aDoc.PrintToPdf(pdf);
    const auto page = RasterisePdf(pdf, 50);
    std::vector<QRgb> seen;
    if (page)
      for (const double x : {22.0, 52.0, 80.0}) seen.push_back(page->pixel(static_cast<int>(x * 50 / 25.4), 40));
    return seen;
  };
  {
    TKorvaneFMX doc;
    doc.SetImageFolder(images);
    doc.Measure()->SetPaperSizeMM(120, 40);
    doc.Measure()->SetLabelSizeMM(120, 40);
    TKVNLayer* layer = doc.AddLayer();
    layer->SetEmbeded(false);
    layer->SetFileImg(file);
    layer->SetImgMarRight(30);
    layer->SetOptions({TZOLayerOp::lopVisible, TZOLayerOp::lopImage, TZOLayerOp::lopPrintBack});
    doc.SetActiveLayer(1);
    auto* linked = dynamic_cast<TKVNBaseImage*>(doc.AddBaseImage(10000, 5000, 20000, 15000, false, file));
    ASSERT_NE(linked, nullptr);
    linked->SetEmbeded(false);
    HoldingPicture(doc, 40000, 5000, 20000, 15000, FileBytes(file));
    doc.ReadPictures();
    std::vector<QRgb> seen = colours(doc);
    ASSERT_EQ(seen.size(), 3u);
    for (const QRgb c : seen) EXPECT_TRUE(Near(c, Qt::red)) << QColor(c).name().toStdString();

    write(Qt::blue);
    cache.Clear();
    seen = colours(doc);
    ASSERT_EQ(seen.size(), 3u);
    for (const QRgb c : seen) EXPECT_TRUE(Near(c, Qt::red)) << "rewritten: " << QColor(c).name().toStdString();
    EXPECT_TRUE(doc.PrintProblems().isEmpty()) << doc.PrintProblems().join(QLatin1Char('\n')).toStdString();

    QFile::remove(file);
    cache.Clear();
    seen = colours(doc);
    ASSERT_EQ(seen.size(), 3u);
    for (const QRgb c : seen) EXPECT_TRUE(Near(c, Qt::red)) << "removed: " << QColor(c).name().toStdString();
    EXPECT_TRUE(doc.PrintProblems().isEmpty()) << doc.PrintProblems().join(QLatin1Char('\n')).toStdString();
    write(Qt::blue);
    doc.SaveToFile(saved, TZORExt::lfJSON);
  }
  {
    TKorvaneFMX doc;
    doc.SetImageFolder(images);
    doc.LoadFromFile(saved);
    doc.ReadPictures();
    const std::vector<QRgb> seen = colours(doc);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(Near(seen[0], Qt::blue)) << QColor(seen[0]).name().toStdString();
    EXPECT_TRUE(Near(seen[1], Qt::red)) << QColor(seen[1]).name().toStdString();
    EXPECT_TRUE(Near(seen[2], Qt::blue)) << QColor(seen[2]).name().toStdString();
  }
  // Gone, and then a folder where it was: named, never as damaged.
  QFile::remove(file);
  for (const char* says : {"File does not exist", "cannot be read"}) {
    TKorvaneFMX doc;
    doc.SetImageFolder(images);
    doc.LoadFromFile(saved);
    doc.ReadPictures();
    colours(doc);
    const QString problems = doc.PrintProblems().join(QLatin1Char('\n'));
    EXPECT_TRUE(problems.contains(QLatin1String(says))) << problems.toStdString();
    EXPECT_FALSE(problems.contains(QLatin1String("damaged"))) << problems.toStdString();
    QDir().mkpath(file);
  }
}
