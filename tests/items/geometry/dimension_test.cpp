// Dimension items and the document's dimension placement and title block:
// measured texts and construction points on worked drawings whose answers are
// computed here from plain vector arithmetic, records, hits and SVG.

#include "document/dim_style.h"
#include "document/layer.h"
#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "items/text/text.h"
#include "support/test_document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

namespace {

// Number pairs become points 1, 2 and so on; a shorter list leaves the later points as created.
// Sixteen numbers reach point 8, which carries the picked place on entry. The document then places
// the construction points by the active style, and Recalc makes the text, so it has to come last.
TTestDimension& AddDim(TTestDocument& aDoc, TZODimType aType, const std::vector<std::int64_t>& aXY)
{
  auto* dim = TKVNBaseItem::Create<TTestDimension>(aDoc, aType, false);
  for (std::size_t k = 0; k + 1 < aXY.size(); k += 2)
    dim->SetBase(static_cast<std::int32_t>(k / 2 + 1), aXY[k], aXY[k + 1]);
  aDoc.AsignDimPosition(*dim);
  dim->Recalc(0);
  return *dim;
}

// Gives a point as a pair, which the test macros can compare in one step.
std::pair<std::int64_t, std::int64_t> P(const TKVNBaseItem& aItem, std::int32_t k)
{
  const TZORPto p = aItem.GetPoint(k);
  return {p.bX, p.bY};
}

// Fixes the type to 64-bit pairs, so that plain integer literals compare with the result of P.
std::pair<std::int64_t, std::int64_t> Q(std::int64_t x, std::int64_t y) { return {x, y}; }

QString Fixed2(double aValue) { return QString::number(aValue, 'f', 2); }

}  // namespace

TEST(Dimension, MeasuredTextsOfWorkedDrawings)
{
  struct Case {
    TZODimType type;
    std::vector<std::int64_t> points;
    QString expected;
  };
  // Lengths from Pythagoras by hand; radius and diameter prefixes.
  const Case cases[] = {
      {TZODimType::dmtHorz, {0, 0, 25000, 0}, "25.00"},
      {TZODimType::dmtVert, {10000, 5000, 10000, 45000}, "40.00"},
      {TZODimType::dmtAligned, {0, 0, 30000, 40000}, "50.00"},
      {TZODimType::dmtRadial1, {10000, 10000, 16000, 18000}, "R10.00"},
      {TZODimType::dmtRadial2, {20000, 20000, 20000, 27500}, "R7.50"},
      {TZODimType::dmtDiameter1, {0, 0, 20000, 0}, "Ø20.00"},
      {TZODimType::dmtDiameter2, {30000, 30000, 40000, 30000}, "Ø20.00"},
  };
  for (const Case& c : cases) {
    // A new document for each case keeps styles and items of one from touching the next.
    TTestDocument doc;
    EXPECT_EQ(AddDim(doc, c.type, c.points).DText(), c.expected) << c.expected.toStdString();
  }
}

TEST(Dimension, AnglesAt30_90_150Degrees)
{
  const std::int64_t cx = 50000, cy = 50000;
  for (const double degrees : {30.0, 90.0, 150.0}) {
    TTestDocument doc;
    // Y grows down the page, so an upward turn is negative: at 90 degrees the second line ends at
    // (50000, 30000).
    const double a = -degrees * std::numbers::pi / 180;  // turning up the page
    const std::int64_t ex = cx + std::llround(20000 * std::cos(a)), ey = cy + std::llround(20000 * std::sin(a));
    const double h = a / 2;  // picked between the two lines
    const std::int64_t px = cx + std::llround(15000 * std::cos(h)), py = cy + std::llround(15000 * std::sin(h));
    // Points 1-2 and 3-4 are the two lines, both starting in the centre. Points 5 to 7 are passed
    // as zeros, to be computed, and point 8 is the pick, 15000 from the centre.
    TTestDimension& dim = AddDim(doc, TZODimType::dmtAngle, {cx, cy, cx + 20000, cy, cx, cy, ex, ey, 0, 0, 0, 0, 0, 0, px, py});
    // The angle between the two directions, from their dot product.
    const double ux = 20000, uy = 0, vx = static_cast<double>(ex - cx), vy = static_cast<double>(ey - cy);
    // The expectation uses the rounded end point rather than the nominal degrees, because that is
    // what the item measures.
    const double expected = std::acos((ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy))) * 180 /
                            std::numbers::pi;
    EXPECT_EQ(dim.DText(), Fixed2(expected) + QStringLiteral("°")) << degrees;
    // The arc runs at the picked radius from one line to the other, through
    // the picked direction.
    const auto off = [&](std::int32_t k) {
      // The distance from where the first line crosses the arc. Either end of the arc may lie
      // there, so the check below takes the nearer of points 5 and 6.
      return std::hypot(double(P(dim, k).first - cx - 15000), double(P(dim, k).second - cy));
    };
    EXPECT_LE(std::min(off(5), off(6)), 1.0) << degrees;
    for (const std::int32_t k : {5, 6, 7})
      EXPECT_NEAR(std::hypot(double(P(dim, k).first - cx), double(P(dim, k).second - cy)), 15000, 1) << k;
    // Point 7 is the arc's point in the picked direction. The pick itself lies on the arc, so the
    // two agree within one micrometre of rounding.
    EXPECT_NEAR(P(dim, 7).first, px, 1);
    EXPECT_NEAR(P(dim, 7).second, py, 1);
  }
}

