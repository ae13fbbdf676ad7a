/*
 * Converts positions between latitude/longitude, Web-Mercator tiles or pixels, and UTM metres. The
 * tile and pixel methods share MercatorY, which works in fractions of the world's height, and
 * scale it by the world's size at the zoom level. The two UTM conversions share the ellipsoid
 * constants and CentralMeridian, so a change to either must suit both directions. No state is kept
 * between calls; results go into the caller's coordinate or are returned.
 */
#include "foundation/map_projection.h"

#include "foundation/errors.h"
#include "foundation/numeric.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// e2 is already the square of the eccentricity, so e4 and e6 are its fourth and sixth powers.
constexpr double e2 = TMap::kEccSquared;
constexpr double e4 = e2 * e2;
constexpr double e6 = e4 * e2;
constexpr double ep2 = e2 / (1.0 - e2);  // second eccentricity squared
// Meridian-arc coefficients.
constexpr double c0 = 1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0;
constexpr double c2 = 3.0 * e2 / 8.0 + 3.0 * e4 / 32.0 + 45.0 * e6 / 1024.0;
constexpr double c4 = 15.0 * e4 / 256.0 + 45.0 * e6 / 1024.0;
constexpr double c6 = 35.0 * e6 / 3072.0;

// The central meridian of a zone in radians. Held in double: in single
// precision its rounding alone moves eastings by up to 0.74 m.
double CentralMeridian(std::int32_t aZone)
{
  // Zone 1 gives -177 degrees, zone 31 gives 3 and zone 60 gives 177.
  return (static_cast<double>(aZone) * 6.0 - 183.0) * kDegToRad;
}

// Mercator y of a latitude as a fraction of the world height, 0 at the top.
double MercatorY(double aLat)
{
  const double phi = aLat * kDegToRad;
  // The equator gives log(1) = 0 and so 0.5; northern latitudes give less, southern ones more.
  return (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / kPi) / 2.0;
}

std::int32_t TileNumber(double aValue)
{
  // Rounding down rather than toward zero keeps a point just outside the world outside: -0.25
  // becomes tile -1, not 0.
  const double f = std::floor(aValue);
  // This must come before the range test, because a NaN fails both comparisons there and would
  // reach the cast.
  if (!std::isfinite(f))
    throw EArgumentOutOfRange(QStringLiteral("Error converting coordinates: the point has no tile number"));
  if (f < std::numeric_limits<std::int32_t>::min() || f > std::numeric_limits<std::int32_t>::max())
    throw EArgumentOutOfRange(QStringLiteral("Error converting coordinates: tile number out of range"));
  return static_cast<std::int32_t>(f);
}

}  // namespace

bool TMap::LatLonToTile(double aLat, double aLon, std::int32_t aZoom, std::int32_t& aTileX, std::int32_t& aTileY)
{
  // The number of tiles along each axis. At zoom 1 it is 2, so latitude 0 and longitude 0 fall in
  // tile (1, 1).
  const double n = std::ldexp(1.0, aZoom);
  aTileX = TileNumber((aLon + 180.0) / 360.0 * n);
  aTileY = TileNumber(MercatorY(aLat) * n);
  // Failure is reported by TileNumber's exception, so the result is true whenever the call
  // returns.
  return true;
}

TZORCoordinate TMap::PixelToCoordinate(std::int32_t X, std::int32_t Y, std::int32_t aImgWidth, std::int32_t aImgHeight,
                                       std::int32_t aZoom, const TZORCoordinate& aCenter)
{
  // All positions below are pixels of the whole world map at this zoom, counted from its top left
  // corner. At zoom 0 with a 256 x 256 picture centred on (0, 0), X = 192 gives gx = 192 and
  // longitude 90.
  const double world = std::ldexp(1.0, aZoom) * kTileSize;
  const double cx = (aCenter.Lon + 180.0) / 360.0 * world;
  const double cy = MercatorY(aCenter.Lat) * world;
  const double gx = X - aImgWidth / 2.0 + cx;
  const double gy = Y - aImgHeight / 2.0 + cy;
  TZORCoordinate r;
  r.Lon = gx / world * 360.0 - 180.0;
  // The inverse of MercatorY.
  r.Lat = std::atan(std::sinh((1.0 - 2.0 * gy / world) * kPi)) * kRadToDeg;
  ConvertToUTM(r);
  return r;
}

double TMap::CalculateScale(double aLatitude, std::int32_t aImageWidth, std::int32_t aZoom)
{
  // Each zoom level halves the result, and so does going from the equator to latitude 60. At the
  // equator, zoom 0 and 256 pixels give about 156543 metres per pixel.
  return std::cos(aLatitude * kDegToRad) * kEquatorLength / (std::ldexp(1.0, aZoom) * aImageWidth);
}

TZORMapServiceType TMap::GetServiceType(TZORMapProvider aProvider)
{
  switch (aProvider) {
    case TZORMapProvider::mpSIGPAC:
    case TZORMapProvider::mpIGNBase: return TZORMapServiceType::mstWMTS;
    default: return TZORMapServiceType::mstTiles;
  }
}

