/*
 * Sorts a JSON value by type and size, and from that gives its field type, its text or its number.
 * KindOf makes the decision and the three public functions switch on its result, so they agree on
 * where 32-bit, 64-bit and unsigned integers part. Nothing is kept between calls.
 */
#include "document/data_json.h"

#include "foundation/format.h"

#include <cstdint>
#include <limits>

namespace {

enum class TJsonKind { jkInt, jkInt64, jkUInt64, jkFloat, jkString, jkBool, jkOther };

TJsonKind KindOf(const TJSONValue& aValue) noexcept
{
  constexpr auto kMin32 = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax32 = std::numeric_limits<std::int32_t>::max();
  // Must come before the signed test: is_number_integer also holds for unsigned values, and
  // reading one above the signed 64-bit maximum as int64 would turn it negative. For example,
  // 3000000000 exceeds 2147483647 and becomes jkInt64.
  if (aValue.is_number_unsigned()) {
    const auto v = aValue.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(kMax32)) return TJsonKind::jkInt;
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return TJsonKind::jkInt64;
    return TJsonKind::jkUInt64;
  }
  if (aValue.is_number_integer()) {
    const auto v = aValue.get<std::int64_t>();
    return (v >= kMin32 && v <= kMax32) ? TJsonKind::jkInt : TJsonKind::jkInt64;
  }
  if (aValue.is_number_float()) return TJsonKind::jkFloat;
  if (aValue.is_string()) return TJsonKind::jkString;
  if (aValue.is_boolean()) return TJsonKind::jkBool;
  return TJsonKind::jkOther;
}

}  // namespace

TZORFieldType JsonFieldType(const TJSONValue& aValue) noexcept
{
  switch (KindOf(aValue)) {
    case TJsonKind::jkInt: return TZORFieldType::ftInt;
    case TJsonKind::jkInt64: return TZORFieldType::ftInt64;
    case TJsonKind::jkFloat: return TZORFieldType::ftFloat;
    case TJsonKind::jkBool: return TZORFieldType::ftBool;
    // Takes in jkUInt64 as well as strings, null, arrays and objects, so a number too large for
    // ftInt64 is listed as text.
    default: return TZORFieldType::ftString;
  }
}

QString JsonValueText(const TJSONValue* aValue, const QString& aFormat, const TZORFormatSettings& aSettings)
{
  if (!aValue)
    return {};
  const TJsonKind kind = KindOf(*aValue);
  // Strings leave before the format is looked at, so the default branches of both switches below
  // serve only jkOther.
  if (kind == TJsonKind::jkString)
    return TJSONUtils::AsString(*aValue);
  if (aFormat.isEmpty()) {
    switch (kind) {
      case TJsonKind::jkInt:
      case TJsonKind::jkInt64: return QString::number(aValue->get<std::int64_t>());
      case TJsonKind::jkUInt64: return QString::number(aValue->get<std::uint64_t>());
      case TJsonKind::jkFloat: return zfmt::FloatToStr(aValue->get<double>(), aSettings);
      case TJsonKind::jkBool: return aValue->get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
      default: return {};
    }
  }
  switch (kind) {
    case TJsonKind::jkInt:
    case TJsonKind::jkInt64: return zfmt::FormatInteger(aFormat, aValue->get<std::int64_t>(), aSettings);
    case TJsonKind::jkFloat: return zfmt::FormatFloat(aFormat, aValue->get<double>(), aSettings);
    // The value lies above the signed 64-bit range that the integer branch reads, so the picture
    // is skipped.
    case TJsonKind::jkUInt64: return QString::number(aValue->get<std::uint64_t>());
    case TJsonKind::jkBool: return aValue->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    default: return {};
  }
}

double JsonNumberValue(const TJSONValue* aValue) noexcept
{
  if (!aValue)
    return 0.0;
  switch (KindOf(*aValue)) {
    case TJsonKind::jkInt:
    // Magnitudes above 2^53 may round: 9007199254740993 becomes 9007199254740992.
    case TJsonKind::jkInt64: return static_cast<double>(aValue->get<std::int64_t>());
    case TJsonKind::jkFloat: return aValue->get<double>();
    default: return 0.0;
  }
}
