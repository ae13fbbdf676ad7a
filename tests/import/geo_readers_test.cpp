// The GML parcel and GPX track readers: their rules and every message, large
// and damaged files, and the readers held against the patterns their search
// is defined by.

#include "import/geo_text.h"
#include "import/gml_reader.h"
#include "import/gpx_reader.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include <sys/stat.h>

namespace {

// Checks the GML and GPX readers in two ways: hand-written texts with exact expected results, and
// generated texts whose results are held against a second reading made with regular expressions.
// In the first half GeoErrorOf turns a thrown EZORError into its message, so errors are compared
// as strings. In the second half TGeoTextMaker writes a text, GeoReadGml or GeoReadGpx renders the
// reader's result as one string, and GeoRefGml or GeoRefGpx renders the reference in the same
// form. Both sides call DecodeXmlEntities and TryParseInvariantFloat, so an error in those two
// would cancel out there and has to be caught by their own tests.
QString GmlWith(const QString& aPosLists, const QString& aSrs = QStringLiteral("EPSG:25830"))
{
  // The wrapper holds no line break, so a line number in an error message counts just the breaks
  // inside aPosLists, starting at 1. Both values go into one arg call, which keeps a "%" in the
  // first from being taken as a place marker for the second.
  return QStringLiteral("<gml:FeatureCollection><cp:Parcel gml:id='p'><gml:Polygon srsName=\"%1\">%2"
                        "</gml:Polygon></cp:Parcel></gml:FeatureCollection>")
      .arg(aSrs, aPosLists);
}

// Catches EZORError alone, so an exception of another type escapes and fails the test instead of
// being compared as text. The answer for a run without an error is a string no reader message
// equals, which lets one comparison cover success and failure.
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
  // The code is the number after the last ":" or "/" of a value that names EPSG, so
  // "urn:ogc:def:crs:EPSG::25830" and ".../EPSG/0/25830" both give 25830. Zero stands for no
  // coordinate system found, and an attribute other than srsName does not count.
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
  // A long srsName naming no code hides nothing after it, nor does a long
  // run of "EPSG" before the code in the same value.
  const QString epsgs = QStringLiteral("EPSG").repeated(3000);
  EXPECT_EQ(DetectGMLEPSG(QStringLiteral("<a srsName=\"%1\"/><b srsName=\"EPSG:25830\"/>").arg(epsgs)), 25830);
  // The value is 12,000 letters followed by ":4326". Here the final "EPSG" is directly followed by
  // the code, and the earlier repeats must not stop the search before it gets there.
  EXPECT_EQ(DetectGMLEPSG(QStringLiteral("<a srsName=\"%1:4326\"/>").arg(epsgs)), 4326);
  // A value that names EPSG without a code does not count as an EPSG answer, so the CRS84 name
  // that follows is still used.
  EXPECT_EQ(DetectGMLEPSG(QStringLiteral("<a srsName=\"%1\"/><b srsName='CRS84'/>").arg(epsgs)), kGMLEPSGCRS84);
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
  // Eight posLists go in and five rings come out. The two-point, one-dimensional and empty ones
  // are passed over without an error, so the indexes below count kept rings, not posLists.
  ASSERT_EQ(data.Rings.size(), 5u);
  EXPECT_EQ(data.Rings[0].Points.size(), 4u);
  EXPECT_EQ(data.Rings[1].Points.size(), 3u);
  // A closing point is removed from rings of four or more points. Here "3 3 4 4 3 3" has three,
  // and dropping the last would leave two, which is no polygon.
  EXPECT_EQ(data.Rings[2].Points.size(), 3u);
  ASSERT_EQ(data.Rings[3].Points.size(), 3u);
  EXPECT_EQ(data.Rings[3].Points[1].X, 3);
  // With srsDimension 3 each point takes three values and uses the first two, so "5 -6 100" gives
  // X 5 and Y -6.
  EXPECT_EQ(data.Rings[3].Points[2].Y, -6);
  ASSERT_EQ(data.Rings[4].Points.size(), 3u);
  // Seven values at two a point make 7 / 2 = 3 points; the third is 11 12 and the 13 is left over.
  EXPECT_EQ(data.Rings[4].Points[2].X, 11);
  // The bounds run over all kept rings: X 0 comes from the square, Y -6 from the ring with
  // heights, and 11 and 12 from the last ring. If the heights of 100 were read as coordinates, the
  // maxima would show it.
  EXPECT_EQ(data.MinX, 0);
  EXPECT_EQ(data.MinY, -6);
  EXPECT_EQ(data.MaxX, 11);
  EXPECT_EQ(data.MaxY, 12);
}

TEST(GmlReader, ErrorMessages)
{
  // The first text has sound coordinates but no srsName, so it must fail on the coordinate system.
  // Point numbers start at 1 and restart with each posList: in the fourth case the "x" follows
  // three good points of another ring and is still reported as point 2. A decimal comma and "nan"
  // are refused like letters.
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
    // In the fourth case a complete ring comes before the bad one, and even that ring must not be
    // left in the caller's data after the error.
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
  // The message alone does not fix the type. Callers can tell a missing file from other failures
  // by EGeoFileNotFound, which has to remain an EZORError for GeoErrorOf above to catch it.
  EXPECT_THROW(LoadGMLFile(missing, gml), EGeoFileNotFound);

  // Windows-1252 bytes (an "é" as 0xE9) are not UTF-8: the reader falls back.
  const QString ansi = dir.filePath(QStringLiteral("ansi.gml"));
  {
    // The inner block closes the file before the reader opens it; without that the bytes could
    // still sit in the write buffer.
    QFile f(ansi);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<gml:Polygon srsName=\"EPSG:4326\" name=\"Parcela \xE9\"><gml:posList>40 -3 40.1 -3 40.1 -3.1"
            "</gml:posList></gml:Polygon>");
  }
  ASSERT_TRUE(LoadGMLFile(ansi, gml));
  // The byte that is not UTF-8 stands before the posList, so finding both the code and the ring
  // shows that the text after it is read too.
  EXPECT_EQ(gml.EPSG, 4326);
  EXPECT_EQ(gml.Rings.size(), 1u);

  const QString bom = dir.filePath(QStringLiteral("bom.gpx"));
  {
    QFile f(bom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A hex escape in C++ takes in all hex digits that follow it. "\xBF" and "\xA9" are each
    // followed by "<", which ends them; a letter from a to f in that place would change the byte.
    f.write("\xEF\xBB\xBF<gpx><wpt lat=\"1\" lon=\"2\"><name>Caf\xC3\xA9</name></wpt></gpx>");
  }
  ASSERT_TRUE(LoadGPXFile(bom, gpx));
  ASSERT_EQ(gpx.Waypoints.size(), 1u);
  EXPECT_EQ(gpx.Waypoints[0].Name, QStringLiteral("Caf\u00e9"));
}

