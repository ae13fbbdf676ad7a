// The GML parcel and GPX track readers: their rules and every message.

#include "import/geo_text.h"
#include "import/gml_reader.h"
#include "import/gpx_reader.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include <sys/stat.h>

namespace {

QString GmlWith(const QString& aPosLists, const QString& aSrs = QStringLiteral("EPSG:25830"))
{
  return QStringLiteral("<gml:FeatureCollection><cp:Parcel gml:id='p'><gml:Polygon srsName=\"%1\">%2"
                        "</gml:Polygon></cp:Parcel></gml:FeatureCollection>")
      .arg(aSrs, aPosLists);
}

QString GeoErrorOf(const std::function<void()>& aRun)
{
  try {
    aRun();
  } catch (const EZORError& e) {
    return e.Message();
  }
  return QStringLiteral("<no error>");
}

TEST(GmlReader, EpsgFromEverySrsNameForm)
{
  struct Case {
    const char* text;
    std::int32_t epsg;
  } cases[] = {
      {"<a srsName=\"EPSG:25830\"/>", 25830},
      {"<a SRSNAME = 'urn:ogc:def:crs:EPSG::25830'/>", 25830},
      {"<a srsName=\"http://www.opengis.net/def/crs/EPSG/0/25830\"/>", 25830},
      {"<a srsName=\"urn:ogc:def:crs:OGC:1.3:CRS84\"/>", kGMLEPSGCRS84},
      {"<a srsName=\"CRS:84\"/>", kGMLEPSGCRS84},
      // the first srsName naming EPSG wins, even after a CRS84 one
      {"<a srsName=\"CRS84\"/><b srsName=\"EPSG:3857\"/><c srsName=\"EPSG:4326\"/>", 3857},
      {"<a srsName=\"local\"/>", 0},
      {"<a name=\"EPSG:4326\"/>", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectGMLEPSG(QString::fromUtf8(c.text)), c.epsg) << c.text;
}

TEST(GmlReader, RingsClosingPointsDimensionsAndBounds)
{
  TZORGMLData data;
  const QString text = GmlWith(QStringLiteral(
      "<gml:posList>0 0 10 0 10 5 0 5 0 0</gml:posList>"                         // closed square: 4 points
      "<posList srsDimension=\"2\">1 1 2 1 2 2 1 1</posList>"                     // closed triangle: 3 points
      "<gml:posList>\n 3 3\t4 4 3 3 </gml:posList>"                               // 3 points, last = first: kept
      "<gml:posList srsDimension='3'>1 2 100 3 4 100 5 -6 100</gml:posList>"      // heights ignored
      "<GML:POSLIST>7 8 9 10 11 12 13</GML:POSLIST>"                              // 7th value ignored
      "<gml:posList>1 2 3 4</gml:posList>"                                        // 2 points: skipped
      "<gml:posList dimension=\"1\">1 2 3 4 5 6</gml:posList>"                    // dimension 1: skipped
      "<gml:posList></gml:posList>"));
  ASSERT_TRUE(ParseGMLText(text, data));
  EXPECT_EQ(data.EPSG, 25830);
  ASSERT_EQ(data.Rings.size(), 5u);
  EXPECT_EQ(data.Rings[0].Points.size(), 4u);
  EXPECT_EQ(data.Rings[1].Points.size(), 3u);
  EXPECT_EQ(data.Rings[2].Points.size(), 3u);
  ASSERT_EQ(data.Rings[3].Points.size(), 3u);
  EXPECT_EQ(data.Rings[3].Points[1].X, 3);
  EXPECT_EQ(data.Rings[3].Points[2].Y, -6);
  ASSERT_EQ(data.Rings[4].Points.size(), 3u);
  EXPECT_EQ(data.Rings[4].Points[2].X, 11);
  EXPECT_EQ(data.MinX, 0);
  EXPECT_EQ(data.MinY, -6);
  EXPECT_EQ(data.MaxX, 11);
  EXPECT_EQ(data.MaxY, 12);
}

TEST(GmlReader, ErrorMessages)
{
  struct Case {
    QString text;
    const char* message;
  } cases[] = {
      {QStringLiteral("<gml:posList>0 0 1 0 1 1</gml:posList>"), "The GML does not declare an EPSG coordinate system"},
      {GmlWith(QStringLiteral("<gml:pos>0 0</gml:pos><gml:posList>1 2</gml:posList>")),
       "The GML does not contain polygon posList coordinates"},
      {GmlWith(QStringLiteral("<gml:posList>0 0 1 0 1,5 1</gml:posList>")),
       "Invalid coordinate in GML posList at point 3"},
      {GmlWith(QStringLiteral("<gml:posList>0 0 1 0 1 1</gml:posList><gml:posList>0 0 x 0 1 1</gml:posList>")),
       "Invalid coordinate in GML posList at point 2"},
      {GmlWith(QStringLiteral("<gml:posList>0 0 1 0 1 nan</gml:posList>")),
       "Invalid coordinate in GML posList at point 3"},
  };
  for (const Case& c : cases) {
    TZORGMLData data;
    EXPECT_EQ(GeoErrorOf([&] { ParseGMLText(c.text, data); }), QString::fromUtf8(c.message)) << c.text.toStdString();
    EXPECT_TRUE(data.Rings.empty());
  }
}

TEST(GeoReaderFiles, MissingFileAnsiTextAndByteOrderMark)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString missing = dir.filePath(QStringLiteral("none.gml"));
  TZORGMLData gml;
  TZORGPXData gpx;
  EXPECT_EQ(GeoErrorOf([&] { LoadGMLFile(missing, gml); }), QStringLiteral("GML file not found: ") + missing);
  EXPECT_EQ(GeoErrorOf([&] { LoadGPXFile(missing, gpx); }), QStringLiteral("GPX file not found: ") + missing);
  EXPECT_THROW(LoadGMLFile(missing, gml), EGeoFileNotFound);

  // Windows-1252 bytes (an "é" as 0xE9) are not UTF-8: the reader falls back.
  const QString ansi = dir.filePath(QStringLiteral("ansi.gml"));
  {
    QFile f(ansi);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<gml:Polygon srsName=\"EPSG:4326\" name=\"Parcela \xE9\"><gml:posList>40 -3 40.1 -3 40.1 -3.1"
            "</gml:posList></gml:Polygon>");
  }
  ASSERT_TRUE(LoadGMLFile(ansi, gml));
  EXPECT_EQ(gml.EPSG, 4326);
  EXPECT_EQ(gml.Rings.size(), 1u);

