// The rectangle item: the outline band of an unfilled box, the corner radius
// with its limit and undo command, the snaps, JSON and binary records with
// paste, inspector rows and the SVG element.

#include "document/document_test_fixture.h"

#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "support/item_test_helpers.h"

#include <cmath>
#include <limits>

using enum TZORItemType;
using enum TZORSnap;

namespace {

using RectangleTest = DocumentTest;

// A rectangle from its corner and size in micrometres.
TTestRectangle& AddRect(TTestDocument& aDoc, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h)
{
  // The cast is to a reference, so an item of another type throws std::bad_cast here and the test
  // fails at once, instead of going on with a null pointer.
  return dynamic_cast<TTestRectangle&>(*aDoc.AddBaseRectangle(x, y, w, h));
}

}  // namespace

// The band reaches inwards by the hit gap plus the pen width: 500 + 100 = 600 micrometres, so x =
// 599 is still a hit and x = 600 is not. The right edge counts as outside, even without a fill.
TEST_F(RectangleTest, UnfilledBoxIsHitOnlyOnItsBorderBand)
{
  TTestRectangle& box = AddRect(doc, 0, 0, 10000, 10000);  // pen 0.1 mm
  struct Case {
    std::int64_t x, y;
    bool filled, hit;
  };
  const Case cases[] = {
      {300, 5000, false, true},     // 0.3 mm inside the left border
      {5000, 9700, false, true},    // 0.3 mm inside the bottom border
      {599, 5000, false, true},     // still on the band of gap + pen
      {600, 5000, false, false},    // the inner box starts here
      {5000, 5000, false, false},   // centre
      {5000, 5000, true, true},     // a filled box everywhere
      {-200, 5000, true, false},    // outside is never a hit
      {10000, 5000, false, false},  // nor the right edge itself
  };
  for (const Case& c : cases) {
    // One box serves all cases, so the fill has to be set anew for each.
    box.SetFilled(c.filled);
    EXPECT_EQ(box.HitTest(500, true, c.x, c.y), c.hit) << c.x << "," << c.y << " filled " << c.filled;
  }
}

TEST_F(RectangleTest, RadiusIsCutToHalfTheHeightAndUndoes)
{
  TTestRectangle& box = AddRect(doc, 0, 0, 30000, 10000);
  doc.Clear({TZORClear::cleUndoRedo}, false);
  struct Case {
    float set;
    std::int32_t base;
  };
  // The cases run in order on one box. NaN follows -1000 and still gives 5000, so it takes the
  // limit and does not keep the old radius. As the last case it also leaves the 5000 that the
  // checks after the loop rely on.
  const Case cases[] = {
      {8.0f, 5000},   // more than half of 10 mm
      {5.0f, 5000},
      {2.5f, 2500},
      {-1.0f, -1000},  // negative values pass
      {std::numeric_limits<float>::quiet_NaN(), 5000},
  };
  for (const Case& c : cases) {
    box.SetRadio(c.set);
    EXPECT_EQ(box.GetBaseRadio(), c.base) << c.set;
  }
  EXPECT_FLOAT_EQ(box.GetRadio(), 5.0f);

  // The loop has changed the radius several times. Emptying the stack again lets the size check
  // count the command of the next call alone.
  doc.Clear({TZORClear::cleUndoRedo}, false);
  box.SetRadio(3.0f);
  ASSERT_EQ(doc.UndoStack().size(), 1u);
  EXPECT_EQ(doc.UndoStack().back()->Kind(), 4);
  EXPECT_EQ(doc.UndoStack().back()->Index(), 2);
  // Undo brings back the radius from before SetRadio(3.0f), which is the 5000 left by the NaN
  // case.
  doc.Undo();
  EXPECT_EQ(box.GetBaseRadio(), 5000);

  box.SetBaseRadio(90000);  // unchecked
  EXPECT_EQ(box.GetBaseRadio(), 90000);
}

