/*
 * Turns GPX text into waypoints and paths in three passes over the body of the document element:
 * waypoints, then routes, then the segments of each track. Each pass walks its elements with a
 * TGeoElementScan and hands the point elements it finds to GPXReadPoint, while one GPXBounds
 * shared by all passes grows the bounding box inside the result. The scopes are string views into
 * the caller's text, which has to stay alive and unchanged during the parse; decoding makes
 * copies. The exported text routines are thin wrappers over the file-local ones.
 */
#include "import/gpx_reader.h"

#include "import/geo_text.h"

#include <algorithm>
#include <vector>

namespace {

// The first point sets all four limits, because the zeros a fresh TZORGPXData starts with would
// otherwise count as a point. Points (50, 8) and (52, 6) give latitude 50 to 52 and longitude 6 to
// 8. One instance has to serve the whole parse: a second one would overwrite the limits at its
// first Add.
struct GPXBounds {
  bool fAny = false;
  void Add(TZORGPXData& aData, const TZORGPXPoint& aPoint)
  {
    if (!fAny) {
      aData.MinLatitude = aData.MaxLatitude = aPoint.Latitude;
      aData.MinLongitude = aData.MaxLongitude = aPoint.Longitude;
      fAny = true;
      return;
    }
    aData.MinLatitude = std::min(aData.MinLatitude, aPoint.Latitude);
    aData.MaxLatitude = std::max(aData.MaxLatitude, aPoint.Latitude);
    aData.MinLongitude = std::min(aData.MinLongitude, aPoint.Longitude);
    aData.MaxLongitude = std::max(aData.MaxLongitude, aPoint.Longitude);
  }
};

// The elements aName in aScope, a part of aWhole (which gives the line of an
// error).
TGeoElementScan GPXElements(QStringView aWhole, QStringView aScope, QStringView aName,
                            TGeoElementScan::TForm aForm = TGeoElementScan::TForm::Container)
{
  return {aWhole, aScope, u"GPX", aName, aForm};
}

QString GPXElementText(QStringView aWhole, QStringView aScope, QStringView aName)
{
  TGeoElement element;
  return GPXElements(aWhole, aScope, aName).Next(element) ? DecodeXmlEntities(element.Content.toString()) : QString();
}

QString GPXAttributeText(QStringView aAttributes, QStringView aName)
{
  QStringView value;
  return GeoAttributeValue(aAttributes, aName, value) ? DecodeXmlEntities(value.toString()) : QString();
}

// Fails in two ways: false for a lat or lon that is missing or not a number, which the callers
// here turn into an error naming the kind of point, and a raise for a number out of range. The
// limits 90 and 180 themselves are accepted. An elevation that cannot be read does not reject the
// point.
bool GPXReadPoint(QStringView aWhole, QStringView aAttributes, QStringView aBody, TZORGPXPoint& aPoint)
{
  aPoint = TZORGPXPoint{};
  const QString lat = GPXAttributeText(aAttributes, u"lat");
  const QString lon = GPXAttributeText(aAttributes, u"lon");
  if (!TryParseInvariantFloat(lat, aPoint.Latitude) || !TryParseInvariantFloat(lon, aPoint.Longitude)) return false;
  if (aPoint.Latitude < -90 || aPoint.Latitude > 90 || aPoint.Longitude < -180 || aPoint.Longitude > 180)
    throw EGeoConvertError(QStringLiteral("Invalid GPX coordinate: latitude=%1 longitude=%2").arg(lat, lon));
  if (aBody.isEmpty()) return true;
  const QString ele = GPXElementText(aWhole, aBody, u"ele");
  if (!ele.isEmpty()) aPoint.HasElevation = TryParseInvariantFloat(ele, aPoint.Elevation);
  // Elevation is 0 whenever HasElevation is false, whatever a failed conversion left in it.
  if (!aPoint.HasElevation) aPoint.Elevation = 0;
  aPoint.Name = GPXElementText(aWhole, aBody, u"name");
  aPoint.Time = GPXElementText(aWhole, aBody, u"time");
  return true;
}

// Every point element aElement (self-closing or with content) of aXml.
void ReadGPXPath(QStringView aWhole, QStringView aXml, QStringView aElement, TZORGPXPathKind aKind,
                 const QString& aName, TZORGPXData& aData, GPXBounds& aBounds)
{
  TZORGPXPath path;
  path.Kind = aKind;
  path.Name = aName;
  TGeoElementScan points = GPXElements(aWhole, aXml, aElement, TGeoElementScan::TForm::Point);
  for (TGeoElement element; points.Next(element);) {
    TZORGPXPoint point;
    if (!GPXReadPoint(aWhole, element.Attributes, element.Content, point))
      throw EGeoConvertError(QStringLiteral("Invalid coordinate in GPX %1").arg(aElement.toString()));
    aBounds.Add(aData, point);
    path.Points.push_back(std::move(point));
  }
  // A line needs two points, so a path with none or one is dropped without an error.
  if (path.Points.size() >= 2) aData.Paths.push_back(std::move(path));
}

}  // namespace

