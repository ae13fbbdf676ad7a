// Map settings: reading a centre, the tile list that covers a picture, the
// addresses of every provider, the scale a map gives a drawing, and the
// service key that stays in the user's settings.

#include "document/layer.h"
#include "document/map_services.h"
#include "document/mapping.h"
#include "document/measure.h"
#include "foundation/errors.h"
#include "foundation/map_projection.h"
#include "support/sample_document.h"
#include "support/test_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Puts the process-wide map service settings back after a test.
class ServicesGuard {
public:
  ServicesGuard() : fSaved(TKVNMapServices::Current()) {}
  ~ServicesGuard() { TKVNMapServices::SetCurrent(fSaved); }

private:
  TKVNMapServices fSaved;
};

class MappingTest : public ::testing::Test {
protected:
  TKVNMapping& Map() { return *doc.Mapping(); }

  ServicesGuard guard;
  TTestDocument doc;
};

// The column and row in an OpenStreetMap address ".../z/x/y.png".
std::pair<int, int> OsmTile(const QString& aUrl)
{
  static const QRegularExpression re(QStringLiteral("/(\\d+)/(\\d+)/(\\d+)\\.png$"));
  const auto m = re.match(aUrl);
  return m.hasMatch() ? std::pair(m.captured(2).toInt(), m.captured(3).toInt()) : std::pair(-1, -1);
}

}  // namespace

TEST_F(MappingTest, CentreTextsAndTheLoadingFlag)
{
  // A decimal comma reads on the second attempt, whatever the system uses.
  ASSERT_TRUE(Map().LoadMap(QStringLiteral("40,4168"), QStringLiteral("-3,7038"), 256, 256));
  EXPECT_DOUBLE_EQ(Map().Latitude(), 40.4168);
  EXPECT_DOUBLE_EQ(Map().Longitude(), -3.7038);
  EXPECT_EQ(Map().Center().UTM_Zone, 30);
  EXPECT_TRUE(Map().Loading());
  // While a map loads, another is refused and nothing changes.
  EXPECT_FALSE(Map().LoadMap(QStringLiteral("1"), QStringLiteral("2"), 256, 256));
  EXPECT_DOUBLE_EQ(Map().Latitude(), 40.4168);
  Map().SetLoading(false);

  try {
    Map().LoadMap(QStringLiteral("north"), QStringLiteral("2"), 256, 256);
    FAIL() << "no number";
  } catch (const EZORError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("error reading geographic coordinates"));
  }
  EXPECT_FALSE(Map().Loading());
  EXPECT_THROW(Map().LoadMap(QStringLiteral("1"), QStringLiteral("2"), -5, 256), EArgumentOutOfRange);
  EXPECT_THROW(Map().LoadMap(QStringLiteral("1"), QStringLiteral("2"), 256, 1 << 20), EArgumentOutOfRange);

  // A centre out of range refuses the map and leaves Loading clear, so that
  // the next map can load; the tile list and centre stay as they were.
  const std::int32_t tiles = Map().NumTiles();
  EXPECT_FALSE(Map().LoadMap(QStringLiteral("95"), QStringLiteral("2"), 256, 256));
  EXPECT_FALSE(Map().LoadMap(QStringLiteral("45"), QStringLiteral("200"), 256, 256));
  EXPECT_FALSE(Map().Loading());
  EXPECT_EQ(Map().NumTiles(), tiles);
  EXPECT_DOUBLE_EQ(Map().Latitude(), 40.4168);
  EXPECT_TRUE(Map().LoadMap(QStringLiteral("45"), QStringLiteral("20"), 256, 256));
}

TEST_F(MappingTest, RangeCheckedSetters)
{
  Map().SetZoom(0);
  Map().SetZoom(20);
  try {
    Map().SetZoom(21);
    FAIL();
  } catch (const EArgumentOutOfRange& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Zoom must be between 0 and 20. Value: 21"));
  }
  EXPECT_EQ(Map().Zoom(), 20);
  try {
    Map().SetLatitude(-90.5);
    FAIL();
  } catch (const EArgumentOutOfRange& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Latitude must be between -90 and 90 degrees. Value: -90.50"));
  }
  EXPECT_THROW(Map().SetLatitude(std::nan("")), EArgumentOutOfRange);
  EXPECT_THROW(Map().SetLongitude(180.01), EArgumentOutOfRange);
  Map().SetLongitude(-180);
  EXPECT_EQ(Map().Longitude(), -180);
  EXPECT_FALSE(doc.Modified());
  Map().SetLoading(false);
  EXPECT_THROW(Map().GetTile(0), EArgumentOutOfRange);
}

