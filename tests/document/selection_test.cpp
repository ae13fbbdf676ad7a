// The document's items, layers and selection: lookups, selecting with its
// events and codes, stepping, searching, deleting, paint order, layers,
// dimension styles, symbols and counters.

#include "document/document_test_fixture.h"

#include "document/base_lib_symbol.h"
#include "document/counter.h"
#include "document/dim_style.h"
#include "document/item_services.h"
#include "document/layer.h"
#include "foundation/errors.h"
#include "support/test_lib_symbol.h"

#include <QStringList>

#include <iterator>
#include <string_view>

using ::testing::ElementsAre;
using enum TZORItemType;

namespace {

using SelectionTest = DocumentTest;

// Lists the ids in the order the selection holds them. GetSelection counts from 1, so the loop
// runs up to and including SelectionCount().
std::vector<std::int32_t> SelectionOrder(TKVNBaseLabel& aDoc)
{
  std::vector<std::int32_t> ids;
  for (std::int32_t i = 1; i <= aDoc.SelectionCount(); ++i) ids.push_back(aDoc.GetSelection(i)->InID());
  return ids;
}

}  // namespace

TEST_F(SelectionTest, SelectingTellsTheViewsAndTheHost)
{
  AttachAll();
  std::vector<std::pair<char, std::int32_t>> events;
  // Both handlers write to one list, so the order between a leaving and an arriving item is
  // checked as well as the events themselves.
  doc.SetOnSelectItem([&](void*, TKVNBaseItem* i) { events.emplace_back('+', i->InID()); });
  doc.SetOnUnSelectItem([&](void*, TKVNBaseItem* i) { events.emplace_back('-', i->InID()); });
  TFakeItem* a = doc.AddFake(itLine);
  TFakeItem* text = doc.AddFake(itText);

  doc.SetSelection(a, TZORItemState::isRef);
  EXPECT_EQ(a->State(), TZORItemState::isRef);
  EXPECT_THAT(inspector.Codes(), ElementsAre(8));
  // SetSelection replaces what was selected: the first item falls back to normal. Its leaving is
  // told before the new arrival, hence +1, -1, +2 in the list below.
  doc.SetSelection(text, TZORItemState::isSelected);
  EXPECT_EQ(a->State(), TZORItemState::isNormal);
  EXPECT_EQ(inspector.Codes().back(), 18);
  EXPECT_THAT(events, ElementsAre(std::make_pair('+', 1), std::make_pair('-', 1), std::make_pair('+', 2)));

  // The codes gathered so far are dropped, because ElementsAre matches the whole list and each
  // lookup below is checked for its own code alone.
  ForgetAll();
  EXPECT_EQ(doc.SearchItem(1, true), a);
  EXPECT_THAT(surface.Codes(), ElementsAre(9));
  EXPECT_EQ(doc.Select(), a);
  ForgetAll();
  // No name was set on the item: it answers to one made of its kind and its number in three
  // digits. One name is asked for in capitals and the other, below, in small letters.
  EXPECT_EQ(doc.ElementByID(QStringLiteral("TEXT002"), true), text);
  EXPECT_THAT(surface.Codes(), ElementsAre(8));
  EXPECT_TRUE(doc.IsInSelection(2));
  EXPECT_FALSE(doc.IsSelected(a));
  EXPECT_EQ(doc.SearchItem(QStringLiteral("line001"), false), a);
  // An unknown id gives nullptr even when the found item is to be selected.
  EXPECT_EQ(doc.SearchItem(99, true), nullptr);
  EXPECT_EQ(doc.GetTextObject(), nullptr);  // the fake text has no text interface
}

