// Arrangement of the selection on the default 60 x 35 mm label: spacing,
// centring, aligning, equal sizes, the bounds queries and the export fit.

#include "document/document_test_fixture.h"

#include "document/layer.h"

using ::testing::ElementsAre;
using enum TZORItemType;

namespace {

// Checks how a document moves and resizes its selected items and what it reports about their
// extent, with coordinates in thousandths of a millimetre. The tests place boxes through Box, pick
// them in a chosen order with Select, run an arranging call on doc and read the outcome through
// Left, Top and Selection. The order of picking matters: centring, aligning and equal sizes take
// their reference from the front of the list, whereas spacing first sorts the list by position.
// Notification codes and the undo state are checked beside the geometry.
class ArrangeTest : public DocumentTest {
protected:
  TKVNBaseItem* Box(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h)
  {
    return doc.AddBaseRectangle(x, y, w, h);
  }
  // Replaces the selection, keeping the order of the list, and then empties the undo history. The
  // emptying has to come last: a later Undo or IsUndoEmpty must see the operation under test, not
  // the steps that built the scene.
  void Select(std::initializer_list<TKVNBaseItem*> aItems)
  {
    doc.ClearSelection(false);
    for (TKVNBaseItem* item : aItems) doc.AddToSelection(item, false);
    doc.Clear({TZORClear::cleUndoRedo}, false);
  }
  std::vector<TKVNBaseItem*> Selection() const
  {
    std::vector<TKVNBaseItem*> items;
    // GetSelection counts from 1, so the loop runs up to and including SelectionCount.
    for (std::int32_t i = 1; i <= doc.SelectionCount(); ++i) items.push_back(doc.GetSelection(i));
    return items;
  }
};

// Bounds leave out the pen of a box: the one placed at -5000 in the export test still reports
// -5000, although its fit extent starts at -5050.
std::int64_t Left(const TKVNBaseItem* aItem) { return aItem->BoundsRect().Left; }
std::int64_t Top(const TKVNBaseItem* aItem) { return aItem->BoundsRect().Top; }

}  // namespace

TEST_F(ArrangeTest, EvenSpacingSharesTheFreeSpaceAndSortsTheSelection)
{
  TKVNBaseItem* a = Box(0, 0, 10000, 5000);
  TKVNBaseItem* b = Box(13000, 0, 5000, 5000);
  TKVNBaseItem* c = Box(40000, 0, 10000, 5000);
  // Picked out of order on purpose, so that the sorted list expected below can come from the
  // spacing call alone.
  Select({c, a, b});
  AttachAll();
  // A gap of -1 asks for even spacing: the outer two items stay and the ones between share what is
  // free. Here the span is 50000 and the widths add up to 25000.
  doc.SpaceHorizontal(-1);
  EXPECT_EQ(Left(b), 22500);  // free space 25000 in two steps of 12500
  EXPECT_EQ(Left(a), 0);
  EXPECT_EQ(Left(c), 40000);
  EXPECT_THAT(Selection(), ElementsAre(a, b, c));
  EXPECT_EQ(surface.Count(6), 1);
  EXPECT_EQ(doc.SelPointCount(), 12);  // grips rebuilt

  // One undo step puts B back.
  doc.Undo();
  EXPECT_EQ(Left(b), 13000);
  EXPECT_TRUE(doc.IsUndoEmpty());
}

TEST_F(ArrangeTest, SpacingNeedsThreeItemsAndFreeSpace)
{
  TKVNBaseItem* a = Box(0, 0, 10000, 5000);
  TKVNBaseItem* b = Box(5000, 0, 10000, 5000);  // overlapping
  TKVNBaseItem* c = Box(12000, 0, 5000, 5000);
  // The first list fails on its count of two. The second has three items, but their widths add up
  // to 25000 within a span of 17000, so the free space is -8000. In both cases nothing may move,
  // notify or leave an undo step.
  for (const auto& sel : {std::vector<TKVNBaseItem*>{c, a}, std::vector<TKVNBaseItem*>{c, b, a}}) {
    doc.ClearSelection(false);
    for (TKVNBaseItem* item : sel) doc.AddToSelection(item, false);
    doc.Clear({TZORClear::cleUndoRedo}, false);
    AttachAll();
    doc.SpaceHorizontal(-1);
    EXPECT_EQ(Left(a), 0);
    EXPECT_EQ(Left(b), 5000);
    EXPECT_EQ(Left(c), 12000);
    EXPECT_TRUE(doc.IsUndoEmpty());
    EXPECT_TRUE(surface.Codes().empty());
    EXPECT_EQ(Selection().front(), a);  // sorted all the same
  }
}

