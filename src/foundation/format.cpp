/*
 * Turns numbers, dates and times into text under the control of picture strings such as "#,##0.00"
 * or "dd/mm/yyyy hh:nn". A number first becomes a sign, a digit string and an exponent, so that
 * rounding and layout work on decimal digits and not on binary fractions. Its picture is split
 * into sections, one is chosen by sign or zero and scanned, the value is rounded to what that
 * section can show, and a second walk over the section writes the text. Date-times take one walk
 * over the picture, letter run by letter run, which calls itself for pictures held in the
 * settings. The settings supply separators, names and default pictures, and can be built from a
 * locale by translating Qt's own format strings into this picture language.
 */
#include "foundation/format.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

// ------------------------------------------------------------ decimal digits

// A finite number as decimal digits: value = 0.Digits x 10^Exponent, the
// digits without leading or trailing zeros (empty for zero).
struct TDecimal {
  enum class TKind { Finite, NaN, Infinite };
  TKind Kind = TKind::Finite;
  bool Negative = false;
  std::string Digits;
  // Places the decimal point relative to the first digit: 123.45 is Digits "12345" with Exponent
  // 3, and 0.0012 is "12" with Exponent -2.
  int Exponent = 0;

  bool IsZero() const { return Kind == TKind::Finite && Digits.empty(); }
};

// Restores the form the other helpers rely on. A leading zero removed lowers the exponent by one,
// while trailing zeros go without a change to it: "0012" with Exponent 3 becomes "12" with
// Exponent 1, both 1.2.
void Normalise(TDecimal& d)
{
  const auto first = d.Digits.find_first_not_of('0');
  if (first == std::string::npos) {
    d.Digits.clear();
    d.Exponent = 0;
    return;
  }
  d.Digits.erase(0, first);
  d.Exponent -= static_cast<int>(first);
  d.Digits.erase(d.Digits.find_last_not_of('0') + 1);
}

// The shortest decimal that reads back as aValue in its own type.
template <typename F>
TDecimal FromFloating(F aValue)
{
  TDecimal d;
  if (std::isnan(aValue)) {
    d.Kind = TDecimal::TKind::NaN;
    return d;
  }
  // The sign is kept apart from the digits, which are taken from the absolute value below.
  d.Negative = std::signbit(aValue);
  if (std::isinf(aValue)) {
    d.Kind = TDecimal::TKind::Infinite;
    return d;
  }
  if (aValue == 0) {
    // Negative zero loses its sign here, so it prints like plain zero.
    d.Negative = false;
    return d;
  }
  // "d.ddde±xx", read in place.
  char buffer[64];
  // Without a precision argument to_chars gives the shortest digits that round-trip in type F, so
  // a float 0.1 yields the single digit 1 and not the long tail it would have once widened to
  // double.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(aValue), std::chars_format::scientific);
  const char* e = std::find(buffer, result.ptr, 'e');
  d.Digits.reserve(static_cast<std::size_t>(e - buffer));
  for (const char* p = buffer; p != e; ++p)
    if (*p != '.') d.Digits += *p;
  int exponent = 0;
  // from_chars accepts a minus sign but not a plus, so a plus has to be stepped over.
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), result.ptr, exponent);
  // Scientific form has one digit before the point and 0.Digits has none, hence the one more:
  // 123.45 is read as 1.2345e+02 and gets Exponent 3.
  d.Exponent = exponent + 1;
  Normalise(d);
  return d;
}

TDecimal FromInteger(std::int64_t aValue)
{
  TDecimal d;
  d.Negative = aValue < 0;
  // Through the unsigned type so that the most negative value has a magnitude.
  std::uint64_t magnitude = d.Negative ? 0 - static_cast<std::uint64_t>(aValue) : static_cast<std::uint64_t>(aValue);
  d.Digits = std::to_string(magnitude);
  // The digits of an integer all stand before the point, so their count is the exponent. It must
  // be taken before Normalise drops trailing zeros: 1200 ends as "12" with Exponent 4.
  d.Exponent = static_cast<int>(d.Digits.size());
  Normalise(d);
  if (d.Digits.empty()) d.Negative = false;
  return d;
}

