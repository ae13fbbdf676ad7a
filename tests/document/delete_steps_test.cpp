// Deleting several items in one step does what deleting them one at a time
// does: the same items go, connectors with the items they end on; each is
// recorded at the place it had in the paint order once the ones before it
// had gone, in the same order; one undo brings all of them back where they
// were and one redo takes them again, recorded as the first time; the
// selection, the notices, the crossing points and the modified flag come out
// the same. The fixture mixes layers, points joined by connectors (one
// connector between two selected points, others to points left standing),
// crossing lines and a rectangle, selected out of paint order.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "document/layer.h"
#include "foundation/binary_stream.h"
#include "support/test_bound_items.h"

#include <algorithm>
#include <set>

using enum TZOLinkType;

namespace {

// What a command of the undo history holds that its replay depends on.
struct TStepRecord {
  std::int32_t Kind = 0;
  std::int32_t ID = 0;
  std::int32_t Position = -1;
  QByteArray Stream;
  bool operator==(const TStepRecord&) const = default;
};

std::vector<TStepRecord> StepRecords(const TKVNCmdStack& aStack)
{
  std::vector<TStepRecord> out;
  for (const auto& cmd : aStack) {
    TStepRecord r{cmd->Kind(), cmd->ID()};
    if (const auto* del = dynamic_cast<const TKVNDeleteCmd*>(cmd.get())) {
      r.Position = del->PaintPosition();
      r.Stream = del->Stream();
    }
    out.push_back(r);
  }
  return out;
}

std::vector<std::int32_t> PaintIDsOf(TKVNBaseLabel& aDoc)
{
  std::vector<std::int32_t> ids;
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i) ids.push_back(aDoc.GetItem(i)->InID());
  return ids;
}

// One document with its views; the same drawing in every one.
struct TDeleteSide {
  TRecordingObserver surface{TZOObserverKind::okSurface};
  TRecordingObserver inspector{TZOObserverKind::okInspector};
  TTestDocument doc;
  std::vector<std::int32_t> unselected;  // OnUnSelectItem, by internal id

  TDeleteSide()
  {
    TKVNLayer* upper = doc.AddLayer();
    TKVNLayer* top = doc.AddLayer();
    TKVNBaseItem* p1 = doc.AddTestPoint(10000, 10000);
    TKVNBaseItem* line1 = doc.AddBaseLine(0, 0, 60000, 60000);
    TKVNBaseItem* p2 = doc.AddTestPoint(50000, 10000);
    p2->SetLayer(upper);
    TKVNBaseItem* p3 = doc.AddTestPoint(50000, 50000);
    TKVNBaseItem* line2 = doc.AddBaseLine(0, 60000, 60000, 0);
    line2->SetLayer(upper);
    TKVNBaseItem* p4 = doc.AddTestPoint(10000, 50000);
    p4->SetLayer(top);
    TKVNBaseItem* l12 = Link(p1, p2, ltDirLine);
    Link(p2, p3, ltStepLineTwoPto);
    Link(p3, p4, ltDirLine);
    Link(p4, p1, ltLeftRightTopBottom)->SetLayer(upper);
    TKVNBaseItem* rect = doc.AddBaseRectangle(20000, 20000, 20000, 20000);
    rect->SetLayer(top);
    doc.AddBaseLine(0, 30000, 60000, 30000);
    Link(p1, p3, ltDirLine);
    doc.Clear({TZORClear::cleUndoRedo}, false);
    doc.SetModified(false);
    doc.CheckIntersetions();
    // Out of paint order; the connector between p1 and p2 is selected too,
    // and goes with p1 before the walk reaches it.
    for (TKVNBaseItem* item : {line2, l12, p2, rect, p1}) doc.AddToSelection(item, false);
    doc.SetOnUnSelectItem([this](void*, TKVNBaseItem* i) { unselected.push_back(i->InID()); });
    doc.Attach(&surface);
    doc.Attach(&inspector);
    Forget();
  }
  ~TDeleteSide() { doc.StopIntersections(); }

  TKVNBaseItem* Link(TKVNBaseItem* aFrom, TKVNBaseItem* aTo, TZOLinkType aType)
  {
    auto* link = dynamic_cast<TTestLink*>(doc.AddBaseLink(aFrom->InID(), aTo->InID(), 0, 0, aType));
    link->Recalc(2);
    return link;
  }
  void Forget()
  {
    surface.Forget();
    inspector.Forget();
    unselected.clear();
  }
  std::vector<TIntSecPoint> Crossings()
  {
    EXPECT_TRUE(doc.WaitIntersections(20000));
    return doc.Intersections();
  }
};

// The internal ids of a document's crossing points, in order.
std::vector<std::pair<std::int32_t, std::int32_t>> CrossingPairs(const std::vector<TIntSecPoint>& aPoints)
{
  std::vector<std::pair<std::int32_t, std::int32_t>> ids;
  for (const TIntSecPoint& p : aPoints) ids.emplace_back(p.ID1(), p.ID2());
  return ids;
}

class DeleteStepsTest : public DocumentTest {
protected:
  TDeleteSide whole;  // the selection deleted in one step
  TDeleteSide single; // the same items, one step each
  std::vector<std::int32_t> before;
  QByteArray original;

  void SetUp() override
  {
    DocumentTest::SetUp();
    before = PaintIDsOf(whole.doc);
    original = DocumentBytes(whole.doc);
    ASSERT_EQ(original, DocumentBytes(single.doc));
    ASSERT_FALSE(whole.Crossings().empty());
    single.Crossings();
  }

