/*
 * Reads a Gantt chart from text in one of three notations into a list of top-level tasks; only the
 * line notation nests subtasks under them. The text overload of Parse empties the parser, checks
 * the size and picks a reader: the "@startgantt" marker first, then a "gantt" header line, else
 * the line notation. Each reader goes line by line, adds to FElements and ends in
 * RefuseTasksOutOfRange, which drops what the largest sheet cannot hold. Dates are day serials in
 * which 0 means unset, and costs are fixed-point with four decimals. The value readers write their
 * result only on success, so a field keeps its former value when its text cannot be read; bad
 * numbers and colours are also noted in FDiagnostics, unreadable dates mostly are not.
 */
#include "import/gantt_parser.h"

#include "foundation/colors.h"
#include "import/diagram_regex.h"

#include <QRegularExpressionMatch>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

// ---------------------------------------------------------------- dates and numbers

namespace {

// Day 0 of the serials: 1 January 1900 is 2 and 1 January 2024 is 45292. Because 0 also marks an
// unset date, this very day cannot be told from no date.
const QDate kGanttEpoch(1899, 12, 30);

constexpr const char* kGanttBadColor = "GANTT_BAD_COLOR";
constexpr const char* kGanttBadNumber = "GANTT_BAD_NUMBER";
constexpr const char* kGanttOutOfRange = "GANTT_OUT_OF_RANGE";
constexpr const char* kGanttColorMessage = "The colour was not recognized and was ignored.";
constexpr const char* kGanttNumberMessage = "The number was not recognized and was ignored.";
constexpr const char* kGanttRangeMessage = "The task reaches too far beyond the chart's start to be drawn and was left out.";

// An integer of optional sign and decimal digits only (no blanks, no
// grouping), within 32 bits.
bool GanttInteger(QStringView aText, std::int32_t& aValue)
{
  if (aText.isEmpty()) return false;
  qsizetype i = 0;
  const bool negative = aText[0] == u'-';
  if (aText[0] == u'-' || aText[0] == u'+') ++i;
  // A sign alone is no number.
  if (i == aText.size()) return false;
  std::int64_t value = 0;
  for (; i < aText.size(); ++i) {
    const char16_t c = aText[i].unicode();
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
    // Lets 2147483648 through, one more than the largest value, because "-2147483648" needs it.
    // Stopping here also keeps the 64-bit accumulator from overflowing, however many digits
    // follow.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
  }
  if (negative) value = -value;
  // Catches the one value the loop let through without a minus sign: "2147483648".
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return false;
  aValue = static_cast<std::int32_t>(value);
  return true;
}

// A length in days: an integer as GanttInteger reads it, or digits (a plus
// sign allowed) too many for 32 bits, which stand for the longest length
// there is. No chart holds that, so the task is left out with a note at its
// line, never drawn some other length.
bool GanttDays(QStringView aText, std::int32_t& aValue)
{
  if (GanttInteger(aText, aValue)) return true;
  // A minus sign is not taken off, so a negative number too long for 32 bits fails the digit test
  // and is refused, not turned into the longest length.
  const QStringView digits = aText.startsWith(u'+') ? aText.sliced(1) : aText;
  if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
    return false;
  // "3000000000" becomes 2147483647, which RefuseTasksOutOfRange then finds too long for a chart.
  aValue = std::numeric_limits<std::int32_t>::max();
  return true;
}

// Three integer parts of a date separated by "-", in the order the caller
// names; a valid date of the years 1 to 9999.
bool GanttDateParts(const QString& aText, int aYear, int aMonth, int aDay, TGanttDate& aDate)
{
  // The separator is also the minus sign, so a negative part such as in "-5-1-2" makes a fourth
  // piece and the text is refused.
  const QStringList parts = aText.split(u'-');
  if (parts.size() != 3) return false;
  std::int32_t v[3] = {};
  for (int i = 0; i < 3; ++i)
    if (!GanttInteger(parts[i], v[i])) return false;
  // The arguments are positions in the text: with 2, 1, 0 the text "05-03-2024" gives year 2024,
  // month 3, day 5. The number of digits is not checked, so "5-3-2024" reads the same.
  const int year = v[aYear], month = v[aMonth], day = v[aDay];
  if (year < 1 || year > 9999 || !QDate::isValid(year, month, day)) return false;
  aDate = GanttDateSerial(QDate(year, month, day));
  return true;
}

// The line notation's "dd-mm-yyyy".
bool GanttDayMonthYear(const QString& aText, TGanttDate& aDate) { return GanttDateParts(aText.trimmed(), 2, 1, 0, aDate); }

// An amount with "." as decimal separator, to four decimals (a fifth and
// later digits round, halves to even), within the range of the fixed-point
// type.
bool GanttCurrency(QStringView aText, TGanttCurrency& aValue)
{
  aText = aText.trimmed();
  if (aText.isEmpty()) return false;
  qsizetype i = 0;
  const bool negative = aText[0] == u'-';
  if (aText[0] == u'-' || aText[0] == u'+') ++i;
  // The amount is kept in ten-thousandths, so the whole part may use only the range divided by
  // 10000.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10000;
  std::int64_t whole = 0, fraction = 0;
  int fractionDigits = 0, digits = 0;
  bool point = false, roundUp = false, half = false, sticky = false;
  for (; i < aText.size(); ++i) {
    const char16_t c = aText[i].unicode();
    if (c == u'.' && !point) {
      point = true;
      continue;
    }
    if (c < u'0' || c > u'9') return false;
    ++digits;
    const int d = c - u'0';
    if (!point) {
      whole = whole * 10 + d;
      if (whole > kLimit) return false;
    } else if (fractionDigits < 4) {
      fraction = fraction * 10 + d;
      ++fractionDigits;
    } else if (fractionDigits == 4) {
      // The fifth decimal is only remembered here; whether it rounds up may depend on the digits
      // still to come and on the last digit kept.
      roundUp = d > 5;
      half = d == 5;
      ++fractionDigits;
    } else if (d != 0) {
      sticky = true;
    }
  }
  // Refuses a sign or a point without any digit.
  if (digits == 0) return false;
  // Pads to four decimals: "1.5" has fraction 5 after one digit, which becomes 5000, so the value
  // is 15000.
  for (int k = std::min(fractionDigits, 4); k < 4; ++k) fraction *= 10;
  std::int64_t value = whole * 10000 + fraction;
  // An exact half goes to the even neighbour: "1.00005" stays 10000 and "1.00015" goes from 10001
  // to 10002. A non-zero digit after the 5 makes it more than half, so "1.000051" gives 10001.
  if (roundUp || (half && (sticky || (value % 2) != 0))) ++value;
  if (value < 0) return false;
  aValue = negative ? -value : value;
  return true;
}

// "#AARRGGBB", "#RRGGBB" (opaque) or a colour name, with or without "#".
bool GanttColor(const QString& aText, TAlphaColor& aColor)
{
  QString text = aText.trimmed();
  const bool hash = text.startsWith(u'#');
  if (hash) text.remove(0, 1);
  if (text.isEmpty()) return false;
  bool hex = true;
  // The whole text is tested before converting, so toUInt below cannot fail: at most eight
  // hexadecimal digits fit 32 bits.
  for (const QChar c : text) hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
  if (hex && (text.size() == 8 || text.size() == 6)) {
    const auto value = static_cast<TAlphaColor>(text.toUInt(nullptr, 16));
    aColor = text.size() == 8 ? value : (0xFF000000u | value);
    return true;
  }
  // Hexadecimal digits of another count are no colour, not a number either.
  if (hash && hex) return false;
  // Read into a local so that aColor stays as it was when the name is unknown.
  TAlphaColor named = 0;
  if (!TextToAlphaColor(text, named)) return false;
  aColor = named;
  return true;
}

// The text between the first ":" and the first "]" after it (the rest of
// the token when there is no "]").
QString GanttAttributeValue(const QString& aToken)
{
  const qsizetype colon = aToken.indexOf(u':');
  if (colon < 0) return {};
  // The search starts after the colon, so "[Duration:5]" gives "5" and an earlier "]" does not
  // matter.
  const qsizetype close = aToken.indexOf(u']', colon + 1);
  return close < 0 ? aToken.mid(colon + 1) : aToken.mid(colon + 1, close - colon - 1);
}

TGanttCurrency GanttSaturatingAdd(TGanttCurrency a, TGanttCurrency b)
{
  TGanttCurrency sum = 0;
  // A sum can overflow only when both amounts have the same sign, so the sign of b tells which end
  // of the range to stop at.
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<TGanttCurrency>::max() : std::numeric_limits<TGanttCurrency>::min();
  return sum;
}

}  // namespace

