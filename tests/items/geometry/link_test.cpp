// The connector: its ends bound by internal id, the route of every link type
// between two fixed shapes (the expected points worked out by hand from the
// routing rules), the arc through the ends, arrow heads, hit tests, records,
// inspector rows and unbound ends.

#include "document/document_test_fixture.h"

#include "document/settings.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "support/item_test_helpers.h"
#include "support/test_bound_items.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using enum TZOLinkType;
using enum TZORItemType;

namespace {

struct XY {
  std::int64_t x, y;
  bool operator==(const XY&) const = default;
};

std::ostream& operator<<(std::ostream& os, const XY& p)
{
  return os << "(" << p.x << ", " << p.y << ")";
}

std::vector<XY> LinkPoints(const TKVNBaseLink& aLink)
{
  std::vector<XY> out;
  for (std::int32_t k = 1; k <= aLink.NumLinkPoints(); ++k) out.push_back({aLink.GetLinkPoint(k).bX, aLink.GetLinkPoint(k).bY});
  return out;
}

// Two process shapes: A from (10, 10) to (40, 30) mm, B from (70, 50) to
// (100, 70) mm. Anchors used: A3 (25, 10), A7 (40, 20), A11 (25, 30);
// B3 (85, 50), B7 (100, 60), B11 (85, 70), B15 (70, 60). Link gap 5 mm.
class LinkTest : public DocumentTest {
protected:
  void SetUp() override
  {
    DocumentTest::SetUp();
    a = doc.AddBaseFlow(10000, 10000, 30000, 20000, TZORFlowType::ftProcess);
    b = doc.AddBaseFlow(70000, 50000, 30000, 20000, TZORFlowType::ftProcess);
  }

  TTestLink& Link(TZOLinkType aType, std::int16_t aFrom, std::int16_t aTo)
  {
    return dynamic_cast<TTestLink&>(
        *doc.Created([&] { return doc.AddBaseLink(a->InID(), b->InID(), aFrom, aTo, aType); }));
  }
  // A connector between two points; their single anchor answers any index.
  TTestLink& Between(XY aFrom, XY aTo, TZOLinkType aType, std::int16_t aFromIndex, std::int16_t aToIndex)
  {
    TTestPoint* p = doc.AddTestPoint(aFrom.x, aFrom.y);
    TTestPoint* q = doc.AddTestPoint(aTo.x, aTo.y);
    return dynamic_cast<TTestLink&>(
        *doc.Created([&] { return doc.AddBaseLink(p->InID(), q->InID(), aFromIndex, aToIndex, aType); }));
  }

  TKVNBaseItem* a = nullptr;
  TKVNBaseItem* b = nullptr;
};

}  // namespace

TEST_F(LinkTest, NewConnectorIsStraightWithPlainEnds)
{
  doc.Settings()->SetFillTermColor(0xFF336699);
  TTestLink& l = *TKVNBaseItem::Create<TTestLink>(doc, false);
  EXPECT_EQ(l.LinkType(), ltDirLine);
  EXPECT_EQ(l.NumLinkPoints(), 0);
  EXPECT_EQ(l.FromType(), TZORTermType::ttNone);
  EXPECT_EQ(l.ToType(), TZORTermType::ttNone);
  EXPECT_EQ(l.FromColor(), 0xFF336699u);
  EXPECT_EQ(l.ToColor(), 0xFF336699u);
  EXPECT_FALSE(l.Bound());
  l.SetFromIndex(-3);
  EXPECT_EQ(l.FromIndex(), 0);

  // The kind sizes the link points.
  l.SetLinkType(ltRoundCorner);
  EXPECT_EQ(l.NumLinkPoints(), 14);
  l.SetLinkType(ltPolyline);
  EXPECT_EQ(l.NumLinkPoints(), 14);
  l.SetLinkType(ltArc);
  EXPECT_EQ(l.NumLinkPoints(), 1);
  l.SetLinkType(ltDirLine);
  EXPECT_EQ(l.NumLinkPoints(), 0);
}

