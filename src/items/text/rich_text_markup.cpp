/*
 * Reads rich-text markup and turns it into what the text item needs. ReadToken cuts the markup
 * into characters, line breaks and tags, and the normal form, the parser, the character spans and
 * both position mappings step through it token by token, so they count the same plain characters.
 * ParseMarkup fills a format table and a list of runs; BuildRichLines and LayoutSegments take both
 * together, because a run names its format by its index in that table. SegmentAtPlainPos then
 * finds a caret in the placed segments by the plain positions the layout stored.
 */
#include "items/text/rich_text_markup.h"

#include "foundation/numeric.h"
#include "items/text/text_common.h"

#include <algorithm>

namespace {

// ---------------------------------------------------------------- reading the markup

enum class TTokenKind : std::uint8_t { Char, Break, Tag };

// One piece of the markup: a character of text, a raw line break (CR, LF, or
// a CR LF or LF CR pair) or a tag from its "<" to its ">" (or to the end).
struct TToken {
  TTokenKind Kind = TTokenKind::Char;
  qsizetype Pos = 0;
  // Markup units the token covers. Callers advance by it, so it must be at least 1 or their loops
  // would not end.
  qsizetype Len = 1;
  bool Closing = false;
  // For a closing tag the name stands without its slash; Closing alone tells the two forms apart.
  QString Name;   // upper case
  QString Value;  // as written
  QChar Char;     // the character a Char token stands for
};

bool IsLineEnd(QChar c)
{
  return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Needs aPos inside the text. For "<FC:FF0000>" it gives Name FC, Value FF0000 and Len 11.
TToken ReadToken(const QString& aText, qsizetype aPos)
{
  const qsizetype n = aText.size();
  const QChar c = aText.at(aPos);
  TToken t;
  t.Pos = aPos;
  t.Char = c;
  if (IsLineEnd(c)) {
    t.Kind = TTokenKind::Break;
    // Only two different line-end characters pair up: CR LF is one break, while LF LF is two.
    if (aPos + 1 < n && IsLineEnd(aText.at(aPos + 1)) && aText.at(aPos + 1) != c) t.Len = 2;
    return t;
  }
  if (c != QLatin1Char('<')) return t;

  t.Kind = TTokenKind::Tag;
  qsizetype i = aPos + 1;
  if (i < n && aText.at(i) == QLatin1Char('/')) {
    t.Closing = true;
    ++i;
  }
  const qsizetype nameStart = i;
  // Blanks are not trimmed, so "<B >" has the name "B " and is not the bold tag.
  while (i < n && aText.at(i) != QLatin1Char(':') && aText.at(i) != QLatin1Char('=') &&
         aText.at(i) != QLatin1Char('>'))
    ++i;
  t.Name = aText.mid(nameStart, i - nameStart).toUpper();
  if (i < n && aText.at(i) != QLatin1Char('>')) {
    // The value runs up to the ">", so a second ":" or "=" belongs to it: "<FN:a=b>" has the value
    // "a=b".
    const qsizetype valueStart = ++i;
    while (i < n && aText.at(i) != QLatin1Char('>')) ++i;
    t.Value = aText.mid(valueStart, i - valueStart);
  }
  // A tag without its ">" takes the rest of the text, and then there is no bracket to step over.
  if (i < n) ++i;  // the closing ">"
  t.Len = i - aPos;
  // "<LT>" is the escape of a literal "<": one character of text.
  if (!t.Closing && t.Name == QLatin1String("LT") && t.Len == 4 && aText.at(i - 1) == QLatin1Char('>')) {
    // The length test keeps "<LT:x>" a tag, and the test of the last character does so for a
    // "<LT:" cut off by the end of the text.
    t.Kind = TTokenKind::Char;
    t.Char = QLatin1Char('<');
  }
  return t;
}

// Only the opening form breaks a line; "</BR>" is a tag without width.
bool IsLineBreakTag(const TToken& t)
{
  return t.Kind == TTokenKind::Tag && !t.Closing && t.Name == QLatin1String("BR");
}

// The plain-text characters a token stands for.
int PlainWidth(const TToken& t)
{
  if (t.Kind == TTokenKind::Tag) return IsLineBreakTag(t) ? 1 : 0;
  return 1;
}

// Compares exactly and so relies on ReadToken having put the name in upper case.
bool IsStyleTag(const QString& aName)
{
  static const QLatin1String kStyles[] = {QLatin1String("B"),  QLatin1String("I"),  QLatin1String("U"),
                                          QLatin1String("S"),  QLatin1String("FN"), QLatin1String("FS"),
                                          QLatin1String("FC"), QLatin1String("BC")};
  return std::find(std::begin(kStyles), std::end(kStyles), aName) != std::end(kStyles);
}

// Meaningful only for a name that passed IsStyleTag: BR has two letters as well.
bool TakesValue(const QString& aName)
{
  return aName.size() == 2;  // FN, FS, FC, BC
}

// ---------------------------------------------------------------- formats

// A colour value: six digits RRGGBB are opaque, anything else is the whole
// number AARRGGBB; a value that is not hexadecimal changes nothing.
void ApplyColor(const QString& aValue, TAlphaColor& aColor)
{
  bool ok = false;
  // The conversion also fails for a number beyond 32 bits, and the colour in force then stays.
  const std::uint32_t v = aValue.toUInt(&ok, 16);
  if (!ok) return;
  // "FF0000" becomes 0xFFFF0000; "80FF0000" keeps its own alpha of 0x80.
  aColor = aValue.size() == 6 ? (0xFF000000u | v) : v;
}

void ApplySize(const QString& aValue, std::int32_t& aSize)
{
  bool ok = false;
  const int n = aValue.toInt(&ok);
  // A size of nothing or less would give invisible text or a division by
  // zero downstream: the size in force stays.
  if (!ok || n <= 0) return;
  // "12" gives 12000 micrometres and "12000" gives the same; "101" already counts as micrometres
  // and is left to the clamp.
  aSize = textitem::ClampFontHeight(n <= 100 ? static_cast<std::int64_t>(n) * 1000 : n);
}

// Changes one property and leaves the others, so nested tags add up.
void ApplyStyle(const TToken& t, TRichTextFormat& f)
{
  const QString& n = t.Name;
  if (n == QLatin1String("B"))
    f.Bold = true;
  else if (n == QLatin1String("I"))
    f.Italic = true;
  else if (n == QLatin1String("U"))
    f.Underline = true;
  else if (n == QLatin1String("S"))
    f.Strikeout = true;
  else if (n == QLatin1String("FN"))
    f.FontName = t.Value;
  else if (n == QLatin1String("FS"))
    ApplySize(t.Value, f.FontSize);
  else if (n == QLatin1String("FC"))
    ApplyColor(t.Value, f.FontColor);
  else if (n == QLatin1String("BC"))
    ApplyColor(t.Value, f.BackColor);
}

// Leaves aAlign alone for any other name. ParseMarkup depends on that, as it passes its running
// alignment for each tag that is no style.
bool AlignOf(const QString& aName, TZORHorzAlign& aAlign)
{
  if (aName == QLatin1String("L")) aAlign = TZORHorzAlign::haLeft;
  else if (aName == QLatin1String("C")) aAlign = TZORHorzAlign::haCenter;
  else if (aName == QLatin1String("R")) aAlign = TZORHorzAlign::haRight;
  else return false;
  return true;
}

// Formats are only appended, so an index handed out earlier stays right while the table grows.
std::int32_t FormatIndex(TRichTextFormats& aFormats, const TRichTextFormat& aFormat)
{
  const auto it = std::find(aFormats.begin(), aFormats.end(), aFormat);
  if (it != aFormats.end()) return static_cast<std::int32_t>(it - aFormats.begin());
  aFormats.push_back(aFormat);
  return static_cast<std::int32_t>(aFormats.size() - 1);
}

// The format of a segment; a segment that names no format takes the first.
const TRichTextFormat& FormatOf(const TRichTextFormats& aFormats, std::int32_t aIndex)
{
  static const TRichTextFormat kNone;
  // The reference points into the caller's table and holds only until that table changes.
  if (aIndex >= 0 && static_cast<std::size_t>(aIndex) < aFormats.size()) return aFormats[aIndex];
  return aFormats.empty() ? kNone : aFormats.front();
}

// The parts of a text between its blanks (empty parts kept) with their
// offsets in the text.
struct TPart {
  QString Text;
  std::int32_t Offset;
};
// "a  b" gives "a" at 0, an empty part at 2 and "b" at 3. An empty text gives one empty part, so
// there is always a first one.
std::vector<TPart> SplitBlanks(const QString& aText)
{
  std::vector<TPart> parts;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= aText.size(); ++i)
    if (i == aText.size() || aText.at(i) == QLatin1Char(' ')) {
      parts.push_back({aText.mid(start, i - start), static_cast<std::int32_t>(start)});
      start = i + 1;
    }
  return parts;
}

}  // namespace

