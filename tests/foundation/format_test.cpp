/*
 * Checks the formatting of numbers and dates by picture strings, and the plain conversions
 * FloatToStr and DateToStr. The larger tests send a table of inputs and expected texts through one
 * loop. Separators and names come from a settings argument, which FromLocale builds for a locale;
 * a call without it writes a dot before the decimals and commas between thousands.
 */
#include "foundation/format.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>
#include <limits>

namespace {

// Both texts are read as UTF-8 by the loops below, so a picture may hold characters such as º.
struct NumberCase {
  const char* picture;
  double value;
  const char* expected;
};

// Rounding reference: Python's Decimal(repr(value)).quantize(..., ROUND_HALF_UP);
// printf("%.*f") would give 0.3, 2.67, 1.00, 0.04 and 9.99 for the first rows.
TEST(FormatFloat, RoundsHalfAwayFromZeroOnTheShortestDecimal)
{
  // 9.995 and 99.95 carry into a new leading digit. -0.0049 rounds to zero and must then lose its
  // minus sign, or it would print as -0.00.
  const NumberCase cases[] = {
      {"0.0", 0.35, "0.4"},     {"0.00", 2.675, "2.68"}, {"0.00", 1.005, "1.01"},   {"0.00", 0.045, "0.05"},
      {"0.00", 9.995, "10.00"}, {"0.0", 99.95, "100.0"}, {"0.0", -0.35, "-0.4"},    {"0.0", 1.45, "1.5"},
      {"0", 2.5, "3"},          {"0", -2.5, "-3"},       {"0.00", -0.0049, "0.00"}, {"0.00", 12.001, "12.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zfmt::FormatFloat(QString::fromUtf8(c.picture), c.value), QString::fromUtf8(c.expected))
        << c.picture << " " << c.value;
}

// The pictures the program uses, and the examples of the runtime library's
// own documentation for its picture formatter.
TEST(FormatFloat, AppliesPictures)
{
  // A 0 forces a digit and a # shows one only where the value has it, so #.## turns 0 into an
  // empty text and 1234 into 1234 without a point. Semicolons split the picture for positive,
  // negative and zero values. The negative part brings its own sign, as in (1,234.00); left empty,
  // it falls back on the first part with a minus. The part is chosen after rounding: -0.001
  // becomes nil.
  const NumberCase cases[] = {
      {"0", 1234, "1234"},
      {"0", -1234, "-1234"},
      {"0", 0.5, "1"},
      {"0", 0, "0"},
      {"0.00", 1234, "1234.00"},
      {"0.00", -1234, "-1234.00"},
      {"0.00", 0.5, "0.50"},
      {"0.00", 0, "0.00"},
      {"#.##", 1234, "1234"},
      {"#.##", -1234, "-1234"},
      {"#.##", 0.5, ".5"},
      {"#.##", 0, ""},
      {"#,##0.00", 1234, "1,234.00"},
      {"#,##0.00", -1234, "-1,234.00"},
      {"#,##0.00", 0.5, "0.50"},
      {"#,##0.00;(#,##0.00)", -1234, "(1,234.00)"},
      {"#,##0.00;;Zero", 0, "Zero"},
      {"#,##0.00;;Zero", -1234, "-1,234.00"},
      {"0.000E+00", 1234, "1.234E+03"},
      {"0.000E+00", -1234, "-1.234E+03"},
      {"0.000E+00", 0.5, "5.000E-01"},
      {"0.000E+00", 0, "0.000E+00"},
      {"#.###E-0", 1234, "1.234E3"},
      {"#.###E-0", 0.5, "5E-1"},
      {"#.###E-0", 0, "0E0"},
      {"000", 7, "007"},
      {"00", 12, "12"},
      {"0.00 mm", 12.5, "12.50 mm"},
      {"0 º", 45, "45 º"},
      {"0.00 cm", 1.234, "1.23 cm"},
      {"#,##0.00 ", 1234567.891, "1,234,567.89 "},
      {"0.0", 90, "90.0"},
      {"0.##", 5, "5"},
      {"0.##", 5.1, "5.1"},
      {"\"Total: \"0.0", 3.25, "Total: 3.3"},
      {"0.00;(0.00);\"nil\"", -0.001, "nil"},
      {"#,##0", 1e6, "1,000,000"},
      {".00", 12.5, "12.50"},
      {"", 0.1, "0.1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zfmt::FormatFloat(QString::fromUtf8(c.picture), c.value), QString::fromUtf8(c.expected))
        << c.picture << " " << c.value;
}

TEST(FormatFloat, FormatsEachArgumentTypeFromItsOwnDigits)
{
  // A float 0.35 is 0.3499999940... as a double; its own shortest form is 0.35.
  EXPECT_EQ(zfmt::FormatFloat(QStringLiteral("0.0"), 0.35f), QStringLiteral("0.4"));
  // Widening to double first keeps the error of the float: the shortest form now begins 0.3499,
  // which rounds down to 0.3.
  EXPECT_EQ(zfmt::FormatFloat(QStringLiteral("0.0"), static_cast<double>(0.35f)), QStringLiteral("0.3"));
  EXPECT_EQ(zfmt::FormatFloat(QStringLiteral("0.0"), 0.35L), QStringLiteral("0.4"));
  EXPECT_EQ(zfmt::FormatFloat(QStringLiteral("000"), 7), QStringLiteral("007"));
  // A 64-bit integer has to arrive with its 13 digits intact, along with its sign and separators.
  EXPECT_EQ(zfmt::FormatFloat(QStringLiteral("#,##0"), std::int64_t{-1234567890123}),
            QStringLiteral("-1,234,567,890,123"));
  // NaN and infinities have no digits to place, so the picture is ignored and a fixed word is
  // given.
  EXPECT_EQ(zfmt::FormatFloat(QStringLiteral("0"), std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
  EXPECT_EQ(zfmt::FormatFloat(QStringLiteral("0"), -std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
}

TEST(FormatFloat, UsesTheSeparatorsOfALocale)
{
  // The German settings swap the two separators: the comma in the picture stands for the thousands
  // separator and comes out as a dot.
  const auto german = TZORFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(zfmt::FormatFloat(QStringLiteral("#,##0.00"), 1234.5, german), QStringLiteral("1.234,50"));
  EXPECT_EQ(zfmt::FloatToStr(0.25, german), QStringLiteral("0,25"));
  // Formatting with German settings must leave nothing behind for a later call without them.
  EXPECT_EQ(zfmt::FormatFloat(QStringLiteral("0.00"), 0.25), QStringLiteral("0.25"));
}

TEST(FloatToStr, GivesTheShortestFormWithFifteenDigits)
{
  // 0.1 + 0.2 is 0.30000000000000004 as a double; cut to fifteen digits it is 0.3. The pairs
  // around 1E15 and 1E-6 mark where plain notation gives way to an exponent.
  const std::pair<double, const char*> cases[] = {
      {0.1 + 0.2, "0.3"},   {1.0 / 3, "0.333333333333333"},
      {100, "100"},         {0, "0"},
      {-1.5, "-1.5"},       {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},       {123456789012345678.0, "1.23456789012346E17"},
      {0.00001, "0.00001"}, {0.000001, "1E-6"},
      {-2.5e-7, "-2.5E-7"}, {std::numeric_limits<double>::infinity(), "INF"},
  };
  for (const auto& [value, expected] : cases)
    EXPECT_EQ(zfmt::FloatToStr(value), QString::fromLatin1(expected)) << value;
  EXPECT_EQ(zfmt::FloatToStr(0.35f), QStringLiteral("0.35"));
}

TEST(FormatDateTime, AppliesPictures)
{
  // Day, month, minute and second have one digit each, so the table shows which codes pad with a
  // zero.
  const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
  const QDateTime morning(QDate(2024, 12, 25), QTime(0, 30, 0));
  // mm means the month, except after an hour, where it means minutes: hh:mm gives 14:07. An am/pm
  // marker turns the hours before it to the 12-hour clock, but the hh after it still gives 14.
  // Inside quotes the marker is plain text and changes no hour.
  const std::pair<const char*, const char*> cases[] = {
      {"dd-mm-yyyy HH:nn", "05-03-2024 14:07"},
      {"dd/mm/yyyy", "05/03/2024"},
      {"hh:nn:ss", "14:07:09"},
      {"d/m/yy", "5/3/24"},
      {"ddd dddd mmm mmmm", "Tue Tuesday Mar March"},
      {"hh:mm", "14:07"},
      {"h:nn am/pm", "2:07 pm"},
      {"h:nn AM/PM", "2:07 PM"},
      {"h a/p", "2 p"},
      {"h h:nn am/pm hh", "2 2:07 pm 14"},
      {"h 'am/pm' h", "14 am/pm 14"},
      {"hh:nn:ss.zzz", "14:07:09.045"},
      {"s.z", "9.45"},
      {"\"Day\" d 'of' mmmm", "Day 5 of March"},
      {"YYYY-MM-DD", "2024-03-05"},
      {"c", "03/05/2024 14:07:09"},
      {"t", "14:07"},
      {"tt", "14:07:09"},
      {"ddddd", "03/05/2024"},
  };
  for (const auto& [picture, expected] : cases)
    EXPECT_EQ(zfmt::FormatDateTime(QString::fromUtf8(picture), afternoon), QString::fromUtf8(expected)) << picture;
  // Half past midnight has hour 0, which the 12-hour clock must show as 12.
  EXPECT_EQ(zfmt::FormatDateTime(QStringLiteral("h:nn ampm"), morning), QStringLiteral("12:30 AM"));
  // At exactly midnight the picture c leaves the time out.
  EXPECT_EQ(zfmt::FormatDateTime(QStringLiteral("c"), QDateTime(QDate(2024, 12, 25), QTime(0, 0))),
            QStringLiteral("12/25/2024"));
  // A default QDateTime is invalid, and it gives an empty text instead of an error.
  EXPECT_EQ(zfmt::FormatDateTime(QStringLiteral("dd"), QDateTime()), QString());
}

TEST(FormatDateTime, UsesTheNamesAndSeparatorsOfALocale)
{
  const auto german = TZORFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
  const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
  // The slash is a placeholder for the date separator of the locale, here a dot.
  EXPECT_EQ(zfmt::FormatDateTime(QStringLiteral("dd/mm/yyyy mmmm"), when, german), QStringLiteral("05.03.2024 März"));
  // Compared with Qt's own short format, not a fixed text, so the check follows the locale data of
  // the Qt in use.
  EXPECT_EQ(zfmt::DateToStr(when.date(), german),
            QLocale(QLocale::German, QLocale::Germany).toString(when.date(), QLocale::ShortFormat));
}

}  // namespace
