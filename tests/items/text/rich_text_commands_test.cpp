// The markup commands of the rich-text toolbar and of typing in place, on
// markup strings.

#include "items/text/rich_text_commands.h"
#include "items/text/rich_text_markup.h"

#include <gtest/gtest.h>

#include <vector>

using namespace richcmd;

namespace {

const QString kBOpen = QStringLiteral("<B>"), kBClose = QStringLiteral("</B>");

// The bold flag of every plain character, as the reader sees the markup.
std::vector<bool> BoldFlags(const QString& aMarkup)
{
  TRichTextDefaults defaults;
  defaults.Format.Reset();
  TRichTextFormats formats;
  TRichTextParsedSegments segments;
  ParseMarkup(NormalizeMarkup(aMarkup), defaults, false, formats, segments);
  std::vector<bool> flags;
  for (const TRichTextParsedSegment& s : segments) {
    flags.insert(flags.end(), static_cast<std::size_t>(s.Text.size()), formats[s.FormatIdx].Bold);
    if (s.IsLineBreak) flags.push_back(formats[s.FormatIdx].Bold);
  }
  return flags;
}

struct TToggleCase {
  const char* Markup;
  int Start, End;
  const char* Expected;  // nullptr: nothing changes
};

}  // namespace

TEST(RichTextCommands, ToggleBoldTable)
{
  const TToggleCase cases[] = {
      {"<B>word</B>", 0, 4, "word"},                            // the whole text is the run
      {"x <B>word</B> y", 2, 6, "x word y"},                    // exactly a run
      {"<b>ab</b>", 2, 0, "ab"},                                // tags of any case, ends in any order
      {"<B>ab</B> cd", 0, 2, "ab cd"},                          // the run ends where the selection does
      {"<B>abcdefgh</B>", 3, 5, "<B>abc</B>de<B>fgh</B>"},      // inside a longer run: split
      {"<B>abcdefgh</B>", 0, 3, "abc<B>defgh</B>"},             // from the run's start: open moves behind
      {"<B>abcdefgh</B>", 5, 8, "<B>abcde</B>fgh"},             // to the run's end: close moves in front
      {"<B>abcdef</B>", 1, 5, "abcdef"},                        // a character short at each end still covers
      {"hello world", 6, 11, "hello <B>world</B>"},             // plain text is wrapped
      {"<B>ab</B> ab", 3, 5, "<B>ab</B> <B>ab</B>"},            // an equal text elsewhere is left alone
      {"<I> </I>ab", 1, 3, " <B>ab</B>"},                       // a blank pair goes with the change
      {"a<BR><B>bc</B>", 2, 4, "a<BR>bc"},                      // after a line break
      {"abc", 1, 1, nullptr},                                   // empty selection
  };
  for (const TToggleCase& c : cases) {
    SCOPED_TRACE(c.Markup);
    QString m = QString::fromUtf8(c.Markup);
    const bool changed = ToggleTag(m, c.Start, c.End, kBOpen, kBClose);
    if (c.Expected == nullptr) {
      EXPECT_FALSE(changed);
      EXPECT_EQ(m, QString::fromUtf8(c.Markup));
    } else {
      EXPECT_TRUE(changed);
      EXPECT_EQ(m, QString::fromUtf8(c.Expected));
    }
  }
}

TEST(RichTextCommands, ToggleTwiceGivesBackThePlainText)
{
  QString m = QStringLiteral("one two three");
  ASSERT_TRUE(ToggleTag(m, 4, 7, kBOpen, kBClose));
  EXPECT_EQ(m, QStringLiteral("one <B>two</B> three"));
  ASSERT_TRUE(ToggleTag(m, 4, 7, kBOpen, kBClose));
  EXPECT_EQ(m, QStringLiteral("one two three"));
}

