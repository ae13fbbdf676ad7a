// The designer's window on the offscreen platform, driven as a user would:
// choose the rectangle tool, draw a rectangle on the surface with the mouse,
// change its width in the inspector, undo and redo, save it as JSON, open it
// again and print it into a PDF file. Each step is checked in the document,
// in the saved file and in the PDF (pdfinfo, pdftoppm). Also the sample list
// with present and missing files, the side-align message, the controls that
// are not part of the program yet, every creation tool reached through the
// menu bar, the shortcuts, and the questions before unsaved work goes.

#include "app/app_data.h"
#include "error_boxes.h"
#include "app/inspector.h"
#include "app/main_window.h"
#include "app/memo_dialog.h"
#include "app/poly_text_dialog.h"
#include "app/table_dialog.h"

#include "component/dim_styles_dialog.h"
#include "component/map_composer.h"
#include "component/support/saved_bytes.h"
#include "component/support/tile_server.h"
#include "component/json_data_dialog.h"
#include "component/korvane.h"
#include "component/labelling_dialog.h"
#include "component/layers_dialog.h"
#include "component/preview_form.h"
#include "document/base_item.h"
#include "document/data.h"
#include "document/data_csv.h"
#include "document/data_entries.h"
#include "document/dataset.h"
#include "document/layer.h"
#include "document/map_services.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "document/undo.h"
#include "document/update_scope.h"
#include "editor/back_editor.h"
#include "editor/companions.h"
#include "editor/editor.h"
#include "editor/settings_dialog.h"
#include "foundation/act.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "import/diagram_model.h"
#include "items/geometry/base_link.h"
#include "items/geometry/flow.h"
#include "items/geometry/image.h"
#include "items/text/lib_symbol.h"
#include "render/support/render_test_support.h"
#include "support/event_wait.h"
#include "support/file_dialog_answer.h"
#include "support/print_run_state.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <typeindex>

using J = TJSONUtils;

namespace {

// The window with its dialogs answered by the test.
class TTestWindow : public TFMainFMX {
public:
  QString OpenFile, SaveFile, PdfFile;
  QStringList Messages;
  // What the question about unsaved work is answered, and how often it and
  // the file dialogs were asked.
  int Answer = QMessageBox::Cancel;
  int AskedToSave = 0, AskedOpen = 0, AskedSave = 0;
  // Shows the real dialogs for Open, Print to PDF and the question about
  // unsaved work.
  bool RealDialogs = false;

protected:
  QString AskOpenFile() override
  {
    ++AskedOpen;
    return RealDialogs ? TFMainFMX::AskOpenFile() : OpenFile;
  }
  QString AskSaveFile() override
  {
    ++AskedSave;
    return SaveFile;
  }
  QString AskPdfFile() override { return RealDialogs ? TFMainFMX::AskPdfFile() : PdfFile; }
  QString AskPrinter(const QStringList&) override { return {}; }
  void ShowMessage(const QString& aText) override { Messages << aText; }
  int AskSaveChanges() override
  {
    ++AskedToSave;
    return RealDialogs ? TFMainFMX::AskSaveChanges() : Answer;
  }
};

// Every action the menu bar reaches, through its submenus.
QList<QAction*> MenuActions(const QMenuBar& aBar)
{
  QList<QAction*> all;
  std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& aActions) {
    for (QAction* a : aActions) {
      all << a;
      if (a->menu()) walk(a->menu()->actions());
    }
  };
  walk(aBar.actions());
  return all;
}

// Runs the window on a data folder of the test's own, made afresh for each
// test: what one test writes there (a dataset, a sample, pictures) never
// reaches another, in any order or when repeated.
//
// The question about unsaved work is answered by the test window. Asked
// where no answer is in place (by the window still being made, whose own
// question is the real box), it would wait for a user: it fails the test
// and is cancelled, unless the test shows the real box itself.
class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    TAct::Reset();
    ASSERT_TRUE(dataFolder.isValid());
    dataDir = dataFolder.path();
    QDir().mkpath(dataDir + QStringLiteral("/Files"));
    qputenv("OSTRELLE_DATA", dataDir.toUtf8());
    QObject::connect(&unanswered, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (realQuestions || box == nullptr || box->objectName() != QLatin1String("AskSaveChanges")) return;
      ADD_FAILURE() << "the question about unsaved work was asked with no answer in place";
      box->reject();
    });
    unanswered.start(50);
  }
  void TearDown() override
  {
    qunsetenv("OSTRELLE_DATA");
    TAct::Reset();
  }

  // A click of the canvas at a point in micrometres.
  static void ClickAt(TKVNEditor& aEditor, std::int64_t x, std::int64_t y)
  {
    TKVNBackEditor* canvas = aEditor.BackEditor();
    const QPoint p(canvas->BaseToScreenX(x), canvas->BaseToScreenY(y));
    QTest::mouseMove(canvas, p);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, p);
  }

  QTemporaryDir dataFolder;
  QString dataDir;
  QTimer unanswered;
  // The test shows the real question and closes it itself.
  bool realQuestions = false;
};

// The program in the data folder it ships with, as the designer is run:
// the folder named as its data and made the working folder, which is put
// back afterwards.
class TInShippedData {
public:
  TInShippedData() : fBack(QDir::currentPath())
  {
    const QString data = QDir(ShippedDataPath(QString())).canonicalPath();
    qputenv("OSTRELLE_DATA", data.toUtf8());
    QDir::setCurrent(data);
  }
  ~TInShippedData() { QDir::setCurrent(fBack); }
  TInShippedData(const TInShippedData&) = delete;
  TInShippedData& operator=(const TInShippedData&) = delete;

private:
  QString fBack;
};

// The one item of the document, or nil.
TKVNBaseItem* OnlyItem(TKorvaneFMX& aDoc) { return aDoc.ItemsCount() == 1 ? aDoc.GetItem(1) : nullptr; }

// aChange made with no undo step and no mark left: what a command that
// forgot to mark the document would leave.
void ChangeUnmarked(TKorvaneFMX& aDoc, const std::function<void()>& aChange)
{
  const TKorvaneOptions options = aDoc.Options();
  aDoc.SetOptions({});
  aChange();
  aDoc.SetOptions(options);
  aDoc.SetModified(false);
  aDoc.ExcludeState(TKorvaneState::lsModified);
}

// The title's mark and the window's record of unsaved work each say
// aMarked; unmarked, the document holds no mark of its own either. The title
// follows the record at once after a command, and after an inspector edit
// once the window's poll has come round.
void ExpectMarked(TTestWindow& aWindow, bool aMarked, const char* aWhen)
{
  if (aWindow.isWindowModified() != aMarked) testwait::TimersDueWithin(std::chrono::milliseconds(250));
  EXPECT_EQ(aWindow.isWindowModified(), aMarked) << "the title's mark " << aWhen;
  EXPECT_EQ(aWindow.IsDocumentModified(), aMarked) << aWhen;
  if (!aMarked) {
    EXPECT_FALSE(aWindow.Label().Modified()) << aWhen;
    EXPECT_FALSE(aWindow.Label().States().Contains(TKorvaneState::lsModified)) << aWhen;
  }
}

// A folder of that name under the tests' temporary folder, made empty.
QString EmptyTempFolder(const QString& aName)
{
  const QString folder = QFileInfo(TempPath(aName + QStringLiteral("/x"))).absolutePath();
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  return folder;
}

// The maps composed while it lives come from a tile server of the test's own
// on 127.0.0.1, with no tile cache; the settings before are put back.
class TLocalMaps {
public:
  TLocalMaps()
  {
    TKVNMapServices hosts;
    hosts.OpenStreetMap = fTiles.Base(QStringLiteral("plain"));
    TKVNMapServices::SetCurrent(hosts);
    kvnmap::SetTileCacheFolder(QString());
  }
  ~TLocalMaps()
  {
    TKVNMapServices::SetCurrent(TKVNMapServices());
    kvnmap::SetTileCacheFolder(fCache);
  }
  TLocalMaps(const TLocalMaps&) = delete;
  TLocalMaps& operator=(const TLocalMaps&) = delete;
  bool Running() const { return fTiles.Running(); }

private:
  TTileServer fTiles;
  QString fCache = kvnmap::TileCacheFolder();
};

// The window shown and active, so that its keys reach it.
void ShowActive(TTestWindow& aWindow)
{
  aWindow.show();
  aWindow.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&aWindow));
}

// The window shown, active, on the file aFile opened through its command.
void OpenInActiveWindow(TTestWindow& aWindow, const QString& aFile)
{
  ASSERT_NO_FATAL_FAILURE(ShowActive(aWindow));
  aWindow.OpenFile = aFile;
  aWindow.OpenDocument();
  ASSERT_EQ(aWindow.windowFilePath(), aFile);
}

// A field of the base row aRow typed into in the window's inspector as a
// user types it: a click on the field, a double click selecting its text,
// aText key by key and aEnd.
void TypeIntoField(TKVNInspector& aIns, TZORInsTypeBase aRow, int aField, const QString& aText,
                   Qt::Key aEnd = Qt::Key_Return)
{
  const int row = J::PosProp(aIns.Rows(), 1, static_cast<int>(aRow));
  ASSERT_GE(row, 0);
  QTest::mouseClick(&aIns, Qt::LeftButton, {}, aIns.ValueRect(row, aField).center().toPoint());
  ASSERT_TRUE(aIns.Editing());
  QTest::mouseDClick(&aIns, Qt::LeftButton, {}, aIns.EditorRect().center());
  QTest::keyClicks(&aIns, aText);
  QTest::keyClick(&aIns, aEnd);
  ASSERT_FALSE(aIns.Editing());
}

// A drag on the surface from aFrom to aTo in four steps.
void DragOnSurface(TKVNBackEditor* aCanvas, QPoint aFrom, QPoint aTo)
{
  QTest::mousePress(aCanvas, Qt::LeftButton, {}, aFrom);
  for (int i = 1; i <= 4; ++i) QTest::mouseMove(aCanvas, aFrom + (aTo - aFrom) * i / 4);
  QTest::mouseRelease(aCanvas, Qt::LeftButton, {}, aTo);
}

}  // namespace

TEST_F(MainWindowTest, DrawEditUndoSaveOpenAndPrintARectangle)
{
  TTestWindow w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  TKorvaneFMX& doc = w.Label();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Untitled[*] - Korvane FMX 3.2 LABEL EDITOR"));
  EXPECT_FALSE(w.isWindowModified());
  EXPECT_FLOAT_EQ(doc.Measure()->Width(), 120.0f);

  // The rectangle tool, then two corners on the surface.
  QToolButton* rect = w.Button(QStringLiteral("ButRectangle"));
  ASSERT_NE(rect, nullptr);
  QTest::mouseClick(rect, Qt::LeftButton);
  EXPECT_EQ(doc.Action(), TZOREdAction::eaRectangle);
  ClickAt(*w.Editor(), 20000, 20000);
  ClickAt(*w.Editor(), 60000, 50000);
  TKVNBaseItem* item = OnlyItem(doc);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->ItemType(), TZORItemType::itRectangle);
  // One screen pixel at the surface's zoom is well under half a millimetre.
  EXPECT_NEAR(static_cast<double>(item->GetPoint(1).bX), 20000, 500);
  EXPECT_NEAR(static_cast<double>(item->GetPoint(2).bY), 50000, 500);
  ASSERT_EQ(doc.SelectionCount(), 1);

  // The width typed into the inspector.
  TKVNInspector& ins = *w.Inspector();
  const int row = J::PosProp(ins.Rows(), 1, static_cast<int>(TZORInsTypeBase::iyWidthHeight));
  ASSERT_GE(row, 0);
  QTest::mouseClick(&ins, Qt::LeftButton, {}, ins.ValueRect(row, 1).center().toPoint());
  ASSERT_TRUE(ins.Editing());
  QTest::mouseDClick(&ins, Qt::LeftButton, {}, ins.EditorRect().center());
  QTest::keyClicks(&ins, QStringLiteral("55"));  // the item follows each key; one undo step
  QTest::keyClick(&ins, Qt::Key_Return);
  const std::int64_t left = item->GetPoint(1).bX;
  EXPECT_EQ(item->GetPoint(2).bX - left, 55000);

  // Undo and redo with the keyboard.
  const std::int64_t drawnRight = [&] {
    w.UndoEdit();
    return item->GetPoint(2).bX;
  }();
  EXPECT_NEAR(static_cast<double>(drawnRight), 60000, 500);
  QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(item->GetPoint(2).bX - left, 55000);
  ASSERT_EQ(doc.ItemsCount(), 1);
  QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(doc.ItemsCount(), 1);
  EXPECT_EQ(item->GetPoint(2).bX, drawnRight);
  QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(item->GetPoint(2).bX - left, 55000);

  // Saved as JSON: the file holds the rectangle at its new width.
  w.SaveFile = TempPath(QStringLiteral("drawn.json"));
  EXPECT_TRUE(w.isWindowModified());
  QTest::mouseClick(w.Button(QStringLiteral("ButSave")), Qt::LeftButton);
  EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(w.windowFilePath(), w.SaveFile);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("drawn.json[*] - Korvane FMX 3.2 LABEL EDITOR"));
  EXPECT_FALSE(w.isWindowModified());
  QFile saved(w.SaveFile);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const TJSONValue json = J::Parse(saved.readAll());
  const TJSONValue& items = J::GetArray(json, "Items");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(J::GetString(items[0], "TypeName"), QStringLiteral("Rectangle"));
  const TJSONValue& points = J::GetArray(items[0], "Points");
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(J::GetFloat(points[1], "X") - J::GetFloat(points[0], "X"), 55.0, 1e-3);

  // Cleared, then opened again.
  QTest::mouseClick(w.Button(QStringLiteral("ButClear")), Qt::LeftButton);
  EXPECT_EQ(doc.ItemsCount(), 0);
  w.OpenFile = w.SaveFile;
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  item = OnlyItem(doc);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetPoint(2).bX - item->GetPoint(1).bX, 55000);
  const std::int64_t x1 = item->GetPoint(1).bX, y1 = item->GetPoint(1).bY;
  const std::int64_t x2 = item->GetPoint(2).bX, y2 = item->GetPoint(2).bY;

  // Printed into a PDF: one page of the label's size with the frame where
  // the rectangle lies.
  REQUIRE_TOOL(PopplerAvailable(), "poppler tools are not installed");
  w.PdfFile = TempPath(QStringLiteral("drawn.pdf"));
  QTest::mouseClick(w.Button(QStringLiteral("ButPrintPdf")), Qt::LeftButton);
  EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
  // The status bar says where the PDF went.
  EXPECT_TRUE(w.statusBar()->currentMessage().contains(QDir::toNativeSeparators(w.PdfFile)))
      << w.statusBar()->currentMessage().toStdString();
  const auto size = PdfPageSize(w.PdfFile);
  ASSERT_TRUE(size);
  EXPECT_NEAR(size->width(), 120 * 72 / 25.4, 1.0);
  EXPECT_NEAR(size->height(), 90 * 72 / 25.4, 1.0);
  const auto page = RasterisePdf(w.PdfFile, 300);
  ASSERT_TRUE(page);
  const QRect ink = InkBounds(*page, page->rect());
  const QPoint a = PixelOf(x1, y1, 300), b = PixelOf(x2, y2, 300);
  EXPECT_NEAR(ink.left(), a.x(), 3);
  EXPECT_NEAR(ink.top(), a.y(), 3);
  EXPECT_NEAR(ink.right(), b.x(), 3);
  EXPECT_NEAR(ink.bottom(), b.y(), 3);
  // The inside stays white.
  EXPECT_FALSE(IsInk(page->pixel((a + b) / 2)));
}

TEST_F(MainWindowTest, SamplesLoadWhenPresentAndAMissingOneIsReported)
{
  // One sample present: a document with one line, saved where the window looks.
  {
    TKorvaneFMX sample;
    sample.AddBaseLine(1000, 1000, 30000, 1000);
    sample.SaveToFile(dataDir + QStringLiteral("/Files/food.eti"), TZORExt::lfBin);
  }
  TTestWindow w;
  // The first sample is missing: described all the same, and reported.
  EXPECT_EQ(w.Description()->toPlainText(), appdata::Samples()[0].Description);
  EXPECT_TRUE(w.statusBar()->currentMessage().contains(QStringLiteral("wines.eti")));
  EXPECT_EQ(w.Label().ItemsCount(), 0);

  w.Samples()->setCurrentRow(1);
  EXPECT_EQ(w.Label().ItemsCount(), 1);
  EXPECT_EQ(w.Description()->toPlainText(), appdata::Samples()[1].Description);
  EXPECT_TRUE(w.windowFilePath().endsWith(QStringLiteral("/Files/food.eti")));
  EXPECT_FALSE(w.isWindowModified());

  // Another missing one: the document stays, the description is the
  // chosen entry's.
  w.Samples()->setCurrentRow(2);
  EXPECT_EQ(w.Label().ItemsCount(), 1);
  EXPECT_EQ(w.Description()->toPlainText(), appdata::Samples()[2].Description);
  EXPECT_TRUE(w.statusBar()->currentMessage().contains(QStringLiteral("construct.eti")));
  EXPECT_EQ(w.AskedToSave, 0);

  // Another document opened, or the document cleared: no sample is marked
  // or described any more, and choosing one loads it again.
  const QString other = TempPath(QStringLiteral("other.eti"));
  {
    TKorvaneFMX doc;
    doc.AddBaseRectangle(1000, 1000, 5000, 5000);
    doc.AddBaseRectangle(9000, 1000, 5000, 5000);
    doc.SaveToFile(other, TZORExt::lfBin);
  }
  const std::vector<std::pair<const char*, std::function<void()>>> replacements = {
      {"open",
       [&] {
         w.OpenFile = other;
         QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
         EXPECT_EQ(w.Label().ItemsCount(), 2);
       }},
      {"clear", [&] { QTest::mouseClick(w.Button(QStringLiteral("ButClear")), Qt::LeftButton); }}};
  for (const auto& [name, replace] : replacements) {
    SCOPED_TRACE(name);
    w.Samples()->setCurrentRow(1);
    ASSERT_EQ(w.Label().ItemsCount(), 1);
    replace();
    EXPECT_EQ(w.Samples()->currentRow(), -1);
    EXPECT_TRUE(w.Description()->toPlainText().isEmpty());
  }
  w.Samples()->setCurrentRow(1);
  EXPECT_EQ(w.Label().ItemsCount(), 1);
  EXPECT_EQ(w.Description()->toPlainText(), appdata::Samples()[1].Description);
}

// A tool step under way belongs to the document it was started in: once
// another document has taken the window (a sample, a file opened, a new
// document), the next click does not finish it there.
TEST_F(MainWindowTest, AToolStepUnderWayEndsWithItsDocument)
{
  {
    TKorvaneFMX sample;
    sample.AddBaseRectangle(70000, 60000, 5000, 5000);
    sample.SaveToFile(dataDir + QStringLiteral("/Files/food.eti"), TZORExt::lfBin);
    sample.SaveToFile(dataDir + QStringLiteral("/opened.eti"), TZORExt::lfBin);
  }
  const std::vector<std::pair<const char*, std::function<void(TTestWindow&)>>> replacements = {
      {"sample", [](TTestWindow& w) { w.Samples()->setCurrentRow(1); }},
      {"open",
       [&](TTestWindow& w) {
         w.OpenFile = dataDir + QStringLiteral("/opened.eti");
         QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
       }},
      {"new", [](TTestWindow& w) { QTest::mouseClick(w.Button(QStringLiteral("ButClear")), Qt::LeftButton); }}};
  for (const auto& [name, replace] : replacements) {
    SCOPED_TRACE(name);
    TTestWindow w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The first end of a line picked, then another document.
    QTest::mouseClick(w.Button(QStringLiteral("ButLine")), Qt::LeftButton);
    ClickAt(*w.Editor(), 20000, 20000);
    replace(w);
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
    const std::int32_t items = w.Label().ItemsCount();
    ClickAt(*w.Editor(), 40000, 30000);
    EXPECT_EQ(w.Label().ItemsCount(), items);
    EXPECT_FALSE(w.isWindowModified());
  }
}

TEST_F(MainWindowTest, WinesDatasetAndTheDocumentSettings)
{
  TTestWindow w;
  TKVNDataset& wines = w.Wines();
  const QStringList names{"PRODUCT", "EAN13", "DEGREES", "VARIETY", "ORIGIN", "NOTES", "IMAGE"};
  ASSERT_EQ(wines.FieldCount(), names.size());
  for (int i = 0; i < wines.FieldCount(); ++i) EXPECT_EQ(wines.Field(i).Name, names[i]);
  EXPECT_TRUE(wines.IsEmpty());
  ASSERT_EQ(w.Label().Data()->Datasets().Count(), 1);
  EXPECT_EQ(w.Label().Data()->Datasets().Items(0)->Caption(), QStringLiteral("Wines"));
  EXPECT_EQ(w.Label().Data()->Datasets().Items(0)->Fields().Items(6)->FieldType(), TZORFieldType::ftBlobImg);

  bool read = false;
  for (const auto& [file, expected] : {std::pair{"lib/SYMBOLS.LYP", true}, std::pair{"Symbols.lyp", true},
                                       std::pair{"Other.lyp", false}, std::pair{"Symbols.lyp.bak", false}}) {
    w.Label().OnReadSymEvent()(nullptr, QString::fromLatin1(file), read);
    EXPECT_EQ(read, expected) << file;
  }
}

TEST_F(MainWindowTest, WinesRecordsComeFromTheDataFolder)
{
  QFile csv(dataDir + QStringLiteral("/wines.csv"));
  ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
  csv.write("PRODUCT;EAN13;DEGREES\nRioja;8412345678905;13,5\nRueda;8412345678912;12\n");
  csv.close();
  TTestWindow w;
  TKVNDataset& wines = w.Wines();
  ASSERT_EQ(wines.RecordCount(), 2);
  wines.First();
  EXPECT_EQ(wines.AsString(0), QStringLiteral("Rioja"));
  EXPECT_DOUBLE_EQ(wines.AsFloat(2), 13.5);
}

