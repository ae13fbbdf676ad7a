// Deleting several items in one step does what deleting them one at a time
// does: the same items go, connectors with the items they end on; each is
// recorded at the place it had in the paint order once the ones before it
// had gone, in the same order; one undo brings all of them back where they
// were and one redo takes them again, recorded as the first time; the
// selection, the notices, the crossing points and the modified flag come out
// the same. The fixture mixes layers, points joined by connectors (one
// connector between two selected points, others to points left standing),
// crossing lines and a rectangle, selected out of paint order.
//
// The same holds for the undo of any step that creates, deletes and changes
// items together (a paste undone with its items still selected, deletions
// scattered over the paint order): one undo and one redo of the group give
// what undoing and redoing its commands one at a time gives. A view told of
// the selection during any of these sees nothing the step deletes, and is
// told once, by the step that changed the selection, not by the steps after.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "document/layer.h"
#include "foundation/binary_stream.h"
#include "support/test_bound_items.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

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

// A failure names the command, not its bytes.
void PrintTo(const TStepRecord& aRecord, std::ostream* aOut)
{
  *aOut << "kind " << aRecord.Kind << " of item " << aRecord.ID;
  if (aRecord.Kind == 3) *aOut << " at " << aRecord.Position;
}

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

// The grips the document shows, and whether they are those of the
// selection as it now stands (filled afresh they come out the same).
std::vector<std::tuple<float, float, float, float, int, std::int32_t, int>> DeleteStepGrips(TKVNBaseLabel& aDoc)
{
  std::vector<std::tuple<float, float, float, float, int, std::int32_t, int>> grips;
  for (std::int32_t i = 1; i <= aDoc.SelPointCount(); ++i) {
    const TZOSelectionValue g = aDoc.GetSelPoint(i);
    grips.emplace_back(g.X1, g.Y1, g.X2, g.Y2, static_cast<int>(g.SelType), g.Item ? g.Item->InID() : 0, g.Pos);
  }
  return grips;
}

