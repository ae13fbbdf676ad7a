// The decisions of in-place text editing without a widget: word jumps,
// keys, typing, paste and line breaks on texts and rich texts, and the word
// a double click selects.

#include "editor/text_edit_core.h"

#include <gtest/gtest.h>

using namespace textedit;

TEST(TextEditCore, WordJumps)
{
  const QString t = QStringLiteral("one two");
  EXPECT_EQ(WordLeft(t, 7), 4);
  EXPECT_EQ(WordRight(t, 0), 4);
  EXPECT_EQ(WordLeft(t, 4), 0);
  EXPECT_EQ(WordRight(t, 4), 7);
  const QString p = QStringLiteral("a, (b).c");
  EXPECT_EQ(WordRight(p, 0), 4);
  EXPECT_EQ(WordLeft(p, 6), 4);
  EXPECT_EQ(WordLeft(p, 0), 0);
  EXPECT_EQ(WordRight(p, 99), 8);
}

TEST(TextEditCore, CaretAndSelectionKeys)
{
  TTextEdit e;
  e.Start(false, QStringLiteral("abcd"));
  e.Pos = 0;
  EXPECT_EQ(e.Key(TEditKey::ekLeft, false, false), TKeyResult::krNone);
  e.Key(TEditKey::ekRight, true, false);
  e.Key(TEditKey::ekRight, true, false);
  EXPECT_EQ(e.Pos, 2);
  EXPECT_EQ(std::min(e.SelStart, e.SelEnd), 0);
  EXPECT_EQ(std::max(e.SelStart, e.SelEnd), 2);
  EXPECT_EQ(e.Key(TEditKey::ekLeft, false, false), TKeyResult::krMoved);
  EXPECT_FALSE(e.HasSelection());
  EXPECT_EQ(e.Pos, 1);
  e.Pos = 4;
  EXPECT_EQ(e.Key(TEditKey::ekRight, false, false), TKeyResult::krNone);
  // Up and Down mean nothing in a text without lines.
  EXPECT_EQ(e.Key(TEditKey::ekUp, false, false, [](std::int32_t, bool) { return 0; }), TKeyResult::krNone);
  EXPECT_EQ(e.Key(TEditKey::ekOther, false, false), TKeyResult::krNone);
  EXPECT_EQ(e.Key(TEditKey::ekEnter, false, false), TKeyResult::krEndEdit);
  EXPECT_EQ(e.Key(TEditKey::ekEscape, false, false), TKeyResult::krEndEdit);
  EXPECT_EQ(e.Key(TEditKey::ekDelete, false, false), TKeyResult::krDeleteItem);
}

TEST(TextEditCore, PlainTextEdits)
{
  TTextEdit e;
  e.Start(false, QStringLiteral("ab"));
  e.Pos = 0;
  EXPECT_EQ(e.Key(TEditKey::ekBackspace, false, false), TKeyResult::krNone);
  ASSERT_TRUE(e.Insert(QStringLiteral("x")));
  EXPECT_EQ(e.Value(), QStringLiteral("xab"));
  EXPECT_EQ(e.Pos, 1);
  // A paste at the start of a text goes in front of it; nothing is replaced.
  e.Pos = 0;
  ASSERT_TRUE(e.Insert(QStringLiteral("12")));
  EXPECT_EQ(e.Value(), QStringLiteral("12xab"));
  EXPECT_EQ(e.Pos, 2);
  // Into an empty text: the text, caret at its end.
  TTextEdit empty;
  empty.Start(false, QString());
  ASSERT_TRUE(empty.Insert(QStringLiteral("paste")));
  EXPECT_EQ(empty.Value(), QStringLiteral("paste"));
  EXPECT_EQ(empty.Pos, 5);
  EXPECT_EQ(e.Key(TEditKey::ekBackspace, false, false), TKeyResult::krChanged);
  EXPECT_EQ(e.Value(), QStringLiteral("1xab"));
  EXPECT_FALSE(e.LineBreak());
}

