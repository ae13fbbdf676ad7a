// Fuzzes the GML parcel reader: the input is the text as UTF-8. Only the
// reader's own conversion error may come out of it, and an answer holds at
// least one ring of three points or more, an EPSG code, and bounds that hold
// every point.

#include "import/geo_text.h"
#include "import/gml_reader.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void GmlFuzzStop(const char* aWhy)
{
  std::fprintf(stderr, "%s\n", aWhy);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize)
{
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(aData), static_cast<qsizetype>(aSize));
  TZORGMLData data;
  try {
    if (!ParseGMLText(text, data)) GmlFuzzStop("false without an error");
  } catch (const EGeoConvertError&) {
    if (!data.Rings.empty()) GmlFuzzStop("rings after an error");
    return 0;
  }
  if (data.EPSG == 0 || data.Rings.empty()) GmlFuzzStop("an answer without EPSG or rings");
  for (const TZORGMLRing& ring : data.Rings) {
    if (ring.Points.size() < 3) GmlFuzzStop("a ring of fewer than three points");
    for (const TZORGMLPoint& p : ring.Points)
      if (p.X < data.MinX || p.X > data.MaxX || p.Y < data.MinY || p.Y > data.MaxY) GmlFuzzStop("a point out of bounds");
  }
  return 0;
}
