/*
 * Turns text into numbers in two ways. ReadLeadingInt is lenient: it takes the digits it finds,
 * stops at the first other character and reports no failure. TryReadFloat is strict: it rewrites
 * the trimmed text as plain ASCII with a point, handles signs and special words itself, and lets
 * std::from_chars judge the rest, writing the result only on success.
 */
#include "document/data_parse.h"

#include "foundation/format.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>

std::int32_t ReadLeadingInt(const QString& aText) noexcept
{
  qsizetype i = 0;
  const qsizetype n = aText.size();
  while (i < n && aText[i] == QLatin1Char(' '))
    ++i;
  bool negative = false;
  if (i < n && (aText[i] == QLatin1Char('-') || aText[i] == QLatin1Char('+'))) {
    negative = aText[i] == QLatin1Char('-');
    ++i;
  }
  std::int64_t value = 0;
  // One past the 32-bit maximum, 2147483648, so that the magnitude of the minimum can be reached.
  // Clamping after each digit also keeps the multiplication by ten far inside 64 bits.
  // "99999999999" is held at 2147483648 and returned as 2147483647, while with a minus sign it
  // gives -2147483648.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < n && aText[i] >= QLatin1Char('0') && aText[i] <= QLatin1Char('9'); ++i) {
    value = value * 10 + (aText[i].unicode() - u'0');
    if (value > kLimit)
      value = kLimit;
  }
  if (negative)
    return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, kLimit - 1));
}

bool TryReadFloat(QStringView aText, const TZORFormatSettings& aSettings, double& aValue)
{
  const QStringView text = aText.trimmed();
  if (text.isEmpty())
    return false;
  // The plain form in ASCII, the decimal separator made a point; anything
  // else outside ASCII is no number.
  const QString& separator = aSettings.DecimalSeparator;
  const bool pointIsSeparator = separator == QLatin1String(".");
  char stackBuffer[64];
  std::string heapBuffer;
  char* out = stackBuffer;
  // Each step below consumes at least one text unit and writes one character, so a buffer of the
  // text's length is enough; no terminator is needed.
  if (text.size() >= static_cast<qsizetype>(sizeof stackBuffer)) {
    heapBuffer.resize(static_cast<std::size_t>(text.size()));
    out = heapBuffer.data();
  }
  const char* const begin = out;
  for (qsizetype i = 0; i < text.size();) {
    // Tested before the ASCII check, so a separator outside ASCII or of several characters still
    // works. With a comma as separator "1,5" becomes "1.5", and a typed "1.5" is refused.
    if (!pointIsSeparator && !separator.isEmpty() && text.mid(i).startsWith(separator)) {
      *out++ = '.';
      i += separator.size();
      continue;
    }
    const char16_t c = text[i].unicode();
    if (c >= 0x80 || (!pointIsSeparator && c == u'.'))
      return false;
    *out++ = static_cast<char>(c);
    ++i;
  }
  std::string_view number(begin, static_cast<std::size_t>(out - begin));
  // Setting bit 0x20 lowers ASCII letters, so the second argument has to be lower case.
  const auto same = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == y; });
  };
  if (same(number, "nan")) {
    aValue = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  bool negative = false;
  if (number.front() == '+' || number.front() == '-') {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  if (same(number, "inf")) {
    aValue = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  // Digits, one point and an exponent only: no second sign, no "infinity",
  // no hexadecimal.
  if (number.empty() || number.front() == '+' || number.front() == '-' ||
      !std::all_of(number.begin(), number.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
      }))
    return false;
  double v = 0;
  // std::from_chars accepts no plus sign, which is why the sign was removed above. It stops at the
  // first character it cannot use: "1.2.3" ends after "1.2", and the end check rejects it.
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), v);
  if (error != std::errc() || end != number.data() + number.size())
    return false;
  aValue = negative ? -v : v;
  return true;
}
