// The circle and ellipse items: hits of filled, clear and unfilled shapes
// (64-bit squares for large radii), centre setters that keep the shape on
// the label, radius setters with their undo, snaps, rubber band, records and
// the SVG elements.

#include "document/document_test_fixture.h"

#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "support/geometry_oracle.h"
#include "support/item_test_helpers.h"

using enum TZORSnap;

namespace {

using CircleTest = DocumentTest;

// The document makes and holds the circle. The cast to a reference throws on a wrong type, so a
// test cannot go on with a null item.
TTestCircle& AddCircle(TTestDocument& aDoc, std::int64_t cx, std::int64_t cy, std::int64_t r)
{
  return dynamic_cast<TTestCircle&>(*aDoc.AddBaseCircle(cx, cy, r));
}

// Takes the centre and the two radii, not a box; the cast works as in AddCircle.
TTestEllipse& AddEllipse(TTestDocument& aDoc, std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry)
{
  return dynamic_cast<TTestEllipse&>(*aDoc.AddBaseEllipse(cx, cy, rx, ry));
}

}  // namespace

// Five probes are compared with a distance worked out in floating point: the centre, one unit
// inside the right edge, two on the diagonal and one 400 beyond the right edge. At 0.7 r the
// diagonal point is 0.99 r from the centre, at 0.71 r it is 1.004 r away, so the pair brackets the
// outline.
TEST_F(CircleTest, FilledCircleIsHitInsideUnfilledOnlyOnItsOutline)
{
  // 60 mm: the squared radius needs 64 bits, at 10^9 micrometres more.
  for (const std::int64_t r : {std::int64_t{60000}, std::int64_t{1000000000}}) {
    SCOPED_TRACE(r);
    TTestCircle& c = AddCircle(doc, 2 * r, 2 * r, r);
    const std::int64_t gap = 500;
    // Points against the exact distance to the centre.
    const std::int64_t probes[][2] = {{2 * r, 2 * r},         {2 * r + r - 1, 2 * r},  {2 * r + r * 7 / 10, 2 * r + r * 7 / 10},
                                      {2 * r + r * 71 / 100, 2 * r + r * 71 / 100}, {2 * r + r + 400, 2 * r}};
    for (const auto& p : probes) {
      const long double dx = p[0] - 2 * r, dy = p[1] - 2 * r;
      const long double d = std::sqrt(dx * dx + dy * dy);
      // For r = 60000 the probe at 0.71 r is 245 outside the outline. The filled circle misses it,
      // as 42600 + 42600 exceeds r + gap = 60500, but the clear one hits it because 245 is within
      // the gap. The last probe lies right of the box at 3 r and is missed in both states,
      // although the outline is only 400 away.
      c.SetFilled(true);
      c.SetBackColor(0xFFFFFFFF);
      // Inside counts; so does the diamond of the gap around the edge.
      const bool inBounds = p[0] < 3 * r;
      EXPECT_EQ(c.HitTest(gap, true, p[0], p[1]), inBounds && (d <= r || std::fabs(dx) + std::fabs(dy) <= r + gap))
          << p[0] << "," << p[1];
      c.SetBackColor(0x00FFFFFF);  // clear: the outline only
      EXPECT_EQ(c.HitTest(gap, true, p[0], p[1]), inBounds && std::fabs(d - r) <= gap) << p[0] << "," << p[1];
    }
  }
}

TEST_F(CircleTest, CentreStaysOnTheLabelRadiusIsFree)
{
  TTestCircle& c = AddCircle(doc, 30000, 17000, 5000);  // label 60 x 35 mm
  // Adding the circle left undo steps; dropping them lets the stack size below count the three
  // setters alone.
  doc.Clear({TZORClear::cleUndoRedo}, false);
  // Setters take millimetres. A centre at 1 mm would put the left edge at -4 mm, so it stops at
  // the radius, 5000. At the other side 58 mm stops at 60000 - 5000 = 55000.
  c.SetCenterX(1);
  EXPECT_EQ(c.BaseCenterX(), 5000);
  c.SetCenterX(58);
  EXPECT_EQ(c.BaseCenterX(), 55000);
  EXPECT_EQ(c.GetPoint(2).bX, 60000);
  c.SetRadio(40);  // beyond the label: allowed
  EXPECT_EQ(c.CachedRadio(), 40000);
  // The box follows from centre and radius: 55000 ± 40000 across and 17000 ± 40000 down, negative
  // top included.
  EXPECT_EQ(c.BoundsRect(), TZORRect::Create(15000, -23000, 95000, 57000));
  ASSERT_EQ(doc.UndoStack().size(), 3u);
  // The two steps take back the radius and the second centre, which leaves the first centre setter
  // in force.
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(c.BaseCenterX(), 5000);
  EXPECT_EQ(c.CachedRadio(), 5000);

  // In a drawing at 1:10 the label is ten times larger in the drawing's frame.
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  // The limit is now 600 mm across, so a centre at 300 mm stays where it was put instead of being
  // pushed back to 55.
  doc.Measure()->SetDrawScale(10);
  c.SetCenterX(300);
  EXPECT_EQ(c.BaseCenterX(), 300000);
}

