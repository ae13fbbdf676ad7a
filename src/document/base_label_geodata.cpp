// Geodata imports: GML parcels and GPX tracks drawn in real-world
// micrometres on a sheet whose drawing scale and map zoom are chosen so that
// the data fits, then a map picture of the same area requested from the
// component. Every check runs before the document changes; when the
// composition cannot be requested, the import is taken back whole.

#include "document/base_label.h"

#include "document/base_item.h"
#include "document/layer.h"
#include "document/mapping.h"
#include "document/measure.h"
#include "foundation/errors.h"
#include "foundation/interfaces.h"
#include "foundation/map_projection.h"
#include "foundation/numeric.h"
#include "import/geo_text.h"
#include "import/gml_reader.h"
#include "import/gpx_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Bounds a zoom given by the caller as well as one fitted to the data.
constexpr int kGeoMaxZoom = 20;
// The Mercator formula runs to infinity at the poles; at this latitude the projected world is
// exactly as high as it is wide, so pixel rows stay between 0 and the world size.
constexpr double kGeoLatitudeClamp = 85.05112878;
constexpr double kGeoEquatorResolution = 156543.03392;  // metres per pixel at zoom 0
constexpr double kGeoFitMargin = 0.85;
// Data made of a single point has a span of zero. This floor keeps the division in the fit finite,
// and the huge quotient then ends at kGeoMaxZoom.
constexpr double kGeoMinSpan = 1e-9;
constexpr double kGeoMercatorRadius = 6378137.0;
constexpr TAlphaColor kGeoRed = 0xFFFF0000;
constexpr TAlphaColor kGeoBlue = 0xFF0000FF;
constexpr TAlphaColor kGeoYellow = 0xFFFFFF00;

struct GeoPixel {
  double x = 0, y = 0;
};

// Web Mercator with x growing east and y growing south from the top left corner of the world.
// Latitude 0, longitude 0 at world size 256 gives 180 / 360 * 256 = 128 and (1 - 0) / 2 * 256 =
// 128, the middle of the map.
GeoPixel GeoLatLonToWorldPixel(double aLat, double aLon, double aWorldSize)
{
  const double phi = std::clamp(aLat, -kGeoLatitudeClamp, kGeoLatitudeClamp) * std::numbers::pi / 180.0;
  return {(aLon + 180.0) / 360.0 * aWorldSize,
          (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / std::numbers::pi) / 2.0 * aWorldSize};
}

// Must accept the same codes as the UTM branches of GeoGMLConverter::ToLatLon, because LoadFromGML
// draws the raw coordinates of such files as metres. Integer division drops the zone: 25832 / 100
// = 258.
bool GeoIsUTMEPSG(std::int32_t aEPSG)
{
  const std::int32_t family = aEPSG / 100;
  return family == 258 || family == 269 || family == 283 || family == 326 || family == 327 ||
         (aEPSG >= 7846 && aEPSG <= 7859);
}

bool GeoIsDegreesEPSG(std::int32_t aEPSG)
{
  return aEPSG == 4258 || aEPSG == 4269 || aEPSG == 4283 || aEPSG == 4326;
}

// Converts the points of one GML file. Files in geographic degrees may write
// latitude or longitude first; which one is decided once for the whole file
// from its bounding box, so that every point of a file near the ±90° line
// takes the same axis order.
class GeoGMLConverter {
public:
  // The axis order matters only for the codes of GeoIsDegreesEPSG. An X range of 100 to 101 cannot
  // be latitude, so longitude is taken first; a range of 48.1 to 48.3 is read as latitude first.
  GeoGMLConverter(TKVNBaseLabel& aLabel, const TZORGMLData& aData)
      : fLabel(aLabel), fEPSG(aData.EPSG),
        fLatitudeFirst(std::max(std::abs(aData.MinX), std::abs(aData.MaxX)) <= 90.0)
  {
  }