TEST(GpxReader, TextRoutines)
{
  // Entities are decoded in one pass: "&amp;lt;" becomes "&lt;" and is not decoded again into "<".
  // Numeric references such as "&#65;" stay as they are, and blanks at both ends are trimmed.
  EXPECT_EQ(DecodeXmlEntities(QStringLiteral("  a &lt;b&gt; &quot;c&quot; &apos;d&apos; &amp;lt; &#65; ")),
            QStringLiteral("a <b> \"c\" 'd' &lt; &#65;"));
  EXPECT_EQ(ElementText(QStringLiteral("<x:name a='1'>A &amp; B</x:name><name>second</name>"), QStringLiteral("name")),
            QStringLiteral("A & B"));
  // The name must end where the searched name ends, so "names" is not "name". Not found and found
  // empty both compare equal to an empty string.
  EXPECT_EQ(ElementText(QStringLiteral("<names>x</names>"), QStringLiteral("name")), QString());
  // The value ends at the same kind of quote that opened it, so the apostrophe in "2'5" is part of
  // the value.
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
  // Without this option the C locale accepts commas as group separators and would read "1,000.5"
  // as 1000.5, while the reader has to refuse it.
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  // The list goes past what a simple digit loop can do exactly: 0.30000000000000004 needs 17
  // digits, 123456789012345678901234567890 exceeds 64 bits, and 4.9e-324 is the smallest double
  // above zero. Signs, dots and exponents standing alone must be judged as Qt judges them.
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
    // The finite test covers texts such as "1e400" and "inf": whatever Qt reports for them, the
    // reader must refuse a number that is not finite.
    EXPECT_EQ(read, ok && std::isfinite(expected)) << text;
    if (read) {
      // Comparing the bits tells -0 from 0, which == does not, and shows a result that is off by
      // one in the last place.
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
  // Three paths are one route and two track segments. The second route has a single point and is
  // dropped. Routes come first although the track stands before them in the text.
  ASSERT_EQ(data.Paths.size(), 3u);
  EXPECT_EQ(data.Paths[0].Kind, TZORGPXPathKind::gpkRoute);
  EXPECT_EQ(data.Paths[0].Name, QStringLiteral("first point"));  // the first name anywhere in the route
  EXPECT_EQ(data.Paths[1].Kind, TZORGPXPathKind::gpkTrack);
  EXPECT_EQ(data.Paths[1].Name, QStringLiteral("Walk"));
  // Each trkseg becomes a path of its own and carries the name of its track, so two paths are
  // called "Walk".
  EXPECT_EQ(data.Paths[2].Name, QStringLiteral("Walk"));
  ASSERT_EQ(data.Paths[1].Points.size(), 3u);
  const TZORGPXPoint& p0 = data.Paths[1].Points[0];
  EXPECT_TRUE(p0.HasElevation);
  EXPECT_EQ(p0.Elevation, 12.5);
  EXPECT_EQ(p0.Time, QStringLiteral("2024-01-01T10:00:00Z"));
  // An empty ele and one holding "high" leave the point without an elevation. Neither is an error,
  // unlike a bad lat or lon.
  EXPECT_FALSE(data.Paths[1].Points[1].HasElevation);
  EXPECT_FALSE(data.Paths[1].Points[2].HasElevation);
  ASSERT_EQ(data.Waypoints.size(), 2u);
  // A waypoint without a name of its own stays unnamed and does not pick up the name in the
  // metadata.
  EXPECT_TRUE(data.Waypoints[0].Name.isEmpty());
  EXPECT_EQ(data.Waypoints[1].Name, QStringLiteral("Inn & bar"));
  // The dropped one-point route still widens the bounds.
  EXPECT_EQ(data.MinLatitude, -10);
  // 41.2 is the last point of the second segment and, below, -4 comes from the first route, so the
  // bounds take in routes and tracks together.
  EXPECT_EQ(data.MaxLatitude, 41.2);
  EXPECT_EQ(data.MinLongitude, -4);
  EXPECT_EQ(data.MaxLongitude, 5);
}

TEST(GpxReader, ErrorMessages)
{
  // Waypoints are called "waypoint" in the coordinate message, while track and route points are
  // called by their element name. The range message shows the attribute's text and not the number:
  // " 2.50" appears as 2.50, trimmed but with its last zero. A route of one point counts as
  // nothing found.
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
  // A regular-file test has to come before the file is opened, since opening a FIFO for reading
  // waits for a writer and this one has none. The call is POSIX, as is /dev/zero below.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString zero = dir.filePath(QStringLiteral("zero.gml"));
  // The link itself sits in a normal folder; the answer has to come from what it points to, which
  // is a character device.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
  const QString folder = dir.filePath(QStringLiteral("folder.gml"));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.gml")));
  // One byte over the limit, sparse: nothing is written to the disk.
  const QString huge = dir.filePath(QStringLiteral("huge.gpx"));
  {
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 256 MB here means 256 * 1024 * 1024 = 268435456 bytes, so the size in the expected message
    // is 268435457.
    ASSERT_TRUE(f.resize(kMaxGeoFileBytes + 1));
  }
  // The fragment begins with the quote that closes the path, because the expected text is put
  // together as: Cannot read, quote, path, fragment.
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
    // EZORReadError is checked apart from the text, since GeoErrorOf accepts any EZORError. Both
    // readers give the same messages, so the rule does not depend on the format.
    EXPECT_THROW(LoadGPXFile(c.file, gpx), EZORReadError);
  }
}

