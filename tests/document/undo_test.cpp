// Undo and redo: every kind of change, creation, deletion and group undone
// and redone brings the document back to the same binary image; coalescing,
// groups, the redo stack after a new edit, commands whose item is gone, steps
// that raise, and items brought back when the document has no new id left.

#include "document/document_test_fixture.h"

#include "document/layer.h"
#include "items/geometry/base_link.h"
#include "support/test_bound_items.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"

#include <functional>
#include <set>

using ::testing::ElementsAre;
using enum TZORItemType;

namespace {

// A connector between the items of two internal ids.
TTestLink* Connect(TTestDocument& aDoc, std::int32_t aFrom, std::int32_t aTo)
{
  auto* link = TKVNBaseItem::Create<TTestLink>(aDoc, false);
  link->SetFromID(aFrom);
  link->SetToID(aTo);
  return link;
}

class UndoTest : public DocumentTest {
protected:
  void SetUp() override
  {
    DocumentTest::SetUp();
    line = doc.AddFakeAt(itLine, {1000, 1000, 9000, 4000})->InID();
    box = doc.AddBox(itRectangle, 2000, 3000, 12000, 8000)->InID();
    poly = doc.AddFakeAt(itPolyLine, {0, 0, 5000, 5000, 10000, 0})->InID();
    doc.Clear({TZORClear::cleUndoRedo}, false);
  }

  // Items are looked up by internal id: undo and redo may have recreated them.
  TKVNBaseItem& Item(std::int32_t aID)
  {
    TKVNBaseItem* item = doc.SearchItem(aID, false);
    EXPECT_NE(item, nullptr);
    return *item;
  }
  TFakeBox& Box() { return dynamic_cast<TFakeBox&>(Item(box)); }

  std::int32_t line = 0, box = 0, poly = 0;
};

}  // namespace

TEST_F(UndoTest, EveryChangeUndoesAndRedoesToTheSameImage)
{
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"colour", [&] { Item(line).SetColor(0xFFFF0000); }},
      {"pen width", [&] { Item(line).SetPenWidth(0.35f); }},
      {"angle", [&] { Item(box).SetAngle(TZORAngle::ag270); }},
      {"back colour", [&] { Box().SetBackColor(0x40102030); }},
      {"fill", [&] { Box().SetFilled(false); }},
      {"point X", [&] { Item(line).SetPointX(2, 33.333f); }},
      {"point Y twice", [&] { Item(line).SetPointY(1, 2.0f), Item(line).SetPointY(1, 3.0f); }},
      {"box width", [&] { Box().SetBaseWidth(777); }},
      {"move all", [&] { Item(poly).ResizeMove(TZORMoveOpt::moAll, true, 1500, -250, -1, -1); }},
      {"grid move", [&] { Item(box).ResizeMove(TZORMoveOpt::moAll, true, 10, 10, 5000, 5000); }},
      {"create", [&] { doc.AddFakeAt(itLine, {1, 2, 3, 4}); }},
      {"create a point", [&] { doc.AddTestPoint(400, 500); }},
      {"delete the top item", [&] { doc.DeleteItem(&Item(poly), true); }},
      // The order is saved with the items: one step, like any other edit.
      {"the bottom item to the front",
       [&] {
         doc.SelectItem(&Item(line));
         doc.BringToFront();
       }},
      {"the middle item to the back",
       [&] {
         doc.SelectItem(&Item(box));
         doc.SendToBack();
       }},
      {"batch of colours",
       [&] {
         doc.BeginUpdate(true);
         for (std::int32_t id : {line, box, poly}) Item(id).SetColor(0xFF00FF00 + id);
         doc.EndUpdate();
       }},
      {"batch of kinds",
       [&] {
         doc.BeginUpdate(true);
         Item(line).SetPenWidth(1.0f);
         Box().SetFilled(false);
         doc.AddBox(itEllipse, 0, 0, 100, 100)->SetColor(0xFF0000FF);
         Item(poly).SetPointX(3, 1.0f);
         doc.EndUpdate();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.Clear({TZORClear::cleUndoRedo}, false);
    const QByteArray before = ItemsImage(doc);
    c.change();
    const QByteArray after = ItemsImage(doc);
    ASSERT_NE(after, before);
    doc.Undo();
    EXPECT_EQ(ItemsImage(doc), before);
    EXPECT_TRUE(doc.IsUndoEmpty());
    doc.Redo();
    EXPECT_EQ(ItemsImage(doc), after);
    EXPECT_TRUE(doc.IsRedoEmpty());
    doc.Undo();  // back to the start for the next case
    ASSERT_EQ(ItemsImage(doc), before);
  }
}

