// The image renderer: decoding the four picture formats (and refusing broken
// files), pictures of the sizes cameras take and those past the decoder's
// bound, a picture that cannot be read named on a run's pages, the
// proportional fit inside the padded frame, quarter turns, and files a
// document names outside its image folder.

#include "document/measure.h"
#include "render/image_renderer.h"
#include "render/picture_cache.h"
#include "render/picture_reader.h"
#include "render/render_frame.h"
#include "render/support/render_test_support.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QDir>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int kDpi = 200;

QString Data(const QString& aName) { return TestDataPath(QStringLiteral("images/") + aName); }

TKVNImage& AddImage(TRenderDocument& aDoc, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  auto* image = TKVNBaseItem::Create<TKVNImage>(aDoc, false);
  image->SetBase(1, x1, y1);
  image->SetBase(2, x2, y2);
  image->CalcBounds();
  return *image;
}

bool Reddish(QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; }
bool Bluish(QRgb c) { return qBlue(c) > 180 && qRed(c) < 80 && qGreen(c) < 80; }
bool White(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }

}  // namespace

TEST(ImageRenderer, DecodesEachFormatAndTreatsBrokenFilesAsNoPicture)
{
  struct Case {
    const char* file;
    bool decodes;
  };
  const Case cases[] = {{"two.png", true},       {"two.jpg", true},    {"two.gif", true},
                        {"two.bmp", true},       {"truncated.png", false}, {"empty.png", false}};
  for (const Case& c : cases) {
    for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
      TRenderDocument doc;
      doc.SetLabelMM(50, 30);
      TKVNImage& image = AddImage(doc, 5000, 5000, 45000, 25000);
      image.LoadStream(FileBytes(Data(QString::fromLatin1(c.file))));
      TRenderOptions options;
      options.State = state;
      const QImage out = RenderToImage(doc, kDpi, options);
      if (state == TZORDrawState::dsPreview) {
        EXPECT_EQ(image.ImgWidth(), c.decodes ? 40 : 0) << c.file;
        EXPECT_EQ(image.ImgHeight(), c.decodes ? 20 : 0) << c.file;
      }
      // Left half red, right half blue, or nothing at all.
      EXPECT_EQ(Reddish(ProbeAt(out, 15000, 15000, kDpi)), c.decodes) << c.file;
      EXPECT_EQ(Bluish(ProbeAt(out, 35000, 15000, kDpi)), c.decodes) << c.file;
      if (!c.decodes) EXPECT_EQ(InkCount(out, out.rect(), 250), 0) << c.file;
    }
  }
}

