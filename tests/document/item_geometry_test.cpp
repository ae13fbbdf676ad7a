// The base geometry of items: hit tests, snaps, bounds, normalisation,
// quarter turns, move clamps, moves, grid steps, key points, axis ranges,
// parallel copies and segment picking. The label is the default 60 x 35 mm.

#include "document/document_test_fixture.h"

#include "document/record_helpers.h"
#include "document/undo.h"
#include "foundation/units.h"
#include "support/geometry_oracle.h"
#include "support/item_test_helpers.h"

#include <cmath>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using enum TZORItemType;
using enum TZORMoveOpt;

namespace {

using ItemGeometryTest = DocumentTest;

constexpr std::int64_t kLabelW = 60000;
constexpr std::int64_t kLabelH = 35000;

}  // namespace

TEST_F(ItemGeometryTest, HitTestsAreHalfOpenAndWidenedForSegments)
{
  TFakeItem* line = doc.AddFakeAt(itLine, {0, 0, 10000, 0});
  EXPECT_TRUE(line->HitTest(500, false, 5000, 400));
  EXPECT_FALSE(line->HitTest(500, false, 5000, 600));
  EXPECT_TRUE(line->HitTest(500, false, -500, 0));
  EXPECT_FALSE(line->HitTest(500, false, 10500, 0));

  TFakeBox* box = doc.AddBox(itRectangle, 0, 0, 10000, 5000);
  EXPECT_TRUE(box->HitTest(500, false, 0, 0));
  EXPECT_FALSE(box->HitTest(500, false, 10000, 2500));
  EXPECT_FALSE(box->HitTest(500, false, 5000, 5000));

  // A point item is strict on all four sides.
  TTestPoint* point = doc.AddTestPoint(1000, 1000);
  EXPECT_TRUE(point->HitTest(100, false, 1099, 901));
  EXPECT_FALSE(point->HitTest(100, false, 1100, 1000));
  EXPECT_EQ(point->BoundsRect(), TZORRect::Create(500, 500, 1500, 1500));
}

TEST_F(ItemGeometryTest, RubberBandTouchesOrEncloses)
{
  TFakeBox* box = doc.AddBox(itRectangle, 1000, 1000, 3000, 3000);
  EXPECT_TRUE(box->InRect(TZORRect::Create(0, 0, 2000, 2000), true));
  EXPECT_FALSE(box->InRect(TZORRect::Create(0, 0, 2000, 2000), false));
  EXPECT_TRUE(box->InRect(TZORRect::Create(1000, 1000, 3000, 3000), false));
  EXPECT_FALSE(box->InRect(TZORRect::Create(3000, 0, 5000, 5000), true));  // edges touching only
}

TEST_F(ItemGeometryTest, SegmentSnapsFindEndsMiddlesAndFeet)
{
  TFakeItem* line = doc.AddFakeAt(itLine, {0, 0, 3, 3});
  TZORRef ref;
  ASSERT_TRUE(line->SnapPoint(0, TZORSnap::snMiddle, 1, 1, ref));
  EXPECT_EQ(ref.bX, 1);
  EXPECT_EQ(ref.bY, 1);
  EXPECT_TRUE(ref.link);

  TFakeItem* flat = doc.AddFakeAt(itLine, {0, 0, 10000, 0});
  TZORRef none;
  EXPECT_FALSE(flat->SnapPoint(100, TZORSnap::snPerpendicular, 4000, 0, none));  // no last point yet
  TZORRef last = RefWithLast(4000, 3000);
  ASSERT_TRUE(flat->SnapPoint(100, TZORSnap::snPerpendicular, 4050, 50, last));
  EXPECT_EQ(last.bX, 4000);
  EXPECT_EQ(last.bY, 0);

  TZORRef end;
  ASSERT_TRUE(flat->SnapPoint(100, TZORSnap::snEnd, 9900, -100, end));
  EXPECT_EQ(end.bX, 10000);
  EXPECT_FALSE(flat->SnapPoint(100, TZORSnap::snCenter, 5000, 0, end));
}

