// The symbol library browser: grid layout, hit test, thumbnail fit and the
// category tree as plain functions; then the dialog over the library the
// designer ships, looked at through grab(); and the symbol tool on the
// surface.

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "editor/sel_symbol.h"
#include "editor/symbol_browser_core.h"
#include "editor/view_library.h"
#include "foundation/act.h"
#include "items/text/base_symbol.h"
#include "items/text/lib_symbol.h"
#include "support/test_data.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using symlib::TCategoryNode;
using symlib::TGridLayout;
using symlib::TGridParams;

namespace {

TGridParams BrowserControl(int w, int h)
{
  TGridParams p;
  p.Width = w;
  p.Height = h;
  p.ScrollBarSize = 16;
  return p;
}

TGridLayout BrowserLaid(const TGridParams& p, int aCount)
{
  int cols = 0, rows = 0;
  symlib::CountCells(p, aCount, cols, rows);
  return symlib::LayoutGrid(p, cols, rows);
}

}  // namespace

TEST(SymbolBrowserCore, GridLayout)
{
  // 13 symbols in 554 x 511: six columns, three rows, centred 2 px in.
  const TGridLayout l = BrowserLaid(BrowserControl(554, 511), 13);
  EXPECT_EQ(l.Cols, 6);
  EXPECT_EQ(l.Rows, 3);
  EXPECT_EQ(l.MarginLeft, 2);
  EXPECT_EQ(l.MarginTop, 10);
  EXPECT_FALSE(l.ScrollBar);
  int x = 0, y = 0;
  symlib::CellOrigin(BrowserControl(554, 511), l, 13, x, y);
  EXPECT_EQ(x, 2);  // the last row holds one symbol
  EXPECT_EQ(y, 10 + 2 * 90);

  // Fewer symbols than fit in a row: one column each.
  EXPECT_EQ(BrowserLaid(BrowserControl(554, 511), 2).Cols, 2);

  // 40 symbols in 554 x 300: too high, so the columns are counted again
  // without the scroll bar's width (538 leaves 5 columns), 8 rows.
  const TGridLayout tall = BrowserLaid(BrowserControl(554, 300), 40);
  EXPECT_EQ(tall.Cols, 5);
  EXPECT_EQ(tall.Rows, 8);
  EXPECT_TRUE(tall.ScrollBar);
  // The last row can be scrolled into view: top row 4 shows rows 5 to 8.
  EXPECT_EQ(tall.MaxHeight, 8 * 80 + 9 * 10 + 10 - 300);
  EXPECT_GE(tall.ScrollMax * 90 + 300, tall.ContentHeight);

  // Narrower than one cell: no column, no row, nothing laid out (and no
  // division by zero columns).
  const TGridLayout narrow = BrowserLaid(BrowserControl(95, 511), 5);
  EXPECT_EQ(narrow.Cols, 0);
  EXPECT_EQ(narrow.Rows, 0);
  EXPECT_EQ(BrowserLaid(BrowserControl(554, 511), 0).Cols, 0);
  TGridParams zeroCell = BrowserControl(554, 511);
  zeroCell.SymbolWidth = 0;
  zeroCell.Gap = 0;
  EXPECT_EQ(BrowserLaid(zeroCell, 5).Cols, 0);
}