TEST_F(UndoTest, ADeletedItemComesBackInPlaceWithItsIdentity)
{
  TKVNBaseItem* first = &Item(line);
  first->SetColor(0xFF111111);
  const QString name = first->ID();
  doc.DeleteItem(first, true);
  ASSERT_EQ(doc.SearchItem(line, false), nullptr);
  const TKVNCmd& top = *doc.UndoStack().back();
  ASSERT_EQ(top.Kind(), 3);
  EXPECT_EQ(TZORBinaryReader(dynamic_cast<const TKVNDeleteCmd&>(top).Stream()).ReadInt32(), 3200);

  doc.Undo();
  // Back at the bottom of the paint order, where it was, not on top.
  TKVNBaseItem* back = doc.GetItem(1);
  EXPECT_EQ(back->InID(), line);
  EXPECT_EQ(back->ID(), name);
  EXPECT_EQ(back->Color(), 0xFF111111u);
  // The earlier colour change now works on the recreated item.
  doc.Undo();
  EXPECT_EQ(Item(line).Color(), 0xFF000000u);
}

TEST_F(UndoTest, UndoingACreationLeavesADeleteToRedo)
{
  doc.AddFakeAt(itLine, {5, 6, 7, 8})->SetID(QStringLiteral("Fresh"));
  doc.Clear({TZORClear::cleUndoRedo}, false);
  const std::int32_t id = doc.AddFakeAt(itLine, {5, 6, 7, 8})->InID();
  const QString name = Item(id).ID();
  doc.Undo();
  EXPECT_EQ(doc.SearchItem(id, false), nullptr);
  ASSERT_EQ(doc.RedoStack().size(), 1u);
  EXPECT_EQ(doc.RedoStack().back()->Kind(), 3);
  doc.Redo();
  EXPECT_EQ(Item(id).ID(), name);
  ASSERT_EQ(doc.UndoStack().size(), 1u);
  EXPECT_EQ(doc.UndoStack().back()->Kind(), 2);
  EXPECT_EQ(doc.UndoStack().back()->ID(), id);
}

TEST_F(UndoTest, RepeatedChangesOfOnePropertyKeepTheFirstValue)
{
  Item(line).SetColor(0xFF000001);
  Item(line).SetColor(0xFF000002);
  ASSERT_EQ(doc.UndoStack().size(), 1u);
  EXPECT_EQ(dynamic_cast<const TKVNColorCmd&>(*doc.UndoStack().back()).Value(), 0xFF000000u);
  doc.Undo();
  EXPECT_EQ(Item(line).Color(), 0xFF000000u);
  ASSERT_EQ(doc.RedoStack().size(), 1u);
  EXPECT_EQ(dynamic_cast<const TKVNColorCmd&>(*doc.RedoStack().back()).Value(), 0xFF000002u);

  doc.Clear({TZORClear::cleUndoRedo}, false);
  Item(line).SetColor(0xFF000003);
  Item(line).SetPenWidth(0.5f);
  Item(line).SetColor(0xFF000004);
  EXPECT_EQ(doc.UndoStack().size(), 3u);
  // Booleans are never coalesced.
  Box().SetFilled(false);
  Box().SetFilled(true);
  EXPECT_EQ(doc.UndoStack().size(), 5u);
}

TEST_F(UndoTest, ABatchIsOneGroupAndOneRepaint)
{
  AttachAll();
  doc.BeginUpdate(true);
  for (std::int32_t id : {line, box, poly}) Item(id).SetColor(0xFF00FF00);
  doc.EndUpdate();
  ASSERT_EQ(doc.UndoStack().size(), 3u);
  EXPECT_EQ(doc.UndoStack()[0]->UndRedID(), doc.UndoStack()[2]->UndRedID());
  std::vector<std::pair<bool, bool>> events;
  doc.SetOnUndoRedoEvent([&](void*, bool emptyUndo, bool emptyRedo) { events.emplace_back(emptyUndo, emptyRedo); });
  ForgetAll();
  doc.Undo();
  // The surface hears that the history moves (a text it types into ends
  // there), then one repaint.
  EXPECT_THAT(surface.Codes(), ElementsAre(21, 6));
  // Three inverse commands, then the end of the undo.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events.back(), std::make_pair(true, false));
  for (std::int32_t id : {line, box, poly}) EXPECT_EQ(Item(id).Color(), 0xFF000000u);
  ASSERT_EQ(doc.RedoStack().size(), 3u);
  EXPECT_EQ(doc.RedoStack()[0]->UndRedID(), doc.RedoStack()[2]->UndRedID());
}