TGanttDate GanttDateSerial(const QDate& aDate) { return static_cast<TGanttDate>(kGanttEpoch.daysTo(aDate)); }

QDate GanttSerialDate(TGanttDate aSerial)
{
  if (!std::isfinite(aSerial)) return {};
  // Rounds down and does not cut towards zero, so a serial before day 0 with a fraction stays on
  // its own day: -0.5 is 29 December 1899.
  return kGanttEpoch.addDays(static_cast<qint64>(std::floor(aSerial)));
}

// The distance in whole days without sign, so the order of the arguments does not matter. A part
// of a day is dropped (2.5 gives 2), and a distance that is not finite counts as 0. The upper cap
// keeps the conversion to an integer defined.
std::int64_t GanttDaysBetween(TGanttDate a, TGanttDate b)
{
  const long double d = std::fabs(static_cast<long double>(a) - static_cast<long double>(b));
  if (!std::isfinite(d)) return 0;
  // A hair over to absorb the serials' rounding (0.99999999 days is a day).
  return static_cast<std::int64_t>(std::min<long double>(d + 1e-9L, 1e15L));
}

bool ParseGanttDate(const QString& aText, TGanttDate& aDate)
{
  QString text = aText.trimmed();
  // With the slashes turned into dashes, "2024/03/05" and "2024-03-05" take the same path, year
  // first.
  text.replace(u'/', u'-');
  return GanttDateParts(text, 0, 1, 2, aDate);
}

