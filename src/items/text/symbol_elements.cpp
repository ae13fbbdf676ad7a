/*
 * Holds the elements of a symbol definition and carries them to and from JSON and a binary record.
 * Each element writes itself with WriteJson and WriteData; kvnsym::FromJson and
 * kvnsym::ReadElement build an element of a given kind for its owner. Shape coordinates are kept
 * in base units, which the binary record stores as they are, while JSON holds them in the
 * definition's unit, rounded to three decimals. A record starts with the kind's number, which must
 * be read before ReadElement is called, and the fields must be read in the order in which
 * WriteData wrote them.
 */
#include "items/text/symbol_elements.h"

#include "document/base_item.h"
#include "foundation/binary_stream.h"
#include "foundation/draw2d.h"
#include "foundation/draw_base.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <vector>

namespace {

// Definition lengths in JSON: the definition's unit, three decimals.
double UnitValue(const TKVNBaseSym& e, std::int64_t aBase)
{
  // The rounding means that a length read back from JSON may differ slightly from the one in the
  // binary record.
  return num::RoundTo(BaseToUnitsExact(e.Owner().Units(), aBase), 3);
}

// A length of the definition's unit in base units, refused (false) when it
// is not a number or lies beyond aLimit: the binary record could not be read
// back. Lengths are written rounded to three decimals of the unit, so one at
// the very edge may come back a rounding step beyond it; that one is held to
// the edge. Within the drawing range, sums and differences of lengths stay
// within 64 bits.
bool BaseOf(const TKVNBaseLibSymbol& aOwner, double aValue, std::int64_t& aBase,
            std::int64_t aLimit = kMaxCoordinate)
{
  if (!std::isfinite(aValue)) return false;
  const long double factor = static_cast<long double>(UnitFactor(aOwner.Units()));
  const long double base = static_cast<long double>(aValue) * factor;
  // The slack is a thousandth of the unit plus one base unit. With a factor of 1000 that is 2, so
  // aLimit + 2 is accepted and held to aLimit, while aLimit + 3 is refused.
  if (std::abs(base) > static_cast<long double>(aLimit) + factor / 1000 + 1) return false;
  aBase = std::clamp(num::Round(base), -aLimit, aLimit);
  return true;
}

// The lengths aKeys of an element, in that order; false when one is refused.
template <std::size_t N>
bool ReadLengths(const TKVNBaseLibSymbol& aOwner, const TJSONValue& jo, const std::array<const char*, N>& aKeys,
                 std::array<std::int64_t, N>& aValues)
{
  // After a refusal the values before it are already filled in, so aValues may be used only when
  // the result is true.
  for (std::size_t i = 0; i < N; ++i)
    if (!BaseOf(aOwner, TJSONUtils::GetFloat(jo, aKeys[i]), aValues[i])) return false;
  return true;
}

// A number for a single-precision field that a setter brings within its
// limits: beyond a Single it saturates (NaN stays NaN, for the setter).
float SingleOf(double aValue)
{
  // Converting a double beyond the range of a float is undefined in C++, so it is clamped first.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::isnan(aValue) ? aValue : std::clamp(aValue, -kMax, kMax));
}

// A number for a single-precision field stored as read; refused (false) when
// it is not a finite Single, which the binary reader would refuse.
bool ReadSingle(const TJSONValue& jo, const char* aKey, float& aValue)
{
  const double v = TJSONUtils::GetFloat(jo, aKey);
  // Must stand before the cast, which is defined only for values within the range of a float.
  if (!std::isfinite(v) || std::abs(v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  aValue = static_cast<float>(v);
  return true;
}

// Tests only that the keys are there, not what type their values have.
bool HasAll(const TJSONValue& jo, std::initializer_list<const char*> aKeys)
{
  for (const char* key : aKeys)
    if (!TJSONUtils::Has(jo, key)) return false;
  return true;
}

// The position of a keyword is the number of its kind: Keyword and the writers index by kind, and
// KindOfKeyword casts the index back. A keyword inserted out of step with TZORSymEle would shift
// the kinds after it.
constexpr std::array<const char*, 24> kKeywords = {
    "PenWidth", "Fill",   "RoundCap", "ScalePen", "ForeColor", "FillColor", "LineType", "FontColor",
    "FontHeight", "FontName", "Bold", "Italic", "Underline", "Line", "Circle", "Ellipse",
    "Rectangle", "Polyline", "Arc", "Text", "Bezier", "Path", "Sector", "FontScale"};

}  // namespace

// ---------------------------------------------------------------- style elements

void TKVNSymPenWidth::SetPenWidth(float aValue) { fPenWidth = num::Round32(static_cast<long double>(aValue) * 1000); }

void TKVNSymPenWidth::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "PenWidth";
  // Undoes the factor of SetPenWidth: 0.35 is held as 350 and written as 0.35. The definition's
  // unit plays no part.
  jo["PenWidth"] = num::RoundTo(fPenWidth / 1000.0L, 3);
}

void TKVNSymPenWidth::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  // The held integer goes out unscaled, and ReadElement puts it back into the field without the
  // setter.
  bW.WriteInt32(fPenWidth);
}

template <TZORSymEle K>
void TKVNSymFlag<K>::WriteJson(TJSONValue& jo)
{
  // The keyword serves both as the type and as the key of the value, as in "Type": "Fill", "Fill":
  // true. FlagFromJson looks for the same key.
  const char* key = kKeywords[Ord(K)];
  jo["Type"] = key;
  jo[key] = fValue;
}

template <TZORSymEle K>
void TKVNSymFlag<K>::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  bW.WriteBoolean(fValue);
}

template <TZORSymEle K>
void TKVNSymColor<K>::WriteJson(TJSONValue& jo)
{
  jo["Type"] = kKeywords[Ord(K)];
  // Unlike the flags, the three colour kinds share the key "Color", so only "Type" tells them
  // apart.
  jo["Color"] = TJSONUtils::SetAlphaColor(fColor);
}

