#include "import/geo_text.h"

#include "foundation/codepage.h"
#include "foundation/file_io.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

[[noreturn]] void GeoTooLarge(const QString& aFileName, qint64 aSize)
{
  throw EZORReadError(
      QStringLiteral("Cannot read \"%1\": it has %2 bytes, more than the %3 MB a GML or GPX file may have")
          .arg(aFileName, QString::number(aSize), QString::number(kMaxGeoFileBytes >> 20)));
}

}  // namespace

QString ReadGeoText(const QString& aFileName, const QString& aNotFoundMessage)
{
  const QFileInfo info(aFileName);
  if (!info.exists()) throw EGeoFileNotFound(aNotFoundMessage.arg(aFileName));
  // Refused before any memory is taken for it; the size is checked again on
  // what was read, in case the file grew in between.
  if (info.isFile() && info.size() > kMaxGeoFileBytes) GeoTooLarge(aFileName, info.size());
  const QByteArray bytes = ReadRegularFile(aFileName);
  if (bytes.size() > kMaxGeoFileBytes) GeoTooLarge(aFileName, bytes.size());
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) {
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
  }
  return cp1252::Decode(bytes);
}

namespace {

// A plain decimal number in ASCII ("-12.5", ".5", "3e-4"), the form of
// nearly every coordinate, converted without the locale's general reader,
// which compares every character with the locale's symbols. Anything else
// answers false and goes the general way.
bool ParsePlainDecimal(QStringView aText, double& aValue)
{
  constexpr qsizetype kLongest = 64;
  if (aText.isEmpty() || aText.size() > kLongest) return false;
  char buffer[kLongest];
  qsizetype n = 0, i = 0;
  const auto at = [&](qsizetype k) { return k < aText.size() ? aText[k].unicode() : char16_t(0); };
  const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  if (at(i) == u'+') ++i;  // from_chars takes no plus sign
  else if (at(i) == u'-') buffer[n++] = '-', ++i;
  qsizetype digits = 0;
  for (; digit(at(i)); ++i, ++digits) buffer[n++] = static_cast<char>(at(i));
  if (at(i) == u'.') {
    buffer[n++] = '.';
    for (++i; digit(at(i)); ++i, ++digits) buffer[n++] = static_cast<char>(at(i));
  }
  if (digits == 0) return false;
  if (at(i) == u'e' || at(i) == u'E') {
    buffer[n++] = 'e';
    ++i;
    if (at(i) == u'+' || at(i) == u'-') buffer[n++] = static_cast<char>(at(i++));
    if (!digit(at(i))) return false;
    for (; digit(at(i)); ++i) buffer[n++] = static_cast<char>(at(i));
  }
  if (i != aText.size()) return false;
  double value = 0;
  const auto [end, error] = std::from_chars(buffer, buffer + n, value);
  // Out of range (overflow or underflow) is left to the general reader.
  if (error != std::errc() || end != buffer + n) return false;
  aValue = value;
  return true;
}

}  // namespace

bool GeoTryParseFloat(QStringView aText, double& aValue)
{
  const QStringView text = aText.trimmed();
  if (ParsePlainDecimal(text, aValue)) return true;
  // Group separators are refused: "1,5" is not fifteen.
  static const QLocale kGeoNumberLocale = [] {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c;
  }();
  bool ok = false;
  const double value = kGeoNumberLocale.toDouble(text, &ok);
  if (!ok || !std::isfinite(value)) return false;
  aValue = value;
  return true;
}
