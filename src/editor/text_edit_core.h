#pragma once
// The decisions of in-place text editing on the design surface, without any
// widget: the caret, the selection, word jumps and what each key, a typed
// character, a paste and a line break do to the edited value.
//
// The edited value is the item's text for a single-line text or a
// paragraph, and the markup for a rich text. Caret and selection always
// count positions in the plain text the surface shows (Text()): for a rich
// text the characters without their tags, a line feed for each line break.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace textedit {

// Line feed, carriage return, space, '"', '!', '\'', '(', ')', ',', '-',
// '.', ':', ';', '?', '[', ']', '{', '}'.
bool IsWordDelimiter(QChar aChar);
// Skips the delimiters left of aPos, then the rest of the word: the position
// after the delimiter where the scan stops, or 0.
std::int32_t WordLeft(const QString& aText, std::int32_t aPos);
// Skips the word right of aPos, then the delimiters after it: the position
// before the next word, or the text's length.
std::int32_t WordRight(const QString& aText, std::int32_t aPos);

enum class TEditKey : std::uint8_t {
  ekLeft, ekRight, ekUp, ekDown, ekBackspace, ekEnter, ekDelete, ekEscape, ekOther
};

enum class TKeyResult : std::uint8_t {
  krNone,        // nothing to do
  krMoved,       // caret or selection moved
  krChanged,     // the value changed: write it to the item
  krEndEdit,     // editing ends (Enter in a text or paragraph, Esc in any)
  krDeleteItem,  // the edited item is deleted (Delete)
};

// The caret one line up or down in a laid-out rich text (plain positions).
using TVerticalMove = std::function<std::int32_t(std::int32_t aPos, bool aUp)>;

class TTextEdit {
public:
  // Starts on a value; the caret goes to the end of the text, no selection.
  void Start(bool aRich, const QString& aValue);

  bool Rich() const { return fRich; }
  // What goes back to the item: the markup of a rich text, else the text.
  const QString& Value() const { return fRich ? fMarkup : fText; }
  // The text the caret counts in.
  const QString& Text() const { return fText; }

  std::int32_t Pos = 0;
  // Anchor and moving end; equal: no selection.
  std::int32_t SelStart = 0;
  std::int32_t SelEnd = 0;
  bool HasSelection() const { return SelStart != SelEnd; }
  void ClearSelection() { SelStart = SelEnd = 0; }

  // A key without Ctrl, or an arrow with it (word jumps). Up and Down move
  // only in a rich text, through aVertical.
  TKeyResult Key(TEditKey aKey, bool aShift, bool aCtrl, const TVerticalMove& aVertical = {});
  // Typed characters or pasted text at the caret. In a rich text a
  // selection is replaced and a "<" stays a character; in a text or
  // paragraph the text goes in at the caret (a caret at 0 puts it in front,
  // never replacing the text).
  bool Insert(const QString& aText);
  // A line break in a rich text ("<BR>" at the caret, replacing a
  // selection); nothing in other texts.
  bool LineBreak();
  // A selection set from outside (the double-click word), clamped to the
  // text; the caret goes to its moving end.
  void Select(std::int32_t aStart, std::int32_t aEnd);
  // Takes a markup changed by a toolbar command; the caret and the
  // selection stay where they are in the plain text.
  void SetMarkup(const QString& aMarkup);

private:
  void SetRichValue(const QString& aMarkup);
  // The markup with the selection removed; the caret goes to its start.
  QString MarkupWithoutSelection();
  void ClampPositions();

  bool fRich = false;
  QString fMarkup;
  QString fText;
};

// Draw segments of a laid-out rich text as the double click sees them: the
// text, the top of its line and its plain position.
struct TWordSegment {
  QString Text;
  std::int64_t Top = 0;
  std::int32_t PlainPos = 0;
};
// The word a double click on segment aIndex selects: a space segment (" ")
// gives the nearest word on its line to the left, or else to the right; the
// word runs over neighbouring non-space segments of the line. False when
// there is no word.
bool WordAtSegment(const std::vector<TWordSegment>& aSegments, std::int32_t aIndex, std::int32_t& aStart,
                   std::int32_t& aEnd);

}  // namespace textedit