TEST_F(CircleTest, CircleSnapsToCentreAndTangents)
{
  TTestCircle& c = AddCircle(doc, 20000, 20000, 10000);
  TZORRef centre;
  // The pointer is 300 off on both axes, about 424 in a straight line, and still snaps with a gap
  // of 300.
  ASSERT_TRUE(c.SnapPoint(300, snCenter, 20300, 19700, centre));
  EXPECT_EQ(centre.bX, 20000);
  // The tangent snap needs the point the line comes from, which the reference carries. From inside
  // the circle no tangent exists, so the snap fails even with the pointer on the outline.
  TZORRef inside = RefWithLast(21000, 21000);
  EXPECT_FALSE(c.SnapPoint(300, snTangent, 30000, 20000, inside));
  // The start is D = 30000 below the centre and r is 10000. The touching point lies r * r / D =
  // 3333 toward the start and sqrt(r * r - 3333 * 3333) = 9428 aside, which gives (29428, 23333).
  TZORRef outside = RefWithLast(20000, 50000);
  ASSERT_TRUE(c.SnapPoint(300, snTangent, 29400, 23300, outside));
  EXPECT_EQ(outside.bX, 29428);
  EXPECT_EQ(outside.bY, 23333);
  EXPECT_FALSE(c.SnapPoint(300, snEnd, 30000, 20000, outside));
}

TEST_F(CircleTest, RubberBandMustTouchTheShape)
{
  TTestCircle& c = AddCircle(doc, 20000, 20000, 10000);
  TTestEllipse& e = AddEllipse(doc, 20000, 20000, 15000, 5000);
  // The nearest corner of this band is 8500 * sqrt(2) = 12021 from the centre, outside the radius
  // of 10000, yet the band overlaps the bounding box. A plain box test would select the circle
  // wrongly.
  const TZORRect corner = TZORRect::Create(28500, 28500, 32000, 32000);  // circle's box corner
  EXPECT_FALSE(c.InRect(corner, true));
  EXPECT_TRUE(c.InRect(TZORRect::Create(28500, 19000, 32000, 21000), true));
  // The same for the ellipse: at the band's nearest corner (13000 / 15000)² + (3500 / 5000)² is
  // about 1.24, more than 1 and so outside.
  const TZORRect eCorner = TZORRect::Create(33000, 23500, 36000, 26000);
  EXPECT_FALSE(e.InRect(eCorner, true));
  EXPECT_TRUE(e.InRect(TZORRect::Create(34000, 19000, 36000, 21000), true));
}

TEST_F(CircleTest, EllipseHitsRadiiAndCentre)
{
  TTestEllipse& e = AddEllipse(doc, 30000, 15000, 20000, 10000);
  EXPECT_TRUE(e.HitTest(500, true, 30000, 15000));  // opaque fill: the centre
  e.SetBackColor(0x00FFFFFF);
  EXPECT_FALSE(e.HitTest(500, true, 30000, 15000));
  EXPECT_TRUE(e.HitTest(500, true, 49800, 15000));
  // An opaque colour does not count while filling is off: the inside is hit only with both the
  // flag and a visible colour.
  e.SetFilled(false);
  e.SetBackColor(0xFFFFFFFF);
  EXPECT_FALSE(e.HitTest(500, true, 30000, 15000));

  doc.Clear({TZORClear::cleUndoRedo}, false);
  e.SetRadioX(5);
  EXPECT_EQ(e.BaseRadioX(), 5000);
  EXPECT_EQ(e.CenterPoint(), (TZORBase{30000, 15000}));
  // With the radius now 5000 the centre stops at 5000, the same rule as for the circle. The order
  // matters: with the former radius of 20000 the limit would be another.
  e.SetCenterX(2);  // pushed back so the ellipse stays on the label
  EXPECT_EQ(e.CachedCenterX(), 5000);
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(e.BaseRadioX(), 20000);
  EXPECT_EQ(e.CachedCenterX(), 30000);

  TZORRef ref;
  EXPECT_TRUE(e.SnapPoint(100, snCenter, 30100, 15000, ref));
  EXPECT_FALSE(e.SnapPoint(100, snTangent, 50000, 15000, ref));
}

