// The grips of the selection: one item alone gets the grips that edit it,
// each item of a larger selection fixed grips, in selection order and in the
// document unit. Kinds not built yet are stood in for by fakes that answer
// the grip interfaces.

#include "document/document_test_fixture.h"

#include "document/grip_sources.h"
#include "items/geometry/base_link.h"
#include "support/test_bound_items.h"

#include <array>
#include <cmath>
#include <tuple>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using enum TZORItemType;
using enum TZORSelType;

namespace {

// Kind (as its ordinal), point index and position in micrometres of the unit.
using TGrip = std::tuple<int, int, std::int64_t, std::int64_t>;

TGrip G(TZORSelType aType, int aPos, double aX, double aY)
{
  return {Ord(aType), aPos, std::llround(aX * 1000), std::llround(aY * 1000)};
}

std::vector<TGrip> Grips(const TKVNBaseLabel& aDoc)
{
  std::vector<TGrip> grips;
  for (std::int32_t i = 1; i <= aDoc.SelPointCount(); ++i) {
    const TZOSelectionValue v = aDoc.GetSelPoint(i);
    grips.push_back(G(v.SelType, v.Pos, v.X1, v.Y1));
  }
  return grips;
}

using TXY = std::pair<std::int64_t, std::int64_t>;
TXY XY(std::int64_t x, std::int64_t y) { return {x, y}; }

// The opposite corner of grip i, in micrometres of the unit.
TXY Corner(const TKVNBaseLabel& aDoc, std::int32_t i)
{
  const TZOSelectionValue v = aDoc.GetSelPoint(i);
  return {std::llround(v.X2 * 1000), std::llround(v.Y2 * 1000)};
}

void SelectOnly(TKVNBaseLabel& aDoc, std::initializer_list<TKVNBaseItem*> aItems)
{
  aDoc.ClearSelection(false);
  for (TKVNBaseItem* item : aItems) aDoc.AddToSelection(item, false);
  aDoc.FillSelPoints();
}

class TFakeArc : public TTestKind<TKVNBaseItem>, public IZORArcGrips {
public:
  TFakeArc(TKVNBaseLabel& aOwner, std::array<TZORPto, 3> aPoints)
      : TTestKind<TKVNBaseItem>(aOwner, itArc, false), fArc(aPoints)
  {
  }
  TZORPto GetPto(std::int32_t aIndex) const override
  {
    return aIndex >= 1 && aIndex <= 3 ? fArc[static_cast<std::size_t>(aIndex - 1)] : TZORPto{};
  }

private:
  std::array<TZORPto, 3> fArc;
};

// A text with its measured bounds, the bounds of its shown value and a
// display-width handle; bound to data or not.
class TFakeText : public TTestKind<TKVNBaseItem>, public IZORTextGrips {
public:
  TFakeText(TKVNBaseLabel& aOwner, bool aData) : TTestKind<TKVNBaseItem>(aOwner, itText, false)
  {
    aIsData = aData;
    fBoundsRect = TZORRect::Create(1000, 2000, 9000, 5000);
  }
  TZORRect GetDisplayBoundsRect() override { return TZORRect::Create(1000, 2000, 15000, 5000); }
  TZORRect GetDispWidthHandleRect() override { return TZORRect::Create(15000, 3000, 16001, 4000); }
};

// A text that aligns on its reference point.
class TFakeAlignedText : public TFakeText, public IZORAlign {
public:
  using TFakeText::TFakeText;
  float GetPosX() override { return 7.5f; }
  float GetPosY() override { return 4.25f; }
  TZORHorzAlign GetHorzAlign() override { return {}; }
  TZORVertAlign GetVertAlign() override { return {}; }
  void SetHorzAlign(TZORHorzAlign) override {}
  void SetVertAlign(TZORVertAlign) override {}
};

// A code with its reference point at (3, 4) mm.
class TFakeCode : public TTestKind<TKVNBaseItem> {
public:
  TFakeCode(TKVNBaseLabel& aOwner, TZORItemType aType) : TTestKind<TKVNBaseItem>(aOwner, aType, false)
  {
    fBoundsRect = TZORRect::Create(2000, 3000, 12000, 8000);
  }
  float GetPosX() override { return 3; }
  float GetPosY() override { return 4; }
};

// A connector of the kind through the given link points; its ends are of
// no interest here.
TTestLink* Link(TTestDocument& aDoc, TZOLinkType aType, const TZORPtoA& aPoints)
{
  auto* link = TKVNBaseItem::Create<TTestLink>(aDoc, static_cast<std::int32_t>(aPoints.size()), false);
  link->SetLinkType(aType);
  for (std::int32_t k = 1; k <= link->NumLinkPoints(); ++k)
    link->SetBasePoint(k, aPoints[static_cast<std::size_t>(k - 1)].bX, aPoints[static_cast<std::size_t>(k - 1)].bY,
                       false);
  return link;
}

using GripsTest = DocumentTest;

}  // namespace

