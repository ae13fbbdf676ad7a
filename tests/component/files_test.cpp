// Documents through the component: both forms by extension, the open
// document kept on every failed load, read-only files, unknown records, the
// deleted-item stream, and items copied between documents through the
// system clipboard.

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "foundation/act.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "foundation/msg.h"
#include "items/geometry/image.h"
#include "render/support/render_test_support.h"
#include "support/external_tool.h"
#include "support/test_document.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

void Fill(TKorvaneFMX& aDoc)
{
  aDoc.AddBaseRectangle(1000, 2000, 20000, 10000)->SetColor(0xFF0000FF);
  aDoc.AddBaseLine(0, 0, 15000, 7000);
  aDoc.AddBasePoint(3000, 4000);
}

void WriteBytes(const QString& aPath, const QByteArray& aBytes)
{
  QFile f(aPath);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(aBytes);
}

}  // namespace

TEST(ComponentFiles, BothFormsRoundTripByExtension)
{
  TKorvaneFMX doc;
  Fill(doc);
  for (const auto& [name, format] : {std::pair{QStringLiteral("doc.eti"), TZORExt::lfBin},
                                     std::pair{QStringLiteral("doc.json"), TZORExt::lfJSON}}) {
    const QString path = TempPath(name);
    doc.SetModified(true);
    doc.SaveToFile(path, format);
    EXPECT_FALSE(doc.Modified());
    TKorvaneFMX copy;
    copy.LoadFromFile(path);
    EXPECT_EQ(ItemsImage(copy), ItemsImage(doc)) << name.toStdString();
    EXPECT_FALSE(copy.Modified());
  }
  // The form follows the argument, not the name: a binary container under
  // a .json name starts with the version.
  const QString odd = TempPath(QStringLiteral("binary.json"));
  doc.SaveToFile(odd, TZORExt::lfBin);
  const QByteArray bytes = FileBytes(odd);
  ASSERT_GE(bytes.size(), 4);
  EXPECT_EQ(bytes.left(4), QByteArray::fromHex("800c0000"));  // 3200
}

TEST(ComponentFiles, FailedLoadsLeaveTheOpenDocumentAsItWas)
{
  TKorvaneFMX source;
  Fill(source);
  const QString good = TempPath(QStringLiteral("good.eti"));
  source.SaveToFile(good, TZORExt::lfBin);
  const QByteArray bytes = FileBytes(good);
  const QByteArray lastRecord = [&] {
    QByteArray r;
    TZORBinaryWriter w(&r);
    source.GetItem(3)->Write(w);
    return r;
  }();

  QByteArray unknownType = bytes;
  unknownType.replace(bytes.size() - lastRecord.size(), 4, QByteArray::fromHex("63000000"));  // type 99
  QByteArray hugeCount = bytes;
  // The item count before the three records.
  const qsizetype countAt = bytes.size() - ItemsImage(source).size() - 4;
  hugeCount.replace(countAt, 4, QByteArray::fromHex("ffffff7f"));

  struct Case {
    const char* name;
    QString file;
    QByteArray content;  // written when not empty
  };
  const Case cases[] = {
      {"unsupported extension", TempPath(QStringLiteral("doc.txt")), bytes},
      {"missing file", TempPath(QStringLiteral("missing.eti")), {}},
      {"truncated container", TempPath(QStringLiteral("cut.eti")), bytes.left(bytes.size() - 7)},
      {"unknown type code", TempPath(QStringLiteral("unknown.eti")), unknownType},
      {"impossible item count", TempPath(QStringLiteral("count.eti")), hugeCount},
      {"broken JSON", TempPath(QStringLiteral("broken.json")), QByteArray("{\"Version\": 3200, \"Items\": [")},
  };
  for (const Case& c : cases) {
    if (!c.content.isEmpty()) WriteBytes(c.file, c.content);
    TKorvaneFMX doc;
    doc.AddBaseRectangle(5, 5, 100, 100);
    doc.SetModified(true);
    const QByteArray image = ItemsImage(doc);
    EXPECT_THROW(doc.LoadFromFile(c.file), EZORReadError) << c.name;
    EXPECT_EQ(ItemsImage(doc), image) << c.name;
    EXPECT_TRUE(doc.Modified()) << c.name;
  }
}

