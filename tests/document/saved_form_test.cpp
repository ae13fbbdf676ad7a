// The saved form a host keeps of a document it opened or saved: any change
// of what the document would write is told, whatever its size and wherever
// it lies in the form, and a look is not; a form kept as read is the one the
// document writes once loaded; recording and comparing leave the document as
// it was, every listed symbol definition included, which only a binary save
// leaves out.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "document/layer.h"
#include "document/print_info.h"
#include "document/saved_form.h"
#include "foundation/json_utils.h"
#include "items/geometry/image.h"
#include "support/test_bound_items.h"
#include "support/test_lib_symbol.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <memory>

namespace {

// A rectangle named "ab", a line, a picture of aPicture bytes embedded,
// then aLines lines more, and 5 labels to print (a block after the items).
// With 3,000 lines and a picture of 200 KB the form runs over many of the
// pieces it is written and compared in, and the picture over more than one.
void FillDocument(TTestDocument& aDoc, int aLines, qsizetype aPicture)
{
  aDoc.PrintInfo()->SetNumLabs(5);
  aDoc.AddBaseRectangle(10000, 10000, 20000, 10000)->SetID(QStringLiteral("ab"));
  aDoc.AddBaseLine(1000, 1000, 30000, 1000);
  auto* image = TKVNBaseItem::Create<TTestImage>(aDoc, false);
  image->SetBase(2, 40000, 20000);
  QByteArray picture(aPicture, '\0');
  for (qsizetype i = 0; i < aPicture; ++i) picture[i] = static_cast<char>(i * 7);
  image->LoadStream(picture);
  for (int i = 0; i < aLines; ++i) aDoc.AddBaseLine(i, 2000, 30000, 3000 + i);
}

struct TDocumentSize {
  const char* Name;
  int Lines;
  qsizetype Picture;
};
constexpr TDocumentSize kSizes[] = {{"small", 0, 16}, {"over many pieces", 3000, 200 * 1024}};

TKVNBaseImage& PictureOf(TTestDocument& aDoc)
{
  return dynamic_cast<TKVNBaseImage&>(*aDoc.GetItem(3));
}

}  // namespace

TEST_F(DocumentTest, TheSavedFormTellsEveryChangeOfWhatTheDocumentWrites)
{
  struct Case {
    const char* Name;
    bool Differs;
    std::function<void(TTestDocument&)> Act;
  };
  const Case cases[] = {
      {"nothing done", false, [](TTestDocument&) {}},
      {"a look: an item selected", false, [](TTestDocument& d) { d.SelectItem(d.GetItem(2)); }},
      // The same number of bytes, other bytes: a form told from the
      // recorded one by its size alone would take it for none.
      {"a name of the same length, ab to cd", true,
       [](TTestDocument& d) { d.GetItem(1)->SetID(QStringLiteral("cd")); }},
      {"a longer name", true, [](TTestDocument& d) { d.GetItem(1)->SetID(QStringLiteral("abc")); }},
      {"a layer's name", true, [](TTestDocument& d) { d.GetLayer(1)->SetName(QStringLiteral("Cut")); }},
      // The form kept is the start of the one written, and the other way.
      {"an item more", true, [](TTestDocument& d) { d.AddBaseLine(0, 0, 1000, 1000); }},
      {"the last item taken out", true, [](TTestDocument& d) { d.DeleteItem(d.GetItem(d.ItemsCount()), true); }},
      {"one label to print: the form written is the start of the one kept", true,
       [](TTestDocument& d) { d.PrintInfo()->SetNumLabs(1); }},
      {"the last item's colour", true,
       [](TTestDocument& d) { d.GetItem(d.ItemsCount())->SetColor(0xFF123456); }},
      {"a byte of the picture", true,
       [](TTestDocument& d) {
         QByteArray picture = PictureOf(d).Bytes();
         picture[picture.size() / 2 + 1] = '\x55';
         PictureOf(d).LoadStream(picture);
       }},
      {"a name changed and put back", false,
       [](TTestDocument& d) {
         d.GetItem(1)->SetID(QStringLiteral("cd"));
         d.GetItem(1)->SetID(QStringLiteral("ab"));
       }},
  };
  // Recorded by writing the document, and as the bytes an open read.
  for (const TDocumentSize& size : kSizes)
    for (const bool asRead : {false, true})
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + ", " + size.Name + (asRead ? ", kept as read" : ", written"));
        TTestDocument d;
        FillDocument(d, size.Lines, size.Picture);
        TKVNSavedForm form;
        EXPECT_TRUE(form.Differs(d)) << "nothing recorded";
        if (asRead)
          form.RecordRead(DocumentBytes(d));
        else
          form.Record(d);
        c.Act(d);
        EXPECT_EQ(form.Differs(d), c.Differs);
        // Recorded again as it now stands, over the form kept.
        form.Record(d);
        EXPECT_FALSE(form.Differs(d)) << "recorded again";
        form.Forget();
        EXPECT_TRUE(form.Differs(d)) << "forgotten";
      }
}

