#pragma once
// Small helpers of the record tests: a binary record as bytes, written by the
// object under test or laid out by hand field by field.

#include "document/base_item.h"
#include "document/base_label.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"

#include <QBuffer>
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

// The document in its binary form, as a save writes it.
inline QByteArray DocumentBytes(TKVNBaseLabel& aDoc)
{
  return Record([&aDoc](TZORBinaryWriter& aWriter) { aDoc.WriteDocument(aWriter); });
}

// The member names of a JSON object, in order.
inline QStringList Keys(const TJSONValue& aObject)
{
  QStringList keys;
  for (auto it = aObject.begin(); it != aObject.end(); ++it) keys << QString::fromStdString(it.key());
  return keys;
}

// Hands aDoc a copy of aItem's record (the version, then the record) through
// CreateElementFromStream, as undo hands it the copy a deletion kept.
inline void ReadCopyOf(TKVNBaseLabel& aDoc, TKVNBaseItem& aItem)
{
  QByteArray record = Record([&](TZORBinaryWriter& w) {
    w.WriteInt32(TKVNBaseLabel::kDocumentVersion);
    aItem.WriteData(w);
  });
  QBuffer device(&record);
  device.open(QIODevice::ReadOnly);
  aDoc.CreateElementFromStream(device);
}