TEST_F(SelectionTest, StepsSkipHiddenItemsAndStopAtTheEnds)
{
  TKVNLayer* hidden = doc.AddLayer();
  // This set lacks lopVisible, so an item on the layer is hidden although its layer is selectable.
  // The last item below gets the opposite set, visible but not selectable, which leaves only the
  // first and third as stops.
  hidden->SetOptions({TZOLayerOp::lopSelectable});
  TFakeItem* a = doc.AddFake(itLine);
  TFakeItem* h = doc.AddFake(itLine);
  h->SetLayer(hidden);
  TFakeItem* c = doc.AddFake(itLine);
  TFakeItem* d = doc.AddFake(itLine);
  d->SetOptions({TZOLayerOp::lopVisible});

  EXPECT_FALSE(doc.SelectNext());  // nothing selected
  doc.SelectItem(a);
  // The step from the first item passes over the hidden second one and lands on the third.
  ASSERT_TRUE(doc.SelectNext());
  EXPECT_EQ(doc.Select(), c);
  // A step that finds nothing returns false and keeps the selection where it was.
  EXPECT_FALSE(doc.SelectNext());  // c is the last selectable item
  EXPECT_EQ(doc.Select(), c);
  ASSERT_TRUE(doc.SelectPrior());
  EXPECT_EQ(doc.Select(), a);
  EXPECT_FALSE(doc.SelectPrior());
  doc.SelectItem(h);  // not selectable itself: no place to start from
  EXPECT_FALSE(doc.SelectNext());
}

TEST_F(SelectionTest, DeletingTheSelectionTellsOnceAndLeavesNoTrace)
{
  AttachAll();
  TFakeItem* a = doc.AddFake(itLine);
  TFakeItem* b = doc.AddFake(itLine);
  TFakeItem* keep = doc.AddFake(itLine);
  doc.SelectItem(a);
  doc.AddToSelection(b, false);
  std::vector<std::int32_t> left;
  // The handler reads the id from the item itself, so the document has to call it while the item
  // still exists.
  doc.SetOnUnSelectItem([&](void*, TKVNBaseItem* i) { left.push_back(i->InID()); });
  ForgetAll();
  doc.DeleteSelection();
  // Two items go but the inspector gets a single code: the list must hold exactly one 8, not one
  // for each item.
  EXPECT_THAT(inspector.Codes(), ElementsAre(8));
  // The items leave in the reverse of the order they were selected in: 1 then 2 went in, 2 then 1
  // come out.
  EXPECT_THAT(left, ElementsAre(2, 1));
  EXPECT_THAT(PaintOrderIDs(doc), ElementsAre(keep->InID()));
  EXPECT_EQ(doc.SelectionCount(), 0);
  EXPECT_TRUE(doc.Modified());

  doc.SelectItem(keep);
  ForgetAll();
  doc.DeleteItem(keep, true);
  EXPECT_THAT(inspector.Codes(), ElementsAre(8));
  EXPECT_EQ(doc.ItemsCount(), 0);
  // A null item must be passed over quietly; the test only needs the call to return.
  doc.DeleteItem(nullptr, true);
}

TEST_F(SelectionTest, DeletingAPointRebuildsTheGrips)
{
  AttachAll();
  // With nothing selected there is no item to take a point from, so the answer is false.
  EXPECT_FALSE(doc.DeletePoint(1));
  // The coordinates are x, y pairs: three points, of which the second is deleted below. That
  // leaves two, so point 5 is out of range.
  TFakeItem* poly = doc.AddFakeAt(itPolyLine, {0, 0, 1, 1, 2, 2});
  doc.SelectItem(poly);
  ForgetAll();
  EXPECT_TRUE(doc.DeletePoint(2));
  EXPECT_EQ(poly->NumPoints(), 2);
  EXPECT_THAT(surface.Codes(), ElementsAre(8));
  EXPECT_FALSE(doc.DeletePoint(5));
}