TEST_F(GripsTest, OneRectangleGetsEightSizeHandlesAndItsBox)
{
  TKVNBaseItem* box = doc.AddBaseRectangle(0, 0, 20000, 10000);
  SelectOnly(doc, {box});
  EXPECT_THAT(Grips(doc), ElementsAre(G(stSizeRectNW, 1, 0, 0), G(stSizeRectN, 1, 10, 0), G(stSizeRectNE, 1, 20, 0),
                                      G(stSizeRectW, 1, 0, 5), G(stSizeRectE, 1, 20, 5), G(stSizeRectSW, 1, 0, 10),
                                      G(stSizeRectS, 1, 10, 10), G(stSizeRectSE, 1, 20, 10), G(stRect, 1, 0, 0)));
  EXPECT_EQ(Corner(doc, 9), XY(20000, 10000));
  for (std::int32_t i = 1; i <= doc.SelPointCount(); ++i) EXPECT_EQ(doc.GetSelPoint(i).Item, box);

  // The same in centimetres.
  doc.SetUnits(TZORUnits::unCM);
  doc.FillSelPoints();
  EXPECT_EQ(Grips(doc)[7], G(stSizeRectSE, 1, 2, 1));
  EXPECT_EQ(Corner(doc, 9), XY(2000, 1000));

  // Nothing selected, nothing to grip; the grips beyond the count read empty.
  SelectOnly(doc, {});
  EXPECT_EQ(doc.SelPointCount(), 0);
  EXPECT_EQ(doc.GetSelPoint(1).Item, nullptr);
}

TEST_F(GripsTest, SeveralRectanglesGetFixedCornersInSelectionOrder)
{
  TKVNBaseItem* a = doc.AddBaseRectangle(0, 0, 20000, 10000);
  TKVNBaseItem* b = doc.AddBaseRectangle(30000, 5000, 1000, 2000);
  SelectOnly(doc, {b, a});
  EXPECT_THAT(Grips(doc),
              ElementsAre(G(stFixedRect, 1, 30, 5), G(stFixedRect, 1, 30, 7), G(stFixedRect, 1, 31, 5),
                          G(stFixedRect, 1, 31, 7), G(stFixedRect, 1, 0, 0), G(stFixedRect, 1, 0, 10),
                          G(stFixedRect, 1, 20, 0), G(stFixedRect, 1, 20, 10)));
  EXPECT_EQ(doc.GetSelPoint(1).Item, b);
  EXPECT_EQ(doc.GetSelPoint(5).Item, a);
}