TEST_F(ArrangeTest, FixedGapsFollowTheAxisExtents)
{
  // Along X the gap runs to the bounds' left edge, along Y to the extent's
  // start: a point's bounds reach 0.5 mm around it, its extent is the point.
  struct Case {
    const char* what;
    bool vertical;
    std::int64_t pointAt;
    std::int64_t pointTo, lastTo;
  };
  // With a 1 mm gap along X, the point's bounds start at 10000 + 1000 = 11000, which puts the
  // point itself at 11500; the last box follows at 11500 + 1000 = 12500. Along Y the first box
  // ends at 5000, so the point lands on 6000 and the last box on 7000.
  const Case cases[] = {
      {"horizontal", false, 20000, 11500, 12500},
      {"vertical", true, 9000, 6000, 7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTestDocument d;
    TKVNBaseItem* first = d.AddBaseRectangle(0, 0, c.vertical ? 5000 : 10000, 5000);
    TKVNBaseItem* point = c.vertical ? d.AddTestPoint(2000, c.pointAt) : d.AddTestPoint(c.pointAt, 2000);
    TKVNBaseItem* last =
        c.vertical ? d.AddBaseRectangle(0, 20000, 5000, 5000) : d.AddBaseRectangle(30000, 0, 5000, 5000);
    // Added from last to first, so the expected positions also depend on the sorting.
    for (TKVNBaseItem* item : {last, point, first}) d.AddToSelection(item, false);
    if (c.vertical)
      d.SpaceVertical(1.0f);
    else
      d.SpaceHorizontal(1.0f);
    const TZORPto p = point->GetPoint(1);
    EXPECT_EQ(c.vertical ? p.bY : p.bX, c.pointTo);
    EXPECT_EQ(c.vertical ? Top(last) : Left(last), c.lastTo);
    EXPECT_EQ(c.vertical ? Left(last) : Top(last), 0);  // the other axis stays
  }

  // A 2 mm gap in millimetres: each Left 2000 right of the previous extent.
  TKVNBaseItem* a = Box(0, 10000, 10000, 5000);
  TKVNBaseItem* b = Box(15000, 10000, 5000, 5000);
  TKVNBaseItem* c = Box(30000, 10000, 3000, 5000);
  Select({a, b, c});
  doc.SpaceHorizontal(2);
  // The first box ends at 10000, giving 12000; this one is 5000 wide and ends at 17000, which
  // gives 19000 for the third.
  EXPECT_EQ(Left(b), 12000);
  EXPECT_EQ(Left(c), 19000);
}

TEST_F(ArrangeTest, APlacedSymbolSpacesByItsBounds)
{
  // A symbol spans 22 000 to 27 000 (its bounds): it sorts and spaces there,
  // not at 0.
  const auto symbol = [&] { return doc.AddFakeAt(itSymbol, {22000, 0, 27000, 0, 24000, 4000}); };
  TKVNBaseItem* a = Box(0, 0, 10000, 5000);
  TKVNBaseItem* s = symbol();
  TKVNBaseItem* c = Box(40000, 0, 10000, 5000);
  Select({c, s, a});
  doc.SpaceHorizontal(-1);
  EXPECT_THAT(Selection(), ElementsAre(a, s, c));
  EXPECT_EQ(Left(s), 22500);  // free space 25000 in two steps
  EXPECT_EQ(Left(a), 0);

  // Created and selected in reverse of their position, so neither order can stand in for the sort
  // by bounds. The symbol moves to 12000, ends at 17000, and the last box follows at 19000.
  TKVNBaseItem* last = Box(45000, 10000, 3000, 3000);
  TKVNBaseItem* first = Box(0, 10000, 10000, 5000);
  TKVNBaseItem* s2 = doc.AddFakeAt(itSymbol, {30000, 12000, 35000, 12000, 32000, 16000});
  Select({last, s2, first});
  doc.SpaceHorizontal(2);  // mm
  EXPECT_EQ(Left(s2), 12000);
  EXPECT_EQ(Left(last), 19000);  // 2 mm after the symbol's right edge
  EXPECT_EQ(Top(s2), 12000);
}

TEST_F(ArrangeTest, LinesTakePartOnlyAlongTheirOwnAxis)
{
  TKVNBaseItem* a = Box(0, 0, 10000, 5000);
  TKVNBaseItem* upright = doc.AddBaseLine(20000, 0, 20000, 5000);
  TKVNBaseItem* sloped = doc.AddBaseLine(12000, 0, 14000, 5000);
  TKVNBaseItem* c = Box(40000, 0, 10000, 5000);
  // The sloped line is left out of the sum. The upright one takes part with a width of 0, so the
  // free space is 50000 - 20000 = 30000 in two steps of 15000, and it lands on 10000 + 15000 =
  // 25000. Counting the sloped line would make three steps.
  Select({sloped, c, upright, a});
  doc.SpaceHorizontal(-1);
  EXPECT_EQ(Left(upright), 25000);
  EXPECT_EQ(upright->GetPoint(2), (TZORPto{25000, 5000}));
  EXPECT_EQ(Left(sloped), 12000);
  // Items that take no part go behind the sorted ones, even though the sloped line lies left of
  // two of them.
  EXPECT_THAT(Selection(), ElementsAre(a, upright, c, sloped));
}

TEST_F(ArrangeTest, CentringOnTheLabelOrOnTheFirstItem)
{
  struct Case {
    const char* what;
    std::function<void()> run;
    std::int64_t left, top;
  };
  TKVNBaseItem* a = Box(3000, 1000, 10000, 5000);
  TKVNBaseItem* b = Box(20000, 20000, 4000, 3000);
  // A single item is centred on the label even by the spacing calls, whatever gap they are given:
  // (60000 - 10000) / 2 = 25000 across and (35000 - 5000) / 2 = 15000 down. The other coordinate
  // keeps its value.
  const Case alone[] = {
      {"space horizontal", [&] { doc.SpaceHorizontal(5); }, 25000, 1000},
      {"space vertical", [&] { doc.SpaceVertical(-1); }, 3000, 15000},
      {"centre horizontal", [&] { doc.CenterHorizontal(); }, 25000, 1000},
      {"centre vertical", [&] { doc.CenterVertical(); }, 3000, 15000},
  };
  for (const Case& c : alone) {
    SCOPED_TRACE(c.what);
    // The cases share one box, so it goes back to 3000, 1000 first. Doing this before Select keeps
    // the move out of the undo history.
    a->ResizeMove(TZORMoveOpt::moAll, true, 3000 - Left(a), 1000 - Top(a), 0, 0);
    Select({a});
    c.run();
    EXPECT_EQ(Left(a), c.left);
    EXPECT_EQ(Top(a), c.top);
  }

  a->ResizeMove(TZORMoveOpt::moAll, true, 3000 - Left(a), 1000 - Top(a), 0, 0);
  Select({a, b});
  AttachAll();
  doc.CenterHorizontal();
  doc.CenterVertical();
  EXPECT_EQ(Left(a), 3000);  // the first stays
  EXPECT_EQ(Left(b), 6000);  // centre 8000 less half of 4000
  EXPECT_EQ(Top(b), 2000);   // centre 3500 less 3000 div 2
  EXPECT_EQ(surface.Count(6), 2);
  EXPECT_TRUE(doc.Modified());
}

TEST_F(ArrangeTest, AlignmentToTheFirstItemsEdges)
{
  TKVNBaseItem* first = Box(10000, 10000, 20000, 10000);
  TKVNBaseItem* other = Box(2000, 3000, 5000, 4000);
  struct Case {
    TZORObjectAlign align;
    std::int64_t left, top;
  };
  // The reference covers 10000 to 30000 across and 10000 to 20000 down. Right edges meet at 30000
  // - 5000 = 25000, bottom edges at 20000 - 4000 = 16000; the coordinate on the other axis stays
  // as it was.
  const Case cases[] = {{TZORObjectAlign::oaLeft, 10000, 3000},
                        {TZORObjectAlign::oaRight, 25000, 3000},
                        {TZORObjectAlign::oaTop, 2000, 10000},
                        {TZORObjectAlign::oaBottom, 2000, 16000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Ord(c.align));
    // Undoes the previous case by moving the box by the difference to 2000, 3000, so the cases do
    // not build on one another.
    other->ResizeMove(TZORMoveOpt::moAll, true, 2000 - Left(other), 3000 - Top(other), 0, 0);
    Select({first, other});
    AttachAll();
    doc.AlignObjects(c.align);
    EXPECT_EQ(Left(other), c.left);
    EXPECT_EQ(Top(other), c.top);
    EXPECT_EQ(Left(first), 10000);
    EXPECT_EQ(inspector.Count(8), 1);
  }

  Select({other});
  doc.AlignObjects(TZORObjectAlign::oaLeft);  // one item: nothing
  EXPECT_TRUE(doc.IsUndoEmpty());
}

TEST_F(ArrangeTest, SameWidthAndHeightFromTheFirstItemWithASize)
{
  // A Bezier curve never counts: taken as the reference, its width of 0
  // would stop the whole operation.
  TFakeBox* curve = doc.AddBox(itBezier, 0, 0, 7000, 7000);
  TKVNBaseItem* ref = Box(0, 0, 10000, 4000);
  TFakeBox* circle = doc.AddBox(itCircle, 20000, 0, 23000, 3000);
  TKVNBaseItem* line = doc.AddBaseLine(0, 0, 5000, 5000);
  TFakeItem* arrow = doc.AddFakeAt(itArrowLine, {0, 0, 1000, 0});
  // The curve stands first, so the width must come from the second item, the 10000 wide box. The
  // line is expected to keep its end point, while the arrow line records one recalculation.
  Select({curve, ref, circle, line, arrow});
  doc.SameWidth();
  EXPECT_EQ(circle->BaseWidth(), 10000);
  EXPECT_EQ(circle->BaseHeight(), 10000);  // stays round
  EXPECT_EQ(line->GetPoint(2), (TZORPto{5000, 5000}));
  EXPECT_THAT(arrow->fRecalcs, ElementsAre(2));

  doc.SameHeight();
  EXPECT_EQ(circle->BaseHeight(), 4000);
  EXPECT_EQ(circle->BaseWidth(), 4000);
  // The circle grows and shrinks from its top left corner: 20000, 0 is still in place after both
  // calls.
  EXPECT_EQ(circle->BoundsRect(), TZORRect::Create(20000, 0, 24000, 4000));

  // A reference without height changes nothing.
  TKVNBaseItem* flat = Box(0, 30000, 8000, 0);
  Select({flat, circle});
  doc.SameHeight();
  EXPECT_EQ(circle->BaseHeight(), 4000);
  EXPECT_TRUE(doc.IsUndoEmpty());
}

TEST_F(ArrangeTest, BoundsQueries)
{
  TKVNBaseItem* a = Box(1000, 2000, 10000, 5000);
  TKVNBaseItem* b = Box(5000, 500, 1000, 20000);
  EXPECT_EQ(doc.SelectionBounds(1), -1);  // nothing selected
  Select({a});
  doc.SetUnits(TZORUnits::unCM);
  // Indexes 1 to 4 mean left, right, top and bottom; 0 and 5 lie outside and give -1. The values
  // follow the document unit, so a left edge of 1000 reads as 0.1 cm.
  const float one[] = {-1, 0.1f, 1.1f, 0.2f, 0.7f, -1};
  for (std::int16_t t = 0; t <= 5; ++t) EXPECT_FLOAT_EQ(doc.SizeSelection(t), one[t]) << t;

  Select({a, b});
  EXPECT_EQ(doc.SizeSelection(1), -1);  // only for one item
  // The union of both boxes: left and right come from the first, top and bottom from the second,
  // as 500 + 20000 = 20500. These stay in thousandths of a millimetre although the unit is still
  // centimetres.
  const std::int64_t both[] = {-1, 1000, 11000, 500, 20500, -1};
  for (std::int16_t t = 0; t <= 5; ++t) EXPECT_EQ(doc.SelectionBounds(t), both[t]) << t;
}

TEST_F(ArrangeTest, ExportFitTakesVisibleExportedItemsAndStartsAtZero)
{
  TKVNBaseItem* left = Box(-5000, 1000, 2000, 2000);  // pen 0.1 mm: extent reaches 50 further
  // Would push maxX to 15050 and maxY to 8050 if it were counted.
  Box(10000, 3000, 5000, 5000)->SetOptions({TZOLayerOp::lopVisible, TZOLayerOp::lopPrint});  // not exported
  TKVNBaseItem* hidden = Box(0, 0, 50000, 30000);
  hidden->SetLayer(doc.AddLayer());
  doc.GetLayer(2)->SetOptions({TZOLayerOp::lopExport});  // its layer is not visible
  // This line sets three of the four limits, each half a pen width of 50 beyond its end points:
  // 8000 + 50, 500 - 50 and 6000 + 50.
  doc.AddBaseLine(4000, 500, 8000, 6000);

  // Starting at -1, a value that is not expected for any of the four, shows that CheckFit writes
  // them all.
  std::int64_t minX = -1, maxX = -1, minY = -1, maxY = -1;
  doc.CheckFit(minX, maxX, minY, maxY);
  EXPECT_EQ(minX, 0);  // -5050 raised to 0
  EXPECT_EQ(maxX, 8050);
  EXPECT_EQ(minY, 450);
  EXPECT_EQ(maxY, 6050);
  EXPECT_EQ(left->BoundsRect().Left, -5000);  // nothing moved
}