// ---------------------------------------------------------------- tasks

TGanttCurrency TGanttElement::GetTotalCost() const
{
  TGanttCurrency total = FCost;
  // Goes down through the subtasks of subtasks, each adding its own cost. The sum stops at the
  // ends of the range instead of wrapping round.
  for (const auto& sub : FSubTasks) total = GanttSaturatingAdd(total, sub->GetTotalCost());
  return total;
}

TGanttParser::TGanttParser(TGanttClock aClock) : FClock(std::move(aClock)) {}

TGanttDate TGanttParser::Today() const
{
  // The clock given by the caller replaces the system's date, which makes charts with undated
  // tasks repeatable. An invalid date from it becomes 0, that is, unset.
  const QDate today = FClock ? FClock() : QDate::currentDate();
  return today.isValid() ? GanttDateSerial(today) : 0;
}

void TGanttParser::Warn(std::int32_t aLine, const char* aCode, const char* aMessage, const QString& aSource)
{
  FDiagnostics.push_back({TZORDiagramDiagnosticSeverity::dsWarning, aLine, QString::fromLatin1(aCode),
                          QString::fromLatin1(aMessage), aSource});
}

std::int64_t TGanttParser::GetTotalDuration() const
{
  std::int64_t total = 0;
  // Adds the top-level tasks only; unlike the total cost, the lengths of subtasks are not counted.
  for (const auto& e : FElements) total += e->Duration();
  return total;
}

TGanttCurrency TGanttParser::GetTotalCost() const
{
  TGanttCurrency total = 0;
  for (const auto& e : FElements) total = GanttSaturatingAdd(total, e->GetTotalCost());
  return total;
}

TGanttDate TGanttParser::GetMinStartDate() const
{
  // An unset start (0) is no date: it would put the chart's origin in 1899.
  TGanttDate result = kGanttMaxDate;
  for (const auto& e : FElements)
    if (e->StartDate() != 0) result = std::min(result, e->StartDate());
  // Without any dated task this is kGanttMaxDate. Callers put undated tasks at this origin, so
  // their distance from it is 0 in that case too.
  return result;
}

TGanttDate TGanttParser::GetMaxEndDate() const
{
  TGanttDate result = 0;
  for (const auto& e : FElements) result = std::max(result, e->EndDate());
  return result;
}

void TGanttParser::Parse(const QString& aInput)
{
  // Cleared before the size check, so a text refused there leaves an empty chart and not the tasks
  // of the one read before. The index goes together with the elements because it points into them.
  FElements.clear();
  FTaskIndex.clear();
  FIndexedTasks = 0;
  FTitle.clear();
  FDiagnostics.clear();
  CheckDiagramTextSize(aInput);
  static const TZORDiagRegex mermaidHeader(R"(^\s*gantt\b)", TZORDiagRegex::IgnoreCase | TZORDiagRegex::MultiLine);
  // The marker counts anywhere in the text and in this exact case, and it wins over a "gantt"
  // header line. That header may stand on any line, since the pattern is matched per line.
  if (aInput.contains(QLatin1String("@startgantt")))
    ParsePlantUMLGantt(aInput);
  else if (mermaidHeader.Contains(aInput))
    ParseMermaid(aInput);
  else
    Parse(SplitDiagramLines(aInput));
}

