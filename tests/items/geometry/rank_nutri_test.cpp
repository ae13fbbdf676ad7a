// The rank and Nutri-Score items: setter limits, data binding, records in
// both forms, rotation of the rank's direction, and their SVG fragments
// (symbol cells, the badge's cell order, black-and-white mode, an escaped
// title).

#include "document/document_test_fixture.h"

#include "document/data.h"
#include "foundation/json_utils.h"
#include "foundation/msg.h"
#include "support/item_test_helpers.h"

#include <QRegularExpression>

namespace {

using RankNutriTest = DocumentTest;

// The box starts at the origin and is given in thousandths of a millimetre. As a reference cast,
// this throws on a wrong item type.
TTestRank& AddRank(TTestDocument& aDoc, std::int64_t w, std::int64_t h)
{
  return dynamic_cast<TTestRank&>(*aDoc.AddBaseRank(0, 0, w, h));
}

// The default box of 40 x 20 mm is the one the SVG positions further down are worked out from.
TTestNutri& AddNutri(TTestDocument& aDoc, std::int64_t w = 40000, std::int64_t h = 20000)
{
  return dynamic_cast<TTestNutri&>(*aDoc.AddBaseNutriScore(0, 0, w, h));
}

// A JSON source with one record whose field aField holds aValue, linked and
// positioned on its record.
void BindData(TTestDocument& aDoc, const QString& aValue, const QString& aField = QStringLiteral("v"))
{
  // The text goes into the JSON unescaped, so a quote or backslash in aValue or aField would break
  // the source. Items do not follow by themselves in these tests: RefreshData is called on them
  // afterwards to fetch the value.
  TKVNData& d = *aDoc.Data();
  d.SetJson(QStringLiteral(R"({"rows":[{"%1":"%2"}]})").arg(aField, aValue));
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("rows"));
  d.PrepareData();
  d.FirstRecord();
}

// Each SVG element stands on its own line, so the list size is the number of elements, and an
// empty fragment gives an empty list.
QStringList Elements(const QString& aSvg) { return aSvg.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

}  // namespace

TEST_F(RankNutriTest, RankLimitsMaximumAndPosition)
{
  TTestRank& r = AddRank(doc, 50000, 10000);
  struct Step {
    bool maximum;
    int value;
    int wantMax, wantPos;
  };
  // The steps build on one another. A maximum is held between 1 and 50, and a position may not
  // exceed it: lowering the maximum to 2 pulls position 3 down to 2, and raising it to 5 does not
  // bring the 3 back. Position 9 then stops at 5.
  const Step steps[] = {{true, 0, 1, 1}, {true, 60, 50, 1}, {false, 3, 50, 3}, {true, 2, 2, 2},
                        {true, 5, 5, 2}, {false, 9, 5, 5}};
  for (const Step& s : steps) {
    if (s.maximum)
      r.SetMaximum(static_cast<std::uint16_t>(s.value));
    else
      r.SetPosition(static_cast<std::uint16_t>(s.value));
    EXPECT_EQ(r.Maximum(), s.wantMax) << s.value;
    EXPECT_EQ(r.Position(), s.wantPos) << s.value;
  }
}

TEST_F(RankNutriTest, RankBindingTakesItsPrefixes)
{
  TTestRank& r = AddRank(doc, 50000, 10000);
  struct Case {
    const char* name;
    TZORFillType fill;
    const char* field;
  };
  const Case cases[] = {{"@Count", TZORFillType::ftCounter, "Count"},
                        {"~Name", TZORFillType::ftField, "Name"},
                        {"{a.b", TZORFillType::ftJson, "a.b"},
                        {"?Q", TZORFillType::ftAsk, "Q"},
                        {"^Col", TZORFillType::ftCsv, "^Col"},
                        {"=List", TZORFillType::ftCsv, "=List"}};
  for (const Case& c : cases) {
    // ftCsv is passed in each case to show which part decides. The prefixes @, ~, { and ? override
    // it and are cut from the name, while ^ and = leave both the type and the name as they were.
    r.SetData(TZORFillType::ftCsv, QString::fromUtf8(c.name), QString());
    EXPECT_EQ(r.FillName(), QString::fromUtf8(c.field)) << c.name;
    EXPECT_EQ(r.SymFillName().isEmpty(), false);
    // The stored type is reported only while the data is linked; otherwise the same binding reads
    // as ftNone.
    doc.Data()->SetLinkData(true);
    EXPECT_EQ(r.FillType(), c.fill) << c.name;
    doc.Data()->SetLinkData(false);
    EXPECT_EQ(r.FillType(), TZORFillType::ftNone);
  }
  // The list entry for no field is recognised by its message text between dashes. It is looked up
  // rather than written out, so the test holds whatever the message says.
  r.SetData(TZORFillType::ftField, QStringLiteral("-") + TKVNMsg::GetListValue(QStringLiteral("Unassign")) + "-",
            QString());
  EXPECT_TRUE(r.FillName().isEmpty());
  EXPECT_FALSE(r.IsData());
}