TEST(ComponentFiles, ReadOnlyFilesLoad)
{
  TKorvaneFMX source;
  Fill(source);
  const QString path = TempPath(QStringLiteral("readonly.eti"));
  source.SaveToFile(path, TZORExt::lfBin);
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  TKorvaneFMX doc;
  doc.LoadFromFile(path);
  EXPECT_EQ(doc.ItemsCount(), 3);
}

TEST(ComponentFiles, StreamsRoundTripAndDeletedItemsComeBackLast)
{
  TKorvaneFMX doc;
  Fill(doc);
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  doc.SaveToStream(buffer);
  buffer.seek(0);
  TKorvaneFMX copy;
  copy.LoadFromStream(buffer);
  EXPECT_EQ(ItemsImage(copy), ItemsImage(doc));

  // A deleted item is re-created from its stream by undo.
  const std::int32_t id = doc.GetItem(1)->InID();
  doc.DeleteItem(doc.GetItem(1), true);
  ASSERT_EQ(doc.ItemsCount(), 2);
  doc.Undo();
  ASSERT_EQ(doc.ItemsCount(), 3);
  bool found = false;
  for (std::int32_t i = 1; i <= 3; ++i) found |= doc.GetItem(i)->InID() == id;
  EXPECT_TRUE(found);
}

namespace {

// Where a picture goes, through a file of either form or a stream, and
// back: each road saves the document and answers it read again.
struct TPictureRoad {
  const char* name;
  std::function<void(TKorvaneFMX&, const QString& aFolder)> keep;
  std::function<void(TKorvaneFMX&, const QString& aFolder)> read;
};

std::vector<TPictureRoad> PictureRoads()
{
  const auto file = [](const QString& aName, TZORExt aFormat) {
    return TPictureRoad{nullptr,
                        [=](TKorvaneFMX& aDoc, const QString& aFolder) {
                          aDoc.SaveToFile(QDir(aFolder).filePath(aName), aFormat);
                        },
                        [=](TKorvaneFMX& aDoc, const QString& aFolder) {
                          aDoc.LoadFromFile(QDir(aFolder).filePath(aName));
                        }};
  };
  auto eti = file(QStringLiteral("picture.eti"), TZORExt::lfBin);
  eti.name = "binary file";
  auto json = file(QStringLiteral("picture.json"), TZORExt::lfJSON);
  json.name = "JSON file";
  auto stream = std::make_shared<QByteArray>();
  TPictureRoad buffer{"stream",
                      [stream](TKorvaneFMX& aDoc, const QString&) {
                        QBuffer b(stream.get());
                        b.open(QIODevice::WriteOnly);
                        aDoc.SaveToStream(b);
                      },
                      [stream](TKorvaneFMX& aDoc, const QString&) {
                        QBuffer b(stream.get());
                        b.open(QIODevice::ReadOnly);
                        aDoc.LoadFromStream(b);
                      }};
  return {eti, json, buffer};
}

bool Reddish(QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; }
bool Bluish(QRgb c) { return qBlue(c) > 180 && qRed(c) < 80 && qGreen(c) < 80; }

// An image of a 120 x 80 picture ("good.png") in a document whose image
// folder is aRoot's "Images", set up further by aPrepare and kept on the
// road; then the picture file is taken from the folder and the document
// read back on the road. Answers the document read (its one item the
// image), or nullptr after a failure.
std::unique_ptr<TKorvaneFMX> ReadAfterPictureGone(const TPictureRoad& aRoad, const QString& aRoot,
                                                  const std::function<void(TKorvaneFMX&, TKVNBaseImage&)>& aPrepare)
{
  const TPictureFiles files = MakePictureFiles(QDir(aRoot).filePath(QStringLiteral("source")));
  const QString folder = QDir(aRoot).filePath(QStringLiteral("Images"));
  TKorvaneFMX doc;
  doc.SetImageFolder(folder);
  auto* made = dynamic_cast<TKVNBaseImage*>(doc.AddBaseImage(0, 0, 30000, 20000, false, files.Good));
  if (made == nullptr) {
    ADD_FAILURE() << "no image was made";
    return nullptr;
  }
  aPrepare(doc, *made);
  aRoad.keep(doc, aRoot);
  if (!QFile::remove(QDir(folder).filePath(QStringLiteral("good.png")))) {
    ADD_FAILURE() << "the picture was not in the image folder";
    return nullptr;
  }
  auto read = std::make_unique<TKorvaneFMX>();
  read->SetImageFolder(folder);
  aRoad.read(*read, aRoot);
  if (read->ItemsCount() != 1 || dynamic_cast<TKVNBaseImage*>(read->GetItem(1)) == nullptr) {
    ADD_FAILURE() << "the image did not come back";
    return nullptr;
  }
  return read;
}

}  // namespace

