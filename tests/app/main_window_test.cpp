// The designer's window on the offscreen platform, driven as a user would:
// choose the rectangle tool, draw a rectangle on the surface with the mouse,
// change its width in the inspector, undo and redo, save it as JSON, open it
// again and print it into a PDF file. Each step is checked in the document,
// in the saved file and in the PDF (pdfinfo, pdftoppm). Also the sample list
// with present and missing files, the side-align message and the controls
// that are not part of the program yet.

#include "app/app_data.h"
#include "app/inspector.h"
#include "app/main_window.h"

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/data.h"
#include "document/data_entries.h"
#include "document/dataset.h"
#include "document/measure.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "foundation/act.h"
#include "foundation/json_utils.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

using J = TJSONUtils;

namespace {

// The window with its dialogs answered by the test.
class TTestWindow : public TFMainFMX {
public:
  QString OpenFile, SaveFile, PdfFile;
  QStringList Messages;

protected:
  QString AskOpenFile() override { return OpenFile; }
  QString AskSaveFile() override { return SaveFile; }
  QString AskPdfFile() override { return PdfFile; }
  QString AskPrinter(const QStringList&) override { return {}; }
  void ShowMessage(const QString& aText) override { Messages << aText; }
};

// Runs the window on a data folder of the test's own.
class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    TAct::Reset();
    dataDir = QFileInfo(TempPath(QStringLiteral("data/x"))).absolutePath();
    QDir().mkpath(dataDir + QStringLiteral("/Files"));
    qputenv("OSTRELLE_DATA", dataDir.toUtf8());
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

  QString dataDir;
};

// The one item of the document, or nil.
TKVNBaseItem* OnlyItem(TKorvaneFMX& aDoc) { return aDoc.ItemsCount() == 1 ? aDoc.GetItem(1) : nullptr; }

}  // namespace

TEST_F(MainWindowTest, DrawEditUndoSaveOpenAndPrintARectangle)
{
  TTestWindow w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  TKorvaneFMX& doc = w.Label();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Korvane FMX 3.2 LABEL EDITOR"));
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
  ASSERT_NE(ins.LineEditor(), nullptr);
  ins.LineEditor()->setText(QStringLiteral("55"));
  QTest::keyClick(ins.LineEditor(), Qt::Key_Return);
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
  QTest::mouseClick(w.Button(QStringLiteral("ButSave")), Qt::LeftButton);
  EXPECT_TRUE(w.Messages.isEmpty()) << w.Messages.join(QLatin1Char('\n')).toStdString();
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
  // The first sample is missing: reported, nothing described.
  EXPECT_TRUE(w.Description()->toPlainText().isEmpty());
  EXPECT_TRUE(w.statusBar()->currentMessage().contains(QStringLiteral("wines.eti")));
  EXPECT_EQ(w.Label().ItemsCount(), 0);

  w.Samples()->setCurrentRow(1);
  EXPECT_EQ(w.Label().ItemsCount(), 1);
  EXPECT_EQ(w.Description()->toPlainText(), appdata::Samples()[1].Description);

  // Another missing one: the document and the description stay.
  w.Samples()->setCurrentRow(2);
  EXPECT_EQ(w.Label().ItemsCount(), 1);
  EXPECT_EQ(w.Description()->toPlainText(), appdata::Samples()[1].Description);
  EXPECT_TRUE(w.statusBar()->currentMessage().contains(QStringLiteral("construct.eti")));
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

TEST_F(MainWindowTest, CommandsNotBuiltAreDisabledAndSideAlignNeedsTheAlignLines)
{
  TTestWindow w;
  for (const char* name :
       {"ButPreview", "ButProp", "ButLayers", "ButSymbol", "ButImage", "ButBarcode", "ButBarcode2D", "ButPolytext"}) {
    QToolButton* b = w.Button(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    EXPECT_FALSE(b->isEnabled()) << name;
  }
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