// Every picture is decoded through one reader, whether an item or a layer
// holds its bytes or names its file. A picture of the size cameras take
// reads whole, past the 128 MB of pixels Qt refuses by default; one whose
// header announces more pixels than the bound (past 2^31 too, which an
// `int` product would wrap) is refused as too large before any pixel is
// decoded, and so is one whose decoder would need more memory than the
// budget (a progressive JPEG keeps every coefficient of the picture until
// its last scan); one that does not decode is damaged. A picture at the
// bound reads at an eighth of its size with no whole-size buffer. Each
// refusal reads as a sentence, naming the file when there is one.
TEST(PictureReader, ReadsPicturesOfCameraSizesAndRefusesTooLargeOrDamagedOnes)
{
  QTemporaryDir dir;
  // 7000 x 7000 pixels, 196 MB decoded: decoded once, from its file.
  const QString photo = MakePictureFiles(dir.filePath(QStringLiteral("photo")), 7000, 7000).Good;
  const TPictureFiles files = MakePictureFiles(dir.filePath(QStringLiteral("small")));
  const QString empty = dir.filePath(QStringLiteral("empty.png"));
  QFile(empty).open(QIODevice::WriteOnly);
  const auto write = [&](const char* aName, const QByteArray& aBytes) {
    const QString path = dir.filePath(QLatin1String(aName));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(aBytes) == aBytes.size());
    return path;
  };
  const QByteArray png = FileBytes(files.Good);
  // A few hundred bytes each, announcing what their pixels are not.
  const QString atBound = write("bound.jpg", JpegAnnouncing(RedBlueJpeg(16, 16), 16384, 16384));
  const QString pastBound = write("past.png", PngAnnouncing(png, 16385, 16384));
  const QString pastInt = write("int.png", PngAnnouncing(png, 50000, 50000));
  const QString coefficients =
      write("progressive.jpg", JpegAnnouncing(RedBlueJpeg(16, 16, true), 16384, 16384, true));
  struct Case {
    QString file;
    bool asBytesToo;
    TPictureFault fault;
    QSize size;  // what the picture announced, when it is read or too large
    const char* says;
    int eighths = kWholePicture;
    bool colours = true;  // red left, blue right
  };
  const Case cases[] = {
      {photo, false, TPictureFault::pfNone, QSize(7000, 7000), ""},
      {files.Good, true, TPictureFault::pfNone, QSize(120, 80), ""},
      {files.Huge, true, TPictureFault::pfTooLarge, QSize(kHugeSide, kHugeSide), "too large: 20000 x 20000 pixels"},
      {atBound, false, TPictureFault::pfNone, QSize(16384, 16384), "", 1, false},
      {pastBound, true, TPictureFault::pfTooLarge, QSize(16385, 16384), "too large: 16385 x 16384 pixels, more than"},
      {pastInt, true, TPictureFault::pfTooLarge, QSize(50000, 50000), "too large: 50000 x 50000 pixels, more than"},
      {coefficients, true, TPictureFault::pfTooLarge, QSize(16384, 16384),
       "too large: 16384 x 16384 pixels would take 1568 MB to read, more than the 1024 MB", 1},
      {files.Cut, true, TPictureFault::pfDamaged, QSize(), "damaged"},
      {files.Text, true, TPictureFault::pfDamaged, QSize(), "damaged"},
      {empty, true, TPictureFault::pfDamaged, QSize(), "damaged"},
  };
  for (const Case& c : cases) {
    for (const bool fromFile : {true, false}) {
      if (!fromFile && !c.asBytesToo) continue;
      SCOPED_TRACE(QFileInfo(c.file).fileName().toStdString() + (fromFile ? " as a file" : " as bytes"));
      const TPictureRead read =
          fromFile ? DecodePictureFile(c.file, c.eighths) : DecodePicture(FileBytes(c.file), c.eighths);
      EXPECT_EQ(read.Fault, c.fault);
      EXPECT_EQ(read.Image.isNull(), c.fault != TPictureFault::pfNone);
      if (c.fault != TPictureFault::pfDamaged) {
        EXPECT_EQ(read.Size, c.size);
      }
      if (!read.Image.isNull()) {
        const QSize decoded = EighthsSize(c.size, c.eighths);
        EXPECT_EQ(read.Image.size(), decoded);
        if (c.colours) {
          EXPECT_TRUE(Reddish(read.Image.pixel(1, decoded.height() / 2)));
          EXPECT_TRUE(Bluish(read.Image.pixel(decoded.width() - 2, decoded.height() / 2)));
        }
      }
      const QString text = PictureFaultText(read, fromFile ? c.file : QString());
      EXPECT_EQ(text.isEmpty(), c.fault == TPictureFault::pfNone) << text.toStdString();
      EXPECT_TRUE(text.contains(QLatin1String(c.says))) << text.toStdString();
      if (fromFile && !text.isEmpty()) {
        EXPECT_TRUE(text.contains(c.file)) << text.toStdString();
      }
    }
  }
}