TEST_F(UndoTest, OneUndoGivesBackTheStateBeforeTheLastAction)
{
  // Nudge B, then align B and C to A: the alignment's command for B must not
  // hide in the nudge's group, or one undo would restore C and leave B
  // aligned, a state the document never had.
  TKVNBaseItem* a = doc.AddBaseRectangle(1000, 20000, 4000, 3000);
  TKVNBaseItem* b = doc.AddBaseRectangle(9000, 24000, 4000, 3000);
  TKVNBaseItem* c = doc.AddBaseRectangle(17000, 28000, 4000, 3000);
  doc.Clear({TZORClear::cleUndoRedo}, false);
  const QByteArray start = ItemsImage(doc);
  b->ResizeMove(TZORMoveOpt::moAll, true, 500, 0, -1, -1);
  const QByteArray nudged = ItemsImage(doc);
  for (TKVNBaseItem* item : {a, b, c}) doc.AddToSelection(item, false);
  doc.AlignObjects(TZORObjectAlign::oaLeft);
  const QByteArray aligned = ItemsImage(doc);
  ASSERT_EQ(b->BoundsRect().Left, 1000);

  doc.Undo();
  EXPECT_EQ(ItemsImage(doc), nudged);
  doc.Undo();
  EXPECT_EQ(ItemsImage(doc), start);
  doc.Redo();
  EXPECT_EQ(ItemsImage(doc), nudged);
  doc.Redo();
  EXPECT_EQ(ItemsImage(doc), aligned);

  // The same on the redo stack: undoing a batch whose first command matches
  // the inverse on top must keep its own command.
  doc.Clear({TZORClear::cleUndoRedo}, false);
  const QByteArray before = ItemsImage(doc);
  doc.BeginUpdate(true);
  Item(box).SetColor(0xFF0000A1);
  Item(line).SetColor(0xFF0000A2);
  doc.EndUpdate();
  const QByteArray both = ItemsImage(doc);
  doc.BeginUpdate(true);
  Item(line).SetColor(0xFF0000A3);
  doc.EndUpdate();
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(ItemsImage(doc), before);
  doc.Redo();
  EXPECT_EQ(ItemsImage(doc), both);
}

// The edits made since a mark (each in its own batch, as the keystrokes of
// one field editor are sent) joined into one step: one undo gives back the
// state at the mark, one redo the last; reverted, they leave neither an undo
// nor a redo step, and the steps before the mark stay as they were.
TEST_F(UndoTest, EditsSinceAMarkJoinIntoOneStepOrAreRevertedWhole)
{
  Item(box).SetColor(0xFF0000A0);
  const std::size_t mark = doc.UndoStack().size();
  const QByteArray atMark = ItemsImage(doc);
  const auto edit = [&] {
    for (const TAlphaColor c : {0xFF0000A1u, 0xFF0000A2u}) {
      doc.BeginUpdate(true);
      Item(line).SetColor(c);
      Item(box).SetColor(c);
      doc.EndUpdate();
      doc.JoinUndoSince(mark);
    }
  };
  edit();
  const QByteArray edited = ItemsImage(doc);
  doc.Undo();
  EXPECT_EQ(ItemsImage(doc), atMark);
  EXPECT_EQ(doc.UndoStack().size(), mark);
  doc.Redo();
  EXPECT_EQ(ItemsImage(doc), edited);

  doc.Undo();
  edit();
  doc.RevertUndoSince(mark);
  EXPECT_EQ(ItemsImage(doc), atMark);
  EXPECT_EQ(doc.UndoStack().size(), mark);
  EXPECT_TRUE(doc.IsRedoEmpty());
  // Nothing after the mark: nothing to join or revert.
  doc.JoinUndoSince(mark);
  doc.RevertUndoSince(mark);
  EXPECT_EQ(doc.UndoStack().size(), mark);
  doc.Undo();
  EXPECT_EQ(Item(box).Color(), 0xFF000000u);
}

TEST_F(UndoTest, DeletingTheSelectionIsOneStep)
{
  TKVNBaseItem* extra = doc.AddBaseRectangle(0, 0, 1000, 1000);
  doc.Clear({TZORClear::cleUndoRedo}, false);
  const QByteArray before = ItemsImage(doc);
  for (std::int32_t id : {poly, line, extra->InID()}) doc.AddToSelection(&Item(id), false);
  doc.DeleteSelection();
  ASSERT_EQ(doc.ItemsCount(), 1);
  doc.Undo();
  EXPECT_TRUE(doc.IsUndoEmpty());
  // All three back, each at its place in the paint order.
  EXPECT_EQ(ItemsImage(doc), before);
  doc.Redo();
  EXPECT_EQ(doc.ItemsCount(), 1);
  EXPECT_TRUE(doc.IsRedoEmpty());
}

TEST_F(UndoTest, ADeletedItemReturnsToItsLayerAndPlace)
{
  TKVNLayer* upper = doc.AddLayer();
  TKVNBaseItem* onUpper = doc.AddBaseRectangle(100, 100, 2000, 2000);
  onUpper->SetLayer(upper);
  TKVNBaseItem* top = doc.AddBaseLine(0, 0, 500, 500);
  doc.Clear({TZORClear::cleUndoRedo}, false);
  const QByteArray before = ItemsImage(doc);
  const std::int32_t id = onUpper->InID();
  doc.DeleteItem(onUpper, true);
  doc.DeleteItem(&Item(box), true);
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(ItemsImage(doc), before);
  EXPECT_EQ(Item(id).Layer(), upper);
  EXPECT_EQ(doc.GetItem(doc.ItemsCount()), top);
  EXPECT_EQ(doc.GetItem(4), &Item(id));
}