TEST_F(ItemGeometryTest, PolygonClosingSegmentIsTriedLast)
{
  TFakeItem* polygon = doc.AddFakeAt(itPolygon, {0, 0, 10000, 0, 10000, 10000, 0, 10000});
  TZORRef ref;
  ASSERT_TRUE(polygon->SnapPoint(100, TZORSnap::snMiddle, 0, 5000, ref));
  EXPECT_EQ(ref.bY, 5000);
  EXPECT_EQ(ref.bX, 0);
  // A polyline of the same points has no closing segment.
  TFakeItem* polyline = doc.AddFakeAt(itPolyLine, {0, 0, 10000, 0, 10000, 10000, 0, 10000});
  TZORRef other;
  EXPECT_FALSE(polyline->SnapPoint(100, TZORSnap::snMiddle, 0, 5000, other));
  TZORRef foot = RefWithLast(-3000, 4000);
  ASSERT_TRUE(polygon->SnapPoint(100, TZORSnap::snPerpendicular, 0, 4000, foot));
  EXPECT_EQ(foot.bX, 0);
  EXPECT_EQ(foot.bY, 4000);
}

TEST_F(ItemGeometryTest, ExtentAndBoundsFollowThePoints)
{
  TFakeItem* poly = doc.AddFakeAt(itPolyLine, {5000, 8000, 1000, 9000, 3000, 2000});
  EXPECT_EQ(poly->BoundsRect(), TZORRect::Create(1000, 2000, 5000, 9000));
  std::int64_t minX = -1, maxX = -1, minY = -1, maxY = -1;
  poly->SetPenWidth(0.4f);
  poly->GetExtent(minX, maxX, minY, maxY);
  EXPECT_EQ(minX, 800);
  EXPECT_EQ(maxX, 5200);
  EXPECT_EQ(minY, 1800);
  EXPECT_EQ(maxY, 9200);
  // The arrow line takes its first two points, the dimension its line.
  TFakeItem* arrow = doc.AddFakeAt(itArrowLine, {10, 20, 30, 5, 999, 999, -5, -5});
  EXPECT_EQ(arrow->BoundsRect(), TZORRect::Create(10, 5, 30, 20));
  TFakeItem* dim = doc.AddFakeAt(itDim, {0, 0, 0, 0, 0, 0, 0, 0, 40, 70, 20, 10});
  EXPECT_EQ(dim->BoundsRect(), TZORRect::Create(20, 10, 40, 70));
  TFakeItem* empty = doc.AddFakeAt(itPolyLine, {});
  EXPECT_EQ(empty->BoundsRect(), TZORRect::Create(-1, -1, -1, -1));
}

TEST_F(ItemGeometryTest, NormalisationAndQuarterTurns)
{
  TFakeBox* box = doc.AddBox(itRectangle, 10, 20, 5, 30);
  box->NormalizePoints();
  EXPECT_THAT(box->Points(), ElementsAre(TZORPto{5, 20}, TZORPto{10, 30}));

  TFakeBox* turned = doc.AddBox(itRectangle, 1000, 2000, 5000, 3000);
  turned->RotateLeft();
  // (x, y) becomes (y, label height - x), then the box is normalised.
  EXPECT_THAT(turned->Points(), ElementsAre(TZORPto{2000, kLabelH - 5000}, TZORPto{3000, kLabelH - 1000}));
  EXPECT_EQ(turned->Angle(), TZORAngle::ag90);
  for (int i = 0; i < 3; ++i) turned->RotateLeft();
  EXPECT_EQ(turned->Angle(), TZORAngle::ag0);
  turned->RotateRight();
  EXPECT_EQ(turned->Angle(), TZORAngle::ag270);

  // A line keeps its direction.
  TFakeItem* line = doc.AddFakeAt(itLine, {5000, 0, 1000, 0});
  line->RotateRight();
  EXPECT_THAT(line->Points(), ElementsAre(TZORPto{kLabelW, 5000}, TZORPto{kLabelW, 1000}));
  EXPECT_EQ(doc.UndoStack().size(), 3u);  // creations only: turns record nothing
}

