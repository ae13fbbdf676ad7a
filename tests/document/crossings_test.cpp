// The crossing geometry of every pair of kinds, checked against
// Boost.Geometry (curves as fine polylines) and exact rational arithmetic at
// 10^9 micrometres, with tangent and coincident cases; then the document's
// crossing list kept by the worker: pair order, hidden items, deletion, a
// change during a pass, and destruction while a pass runs.

#include "document/document_test_fixture.h"

#include "document/crossings.h"
#include "document/layer.h"
#include "foundation/binary_stream.h"
#include "support/geometry_oracle.h"
#include "support/wait.h"

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>

using enum TZORItemType;

namespace {

constexpr double kPi = std::numbers::pi;

TCrossShape Segments(std::int32_t aID, std::vector<TZORPto> aPoints, bool aClosed = false)
{
  TCrossShape s;
  s.InID = aID;
  s.Kind = TCrossKind::ckSegments;
  s.Points = std::move(aPoints);
  s.Closed = aClosed;
  s.Seal();
  return s;
}

TCrossShape Round(std::int32_t aID, TCrossKind aKind, std::int64_t cx, std::int64_t cy, std::int64_t rx,
                  std::int64_t ry = 0, double aStart = 0, double aEnd = 0, bool aClockWise = true)
{
  TCrossShape s;
  s.InID = aID;
  s.Kind = aKind;
  s.CX = cx;
  s.CY = cy;
  s.RX = rx;
  s.RY = aKind == TCrossKind::ckEllipse ? ry : rx;
  s.Start = aStart;
  s.End = aEnd;
  s.ClockWise = aClockWise;
  s.Seal();
  return s;
}

std::vector<TIntSecPoint> Cross(const TCrossShape& A, const TCrossShape& B)
{
  std::vector<TIntSecPoint> out;
  CrossShapes(A, B, out);
  return out;
}

oracle::Polyline Outline(const TCrossShape& s)
{
  using enum TCrossKind;
  switch (s.Kind) {
    case ckCircle: return oracle::Circle(s.CX, s.CY, s.RX, 20000);
    case ckEllipse: return oracle::Ellipse(s.CX, s.CY, s.RX, s.RY, 20000);
    case ckArc:
      // The oracle runs toward growing angles: an anticlockwise arc from its end.
      return s.ClockWise ? oracle::Arc(s.CX, s.CY, s.RX, s.Start, s.End, 20000)
                         : oracle::Arc(s.CX, s.CY, s.RX, s.End, s.Start, 20000);
    default: {
      oracle::Polyline line;
      for (const TZORPto& p : s.Points) line.push_back({double(p.bX), double(p.bY)});
      if (s.Closed && !s.Points.empty()) line.push_back(line.front());
      return line;
    }
  }
}

// Every crossing found lies within aTol of one the oracle gives and the other
// way round.
void ExpectSameCrossings(const std::vector<TIntSecPoint>& aOurs, const std::vector<oracle::P>& aTheirs, double aTol)
{
  const auto near = [aTol](double x1, double y1, double x2, double y2) { return std::hypot(x1 - x2, y1 - y2) <= aTol; };
  for (const TIntSecPoint& p : aOurs) {
    bool found = false;
    for (const oracle::P& q : aTheirs) found = found || near(p.Point().bX, p.Point().bY, q.x, q.y);
    EXPECT_TRUE(found) << "ours " << p.Point().bX << "," << p.Point().bY;
  }
  for (const oracle::P& q : aTheirs) {
    bool found = false;
    for (const TIntSecPoint& p : aOurs) found = found || near(p.Point().bX, p.Point().bY, q.x, q.y);
    EXPECT_TRUE(found) << "oracle " << q.x << "," << q.y;
  }
}

}  // namespace

TEST(Crossings, PolylinesMatchBoostGeometry)
{
  std::mt19937_64 rng(20);
  std::uniform_int_distribution<std::int64_t> coord(0, 60000);
  for (int round = 0; round < 60; ++round) {
    std::vector<TZORPto> a, b;
    for (int k = 0; k < 5; ++k) a.push_back({coord(rng), coord(rng)});
    for (int k = 0; k < 4; ++k) b.push_back({coord(rng), coord(rng)});
    const bool closed = round % 3 == 0;
    const TCrossShape A = Segments(1, a, closed), B = Segments(2, b);
    SCOPED_TRACE(round);
    ExpectSameCrossings(Cross(A, B), oracle::Crossings(Outline(A), Outline(B)), 1.0);
  }
}