TEST_F(SelectionTest, SearchesSkipHiddenAndSelectedItems)
{
  TFakeItem* under = doc.AddFakeAt(itLine, {0, 0, 10000, 0});
  TFakeItem* over = doc.AddFakeAt(itLine, {0, 0, 20000, 0});
  TZORRef ref;
  // Both lines start at the origin, and 50, 50 lies within the gap of 100, so either of them gives
  // x = 0.
  ASSERT_TRUE(doc.SearchPoint(50, 50, 100, TZORSnap::snEnd, ref, false));
  EXPECT_EQ(ref.bX, 0);
  doc.SelectItem(over);
  TZORRef mid;
  // The two middles tell the lines apart: the upper line's is at 10000 and the lower one's at
  // 5000. A hit at 5000 can only come from the lower line.
  ASSERT_TRUE(doc.SearchPoint(5000, 0, 100, TZORSnap::snMiddle, mid, true));  // the topmost is skipped
  EXPECT_EQ(mid.bX, 5000);
  // Without lopSelectable the lower line drops out too, and the search that has just succeeded
  // finds nothing.
  under->SetOptions({TZOLayerOp::lopVisible});
  EXPECT_FALSE(doc.SearchPoint(5000, 0, 100, TZORSnap::snMiddle, mid, true));
  EXPECT_FALSE(doc.SearchPoint(0, 0, 100, TZORSnap::snCross, mid, false));  // no crossings yet

  TTestPoint* p = doc.AddTestPoint(3000, 3000);
  TZOLink link;
  link.PosFrom = 4;
  // The place asked for is 900 off the point on both axes and is still taken. The last check asks
  // 2000 off along x alone and fails, so the reach lies between these.
  ASSERT_TRUE(doc.SearchLink(3900, 2100, link));
  EXPECT_EQ(link.ID, p->InID());
  EXPECT_EQ(link.PosTo, 0);
  EXPECT_TRUE(doc.PickItem(p, 3000, 3050, 100, true));
  EXPECT_FALSE(doc.PickItem(nullptr, 0, 0, 100, true));
  EXPECT_FALSE(doc.SearchLink(5000, 3000, link));
}

TEST_F(SelectionTest, SpacingOrderPutsItemsWithoutTheAxisLast)
{
  // The boxes start at x = 1000 and x = 9000 and the upright line stands at 5000. The polyline and
  // the sloping line have no single place along the axis.
  TFakeBox* right = doc.AddBox(itRectangle, 9000, 0, 10000, 1000);
  TFakeItem* curve = doc.AddFakeAt(itPolyLine, {0, 0, 5, 5});
  TFakeBox* left = doc.AddBox(itRectangle, 1000, 0, 2000, 1000);
  TFakeItem* slope = doc.AddFakeAt(itLine, {0, 0, 10, 10});
  TFakeItem* vertical = doc.AddFakeAt(itLine, {5000, 0, 5000, 900});
  // The items are selected in an order that differs from the sorted one, so a sort that did
  // nothing would fail.
  for (TKVNBaseItem* i : std::initializer_list<TKVNBaseItem*>{right, curve, left, slope, vertical})
    doc.AddToSelection(i, false);
  doc.SortSelectionByAxis(0);
  // Items with a place come by x, 1000, 5000, 9000; the two without one follow in the order they
  // were selected.
  EXPECT_THAT(SelectionOrder(doc),
              ElementsAre(left->InID(), vertical->InID(), right->InID(), curve->InID(), slope->InID()));
  // This sort starts from the order the first one left. Only the fourth place is checked: the
  // polyline again has three items ahead of it.
  doc.SortSelectionByAxis(1);
  EXPECT_EQ(doc.GetSelection(4)->InID(), curve->InID());
}

TEST_F(SelectionTest, FirstSelectedItemMovesToEitherEndOfThePaintOrder)
{
  TFakeItem* a = doc.AddFake(itLine);
  TFakeItem* b = doc.AddFake(itLine);
  TFakeItem* c = doc.AddFake(itLine);
  doc.BringToFront();  // nothing selected
  doc.SelectItem(b);
  // The back is the start of the paint order and the front its end. The other items keep their
  // order among themselves in both moves.
  doc.SendToBack();
  EXPECT_THAT(PaintOrderIDs(doc), ElementsAre(b->InID(), a->InID(), c->InID()));
  doc.BringToFront();
  EXPECT_THAT(PaintOrderIDs(doc), ElementsAre(a->InID(), c->InID(), b->InID()));
}

