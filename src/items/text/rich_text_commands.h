#pragma once
// Commands that change rich-text markup (rich_text_markup.h) for the
// in-place editor and its toolbar: toggling a style pair over a selection,
// colouring it, aligning the caret's line, and the edits of typing (remove a
// selection, insert text, break the line). All are pure functions of the
// markup string; positions are plain-text positions (0-based UTF-16 units of
// the plain text the editor shows) unless they are called markup positions.
//
// A selection [s, e) of the plain text stands in the markup between d, the
// markup position where character s starts (after the tags in front of it),
// and f, the markup
// position right after character e - 1 (before the tags that follow it). So
// the selection "ab" of "<B>ab</B> cd" lies exactly inside its pair.

#include "foundation/types.h"

#include <QString>

#include <cstdint>

namespace richcmd {

// Non-overlapping occurrences of aSub in aText, compared without case.
std::int32_t CountOccurrences(const QString& aSub, const QString& aText);
bool StartsWithText(const QString& aText, const QString& aPrefix);
bool EndsWithText(const QString& aText, const QString& aSuffix);
// The last occurrence of aPrefix (without case) in aText begins a tag whose
// first ">" after it is aText's last character.
bool EndsWithOpenTag(const QString& aText, const QString& aPrefix);

// Removes B, I and U pairs that hold nothing but white space (the white
// space stays), repeated until nothing changes.
QString RemoveEmptyTagPairs(const QString& aMarkup);

// The markup position where the line holding markup position aPos starts
// (after the last "<BR>" ending at or before it; 0 when none) and where it
// ends (the first "<BR>" at or after aPos; the markup's length when none).
std::int32_t RichLineStart(const QString& aMarkup, std::int32_t aPos);
std::int32_t RichLineEnd(const QString& aMarkup, std::int32_t aPos);
// Every "<L>", "</L>", "<C>", "</C>", "<R>", "</R>" removed, any case.
QString StripAlignTags(const QString& aText);

// Switches the pair aOpen … aClose over the plain selection [aStart, aEnd)
// (either order): removes it where the selection is its run (give or take
// a character at each end), splits or shortens a run the selection lies
// inside, otherwise wraps the selection. Only the pair around the
// selection's own place in the markup is ever touched. False, and aMarkup
// unchanged, when nothing applies; on success the empty B, I, U pairs are
// removed too.
bool ToggleTag(QString& aMarkup, std::int32_t aStart, std::int32_t aEnd, const QString& aOpen,
               const QString& aClose);
// Wraps the selection in "<" aName ":RRGGBB>" … "</" aName ">", unless it
// starts inside a run of that tag or is exactly such a run.
bool ApplyColorTag(QString& aMarkup, std::int32_t aStart, std::int32_t aEnd, TAlphaColor aColor,
                   const QString& aName);
// Aligns the line of plain position aPos: 0 left, 1 centre, 2 right. False
// for another value or an empty markup.
bool SetLineAlign(QString& aMarkup, std::int32_t aPos, std::int32_t aAlign);
// The pairs of the toolbar's font and size commands (a size in millimetres
// is written in micrometres).
QString FontNameOpenTag(const QString& aName);
QString FontSizeOpenTag(std::int32_t aSizeMM);

// ------------------------------------------------------------ typing

// Removes the characters of the plain selection [aStart, aEnd) (either
// order) and keeps the tags among them, so that the text around keeps its
// format; pairs left empty go.
QString RemovePlainRange(const QString& aMarkup, std::int32_t aStart, std::int32_t aEnd);
// Inserts aText at plain position aPos as text: a "<" in it stays a
// character and never becomes a tag.
QString InsertPlainText(const QString& aMarkup, std::int32_t aPos, const QString& aText);
// Inserts a line break tag "<BR>" at plain position aPos.
QString InsertLineBreak(const QString& aMarkup, std::int32_t aPos);
// The plain text of the markup (no layout needed).
QString PlainTextOf(const QString& aMarkup);

}  // namespace richcmd