// ---------------------------------------------------------------- normal form

QString NormalizeMarkup(const QString& aText)
{
  if (!aText.contains(QLatin1Char('<'))) return aText;
  const qsizetype n = aText.size();
  QString out;
  out.reserve(n);
  // The style tags written to the output and not yet closed, innermost last.
  std::vector<TRichTextOpenTag> open;
  QString lastTag;  // upper case
  bool lastWasTag = false;
  const auto put = [&](const QString& aTag) {
    out += aTag;
    lastTag = aTag.toUpper();
    lastWasTag = true;
  };

  qsizetype pos = 0;
  while (pos < n) {
    if (aText.at(pos) == QLatin1Char('<') && pos == n - 1) {
      out += QLatin1Char('<');
      lastWasTag = false;
      ++pos;
      continue;
    }
    const TToken t = ReadToken(aText, pos);
    const QString written = aText.mid(t.Pos, t.Len);
    pos += t.Len;
    if (t.Kind != TTokenKind::Tag) {
      out += written;
      lastWasTag = false;
      continue;
    }
    // A tag repeated with nothing between says nothing new; but two closing
    // tags of one style close two nested runs, and the stack below decides
    // those.
    const bool style = IsStyleTag(t.Name);
    if (lastWasTag && written.toUpper() == lastTag && !(style && t.Closing)) continue;
    // Alignment, break and unknown tags pass through as written and never touch the stack of
    // styles.
    if (!style) {
      put(written);
      continue;
    }
    const QString key = TakesValue(t.Name) ? t.Value.toUpper() : QString();
    if (!t.Closing) {
      // Only the innermost open style is compared: in "<B><I><B>" the second bold tag stays.
      if (!open.empty() && open.back().Name == t.Name && open.back().ValueKey == key) continue;
      put(written);
      open.push_back({t.Name, key});
      continue;
    }

    auto it = std::find_if(open.rbegin(), open.rend(), [&](const TRichTextOpenTag& o) { return o.Name == t.Name; });
    // The parser restores a format at each closing style tag whatever its name, so a stray one
    // kept here could end some other style.
    if (it == open.rend()) continue;
    if (it == open.rbegin()) {
      // The same style opened again after blanks simply goes on.
      qsizetype q = pos;
      while (q < n && (aText.at(q) == QLatin1Char(' ') || aText.at(q) == QLatin1Char('\t') || IsLineEnd(aText.at(q))))
        ++q;
      if (q < n && aText.at(q) == QLatin1Char('<')) {
        // "<B>a</B> <B>b</B>" becomes "<B>a b</B>": both inner tags go, the blank is copied, and
        // the stack keeps its entry because the run goes on.
        const TToken next = ReadToken(aText, q);
        if (!next.Closing && next.Name == t.Name &&
            (TakesValue(next.Name) ? next.Value.toUpper() : QString()) == open.back().ValueKey) {
          if (q > pos) {
            out += aText.mid(pos, q - pos);
            lastWasTag = false;
          }
          pos = q + next.Len;
          continue;
        }
      }
      put(written);
      open.pop_back();
      continue;
    }
    // Styles opened inside the one that closes are closed first.
    const std::size_t depth = static_cast<std::size_t>(open.rend() - it) - 1;
    while (open.size() - 1 > depth) {
      put(QStringLiteral("</") + open.back().Name + QLatin1Char('>'));
      open.pop_back();
    }
    put(written);
    open.pop_back();
  }
  // Styles still open at the end are left open; no closing tags are added.
  return out;
}

