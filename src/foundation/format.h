#pragma once
// Number and date-time formatting by picture, and the shortest decimal form
// of a number.
//
// Number pictures: '0' a digit or a forced zero, '#' a digit or nothing, the
// first '.' the decimal separator, ',' thousands grouping, "E+00"/"E-0"
// scientific notation, text in single or double quotes copied as is, any
// other character copied, and ';' separating the pictures for positive,
// negative and zero values (an empty or absent negative picture gives the
// positive one with a minus sign; a value that rounds to zero takes the zero
// picture when there is one). An empty picture gives the shortest form.
//
// Rounding works on the shortest decimal that reads back as the value (of a
// float for float arguments, of a double otherwise): halves go away from zero
// on those digits, so 0.35 with "0.0" is 0.4 whatever the binary value is.
// Extended (long double) values are formatted as the nearest double; integers
// exactly.
//
// Date-time pictures (letters in either case): d dd ddd dddd ddddd dddddd,
// m mm mmm mmmm (minutes when m follows an hour), yy yyyy, h hh, n nn, s ss,
// z zzz, am/pm a/p ampm (12-hour clock), c, t tt, '/' the date separator,
// ':' the time separator, quoted text copied.
//
// Every function takes format settings; the default is the invariant form
// (point as decimal separator, English names). Files and SVG use the default;
// FromLocale gives "the system's number format".

#include <QLocale>
#include <QString>

#include <concepts>
#include <cstdint>

class QDate;
class QDateTime;

struct TZORFormatSettings {
  QString DecimalSeparator = QStringLiteral(".");
  QString ThousandSeparator = QStringLiteral(",");
  QString DateSeparator = QStringLiteral("/");
  QString TimeSeparator = QStringLiteral(":");
  QString TimeAMString = QStringLiteral("AM");
  QString TimePMString = QStringLiteral("PM");
  // Date-time pictures in the language above.
  QString ShortDateFormat = QStringLiteral("mm/dd/yyyy");
  QString LongDateFormat = QStringLiteral("dddd, dd mmmm yyyy");
  QString ShortTimeFormat = QStringLiteral("hh:nn");
  QString LongTimeFormat = QStringLiteral("hh:nn:ss");
  // Day and month names.
  QLocale Locale = QLocale::c();

  static const TZORFormatSettings& Invariant();
  static TZORFormatSettings FromLocale(const QLocale& aLocale);
  static TZORFormatSettings System() { return FromLocale(QLocale::system()); }
};

namespace zfmt {

// Turns a Qt date-time format ("dd.MM.yyyy HH:mm") into a picture of the
// language above.
QString PictureFromQtFormat(const QString& aQtFormat);

QString FormatFloat(const QString& aPicture, double aValue,
                    const TZORFormatSettings& aSettings = TZORFormatSettings::Invariant());
QString FormatFloat(const QString& aPicture, float aValue,
                    const TZORFormatSettings& aSettings = TZORFormatSettings::Invariant());
QString FormatFloat(const QString& aPicture, long double aValue,
                    const TZORFormatSettings& aSettings = TZORFormatSettings::Invariant());
QString FormatInteger(const QString& aPicture, std::int64_t aValue,
                      const TZORFormatSettings& aSettings = TZORFormatSettings::Invariant());
template <std::integral T>
QString FormatFloat(const QString& aPicture, T aValue,
                    const TZORFormatSettings& aSettings = TZORFormatSettings::Invariant())
{
  return FormatInteger(aPicture, static_cast<std::int64_t>(aValue), aSettings);
}

// The general form: at most 15 significant digits, no trailing zeros,
// scientific notation ("1.5E20", "1E-6") beyond 15 integer digits or below
// 0.00001; "NAN", "INF", "-INF".
QString FloatToStr(double aValue, const TZORFormatSettings& aSettings = TZORFormatSettings::Invariant());
QString FloatToStr(float aValue, const TZORFormatSettings& aSettings = TZORFormatSettings::Invariant());
QString FloatToStr(long double aValue, const TZORFormatSettings& aSettings = TZORFormatSettings::Invariant());

QString FormatDateTime(const QString& aPicture, const QDateTime& aValue,
                       const TZORFormatSettings& aSettings = TZORFormatSettings::Invariant());
// The settings' short date form.
QString DateToStr(const QDate& aValue, const TZORFormatSettings& aSettings = TZORFormatSettings::Invariant());

}  // namespace zfmt
