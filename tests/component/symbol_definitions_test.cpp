// The definitions of placed symbols where a save, an export or an undo
// could lose them: the symbol chosen for the symbol tool is still there to
// place after a save or an export of a document that does not use it yet,
// which still leaves it out of the file; and an undo of a paste takes back
// the definitions the paste brought in.

#include "component/korvane.h"

#include "document/base_lib_symbol.h"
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
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace kept_symbol_definitions {
namespace {

QByteArray FileBytes(const QString& aFile)
{
  QFile f(aFile);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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

}  // namespace
}  // namespace kept_symbol_definitions