// An image whose bytes cannot be read (broken off, or announcing more pixels
// than the bound) draws and prints nothing and keeps the size its record
// gave, which a save writes again; every page of a run (previewed,
// exported, printed) names it and says why, the design surface keeps no
// list.
TEST(ImageRenderer, APictureThatCannotBeReadKeepsItsSizeAndIsNamedOnThePage)
{
  QTemporaryDir dir;
  const TPictureFiles files = MakePictureFiles(dir.path());
  const struct {
    QString file;
    const char* says;
  } pictures[] = {{files.Cut, "damaged"}, {files.Huge, "too large"}};
  for (const auto& picture : pictures) {
    for (const TZORDrawState state :
         {TZORDrawState::dsLabel, TZORDrawState::dsPreview, TZORDrawState::dsExport, TZORDrawState::dsPrint}) {
      SCOPED_TRACE(QFileInfo(picture.file).fileName().toStdString() + ", state " +
                   std::to_string(static_cast<int>(state)));
      TRenderDocument doc;
      doc.SetLabelMM(50, 30);
      TKVNImage& image = AddImage(doc, 5000, 5000, 45000, 25000);
      image.LoadStream(FileBytes(picture.file));
      image.SetImageSize(120, 80);  // as its record gave it
      QStringList problems;
      const QImage out = PaintImage(LabelPixels(doc, kDpi), kDpi, state, [&](TKVNDraw& d) {
        d.SetResolution(kDpi, kDpi, 1);
        kvnrender::DrawItems(d, doc, {});
        problems = d.Problems;
      });
      EXPECT_EQ(InkCount(out, out.rect(), 250), 0);
      EXPECT_EQ(std::pair(image.ImgWidth(), image.ImgHeight()), std::pair(120, 80));
      if (state == TZORDrawState::dsLabel) {
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        continue;
      }
      ASSERT_EQ(problems.size(), 1) << problems.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(problems[0].startsWith(image.ID() + QStringLiteral(": "))) << problems[0].toStdString();
      EXPECT_TRUE(problems[0].contains(QLatin1String(picture.says))) << problems[0].toStdString();
    }
  }
}