// An image made through the component and saved before anything drew it:
// the save holds its picture and the picture's size, so the document opens
// with the picture after its file in the image folder is gone.
TEST(ComponentFiles, ASaveHoldsEveryPictureDrawnOrNot)
{
  for (const TPictureRoad& road : PictureRoads()) {
    SCOPED_TRACE(road.name);
    QTemporaryDir dir;
    const auto read = ReadAfterPictureGone(road, dir.path(), [](TKorvaneFMX&, TKVNBaseImage&) {});
    ASSERT_NE(read, nullptr);
    const auto& image = dynamic_cast<const TKVNBaseImage&>(*read->GetItem(1));
    EXPECT_EQ(std::pair(image.ImgWidth(), image.ImgHeight()), std::pair(120, 80));
    EXPECT_FALSE(image.Bytes().isEmpty());
    // The picture is there: its file gone from the folder is no loss.
    EXPECT_TRUE(read->LoadWarnings().isEmpty()) << read->LoadWarnings().join(QLatin1Char('\n')).toStdString();
    // Qt's decoder finds the picture in what was saved: red left, blue right.
    const QImage out = RenderToImage(*read, 100);
    EXPECT_TRUE(Reddish(ProbeAt(out, 7500, 10000, 100)));
    EXPECT_TRUE(Bluish(ProbeAt(out, 22500, 10000, 100)));
  }
}

// A picture of the size cameras take (6000 x 6000 pixels: 144 MB decoded,
// past the 128 MB Qt refuses by default) chosen as a new image is taken into
// the image folder, read, embedded, printed where its box is (poppler's
// raster: red left, blue right) at 600 dpi or more, saved and opened again
// with no word, and drawn from the bytes the file holds.
TEST(ComponentFiles, APictureOfACamerasSizeIsTakenDrawnPrintedAndKept)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  QTemporaryDir dir;
  const QString photo = MakePictureFiles(dir.filePath(QStringLiteral("source")), 6000, 6000).Good;
  const QString folder = dir.filePath(QStringLiteral("Images"));
  const QString saved = dir.filePath(QStringLiteral("photo.eti"));
  const auto probes = [](const QImage& aPage, int aDpi) {
    const auto at = [&](double aX, double aY) {
      return aPage.pixel(static_cast<int>(aX * aDpi / 25.4), static_cast<int>(aY * aDpi / 25.4));
    };
    // The 30 x 30 mm box from (10, 5) mm.
    EXPECT_TRUE(Reddish(at(15, 20)));
    EXPECT_TRUE(Bluish(at(35, 20)));
    EXPECT_GT(qGray(at(5, 20)), 200);
  };
  {
    TKorvaneFMX doc;
    doc.SetImageFolder(folder);
    doc.Measure()->SetPaperSizeMM(50, 40);
    doc.Measure()->SetLabelSizeMM(50, 40);
    TKVNBaseItem* made = nullptr;
    ASSERT_NO_THROW(made = doc.AddBaseImage(10000, 5000, 30000, 30000, false, photo));
    auto* image = dynamic_cast<TKVNBaseImage*>(made);
    ASSERT_NE(image, nullptr);
    doc.ReadPictures();
    EXPECT_EQ(std::pair(image->ImgWidth(), image->ImgHeight()), std::pair(6000, 6000));
    EXPECT_TRUE(image->Bytes().startsWith("\x89PNG"));
    const QString pdf = dir.filePath(QStringLiteral("photo.pdf"));
    doc.PrintToPdf(pdf);
    EXPECT_TRUE(doc.PrintProblems().isEmpty()) << doc.PrintProblems().join(QLatin1Char('\n')).toStdString();
    const auto page = RasterisePdf(pdf, 100);
    ASSERT_TRUE(page.has_value());
    probes(*page, 100);
    // As sharp as paper takes: the picture in the PDF holds 600 pixels an
    // inch or more where it is drawn.
    const std::vector<TPdfImage> images = PdfImages(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_GE(std::min(images[0].PpiX, images[0].PpiY), 600);
    doc.SaveToFile(saved, TZORExt::lfBin);
  }
  TKorvaneFMX read;
  read.SetImageFolder(folder);
  read.LoadFromFile(saved);
  EXPECT_TRUE(read.LoadWarnings().isEmpty()) << read.LoadWarnings().join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(read.ItemsCount(), 1);
  const auto* image = dynamic_cast<const TKVNBaseImage*>(read.GetItem(1));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::pair(image->ImgWidth(), image->ImgHeight()), std::pair(6000, 6000));
  TRenderOptions preview;
  preview.State = TZORDrawState::dsPreview;
  probes(RenderToImage(read, 100, preview), 100);
}