TEST_F(SelectionTest, LayersExchangeAndDeleteAroundTheBaseLayer)
{
  TKVNLayer* second = doc.AddLayer();
  TKVNLayer* third = doc.AddLayer();
  EXPECT_EQ(doc.ActiveLayer(), doc.GetLayer(1));
  // A layer number out of range, 0 or one past the three layers, gives the base layer, whereas an
  // item number out of range gives nullptr.
  EXPECT_EQ(doc.GetLayer(0), doc.GetLayer(1));
  EXPECT_EQ(doc.GetLayer(4), doc.GetLayer(1));
  EXPECT_EQ(doc.GetItem(0), nullptr);
  QStringList names;
  doc.GetLayersNames(names);
  ASSERT_EQ(names.size(), 3);
  // The list of names counts from 0 and layers from 1, so names[1] belongs to layer 2.
  EXPECT_EQ(names[1], "New Layer");

  // The base layer keeps its place: an exchange that involves layer 1 is refused.
  EXPECT_FALSE(doc.ExchangeLayers(1, 2));
  ASSERT_TRUE(doc.ExchangeLayers(2, 3));
  EXPECT_EQ(doc.GetLayer(2), third);
  // The active layer moves with the exchange, as it stays through a delete:
  // new items keep going where the user chose, not to the layer that took
  // its place in the list.
  ASSERT_TRUE(doc.SetActiveLayer(2));
  // The order was base, third, second with place 2 active. The exchange makes it base, second,
  // third, and the active place has to become 3 for the same layer to stay active. The numbers are
  // given in falling order here and in rising order below.
  ASSERT_TRUE(doc.ExchangeLayers(3, 2));
  EXPECT_EQ(doc.ActiveLayer(), third);
  ASSERT_TRUE(doc.ExchangeLayers(2, 3));
  EXPECT_EQ(doc.ActiveLayer(), third);
  ASSERT_TRUE(doc.SetActiveLayer(1));
  TTestDocument other;
  // A layer is looked up by the object, not by its place: the first layer of another document is
  // not found here.
  EXPECT_EQ(doc.LayerIdx(other.GetLayer(1)), -1);

  TFakeItem* onSecond = doc.AddFake(itLine);
  onSecond->SetLayer(second);
  // A layer below the active one goes: the same layer stays active.
  ASSERT_TRUE(doc.SetActiveLayer(3));
  // Choosing the layer already active returns false, as does a number out of range, so false does
  // not always mean an error.
  EXPECT_FALSE(doc.SetActiveLayer(3));
  EXPECT_FALSE(doc.SetActiveLayer(0));
  // The order is base, third, second. With place 2 gone, the active layer slides from 3 to 2,
  // which is why the next delete names 2 again.
  ASSERT_TRUE(doc.DeleteLayer(2));
  EXPECT_EQ(doc.ActiveLayer(), second);
  // Deleting the active layer makes the base layer active and takes its items.
  ASSERT_TRUE(doc.DeleteLayer(2));
  EXPECT_EQ(doc.ActiveLayer(), doc.GetLayer(1));
  EXPECT_EQ(onSecond->Layer(), doc.GetLayer(1));
  EXPECT_FALSE(doc.DeleteLayer(1));
  EXPECT_EQ(doc.LayersCount(), 1);
}

TEST_F(SelectionTest, DimensionStylesByNameIdAndTheDefaultStyle)
{
  // A dimension reduced to its style reference. IZORDimStyled is what lets the document reach that
  // reference when a style is deleted. With no style set, the id given is 0.
  class TFakeDim : public TFakeItem, public IZORDimStyled {
  public:
    explicit TFakeDim(TKVNBaseLabel& aOwner) : TFakeItem(aOwner, itDim) {}
    std::int16_t DimStyleID() override { return fStyle != nullptr ? fStyle->ID() : 0; }
    TKVNDimStyle* GetDimStyle() override { return fStyle; }
    void SetDimStyle(TKVNDimStyle* aValue) override { fStyle = aValue; }
    TKVNDimStyle* fStyle = nullptr;
  };
  TKVNDimStyle* base = doc.GetDimStyle(1);
  // Create also enters the style in the document, as the lookup by id shows; the test holds a
  // plain pointer and does not free it.
  TKVNDimStyle* second = TKVNDimStyle::Create(doc, QStringLiteral("Second"), 0xFF000000, 0xFF000000, true, false);
  EXPECT_EQ(doc.DimStyleByID(second->ID()), second);
  EXPECT_EQ(doc.DimStyleByID(99), nullptr);
  EXPECT_THROW(doc.DeleteActiveDimStyle(), EZORError);  // the default style stays
  EXPECT_FALSE(doc.SetActiveDimStyle(base->Name()));      // already active
  // The style is named Second, so this lookup passes only if case is ignored.
  ASSERT_TRUE(doc.SetActiveDimStyle(QStringLiteral("SECOND")));
  auto* dim = TKVNBaseItem::Create<TFakeDim>(doc);
  dim->fStyle = second;
  // Deleting the active style moves the dimensions that used it to the default style and makes
  // that one active. The pointer to the deleted style is not used after this.
  ASSERT_TRUE(doc.DeleteActiveDimStyle());
  EXPECT_EQ(dim->fStyle, base);
  EXPECT_EQ(doc.DimStylesCount(), 1);
  EXPECT_EQ(doc.ActiveDimStyle(), base);
}

