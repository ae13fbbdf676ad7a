// The property inspector on the offscreen platform: rows narrowed to what
// every selected item shows, scroll metrics, the observer reactions, the
// commit protocol (including a document that takes no edit), read-only
// rows and the reasons given for refused values, captions that fit, what
// the painting puts in the cells (probed in a grab of the widget), and in
// the designer's window rows that follow undo, redo and the display unit.

#include "app/inspector.h"
#include "app/main_window.h"

#include "component/korvane.h"
#include "document/base_item.h"
#include "editor/editor.h"
#include "foundation/json_utils.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <nlohmann/json.hpp>

using B = TZORInsTypeBase;
using J = TJSONUtils;

namespace {

class InspectorTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    inspector.resize(240, 600);
    inspector.SetKorvane(&doc);
  }
  void TearDown() override { inspector.SetKorvane(nullptr); }

  int RowOf(B aType) const
  {
    return J::PosProp(inspector.Rows(), 1, static_cast<int>(aType));
  }
  double Value(int aRow, int aField) const
  {
    return J::GetFloat(inspector.Rows()[static_cast<std::size_t>(aRow)], "Value" + std::to_string(aField));
  }

  // The row and field whose caption is aName; row -1 when none.
  std::pair<int, int> FieldNamed(const QString& aName) const
  {
    for (int r = 0; r < inspector.NumRows(); ++r) {
      const TJSONValue& row = inspector.Rows()[static_cast<std::size_t>(r)];
      for (int f = 1; f <= J::GetInt(row, "N"); ++f)
        if (J::GetString(row, "Name" + std::to_string(f)) == aName) return {r, f};
    }
    return {-1, 0};
  }
  // Types text into a field's line editor and presses Enter.
  void Type(int aRow, int aField, const QString& aText)
  {
    QTest::mouseClick(&inspector, Qt::LeftButton, {}, inspector.ValueRect(aRow, aField).center().toPoint());
    ASSERT_NE(inspector.LineEditor(), nullptr);
    inspector.LineEditor()->setText(aText);
    QTest::keyClick(inspector.LineEditor(), Qt::Key_Return);
  }

  TKorvaneFMX doc;
  TKVNInspector inspector;
};

}  // namespace

TEST_F(InspectorTest, RowsAreTheGroupsEverySelectedItemShows)
{
  TKVNBaseItem* rect = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
  doc.SetSelection(rect, TZORItemState::isSelected);
  ASSERT_GE(RowOf(B::iyWidthHeight), 0);
  EXPECT_FLOAT_EQ(Value(RowOf(B::iyWidthHeight), 1), 20.0f);

  // A line has no width and height: with both selected the row goes, the
  // rows both show remain with the rectangle's values.
  TKVNBaseItem* line = doc.AddBaseLine(0, 0, 5000, 0);
  rect->SetPenWidth(0.7f);
  doc.AddToSelection(line, true);
  EXPECT_LT(RowOf(B::iyWidthHeight), 0);
  ASSERT_GE(RowOf(B::iyBorder), 0);
  EXPECT_NEAR(Value(RowOf(B::iyBorder), 1), 0.7, 1e-6);

  doc.ClearSelection(true);
  EXPECT_EQ(inspector.NumRows(), 0);
}

TEST_F(InspectorTest, ASearchThatSelectsShowsTheFoundItem)
{
  TKVNBaseItem* a = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
  TKVNBaseItem* b = doc.AddBaseRectangle(5000, 5000, 30000, 15000);
  doc.SetSelection(a, TZORItemState::isSelected);
  ASSERT_FLOAT_EQ(Value(RowOf(B::iyWidthHeight), 1), 20.0f);
  ASSERT_EQ(doc.SearchItem(b->InID(), true), b);
  EXPECT_FLOAT_EQ(Value(RowOf(B::iyWidthHeight), 1), 30.0f);
}