  // Asks the label's own transform first and falls back to the built-in conversion by EPSG code.
  // The result is a latitude and longitude within range, or an EGeoConvertError; LoadFromGML calls
  // it before the document changes, so a throw here leaves nothing to undo.
  TZORCoordinate ToLatLon(double X, double Y) const
  {
    TZORCoordinate c;
    if (const auto& custom = fLabel.OnGMLCoordinateTransform()) {
      double lat = 0, lon = 0;
      // Starts false, so a callback that leaves it alone hands the point on to the built-in
      // conversion.
      bool handled = false;
      custom(&fLabel, fEPSG, X, Y, lat, lon, handled);
      if (handled) {
        // Written as a negated range test so that NaN is rejected too: each comparison with NaN is
        // false.
        if (!(lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180))
          throw EGeoConvertError(
              QStringLiteral("The custom GML coordinate transform returned an invalid latitude/longitude"));
        c.Lat = lat;
        c.Lon = lon;
        return c;
      }
    }
    // Inverse of the spherical Mercator projection. Y = 0 gives 2 * atan(1) - pi / 2 = 0, the
    // equator.
    if (fEPSG == 3857) {
      c.Lon = X / kGeoMercatorRadius * 180.0 / std::numbers::pi;
      c.Lat = (2.0 * std::atan(std::exp(Y / kGeoMercatorRadius)) - std::numbers::pi / 2) * 180.0 / std::numbers::pi;
    } else if (GeoIsDegreesEPSG(fEPSG)) {
      c.Lat = fLatitudeFirst ? X : Y;
      c.Lon = fLatitudeFirst ? Y : X;
    } else if (fEPSG == kGMLEPSGCRS84) {
      c.Lon = X;
      c.Lat = Y;
    } else {
      // The last two digits of these codes are the zone and the rest tells the hemisphere: 32632
      // gives family 326, zone 32 north; 28355 gives family 283, zone 55 south.
      const std::int32_t family = fEPSG / 100;
      std::int32_t zone = 0;
      bool south = false;
      if (family == 258 || family == 269 || family == 326) {
        zone = fEPSG % 100;
      } else if (family == 283 || family == 327) {
        zone = fEPSG % 100;
        south = true;
      } else if (fEPSG >= 7846 && fEPSG <= 7859) {
        // This range carries the zone as an offset from 7800, so 7855 is zone 55.
        zone = fEPSG - 7800;
        south = true;
      } else {
        throw EGeoConvertError(QStringLiteral("Unsupported GML coordinate system EPSG:%1").arg(fEPSG));
      }
      // A family match alone does not prove a zone: 32600 would give zone 0 and 32661 zone 61.
      if (zone < 1 || zone > 60) throw EGeoConvertError(QStringLiteral("Invalid UTM zone in EPSG:%1").arg(fEPSG));
      c.UTM_Zone = zone;
      c.UTM_X = X;
      // Southern northings are counted from a false origin. Taking it off leaves a signed distance
      // from the equator, negative to the south, so one conversion serves both hemispheres.
      c.UTM_Y = south ? Y - TMap::kFalseNorthingSouth : Y;
      TMap::UTMToGeographic(c);
    }
    // Catches input outside its system, such as a degree value above 180 or a 3857 X beyond the
    // edge of the world, and NaN as well.
    if (!(c.Lat >= -90 && c.Lat <= 90 && c.Lon >= -180 && c.Lon <= 180))
      throw EGeoConvertError(QStringLiteral("EPSG:%1 produced an invalid latitude/longitude").arg(fEPSG));
    return c;
  }

private:
  TKVNBaseLabel& fLabel;
  std::int32_t fEPSG;
  bool fLatitudeFirst;
};

