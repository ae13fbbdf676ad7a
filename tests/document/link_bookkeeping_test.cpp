// What the document does for connectors: deleting a shape takes its
// connectors along and one undo brings all back bound; a paste joins pasted
// connectors to the pasted copies or leaves them out; a load drops
// connectors whose ends name nothing, with a warning, and what remains saves
// and loads again in both forms.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "foundation/act.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "support/test_bound_items.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <vector>

using enum TZORItemType;
using enum TZOLinkType;

namespace {

class LinkBookkeepingTest : public DocumentTest {
protected:
  void SetUp() override
  {
    DocumentTest::SetUp();
    a = doc.AddBaseFlow(10000, 10000, 30000, 20000, TZORFlowType::ftProcess);
    b = doc.AddBaseFlow(70000, 50000, 30000, 20000, TZORFlowType::ftDecision);
    c = doc.AddTestPoint(5000, 60000);
    ab = Link(a, b, ltStepLineTwoPto, 7, 15);
    bc = Link(b, c, ltDirLine, 11, 0);
    doc.Clear({TZORClear::cleUndoRedo}, false);
  }

  TTestLink* Link(TKVNBaseItem* aFrom, TKVNBaseItem* aTo, TZOLinkType aType, std::int16_t i, std::int16_t j)
  {
    return dynamic_cast<TTestLink*>(
        doc.Created([&] { return doc.AddBaseLink(aFrom->InID(), aTo->InID(), i, j, aType); }));
  }

  // The connectors beneath the items they join, so that a press on the
  // point, where a connector ends, takes the point.
  void LinksBeneath()
  {
    for (TKVNBaseItem* link : {ab, bc}) {
      doc.SetSelection(link, TZORItemState::isSelected);
      doc.SendToBack();
    }
    doc.ClearSelection(false);
  }

  // A press in the middle of an item, with Shift or without, as the surface
  // gives it.
  void Press(TKVNBaseItem* aItem, bool aShift = false)
  {
    const TZORRect& r = aItem->BoundsRect();
    doc.PickEditor((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, 300,
                   aShift ? TShiftState{TShiftStateItem::ssShift} : TShiftState{}, false);
  }

  std::vector<TTestLink*> Links(TTestDocument& aDoc)
  {
    std::vector<TTestLink*> out;
    for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
      if (auto* l = dynamic_cast<TTestLink*>(aDoc.GetItem(i))) out.push_back(l);
    return out;
  }

  // The items' records in any order: undo brings items back at the end of
  // the paint order.
  static std::vector<QByteArray> Records(TTestDocument& aDoc)
  {
    std::vector<QByteArray> out;
    for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i) {
      QByteArray r;
      TZORBinaryWriter w(&r);
      aDoc.GetItem(i)->Write(w);
      out.push_back(r);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  TKVNBaseItem* a = nullptr;
  TKVNBaseItem* b = nullptr;
  TKVNBaseItem* c = nullptr;
  TTestLink* ab = nullptr;
  TTestLink* bc = nullptr;
};

}  // namespace

TEST_F(LinkBookkeepingTest, DeletingAShapeTakesItsConnectorsAndOneUndoBringsThemBack)
{
  const std::int32_t bID = b->InID(), abID = ab->InID(), bcID = bc->InID();
  const std::vector<QByteArray> before = Records(doc);
  // Neither connector is attached to a selection: they go all the same.
  doc.DeleteItem(b, true);
  EXPECT_EQ(doc.SearchItem(bID, false), nullptr);
  EXPECT_EQ(doc.SearchItem(abID, false), nullptr);
  EXPECT_EQ(doc.SearchItem(bcID, false), nullptr);
  EXPECT_EQ(doc.ItemsCount(), 2);

  doc.Undo();
  EXPECT_EQ(Records(doc), before);
  auto* back = dynamic_cast<TTestLink*>(doc.SearchItem(abID, false));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->Bound());
  EXPECT_EQ(dynamic_cast<TKVNBaseItem*>(back->ToItem()), doc.SearchItem(bID, false));
  EXPECT_TRUE(back->HitTest(500, false, 55000, 40000));

