// The arrow line model: hits, the measured label, binding, extents, records
// (also from before bindings were stored) and SVG.

#include "document/data.h"
#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "support/test_document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The box is computed once both points are in place, so the item is ready for hit and extent
// queries. Coordinates are micrometres: 25400 is one inch.
TTestArrowLine& AddArrow(TTestDocument& aDoc, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  auto* a = TKVNBaseItem::Create<TTestArrowLine>(aDoc, false);
  a->SetBase(1, x1, y1);
  a->SetBase(2, x2, y2);
  a->CalcBounds();
  return *a;
}

// Joins the written fragments into one text, so a test can search it and count elements. What
// lands in defs is dropped.
QString Svg(TKVNBaseItem& aItem)
{
  QStringList svg, defs;
  aItem.WriteSVG(svg, defs, TZORExportSVG::svCurUnitNoMed, 1, true);
  return svg.join('\n');
}

}  // namespace

TEST(ArrowLine, HitOfAVerticalLineStaysOnTheSegment)
{
  TTestDocument doc;
  TTestArrowLine& a = AddArrow(doc, 5000, 0, 5000, 10000);
  // The line is 300 away, inside the gap of 500.
  EXPECT_TRUE(a.HitTest(500, false, 5300, 4000));
  // This point lies on the line's prolongation, 600 past its lower end. A distance to the endless
  // line would be 0 and count as a hit, so the ends have to limit the test.
  EXPECT_FALSE(a.HitTest(500, false, 5000, 10600));
  TTestArrowLine& slope = AddArrow(doc, 0, 0, 30000, 40000);
  // The slope has direction (0.6, 0.8), so (400, -300) is a perpendicular step of exactly 500. A
  // distance equal to the gap still hits, while the next check with a gap of 400 misses.
  EXPECT_TRUE(slope.HitTest(500, false, 15000 + 400, 20000 - 300));  // 0.5 mm off the line
  EXPECT_FALSE(slope.HitTest(400, false, 15000 + 400, 20000 - 300));
}

TEST(ArrowLine, MeasuredLabelInTheDocumentUnit)
{
  struct Case {
    TZORUnits unit;
    bool withUnit;
    QString format;
    QString expected;
  };
  // All cases measure the same 25400 micrometres. An empty format yields two decimals, and the
  // unit name follows the number when it is asked for.
  const Case cases[] = {
      {TZORUnits::unINCH, false, {}, "1.00"},
      {TZORUnits::unINCH, true, {}, "1.00 inch"},
      {TZORUnits::unMM, false, "0.0", "25.4"},
  };
  for (const Case& c : cases) {
    TTestDocument doc;
    doc.SetUnits(c.unit);
    doc.Measure()->SetIncludeUnit(c.withUnit);
    doc.Measure()->SetFormat(c.format);
    TTestArrowLine& a = AddArrow(doc, 0, 0, 25400, 0);
    a.SetTextMeasure(true);
    a.Recalc(0);
    EXPECT_EQ(a.DText(), c.expected);
  }
}

TEST(ArrowLine, BindingByPrefixAndTypingUnbinds)
{
  TTestDocument doc;
  doc.Data()->SetLinkData(true);
  TTestArrowLine& a = AddArrow(doc, 0, 0, 10000, 0);
  // The type passed in is ftNone, so the prefix alone chooses the binding and is cut from the
  // stored name: "@Serial" becomes ftCounter with the name "Serial". Further down "~" gives
  // ftField, and in the records test "{" gives ftJson.
  a.SetData(TZORFillType::ftNone, QStringLiteral("@Serial"), QString());
  EXPECT_EQ(a.FillType(), TZORFillType::ftCounter);
  EXPECT_EQ(a.FillName(), QStringLiteral("Serial"));
  a.SetText(QString());
  EXPECT_EQ(a.FillType(), TZORFillType::ftCounter);  // an empty text keeps the binding
  a.SetText(QStringLiteral("typed"));
  EXPECT_EQ(a.FillType(), TZORFillType::ftNone);
  a.SetData(TZORFillType::ftNone, QStringLiteral("~Name"), QString());
  EXPECT_EQ(a.FillType(), TZORFillType::ftField);
  // The unassign entry is a reserved text: it clears both the type and the name instead of
  // becoming a label.
  a.SetData(TZORFillType::ftNone, TKVNBaseLabel::UnassignEntry(), QString());
  EXPECT_EQ(a.FillType(), TZORFillType::ftNone);
  EXPECT_TRUE(a.FillName().isEmpty());
}