TEST_F(MappingTest, TileGrids)
{
  // Zoom 0, one tile's picture: 3 x 3 entries, the middle row the one tile
  // three times (columns wrap), the rows above and below beyond the poles.
  Map().SetZoom(0);
  ASSERT_TRUE(Map().LoadMap(QStringLiteral("0"), QStringLiteral("0"), 256, 256));
  ASSERT_EQ(Map().NumTiles(), 9);
  for (int i = 0; i < 9; ++i) {
    const TZORTileInfo t = Map().GetTile(i);
    if (i / 3 == 1)
      EXPECT_EQ(t.URL, QStringLiteral("https://tile.openstreetmap.org/0/0/0.png")) << i;
    else
      EXPECT_TRUE(t.URL.isEmpty()) << i;
    EXPECT_EQ(t.X, (i % 3 - 1) * 256) << i;
    EXPECT_EQ(t.Y, (i / 3 - 1) * 256) << i;
  }
  try {
    Map().GetTile(9);
    FAIL();
  } catch (const EArgumentOutOfRange& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Index 9 out of range (0..8)"));
  }
  Map().SetLoading(false);

  // Centre (0, 0) at zoom 1: the centre tile (1, 1) has its corner on the
  // picture's centre pixel; a 600 x 400 picture takes 5 x 5 tiles.
  Map().SetZoom(1);
  ASSERT_TRUE(Map().LoadMap(QStringLiteral("0"), QStringLiteral("0"), 600, 400));
  ASSERT_EQ(Map().NumTiles(), 25);
  const TZORTileInfo centre = Map().GetTile(12);
  EXPECT_EQ(OsmTile(centre.URL), std::pair(1, 1));
  EXPECT_EQ(centre.X, 300);
  EXPECT_EQ(centre.Y, 200);
}

// Around known places at several zooms, every tile sits where the slippy-map
// formula puts it relative to the centre: picture pixel (X, Y) shows global
// pixel (x * 256, y * 256), the centre coordinate on the picture's centre.
TEST_F(MappingTest, TilesSitWhereTheSlippyMapFormulaPutsThem)
{
  struct TPlace {
    double Lat, Lon;
    int Zoom, Width, Height;
  };
  for (const TPlace& p : {TPlace{48.8584, 2.2945, 15, 800, 600}, TPlace{-33.8568, 151.2153, 12, 513, 257},
                          TPlace{64.1466, -21.9426, 3, 1000, 300}, TPlace{0.1, 179.99, 6, 700, 700}}) {
    SCOPED_TRACE(testing::Message() << p.Lat << ", " << p.Lon << " z" << p.Zoom);
    Map().SetLoading(false);
    Map().SetZoom(p.Zoom);
    ASSERT_TRUE(Map().LoadMap(QString::number(p.Lat, 'g', 10), QString::number(p.Lon, 'g', 10), p.Width, p.Height));
    const double n = std::ldexp(1.0, p.Zoom);
    const double world = n * 256;
    const double gx = (p.Lon + 180) / 360 * world;
    const double gy = (1 - std::asinh(std::tan(p.Lat * M_PI / 180)) / M_PI) / 2 * world;
    std::int32_t cx = 0, cy = 0;
    TMap::LatLonToTile(p.Lat, p.Lon, p.Zoom, cx, cy);
    const int cols = (static_cast<int>(std::ceil(p.Width / 256.0)) + 2) | 1;
    const int rows = (static_cast<int>(std::ceil(p.Height / 256.0)) + 2) | 1;
    ASSERT_EQ(Map().NumTiles(), cols * rows);
    EXPECT_EQ(OsmTile(Map().GetTile(rows / 2 * cols + cols / 2).URL), std::pair(cx, cy));
    for (int i = 0; i < Map().NumTiles(); ++i) {
      const TZORTileInfo t = Map().GetTile(i);
      const auto [x, y] = OsmTile(t.URL);
      ASSERT_GE(x, 0) << t.URL.toStdString();
      // The global pixel of the tile's corner, unwrapped across the date line.
      double px = t.X - p.Width / 2.0 + gx;
      px -= std::floor((px - x * 256 + world / 2) / world) * world;
      EXPECT_NEAR(px, x * 256, 1.0) << i;
      EXPECT_NEAR(t.Y - p.Height / 2.0 + gy, y * 256, 1.0) << i;
    }
    EXPECT_DOUBLE_EQ(Map().Scale(), TKVNMapping::GroundResolution(p.Zoom, p.Lat));
  }
}