  doc.Redo();
  EXPECT_EQ(doc.ItemsCount(), 2);
  doc.Undo();
  EXPECT_EQ(Records(doc), before);

  // Deleting a connector alone leaves its shapes.
  doc.DeleteItem(doc.SearchItem(abID, false), true);
  EXPECT_NE(doc.SearchItem(bID, false), nullptr);
  EXPECT_EQ(doc.ItemsCount(), 4);
}

TEST_F(LinkBookkeepingTest, DeletingTheSelectionDeletesEachConnectorOnce)
{
  // The shape, selected last, goes first and takes the selected connectors
  // with it; they are not deleted again.
  doc.SelectItem(ab);
  doc.AddToSelection(bc, false);
  doc.AddToSelection(b, false);
  doc.DeleteSelection();
  EXPECT_EQ(doc.ItemsCount(), 2);
  EXPECT_EQ(doc.SelectionCount(), 0);
  doc.Undo();
  EXPECT_EQ(doc.ItemsCount(), 5);
  for (TTestLink* l : Links(doc)) EXPECT_TRUE(l->Bound());
}

TEST_F(LinkBookkeepingTest, PastedConnectorsJoinThePastedCopies)
{
  doc.SelectItem(a);
  doc.AddToSelection(b, false);
  doc.AddToSelection(ab, false);
  doc.AddToSelection(bc, false);  // its point end is not copied
  doc.CopySelection();
  doc.PasteSelection();

  EXPECT_EQ(doc.ItemsCount(), 5 + 3);
  EXPECT_EQ(doc.SelectionCount(), 3);
  const std::vector<TTestLink*> links = Links(doc);
  ASSERT_EQ(links.size(), 3u);
  TTestLink* pasted = links.back();
  ASSERT_TRUE(doc.IsSelected(pasted));
  auto* from = dynamic_cast<TKVNBaseItem*>(pasted->FromItem());
  auto* to = dynamic_cast<TKVNBaseItem*>(pasted->ToItem());
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  EXPECT_NE(from, a);
  EXPECT_NE(to, b);
  EXPECT_TRUE(doc.IsSelected(from));
  EXPECT_TRUE(doc.IsSelected(to));
  EXPECT_EQ(from->GetPoint(1), (TZORPto{12000, 12000}));  // moved by the paste offset
  // The route follows the pasted shapes.
  pasted->Recalc(2);
  EXPECT_EQ(pasted->GetLinkPoint(1), (TZORPto{57000, 22000}));
  // The originals keep their connector.
  EXPECT_EQ(dynamic_cast<TKVNBaseItem*>(ab->ToItem()), b);

  // Undoing the paste is not asked for here; a second paste makes copies
  // again.
  doc.PasteSelection();
  EXPECT_EQ(Links(doc).size(), 4u);
}

TEST_F(LinkBookkeepingTest, EachPastedConnectorJoinsTheCopiesOfItsOwnEnds)
{
  const std::vector<TKVNBaseItem*> copied{bc, a, ab, c, b};
  for (TKVNBaseItem* item : copied) doc.AddToSelection(item, false);
  doc.CopySelection();
  doc.PasteSelection();
  ASSERT_EQ(doc.ItemsCount(), 10);
  // Every item is copied: the copies stack as their originals.
  const auto copyOf = [&](TKVNBaseItem* aItem) { return doc.GetItem(6 + doc.ItemIndex(aItem)); };
  const auto joins = [&](TKVNBaseItem* aLink, TKVNBaseItem* aFrom, TKVNBaseItem* aTo) {
    auto* link = dynamic_cast<TTestLink*>(aLink);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->FromID(), aFrom->InID());
    EXPECT_EQ(link->ToID(), aTo->InID());
    EXPECT_EQ(dynamic_cast<TKVNBaseItem*>(link->FromItem()), aFrom);
    EXPECT_EQ(dynamic_cast<TKVNBaseItem*>(link->ToItem()), aTo);
  };
  joins(copyOf(ab), copyOf(a), copyOf(b));
  joins(copyOf(bc), copyOf(b), copyOf(c));
  joins(ab, a, b);
  joins(bc, b, c);
}

