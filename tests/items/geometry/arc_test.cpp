// The arc item: its two forms kept in step, the refusal of three points on
// one line, hits, bounds and extents, snaps, quarter turns, records, undo
// and the SVG path, whose arc command read back by the endpoint-to-centre
// conversion of the SVG implementation notes gives the item's circle.

#include "document/document_test_fixture.h"

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "support/item_test_helpers.h"

#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <numbers>

using enum TZORSnap;

namespace {

constexpr double kPi = std::numbers::pi;

class ArcTest : public DocumentTest {
protected:
  // (20, 10) -> (10, 20) -> (0, 10) mm: the lower half, turning clockwise on the page.
  TTestArc& Lower() { return Arc(20000, 10000, 10000, 20000, 0, 10000); }
  // (20, 10) -> (10, 0) -> (0, 10) mm: the upper half.
  TTestArc& Upper() { return Arc(20000, 10000, 10000, 0, 0, 10000); }
  TTestArc& Arc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3, std::int64_t y3)
  {
    return dynamic_cast<TTestArc&>(*doc.AddBaseArc(x1, y1, x2, y2, x3, y3));
  }
};

}  // namespace

TEST_F(ArcTest, ThreePointsGiveCircleAnglesAndMiddle)
{
  TTestArc& lower = Lower();
  EXPECT_EQ(lower.BaseCenterX(), 10000);
  EXPECT_EQ(lower.BaseCenterY(), 10000);
  EXPECT_EQ(lower.BaseRadio(), 10000);
  EXPECT_DOUBLE_EQ(lower.StartAngle(), 0);
  EXPECT_NEAR(lower.EndAngle(), kPi, 1e-12);
  EXPECT_TRUE(lower.ClockWise());
  EXPECT_EQ(lower.GetPoint(1), (TZORPto{0, 0}));
  EXPECT_EQ(lower.GetPoint(2), (TZORPto{20000, 20000}));
  EXPECT_EQ(lower.GetArcPoint(4), (TZORPto{10000, 20000}));
  EXPECT_EQ(lower.CenterPoint(), (TZORBase{10000, 20000}));
  EXPECT_EQ(lower.BoundsRect(), TZORRect::Create(0, 10000, 20000, 20000));

  TTestArc& upper = Upper();
  EXPECT_FALSE(upper.ClockWise());
  EXPECT_EQ(upper.CenterPoint(), (TZORBase{10000, 0}));
  EXPECT_EQ(upper.BoundsRect(), TZORRect::Create(0, 0, 20000, 10000));
}

TEST_F(ArcTest, ThreePointsOnOneLineAreRefused)
{
  const std::int32_t before = doc.ItemsCount();
  EXPECT_THROW(Arc(0, 0, 5000, 5000, 10000, 10000), EZORError);
  EXPECT_THROW(Arc(1000, 1000, 1000, 1000, 9000, 2000), EZORError);
  EXPECT_EQ(doc.ItemsCount(), before);

  // Dragging a grip onto the line through the other two keeps the arc.
  TTestArc& arc = Lower();
  const QByteArray record = RecordOf(arc);
  EXPECT_FALSE(arc.MoveBasePoint(2, 10000, 10000));  // the middle of the chord
  EXPECT_FALSE(arc.SetPY(2, 10.0f));
  EXPECT_EQ(RecordOf(arc), record);
  EXPECT_EQ(arc.GetPto(2), (TZORPto{10000, 20000}));
  EXPECT_TRUE(std::isfinite(arc.StartAngle()));

  EXPECT_TRUE(arc.MoveBasePoint(2, 10000, 0));  // the upper half now
  EXPECT_FALSE(arc.ClockWise());
  EXPECT_EQ(arc.BoundsRect(), TZORRect::Create(0, 0, 20000, 10000));
}

TEST_F(ArcTest, HitsNearTheArcAndJustPastItsEnds)
{
  TTestArc& arc = Lower();
  struct Case {
    const char* what;
    std::int64_t x, y;
    bool hit;
  };
  const Case cases[] = {
      {"on the arc, inside the circle", 10000, 19900, true},
      {"on the circle, off the arc", 10000, 0, false},
      {"beyond the tolerance", 10000, 20600, false},
      {"just past the start", 19990, 9700, true},
      {"centre", 10000, 10000, false},
  };
  for (const Case& c : cases) EXPECT_EQ(arc.HitTest(500, true, c.x, c.y), c.hit) << c.what;
}