TEST(Dimension, StylePrefixAndSuffixReplaceTheKindMarks)
{
  TTestDocument doc;
  TKVNDimStyle* style = doc.ActiveDimStyle();
  // A prefix in the style takes the place of the diameter sign rather than standing beside it; the
  // doubled 20.00 stays.
  style->SetPrefix(QStringLiteral("D="));
  EXPECT_EQ(AddDim(doc, TZODimType::dmtDiameter2, {0, 0, 10000, 0}).DText(), QStringLiteral("D=20.00"));
  // The prefix must be emptied again, since the style is shared by the dimensions of this document
  // and "D=" would show in the angle too.
  style->SetPrefix(QString());
  style->SetSuffix(QStringLiteral(" deg"));
  style->SetFormat(QStringLiteral("0.0"));
  // The lines run from (0, 50000) to the right and straight up, a right angle. The suffix takes
  // the place of the degree sign, and the format cuts the number to one decimal.
  TTestDimension& angle = AddDim(doc, TZODimType::dmtAngle,
                           {0, 50000, 20000, 50000, 0, 50000, 0, 30000, 0, 0, 0, 0, 0, 0, 10000, 40000});
  EXPECT_EQ(angle.DText(), QStringLiteral("90.0 deg"));
}

TEST(Dimension, EnteredTextShowsOnlyWithoutMeasuring)
{
  TTestDocument doc;
  TTestDimension& dim = AddDim(doc, TZODimType::dmtHorz, {0, 0, 25000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12500, -9000});
  // The entered text is stored but does not show while measuring is on. It comes up once measuring
  // is off and Recalc has run again.
  dim.SetText(QStringLiteral("A & B"));
  dim.Recalc(0);
  EXPECT_EQ(dim.DText(), QStringLiteral("25.00"));
  dim.SetTextMeasure(false);
  dim.Recalc(0);
  EXPECT_EQ(dim.DText(), QStringLiteral("A & B"));
  QStringList svg, defs;
  dim.WriteSVG(svg, defs, TZORExportSVG::svCurUnitNoMed, 1, true);
  EXPECT_TRUE(svg.join('\n').contains(QStringLiteral(">A &amp; B</text>")));
}

TEST(Dimension, LinearConstructionPointsFollowTheStyle)
{
  // Horizontal, default style (extension 5 mm, gap 1.5 mm, no break), picked
  // above the line.
  TTestDocument doc;
  // Points 3 and 4 start the extension lines, here at the measured points since there is no break.
  // Points 7 and 8 end them 5000 up, and the dimension line between 5 and 6 lies 1500 lower, at
  // -3500. The pick at -9000 gives the side, not the distance.
  TTestDimension& h = AddDim(doc, TZODimType::dmtHorz, {0, 0, 25000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12500, -9000});
  EXPECT_EQ(P(h, 3), Q(0, 0));
  EXPECT_EQ(P(h, 4), Q(25000, 0));
  EXPECT_EQ(P(h, 7), Q(0, -5000));
  EXPECT_EQ(P(h, 8), Q(25000, -5000));
  EXPECT_EQ(P(h, 5), Q(0, -3500));
  EXPECT_EQ(P(h, 6), Q(25000, -3500));

  // Aligned 3-4-5 line with a 2 mm break: the unit normal toward the picked
  // side is (-0.8, 0.6).
  doc.ActiveDimStyle()->SetDimBreak(2);
  // All steps go along the normal and start at the measured point: 2000 for the break gives
  // (-1600, 1200), 5000 for the extension gives (-4000, 3000), and 5000 - 1500 = 3500 gives
  // (-2800, 2100). The break thus does not push the dimension line further out.
  TTestDimension& a = AddDim(doc, TZODimType::dmtAligned, {0, 0, 30000, 40000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40000});
  EXPECT_EQ(P(a, 3), Q(-1600, 1200));
  EXPECT_EQ(P(a, 4), Q(28400, 41200));
  EXPECT_EQ(P(a, 5), Q(-2800, 2100));
  EXPECT_EQ(P(a, 6), Q(27200, 42100));
  EXPECT_EQ(P(a, 7), Q(-4000, 3000));
  EXPECT_EQ(P(a, 8), Q(26000, 43000));
}

