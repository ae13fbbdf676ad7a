// Symbol definitions (builder, JSON and binary forms, bounds), symbol
// library files and the placed symbol item (anchors, placement, records,
// SVG). The SVG of a placed symbol is also drawn by rsvg-convert and probed.

#include "items/text/base_symbol.h"
#include "items/text/lib_symbol.h"

#include "document/layer.h"
#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/draw_base.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "foundation/units.h"
#include "support/test_bound_items.h"
#include "support/test_document.h"
#include "support/external_tool.h"
#include "support/png_pixels.h"
#include "support/test_lib_symbol.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

using enum TZORSymEle;

// Two definitions count as equal in these tests when the bytes returned here match, so a field
// only takes part in a comparison if WriteData writes it.
QByteArray SymbolRecord(TKVNBaseLibSymbol& aSymbol)
{
  QByteArray data;
  TZORBinaryWriter bW(&data);
  aSymbol.WriteData(bW);
  return data;
}

TJSONValue Json(const char* aText) { return TJSONUtils::Parse(QByteArray(aText)); }

// One element of every kind, in millimetres.
void BuildEveryKind(TKVNLibSymbol& s)
{
  // Setters such as LineWidth and FontBold add elements of their own, in call order with the
  // shapes. The rectangle has radius 0 because the JSON round trip compares whole binary records
  // and the JSON form does not bring a radius back; the binary test adds a rounded rectangle
  // itself.
  s.LineWidth(0.3f)
      .LineType(TZOLineType::ii21)
      .ForeColor(0xFF112233)
      .BackColor(0x80445566)
      .Filled(false)
      .RoundCap(true)
      .ScalePen(true)
      .FontColor(0xFF0000FF)
      .FontHeight(2.5f)
      .FontScale(1.5f)
      .FontBold(true)
      .FontItalic(false)
      .FontUnderline(true)
      .FontName(QStringLiteral("DejaVu Sans"))
      .Line(0, 0, 10, 5)
      .Circle(5, 5, 2)
      .Sector(5, 5, 3, 30, 120)
      .Ellipse(4, 6, 3, 1.5f)
      .Rectangle(1, 1, 9, 4, 0)
      .Polyline({0, 0, 1, 2, 3, 4})
      .Polygon({0, 0, 5, 0, 5, 5})
      .Bezier({0, 0, 1, 1, 2, 1, 3, 0}, true)
      .Arc(0, 0, 1, 1, 2, 0)
      .Text(3, 4, QStringLiteral("A<&>\""), TZORHorzAlign::haCenter, TZORVertAlign::vaBottom, 45)
      .Path(true)
      .Line(0, 0, 2, 0)
      .Path(false)
      .LinkPoint(10, 2.5f)
      .LinkPoint(0, 2.5f);
}

// ---------------------------------------------------------------- builder

TEST(SymbolDefinition, BuilderKeepsOnlyPathShapesWhileAPathIsOpen)
{
  // Path(true) is itself an element and is the one counted. The circle, the font setting and the
  // rectangle that follow are dropped without an error because none of them can be part of a path.
  TKVNLibSymbol a;
  a.Path(true).Circle(1, 1, 1).FontBold(true).Rectangle(0, 0, 1, 1);
  EXPECT_EQ(a.ItemsCount(), 1);
  a.Path(true);  // one already open: nothing
  EXPECT_EQ(a.ItemsCount(), 1);
  // Line, arc, polyline and bezier are allowed inside a path, and Path(false) is stored as well: 1
  // + 4 + 1 = 6 elements.
  a.Line(0, 0, 1, 1).Arc(0, 0, 1, 1, 2, 0).Polyline({0, 0, 1, 1}).Bezier({0, 0, 1, 1}, false).Path(false);
  EXPECT_EQ(a.ItemsCount(), 6);
  EXPECT_FALSE(a.OpenPath());

  // An odd count inside the open path: the polygon is ignored before the
  // pair check; outside a path every point list is checked.
  TKVNLibSymbol b;
  b.Path(true);
  EXPECT_NO_THROW(b.Polygon({1, 2, 3}));
  // The one element is the opening Path(true). The polygon left nothing behind.
  EXPECT_EQ(b.ItemsCount(), 1);
  TKVNLibSymbol c;
  // The three calls share one definition, so the count checked after the loop covers all of them.
  for (const auto& add : std::vector<std::function<void()>>{[&] { c.Polyline({1, 2, 3}); },
                                                          [&] { c.Polygon({1}); },
                                                          [&] { c.Bezier({1, 2, 3}, false); }}) {
    // Caught by hand rather than with EXPECT_THROW because the message is checked too.
    try {
      add();
      ADD_FAILURE() << "an odd count was taken";
    } catch (const EZORError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Need even number of values"));
    }
  }
  // The pair check comes before anything is stored, so a refused list leaves no half-built
  // element.
  EXPECT_EQ(c.ItemsCount(), 0);
}

TEST(SymbolDefinition, SettersKeepTheirLimits)
{
  TKVNLibSymbol s;
  // Each call adds one element, and GetItem counts from 1: sector, text, then the two font scales.
  s.Sector(0, 0, 1, 300, 120).Text(0, 0, QStringLiteral("t"), TZORHorzAlign::haLeft, TZORVertAlign::vaTop, 400)
      .FontScale(5).FontScale(0.1f);
  // A sweep may not carry the sector past 360 degrees. From 300 only 60 of the requested 120
  // remain.
  EXPECT_FLOAT_EQ(static_cast<TKVNSymSector*>(s.GetItem(1))->Sweep(), 60);
  // An angle outside the accepted range becomes 0. It is neither wrapped (400 would give 40) nor
  // cut to the nearest limit.
  EXPECT_FLOAT_EQ(static_cast<TKVNSymText*>(s.GetItem(2))->Angle(), 0);
  // Font scale, unlike the text angle, is cut to the nearer limit: 5 becomes 2 and 0.1 becomes
  // 0.4.
  EXPECT_FLOAT_EQ(static_cast<TKVNSymFontScale*>(s.GetItem(3))->Scale(), 2);
  EXPECT_FLOAT_EQ(static_cast<TKVNSymFontScale*>(s.GetItem(4))->Scale(), 0.4f);
  // A unit value outside the enumeration raises instead of falling back to a default, which is
  // stricter than the JSON reader is with an unknown unit text.
  EXPECT_THROW(TKVNLibSymbol::AddSymbol(QStringLiteral("x"), {}, {}, static_cast<TZORUnits>(7), 0, 0), EZORError);

  // Surrounding blanks are trimmed from the name. Base values are thousandths of a millimetre, so
  // 1.5 cm is 15 mm, or 15000.
  const auto made = TKVNLibSymbol::AddSymbol(QStringLiteral("  Valve "), QStringLiteral("Pumps"), {},
                                             TZORUnits::unCM, 1.5f, 2);
  EXPECT_EQ(made->Name(), QStringLiteral("Valve"));
  EXPECT_EQ(made->BInsertX(), 15000);
  // The identifier is upper-case hex in braces, in groups of 8, 4, 4, 4 and 12 digits.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"))
                  .match(made->Guid())
                  .hasMatch());
  EXPECT_NE(made->Guid(), TKVNLibSymbol::NewGuid());
}

