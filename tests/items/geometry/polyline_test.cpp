// The polyline item and the terminator facet it shares with the arc and the
// Bezier curve: inserting points, sizes with their limits and undo commands,
// extents, records with paste, inspector rows and the SVG elements.

#include "document/document_test_fixture.h"

#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "support/item_test_helpers.h"

using enum TZORItemType;

namespace {

using PolyLineTest = DocumentTest;

// aXY holds x and y in turn, in thousandths of a millimetre. The cast to a reference throws
// std::bad_cast if the document hands back another type, so a wrong item ends the test here.
TTestPolyLine& AddPoly(TTestDocument& aDoc, const std::vector<std::int64_t>& aXY)
{
  return dynamic_cast<TTestPolyLine&>(*aDoc.AddBasePolyLine(aXY));
}

}  // namespace

TEST_F(PolyLineTest, NewPolylineHasNoPointsAndGrowsByAddPoint)
{
  auto* poly = TKVNBaseItem::Create<TTestPolyLine>(doc, false);
  EXPECT_EQ(poly->NumPoints(), 0);
  // The centre is a mean over the points, so a polyline without points needs an answer of its own:
  // (0, 0).
  EXPECT_EQ(poly->CenterPoint(), (TZORBase{0, 0}));
  // AddPoint takes millimetres and the item keeps thousandths, so 8.5 is stored as 8500.
  poly->AddPoint(1, 2);
  poly->AddPoint(11, -3);
  poly->AddPoint(4, 8.5f);
  poly->Update();
  EXPECT_EQ(poly->BoundsRect(), TZORRect::Create(1000, -3000, 11000, 8500));
  // This is the mean of the points, not the middle of the bounds: (1000 + 11000 + 4000) / 3 = 5333
  // and (2000 - 3000 + 8500) / 3 = 2500, where the box would give 6000 and 2750.
  EXPECT_EQ(poly->CenterPoint(), (TZORBase{5333, 2500}));
}

