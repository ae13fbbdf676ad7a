// The image item model: anchors, picture files brought into the image
// folder, clamps, records with embedded bytes and SVG.

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "support/test_document.h"
#include "support/test_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Coordinates are thousandths of a millimetre. CalcBounds comes after both corners because the
// bounds depend on the pair. The tests use the item by reference and never delete it.
TTestImage& AddImage(TTestDocument& aDoc, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  auto* image = TKVNBaseItem::Create<TTestImage>(aDoc, false);
  image->SetBase(1, x1, y1);
  image->SetBase(2, x2, y2);
  image->CalcBounds();
  return *image;
}

QString Data(const QString& aName) { return TestDataPath(QStringLiteral("images/") + aName); }

}  // namespace

TEST(Image, AnchorsUnderTheCursor)
{
  // The box is 40 x 20 mm. The four expected positions fit a clockwise numbering from the top left
  // corner with four steps to a side: 1 is that corner, 7 the middle of the right side, 10 one
  // step past the bottom right corner, and 14 one step up the left side.
  TTestDocument doc;
  TTestImage& image = AddImage(doc, 10000, 10000, 50000, 30000);
  struct Case {
    std::int64_t x, y;
    std::int16_t pos;
    std::int64_t ax, ay;
  };
  const Case cases[] = {
      {10800, 10000, 1, 10000, 10000},  // 0.8 mm right of the corner
      {40000, 30500, 10, 40000, 30000}, // below the right quarter point of the bottom
      {50000, 20000, 7, 50000, 20000},
      {10000, 25000, 14, 10000, 25000},
  };
  for (const Case& c : cases) {
    // A fresh link for each case, so that a miss cannot pass on the values of the case before.
    TZOLink link;
    ASSERT_TRUE(image.CheckLink(c.x, c.y, link)) << c.pos;
    EXPECT_EQ(link.PosFrom, c.pos);
    EXPECT_EQ(std::make_pair(link.bX, link.bY), std::make_pair(c.ax, c.ay));
    EXPECT_EQ(link.ID, image.InID());
  }
  TZOLink none;
  // The middle of the box is 10 mm from the nearest side, far outside the reach of any anchor.
  EXPECT_FALSE(image.CheckLink(30000, 20000, none));
}

TEST(Image, PaddingAndRadiusAreHeldByTheHeight)
{
  TTestDocument doc;
  TTestImage& image = AddImage(doc, 0, 0, 40000, 20000);
  // Both values are reduced instead of refused. With a height of 20 mm, a padding of 10 becomes 5,
  // a quarter of the height, and a radius of 30 becomes 20, the whole height.
  image.SetPadding(10);
  EXPECT_FLOAT_EQ(image.Padding(), 5);
  image.SetRadio(30);
  EXPECT_FLOAT_EQ(image.Radio(), 20);
}

TEST(Image, ChosenFileIsCopiedIntoTheFolderWithoutLosingAnything)
{
  QTemporaryDir folder;
  TTestDocument doc;
  doc.SetImageFolder(folder.path());
  TTestImage& image = AddImage(doc, 0, 0, 40000, 20000);
  // The item needs a picture before the failing call, otherwise the check that nothing was lost
  // would prove nothing.
  image.LoadStream(FileBytes(Data("two.png")));
  // A source that cannot be read: the item keeps its picture.
  EXPECT_THROW(image.SetFileName(folder.filePath(QStringLiteral("missing/none.png"))), EInOutError);
  EXPECT_EQ(image.Bytes(), FileBytes(Data("two.png")));
  EXPECT_TRUE(image.FileName().isEmpty());

  image.SetFileName(Data("two.gif"));
  EXPECT_EQ(image.FileName(), QStringLiteral("two.gif"));
  EXPECT_EQ(image.ImageType(), TZORImgType::itGif);
  // Once a file is chosen the item refers to it by name, and the bytes embedded earlier are
  // dropped.
  EXPECT_TRUE(image.Bytes().isEmpty());
  EXPECT_EQ(FileBytes(folder.filePath(QStringLiteral("two.gif"))), FileBytes(Data("two.gif")));

  // Another picture of the same name does not replace the one in the folder.
  QTemporaryDir other;
  // BMP bytes under a GIF name give a file with the same name but other contents, so the
  // comparisons below can tell which picture ended up in which file.
  QFile::copy(Data("two.bmp"), other.filePath(QStringLiteral("two.gif")));
  image.SetFileName(other.filePath(QStringLiteral("two.gif")));
  EXPECT_EQ(image.FileName(), QStringLiteral("two_1.gif"));
  EXPECT_EQ(FileBytes(folder.filePath(QStringLiteral("two.gif"))), FileBytes(Data("two.gif")));
  EXPECT_EQ(FileBytes(folder.filePath(QStringLiteral("two_1.gif"))), FileBytes(Data("two.bmp")));
}