QString DecodeXmlEntities(const QString& aText)
{
  QString text = aText.trimmed();
  if (!text.contains(QLatin1Char('&'))) return text;
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
  // Replaced last so that nothing is decoded twice: "&amp;lt;" becomes "&lt;" and stays so,
  // whereas an earlier replacement would let it turn into "<".
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return text;
}

QString ElementText(QStringView aXml, QStringView aName) { return GPXElementText(aXml, aXml, aName); }

QString AttributeText(QStringView aAttributes, QStringView aName) { return GPXAttributeText(aAttributes, aName); }

bool TryParseInvariantFloat(const QString& aText, double& aValue) { return GeoTryParseFloat(aText, aValue); }

bool ReadGPXPoint(QStringView aAttributes, QStringView aBody, TZORGPXPoint& aPoint)
{
  return GPXReadPoint(aBody, aAttributes, aBody, aPoint);
}

// The result is cleared first and filled as the text is read, so after a raise it may hold part of
// the file.
bool ParseGPXText(const QString& aText, TZORGPXData& aData)
{
  aData = TZORGPXData{};
  const QStringView text(aText);
  // The document element runs from the first opening gpx tag to the last
  // closing one.
  qsizetype open = 0, tagEnd = -1;
  for (; (open = text.indexOf(u'<', open)) >= 0; ++open)
    if (const qsizetype nameEnd = GeoOpenTagNameEnd(text, open, u"gpx"); nameEnd >= 0) {
      tagEnd = text.indexOf(u'>', nameEnd);
      break;
    }
  qsizetype end = -1;
  // Searches backwards from the end and gives up at the opening tag, so a closing tag ahead of it
  // does not count. The start position at - 1 cannot become negative, which Qt would count from
  // the end, because the loop goes on only while at is greater than tagEnd.
  if (tagEnd >= 0)
    for (qsizetype at = text.size(); (at = text.lastIndexOf(u"</", at - 1)) > tagEnd;)
      if (GeoCloseTagEnd(text, at, u"gpx") >= 0) {
        end = at;
        break;
      }
  if (end < 0) throw EGeoConvertError(QStringLiteral("The file does not contain a GPX document"));
  // Views into the text from here: a large track is never copied.
  const QStringView body = text.sliced(tagEnd + 1, end - tagEnd - 1);

  GPXBounds bounds;
  TGeoElementScan waypoints = GPXElements(text, body, u"wpt", TGeoElementScan::TForm::Point);
  for (TGeoElement element; waypoints.Next(element);) {
    TZORGPXPoint point;
    if (!GPXReadPoint(text, element.Attributes, element.Content, point))
      throw EGeoConvertError(QStringLiteral("Invalid coordinate in GPX waypoint"));
    bounds.Add(aData, point);
    aData.Waypoints.push_back(std::move(point));
  }
  // Routes have to be read before tracks: both append to Paths, and the header promises that
  // order.
  TGeoElementScan routes = GPXElements(text, body, u"rte");
  for (TGeoElement route; routes.Next(route);)
    ReadGPXPath(text, route.Content, u"rtept", TZORGPXPathKind::gpkRoute,
                GPXElementText(text, route.Content, u"name"), aData, bounds);
  TGeoElementScan tracks = GPXElements(text, body, u"trk");
  for (TGeoElement track; tracks.Next(track);) {
    // Looked up once in the whole track, since each segment becomes a path of its own and all of
    // them carry the track's name.
    const QString name = GPXElementText(text, track.Content, u"name");
    TGeoElementScan segments = GPXElements(text, track.Content, u"trkseg");
    for (TGeoElement segment; segments.Next(segment);)
      ReadGPXPath(text, segment.Content, u"trkpt", TZORGPXPathKind::gpkTrack, name, aData, bounds);
  }
  if (aData.Paths.empty() && aData.Waypoints.empty())
    throw EGeoConvertError(QStringLiteral("The GPX does not contain tracks, routes or waypoints"));
  return true;
}

bool LoadGPXFile(const QString& aFileName, TZORGPXData& aData)
{
  // Cleared here as well, so that a file that cannot be read leaves no older data behind.
  aData = TZORGPXData{};
  return ParseGPXText(ReadGeoText(aFileName, QStringLiteral("GPX file not found: %1")), aData);
}