TEST_F(InspectorTest, CommitChangesTheItemAndShowsTheStoredValueAndItsLinks)
{
  TKVNBaseItem* rect = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
  doc.SetSelection(rect, TZORItemState::isSelected);
  const int row = RowOf(B::iyWidthHeight);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(inspector.Commit(row, 1, "ext", 35.5));
  EXPECT_EQ(rect->GetPoint(2).bX, 36500);
  EXPECT_FLOAT_EQ(Value(row, 1), 35.5f);
  // The corner row shows the moved second point.
  int r = 0, f = 0;
  ASSERT_TRUE(inspector.FindField(1, 3, static_cast<int>(B::iyTwoPoint), r, f));
  EXPECT_FLOAT_EQ(Value(r, f), 36.5f);
}

TEST_F(InspectorTest, TypingIntoANumberFieldCommitsOnEnter)
{
  TKVNBaseItem* rect = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
  doc.SetSelection(rect, TZORItemState::isSelected);
  inspector.show();
  const int row = RowOf(B::iyWidthHeight);
  const QRectF cell = inspector.ValueRect(row, 2);
  ASSERT_FALSE(cell.isEmpty());
  QTest::mouseClick(&inspector, Qt::LeftButton, {}, cell.center().toPoint());
  QLineEdit* edit = inspector.LineEditor();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), QStringLiteral("10.00"));
  edit->setText(QStringLiteral("12,25"));  // either separator is taken
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(rect->GetPoint(2).bY, 13250);
  EXPECT_EQ(inspector.LineEditor(), nullptr);

  // Text that is no number changes nothing.
  QTest::mouseClick(&inspector, Qt::LeftButton, {}, cell.center().toPoint());
  ASSERT_NE(inspector.LineEditor(), nullptr);
  inspector.LineEditor()->setText(QStringLiteral("abc"));
  QTest::keyClick(inspector.LineEditor(), Qt::Key_Return);
  EXPECT_EQ(rect->GetPoint(2).bY, 13250);
}

TEST_F(InspectorTest, ADocumentThatTakesNoEditLeavesTheRowsAsTheItemsAre)
{
  TKVNBaseItem* rect = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
  doc.SetSelection(rect, TZORItemState::isSelected);
  const int row = RowOf(B::iyWidthHeight);
  doc.SetEditable(false);
  EXPECT_FALSE(inspector.Commit(row, 1, "ext", 50.0));
  EXPECT_EQ(rect->GetPoint(2).bX, 21000);
  EXPECT_FLOAT_EQ(Value(RowOf(B::iyWidthHeight), 1), 20.0f);
}

TEST_F(InspectorTest, ScrollBarAppearsWhenRowsDoNotFitAndSelectionChangesScrollBack)
{
  inspector.show();
  TKVNBaseItem* text = doc.AddBaseText(1000, 1000);
  doc.SetSelection(text, TZORItemState::isSelected);
  int total = 0;
  for (const auto& r : inspector.Rows()) total += J::GetInt(r, "H");
  ASSERT_GT(inspector.NumRows(), 3);

  inspector.resize(240, total + 10);
  inspector.FillRows(true);
  EXPECT_FALSE(inspector.ScrollBarShown());
  EXPECT_DOUBLE_EQ(inspector.ColumnUnit(), 10.0);
  EXPECT_EQ(inspector.LeftGap(), 11);
  EXPECT_EQ(inspector.VisibleRows(), inspector.NumRows());

  // A last row that ends exactly at the bottom edge does not count as fitting.
  inspector.resize(240, total);
  EXPECT_TRUE(inspector.ScrollBarShown());
  EXPECT_EQ(inspector.VisibleRows(), inspector.NumRows() - 1);
  EXPECT_EQ(inspector.LeftGap(), 2);
  EXPECT_LT(inspector.ColumnUnit(), 10.0);

  inspector.SetTopIndex(1);
  EXPECT_EQ(inspector.TopIndex(), 1);
  doc.UpdateProp(TZORInsProp::ipFloat, 1, static_cast<int>(B::iyBorder), 1, TJSONValue{{"ext", 0.4}});
  EXPECT_EQ(inspector.TopIndex(), 1);  // an edit keeps the scroll position
  doc.SetSelection(text, TZORItemState::isSelected);
  EXPECT_EQ(inspector.TopIndex(), 0);  // a selection starts from the top
}

