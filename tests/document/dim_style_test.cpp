// Dimension styles: setters with their limits, identifiers and records.

#include "document/document_test_fixture.h"
#include "document/record_helpers.h"

#include "document/dim_style.h"

#include <functional>

namespace {

// The default style of a new document.
TKVNDimStyle& Style(TTestDocument& aDoc) { return *aDoc.GetDimStyle(1); }

}  // namespace

// Runs every row against the default style of its own new document, so that no limit reached or
// flag raised in one row reaches the next. The part after the loop checks the opposite of a row:
// calls that must leave Changed() false.
TEST_F(DocumentTest, DimensionStyleLimits)
{
  // One setter limit: act makes the calls, read fetches the value they left and expected is that
  // value after clamping. The name appears in the trace of a failing row.
  struct Case {
    const char* name;
    std::function<void(TKVNDimStyle&)> act;
    std::function<float(const TKVNDimStyle&)> read;
    float expected;
  };
  using S = TKVNDimStyle;
  const auto arrowOpen = [](const S& s) { return static_cast<float>(s.ArrowOpen()); };
  // The gap has two upper limits, 15 mm and the extension size less 1 mm, and the smaller one
  // wins: size 25 allows 24, so 15 holds, while size 4 allows 3. The first row lowers the size
  // after the gap, so 2.5 has to fall to 3 - 1 = 2. A new row must really alter the style, as
  // Changed() is expected to be true after it.
  const Case cases[] = {
      {"a shorter extension pulls the gap", [](S& s) { s.SetExtGap(2.5f), s.SetExtSize(3); }, &S::ExtGap, 2},
      {"the gap at most 15 mm", [](S& s) { s.SetExtSize(25), s.SetExtGap(20); }, &S::ExtGap, 15},
      {"the gap at most 15 mm, however long the line", [](S& s) { s.SetExtSize(25), s.SetExtGap(30); }, &S::ExtGap, 15},
      {"the gap 1 mm short of the line", [](S& s) { s.SetExtSize(4), s.SetExtGap(3.5f); }, &S::ExtGap, 3},
      {"the gap at least 0", [](S& s) { s.SetExtGap(-1); }, &S::ExtGap, 0},
      {"extension at least 2 mm", [](S& s) { s.SetExtSize(1); }, &S::ExtSize, 2},
      {"extension at most 25 mm", [](S& s) { s.SetExtSize(40); }, &S::ExtSize, 25},
      {"arrow opening at most 22", [](S& s) { s.SetArrowOpen(30); }, arrowOpen, 22},
      {"arrow opening at least 4", [](S& s) { s.SetArrowOpen(-1); }, arrowOpen, 4},
      {"font at least 0.8 mm", [](S& s) { s.SetFontHeight(0.5f); }, &S::FontHeight, 0.8f},
      {"font at most 15 mm", [](S& s) { s.SetFontHeight(16); }, &S::FontHeight, 15},
      {"dimension pen at most 2 mm", [](S& s) { s.SetDimPenWidth(5); }, &S::DimPenWidth, 2},
      {"extension pen at least 0.1 mm", [](S& s) { s.SetExtPenWidth(0); }, &S::ExtPenWidth, 0.1f},
      {"head at least 0.5 mm", [](S& s) { s.SetHeadSize(0.1f); }, &S::HeadSize, 0.5f},
      {"head at most 10 mm", [](S& s) { s.SetHeadSize(12); }, &S::HeadSize, 10},
      {"break at most 10 mm", [](S& s) { s.SetDimBreak(11); }, &S::DimBreak, 10},
      {"spacing is free", [](S& s) { s.SetDimSpace(-3); }, &S::DimSpace, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTestDocument d;
    TKVNDimStyle& s = Style(d);
    EXPECT_FALSE(s.Changed());
    c.act(s);
    EXPECT_FLOAT_EQ(c.read(s), c.expected);
    EXPECT_TRUE(s.Changed());
  }

  TKVNDimStyle& s = Style(doc);
  s.SetName("Metric");
  s.SetFontHeight(4);  // the stored value: nothing changes
  EXPECT_FALSE(s.Changed());
  // A unit other than the stored one does raise the flag, so the check above did not pass merely
  // because the flag is stuck.
  s.SetUnits(TZORUnits::unCM);
  EXPECT_TRUE(s.Changed());
}

// A style created without a name has ID 0 until a record gives it one, while a named one draws its
// ID at once.
TEST_F(DocumentTest, DimensionStyleIdentifiers)
{
  EXPECT_EQ(Style(doc).ID(), 1);
  TKVNDimStyle& second = *TKVNDimStyle::Create(doc, false);
  EXPECT_EQ(second.ID(), 0);
  second.ReadJson(TJSONValue{{"ID", 4}});
  TKVNDimStyle& third = *TKVNDimStyle::Create(doc, "Third", 0xFF000000, 0xFFFFFFFF, true, true);
  // One past the largest ID held, 4, and not the number of styles, which would give 3.
  EXPECT_EQ(third.ID(), 5);
  EXPECT_EQ(doc.ActiveDimStyle(), &third);
  EXPECT_EQ(third.DimColor(), 0xFF000000u);
  // The one line colour passed to Create serves both the dimension and the extension lines.
  EXPECT_EQ(third.ExtColor(), 0xFF000000u);
  EXPECT_EQ(third.FillColor(), 0xFFFFFFFFu);
}

namespace {

// Gives the style values inside the setters' limits, so that they reach the record unclamped. Bold
// and underline are left alone. A value altered here must be altered in the expected record too.
void FillStyle(TKVNDimStyle& s)
{
  s.SetName("Metric");
  s.SetDimColor(0xFF010101);
  s.SetFillColor(0xFF020202);
  s.SetExtColor(0xFF030303);
  s.SetHeadColor(0xFF040404);
  s.SetDimLineType(TZOLineType::ii22);
  s.SetExtLineType(TZOLineType::ii411);
  s.SetHeadType(TZORTermType::ttCross);
  s.SetHeadSize(2.5f);
  s.SetArrowOpen(12);
  s.SetDimPenWidth(0.35f);
  s.SetExtPenWidth(0.18f);
  s.SetItalic(true);
  s.SetStrikeout(true);
  s.SetFontHeight(3.5f);
  s.SetFontName("DejaVu Sans");
  s.SetFontColor(0xFF050505);
  s.SetTextPos(TZORTextPos::tpMiddleRemove);
  s.SetRadialStyle(TZORRadialStyle::rs03);
  s.SetDimBreak(1.5f);
  s.SetDimSpace(7);
  // Set before the gap, whose limit follows from it: 6 - 1 = 5, so 1.25 stays as given.
  s.SetExtSize(6);
  s.SetExtGap(1.25f);
  s.SetFormat("0.0");
  s.SetPrefix("~");
  s.SetSuffix(" mm");
  s.SetUnits(TZORUnits::unCM);
}

}  // namespace

TEST_F(DocumentTest, DimensionStyleRecords)
{
  TKVNDimStyle& s = Style(doc);
  FillStyle(s);
  // Built by hand rather than by the style's own writer, so that a mistake shared by WriteData and
  // ReadData still shows. Lengths are whole thousandths of a millimetre: 2.5 is stored as 2500 and
  // 0.18 as 180.
  const QByteArray expected = Record([](TZORBinaryWriter& w) {
    w.WriteInt16(1);
    w.WriteString("Metric");
    for (TAlphaColor c : {0xFF010101u, 0xFF020202u, 0xFF030303u, 0xFF040404u}) w.WriteUInt32(c);
    w.WriteInt16(5);   // dimension line type
    w.WriteInt16(11);  // extension line type
    w.WriteInt16(11);  // head type
    w.WriteInt32(2500);
    w.WriteInt16(12);
    w.WriteInt32(350);
    w.WriteInt32(180);
    // Bold, italic, underline and strikeout, in that order.
    for (bool b : {false, true, false, true}) w.WriteBoolean(b);
    w.WriteInt32(3500);
    w.WriteString("DejaVu Sans");
    w.WriteUInt32(0xFF050505);
    w.WriteInt16(3);
    w.WriteInt16(2);
    for (std::int32_t v : {1500, 7000, 6000, 1250}) w.WriteInt32(v);  // break, spacing, size, gap
    w.WriteString("0.0");
    w.WriteString("~");
    w.WriteString(" mm");
    w.WriteInt16(2);
  });
  EXPECT_EQ(Record([&](auto& w) { s.WriteData(w); }), expected);

  TTestDocument d;
  TKVNDimStyle& back = *TKVNDimStyle::Create(d, false);
  TZORBinaryReader r(expected);
  // Replaces the ID 0 of the new style by the stored 1, although the document's default style has
  // that ID as well.
  back.ReadData(3200, r);
  // The reader has to use up the record exactly, because in a document the next record starts
  // right behind it.
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(Record([&](auto& w) { back.WriteData(w); }), expected);
  EXPECT_FALSE(back.Changed());

  TJSONValue array = TJSONValue::array();
  s.WriteJson(array);
  const TJSONValue& j = array[0];
  EXPECT_EQ(Keys(j), QStringList({"ID",          "Name",      "DimColor",  "FillColor",   "ExtColor",
                                  "HeadColor",   "DimLineType", "DimPenWidth", "ExtLineType", "ExtPenWidth",
                                  "HeadType",    "HeadSize",  "ArrowOpen", "Font",        "TextPos",
                                  "RadialStyle", "DimBreak",  "DimSpace",  "ExtSize",     "ExtGap",
                                  "Format",      "Prefix",    "Suffix",    "Unit"}));
  EXPECT_EQ(Keys(j["Font"]), QStringList({"Name", "Bold", "Italic", "Underline", "Strikeout", "FontHeight", "FontColor"}));
  // Compared as a double: 0.18f merely widened would be 0.180000007, so the writer has to round
  // it.
  EXPECT_EQ(j["ExtPenWidth"], 0.18);
  TKVNDimStyle& fromJson = *TKVNDimStyle::Create(d, false);
  fromJson.ReadJson(j);
  // Comparing the binary records checks all the stored fields of the style read from JSON at once.
  EXPECT_EQ(Record([&](auto& w) { fromJson.WriteData(w); }), expected);
  EXPECT_FALSE(fromJson.Changed());

  QByteArray bad = expected;
  // The unit is the closing Int16, low byte first, so these two bytes make it 0x0900, or 2304.
  bad[bad.size() - 1] = 9;  // no such unit
  bad[bad.size() - 2] = 0;
  TZORBinaryReader rb(bad);
  EXPECT_THROW(back.ReadData(3200, rb), EZORReadError);
}