// ---------------------------------------------------------------- large and damaged files

// aPoints UTM points written as a surveyor writes them ("440012.125
// 4474003.375 "), eastings from 440000 + aFrom, with a height each when
// aHeights: some 23 or 29 characters a point.
QString GeoRingText(int aPoints, int aFrom, bool aHeights = false)
{
  // At most 24 characters of coordinates a point without heights, and 29 or 30 with them, fit the
  // reserve of 30. Eastings grow by one a point, so the first and last points differ and no
  // closing point is dropped from the counts. The fractions .125 and .375 are exact in binary,
  // which allows the bounds to be compared with ==.
  QByteArray text;
  text.reserve(aPoints * 30);
  for (int i = 0; i < aPoints; ++i) {
    text.append(QByteArray::number(440000 + aFrom + i)).append(".125 ");
    text.append(QByteArray::number(4474000 + i % 7)).append(".375 ");
    if (aHeights) text.append("650.5 ");
  }
  return QString::fromLatin1(text);
}

// Elements far beyond what a pattern engine's backtracking limit allows (ten
// million steps, a step a character) are read whole, as large files of real
// data are.
TEST(GmlReader, LargeRingsAreReadWhole)
{
  // 440,000 points with heights at 29 characters make 12.8 million characters, and a million
  // points without heights make over 23 million. The small rings before and after the large one
  // show that reading starts and resumes at the right places. The greatest easting is that of the
  // last point: 440000 + 999999 + 0.125.
  const struct {
    QString posLists;
    std::vector<std::size_t> sizes;
    double maxX;
  } cases[] = {
      {QStringLiteral("<gml:posList srsDimension='3'>%1</gml:posList>").arg(GeoRingText(440000, 0, true)),
       {440000},
       439999.125 + 440000},
      {QStringLiteral("<gml:posList>%1</gml:posList>\n<gml:posList srsDimension='2'>\n%2</gml:posList>\n"
                      "<gml:posList>%3</gml:posList>")
           .arg(GeoRingText(4, -10), GeoRingText(1000000, 0), GeoRingText(3, 5)),
       {4, 1000000, 3},
       999999.125 + 440000},
  };
  for (const auto& c : cases) {
    TZORGMLData data;
    ASSERT_TRUE(ParseGMLText(GmlWith(c.posLists), data));
    ASSERT_EQ(data.Rings.size(), c.sizes.size());
    for (std::size_t r = 0; r < c.sizes.size(); ++r) EXPECT_EQ(data.Rings[r].Points.size(), c.sizes[r]) << r;
    EXPECT_EQ(data.MaxX, c.maxX);
    // Northings cycle through 4474000 + i % 7, so the greatest is 4474006.375 once a ring has
    // seven points.
    EXPECT_EQ(data.MaxY, 4474006.375);
  }
}

TEST(GpxReader, LargeElementsAndManyElementsAreReadWhole)
{
  const QString large = QStringLiteral("a long way ").repeated(1000000);  // 11 MB
  // A large description before a waypoint's name, and a waypoint after it.
  {
    const QString text = QStringLiteral("<gpx><wpt lat='1' lon='2'><desc>%1</desc><name>first</name></wpt>"
                                        "<wpt lat='3' lon='4'><name>second</name></wpt></gpx>")
                             .arg(large);
    TZORGPXData data;
    ASSERT_TRUE(ParseGPXText(text, data));
    ASSERT_EQ(data.Waypoints.size(), 2u);
    EXPECT_EQ(data.Waypoints[0].Name, QStringLiteral("first"));
    EXPECT_EQ(data.Waypoints[1].Name, QStringLiteral("second"));
  }
  // A track point with large extensions amid its track, and a track of
  // 100,000 segments of two points.
  const auto track = [](int aSegments, const QString& aPoints) {
    QString text = QStringLiteral("<gpx><trk><name>t</name>\n");
    for (int s = 0; s < aSegments; ++s) text += QStringLiteral("<trkseg>%1</trkseg>\n").arg(aPoints);
    return text + QStringLiteral("</trk></gpx>");
  };
  const QString point = QStringLiteral("<trkpt lat='45.5' lon='7.25'><ele>800</ele></trkpt>");
  // The first track has 2 + 1 + 2 = 5 points, the large one in the middle and without an ele. The
  // second has 100,000 segments and so gives 100,000 paths.
  const struct {
    int segments, points;
    QString text;
  } tracks[] = {
      {1, 5,
       track(1, point.repeated(2) + QStringLiteral("<trkpt lat='45' lon='7'><extensions>%1</extensions></trkpt>").arg(large) +
                    point.repeated(2))},
      {100000, 2, track(100000, point.repeated(2))},
  };
  for (const auto& t : tracks) {
    TZORGPXData data;
    ASSERT_TRUE(ParseGPXText(t.text, data));
    ASSERT_EQ(data.Paths.size(), static_cast<std::size_t>(t.segments));
    EXPECT_EQ(data.Paths.back().Points.size(), static_cast<std::size_t>(t.points));
    // The final point is one of those written after the large extensions, so its elevation shows
    // that reading went on correctly past them.
    EXPECT_EQ(data.Paths.back().Points.back().Elevation, 800);
  }
}

