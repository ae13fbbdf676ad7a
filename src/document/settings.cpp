#include "document/settings.h"

#include "document/base_label.h"
#include "document/store_changed.h"
#include "foundation/binary_stream.h"
#include "foundation/numeric.h"
#include "foundation/units.h"

#include <algorithm>

void TKVNSettings::Assign(const TKVNSettings& aSource)
{
  fTermColor = aSource.fTermColor;
  fFillTermColor = aSource.fFillTermColor;
  fTermSize = aSource.fTermSize;
  fLinkGap = aSource.fLinkGap;
}

void TKVNSettings::SetTermColor(TAlphaColor aValue)
{
  if (kvn::StoreChanged(fTermColor, aValue)) fOwner->NotifyObservers(TZONotice::noRepaint);
}

void TKVNSettings::SetFillTermColor(TAlphaColor aValue)
{
  if (kvn::StoreChanged(fFillTermColor, aValue)) fOwner->NotifyObservers(TZONotice::noRepaint);
}

namespace {

constexpr std::int32_t kSettingsMinTermSize = 500;  // 0.5 mm

// Stores a changed size no smaller than aMin; answers nothing.
void StoreAtLeast(std::int32_t& aField, std::int64_t aValue, std::int32_t aMin)
{
  if (aValue != aField) aField = num::ClampToInt32(std::max<std::int64_t>(aValue, aMin));
}

}  // namespace

float TKVNSettings::TermSize() const { return fOwner->GetValMM(fTermSize); }
float TKVNSettings::LinkGap() const { return fOwner->GetValMM(fLinkGap); }
void TKVNSettings::SetTermSize(float aValue)
{
  StoreAtLeast(fTermSize, fOwner->SetValMM(aValue), kSettingsMinTermSize);
}
void TKVNSettings::SetLinkGap(float aValue) { StoreAtLeast(fLinkGap, fOwner->SetValMM(aValue), 0); }

void TKVNSettings::WriteData(TZORBinaryWriter& aWriter) const
{
  aWriter.WriteUInt32(fTermColor);
  aWriter.WriteUInt32(fFillTermColor);
  aWriter.WriteInt32(fTermSize);
  aWriter.WriteInt32(fLinkGap);
}

void TKVNSettings::ReadData(std::int32_t /*aVersion*/, TZORBinaryReader& aReader)
{
  fTermColor = aReader.ReadUInt32();
  fFillTermColor = aReader.ReadUInt32();
  fTermSize = aReader.ReadInt32();
  fLinkGap = aReader.ReadInt32();
}

void TKVNSettings::WriteJson(TJSONValue& aParent) const
{
  TJSONValue j = TJSONValue::object();
  j["TermColor"] = TJSONUtils::SetAlphaColor(fTermColor);
  j["FillTermColor"] = TJSONUtils::SetAlphaColor(fFillTermColor);
  // Millimetres without the drawing scale.
  j["TermSize"] = TJSONUtils::LengthValue(fTermSize, TZORUnits::unMM);
  j["LinkGap"] = TJSONUtils::LengthValue(fLinkGap, TZORUnits::unMM);
  aParent["Settings"] = std::move(j);
}

void TKVNSettings::ReadJson(const TJSONValue& aJson)
{
  using U = TJSONUtils;
  SetTermColor(U::GetAlphaColor(U::GetObject(aJson, "TermColor")));
  SetFillTermColor(U::GetAlphaColor(U::GetObject(aJson, "FillTermColor")));
  // The sizes are stored as written, as the binary reader stores them: the
  // setters' limits are for edits, and a document must read the same from
  // either form. A size the object lacks is the smallest the setter allows.
  fTermSize = U::GetLength(aJson, "TermSize", TZORUnits::unMM, kSettingsMinTermSize);
  fLinkGap = U::GetLength(aJson, "LinkGap", TZORUnits::unMM);
}
