#include "foundation/errors.h"
#include "foundation/map_projection.h"
#include "support/external_tool.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <map>
#include <numbers>
#include <random>

namespace {

constexpr double kPi = std::numbers::pi;

// The tile of the OpenStreetMap wiki's "slippy map tilenames" formula, in its
// asinh form: column (lon + 180) / 360 * 2^z, row (1 - asinh(tan lat) / pi) / 2 * 2^z.
std::pair<int, int> SlippyTile(double aLat, double aLon, int aZoom)
{
  const double n = std::ldexp(1.0, aZoom);
  return {static_cast<int>(std::floor((aLon + 180.0) / 360.0 * n)),
          static_cast<int>(std::floor((1.0 - std::asinh(std::tan(aLat * kPi / 180.0)) / kPi) / 2.0 * n))};
}

struct TUtmPoint {
  double Lat, Lon;
  int Epsg;
  double E, N;  // PROJ's easting and northing (with the southern false northing)
};

// Made with, for each row: echo "LAT LON" | cs2cs -f %.6f EPSG:4326 EPSG:CODE
// (PROJ 9.1.1, Debian proj-bin).
const TUtmPoint kProjPoints[] = {
    {48.8584, 2.2945, 32631, 448252.001375, 5411954.909947},   {40.4168, -3.7038, 32630, 440290.458054, 4474257.382006},
    {-33.8568, 151.2153, 32756, 334900.569652, 6252288.752888}, {64.1466, -21.9426, 32627, 454138.376516, 7113689.868974},
    {-54.8019, -68.3030, 32719, 544805.097451, 3927029.884699}, {35.6586, 139.7454, 32654, 386437.602781, 3946808.155174},
    {-22.9519, -43.2105, 32723, 683476.509075, 7460687.308213}, {71.0, -179.5, 32601, 409181.511879, 7879270.532312},
    {-45.0, 179.9, 32760, 728564.485882, 5012957.693385},       {83.5, 10.0, 32632, 512637.888839, 9272385.451321},
    {-79.5, -120.0, 32711, 438993.455565, 1172650.181101},      {0.5, -0.5, 32630, 778265.778296, 55318.039977},
    {0.0, 3.0, 32631, 500000.0, 0.0},
};

// How far the series may stray from PROJ's exact projection. Eastings agree
// to a few micrometres near the central meridian; the truncated series loses
// up to 0.1 mm at a zone's edge by the equator. Northings carry the meridian
// arc's series with e^2 = 0.00669438, good to a millimetre.
double EastingTolerance(const TUtmPoint& p)
{
  const double fromMeridian = std::abs(p.Lon - ((p.Epsg % 100) * 6.0 - 183.0));
  return fromMeridian <= 1.5 ? 3e-6 : 1e-4;
}
constexpr double kNorthingTolerance = 1e-3;

// Checks our forward and inverse projection of one point against PROJ's.
void ExpectMatchesProj(const TUtmPoint& p)
{
  SCOPED_TRACE(testing::Message() << p.Lat << ", " << p.Lon << " EPSG:" << p.Epsg);
  TZORCoordinate c;
  c.Lat = p.Lat;
  c.Lon = p.Lon;
  TMap::ConvertToUTM(c);
  ASSERT_EQ(c.UTM_Zone, p.Epsg % 100);
  EXPECT_NEAR(c.UTM_X, p.E, EastingTolerance(p));
  EXPECT_NEAR(c.UTM_Y, p.N, kNorthingTolerance);

  TZORCoordinate g;
  g.UTM_Zone = p.Epsg % 100;
  g.UTM_X = p.E;
  g.UTM_Y = p.Epsg / 100 == 327 ? p.N - TMap::kFalseNorthingSouth : p.N;
  TMap::UTMToGeographic(g);
  EXPECT_NEAR(g.Lat, p.Lat, 1e-8);
  EXPECT_NEAR(g.Lon, p.Lon, 1e-8);
}

}  // namespace