// An element that is opened and never closed is an error naming it and its
// line, never a part of the file silently passed over; an empty "<x/>"
// holds nothing to lose.
TEST(GeoReaders, UnclosedElementsAreErrors)
{
  const QString ring = QStringLiteral("<gml:posList>0 0 1 0 1 1</gml:posList>");
  // An empty message means that reading must succeed. In the second case the opening tag has no
  // ">" of its own and takes the one of the wrapper's next tag. In the third, the first element
  // runs to the only closing tag, so its seventh value is "<gml:posList>0", the X of point 4.
  const struct {
    QString gml;
    const char* message;
  } gmlCases[] = {
      {ring + QStringLiteral("\n<gml:posList>0 0 2 0 2 2 0 0"), "The GML posList element at line 2 is not closed"},
      {ring + QStringLiteral("\n\n<gml:posList srsDimension='2'"), "The GML posList element at line 3 is not closed"},
      {QStringLiteral("<gml:posList>0 0 2 0 2 2\n") + ring,
       "Invalid coordinate in GML posList at point 4"},  // runs to the first closing tag
      {ring + QStringLiteral("<gml:posList/>"), ""},
  };
  for (const auto& c : gmlCases) {
    TZORGMLData data;
    const QString error = GeoErrorOf([&] { ParseGMLText(GmlWith(c.gml), data); });
    EXPECT_EQ(error, *c.message ? QString::fromUtf8(c.message) : QStringLiteral("<no error>")) << c.gml.toStdString();
  }

  const QString point = QStringLiteral("<trkpt lat='1' lon='2'/>");
  // The line named is that of the opening tag, not the place where the reader gives up. The cases
  // cover each level, from gpx children down to a name inside a waypoint, since an element's
  // content is searched in its turn.
  const struct {
    QString gpx;
    const char* message;
  } gpxCases[] = {
      {QStringLiteral("<gpx>\n<wpt lat='1' lon='2'>\n<wpt lat='1' lon='3'/></gpx>"),
       "The GPX wpt element at line 2 is not closed"},
      {QStringLiteral("<gpx><trk><trkseg>") + point + QStringLiteral("\n<trkpt lat='1' lon='3'></trkseg></trk></gpx>"),
       "The GPX trkpt element at line 2 is not closed"},
      {QStringLiteral("<gpx><rte>\n\n<rtept lat='1' lon='2'/><rtept lat='1' lon='3'></rte></gpx>"),
       "The GPX rtept element at line 3 is not closed"},
      {QStringLiteral("<gpx><trk>\n<trkseg>") + point + point + QStringLiteral("</trk></gpx>"),
       "The GPX trkseg element at line 2 is not closed"},
      {QStringLiteral("<gpx><wpt lat='1' lon='2'/>\n<trk><trkseg>") + point + point + QStringLiteral("</trkseg></gpx>"),
       "The GPX trk element at line 2 is not closed"},
      {QStringLiteral("<gpx><wpt lat='1' lon='2'/>\n<rte><rtept lat='1' lon='2'/></gpx>"),
       "The GPX rte element at line 2 is not closed"},
      {QStringLiteral("<gpx><wpt lat='1' lon='2'><name>A</wpt></gpx>"), "The GPX name element at line 1 is not closed"},
      // A point opened again before it is closed: the pattern would take the
      // second into the first and lose it.
      {QStringLiteral("<gpx><trk><trkseg>\n<trkpt lat='1' lon='2'><ele>5</ele>\n<trkpt lat='3' lon='4'>"
                      "<ele>6</ele></trkpt>") + point + QStringLiteral("</trkseg></trk></gpx>"),
       "The GPX trkpt element at line 2 is not closed"},
      {QStringLiteral("<gpx><rte>\n\n<RTEPT lat='1' lon='2'><name>a</name><gpx:rtept lat='3' lon='4'/></rtept>"
                      "<rtept lat='5' lon='6'/></rte></gpx>"),
       "The GPX rtept element at line 3 is not closed"},
      {QStringLiteral("<gpx>\n<wpt lat='1' lon='2'><name>A</name>\n<wpt lat='3' lon='4'><name>B</name></wpt></gpx>"),
       "The GPX wpt element at line 2 is not closed"},
      // Names that only begin like the point's are other elements.
      {QStringLiteral("<gpx><wpt lat='1' lon='2'><wptx/><wpt_note>n</wpt_note></wpt></gpx>"), ""},
      {QStringLiteral("<gpx><wpt lat='1' lon='2' </gpx>"), "The GPX wpt element at line 1 is not closed"},
      {QStringLiteral("<gpx><rte/><trk><trkseg/><name/></trk><wpt lat='1' lon='2'/></gpx>"), ""},
  };
  for (const auto& c : gpxCases) {
    TZORGPXData data;
    const QString error = GeoErrorOf([&] { ParseGPXText(c.gpx, data); });
    EXPECT_EQ(error, *c.message ? QString::fromUtf8(c.message) : QStringLiteral("<no error>")) << c.gpx.toStdString();
  }
}

// ---------------------------------------------------------------- the readers against their patterns
//
// What the readers find is defined by regular expressions: an element
// "<(?:\w+:)?NAME\b[^>]*>(.*?)</(?:\w+:)?NAME\s*>", a point element that may
// also close itself, an attribute "\bNAME\s*=\s*(["'])(.*?)\1", an srsName
// naming EPSG or CRS84. The readers scan instead, in one pass, so that no
// backtracking limit is ever reached; here both read thousands of small
// generated texts, and every answer (or error) must be the patterns' own.
// Only where the reader finds an element never closed, which the patterns
// pass over, it answers with its error instead.

constexpr auto kGeoRefOptions = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

