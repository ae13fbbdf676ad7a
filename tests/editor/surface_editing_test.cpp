// Editing through the surface with real mouse events: the rectangle tool at
// several zooms and drawing scales, a grip drag that resizes, undo, the
// selection band, and typed coordinates.

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "editor/back_editor.h"
#include "editor/editor.h"
#include "foundation/act.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

std::unique_ptr<TKorvaneFMX> Document(std::int64_t aScale)
{
  auto doc = std::make_unique<TKorvaneFMX>();
  if (aScale != 1) doc->SetEditorMode(TZOREditorMode::emDrawing);
  doc->Measure()->SetPaperSizeMM(80, 60);
  doc->Measure()->SetLabelSizeMM(80, 60);
  if (aScale != 1) doc->Measure()->SetDrawScale(aScale);
  return doc;
}

void Click(QWidget* w, QPoint p)
{
  QTest::mouseMove(w, p);
  QTest::mousePress(w, Qt::LeftButton, {}, p);
  QTest::mouseRelease(w, Qt::LeftButton, {}, p);
}

const TZOSelectionValue* FindGrip(TKVNBaseLabel& aDoc, TZORSelType aType, TZOSelectionValue& aOut)
{
  for (std::int32_t i = 1; i <= aDoc.SelPointCount(); ++i) {
    aOut = aDoc.GetSelPoint(i);
    if (aOut.SelType == aType) return &aOut;
  }
  return nullptr;
}

std::int64_t Width(const TKVNBaseItem& aItem) { return aItem.BoundsRect().Right - aItem.BoundsRect().Left; }
std::int64_t Height(const TKVNBaseItem& aItem) { return aItem.BoundsRect().Bottom - aItem.BoundsRect().Top; }

class SurfaceEditing : public ::testing::TestWithParam<std::tuple<TZORZoom, std::int64_t>> {
protected:
  void SetUp() override { TAct::Reset(); }
  void TearDown() override { TAct::Reset(); }
};

}  // namespace

