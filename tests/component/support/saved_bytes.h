#pragma once
// What a save of the document writes now, as the file gets it (the save's
// purge included): tests compare it before and after a step.

#include "component/korvane.h"

#include <QBuffer>
#include <QByteArray>

inline QByteArray SavedBytes(TKorvaneFMX& aDoc)
{
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  aDoc.SaveToStream(buffer);
  return buffer.data();
}
