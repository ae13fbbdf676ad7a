// Batches, item change reports and the recalculation queue.

#include "document/document_test_fixture.h"

#include "document/layer.h"
#include "document/measure.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using enum TZORItemType;
using enum TKorvaneState;

namespace {
// Returns the group id of each recorded command, oldest first. Commands that share an id belong to
// one undo step.
std::vector<std::int32_t> Groups(const TKVNBaseLabel& aDoc)
{
  std::vector<std::int32_t> ids;
  for (const auto& cmd : aDoc.UndoStack()) ids.push_back(cmd->UndRedID());
  return ids;
}
}  // namespace

// Three items are added and changed, yet nobody is told until EndUpdate. Then the surface and the
// preview each get one notice, code 6, and the inspector gets none.
TEST_F(DocumentTest, ABatchEndsWithOneRepaintAndOneUndoGroup)
{
  AttachAll();
  doc.BeginUpdate(true);
  for (TZORItemType t : {itLine, itRectangle, itCircle}) doc.AddFake(t)->ChangeVisible();
  EXPECT_THAT(surface.Codes(), IsEmpty());
  doc.EndUpdate();

  ASSERT_THAT(surface.Codes(), ElementsAre(6));
  EXPECT_EQ(surface.fNotices[0].Value.fInt1, 1);  // Update is set while the batch closes
  EXPECT_THAT(preview.Codes(), ElementsAre(6));
  EXPECT_THAT(inspector.Codes(), IsEmpty());
  EXPECT_FALSE(doc.Update());
  EXPECT_EQ(doc.States(), TKorvaneStateOptions{lsModified});  // only the record of a change stays

  // Three create commands in one group; each later single edit is a group of its own.
  doc.AddFake(itLine);
  doc.AddFake(itLine);
  const std::vector<std::int32_t> g = Groups(doc);
  // An assertion and not an expectation, because the lines below index up to g[4].
  ASSERT_EQ(g.size(), 5u);
  EXPECT_EQ(g[0], g[1]);
  EXPECT_EQ(g[1], g[2]);
  EXPECT_NE(g[3], g[2]);
  EXPECT_NE(g[4], g[3]);
}

TEST_F(DocumentTest, TheClosingNoticeDependsOnWhatTheBatchChanged)
{
  // The closing notice is at most one. A measure change sends 3 even when no paint was asked for,
  // and it takes the place of the 6 a visible change would send. A visible change alone sends 6
  // only if the batch was opened with paintOnEnd.
  struct Case {
    const char* name;
    bool paintOnEnd;
    bool visibleChange;
    bool measureChange;
    std::vector<std::uint8_t> heard;
  };
  const Case cases[] = {
      {"nothing changed", true, false, false, {}},
      {"a visible change", true, true, false, {6}},
      {"a visible change, no paint asked", false, true, false, {}},
      {"the measures changed", true, true, true, {3}},
      {"the measures changed, no paint asked", false, true, true, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingObserver view{TZOObserverKind::okSurface};
    TTestDocument d;
    d.Attach(&view);
    TFakeItem* item = d.AddFake(itRectangle);
    // The item is made before the batch, and whatever its creation reported is dropped here, so
    // that only the batch itself is measured.
    view.Forget();

    d.BeginUpdate(c.paintOnEnd);
    if (c.visibleChange) item->ChangeVisible();
    if (c.measureChange) d.NotifyObservers(TZONotice::noSheetChanged);  // held back until the batch closes
    EXPECT_THAT(view.Codes(), IsEmpty());
    d.EndUpdate();
    EXPECT_EQ(view.Codes(), c.heard);
    // Closing clears the pending states even when nothing was sent. Only the modified mark may
    // remain, set when the item was added.
    EXPECT_TRUE((d.States() - TKorvaneStateOptions{lsModified}).Empty());
  }
}

TEST_F(DocumentTest, BatchesDoNotNest)
{
  AttachAll();
  TFakeItem* item = doc.AddFake(itRectangle);
  ForgetAll();

  doc.BeginUpdate(true);
  // The second call opens no inner level and nothing is counted, so one EndUpdate is enough to
  // close the batch.
  doc.BeginUpdate(true);
  doc.AddFake(itLine);
  doc.AddFake(itLine);
  item->ChangeVisible();
  doc.EndUpdate();  // the inner end closes the batch
  EXPECT_THAT(surface.Codes(), ElementsAre(6));
  EXPECT_FALSE(doc.States().Contains(lsUpdating));

  // What follows is no longer batched: each command is a group of its own,
  // and the change waits for the next closing notice.
  doc.AddFake(itLine);
  item->ChangeVisible();
  // Outside a batch this notice goes out at once as code 3, while the visible change above stays
  // pending until the next EndUpdate sends 6, although no batch is open.
  doc.NotifyObservers(TZONotice::noSheetChanged);
  EXPECT_THAT(surface.Codes(), ElementsAre(6, 3));
  doc.EndUpdate();
  EXPECT_THAT(surface.Codes(), ElementsAre(6, 3, 6));

  // In order: the rectangle from before the batch, the two lines inside it, which share an id, and
  // the line added after it.
  const std::vector<std::int32_t> g = Groups(doc);
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[1], g[2]);
  EXPECT_NE(g[3], g[2]);
}