void TGanttParser::RefuseTasksOutOfRange()
{
  // Day counts grow without bound when tasks chain (each starting where
  // the last ends), the project start moves on by D+n again and again, or
  // a date lies centuries from the others: a bar drawn that far would stand
  // beyond the largest sheet, cut off by it. Leaving a task out never moves
  // another beyond: the origin can only move later, towards every task
  // that stays.
  const TGanttDate origin = GetMinStartDate();
  const auto fits = [origin](const TGanttElement& e) {
    const TGanttDate start = e.FStartDate != 0 ? e.FStartDate : origin;
    // Undated tasks, milestones and zero lengths are measured as at least one day. The layout's
    // own checks fix the limit at 214747 days: a task starting 214746 days after the origin fits
    // with a length of 1 and is left out with 2.
    const std::int64_t length = e.FIsMilestone ? 1 : std::max<std::int64_t>(e.FDuration, 1);
    return GanttDaysBetween(start, origin) + length <= kGanttMaxChartDays;
  };
  // Stable, because the order of the tasks is the order of the rows, and because the notes below
  // should follow the order of the tasks left out.
  auto kept = std::stable_partition(FElements.begin(), FElements.end(),
                                    [&fits](const auto& e) { return fits(*e); });
  const auto rows = static_cast<std::int64_t>(kept - FElements.begin());
  // With nothing to leave out, the elements and the index over them stay untouched.
  if (kept == FElements.end() && rows <= kGanttMaxChartRows) return;
  for (auto it = kept; it != FElements.end(); ++it) Warn((*it)->FLine, kGanttOutOfRange, kGanttRangeMessage, (*it)->FName);
  // A row a task: the rows below the largest sheet go, with one note at the
  // first of them.
  if (rows > kGanttMaxChartRows) {
    const auto beyond = FElements.begin() + kGanttMaxChartRows;
    const TGanttElement& first = **beyond;
    FDiagnostics.push_back({TZORDiagramDiagnosticSeverity::dsWarning, first.FLine, QString::fromLatin1(kGanttOutOfRange),
                            QStringLiteral("The chart has more tasks than the largest sheet holds: this task and the "
                                           "%1 after it were left out.")
                                .arg(kept - beyond - 1),
                            first.FName});
    kept = beyond;
  }
  // The notes of this method come after those made while reading, so the list is put back in line
  // order. Notes on the same line keep the order in which they were made.
  std::stable_sort(FDiagnostics.begin(), FDiagnostics.end(),
            [](const TZORDiagramDiagnostic& a, const TZORDiagramDiagnostic& b) { return a.Line < b.Line; });
  // Only top-level tasks are measured; one that goes takes its subtasks with it.
  FElements.erase(kept, FElements.end());
  // The index holds plain pointers, some of which may now point to destroyed tasks. Emptying it
  // and setting the count back makes the next lookup build it anew from the first element.
  FTaskIndex.clear();
  FIndexedTasks = 0;
}

// ---------------------------------------------------------------- line notation

void TGanttParser::Parse(const QStringList& aInput)
{
  // Nothing is cleared here: called directly, this overload adds to the tasks already held.
  static const QString kHeader = QStringLiteral("Quvarelin:Gantt:");
  // Stays valid while FElements grows, because the list moves the owning pointers and not the
  // tasks themselves.
  TGanttElement* top = nullptr;
  for (qsizetype n = 0; n < aInput.size(); ++n) {
    const QString line = aInput[n].trimmed();
    const auto lineNo = static_cast<std::int32_t>(std::min<qsizetype>(n + 1, std::numeric_limits<std::int32_t>::max()));
    if (line.startsWith(kHeader)) {
      FTitle = line.mid(kHeader.size());
      continue;
    }
    int level = 0;
    // The order of these tests does not matter: the ">" stands at a different place in each arrow,
    // so no arrow begins with another. Three and four dashes both mean the third level.
    if (line.startsWith(QLatin1String("--->")) || line.startsWith(QLatin1String("---->")))
      level = 3;
    else if (line.startsWith(QLatin1String("-->")))
      level = 2;
    else if (line.startsWith(QLatin1String("->")))
      level = 1;
    if (level == 0) continue;
    // Orphans (a subtask without its parent) are dropped.
    if (level == 2 && top == nullptr) continue;
    if (level == 3 && (top == nullptr || top->FSubTasks.empty())) continue;
    auto task = std::make_unique<TGanttElement>();
    task->FLine = lineNo;
    FillGanttElement(*task, line, lineNo);
    if (level == 1) {
      top = task.get();
      FElements.push_back(std::move(task));
    } else if (level == 2) {
      top->FSubTasks.push_back(std::move(task));
    } else {
      // Goes under the latest second-level task of the latest top-level one; the check for orphans
      // made sure that both exist.
      top->FSubTasks.back()->FSubTasks.push_back(std::move(task));
    }
  }
  RefuseTasksOutOfRange();
}

