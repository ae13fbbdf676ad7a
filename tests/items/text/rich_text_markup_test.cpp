// The rich-text markup: normal form, parse, the print layout, plain text and
// the mapping of caret positions between the plain text and the markup.

#include "items/text/rich_text_markup.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TRichTextDefaults Arial10()
{
  TRichTextDefaults d;
  d.Format.Reset();
  return d;
}

struct TParsed {
  TRichTextFormats Formats;
  TRichTextParsedSegments Segments;

  const TRichTextFormat& Format(std::size_t aSegment) const { return Formats[Segments[aSegment].FormatIdx]; }
};

TParsed Parse(const QString& aMarkup, bool aIgnoreNewLines = false)
{
  TParsed p;
  ParseMarkup(aMarkup, Arial10(), aIgnoreNewLines, p.Formats, p.Segments);
  return p;
}

QString Plain(const QString& aMarkup)
{
  return RichPlainText(Parse(aMarkup).Segments);
}

// Every plain position maps into the markup and back to itself, and a
// character of the plain text is the character at its markup position
// (unless it follows a line break).
void ExpectMappingAgrees(const QString& aMarkup)
{
  SCOPED_TRACE(aMarkup.toStdString());
  const QString plain = Plain(aMarkup);
  for (std::int32_t p = 0; p <= plain.size(); ++p) {
    const std::int32_t r = PlainPosToRichPos(aMarkup, p);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, aMarkup.size());
    ASSERT_EQ(RichPosToPlainPos(aMarkup, r), p) << "plain position " << p << " markup position " << r;
    // Right after a line break the caret stays right behind it, before any
    // tags in front of the next character.
    const bool afterBreak = p > 0 && plain.at(p - 1) == QLatin1Char('\n');
    if (p < plain.size() && plain.at(p) != QLatin1Char('\n') && !afterBreak) {
      ASSERT_EQ(aMarkup.at(r), plain.at(p)) << p;
    }
  }
}

}  // namespace

TEST(RichTextMarkup, ClosingTagRestoresTheFormatBeforeTheLastOpening)
{
  const TParsed p = Parse(QStringLiteral("<B>a<I>b</B>c</I>"));
  ASSERT_EQ(p.Segments.size(), 3u);
  EXPECT_EQ(p.Segments[0].Text, QStringLiteral("a"));
  EXPECT_TRUE(p.Format(0).Bold);
  EXPECT_FALSE(p.Format(0).Italic);
  EXPECT_TRUE(p.Format(1).Bold);
  EXPECT_TRUE(p.Format(1).Italic);
  EXPECT_TRUE(p.Format(2).Bold);  // the closing B restored what the I pushed
  EXPECT_FALSE(p.Format(2).Italic);
  EXPECT_EQ(p.Segments[0].FormatIdx, p.Segments[2].FormatIdx);  // one entry per distinct format
  EXPECT_EQ(p.Formats.size(), 2u);
  EXPECT_EQ(NormalizeMarkup(QStringLiteral("<B>a<I>b</B>c</I>")), QStringLiteral("<B>a<I>b</I></B>c"));
}

