// The polygon and Bezier items: the polygon's edges (its closing edge
// included) and even-odd interior, inserted points, the curve's sampled hit
// test against a fine de Casteljau reference, its closing chord, records and
// the SVG elements.

#include "document/document_test_fixture.h"

#include "foundation/binary_stream.h"
#include "support/geometry_oracle.h"
#include "support/item_test_helpers.h"

#include <QRegularExpression>
#include <nlohmann/json.hpp>

namespace {

using PolygonTest = DocumentTest;

TTestPolygon& AddPolygon(TTestDocument& aDoc, const std::vector<std::int64_t>& aXY)
{
  return dynamic_cast<TTestPolygon&>(*aDoc.AddBasePolygon(aXY));
}

TTestBezier& AddBezier(TTestDocument& aDoc, const std::vector<std::int64_t>& aXY)
{
  return dynamic_cast<TTestBezier&>(*aDoc.AddBaseBezier(aXY));
}

// The cubic at 20,000 steps, built once for all the points measured.
oracle::Polyline FineCurve(const std::vector<std::int64_t>& c)
{
  oracle::Polyline line;
  for (int i = 0; i <= 20000; ++i) {
    const double t = i / 20000.0, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    line.push_back({a * c[0] + b * c[2] + d * c[4] + e * c[6], a * c[1] + b * c[3] + d * c[5] + e * c[7]});
  }
  return line;
}

// The distance of a point to a fine polyline.
double DistanceTo(const oracle::Polyline& aLine, double x, double y)
{
  double best = 1e300;
  for (std::size_t i = 1; i < aLine.size(); ++i) best = std::min(best, oracle::Distance({x, y}, aLine[i - 1], aLine[i]));
  return best;
}

}  // namespace

TEST_F(PolygonTest, TriangleIsPickedInsideOnlyWhenFilledAndPickedAsShape)
{
  TTestPolygon& tri = AddPolygon(doc, {0, 0, 30000, 0, 15000, 30000});
  EXPECT_TRUE(tri.HitTest(300, true, 15000, 10000));   // centroid, selection tool
  EXPECT_FALSE(tri.HitTest(300, false, 15000, 10000));
  tri.SetFilled(false);
  EXPECT_FALSE(tri.HitTest(300, true, 15000, 10000));
  EXPECT_TRUE(tri.HitTest(300, false, 15000, 200));
}

TEST_F(PolygonTest, ClosingEdgeIsPickedLikeEveryOther)
{
  // The last edge runs from (0, 10) mm back to the origin.
  TTestPolygon& square = AddPolygon(doc, {0, 0, 10000, 0, 10000, 10000, 0, 10000});
  square.SetFilled(false);
  EXPECT_TRUE(square.HitTest(300, true, 100, 5000));
  EXPECT_EQ(square.SegmentAt(300, 100, 5000), 4);
  EXPECT_TRUE(square.InsertPoint(0, 5000, 300));
  EXPECT_EQ(square.NumPoints(), 5);
  EXPECT_EQ(square.GetPoint(5), (TZORPto{0, 5000}));
}

TEST_F(PolygonTest, EvenOddRuleLeavesThePentagramCentreOutside)
{
  // A pentagram drawn in one stroke: its inner pentagon is crossed twice.
  TTestPolygon& star = AddPolygon(doc, {20000, 0, 31756, 36180, 979, 13820, 39021, 13820, 8244, 36180});
  EXPECT_FALSE(star.ContainsEvenOdd(20000, 20000));
  EXPECT_TRUE(star.ContainsEvenOdd(20000, 5000));   // the top spike
  EXPECT_TRUE(star.ContainsEvenOdd(5000, 15000));   // the left spike
  EXPECT_FALSE(star.ContainsEvenOdd(1000, 30000));
  // Far coordinates do not overflow the crossing formula.
  TTestPolygon& far = AddPolygon(doc, {0, 0, 2000000000, 0, 2000000000, 2000000000});
  EXPECT_TRUE(far.ContainsEvenOdd(1500000000, 500000000));
  EXPECT_FALSE(far.ContainsEvenOdd(500000000, 1500000000));
}

TEST_F(PolygonTest, InsertOnAnEdgeOfFivePoints)
{
  TTestPolygon& five = AddPolygon(doc, {0, 0, 10000, 0, 20000, 10000, 10000, 20000, 0, 10000});
  EXPECT_FALSE(five.InsertPoint(10000, 10000, 300));
  EXPECT_TRUE(five.InsertPoint(15000, 5000, 300));
  ASSERT_EQ(five.NumPoints(), 6);
  EXPECT_EQ(five.GetPoint(3), (TZORPto{15000, 5000}));
  EXPECT_EQ(five.CenterPoint(), (TZORBase{9166, 7500}));
}