TEST_F(ItemGeometryTest, MovesStopAtTheLabelEdges)
{
  TFakeItem* line = doc.AddFakeAt(itLine, {10000, 1000, kLabelW - 2000, 2000});
  std::int64_t dX = 5000, dY = -5000;
  line->CheckBaseMove(dX, dY, moAll);
  EXPECT_EQ(dX, 2000);
  EXPECT_EQ(dY, -1000);
  TFakeItem* touching = doc.AddFakeAt(itLine, {0, 0, kLabelW, 100});
  dX = 5000;
  dY = 0;
  touching->CheckBaseMove(dX, dY, moAll);
  EXPECT_EQ(dX, 0);
  // Past the bottom (a label made smaller): a step down stops, never turns
  // up; a step up brings it back.
  TFakeItem* past = doc.AddFakeAt(itLine, {10000, 1000, 20000, kLabelH + 3000});
  for (const std::int64_t step : {5000, -5000}) {
    dX = 0;
    dY = step;
    past->CheckBaseMove(dX, dY, moAll);
    EXPECT_EQ(dY, step > 0 ? 0 : -1000);
    float fdx = 0, fdy = step / 1000.0f;
    past->CheckMove(fdx, fdy);
    EXPECT_FLOAT_EQ(fdy, step > 0 ? 0.0f : -1.0f);
  }
  float fx = 5.0f, fy = -50.0f;
  line->CheckMove(fx, fy);
  EXPECT_FLOAT_EQ(fx, 2.0f);
  EXPECT_FLOAT_EQ(fy, -1.0f);

  // A box clamps only the sides the handle moves.
  TFakeBox* box = doc.AddBox(itRectangle, 1000, 1000, kLabelW - 500, 5000);
  dX = -3000;
  dY = 0;
  box->CheckBaseMove(dX, dY, moRight);
  EXPECT_EQ(dX, -3000);
  box->CheckBaseMove(dX, dY, moLeft);
  EXPECT_EQ(dX, -1000);
  dX = 3000;
  box->CheckBaseMove(dX, dY, moAll);
  EXPECT_EQ(dX, 500);

  // A polygon holds every vertex on the label, whatever side a handle moves.
  TKVNBaseItem* polygon = doc.AddBasePolygon({1000, 1000, kLabelW - 1000, 2000, 5000, 9000});
  dX = 5000;
  dY = 0;
  polygon->CheckBaseMove(dX, dY, moLeft);
  EXPECT_EQ(dX, 1000);

  // A Bezier is held by the curve it draws, not by its control points; a
  // polyline through the same points by its vertices. Steps of the document
  // (base units) and of the arrow keys (millimetres) alike.
  struct TCurveStep {
    const char* Name;
    std::vector<std::int64_t> Points;
    std::int64_t Step;  // down, up when negative
    std::int64_t BezierHeld, PolylineHeld;
  };
  const TCurveStep curves[] = {
      // Its lowest drawn point, the last anchor, at 34.839 mm.
      {"the last anchor lowest", {10000, 15339, 20000, 20000, 40000, 30000, 50000, 34839}, 1500, 161, 161},
      // Control points 5 mm below the edge, the curve's lowest point at 32.5 mm.
      {"controls past the bottom", {10000, 10000, 20000, 40000, 40000, 40000, 50000, 10000}, 1500, 1500, 0},
      {"controls past the bottom, a long step", {10000, 10000, 20000, 40000, 40000, 40000, 50000, 10000}, 5000,
       2500, 0},
      // Control points 5 mm above the top, the curve's highest point at 2.5 mm.
      {"controls past the top", {10000, 25000, 20000, -5000, 40000, -5000, 50000, 25000}, -5000, -2500, 0},
  };
  for (const TCurveStep& c : curves) {
    for (const bool bezier : {true, false}) {
      SCOPED_TRACE(std::string(bezier ? "a Bezier, " : "a polyline, ") + c.Name);
      TKVNBaseItem* item = bezier ? doc.AddBaseBezier(c.Points) : doc.AddBasePolyLine(c.Points);
      const std::int64_t held = bezier ? c.BezierHeld : c.PolylineHeld;
      dX = 0;
      dY = c.Step;
      item->CheckBaseMove(dX, dY, moAll);
      EXPECT_EQ(dY, held);
      float fdx = 0, fdy = static_cast<float>(c.Step) / 1000.0f;
      item->CheckMove(fdx, fdy);
      EXPECT_NEAR(fdy, static_cast<double>(held) / 1000.0, 1e-4);
    }
  }
  // The grid step down of 1.5 mm puts point 1 on the next grid line,
  // 1.161 mm further: held where the curve meets the edge, at 35 mm.
  for (const bool bezier : {true, false}) {
    SCOPED_TRACE(bezier ? "a Bezier on the grid" : "a polyline on the grid");
    const std::vector<std::int64_t> points = curves[0].Points;
    TKVNBaseItem* item = bezier ? doc.AddBaseBezier(points) : doc.AddBasePolyLine(points);
    item->SnapToGrid(0, 1500, false, true);
    EXPECT_EQ(item->Fmy(), 161);
  }
}