TEST_F(LinkBookkeepingTest, APastedConnectorToAnIdTwoCopiedItemsHoldJoinsTheFirstOnesCopy)
{
  // A clipboard made elsewhere: the point's record carries the first
  // shape's id.
  const auto record = [](TKVNBaseItem* aItem) {
    QByteArray bytes;
    TZORBinaryWriter w(&bytes);
    aItem->WriteData(w);
    return bytes;
  };
  QByteArray point = record(c);
  const std::int32_t shared = a->InID();
  point.replace(4, 4, reinterpret_cast<const char*>(&shared), 4);  // after the type code, little-endian
  const std::int32_t count = 4;
  doc.SetClipboardStream(QByteArray(reinterpret_cast<const char*>(&count), 4) + record(a) + point + record(b) +
                         record(ab));
  doc.PasteSelection();

  ASSERT_EQ(doc.ItemsCount(), 9);
  auto* pasted = dynamic_cast<TTestLink*>(doc.GetItem(9));
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(dynamic_cast<TKVNBaseItem*>(pasted->FromItem()), doc.GetItem(6));
  EXPECT_EQ(dynamic_cast<TKVNBaseItem*>(pasted->ToItem()), doc.GetItem(8));
}

// However its two ends came to be selected, a copy carries the connector
// between them, as a band over them selects it: picked with a click and a
// Shift-click the boxes show it selected without its being in the
// selection. The paste joins it to the pasted copies. A connector with one
// end copied stays behind.
TEST_F(LinkBookkeepingTest, ACopyCarriesEveryConnectorWhoseTwoEndsItCopies)
{
  struct TWay {
    const char* Name;
    std::function<void()> Select;
    std::vector<TKVNBaseItem*> Ends;  // what is selected, connectors aside
    std::vector<TTestLink*> Carried;
  };
  LinksBeneath();
  const std::vector<TWay> ways = {
      {"a click and a Shift-click", [&] { Press(a); Press(b, true); }, {a, b}, {ab}},
      {"a band around both, the connector inside it",
       [&] {
         doc.PickEditor(9000, 9000, 300, {}, false);
         doc.UpEditor(101000, 71000);
       },
       {a, b}, {ab}},
      {"one by one by the host", [&] { doc.AddToSelection(b, false); doc.AddToSelection(a, true); }, {a, b}, {ab}},
      {"all three ends with Shift", [&] { Press(c); Press(a, true); Press(b, true); }, {a, b, c}, {ab, bc}},
      {"a box and the point: no connector between them", [&] { Press(a); Press(c, true); }, {a, c}, {}},
      // A connector in the selection itself is copied once, as selected.
      {"the boxes and the connector between them, by the host",
       [&] {
         for (TKVNBaseItem* item : std::initializer_list<TKVNBaseItem*>{a, ab, b}) doc.AddToSelection(item, false);
       },
       {a, b}, {ab}},
      {"one connector of two with the three ends, by the host",
       [&] {
         for (TKVNBaseItem* item : std::initializer_list<TKVNBaseItem*>{a, ab, b, c}) doc.AddToSelection(item, false);
       },
       {a, b, c}, {ab, bc}},
      {"both connectors first, then their three ends, by the host",
       [&] {
         for (TKVNBaseItem* item : std::initializer_list<TKVNBaseItem*>{bc, ab, c, b, a})
           doc.AddToSelection(item, false);
       },
       {a, b, c}, {ab, bc}},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.Name);
    TAct::Reset();
    doc.ClearSelection(false);
    way.Select();
    std::vector<TKVNBaseItem*> ends;
    for (std::int32_t i = 1; i <= doc.SelectionCount(); ++i)
      if (dynamic_cast<TTestLink*>(doc.GetSelection(i)) == nullptr) ends.push_back(doc.GetSelection(i));
    ASSERT_THAT(ends, testing::UnorderedElementsAreArray(way.Ends));
    const std::int32_t held = doc.ItemsCount();
    doc.CopySelection();
    TZORBinaryReader reader(doc.ClipboardStream(), QStringLiteral("clipboard"));
    EXPECT_EQ(reader.ReadInt32(), static_cast<std::int32_t>(way.Ends.size() + way.Carried.size()));

    // The copies are pasted in the paint order of their originals.
    std::vector<TKVNBaseItem*> copied(way.Ends.begin(), way.Ends.end());
    copied.insert(copied.end(), way.Carried.begin(), way.Carried.end());
    std::sort(copied.begin(), copied.end(),
              [this](TKVNBaseItem* x, TKVNBaseItem* y) { return doc.ItemIndex(x) < doc.ItemIndex(y); });
    doc.PasteSelection();
    ASSERT_EQ(doc.ItemsCount(), held + static_cast<std::int32_t>(copied.size()));
    const auto copyOf = [&](const TKVNBaseItem* aOriginal) -> TKVNBaseItem* {
      const auto at = std::find(copied.begin(), copied.end(), aOriginal);
      return at == copied.end() ? nullptr : doc.GetItem(held + 1 + static_cast<std::int32_t>(at - copied.begin()));
    };
    const auto item = [](IZORLink* aEnd) { return dynamic_cast<TKVNBaseItem*>(aEnd); };
    for (TTestLink* original : way.Carried) {
      auto* pasted = dynamic_cast<TTestLink*>(copyOf(original));
      ASSERT_NE(pasted, nullptr);
      EXPECT_EQ(item(pasted->FromItem()), copyOf(item(original->FromItem())));
      EXPECT_EQ(item(pasted->ToItem()), copyOf(item(original->ToItem())));
      EXPECT_TRUE(doc.IsSelected(pasted));
    }
    // The paste leaves its items selected.
    doc.DeleteSelection();
    ASSERT_EQ(doc.ItemsCount(), held);
  }

  // The connector an undo brings back, or a load reads, goes as well: the
  // two flow shapes are copied with the connector between them.
  const auto copiedWithTheShapes = [](TTestDocument& aDoc) {
    aDoc.ClearSelection(false);
    for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
      if (aDoc.GetItem(i)->ItemType() == itFlow) aDoc.AddToSelection(aDoc.GetItem(i), false);
    aDoc.CopySelection();
    TZORBinaryReader reader(aDoc.ClipboardStream(), QStringLiteral("clipboard"));
    return reader.ReadInt32();
  };
  doc.SetSelection(a, TZORItemState::isSelected);
  doc.DeleteSelection();
  ASSERT_EQ(copiedWithTheShapes(doc), 1) << "the connector went with its shape";
  doc.Undo();
  EXPECT_EQ(copiedWithTheShapes(doc), 3) << "undone";
  TTestDocument loaded;
  ASSERT_TRUE(loaded.LoadDocument(DocumentBytes(doc), TZORExt::lfBin, QStringLiteral("loaded")).isEmpty());
  EXPECT_EQ(copiedWithTheShapes(loaded), 3) << "loaded";
}