// ---------------------------------------------------------------- parse

void ParseMarkup(const QString& aText, const TRichTextDefaults& aDefaults, bool aIgnoreNewLines,
                 TRichTextFormats& aFormats, TRichTextParsedSegments& aSegments)
{
  aFormats.clear();
  aSegments.clear();
  if (aText.isEmpty()) return;

  TRichTextFormat current = aDefaults.Format;
  // The background of the defaults is not taken over; only a BC tag sets one.
  current.BackColor = 0;
  TZORHorzAlign align = aDefaults.HorzAlign;
  // The format before each open style tag. Closing goes by nesting and not by name: "</B>" after
  // "<B><I>" takes off the italic.
  std::vector<TRichTextFormat> stack;
  QString pending;
  // A format enters the table only when a run uses it, so tags with no text between them leave no
  // entry.
  const auto add = [&](const QString& aRun, bool aBreak) {
    aSegments.push_back({aRun, FormatIndex(aFormats, current), aBreak, align});
  };

  const qsizetype n = aText.size();
  for (qsizetype pos = 0; pos < n;) {
    const TToken t = ReadToken(aText, pos);
    pos += t.Len;
    switch (t.Kind) {
      case TTokenKind::Char: pending += t.Char; break;
      case TTokenKind::Break:
        // Nothing takes the place of a dropped break: "a", LF, "b" becomes the one run "ab".
        if (aIgnoreNewLines) break;
        add(pending, true);
        pending.clear();
        break;
      case TTokenKind::Tag:
        // The text before the tag must become a run first, while current and align still hold its
        // own format.
        if (!pending.isEmpty()) {
          add(pending, false);
          pending.clear();
        }
        if (IsStyleTag(t.Name)) {
          if (!t.Closing) {
            // Pushed even if the value turns out to be unusable, so that the closing tag still
            // finds its entry.
            stack.push_back(current);
            ApplyStyle(t, current);
          } else if (!stack.empty()) {
            current = stack.back();
            stack.pop_back();
          }
        } else if (AlignOf(t.Name, align)) {
          // AlignOf has already set the tag's own alignment; a closing tag replaces it with the
          // default.
          if (t.Closing) align = aDefaults.HorzAlign;
        } else if (IsLineBreakTag(t)) {
          // The text before the tag has been added above, so "a<BR>" gives two runs, where "a" and
          // a raw break give one.
          add(QString(), true);
        }
        break;
    }
  }
  if (!pending.isEmpty()) add(pending, false);
}