// The copy an undo step keeps of an item (a deleted item, an arc moved,
// which is kept whole) names its layer by number, and the layers may have
// been moved or deleted since: the item comes back on its own layer, or on
// the base layer when its own went (as a deleted layer's items do), never
// on the layer that now stands at the old number, here a hidden one.
TEST_F(UndoTest, AnItemComesBackOnItsOwnLayerWhateverBecameOfTheLayers)
{
  struct Case {
    const char* what;
    std::function<void()> layers;
    bool ownLayerStays;
  };
  const Case cases[] = {
      {"its layer moved up past a hidden one", [&] { doc.ExchangeLayers(3, 2); }, true},
      {"the hidden layer below it deleted", [&] { doc.DeleteLayer(2); }, true},
      {"its own layer deleted", [&] { doc.DeleteLayer(3); }, false},
      // The layer above takes the old number: the record's layer number now
      // names it.
      {"its own layer deleted under another hidden one",
       [&] {
         TKVNLayer* above = doc.AddLayer();
         above->SetName(QStringLiteral("Above"));
         above->SetOptions(above->Options() - TZOLayerOpts{TZOLayerOp::lopVisible});
         doc.DeleteLayer(3);
       },
       false},
  };
  for (const bool deleted : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(deleted ? "deleted, " : "moved, ") + c.what);
      while (doc.LayersCount() > 1) doc.DeleteLayer(2);
      TKVNLayer* hidden = doc.AddLayer();
      hidden->SetName(QStringLiteral("Hidden"));
      hidden->SetOptions(hidden->Options() - TZOLayerOpts{TZOLayerOp::lopVisible});
      TKVNLayer* own = doc.AddLayer();
      own->SetName(QStringLiteral("Own"));
      TKVNBaseItem* arc = doc.AddBaseArc(20000, 10000, 17071, 17071, 0, 10000);
      arc->SetLayer(own);
      const std::int32_t id = arc->InID();
      doc.Clear({TZORClear::cleUndoRedo}, false);
      if (deleted) {
        doc.DeleteItem(arc, true);
      } else {
        arc->ResizeMove(TZORMoveOpt::moAll, true, 1000, 0, 0, 0);
        ASSERT_EQ(doc.UndoStack().back()->Kind(), 13) << "the arc is no longer kept whole";
      }
      c.layers();
      const std::string expected = (c.ownLayerStays ? own : doc.GetLayer(1))->Name().toStdString();
      const auto layer = [&] { return Item(id).Layer()->Name().toStdString(); };
      doc.Undo();
      EXPECT_EQ(layer(), expected);
      EXPECT_TRUE(Item(id).Allows(TZOLayerOp::lopVisible));
      doc.Redo();
      doc.Undo();
      EXPECT_EQ(layer(), expected) << "undone again";
      doc.DeleteItem(&Item(id), true);
    }
}

// A step of the paint order names its item by internal id: deleted and
// brought back since, the item that came back is the one moved, to the
// places it had.
TEST_F(UndoTest, APaintOrderStepMovesTheItemThatCameBackUnderItsId)
{
  const auto order = [&] { return PaintOrderIDs(doc); };
  for (const bool toBack : {false, true}) {
    SCOPED_TRACE(toBack ? "to the back" : "to the front");
    doc.Clear({TZORClear::cleUndoRedo}, false);
    const QByteArray start = ItemsImage(doc);
    ASSERT_EQ(order(), (std::vector{line, box, poly}));
    doc.SelectItem(&Item(box));
    toBack ? doc.SendToBack() : doc.BringToFront();
    const QByteArray moved = ItemsImage(doc);
    ASSERT_EQ(order(), (toBack ? std::vector{box, line, poly} : std::vector{line, poly, box}));
    doc.DeleteItem(&Item(box), true);
    doc.Undo();
    ASSERT_EQ(ItemsImage(doc), moved) << "the box came back where it was";
    doc.Undo();
    EXPECT_EQ(order(), (std::vector{line, box, poly}));
    EXPECT_EQ(ItemsImage(doc), start);
    EXPECT_TRUE(doc.IsUndoEmpty());
    doc.Redo();
    EXPECT_EQ(ItemsImage(doc), moved);
    doc.Redo();
    EXPECT_EQ(doc.SearchItem(box, false), nullptr);
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(ItemsImage(doc), start);
  }
}

