// Construction, New and the clearing of a document's parts.

#include "document/document_test_fixture.h"

#include "document/counter.h"
#include "document/data.h"
#include "document/dim_style.h"
#include "document/layer.h"
#include "document/measure.h"
#include "document/value_list.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using enum TZORClear;
using enum TZORItemType;

// Layers and styles count from 1, so GetLayer(1) is the first. Setting up these defaults must
// leave no trace: the document is unmodified, the undo history is empty and the next number to
// give out is still 1.
TEST_F(DocumentTest, ANewDocumentHasOneLayerOneStyleAndTheDefaultSheet)
{
  EXPECT_EQ(doc.LayersCount(), 1);
  EXPECT_EQ(doc.ActiveLayer(), doc.GetLayer(1));
  EXPECT_EQ(doc.GetLayer(1)->Name(), "Default");
  EXPECT_EQ(doc.GetLayer(1)->Color(), 0xFF000000u);
  EXPECT_EQ(doc.GetLayer(1)->BackColor(), 0xFFFFFFFFu);
  ASSERT_EQ(doc.DimStylesCount(), 1);
  EXPECT_EQ(doc.ActiveDimStyle()->Name(), "Default");
  EXPECT_EQ(doc.ActiveDimStyle()->ID(), 1);
  EXPECT_EQ(doc.ActiveDimStyle()->DimColor(), 0xFF808080u);
  EXPECT_EQ(doc.Options(), (TKorvaneOptions{TKorvaneOption::loUniqueID, TKorvaneOption::loUndoRedo}));
  EXPECT_EQ(doc.Units(), TZORUnits::unMM);
  EXPECT_EQ(doc.EditorMode(), TZOREditorMode::emLabelling);
  EXPECT_TRUE(doc.Editable());
  EXPECT_EQ(doc.IdxLayerBack(), -1);
  EXPECT_EQ(doc.Measure()->LabelName(), "My label");
  EXPECT_EQ(doc.Measure()->GetSize(TZORMeasureType::mtLabelWidth, false), 60000);
  EXPECT_FALSE(doc.Modified());
  EXPECT_TRUE(doc.States().Empty());
  EXPECT_EQ(doc.NextID(), 1);
}

TEST_F(DocumentTest, NewLeavesAnEmptyDocumentWithItsDefaults)
{
  // One of each kind that New has to drop: a second layer, a second style, a counter and an item.
  TKVNLayer::Create(doc);
  TKVNDimStyle::Create(doc, QStringLiteral("Mine"), 0xFF000000, 0xFF000000, true, true);
  TKVNCounter::Create(doc)->SetName(QStringLiteral("n"));
  doc.AddFake(itLine);
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.SetEditorMode(TZOREditorMode::emLabelling);
  // Without history here, the IsUndoEmpty check after New would prove nothing.
  ASSERT_FALSE(doc.IsUndoEmpty());

  doc.New();
  EXPECT_EQ(doc.LayersCount(), 1);
  EXPECT_EQ(doc.DimStylesCount(), 1);
  EXPECT_EQ(doc.ActiveDimStyle(), doc.GetDimStyle(1));
  EXPECT_EQ(doc.ItemsCount(), 0);
  EXPECT_EQ(doc.CounterCount(), 0);
  EXPECT_TRUE(doc.IsUndoEmpty());
  EXPECT_TRUE(doc.IsRedoEmpty());
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(doc.Measure()->LabelName(), "My label");
  EXPECT_EQ(doc.Measure()->DrawScale(), 1);
  // Numbering starts again at 1, although the item added before New had already taken a number.
  EXPECT_EQ(doc.AddFake(itLine)->InID(), 1);
}

TEST_F(DocumentTest, ClearOnAnEmptyDocumentResetsEditingButReportsNoChange)
{
  AttachAll();
  doc.Clear({cleAll}, true);
  // Code 10 is sent even when there is nothing to clear. Code 8 is missing although painting was
  // asked for, because no selection or item list was emptied.
  EXPECT_THAT(surface.Codes(), ElementsAre(10));
  EXPECT_THAT(inspector.Codes(), IsEmpty());
}