TEST_F(MainWindowTest, CommandsAreEnabledAndSideAlignNeedsTheAlignLines)
{
  TTestWindow w;
  // The surface's settings button opens the editor settings.
  int settingsShown = 0;
  w.Editor()->SetSettingsRunner([&settingsShown](TfSettings&) {
    ++settingsShown;
    return false;
  });
  ASSERT_TRUE(w.Editor()->SettingsButton()->isVisibleTo(&w));
  QTest::mouseClick(w.Editor()->SettingsButton(), Qt::LeftButton);
  EXPECT_EQ(settingsShown, 1);
  for (const char* name :
       {"ButSymbol", "ButBarcode", "ButBarcode2D", "ButPolytext", "ButPreview", "ButProp", "ButLayers", "ButImage"})
    EXPECT_TRUE(w.Button(QString::fromLatin1(name))->isEnabled()) << name;
  EXPECT_TRUE(w.Command(QStringLiteral("MenuSymbolDef"))->isEnabled());
  // The dimension styles act in drawings only: the command is offered there
  // alone, as the Edit menu opens.
  QMenu* edit = nullptr;
  for (QMenu* menu : w.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
    if (menu->title() == QStringLiteral("&Edit")) edit = menu;
  ASSERT_NE(edit, nullptr);
  for (const auto& [mode, offered] : {std::pair{TZOREditorMode::emLabelling, false},
                                      std::pair{TZOREditorMode::emFlowChart, false},
                                      std::pair{TZOREditorMode::emDrawing, true},
                                      std::pair{TZOREditorMode::emInteractive, false}}) {
    w.Label().SetEditorMode(mode);
    emit edit->aboutToShow();
    EXPECT_EQ(w.Command(QStringLiteral("MenuDimStyles"))->isEnabled(), offered) << int(mode);
  }
  w.Label().SetEditorMode(TZOREditorMode::emLabelling);
  TKVNBaseItem* a = w.Label().AddBaseRectangle(10000, 10000, 5000, 5000);
  w.Label().SetSelection(a, TZORItemState::isSelected);
  w.Editor()->Rulers().SetShowAlign(false);
  QTest::mouseClick(w.Button(QStringLiteral("butLeftSide")), Qt::LeftButton);
  ASSERT_EQ(w.Messages.size(), 1);
  EXPECT_EQ(w.Messages[0], QStringLiteral("You need to enable \"Show align lines\" in the editor properties."));
  EXPECT_EQ(a->GetPoint(1).bX, 10000);
  EXPECT_TRUE(TFMainFMX::ProductPage().startsWith(QStringLiteral("https://")));
}

// Captions wider than the narrow arrange bar go on two lines instead of being
// cut off: every line fits its button and the words are the caption's.
TEST_F(MainWindowTest, ArrangeCaptionsAreShownWhole)
{
  TTestWindow w;
  for (const char* name : {"ButBringToFront", "butLeftSide", "butBottomSide"}) {
    QToolButton* b = w.Button(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    const QFontMetrics metrics(b->font());
    const QStringList lines = b->text().split(QLatin1Char('\n'));
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), b->width() - 6) << name;
    EXPECT_LE(lines.size() * metrics.lineSpacing(), b->height()) << name;
  }
  EXPECT_EQ(w.Button(QStringLiteral("butBottomSide"))->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
            QStringLiteral("Bottom Side to Align"));
}

namespace {

// Every command of the window: the actions it holds (so that their keys work
// with or without the menu bar), the entries of its menu bar and the
// commands of the buttons on its bars, by name.
QStringList WindowCommands(TFMainFMX& aWindow)
{
  QStringList names;
  const auto add = [&](QAction* a) {
    if (!a->isSeparator() && a->menu() == nullptr) names << a->objectName();
  };
  for (QAction* a : aWindow.actions()) add(a);
  for (QAction* a : MenuActions(*aWindow.menuBar())) add(a);
  for (const char* bar : {"TopBar", "ModifyBar", "RightBar"})
    for (QToolButton* b : aWindow.findChild<QWidget*>(QString::fromLatin1(bar))->findChildren<QToolButton*>())
      if (b->defaultAction()) add(b->defaultAction());
  names.removeDuplicates();
  names.sort();
  return names;
}

// Runs a command as a user would: with its button, opening the bar's
// extension first when the bar is too narrow to show it, or from the menu
// bar when it has no button.
void RunCommand(TFMainFMX& aWindow, const QString& aName)
{
  QAction* command = aWindow.Command(aName);
  ASSERT_NE(command, nullptr) << aName.toStdString();
  QToolButton* button = aWindow.Button(aName);
  if (button == nullptr) {
    ASSERT_TRUE(MenuActions(*aWindow.menuBar()).contains(command)) << aName.toStdString();
    command->trigger();
    return;
  }
  if (!button->isVisible()) {
    auto* bar = qobject_cast<QToolBar*>(button->parentWidget());
    ASSERT_NE(bar, nullptr) << aName.toStdString() << " is hidden outside a toolbar";
    auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, testwait::kCeilingMs)) << aName.toStdString();
  }
  QTest::mouseClick(button, Qt::LeftButton);
}

// Closes every modal dialog that opens while it lives and notes its kind.
class TDialogWatch {
public:
  // aAnswer may answer a dialog itself (true) instead of closing it.
  explicit TDialogWatch(std::function<bool(QDialog*)> aAnswer = nullptr)
  {
    QObject::connect(&fPoll, &QTimer::timeout, [this, aAnswer] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        Seen.emplace_back(typeid(*dialog));
        if (!aAnswer || !aAnswer(dialog)) dialog->reject();
      }
    });
    fPoll.start(10);
  }
  bool Saw(std::type_index aKind) const { return std::find(Seen.begin(), Seen.end(), aKind) != Seen.end(); }
  std::string Names() const
  {
    std::string all;
    for (const std::type_index& k : Seen) all += std::string(k.name()) + " ";
    return all;
  }
  std::vector<std::type_index> Seen;

private:
  QTimer fPoll;
};

using T = TZORItemType;

// A creation tool: its clicks on the label make an item of its kind, where
// they say, and some open the new item's editor.
struct TCreation {
  QString Command;
  std::vector<QPoint> Clicks;  // millimetres on the label
  bool Finish;                 // a right click ends a list of points
  T Type;
  // What is on the label first: a circle to measure, lines to measure the
  // angle between, shapes to connect; or what a tool asks the user for.
  std::function<void(TTestWindow&)> Setup = nullptr;
  QRectF Bounds = {};  // millimetres; not checked when empty
  std::optional<std::type_index> Editor = std::nullopt;
  std::function<void(const TKVNBaseItem&)> Check = nullptr;
  // Answers what the tool asks in a dialog of its own.
  std::function<bool(QDialog*)> Answer = nullptr;
};

std::vector<TCreation> CreationTools()
{
  const auto circle = [](TTestWindow& w) { w.Label().AddBaseCircle(60000, 45000, 20000); };
  const auto lines = [](TTestWindow& w) {
    w.Label().AddBaseLine(10000, 80000, 50000, 80000);
    w.Label().AddBaseLine(10000, 80000, 40000, 50000);
  };
  const auto shapes = [](TTestWindow& w) {
    w.Label().AddBaseFlow(10000, 10000, 30000, 20000, TZORFlowType::ftProcess);
    w.Label().AddBaseFlow(70000, 10000, 30000, 20000, TZORFlowType::ftProcess);
  };
  // The symbol tool asks for its symbol: the fifth of the shipped library's
  // packaging symbols is chosen.
  const auto symbol = [](TTestWindow& w) {
    w.Editor()->SetSymbolChooser([](QWidget*, TKorvaneFMX&, const QString&, QString& aLastCat,
                                    std::unique_ptr<TKVNBaseLibSymbol>& aSymbol) {
      TKVNLibrary lib;
      lib.LoadFromFile(ShippedDataPath(QStringLiteral("Lybrary/Symbols.lyp")), QStringLiteral("Ostrelle/Packaging"));
      if (lib.GetSymbol(5) == nullptr) return false;
      aSymbol = lib.GetSymbol(5)->Clone();
      aLastCat = QStringLiteral("Packaging");
      return true;
    });
  };
  const QPoint a(20, 20), b(60, 50), c(40, 70);
  const QRectF ab(20, 20, 40, 30);
  std::vector<TCreation> cases = {
      {"ButRectangle", {a, b}, false, T::itRectangle, nullptr, ab},
      {"ButCircle", {a, QPoint(40, 20)}, false, T::itCircle, nullptr, QRectF(0, 0, 40, 40)},
      {"ButLine", {a, b}, false, T::itLine, nullptr, ab},
      {"ButText", {a}, false, T::itText},
      {"ButParagraph", {a, b}, false, T::itPara, nullptr, ab, typeid(TfMem)},
      {"butRichText", {a, b}, false, T::itRichText, nullptr, ab, typeid(TfMem)},
      // A new table has no detail data yet: the message says so, and no
      // editor follows it.
      {"ButTable", {a, b}, false, T::itTable, nullptr, ab, typeid(QMessageBox)},
      {"ButRanking", {a, b}, false, T::itRank, nullptr, ab},
      {"ButLevel", {a, b}, false, T::itLevel},
      {"ButNutriscore", {a, b}, false, T::itNutriScore, nullptr, ab},
      {"ButBarcode", {a}, false, T::itBarcode},
      {"ButSymbol", {a}, false, T::itSymbol, symbol},
      {"ButPolytext", {a}, false, T::itPolyText, nullptr, {}, typeid(TfEdPoly)},
      {"ButBoxSizes", {a, b}, false, T::itPackage},
      // The picture asked for is copied into the document's image folder,
      // which a new data folder does not have yet: it is made.
      {"ButImage", {a, b}, false, T::itImage,
       [](TTestWindow& w) { ASSERT_FALSE(QFileInfo::exists(w.Label().GetAbsoluteImagePath())); }, ab,
       typeid(QFileDialog),
       [](const TKVNBaseItem& aItem) {
         EXPECT_EQ(dynamic_cast<const TKVNBaseImage&>(aItem).FileName(), QStringLiteral("two.png"));
         EXPECT_TRUE(QFileInfo(aItem.ZOLab().GetAbsoluteImagePath() + QStringLiteral("/two.png")).isFile());
       },
       [](QDialog* aDialog) {
         auto* files = qobject_cast<QFileDialog*>(aDialog);
         if (files == nullptr) return false;
         files->selectFile(TestDataPath(QStringLiteral("images/two.png")));
         aDialog->accept();
         return true;
       }},
      {"MenuDatamatrix", {a}, false, T::itDataMatrix},
      {"MenuPDF417", {a}, false, T::itPDF417},
      {"MenuQR", {a}, false, T::itQRCode},
      {"MenuPoint", {a}, false, T::itPoint},
      {"MenuArrowLine", {a, b}, false, T::itArrowLine},
      {"MenuPolyline", {a, b, c}, true, T::itPolyLine},
      {"MenuPolygon", {a, b, c}, true, T::itPolygon},
      {"MenuBezier", {a, b, c}, true, T::itBezier},
      {"MenuArc", {a, b, c}, false, T::itArc},
      {"MenuEllipse", {QPoint(60, 45), QPoint(90, 45), QPoint(60, 25)}, false, T::itEllipse, nullptr,
       QRectF(30, 25, 60, 40)},
      {"MenuCircle2P", {a, b}, false, T::itCircle},
      {"MenuCircle3P", {a, b, c}, false, T::itCircle},
      {"MenuSectorPR", {b, a}, false, T::itSector},
      {"MenuSector2P", {a, b}, false, T::itSector},
      {"MenuSector3P", {a, b, c}, false, T::itSector},
      {"MenuDim", {a, b, c}, false, T::itDim},
      {"MenuDimRad1", {QPoint(80, 45)}, false, T::itDim, circle},
      {"MenuDimRad2", {QPoint(80, 45)}, false, T::itDim, circle},
      {"MenuDimDia1", {QPoint(80, 45)}, false, T::itDim, circle},
      {"MenuDimDia2", {QPoint(80, 45)}, false, T::itDim, circle},
      {"MenuDimAng", {QPoint(30, 80), QPoint(25, 65), QPoint(45, 70)}, false, T::itDim, lines},
  };
  // Every flowchart shape, of its own kind, with its text's editor.
  for (int i = 0; i <= Ord(TZORFlowType::ftEnd); ++i) {
    const auto kind = static_cast<TZORFlowType>(i);
    cases.push_back({QStringLiteral("MenuFlow%1").arg(i), {a, b}, false, T::itFlow, nullptr, ab, typeid(TfMem),
                     [kind](const TKVNBaseItem& aItem) {
                       EXPECT_EQ(dynamic_cast<const TKVNBaseFlow&>(aItem).FlowType(), kind);
                     }});
  }
  // Every connector between the two shapes: a polyline one through a point
  // between them.
  for (int i = 0; i <= Ord(TZOLinkType::ltRoundCorner); ++i) {
    const auto kind = static_cast<TZOLinkType>(i);
    std::vector<QPoint> clicks{QPoint(40, 20), QPoint(70, 20)};
    if (kind == TZOLinkType::ltPolyline) clicks.insert(clicks.begin() + 1, QPoint(55, 50));
    cases.push_back({QStringLiteral("MenuLink%1").arg(i), clicks, false, T::itLink, shapes, {}, std::nullopt,
                     [kind](const TKVNBaseItem& aItem) {
                       EXPECT_EQ(dynamic_cast<const TKVNBaseLink&>(aItem).LinkType(), kind);
                     }});
  }
  return cases;
}

// Three rectangles, in micrometres: A (10, 10)-(30, 20), B (50, 30)-(60, 50),
// C (20, 60)-(50, 65) in millimetres.
struct TBox {
  std::int64_t Left, Top, Right, Bottom;
  bool operator==(const TBox&) const = default;
};
constexpr TBox kA{10000, 10000, 30000, 20000}, kB{50000, 30000, 60000, 50000}, kC{20000, 60000, 50000, 65000};

std::ostream& operator<<(std::ostream& aOut, const TBox& aBox)
{
  return aOut << "(" << aBox.Left << ", " << aBox.Top << ")-(" << aBox.Right << ", " << aBox.Bottom << ")";
}

// An arrange command: the rectangles selected in this order (0 = A, 1 = B,
// 2 = C), then each rectangle's bounds and the paint order after it. The
// bounds follow from the arrangement rules by hand.
struct TArrangement {
  QString Command;
  std::vector<int> Selected;
  std::array<TBox, 3> Bounds;
  std::array<int, 3> Order = {0, 1, 2};
  std::function<void(TTestWindow&)> Setup = nullptr;
};

std::vector<TArrangement> Arrangements()
{
  // The align lines shown, at a mark in millimetres.
  const auto alignX = [](int aMillimetres) {
    return [aMillimetres](TTestWindow& w) {
      w.Editor()->Rulers().SetShowAlign(true);
      w.Editor()->Rulers().AlignLeft = aMillimetres * 1000;
    };
  };
  const auto alignY = [](int aMillimetres) {
    return [aMillimetres](TTestWindow& w) {
      w.Editor()->Rulers().SetShowAlign(true);
      w.Editor()->Rulers().AlignTop = aMillimetres * 1000;
    };
  };
  return {
      // The others take the first one's width (height); the first stays.
      {"ButSameWidth", {0, 1}, {kA, TBox{50000, 30000, 70000, 50000}, kC}},
      {"ButSameHeight", {0, 1}, {kA, TBox{50000, 30000, 60000, 40000}, kC}},
      // Sorted by left edge, A, C, B: each one's left 2 mm (the Space box)
      // right of the previous one's right, the first staying.
      {"ButHorzSep", {0, 1, 2}, {kA, TBox{64000, 30000, 74000, 50000}, TBox{32000, 60000, 62000, 65000}}},
      // By top edge, A, B, C, 5 mm apart once the Space box says 5.
      {"ButSepVert",
       {2, 0, 1},
       {kA, TBox{50000, 25000, 60000, 45000}, TBox{20000, 50000, 50000, 55000}},
       {0, 1, 2},
       [](TTestWindow& w) { w.findChild<QDoubleSpinBox*>(QStringLiteral("Space"))->setValue(5); }},
      // The first selected item goes last (first) in the paint order.
      {"ButBringToFront", {0, 2}, {kA, kB, kC}, {1, 2, 0}},
      {"ButSendToBack", {2, 0}, {kA, kB, kC}, {2, 0, 1}},
      // Edges of the others to the first selected one's.
      {"MenuAlignLeft", {1, 0, 2}, {TBox{50000, 10000, 70000, 20000}, kB, TBox{50000, 60000, 80000, 65000}}},
      {"MenuAlignRight", {0, 1, 2}, {kA, TBox{20000, 30000, 30000, 50000}, TBox{0, 60000, 30000, 65000}}},
      {"MenuAlignTop", {2, 0, 1}, {TBox{10000, 60000, 30000, 70000}, TBox{50000, 60000, 60000, 80000}, kC}},
      {"MenuAlignBottom", {0, 1, 2}, {kA, TBox{50000, 0, 60000, 20000}, TBox{20000, 15000, 50000, 20000}}},
      // The selection as a whole, its side to the align mark.
      {"butLeftSide", {0, 1}, {TBox{40000, 10000, 60000, 20000}, TBox{80000, 30000, 90000, 50000}, kC}, {0, 1, 2},
       alignX(40)},
      {"butRightSide", {0, 1}, {TBox{50000, 10000, 70000, 20000}, TBox{90000, 30000, 100000, 50000}, kC},
       {0, 1, 2}, alignX(100)},
      {"butTopSide", {0, 1}, {TBox{10000, 40000, 30000, 50000}, TBox{50000, 60000, 60000, 80000}, kC}, {0, 1, 2},
       alignY(40)},
      {"butBottomSide", {0, 1}, {TBox{10000, 30000, 30000, 40000}, TBox{50000, 50000, 60000, 70000}, kC},
       {0, 1, 2}, alignY(70)},
  };
}

// Any other command and what it does: the window's state after it, or the
// dialog it opens (closed again at once).
struct TCommandEffect {
  QString Command;
  std::function<void(TTestWindow&)> Setup;
  std::function<void(TTestWindow&, const TDialogWatch&)> Check;
};