// One step that deletes an item and brings another to the front or sends
// it to the back, in either order: undo, redo and undo again each give
// back the paint order and bytes of before or after the step. A replay
// counts the places in the list as it stands: the item the step deletes
// gone, the one it brings back already in its place.
TEST_F(UndoTest, AStepThatDeletesAndReordersRetracesItself)
{
  struct Case {
    const char* what;
    bool deleteFirst;
    bool toBack;
    std::int32_t* gone;
    std::int32_t* moved;
  };
  const Case cases[] = {
      {"the bottom item deleted, then the middle one to the front", true, false, &line, &box},
      {"the middle item to the front, then the bottom one deleted", false, false, &line, &box},
      {"the top item deleted, then the middle one to the back", true, true, &poly, &box},
      {"the middle item to the back, then the top one deleted", false, true, &poly, &box},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.Clear({TZORClear::cleUndoRedo}, false);
    const QByteArray before = ItemsImage(doc);
    if (c.deleteFirst) doc.DeleteItem(&Item(*c.gone), true);
    doc.SelectItem(&Item(*c.moved));
    c.toBack ? doc.SendToBack() : doc.BringToFront();
    if (!c.deleteFirst) doc.DeleteItem(&Item(*c.gone), true);
    doc.JoinUndoSince(0);
    const std::vector<std::int32_t> order = PaintOrderIDs(doc);
    const QByteArray after = ItemsImage(doc);
    ASSERT_EQ(order.size(), 2u);
    ASSERT_EQ(order[c.toBack ? 0 : 1], *c.moved);
    doc.Undo();
    EXPECT_EQ(PaintOrderIDs(doc), (std::vector{line, box, poly}));
    EXPECT_EQ(ItemsImage(doc), before);
    doc.Redo();
    EXPECT_EQ(PaintOrderIDs(doc), order);
    EXPECT_EQ(ItemsImage(doc), after);
    doc.Undo();
    EXPECT_EQ(ItemsImage(doc), before);
    EXPECT_TRUE(doc.IsUndoEmpty());
  }
}

// Front and Back undone or redone change what the file keeps, as the step
// did: each replay marks the document anew after a save.
TEST_F(UndoTest, FrontAndBackUndoneAndRedoneMarkTheDocument)
{
  const auto marked = [&] { return doc.Modified() || doc.States().Contains(TKorvaneState::lsModified); };
  const auto save = [&] {
    doc.SetModified(false);
    doc.ExcludeState(TKorvaneState::lsModified);
  };
  for (const bool toBack : {false, true}) {
    SCOPED_TRACE(toBack ? "back" : "front");
    doc.SelectItem(&Item(box));
    save();
    toBack ? doc.SendToBack() : doc.BringToFront();
    EXPECT_TRUE(marked());
    save();
    doc.Undo();
    EXPECT_TRUE(marked()) << "undo";
    save();
    doc.Redo();
    EXPECT_TRUE(marked()) << "redo";
    doc.Undo();
  }
}

TEST_F(UndoTest, ANewEditEmptiesTheRedoStack)
{
  Item(line).SetColor(0xFF0000AA);
  Item(line).SetPenWidth(0.4f);
  doc.Undo();
  ASSERT_FALSE(doc.IsRedoEmpty());
  // Even a change that joins the colour command on top starts a new future.
  Item(line).SetColor(0xFF0000BB);
  EXPECT_TRUE(doc.IsRedoEmpty());
  doc.Redo();
  EXPECT_EQ(Item(line).BasePenWidth(), 100);
}

TEST_F(UndoTest, ChangeUndoDeleteRedoTouchesNoFreedItem)
{
  // Run under AddressSanitizer: a command kept for a deleted item must not
  // reach it.
  Item(line).SetColor(0xFFFF0000);
  doc.Undo();
  doc.DeleteItem(&Item(line), true);
  doc.Redo();
  EXPECT_EQ(doc.SearchItem(line, false), nullptr);
  doc.Undo();  // the deletion
  EXPECT_EQ(Item(line).Color(), 0xFF000000u);

  // A command whose item is gone does nothing.
  Item(box).SetColor(0xFF00FF00);
  doc.Undo();
  doc.DeleteItem(&Item(box), true);
  EXPECT_TRUE(doc.IsRedoEmpty());
  doc.Redo();
  EXPECT_EQ(doc.SearchItem(box, false), nullptr);
}

TEST_F(UndoTest, ConnectorsLeaveWithTheirItemInOneGroup)
{
  TTestPoint* a = doc.AddTestPoint(1000, 1000);
  TTestPoint* b = doc.AddTestPoint(5000, 1000);
  auto* link = Connect(doc, a->InID(), b->InID());
  auto* other = Connect(doc, b->InID(), line);
  const std::int32_t aID = a->InID(), linkID = link->InID(), otherID = other->InID();
  doc.SelectItem(a);
  doc.LinkList() = {link, other};
  doc.Clear({TZORClear::cleUndoRedo}, false);
  const QByteArray before = ItemsImage(doc);

  doc.DeleteSelection();
  EXPECT_EQ(doc.SearchItem(aID, false), nullptr);
  EXPECT_EQ(doc.SearchItem(linkID, false), nullptr);
  EXPECT_NE(doc.SearchItem(otherID, false), nullptr);  // it does not end on the point
  EXPECT_EQ(doc.SelectionCount(), 0);
  doc.Undo();
  EXPECT_NE(doc.SearchItem(aID, false), nullptr);
  EXPECT_NE(doc.SearchItem(linkID, false), nullptr);
  EXPECT_EQ(ItemsImage(doc).size(), before.size());
  EXPECT_TRUE(doc.IsUndoEmpty());

  // A selected connector of a selected item is deleted once.
  TKVNBaseItem* again = doc.SearchItem(aID, false);
  TKVNBaseItem* againLink = doc.SearchItem(linkID, false);
  doc.SelectItem(again);
  doc.AddToSelection(againLink, false);
  doc.LinkList() = {againLink};
  doc.DeleteSelection();
  EXPECT_EQ(doc.SearchItem(aID, false), nullptr);
  EXPECT_EQ(doc.SearchItem(linkID, false), nullptr);
}