TEST_F(ItemGeometryTest, ASectorAloneIsNotHeldOnTheLabelByAMove)
{
  // The same move in millimetres: a circle stops at the right edge, a sector
  // of the same circle goes the whole way.
  for (const bool sector : {false, true}) {
    SCOPED_TRACE(sector ? "sector" : "circle");
    TTestDocument d;
    TKVNBaseItem* item = sector ? d.AddBaseSector(10000, 10000, 5000, 0, 90) : d.AddBaseCircle(10000, 10000, 5000);
    const TZORRect before = item->BoundsRect();
    d.AddToSelection(item, false);
    EXPECT_TRUE(d.MoveSelection(100.0f, 0.0f, false, true));
    if (sector)
      EXPECT_EQ(item->BoundsRect().Left - before.Left, 100000);
    else
      EXPECT_EQ(item->BoundsRect().Right, kLabelW);
  }
}

TEST_F(ItemGeometryTest, ResizeMoveSetsSidesAndStepsOnTheGrid)
{
  TFakeBox* box = doc.AddBox(itRectangle, 5000, 5000, 9000, 9000);
  box->ResizeMove(moLeft, true, -1000, 0, -1, -1);
  EXPECT_EQ(box->GetPoint(1).bX, 4000);
  EXPECT_EQ(box->BoundsRect().Left, 4000);
  box->ResizeMove(moLeft, true, 0, 0, 3000, -1);
  EXPECT_EQ(box->GetPoint(1).bX, 3000);
  box->ResizeMove(moBotRight, false, 100, 200, -1, -1);
  EXPECT_EQ(box->GetPoint(2), (TZORPto{9100, 9200}));
  EXPECT_EQ(box->BoundsRect().Right, 9000);  // not recalculated without aCalc

  TFakeItem* line = doc.AddFakeAt(itLine, {12000, 1000, 20000, 4000});
  const std::size_t before = doc.UndoStack().size();
  line->ResizeMove(moAll, true, 100, 0, 5000, 0);
  EXPECT_THAT(line->Points(), ElementsAre(TZORPto{15000, 1000}, TZORPto{23000, 4000}));
  ASSERT_EQ(doc.UndoStack().size(), before + 1);
  EXPECT_EQ(doc.UndoStack().back()->Kind(), 9);
  line->ResizeMove(moAll, true, -100, 50, 0, 0);
  EXPECT_THAT(line->Points(), ElementsAre(TZORPto{14900, 1050}, TZORPto{22900, 4050}));
}

TEST_F(ItemGeometryTest, StepMovesInTheDocumentUnit)
{
  TFakeBox* box = doc.AddBox(itRectangle, 1000, 1000, 2000, 2000);
  box->Move(1.5f, 0.5f, moAll);
  EXPECT_THAT(box->Points(), ElementsAre(TZORPto{2500, 1500}, TZORPto{3500, 2500}));
  box->Move(1.0f, 0, moLeft);  // the second point moves back
  EXPECT_EQ(box->GetPoint(2).bX, 2500);
  EXPECT_EQ(box->BoundsRect().Right, 2500);
}

