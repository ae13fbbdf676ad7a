/*
 * Edits rich-text markup held in plain strings, for selections and carets given as plain-text
 * positions. No state is kept between calls: each command maps its positions to markup offsets
 * afresh, through the character spans or PlainPosToRichPos, and then joins a new string from the
 * parts. Commands that report success change the caller's markup only when they return true, while
 * the typing functions return a new string. Positions taken before an edit must be counted again
 * afterwards if the plain text has changed.
 */
#include "items/text/rich_text_commands.h"

#include "items/text/rich_text_markup.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace richcmd {

namespace {

// Tags are recognised in upper and lower case alike.
const Qt::CaseSensitivity kAnyCase = Qt::CaseInsensitive;

// The selection's ends in the markup (see the header) and the three parts
// they cut it into.
struct TCut {
  std::int32_t d = 0;
  std::int32_t f = 0;
  QString before, sel, after;
};

// Cuts at the edges of the selected characters, so tags right beside the selection fall outside
// it. Take a, an open B tag, bc, its close tag and d: the selection 1 to 3 gives d = 4 and f = 6,
// with the open tag at the end of before and the close tag at the start of after.
TCut CutAt(const QString& aMarkup, std::int32_t aStart, std::int32_t aEnd)
{
  TCut c;
  const std::vector<TRichCharSpan> spans = RichCharSpans(aMarkup);
  const auto n = static_cast<std::int32_t>(spans.size());
  if (n == 0) return c;
  const std::int32_t s = std::clamp(aStart, 0, n), e = std::clamp(aEnd, 0, n);
  c.d = s < n ? spans[s].Start : spans[n - 1].End;
  // Never less than d. For an empty selection the character before may end ahead of a tag that d
  // lies behind, and the length of sel would turn negative.
  c.f = std::max(c.d, e > 0 ? spans[e - 1].End : 0);
  c.before = aMarkup.left(c.d);
  c.sel = aMarkup.mid(c.d, c.f - c.d);
  c.after = aMarkup.mid(c.f);
  return c;
}

// True for empty text too, which lets RemoveEmptyTagPairs drop a pair with nothing in it.
bool IsBlank(QStringView aText)
{
  return std::all_of(aText.begin(), aText.end(), [](QChar ch) { return ch.isSpace(); });
}

}  // namespace

std::int32_t CountOccurrences(const QString& aSub, const QString& aText)
{
  // An empty search text would be found again at the same place without end.
  if (aSub.isEmpty()) return 0;
  std::int32_t n = 0;
  for (qsizetype i = aText.indexOf(aSub, 0, kAnyCase); i >= 0; i = aText.indexOf(aSub, i + aSub.size(), kAnyCase))
    ++n;
  return n;
}

bool StartsWithText(const QString& aText, const QString& aPrefix)
{
  return aText.startsWith(aPrefix, kAnyCase);
}

bool EndsWithText(const QString& aText, const QString& aSuffix)
{
  return aText.endsWith(aSuffix, kAnyCase);
}

// True when the last tag starting with aPrefix is closed by the final character of the text,
// whatever value stands between. Any text after the tag makes it false.
bool EndsWithOpenTag(const QString& aText, const QString& aPrefix)
{
  const qsizetype k = aText.lastIndexOf(aPrefix, -1, kAnyCase);
  if (k < 0) return false;
  return aText.indexOf(QLatin1Char('>'), k) == aText.size() - 1;
}

QString RemoveEmptyTagPairs(const QString& aMarkup)
{
  static const std::pair<QLatin1String, QLatin1String> kPairs[] = {{QLatin1String("<B>"), QLatin1String("</B>")},
                                                                   {QLatin1String("<I>"), QLatin1String("</I>")},
                                                                   {QLatin1String("<U>"), QLatin1String("</U>")}};
  QString m = aMarkup;
  for (bool changed = true; changed;) {
    changed = false;
    for (const auto& [open, close] : kPairs) {
      qsizetype k = m.indexOf(open, 0, kAnyCase);
      while (k >= 0) {
        const qsizetype inner = k + open.size();
        const qsizetype c = m.indexOf(close, inner, kAnyCase);
        if (c >= 0 && IsBlank(QStringView(m).mid(inner, c - inner))) {
          // The blanks between the tags are kept; only the tags go.
          m = m.left(k) + m.mid(inner, c - inner) + m.mid(c + close.size());
          changed = true;
          k = m.indexOf(open, k, kAnyCase);
        } else {
          k = m.indexOf(open, k + 1, kAnyCase);
        }
      }
    }
  }
  return m;
}

// Searches backwards for a break tag that ends at or before aPos and returns the offset just after
// it. In ab, a break tag and cd, offset 8 gives 6; without a break the line starts at 0.
std::int32_t RichLineStart(const QString& aMarkup, std::int32_t aPos)
{
  for (std::int32_t n = std::min<std::int32_t>(aPos, static_cast<std::int32_t>(aMarkup.size())); n >= 4; --n)
    if (QStringView(aMarkup).mid(n - 4, 4).compare(QLatin1String("<BR>"), kAnyCase) == 0) return n;
  return 0;
}