  const QString bom = dir.filePath(QStringLiteral("bom.gpx"));
  {
    QFile f(bom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF<gpx><wpt lat=\"1\" lon=\"2\"><name>Caf\xC3\xA9</name></wpt></gpx>");
  }
  ASSERT_TRUE(LoadGPXFile(bom, gpx));
  ASSERT_EQ(gpx.Waypoints.size(), 1u);
  EXPECT_EQ(gpx.Waypoints[0].Name, QStringLiteral("Caf\u00e9"));
}

TEST(GpxReader, TextRoutines)
{
  EXPECT_EQ(DecodeXmlEntities(QStringLiteral("  a &lt;b&gt; &quot;c&quot; &apos;d&apos; &amp;lt; &#65; ")),
            QStringLiteral("a <b> \"c\" 'd' &lt; &#65;"));
  EXPECT_EQ(ElementText(QStringLiteral("<x:name a='1'>A &amp; B</x:name><name>second</name>"), QStringLiteral("name")),
            QStringLiteral("A & B"));
  EXPECT_EQ(ElementText(QStringLiteral("<names>x</names>"), QStringLiteral("name")), QString());
  EXPECT_EQ(AttributeText(QStringLiteral(" lat='1.5' lon=\"2'5\""), QStringLiteral("lon")), QStringLiteral("2'5"));
  EXPECT_EQ(AttributeText(QStringLiteral(" xlat='1.5'"), QStringLiteral("lat")), QString());
  double v = 0;
  EXPECT_TRUE(TryParseInvariantFloat(QStringLiteral(" -1.25e2 "), v));
  EXPECT_EQ(v, -125);
  for (const char* bad : {"", "1,5", "1.2.3", "abc", "inf"})
    EXPECT_FALSE(TryParseInvariantFloat(QString::fromUtf8(bad), v)) << bad;
}