TEST_F(ItemGeometryTest, MovesStayWithinTheRangeTheReadersAccept)
{
  constexpr std::int64_t kMax = kMaxCoordinate;
  TFakeItem* line = doc.AddFakeAt(itLine, {kMax - 500, 0, kMax, 1000});
  line->Move(1.0f, 0, moAll);  // 1 mm more would leave the range: held at the edge
  EXPECT_THAT(line->Points(), ElementsAre(TZORPto{kMax - 500, 0}, TZORPto{kMax, 1000}));
  line->Move(-1.0f, 0, moAll);
  EXPECT_THAT(line->Points(), ElementsAre(TZORPto{kMax - 1500, 0}, TZORPto{kMax - 1000, 1000}));
  // Steps of any size, without overflow: the whole item moves as far as it can.
  line->ResizeMove(moAll, true, INT64_MAX, INT64_MIN, -1, -1);
  EXPECT_THAT(line->Points(), ElementsAre(TZORPto{kMax - 500, -kMax}, TZORPto{kMax, -kMax + 1000}));
  line->Move(-3.0e38f, 3.0e38f, moAll);
  EXPECT_THAT(line->Points(), ElementsAre(TZORPto{-kMax, kMax - 1000}, TZORPto{-kMax + 500, kMax}));
  line->ResizeMove(moAll, true, 0, 1000, 1000, 1000);  // the next grid line lies beyond: held
  EXPECT_THAT(line->Points(), ElementsAre(TZORPto{-kMax, kMax - 1000}, TZORPto{-kMax + 500, kMax}));
  // Sides and typed coordinates likewise.
  line->ResizeMove(moRight, true, INT64_MAX, 0, -1, -1);
  EXPECT_EQ(line->GetPoint(2).bX, kMax);
  line->ResizeMove(moBottom, true, 0, INT64_MIN, -1, -1);
  EXPECT_EQ(line->GetPoint(2).bY, -kMax);
  line->Move(0, 3.0e38f, moBottom);
  EXPECT_EQ(line->GetPoint(2).bY, kMax);
  line->SetPointX(1, 1.0e13f);  // millimetres
  EXPECT_EQ(line->GetPoint(1).bX, kMax);
  line->SetPointY(1, -1.0e13f);
  EXPECT_EQ(line->GetPoint(1).bY, -kMax);

  // Whatever the moves did, the document reads back in both forms.
  TTestDocument binary, json;
  EXPECT_NO_THROW(binary.LoadDocument(Record([&](TZORBinaryWriter& w) { doc.WriteDocument(w); }), TZORExt::lfBin,
                                      QStringLiteral("far.eti")));
  EXPECT_NO_THROW(json.LoadDocument(doc.GetJsonString(true).toUtf8(), TZORExt::lfJSON, QStringLiteral("far.json")));
  ASSERT_EQ(binary.ItemsCount(), 1);
  EXPECT_EQ(binary.GetItem(1)->Points(), line->Points());

  // The label clamp takes steps of any size as well.
  TFakeItem* onLabel = doc.AddFakeAt(itLine, {1000, 1000, 2000, 2000});
  std::int64_t dX = INT64_MAX, dY = INT64_MIN;
  onLabel->CheckBaseMove(dX, dY, moAll);
  EXPECT_EQ(dX, kLabelW - 2000);
  EXPECT_EQ(dY, -1000);
}

TEST_F(ItemGeometryTest, GridAndTargetMovesLeaveTheirDelta)
{
  TFakeItem* item = doc.AddFakeAt(itLine, {2300, 1000, 4000, 1000});
  item->SnapToGrid(1000, 0, true, false);
  EXPECT_EQ(item->Fmx(), 700);
  EXPECT_EQ(item->Fmy(), 0);
  item->SnapToGrid(1000, 0, false, false);
  EXPECT_EQ(item->Fmx(), -300);
  TFakeItem* aligned = doc.AddFakeAt(itLine, {2000, 1000, 4000, 1000});
  aligned->SnapToGrid(1000, 0, false, false);
  EXPECT_EQ(aligned->Fmx(), -1000);
  // Left of the origin the next line forward is the one just beyond (-2000,
  // not -1000); backward, the label's edge already behind it holds it.
  TFakeItem* outside = doc.AddFakeAt(itLine, {-2300, 1000, 4000, 1000});
  outside->SnapToGrid(1000, 0, true, false);
  EXPECT_EQ(outside->Fmx(), 300);
  outside->SnapToGrid(1000, 0, false, false);
  EXPECT_EQ(outside->Fmx(), 0);

  EXPECT_TRUE(item->DeltaTo(1000, 500));
  EXPECT_EQ(item->Fmx(), -1300);
  EXPECT_EQ(item->Fmy(), -500);
  EXPECT_FALSE(item->DeltaTo(2300, 1000));
  std::int64_t x = kLabelW + 1, y = 10;
  item->ClipToLabel(x, y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, 10);
}