// Keeps aKeep leading digits, rounding half away from zero on the dropped ones.
void RoundAt(TDecimal& d, long aKeep)
{
  if (d.Digits.empty() || aKeep >= static_cast<long>(d.Digits.size())) return;
  // A negative count means the first digit lies at least one place below the rounding position, so
  // the value cannot reach half a unit: 0.04 to no decimals has Exponent -1 and becomes zero.
  if (aKeep < 0) {
    d.Digits.clear();
    d.Exponent = 0;
    return;
  }
  // The first dropped digit decides alone. As the digits are the shortest decimal form, a double
  // 1.005 kept to three digits gives 1.01, although its binary value lies slightly below 1.005.
  const bool up = d.Digits[static_cast<std::size_t>(aKeep)] >= '5';
  d.Digits.resize(static_cast<std::size_t>(aKeep));
  if (up) {
    long i = aKeep - 1;
    while (i >= 0 && d.Digits[static_cast<std::size_t>(i)] == '9') d.Digits[static_cast<std::size_t>(i--)] = '0';
    // The carry ran out at the front, or nothing was kept. 9.99 kept to two digits turns "99" into
    // "00", then "100" with Exponent 2, which is 10; 0.7 kept to zero digits becomes 1 the same
    // way.
    if (i < 0) {
      d.Digits.insert(d.Digits.begin(), '1');
      ++d.Exponent;
    } else {
      ++d.Digits[static_cast<std::size_t>(i)];
    }
  }
  // Both a carry and a plain cut can leave zeros at the end, such as 1.04 cut to "10", and they
  // must go to keep the digits normalised.
  Normalise(d);
}

// The digits before the point plus the wanted decimals give the count to keep: 123.456 to two
// decimals keeps 3 + 2 digits and gives 123.46. A negative exponent lowers the count in the same
// way.
void RoundToDecimals(TDecimal& d, int aDecimals)
{
  RoundAt(d, static_cast<long>(d.Exponent) + aDecimals);
}

// ------------------------------------------------------------ general form

constexpr int kGeneralPrecision = 15;

QString Latin(const std::string& aText)
{
  return QString::fromLatin1(aText.data(), static_cast<qsizetype>(aText.size()));
}

// Writes a number without a picture, in plain notation where its size allows and otherwise with an
// exponent. Only the decimal separator comes from the settings; no thousands are grouped.
QString General(TDecimal d, const TZORFormatSettings& aSettings)
{
  if (d.Kind == TDecimal::TKind::NaN) return QStringLiteral("NAN");
  if (d.Kind == TDecimal::TKind::Infinite) return d.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
  // Cutting to 15 digits hides binary noise, so 0.1 + 0.2 shows as 0.3. It has to come before the
  // range test below, since rounding may raise the exponent: 999999999999999.9 becomes 1E15.
  RoundAt(d, kGeneralPrecision);
  if (d.IsZero()) return QStringLiteral("0");
  QString out = d.Negative ? QStringLiteral("-") : QString();
  const int n = static_cast<int>(d.Digits.size());
  // Plain notation covers Exponent -4 to 15: 0.00001 has Exponent -4 and is written out, while
  // 0.000001 has -5 and becomes 1E-6. The printed exponent is one lower because one digit goes
  // before the separator.
  if (d.Exponent > kGeneralPrecision || d.Exponent < -4) {
    out += QLatin1Char(d.Digits[0]);
    if (n > 1) out += aSettings.DecimalSeparator + Latin(d.Digits.substr(1));
    out += QLatin1Char('E') + QString::number(d.Exponent - 1);
    return out;
  }
  if (d.Exponent > 0) {
    out += Latin(d.Digits.substr(0, static_cast<std::size_t>(std::min(n, d.Exponent))));
    // Zeros dropped by Normalise are put back up to the point: 1200 is "12" with Exponent 4 and
    // needs two.
    if (d.Exponent > n) out += QString(d.Exponent - n, QLatin1Char('0'));
    if (n > d.Exponent)
      out += aSettings.DecimalSeparator + Latin(d.Digits.substr(static_cast<std::size_t>(d.Exponent)));
  } else {
    out += QLatin1Char('0') + aSettings.DecimalSeparator + QString(-d.Exponent, QLatin1Char('0')) + Latin(d.Digits);
  }
  return out;
}

// ------------------------------------------------------------ number pictures