TEST_F(ArcTest, RubberBandTouchesTheArcNotItsMissingHalf)
{
  TTestArc& lower = Lower();
  TTestArc& upper = Upper();
  const TZORRect top = TZORRect::Create(9000, -500, 11000, 500);  // over (10, 0) mm
  EXPECT_FALSE(lower.InRect(top, true));
  EXPECT_TRUE(upper.InRect(top, true));
  const TZORRect bottom = TZORRect::Create(9000, 19500, 11000, 20500);
  EXPECT_TRUE(lower.InRect(bottom, true));
  EXPECT_FALSE(upper.InRect(bottom, true));
}

TEST_F(ArcTest, ExtentsHoldTheEndsAndTheQuarterPointsPassed)
{
  TTestArc& arc = Lower();
  std::int64_t minX = -1, maxX = -1, minY = -1, maxY = -1;
  arc.GetExtent(minX, maxX, minY, maxY);
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(maxX, 20000);
  EXPECT_EQ(minY, 10000);  // not the circle point (10, 0) mm
  EXPECT_EQ(maxY, 20000);
  arc.SetToType(TZORTermType::ttArrow);
  arc.SetSizeTo(3);
  minX = maxX = minY = maxY = -1;
  arc.GetExtent(minX, maxX, minY, maxY);
  EXPECT_EQ(minX, -3000);
  EXPECT_EQ(minY, 7000);
}

TEST_F(ArcTest, SnapsToMiddleEndsAndTangents)
{
  TTestArc& arc = Lower();
  TZORRef middle;
  ASSERT_TRUE(arc.SnapPoint(200, snMiddle, 10100, 19900, middle));
  EXPECT_EQ(middle.bY, 20000);
  TZORRef end;
  ASSERT_TRUE(arc.SnapPoint(200, snEnd, 100, 10100, end));
  EXPECT_EQ(end.bX, 0);

  TZORRef inside = RefWithLast(10000, 12000);
  EXPECT_FALSE(arc.SnapPoint(300, snTangent, 10000, 20000, inside));
  // From (10, 40) mm both tangent points, at (10 -+ 9.428, 13.333) mm, lie
  // on the lower half; the one nearer the cursor wins.
  TZORRef fromBelow = RefWithLast(10000, 40000);
  ASSERT_TRUE(arc.SnapPoint(300, snTangent, 600, 13300, fromBelow));
  EXPECT_EQ(fromBelow.bX, 572);
  EXPECT_EQ(fromBelow.bY, 13333);
  EXPECT_EQ(fromBelow.fType, TZORefType::rtyCircle);
  TZORRef free;
  ASSERT_TRUE(arc.SnapPoint(300, snTangent, 17071, 17171, free));  // projected onto the arc
  EXPECT_NEAR(free.bX, 17071, 60);
}

TEST_F(ArcTest, QuarterTurnLeftTakesAQuarterOffBothAngles)
{
  TTestArc& arc = Lower();
  arc.RotateLeft();
  EXPECT_NEAR(arc.StartAngle(), 3 * kPi / 2, 1e-9);
  EXPECT_NEAR(arc.EndAngle(), kPi / 2, 1e-9);
  // (x, y) -> (y, 35 mm - x): the middle (10, 20) goes to (20, 25).
  EXPECT_EQ(arc.GetArcPoint(4), (TZORPto{20000, 25000}));
  EXPECT_EQ(arc.GetPto(1), (TZORPto{10000, 15000}));
}

TEST_F(ArcTest, RecordsRebuildTheArcFromSquareAndAngles)
{
  TTestArc& arc = Arc(20000, 10000, 17071, 17071, 0, 10000);  // an off-middle point picked
  arc.SetLineType(TZOLineType::ii33);
  arc.SetFromType(TZORTermType::ttFillArrow);
  const TJSONValue j = arc.WriteJson();
  EXPECT_EQ(j["ClockWise"], true);
  auto* fromJson = TKVNBaseItem::Create<TTestArc>(doc, false);
  fromJson->ReadJson(3200, j);
  EXPECT_EQ(fromJson->GetPto(2), (TZORPto{10000, 20000}));  // the angular middle now
  EXPECT_EQ(fromJson->LineType(), TZOLineType::ii33);

  const QByteArray record = RecordOf(arc);
  EXPECT_EQ(TZORBinaryReader(record).ReadInt32(), 5);
  auto* loaded = TKVNBaseItem::Create<TTestArc>(doc, false);
  ReadInto(*loaded, record, TZORReadType::rdNormal);
  EXPECT_EQ(RecordOf(*loaded), record);
  EXPECT_EQ(loaded->GetPto(3), arc.GetPto(3));

  auto* pasted = TKVNBaseItem::Create<TTestArc>(doc, false);
  ReadInto(*pasted, record, TZORReadType::rdPaste);
  EXPECT_EQ(pasted->GetPto(1), (TZORPto{22000, 12000}));

  TJSONValue far = j;
  far["EndAngle"] = 1e300;  // would not survive the JSON form's rounding
  EXPECT_THROW(fromJson->ReadJson(3200, far), EZORReadError);

  // A start angle that is no number is a corrupt record.
  QByteArray bad = record;
  const double nan = std::nan("");
  const qsizetype at = record.size() - 4 - 1 - 3 * 8;
  std::memcpy(bad.data() + at, &nan, sizeof nan);
  auto* refused = TKVNBaseItem::Create<TTestArc>(doc, false);
  EXPECT_THROW(ReadInto(*refused, bad, TZORReadType::rdNormal), EZORReadError);
}