// A picture the opening cannot show: its linked file gone from the image
// folder (named as a missing CSV file is), or the bytes the document holds
// broken off or announcing more pixels than any camera takes. The opening
// says which item and why; the item keeps the size its record holds, which
// the next save writes again with the bytes as they were; and a print names
// the picture whose bytes cannot be read among the run's problems.
TEST(ComponentFiles, APictureTheOpeningCannotShowIsNamedAndKeepsItsSize)
{
  const auto held = [](const char* aFile, bool aAnnounceHuge) {
    return [=](const QString& aRoot) {
      const QByteArray bytes = FileBytes(QDir(aRoot).filePath(QStringLiteral("source/") + QLatin1String(aFile)));
      return aAnnounceHuge ? PngAnnouncing(bytes, kHugeSide, kHugeSide) : bytes;
    };
  };
  const struct {
    const char* name;
    // The bytes the saved record holds with the size 120 x 80; none: the
    // item names its file and holds no bytes.
    std::function<QByteArray(const QString& aRoot)> bytes;
    QString told;   // what the warning says after the item's id
    bool printed;   // named among a print's problems
  } cases[] = {
      {"linked file gone", nullptr, TKVNMsg::GetErrorValue(QStringLiteral("NoFile")) + QStringLiteral(": \"good.png\""),
       false},
      {"bytes broken off", held("cut.png", false),
       QStringLiteral("The picture it holds cannot be read: it is damaged or of another kind"), true},
      {"bytes of a picture past the bound", held("good.png", true),
       QStringLiteral("The picture is too large: %1 x %1 pixels").arg(kHugeSide), true},
  };
  for (const auto& c : cases) {
    for (const TPictureRoad& road : PictureRoads()) {
      SCOPED_TRACE(std::string(c.name) + ", " + road.name);
      QTemporaryDir dir;
      QByteArray bytes;
      const auto read = ReadAfterPictureGone(road, dir.path(), [&](TKorvaneFMX& aDoc, TKVNBaseImage& aImage) {
        if (!c.bytes) aImage.SetEmbeded(false);
        aDoc.ReadPictures();
        ASSERT_EQ(aImage.ImgWidth(), 120);
        if (!c.bytes) return;
        // Bytes a record may hold beside its size, not read before the save.
        bytes = c.bytes(dir.path());
        aImage.LoadStream(bytes);
        aImage.ClearNeedRead();
      });
      ASSERT_NE(read, nullptr);
      const auto& image = dynamic_cast<const TKVNBaseImage&>(*read->GetItem(1));
      const QStringList warnings = read->LoadWarnings();
      EXPECT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
      const QString told = warnings.value(0);
      EXPECT_TRUE(told.startsWith(image.ID() + QStringLiteral(": ") + c.told)) << told.toStdString();
      if (!c.bytes)
        EXPECT_TRUE(told.contains(dir.filePath(QStringLiteral("Images/good.png")))) << told.toStdString();
      // Read as the window reads every picture after an opening, printed,
      // then saved.
      read->ReadPictures();
      EXPECT_EQ(std::pair(image.ImgWidth(), image.ImgHeight()), std::pair(120, 80));
      if (c.printed) {
        read->PrintToPdf(dir.filePath(QStringLiteral("printed.pdf")));
        const QStringList problems = read->PrintProblems();
        EXPECT_TRUE(problems.size() == 1 && problems[0].contains(image.ID() + QStringLiteral(": ") + c.told))
            << problems.join(QLatin1Char('\n')).toStdString();
      }
      road.keep(*read, dir.path());
      TKorvaneFMX again;
      again.SetImageFolder(read->ImageFolder());
      road.read(again, dir.path());
      const auto* kept = dynamic_cast<const TKVNBaseImage*>(again.GetItem(1));
      ASSERT_NE(kept, nullptr);
      EXPECT_EQ(std::pair(kept->ImgWidth(), kept->ImgHeight()), std::pair(120, 80));
      EXPECT_EQ(kept->Bytes(), bytes);
    }
  }
}

