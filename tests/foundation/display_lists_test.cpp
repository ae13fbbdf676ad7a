/*
 * Holds paper sizes, name prefixes, unit and list texts, inspector cell geometry and the rule for
 * typing a minus to literal expectations. The paper table is compared with a second list kept
 * here, and the larger sets are rows run through one loop that names the failing row. Outputs are
 * often preset to a marker, which shows whether a call wrote to them. Several tests cast
 * enumerators to int or back and so rely on their order: a new enumerator can require a change
 * here. No test leaves state behind for another.
 */
#include "foundation/display_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// ---------------------------------------------------------------- paper sizes

// The Windows printer paper codes with the sizes their public list gives
// (inch sizes converted at 25.4 mm). Code 12 is listed there as
// "B4 (JIS) 250 x 354 mm".
struct PublicPaper { float width; float height; };
const std::map<int, PublicPaper>& PublicPaperCodes()
{
  // Built on the first call and then shared. The inch sizes are float products, which is why they
  // are compared with a tolerance and not for equality.
  static const std::map<int, PublicPaper> codes = {
      {1, {8.5f * 25.4f, 11 * 25.4f}},      {3, {11 * 25.4f, 17 * 25.4f}},   {4, {17 * 25.4f, 11 * 25.4f}},
      {5, {8.5f * 25.4f, 14 * 25.4f}},      {6, {5.5f * 25.4f, 8.5f * 25.4f}}, {7, {7.25f * 25.4f, 10.5f * 25.4f}},
      {8, {297, 420}},  {9, {210, 297}},  {11, {148, 210}}, {12, {250, 354}}, {13, {182, 257}},
      {15, {215, 275}}, {27, {110, 220}}, {28, {162, 229}}, {29, {324, 458}}, {30, {229, 324}},
      {31, {114, 162}}, {32, {114, 229}}, {33, {250, 353}}, {34, {176, 250}}, {35, {176, 125}},
      {36, {110, 230}}, {42, {250, 353}}, {43, {100, 148}}, {47, {220, 220}},
      {69, {200, 148}},  // double Japanese postcard
      {82, {148, 200}},  // the same, rotated
  };
  return codes;
}

TEST(PaperSizes, AgreeWithThePublicPaperCodes)
{
  // The count catches a lost row, which the loop would miss since it visits only the rows that
  // exist.
  ASSERT_EQ(PaperSizes.size(), 27u);
  for (const TZORPaperSize& p : PaperSizes) {
    // The user-defined size has no public counterpart, so looking up its code would fail the test.
    if (p.Code == kUserPaperCode) continue;
    const auto it = PublicPaperCodes().find(p.Code);
    ASSERT_NE(it, PublicPaperCodes().end()) << p.Name;
    // A copy, because the entry for code 82 is turned before comparing: the public 148 x 200
    // becomes the 200 x 148 expected of the table.
    PublicPaper expected = it->second;
    // Documents store 82 for the double postcard, whose public size is the
    // portrait one: the table keeps the landscape size with it.
    if (p.Code == 82) std::swap(expected.width, expected.height);
    EXPECT_NEAR(p.Width, expected.width, 0.005) << p.Name;
    EXPECT_NEAR(p.Height, expected.height, 0.005) << p.Name;
  }
}

TEST(PaperSizes, FindByNameIgnoresCase)
{
  float w = -1, h = -1;
  EXPECT_EQ(FindPaperByName(QStringLiteral("a4"), w, h), 9);
  EXPECT_EQ(w, 210.0f);
  EXPECT_EQ(h, 297.0f);
  EXPECT_EQ(FindPaperByName(QStringLiteral("User"), w, h), 256);
  EXPECT_EQ(std::pair(w, h), std::pair(200.0f, 200.0f));
  // Codes 33 and 42 share the public size 250 x 353, so it is the name that has to settle on 42.
  EXPECT_EQ(FindPaperByName(QStringLiteral("b4 (iso)"), w, h), 42);
  EXPECT_EQ(FindPaperByName(QStringLiteral("legal"), w, h), 5);
  EXPECT_EQ(w, 215.9f);  // the float nearest to 8.5 inches

  // Reset so that the failed lookups can be seen to leave both sizes alone. The trailing space in
  // "A4 " already makes the name unknown: case is ignored, blanks are not.
  w = -1, h = -1;
  EXPECT_EQ(FindPaperByName(QStringLiteral("A4 "), w, h), kPaperNotFound);
  EXPECT_EQ(FindPaperByName(QString(), w, h), kPaperNotFound);
  EXPECT_EQ(std::pair(w, h), std::pair(-1.0f, -1.0f));
  EXPECT_EQ(UserPaperIndex(), 26);
}

