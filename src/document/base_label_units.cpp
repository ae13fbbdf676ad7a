// Conversions between base units, the document unit and millimetres on paper.

#include "document/base_label.h"

#include "document/measure.h"
#include "foundation/numeric.h"
#include "foundation/units.h"

namespace {

TZORUnits Restricted(TZORUnits aUnits, bool aRestric)
{
  using enum TZORUnits;
  if (aRestric && (aUnits == unDM || aUnits == unM || aUnits == unFt || aUnits == unYd)) return unMM;
  return aUnits;
}

}  // namespace

float TKVNBaseLabel::GetVal(std::int64_t aValue, bool aRestric) const
{
  return BaseToUnits(Restricted(fUnits, aRestric), aValue);
}

std::int64_t TKVNBaseLabel::SetVal(float aValue, bool aRestric) const
{
  return UnitsToBase(Restricted(fUnits, aRestric), aValue);
}

float TKVNBaseLabel::GetValMM(std::int64_t aValue) const
{
  // The drawing scale is at least 1 (its setter and the readers keep it so).
  return num::AsSingle(static_cast<long double>(aValue) / (1000.0L * static_cast<long double>(fMeasure->DrawScale())));
}

std::int64_t TKVNBaseLabel::SetValMM(float aValue) const
{
  return MMToBase(aValue);
}
