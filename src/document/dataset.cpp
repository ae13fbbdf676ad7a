/*
 * Converts between day counts and date-times, and implements an in-memory table read through a
 * cursor. Rows, the index fRec and the end flag fEof move together: appending or seeking selects a
 * record and clears the flag, and a full walk starts with First and calls Next until Eof. The
 * readers fetch through Cell, which checks the field index and supplies null when there are no
 * rows, then convert by the type stored in the cell. Every row has exactly one cell per field, and
 * the unchecked indexing relies on that.
 */
#include "document/dataset.h"

#include "foundation/numeric.h"

#include <QLocale>

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
}  // namespace

QDateTime DateTimeFromDays(double aDays)
{
  if (!std::isfinite(aDays))
    return QDateTime(kEpoch, QTime(0, 0));
  const std::int64_t days = num::Trunc(aDays);
  // The whole days carry the sign and the fraction is taken as a magnitude, so time runs forward
  // from midnight on both sides of the epoch: 2.75 is 1 January 1900, 18:00, and -2.75 is 28
  // December 1899, 18:00.
  std::int64_t ms = num::Round(std::fabs(aDays - static_cast<double>(days)) * kMsPerDay);
  QDate date = kEpoch.addDays(days);
  // Rounding can reach a full day, which QTime cannot hold: 1.999999999999 gives 86400000 ms. The
  // time then becomes midnight and the date moves one day further from the epoch, so backwards for
  // negative input.
  if (ms >= static_cast<std::int64_t>(kMsPerDay)) {
    ms = 0;
    date = date.addDays(aDays < 0 ? -1 : 1);
  }
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

double DaysFromDateTime(const QDateTime& aValue)
{
  const auto days = static_cast<double>(kEpoch.daysTo(aValue.date()));
  const double frac = aValue.time().msecsSinceStartOfDay() / kMsPerDay;
  // Mirrors DateTimeFromDays: 28 December 1899, 18:00 is day -2 and becomes -2.75. On the epoch
  // day itself the fraction is added, so -0.25 converted there and back returns as 0.25.
  return days < 0 ? days - frac : days + frac;
}

// fkLargeint is not in this group, nor in the other groups below, so a caller that accepts 64-bit
// fields has to test for it separately.
bool IsIntegerKind(TKVNFieldKind aKind) noexcept
{
  using enum TKVNFieldKind;
  return aKind == fkShortint || aKind == fkByte || aKind == fkSmallint || aKind == fkWord ||
         aKind == fkInteger;
}

bool IsFloatKind(TKVNFieldKind aKind) noexcept
{
  using enum TKVNFieldKind;
  return aKind == fkFloat || aKind == fkCurrency || aKind == fkExtended;
}

bool IsDateKind(TKVNFieldKind aKind) noexcept
{
  using enum TKVNFieldKind;
  return aKind == fkDate || aKind == fkTime || aKind == fkDateTime;
}

bool IsBlobKind(TKVNFieldKind aKind) noexcept
{
  using enum TKVNFieldKind;
  return aKind == fkBlob || aKind == fkGraphic || aKind == fkOraBlob || aKind == fkStream;
}

bool IsTextKind(TKVNFieldKind aKind) noexcept
{
  using enum TKVNFieldKind;
  return aKind == fkString || aKind == fkMemo || aKind == fkWideString || aKind == fkWideMemo;
}

TKVNDataset::TKVNDataset(QString aName) : fName(std::move(aName)) {}

int TKVNDataset::AddField(const QString& aName, TKVNFieldKind aKind, const QString& aDisplayName)
{
  // Existing rows would be one cell short of the new field, and Cell would read past their end.
  if (!fRows.empty())
    throw EKVNDatasetError(QStringLiteral("%1: cannot add a field to a dataset with records").arg(fName));
  fFields.push_back({aName, aDisplayName.isEmpty() ? aName : aDisplayName, aKind});
  return FieldCount() - 1;
}

int TKVNDataset::FindField(const QString& aName) const noexcept
{
  // AddField does not refuse a repeated name; the first field with that name is the one found.
  for (int i = 0; i < FieldCount(); ++i)
    if (fFields[static_cast<std::size_t>(i)].Name.compare(aName, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

int TKVNDataset::FieldByName(const QString& aName) const
{
  const int i = FindField(aName);
  if (i < 0)
    throw EKVNDatasetError(QStringLiteral("%1: Field '%2' not found").arg(fName, aName));
  return i;
}

void TKVNDataset::AppendRecord(std::vector<TKVNDsValue> aValues)
{
  // Fills missing cells with null and also drops surplus ones, so each row matches the field list.
  aValues.resize(fFields.size());
  fRows.push_back(std::move(aValues));
  fRec = RecordCount() - 1;
  fEof = false;
}

void TKVNDataset::SetValue(int aField, TKVNDsValue aValue)
{
  // Only the position is checked, not whether the value suits the field's kind; the readers
  // convert whatever type is stored.
  if (fRows.empty() || aField < 0 || aField >= FieldCount())
    throw EKVNDatasetError(QStringLiteral("%1: no current record or field").arg(fName));
  fRows[static_cast<std::size_t>(fRec)][static_cast<std::size_t>(aField)] = std::move(aValue);
}

void TKVNDataset::Clear() noexcept
{
  // The field definitions stay, and with no rows left AddField is allowed again.
  fRows.clear();
  fRec = 0;
  fEof = true;
}

void TKVNDataset::First() noexcept
{
  fRec = 0;
  fEof = fRows.empty();
}

void TKVNDataset::Next() noexcept
{
  // As in the platform's datasets: moving past the last record leaves the
  // cursor on it and raises the end flag.
  if (fRec + 1 < RecordCount())
    ++fRec;
  else
    fEof = true;
}

void TKVNDataset::SetRecNo(int aRecNo) noexcept
{
  // A number out of range leaves both the cursor and the end flag as they were.
  if (aRecNo < 1 || aRecNo > RecordCount())
    return;
  fRec = aRecNo - 1;
  fEof = false;
}

const TKVNDsValue& TKVNDataset::Cell(int aField) const
{
  // Static because Cell returns a reference, which must outlive the call. A bad field index raises
  // even when there are no rows.
  static const TKVNDsValue kNull;
  if (aField < 0 || aField >= FieldCount())
    throw EKVNDatasetError(QStringLiteral("%1: field index %2 out of range").arg(fName).arg(aField));
  if (fRows.empty())
    return kNull;
  return fRows[static_cast<std::size_t>(fRec)][static_cast<std::size_t>(aField)];
}

bool TKVNDataset::IsNull(int aField) const
{
  return std::holds_alternative<std::monostate>(Cell(aField));
}

std::int64_t TKVNDataset::AsLargeInt(int aField) const
{
  const TKVNDsValue& v = Cell(aField);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
  // A stored float is rounded, but a text such as "2.5" raises, as does one beyond 64 bits. Null
  // and bytes fall through to 0.
  if (const auto* d = std::get_if<double>(&v)) return num::Round(*d);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* s = std::get_if<QString>(&v)) {
    bool ok = false;
    const qlonglong r = s->trimmed().toLongLong(&ok);
    if (!ok)
      throw EKVNDatasetError(QStringLiteral("'%1' is not a valid integer value").arg(*s));
    return r;
  }
  return 0;
}

std::int32_t TKVNDataset::AsInteger(int aField) const
{
  return num::ClampToInt32(AsLargeInt(aField));
}

double TKVNDataset::AsFloat(int aField) const
{
  const TKVNDsValue& v = Cell(aField);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
  if (const auto* s = std::get_if<QString>(&v)) {
    bool ok = false;
    // Texts are read in the C locale, with a point as decimal separator, whatever the user's
    // regional settings are.
    const double r = QLocale::c().toDouble(s->trimmed(), &ok);
    if (!ok)
      throw EKVNDatasetError(QStringLiteral("'%1' is not a valid floating point value").arg(*s));
    return r;
  }
  return 0.0;
}

bool TKVNDataset::AsBoolean(int aField) const
{
  const TKVNDsValue& v = Cell(aField);
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  if (const auto* d = std::get_if<double>(&v)) return *d != 0.0;
  // Only the word itself counts, in any case; the text is not trimmed as in the number readers, so
  // "1" and " true" both read as false.
  if (const auto* s = std::get_if<QString>(&v)) return s->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  return false;
}

QString TKVNDataset::AsString(int aField, const TZORFormatSettings& aSettings) const
{
  const TKVNDsValue& v = Cell(aField);
  if (const auto* s = std::get_if<QString>(&v)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return QString::number(*i);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? QStringLiteral("True") : QStringLiteral("False");
  if (const auto* bytes = std::get_if<QByteArray>(&v)) return QString::fromUtf8(*bytes);
  if (const auto* d = std::get_if<double>(&v)) {
    // The field's kind matters only for a stored double. An integer put into a date field comes
    // out as plain digits.
    const TKVNFieldKind kind = Field(aField).Kind;
    if (kind == TKVNFieldKind::fkDate)
      return zfmt::DateToStr(DateTimeFromDays(*d).date(), aSettings);
    if (kind == TKVNFieldKind::fkTime)
      return zfmt::FormatDateTime(aSettings.LongTimeFormat, DateTimeFromDays(*d), aSettings);
    if (kind == TKVNFieldKind::fkDateTime)
      return zfmt::FormatDateTime(QStringLiteral("c"), DateTimeFromDays(*d), aSettings);
    return zfmt::FloatToStr(*d, aSettings);
  }
  return {};
}

QByteArray TKVNDataset::AsBytes(int aField) const
{
  const TKVNDsValue& v = Cell(aField);
  if (const auto* bytes = std::get_if<QByteArray>(&v)) return *bytes;
  if (std::holds_alternative<std::monostate>(v)) return {};
  // Other types go through their text with the default invariant settings, so the bytes do not
  // vary with the host's formats: the integer 12 gives the two characters "12".
  return AsString(aField).toUtf8();
}
