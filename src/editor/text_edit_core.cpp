/*
 * Runs the caret, the selection and the edited value of an in-place text edit, and finds the word
 * that a double click selects. A plain value lives in fText alone. A rich value lives in fMarkup,
 * and SetRichValue derives fText from it, so rich edits go through the markup and the caret is
 * then fitted to the new text. Start picks the mode that the later edits branch on, and the result
 * of Key tells the caller whether to write the value back.
 */
#include "editor/text_edit_core.h"

#include "items/text/rich_text_commands.h"

#include <algorithm>

namespace textedit {

bool IsWordDelimiter(QChar aChar)
{
  static const QString kDelimiters = QStringLiteral("\n\r \"!'(),-.:;?[]{}");
  return kDelimiters.contains(aChar);
}

std::int32_t WordLeft(const QString& aText, std::int32_t aPos)
{
  // In "ab, cd" a caret at 4 passes the space and the comma, then "ab", and ends at 0; from 6 it
  // stops at 4.
  std::int32_t p = std::clamp(aPos, 0, static_cast<std::int32_t>(aText.size()));
  while (p > 0 && IsWordDelimiter(aText.at(p - 1))) --p;
  while (p > 0 && !IsWordDelimiter(aText.at(p - 1))) --p;
  return p;
}

std::int32_t WordRight(const QString& aText, std::int32_t aPos)
{
  // The mirror of WordLeft with the loops in the other order: in "ab, cd" a caret at 0 passes
  // "ab", then the comma and the space, and ends at 4, the start of "cd".
  const auto n = static_cast<std::int32_t>(aText.size());
  std::int32_t p = std::clamp(aPos, 0, n);
  while (p < n && !IsWordDelimiter(aText.at(p))) ++p;
  while (p < n && IsWordDelimiter(aText.at(p))) ++p;
  return p;
}

// ---------------------------------------------------------------- the edit

void TTextEdit::Start(bool aRich, const QString& aValue)
{
  fRich = aRich;
  if (fRich) {
    SetRichValue(aValue);
  } else {
    fMarkup.clear();
    fText = aValue;
  }
  Pos = static_cast<std::int32_t>(fText.size());
  ClearSelection();
}

void TTextEdit::SetRichValue(const QString& aMarkup)
{
  fMarkup = aMarkup;
  fText = richcmd::PlainTextOf(aMarkup);
}

// Each position is clamped on its own, so a selection wholly past a shortened text collapses: 5 to
// 8 in a text of 4 becomes 4 to 4, which counts as none.
void TTextEdit::ClampPositions()
{
  const auto n = static_cast<std::int32_t>(fText.size());
  Pos = std::clamp(Pos, 0, n);
  SelStart = std::clamp(SelStart, 0, n);
  SelEnd = std::clamp(SelEnd, 0, n);
}

void TTextEdit::SetMarkup(const QString& aMarkup)
{
  if (!fRich) return;
  SetRichValue(aMarkup);
  ClampPositions();
}

void TTextEdit::Select(std::int32_t aStart, std::int32_t aEnd)
{
  SelStart = aStart;
  SelEnd = aEnd;
  Pos = aEnd;
  ClampPositions();
}

TKeyResult TTextEdit::Key(TEditKey aKey, bool aShift, bool aCtrl, const TVerticalMove& aVertical)
{
  const auto n = static_cast<std::int32_t>(fText.size());
  const auto moveTo = [&](std::int32_t aTarget) {
    // The anchor is taken before Pos changes. Shift+Left at 3 gives SelStart 3 and SelEnd 2;
    // further Shift moves shift only SelEnd.
    if (aShift && !HasSelection()) SelStart = Pos;
    Pos = std::clamp(aTarget, 0, n);
    if (aShift)
      SelEnd = Pos;
    else
      ClearSelection();
    return TKeyResult::krMoved;
  };
  switch (aKey) {
    case TEditKey::ekLeft:
      if (Pos < 1) return TKeyResult::krNone;
      return moveTo(aCtrl ? WordLeft(fText, Pos) : Pos - 1);
    case TEditKey::ekRight:
      if (Pos >= n) return TKeyResult::krNone;
      return moveTo(aCtrl ? WordRight(fText, Pos) : Pos + 1);
    case TEditKey::ekUp:
    case TEditKey::ekDown:
      if (!fRich || !aVertical) return TKeyResult::krNone;
      return moveTo(aVertical(Pos, aKey == TEditKey::ekUp));
    case TEditKey::ekBackspace:
      if (fRich) {
        // Kept for the comparison below: a backspace that leaves the markup as it was reports
        // krMoved, so nothing is written to the item.
        const QString before = fMarkup;
        if (HasSelection()) {
          SetRichValue(MarkupWithoutSelection());
        } else if (Pos > 0) {
          SetRichValue(richcmd::RemovePlainRange(fMarkup, Pos - 1, Pos));
          --Pos;
        }
        ClearSelection();
        ClampPositions();
        return fMarkup == before ? TKeyResult::krMoved : TKeyResult::krChanged;
      }
      if (Pos <= 0 || fText.isEmpty()) return TKeyResult::krNone;
      // Pos is public and may lie past the end, hence the min with the length taken before the
      // removal.
      fText.remove(std::min(Pos, n) - 1, 1);
      Pos = std::min(Pos, n) - 1;
      return TKeyResult::krChanged;
    case TEditKey::ekEnter:
      if (fRich) return LineBreak() ? TKeyResult::krChanged : TKeyResult::krNone;
      return TKeyResult::krEndEdit;
    case TEditKey::ekDelete:
      return TKeyResult::krDeleteItem;
    case TEditKey::ekEscape:
      return TKeyResult::krEndEdit;
    case TEditKey::ekOther:
      return TKeyResult::krNone;
  }
  return TKeyResult::krNone;
}

QString TTextEdit::MarkupWithoutSelection()
{
  if (!HasSelection()) return fMarkup;
  // The range has to be cut before ClearSelection zeroes its ends. The result is only returned, so
  // fMarkup and fText stay old until the caller stores it, while Pos already counts in the
  // shortened text.
  const QString m = richcmd::RemovePlainRange(fMarkup, SelStart, SelEnd);
  Pos = std::min(SelStart, SelEnd);
  ClearSelection();
  return m;
}

bool TTextEdit::Insert(const QString& aText)
{
  if (aText.isEmpty()) return false;
  if (!fRich) {
    const std::int32_t at = std::clamp(Pos, 0, static_cast<std::int32_t>(fText.size()));
    fText.insert(at, aText);
    Pos = at + static_cast<std::int32_t>(aText.size());
    return true;
  }
  // Lengths are measured from m because fText still holds the selected characters. Replacing "bc"
  // in "abcd" by "x" leaves "ad" with the caret at 1; the text grows from 2 to 3, so the caret
  // ends at 2.
  const QString m = MarkupWithoutSelection();
  // The caret moves by what the text adds to the plain text: a CR LF pair
  // is one line break.
  const auto lengthBefore = static_cast<std::int32_t>(richcmd::PlainTextOf(m).size());
  SetRichValue(richcmd::InsertPlainText(m, Pos, aText));
  Pos += static_cast<std::int32_t>(fText.size()) - lengthBefore;
  ClampPositions();
  return true;
}

bool TTextEdit::LineBreak()
{
  if (!fRich) return false;
  SetRichValue(richcmd::InsertLineBreak(MarkupWithoutSelection(), Pos));
  ++Pos;
  ClampPositions();
  return true;
}

// ---------------------------------------------------------------- double click

bool WordAtSegment(const std::vector<TWordSegment>& aSegments, std::int32_t aIndex, std::int32_t& aStart,
                   std::int32_t& aEnd)
{
  const auto n = static_cast<std::int32_t>(aSegments.size());
  if (aIndex < 0 || aIndex >= n) return false;
  const auto space = [&](std::int32_t i) { return aSegments[i].Text == QLatin1String(" "); };
  const auto sameLine = [&](std::int32_t i, std::int32_t j) { return aSegments[i].Top == aSegments[j].Top; };
  std::int32_t k = aIndex;
  // A click on a space moves k to a word first. Both scans compare with the clicked segment's
  // line, so they never cross to another line.
  if (space(k)) {
    std::int32_t i = k - 1;
    while (i >= 0 && sameLine(i, k) && space(i)) --i;
    if (i >= 0 && sameLine(i, k) && !space(i)) {
      k = i;
    } else {
      i = k + 1;
      while (i < n && sameLine(i, k) && space(i)) ++i;
      if (i >= n || !sameLine(i, k) || space(i)) return false;
      k = i;
    }
  }
  // With "ab", " ", "cd", "ef" at 0, 2, 3 and 5 on one line, a click on "ef" takes in "cd" and
  // gives 3 to 7.
  std::int32_t first = k, last = k;
  while (first > 0 && sameLine(first - 1, k) && !space(first - 1)) --first;
  while (last + 1 < n && sameLine(last + 1, k) && !space(last + 1)) ++last;
  aStart = aSegments[first].PlainPos;
  aEnd = aSegments[last].PlainPos + static_cast<std::int32_t>(aSegments[last].Text.size());
  return !aSegments[k].Text.isEmpty() || aEnd > aStart;
}

}  // namespace textedit