std::vector<TCommandEffect> OtherCommands()
{
  const auto opens = [](std::type_index aKind) {
    return [aKind](TTestWindow&, const TDialogWatch& aSeen) {
      EXPECT_TRUE(aSeen.Saw(aKind)) << "seen: " << aSeen.Names();
    };
  };
  const auto tool = [](TZOREdAction aAction) {
    return [aAction](TTestWindow& w, const TDialogWatch&) {
      EXPECT_EQ(w.Label().Action(), aAction);
      EXPECT_EQ(w.Label().SelectionCount(), 0) << "a modify tool starts without references";
    };
  };
  const auto lineSelected = [](TTestWindow& w) {
    w.Label().SetSelection(w.Label().AddBaseLine(10000, 30000, 50000, 30000), TZORItemState::isSelected);
  };
  // Two rectangles selected and given the first one's width: B, 10 mm wide,
  // becomes 20 mm wide.
  const auto sameWidth = [](TTestWindow& w) {
    TKorvaneFMX& doc = w.Label();
    TKVNBaseItem* first = doc.AddBaseRectangle(10000, 10000, 20000, 10000);
    TKVNBaseItem* second = doc.AddBaseRectangle(50000, 30000, 10000, 20000);
    doc.SetSelection(first, TZORItemState::isSelected);
    doc.AddToSelection(second, true);
    w.Command(QStringLiteral("ButSameWidth"))->trigger();
    ASSERT_EQ(second->BoundsRect().Right, 70000);
  };
  const auto widthOfSecond = [](std::int64_t aWidth) {
    return [aWidth](TTestWindow& w, const TDialogWatch&) {
      const TZORRect r = w.Label().GetItem(2)->BoundsRect();
      EXPECT_EQ(r.Right - r.Left, aWidth);
    };
  };
  const auto popup = [](const char* aMenu) {
    return [aMenu](TTestWindow& w, const TDialogWatch&) {
      auto* menu = w.findChild<QMenu*>(QString::fromLatin1(aMenu));
      ASSERT_NE(menu, nullptr);
      EXPECT_TRUE(menu->isVisible());
      menu->hide();
    };
  };
  const auto zoomFrom = [](TZORZoom aZoom) { return [aZoom](TTestWindow& w) { w.Editor()->SetZoom(aZoom); }; };
  // A rectangle selected (and copied, for the paste), the Edit menu about to
  // show; afterwards the number of items and whether anything was copied.
  const auto rectangleSelected = [](bool aCopied) {
    return [aCopied](TTestWindow& w) {
      w.Label().SetSelection(w.Label().AddBaseRectangle(10000, 10000, 5000, 5000), TZORItemState::isSelected);
      if (aCopied) w.Label().CopySelection();
      for (QMenu* menu : w.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (menu->title() == QStringLiteral("&Edit")) emit menu->aboutToShow();
    };
  };
  const auto itemsAndCopy = [](int aItems, bool aCopied) {
    return [aItems, aCopied](TTestWindow& w, const TDialogWatch&) {
      EXPECT_EQ(w.Label().ItemsCount(), aItems);
      EXPECT_EQ(!w.Label().ClipboardStream().isEmpty(), aCopied);
    };
  };
  const auto zoomIs = [](TZORZoom aZoom) {
    return [aZoom](TTestWindow& w, const TDialogWatch&) { EXPECT_EQ(w.Editor()->Zoom(), aZoom); };
  };
  return {
      {"ButClear",
       [](TTestWindow& w) {
         w.Label().AddBaseRectangle(10000, 10000, 5000, 5000);
         w.Answer = QMessageBox::Discard;
       },
       [](TTestWindow& w, const TDialogWatch&) {
         EXPECT_EQ(w.AskedToSave, 1);
         EXPECT_EQ(w.Label().ItemsCount(), 0);
       }},
      {"ButOpen",
       [](TTestWindow& w) {
         w.OpenFile = TempPath(QStringLiteral("commands/open.json"));
         QDir().mkpath(QFileInfo(w.OpenFile).absolutePath());
         TKorvaneFMX one;
         one.AddBaseLine(1000, 1000, 30000, 1000);
         one.SaveToFile(w.OpenFile, TZORExt::lfJSON);
       },
       [](TTestWindow& w, const TDialogWatch&) {
         EXPECT_EQ(w.windowFilePath(), w.OpenFile);
         ASSERT_EQ(w.Label().ItemsCount(), 1);
         EXPECT_EQ(w.Label().GetItem(1)->ItemType(), T::itLine);
       }},
      {"ButSave",
       [](TTestWindow& w) {
         w.SaveFile = TempPath(QStringLiteral("commands/saved.eti"));
         QFile::remove(w.SaveFile);
         w.Label().AddBaseRectangle(10000, 10000, 5000, 5000);
       },
       [](TTestWindow& w, const TDialogWatch&) {
         TKorvaneFMX back;
         back.LoadFromFile(w.SaveFile);
         ASSERT_EQ(back.ItemsCount(), 1);
         EXPECT_EQ(back.GetItem(1)->ItemType(), T::itRectangle);
       }},
      {"ButPrintPdf",
       [](TTestWindow& w) {
         w.PdfFile = TempPath(QStringLiteral("commands/printed.pdf"));
         QFile::remove(w.PdfFile);
       },
       [](TTestWindow& w, const TDialogWatch&) {
         QFile pdf(w.PdfFile);
         ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
         EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
       }},
      // Without a printer the command is disabled and says why; with one the
      // test's answer (no printer chosen) prints nothing.
      {"ButPrint", nullptr,
       [](TTestWindow& w, const TDialogWatch& aSeen) {
         const bool printers = !QPrinterInfo::availablePrinterNames().isEmpty();
         EXPECT_EQ(w.Command(QStringLiteral("ButPrint"))->isEnabled(), printers);
         if (!printers)
           EXPECT_TRUE(w.Command(QStringLiteral("ButPrint"))->toolTip().contains(QStringLiteral("no printer")));
         EXPECT_TRUE(aSeen.Seen.empty()) << aSeen.Names();
       }},
      {"ActQuit", nullptr, [](TTestWindow& w, const TDialogWatch&) { EXPECT_FALSE(w.isVisible()); }},
      {"ButUndo", sameWidth, widthOfSecond(10000)},
      {"ButRedo",
       [sameWidth](TTestWindow& w) {
         sameWidth(w);
         w.UndoEdit();
       },
       widthOfSecond(20000)},
      {"ButProp", nullptr, opens(typeid(TfLabelling))},
      {"ButLayers", nullptr, opens(typeid(TfLayers))},
      // Dimension styles belong to drawings: offered as the Edit menu opens
      // on one.
      {"MenuDimStyles",
       [](TTestWindow& w) {
         w.Label().SetEditorMode(TZOREditorMode::emDrawing);
         for (QMenu* menu : w.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
           if (menu->title() == QStringLiteral("&Edit")) emit menu->aboutToShow();
       },
       opens(typeid(TfDimStls))},
      {"MenuSymbolDef", nullptr, opens(typeid(TfJsonData))},
      {"ButPreview", nullptr, opens(typeid(TfPreview))},
      // Edit Item is offered when the Edit menu opens on one editable item.
      {"ActEditItem",
       [](TTestWindow& w) {
         w.Label().SetSelection(w.Label().AddBaseParagraph(10000, 10000, 30000, 20000), TZORItemState::isSelected);
         for (QMenu* menu : w.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
           if (menu->title() == QStringLiteral("&Edit")) emit menu->aboutToShow();
         EXPECT_TRUE(w.Command(QStringLiteral("ActEditItem"))->isEnabled());
       },
       opens(typeid(TfMem))},
      {"ActCut", rectangleSelected(false), itemsAndCopy(0, true)},
      {"ActCopy", rectangleSelected(false), itemsAndCopy(1, true)},
      {"ActPaste", rectangleSelected(true), itemsAndCopy(2, true)},
      {"ActDelete", rectangleSelected(false), itemsAndCopy(0, false)},
      {"ActZoomIn", zoomFrom(TZORZoom::zm100), zoomIs(TZORZoom::zm125)},
      {"ActZoomOut", zoomFrom(TZORZoom::zm100), zoomIs(TZORZoom::zm75)},
      {"ActZoomFit", zoomFrom(TZORZoom::zm250), zoomIs(TZORZoom::zmFitAll)},
      {"ButTrim", lineSelected, tool(TZOREdAction::eaTrim)},
      {"ButExtend", lineSelected, tool(TZOREdAction::eaExtend)},
      {"ButJoin", lineSelected, tool(TZOREdAction::eaJoin)},
      {"ButEquidist", lineSelected, tool(TZOREdAction::eaEquidist)},
      {"ButBarcode2D", nullptr, popup("PopupBarcode2D")},
      {"ButAligns", nullptr, popup("PopupAlign")},
  };
}

}  // namespace

// Every command of the window is in one of the tables below, which run it
// and check what it does: a new button, menu entry or shortcut without a row
// fails here.
TEST_F(MainWindowTest, EveryCommandOfTheWindowHasARowThatChecksIt)
{
  TTestWindow w;
  QStringList rows;
  for (const TCreation& k : CreationTools()) rows << k.Command;
  for (const TArrangement& k : Arrangements()) rows << k.Command;
  for (const TCommandEffect& k : OtherCommands()) rows << k.Command;
  const QStringList commands = WindowCommands(w);
  EXPECT_FALSE(commands.contains(QString())) << "every command has a name";
  for (const QString& name : commands) EXPECT_TRUE(rows.contains(name)) << name.toStdString() << " has no row";
  for (const QString& name : rows) EXPECT_TRUE(commands.contains(name)) << name.toStdString() << " is no command";
  EXPECT_EQ(rows.size(), QSet<QString>(rows.begin(), rows.end()).size()) << "a command has two rows";
}

// Every creation tool, chosen with its button or from the menu bar, makes
// its item from clicks on the label, as a user would, where the clicks say;
// the tools whose item has a text or a layout to fill open its editor.
TEST_F(MainWindowTest, EveryCreationToolInTheMenuBarMakesItsItem)
{
  for (const TCreation& k : CreationTools()) {
    SCOPED_TRACE(k.Command.toStdString());
    TAct::Reset();
    TTestWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TKorvaneFMX& doc = w.Label();
    if (k.Setup) k.Setup(w);
    const int before = doc.ItemsCount();

    QAction* command = w.Command(k.Command);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    EXPECT_TRUE(MenuActions(*w.menuBar()).contains(command));
    TDialogWatch dialogs(k.Answer);
    RunCommand(w, k.Command);
    TKVNBackEditor* canvas = w.Editor()->BackEditor();
    QPoint last;
    for (const QPoint& mm : k.Clicks) {
      ClickAt(*w.Editor(), mm.x() * 1000, mm.y() * 1000);
      last = QPoint(canvas->BaseToScreenX(mm.x() * 1000), canvas->BaseToScreenY(mm.y() * 1000));
    }
    if (k.Finish) QTest::mouseClick(canvas, Qt::RightButton, {}, last);
    if (k.Editor) EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.Saw(*k.Editor); }, testwait::kCeilingMs)) << dialogs.Names();
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
    if (doc.ItemsCount() != before + 1) {
      ADD_FAILURE() << "no item was made";
      continue;
    }
    const TKVNBaseItem& item = *doc.GetItem(doc.ItemsCount());
    EXPECT_EQ(item.ItemType(), k.Type);
    if (!k.Bounds.isEmpty()) {
      // One screen pixel at the window's zoom is a quarter of a millimetre.
      const TZORRect r = item.BoundsRect();
      EXPECT_NEAR(r.Left / 1000.0, k.Bounds.left(), 0.5);
      EXPECT_NEAR(r.Top / 1000.0, k.Bounds.top(), 0.5);
      EXPECT_NEAR(r.Right / 1000.0, k.Bounds.right(), 0.5);
      EXPECT_NEAR(r.Bottom / 1000.0, k.Bounds.bottom(), 0.5);
    }
    if (k.Check) k.Check(item);
  }
}

// A picture that cannot be brought into the image folder (here a folder
// that cannot be made, under a file) makes no image: the surface's press
// raises, the error is shown in a message box and the designer goes on,
// with the document, its undo history and its batches as they were.
TEST_F(MainWindowTest, APictureThatCannotBeCopiedIsShownAndMakesNoImage)
{
  TErrorBoxes boxes;
  ASSERT_TRUE(boxes.Active());
  TTestWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  TKorvaneFMX& doc = w.Label();
  QFile blocker(dataDir + QStringLiteral("/blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  doc.SetImageFolder(dataDir + QStringLiteral("/blocker/Images"));
  doc.SetImageChooser([](bool, std::int64_t, std::int64_t) { return TestDataPath(QStringLiteral("images/two.png")); });

  RunCommand(w, QStringLiteral("ButImage"));
  ClickAt(*w.Editor(), 20000, 20000);
  ClickAt(*w.Editor(), 60000, 50000);
  ASSERT_EQ(boxes.Texts.size(), 1);
  EXPECT_TRUE(boxes.Texts[0].contains(QStringLiteral("blocker/Images"))) << boxes.Texts[0].toStdString();
  EXPECT_EQ(doc.ItemsCount(), 0);
  EXPECT_TRUE(doc.IsUndoEmpty());
  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsUpdating));
  EXPECT_EQ(doc.Action(), TZOREdAction::eaSelection);

  // The designer goes on: the next tool makes its item, one undo step.
  RunCommand(w, QStringLiteral("ButRectangle"));
  ClickAt(*w.Editor(), 20000, 20000);
  ClickAt(*w.Editor(), 60000, 50000);
  ASSERT_EQ(doc.ItemsCount(), 1);
  EXPECT_EQ(doc.GetItem(1)->ItemType(), TZORItemType::itRectangle);
  w.UndoEdit();
  EXPECT_EQ(doc.ItemsCount(), 0);
  EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(boxes.Texts.size(), 1);
}

// Every arrange command from its button (or its entry in the Align pop-up)
// on a selection of three rectangles: the bounds and the paint order after
// it, as the arrangement rules give them.
TEST_F(MainWindowTest, EveryArrangeCommandMovesTheSelectionAsItsRuleSays)
{
  for (const TArrangement& k : Arrangements()) {
    SCOPED_TRACE(k.Command.toStdString());
    TTestWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TKorvaneFMX& doc = w.Label();
    std::array<TKVNBaseItem*, 3> items{};
    const std::array<TBox, 3> start{kA, kB, kC};
    for (std::size_t i = 0; i < items.size(); ++i)
      items[i] = doc.AddBaseRectangle(start[i].Left, start[i].Top, start[i].Right - start[i].Left,
                                      start[i].Bottom - start[i].Top);
    doc.SetSelection(items[static_cast<std::size_t>(k.Selected[0])], TZORItemState::isSelected);
    for (std::size_t i = 1; i < k.Selected.size(); ++i)
      doc.AddToSelection(items[static_cast<std::size_t>(k.Selected[i])], true);
    if (k.Setup) k.Setup(w);

    RunCommand(w, k.Command);
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const TZORRect r = items[i]->BoundsRect();
      EXPECT_EQ((TBox{r.Left, r.Top, r.Right, r.Bottom}), k.Bounds[i]) << "rectangle " << "ABC"[i];
    }
    ASSERT_EQ(doc.ItemsCount(), 3);
    for (std::int32_t i = 0; i < 3; ++i)
      EXPECT_EQ(doc.GetItem(i + 1), items[static_cast<std::size_t>(k.Order[static_cast<std::size_t>(i)])])
          << "paint position " << i + 1;
  }
}

// Front and Back change the order the file keeps: each is unsaved work
// (the title's mark, the question on quitting), drawn at once, and one undo
// step that gives back the order and the bytes of before, which redo does
// again. From the arrange bar's button and from the Arrange menu, on a
// yellow square that covers the middle of a black one.
TEST_F(MainWindowTest, FrontAndBackAreOneStepOfUnsavedWorkDrawnAtOnce)
{
  const struct {
    const char* Command;
    bool Menu;
    bool Yellow;  // the item clicked, brought to the front or sent back
  } cases[] = {
      {"ButBringToFront", false, false},
      {"ButBringToFront", true, false},
      {"ButSendToBack", false, true},
      {"ButSendToBack", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Command) + (c.Menu ? " from the menu" : " from its button"));
    TAct::Reset();
    TTestWindow w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    TKorvaneFMX& doc = w.Label();
    const auto square = [&](std::int64_t aCorner, TAlphaColor aFill) {
      auto* box = dynamic_cast<TKVN2DItem*>(doc.AddBaseRectangle(aCorner, aCorner, 30000, 30000));
      box->SetBackColor(aFill);
      box->SetFilled(true);
      return box;
    };
    // Drawn in one batch, which leaves nothing owed to the next one.
    TKVNBaseItem* black = nullptr;
    TKVNBaseItem* yellow = nullptr;
    {
      TKVNUpdateScope batch(doc);
      black = square(20000, 0xFF000000);
      yellow = square(35000, 0xFFFFFF00);
    }
    w.SaveFile = TempPath(QStringLiteral("front-back/squares.eti"));
    QDir().mkpath(QFileInfo(w.SaveFile).absolutePath());
    ASSERT_TRUE(w.SaveDocument());
    const auto fileBytes = [&] {
      const QString file = TempPath(QStringLiteral("front-back/now.eti"));
      doc.SaveToFile(file, TZORExt::lfBin);
      QFile f(file);
      EXPECT_TRUE(f.open(QIODevice::ReadOnly));
      return f.readAll();
    };
    const QByteArray saved = fileBytes();
    ASSERT_FALSE(w.isWindowModified());
    // The colour the window shows where the squares overlap, as last
    // painted: pending paints are done, nothing more is asked for.
    TKVNBackEditor* canvas = w.Editor()->BackEditor();
    const auto overlap = [&] {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      const QPoint at = canvas->mapTo(&w, QPoint(canvas->BaseToScreenX(45000), canvas->BaseToScreenY(45000)));
      return w.screen()->grabWindow(w.winId()).toImage().pixelColor(at);
    };
    const auto order = [&] { return std::vector<const TKVNBaseItem*>{doc.GetItem(1), doc.GetItem(2)}; };
    const std::vector<const TKVNBaseItem*> before{black, yellow}, after{yellow, black};

    // A click on the square (away from the other), then the command.
    ClickAt(*w.Editor(), c.Yellow ? 60000 : 25000, c.Yellow ? 60000 : 25000);
    ASSERT_EQ(doc.Select(), c.Yellow ? yellow : black);
    ASSERT_EQ(overlap(), QColor(Qt::yellow));
    const std::size_t steps = doc.UndoStack().size();
    if (c.Menu) {
      QAction* command = w.Command(QString::fromLatin1(c.Command));
      ASSERT_TRUE(MenuActions(*w.menuBar()).contains(command));
      command->trigger();
    } else {
      RunCommand(w, QString::fromLatin1(c.Command));
    }
    ASSERT_EQ(order(), after);
    EXPECT_EQ(overlap(), QColor(Qt::black)) << "the surface still shows the old order";
    EXPECT_TRUE(w.IsDocumentModified());
    EXPECT_TRUE(w.isWindowModified()) << "the title is not marked";
    EXPECT_TRUE(doc.States().Contains(TKorvaneState::lsModified));
    EXPECT_EQ(doc.UndoStack().size(), steps + 1) << "one undo step";
    const QByteArray changed = fileBytes();
    EXPECT_NE(changed, saved);

    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(order(), before);
    EXPECT_EQ(doc.UndoStack().size(), steps);
    EXPECT_EQ(overlap(), QColor(Qt::yellow));
    EXPECT_EQ(fileBytes(), saved);
    QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(order(), after);
    EXPECT_EQ(overlap(), QColor(Qt::black));
    EXPECT_EQ(fileBytes(), changed);

    w.Command(QStringLiteral("ActQuit"))->trigger();
    EXPECT_EQ(w.AskedToSave, 1) << "quitting asks about the unsaved order";
  }
}

// The file, edit, view and modify commands and the pop-up buttons, each
// from its button or the menu bar on a window of its own.
TEST_F(MainWindowTest, EveryOtherCommandDoesItsWork)
{
  for (const TCommandEffect& k : OtherCommands()) {
    SCOPED_TRACE(k.Command.toStdString());
    TAct::Reset();
    TTestWindow w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    if (k.Setup) k.Setup(w);
    TDialogWatch dialogs;
    RunCommand(w, k.Command);
    k.Check(w, dialogs);
  }
  TAct::Reset();
}

// The 2D codes are also in the pop-up of their toolbar button, the same
// commands the Insert menu holds.
TEST_F(MainWindowTest, TheCodesPopUpHoldsTheInsertMenusCommands)
{
  TTestWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  auto* popup = w.findChild<QMenu*>(QStringLiteral("PopupBarcode2D"));
  ASSERT_NE(popup, nullptr);
  QTest::mouseClick(w.Button(QStringLiteral("ButBarcode2D")), Qt::LeftButton);
  EXPECT_TRUE(popup->isVisible());
  popup->hide();
  QStringList names;
  for (QAction* a : popup->actions()) names << a->objectName();
  EXPECT_EQ(names, QStringList({"MenuDatamatrix", "MenuPDF417", "MenuQR"}));
  popup->actions()[2]->trigger();
  EXPECT_EQ(w.Label().Action(), TZOREdAction::eaQRCode);
}

// The modify tools from their toolbar row, with the mouse on the surface:
// each starts with no reference (the line just selected is not one, nor one
// picked before the tool was chosen again), the right button ends the
// references of extend, and join and the copy end their tool.
TEST_F(MainWindowTest, TheModifyToolsWorkWithTheMouse)
{
  TTestWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  TKorvaneFMX& doc = w.Label();
  TKVNBaseItem* h = doc.AddBaseLine(10000, 30000, 50000, 30000);
  TKVNBaseItem* v = doc.AddBaseLine(80000, 10000, 80000, 50000);
  TKVNBaseItem* a = doc.AddBaseLine(10000, 70000, 40000, 70000);
  TKVNBaseItem* b = doc.AddBaseLine(60000, 60000, 60000, 90000);
  doc.SetSelection(h, TZORItemState::isSelected);
  TKVNBackEditor* canvas = w.Editor()->BackEditor();
  const auto rightClick = [&](std::int64_t x, std::int64_t y) {
    QTest::mouseClick(canvas, Qt::RightButton, {}, QPoint(canvas->BaseToScreenX(x), canvas->BaseToScreenY(y)));
  };
  const auto near = [](std::int64_t aGot, std::int64_t aWant) { return std::llabs(aGot - aWant) <= 300; };

  QTest::mouseClick(w.Button(QStringLiteral("ButExtend")), Qt::LeftButton);
  EXPECT_EQ(doc.Action(), TZOREdAction::eaExtend);
  EXPECT_EQ(doc.SelectionCount(), 0);
  ClickAt(*w.Editor(), 80000, 20000);
  EXPECT_EQ(doc.SelectionCount(), 1);
  rightClick(80000, 20000);
  ClickAt(*w.Editor(), 45000, 30000);
  EXPECT_EQ(h->GetPoint(2).bX, v->GetPoint(1).bX) << "extended to the reference";
  rightClick(100000, 80000);
  EXPECT_EQ(doc.Action(), TZOREdAction::eaSelection);

  QTest::mouseClick(w.Button(QStringLiteral("ButEquidist")), Qt::LeftButton);
  ClickAt(*w.Editor(), 20000, 30000);
  ClickAt(*w.Editor(), 20000, 60000);
  ClickAt(*w.Editor(), 30000, 60000);
  const int before = doc.ItemsCount();
  ClickAt(*w.Editor(), 20000, 45000);
  ASSERT_EQ(doc.ItemsCount(), before + 1);
  TKVNBaseItem* copy = doc.GetItem(doc.ItemsCount());
  EXPECT_TRUE(near(copy->GetPoint(1).bY, 40000)) << copy->GetPoint(1).bY;
  EXPECT_EQ(copy->GetPoint(1).bY, copy->GetPoint(2).bY);
  EXPECT_EQ(doc.Action(), TZOREdAction::eaSelection);

  // Join chosen again after its first line starts over, with no reference.
  QTest::mouseClick(w.Button(QStringLiteral("ButJoin")), Qt::LeftButton);
  ClickAt(*w.Editor(), 60000, 80000);
  ASSERT_EQ(doc.SelectionCount(), 1);
  QTest::mouseClick(w.Button(QStringLiteral("ButJoin")), Qt::LeftButton);
  EXPECT_EQ(doc.SelectionCount(), 0);
  EXPECT_EQ(TAct::State, TZOREdState::edFirstRef);
  ClickAt(*w.Editor(), 20000, 70000);
  ClickAt(*w.Editor(), 60000, 80000);
  EXPECT_EQ(a->GetPoint(2).bX, b->GetPoint(2).bX);
  EXPECT_EQ(b->GetPoint(2).bY, a->GetPoint(1).bY);
  EXPECT_EQ(b->GetPoint(1).bY, 90000) << "the second line keeps the end on its pick's side";
  EXPECT_EQ(doc.Action(), TZOREdAction::eaSelection);
  EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
}

// At the default size the toolbar cannot show every button: each command of
// the toolbar and of the arrange bar is in the menu bar too, and every
// shortcut belongs to one action only (two would make Qt drop the key as
// ambiguous). The standard keys reach their commands.
TEST_F(MainWindowTest, EveryCommandIsInTheMenuBarWithItsStandardShortcut)
{
  TTestWindow w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(w.size(), QSize(1024, 740));
  const QList<QAction*> inMenus = MenuActions(*w.menuBar());
  QStringList titles;
  for (QAction* a : w.menuBar()->actions()) titles << a->text().remove(QLatin1Char('&'));
  EXPECT_EQ(titles, QStringList({"File", "Edit", "Insert", "Modify", "Arrange", "View"}));
  for (const char* bar : {"TopBar", "ModifyBar", "RightBar"}) {
    for (QToolButton* b : w.findChild<QWidget*>(QString::fromLatin1(bar))->findChildren<QToolButton*>()) {
      QAction* act = b->defaultAction();
      if (!act) continue;  // the toolbar's own overflow button
      // The pop-up buttons are reached through their menus.
      const QString popup = act->objectName() == QStringLiteral("ButBarcode2D") ? QStringLiteral("PopupBarcode2D")
                            : act->objectName() == QStringLiteral("ButAligns")  ? QStringLiteral("PopupAlign")
                                                                                  : QString();
      if (!popup.isEmpty())
        EXPECT_TRUE(inMenus.contains(w.findChild<QMenu*>(popup)->menuAction())) << popup.toStdString();
      else
        EXPECT_TRUE(inMenus.contains(act)) << act->objectName().toStdString();
    }
  }

  std::map<QString, QString> owner;
  for (QAction* a : w.findChildren<QAction*>())
    for (const QKeySequence& k : a->shortcuts()) {
      const auto [it, fresh] = owner.emplace(k.toString(), a->objectName());
      EXPECT_TRUE(fresh) << k.toString().toStdString() << " is held by " << it->second.toStdString() << " and "
                         << a->objectName().toStdString();
    }
  for (const auto& [key, name] : std::vector<std::pair<QKeySequence::StandardKey, const char*>>{
           {QKeySequence::New, "ButClear"}, {QKeySequence::Open, "ButOpen"}, {QKeySequence::Save, "ButSave"},
           {QKeySequence::Quit, "ActQuit"}, {QKeySequence::Undo, "ButUndo"}, {QKeySequence::Redo, "ButRedo"},
           {QKeySequence::ZoomIn, "ActZoomIn"}, {QKeySequence::ZoomOut, "ActZoomOut"}}) {
    QAction* act = w.Command(QString::fromLatin1(name));
    ASSERT_NE(act, nullptr) << name;
    for (const QKeySequence& k : QKeySequence::keyBindings(key)) EXPECT_TRUE(act->shortcuts().contains(k)) << name;
    EXPECT_FALSE(act->shortcuts().isEmpty()) << name;
    EXPECT_TRUE(inMenus.contains(act)) << name;
  }

  // The keys themselves, sent to the window.
  QTest::keySequence(&w, QKeySequence(QKeySequence::Open));
  EXPECT_EQ(w.AskedOpen, 1);
  QTest::keySequence(&w, QKeySequence(QKeySequence::Save));
  EXPECT_EQ(w.AskedSave, 1);
  const float scale = w.Editor()->ZScale();
  QTest::keySequence(&w, QKeySequence(QKeySequence::ZoomIn));
  EXPECT_GT(w.Editor()->ZScale(), scale);
  QTest::keySequence(&w, QKeySequence(QKeySequence::ZoomOut));
  EXPECT_FLOAT_EQ(w.Editor()->ZScale(), scale);
  w.Label().AddBaseRectangle(10000, 10000, 5000, 5000);
  w.Answer = QMessageBox::Discard;
  QTest::keySequence(&w, QKeySequence(QKeySequence::New));
  EXPECT_EQ(w.Label().ItemsCount(), 0);
  QTest::keySequence(&w, w.Command(QStringLiteral("ActQuit"))->shortcut());
  EXPECT_FALSE(w.isVisible());
}