TEST(SymbolDefinition, PointQueriesByKind)
{
  TKVNLibSymbol s;
  // With centimetres set, the GetPoint and SetPoint calls below work in centimetres, while the
  // Base calls still give thousandths of a millimetre.
  s.SetUnits(TZORUnits::unCM);
  s.Circle(1, 2, 0.5f).Rectangle(0, 0, 2, 1, 0.25f).Arc(0, 0, 1, 1, 2, 0);
  auto* circle = static_cast<TKVNSymShape*>(s.GetItem(1));
  // Position 3 of a circle is its radius. X and Y read the same single value, which is why writing
  // it through SetPointY shows up in GetPointX.
  EXPECT_FLOAT_EQ(circle->GetPointY(3), 0.5f);
  EXPECT_FLOAT_EQ(circle->GetPointX(7), 1);  // other positions read the centre
  circle->SetPointY(3, 0.75f);
  EXPECT_FLOAT_EQ(circle->GetPointX(3), 0.75f);
  TKVNBaseDraw dw;
  dw.Dpix = dw.Dpiy = 254;
  EXPECT_FLOAT_EQ(circle->DrawX(3, dw), 75);  // 7.5 mm at 10 px/mm
  auto* rect = static_cast<TKVNSymShape*>(s.GetItem(2));
  EXPECT_FLOAT_EQ(rect->GetPointX(3), 0.25f);
  // For a rectangle position 3 reads the corner radius but cannot be written as a point, so this
  // call changes nothing.
  rect->SetPointX(3, 9);  // the radius is not a point
  EXPECT_FLOAT_EQ(rect->GetPointY(3), 0.25f);

  // Three points on a circle of known centre and radius.
  auto* arc = static_cast<TKVNSymArc*>(s.GetItem(3));
  // The points (0,0), (1,1) and (2,0) cm all lie 1 cm from (1,0), which gives centre 10000, 0 and
  // radius 10000.
  EXPECT_EQ(arc->BaseCX(), 10000);
  EXPECT_EQ(arc->BaseCY(), 0);
  EXPECT_EQ(arc->BaseRadio(), 10000);
  // Positions 4 and 5 go beyond the three defining points. Here they equal the centre less and
  // plus the radius: 10000 - 10000 and 10000 + 10000.
  EXPECT_EQ(arc->BaseX(4), 0);
  EXPECT_EQ(arc->BaseX(5), 20000);
}

TEST(SymbolDefinition, BoundsTakeEachKindsCoordinates)
{
  TKVNLibSymbol s;
  // The circle spans 8 to 12 mm on both axes. The text widens the box by its anchor point alone,
  // giving left -1000 and bottom 50000; the size of its glyphs does not count.
  s.Circle(10, 10, 2).Text(-1, 50, QStringLiteral("x"), TZORHorzAlign::haLeft, TZORVertAlign::vaTop, 0);
  s.CalcBounds();
  EXPECT_EQ(s.BLeft(), -1000);
  EXPECT_EQ(s.BTop(), 8000);
  EXPECT_EQ(s.BRight(), 12000);
  EXPECT_EQ(s.BBottom(), 50000);
  // The origin follows the bounds only where they are negative. Left is -1000 and is taken, while
  // top is 8000 and the origin stays at 0.
  s.CalcOrigin();
  EXPECT_EQ(s.BTX(), -1000);
  EXPECT_EQ(s.BTY(), 0);

  // -1 is a coordinate like any other.
  TKVNLibSymbol edge;
  edge.SetUnits(TZORUnits::unMM);
  // -0.001 mm is exactly -1 base unit, the same number an empty definition reports for its bounds.
  // Code that treats -1 as "not set yet" would lose this edge.
  edge.Line(-0.001f, -0.001f, -0.001f, 5);
  edge.CalcBounds();
  EXPECT_EQ(edge.BLeft(), -1);
  EXPECT_EQ(edge.BRight(), -1);
  EXPECT_EQ(edge.BBottom(), 5000);

  // Bezier: the points at odd positions.
  TKVNLibSymbol bez;
  // The points are (0,0), (50,50), (2,2) and (3,-9). Positions 1 and 3 count, so the right edge is
  // 2000 and the top 0; neither 50 nor -9 shows in the box.
  bez.Bezier({0, 0, 50, 50, 2, 2, 3, -9}, false);
  bez.CalcBounds();
  EXPECT_EQ(bez.BRight(), 2000);
  EXPECT_EQ(bez.BTop(), 0);
}

// ---------------------------------------------------------------- JSON

TEST(SymbolDefinition, JsonRoundTripRestoresEveryElement)
{
  TKVNLibSymbol s;
  s.SetUnits(TZORUnits::unMM);
  s.SetName(QStringLiteral("All"));
  s.SetNote(QStringLiteral("Read back with the definition"));
  // This has more decimals than the JSON form writes. It comes back as 1.235 mm, so BInsertX is
  // 1235.
  s.SetInsertX(1.23456f);
  BuildEveryKind(s);
  TKVNLibSymbol back;
  // Active is copied by hand so that the record comparison at the end does not depend on the JSON
  // form carrying it.
  back.SetActive(s.Active());
  QString msg;
  ASSERT_TRUE(back.ParseJson(TJSONUtils::Parse(s.JsonDef().toUtf8()), msg)) << msg.toStdString();
  EXPECT_EQ(back.ItemsCount(), s.ItemsCount());
  EXPECT_EQ(back.BInsertX(), 1235);
  EXPECT_EQ(back.Note(), s.Note());
  // The source gets the rounded value as well; otherwise the byte comparison would fail on digits
  // that JSON drops by design.
  s.SetInsertX(1.235f);
  EXPECT_EQ(SymbolRecord(back).toHex(), SymbolRecord(s).toHex());
}

