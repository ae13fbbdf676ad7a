#pragma once
// Writing inspector rows: one row object per call, fields numbered from 1.
// Private to the row builders.
//
// A row is {"Kind", "Type", "N", "H"} followed by the keys of each field i:
// "Prop"i, "Name"i, "P"i, "C"i, "Value"i, "T"i, "AT"i, "TV"i and, where the
// field needs them, "List"i, "F"i, "FE"i, "I"i, "M"i, "X"i, "L"i, "W"i, "H"i.
// Pixel figures are given at 96 dpi and scaled to InspectorDPI unless a
// setter says unscaled; codes are never scaled.

#include "foundation/enums.h"
#include "foundation/json_utils.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>
#include <string>

namespace inspector_rows {

using TJson = TJSONValue;

// A 96-dpi pixel figure at the inspector's resolution.
int Px(int aValue);
// The caption text of a text-table key ("proCode", "diaLayer").
QString Caption(const char* aKey);
// The key of field aField, "Prop1", "Value2" ...
std::string Key(const char* aName, int aField);

// One field of a row, written as it is built.
class TField {
public:
  TField(TJson& aRow, int aField) : fRow(aRow), fField(aField) {}

  TField& T(int aTop);              // caption top; -1: no caption
  TField& NoAT();                   // no caption alignment key
  TField& AT(int aAlign);
  TField& TV(int aTop);             // value cell top
  TField& TVUnscaled(int aTop);
  TField& List(TZOListProp aList);
  // Number keys: display and edit formats, increment, minimum, maximum.
  TField& Format(const char* aDisplay, const char* aEdit);
  // Limits given as whole numbers are written as integers.
  TField& Inc(double aValue);
  TField& Min(double aValue);
  TField& Max(double aValue);
  TField& Min(int aValue) { return Set("M", aValue); }
  TField& Max(int aValue) { return Set("X", aValue); }
  // Length fields: formats, limits and increment by unit and drawing scale.
  TField& Spin(TZORUnits aUnits, std::int64_t aDrawScale, std::int64_t aMax, std::int64_t aMin);
  // Left, width and height of the value cell; the left is never scaled.
  TField& Cell(int aLeft, int aWidth, int aHeight);
  TField& LeftUnscaled(int aLeft);
  TField& Set(const char* aName, TJson aValue);
  // Shorthands: the formats of millimetre lengths, and the 0 to 255 range of
  // an alpha byte.
  TField& MM() { return Format("0.00 mm", "0.00"); }
  TField& AlphaRange() { return Format("000", "000").Min(0).Max(255); }

private:
  TJson& fRow;
  int fField;
};

// Appends a row and gives access to it.
class TRow {
public:
  TRow(TJson& aArray, int aKind, int aType, int aFields, int aHeight);
  // Wraps an existing row to change it.
  explicit TRow(TJson& aRow) : fRow(&aRow) {}

  TJson& Json() { return *fRow; }
  // Writes field aField with the defaults T 0, AT 1, TV 12; the caption is
  // the text of aKey.
  TField Field(int aField, TZORInsProp aProp, const char* aKey, int aPos, int aColumn, TJson aValue);
  // The same with a caption given literally.
  TField FieldLiteral(int aField, TZORInsProp aProp, const QString& aCaption, int aPos, int aColumn, TJson aValue);
  // Drops every key of field aField, so that it can be written anew.
  void ClearField(int aField);

private:
  TJson* fRow;
};

TRow BaseRow(TJson& aArray, TZORInsTypeBase aType, int aFields, int aHeight);
TRow ItemRow(TJson& aArray, TZORInsType aType, int aFields, int aHeight);

// Values by editor kind.
inline TJson Text(const QString& aValue) { return TJSONUtils::FromString(aValue); }
inline TJson Float(float aValue) { return static_cast<double>(aValue); }
inline TJson Color(TAlphaColor aValue) { return static_cast<std::int64_t>(aValue); }
inline TJson Alpha(TAlphaColor aValue) { return static_cast<int>(aValue >> 24); }
template <typename E>
TJson Ordinal(E aValue) { return static_cast<int>(aValue); }

}  // namespace inspector_rows
