/*
 * Checks the colour table, the parsing of colour texts and the conversions between colour layouts,
 * hex and JSON. The table is compared as a whole through one hash, the rest row by row against
 * literal values. Results have alpha in the top byte, then red, green and blue, except where
 * AlphaColorToColor puts red lowest.
 */
#include "foundation/colors.h"
#include "foundation/errors.h"

#include <gtest/gtest.h>

#include <set>

// The named colours are the CSS Color Level 3 keywords. The fingerprint was
// computed once from that public table (cross-checked against an SVG colour
// parser): FNV-1a 64 over the sorted lines "claname=aarrggbb\n", plus claNull.
TEST(Colors, NamedTableIsTheCssKeywordTable)
{
  const auto table = NamedAlphaColors();
  ASSERT_EQ(table.size(), 148u);
  std::uint64_t h = 0xcbf29ce484222325ULL;
  std::set<QString> seen;
  for (const auto& c : table) {
    // Lines are hashed in table order, so moving an entry changes the fingerprint even when no
    // colour changes.
    const QString name = QString::fromUtf16(c.Name).toLower();
    EXPECT_TRUE(seen.insert(name).second) << name.toStdString();
    const QByteArray line = (name + u'=' + QStringLiteral("%1").arg(c.Color, 8, 16, QLatin1Char('0')) + u'\n').toLatin1();
    for (char b : line) {
      // The cast keeps a byte from 0x80 up from being sign-extended into the high bits of h.
      h ^= static_cast<unsigned char>(b);
      h *= 0x100000001b3ULL;
    }
  }
  EXPECT_EQ(h, 0xc7e432e677eb6af0ULL);
}

TEST(Colors, TextForms)
{
  struct Row { const char* text; bool ok; TAlphaColor color; };
  const Row rows[] = {
      {" #FF8000\t", true, 0xFFFF8000}, {"#FF800080", true, 0x80FF8000}, {"#ff8000", true, 0xFFFF8000},
      {"#FF80", false, 0},              {"#GG8000", false, 0},           {"#FF80G0", false, 0},
      {"", false, 0},                   {"   ", false, 0},               {"navy", true, 0xFF000080},
      {"claNavy", true, 0xFF000080},    {"RED", true, 0xFFFF0000},       {"clRed", true, 0xFFFF0000},
      {"Null", true, 0},                {"grey", true, 0xFF808080},      {"LightGoldenrodYellow", true, 0xFFFAFAD2},
      {"4278190335", true, 0xFF0000FF}, {"$80FF8000", true, 0x80FF8000}, {"x10", true, 0x10},
      {"-1", true, 0xFFFFFFFF},         {"rebeccapurple", false, 0},     {"no colour", false, 0},
  };
  for (const Row& r : rows) {
    // A marker that no row expects: rejected texts must set the colour to 0, not leave it as it
    // was.
    TAlphaColor c = 0x12345678;
    EXPECT_EQ(TextToAlphaColor(QString::fromUtf8(r.text), c), r.ok) << r.text;
    EXPECT_EQ(c, r.color) << r.text;
  }
}

TEST(Colors, LayoutsAndHex)
{
  // Red is the low byte here: 0x000080FF is red FF, green 80, blue 00. The top byte is dropped and
  // alpha becomes FF.
  EXPECT_EQ(ColorToAlphaColor(0x000080FF), 0xFFFF8000u);
  EXPECT_EQ(ColorToAlphaColor(0x7F0080FF), 0xFFFF8000u);
  EXPECT_EQ(AlphaColorToColor(0x12FF8000), 0x000080FFu);
  EXPECT_EQ(MakeAlphaColor(1, 2, 3, 4), 0x04010203u);
  EXPECT_EQ(HexToInt(QStringLiteral("fF")), 255);
  EXPECT_EQ(HexToInt(QStringLiteral("FFFFFFFF")), -1);
  EXPECT_THROW(HexToInt(QStringLiteral("1FFFFFFFF")), EZORError);
  EXPECT_THROW(HexToInt(QString()), EZORError);
  EXPECT_THROW(HexToInt(QStringLiteral("-1")), EZORError);
}

TEST(Colors, JsonColourObject)
{
  using J = nlohmann::ordered_json;
  EXPECT_EQ(JsonToAlphaColor(J{{"R", 255}, {"G", 0}, {"B", 0}}), 0xFFFF0000u);
  EXPECT_EQ(JsonToAlphaColor(J{{"A", 0}, {"R", 1}, {"G", 2}, {"B", 3}}), 0x00010203u);
  // 300 is 0x12C and only its low byte 2C is kept. An absent A counts as 255, an absent R, G or B
  // as 0.
  EXPECT_EQ(JsonToAlphaColor(J{{"R", 300}}), 0xFF2C0000u);
  EXPECT_EQ(JsonToAlphaColor(J::object()), 0xFF000000u);
  const J obj = AlphaColorToJson(0x80FF8001);
  EXPECT_EQ(obj.dump(), R"({"R":255,"G":128,"B":1,"A":128})");
  EXPECT_EQ(JsonToAlphaColor(obj), 0x80FF8001u);
}
