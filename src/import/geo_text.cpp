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

// ------------------------------------------------------------ element search

bool GeoIsSpace(QChar aChar)
{
  const char16_t c = aChar.unicode();
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}

namespace {

// The word characters of a name and its prefix: ASCII letters, digits, '_'.
bool GeoIsWordChar(QChar aChar)
{
  const char16_t c = aChar.unicode();
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

qsizetype GeoSkipSpace(QStringView aText, qsizetype aAt)
{
  while (aAt < aText.size() && GeoIsSpace(aText[aAt])) ++aAt;
  return aAt;
}

bool GeoNameAt(QStringView aText, qsizetype aAt, QStringView aName)
{
  return aAt <= aText.size() && aText.sliced(aAt).startsWith(aName, Qt::CaseInsensitive);
}

// Past "prefix:name" or "name" at aAt, then aEnds(position past the name)
// decides; -1 when neither form is there. The prefixed form is tried first.
template <typename Ends>
qsizetype GeoPrefixedName(QStringView aText, qsizetype aAt, QStringView aName, Ends aEnds)
{
  qsizetype run = aAt;
  while (run < aText.size() && GeoIsWordChar(aText[run])) ++run;
  if (run > aAt && run < aText.size() && aText[run] == u':' && GeoNameAt(aText, run + 1, aName)) {
    const qsizetype end = aEnds(run + 1 + aName.size());
    if (end >= 0) return end;
  }
  if (GeoNameAt(aText, aAt, aName)) return aEnds(aAt + aName.size());
  return -1;
}

}  // namespace

qsizetype GeoOpenTagNameEnd(QStringView aText, qsizetype aAt, QStringView aName)
{
  if (aAt >= aText.size() || aText[aAt] != u'<') return -1;
  return GeoPrefixedName(aText, aAt + 1, aName, [&](qsizetype aEnd) {
    return aEnd < aText.size() && GeoIsWordChar(aText[aEnd]) ? -1 : aEnd;
  });
}

qsizetype GeoCloseTagEnd(QStringView aText, qsizetype aAt, QStringView aName)
{
  if (aAt + 1 >= aText.size() || aText[aAt] != u'<' || aText[aAt + 1] != u'/') return -1;
  return GeoPrefixedName(aText, aAt + 2, aName, [&](qsizetype aEnd) {
    aEnd = GeoSkipSpace(aText, aEnd);
    return aEnd < aText.size() && aText[aEnd] == u'>' ? aEnd + 1 : -1;
  });
}

TGeoElementScan::TGeoElementScan(QStringView aWhole, QStringView aScope, QStringView aKind, QStringView aName,
                                 TForm aForm)
    : fWhole(aWhole), fScope(aScope), fKind(aKind), fName(aName), fForm(aForm)
{
}

void TGeoElementScan::NotClosed(qsizetype aStart) const
{
  const qsizetype at = fScope.data() - fWhole.data() + aStart;
  const qsizetype line = fWhole.first(at).count(u'\n') + 1;
  throw EGeoConvertError(QStringLiteral("The %1 %2 element at line %3 is not closed")
                             .arg(fKind.toString(), fName.toString())
                             .arg(line));
}

qsizetype TGeoElementScan::NextOpening(qsizetype aFrom)
{
  return fOpen.At(aFrom, [&](qsizetype aAt) {
    for (; (aAt = fScope.indexOf(u'<', aAt)) >= 0; ++aAt)
      if (GeoOpenTagNameEnd(fScope, aAt, fName) >= 0) return aAt;
    return qsizetype{-1};
  });
}

bool TGeoElementScan::Next(TGeoElement& aElement)
{
  while (true) {
    const qsizetype start = NextOpening(fFrom);
    if (start < 0) {
      fFrom = fScope.size();
      return false;
    }
    const qsizetype nameEnd = GeoOpenTagNameEnd(fScope, start, fName);
    const qsizetype tagEnd = fTagEnd.At(nameEnd, [&](qsizetype aFrom) { return fScope.indexOf(u'>', aFrom); });
    if (tagEnd < 0) NotClosed(start);
    qsizetype slash = tagEnd - 1;
    while (slash >= nameEnd && GeoIsSpace(fScope[slash])) --slash;
    const bool selfClosing = slash >= nameEnd && fScope[slash] == u'/';
    aElement.Start = start;
    if (selfClosing && fForm == TForm::Point) {
      aElement.Attributes = fScope.sliced(nameEnd, slash - nameEnd);
      aElement.Content = QStringView();
      aElement.End = fFrom = tagEnd + 1;
      return true;
    }
    const qsizetype close = fClose.At(tagEnd + 1, [&](qsizetype aFrom) {
      for (qsizetype at = aFrom; (at = fScope.indexOf(u"</", at)) >= 0; ++at)
        if (GeoCloseTagEnd(fScope, at, fName) >= 0) return at;
      return qsizetype{-1};
    });
    // A point holds no point of its name: one opened again before the first
    // is closed means the first was never closed, and the close found
    // belongs to the second, which would otherwise pass unseen inside it.
    if (close >= 0 && fForm == TForm::Point) {
      const qsizetype again = NextOpening(tagEnd + 1);
      if (again >= 0 && again < close) NotClosed(start);
    }
    if (close >= 0) {
      aElement.Attributes = fScope.sliced(nameEnd, tagEnd - nameEnd);
      aElement.Content = fScope.sliced(tagEnd + 1, close - tagEnd - 1);
      aElement.End = fFrom = GeoCloseTagEnd(fScope, close, fName);
      return true;
    }
    if (!selfClosing) NotClosed(start);
    fFrom = start + 1;  // an empty "<N/>": nothing in it is lost
  }
}

qsizetype GeoAttributeValueStart(QStringView aText, qsizetype aAt)
{
  aAt = GeoSkipSpace(aText, aAt);
  if (aAt >= aText.size() || aText[aAt] != u'=') return -1;
  aAt = GeoSkipSpace(aText, aAt + 1);
  if (aAt >= aText.size() || (aText[aAt] != u'"' && aText[aAt] != u'\'')) return -1;
  return aAt + 1;
}

bool GeoAttributeValue(QStringView aAttributes, QStringView aName, QStringView& aValue)
{
  TGeoNextFound quotes[2];
  for (qsizetype at = 0; (at = aAttributes.indexOf(aName, at, Qt::CaseInsensitive)) >= 0; ++at) {
    if (at > 0 && GeoIsWordChar(aAttributes[at - 1])) continue;
    const qsizetype start = GeoAttributeValueStart(aAttributes, at + aName.size());
    if (start < 0) continue;
    const QChar quote = aAttributes[start - 1];
    const qsizetype end =
        quotes[quote == u'"' ? 0 : 1].At(start, [&](qsizetype aFrom) { return aAttributes.indexOf(quote, aFrom); });
    // Without its closing quote this one is no attribute; a later one may be.
    if (end < 0) continue;
    aValue = aAttributes.sliced(start, end - start);
    return true;
  }
  return false;
}
