// Edits recorded as the item's whole record: one undo step for changes to
// parts that have no command of their own, the item put back exactly when
// the change fails, and the update scope closed on every path. Then an
// arc's grips dragged and the arc moved as the design surface does it: one
// step that gives back exactly the arc before (its record and its defining
// points), and a drag that ends where it began is no step.

#include "document/item_record_cmd.h"
#include "foundation/act.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "items/geometry/arc.h"
#include "support/item_test_helpers.h"
#include "support/test_document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

class ItemRecordCmd : public ::testing::Test {
protected:
  ItemRecordCmd()
  {
    poly = static_cast<TKVNBasePoly*>(doc.AddBasePolyText(10000, 20000));
    poly->AddElement(QStringLiteral("Lot "), QString());
    poly->AddElement(QStringLiteral("1234"), QStringLiteral("?Lot"));
    // Laid out, as a view would have it before anyone edits.
    doc.RecalcQueued();
    // Creation is history of its own; these tests look at what follows.
    undoBefore = doc.UndoStack().size();
  }

  bool Updating() const { return doc.States().Contains(TKorvaneState::lsUpdating); }

  TTestDocument doc;
  TKVNBasePoly* poly = nullptr;
  std::size_t undoBefore = 0;
};

}  // namespace

TEST_F(ItemRecordCmd, OneUndoStepPutsTheElementsBackAndRedoAgain)
{
  const QByteArray before = RecordOf(*poly);
  {
    TKVNUpdateScope scope(doc, true);
    TKVNRecordCmd::Change(*poly, [&] {
      poly->Exchange(0, 1);
      poly->GetItem(2)->SetBold(true);
      poly->Remove(1);
      poly->AddElement(QStringLiteral("kg"), QString());
    });
  }
  EXPECT_FALSE(Updating());
  const QByteArray after = RecordOf(*poly);
  ASSERT_NE(after, before);
  ASSERT_EQ(doc.UndoStack().size(), undoBefore + 1);

  doc.Undo();
  EXPECT_EQ(RecordOf(*poly), before);
  ASSERT_EQ(poly->ItemCount(), 2);
  EXPECT_EQ(poly->GetItem(2)->SymFiled(), QStringLiteral("?Lot"));
  EXPECT_EQ(doc.UndoStack().size(), undoBefore);

  doc.Redo();
  EXPECT_EQ(RecordOf(*poly), after);
  EXPECT_EQ(poly->GetItem(1)->Text(), QStringLiteral("Lot "));
  EXPECT_TRUE(poly->GetItem(1)->Bold());
}

TEST_F(ItemRecordCmd, AFailedChangeLeavesTheItemAsItWasAndNoOpenBatch)
{
  const QByteArray before = RecordOf(*poly);
  const auto failing = [&] {
    TKVNUpdateScope scope(doc, true);
    TKVNRecordCmd::Change(*poly, [&] {
      poly->Remove(1);
      poly->GetItem(1)->SetText(QStringLiteral("half done"));
      poly->Remove(7);  // out of range: raises
    });
  };
  EXPECT_ANY_THROW(failing());
  EXPECT_FALSE(Updating());
  EXPECT_EQ(RecordOf(*poly), before);
  EXPECT_EQ(doc.UndoStack().size(), undoBefore);
}

TEST_F(ItemRecordCmd, AChangeThatChangesNothingIsNoStep)
{
  {
    TKVNUpdateScope scope(doc, true);
    TKVNRecordCmd::Change(*poly, [&] {
      poly->Exchange(0, 1);
      poly->Exchange(0, 1);
    });
  }
  EXPECT_EQ(doc.UndoStack().size(), undoBefore);
}

