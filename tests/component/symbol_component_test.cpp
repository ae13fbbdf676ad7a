// Placed symbols through the component: the symbol tool places the current
// definition, connectors join two placed symbols by their link points, a
// document file keeps definitions, symbols and connectors bound, and a
// symbol that undo, redo or a paste brings back after a save or a load
// finds its definition, draws it and has it written by the next save.

#include "component/factory.h"
#include "component/korvane.h"

#include "document/base_lib_symbol.h"
#include "items/geometry/base_link.h"
#include "items/text/lib_symbol.h"
#include "render/support/render_test_support.h"
#include "render/symbol_renderer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include <functional>

namespace {

TEST(SymbolComponent, ConnectorsJoinPlacedSymbolsAndSurviveAFile)
{
  TKorvaneFMX doc;
  auto def = TKVNLibSymbol::AddSymbol(QStringLiteral("Valve"), {}, {}, TZORUnits::unMM, 0, 0);
  def->Rectangle(0, 0, 10, 6, 0).LinkPoint(0, 3).LinkPoint(10, 3);
  doc.AddSymbol(std::move(def));
  auto* a = dynamic_cast<TKVNSymbol*>(doc.AddBaseSymbol(10000, 10000));
  auto* b = dynamic_cast<TKVNSymbol*>(doc.AddBaseSymbol(40000, 20000));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->Symbol(), doc.GetSymbol(1));
  b->SetAngleDeg(90);

  // Indexes of the link points count from 1 here and from 51 on the item.
  auto* link = dynamic_cast<TKVNBaseLink*>(TKVNFactory::AddLink(doc, a->ID(), b->ID(), 2, 1, TZOLinkType::ltDirLine));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->FromIndex(), 52);
  EXPECT_EQ(link->ToIndex(), 51);
  EXPECT_EQ(a->LinkPoint(52), (TZORBase{20000, 13000}));
  EXPECT_EQ(b->LinkPoint(51), (TZORBase{37000, 20000}));
  // The connector's ends resolve to the two symbols' anchors.
  ASSERT_NE(link->FromItem(), nullptr);
  ASSERT_NE(link->ToItem(), nullptr);
  EXPECT_EQ(link->FromItem()->LinkPoint(link->FromIndex()), (TZORBase{20000, 13000}));
  EXPECT_EQ(link->ToItem()->LinkPoint(link->ToIndex()), (TZORBase{37000, 20000}));

  QTemporaryDir dir;
  for (const char* name : {"s.eti", "s.json"}) {
    const QString file = dir.filePath(QLatin1String(name));
    doc.SaveToFile(file, QString::fromLatin1(name).endsWith(QLatin1String("eti")) ? TZORExt::lfBin : TZORExt::lfJSON);
    TKorvaneFMX read;
    read.LoadFromFile(file);
    ASSERT_EQ(read.SymbolCount(), 1) << name;
    TKVNBaseLink* readLink = nullptr;
    int symbols = 0;
    for (int i = 1; i <= read.ItemsCount(); ++i) {
      if (auto* s = dynamic_cast<TKVNSymbol*>(read.GetItem(i))) {
        ++symbols;
        EXPECT_EQ(s->Symbol(), read.GetSymbol(1)) << name;
      }
      if (auto* l = dynamic_cast<TKVNBaseLink*>(read.GetItem(i))) readLink = l;
    }
    EXPECT_EQ(symbols, 2) << name;
    ASSERT_NE(readLink, nullptr) << name;
    ASSERT_NE(readLink->ToItem(), nullptr) << name;
    EXPECT_EQ(readLink->ToItem()->LinkPoint(readLink->ToIndex()), (TZORBase{37000, 20000})) << name;
  }

  // Deleting a symbol removes the connectors that end on it.
  doc.DeleteItem(b, true);
  for (int i = 1; i <= doc.ItemsCount(); ++i) EXPECT_EQ(dynamic_cast<TKVNBaseLink*>(doc.GetItem(i)), nullptr);
}

// ---------------------------------------------------------------- brought back

struct TValveForm {
  const char* Suffix;
  TZORExt Format;
};
constexpr TValveForm kValveEti{"eti", TZORExt::lfBin};
constexpr TValveForm kValveJson{"json", TZORExt::lfJSON};

// A document with two definitions and one placed copy of the second: the
// first definition is never left out of a file, the second is once nothing
// on the label uses it.
TKVNSymbol* PlaceValve(TKorvaneFMX& aDoc)
{
  aDoc.AddSymbol(TKVNLibSymbol::AddSymbol(QStringLiteral("Blank"), {}, {}, TZORUnits::unMM, 0, 0));
  auto valve = TKVNLibSymbol::AddSymbol(QStringLiteral("Valve"), {}, {}, TZORUnits::unMM, 0, 0);
  valve->LineWidth(0.5f).Rectangle(0, 0, 12, 8, 0).Line(0, 0, 12, 8);
  aDoc.AddSymbol(std::move(valve));
  return dynamic_cast<TKVNSymbol*>(aDoc.AddBaseSymbol(10000, 10000));
}

// The one placed symbol of the document.
TKVNSymbol* Valve(TKorvaneFMX& aDoc)
{
  for (std::int32_t i = aDoc.ItemsCount(); i >= 1; --i)
    if (auto* s = dynamic_cast<TKVNSymbol*>(aDoc.GetItem(i))) return s;
  return nullptr;
}

