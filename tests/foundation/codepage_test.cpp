#include "foundation/codepage.h"

#include <gtest/gtest.h>

namespace {

// Python's cp1252 codec for the bytes 0x80 to 0x9F; 0 marks the five bytes it
// leaves undefined, which Windows maps to the control character of the same
// value.
constexpr char16_t kPythonCp1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

TEST(CodePage, DecodesEveryByteAndRoundTrips)
{
  QByteArray all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const QString text = cp1252::Decode(all);
  ASSERT_EQ(text.size(), 256);
  for (int b = 0; b < 256; ++b) {
    char16_t expected = static_cast<char16_t>(b);
    if (b >= 0x80 && b <= 0x9F && kPythonCp1252[b - 0x80] != 0) expected = kPythonCp1252[b - 0x80];
    EXPECT_EQ(text[b].unicode(), expected) << std::hex << b;
  }
  EXPECT_EQ(cp1252::Encode(text), all);
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks)
{
  // U+0100 and U+4E2D are outside the code page; the emoji is one character
  // of two UTF-16 units.
  EXPECT_EQ(cp1252::Encode(QString::fromUtf8("\xE2\x82\xAC\xC4\x80\xE4\xB8\xAD\xF0\x9F\x98\x80\xC3\xA9")),
            QByteArray("\x80???\xE9"));
}

TEST(CodePage, ExactEncodingReportsTheFirstUnmappableCharacter)
{
  qsizetype bad = -1;
  EXPECT_EQ(cp1252::EncodeExact(QString::fromUtf8("\xE2\x82\xAC" "abc\xC3\xA9"), &bad), QByteArray("\x80" "abc\xE9"));
  EXPECT_EQ(bad, -1);

  // The emoji takes two UTF-16 units; the report names the character whole.
  const QString text = QString::fromUtf8("ab\xF0\x9F\x98\x80\xC4\x80");
  EXPECT_FALSE(cp1252::EncodeExact(text, &bad).has_value());
  EXPECT_EQ(bad, 2);
  EXPECT_EQ(cp1252::UnmappableMessage(text, bad),
            QString::fromUtf8("the character \"\xF0\x9F\x98\x80\" (U+1F600) cannot be written in Windows-1252"));
  EXPECT_FALSE(cp1252::EncodeExact(u"\u0100").has_value());
}

}  // namespace
