/*
 * Holds b64::Encode and b64::Decode to each other, first on short published pairs, then on all 256
 * byte values, which give enough text for line breaks, and last gives the decoder text that Encode
 * would not write.
 */
#include "foundation/base64.h"

#include "foundation/errors.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// RFC 4648, section 10.
TEST(Base64, MatchesThePublishedTestVectors)
{
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(b64::Encode(QByteArray(plain)), QString::fromLatin1(encoded));
    EXPECT_EQ(b64::Decode(QString::fromLatin1(encoded)), QByteArray(plain));
  }
}

TEST(Base64, BreaksLinesAfter76CharactersWithCrLf)
{
  QByteArray bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  EXPECT_EQ(b64::Encode(bytes.left(57)).size(), 76);  // exactly one full line, no break
  // A last group of one byte still takes four characters, so 256 bytes make 86 groups: four full
  // lines and a fifth of 40.
  const QString text = b64::Encode(bytes);
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 5);  // 256 bytes -> 344 characters
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].size(), 76);
  EXPECT_EQ(lines[4].size(), 344 - 4 * 76);
  EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
  EXPECT_EQ(b64::Decode(text), bytes);
}

TEST(Base64, DecoderToleratesBreaksAndMissingPaddingButReportsBadInput)
{
  EXPECT_EQ(b64::Decode(QStringLiteral("Zm9v\r\nYmFy\n")), QByteArray("foobar"));
  EXPECT_EQ(b64::Decode(QStringLiteral("Zm9vYg")), QByteArray("foob"));
  // A lone character left over, as in "Z" or "Zm9vY", carries only 6 bits, too few for a byte.
  for (const char* bad : {"Zm9v!", "Z", "Zm9vY", "Zg==Zg==", "Zm9v=", "=Zg=", "Zg===", "Zm\xC3\xA9v"})
    EXPECT_THROW(b64::Decode(QString::fromUtf8(bad)), EZORReadError) << bad;
}

}  // namespace