TEST(MapProjection, TileNumbersFollowTheSlippyMapFormula)
{
  std::int32_t x = 0, y = 0;
  // Published examples and the ends of the world.
  EXPECT_TRUE(TMap::LatLonToTile(0, 0, 1, x, y));
  EXPECT_EQ(std::pair(x, y), std::pair(1, 1));
  TMap::LatLonToTile(0, -180, 0, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(0, 0));
  TMap::LatLonToTile(0, 180, 4, x, y);
  EXPECT_EQ(x, 16);  // one beyond the last column
  TMap::LatLonToTile(85.06, 0, 3, x, y);
  EXPECT_EQ(y, -1);  // above the top row: callers check

  // Eiffel tower at zoom 10 and 18, Sydney Opera House at zoom 15.
  TMap::LatLonToTile(48.8584, 2.2945, 10, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(518, 352));
  TMap::LatLonToTile(48.8584, 2.2945, 18, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(132742, 90182));
  TMap::LatLonToTile(-33.8568, 151.2153, 15, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(30147, 19662));

  std::mt19937 rng(7);
  std::uniform_real_distribution<double> lat(-85.0, 85.0), lon(-180.0, 179.999);
  for (int i = 0; i < 500; ++i) {
    const double la = lat(rng), lo = lon(rng);
    const int z = i % 21;
    TMap::LatLonToTile(la, lo, z, x, y);
    EXPECT_EQ(std::pair(x, y), SlippyTile(la, lo, z)) << la << ", " << lo << " z" << z;
  }
}

TEST(MapProjection, APointWithoutTileNumberRaises)
{
  std::int32_t x = 0, y = 0;
  try {
    TMap::LatLonToTile(-90, 0, 3, x, y);
    FAIL() << "the south pole has no tile row";
  } catch (const EZORError& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Error converting coordinates: "))) << e.what();
  }
  EXPECT_THROW(TMap::LatLonToTile(std::nan(""), 0, 3, x, y), EZORError);
}

// The OpenStreetMap wiki's zoom-level table: metres per pixel of a 256-pixel
// tile at the equator, 156543.03392804097 at zoom 0 and half at each level.
TEST(MapProjection, GroundScaleMatchesTheZoomLevelTable)
{
  const std::map<int, double> table = {{0, 156543.03}, {1, 78271.52}, {5, 4891.97}, {10, 152.87},
                                       {15, 4.777},    {18, 0.597},   {20, 0.149}};
  for (const auto& [z, metres] : table) EXPECT_NEAR(TMap::CalculateScale(0, 256, z), metres, 0.006) << z;
  EXPECT_DOUBLE_EQ(TMap::CalculateScale(0, 256, 0), 156543.03392804097);
  EXPECT_DOUBLE_EQ(TMap::CalculateScale(60, 256, 7), TMap::CalculateScale(0, 256, 7) / 2);
  // Twice the pixels per tile, half the metres per pixel.
  EXPECT_DOUBLE_EQ(TMap::CalculateScale(0, 512, 3), TMap::CalculateScale(0, 256, 3) / 2);
}

TEST(MapProjection, PixelsOfAComposedPicture)
{
  TZORCoordinate centre;
  centre.Lat = 48.8584;
  centre.Lon = 2.2945;
  const TZORCoordinate back = TMap::PixelToCoordinate(300, 200, 600, 400, 15, centre);
  EXPECT_NEAR(back.Lat, centre.Lat, 1e-12);
  EXPECT_NEAR(back.Lon, centre.Lon, 1e-12);
  EXPECT_EQ(back.UTM_Zone, 31);

  // 256 pixels right and down of the centre is the next tile's corner: one
  // tile of longitude further east, and the latitude of the next row.
  const TZORCoordinate corner = TMap::PixelToCoordinate(0, 0, 2, 2, 1, TZORCoordinate{});
  EXPECT_NEAR(corner.Lon, -180.0 / 256, 1e-12);
  const TZORCoordinate east = TMap::PixelToCoordinate(256 + 300, 200, 600, 400, 3, TZORCoordinate{});
  EXPECT_NEAR(east.Lon, 45.0, 1e-9);
  EXPECT_NEAR(east.Lat, 0.0, 1e-9);
  const TZORCoordinate south = TMap::PixelToCoordinate(300, 200 + 256, 600, 400, 1, TZORCoordinate{});
  EXPECT_NEAR(south.Lat, -std::atan(std::sinh(kPi)) * 180 / kPi, 1e-9);  // -85.0511...
}

TEST(MapProjection, ServiceKinds)
{
  using enum TZORMapProvider;
  for (int p = 0; p <= Ord(mpCartoVoyager); ++p) {
    const auto provider = static_cast<TZORMapProvider>(p);
    const bool wmts = provider == mpSIGPAC || provider == mpIGNBase;
    EXPECT_EQ(TMap::GetServiceType(provider), wmts ? TZORMapServiceType::mstWMTS : TZORMapServiceType::mstTiles) << p;
  }
}