TEST_F(RankNutriTest, RankTakesTheBoundNumberUnlimited)
{
  // Bound numbers skip the limits of SetPosition: 12 stays although a new rank has five symbols,
  // and -1 wraps to 65535 in the unsigned 16-bit position. Text that is no number gives 0.
  const std::pair<const char*, int> cases[] = {{"12", 12}, {"-1", 65535}, {"3", 3}, {"x", 0}};
  for (const auto& [value, want] : cases) {
    TTestRank& r = AddRank(doc, 50000, 10000);
    r.SetData(TZORFillType::ftField, QStringLiteral("~v"), QString());
    BindData(doc, QString::fromUtf8(value));
    r.RefreshData();
    EXPECT_EQ(r.Position(), want) << value;
  }
}

TEST_F(RankNutriTest, RankRecordsRoundTripAndRotationTurnsTheDirection)
{
  TTestRank& r = AddRank(doc, 50000, 10000);
  r.SetMaximum(10);
  r.SetPosition(8);
  r.SetGap(1.5f);
  r.SetRankType(TZORRankType::rtStar);
  r.SetRankPos(TZORRankPos::rpVertLeft);
  r.SetEmptyColor(0x80112233);
  r.SetDrawEmpty(false);
  // A source that has the field, so that the rank is bound and must come back bound.
  BindData(doc, QStringLiteral("7"), QStringLiteral("Score"));
  ASSERT_TRUE(doc.Data()->IsValidData(TZORFillType::ftField, QStringLiteral("Score")));
  // The type is left at ftNone because the ~ prefix supplies it. The JSON below then holds the
  // bare name, without the prefix.
  r.SetData(TZORFillType::ftNone, QStringLiteral("~Score"), QString());
  ASSERT_TRUE(r.IsData());
  const TJSONValue j = r.WriteJson();
  EXPECT_EQ(TJSONUtils::GetString(TJSONUtils::GetObject(j, "Data"), "Field"), QStringLiteral("Score"));

  TTestRank& fromJson = AddRank(doc, 1, 1);
  fromJson.ReadJson(3200, j);
  TTestRank& fromData = AddRank(doc, 1, 1);
  ReadInto(fromData, RecordOf(r), TZORReadType::rdNormal);
  for (TTestRank* back : {&fromJson, &fromData}) {
    EXPECT_EQ(back->Maximum(), 10);
    // The source holds 7, so an 8 here shows that reading restores the stored position and does
    // not fetch the bound value.
    EXPECT_EQ(back->Position(), 8);
    EXPECT_EQ(back->Gap(), 1.5f);
    EXPECT_EQ(back->RankType(), TZORRankType::rtStar);
    EXPECT_EQ(back->RankPos(), TZORRankPos::rpVertLeft);
    EXPECT_EQ(back->EmptyColor(), 0x80112233u);
    EXPECT_FALSE(back->DrawEmpty());
    EXPECT_EQ(back->FillName(), QStringLiteral("Score"));
    EXPECT_TRUE(back->IsData());
  }
  // A Maximum of 0 in a record would divide the layout by zero: it reads as 1.
  QByteArray record = RecordOf(r);
  // Maximum takes the two bytes before the last 13, so it starts 15 from the end. The 5 matches
  // the letters of "Score": a longer field name would need a larger offset.
  const qsizetype at = record.size() - (4 + 1 + 1 + 5 + 2) - 2;  // Maximum before colour, flag, field, fill
  record[at] = 0;
  record[at + 1] = 0;
  TTestRank& zero = AddRank(doc, 1, 1);
  ReadInto(zero, record, TZORReadType::rdNormal);
  EXPECT_EQ(zero.Maximum(), 1);

  TTestRank& turn = AddRank(doc, 50000, 10000);
  const TZORRankPos start = turn.RankPos();
  const TZORRankPos lefts[] = {TZORRankPos::rpVertLeft, TZORRankPos::rpHorzRight, TZORRankPos::rpVertRight,
                               TZORRankPos::rpHorzLeft};
  // Four left turns make a full circle, and the last one lands on the starting direction. A right
  // turn goes one step back in the same order, from rpHorzLeft to rpVertRight.
  for (TZORRankPos want : lefts) {
    turn.RotateLeft();
    EXPECT_EQ(turn.RankPos(), want);
  }
  turn.RotateRight();
  EXPECT_EQ(turn.RankPos(), TZORRankPos::rpVertRight);
  turn.RotateLeft();
  EXPECT_EQ(turn.RankPos(), start);
}

