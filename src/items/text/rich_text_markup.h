#pragma once
// The rich-text markup: text with tags. "<B>", "<I>", "<U>", "<S>" switch on
// bold, italic, underline and strike-out; "<FN:name>", "<FS:size>",
// "<FC:RRGGBB>" and "<BC:RRGGBB>" set the font name, the size (1 to 100 are
// millimetres, more are micrometres) and the text and background colours
// (":" and "=" alike); each style tag has its closing form, which restores
// the format before the most recent opening tag. "<L>", "<C>", "<R>" align
// the line; "<BR>" and raw line breaks end it. "<LT>" writes a literal "<"
// (EscapeMarkupText makes any text safe to splice into markup); a ">"
// outside a tag is ordinary text. Tag names are read
// without regard to case; unknown tags are dropped.
//
// Here: the normal form stored by the rich-text item, the parser into a table
// of distinct formats and a list of runs, the word-wrapping layout into
// positioned segments, the plain text and the mapping of caret positions
// between the plain text and the markup. Positions count UTF-16 units from 0.
//
// One reading of the markup serves all of them, so the plain text, the
// parse and the position mapping always agree on which characters are text:
// a ">" outside a tag is one character, a CR LF or LF CR pair one line break,
// and any tag named BR (whatever its case or value) one line break.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct TRichTextFormat {
  QString FontName;
  std::int32_t FontSize = 10000;   // micrometres
  TAlphaColor FontColor = 0xFF000000;
  TAlphaColor BackColor = 0;       // 0: no background
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikeout = false;

  float FontMMSize() const { return static_cast<float>(FontSize) / 1000.0f; }
  // "Arial", 10 mm, black, no background, no style.
  void Reset() { *this = TRichTextFormat{QStringLiteral("Arial")}; }
  void CopyFrom(const TRichTextFormat& aFormat) { *this = aFormat; }
  // Font names compare with their case.
  bool operator==(const TRichTextFormat&) const = default;
};

// A run of text in one format and alignment, ending a line or not.
struct TRichTextParsedSegment {
  QString Text;
  std::int32_t FormatIdx = 0;
  bool IsLineBreak = false;
  TZORHorzAlign HorzAlign = TZORHorzAlign::haLeft;
};

// One word, one space or an empty line end, placed: bX, bY is its top-left
// in micrometres inside the text area, Width its advance and Height the font
// size. PlainPos is the plain-text position of its first character; a
// segment that ends a line also knows the position of that line break
// (BreakPos, -1 otherwise), so that a caret position finds its segment.
struct TRichTextDrawSegment {
  QString Text;
  std::int32_t FormatIdx = 0;
  std::int64_t bX = 0;
  std::int64_t bY = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  TZORHorzAlign HorzAlign = TZORHorzAlign::haLeft;
  bool IsLineBreak = false;
  std::int32_t PlainPos = 0;
  std::int32_t BreakPos = -1;
};

struct TRichTextSegment {
  QString Text;
  TRichTextFormat Format;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

struct TRichTextLine {
  std::vector<TRichTextSegment> Segments;
  TZORHorzAlign HorzAlign = TZORHorzAlign::haLeft;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Ascent = 0;
  std::int32_t Descent = 0;
};

// An open style tag of the normalisation: its upper-case name, and its
// upper-case value for the tags that take one.
struct TRichTextOpenTag {
  QString Name;
  QString ValueKey;
};

using TRichTextFormats = std::vector<TRichTextFormat>;
using TRichTextParsedSegments = std::vector<TRichTextParsedSegment>;
using TRichTextDrawSegments = std::vector<TRichTextDrawSegment>;
using TRichTextLines = std::vector<TRichTextLine>;

// What the markup starts from: the item's font and alignment.
struct TRichTextDefaults {
  TRichTextFormat Format;
  TZORHorzAlign HorzAlign = TZORHorzAlign::haLeft;
};

// The advance width of a text in a format, micrometres.
using TRichTextMeasure = std::function<std::int32_t(const QString& aText, const TRichTextFormat& aFormat)>;

// The markup as it is stored: tags repeated with nothing between collapse,
// a style tag already in force is dropped, a closing tag followed (after
// blanks) by the same opening tag joins the two runs, a closing tag closes
// the styles opened inside it first, and a closing tag of a style not open is
// dropped. A text without "<" comes back unchanged.
QString NormalizeMarkup(const QString& aText);

// Fills the format table and the runs (both emptied first). With
// aIgnoreNewLines raw line breaks are dropped and only tags break lines. A
// font size of 0 or less keeps the size in force; a size outside 1 to 300 mm
// is brought to the nearer limit.
void ParseMarkup(const QString& aText, const TRichTextDefaults& aDefaults, bool aIgnoreNewLines,
                 TRichTextFormats& aFormats, TRichTextParsedSegments& aSegments);

// Groups the runs into lines (widths and metrics stay 0).
void BuildRichLines(const TRichTextParsedSegments& aSegments, const TRichTextFormats& aFormats,
                    TRichTextLines& aLines);

// The word wrap of printing: lines aMaxWidth wide, stopping before a line
// that would pass aMaxHeight; a line advances by the largest font size on it
// times aInterline. Centred and right-aligned lines are shifted inside
// aMaxWidth.
void LayoutSegments(const TRichTextParsedSegments& aSegments, const TRichTextFormats& aFormats,
                    const TRichTextMeasure& aMeasure, TZORHorzAlign aDefaultAlign, float aInterline,
                    std::int32_t aDefaultLineHeight, std::int64_t aMaxHeight, std::int64_t aMaxWidth,
                    TRichTextDrawSegments& aDrawSegments);

// The text with every "<" written as "<LT>", so that spliced into markup it
// stays text and never opens a tag.
QString EscapeMarkupText(const QString& aText);

// Where each plain character stands in the markup: the start and end of the
// markup it is read from (a character, a raw line break, "<BR>" or "<LT>").
struct TRichCharSpan {
  std::int32_t Start = 0;
  std::int32_t End = 0;
};
std::vector<TRichCharSpan> RichCharSpans(const QString& aMarkup);

// The runs joined, a line feed after each that ends a line.
QString RichPlainText(const TRichTextParsedSegments& aSegments);
// Where a caret at plain position aPlainPos stands in the markup: after the
// tags before the character, and at the end before trailing tags. 0 for a
// negative position or an empty text; past the end the markup's length.
std::int32_t PlainPosToRichPos(const QString& aMarkup, std::int32_t aPlainPos);
// The plain characters that end within the first aRichPos units of the markup.
std::int32_t RichPosToPlainPos(const QString& aMarkup, std::int32_t aRichPos);
// The draw segment and the offset in it of a caret at plain position
// aPlainPos; false (-1, 0) without segments. A position inside blanks the
// layout collapsed stays at the end of the segment before; a position after a
// line break goes to the start of the next line; past the end the last
// segment's end.
bool SegmentAtPlainPos(const TRichTextDrawSegments& aSegments, std::int32_t aPlainPos, std::int32_t& aSegIdx,
                       std::int32_t& aPosInSeg);
