// The GML and GPX imports onto a map: placement, layers and items, the map
// request, the busy state, and a failed request that leaves the document as
// it was. Reference latitudes and longitudes come from PROJ's cs2cs
// (tests/data/geo/make_projection_expectations.sh).

#include "document/base_item.h"
#include "document/layer.h"
#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "import/diagram_model.h"
#include "support/test_data.h"
#include "support/test_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

// A document whose composition is scripted: it records the request and
// answers with ApplyGMLMap, CancelGMLMap, nothing (still pending) or an error.
class GeoFakeDocument : public TTestDocument {
public:
  enum class Answer { Apply, Cancel, Pending, Fail };
  Answer fAnswer = Answer::Pending;
  int fCalls = 0;
  QString fLat, fLon;
  std::int32_t fZoom = -1, fWidth = 0, fHeight = 0;

  void ComposeImage(const QString& aLat, const QString& aLon, std::int32_t aZoom, std::int32_t aWidth,
                    std::int32_t aHeight) override
  {
    ++fCalls;
    fLat = aLat;
    fLon = aLon;
    fZoom = aZoom;
    fWidth = aWidth;
    fHeight = aHeight;
    switch (fAnswer) {
      case Answer::Apply: ApplyGMLMap(); break;
      case Answer::Cancel: CancelGMLMap(); break;
      case Answer::Pending: break;
      case Answer::Fail: throw EInOutError(QStringLiteral("no map today"));
    }
  }
};

class GeodataImport : public ::testing::Test {
protected:
  QTemporaryDir fDir;
  GeoFakeDocument fDoc;

  void SetUp() override
  {
    ASSERT_TRUE(fDir.isValid());
    fDoc.Measure()->SetPaperSizeMM(297, 210);
  }
  QString Write(const QString& aName, const QString& aText)
  {
    const QString path = fDir.filePath(aName);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(aText.toUtf8());
    return path;
  }
  QString Gml(std::int32_t aEPSG, const QString& aPosList)
  {
    static int geoFileNumber = 0;
    return Write(QStringLiteral("p%1.gml").arg(++geoFileNumber), QStringLiteral("<gml:Polygon srsName=\"EPSG:%1\"><gml:posList>%2"
                                                         "</gml:posList></gml:Polygon>")
                                              .arg(aEPSG)
                                              .arg(aPosList));
  }
  QByteArray Record()
  {
    QByteArray bytes;
    TZORBinaryWriter writer(&bytes);
    fDoc.WriteDocument(writer);
    return bytes;
  }
  // aRun raises aMessage and leaves the document as Record gave aBefore,
  // with aUndo steps to undo and no map awaited.
  void ExpectRefused(const std::function<void()>& aRun, const QString& aMessage, const QByteArray& aBefore,
                     std::size_t aUndo)
  {
    try {
      aRun();
      ADD_FAILURE() << aMessage.toStdString();
    } catch (const EZORError& e) {
      EXPECT_EQ(e.Message(), aMessage);
    }
    EXPECT_EQ(Record(), aBefore) << aMessage.toStdString();
    EXPECT_EQ(fDoc.UndoStack().size(), aUndo);
    EXPECT_FALSE(fDoc.GMLMapPending());
  }
  TKVNLayer* LayerNamed(const QString& aName)
  {
    for (std::int32_t i = 1; i <= fDoc.LayersCount(); ++i)
      if (fDoc.GetLayer(i)->Name() == aName) return fDoc.GetLayer(i);
    return nullptr;
  }
};