// ---------------------------------------------------------------- names and prefixes

TEST(DisplayLists, FillPrefixesItemNamesAndPointCounts)
{
  using F = TZORFillType;
  const QString n = QStringLiteral("Total");
  // The counter and the three count kinds share '@', so the kind cannot be told back from the
  // prefix alone.
  const std::pair<F, const char*> prefixes[] = {
      {F::ftNone, "Total"},       {F::ftField, "~Total"},     {F::ftCounter, "@Total"},
      {F::ftJson, "{Total"},      {F::ftCsv, "^Total"},       {F::ftAsk, "?Total"},
      {F::ftList, "=Total"},      {F::ftFieldCount, "@Total"}, {F::ftJsonCount, "@Total"},
      {F::ftCsvCount, "@Total"},
  };
  for (const auto& [kind, expected] : prefixes) EXPECT_EQ(AddFillPrefix(kind, n), QLatin1String(expected));

  using T = TZORItemType;
  EXPECT_EQ(ItemTypeName(T::itUndefined), QLatin1String("Undefined"));
  EXPECT_EQ(ItemTypeName(T::itArrowLine), QLatin1String("ArrowLine"));
  EXPECT_EQ(ItemTypeName(T::itFlow), QLatin1String("FlowDiagram"));
  EXPECT_EQ(ItemTypeName(T::itPackage), QLatin1String("Package"));
  EXPECT_EQ(ItemTypeName(T::itRichText), QLatin1String("RichText"));
  // A value without a name of its own gives "None", which differs from the "Undefined" of
  // itUndefined.
  EXPECT_EQ(ItemTypeName(static_cast<T>(30)), QLatin1String("None"));

  const std::pair<T, int> counts[] = {
      {T::itPolyLine, 0}, {T::itPolygon, 0}, {T::itBezier, 0}, {T::itUndefined, 1}, {T::itPoint, 1},
      {T::itLink, 1},     {T::itLine, 2},    {T::itRichText, 2}, {T::itSymbol, 3},  {T::itArrowLine, 4},
      {T::itDim, 10},
  };
  for (const auto& [type, count] : counts) EXPECT_EQ(ItemPointCount(type), count) << int(type);
}

TEST(DisplayLists, UnitAbbreviations)
{
  using U = TZORUnits;
  const std::pair<U, const char*> units[] = {{U::unMM, "mm"}, {U::unINCH, "in"}, {U::unCM, "cm"}, {U::unDM, "dm"},
                                             {U::unM, "m"},   {U::unFt, "ft"},   {U::unYd, "yd"}};
  for (const auto& [unit, abbrev] : units) {
    EXPECT_EQ(UnitsAbbrev(unit), QLatin1String(abbrev));
    EXPECT_EQ(UnitsFromAbbrev(QLatin1String(abbrev)), unit);
  }
  EXPECT_EQ(UnitsFromAbbrev(QStringLiteral("YD")), U::unYd);
  // Unknown and empty texts fall back to millimetres, so a caller cannot tell them from a real
  // "mm".
  EXPECT_EQ(UnitsFromAbbrev(QStringLiteral("inch")), U::unMM);  // only "in" names the inch
  EXPECT_EQ(UnitsFromAbbrev(QString()), U::unMM);
  // In this direction there is no fallback: a value past the seven units gives an empty text.
  EXPECT_EQ(UnitsAbbrev(static_cast<U>(7)), QString());
}

// ---------------------------------------------------------------- fixed lists

