// Reading GPX tracks and GML parcels, and importing them onto a map with
// the composition faked: 10,000, 40,000 and 160,000 GPX points and 1,000,
// 4,000 and 16,000 GML parcels. Goal: linear, and 160,000 GPX points read
// and projected in under a second.
//
// The readers' scans on files of many small elements and on damaged files:
// GPX of 1,000, 10,000 and 100,000 track segments (goal: linear, 100,000 in
// well under 5 s), and GPX and GML files of 1,000 to 256,000 unclosed point
// or posList tags (goal: the error in time proportional to the file).
//
// GPX files of 10,000, 40,000 and 160,000 waypoints imported (each one a
// circle): goal linear.

#include "growth.h"
#include "document/measure.h"
#include "foundation/errors.h"
#include "import/gml_reader.h"
#include "import/gpx_reader.h"
#include "support/test_document.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The map is never requested: the import ends in its pending state.
class GeoBenchDocument : public TTestDocument {
public:
  void ComposeImage(const QString&, const QString&, std::int32_t, std::int32_t, std::int32_t) override {}
};

QString GeoBenchGpx(int aPoints)
{
  QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><name>bench</name><trkseg>\n");
  // Segments of 10,000 points: one polyline holds at most 32,767.
  for (int i = 0; i < aPoints; ++i) {
    if (i > 0 && i % 10000 == 0) text += QStringLiteral("</trkseg><trkseg>\n");
    text += QStringLiteral("<trkpt lat=\"%1\" lon=\"%2\"><ele>%3</ele><time>2024-01-01T10:00:00Z</time></trkpt>\n")
                .arg(40.0 + (i % 1000) * 1e-5, 0, 'f', 7)
                .arg(-3.7 + (i / 1000) * 1e-4, 0, 'f', 7)
                .arg(600 + i % 50);
  }
  return text + QStringLiteral("</trkseg></trk></gpx>\n");
}

QString GeoBenchGml(int aParcels)
{
  QString text = QStringLiteral("<gml:FeatureCollection srsName=\"EPSG:25830\">\n");
  for (int i = 0; i < aParcels; ++i) {
    const double x = 440000 + (i % 100) * 30.0, y = 4474000 + (i / 100) * 30.0;
    text += QStringLiteral("<gml:Polygon><gml:posList>%1 %2 %3 %2 %3 %4 %1 %4 %1 %2</gml:posList></gml:Polygon>\n")
                .arg(x, 0, 'f', 2)
                .arg(y, 0, 'f', 2)
                .arg(x + 20, 0, 'f', 2)
                .arg(y + 20, 0, 'f', 2);
  }
  return text + QStringLiteral("</gml:FeatureCollection>\n");
}

QString GeoBenchWaypoints(int aPoints)
{
  QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\">\n");
  for (int i = 0; i < aPoints; ++i)
    text += QStringLiteral("<wpt lat=\"%1\" lon=\"%2\"><name>W%3</name></wpt>\n")
                .arg(40.0 + (i % 1000) * 1e-5, 0, 'f', 7)
                .arg(-3.7 + (i / 1000) * 1e-4, 0, 'f', 7)
                .arg(i);
  return text + QStringLiteral("</gpx>\n");
}

QString GeoBenchSegments(int aSegments)
{
  QString text = QStringLiteral("<gpx version=\"1.1\"><trk><name>bench</name>\n");
  for (int i = 0; i < aSegments; ++i)
    text += QStringLiteral("<trkseg><trkpt lat=\"40.%1\" lon=\"-3.7\"/><trkpt lat=\"40.%1\" lon=\"-3.6\"/></trkseg>\n")
                .arg(i % 1000, 3, 10, QLatin1Char('0'));
  return text + QStringLiteral("</trk></gpx>\n");
}

// A valid waypoint, then aTags opening tags that are never closed.
QString GeoBenchUnclosed(int aTags, bool aGml)
{
  QString text = aGml ? QStringLiteral("<gml:Polygon srsName=\"EPSG:25830\"><gml:posList>0 0 1 0 1 1</gml:posList>\n")
                      : QStringLiteral("<gpx><wpt lat=\"1\" lon=\"2\"/>\n");
  for (int i = 0; i < aTags; ++i)
    text += aGml ? QStringLiteral("<gml:posList>0 0 1 0 1 1\n") : QStringLiteral("<wpt lat=\"1\" lon=\"2\">\n");
  return text + (aGml ? QStringLiteral("</gml:Polygon>\n") : QStringLiteral("</gpx>\n"));
}