// A picture is decoded at the eighths of its own size that fill its box on
// paper at 600 dpi (the box through the drawing scale, turned with the
// item, the picture fitted inside it or stretched over it), never more than
// its own: the preview scales its copy from the one picture the printer
// draws, and the record keeps the picture's own size. A box resized within its eighth
// decodes nothing again, a larger one decodes larger and the smaller gives
// way, and a smaller box after it draws from the larger.
TEST(ImageRenderer, APictureIsDecodedAtTheSizeItsBoxTakesOnPaper)
{
  QTemporaryDir dir;
  const QByteArray picture = FileBytes(MakePictureFiles(dir.path(), 2000, 1000).Good);
  TKVNPictureCache& cache = TKVNPictureCache::Instance();
  const struct {
    const char* name;
    double w, h;  // the box, millimetres
    TZORAngle angle;
    bool keepRatio;
    std::int64_t scale;
    QSize decoded;
  } cases[] = {
      // 472 x 236 pixels at 600 dpi: 0.236 of the picture, two eighths.
      {"small box", 20, 10, TZORAngle::ag0, true, 1, QSize(500, 250)},
      {"larger box", 60, 30, TZORAngle::ag0, true, 1, QSize(1500, 750)},
      {"box past the picture", 100, 50, TZORAngle::ag0, true, 1, QSize(2000, 1000)},
      // Upright box, picture turned a quarter: 945 x 472 pixels along it.
      {"turned", 20, 40, TZORAngle::ag90, true, 1, QSize(1000, 500)},
      // Fitted, the wide box leaves the picture 236 pixels high; stretched,
      // it takes 1417 across.
      {"fitted in a wide box", 60, 10, TZORAngle::ag0, true, 1, QSize(500, 250)},
      {"stretched over a wide box", 60, 10, TZORAngle::ag0, false, 1, QSize(1500, 750)},
      // A drawing at 1:10: 200 x 100 mm drawn are 20 x 10 mm on paper.
      {"drawing scale", 200, 100, TZORAngle::ag0, true, 10, QSize(500, 250)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cache.Clear();
    TRenderDocument doc;
    doc.SetLabelMM(120, 60);
    if (c.scale != 1) doc.SetEditorMode(TZOREditorMode::emDrawing);
    doc.Measure()->SetDrawScale(c.scale);
    ASSERT_EQ(doc.Measure()->DrawScale(), c.scale);
    TKVNImage& image = AddImage(doc, 0, 0, static_cast<std::int64_t>(c.w * 1000), static_cast<std::int64_t>(c.h * 1000));
    image.LoadStream(picture);
    image.SetAngle(c.angle);
    image.SetAspectRatio(c.keepRatio);
    for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
      TRenderOptions options;
      options.State = state;
      RenderToImage(doc, 50, options);
    }
    EXPECT_EQ(cache.Stats().Held, std::vector<QSize>{c.decoded});
    EXPECT_EQ(cache.Stats().Decodes, 1);
    EXPECT_EQ(std::pair(image.ImgWidth(), image.ImgHeight()), std::pair(2000, 1000));
  }

  cache.Clear();
  TRenderDocument doc;
  doc.SetLabelMM(120, 60);
  TKVNImage& image = AddImage(doc, 0, 0, 20000, 10000);
  image.LoadStream(picture);
  const auto drawnAt = [&](std::int64_t aWidth, std::int64_t aHeight) {
    image.SetBase(2, aWidth, aHeight);
    image.CalcBounds();
    TRenderOptions print;
    print.State = TZORDrawState::dsPrint;
    RenderToImage(doc, 50, print);
    return std::pair(cache.Stats().Decodes, cache.Stats().Held);
  };
  using THeld = std::vector<QSize>;
  EXPECT_EQ(drawnAt(20000, 10000), std::pair(std::int64_t{1}, THeld{QSize(500, 250)}));
  EXPECT_EQ(drawnAt(21000, 10500), std::pair(std::int64_t{1}, THeld{QSize(500, 250)}));
  EXPECT_EQ(drawnAt(60000, 30000), std::pair(std::int64_t{2}, THeld{QSize(1500, 750)}));
  EXPECT_EQ(drawnAt(20000, 10000), std::pair(std::int64_t{2}, THeld{QSize(1500, 750)}));
}

TEST(ImageRenderer, ProportionalFitLiesInsideThePaddedFrame)
{
  // A 2:1 picture in a 60 x 40 mm rectangle frame with 5 mm padding and no
  // pen: the padded box is 50 x 30 mm, the picture 50 x 25 mm, centred: it
  // spans y = 12.5 .. 37.5 mm of the label (box top at 5 mm).
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    TRenderDocument doc;
    doc.SetLabelMM(70, 50);
    TKVNImage& image = AddImage(doc, 5000, 5000, 65000, 45000);
    image.LoadStream(FileBytes(Data(QStringLiteral("two.png"))));
    image.SetFrame(TZORFrame::pfRectangle);
    image.SetFilled(false);
    image.SetPenWidth(0);
    image.SetPadding(5);
    TRenderOptions options;
    options.State = state;
    const QImage out = RenderToImage(doc, kDpi, options);
    EXPECT_TRUE(White(ProbeAt(out, 20000, 12000, kDpi)));
    EXPECT_TRUE(Reddish(ProbeAt(out, 20000, 13000, kDpi)));
    EXPECT_TRUE(Bluish(ProbeAt(out, 50000, 37000, kDpi)));
    EXPECT_TRUE(White(ProbeAt(out, 50000, 38000, kDpi)));
    // Left and right edges inside the padding.
    EXPECT_TRUE(White(ProbeAt(out, 9500, 25000, kDpi)));
    EXPECT_TRUE(Reddish(ProbeAt(out, 10500, 25000, kDpi)));
    EXPECT_TRUE(Bluish(ProbeAt(out, 59500, 25000, kDpi)));
    EXPECT_TRUE(White(ProbeAt(out, 60500, 25000, kDpi)));
  }
}