QStringList Filled(TZOListProp aKind)
{
  // The old entry shows that FillListProp replaces the contents: kinds without fixed entries must
  // come back empty, not with "stale" still in them.
  QStringList l{QStringLiteral("stale")};
  FillListProp(aKind, l);
  return l;
}

TEST(DisplayLists, FixedListTexts)
{
  using L = TZOListProp;
  EXPECT_EQ(Filled(L::lpTextPos), (QStringList{"Above", "Below", "Middle", "Middle Remove", "Horizontal", "Vertical"}));
  EXPECT_EQ(Filled(L::lpAngle), (QStringList{u"0\u00BA"_qs, u"90\u00BA"_qs, u"180\u00BA"_qs, u"270\u00BA"_qs}));
  EXPECT_EQ(Filled(L::lpBoxStyle).first(), QStringLiteral("Wireframe without sizes"));
  EXPECT_EQ(Filled(L::lpNutriVal), (QStringList{"A", "B", "C", "D", "E"}));
  // One text per bar type, in enumerator order, so that a list index can stand for the enumerator
  // value. The + 1 is there because values count from 0; a type added without its text breaks
  // this.
  EXPECT_EQ(Filled(L::lpBarcode).size(), static_cast<int>(TZORBarType::btPOSTNET) + 1);
  EXPECT_EQ(Filled(L::lpBarcode).last(), QStringLiteral("POSTNET"));
  const QStringList dashes = Filled(L::lpLine);
  ASSERT_EQ(dashes.size(), static_cast<int>(TZOLineType::ii411) + 1);
  for (const QString& d : dashes) EXPECT_EQ(d.size(), 12) << d.toStdString();

  // Lists filled from the document have no fixed entries.
  EXPECT_TRUE(Filled(L::lpLayer).isEmpty());
  EXPECT_TRUE(Filled(L::lpDimStyle).isEmpty());

  // Indexes count from 0. The frame list ends at 3, and an index on either side of the list gives
  // an empty text.
  EXPECT_EQ(ListPropItemText(L::lpFrame, 3), QStringLiteral("CropCircle"));
  EXPECT_EQ(ListPropItemText(L::lpRankPos, 1), QStringLiteral("H-Right"));
  EXPECT_EQ(ListPropItemText(L::lpTerm, 3), QString());  // terminators are drawn, not named
  EXPECT_EQ(Filled(L::lpTerm).at(3), QStringLiteral("Arrow"));
  EXPECT_EQ(ListPropItemText(L::lpFrame, 4), QString());
  EXPECT_EQ(ListPropItemText(L::lpFrame, -1), QString());
  EXPECT_EQ(ListPropItemText(L::lpFont, 0), QString());
}

TEST(DisplayLists, EveryFixedListTextResolves)
{
  // Visits the kinds by number from 0 to lpBoxStyle, so a kind placed after lpBoxStyle would go
  // unchecked. Kinds with an empty list pass without a single comparison.
  for (int k = 0; k <= static_cast<int>(TZOListProp::lpBoxStyle); ++k) {
    const QStringList l = Filled(static_cast<TZOListProp>(k));
    for (int i = 0; i < l.size(); ++i) {
      // "not found" is what TextOfKey returns for a key it does not know, so it would show up here
      // for an entry whose key has no text.
      EXPECT_NE(l[i], QStringLiteral("not found")) << k << ":" << i;
      EXPECT_FALSE(l[i].isEmpty()) << k << ":" << i;
      // Terminators have texts in the filled list, but ListPropItemText gives an empty one for
      // them, so the two cannot be compared.
      if (k != static_cast<int>(TZOListProp::lpTerm))
        EXPECT_EQ(ListPropItemText(static_cast<TZOListProp>(k), i), l[i]);
    }
  }
  EXPECT_EQ(TextOfKey(QStringLiteral("lisNone")), QStringLiteral("None"));
  EXPECT_EQ(TextOfKey(QStringLiteral("xyzNone")), QStringLiteral("not found"));
  EXPECT_EQ(TextOfKey(QString()), QStringLiteral("not found"));
}

