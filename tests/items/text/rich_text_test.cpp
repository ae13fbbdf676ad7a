// The rich-text item: markup kept in its normal form and parsed again on
// every change, the layout of its runs in the box, caret positions counted
// one way, data binding, undo, the markup memo row and SVG.

#include "document/document_test_fixture.h"

#include "document/data.h"
#include "document/value_list.h"
#include "foundation/json_utils.h"
#include "support/item_test_helpers.h"

#include <algorithm>

using enum TZORHorzAlign;
using enum TZORAngle;

namespace {

// A draw segment as the tests compare it.
struct TSeg {
  QString text;
  std::int64_t x, y;
  std::int32_t width;
  bool lineBreak;
  bool operator==(const TSeg&) const = default;
};

class RichTextTest : public DocumentTest {
protected:
  // A rich text with a 2 mm font: every character of the fake font is 1 mm
  // wide (bold 1.2 mm), a line 2 mm high.
  TTestRichText& AddRich(std::int64_t w, std::int64_t h, const QString& aMarkup)
  {
    // The rich text's own style, not the layer's.
    doc.StyleLayerLike(TZORItemType::itRichText);
    auto& rich = dynamic_cast<TTestRichText&>(*doc.AddBaseRichText(0, 0, w, h));
    rich.SetFontHeight(2);
    rich.SetText(aMarkup);
    rich.Recalc(2);
    return rich;
  }

  static std::vector<TSeg> Segs(const TKVNBaseRichText& aRich)
  {
    std::vector<TSeg> out;
    for (const TRichTextDrawSegment& s : aRich.DrawSegments()) out.push_back({s.Text, s.bX, s.bY, s.Width, s.IsLineBreak});
    return out;
  }
};

std::string Describe(const std::vector<TSeg>& aSegs)
{
  std::string s;
  for (const auto& g : aSegs)
    s += "[" + g.text.toStdString() + " " + std::to_string(g.x) + "," + std::to_string(g.y) + " w" +
         std::to_string(g.width) + (g.lineBreak ? " br" : "") + "] ";
  return s;
}

}  // namespace