template <TZORSymEle K>
void TKVNSymColor<K>::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  bW.WriteUInt32(fColor);
}

// The bodies of these templates stand in this file, so each kind used elsewhere must be
// instantiated here; a new flag or colour kind needs its own line or it will not link.
template class TKVNSymFlag<TZORSymEle::syFill>;
template class TKVNSymFlag<TZORSymEle::syRoundCap>;
template class TKVNSymFlag<TZORSymEle::syScalePen>;
template class TKVNSymFlag<TZORSymEle::syFontBold>;
template class TKVNSymFlag<TZORSymEle::syFontItalic>;
template class TKVNSymFlag<TZORSymEle::syFontUnderline>;
template class TKVNSymColor<TZORSymEle::syFColor>;
template class TKVNSymColor<TZORSymEle::syBColor>;
template class TKVNSymColor<TZORSymEle::syFontColor>;

void TKVNSymLineType::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "LineType";
  // Stored as the number of the enumerator, so reordering TZOLineType would change the meaning of
  // saved definitions.
  jo["LineType"] = Ord(fLineType);
}

void TKVNSymLineType::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  bW.WriteInt32(Ord(fLineType));
}

void TKVNSymFontHeight::SetFontHeight(float aValue)
{
  // Held in thousandths: 2.5 becomes 2500.
  fFontHeight = num::Round32(static_cast<long double>(aValue) * 1000);
}

void TKVNSymFontHeight::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "FontHeight";
  jo["FontHeight"] = num::RoundTo(fFontHeight / 1000.0L, 3);
}

void TKVNSymFontHeight::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  bW.WriteInt32(fFontHeight);
}

void TKVNSymFontName::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "FontName";
  TJSONUtils::SetString(jo, "FontName", fName);
}

void TKVNSymFontName::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  bW.WriteString(fName);
}

// Holds the scale between 0.4 and 2: 3 becomes 2, 0.1 becomes 0.4, and infinity becomes 2.
void TKVNSymFontScale::SetScale(float aValue)
{
  // NaN is no scale at all: it stays as it is.
  if (std::isnan(aValue) || aValue == fScale) return;
  fScale = aValue >= 2 ? 2.0f : aValue <= 0.4f ? 0.4f : aValue;
}

void TKVNSymFontScale::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "FontScale";
  jo["FontScale"] = num::RoundTo(fScale, 3);
}

void TKVNSymFontScale::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  // The full single-precision value, whereas JSON keeps three decimals.
  bW.WriteSingle(fScale);
}

void TKVNSymPath::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "Path";
  // The key "Path" carries the fOpen flag, and FromJson requires it to be present.
  jo["Path"] = fOpen;
}

void TKVNSymPath::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  bW.WriteBoolean(fOpen);
}

// ---------------------------------------------------------------- shapes

float TKVNSymShape::GetPointX(std::int32_t aIndex) { return BaseToUnits(Owner().Units(), BaseX(aIndex)); }
// The accessors of this group all go through BaseX, BaseY and their setters, which decide what a
// point number means; here only the conversion is done. A float holds about seven digits, so a
// large coordinate that is read and set back in units can change slightly.
float TKVNSymShape::GetPointY(std::int32_t aIndex) { return BaseToUnits(Owner().Units(), BaseY(aIndex)); }
void TKVNSymShape::SetPointX(std::int32_t aIndex, float aValue) { SetBaseX(aIndex, UnitsToBase(Owner().Units(), aValue)); }
void TKVNSymShape::SetPointY(std::int32_t aIndex, float aValue) { SetBaseY(aIndex, UnitsToBase(Owner().Units(), aValue)); }
float TKVNSymShape::DrawX(std::uint16_t aPos, const TKVNBaseDraw& drw) { return Owner().DrawX(BaseX(aPos), drw); }
float TKVNSymShape::DrawY(std::uint16_t aPos, const TKVNBaseDraw& drw) { return Owner().DrawY(BaseY(aPos), drw); }
std::int32_t TKVNSymShape::PrintX(std::uint16_t aPos, const TKVNBaseDraw& drw) { return Owner().PrintX(BaseX(aPos), drw); }
std::int32_t TKVNSymShape::PrintY(std::uint16_t aPos, const TKVNBaseDraw& drw) { return Owner().PrintY(BaseY(aPos), drw); }
float TKVNSymShape::PointMMX(std::uint16_t aPos, const TKVNBaseDraw& drw) { return Owner().DrawMM(BaseX(aPos), drw); }
float TKVNSymShape::PointMMY(std::uint16_t aPos, const TKVNBaseDraw& drw) { return Owner().DrawMM(BaseY(aPos), drw); }

// aEmpty tells whether the box holds a point yet. The first point replaces the box instead of
// widening it, otherwise whatever the box held before, such as the origin, would count as part of
// the symbol. One box and flag can be passed through several elements in turn.
void TKVNSymShape::Widen(TZORRect& aBox, bool& aEmpty, std::int64_t x, std::int64_t y)
{
  if (aEmpty) {
    aBox = {x, y, x, y};
    aEmpty = false;
    return;
  }
  aBox.Widen(x, y);
}

void TKVNSymLine::Extent(TZORRect& aBox, bool& aEmpty) const
{
  Widen(aBox, aEmpty, fX1, fY1);
  Widen(aBox, aEmpty, fX2, fY2);
}

void TKVNSymLine::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "Line";
  jo["X1"] = UnitValue(*this, fX1);
  jo["Y1"] = UnitValue(*this, fY1);
  jo["X2"] = UnitValue(*this, fX2);
  jo["Y2"] = UnitValue(*this, fY2);
}

void TKVNSymLine::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  // ReadElement takes the four values back in this same order.
  for (std::int64_t v : {fX1, fY1, fX2, fY2}) bW.WriteInt64(v);
}

