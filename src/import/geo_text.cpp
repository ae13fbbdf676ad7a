#include "import/geo_text.h"

#include "foundation/codepage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <cmath>

QString ReadGeoText(const QString& aFileName, const QString& aNotFoundMessage)
{
  if (!QFileInfo(aFileName).exists()) throw EGeoFileNotFound(aNotFoundMessage.arg(aFileName));
  QFile file(aFileName);
  if (!file.open(QIODevice::ReadOnly)) throw EInOutError(file.errorString());
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw EInOutError(file.errorString());
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) {
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
  }
  return cp1252::Decode(bytes);
}

bool GeoTryParseFloat(QStringView aText, double& aValue)
{
  // Group separators are refused: "1,5" is not fifteen.
  static const QLocale kGeoNumberLocale = [] {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c;
  }();
  bool ok = false;
  const double value = kGeoNumberLocale.toDouble(aText.trimmed(), &ok);
  if (!ok || !std::isfinite(value)) return false;
  aValue = value;
  return true;
}
