#pragma once
// Small helpers of the record tests: a binary record as bytes, written by the
// object under test or laid out by hand field by field.

#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"

#include <QByteArray>
#include <QStringList>

// The bytes aWrite puts on a writer.
template <typename F>
QByteArray Record(F aWrite)
{
  QByteArray bytes;
  TZORBinaryWriter writer(&bytes);
  aWrite(writer);
  return bytes;
}

// The member names of a JSON object, in order.
inline QStringList Keys(const TJSONValue& aObject)
{
  QStringList keys;
  for (auto it = aObject.begin(); it != aObject.end(); ++it) keys << QString::fromStdString(it.key());
  return keys;
}