bool IsQuote(QChar c)
{
  return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Index just past the quoted text that starts at aStart (or the end).
qsizetype SkipQuoted(QStringView aText, qsizetype aStart)
{
  const QChar quote = aText[aStart];
  qsizetype i = aStart + 1;
  while (i < aText.size() && aText[i] != quote) ++i;
  // A quote that is never closed runs to the end of the text, so the index returned never passes
  // the size.
  return i < aText.size() ? i + 1 : i;
}

// Appends the text of the quoted run at aStart (without its quotes) and
// answers the index past it.
qsizetype AppendQuoted(QString& out, QStringView aText, qsizetype aStart)
{
  const qsizetype end = SkipQuoted(aText, aStart);
  // The first test keeps an opening quote that is the last character from being taken for its own
  // closing one. An unclosed run is copied to its end.
  const qsizetype closing = (end > aStart + 1 && aText[end - 1] == aText[aStart]) ? end - 1 : end;
  out += aText.mid(aStart + 1, closing - aStart - 1);
  return end;
}

bool IsExponentAt(QStringView aText, qsizetype i)
{
  // A sign must follow the letter, so an E or e without one stays ordinary text in a picture.
  return (aText[i] == QLatin1Char('E') || aText[i] == QLatin1Char('e')) && i + 1 < aText.size() &&
         (aText[i + 1] == QLatin1Char('+') || aText[i + 1] == QLatin1Char('-'));
}

// The sections of a picture that are ever used: positive, negative, zero.
struct TSections {
  // These are views into the picture, whose string must outlive them.
  QStringView At[3];
  std::size_t Count = 0;
  std::size_t size() const { return Count; }
  const QStringView& operator[](std::size_t aIndex) const { return At[aIndex]; }
};

// Splits at semicolons outside quotes. "0.00;;" gives "0.00" and two empty sections, and whatever
// follows a third semicolon is dropped.
TSections SplitSections(QStringView aPicture)
{
  TSections sections;
  const auto add = [&sections](QStringView aSection) {
    if (sections.Count < 3) sections.At[sections.Count++] = aSection;
  };
  qsizetype start = 0;
  qsizetype i = 0;
  while (i < aPicture.size() && sections.Count < 3) {
    if (IsQuote(aPicture[i])) {
      i = SkipQuoted(aPicture, i);
    } else if (aPicture[i] == QLatin1Char(';')) {
      add(aPicture.mid(start, i - start));
      start = ++i;
    } else {
      ++i;
    }
  }
  add(aPicture.mid(start));
  return sections;
}

struct TScan {
  int DigitCount = 0;     // placeholders of the mantissa
  int DecimalIndex = -1;  // placeholders before the decimal point
  // INT_MAX stands for no '0' placeholder, so that a test for a position at or past the first zero
  // fails for any placeholder.
  int FirstZero = INT_MAX;
  int LastZero = 0;  // one past the last '0' placeholder
  bool Thousands = false;
  bool Scientific = false;

  int Decimals() const { return DigitCount - DecimalIndex; }
};

// Measures a section before anything is written, as rounding and padding depend on the whole of
// it. "#,##0.00#" gives DigitCount 7, DecimalIndex 4, FirstZero 3, LastZero 6 and three decimals,
// with Thousands set. A comma counts wherever it stands, and points after the first are ignored.
TScan Scan(QStringView aSection)
{
  TScan s;
  qsizetype i = 0;
  while (i < aSection.size()) {
    const QChar c = aSection[i];
    if (IsQuote(c)) {
      i = SkipQuoted(aSection, i);
      continue;
    }
    if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      if (c == QLatin1Char('0')) {
        s.FirstZero = std::min(s.FirstZero, s.DigitCount);
        s.LastZero = s.DigitCount + 1;
      }
      ++s.DigitCount;
    } else if (c == QLatin1Char('.')) {
      if (s.DecimalIndex < 0) s.DecimalIndex = s.DigitCount;
    } else if (c == QLatin1Char(',')) {
      s.Thousands = true;
    } else if (IsExponentAt(aSection, i)) {
      // The zeros after the sign are the exponent's digits, not placeholders.
      s.Scientific = true;
      i += 2;
      while (i < aSection.size() && aSection[i] == QLatin1Char('0')) ++i;
      continue;
    }
    ++i;
  }
  if (s.DecimalIndex < 0) s.DecimalIndex = s.DigitCount;
  return s;
}