TEST(SymbolDefinition, ParseJsonReportsTheFirstMissingKey)
{
  TKVNLibSymbol s;
  QString msg;
  // Keys are read in a fixed order and stored as they are met. InsertY and Def are both missing,
  // but only InsertY is reported, and the values read before it stay in the definition: the name
  // trimmed, 2 cm as 20000.
  EXPECT_FALSE(s.ParseJson(
      Json(R"({"Version":1,"Name":" N ","Category":"C","ID":"{G}","Units":"cm","InsertX":2})"), msg));
  EXPECT_EQ(msg, QStringLiteral("InsertY property not defined"));
  EXPECT_EQ(s.Name(), QStringLiteral("N"));
  EXPECT_EQ(s.Guid(), QStringLiteral("{G}"));
  EXPECT_EQ(s.Units(), TZORUnits::unCM);
  EXPECT_EQ(s.BInsertX(), 20000);

  // msg holds the expected error text and is empty where the parse succeeds.
  struct Case {
    const char* def;
    bool ok;
    const char* msg;
  };
  // Type names match in any letter case, and an unknown kind is skipped without an error. A known
  // kind with a missing key, an odd point count or a value out of range is refused, though an
  // empty point list is accepted. In the last case the Bold without its value passes because
  // elements that cannot be in a path are ignored before their keys are looked at.
  const Case cases[] = {
      {R"([{"Type":"circle","CX":1,"CY":1,"R":1}])", true, ""},
      {R"([{"Type":"Star"}])", true, ""},
      {R"([{"CX":1}])", false, "Type property not defined"},
      {R"([{"Type":"Sector","CX":1,"CY":1,"R":1,"Start":0}])", false, "Sector element wrong defined"},
      {R"([{"Type":"bold"}])", false, "Bold element wrong defined"},
      {R"([{"Type":"Polyline","Polygon":false,"Points":[0,0,10]}])", false, "Polyline element wrong defined"},
      {R"([{"Type":"Polyline","Polygon":false,"Points":[]}])", true, ""},
      {R"([{"Type":"Arc","X1":0,"Y1":0,"X2":1,"Y2":1,"Y3":0}])", false, "Arc element wrong defined"},
      {R"([{"Type":"LineType","LineType":99}])", false, "LineType element wrong defined"},
      {R"([{"Type":"Path","Path":true},{"Type":"Bold"},{"Type":"Path","Path":false}])", true, ""},
  };
  for (const Case& c : cases) {
    TKVNLibSymbol d;
    // The wrapper supplies every header key, so the result depends on Def alone.
    const std::string text =
        std::string(R"({"Version":1,"Name":"","Category":"","ID":"","Units":"MM","InsertX":0,"InsertY":0,"Def":)") +
        c.def + "}";
    QString m;
    EXPECT_EQ(d.ParseJson(TJSONUtils::Parse(QByteArray::fromStdString(text)), m), c.ok) << c.def;
    EXPECT_EQ(m, QString::fromUtf8(c.msg)) << c.def;
  }

  TKVNLibSymbol inch;
  // An unrecognised unit text does not fail the parse; the units end up as millimetres.
  EXPECT_TRUE(inch.ParseJson(
      Json(R"({"Version":1,"Name":"","Category":"","ID":"","Units":"inch","InsertX":0,"InsertY":0,"Def":[
           {"Type":"ForeColor","Color":{"R":255,"G":0,"B":0}},
           {"Type":"FontColor","Color":{"R":255,"G":0,"B":0,"A":128}},
           {"Type":"Sector","CX":0,"CY":0,"R":1,"Start":300,"Sweep":120},
           {"Type":"Rectangle","X1":0,"Y1":0,"X2":1,"Y2":1}]})"),
      msg));
  EXPECT_EQ(inch.Units(), TZORUnits::unMM);  // "inch" is no unit text
  // Colours are packed as alpha, red, green, blue. Without an A key the colour is opaque,
  // 0xFFFF0000, and A 128 gives 0x80FF0000.
  EXPECT_EQ(static_cast<TKVNSymFColor*>(inch.GetItem(1))->Color(), 0xFFFF0000u);
  EXPECT_EQ(static_cast<TKVNSymFontColor*>(inch.GetItem(2))->Color(), 0x80FF0000u);
  // The builder would cut this sweep to 60, since 300 + 120 passes 360.
  EXPECT_FLOAT_EQ(static_cast<TKVNSymSector*>(inch.GetItem(3))->Sweep(), 120);  // stored as read
  EXPECT_EQ(static_cast<TKVNSymRect*>(inch.GetItem(4))->fRadio, 0);
}

// What the JSON form gives must survive the binary record. A sector angle no
// Single holds and a length beyond the drawing range (beyond 32 bits for
// polyline points) refuse the element, as the binary reader refuses them;
// values that go through a limiting setter are limited as in binary.
TEST(SymbolDefinition, JsonNumbersTheBinaryRecordCannotHoldAreRefused)
{
  struct Case {
    const char* def;
    const char* msg;
  };
  // A Single ends near 3.4e38, so 1e308 and -1e39 are refused as sector angles while 3e38 is kept.
  // Polyline points are 32-bit base units: 3e6 mm is 3,000,000,000 and too large, 2e6 mm is
  // 2,000,000,000 and fits. Text angle, font scale and pen width pass through limiting setters, so
  // even 1e308 is accepted there.
  const Case cases[] = {
      {R"({"Type":"Sector","CX":0,"CY":0,"R":1,"Start":1e308,"Sweep":90})", "Sector element wrong defined"},
      {R"({"Type":"Sector","CX":0,"CY":0,"R":1,"Start":0,"Sweep":-1e39})", "Sector element wrong defined"},
      {R"({"Type":"Sector","CX":0,"CY":0,"R":1,"Start":-359,"Sweep":3e38})", ""},  // stored as read
      {R"({"Type":"Line","X1":0,"Y1":0,"X2":1e13,"Y2":0})", "Line element wrong defined"},
      {R"({"Type":"Arc","X1":0,"Y1":0,"X2":1,"Y2":1,"X3":2,"Y3":-1e300})", "Arc element wrong defined"},
      {R"({"Type":"Polyline","Polygon":false,"Points":[0,0,3e6,0]})", "Polyline element wrong defined"},
      {R"({"Type":"Polyline","Polygon":false,"Points":[0,0,2e6,0]})", ""},
      {R"({"Type":"Text","X1":0,"Y1":0,"Angle":1e308,"Text":"t","AlignHorz":0,"AlignVert":0})", ""},
      {R"({"Type":"FontScale","FontScale":-1e308})", ""},
      {R"({"Type":"PenWidth","PenWidth":1e308})", ""},
  };
  for (const Case& c : cases) {
    const std::string text =
        std::string(R"({"Version":1,"Name":"","Category":"","ID":"","Units":"mm","InsertX":0,"InsertY":0,"Def":[)") +
        c.def + "]}";
    TKVNLibSymbol d;
    QString m;
    // An empty expected message stands for success, so the same test on c.msg also gives the
    // expected element count below.
    EXPECT_EQ(d.ParseJson(TJSONUtils::Parse(QByteArray::fromStdString(text)), m), *c.msg == 0) << c.def;
    EXPECT_EQ(m, QString::fromUtf8(c.msg)) << c.def;
    // A refused element must not stay in the definition, not even partly filled.
    EXPECT_EQ(d.ItemsCount(), *c.msg == 0 ? 1 : 0) << c.def;
    // The record is checked for the refused cases too: whatever a failed parse leaves behind must
    // still write and read back to the same bytes.
    const QByteArray record = SymbolRecord(d);
    TKVNLibSymbol back;
    TZORBinaryReader bR(record);
    EXPECT_NO_THROW(back.ReadData(bR)) << c.def;
    EXPECT_EQ(SymbolRecord(back).toHex(), record.toHex()) << c.def;
  }

  // Coordinates at the edge of the range come back from the JSON form, even
  // where the three written decimals round them a little beyond it.
  TKVNLibSymbol edge;
  // In centimetres the third decimal is 0.01 mm, or 10 base units, so the written text can miss
  // the limit by several units.
  edge.SetUnits(TZORUnits::unCM);
  edge.Line(0, 0, 1, 1);
  auto* line = static_cast<TKVNSymLine*>(edge.GetItem(1));
  // The fields are set directly so that they hold the exact limit in base units rather than the
  // result of converting a length.
  line->fX1 = kMaxCoordinate;
  line->fY2 = -kMaxCoordinate;
  TKVNLibSymbol read;
  QString msg;
  ASSERT_TRUE(read.ParseJson(TJSONUtils::Parse(edge.JsonDef().toUtf8()), msg)) << msg.toStdString();
  EXPECT_EQ(SymbolRecord(read).toHex(), SymbolRecord(edge).toHex());
}

