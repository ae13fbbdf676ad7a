// Inspector rows: the row writer, the colour objects, lookups and the rows of
// the base groups (Kind 1).

#include "foundation/json_utils.h"

#include "foundation/colors.h"
#include "foundation/display_lists.h"
#include "foundation/json_rows_detail.h"
#include "foundation/placement.h"
#include "foundation/units.h"

#include <cstring>

namespace inspector_rows {

// The scale is read at each call, so the sizes in a row fit the DPI in force when it was built. A
// row already written is not scaled again here.
int Px(int aValue) { return ScaleByDpi(aValue, InspectorDPI.load(std::memory_order_relaxed)); }

QString Caption(const char* aKey) { return TextOfKey(QString::fromLatin1(aKey)); }

// Field numbers are appended to the bare name: "Value" of field 2 is stored under "Value2". The
// members of the row itself carry no number, so the row height "H" and the cell height "H1" stand
// side by side.
std::string Key(const char* aName, int aField) { return std::string(aName) + std::to_string(aField); }

// A value already under the name is replaced. The call chains rest on this: FieldLiteral puts in
// defaults first, and the setters called after it override them.
TField& TField::Set(const char* aName, TJson aValue)
{
  fRow[Key(aName, fField)] = std::move(aValue);
  return *this;
}

// -1 is a marker rather than a length and is stored as it is; scaled, it could no longer be told
// from a position.
TField& TField::T(int aTop) { return Set("T", aTop == -1 ? -1 : Px(aTop)); }
// Takes away the alignment that FieldLiteral has put in, so it has to come after it in the chain.
// The row then has no such member at all, which differs from AT(0).
TField& TField::NoAT()
{
  fRow.erase(Key("AT", fField));
  return *this;
}
TField& TField::AT(int aAlign) { return Set("AT", aAlign); }
TField& TField::TV(int aTop) { return Set("TV", Px(aTop)); }
TField& TField::TVUnscaled(int aTop) { return Set("TV", aTop); }
TField& TField::List(TZOListProp aList) { return Set("List", Ordinal(aList)); }
TField& TField::Format(const char* aDisplay, const char* aEdit)
{
  Set("F", aDisplay);
  return Set("FE", aEdit);
}
TField& TField::Inc(double aValue) { return Set("I", aValue); }
TField& TField::Min(double aValue) { return Set("M", aValue); }
TField& TField::Max(double aValue) { return Set("X", aValue); }

// The maximum comes before the minimum, and both are in base units, unlike the arguments of Min
// and Max, which are stored as given. The format, the limits and the step of the field are all
// overwritten, so a different step has to be set after this call.
TField& TField::Spin(TZORUnits aUnits, std::int64_t aDrawScale, std::int64_t aMax, std::int64_t aMin)
{
  TJSONUtils::SetSpinFields(fRow, static_cast<std::int16_t>(fField), aUnits, aDrawScale, aMax, aMin);
  return *this;
}

// All three lengths are scaled. A left edge that must stay in raw pixels is set by LeftUnscaled
// after this call, since both write the same member "L".
TField& TField::Cell(int aLeft, int aWidth, int aHeight)
{
  Set("L", Px(aLeft));
  Set("W", Px(aWidth));
  return Set("H", Px(aHeight));
}

TField& TField::LeftUnscaled(int aLeft) { return Set("L", aLeft); }

// The row is kept as a pointer to the last element of the array. Adding another row may move the
// elements, so a row must be finished before the next one is begun; AddPropFont, with its two
// rows, keeps to that order.
TRow::TRow(TJson& aArray, int aKind, int aType, int aFields, int aHeight)
{
  TJson row = TJson::object();
  row["Kind"] = aKind;
  row["Type"] = aType;
  row["N"] = aFields;
  row["H"] = Px(aHeight);
  aArray.push_back(std::move(row));
  fRow = &aArray.back();
}

// The last three setters are defaults for a field without special placement. The returned field
// writes into the same row, so the caller's chain goes on from here and may replace them. The
// row's field count "N" is not touched: whoever adds a field to an existing row must raise it too.
TField TRow::FieldLiteral(int aField, TZORInsProp aProp, const QString& aCaption, int aPos, int aColumn,
                          TJson aValue)
{
  TField f(*fRow, aField);
  f.Set("Prop", Ordinal(aProp));
  f.Set("Name", Text(aCaption));
  f.Set("P", aPos);
  f.Set("C", aColumn);
  f.Set("Value", std::move(aValue));
  f.T(0).AT(1).TV(12);
  return f;
}

TField TRow::Field(int aField, TZORInsProp aProp, const char* aKey, int aPos, int aColumn, TJson aValue)
{
  return FieldLiteral(aField, aProp, Caption(aKey), aPos, aColumn, std::move(aValue));
}

// The list must hold the name behind each setter of TField; a name missing here would survive the
// clearing and show up in the next field written under that number. Names the row does not have
// are passed over. The row's "N" stays as it is.
void TRow::ClearField(int aField)
{
  static constexpr const char* kNames[] = {"Prop", "Name", "P", "C",  "Value", "T", "AT", "TV", "List",
                                           "F",    "FE",   "I", "M",  "X",     "L", "W",  "H"};
  for (const char* n : kNames) fRow->erase(Key(n, aField));
}

// Base rows have Kind 1 and item rows Kind 2. Their types come from two separate enumerations
// whose numbers may coincide, so a row is identified by both numbers together, as PosProp does.
TRow BaseRow(TJson& aArray, TZORInsTypeBase aType, int aFields, int aHeight)
{
  return TRow(aArray, 1, static_cast<int>(aType), aFields, aHeight);
}

TRow ItemRow(TJson& aArray, TZORInsType aType, int aFields, int aHeight)
{
  return TRow(aArray, 2, static_cast<int>(aType), aFields, aHeight);
}

}  // namespace inspector_rows