// Each kind alone and then together with a rectangle, whose four fixed
// corners follow the kind's grips.
TEST_F(GripsTest, EveryKindAloneAndInASelectionOfSeveral)
{
  TKVNBaseItem* box = doc.AddBaseRectangle(40000, 20000, 10000, 10000);
  const std::vector<TGrip> boxCorners{G(stFixedRect, 1, 40, 20), G(stFixedRect, 1, 40, 30), G(stFixedRect, 1, 50, 20),
                                      G(stFixedRect, 1, 50, 30)};
  struct Case {
    const char* what;
    TKVNBaseItem* item;
    std::vector<TGrip> single;
    std::vector<TGrip> several;  // before the rectangle's corners
  };
  TKVNBaseItem* dim = doc.AddFake(itDim);
  for (std::int32_t k = 1; k <= dim->NumPoints(); ++k) dim->SetBase(k, 1000 * k, 500 * k);
  const auto circle = doc.AddBox(itCircle, 2000, 4000, 12000, 14000);
  const auto ellipse = doc.AddBox(itEllipse, 2000, 4000, 22000, 14000);
  const std::vector<Case> cases = {
      {"point", doc.AddTestPoint(1500, 2500), {G(stPoint, 1, 1.5, 2.5)}, {G(stFixedPoint, 1, 1.5, 2.5)}},
      {"symbol", doc.AddFakeAt(itSymbol, {1, 2, 3, 4, 5, 6}), {G(stPoint, 1, 0, 0)}, {G(stFixedPoint, 1, 0, 0)}},
      {"line",
       doc.AddBaseLine(1000, 2000, 3000, 4000),
       {G(stSizePoint, 1, 1, 2), G(stSizePoint, 2, 3, 4)},
       {G(stFixedPoint, 1, 1, 2), G(stFixedPoint, 2, 3, 4)}},
      {"arrow line",
       doc.AddFakeAt(itArrowLine, {1000, 2000, 3000, 4000}),
       {G(stSizePoint, 1, 1, 2), G(stSizePoint, 2, 3, 4)},
       {G(stFixedPoint, 1, 1, 2), G(stFixedPoint, 2, 3, 4)}},
      {"dimension: points 5 and 6",
       dim,
       {G(stSizePoint, 1, 5, 2.5), G(stSizePoint, 2, 6, 3)},
       {G(stFixedPoint, 1, 5, 2.5), G(stFixedPoint, 2, 6, 3)}},
      {"polyline",
       doc.AddFakeAt(itPolyLine, {0, 0, 1000, 1000, 2000, 0}),
       {G(stPolyPoint, 1, 0, 0), G(stPolyPoint, 2, 1, 1), G(stPolyPoint, 3, 2, 0)},
       {G(stFixedPoint, 1, 0, 0), G(stFixedPoint, 2, 1, 1), G(stFixedPoint, 3, 2, 0)}},
      {"Bezier: anchors 1, 4, 7",
       doc.AddFakeAt(itBezier, {0, 0, 1000, 0, 2000, 0, 3000, 0, 4000, 0, 5000, 0, 6000, 0}),
       {G(stBezier, 1, 0, 0), G(stBezierCtrl, 2, 1, 0), G(stBezierCtrl, 3, 2, 0), G(stBezier, 4, 3, 0),
        G(stBezierCtrl, 5, 4, 0), G(stBezierCtrl, 6, 5, 0), G(stBezier, 7, 6, 0)},
       {G(stFixedPoint, 1, 0, 0), G(stFixedPoint, 2, 1, 0), G(stFixedPoint, 3, 2, 0), G(stFixedPoint, 4, 3, 0),
        G(stFixedPoint, 5, 4, 0), G(stFixedPoint, 6, 5, 0), G(stFixedPoint, 7, 6, 0)}},
      {"arc",
       TKVNBaseItem::Create<TFakeArc>(doc, std::array<TZORPto, 3>{{{20000, 10000}, {10000, 20000}, {0, 10000}}}),
       {G(stArc, 1, 20, 10), G(stArc, 2, 10, 20), G(stArc, 3, 0, 10)},
       {G(stFixedPoint, 1, 10, 20)}},
      {"circle", circle, {G(stCenterCircle, 1, 7, 9), G(stRadio, 2, 12, 9)}, {G(stFixedPoint, 1, 7, 9)}},
      {"ellipse",
       ellipse,
       {G(stCenter, 1, 12, 9), G(stRadioX, 2, 22, 9), G(stRadioY, 2, 12, 4)},
       {G(stFixedPoint, 1, 12, 9)}},
      {"level gauge",
       doc.AddBox(itLevel, 0, 0, 4000, 4000),
       {G(stCenterCircle, 1, 2, 2), G(stRadio, 2, 4, 2)},
       {G(stFixedPoint, 1, 2, 2)}},
      {"text without alignment: anchor at the bounds",
       TKVNBaseItem::Create<TFakeText>(doc, false),
       {G(stRect, 1, 1, 2), G(stAlign, 1, 1, 2)},
       {G(stFixedPoint, 1, 1, 2), G(stAlign, 1, 1, 2)}},
      {"aligned text",
       TKVNBaseItem::Create<TFakeAlignedText>(doc, false),
       {G(stRect, 1, 1, 2), G(stAlign, 1, 7.5, 4.25)},
       {G(stFixedPoint, 1, 1, 2), G(stAlign, 1, 7.5, 4.25)}},
      {"QR code",
       TKVNBaseItem::Create<TFakeCode>(doc, itQRCode),
       {G(stRect, 1, 2, 3), G(stAlign, 1, 3, 4)},
       {G(stFixedPoint, 1, 2, 3), G(stAlign, 1, 3, 4)}},
      {"poly-text", TKVNBaseItem::Create<TFakeCode>(doc, itPolyText),
       {G(stRect, 1, 2, 3), G(stAlign, 1, 2, 3)},
       {G(stFixedPoint, 1, 2, 3), G(stAlign, 1, 2, 3)}},
      {"arc connector",
       Link(doc, TZOLinkType::ltArc, TZORPtoA{{5000, 6000}}),
       {G(stArcLink, 1, 5, 6)},
       {G(stFixedPoint, 1, 5, 6)}},
      {"polyline connector",
       Link(doc, TZOLinkType::ltPolyline, TZORPtoA{{5000, 6000}, {7000, 8000}}),
       {G(stPolyPoint, 1, 5, 6), G(stPolyPoint, 2, 7, 8)},
       {G(stFixedPoint, 1, 5, 6), G(stFixedPoint, 2, 7, 8)}},
      {"straight connector", Link(doc, TZOLinkType::ltDirLine, TZORPtoA{}), {}, {}},
      {"undefined kind", doc.AddFake(itUndefined), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectOnly(doc, {c.item});
    EXPECT_THAT(Grips(doc), ElementsAreArray(c.single));
    SelectOnly(doc, {c.item, box});
    std::vector<TGrip> several = c.several;
    several.insert(several.end(), boxCorners.begin(), boxCorners.end());
    EXPECT_THAT(Grips(doc), ElementsAreArray(several));
  }
}

TEST_F(GripsTest, DataBoundTextShowsItsValueAndItsWidthHandle)
{
  TKVNBaseItem* text = TKVNBaseItem::Create<TFakeText>(doc, true);
  SelectOnly(doc, {text});
  // The rectangle of the shown value, the anchor; no handle unless asked for.
  EXPECT_THAT(Grips(doc), ElementsAre(G(stRect, 1, 1, 2), G(stAlign, 1, 1, 2)));
  EXPECT_EQ(Corner(doc, 1), XY(15000, 5000));

  doc.SetShowDispWidthHandle(true);
  doc.FillSelPoints();
  // The handle's box reduced to its centre (integer halves) and its corner.
  EXPECT_THAT(Grips(doc), ElementsAre(G(stRect, 1, 1, 2), G(stAlign, 1, 1, 2), G(stDispWidth, 1, 15.5, 3.5)));
  EXPECT_EQ(Corner(doc, 3), XY(16001, 4000));

  // A text that shows no data has neither.
  TKVNBaseItem* plain = TKVNBaseItem::Create<TFakeText>(doc, false);
  SelectOnly(doc, {plain});
  EXPECT_EQ(doc.SelPointCount(), 2);
  EXPECT_EQ(Corner(doc, 1), XY(9000, 5000));
}

TEST_F(GripsTest, GripsCarryTheCornerOfTheLastRectangleGrip)
{
  TKVNBaseItem* first = doc.AddBaseLine(1000, 1000, 2000, 2000);
  TKVNBaseItem* code = TKVNBaseItem::Create<TFakeCode>(doc, itBarcode);
  TKVNBaseItem* last = doc.AddBaseLine(3000, 1000, 2000, 2000);
  SelectOnly(doc, {first, code, last});
  ASSERT_EQ(doc.SelPointCount(), 6);
  EXPECT_EQ(Corner(doc, 1), XY(0, 0));  // before the first rectangle grip
  EXPECT_EQ(Corner(doc, 3), XY(12000, 8000));
  EXPECT_EQ(Corner(doc, 6), XY(12000, 8000));
}

// While a hold lives, a fill of the grips waits: the last hold to end fills
// them once, for the items as they then stand; a hold no fill came through
// leaves the grips alone.
TEST_F(GripsTest, AHoldFillsTheGripsOnceWhenItEnds)
{
  TKVNBaseItem* box = doc.AddBaseRectangle(0, 0, 20000, 10000);
  TKVNBaseItem* other = doc.AddBaseRectangle(30000, 5000, 1000, 2000);
  SelectOnly(doc, {box});
  const std::vector<TGrip> before = Grips(doc);
  {
    const TKVNBaseLabel::TGripsHold outer(doc);
    {
      const TKVNBaseLabel::TGripsHold inner(doc);
      box->ResizeMove(TZORMoveOpt::moAll, true, 5000, 0, 0, 0);
      doc.FillSelPoints();
    }
    EXPECT_EQ(Grips(doc), before) << "the grips were filled while a hold lived";
  }
  EXPECT_EQ(Grips(doc)[0], G(stSizeRectNW, 1, 5, 0));

  SelectOnly(doc, {other});
  const std::vector<TGrip> shown = Grips(doc);
  {
    const TKVNBaseLabel::TGripsHold idle(doc);
    box->ResizeMove(TZORMoveOpt::moAll, true, 5000, 0, 0, 0);
  }
  EXPECT_EQ(Grips(doc), shown) << "a hold no fill came through filled the grips";
}