TEST(ArrowLine, ExtentsWidenBothEndsByTheSetTerminator)
{
  struct Case {
    bool from, to;
    std::int64_t minX, maxX, minY, maxY;
  };
  // Sizes: from 2 mm, to 3 mm; the line runs from (10, 10) to (20, 10) mm.
  const Case cases[] = {
      {false, false, 10000, 20000, 10000, 10000},
      {false, true, 7000, 23000, 7000, 13000},
      {true, false, 8000, 22000, 8000, 12000},
  };
  for (const Case& c : cases) {
    TTestDocument doc;
    TTestArrowLine& a = AddArrow(doc, 10000, 10000, 20000, 10000);
    a.SetSizeFrom(2);
    a.SetSizeTo(3);
    if (c.from) a.SetFromType(TZORTermType::ttFillArrow);
    if (c.to) a.SetToType(TZORTermType::ttFillArrow);
    // No case expects -1, so an output that GetExtent leaves unwritten shows up as a failure.
    std::int64_t minX = -1, maxX = -1, minY = -1, maxY = -1;
    a.GetExtent(minX, maxX, minY, maxY);
    EXPECT_EQ(std::make_tuple(minX, maxX, minY, maxY), std::make_tuple(c.minX, c.maxX, c.minY, c.maxY));
  }
}

TEST(ArrowLine, SvgOfAVerticalEscapedLabel)
{
  TTestDocument doc;
  TTestArrowLine& a = AddArrow(doc, 0, 0, 20000, 0);
  a.SetText(QStringLiteral("a<b & c"));
  a.SetTextPos(TZORTextPos::tpVert);
  const QString svg = Svg(a);
  // The match stops after the angle, which keeps the test independent of the turning centre.
  EXPECT_TRUE(svg.contains(QStringLiteral("rotate(-90.0 ")));
  EXPECT_TRUE(svg.contains(QStringLiteral(">a&lt;b &amp; c</text>")));
  // The label interrupts the line: two pieces.
  EXPECT_EQ(svg.count(QStringLiteral("<line")), 2);
}

TEST(ArrowLine, RecordsRoundTripAndOldRecordsHaveNoBinding)
{
  TTestDocument doc;
  doc.Data()->SetLinkData(true);
  TTestArrowLine& a = AddArrow(doc, 1000, 2000, 30000, 4000);
  a.SetToType(TZORTermType::ttArrow);
  a.SetFontHeight(0.2f);  // below 1 mm
  EXPECT_EQ(a.BaseFontHeight(), 1000);
  a.SetData(TZORFillType::ftNone, QStringLiteral("{price"), QStringLiteral("0.00"));
  QByteArray bytes;
  {
    TZORBinaryWriter bW(&bytes);
    a.WriteData(bW);
  }
  auto* back = TKVNBaseItem::Create<TTestArrowLine>(doc, false);
  {
    TZORBinaryReader bR(bytes);
    // ReadData starts behind the record's leading 32-bit integer, so that has to be consumed
    // first.
    bR.ReadInt32();
    back->ReadData(3200, bR, TZORReadType::rdNormal);
    // Reaching the end shows that the reader takes exactly the bytes the writer put out; one left
    // over would shift whatever record follows.
    EXPECT_TRUE(bR.AtEnd());
  }
  EXPECT_EQ(back->GetToType(), TZORTermType::ttArrow);
  EXPECT_EQ(back->FillName(), QStringLiteral("price"));
  EXPECT_EQ(back->FillType(), TZORFillType::ftJson);
  auto* json = TKVNBaseItem::Create<TTestArrowLine>(doc, false);
  json->ReadJson(3200, a.WriteJson());
  EXPECT_EQ(json->GetFormat(), QStringLiteral("0.00"));
  EXPECT_EQ(json->GetPoint(2).bX, 30000);

  // A record of version 3000 ends after TextMeasure: the bytes of the three
  // binding fields belong to the next record.
  QByteArray old = bytes;
  // Each text takes one length byte plus its characters: 6 for "price" and 5 for "0.00". With 2
  // for the fill type, 13 bytes go.
  old.chop(1 + 5 + 1 + 4 + 2);  // "price", "0.00" and the fill type
  old.append("\x07", 1);        // the next record's first byte
  auto* v3000 = TKVNBaseItem::Create<TTestArrowLine>(doc, false);
  TZORBinaryReader bR(old);
  bR.ReadInt32();
  // The version argument decides which fields are read, since the bytes themselves do not tell
  // where an old record stops.
  v3000->ReadData(3000, bR, TZORReadType::rdNormal);
  EXPECT_EQ(v3000->FillType(), TZORFillType::ftNone);
  // The 7 is still unread, so the reader stopped at the end of the old record and did not take the
  // byte for a binding.
  EXPECT_EQ(bR.ReadUInt8(), 7);
}
