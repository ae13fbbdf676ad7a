/*
 * Exercises the reading of numbers and dates from text, the typing and printing of JSON values,
 * and the cursor of an in-memory dataset. Parsers are checked against tables of input and expected
 * value, or against Qt's own reading where a table would be long. The JSON tests look values up by
 * key in one parsed record and pass them on for a type, a text or a number. The dataset test is
 * one sequence: fields are declared before records, and each check depends on where the cursor was
 * left.
 */
#include "document/data_json.h"
#include "document/data_parse.h"
#include "document/dataset.h"
#include "foundation/format.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

namespace {

TEST(DataParse, LeadingIntegerReadsAsTheRuntimeDoes)
{
  // Leading blanks and one sign are accepted, digits are taken up to the first other character,
  // and no digits gives 0. A blank after the sign ends the reading, so "- 3" is 0. Values out of
  // range stop at the 32-bit limits instead of wrapping.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"42", 42},        {"  -17", -17},     {"+8", 8},          {"12abc", 12}, {"abc", 0},
      {"", 0},           {"- 3", 0},         {"99999999999", 2147483647},   {"-2147483648", -2147483648},
      {"-99999999999", -2147483648}, {"3.9", 3}};
  for (const auto& [text, value] : cases)
    EXPECT_EQ(ReadLeadingInt(QString::fromLatin1(text)), value) << text;
}

// Numbers in data read as Qt's C locale reads them (without grouping), the
// oracle here: signs, points, exponents, infinities and NaN, and failures.
TEST(DataParse, FloatsReadAsTheCLocaleReadsThem)
{
  QLocale plain = QLocale::c();
  // Without this option the oracle would accept "1,000" as 1000.
  plain.setNumberOptions(QLocale::RejectGroupSeparator);
  // Some entries sit at the edges of a double: 4.9e-324 rounds to the smallest subnormal while
  // 2.4e-324 is under half of it, and 1.7976931348623157e308 is the largest finite value while the
  // one ending in 159 overflows.
  const char* texts[] = {"1", "+1", "-1", "--1", "+-1", ".5", "5.", "-.5", "+.5", ".", "-", "+", "1e5", "1E+5",
                         "1e-5", "1e", "1e+", "e5", ".e5", "5.e3", "1.5e3.2", "inf", "INF", "+inf", "-Inf",
                         "Infinity", "nan", "NaN", "-nan", "+nan", "nan(1)", "1e400", "-1e400", "1e-400",
                         "4.9e-324", "2.4e-324", "0x10", "1,5", "1,000", "00012", "-0", "1.7976931348623157e308",
                         "1.7976931348623159e308", "123456789012345678901234567890", "0.1e-310", "1e+-5", "1ee5",
                         "1d5", "  7.25\t", "1 000", "\xD9\xA1", "\xEF\xBC\x91",
                         "0.00000000000000000000000000000000000000000000000000000000000000000000000001"};
  for (const char* text : texts) {
    const QString s = QString::fromUtf8(text);
    bool ok = false;
    // Only the oracle gets trimmed text; TryReadFloat has to cope with the blanks around 7.25
    // itself.
    const double expected = plain.toDouble(s.trimmed(), &ok);
    // A start value that no text in the list yields, so a success that leaves the result unwritten
    // shows up.
    double got = 12345;
    EXPECT_EQ(TryReadFloat(s, TZORFormatSettings::Invariant(), got), ok) << text;
    // NaN compares unequal even to itself, so it needs its own check.
    if (ok && !std::isnan(expected))
      EXPECT_EQ(got, expected) << text;
    else if (ok)
      EXPECT_TRUE(std::isnan(got)) << text;
  }
}

TEST(DataParse, FloatsFollowTheDecimalSeparator)
{
  TZORFormatSettings comma;
  comma.DecimalSeparator = QStringLiteral(",");
  comma.ThousandSeparator = QStringLiteral(".");
  double v = 0;
  EXPECT_TRUE(TryReadFloat(QStringLiteral(" 2.5 "), TZORFormatSettings::Invariant(), v));
  EXPECT_EQ(v, 2.5);
  EXPECT_TRUE(TryReadFloat(QStringLiteral("-2,75"), comma, v));
  EXPECT_EQ(v, -2.75);
  // The point is the thousand separator here, yet the text is refused rather than read as 275.
  EXPECT_FALSE(TryReadFloat(QStringLiteral("2.75"), comma, v));
  EXPECT_FALSE(TryReadFloat(QStringLiteral("1,000.5"), TZORFormatSettings::Invariant(), v));
  EXPECT_FALSE(TryReadFloat(QStringLiteral("abc"), TZORFormatSettings::Invariant(), v));
  EXPECT_FALSE(TryReadFloat(QString(), TZORFormatSettings::Invariant(), v));
}

