/*
 * Turns a centre, a zoom and a picture size into tile addresses with pixel positions, and later
 * into a drawing scale. LoadMap checks its input, stores centre and size, and for tile and WMTS
 * providers has BuildTiles fill the list and the metres per pixel, which ApplyScale then uses up.
 * Hosts are read from the current service settings for each address, while the key is the object's
 * own, first copied at construction. The loading flag set by LoadMap makes further calls return
 * false until it is cleared through SetLoading.
 */
#include "document/mapping.h"

#include "document/base_label.h"
#include "document/data_parse.h"
#include "document/map_services.h"
#include "document/measure.h"
#include "foundation/errors.h"
#include "foundation/format.h"
#include "foundation/map_projection.h"
#include "foundation/numeric.h"

#include <QUrl>

#include <cmath>
#include <numbers>
#include <random>

namespace {

// The server of a Google tile: one of four, at random for each tile.
int GoogleServer()
{
  // One engine for each thread, so threads share no generator state and need no lock.
  thread_local std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 3)(engine);
}

QString Address(const QString& aHost, const QString& aPathAndQuery)
{
  return TKVNMapServices::BaseAddress(aHost) + aPathAndQuery;
}

// "/z/x/y.png" style paths: zoom, column, row.
QString ZxyPath(const char* aPrefix, std::int32_t X, std::int32_t Y, std::int32_t aZoom, const char* aSuffix)
{
  return QString::asprintf("%s/%d/%d/%d%s", aPrefix, aZoom, X, Y, aSuffix);
}

}  // namespace

TKVNMapping::TKVNMapping(TKVNBaseLabel& aOwner) : fOwner(&aOwner), fMapApi(TKVNMapServices::Current().ApiKey) {}

void TKVNMapping::Assign(const TKVNMapping& aSource)
{
  fProvider = aSource.fProvider;
  // Of the centre only latitude and longitude are taken. The UTM fields, like the tile list,
  // picture size and resolution, still describe this object's last map until LoadMap runs again.
  fCenter.Lat = aSource.fCenter.Lat;
  fCenter.Lon = aSource.fCenter.Lon;
  fZoom = aSource.fZoom;
  fMapApi = aSource.fMapApi;
  fShowCenter = aSource.fShowCenter;
}

// ---------------------------------------------------------------- range-checked setters

void TKVNMapping::SetLatitude(double aValue)
{
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(aValue >= -90.0 && aValue <= 90.0))
    throw EArgumentOutOfRange(QString::asprintf("Latitude must be between -90 and 90 degrees. Value: %.2f", aValue));
  fCenter.Lat = aValue;
}

void TKVNMapping::SetLongitude(double aValue)
{
  if (!(aValue >= -180.0 && aValue <= 180.0))
    throw EArgumentOutOfRange(QString::asprintf("Longitude must be between -180 and 180 degrees. Value: %.2f", aValue));
  fCenter.Lon = aValue;
}

void TKVNMapping::SetZoom(std::int32_t aValue)
{
  if (aValue < 0 || aValue > 20)
    throw EArgumentOutOfRange(QString::asprintf("Zoom must be between 0 and 20. Value: %d", aValue));
  fZoom = aValue;
}

// ---------------------------------------------------------------- tile list

bool TKVNMapping::LoadMap(const QString& aLat, const QString& aLon, std::int32_t aWidth, std::int32_t aHeight)
{
  if (fLoading) return false;
  double lat = 0, lon = 0;
  const TZORFormatSettings system = TZORFormatSettings::System();
  if (!TryReadFloat(aLat, system, lat) || !TryReadFloat(aLon, system, lon)) {
    // If either text fails, both are read again in the point format, so "40,5" is then taken as
    // 40.5.
    QString latText = aLat, lonText = aLon;
    latText.replace(QLatin1Char(','), QLatin1Char('.'));
    lonText.replace(QLatin1Char(','), QLatin1Char('.'));
    const TZORFormatSettings point = TZORFormatSettings::Invariant();
    if (!TryReadFloat(latText, point, lat) || !TryReadFloat(lonText, point, lon))
      throw EZORError(QStringLiteral("error reading geographic coordinates"));
  }
  // The limit also bounds the tile list: a side of 16384 needs 64 + 2 tiles, made odd 67, so at
  // most 67 * 67 = 4489 entries.
  if (aWidth < 0 || aWidth > kMaxPictureSide || aHeight < 0 || aHeight > kMaxPictureSide)
    throw EArgumentOutOfRange(QString::asprintf("Map picture size must be between 0 and %d pixels. Value: %d x %d",
                                                kMaxPictureSide, aWidth, aHeight));
  // A centre out of range refuses the map and leaves everything as it was,
  // Loading included: a flag left set would refuse every later map.
  const TZORCoordinate before = fCenter;
  try {
    SetLatitude(lat);
    SetLongitude(lon);
  } catch (const EArgumentOutOfRange&) {
    // The latitude may already be stored when the longitude is refused, so the whole centre is put
    // back.
    fCenter = before;
    return false;
  }
  fLoading = true;
  fImgWidth = aWidth;
  fImgHeight = aHeight;
  TMap::ConvertToUTM(fCenter);
  const TZORMapServiceType kind = TMap::GetServiceType(fProvider);
  // For another service type the old tile list and resolution stay, and the call still succeeds.
  if (kind == TZORMapServiceType::mstTiles || kind == TZORMapServiceType::mstWMTS) BuildTiles();
  return true;
}

