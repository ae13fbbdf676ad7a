// Items found by internal id: the document's index answers what a walk of
// the item list in paint order answers (the first item holding the id, nil
// for an id no item holds) after every path that adds, removes, reorders or
// renumbers items: creation, deletion with connectors, undo and redo, paste,
// paint-order and layer changes, clearing, loads in both forms (one that
// fails puts the old items and their index back), and a record read in
// that holds an id already held.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "document/layer.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "support/test_bound_items.h"

#include <set>

namespace {

// The answer of a walk of the list, as SearchItem gave it before the index.
TKVNBaseItem* Walk(const TTestDocument& aDoc, std::int32_t aID)
{
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
    if (aDoc.GetItem(i)->InID() == aID) return aDoc.GetItem(i);
  return nullptr;
}

// Every id in the list, the ids around them and a few far ones find what
// the walk finds.
void ExpectIndexAgrees(TTestDocument& aDoc, const std::set<std::int32_t>& aAlsoAsk = {})
{
  std::set<std::int32_t> ids = aAlsoAsk;
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i) {
    const std::int32_t id = aDoc.GetItem(i)->InID();
    ids.insert({id - 1, id, id + 1});
  }
  ids.insert({0, 4711, TKVNBaseLabel::kMaxItemID});
  for (const std::int32_t id : ids) EXPECT_EQ(aDoc.SearchItem(id, false), Walk(aDoc, id)) << "id " << id;
}

class ItemIndexTest : public DocumentTest {
protected:
  void SetUp() override
  {
    DocumentTest::SetUp();
    doc.AddLayer();
    for (int i = 0; i < 6; ++i) boxes.push_back(doc.AddBaseFlow(10000 + 50000 * i, 10000, 30000, 20000, TZORFlowType::ftProcess));
    for (int i = 0; i + 1 < 6; ++i)
      doc.AddBaseLink(boxes[i]->InID(), boxes[i + 1]->InID(), 7, 15, TZOLinkType::ltDirLine);
    doc.Clear({TZORClear::cleUndoRedo}, false);
  }

  std::vector<TKVNBaseItem*> boxes;
};

}  // namespace

TEST_F(ItemIndexTest, DeletionUndoRedoAndPaintOrder)
{
  ExpectIndexAgrees(doc);
  const std::int32_t gone = boxes[2]->InID();
  // The box goes with its two connectors; undo brings all three back
  // (recreated items read their own ids), redo takes them again.
  doc.DeleteItem(boxes[2], true);
  EXPECT_EQ(doc.SearchItem(gone, false), nullptr);
  ExpectIndexAgrees(doc, {gone});
  doc.Undo();
  ASSERT_NE(doc.SearchItem(gone, false), nullptr);
  ExpectIndexAgrees(doc, {gone});
  doc.Redo();
  ExpectIndexAgrees(doc, {gone});
  doc.Undo();

  // Paint order and layers move items, never their ids.
  doc.SelectItem(doc.SearchItem(gone, false));
  doc.BringToFront();
  doc.SendToBack();
  doc.GetItem(1)->SetLayer(doc.GetLayer(2));
  doc.SetLayerZOrder(true);
  doc.SortItemsZLayer();
  ExpectIndexAgrees(doc);
  doc.DeleteLayer(2);
  ExpectIndexAgrees(doc);

  // Deleting the selection, then undoing it, as one group.
  doc.SelectItem(boxes[0]);
  doc.AddToSelection(boxes[4], false);
  doc.DeleteSelection();
  ExpectIndexAgrees(doc);
  doc.Undo();
  ExpectIndexAgrees(doc);
  EXPECT_EQ(doc.ItemsCount(), 11);
}