TDecimal RoundForSection(TDecimal d, const TScan& s)
{
  // Scientific notation shows a set number of significant digits, so the rounding counts from the
  // first digit; otherwise it counts from the decimal point. At least one digit is kept even for a
  // section that has only an exponent.
  if (s.Scientific)
    RoundAt(d, std::max(1, s.DigitCount));
  else
    RoundToDecimals(d, s.Decimals());
  return d;
}

// Writes one section for a value already rounded for it.
QString ApplySection(QStringView aSection, const TScan& s, const TDecimal& d, bool aMinus,
                     const TZORFormatSettings& aSettings)
{
  const int n = static_cast<int>(d.Digits.size());
  // Positions outside the stored digits read as zero. This supplies both the trailing zeros that
  // were stripped and the zeros between the point and the first digit, where the index is
  // negative.
  auto digitAt = [&](long aIndex) {
    return aIndex >= 0 && aIndex < n ? QLatin1Char(d.Digits[static_cast<std::size_t>(aIndex)]) : QLatin1Char('0');
  };

  // Fixed notation: the integer digits and where the decimal digits start.
  // Scientific notation: the mantissa shows DecimalIndex integer digits.
  std::string intDigits;
  long decimalStart;  // index in Digits of the first decimal digit
  int shownExponent = 0;
  if (s.Scientific) {
    // 12345 under "0.00E+00" has Exponent 5 and one integer placeholder, so the exponent shown is
    // 4 and the text is 1.23E+04.
    shownExponent = d.IsZero() ? 0 : d.Exponent - s.DecimalIndex;
    decimalStart = s.DecimalIndex;
  } else {
    // A value below 1 leaves the integer digits empty, so a leading zero appears only where a '0'
    // placeholder asks for it: 0.5 is "0.50" under "0.00" but ".50" under "#.00".
    if (d.Exponent > 0) {
      intDigits = d.Digits.substr(0, static_cast<std::size_t>(std::min(n, d.Exponent)));
      intDigits.append(static_cast<std::size_t>(std::max(0, d.Exponent - n)), '0');
    }
    // This is negative for small fractions: 0.05 has Exponent -1, so its decimals are read from
    // index -1, a zero, and then index 0, the 5.
    decimalStart = d.Exponent;
  }
  const int significantDecimals = std::max(0L, n - decimalStart);
  const int forcedDecimals = std::max(0, s.LastZero - s.DecimalIndex);
  // Decimals run to the last '0' placeholder, further if the value has more digits, and never past
  // the placeholders. Under "0.0##", 1 gives "1.0" and 1.25 gives "1.25".
  const int printedDecimals = std::min(s.Decimals(), std::max(forcedDecimals, significantDecimals));

  QString out;
  out.reserve(aSection.size() + n + static_cast<qsizetype>(intDigits.size()) + 8);
  if (aMinus) out += QLatin1Char('-');
  auto putGrouped = [&](QChar aDigit, int aPlace) {
    out += aDigit;
    // The place is the number of integer digits still to come, so a separator follows a digit with
    // 3, 6 or 9 after it.
    if (s.Thousands && !s.Scientific && aPlace > 0 && aPlace % 3 == 0) out += aSettings.ThousandSeparator;
  };
  // Integer digits beyond the integer placeholders go out at the first one.
  auto putExtraIntegerDigits = [&](int aPlaces) {
    // A picture never cuts off integer digits. 12345 under "#,##0" has four places for five
    // digits, so the 1 is written ahead of the first placeholder, giving "12,345".
    const int extra = static_cast<int>(intDigits.size()) - aPlaces;
    for (int j = 0; j < extra; ++j)
      putGrouped(QLatin1Char(intDigits[static_cast<std::size_t>(j)]), static_cast<int>(intDigits.size()) - 1 - j);
  };

  // Counts the placeholders passed so far. This walk must step over quotes and exponents just as
  // Scan does, or the positions would no longer match the measured ones.
  int p = 0;
  qsizetype i = 0;
  while (i < aSection.size()) {
    const QChar c = aSection[i];
    if (IsQuote(c)) {
      i = AppendQuoted(out, aSection, i);
      continue;
    }
    if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      if (p < s.DecimalIndex) {
        const int place = s.DecimalIndex - 1 - p;
        if (s.Scientific) {
          if (!d.IsZero() || p >= s.FirstZero || place == 0) out += digitAt(p);
        } else {
          if (p == 0) putExtraIntegerDigits(s.DecimalIndex);
          // Places count from the units leftward, so the integer digits line up at the right.
          // Where the number has run out, '0' placeholders from the first one on print a zero and
          // '#' before it prints nothing.
          if (place < static_cast<int>(intDigits.size()))
            putGrouped(QLatin1Char(intDigits[intDigits.size() - 1 - static_cast<std::size_t>(place)]), place);
          else if (p >= s.FirstZero)
            putGrouped(QLatin1Char('0'), place);
        }
      } else {
        const int q = p - s.DecimalIndex;
        // A picture without integer placeholders still shows the integer part: 12.5 under ".00"
        // gives "12.50".
        if (p == 0 && !s.Scientific) putExtraIntegerDigits(0);
        // The separator is written with the first decimal and not at the point in the picture, so
        // 3 under "0.##" is "3" without a dangling separator.
        if (q == 0 && printedDecimals > 0) out += aSettings.DecimalSeparator;
        if (q < printedDecimals) out += digitAt(decimalStart + q);
      }
      ++p;
      ++i;
      continue;
    }
    if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
      ++i;
      continue;
    }
    if (s.Scientific && IsExponentAt(aSection, i)) {
      const bool alwaysSign = aSection[i + 1] == QLatin1Char('+');
      i += 2;
      int width = 0;
      while (i < aSection.size() && aSection[i] == QLatin1Char('0')) {
        ++width;
        ++i;
      }
      out += c;
      if (shownExponent < 0)
        out += QLatin1Char('-');
      else if (alwaysSign)
        out += QLatin1Char('+');
      // The zeros in the picture set a minimum width, of at most four; a longer exponent is
      // written in full.
      out += QStringLiteral("%1").arg(std::abs(shownExponent), std::min(width, 4), 10, QLatin1Char('0'));
      continue;
    }
    // Other characters are copied without effect on the value: 12 under "0%" gives "12%", with no
    // scaling by a hundred.
    out += c;
    ++i;
  }
  return out;
}