  // The selection of `single`, deleted item by item from the last selected
  // to the first, each with its connectors, one undo step each.
  int DeleteOneAtATime()
  {
    std::vector<std::int32_t> ids;
    for (std::int32_t k = single.doc.SelectionCount(); k >= 1; --k) ids.push_back(single.doc.GetSelection(k)->InID());
    int steps = 0;
    for (std::int32_t id : ids)
      if (TKVNBaseItem* item = single.doc.SearchItem(id, false); item != nullptr && single.doc.IsSelected(item)) {
        single.doc.DeleteItem(item, true);
        ++steps;
      }
    return steps;
  }
};

TEST_F(DeleteStepsTest, OneStepDeletesUndoesAndRedoesAsItemByItem)
{
  whole.doc.DeleteSelection();
  const int steps = DeleteOneAtATime();
  const QByteArray deleted = DocumentBytes(whole.doc);
  EXPECT_EQ(deleted, DocumentBytes(single.doc));
  EXPECT_NE(deleted, original);

  // Each delete command holds the place its item had once the ones recorded
  // before it had gone: a model of the list gives it.
  const std::vector<TStepRecord> recorded = StepRecords(whole.doc.UndoStack());
  EXPECT_EQ(recorded, StepRecords(single.doc.UndoStack()));
  std::vector<std::int32_t> model = before;
  std::set<std::int32_t> gone;
  for (const TStepRecord& r : recorded) {
    ASSERT_EQ(r.Kind, 3);
    const auto at = std::find(model.begin(), model.end(), r.ID);
    ASSERT_NE(at, model.end()) << r.ID;
    EXPECT_EQ(r.Position, at - model.begin()) << r.ID;
    model.erase(at);
    gone.insert(r.ID);
  }
  EXPECT_EQ(PaintIDsOf(whole.doc), model);
  // p1, p2, line2, the rectangle, and every connector ending on p1 or p2.
  EXPECT_EQ(gone.size(), 8u);
  EXPECT_THAT(whole.unselected, ::testing::ElementsAreArray(single.unselected));
  EXPECT_EQ(whole.unselected.size(), 5u);
  EXPECT_EQ(whole.doc.SelectionCount(), 0);
  EXPECT_TRUE(whole.doc.Modified());
  EXPECT_EQ(whole.inspector.Count(static_cast<std::uint8_t>(TZONotice::noSelection)), 1);
  const auto crossings = whole.Crossings();
  EXPECT_EQ(CrossingPairs(crossings), CrossingPairs(single.Crossings()));
  EXPECT_FALSE(crossings.empty());  // the lines left standing still cross
  for (const TIntSecPoint& p : crossings) EXPECT_TRUE(!gone.contains(p.ID1()) && !gone.contains(p.ID2()));

  whole.doc.Undo();
  for (int k = 0; k < steps; ++k) single.doc.Undo();
  EXPECT_EQ(DocumentBytes(whole.doc), original);
  EXPECT_EQ(DocumentBytes(single.doc), original);
  EXPECT_EQ(PaintIDsOf(whole.doc), before);
  EXPECT_EQ(StepRecords(whole.doc.RedoStack()), StepRecords(single.doc.RedoStack()));
  EXPECT_TRUE(whole.doc.IsUndoEmpty());
  EXPECT_EQ(CrossingPairs(whole.Crossings()), CrossingPairs(single.Crossings()));

  whole.Forget();
  whole.doc.Redo();
  for (int k = 0; k < steps; ++k) single.doc.Redo();
  EXPECT_EQ(DocumentBytes(whole.doc), deleted);
  EXPECT_EQ(DocumentBytes(single.doc), deleted);
  // Recorded as the first time: the same places, the same copies.
  EXPECT_EQ(StepRecords(whole.doc.UndoStack()), recorded);
  EXPECT_TRUE(whole.doc.IsRedoEmpty());
  EXPECT_EQ(CrossingPairs(whole.Crossings()), CrossingPairs(crossings));
}

// The undo of a step that created items deletes them; those the user
// selected since leave the selection, and the views hear of each.
TEST_F(DeleteStepsTest, UndoOfCreationsTakesTheSelectedOnesOutOfTheSelection)
{
  TTestDocument& d = whole.doc;
  d.ClearSelection(false);
  std::vector<std::int32_t> made;
  {
    TKVNUpdateScope batch(d);
    for (std::int64_t k = 0; k < 4; ++k) made.push_back(d.AddBaseLine(0, k * 5000, 60000, 60000 - k * 5000)->InID());
  }
  const QByteArray withLines = DocumentBytes(d);
  for (std::int32_t id : {made[0], made[2]}) d.AddToSelection(d.SearchItem(id, false), false);
  TKVNBaseItem* first = d.GetItem(1);
  d.AddToSelection(first, false);
  whole.Forget();
  d.Undo();
  EXPECT_EQ(DocumentBytes(d), original);
  ASSERT_EQ(d.SelectionCount(), 1);
  EXPECT_EQ(d.GetSelection(1), first);
  EXPECT_THAT(whole.unselected, ::testing::ElementsAre(made[2], made[0]));
  EXPECT_EQ(whole.inspector.Count(static_cast<std::uint8_t>(TZONotice::noSelection)), 2);
  for (const TIntSecPoint& p : whole.Crossings())
    for (std::int32_t id : made) EXPECT_TRUE(p.ID1() != id && p.ID2() != id);
  d.Redo();
  EXPECT_EQ(DocumentBytes(d), withLines);
}

}  // namespace