// ---------------------------------------------------------------- inspector cells

TEST(InspectorCells, Layout)
{
  using P = TZORInsProp;
  // Positions and widths in the tables below are in column units, and one unit is 10 pixels here.
  // Column code 4, with left 9 and width 6, therefore has its caption at 90, 60 wide.
  const double u = 10;
  // Caption cells by column code.
  const int captions[16][2] = {{1, 22}, {1, 10},  {12, 10}, {1, 6},  {9, 6},  {17, 6},  {1, 4},  {6, 4},
                               {12, 4}, {18, 4}, {1, 3},   {6, 3},  {11, 3}, {16, 3}, {21, 3}, {9, 12}};
  for (int c = 0; c < 16; ++c) {
    EXPECT_FLOAT_EQ(InspectorCaptionLeft(c, u), captions[c][0] * 10.0f) << c;
    EXPECT_FLOAT_EQ(InspectorCaptionWidth(c, u), captions[c][1] * 10.0f) << c;
  }
  struct Cell { int column; P prop; int left; int width; };
  // The kind of property decides how far a value is inset in its column. In column 1 a text takes
  // the whole 10 units from 1, a float 8 units from 2, and a bool only 2 units from 5. Codes 16
  // and -1 have no column of their own and get the full width, 22 units from 1.
  const Cell cells[] = {
      {0, P::ipColor, 1, 22},  {1, P::ipFloat, 2, 8},   {1, P::ipColor, 4, 4},  {1, P::ipBool, 5, 2},
      {1, P::ipInt, 3, 6},     {1, P::ipAlpha, 4, 6},   {1, P::ipText, 1, 10},  {2, P::ipFloat, 14, 8},
      {2, P::ipMemo, 13, 10},  {3, P::ipColor, 2, 4},   {3, P::ipList, 1, 7},   {4, P::ipBool, 11, 2},
      {5, P::ipText, 17, 6},   {5, P::ipList, 17, 7},   {6, P::ipText, 3, 3},   {9, P::ipText, 21, 3},
      {10, P::ipColor, 1, 3},  {14, P::ipColor, 21, 3}, {15, P::ipAlpha, 9, 12}, {16, P::ipFloat, 1, 22},
      {-1, P::ipBool, 1, 22},
  };
  for (const Cell& c : cells) {
    EXPECT_FLOAT_EQ(InspectorValueLeft(c.column, c.prop, u), c.left * 10.0f) << c.column << "/" << int(c.prop);
    EXPECT_FLOAT_EQ(InspectorValueWidth(c.column, c.prop, u), c.width * 10.0f) << c.column << "/" << int(c.prop);
  }
  // A column code outside the table puts the caption at the left edge, one unit in.
  EXPECT_FLOAT_EQ(InspectorCaptionLeft(99, u), 10.0f);
  // The unit need not be whole: 14 units of 12.5 pixels are 175.
  EXPECT_FLOAT_EQ(InspectorValueLeft(2, P::ipFloat, 12.5), 175.0f);

  // The second argument scales heights given for 96: a bool is 18 high there and 18 * 144 / 96 =
  // 27 at 144, a list 20 * 120 / 96 = 25 at 120.
  EXPECT_FLOAT_EQ(InspectorValueHeight(P::ipColor, 96), 18.0f);
  EXPECT_FLOAT_EQ(InspectorValueHeight(P::ipText, 96), 20.0f);
  EXPECT_FLOAT_EQ(InspectorValueHeight(P::ipBool, 144), 27.0f);
  EXPECT_FLOAT_EQ(InspectorValueHeight(P::ipList, 120), 25.0f);
}