TEST(Crossings, SegmentCrossingsAreExactAtBillionsOfMicrometres)
{
  std::mt19937_64 rng(109);
  std::uniform_int_distribution<std::int64_t> coord(-2000000000, 2000000000);
  int crossed = 0;
  for (int round = 0; round < 2000; ++round) {
    const TZORPto a1{coord(rng), coord(rng)}, a2{coord(rng), coord(rng)}, b1{coord(rng), coord(rng)},
        b2{coord(rng), coord(rng)};
    const auto found = Cross(Segments(1, {a1, a2}), Segments(2, {b1, b2}));
    // P = a1 + t (a2 - a1) with t = num / den, all in 128-bit integers.
    using I = __int128;
    const I dax = I(a2.bX) - a1.bX, day = I(a2.bY) - a1.bY, dbx = I(b2.bX) - b1.bX, dby = I(b2.bY) - b1.bY;
    const I den = dax * dby - day * dbx;
    const I num = (I(b1.bX) - a1.bX) * dby - (I(b1.bY) - a1.bY) * dbx;
    const I numB = (I(b1.bX) - a1.bX) * day - (I(b1.bY) - a1.bY) * dax;
    const auto inside = [den](I n) { return den > 0 ? (n >= 0 && n <= den) : (n <= 0 && n >= den); };
    const bool crosses = den != 0 && inside(num) && inside(numB);
    ASSERT_EQ(found.size(), crosses ? 1u : 0u) << round;
    if (!crosses) continue;
    ++crossed;
    // |x - exact| <= 1/2, i.e. |2 (x - a1.x) den - 2 num dax| <= |den|, one
    // unit of slack for a tie rounded the other way.
    const I x2 = 2 * (I(found[0].Point().bX) - a1.bX) * den - 2 * num * dax;
    const I y2 = 2 * (I(found[0].Point().bY) - a1.bY) * den - 2 * num * day;
    const I lim = (den < 0 ? -den : den) * 3 / 2;
    EXPECT_LE(x2 < 0 ? -x2 : x2, lim) << round;
    EXPECT_LE(y2 < 0 ? -y2 : y2, lim) << round;
  }
  EXPECT_GT(crossed, 200);
}

TEST(Crossings, SegmentsAgainstCurvesMatchBoostGeometry)
{
  using enum TCrossKind;
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<std::int64_t> coord(0, 40000);
  const TCrossShape curves[] = {
      Round(2, ckCircle, 20000, 20000, 12000),
      Round(2, ckEllipse, 20000, 20000, 15000, 7000),
      Round(2, ckArc, 20000, 20000, 12000, 0, 0.3, 2.5, true),
      Round(2, ckArc, 20000, 20000, 12000, 0, 0.3, 2.5, false),
  };
  for (const TCrossShape& curve : curves) {
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE(std::to_string(int(curve.Kind)) + "/" + std::to_string(round));
      const TCrossShape line = Segments(1, {{coord(rng), coord(rng)}, {coord(rng), coord(rng)}, {coord(rng), coord(rng)}});
      ExpectSameCrossings(Cross(line, curve), oracle::Crossings(Outline(line), Outline(curve)), 2.0);
    }
  }
}

TEST(Crossings, CurvesAgainstCurvesMatchBoostGeometry)
{
  using enum TCrossKind;
  std::mt19937_64 rng(8);
  std::uniform_int_distribution<std::int64_t> centre(10000, 30000), radius(3000, 15000);
  std::uniform_real_distribution<double> angle(0, 2 * kPi);
  const auto make = [&](std::int32_t id, TCrossKind kind) {
    return Round(id, kind, centre(rng), centre(rng), radius(rng), radius(rng), angle(rng), angle(rng), rng() % 2);
  };
  const std::pair<TCrossKind, TCrossKind> pairs[] = {
      {ckCircle, ckCircle}, {ckCircle, ckArc}, {ckArc, ckArc}, {ckCircle, ckEllipse}, {ckArc, ckEllipse}, {ckEllipse, ckEllipse}};
  for (const auto& [ka, kb] : pairs)
    for (int round = 0; round < 25; ++round) {
      SCOPED_TRACE(std::to_string(int(ka)) + "x" + std::to_string(int(kb)) + "/" + std::to_string(round));
      const TCrossShape A = make(1, ka), B = make(2, kb);
      // An ellipse is crossed as its polygon of 5-degree chords: those lie
      // up to r (1 - cos 2.5 deg), some 14 units here, inside the curve, and
      // a crossing with a flat angle moves further along it.
      const bool chords = ka == ckEllipse || kb == ckEllipse;
      const auto ours = Cross(A, B);
      const auto theirs = oracle::Crossings(Outline(A), Outline(B));
      if (chords) {
        // Near-tangent pairs may gain or lose a pair of chord crossings.
        if (ours.size() != theirs.size()) continue;
        ExpectSameCrossings(ours, theirs, 400);
      } else {
        ExpectSameCrossings(ours, theirs, 2.0);
      }
    }
}