using namespace inspector_rows;
using P = TZORInsProp;
using B = TZORInsTypeBase;

// ---------------------------------------------------------------- colours and lookups

TJson TJSONUtils::SetAlphaColor(TAlphaColor aColor) { return AlphaColorToJson(aColor); }

TAlphaColor TJSONUtils::GetAlphaColor(const TJson& aJson)
{
  // As the colour texts read it, except that a missing alpha is 0 here.
  const TAlphaColor c = JsonToAlphaColor(aJson);
  // The mask clears the top byte and leaves the colour: without an "A" member, 0xFF102030 becomes
  // 0x00102030.
  return Has(aJson, "A") ? c : c & 0x00FFFFFFu;
}

TJson TJSONUtils::SetColor(TColor aColor) { return SetAlphaColor(ColorToAlphaColor(aColor)); }

TColor TJSONUtils::GetColor(const TJson& aJson) { return AlphaColorToColor(GetAlphaColor(aJson)); }

namespace {

// The number a row holds under aKey, as GetInt64 reads it. Every item shown
// looks up its rows by these two numbers each time the rows are built: the
// row's members are gone through as they stand, no name is made.
template <std::size_t N>
std::int64_t RowNumber(const TJson& aRow, const char (&aKey)[N])
{
  // N counts the closing zero of the literal: for "Kind" it is 5, and 4 characters are compared.
  // The length is checked first, so memcmp does not read past a shorter name. A row that is not an
  // object, or lacks the name, answers 0.
  const auto* members = aRow.get_ptr<const TJson::object_t*>();
  if (members == nullptr) return 0;
  for (const auto& [key, value] : *members)
    if (key.size() == N - 1 && std::memcmp(key.data(), aKey, N - 1) == 0) return TJSONUtils::AsInt64(value);
  return 0;
}

}  // namespace

// Answers the index of the first match, or -1 if there is none or jA is not an array. Where
// several rows share a type the later ones are not found: after AddPropFont, the lookup gives the
// row with the sizes, not the one with the styles.
int TJSONUtils::PosProp(const TJson& jA, int aKind, int aType)
{
  if (!jA.is_array()) return -1;
  for (std::size_t i = 0; i < jA.size(); ++i) {
    const TJson& row = jA[i];
    if (RowNumber(row, "Kind") == aKind && RowNumber(row, "Type") == aType) return static_cast<int>(i);
  }
  return -1;
}