void TGanttParser::FillGanttElement(TGanttElement& aTask, const QString& aLine, std::int32_t aLine1)
{
  QString spaced = aLine;
  spaced.replace(u'\t', u' ');
  // Attributes are told apart by blanks, so a value cannot hold one: it would be cut into two
  // tokens.
  const QStringList tokens = spaced.split(u' ', Qt::SkipEmptyParts);
  if (!tokens.isEmpty()) aTask.FAlias = tokens[0];
  if (tokens.size() > 1) aTask.FName = tokens[1];
  bool hasDuration = false;
  std::int32_t duration = 0;
  // Tokens count by place: the first (with its arrow) is the alias, the second the name, the third
  // is not read. Attributes may follow in any order.
  for (qsizetype i = 3; i < tokens.size(); ++i) {
    const QString& t = tokens[i];
    if (t.startsWith(QLatin1String("[StartDate:"))) {
      GanttDayMonthYear(GanttAttributeValue(t), aTask.FStartDate);
    } else if (t.startsWith(QLatin1String("[EndDate:"))) {
      GanttDayMonthYear(GanttAttributeValue(t), aTask.FEndDate);
    } else if (t.startsWith(u'#')) {
      if (!GanttColor(t, aTask.FColor)) Warn(aLine1, kGanttBadColor, kGanttColorMessage, t);
    } else if (t.startsWith(QLatin1String("[Priority:"))) {
      aTask.FPriority = GanttAttributeValue(t);
    } else if (t.startsWith(QLatin1String("[Risk:"))) {
      aTask.FRisk = GanttAttributeValue(t);
    } else if (t.startsWith(QLatin1String("[Critical"))) {
      aTask.FIsCritical = true;
    } else if (t.startsWith(QLatin1String("[Cost:"))) {
      if (!GanttCurrency(GanttAttributeValue(t), aTask.FCost)) Warn(aLine1, kGanttBadNumber, kGanttNumberMessage, t);
    } else if (t.startsWith(QLatin1String("[Duration:"))) {
      std::int32_t value = 0;
      // Zero is a valid length here; a negative one is noted like an unreadable number.
      if (GanttDays(GanttAttributeValue(t).trimmed(), value) && value >= 0) {
        duration = value;
        hasDuration = true;
      } else {
        Warn(aLine1, kGanttBadNumber, kGanttNumberMessage, t);
      }
    }
  }
  // Both dates give the length; with one of them missing, the distance to
  // the unset date would be some 45,000 days: the given duration (or none)
  // stands instead.
  if (aTask.FStartDate != 0 && aTask.FEndDate != 0)
    aTask.FDuration = static_cast<std::int32_t>(
        std::min<std::int64_t>(GanttDaysBetween(aTask.FStartDate, aTask.FEndDate), std::numeric_limits<std::int32_t>::max()));
  else
    aTask.FDuration = hasDuration ? duration : 0;
}

// ---------------------------------------------------------------- Mermaid-like notation