QString GeoBenchFile(const QTemporaryDir& aDir, const QString& aName, const QString& aText)
{
  const QString path = aDir.filePath(aName);
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(aText.toUtf8());
  return path;
}

// Reads aMake(n) for n = aUnit × the scale, the time counted per unit.
void GeoBenchParseGpx(benchmark::State& state, int aUnit, QString (*aMake)(int), const std::string& aKey)
{
  const int n = aUnit * static_cast<int>(state.range(0));
  const QString text = aMake(n);
  TGrowth growth;
  for (auto _ : state) {
    TZORGPXData data;
    growth.Start();
    benchmark::DoNotOptimize(ParseGPXText(text, data));
    growth.Stop(n);
  }
  growth.Report(state, aKey);
}

void BM_GpxRead(benchmark::State& state) { GeoBenchParseGpx(state, 10000, GeoBenchGpx, "gpx_read"); }

void BM_GpxSegments(benchmark::State& state) { GeoBenchParseGpx(state, 1000, GeoBenchSegments, "gpx_segments"); }

// The time to the answer, whether an error (a sound reader) or a read that
// passes the tags over.
template <typename Parse>
void GeoBenchUnclosedRun(benchmark::State& state, bool aGml, const std::string& aKey, Parse aParse)
{
  const int n = 1000 * static_cast<int>(state.range(0));
  const QString text = GeoBenchUnclosed(n, aGml);
  TGrowth growth;
  for (auto _ : state) {
    growth.Start();
    try {
      aParse(text);
    } catch (const EZORError&) {
    }
    growth.Stop(n);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  growth.Report(state, aKey);
}

void BM_GpxUnclosed(benchmark::State& state)
{
  GeoBenchUnclosedRun(state, false, "gpx_unclosed", [](const QString& aText) {
    TZORGPXData data;
    ParseGPXText(aText, data);
  });
}

void BM_GmlUnclosed(benchmark::State& state)
{
  GeoBenchUnclosedRun(state, true, "gml_unclosed", [](const QString& aText) {
    TZORGMLData data;
    ParseGMLText(aText, data);
  });
}

void GeoBenchImportGpx(benchmark::State& state, QString (*aMake)(int), const std::string& aKey)
{
  const int n = 10000 * static_cast<int>(state.range(0));
  QTemporaryDir dir;
  const QString path = GeoBenchFile(dir, QStringLiteral("bench.gpx"), aMake(n));
  TGrowth growth;
  for (auto _ : state) {
    GeoBenchDocument doc;
    doc.Measure()->SetPaperSizeMM(297, 210);
    growth.Start();
    benchmark::DoNotOptimize(doc.LoadFromGPX(path, 0, TZORMapProvider{}, TZORGMLMapTarget::gmtLayerBackground));
    growth.Stop(n);
  }
  growth.Report(state, aKey);
}

void BM_GpxImport(benchmark::State& state) { GeoBenchImportGpx(state, GeoBenchGpx, "gpx_import"); }

void BM_GpxWaypointImport(benchmark::State& state)
{
  GeoBenchImportGpx(state, GeoBenchWaypoints, "gpx_waypoint_import");
}

void BM_GmlImport(benchmark::State& state)
{
  const int n = 1000 * static_cast<int>(state.range(0));
  QTemporaryDir dir;
  const QString path = GeoBenchFile(dir, QStringLiteral("bench.gml"), GeoBenchGml(n));
  TGrowth growth;
  for (auto _ : state) {
    GeoBenchDocument doc;
    doc.Measure()->SetPaperSizeMM(297, 210);
    growth.Start();
    benchmark::DoNotOptimize(doc.LoadFromGML(path, 18, TZORMapProvider{}, TZORGMLMapTarget::gmtLayerBackground));
    growth.Stop(n);
  }
  growth.Report(state, "gml_import");
}

}  // namespace

BENCHMARK(BM_GpxRead)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpxSegments)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpxUnclosed)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GmlUnclosed)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpxImport)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpxWaypointImport)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GmlImport)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