// Closing, opening, choosing a sample or clearing with unsaved changes asks
// first: Cancel keeps the window and the document, Discard lets them go,
// Save writes the document and then goes on (a cancelled save goes nowhere).
TEST_F(MainWindowTest, UnsavedWorkIsAskedAboutBeforeItGoes)
{
  const QString other = TempPath(QStringLiteral("unsaved/other.json"));
  QDir().mkpath(QFileInfo(other).absolutePath());
  {
    TKorvaneFMX one;
    one.AddBaseLine(1000, 1000, 30000, 1000);
    one.SaveToFile(other, TZORExt::lfJSON);
    one.SaveToFile(dataDir + QStringLiteral("/Files/food.eti"), TZORExt::lfBin);
  }
  struct TWay {
    const char* Name;
    std::function<void(TTestWindow&)> Drop;
    std::function<bool(TTestWindow&)> Dropped;
  };
  const std::vector<TWay> ways = {
      {"close", [](TTestWindow& w) { w.close(); }, [](TTestWindow& w) { return !w.isVisible(); }},
      {"open",
       [&](TTestWindow& w) {
         w.OpenFile = other;
         QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
       },
       [&](TTestWindow& w) { return w.windowFilePath() == other; }},
      {"sample", [](TTestWindow& w) { w.Samples()->setCurrentRow(1); },
       [](TTestWindow& w) { return w.windowFilePath().endsWith(QStringLiteral("food.eti")); }},
      {"clear", [](TTestWindow& w) { QTest::mouseClick(w.Button(QStringLiteral("ButClear")), Qt::LeftButton); },
       [](TTestWindow& w) { return w.Label().ItemsCount() == 0; }},
  };
  for (const TWay& way : ways) {
    for (const int answer : {int(QMessageBox::Cancel), int(QMessageBox::Discard), int(QMessageBox::Save)}) {
      SCOPED_TRACE(std::string(way.Name) + " answered " + std::to_string(answer));
      TTestWindow w;
      w.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
      // A rectangle drawn on the surface.
      QTest::mouseClick(w.Button(QStringLiteral("ButRectangle")), Qt::LeftButton);
      ClickAt(*w.Editor(), 20000, 20000);
      ClickAt(*w.Editor(), 60000, 50000);
      ASSERT_EQ(w.Label().ItemsCount(), 1);
      ASSERT_TRUE(w.IsDocumentModified());
      EXPECT_TRUE(w.isWindowModified());
      w.Answer = answer;
      w.SaveFile = TempPath(QStringLiteral("unsaved/saved.eti"));
      QFile::remove(w.SaveFile);
      way.Drop(w);
      EXPECT_EQ(w.AskedToSave, 1);
      if (answer == QMessageBox::Cancel) {
        EXPECT_FALSE(way.Dropped(w));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.Label().ItemsCount(), 1);
        EXPECT_EQ(w.Samples()->currentRow(), 0);
        EXPECT_EQ(w.AskedOpen, 0);
      } else {
        EXPECT_TRUE(way.Dropped(w));
      }
      EXPECT_EQ(QFileInfo::exists(w.SaveFile), answer == QMessageBox::Save);
    }
  }

  // A save the user cancels keeps the document; an item edit after a save
  // counts as unsaved work again, and an unmodified document goes unasked.
  TTestWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  TKVNBaseItem* item = w.Label().AddBaseRectangle(10000, 10000, 5000, 5000);
  w.Answer = QMessageBox::Save;
  w.SaveFile.clear();
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  w.SaveFile = TempPath(QStringLiteral("unsaved/again.eti"));
  ASSERT_TRUE(w.SaveDocument());
  EXPECT_FALSE(w.IsDocumentModified());
  // The rectangle dragged by its left side on the surface.
  TKVNBackEditor* canvas = w.Editor()->BackEditor();
  const QPoint from(canvas->BaseToScreenX(10000), canvas->BaseToScreenY(12500));
  const QPoint to = from + QPoint(40, 30);
  QTest::mouseClick(canvas, Qt::LeftButton, {}, from);
  ASSERT_EQ(w.Label().SelectionCount(), 1);
  EXPECT_FALSE(w.IsDocumentModified()) << "a selection is no change";
  DragOnSurface(canvas, from, to);
  ASSERT_NE(item->GetPoint(1).bX, 10000);
  EXPECT_TRUE(w.IsDocumentModified());
  ASSERT_TRUE(w.SaveDocument());
  // A paste leaves the document's own Modified flag clear; the new item is
  // unsaved work all the same.
  w.Label().CopySelection();
  w.Label().PasteSelection();
  ASSERT_EQ(w.Label().ItemsCount(), 2);
  EXPECT_TRUE(w.IsDocumentModified());
  ASSERT_TRUE(w.SaveDocument());
  const int asked = w.AskedToSave;
  EXPECT_TRUE(w.close());
  EXPECT_EQ(w.AskedToSave, asked);
}

// A JSON document keeps every symbol definition it lists, placed or not,
// through what the window does with it: the record made as it opens, a save
// as JSON, and the check before it goes.
TEST_F(MainWindowTest, AJsonDocumentKeepsTheDefinitionsNoItemPlaces)
{
  const QString file = TempPath(QStringLiteral("definitions/three.json"));
  QDir().mkpath(QFileInfo(file).absolutePath());
  {
    TKorvaneFMX doc;
    for (const char* name : {"One", "Two", "Three"}) {
      auto definition = TKVNLibSymbol::AddSymbol(QString::fromLatin1(name), {}, {}, TZORUnits::unMM, 0, 0);
      definition->Rectangle(0, 0, 8, 5, 0);
      doc.AddSymbol(std::move(definition));
    }
    ASSERT_TRUE(doc.SelectSymbolByGuid(doc.GetSymbol(1)->Guid()));
    ASSERT_NE(doc.AddBaseSymbol(10000, 10000), nullptr);
    doc.SaveToFile(file, TZORExt::lfJSON);
  }
  const auto definitions = [](const QString& aFile) {
    QFile json(aFile);
    return json.open(QIODevice::ReadOnly) ? J::GetArray(J::Parse(json.readAll()), "Symbols").size() : 0u;
  };
  ASSERT_EQ(definitions(file), 3u);

  TTestWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.OpenFile = file;
  w.OpenDocument();
  ASSERT_EQ(w.windowFilePath(), file);
  EXPECT_EQ(w.Label().SymbolCount(), 3);
  w.SaveFile = TempPath(QStringLiteral("definitions/again.json"));
  ASSERT_TRUE(w.SaveDocument());
  EXPECT_EQ(definitions(w.SaveFile), 3u);
  EXPECT_TRUE(w.close());
  EXPECT_EQ(w.AskedToSave, 0);
  EXPECT_EQ(w.Label().SymbolCount(), 3) << "the check before the document went took definitions out";
}

// Whenever the history comes back to the document last opened or saved
// (Ctrl+Z after an inspector change; after a save, a change, Ctrl+Z, Ctrl+Y,
// Ctrl+Z), the title shows no mark and Ctrl+Q quits without a question; a
// redo, or an undo past the save, marks it again. The history alone does
// not decide: with a change that left no step, the document is still not
// the one on disk when the history is back. Nor does the content alone: a
// change taken back by hand with a second one is two steps of unsaved work,
// and an undo into that state keeps the mark.
TEST_F(MainWindowTest, AnUndoBackToTheFileOnDiskLeavesNoMark)
{
  const QString file = TempPath(QStringLiteral("undone/box.eti"));
  QDir().mkpath(QFileInfo(file).absolutePath());
  {
    TKorvaneFMX doc;
    doc.AddBaseRectangle(20000, 20000, 40000, 30000);
    doc.SaveToFile(file, TZORExt::lfBin);
  }
  enum class TWay : std::uint8_t { wHistory, wUnstepped, wByHand };
  for (const TWay way : {TWay::wHistory, TWay::wUnstepped, TWay::wByHand}) {
    SCOPED_TRACE(way == TWay::wHistory     ? "the history alone"
                 : way == TWay::wUnstepped ? "with a change that left no step"
                                           : "with a change taken back by hand");
    TTestWindow w;
    ASSERT_NO_FATAL_FAILURE(OpenInActiveWindow(w, file));
    TKorvaneFMX& doc = w.Label();
    TKVNBaseItem* box = OnlyItem(doc);
    ASSERT_NE(box, nullptr);
    const std::int64_t right = box->GetPoint(2).bX;
    doc.SelectItem(box);
    // A key as the user presses it, to the surface.
    const auto key = [&](Qt::Key aKey) { QTest::keyClick(w.Editor()->BackEditor(), aKey, Qt::ControlModifier); };
    // The width typed into the inspector and Enter: one step.
    const auto widthTyped = [&](int aMillimetres) {
      ASSERT_NO_FATAL_FAILURE(
          TypeIntoField(*w.Inspector(), TZORInsTypeBase::iyWidthHeight, 1, QString::number(aMillimetres)));
      ASSERT_EQ(box->GetPoint(2).bX - box->GetPoint(1).bX, aMillimetres * 1000);
    };
    if (way != TWay::wHistory) {
      if (way == TWay::wUnstepped) {
        ChangeUnmarked(doc, [box] { box->SetColor(0xFF112233); });
        ASSERT_FALSE(w.IsDocumentModified());
        widthTyped(55);
      } else {
        const int width = static_cast<int>((right - box->GetPoint(1).bX) / 1000);
        widthTyped(width + 20);
        widthTyped(width);
        widthTyped(width - 10);
      }
      key(Qt::Key_Z);
      EXPECT_EQ(box->GetPoint(2).bX, right);
      ExpectMarked(w, true, "after the undo");
      w.Answer = QMessageBox::Cancel;
      key(Qt::Key_Q);
      EXPECT_EQ(w.AskedToSave, 1);
      EXPECT_TRUE(w.isVisible());
      continue;
    }
    widthTyped(55);
    ExpectMarked(w, true, "after a width typed");
    key(Qt::Key_Z);
    ASSERT_EQ(box->GetPoint(2).bX, right);
    ExpectMarked(w, false, "after the undo gave back the file opened");
    key(Qt::Key_Y);
    ExpectMarked(w, true, "after the redo");
    key(Qt::Key_Z);
    ExpectMarked(w, false, "after the undo again");

    widthTyped(35);
    w.SaveFile = file;
    ASSERT_TRUE(w.SaveDocument());
    ExpectMarked(w, false, "once saved");
    widthTyped(45);
    key(Qt::Key_Z);
    ExpectMarked(w, false, "after the undo gave back the file saved");
    key(Qt::Key_Y);
    ExpectMarked(w, true, "after the redo");
    key(Qt::Key_Z);
    ExpectMarked(w, false, "after the undo again");
    key(Qt::Key_Z);
    ExpectMarked(w, true, "after an undo past the save");
    key(Qt::Key_Y);
    ExpectMarked(w, false, "after the redo back to the save");
    ASSERT_EQ(box->GetPoint(2).bX - box->GetPoint(1).bX, 35000);
    key(Qt::Key_Q);
    EXPECT_EQ(w.AskedToSave, 0);
    EXPECT_FALSE(w.isVisible());
  }
}

// Values typed again as the items hold them, after a move of the rectangle
// was undone: its width (15, shown 15.00), its pen width (0.1) and a text's
// font height (10), each key by key and Enter, and a width changed and left
// with Esc. After each the move can still be redone and the title shows no
// mark; the move is redone and undone, and Ctrl+Q quits without a question.
TEST_F(MainWindowTest, AValueTypedAgainOrLeftWithEscKeepsRedoAndLeavesNoMark)
{
  const QString file = TempPath(QStringLiteral("typed-again/box.eti"));
  QDir().mkpath(QFileInfo(file).absolutePath());
  {
    TKorvaneFMX doc;
    doc.AddBaseRectangle(10000, 10000, 15000, 10000)->SetPenWidth(0.1f);
    dynamic_cast<IZORFont*>(doc.AddBaseText(40000, 40000))->SetFontHeight(10);
    doc.SaveToFile(file, TZORExt::lfBin);
  }
  TTestWindow w;
  ASSERT_NO_FATAL_FAILURE(OpenInActiveWindow(w, file));
  TKorvaneFMX& doc = w.Label();
  ASSERT_EQ(doc.ItemsCount(), 2);
  TKVNBaseItem* box = doc.GetItem(1);
  TKVNBaseItem* text = doc.GetItem(2);
  const auto key = [&](Qt::Key aKey) { QTest::keyClick(w.Editor()->BackEditor(), aKey, Qt::ControlModifier); };

  // The rectangle dragged by its left side, and the move undone.
  TKVNBackEditor* canvas = w.Editor()->BackEditor();
  const QPoint from(canvas->BaseToScreenX(10000), canvas->BaseToScreenY(15000));
  const QPoint to = from + QPoint(40, 30);
  QTest::mouseClick(canvas, Qt::LeftButton, {}, from);
  ASSERT_EQ(doc.SelectionCount(), 1);
  DragOnSurface(canvas, from, to);
  ASSERT_NE(box->GetPoint(1).bX, 10000);
  key(Qt::Key_Z);
  ASSERT_EQ(box->GetPoint(1).bX, 10000);
  ExpectMarked(w, false, "after the move undone");
  QAction* redo = w.Command(QStringLiteral("ButRedo"));
  ASSERT_TRUE(redo->isEnabled());

  using enum TZORInsTypeBase;
  const struct {
    const char* Name;
    TKVNBaseItem* Item;
    TZORInsTypeBase Row;
    int Field;
    const char* Typed;
    bool Esc;
  } cases[] = {
      {"the width typed again", box, iyWidthHeight, 1, "15", false},
      {"the pen width typed again", box, iyBorder, 1, "0.1", false},
      {"the text's font height typed again", text, iyFont, 1, "10", false},
      {"the width changed, then Esc", box, iyWidthHeight, 1, "41", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    doc.SelectItem(c.Item);
    ASSERT_NO_FATAL_FAILURE(TypeIntoField(*w.Inspector(), c.Row, c.Field, QString::fromLatin1(c.Typed),
                                          c.Esc ? Qt::Key_Escape : Qt::Key_Return));
    EXPECT_TRUE(redo->isEnabled()) << "the move can no longer be redone";
    ExpectMarked(w, false, "after the field closed");
  }
  key(Qt::Key_Y);
  EXPECT_NE(box->GetPoint(1).bX, 10000) << "the redo is not the move";
  key(Qt::Key_Z);
  w.Answer = QMessageBox::Cancel;
  key(Qt::Key_Q);
  EXPECT_EQ(w.AskedToSave, 0);
  EXPECT_FALSE(w.isVisible());
}

// A file that the document, once loaded, would write otherwise (a binary
// file with the longer block of labels to print a later writer adds, which
// the read tells; one whose 0 rows the read settles to 1 unsaid, which only
// the first check finds; or a JSON document, whose bytes are no binary form
// at all) is no unsaved work as it stands: looked at, it goes without a
// question. Changed without a mark, it is asked about.
TEST_F(MainWindowTest, AFileTheDocumentWritesOtherwiseIsUnsavedWorkOnlyOnceChanged)
{
  const QString later = TempPath(QStringLiteral("later/labels.eti"));
  const QString json = TempPath(QStringLiteral("later/labels.json"));
  const QString settled = TempPath(QStringLiteral("later/settled.eti"));
  QDir().mkpath(QFileInfo(later).absolutePath());
  {
    TKorvaneFMX doc;
    doc.AddBaseRectangle(20000, 20000, 40000, 30000);
    QBuffer bytes;
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    doc.SaveToStream(bytes);
    bytes.write("KVPL");
    TZORBinaryWriter writer(&bytes);
    for (const std::int32_t v : {10, 5, -1}) writer.WriteInt32(v);
    writer.WriteInt16(9);
    QFile out(later);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.data());
    // The same count of labels in the JSON document.
    doc.PrintInfo()->SetNumLabs(5);
    doc.SaveToFile(json, TZORExt::lfJSON);
    // A file that holds 0 rows, which a read settles to 1 and tells no one
    // of: only a comparison finds that the document writes it otherwise.
    const auto rows = [&doc](std::int32_t aRows) {
      doc.Measure()->SetRows(aRows);
      QBuffer b;
      b.open(QIODevice::WriteOnly);
      doc.SaveToStream(b);
      return b.data();
    };
    const QByteArray two = rows(2), three = rows(3);
    ASSERT_EQ(two.size(), three.size());
    qsizetype at = 0;
    while (two[at] == three[at]) ++at;
    QFile zeroRows(settled);
    ASSERT_TRUE(zeroRows.open(QIODevice::WriteOnly));
    zeroRows.write(QByteArray(two).replace(at, 4, QByteArray(4, '\0')));
  }
  // Each file looked at, then changed without a mark.
  const std::pair<QString, bool> cases[] = {{later, false},   {later, true},   {json, false},
                                            {json, true},     {settled, false}, {settled, true}};
  for (const auto& [file, changed] : cases) {
    SCOPED_TRACE(QFileInfo(file).fileName().toStdString() + (changed ? ", changed without a mark" : ", looked at"));
    TTestWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.OpenFile = file;
    w.OpenDocument();
    ASSERT_EQ(w.windowFilePath(), file);
    TKorvaneFMX& doc = w.Label();
    if (file != settled) ASSERT_EQ(doc.PrintInfo()->NumLabs(), 5);
    if (changed) {
      ChangeUnmarked(doc, [&doc] { doc.GetItem(1)->SetColor(0xFF112233); });
      ASSERT_FALSE(w.IsDocumentModified());
    }
    w.Answer = QMessageBox::Cancel;
    w.close();
    EXPECT_EQ(w.AskedToSave, changed ? 1 : 0);
    EXPECT_EQ(w.isVisible(), changed);
  }
}

// What the user changes in Label settings and the file keeps (a data
// source, here the first of the list, or a CSV file chosen with "...") is
// unsaved work once confirmed: the title shows it and quitting asks. Undo
// takes the CSV file back, and with it the document as it was: no mark, no
// question. OK without a change is none, and so is a CSV file chosen and
// cancelled.
TEST_F(MainWindowTest, LabelSettingsTheFileKeepsAreUnsavedWork)
{
  const QString csv = TestDataPath(QStringLiteral("csv/walk_people.csv"));
  struct TWay {
    const char* Name;
    std::function<void(TfLabelling&)> Change;
    const char* Button = "butOK";
    bool ChoosesCsv = false;
  };
  const auto chooseCsv = [](TfLabelling& d) { d.findChild<QPushButton*>(QStringLiteral("butSelFile"))->click(); };
  const std::vector<TWay> ways = {
      {"OK alone", nullptr},
      {"the first data source", [](TfLabelling& d) { d.findChild<QComboBox*>(QStringLiteral("cbData"))->setCurrentIndex(0); }},
      {"a CSV file", chooseCsv, "butOK", true},
      {"a CSV file, cancelled", chooseCsv, "butCancel", true},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.Name);
    TTestWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_FALSE(w.isWindowModified());
    ASSERT_EQ(w.Label().Data()->Datasets().Items(0)->Caption(), QStringLiteral("Wines"));
    // The file dialog of "..." takes the CSV file; a message box fails the
    // test. The settings are changed once and closed with the row's button.
    QTimer files;
    QObject::connect(&files, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ADD_FAILURE() << box->text().toStdString();
        box->reject();
      }
    });
    testwait::AnswerFileDialogs(files, csv);
    bool shown = false;
    QTimer settings;
    QObject::connect(&settings, &QTimer::timeout, [&] {
      auto* d = dynamic_cast<TfLabelling*>(QApplication::activeModalWidget());
      if (d == nullptr || !d->isVisible() || shown) return;
      shown = true;
      if (way.Change) way.Change(*d);
      d->findChild<QPushButton*>(QLatin1String(way.Button))->click();
    });
    settings.start(20);
    const QString before = w.Label().Data()->CsvFileName();
    const bool linked = w.Label().Data()->LinkData();
    w.Command(QStringLiteral("ButProp"))->trigger();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
    const bool confirmed = QLatin1String(way.Button) == QLatin1String("butOK");
    const bool changed = way.Change != nullptr && confirmed;
    EXPECT_EQ(w.Label().Data()->LinkData(), changed || linked);
    EXPECT_EQ(w.isWindowModified(), changed);
    EXPECT_EQ(w.Command(QStringLiteral("ButUndo"))->isEnabled(), changed);
    bool unsaved = changed;
    if (way.ChoosesCsv) {
      EXPECT_EQ(w.Label().Data()->CsvFileName(), confirmed ? csv : before);
      if (confirmed) {
        w.Command(QStringLiteral("ButUndo"))->trigger();
        EXPECT_EQ(w.Label().Data()->CsvFileName(), before);
        unsaved = false;
        EXPECT_FALSE(w.isWindowModified()) << "the undo gave back the document as it was";
      }
    }
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("[*]")));
    w.Answer = QMessageBox::Discard;
    w.Command(QStringLiteral("ActQuit"))->trigger();
    EXPECT_EQ(w.AskedToSave, unsaved ? 1 : 0);
    EXPECT_FALSE(w.isVisible());
  }
}