TEST(ComponentClipboard, ItemsTravelBetweenDocumentsAndSurviveSaving)
{
  TKorvaneFMX from;
  Fill(from);
  from.AddToSelection(from.GetItem(1), false);
  from.AddToSelection(from.GetItem(3), false);
  ASSERT_TRUE(from.CopyToClipboard());
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(TKorvaneFMX::ClipboardMimeType()));

  TKorvaneFMX to;
  to.AddBaseLine(0, 0, 1, 1);
  ASSERT_TRUE(to.PasteFromClipboard());
  ASSERT_EQ(to.ItemsCount(), 3);
  EXPECT_EQ(to.SelectionCount(), 2);
  EXPECT_EQ(to.GetItem(2)->ItemType(), TZORItemType::itRectangle);
  EXPECT_EQ(to.GetItem(2)->Color(), 0xFF0000FFu);
  // Moved by the paste offset.
  EXPECT_EQ(to.GetItem(2)->GetPoint(1).bX, 1000 + to.BaseMoveInc());
  EXPECT_EQ(to.GetItem(3)->ItemType(), TZORItemType::itPoint);

  // A second paste makes new items with new ids.
  ASSERT_TRUE(to.PasteFromClipboard());
  ASSERT_EQ(to.ItemsCount(), 5);
  EXPECT_NE(to.GetItem(4)->InID(), to.GetItem(2)->InID());

  const QString path = TempPath(QStringLiteral("pasted.eti"));
  to.SaveToFile(path, TZORExt::lfBin);
  TKorvaneFMX reread;
  reread.LoadFromFile(path);
  EXPECT_EQ(ItemsImage(reread), ItemsImage(to));

  // Undo takes the last paste back.
  to.Undo();
  EXPECT_EQ(to.ItemsCount(), 3);
}

TEST(ComponentClipboard, ForeignOrDamagedClipboardsPasteNothing)
{
  TKorvaneFMX doc;
  Fill(doc);
  doc.AddToSelection(doc.GetItem(2), false);
  const QByteArray image = ItemsImage(doc);

  QGuiApplication::clipboard()->setText(QStringLiteral("plain text"));
  EXPECT_FALSE(doc.PasteFromClipboard());
  EXPECT_EQ(doc.SelectionCount(), 1);

  // One record of an unknown kind after a good one: refused whole.
  QByteArray stream;
  {
    TZORBinaryWriter w(&stream);
    w.WriteInt32(2);
    doc.GetItem(1)->Write(w);
    w.WriteInt32(99);
  }
  auto* mime = new QMimeData;
  mime->setData(TKorvaneFMX::ClipboardMimeType(), stream);
  QGuiApplication::clipboard()->setMimeData(mime);
  EXPECT_THROW(doc.PasteFromClipboard(), EZORReadError);
  EXPECT_EQ(ItemsImage(doc), image);
  EXPECT_EQ(doc.SelectionCount(), 1);
}