// ---------------------------------------------------------------- binary

TEST(SymbolDefinition, BinaryRecordsRoundTripAndClone)
{
  TKVNLibSymbol s;
  s.SetName(QStringLiteral("Pump"));
  s.SetNote(QStringLiteral("note"));
  s.SetActive(true);
  s.SetNotDrawScale(true);
  BuildEveryKind(s);
  s.Rectangle(0, 0, 4, 4, 1);  // the corner radius lives in the binary record
  // Comparing records covers every written field at once. The checks below pin a few values by
  // name, so that a failure there is easier to place.
  const auto copy = s.Clone();
  EXPECT_EQ(SymbolRecord(*copy).toHex(), SymbolRecord(s).toHex());
  EXPECT_EQ(copy->Version(), 1);
  EXPECT_EQ(copy->Guid(), s.Guid());
  EXPECT_EQ(copy->Note(), QStringLiteral("note"));
  // GetItem counts from 1, so ItemsCount() is the index of the last element, the rounded
  // rectangle. Its 1 mm radius is stored as 1000.
  EXPECT_EQ(static_cast<TKVNSymRect*>(copy->GetItem(copy->ItemsCount()))->fRadio, 1000);

  TKVNLibSymbol empty;
  QByteArray data = SymbolRecord(empty);
  TZORBinaryReader bR(data);
  const auto read = TKVNLibSymbol::Read(bR);
  // A definition without elements has -1 for its bounds after reading, while its origin is 0,0.
  EXPECT_EQ(read->BLeft(), -1);
  EXPECT_EQ(read->BBottom(), -1);
  EXPECT_EQ(read->BTX(), 0);
  EXPECT_EQ(read->BTY(), 0);
}

TEST(SymbolDefinition, DamagedRecordsFailCleanly)
{
  TKVNLibSymbol s;
  s.Line(0, 0, 1, 1).Polyline({0, 0, 1, 1}).Text(0, 0, QStringLiteral("t"), TZORHorzAlign::haLeft,
                                                   TZORVertAlign::vaTop, 0);
  const QByteArray good = SymbolRecord(s);
  const qsizetype elements = SymbolRecord(static_cast<TKVNBaseLibSymbol&>(s)).size();
  (void)elements;

  // An unknown kind tag: what follows cannot be read, so the read fails
  // instead of taking the rest as elements.
  TKVNLibSymbol header;
  // In the record a 32-bit element count follows the header, and each element starts with a 32-bit
  // kind tag followed by its own fields. No length is stored per element, so a reader cannot step
  // over a kind it does not know.
  QByteArray unknown;
  {
    TZORBinaryWriter w(&unknown);
    // The qualified call writes the header part alone, without an element list, so that the test
    // can append a count and elements of its own.
    header.TKVNBaseLibSymbol::WriteData(w);
    w.WriteInt32(2);
    w.WriteInt32(99);
    // Eight bytes stand for the fields of the unknown kind. The valid fill element after them is
    // there to show that the reader does not carry on past tag 99.
    w.WriteInt64(0);
    w.WriteInt32(Ord(syFill));
    w.WriteBoolean(true);
  }
  // A point count beyond what remains, and a line type out of range.
  QByteArray points, lineType;
  {
    TZORBinaryWriter w(&points);
    header.TKVNBaseLibSymbol::WriteData(w);
    w.WriteInt32(1);
    w.WriteInt32(Ord(syPolyline));
    w.WriteBoolean(false);
    // The record ends right after this count, so none of the 30000 promised points is present.
    w.WriteInt16(30000);
  }
  {
    TZORBinaryWriter w(&lineType);
    header.TKVNBaseLibSymbol::WriteData(w);
    w.WriteInt32(1);
    w.WriteInt32(Ord(syLineType));
    w.WriteInt32(12);
  }
  for (const QByteArray& bad : {unknown, points, lineType}) {
    // A fresh definition and reader for each buffer, so that one failed read cannot affect the
    // next.
    TKVNLibSymbol d;
    TZORBinaryReader bR(bad);
    EXPECT_THROW(d.ReadData(bR), EZORReadError);
  }
  // Every proper prefix must raise, from no bytes at all to one byte short. A cut at any field,
  // the last one included, is therefore noticed.
  for (qsizetype n = 0; n < good.size(); ++n) {
    TKVNLibSymbol d;
    TZORBinaryReader bR(good.left(n));
    EXPECT_THROW(d.ReadData(bR), EZORReadError) << n;
  }
}

// ---------------------------------------------------------------- library files

class SymbolLibraryFile : public ::testing::Test {
protected:
  // Files go into the fixture's temporary directory, which QTemporaryDir removes when the fixture
  // is destroyed after each test.
  QString Path(const QString& aName) const { return dir.filePath(aName); }
  // The library of the category example: Switches, (none), switches, Lamps.
  void FillElectrical(TKVNLibrary& lib)
  {
    lib.SetCategory(QStringLiteral("Electrical"));
    // The empty entry is a symbol without a category of its own, and "switches" differs from the
    // first entry only in case. The tests rely on both.
    const char* cats[] = {"Switches", "", "switches", "Lamps"};
    int n = 0;
    for (const char* c : cats) {
      // Names run from S1 to S4 in list order. The line added next ends at (n, n), so the four
      // definitions also differ in their geometry.
      auto* s = lib.AddSymbol(QStringLiteral("S%1").arg(++n), QString::fromUtf8(c), {}, TZORUnits::unMM, 0, 0);
      s->Line(0, 0, n, n);
    }
  }
  QTemporaryDir dir;
};