void TKVNMapping::BuildTiles()
{
  constexpr double kPi = std::numbers::pi;
  const double n = std::ldexp(1.0, fZoom);
  const std::int64_t N = static_cast<std::int64_t>(n);
  const double phi = fCenter.Lat * kPi / 180.0;
  // px and py give the centre in world pixels, from longitude -180 and from the top edge, in a
  // world of 256 * 2^zoom pixels a side. At zoom 1 the centre 0, 0 gives 256 for both, the corner
  // where the four tiles meet.
  const double px = (fCenter.Lon + 180.0) / 360.0 * n * 256.0;
  const double py = (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / kPi) / 2.0 * n * 256.0;
  // At a pole the row is infinite: keep it a few worlds off, where every row
  // is beyond the pole and the arithmetic stays in range.
  const std::int64_t tx0 = num::Floor(px / 256.0);
  const std::int64_t ty0 = std::clamp<std::int64_t>(num::Floor(py / 256.0), -4 * N, 4 * N);
  // How far the centre tile must shift to bring the centre point to the middle of the picture. A
  // point 200 pixels into its tile gives 128 - 200 = -72, so the tile starts at width / 2 - 128 -
  // 72 = width / 2 - 200.
  const std::int64_t ox = num::Round(128.0 - (px - static_cast<double>(tx0) * 256.0));
  const std::int64_t oy = std::isfinite(py) ? num::Round(128.0 - (py - static_cast<double>(ty0) * 256.0)) : 0;
  const std::int32_t width = std::max(fImgWidth, 0), height = std::max(fImgHeight, 0);
  // The spare tiles cover the shift of up to 128 pixels either way. A width of 600 gives 3 + 2 = 5
  // columns, and 800 gives 4 + 2 = 6, raised to 7.
  std::int64_t cols = num::Ceil(width / 256.0) + 2;
  std::int64_t rows = num::Ceil(height / 256.0) + 2;
  // The loops run from -(count / 2) to count / 2, which matches the count, and the space reserved,
  // only when it is odd.
  if (cols % 2 == 0) ++cols;
  if (rows % 2 == 0) ++rows;
  const bool wmts = TMap::GetServiceType(fProvider) == TZORMapServiceType::mstWMTS;
  std::vector<TZORTileInfo> tiles;
  tiles.reserve(static_cast<std::size_t>(cols * rows));
  for (std::int64_t dy = -(rows / 2); dy <= rows / 2; ++dy)
    for (std::int64_t dx = -(cols / 2); dx <= cols / 2; ++dx) {
      std::int64_t x = (tx0 + dx) % N;
      // The remainder of a negative number is negative in C++: at zoom 2, column -1 stays -1 and
      // becomes 3 here. At low zooms one column can appear several times.
      if (x < 0) x += N;
      const std::int64_t y = ty0 + dy;
      TZORTileInfo t;
      t.X = num::ClampToInt32(width / 2 - 128 + dx * 256 + ox);
      t.Y = num::ClampToInt32(height / 2 - 128 + dy * 256 + oy);
      // A row beyond a pole keeps its entry and position, so the list remains a full grid of cols
      // * rows.
      if (y >= 0 && y < N) {
        const auto tx = static_cast<std::int32_t>(x), ty = static_cast<std::int32_t>(y);
        t.URL = wmts ? WMTSTileURL(tx, ty, fZoom) : GetTileURL(tx, ty, fZoom);
      }
      tiles.push_back(std::move(t));
    }
  // Moved in when complete, so an exception while building leaves the old list in place.
  fTiles = std::move(tiles);
  fScale = GroundResolution(fZoom, fCenter.Lat);
}