TEST(RichTextMarkup, TagValues)
{
  struct Case {
    const char* markup;
    std::int32_t size;
    TAlphaColor colour, back;
    QString font;
  };
  const QString arial = QStringLiteral("Arial");
  const Case cases[] = {
      {"<FS:6000>x", 6000, 0xFF000000, 0, arial},
      {"<FS:6>x", 6000, 0xFF000000, 0, arial},
      {"<fs=6>x", 6000, 0xFF000000, 0, arial},  // any case, "=" like ":"
      {"<FS=abc>x", 10000, 0xFF000000, 0, arial},
      {"<FS:0>x", 10000, 0xFF000000, 0, arial},         // no size: the size in force stays
      {"<FS:-5>x", 10000, 0xFF000000, 0, arial},
      {"<FS:150>x", 1000, 0xFF000000, 0, arial},        // 150 micrometres: raised to 1 mm
      {"<FS:999999999>x", 300000, 0xFF000000, 0, arial},  // cut to 300 mm
      {"<FC:FF0000>x", 10000, 0xFFFF0000, 0, arial},
      {"<FC:80FF0000>x", 10000, 0x80FF0000, 0, arial},
      {"<FC:red>x", 10000, 0xFF000000, 0, arial},
      {"<BC:00FF00>x", 10000, 0xFF000000, 0xFF00FF00, arial},
      {"<FN:DejaVu Sans>x", 10000, 0xFF000000, 0, QStringLiteral("DejaVu Sans")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    const TParsed p = Parse(QString::fromUtf8(c.markup));
    ASSERT_EQ(p.Segments.size(), 1u);
    EXPECT_EQ(p.Format(0).FontSize, c.size);
    EXPECT_EQ(p.Format(0).FontColor, c.colour);
    EXPECT_EQ(p.Format(0).BackColor, c.back);
    EXPECT_EQ(p.Format(0).FontName, c.font);
  }
}

TEST(RichTextMarkup, AlignmentLineBreaksAndStrayTags)
{
  TParsed p = Parse(QStringLiteral("<C>mid</C>left<R>right"));
  ASSERT_EQ(p.Segments.size(), 3u);
  EXPECT_EQ(p.Segments[0].HorzAlign, TZORHorzAlign::haCenter);
  EXPECT_EQ(p.Segments[1].HorzAlign, TZORHorzAlign::haLeft);  // back to the item's alignment
  EXPECT_EQ(p.Segments[2].HorzAlign, TZORHorzAlign::haRight);

  // A raw break ends its run; a tag break adds an empty run of its own.
  p = Parse(QStringLiteral("a\r\nb<BR>c"));
  ASSERT_EQ(p.Segments.size(), 4u);
  EXPECT_TRUE(p.Segments[0].IsLineBreak);
  EXPECT_EQ(p.Segments[1].Text, QStringLiteral("b"));
  EXPECT_FALSE(p.Segments[1].IsLineBreak);
  EXPECT_TRUE(p.Segments[2].Text.isEmpty());
  EXPECT_TRUE(p.Segments[2].IsLineBreak);
  EXPECT_EQ(RichPlainText(p.Segments), QStringLiteral("a\nb\nc"));
  // Printing ignores raw breaks: only tags break lines.
  EXPECT_EQ(RichPlainText(Parse(QStringLiteral("a\r\nb<BR>c"), true).Segments), QStringLiteral("ab\nc"));

  // A closing U with no U open is ignored; everything from a lone "<" to the
  // end is a tag; a ">" outside a tag is text.
  EXPECT_EQ(Plain(QStringLiteral("a</U>b")), QStringLiteral("ab"));
  EXPECT_FALSE(Parse(QStringLiteral("a</U>b")).Format(1).Underline);
  EXPECT_EQ(Plain(QStringLiteral("x < y")), QStringLiteral("x "));
  EXPECT_EQ(Plain(QStringLiteral("a>b<unknown>c")), QStringLiteral("a>bc"));
}

TEST(RichTextMarkup, NormalForm)
{
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"plain text stays", "plain text stays"},
      {"<B>a</B> <B>b</B>", "<B>a b</B>"},      // the same style opened again goes on
      {"a<BR><BR>b", "a<BR>b"},                 // repeated tags collapse
      {"a<br><BR>b", "a<br>b"},
      {"a</U>b", "ab"},                         // a style not open
      {"<B><B>a</B>", "<B>a</B>"},              // a style already in force
      {"<FN:x>a<FN:y>b</FN></FN>c", "<FN:x>a<FN:y>b</FN></FN>c"},  // two nested runs close
      {"<FN:x>a</FN>\r\n<fn:X>b</FN>", "<FN:x>a\r\nb</FN>"},  // value keys compare in upper case
      {"<B><I>a</B>b</I>", "<B><I>a</I></B>b"},
      {"<C>x</C>", "<C>x</C>"},
      {"tail<", "tail<"},
  };
  for (const Case& c : cases) {
    const QString in = QString::fromUtf8(c.in);
    EXPECT_EQ(NormalizeMarkup(in), QString::fromUtf8(c.out)) << c.in;
  }
}

