// Property edits from the inspector (base row group): the batch, the value
// conventions, the side-effect links, undo of a whole edit, and the failure
// paths (not editable, a name already in use, values out of range).

#include "document/document_test_fixture.h"

#include "document/layer.h"
#include "document/record_helpers.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "items/geometry/base_link.h"
#include "items/geometry/wood_notation.h"
#include "items/text/lib_symbol.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <tuple>
#include <vector>

using enum TZORInsProp;
using B = TZORInsTypeBase;

namespace {

class UpdatePropTest : public DocumentTest {
protected:
  void Select(std::initializer_list<TKVNBaseItem*> aItems)
  {
    doc.ClearSelection(false);
    for (TKVNBaseItem* item : aItems) doc.AddToSelection(item, false);
    doc.Clear({TZORClear::cleUndoRedo}, false);
  }
  std::unique_ptr<TJSONValue> Edit(TZORInsProp aProp, B aType, int aPos, TJSONValue aValue)
  {
    return doc.UpdateProp(aProp, 1, static_cast<int>(aType), aPos, aValue);
  }
  static TJSONValue Val(const char* aMember, TJSONValue aValue)
  {
    TJSONValue v = TJSONValue::object();
    v[aMember] = std::move(aValue);
    return v;
  }
  TKVNBaseItem* Box(std::int64_t x, std::int64_t y) { return doc.AddBaseRectangle(x, y, 10000, 5000); }
};

}  // namespace

TEST_F(UpdatePropTest, WidthOfTwoRectanglesIsOneUndoStepAndLinksTheSecondCorner)
{
  TKVNBaseItem* a = Box(1000, 1000);
  TKVNBaseItem* b = Box(2000, 9000);
  Select({a, b});
  AttachAll();

  const auto r = Edit(ipFloat, B::iyWidthHeight, 1, Val("ext", 25.0));
  ASSERT_TRUE(r);
  EXPECT_FLOAT_EQ(TJSONUtils::GetFloat(*r, "ext"), 25.0f);
  EXPECT_EQ(a->GetPoint(2).bX, 26000);
  EXPECT_EQ(b->GetPoint(2).bX, 27000);
  // One link per item, each naming the X of the second corner (the last
  // item's value is what the row shows).
  const TJSONValue& links = TJSONUtils::GetArray(*r, "Link");
  ASSERT_EQ(links.size(), 2u);
  for (const auto& l : links) {
    EXPECT_EQ(TJSONUtils::GetInt(l, "Kind"), 1);
    EXPECT_EQ(TJSONUtils::GetInt(l, "Type"), static_cast<int>(B::iyTwoPoint));
    EXPECT_EQ(TJSONUtils::GetInt(l, "Pos"), 3);
    EXPECT_EQ(TJSONUtils::GetInt(l, "Prop"), static_cast<int>(ipFloat));
  }
  EXPECT_FLOAT_EQ(TJSONUtils::GetFloat(links[0], "ext"), 26.0f);
  EXPECT_FLOAT_EQ(TJSONUtils::GetFloat(links[1], "ext"), 27.0f);
  // The batch told the inspector once, after it closed.
  EXPECT_EQ(inspector.Count(4), 1);
  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsUpdating));

  doc.Undo();
  EXPECT_EQ(a->GetPoint(2).bX, 11000);
  EXPECT_EQ(b->GetPoint(2).bX, 12000);
  EXPECT_TRUE(doc.IsUndoEmpty());
  doc.Redo();
  EXPECT_EQ(a->GetPoint(2).bX, 26000);
  EXPECT_EQ(b->GetPoint(2).bX, 27000);
}

TEST_F(UpdatePropTest, CornerEditLinksTheWidthAndHeightRow)
{
  TKVNBaseItem* a = Box(1000, 1000);
  Select({a});
  const auto r = Edit(ipFloat, B::iyTwoPoint, 4, Val("ext", 20.0));
  EXPECT_EQ(a->GetPoint(2).bY, 20000);
  EXPECT_FLOAT_EQ(TJSONUtils::GetFloat(*r, "ext"), 20.0f);
  const TJSONValue& links = TJSONUtils::GetArray(*r, "Link");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(TJSONUtils::GetInt(links[0], "Type"), static_cast<int>(B::iyWidthHeight));
  EXPECT_EQ(TJSONUtils::GetInt(links[0], "Pos"), 2);
  EXPECT_FLOAT_EQ(TJSONUtils::GetFloat(links[0], "ext"), 19.0f);  // the new height
}