TEST_F(SelectionTest, CountersAreFoundIgnoringCaseButUnboundExactly)
{
  // An item bound to a counter by name. It starts as ftCounter, and SetData overwrites type and
  // name, so the test can see from fType whether the document has undone the binding.
  class TBound : public TFakeItem, public IZORData {
  public:
    TBound(TKVNBaseLabel& aOwner, QString aName) : TFakeItem(aOwner, itText), fName(std::move(aName)) {}
    TZORFillType FillType() override { return fType; }
    QString FillName() override { return fName; }
    QString SymFillName() override { return fName; }
    QString GetFormat() override { return {}; }
    void SetData(TZORFillType aType, const QString& aName, const QString&) override
    {
      fType = aType;
      fName = aName;
    }
    TZORFillType fType = TZORFillType::ftCounter;
    QString fName;
  };
  TKVNCounter* serial = TKVNCounter::Create(doc);
  serial->SetName(QStringLiteral("Serial"));
  TKVNCounter* lot = TKVNCounter::Create(doc);
  lot->SetName(QStringLiteral("Lot"));
  EXPECT_EQ(doc.FindCounter(QStringLiteral("serial")), serial);
  // CounterName tells whether a counter other than the one passed holds the name. The counter's
  // own name is therefore no clash for itself, but it is one for the other counter; nullptr
  // exempts none.
  EXPECT_FALSE(doc.CounterName(QStringLiteral("SERIAL"), serial));
  EXPECT_TRUE(doc.CounterName(QStringLiteral("SERIAL"), lot));
  EXPECT_TRUE(doc.CounterName(QStringLiteral("lot"), nullptr));

  // Two bindings that differ only in case: removing the counter named Serial unbinds the first and
  // must leave the second alone, although FindCounter would match both spellings.
  auto* exact = TKVNBaseItem::Create<TBound>(doc, QStringLiteral("Serial"));
  auto* other = TKVNBaseItem::Create<TBound>(doc, QStringLiteral("serial"));
  ASSERT_TRUE(doc.RemoveCounter(serial));
  EXPECT_EQ(exact->fType, TZORFillType::ftNone);
  EXPECT_EQ(other->fType, TZORFillType::ftCounter);
  EXPECT_FALSE(doc.RemoveCounter(serial));
  EXPECT_EQ(doc.CounterCount(), 1);
}

TEST_F(SelectionTest, SymbolDefinitionsAreHeldOncePerGuid)
{
  // A definition that does no geometry and counts how often it is asked to. Both calculations
  // raise the same count, so the 2 expected after adding is their sum.
  class TSymbol : public TKVNBaseLibSymbol {
  public:
    explicit TSymbol(QString aGuid) { fGuid = std::move(aGuid); }
    void CalcBounds() override { ++fCalcs; }
    void CalcOrigin() override { ++fCalcs; }
    QString JsonDef() override { return {}; }
    std::unique_ptr<TKVNBaseLibSymbol> Clone() override { return std::make_unique<TSymbol>(fGuid); }
    TJSONValue WriteJson() override { return {}; }
    bool ParseJson(const TJSONValue&, QString&) override { return true; }
    int fCalcs = 0;
  };
  auto first = std::make_unique<TSymbol>(QStringLiteral("{ab-1}"));
  // The pointer is taken before the move, as the document owns the definition afterwards.
  // AddSymbol returning the same address shows that it holds the object itself and not a copy.
  TSymbol* held = first.get();
  EXPECT_EQ(doc.AddSymbol(std::move(first)), held);
  EXPECT_EQ(held->fCalcs, 2);
  EXPECT_EQ(doc.CurrentLibSym(), held);
  // The Guid differs only in case, so the definition already held is returned and the new one is
  // not listed.
  EXPECT_EQ(doc.AddSymbol(std::make_unique<TSymbol>(QStringLiteral("{AB-1}"))), held);
  EXPECT_EQ(doc.SymbolCount(), 1);
  auto* second = doc.AddSymbol(std::make_unique<TSymbol>(QStringLiteral("{cd-2}")));
  EXPECT_EQ(doc.CurrentLibSym(), second);
  // Finding has a side effect: the definition found becomes the current one, in place of the
  // second, which adding had made current.
  EXPECT_TRUE(doc.FindSymbolByGuid(QStringLiteral("{AB-1}")));
  EXPECT_EQ(doc.CurrentLibSym(), held);
  EXPECT_FALSE(doc.SelectSymbolByGuid(QStringLiteral("{ef-3}")));
}