TEST_F(DocumentTest, ClearReportsAnEmptiedSelectionOrItemListOnlyWhenAskedToPaint)
{
  struct Case {
    TZORClearOpts what;
    bool select;
    bool paint;
    std::vector<std::uint8_t> heard;
    int itemsLeft;
  };
  // Code 8 needs both paint and something that was really emptied: clearing the selection with
  // nothing selected gives 10 alone. Clearing counters sends neither code and leaves both items.
  const Case cases[] = {
      {{cleAll}, false, true, {10, 8}, 0},
      {{cleAll}, false, false, {10}, 0},
      {{cleItems}, true, true, {10, 8}, 0},
      {{cleSelection}, true, true, {10, 8}, 2},
      {{cleSelection}, false, true, {10}, 2},
      {{cleSelection}, true, false, {10}, 2},
      {{cleCounters}, true, true, {}, 2},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(row++);
    // Declared before the document so that it is destroyed after it, and the pointer given to
    // Attach stays valid for the document's whole life.
    TRecordingObserver view{TZOObserverKind::okSurface};
    TTestDocument d;
    TKVNBaseItem* a = d.AddFake(itLine);
    d.AddFake(itText);
    if (c.select) d.AddToSelection(a, false);
    d.Attach(&view);
    // Drops whatever was recorded so far, so that only the codes of the Clear below are compared.
    view.Forget();

    d.Clear(c.what, c.paint);
    EXPECT_EQ(view.Codes(), c.heard);
    EXPECT_EQ(d.ItemsCount(), c.itemsLeft);
    // The item is looked at only in rows where the list survives. The counters row is left out
    // because it does not ask for the selection to go.
    if (c.itemsLeft > 0 && !c.what.Contains(cleCounters)) {
      EXPECT_EQ(d.SelectionCount(), 0);
      EXPECT_EQ(a->State(), TZORItemState::isNormal);
    }
  }
}

TEST_F(DocumentTest, ClearingLayersKeepsOrDropsTheBaseLayer)
{
  TKVNLayer* base = doc.GetLayer(1);
  TKVNLayer* second = TKVNLayer::Create(doc, QStringLiteral("2"), 0, 0);
  TKVNLayer* third = TKVNLayer::Create(doc, QStringLiteral("3"), 0, 0);
  doc.Clear({cleLayers}, false);
  EXPECT_EQ(doc.LayersCount(), 1);
  EXPECT_EQ(doc.GetLayer(1), base);

  // The first Clear removed the layers these pointers named, so both are made anew before the base
  // layer is dropped.
  second = TKVNLayer::Create(doc, QStringLiteral("2"), 0, 0);
  third = TKVNLayer::Create(doc, QStringLiteral("3"), 0, 0);
  // cleBaseLayer removes the first layer alone, and the others move up one place: layer 2 becomes
  // 1 and layer 3 becomes 2.
  doc.Clear({cleBaseLayer}, false);
  ASSERT_EQ(doc.LayersCount(), 2);
  EXPECT_EQ(doc.GetLayer(1), second);
  EXPECT_EQ(doc.GetLayer(2), third);
}

TEST_F(DocumentTest, ItemsOfAClearedLayerMoveToTheBaseLayer)
{
  TKVNLayer* base = doc.GetLayer(1);
  TKVNLayer* second = TKVNLayer::Create(doc, QStringLiteral("2"), 0, 0);
  TFakeItem* item = doc.AddFake(itLine);
  item->SetLayer(second);
  // Made through Create with its last argument true instead of through AddFake. Clearing the layer
  // has to move this item as well.
  TFakeItem* copy = TKVNBaseItem::Create<TFakeItem>(doc, itLine, true);
  copy->SetLayer(second);

  doc.Clear({cleLayers}, false);
  EXPECT_EQ(item->Layer(), base);
  EXPECT_EQ(copy->Layer(), base);

  // Dropping the base layer moves its items to the layer that takes its place.
  TKVNLayer* next = TKVNLayer::Create(doc, QStringLiteral("next"), 0, 0);
  doc.Clear({cleBaseLayer}, false);
  EXPECT_EQ(item->Layer(), next);
}