bool TJSONUtils::NotPropExists(const TJson& jA, int aKind, int aType) { return PosProp(jA, aKind, aType) < 0; }

// The step is in the unit shown and grows with the drawing scale, while the limits come in base
// units and are converted. At a scale of 25, decimetres step by 0.5 but metres, feet and yards
// still by 0.1. Inches, millimetres and centimetres ignore the scale.
void TJSONUtils::SetSpinFields(TJson& aRow, std::int16_t aField, TZORUnits aUnits, std::int64_t aDrawScale,
                               std::int64_t aMax, std::int64_t aMin)
{
  double inc = 0.1;
  const std::int64_t s = aDrawScale;
  switch (aUnits) {
    case TZORUnits::unINCH: inc = 0.05; break;
    case TZORUnits::unDM: inc = s <= 9 ? 0.1 : s <= 19 ? 0.2 : s <= 49 ? 0.5 : 1.0; break;
    case TZORUnits::unM:
    case TZORUnits::unFt:
    case TZORUnits::unYd: inc = s < 50 ? 0.1 : s <= 99 ? 0.2 : s <= 499 ? 0.5 : 1.0; break;
    default: break;  // unMM, unCM
  }
  TField f(aRow, aField);
  // The unit's name belongs to the display format alone; the format for editing is the bare
  // number.
  f.Set("F", Text(QStringLiteral("0.00 ") + UnitsName(aUnits, false)));
  f.Set("FE", "0.00");
  f.Min(static_cast<double>(BaseToUnits(aUnits, aMin)));
  f.Max(static_cast<double>(BaseToUnits(aUnits, aMax)));
  f.Inc(inc);
}

// ---------------------------------------------------------------- base groups

void TJSONUtils::AddPropID(TJson& jA, const QString& aID)
{
  BaseRow(jA, B::iyID, 1, 38).Field(1, P::ipText, "proID", 1, 0, Text(aID)).AT(0).TV(14);
}

void TJSONUtils::AddPropLayer(TJson& jA, int aIdx)
{
  BaseRow(jA, B::iyLayer, 1, 38).Field(1, P::ipList, "diaLayer", 1, 1, aIdx).List(TZOListProp::lpLayer).TV(14);
}

void TJSONUtils::AddPropFont(TJson& jA, const QString& aFont, float aFontH, float aScaleX, TAlphaColor aFontCol,
                             bool aBold, bool aItalic, bool aUnderline, int aPosF, int aPosH, int aPosS, int aPosC,
                             int aPosB, int aPosI, int aPosU)
{
  // aPosS names the second number: 2 the horizontal scale, 3 the line
  // spacing, 0 (or less) none.
  const bool second = aPosS > 0;
  TRow sizes = BaseRow(jA, B::iyFont, second ? 3 : 2, 40);
  // Columns 3, 4 and 5 are used where three fields share the row, 1 and 2 where there are two. So
  // the height changes its column with the second number, and the colour moves from field 2 to
  // field 3.
  sizes.Field(1, P::ipFloat, "proFontHeight", aPosH, second ? 3 : 1, Float(aFontH)).MM().Inc(0.1).Min(1).Max(300);
  if (!second) {
    sizes.Field(2, P::ipColor, "proColor", aPosC, 2, Color(aFontCol));
  } else {
    // aPosS serves twice: it selects caption and limits, and it is also stored as the position of
    // the field. The value comes through aScaleX in both cases, even when it is a line spacing.
    const bool spacing = aPosS == 3;
    sizes.Field(2, P::ipFloat, spacing ? "proIterline" : "proScaleX", aPosS, 4, Float(aScaleX))
        .Format("0.00", "0.00")
        .Inc(0.1)
        .Min(spacing ? 0.2 : 0.4)
        .Max(spacing ? 4 : 2);
    sizes.Field(3, P::ipColor, "proColor", aPosC, 5, Color(aFontCol));
  }

  const bool underline = aPosU > 0;
  // From here on the sizes row must not be written to any more, as this append may have moved it.
  TRow styles = BaseRow(jA, B::iyFont, underline ? 4 : 3, 70);
  styles.Field(1, P::ipList, "proFontName", aPosF, 0, Text(aFont)).List(TZOListProp::lpFont).AT(0).TV(14);
  // The switches stand on a second line below the font name. 36 and 48 keep the distance of 12
  // between the default T of 0 and TV of 12.
  styles.Field(2, P::ipBool, "proBold", aPosB, 3, aBold).T(36).TV(48);
  styles.Field(3, P::ipBool, "proItalic", aPosI, 4, aItalic).T(36).TV(48);
  // With aPosU of 0 or less there is no underline field, and the value of aUnderline is dropped.
  if (underline) styles.Field(4, P::ipBool, "proUnderline", aPosU, 5, aUnderline).T(36).TV(48);
}