// Numbers are read without the locale's general reader where they are plain
// decimals: every answer must still be Qt's C-locale reading (group
// separators refused, infinities refused), to the last bit.
TEST(GpxReader, NumbersReadAsTheCLocaleReadsThem)
{
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  for (const char* text :
       {"0", "-0", "+7", "52.5186", "-122.084075", " 13.4050 ", "\t1e5\n", ".5", "-.5", "5.", "1E-7", "2.5e+3",
        "0.1", "0.30000000000000004", "179.99999999999997", "-90", "123456789012345678901234567890", "4.9e-324",
        "1e-400", "1e400", "-1e400", "1,5", "1,000.5", "1.2.3", "1e", "e5", ".", "-", "+", "+-1", "--1", "0x10",
        "1 2", "inf", "nan", "١٢", "1.5abc", "12345678901234567890123456789012345678901234567890123456789012345"}) {
    const QString s = QString::fromUtf8(text);
    bool ok = false;
    const double expected = c.toDouble(s.trimmed(), &ok);
    double value = -1;
    const bool read = TryParseInvariantFloat(s, value);
    EXPECT_EQ(read, ok && std::isfinite(expected)) << text;
    if (read) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected)) << text;
    }
  }
}

TEST(GpxReader, WaypointsRoutesTracksAndBounds)
{
  TZORGPXData data;
  ASSERT_TRUE(ParseGPXText(QStringLiteral(
                               "<?xml version='1.0'?><gpx:gpx version='1.1' xmlns:gpx='x'>"
                               "<metadata><name>file</name></metadata>"
                               "<TRK><name>Walk</name><trkseg>"
                               "<trkpt lat='40.0' lon='-3.0'><ele>12.5</ele><time>2024-01-01T10:00:00Z</time></trkpt>"
                               "<gpx:trkpt lat='40.1' lon='-3.1'><ele></ele></gpx:trkpt>"
                               "<trkpt lat='40.2' lon='-3.2'><ele>high</ele></trkpt></trkseg>"
                               "<trkseg><trkpt lat='41' lon='-3'/><trkpt lat='41.1' lon='-3'/><trkpt lat='41.2' "
                               "lon='-3'/></trkseg></TRK>"
                               "<rte><rtept lat='39' lon='-4'><name>first point</name></rtept>"
                               "<rtept lat='39.5' lon='-4'/><name>Route</name></rte>"
                               "<rte><name>lonely</name><rtept lat='-10' lon='5'/></rte>"
                               "<wpt lat='38.5' lon='-2' /><wpt lat=\"38\" lon=\"-2.5\"><name>Inn &amp; bar</name></wpt>"
                               "</gpx:gpx>"),
                           data));
  ASSERT_EQ(data.Paths.size(), 3u);
  EXPECT_EQ(data.Paths[0].Kind, TZORGPXPathKind::gpkRoute);
  EXPECT_EQ(data.Paths[0].Name, QStringLiteral("first point"));  // the first name anywhere in the route
  EXPECT_EQ(data.Paths[1].Kind, TZORGPXPathKind::gpkTrack);
  EXPECT_EQ(data.Paths[1].Name, QStringLiteral("Walk"));
  EXPECT_EQ(data.Paths[2].Name, QStringLiteral("Walk"));
  ASSERT_EQ(data.Paths[1].Points.size(), 3u);
  const TZORGPXPoint& p0 = data.Paths[1].Points[0];
  EXPECT_TRUE(p0.HasElevation);
  EXPECT_EQ(p0.Elevation, 12.5);
  EXPECT_EQ(p0.Time, QStringLiteral("2024-01-01T10:00:00Z"));
  EXPECT_FALSE(data.Paths[1].Points[1].HasElevation);
  EXPECT_FALSE(data.Paths[1].Points[2].HasElevation);
  ASSERT_EQ(data.Waypoints.size(), 2u);
  EXPECT_TRUE(data.Waypoints[0].Name.isEmpty());
  EXPECT_EQ(data.Waypoints[1].Name, QStringLiteral("Inn & bar"));
  // The dropped one-point route still widens the bounds.
  EXPECT_EQ(data.MinLatitude, -10);
  EXPECT_EQ(data.MaxLatitude, 41.2);
  EXPECT_EQ(data.MinLongitude, -4);
  EXPECT_EQ(data.MaxLongitude, 5);
}