// Each pattern compiled once.
const QRegularExpression& GeoRefPattern(const QString& aPattern, const QString& aName)
{
  // The map lives for the whole run and is keyed by the finished pattern, so one name used in two
  // patterns has two entries. References into a std::map stay valid when entries are added, which
  // is why one can be returned.
  static std::map<QString, QRegularExpression> patterns;
  const QString pattern = aPattern.arg(aName);
  auto it = patterns.find(pattern);
  if (it == patterns.end()) it = patterns.emplace(pattern, QRegularExpression(pattern, kGeoRefOptions)).first;
  return it->second;
}

// Group 1 is the content, up to the nearest closing tag. "[^>]*" also accepts a "/", so the
// pattern takes "<name/>12</name>" as an element holding 12; the readers have to agree with that
// wherever a closing tag follows.
const QRegularExpression& GeoRefElementPattern(const QString& aName)
{
  return GeoRefPattern(QStringLiteral(R"(<(?:\w+:)?%1\b[^>]*>(.*?)</(?:\w+:)?%1\s*>)"), aName);
}

// Group 1 holds the attributes and group 2 the content. The lazy "[^>]*?" gives way as soon as "/"
// and ">" can match, so "<wpt lat='1'/>" ends there, with " lat='1'" in group 1 and an empty group
// 2, and does not run on to a later closing tag.
const QRegularExpression& GeoRefPointPattern(const QString& aName)
{
  return GeoRefPattern(QStringLiteral(R"(<(?:\w+:)?%1\b([^>]*?)(?:/\s*>|>(.*?)</(?:\w+:)?%1\s*>))"), aName);
}

QString GeoRefElementText(const QString& aXml, const QString& aName)
{
  const QRegularExpressionMatch m = GeoRefElementPattern(aName).match(aXml);
  return m.hasMatch() ? DecodeXmlEntities(m.captured(1)) : QString();
}