TEST(InspectorCells, HitTest)
{
  using P = TZORInsProp;
  // noTyping turns off cells in some columns only: text in column 0, floats in column 1 and lists
  // in column 4 refuse the hit, while a colour in column 1 and text in column 13 still take it.
  // selMap matters for the image in column 0, which is hit at 195 only when it is set.
  struct Hit { int x; int column; P prop; bool noTyping; bool selMap; bool hit; };
  // Column unit 10 pixels: x / 10 is the position in column units.
  const Hit hits[] = {
      {15, 0, P::ipText, false, false, true},   {10, 0, P::ipText, false, false, false},  // open interval
      {15, 0, P::ipText, true, false, false},   {100, 0, P::ipFloat, false, false, false},
      {195, 0, P::ipImage, false, false, false}, {195, 0, P::ipImage, false, true, true},
      {225, 0, P::ipAlignHorz, false, false, true}, {235, 0, P::ipAlignHorz, false, false, false},
      {999, 0, P::ipRank, false, false, true},
      {50, 1, P::ipFloat, false, false, true},  {50, 1, P::ipFloat, true, false, false},
      {50, 1, P::ipColor, true, false, true},   {50, 1, P::ipImage, false, false, false},
      {105, 1, P::ipAlignHorz, false, false, true},
      {125, 2, P::ipText, false, false, false}, {135, 2, P::ipText, false, false, true},
      {215, 2, P::ipMemo, false, false, true},  {0, 2, P::ipImage, false, false, true},
      {115, 2, P::ipAlignHorzVert, false, false, true}, {110, 2, P::ipAlignHorzVert, false, false, false},
      // Three in a row: lists take their edges, text fields do not.
      {90, 4, P::ipList, false, false, true},   {90, 4, P::ipText, false, false, false},
      {150, 4, P::ipList, false, false, true},  {150, 4, P::ipList, true, false, false},
      {200, 5, P::ipBool, false, false, true},  {0, 5, P::ipRank, false, false, true},
      {100, 6, P::ipText, false, false, false}, {100, 8, P::ipRank, false, false, false},
      // Five in a row: closed intervals, the last one open at 24.
      {10, 10, P::ipColor, false, false, true}, {40, 10, P::ipColor, false, false, true},
      {45, 10, P::ipColor, false, false, false}, {160, 13, P::ipText, true, false, true},
      {210, 14, P::ipColor, false, false, true}, {240, 14, P::ipColor, false, false, false},
      {100, 15, P::ipText, false, false, true}, {100, 15, P::ipFloat, false, false, false},
      {50, 15, P::ipAlpha, false, false, true}, {115, 15, P::ipBool, false, false, true},
      {150, 16, P::ipRank, false, false, false}, {150, -1, P::ipRank, false, false, false},
  };
  for (const Hit& h : hits)
    EXPECT_EQ(InspectorPosInValue(h.x, h.column, h.prop, h.noTyping, 10.0, h.selMap), h.hit)
        << "x " << h.x << " column " << h.column << " prop " << int(h.prop);
  // Positions are compared unrounded: 41 / 10.25 is exactly 4.
  EXPECT_FALSE(InspectorPosInValue(41, 0, P::ipColor, false, 10.25, false));
  // 42 / 10.25 is about 4.1, just inside the open edge at 4. Rounded to whole units, 41 and 42
  // would both give 4 and could not be told apart.
  EXPECT_TRUE(InspectorPosInValue(42, 0, P::ipColor, false, 10.25, false));
}

TEST(TypedCoordinates, AcceptMinusInput)
{
  // In these rows a text without '@' takes no minus, and '+' is refused. "@3,4" takes a minus at
  // 3, right after the comma. "@-3,4" takes one at 5, since the minus of the first number does not
  // block the second, but none at 1, where a minus already stands.
  struct Case { const char* text; char key; int pos; bool accepted; };
  const Case cases[] = {
      {"@", '-', 1, true},      {"@-3", '-', 2, false},  {"@-3,4", '-', 5, true},  {"@3,-4", '-', 1, false},
      {"@3,4", '-', 3, true},   {"@3,", '-', 3, true},   {"@-3,4", '-', 1, false}, {"@3", '+', 1, false},
      {"", '-', 0, false},      {"3,4", '-', 0, false},  {"@3,-4", '-', 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AcceptMinusInput(QString::fromLatin1(c.text), QLatin1Char(c.key), c.pos), c.accepted)
        << c.text << " at " << c.pos;
}

}  // namespace