TEST(Dimension, CreationPointsChooseTheKindAndDropZeroSettings)
{
  TTestDocument doc;
  doc.ActiveDimStyle()->SetExtGap(0);
  struct Case {
    std::int64_t x2, y2;
    TZODimType kind;
  };
  // An equal x gives the vertical kind, an equal y the horizontal one, and anything else the
  // aligned one.
  for (const Case c : {Case{0, 50000, TZODimType::dmtVert}, Case{50000, 0, TZODimType::dmtHorz},
                       Case{50000, 10000, TZODimType::dmtAligned}}) {
    TZODimType kind{};
    std::int64_t v[12];
    // The twelve outputs are x, y pairs of points 3 to 8 in order, so v[4] to v[7] are points 5
    // and 6, and v[8] to v[11] are points 7 and 8.
    doc.CalcDimPoints(0, 0, c.x2, c.y2, -7000, 9000, kind, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                      v[9], v[10], v[11]);
    EXPECT_EQ(kind, c.kind);
    // No break: the measured points; no gap: points 5, 6 equal 7, 8.
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], c.x2);
    EXPECT_EQ(v[3], c.y2);
    for (int k = 4; k < 8; ++k) EXPECT_EQ(v[k], v[k + 4]);
  }
}

TEST(Dimension, SecondFormLandingTurnsWithTheRadius)
{
  struct Case {
    std::int64_t x2;
    std::int64_t p3x, p4x;
  };
  // Extension size 5 mm: the leader goes on 5 mm, the landing is 10 mm long.
  for (const Case c : {Case{40000, 35000, 25000}, Case{60000, 65000, 75000}}) {
    TTestDocument doc;
    TTestDimension& d = AddDim(doc, TZODimType::dmtRadial2, {50000, 50000, c.x2, 50000});
    EXPECT_EQ(P(d, 3), Q(c.p3x, 50000));
    EXPECT_EQ(P(d, 4), Q(c.p4x, 50000));
  }
  // At a drawing scale of 10 the leader is 10 times longer in drawing units.
  TTestDocument doc;
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  // Style sizes are paper sizes, so at 1:10 the 5 mm become 50000 in the drawing and the landing
  // 100000: 600000, 650000, 750000.
  doc.Measure()->SetDrawScale(10);
  TTestDimension& d = AddDim(doc, TZODimType::dmtDiameter2, {500000, 500000, 600000, 500000});
  EXPECT_EQ(P(d, 3), Q(650000, 500000));
  EXPECT_EQ(P(d, 4), Q(750000, 500000));
}

TEST(Dimension, AngleOfParallelLinesKeepsItsPoints)
{
  TTestDocument doc;
  // Both lines are horizontal and never meet, so there is no centre for an arc. The odd values 11
  // to 16 in points 5 to 7 make it visible that they were left alone.
  TTestDimension& d = AddDim(doc, TZODimType::dmtAngle,
                       {0, 0, 10000, 0, 0, 5000, 10000, 5000, 11, 12, 13, 14, 15, 16, 5000, 2000});
  EXPECT_EQ(P(d, 5), Q(11, 12));
  EXPECT_EQ(P(d, 7), Q(15, 16));
}

TEST(Dimension, HitFollowsTheDimensionLineOnly)
{
  TTestDocument doc;
  TTestDimension& d = AddDim(doc, TZODimType::dmtHorz, {0, 0, 25000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12500, -9000});
  // The dimension line lies at y = -3500, so this point is 100 away. The next one is 2500 away
  // from it although it touches the extension line.
  EXPECT_TRUE(d.HitTest(200, false, 12500, -3600));
  EXPECT_FALSE(d.HitTest(200, false, 0, -1000));  // on the extension line, away from P5-P6
  TZORRef ref;
  // The middle is that of the dimension line, not of the measured points at y = 0.
  EXPECT_TRUE(d.SnapPoint(300, TZORSnap::snMiddle, 12400, -3400, ref));
  EXPECT_EQ(ref.bX, 12500);
  EXPECT_EQ(ref.bY, -3500);
}