void TGanttParser::ParseMermaid(const QString& aInput)
{
  static const TZORDiagRegex loneDuration(R"(^\d+d$)", TZORDiagRegex::IgnoreCase);
  // Compared as the beginning of a line, ignoring case, so "dateFormat YYYY-MM-DD" is passed over
  // together with its value.
  static const char* const kSkipped[] = {"gantt", "dateFormat", "axisFormat", "excludes", "todayMarker"};
  const QStringList lines = SplitDiagramLines(aInput);
  QString section;
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const QString line = lines[n].trimmed();
    const auto lineNo = static_cast<std::int32_t>(std::min<qsizetype>(n + 1, std::numeric_limits<std::int32_t>::max()));
    if (line.startsWith(QLatin1String("title "))) {
      FTitle = line.mid(6);
      continue;
    }
    if (line.startsWith(QLatin1String("section "))) {
      section = line.mid(8);
      continue;
    }
    if (line.isEmpty()) continue;
    if (std::any_of(std::begin(kSkipped), std::end(kSkipped),
                    [&line](const char* k) { return line.startsWith(QLatin1String(k), Qt::CaseInsensitive); }))
      continue;
    QStringList parts = line.split(u':');
    if (parts.size() < 2) continue;
    auto task = std::make_unique<TGanttElement>();
    task->FLine = lineNo;
    task->FName = parts[0].trimmed();
    task->FSection = section;
    // Only the text between the first and the second colon is read.
    const QString spec = parts[1].trimmed();
    const QStringList items = spec.split(u',');
    // Splitting keeps empty parts, so there is a first item even when nothing follows the colon.
    task->FAlias = items[0].trimmed();
    task->FIsMilestone = task->FAlias.compare(QLatin1String("milestone"), Qt::CaseInsensitive) == 0;
    QString durationItem;
    if (items.size() >= 2) {
      // The start is the item before the last. "Build :a1, 2024-01-05, 3d" gets alias "a1", start
      // 45296 and end 45299. In "Build :a1, 3d" that item is "a1", which is no date, so the start
      // stays unset and is filled in below.
      ParseGanttDate(items[items.size() - 2].trimmed(), task->FStartDate);
      durationItem = items.back().trimmed();
    } else if (loneDuration.Contains(task->FAlias, lineNo)) {
      // A lone "24d": the length, the task following the previous one.
      durationItem = task->FAlias;
    }
    // With two or more items, an empty last one still goes through, so that the missing length is
    // noted. A single item that is no length is just an alias.
    if (!durationItem.isEmpty() || items.size() >= 2) {
      QString digits = durationItem;
      // Only days are understood: "3d" leaves "3", while "2w" stays as it is and is noted as a bad
      // number.
      digits.remove(QChar(u'd'), Qt::CaseInsensitive);
      std::int32_t value = 0;
      if (GanttDays(digits, value))
        task->FDuration = value;
      else
        Warn(lineNo, kGanttBadNumber, kGanttNumberMessage, durationItem);
    }
    // Zero, negative and unread lengths become one day, also for milestones, so the end lies after
    // the start.
    task->FDuration = std::max(task->FDuration, 1);
    // Must come before the task is added, while the last element is still the previous one. Two
    // undated tasks of 3d and 2d run from today to day 3 and from day 3 to day 5, even across
    // sections.
    if (task->FStartDate == 0) task->FStartDate = FElements.empty() ? Today() : FElements.back()->FEndDate;
    task->FEndDate = task->FStartDate + task->FDuration;
    FElements.push_back(std::move(task));
  }
  RefuseTasksOutOfRange();
}

// ---------------------------------------------------------------- sentence notation

TGanttElement* TGanttParser::FindGanttElement(const QString& aReference)
{
  QString ref = aReference.trimmed();
  if (ref.startsWith(u'[')) ref.remove(0, 1);
  if (ref.endsWith(u']')) ref.chop(1);
  // Folding maps every character to the one that a comparison ignoring
  // case sees, so equal keys are exactly the texts that compare equal.
  // Tasks added since the last look are taken in first, in order: a key
  // keeps the first task that has it as alias or name.
  for (; FIndexedTasks < FElements.size(); ++FIndexedTasks) {
    // Safe to keep across additions, since each task has its own allocation. A task's alias and
    // name must not change once it is indexed, or it would still be found under the old key.
    TGanttElement* e = FElements[FIndexedTasks].get();
    for (const QString* key : {&e->FAlias, &e->FName})
      if (const QString folded = key->toCaseFolded(); !FTaskIndex.contains(folded)) FTaskIndex.insert(folded, e);
  }
  return FTaskIndex.value(ref.toCaseFolded(), nullptr);
}

TGanttElement& TGanttParser::FindOrAddGanttTask(const QString& aName, const QString& aAlias, std::int32_t aLine)
{
  // An existing task is returned as it is: neither its name nor its alias is replaced by the ones
  // given here.
  if (TGanttElement* e = FindGanttElement(aAlias)) return *e;
  if (TGanttElement* e = FindGanttElement(aName)) return *e;
  auto task = std::make_unique<TGanttElement>();
  task->FName = aName;
  task->FAlias = aAlias;
  task->FColor = 0xFF87CEEB;
  task->FLine = aLine;
  FElements.push_back(std::move(task));
  // The reference outlives later additions, which move only the owning pointers.
  return *FElements.back();
}

bool TGanttParser::ReadCount(const QString& aDigits, std::int32_t& aValue, std::int32_t aLine, const QString& aSource)
{
  // Unlike ReadLength, a number beyond 32 bits is refused here and noted; aValue then stays
  // unchanged.
  if (GanttInteger(aDigits, aValue)) return true;
  Warn(aLine, kGanttBadNumber, kGanttNumberMessage, aSource);
  return false;
}

bool TGanttParser::ReadLength(const QString& aDigits, std::int64_t aFactor, std::int32_t& aValue, std::int32_t aLine,
                              const QString& aSource)
{
  std::int32_t value = 0;
  if (!GanttDays(aDigits, value)) {
    Warn(aLine, kGanttBadNumber, kGanttNumberMessage, aSource);
    return false;
  }
  // Multiplied in 64 bits and then capped: 400000000 weeks would be 2800000000 days and become
  // 2147483647, which is later left out as out of range.
  aValue = static_cast<std::int32_t>(
      std::min<std::int64_t>(std::int64_t{value} * aFactor, std::numeric_limits<std::int32_t>::max()));
  return true;
}