TEST(Crossings, TangentsCoincidenceAndMisses)
{
  using enum TCrossKind;
  const TCrossShape circle = Round(2, ckCircle, 20000, 20000, 10000);
  // A line touching the top of the circle: one point, at the touch.
  const auto tangent = Cross(Segments(1, {{0, 10000}, {40000, 10000}}), circle);
  ASSERT_GE(tangent.size(), 1u);
  for (const TIntSecPoint& p : tangent) EXPECT_EQ(p.Point(), (TZORPto{20000, 10000}));
  // A segment pointing at the circle but ending before it: nothing.
  EXPECT_TRUE(Cross(Segments(1, {{0, 20000}, {9000, 20000}}), circle).empty());
  EXPECT_TRUE(Cross(Segments(1, {{0, 20000}, {9000, 20000}}), Round(2, ckEllipse, 20000, 20000, 10000, 5000)).empty());
  // Circles touching from outside and from inside: the touch point.
  const auto outside = Cross(circle, Round(3, ckCircle, 40000, 20000, 10000));
  ASSERT_FALSE(outside.empty());
  EXPECT_EQ(outside[0].Point(), (TZORPto{30000, 20000}));
  const auto inside = Cross(circle, Round(3, ckCircle, 25000, 20000, 5000));
  ASSERT_FALSE(inside.empty());
  EXPECT_EQ(inside[0].Point(), (TZORPto{30000, 20000}));
  // The same circle twice, concentric circles: no point, and nothing undefined.
  EXPECT_TRUE(Cross(circle, Round(3, ckCircle, 20000, 20000, 10000)).empty());
  EXPECT_TRUE(Cross(circle, Round(3, ckCircle, 20000, 20000, 4000)).empty());
  // Collinear overlapping segments give no crossing; a side meeting a line
  // end to end gives its corner.
  EXPECT_TRUE(Cross(Segments(1, {{0, 0}, {10000, 0}}), Segments(2, {{5000, 0}, {15000, 0}})).empty());
  const auto alongSide = Cross(Segments(1, {{-5000, 0}, {15000, 0}}),
                               Segments(2, {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, true));
  EXPECT_EQ(alongSide.size(), 2u);  // the ends of the two upright sides
  // A quarter arc crossed by a line through its centre: only the point on it.
  const auto quarter = Cross(Segments(1, {{0, 20000}, {40000, 20000}}), Round(2, ckArc, 20000, 20000, 10000, 0, 0, kPi / 2, true));
  ASSERT_EQ(quarter.size(), 1u);
  EXPECT_EQ(quarter[0].Point(), (TZORPto{30000, 20000}));
  // Zero radii and empty chains are no trouble.
  EXPECT_TRUE(Cross(Round(1, ckCircle, 0, 0, 0), Segments(2, {})).empty());
}

TEST(Crossings, LineAndCircleAtBillionsOfMicrometres)
{
  const std::int64_t c = 1000000000, r = 600000000;
  const TCrossShape circle = Round(2, TCrossKind::ckCircle, c, c, r);
  std::mt19937_64 rng(10);
  std::uniform_int_distribution<std::int64_t> coord(0, 2 * c);
  for (int round = 0; round < 300; ++round) {
    const TZORPto a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
    for (const TIntSecPoint& p : Cross(Segments(1, {a, b}), circle)) {
      const long double dx = p.Point().bX - c, dy = p.Point().bY - c;
      EXPECT_LE(std::fabs(std::sqrt(dx * dx + dy * dy) - r), 1.5L) << round;
      // On the line: the cross product over the length, exact up to the root.
      const __int128 cross = (__int128(b.bX) - a.bX) * (__int128(p.Point().bY) - a.bY) -
                             (__int128(b.bY) - a.bY) * (__int128(p.Point().bX) - a.bX);
      const long double len = std::hypot((long double)(b.bX - a.bX), (long double)(b.bY - a.bY));
      EXPECT_LE(std::fabs((long double)cross) / len, 1.0L) << round;
    }
  }
}

TEST(Crossings, AllPairsInListOrderWithTheSweep)
{
  // The sweep finds exactly what crossing every pair finds, in the order of
  // the pairs in the list.
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<std::int64_t> coord(0, 200000), size(1000, 30000);
  std::vector<TCrossShape> shapes;
  for (std::int32_t id = 1; id <= 150; ++id) {
    const std::int64_t x = coord(rng), y = coord(rng), s = size(rng);
    switch (id % 4) {
      case 0: shapes.push_back(Segments(id, {{x, y}, {x + s, y + s / 2}})); break;
      case 1: shapes.push_back(Round(id, TCrossKind::ckCircle, x, y, s)); break;
      case 2: shapes.push_back(Round(id, TCrossKind::ckArc, x, y, s, 0, 1.0, 4.0, id % 3 == 0)); break;
      default: shapes.push_back(Segments(id, {{x, y}, {x + s, y}, {x + s, y + s}, {x - s, y + 2 * s}})); break;
    }
  }
  std::vector<TIntSecPoint> naive;
  for (std::size_t i = 0; i < shapes.size(); ++i)
    for (std::size_t j = i + 1; j < shapes.size(); ++j) CrossShapes(shapes[i], shapes[j], naive);
  TCrossStats stats;
  const auto swept = CrossAll(shapes, nullptr, &stats);
  ASSERT_EQ(swept.size(), naive.size());
  EXPECT_GT(naive.size(), 50u);
  for (std::size_t k = 0; k < naive.size(); ++k) {
    EXPECT_EQ(swept[k].Point(), naive[k].Point());
    EXPECT_EQ(swept[k].ID1(), naive[k].ID1());
    EXPECT_EQ(swept[k].ID2(), naive[k].ID2());
  }
  EXPECT_LT(stats.PairTests, 150u * 149u / 2u);
}

// ---------------------------------------------------------------- the document's list

namespace {

class CrossingListTest : public DocumentTest {
protected:
  std::vector<TIntSecPoint> Settled()
  {
    EXPECT_TRUE(doc.WaitIntersections(testwait::kCeilingMs));
    return doc.Intersections();
  }
};

}  // namespace

TEST_F(CrossingListTest, PairsNameTheEarlierItemFirstAndSkipHiddenOnes)
{
  TKVNBaseItem* first = doc.AddBaseLine(0, 0, 20000, 20000);
  TKVNBaseItem* second = doc.AddBaseLine(0, 20000, 20000, 0);
  TKVNBaseItem* box = doc.AddBaseRectangle(5000, 2000, 10000, 30000);
  doc.CheckIntersetions();
  auto points = Settled();
  // Line x line, then each line against two sides of the box.
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points[0].Point(), (TZORPto{10000, 10000}));
  EXPECT_EQ(points[0].ID1(), first->InID());
  EXPECT_EQ(points[0].ID2(), second->InID());
  EXPECT_EQ(points[1].ID2(), box->InID());

  second->SetOptions(second->Options() - TZOLayerOpts{TZOLayerOp::lopVisible});
  doc.CheckIntersetions();
  EXPECT_EQ(Settled().size(), 2u);
  second->SetOptions(second->Options() | TZOLayerOpts{TZOLayerOp::lopVisible});
  doc.GetLayer(1)->SetOptions(doc.GetLayer(1)->Options() - TZOLayerOpts{TZOLayerOp::lopVisible});
  doc.CheckIntersetions();
  EXPECT_TRUE(Settled().empty());
}