// Point 2 is the second corner, point 3 cannot be set, and any other number sets the first corner.
// SetBaseY numbers them alike.
void TKVNSymRect::SetBaseX(std::int32_t aIndex, std::int64_t aValue)
{
  if (aIndex == 3) return;
  (aIndex == 2 ? fX2 : fX1) = aValue;
}

void TKVNSymRect::SetBaseY(std::int32_t aIndex, std::int64_t aValue)
{
  if (aIndex == 3) return;
  (aIndex == 2 ? fY2 : fY1) = aValue;
}

void TKVNSymRect::Extent(TZORRect& aBox, bool& aEmpty) const
{
  Widen(aBox, aEmpty, fX1, fY1);
  Widen(aBox, aEmpty, fX2, fY2);
}

void TKVNSymRect::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "Rectangle";
  jo["X1"] = UnitValue(*this, fX1);
  jo["Y1"] = UnitValue(*this, fY1);
  jo["X2"] = UnitValue(*this, fX2);
  jo["Y2"] = UnitValue(*this, fY2);
}

void TKVNSymRect::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  // Five values and not four: fRadio follows the corners, and ReadElement expects it there.
  for (std::int64_t v : {fX1, fY1, fX2, fY2, fRadio}) bW.WriteInt64(v);
}

// Only point 1, the centre, has an x that can be set.
void TKVNSymCircle::SetBaseX(std::int32_t aIndex, std::int64_t aValue)
{
  if (aIndex == 1) fX1 = aValue;
}

// For point 3 the value is taken as the radius itself, not as a coordinate to measure from the
// centre; any other number moves the centre.
void TKVNSymCircle::SetBaseY(std::int32_t aIndex, std::int64_t aValue)
{
  (aIndex == 3 ? fR : fY1) = aValue;
}

// Two opposite corners of the square around the circle are enough: centre 10, 20 with radius 5
// gives 5, 15 and 15, 25.
void TKVNSymCircle::Extent(TZORRect& aBox, bool& aEmpty) const
{
  Widen(aBox, aEmpty, fX1 - fR, fY1 - fR);
  Widen(aBox, aEmpty, fX1 + fR, fY1 + fR);
}

void TKVNSymCircle::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "Circle";
  jo["CX"] = UnitValue(*this, fX1);
  jo["CY"] = UnitValue(*this, fY1);
  jo["R"] = UnitValue(*this, fR);
}

void TKVNSymCircle::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  for (std::int64_t v : {fX1, fY1, fR}) bW.WriteInt64(v);
}

void TKVNSymSector::SetStart(float aValue)
{
  if (aValue == fStart) return;
  fStart = aValue < -359 || aValue > 359 || std::isnan(aValue) ? 359.0f : aValue;
  // Start and sweep together may not pass a full turn, and the sweep gives way: with a start of
  // 300, a sweep of 90 is cut to 60.
  if (std::abs(fStart) + fSweep > 360) fSweep = 360 - std::abs(fStart);
}

// Negative values and NaN become 0. The sign of the start does not matter for the limit: with a
// start of -90 a sweep of 300 is cut to 270. As the limit uses the start in force, set the start
// first when both change.
void TKVNSymSector::SetSweep(float aValue)
{
  if (aValue == fSweep) return;
  fSweep = aValue < 0 || std::isnan(aValue) ? 0.0f : aValue;
  if (fSweep + std::abs(fStart) > 360) fSweep = 360 - std::abs(fStart);
}

void TKVNSymSector::WriteJson(TJSONValue& jo)
{
  TKVNSymCircle::WriteJson(jo);
  // Must follow the call above, which has written "Circle" as the type.
  jo["Type"] = "Sector";
  jo["Start"] = fStart;
  jo["Sweep"] = fSweep;
}

void TKVNSymSector::WriteData(TZORBinaryWriter& bW)
{
  // The circle part writes this element's own fType and then centre and radius, so the kind must
  // not be written again; the two angles follow.
  TKVNSymCircle::WriteData(bW);
  bW.WriteSingle(fStart);
  bW.WriteSingle(fSweep);
}

// Works like the circle's box, with a separate radius for each axis.
void TKVNSymEllipse::Extent(TZORRect& aBox, bool& aEmpty) const
{
  Widen(aBox, aEmpty, fX1 - fRX, fY1 - fRY);
  Widen(aBox, aEmpty, fX1 + fRX, fY1 + fRY);
}

void TKVNSymEllipse::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "Ellipse";
  jo["CX"] = UnitValue(*this, fX1);
  jo["CY"] = UnitValue(*this, fY1);
  jo["RX"] = UnitValue(*this, fRX);
  jo["RY"] = UnitValue(*this, fRY);
}

void TKVNSymEllipse::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  for (std::int64_t v : {fX1, fY1, fRX, fRY}) bW.WriteInt64(v);
}

void TKVNSymPoints::SetNumPoints(std::int32_t aValue)
{
  TKVNBaseItem::CheckPointCount(aValue);
  // A smaller count drops points from the end, a larger one appends points, and a negative one
  // leaves none.
  fPoints.resize(aValue > 0 ? static_cast<std::size_t>(aValue) : 0);
}

// Points are numbered from 1. A number outside the list reads as 0 here and is ignored by the
// setters.
std::int64_t TKVNSymPoints::BaseX(std::int32_t aPos) const
{
  return aPos >= 1 && aPos <= NumPoints() ? fPoints[static_cast<std::size_t>(aPos - 1)].bX : 0;
}

std::int64_t TKVNSymPoints::BaseY(std::int32_t aPos) const
{
  return aPos >= 1 && aPos <= NumPoints() ? fPoints[static_cast<std::size_t>(aPos - 1)].bY : 0;
}

void TKVNSymPoints::SetBaseX(std::int32_t aIndex, std::int64_t aValue)
{
  // Points are stored in 32 bits, so a value beyond them is held to the nearest limit instead of
  // wrapping.
  if (aIndex >= 1 && aIndex <= NumPoints()) fPoints[static_cast<std::size_t>(aIndex - 1)].bX = num::ClampToInt32(aValue);
}