// The zoom at which spans (pixels at zoom 0) fill at most 85 % of the sheet.
int GeoFitZoom(double aSpanX, double aSpanY, double aWidthPx, double aHeightPx)
{
  // The factor by which zoom 0 pixels may grow, taken from the tighter direction. Each zoom step
  // doubles the pixels, hence the rounded-down log2. A sheet of 794 x 1123 pixels and spans of
  // 0.01 give min(67490, 95455), log2 is about 16.04, so zoom 16, where the data covers 655 of 794
  // pixels.
  const double fit = std::min(aWidthPx * kGeoFitMargin / std::max(aSpanX, kGeoMinSpan),
                              aHeightPx * kGeoFitMargin / std::max(aSpanY, kGeoMinSpan));
  const double zoom = std::floor(std::log2(fit));
  // Data too large for the sheet even at zoom 0 gives a negative value and ends here, as does NaN.
  if (!(zoom >= 0)) return 0;
  // The cap is tested on the double, before the conversion to int.
  return zoom > kGeoMaxZoom ? kGeoMaxZoom : static_cast<int>(zoom);
}

}  // namespace

// What both imports decided before the document changes.
struct TKVNGeodataPlan {
  QString fileName;
  TZORMapProvider provider{};
  TZORGMLMapTarget target{};
  QString mapLayerName, dataLayerName;
  TAlphaColor dataColor = 0;
  float dataPenWidth = 0;
  int zoom = 0;
  double centreLat = 0, centreLon = 0;
  // Ground size per paper size, as in 1:drawScale. Model coordinates are ground micrometres, so
  // paper micrometres times this value give model micrometres.
  std::int64_t drawScale = 1;
  TZORUnits units = TZORUnits::unMM;
  std::int64_t paperWidth = 0, paperHeight = 0;
  std::int32_t widthPx = 1, heightPx = 1;
  // Holds at the centre latitude and is used for the whole sheet.
  double metresPerPixel = 0;
  // Side of the square world map in pixels at the chosen zoom; centrePixel is measured on the same
  // map.
  double worldSize = 256;
  GeoPixel centrePixel;
  // Model position of the sheet centre. Drawn points are offsets from the data centre with these
  // added.
  std::int64_t halfX = 0, halfY = 0;
};