// A connector is drawn selected while one of its ends is selected, and no
// longer once neither is: also when its box is taken out of the selection
// with a Shift-click. It is never itself in the selection.
TEST_F(LinkBookkeepingTest, AConnectorShowsSelectedOnlyWhileAnEndIsSelected)
{
  struct TStep {
    const char* Name;
    TKVNBaseItem* Item;
    bool Shift;
    bool AB, BC;  // drawn selected after it
  };
  const TStep steps[] = {
      {"a clicked", a, false, true, false},
      {"c added with Shift", c, true, true, true},
      {"a taken out with Shift", a, true, false, true},
      {"c taken out with Shift", c, true, false, false},
      {"b clicked", b, false, true, true},
      {"a added with Shift", a, true, true, true},
      {"b taken out with Shift", b, true, true, false},
  };
  const auto drawn = [](const TTestLink* aLink) { return aLink->State() == TZORItemState::isSelected; };
  LinksBeneath();
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.Name);
    Press(s.Item, s.Shift);
    EXPECT_EQ(drawn(ab), s.AB);
    EXPECT_EQ(drawn(bc), s.BC);
    EXPECT_FALSE(doc.IsSelected(ab));
    EXPECT_FALSE(doc.IsSelected(bc));
  }
}

TEST_F(LinkBookkeepingTest, AConnectorCopiedWithoutItsEndsIsLeftOut)
{
  doc.SelectItem(ab);
  doc.CopySelection();
  doc.PasteSelection();
  EXPECT_EQ(doc.ItemsCount(), 5);
  EXPECT_EQ(doc.SelectionCount(), 0);
  EXPECT_EQ(Links(doc).size(), 2u);
}