TEST_P(SurfaceEditing, RectangleGripDragAndUndo)
{
  const auto [zoom, scale] = GetParam();
  auto doc = Document(scale);
  TKVNEditor s;
  s.resize(900, 700);
  s.show();
  s.SetKorvane(doc.get());
  s.SetZoom(zoom);
  TKVNBackEditor* b = s.BackEditor();

  // Two clicks of the rectangle tool, the pointer moving between them.
  doc->SetAction(TZOREdAction::eaRectangle);
  const QPoint p0(b->OriginX() + 23, b->OriginY() + 17);
  const QPoint p1(p0.x() + 61, p0.y() + 37);
  Click(b, p0);
  QTest::mouseMove(b, QPoint(p0.x() + 30, p0.y() + 20));
  EXPECT_EQ(b->PointerPoint(), QPointF(p0.x() + 30, p0.y() + 20));  // the rubber band follows
  Click(b, p1);
  ASSERT_EQ(doc->ItemsCount(), 1);
  TKVNBaseItem* rect = doc->GetItem(1);
  ASSERT_EQ(rect->ItemType(), TZORItemType::itRectangle);
  const std::int64_t w = b->ScreenToBaseX(p1.x()) - b->ScreenToBaseX(p0.x());
  const std::int64_t h = b->ScreenToBaseY(p1.y()) - b->ScreenToBaseY(p0.y());
  // 61 px of canvas at the zoom, in model micrometres.
  EXPECT_NEAR(static_cast<double>(w), 61 * 25400.0 * scale / (96 * s.ZScale()), scale);
  EXPECT_EQ(rect->BoundsRect().Left, b->ScreenToBaseX(p0.x()));
  EXPECT_EQ(rect->BoundsRect().Top, b->ScreenToBaseY(p0.y()));
  EXPECT_EQ(Width(*rect), w);
  EXPECT_EQ(Height(*rect), h);
  EXPECT_EQ(TAct::CurAction, TZOREdAction::eaSelection);

  // The south-east grip of the selected rectangle, dragged 30 px right and
  // 20 px down.
  TZOSelectionValue g;
  ASSERT_NE(FindGrip(*doc, TZORSelType::stSizeRectSE, g), nullptr);
  const QPoint gp(b->UnitToScreenX(true, g.X1), b->UnitToScreenY(true, g.Y1));
  QTest::mouseMove(b, gp);
  QTest::mousePress(b, Qt::LeftButton, {}, gp);
  EXPECT_EQ(TAct::CurAction, TZOREdAction::eaMove);
  QTest::mouseMove(b, gp + QPoint(15, 10));
  QTest::mouseMove(b, gp + QPoint(30, 20));
  QTest::mouseRelease(b, Qt::LeftButton, {}, gp + QPoint(30, 20));
  const std::int64_t dx = b->ScreenToBaseX(gp.x() + 30) - b->ScreenToBaseX(gp.x());
  const std::int64_t dy = b->ScreenToBaseY(gp.y() + 20) - b->ScreenToBaseY(gp.y());
  EXPECT_NEAR(static_cast<double>(Width(*rect)), static_cast<double>(w + dx), static_cast<double>(scale));
  EXPECT_NEAR(static_cast<double>(Height(*rect)), static_cast<double>(h + dy), static_cast<double>(scale));
  EXPECT_EQ(TAct::CurAction, TZOREdAction::eaSelection);

  // Undo brings the first size back.
  doc->Undo();
  rect = doc->GetItem(1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(Width(*rect), w);
  EXPECT_EQ(Height(*rect), h);
}

INSTANTIATE_TEST_SUITE_P(ZoomsAndScales, SurfaceEditing,
                         ::testing::Combine(::testing::Values(TZORZoom::zm50, TZORZoom::zm100, TZORZoom::zm250),
                                            ::testing::Values(std::int64_t{1}, std::int64_t{100})));

TEST(SurfaceInput, TypedCoordinatesDrawALine)
{
  TAct::Reset();
  auto doc = Document(1);
  TKVNEditor s;
  s.resize(900, 700);
  s.show();
  s.SetKorvane(doc.get());
  TKVNBackEditor* b = s.BackEditor();
  doc->SetAction(TZOREdAction::eaLine);
  ASSERT_TRUE(b->Inserting());
  QTest::keyClicks(b, "12.5,40");
  EXPECT_TRUE(s.BitText());
  EXPECT_EQ(s.Input().Text, "12.5,40");
  QTest::keyClick(b, Qt::Key_Return);
  EXPECT_FALSE(s.BitText());
  EXPECT_EQ(b->PointerPoint(), QPointF(b->BaseToScreenX(12500), b->BaseToScreenY(40000)));
  QTest::keyClicks(b, "@10,-5");
  QTest::keyClick(b, Qt::Key_Return);
  ASSERT_EQ(doc->ItemsCount(), 1);
  const TKVNBaseItem* line = doc->GetItem(1);
  EXPECT_EQ(line->GetPoint(1).bX, 12500);
  EXPECT_EQ(line->GetPoint(1).bY, 40000);
  EXPECT_EQ(line->GetPoint(2).bX, 22500);
  EXPECT_EQ(line->GetPoint(2).bY, 35000);
  TAct::Reset();
}

TEST(SurfaceInput, SelectionBandSelectsWhatItEncloses)
{
  TAct::Reset();
  auto doc = Document(1);
  doc->AddBaseRectangle(20000, 20000, 10000, 5000);
  doc->AddBaseRectangle(50000, 40000, 10000, 5000);
  TKVNEditor s;
  s.resize(900, 700);
  s.show();
  s.SetKorvane(doc.get());
  TKVNBackEditor* b = s.BackEditor();
  doc->SetAction(TZOREdAction::eaSelection);
  const QPoint a(b->BaseToScreenX(15000), b->BaseToScreenY(15000));
  const QPoint e(b->BaseToScreenX(35000), b->BaseToScreenY(30000));
  QTest::mousePress(b, Qt::LeftButton, {}, a);
  QTest::mouseMove(b, e);
  EXPECT_EQ(b->PointerPoint(), QPointF(e));
  QTest::mouseRelease(b, Qt::LeftButton, {}, e);
  ASSERT_EQ(doc->SelectionCount(), 1);
  EXPECT_EQ(doc->GetSelection(1), doc->GetItem(1));
  TAct::Reset();
}