void BuildRichLines(const TRichTextParsedSegments& aSegments, const TRichTextFormats& aFormats,
                    TRichTextLines& aLines)
{
  aLines.clear();
  if (aSegments.empty()) return;
  aLines.push_back({{}, aSegments.front().HorzAlign});
  for (const TRichTextParsedSegment& s : aSegments) {
    if (s.Text.isEmpty() && !s.IsLineBreak) continue;
    const TRichTextFormat& f = FormatOf(aFormats, s.FormatIdx);
    aLines.back().Segments.push_back({s.Text, f, 0, f.FontSize});
    // A break at the very end therefore leaves an empty last line.
    if (s.IsLineBreak) aLines.push_back({{}, s.HorzAlign});
  }
}

// ---------------------------------------------------------------- print layout

void LayoutSegments(const TRichTextParsedSegments& aSegments, const TRichTextFormats& aFormats,
                    const TRichTextMeasure& aMeasure, TZORHorzAlign aDefaultAlign, float aInterline,
                    std::int32_t aDefaultLineHeight, std::int64_t aMaxHeight, std::int64_t aMaxWidth,
                    TRichTextDrawSegments& aDrawSegments)
{
  aDrawSegments.clear();
  if (aSegments.empty()) return;
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int32_t lineH = 0;
  TZORHorzAlign align = aDefaultAlign;
  TRichTextDrawSegments pending;
  // A line can be shifted only once its full width is known. With 100000 available and 40000 used,
  // centring shifts by 30000 and right alignment by 60000; a line wider than the area shifts to
  // the left.
  const auto flush = [&] {
    std::int64_t width = 0;
    for (const TRichTextDrawSegment& s : pending) width += s.Width;
    std::int64_t shift = 0;
    if (align == TZORHorzAlign::haCenter)
      shift = (aMaxWidth - width) / 2;
    else if (align == TZORHorzAlign::haRight)
      shift = aMaxWidth - width;
    for (TRichTextDrawSegment& s : pending) {
      s.bX += shift;
      aDrawSegments.push_back(std::move(s));
    }
    pending.clear();
  };
  const auto advance = [&] { y += num::Round(static_cast<long double>(lineH) * aInterline); };

  bool prevEndedBlank = false;
  // The plain-text position of the first character of the current run.
  std::int32_t plainStart = 0;
  for (const TRichTextParsedSegment& S : aSegments) {
    const TRichTextFormat& F = FormatOf(aFormats, S.FormatIdx);
    align = S.HorzAlign;
    lineH = std::max(lineH, F.FontSize);
    const auto add = [&](const QString& aText, std::int32_t aPlainPos) {
      const std::int32_t w = aMeasure(aText, F);
      pending.push_back({aText, S.FormatIdx, x, y, w, F.FontSize, align, false, aPlainPos, -1});
      x += w;
    };

    bool addedBefore = false;
    // Trailing blanks of a run place nothing by themselves. One is placed here once more text
    // follows on the same line, at the position just before this run.
    if (prevEndedBlank && x > 0) {
      add(QStringLiteral(" "), plainStart - 1);
      addedBefore = true;
    }
    bool addedLead = false;
    if (x > 0 && S.Text.startsWith(QLatin1Char(' ')) && !addedBefore) {
      add(QStringLiteral(" "), plainStart);
      addedLead = true;
    }
    const std::vector<TPart> parts = SplitBlanks(S.Text);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const TPart& w = parts[i];
      if (w.Text.isEmpty()) continue;
      // The leading blank is already placed, so the first word after it must not bring a second
      // one.
      const bool leadWord = i == 1 && parts[0].Text.isEmpty() && addedLead;
      if (i > 0 && x > 0 && !leadWord) {
        // At x 60000, a blank of 3000 and a word of 40000 pass a width of 100000, so the word
        // starts a new line and the blank is not drawn. A word at x 0 is placed however wide it
        // is.
        if (x + aMeasure(QStringLiteral(" "), F) + aMeasure(w.Text, F) > aMaxWidth) {
          flush();
          // Must come before lineH is reset, since it moves down by the height of the finished
          // line.
          advance();
          x = 0;
          lineH = F.FontSize;
          if (y + lineH > aMaxHeight) return;
        } else {
          // Of several blanks only the one right before the word is placed: in "a  b" that is
          // position 2.
          add(QStringLiteral(" "), plainStart + w.Offset - 1);
        }
      }
      add(w.Text, plainStart + w.Offset);
    }
    prevEndedBlank = S.Text.endsWith(QLatin1Char(' '));
    plainStart += static_cast<std::int32_t>(S.Text.size());
    if (S.IsLineBreak) {
      flush();
      advance();
      x = 0;
      lineH = 0;
      // The break counts as one plain character, as in RichPlainText.
      ++plainStart;
      // The next line's fonts are not known yet, so the default height decides whether it fits.
      if (y + aDefaultLineHeight > aMaxHeight) return;
    }
  }
  if (!pending.empty()) flush();
}