QString TKVNMapping::GetTileURL(std::int32_t X, std::int32_t Y, std::int32_t aZoom) const
{
  using enum TZORMapProvider;
  const TKVNMapServices hosts = TKVNMapServices::Current();
  const auto google = [&](char aLayer) {
    QString host = hosts.Google;
    host.replace(QLatin1String("{s}"), QString::number(GoogleServer()));
    // Encoding keeps an "&" in the key from starting another query item. The key is joined after
    // formatting, so its percent signs are not read as format specifiers.
    return Address(host, QString::asprintf("/vt/lyrs=%c&hl=es&x=%d&y=%d&z=%d&key=", aLayer, X, Y, aZoom) +
                             QString::fromLatin1(QUrl::toPercentEncoding(fMapApi)));
  };
  switch (fProvider) {
    case mpCartoDB: return Address(hosts.Carto, ZxyPath("/light_all", X, Y, aZoom, ".png"));
    case mpCartoDark: return Address(hosts.Carto, ZxyPath("/dark_all", X, Y, aZoom, ".png"));
    case mpCartoVoyager: return Address(hosts.Carto, ZxyPath("/rastertiles/voyager", X, Y, aZoom, ".png"));
    case mpESRI:
      // Row before column.
      return Address(hosts.Esri,
                     QString::asprintf("/ArcGIS/rest/services/World_Street_Map/MapServer/tile/%d/%d/%d", aZoom, Y, X));
    case mpOpenTopo: return Address(hosts.OpenTopo, ZxyPath("", X, Y, aZoom, ".png"));
    case mpSIGPAC: return WMTSTileURL(X, Y, aZoom);
    case mpGoogleRoad: return google('m');
    case mpGoogleSatellite: return google('s');
    case mpGoogleTerrain: return google('p');
    case mpGoogleHybrid: return google('y');
    // Any provider without a case above, mpIGNBase included, gets an OpenStreetMap address.
    default: return Address(hosts.OpenStreetMap, ZxyPath("", X, Y, aZoom, ".png"));
  }
}

QString TKVNMapping::WMTSTileURL(std::int32_t X, std::int32_t Y, std::int32_t aZoom) const
{
  const TKVNMapServices hosts = TKVNMapServices::Current();
  switch (fProvider) {
    case TZORMapProvider::mpSIGPAC:
      // The doubled percent sign prints as one, giving image%2Fpng. Column comes before row here,
      // the reverse of the IGN address, so the argument orders differ.
      return Address(hosts.Sigpac,
                     QString::asprintf("/sdg/wmts?layer=%s&style=default&tilematrixset=EPSG3857&time=&Service=WMTS"
                                       "&Request=GetTile&Version=1.0.0&Format=image%%2Fpng&TileMatrix=%d&TileCol=%d"
                                       "&TileRow=%d",
                                       "ortofotos", aZoom, X, Y));
    case TZORMapProvider::mpIGNBase:
      return Address(hosts.Ign, QString::asprintf("/wmts/ign-base?SERVICE=WMTS&REQUEST=GetTile&VERSION=1.0.0"
                                                  "&LAYER=%s&STYLE=default&FORMAT=image%%2Fpng"
                                                  "&TILEMATRIXSET=GoogleMapsCompatible&TILEMATRIX=%d&TILEROW=%d"
                                                  "&TILECOL=%d",
                                                  "IGNBaseTodo", aZoom, Y, X));
    default: return {};
  }
}

double TKVNMapping::GroundResolution(std::int32_t aZoom, double aLat)
{
  // The constant is the resolution at the equator at zoom 0; each zoom step halves it. At zoom 1
  // and latitude 60 the result is 156543.03392 * 0.5 / 2, about 39135.76.
  return std::cos(aLat * std::numbers::pi / 180.0) * 156543.03392 / std::ldexp(1.0, aZoom);
}

TZORTileInfo TKVNMapping::GetTile(std::int32_t aIndex) const
{
  // With an empty list every index raises, and the message shows the range 0..-1.
  if (aIndex < 0 || aIndex >= NumTiles())
    throw EArgumentOutOfRange(QString::asprintf("Index %d out of range (0..%d)", aIndex, NumTiles() - 1));
  return fTiles[static_cast<std::size_t>(aIndex)];
}

void TKVNMapping::ApplyScale()
{
  // Zero means there is no unused resolution, so a second call in a row changes nothing.
  if (fScale == 0) return;
  const double s = static_cast<double>(fOwner->Measure()->GetSize(TZORMeasureType::mtPaperWidth, true));
  const double a = s / 1000000.0;                // the paper width in metres at the current scale
  const double b = s * 96.0 * fScale / 25400.0;  // the ground the paper width covers at 96 dpi
  // With s = 100000 and 10 metres per pixel, a is 0.1 and b about 3779.53, so the scale becomes
  // 37795. A zero width makes a and b equal and never reaches the division.
  if (std::abs(a - b) > 0.01 && a < b) fOwner->Measure()->SetDrawScale(num::Round(b / a));
  // Not reached when SetDrawScale throws, so the resolution is then kept for another call.
  fScale = 0;
}