TEST_F(SymbolLibraryFile, CategoryListAndFilters)
{
  TKVNLibrary lib;
  FillElectrical(lib);
  const QString file = Path(QStringLiteral("el.lyp"));
  lib.SaveToFile(file);
  // The library category comes first, then each distinct symbol category as a path below it.
  // "switches" merges into the spelling met first, the empty category adds no line, and each line
  // ends with CR LF.
  EXPECT_EQ(TKVNLibrary::CategoryList(file),
            QStringLiteral("Electrical\r\nElectrical/Switches\r\nElectrical/Lamps\r\n"));

  struct Case {
    const char* filter;
    QStringList names;
  };
  // Filters ignore case. The bare library category selects only symbols that have no category of
  // their own, hence S2 alone. The star selects everything, but "all" is no wildcard and matches
  // nothing.
  const Case cases[] = {{"electrical/LAMPS", {"S4"}},
                        {"Electrical", {"S2"}},
                        {"*", {"S1", "S2", "S3", "S4"}},
                        {"all", {}},
                        {"electrical/switches", {"S1", "S3"}}};
  for (const Case& c : cases) {
    TKVNLibrary read;
    read.LoadFromFile(file, QString::fromUtf8(c.filter));
    QStringList names;
    for (int i = 1; i <= read.NumSymbols(); ++i) names << read.GetSymbol(i)->Name();
    EXPECT_EQ(names, c.names) << c.filter;
    // The library category is read even when the filter lets no symbol through, as with "all".
    EXPECT_EQ(read.Category(), QStringLiteral("Electrical"));
  }

  // Saved, reloaded: the same records.
  TKVNLibrary all;
  all.LoadFromFile(file, QStringLiteral("*"));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(SymbolRecord(*all.GetSymbol(i)), SymbolRecord(*lib.GetSymbol(i)));
}

TEST_F(SymbolLibraryFile, EmptyLibraryAndSearches)
{
  TKVNLibrary lib;
  lib.SetCategory(QStringLiteral("Empty"));
  const QString file = Path(QStringLiteral("e.lyp"));
  lib.SaveToFile(file);
  TKVNLibrary read;
  read.LoadFromFile(file, QStringLiteral("*"));
  EXPECT_EQ(read.Category(), QStringLiteral("Empty"));
  EXPECT_EQ(read.NumSymbols(), 0);
  EXPECT_EQ(TKVNLibrary::CategoryList(file), QStringLiteral("Empty\r\n"));
  // A search in an empty library returns false and leaves no current symbol.
  EXPECT_FALSE(read.FindSymbolByName(QStringLiteral("x")));
  EXPECT_EQ(read.CurrentSymbol(), nullptr);

  // The saved library is filled only now, for the searches; the file checks above saw it empty.
  FillElectrical(lib);
  // Names and identifiers are matched without regard to case. A successful search makes the symbol
  // found the current one.
  EXPECT_TRUE(lib.FindSymbolByName(QStringLiteral("s3")));
  EXPECT_EQ(lib.CurrentSymbol(), lib.GetSymbol(3));
  EXPECT_TRUE(lib.FindSymbolByGuid(lib.GetSymbol(2)->Guid().toLower()));
  EXPECT_EQ(lib.CurrentSymbol(), lib.GetSymbol(2));
  // A failed search does not clear the current symbol, so the one from the previous search
  // remains.
  EXPECT_FALSE(lib.FindSymbolByGuid(QStringLiteral("{none}")));
  EXPECT_EQ(lib.CurrentSymbol(), lib.GetSymbol(2));
}

TEST_F(SymbolLibraryFile, LoadingByNameIntoADocument)
{
  TKVNLibrary lib;
  FillElectrical(lib);
  // With symbols 1 and 3 sharing a name, the load by name must take the first. The identifier
  // checked below tells them apart.
  lib.GetSymbol(3)->SetName(QStringLiteral("S1"));  // two of the name
  const QString file = Path(QStringLiteral("el.lyp"));
  lib.SaveToFile(file);
  TTestDocument doc;
  TKVNLibrary loader;
  ASSERT_TRUE(loader.LoadSymNameFromFile(file, QStringLiteral("s1"), doc));
  ASSERT_EQ(doc.SymbolCount(), 1);
  EXPECT_EQ(doc.GetSymbol(1)->Guid(), lib.GetSymbol(1)->Guid());
  // A definition the document already has is reported as success without being added again, so the
  // count stays at 1.
  EXPECT_TRUE(loader.LoadSymNameFromFile(file, QStringLiteral("S1"), doc));
  EXPECT_EQ(doc.SymbolCount(), 1);
  // The loader hands definitions to the document and keeps none in its own list.
  EXPECT_EQ(loader.NumSymbols(), 0);
  EXPECT_TRUE(loader.LoadSymGuidFromFile(file, lib.GetSymbol(4)->Guid(), doc));
  EXPECT_EQ(doc.SymbolCount(), 2);
  // An identifier that is not in the file gives false. It is not an error as long as the file
  // itself reads through.
  EXPECT_FALSE(loader.LoadSymGuidFromFile(file, QStringLiteral("{nope}"), doc));

  TKVNLibrary copy;
  // The document's definitions are copied in their order, so equal positions give equal records.
  copy.AssignLib(doc);
  ASSERT_EQ(copy.NumSymbols(), 2);
  EXPECT_EQ(SymbolRecord(*copy.GetSymbol(2)), SymbolRecord(*doc.GetSymbol(2)));
}

TEST_F(SymbolLibraryFile, ReadOnlyFilesLoadAndFailedSavesKeepTheOldFile)
{
  TKVNLibrary lib;
  FillElectrical(lib);
  const QString file = Path(QStringLiteral("el.lyp"));
  lib.SaveToFile(file);
  // Without write permission the load succeeds only if it opens the file for reading alone.
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  TKVNLibrary read;
  EXPECT_NO_THROW(read.LoadFromFile(file, QStringLiteral("*")));
  EXPECT_EQ(read.NumSymbols(), 4);
  // Write permission is restored first, so that the save below fails because of the record and not
  // because of the file mode.
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

  // A definition whose record cannot be written: nothing reaches the file.
  QFile before(file);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray old = before.readAll();
  before.close();
  auto* big = lib.AddSymbol(QStringLiteral("big"), {}, {}, TZORUnits::unMM, 0, 0);
  big->Polyline({0, 0});
  // A point count is written as a 16-bit integer, which ends at 32767, so 40000 points cannot be
  // recorded. The array is resized directly after the polyline has been made with a single point.
  static_cast<TKVNSymPolyline*>(big->GetItem(1))->fPoints.resize(40000);
  // The bad definition is the last of five, so the four before it can be written without trouble.
  // The old bytes must still be there after that.
  EXPECT_THROW(lib.SaveToFile(file), EZORError);
  QFile after(file);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), old);
}