TEST_F(RichTextTest, LaysRunsOutIntoLines)
{
  struct Case {
    const char* what;
    std::int64_t w, h;
    float interline;
    const char* markup;
    std::vector<TSeg> segs;
  };
  const QString sp = QStringLiteral(" ");
  const Case cases[] = {
      {"a centred run in 40 mm: shifted by half the free width", 40000, 20000, 1, "<C>ab cd</C>",
       {{"ab", 17500, 0, 2000, false}, {sp, 19500, 0, 1000, false}, {"cd", 20500, 0, 2000, false}}},
      {"a word wider than the area starts at 0 on a line of its own", 10000, 20000, 1, "a abcdefghijklmno",
       {{"a", 0, 0, 1000, false}, {"abcdefghijklmno", 0, 2000, 15000, false}}},
      {"a line break: the next line one font size down", 40000, 20000, 1, "a<BR>b",
       {{"a", 0, 0, 1000, true}, {"b", 0, 2000, 1000, false}}},
      {"two breaks: the empty line has no height of its own", 40000, 20000, 1, "a<BR>\r\nb",
       {{"a", 0, 0, 1000, true}, {"b", 0, 2000, 1000, false}}},
      {"a lone break: one empty segment", 40000, 20000, 1, "<BR>", {{"", 0, 0, 0, true}}},
      {"a run ending with a blank before a word: one space", 40000, 20000, 1, "<U>ab </U>cd",
       {{"ab", 0, 0, 2000, false}, {sp, 2000, 0, 1000, false}, {"cd", 3000, 0, 2000, false}}},
      {"blanks on both sides of a run change: still one space", 40000, 20000, 1, "<U>ab </U> cd",
       {{"ab", 0, 0, 2000, false}, {sp, 2000, 0, 1000, false}, {"cd", 3000, 0, 2000, false}}},
      {"two blanks: one space", 40000, 20000, 1, "ab  cd",
       {{"ab", 0, 0, 2000, false}, {sp, 2000, 0, 1000, false}, {"cd", 3000, 0, 2000, false}}},
      {"spacing 1.5 adds half the item's font height", 40000, 20000, 1.5f, "a<BR>b",
       {{"a", 0, 0, 1000, true}, {"b", 0, 3000, 1000, false}}},
      {"no room for the second line", 40000, 3000, 1, "a<BR>b", {{"a", 0, 0, 1000, true}}},
      {"the largest size on a line sets its height", 40000, 20000, 1, "<FS:4>a</FS> b<BR>c",
       {{"a", 0, 0, 2000, false}, {sp, 2000, 0, 1000, false}, {"b", 3000, 0, 1000, true}, {"c", 0, 4000, 1000, false}}},
      {"right-aligned lines are shifted line by line", 7000, 20000, 1, "<R>ab cd ef</R>",
       {{"ab", 2000, 0, 2000, false}, {sp, 4000, 0, 1000, false}, {"cd", 5000, 0, 2000, false},
        {"ef", 5000, 2000, 2000, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTestRichText& rich = AddRich(c.w, c.h, QString::fromUtf8(c.markup));
    rich.SetInterline(c.interline);
    rich.Recalc(2);
    const std::vector<TSeg> got = Segs(rich);
    EXPECT_TRUE(got == c.segs) << Describe(got);
  }
}

TEST_F(RichTextTest, CaretPositionsCountThePlainText)
{
  // "aa bb" in a 3 mm box wraps after "aa": the blank at the wrap has no
  // segment, yet plain position 3 is the start of "bb".
  TTestRichText& rich = AddRich(3000, 20000, QStringLiteral("aa bb"));
  ASSERT_EQ(rich.DrawSegments().size(), 2u);
  struct Case {
    std::int32_t plain, seg, offset;
  };
  const auto check = [&](const std::vector<Case>& aCases) {
    for (const Case& c : aCases) {
      std::int32_t seg = -2, offset = -2;
      ASSERT_TRUE(rich.GetSegmentAtPlainPos(c.plain, seg, offset));
      EXPECT_EQ(seg, c.seg) << c.plain;
      EXPECT_EQ(offset, c.offset) << c.plain;
    }
  };
  check({{0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {4, 1, 1}, {5, 1, 2}, {9, 1, 2}});

  // Collapsed blanks and line breaks.
  rich.SetText(QStringLiteral("a  b<BR>c"));
  rich.Recalc(2);
  EXPECT_EQ(rich.GetPlainText(), QStringLiteral("a  b\nc"));
  check({{1, 0, 1}, {2, 1, 0}, {3, 1, 1}, {4, 2, 1}, {5, 3, 0}, {6, 3, 1}});

  std::int32_t seg = 0, offset = 0;
  rich.SetText(QString());
  rich.Recalc(2);
  EXPECT_FALSE(rich.GetSegmentAtPlainPos(0, seg, offset));
  EXPECT_EQ(seg, -1);

  rich.SetText(QStringLiteral("<B>ab</B>"));
  EXPECT_EQ(rich.PlainPosToRichPos(1), 4);
  EXPECT_EQ(rich.RichPosToPlainPos(4), 1);
}

TEST_F(RichTextTest, CaretAndSelectionShareTheCounting)
{
  TTestRichText& rich = AddRich(3000, 20000, QStringLiteral("aa bb"));
  std::int64_t x = 0, top = 0, length = 0;
  ASSERT_TRUE(rich.CaretGeometry(2, x, top, length));
  EXPECT_EQ(x, 2000);  // the end of "aa"
  EXPECT_EQ(top, 0);
  EXPECT_EQ(length, 2000);
  ASSERT_TRUE(rich.CaretGeometry(3, x, top, length));
  EXPECT_EQ(x, 0);  // the start of "bb" on the second line
  EXPECT_EQ(top, 2000);

  // The selection of "a b" from "aa bb" covers both lines, not the blank
  // the wrap dropped; its ends are those of the caret.
  const std::vector<TZORRect> sel = rich.SelectionGeometry(4, 1);
  EXPECT_EQ(sel, (std::vector<TZORRect>{TZORRect::Create(1000, 0, 2000, 2000), TZORRect::Create(0, 2000, 1000, 4000)}));
  EXPECT_EQ(rich.SelectionGeometry(1, 4), sel);
  EXPECT_TRUE(rich.SelectionGeometry(2, 2).empty());

  // After a final line break the caret stands on the next line.
  rich.SetInterline(1.5f);
  rich.SetText(QStringLiteral("<C>a<BR>"));
  rich.Recalc(2);
  ASSERT_TRUE(rich.CaretGeometry(2, x, top, length));
  EXPECT_EQ(x, 1000);  // where the last line starts: centred in 3 mm
  EXPECT_EQ(top, 3000);
}

TEST_F(RichTextTest, MarkupIsStoredNormalAndParsedOnEveryChange)
{
  TTestRichText& rich = AddRich(40000, 20000, QStringLiteral("<B>a</B> <B>b</B>"));
  EXPECT_EQ(rich.GetRichText(), QStringLiteral("<B>a b</B>"));
  ASSERT_EQ(rich.ParsedSegments().size(), 1u);
  doc.BeginUpdate(true);
  doc.EndUpdate();
  // The same markup, or markup with the same normal form, changes nothing.
  const int layouts = rich.fFontMeasures;
  doc.BeginUpdate(true);
  rich.SetRichTextValue(QStringLiteral("<B>a b</B>"));
  rich.SetRichTextValue(QStringLiteral("<B>a</B> <B>b</B>"));
  doc.EndUpdate();
  EXPECT_EQ(rich.fFontMeasures, layouts);

  // An item font change parses again: the runs take the new default.
  rich.SetFontName(QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(rich.Formats()[0].FontName, QStringLiteral("DejaVu Sans"));
  rich.SetItalic(true);
  EXPECT_TRUE(rich.Formats()[0].Italic);
  ASSERT_EQ(rich.Lines().size(), 1u);
  EXPECT_EQ(rich.Lines()[0].Segments[0].Text, QStringLiteral("a b"));

  // Strike-out is an undo step that undo puts back.
  doc.Clear({TZORClear::cleUndoRedo}, false);
  rich.SetStrikeout(true);
  ASSERT_EQ(doc.UndoStack().size(), 1u);
  EXPECT_EQ(doc.UndoStack().back()->Index(), 5);
  doc.Undo();
  EXPECT_FALSE(rich.Strikeout());
  EXPECT_FALSE(rich.Formats()[0].Strikeout);
}

TEST_F(RichTextTest, BoundDataIsMarkup)
{
  TTestRichText& rich = AddRich(40000, 20000, QStringLiteral("x"));
  TKVNData& data = *doc.Data();
  data.SetLinkData(true);
  data.AddListVal(QStringLiteral("Lot"));
  data.GetListVal(1)->SetAnsText(QStringLiteral("<B>bold</B> plain"));
  rich.SetData(TZORFillType::ftNone, QStringLiteral("=Lot"), QString());
  // The field name is the text, not yet parsed.
  EXPECT_EQ(rich.GetRichText(), QStringLiteral("Lot"));
  EXPECT_EQ(rich.GetPlainText(), QStringLiteral("x"));
  rich.RefreshData();
  EXPECT_EQ(rich.GetPlainText(), QStringLiteral("bold plain"));
  ASSERT_EQ(rich.DrawSegments().size(), 3u);
  EXPECT_EQ(rich.DrawSegments()[0].Width, 4800);  // bold
}

TEST_F(RichTextTest, RecordsParseAgainOnReading)
{
  TTestRichText& rich = AddRich(40000, 20000, QStringLiteral("<FC:FF0000>red</FC> text"));
  const QByteArray record = RecordOf(rich);
  EXPECT_EQ(record.left(1), QByteArray(1, 29));
  TTestRichText& loaded = dynamic_cast<TTestRichText&>(*doc.AddBaseRichText(0, 0, 0, 0));
  ReadInto(loaded, record, TZORReadType::rdNormal);
  EXPECT_EQ(loaded.GetPlainText(), QStringLiteral("red text"));
  EXPECT_EQ(loaded.Formats()[loaded.ParsedSegments()[0].FormatIdx].FontColor, 0xFFFF0000);
  EXPECT_EQ(RecordOf(loaded), record);

  TTestRichText& fromJson = dynamic_cast<TTestRichText&>(*doc.AddBaseRichText(0, 0, 0, 0));
  fromJson.ReadJson(3200, rich.WriteJson());
  EXPECT_EQ(fromJson.ParsedSegments().size(), 2u);

  using enum TZORInsTypeBase;
  TJSONValue rows = TJSONValue::array();
  rich.FillInspector({iyMemo, iyFont}, {}, rows);
  const int memo = TJSONUtils::PosProp(rows, 1, Ord(iyMemo));
  ASSERT_GE(memo, 0);
  EXPECT_EQ(rows[static_cast<std::size_t>(memo)]["Value1"], "<FC:FF0000>red</FC> text");
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const TJSONValue& r) { return r["Type"] == Ord(iyMemo); }), 1);
}

TEST_F(RichTextTest, SvgWritesOneTextPerLineAndASpanPerSegment)
{
  TTestRichText& rich = AddRich(40000, 20000, QStringLiteral("<B>b</B> <U><S>us</S></U><BR><C><BC:00FF00>g</C>"));
  rich.SetFilled(false);
  QStringList svg = SvgOf(rich).split(QLatin1Char('\n'));
  ASSERT_EQ(svg.size(), 3) << svg.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(svg[0], QStringLiteral(
                        "<text x=\"0\" y=\"1.60\" font-family=\"Arial\" font-size=\"2\"  fill=\"#000000\" "
                        "xml:space=\"preserve\"><tspan font-weight=\"bold\">b</tspan>"
                        "<tspan text-decoration=\"underline line-through\"> </tspan>"
                        "<tspan text-decoration=\"underline line-through\">us</tspan></text>"));
  // The green background comes before its line; the centred line starts at
  // (40 - 1) / 2 mm.
  EXPECT_EQ(svg[1], QStringLiteral("<rect x=\"19.50\" y=\"2\" width=\"1\" height=\"2\"  fill=\"#00FF00\" "
                                   "stroke=\"none\"/>"));
  EXPECT_TRUE(svg[2].startsWith(QStringLiteral("<text x=\"19.50\" y=\"3.60\"")));

  // A bold item writes no weight; a transparent background no rect.
  rich.SetBold(true);
  rich.SetText(QStringLiteral("<B>b</B><BC:0000FF00>x"));
  rich.Recalc(2);
  const QString one = SvgOf(rich);
  EXPECT_FALSE(one.contains(QStringLiteral("font-weight")));
  EXPECT_FALSE(one.contains(QStringLiteral("<rect")));

  // Turned a quarter, the background turns with the text.
  rich.SetText(QStringLiteral("<BC:00FF00>gg"));
  rich.SetAngle(ag90);
  rich.Recalc(2);
  svg = SvgOf(rich).split(QLatin1Char('\n'));
  ASSERT_EQ(svg.size(), 2);
  // The text area starts at the bottom-left corner (0, 20); the run is 2.4
  // mm long along the text and 2 mm across it.
  EXPECT_EQ(svg[0], QStringLiteral("<rect x=\"0\" y=\"17.60\" width=\"2\" height=\"2.40\"  fill=\"#00FF00\" "
                                   "stroke=\"none\"/>"));
  EXPECT_TRUE(svg[1].startsWith(QStringLiteral("<text x=\"1.60\" y=\"20\" transform=\"rotate(-90 1.60 20)\"")));
}