namespace {

// The sheet in pixels and the paper size; the first part of every plan.
void GeoPlanSheet(const TKVNBaseLabel& aLabel, TKVNGeodataPlan& aPlan)
{
  aPlan.paperWidth = aLabel.Measure()->GetSize(TZORMeasureType::mtPaperWidth, false);
  aPlan.paperHeight = aLabel.Measure()->GetSize(TZORMeasureType::mtPaperHeight, false);
  // Paper micrometres to pixels at 96 per inch, with 25400 micrometres to the inch: 210000 gives
  // 793.7, rounded to 794. At least one pixel remains for a tiny sheet.
  aPlan.widthPx = static_cast<std::int32_t>(std::max<std::int64_t>(1, num::Round(aPlan.paperWidth * 96.0L / 25400)));
  aPlan.heightPx = static_cast<std::int32_t>(std::max<std::int64_t>(1, num::Round(aPlan.paperHeight * 96.0L / 25400)));
}

// Ground resolution, drawing scale and the centre at the chosen zoom.
void GeoPlanScale(const TKVNBaseLabel& aLabel, TKVNGeodataPlan& aPlan, const char* aKind)
{
  // Mercator stretches distances by 1 / cos(latitude), so the equator resolution is shrunk by the
  // cosine. At latitude 60 and zoom 10 this is 0.5 * 156543.03 / 1024, about 76.44 m per pixel.
  // Zoom and centre must already be in the plan.
  aPlan.metresPerPixel =
      std::cos(aPlan.centreLat * std::numbers::pi / 180.0) * kGeoEquatorResolution / std::ldexp(1.0, aPlan.zoom);
  const double paperW = aPlan.paperWidth / 1000000.0;
  const double paperH = aPlan.paperHeight / 1000000.0;
  if (paperW <= 0) throw EInvalidOperation(QStringLiteral("The document paper width must be greater than zero"));
  if (paperH <= 0) throw EInvalidOperation(QStringLiteral("The document paper height must be greater than zero"));
  // Ground width of the picture over paper width in metres. With 794 pixels of 76.44 m on 0.21 m
  // of paper the scale is about 1:289000, at which the map picture fills the sheet.
  aPlan.drawScale = num::Round(aPlan.widthPx * aPlan.metresPerPixel / paperW);
  // A very fine resolution can round to zero, which would collapse the sheet's model size.
  if (aPlan.drawScale <= 0) aPlan.drawScale = 1;
  const std::int64_t maxScale = aLabel.Measure()->MaxDrawScale();
  if (aPlan.drawScale > maxScale)
    throw EInvalidOperation(
        QStringLiteral("The %1 requires drawing scale 1:%2, above the editor maximum 1:%3. The file was not loaded.")
            .arg(QString::fromLatin1(aKind))
            .arg(aPlan.drawScale)
            .arg(maxScale));
  // World size comes before the centre pixel, which is measured on it, and both before
  // GeoLatLonToModel, which subtracts that centre.
  aPlan.worldSize = 256.0 * std::ldexp(1.0, aPlan.zoom);
  aPlan.centrePixel = GeoLatLonToWorldPixel(aPlan.centreLat, aPlan.centreLon, aPlan.worldSize);
  aPlan.halfX = aPlan.paperWidth * aPlan.drawScale / 2;
  aPlan.halfY = aPlan.paperHeight * aPlan.drawScale / 2;
}

// Takes an extent in metres and picks coarser units as it grows, so 0.5 gives centimetres and 10
// already gives metres.
TZORUnits GeoUnitsFor(double aExtent)
{
  if (aExtent < 0.1) return TZORUnits::unMM;
  if (aExtent < 1) return TZORUnits::unCM;
  if (aExtent < 10) return TZORUnits::unDM;
  return TZORUnits::unM;
}

double GeoLargerPaperSide(const TKVNGeodataPlan& aPlan)
{
  return std::max(aPlan.paperWidth, aPlan.paperHeight) / 1000000.0;
}

// A latitude/longitude as model micrometres around the sheet centre.
void GeoLatLonToModel(const TKVNGeodataPlan& aPlan, double aLat, double aLon, std::vector<std::int64_t>& aOut)
{
  // Pixel rows and model y both grow downwards, so no sign changes. Using the one resolution of
  // the centre for the whole sheet keeps the drawing in line with the map picture, whose pixels
  // are spaced evenly as well.
  const GeoPixel p = GeoLatLonToWorldPixel(aLat, aLon, aPlan.worldSize);
  aOut.push_back(num::Round((p.x - aPlan.centrePixel.x) * aPlan.metresPerPixel * 1000000.0L) + aPlan.halfX);
  aOut.push_back(num::Round((p.y - aPlan.centrePixel.y) * aPlan.metresPerPixel * 1000000.0L) + aPlan.halfY);
}

}  // namespace