// Integers with more digits than this go out in the general form.
constexpr int kMaxFixedIntegerDigits = 18;

QString FormatDecimal(QStringView aPicture, const TDecimal& aValue, const TZORFormatSettings& aSettings)
{
  if (aValue.Kind != TDecimal::TKind::Finite || aPicture.isEmpty()) return General(aValue, aSettings);
  const TSections sections = SplitSections(aPicture);
  auto usable = [&](std::size_t aIndex) { return aIndex < sections.size() && !sections[aIndex].isEmpty(); };

  std::size_t index = aValue.IsZero() ? 2 : (aValue.Negative ? 1 : 0);
  // A section that is missing or empty falls back to the first one.
  if (!usable(index)) index = 0;
  TScan scan = Scan(sections[index]);
  TDecimal rounded = RoundForSection(aValue, scan);
  // The test uses the rounded exponent, since rounding can add an integer digit, but the general
  // form gets the unrounded value and applies its own precision.
  if (!scan.Scientific && rounded.Exponent > kMaxFixedIntegerDigits) return General(aValue, aSettings);
  // A separate negative section carries its own marking, so -5 under "0.00;(0.00)" is "(5.00)".
  // The automatic minus belongs to negatives shown with the first section.
  bool minus = aValue.Negative && index == 0;
  if (rounded.IsZero() && !aValue.IsZero()) {
    // A value that rounds to zero shows as zero: the zero picture when there
    // is one, and never with a minus sign.
    minus = false;
    if (usable(2) && index != 2) {
      index = 2;
      scan = Scan(sections[index]);
      // Rounding starts again from the original value, because the zero picture may have a
      // different number of decimals than the section tried first.
      rounded = RoundForSection(aValue, scan);
    }
  }
  return ApplySection(sections[index], scan, rounded, minus, aSettings);
}

// ------------------------------------------------------------ date-time pictures

char Upper(QChar c)
{
  // Only ASCII letters can be picture tokens. Anything else answers 0, which the caller copies as
  // text.
  const char16_t u = c.unicode();
  if (u >= u'a' && u <= u'z') return static_cast<char>(u - u'a' + 'A');
  if (u >= u'A' && u <= u'Z') return static_cast<char>(u);
  return 0;
}

bool StartsWithNoCase(QStringView aText, qsizetype aAt, QLatin1String aWhat)
{
  return aText.mid(aAt).startsWith(aWhat, Qt::CaseInsensitive);
}