TEST_F(LinkBookkeepingTest, LoadingDropsConnectorsWhoseEndsDoNotResolve)
{
  // A file whose connector names an item that is not there and another that
  // ends on a line: both go, with a warning each; the rest loads and saves.
  TKVNBaseItem* line = doc.AddBaseLine(0, 0, 10000, 0);
  ab->SetToID(4711);
  bc->SetToID(line->InID());
  for (const TZORExt format : {TZORExt::lfBin, TZORExt::lfJSON}) {
    SCOPED_TRACE(Ord(format));
    const QByteArray file = format == TZORExt::lfBin ? DocumentBytes(doc) : doc.GetJsonString(true).toUtf8();
    TTestDocument read;
    const QStringList warnings = read.LoadDocument(file, format, QStringLiteral("damaged"));
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("4711"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].contains(QString::number(line->InID()))) << warnings[1].toStdString();
    EXPECT_TRUE(Links(read).empty());
    EXPECT_EQ(read.ItemsCount(), 4);
    // What remains writes and reads again.
    TTestDocument again;
    EXPECT_TRUE(again.LoadDocument(DocumentBytes(read), TZORExt::lfBin, QStringLiteral("again")).isEmpty());
  }

  // Saving a document that holds such a connector does not fail: the stored
  // ids are written.
  EXPECT_NO_THROW(DocumentBytes(doc));
  EXPECT_NO_THROW(doc.GetJsonString(false));
}

TEST_F(LinkBookkeepingTest, ConnectorsReloadBoundWithTheirRoutes)
{
  ab->SetToType(TZORTermType::ttArrow);
  for (const TZORExt format : {TZORExt::lfBin, TZORExt::lfJSON}) {
    SCOPED_TRACE(Ord(format));
    const QByteArray file = format == TZORExt::lfBin ? DocumentBytes(doc) : doc.GetJsonString(true).toUtf8();
    TTestDocument read;
    EXPECT_TRUE(read.LoadDocument(file, format, QStringLiteral("good")).isEmpty());
    ASSERT_EQ(Links(read).size(), 2u);
    for (TTestLink* l : Links(read)) EXPECT_TRUE(l->Bound());
    EXPECT_EQ(Links(read)[0]->GetLinkPoint(2), (TZORPto{55000, 60000}));
    EXPECT_EQ(Links(read)[0]->BoundsRect(), ab->BoundsRect());
    EXPECT_EQ(DocumentBytes(read), DocumentBytes(doc));
  }
}

TEST_F(LinkBookkeepingTest, ConnectorsOfFarShapesKeepTheirCoordinatesInJson)
{
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  const std::int64_t far = 7'000'000'000;
  TKVNBaseItem* p = doc.AddTestPoint(far, far);
  TKVNBaseItem* q = doc.AddTestPoint(far + 90000, far + 40000);
  TTestLink* arc = Link(p, q, ltArc, 0, 0);
  TTestLink* round = Link(p, q, ltRoundCorner, 0, 0);
  TTestDocument read;
  read.LoadDocument(doc.GetJsonString(true).toUtf8(), TZORExt::lfJSON, QStringLiteral("far"));
  const std::vector<TTestLink*> links = Links(read);
  ASSERT_EQ(links.size(), 4u);
  EXPECT_EQ(links[2]->ArcCenterX(), arc->ArcCenterX());
  EXPECT_EQ(links[2]->ArcRadius(), arc->ArcRadius());
  EXPECT_EQ(links[3]->GetLinkPoint(14), round->GetLinkPoint(14));
  EXPECT_GT(links[3]->GetLinkPoint(14).bX, std::int64_t{1} << 32);
}