TEST(Dimension, RecordsKeepStyleIdKindAndText)
{
  TTestDocument doc;
  // A second style that is not the active one: a reader that ignored the stored ID would otherwise
  // give the same answer.
  TKVNDimStyle* second = TKVNDimStyle::Create(doc, QStringLiteral("Second"), 0xFF000000, 0xFFFFFFFF, true, false);
  TTestDimension& d = AddDim(doc, TZODimType::dmtDiameter2, {0, 0, 10000, 0});
  d.SetDimStyle(second);
  // Characters beyond ASCII and markup signs have to pass through both record forms unchanged.
  d.SetText(QStringLiteral("Ø 20 ° <x>"));
  const TJSONValue json = d.WriteJson();
  QByteArray bytes;
  {
    TZORBinaryWriter bW(&bytes);
    d.WriteData(bW);
  }
  auto* fromJson = TKVNBaseItem::Create<TTestDimension>(doc, false);
  fromJson->ReadJson(3200, json);
  auto* fromData = TKVNBaseItem::Create<TTestDimension>(doc, false);
  TZORBinaryReader bR(bytes);
  // The integer ahead of the data has to be taken off before ReadData, which expects to start
  // behind it.
  EXPECT_EQ(bR.ReadInt32(), 26);
  fromData->ReadData(3200, bR, TZORReadType::rdNormal);
  for (TTestDimension* r : {fromJson, fromData}) {
    EXPECT_EQ(r->IdDim(), second->ID());
    EXPECT_EQ(r->DimType(), TZODimType::dmtDiameter2);
    EXPECT_EQ(r->Text(), QStringLiteral("Ø 20 ° <x>"));
    // The style object changes only when the document resolves the ID.
    EXPECT_EQ(r->GetDimStyle(), doc.ActiveDimStyle());
  }
  EXPECT_TRUE(bR.AtEnd());
}

TEST(Dimension, BadKindInARecordIsRefused)
{
  TTestDocument doc;
  TTestDimension& d = AddDim(doc, TZODimType::dmtHorz, {0, 0, 1000, 0});
  TJSONValue json = d.WriteJson();
  // Only the kind differs from a record that was just written, so the error comes from that value.
  // It is refused instead of being cast to a kind that does not exist.
  json["DimType"] = 8;
  auto* r = TKVNBaseItem::Create<TTestDimension>(doc, false);
  EXPECT_THROW(r->ReadJson(3200, json), EZORReadError);
}

TEST(Dimension, MissingStyleFallsBackToTheFirst)
{
  TTestDocument doc;
  // The prefix marks the first style, so the text shows which style was used.
  doc.GetDimStyle(1)->SetPrefix(QStringLiteral("L="));
  TTestDimension& d = AddDim(doc, TZODimType::dmtHorz, {0, 0, 10000, 0});
  // Without a style, text, SVG and record all have to manage without a null access; the record
  // then names the first style's ID.
  d.SetDimStyle(nullptr);
  d.Recalc(0);
  EXPECT_EQ(d.DText(), QStringLiteral("L=10.00"));
  QStringList svg, defs;
  d.WriteSVG(svg, defs, TZORExportSVG::svCurUnitNoMed, 1, false);
  EXPECT_FALSE(svg.isEmpty());
  EXPECT_EQ(d.WriteJson()["IdDimStyle"].get<int>(), doc.GetDimStyle(1)->ID());
}

TEST(Dimension, SvgSplitsTheLineUnderTheTextAndEscapesTheFont)
{
  TTestDocument doc;
  // This text position cuts the dimension line where the text stands, hence two pieces instead of
  // one.
  doc.ActiveDimStyle()->SetTextPos(TZORTextPos::tpMiddleRemove);
  // A quotation mark in the font name would end the attribute early if it were written as it is.
  doc.ActiveDimStyle()->SetFontName(QStringLiteral("A\"B"));
  TTestDimension& d = AddDim(doc, TZODimType::dmtHorz, {0, 0, 25000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12500, -9000});
  QStringList svg, defs;
  d.WriteSVG(svg, defs, TZORExportSVG::svCurUnitNoMed, 1, false);
  const QString all = svg.join('\n');
  EXPECT_EQ(all.count(QStringLiteral("<line")), 4);  // two extension lines, two halves
  EXPECT_TRUE(all.contains(QStringLiteral("font-family=\"A&quot;B\"")));
  EXPECT_TRUE(all.contains(QStringLiteral(">25.00</text>")));
}