TEST_F(MappingTest, XyzAddressesOfEveryProvider)
{
  using enum TZORMapProvider;
  const std::vector<std::pair<TZORMapProvider, QString>> cases = {
      {mpOpenStreetMap, "https://tile.openstreetmap.org/5/17/11.png"},
      {mpIGNPNOA, "https://tile.openstreetmap.org/5/17/11.png"},
      {mpHereMapsSatellite, "https://tile.openstreetmap.org/5/17/11.png"},
      {mpCartoDB, "https://basemaps.cartocdn.com/light_all/5/17/11.png"},
      {mpCartoDark, "https://basemaps.cartocdn.com/dark_all/5/17/11.png"},
      {mpCartoVoyager, "https://basemaps.cartocdn.com/rastertiles/voyager/5/17/11.png"},
      {mpESRI, "https://server.arcgisonline.com/ArcGIS/rest/services/World_Street_Map/MapServer/tile/5/11/17"},
      {mpOpenTopo, "https://tile.opentopomap.org/5/17/11.png"},
  };
  for (const auto& [provider, url] : cases) {
    Map().SetProvider(provider);
    EXPECT_EQ(Map().GetTileURL(17, 11, 5), url) << Ord(provider);
  }

  // Google: one of four servers; the key percent-encoded into the query.
  Map().SetMapApi(QStringLiteral("AIza&x=1 2"));
  std::set<QString> servers;
  const std::vector<std::pair<TZORMapProvider, char>> google = {
      {mpGoogleRoad, 'm'}, {mpGoogleSatellite, 's'}, {mpGoogleTerrain, 'p'}, {mpGoogleHybrid, 'y'}};
  for (int round = 0; round < 40; ++round)
    for (const auto& [provider, layer] : google) {
      Map().SetProvider(provider);
      const QString url = Map().GetTileURL(17, 11, 5);
      static const QRegularExpression re(
          QStringLiteral("^https://(mt[0-3])\\.google\\.com/vt/lyrs=(.)&hl=es&x=17&y=11&z=5&key=AIza%26x%3D1%202$"));
      const auto m = re.match(url);
      ASSERT_TRUE(m.hasMatch()) << url.toStdString();
      EXPECT_EQ(m.captured(2), QString(QLatin1Char(layer)));
      servers.insert(m.captured(1));
    }
  EXPECT_EQ(servers.size(), 4u);
  Map().SetMapApi(QString());
  EXPECT_TRUE(Map().GetTileURL(1, 2, 3).endsWith(QStringLiteral("&key=")));
}