TEST_F(PolyLineTest, InsertPointOnTheFirstNearSegment)
{
  struct Case {
    const char* what;
    std::int64_t x, y;
    bool inserted;
    std::int32_t at;
  };
  // Points count from 1. (10200, 5000) is 200 from the second line and goes between the old points
  // 2 and 3. (20000, 100) is 100 from the first line, far past its end, and still becomes point 2.
  const Case cases[] = {
      {"on the second segment", 10200, 5000, true, 3},
      {"far from both", 5000, 5000, false, 0},
      // Segments count as whole lines: the prolongation of the first one.
      {"on the first line's prolongation", 20000, 100, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTestPolyLine& poly = AddPoly(doc, {0, 0, 10000, 0, 10000, 10000});
    EXPECT_EQ(poly.InsertPoint(c.x, c.y, 500), c.inserted);
    ASSERT_EQ(poly.NumPoints(), c.inserted ? 4 : 3);
    // The new point keeps the coordinates it was given and is not moved onto the line: x stays
    // 10200, not 10000.
    if (c.inserted) {
      EXPECT_EQ(poly.GetPoint(c.at), (TZORPto{c.x, c.y}));
    }
  }
}

TEST_F(PolyLineTest, HitAndRubberBandFollowTheSegments)
{
  TTestPolyLine& poly = AddPoly(doc, {0, 0, 10000, 0, 10000, 10000});
  EXPECT_TRUE(poly.HitTest(500, true, 5000, 300));
  EXPECT_TRUE(poly.HitTest(500, true, 9800, 7000));
  EXPECT_FALSE(poly.HitTest(500, true, 5000, 5000));
  EXPECT_FALSE(poly.HitTest(500, true, 5000, -300));  // outside the bounds of a polyline that is not flat
  // With true a crossing is enough: the first segment runs through this box although no point lies
  // in it. With false the whole polyline must fit, so the box that ends at y 9000 fails on the
  // last point at 10000.
  EXPECT_TRUE(poly.InRect(TZORRect::Create(4000, -1000, 6000, 1000), true));
  EXPECT_FALSE(poly.InRect(TZORRect::Create(1000, 2000, 8000, 9000), true));  // inside the bend only
  EXPECT_FALSE(poly.InRect(TZORRect::Create(-1, -1, 10001, 9000), false));
  EXPECT_TRUE(poly.InRect(TZORRect::Create(-1, -1, 10001, 10001), false));
}

TEST_F(PolyLineTest, TerminatorSizesAreClampedAndRecordTheirCommands)
{
  TTestPolyLine& poly = AddPoly(doc, {0, 0, 10000, 0});
  EXPECT_EQ(poly.BaseSizeFrom(), 2500);  // the settings' terminator size
  doc.Clear({TZORClear::cleUndoRedo}, false);
  struct Case {
    float mm;
    std::int32_t base;
  };
  // Sizes are held between 0.5 and 50 mm. The order of the cases matters, because the last one
  // leaves the 3.25 mm that the repeated call below needs to be a change of nothing.
  for (const Case c : {Case{0.1f, 500}, Case{80, 50000}, Case{3.25f, 3250}}) {
    poly.SetSizeFrom(c.mm);
    EXPECT_EQ(poly.BaseSizeFrom(), c.base) << c.mm;
  }
  const std::size_t commands = doc.UndoStack().size();
  poly.SetSizeFrom(3.25f);  // unchanged: nothing recorded
  EXPECT_EQ(doc.UndoStack().size(), commands);

  doc.Clear({TZORClear::cleUndoRedo}, false);
  poly.SetBaseSizeTo(poly.BaseSizeTo());  // always recorded ...
  poly.SetBaseSizeTo(poly.BaseSizeTo());  // ... but a repeat on top is dropped
  ASSERT_EQ(doc.UndoStack().size(), 1u);
  EXPECT_EQ(doc.UndoStack().back()->Index(), 4);

  poly.SetFromType(TZORTermType::ttArrow);
  poly.SetToColor(0xFF112233);
  poly.SetLineType(TZOLineType::ii21);
  poly.SetSizeTo(10);
  // Undo runs latest first: size, line type, To colour, From type. If one of these setters
  // recorded two commands, four steps would not get back as far as the From type.
  doc.Undo();
  doc.Undo();
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(poly.GetFromType(), TZORTermType::ttNone);
  EXPECT_EQ(poly.GetToColor(), 0xFFFFFFFFu);
  EXPECT_EQ(poly.LineType(), TZOLineType::iiSolid);
  EXPECT_EQ(poly.BaseSizeTo(), 2500);
}

TEST_F(PolyLineTest, DefaultSizeFollowsTheDrawingScale)
{
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.Measure()->SetDrawScale(100);
  // The item is made after the scale is set, as its default size is taken from it: 2500 / 100 = 25
  // units, which the lower limit raises to 500.
  EXPECT_EQ(AddPoly(doc, {0, 0, 1, 1}).BaseSizeFrom(), 500);  // 0.025 mm, clamped up
}

TEST_F(PolyLineTest, ExtentsReachAroundTerminators)
{
  TTestPolyLine& poly = AddPoly(doc, {10000, 10000, 20000, 10000});
  poly.SetPenWidth(0.1f);
  std::int64_t minX = -1, maxX = -1, minY = -1, maxY = -1;
  poly.GetExtent(minX, maxX, minY, maxY);
  // Without terminators the line reaches out by half its pen: 10000 - 50 = 9950.
  EXPECT_EQ(minY, 9950);
  poly.SetFromType(TZORTermType::ttArrow);
  poly.SetSizeFrom(5);
  // All four are set back to -1 so that nothing from the previous extent can carry over.
  minX = maxX = minY = maxY = -1;
  poly.GetExtent(minX, maxX, minY, maxY);
  // The 5 mm arrow widens its own end by 5000 to each side: 10000 - 5000 here, 10000 + 5000 for
  // maxY. The other end has no terminator and adds only half the pen, 20050.
  EXPECT_EQ(minX, 5000);
  EXPECT_EQ(minY, 5000);
  EXPECT_EQ(maxY, 15000);
  EXPECT_EQ(maxX, 20050);

  auto* empty = TKVNBaseItem::Create<TTestPolyLine>(doc, false);
  empty->SetToType(TZORTermType::ttCircle);
  minX = maxX = minY = maxY = -1;
  empty->GetExtent(minX, maxX, minY, maxY);  // no end to widen, nothing read
  EXPECT_EQ(minX, -1);
}

TEST_F(PolyLineTest, RecordsRoundTripAndPasteShifted)
{
  TTestPolyLine& poly = AddPoly(doc, {1000, 2000, 3000, 4500, 9000, 100});
  poly.SetLineType(TZOLineType::ii42);
  poly.SetFromType(TZORTermType::ttFillArrow);
  poly.SetToType(TZORTermType::ttCross);
  poly.SetFromColor(0x80FF0000);
  poly.SetSizeTo(7.5f);

  const TJSONValue j = poly.WriteJson();
  EXPECT_EQ(j["SizeTo"], 7.5);
  auto* fromJson = TKVNBaseItem::Create<TTestPolyLine>(doc, false);
  fromJson->ReadJson(3200, j);
  EXPECT_EQ(fromJson->WriteJson(), j);
  TJSONValue noSize = j;
  noSize.erase("SizeTo");
  fromJson->ReadJson(3200, noSize);
  // A missing size reads as the lower limit, neither the 7500 read just before nor the 2500 of a
  // new item.
  EXPECT_EQ(fromJson->BaseSizeTo(), 500);

  const QByteArray record = RecordOf(poly);
  EXPECT_EQ(TZORBinaryReader(record).ReadInt32(), 4);
  auto* loaded = TKVNBaseItem::Create<TTestPolyLine>(doc, false);
  ReadInto(*loaded, record, TZORReadType::rdNormal);
  EXPECT_EQ(RecordOf(*loaded), record);

  auto* pasted = TKVNBaseItem::Create<TTestPolyLine>(doc, false);
  ReadInto(*pasted, record, TZORReadType::rdPaste);
  // Pasting moved the first point from (1000, 2000) by 2000 on both axes.
  EXPECT_EQ(pasted->GetPoint(1), (TZORPto{3000, 4000}));
  EXPECT_TRUE(doc.IsSelected(pasted));

  QByteArray bad = record;
  // The offset counts from the end of the record, so a change to the fields written after the From
  // type means a new offset here.
  bad[bad.size() - 20] = 99;  // the From type
  auto* refused = TKVNBaseItem::Create<TTestPolyLine>(doc, false);
  EXPECT_THROW(ReadInto(*refused, bad, TZORReadType::rdNormal), EZORReadError);
}

TEST_F(PolyLineTest, SvgPolylineAndTerminators)
{
  TTestPolyLine& poly = AddPoly(doc, {1000, 2000, 3000, 4500});
  EXPECT_EQ(SvgOf(poly), QStringLiteral("<polyline points=\"1,2 3,4.50\"  stroke=\"#000000\" fill=\"none\" "
                                        "stroke-width=\"0.1\"/>"));
  poly.SetToType(TZORTermType::ttFillCircle);
  poly.SetFromType(TZORTermType::ttSquare);
  // The output order is fixed: line, From, To. The square comes first although the To type was set
  // first.
  const QStringList lines = SvgOf(poly).split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("<rect"))) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("<circle cx=\"3\" cy=\"4.50\""))) << lines[2].toStdString();
}