// Returns false only when LoadGMLFile does; other failures are thrown. The given zoom is an upper
// limit, lowered when the parcels would not fit, and 0 here really means zoom 0, unlike in
// LoadFromGPX.
bool TKVNBaseLabel::LoadFromGML(const QString& aFilename, std::int32_t aZoom, TZORMapProvider aProvider,
                                TZORGMLMapTarget aMapTarget)
{
  // The label keeps a single set of fields for the map being composed, so a second import has to
  // wait.
  if (fGMLMapPending) throw EInvalidOperation(QStringLiteral("A GML map image is already being composed"));
  TZORGMLData data;
  if (!LoadGMLFile(aFilename, data)) return false;
  if (aZoom < 0 || aZoom > kGeoMaxZoom)
    throw EArgumentOutOfRange(QStringLiteral("Zoom must be between %1 and %2").arg(0).arg(kGeoMaxZoom));

  TKVNGeodataPlan plan;
  plan.fileName = aFilename;
  plan.provider = aProvider;
  plan.target = aMapTarget;
  plan.mapLayerName = QStringLiteral("GML map");
  plan.dataLayerName = QStringLiteral("GML parcels");
  plan.dataColor = kGeoRed;
  plan.dataPenWidth = 0.35f;
  GeoPlanSheet(*this, plan);

  const GeoGMLConverter converter(*this, data);
  // Centre of the bounding box in the file's own coordinates. It is converted once for the map,
  // and for UTM files it is also the origin of the drawn offsets.
  const double cx = (data.MinX + data.MaxX) / 2, cy = (data.MinY + data.MaxY) / 2;
  const TZORCoordinate centre = converter.ToLatLon(cx, cy);
  plan.centreLat = centre.Lat;
  plan.centreLon = centre.Lon;
  const bool utm = GeoIsUTMEPSG(data.EPSG);

  // Every point converted once: the fit and the polygons both use them.
  std::vector<std::vector<TZORCoordinate>> rings;
  rings.reserve(data.Rings.size());
  // The zoom is not known yet, so the spans are measured at zoom 0, where the world is 256 pixels
  // wide.
  const GeoPixel centre0 = GeoLatLonToWorldPixel(plan.centreLat, plan.centreLon, 256);
  double spanX = 0, spanY = 0;
  for (const TZORGMLRing& ring : data.Rings) {
    std::vector<TZORCoordinate>& out = rings.emplace_back();
    out.reserve(ring.Points.size());
    for (const TZORGMLPoint& p : ring.Points) {
      out.push_back(converter.ToLatLon(p.X, p.Y));
      const GeoPixel px = GeoLatLonToWorldPixel(out.back().Lat, out.back().Lon, 256);
      // Largest distance from the centre to either side. The box centre need not be the middle in
      // pixels, so the fit takes twice this value: points 3 pixels left and 5 right need 10, not
      // 8.
      spanX = std::max(spanX, std::abs(px.x - centre0.x));
      spanY = std::max(spanY, std::abs(px.y - centre0.y));
    }
  }
  plan.zoom = std::min(aZoom, GeoFitZoom(spanX * 2, spanY * 2, plan.widthPx, plan.heightPx));
  GeoPlanScale(*this, plan, "GML");
  double extent = plan.drawScale * GeoLargerPaperSide(plan);
  // UTM coordinates are metres, so the file's own extent can be compared directly with the ground
  // the sheet covers.
  if (utm) extent = std::max(extent, std::max(data.MaxX - data.MinX, data.MaxY - data.MinY));
  plan.units = GeoUnitsFor(extent);
  if (utm) {
    const double offset = std::max({std::abs(data.MinX - cx), std::abs(data.MaxX - cx), std::abs(data.MinY - cy),
                                    std::abs(data.MaxY - cy)});
    // Largest offset in metres that, turned into micrometres and moved by half a sheet, still fits
    // in a signed 64-bit value. The check has to come before the rounding below.
    const double limit =
        (9223372036854775807.0L - std::max(std::abs(plan.halfX), std::abs(plan.halfY))) / 1000000.0L;
    if (offset > limit)
      throw EArgumentOutOfRange(QStringLiteral("The GML coordinates require more than the Int64 base range (1000 points = 1 "
                                       "mm). Maximum offset is %1 m; the file was not loaded.")
                            .arg(QLocale().toString(limit, 'f', 3)));
  }

  // Every polygon's coordinates are ready before the document changes.
  std::vector<std::vector<std::int64_t>> polygons;
  polygons.reserve(rings.size());
  for (std::size_t r = 0; r < rings.size(); ++r) {
    std::vector<std::int64_t>& xy = polygons.emplace_back();
    xy.reserve(rings[r].size() * 2);
    // UTM parcels are drawn from the file's metres, not through Mercator, so their lengths stay as
    // surveyed. The converted points then serve only the fit and the map centre. Index r is valid
    // in both lists because rings was filled in the order of data.Rings.
    if (utm) {
      for (const TZORGMLPoint& p : data.Rings[r].Points) {
        xy.push_back(num::Round((p.X - cx) * 1000000.0L) + plan.halfX);
        // Northings grow upwards and model y downwards: a point 10 m north of the centre lands at
        // halfY - 10000000.
        xy.push_back(plan.halfY - num::Round((p.Y - cy) * 1000000.0L));
      }
    } else {
      for (const TZORCoordinate& c : rings[r]) GeoLatLonToModel(plan, c.Lat, c.Lon, xy);
    }
  }
  // The lambda borrows the locals by reference, which works because PlaceGeodata runs it before
  // returning.
  return PlaceGeodata(plan, [&](TKVNLayer* aLayer) {
    for (const auto& xy : polygons)
      if (TKVNBaseItem* item = AddBasePolygon(xy)) {
        item->SetLayer(aLayer);
        item->SetColor(kGeoRed);
        item->SetPenWidth(0.35f);
        if (auto* back = dynamic_cast<IZORBack*>(item)) back->SetFilled(false);
      }
  });
}