TEST_F(InspectorTest, PaintingShowsColoursChecksAndNumbers)
{
  TKVNBaseItem* rect = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
  dynamic_cast<IZORBack*>(rect)->SetBackColor(0xFF20C040);
  doc.SetSelection(rect, TZORItemState::isSelected);
  inspector.show();
  const QImage shot = inspector.grab().toImage();

  const int back = RowOf(B::iyBack);
  ASSERT_GE(back, 0);
  // The colour cell is filled with the back colour.
  const QPoint swatch = inspector.ValueRect(back, 1).center().toPoint();
  EXPECT_EQ(QColor(shot.pixel(swatch)), QColor(0x20, 0xC0, 0x40));
  // The fill check box is ticked: ink inside its cell.
  const QRect check = inspector.ValueRect(back, 3).toAlignedRect().adjusted(2, 2, -2, -2);
  int ink = 0;
  for (int y = check.top(); y <= check.bottom(); ++y)
    for (int x = check.left(); x <= check.right(); ++x) ink += qGray(shot.pixel(x, y)) < 128;
  EXPECT_GT(ink, 8);
  // The width cell holds text; a separator runs under every row.
  const QRect width = inspector.ValueRect(RowOf(B::iyWidthHeight), 1).toAlignedRect();
  ink = 0;
  for (int y = width.top(); y <= width.bottom(); ++y)
    for (int x = width.left(); x <= width.right(); ++x) ink += qGray(shot.pixel(x, y)) < 128;
  EXPECT_GT(ink, 10);
  int rowsH = J::GetInt(inspector.Rows()[0], "H");
  EXPECT_EQ(QColor(shot.pixel(120, rowsH - 2)), QColor(0x80, 0x80, 0x80));
}

TEST_F(InspectorTest, ItemSpecificRowsAreReadOnlyGreyedAndSaySo)
{
  TKVNBaseItem* code = doc.AddBaseBarcode(5000, 5000, "4006381333931", TZORBarType::btEAN13);
  doc.SetSelection(code, TZORItemState::isSelected);
  inspector.show();
  QSignalSpy said(&inspector, &TKVNBaseInspector::EditFailed);
  const QString before = doc.GetJsonString(true);
  const QImage shot = inspector.grab().toImage();
  for (const char* name : {"Code", "Bar Width", "Bar Height"}) {
    SCOPED_TRACE(name);
    const auto [r, f] = FieldNamed(QString::fromLatin1(name));
    ASSERT_GE(r, 0);
    EXPECT_FALSE(inspector.FieldEditable(r, f));
    const QRect cell = inspector.ValueRect(r, f).toAlignedRect();
    QTest::mouseClick(&inspector, Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(inspector.LineEditor(), nullptr);  // no editor takes typing it would drop
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.takeLast().at(0).toString().startsWith(QString::fromLatin1(name) + ": "));
    // The value is drawn, in grey rather than the value colour (blue).
    int ink = 0, blue = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        ink += c.lightness() < 200;
        blue += c.blue() > c.red() + 60;
      }
    EXPECT_GT(ink, 5);
    EXPECT_EQ(blue, 0);
  }
  EXPECT_EQ(doc.GetJsonString(true), before);
  // The base rows of the same item take edits as before.
  const auto [id, idField] = FieldNamed(QStringLiteral("Identifier"));
  ASSERT_GE(id, 0);
  EXPECT_TRUE(inspector.FieldEditable(id, idField));
}