// ---------------------------------------------------------------- plain text and positions

std::vector<TRichCharSpan> RichCharSpans(const QString& aMarkup)
{
  // The index in the result is the plain position: "a<B>b" gives 0 to 1 and 4 to 5.
  std::vector<TRichCharSpan> spans;
  for (qsizetype pos = 0; pos < aMarkup.size();) {
    const TToken t = ReadToken(aMarkup, pos);
    pos += t.Len;
    if (PlainWidth(t) != 0)
      spans.push_back({static_cast<std::int32_t>(t.Pos), static_cast<std::int32_t>(t.Pos + t.Len)});
  }
  return spans;
}

// Apply it once only: a second pass would turn "<LT>" into "<LT>LT>".
QString EscapeMarkupText(const QString& aText)
{
  QString out = aText;
  return out.replace(QLatin1Char('<'), QLatin1String("<LT>"));
}

QString RichPlainText(const TRichTextParsedSegments& aSegments)
{
  QString plain;
  for (const TRichTextParsedSegment& s : aSegments) {
    plain += s.Text;
    if (s.IsLineBreak) plain += QLatin1Char('\n');
  }
  return plain;
}

std::int32_t PlainPosToRichPos(const QString& aMarkup, std::int32_t aPlainPos)
{
  if (aPlainPos < 0 || aMarkup.isEmpty()) return 0;
  std::int32_t c = 0;
  qsizetype lastEnd = 0;
  for (qsizetype pos = 0; pos < aMarkup.size();) {
    const TToken t = ReadToken(aMarkup, pos);
    pos += t.Len;
    const int width = PlainWidth(t);
    if (width == 0) continue;
    // In "a<B>b" position 1 gives 4, behind the tag, so text inserted there takes the format of
    // "b".
    if (aPlainPos == c) return static_cast<std::int32_t>(t.Pos);
    ++c;
    lastEnd = t.Pos + t.Len;
    // After a line break the caret stands right behind it.
    if (t.Kind != TTokenKind::Char && aPlainPos == c) return static_cast<std::int32_t>(lastEnd);
  }
  // In "<B>ab</B>" position 2 gives 5, in front of the closing tag, and position 3 gives the full
  // length.
  return static_cast<std::int32_t>(aPlainPos == c ? lastEnd : aMarkup.size());
}