void TJSONUtils::AddPropBack(TJson& jA, TAlphaColor aColor, bool aFill, int aPosCol, int aPosAlpha, int aPosFill)
{
  // The first two fields both get their value from aColor, one as a colour and the other as its
  // alpha.
  TRow r = BaseRow(jA, B::iyBack, 3, 36);
  r.Field(1, P::ipColor, "proBackColor", aPosCol, 3, Color(aColor));
  r.Field(2, P::ipAlpha, "proAlpha", aPosAlpha, 4, Alpha(aColor)).AlphaRange();
  r.Field(3, P::ipBool, "proFill", aPosFill, 5, aFill);
}

void TJSONUtils::AddPropPoint(TJson& jA, float aValX, float aValY, int aPosX, int aPosY, std::int64_t aDrawS,
                              std::int64_t aMinX, std::int64_t aMinY, std::int64_t aMaxX, std::int64_t aMaxY,
                              const QString& aTitleX, const QString& aTitleY, TZORInsTypeBase aInsType,
                              TZORUnits aUnits, bool add)
{
  // Without add, an existing row of this type gets new values and nothing else: its titles,
  // limits, units and positions remain those of the call that created it. With add, a further row
  // is always appended, but later calls without add still find the first one.
  int pos = PosProp(jA, 1, static_cast<int>(aInsType));
  if (pos < 0 || add) {
    TRow r = BaseRow(jA, aInsType, 2, 36);
    // The value is null for now and is filled in below, on the path shared with an existing row.
    // The first cell runs from 2 to 120 and the second starts at 122, before scaling. LeftUnscaled
    // has to follow Cell, which would otherwise put back the scaled edge.
    r.FieldLiteral(1, P::ipFloat, aTitleX, aPosX, 1, nullptr).Spin(aUnits, aDrawS, aMaxX, aMinX).Cell(2, 118, 24)
        .LeftUnscaled(2);
    r.FieldLiteral(2, P::ipFloat, aTitleY, aPosY, 2, nullptr).Spin(aUnits, aDrawS, aMaxY, aMinY).Cell(122, 118, 24);
    pos = static_cast<int>(jA.size()) - 1;
  }
  TJson& row = jA[static_cast<std::size_t>(pos)];
  row["Value1"] = Float(aValX);
  row["Value2"] = Float(aValY);
}

void TJSONUtils::AddPropBorder(TJson& jA, float aPwidth, TAlphaColor aColor)
{
  // Two fields, yet in columns 3 and 4 of a row in thirds: column 5 is left for the line type,
  // which AddPropLine can then add without moving them.
  TRow r = BaseRow(jA, B::iyBorder, 2, 36);
  r.Field(1, P::ipFloat, "proPenWidth", 1, 3, Float(aPwidth)).Spin(TZORUnits::unMM, 1, 15000, 0);
  r.Field(2, P::ipColor, "proColor", 2, 4, Color(aColor));
}