::testing::AssertionResult DeleteStepGripsAreCurrent(TKVNBaseLabel& aDoc)
{
  const auto shown = DeleteStepGrips(aDoc);
  aDoc.FillSelPoints();
  if (shown == DeleteStepGrips(aDoc)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the grips shown are not those of the selection as it stands";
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
    before = PaintOrderIDs(whole.doc);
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
  EXPECT_EQ(PaintOrderIDs(whole.doc), model);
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
  EXPECT_EQ(PaintOrderIDs(whole.doc), before);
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
// selected since leave the selection, and the views hear of it once.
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
  EXPECT_EQ(whole.inspector.Count(static_cast<std::uint8_t>(TZONotice::noSelection)), 1);
  for (const TIntSecPoint& p : whole.Crossings())
    for (std::int32_t id : made) EXPECT_TRUE(p.ID1() != id && p.ID2() != id);
  d.Redo();
  EXPECT_EQ(DocumentBytes(d), withLines);
}

// A view that, each time it is told of the selection, reads the selection,
// the connectors attached to it and the grips, and notes every item among
// them that is no longer listed, no longer found by its id (taken out by a
// deletion under way), or among the ids the step it watches deletes.
class TDeleteStepWitness : public IZOObserver {
public:
  explicit TDeleteStepWitness(TTestDocument& aDoc) : fDoc(aDoc) {}
  TZOObserverKind Kind() override { return TZOObserverKind::okInspector; }
  void Update(TZONotice aCode, const TZOChangeValue&) override
  {
    if (aCode != TZONotice::noSelection) return;
    ++told;
    for (std::int32_t i = 1; i <= fDoc.SelectionCount(); ++i) Look(fDoc.GetSelection(i), "selection");
    for (const TKVNBaseItem* link : fDoc.LinkList()) Look(link, "connectors");
    for (std::int32_t i = 1; i <= fDoc.SelPointCount(); ++i) Look(fDoc.GetSelPoint(i).Item, "grips");
  }

  std::set<std::int32_t> doomed;  // internal ids the watched step deletes
  std::vector<std::string> seen;  // what it should not have been shown
  int told = 0;

private:
  void Look(const TKVNBaseItem* aItem, const char* aWhere)
  {
    if (aItem == nullptr) return;
    // Listed first: only then may the item be read.
    if (fDoc.ItemIndex(aItem) < 0)
      seen.push_back(std::string(aWhere) + ": an item no longer in the list");
    else if (fDoc.SearchItem(aItem->InID(), false) != aItem)
      seen.push_back(std::string(aWhere) + ": item " + std::to_string(aItem->InID()) + " taken out");
    else if (doomed.contains(aItem->InID()))
      seen.push_back(std::string(aWhere) + ": item " + std::to_string(aItem->InID()) + " being deleted");
  }
  TTestDocument& fDoc;
};

// The internal ids of a document's items from the 1-based place aFrom on.
std::vector<std::int32_t> DeleteStepIDsFrom(TKVNBaseLabel& aDoc, std::int32_t aFrom)
{
  std::vector<std::int32_t> ids;
  for (std::int32_t i = aFrom; i <= aDoc.ItemsCount(); ++i) ids.push_back(aDoc.GetItem(i)->InID());
  return ids;
}

// The internal ids of the selection, in its order.
std::vector<std::int32_t> DeleteStepSelection(TKVNBaseLabel& aDoc)
{
  std::vector<std::int32_t> ids;
  for (std::int32_t i = 1; i <= aDoc.SelectionCount(); ++i) ids.push_back(aDoc.GetSelection(i)->InID());
  return ids;
}

// Items made as a paste leaves them: every item after the first aHeld
// selected but one connector (aLeftOut), which is attached to the selection
// instead, and the grips built.
void SelectMadeAsPasted(TTestDocument& aDoc, std::int32_t aHeld, std::int32_t aLeftOut)
{
  aDoc.ClearSelection(false);
  for (std::int32_t id : DeleteStepIDsFrom(aDoc, aHeld + 1))
    if (id != aLeftOut) aDoc.AddToSelection(aDoc.SearchItem(id, false), false);
  aDoc.SelectAttachedLinks();
  aDoc.FillSelPoints();
}

// A step of points, lines, a rectangle, a polyline and connectors on several
// layers, some between the new points, one (the sixth item) from a new point
// to an old one; the internal id of that connector.
std::int32_t MakeDeleteStepItems(TTestDocument& aDoc)
{
  TKVNBaseItem* a = aDoc.AddTestPoint(5000, 55000);
  a->SetLayer(aDoc.GetLayer(2));
  TKVNBaseItem* b = aDoc.AddTestPoint(55000, 55000);
  aDoc.AddBaseLine(0, 50000, 60000, 20000)->SetLayer(aDoc.GetLayer(3));
  aDoc.AddBaseRectangle(30000, 40000, 10000, 5000);
  aDoc.AddBaseLink(a->InID(), b->InID(), 0, 0, ltDirLine);
  const std::int32_t toOld = aDoc.AddBaseLink(b->InID(), aDoc.GetItem(4)->InID(), 0, 0, ltDirLine)->InID();
  aDoc.AddBaseLine(0, 10000, 60000, 40000);
  aDoc.AddFakeAt(TZORItemType::itPolyLine, {2000, 2000, 30000, 8000, 58000, 2000})->SetLayer(aDoc.GetLayer(2));
  return toOld;
}

TEST_F(DeleteStepsTest, ViewsToldOfTheSelectionSeeNothingTheStepDeletes)
{
  // p1 and its connectors: p1-p2 (selected), p4-p1 and p1-p3 (attached).
  const std::vector<std::int32_t> p1AndLinks = {before[0], before[6], before[9], before[12]};
  struct TCase {
    const char* name;
    std::function<void(TTestDocument&, std::set<std::int32_t>&)> prepare;  // and the ids the step deletes
    std::function<void(TTestDocument&)> step;
  };
  const TCase cases[] = {
      {"a selected point deleted alone, with its connectors",
       [&](TTestDocument& d, std::set<std::int32_t>& aDoomed) {
         d.SelectAttachedLinks();
         d.FillSelPoints();
         aDoomed.insert(p1AndLinks.begin(), p1AndLinks.end());
       },
       [&](TTestDocument& d) { d.DeleteItem(d.SearchItem(before[0], false), true); }},
      {"the selection deleted",
       [&](TTestDocument& d, std::set<std::int32_t>& aDoomed) {
         d.SelectAttachedLinks();
         d.FillSelPoints();
         // line2, p2 and its connectors p1-p2 and p2-p3, the rectangle.
         aDoomed.insert(p1AndLinks.begin(), p1AndLinks.end());
         aDoomed.insert({before[4], before[2], before[7], before[10]});
       },
       [](TTestDocument& d) { d.DeleteSelection(); }},
      {"the undo of new items left selected",
       [&](TTestDocument& d, std::set<std::int32_t>& aDoomed) {
         std::int32_t toOld = 0;
         {
           TKVNUpdateScope batch(d);
           toOld = MakeDeleteStepItems(d);
         }
         const std::vector<std::int32_t> made = DeleteStepIDsFrom(d, static_cast<std::int32_t>(before.size()) + 1);
         aDoomed.insert(made.begin(), made.end());
         SelectMadeAsPasted(d, static_cast<std::int32_t>(before.size()), toOld);
       },
       [](TTestDocument& d) { d.Undo(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDeleteSide side;
    TDeleteStepWitness witness(side.doc);
    c.prepare(side.doc, witness.doomed);
    ASSERT_GT(side.doc.SelPointCount(), 0);
    ASSERT_FALSE(side.doc.LinkList().empty());
    side.doc.Attach(&witness);
    c.step(side.doc);
    side.doc.Detach(&witness);
    EXPECT_EQ(witness.told, 1);
    EXPECT_THAT(witness.seen, ::testing::IsEmpty());
    for (std::int32_t id : witness.doomed) EXPECT_EQ(side.doc.SearchItem(id, false), nullptr) << id;
  }
}

// The notice a step owes the views for the selected items it took out is
// sent once: the steps after it (an edit, a deletion, their undo and redo)
// are told of the selection only when they too take a selected item out.
TEST_F(DeleteStepsTest, TheStepsAfterOneToldOfTheSelectionAreToldOnlyOfTheirOwn)
{
  const auto held = static_cast<std::int32_t>(before.size());
  const std::int32_t line1 = before[1], line3 = before[11];
  struct TFirst {
    const char* name;
    std::function<void(TTestDocument&)> prepare;
    std::function<void(TTestDocument&)> step;
  };
  const TFirst firsts[] = {
      {"the undo of new items left selected",
       [held](TTestDocument& d) {
         std::int32_t toOld = 0;
         {
           TKVNUpdateScope batch(d);
           toOld = MakeDeleteStepItems(d);
         }
         SelectMadeAsPasted(d, held, toOld);
       },
       [](TTestDocument& d) { d.Undo(); }},
      {"a selected point deleted alone", {},
       [this](TTestDocument& d) { d.DeleteItem(d.SearchItem(before[0], false), true); }},
      {"the selection deleted", {}, [](TTestDocument& d) { d.DeleteSelection(); }},
  };
  // None of these changes the selection but the one that selects the
  // first line and deletes it.
  const struct {
    const char* name;
    std::function<void(TTestDocument&)> step;
    int told;
  } later[] = {
      {"a colour changed", [line1](TTestDocument& d) { d.SearchItem(line1, false)->SetColor(0xFF205080); }, 0},
      {"the colour undone", [](TTestDocument& d) { d.Undo(); }, 0},
      {"the colour redone", [](TTestDocument& d) { d.Redo(); }, 0},
      {"a line not selected deleted", [line3](TTestDocument& d) { d.DeleteItem(d.SearchItem(line3, false), true); },
       0},
      {"that deletion undone", [](TTestDocument& d) { d.Undo(); }, 0},
      {"that deletion redone", [](TTestDocument& d) { d.Redo(); }, 0},
      {"a selected line deleted",
       [line1](TTestDocument& d) {
         TKVNBaseItem* item = d.SearchItem(line1, false);
         d.AddToSelection(item, false);
         d.DeleteItem(item, true);
       },
       1},
      {"that deletion undone", [](TTestDocument& d) { d.Undo(); }, 0},
      {"that deletion redone", [](TTestDocument& d) { d.Redo(); }, 0},
  };
  for (const TFirst& first : firsts) {
    SCOPED_TRACE(first.name);
    TDeleteSide side;
    if (first.prepare) first.prepare(side.doc);
    side.Forget();
    first.step(side.doc);
    ASSERT_EQ(side.inspector.Count(static_cast<std::uint8_t>(TZONotice::noSelection)), 1);
    for (const auto& step : later) {
      SCOPED_TRACE(step.name);
      side.Forget();
      step.step(side.doc);
      for (const TRecordingObserver* view : {&side.surface, &side.inspector})
        EXPECT_EQ(view->Count(static_cast<std::uint8_t>(TZONotice::noSelection)), step.told);
    }
  }
}

// One undo group against its commands one at a time: `group` records the
// steps in one batch, `steps` each command as a step of its own; `after`
// runs on both, outside the history, before the undo.
struct TGroupUndoCase {
  const char* name;
  std::function<void(TTestDocument&)> steps;
  std::function<void(TTestDocument&)> after;
  bool undoGivesOriginal = true;
};

TEST_F(DeleteStepsTest, OneUndoOfAGroupIsItsCommandsUndoneOneAtATime)
{
  const auto held = static_cast<std::int32_t>(before.size());
  // p1, line1, p2, p3, line2, p4, then the connectors p1-p2, p2-p3, p3-p4,
  // p4-p1, the rectangle, a line and the connector p1-p3.
  const auto id = [this](std::size_t aPlace) { return before[aPlace]; };
  const auto erase = [](TTestDocument& d, std::int32_t aID) { d.DeleteItem(d.SearchItem(aID, false), true); };
  const auto unrecorded = [](TTestDocument& d, const std::function<void()>& aChange) {
    const TKorvaneOptions options = d.Options();
    d.SetOptions(options - TKorvaneOptions{TKorvaneOption::loUndoRedo});
    aChange();
    d.SetOptions(options);
  };
  const TGroupUndoCase cases[] = {
      {"new items of several kinds left selected, as a paste leaves them",
       [](TTestDocument& d) {
         d.ClearSelection(false);
         MakeDeleteStepItems(d);
       },
       [held](TTestDocument& d) { SelectMadeAsPasted(d, held, d.GetItem(held + 6)->InID()); }},
      {"deletions at the end, the start and the middle, selected ones among them",
       [&](TTestDocument& d) {
         for (std::size_t place : {12u, 0u, 4u, 10u, 8u, 5u}) erase(d, id(place));
       },
       {}},
      {"creations, deletions and other changes in one step",
       [&](TTestDocument& d) {
         d.AddBaseLine(0, 20000, 60000, 20000);
         erase(d, id(2));  // p2 with p1-p2 and p2-p3
         d.SearchItem(id(1), false)->SetColor(0xFF102030);
         TKVNBaseItem* y = d.AddTestPoint(30000, 5000);
         erase(d, id(10));  // the rectangle
         d.SearchItem(id(11), false)->SetPenWidth(0.7f);
         d.SearchItem(id(3), false)->SetColor(0xFF405060);
         erase(d, id(0));  // p1 with its other connectors
         d.AddBaseLink(y->InID(), id(5), 0, 0, ltDirLine);
         erase(d, id(11));
       },
       [](TTestDocument& d) {
         // What the step made: the line, the point and its connector.
         d.ClearSelection(false);
         for (std::int32_t made : DeleteStepIDsFrom(d, d.ItemsCount() - 2))
           d.AddToSelection(d.SearchItem(made, false), false);
         d.FillSelPoints();
       }},
      {"deletions whose places lie beyond the list as it now stands",
       [&](TTestDocument& d) {
         for (std::size_t place : {11u, 12u, 10u, 8u}) erase(d, id(place));
       },
       [&](TTestDocument& d) {
         unrecorded(d, [&] {
           erase(d, id(1));
           erase(d, id(4));
         });
       },
       false},
      // The undo brings the first connector back, then deletes the point
      // with both: they go last painted first, the one brought back at
      // its place, before the other.
      {"a new point whose connectors were made outside the history, one of them deleted in the step",
       [&](TTestDocument& d) {
         const std::int32_t point = d.AddTestPoint(30000, 55000)->InID();
         std::int32_t first = 0;
         unrecorded(d, [&] {
           first = d.AddBaseLink(id(3), point, 0, 0, ltDirLine)->InID();
           d.AddBaseLink(id(5), point, 0, 0, ltDirLine);
         });
         erase(d, first);
       },
       {}},
      {"deletions undone while the items left standing are selected, one of them changed in the step",
       [&](TTestDocument& d) {
         for (std::size_t place : {12u, 0u, 8u}) erase(d, id(place));
         d.SearchItem(id(10), false)->SetPenWidth(1.5f);
         erase(d, id(4));
       },
       [&](TTestDocument& d) {
         d.ClearSelection(false);
         for (std::size_t place : {10u, 1u, 11u, 5u}) d.AddToSelection(d.SearchItem(id(place), false), false);
         d.FillSelPoints();
       }},
  };
  for (const TGroupUndoCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDeleteSide group, steps;
    {
      TKVNUpdateScope batch(group.doc);
      c.steps(group.doc);
    }
    c.steps(steps.doc);
    ASSERT_EQ(group.doc.UndoStack().size(), steps.doc.UndoStack().size());
    ASSERT_EQ(DocumentBytes(group.doc), DocumentBytes(steps.doc));
    if (c.after) {
      c.after(group.doc);
      c.after(steps.doc);
    }
    const QByteArray start = DocumentBytes(group.doc);
    const std::vector<std::int32_t> order = PaintOrderIDs(group.doc);
    ASSERT_EQ(order, PaintOrderIDs(steps.doc));
    group.Forget();
    steps.Forget();
    TDeleteStepWitness groupWitness(group.doc), stepWitness(steps.doc);
    group.doc.Attach(&groupWitness);
    steps.doc.Attach(&stepWitness);

    group.doc.Undo();
    int undos = 0;
    for (; !steps.doc.IsUndoEmpty(); ++undos) steps.doc.Undo();
    EXPECT_GT(undos, 1);
    EXPECT_TRUE(group.doc.IsUndoEmpty());
    const QByteArray undone = DocumentBytes(group.doc);
    EXPECT_EQ(undone, DocumentBytes(steps.doc));
    if (c.undoGivesOriginal) {
      EXPECT_EQ(undone, original);
      EXPECT_EQ(PaintOrderIDs(group.doc), before);
    }
    EXPECT_EQ(PaintOrderIDs(group.doc), PaintOrderIDs(steps.doc));
    EXPECT_EQ(StepRecords(group.doc.RedoStack()), StepRecords(steps.doc.RedoStack()));
    EXPECT_EQ(DeleteStepSelection(group.doc), DeleteStepSelection(steps.doc));
    EXPECT_EQ(DeleteStepGrips(group.doc), DeleteStepGrips(steps.doc));
    EXPECT_TRUE(DeleteStepGripsAreCurrent(group.doc));
    EXPECT_EQ(group.doc.LinkList().size(), steps.doc.LinkList().size());
    EXPECT_EQ(group.unselected, steps.unselected);
    // The views hear of the selection once for the group, when any selected
    // item went, and see nothing deleted then; the same kinds of notice.
    EXPECT_EQ(groupWitness.told, stepWitness.told > 0 ? 1 : 0);
    EXPECT_EQ(group.inspector.Count(static_cast<std::uint8_t>(TZONotice::noSelection)), groupWitness.told);
    EXPECT_THAT(groupWitness.seen, ::testing::IsEmpty());
    EXPECT_THAT(stepWitness.seen, ::testing::IsEmpty());
    for (const TRecordingObserver* view : {&group.surface, &group.inspector}) {
      const std::vector<std::uint8_t> codes = view->Codes();
      const std::vector<std::uint8_t> stepCodes = (view == &group.surface ? steps.surface : steps.inspector).Codes();
      EXPECT_EQ(std::set<std::uint8_t>(codes.begin(), codes.end()),
                std::set<std::uint8_t>(stepCodes.begin(), stepCodes.end()));
    }
    EXPECT_EQ(CrossingPairs(group.Crossings()), CrossingPairs(steps.Crossings()));

    group.doc.Redo();
    for (int k = 0; k < undos; ++k) steps.doc.Redo();
    EXPECT_TRUE(group.doc.IsRedoEmpty());
    EXPECT_TRUE(steps.doc.IsRedoEmpty());
    EXPECT_EQ(DocumentBytes(group.doc), DocumentBytes(steps.doc));
    EXPECT_EQ(PaintOrderIDs(group.doc), order);
    EXPECT_EQ(DeleteStepGrips(group.doc), DeleteStepGrips(steps.doc));
    EXPECT_TRUE(DeleteStepGripsAreCurrent(group.doc));
    EXPECT_EQ(DocumentBytes(group.doc), start);
    EXPECT_EQ(StepRecords(group.doc.UndoStack()), StepRecords(steps.doc.UndoStack()));
    EXPECT_EQ(CrossingPairs(group.Crossings()), CrossingPairs(steps.Crossings()));
    group.doc.Detach(&groupWitness);
    steps.doc.Detach(&stepWitness);
  }
}

}  // namespace