// "\1" asks for the same quote at both ends, and "\b" keeps "lat" from matching inside "xlat". The
// value is decoded and trimmed like element text.
QString GeoRefAttributeText(const QString& aAttributes, const QString& aName)
{
  const QRegularExpressionMatch m = GeoRefPattern(QStringLiteral(R"re(\b%1\s*=\s*(["'])(.*?)\1)re"), aName).match(aAttributes);
  return m.hasMatch() ? DecodeXmlEntities(m.captured(2)) : QString();
}

// The whole text is searched for an EPSG code before CRS84 is tried at all, so the order of the
// attributes does not matter between the two. Once the EPSG pattern matches, a number too large
// for 32 bits gives 0 and CRS84 is not tried.
std::int32_t GeoRefEPSG(const QString& aText)
{
  static const QRegularExpression epsgPattern(
      QStringLiteral(R"re(srsName\s*=\s*["'][^"']*EPSG[^"']*(?:[:/])(\d+)\s*["'])re"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression crs84Pattern(QStringLiteral(R"re(srsName\s*=\s*["'][^"']*CRS(?:84|:84)["'])re"),
                                               QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch epsg = epsgPattern.match(aText);
  if (epsg.hasMatch()) {
    bool ok = false;
    const std::int32_t code = epsg.captured(1).toInt(&ok);
    return ok ? code : 0;
  }
  return crs84Pattern.match(aText).hasMatch() ? kGMLEPSGCRS84 : 0;
}

// The GML reading as the patterns define it; the answer as text.
QString GeoRefGml(const QString& aText)
{
  // The coordinate system is settled before a ring is looked at, so a text with both faults
  // reports this one.
  const std::int32_t epsg = GeoRefEPSG(aText);
  if (epsg == 0) return QStringLiteral("The GML does not declare an EPSG coordinate system");
  QString rings;
  static const QRegularExpression posList(QStringLiteral(R"re(<(?:\w+:)?posList\b([^>]*)>(.*?)</(?:\w+:)?posList\s*>)re"),
                                   kGeoRefOptions);
  static const QRegularExpression dimension(QStringLiteral(R"re((?:srsDimension|dimension)\s*=\s*["'](\d+)["'])re"),
                                     QRegularExpression::CaseInsensitiveOption);
  for (auto it = posList.globalMatch(aText); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    qsizetype dim = 2;
    const QRegularExpressionMatch d = dimension.match(m.captured(1));
    if (d.hasMatch()) {
      bool ok = false;
      // The digits can exceed 64 bits; then the conversion fails and the posList is passed over,
      // just as for a dimension below 2. That second test also keeps 0 from reaching the division
      // below.
      dim = d.captured(1).toLongLong(&ok);
      if (!ok) continue;
    }
    if (dim < 2) continue;
    // Trimming matters for the split: a leading line break would yield an empty first value and
    // shift all coordinates by one.
    const QString content = m.captured(2).trimmed();
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    const QStringList values = content.split(blanks);
    const qsizetype count = content.isEmpty() ? 0 : values.size() / dim;
    // Too few points are dismissed before a number is converted, so "1 x" is passed over and not
    // reported as a bad coordinate.
    if (count < 3) continue;
    std::vector<TZORGMLPoint> ring;
    for (qsizetype i = 0; i < count; ++i) {
      TZORGMLPoint point;
      // Point i starts at value i * dim: with dimension 3 the second point reads values 3 and 4,
      // counted from 0. Heights are not converted, so a malformed height goes unnoticed.
      if (!TryParseInvariantFloat(values[i * dim], point.X) || !TryParseInvariantFloat(values[i * dim + 1], point.Y))
        return QStringLiteral("Invalid coordinate in GML posList at point %1").arg(i + 1);
      ring.push_back(point);
    }
    // The closing point may differ from the first by up to 1e-8 on each axis. The limit of four
    // keeps at least three points after the removal.
    if (ring.size() >= 4 && std::abs(ring.back().X - ring.front().X) <= 1e-8 &&
        std::abs(ring.back().Y - ring.front().Y) <= 1e-8)
      ring.pop_back();
    for (const TZORGMLPoint& p : ring) rings += QStringLiteral("%1,%2 ").arg(p.X).arg(p.Y);
    // The bar marks where a ring ends, so the same points divided differently among rings give
    // different answers.
    rings += QLatin1Char('|');
  }
  if (rings.isEmpty()) return QStringLiteral("The GML does not contain polygon posList coordinates");
  return QStringLiteral("EPSG %1: %2").arg(epsg).arg(rings);
}

// What aRead answers, or the message of its error.
QString GeoAnswer(const std::function<QString()>& aRead)
{
  // Errors thrown on either side become plain answers, including the EGeoConvertError of the
  // reference, so a wrong message fails the comparison just as a wrong coordinate does.
  try {
    return aRead();
  } catch (const EZORError& e) {
    return e.Message();
  }
}

// The reader's answer in the same form.
QString GeoReadGml(const QString& aText)
{
  return GeoAnswer([&]() -> QString {
    TZORGMLData data;
    ParseGMLText(aText, data);
    QString rings;
    for (const TZORGMLRing& ring : data.Rings) {
      for (const TZORGMLPoint& p : ring.Points) rings += QStringLiteral("%1,%2 ").arg(p.X).arg(p.Y);
      rings += QLatin1Char('|');
    }
    return QStringLiteral("EPSG %1: %2").arg(data.EPSG).arg(rings);
  });
}

// A point without elevation prints -1 whatever its Elevation field holds, and the flag after it
// keeps a true height of -1 apart. Name and time are filled in by one call, so a "%" in the name
// cannot be taken for the marker of the time.
QString GeoPointText(const TZORGPXPoint& p)
{
  return QStringLiteral("%1,%2,%3,%4,%5,%6;")
      .arg(p.Latitude)
      .arg(p.Longitude)
      .arg(p.HasElevation ? p.Elevation : -1)
      .arg(p.HasElevation)
      .arg(p.Name, p.Time);
}

// One point through the patterns; false when lat or lon does not convert.
bool GeoRefPoint(const QString& aAttributes, const QString& aBody, QString& aOut)
{
  const QString lat = GeoRefAttributeText(aAttributes, QStringLiteral("lat"));
  const QString lon = GeoRefAttributeText(aAttributes, QStringLiteral("lon"));
  TZORGPXPoint p;
  // A missing attribute arrives as an empty string, which does not convert. The caller words that
  // error because it knows the kind of point, while the range error below reads the same for all
  // kinds and is thrown here with the attribute texts.
  if (!TryParseInvariantFloat(lat, p.Latitude) || !TryParseInvariantFloat(lon, p.Longitude)) return false;
  if (p.Latitude < -90 || p.Latitude > 90 || p.Longitude < -180 || p.Longitude > 180)
    throw EGeoConvertError(QStringLiteral("Invalid GPX coordinate: latitude=%1 longitude=%2").arg(lat, lon));
  const QString ele = GeoRefElementText(aBody, QStringLiteral("ele"));
  // Text that is no number, such as "high", just leaves the flag false.
  if (!ele.isEmpty()) p.HasElevation = TryParseInvariantFloat(ele, p.Elevation);
  p.Name = GeoRefElementText(aBody, QStringLiteral("name"));
  p.Time = GeoRefElementText(aBody, QStringLiteral("time"));
  aOut += GeoPointText(p);
  return true;
}

QString GeoRefGpx(const QString& aText)
{
  return GeoAnswer([&]() -> QString {
    // Here the content is greedy and runs to the last closing gpx tag, unlike the other elements,
    // which end at the nearest one. A stray "</gpx>" in the middle therefore does not cut the
    // document short.
    static const QRegularExpression document(QStringLiteral(R"(<(?:\w+:)?gpx\b[^>]*>(.*)</(?:\w+:)?gpx\s*>)"),
                                             kGeoRefOptions);
    const QRegularExpressionMatch doc = document.match(aText);
    if (!doc.hasMatch()) return QStringLiteral("The file does not contain a GPX document");
    const QString body = doc.captured(1);
    QString waypoints, paths;
    // Waypoints are read first, then routes, then tracks. When a text has several bad points this
    // order decides which error is answered, so the reader has to keep it.
    for (auto it = GeoRefPointPattern(QStringLiteral("wpt")).globalMatch(body); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (!GeoRefPoint(m.captured(1), m.captured(2), waypoints))
        return QStringLiteral("Invalid coordinate in GPX waypoint");
    }
    const auto path = [&](const QString& aXml, const QString& aElement, const QString& aKind, const QString& aName) {
      QString points;
      int count = 0;
      for (auto it = GeoRefPointPattern(aElement).globalMatch(aXml); it.hasNext(); ++count) {
        const QRegularExpressionMatch m = it.next();
        if (!GeoRefPoint(m.captured(1), m.captured(2), points))
          throw EGeoConvertError(QStringLiteral("Invalid coordinate in GPX %1").arg(aElement));
      }
      // Points are converted before they are counted, so a bad coordinate is an error even in a
      // path of one point that would be dropped.
      if (count >= 2) paths += aKind + QLatin1Char(' ') + aName + QLatin1Char(':') + points + QLatin1Char('|');
    };
    for (auto it = GeoRefElementPattern(QStringLiteral("rte")).globalMatch(body); it.hasNext();) {
      const QString route = it.next().captured(1);
      path(route, QStringLiteral("rtept"), QStringLiteral("route"), GeoRefElementText(route, QStringLiteral("name")));
    }
    for (auto it = GeoRefElementPattern(QStringLiteral("trk")).globalMatch(body); it.hasNext();) {
      const QString track = it.next().captured(1);
      const QString name = GeoRefElementText(track, QStringLiteral("name"));
      for (auto seg = GeoRefElementPattern(QStringLiteral("trkseg")).globalMatch(track); seg.hasNext();)
        path(seg.next().captured(1), QStringLiteral("trkpt"), QStringLiteral("track"), name);
    }
    if (paths.isEmpty() && waypoints.isEmpty())
      return QStringLiteral("The GPX does not contain tracks, routes or waypoints");
    // The "#" parts waypoints from paths; without it the points of one could pass for the other.
    return waypoints + QLatin1Char('#') + paths;
  });
}

QString GeoReadGpx(const QString& aText)
{
  return GeoAnswer([&]() -> QString {
    TZORGPXData data;
    ParseGPXText(aText, data);
    QString out;
    for (const TZORGPXPoint& p : data.Waypoints) out += GeoPointText(p);
    out += QLatin1Char('#');
    // Paths are printed in stored order, so the comparison also requires routes before tracks, as
    // the reference writes them.
    for (const TZORGPXPath& path : data.Paths) {
      out += (path.Kind == TZORGPXPathKind::gpkRoute ? QStringLiteral("route ") : QStringLiteral("track ")) +
             path.Name + QLatin1Char(':');
      for (const TZORGPXPoint& p : path.Points) out += GeoPointText(p);
      out += QLatin1Char('|');
    }
    return out;
  });
}

// Texts much like GML and GPX files, varied in every way the patterns
// allow (prefixes, case, spacing, quotes, self-closing points) and now and
// then damaged: a closing tag left out or a stray piece put in.
class TGeoTextMaker {
public:
  explicit TGeoTextMaker(unsigned aSeed) : fRandom(aSeed) {}

  QString Gpx()
  {
    QString text = Chance(0.3) ? QStringLiteral("<?xml version='1.0'?>\n") : QString();
    text += Open("gpx", Pick({"", " version='1.1'", " creator=\"x\""}));
    // Count includes both ends: up to five pieces, each of one of four kinds. An empty document is
    // possible and leads to the message that nothing was found.
    for (int i = Count(5); i > 0; --i) {
      const int kind = Count(3);
      if (kind == 0) text += Point("wpt");
      if (kind == 1) {
        text += Open("rte", "") + (Chance(0.5) ? Child("name") : QString());
        // Zero to three points make paths on both sides of the two-point limit.
        for (int p = Count(3); p > 0; --p) text += Point("rtept");
        // A name after the points loses to a name inside an earlier point, since the first one in
        // the route counts.
        text += (Chance(0.2) ? Child("name") : QString()) + Close("rte");
      }
      if (kind == 2) {
        text += Open("trk", "") + (Chance(0.6) ? Child("name") : QString());
        for (int s = Count(3); s > 0; --s) {
          if (Chance(0.1)) {
            text += QStringLiteral("<trkseg/>");
            continue;
          }
          text += Open("trkseg", "");
          for (int p = Count(3); p > 0; --p) text += Point("trkpt");
          text += Close("trkseg");
        }
        text += Close("trk");
      }
      if (kind == 3) text += Stray();
      text += Pick({"", "\n", " "});
    }
    return text + Close("gpx");
  }

  QString Gml()
  {
    QString text = QStringLiteral("<gml:FeatureCollection");
    // Zero, one or two srsNames are drawn, so some texts declare no system and some declare two
    // that compete. "EPSG" and "EPSG:x" name it without a usable code.
    for (int i = Count(2); i > 0; --i)
      text += Pick({" srsName=\"EPSG:25830\"", " srsName='urn:ogc:def:crs:OGC:1.3:CRS84'", " SRSNAME = 'EPSG/0/3857 '",
                    " srsName='EPSG'", " srsName=\"urn:ogc:def:crs:EPSG::4326\"", " srsName=\"EPSG:x\"", " srsName=\"CRS:84\""});
    text += QStringLiteral(">\n");
    for (int i = Count(4); i > 0; --i) {
      text += Open("posList", Pick({"", "", " srsDimension='3'", " dimension=\"1\"", " srsDimension = \"2\"", " count='4'"}));
      // Up to nine values give two-dimensional lists of at most four points, enough for short
      // lists, leftover values and rings that close on themselves.
      for (int v = Count(9); v > 0; --v)
        text += (Chance(0.02) ? Pick({"1,5", "x"}) : Pick({"0", "1.5", "-2", "7", "0", "3e2"})) +
                QString::fromLatin1(Pick({" ", "\n", "\t", "  "}));
      text += Close("posList");
      if (Chance(0.1)) text += Stray();
    }
    return text + QStringLiteral("</gml:FeatureCollection>");
  }

private:
  bool Chance(double aP) { return std::uniform_real_distribution<double>(0, 1)(fRandom) < aP; }
  int Count(int aMost) { return std::uniform_int_distribution<int>(0, aMost)(fRandom); }
  // An entry listed twice is drawn twice as often. The pointers refer to string literals, so the
  // one returned outlives the list.
  const char* Pick(std::initializer_list<const char*> aChoices)
  {
    return aChoices.begin()[std::uniform_int_distribution<std::size_t>(0, aChoices.size() - 1)(fRandom)];
  }

  // The name as a file may write it: any prefix or none, any case.
  QString Name(const char* aName)
  {
    // Opening and closing tags draw their spelling separately, so "<gpx:name>" may be closed by
    // "</x1:NAME>". The patterns do not ask for the same prefix or case at both ends, and neither
    // may the readers.
    QString name = QString::fromLatin1(aName);
    if (Chance(0.2)) name = name.toUpper();
    return QString::fromLatin1(Pick({"", "", "", "gpx:", "gml:", "x1:"})) + name;
  }
  QString Open(const char* aName, const char* aAttributes)
  {
    return QLatin1Char('<') + Name(aName) + QString::fromLatin1(aAttributes) + QLatin1Char('>');
  }
  // Left out now and then.
  QString Close(const char* aName)
  {
    // An element without its closing tag either runs on to the next one of that name, swallowing
    // what lies between, or is never closed and must be reported.
    if (Chance(0.04)) return QString();
    return QStringLiteral("</") + Name(aName) + QString::fromLatin1(Pick({"", "", " ", "\n"})) + QLatin1Char('>');
  }
  QString Stray()
  {
    // "<trkpt" has no ">" and borrows the next one in the text. A lone quote or ">" can shift
    // where an attribute or a tag ends.
    return QString::fromLatin1(Pick({"<", ">", "/", "'", "\"", "</name>", "<name>", "</trkpt>", "<trkpt", "</gpx>",
                                     "</posList>", "<posList>", "&amp;", ":"}));
  }
  QString Child(const char* aName)
  {
    if (Chance(0.1)) return QLatin1Char('<') + Name(aName) + QStringLiteral("/>");
    return Open(aName, Pick({"", " lang='en'"})) +
           QString::fromLatin1(Pick({"12", "high", " N &amp; M ", "2024-01-01T10:00:00Z", "", "&lt;b&gt;", "1e3"})) +
           Close(aName);
  }
  QString Point(const char* aName)
  {
    QString lat = QString::fromLatin1(Pick({" lat='1.5'", " lat=\"-2\"", " LAT = '45'", " lat='0.25' "}));
    QString lon = QString::fromLatin1(Pick({" lon='2'", " lon = \"-3.25\"", " lon='180'", "\nlon='7'"}));
    // One point in twenty gets a latitude that is out of range, no number, empty, misnamed or
    // absent, which covers both the range error and the conversion error.
    if (Chance(0.05)) lat = QString::fromLatin1(Pick({" lat='95'", " lat='x'", " lat=''", " xlat='4'", ""}));
    // The value "'7" holds the other kind of quote. In " lon='7\"" the quotes do not pair, so the
    // value runs on to the next apostrophe in the tag, if there is one.
    if (Chance(0.05)) lon = QString::fromLatin1(Pick({" lon=\"'7\"", " lon='-181'", " lon='7\"", ""}));
    QString text = QLatin1Char('<') + Name(aName) + (Chance(0.5) ? lat + lon : lon + lat);
    // An ele or name given as an attribute must not be taken for the child element.
    if (Chance(0.2)) text += QString::fromLatin1(Pick({" ele='3'", " name=\"p\"", " xlat='4'"}));
    if (Chance(0.3)) return text + QString::fromLatin1(Pick({"/>", " />", "/ >", "/\n>"}));
    text += QLatin1Char('>');
    for (int i = Count(3); i > 0; --i)
      text += Child(Pick({"ele", "name", "time", "desc", "names", "ele"}));
    if (Chance(0.05)) text += Stray();
    return text + Close(aName);
  }

  // One generator feeds all draws, so an added or removed draw changes all the texts that follow.
  // The standard fixes the sequence of mt19937 but not the algorithms of the distributions, so
  // another library may produce other texts from the same seed.
  std::mt19937 fRandom;
};

bool GeoNotClosed(const QString& aAnswer) { return aAnswer.endsWith(QStringLiteral(" is not closed")); }

TEST(GeoReaders, FindWhatThePatternsFind)
{
  TGeoTextMaker maker(20240611);
  // These counters guard against an empty success: a reader that answered "is not closed" to
  // everything would skip all comparisons and still pass without them.
  int read = 0, notClosed = 0;
  for (int round = 0; round < 10000; ++round) {
    const QString gpx = maker.Gpx();
    const QString gml = maker.Gml();
    // The reader runs when the tuple is built, while the reference is wrapped in a function and
    // runs only if its answer is needed. Both tuples need the same type to share one list, hence
    // the explicit std::function.
    for (const auto& [answer, expected, text] :
         {std::tuple{GeoReadGpx(gpx), std::function<QString()>([&] { return GeoRefGpx(gpx); }), gpx},
          std::tuple{GeoReadGml(gml), std::function<QString()>([&] { return GeoRefGml(gml); }), gml}}) {
      if (GeoNotClosed(answer)) {
        ++notClosed;
        continue;
      }
      EXPECT_EQ(answer, expected()) << text.toStdString();
      // Messages begin with "The " or "Invalid", whereas a GML answer begins with "EPSG" and a GPX
      // answer with a number or "#". Only texts read without an error are counted.
      if (!answer.startsWith(QStringLiteral("The ")) && !answer.startsWith(QStringLiteral("Invalid"))) ++read;
    }
    // The text routines on the same texts.
    for (const char* name : {"name", "ele", "trkpt", "posList"}) {
      const QString n = QString::fromLatin1(name);
      for (const QString& text : {gpx, gml}) {
        // ElementText can throw for an unclosed element too, so its answer passes through the same
        // filter before it is compared.
        const QString answer = GeoAnswer([&] { return ElementText(text, n); });
        if (!GeoNotClosed(answer)) {
          EXPECT_EQ(answer, GeoRefElementText(text, n)) << name << ' ' << text.toStdString();
        }
      }
    }
    // The whole file text is passed as if it were one tag's attributes, which makes AttributeText
    // step over tags, stray quotes and names such as "xlat".
    for (const char* name : {"lat", "lon"})
      EXPECT_EQ(AttributeText(gpx, QString::fromLatin1(name)), GeoRefAttributeText(gpx, QString::fromLatin1(name)))
          << name << ' ' << gpx.toStdString();
    EXPECT_EQ(DetectGMLEPSG(gml), GeoRefEPSG(gml)) << gml.toStdString();
  }
  // The texts are mostly read whole, and damaged ones are among them.
  EXPECT_GT(read, 3000);
  EXPECT_GT(notClosed, 500);
}

}  // namespace
