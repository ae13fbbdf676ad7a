// The saved form a host keeps of a document it opened or saved: any change
// of what the document would write is told, whatever its size, and a look is
// not; recording and comparing leave the document as it was, every listed
// symbol definition included, which only a binary save leaves out.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "document/layer.h"
#include "document/saved_form.h"
#include "foundation/json_utils.h"
#include "support/test_bound_items.h"
#include "support/test_lib_symbol.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// A document of two items, the first named "ab".
void FillTwoItems(TTestDocument& aDoc)
{
  aDoc.AddBaseRectangle(10000, 10000, 20000, 10000)->SetID(QStringLiteral("ab"));
  aDoc.AddBaseLine(1000, 1000, 30000, 1000);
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
      {"an item more", true, [](TTestDocument& d) { d.AddBaseLine(0, 0, 1000, 1000); }},
      {"a name changed and put back", false,
       [](TTestDocument& d) {
         d.GetItem(1)->SetID(QStringLiteral("cd"));
         d.GetItem(1)->SetID(QStringLiteral("ab"));
       }},
  };
  // Recorded by writing the document, and as the bytes an open read.
  for (const bool asRead : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (asRead ? ", kept as read" : ", written"));
      TTestDocument d;
      FillTwoItems(d);
      TKVNSavedForm form;
      EXPECT_TRUE(form.Differs(d)) << "nothing recorded";
      if (asRead)
        form.RecordRead(DocumentBytes(d));
      else
        form.Record(d);
      EXPECT_EQ(form.AsRead(), asRead);
      c.Act(d);
      EXPECT_EQ(form.Differs(d), c.Differs);
      form.Forget();
      EXPECT_TRUE(form.Differs(d)) << "forgotten";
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