// The WMTS addresses are OGC WMTS 1.0.0 GetTile requests in key-value form:
// the standard's parameter names (case does not matter), the column and row
// where they belong, and the format's slash percent-encoded.
TEST_F(MappingTest, WmtsAddressesAreGetTileRequests)
{
  struct TCase {
    TZORMapProvider Provider;
    QString Path, Layer, MatrixSet;
  };
  for (const TCase& c : {TCase{TZORMapProvider::mpSIGPAC, "/sdg/wmts", "ortofotos", "EPSG3857"},
                         TCase{TZORMapProvider::mpIGNBase, "/wmts/ign-base", "IGNBaseTodo", "GoogleMapsCompatible"}}) {
    Map().SetProvider(c.Provider);
    const QString text = Map().WMTSTileURL(17, 11, 5);
    EXPECT_THAT(text.toStdString(), HasSubstr("image%2Fpng"));
    const QUrl url(text);
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.path(), c.Path);
    std::map<QString, QString> kvp;
    for (const auto& [k, v] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) kvp[k.toUpper()] = v;
    EXPECT_EQ(kvp["SERVICE"], "WMTS");
    EXPECT_EQ(kvp["REQUEST"], "GetTile");
    EXPECT_EQ(kvp["VERSION"], "1.0.0");
    EXPECT_EQ(kvp["LAYER"], c.Layer);
    EXPECT_EQ(kvp["STYLE"], "default");
    EXPECT_EQ(kvp["FORMAT"], "image/png");
    EXPECT_EQ(kvp["TILEMATRIXSET"], c.MatrixSet);
    EXPECT_EQ(kvp["TILEMATRIX"], "5");
    EXPECT_EQ(kvp["TILECOL"], "17");
    EXPECT_EQ(kvp["TILEROW"], "11");
    EXPECT_EQ(Map().GetTileURL(17, 11, 5), c.Provider == TZORMapProvider::mpSIGPAC
                                               ? text
                                               : QStringLiteral("https://tile.openstreetmap.org/5/17/11.png"));
  }
  Map().SetProvider(TZORMapProvider::mpESRI);
  EXPECT_TRUE(Map().WMTSTileURL(1, 1, 1).isEmpty());

  // A WMTS provider's tile list is made of WMTS requests.
  Map().SetProvider(TZORMapProvider::mpIGNBase);
  Map().SetZoom(4);
  ASSERT_TRUE(Map().LoadMap(QStringLiteral("40"), QStringLiteral("-4"), 256, 256));
  EXPECT_THAT(Map().GetTile(4).URL.toStdString(), HasSubstr("TILEMATRIX=4&TILEROW=6&TILECOL=7"));
}

TEST_F(MappingTest, HostsAreSettings)
{
  TKVNMapServices s;
  s.OpenStreetMap = QStringLiteral("tiles.example.org/");
  s.Carto = QStringLiteral("http://carto.example.org");  // plain HTTP goes over HTTPS
  s.Esri = QStringLiteral("http://127.0.0.1:8080");      // except to the loopback host
  s.Google = QStringLiteral("g{s}.example.org");
  TKVNMapServices::SetCurrent(s);
  Map().SetProvider(TZORMapProvider::mpOpenStreetMap);
  EXPECT_EQ(Map().GetTileURL(1, 2, 3), QStringLiteral("https://tiles.example.org/3/1/2.png"));
  Map().SetProvider(TZORMapProvider::mpCartoDB);
  EXPECT_EQ(Map().GetTileURL(1, 2, 3), QStringLiteral("https://carto.example.org/light_all/3/1/2.png"));
  Map().SetProvider(TZORMapProvider::mpESRI);
  EXPECT_TRUE(Map().GetTileURL(1, 2, 3).startsWith(QStringLiteral("http://127.0.0.1:8080/ArcGIS/")));
  Map().SetProvider(TZORMapProvider::mpGoogleHybrid);
  EXPECT_TRUE(
      Map().GetTileURL(1, 2, 3).contains(QRegularExpression(QStringLiteral("^https://g[0-3]\\.example\\.org/vt/"))));
}

