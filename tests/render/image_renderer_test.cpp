// The image renderer: decoding the four picture formats (and refusing broken
// files), pictures of the sizes cameras take and those past the decoder's
// bound, a picture that cannot be read named on a run's pages, the
// proportional fit inside the padded frame, quarter turns, and files a
// document names outside its image folder.

#include "render/image_renderer.h"
#include "render/picture_reader.h"
#include "render/render_frame.h"
#include "render/support/render_test_support.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QDir>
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
// header announces more pixels than the bound is refused as too large
// before any pixel is decoded; one that does not decode is damaged. Each
// refusal reads as a sentence, naming the file when there is one.
TEST(PictureReader, ReadsPicturesOfCameraSizesAndRefusesTooLargeOrDamagedOnes)
{
  QTemporaryDir dir;
  // 7000 x 7000 pixels, 196 MB decoded: decoded once, from its file.
  const QString photo = MakePictureFiles(dir.filePath(QStringLiteral("photo")), 7000, 7000).Good;
  const TPictureFiles files = MakePictureFiles(dir.filePath(QStringLiteral("small")));
  const QString empty = dir.filePath(QStringLiteral("empty.png"));
  QFile(empty).open(QIODevice::WriteOnly);
  struct Case {
    QString file;
    bool asBytesToo;
    TPictureFault fault;
    QSize size;  // what the picture announced, when it is read or too large
    const char* says;
  };
  const Case cases[] = {
      {photo, false, TPictureFault::pfNone, QSize(7000, 7000), ""},
      {files.Good, true, TPictureFault::pfNone, QSize(120, 80), ""},
      {files.Huge, true, TPictureFault::pfTooLarge, QSize(kHugeSide, kHugeSide), "too large: 20000 x 20000 pixels"},
      {files.Cut, true, TPictureFault::pfDamaged, QSize(), "damaged"},
      {files.Text, true, TPictureFault::pfDamaged, QSize(), "damaged"},
      {empty, true, TPictureFault::pfDamaged, QSize(), "damaged"},
  };
  for (const Case& c : cases) {
    for (const bool fromFile : {true, false}) {
      if (!fromFile && !c.asBytesToo) continue;
      SCOPED_TRACE(QFileInfo(c.file).fileName().toStdString() + (fromFile ? " as a file" : " as bytes"));
      const TPictureRead read = fromFile ? DecodePictureFile(c.file) : DecodePicture(FileBytes(c.file));
      EXPECT_EQ(read.Fault, c.fault);
      EXPECT_EQ(read.Image.isNull(), c.fault != TPictureFault::pfNone);
      if (c.fault != TPictureFault::pfDamaged) EXPECT_EQ(read.Size, c.size);
      if (!read.Image.isNull()) {
        EXPECT_EQ(read.Image.size(), c.size);
        EXPECT_TRUE(Reddish(read.Image.pixel(1, c.size.height() / 2)));
        EXPECT_TRUE(Bluish(read.Image.pixel(c.size.width() - 2, c.size.height() / 2)));
      }
      const QString text = PictureFaultText(read, fromFile ? c.file : QString());
      EXPECT_EQ(text.isEmpty(), c.fault == TPictureFault::pfNone) << text.toStdString();
      EXPECT_TRUE(text.contains(QLatin1String(c.says))) << text.toStdString();
      if (fromFile && !text.isEmpty()) EXPECT_TRUE(text.contains(c.file)) << text.toStdString();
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