TEST(DimensionPlacement, NearestSegmentOfPolygonIncludesTheClosingEdge)
{
  TTestDocument doc;
  TKVNBaseItem* poly = doc.AddBasePolygon({0, 0, 10000, 0, 10000, 10000, 0, 10000});
  std::int32_t index = 0;
  std::int64_t x1, y1, x2, y2;
  // The place is just left of the square. Its nearest edge runs from point 4 back to point 1,
  // which no pair of neighbouring points in the list gives; it is numbered after its first point,
  // 4.
  ASSERT_TRUE(doc.GetItemLineSegmentIndex(poly, -100, 5000, index, x1, y1, x2, y2));
  EXPECT_EQ(index, 4);
  EXPECT_EQ(std::make_tuple(x1, y1, x2, y2), std::make_tuple(std::int64_t{0}, std::int64_t{10000}, std::int64_t{0}, std::int64_t{0}));
  TKVNBaseItem* line = doc.AddBaseLine(0, 0, 5, 5);
  // A line has a single segment, so the index is 1 even for a place far past its end: the search
  // has no distance limit.
  ASSERT_TRUE(doc.GetItemLineSegmentIndex(line, 99, 99, index, x1, y1, x2, y2));
  EXPECT_EQ(index, 1);
  // A circle has no straight segment. The call fails and sets the index to -1, so the 1 from the
  // line before does not survive.
  EXPECT_FALSE(doc.GetItemLineSegmentIndex(doc.AddBaseCircle(0, 0, 100), 0, 0, index, x1, y1, x2, y2));
  EXPECT_EQ(index, -1);
}

TEST(TitleBlock, BuiltOnItsOwnLayerThenRefreshed)
{
  struct Case {
    TZOREditorMode mode;
    int items;
  };
  // The scale text belongs to the drawing mode, so the number of items differs between the two
  // modes.
  for (const Case c : {Case{TZOREditorMode::emDrawing, 8}, Case{TZOREditorMode::emFlowChart, 6}}) {
    TTestDocument doc;
    doc.SetEditorMode(c.mode);
    doc.Measure()->SetPaperSizeMM(297, 210);
    doc.Measure()->SetLabelSizeMM(297, 210);
    if (c.mode == TZOREditorMode::emDrawing) doc.Measure()->SetDrawScale(50);
    doc.Measure()->SetTitle(QStringLiteral("Plan"));
    const int layers = doc.LayersCount();
    doc.FillBoxLayer(false);
    ASSERT_EQ(doc.LayersCount(), layers + 1);
    // Layers count from 1 and the new one is the last. It is marked as the box layer and cannot be
    // selected, which keeps the block out of ordinary editing.
    TKVNLayer* box = doc.GetLayer(doc.LayersCount());
    EXPECT_TRUE(box->Options().Contains(TZOLayerOp::lopBox));
    EXPECT_FALSE(box->Options().Contains(TZOLayerOp::lopSelectable));
    EXPECT_EQ(doc.ItemsCount(), c.items);
    TKVNBaseItem* frame = doc.SearchItem(QStringLiteral("bxIDFrame"), false);
    ASSERT_NE(frame, nullptr);
    // The block keeps its size on paper, so drawing coordinates grow with the scale. At 1:50 the
    // frame starts at (297 - 90) * 1000 * 50 = 10350000 across; in a flow chart it is 207000. Its
    // width of 80 mm leaves 10 mm to the right paper edge.
    const std::int64_t s = c.mode == TZOREditorMode::emDrawing ? 50 : 1;
    EXPECT_EQ(P(*frame, 1), Q(297000 * s - 90000 * s, 210000 * s - 50000 * s));
    EXPECT_EQ(P(*frame, 2).first - P(*frame, 1).first, 80000 * s);
    EXPECT_EQ(doc.SearchItem(QStringLiteral("bxIDScale"), false) != nullptr, c.mode == TZOREditorMode::emDrawing);
    // In a flow chart the search finds nothing, the cast gives null and the text check is passed
    // over.
    if (auto* scale = dynamic_cast<TKVNBaseText*>(doc.SearchItem(QStringLiteral("bxIDScale"), false)))
      EXPECT_EQ(scale->Text(), QStringLiteral("1:50"));
    // A second call only refreshes the texts.
    doc.Measure()->SetTitle(QStringLiteral("Plan B"));
    // The items are found again by their IDs, so the count must stay the same while the title
    // changes; a second set would double it.
    doc.FillBoxLayer(false);
    EXPECT_EQ(doc.ItemsCount(), c.items);
    EXPECT_EQ(dynamic_cast<TKVNBaseText*>(doc.SearchItem(QStringLiteral("bxIDTitle"), false))->Text(),
              QStringLiteral("Plan B"));
  }
  TTestDocument labels;
  // With true, a new document in its initial mode gets no items.
  labels.FillBoxLayer(true);
  EXPECT_EQ(labels.ItemsCount(), 0);
}
