// Fuzzes the GPX track reader: the input is the text as UTF-8. Only the
// reader's own conversion error may come out of it, and an answer holds a
// path or a waypoint, paths of two points or more, and every point within the
// valid ranges and the bounds.

#include "import/geo_text.h"
#include "import/gpx_reader.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void GpxFuzzStop(const char* aWhy)
{
  std::fprintf(stderr, "%s\n", aWhy);
  std::abort();
}

void GpxFuzzCheck(const TZORGPXData& aData, const TZORGPXPoint& aPoint)
{
  if (aPoint.Latitude < -90 || aPoint.Latitude > 90 || aPoint.Longitude < -180 || aPoint.Longitude > 180)
    GpxFuzzStop("a point out of range");
  if (aPoint.Latitude < aData.MinLatitude || aPoint.Latitude > aData.MaxLatitude ||
      aPoint.Longitude < aData.MinLongitude || aPoint.Longitude > aData.MaxLongitude)
    GpxFuzzStop("a point out of bounds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize)
{
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(aData), static_cast<qsizetype>(aSize));
  TZORGPXData data;
  try {
    if (!ParseGPXText(text, data)) GpxFuzzStop("false without an error");
  } catch (const EGeoConvertError&) {
    return 0;
  }
  if (data.Paths.empty() && data.Waypoints.empty()) GpxFuzzStop("an empty answer");
  for (const TZORGPXPath& path : data.Paths) {
    if (path.Points.size() < 2) GpxFuzzStop("a path of fewer than two points");
    for (const TZORGPXPoint& p : path.Points) GpxFuzzCheck(data, p);
  }
  for (const TZORGPXPoint& p : data.Waypoints) GpxFuzzCheck(data, p);
  return 0;
}