TEST_F(UpdatePropTest, AlphaAndColourValues)
{
  TKVNBaseItem* a = Box(1000, 1000);
  auto* back = dynamic_cast<IZORBack*>(a);
  ASSERT_TRUE(back);
  back->SetBackColor(0xFF123456);
  Select({a});

  // Only the low 8 bits of the alpha count: 300 stores 44.
  auto r = Edit(ipAlpha, B::iyBack, 1, Val("int", 300));
  EXPECT_EQ(TJSONUtils::GetInt(*r, "int"), 44);
  EXPECT_EQ(back->GetBackColor(), 0x2C123456u);

  // A colour beyond 32 bits stores its low 32 bits and is echoed unchanged.
  const std::int64_t wide = (std::int64_t{7} << 32) | 0x80FF0000;
  r = Edit(ipColor, B::iyBorder, 2, Val("i64", wide));
  EXPECT_EQ(a->Color(), 0x80FF0000u);
  EXPECT_EQ(TJSONUtils::GetInt64(*r, "i64"), wide);

  // One undo puts back the colour, the next the alpha.
  doc.Undo();
  EXPECT_EQ(a->Color(), 0xFF000000u);
  doc.Undo();
  EXPECT_EQ(back->GetBackColor(), 0xFF123456u);
}

TEST_F(UpdatePropTest, LayerIndexIsZeroBasedAndFallsBackToTheBaseLayer)
{
  TKVNLayer* second = doc.AddLayer();
  TKVNBaseItem* a = Box(1000, 1000);
  Select({a});
  auto r = Edit(ipList, B::iyLayer, 1, Val("int", 1));
  EXPECT_EQ(a->Layer(), second);
  EXPECT_EQ(TJSONUtils::GetInt(*r, "int"), 1);
  r = Edit(ipList, B::iyLayer, 1, Val("int", 9));
  EXPECT_EQ(a->Layer(), doc.GetLayer(1));
  EXPECT_EQ(TJSONUtils::GetInt(*r, "int"), 9);
}

// With items painted by layer, a change of layer moves the items in the
// paint order the file keeps: one Undo puts every one back on its layer and
// at its place, one Redo moves them again.
TEST_F(UpdatePropTest, ALayerChangeOfSeveralItemsUndoesTheirPaintOrderToo)
{
  doc.AddLayer();
  doc.SetLayerZOrder(true);
  TKVNBaseItem* a = Box(1000, 1000);
  TKVNBaseItem* b = Box(2000, 1000);
  TKVNBaseItem* c = Box(3000, 1000);
  TKVNBaseItem* e = Box(4000, 1000);
  TKVNBaseItem* d = Box(5000, 1000);
  d->SetLayer(doc.GetLayer(2));
  const auto order = [&] {
    std::vector<TKVNBaseItem*> items;
    for (std::int32_t k = 1; k <= doc.ItemsCount(); ++k) items.push_back(doc.GetItem(k));
    return items;
  };
  using V = std::vector<TKVNBaseItem*>;
  ASSERT_EQ(order(), (V{a, b, c, e, d}));
  Select({c, a});
  Edit(ipList, B::iyLayer, 1, Val("int", 1));
  const V moved = order();
  ASSERT_EQ(moved, (V{b, e, a, c, d}));
  doc.Undo();
  EXPECT_EQ(order(), (V{a, b, c, e, d}));
  EXPECT_EQ(a->Layer(), doc.GetLayer(1));
  EXPECT_EQ(c->Layer(), doc.GetLayer(1));
  EXPECT_TRUE(doc.IsUndoEmpty());
  doc.Redo();
  EXPECT_EQ(order(), moved);
  EXPECT_EQ(a->Layer(), d->Layer());
}

// The same with items of mixed kinds on three layers, selected in
// several orders and moved to each layer in turn: one Undo gives back the
// file before (layers and paint order alike), one Redo the file of the
// edit.
TEST_F(UpdatePropTest, ALayerChangeOfItemsOfMixedKindsIsUndoneWhole)
{
  doc.AddLayer();
  doc.AddLayer();
  doc.SetLayerZOrder(true);
  const std::vector<TKVNBaseItem*> items = {
      doc.AddBaseLine(0, 0, 10000, 5000),
      doc.AddBaseRectangle(1000, 1000, 10000, 5000),
      doc.AddBasePoint(3000, 3000),
      doc.AddBaseText(5000, 5000),
      doc.AddBaseCircle(20000, 20000, 5000),
      doc.AddBasePolyLine({0, 0, 5000, 5000, 9000, 0}),
      doc.AddBaseArrowLine(0, 10000, 20000, 15000),
      doc.AddBaseFlow(30000, 30000, 20000, 10000, TZORFlowType::ftProcess),
      doc.AddBaseEllipse(40000, 10000, 6000, 3000),
      doc.AddBasePolygon({0, 0, 10000, 0, 5000, 8000}),
  };
  for (std::size_t k = 0; k < items.size(); ++k) items[k]->SetLayer(doc.GetLayer(1 + static_cast<std::int32_t>(k % 3)));
  using V = std::vector<std::size_t>;
  for (const V& chosen : {V{0, 3, 4, 7}, V{7, 4, 3, 0}, V{9, 1, 6, 2, 5}, V{5, 8, 1}}) {
    for (const int layer : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "to layer " << layer << ", selected " << testing::PrintToString(chosen));
      doc.ClearSelection(false);
      for (const std::size_t k : chosen) doc.AddToSelection(items[k], false);
      doc.Clear({TZORClear::cleUndoRedo}, false);
      const QByteArray before = DocumentBytes(doc);
      Edit(ipList, B::iyLayer, 1, Val("int", layer));
      const QByteArray after = DocumentBytes(doc);
      if (after == before) continue;
      doc.Undo();
      EXPECT_TRUE(doc.IsUndoEmpty()) << "more than one step";
      EXPECT_TRUE(DocumentBytes(doc) == before) << "one Undo does not give the file back";
      doc.Redo();
      EXPECT_TRUE(DocumentBytes(doc) == after) << "Redo does not give the edit back";
    }
  }
}