TEST_F(DocumentTest, TheActiveLayerAndStyleFollowTheirObjectOrFallBack)
{
  TKVNLayer::Create(doc, QStringLiteral("2"), 0, 0);
  TKVNLayer* third = TKVNLayer::Create(doc, QStringLiteral("3"), 0, 0);
  ASSERT_TRUE(doc.SetActiveLayer(3));
  TKVNDimStyle::Create(doc, QStringLiteral("s2"), 0, 0, true, false);
  // The last argument makes the new style the active one; "s2" was created with false.
  TKVNDimStyle* s3 = TKVNDimStyle::Create(doc, QStringLiteral("s3"), 0, 0, true, true);
  EXPECT_EQ(doc.ActiveDimStyle(), s3);
  EXPECT_EQ(s3->ID(), 3);

  // Removing the first entries keeps the same layer and style active.
  doc.Clear({cleBaseLayer, cleBaseStyle}, false);
  // The third layer now has index 2, so the active layer has to follow the object: the old index 3
  // would point past the end of the list.
  EXPECT_EQ(doc.ActiveLayer(), third);
  EXPECT_EQ(doc.ActiveDimStyle(), s3);

  // Removing the active ones falls back to the first.
  doc.Clear({cleLayers, cleDimStyles}, false);
  ASSERT_EQ(doc.LayersCount(), 1);
  EXPECT_EQ(doc.ActiveLayer(), doc.GetLayer(1));
  // cleLayers keeps whichever layer is first at that moment. Since the base layer is already gone,
  // that is "2", not "Default".
  EXPECT_EQ(doc.GetLayer(1)->Name(), "2");
  ASSERT_EQ(doc.DimStylesCount(), 1);
  EXPECT_EQ(doc.ActiveDimStyle(), doc.GetDimStyle(1));
  EXPECT_EQ(doc.GetDimStyle(1)->Name(), "s2");
}

TEST_F(DocumentTest, ClearAllKeepsValueListsAndQuestions)
{
  TZOValList::Create(*doc.Data());
  TZOAskField::Create(*doc.Data());
  TKVNCounter::Create(doc);
  // cleAll removes the counter but neither the value list nor the question; each of those goes
  // only with its own flag, as the next two calls show.
  doc.Clear({cleAll}, false);
  EXPECT_EQ(doc.Data()->NumListVal(), 1);
  EXPECT_EQ(doc.Data()->NumQuestions(), 1);
  EXPECT_EQ(doc.CounterCount(), 0);

  doc.Clear({cleValList}, false);
  EXPECT_EQ(doc.Data()->NumListVal(), 0);
  EXPECT_EQ(doc.Data()->NumQuestions(), 1);
  doc.Clear({cleAskList}, false);
  EXPECT_EQ(doc.Data()->NumQuestions(), 0);
}

TEST_F(DocumentTest, ClearingTheHistoryTellsTheUndoEvent)
{
  std::vector<std::pair<bool, bool>> events;
  // The two flags say that undo and redo are empty, not that they are available: adding an item
  // gives false, true, and clearing the history gives true, true.
  doc.SetOnUndoRedoEvent([&events](void*, bool u, bool r) { events.emplace_back(u, r); });
  doc.AddFake(itLine);
  ASSERT_THAT(events, ElementsAre(std::pair{false, true}));
  doc.Clear({cleUndoRedo}, false);
  EXPECT_TRUE(doc.IsUndoEmpty());
  // Only the history goes; the item whose adding it recorded stays in the document.
  EXPECT_EQ(doc.ItemsCount(), 1);
  EXPECT_THAT(events, ElementsAre(std::pair{false, true}, std::pair{true, true}));
  EXPECT_EQ(doc.UndoGroupID(), 0);
}