// Extends the border row, so AddPropBorder has to be called before it; with no such row the line
// type is silently left out.
void TJSONUtils::AddPropLine(TJson& jA, TZOLineType aValue, int aPos)
{
  const int pos = PosProp(jA, 1, static_cast<int>(B::iyBorder));
  if (pos < 0) return;
  TJson& row = jA[static_cast<std::size_t>(pos)];
  // Only a row of two fields takes a third: one of three is full, and one of
  // a single field (a radius row) would be left with an undefined middle.
  if (GetInt64(row, "N") != 2) return;
  // The count is raised together with the new field; a count left at 2 would not cover field 3.
  row["N"] = 3;
  row["H"] = Px(38);
  TRow(row).Field(3, P::ipList, "proLineType", aPos, 5, Ordinal(aValue)).List(TZOListProp::lpLine);
}

void TJSONUtils::AddPropAngle(TJson& jA, TZORAngle aValue, const QString& aText, bool addText, bool addNutriStyle,
                              TZORNutriType aNutriStyle)
{
  // The Nutri-Score style takes the place of the text field.
  const int fields = (addText || addNutriStyle) ? 2 : 1;
  // If both flags are set, the style wins and aText is not stored. The angle takes column 1 beside
  // a style, and column 3 beside a text or alone.
  TRow r = BaseRow(jA, B::iyAngle, fields, 38);
  r.Field(1, P::ipList, "proAngle", 1, addNutriStyle ? 1 : 3, Ordinal(aValue)).List(TZOListProp::lpAngle);
  if (addNutriStyle)
    r.Field(2, P::ipList, "proLevelType", 6, 2, Ordinal(aNutriStyle)).List(TZOListProp::lpNutriType);
  else if (addText)
    r.Field(2, P::ipText, "proText", 1, 15, Text(aText)).AT(0).TV(14);
}

// The type of the row depends on the flags: with data it is iyData, whether or not an angle is
// added, and with an angle alone it is iyAngle. With neither flag no row is added. The style
// handed to AddPropAngle is a filler, ignored because its flag is false.
void TJSONUtils::AddPropAngleData(TJson& jA, TZORAngle aValue, const QString& aData, bool addAngle, bool addData)
{
  if (!addData) {
    if (addAngle) AddPropAngle(jA, aValue, QString(), false, false, TZORNutriType::ntStyle1);
    return;
  }
  TRow r = BaseRow(jA, B::iyData, addAngle ? 2 : 1, 38);
  r.Field(1, P::ipList, "proField", 1, 1, Text(aData)).List(TZOListProp::lpField);
  if (addAngle) r.Field(2, P::ipList, "proAngle", 10, 2, Ordinal(aValue)).List(TZOListProp::lpAngle);
}

void TJSONUtils::AddPropData(TJson& jA, const QString& aData, const QString& aFormat, TZOListProp aPropField,
                             int aPosD, int aPosF)
{
  TRow r = BaseRow(jA, B::iyData, 2, 38);
  r.Field(1, P::ipList, "proField", aPosD, 1, Text(aData)).List(aPropField);
  r.Field(2, P::ipText, "proFormat", aPosF, 2, Text(aFormat));
}

// The positions are crossed compared with AddPropData: here aPosF goes to the first field and
// aPosD to the second, there it is the other way round. Both are plain int, so the compiler does
// not notice a swap.
void TJSONUtils::AddPropDataPackage(TJson& jA, const QString& aField, const QString& aData, TZOListProp aPropField,
                                    int aPosD, int aPosF)
{
  TRow r = BaseRow(jA, B::iyData, 2, 38);
  r.Field(1, P::ipList, "proField", aPosF, 1, Text(aField)).List(aPropField);
  r.FieldLiteral(2, P::ipMemo, QString(), aPosD, 2, Text(aData));
}