TEST(Image, EmbeddedBytesTravelInBothRecords)
{
  TTestDocument doc;
  TTestImage& image = AddImage(doc, 0, 0, 40000, 20000);
  QByteArray bytes = FileBytes(Data("two.bmp"));
  // The picture must be large enough for its text in the JSON record to run past the first line
  // break, which is expected after 76 characters.
  ASSERT_GT(bytes.size(), 1000);
  image.LoadStream(bytes);
  const TJSONValue json = image.WriteJson();
  const std::string img = json["Img"].get<std::string>();
  EXPECT_EQ(img.substr(76, 2), "\r\n");
  auto* fromJson = TKVNBaseItem::Create<TTestImage>(doc, false);
  fromJson->ReadJson(3200, json);
  EXPECT_EQ(fromJson->Bytes(), bytes);

  QByteArray record;
  {
    // The writer lives in its own block so that it is finished before the record is read.
    TZORBinaryWriter bW(&record);
    image.WriteData(bW);
  }
  for (const TZORReadType mode : {TZORReadType::rdNormal, TZORReadType::rdPreview}) {
    auto* r = TKVNBaseItem::Create<TTestImage>(doc, mode == TZORReadType::rdPreview);
    TZORBinaryReader bR(record);
    // The type code at the head of the record is taken off first, as ReadData starts after it.
    bR.ReadInt32();
    r->ReadData(3200, bR, mode);
    // A preview keeps no picture bytes but must still step over them, or whatever follows the item
    // would be read from the wrong place.
    EXPECT_TRUE(bR.AtEnd());
    EXPECT_EQ(r->Bytes(), mode == TZORReadType::rdPreview ? QByteArray() : bytes);
  }
  // A byte count beyond the record is refused before anything is allocated.
  QByteArray broken = record;
  // The picture bytes close the record and their four-byte count stands right before them. Setting
  // its highest byte to 0x7F gives a count of at least 2,130,706,432, which is still positive as a
  // signed number, so a test for negative counts alone would not catch it.
  const qsizetype countAt = broken.size() - bytes.size() - 4;
  broken[countAt + 3] = 0x7F;
  auto* r = TKVNBaseItem::Create<TTestImage>(doc, false);
  TZORBinaryReader bR(broken);
  bR.ReadInt32();
  EXPECT_THROW(r->ReadData(3200, bR, TZORReadType::rdNormal), EZORReadError);
  image.SetEmbeded(false);
  EXPECT_FALSE(image.WriteJson().contains("Img"));
}

TEST(Image, SvgWritesFiltersOnceAndNoPictureWithoutSize)
{
  TTestDocument doc;
  TTestImage& a = AddImage(doc, 0, 0, 40000, 20000);
  TTestImage& b = AddImage(doc, 0, 0, 40000, 20000);
  a.SetFilter(TZORImgFilter::ifGrayScale);
  b.SetFilter(TZORImgFilter::ifGrayScale);
  // Both items write into the same two lists, so a filter definition added twice would show up in
  // the count below.
  QStringList svg, defs;
  a.WriteSVG(svg, defs, TZORExportSVG::svCurUnitNoMed, 1, false);
  EXPECT_TRUE(svg.isEmpty());  // never decoded
  // The size is set by hand because nothing decodes the picture in this test, and without a size
  // no element is written.
  b.SetImageSize(40, 20);
  b.LoadStream(FileBytes(Data("two.png")));
  b.WriteSVG(svg, defs, TZORExportSVG::svCurUnitNoMed, 1, false);
  EXPECT_EQ(defs.join('\n').count(QStringLiteral("grayFilter")), 1);
  ASSERT_EQ(svg.size(), 1);
  EXPECT_TRUE(svg[0].contains(QStringLiteral("filter=\"url(#grayFilter)\"")));
}

TEST(Image, CropCircleClipsToTheSmallerSideInsidePenAndPadding)
{
  TTestDocument doc;
  TTestImage& image = AddImage(doc, 0, 0, 40000, 20000);
  image.SetFrame(TZORFrame::pfCropCircle);
  image.SetPenWidth(1);
  image.SetPadding(1);
  // Only the size is given and no bytes are loaded; that is enough for the clip circle to be
  // defined.
  image.SetImageSize(40, 20);
  QStringList svg, defs;
  image.WriteSVG(svg, defs, TZORExportSVG::svCurUnitNoMed, 1, false);
  // Radius 10 mm less 1 mm padding and half the 1 mm pen, centred in the box.
  EXPECT_TRUE(defs.join('\n').contains(QStringLiteral("cx=\"20\" cy=\"10\" r=\"8.50\""))) << defs.join('\n').toStdString();
}