// Zoom 0 asks for an automatic fit. Any other accepted value is taken as it is, even if the tracks
// then run beyond the sheet, whereas LoadFromGML would lower it.
bool TKVNBaseLabel::LoadFromGPX(const QString& aFilename, std::int32_t aZoom, TZORMapProvider aProvider,
                                TZORGMLMapTarget aMapTarget)
{
  if (fGMLMapPending) throw EInvalidOperation(QStringLiteral("A map image is already being composed"));
  TZORGPXData data;
  if (!LoadGPXFile(aFilename, data)) return false;
  if (aZoom != 0 && (aZoom < 0 || aZoom > kGeoMaxZoom))
    throw EArgumentOutOfRange(
        QStringLiteral("Zoom must be zero (automatic) or between %1 and %2").arg(0).arg(kGeoMaxZoom));

  TKVNGeodataPlan plan;
  plan.fileName = aFilename;
  plan.provider = aProvider;
  plan.target = aMapTarget;
  plan.mapLayerName = QStringLiteral("GPX map");
  plan.dataLayerName = QStringLiteral("GPX tracks");
  plan.dataColor = kGeoBlue;
  plan.dataPenWidth = 0.5f;
  GeoPlanSheet(*this, plan);

  if (aZoom != 0) {
    plan.zoom = aZoom;
    plan.centreLat = (data.MinLatitude + data.MaxLatitude) / 2;
    plan.centreLon = (data.MinLongitude + data.MaxLongitude) / 2;
  } else {
    // Top left and bottom right corners of the data at zoom 0.
    const GeoPixel a = GeoLatLonToWorldPixel(data.MaxLatitude, data.MinLongitude, 256);
    const GeoPixel b = GeoLatLonToWorldPixel(data.MinLatitude, data.MaxLongitude, 256);
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    plan.centreLon = mx / 256 * 360 - 180;
    // Inverse of the row formula in GeoLatLonToWorldPixel. The middle is taken in pixels because
    // Mercator rows are not even in latitude: between 0 and 60 degrees it lies at about 35.26, not
    // 30.
    plan.centreLat = std::atan(std::sinh((1 - 2 * my / 256) * std::numbers::pi)) * 180 / std::numbers::pi;
    // The centre is the exact pixel middle here, so the full spans are used without doubling.
    plan.zoom = GeoFitZoom(std::abs(b.x - a.x), std::abs(b.y - a.y), plan.widthPx, plan.heightPx);
  }
  GeoPlanScale(*this, plan, "GPX");
  plan.units = GeoUnitsFor(plan.drawScale * GeoLargerPaperSide(plan));

  std::vector<std::vector<std::int64_t>> lines;
  lines.reserve(data.Paths.size());
  // One line for each path, in the same order, since the colour is later looked up in data.Paths
  // by the same index.
  for (const TZORGPXPath& path : data.Paths) {
    std::vector<std::int64_t>& xy = lines.emplace_back();
    xy.reserve(path.Points.size() * 2);
    for (const TZORGPXPoint& p : path.Points) GeoLatLonToModel(plan, p.Latitude, p.Longitude, xy);
  }
  std::vector<std::int64_t> waypoints;
  waypoints.reserve(data.Waypoints.size() * 2);
  for (const TZORGPXPoint& p : data.Waypoints) GeoLatLonToModel(plan, p.Latitude, p.Longitude, waypoints);
  // 1500 micrometres on paper whatever the scale: at 1:10000 the model radius is 15000000, which
  // is 15 m on the ground and 1.5 mm in print.
  const std::int64_t radius = num::Round(plan.drawScale * 1500.0L);

  return PlaceGeodata(plan, [&](TKVNLayer* aLayer) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (TKVNBaseItem* item = AddBasePolyLine(lines[i])) {
        item->SetLayer(aLayer);
        item->SetPenWidth(0.5f);
        item->SetColor(data.Paths[i].Kind == TZORGPXPathKind::gpkRoute ? kGeoRed : kGeoBlue);
      }
    // The list holds x and y in turn. Testing i + 1 rather than size - 1 avoids unsigned
    // wrap-around when there are no waypoints.
    for (std::size_t i = 0; i + 1 < waypoints.size(); i += 2)
      if (TKVNBaseItem* item = AddBaseCircle(waypoints[i], waypoints[i + 1], radius)) {
        item->SetLayer(aLayer);
        item->SetColor(kGeoRed);
        item->SetPenWidth(0.35f);
        if (auto* back = dynamic_cast<IZORBack*>(item)) {
          back->SetBackColor(kGeoYellow);
          back->SetFilled(true);
        }
      }
  });
}