// The valve is there with its definition and draws.
void ExpectDrawnValve(TKorvaneFMX& aDoc, const QString& aGuid, const std::string& aWhere)
{
  TKVNSymbol* valve = Valve(aDoc);
  ASSERT_NE(valve, nullptr) << aWhere;
  EXPECT_EQ(valve->Guid(), aGuid) << aWhere;
  ASSERT_NE(valve->Symbol(), nullptr) << aWhere;
  EXPECT_EQ(valve->Symbol()->ItemsCount(), 3) << aWhere;
  const QImage image = RenderToImage(aDoc, 96);
  EXPECT_GT(InkCount(image, image.rect()), 0) << aWhere;
}

TEST(SymbolComponent, ASymbolBroughtBackAfterASaveOrALoadKeepsItsDrawing)
{
  QTemporaryDir dir;
  const auto path = [&dir](const char* aName, const TValveForm& aForm) {
    return dir.filePath(QStringLiteral("%1.%2").arg(QLatin1String(aName), QLatin1String(aForm.Suffix)));
  };
  // Between placing the valve and the final save: the file in the middle,
  // written or opened, is of the row's first form.
  using TSteps = std::function<void(TKorvaneFMX&, const QString& aMiddle, const TValveForm&)>;
  const TSteps deleteSaveUndo = [](TKorvaneFMX& d, const QString& aMiddle, const TValveForm& aForm) {
    d.DeleteItem(Valve(d), true);
    d.SaveToFile(aMiddle, aForm.Format);
    d.Undo();
  };
  const TSteps undoSaveRedo = [](TKorvaneFMX& d, const QString& aMiddle, const TValveForm& aForm) {
    d.Undo();  // the placing
    ASSERT_EQ(Valve(d), nullptr);
    d.SaveToFile(aMiddle, aForm.Format);
    d.Redo();
  };
  const TSteps deleteExportUndo = [](TKorvaneFMX& d, const QString&, const TValveForm&) {
    d.DeleteItem(Valve(d), true);
    QBuffer snapshot;  // what an export takes of the document
    snapshot.open(QIODevice::WriteOnly);
    d.SaveToStream(snapshot);
    d.Undo();
  };
  const TSteps copyDeleteSavePaste = [](TKorvaneFMX& d, const QString& aMiddle, const TValveForm& aForm) {
    d.AddToSelection(Valve(d), false);
    d.CopySelection();
    d.DeleteItem(Valve(d), true);
    d.SaveToFile(aMiddle, aForm.Format);
    d.PasteSelection();
  };
  const TSteps copyOpenPaste = [](TKorvaneFMX& d, const QString& aMiddle, const TValveForm& aForm) {
    TKorvaneFMX().SaveToFile(aMiddle, aForm.Format);  // another document, without the valve
    d.AddToSelection(Valve(d), false);
    d.CopySelection();
    d.LoadFromFile(aMiddle);
    ASSERT_EQ(Valve(d), nullptr);
    d.PasteSelection();
  };
  struct TCase {
    const char* Name;
    TSteps Steps;
    TValveForm Middle, Final;
  };
  const TCase cases[] = {
      {"delete, save, undo", deleteSaveUndo, kValveEti, kValveEti},
      {"delete, save, undo", deleteSaveUndo, kValveJson, kValveJson},
      {"undo the placing, save, redo", undoSaveRedo, kValveEti, kValveEti},
      {"undo the placing, save, redo", undoSaveRedo, kValveJson, kValveJson},
      {"delete, export, undo", deleteExportUndo, kValveEti, kValveEti},
      {"copy, delete, save, paste", copyDeleteSavePaste, kValveEti, kValveEti},
      {"copy, delete, save, paste", copyDeleteSavePaste, kValveEti, kValveJson},
      {"copy, open another document, paste", copyOpenPaste, kValveEti, kValveEti},
      {"copy, open another document, paste", copyOpenPaste, kValveJson, kValveJson},
  };
  for (const TCase& c : cases) {
    const std::string name = std::string(c.Name) + " (" + c.Middle.Suffix + ", then " + c.Final.Suffix + ")";
    TKorvaneFMX doc;
    TKVNSymbol* placed = PlaceValve(doc);
    ASSERT_NE(placed, nullptr) << name;
    const QString guid = placed->Guid();
    c.Steps(doc, path("middle", c.Middle), c.Middle);
    ExpectDrawnValve(doc, guid, name);
    const QString final = path("final", c.Final);
    doc.SaveToFile(final, c.Final.Format);
    TKorvaneFMX read;
    read.LoadFromFile(final);
    ExpectDrawnValve(read, guid, name + ", reopened");
  }
}

TEST(SymbolComponent, ABinarySaveStillLeavesUnusedDefinitionsOutOfTheFile)
{
  // Kept for what the undo history may bring back, but not written.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("unused.eti"));
  TKorvaneFMX doc;
  TKVNSymbol* placed = PlaceValve(doc);
  const QString guid = placed->Guid();
  doc.DeleteItem(placed, true);
  doc.SaveToFile(file, TZORExt::lfBin);
  EXPECT_EQ(doc.SymbolCount(), 1);
  TKorvaneFMX read;
  read.LoadFromFile(file);
  ASSERT_EQ(read.SymbolCount(), 1);
  EXPECT_EQ(read.GetSymbol(1)->Name(), QStringLiteral("Blank"));
  // The same save again after the valve came back writes its definition.
  doc.Undo();
  doc.SaveToFile(file, TZORExt::lfBin);
  read.LoadFromFile(file);
  ASSERT_EQ(read.SymbolCount(), 2);
  EXPECT_EQ(read.GetSymbol(2)->Guid(), guid);
}

}  // namespace