TEST_F(RankNutriTest, RankSvgPlacesTheCellsOfTheWorkedExample)
{
  // Box 50 x 10 mm, gap 1 mm, five squares: the side is cut to 8 mm and the
  // row is centred, starting 3 mm from the left and 1 mm from the top.
  TTestRank& r = AddRank(doc, 50000, 10000);
  r.SetPosition(2);
  const QStringList e = Elements(SvgOf(r));
  // All five symbols are drawn at Position 2, since the empty ones are shown too unless DrawEmpty
  // is off.
  ASSERT_EQ(e.size(), 5);
  EXPECT_TRUE(e[0].startsWith(QStringLiteral("<rect x=\"3\" y=\"1\" width=\"8\" height=\"8\""))) << e[0].toStdString();
  // Cells repeat every 8 + 1 = 9 mm, so the fifth starts at 3 + 4 * 9 = 39. The row is 5 * 8 + 4 *
  // 1 = 44 mm wide, which leaves 3 mm on either side of the 50.
  EXPECT_TRUE(e[4].startsWith(QStringLiteral("<rect x=\"39\" y=\"1\""))) << e[4].toStdString();
  EXPECT_TRUE(e[1].contains(QStringLiteral("fill=\"#FFFFFF\"")));  // full: the back colour
  // Empty symbols are left out without DrawEmpty: nothing at Position 0.
  r.SetDrawEmpty(false);
  r.SetPosition(0);
  EXPECT_TRUE(SvgOf(r).isEmpty());
  // A box too small for its gaps has no symbol at all.
  TTestRank& tiny = AddRank(doc, 5000, 1000);
  EXPECT_TRUE(SvgOf(tiny).isEmpty());
}

TEST_F(RankNutriTest, NutriScoreKeepsItsLetterAmongAToE)
{
  TTestNutri& n = AddNutri(doc);
  // SetValue does not convert case, so 'b' falls back to A just as 'F' does. Bound text is treated
  // differently below: its first letter is raised to upper case, so "b" gives B and "dog" gives D.
  const std::pair<char16_t, char16_t> set[] = {{u'C', u'C'}, {u'F', u'A'}, {u'b', u'A'}, {u'E', u'E'}};
  for (const auto& [in, want] : set) {
    n.SetValue(QChar(in));
    EXPECT_EQ(n.Value(), QChar(want));
  }
  // The index runs from 0 for A to 4 for E, and one outside that range also gives A.
  n.SetValChar(7);
  EXPECT_EQ(n.Value(), QChar(u'A'));
  n.SetValChar(1);
  EXPECT_EQ(n.ValChar(), 1);
  EXPECT_EQ(n.Value(), QChar(u'B'));

  const std::pair<const char*, char16_t> bound[] = {{"b", u'B'}, {"dog", u'D'}, {"x", u'A'}, {"", u'A'}};
  for (const auto& [value, want] : bound) {
    // Starting from C makes sure that an A afterwards comes from the refresh and is not left over
    // from the previous value.
    n.SetValue(QChar(u'C'));
    n.SetData(TZORFillType::ftNone, QStringLiteral("~v"), QString());
    BindData(doc, QString::fromUtf8(value));
    n.RefreshData();
    EXPECT_EQ(n.Value(), QChar(want)) << value;
  }
}

TEST_F(RankNutriTest, NutriScoreRadiiAreClampedAlsoWhenRead)
{
  TTestNutri& n = AddNutri(doc, 24000, 10000);
  n.SetInnerRadio(5);  // a twelfth of 24 mm is 2 mm
  EXPECT_FLOAT_EQ(n.InnerRadio(), 2);
  n.SetRadio(8);  // half of 10 mm
  EXPECT_FLOAT_EQ(n.GetRadio(), 5);
  TJSONValue j = n.WriteJson();
  // Writing into the JSON goes round the setters, so the limit has to be applied on reading. It
  // must use the box that was read, 10 mm high, for a result of 5; the 1 x 1 box of the new item
  // would allow far less.
  j["Radio"] = 9;
  j["Value"] = "";
  TTestNutri& back = AddNutri(doc, 1, 1);
  back.ReadJson(3200, j);
  EXPECT_FLOAT_EQ(back.GetRadio(), 5);
  EXPECT_EQ(back.Value(), QChar(u'A'));
  j.erase("Value");
  back.ReadJson(3200, j);
  EXPECT_EQ(back.Value(), QChar(u'A'));
}