// In a document whose items took the last item id a paste is refused with
// the message, from the system clipboard and from the internal one, as
// often as it is tried: no copy stays, not even a blank one, and the items,
// the selection, the undo history and the modified flag are as before.
TEST(ComponentClipboard, APasteWithNoItemIdLeftChangesNothing)
{
  TKorvaneFMX source;
  Fill(source);
  TJSONValue json = TJSONValue::parse(source.GetJsonString(true).toStdString());
  json["Items"][2]["InID"] = TKVNBaseLabel::kMaxItemID;
  TKorvaneFMX doc;
  doc.LoadDocument(QByteArray::fromStdString(json.dump()), TZORExt::lfJSON, QStringLiteral("top.json"));
  doc.GetItem(2)->SetColor(0xFF00FF00);
  doc.AddToSelection(doc.GetItem(1), false);
  ASSERT_TRUE(doc.CopyToClipboard());
  const QByteArray image = ItemsImage(doc);
  const std::size_t undo = doc.UndoStack().size();
  ASSERT_GT(undo, 0u);
  const bool modified = doc.Modified();
  const bool changed = doc.States().Contains(TKorvaneState::lsModified);

  for (int attempt = 1; attempt <= 2; ++attempt) {
    for (const auto& [how, paste] : {std::pair<const char*, std::function<void()>>{"system clipboard",
                                                                                   [&] { doc.PasteFromClipboard(); }},
                                     {"internal clipboard", [&] { doc.PasteSelection(); }}}) {
      SCOPED_TRACE(std::string(how) + " " + std::to_string(attempt));
      try {
        paste();
        ADD_FAILURE() << "pasted";
      } catch (const EZORError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The document has given every item id there is")))
            << e.Message().toStdString();
      }
      EXPECT_EQ(ItemsImage(doc), image);
      EXPECT_EQ(doc.SearchItem(0, false), nullptr);
      EXPECT_EQ(doc.UndoStack().size(), undo);
      EXPECT_TRUE(doc.IsRedoEmpty());
      ASSERT_EQ(doc.SelectionCount(), 1);
      EXPECT_EQ(doc.GetSelection(1), doc.GetItem(1));
      EXPECT_EQ(doc.Modified(), modified);
      EXPECT_EQ(doc.States().Contains(TKorvaneState::lsModified), changed);
    }
  }
  // Undo still finds what it names.
  doc.Undo();
  EXPECT_EQ(doc.GetItem(2)->Color(), source.GetItem(2)->Color());
}

// ---------------------------------------------------------------- stacking of pasted copies

namespace {

// Three overlapping rectangles, black at the bottom, yellow, red on top,
// with a line outside them, unselected, between the first two; the three in
// paint order.
std::vector<TKVNBaseItem*> StackedRectangles(TKorvaneFMX& aDoc)
{
  TKVNBaseItem* black = aDoc.AddBaseRectangle(10000, 10000, 40000, 30000);
  black->SetColor(0xFF000000);
  aDoc.AddBaseLine(60000, 50000, 70000, 55000);
  TKVNBaseItem* yellow = aDoc.AddBaseRectangle(15000, 15000, 20000, 15000);
  yellow->SetColor(0xFFFFFF00);
  TKVNBaseItem* red = aDoc.AddBaseRectangle(20000, 20000, 5000, 5000);
  red->SetColor(0xFFFF0000);
  return {black, yellow, red};
}

// The colours of the items of aDoc from the 1-based index aFirst on, in
// paint order.
std::vector<std::string> ColoursFrom(TKorvaneFMX& aDoc, std::int32_t aFirst)
{
  std::vector<std::string> colours;
  for (std::int32_t i = aFirst; i <= aDoc.ItemsCount(); ++i)
    colours.push_back(QString::number(aDoc.GetItem(i)->Color(), 16).toStdString());
  return colours;
}

}  // namespace

