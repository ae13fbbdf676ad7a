/*
 * Converts bytes to Base64 text and back. Encode turns each three bytes into four characters and
 * then cuts the text into lines. Decode skips blanks, gathers six-bit values in an accumulator and
 * puts out three bytes whenever four values are in. No state outlives a call, and bad input leaves
 * Decode through one throwing helper, so a caller gets the whole result or an exception.
 */
#include "foundation/base64.h"

#include "foundation/errors.h"

namespace b64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kLineLength = 76;

// Gives -1 for blanks and "=" as well, so Decode has to deal with both before it asks here.
int ValueOf(char16_t aChar)
{
  if (aChar >= u'A' && aChar <= u'Z') return aChar - u'A';
  if (aChar >= u'a' && aChar <= u'z') return aChar - u'a' + 26;
  if (aChar >= u'0' && aChar <= u'9') return aChar - u'0' + 52;
  if (aChar == u'+') return 62;
  if (aChar == u'/') return 63;
  return -1;
}

bool IsBlank(char16_t aChar)
{
  return aChar == u'\r' || aChar == u'\n' || aChar == u' ' || aChar == u'\t';
}

[[noreturn]] void Bad(const QString& aWhy)
{
  throw EZORReadError(QStringLiteral("Invalid Base64 data: %1").arg(aWhy));
}

}  // namespace

QString Encode(const QByteArray& aData)
{
  const auto* bytes = reinterpret_cast<const unsigned char*>(aData.constData());
  const qsizetype n = aData.size();
  QString plain;
  plain.reserve((n + 2) / 3 * 4);
  for (qsizetype i = 0; i < n; i += 3) {
    const unsigned b0 = bytes[i];
    // A missing byte counts as 0. The single byte 0x4D gives the values 19 and 16 and then two
    // pads: "TQ==".
    const unsigned b1 = i + 1 < n ? bytes[i + 1] : 0;
    const unsigned b2 = i + 2 < n ? bytes[i + 2] : 0;
    plain += QLatin1Char(kAlphabet[b0 >> 2]);
    plain += QLatin1Char(kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)]);
    plain += i + 1 < n ? QLatin1Char(kAlphabet[((b1 & 0x0F) << 2) | (b2 >> 6)]) : QLatin1Char('=');
    plain += i + 2 < n ? QLatin1Char(kAlphabet[b2 & 0x3F]) : QLatin1Char('=');
  }
  if (plain.size() <= kLineLength) return plain;
  QString lines;
  lines.reserve(plain.size() + plain.size() / kLineLength * 2);
  for (qsizetype i = 0; i < plain.size(); i += kLineLength) {
    if (i > 0) lines += QLatin1String("\r\n");
    lines += QStringView(plain).mid(i, kLineLength);
  }
  return lines;
}

QByteArray Decode(const QString& aText)
{
  QByteArray out;
  out.reserve(aText.size() / 4 * 3 + 3);
  unsigned accumulator = 0;
  int pending = 0;  // sextets collected in the current quantum
  int padding = 0;  // '=' seen
  for (qsizetype i = 0; i < aText.size(); ++i) {
    const char16_t c = aText.at(i).unicode();
    if (IsBlank(c)) continue;
    if (c == u'=') {
      // A byte needs two sextets, so "=" can't come sooner. This also refuses "=" after a full
      // quantum, where pending is 0 again.
      if (pending < 2) Bad(QStringLiteral("misplaced padding at character %1").arg(i + 1));
      ++padding;
      if (pending + padding > 4) Bad(QStringLiteral("too much padding at character %1").arg(i + 1));
      continue;
    }
    const int v = ValueOf(c);
    if (v < 0) Bad(QStringLiteral("unexpected character at position %1").arg(i + 1));
    if (padding > 0) Bad(QStringLiteral("data after padding at character %1").arg(i + 1));
    accumulator = (accumulator << 6) | static_cast<unsigned>(v);
    if (++pending == 4) {
      out += static_cast<char>((accumulator >> 16) & 0xFF);
      out += static_cast<char>((accumulator >> 8) & 0xFF);
      out += static_cast<char>(accumulator & 0xFF);
      accumulator = 0;
      pending = 0;
    }
  }
  // A final quantum of 2 or 3 sextets gives 1 or 2 bytes, padded or not.
  if (pending == 1) Bad(QStringLiteral("the data ends in the middle of a byte"));
  // Two sextets hold 12 bits, of which the low 4 are dropped: "TQ" gives 19 * 64 + 16 = 1232, and
  // 1232 >> 4 is 0x4D. Three hold 18 bits and drop 2.
  if (pending == 2) {
    out += static_cast<char>((accumulator >> 4) & 0xFF);
  } else if (pending == 3) {
    out += static_cast<char>((accumulator >> 10) & 0xFF);
    out += static_cast<char>((accumulator >> 2) & 0xFF);
  }
  return out;
}

}  // namespace b64