TEST_F(RankNutriTest, NutriScoreRecordsRoundTrip)
{
  TTestNutri& n = AddNutri(doc);
  n.SetValue(QChar(u'D'));
  n.SetNutriType(TZORNutriType::ntStyle2);
  n.SetGap(0.5f);
  n.SetGapValue(0.8f);
  n.SetMargin(1.5f);
  n.SetGradeColor(2, 0xFF123456);
  n.SetTitle(QStringLiteral("Nährwert"));
  n.SetShowTitle(false);
  n.SetBlackWhite(true);
  n.SetTitleAlign(TZORHorzAlign::haRight);
  // The @ prefix gives the binding its type, and SymFillName must return the name with that prefix
  // after both ways of reading.
  n.SetData(TZORFillType::ftNone, QStringLiteral("@Score"), QString());
  TTestNutri& fromJson = AddNutri(doc);
  fromJson.ReadJson(3200, n.WriteJson());
  TTestNutri& fromData = AddNutri(doc);
  ReadInto(fromData, RecordOf(n), TZORReadType::rdNormal);
  for (TTestNutri* b : {&fromJson, &fromData}) {
    EXPECT_EQ(b->Value(), QChar(u'D'));
    EXPECT_EQ(b->NutriType(), TZORNutriType::ntStyle2);
    EXPECT_FLOAT_EQ(b->Gap(), 0.5f);
    EXPECT_FLOAT_EQ(b->GapValue(), 0.8f);
    EXPECT_FLOAT_EQ(b->Margin(), 1.5f);
    EXPECT_EQ(b->GradeColor(2), 0xFF123456u);
    EXPECT_EQ(b->Title(), QStringLiteral("Nährwert"));
    EXPECT_FALSE(b->ShowTitle());
    EXPECT_TRUE(b->BlackWhite());
    EXPECT_EQ(b->TitleAlign(), TZORHorzAlign::haRight);
    EXPECT_EQ(b->SymFillName(), QStringLiteral("@Score"));
  }
}

TEST_F(RankNutriTest, NutriScoreSvgDrawsTheScoreLastAndGrown)
{
  TTestNutri& n = AddNutri(doc);
  n.SetValue(QChar(u'C'));
  n.SetTitle(QStringLiteral("A&B <x>"));
  const QStringList e = Elements(SvgOf(n));
  // Badge, title, then five cells each with its letter.
  ASSERT_EQ(e.size(), 2 + 10);
  EXPECT_TRUE(e[1].contains(QStringLiteral(">A&amp;B &lt;x&gt;</text>"))) << e[1].toStdString();
  QString letters;
  // From index 2 on, cells and letters alternate, and the letter is the character just before the
  // closing tag. Joined up they give the drawing order: C comes last, so its larger cell lies over
  // its neighbours.
  for (int k = 2; k < e.size(); k += 2) letters += e[k + 1].at(e[k + 1].indexOf(QStringLiteral("</text>")) - 1);
  EXPECT_EQ(letters, QStringLiteral("ABDEC"));
  // Body 36 x 16 at (2, 2), title third off the top, strip inset 1 mm:
  // cells of 6.8 mm from x = 3; C the third, grown by 1 mm on each side.
  EXPECT_TRUE(e[2].startsWith(QStringLiteral("<rect x=\"3\" "))) << e[2].toStdString();
  // The strip is 36 - 2 = 34 mm wide, 6.8 per cell. C would start at 3 + 2 * 6.8 = 16.6; grown by
  // 1 mm to each side it starts at 15.6 and is 6.8 + 2 = 8.8 wide.
  EXPECT_TRUE(e[10].startsWith(QStringLiteral("<rect x=\"15.60\" "))) << e[10].toStdString();
  EXPECT_TRUE(e[10].contains(QStringLiteral("width=\"8.80\""))) << e[10].toStdString();
  EXPECT_TRUE(e[11].contains(QStringLiteral("font-size=\"6.80\""))) << e[11].toStdString();
  EXPECT_TRUE(e[11].contains(QStringLiteral("fill=\"#90EE90\""))) << e[11].toStdString();
  // Only the letter of the score has this colour, so it may occur just once.
  EXPECT_EQ(e.filter(QStringLiteral("#90EE90")).size(), 1);

  n.SetBlackWhite(true);
  n.SetShowTitle(false);
  const QStringList bw = Elements(SvgOf(n));
  // Without the title each index is one lower than before: the score's cell is now 9 and its
  // letter 10. In black and white the score is inverted, a white letter on a black cell without
  // outline.
  ASSERT_EQ(bw.size(), 1 + 10);
  EXPECT_TRUE(bw[1].contains(QStringLiteral("fill=\"#FFFFFF\"")) && bw[1].contains(QStringLiteral("stroke=\"#000000\"")));
  EXPECT_TRUE(bw[9].contains(QStringLiteral("fill=\"#000000\"")) && bw[9].contains(QStringLiteral("stroke-width=\"0\"")));
  EXPECT_TRUE(bw[10].contains(QStringLiteral("fill=\"#FFFFFF\"")));
}