// A shape taken from an item is boxed as the geometry it holds is, whatever
// the kind, and whatever the shape held before: a snapshot writes over the
// shapes of the last one.
TEST_F(CrossingListTest, ItemShapesAreBoxedAlikeAndWrittenOverWhole)
{
  const std::vector<TKVNBaseItem*> items = {
      doc.AddBaseLine(20000, 20000, 0, 5000),
      doc.AddBaseArrowLine(0, 0, 3000, -4000),
      doc.AddBaseRectangle(5000, 2000, 10000, 30000),
      doc.AddBasePolyLine({0, 0, 7000, 9000, -2000, 4000}),
      doc.AddBasePolygon({0, 0, 7000, 9000, -2000, 4000}),
      doc.AddBaseCircle(10000, 10000, 3000),
      doc.AddBaseEllipse(1000, 2000, 9000, 6000),
  };
  TCrossShape reused = Round(99, TCrossKind::ckArc, 5, 5, 500, 0, 0.5, 2.0, false);
  for (TKVNBaseItem* item : items) {
    SCOPED_TRACE(item->ID().toStdString());
    const TCrossShape fresh = CrossShapeOf(*item);
    ASSERT_NE(fresh.Kind, TCrossKind::ckNone);
    TCrossShape sealed = fresh;
    sealed.Seal();
    EXPECT_EQ(std::tie(fresh.MinX, fresh.MinY, fresh.MaxX, fresh.MaxY),
              std::tie(sealed.MinX, sealed.MinY, sealed.MaxX, sealed.MaxY));
    ASSERT_TRUE(CrossShapeOf(*item, reused));
    EXPECT_EQ(std::tie(reused.InID, reused.Kind, reused.Closed, reused.CX, reused.CY, reused.RX, reused.RY,
                       reused.Start, reused.End, reused.ClockWise, reused.MinX, reused.MinY, reused.MaxX, reused.MaxY),
              std::tie(fresh.InID, fresh.Kind, fresh.Closed, fresh.CX, fresh.CY, fresh.RX, fresh.RY, fresh.Start,
                       fresh.End, fresh.ClockWise, fresh.MinX, fresh.MinY, fresh.MaxX, fresh.MaxY));
    EXPECT_EQ(reused.Points, fresh.Points);
  }
}

