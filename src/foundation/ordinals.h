#pragma once
// Enumeration ordinals read from documents, checked against the values the
// enumeration has: a corrupt record is refused with a clean error instead of
// giving a value outside the enumeration.

#include "foundation/binary_stream.h"
#include "foundation/enums.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"

#include <QString>

#include <cstdint>

// aOrdinal, read from aReader, as a value of E between its first value and
// aLast; anything else makes the reader fail, naming aWhat.
template <typename E>
E CheckedOrdinal(const TZORBinaryReader& aReader, std::int64_t aOrdinal, E aLast, const char* aWhat)
{
  if (aOrdinal < 0 || aOrdinal > Ord(aLast))
    aReader.Fail(QStringLiteral("%1 %2 is out of range").arg(QLatin1String(aWhat)).arg(aOrdinal));
  return static_cast<E>(aOrdinal);
}

// The integer member aKey of aJson as a value of E between its first value and
// aLast (an absent member is the first value); anything else raises
// EZORReadError.
template <typename E>
E JsonOrdinal(const TJSONValue& aJson, const TJSONKey& aKey, E aLast)
{
  const std::int64_t v = TJSONUtils::GetInt64(aJson, aKey);
  if (v < 0 || v > Ord(aLast))
    throw EZORReadError(
        QStringLiteral("The value %1 of \"%2\" is out of range").arg(v).arg(QString::fromStdString(aKey.Str())));
  return static_cast<E>(v);
}
