/*
 * Tests the JSON helpers from three sides: typed getters that fall back to a default, writing and
 * re-reading text, and the parser itself. The getter tests read one shared document from Sample(),
 * so they also depend on Parse succeeding. The parser tests use the JSON library's own parser as
 * the reference, both for texts that must be accepted and for those that must be refused.
 */
#include "foundation/json_utils.h"

#include "foundation/errors.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const TJSONValue& Sample()
{
  static const TJSONValue doc = TJSONUtils::Parse(QByteArray(R"({
    "int": 5, "neg": -2.7, "float": 2.7, "bool": true, "text": "Añ\u20ac\ud83d\ude00",
    "big": 9007199254740993, "beyond": 18446744073709551615, "huge": 1e30,
    "arr": [1, 2], "obj": {"a": 1}, "null": null
  })"));
  return doc;
}

TEST(JSONUtils, AbsentOrMistypedKeysReadAsDefaults)
{
  const TJSONValue& d = Sample();
  // A present key of the wrong kind counts as absent: true does not read as 1.
  for (const char* key : {"missing", "text", "arr", "obj", "null", "bool"}) {
    EXPECT_EQ(TJSONUtils::GetInt(d, key), 0) << key;
    EXPECT_EQ(TJSONUtils::GetFloat(d, key), 0.0) << key;
  }
  for (const char* key : {"missing", "int", "null", "text"}) EXPECT_FALSE(TJSONUtils::GetBool(d, key)) << key;
  for (const char* key : {"missing", "int", "null", "arr"}) EXPECT_TRUE(TJSONUtils::GetString(d, key).isEmpty()) << key;
  // The type is checked as well because empty() also holds for a null value.
  EXPECT_TRUE(TJSONUtils::GetArray(d, "obj").is_array());
  EXPECT_TRUE(TJSONUtils::GetArray(d, "obj").empty());
  EXPECT_TRUE(TJSONUtils::GetObject(d, "arr").empty());
  // Not an object at all.
  EXPECT_EQ(TJSONUtils::GetInt(TJSONValue::array({1}), "int"), 0);
  EXPECT_EQ(TJSONUtils::GetString(TJSONValue(), "text"), QString());
}