TEST_F(UndoTest, ConnectorTerminatorsUndoThroughTheConnector)
{
  auto* link = Connect(doc, line, box);
  link->SetFromColor(0xFFFF0000);
  link->SetToType(TZORTermType::ttArrow);
  doc.Undo();
  EXPECT_EQ(link->ToType(), TZORTermType::ttNone);
  doc.Undo();
  EXPECT_EQ(link->FromColor(), 0xFFFFFFFFu);  // the settings' terminator fill
  doc.Redo();
  EXPECT_EQ(link->FromColor(), 0xFFFF0000u);
}

TEST_F(UndoTest, NothingIsRecordedWithoutTheUndoOption)
{
  doc.SetOptions({TKorvaneOption::loUniqueID});
  int events = 0;
  doc.SetOnUndoRedoEvent([&](void*, bool, bool) { ++events; });
  Item(line).SetColor(0xFF123456);
  doc.AddFake(itLine);
  doc.DeleteItem(&Item(box), true);
  EXPECT_TRUE(doc.IsUndoEmpty());
  EXPECT_EQ(events, 0);
  doc.Undo();
  EXPECT_EQ(Item(line).Color(), 0xFF123456u);
}

TEST_F(UndoTest, StoredPointsFitTheItemWhenReplayed)
{
  TKVNBaseItem& p = Item(poly);
  p.ResizeMove(TZORMoveOpt::moAll, true, 100, 100, -1, -1);  // records all three points
  p.DeletePoint(3);
  doc.Undo();
  EXPECT_EQ(p.NumPoints(), 3);  // a free kind takes the stored list whole
  TKVNBaseItem& l = Item(line);
  TKVNBasePosCmd::AddCommand(l, 8, 2);
  l.SetBase(2, 1, 1);
  doc.Undo();
  EXPECT_EQ(l.GetPoint(2), (TZORPto{9000, 4000}));
}

// ---------------------------------------------------------------- steps that raise, and the last ids

namespace {

// A document whose kept copies of deleted items can be made to fail: the
// next FailingReads recreations read their item into the list, then raise,
// as a damaged copy or a full memory would half-way.
class TFailingCopyDocument : public TTestDocument {
public:
  void CreateElementFromStream(QIODevice& aStream) override
  {
    TTestDocument::CreateElementFromStream(aStream);
    if (FailingReads > 0) {
      --FailingReads;
      throw EZORReadError(QStringLiteral("the kept copy cannot be read"));
    }
  }
  int FailingReads = 0;
};

// A box whose angle cannot be set while Refuse holds: the command that
// gives its angle back raises as it runs.
class TRefusingBox : public TFakeBox {
public:
  using TFakeBox::TFakeBox;
  void SetAngle(TZORAngle aValue) override
  {
    if (Refuse) throw EZORError(QStringLiteral("the angle cannot be set"));
    TFakeBox::SetAngle(aValue);
  }
  bool Refuse = false;
};

}  // namespace

TEST_F(UndoTest, ItemsComeBackUnderTheirOwnIdsWhenTheDocumentHasNoNewOne)
{
  // A document whose items took the last ids there are: nothing new can be
  // made, but what undo and redo bring back needs no new id.
  TJSONValue json = TJSONValue::parse(doc.GetJsonString(true).toStdString());
  json["Items"][2]["InID"] = TKVNBaseLabel::kMaxItemID - 1;
  TTestDocument top;
  top.LoadDocument(QByteArray::fromStdString(json.dump()), TZORExt::lfJSON, QStringLiteral("top.json"));
  const std::int32_t last = top.AddFakeAt(itLine, {1, 2, 3, 4})->InID();
  ASSERT_EQ(last, TKVNBaseLabel::kMaxItemID);
  EXPECT_THROW(top.AddFake(itText), EZORError);
  const QByteArray made = ItemsImage(top);

  // The creation undone and redone.
  top.Undo();
  ASSERT_EQ(top.SearchItem(last, false), nullptr);
  EXPECT_NO_THROW(top.Redo());
  EXPECT_EQ(ItemsImage(top), made);

  // A deletion of items at the top of the range, undone and redone.
  top.SelectItem(top.SearchItem(last, false));
  top.AddToSelection(top.SearchItem(TKVNBaseLabel::kMaxItemID - 1, false), false);
  top.AddToSelection(top.SearchItem(line, false), false);
  top.DeleteSelection();
  ASSERT_EQ(top.ItemsCount(), 1);
  EXPECT_NO_THROW(top.Undo());
  EXPECT_EQ(ItemsImage(top), made);
  top.Redo();
  EXPECT_EQ(top.ItemsCount(), 1);
  top.Undo();
  EXPECT_EQ(ItemsImage(top), made);
  EXPECT_EQ(top.SearchItem(TKVNBaseLabel::kMaxItemID - 1, false)->ItemType(), itPolyLine);
}