// The offset where the next break tag begins, so the tag itself is not part of the line.
std::int32_t RichLineEnd(const QString& aMarkup, std::int32_t aPos)
{
  const qsizetype k = aMarkup.indexOf(QLatin1String("<BR>"), std::max(0, aPos), kAnyCase);
  return static_cast<std::int32_t>(k < 0 ? aMarkup.size() : k);
}

QString StripAlignTags(const QString& aText)
{
  QString s = aText;
  for (const char* tag : {"<L>", "</L>", "<C>", "</C>", "<R>", "</R>"}) s.remove(QLatin1String(tag), kAnyCase);
  return s;
}

// Tries its cases in order, from a pair that encloses the selection, through a selection inside a
// longer run, to plain text that gets a new pair. The two positions may come in either order.
bool ToggleTag(QString& aMarkup, std::int32_t aStart, std::int32_t aEnd, const QString& aOpen, const QString& aClose)
{
  if (aStart == aEnd || aOpen.isEmpty() || aClose.isEmpty()) return false;
  const std::int32_t s = std::min(aStart, aEnd), e = std::max(aStart, aEnd);
  // Refers to the caller's string, so the result is put together in out and assigned only at the
  // end.
  const QString& M = aMarkup;
  const std::int32_t plainLen = static_cast<std::int32_t>(RichCharSpans(M).size());
  const TCut cut = CutAt(M, s, e);
  const std::int32_t d = cut.d, f = cut.f;
  const std::int32_t lo = static_cast<std::int32_t>(aOpen.size()), lc = static_cast<std::int32_t>(aClose.size());
  const auto is = [&](qsizetype aAt, const QString& aTag) {
    return aAt >= 0 && QStringView(M).mid(aAt, aTag.size()).compare(aTag, kAnyCase) == 0;
  };

  QString out;
  bool done = true;
  if (d >= lo && is(d - lo, aOpen) && is(f, aClose)) {
    // The selection is exactly the run of a pair: the pair goes.
    out = M.left(d - lo) + cut.sel + M.mid(f + lc);
  } else if (M.size() >= lo + lc && StartsWithText(M, aOpen) && EndsWithText(M, aClose) && s == 0 && e >= plainLen) {
    out = M.mid(lo, M.size() - lo - lc);
  } else if (cut.sel.size() >= lo + lc && StartsWithText(cut.sel, aOpen) && EndsWithText(cut.sel, aClose)) {
    out = cut.before + cut.sel.mid(lo, cut.sel.size() - lo - lc) + cut.after;
  } else if (CountOccurrences(aClose, cut.before) < CountOccurrences(aOpen, cut.before)) {
    // Inside an open run: its open tag is the last before the selection and
    // its close tag the first after the selection's last character.
    const std::int32_t p1 = static_cast<std::int32_t>(M.lastIndexOf(aOpen, std::max(0, d - 1), kAnyCase));
    const std::int32_t p2 = static_cast<std::int32_t>(M.indexOf(aClose, f, kAnyCase));
    if (p1 < 0 || p2 <= p1 || p1 + lo > d) return false;
    // The run's ends as plain positions. For a run from 2 to 8, the selection 2 to 8 removes the
    // pair, 4 to 6 splits the run in two, 5 to 8 leaves 2 to 5 in it, and 2 to 5 leaves 5 to 8.
    const std::int32_t ps = RichPosToPlainPos(M, p1 + lo), pe = RichPosToPlainPos(M, p2);
    // One character of difference still counts as reaching the run's end, so 3 to 7 in that run
    // also removes the whole pair.
    const bool fromStart = ps >= s || std::abs(s - ps) <= 1;
    const bool toEnd = e >= pe || std::abs(e - pe) <= 1;
    if ((fromStart && toEnd) || (p1 + lo >= d && f >= p2)) {
      out = M.left(p1) + M.mid(p1 + lo, p2 - p1 - lo) + M.mid(p2 + lc);
    } else if (ps < s && std::abs(s - ps) > 1) {
      if (e < pe && std::abs(e - pe) > 1) {
        out = M.left(d) + aClose + cut.sel + aOpen + M.mid(f);
      } else {
        // The run ends with the selection: it closes before it instead. The
        // text up to the old close tag stays, now outside the run.
        out = M.left(d) + aClose + M.mid(d, p2 - d) + M.mid(p2 + lc);
      }
    } else {
      // The run starts with the selection: it opens after it instead.
      out = M.left(p1) + M.mid(p1 + lo, f - p1 - lo) + aOpen + M.mid(f);
    }
  } else if (EndsWithText(cut.before, aOpen) || StartsWithText(cut.after, aClose) ||
             cut.sel.contains(aOpen, kAnyCase) || cut.sel.contains(aClose, kAnyCase)) {
    // A selection that holds or touches such a tag without matching a case above is left as it is;
    // another pair would overlap the existing one.
    done = false;
  } else {
    out = cut.before + aOpen + cut.sel + aClose + cut.after;
  }
  if (!done) return false;
  // Must come before the comparison: a B pair put around a selected blank is taken out again here,
  // and the call then reports no change.
  out = RemoveEmptyTagPairs(out);
  if (out == aMarkup) return false;
  aMarkup = out;
  return true;
}