// The key is the user's setting: saved in a file only its owner can read,
// given to new map settings, never written into a document, dropped when a
// document brings one, and shown only redacted.
TEST_F(MappingTest, TheServiceKeyStaysWithTheUser)
{
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("conf/map-services.ini"));
  EXPECT_TRUE(TKVNMapServices::Load(ini).ApiKey.isEmpty());  // never built in
  TKVNMapServices s;
  s.ApiKey = QStringLiteral("USER-KEY-0123456789");
  s.Ign = QStringLiteral("ign.example.org");
  ASSERT_TRUE(s.Save(ini));
  EXPECT_EQ(QFile::permissions(ini) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const TKVNMapServices read = TKVNMapServices::Load(ini);
  EXPECT_EQ(read.ApiKey, s.ApiKey);
  EXPECT_EQ(read.Ign, s.Ign);
  EXPECT_EQ(read.OpenStreetMap, TKVNMapServices().OpenStreetMap);

  TKVNMapServices::SetCurrent(read);
  TTestDocument user;
  EXPECT_EQ(user.Mapping()->MapApi(), s.ApiKey);
  FillSampleDocument(user, TZOREditorMode::emLabelling);
  const QString binary = dir.filePath(QStringLiteral("doc.eti"));
  const QString json = dir.filePath(QStringLiteral("doc.json"));
  user.SaveDocumentFile(binary, TZORExt::lfBin);
  user.SaveDocumentFile(json, TZORExt::lfJSON);
  for (const QString& file : {binary, json}) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_THAT(f.readAll().toStdString(), Not(HasSubstr("USER-KEY"))) << file.toStdString();
  }

  // A document from elsewhere that carries a key loads; the key is dropped.
  TKVNMapServices::SetCurrent(TKVNMapServices());
  QFile f(json);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  auto j = nlohmann::ordered_json::parse(f.readAll().toStdString());
  j["Mapping"] = {{"MapApi", "FOREIGN-KEY"}, {"Provider", 7}};
  j["Layers"][0]["MapApi"] = "FOREIGN-KEY";
  TTestDocument other;
  other.LoadDocument(QByteArray::fromStdString(j.dump()), TZORExt::lfJSON, QStringLiteral("foreign.json"));
  EXPECT_TRUE(other.Mapping()->MapApi().isEmpty());
  EXPECT_THAT(other.GetJsonString(true).toStdString(), Not(HasSubstr("FOREIGN")));

  // Addresses with the key are shown redacted.
  Map().SetMapApi(QStringLiteral("AIza/secret+1"));
  Map().SetProvider(TZORMapProvider::mpGoogleRoad);
  const QString url = Map().GetTileURL(1, 2, 3);
  const QString shown = TKVNMapServices::Redacted(QStringLiteral("Tile failed: ") + url, Map().MapApi());
  EXPECT_THAT(shown.toStdString(), Not(HasSubstr("secret")));
  EXPECT_THAT(shown.toStdString(), HasSubstr("&key=***"));
  EXPECT_EQ(TKVNMapServices::Redacted(QStringLiteral("https://h/x?key=abc&z=1"), QString()),
            QStringLiteral("https://h/x?key=***&z=1"));
}

// A tile list at 1 m per pixel laid out at 96 dpi gives a drawing scale of
// Round(96 * 1000000 / 25400) = 3780 in the drawing modes, 1 on labels.
TEST_F(MappingTest, ApplyScaleFromTheGroundResolution)
{
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  // The zoom at which the equator's resolution is nearest 1 m, then the
  // latitude at which it is exactly 1 m.
  const int zoom = 17;
  const double lat = std::acos(1.0 / TKVNMapping::GroundResolution(zoom, 0)) * 180 / M_PI;
  Map().SetZoom(zoom);
  ASSERT_TRUE(Map().LoadMap(QString::number(lat, 'g', 17), QStringLiteral("0"), 256, 256));
  EXPECT_NEAR(Map().Scale(), 1.0, 1e-9);
  Map().ApplyScale();
  EXPECT_EQ(doc.Measure()->DrawScale(), 3780);
  EXPECT_EQ(Map().Scale(), 0);
  Map().ApplyScale();  // nothing left to apply
  EXPECT_EQ(doc.Measure()->DrawScale(), 3780);

  TTestDocument label;
  label.Mapping()->SetZoom(zoom);
  ASSERT_TRUE(label.Mapping()->LoadMap(QString::number(lat, 'g', 17), QStringLiteral("0"), 256, 256));
  label.Mapping()->ApplyScale();
  EXPECT_EQ(label.Measure()->DrawScale(), 1);

  EXPECT_DOUBLE_EQ(TKVNMapping::GroundResolution(0, 0), 156543.03392);
  EXPECT_DOUBLE_EQ(TKVNMapping::GroundResolution(9, 60), TKVNMapping::GroundResolution(9, 0) / 2);
}
