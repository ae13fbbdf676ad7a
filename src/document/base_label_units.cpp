// The document's conversions of lengths between its unit, millimetres, base
// units and device pixels. Every product and quotient runs in long double and
// is stored in the result type at the end, so base lengths of large-scale
// drawings neither wrap nor lose digits before that.

#include "document/base_label.h"

#include "document/measure.h"
#include "foundation/numeric.h"
#include "foundation/units.h"

#include <algorithm>

namespace {

// The units beyond paper sizes, which labels and flowcharts do not offer.
bool IsModelUnit(TZORUnits aUnit)
{
  using enum TZORUnits;
  return aUnit == unDM || aUnit == unM || aUnit == unFt || aUnit == unYd;
}

// The unit of values that may be restricted to paper units.
TZORUnits ValueUnit(TZORUnits aUnit, bool aRestric)
{
  return aRestric && IsModelUnit(aUnit) ? TZORUnits::unMM : aUnit;
}

// Inch and cm keep their own unit for pixels; every other unit goes as mm.
TZORUnits PaperUnit(TZORUnits aUnit)
{
  using enum TZORUnits;
  return aUnit == unINCH || aUnit == unCM ? aUnit : unMM;
}

// The unit of lengths shown on screen: only labels show inch and cm as such.
TZORUnits ScreenUnit(TZOREditorMode aMode, TZORUnits aUnit)
{
  return aMode == TZOREditorMode::emLabelling ? PaperUnit(aUnit) : TZORUnits::unMM;
}

// Pixels at dpi of aValue lengths of aFactor base units each.
long double ToPixels(long double aValue, std::int64_t aFactor, std::int32_t dpi)
{
  return aValue * dpi * aFactor / UnitFactor(TZORUnits::unINCH);
}

// A length in aUnit of aValue pixels at dpi.
long double FromPixels(long double aValue, TZORUnits aUnit, std::int32_t dpi)
{
  return aValue * UnitFactor(TZORUnits::unINCH) / UnitFactor(aUnit) / dpi;
}

}  // namespace

float TKVNBaseLabel::GetVal(std::int64_t aValue, bool aRestric) const
{
  return BaseToUnits(ValueUnit(fUnits, aRestric), aValue);
}

std::int64_t TKVNBaseLabel::SetVal(float aValue, bool aRestric) const
{
  return UnitsToBase(ValueUnit(fUnits, aRestric), aValue);
}

TZORUnits TKVNBaseLabel::LengthUnit(bool aRestric) const
{
  return ValueUnit(fUnits, aRestric);
}

float TKVNBaseLabel::GetValFromMM(float aValue) const
{
  return num::AsSingle(static_cast<long double>(aValue) * UnitFactor(TZORUnits::unMM) / UnitFactor(fUnits));
}

float TKVNBaseLabel::UnitValue(float aValue, bool aRestric) const
{
  return aRestric && IsModelUnit(fUnits) ? GetValFromMM(aValue) : aValue;
}

float TKVNBaseLabel::GetValMM(std::int64_t aValue) const
{
  return num::AsSingle(static_cast<long double>(aValue) /
                       (static_cast<long double>(UnitFactor(TZORUnits::unMM)) * fMeasure->DrawScale()));
}

std::int64_t TKVNBaseLabel::SetValMM(float aValue) const
{
  return MMToBase(aValue);
}

std::int64_t TKVNBaseLabel::BaseMoveInc() const
{
  return num::ToInt64(2.0L * UnitFactor(TZORUnits::unMM) * fMeasure->DrawScale());
}

float TKVNBaseLabel::GetDrawValue(float aValue, std::int32_t dpi) const
{
  return num::AsSingle(ToPixels(aValue, UnitFactor(ScreenUnit(fEditorMode, fUnits)), dpi));
}

float TKVNBaseLabel::GetDrawValue(std::int64_t aBaseValue, std::int32_t dpi) const
{
  if (aBaseValue == 0) return 0.0f;
  return num::AsSingle(ToPixels(aBaseValue, 1, dpi));
}

float TKVNBaseLabel::GetDataDrawValue(float aValue, std::int32_t dpi) const
{
  return num::AsSingle(FromPixels(aValue, ScreenUnit(fEditorMode, fUnits), dpi));
}

std::int32_t TKVNBaseLabel::GetPrintValue(float aValue, std::int32_t dpi) const
{
  return num::Round32(ToPixels(aValue, UnitFactor(PaperUnit(fUnits)), dpi));
}

std::int32_t TKVNBaseLabel::GetPrintFromBase(std::int64_t aValue, std::int32_t dpi) const
{
  return num::Round32(ToPixels(aValue, 1, dpi));
}

float TKVNBaseLabel::GetDataPrintValue(std::int32_t aValue, std::int32_t dpi) const
{
  return num::AsSingle(FromPixels(aValue, PaperUnit(fUnits), dpi));
}

std::int64_t TKVNBaseLabel::PixelsToBase(double aPixels, double aPixelsPerInch) const
{
  if (!(aPixelsPerInch > 0)) return 0;
  const std::int64_t paper =
      num::Round(static_cast<long double>(aPixels) * UnitFactor(TZORUnits::unINCH) / aPixelsPerInch);
  return num::ToInt64(static_cast<long double>(paper) * fMeasure->DrawScale());
}

double TKVNBaseLabel::BaseToPixels(std::int64_t aBase, double aPixelsPerInch) const
{
  const std::int64_t scale = std::max<std::int64_t>(fMeasure->DrawScale(), 1);
  return static_cast<double>(static_cast<long double>(aBase) / scale * aPixelsPerInch /
                             UnitFactor(TZORUnits::unINCH));
}
