/*
 * Converts between UTF-16 text and Windows-1252 bytes. Both directions rest on one 32-entry table
 * for the bytes 0x80 to 0x9F: decoding indexes it, encoding searches it through ByteOf. The two
 * encoders step by code point and differ in whether an unmappable character becomes '?' or ends
 * the conversion. The index EncodeExact reports can go to UnmappableMessage with the same text.
 */
#include "foundation/codepage.h"

namespace cp1252 {

namespace {

// Characters of the bytes 0x80 to 0x9F; every other byte is its own code point.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

QString Decode(const QByteArray& aBytes)
{
  // Left uninitialized because DecodeInto writes exactly one unit per byte and so fills it whole.
  QString text(aBytes.size(), Qt::Uninitialized);
  DecodeInto(aBytes, reinterpret_cast<char16_t*>(text.data()));
  return text;
}

char16_t* DecodeInto(QByteArrayView aBytes, char16_t* aOut) noexcept
{
  for (const char c : aBytes) {
    const auto b = static_cast<unsigned char>(c);
    *aOut++ = (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : static_cast<char16_t>(b);
  }
  return aOut;
}

int ByteOf(char32_t aChar)
{
  // U+0080 to U+009F go to the table search: U+0081 is found there as itself, U+0080 is not and
  // gives -1.
  if (aChar < 0x80 || (aChar >= 0xA0 && aChar <= 0xFF)) return static_cast<int>(aChar);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == aChar) return 0x80 + i;
  return -1;
}

namespace {

// The code point at aIndex, a surrogate pair taken whole; aIndex moves to its
// last unit.
char32_t CodePointAt(QStringView aText, qsizetype& aIndex)
{
  char32_t c = aText[aIndex].unicode();
  // A lone surrogate is returned as it stands, and ByteOf answers -1 for it.
  if (QChar::isHighSurrogate(c) && aIndex + 1 < aText.size() && aText[aIndex + 1].isLowSurrogate()) {
    c = QChar::surrogateToUcs4(aText[aIndex], aText[aIndex + 1]);
    ++aIndex;
  }
  return c;
}

}  // namespace

QByteArray Encode(QStringView aText)
{
  QByteArray bytes;
  bytes.reserve(aText.size());
  for (qsizetype i = 0; i < aText.size(); ++i) {
    const int b = ByteOf(CodePointAt(aText, i));
    bytes += static_cast<char>(b < 0 ? '?' : b);
  }
  return bytes;
}

std::optional<QByteArray> EncodeExact(QStringView aText, qsizetype* aBadIndex)
{
  QByteArray bytes;
  bytes.reserve(aText.size());
  for (qsizetype i = 0; i < aText.size(); ++i) {
    // CodePointAt may move i to the low surrogate, so the reported position is saved first.
    const qsizetype start = i;
    const int b = ByteOf(CodePointAt(aText, i));
    if (b < 0) {
      if (aBadIndex != nullptr) *aBadIndex = start;
      return std::nullopt;
    }
    bytes += static_cast<char>(b);
  }
  return bytes;
}

QString UnmappableMessage(QStringView aText, qsizetype aIndex)
{
  qsizetype i = aIndex;
  // An index outside the text is shown as '?' (U+003F).
  const char32_t c = (aIndex >= 0 && aIndex < aText.size()) ? CodePointAt(aText, i) : U'?';
  const QString hex = QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
  return QStringLiteral("the character \"%1\" (U+%2) cannot be written in Windows-1252")
      .arg(QString::fromUcs4(&c, 1), hex);
}

}  // namespace cp1252