TEST_F(RectangleTest, SnapsFindEdgeMiddlesCentreCornersAndFeet)
{
  TTestRectangle& box = AddRect(doc, 10000, 10000, 20000, 10000);  // to (30000, 20000)
  struct Case {
    const char* what;
    std::int32_t radius;
    TZORSnap snap;
    std::int64_t x, y;
    bool found;
    std::int64_t fx, fy;
    TZORefType marker;
  };
  using enum TZORefType;
  // The gap is measured on each axis by itself: the point (9800, 15200) is 200 away from (10000,
  // 15000) in both x and y, about 283 in a straight line, and is still found with a gap of 200.
  const Case cases[] = {
      {"top middle", 0, snMiddle, 20100, 9900, true, 20000, 10000, rtyRect},
      {"bottom middle", 0, snMiddle, 19900, 20200, true, 20000, 20000, rtyRect},
      {"right middle", 0, snMiddle, 30200, 15000, true, 30000, 15000, rtyRect},
      {"left middle, gap inclusive", 0, snMiddle, 9800, 15200, true, 10000, 15000, rtyRect},
      {"no middle near", 0, snMiddle, 12000, 12000, false, 0, 0, rtyRect},
      {"centre", 0, snCenter, 20150, 14900, true, 20000, 15000, rtyCircle},
      {"first corner", 0, snEnd, 10100, 10100, true, 10000, 10000, rtyRect},
      {"bottom-left corner", 0, snEnd, 9900, 20100, true, 10000, 20000, rtyRect},
      {"bottom-right corner", 0, snEnd, 30000, 20000, true, 30000, 20000, rtyRect},
      {"top-right corner", 0, snEnd, 29800, 10200, true, 30000, 10000, rtyRect},
      {"rounded: no corner", 1000, snEnd, 10000, 10000, false, 0, 0, rtyRect},
      {"rounded: middles stay", 1000, snMiddle, 20000, 10000, true, 20000, 10000, rtyRect},
      {"rounded: centre stays", 1000, snCenter, 20000, 15000, true, 20000, 15000, rtyCircle},
      {"no tangent", 0, snTangent, 20000, 10000, false, 0, 0, rtyRect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A radius above 0 takes away the corner snaps, even with the cursor exactly on the corner, so
    // each case sets its own.
    box.SetBaseRadio(c.radius);
    // A fresh reference for each case keeps the result of an earlier snap out of the comparison.
    TZORRef ref;
    ASSERT_EQ(box.SnapPoint(200, c.snap, c.x, c.y, ref), c.found);
    // For a miss the expected point and marker are only fillers and are not compared.
    if (!c.found) continue;
    EXPECT_EQ(ref.bX, c.fx);
    EXPECT_EQ(ref.bY, c.fy);
    EXPECT_EQ(ref.fType, c.marker);
    EXPECT_TRUE(ref.link);
  }

  // Perpendicular: needs the last picked point, then the first edge in the
  // order top, right, bottom, left whose foot is near the cursor.
  box.SetBaseRadio(0);
  TZORRef none;
  EXPECT_FALSE(box.SnapPoint(200, snPerpendicular, 20000, 10000, none));
  // The foot keeps the x of the last point and takes the y of the top edge, giving (17000, 10000).
  // The cursor is 100 away on both axes, within the gap of 200.
  TZORRef fromAbove = RefWithLast(17000, 2000);
  ASSERT_TRUE(box.SnapPoint(200, snPerpendicular, 17100, 10100, fromAbove));
  EXPECT_EQ(fromAbove.bX, 17000);
  EXPECT_EQ(fromAbove.bY, 10000);
  // The feet on the top and bottom edges would lie at x = 45000, past their end at 30000, so the
  // right edge supplies the point.
  TZORRef fromRight = RefWithLast(45000, 12500);
  ASSERT_TRUE(box.SnapPoint(200, snPerpendicular, 30000, 12400, fromRight));
  EXPECT_EQ(fromRight.bX, 30000);
  EXPECT_EQ(fromRight.bY, 12500);
  // The foot would be (30000, 40000), but the edge ends at y = 20000. It is not pulled back to the
  // corner, although the cursor is right on it.
  TZORRef offEdge = RefWithLast(45000, 40000);  // foot beyond the right edge
  EXPECT_FALSE(box.SnapPoint(200, snPerpendicular, 30000, 20000, offEdge));
}

TEST_F(RectangleTest, JsonKeepsRadiusToThreeDecimalsAndCutsItOnReading)
{
  TTestRectangle& box = AddRect(doc, 1000, 2000, 20000, 10000);
  box.SetLineType(TZOLineType::ii42);
  box.SetBaseRadio(1234);
  box.SetFilled(false);
  TJSONValue j = box.WriteJson();
  EXPECT_EQ(j["LineType"], Ord(TZOLineType::ii42));
  EXPECT_EQ(j["Radio"], 1.234);
  EXPECT_EQ(std::prev(j.end()).key(), "Radio");

  // The target starts with no size, so the matching bounds can only come from the record.
  TTestRectangle& copy = AddRect(doc, 0, 0, 0, 0);
  copy.ReadJson(3200, j);
  EXPECT_EQ(copy.WriteJson(), j);
  EXPECT_EQ(copy.BoundsRect(), TZORRect::Create(1000, 2000, 21000, 12000));

  // Reading applies the limit that SetBaseRadio leaves out: 7.5 mm is cut to half of 10 mm.
  j["Radio"] = 7.5;  // the box is 10 mm high
  copy.ReadJson(3200, j);
  EXPECT_EQ(copy.GetBaseRadio(), 5000);

  j["LineType"] = 99;
  EXPECT_THROW(copy.ReadJson(3200, j), EZORReadError);
}

TEST_F(RectangleTest, BinaryRecordRoundTripsAndPastesShifted)
{
  const std::int64_t scale = 20;
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.Measure()->SetDrawScale(scale);
  TTestRectangle& box = AddRect(doc, 4000, 5000, 6000, 3000);
  box.SetBaseRadio(800);
  box.SetLineType(TZOLineType::ii0505);
  box.SetBackColor(0x7F00FF00);
  const QByteArray record = RecordOf(box);
  EXPECT_EQ(TZORBinaryReader(record).ReadInt32(), 6);

  TTestRectangle& loaded = AddRect(doc, 0, 0, 0, 0);
  // A normal read keeps the stored place, and writing the item again must give the same bytes.
  ReadInto(loaded, record, TZORReadType::rdNormal);
  EXPECT_EQ(RecordOf(loaded), record);
  EXPECT_EQ(loaded.BoundsRect(), box.BoundsRect());

  AttachAll();
  TTestRectangle& pasted = AddRect(doc, 0, 0, 0, 0);
  ReadInto(pasted, record, TZORReadType::rdPaste);
  // The paste offset grows with the drawing scale: 2000 * 20 = 40000, which moves the left edge
  // from 4000 to 44000. The radius is not shifted or scaled.
  const std::int64_t offset = 2000 * scale;
  EXPECT_EQ(pasted.BoundsRect(), TZORRect::Create(4000 + offset, 5000 + offset, 10000 + offset, 8000 + offset));
  EXPECT_EQ(pasted.GetBaseRadio(), 800);
  // Reading as a paste selects the new item; the one read normally stays unselected.
  EXPECT_TRUE(doc.IsSelected(&pasted));
  EXPECT_FALSE(doc.IsSelected(&loaded));
  EXPECT_EQ(inspector.Count(8), 0);
}

TEST_F(RectangleTest, SvgRectWithFillRadiusAndDashes)
{
  TTestRectangle& box = AddRect(doc, 1000, 2000, 20000, 10000);
  box.SetBackColor(0xFF00FF00);
  // Micrometres become millimetres, the alpha byte of the colour is dropped, and a radius of 0
  // writes no rx attribute.
  EXPECT_EQ(SvgOf(box), QStringLiteral("<rect x=\"1\" y=\"2\" width=\"20\" height=\"10\"  fill=\"#00FF00\"  "
                                     "stroke=\"#000000\" stroke-width=\"0.1\"/>"));

  box.SetRadio(1.5f);
  box.SetFilled(false);
  box.SetLineType(TZOLineType::ii33);
  // The width is written with one decimal and a half goes up: 0.25 becomes 0.3.
  box.SetPenWidth(0.25f);
  EXPECT_EQ(SvgOf(box), QStringLiteral("<rect x=\"1\" y=\"2\" width=\"20\" height=\"10\"  rx=\"1.50\"  fill=\"none\"  "
                                     "stroke=\"#000000\" stroke-width=\"0.3\" stroke-dasharray=\"3 3\" />"));

  // Points stored the other way round still place the box at its corner; a
  // negative radius, which SVG refuses, gives square corners.
  box.SetBase(1, 21000, 12000);
  box.SetBase(2, 1000, 2000);
  box.SetBaseRadio(-500);
  // Finding fill directly after height proves that no rx was written.
  EXPECT_TRUE(SvgOf(box).startsWith(QStringLiteral("<rect x=\"1\" y=\"2\" width=\"20\" height=\"10\"  fill=")));
}

TEST_F(RectangleTest, CentreInspectorGroupsAndRows)
{
  // The odd sizes put the centre on half micrometres, 3500.5 and 2500.5, and both are cut down to
  // whole ones.
  TTestRectangle& box = AddRect(doc, 1000, 1000, 5001, 3001);
  EXPECT_EQ(box.CenterPoint().X, 3500);
  EXPECT_EQ(box.CenterPoint().Y, 2500);

  using enum TZORInsTypeBase;
  TZORInpectorBaseTypes base{iyID, iyLayer, iy1D, iy2D, iyBack, iyTwoPoint, iyBorder, iyRadio, iyWidthHeight, iyFont};
  TZORInpectorTypes items{TZORInsType::iyLine, TZORInsType::iyImage};
  // CheckProp narrows both sets in place: iy1D, iyFont and iyImage drop out. The narrowed sets are
  // then what FillInspector works from.
  box.CheckProp(base, items);
  EXPECT_EQ(base, (TZORInpectorBaseTypes{iyID, iyLayer, iy2D, iyBack, iyTwoPoint, iyBorder, iyRadio, iyWidthHeight}));
  EXPECT_EQ(items, TZORInpectorTypes{TZORInsType::iyLine});

  box.SetBaseRadio(700);
  TJSONValue rows = TJSONValue::array();
  box.FillInspector(base, items, rows);
  const auto row = [&rows](TZORInsTypeBase aType) -> const TJSONValue& {
    const int pos = TJSONUtils::PosProp(rows, 1, Ord(aType));
    EXPECT_GE(pos, 0) << Ord(aType);
    // ASSERT macros need a function returning void, so a missing row is only recorded as a
    // failure, and max keeps the negative position from being used as an index.
    return rows[static_cast<std::size_t>(std::max(pos, 0))];
  };
  EXPECT_EQ(row(iyBorder)["N"], 3);  // pen, colour and dash pattern
  EXPECT_FLOAT_EQ(row(iyWidthHeight)["Value1"].get<float>(), 5.001f);
  EXPECT_FLOAT_EQ(row(iyWidthHeight)["Value2"].get<float>(), 3.001f);
  EXPECT_FLOAT_EQ(row(iyWidthHeight)["X1"].get<float>(), 60.0f);  // the label width
  EXPECT_FLOAT_EQ(row(iyRadio)["Value1"].get<float>(), 0.7f);
  // Half the larger label side (60 x 35 mm) limits the radius.
  EXPECT_FLOAT_EQ(row(iyRadio)["X1"].get<float>(), 30.0f);

  const std::size_t count = rows.size();
  box.FillInspector(base, items, rows);  // a second selected box adds no rows
  EXPECT_EQ(rows.size(), count);
}