TEST_F(ArcTest, MovesKeepBothFormsAndUndo)
{
  TTestArc& arc = Lower();
  doc.Clear({TZORClear::cleUndoRedo}, false);
  arc.ResizeMove(TZORMoveOpt::moAll, true, 3000, 2000, 0, 0);
  EXPECT_EQ(arc.GetPto(2), (TZORPto{13000, 22000}));
  EXPECT_EQ(arc.BaseCenterX(), 13000);
  arc.SetLineType(TZOLineType::ii21);
  doc.Undo();
  EXPECT_EQ(arc.LineType(), TZOLineType::iiSolid);
  EXPECT_EQ(arc.GetToType(), TZORTermType::ttNone);
  while (!doc.IsUndoEmpty()) doc.Undo();
  EXPECT_EQ(arc.GetPto(2), (TZORPto{10000, 20000}));

  // The clamp keeps the bulge on the label: the lower half may not sink
  // below the 35 mm label edge.
  std::int64_t dx = 0, dy = 30000;
  arc.CheckBaseMove(dx, dy, TZORMoveOpt::moAll);
  EXPECT_EQ(dy, 15000);
}

TEST_F(ArcTest, SvgArcCommandGivesBackTheCircle)
{
  TTestArc& arc = Arc(20000, 10000, 10000, 20000, 0, 10000);
  const QString svg = SvgOf(arc);
  EXPECT_EQ(svg.toStdString(), QStringLiteral("<path d=\"M 20,10 A 10,10 0 0,1 0,10\"  stroke=\"#000000\" fill=\"none\" "
                                "stroke-width=\"0.1\"/>").toStdString());

  // A sweep of more than half a turn, anticlockwise.
  TTestArc& big = Arc(20000, 10000, 10000, 0, 10000, 20000);
  const QRegularExpression re(QStringLiteral("M ([-\\d.]+),([-\\d.]+) A ([\\d.]+),[\\d.]+ 0 (\\d),(\\d) "
                                             "([-\\d.]+),([-\\d.]+)\""));
  const auto m = re.match(SvgOf(big));
  ASSERT_TRUE(m.hasMatch()) << SvgOf(big).toStdString();
  EXPECT_EQ(m.captured(4), QStringLiteral("1"));
  EXPECT_EQ(m.captured(5), QStringLiteral("0"));
  // Endpoint to centre (SVG 1.1 implementation notes, F.6.5) with rx = ry = r.
  const double x1 = m.captured(1).toDouble(), y1 = m.captured(2).toDouble(), r = m.captured(3).toDouble();
  const double x2 = m.captured(6).toDouble(), y2 = m.captured(7).toDouble();
  const bool fa = m.captured(4) == QStringLiteral("1"), fs = m.captured(5) == QStringLiteral("1");
  const double x1p = (x1 - x2) / 2, y1p = (y1 - y2) / 2;
  const double k = std::sqrt(std::max(0.0, (r * r * r * r - r * r * y1p * y1p - r * r * x1p * x1p) /
                                               (r * r * y1p * y1p + r * r * x1p * x1p))) *
                   (fa == fs ? -1 : 1);
  const double cx = k * y1p + (x1 + x2) / 2, cy = -k * x1p + (y1 + y2) / 2;
  EXPECT_NEAR(cx, big.BaseCenterX() / 1000.0, 0.01);
  EXPECT_NEAR(cy, big.BaseCenterY() / 1000.0, 0.01);

  arc.SetFromType(TZORTermType::ttArrow);
  EXPECT_EQ(SvgOf(arc).count(QStringLiteral("<line")), 2);
}

TEST_F(ArcTest, SelectedArcShowsItsThreeConstructionPoints)
{
  TTestArc& arc = Lower();
  doc.AddToSelection(&arc, false);
  doc.FillSelPoints();
  ASSERT_EQ(doc.SelPointCount(), 3);
  const TZOSelectionValue through = doc.GetSelPoint(2);
  EXPECT_EQ(through.SelType, TZORSelType::stArc);
  EXPECT_FLOAT_EQ(through.X1, 10.0f);
  EXPECT_FLOAT_EQ(through.Y1, 20.0f);
}