TEST(TextEditCore, RichTextEdits)
{
  TTextEdit e;
  e.Start(true, QStringLiteral("<B>one</B> two"));
  EXPECT_EQ(e.Text(), QStringLiteral("one two"));
  EXPECT_EQ(e.Pos, 7);
  EXPECT_EQ(e.Key(TEditKey::ekLeft, false, true), TKeyResult::krMoved);
  EXPECT_EQ(e.Pos, 4);

  // Typing replaces the selection; the caret follows the new text.
  e.Select(1, 5);
  ASSERT_TRUE(e.Insert(QStringLiteral("<")));
  EXPECT_EQ(e.Text(), QStringLiteral("o<wo"));
  EXPECT_EQ(e.Pos, 2);
  EXPECT_FALSE(e.HasSelection());

  ASSERT_EQ(e.Key(TEditKey::ekEnter, false, false), TKeyResult::krChanged);
  EXPECT_EQ(e.Text(), QStringLiteral("o<\nwo"));
  EXPECT_TRUE(e.Value().contains(QLatin1String("<BR>")));
  EXPECT_EQ(e.Pos, 3);
  // Enter breaks the line of a rich text; Esc ends its edit all the same.
  EXPECT_EQ(e.Key(TEditKey::ekEscape, false, false), TKeyResult::krEndEdit);
  EXPECT_EQ(e.Text(), QStringLiteral("o<\nwo"));

  EXPECT_EQ(e.Key(TEditKey::ekBackspace, false, false), TKeyResult::krChanged);
  EXPECT_EQ(e.Text(), QStringLiteral("o<wo"));
  EXPECT_EQ(e.Pos, 2);

  // Backspace over a selection takes the selected characters only.
  e.Start(true, QStringLiteral("a<B>bc</B>d"));
  e.Select(3, 1);
  EXPECT_EQ(e.Key(TEditKey::ekBackspace, false, false), TKeyResult::krChanged);
  EXPECT_EQ(e.Value(), QStringLiteral("ad"));
  EXPECT_EQ(e.Pos, 1);

  // A pasted CR LF is one line break and moves the caret by one.
  e.Start(true, QStringLiteral("ab"));
  e.Pos = 1;
  ASSERT_TRUE(e.Insert(QStringLiteral("x\r\ny")));
  EXPECT_EQ(e.Text(), QStringLiteral("ax\nyb"));
  EXPECT_EQ(e.Pos, 4);
}

TEST(TextEditCore, VerticalMovesGoThroughTheLayout)
{
  TTextEdit e;
  e.Start(true, QStringLiteral("ab<BR>cd"));
  e.Pos = 4;
  const TVerticalMove up = [](std::int32_t aPos, bool aUp) { return aUp ? aPos - 3 : aPos; };
  EXPECT_EQ(e.Key(TEditKey::ekUp, true, false, up), TKeyResult::krMoved);
  EXPECT_EQ(e.Pos, 1);
  EXPECT_EQ(e.SelStart, 4);
  EXPECT_EQ(e.SelEnd, 1);
}

TEST(TextEditCore, DoubleClickWord)
{
  // "ab" + "cd" (two runs) " " "ef" on one line, "gh" on the next.
  const std::vector<TWordSegment> segs = {{QStringLiteral("ab"), 0, 0},   {QStringLiteral("cd"), 0, 2},
                                          {QStringLiteral(" "), 0, 4},    {QStringLiteral("ef"), 0, 5},
                                          {QStringLiteral(" "), 100, 8},  {QStringLiteral("gh"), 100, 9}};
  struct {
    int Index;
    bool Found;
    int Start, End;
  } const cases[] = {{0, true, 0, 4}, {1, true, 0, 4}, {2, true, 0, 4}, {3, true, 5, 7},
                     {4, true, 9, 11}, {5, true, 9, 11}, {6, false, 0, 0}, {-1, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Index);
    std::int32_t s = -1, e = -1;
    EXPECT_EQ(WordAtSegment(segs, c.Index, s, e), c.Found);
    if (c.Found) {
      EXPECT_EQ(s, c.Start);
      EXPECT_EQ(e, c.End);
    }
  }
  const std::vector<TWordSegment> blanks = {{QStringLiteral(" "), 0, 0}, {QStringLiteral(" "), 0, 1}};
  std::int32_t s = 0, e = 0;
  EXPECT_FALSE(WordAtSegment(blanks, 1, s, e));
}