TEST_F(PolyLineTest, GroupsAndRows)
{
  TTestPolyLine& poly = AddPoly(doc, {1000, 2000, 3000, 4500});
  using enum TZORInsTypeBase;
  TZORInpectorBaseTypes base{iyID, iyLayer, iy2D, iyPoint, iyBorder, iySize, iyRadio};
  TZORInpectorTypes items{TZORInsType::iyLine, TZORInsType::iyLink, TZORInsType::iyImage};
  // Both sets are changed in place: groups the polyline does not offer are taken out, here iy2D,
  // iyRadio and iyImage.
  poly.CheckProp(base, items);
  EXPECT_EQ(base, (TZORInpectorBaseTypes{iyID, iyLayer, iyPoint, iyBorder, iySize}));
  EXPECT_EQ(items, (TZORInpectorTypes{TZORInsType::iyLine, TZORInsType::iyLink}));
  TJSONValue rows = TJSONValue::array();
  poly.FillInspector(base, items, rows);
  EXPECT_GE(TJSONUtils::PosProp(rows, 1, Ord(iySize)), 0);
  EXPECT_GE(TJSONUtils::PosProp(rows, 2, Ord(TZORInsType::iyLink)), 0);
  EXPECT_LT(TJSONUtils::PosProp(rows, 1, Ord(iyPoint)), 0);  // no grip held
  // Point 2 becomes the held one, so its row appears and shows x 3000 as 3 mm.
  TAct::LinkPos1 = 2;
  TJSONValue withPoint = TJSONValue::array();
  poly.FillInspector(base, items, withPoint);
  const int pos = TJSONUtils::PosProp(withPoint, 1, Ord(iyPoint));
  // This must stop the test: a negative position cast to size_t would index far outside the rows.
  ASSERT_GE(pos, 0);
  EXPECT_FLOAT_EQ(withPoint[static_cast<std::size_t>(pos)]["Value1"].get<float>(), 3.0f);
}