void TMap::ConvertToUTM(TZORCoordinate& aCoord)
{
  const double a = kSemiMajorAxis;
  // A longitude on a zone boundary belongs to the eastern zone: 6 gives 31 + 1 = 32.
  aCoord.UTM_Zone = num::Trunc32((aCoord.Lon + 180.0) / 6.0) + 1;
  const double phi = aCoord.Lat * kDegToRad;
  const double lambda = aCoord.Lon * kDegToRad;
  const double lambda0 = CentralMeridian(aCoord.UTM_Zone);
  const double sinPhi = std::sin(phi);
  const double cosPhi = std::cos(phi);
  const double tanPhi = std::tan(phi);
  const double N = a / std::sqrt(1.0 - e2 * sinPhi * sinPhi);
  const double T = tanPhi * tanPhi;
  const double C = ep2 * cosPhi * cosPhi;
  // Longitude offset from the central meridian, shrunk by the latitude; both series below are in
  // powers of it.
  const double A = cosPhi * (lambda - lambda0);
  // Length of the meridian arc from the equator to phi.
  const double M = a * (c0 * phi - c2 * std::sin(2.0 * phi) + c4 * std::sin(4.0 * phi) - c6 * std::sin(6.0 * phi));
  const double A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
  // Only odd powers of A occur, so the easting is symmetric about 500000, its value on the central
  // meridian.
  aCoord.UTM_X = kScaleFactor * N *
                     (A + (1.0 - T + C) * A3 / 6.0 + (5.0 - 18.0 * T + T * T + 72.0 * C - 58.0 * ep2) * A5 / 120.0) +
                 kFalseEasting;
  aCoord.UTM_Y = kScaleFactor * (M + N * tanPhi *
                                         (A2 / 2.0 + (5.0 - T + 9.0 * C + 4.0 * C * C) * A4 / 24.0 +
                                          (61.0 - 58.0 * T + T * T + 600.0 * C - 330.0 * ep2) * A6 / 720.0));
  // The equator itself counts as northern and keeps northing 0.
  if (aCoord.Lat < 0) aCoord.UTM_Y += kFalseNorthingSouth;
}

void TMap::UTMToGeographic(TZORCoordinate& aCoord)
{
  const double a = kSemiMajorAxis;
  const double root = std::sqrt(1.0 - e2);
  const double e1 = (1.0 - root) / (1.0 + root);
  const double e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_3 * e1;
  const double x = aCoord.UTM_X - kFalseEasting;
  const double y = aCoord.UTM_Y;
  const double lambda0 = CentralMeridian(aCoord.UTM_Zone);
  // Undoes the scale factor and the leading term of the arc length M, leaving an angle that the
  // next series corrects to phi1, the latitude on the central meridian with this northing.
  const double mu = (y / kScaleFactor) / (a * c0);
  const double phi1 = mu + (3.0 * e1 / 2.0 - 27.0 * e1_3 / 32.0) * std::sin(2.0 * mu) +
                      (21.0 * e1_2 / 16.0 - 55.0 * e1_4 / 32.0) * std::sin(4.0 * mu) +
                      (151.0 * e1_3 / 96.0) * std::sin(6.0 * mu) + (1097.0 * e1_4 / 512.0) * std::sin(8.0 * mu);
  const double sinPhi1 = std::sin(phi1);
  const double cosPhi1 = std::cos(phi1);
  const double tanPhi1 = std::tan(phi1);
  const double w = 1.0 - e2 * sinPhi1 * sinPhi1;
  const double N1 = a / std::sqrt(w);
  const double T1 = tanPhi1 * tanPhi1;
  const double C1 = ep2 * cosPhi1 * cosPhi1;
  // Radius of curvature along the meridian at phi1; N1 is the one across it.
  const double R1 = a * (1.0 - e2) / std::pow(w, 1.5);
  // With easting 500000 this is 0, so both series vanish and the result is phi1 on the central
  // meridian.
  const double D = x / (N1 * kScaleFactor);
  const double D2 = D * D, D3 = D2 * D, D4 = D3 * D, D5 = D4 * D, D6 = D5 * D;
  aCoord.Lat =
      (phi1 - (N1 * tanPhi1 / R1) *
                  (D2 / 2.0 - (5.0 + 3.0 * T1 + 10.0 * C1 - 4.0 * C1 * C1 - 9.0 * ep2) * D4 / 24.0 +
                   (61.0 + 90.0 * T1 + 298.0 * C1 + 45.0 * T1 * T1 - 252.0 * ep2 - 3.0 * C1 * C1) * D6 / 720.0)) *
      kRadToDeg;
  // Dividing by cosPhi1 reverses the cosPhi factor of A in ConvertToUTM.
  aCoord.Lon = (lambda0 + (D - (1.0 + 2.0 * T1 + C1) * D3 / 6.0 +
                           (5.0 - 2.0 * C1 + 28.0 * T1 - 3.0 * C1 * C1 + 8.0 * ep2 + 24.0 * T1 * T1) * D5 / 120.0) /
                              cosPhi1) *
               kRadToDeg;
}

double TMap::CalculateUTMDistance(const TZORCoordinate& aPoint1, const TZORCoordinate& aPoint2)
{
  // Eastings of different zones count from different meridians, so their difference means nothing.
  if (aPoint1.UTM_Zone != aPoint2.UTM_Zone) return -1;
  // A grid distance, with the projection's scale left in: 1000 m of ground near the central
  // meridian measures about 999.6.
  return std::hypot(aPoint2.UTM_X - aPoint1.UTM_X, aPoint2.UTM_Y - aPoint1.UTM_Y);
}