TEST(ImageRenderer, QuarterTurnPutsTheLeftHalfAtTheBottom)
{
  TRenderDocument doc;
  doc.SetLabelMM(40, 60);
  TKVNImage& image = AddImage(doc, 10000, 10000, 30000, 50000);  // 20 x 40 mm
  image.LoadStream(FileBytes(Data(QStringLiteral("two.png"))));
  image.SetAngle(TZORAngle::ag90);
  const QImage out = RenderToImage(doc, kDpi);
  // Turned a quarter anticlockwise, the red left half ends at the bottom.
  EXPECT_TRUE(Reddish(ProbeAt(out, 20000, 40000, kDpi)));
  EXPECT_TRUE(Bluish(ProbeAt(out, 20000, 20000, kDpi)));
}

// A view draws a picture scaled down smoothly, turned a quarter or not: a
// black and white checkerboard of single pixels, 1200 pixels across a
// 40 mm box shown at 96 dpi (151 pixels), is an even grey in both (sampled
// without smoothing, a turned one showed stripes of black and white).
TEST(ImageRenderer, AViewDrawsAPictureSmoothedTurnedOrNot)
{
  QImage board(1200, 1200, QImage::Format_RGB32);
  for (int y = 0; y < board.height(); ++y)
    for (int x = 0; x < board.width(); ++x) board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(board.save(&buffer, "PNG"));
  }
  for (const TZORAngle angle : {TZORAngle::ag0, TZORAngle::ag90, TZORAngle::ag180, TZORAngle::ag270}) {
    SCOPED_TRACE(static_cast<int>(angle));
    TRenderDocument doc;
    doc.SetLabelMM(50, 50);
    TKVNImage& image = AddImage(doc, 5000, 5000, 45000, 45000);
    image.LoadStream(png);
    image.SetAngle(angle);
    TRenderOptions view;
    view.State = TZORDrawState::dsLabel;
    const QImage out = RenderToImage(doc, 96, view);
    // Inside the box, away from its edges.
    int far = 0, seen = 0;
    for (int y = 30; y < 160; ++y)
      for (int x = 30; x < 160; ++x, ++seen) far += std::abs(qGray(out.pixel(x, y)) - 128) > 40;
    EXPECT_LT(far, seen / 100) << far << " of " << seen << " pixels far from grey";
  }
}

TEST(ImageRenderer, OnlyFilesInsideTheImageFolderAreRead)
{
  QTemporaryDir root;
  QDir(root.path()).mkdir(QStringLiteral("images"));
  QFile::copy(Data(QStringLiteral("two.png")), root.filePath(QStringLiteral("outside.png")));
  QFile::copy(Data(QStringLiteral("two.png")), root.filePath(QStringLiteral("images/inside.png")));
  struct Case {
    QString name;
    bool shown;
  };
  const Case cases[] = {{QStringLiteral("inside.png"), true},
                        {QStringLiteral("../outside.png"), false},
                        {root.filePath(QStringLiteral("outside.png")), false}};
  for (const Case& c : cases) {
    TRenderDocument doc;
    doc.SetLabelMM(50, 30);
    doc.SetImageFolder(root.filePath(QStringLiteral("images")));
    TKVNImage& image = AddImage(doc, 5000, 5000, 45000, 25000);
    // The record names the file; nothing is copied.
    TJSONValue json = image.WriteJson();
    json["File"] = c.name.toStdString();
    image.ReadJson(3200, json);
    const QImage out = RenderToImage(doc, kDpi);
    EXPECT_EQ(Reddish(ProbeAt(out, 15000, 15000, kDpi)), c.shown) << c.name.toStdString();
    // An embedded item takes the picture it showed into the document.
    EXPECT_EQ(!image.Bytes().isEmpty(), c.shown) << c.name.toStdString();
  }
}