// Cell sizes and gaps up to the largest int: the grid's pixel values stop
// at the end of the int range rather than wrapping round to negative ones,
// so later cells never come before earlier ones and the pointer still finds
// the first cell.
TEST(SymbolBrowserCore, AbsurdSizesStopAtTheEndOfTheRange)
{
  constexpr int kHuge = std::numeric_limits<int>::max();
  const struct {
    const char* name;
    int width, height, gap;
    int cols;  // for 13 symbols in 554 x 511
  } cases[] = {
      {"tall cells", 80, kHuge, 10, 5},
      {"wide cells", kHuge, 80, 10, 0},
      {"huge gap", 80, 80, kHuge, 0},
      {"everything huge", kHuge, kHuge, kHuge, 0},
      {"a row pitch of the largest int", 80, kHuge - 10, 10, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGridParams p = BrowserControl(554, 511);
    p.SymbolWidth = c.width;
    p.SymbolHeight = c.height;
    p.Gap = c.gap;
    const TGridLayout l = BrowserLaid(p, 13);
    EXPECT_EQ(l.Cols, c.cols);
    EXPECT_GE(l.ContentHeight, 0);
    EXPECT_GE(l.MaxHeight, 0);
    EXPECT_GE(l.ScrollMax, 0);
    EXPECT_GE(symlib::ScrollOffset(p, 12), symlib::ScrollOffset(p, 1));
    EXPECT_GE(symlib::ScrollOffset(p, 1), 0);
    if (l.Cols == 0) continue;
    EXPECT_TRUE(l.ScrollBar);
    int x = 0, y = 0, lastY = 0;
    for (int i = 1; i <= 13; ++i) {
      symlib::CellOrigin(p, l, i, x, y);
      EXPECT_GE(y, lastY) << i;
      lastY = y;
    }
    EXPECT_EQ(lastY, kHuge);
    EXPECT_EQ(symlib::HitSymbol(p, l, 13, l.MarginLeft + 1, 50, 0), 1);
    // Scrolled by a row, the pointer is over the second row.
    EXPECT_EQ(symlib::HitSymbol(p, l, 13, l.MarginLeft + 1, 50, symlib::ScrollOffset(p, 1)), c.cols + 1);
  }
}

TEST(SymbolBrowserCore, HitTest)
{
  const TGridParams p = BrowserControl(554, 511);
  const TGridLayout l = BrowserLaid(p, 13);
  struct TCase {
    const char* Name;
    double X, Y;
    int Scroll;
    int Expected;
  };
  const std::vector<TCase> cases = {
      {"first cell", 3, 10, 0, 1},
      {"first cell's far corner", 81, 89, 0, 1},
      {"gap right of a cell counts to its column", 88, 50, 0, 1},
      {"second cell", 92, 50, 0, 2},
      {"sixth column", 500, 50, 0, 6},
      {"second row", 3, 100, 0, 7},
      {"gap between two rows", 50, 95, 0, 0},
      {"gap above the grid", 50, 5, 0, 0},
      {"strip right of the last column", 553, 50, 0, 0},
      {"under the last row", 50, 300, 0, 0},
      {"past the last symbol of the last row", 100, 200, 0, 0},
      {"the thirteenth", 10, 200, 0, 13},
      {"scrolled by a row", 10, 110, 90, 13},
      {"left of the grid keeps the hover", 1, 50, 0, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(symlib::HitSymbol(p, l, 13, c.X, c.Y, c.Scroll), c.Expected);
  }
  EXPECT_EQ(symlib::HitSymbol(p, TGridLayout{}, 13, 50, 50, 0), -1);  // no columns
}

TEST(SymbolBrowserCore, ThumbnailFit)
{
  const double p = 96.0 / 25400;
  // Twice as wide as high: the cell's width less 10 pixels, centred vertically.
  const auto wide = symlib::FitThumbnail(80, 80, 20000, 10000, p);
  ASSERT_TRUE(wide.Valid);
  EXPECT_NEAR(wide.Scale * 20000 * p, 70, 1e-9);
  EXPECT_DOUBLE_EQ(wide.Left, 5);
  EXPECT_NEAR(wide.Top, 22.5, 1e-9);
  // Taller than wide: the height fills, centred horizontally.
  const auto tall = symlib::FitThumbnail(80, 80, 5000, 10000, p);
  EXPECT_DOUBLE_EQ(tall.Top, 5);
  EXPECT_NEAR(tall.Left, 22.5, 1e-9);
  // A horizontal line has no height: the width decides and it sits in the middle.
  const auto line = symlib::FitThumbnail(80, 80, 10000, 0, p);
  ASSERT_TRUE(line.Valid);
  EXPECT_NEAR(line.Scale * 10000 * p, 70, 1e-9);
  EXPECT_DOUBLE_EQ(line.Top, 40);
  // A single point has no extent at all: nothing to fit.
  EXPECT_FALSE(symlib::FitThumbnail(80, 80, 0, 0, p).Valid);
}

namespace {

std::string TreeShape(const std::vector<TCategoryNode>& aNodes)
{
  std::string s;
  for (const TCategoryNode& n : aNodes) {
    if (!s.empty()) s += ' ';
    s += n.Text.toStdString() + '@' + std::to_string(n.File);
    if (!n.Children.empty()) s += '(' + TreeShape(n.Children) + ')';
  }
  return s;
}

void CollectTreeHints(const std::vector<TCategoryNode>& aNodes, QStringList& aHints)
{
  for (const TCategoryNode& n : aNodes) {
    aHints << n.Hint;
    CollectTreeHints(n.Children, aHints);
  }
}

}  // namespace

TEST(SymbolBrowserCore, CategoryTree)
{
  const QString cur = QStringLiteral("Current Drawing");
  EXPECT_TRUE(symlib::BuildCategoryTree(false, cur, {}).empty());
  EXPECT_EQ(TreeShape(symlib::BuildCategoryTree(true, cur, {})), "Current Drawing@-1");

  std::vector<symlib::TLibraryFile> files = {
      {QStringLiteral("/lib/z.lyp"), QStringLiteral("A\r\nA/B\r\na/C\r\n")},
      {QStringLiteral("/lib/B.lyp"), QStringLiteral("A/B\r\nA/C/D\r\nE\r\n")},
  };
  symlib::SortLibraryFiles(files);
  EXPECT_EQ(files.front().Path, QStringLiteral("/lib/B.lyp"));
  const auto tree = symlib::BuildCategoryTree(true, cur, files);
  // One A per file; below the top level nothing is shared.
  EXPECT_EQ(TreeShape(tree), "Current Drawing@-1 A@0(B@0 C@0(D@0)) E@0 A@1(B@1 C@1)");
  EXPECT_EQ(tree.front().Hint, QStringLiteral("-1"));
  QStringList hints;
  CollectTreeHints(tree, hints);
  hints.removeDuplicates();
  EXPECT_EQ(hints.size(), 9);
  EXPECT_EQ(symlib::CategoryPath({QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}),
            QStringLiteral("A/C/D"));
}

// ---------------------------------------------------------------- the dialog over the shipped library

namespace {

QTreeWidgetItem* FindCategoryNode(QTreeWidget* aTree, const QString& aText)
{
  const auto found = aTree->findItems(aText, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.front();
}

class SymbolBrowserDialog : public ::testing::Test {
protected:
  void SetUp() override
  {
    doc = std::make_unique<TKorvaneFMX>();
    dialog = std::make_unique<TfSelSymbol>();
    dialog->SetErrorBox([this](QWidget*, const QString& aText) { errors << aText; });
    dialog->show();
  }
  std::unique_ptr<TKorvaneFMX> doc;
  std::unique_ptr<TfSelSymbol> dialog;
  QStringList errors;
};

}  // namespace

TEST_F(SymbolBrowserDialog, ShowsTheShippedLibraryAndPicksASymbol)
{
  dialog->Ini(doc.get(), ShippedDataPath(QStringLiteral("Lybrary")), QString());
  ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
  QTreeWidget* tree = dialog->tvCategory;
  // No document symbols: the library's own node only, nothing chosen yet.
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Ostrelle"));
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
  EXPECT_EQ(dialog->ZORViewLibrary->NumSymbols(), 0);

  // The library node alone holds no symbols of its own.
  tree->setCurrentItem(tree->topLevelItem(0));
  EXPECT_EQ(dialog->ZORViewLibrary->NumSymbols(), 0);
  QTreeWidgetItem* safety = FindCategoryNode(tree, QStringLiteral("Safety"));
  ASSERT_NE(safety, nullptr);
  tree->setCurrentItem(safety);
  TKVNViewLibrary* view = dialog->ZORViewLibrary;
  ASSERT_EQ(view->NumSymbols(), 6);
  EXPECT_EQ(dialog->LastCat(), QStringLiteral("Safety"));

  // The first thumbnail is the yellow warning triangle: its lower left is
  // yellow, the cell's corner white, the frame grey.
  int x = 0, y = 0;
  symlib::CellOrigin(view->Params(), view->Layout(), 1, x, y);
  const QImage shot = dialog->grab().toImage();
  const auto at = [view, dialog = dialog.get()](int px, int py) { return view->mapTo(dialog, QPoint(px, py)); };
  const QColor middle = shot.pixelColor(at(x + 29, y + 64));
  EXPECT_GT(middle.red(), 200);
  EXPECT_GT(middle.green(), 150);
  EXPECT_LT(middle.blue(), 80);
  EXPECT_EQ(shot.pixelColor(at(x + 3, y + 3)), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(at(x, y + 40)), QColor(0x80, 0x80, 0x80));

  // Hover names the symbol; a press selects it and frames it red.
  view->HoverAt(x + 40, y + 40);
  EXPECT_EQ(dialog->labName->text(), QStringLiteral("Warning"));
  EXPECT_EQ(dialog->labUnits->text(), QStringLiteral("mm"));
  EXPECT_EQ(dialog->labNote->text(), QStringLiteral("General warning"));
  view->HoverAt(x + 40, y + 85);  // the gap under the first row
  EXPECT_TRUE(dialog->labName->text().isEmpty());
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(x + 40 + 90, y + 40));
  EXPECT_EQ(view->IdSelection(), 2);
  EXPECT_EQ(view->grab().toImage().pixelColor(x + 90, y + 40), QColor(Qt::red));
  const auto picked = dialog->Selection();
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->Name(), QStringLiteral("Prohibited"));

  // The same node again keeps the selection; another node clears it.
  tree->setCurrentItem(nullptr);
  tree->setCurrentItem(safety);
  EXPECT_EQ(view->IdSelection(), 2);
  tree->setCurrentItem(FindCategoryNode(tree, QStringLiteral("Packaging")));
  EXPECT_EQ(view->NumSymbols(), 6);
  EXPECT_EQ(view->IdSelection(), 0);
  EXPECT_EQ(dialog->Selection(), nullptr);

  // "This way up" starts 1 mm right of and 1.4 mm below its origin: fitted
  // by its bounds, its base line lies inside the cell's lower inset and
  // nothing of it spills into the gap under the cell.
  const QImage packaging = view->grab().toImage();
  packaging.save(QStringLiteral("/tmp/b3/browser_packaging.png"));
  const auto darkIn = [&packaging, x](int y0, int y1) {
    for (int yy = y0; yy < y1; ++yy)
      if (packaging.pixelColor(x + 40, yy).lightness() < 100) return true;
    return false;
  };
  EXPECT_TRUE(darkIn(y + 70, y + 79));
  EXPECT_FALSE(darkIn(y + 81, y + 90));
}

TEST_F(SymbolBrowserDialog, CurrentDrawingComesFirstAndShowsTheDocumentsSymbols)
{
  TKVNLibrary lib;
  lib.LoadFromFile(ShippedDataPath(QStringLiteral("Lybrary/Symbols.lyp")), QStringLiteral("*"));
  ASSERT_EQ(lib.NumSymbols(), 12);
  doc->AddSymbol(lib.GetSymbol(3)->Clone());
  doc->AddSymbol(lib.GetSymbol(9)->Clone());
  dialog->Ini(doc.get(), ShippedDataPath(QStringLiteral("Lybrary")), QString());
  ASSERT_EQ(dialog->tvCategory->topLevelItemCount(), 2);
  QTreeWidgetItem* current = dialog->tvCategory->topLevelItem(0);
  EXPECT_EQ(current->text(0), QStringLiteral("Current Drawing"));
  dialog->tvCategory->setCurrentItem(current);
  EXPECT_EQ(dialog->ZORViewLibrary->NumSymbols(), 2);
}

TEST_F(SymbolBrowserDialog, UnreadableFoldersAndDamagedLibrariesSaySoAndLeaveTheTreeEmpty)
{
  dialog->Ini(doc.get(), QStringLiteral("/no/such/folder"), QString());
  EXPECT_EQ(errors, QStringList{QStringLiteral("Incorrect path or search mask")});
  EXPECT_EQ(dialog->tvCategory->topLevelItemCount(), 0);

  // A read-only library opens; one whose category list claims more bytes
  // than the file holds is refused by name, without reading past its end.
  errors.clear();
  QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("good.lyp"));
  ASSERT_TRUE(QFile::copy(ShippedDataPath(QStringLiteral("Lybrary/Symbols.lyp")), good));
  QFile::setPermissions(good, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  dialog->Ini(doc.get(), dir.path(), QString());
  EXPECT_TRUE(errors.isEmpty());
  EXPECT_EQ(dialog->tvCategory->topLevelItemCount(), 1);

  QFile bad(dir.filePath(QStringLiteral("huge.lyp")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write(QByteArray::fromHex("ffffff7f") + QByteArray("Ostrelle"));
  bad.close();
  dialog->Ini(doc.get(), dir.path(), QString());
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors.front().contains(QStringLiteral("huge.lyp"))) << errors.front().toStdString();
  EXPECT_EQ(dialog->tvCategory->topLevelItemCount(), 0);
}

// ---------------------------------------------------------------- the symbol tool on the surface

namespace {

class SymbolTool : public ::testing::Test {
protected:
  void SetUp() override
  {
    TAct::Reset();
    doc = std::make_unique<TKorvaneFMX>();
    doc->Measure()->SetPaperSizeMM(80, 60);
    doc->Measure()->SetLabelSizeMM(80, 60);
    doc->SetLibraryFolder(ShippedDataPath(QStringLiteral("Lybrary")));
    s = std::make_unique<TKVNEditor>();
    s->resize(700, 500);
    s->show();
    s->SetKorvane(doc.get());
  }
  void TearDown() override
  {
    s.reset();
    doc.reset();
    TAct::Reset();
  }
  std::unique_ptr<TKorvaneFMX> doc;
  std::unique_ptr<TKVNEditor> s;
};

}  // namespace

TEST_F(SymbolTool, ConfirmingPlacesTheChosenSymbolAndCancellingResetsTheTool)
{
  // The browser is answered by a chooser that picks the fifth symbol of the
  // Packaging category the way the dialog would.
  QString folderSeen;
  bool confirm = false;
  s->SetSymbolChooser([&](QWidget*, TKorvaneFMX& aDoc, const QString& aFolder, QString& aLastCat,
                          std::unique_ptr<TKVNBaseLibSymbol>& aSymbol) {
    EXPECT_EQ(&aDoc, doc.get());
    folderSeen = aFolder;
    if (!confirm) return false;
    TKVNLibrary lib;
    lib.LoadFromFile(aFolder + QStringLiteral("/Symbols.lyp"), QStringLiteral("Ostrelle/Packaging"));
    aSymbol = lib.GetSymbol(5)->Clone();
    aLastCat = QStringLiteral("Packaging");
    return true;
  });
  doc->SetAction(TZOREdAction::eaSymbol);
  EXPECT_EQ(folderSeen, doc->LibraryFolder());
  EXPECT_EQ(TAct::CurAction, TZOREdAction::eaSelection);
  EXPECT_EQ(doc->SymbolCount(), 0);
  EXPECT_TRUE(s->LastCat().isEmpty());

  confirm = true;
  doc->SetAction(TZOREdAction::eaSymbol);
  EXPECT_EQ(TAct::CurAction, TZOREdAction::eaSymbol);
  // Chosen, current, and not in the document until placed.
  ASSERT_NE(doc->CurrentLibSym(), nullptr);
  EXPECT_EQ(doc->SymbolCount(), 0);
  EXPECT_EQ(s->LastCat(), QStringLiteral("Packaging"));
  TKVNBackEditor* b = s->BackEditor();
  EXPECT_TRUE(b->Inserting());
  EXPECT_EQ(b->cursor().shape(), Qt::CrossCursor);
  const QPoint at(b->OriginX() + 40, b->OriginY() + 30);
  QTest::mouseClick(b, Qt::LeftButton, {}, at);
  ASSERT_EQ(doc->ItemsCount(), 1);
  EXPECT_EQ(doc->GetItem(1)->ItemType(), TZORItemType::itSymbol);
  ASSERT_EQ(doc->SymbolCount(), 1);
  EXPECT_EQ(doc->GetSymbol(1), doc->CurrentLibSym());
}

namespace {

// The library symbol the tool is given: the fifth of the Packaging category.
std::unique_ptr<TKVNBaseLibSymbol> PackagingSymbol()
{
  TKVNLibrary lib;
  lib.LoadFromFile(ShippedDataPath(QStringLiteral("Lybrary/Symbols.lyp")), QStringLiteral("Ostrelle/Packaging"));
  return lib.GetSymbol(5) != nullptr ? lib.GetSymbol(5)->Clone() : nullptr;
}

// The symbol tool's browser answers with that symbol, however often it opens.
void ChoosePackagingSymbol(TKVNEditor& aSurface)
{
  aSurface.SetSymbolChooser([](QWidget*, TKorvaneFMX&, const QString&, QString&,
                               std::unique_ptr<TKVNBaseLibSymbol>& aSymbol) {
    aSymbol = PackagingSymbol();
    return aSymbol != nullptr;
  });
}

// The document as File › Save writes it, in both forms. The JSON form goes
// first: it writes every definition listed, which the binary save's purge
// would otherwise have thinned for it.
struct TSavedForms {
  QByteArray Eti, Json;
  bool operator==(const TSavedForms&) const = default;
};
TSavedForms SaveBothForms(TKorvaneFMX& aDoc, const QTemporaryDir& aDir)
{
  const QString eti = aDir.filePath(QStringLiteral("saved.eti")), json = aDir.filePath(QStringLiteral("saved.json"));
  aDoc.SaveToFile(json, TZORExt::lfJSON);
  aDoc.SaveToFile(eti, TZORExt::lfBin);
  return {FileBytes(eti), FileBytes(json)};
}
// Each form the same as expected, or which one is not and by its size.
void ExpectSameForms(const TSavedForms& aActual, const TSavedForms& aExpected, const char* aWhen)
{
  EXPECT_TRUE(aActual.Eti == aExpected.Eti)
      << "the binary file " << aWhen << ": " << aActual.Eti.size() << " bytes, not " << aExpected.Eti.size();
  EXPECT_TRUE(aActual.Json == aExpected.Json)
      << "the JSON file " << aWhen << ": " << aActual.Json.size() << " bytes, not " << aExpected.Json.size();
}

// The documents the symbol is chosen in: the chosen definition is the first
// a new one would list (which a binary save always writes), one behind a
// definition of the document's own (which the JSON form writes), or one the
// construction sample lists and places already, which placing and its undo
// leave where it is.
struct TSymbolToolStart {
  const char* Name;
  std::function<void(TKorvaneFMX&)> Open;
};
std::vector<TSymbolToolStart> SymbolToolStarts()
{
  return {
      {"a new document", [](TKorvaneFMX&) {}},
      {"a document with a definition of its own",
       [](TKorvaneFMX& d) {
         auto own = TKVNLibSymbol::AddSymbol(QStringLiteral("Own"), {}, {}, TZORUnits::unMM, 0, 0);
         own->Rectangle(0, 0, 8, 5, 0);
         d.AddSymbol(std::move(own));
       }},
      {"the construction sample, which holds the symbol",
       [](TKorvaneFMX& d) { d.LoadFromFile(ShippedDataPath(QStringLiteral("Files/construct.eti"))); }},
  };
}

}  // namespace

// Symbol tool, a symbol chosen, Ok, then Esc with nothing placed: the
// document is not marked and its files, in either form, are the ones of
// before the choice.
TEST_F(SymbolTool, AChosenSymbolNotPlacedLeavesTheFileAsItWas)
{
  ChoosePackagingSymbol(*s);
  QTemporaryDir dir;
  for (const TSymbolToolStart& start : SymbolToolStarts()) {
    SCOPED_TRACE(start.Name);
    doc->New();
    start.Open(*doc);
    const TSavedForms before = SaveBothForms(*doc, dir);
    ASSERT_FALSE(doc->Modified());

    doc->SetAction(TZOREdAction::eaSymbol);
    ASSERT_EQ(TAct::CurAction, TZOREdAction::eaSymbol);
    ASSERT_NE(doc->CurrentLibSym(), nullptr);
    QTest::keyClick(s->BackEditor(), Qt::Key_Escape);
    EXPECT_EQ(TAct::CurAction, TZOREdAction::eaSelection);
    EXPECT_FALSE(doc->Modified()) << "marked";
    EXPECT_TRUE(doc->IsUndoEmpty());
    const TSavedForms after = SaveBothForms(*doc, dir);
    ExpectSameForms(after, before, "changed");
  }
}

// A chosen symbol placed with a click, then undone and redone, twice: the
// undo gives back the files of before the choice (the definition the
// placing brought in goes with the symbol) with nothing left to undo and
// the redo offered; the redo gives back the files of after the placing.
TEST_F(SymbolTool, UndoOfAPlacedSymbolTakesOutTheDefinitionItBroughtIn)
{
  ChoosePackagingSymbol(*s);
  TKVNBackEditor* b = s->BackEditor();
  QTemporaryDir dir;
  for (const TSymbolToolStart& start : SymbolToolStarts()) {
    SCOPED_TRACE(start.Name);
    doc->New();
    start.Open(*doc);
    const TSavedForms before = SaveBothForms(*doc, dir);
    const std::int32_t items = doc->ItemsCount();

    doc->SetAction(TZOREdAction::eaSymbol);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->OriginX() + 40, b->OriginY() + 30));
    ASSERT_EQ(doc->ItemsCount(), items + 1);
    EXPECT_TRUE(doc->Modified());
    const TSavedForms placed = SaveBothForms(*doc, dir);
    ASSERT_FALSE(placed == before);

    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      EXPECT_FALSE(doc->IsUndoEmpty());
      EXPECT_TRUE(doc->IsRedoEmpty());
      doc->Undo();
      EXPECT_EQ(doc->ItemsCount(), items);
      const TSavedForms undone = SaveBothForms(*doc, dir);
      ExpectSameForms(undone, before, "after the undo is not the one of before");
      EXPECT_TRUE(doc->IsUndoEmpty());
      EXPECT_FALSE(doc->IsRedoEmpty());

      doc->Redo();
      ASSERT_EQ(doc->ItemsCount(), items + 1);
      const auto* symbol = dynamic_cast<const TKVNBaseSymbol*>(doc->GetItem(doc->ItemsCount()));
      ASSERT_NE(symbol, nullptr);
      EXPECT_NE(symbol->Symbol(), nullptr) << "brought back blank";
      EXPECT_TRUE(SaveBothForms(*doc, dir) == placed) << "the files after the redo are not those of the placing";
    }
  }
}

TEST(SymbolBrowserView, ScrollsToTheLastRow)
{
  TKorvaneFMX doc;
  TKVNViewLibrary view;
  view.resize(200, 150);
  view.show();
  view.SetKorvane(&doc);
  view.LoadSymbols(ShippedDataPath(QStringLiteral("Lybrary/Symbols.lyp")), QStringLiteral("*"));
  ASSERT_EQ(view.NumSymbols(), 12);
  // Two columns would need 550 pixels of height: the scroll bar's width
  // leaves one column of twelve rows.
  EXPECT_EQ(view.Layout().Cols, 1);
  EXPECT_EQ(view.Layout().Rows, 12);
  ASSERT_TRUE(view.ScrollBar()->isVisible());
  view.ScrollBar()->setValue(view.ScrollBar()->maximum());
  int x = 0, y = 0;
  symlib::CellOrigin(view.Params(), view.Layout(), 1, x, y);
  view.PressAt(x + 40, 50);
  EXPECT_EQ(view.IdSelection(), 12);
  ASSERT_NE(view.Selection(), nullptr);
  EXPECT_EQ(view.Selection()->Name(), QStringLiteral("Temperature limit"));
}