// Where the last am/pm indicator outside quoted text begins; -1 when there is
// none. An hour shows on the 12-hour clock when one follows it: one pass over
// the picture answers that for every hour in it.
qsizetype LastAmPm(QStringView aPicture)
{
  qsizetype last = -1;
  qsizetype i = 0;
  while (i < aPicture.size()) {
    if (IsQuote(aPicture[i])) {
      i = SkipQuoted(aPicture, i);
      continue;
    }
    if (StartsWithNoCase(aPicture, i, QLatin1String("am/pm")) || StartsWithNoCase(aPicture, i, QLatin1String("a/p")) ||
        StartsWithNoCase(aPicture, i, QLatin1String("ampm")))
      last = i;
    ++i;
  }
  return last;
}

QString Padded(int aValue, int aWidth)
{
  return QStringLiteral("%1").arg(aValue, aWidth, 10, QLatin1Char('0'));
}

void AppendDateTime(QString& out, QStringView aPicture, const QDateTime& aValue, const TZORFormatSettings& aSettings,
                    int aDepth)
{
  const QDate date = aValue.date();
  const QTime time = aValue.time();
  // Taken from this picture alone: an am/pm mark inside an expanded settings picture changes the
  // hours of that picture and not those of the one that names it.
  const qsizetype lastAmPm = LastAmPm(aPicture);
  auto expand = [&](const QString& aFormat) {
    // Settings pictures expand once; a picture that names itself stops there.
    if (aDepth < 3) AppendDateTime(out, aFormat, aValue, aSettings, aDepth + 1);
  };

  char lastToken = 0;
  qsizetype i = 0;
  while (i < aPicture.size()) {
    const QChar c = aPicture[i];
    if (IsQuote(c)) {
      i = AppendQuoted(out, aPicture, i);
      continue;
    }
    if (c == QLatin1Char('/')) {
      out += aSettings.DateSeparator;
      ++i;
      continue;
    }
    if (c == QLatin1Char(':')) {
      out += aSettings.TimeSeparator;
      ++i;
      continue;
    }
    char token = Upper(c);
    if (token == 0) {
      out += c;
      ++i;
      continue;
    }
    // An m run whose previous letter run was the hour means minutes; separators and quoted text in
    // between do not matter. In "hh:mm dd/mm" the first mm is minutes and the second, after the
    // day, is the month.
    if (token == 'M' && lastToken == 'H') token = 'N';
    lastToken = token;
    // The run is measured by the letter in the picture and not by the token, which may just have
    // changed from M to N.
    qsizetype count = 1;
    while (i + count < aPicture.size() && Upper(aPicture[i + count]) == Upper(c)) ++count;

    switch (token) {
      case 'Y':
        out += count <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
        break;
      case 'M':
        if (count <= 2)
          out += Padded(date.month(), static_cast<int>(count));
        else
          out += aSettings.Locale.monthName(date.month(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        break;
      case 'D':
        if (count <= 2)
          out += Padded(date.day(), static_cast<int>(count));
        else if (count <= 4)
          out += aSettings.Locale.dayName(date.dayOfWeek(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        else
          expand(count == 5 ? aSettings.ShortDateFormat : aSettings.LongDateFormat);
        break;
      case 'H': {
        int hour = time.hour();
        // Applies to hours that stand before the last indicator: 0 becomes 12, 13 becomes 1 and 12
        // stays 12.
        if (lastAmPm >= i + count) {
          hour %= 12;
          if (hour == 0) hour = 12;
        }
        out += Padded(hour, count <= 1 ? 1 : 2);
        break;
      }
      case 'N':
        out += Padded(time.minute(), count <= 1 ? 1 : 2);
        break;
      case 'S':
        out += Padded(time.second(), count <= 1 ? 1 : 2);
        break;
      case 'Z':
        out += Padded(time.msec(), count < 3 ? 1 : 3);
        break;
      case 'T':
        expand(count == 1 ? aSettings.ShortTimeFormat : aSettings.LongTimeFormat);
        break;
      case 'C':
        // Each c expands by itself, so a run of them is not swallowed as one token.
        count = 1;
        expand(aSettings.ShortDateFormat);
        // A time of exactly midnight is left out, so a pure date shows without one.
        if (time != QTime(0, 0)) {
          out += QLatin1Char(' ');
          expand(aSettings.LongTimeFormat);
        }
        break;
      case 'A': {
        const bool pm = time.hour() >= 12;
        if (StartsWithNoCase(aPicture, i, QLatin1String("am/pm"))) {
          // The letters are copied from the picture, which keeps their case: "AM/PM" gives "PM"
          // and "am/pm" gives "pm". The count then covers the whole indicator, as the letter run
          // alone would end after the a.
          out += aPicture.mid(pm ? i + 3 : i, 2);
          count = 5;
        } else if (StartsWithNoCase(aPicture, i, QLatin1String("a/p"))) {
          out += aPicture[pm ? i + 2 : i];
          count = 3;
        } else if (StartsWithNoCase(aPicture, i, QLatin1String("ampm"))) {
          out += pm ? aSettings.TimePMString : aSettings.TimeAMString;
          count = 4;
        } else {
          out += c;
          // One letter is consumed, so that an indicator beginning at the next a is still found,
          // in step with LastAmPm.
          count = 1;
        }
        break;
      }
      default:
        // Letters without a meaning are copied one by one.
        out += c;
        count = 1;
        break;
    }
    i += count;
  }
}

// Finds the first character outside quotes that is neither a letter nor a space: "dd.MM.yyyy"
// answers ".". The default serves formats that have none.
QString FirstSeparator(const QString& aQtFormat, const QString& aDefault)
{
  bool quoted = false;
  for (const QChar c : aQtFormat) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (quoted || c.isLetter() || c == QLatin1Char('\'') || c.isSpace()) continue;
    return QString(c);
  }
  return aDefault;
}

}  // namespace

// ------------------------------------------------------------ settings

const TZORFormatSettings& TZORFormatSettings::Invariant()
{
  // Default-constructed on the first call and kept for the life of the program, so callers may
  // hold the reference.
  static const TZORFormatSettings settings;
  return settings;
}

TZORFormatSettings TZORFormatSettings::FromLocale(const QLocale& aLocale)
{
  TZORFormatSettings s;
  s.Locale = aLocale;
  s.DecimalSeparator = aLocale.decimalPoint();
  s.ThousandSeparator = aLocale.groupSeparator();
  s.TimeAMString = aLocale.amText();
  s.TimePMString = aLocale.pmText();
  const QString shortDate = aLocale.dateFormat(QLocale::ShortFormat);
  const QString shortTime = aLocale.timeFormat(QLocale::ShortFormat);
  // Read from the Qt format itself, before translation. It replaces '/' in pictures, while a
  // separator such as '.' in the translated pictures stays a literal character.
  s.DateSeparator = FirstSeparator(shortDate, QStringLiteral("/"));
  s.TimeSeparator = FirstSeparator(shortTime, QStringLiteral(":"));
  s.ShortDateFormat = zfmt::PictureFromQtFormat(shortDate);
  s.LongDateFormat = zfmt::PictureFromQtFormat(aLocale.dateFormat(QLocale::LongFormat));
  s.ShortTimeFormat = zfmt::PictureFromQtFormat(shortTime);
  s.LongTimeFormat = zfmt::PictureFromQtFormat(aLocale.timeFormat(QLocale::LongFormat));
  return s;
}

namespace zfmt {

// Rewrites Qt's letters for AppendDateTime: "HH:mm" becomes "hh:nn" and "h:mm AP" becomes "h:nn
// ampm". Both hour letters turn into h, as the 12-hour clock follows from the ampm mark; minutes
// turn into n and need no hour before them.
QString PictureFromQtFormat(const QString& aQtFormat)
{
  QString out;
  qsizetype i = 0;
  auto quoted = [](QStringView aText) {
    // Pictures have no escape inside quotes, so text holding a double quote is wrapped in single
    // ones.
    const QChar q = aText.contains(QLatin1Char('"')) ? QLatin1Char('\'') : QLatin1Char('"');
    return q + aText.toString() + q;
  };
  while (i < aQtFormat.size()) {
    const QChar c = aQtFormat[i];
    if (c == QLatin1Char('\'')) {
      // Qt quotes literal text with ' and writes a quote itself as ''.
      QString literal;
      ++i;
      while (i < aQtFormat.size()) {
        if (aQtFormat[i] == QLatin1Char('\'')) {
          if (i + 1 < aQtFormat.size() && aQtFormat[i + 1] == QLatin1Char('\'')) {
            literal += QLatin1Char('\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        literal += aQtFormat[i++];
      }
      // Two quotes in a row outside a literal leave it empty, which in Qt's notation means one
      // quote character.
      if (literal.isEmpty()) literal = QStringLiteral("'");
      out += quoted(literal);
      continue;
    }
    qsizetype count = 1;
    while (i + count < aQtFormat.size() && aQtFormat[i + count] == c) ++count;
    const int n = static_cast<int>(count);
    switch (c.unicode()) {
      case u'd':
        out += QString(std::min(n, 4), QLatin1Char('d'));
        break;
      case u'M':
        out += QString(std::min(n, 4), QLatin1Char('m'));
        break;
      case u'y':
        out += n == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        break;
      case u'h':
      case u'H':
        out += QString(std::min(n, 2), QLatin1Char('h'));
        break;
      case u'm':
        out += QString(std::min(n, 2), QLatin1Char('n'));
        break;
      case u's':
        out += QString(std::min(n, 2), QLatin1Char('s'));
        break;
      case u'z':
        out += n == 1 ? QStringLiteral("z") : QStringLiteral("zzz");
        break;
      case u'A':
      case u'a':
        out += QStringLiteral("ampm");
        // Qt writes the mark as AP or as A alone; the P belongs to it and must not be read as a
        // separate letter.
        if (i + count < aQtFormat.size() &&
            (aQtFormat[i + count] == QLatin1Char('P') || aQtFormat[i + count] == QLatin1Char('p')))
          ++count;
        break;
      case u't':
        break;  // time zone: not shown (nor the brackets some locales put around it)
      case u'"':
        // A double quote is plain text to Qt but would open a quoted run in a picture, so it goes
        // out inside single quotes.
        out += QStringLiteral("'\"'");
        count = 1;
        break;
      default:
        if (c.isLetter())
          out += quoted(aQtFormat.mid(i, count));
        else
          out += aQtFormat.mid(i, count);
        break;
    }
    i += count;
  }
  // A time zone in brackets leaves an empty pair behind, and trimming then removes the space
  // before it: "h:mm (t)" ends as "h:nn".
  out.remove(QStringLiteral("()"));
  return out.trimmed();
}

QString FormatFloat(const QString& aPicture, double aValue, const TZORFormatSettings& aSettings)
{
  return FormatDecimal(aPicture, FromFloating(aValue), aSettings);
}

QString FormatFloat(const QString& aPicture, float aValue, const TZORFormatSettings& aSettings)
{
  return FormatDecimal(aPicture, FromFloating(aValue), aSettings);
}

QString FormatFloat(const QString& aPicture, long double aValue, const TZORFormatSettings& aSettings)
{
  // The value is narrowed to double first, so digits beyond double precision do not reach the
  // text.
  return FormatDecimal(aPicture, FromFloating(static_cast<double>(aValue)), aSettings);
}

QString FormatInteger(const QString& aPicture, std::int64_t aValue, const TZORFormatSettings& aSettings)
{
  return FormatDecimal(aPicture, FromInteger(aValue), aSettings);
}

QString FloatToStr(double aValue, const TZORFormatSettings& aSettings)
{
  return General(FromFloating(aValue), aSettings);
}

QString FloatToStr(float aValue, const TZORFormatSettings& aSettings)
{
  // The float is not widened: 0.1f gives "0.1", where its value as a double would show as
  // 0.100000001490116.
  return General(FromFloating(aValue), aSettings);
}

QString FloatToStr(long double aValue, const TZORFormatSettings& aSettings)
{
  return General(FromFloating(static_cast<double>(aValue)), aSettings);
}

QString FormatDateTime(const QString& aPicture, const QDateTime& aValue, const TZORFormatSettings& aSettings)
{
  // An invalid date-time gives an empty string, while an empty picture below means "c", the short
  // date with the time unless it is midnight.
  if (!aValue.isValid()) return QString();
  QString out;
  AppendDateTime(out, aPicture.isEmpty() ? QStringLiteral("c") : aPicture, aValue, aSettings, 0);
  return out;
}

QString DateToStr(const QDate& aValue, const TZORFormatSettings& aSettings)
{
  // An invalid date makes an invalid QDateTime, so the result is then empty.
  return FormatDateTime(aSettings.ShortDateFormat, QDateTime(aValue, QTime(0, 0)), aSettings);
}

}  // namespace zfmt