// The three rectangles selected by a band (which selects from the top
// down), from the bottom up, or in a shuffled order, then copied and pasted
// on the internal or the system clipboard, into the same document, into it
// after File > Clear, or into another: the copies stack as their originals,
// and the copy leaves the selection's own order as it was.
TEST(ComponentClipboard, PastedCopiesStackAsTheirOriginalsWhateverTheSelectionOrder)
{
  const std::vector<std::string> stacked{"ff000000", "ffffff00", "ffff0000"};  // black, yellow, red
  struct TSelect {
    const char* Name;
    std::function<void(TKorvaneFMX&, const std::vector<TKVNBaseItem*>&)> Select;
  };
  const TSelect selections[] = {
      {"band",
       [](TKorvaneFMX& d, const std::vector<TKVNBaseItem*>&) {
         TAct::Reset();
         d.PickEditor(5000, 5000, 500, {}, false);
         d.UpEditor(55000, 45000);
       }},
      {"bottom up",
       [](TKorvaneFMX& d, const std::vector<TKVNBaseItem*>& r) {
         for (TKVNBaseItem* item : r) d.AddToSelection(item, false);
       }},
      {"shuffled",
       [](TKorvaneFMX& d, const std::vector<TKVNBaseItem*>& r) {
         for (std::size_t i : {1, 0, 2}) d.AddToSelection(r[i], false);
       }},
  };
  struct TPaste {
    const char* Name;
    // Copies from aDoc and pastes; the document pasted into.
    std::function<TKorvaneFMX&(TKorvaneFMX& aDoc, TKorvaneFMX& aOther)> CopyPaste;
  };
  const TPaste pastes[] = {
      {"internal clipboard",
       [](TKorvaneFMX& d, TKorvaneFMX&) -> TKorvaneFMX& {
         d.CopySelection();
         d.PasteSelection();
         return d;
       }},
      {"internal clipboard after clearing",
       [](TKorvaneFMX& d, TKorvaneFMX&) -> TKorvaneFMX& {
         d.CopySelection();
         d.Clear({TZORClear::cleAll}, true);
         d.PasteSelection();
         return d;
       }},
      {"system clipboard",
       [](TKorvaneFMX& d, TKorvaneFMX&) -> TKorvaneFMX& {
         EXPECT_TRUE(d.CopyToClipboard());
         EXPECT_TRUE(d.PasteFromClipboard());
         return d;
       }},
      {"system clipboard into another document",
       [](TKorvaneFMX& d, TKorvaneFMX& o) -> TKorvaneFMX& {
         EXPECT_TRUE(d.CopyToClipboard());
         o.AddBaseRectangle(0, 0, 90000, 60000);
         EXPECT_TRUE(o.PasteFromClipboard());
         return o;
       }},
  };
  for (const TSelect& s : selections)
    for (const TPaste& p : pastes) {
      SCOPED_TRACE(std::string(s.Name) + ", " + p.Name);
      TKorvaneFMX doc, other;
      const std::vector<TKVNBaseItem*> rectangles = StackedRectangles(doc);
      s.Select(doc, rectangles);
      ASSERT_EQ(doc.SelectionCount(), 3);
      std::vector<TKVNBaseItem*> selected;
      for (std::int32_t i = 1; i <= doc.SelectionCount(); ++i) selected.push_back(doc.GetSelection(i));
      if (std::string(s.Name) == "band")
        EXPECT_EQ(selected, (std::vector<TKVNBaseItem*>{rectangles[2], rectangles[1], rectangles[0]}));
      // A copy leaves the selection's own order as it was.
      doc.CopySelection();
      for (std::int32_t i = 1; i <= doc.SelectionCount(); ++i) EXPECT_EQ(doc.GetSelection(i), selected[i - 1]);
      TKorvaneFMX& into = p.CopyPaste(doc, other);
      ASSERT_EQ(into.SelectionCount(), 3);
      EXPECT_EQ(ColoursFrom(into, into.ItemsCount() - 2), stacked);
      // Undone and done again, they stack the same.
      into.Undo();
      into.Redo();
      EXPECT_EQ(ColoursFrom(into, into.ItemsCount() - 2), stacked);
    }
}

// ---------------------------------------------------------------- a paste of nothing