void TKVNSymPoints::SetBaseY(std::int32_t aIndex, std::int64_t aValue)
{
  if (aIndex >= 1 && aIndex <= NumPoints()) fPoints[static_cast<std::size_t>(aIndex - 1)].bY = num::ClampToInt32(aValue);
}

// Takes x and y in turn and replaces the whole list. A last x without its y is ignored: five
// values give two points.
void TKVNSymPoints::SetUnitPoints(const std::vector<float>& aPoints)
{
  SetNumPoints(static_cast<std::int32_t>(aPoints.size() / 2));
  for (std::size_t i = 0; i + 1 < aPoints.size(); i += 2) {
    TZOLk& p = fPoints[i / 2];
    p.bX = num::ClampToInt32(UnitsToBase(Owner().Units(), aPoints[i]));
    p.bY = num::ClampToInt32(UnitsToBase(Owner().Units(), aPoints[i + 1]));
  }
}

void TKVNSymPoints::WritePoints(TJSONValue& jo) const
{
  // One flat array of x and y in turn, which is why PointsFromJson refuses an odd number of
  // values.
  TJSONValue& points = jo["Points"] = TJSONValue::array();
  for (const TZOLk& p : fPoints) {
    points.push_back(UnitValue(*this, p.bX));
    points.push_back(UnitValue(*this, p.bY));
  }
}

void TKVNSymPoints::WritePointRecords(TZORBinaryWriter& bW) const
{
  // Checked before the count is narrowed to the 16 bits of the record, as a cut-off count would
  // not match the points that follow.
  TKVNBaseItem::CheckPointCount(NumPoints());
  bW.WriteInt16(static_cast<std::int16_t>(NumPoints()));
  for (const TZOLk& p : fPoints) {
    bW.WriteInt32(p.bX);
    bW.WriteInt32(p.bY);
  }
}

// Without points neither the box nor aEmpty changes.
void TKVNSymPolyline::Extent(TZORRect& aBox, bool& aEmpty) const
{
  for (const TZOLk& p : fPoints) Widen(aBox, aEmpty, p.bX, p.bY);
}

void TKVNSymPolyline::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "Polyline";
  // The flag is written even when false, because PointsFromJson refuses an element without it.
  jo["Polygon"] = fPolygon;
  WritePoints(jo);
}

void TKVNSymPolyline::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  bW.WriteBoolean(fPolygon);
  WritePointRecords(bW);
}

void TKVNSymBezier::Extent(TZORRect& aBox, bool& aEmpty) const
{
  // Takes the first, third, fifth point and so on; the points between them do not widen the box.
  for (std::size_t i = 0; i < fPoints.size(); i += 2) Widen(aBox, aEmpty, fPoints[i].bX, fPoints[i].bY);
}

void TKVNSymBezier::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "Bezier";
  jo["Close"] = fClose;
  WritePoints(jo);
}

void TKVNSymBezier::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  bW.WriteBoolean(fClose);
  WritePointRecords(bW);
}

// Points 1 to 3 are those the arc passes through. Points 4 and 5 are the corners of the square
// around the fitted circle, and they mean something only after CalcArc has succeeded.
std::int64_t TKVNSymArc::BaseX(std::int32_t aPos) const
{
  switch (aPos) {
    case 2: return fX2;
    case 3: return fX3;
    case 4: return fBaseX - fBaseRadio;
    case 5: return fBaseX + fBaseRadio;
    default: return fX1;
  }
}

std::int64_t TKVNSymArc::BaseY(std::int32_t aPos) const
{
  switch (aPos) {
    case 2: return fY2;
    case 3: return fY3;
    case 4: return fBaseY - fBaseRadio;
    case 5: return fBaseY + fBaseRadio;
    default: return fY1;
  }
}

// Sets one of the three defining points, and the first for any number other than 2 or 3. The
// circle is not fitted again here, so CalcArc has to run afterwards for the centre, radius and
// angles to follow.
void TKVNSymArc::SetBaseX(std::int32_t aIndex, std::int64_t aValue)
{
  (aIndex == 2 ? fX2 : aIndex == 3 ? fX3 : fX1) = aValue;
}

void TKVNSymArc::SetBaseY(std::int32_t aIndex, std::int64_t aValue)
{
  (aIndex == 2 ? fY2 : aIndex == 3 ? fY3 : fY1) = aValue;
}

void TKVNSymArc::Extent(TZORRect& aBox, bool& aEmpty) const
{
  Widen(aBox, aEmpty, fX1, fY1);
  Widen(aBox, aEmpty, fX2, fY2);
  Widen(aBox, aEmpty, fX3, fY3);
}

void TKVNSymArc::CalcArc()
{
  // The fit goes into locals, so that a failed one leaves the circle and the angles as they were.
  std::int64_t cx = 0, cy = 0, r = 0;
  double start = 0, end = 0, sweep = 0;
  bool clockWise = false;
  // Points so nearly on one line that the circle would leave the drawing
  // range are taken as on one line: the arc stays unfitted, and its square
  // (centre less and plus the radius) stays within 64 bits.
  if (!TDraw2D::ArcThreePoints(fX1, fY1, fX2, fY2, fX3, fY3, cx, cy, r, start, end, sweep, clockWise) ||
      !IsValidCoordinate(cx) || !IsValidCoordinate(cy) || !IsValidCoordinate(r))
    return;
  fBaseX = cx;
  fBaseY = cy;
  fBaseRadio = r;
  fClockWise = clockWise;
  fStartAngle = start * 180.0 / M_PI;
  fSweepAngle = sweep * 180.0 / M_PI;
  fEndAngle = end;
}

// Sets all three points before fitting, so that the circle is never computed from a mix of old and
// new ones.
void TKVNSymArc::SetArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                        std::int64_t y3)
{
  fX1 = x1;
  fY1 = y1;
  fX2 = x2;
  fY2 = y2;
  fX3 = x3;
  fY3 = y3;
  CalcArc();
}