bool TGanttParser::ParsePlantUMLDate(const QString& aText, TGanttDate& aDate, std::int32_t aLine)
{
  static const TZORDiagRegex relative(R"(^D\+(\d+)$)", TZORDiagRegex::IgnoreCase);
  const QString text = aText.trimmed();
  if (ParseGanttDate(text, aDate)) return true;
  const QRegularExpressionMatch m = relative.Match(text, aLine);
  if (!m.hasMatch()) return false;
  std::int32_t days = 0;
  if (!ReadCount(m.captured(1), days, aLine, text)) return false;
  // Counts from the project start known at this line: with 1 January 2024, "D+5" is 6 January. A
  // "Project starts" line further down does not move dates already read.
  aDate = FProjectStart + days;
  return true;
}

void TGanttParser::ApplyTaskSentence(TGanttElement& aTask, const QString& aRest, std::int32_t aLine)
{
  using R = TZORDiagRegex;
  // These patterns search anywhere in the rest of the sentence, so one line can give a length, a
  // start and a colour together.
  static const R weeks(R"(\b(?:requires|lasts)\s+(\d+)\s+weeks?)", R::IgnoreCase);
  static const R days(R"(\b(?:requires|lasts)\s+(\d+)\s+days?)", R::IgnoreCase);
  static const R starts(R"(\bstarts(?:\s+at)?\s+(\d{4}[-/]\d{2}[-/]\d{2}|D\+\d+))", R::IgnoreCase);
  static const R ends(R"(\bends(?:\s+at)?\s+(\d{4}[-/]\d{2}[-/]\d{2}|D\+\d+))", R::IgnoreCase);
  static const R startsAtTask(R"(\bstarts\s+at\s+\[([^\]]+)\]'s\s+(start|end))", R::IgnoreCase);
  static const R happens(R"(\bhappens(?:\s+at)?\s+(.+)$)", R::IgnoreCase);
  static const R taskPoint(R"(^\[([^\]]+)\]'s\s+(start|end)$)", R::IgnoreCase);
  static const R complete(R"(\bis\s+(\d+)%\s+complete(?:d)?)", R::IgnoreCase);
  static const R colored(R"(\bis\s+colored\s+in\s+([#\w]+))", R::IgnoreCase);

  // Kept to see at the end whether this sentence changed the task's place or length.
  const TGanttDate start = aTask.FStartDate, end = aTask.FEndDate;
  const std::int32_t duration = aTask.FDuration;

  // The start or end of another task ("start" in any case: its start).
  const auto pointOf = [this](const QRegularExpressionMatch& m, TGanttDate& aDate) {
    const TGanttElement* other = FindGanttElement(m.captured(1));
    if (other == nullptr) return false;
    // Copies the date as it stands now; if the other task moves later, this one does not follow.
    aDate = m.captured(2).compare(QLatin1String("start"), Qt::CaseInsensitive) == 0 ? other->FStartDate
                                                                                     : other->FEndDate;
    return true;
  };

  // The lengths are read before the starts, because a start at another task's point adds the
  // length to get the end. "requires 2 weeks" gives 14.
  if (const auto m = weeks.Match(aRest, aLine); m.hasMatch()) ReadLength(m.captured(1), 7, aTask.FDuration, aLine, m.captured(0));
  if (const auto m = days.Match(aRest, aLine); m.hasMatch()) ReadLength(m.captured(1), 1, aTask.FDuration, aLine, m.captured(0));
  if (const auto m = starts.Match(aRest, aLine); m.hasMatch()) ParsePlantUMLDate(m.captured(1), aTask.FStartDate, aLine);
  if (const auto m = ends.Match(aRest, aLine); m.hasMatch()) ParsePlantUMLDate(m.captured(1), aTask.FEndDate, aLine);
  if (const auto m = startsAtTask.Match(aRest, aLine); m.hasMatch() && pointOf(m, aTask.FStartDate))
    aTask.FEndDate = aTask.FStartDate + aTask.FDuration;
  if (const auto m = happens.Match(aRest, aLine); m.hasMatch()) {
    aTask.FIsMilestone = true;
    aTask.FDuration = 0;
    const QString when = m.captured(1).trimmed();
    const auto point = taskPoint.Match(when, aLine);
    // Tries another task's start or end first, then a date. If neither can be read, the start
    // stays as it was, and an unset one becomes the project start below.
    if (!point.hasMatch() || !pointOf(point, aTask.FStartDate)) ParsePlantUMLDate(when, aTask.FStartDate, aLine);
    aTask.FEndDate = aTask.FStartDate;
  }
  if (const auto m = complete.Match(aRest, aLine); m.hasMatch()) {
    std::int32_t value = 0;
    // A share above 100 is held to 100, without a note.
    if (ReadCount(m.captured(1), value, aLine, m.captured(0))) aTask.FProgress = std::clamp(value, 0, 100);
  }
  if (const auto m = colored.Match(aRest, aLine); m.hasMatch())
    if (!GanttColor(m.captured(1), aTask.FColor)) Warn(aLine, kGanttBadColor, kGanttColorMessage, m.captured(1));

  // The order matters: the end is worked out from the start, and the length from both. A start on
  // 2024-01-01 and an end on 2024-01-06 without a length give 5 days. Milestones keep their length
  // of 0.
  if (aTask.FStartDate == 0) aTask.FStartDate = FProjectStart;
  if (aTask.FEndDate == 0) aTask.FEndDate = aTask.FStartDate + aTask.FDuration;
  if (aTask.FDuration == 0 && !aTask.FIsMilestone)
    aTask.FDuration = static_cast<std::int32_t>(
        std::min<std::int64_t>(GanttDaysBetween(aTask.FEndDate, aTask.FStartDate), std::numeric_limits<std::int32_t>::max()));
  // The line number moves to the sentence that last changed the dates or length, so an
  // out-of-range note points at the cause and not at the first mention.
  if (aTask.FStartDate != start || aTask.FEndDate != end || aTask.FDuration != duration) aTask.FLine = aLine;
}