TEST_F(UpdatePropTest, PenWidthOfThreeLinesUndoesInOneStep)
{
  TKVNBaseItem* l1 = doc.AddBaseLine(0, 0, 10000, 0);
  TKVNBaseItem* l2 = doc.AddBaseLine(0, 2000, 10000, 2000);
  TKVNBaseItem* l3 = doc.AddBaseLine(0, 4000, 10000, 4000);
  l2->SetPenWidth(0.3f);
  Select({l1, l2, l3});
  const auto r = Edit(ipFloat, B::iyBorder, 1, Val("ext", 0.5));
  EXPECT_FLOAT_EQ(TJSONUtils::GetFloat(*r, "ext"), 0.5f);
  for (auto* l : {l1, l2, l3}) EXPECT_EQ(l->BasePenWidth(), 500);
  doc.Undo();
  EXPECT_EQ(l1->BasePenWidth(), 100);
  EXPECT_EQ(l2->BasePenWidth(), 300);
  EXPECT_EQ(l3->BasePenWidth(), 100);
}

// The radius of a circle moves its grips (alone, the radius handle): after
// the edit, its Undo and its Redo they stand where the radius then puts
// them.
TEST_F(UpdatePropTest, ARadiusEditLeavesTheGripsWhereTheNewRadiusPutsThem)
{
  TKVNBaseItem* circle = doc.AddBaseCircle(30000, 30000, 10000);
  Select({circle});
  doc.FillSelPoints();
  const auto grips = [&] {
    std::vector<std::tuple<int, float, float>> all;
    for (std::int32_t i = 1; i <= doc.SelPointCount(); ++i) {
      const TZOSelectionValue g = doc.GetSelPoint(i);
      all.emplace_back(static_cast<int>(g.SelType), g.X1, g.Y1);
    }
    return all;
  };
  const auto before = grips();
  ASSERT_TRUE(Edit(ipFloat, B::iyBorder, 3, Val("ext", 15.0)));
  ASSERT_EQ(dynamic_cast<IZORRadio*>(circle)->GetBaseRadio(), 15000);
  const auto after = grips();
  EXPECT_NE(after, before);
  doc.FillSelPoints();
  EXPECT_EQ(after, grips()) << "the grips of the radius before";
  doc.Undo();
  ASSERT_EQ(dynamic_cast<IZORRadio*>(circle)->GetBaseRadio(), 10000);
  EXPECT_EQ(grips(), before) << "Undo leaves the grips of the edited radius";
  doc.Redo();
  ASSERT_EQ(dynamic_cast<IZORRadio*>(circle)->GetBaseRadio(), 15000);
  EXPECT_EQ(grips(), after) << "Redo leaves the grips of the radius before";
}

TEST_F(UpdatePropTest, FontHeightReadsBackFromTheLastItem)
{
  TKVNBaseItem* t1 = doc.AddBaseText(1000, 1000);
  TKVNBaseItem* t2 = doc.AddBaseText(1000, 9000);
  auto* f1 = dynamic_cast<IZORFont*>(t1);
  auto* f2 = dynamic_cast<IZORFont*>(t2);
  ASSERT_TRUE(f1 && f2);
  f1->SetFontHeight(3);
  f2->SetFontHeight(6);
  Select({t1, t2});
  const auto r = Edit(ipFloat, B::iyFont, 1, Val("ext", 4.5));
  EXPECT_FLOAT_EQ(f1->GetFontHeight(), 4.5f);
  EXPECT_FLOAT_EQ(f2->GetFontHeight(), 4.5f);
  EXPECT_FLOAT_EQ(TJSONUtils::GetFloat(*r, "ext"), f2->GetFontHeight());
}