// Over every selection of a mixed fixture: a toggle never changes the plain
// text, and every selected character of a uniformly formatted selection
// (not all blank) changes its bold flag.
TEST(RichTextCommands, ToggleKeepsTextAndFlipsTheSelection)
{
  for (const QString& fixture : {QStringLiteral("ab <B>cdef</B> gh <I>ij</I>"),
                                QStringLiteral("<B>abc</B>de<BR><B>fgh</B> <U>k</U>"),
                                QStringLiteral("x<LT>y <b>zz</b>")}) {
    const QString plain = PlainTextOf(fixture);
    const std::vector<bool> flags = BoldFlags(fixture);
    for (int s = 0; s < plain.size(); ++s)
      for (int e = s + 1; e <= plain.size(); ++e) {
        SCOPED_TRACE((fixture + QStringLiteral(" %1..%2").arg(s).arg(e)).toStdString());
        QString m = fixture;
        if (!ToggleTag(m, s, e, kBOpen, kBClose)) continue;
        // A pair that holds only blanks is dropped on purpose.
        const bool blank = plain.mid(s, e - s).trimmed().isEmpty();
        ASSERT_EQ(PlainTextOf(NormalizeMarkup(m)), plain) << m.toStdString();
        const bool uniform = std::all_of(flags.begin() + s, flags.begin() + e, [&](bool b) { return b == flags[s]; });
        if (!uniform || blank) continue;
        const std::vector<bool> after = BoldFlags(m);
        for (int i = s; i < e; ++i) ASSERT_NE(after[i], flags[i]) << "character " << i << " in " << m.toStdString();
      }
  }
}

TEST(RichTextCommands, FontAndSizePairs)
{
  EXPECT_EQ(FontSizeOpenTag(6), QStringLiteral("<FS:6000>"));
  QString m = QStringLiteral("abc");
  ASSERT_TRUE(ToggleTag(m, 0, 2, FontNameOpenTag(QStringLiteral("DejaVu Sans")), QStringLiteral("</FN>")));
  EXPECT_EQ(m, QStringLiteral("<FN:DejaVu Sans>ab</FN>c"));
  ASSERT_TRUE(ToggleTag(m, 2, 3, FontSizeOpenTag(6), QStringLiteral("</FS>")));
  EXPECT_EQ(m, QStringLiteral("<FN:DejaVu Sans>ab</FN><FS:6000>c</FS>"));
}

TEST(RichTextCommands, ColorTagTable)
{
  const TToggleCase cases[] = {
      {"abc", 0, 3, "<FC:FF0000>abc</FC>"},
      {"<FC:00FF00>abcd</FC>", 1, 3, nullptr},                             // inside a coloured run
      {"x<FC:00FF00>ab</FC>", 1, 3, nullptr},                              // exactly a coloured run
      {"<FC:00FF00>ab</FC>cd", 2, 4, "<FC:00FF00>ab</FC><FC:FF0000>cd</FC>"},  // next to another colour
      {"abc", 2, 2, nullptr},
  };
  for (const TToggleCase& c : cases) {
    SCOPED_TRACE(c.Markup);
    QString m = QString::fromUtf8(c.Markup);
    const bool changed = ApplyColorTag(m, c.Start, c.End, 0xFFFF0000, QStringLiteral("FC"));
    EXPECT_EQ(changed, c.Expected != nullptr);
    EXPECT_EQ(m, QString::fromUtf8(c.Expected ? c.Expected : c.Markup));
  }
  QString m = QStringLiteral("ab");
  ASSERT_TRUE(ApplyColorTag(m, 0, 1, 0xFF0A0B0C, QStringLiteral("FC")));
  EXPECT_EQ(m, QStringLiteral("<FC:0A0B0C>a</FC>b"));
}