TEST(MapProjection, UtmZonesAndHemispheres)
{
  TZORCoordinate c;
  c.Lon = 3;
  TMap::ConvertToUTM(c);
  EXPECT_EQ(c.UTM_Zone, 31);
  EXPECT_EQ(c.UTM_Y, 0);
  // On the central meridian, exactly on the false easting.
  EXPECT_NEAR(c.UTM_X, 500000, 1e-6);
  for (const auto& [lon, zone] :
       std::map<double, int>{{-180, 1}, {-177.5, 1}, {-0.01, 30}, {0, 31}, {179.9, 60}, {180, 61}}) {
    c.Lon = lon;
    TMap::ConvertToUTM(c);
    EXPECT_EQ(c.UTM_Zone, zone) << lon;
  }

  // Southern northings carry the false northing; the inverse takes it off.
  c.Lat = -33.8568;
  c.Lon = 151.2153;
  TMap::ConvertToUTM(c);
  EXPECT_GT(c.UTM_Y, 6e6);
  TZORCoordinate back = c;
  back.UTM_Y -= TMap::kFalseNorthingSouth;
  TMap::UTMToGeographic(back);
  EXPECT_NEAR(back.Lat, c.Lat, 3e-6);
  EXPECT_NEAR(back.Lon, c.Lon, 3e-6);

  // Round trips in the north, over the width of the zones.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> lat(0.0, 84.0), lon(-180.0, 179.99);
  for (int i = 0; i < 200; ++i) {
    TZORCoordinate p;
    p.Lat = lat(rng);
    p.Lon = lon(rng);
    TZORCoordinate q = p;
    TMap::ConvertToUTM(q);
    TMap::UTMToGeographic(q);
    EXPECT_NEAR(q.Lat, p.Lat, 3e-6) << p.Lat << ", " << p.Lon;
    EXPECT_NEAR(q.Lon, p.Lon, 3e-6) << p.Lat << ", " << p.Lon;
  }
}

TEST(MapProjection, UtmDistance)
{
  TZORCoordinate a, b;
  a.UTM_Zone = b.UTM_Zone = 30;
  a.UTM_X = 400000;
  a.UTM_Y = 4000000;
  b.UTM_X = 400300;
  b.UTM_Y = 4000400;
  EXPECT_DOUBLE_EQ(TMap::CalculateUTMDistance(a, b), 500);
  b.UTM_Zone = 31;
  EXPECT_EQ(TMap::CalculateUTMDistance(a, b), -1);
}

// Against PROJ: the stored outputs of cs2cs, and when cs2cs is installed, a
// fresh comparison over points spread across all zones and both hemispheres.
// Within the tolerances of EastingTolerance and kNorthingTolerance: a
// central meridian rounded to single precision would move eastings by up to
// 0.74 m.
TEST(MapProjection, UtmAgreesWithProj)
{
  for (const TUtmPoint& p : kProjPoints) ExpectMatchesProj(p);

  REQUIRE_TOOL(reftool::Available(QStringLiteral("cs2cs")), "cs2cs (proj-bin) is not installed");
  // Points spread over zones at both ends of the date line, near Greenwich
  // and in between, north and south: one cs2cs run per zone.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> lat(0.0, 84.0), south(-80.0, 0.0), offset(0.0, 5.999);
  std::map<int, std::vector<std::pair<double, double>>> byCode;
  for (const int code : {32601, 32619, 32631, 32756, 32760, 32723}) {
    const int zone = code % 100;
    for (int i = 0; i < 30; ++i)
      byCode[code].emplace_back(code / 100 == 327 ? south(rng) : lat(rng), (zone - 1) * 6.0 - 180.0 + offset(rng));
  }
  for (const auto& [code, points] : byCode) {
    QByteArray input;
    for (const auto& [la, lo] : points)
      input += QByteArray::number(la, 'g', 17) + ' ' + QByteArray::number(lo, 'g', 17) + '\n';
    const auto out = reftool::Run(QStringLiteral("cs2cs"),
                                  {QStringLiteral("-f"), QStringLiteral("%.6f"), QStringLiteral("EPSG:4326"),
                                   QStringLiteral("EPSG:%1").arg(code)},
                                  input);
    ASSERT_TRUE(out.has_value()) << code;
    const QStringList values =
        QString::fromLatin1(*out).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    ASSERT_EQ(values.size(), static_cast<qsizetype>(points.size() * 3)) << code;
    for (std::size_t i = 0; i < points.size(); ++i)
      ExpectMatchesProj({points[i].first, points[i].second, code, values[static_cast<qsizetype>(i * 3)].toDouble(),
                         values[static_cast<qsizetype>(i * 3 + 1)].toDouble()});
  }
}
