// The design surface where it meets the document: a drawing tool snapping to
// a crossing the document's worker found, and what the surface does when
// the document tells it something (measures, repaints held and resumed, a
// selected item, tools, units).

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "editor/back_editor.h"
#include "editor/companions.h"
#include "editor/editor.h"
#include "foundation/act.h"
#include "support/wait.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TKorvaneFMX> SeamDocument(float aWidth, float aHeight)
{
  auto doc = std::make_unique<TKorvaneFMX>();
  doc->Measure()->SetPaperSizeMM(aWidth, aHeight);
  doc->Measure()->SetLabelSizeMM(aWidth, aHeight);
  return doc;
}

std::unique_ptr<TKVNEditor> SeamSurface(TKorvaneFMX* aDoc)
{
  auto s = std::make_unique<TKVNEditor>();
  s->resize(800, 600);
  s->show();
  s->SetKorvane(aDoc);
  return s;
}

void SeamClick(QWidget* w, QPoint p)
{
  QTest::mouseMove(w, p);
  QTest::mousePress(w, Qt::LeftButton, {}, p);
  QTest::mouseRelease(w, Qt::LeftButton, {}, p);
}

class SeamsSurface : public ::testing::Test {
protected:
  void SetUp() override { TAct::Reset(); }
  void TearDown() override { TAct::Reset(); }
};

}  // namespace

// Two diagonals cross at (30, 25) mm. With only the crossing snap on, a line
// started a few pixels off the crossing starts on it exactly; once a
// diagonal has moved away, the old crossing no longer catches the pointer.
TEST_F(SeamsSurface, TheLineToolSnapsToACrossingTheWorkerFound)
{
  auto doc = SeamDocument(60, 50);
  doc->AddBaseLine(10000, 10000, 50000, 40000);
  TKVNBaseItem* other = doc->AddBaseLine(10000, 40000, 50000, 10000);
  doc->CheckIntersetions();
  ASSERT_TRUE(doc->WaitIntersections(testwait::kCeilingMs));
  ASSERT_EQ(doc->Intersections().size(), 1u);
  auto s = SeamSurface(doc.get());
  s->SetZoom(TZORZoom::zm200);
  s->SetSnap(TZORSnapOptions{TZORSnap::snCross});
  TKVNBackEditor* b = s->BackEditor();

  doc->SetAction(TZOREdAction::eaLine);
  const QPoint nearCrossing(b->BaseToScreenX(30000) + 3, b->BaseToScreenY(25000) - 2);
  const QPoint end(b->BaseToScreenX(55000), b->BaseToScreenY(45000));
  SeamClick(b, nearCrossing);
  QTest::mouseMove(b, end);
  SeamClick(b, end);
  ASSERT_EQ(doc->ItemsCount(), 3);
  TKVNBaseItem* line = doc->GetItem(3);
  EXPECT_EQ(line->GetPoint(1), (TZORPto{30000, 25000}));
  EXPECT_EQ(line->GetPoint(2), (TZORPto{b->ScreenToBaseX(end.x()), b->ScreenToBaseY(end.y())}));

  // The second diagonal moves 10 mm down: the worker finds the new crossing
  // (36.67, 30) mm and the old one is gone.
  doc->Undo();
  other->ResizeMove(TZORMoveOpt::moAll, true, 0, 10000, 0, 0);
  doc->CheckIntersetions();
  ASSERT_TRUE(doc->WaitIntersections(testwait::kCeilingMs));
  ASSERT_EQ(doc->Intersections().size(), 1u);
  const TZORPto crossing = doc->Intersections()[0].Point();
  EXPECT_NEAR(crossing.bX, 36667, 1);
  EXPECT_EQ(crossing.bY, 30000);
  TAct::Reset();
  doc->SetAction(TZOREdAction::eaLine);
  SeamClick(b, nearCrossing);
  const QPoint nearNew(b->BaseToScreenX(crossing.bX) - 2, b->BaseToScreenY(crossing.bY) + 3);
  QTest::mouseMove(b, nearNew);
  SeamClick(b, nearNew);
  ASSERT_EQ(doc->ItemsCount(), 3);
  line = doc->GetItem(3);
  EXPECT_EQ(line->GetPoint(1), (TZORPto{b->ScreenToBaseX(nearCrossing.x()), b->ScreenToBaseY(nearCrossing.y())}));
  EXPECT_EQ(line->GetPoint(2), crossing);
  doc->StopIntersections();
}

// What the surface does with the document's notices, each brought about by
// the document operation that sends it.
TEST_F(SeamsSurface, ReactsToTheDocumentsNotices)
{
  auto doc = SeamDocument(60, 35);
  TKVNBaseItem* box = doc->AddBaseRectangle(26000, 15000, 8000, 5000);
  auto s = SeamSurface(doc.get());
  TKVNBackEditor* b = s->BackEditor();
  const TZORDimScroll& d = b->DScroll();
  EXPECT_EQ(d.wLab, 227);  // 60 x 35 mm at 96 dpi
  EXPECT_EQ(d.hLab, 132);

  // Measures: a quarter turn of the label lays the surface out again.
  doc->RotateLeft();
  EXPECT_EQ(d.bWLab, 35000);
  EXPECT_EQ(d.bHLab, 60000);
  EXPECT_EQ(d.wLab, 132);
  EXPECT_EQ(d.hLab, 227);
  doc->RotateRight();
  EXPECT_EQ(d.wLab, 227);

  // Repaint: held by a notice sent inside an update, resumed when the
  // document repaints.
  s->Update(TZONotice::noRepaint, TZOChangeValue{});
  EXPECT_FALSE(b->Ready());
  doc->Refresh();
  EXPECT_TRUE(b->Ready());

  // Selecting an item by program scrolls it into the middle of the view.
  s->SetZoom(TZORZoom::zm500);
  ASSERT_TRUE(s->HorzScroll()->isEnabled());
  const int x0 = b->BaseToScreenX(30000);
  doc->SelectItem(box);
  const int cx = b->BaseToScreenX(30000), cy = b->BaseToScreenY(17500);
  EXPECT_NE(cx, x0);
  EXPECT_NEAR(cx, b->width() / 2, 2);
  EXPECT_NEAR(cy, b->height() / 2, 2);

  // Tools: a drawing tool takes the cross cursor, the selection tool gives
  // it back.
  doc->SetAction(TZOREdAction::eaRectangle);
  EXPECT_EQ(b->cursor().shape(), Qt::CrossCursor);
  doc->SetAction(TZOREdAction::eaSelection);
  EXPECT_EQ(b->cursor().shape(), Qt::ArrowCursor);

  // Units: the button shows the document's unit.
  doc->SetUnits(TZORUnits::unINCH);
  const QString inch = s->UnitsButton()->text();
  EXPECT_NE(inch, QStringLiteral("mm"));
  doc->SetUnits(TZORUnits::unMM);
  EXPECT_EQ(s->UnitsButton()->text(), QStringLiteral("mm"));
}