// A library written by a script from the file layout alone (make_library.py).
TEST_F(SymbolLibraryFile, ReadsALibraryWrittenElsewhere)
{
  const QString file = TestDataPath(QStringLiteral("symbols/electrical.lyp"));
  EXPECT_EQ(TKVNLibrary::CategoryList(file), QStringLiteral("Electrical\r\nElectrical/Pumps\r\n"));
  TKVNLibrary lib;
  lib.LoadFromFile(file, QStringLiteral("*"));
  ASSERT_EQ(lib.NumSymbols(), 2);
  TKVNBaseLibSymbol& pump = *lib.GetSymbol(1);
  EXPECT_EQ(pump.Name(), QStringLiteral("Pump"));
  EXPECT_EQ(pump.ItemsCount(), 20);
  // Link points are counted apart from the elements: the 20 kinds listed below contain none.
  EXPECT_EQ(pump.NumLinks(), 2);
  std::vector<TZORSymEle> kinds;
  for (int i = 1; i <= pump.ItemsCount(); ++i) kinds.push_back(pump.GetItem(i)->SymType());
  EXPECT_EQ(kinds, (std::vector<TZORSymEle>{syPenW, syFill, syFColor, syBColor, syLineType, syFontName, syFontScale,
                                            syLine, syCircle, syEllipse, syRectangle, syPolyline, syArc, syText,
                                            syBezier, syPath, syLine, syArc, syPath, sySector}));
  auto* text = static_cast<TKVNSymText*>(pump.GetItem(14));
  EXPECT_EQ(text->Text(), QStringLiteral("Pump"));
  EXPECT_EQ(text->HorzAlign(), TZORHorzAlign::haCenter);
  EXPECT_EQ(text->VertAlign(), TZORVertAlign::vaBottom);
  // x from 0 (lines) to 10 mm, y from 0 to 8 mm (sector centre 5 + 3).
  EXPECT_EQ(pump.BLeft(), 0);
  EXPECT_EQ(pump.BRight(), 10000);
  EXPECT_EQ(pump.BTop(), 0);
  EXPECT_EQ(pump.BBottom(), 8000);
  // -1 matches what a definition without elements reports.
  EXPECT_EQ(lib.GetSymbol(2)->BLeft(), -1);

  // What this program writes of it is the file, byte for byte.
  const QString again = Path(QStringLiteral("again.lyp"));
  // Saving what was loaded shows that reading loses nothing and that writing neither reorders nor
  // normalises it.
  lib.SaveToFile(again);
  QFile a(file), b(again);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll().toHex(), b.readAll().toHex());
}

TEST_F(SymbolLibraryFile, DamagedFilesNameTheFileAndKeepWhatWasRead)
{
  TKVNLibrary lib;
  FillElectrical(lib);
  const QString file = Path(QStringLiteral("el.lyp"));
  lib.SaveToFile(file);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  f.close();
  const QString cut = Path(QStringLiteral("cut.lyp"));
  QFile out(cut);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // Dropping three bytes damages only the last of the four definitions, so the first three can
  // still be read.
  out.write(bytes.left(bytes.size() - 3));
  out.close();
  TKVNLibrary read;
  try {
    read.LoadFromFile(cut, QStringLiteral("*"));
    ADD_FAILURE() << "a cut file was read";
  } catch (const EZORReadError& e) {
    // The raised message has to carry the file name so that a user can tell which library is
    // damaged.
    EXPECT_TRUE(e.Message().contains(QStringLiteral("cut.lyp"))) << e.Message().toStdString();
  }
  // Definitions read before the error stay in the library, so a caller that catches the exception
  // has a partly filled one.
  EXPECT_EQ(read.NumSymbols(), 3);

  // The definition asked for is whole, but the library is not: the load
  // raises and the document gains nothing.
  TTestDocument doc;
  TKVNLibrary loader;
  EXPECT_THROW(loader.LoadSymGuidFromFile(cut, lib.GetSymbol(1)->Guid(), doc), EZORReadError);
  EXPECT_THROW(loader.LoadSymNameFromFile(cut, QStringLiteral("S1"), doc), EZORReadError);
  EXPECT_EQ(doc.SymbolCount(), 0);
}

// ---------------------------------------------------------------- placed symbols

class PlacedSymbol : public ::testing::Test {
protected:
  // Coordinates are base units, so 50000 is 50 mm. Bounds are computed last because they depend on
  // both the position and the definition. A null definition is accepted too.
  TTestSymbolItem& Place(TKVNBaseLibSymbol* aDef, std::int64_t x, std::int64_t y)
  {
    auto* item = TKVNBaseItem::Create<TTestSymbolItem>(doc);
    item->SetBase(1, x, y);
    item->SetSymbol(aDef);
    item->CalcBounds();
    return *item;
  }
  // Makes a 10 x 5 mm box inserted at its top left corner, with one link point at the top right.
  // The document takes over the definition, and the pointer returned is the one it holds.
  TKVNBaseLibSymbol* Def(const QString& aName)
  {
    auto s = TKVNLibSymbol::AddSymbol(aName, {}, {}, TZORUnits::unMM, 0, 0);
    s->Rectangle(0, 0, 10, 5, 0).LinkPoint(10, 0);
    return doc.AddSymbol(std::move(s));
  }
  TTestDocument doc;
};