// Only the three points are stored. The circle and the angles are derived again by SetArc when the
// element is read.
void TKVNSymArc::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "Arc";
  jo["X1"] = UnitValue(*this, fX1);
  jo["Y1"] = UnitValue(*this, fY1);
  jo["X2"] = UnitValue(*this, fX2);
  jo["Y2"] = UnitValue(*this, fY2);
  jo["X3"] = UnitValue(*this, fX3);
  jo["Y3"] = UnitValue(*this, fY3);
}

void TKVNSymArc::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  for (std::int64_t v : {fX1, fY1, fX2, fY2, fX3, fY3}) bW.WriteInt64(v);
}

// Only the anchor point counts; the room the text takes when drawn is not included.
void TKVNSymText::Extent(TZORRect& aBox, bool& aEmpty) const { Widen(aBox, aEmpty, fX1, fY1); }

void TKVNSymText::SetAngle(float aValue)
{
  if (aValue == fAngle) return;
  // Angles are not wrapped round: 360 stays, while -90 and 450 both become 0.
  fAngle = aValue < 0 || aValue > 360 || std::isnan(aValue) ? 0.0f : aValue;
}

void TKVNSymText::WriteJson(TJSONValue& jo)
{
  jo["Type"] = "Text";
  jo["X1"] = UnitValue(*this, fX1);
  jo["Y1"] = UnitValue(*this, fY1);
  jo["Angle"] = fAngle;
  TJSONUtils::SetString(jo, "Text", fText);
  jo["AlignHorz"] = Ord(fHorzAlign);
  jo["AlignVert"] = Ord(fVertAlign);
}

void TKVNSymText::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fType));
  bW.WriteInt64(fX1);
  bW.WriteInt64(fY1);
  bW.WriteSingle(fAngle);
  bW.WriteString(fText);
  // Alignments take 16 bits here, unlike the 32-bit kind and line type, and ReadElement reads them
  // with ReadInt16.
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fHorzAlign)));
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fVertAlign)));
}

// ---------------------------------------------------------------- readers

