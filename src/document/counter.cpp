#include "document/counter.h"

#include "document/base_label.h"
#include "document/store_changed.h"
#include "foundation/binary_stream.h"
#include "foundation/format.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

TKVNCounter* TKVNCounter::Create(TKVNBaseLabel& aOwner)
{
  std::unique_ptr<TKVNCounter> counter(new TKVNCounter(aOwner));
  TKVNCounter* raw = counter.get();
  aOwner.fCounters.push_back(std::move(counter));
  // A document being read makes its counters as it reads them.
  if (!aOwner.IsLoadingOrReading()) raw->MarkModified();
  return raw;
}

void TKVNCounter::MarkModified() { fOwner->SetModified(true); }

void TKVNCounter::SetName(const QString& aValue)
{
  if (kvn::StoreChanged(fName, aValue)) MarkModified();
}

void TKVNCounter::SetTextBefore(const QString& aValue)
{
  if (kvn::StoreChanged(fBefore, aValue)) MarkModified();
}

void TKVNCounter::SetTextAfter(const QString& aValue)
{
  if (kvn::StoreChanged(fAfter, aValue)) MarkModified();
}

void TKVNCounter::SetFormat(const QString& aValue)
{
  if (kvn::StoreChanged(fFormat, aValue)) MarkModified();
}

void TKVNCounter::SetNumFrom(std::int64_t aValue)
{
  if (aValue == fNumFrom) return;
  fNumFrom = aValue;
  fNumTo = std::max(fNumTo, fNumFrom);
  UpdateNumLabs();
  MarkModified();
}

void TKVNCounter::SetNumTo(std::int64_t aValue)
{
  if (aValue == fNumTo) return;
  fNumTo = aValue;
  fNumFrom = std::min(fNumFrom, fNumTo);
  UpdateNumLabs();
  MarkModified();
}

void TKVNCounter::SetStep(std::int32_t aValue)
{
  if (aValue == fStep) return;
  const std::int32_t old = fStep;
  fStep = std::max(aValue, 1);
  UpdateNumLabs();
  if (fStep != old) MarkModified();
}

void TKVNCounter::SetRepetition(std::int16_t aValue)
{
  if (aValue == fRepeat) return;
  const std::int16_t old = fRepeat;
  fRepeat = std::max<std::int16_t>(aValue, 1);
  UpdateNumLabs();
  if (fRepeat != old) MarkModified();
}

void TKVNCounter::KeepValid()
{
  fStep = std::max(fStep, 1);
  fRepeat = std::max<std::int16_t>(fRepeat, 1);
}

void TKVNCounter::UpdateNumLabs()
{
  // Every value from the first to the last that the steps reach, each shown
  // Repetition times: 1..5 by 2 is 1, 3 and 5. 128 bits: the span of two
  // 64-bit ends can pass 2^63.
  const __int128 span = static_cast<__int128>(fNumTo) - fNumFrom;
  const __int128 values = span < 0 ? 0 : span / fStep + 1;
  const __int128 labels = values * fRepeat;
  fNumLabs = labels > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                : static_cast<std::int32_t>(labels);
}

void TKVNCounter::FormatValue()
{
  // Integers are formatted exactly, also beyond the 53 bits a double keeps.
  fValue = fFormat.isEmpty() ? QString::number(fCounter)
                             : zfmt::FormatFloat(fFormat, fCounter, TZORFormatSettings::System());
  fValue = fBefore + fValue + fAfter;
}

void TKVNCounter::Reset()
{
  fCounter = fNumFrom;
  fRepeatPos = 1;
  FormatValue();
}

void TKVNCounter::Next()
{
  if (fRepeatPos < fRepeat) {
    ++fRepeatPos;
    return;
  }
  std::int64_t n = 0;
  // Past the end (or past what 64 bits hold) the counter stays on its value.
  if (__builtin_add_overflow(fCounter, static_cast<std::int64_t>(fStep), &n) || n > fNumTo) return;
  fRepeatPos = 1;
  fCounter = n;
  FormatValue();
}

void TKVNCounter::MoveTo(std::int32_t aNum)
{
  // Counted rather than stepped, so that a label far into a run costs no
  // more than the first: every fRepeat labels show the next value, until the
  // last value of the range, which then stays with its repetition used up.
  const std::int64_t advances = std::max<std::int64_t>(static_cast<std::int64_t>(aNum) - 1, 0);
  const std::int64_t group = advances / fRepeat;
  const __int128 lastGroup =
      fNumTo >= fNumFrom ? (static_cast<__int128>(fNumTo) - fNumFrom) / fStep : static_cast<__int128>(0);
  if (group <= lastGroup) {
    fCounter = static_cast<std::int64_t>(fNumFrom + static_cast<__int128>(group) * fStep);
    fRepeatPos = static_cast<std::int16_t>(advances % fRepeat + 1);
  } else {
    fCounter = static_cast<std::int64_t>(fNumFrom + lastGroup * fStep);
    fRepeatPos = fRepeat;
  }
  FormatValue();
}

void TKVNCounter::WriteData(TZORBinaryWriter& aWriter) const
{
  aWriter.WriteString(fName);
  aWriter.WriteInt64(fNumFrom);
  aWriter.WriteInt64(fNumTo);
  aWriter.WriteInt32(fStep);
  aWriter.WriteInt16(fRepeat);
  aWriter.WriteString(fFormat);
  aWriter.WriteString(fBefore);
  aWriter.WriteString(fAfter);
}

void TKVNCounter::ReadData(std::int32_t /*aVersion*/, TZORBinaryReader& aReader)
{
  fName = aReader.ReadString();
  fNumFrom = aReader.ReadInt64();
  fNumTo = aReader.ReadInt64();
  fStep = aReader.ReadInt32();
  fRepeat = aReader.ReadInt16();
  fFormat = aReader.ReadString();
  fBefore = aReader.ReadString();
  fAfter = aReader.ReadString();
  KeepValid();
  UpdateNumLabs();
}

void TKVNCounter::WriteJson(TJSONValue& aArray) const
{
  TJSONValue j = TJSONValue::object();
  j["Name"] = fName.toStdString();
  j["NumFrom"] = fNumFrom;
  j["NumTo"] = fNumTo;
  j["Step"] = fStep;
  j["Repeat"] = fRepeat;
  j["Format"] = fFormat.toStdString();
  j["Before"] = fBefore.toStdString();
  j["After"] = fAfter.toStdString();
  aArray.push_back(std::move(j));
}

void TKVNCounter::ReadJson(const TJSONValue& aJson)
{
  using U = TJSONUtils;
  fName = U::GetString(aJson, "Name");
  fNumFrom = U::GetInt64(aJson, "NumFrom");
  fNumTo = U::GetInt64(aJson, "NumTo");
  fStep = U::GetInt(aJson, "Step");
  fRepeat = static_cast<std::int16_t>(std::clamp<std::int32_t>(U::GetInt(aJson, "Repeat"), INT16_MIN, INT16_MAX));
  fFormat = U::GetString(aJson, "Format");
  fBefore = U::GetString(aJson, "Before");
  fAfter = U::GetString(aJson, "After");
  KeepValid();
  UpdateNumLabs();
}