TEST_F(UpdatePropTest, UnassignUnbindsAText)
{
  TKVNBaseItem* t = doc.AddBaseText(1000, 1000);
  auto* d = dynamic_cast<IZORData*>(t);
  ASSERT_TRUE(d);
  d->SetData(TZORFillType::ftField, QStringLiteral("~PRODUCT"), QString());
  Select({t});
  const auto r = Edit(ipList, B::iyData, 1, Val("txt", TKVNBaseLabel::UnassignEntry().toStdString()));
  EXPECT_EQ(TJSONUtils::GetString(*r, "txt"), QString());
  EXPECT_EQ(d->FillName(), QString());
}

TEST_F(UpdatePropTest, NameInUseFailsOnTheSecondItemAndClosesTheBatch)
{
  doc.SetOptions({TKorvaneOption::loUniqueID, TKorvaneOption::loUndoRedo});
  TKVNBaseItem* a = Box(1000, 1000);
  TKVNBaseItem* b = Box(1000, 9000);
  Select({a, b});
  AttachAll();
  EXPECT_THROW(Edit(ipText, B::iyID, 1, Val("txt", "  Frame ")), EZORError);
  EXPECT_EQ(a->ID(), QStringLiteral("Frame"));
  EXPECT_NE(b->ID(), QStringLiteral("Frame"));
  // Nothing is left open: the document batches and paints as before, and
  // the views were told of the change that happened.
  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsUpdating));
  EXPECT_EQ(inspector.Count(4), 1);
  doc.BeginUpdate(true);
  a->SetPenWidth(1);
  doc.EndUpdate();
  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsUpdating));
}

TEST_F(UpdatePropTest, NothingChangesWhereNoEntryOrNoEditingApplies)
{
  TKVNBaseItem* a = Box(1000, 1000);
  Select({a});
  AttachAll();

  // A list index beyond the line types is no choice: the type stays.
  auto* style = dynamic_cast<IZORStyle*>(a);
  ASSERT_TRUE(style);
  auto r = Edit(ipList, B::iyBorder, 1, Val("int", 200));
  EXPECT_EQ(style->GetLineType(), TZOLineType::iiSolid);
  EXPECT_EQ(TJSONUtils::GetInt(*r, "int"), 0);

  // A row type without entries, the specific group and a font edit on an
  // item without a font answer an object without the member.
  for (auto [kind, type, prop] : {std::tuple{1, static_cast<int>(B::iyAspect), ipFloat},
                                  std::tuple{3, static_cast<int>(B::iyWidthHeight), ipFloat},
                                  std::tuple{1, static_cast<int>(B::iyFont), ipFloat}}) {
    r = doc.UpdateProp(prop, kind, type, 1, Val("ext", 9.0));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->contains("ext"));
  }
  EXPECT_EQ(a->GetPoint(2).bX, 11000);

  // An empty selection still closes a batch and tells the views.
  doc.ClearSelection(false);
  ForgetAll();
  r = Edit(ipFloat, B::iyWidthHeight, 1, Val("ext", 30.0));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->empty());
  EXPECT_EQ(inspector.Count(4), 1);

  // A document that cannot be edited answers nothing and tells nobody.
  Select({a});
  doc.SetEditorMode(TZOREditorMode::emInteractive);
  ForgetAll();
  EXPECT_EQ(Edit(ipFloat, B::iyWidthHeight, 1, Val("ext", 30.0)), nullptr);
  EXPECT_EQ(a->GetPoint(2).bX, 11000);
  EXPECT_TRUE(inspector.Codes().empty());
}

TEST_F(UpdatePropTest, CodesOfPdf417AreSingleByteText)
{
  TKVNBaseItem* pdf = doc.AddBasePDF417(1000, 1000, QByteArray("A"));
  TKVNBaseItem* qr = doc.AddBaseQRCode(1000, 20000, QStringLiteral("A"));
  Select({pdf, qr});
  auto r = Edit(ipMemo, B::iyMemo, 3, Val("txt", "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD"));
  // é and € exist in the single-byte code page, the CJK sign does not.
  EXPECT_EQ(dynamic_cast<TKVNBaseCode*>(pdf)->Code(), QStringLiteral(u"café € ?"));
  EXPECT_EQ(dynamic_cast<TKVNBaseCode*>(qr)->Code(), QStringLiteral("A"));  // position 3 is PDF417's
  r = Edit(ipMemo, B::iyMemo, 5, Val("txt", "\xE4\xB8\xAD"));
  EXPECT_EQ(dynamic_cast<TKVNBaseCode*>(qr)->Code(), QStringLiteral(u"中"));
}