bool ApplyColorTag(QString& aMarkup, std::int32_t aStart, std::int32_t aEnd, TAlphaColor aColor, const QString& aName)
{
  if (aStart == aEnd) return false;
  const std::int32_t s = std::min(aStart, aEnd), e = std::max(aStart, aEnd);
  const TCut cut = CutAt(aMarkup, s, e);
  // The top byte is dropped and the rest written as six upper-case digits: 0xFF00A0FF gives
  // 00A0FF.
  const QString rgb = QStringLiteral("%1").arg(aColor & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
  const QString prefix = QLatin1Char('<') + aName + QLatin1Char(':');
  const QString open = prefix + rgb + QLatin1Char('>');
  const QString close = QStringLiteral("</") + aName + QLatin1Char('>');
  // The prefix stops at the colon, so an open run of the same name counts whatever its colour.
  // Inside such a run nothing is changed.
  if (CountOccurrences(close, cut.before) < CountOccurrences(prefix, cut.before)) return false;
  if (EndsWithOpenTag(cut.before, prefix) && StartsWithText(cut.after, close)) return false;
  aMarkup = cut.before + open + cut.sel + close + cut.after;
  return true;
}

bool SetLineAlign(QString& aMarkup, std::int32_t aPos, std::int32_t aAlign)
{
  static const char* const kTags[] = {"L", "C", "R"};
  if (aAlign < 0 || aAlign > 2 || aMarkup.isEmpty()) return false;
  const QString name = QLatin1String(kTags[aAlign]);
  const QString& M = aMarkup;
  const std::int32_t b = std::clamp(PlainPosToRichPos(M, aPos), 0, static_cast<std::int32_t>(M.size()));
  const std::int32_t from = RichLineStart(M, b);
  std::int32_t to = RichLineEnd(M, b);
  if (to < from) to = static_cast<std::int32_t>(M.size());
  // Old alignment tags within the line are removed first, so the new pair does not nest with them.
  // The break tags on either side stay outside the pair.
  aMarkup = M.left(from) + QLatin1Char('<') + name + QLatin1Char('>') + StripAlignTags(M.mid(from, to - from)) +
            QStringLiteral("</") + name + QLatin1Char('>') + M.mid(to);
  return true;
}

QString FontNameOpenTag(const QString& aName)
{
  return QStringLiteral("<FN:") + aName + QLatin1Char('>');
}

QString FontSizeOpenTag(std::int32_t aSizeMM)
{
  // Millimetres become micrometres, so 5 gives 5000; widening before the product keeps a large
  // size from overflowing.
  return QStringLiteral("<FS:") + QString::number(static_cast<std::int64_t>(aSizeMM) * 1000) + QLatin1Char('>');
}

// ---------------------------------------------------------------- typing

QString RemovePlainRange(const QString& aMarkup, std::int32_t aStart, std::int32_t aEnd)
{
  const std::vector<TRichCharSpan> spans = RichCharSpans(aMarkup);
  const auto n = static_cast<std::int32_t>(spans.size());
  const std::int32_t lo = std::clamp(std::min(aStart, aEnd), 0, n), hi = std::clamp(std::max(aStart, aEnd), 0, n);
  // Also covers empty markup and a range wholly past the end, so spans[lo] exists below.
  if (lo == hi) return aMarkup;
  QString out = aMarkup.left(spans[lo].Start);
  for (std::int32_t i = lo; i < hi; ++i) {
    // The tags between this character and the next stay.
    const std::int32_t next = i + 1 < n ? spans[i + 1].Start : static_cast<std::int32_t>(aMarkup.size());
    out += aMarkup.mid(spans[i].End, next - spans[i].End);
  }
  // When the range reaches the last character, the loop has already copied the rest of the markup.
  if (hi < n) out += aMarkup.mid(spans[hi].Start);
  return RemoveEmptyTagPairs(out);
}

QString InsertPlainText(const QString& aMarkup, std::int32_t aPos, const QString& aText)
{
  const std::int32_t r = std::clamp(PlainPosToRichPos(aMarkup, aPos), 0, static_cast<std::int32_t>(aMarkup.size()));
  // Escaping keeps typed characters from being read as tags.
  return aMarkup.left(r) + EscapeMarkupText(aText) + aMarkup.mid(r);
}

QString InsertLineBreak(const QString& aMarkup, std::int32_t aPos)
{
  const std::int32_t r = std::clamp(PlainPosToRichPos(aMarkup, aPos), 0, static_cast<std::int32_t>(aMarkup.size()));
  return aMarkup.left(r) + QStringLiteral("<BR>") + aMarkup.mid(r);
}

QString PlainTextOf(const QString& aMarkup)
{
  TRichTextFormats formats;
  TRichTextParsedSegments segments;
  // Default settings are enough, since only the text of the segments is used and the formats are
  // discarded.
  ParseMarkup(aMarkup, TRichTextDefaults{}, false, formats, segments);
  return RichPlainText(segments);
}

}  // namespace richcmd