TEST_F(ItemRecordCmd, AnArcComesBackThroughTheSamePointsNotThoseItsCircleGives)
{
  // Through an off-middle point, which the record does not hold: a read
  // alone would put the angular middle there.
  auto& arc = dynamic_cast<TKVNBaseArc&>(*doc.AddBaseArc(20000, 10000, 17071, 17071, 0, 10000));
  const TZORPto through = arc.GetPto(2);
  const QByteArray before = RecordOf(arc);
  {
    TKVNUpdateScope scope(doc, true);
    TKVNRecordCmd::Change(arc, [&] { arc.SetFromType(TZORTermType::ttArrow); });
  }
  doc.Undo();
  EXPECT_EQ(RecordOf(arc), before);
  EXPECT_EQ(arc.GetPto(2), through);
  EXPECT_EQ(arc.GetPto(2), (TZORPto{17071, 17071}));
}

namespace {

// What makes the arc the same arc: its record and the points it was built
// through, which the record leaves to be worked out again.
struct TArcShot {
  QByteArray Record;
  std::array<TZORPto, 4> Points;
  bool operator==(const TArcShot&) const = default;
};

TArcShot Shot(TKVNBaseArc& aArc)
{
  return {RecordOf(aArc), {aArc.GetArcPoint(1), aArc.GetArcPoint(2), aArc.GetArcPoint(3), aArc.GetArcPoint(4)}};
}

// A selected arc from (20 mm, 10 mm) through an off-middle point, which its
// record does not hold, to (0, 10 mm), with no history.
struct TArcDoc {
  TArcDoc() : Arc(dynamic_cast<TKVNBaseArc&>(*Doc.AddBaseArc(20000, 10000, 17071, 17071, 0, 10000)))
  {
    Doc.Clear(TZORClearOpts{TZORClear::cleUndoRedo}, false);
    Doc.AddToSelection(&Arc, false);
  }
  ~TArcDoc() { TAct::Reset(); }

  // A press on a grip (or on the arc), a drag through the pointer
  // positions as the surface sends them, and the release.
  void Drag(TZORMoveType aType, std::int16_t aPos, std::initializer_list<TZORPto> aSteps, std::int64_t aGrid = 0)
  {
    TAct::SetMove(aType, aPos);
    for (const TZORPto& p : aSteps) {
      if (aType == TZORMoveType::mtObjects)
        Doc.MoveEditor(p.bX, p.bY, -1, -1, true, false);  // the step reversed
      else if (aGrid > 0)
        Doc.MoveEditor(-aGrid, -aGrid, p.bX, p.bY, true, false);  // the snapped pointer
      else
        Doc.MoveEditor(p.bX, p.bY, 0, 0, true, false);  // the pointer
    }
    Doc.UpEditor(0, 0);
  }

  TTestDocument Doc;
  TKVNBaseArc& Arc;
};

}  // namespace