// The die's notation through its memo field: a good one is one undo step
// that leaves the box in place; one that does not parse is refused with the
// parser's message and changes nothing: the box keeps its last good
// notation and sizes, nothing is recorded and nothing is marked.
TEST_F(UpdatePropTest, ADieNotationIsOneStepAndABadOneChangesNothing)
{
  auto* die = dynamic_cast<TKVNBasePackage*>(doc.AddBasePackage(0, 0, 40000, 30000));
  ASSERT_TRUE(die);
  Select({die});
  const auto notation = [&](const char* aText) {
    return Edit(ipMemo, B::iyData, 14, Val("txt", aText));
  };
  const auto record = [&] {
    QByteArray bytes;
    TZORBinaryWriter bW(&bytes);
    die->Write(bW);
    return bytes;
  };
  const QByteArray empty = record();

  const auto r = notation("w: 30\nl: 60\nh: 20");
  EXPECT_EQ(TJSONUtils::GetString(*r, "txt"), QStringLiteral("w: 30\nl: 60\nh: 20"));
  EXPECT_EQ(die->SizeLength(), 60.0f);
  EXPECT_EQ(die->SizeHeight(), 20.0f);
  EXPECT_EQ(doc.UndoStack().size(), 1u);
  const QByteArray good = record();

  doc.SetModified(false);
  doc.ExcludeState(TKorvaneState::lsModified);
  try {
    notation("w: 30\nwx: 60\nh: 20");
    ADD_FAILURE() << "a bad notation was taken";
  } catch (const EWoodNotationError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Error at line 2: invalid width variable \"wx\""));
  }
  EXPECT_TRUE(record() == good);
  EXPECT_EQ(die->Data(), QStringLiteral("w: 30\nl: 60\nh: 20"));
  EXPECT_EQ(die->SizeLength(), 60.0f);
  EXPECT_TRUE(die->NotationError().isEmpty());
  EXPECT_EQ(doc.UndoStack().size(), 1u);
  EXPECT_FALSE(doc.Modified());
  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsModified));
  EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsUpdating));

  // The one step takes back the good notation, not the box.
  doc.Undo();
  EXPECT_EQ(doc.ItemsCount(), 1);
  EXPECT_TRUE(record() == empty);
  doc.Redo();
  EXPECT_TRUE(record() == good);
}