TEST(GpxReader, ErrorMessages)
{
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"<kml><wpt lat='1' lon='2'/></kml>", "The file does not contain a GPX document"},
      {"<gpx><wpt lat='1'/></gpx>", "Invalid coordinate in GPX waypoint"},
      {"<gpx><trk><trkseg><trkpt lat='north' lon='2'/></trkseg></trk></gpx>", "Invalid coordinate in GPX trkpt"},
      {"<gpx><rte><rtept lat='1' lon=''/></rte></gpx>", "Invalid coordinate in GPX rtept"},
      {"<gpx><trk><trkseg><trkpt lat='91' lon=' 2.50'/></trkseg></trk></gpx>",
       "Invalid GPX coordinate: latitude=91 longitude=2.50"},
      {"<gpx><wpt lat='0' lon='-180.5'/></gpx>", "Invalid GPX coordinate: latitude=0 longitude=-180.5"},
      {"<gpx><rte><rtept lat='1' lon='2'/></rte></gpx>", "The GPX does not contain tracks, routes or waypoints"},
      {"<gpx></gpx>", "The GPX does not contain tracks, routes or waypoints"},
  };
  for (const Case& c : cases) {
    TZORGPXData data;
    EXPECT_EQ(GeoErrorOf([&] { ParseGPXText(QString::fromUtf8(c.text), data); }), QString::fromUtf8(c.message))
        << c.text;
  }
  // Both bounds themselves are allowed.
  TZORGPXData data;
  EXPECT_TRUE(ParseGPXText(QStringLiteral("<gpx><wpt lat='-90' lon='180'/></gpx>"), data));
}

// ---------------------------------------------------------------- files

TEST(GeoReaderFiles, OnlyRegularFilesWithinTheSizeLimitAreRead)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A FIFO would block the read for ever, /dev/zero fill memory until it ran out.
  const QString fifo = dir.filePath(QStringLiteral("pipe.gpx"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString zero = dir.filePath(QStringLiteral("zero.gml"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
  const QString folder = dir.filePath(QStringLiteral("folder.gml"));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.gml")));
  // One byte over the limit, sparse: nothing is written to the disk.
  const QString huge = dir.filePath(QStringLiteral("huge.gpx"));
  {
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(kMaxGeoFileBytes + 1));
  }
  const QString notRegular = QStringLiteral("\": it is not a regular file");
  const struct {
    QString file, message;
  } cases[] = {
      {fifo, notRegular},
      {zero, notRegular},
      {folder, notRegular},
      {huge, QStringLiteral("\": it has 268435457 bytes, more than the 256 MB a GML or GPX file may have")},
  };
  for (const auto& c : cases) {
    const QString expected = QStringLiteral("Cannot read \"") + c.file + c.message;
    TZORGMLData gml;
    TZORGPXData gpx;
    EXPECT_EQ(GeoErrorOf([&] { LoadGMLFile(c.file, gml); }), expected);
    EXPECT_EQ(GeoErrorOf([&] { LoadGPXFile(c.file, gpx); }), expected);
    EXPECT_THROW(LoadGPXFile(c.file, gpx), EZORReadError);
  }
}

}  // namespace