// Label settings confirmed without a change leave every sample as it was:
// nothing to save, and the sheet and data settings (the shipping labels'
// repeat field among them, a CSV column the list of integer fields does not
// offer) as they were.
TEST_F(MainWindowTest, LabelSettingsConfirmedUnchangedLeaveEverySampleAsItWas)
{
  const QString data = QDir(ShippedDataPath(QString())).canonicalPath();
  qputenv("OSTRELLE_DATA", data.toUtf8());
  TTestWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTimer ok;
  QObject::connect(&ok, &QTimer::timeout, [&] {
    if (auto* d = dynamic_cast<TfLabelling*>(QApplication::activeModalWidget()); d && d->isVisible())
      d->findChild<QPushButton*>(QStringLiteral("butOK"))->click();
  });
  ok.start(20);
  for (int row = 0; row < w.Samples()->count(); ++row) {
    SCOPED_TRACE(w.Samples()->item(row)->text().toStdString());
    w.Samples()->setCurrentRow(row);
    ASSERT_FALSE(w.IsDocumentModified());
    // What the dialog writes, as a JSON document holds it.
    const auto written = [&] {
      const TJSONValue doc = w.Label().GetJson();
      return std::array{doc["Measures"].dump(), doc["PrintInfo"].dump(), doc["Data"].dump(), doc["Counters"].dump()};
    };
    const auto before = written();
    w.Command(QStringLiteral("ButProp"))->trigger();
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(w.isWindowModified());
    EXPECT_EQ(written(), before);
  }
}

// Items stay on the surface while a dialog is open over the window: what
// the window shows (its backing store, as the platform grabs it) after a
// repaint with each real dialog showing, and once it has closed.
TEST_F(MainWindowTest, TheSurfaceKeepsItsItemsWhileADialogIsOpen)
{
  TTestWindow w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  TKorvaneFMX& doc = w.Label();
  doc.AddBaseRectangle(20000, 20000, 40000, 30000);
  doc.AddBaseLine(10000, 80000, 110000, 80000);
  TKVNBackEditor* canvas = w.Editor()->BackEditor();
  // What the window shows once the surface has painted again: an old
  // picture from before a repaint would show the items whatever the repaint
  // does.
  int paints = 0;
  testwait::TEventCounter counter(canvas, QEvent::Paint, paints);
  const auto shown = [&] {
    const int before = paints;
    canvas->update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints > before; }, testwait::kCeilingMs)) << "the surface did not repaint";
    return w.screen()->grabWindow(w.winId()).toImage();
  };
  const auto inkOf = [&](const QImage& aImage) {
    // The line across the label and the rectangle's left side, in the
    // window's pixels.
    const auto at = [&](std::int64_t x, std::int64_t y) {
      return canvas->mapTo(&w, QPoint(canvas->BaseToScreenX(x), canvas->BaseToScreenY(y)));
    };
    int ink = 0;
    const QPoint l = at(20000, 80000), r = at(100000, 80000);
    for (int x = l.x(); x < r.x(); ++x)
      ink += IsInk(aImage.pixel(x, l.y()), 160) || IsInk(aImage.pixel(x, l.y() + 1), 160) ? 1 : 0;
    const QPoint t = at(20000, 25000), b = at(20000, 45000);
    for (int y = t.y(); y < b.y(); ++y)
      ink += IsInk(aImage.pixel(t.x(), y), 160) || IsInk(aImage.pixel(t.x() + 1, y), 160) ? 1 : 0;
    return ink;
  };
  const int expected = inkOf(shown());
  ASSERT_GT(expected, 100);

  w.RealDialogs = true;
  realQuestions = true;
  w.SaveFile = TempPath(QStringLiteral("dialogs/shown.eti"));
  QDir().mkpath(QFileInfo(w.SaveFile).absolutePath());
  const struct {
    const char* Dialog;
    std::function<void()> Open;
  } dialogs[] = {
      {"Print to PDF", [&] { w.PrintToPdf(); }},
      {"Open", [&] {
         ASSERT_TRUE(w.SaveDocument());
         w.OpenDocument();
       }},
      {"the question about unsaved work", [&] {
         doc.SetModified(true);
         w.ClearDocument();
       }},
      {"the surface's settings", [&] { w.Editor()->EditSettings(); }},
      {"the label settings", [&] { doc.EditProperties(); }},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.Dialog);
    QImage during;
    bool dialogSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      poll.stop();
      dialogSeen = true;
      during = shown();
      dialog->reject();
    });
    poll.start(20);
    d.Open();
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(inkOf(during), expected);
    EXPECT_EQ(inkOf(shown()), expected);
  }
  EXPECT_EQ(doc.ItemsCount(), 2);
}

// A Mermaid-like flowchart opened with the Open command becomes boxes and
// connectors; printed, every label lies inside its box (pdftotext); saved and
// read back, the boxes stay. A file with nothing to draw leaves the open
// document as it was and says why, with the line.
TEST_F(MainWindowTest, OpenDrawsADiagramFileAndKeepsTheDocumentWhenItYieldsNothing)
{
  TTestWindow w;
  w.show();
  TKorvaneFMX& doc = w.Label();
  const auto write = [](const QString& aName, const QByteArray& aText) {
    const QString file = TempPath(aName);
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(aText);
    return file;
  };

  // Nothing to draw: the document keeps its rectangle.
  doc.BeginUpdate(true);
  doc.AddBaseRectangle(1000, 1000, 5000, 5000);
  doc.EndUpdate();
  w.Answer = QMessageBox::Discard;
  w.OpenFile = write(QStringLiteral("empty.mmd"), "graph TD\nsubgraph One\nend\n");
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  ASSERT_EQ(doc.ItemsCount(), 1);
  EXPECT_EQ(doc.GetItem(1)->ItemType(), TZORItemType::itRectangle);
  ASSERT_EQ(w.Messages.size(), 1);
  EXPECT_TRUE(w.Messages[0].contains(
      QStringLiteral("MERMAID_UNSUPPORTED_STATEMENT at line 2: The statement is recognized but is not rendered.")))
      << w.Messages[0].toStdString();
  EXPECT_TRUE(w.Messages[0].contains(QStringLiteral("DIAGRAM_EMPTY_RESULT")));
  w.Messages.clear();

  // A flowchart with one line that cannot be read: drawn, and the line named.
  w.OpenFile = write(QStringLiteral("flow.mmd"), "graph LR\nA[Start] -->|go| B[Finish]\n~~ nonsense\n");
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  ASSERT_EQ(w.Messages.size(), 1);
  EXPECT_TRUE(w.Messages[0].contains(QStringLiteral("MERMAID_UNRECOGNIZED_LINE at line 3")))
      << w.Messages[0].toStdString();
  w.Messages.clear();
  std::vector<TKVNBaseItem*> boxes;
  int links = 0;
  for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i) {
    if (doc.GetItem(i)->ItemType() == TZORItemType::itFlow) boxes.push_back(doc.GetItem(i));
    if (doc.GetItem(i)->ItemType() == TZORItemType::itLink) ++links;
  }
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(links, 1);
  EXPECT_EQ(boxes[1]->GetPoint(1).bX, 65000);
  // A new, unsaved document: Save asks for a name.
  EXPECT_TRUE(w.windowFilePath().isEmpty());
  EXPECT_TRUE(w.isWindowModified());

  // Saved and read back.
  w.SaveFile = TempPath(QStringLiteral("flow.json"));
  QTest::mouseClick(w.Button(QStringLiteral("ButSave")), Qt::LeftButton);
  const std::int32_t count = doc.ItemsCount();
  QTest::mouseClick(w.Button(QStringLiteral("ButClear")), Qt::LeftButton);
  w.OpenFile = w.SaveFile;
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(doc.ItemsCount(), count);

  REQUIRE_TOOL(PopplerAvailable(), "poppler tools are not installed");
  w.PdfFile = TempPath(QStringLiteral("flow.pdf"));
  QTest::mouseClick(w.Button(QStringLiteral("ButPrintPdf")), Qt::LeftButton);
  const std::vector<TPdfWord> words = PdfWords(w.PdfFile);
  const auto boxOf = [](std::int64_t x, std::int64_t y) {
    const double k = 72.0 / 25400.0;
    return QRectF(x * k, y * k, 40000 * k, 18000 * k);
  };
  const struct {
    const char* word;
    QRectF box;
  } expected[] = {{"Start", boxOf(10000, 10000)}, {"Finish", boxOf(65000, 10000)}};
  for (const auto& e : expected) {
    const auto it = std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) { return w.Text == e.word; });
    ASSERT_NE(it, words.end()) << e.word;
    EXPECT_TRUE(e.box.contains(it->Box)) << e.word;
  }
}

// A diagram opened from its text is a new, untitled drawing that starts from
// nothing of the document before it: opened after the wines sample (its
// sheet named "Wines", its records from the data source "Wines"), it saves
// the very bytes it saves when opened in a window that has opened nothing.
TEST_F(MainWindowTest, ADiagramOpenedAfterASampleStartsFromNothingOfIt)
{
  const QString diagram = TestDataPath(QStringLiteral("diagrams/state.mmd"));
  const auto drawn = [&](TTestWindow& w) {
    w.Answer = QMessageBox::Discard;
    w.OpenFile = diagram;
    QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
    EXPECT_TRUE(w.windowFilePath().isEmpty());
    EXPECT_GT(w.Label().ItemsCount(), 0);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    w.Label().SaveToStream(bytes);
    return bytes.data();
  };
  QByteArray alone;
  {
    TTestWindow w;  // an empty data folder: no sample loads
    ASSERT_EQ(w.Label().ItemsCount(), 0);
    alone = drawn(w);
  }
  qputenv("OSTRELLE_DATA", QDir(ShippedDataPath(QString())).canonicalPath().toUtf8());
  TTestWindow w;
  ASSERT_TRUE(w.windowFilePath().endsWith(QStringLiteral("wines.eti")));
  ASSERT_EQ(w.Label().Measure()->LabelName(), QStringLiteral("Wines"));
  ASSERT_EQ(w.Label().Data()->DataSel(), QStringLiteral("Wines"));
  const QByteArray afterWines = drawn(w);
  EXPECT_EQ(w.Label().Measure()->LabelName().toStdString(), "My label");
  EXPECT_TRUE(w.Label().Data()->DataSel().isEmpty());
  EXPECT_FALSE(w.Label().Data()->LinkData());
  EXPECT_TRUE(afterWines == alone) << "the drawing keeps something of the sample";
}

// The other Mermaid-like families open the same way: a state diagram and a
// pie chart are drawn box for box, with nothing to report.
TEST_F(MainWindowTest, OpenDrawsStateDiagramsAndPieCharts)
{
  TTestWindow w;
  w.show();
  TKorvaneFMX& doc = w.Label();
  const struct {
    const char* file;
    std::vector<QString> texts;
  } cases[] = {
      {"state.mmd", {"", "Still", "", "Moving", "Crash"}},
      {"pie.mmd", {"Labels printed", "Shipping\r\n42.5", "Price tags\r\n30", "Barcodes\r\n17,5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    w.Answer = QMessageBox::Discard;
    w.OpenFile = TestDataPath(QStringLiteral("diagrams/") + c.file);
    QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
    w.Messages.clear();
    std::vector<QString> texts;
    for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i)
      if (auto* box = dynamic_cast<TKVNBaseFlow*>(doc.GetItem(i))) texts.push_back(box->Text());
    EXPECT_EQ(texts, c.texts);
  }
}

// A Gantt chart in a diagram file (Mermaid-like in .mmd, sentences in .puml)
// opens as bars; a number the chart cannot read is named with its line, and
// a chart without a task leaves the open document as it was. An Ishikawa
// file opens as a fishbone.
TEST_F(MainWindowTest, OpenDrawsAGanttChartFromADiagramFile)
{
  TTestWindow w;
  w.show();
  TKorvaneFMX& doc = w.Label();
  const auto write = [](const QString& aName, const QByteArray& aText) {
    const QString file = TempPath(aName);
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(aText);
    return file;
  };
  doc.BeginUpdate(true);
  doc.AddBaseRectangle(1000, 1000, 5000, 5000);
  doc.EndUpdate();
  w.Answer = QMessageBox::Discard;
  w.OpenFile = write(QStringLiteral("none.puml"), "@startgantt\n' no task\n@endgantt\n");
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  ASSERT_EQ(doc.ItemsCount(), 1);
  ASSERT_EQ(w.Messages.size(), 1);
  EXPECT_TRUE(w.Messages[0].startsWith(QStringLiteral("No drawing was made"))) << w.Messages[0].toStdString();
  w.Messages.clear();

  w.OpenFile = write(QStringLiteral("plan.mmd"),
                     "gantt\ntitle Plan\nDesign : d1, 2024-01-01, 5d\nBuild : b1, 2024-01-06, many days\n");
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  ASSERT_EQ(w.Messages.size(), 1);
  EXPECT_TRUE(w.Messages[0].contains(QStringLiteral("GANTT_BAD_NUMBER at line 4"))) << w.Messages[0].toStdString();
  ASSERT_EQ(doc.ItemsCount(), 3);
  EXPECT_EQ(doc.GetItem(2)->ItemType(), TZORItemType::itPara);
  EXPECT_EQ(doc.GetItem(3)->GetPoint(1).bX, 54000);
  EXPECT_TRUE(w.isWindowModified());
  w.Messages.clear();

  // Many notes: the message lists a screenful of them (15) and counts the
  // rest; exactly a screenful lists them all and counts nothing.
  for (const int steps : {40, 16, 15}) {
    SCOPED_TRACE(steps);
    QByteArray many = "gantt\nDesign : d1, 2024-01-01, 5d\n";
    for (int i = 0; i < steps; ++i) many += "Step : 2024-01-06, many days\n";
    w.OpenFile = write(QStringLiteral("many.mmd"), many);
    QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
    ASSERT_EQ(w.Messages.size(), 1);
    const QString& shown = w.Messages[0];
    EXPECT_TRUE(shown.contains(QStringLiteral("at line 3:"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("at line 17:"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("at line 18:"))) << shown.toStdString();
    if (steps > 15)
      EXPECT_TRUE(shown.endsWith(QStringLiteral("\n\n\u2026and %1 more.").arg(steps - 15))) << shown.toStdString();
    else
      EXPECT_TRUE(shown.endsWith(QStringLiteral("at line 17: The number was not recognized and was ignored.")))
          << shown.toStdString();
    EXPECT_EQ(shown.count(QStringLiteral("more")), steps > 15 ? 1 : 0) << shown.toStdString();
    w.Messages.clear();
  }

  // An Ishikawa file opens as a fishbone: a box a node on either side of
  // the spine.
  w.OpenFile = TestDataPath(QStringLiteral("diagrams/ishikawa.mmd"));
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
  int boxes = 0, spines = 0;
  for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i) {
    boxes += doc.GetItem(i)->ItemType() == TZORItemType::itFlow ? 1 : 0;
    spines += doc.GetItem(i)->ItemType() == TZORItemType::itArrowLine ? 1 : 0;
  }
  EXPECT_EQ(boxes, 10);
  EXPECT_EQ(spines, 1);
}

// Geodata opened with the Open command become a new, untitled drawing of
// their own, after the usual question about unsaved work: the label that
// was open, its file and its history are left alone, and the map is sized
// from the new drawing's sheet, not from one an earlier drawing left (a wide
// Gantt chart asked for a map picture too large to compose). A track that
// cannot be read changes nothing. The tiles come from a server of the
// test's own on 127.0.0.1.
TEST_F(MainWindowTest, OpenedGeodataMakeANewDrawingAndLeaveTheLabelAlone)
{
  TLocalMaps maps;
  ASSERT_TRUE(maps.Running()) << "no loopback port for the tile server";

  const QString folder = EmptyTempFolder(QStringLiteral("geodata-open"));
  const auto write = [&](const QString& aName, const QByteArray& aText) {
    QFile f(folder + QLatin1Char('/') + aName);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(aText);
    return f.fileName();
  };
  // The label: a rectangle on a 60 x 40 mm sheet.
  const QString label = folder + QStringLiteral("/label.eti");
  {
    TKorvaneFMX one;
    one.Measure()->SetLabelSizeMM(60, 40);
    one.Measure()->SetPaperSizeMM(60, 40);
    one.AddBaseRectangle(5000, 5000, 20000, 10000);
    one.SaveToFile(label, TZORExt::lfBin);
  }
  const QByteArray labelBytes = FileBytes(label);
  const QString track = folder + QStringLiteral("/walk.gpx");
  ASSERT_TRUE(TTileServer::WriteWalk(track));

  TTestWindow w;
  w.show();
  TKorvaneFMX& doc = w.Label();
  // A composition that failed would show its message in a box: noted and
  // closed.
  TDialogWatch boxes;
  w.OpenFile = label;
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  ASSERT_EQ(doc.ItemsCount(), 1);
  // A line drawn, one step to undo.
  const auto drawLine = [&doc] {
    doc.BeginUpdate(true);
    doc.AddBaseLine(5000, 30000, 50000, 30000);
    doc.EndUpdate();
  };
  drawLine();
  ASSERT_TRUE(w.IsDocumentModified());

  // The track opened: the question first, and Cancel keeps the label.
  w.OpenFile = track;
  w.Answer = QMessageBox::Cancel;
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  EXPECT_EQ(w.AskedToSave, 1);
  EXPECT_EQ(doc.ItemsCount(), 2);
  EXPECT_EQ(w.windowFilePath(), label);

  // Discard: the track alone on the window's new sheet, 120 x 90 mm, under a
  // map picture of that sheet at 96 dpi.
  const auto checkTrackDrawing = [&] {
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes.Seen.empty()) << boxes.Names();
    std::vector<TZORItemType> kinds;
    for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i) kinds.push_back(doc.GetItem(i)->ItemType());
    EXPECT_EQ(kinds, (std::vector<TZORItemType>{TZORItemType::itPolyLine, TZORItemType::itCircle}));
    EXPECT_EQ(doc.Measure()->GetSize(TZORMeasureType::mtPaperWidth, false), 120000);
    EXPECT_EQ(doc.Measure()->GetSize(TZORMeasureType::mtPaperHeight, false), 90000);
    // A new document: no name, unsaved, nothing to undo.
    EXPECT_TRUE(w.windowFilePath().isEmpty());
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Untitled"))) << w.windowTitle().toStdString();
    EXPECT_TRUE(w.isWindowModified());
    EXPECT_TRUE(doc.IsUndoEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !doc.GMLMapPending(); }, testwait::kCeilingMs)) << "the map was not composed";
    EXPECT_TRUE(boxes.Seen.empty()) << boxes.Names();
    const TKVNLayer* map = doc.LayersCount() >= 2 ? doc.GetLayer(doc.LayersCount() - 1) : nullptr;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Name(), QStringLiteral("GPX map"));
    const QString picture = QDir(doc.ImageFolder()).filePath(map->FileImg());
    EXPECT_EQ(QImage(picture).size(), QSize(454, 340)) << picture.toStdString();
  };
  w.Answer = QMessageBox::Discard;
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  EXPECT_EQ(w.AskedToSave, 2);
  checkTrackDrawing();
  // Undo keeps the track; Save asks for a name and never writes the label.
  w.UndoEdit();
  EXPECT_EQ(doc.ItemsCount(), 2);
  w.SaveFile = folder + QStringLiteral("/walk.eti");
  QTest::keySequence(&w, QKeySequence(QKeySequence::Save));
  EXPECT_EQ(w.AskedSave, 1);
  EXPECT_TRUE(QFileInfo::exists(w.SaveFile));
  EXPECT_EQ(FileBytes(label), labelBytes);

  // After a chart about 12 m wide, the track gets the new sheet all the same.
  w.OpenFile = write(QStringLiteral("wide.mmd"), "gantt\ntitle Long plan\ndateFormat YYYY-MM-DD\n"
                                                 "Build : b1, 2024-01-01, 1200d\n");
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  ASSERT_GT(doc.Measure()->GetSize(TZORMeasureType::mtPaperWidth, false), 10000000);
  w.OpenFile = track;
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  checkTrackDrawing();

  // A track that cannot be read: its error, and the drawing as it was, under
  // its name, with its history.
  w.SaveFile = folder + QStringLiteral("/walk2.eti");
  ASSERT_TRUE(w.SaveDocument());
  drawLine();
  // The surface drawn first: drawing the map puts its picture's bytes into
  // its layer.
  w.Editor()->BackEditor()->grab();
  QBuffer before;
  before.open(QIODevice::WriteOnly);
  doc.SaveToStream(before);
  w.OpenFile = write(QStringLiteral("bad.gpx"), "<gpx><wpt lat=\"95\" lon=\"3\"/></gpx>");
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  ASSERT_EQ(w.Messages.size(), 1);
  EXPECT_TRUE(w.Messages[0].contains(QStringLiteral("latitude=95"))) << w.Messages[0].toStdString();
  QBuffer after;
  after.open(QIODevice::WriteOnly);
  doc.SaveToStream(after);
  EXPECT_EQ(after.data(), before.data());
  EXPECT_EQ(w.windowFilePath(), w.SaveFile);
  EXPECT_TRUE(w.isWindowModified());
  EXPECT_FALSE(doc.IsUndoEmpty());
  w.UndoEdit();
  EXPECT_EQ(doc.ItemsCount(), 2);
}