// The bytes an open read are kept unwritten as the saved form, and are the
// form only when the document as loaded writes them again. A file it writes
// otherwise (bytes after the items that no reader takes, a later writer's
// longer block of labels to print, an id two items hold, which the load
// gives the later one anew, wherever it lies in the form) is told by the
// read, which hands no bytes on for the form then; kept all the same, it
// differs while the form is the one read, and the host records what a
// document loaded from those bytes writes: from there an unchanged document
// differs from none and a change is told.
TEST_F(DocumentTest, TheFormKeptAsReadIsTheOneTheDocumentWritesOnceLoaded)
{
  struct Case {
    const char* Name;
    bool WrittenAgain;
    std::function<QByteArray(TTestDocument&)> File;
  };
  const Case cases[] = {
      {"written again", true, [](TTestDocument& d) { return DocumentBytes(d); }},
      {"bytes after the items", false, [](TTestDocument& d) { return DocumentBytes(d) + QByteArray(4, '\0'); }},
      {"a later writer's longer block of labels to print", false,
       [](TTestDocument& d) {
         // The block ends the form: tag, size, count.
         QByteArray bytes = DocumentBytes(d);
         const qsizetype size = bytes.size() - 8;
         bytes.replace(size, 4, Record([&bytes, size](TZORBinaryWriter& w) {
                         w.WriteInt32(qFromLittleEndian<std::int32_t>(bytes.constData() + size) + 2);
                       }));
         return bytes + QByteArray(2, '\x07');
       }},
      {"the last item holding the first one's id", false,
       [](TTestDocument& d) {
         // The id follows the type code of the last item's record.
         TKVNBaseItem* last = d.GetItem(d.ItemsCount());
         QByteArray bytes = DocumentBytes(d);
         const std::int32_t first = d.GetItem(1)->InID();
         bytes.replace(bytes.lastIndexOf(Record([last](TZORBinaryWriter& w) { last->WriteData(w); })) + 4, 4,
                       Record([first](TZORBinaryWriter& w) { w.WriteInt32(first); }));
         return bytes;
       }},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("file.eti"));
  for (const TDocumentSize& size : kSizes)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + ", " + size.Name);
      TTestDocument source;
      FillDocument(source, size.Lines, size.Picture);
      const QByteArray file = c.File(source);
      {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
      }
      TTestDocument d;
      QByteArray read("stale");
      d.LoadDocumentFile(path, &read);
      ASSERT_EQ(d.ItemsCount(), source.ItemsCount());
      ASSERT_EQ(DocumentBytes(d) == file, c.WrittenAgain);
      EXPECT_EQ(d.ReadAsWritten(), c.WrittenAgain);
      EXPECT_EQ(read, c.WrittenAgain ? file : QByteArray()) << "the bytes handed on for the form";
      TKVNSavedForm form;
      form.RecordRead(file);
      EXPECT_TRUE(form.AsRead());
      EXPECT_EQ(form.Bytes(), file);
      EXPECT_EQ(form.Differs(d), !c.WrittenAgain);
      if (!c.WrittenAgain) {
        TTestDocument loaded;
        loaded.LoadDocument(form.Bytes(), TZORExt::lfBin, QStringLiteral("file"));
        form.Record(loaded);
        EXPECT_FALSE(form.AsRead());
        EXPECT_FALSE(form.Differs(d));
      }
      d.GetItem(d.ItemsCount())->SetColor(0xFF123456);
      EXPECT_TRUE(form.Differs(d));
    }
}

// Three definitions, the first one placed: recording and comparing list all
// three still, so that a JSON save after them writes all three; a binary
// save keeps the first only.
TEST_F(DocumentTest, RecordingAndComparingTheSavedFormTakeNoDefinitionOut)
{
  for (const char* guid : {"{1}", "{2}", "{3}"})
    doc.AddSymbol(std::make_unique<TTestLibSymbol>(QString::fromLatin1(guid)));
  TKVNBaseItem::Create<TTestSymbolItem>(doc)->SetSymbol(doc.GetSymbol(1));
  const auto jsonDefinitions = [this] { return TJSONUtils::GetArray(doc.GetJson(), "Symbols").size(); };
  ASSERT_EQ(jsonDefinitions(), 3u);

  TKVNSavedForm form;
  form.Record(doc);
  EXPECT_EQ(doc.SymbolCount(), 3);
  EXPECT_FALSE(form.Differs(doc));
  EXPECT_EQ(doc.SymbolCount(), 3);
  EXPECT_EQ(jsonDefinitions(), 3u);

  QTemporaryDir dir;
  doc.SaveDocumentFile(dir.filePath(QStringLiteral("saved.eti")), TZORExt::lfBin);
  EXPECT_EQ(doc.SymbolCount(), 1);
  EXPECT_TRUE(form.Differs(doc)) << "the save took two definitions out";
}