TEST(RichTextCommands, LineAlignment)
{
  QString m = QStringLiteral("a<BR>b");
  ASSERT_TRUE(SetLineAlign(m, 2, 1));
  EXPECT_EQ(m, QStringLiteral("a<BR><C>b</C>"));
  ASSERT_TRUE(SetLineAlign(m, 2, 2));
  EXPECT_EQ(m, QStringLiteral("a<BR><R>b</R>"));
  ASSERT_TRUE(SetLineAlign(m, 1, 0));  // the caret at the end of the first line
  EXPECT_EQ(m, QStringLiteral("<L>a</L><BR><R>b</R>"));

  QString empty;
  EXPECT_FALSE(SetLineAlign(empty, 0, 1));
  QString other = QStringLiteral("ab");
  EXPECT_FALSE(SetLineAlign(other, 0, 3));
  EXPECT_EQ(other, QStringLiteral("ab"));

  EXPECT_EQ(RichLineStart(QStringLiteral("a<br>bc"), 6), 5);
  EXPECT_EQ(RichLineEnd(QStringLiteral("a<br>bc"), 0), 1);
  EXPECT_EQ(StripAlignTags(QStringLiteral("<l>a</L><C>b</c><R>c</r>")), QStringLiteral("abc"));
}

TEST(RichTextCommands, TextHelpers)
{
  EXPECT_EQ(RemoveEmptyTagPairs(QStringLiteral("<B> </B>x<b></b>")), QStringLiteral(" x"));
  EXPECT_EQ(RemoveEmptyTagPairs(QStringLiteral("<B><I> </I></B>x")), QStringLiteral(" x"));
  EXPECT_EQ(RemoveEmptyTagPairs(QStringLiteral("<B>a</B><U>\t</U>")), QStringLiteral("<B>a</B>\t"));
  EXPECT_EQ(CountOccurrences(QStringLiteral("<b>"), QStringLiteral("<B>a<B>b<b>")), 3);
  EXPECT_EQ(CountOccurrences(QStringLiteral("aa"), QStringLiteral("aaaa a")), 2);
  EXPECT_TRUE(EndsWithOpenTag(QStringLiteral("x<fc:FF0000>"), QStringLiteral("<FC:")));
  EXPECT_FALSE(EndsWithOpenTag(QStringLiteral("<FC:FF0000>x"), QStringLiteral("<FC:")));
  EXPECT_FALSE(EndsWithOpenTag(QStringLiteral("x"), QStringLiteral("<FC:")));
}

TEST(RichTextCommands, TypingEdits)
{
  // A removed selection takes its characters and line breaks, never the
  // format of the text around it.
  EXPECT_EQ(RemovePlainRange(QStringLiteral("a<B>bc</B>d"), 0, 2), QStringLiteral("<B>c</B>d"));
  EXPECT_EQ(RemovePlainRange(QStringLiteral("ab<BR>cd"), 4, 1), QStringLiteral("ad"));
  EXPECT_EQ(RemovePlainRange(QStringLiteral("<B>ab</B>"), 0, 2), QString());
  EXPECT_EQ(RemovePlainRange(QStringLiteral("ab"), 1, 1), QStringLiteral("ab"));

  EXPECT_EQ(InsertPlainText(QStringLiteral("<B>ab</B>"), 2, QStringLiteral("x")), QStringLiteral("<B>abx</B>"));
  EXPECT_EQ(InsertPlainText(QStringLiteral("ab"), 0, QStringLiteral("x")), QStringLiteral("xab"));
  EXPECT_EQ(InsertLineBreak(QStringLiteral("ab"), 1), QStringLiteral("a<BR>b"));
}

// A typed or pasted "<" stays a character: "<B>" typed in two steps shows as
// text, sets no bold and swallows nothing.
TEST(RichTextCommands, TypedAngleBracketStaysText)
{
  QString m = InsertPlainText(QStringLiteral("abc"), 1, QStringLiteral("<"));
  m = NormalizeMarkup(InsertPlainText(m, 2, QStringLiteral("B>")));
  EXPECT_EQ(PlainTextOf(m), QStringLiteral("a<B>bc"));
  for (bool bold : BoldFlags(m)) EXPECT_FALSE(bold);

  const QString pasted = NormalizeMarkup(InsertPlainText(QString(), 0, QStringLiteral("x < y <I>z")));
  EXPECT_EQ(PlainTextOf(pasted), QStringLiteral("x < y <I>z"));
  EXPECT_EQ(PlainTextOf(RemovePlainRange(pasted, 0, 2)), QStringLiteral("< y <I>z"));
}
