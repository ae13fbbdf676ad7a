// The line item: hit and rubber-band tests (against Boost.Geometry), the dash
// pattern with its undo command, JSON and binary records with paste, the
// inspector rows and the SVG element.

#include "document/document_test_fixture.h"

#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "support/geometry_oracle.h"
#include "support/item_test_helpers.h"

#include <random>

using enum TZORItemType;

namespace {

using LineTest = DocumentTest;

// The cast to a reference throws if the document hands back another kind of item, so a test never
// goes on with a wrong one.
TTestLine& AddLine(TTestDocument& aDoc, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  return dynamic_cast<TTestLine&>(*aDoc.AddBaseLine(x1, y1, x2, y2));
}

}  // namespace

TEST_F(LineTest, HitTestJudgesTheSegmentWithinTheWidenedBounds)
{
  TTestLine& line = AddLine(doc, 0, 0, 10000, 0);
  struct Case {
    std::int64_t x, y;
    bool hit;
  };
  // The last two points are both exactly 500 from an end and differ only through the bounds check,
  // which includes the left edge and excludes the right one. The segment distance then rejects
  // corners of the widened bounds: 400 across and 400 down is 566 away.
  const Case cases[] = {
      {5000, 400, true},     // 0.4 mm off the middle
      {5000, 600, false},    // 0.6 mm off
      {10300, 0, true},      // beyond the end, within the gap of it
      {10400, 400, false},   // inside the widened bounds, but 0.57 mm from the end
      {-500, 0, true},       // the widened bounds take their left edge
      {10500, 0, false},     // but not their right edge
  };
  for (const Case& c : cases) EXPECT_EQ(line.HitTest(500, false, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST_F(LineTest, HitAndRubberBandAgreeWithBoostGeometry)
{
  // A fixed seed repeats the same draws on each run, so a failure can be found again by the index
  // it prints.
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::int64_t> coord(0, 60000);
  const std::int32_t gap = 500;
  int hits = 0, touches = 0;
  for (int i = 0; i < 300; ++i) {
    TTestLine& line = AddLine(doc, coord(rng), coord(rng), coord(rng), coord(rng));
    const TZORPto a = line.GetPoint(1), b = line.GetPoint(2);
    const oracle::P pa{double(a.bX), double(a.bY)}, pb{double(b.bX), double(b.bY)};

    // A pick near a random point of the segment (or beyond an end).
    const double along = std::uniform_real_distribution<double>(-0.05, 1.05)(rng);
    std::uniform_int_distribution<std::int64_t> off(-1000, 1000);
    const std::int64_t px = std::llround(pa.x + along * (pb.x - pa.x)) + off(rng);
    const std::int64_t py = std::llround(pa.y + along * (pb.y - pa.y)) + off(rng);
    const double d = oracle::Distance({double(px), double(py)}, pa, pb);
    if (std::abs(d - gap) > 2) {  // clear of the threshold's rounding
      EXPECT_EQ(line.HitTest(gap, false, px, py), d <= gap) << i;
      hits += d <= gap;
    }

    std::int64_t l = coord(rng), t = coord(rng), r = coord(rng), btm = coord(rng);
    // The corners are drawn independently and have to be put in order before they describe a
    // rectangle.
    if (l > r) std::swap(l, r);
    if (t > btm) std::swap(t, btm);
    const bool touch = oracle::SegmentIntersectsBox(pa, pb, {double(l), double(t)}, {double(r), double(btm)});
    // With true the band only has to touch the segment; with false it must enclose the bounds.
    EXPECT_EQ(line.InRect(TZORRect::Create(l, t, r, btm), true), touch) << i;
    touches += touch;
  }
  // Both answers occur often enough to mean something.
  EXPECT_GT(hits, 50);
  // The upper limit matters as much as the lower one: a hit test that always said yes would fail
  // here.
  EXPECT_LT(hits, 250);
  EXPECT_GT(touches, 20);
}

TEST_F(LineTest, RubberBandMustTouchTheSegmentOrEncloseTheBounds)
{
  TTestLine& line = AddLine(doc, 0, 0, 10000, 10000);
  // The nearest corner of this band, (6000, 4000), is about 1414 away from the diagonal, although
  // the whole band lies inside the bounds of the line.
  const TZORRect corner = TZORRect::Create(6000, 0, 10000, 4000);  // in the bounds, off the segment
  EXPECT_FALSE(line.InRect(corner, true));
  EXPECT_FALSE(line.InRect(corner, false));
  EXPECT_TRUE(line.InRect(TZORRect::Create(4000, 4000, 6000, 6000), true));
  EXPECT_TRUE(line.InRect(TZORRect::Create(0, 0, 10000, 10000), false));
  // One unit short on the right side is enough to fail the enclosing test.
  EXPECT_FALSE(line.InRect(TZORRect::Create(0, 0, 9999, 10000), false));
}

TEST_F(LineTest, DashPatternChangesUndoAsOneCommandThroughTheStyle)
{
  TTestLine& line = AddLine(doc, 0, 0, 1000, 0);
  // Adding the line may have left commands behind. The stack is emptied so that the count below
  // covers the pattern changes alone.
  doc.Clear({TZORClear::cleUndoRedo}, false);
  AttachAll();
  line.SetLineType(TZOLineType::ii21);
  line.SetLineType(TZOLineType::ii44);
  // Two changes in a row are merged into one command that keeps the pattern before the first and
  // the one after the last. Undo therefore goes from ii44 straight back to solid, and redo returns
  // to ii44 without passing ii21.
  ASSERT_EQ(doc.UndoStack().size(), 1u);
  EXPECT_EQ(doc.UndoStack().back()->Kind(), 6);
  EXPECT_EQ(doc.UndoStack().back()->Index(), 0);
  EXPECT_EQ(surface.Count(6) + surface.Count(4), 0);  // the document is not told

  line.SetLineType(TZOLineType::ii44);  // unchanged: nothing recorded
  EXPECT_EQ(doc.UndoStack().size(), 1u);
  doc.Undo();
  EXPECT_EQ(line.LineType(), TZOLineType::iiSolid);
  doc.Redo();
  EXPECT_EQ(dynamic_cast<IZORStyle&>(line).GetLineType(), TZOLineType::ii44);
}

TEST_F(LineTest, JsonRecordRoundTripsAndChecksTheDashPattern)
{
  TTestLine& line = AddLine(doc, 10000, 20000, 30000, 20000);
  line.SetLineType(TZOLineType::ii31);
  const TJSONValue j = line.WriteJson();
  EXPECT_EQ(j["LineType"], Ord(TZOLineType::ii31));
  EXPECT_EQ(std::prev(j.end()).key(), "LineType");  // after the common keys

  TTestLine& copy = AddLine(doc, 0, 0, 0, 0);
  copy.ReadJson(3200, j);
  EXPECT_EQ(copy.LineType(), TZOLineType::ii31);
  EXPECT_EQ(copy.GetPoint(2), (TZORPto{30000, 20000}));
  // Reading must also rebuild the bounds, which were a single point at the origin. A horizontal
  // line has bounds of no height.
  EXPECT_EQ(copy.BoundsRect(), TZORRect::Create(10000, 20000, 30000, 20000));

  TJSONValue plain = j;
  // A record without the key means a solid line. The copy still holds ii31 from the read above, so
  // this shows that the old pattern is reset and not kept.
  plain.erase("LineType");
  copy.ReadJson(3200, plain);
  EXPECT_EQ(copy.LineType(), TZOLineType::iiSolid);

  // The values just before the first pattern and just after the last one; both must be refused,
  // not clamped.
  for (int bad : {-1, Ord(TZOLineType::ii411) + 1}) {
    TJSONValue broken = j;
    broken["LineType"] = bad;
    EXPECT_THROW(copy.ReadJson(3200, broken), EZORReadError) << bad;
  }
}

TEST_F(LineTest, BinaryRecordRoundTripsAndPastesShifted)
{
  const std::int64_t scale = 10;
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.Measure()->SetDrawScale(scale);
  TTestLine& line = AddLine(doc, 1000, 2000, 5000, 9000);
  line.SetLineType(TZOLineType::ii411);
  line.SetColor(0x80112233);
  const QByteArray record = RecordOf(line);
  {
    TZORBinaryReader bR(record);
    EXPECT_EQ(bR.ReadInt32(), 2);  // type code
  }

  TTestLine& loaded = AddLine(doc, 0, 0, 0, 0);
  ReadInto(loaded, record, TZORReadType::rdNormal);
  // Writing the loaded line again and comparing the bytes covers all stored fields at once,
  // including the colour and the pattern.
  EXPECT_EQ(RecordOf(loaded), record);
  EXPECT_EQ(loaded.BoundsRect(), TZORRect::Create(1000, 2000, 5000, 9000));
  // A normal read leaves the selection alone, while the paste below selects the new item.
  EXPECT_FALSE(doc.IsSelected(&loaded));

  AttachAll();
  TTestLine& pasted = AddLine(doc, 0, 0, 0, 0);
  ReadInto(pasted, record, TZORReadType::rdPaste);
  // The shift is fixed on paper, so it grows with the drawing scale: 2000 x 10 = 20000, which
  // takes the first point from (1000, 2000) to (21000, 22000).
  const std::int64_t offset = 2000 * scale;  // 2 mm on paper
  EXPECT_EQ(pasted.GetPoint(1), (TZORPto{1000 + offset, 2000 + offset}));
  EXPECT_EQ(pasted.BoundsRect(), TZORRect::Create(1000 + offset, 2000 + offset, 5000 + offset, 9000 + offset));
  EXPECT_EQ(pasted.LineType(), TZOLineType::ii411);
  EXPECT_TRUE(doc.IsSelected(&pasted));
  EXPECT_EQ(inspector.Count(8), 0);

  QByteArray broken = record;
  // The dash pattern is the last four-byte number of the record, so it can be exchanged without
  // touching the rest.
  broken.chop(4);
  {
    TZORBinaryWriter bW(&broken);
    bW.WriteInt32(12);  // one past the last dash pattern
  }
  EXPECT_THROW(ReadInto(loaded, broken, TZORReadType::rdNormal), EZORReadError);
}

TEST_F(LineTest, SvgLineCarriesStrokeWidthAndDashes)
{
  TTestLine& line = AddLine(doc, 1000, 2500, 11000, 2500);
  // The colour holds its opacity in the top byte: 0x80 is 128 of 255, written as 0.5, and the
  // remaining three bytes become #FF0000.
  line.SetColor(0x80FF0000);
  line.SetPenWidth(0.5f);
  line.SetLineType(TZOLineType::ii21);
  EXPECT_EQ(SvgOf(line), QStringLiteral("<line x1=\"1\" y1=\"2.50\" x2=\"11\" y2=\"2.50\"  stroke=\"#FF0000\""
                                      " stroke-opacity=\"0.5\" stroke-width=\"0.5\" stroke-dasharray=\"2 1\" />"));

  line.SetPenWidth(1.0f);
  line.SetLineType(TZOLineType::iiSolid);
  // An XML id may not contain a space, so "Edge 1" is written as Edge1. A solid line gets no dash
  // attribute at all.
  line.SetID(QStringLiteral("Edge 1"));
  EXPECT_EQ(SvgOf(line, true), QStringLiteral("<line id=\"Edge1\"  x1=\"1\" y1=\"2.50\" x2=\"11\" y2=\"2.50\"  "
                                            "stroke=\"#FF0000\" stroke-opacity=\"0.5\" stroke-width=\"1\"/>"));

  // Millimetres of paper: at 1:100 a 1 m line is 10 mm long.
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.Measure()->SetDrawScale(100);
  TTestLine& big = AddLine(doc, 0, 0, 1000000, 0);
  EXPECT_TRUE(SvgOf(big).contains(QStringLiteral("x2=\"10\"")));
}

TEST_F(LineTest, CentreInspectorGroupsAndRows)
{
  // The ends run from right to left, so the centre must not depend on their order.
  TTestLine& line = AddLine(doc, 9000, 1000, 1000, 6001);
  EXPECT_EQ(line.CenterPoint().X, 5000);
  EXPECT_EQ(line.CenterPoint().Y, 3500);  // 1000 + 5001 div 2

  using enum TZORInsTypeBase;
  // More groups are offered than a line supports. CheckProp only takes away: the background,
  // radius and 1D groups go, and so does the text group.
  TZORInpectorBaseTypes base{iyID, iyLayer, iyTwoPoint, iyBorder, iyBack, iyRadio, iy1D};
  TZORInpectorTypes items{TZORInsType::iyLine, TZORInsType::iyText};
  line.CheckProp(base, items);
  EXPECT_EQ(base, (TZORInpectorBaseTypes{iyID, iyLayer, iyTwoPoint, iyBorder}));
  EXPECT_EQ(items, TZORInpectorTypes{TZORInsType::iyLine});

  line.SetLineType(TZOLineType::ii12);
  TJSONValue rows = TJSONValue::array();
  line.FillInspector(base, items, rows);
  const int border = TJSONUtils::PosProp(rows, 1, Ord(iyBorder));
  // A negative position means that the row was not found; the test has to stop before using it as
  // an index.
  ASSERT_GE(border, 0);
  EXPECT_EQ(rows[border]["N"], 3);
  EXPECT_EQ(rows[border]["Value3"], Ord(TZOLineType::ii12));

  TJSONValue noLine = TJSONValue::array();
  // Without the line group the border row keeps two fields. The dash pattern is added as a third
  // only when that group is asked for.
  line.FillInspector(base, {}, noLine);
  EXPECT_EQ(noLine[TJSONUtils::PosProp(noLine, 1, Ord(iyBorder))]["N"], 2);
}