TEST_F(LinkTest, LinkPointOperationsStayInRange)
{
  TTestLink& l = Link(ltArc, 7, 15);
  EXPECT_FALSE(l.MoveBasePoint(0, 1, 1));
  EXPECT_FALSE(l.SetBasePoint(2, 1, 1, false));
  EXPECT_EQ(l.GetLinkPoint(2), TZORPto{});
  EXPECT_FLOAT_EQ(l.GetLinkPointMMX(0), 0.0f);
  ASSERT_TRUE(l.SetLinkPoint(1, 60, 40));
  EXPECT_FALSE(l.SetLinkPoint(1, 60, 40));  // the same values
  EXPECT_EQ(l.GetLinkPoint(1), (TZORPto{60000, 40000}));
  EXPECT_FLOAT_EQ(l.GetLinkPointMMY(1), 40.0f);
  ASSERT_TRUE(l.MoveBasePoint(1, -5000, 5000));
  EXPECT_EQ(l.GetLinkPoint(1), (TZORPto{55000, 45000}));
}

TEST_F(LinkTest, EveryLinkTypeRoutesBetweenTwoShapes)
{
  struct Case {
    const char* what;
    TZOLinkType type;
    std::int16_t from, to;
    std::vector<XY> points;
  };
  const std::vector<Case> cases = {
      {"straight", ltDirLine, 7, 15, {}},
      {"curve", ltCurve, 7, 15, {}},
      {"across, then down", ltLeftRightTopBottom, 7, 15, {{70000, 20000}}},
      {"down, then across", ltTopBottomLeftRight, 7, 15, {{40000, 60000}}},
      {"step right to left", ltStepLineTwoPto, 7, 15, {{55000, 20000}, {55000, 60000}}},
      {"step top to top", ltStepLineTwoPto, 3, 3, {{25000, 5000}, {85000, 5000}}},
      {"step bottom to bottom", ltStepLineTwoPto, 11, 11, {{25000, 75000}, {85000, 75000}}},
      {"step top to left", ltStepLineTwoPto, 3, 15, {{25000, 60000}}},
      {"step top to bottom", ltStepLineTwoPto, 3, 11, {{25000, 40000}, {85000, 40000}}},
      {"step right to top", ltStepLineTwoPto, 7, 3, {{85000, 20000}}},
      {"step bottom to top", ltStepLineTwoPto, 11, 3, {{25000, 40000}, {85000, 40000}}},
      {"step top to right", ltStepLineTwoPto, 3, 7, {{25000, 60000}}},
      {"step right to right keeps its point", ltStepLineTwoPto, 7, 7, {{0, 0}}},
      {"arc apex", ltArc, 7, 15, {{55000, 55000}}},
      {"rounded corners",
       ltRoundCorner,
       7,
       15,
       {{41500, 20000},
        {43000, 20000},
        {44500, 20000},
        {54500, 20500},
        {54625, 20666},
        {55000, 36000},
        {55000, 38000},
        {55000, 42000},
        {55000, 44000},
        {55375, 59334},
        {55500, 59500},
        {65500, 60000},
        {67000, 60000},
        {68500, 60000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTestLink& l = Link(c.type, c.from, c.to);
    EXPECT_TRUE(l.Bound());
    EXPECT_EQ(LinkPoints(l), c.points);
    l.Recalc(2);  // the layout recalculation rebuilds the same route
    EXPECT_EQ(LinkPoints(l), c.points);
  }

  // The bounds take the ends and the route.
  TTestLink& top = Link(ltStepLineTwoPto, 3, 3);
  EXPECT_EQ(top.BoundsRect(), TZORRect::Create(25000, 5000, 85000, 50000));
}

TEST_F(LinkTest, RoutesOfTheRulesExamples)
{
  EXPECT_EQ(LinkPoints(Between({0, 0}, {100000, 50000}, ltLeftRightTopBottom, 0, 0)),
            (std::vector<XY>{{100000, 0}}));
  EXPECT_TRUE(LinkPoints(Between({0, 0}, {100000, 0}, ltLeftRightTopBottom, 0, 0)).empty());
  EXPECT_EQ(LinkPoints(Between({0, 0}, {100001, 40000}, ltStepLineTwoPto, 7, 15)),
            (std::vector<XY>{{50000, 0}, {50000, 40000}}));
  EXPECT_TRUE(LinkPoints(Between({0, 0}, {100001, 0}, ltStepLineTwoPto, 7, 15)).empty());
  EXPECT_EQ(LinkPoints(Between({0, 0}, {100000, 40000}, ltStepLineTwoPto, 51, 52)),
            (std::vector<XY>{{50000, 0}, {50000, 40000}}));
  EXPECT_EQ(LinkPoints(Between({0, 40000}, {100000, 20000}, ltArc, 0, 0)), (std::vector<XY>{{50000, 35000}}));
  const std::vector<XY> down = LinkPoints(Between({0, 0}, {100000, 40000}, ltRoundCorner, 0, 0));
  ASSERT_EQ(down.size(), 14u);
  EXPECT_EQ(down[0], (XY{5000, 0}));
  EXPECT_EQ(down[2], (XY{15000, 0}));
  EXPECT_EQ(down[3], (XY{48334, 500}));
  EXPECT_EQ(down[5], (XY{50000, 16000}));
  EXPECT_EQ(down[8], (XY{50000, 24000}));
  EXPECT_EQ(down[10], (XY{51666, 39500}));
  EXPECT_EQ(down[13], (XY{95000, 40000}));
  const std::vector<XY> up = LinkPoints(Between({0, 40000}, {100000, 0}, ltRoundCorner, 0, 0));
  EXPECT_EQ(up[5], (XY{50000, 24000}));
  EXPECT_EQ(up[8], (XY{50000, 16000}));

  // Far beyond 32 bits the rounded route comes out as near the origin.
  const std::int64_t far = 5'000'000'000;
  const std::vector<XY> farRoute = LinkPoints(Between({far, far}, {far + 100000, far + 40000}, ltRoundCorner, 0, 0));
  EXPECT_EQ(farRoute[3], (XY{far + 48334, far + 500}));
  EXPECT_EQ(farRoute[13], (XY{far + 95000, far + 40000}));
}

TEST_F(LinkTest, TheArcRunsThroughTheEndsAndTheApex)
{
  TTestLink& l = Link(ltArc, 7, 15);  // (40, 20) to (70, 60) through (55, 55) mm
  // The circle through three points, worked out independently.
  const double x1 = 40000, y1 = 20000, x2 = 55000, y2 = 55000, x3 = 70000, y3 = 60000;
  const double d = 2 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
  const double ux = ((x1 * x1 + y1 * y1) * (y2 - y3) + (x2 * x2 + y2 * y2) * (y3 - y1) + (x3 * x3 + y3 * y3) * (y1 - y2)) / d;
  const double uy = ((x1 * x1 + y1 * y1) * (x3 - x2) + (x2 * x2 + y2 * y2) * (x1 - x3) + (x3 * x3 + y3 * y3) * (x2 - x1)) / d;
  EXPECT_NEAR(l.ArcCenterX(), ux, 1);
  EXPECT_NEAR(l.ArcCenterY(), uy, 1);
  EXPECT_NEAR(l.ArcRadius(), std::hypot(x2 - ux, y2 - uy), 1);
  // Its start is the end with the smaller X, the apex lies on its sweep.
  EXPECT_NEAR(std::cos(l.ArcStart()) * l.ArcRadius() + l.ArcCenterX(), x1, 2);
  EXPECT_TRUE(l.HitTest(100, false, 55000, 55000));
  EXPECT_FALSE(l.HitTest(100, false, 55000, 20000));

  // Moving a shape re-fits the arc at the next recalculation: the ends are
  // read afresh.
  b->ResizeMove(TZORMoveOpt::moAll, true, 10000, 0, -1, -1);
  l.Recalc(2);
  EXPECT_NEAR(std::cos(l.ArcEnd()) * l.ArcRadius() + l.ArcCenterX(), 80000, 2);
}

TEST_F(LinkTest, HitTestsFollowTheRoute)
{
  struct Case {
    const char* what;
    TZOLinkType type;
    std::int16_t from, to;
    std::int64_t x, y;
    bool hit;
  };
  const Case cases[] = {
      {"straight line", ltDirLine, 7, 15, 55000, 40000, true},
      {"beside the straight line", ltDirLine, 7, 15, 55000, 45000, false},
      {"elbow, second leg", ltLeftRightTopBottom, 7, 15, 70300, 45000, true},
      {"inside the elbow", ltLeftRightTopBottom, 7, 15, 50000, 45000, false},
      {"step, middle leg", ltStepLineTwoPto, 7, 15, 55200, 40000, true},
      // On the line through the first leg but beyond it: no part of the route.
      {"past the first leg", ltStepLineTwoPto, 7, 15, 65000, 20000, false},
      {"curve middle", ltCurve, 7, 15, 55000, 40000, true},
      {"rounded middle", ltRoundCorner, 7, 15, 55000, 40000, true},
      {"rounded corner cut", ltRoundCorner, 7, 15, 70000, 20000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Link(c.type, c.from, c.to).HitTest(500, false, c.x, c.y), c.hit);
  }
}

TEST_F(LinkTest, CentreAndSnapsUseTheEnds)
{
  TTestLink& l = Between({0, 0}, {40000, 20000}, ltDirLine, 0, 0);
  EXPECT_EQ(l.CenterPoint(), (TZORBase{20000, 10000}));
  TTestLink& back = Between({40000, 20000}, {0, 0}, ltDirLine, 0, 0);
  EXPECT_EQ(back.CenterPoint(), (TZORBase{20000, 10000}));
  TZORRef ref;
  ASSERT_TRUE(l.SnapPoint(200, TZORSnap::snEnd, 39900, 20100, ref));
  EXPECT_EQ((XY{ref.bX, ref.bY}), (XY{40000, 20000}));
  EXPECT_FALSE(l.SnapPoint(200, TZORSnap::snMiddle, 20000, 10000, ref));
}

TEST_F(LinkTest, ArrowHeadsMeetTheSideOfTheirAnchor)
{
  // The elbow kinds point square to the side: down into a top anchor, up
  // into a bottom one, left into a right one; a top corner points down when
  // the connector starts on the top side, else right.
  const auto direction = [](const TKVNBaseLink& l, std::int16_t aOwn) {
    std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_TRUE(l.CalcArrow({0, 0}, {0, 0}, x1, y1, x2, y2, 1000, aOwn));
    // The middle of the wings lies behind the tip.
    return XY{-(x1 + x2) / 2, -(y1 + y2) / 2};
  };
  TTestLink& elbow = Link(ltLeftRightTopBottom, 3, 11);
  EXPECT_EQ(direction(elbow, 3), (XY{0, 924}));    // ag270: down the page, cos(pi/8) of 1000
  EXPECT_EQ(direction(elbow, 11), (XY{0, -924}));  // ag90: up
  EXPECT_EQ(direction(elbow, 7), (XY{-924, 0}));   // ag180: left
  EXPECT_EQ(direction(elbow, 1), (XY{0, 924}));
  TTestLink& fromSide = Link(ltLeftRightTopBottom, 7, 11);
  EXPECT_EQ(direction(fromSide, 1), (XY{924, 0}));
  // A straight connector points from the neighbour to the end.
  std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  TTestLink& line = Link(ltDirLine, 7, 15);
  ASSERT_TRUE(line.CalcArrow({10000, 0}, {0, 0}, x1, y1, x2, y2, 1000, 15));
  EXPECT_EQ(x1, 10000 - 924);
  EXPECT_EQ(y1 + y2, 0);
  EXPECT_FALSE(line.CalcArrow({10000, 0}, {0, 0}, x1, y1, x2, y2, 0, 15));
}

TEST_F(LinkTest, ArcTerminatorsPointOutOfTheArcAtBothEnds)
{
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped);
    TTestLink& l = swapped ? Between({70000, 60000}, {40000, 20000}, ltArc, 0, 0)
                           : Between({40000, 20000}, {70000, 60000}, ltArc, 0, 0);
    ASSERT_TRUE(l.ReadEnds());
    for (const bool start : {true, false}) {
      bool byAngle = false;
      double angle = 0;
      TZORBase next;
      l.TermDirection(start, byAngle, angle, next);
      ASSERT_TRUE(byAngle);
      // A step back against the direction lands on the arc, inside its sweep.
      const TZORBase& e = start ? l.P1() : l.P2();
      const std::int64_t bx = e.X - std::llround(2000 * std::cos(angle));
      const std::int64_t by = e.Y - std::llround(2000 * std::sin(angle));
      EXPECT_TRUE(l.HitTest(100, false, bx, by)) << (start ? "start" : "end");
      // A step forward leaves it.
      EXPECT_FALSE(l.HitTest(100, false, e.X + std::llround(2000 * std::cos(angle)),
                             e.Y + std::llround(2000 * std::sin(angle))));
    }
  }
}

TEST_F(LinkTest, RecordsKeepTheRouteAndStay64BitInJson)
{
  TTestLink& l = Link(ltPolyline, 7, 15);
  l.SetFromType(TZORTermType::ttFillArrow);
  l.SetToType(TZORTermType::ttRhombus);
  l.SetFromColor(0xFF112233);
  l.SetToColor(0xFF445566);
  l.SetLineType(TZOLineType::ii41);
  TTestLink& poly = dynamic_cast<TTestLink&>(
      *doc.AddBasePolyLink(a->InID(), b->InID(), 7, 15, ltPolyline, {50000, 20000, 6'000'000'000, 60000}));
  // An odd number of route values names no point list: refused.
  EXPECT_THROW(doc.AddBasePolyLink(a->InID(), b->InID(), 7, 15, ltPolyline, {1, 2, 3}), EZORError);
  ASSERT_EQ(poly.NumLinkPoints(), 2);

  // JSON keeps the far point exact; so does the binary record.
  TTestLink& fromJson = *TKVNBaseItem::Create<TTestLink>(doc, false);
  fromJson.ReadJson(3200, poly.WriteJson());
  EXPECT_EQ(fromJson.GetLinkPoint(2).bX, 6'000'000'000);
  EXPECT_EQ(fromJson.WriteJson(), poly.WriteJson());
  TTestLink& fromBinary = *TKVNBaseItem::Create<TTestLink>(doc, false);
  ReadInto(fromBinary, RecordOf(poly), TZORReadType::rdNormal);
  EXPECT_EQ(RecordOf(fromBinary), RecordOf(poly));

  TTestLink& arc = Link(ltArc, 7, 15);
  TTestLink& arcCopy = *TKVNBaseItem::Create<TTestLink>(doc, false);
  ReadInto(arcCopy, RecordOf(arc), TZORReadType::rdNormal);
  EXPECT_EQ(arcCopy.ArcRadius(), arc.ArcRadius());
  EXPECT_EQ(arcCopy.ArcSweep(), arc.ArcSweep());
  EXPECT_EQ(arcCopy.FromIndex(), 7);
  TTestLink& styled = *TKVNBaseItem::Create<TTestLink>(doc, false);
  ReadInto(styled, RecordOf(l), TZORReadType::rdNormal);
  EXPECT_EQ(styled.FromType(), TZORTermType::ttFillArrow);
  EXPECT_EQ(styled.ToColor(), 0xFF445566u);
  EXPECT_EQ(styled.LineType(), TZOLineType::ii41);
}

TEST_F(LinkTest, DamagedRecordsFailCleanly)
{
  TTestLink& l = Link(ltRoundCorner, 7, 15);
  const QByteArray record = RecordOf(l);
  // The link-point count sits before the 14 points of 16 bytes.
  const qsizetype countAt = record.size() - 14 * 16 - 2;
  const auto withCount = [&](std::int16_t aCount) {
    QByteArray r = record;
    r[countAt] = static_cast<char>(aCount & 0xFF);
    r[countAt + 1] = static_cast<char>((aCount >> 8) & 0xFF);
    return r;
  };
  TTestLink& read = *TKVNBaseItem::Create<TTestLink>(doc, false);
  EXPECT_THROW(ReadInto(read, withCount(30000), TZORReadType::rdNormal), EZORReadError);
  EXPECT_THROW(ReadInto(read, withCount(-2), TZORReadType::rdNormal), EZORReadError);
  ReadInto(read, withCount(14), TZORReadType::rdNormal);
  EXPECT_EQ(read.NumLinkPoints(), 14);

  TJSONValue j = l.WriteJson();
  j["LinkType"] = 8;
  EXPECT_THROW(read.ReadJson(3200, j), EZORReadError);
  j = l.WriteJson();
  j["LinkPoints"][0]["BaseX"] = std::int64_t{1} << 60;
  EXPECT_THROW(read.ReadJson(3200, j), EZORReadError);
}

TEST_F(LinkTest, UnboundEndsNeverReachAnItem)
{
  TTestLink& l = Link(ltStepLineTwoPto, 7, 15);
  l.SetToID(9999);  // names nothing
  EXPECT_FALSE(l.Bound());
  EXPECT_EQ(l.ToItem(), nullptr);
  EXPECT_FALSE(l.HitTest(500, false, 55000, 40000));
  l.CalcLinkPoints(true);
  l.Recalc(2);
  EXPECT_EQ(l.BoundsRect(), TZORRect::Create(55000, 20000, 55000, 60000));  // only the link points
  QStringList svg, defs;
  l.WriteSVG(svg, defs, TZORExportSVG::svCurrentUnit, 1, true);
  EXPECT_TRUE(svg.isEmpty());
  EXPECT_EQ(l.CenterPoint(), (TZORBase{55000, 40000}));
  TTestLink& copy = *TKVNBaseItem::Create<TTestLink>(doc, false);
  ReadInto(copy, RecordOf(l), TZORReadType::rdNormal);
  EXPECT_EQ(copy.ToID(), 9999);  // the stored id is kept

  // An end on an item without anchors is unbound too, and so is an end on
  // the connector itself.
  l.SetToID(doc.AddBaseLine(0, 0, 1000, 1000)->InID());
  EXPECT_FALSE(l.Bound());
  l.SetToID(l.InID());
  EXPECT_FALSE(l.Bound());

}

TEST_F(LinkTest, InspectorShowsTerminatorsAndLineType)
{
  TTestLink& l = Link(ltDirLine, 7, 15);
  TZORInpectorBaseTypes base = TZORInpectorBaseTypes::FromBits(0xFFFFFFFF);
  TZORInpectorTypes items = TZORInpectorTypes::FromBits(0xFFFFFFFF);
  l.CheckProp(base, items);
  using enum TZORInsTypeBase;
  EXPECT_EQ(base, (TZORInpectorBaseTypes{iyID, iyLayer, iyBorder}));
  EXPECT_EQ(items, (TZORInpectorTypes{TZORInsType::iyLine, TZORInsType::iyLink}));
  TJSONValue rows = TJSONValue::array();
  l.JsonInspector(base, items, rows);
  EXPECT_GE(TJSONUtils::PosProp(rows, 2, Ord(TZORInsType::iyLink)), 0);
  // The dash pattern joins the border row as its third field.
  const int border = TJSONUtils::PosProp(rows, 1, Ord(TZORInsTypeBase::iyBorder));
  ASSERT_GE(border, 0);
  EXPECT_EQ(rows[static_cast<std::size_t>(border)]["N"], 3);
  const auto linkRows = [&rows] {
    return std::count_if(rows.begin(), rows.end(), [](const TJSONValue& r) {
      return TJSONUtils::GetInt(r, "Kind") == 2 && TJSONUtils::GetInt(r, "Type") == Ord(TZORInsType::iyLink);
    });
  };
  const auto before = linkRows();
  EXPECT_EQ(before, 2);  // terminator types, terminator colours
  l.JsonInspector(base, items, rows);  // asked again: no second set
  EXPECT_EQ(linkRows(), before);
}

TEST_F(LinkTest, QuarterTurnsTurnTheRoutePoints)
{
  TTestLink& poly =
      dynamic_cast<TTestLink&>(*doc.AddBasePolyLink(a->InID(), b->InID(), 7, 15, ltPolyline, {5000, 6000}));
  poly.RotateLeft();  // (x, y) -> (y, H - x) on the 60 x 35 mm label
  EXPECT_EQ(poly.GetLinkPoint(1), (TZORPto{6000, 35000 - 5000}));
  poly.RotateRight();  // (x, y) -> (W - y, x)
  EXPECT_EQ(poly.GetLinkPoint(1), (TZORPto{60000 - 30000, 6000}));
}
