#include "document/data_parse.h"

#include "foundation/format.h"

#include <QLocale>

#include <limits>

std::int32_t ReadLeadingInt(const QString& aText) noexcept
{
  qsizetype i = 0;
  const qsizetype n = aText.size();
  while (i < n && aText[i] == QLatin1Char(' '))
    ++i;
  bool negative = false;
  if (i < n && (aText[i] == QLatin1Char('-') || aText[i] == QLatin1Char('+'))) {
    negative = aText[i] == QLatin1Char('-');
    ++i;
  }
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < n && aText[i] >= QLatin1Char('0') && aText[i] <= QLatin1Char('9'); ++i) {
    value = value * 10 + (aText[i].unicode() - u'0');
    if (value > kLimit)
      value = kLimit;
  }
  if (negative)
    return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, kLimit - 1));
}

bool TryReadFloat(const QString& aText, const TZORFormatSettings& aSettings, double& aValue)
{
  QString t = aText.trimmed();
  if (t.isEmpty())
    return false;
  if (aSettings.DecimalSeparator != QLatin1String(".")) {
    if (t.contains(QLatin1Char('.')))
      return false;
    t.replace(aSettings.DecimalSeparator, QLatin1String("."));
  }
  static const QLocale kPlain = [] {
    QLocale l = QLocale::c();
    l.setNumberOptions(QLocale::RejectGroupSeparator);
    return l;
  }();
  bool ok = false;
  const double v = kPlain.toDouble(t, &ok);
  if (ok)
    aValue = v;
  return ok;
}