TEST_F(PolygonTest, RecordsNamesAndSvg)
{
  TTestPolygon& tri = AddPolygon(doc, {1000, 2000, 3000, 4500, 5000, 2000});
  tri.SetLineType(TZOLineType::ii42);
  EXPECT_EQ(SvgOf(tri), QStringLiteral("<polygon points=\"1,2 3,4.50 5,2\"  fill=\"#FFFFFF\"  stroke=\"#000000\" "
                                       "stroke-width=\"0.1\" stroke-dasharray=\"4 2\" />"));
  tri.SetFilled(false);
  EXPECT_EQ(SvgOf(tri), QStringLiteral("<polygon points=\"1,2 3,4.50 5,2\" fill=\"none\"  stroke=\"#000000\" "
                                       "stroke-width=\"0.1\" stroke-dasharray=\"4 2\" />"));

  const QByteArray record = RecordOf(tri);
  EXPECT_EQ(TZORBinaryReader(record).ReadInt32(), 7);
  TKVNBaseItem* copy = CreateTestItem(doc, TZORItemType::itPolygon);
  ReadInto(*copy, record, TZORReadType::rdNormal);
  EXPECT_EQ(RecordOf(*copy), record);

  // Several new polygons: the name "Polygon" goes to one, never an error.
  tri.SetID(QStringLiteral("Polygon"));
  TKVNBaseItem* another = nullptr;
  EXPECT_NO_THROW(another = CreateTestItem(doc, TZORItemType::itPolygon));
  EXPECT_NE(another->ID(), QStringLiteral("Polygon"));
}

TEST_F(PolygonTest, BezierHitsAgainstAFineReference)
{
  const std::vector<std::int64_t> c = {0, 0, 5000, 20000, 25000, 20000, 30000, 0};
  TTestBezier& curve = AddBezier(doc, c);
  curve.SetFilled(false);
  const std::int32_t gap = 400;
  const oracle::Polyline reference = FineCurve(c);
  int checked = 0;
  for (std::int64_t x = 0; x < 30000; x += 750)  // the right edge of the bounds is outside
    for (std::int64_t y = 0; y <= 20000; y += 500) {
      const double d = DistanceTo(reference, x, y);
      // Points clearly on either side of the tolerance (101 samples may cut
      // a corner by a few micrometres).
      if (std::abs(d - gap) < 60) continue;
      EXPECT_EQ(curve.HitTest(gap, true, x, y), d < gap) << x << "," << y << " at " << d;
      ++checked;
    }
  EXPECT_GT(checked, 1000);
  EXPECT_FALSE(curve.HitTest(gap, true, 5000, 20000));  // a control point off the curve
  EXPECT_FALSE(curve.HitTest(gap, true, 15000, 100));   // the chord, unfilled
  curve.SetFilled(true);
  EXPECT_TRUE(curve.HitTest(gap, true, 15000, 100));    // the closing chord
  EXPECT_FALSE(curve.HitTest(gap, true, 15000, 8000));  // the inside is not
}

TEST_F(PolygonTest, BezierRecordsAndSvg)
{
  TTestBezier& curve = AddBezier(doc, {0, 0, 1000, 2000, 3000, 2000, 4000, 0, 5000, -2000, 7000, -2000, 8000, 0});
  const QString svg = SvgOf(curve);
  EXPECT_EQ(svg.count(QStringLiteral("M ")), 1);
  EXPECT_EQ(svg.count(QStringLiteral(" C ")), 1);
  const auto pairs = QRegularExpression(QStringLiteral("C ((?:[-\\d.]+,[-\\d.]+ ?)+)")).match(svg);
  ASSERT_TRUE(pairs.hasMatch());
  EXPECT_EQ(pairs.captured(1).trimmed().split(QLatin1Char(' ')).size(), 6);
  EXPECT_TRUE(svg.contains(QStringLiteral(" Z\" ")));
  curve.SetFilled(false);
  EXPECT_TRUE(SvgOf(curve).contains(QStringLiteral("fill=\"none\"")));
  EXPECT_FALSE(SvgOf(curve).contains(QStringLiteral(" Z\"")));
  curve.SetFromType(TZORTermType::ttArrow);
  EXPECT_EQ(SvgOf(curve).split(QLatin1Char('\n')).size(), 3);  // path, then the arrow's two lines

  curve.SetSizeFrom(0.2f);
  EXPECT_EQ(curve.BaseSizeFrom(), 500);
  curve.SetSizeTo(80);
  EXPECT_EQ(curve.BaseSizeTo(), 50000);
  const QByteArray record = RecordOf(curve);
  EXPECT_EQ(TZORBinaryReader(record).ReadInt32(), 25);
  TKVNBaseItem* copy = CreateTestItem(doc, TZORItemType::itBezier);
  ReadInto(*copy, record, TZORReadType::rdNormal);
  EXPECT_EQ(RecordOf(*copy), record);
  TKVNBaseItem* fromJson = CreateTestItem(doc, TZORItemType::itBezier);
  fromJson->ReadJson(3200, curve.WriteJson());
  EXPECT_EQ(fromJson->WriteJson(), curve.WriteJson());

  TTestBezier& single = AddBezier(doc, {0, 0});
  EXPECT_EQ(SvgOf(single), QString());
}