// Geometry changes are queued during a batch, with lsCalc showing that work is waiting. The line
// is reported twice with the arc in between, so the queue has to spot a repeat that is not the
// last entry. Each item is recalculated once, with the value 2.
TEST_F(DocumentTest, AnItemChangedTwiceInABatchIsRecalculatedOnceWhenItCloses)
{
  AttachAll();
  TFakeItem* item = doc.AddFake(itLine);
  TFakeItem* other = doc.AddFake(itArc);
  doc.BeginUpdate(true);
  item->ChangeGeometry();
  other->ChangeGeometry();
  item->ChangeGeometry();
  EXPECT_THAT(item->fRecalcs, IsEmpty());
  EXPECT_TRUE(doc.States().Contains(lsCalc));
  doc.EndUpdate();

  EXPECT_THAT(item->fRecalcs, ElementsAre(2));
  EXPECT_THAT(other->fRecalcs, ElementsAre(2));
  EXPECT_THAT(surface.Codes(), ElementsAre(6));
  EXPECT_FALSE(doc.States().Contains(lsCalc));

  // The queue is empty afterwards.
  doc.RecalcQueued();
  EXPECT_THAT(item->fRecalcs, ElementsAre(2));
}

TEST_F(DocumentTest, ItemChangeReportsByKind)
{
  struct Case {
    int kind;
    bool update;  // the document's Update flag is set
    std::vector<std::uint8_t> heard;
    std::vector<std::uint8_t> recalcs;
    TKorvaneStateOptions states;
  };
  // Without Update, kinds 1 to 3 only leave states behind for a later close. With it, they notify
  // at once, and kind 3 also recalculates but leaves lsUpdate set. Kind 4 recalculates directly
  // and notifies nobody in either case, and kind 0 just marks the document.
  const Case cases[] = {
      {0, false, {}, {}, {lsModified}},
      {1, false, {}, {}, {lsModified, lsUpdate}},
      {1, true, {6}, {}, {lsModified}},
      {2, false, {}, {}, {lsModified, lsUpdateMeasure}},
      {2, true, {3}, {}, {lsModified}},
      {3, false, {}, {}, {lsModified, lsUpdate, lsCalc}},
      {3, true, {6}, {2}, {lsModified, lsUpdate}},
      {4, false, {}, {2}, {lsModified}},
      {4, true, {}, {2}, {lsModified}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.update ? " with Update" : ""));
    TRecordingObserver view{TZOObserverKind::okSurface};
    TTestDocument d;
    TFakeItem* item = d.AddFake(itLine);
    // This must come before Attach, because EndUpdateSelection sends notices of its own.
    if (c.update) d.EndUpdateSelection();  // leaves Update set
    d.Attach(&view);
    view.Forget();

    // The kind is kept as an int in the table because a std::uint8_t would print as a character in
    // the trace.
    d.ItemChanged(static_cast<std::uint8_t>(c.kind), item);
    EXPECT_EQ(view.Codes(), c.heard);
    EXPECT_EQ(item->fRecalcs, c.recalcs);
    EXPECT_EQ(d.States(), c.states);
  }
}

TEST_F(DocumentTest, AnItemOnAHiddenLayerIsRecalculatedAtOnce)
{
  AttachAll();
  TFakeItem* item = doc.AddFake(itLine);
  // The new set replaces the old options, so the layer is left with printing only and is no longer
  // shown.
  doc.GetLayer(1)->SetOptions({TZOLayerOp::lopPrint});
  doc.BeginUpdate(true);
  item->ChangeGeometry();
  // Still inside the batch, yet already recalculated: the item skips the queue, and closing the
  // batch neither repeats the work nor repaints for it.
  EXPECT_THAT(item->fRecalcs, ElementsAre(2));
  item->ChangeVisible();
  doc.EndUpdate();
  EXPECT_THAT(surface.Codes(), IsEmpty());
  EXPECT_THAT(item->fRecalcs, ElementsAre(2));
}