// An edit that changes nothing, made after an Undo: the row set to the value
// it holds, a value the setter holds to its range, a value refused with an
// error. Both stacks stay as they were, and the Redo still gives back the
// step undone before.
TEST_F(UpdatePropTest, AnEditThatChangesNothingLeavesBothStacksAsTheyWere)
{
  doc.SetOptions({TKorvaneOption::loUniqueID, TKorvaneOption::loUndoRedo});
  TKVNBaseItem* ellipse = doc.AddBaseEllipse(20000, 20000, 6000, 3000);
  TKVNBaseItem* code = doc.AddBaseBarcode(1000, 30000, QByteArray("4006381333931"), TZORBarType::btEAN13);
  TKVNBaseItem* box = Box(1000, 1000);
  box->SetID(QStringLiteral("Frame"));
  auto* die = dynamic_cast<TKVNBasePackage*>(doc.AddBasePackage(40000, 0, 40000, 30000));
  ASSERT_TRUE(ellipse && code && die);
  const float factor = dynamic_cast<IZORBar1D2D*>(code)->GetBarWidthFactor();

  struct TCase {
    const char* name;
    TKVNBaseItem* item;
    std::function<void()> edit;
  };
  const auto spec = [&](TZORInsProp aProp, TZORInsType aType, int aPos, TJSONValue aValue) {
    return [&, aProp, aType, aPos, aValue] { doc.UpdateProp(aProp, 2, static_cast<int>(aType), aPos, aValue); };
  };
  const std::vector<TCase> cases = {
      {"radius X to the radius it has", ellipse, [&] { Edit(ipFloat, B::iyRadio, 2, Val("ext", 6.0)); }},
      {"factor held to its range", code, spec(ipFloat, TZORInsType::iyBarcode, 9, Val("ext", factor + 2))},
      {"factor to the factor it has", code, spec(ipFloat, TZORInsType::iyBarcode, 9, Val("ext", factor))},
      {"an identifier in use", ellipse,
       [&] { EXPECT_THROW(Edit(ipText, B::iyID, 1, Val("txt", "Frame")), EZORError); }},
      {"a die notation that does not parse", die,
       [&] { EXPECT_THROW(Edit(ipMemo, B::iyData, 14, Val("txt", "w: 30\nwx: 60")), EWoodNotationError); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Select({c.item});
    // A step undone, for Redo to give back.
    Edit(ipFloat, B::iyBorder, 1, Val("ext", 0.7));
    doc.Undo();
    const std::size_t redo = doc.RedoStack().size();
    ASSERT_GT(redo, 0u);
    const QByteArray before = DocumentBytes(doc);
    c.edit();
    EXPECT_TRUE(DocumentBytes(doc) == before) << "the edit changed the document";
    EXPECT_EQ(doc.UndoStack().size(), 0u);
    EXPECT_EQ(doc.RedoStack().size(), redo) << "the edit emptied Redo";
    doc.Redo();
    EXPECT_EQ(c.item->BasePenWidth(), 700);
    doc.Undo();
  }
}

// One edit of several items of a kind, the first of which may already hold
// the value: one Undo gives back every item's record, one Redo the edit,
// whether the kind's setters record commands that give the record back
// (a pen width), record one that does not (an arrow line's shown text,
// whose layout the record keeps) or record nothing (a text's font height),
// and whether or not the items after the first are in a state that
// changes what the setters do.
TEST_F(UpdatePropTest, AnEditOfSeveralItemsOfAKindGivesBackEveryRecord)
{
  struct TCase {
    const char* name;
    std::function<TKVNBaseItem*(int)> make;
    std::function<void()> edit;
  };
  const std::vector<TCase> cases = {
      {"pen width", [&](int k) { return doc.AddBaseLine(0, k * 2000, 10000, k * 2000); },
       [&] { Edit(ipFloat, B::iyBorder, 1, Val("ext", 0.4)); }},
      {"shown text", [&](int k) { return doc.AddBaseArrowLine(0, k * 6000, 10000, k * 6000 + 5000); },
       [&] { doc.UpdateProp(ipText, 2, static_cast<int>(TZORInsType::iyArrowLine), 1, Val("txt", "Z")); }},
      {"font height", [&](int k) { return doc.AddBaseText(1000, k * 9000); },
       [&] { Edit(ipFloat, B::iyFont, 1, Val("ext", 4.5)); }},
      // The last circle reaches over the label's top edge, where a centre
      // set again is held back on the label.
      {"centre of a circle over the edge", [&](int k) { return doc.AddBaseCircle(20000, 5000, k < 2 ? 3000 : 7000); },
       [&] { Edit(ipFloat, B::iyCenter, 2, Val("ext", 8.0)); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear({TZORClear::cleItems}, false);
    std::vector<TKVNBaseItem*> items;
    for (int k = 0; k < 3; ++k) items.push_back(c.make(k));
    // The first already holds the value.
    Select({items[0]});
    c.edit();
    doc.ClearSelection(false);
    for (TKVNBaseItem* item : items) doc.AddToSelection(item, false);
    doc.Clear({TZORClear::cleUndoRedo}, false);
    const QByteArray before = DocumentBytes(doc);
    c.edit();
    const QByteArray after = DocumentBytes(doc);
    ASSERT_FALSE(after == before);
    doc.Undo();
    EXPECT_TRUE(doc.IsUndoEmpty()) << "more than one step";
    EXPECT_TRUE(DocumentBytes(doc) == before) << "one Undo does not give every record back";
    doc.Redo();
    EXPECT_TRUE(DocumentBytes(doc) == after) << "Redo does not give the edit back";
  }
}

// An edit of where an item stands or of its size moves the connectors that
// end on it, as a move of the item does: each connector is routed again
// from its ends (routing it once more changes nothing), and the edit of
// where a point stands gives the same file as a move of the point there. One Undo gives back the file before, connectors and all, one Redo
// the file of the edit. For flow boxes, points and symbols.
TEST_F(UpdatePropTest, AnEditOfAnItemMovesItsConnectorsAsAMoveDoes)
{
  auto def = TKVNLibSymbol::AddSymbol(QStringLiteral("Valve"), {}, {}, TZORUnits::unMM, 0, 0);
  def->Rectangle(0, 0, 10, 6, 0).LinkPoint(0, 3).LinkPoint(10, 3);
  doc.AddSymbol(std::move(def));
  const auto flow = [&] { return doc.AddBaseFlow(20000, 20000, 20000, 10000, TZORFlowType::ftProcess); };
  struct TCase {
    const char* name;
    std::function<TKVNBaseItem*()> make;
    std::int16_t anchor;  // where the connectors end on it
    std::function<void()> edit;
    std::function<void()> move;  // a move of the whole item to the same place
  };
  const std::vector<TCase> cases = {
      {"X of a point", [&] { return doc.AddBasePoint(20000, 20000); }, 0,
       [&] { Edit(ipFloat, B::iy1D, 1, Val("ext", 26.0)); }, [&] { doc.MoveSelection(6, 0, false, false); }},
      {"Y of a point", [&] { return doc.AddBasePoint(20000, 20000); }, 0,
       [&] { Edit(ipFloat, B::iy1D, 2, Val("ext", 29.0)); }, [&] { doc.MoveSelection(0, 9, false, false); }},
      {"width of a flow box", flow, 7, [&] { Edit(ipFloat, B::iyWidthHeight, 1, Val("ext", 27.0)); }, nullptr},
      {"height of a flow box", flow, 7, [&] { Edit(ipFloat, B::iyWidthHeight, 2, Val("ext", 16.0)); }, nullptr},
      {"X1 of a flow box", flow, 15, [&] { Edit(ipFloat, B::iyTwoPoint, 1, Val("ext", 14.0)); }, nullptr},
      {"Y1 of a flow box", flow, 3, [&] { Edit(ipFloat, B::iyTwoPoint, 2, Val("ext", 12.0)); }, nullptr},
      {"X of a symbol", [&] { return doc.AddBaseSymbol(20000, 20000); }, 51,
       [&] { Edit(ipFloat, B::iy1D, 1, Val("ext", 28.0)); }, nullptr},
  };
  const auto routedAgain = [&] {
    for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i)
      if (auto* link = dynamic_cast<TKVNBaseLink*>(doc.GetItem(i))) link->Recalc(2);
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    doc.Clear({TZORClear::cleItems}, false);
    TKVNBaseItem* item = c.make();
    ASSERT_TRUE(item);
    TKVNBaseItem* other = doc.AddBaseFlow(70000, 50000, 20000, 10000, TZORFlowType::ftProcess);
    // Routes that their ends shape: each connector keeps points of its own.
    ASSERT_TRUE(doc.AddLink(item->ID(), other->ID(), c.anchor, 15, TZOLinkType::ltStepLineTwoPto));
    ASSERT_TRUE(doc.AddLink(other->ID(), item->ID(), 1, c.anchor, TZOLinkType::ltLeftRightTopBottom));
    doc.SetSelection(item, TZORItemState::isSelected);
    doc.Clear({TZORClear::cleUndoRedo}, false);
    const QByteArray before = DocumentBytes(doc);
    QByteArray moved;
    if (c.move) {
      c.move();
      moved = DocumentBytes(doc);
      ASSERT_FALSE(moved == before) << "the move moved nothing";
      doc.Undo();
      ASSERT_TRUE(DocumentBytes(doc) == before);
    }
    c.edit();
    const QByteArray edited = DocumentBytes(doc);
    ASSERT_FALSE(edited == before) << "the edit changed nothing";
    if (c.move) EXPECT_TRUE(edited == moved) << "the edit and the move give other files";
    routedAgain();
    EXPECT_TRUE(DocumentBytes(doc) == edited) << "a connector does not follow the item";
    doc.Undo();
    EXPECT_TRUE(DocumentBytes(doc) == before) << "one Undo does not give the file back";
    doc.Redo();
    EXPECT_TRUE(DocumentBytes(doc) == edited) << "Redo does not give the edit back";
  }
}

// An edit of where connected items stand, made while the items or their
// connectors are not shown (their layer's view off, or their own), is
// undone and redone whole like any other: one Undo gives back the file
// before, every route as it was, one Redo the file of the edit. For every
// kind of connector, between flow boxes and between points, on the label or
// past its edge, one end selected, both, or both and the connector, in a
// document as made and as read back from its file.
TEST_F(UpdatePropTest, AnEditOfItemsOrConnectorsNotShownIsUndoneWithEveryRoute)
{
  using enum TZOLinkType;
  const auto hide = [](TZOLayerOpts aOptions) {
    aOptions.Exclude(TZOLayerOp::lopVisible);
    return aOptions;
  };
  const auto hideLayer = [&](TKVNLayer* aLayer) { aLayer->SetOptions(hide(aLayer->Options())); };
  const auto hideItem = [&](TKVNBaseItem* aItem) { aItem->SetOptions(hide(aItem->Options())); };
  // The ends stand on the first layer, the connector on the second.
  struct THidden {
    const char* name;
    std::function<void(TKVNBaseItem* aFrom, TKVNBaseItem* aTo, TKVNBaseItem* aLink)> apply;
  };
  const std::vector<THidden> hiddens = {
      {"all shown", [](TKVNBaseItem*, TKVNBaseItem*, TKVNBaseItem*) {}},
      {"the ends' layer hidden", [&](TKVNBaseItem* f, TKVNBaseItem*, TKVNBaseItem*) { hideLayer(f->Layer()); }},
      {"the connector's layer hidden",
       [&](TKVNBaseItem*, TKVNBaseItem*, TKVNBaseItem* l) { hideLayer(l->Layer()); }},
      {"both layers hidden",
       [&](TKVNBaseItem* f, TKVNBaseItem*, TKVNBaseItem* l) {
         hideLayer(f->Layer());
         hideLayer(l->Layer());
       }},
      {"the connector on the ends' layer, hidden",
       [&](TKVNBaseItem* f, TKVNBaseItem*, TKVNBaseItem* l) {
         l->SetLayer(f->Layer());
         hideLayer(f->Layer());
       }},
      {"the ends not shown",
       [&](TKVNBaseItem* f, TKVNBaseItem* t, TKVNBaseItem*) {
         hideItem(f);
         hideItem(t);
       }},
      {"the connector not shown", [&](TKVNBaseItem*, TKVNBaseItem*, TKVNBaseItem* l) { hideItem(l); }},
  };
  struct TEnds {
    const char* name;
    std::function<TKVNBaseItem*(std::int64_t x, std::int64_t y)> make;
    std::int16_t from, to;  // the anchors
    std::vector<std::pair<const char*, std::function<void()>>> edits;
  };
  const std::vector<TEnds> endKinds = {
      {"flow boxes",
       [&](std::int64_t x, std::int64_t y) { return doc.AddBaseFlow(x, y, 20000, 10000, TZORFlowType::ftProcess); }, 7,
       15,
       {{"X1 := 7", [&] { Edit(ipFloat, B::iyTwoPoint, 1, Val("ext", 7.0)); }},
        {"Y1 := 12", [&] { Edit(ipFloat, B::iyTwoPoint, 2, Val("ext", 12.0)); }},
        {"Width := 27", [&] { Edit(ipFloat, B::iyWidthHeight, 1, Val("ext", 27.0)); }}}},
      {"points", [&](std::int64_t x, std::int64_t y) { return doc.AddBasePoint(x, y); }, 0, 0,
       {{"X := 7", [&] { Edit(ipFloat, B::iy1D, 1, Val("ext", 7.0)); }},
        {"Y := 12", [&] { Edit(ipFloat, B::iy1D, 2, Val("ext", 12.0)); }}}},
  };
  // Where the two ends stand: on the label, or both past its top left edge.
  const std::vector<std::pair<const char*, std::array<std::int64_t, 4>>> places = {
      {"on the label", {10000, 20000, 60000, 45000}}, {"past the edge", {-60000, -30000, -20000, -5000}}};
  const std::vector<TZOLinkType> kinds = {ltDirLine, ltLeftRightTopBottom, ltTopBottomLeftRight, ltStepLineTwoPto,
                                          ltArc,     ltCurve,              ltPolyline,           ltRoundCorner};
  using TItems = std::array<TKVNBaseItem*, 3>;  // from, to, the connector
  const std::vector<std::pair<const char*, std::function<void(const TItems&)>>> selections = {
      {"one end", [&](const TItems& i) { Select({i[0]}); }},
      {"both ends", [&](const TItems& i) { Select({i[0], i[1]}); }},
      {"both ends and the connector", [&](const TItems& i) { Select({i[0], i[1], i[2]}); }}};
  for (const TEnds& ends : endKinds)
    for (const auto& [place, at] : places)
      for (const TZOLinkType kind : kinds)
        for (const THidden& hidden : hiddens)
          for (const bool reopened : {false, true})
            for (const auto& [selected, select] : selections)
              for (const auto& [editName, edit] : ends.edits) {
                SCOPED_TRACE(testing::Message() << ends.name << " " << place << ", connector kind "
                                                << static_cast<int>(kind) << ", " << hidden.name
                                                << (reopened ? ", reopened" : ", as made") << ", selected " << selected
                                                << ", " << editName);
                doc.Clear({TZORClear::cleItems}, false);
                while (doc.LayersCount() < 2) doc.AddLayer();
                for (std::int16_t k = 1; k <= 2; ++k)
                  doc.GetLayer(k)->SetOptions(doc.GetLayer(k)->Options() | TZOLayerOpts{TZOLayerOp::lopVisible});
                TKVNBaseItem* from = ends.make(at[0], at[1]);
                TKVNBaseItem* to = ends.make(at[2], at[3]);
                TItems items = {from, to, doc.AddLink(from->ID(), to->ID(), ends.from, ends.to, kind)};
                ASSERT_TRUE(items[2]);
                items[2]->SetLayer(doc.GetLayer(2));
                hidden.apply(items[0], items[1], items[2]);
                if (reopened) {
                  const QString ids[3] = {items[0]->ID(), items[1]->ID(), items[2]->ID()};
                  doc.LoadDocument(DocumentBytes(doc), TZORExt::lfBin, QStringLiteral("hidden.eti"));
                  for (int k = 0; k < 3; ++k) {
                    items[k] = doc.SearchItem(ids[k], false);
                    ASSERT_TRUE(items[k]);
                  }
                }
                select(items);
                const QByteArray before = DocumentBytes(doc);
                edit();
                const QByteArray after = DocumentBytes(doc);
                ASSERT_FALSE(after == before) << "the edit changed nothing";
                doc.Undo();
                EXPECT_TRUE(doc.IsUndoEmpty()) << "more than one step";
                EXPECT_TRUE(DocumentBytes(doc) == before) << "one Undo does not give the file back";
                doc.Redo();
                EXPECT_TRUE(DocumentBytes(doc) == after) << "Redo does not give the edit back";
              }
}
