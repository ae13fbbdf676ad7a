#pragma once
// Lookup tables that turn enumeration values into what the user sees: paper
// sizes, data-binding prefixes, item kind names, starting point counts, short
// unit names, the entries of the inspector's fixed lists, and the cell layout
// of an inspector row. Texts of the text table are looked up on every call, so
// a loaded language file changes them; literal texts never change.

#include "foundation/enums.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>

// The horizontal resolution of the property inspector, written when the
// inspector is created (its only writer). 0 until then: rows built before any
// inspector exists carry zero pixel sizes.
extern std::atomic<int> InspectorDPI;

// The text of a whole text-table key ("lisNone", "proAbove"), read through the
// getter of its prefix; "not found" as the getters answer for a missing key.
QString TextOfKey(const QString& aKey);

// ---------------------------------------------------------------- paper sizes

struct TZORPaperSize {
  float Width;         // millimetres
  float Height;        // millimetres
  const char* Name;     // the key documents store (TKVNMeasure::PaperName)
  std::uint16_t Code;  // Windows paper code of the printer device mode
  const char* Shown = nullptr;  // the name the paper list shows, where it differs

  QLatin1String ShownName() const { return QLatin1String(Shown != nullptr ? Shown : Name); }
};

inline constexpr std::uint16_t kPaperNotFound = 0xFFFF;
inline constexpr std::uint16_t kUserPaperCode = 256;

extern const std::array<TZORPaperSize, 27> PaperSizes;

// Index in PaperSizes of the first paper whose stored or shown name equals
// aName ignoring case; -1 when none.
int PaperIndexByName(const QString& aName);
// The code of that paper, with its size in millimetres; kPaperNotFound
// (width and height untouched) when none.
std::uint16_t FindPaperByName(const QString& aName, float& aWidth, float& aHeight);
// Index of the user-defined size (code 256), -1 if the table has none.
int UserPaperIndex();

// ---------------------------------------------------------------- names and prefixes

// The binding prefix of the source kind followed by the name.
QString AddFillPrefix(TZORFillType aKind, const QString& aName);
// "Line", "QRCode" ...; "None" for a value outside the enumeration.
QString ItemTypeName(TZORItemType aType);
// The same name as Latin-1 text that lives as long as the program.
QLatin1String ItemTypeLatin1(TZORItemType aType);
// How many points a new item of the kind starts with.
std::int16_t ItemPointCount(TZORItemType aType);
// "mm", "in", "cm" ...; empty for a value outside the enumeration.
QString UnitsAbbrev(TZORUnits aUnits);
// The unit whose short name equals aText ignoring case; unMM for any other.
TZORUnits UnitsFromAbbrev(const QString& aText);

// ---------------------------------------------------------------- fixed inspector lists

// The display text of entry aIndex of a fixed list. Empty for lpTerm (the
// inspector draws terminators as pictures), for a list filled from the
// document, and for an index outside the list.
QString ListPropItemText(TZOListProp aList, int aIndex);
// Replaces aList's content by every display text of the kind, in order; a kind
// without fixed entries leaves it empty.
void FillListProp(TZOListProp aKind, QStringList& aList);

// ---------------------------------------------------------------- inspector cell layout

// Positions are column units times aUnit (pixels). A column code outside 0 to
// 15 lays out like code 0 and is never hit.
float InspectorCaptionLeft(int aColumn, double aUnit);
float InspectorCaptionWidth(int aColumn, double aUnit);
float InspectorValueLeft(int aColumn, TZORInsProp aProp, double aUnit);
float InspectorValueWidth(int aColumn, TZORInsProp aProp, double aUnit);
float InspectorValueHeight(TZORInsProp aProp, int aDpi);
// Whether pixel position aX lies in the active area of a field's value cell.
// aNoTyping: fields edited by typing or by a drop-down list are never hit.
// aSelMapImage: the inspector option ioSelMapImage (a wider image button).
bool InspectorPosInValue(int aX, int aColumn, TZORInsProp aProp, bool aNoTyping, double aUnit, bool aSelMapImage);

// Whether the typed-coordinate input of the design surface takes a minus sign
// typed as aKey at caret position aPos in aText (a relative entry "@x,y").
bool AcceptMinusInput(const QString& aText, QChar aKey, int aPos);