// A definition is found by every Guid that Qt's comparison ignoring case
// takes for its own, and by no other: letters of any script folded one code
// point at a time, pairs of surrogates as one, never one letter as two.
TEST_F(SelectionTest, SymbolDefinitionsAreFoundByTheGuidsQtTakesForTheirsIgnoringCase)
{
  // Each pair is the Guid held and the Guid asked for. No answers are written here, because the
  // loop takes them from Qt.
  const std::pair<std::u16string_view, std::u16string_view> pairs[] = {
      {u"{ab-1}", u"{AB-1}"},
      {u"{ab-1}", u"{ab-1 }"},
      {u"\u00C4\u00DF", u"\u00E4\u00DF"},      // A and a with diaeresis, sharp s
      {u"\u00DF", u"ss"},                        // sharp s
      {u"\u1E9E", u"\u00DF"},                    // capital and small sharp s
      {u"\u03A3\u03C3", u"\u03C3\u03C2"},        // sigma, final sigma
      {u"\u212A", u"k"},                         // Kelvin sign
      {u"\u017F", u"S"},                         // long s
      {u"\u0130", u"i"},                         // capital I with dot
      {u"\u0131", u"I"},                         // dotless i
      {u"x\U00010400", u"X\U00010428"},          // Deseret, beyond the 16-bit plane
      {u"x\xD801", u"X\xD801"},                  // a high surrogate alone
      {u"\xDC00", u"\xDC28"},                    // low surrogates alone
      {u"a\xDC00", u"A\xDC28"},
  };
  // Counts the pairs Qt takes for equal. The checks at the end need it above 0 and below the
  // number of pairs, so that the table cannot end up testing one answer only.
  int same = 0;
  for (const auto& [held, asked] : pairs) {
    const QString heldGuid = QString::fromUtf16(held.data(), static_cast<qsizetype>(held.size()));
    const QString askedGuid = QString::fromUtf16(asked.data(), static_cast<qsizetype>(asked.size()));
    const bool expected = heldGuid.compare(askedGuid, Qt::CaseInsensitive) == 0;
    same += expected ? 1 : 0;
    SCOPED_TRACE(askedGuid.toStdString() + (expected ? " is " : " is not ") + heldGuid.toStdString());
    TTestDocument d;
    TKVNBaseLibSymbol* def = d.AddSymbol(std::make_unique<TTestLibSymbol>(heldGuid));
    // Adding this one makes it current, so the check on CurrentLibSym() below can tell a hit from
    // a miss: only a successful find brings the first definition back.
    d.AddSymbol(std::make_unique<TTestLibSymbol>(QStringLiteral("{other}")));
    EXPECT_EQ(d.FindSymbolByGuid(askedGuid), expected);
    EXPECT_EQ(d.CurrentLibSym() == def, expected);
    d.AddSymbol(std::make_unique<TTestLibSymbol>(askedGuid));
    // An equal Guid adds nothing and leaves the first definition and {other}; a different one
    // makes three. {AB-1} against {ab-1} gives 2, and {ab-1 } with its space gives 3.
    EXPECT_EQ(d.SymbolCount(), expected ? 2 : 3);
  }
  // Both answers occur.
  EXPECT_GT(same, 0);
  EXPECT_LT(same, static_cast<int>(std::size(pairs)));
}