TEST_F(PlacedSymbol, AnchorsTurnAndScaleWithTheSymbol)
{
  TKVNBaseLibSymbol* def = Def(QStringLiteral("A"));
  TTestSymbolItem& s = Place(def, 50000, 50000);
  s.SetAngleDeg(90);
  s.SetScale(2);
  // Position 51 is the first link point. It lies at (10,0) mm, becomes (20,0) at scale 2 and
  // (0,20) after the quarter turn with y pointing down, which gives 50000, 70000.
  const TZORBase p = s.LinkPoint(51);
  EXPECT_EQ(p.X, 50000);
  EXPECT_EQ(p.Y, 70000);
  TZOLink link;
  // The point is 900 off in x and 1000 off in y and still catches the link, so each axis has its
  // own tolerance of 1000. The straight distance is about 1345. At 1001 in x the check below
  // fails.
  EXPECT_TRUE(s.CheckLink(50900, 69000, link));
  EXPECT_EQ(link.PosFrom, 51);
  EXPECT_EQ(link.ID, s.InID());
  TZOLink none;
  EXPECT_FALSE(s.CheckLink(51001, 70000, none));
  // A miss leaves PosFrom at -1, which tells it apart from a found anchor.
  EXPECT_EQ(none.PosFrom, -1);
  EXPECT_EQ(s.LinkPoint(7).X, 50000);  // any other position: the origin

  // Corners: the 10 x 5 box turned a quarter and doubled.
  EXPECT_EQ(s.BoundsRect().Left, 40000);
  // The far corner (10,5) mm doubles to (20,10) and turns to (-10,20). From 50,50 the box
  // therefore runs from 40 to 50 mm across and down to 70 mm.
  EXPECT_EQ(s.BoundsRect().Right, 50000);
  EXPECT_EQ(s.BoundsRect().Bottom, 70000);
  EXPECT_TRUE(s.HitTest(0, false, 45000, 60000));
  EXPECT_FALSE(s.HitTest(0, false, 51000, 60000));

  // This definition has no link points, so even a point exactly on the symbol's position finds no
  // anchor.
  TKVNLibSymbol bare;
  TTestSymbolItem& b = Place(&bare, 0, 0);
  TZOLink l;
  EXPECT_FALSE(b.CheckLink(0, 0, l));
  EXPECT_EQ(b.NumLinks(), 0);
}

TEST_F(PlacedSymbol, AngleAndScaleLimits)
{
  TTestSymbolItem& s = Place(Def(QStringLiteral("A")), 0, 0);
  // An angle out of range becomes 0, not 40, just as for text in a definition. The scale below is
  // instead cut to its limits of 0.1 and 100.
  s.SetAngleDeg(400);
  EXPECT_FLOAT_EQ(s.GetAngleDeg(), 0);
  s.SetScale(500);
  EXPECT_FLOAT_EQ(s.Scale(), 100);
  s.SetScale(0);
  EXPECT_FLOAT_EQ(s.Scale(), 0.1f);

  TJSONValue j = s.WriteJson();
  // Reading takes the stored scale as it is, without the limits of SetScale.
  j["Scale"] = 0;
  TTestSymbolItem& r = Place(nullptr, 0, 0);
  r.ReadJson(1, j);
  EXPECT_FLOAT_EQ(r.Scale(), 0);  // read as stored
  // The scale is already 0, so setting 0 again leaves it alone. Above, the same call on a scale of
  // 100 gave 0.1.
  r.SetScale(0);
  EXPECT_FLOAT_EQ(r.Scale(), 0);
  EXPECT_FALSE(j.contains("Color"));
  // The item's JSON names its definition by identifier, which lets a load find the right one even
  // where names repeat.
  EXPECT_EQ(TJSONUtils::GetString(j, "Guid"), s.Guid());
}

TEST_F(PlacedSymbol, MovesStopAtTheLabelEdge)
{
  doc.Measure()->SetPaperSizeMM(60, 40);
  doc.Measure()->SetLabelSizeMM(60, 40);
  TTestSymbolItem& s = Place(Def(QStringLiteral("A")), 48000, 10000);  // right edge at 58 mm
  // CheckMove works in millimetres and shortens its arguments in place. The right edge is at 58 of
  // 60 mm, so only 2 of the requested 5 remain.
  float dx = 5, dy = 0;
  s.CheckMove(dx, dy);
  EXPECT_FLOAT_EQ(dx, 2);
  // The same limit in base units, checked on both axes: 2000 is left to the right, and 10000
  // upwards before the top edge reaches 0.
  std::int64_t bx = 5000, by = -20000;
  s.CheckBaseMove(bx, by, TZORMoveOpt::moAll);
  EXPECT_EQ(bx, 2000);
  EXPECT_EQ(by, -10000);
  // At 50 mm the 10 mm box touches the label edge exactly, so no move to the right is left.
  s.SetBase(1, 50000, 10000);
  s.CalcBounds();
  dx = 1;
  s.CheckMove(dx, dy);
  EXPECT_FLOAT_EQ(dx, 0);
}

TEST_F(PlacedSymbol, RecordsRoundTripAndConnectorsFollowAfterLoading)
{
  TKVNBaseLibSymbol* def = Def(QStringLiteral("A"));
  TTestSymbolItem& a = Place(def, 10000, 10000);
  a.SetAngleDeg(30);
  a.SetScale(1.5f);
  TTestSymbolItem& b = Place(def, 40000, 20000);
  auto* link = TKVNBaseItem::Create<TTestLink>(doc, false);
  // A connector refers to its symbols by item ID and anchor position, not by pointer. FromItem
  // finds the symbol from that ID, which is what the reloaded copy depends on.
  link->SetFromID(a.InID());
  link->SetToID(b.InID());
  link->SetFromIndex(51);
  link->SetToIndex(51);
  EXPECT_EQ(dynamic_cast<TKVNBaseItem*>(link->FromItem()), &a);

  // The same document goes through the binary and the JSON form, each time into a new document.
  for (TZORExt form : {TZORExt::lfBin, TZORExt::lfJSON}) {
    TTestDocument read;
    QByteArray bytes;
    if (form == TZORExt::lfBin) {
      TZORBinaryWriter w(&bytes);
      doc.WriteDocument(w);
    } else {
      bytes = doc.GetJsonString(true).toUtf8();
    }
    read.LoadDocument(bytes, form, form == TZORExt::lfBin ? QStringLiteral("a.eti") : QStringLiteral("a.json"));
    TTestSymbolItem* first = nullptr;
    // The first symbol in item order is compared with a, which was placed first.
    for (int i = 1; i <= read.ItemsCount(); ++i)
      if (auto* s = dynamic_cast<TTestSymbolItem*>(read.GetItem(i)); s != nullptr && first == nullptr) first = s;
    ASSERT_NE(first, nullptr);
    // The link to the definition has to be restored by the load, since a record cannot carry the
    // pointer.
    ASSERT_NE(first->Symbol(), nullptr);
    // The angle is allowed a small tolerance, but the anchor and the right edge below must match
    // to the base unit.
    EXPECT_NEAR(first->GetAngleDeg(), 30, 1e-4);
    EXPECT_FLOAT_EQ(first->Scale(), 1.5f);
    EXPECT_EQ(first->LinkPoint(51), a.LinkPoint(51));
    EXPECT_EQ(first->BoundsRect().Right, a.BoundsRect().Right);
    TTestLink* readLink = nullptr;
    for (int i = 1; i <= read.ItemsCount(); ++i)
      if (auto* l = dynamic_cast<TTestLink*>(read.GetItem(i))) readLink = l;
    ASSERT_NE(readLink, nullptr);
    // The reloaded connector must lead to the symbol in the new document, not to the one it was
    // saved from.
    EXPECT_EQ(dynamic_cast<TKVNBaseItem*>(readLink->FromItem()), first);
  }
}

