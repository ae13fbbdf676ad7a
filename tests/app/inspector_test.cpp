// The property inspector on the offscreen platform: rows narrowed to what
// every selected item shows, scroll metrics, the observer reactions, the
// commit protocol (including a document that takes no edit) and what the
// painting puts in the cells, probed in a grab of the widget.

#include "app/inspector.h"

#include "component/korvane.h"
#include "document/base_item.h"
#include "foundation/json_utils.h"

#include <gtest/gtest.h>

#include <QLineEdit>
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
