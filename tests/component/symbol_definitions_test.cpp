// The definitions of placed symbols where a save, an export, an undo or a
// clipboard could lose them: the symbol chosen for the symbol tool is still
// there to place after a save or an export of a document that does not use
// it yet, which still leaves it out of the file; an undo of a paste takes
// back the definitions the paste brought in; copied symbols carry every
// definition they use, on the internal and on the system clipboard, into a
// document that lacks them, or the paste is refused with a message; the
// internal clipboard changes only with a paste that succeeds; the items a
// document copied paste from the system clipboard as from its internal
// one, taking the definitions beside them when there are; and a save
// between a step and its undo or redo changes nothing of what they give
// back, down to the order of the definitions in the file.

#include "component/korvane.h"
#include "component/support/saved_bytes.h"

#include "document/base_lib_symbol.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "items/text/lib_symbol.h"
#include "render/support/render_test_support.h"
#include "render/symbol_renderer.h"
#include "support/test_data.h"
#include "support/test_document.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace kept_symbol_definitions {
namespace {

// The placed symbols of a document, in paint order.
std::vector<TKVNSymbol*> PlacedSymbols(TKorvaneFMX& aDoc)
{
  std::vector<TKVNSymbol*> symbols;
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
    if (auto* s = dynamic_cast<TKVNSymbol*>(aDoc.GetItem(i))) symbols.push_back(s);
  return symbols;
}

// The symbol has the definition of its Guid, one the document lists, and
// puts ink on a picture of it alone.
void ExpectDrawn(TKorvaneFMX& aDoc, TKVNSymbol* aSymbol, const QString& aGuid, const std::string& aWhere)
{
  ASSERT_NE(aSymbol, nullptr) << aWhere;
  EXPECT_EQ(aSymbol->Guid().toStdString(), aGuid.toStdString()) << aWhere;
  ASSERT_NE(aSymbol->Symbol(), nullptr) << aWhere << ": placed blank";
  EXPECT_EQ(aSymbol->Symbol()->Guid().toStdString(), aGuid.toStdString()) << aWhere;
  bool listed = false;
  for (std::int32_t i = 1; i <= aDoc.SymbolCount(); ++i) listed |= aDoc.GetSymbol(i) == aSymbol->Symbol();
  EXPECT_TRUE(listed) << aWhere << ": its definition is not in the document's list";
  const QImage image = RenderItem(*aSymbol, 96);
  EXPECT_GT(InkCount(image, image.rect()), 0) << aWhere << ": draws nothing";
}

// Every placed symbol of a file reopened has its definition and draws.
void ExpectReopenedDrawn(const QString& aFile, const std::vector<QString>& aGuids, const std::string& aWhere)
{
  TKorvaneFMX read;
  read.LoadFromFile(aFile);
  const std::vector<TKVNSymbol*> symbols = PlacedSymbols(read);
  ASSERT_EQ(symbols.size(), aGuids.size()) << aWhere;
  for (std::size_t i = 0; i < symbols.size(); ++i) ExpectDrawn(read, symbols[i], aGuids[i], aWhere);
}

std::unique_ptr<TKVNLibSymbol> Definition(const char* aName, float aSize)
{
  auto def = TKVNLibSymbol::AddSymbol(QString::fromLatin1(aName), {}, {}, TZORUnits::unMM, 0, 0);
  def->LineWidth(0.5f).Rectangle(0, 0, aSize, aSize * 0.6f, 0).Line(0, 0, aSize, aSize * 0.6f);
  return def;
}

// The Guids of the document's definitions, in list order.
std::vector<std::string> ListedGuids(TKorvaneFMX& aDoc)
{
  std::vector<std::string> guids;
  for (std::int32_t i = 1; i <= aDoc.SymbolCount(); ++i) guids.push_back(aDoc.GetSymbol(i)->Guid().toStdString());
  return guids;
}

// The Guids of the definitions a clipboard stream of definitions holds.
std::vector<std::string> GuidsOnClipboard(const QByteArray& aDefinitions)
{
  std::vector<std::string> guids;
  TZORBinaryReader in(aDefinitions, QStringLiteral("definitions"));
  for (std::int32_t n = in.ReadCount(); n > 0; --n) guids.push_back(TKVNLibSymbol::Read(in)->Guid().toStdString());
  return guids;
}

// Places a symbol of a new definition of that name; the symbol.
TKVNSymbol* PlaceNew(TKorvaneFMX& aDoc, const char* aName, std::int64_t aX)
{
  aDoc.AddSymbol(Definition(aName, 10));
  return dynamic_cast<TKVNSymbol*>(aDoc.AddBaseSymbol(aX, 10000));
}

// ---------------------------------------------------------------- choose, save or export, place

// The construction sample as the designer opens it, and a symbol of the
// shipped library it does not hold, chosen as the symbol browser does.
struct TChosen {
  QString Guid;
  QString Name;
};
TChosen OpenSampleAndChoose(TKorvaneFMX& aDoc)
{
  aDoc.LoadFromFile(ShippedDataPath(QStringLiteral("Files/construct.eti")));
  const QString library = ShippedDataPath(QStringLiteral("Lybrary/Symbols.lyp"));
  TKVNLibrary lib;
  lib.LoadFromFile(library, QStringLiteral("*"));
  for (std::int32_t i = 1; i <= lib.NumSymbols(); ++i) {
    const TKVNBaseLibSymbol* s = lib.GetSymbol(i);
    bool held = false;
    for (std::int32_t j = 1; j <= aDoc.SymbolCount(); ++j) held |= aDoc.GetSymbol(j)->Guid() == s->Guid();
    if (held) continue;
    if (!aDoc.LoadSymbolByGuid(library, s->Guid())) return {};
    return {s->Guid(), s->Name()};
  }
  return {};
}

// The current page exported as a PNG picture, run to its end: the error.
QString ExportPng(TKorvaneFMX& aDoc, const QString& aFile)
{
  QString error = QStringLiteral("no notice");
  aDoc.SetOnExportDone([&error](const QString&, const QString& aError) { error = aError; });
  aDoc.ExportDoc(TZORExport::exPNG, aFile, 1, 1, 100, false, false, false);
  aDoc.WaitForExports();
  QCoreApplication::processEvents();
  return error;
}

TEST(SymbolDefinitions, ASaveOrAnExportBetweenChoosingASymbolAndPlacingItKeepsTheChosenSymbol)
{
  QTemporaryDir dir;
  const QString unchosen = dir.filePath(QStringLiteral("unchosen.eti"));
  {
    TKorvaneFMX sample;
    sample.LoadFromFile(ShippedDataPath(QStringLiteral("Files/construct.eti")));
    ASSERT_GE(sample.SymbolCount(), 1) << "the sample holds a definition of its own";
    sample.SaveToFile(unchosen, TZORExt::lfBin);
  }
  struct TCase {
    const char* Name;
    std::function<void(TKorvaneFMX&, const QString& aFile)> Between;
  };
  // The JSON form writes every definition the document lists: the row
  // holds the symbol tool to the same rule there.
  const TCase cases[] = {
      {"binary save",
       [](TKorvaneFMX& d, const QString& f) { d.SaveToFile(f + QStringLiteral(".eti"), TZORExt::lfBin); }},
      {"PNG export",
       [](TKorvaneFMX& d, const QString& f) { EXPECT_EQ(ExportPng(d, f + QStringLiteral(".png")), QString()); }},
      {"JSON save",
       [](TKorvaneFMX& d, const QString& f) { d.SaveToFile(f + QStringLiteral(".json"), TZORExt::lfJSON); }},
      // The second save finds the chosen definition kept aside by the first.
      {"two binary saves",
       [](TKorvaneFMX& d, const QString& f) {
         d.SaveToFile(f + QStringLiteral("1.eti"), TZORExt::lfBin);
         d.SaveToFile(f + QStringLiteral("2.eti"), TZORExt::lfBin);
       }},
      {"binary save, then PNG export",
       [](TKorvaneFMX& d, const QString& f) {
         d.SaveToFile(f + QStringLiteral(".eti"), TZORExt::lfBin);
         EXPECT_EQ(ExportPng(d, f + QStringLiteral(".png")), QString());
       }},
      // The history holds a symbol of the chosen Guid, which an undo could
      // bring back: the saves keep the definition aside for it as well.
      {"placed, deleted, two binary saves",
       [](TKorvaneFMX& d, const QString& f) {
         d.DeleteItem(d.AddBaseSymbol(30000, 20000), true);
         d.SaveToFile(f + QStringLiteral("1.eti"), TZORExt::lfBin);
         d.SaveToFile(f + QStringLiteral("2.eti"), TZORExt::lfBin);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TKorvaneFMX doc;
    const TChosen chosen = OpenSampleAndChoose(doc);
    ASSERT_FALSE(chosen.Guid.isEmpty());
    TKVNBaseLibSymbol* current = doc.CurrentLibSym();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->Guid(), chosen.Guid);

    const QString between = dir.filePath(QStringLiteral("between"));
    c.Between(doc, between);
    EXPECT_EQ(doc.CurrentLibSym(), current) << "the chosen definition stays current";

    auto* placed = dynamic_cast<TKVNSymbol*>(doc.AddBaseSymbol(60000, 20000));
    ExpectDrawn(doc, placed, chosen.Guid, c.Name);
    for (const char* suffix : {"eti", "json"}) {
      const QString file = dir.filePath(QStringLiteral("placed.%1").arg(QLatin1String(suffix)));
      doc.SaveToFile(file, QString::fromLatin1(suffix) == QLatin1String("eti") ? TZORExt::lfBin : TZORExt::lfJSON);
      TKorvaneFMX read;
      read.LoadFromFile(file);
      const auto symbols = PlacedSymbols(read);
      ASSERT_FALSE(symbols.empty()) << suffix;
      ExpectDrawn(read, symbols.back(), chosen.Guid, std::string(c.Name) + ", reopened from " + suffix);
    }
  }

  // The binary file still leaves the chosen, unplaced definition out: byte
  // for byte the file of the sample as it was before the choice.
  TKorvaneFMX doc;
  ASSERT_FALSE(OpenSampleAndChoose(doc).Guid.isEmpty());
  const QString chosenFile = dir.filePath(QStringLiteral("chosen.eti"));
  doc.SaveToFile(chosenFile, TZORExt::lfBin);
  EXPECT_EQ(FileBytes(chosenFile), FileBytes(unchosen));
}

// The symbol tool's steps through the document's own calls, outside any
// batch: the definition chosen (ChooseSymbol) is not in the document, and
// the symbol placed (AddBaseSymbol) brings it in with one undo step that
// takes both back out and one redo that brings both again.
TEST(SymbolDefinitions, PlacingAChosenSymbolIsOneUndoStepWithItsDefinition)
{
  TKorvaneFMX doc;
  doc.AddBaseRectangle(2000, 2000, 5000, 5000);
  doc.Clear({TZORClear::cleUndoRedo}, false);
  const QByteArray before = SavedBytes(doc);
  TKVNBaseLibSymbol* chosen = doc.ChooseSymbol(Definition("Valve", 12));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(doc.CurrentLibSym(), chosen);
  EXPECT_EQ(doc.SymbolCount(), 0);
  EXPECT_TRUE(SavedBytes(doc) == before) << "the chosen definition reached the file";

  auto* placed = dynamic_cast<TKVNSymbol*>(doc.AddBaseSymbol(10000, 10000));
  ExpectDrawn(doc, placed, chosen->Guid(), "placed");
  const QByteArray after = SavedBytes(doc);
  doc.Undo();
  EXPECT_TRUE(PlacedSymbols(doc).empty());
  EXPECT_EQ(doc.SymbolCount(), 0);
  EXPECT_TRUE(doc.IsUndoEmpty()) << "the placing took more than one undo step";
  EXPECT_TRUE(SavedBytes(doc) == before) << "the undo left the definition in the file";
  EXPECT_EQ(doc.CurrentLibSym(), chosen) << "the chosen definition is no longer current";
  doc.Redo();
  ASSERT_EQ(PlacedSymbols(doc).size(), 1u);
  ExpectDrawn(doc, PlacedSymbols(doc).front(), chosen->Guid(), "redone");
  EXPECT_TRUE(SavedBytes(doc) == after);
}

// ---------------------------------------------------------------- undo of a paste

// A paste that brought a definition in is taken back with it, so that the
// document's list and the next file are what they were before the paste
// (even where the definition came first, which a save would keep); redo
// brings both back.
TEST(SymbolDefinitions, UndoOfAPasteTakesBackTheDefinitionItBroughtIn)
{
  QTemporaryDir dir;
  struct TCase {
    const char* Name;
    bool TargetHoldsAnother;  // the pasted definition then comes second
    bool System;              // through the system clipboard into another component
  };
  const TCase cases[] = {
      {"internal paste into a document without definitions", false, false},
      {"internal paste after another definition", true, false},
      {"system paste into a document without definitions", false, true},
      {"system paste after another definition", true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TKorvaneFMX source;
    source.AddSymbol(Definition("Valve", 12));
    TKVNBaseItem* valve = source.AddBaseSymbol(10000, 10000);
    const QString guid = dynamic_cast<TKVNSymbol*>(valve)->Guid();
    source.AddToSelection(valve, false);

    const QString other = dir.filePath(QStringLiteral("other.eti"));
    {
      TKorvaneFMX target;
      if (c.TargetHoldsAnother) target.AddSymbol(Definition("Gauge", 8));
      target.AddBaseRectangle(2000, 2000, 5000, 5000);
      target.SaveToFile(other, TZORExt::lfBin);
    }
    TKorvaneFMX elsewhere;
    TKorvaneFMX& target = c.System ? elsewhere : source;
    if (c.System)
      ASSERT_TRUE(source.CopyToClipboard());
    else
      source.CopySelection();
    target.LoadFromFile(other);
    const std::int32_t before = target.SymbolCount();
    const QByteArray beforeFile = FileBytes(other);

    if (c.System)
      ASSERT_TRUE(target.PasteFromClipboard());
    else
      target.PasteSelection();
    ASSERT_EQ(PlacedSymbols(target).size(), 1u);
    ExpectDrawn(target, PlacedSymbols(target).front(), guid, "pasted");
    EXPECT_EQ(target.SymbolCount(), before + 1);

    target.Undo();
    EXPECT_TRUE(PlacedSymbols(target).empty());
    EXPECT_EQ(target.SymbolCount(), before) << "the undo left the pasted definition";
    for (std::int32_t i = 1; i <= target.SymbolCount(); ++i)
      EXPECT_NE(target.GetSymbol(i)->Guid().toStdString(), guid.toStdString());
    const QString undone = dir.filePath(QStringLiteral("undone.eti"));
    target.SaveToFile(undone, TZORExt::lfBin);
    EXPECT_EQ(FileBytes(undone), beforeFile);

    target.Redo();
    ASSERT_EQ(PlacedSymbols(target).size(), 1u);
    ExpectDrawn(target, PlacedSymbols(target).front(), guid, "redone");
    const QString redone = dir.filePath(QStringLiteral("redone.eti"));
    target.SaveToFile(redone, TZORExt::lfBin);
    ExpectReopenedDrawn(redone, {guid}, "redone, reopened");

    // The redo recorded how to take the definition out again.
    target.Undo();
    EXPECT_TRUE(PlacedSymbols(target).empty());
    EXPECT_EQ(target.SymbolCount(), before) << "the second undo left the pasted definition";
    EXPECT_TRUE(SavedBytes(target) == beforeFile) << "the file after the second undo is not the one of before";
  }
}

// A definition chosen and placed after a paste; the placing and the paste
// undone, then both redone: the definitions the paste brought in return
// before it, where they were, and not after it, where the file would keep
// it first for good (a save never leaves the first definition out).
TEST(SymbolDefinitions, DefinitionsARedoBringsBackReturnToTheirPlaces)
{
  TKorvaneFMX source;
  std::vector<std::string> pasted;
  for (const char* name : {"Valve", "Gauge"}) {
    TKVNSymbol* placed = PlaceNew(source, name, name[0] == 'V' ? 10000 : 40000);
    pasted.push_back(placed->Guid().toStdString());
    source.AddToSelection(placed, false);
  }
  ASSERT_TRUE(source.CopyToClipboard());

  TKorvaneFMX doc;
  ASSERT_TRUE(doc.PasteFromClipboard());
  const std::string chosen = PlaceNew(doc, "Pump", 70000)->Guid().toStdString();
  const std::vector<std::string> order{pasted[0], pasted[1], chosen};
  ASSERT_EQ(ListedGuids(doc), order);
  const QByteArray before = SavedBytes(doc);

  doc.Undo();  // the placing: the pump's definition stays listed
  doc.Undo();  // the paste
  EXPECT_EQ(ListedGuids(doc), std::vector<std::string>{chosen});
  doc.Redo();
  EXPECT_EQ(ListedGuids(doc), order);
  doc.Redo();
  ASSERT_EQ(PlacedSymbols(doc).size(), 3u);
  EXPECT_TRUE(SavedBytes(doc) == before) << "the file after the redos is not the one of before the undos";
}

// A step that brings symbols in, and the definitions the user listed around
// it: its undo takes out only the definitions it put in and gives back the
// file of before it, byte for byte, whatever was listed meanwhile and
// whatever a save after it left out; its redo gives back the file of after
// it (saved as the rows save it, with a save's purge).
TEST(SymbolDefinitions, UndoOfAPasteTakesOutOnlyTheDefinitionsItPutIn)
{
  TKorvaneFMX source;
  TKVNSymbol* valve = PlaceNew(source, "Valve", 10000);
  source.AddToSelection(valve, false);
  ASSERT_TRUE(source.CopyToClipboard());
  // The same symbol listed again from the library: a definition of the
  // pasted Guid the user chose, not one a paste brought.
  const std::function<void(TKorvaneFMX&)> listValve = [&source](TKorvaneFMX& aDoc) {
    aDoc.AddSymbol(source.GetSymbol(1)->Clone());
  };
  const std::function<void(TKorvaneFMX&)> listGauge = [](TKorvaneFMX& aDoc) {
    aDoc.AddSymbol(Definition("Gauge", 8));
  };
  // The paste undone, which keeps its definition aside, then one listed.
  const auto pastedUndoneThen = [](std::function<void(TKorvaneFMX&)> aList) {
    return [aList](TKorvaneFMX& aDoc) {
      ASSERT_TRUE(aDoc.PasteFromClipboard());
      aDoc.Undo();
      aList(aDoc);
    };
  };
  const auto paste = [](TKorvaneFMX& aDoc) { ASSERT_TRUE(aDoc.PasteFromClipboard()); };
  const auto redo = [](TKorvaneFMX& aDoc) { aDoc.Redo(); };

  struct TCase {
    const char* Name;
    std::function<void(TKorvaneFMX&)> Before;  // up to the file of before the step
    std::function<void(TKorvaneFMX&)> Step;    // one undo step, then a save
  };
  const TCase cases[] = {
      // The paste takes the listed definition and brings none in.
      {"the definition listed, not placed, before the paste", listValve, paste},
      // The redo of a paste whose undo took its definition out, once the
      // user has listed that symbol again: it brings nothing in.
      {"the definition listed again between the undo and the redo of the paste", pastedUndoneThen(listValve), redo},
      // The paste brings back the definition the undo kept aside, in its
      // place before the user's unplaced one, which the save then leaves
      // out: it is no longer the first.
      {"another definition listed, not placed, behind the one the paste brings back", pastedUndoneThen(listGauge),
       paste},
      // The same, brought back by the redo of the paste.
      {"another definition listed between the undo and the redo, behind the one the redo brings back",
       pastedUndoneThen(listGauge), redo},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TKorvaneFMX doc;
    doc.AddBaseRectangle(2000, 2000, 5000, 5000);
    c.Before(doc);
    const std::vector<std::string> listed = ListedGuids(doc);
    TKVNBaseLibSymbol* const current = doc.CurrentLibSym();
    const QByteArray before = SavedBytes(doc);
    c.Step(doc);
    ASSERT_EQ(PlacedSymbols(doc).size(), 1u);
    ExpectDrawn(doc, PlacedSymbols(doc).front(), valve->Guid(), "after the step");
    const QByteArray after = SavedBytes(doc);
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      doc.Undo();
      EXPECT_TRUE(PlacedSymbols(doc).empty());
      const QByteArray undone = SavedBytes(doc);
      EXPECT_TRUE(undone == before) << "undo did not give back the file of before the step: " << undone.size()
                                    << " bytes, not " << before.size();
      EXPECT_EQ(ListedGuids(doc), listed);
      EXPECT_EQ(doc.CurrentLibSym(), current);
      doc.Redo();
      ASSERT_EQ(PlacedSymbols(doc).size(), 1u);
      ExpectDrawn(doc, PlacedSymbols(doc).front(), valve->Guid(), "redone");
      EXPECT_TRUE(SavedBytes(doc) == after) << "redo did not give back the file of after the step";
    }
  }
}

// ---------------------------------------------------------------- a save between a step and its undo

// Three definitions, each placed once. The symbols of a row deleted in one
// step and the document saved, which leaves the definitions nothing uses
// out of the file (but the first): undo gives back the file of before the
// delete, byte for byte, definitions in their places; after another save,
// redo gives back the file of after the delete; and so on once more.
TEST(SymbolDefinitions, AfterASaveUndoAndRedoGiveBackTheFilesOfBeforeAndAfterTheStep)
{
  struct TCase {
    const char* Name;
    std::vector<int> Deleted;  // which of the three symbols
  };
  const TCase cases[] = {
      {"the middle one", {1}},
      {"the last one", {2}},
      {"the first two", {0, 1}},
      {"the last two", {1, 2}},
      {"all three", {0, 1, 2}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TKorvaneFMX doc;
    std::vector<TKVNSymbol*> placed;
    for (const char* name : {"Valve", "Gauge", "Pump"})
      placed.push_back(PlaceNew(doc, name, 10000 + 25000 * static_cast<std::int64_t>(placed.size())));
    const std::vector<std::string> order = ListedGuids(doc);
    const QByteArray before = SavedBytes(doc);
    doc.ClearSelection(false);
    for (int i : c.Deleted) doc.AddToSelection(placed[static_cast<std::size_t>(i)], false);
    doc.DeleteSelection();
    const QByteArray after = SavedBytes(doc);
    ASSERT_FALSE(after == before);

    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      doc.Undo();
      EXPECT_EQ(ListedGuids(doc), order);
      EXPECT_TRUE(SavedBytes(doc) == before) << "undo did not give back the file of before the delete";
      doc.Redo();
      EXPECT_TRUE(SavedBytes(doc) == after) << "redo did not give back the file of after the delete";
    }
    for (TKVNSymbol* s : PlacedSymbols(doc)) ExpectDrawn(doc, s, s->Guid(), "left");
  }
}

// A definition's binary record.
QByteArray Record(TKVNBaseLibSymbol& aSymbol)
{
  QByteArray bytes;
  TZORBinaryWriter writer(&bytes);
  aSymbol.WriteData(writer);
  return bytes;
}

// A symbol deleted, and its definition left out by a save; then a newer
// definition of its Guid listed from the library and left out by the next
// save, unplaced. Undo brings the symbol back drawn with the newer one, the
// one of its Guid the document had last, and the file holds that one.
TEST(SymbolDefinitions, ASymbolUndoBringsBackDrawsTheDefinitionOfItsGuidSetAsideLast)
{
  TKorvaneFMX doc;
  PlaceNew(doc, "Blank", 70000);  // the first definition, never left out
  TKVNSymbol* valve = PlaceNew(doc, "Valve", 10000);
  const QString guid = valve->Guid();
  const QImage oldWay = RenderItem(*valve, 96);
  doc.DeleteItem(valve, true);
  SavedBytes(doc);
  ASSERT_EQ(doc.SymbolCount(), 1) << "the save did not leave the deleted symbol's definition out";

  std::unique_ptr<TKVNBaseLibSymbol> copy = doc.CurrentLibSym()->Clone();
  auto* newer = dynamic_cast<TKVNLibSymbol*>(copy.get());
  ASSERT_NE(newer, nullptr);
  ASSERT_EQ(newer->Guid(), guid);
  newer->Circle(5, 3, 4);
  const QByteArray newerRecord = Record(*newer);
  ASSERT_EQ(doc.AddSymbol(std::move(copy)), newer);
  SavedBytes(doc);
  ASSERT_EQ(doc.SymbolCount(), 1);

  doc.Undo();
  const std::vector<TKVNSymbol*> symbols = PlacedSymbols(doc);
  ASSERT_EQ(symbols.size(), 2u);
  TKVNSymbol* back = symbols.back();
  ExpectDrawn(doc, back, guid, "brought back");
  EXPECT_TRUE(Record(*back->Symbol()) == newerRecord) << "brought back with the older definition";
  EXPECT_NE(RenderItem(*back, 96), oldWay) << "drawn the old way";
  EXPECT_TRUE(SavedBytes(doc).contains(newerRecord)) << "the file does not hold the newer definition";
}

// ---------------------------------------------------------------- the internal clipboard

// A symbol and a rectangle copied onto the system clipboard, and a document
// that has a line on its own internal clipboard (and the symbol's definition
// where the row says so). A paste the document refuses says why (the
// row's message) and leaves that clipboard as it was; one it takes leaves
// there the items and the definition of the symbol, beside them or not.
// Either way the next internal paste into another document that lacks the
// definition (the window's Ctrl+V after opening it) pastes the line, or a
// symbol that draws, never a blank one.
TEST(SymbolDefinitions, TheInternalClipboardChangesOnlyWithAPasteThatSucceeds)
{
  QTemporaryDir dir;
  const QString empty = dir.filePath(QStringLiteral("empty.eti"));
  TKorvaneFMX().SaveToFile(empty, TZORExt::lfBin);

  TKorvaneFMX source;
  TKVNSymbol* valve = PlaceNew(source, "Valve", 10000);
  const QString guid = valve->Guid();
  source.AddToSelection(valve, false);
  source.AddToSelection(source.AddBaseRectangle(40000, 5000, 5000, 5000), false);
  ASSERT_TRUE(source.CopyToClipboard());
  const QByteArray items = QGuiApplication::clipboard()->mimeData()->data(TKorvaneFMX::ClipboardMimeType());
  const QByteArray definitions = source.ClipboardSymbolStream();
  QByteArray unknownRecord;
  {
    TZORBinaryWriter w(&unknownRecord);
    w.WriteInt32(1);
    w.WriteInt32(99);  // a type code of no kind
  }

  // Each refusal says why: the reader names the place and the field a
  // damaged stream fails at, and a symbol whose definition is nowhere has
  // the text table's message, naming it.
  const QString cutShort = QStringLiteral(R"(Cannot read "clipboard" at byte %1: a 64-bit integer needs 8 bytes but only 5 remain)")
                               .arg(definitions.size() - 8);  // the last field of the last definition
  const QString noDefinition = TKVNMsg::GetErrorValue(QStringLiteral("NoSymbolDef")).arg(valve->ID());

  struct TCase {
    const char* Name;
    QByteArray Items;
    bool WithDefinitions;
    QByteArray Definitions;
    bool Holds;  // the document holds the symbol's definition
    QString Refusal;  // the refusal's message; empty: pasted
  };
  const TCase cases[] = {
      {"empty definitions stream", items, true, QByteArray(), true,
       QStringLiteral(R"(Cannot read "clipboard" at byte 0: a 32-bit integer needs 4 bytes but only 0 remain)")},
      {"damaged definitions stream", items, true, definitions.left(definitions.size() - 3), true, cutShort},
      {"damaged items", unknownRecord, true, definitions, true,
       QStringLiteral(R"(Cannot read "clipboard" at byte 8: unknown item type 99)")},
      {"no definitions format, the definition nowhere", items, false, {}, false, noDefinition},
      {"no definitions format, the definition in the document", items, false, {}, true, {}},
      {"items with their definitions", items, true, definitions, false, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* mime = new QMimeData;
    mime->setData(TKorvaneFMX::ClipboardMimeType(), c.Items);
    if (c.WithDefinitions) mime->setData(TKorvaneFMX::ClipboardSymbolsMimeType(), c.Definitions);
    QGuiApplication::clipboard()->setMimeData(mime);

    TKorvaneFMX doc;
    if (c.Holds) doc.AddSymbol(source.GetSymbol(1)->Clone());
    TKVNBaseItem* line = doc.AddBaseLine(0, 0, 10000, 10000);
    doc.AddToSelection(line, false);
    doc.CopySelection();
    doc.ClearSelection(false);
    const QByteArray ownItems = doc.ClipboardStream();
    const QByteArray ownDefinitions = doc.ClipboardSymbolStream();
    const std::int32_t held = doc.ItemsCount();

    bool pasted = false;
    QString refusal;
    try {
      pasted = doc.PasteFromClipboard();
    } catch (const EZORError& e) {
      refusal = e.Message();
    }
    EXPECT_EQ(refusal.toStdString(), c.Refusal.toStdString());
    ASSERT_EQ(pasted, c.Refusal.isEmpty());
    if (!pasted) {
      EXPECT_EQ(doc.ItemsCount(), held);
      EXPECT_TRUE(doc.ClipboardStream() == ownItems) << "the refused items reached the internal clipboard";
      EXPECT_TRUE(doc.ClipboardSymbolStream() == ownDefinitions) << "the refused definitions replaced its own";
    } else {
      EXPECT_TRUE(doc.ClipboardStream() == items) << "the pasted items are not on the internal clipboard";
      EXPECT_EQ(GuidsOnClipboard(doc.ClipboardSymbolStream()), std::vector<std::string>{guid.toStdString()});
    }

    doc.LoadFromFile(empty);
    doc.PasteSelection();
    const std::vector<TKVNSymbol*> symbols = PlacedSymbols(doc);
    if (!pasted) {
      EXPECT_TRUE(symbols.empty()) << "a blank symbol was pasted";
      EXPECT_EQ(doc.ItemsCount(), 1);
      EXPECT_EQ(doc.GetItem(1)->ItemType(), TZORItemType::itLine);
    } else if (symbols.size() == 1) {
      ExpectDrawn(doc, symbols.front(), guid, "pasted again from the internal clipboard");
    } else {
      ADD_FAILURE() << symbols.size() << " symbols pasted again from the internal clipboard";
    }
  }
}

// Items on the internal clipboard whose symbol has no definition there, in
// a document that holds none of it either: the internal paste (Ctrl+V) is
// refused with the message the system clipboard's paste gives, and nothing
// changes.
TEST(SymbolDefinitions, AnInternalPasteRefusesASymbolWhoseDefinitionIsNowhere)
{
  TKorvaneFMX source;
  TKVNSymbol* valve = PlaceNew(source, "Valve", 10000);
  source.AddToSelection(source.AddBaseRectangle(40000, 5000, 5000, 5000), false);
  source.AddToSelection(valve, false);
  source.CopySelection();
  const QString message = TKVNMsg::GetErrorValue(QStringLiteral("NoSymbolDef")).arg(valve->ID());

  TKorvaneFMX doc;
  doc.AddBaseLine(0, 0, 10000, 10000);
  doc.SetModified(false);
  const QByteArray image = ItemsImage(doc);
  const std::size_t undo = doc.UndoStack().size();
  doc.SetClipboardStream(source.ClipboardStream());
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    try {
      doc.PasteSelection();
      ADD_FAILURE() << "pasted";
    } catch (const EZORError& e) {
      EXPECT_EQ(e.Message().toStdString(), message.toStdString());
    }
    EXPECT_EQ(ItemsImage(doc), image);
    EXPECT_EQ(doc.SymbolCount(), 0);
    EXPECT_EQ(doc.UndoStack().size(), undo);
    EXPECT_FALSE(doc.Modified());
  }
}

// This document's own symbol copied onto the system clipboard without the
// definitions beside it, then deleted and the document saved, which keeps
// the definition aside for the undo history: the paste finds it there.
TEST(SymbolDefinitions, OwnItemsWithoutDefinitionsFindADefinitionASaveKeptAside)
{
  TKorvaneFMX doc;
  PlaceNew(doc, "Blank", 70000);  // the first definition, never left out
  TKVNSymbol* valve = PlaceNew(doc, "Valve", 10000);
  const QString guid = valve->Guid();
  doc.AddToSelection(valve, false);
  doc.CopySelection();
  auto* mime = new QMimeData;
  mime->setData(TKorvaneFMX::ClipboardMimeType(), doc.ClipboardStream());
  QGuiApplication::clipboard()->setMimeData(mime);
  // The internal clipboard holds something else by now.
  doc.ClearSelection(false);
  doc.AddToSelection(doc.AddBaseLine(0, 0, 10000, 10000), false);
  doc.CopySelection();

  doc.DeleteItem(valve, true);
  SavedBytes(doc);
  ASSERT_EQ(doc.SymbolCount(), 1);
  ASSERT_TRUE(doc.PasteFromClipboard());
  const std::vector<TKVNSymbol*> symbols = PlacedSymbols(doc);
  ASSERT_EQ(symbols.size(), 2u);
  ExpectDrawn(doc, symbols.back(), guid, "pasted");
}

// A symbol and a rectangle this document copied onto the system clipboard,
// then another document opened in its place (it lists no definition): the
// definition is on the internal clipboard only. The very items pasted from
// the system clipboard, alone or with the definitions beside them, paste as
// Ctrl+V pastes them from the internal one, down to the file's bytes, and
// leave the internal clipboard as it was. Beside the same items another
// drawing of the definition (as a designer holding another version of the
// symbol copies them) is what the copies draw with, then and on the next
// internal paste.
TEST(SymbolDefinitions, OwnItemsFromTheSystemClipboardPasteAsFromTheInternalOne)
{
  QTemporaryDir dir;
  const QString empty = dir.filePath(QStringLiteral("empty.eti"));
  TKorvaneFMX().SaveToFile(empty, TZORExt::lfBin);
  const QString valve = dir.filePath(QStringLiteral("valve.eti"));
  {
    TKorvaneFMX source;
    PlaceNew(source, "Valve", 10000);
    source.AddBaseRectangle(40000, 5000, 5000, 5000);
    source.SaveToFile(valve, TZORExt::lfBin);
  }
  QByteArray items, definitions;
  // Opens the two, copies them onto both clipboards and opens the empty
  // document.
  const auto copyAndOpenAnother = [&](TKorvaneFMX& aDoc) {
    aDoc.LoadFromFile(valve);
    aDoc.AddToSelection(aDoc.GetItem(1), false);
    aDoc.AddToSelection(aDoc.GetItem(2), false);
    ASSERT_TRUE(aDoc.CopyToClipboard());
    items = QGuiApplication::clipboard()->mimeData()->data(TKorvaneFMX::ClipboardMimeType());
    definitions = QGuiApplication::clipboard()->mimeData()->data(TKorvaneFMX::ClipboardSymbolsMimeType());
    aDoc.LoadFromFile(empty);
  };
  TKorvaneFMX internal;
  copyAndOpenAnother(internal);
  internal.PasteSelection();
  ASSERT_EQ(PlacedSymbols(internal).size(), 1u);
  const QByteArray expected = SavedBytes(internal);

  // The same definition drawn another way, alone in a definitions stream.
  QByteArray redrawn, redrawnRecord;
  {
    TZORBinaryReader in(definitions, QStringLiteral("definitions"));
    ASSERT_EQ(in.ReadCount(), 1);
    std::unique_ptr<TKVNLibSymbol> other = TKVNLibSymbol::Read(in);
    other->Line(0, 6, 10, 0);
    TZORBinaryWriter record(&redrawnRecord);
    other->WriteData(record);
    TZORBinaryWriter w(&redrawn);
    w.WriteInt32(1);
    other->WriteData(w);
  }

  struct TCase {
    const char* Name;
    bool WithDefinitions;
    QByteArray Definitions;
  };
  const TCase cases[] = {
      {"the items alone", false, {}},
      {"the items with their definitions", true, {}},
      {"the items with another drawing of their definition", true, redrawn},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TKorvaneFMX doc;
    copyAndOpenAnother(doc);
    const QByteArray beside = c.Definitions.isEmpty() ? definitions : c.Definitions;
    auto* mime = new QMimeData;
    mime->setData(TKorvaneFMX::ClipboardMimeType(), items);
    if (c.WithDefinitions) mime->setData(TKorvaneFMX::ClipboardSymbolsMimeType(), beside);
    QGuiApplication::clipboard()->setMimeData(mime);

    try {
      ASSERT_TRUE(doc.PasteFromClipboard());
    } catch (const EZORError& e) {
      FAIL() << "refused: " << e.Message().toStdString();
    }
    const std::vector<TKVNSymbol*> symbols = PlacedSymbols(doc);
    ASSERT_EQ(symbols.size(), 1u);
    ExpectDrawn(doc, symbols.front(), symbols.front()->Guid(), "pasted");
    EXPECT_TRUE(doc.ClipboardStream() == items);
    if (c.Definitions.isEmpty()) {
      EXPECT_TRUE(SavedBytes(doc) == expected) << "the file differs from the one of the internal paste";
      EXPECT_TRUE(doc.ClipboardSymbolStream() == definitions);
      continue;
    }
    QByteArray drawnWith;
    {
      TZORBinaryWriter w(&drawnWith);
      symbols.front()->Symbol()->WriteData(w);
    }
    EXPECT_TRUE(drawnWith == redrawnRecord) << "the copy is drawn with this document's drawing, not the clipboard's";
    EXPECT_TRUE(doc.ClipboardSymbolStream() == redrawn);
  }
}

// This document copied its valve, so its internal clipboard carries the
// valve's definition; then another document was opened in its place, which
// lists none. Another designer's items with a valve of the same Guid, placed
// elsewhere (other bytes), on the system clipboard without the definitions
// format: they are not the items this document copied, so the copied
// definition is not theirs to take. The paste is refused as one whose
// definition is nowhere, and the internal clipboard keeps its own.
TEST(SymbolDefinitions, AnotherDocumentsItemsWithoutDefinitionsDoNotTakeThisDocumentsCopiedDefinition)
{
  QTemporaryDir dir;
  const QString empty = dir.filePath(QStringLiteral("empty.eti"));
  TKorvaneFMX().SaveToFile(empty, TZORExt::lfBin);

  TKorvaneFMX other;
  TKVNSymbol* theirs = PlaceNew(other, "Valve", 40000);
  other.AddToSelection(theirs, false);
  other.CopySelection();

  TKorvaneFMX doc;
  doc.AddSymbol(other.GetSymbol(1)->Clone());
  TKVNBaseItem* ours = doc.AddBaseSymbol(10000, 10000);
  doc.AddToSelection(ours, false);
  doc.CopySelection();
  doc.LoadFromFile(empty);
  const QByteArray ownItems = doc.ClipboardStream(), ownDefinitions = doc.ClipboardSymbolStream();
  ASSERT_EQ(GuidsOnClipboard(ownDefinitions), std::vector<std::string>{theirs->Guid().toStdString()});
  ASSERT_FALSE(other.ClipboardStream() == ownItems);

  auto* mime = new QMimeData;
  mime->setData(TKorvaneFMX::ClipboardMimeType(), other.ClipboardStream());
  QGuiApplication::clipboard()->setMimeData(mime);
  QString refusal = QStringLiteral("pasted");
  try {
    doc.PasteFromClipboard();
  } catch (const EZORError& e) {
    refusal = e.Message();
  }
  EXPECT_EQ(refusal.toStdString(),
            TKVNMsg::GetErrorValue(QStringLiteral("NoSymbolDef")).arg(theirs->ID()).toStdString());
  EXPECT_EQ(doc.ItemsCount(), 0);
  EXPECT_EQ(doc.SymbolCount(), 0);
  EXPECT_TRUE(doc.ClipboardStream() == ownItems);
  EXPECT_TRUE(doc.ClipboardSymbolStream() == ownDefinitions);
}

// ---------------------------------------------------------------- two symbols, two definitions

// A document with three definitions and two placed symbols of the second and
// third, both selected: the first definition is one neither uses.
std::vector<QString> PlaceTwoSelected(TKorvaneFMX& aDoc)
{
  aDoc.AddSymbol(Definition("Blank", 4));
  std::vector<QString> guids;
  for (const auto& [name, x] : {std::pair{"Valve", 10000}, std::pair{"Gauge", 40000}}) {
    aDoc.AddSymbol(Definition(name, name[0] == 'V' ? 12.0f : 8.0f));
    TKVNBaseItem* placed = aDoc.AddBaseSymbol(x, 10000);
    guids.push_back(dynamic_cast<TKVNSymbol*>(placed)->Guid());
    aDoc.AddToSelection(placed, false);
  }
  return guids;
}

// The two symbols, copied, reach a document that holds none of their
// definitions with both definitions, whichever clipboard carries them, and
// a save writes both.
TEST(SymbolDefinitions, TwoCopiedSymbolsCarryBothTheirDefinitions)
{
  QTemporaryDir dir;
  const QString empty = dir.filePath(QStringLiteral("empty.eti"));
  TKorvaneFMX().SaveToFile(empty, TZORExt::lfBin);
  struct TCase {
    const char* Name;
    std::function<void(TKorvaneFMX& aSource, TKorvaneFMX& aOther)> CopyOpenPaste;
    bool IntoOther;
  };
  const TCase cases[] = {
      {"internal clipboard, another document opened",
       [&empty](TKorvaneFMX& s, TKorvaneFMX&) {
         s.CopySelection();
         s.LoadFromFile(empty);
         s.PasteSelection();
       },
       false},
      {"system clipboard, another document opened",
       [&empty](TKorvaneFMX& s, TKorvaneFMX&) {
         ASSERT_TRUE(s.CopyToClipboard());
         s.LoadFromFile(empty);
         ASSERT_TRUE(s.PasteFromClipboard());
       },
       false},
      {"system clipboard, another component",
       [](TKorvaneFMX& s, TKorvaneFMX& o) {
         ASSERT_TRUE(s.CopyToClipboard());
         o.AddBaseRectangle(2000, 2000, 5000, 5000);
         ASSERT_TRUE(o.PasteFromClipboard());
       },
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TKorvaneFMX source, other;
    const std::vector<QString> guids = PlaceTwoSelected(source);
    c.CopyOpenPaste(source, other);
    TKorvaneFMX& pasted = c.IntoOther ? other : source;
    const std::vector<TKVNSymbol*> symbols = PlacedSymbols(pasted);
    ASSERT_EQ(symbols.size(), 2u);
    ExpectDrawn(pasted, symbols[0], guids[0], "first copied");
    ExpectDrawn(pasted, symbols[1], guids[1], "second copied");
    const QString file = dir.filePath(QStringLiteral("pasted.eti"));
    pasted.SaveToFile(file, TZORExt::lfBin);
    ExpectReopenedDrawn(file, guids, "reopened");
  }
}

// ---------------------------------------------------------------- a definition nowhere

// Items on the system clipboard without the definition their symbol needs,
// as a designer that does not carry definitions puts them there: pasted
// into a document that lacks it too, the paste is refused with a message
// naming the symbol and changes nothing; into one that holds it, the symbol
// takes that one.
TEST(SymbolDefinitions, ASymbolWhoseDefinitionIsNowhereIsReportedAndNotPasted)
{
  TKorvaneFMX source;
  source.AddSymbol(Definition("Valve", 12));
  TKVNBaseItem* valve = source.AddBaseSymbol(10000, 10000);
  const QString guid = dynamic_cast<TKVNSymbol*>(valve)->Guid();
  source.AddToSelection(valve, false);
  source.AddToSelection(source.AddBaseRectangle(30000, 5000, 5000, 5000), false);
  ASSERT_TRUE(source.CopyToClipboard());
  const QByteArray items = QGuiApplication::clipboard()->mimeData()->data(TKorvaneFMX::ClipboardMimeType());
  QByteArray noDefinitions;
  {
    TKorvaneFMX none;
    noDefinitions = none.ClipboardSymbolStream();  // a count of 0
  }
  const QString message = TKVNMsg::GetErrorValue(QStringLiteral("NoSymbolDef")).arg(valve->ID());
  EXPECT_TRUE(message.contains(QStringLiteral("definition"))) << message.toStdString();

  struct TCase {
    const char* Name;
    bool WithDefinitionsFormat;
  };
  for (const TCase& c : {TCase{"items alone", false}, TCase{"items and no definitions beside", true}}) {
    SCOPED_TRACE(c.Name);
    auto* mime = new QMimeData;
    mime->setData(TKorvaneFMX::ClipboardMimeType(), items);
    if (c.WithDefinitionsFormat) mime->setData(TKorvaneFMX::ClipboardSymbolsMimeType(), noDefinitions);
    QGuiApplication::clipboard()->setMimeData(mime);

    TKorvaneFMX target;
    target.AddBaseLine(0, 0, 10000, 10000);
    target.SetModified(false);
    const std::size_t undo = target.UndoStack().size();
    try {
      target.PasteFromClipboard();
      ADD_FAILURE() << "pasted";
    } catch (const EZORError& e) {
      EXPECT_EQ(e.Message().toStdString(), message.toStdString());
    }
    EXPECT_EQ(target.ItemsCount(), 1);
    EXPECT_EQ(target.SymbolCount(), 0);
    EXPECT_EQ(target.UndoStack().size(), undo);
    EXPECT_FALSE(target.Modified());
    EXPECT_TRUE(target.ClipboardStream().isEmpty()) << "the internal clipboard took what it cannot paste";

    // A document that holds the definition takes the symbol with it.
    TKorvaneFMX holder;
    holder.AddSymbol(source.GetSymbol(1)->Clone());
    ASSERT_TRUE(holder.PasteFromClipboard());
    ASSERT_EQ(PlacedSymbols(holder).size(), 1u);
    EXPECT_EQ(PlacedSymbols(holder).front()->Symbol(), holder.GetSymbol(1));
  }
}

}  // namespace
}  // namespace kept_symbol_definitions