// A drawing made from a file that is no document (a diagram text of any
// family, parcels, a track) has never been on disk: it is unsaved work until
// it is saved. Undo then Redo, or the layers dialog opened and closed with
// no change, bring back the drawing as it was made, which no file holds:
// the title keeps its mark, and every road that drops the drawing asks
// (Cancel keeps it). Once saved, it is a document like any other.
TEST_F(MainWindowTest, ADrawingMadeFromAnotherKindOfFileStaysUnsavedUntilSaved)
{
  TLocalMaps maps;
  ASSERT_TRUE(maps.Running()) << "no loopback port for the tile server";

  const QString folder = EmptyTempFolder(QStringLiteral("never-on-disk"));
  // A 200 m square parcel, and a short walk.
  const QString parcel = folder + QStringLiteral("/parcel.gml");
  {
    QFile f(parcel);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<gml:Polygon srsName=\"EPSG:25830\"><gml:posList>440000 4474000 440200 4474000 440200 4474200 "
            "440000 4474200 440000 4474000</gml:posList></gml:Polygon>");
  }
  const QString walk = folder + QStringLiteral("/walk.gpx");
  ASSERT_TRUE(TTileServer::WriteWalk(walk));
  // A document on disk for Open, and the sample the list offers second.
  const QString other = folder + QStringLiteral("/other.eti");
  {
    TKorvaneFMX one;
    one.AddBaseLine(1000, 1000, 30000, 1000);
    one.SaveToFile(other, TZORExt::lfBin);
    one.SaveToFile(dataDir + QStringLiteral("/Files/food.eti"), TZORExt::lfBin);
  }

  const std::vector<QString> drawings = {
      TestDataPath(QStringLiteral("diagrams/class.mmd")),    TestDataPath(QStringLiteral("diagrams/activity.puml")),
      TestDataPath(QStringLiteral("diagrams/sequence.puml")), TestDataPath(QStringLiteral("diagrams/gantt.mmd")),
      TestDataPath(QStringLiteral("diagrams/ishikawa.mmd")), parcel,
      walk,
  };
  const auto key = [](TTestWindow& w, Qt::Key aKey, Qt::KeyboardModifiers aMore = {}) {
    QTest::keyClick(w.Editor()->BackEditor(), aKey, Qt::ControlModifier | aMore);
  };
  struct TLook {
    const char* Name;
    std::function<void(TTestWindow&)> Take;
  };
  const std::vector<TLook> looks = {
      {"Ctrl+Z, Ctrl+Shift+Z",
       [&](TTestWindow& w) {
         key(w, Qt::Key_Z);
         key(w, Qt::Key_Z, Qt::ShiftModifier);
       }},
      {"the layers dialog opened and closed",
       [](TTestWindow& w) {
         TDialogWatch closes;
         w.Command(QStringLiteral("ButLayers"))->trigger();
         EXPECT_TRUE(closes.Saw(typeid(TfLayers))) << closes.Names();
         // The keys reach the window again once it is active.
         w.activateWindow();
         EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
       }},
  };
  struct TRoad {
    const char* Name;
    std::function<void(TTestWindow&)> Take;
  };
  const std::vector<TRoad> roads = {
      {"Ctrl+Q", [&](TTestWindow& w) { key(w, Qt::Key_Q); }},
      {"Ctrl+O",
       [&](TTestWindow& w) {
         w.OpenFile = other;
         key(w, Qt::Key_O);
       }},
      {"Ctrl+N", [&](TTestWindow& w) { key(w, Qt::Key_N); }},
      {"a sample", [](TTestWindow& w) { w.Samples()->setCurrentRow(1); }},
  };
  for (const QString& drawing : drawings)
    for (const TLook& look : looks) {
      SCOPED_TRACE(QFileInfo(drawing).fileName().toStdString() + ", " + look.Name);
      TAct::Reset();
      TTestWindow w;
      ASSERT_NO_FATAL_FAILURE(ShowActive(w));
      TKorvaneFMX& doc = w.Label();
      w.OpenFile = drawing;
      key(w, Qt::Key_O);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !doc.GMLMapPending(); }, testwait::kCeilingMs));
      EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
      const std::int32_t items = doc.ItemsCount();
      ASSERT_GT(items, 0);
      ASSERT_TRUE(w.windowFilePath().isEmpty());
      ExpectMarked(w, true, "once drawn");
      look.Take(w);
      ASSERT_EQ(doc.ItemsCount(), items);
      ExpectMarked(w, true, "after the look");

      w.Answer = QMessageBox::Cancel;
      int asked = 0;
      for (const TRoad& road : roads) {
        SCOPED_TRACE(road.Name);
        road.Take(w);
        EXPECT_EQ(w.AskedToSave, ++asked) << "the drawing went without a question";
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.windowFilePath().isEmpty());
        EXPECT_EQ(doc.ItemsCount(), items);
      }

      w.SaveFile = folder + QStringLiteral("/saved.eti");
      ASSERT_TRUE(w.SaveDocument());
      ExpectMarked(w, false, "once saved");
      key(w, Qt::Key_Z);
      key(w, Qt::Key_Z, Qt::ShiftModifier);
      ExpectMarked(w, false, "saved, then Ctrl+Z, Ctrl+Shift+Z");
      key(w, Qt::Key_Q);
      EXPECT_EQ(w.AskedToSave, asked);
      EXPECT_FALSE(w.isVisible());
    }
}

// Undo and redo from the menu or the toolbar while a text is typed in place:
// the typing ends first and is the step undone, never written back over the
// item the history has changed.
TEST_F(MainWindowTest, UndoFromTheMenuEndsATextTypedInPlaceFirst)
{
  TTestWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  TKorvaneFMX& doc = w.Label();
  doc.BeginUpdate(true);
  auto* text = dynamic_cast<IZORText*>(doc.AddBaseText(10000, 20000));
  ASSERT_NE(text, nullptr);
  text->SetText(QStringLiteral("ab"));
  doc.EndUpdate();
  doc.ClearSelection(true);
  TKVNBackEditor* b = w.Editor()->BackEditor();
  b->grab();
  const TZORPto p1 = doc.GetItem(1)->GetPoint(1);
  const QPoint at(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3);
  QTest::mouseClick(b, Qt::LeftButton, {}, at);
  QTest::mouseDClick(b, Qt::LeftButton, {}, at);
  ASSERT_EQ(b->EditedItem(), doc.GetItem(1));
  QTest::keyClicks(b, QStringLiteral("cd"));
  const QString typed = text->GetText();
  ASSERT_EQ(typed.size(), 4);

  // What the Undo and Redo commands run.
  w.UndoEdit();
  EXPECT_EQ(b->EditedItem(), nullptr);
  EXPECT_EQ(dynamic_cast<IZORText*>(doc.GetItem(1))->GetText(), QStringLiteral("ab"));
  w.RedoEdit();
  EXPECT_EQ(dynamic_cast<IZORText*>(doc.GetItem(1))->GetText(), typed);
}

// A label with one text "ab", saved where the test's window opens it.
QString SaveTextLabel(const QString& aName)
{
  const QString file = TempPath(QStringLiteral("typing/") + aName);
  QDir().mkpath(QFileInfo(file).absolutePath());
  TKorvaneFMX one;
  dynamic_cast<IZORText*>(one.AddBaseText(10000, 20000))->SetText(QStringLiteral("ab"));
  one.SaveToFile(file, TZORExt::lfJSON);
  return file;
}

namespace {

// A label of 100 x 60 mm holding a rich text, a paragraph, a text near its
// right edge and, painted last, a rectangle, saved where the test's window
// opens it.
QString SaveTextKindsLabel(const QString& aName)
{
  const QString file = TempPath(QStringLiteral("typing/") + aName);
  QDir().mkpath(QFileInfo(file).absolutePath());
  TKorvaneFMX one;
  one.Measure()->SetLabelSizeMM(100, 60);
  one.Measure()->SetPaperSizeMM(100, 60);
  one.AddBaseRichText(10000, 5000, 50000, 15000)->SetKindText(2, QStringLiteral("<B>one</B> two"));
  one.AddBaseParagraph(10000, 25000, 50000, 15000)->SetKindText(2, QStringLiteral("one two"));
  one.AddBaseText(80000, 45000)->SetKindText(2, QStringLiteral("ab"));
  one.AddBaseRectangle(70000, 5000, 20000, 15000);
  one.SaveToFile(file, TZORExt::lfBin);
  return file;
}

// A click and a double click into a text of the window (a rich text is
// typed into from a double click), which start its edit in place.
void StartTypingInto(TTestWindow& w, TKVNBaseItem& aText)
{
  TKVNBackEditor* b = w.Editor()->BackEditor();
  const TZORPto p1 = aText.GetPoint(1);
  const QPoint at(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3);
  QTest::mouseMove(b, at);
  QTest::mouseClick(b, Qt::LeftButton, {}, at);
  QTest::mouseDClick(b, Qt::LeftButton, {}, at);
  ASSERT_EQ(b->EditedItem(), &aText);
}

// The ways a text typed in place ends: Enter, Esc, a left or a right press
// beside the label, a click on another item, and Ctrl+Z while it is typed.
enum class TTypingEnd : std::uint8_t { Enter, Esc, LeftBeside, RightBeside, OtherItem, CtrlZ };
const struct {
  const char* Name;
  TTypingEnd End;
} kTypingEnds[] = {
    {"Enter", TTypingEnd::Enter},
    {"Esc", TTypingEnd::Esc},
    {"a left press beside the label", TTypingEnd::LeftBeside},
    {"a right press beside the label", TTypingEnd::RightBeside},
    {"a click on another item", TTypingEnd::OtherItem},
    {"Ctrl+Z while typing", TTypingEnd::CtrlZ},
};

// Ends the text typed in place in the window's 100 x 60 mm label as aEnd
// says; aOther is the item clicked.
void EndTyping(TTestWindow& w, TTypingEnd aEnd, TKVNBaseItem& aOther)
{
  TKVNBackEditor* b = w.Editor()->BackEditor();
  const QPoint beside(b->BaseToScreenX(50000), b->BaseToScreenY(60000 + 5000));
  ASSERT_TRUE(b->rect().contains(beside));
  const TZORPto corner = aOther.GetPoint(1);
  const QPoint onOther(b->BaseToScreenX(corner.bX + 5000), b->BaseToScreenY(corner.bY + 4000));
  switch (aEnd) {
    case TTypingEnd::Enter: QTest::keyClick(b, Qt::Key_Return); break;
    case TTypingEnd::Esc: QTest::keyClick(b, Qt::Key_Escape); break;
    case TTypingEnd::LeftBeside: QTest::mouseClick(b, Qt::LeftButton, {}, beside); break;
    case TTypingEnd::RightBeside: QTest::mouseClick(b, Qt::RightButton, {}, beside); break;
    case TTypingEnd::OtherItem:
      QTest::mouseMove(b, onOther);
      QTest::mouseClick(b, Qt::LeftButton, {}, onOther);
      ASSERT_EQ(w.Label().Select(), &aOther);
      break;
    case TTypingEnd::CtrlZ: QTest::keyClick(b, Qt::Key_Z, Qt::ControlModifier); break;
  }
}

}  // namespace

// A click into the window's one text, which starts its edit in place.
void ClickIntoTheText(TTestWindow& w)
{
  TKVNBackEditor* b = w.Editor()->BackEditor();
  const TZORPto p1 = w.Label().GetItem(1)->GetPoint(1);
  const QPoint at(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3);
  QTest::mouseMove(b, at);
  QTest::mouseClick(b, Qt::LeftButton, {}, at);
}

// Typing into a text in place is unsaved work from its first key, after an
// open and after a save alike: the title shows the mark and closing asks.
TEST_F(MainWindowTest, TypingInPlaceIsUnsavedWorkAfterAnOpenAndAfterASave)
{
  TTestWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.OpenFile = SaveTextLabel(QStringLiteral("marked.json"));
  w.OpenDocument();
  ASSERT_EQ(w.windowFilePath(), w.OpenFile);
  TKVNBackEditor* b = w.Editor()->BackEditor();
  for (const char* after : {"an open", "a save"}) {
    SCOPED_TRACE(after);
    ASSERT_FALSE(w.IsDocumentModified());
    ClickIntoTheText(w);
    ASSERT_EQ(b->EditedItem(), w.Label().GetItem(1));
    QTest::keyClicks(b, QStringLiteral("x"));
    ASSERT_TRUE(dynamic_cast<IZORText*>(w.Label().GetItem(1))->GetText().endsWith(QLatin1Char('x')));
    EXPECT_TRUE(w.IsDocumentModified());
    EXPECT_TRUE(w.isWindowModified());
    w.Answer = QMessageBox::Cancel;
    const int asked = w.AskedToSave;
    EXPECT_FALSE(w.close());
    EXPECT_EQ(w.AskedToSave, asked + 1);
    ASSERT_TRUE(w.isVisible());
    // Saved while the edit goes on: the next key is unsaved work again.
    w.SaveFile = TempPath(QStringLiteral("typing/marked-saved.eti"));
    ASSERT_TRUE(w.SaveDocument());
  }
}

// One Ctrl+Z on the surface while a text is typed in place takes back
// exactly the typing, whether it is the first change since the document was
// opened, follows an earlier step, or was ended by a right click; Redo gives
// it back. Edit > Undo is offered while the typing is under way.
TEST_F(MainWindowTest, OneCtrlZWhileTypingTakesBackTheTypingAndRedoGivesItBack)
{
  const struct {
    const char* Name;
    bool EarlierStep;  // the text's colour changed before the typing
    bool RightClick;   // the typing ended by a right click before Ctrl+Z
  } cases[] = {
      {"the first change after an open", false, false},
      {"after an earlier step", true, false},
      {"ended by a right click", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAct::Reset();
    TTestWindow w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.OpenFile = SaveTextLabel(QStringLiteral("undo.json"));
    w.OpenDocument();
    TKorvaneFMX& doc = w.Label();
    const auto text = [&doc] { return dynamic_cast<IZORText*>(doc.GetItem(1))->GetText(); };
    if (c.EarlierStep) doc.GetItem(1)->SetColor(0xFF0000FF);
    const TAlphaColor colour = doc.GetItem(1)->GetColor();
    const std::size_t steps = doc.UndoStack().size();
    ASSERT_EQ(steps, c.EarlierStep ? 1u : 0u);
    TKVNBackEditor* b = w.Editor()->BackEditor();
    ClickIntoTheText(w);
    ASSERT_EQ(b->EditedItem(), doc.GetItem(1));
    QTest::keyClicks(b, QStringLiteral("c"));
    QTest::keyClicks(b, QStringLiteral("d"));
    ASSERT_EQ(text(), QStringLiteral("abcd"));
    // The keys at once, before the window's commands are polled.
    if (c.RightClick) {
      QTest::mouseClick(b, Qt::RightButton, {}, QPoint(b->OriginX() + 5, b->OriginY() + 5));
      EXPECT_EQ(TAct::CurAction, TZOREdAction::eaSelection);
      EXPECT_TRUE(w.IsDocumentModified());
    }

    QTest::keyClick(b, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("ab")) << "one Ctrl+Z";
    EXPECT_EQ(doc.UndoStack().size(), steps);
    EXPECT_EQ(doc.GetItem(1)->GetColor(), colour) << "the step before stays";
    QTest::keyClick(b, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("abcd"));

    // Typed again with nothing else to undo: the menu offers Undo.
    QTest::keyClick(b, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(text(), QStringLiteral("ab"));
    ClickIntoTheText(w);
    QTest::keyClicks(b, QStringLiteral("e"));
    QMenu* edit = nullptr;
    for (QAction* a : w.menuBar()->actions())
      if (a->text() == QStringLiteral("&Edit")) edit = a->menu();
    ASSERT_NE(edit, nullptr);
    emit edit->aboutToShow();
    EXPECT_TRUE(w.Command(QStringLiteral("ButUndo"))->isEnabled());
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
  }
  TAct::Reset();
}

// Typing into a text in place, as the first change after an open, ended in
// each way the surface offers (Enter, Esc, a left or a right press beside
// the label, or the Ctrl+Z that undoes it while it goes on), and undone with
// Ctrl+Z, gives back the file: its text and its box, which the typing
// widened past the label's right edge, the frame of the box where it stays
// selected, what a save writes, and no mark, so that Ctrl+Q quits without
// asking. In each kind of text that ends so (rich
// text takes Enter as a line break).
TEST_F(MainWindowTest, TypingUndoneGivesBackTheFileWhateverEndedIt)
{
  const QString file = SaveTextKindsLabel(QStringLiteral("undone.eti"));
  const struct {
    const char* Name;
    int Item;  // in paint order
  } kinds[] = {{"rich text", 1}, {"paragraph", 2}, {"text", 3}};
  for (const auto& kind : kinds) {
    for (const auto& end : kTypingEnds) {
      if (kind.Item == 1 && end.End == TTypingEnd::Enter) continue;
      // The item clicked would be the one framed.
      if (end.End == TTypingEnd::OtherItem) continue;
      SCOPED_TRACE(testing::Message() << kind.Name << ", ended by " << end.Name);
      TAct::Reset();
      TTestWindow w;
      ASSERT_NO_FATAL_FAILURE(OpenInActiveWindow(w, file));
      TKorvaneFMX& doc = w.Label();
      const QByteArray asOpened = SavedBytes(doc);
      TKVNBaseItem* item = doc.GetItem(kind.Item);
      const QString before = item->GetKindText(2);
      const std::int64_t right = item->BoundsRect().Right;

      TKVNBackEditor* b = w.Editor()->BackEditor();
      ASSERT_NO_FATAL_FAILURE(StartTypingInto(w, *item));
      // The selection's frame as the surface draws it, in the document's
      // unit.
      const auto frame = [&doc] {
        std::vector<float> corners;
        for (std::int32_t i = 0; i < doc.SelPointCount(); ++i) {
          const TZOSelectionValue g = doc.GetSelPoint(i);
          corners.insert(corners.end(), {g.X1, g.Y1, g.X2, g.Y2});
        }
        return corners;
      };
      const std::vector<float> framed = frame();
      ASSERT_FALSE(framed.empty());
      QTest::keyClick(b, Qt::Key_End);
      QTest::keyClicks(b, QStringLiteral("XY"));
      ASSERT_NE(item->GetKindText(2), before);
      b->grab();
      if (kind.Item == 3) ASSERT_GT(item->BoundsRect().Right, 100000) << "typed past the label's edge";

      // Ctrl+Z while typing is the Ctrl+Z below.
      if (end.End != TTypingEnd::CtrlZ) {
        ASSERT_NO_FATAL_FAILURE(EndTyping(w, end.End, *doc.GetItem(4)));
        ASSERT_EQ(b->EditedItem(), nullptr);
      }
      QTest::keyClick(b, Qt::Key_Z, Qt::ControlModifier);

      EXPECT_EQ(item->GetKindText(2), before);
      EXPECT_EQ(item->BoundsRect().Right, right);
      // Left selected (beside the label, or while typing), it is framed as
      // it was.
      if (doc.SelectionCount() == 1) EXPECT_EQ(frame(), framed);
      EXPECT_TRUE(SavedBytes(doc) == asOpened) << "a save writes the file opened";
      EXPECT_FALSE(w.isWindowModified());
      EXPECT_FALSE(w.IsDocumentModified());
      QTest::keyClick(b, Qt::Key_Q, Qt::ControlModifier);
      EXPECT_EQ(w.AskedToSave, 0);
      EXPECT_FALSE(w.isVisible());
    }
  }
  TAct::Reset();
}

// Typing in place that ends as the text was ("X", Backspace, then each
// way that ends it) in the wines sample's bound VARIETY text and its plain
// text, and in a rich text, a paragraph and a text of a file opened, after
// a step undone back to the file: the title shows the typing while "X"
// stands, and afterwards no mark, the history and the step Redo gives back
// as they were, the text bound as it was, a save writes what the file did,
// and Ctrl+Q quits without a question.
TEST_F(MainWindowTest, TypingThatEndsAsTheTextWasLeavesNoMark)
{
  // Where the wines sample loads at start.
  const TInShippedData shipped;
  const QString file = SaveTextKindsLabel(QStringLiteral("as-it-was.eti"));
  const struct {
    const char* Name;
    bool Sample;  // the wines sample, or the file
    int Item;     // in paint order
    int Other;    // an item that is no text
  } kinds[] = {
      {"the sample's VARIETY text, bound", true, 4, 8},
      {"the sample's plain text", true, 6, 8},
      {"rich text", false, 1, 4},
      {"paragraph", false, 2, 4},
      {"text", false, 3, 4},
  };
  for (const auto& kind : kinds) {
    for (const auto& end : kTypingEnds) {
      // Rich text takes Enter as a line break.
      if (kind.Item == 1 && !kind.Sample && end.End == TTypingEnd::Enter) continue;
      SCOPED_TRACE(testing::Message() << kind.Name << ", ended by " << end.Name);
      TAct::Reset();
      TTestWindow w;
      ASSERT_NO_FATAL_FAILURE(ShowActive(w));
      if (kind.Sample)
        ASSERT_TRUE(w.windowFilePath().endsWith(QStringLiteral("wines.eti")));
      else
        ASSERT_NO_FATAL_FAILURE(OpenInActiveWindow(w, file));
      TKorvaneFMX& doc = w.Label();
      const QByteArray asOpened = SavedBytes(doc);
      TKVNBaseItem* item = doc.GetItem(kind.Item);
      TKVNBaseItem* other = doc.GetItem(kind.Other);
      auto* data = dynamic_cast<IZORData*>(item);
      ASSERT_NE(data, nullptr);
      const QString before = item->GetKindText(2), field = data->SymFillName();
      ASSERT_EQ(!field.isEmpty(), kind.Item == 4 && kind.Sample);
      TKVNBackEditor* b = w.Editor()->BackEditor();
      const auto ctrl = [b](Qt::Key aKey) { QTest::keyClick(b, aKey, Qt::ControlModifier); };

      // A step undone back to the file: Redo gives it back.
      other->SetColor(0xFF123456);
      ctrl(Qt::Key_Z);
      ASSERT_NO_FATAL_FAILURE(ExpectMarked(w, false, "after the step undone"));
      ASSERT_TRUE(doc.IsUndoEmpty());
      ASSERT_EQ(doc.RedoStack().size(), 1u);
      const TKVNCmd* redo = doc.RedoStack().back().get();

      ASSERT_NO_FATAL_FAILURE(StartTypingInto(w, *item));
      // Off the word a double click selects in a rich text.
      QTest::keyClick(b, Qt::Key_Right);
      QTest::keyClick(b, Qt::Key_X, Qt::ShiftModifier);
      ASSERT_NE(item->GetKindText(2), before);
      // The window's poll sees the typing.
      testwait::TimersDueWithin(std::chrono::milliseconds(250));
      EXPECT_TRUE(w.isWindowModified()) << "the typing is not shown";
      QTest::keyClick(b, Qt::Key_Backspace);
      ASSERT_EQ(item->GetKindText(2), before);
      // Again, as a user pauses: Undo is no longer offered for the typing.
      testwait::TimersDueWithin(std::chrono::milliseconds(250));

      ASSERT_NO_FATAL_FAILURE(EndTyping(w, end.End, *other));
      EXPECT_EQ(item->GetKindText(2), before);
      EXPECT_EQ(data->SymFillName(), field);
      EXPECT_TRUE(SavedBytes(doc) == asOpened) << "a save writes the file opened";
      EXPECT_TRUE(doc.IsUndoEmpty());
      ASSERT_EQ(doc.RedoStack().size(), 1u);
      EXPECT_EQ(doc.RedoStack().back().get(), redo);
      ExpectMarked(w, false, "after the typing ended as the text was");
      ctrl(Qt::Key_Q);
      EXPECT_EQ(w.AskedToSave, 0);
      EXPECT_FALSE(w.isVisible());
    }
  }
  TAct::Reset();
}

// Every road that closes or replaces the document, after the first change
// since the document was opened: two letters typed into a text in place,
// or a change that left no mark (its command forgot it; the document's
// flags, its undo history and the title all say nothing). Each road ends
// the typing first, as one undo step, and asks; answered Cancel, the
// document stays with the change and the title now shows it.
TEST_F(MainWindowTest, EveryRoadThatDropsTheDocumentAsksFirst)
{
  const QString file = TempPath(QStringLiteral("roads/text.eti"));
  const QString other = TempPath(QStringLiteral("roads/other.eti"));
  QDir().mkpath(QFileInfo(file).absolutePath());
  {
    TKorvaneFMX doc;
    dynamic_cast<IZORText*>(doc.AddBaseText(10000, 20000))->SetText(QStringLiteral("ab"));
    doc.SaveToFile(file, TZORExt::lfBin);
    doc.SaveToFile(dataDir + QStringLiteral("/Files/food.eti"), TZORExt::lfBin);
    doc.SaveToFile(other, TZORExt::lfBin);
  }
  const auto fileCommand = [](TTestWindow& w, const char* aName) {
    for (QMenu* menu : w.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
      if (menu->title() == QStringLiteral("&File"))
        for (QAction* a : menu->actions())
          if (a->objectName() == QLatin1String(aName)) return a->trigger();
    ADD_FAILURE() << "no " << aName << " in the File menu";
  };
  // A key as the user presses it: to the surface, which has the keyboard.
  const auto key = [](TTestWindow& w, Qt::Key aKey) {
    QTest::keyClick(w.Editor()->BackEditor(), aKey, Qt::ControlModifier);
  };
  // Each road, and the end it comes to once the document may go: the window
  // closed, the sample chosen, an empty untitled document, the other file.
  const auto closed = [](TTestWindow& w) { return !w.isVisible(); };
  const auto sample = [](TTestWindow& w) {
    return w.isVisible() && w.windowFilePath().endsWith(QStringLiteral("/food.eti"));
  };
  const auto cleared = [](TTestWindow& w) {
    return w.isVisible() && w.windowFilePath().isEmpty() && w.Label().ItemsCount() == 0;
  };
  const auto opened = [&](TTestWindow& w) { return w.isVisible() && w.windowFilePath() == other; };
  struct TRoad {
    const char* Name;
    std::function<void(TTestWindow&)> Take;
    std::function<bool(TTestWindow&)> Ended;
  };
  const std::vector<TRoad> roads = {
      {"the close button", [](TTestWindow& w) { w.close(); }, closed},
      {"File > Quit", [&](TTestWindow& w) { fileCommand(w, "ActQuit"); }, closed},
      {"Ctrl+Q", [&](TTestWindow& w) { key(w, Qt::Key_Q); }, closed},
      {"a click in the sample list",
       [](TTestWindow& w) {
         QListWidget* list = w.Samples();
         QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
       },
       sample},
      {"the Clear button", [](TTestWindow& w) { QTest::mouseClick(w.Button(QStringLiteral("ButClear")), Qt::LeftButton); },
       cleared},
      {"File > Clear", [&](TTestWindow& w) { fileCommand(w, "ButClear"); }, cleared},
      {"Ctrl+N", [&](TTestWindow& w) { key(w, Qt::Key_N); }, cleared},
      {"the Open file button",
       [](TTestWindow& w) { QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton); }, opened},
      {"Ctrl+O", [&](TTestWindow& w) { key(w, Qt::Key_O); }, opened},
  };
  // One row: a failed assertion ends the row, not the table.
  const auto row = [&](const TRoad& road, bool typed) {
    TAct::Reset();
    TTestWindow w;
    ASSERT_NO_FATAL_FAILURE(OpenInActiveWindow(w, file));
    TKorvaneFMX& doc = w.Label();
    auto* text = dynamic_cast<IZORText*>(doc.GetItem(1));
    ASSERT_NE(text, nullptr);
    TKVNBackEditor* b = w.Editor()->BackEditor();
    const std::size_t steps = doc.UndoStack().size();
    QString changed = QStringLiteral("abcd");
    if (typed) {
      b->grab();
      const TZORPto p1 = doc.GetItem(1)->GetPoint(1);
      const QPoint at(b->BaseToScreenX(p1.bX) + 3, b->BaseToScreenY(p1.bY) + 3);
      QTest::mouseClick(b, Qt::LeftButton, {}, at);
      QTest::mouseDClick(b, Qt::LeftButton, {}, at);
      ASSERT_EQ(b->EditedItem(), doc.GetItem(1));
      QTest::keyClicks(b, QStringLiteral("cd"));
      changed = text->GetText();
      ASSERT_EQ(changed.size(), 4);
    } else {
      ChangeUnmarked(doc, [&] { text->SetText(changed); });
      ASSERT_FALSE(w.IsDocumentModified());
    }
    w.OpenFile = other;
    w.Answer = QMessageBox::Cancel;
    const int opened = w.AskedOpen;
    road.Take(w);
    EXPECT_EQ(w.AskedToSave, 1) << "the document went without a question";
    EXPECT_EQ(w.AskedOpen, opened);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowFilePath(), file);
    // No sample is marked in the list: the document is the file opened.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Samples()->currentRow(), -1);
    EXPECT_TRUE(w.Samples()->selectedItems().isEmpty());
    ASSERT_EQ(doc.ItemsCount(), 1);
    EXPECT_EQ(dynamic_cast<IZORText*>(doc.GetItem(1))->GetText(), changed);
    EXPECT_TRUE(w.isWindowModified());
    if (typed) {
      // The typing ended as one step, which one Undo takes back whole and
      // Redo gives again.
      EXPECT_EQ(b->EditedItem(), nullptr);
      EXPECT_EQ(doc.UndoStack().size(), steps + 1);
      w.UndoEdit();
      EXPECT_EQ(dynamic_cast<IZORText*>(doc.GetItem(1))->GetText(), QStringLiteral("ab"));
      w.RedoEdit();
      EXPECT_EQ(dynamic_cast<IZORText*>(doc.GetItem(1))->GetText(), changed);
    }
    // Discarded, the road goes on to its end.
    w.Answer = QMessageBox::Discard;
    road.Take(w);
    EXPECT_EQ(w.AskedToSave, 2);
    EXPECT_TRUE(road.Ended(w)) << "visible " << w.isVisible() << ", file " << w.windowFilePath().toStdString();
  };
  for (const bool typed : {true, false})
    for (const TRoad& road : roads) {
      SCOPED_TRACE(std::string(road.Name) + (typed ? ", after typing in place" : ", after an unmarked change"));
      row(road, typed);
    }
}

// A sample loads when the user picks it. The list holding the keyboard
// when the window is active again (as after any file dialog) loads nothing
// over the document opened since, clean or changed, asks nothing and marks
// no row; a key the user presses in the list still picks a sample.
TEST_F(MainWindowTest, TheSampleListTakingTheKeyboardBackLoadsNoSample)
{
  const QString file = TempPath(QStringLiteral("list-focus/opened.eti"));
  QDir().mkpath(QFileInfo(file).absolutePath());
  {
    TKorvaneFMX doc;
    dynamic_cast<IZORText*>(doc.AddBaseText(10000, 20000))->SetText(QStringLiteral("opened"));
    doc.SaveToFile(file, TZORExt::lfBin);
    doc.AddBaseText(10000, 40000);
    for (const char* sample : {"/Files/wines.eti", "/Files/food.eti"})
      doc.SaveToFile(dataDir + QLatin1String(sample), TZORExt::lfBin);
  }
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "the document opened is changed" : "the document opened is as saved");
    TTestWindow w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QListWidget* list = w.Samples();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(w.windowFilePath().endsWith(QStringLiteral("food.eti")));
    ASSERT_TRUE(list->hasFocus());
    w.OpenFile = file;
    w.OpenDocument();
    ASSERT_EQ(w.windowFilePath(), file);
    if (changed) {
      w.Label().AddBaseText(30000, 30000);
      ASSERT_TRUE(w.IsDocumentModified());
    }
    const int items = w.Label().ItemsCount();

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QCoreApplication::processEvents();
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(w.AskedToSave, 0) << "a question nobody asked for";
    EXPECT_EQ(w.windowFilePath().toStdString(), file.toStdString());
    EXPECT_EQ(w.Label().ItemsCount(), items);
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_TRUE(list->selectedItems().isEmpty());

    // Down in the list is the user's pick of its first sample.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), changed ? -1 : 0);
    EXPECT_EQ(w.AskedToSave, changed ? 1 : 0);
    EXPECT_EQ(w.windowFilePath().endsWith(QStringLiteral("wines.eti")), !changed);
  }
}