void TJSONUtils::AddPropDataNutri(TJson& jA, const QString& aData, int aPosD, int aPosV, int aVal)
{
  TRow r = BaseRow(jA, B::iyData, 2, 38);
  r.Field(1, P::ipList, "proField", aPosD, 1, Text(aData)).List(TZOListProp::lpFieldTxt);
  r.Field(2, P::ipList, "proValue", aPosV, 2, aVal).List(TZOListProp::lpNutriVal);
}

namespace {

// Two length fields side by side, the first with its cell left unscaled.
void AddLengthPair(TJson& jA, TZORInsTypeBase aType, const char* aKey1, const char* aKey2, float aValue1,
                   float aValue2, std::int64_t aMax1, std::int64_t aMax2, int aPos1, int aPos2, std::int64_t aDrawS,
                   TZORUnits aUnits)
{
  // Both fields start at 0 and have their own maximum. The first gets a left edge of 2 raw pixels
  // but no width or height, unlike the cells of AddPropPoint.
  TRow r = BaseRow(jA, aType, 2, 36);
  r.Field(1, P::ipFloat, aKey1, aPos1, 1, Float(aValue1)).Spin(aUnits, aDrawS, aMax1, 0).LeftUnscaled(2);
  r.Field(2, P::ipFloat, aKey2, aPos2, 2, Float(aValue2)).Spin(aUnits, aDrawS, aMax2, 0);
}

}  // namespace

void TJSONUtils::AddPropRadios(TJson& jA, float aValue1, float aValue2, std::int64_t aMax1, std::int64_t aMax2,
                               int aPos1, int aPos2, std::int64_t aDrawS, TZORUnits aUnits)
{
  AddLengthPair(jA, B::iyRadio, "proRadioX", "proRadioY", aValue1, aValue2, aMax1, aMax2, aPos1, aPos2, aDrawS,
                aUnits);
}

// The minimum comes first here, whereas Spin takes the maximum first. Without a row of aInsType
// the radius gets a row of its own, so a group it is to join has to be added before.
void TJSONUtils::AddPropRadio(TJson& jA, std::int64_t aMin, std::int64_t aMax, float aValue, int aPos,
                              std::int64_t aDrawS, TZORInsTypeBase aInsType, TZORUnits aUnits)
{
  const int pos = PosProp(jA, 1, static_cast<int>(aInsType));
  if (pos < 0) {
    BaseRow(jA, aInsType, 1, 36).Field(1, P::ipFloat, "proRadio", aPos, 1, Float(aValue)).Spin(aUnits, aDrawS, aMax,
                                                                                             aMin);
    return;
  }
  // The radius joins a row of two fields as its third, the three then
  // sharing the row in thirds. A row of one field already is a radius row
  // (a second radius there would leave its middle field undefined), and a
  // row of three is full: both stay as they are.
  TJson& row = jA[static_cast<std::size_t>(pos)];
  if (GetInt64(row, "N") != 2) return;
  row["N"] = 3;
  // Two fields side by side stand in columns 1 and 2; they move to 3 and 4 so that the radius can
  // take 5.
  row["C1"] = 3;
  row["C2"] = 4;
  TRow(row).Field(3, P::ipFloat, "proRadio", aPos, 5, Float(aValue)).Spin(aUnits, aDrawS, aMax, aMin);
}

void TJSONUtils::AddPropRadioAngle(TJson& jA, float aValue, float aMin, float aMax, float aInc, TZORAngle aAngle)
{
  TRow r = BaseRow(jA, B::iyRadio, 2, 36);
  // The limits and the step of the radius are stored as given, in the unit shown, without the
  // conversion from base units that Spin makes.
  r.Field(1, P::ipList, "proAngle", 10, 1, Ordinal(aAngle)).List(TZOListProp::lpAngle);
  r.Field(2, P::ipFloat, "proRadio", 1, 2, Float(aValue)).MM().Inc(aInc).Min(aMin).Max(aMax);
}

void TJSONUtils::AddPropCenter(TJson& jA, float aValue1, float aValue2, std::int64_t aMax1, std::int64_t aMax2,
                               int aPos1, int aPos2, std::int64_t aDrawS, TZORUnits aUnits)
{
  AddLengthPair(jA, B::iyCenter, "proCenterX", "proCenterY", aValue1, aValue2, aMax1, aMax2, aPos1, aPos2, aDrawS,
                aUnits);
}