TEST_F(InspectorTest, RefusedValuesSayWhy)
{
  TKVNBaseItem* rect = doc.AddBaseRectangle(1000, 1000, 20000, 10000);
  doc.SetSelection(rect, TZORItemState::isSelected);
  inspector.show();
  QSignalSpy said(&inspector, &TKVNBaseInspector::EditFailed);
  const int row = RowOf(B::iyWidthHeight);
  const QString width = J::GetString(inspector.Rows()[static_cast<std::size_t>(row)], "Name1");

  Type(row, 1, QStringLiteral("abc"));
  ASSERT_EQ(said.size(), 1);
  EXPECT_EQ(said.takeFirst().at(0).toString(), width + QStringLiteral(": \"abc\" is not a number."));
  EXPECT_EQ(rect->GetPoint(2).bX, 21000);

  // A value beyond the row's limits is taken at the limit, and said so.
  const TJSONValue& r = inspector.Rows()[static_cast<std::size_t>(row)];
  ASSERT_TRUE(J::Has(r, "X1"));
  const double largest = J::GetFloat(r, "X1");
  Type(row, 1, QString::number(largest * 10));
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said.takeFirst().at(0).toString().contains(QStringLiteral("above the largest value")));
  EXPECT_NEAR(Value(row, 1), largest, 1e-3);

  // A document that stopped taking edits while the editor was open.
  QTest::mouseClick(&inspector, Qt::LeftButton, {}, inspector.ValueRect(row, 2).center().toPoint());
  ASSERT_NE(inspector.LineEditor(), nullptr);
  doc.SetEditable(false);
  inspector.LineEditor()->setText(QStringLiteral("12"));
  QTest::keyClick(inspector.LineEditor(), Qt::Key_Return);
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said.takeFirst().at(0).toString().contains(QStringLiteral("cannot be edited")));
  EXPECT_EQ(rect->GetPoint(2).bY, 11000);
}

TEST_F(InspectorTest, CaptionsFitTheirLinesAtTheDefaultSize)
{
  inspector.resize(240, 4000);  // every row shown
  inspector.show();
  std::vector<TKVNBaseItem*> items = {
      doc.AddBaseRectangle(1000, 1000, 20000, 10000), doc.AddBaseText(1000, 1000),
      doc.AddBaseParagraph(1000, 1000, 30000, 20000), doc.AddBaseRichText(1000, 1000, 30000, 20000),
      doc.AddBaseLine(0, 0, 5000, 0), doc.AddBaseArrowLine(0, 0, 5000, 5000),
      doc.AddBaseEllipse(10000, 10000, 5000, 3000), doc.AddBaseCircle(10000, 10000, 5000),
      doc.AddBaseArc(10000, 10000, 5000, 0, 90), doc.AddBasePolyLine({0, 0, 5000, 0, 5000, 5000}),
      doc.AddBaseBarcode(5000, 5000, "4006381333931", TZORBarType::btEAN13),
      doc.AddBasePDF417(5000, 5000, "PDF417"), doc.AddBaseDataMatrix(5000, 5000, "DataMatrix"),
      doc.AddBaseQRCode(5000, 5000, QStringLiteral("QR")), doc.AddBaseTable(1000, 1000, 40000, 20000),
      doc.AddBaseRank(1000, 1000, 30000, 8000), doc.AddBaseFlow(1000, 1000, 20000, 10000, TZORFlowType::ftProcess),
      doc.AddBaseDim(0, 0, 20000, 0, 10000, 5000), doc.AddBasePackage(1000, 1000, 40000, 30000),
  };
  int captions = 0;
  for (TKVNBaseItem* item : items) {
    ASSERT_NE(item, nullptr);
    doc.SetSelection(item, TZORItemState::isSelected);
    for (int r = 0; r < inspector.NumRows(); ++r) {
      const TJSONValue& row = inspector.Rows()[static_cast<std::size_t>(r)];
      for (int f = 1; f <= J::GetInt(row, "N"); ++f) {
        const QRectF cap = inspector.CaptionRect(r, f);
        const QString name = J::GetString(row, "Name" + std::to_string(f));
        if (cap.isEmpty() || name.isEmpty()) continue;
        SCOPED_TRACE(name.toStdString());
        ++captions;
        const QFont font = inspector.CaptionFont(r, f);
        EXPECT_EQ(font.pixelSize(), 11);  // none had to be set smaller
        EXPECT_LE(QFontMetricsF(font).horizontalAdvance(name), cap.width());
        EXPECT_GE(cap.left(), 0);
        EXPECT_LE(cap.right(), inspector.width());
        // Captions of one line never share pixels.
        for (int g = f + 1; g <= J::GetInt(row, "N"); ++g) EXPECT_FALSE(cap.intersects(inspector.CaptionRect(r, g)));
      }
    }
  }
  EXPECT_GT(captions, 40);
}