TEST(ArcUndo, EveryChangeOfTheArcIsOneStepThatGivesItBackExactly)
{
  using enum TZORMoveType;
  struct TCase {
    std::string Name;
    std::function<void(TArcDoc&)> Change;
    bool RecordKept = false;  // only a defining point moves
  };
  const std::vector<TCase> cases = {
      {"its start grip dragged", [](TArcDoc& d) { d.Drag(mtArc, 1, {{21000, 14000}, {22000, 16000}}); }},
      {"its through grip dragged off the circle",
       [](TArcDoc& d) { d.Drag(mtArc, 2, {{15000, 18000}, {14000, 18500}, {12000, 19000}}); }},
      {"its through grip slid along the circle", [](TArcDoc& d) { d.Drag(mtArc, 2, {{14000, 19000}, {10000, 20000}}); },
       true},
      {"its end grip dragged on the grid", [](TArcDoc& d) { d.Drag(mtArc, 3, {{1000, 13000}, {2000, 14000}}, 1000); }},
      {"the whole arc dragged", [](TArcDoc& d) { d.Drag(mtObjects, 0, {{-1000, -2000}, {-500, 0}}); }},
      {"the whole arc dragged on the grid",
       [](TArcDoc& d) {
         TAct::SetMove(mtObjects, 0);
         d.Doc.MoveGridEditor(2400, 3600, 1000, 1000, true);
         d.Doc.MoveGridEditor(5400, 4600, 1000, 1000, true);
         d.Doc.UpEditor(0, 0);
       }},
      {"an arrow key", [](TArcDoc& d) { d.Doc.MoveSelection(1.0f, 2.0f, true, true); }},
      {"an arrow key on the grid", [](TArcDoc& d) { d.Doc.MoveEditor(-1, 0, 1000, 0, true, true); }},
      {"a corner of its square set in the document's unit", [](TArcDoc& d) { d.Arc.SetPointX(2, 24.0f); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TArcDoc d;
    const TArcShot before = Shot(d.Arc);
    c.Change(d);
    const TArcShot after = Shot(d.Arc);
    ASSERT_NE(after, before);
    EXPECT_EQ(after.Record == before.Record, c.RecordKept);
    // One command, however many steps the drag had.
    EXPECT_EQ(d.Doc.UndoStack().size(), 1u);
    for (int round = 0; round < 2; ++round) {
      d.Doc.Undo();
      EXPECT_EQ(Shot(d.Arc), before);
      d.Doc.Redo();
      EXPECT_EQ(Shot(d.Arc), after);
    }
  }
}

TEST(ArcUndo, AGripDragThatLeavesTheArcAsItWasIsNoStep)
{
  using enum TZORMoveType;
  // Away and back to the point it was built through; onto the line through
  // its ends, which gives no arc and is refused at every step.
  for (const std::initializer_list<TZORPto> steps :
       {std::initializer_list<TZORPto>{{15000, 18000}, {12000, 19000}, {17071, 17071}},
        std::initializer_list<TZORPto>{{10000, 10000}, {12000, 10000}}}) {
    TArcDoc d;
    const TArcShot before = Shot(d.Arc);
    d.Drag(mtArc, 2, steps);
    EXPECT_EQ(Shot(d.Arc), before);
    EXPECT_TRUE(d.Doc.IsUndoEmpty());
  }
}

// Two arcs changed in one step (both dragged, moved by an arrow key, a
// corner typed for both): one undo gives both back exactly, the second as
// well as the first, and redo gives both again.
TEST(ArcUndo, TwoArcsChangedInOneStepBothComeBack)
{
  using enum TZORMoveType;
  struct TCase {
    std::string Name;
    std::function<void(TArcDoc&)> Change;
  };
  const std::vector<TCase> cases = {
      {"both dragged", [](TArcDoc& d) { d.Drag(mtObjects, 0, {{-1000, -2000}, {-500, 0}}); }},
      {"an arrow key", [](TArcDoc& d) { d.Doc.MoveSelection(1.0f, 2.0f, true, true); }},
      {"an arrow key on the grid", [](TArcDoc& d) { d.Doc.MoveEditor(-1, 0, 1000, 0, true, true); }},
      {"a corner of their squares typed",
       [](TArcDoc& d) {
         TJSONValue value = TJSONValue::object();
         value["ext"] = 24.0;
         ASSERT_TRUE(d.Doc.UpdateProp(TZORInsProp::ipFloat, 1, static_cast<int>(TZORInsTypeBase::iyTwoPoint), 3,
                                      value));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TArcDoc d;
    // The same arc 40 mm lower, selected too.
    auto& other = dynamic_cast<TKVNBaseArc&>(*d.Doc.AddBaseArc(20000, 50000, 17071, 57071, 0, 50000));
    d.Doc.Clear(TZORClearOpts{TZORClear::cleUndoRedo}, false);
    d.Doc.AddToSelection(&other, false);
    const std::array<TArcShot, 2> before = {Shot(d.Arc), Shot(other)};
    c.Change(d);
    const std::array<TArcShot, 2> after = {Shot(d.Arc), Shot(other)};
    ASSERT_NE(after[0], before[0]);
    ASSERT_NE(after[1], before[1]);
    for (int round = 0; round < 2; ++round) {
      d.Doc.Undo();
      EXPECT_TRUE(d.Doc.IsUndoEmpty());
      EXPECT_EQ(Shot(d.Arc), before[0]);
      EXPECT_EQ(Shot(other), before[1]);
      d.Doc.Redo();
      EXPECT_EQ(Shot(d.Arc), after[0]);
      EXPECT_EQ(Shot(other), after[1]);
    }
  }
}