std::int32_t RichPosToPlainPos(const QString& aMarkup, std::int32_t aRichPos)
{
  if (aRichPos <= 0) return 0;
  std::int32_t c = 0;
  for (qsizetype pos = 0; pos < aMarkup.size();) {
    const TToken t = ReadToken(aMarkup, pos);
    pos += t.Len;
    // A token that is only partly covered does not count: in "a<BR>b" markup position 3 is still
    // plain position 1.
    if (pos > aRichPos) break;
    c += PlainWidth(t);
  }
  return c;
}

bool SegmentAtPlainPos(const TRichTextDrawSegments& aSegments, std::int32_t aPlainPos, std::int32_t& aSegIdx,
                       std::int32_t& aPosInSeg)
{
  if (aSegments.empty()) {
    aSegIdx = -1;
    aPosInSeg = 0;
    return false;
  }
  if (aPlainPos <= 0) {
    aSegIdx = 0;
    aPosInSeg = 0;
    return true;
  }
  for (std::size_t i = 0; i < aSegments.size(); ++i) {
    const TRichTextDrawSegment& s = aSegments[i];
    const auto len = static_cast<std::int32_t>(s.Text.size());
    const std::int32_t limit = s.BreakPos >= 0 ? s.BreakPos : s.PlainPos + len;
    // A position on the border of two segments belongs to the end of the earlier one.
    if (aPlainPos <= limit) {
      aSegIdx = static_cast<std::int32_t>(i);
      // The lower bound serves a position in a gap before this segment, which goes to its start.
      aPosInSeg = std::clamp(aPlainPos - s.PlainPos, 0, len);
      return true;
    }
  }
  aSegIdx = static_cast<std::int32_t>(aSegments.size() - 1);
  aPosInSeg = static_cast<std::int32_t>(aSegments.back().Text.size());
  return true;
}