namespace {

// The designer's window on a data folder of the test's own, its messages
// kept instead of shown.
class TQuietWindow : public TFMainFMX {
protected:
  void ShowMessage(const QString&) override {}
};

class InspectorInWindowTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    const QString data = QFileInfo(TempPath(QStringLiteral("inspector-data/x"))).absolutePath();
    QDir().mkpath(data + QStringLiteral("/Files"));
    qputenv("OSTRELLE_DATA", data.toUtf8());
  }
  void TearDown() override { qunsetenv("OSTRELLE_DATA"); }
};

double FieldValue(const TKVNInspector& aIns, B aType, int aField, const char* aMember = "Value")
{
  const int row = J::PosProp(aIns.Rows(), 1, static_cast<int>(aType));
  if (row < 0) return -1;
  return J::GetFloat(aIns.Rows()[static_cast<std::size_t>(row)], aMember + std::to_string(aField));
}

}  // namespace

TEST_F(InspectorInWindowTest, RowsFollowUndoRedoAndTheDisplayUnit)
{
  TQuietWindow w;
  w.show();
  TKorvaneFMX& doc = w.Label();
  TKVNInspector& ins = *w.Inspector();
  TKVNBaseItem* rect = doc.AddBaseRectangle(20000, 20000, 40000, 30000);
  doc.SetSelection(rect, TZORItemState::isSelected);
  const int wh = J::PosProp(ins.Rows(), 1, static_cast<int>(B::iyWidthHeight));
  const int back = J::PosProp(ins.Rows(), 1, static_cast<int>(B::iyBack));
  ASSERT_GE(wh, 0);
  ASSERT_GE(back, 0);
  ASSERT_TRUE(ins.Commit(wh, 1, "ext", 55.0));
  ASSERT_TRUE(ins.Commit(back, 1, "i64", static_cast<std::int64_t>(0xFF20C040)));
  const auto colour = [&] {
    return J::GetInt64(ins.Rows()[static_cast<std::size_t>(J::PosProp(ins.Rows(), 1, static_cast<int>(B::iyBack)))],
                       "Value1") & 0xFFFFFFFF;
  };
  EXPECT_EQ(colour(), 0xFF20C040);

  w.UndoEdit();  // the colour
  EXPECT_NE(colour(), 0xFF20C040);
  w.UndoEdit();  // the width
  EXPECT_FLOAT_EQ(FieldValue(ins, B::iyWidthHeight, 1), 40.0f);
  w.RedoEdit();
  EXPECT_FLOAT_EQ(FieldValue(ins, B::iyWidthHeight, 1), 55.0f);
  w.RedoEdit();
  EXPECT_EQ(colour(), 0xFF20C040);

  // The units button: the rows show inches at once.
  w.Editor()->UnitsClick();
  ASSERT_EQ(doc.Units(), TZORUnits::unINCH);
  EXPECT_NEAR(FieldValue(ins, B::iyWidthHeight, 1), 55.0 / 25.4, 1e-4);
  EXPECT_NEAR(FieldValue(ins, B::iyWidthHeight, 2), 30.0 / 25.4, 1e-4);

  // A refused value says why in the status bar.
  QTest::mouseClick(&ins, Qt::LeftButton, {}, ins.ValueRect(wh, 1).center().toPoint());
  ASSERT_NE(ins.LineEditor(), nullptr);
  ins.LineEditor()->setText(QStringLiteral("wide"));
  QTest::keyClick(ins.LineEditor(), Qt::Key_Return);
  EXPECT_TRUE(w.statusBar()->currentMessage().contains(QStringLiteral("\"wide\" is not a number")))
      << w.statusBar()->currentMessage().toStdString();

  // Undone back to before the rectangle was drawn, the rows are gone too.
  while (!doc.IsUndoEmpty()) w.UndoEdit();
  EXPECT_EQ(doc.ItemsCount(), 0);
  EXPECT_EQ(ins.NumRows(), 0);
}