namespace kvnsym {

// A kind outside the table gives an empty string; a negative one turns into a huge index and is
// caught by the same test.
QLatin1String Keyword(TZORSymEle aKind)
{
  const auto i = static_cast<std::size_t>(aKind);
  return i < kKeywords.size() ? QLatin1String(kKeywords[i]) : QLatin1String("");
}

// Case does not matter: "fill" finds the same kind as "Fill". aKind is left as it was when nothing
// matches.
bool KindOfKeyword(const QString& aKeyword, TZORSymEle& aKind)
{
  for (std::size_t i = 0; i < kKeywords.size(); ++i)
    if (aKeyword.compare(QLatin1String(kKeywords[i]), Qt::CaseInsensitive) == 0) {
      aKind = static_cast<TZORSymEle>(i);
      return true;
    }
  return false;
}

// Relies on the order of TZORSymEle, where the styles come first up to syFontUnderline.
// syFontScale stands outside that range and is named by itself, as a style added later would have
// to be.
bool IsStyle(TZORSymEle aKind)
{
  return aKind <= TZORSymEle::syFontUnderline || aKind == TZORSymEle::syFontScale;
}

namespace {

template <TZORSymEle K>
bool FlagFromJson(const TJSONValue& jo, TKVNBaseLibSymbol& aOwner)
{
  const char* key = kKeywords[Ord(K)];
  // The key is tested before the element is created, so a refused object adds nothing to the
  // owner.
  if (!TJSONUtils::Has(jo, key)) return false;
  TKVNBaseSym::Create<TKVNSymFlag<K>>(aOwner)->fValue = TJSONUtils::GetBool(jo, key);
  return true;
}

template <TZORSymEle K>
bool ColorFromJson(const TJSONValue& jo, TKVNBaseLibSymbol& aOwner)
{
  // The writer gives a "Color" object; components at the element's own
  // level are taken as well.
  const TJSONValue* color = TJSONUtils::Find(jo, "Color");
  if (color == nullptr && !HasAll(jo, {"R", "G", "B"})) return false;
  const TJSONValue& source = color != nullptr ? *color : jo;
  TAlphaColor value = TJSONUtils::GetAlphaColor(source);
  // A colour without an "A" component is opaque; a given "A" of 0 stays 0.
  if (!TJSONUtils::Has(source, "A")) value |= 0xFF000000u;
  TKVNBaseSym::Create<TKVNSymColor<K>>(aOwner)->fColor = value;
  return true;
}

bool PointsFromJson(const TJSONValue& jo, const char* aFlag, TKVNBaseLibSymbol& aOwner, bool aBezier)
{
  // aFlag is "Polygon" for a polyline and "Close" for a Bezier curve, matching what their writers
  // put out.
  if (!HasAll(jo, {aFlag, "Points"})) return false;
  const TJSONValue& values = TJSONUtils::GetArray(jo, "Points");
  if (values.size() % 2 != 0 || values.size() / 2 > static_cast<std::size_t>(TKVNBaseItem::kMaxPoints)) return false;
  // Points are 32-bit in the binary record.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  // The points are collected here first, so that a refused coordinate halfway through leaves no
  // element behind.
  std::vector<TZOLk> points(values.size() / 2);
  for (std::size_t i = 0; i < values.size(); i += 2) {
    std::int64_t x = 0, y = 0;
    if (!BaseOf(aOwner, TJSONUtils::AsFloat(values[i]), x, kLimit) ||
        !BaseOf(aOwner, TJSONUtils::AsFloat(values[i + 1]), y, kLimit))
      return false;
    // The casts lose nothing, because BaseOf has held both values within 32 bits.
    points[i / 2] = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
  }
  TKVNSymPoints* e = nullptr;
  if (aBezier) {
    auto* b = TKVNBaseSym::Create<TKVNSymBezier>(aOwner);
    b->fClose = TJSONUtils::GetBool(jo, aFlag);
    e = b;
  } else {
    auto* p = TKVNBaseSym::Create<TKVNSymPolyline>(aOwner);
    p->fPolygon = TJSONUtils::GetBool(jo, aFlag);
    e = p;
  }
  // Goes straight into the list without SetNumPoints, as the count has been checked above.
  e->fPoints = std::move(points);
  return true;
}

}  // namespace

// Every number is checked before the element is created: a length beyond the
// drawing range (or a point beyond 32 bits) and a sector angle that is no
// finite Single refuse the element, as reading its binary record would.
bool FromJson(TZORSymEle aKind, std::int32_t, const TJSONValue& jo, TKVNBaseLibSymbol& aOwner)
{
  using K = TZORSymEle;
  switch (aKind) {
    case K::syPenW: {
      if (!TJSONUtils::Has(jo, "PenWidth")) return false;
      // The setter takes a float in thousandfold units, so the number passes through SingleOf
      // first.
      TKVNBaseSym::Create<TKVNSymPenWidth>(aOwner)->SetPenWidth(SingleOf(TJSONUtils::GetFloat(jo, "PenWidth")));
      return true;
    }
    case K::syFill: return FlagFromJson<K::syFill>(jo, aOwner);
    case K::syRoundCap: return FlagFromJson<K::syRoundCap>(jo, aOwner);
    case K::syScalePen: return FlagFromJson<K::syScalePen>(jo, aOwner);
    case K::syFontBold: return FlagFromJson<K::syFontBold>(jo, aOwner);
    case K::syFontItalic: return FlagFromJson<K::syFontItalic>(jo, aOwner);
    case K::syFontUnderline: return FlagFromJson<K::syFontUnderline>(jo, aOwner);
    case K::syFColor: return ColorFromJson<K::syFColor>(jo, aOwner);
    case K::syBColor: return ColorFromJson<K::syBColor>(jo, aOwner);
    case K::syFontColor: return ColorFromJson<K::syFontColor>(jo, aOwner);
    case K::syLineType: {
      if (!TJSONUtils::Has(jo, "LineType")) return false;
      const std::int32_t type = TJSONUtils::GetInt(jo, "LineType");
      // The range must be tested while the value is still a number; after the cast it would pass
      // for a line type.
      if (type < 0 || type > Ord(TZOLineType::ii411)) return false;
      TKVNBaseSym::Create<TKVNSymLineType>(aOwner)->fLineType = static_cast<TZOLineType>(type);
      return true;
    }
    case K::syFontHeight: {
      if (!TJSONUtils::Has(jo, "FontHeight")) return false;
      TKVNBaseSym::Create<TKVNSymFontHeight>(aOwner)->SetFontHeight(SingleOf(TJSONUtils::GetFloat(jo, "FontHeight")));
      return true;
    }
    case K::syFontName: {
      if (!TJSONUtils::Has(jo, "FontName")) return false;
      TKVNBaseSym::Create<TKVNSymFontName>(aOwner)->fName = TJSONUtils::GetString(jo, "FontName");
      return true;
    }
    case K::syFontScale: {
      if (!TJSONUtils::Has(jo, "FontScale")) return false;
      TKVNBaseSym::Create<TKVNSymFontScale>(aOwner)->SetScale(SingleOf(TJSONUtils::GetFloat(jo, "FontScale")));
      return true;
    }
    case K::syPath: {
      if (!TJSONUtils::Has(jo, "Path")) return false;
      TKVNBaseSym::Create<TKVNSymPath>(aOwner)->fOpen = TJSONUtils::GetBool(jo, "Path");
      return true;
    }
    case K::syLine:
    case K::syRectangle: {
      // The keys, the values and the fields tied below share one order, so a change in one must be
      // made in all three.
      constexpr std::array<const char*, 4> keys{"X1", "Y1", "X2", "Y2"};
      std::array<std::int64_t, 4> v{};
      if (!HasAll(jo, {"X1", "Y1", "X2", "Y2"}) || !ReadLengths(aOwner, jo, keys, v)) return false;
      if (aKind == K::syLine) {
        auto* e = TKVNBaseSym::Create<TKVNSymLine>(aOwner);
        std::tie(e->fX1, e->fY1, e->fX2, e->fY2) = std::tie(v[0], v[1], v[2], v[3]);
      } else {
        auto* e = TKVNBaseSym::Create<TKVNSymRect>(aOwner);
        std::tie(e->fX1, e->fY1, e->fX2, e->fY2) = std::tie(v[0], v[1], v[2], v[3]);
      }
      return true;
    }
    case K::syCircle: {
      constexpr std::array<const char*, 3> keys{"CX", "CY", "R"};
      std::array<std::int64_t, 3> v{};
      if (!HasAll(jo, {"CX", "CY", "R"}) || !ReadLengths(aOwner, jo, keys, v)) return false;
      auto* e = TKVNBaseSym::Create<TKVNSymCircle>(aOwner);
      std::tie(e->fX1, e->fY1, e->fR) = std::tie(v[0], v[1], v[2]);
      return true;
    }
    case K::sySector: {
      constexpr std::array<const char*, 3> keys{"CX", "CY", "R"};
      std::array<std::int64_t, 3> v{};
      float start = 0, sweep = 0;
      // The angles have no setter behind them to bring them into range, so ReadSingle refuses what
      // a float cannot hold.
      if (!HasAll(jo, {"CX", "CY", "R", "Start", "Sweep"}) || !ReadLengths(aOwner, jo, keys, v) ||
          !ReadSingle(jo, "Start", start) || !ReadSingle(jo, "Sweep", sweep))
        return false;
      auto* e = TKVNBaseSym::Create<TKVNSymSector>(aOwner);
      std::tie(e->fX1, e->fY1, e->fR) = std::tie(v[0], v[1], v[2]);
      // Stored as read, without the setters' limits.
      e->fStart = start;
      e->fSweep = sweep;
      return true;
    }
    case K::syEllipse: {
      constexpr std::array<const char*, 4> keys{"CX", "CY", "RX", "RY"};
      std::array<std::int64_t, 4> v{};
      if (!HasAll(jo, {"CX", "CY", "RX", "RY"}) || !ReadLengths(aOwner, jo, keys, v)) return false;
      auto* e = TKVNBaseSym::Create<TKVNSymEllipse>(aOwner);
      std::tie(e->fX1, e->fY1, e->fRX, e->fRY) = std::tie(v[0], v[1], v[2], v[3]);
      return true;
    }
    case K::syPolyline: return PointsFromJson(jo, "Polygon", aOwner, false);
    case K::syBezier: return PointsFromJson(jo, "Close", aOwner, true);
    case K::syArc: {
      constexpr std::array<const char*, 6> keys{"X1", "Y1", "X2", "Y2", "X3", "Y3"};
      std::array<std::int64_t, 6> v{};
      if (!HasAll(jo, {"X1", "Y1", "X2", "Y2", "X3", "Y3"}) || !ReadLengths(aOwner, jo, keys, v)) return false;
      // SetArc also fits the circle, which assigning the points alone would not do.
      TKVNBaseSym::Create<TKVNSymArc>(aOwner)->SetArc(v[0], v[1], v[2], v[3], v[4], v[5]);
      return true;
    }
    case K::syText: {
      constexpr std::array<const char*, 2> keys{"X1", "Y1"};
      std::array<std::int64_t, 2> v{};
      if (!HasAll(jo, {"X1", "Y1", "Angle", "Text", "AlignHorz", "AlignVert"}) || !ReadLengths(aOwner, jo, keys, v))
        return false;
      const std::int32_t horz = TJSONUtils::GetInt(jo, "AlignHorz"), vert = TJSONUtils::GetInt(jo, "AlignVert");
      // Alignments out of range refuse the element, whereas an angle out of range is only set to 0
      // by SetAngle.
      if (horz < 0 || horz > Ord(TZORHorzAlign::haJustify) || vert < 0 || vert > Ord(TZORVertAlign::vaBottom))
        return false;
      auto* e = TKVNBaseSym::Create<TKVNSymText>(aOwner);
      std::tie(e->fX1, e->fY1) = std::tie(v[0], v[1]);
      e->SetAngle(SingleOf(TJSONUtils::GetFloat(jo, "Angle")));
      e->fText = TJSONUtils::GetString(jo, "Text");
      e->fHorzAlign = static_cast<TZORHorzAlign>(horz);
      e->fVertAlign = static_cast<TZORVertAlign>(vert);
      return true;
    }
  }
  // Reached for a value of aKind that has no case above.
  return false;
}

namespace {

// A coordinate, length or radius, refused beyond the drawing range so that
// sums and differences of them stay within 64 bits.
std::int64_t Coord(TZORBinaryReader& bR)
{
  const std::int64_t value = bR.ReadInt64();
  // Checked value by value as it is read, so the message names the coordinate at fault.
  if (!IsValidCoordinate(value)) bR.Fail(QStringLiteral("symbol coordinate %1 is out of range").arg(value));
  return value;
}

void ReadPoints(TKVNSymPoints& e, TZORBinaryReader& bR)
{
  const std::int16_t count = bR.ReadInt16();
  constexpr std::int64_t kPointBytes = 8;
  // Each point takes two 32-bit numbers, 8 bytes. With 500 bytes left at most 62 points can
  // follow, so a damaged count is refused before any memory is taken for it. The resize below
  // relies on Fail not returning, since a negative count would turn into a huge size.
  if (count < 0 || count > bR.Remaining() / kPointBytes)
    bR.Fail(QStringLiteral("%1 symbol points cannot fit in the %2 bytes that remain").arg(count).arg(bR.Remaining()));
  e.fPoints.resize(static_cast<std::size_t>(count));
  for (TZOLk& p : e.fPoints) {
    p.bX = bR.ReadInt32();
    p.bY = bR.ReadInt32();
  }
}

// Elements are created only once their fields are read, so that a record
// that fails leaves no half-read element behind.
template <class T>
struct TPending {
  // The element belongs to this object at first. If reading a field throws, it is destroyed here
  // and the owner never sees it.
  explicit TPending(TKVNBaseLibSymbol& aOwner) : owner(aOwner), e(std::make_unique<T>(aOwner)) {}
  // Hands the element over, after which e is empty: Add has to be the last use.
  void Add() { owner.AddItem(std::move(e)); }
  T* operator->() { return e.get(); }
  T& operator*() { return *e; }
  TKVNBaseLibSymbol& owner;
  std::unique_ptr<T> e;
};

template <TZORSymEle K>
void ReadFlag(TKVNBaseLibSymbol& aOwner, TZORBinaryReader& bR)
{
  TPending<TKVNSymFlag<K>> e(aOwner);
  e->fValue = bR.ReadBoolean();
  e.Add();
}

template <TZORSymEle K>
void ReadColor(TKVNBaseLibSymbol& aOwner, TZORBinaryReader& bR)
{
  TPending<TKVNSymColor<K>> e(aOwner);
  // The 32 bits are taken whole, alpha included, so nothing is made opaque as it is for JSON
  // without "A".
  e->fColor = bR.ReadUInt32();
  e.Add();
}

}  // namespace

// Expects the reader right behind the kind's number. Each case reads exactly the fields of that
// element's WriteData, in the same order; a field too many or too few would put every later read
// of the stream out of place.
void ReadElement(TZORSymEle aKind, TKVNBaseLibSymbol& aOwner, TZORBinaryReader& bR)
{
  using K = TZORSymEle;
  switch (aKind) {
    case K::syPenW: {
      TPending<TKVNSymPenWidth> e(aOwner);
      // Assigned directly, because the record holds thousandths already and SetPenWidth would
      // multiply by 1000 again.
      e->fPenWidth = bR.ReadInt32();
      return e.Add();
    }
    case K::syFill: return ReadFlag<K::syFill>(aOwner, bR);
    case K::syRoundCap: return ReadFlag<K::syRoundCap>(aOwner, bR);
    case K::syScalePen: return ReadFlag<K::syScalePen>(aOwner, bR);
    case K::syFontBold: return ReadFlag<K::syFontBold>(aOwner, bR);
    case K::syFontItalic: return ReadFlag<K::syFontItalic>(aOwner, bR);
    case K::syFontUnderline: return ReadFlag<K::syFontUnderline>(aOwner, bR);
    case K::syFColor: return ReadColor<K::syFColor>(aOwner, bR);
    case K::syBColor: return ReadColor<K::syBColor>(aOwner, bR);
    case K::syFontColor: return ReadColor<K::syFontColor>(aOwner, bR);
    case K::syLineType: {
      const std::int32_t type = bR.ReadInt32();
      // Refused before the cast, so that no line type outside the enumeration comes into being.
      if (type < 0 || type > Ord(TZOLineType::ii411)) bR.Fail(QStringLiteral("symbol line type %1 is out of range").arg(type));
      TPending<TKVNSymLineType> e(aOwner);
      e->fLineType = static_cast<TZOLineType>(type);
      return e.Add();
    }
    case K::syFontHeight: {
      TPending<TKVNSymFontHeight> e(aOwner);
      // Already in thousandths, like the pen width, so the setter is passed by.
      e->fFontHeight = bR.ReadInt32();
      return e.Add();
    }
    case K::syFontName: {
      TPending<TKVNSymFontName> e(aOwner);
      e->fName = bR.ReadString();
      return e.Add();
    }
    case K::syFontScale: {
      TPending<TKVNSymFontScale> e(aOwner);
      const float scale = bR.ReadSingle();
      // A stored scale outside its range (or not a number) is brought into it.
      e->SetScale(std::isfinite(scale) ? scale : 1.0f);
      return e.Add();
    }
    case K::syPath: {
      TPending<TKVNSymPath> e(aOwner);
      e->fOpen = bR.ReadBoolean();
      return e.Add();
    }
    case K::syLine: {
      TPending<TKVNSymLine> e(aOwner);
      e->fX1 = Coord(bR);
      e->fY1 = Coord(bR);
      e->fX2 = Coord(bR);
      e->fY2 = Coord(bR);
      return e.Add();
    }
    case K::syRectangle: {
      TPending<TKVNSymRect> e(aOwner);
      e->fX1 = Coord(bR);
      e->fY1 = Coord(bR);
      e->fX2 = Coord(bR);
      e->fY2 = Coord(bR);
      // Passes the same range check as the corners.
      e->fRadio = Coord(bR);
      return e.Add();
    }
    case K::syCircle: {
      TPending<TKVNSymCircle> e(aOwner);
      e->fX1 = Coord(bR);
      e->fY1 = Coord(bR);
      e->fR = Coord(bR);
      return e.Add();
    }
    case K::sySector: {
      TPending<TKVNSymSector> e(aOwner);
      e->fX1 = Coord(bR);
      e->fY1 = Coord(bR);
      e->fR = Coord(bR);
      e->fStart = bR.ReadSingle();
      e->fSweep = bR.ReadSingle();
      // The element is not yet added at this point, so a failure still leaves the owner unchanged.
      if (!std::isfinite(e->fStart) || !std::isfinite(e->fSweep)) bR.Fail(QStringLiteral("symbol sector angle is not a number"));
      return e.Add();
    }
    case K::syEllipse: {
      TPending<TKVNSymEllipse> e(aOwner);
      e->fX1 = Coord(bR);
      e->fY1 = Coord(bR);
      e->fRX = Coord(bR);
      e->fRY = Coord(bR);
      return e.Add();
    }
    case K::syPolyline: {
      TPending<TKVNSymPolyline> e(aOwner);
      e->fPolygon = bR.ReadBoolean();
      // The flag stands before the point count in the record, so it has to be read first.
      ReadPoints(*e, bR);
      return e.Add();
    }
    case K::syBezier: {
      TPending<TKVNSymBezier> e(aOwner);
      e->fClose = bR.ReadBoolean();
      ReadPoints(*e, bR);
      return e.Add();
    }
    case K::syArc: {
      TPending<TKVNSymArc> e(aOwner);
      std::int64_t v[6];
      // Read one by one into an array on purpose: six reads written as arguments of SetArc could
      // run in any order, as C++ does not fix it, and mix up the coordinates.
      for (std::int64_t& c : v) c = Coord(bR);
      e->SetArc(v[0], v[1], v[2], v[3], v[4], v[5]);
      return e.Add();
    }
    case K::syText: {
      TPending<TKVNSymText> e(aOwner);
      e->fX1 = Coord(bR);
      e->fY1 = Coord(bR);
      // An angle out of range or not a number becomes 0 here and does not fail the record.
      e->SetAngle(bR.ReadSingle());
      e->fText = bR.ReadString();
      // The two declarations are evaluated from left to right, so the horizontal alignment is read
      // first, as it was written.
      const std::int16_t horz = bR.ReadInt16(), vert = bR.ReadInt16();
      if (horz < 0 || horz > Ord(TZORHorzAlign::haJustify) || vert < 0 || vert > Ord(TZORVertAlign::vaBottom))
        bR.Fail(QStringLiteral("symbol text alignment %1, %2 is out of range").arg(horz).arg(vert));
      e->fHorzAlign = static_cast<TZORHorzAlign>(horz);
      e->fVertAlign = static_cast<TZORVertAlign>(vert);
      return e.Add();
    }
  }
  // A kind without a case cannot be skipped, because nothing in the record tells its length.
  bR.Fail(QStringLiteral("unknown symbol element %1").arg(Ord(aKind)));
}

}  // namespace kvnsym