TEST_F(ItemIndexTest, PasteAndClear)
{
  doc.SelectItem(boxes[0]);
  doc.AddToSelection(boxes[1], false);
  doc.AddToSelection(doc.GetItem(7), false);  // the connector between them
  doc.CopySelection();
  doc.PasteSelection();
  // The copies take new ids, and the pasted connector finds the copies.
  ASSERT_EQ(doc.ItemsCount(), 14);
  ExpectIndexAgrees(doc);
  std::set<std::int32_t> pastedIDs;
  for (std::int32_t i = 12; i <= 14; ++i) pastedIDs.insert(doc.GetItem(i)->InID());
  for (std::int32_t i = 12; i <= 14; ++i)
    if (auto* link = dynamic_cast<TKVNBaseLink*>(doc.GetItem(i))) {
      auto* from = dynamic_cast<TKVNBaseItem*>(link->FromItem());
      ASSERT_NE(from, nullptr);
      EXPECT_TRUE(pastedIDs.contains(from->InID()));
    }
  // The copies stay selected after the paste: deleted, brought back, gone
  // again.
  doc.DeleteSelection();
  EXPECT_EQ(doc.ItemsCount(), 11);
  ExpectIndexAgrees(doc, pastedIDs);
  doc.Undo();
  EXPECT_EQ(doc.ItemsCount(), 14);
  ExpectIndexAgrees(doc, pastedIDs);
  doc.Redo();
  ExpectIndexAgrees(doc, pastedIDs);

  const std::int32_t first = boxes[0]->InID();
  doc.Clear({TZORClear::cleItems}, false);
  EXPECT_EQ(doc.SearchItem(first, false), nullptr);
  // Ids start again after a clear: the new item holds an old item's id.
  TKVNBaseItem* again = doc.AddBaseRectangle(0, 0, 1000, 1000);
  EXPECT_EQ(doc.SearchItem(again->InID(), false), again);
  ExpectIndexAgrees(doc, {first});
}

TEST_F(ItemIndexTest, LoadsInBothFormsAndAFailedLoad)
{
  QByteArray binary;
  {
    TZORBinaryWriter w(&binary);
    doc.WriteDocument(w);
  }
  const QByteArray json = doc.GetJsonString(true).toUtf8();
  for (const auto& [bytes, format] : {std::pair{binary, TZORExt::lfBin}, std::pair{json, TZORExt::lfJSON}}) {
    SCOPED_TRACE(Ord(format));
    TTestDocument read;
    read.AddBaseRectangle(0, 0, 1000, 1000);  // replaced by the load
    EXPECT_TRUE(read.LoadDocument(bytes, format, QStringLiteral("doc")).isEmpty());
    ASSERT_EQ(read.ItemsCount(), doc.ItemsCount());
    ExpectIndexAgrees(read);
    for (std::int32_t i = 1; i <= read.ItemsCount(); ++i)
      if (auto* link = dynamic_cast<TKVNBaseLink*>(read.GetItem(i))) {
        EXPECT_NE(link->FromItem(), nullptr) << i;
        EXPECT_NE(link->ToItem(), nullptr) << i;
      }
  }

  // A load that fails part-way leaves the document and its lookups as they
  // were.
  std::vector<std::pair<std::int32_t, TKVNBaseItem*>> before;
  for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i) before.emplace_back(doc.GetItem(i)->InID(), doc.GetItem(i));
  EXPECT_THROW(doc.LoadDocument(binary.left(binary.size() - 40), TZORExt::lfBin, QStringLiteral("cut")), EZORError);
  for (const auto& [id, item] : before) EXPECT_EQ(doc.SearchItem(id, false), item) << id;
  ExpectIndexAgrees(doc);
}

TEST_F(ItemIndexTest, AnIdHeldTwiceFindsTheFirstInPaintOrder)
{
  // A load gives a later holder of an id a new one; a record read into the
  // document as it stands can still hold an id twice. Here copies of the
  // first connector (no item refers to a connector).
  TKVNBaseItem* first = doc.GetItem(7);
  const std::int32_t shared = first->InID();
  ReadCopyOf(doc, *first);
  TKVNBaseItem* second = doc.GetItem(doc.ItemsCount());
  ReadCopyOf(doc, *first);
  TKVNBaseItem* third = doc.GetItem(doc.ItemsCount());
  ASSERT_EQ(second->InID(), shared);
  ASSERT_EQ(third->InID(), shared);
  EXPECT_EQ(doc.SearchItem(shared, false), first);
  ExpectIndexAgrees(doc);

  // The first holder goes: the next one in paint order answers, also after
  // the paint order changed; then the last one alone; then none.
  doc.DeleteItem(first, false);
  EXPECT_EQ(doc.SearchItem(shared, false), second);
  doc.SelectItem(third);
  doc.SendToBack();
  EXPECT_EQ(doc.SearchItem(shared, false), third);
  ExpectIndexAgrees(doc, {shared});
  doc.DeleteItem(third, false);
  EXPECT_EQ(doc.SearchItem(shared, false), second);
  ExpectIndexAgrees(doc, {shared});
  doc.DeleteItem(second, false);
  EXPECT_EQ(doc.SearchItem(shared, false), nullptr);
  ExpectIndexAgrees(doc, {shared});
}
