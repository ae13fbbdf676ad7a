// The level gauge model: the shown number, clamps, turning, binding and the
// SVG arcs against the numbers worked out by hand.

#include "foundation/binary_stream.h"
#include "items/geometry/level.h"
#include "support/test_document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

using TTestLevel = TDrawless<TKVNBaseLevel>;

// The gauge fills a 20 x 20 mm square, so its radius is 10 mm; RecordsRoundTrip relies on that.
TTestLevel& AddLevel(TTestDocument& aDoc)
{
  auto* level = TKVNBaseItem::Create<TTestLevel>(aDoc, false);
  level->SetBase(1, 10000, 10000);
  level->SetBase(2, 30000, 30000);
  level->CalcBounds();
  return *level;
}

// Returns the elements only; the definitions are collected and dropped, so checks on this text
// cannot see them.
QString Svg(TKVNBaseItem& aItem)
{
  QStringList svg, defs;
  aItem.WriteSVG(svg, defs, TZORExportSVG::svCurUnitNoMed, 1, false);
  return svg.join('\n');
}

}  // namespace

TEST(Level, ShownNumber)
{
  // The expected text for one third comes from the C library, with 15 significant digits. The
  // gauge has to divide in double precision to match it, since a float is exact to only about 7
  // digits.
  char general[32];
  std::snprintf(general, sizeof general, "%.15g", 100.0 / 3);  // C's general form, 15 digits
  // Without a text the gauge shows the value as a percentage of the maximum: 1 of 3 gives 33.3 and
  // so on. A text of its own takes the place of the number.
  struct Case {
    float value, maximum;
    QString format, text;
    QString expected;
  };
  const Case cases[] = {
      {50, 100, {}, {}, "50"},
      {50, 100, "0.0", {}, "50.0"},
      {1, 3, {}, {}, QString::fromLatin1(general)},
      {-5, 0, {}, {}, "-5"},  // no maximum: the value itself
      {50, 100, {}, "Full", "Full"},
  };
  for (const Case& c : cases) {
    TTestDocument doc;
    TTestLevel& level = AddLevel(doc);
    // The maximum goes first because lowering it can also lower the value already set.
    level.SetMaximum(c.maximum);
    level.SetValue(c.value);
    level.SetData(TZORFillType::ftNone, QString(), c.format);
    level.SetText(c.text);
    EXPECT_EQ(level.DText(), c.expected);
  }
}

TEST(Level, ClampsAndTurns)
{
  TTestDocument doc;
  TTestLevel& level = AddLevel(doc);
  // Lowering the maximum below the current value pulls the value down with it. The maximum itself
  // stops at 1000, and the gap stays within 0 to 270 degrees.
  level.SetMaximum(40);
  EXPECT_EQ(level.Value(), 40);
  level.SetMaximum(2000);
  EXPECT_EQ(level.Maximum(), 1000);
  level.SetAngleGap(300);
  EXPECT_EQ(level.AngleGap(), 270);
  level.SetAngleGap(-5);
  EXPECT_EQ(level.AngleGap(), 0);
  level.SetLevelType(TZORLevelType::ltRadialHorz);
  level.RotateLeft();
  EXPECT_EQ(level.LevelType(), TZORLevelType::ltRadialVert);
  level.RotateRight();
  EXPECT_EQ(level.LevelType(), TZORLevelType::ltRadialHorz);
  // The leading @ marks a field name and is not stored. The entry for "unassigned" clears the
  // name.
  level.SetData(TZORFillType::ftNone, QStringLiteral("@Count"), QString());
  EXPECT_EQ(level.FillName(), QStringLiteral("Count"));
  level.SetData(TZORFillType::ftNone, TKVNBaseLabel::UnassignEntry(), QString());
  EXPECT_TRUE(level.FillName().isEmpty());
}

TEST(Level, RadialArcsAndFullVessel)
{
  struct Case {
    float value;
    // The SVG arc flags: rotation, large arc, direction. The large arc flag must turn to 1 once
    // the sweep passes 180 degrees, or the shorter way round is drawn: 270 x 0.5 = 135 needs 0,
    // 270 x 0.8 = 216 needs 1.
    QString flags;
    float sweep;
  };
  // Gap 90: the dial starts at 45 degrees (vertical form) and sweeps 270 x f.
  for (const Case c : {Case{50, " 0 0 1 ", 135}, Case{80, " 0 1 1 ", 216}}) {
    TTestDocument doc;
    TTestLevel& level = AddLevel(doc);
    level.SetLevelType(TZORLevelType::ltRadialVert);
    level.SetAngleGap(90);
    level.SetValue(c.value);
    float start = 0, sweep = 0;
    level.Angles(level.Value(), start, sweep);
    EXPECT_FLOAT_EQ(start, 45);
    EXPECT_FLOAT_EQ(sweep, c.sweep);
    EXPECT_TRUE(Svg(level).contains(c.flags));
  }
  TTestDocument doc;
  TTestLevel& full = AddLevel(doc);
  full.SetValueColor(0xFF00FF00);
  // At the maximum the fill covers the whole vessel, so no path is written for a partial level.
  full.SetValue(100);
  const QString svg = Svg(full);
  EXPECT_TRUE(svg.contains(QStringLiteral("fill=\"#00FF00\"")));
  EXPECT_FALSE(svg.contains(QStringLiteral("<path")));
  // A maximum of 0 still writes the gauge, with finite numbers.
  full.SetLevelType(TZORLevelType::ltRadialHorz);
  // Dividing by this maximum would give infinity or nan, and neither is a valid number in SVG.
  full.SetMaximum(0);
  EXPECT_FALSE(Svg(full).contains(QStringLiteral("nan"), Qt::CaseInsensitive));
}

TEST(Level, RecordsRoundTrip)
{
  TTestDocument doc;
  TTestLevel& level = AddLevel(doc);
  level.SetValue(33);
  level.SetAngleGap(60);
  level.SetText(QStringLiteral("a&b"));
  QByteArray bytes;
  {
    TZORBinaryWriter bW(&bytes);
    level.WriteData(bW);
  }
  auto* back = TKVNBaseItem::Create<TTestLevel>(doc, false);
  TZORBinaryReader bR(bytes);
  bR.ReadInt32();
  back->ReadData(3200, bR, TZORReadType::rdNormal);
  EXPECT_TRUE(bR.AtEnd());
  EXPECT_EQ(back->Value(), 33);
  EXPECT_EQ(back->AngleGap(), 60);
  // The radius was never set here; it is half the side of the 20 mm box.
  EXPECT_EQ(back->BaseRadio(), 10000);
  auto* json = TKVNBaseItem::Create<TTestLevel>(doc, false);
  json->ReadJson(3200, level.WriteJson());
  // The JSON record carries the ampersand as it is. It is escaped only when the SVG is written.
  EXPECT_EQ(json->DText(), QStringLiteral("a&b"));
  EXPECT_TRUE(Svg(*json).contains(QStringLiteral(">a&amp;b</text>")));
}