// A road that drops the document ends a text being typed, and only that:
// the edit the surface still remembers for a text once another tool made and
// selected another item holds no typing. Another command changed that text
// and the document was saved: it goes without a question.
TEST_F(MainWindowTest, ARoadEndsOnlyATextBeingTyped)
{
  TTestWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  TKorvaneFMX& doc = w.Label();
  doc.BeginUpdate(true);
  TKVNBaseItem* text = doc.AddBaseText(10000, 20000);
  dynamic_cast<IZORText*>(text)->SetText(QStringLiteral("ab"));
  doc.EndUpdate();
  doc.ClearSelection(true);
  TKVNBackEditor* b = w.Editor()->BackEditor();
  b->grab();
  const QPoint at(b->BaseToScreenX(text->GetPoint(1).bX) + 3, b->BaseToScreenY(text->GetPoint(1).bY) + 3);
  QTest::mouseClick(b, Qt::LeftButton, {}, at);
  QTest::mouseDClick(b, Qt::LeftButton, {}, at);
  ASSERT_EQ(b->EditedItem(), text);
  // A rectangle drawn with its tool, then the text changed by a command of
  // its own, one undo step, and the document saved.
  QTest::mouseClick(w.Button(QStringLiteral("ButRectangle")), Qt::LeftButton);
  ClickAt(*w.Editor(), 60000, 50000);
  ClickAt(*w.Editor(), 90000, 70000);
  ASSERT_EQ(doc.ItemsCount(), 2);
  ASSERT_EQ(b->EditedItem(), nullptr);
  {
    TKVNUpdateScope batch(doc);
    TKVNTxtCmd::AddCommand(*text, 2);
    text->SetKindText(2, QStringLiteral("zz"));
  }
  w.SaveFile = TempPath(QStringLiteral("typed-before.eti"));
  ASSERT_TRUE(w.SaveDocument()) << w.Messages.join(QLatin1Char('\n')).toStdString();
  const std::size_t steps = doc.UndoStack().size();
  w.Answer = QMessageBox::Cancel;
  QTest::mouseClick(w.Button(QStringLiteral("ButClear")), Qt::LeftButton);
  EXPECT_EQ(w.AskedToSave, 0);
  EXPECT_EQ(doc.ItemsCount(), 0) << "the saved document was kept";
  EXPECT_LE(doc.UndoStack().size(), steps);
}

// PlantUML-like texts open under each of the notation's file name endings:
// a class diagram becomes its boxes and a sequence its participants, with
// nothing to report.
TEST_F(MainWindowTest, OpenDrawsPlantUmlFilesUnderEveryEnding)
{
  TTestWindow w;
  w.show();
  TKorvaneFMX& doc = w.Label();
  const QString classText = ReadDiagramFile(TestDataPath(QStringLiteral("diagrams/class.puml")));
  for (const char* ending : {".puml", ".plantuml", ".pu", ".iuml", ".wsd"}) {
    SCOPED_TRACE(ending);
    const QString file = TempPath(QStringLiteral("classes") + QLatin1String(ending));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(classText.toUtf8());
    f.close();
    w.Answer = QMessageBox::Discard;
    w.OpenFile = file;
    QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
    w.Messages.clear();
    std::vector<QString> texts;
    for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i)
      if (auto* box = dynamic_cast<TKVNBaseFlow*>(doc.GetItem(i))) texts.push_back(box->Text());
    EXPECT_EQ(texts, (std::vector<QString>{"Item", "Text item", "Printable", "Sheet"}));
  }
  w.Answer = QMessageBox::Discard;
  w.OpenFile = TestDataPath(QStringLiteral("diagrams/sequence.puml"));
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_GT(doc.ItemsCount(), 4);
}

// Looking at a document and printing it change nothing a save would write:
// for every sample, chosen in the list, the preview paged through and
// closed, a print into a PDF file, an item selected with a click and the
// surface scrolled leave no modified mark, and neither the next sample nor
// quitting asks anything (the window also compares what a save would write
// with what the sample's load gave).
TEST_F(MainWindowTest, LookingAtAndPrintingSamplesAsksNothing)
{
  // Where the CSV sample finds its file.
  const TInShippedData shipped;
  TTestWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const QString pdf = TempPath(QStringLiteral("looking/print.pdf"));
  QDir().mkpath(QFileInfo(pdf).absolutePath());
  w.PdfFile = pdf;
  TKVNBackEditor* b = w.Editor()->BackEditor();
  for (int row = 0; row < w.Samples()->count(); ++row) {
    SCOPED_TRACE(w.Samples()->item(row)->text().toStdString());
    QListWidget* list = w.Samples();
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    EXPECT_EQ(w.AskedToSave, 0) << "the sample before was dropped with a question";
    ASSERT_TRUE(w.windowFilePath().endsWith(list->item(row)->text()));
    ASSERT_GT(w.Label().ItemsCount(), 0);
    ASSERT_FALSE(w.IsDocumentModified());
    // The preview paged to its end and back, and closed.
    int pages = 0;
    auto* pager = new QTimer(&w);
    QObject::connect(pager, &QTimer::timeout, [&] {
      if (auto* d = dynamic_cast<TfPreview*>(QApplication::activeModalWidget())) {
        pager->stop();
        d->GoNext();
        d->GoLast();
        d->GoPrior();
        d->GoFirst();
        ++pages;
        d->reject();
      }
    });
    pager->start(20);
    w.Command(QStringLiteral("ButPreview"))->trigger();
    delete pager;
    EXPECT_EQ(pages, 1) << w.Messages.join(QLatin1Char('\n')).toStdString();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.IsDocumentModified()) << "after the preview";
    EXPECT_FALSE(w.isWindowModified());
    QFile::remove(pdf);
    w.Command(QStringLiteral("ButPrintPdf"))->trigger();
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_FALSE(w.IsDocumentModified()) << "after the print";
    // An item picked with the mouse, and the surface scrolled with the wheel.
    b->grab();
    const TZORPto p1 = w.Label().GetItem(1)->GetPoint(1);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->BaseToScreenX(p1.bX), b->BaseToScreenY(p1.bY)));
    for (const QPoint delta : {QPoint(0, -120), QPoint(0, 120)}) {
      QWheelEvent wheel(QPointF(b->rect().center()), b->mapToGlobal(QPointF(b->rect().center())), {}, delta,
                        Qt::NoButton, {}, Qt::NoScrollPhase, false);
      QApplication::sendEvent(b, &wheel);
    }
    EXPECT_FALSE(w.IsDocumentModified()) << "after a selection and a scroll";
  }
  w.Messages.clear();
  w.close();
  EXPECT_EQ(w.AskedToSave, 0);
  EXPECT_FALSE(w.isVisible());
}

// New in the window after the CSV sample was printed: nothing of the run
// is left, as in a fresh component, and the data linked again to the
// source the new document still chooses reads none of the sample's
// records, as after New with no print before it.
TEST_F(MainWindowTest, NewAfterAPrintLeavesNothingOfTheRun)
{
  qputenv("OSTRELLE_DATA", QDir(ShippedDataPath(QString())).canonicalPath().toUtf8());
  struct TBack {
    QString Data;
    ~TBack() { csv::SetDataFolder(Data); }
  } back{csv::DataFolder()};
  csv::SetDataFolder(appdata::DataFolder());
  const int row = static_cast<int>(std::find_if(appdata::Samples().begin(), appdata::Samples().end(),
                                                [](const appdata::TSample& s) {
                                                  return s.File == QStringLiteral("csvproducts.eti");
                                                }) -
                                   appdata::Samples().begin());
  const QStringList fields = {QStringLiteral("name"), QStringLiteral("city")};
  std::vector<std::string> state, reads, readsUnprinted;
  for (const bool print : {true, false}) {
    SCOPED_TRACE(print ? "printed" : "not printed");
    TTestWindow w;
    w.Answer = QMessageBox::Discard;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Samples()->setCurrentRow(row);
    ASSERT_TRUE(w.windowFilePath().endsWith(QStringLiteral("csvproducts.eti")));
    if (print) {
      w.PdfFile = TempPath(QStringLiteral("new-after-print.pdf"));
      w.Command(QStringLiteral("ButPrintPdf"))->trigger();
      ASSERT_TRUE(QFileInfo(w.PdfFile).size() > 0);
      ASSERT_GT(w.Label().Data()->Pos(), 1) << "the run went past its first record";
    }
    QTest::mouseClick(w.Button(QStringLiteral("ButClear")), Qt::LeftButton);
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(w.windowFilePath().isEmpty());
    if (print) state = printrun::State(w.Label());
    (print ? reads : readsUnprinted) = printrun::LinkedAgain(w.Label(), fields);
  }
  const TKorvaneFMX fresh;
  EXPECT_EQ(state, printrun::State(fresh));
  EXPECT_EQ(reads, readsUnprinted);
}

// The shipping-label sample names its CSV file relative to the data folder.
// Started from another working folder, the designer (which sets the data
// folder at start, as here) still previews its records; without the data
// folder the preview's error names the file and every place looked at.
TEST_F(MainWindowTest, TheCsvSampleFindsItsFileFromAnyWorkingFolder)
{
  const QString data = QDir(ShippedDataPath(QString())).canonicalPath();
  qputenv("OSTRELLE_DATA", data.toUtf8());
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const QString work = QDir(elsewhere.path()).canonicalPath();
  struct TBack {
    QString Dir, Data;
    ~TBack()
    {
      QDir::setCurrent(Dir);
      csv::SetDataFolder(Data);
    }
  } back{QDir::currentPath(), csv::DataFolder()};
  ASSERT_TRUE(QDir::setCurrent(work));
  const int row = static_cast<int>(std::find_if(appdata::Samples().begin(), appdata::Samples().end(),
                                                [](const appdata::TSample& s) {
                                                  return s.File == QStringLiteral("csvproducts.eti");
                                                }) -
                                   appdata::Samples().begin());
  for (const bool dataFolder : {true, false}) {
    SCOPED_TRACE(dataFolder ? "with the data folder" : "without it");
    csv::SetDataFolder(dataFolder ? appdata::DataFolder() : QString());
    TTestWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Samples()->setCurrentRow(row);
    ASSERT_TRUE(w.windowFilePath().endsWith(QStringLiteral("csvproducts.eti")));
    ASSERT_EQ(w.Label().Data()->CsvFileName(), QStringLiteral("Files/products.csv"));
    bool shown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        shown = true;
        d->reject();
      }
    });
    closer.start(20);
    w.Command(QStringLiteral("ButPreview"))->trigger();
    if (dataFolder) {
      EXPECT_TRUE(shown);
      EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
      // Three records: 2 + 1 + 3 labels by their "repe" field.
      EXPECT_EQ(w.Label().PrintInfo()->LabelsToPrint(), 6);
    } else {
      EXPECT_FALSE(shown);
      ASSERT_EQ(w.Messages.size(), 1);
      const QString& message = w.Messages.front();
      EXPECT_TRUE(message.contains(QStringLiteral("\"Files/products.csv\""))) << message.toStdString();
      EXPECT_TRUE(message.contains(work + QStringLiteral("/Files/products.csv"))) << message.toStdString();
      EXPECT_TRUE(message.contains(data + QStringLiteral("/Files/Files/products.csv"))) << message.toStdString();
    }
    EXPECT_EQ(w.Label().Data()->CsvFileName(), QStringLiteral("Files/products.csv"));
  }
}

// Each modify tool says in the status bar what its next click does, step by
// step, the right-click included where one is needed; the prompt goes when
// the tool ends.
TEST_F(MainWindowTest, ModifyToolsSayWhatTheNextClickDoes)
{
  TTestWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  TKorvaneFMX& doc = w.Label();
  doc.AddBaseLine(10000, 30000, 50000, 30000);
  doc.AddBaseLine(80000, 10000, 80000, 50000);
  TKVNBackEditor* canvas = w.Editor()->BackEditor();
  const auto rightClick = [&](std::int64_t x, std::int64_t y) {
    QTest::mouseClick(canvas, Qt::RightButton, {}, QPoint(canvas->BaseToScreenX(x), canvas->BaseToScreenY(y)));
  };
  const auto status = [&] { return w.statusBar()->currentMessage(); };
  w.statusBar()->clearMessage();

  QTest::mouseClick(w.Button(QStringLiteral("ButExtend")), Qt::LeftButton);
  EXPECT_EQ(status(), QStringLiteral("Extend: click the lines to extend to."));
  ClickAt(*w.Editor(), 80000, 20000);
  EXPECT_TRUE(status().contains(QStringLiteral("right-click"))) << status().toStdString();
  rightClick(80000, 20000);
  EXPECT_EQ(status(), QStringLiteral("Extend: click a line near the end to extend; right-click to finish."));
  ClickAt(*w.Editor(), 45000, 30000);
  EXPECT_TRUE(status().startsWith(QStringLiteral("Extend: click a line"))) << "the tool goes on";
  rightClick(100000, 80000);
  EXPECT_EQ(doc.Action(), TZOREdAction::eaSelection);
  EXPECT_TRUE(status().isEmpty()) << status().toStdString();

  QTest::mouseClick(w.Button(QStringLiteral("ButTrim")), Qt::LeftButton);
  EXPECT_EQ(status(), QStringLiteral("Trim: click the lines to cut at."));
  ClickAt(*w.Editor(), 80000, 20000);
  EXPECT_TRUE(status().startsWith(QStringLiteral("Trim: click the part of a line to cut away"))) << status().toStdString();
  QTest::keyClick(canvas, Qt::Key_Escape);
  EXPECT_TRUE(status().isEmpty()) << status().toStdString();

  QTest::mouseClick(w.Button(QStringLiteral("ButJoin")), Qt::LeftButton);
  EXPECT_EQ(status(), QStringLiteral("Join: click the first line."));
  ClickAt(*w.Editor(), 20000, 30000);
  EXPECT_EQ(status(), QStringLiteral("Join: click the line to join to it."));
  QTest::keyClick(canvas, Qt::Key_Escape);

  QTest::mouseClick(w.Button(QStringLiteral("ButEquidist")), Qt::LeftButton);
  EXPECT_EQ(status(), QStringLiteral("Equidistant copy: click the item to copy."));
  ClickAt(*w.Editor(), 20000, 30000);
  EXPECT_EQ(status(), QStringLiteral("Equidistant copy: click the first point of the distance."));
  ClickAt(*w.Editor(), 20000, 60000);
  EXPECT_EQ(status(), QStringLiteral("Equidistant copy: click the second point of the distance."));
  ClickAt(*w.Editor(), 30000, 60000);
  EXPECT_EQ(status(), QStringLiteral("Equidistant copy: click the side to put the copy on."));
  ClickAt(*w.Editor(), 20000, 45000);
  EXPECT_EQ(doc.Action(), TZOREdAction::eaSelection);
  EXPECT_TRUE(status().isEmpty()) << status().toStdString();

  // A message of its own stays when no prompt was shown over it.
  w.statusBar()->showMessage(QStringLiteral("Saved"));
  QTest::mouseClick(w.Button(QStringLiteral("ButRectangle")), Qt::LeftButton);
  EXPECT_EQ(status(), QStringLiteral("Saved"));
}