// The user has copied the line and selected the rectangle. A paste of no
// items (our items format holding a count of 0 on the system clipboard,
// with or without definitions beside; the internal clipboard after a copy
// of nothing, or never filled) answers that it pasted nothing and changes
// nothing: not the items or the file's bytes, not the selection, the
// modified mark, the undo history or the internal clipboard, whose copy of
// the line the next internal paste still pastes.
TEST(ComponentClipboard, APasteOfNoItemsChangesNothing)
{
  QByteArray noItems;
  {
    TZORBinaryWriter w(&noItems);
    w.WriteInt32(0);
  }
  const QByteArray noDefinitions = TKorvaneFMX().ClipboardSymbolStream();
  struct TCase {
    const char* Name;
    bool System;       // pasted from the system clipboard, else the internal one
    bool Definitions;  // the definitions format beside the items
    bool CopyNothing;  // the internal clipboard: a copy with nothing selected, else never filled
  };
  const TCase cases[] = {
      {"system clipboard, no items", true, false, false},
      {"system clipboard, no items and no definitions beside", true, true, false},
      {"internal clipboard after a copy of nothing", false, false, true},
      {"internal clipboard never filled", false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TKorvaneFMX doc;
    Fill(doc);
    if (c.System) {
      doc.AddToSelection(doc.GetItem(2), false);  // the line
      doc.CopySelection();
      doc.ClearSelection(false);
    }
    if (c.CopyNothing) doc.CopySelection();
    doc.AddToSelection(doc.GetItem(1), false);
    doc.SetModified(false);
    auto* mime = new QMimeData;
    mime->setData(TKorvaneFMX::ClipboardMimeType(), noItems);
    if (c.Definitions) mime->setData(TKorvaneFMX::ClipboardSymbolsMimeType(), noDefinitions);
    QGuiApplication::clipboard()->setMimeData(mime);

    const QByteArray clipboard = doc.ClipboardStream();
    const std::size_t undo = doc.UndoStack().size();
    const bool changed = doc.States().Contains(TKorvaneState::lsModified);
    QBuffer bytes;
    bytes.open(QIODevice::ReadWrite);
    doc.SaveToStream(bytes);

    if (c.System)
      EXPECT_FALSE(doc.PasteFromClipboard());
    else
      doc.PasteSelection();
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.States().Contains(TKorvaneState::lsModified), changed);
    EXPECT_EQ(doc.UndoStack().size(), undo);
    EXPECT_TRUE(doc.IsRedoEmpty());
    EXPECT_EQ(doc.SelectionCount(), 1);
    EXPECT_EQ(doc.Select(), doc.GetItem(1));
    QBuffer after;
    after.open(QIODevice::ReadWrite);
    doc.SaveToStream(after);
    EXPECT_TRUE(after.data() == bytes.data()) << "the document's bytes changed";
    EXPECT_TRUE(doc.ClipboardStream() == clipboard) << "the internal clipboard changed";

    if (!c.System) continue;
    // The user's own copy is still there to paste.
    doc.PasteSelection();
    EXPECT_EQ(doc.ItemsCount(), 4);
    EXPECT_EQ(doc.GetItem(doc.ItemsCount())->ItemType(), TZORItemType::itLine);
    EXPECT_TRUE(doc.Modified());
  }
}

// Items too short to hold their count (1 to 3 bytes) are damaged, not
// empty: the paste from either clipboard is refused with the reader's
// message and changes nothing, the internal clipboard's own copy (the line)
// included.
TEST(ComponentClipboard, AnItemsStreamTooShortForItsCountIsRefusedAsDamaged)
{
  for (const int size : {1, 2, 3})
    for (const bool system : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (system ? " bytes, system clipboard" : " bytes, internal clipboard"));
      const QByteArray damaged(size, '\0');
      TKorvaneFMX doc;
      Fill(doc);
      doc.AddToSelection(doc.GetItem(2), false);
      doc.CopySelection();
      doc.SetModified(false);
      const QByteArray ownCopy = doc.ClipboardStream();
      if (system) {
        auto* mime = new QMimeData;
        mime->setData(TKorvaneFMX::ClipboardMimeType(), damaged);
        QGuiApplication::clipboard()->setMimeData(mime);
      } else {
        doc.SetClipboardStream(damaged);
      }
      const std::size_t undo = doc.UndoStack().size();

      QString refusal = QStringLiteral("none");
      try {
        if (system)
          doc.PasteFromClipboard();
        else
          doc.PasteSelection();
      } catch (const EZORError& e) {
        refusal = e.Message();
      }
      EXPECT_EQ(refusal.toStdString(),
                QStringLiteral(R"(Cannot read "clipboard" at byte 0: a 32-bit integer needs 4 bytes but only %1 remain)")
                    .arg(size)
                    .toStdString());
      EXPECT_EQ(doc.ItemsCount(), 3);
      EXPECT_FALSE(doc.Modified());
      EXPECT_EQ(doc.UndoStack().size(), undo);
      EXPECT_TRUE(doc.ClipboardStream() == (system ? ownCopy : damaged)) << "the internal clipboard changed";
    }
}