TEST_F(ItemGeometryTest, KeyPointsAndAxisRangesByKind)
{
  TFakeBox* circle = doc.AddBox(itCircle, 0, 0, 4000, 2000);
  EXPECT_EQ(circle->NumKeyPoints(), 4);
  TZORPto p;
  circle->GetKeyPoint(2, p);
  EXPECT_EQ(p, (TZORPto{4000, 1000}));
  circle->GetKeyPoint(3, p);
  EXPECT_EQ(p, (TZORPto{2000, 2000}));
  TZORPto untouched{7, 7};
  doc.AddFake(itLink)->GetKeyPoint(1, untouched);
  EXPECT_EQ(untouched, (TZORPto{7, 7}));

  TFakeItem* vertical = doc.AddFakeAt(itLine, {500, 9000, 500, 1000});
  EXPECT_EQ(vertical->AxisFlags(), 1);
  std::int64_t lo = 0, hi = 0;
  vertical->GetAxisRange(1, lo, hi);
  EXPECT_EQ(lo, 1000);
  EXPECT_EQ(hi, 9000);
  EXPECT_EQ(doc.AddFakeAt(itLine, {0, 0, 10, 10})->AxisFlags(), 0);
  EXPECT_EQ(circle->AxisFlags(), 3);
  EXPECT_EQ(doc.AddFake(itPolyLine)->AxisFlags(), 0);
  EXPECT_EQ(doc.AddFake(itSymbol)->AxisFlags(), 3);
}

TEST_F(ItemGeometryTest, SegmentAtMeasuresTheDistanceToTheLine)
{
  // Checked against an independent point-to-segment-line distance.
  TFakeItem* polygon = doc.AddFakeAt(itPolygon, {0, 0, 10000, 0, 10000, 10000, 0, 10000});
  EXPECT_EQ(polygon->SegmentAt(100, 5000, 90), 1);
  EXPECT_EQ(polygon->SegmentAt(100, 10080, 5000), 2);
  EXPECT_EQ(polygon->SegmentAt(100, -50, 5000), 4);  // the closing line
  EXPECT_EQ(polygon->SegmentAt(100, 5000, 5000), -1);
  TFakeItem* polyline = doc.AddFakeAt(itPolyLine, {0, 0, 10000, 0, 10000, 10000, 0, 10000});
  EXPECT_EQ(polyline->SegmentAt(100, -50, 5000), -1);

  // A slanted segment, against an independent point-to-segment distance
  // (the feet lie inside the segment, where both distances agree).
  TFakeItem* slant = doc.AddFakeAt(itPolyLine, {1000, 2000, 31000, 17000});
  for (const auto& [x, y] : std::vector<std::pair<std::int64_t, std::int64_t>>{
           {16000, 9500}, {16000, 9800}, {16000, 9000}, {10000, 7000}, {20000, 11000}, {20000, 12000}}) {
    const double d = oracle::Distance({double(x), double(y)}, {1000, 2000}, {31000, 17000});
    SCOPED_TRACE(testing::Message() << x << "," << y << " distance " << d);
    ASSERT_GT(std::fabs(d - 300), 1.0);
    EXPECT_EQ(slant->SegmentAt(300, x, y), d <= 300 ? 1 : -1);
  }

  // A zero-length segment has no line and is skipped.
  TFakeItem* doubled = doc.AddFakeAt(itPolyLine, {0, 0, 0, 0, 1000, 1000});
  EXPECT_EQ(doubled->SegmentAt(10, 500, 505), 2);
}

TEST_F(ItemGeometryTest, ParallelCopiesJoinAtTheCorners)
{
  TFakeItem* poly = doc.AddFakeAt(itPolyLine, {0, 0, 10000, 0, 10000, 10000});
  TZORPtoA out;
  // The picked side: inside the corner, below the first segment.
  poly->OffsetPoints(false, out, 5000, 2000, 1000);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], (TZORPto{0, 1000}));
  EXPECT_EQ(out[1], (TZORPto{9000, 1000}));
  EXPECT_EQ(out[2], (TZORPto{9000, 10000}));

  TFakeItem* square = doc.AddFakeAt(itPolygon, {0, 0, 10000, 0, 10000, 10000, 0, 10000});
  square->OffsetPoints(true, out, 5000, 5000, 1000);
  EXPECT_THAT(out, ElementsAre(TZORPto{1000, 1000}, TZORPto{9000, 1000}, TZORPto{9000, 9000}, TZORPto{1000, 9000}));
}