TEST(RichTextMarkup, PositionsMapBetweenPlainTextAndMarkup)
{
  const QString m = QStringLiteral("a<BR>b");
  EXPECT_EQ(Plain(m), QStringLiteral("a\nb"));
  EXPECT_EQ(PlainPosToRichPos(m, 1), 1);
  EXPECT_EQ(PlainPosToRichPos(m, 2), 5);
  EXPECT_EQ(PlainPosToRichPos(m, -1), 0);
  EXPECT_EQ(PlainPosToRichPos(QString(), 3), 0);

  // Before a character: after the tags in front of it; at the end: before
  // the closing tags.
  const QString bold = QStringLiteral("<B>ab</B>");
  EXPECT_EQ(PlainPosToRichPos(bold, 0), 3);
  EXPECT_EQ(PlainPosToRichPos(bold, 2), 5);
  EXPECT_EQ(PlainPosToRichPos(bold, 9), 9);  // past the end: the markup's length
  EXPECT_EQ(RichPosToPlainPos(bold, 4), 1);
  EXPECT_EQ(RichPosToPlainPos(bold, 0), 0);

  // The mapping reads the markup as the parser does: a ">" outside a tag is
  // a character, a CR LF pair one line break, a BR tag of any case or value
  // one line break.
  for (const char* m : {"a>b", "a\r\nb", "a\n\rb", "a\r\rb", "x<br:2>y", "<B>a</B> b<BR>", "a<FN:<BR>>b", "<BR>",
                        "x < y", "<FS:6>big</FS><C>mid<BR>line", "a  b   c"})
    ExpectMappingAgrees(QString::fromUtf8(m));
}

TEST(RichTextMarkup, MappingAgreesOnRandomMarkup)
{
  // Tag soup from pieces that exercise every rule of the reader.
  const char* const pieces[] = {"a", "b", " ", "  ", ">", "<", "<B>", "</B>", "<i>", "</I>", "<BR>", "<br:x>",
                                "</BR>", "\r", "\n", "\r\n", "<FS:6>", "</FS>", "<FN:x<y>", "<C>", "</C>", "<>",
                                "</>", "<U", "é", "<FC:FF0000>", "</FC>"};
  std::mt19937 rng(23);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(pieces)) - 1);
  std::uniform_int_distribution<int> length(0, 12);
  for (int round = 0; round < 2000; ++round) {
    QString m;
    for (int k = length(rng); k > 0; --k) m += QString::fromUtf8(pieces[pick(rng)]);
    ExpectMappingAgrees(m);
    ExpectMappingAgrees(NormalizeMarkup(m));
    if (HasFatalFailure()) return;
  }
}

TEST(RichTextMarkup, PrintLayoutWrapsAlignsAndStops)
{
  // Every character 1 mm wide in the fake measure.
  const TRichTextMeasure measure = [](const QString& aText, const TRichTextFormat&) {
    return static_cast<std::int32_t>(aText.size()) * 1000;
  };
  TParsed p = Parse(QStringLiteral("<C>one two three</C>"));
  TRichTextDrawSegments d;
  LayoutSegments(p.Segments, p.Formats, measure, TZORHorzAlign::haLeft, 1.0f, 10000, 100000, 8000, d);
  // "one two" fits 8 mm (7 mm); "three" goes to the next line.
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].Text, QStringLiteral("one"));
  EXPECT_EQ(d[0].bX, 500);  // centred: (8 - 7) div 2 mm
  EXPECT_EQ(d[1].Text, QStringLiteral(" "));
  EXPECT_EQ(d[2].bX, 4500);
  EXPECT_EQ(d[3].Text, QStringLiteral("three"));
  EXPECT_EQ(d[3].bX, 1500);
  EXPECT_EQ(d[3].bY, 10000);  // the largest size on the line times the spacing

  // Lines beyond the height are not laid out.
  LayoutSegments(p.Segments, p.Formats, measure, TZORHorzAlign::haLeft, 1.5f, 10000, 20000, 8000, d);
  ASSERT_EQ(d.size(), 3u);

  // A tag break advances even on an empty line; segments of one line share bY.
  p = Parse(QStringLiteral("a<BR><FS:20>b c"));
  LayoutSegments(p.Segments, p.Formats, measure, TZORHorzAlign::haLeft, 1.0f, 10000, 100000, 100000, d);
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[1].bY, 10000);
  EXPECT_EQ(d[3].bY, 10000);
  EXPECT_EQ(d[1].Height, 20000);
}