// Saves the state, makes the layers and items, and requests the map last. If a step in the try
// block throws, the saved state is put back and the exception goes on to the caller, so a plain
// return means success.
bool TKVNBaseLabel::PlaceGeodata(const TKVNGeodataPlan& aPlan, const std::function<void(TKVNLayer*)>& aAddItems)
{
  // What the import changes, to put back when the composition cannot start.
  const TZOREditorMode oldMode = fEditorMode;
  const TZORUnits oldUnits = Units();
  // A full copy rather than single values, since both the unit and the drawing scale are about to
  // change.
  TKVNMeasure oldMeasure(*this);
  oldMeasure.Assign(*fMeasure);
  const std::int32_t oldLayers = LayersCount();
  // SetActiveLayer counts from 1 and fActiveLayer from 0, hence the added one; the same holds for
  // LayerIdx further down.
  const auto oldActive = static_cast<std::int16_t>(fActiveLayer + 1);
  // With the layer count above, this marks where the import's additions begin, so the rollback
  // needs no list of them.
  const std::int32_t oldItems = ItemsCount();
  const TZORMapProviders oldProviders = fMapping->MapProviders();
  const TZORMapProvider oldProvider = fMapping->Provider();
  const bool oldShowCenter = fMapping->ShowCenter();
  const QString oldFolder = fImageFolder;
  const bool oldModified = fModified;
  const std::size_t oldUndo = fUndo.size();

  if (fEditorMode != TZOREditorMode::emDrawing && fEditorMode != TZOREditorMode::emInteractive)
    SetEditorMode(TZOREditorMode::emDrawing);
  TKVNUpdateScope batch(*this);
  {
    try {
      SetUnits(aPlan.units);
      fMeasure->SetDrawScale(aPlan.drawScale);
      TKVNLayer* map = AddLayer();
      map->SetName(aPlan.mapLayerName);
      map->SetMapProvider(aPlan.provider);
      map->SetMapZoom(static_cast<std::int16_t>(aPlan.zoom));
      map->SetMapLatitude(aPlan.centreLat);
      map->SetMapLongitude(aPlan.centreLon);
      map->SetShowMapCenter(false);
      // The map layer gets print and export but not lopVisible; export as background is added only
      // for the layer background target.
      TZOLayerOpts mapOpts{TZOLayerOp::lopPrint};
      mapOpts.Include(TZOLayerOp::lopExport);
      if (aPlan.target == TZORGMLMapTarget::gmtLayerBackground) mapOpts.Include(TZOLayerOp::lopExportBack);
      map->SetOptions(mapOpts);
      TKVNLayer* parcels = AddLayer();
      parcels->SetName(aPlan.dataLayerName);
      TZOLayerOpts dataOpts{TZOLayerOp::lopVisible};
      dataOpts.Include(TZOLayerOp::lopPrint).Include(TZOLayerOp::lopSelectable).Include(TZOLayerOp::lopExport);
      parcels->SetOptions(dataOpts);
      parcels->SetColor(aPlan.dataColor);
      parcels->SetBackColor(0);
      parcels->SetFill(false);
      parcels->SetPenWidth(aPlan.dataPenWidth);
      // The data layer has to exist and be active before the callback adds its items.
      SetActiveLayer(static_cast<std::int16_t>(LayerIdx(parcels) + 1));
      aAddItems(parcels);
      SortItemsZLayer();
      // The last two arguments are the full sheet in model micrometres, twice halfX and halfY
      // apart from rounding.
      RequestGMLMap(aPlan.target, map, parcels, aPlan.units, aPlan.drawScale, aPlan.paperWidth * aPlan.drawScale,
                    aPlan.paperHeight * aPlan.drawScale);
      // Joined with the present set, so providers enabled earlier stay enabled.
      fMapping->SetMapProviders(fMapping->MapProviders() | TZORMapProviders{aPlan.provider});
      fMapping->SetProvider(aPlan.provider);
      fMapping->SetShowCenter(false);
      // A folder already set is kept; otherwise the folder of the imported file is used.
      if (fImageFolder.isEmpty())
        fImageFolder = QString::fromStdString(
            std::filesystem::path(aPlan.fileName.toStdString()).parent_path().lexically_normal().string());
      // The coordinates travel as text in the default locale, so the decimal sign follows it.
      // Eight decimals of a degree are about a millimetre on the ground.
      ComposeImage(QLocale().toString(aPlan.centreLat, 'f', 8), QLocale().toString(aPlan.centreLon, 'f', 8),
                   aPlan.zoom, aPlan.widthPx, aPlan.heightPx);
    } catch (...) {
      // Take the import back: its items, its layers and every setting it made.
      fGMLMapPending = false;
      fGMLMapLayer = nullptr;
      fGMLParcelLayer = nullptr;
      fGMLDrawScale = 0;
      // Items go before the layers, because they were assigned to the data layer being deleted.
      FreeItemsFrom(oldItems);
      while (LayersCount() > oldLayers) DeleteLayer(static_cast<std::int16_t>(LayersCount()));
      // Follows the deletions, when the layer count is the old one again.
      SetActiveLayer(oldActive);
      fMapping->SetMapProviders(oldProviders);
      fMapping->SetProvider(oldProvider);
      fMapping->SetShowCenter(oldShowCenter);
      fImageFolder = oldFolder;
      SetUnits(oldUnits);
      if (fEditorMode != oldMode) SetEditorMode(oldMode);
      // Comes after the unit and mode setters, so the saved measure has the last word over
      // whatever they changed.
      fMeasure->Assign(oldMeasure);
      // Put back after the setters above, so a change they flag does not leave the document marked
      // as modified.
      fModified = oldModified;
      batch.Close();
      // The item edits of the import leave no undo steps behind.
      while (fUndo.size() > oldUndo) fUndo.pop_back();
      throw;
    }
  }
  batch.Close();
  return true;
}