void TJSONUtils::AddPropMemo(TJson& jA, const QString& aTitle, const QString& aValue, int aPos)
{
  // The chain undoes defaults of FieldLiteral: -1 is stored unscaled as the marker, and the
  // alignment is removed altogether.
  BaseRow(jA, B::iyMemo, 1, 26).FieldLiteral(1, P::ipMemo, aTitle, aPos, 0, Text(aValue)).T(-1).NoAT().TV(4);
}

void TJSONUtils::AddPropPadding(TJson& jA, float aPadX, float aPadY)
{
  TRow r = BaseRow(jA, B::iyPadding, 2, 36);
  r.Field(1, P::ipFloat, "proPaddingX", 1, 1, Float(aPadX)).Spin(TZORUnits::unMM, 1, 100000, 0);
  r.Field(2, P::ipFloat, "proPaddingY", 2, 2, Float(aPadY)).Spin(TZORUnits::unMM, 1, 100000, 0);
}

// "Value2" is set although the row counts one field, so it has no "Prop2" or "Name2" beside it.
// The row is reached through back(), which holds as long as nothing is appended in between.
void TJSONUtils::AddPropAlignHV(TJson& jA, TZORHorzAlign aHorz, TZORVertAlign aVert, int aPos)
{
  BaseRow(jA, B::iyAlignHorzVert, 1, 26)
      .Field(1, P::ipAlignHorzVert, "proAlign", aPos, 0, Ordinal(aHorz))
      .T(-1)
      .TV(0);
  // The vertical alignment rides on the one field as a second value.
  jA.back()["Value2"] = Ordinal(aVert);
}

// Each of the two sizes has its own range of 0 to 50; neither limit follows the other value.
void TJSONUtils::AddPropSize(TJson& jA, float aSizeFrom, float aSizeTo, int aPosFrom, int aPosTo)
{
  TRow r = BaseRow(jA, B::iySize, 2, 36);
  r.Field(1, P::ipFloat, "proSizeFrom", aPosFrom, 1, Float(aSizeFrom)).MM().Inc(0.1).Min(0).Max(50);
  r.Field(2, P::ipFloat, "proSizeTo", aPosTo, 2, Float(aSizeTo)).MM().Inc(0.1).Min(0).Max(50);
}

// Has the same cells as AddPropPoint, but always appends: a second call gives a second row instead
// of new values in the first.
void TJSONUtils::AddPropWidthHeight(TJson& jA, float aWidth, float aHeight, std::int64_t aDrawS, std::int64_t aMinX,
                                    std::int64_t aMinY, std::int64_t aMaxX, std::int64_t aMaxY, TZORUnits aUnits)
{
  TRow r = BaseRow(jA, B::iyWidthHeight, 2, 36);
  r.Field(1, P::ipFloat, "proWidth", 1, 1, Float(aWidth)).Spin(aUnits, aDrawS, aMaxX, aMinX).Cell(2, 118, 24)
      .LeftUnscaled(2);
  r.Field(2, P::ipFloat, "proHeight", 2, 2, Float(aHeight)).Spin(aUnits, aDrawS, aMaxY, aMinY).Cell(122, 118, 24);
}

// The type differs from that of AddPropBack, so a lookup for one does not find the other. The
// positions are fixed at 1 to 3, where AddPropBack takes them from the caller.
void TJSONUtils::AddPropBackBarcode(TJson& jA, TAlphaColor aColor, TAlphaColor aBackColor, bool aFill)
{
  TRow r = BaseRow(jA, B::iyBackBarcode, 3, 36);
  r.Field(1, P::ipColor, "proColor", 1, 3, Color(aColor));
  r.Field(2, P::ipColor, "proBackColor", 2, 4, Color(aBackColor));
  r.Field(3, P::ipBool, "proFill", 3, 5, aFill);
}