void TGanttParser::ParsePlantUMLGantt(const QString& aInput)
{
  using R = TZORDiagRegex;
  static const char* const kSkipped[] = {"printscale", "projectscale", "ganttscale", "saturday", "sunday"};
  static const R title(R"(^title\s+(.*)$)", R::IgnoreCase);
  static const R projectStarts(R"(^Project\s+starts(?:\s+the)?\s+(.+)$)", R::IgnoreCase);
  static const R sentence(R"(^\[([^\]]+)\](?:\s+as\s+\[([^\]]+)\])?\s+(.*)$)", R::IgnoreCase);
  static const R dependency(R"(^\[([^\]]+)\]\s*->\s*\[([^\]]+)\]$)");

  // Stands until a "Project starts" line is read; sentences before that line count from today.
  FProjectStart = Today();
  const QStringList lines = SplitDiagramLines(aInput);
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const QString line = lines[n].trimmed();
    const auto lineNo = static_cast<std::int32_t>(std::min<qsizetype>(n + 1, std::numeric_limits<std::int32_t>::max()));
    if (line.isEmpty() || line.startsWith(u'\'') || line.startsWith(u'@')) continue;
    if (std::any_of(std::begin(kSkipped), std::end(kSkipped),
                    [&line](const char* k) { return line.startsWith(QLatin1String(k), Qt::CaseInsensitive); }))
      continue;
    if (const auto m = title.Match(line, lineNo); m.hasMatch()) {
      FTitle = m.captured(1);
      continue;
    }
    if (const auto m = projectStarts.Match(line, lineNo); m.hasMatch()) {
      TGanttDate start = 0;
      // Read into a local so that an unreadable date keeps the project start. "Project starts D+3"
      // counts from the start held so far.
      if (ParsePlantUMLDate(m.captured(1), start, lineNo)) {
        FProjectStart = start;
        continue;
      }
    }
    // "[A] -> [B]" is also a sentence about [A] with the rest "-> [B]",
    // which says nothing: the dependency is read first.
    if (const auto m = dependency.Match(line, lineNo); m.hasMatch()) {
      TGanttElement* first = FindGanttElement(m.captured(1));
      TGanttElement* second = FindGanttElement(m.captured(2));
      // Both tasks must have been named on earlier lines; a dependency does not create them. If
      // the first ends at 45297 and the second lasts 3 days, the second runs from 45297 to 45300.
      if (first != nullptr && second != nullptr) {
        second->FStartDate = first->FEndDate;
        second->FEndDate = second->FStartDate + second->FDuration;
        second->FLine = lineNo;
      }
      continue;
    }
    if (const auto m = sentence.Match(line, lineNo); m.hasMatch()) {
      const QString name = m.captured(1);
      // Without an "as" part the name serves as alias too. "[Build] as [B] requires 5 days" makes
      // a task that later lines reach as [B] or as [Build], in any case.
      const QString alias = m.captured(2).isEmpty() ? name : m.captured(2);
      ApplyTaskSentence(FindOrAddGanttTask(name, alias, lineNo), m.captured(3), lineNo);
    }
  }
  RefuseTasksOutOfRange();
}
