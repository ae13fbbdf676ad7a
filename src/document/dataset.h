#pragma once
// A small in-memory table: the dataset a host links to a data source entry.
// It keeps field definitions and records and walks them with a cursor
// (first, next, end of data, move to record N). Values are typed by the field
// kind; a date, time or date-time is a double counting days since 30 December
// 1899 with the time of day as the fraction. Blob fields hold raw bytes.

#include "foundation/errors.h"
#include "foundation/format.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

// Date-time values as days since 30 December 1899 with the time of day as the
// fraction. For days before that date the fraction still counts forward from
// midnight (-1.25 is 29 December 1899, 06:00).
QDateTime DateTimeFromDays(double aDays);
double DaysFromDateTime(const QDateTime& aValue);

// Field kinds a dataset can hold.
enum class TKVNFieldKind : std::uint8_t {
  fkString, fkMemo, fkWideString, fkWideMemo,
  fkShortint, fkByte, fkSmallint, fkWord, fkInteger, fkLargeint,
  fkBoolean, fkFloat, fkCurrency, fkExtended,
  fkDate, fkTime, fkDateTime,
  fkBlob, fkGraphic, fkOraBlob, fkStream
};

// Kind groups the data object asks about.
bool IsIntegerKind(TKVNFieldKind aKind) noexcept;   // 8-, 16-bit signed or unsigned, 32-bit signed
bool IsFloatKind(TKVNFieldKind aKind) noexcept;     // float, currency, extended
bool IsDateKind(TKVNFieldKind aKind) noexcept;      // date, time, date-time
bool IsBlobKind(TKVNFieldKind aKind) noexcept;      // blob, graphic, Oracle blob, stream
bool IsTextKind(TKVNFieldKind aKind) noexcept;      // string, memo, wide string, wide memo

struct TKVNFieldDef {
  QString Name;
  QString DisplayName;  // the caption shown for the field; the name when not given
  TKVNFieldKind Kind = TKVNFieldKind::fkString;
};

// One cell: empty (null), an integer, a float (also dates), a Boolean, a text
// or bytes (blobs).
using TKVNDsValue = std::variant<std::monostate, std::int64_t, double, bool, QString, QByteArray>;

// Raised for a field name the dataset does not have.
class EKVNDatasetError : public EZORError {
public:
  using EZORError::EZORError;
};

class TKVNDataset {
public:
  explicit TKVNDataset(QString aName = {});

  const QString& Name() const noexcept { return fName; }
  void SetName(QString aName) { fName = std::move(aName); }

  // ---- structure
  // Adds a field definition; only while the dataset has no records.
  int AddField(const QString& aName, TKVNFieldKind aKind, const QString& aDisplayName = {});
  int FieldCount() const noexcept { return static_cast<int>(fFields.size()); }
  const TKVNFieldDef& Field(int aIndex) const { return fFields.at(static_cast<std::size_t>(aIndex)); }
  // Field index by name ignoring case, or -1.
  int FindField(const QString& aName) const noexcept;
  // Field index by name ignoring case; raises EKVNDatasetError when absent.
  int FieldByName(const QString& aName) const;

  // ---- records
  // Appends a record (missing trailing cells are null) and makes it current.
  void AppendRecord(std::vector<TKVNDsValue> aValues = {});
  // Sets a cell of the current record.
  void SetValue(int aField, TKVNDsValue aValue);
  void Clear() noexcept;  // removes every record
  int RecordCount() const noexcept { return static_cast<int>(fRows.size()); }

  // ---- cursor
  void First() noexcept;
  void Next() noexcept;
  bool Eof() const noexcept { return fEof; }
  bool IsEmpty() const noexcept { return fRows.empty(); }
  // Current record number from 1; 0 when there is none.
  int RecNo() const noexcept { return fRows.empty() ? 0 : fRec + 1; }
  // Moves to record N (from 1); values outside 1..RecordCount are ignored.
  void SetRecNo(int aRecNo) noexcept;

  // Attached controls are not repainted while disabled. The model has no
  // controls: this is a counter the host may read.
  void DisableControls() noexcept { ++fDisabled; }
  void EnableControls() noexcept { if (fDisabled > 0) --fDisabled; }
  bool ControlsDisabled() const noexcept { return fDisabled > 0; }

  // ---- reading the current record (no record: null values)
  bool IsNull(int aField) const;
  std::int64_t AsLargeInt(int aField) const;
  std::int32_t AsInteger(int aField) const;
  double AsFloat(int aField) const;
  double AsDateTime(int aField) const { return AsFloat(aField); }
  bool AsBoolean(int aField) const;
  // The field's text: integers as decimal digits, floats in their shortest
  // form, dates in the short date form (a time of day after it unless 0),
  // times in the long time form, Booleans "True"/"False", blobs their bytes
  // read as UTF-8; separators and forms from aSettings.
  QString AsString(int aField, const TZORFormatSettings& aSettings = TZORFormatSettings::Invariant()) const;
  // The bytes of a blob field (a text field gives its UTF-8 bytes).
  QByteArray AsBytes(int aField) const;

private:
  const TKVNDsValue& Cell(int aField) const;

  QString fName;
  std::vector<TKVNFieldDef> fFields;
  std::vector<std::vector<TKVNDsValue>> fRows;
  int fRec = 0;
  bool fEof = true;
  int fDisabled = 0;
};