TEST(JSONUtils, NumbersConvertBetweenKinds)
{
  const TJSONValue& d = Sample();
  EXPECT_EQ(TJSONUtils::GetInt(d, "int"), 5);
  EXPECT_EQ(TJSONUtils::GetFloat(d, "int"), 5.0);
  // Fractions are cut towards zero, so 2.7 gives 2 and -2.7 gives -2, where rounding down would
  // give -3.
  EXPECT_EQ(TJSONUtils::GetInt(d, "float"), 2);
  EXPECT_EQ(TJSONUtils::GetInt(d, "neg"), -2);
  EXPECT_EQ(TJSONUtils::GetInt64(d, "big"), 9007199254740993);  // not representable as a double
  // Out-of-range values stop at the nearest limit. Keeping only the low 32 bits of 2^53 + 1 would
  // give 1.
  EXPECT_EQ(TJSONUtils::GetInt(d, "big"), std::numeric_limits<std::int32_t>::max());
  // 2^64 - 1 is held as unsigned; reinterpreted as signed it would read as -1.
  EXPECT_EQ(TJSONUtils::GetInt64(d, "beyond"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(TJSONUtils::GetInt64(d, "huge"), std::numeric_limits<std::int64_t>::max());
  EXPECT_TRUE(TJSONUtils::GetBool(d, "bool"));
  EXPECT_EQ(TJSONUtils::GetArray(d, "arr").size(), 2u);
  EXPECT_EQ(TJSONUtils::GetInt(TJSONUtils::GetObject(d, "obj"), QStringLiteral("a")), 1);
}

TEST(JSONUtils, TextsTravelAsUtf8AndKeepKeyOrder)
{
  const QString text = QString::fromUtf8("Añ€\xF0\x9F\x98\x80");
  EXPECT_EQ(TJSONUtils::GetString(Sample(), "text"), text);

  TJSONValue obj;
  TJSONUtils::SetString(obj, "z", text);
  // One past the integers a double holds exactly, so a detour through floating point would change
  // the last digit.
  obj["a"] = std::int64_t{-9007199254740993};
  const QByteArray dumped = TJSONUtils::Dump(obj);
  EXPECT_EQ(dumped, QByteArray("{\"z\":\"") + text.toUtf8() + QByteArray("\",\"a\":-9007199254740993}"));
  const TJSONValue back = TJSONUtils::Parse(dumped);
  EXPECT_EQ(TJSONUtils::GetString(back, "z"), text);
  EXPECT_EQ(TJSONUtils::GetInt64(back, "a"), -9007199254740993);
}

// Our reader builds the very tree the library's own reader builds: members in
// order, a repeated name in its first place with its last value, in small
// objects and in large ones (which find repeats through a hash).
TEST(JSONUtils, ReadsTheTreeTheLibraryReads)
{
  std::string large = "{";
  // Names k0 to k9 come twice: k3 holds 3, then 33, and finally "last" from the line below, yet
  // must stay fourth.
  for (int i = 0; i < 40; ++i) large += "\"k" + std::to_string(i % 30) + "\":" + std::to_string(i) + ",";
  large += "\"nested\":{\"a\":[1,{\"b\":null,\"b\":true}],\"a\":2.5},\"k3\":\"last\"}";
  // Deep enough to matter, shallow enough for the library's recursive
  // comparison under AddressSanitizer's larger stack frames.
  const std::string deep = std::string(2000, '[') + std::string(2000, ']');
  const std::string texts[] = {
      R"({"a":1,"b":2,"a":3})",
      R"([1,-2,18446744073709551615,-9223372036854775808,1.5e300,"x\u00e9",true,false,null,[],{}])",
      R"([18446744073709551616,-9223372036854775809,-0,0,1E2,1e-400,-1e-400,2.5e-320,0.1,1e+2,123.456e-7])",
      "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\",\"\\ud83d\\ude00\\u0000\\u20AC\",\"\x7f\",\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf\"]",
      R"({"":{"":{"":[[[]]]}}})",
      "\xEF\xBB\xBF { \"a\" : [ 1 , 2 ] }\r\n\t",
      large,
      deep,
      "  7  ",
  };
  for (const std::string& text : texts) {
    TJSONValue ours;
    ASSERT_TRUE(TJSONUtils::TryParse(text, ours)) << text.substr(0, 200);
    const TJSONValue theirs = TJSONValue::parse(text);
    EXPECT_EQ(ours, theirs) << text.substr(0, 200);
    // Equality treats 1 and 1.0 as the same number; the dumped text tells them apart.
    EXPECT_EQ(ours.dump(), theirs.dump()) << text.substr(0, 200);
  }
  // What the library refuses, ours refuses too.
  const std::string refused[] = {
      "", " ", "[1,]", "[,1]", "{\"a\":1,}", "{,}", "[1 2]", "{\"a\" 1}", "{1:2}", "01", "-01", "1.", ".5", "+1",
      "-", "1e", "1e+", "nul", "truex", "[true false]", "1e400", "-1e400", "\"\\x\"", "\"\\ud800\"",
      "\"\\udc00\"", "\"\\ud800\\u0041\"", "\"\\u12\"", "\"a\tb\"", "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"", "\"\xC0\xAF\"", "\"\xC3\"", "\"\xFF\"", "\"open", "[1", "{\"a\":",
      "[]]", "{} {}", "\xEF\xBB"};
  for (const std::string& text : refused) {
    TJSONValue ours;
    EXPECT_FALSE(TJSONUtils::TryParse(text, ours)) << text;
    // With exceptions turned off, the library reports a failed parse as a discarded value.
    EXPECT_TRUE(TJSONValue::parse(text, nullptr, false).is_discarded()) << text;
  }
  // The library stops at a NUL byte; ours takes it for what it is, text after
  // the value.
  TJSONValue ours;
  // The explicit length carries the text past the NUL; a plain literal would end there and leave a
  // valid "[1]".
  EXPECT_FALSE(TJSONUtils::TryParse(std::string_view("[1]\0[2]", 7), ours));
  TJSONValue kept = 5;
  EXPECT_FALSE(TJSONUtils::TryParse("{\"a\":1,}", kept));
  // A failed TryParse leaves the caller's value alone, even when the error follows a complete
  // member.
  EXPECT_EQ(kept, 5);
}

TEST(JSONUtils, InvalidTextRaisesTheTableMessage)
{
  for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "\"\xFF\""}) {
    try {
      TJSONUtils::Parse(QByteArray(bad));
      // Reached only when Parse returns normally; the loop still goes on to the remaining inputs.
      ADD_FAILURE() << bad;
    } catch (const EZORReadError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Not a valid JSON"));
    }
  }
}

}  // namespace