// Day numbers as the platform counts them: 0 is 30 December 1899; a negative
// day keeps its time of day counting forward from midnight.
TEST(DataParse, DayNumbersAndDates)
{
  EXPECT_EQ(DateTimeFromDays(0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
  EXPECT_EQ(DateTimeFromDays(45000.75), QDateTime(QDate(2023, 3, 15), QTime(18, 0)));
  // Day -1 is 29 December and the fraction .25 adds six hours to its midnight; plain arithmetic
  // would give 18:00 on the 28th.
  EXPECT_EQ(DateTimeFromDays(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
  EXPECT_DOUBLE_EQ(DaysFromDateTime(QDateTime(QDate(2023, 3, 15), QTime(18, 0))), 45000.75);
  EXPECT_DOUBLE_EQ(DaysFromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
}

TEST(JsonValues, TypesAndTexts)
{
  const auto rec = TJSONValue::parse(R"({"s":"x","i":5,"n":-7,"big":5000000000,"u":18446744073709551615,"u63":9223372036854775808,
      "f":2.5,"b":true,"z":null,"a":[1],"o":{}})");
  // 5000000000 exceeds 32 bits and becomes ftInt64; 18446744073709551615 exceeds signed 64 bits
  // and is typed as text.
  const std::pair<const char*, TZORFieldType> types[] = {
      {"s", TZORFieldType::ftString}, {"i", TZORFieldType::ftInt},   {"n", TZORFieldType::ftInt},
      {"big", TZORFieldType::ftInt64}, {"u", TZORFieldType::ftString}, {"f", TZORFieldType::ftFloat},
      {"b", TZORFieldType::ftBool},   {"z", TZORFieldType::ftString}, {"a", TZORFieldType::ftString}};
  for (const auto& [key, type] : types)
    EXPECT_EQ(JsonFieldType(rec[key]), type) << key;

  const auto& inv = TZORFormatSettings::Invariant();
  struct Case { const char* key; const char* plain; const char* formatted; };
  // The format reaches integers and floats, and turns true from "1" into "true". Numbers above the
  // signed 64-bit range keep their digits unformatted; null, arrays and absent keys give empty
  // text.
  const Case cases[] = {{"s", "x", "x"},         {"i", "5", "5.00"},      {"big", "5000000000", "5000000000.00"},
                        {"u", "18446744073709551615", "18446744073709551615"}, {"f", "2.5", "2.50"}, {"b", "1", "true"},
                        {"u63", "9223372036854775808", "9223372036854775808"},
                        {"z", "", ""},           {"a", "", ""},           {"missing", "", ""}};
  for (const auto& c : cases) {
    const TJSONValue* v = TJSONUtils::Find(rec, c.key);
    EXPECT_EQ(JsonValueText(v, QString(), inv), QString::fromLatin1(c.plain)) << c.key;
    EXPECT_EQ(JsonValueText(v, QStringLiteral("0.00"), inv), QString::fromLatin1(c.formatted)) << c.key;
  }
  EXPECT_EQ(JsonNumberValue(TJSONUtils::Find(rec, "f")), 2.5);
  EXPECT_EQ(JsonNumberValue(TJSONUtils::Find(rec, "s")), 0.0);
  // A JSON number too large for signed 64 bits reads as 0, in line with its text type.
  EXPECT_EQ(JsonNumberValue(TJSONUtils::Find(rec, "u")), 0.0);
}

TEST(Dataset, CursorFieldsAndTexts)
{
  TKVNDataset ds(QStringLiteral("Products"));
  ds.AddField(QStringLiteral("Name"), TKVNFieldKind::fkString);
  ds.AddField(QStringLiteral("Qty"), TKVNFieldKind::fkInteger, QStringLiteral("Quantity"));
  ds.AddField(QStringLiteral("Made"), TKVNFieldKind::fkDate);
  ds.AddField(QStringLiteral("Pic"), TKVNFieldKind::fkGraphic);
  EXPECT_TRUE(ds.Eof());
  ds.AppendRecord({QStringLiteral("bolt"), std::int64_t{3}, 45000.0, QByteArray("PNG")});
  // A record may be shorter than the field list; the fields it leaves out are null.
  ds.AppendRecord({QStringLiteral("nut")});
  ds.First();
  EXPECT_EQ(ds.Field(1).DisplayName, QStringLiteral("Quantity"));
  // Lookup ignores case and gives a zero-based index, whereas RecNo counts from 1.
  EXPECT_EQ(ds.FindField(QStringLiteral("qty")), 1);
  EXPECT_THROW(ds.FieldByName(QStringLiteral("nope")), EKVNDatasetError);
  EXPECT_EQ(ds.AsString(1), QStringLiteral("3"));
  EXPECT_EQ(ds.AsString(2), QStringLiteral("03/15/2023"));
  EXPECT_EQ(ds.AsBytes(3), QByteArray("PNG"));
  ds.Next();
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_TRUE(ds.IsNull(1));
  // Null reads as 0, so only IsNull tells it from a stored zero.
  EXPECT_EQ(ds.AsInteger(1), 0);
  ds.Next();  // past the last: the cursor stays, the end flag rises
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 2);
  ds.SetRecNo(1);
  EXPECT_EQ(ds.AsString(0), QStringLiteral("bolt"));
}

}  // namespace