// A step that raises part-way through its group is taken back whole: the
// items are as they were before the attempt, both stacks too, and the step
// can be tried again; the edits after it are recorded as edits.
TEST_F(UndoTest, AStepThatRaisesIsTakenBackWholeAndCanBeTriedAgain)
{
  struct Case {
    const char* what;
    bool redo;
    // One batch whose replay changes or deletes an item first, then
    // recreates one.
    std::function<void(TFailingCopyDocument&, std::int32_t, std::int32_t)> batch;
  };
  const Case cases[] = {
      {"undo of a deletion", false,
       [](TFailingCopyDocument& d, std::int32_t aLine, std::int32_t aBox) {
         d.DeleteItem(d.SearchItem(aBox, false), true);
         d.SearchItem(aLine, false)->SetColor(0xFFFF0000);
       }},
      {"redo of a creation", true,
       [](TFailingCopyDocument& d, std::int32_t aLine, std::int32_t) {
         d.SearchItem(aLine, false)->SetColor(0xFFFF0000);
         d.AddFakeAt(itLine, {5, 6, 7, 8});
       }},
      // Taking back brings the box back between the others.
      {"redo of a deletion from the middle and a creation", true,
       [](TFailingCopyDocument& d, std::int32_t, std::int32_t aBox) {
         d.DeleteItem(d.SearchItem(aBox, false), true);
         d.AddFakeAt(itLine, {5, 6, 7, 8});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFailingCopyDocument d;
    const std::int32_t l = d.AddFakeAt(itLine, {1000, 1000, 9000, 4000})->InID();
    const std::int32_t b = d.AddBox(itRectangle, 2000, 3000, 12000, 8000)->InID();
    d.AddFakeAt(itLine, {3000, 500, 8000, 9000});
    d.Clear({TZORClear::cleUndoRedo}, false);
    const QByteArray start = ItemsImage(d);
    d.BeginUpdate(true);
    c.batch(d, l, b);
    d.EndUpdate();
    const QByteArray done = ItemsImage(d);
    if (c.redo) d.Undo();
    const QByteArray attempt = ItemsImage(d);
    const std::vector<std::int32_t> order = PaintOrderIDs(d);
    const std::size_t undos = d.UndoStack().size(), redos = d.RedoStack().size();

    d.FailingReads = 1;
    EXPECT_THROW(c.redo ? d.Redo() : d.Undo(), EZORReadError);
    EXPECT_EQ(PaintOrderIDs(d), order);
    EXPECT_EQ(ItemsImage(d), attempt);
    EXPECT_EQ(d.UndoStack().size(), undos);
    EXPECT_EQ(d.RedoStack().size(), redos);

    c.redo ? d.Redo() : d.Undo();
    const QByteArray target = c.redo ? done : start;
    EXPECT_EQ(ItemsImage(d), target);
    d.SearchItem(l, false)->SetPenWidth(0.5f);
    d.Undo();
    EXPECT_EQ(ItemsImage(d), target);
  }
}

// A host whose undo-state handler raises while a step is replayed, as the
// command of an item the step brought back is recorded: that item goes,
// and what the step brought back before it stands at its place, whether
// the step is then taken back whole or, the handler raising again, cannot
// be taken back at all.
TEST_F(UndoTest, AHandlerRaisingMidReplayLeavesWhatCameBackAtItsPlace)
{
  const struct {
    const char* what;
    std::set<int> raising;  // the calls of the handler that raise
    bool takenBack;
  } cases[] = {
      {"taken back whole", {2}, true},
      {"neither done nor taken back", {2, 3}, false},
  };
  const auto lines = [](TTestDocument& d) {
    std::vector<std::int32_t> ids;
    for (std::int64_t k = 0; k < 4; ++k)
      ids.push_back(d.AddFakeAt(itLine, {0, k * 3000, 9000, 9000 - k * 3000})->InID());
    d.Clear({TZORClear::cleUndoRedo}, false);
    return ids;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One step deletes the second and the third line; its undo brings the
    // third back, then the second, whose command the handler refuses.
    TTestDocument d, steps;
    const std::vector<std::int32_t> ids = lines(d);
    ASSERT_EQ(lines(steps), ids);
    d.BeginUpdate(true);
    for (TTestDocument* doc : {&d, &steps})
      for (std::size_t k : {1u, 2u}) doc->DeleteItem(doc->SearchItem(ids[k], false), true);
    d.EndUpdate();
    const QByteArray attempt = ItemsImage(d);
    const std::vector<std::int32_t> order = PaintOrderIDs(d);
    int calls = 0;
    d.SetOnUndoRedoEvent([&](void*, bool, bool) {
      if (c.raising.contains(++calls)) throw EZORError(QStringLiteral("the host cannot show the history"));
    });

    EXPECT_THROW(d.Undo(), EZORError);
    if (c.takenBack) {
      EXPECT_EQ(PaintOrderIDs(d), order);
      EXPECT_EQ(ItemsImage(d), attempt);
      EXPECT_FALSE(d.IsUndoEmpty());
      continue;
    }
    // The third line stands where one undo of its own deletion puts it.
    EXPECT_TRUE(d.IsUndoEmpty());
    steps.Undo();
    EXPECT_EQ(PaintOrderIDs(d), PaintOrderIDs(steps));
    EXPECT_EQ(ItemsImage(d), ItemsImage(steps));
  }
}

// A step whose first command raises has nothing to take back: the history
// stays as it was, and the edit after it is recorded as an edit, not as
// part of a replay: on the undo stack, as a group of its own, with the
// redo stack emptied.
TEST_F(UndoTest, AnEditAfterAStepWhoseFirstCommandRaisesIsRecordedAsAnEdit)
{
  for (const bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    TTestDocument d;
    const std::int32_t l = d.AddFakeAt(itLine, {1000, 1000, 9000, 4000})->InID();
    auto* turned = TKVNBaseItem::Create<TRefusingBox>(d, itRectangle);
    d.Clear({TZORClear::cleUndoRedo}, false);
    turned->SetAngle(TZORAngle::ag90);
    if (redo) d.Undo();
    const TZORAngle angle = turned->Angle();
    const std::size_t undos = d.UndoStack().size(), redos = d.RedoStack().size();

    turned->Refuse = true;
    EXPECT_THROW(redo ? d.Redo() : d.Undo(), EZORError);
    EXPECT_EQ(turned->Angle(), angle);
    EXPECT_EQ(d.UndoStack().size(), undos);
    EXPECT_EQ(d.RedoStack().size(), redos);
    turned->Refuse = false;

    d.SearchItem(l, false)->SetColor(0xFFFF0000);
    EXPECT_EQ(d.UndoStack().size(), undos + 1);
    EXPECT_TRUE(d.IsRedoEmpty());
    d.Undo();
    EXPECT_EQ(d.SearchItem(l, false)->Color(), 0xFF000000u);
    EXPECT_EQ(turned->Angle(), angle);
  }
}

// A step that raises and whose taking back raises too leaves no history
// that fits the items: both stacks go, the edit recorded below the step and
// the one undone above it with them, and the error says so.
TEST_F(UndoTest, AStepThatCanBeNeitherDoneNorTakenBackClearsTheHistory)
{
  TFailingCopyDocument d;
  const std::int32_t l = d.AddFakeAt(itLine, {1000, 1000, 9000, 4000})->InID();
  const std::int32_t b = d.AddBox(itRectangle, 2000, 3000, 12000, 8000)->InID();
  d.Clear({TZORClear::cleUndoRedo}, false);
  d.SearchItem(l, false)->SetColor(0xFFFF0000);  // below the failing group
  d.BeginUpdate(true);
  d.DeleteItem(d.SearchItem(b, false), true);
  d.AddFakeAt(itLine, {5, 6, 7, 8});  // undone first: taking that back recreates it
  d.EndUpdate();
  d.SearchItem(l, false)->SetPenWidth(0.5f);  // above it, undone: a redo entry
  const std::int32_t pen = d.SearchItem(l, false)->BasePenWidth();
  d.Undo();
  ASSERT_FALSE(d.IsRedoEmpty());
  std::pair<bool, bool> empties{false, false};
  d.SetOnUndoRedoEvent([&](void*, bool aUndo, bool aRedo) { empties = {aUndo, aRedo}; });

  d.FailingReads = 2;
  try {
    d.Undo();
    ADD_FAILURE() << "the undo did not raise";
  } catch (const EZORError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("the kept copy cannot be read"))) << e.what();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("undo history has been cleared"))) << e.what();
  }
  EXPECT_TRUE(d.IsUndoEmpty());
  EXPECT_TRUE(d.IsRedoEmpty());
  EXPECT_EQ(empties, std::make_pair(true, true));
  // No half-made item stays, and nothing stale is replayed: the colour and
  // the pen width stay as they stand.
  ASSERT_EQ(d.ItemsCount(), 1);
  TKVNBaseItem& kept = *d.GetItem(1);
  EXPECT_EQ(kept.InID(), l);
  const std::int32_t penNow = kept.BasePenWidth();
  EXPECT_NE(penNow, pen);
  d.Redo();
  ASSERT_EQ(d.ItemsCount(), 1);
  EXPECT_EQ(d.GetItem(1)->BasePenWidth(), penNow);
  d.Undo();
  d.Undo();
  ASSERT_EQ(d.ItemsCount(), 1);
  EXPECT_EQ(d.GetItem(1)->Color(), 0xFFFF0000u);
  // The document records again.
  d.GetItem(1)->SetColor(0xFF00FF00);
  EXPECT_FALSE(d.IsUndoEmpty());
  d.Undo();
  EXPECT_EQ(d.GetItem(1)->Color(), 0xFFFF0000u);
}