// ---------------------------------------------------------------- SVG

QString Svg(const QStringList& svg, const QStringList& defs)
{
  // A 100-unit view box on a 100 mm page makes one user unit one millimetre.
  return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100mm\" height=\"100mm\" "
                        "viewBox=\"0 0 100 100\"><defs>") +
         defs.join(QString()) + QStringLiteral("</defs>") + svg.join(QString()) + QStringLiteral("</svg>");
}

TEST_F(PlacedSymbol, SvgGroupsAreKeyedByGuid)
{
  TKVNBaseLibSymbol* one = Def(QStringLiteral("Same \"name\""));
  TKVNBaseLibSymbol* two = Def(QStringLiteral("Same \"name\""));
  QStringList svg, defs;
  // All three calls share the two lists. Each placement adds its own entry to svg, while a
  // definition's group goes into defs only the first time it is used, so three placements of two
  // definitions give two groups.
  Place(one, 1000, 1000).WriteSVG(svg, defs, TZORExportSVG::svCurUnitNoMed, 1, true);
  Place(one, 5000, 1000).WriteSVG(svg, defs, TZORExportSVG::svCurUnitNoMed, 1, true);
  Place(two, 9000, 1000).WriteSVG(svg, defs, TZORExportSVG::svCurUnitNoMed, 1, true);
  EXPECT_EQ(svg.size(), 3);
  EXPECT_EQ(defs.filter(QStringLiteral("<g id=")).size(), 2);
  EXPECT_NE(TKVNBaseSymbol::SvgGroupId(one->Guid()), TKVNBaseSymbol::SvgGroupId(two->Guid()));
  EXPECT_TRUE(svg[2].contains(TKVNBaseSymbol::SvgGroupId(two->Guid())));
  // Groups are identified by GUID, so a name containing quotes never reaches the markup, and two
  // definitions with the same name do not collide.
  EXPECT_FALSE(defs.join(QString()).contains(QStringLiteral("name")));
}

TEST_F(PlacedSymbol, SvgStrokeWidthFollowsPenScaling)
{
  for (bool scalePen : {false, true}) {
    auto def = TKVNLibSymbol::AddSymbol(QStringLiteral("p"), {}, {}, TZORUnits::unMM, 0, 0);
    // Pen settings are elements, so they come before the shapes they apply to.
    def->LineWidth(0.6f).ScalePen(scalePen).Line(0, 0, 5, 0).Rectangle(5, 5, 1, 2, 0);
    TTestSymbolItem& s = Place(doc.AddSymbol(std::move(def)), 0, 0);
    s.SetScale(2);
    QStringList svg, defs;
    s.WriteSVG(svg, defs, TZORExportSVG::svCurUnitNoMed, 1, false);
    // The symbol is placed at scale 2. With pen scaling the group keeps 0.6 and the line grows
    // with the symbol; without it the group holds 0.6 / 2 = 0.3, so that the enlarged line is 0.6
    // wide again.
    const QString group = defs.join(QString());
    EXPECT_TRUE(group.contains(scalePen ? QStringLiteral("stroke-width=\"0.6\"") : QStringLiteral("stroke-width=\"0.3\"")))
        << group.toStdString();
    // A rectangle defined right to left still has a positive size.
    EXPECT_TRUE(group.contains(QStringLiteral("<rect x=\"1\" y=\"2\" width=\"4\" height=\"3\""))) << group.toStdString();
  }
}

// rsvg-convert draws what the SVG says: the placed symbol's filled box lands
// where the item's bounds put it, also turned about an insertion point.
TEST_F(PlacedSymbol, RsvgDrawsTheSymbolWhereItsBoundsAre)
{
  REQUIRE_TOOL(reftool::Available(QStringLiteral("rsvg-convert")), "rsvg-convert is not installed");
  // The insertion point (2,1) mm is off the box corner, so turning about the wrong point would
  // move the drawn box away from its bounds.
  auto def = TKVNLibSymbol::AddSymbol(QStringLiteral("box"), {}, {}, TZORUnits::unMM, 2, 1);
  def->BackColor(0xFF000000).Rectangle(0, 0, 20, 10, 0);
  TTestSymbolItem& s = Place(doc.AddSymbol(std::move(def)), 30000, 30000);
  s.SetAngleDeg(90);
  QStringList svg, defs;
  s.WriteSVG(svg, defs, TZORExportSVG::svCurUnitNoMed, 1, false);
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("s.svg")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Svg(svg, defs).toUtf8());
  // Closed before the tool starts, so that the whole text is on disk when it is read.
  f.close();
  const QString png = dir.filePath(QStringLiteral("s.png"));
  QProcess p;
  // 400 pixels across 100 mm give the 4 pixels per millimetre used below. The white background
  // makes everything outside the box light.
  p.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-w"), QStringLiteral("400"), QStringLiteral("-b"),
                                           QStringLiteral("white"), QStringLiteral("-o"), png, f.fileName()});
  ASSERT_TRUE(p.waitForFinished(reftool::kToolCeilingMs));
  QFile pngFile(png);
  ASSERT_TRUE(pngFile.open(QIODevice::ReadOnly));
  const auto img = pngpix::Decode(pngFile.readAll());
  ASSERT_TRUE(img.has_value());
  // 4 px per millimetre.
  const TZORRect b = s.BoundsRect();
  // Takes millimetres and looks up the pixel. The three colour channels add up to at most 765, and
  // a sum below 300 counts as dark; the top byte is left out.
  const auto dark = [&](double xmm, double ymm) {
    const std::uint32_t c = img->At(int(xmm * 4), int(ymm * 4));
    return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 300;
  };
  // Dividing the sum of two base-unit edges by 2000 gives their midpoint in millimetres.
  EXPECT_TRUE(dark((b.Left + b.Right) / 2000.0, (b.Top + b.Bottom) / 2000.0));
  // The inner probes sit 0.5 mm, or 2 pixels, inside two opposite corners and the outer ones 1 mm,
  // or 4 pixels, outside them. That keeps clear of smoothed edges while still catching a box that
  // is shifted or has the wrong size.
  EXPECT_TRUE(dark(b.Left / 1000.0 + 0.5, b.Top / 1000.0 + 0.5));
  EXPECT_TRUE(dark(b.Right / 1000.0 - 0.5, b.Bottom / 1000.0 - 0.5));
  EXPECT_FALSE(dark(b.Right / 1000.0 + 1, b.Bottom / 1000.0 + 1));
  EXPECT_FALSE(dark(b.Left / 1000.0 - 1, b.Top / 1000.0 - 1));
}

}  // namespace