TEST_F(GeodataImport, CentreAgreesWithProj)
{
  QFile f(TestDataPath(QStringLiteral("geo/projection_expectations.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
  int rows = 0;
  while (!f.atEnd()) {
    const QStringList v = QString::fromUtf8(f.readLine()).simplified().split(QLatin1Char(' '));
    if (v.size() != 5) continue;
    ++rows;
    GeoFakeDocument doc;
    doc.Measure()->SetPaperSizeMM(297, 210);
    const double x = v[1].toDouble(), y = v[2].toDouble();
    // A small triangle whose bounding box is centred on the point.
    const QString ring = QStringLiteral("%1 %2 %3 %2 %3 %4")
                             .arg(x - 20, 0, 'f', 3)
                             .arg(y - 20, 0, 'f', 3)
                             .arg(x + 20, 0, 'f', 3)
                             .arg(y + 20, 0, 'f', 3);
    ASSERT_TRUE(doc.LoadFromGML(Gml(v[0].toInt(), ring), 18, TZORMapProvider{}, TZORGMLMapTarget::gmtLayerBackground));
    TKVNLayer* map = doc.GetLayer(doc.LayersCount() - 1);
    ASSERT_EQ(map->Name(), QStringLiteral("GML map"));
    // cs2cs agrees with the projection to a millimetre: 1e-7 degrees is ~1 cm.
    EXPECT_NEAR(map->MapLatitude(), v[3].toDouble(), 1e-7) << v.join(QLatin1Char(' ')).toStdString();
    EXPECT_NEAR(map->MapLongitude(), v[4].toDouble(), 1e-7) << v.join(QLatin1Char(' ')).toStdString();
  }
  EXPECT_GE(rows, 7);
}

TEST_F(GeodataImport, UtmParcelsAreMetresAroundTheSheetCentreNorthUp)
{
  // A 200 m square in EPSG:25830 on A4 landscape.
  ASSERT_TRUE(fDoc.LoadFromGML(Gml(25830, QStringLiteral("440000 4474000 440200 4474000 440200 4474200 440000 "
                                                         "4474200 440000 4474000")),
                               18, TZORMapProvider{}, TZORGMLMapTarget::gmtLayerBackground));
  EXPECT_TRUE(fDoc.GMLMapPending());
  EXPECT_EQ(fDoc.fCalls, 1);
  EXPECT_LE(fDoc.fZoom, 18);
  EXPECT_EQ(fDoc.fWidth, 1123);  // 297 mm at 96 dpi
  EXPECT_EQ(fDoc.fHeight, 794);
  const std::int64_t scale = fDoc.Measure()->DrawScale();
  // The map of W px pixels covers the paper width.
  const double mpp = std::cos(40.4144604937 * M_PI / 180) * 156543.03392 / std::ldexp(1.0, fDoc.fZoom);
  EXPECT_NEAR(static_cast<double>(scale), 1123 * mpp / 0.297, 1.0);
  TKVNLayer* parcels = LayerNamed(QStringLiteral("GML parcels"));
  ASSERT_NE(parcels, nullptr);
  ASSERT_EQ(fDoc.ItemsCount(), 1);
  TKVNBaseItem* polygon = fDoc.GetItem(1);
  EXPECT_EQ(polygon->ItemType(), TZORItemType::itPolygon);
  EXPECT_EQ(polygon->Layer(), parcels);
  EXPECT_EQ(polygon->GetColor(), 0xFFFF0000u);
  ASSERT_EQ(polygon->NumPoints(), 4);
  const std::int64_t halfX = 297000 * scale / 2, halfY = 210000 * scale / 2;
  EXPECT_EQ(polygon->GetPoint(1).bX, halfX - 100000000);
  EXPECT_EQ(polygon->GetPoint(1).bY, halfY + 100000000);  // south is down
  EXPECT_EQ(polygon->GetPoint(3).bX, halfX + 100000000);
  EXPECT_EQ(polygon->GetPoint(3).bY, halfY - 100000000);
  EXPECT_EQ(fDoc.Units(), scale * 0.297 >= 10 ? TZORUnits::unM : TZORUnits::unDM);
  EXPECT_FALSE(LayerNamed(QStringLiteral("GML map"))->Options().Contains(TZOLayerOp::lopVisible));

  // Busy until the composition ends.
  const QByteArray before = Record();
  try {
    fDoc.LoadFromGPX(fDir.filePath(QStringLiteral("none.gpx")), 0, TZORMapProvider{},
                     TZORGMLMapTarget::gmtLayerBackground);
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("A map image is already being composed"));
  }
  EXPECT_THROW(fDoc.LoadFromGML(QStringLiteral("x"), 1, TZORMapProvider{}, TZORGMLMapTarget::gmtLayerBackground),
               EInvalidOperation);
  EXPECT_EQ(Record(), before);
  fDoc.CancelGMLMap();
  EXPECT_FALSE(fDoc.GMLMapPending());
}

TEST_F(GeodataImport, DegreesTakeOneAxisOrderForTheWholeFile)
{
  // Longitude first near the antimeridian: one point's longitude is within
  // ±90 but the file's are not, so every point is read longitude first.
  ASSERT_TRUE(fDoc.LoadFromGML(Gml(4326, QStringLiteral("-89.9990 40.0 -90.0010 40.0 -90.0010 40.001")), 18,
                               TZORMapProvider{}, TZORGMLMapTarget::gmtLayerBackground));
  TKVNLayer* map = LayerNamed(QStringLiteral("GML map"));
  EXPECT_NEAR(map->MapLatitude(), 40.0005, 1e-9);
  EXPECT_NEAR(map->MapLongitude(), -90.0, 1e-9);
  TKVNBaseItem* polygon = fDoc.GetItem(1);
  // The first point lies east of the other two, all three near each other.
  EXPECT_GT(polygon->GetPoint(1).bX, polygon->GetPoint(2).bX);
  EXPECT_LT(std::llabs(polygon->GetPoint(1).bY - polygon->GetPoint(2).bY), 1000);
}

TEST_F(GeodataImport, GpxRoutesTracksAndWaypoints)
{
  fDoc.fAnswer = GeoFakeDocument::Answer::Apply;
  const QString path =
      Write(QStringLiteral("t.gpx"),
            QStringLiteral("<gpx><trk><trkseg><trkpt lat='40.0' lon='-3.0'/><trkpt lat='40.01' lon='-3.01'/></trkseg>"
                           "</trk><rte><rtept lat='40.005' lon='-3.0'/><rtept lat='40.0' lon='-3.01'/></rte>"
                           "<wpt lat='40.002' lon='-3.002'/></gpx>"));
  ASSERT_TRUE(fDoc.LoadFromGPX(path, 0, TZORMapProvider{}, TZORGMLMapTarget::gmtLayerBackground));
  EXPECT_FALSE(fDoc.GMLMapPending());  // applied at once by the fake
  TKVNLayer* tracks = LayerNamed(QStringLiteral("GPX tracks"));
  ASSERT_NE(tracks, nullptr);
  ASSERT_EQ(fDoc.ItemsCount(), 3);
  int routes = 0, trackLines = 0, circles = 0;
  for (std::int32_t i = 1; i <= fDoc.ItemsCount(); ++i) {
    TKVNBaseItem* item = fDoc.GetItem(i);
    EXPECT_EQ(item->Layer(), tracks);
    if (item->ItemType() == TZORItemType::itPolyLine)
      (item->GetColor() == 0xFFFF0000u ? routes : trackLines)++;
    if (item->ItemType() == TZORItemType::itCircle) ++circles;
  }
  EXPECT_EQ(routes, 1);
  EXPECT_EQ(trackLines, 1);
  EXPECT_EQ(circles, 1);
  EXPECT_TRUE(LayerNamed(QStringLiteral("GPX map"))->Options().Contains(TZOLayerOp::lopVisible));
  EXPECT_EQ(fDoc.ImageFolder(), fDir.path());
}

TEST_F(GeodataImport, FailuresLeaveTheDocumentAsItWas)
{
  fDoc.AddBaseLine(0, 0, 10000, 10000);
  const QByteArray before = Record();
  const std::size_t undo = fDoc.UndoStack().size();
  const QString gpx = Write(QStringLiteral("w.gpx"), QStringLiteral("<gpx><wpt lat='10' lon='20'/></gpx>"));
  const QString gml = Gml(25830, QStringLiteral("440000 4474000 440200 4474000 440200 4474200"));
  struct Case {
    std::function<void()> run;
    QString message;
  } cases[] = {
      {[&] { fDoc.LoadFromGPX(gpx, 21, TZORMapProvider{}, TZORGMLMapTarget::gmtLayerBackground); },
       QStringLiteral("Zoom must be zero (automatic) or between 0 and 20")},
      {[&] { fDoc.LoadFromGML(gml, -1, TZORMapProvider{}, TZORGMLMapTarget::gmtLayerBackground); },
       QStringLiteral("Zoom must be between 0 and 20")},
      {[&] {
         fDoc.LoadFromGML(Gml(31467, QStringLiteral("1 1 2 1 2 2")), 5, TZORMapProvider{},
                          TZORGMLMapTarget::gmtLayerBackground);
       },
       QStringLiteral("Unsupported GML coordinate system EPSG:31467")},
      {[&] {
         fDoc.LoadFromGML(Gml(32661, QStringLiteral("1 1 2 1 2 2")), 5, TZORMapProvider{},
                          TZORGMLMapTarget::gmtLayerBackground);
       },
       QStringLiteral("Invalid UTM zone in EPSG:32661")},
      {[&] {
         fDoc.fAnswer = GeoFakeDocument::Answer::Fail;
         fDoc.LoadFromGPX(gpx, 0, TZORMapProvider{}, TZORGMLMapTarget::gmtImageElement);
       },
       QStringLiteral("no map today")},
      {[&] {
         fDoc.fAnswer = GeoFakeDocument::Answer::Fail;
         fDoc.LoadFromGML(gml, 18, TZORMapProvider{}, TZORGMLMapTarget::gmtLayerBackground);
       },
       QStringLiteral("no map today")},
  };
  for (const Case& c : cases) {
    ExpectRefused(c.run, c.message, before, undo);
    EXPECT_TRUE(fDoc.ImageFolder().isEmpty());
  }
  // A new import can start after a failed one.
  fDoc.fAnswer = GeoFakeDocument::Answer::Pending;
  EXPECT_TRUE(fDoc.LoadFromGPX(gpx, 0, TZORMapProvider{}, TZORGMLMapTarget::gmtLayerBackground));
}


// The import a host opens files by draws geodata on a new drawing of the
// host's new document, never on the content that was open: a label would
// be squeezed under the drawing scale, and the map is sized from the new
// sheet. What cannot be drawn leaves the content as it was, its undo step
// included.
TEST_F(GeodataImport, ImportFileDrawsOnANewDrawingOrLeavesTheContentAsItWas)
{
  // The host's new document: one 120 x 90 mm label.
  TTestDocument fresh;
  fresh.Measure()->SetLabelSizeMM(120, 90);
  fresh.Measure()->SetPaperSizeMM(120, 90);
  QByteArray newDocument;
  {
    TZORBinaryWriter writer(&newDocument);
    fresh.WriteDocument(writer);
  }
  // The content: a line on the fixture's A4 sheet, one step to undo.
  fDoc.BeginUpdate(true);
  fDoc.AddBaseLine(0, 0, 10000, 10000);
  fDoc.EndUpdate();
  const QByteArray before = Record();
  const std::size_t undo = fDoc.UndoStack().size();
  const QString gpx = Write(QStringLiteral("w.gpx"), QStringLiteral("<gpx><wpt lat='10' lon='20'/></gpx>"));
  const QString gml = Gml(25830, QStringLiteral("440000 4474000 440200 4474000 440200 4474200"));
  const auto import = [&](const QString& aFile) {
    return fDoc.ImportFile(aFile, TZORMapProvider{}, TZORGMLMapTarget::gmtLayerBackground, newDocument);
  };

  const struct {
    QString file;
    GeoFakeDocument::Answer answer;
    QString message;
  } failures[] = {
      {Write(QStringLiteral("bad.gpx"), QStringLiteral("<gpx><wpt lat='95' lon='3'/></gpx>")),
       GeoFakeDocument::Answer::Pending, QStringLiteral("Invalid GPX coordinate: latitude=95 longitude=3")},
      {Gml(31467, QStringLiteral("1 1 2 1 2 2")), GeoFakeDocument::Answer::Pending,
       QStringLiteral("Unsupported GML coordinate system EPSG:31467")},
      {gpx, GeoFakeDocument::Answer::Fail, QStringLiteral("no map today")},
  };
  for (const auto& f : failures) {
    fDoc.fAnswer = f.answer;
    ExpectRefused([&] { import(f.file); }, f.message, before, undo);
  }

  // Drawn: the data alone, the map asked for the new sheet at 96 dpi, and
  // nothing to undo. Parcels and tracks alike.
  fDoc.fAnswer = GeoFakeDocument::Answer::Apply;
  for (const auto& [file, kind] : {std::pair{gpx, TZORItemType::itCircle}, std::pair{gml, TZORItemType::itPolygon}}) {
    const TZORImportResult result = import(file);
    EXPECT_TRUE(result.Drawn);
    EXPECT_TRUE(result.Replaced);
    ASSERT_EQ(fDoc.ItemsCount(), 1);
    EXPECT_EQ(fDoc.GetItem(1)->ItemType(), kind);
    EXPECT_EQ(fDoc.fWidth, 454);
    EXPECT_EQ(fDoc.fHeight, 340);
    EXPECT_EQ(fDoc.Measure()->GetSize(TZORMeasureType::mtPaperWidth, false), 120000);
    EXPECT_EQ(fDoc.EditorMode(), TZOREditorMode::emDrawing);
    EXPECT_TRUE(fDoc.IsUndoEmpty());
  }
}

}  // namespace