// The Edit menu lists Cut, Copy, Paste and Delete with their standard keys,
// enabled as the selection and the clipboard allow, and they work from the
// menu; the keys themselves stay with the surface, which acts on them alone.
TEST_F(MainWindowTest, TheEditMenuHoldsTheClipboardCommandsAndLeavesTheirKeysToTheSurface)
{
  TTestWindow w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QMenu* edit = nullptr;
  for (QAction* a : w.menuBar()->actions())
    if (a->text() == QStringLiteral("&Edit")) edit = a->menu();
  ASSERT_NE(edit, nullptr);
  QStringList names;
  for (QAction* a : edit->actions()) names << a->objectName();
  const qsizetype redo = names.indexOf(QStringLiteral("ButRedo"));
  ASSERT_GE(redo, 0);
  EXPECT_EQ(names.mid(redo + 2, 4), QStringList({"ActCut", "ActCopy", "ActPaste", "ActDelete"}));
  const std::pair<const char*, QKeySequence::StandardKey> keys[] = {
      {"ActCut", QKeySequence::Cut}, {"ActCopy", QKeySequence::Copy},
      {"ActPaste", QKeySequence::Paste}, {"ActDelete", QKeySequence::Delete}};
  for (const auto& [name, key] : keys) {
    QAction* act = w.Command(QString::fromLatin1(name));
    ASSERT_NE(act, nullptr) << name;
    EXPECT_EQ(act->shortcuts(), QKeySequence::keyBindings(key)) << name;
    EXPECT_FALSE(act->isEnabled()) << name << " with nothing selected and nothing copied";
  }
  QAction* cut = w.Command(QStringLiteral("ActCut"));
  QAction* copy = w.Command(QStringLiteral("ActCopy"));
  QAction* paste = w.Command(QStringLiteral("ActPaste"));
  QAction* del = w.Command(QStringLiteral("ActDelete"));

  // From the menu.
  TKorvaneFMX& doc = w.Label();
  doc.SetSelection(doc.AddBaseRectangle(10000, 10000, 20000, 10000), TZORItemState::isSelected);
  emit edit->aboutToShow();
  EXPECT_TRUE(copy->isEnabled());
  EXPECT_TRUE(cut->isEnabled());
  EXPECT_FALSE(paste->isEnabled());
  copy->trigger();
  emit edit->aboutToShow();
  ASSERT_TRUE(paste->isEnabled());
  paste->trigger();
  EXPECT_EQ(doc.ItemsCount(), 2);
  cut->trigger();
  EXPECT_EQ(doc.ItemsCount(), 1);
  paste->trigger();
  EXPECT_EQ(doc.ItemsCount(), 2);
  del->trigger();
  EXPECT_EQ(doc.ItemsCount(), 1);
  EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();

  // The keys on the surface: the surface acts, the menu's commands do not.
  int triggered = 0;
  for (QAction* a : {cut, copy, paste, del}) QObject::connect(a, &QAction::triggered, [&] { ++triggered; });
  doc.SetSelection(doc.GetItem(1), TZORItemState::isSelected);
  TKVNBackEditor* canvas = w.Editor()->BackEditor();
  canvas->setFocus();
  doc.SetClipboardStream({});
  QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
  EXPECT_FALSE(doc.ClipboardStream().isEmpty());
  QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(doc.ItemsCount(), 2);
  QTest::keyClick(canvas, Qt::Key_Delete);
  EXPECT_EQ(doc.ItemsCount(), 1);
  // Ctrl+X cuts, as the menu's Cut showing it does.
  doc.SetSelection(doc.GetItem(1), TZORItemState::isSelected);
  doc.SetClipboardStream({});
  QTest::keyClick(canvas, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(doc.ItemsCount(), 0);
  EXPECT_FALSE(doc.ClipboardStream().isEmpty());
  QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(doc.ItemsCount(), 1);
  EXPECT_EQ(triggered, 0);
}

// A click on a text starts editing it in place, and Ctrl+V then pastes the
// clipboard's text into it. Once the edit has ended (another item clicked,
// Tab, Esc, a click on the empty label or beside it), Ctrl+V pastes the
// copied items, as Edit > Paste does, and leaves the text alone.
TEST_F(MainWindowTest, CtrlVPastesTheCopiedItemsOnceNoTextIsBeingEdited)
{
  const auto rightClick = [](TTestWindow& w, std::int64_t x, std::int64_t y) {
    TKVNBackEditor* canvas = w.Editor()->BackEditor();
    QTest::mouseClick(canvas, Qt::RightButton, {}, QPoint(canvas->BaseToScreenX(x), canvas->BaseToScreenY(y)));
  };
  const struct {
    const char* Name;
    std::function<void(TTestWindow&)> Leave;  // nil: the text is still edited
    TZOREdAction Tool = TZOREdAction::eaSelection;  // the tool afterwards
  } cases[] = {
      {"still editing", nullptr, TZOREdAction::eaEdText},
      // The right button brings back the last tool, text editing, with
      // nothing selected: there is no text to type into.
      {"the text tool brought back with nothing selected",
       [rightClick](TTestWindow& w) {
         ClickAt(*w.Editor(), 100000, 70000);
         rightClick(w, 100000, 70000);
       },
       TZOREdAction::eaEdText},
      {"another item clicked", [](TTestWindow& w) { ClickAt(*w.Editor(), 70000, 45000); }},
      {"Tab", [](TTestWindow& w) { QTest::keyClick(w.Editor()->BackEditor(), Qt::Key_Tab); }},
      {"Esc", [](TTestWindow& w) { QTest::keyClick(w.Editor()->BackEditor(), Qt::Key_Escape); }},
      {"a click on the empty label", [](TTestWindow& w) { ClickAt(*w.Editor(), 100000, 70000); }},
      {"a click beside the label",
       [](TTestWindow& w) {
         TKVNBackEditor* canvas = w.Editor()->BackEditor();
         const QPoint p(canvas->BaseToScreenX(60000), canvas->BaseToScreenY(w.Label().Measure()->GetSize(TZORMeasureType::mtLabelHeight, true) + 5000));
         ASSERT_TRUE(canvas->rect().contains(p));
         QTest::mouseMove(canvas, p);
         QTest::mouseClick(canvas, Qt::LeftButton, {}, p);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAct::Reset();
    TTestWindow w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    TKorvaneFMX& doc = w.Label();
    TKVNBackEditor* canvas = w.Editor()->BackEditor();
    // A text, then a rectangle after it in the paint order (Tab goes there).
    IZORText* text = nullptr;
    {
      TKVNUpdateScope batch(doc);
      TKVNBaseItem* item = doc.AddBaseText(20000, 20000);
      text = dynamic_cast<IZORText*>(item);
      text->SetText(QStringLiteral("ab"));
      doc.AddBaseRectangle(60000, 40000, 20000, 10000);
    }
    doc.ClearSelection(true);
    // The rectangle copied, and a text on the system clipboard.
    ClickAt(*w.Editor(), 70000, 45000);
    ASSERT_EQ(doc.SelectionCount(), 1);
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    ASSERT_FALSE(doc.ClipboardStream().isEmpty());
    QGuiApplication::clipboard()->setText(QStringLiteral("zz"));

    const TZORPto at = doc.GetItem(1)->GetPoint(1);
    ClickAt(*w.Editor(), at.bX + 500, at.bY + 500);
    ASSERT_EQ(TAct::CurAction, TZOREdAction::eaEdText);
    ASSERT_EQ(canvas->EditedItem(), doc.GetItem(1));
    if (c.Leave) c.Leave(w);
    const bool editing = c.Leave == nullptr;
    EXPECT_EQ(TAct::CurAction, c.Tool);
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(doc.ItemsCount(), editing ? 2 : 3) << "the copied rectangle pasted";
    EXPECT_EQ(text->GetText().contains(QStringLiteral("zz")), editing) << text->GetText().toStdString();
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
  }
  TAct::Reset();
}

// Edit > Cut, Paste and Delete chosen from the menu while a text is typed
// in place end the typing first, as its own step: the first Undo takes back
// the command and gives the text back as typed, the next one the typing.
// (Paste selects what it pastes, which would end the typing before its own
// step as well.)
TEST_F(MainWindowTest, CutPasteAndDeleteFromTheMenuEndATextTypedInPlaceFirst)
{
  const struct {
    const char* Command;
    int Items;  // afterwards: the text and the copied rectangle were two
  } cases[] = {{"ActCut", 1}, {"ActPaste", 3}, {"ActDelete", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Command);
    TAct::Reset();
    TTestWindow w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    TKorvaneFMX& doc = w.Label();
    std::int32_t textID = 0;
    {
      TKVNUpdateScope batch(doc);
      TKVNBaseItem* item = doc.AddBaseText(20000, 20000);
      dynamic_cast<IZORText*>(item)->SetText(QStringLiteral("ab"));
      textID = item->InID();
      doc.SelectItem(doc.AddBaseRectangle(60000, 40000, 20000, 10000));
      doc.CopySelection();
    }
    doc.ClearSelection(true);
    doc.Clear({TZORClear::cleUndoRedo}, false);
    const auto text = [&]() -> std::string {
      auto* t = dynamic_cast<IZORText*>(doc.SearchItem(textID, false));
      return t ? t->GetText().toStdString() : "<none>";
    };
    TKVNBackEditor* canvas = w.Editor()->BackEditor();
    ClickIntoTheText(w);
    ASSERT_EQ(canvas->EditedItem(), doc.GetItem(1));
    QTest::keyClicks(canvas, QStringLiteral("cd"));
    ASSERT_EQ(text(), "abcd");

    QMenu* edit = nullptr;
    for (QAction* a : w.menuBar()->actions())
      if (a->text() == QStringLiteral("&Edit")) edit = a->menu();
    ASSERT_NE(edit, nullptr);
    emit edit->aboutToShow();
    QAction* act = w.Command(QString::fromLatin1(c.Command));
    ASSERT_TRUE(act->isEnabled());
    act->trigger();
    EXPECT_EQ(doc.ItemsCount(), c.Items);
    EXPECT_EQ(canvas->EditedItem(), nullptr);
    EXPECT_EQ(doc.UndoStack().size(), 2u) << "the typing and the command, each a step";

    w.UndoEdit();
    EXPECT_EQ(doc.ItemsCount(), 2);
    EXPECT_EQ(text(), "abcd") << "the first Undo takes back the command only";
    w.UndoEdit();
    EXPECT_EQ(text(), "ab");
    EXPECT_TRUE(doc.IsUndoEmpty());
    EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
  }
  TAct::Reset();
}

// A paste into a document whose items took the last item id: the window
// shows why, and the document stays unchanged and unmarked.
TEST_F(MainWindowTest, APasteThatFailsIsShownAndChangesNothing)
{
  TKorvaneFMX source;
  source.AddBaseRectangle(10000, 10000, 20000, 10000);
  TJSONValue json = TJSONValue::parse(source.GetJsonString(true).toStdString());
  json["Items"][0]["InID"] = TKVNBaseLabel::kMaxItemID;
  const QString file = dataDir + QStringLiteral("/top.json");
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::fromStdString(json.dump()));
  }
  TTestWindow w;
  w.OpenFile = file;
  QTest::mouseClick(w.Button(QStringLiteral("ButOpen")), Qt::LeftButton);
  TKorvaneFMX& doc = w.Label();
  ASSERT_EQ(doc.ItemsCount(), 1);
  QMenu* edit = nullptr;
  for (QAction* a : w.menuBar()->actions())
    if (a->text() == QStringLiteral("&Edit")) edit = a->menu();
  ASSERT_NE(edit, nullptr);
  doc.SetSelection(doc.GetItem(1), TZORItemState::isSelected);
  emit edit->aboutToShow();
  w.Command(QStringLiteral("ActCopy"))->trigger();
  const QByteArray image = ItemsImage(doc);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    w.Messages.clear();
    emit edit->aboutToShow();
    ASSERT_TRUE(w.Command(QStringLiteral("ActPaste"))->isEnabled());
    w.Command(QStringLiteral("ActPaste"))->trigger();
    ASSERT_EQ(w.Messages.size(), 1) << attempt;
    EXPECT_TRUE(w.Messages[0].startsWith(QStringLiteral("The document has given every item id there is")))
        << w.Messages[0].toStdString();
    EXPECT_EQ(ItemsImage(doc), image) << attempt;
    EXPECT_FALSE(w.IsDocumentModified()) << attempt;
  }
}

// Paste is offered only while a clipboard holds items: a copy of nothing
// leaves it a count of 0, which pastes nothing.
TEST_F(MainWindowTest, PasteIsOfferedOnlyForAClipboardThatHoldsItems)
{
  TTestWindow w;
  TKorvaneFMX& doc = w.Label();
  TKVNBaseItem* line = doc.AddBaseLine(1000, 1000, 20000, 1000);
  QMenu* edit = nullptr;
  for (QAction* a : w.menuBar()->actions())
    if (a->text() == QStringLiteral("&Edit")) edit = a->menu();
  ASSERT_NE(edit, nullptr);
  QAction* paste = w.Command(QStringLiteral("ActPaste"));
  doc.ClearSelection(true);
  doc.CopySelection();
  ASSERT_FALSE(doc.ClipboardStream().isEmpty()) << "a copy of nothing writes its count";
  emit edit->aboutToShow();
  EXPECT_FALSE(paste->isEnabled()) << "Paste offered for a clipboard of no items";
  doc.SetSelection(line, TZORItemState::isSelected);
  doc.CopySelection();
  emit edit->aboutToShow();
  EXPECT_TRUE(paste->isEnabled());
}

// The zoom box shows the zoom the surface uses, whichever command set it.
TEST_F(MainWindowTest, TheZoomBoxFollowsTheZoomCommands)
{
  TTestWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QComboBox* box = w.Editor()->ZoomCombo();
  w.Editor()->SetZoom(TZORZoom::zm500);
  EXPECT_EQ(box->currentText(), QStringLiteral("500 %"));
  w.Command(QStringLiteral("ActZoomFit"))->trigger();
  EXPECT_EQ(w.Editor()->Zoom(), TZORZoom::zmFitAll);
  EXPECT_EQ(box->currentText(), QStringLiteral("Fit"));
  w.Command(QStringLiteral("ActZoomIn"))->trigger();
  EXPECT_EQ(box->currentText(), QStringLiteral("%1 %").arg(qRound(w.Editor()->ZScale() * 100)));
  w.Command(QStringLiteral("ActZoomOut"))->trigger();
  EXPECT_EQ(box->currentText(), QStringLiteral("%1 %").arg(qRound(w.Editor()->ZScale() * 100)));
}

// A merged print or export that leaves labels blank says which and why. The
// fixture: 18 records bound to an EAN-8 whose value is refused in every
// record but the second (96385075: its check digit should be 4). Printed to
// PDF from the window, then in the preview page 1 exported as PNG and the
// run printed through the print dialog: each shows a message naming the
// labels and their reasons (the first fifteen lines and a count of the
// rest), and the status bar says how many labels were left incomplete. The files
// are written all the same: record 2's code reads back from the print. A
// later export of page 2, which leaves nothing blank, shows no message and
// takes the count away.
TEST_F(MainWindowTest, PrintsAndExportsThatLeaveLabelsBlankSayWhichAndWhy)
{
  TTestWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  TKorvaneFMX& doc = w.Label();
  const QString folder = TempPath(QStringLiteral("blank-labels"));
  QDir().mkpath(folder);
  const QString csv = folder + QStringLiteral("/records.csv");
  {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray text = "ean\r\n";
    for (int record = 1; record <= 18; ++record) text += record == 2 ? "96385074\r\n" : "96385075\r\n";
    f.write(text);
  }
  TKVNData& data = *doc.Data();
  ASSERT_TRUE(data.SetCsvData(csv, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes));
  data.SetLinkData(true);
  data.SetDataSel(QStringLiteral("csvfile"));
  doc.BeginUpdate(false);
  TKVNBaseItem* code = doc.AddBaseBarcode(10000, 10000, "96385074", TZORBarType::btEAN8);
  dynamic_cast<IZORData&>(*code).SetData(TZORFillType::ftJson, QStringLiteral("ean"), QString());
  doc.EndUpdate();
  const QString why = code->ID() + QStringLiteral(": \"96385075\" is not a valid EAN8 code: its check digit should be 4");
  QStringList lines;
  for (int label = 1; label <= 18; ++label)
    if (label != 2) lines << QStringLiteral("Label %1: ").arg(label) + why;
  const QString run = QStringLiteral("17 labels were left incomplete");
  const QString runMessage =
      run + QStringLiteral(":\n\n") + lines.mid(0, 15).join(QLatin1Char('\n')) + QStringLiteral("\n\n\u2026and 2 more.");
  const auto status = [&] { return w.statusBar()->currentMessage(); };

  // Print to PDF.
  w.PdfFile = folder + QStringLiteral("/run.pdf");
  QFile::remove(w.PdfFile);
  QTest::mouseClick(w.Button(QStringLiteral("ButPrintPdf")), Qt::LeftButton);
  ASSERT_EQ(w.Messages.size(), 1);
  EXPECT_EQ(w.Messages[0].toStdString(), runMessage.toStdString());
  EXPECT_EQ(status().toStdString(), (QStringLiteral("Printed to %1; ").arg(QDir::toNativeSeparators(w.PdfFile)) + run +
                                     QLatin1Char('.'))
                                        .toStdString());

  // The preview: page 1 exported as PNG, then the run printed through the
  // print dialog, each dialog answered as a user would.
  w.Messages.clear();
  w.statusBar()->clearMessage();
  const QString png = folder + QStringLiteral("/page1.png");
  const QString png2 = folder + QStringLiteral("/page2.png");
  const QString printed = folder + QStringLiteral("/preview-run.pdf");
  for (const QString& file : {png, png2, printed}) QFile::remove(file);
  QString exportTo = png;
  QStringList statuses;
  int step = 0;
  QElapsedTimer clock;
  clock.start();
  QTimer driver;
  driver.setInterval(20);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      // Typed as a user would: selectFile leaves a focused name field alone.
      files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(exportTo);
      static_cast<QDialog*>(files)->accept();
      return;
    }
    if (auto* print = qobject_cast<QPrintDialog*>(modal)) {
      print->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(printed);
      static_cast<QDialog*>(print)->accept();
      return;
    }
    auto* preview = dynamic_cast<TfPreview*>(modal);
    if (preview == nullptr) return;
    if (clock.elapsed() > 60000) {
      preview->reject();  // stuck: the checks below say where
      return;
    }
    // The commands are queued, so that this timer goes on answering the
    // dialogs they open.
    if (step == 0) {
      ++step;
      QTimer::singleShot(0, preview, [preview] {
        preview->ExportMenu()->findChild<QAction*>(QStringLiteral("menuExportPNG"))->trigger();
      });
    } else if (step == 1 && w.Messages.size() == 1) {  // the export's news arrived
      ++step;
      statuses << status();
      QTimer::singleShot(0, preview, [preview] { preview->findChild<QToolButton*>(QStringLiteral("sbPrint"))->click(); });
    } else if (step == 2 && w.Messages.size() == 2) {
      ++step;
      statuses << status();
      exportTo = png2;
      QTimer::singleShot(0, preview, [preview] {
        preview->findChild<QToolButton*>(QStringLiteral("butNext"))->click();
        preview->ExportMenu()->findChild<QAction*>(QStringLiteral("menuExportPNG"))->trigger();
      });
    } else if (step == 3 && QFileInfo::exists(png2) && status().isEmpty()) {
      ++step;
      preview->reject();
    }
  });
  driver.start();
  w.Command(QStringLiteral("ButPreview"))->trigger();
  driver.stop();
  ASSERT_EQ(step, 4) << status().toStdString() << "\n" << w.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(w.Messages.size(), 2);
  EXPECT_EQ(w.Messages[0].toStdString(),
            (QStringLiteral("1 label was left incomplete:\n\n") + lines[0]).toStdString());
  EXPECT_EQ(statuses[0], QStringLiteral("1 label was left incomplete."));
  EXPECT_EQ(w.Messages[1].toStdString(), runMessage.toStdString());
  EXPECT_EQ(statuses[1], run + QLatin1Char('.'));
  EXPECT_TRUE(QImage(png).width() > 0);
  EXPECT_GT(QFileInfo(printed).size(), 0);

  // The label the first print did not leave blank holds a code that reads.
  REQUIRE_TOOL(PopplerAvailable(), "poppler tools are not installed");
  REQUIRE_DECODER();
  const auto page2 = RasterisePdf(w.PdfFile, 300, 2);
  ASSERT_TRUE(page2.has_value());
  const auto read = DecodeRegion(*page2, page2->rect(), "EAN8");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text, "96385074");
}

