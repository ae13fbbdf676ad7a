#pragma once
// Small helpers of the item tests: an item's binary record and reading it
// back, its SVG, and a snap reference with a last picked point.

#include "document/base_item.h"
#include "foundation/binary_stream.h"
#include "foundation/types.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <cstdint>

// The item's binary record, type code first, as the document writes it.
inline QByteArray RecordOf(TKVNBaseItem& aItem)
{
  QByteArray data;
  TZORBinaryWriter bW(&data);
  aItem.Write(bW);
  return data;
}

// Reads a record written by RecordOf into aItem; the type code is skipped,
// as the document's reader consumes it to choose the kind.
inline void ReadInto(TKVNBaseItem& aItem, const QByteArray& aRecord, TZORReadType aMode)
{
  TZORBinaryReader bR(aRecord);
  bR.ReadInt32();
  aItem.ReadData(3200, bR, aMode);
}

// A snap reference whose last picked point is (x, y).
inline TZORRef RefWithLast(std::int64_t x, std::int64_t y)
{
  TZORRef ref;
  ref.lbX = x;
  ref.lbY = y;
  return ref;
}

// The SVG elements of an item in millimetres, one per line; an item that
// needs no shared definitions leaves them alone.
inline QString SvgOf(TKVNBaseItem& aItem, bool aWithID = false)
{
  QStringList svg, defs;
  aItem.WriteSVG(svg, defs, TZORExportSVG::svCurrentUnit, 1, aWithID);
  EXPECT_TRUE(defs.isEmpty());
  return svg.join(QLatin1Char('\n'));
}