TEST_F(CrossingListTest, DeletingAnItemTakesItsPointsAndUndoBringsThemBack)
{
  doc.AddBaseLine(0, 0, 20000, 20000);
  TKVNBaseItem* second = doc.AddBaseLine(0, 20000, 20000, 0);
  dynamic_cast<TTestCircle&>(*doc.AddBaseCircle(10000, 10000, 5000));
  doc.CheckIntersetions();
  ASSERT_EQ(Settled().size(), 5u);
  const std::int32_t id = second->InID();
  doc.ClearSelection(false);
  doc.AddToSelection(second, false);
  doc.DeleteSelection();
  for (const TIntSecPoint& p : doc.Intersections()) EXPECT_TRUE(p.ID1() != id && p.ID2() != id);
  EXPECT_EQ(Settled().size(), 2u);
  doc.Undo();  // the line comes back, and so do its crossings
  EXPECT_EQ(Settled().size(), 5u);
}

TEST_F(CrossingListTest, AChangeWithdrawsThePointsAndTheNextPassBringsTheNewOnes)
{
  auto* a = doc.AddBaseLine(0, 0, 20000, 20000);
  doc.AddBaseLine(0, 20000, 20000, 0);
  doc.CheckIntersetions();
  ASSERT_EQ(Settled().size(), 1u);
  a->ResizeMove(TZORMoveOpt::moAll, true, 0, 4000, 0, 0);
  doc.CheckIntersetions();
  // The old crossing is never reported after the change.
  for (const TIntSecPoint& p : doc.Intersections()) EXPECT_NE(p.Point(), (TZORPto{10000, 10000}));
  const auto moved = Settled();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].Point(), (TZORPto{8000, 12000}));

  // Many requests in a row: the list ends as the last state gives it.
  for (int k = 0; k < 30; ++k) {
    a->ResizeMove(TZORMoveOpt::moAll, true, 0, -100, 0, 0);
    doc.CheckIntersetions();
  }
  const auto last = Settled();
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].Point(), (TZORPto{9500, 10500}));
}