TEST_F(DocumentTest, ClosingAPasteSelectsAndRepaints)
{
  AttachAll();
  TKVNBaseItem* line = doc.AddBaseLine(0, 0, 1000, 0);
  doc.AddToSelection(line, false);
  doc.EndUpdateSelection();
  // The selection notice 8 comes before the repaint 6, and the inspector hears only the first.
  // Unlike EndUpdate, this call leaves Update set, so later item changes notify at once.
  EXPECT_THAT(surface.Codes(), ElementsAre(8, 6));
  EXPECT_THAT(inspector.Codes(), ElementsAre(8));
  EXPECT_EQ(surface.fNotices[1].Value.fInt1, 1);
  EXPECT_TRUE(doc.Update());  // stays set
  EXPECT_FALSE(doc.Modified());

  // One text alone: the views are told a text is selected, and nothing else.
  TRecordingObserver view{TZOObserverKind::okSurface};
  TTestDocument d;
  d.Attach(&view);
  view.Forget();
  d.AddToSelection(d.AddBaseText(0, 0), false);
  d.EndUpdateSelection();
  EXPECT_THAT(view.Codes(), ElementsAre(18));
}

TEST_F(DocumentTest, RefreshAndUpdateEditingNotifyAtOnce)
{
  AttachAll();
  doc.Refresh();
  ASSERT_THAT(surface.Codes(), ElementsAre(6));
  EXPECT_EQ(surface.fNotices[0].Value.fInt1, 1);
  // Update is set while the notice is sent, as its value 1 shows, and cleared again afterwards.
  EXPECT_FALSE(doc.Update());
  doc.UpdateEditing(true);
  EXPECT_THAT(surface.Codes(), ElementsAre(6, 4));
  EXPECT_THAT(inspector.Codes(), ElementsAre(4));
}

TEST_F(DocumentTest, NewItemsTakeIdsAndStartOnTheBaseLayer)
{
  // A second layer gives the check on the base layer a meaning: with one layer, any choice would
  // pass.
  TKVNLayer* second = TKVNLayer::Create(doc, QStringLiteral("Second"), 0xFF0000FF, 0xFF00FF00);
  doc.SetModified(false);
  ASSERT_EQ(doc.GetLayer(2), second);

  TFakeItem* a = doc.AddFake(itLine);
  TFakeItem* b = doc.AddFake(itLine);
  EXPECT_EQ(a->InID(), 1);
  EXPECT_EQ(b->InID(), 2);
  EXPECT_EQ(a->ID(), "Line001");
  EXPECT_EQ(a->NumPoints(), 2);
  EXPECT_EQ(a->Layer(), doc.GetLayer(1));
  EXPECT_EQ(a->Color(), 0xFF000000u);
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(doc.GetItem(2), b);

  // While reading, the reader gives the id.
  doc.IncludeState(lsReading);
  EXPECT_EQ(doc.AddFake(itLine)->InID(), 0);
  doc.ExcludeState(lsReading);
  // The item made while reading took no number from the counter, so the next id is still 3 after
  // the two ordinary items.
  EXPECT_EQ(doc.NextID(), 3);

  // Without undo recording no command is kept.
  doc.SetOptions({TKorvaneOption::loUniqueID});
  const auto recorded = doc.UndoStack().size();
  doc.AddFake(itLine);
  EXPECT_EQ(doc.UndoStack().size(), recorded);
}

TEST_F(DocumentTest, PreviewCopiesStayOutOfTheItemsAndTheHistory)
{
  // The last argument makes the item a preview copy. It goes into a list of its own, also counted
  // from one, and leaves the item list, the undo history and the modified mark alone.
  TFakeItem* copy = TKVNBaseItem::Create<TFakeItem>(doc, itText, true);
  EXPECT_EQ(doc.ItemsCount(), 0);
  EXPECT_EQ(doc.GetPreview(1), copy);
  EXPECT_TRUE(doc.IsUndoEmpty());
  EXPECT_FALSE(doc.Modified());
}

TEST_F(DocumentTest, StatesAboveFifteenAreIgnored)
{
  // The cast makes a state one past the highest accepted number. It must be dropped without
  // setting any other state.
  doc.IncludeState(static_cast<TKorvaneState>(16));
  EXPECT_TRUE(doc.States().Empty());
  doc.IncludeState(lsPrint);
  EXPECT_TRUE(doc.States().Contains(lsPrint));
  doc.ExcludeState(lsPrint);
  EXPECT_TRUE(doc.States().Empty());
}
