// The definitions of placed symbols where a save, an export, an undo or a
// clipboard could lose them: the symbol chosen for the symbol tool is still
// there to place after a save or an export of a document that does not use
// it yet, which still leaves it out of the file; an undo of a paste takes
// back the definitions the paste brought in; and copied symbols carry every
// definition they use, on the internal and on the system clipboard, into a
// document that lacks them, or the paste is refused with a message.

#include "component/korvane.h"

#include "document/base_lib_symbol.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "items/text/lib_symbol.h"
#include "render/support/render_test_support.h"
#include "render/symbol_renderer.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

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
  }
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