TEST_F(CircleTest, RecordsRoundTripAndPaste)
{
  TTestCircle& c = AddCircle(doc, 20000, 20000, 7000);
  c.SetLineType(TZOLineType::ii21);
  TTestEllipse& e = AddEllipse(doc, 20000, 20000, 7000, 3000);
  e.SetLineType(TZOLineType::ii44);
  // Both shapes go through the base class, so one body checks the same record rules for each.
  for (TKVNBaseItem* item : {static_cast<TKVNBaseItem*>(&c), static_cast<TKVNBaseItem*>(&e)}) {
    SCOPED_TRACE(Ord(item->ItemType()));
    const QByteArray record = RecordOf(*item);
    TKVNBaseItem* copy = CreateTestItem(doc, item->ItemType());
    ReadInto(*copy, record, TZORReadType::rdNormal);
    // Comparing the bytes of a second writing catches a field that is lost or altered on reading,
    // without naming the fields.
    EXPECT_EQ(RecordOf(*copy), record);
    EXPECT_EQ(copy->CenterPoint(), item->CenterPoint());
    TKVNBaseItem* fromJson = CreateTestItem(doc, item->ItemType());
    fromJson->ReadJson(3200, item->WriteJson());
    EXPECT_EQ(fromJson->WriteJson(), item->WriteJson());
    TKVNBaseItem* pasted = CreateTestItem(doc, item->ItemType());
    ReadInto(*pasted, record, TZORReadType::rdPaste);
    // A pasted item is moved by 2 mm on both axes, from 20000 to 22000, so that it does not cover
    // its source.
    EXPECT_EQ(pasted->CenterPoint(), (TZORBase{22000, 22000}));
  }
}

TEST_F(CircleTest, SvgElements)
{
  TTestCircle& c = AddCircle(doc, 20000, 15000, 5500);
  // The text is compared whole, doubled blanks included. Whole millimetres are written without
  // decimals, others with two: 20 but 5.50.
  EXPECT_EQ(SvgOf(c), QStringLiteral("<circle cx=\"20\" cy=\"15\" r=\"5.50\"  fill=\"#FFFFFF\"  stroke=\"#000000\" "
                                     "stroke-width=\"0.1\" />"));
  c.SetFilled(false);
  c.SetLineType(TZOLineType::ii21);
  EXPECT_EQ(SvgOf(c), QStringLiteral("<circle cx=\"20\" cy=\"15\" r=\"5.50\" fill=\"none\"  stroke=\"#000000\" "
                                     "stroke-width=\"0.1\"  stroke-dasharray=\"2 1\" />"));
  // With neither fill nor pen there is nothing to see, and the item writes no element at all.
  c.SetPenWidth(0);
  EXPECT_EQ(SvgOf(c), QString());

  TTestEllipse& e = AddEllipse(doc, 20000, 15000, 8000, 4000);
  // The alpha byte goes into an attribute of its own: 0x80 is 128 of 255, written as 0.5, while
  // the colour keeps its six digits.
  e.SetBackColor(0x80FF0000);
  EXPECT_EQ(SvgOf(e).toStdString(), QStringLiteral("<ellipse cx=\"20\" cy=\"15\" rx=\"8\" ry=\"4\"  fill=\"#FF0000\" "
                                     "fill-opacity=\"0.5\"  stroke=\"#000000\" stroke-width=\"0.1\"/>").toStdString());
  e.SetFilled(false);
  e.SetPenWidth(0);
  EXPECT_EQ(SvgOf(e), QString());
}

TEST_F(CircleTest, GroupsAndRows)
{
  TTestEllipse& e = AddEllipse(doc, 20000, 15000, 8000, 4000);
  using enum TZORInsTypeBase;
  TZORInpectorBaseTypes base{iyID, iyLayer, iy2D, iyBack, iyBorder, iyRadio, iyCenter, iyPoint};
  TZORInpectorTypes items{TZORInsType::iyLine};
  // CheckProp edits the set in place. An ellipse has a centre and radii to edit, so iyPoint is
  // taken out and the other groups stay.
  e.CheckProp(base, items);
  EXPECT_EQ(base, (TZORInpectorBaseTypes{iyID, iyLayer, iy2D, iyBack, iyBorder, iyRadio, iyCenter}));
  TJSONValue rows = TJSONValue::array();
  e.FillInspector(base, items, rows);
  // PosProp gives the row's index, negative if there is none. The assertions stop the test before
  // such a value is turned into an unsigned index.
  const int radii = TJSONUtils::PosProp(rows, 1, Ord(iyRadio));
  ASSERT_GE(radii, 0);
  const int centre = TJSONUtils::PosProp(rows, 1, Ord(iyCenter));
  ASSERT_GE(centre, 0);
  // Rows show millimetres, so the centre at 20000 appears as 20.
  EXPECT_FLOAT_EQ(rows[static_cast<std::size_t>(centre)]["Value1"].get<float>(), 20.0f);
}
