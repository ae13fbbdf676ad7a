#pragma once
// The geodesy of map backgrounds and geodata import: Web-Mercator tile
// numbers, the coordinate under a pixel of a composed map picture, the ground
// scale of a picture, the kind of service a map provider speaks, and the
// conversion between latitude/longitude and UTM on the WGS84 ellipsoid.
//
// UTM uses plain 6-degree zones (no Norway or Svalbard exceptions) and the
// series expansions of the transverse Mercator projection with
// e^2 = 0.00669438, the central meridian held in double precision. Eastings
// agree with PROJ to micrometres near the central meridian and to 0.1 mm at
// a zone's edge, northings to a millimetre. ConvertToUTM adds
// the false northing of 10,000 km south of the equator; UTMToGeographic takes
// the northing as a signed distance from the equator instead, so a caller
// holding a southern northing with the false northing subtracts it first.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <cstdint>

class TMap {
public:
  TMap() = delete;

  // WGS84 as the operations use it.
  static constexpr double kSemiMajorAxis = 6378137.0;  // metres
  static constexpr double kEccSquared = 0.00669438;
  static constexpr double kScaleFactor = 0.9996;  // on the central meridian
  static constexpr double kFalseEasting = 500000.0;
  static constexpr double kFalseNorthingSouth = 10000000.0;
  static constexpr double kEquatorLength = 40075016.685578486;  // 2 pi a
  static constexpr int kTileSize = 256;  // pixels

  // The tile (column, row) holding the point at zoom level aZoom. Rows
  // beyond about 85.05 degrees fall outside 0..2^aZoom - 1 and a longitude of
  // 180 gives column 2^aZoom: callers check the range. A point with no tile
  // number (a pole at which the projection is infinite, a NaN) raises
  // EArgumentOutOfRange "Error converting coordinates: " and the reason.
  static bool LatLonToTile(double aLat, double aLon, std::int32_t aZoom, std::int32_t& aTileX, std::int32_t& aTileY);
  // The coordinate under pixel (X, Y) of an aImgWidth x aImgHeight picture
  // whose centre pixel shows aCenter at zoom aZoom, its UTM fields filled.
  static TZORCoordinate PixelToCoordinate(std::int32_t X, std::int32_t Y, std::int32_t aImgWidth,
                                          std::int32_t aImgHeight, std::int32_t aZoom, const TZORCoordinate& aCenter);
  // Ground metres per pixel at the latitude when a world of aImageWidth pixels
  // per tile is shown at zoom aZoom (with 256, the Web-Mercator resolution).
  static double CalculateScale(double aLatitude, std::int32_t aImageWidth, std::int32_t aZoom);
  // SIGPAC and IGN base maps are WMTS services; every other provider serves
  // XYZ tiles. No provider is a WMS.
  static TZORMapServiceType GetServiceType(TZORMapProvider aProvider);
  // Reads Lat and Lon, writes UTM_Zone, UTM_X and UTM_Y.
  static void ConvertToUTM(TZORCoordinate& aCoord);
  // Reads UTM_Zone, UTM_X and UTM_Y (signed northing), writes Lat and Lon.
  static void UTMToGeographic(TZORCoordinate& aCoord);
  // The plane distance in metres of two points of one zone; -1 across zones.
  static double CalculateUTMDistance(const TZORCoordinate& aPoint1, const TZORCoordinate& aPoint2);
};
