/*
 * Reads and writes single values of a JSON tree without making callers check types first. A getter
 * looks its member up with Find and passes it to the matching As function, which alone decides
 * what a value of the wrong type turns into; the getter itself only supplies the result for a
 * missing member. Lengths take the same path and are then converted between base units and the
 * unit of the document.
 */
#include "foundation/json_utils.h"

#include "foundation/errors.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/units.h"

#include <limits>

const TJSONValue* TJSONUtils::Find(const TJSONValue& aObject, const TJSONKey& aKey)
{
  if (!aObject.is_object()) return nullptr;
  // ordered_json keeps its members in insertion order and searches them one after another, so a
  // lookup takes longer the more members precede the key.
  const auto it = aObject.find(aKey.Str());
  return it == aObject.end() ? nullptr : &*it;
}

std::int64_t TJSONUtils::AsInt64(const TJSONValue& aValue)
{
  switch (aValue.type()) {
    // Read in place: the inspector's rows ask for their numbers thousands of
    // times for one selection.
    case TJSONValue::value_t::number_integer:
      return *aValue.get_ptr<const TJSONValue::number_integer_t*>();
    case TJSONValue::value_t::number_unsigned: {
      // A value above the signed range, such as 2^63, would turn negative in the cast, so it is
      // held at the maximum.
      const auto u = *aValue.get_ptr<const TJSONValue::number_unsigned_t*>();
      return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                 ? std::numeric_limits<std::int64_t>::max()
                 : static_cast<std::int64_t>(u);
    }
    case TJSONValue::value_t::number_float:
      return num::Trunc(aValue.get<double>());
    default:
      return 0;
  }
}

std::int32_t TJSONUtils::AsInt(const TJSONValue& aValue)
{
  // Goes through 64 bits first, so 3000000000 becomes 2147483647 and does not wrap.
  return num::ClampToInt32(AsInt64(aValue));
}

double TJSONUtils::AsFloat(const TJSONValue& aValue)
{
  return aValue.is_number() ? aValue.get<double>() : 0.0;
}

bool TJSONUtils::AsBool(const TJSONValue& aValue)
{
  // Numbers do not count as booleans: 1 reads as false.
  return aValue.is_boolean() && aValue.get<bool>();
}

QString TJSONUtils::AsString(const TJSONValue& aValue)
{
  if (!aValue.is_string()) return QString();
  const auto& text = aValue.get_ref<const std::string&>();
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::int32_t TJSONUtils::GetInt(const TJSONValue& aObject, const TJSONKey& aKey)
{
  const TJSONValue* v = Find(aObject, aKey);
  return v ? AsInt(*v) : 0;
}

std::int64_t TJSONUtils::GetInt64(const TJSONValue& aObject, const TJSONKey& aKey)
{
  const TJSONValue* v = Find(aObject, aKey);
  return v ? AsInt64(*v) : 0;
}

double TJSONUtils::GetFloat(const TJSONValue& aObject, const TJSONKey& aKey)
{
  const TJSONValue* v = Find(aObject, aKey);
  return v ? AsFloat(*v) : 0.0;
}

double TJSONUtils::LengthValue(std::int32_t aBase, TZORUnits aUnit)
{
  return num::RoundTo(BaseToUnitsExact(aUnit, aBase), 3);
}

std::int32_t TJSONUtils::GetLength(const TJSONValue& aObject, const TJSONKey& aKey, TZORUnits aUnit,
                                   std::int32_t aAbsent)
{
  const TJSONValue* v = Find(aObject, aKey);
  // aAbsent stands in for a missing key only. A member that is null or a text passes through
  // AsFloat as 0 and gives a length of 0.
  return v ? num::ClampToInt32(UnitsToBaseExact(aUnit, AsFloat(*v))) : aAbsent;
}

bool TJSONUtils::GetBool(const TJSONValue& aObject, const TJSONKey& aKey)
{
  const TJSONValue* v = Find(aObject, aKey);
  return v && AsBool(*v);
}

QString TJSONUtils::GetString(const TJSONValue& aObject, const TJSONKey& aKey)
{
  const TJSONValue* v = Find(aObject, aKey);
  return v ? AsString(*v) : QString();
}

const TJSONValue& TJSONUtils::GetArray(const TJSONValue& aObject, const TJSONKey& aKey)
{
  // Being static, the empty array can be returned by reference. A reference to a found member
  // lasts only as long as aObject keeps it.
  static const TJSONValue empty = TJSONValue::array();
  const TJSONValue* v = Find(aObject, aKey);
  return v && v->is_array() ? *v : empty;
}

const TJSONValue& TJSONUtils::GetObject(const TJSONValue& aObject, const TJSONKey& aKey)
{
  static const TJSONValue empty = TJSONValue::object();
  const TJSONValue* v = Find(aObject, aKey);
  return v && v->is_object() ? *v : empty;
}

void TJSONUtils::SetString(TJSONValue& aObject, const TJSONKey& aKey, const QString& aText)
{
  // An existing member is overwritten in its place. If aObject is neither null nor an object,
  // operator[] throws.
  aObject[aKey.Str()] = aText.toStdString();
}

QByteArray TJSONUtils::Dump(const TJSONValue& aValue)
{
  // Texts come from QString and are valid UTF-8; replace rather than throw
  // should a foreign byte string slip in.
  const std::string text = aValue.dump(-1, ' ', false, TJSONValue::error_handler_t::replace);
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}
