// Connectors follow the items they join whichever way those move: a
// mouse drag, an arrow key on the grid, alignment, even spacing, and undo
// and redo of each. A connector is up to date when recalculating it changes
// nothing: its route points and bounds are those its ends give now.

#include "document/document_test_fixture.h"

#include "document/measure.h"
#include "foundation/act.h"
#include "support/test_bound_items.h"

#include <functional>
#include <string>
#include <vector>

using enum TZOLinkType;

namespace {

constexpr std::int64_t kGap = 300;

// What a connector shows: its route points and its bounds.
std::vector<std::int64_t> Route(const TKVNBaseLink& aLink)
{
  std::vector<std::int64_t> out;
  for (std::int32_t k = 1; k <= aLink.NumLinkPoints(); ++k) {
    out.push_back(aLink.GetLinkPoint(k).bX);
    out.push_back(aLink.GetLinkPoint(k).bY);
  }
  const TZORRect& b = aLink.BoundsRect();
  out.insert(out.end(), {b.Left, b.Top, b.Right, b.Bottom});
  return out;
}

class SeamsConnectorsTest : public DocumentTest {
protected:
  void SetUp() override
  {
    DocumentTest::SetUp();
    doc.Measure()->SetPaperSizeMM(200, 150);
    doc.Measure()->SetLabelSizeMM(200, 150);
    // Points offer one anchor each; the model's points keep their bounds
    // as they move (the shapes with outlines need their renderers for that).
    a = doc.AddTestPoint(10000, 10000);
    m = doc.AddTestPoint(50000, 60000);
    b = doc.AddTestPoint(140000, 100000);
    am = Link(a, m, ltStepLineTwoPto, 0, 0);
    mb = Link(m, b, ltLeftRightTopBottom, 0, 0);
    // Beneath the points, so that a press on a point takes the point.
    for (TKVNBaseItem* link : {am, mb}) {
      doc.SetSelection(link, TZORItemState::isSelected);
      doc.SendToBack();
    }
    doc.Clear({TZORClear::cleUndoRedo}, false);
    doc.ClearSelection(false);
  }
  void TearDown() override
  {
    doc.StopIntersections();
    DocumentTest::TearDown();
  }

  TTestLink* Link(TKVNBaseItem* aFrom, TKVNBaseItem* aTo, TZOLinkType aType, std::int16_t i, std::int16_t j)
  {
    auto* link = dynamic_cast<TTestLink*>(doc.AddBaseLink(aFrom->InID(), aTo->InID(), i, j, aType));
    link->Recalc(2);
    return link;
  }

  // The connector shows what its ends give now.
  static void ExpectUpToDate(TTestLink& aLink, const std::string& aWhat)
  {
    const auto shown = Route(aLink);
    aLink.Recalc(2);
    EXPECT_EQ(shown, Route(aLink)) << aWhat;
  }

  // A press on an item, as the surface gives it.
  void Press(TKVNBaseItem* aItem, TShiftState aShift = {})
  {
    doc.PickEditor(aItem->GetPoint(1).bX, aItem->GetPoint(1).bY, kGap, aShift, false);
  }

  // Runs aMove, which must move the item both connectors meet; both follow,
  // and undo puts items and connectors back as they were, redo forth.
  void Check(const std::string& aWhat, const std::function<void()>& aMove)
  {
    SCOPED_TRACE(aWhat);
    const auto before1 = Route(*am), before2 = Route(*mb);
    aMove();
    EXPECT_NE(Route(*am), before1) << "the move reached the first connector";
    EXPECT_NE(Route(*mb), before2) << "the move reached the second connector";
    const auto after1 = Route(*am), after2 = Route(*mb);
    ExpectUpToDate(*am, "after the move");
    ExpectUpToDate(*mb, "after the move");
    ASSERT_FALSE(doc.IsUndoEmpty());
    doc.Undo();
    EXPECT_EQ(Route(*am), before1) << "undo";
    EXPECT_EQ(Route(*mb), before2) << "undo";
    ExpectUpToDate(*am, "after undo");
    ExpectUpToDate(*mb, "after undo");
    doc.Redo();
    EXPECT_EQ(Route(*am), after1) << "redo";
    EXPECT_EQ(Route(*mb), after2) << "redo";
    ExpectUpToDate(*am, "after redo");
    doc.Undo();
    TAct::Reset();
    doc.ClearSelection(false);
  }

  TKVNBaseItem* a = nullptr;
  TKVNBaseItem* m = nullptr;
  TKVNBaseItem* b = nullptr;
  TTestLink* am = nullptr;
  TTestLink* mb = nullptr;
};

}  // namespace

TEST_F(SeamsConnectorsTest, ConnectorsFollowEveryWayTheirEndsMove)
{
  // Both connectors meet the middle point.
  Check("a mouse drag in two steps", [&] {
    Press(m);
    Press(m);
    ASSERT_EQ(TAct::CurAction, TZOREdAction::eaMove);
    doc.MoveEditor(-4000, -3000, -1, -1, true, false);
    doc.MoveEditor(-3000, 0, -1, -1, true, false);
    doc.UpEditor(0, 0);
  });
  Check("an arrow key onto the next grid line", [&] {
    Press(m);
    doc.MoveEditor(1, 0, 5000, 0, false, true);
    EXPECT_EQ(m->GetPoint(1).bX % 5000, 0);
    EXPECT_NE(m->GetPoint(1).bX, 50000);
  });
  Check("a drag on the grid", [&] {
    Press(m);
    Press(m);
    doc.MoveEditor(-1200, 0, 5000, 0, true, false);
    doc.UpEditor(0, 0);
  });
  Check("aligned to the left of the first selected", [&] {
    Press(a);
    Press(m, TShiftState{TShiftStateItem::ssShift});
    ASSERT_EQ(doc.SelectionCount(), 2);
    doc.AlignObjects(TZORObjectAlign::oaLeft);
    EXPECT_EQ(m->GetPoint(1).bX, a->GetPoint(1).bX);
  });
  Check("spaced evenly between the outer two", [&] {
    Press(a);
    Press(m, TShiftState{TShiftStateItem::ssShift});
    Press(b, TShiftState{TShiftStateItem::ssShift});
    ASSERT_EQ(doc.SelectionCount(), 3);
    doc.SpaceHorizontal(-1);
    EXPECT_EQ(m->GetPoint(1).bX, 75000);
  });
}