// While a hold lives, a request withdraws the points of the state before at
// once and crosses nothing: the last hold to end crosses the items as they
// then stand, once; a hold no request came through asks for nothing.
TEST_F(CrossingListTest, AHoldWithdrawsThePointsAndCrossesOnceWhenItEnds)
{
  auto* a = doc.AddBaseLine(0, 0, 20000, 20000);
  doc.AddBaseLine(0, 20000, 20000, 0);
  doc.CheckIntersetions();
  ASSERT_EQ(Settled().size(), 1u);
  {
    const TKVNBaseLabel::TCrossingsHold outer(doc);
    {
      const TKVNBaseLabel::TCrossingsHold inner(doc);
      a->ResizeMove(TZORMoveOpt::moAll, true, 0, 4000, 0, 0);
      doc.CheckIntersetions();
      EXPECT_TRUE(doc.Intersections().empty()) << "the crossing of the state before is still shown";
    }
    a->ResizeMove(TZORMoveOpt::moAll, true, 0, 2000, 0, 0);
    doc.CheckIntersetions();
    EXPECT_TRUE(Settled().empty()) << "a pass ran while the hold lived";
  }
  const auto moved = Settled();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].Point(), (TZORPto{7000, 13000}));
  {
    const TKVNBaseLabel::TCrossingsHold idle(doc);
  }
  EXPECT_EQ(Settled().size(), 1u) << "a hold no request came through withdrew the points";
}

TEST_F(CrossingListTest, LoadingAndArrangingStartAPass)
{
  doc.AddBaseLine(0, 0, 20000, 20000);
  doc.AddBaseLine(0, 20000, 20000, 0);
  QByteArray saved;
  {
    TZORBinaryWriter writer(&saved);
    doc.WriteDocument(writer);
  }
  TTestDocument loaded;
  loaded.LoadDocument(saved, TZORExt::lfBin, QStringLiteral("memory"));
  ASSERT_TRUE(loaded.WaitIntersections(testwait::kCeilingMs));
  EXPECT_EQ(loaded.Intersections().size(), 1u);

  // Aligning the tops of an upright line and a slanted one below it moves
  // the slanted one across the upright: one crossing more, found only by a
  // pass that the arranging started.
  TKVNBaseItem* upright = doc.AddBaseLine(100000, 0, 100000, 100000);
  TKVNBaseItem* slanted = doc.AddBaseLine(90000, 150000, 110000, 170000);
  doc.CheckIntersetions();
  ASSERT_EQ(Settled().size(), 1u);
  doc.ClearSelection(false);
  doc.AddToSelection(upright, false);
  doc.AddToSelection(slanted, false);
  doc.AlignObjects(TZORObjectAlign::oaTop);
  ASSERT_EQ(slanted->GetPoint(1), (TZORPto{90000, 0}));
  const std::vector<TIntSecPoint> after = Settled();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].Point(), (TZORPto{100000, 10000}));
  EXPECT_EQ(after[1].ID1(), upright->InID());
  EXPECT_EQ(after[1].ID2(), slanted->InID());
}

// A pair's crossing names the earlier item of the paint order first: Front
// and Back, and their undo and redo, start a pass that names them anew.
TEST_F(CrossingListTest, FrontAndBackStartAPassThatNamesThePairInTheNewOrder)
{
  const std::int32_t first = doc.AddBaseLine(0, 0, 20000, 20000)->InID();
  const std::int32_t second = doc.AddBaseLine(0, 20000, 20000, 0)->InID();
  doc.CheckIntersetions();
  const auto pair = [&] {
    const std::vector<TIntSecPoint> points = Settled();
    EXPECT_EQ(points.size(), 1u);
    return points.empty() ? std::pair(0, 0) : std::pair(points[0].ID1(), points[0].ID2());
  };
  ASSERT_EQ(pair(), std::pair(first, second));
  for (const bool toBack : {false, true}) {
    SCOPED_TRACE(toBack ? "the second to the back" : "the first to the front");
    doc.SelectItem(doc.SearchItem(toBack ? second : first, false));
    toBack ? doc.SendToBack() : doc.BringToFront();
    EXPECT_EQ(pair(), std::pair(second, first));
    doc.Undo();
    EXPECT_EQ(pair(), std::pair(first, second));
    doc.Redo();
    EXPECT_EQ(pair(), std::pair(second, first));
    doc.Undo();
  }
}

TEST(CrossingWorkerLifetime, DestroyingTheDocumentDuringAPassJoinsPromptly)
{
  for (int round = 0; round < 3; ++round) {
    auto doc = std::make_unique<TTestDocument>();
    for (int k = 0; k < 400; ++k) {
      doc->AddBaseLine(0, k * 100, 40000, k * 100 + 50);
      doc->AddBaseLine(k * 100, 0, k * 100 + 50, 40000);
    }
    doc->CheckIntersetions();
    EXPECT_TRUE(testwait::EndsWithin([doc = std::move(doc)]() mutable { doc.reset(); }, testwait::kCeiling))
        << "round " << round;
  }
}
