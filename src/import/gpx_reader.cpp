#include "import/gpx_reader.h"

#include "import/geo_text.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>

namespace {

constexpr auto kGPXPatternOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

// Patterns built from an element or attribute name, compiled once per name:
// the reader asks for the same few names for every point.
const QRegularExpression& GPXPattern(const QString& aKey, const QString& aPattern)
{
  static std::mutex lock;
  static QHash<QString, QRegularExpression> cache;
  const std::lock_guard guard(lock);
  auto it = cache.find(aKey);
  if (it == cache.end()) {
    QRegularExpression re(aPattern, kGPXPatternOptions);
    re.optimize();
    it = cache.insert(aKey, re);
  }
  return it.value();
}

const QRegularExpression& GPXElementPattern(const QString& aName)
{
  const QString name = QRegularExpression::escape(aName);
  return GPXPattern(QStringLiteral("e:") + aName,
                    QStringLiteral(R"(<(?:\w+:)?)") + name + QStringLiteral(R"(\b[^>]*>(.*?)</(?:\w+:)?)") + name +
                        QStringLiteral(R"(\s*>)"));
}

// Point elements, self-closing or with content.
const QRegularExpression& GPXPointPattern(const QString& aName)
{
  const QString name = QRegularExpression::escape(aName);
  return GPXPattern(QStringLiteral("p:") + aName,
                    QStringLiteral(R"(<(?:\w+:)?)") + name + QStringLiteral(R"(\b([^>]*?)(?:/\s*>|>(.*?)</(?:\w+:)?)") +
                        name + QStringLiteral(R"(\s*>))"));
}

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

void ReadGPXPath(const QString& aXml, const QString& aElement, TZORGPXPathKind aKind, const QString& aName,
                 TZORGPXData& aData, GPXBounds& aBounds)
{
  TZORGPXPath path;
  path.Kind = aKind;
  path.Name = aName;
  for (auto it = GPXPointPattern(aElement).globalMatch(aXml); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    TZORGPXPoint point;
    if (!ReadGPXPoint(m.captured(1), m.captured(2), point))
      throw EGeoConvertError(QStringLiteral("Invalid coordinate in GPX %1").arg(aElement));
    aBounds.Add(aData, point);
    path.Points.push_back(std::move(point));
  }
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
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return text;
}

QString ElementText(const QString& aXml, const QString& aName)
{
  const QRegularExpressionMatch m = GPXElementPattern(aName).match(aXml);
  return m.hasMatch() ? DecodeXmlEntities(m.captured(1)) : QString();
}

QString AttributeText(const QString& aAttributes, const QString& aName)
{
  const QRegularExpressionMatch m =
      GPXPattern(QStringLiteral("a:") + aName,
                 QStringLiteral(R"(\b)") + QRegularExpression::escape(aName) + QStringLiteral(R"re(\s*=\s*(["'])(.*?)\1)re"))
          .match(aAttributes);
  return m.hasMatch() ? DecodeXmlEntities(m.captured(2)) : QString();
}

bool TryParseInvariantFloat(const QString& aText, double& aValue) { return GeoTryParseFloat(aText, aValue); }

bool ReadGPXPoint(const QString& aAttributes, const QString& aBody, TZORGPXPoint& aPoint)
{
  aPoint = TZORGPXPoint{};
  const QString lat = AttributeText(aAttributes, QStringLiteral("lat"));
  const QString lon = AttributeText(aAttributes, QStringLiteral("lon"));
  if (!TryParseInvariantFloat(lat, aPoint.Latitude) || !TryParseInvariantFloat(lon, aPoint.Longitude)) return false;
  if (aPoint.Latitude < -90 || aPoint.Latitude > 90 || aPoint.Longitude < -180 || aPoint.Longitude > 180)
    throw EGeoConvertError(QStringLiteral("Invalid GPX coordinate: latitude=%1 longitude=%2").arg(lat, lon));
  if (aBody.isEmpty()) return true;
  const QString ele = ElementText(aBody, QStringLiteral("ele"));
  if (!ele.isEmpty()) aPoint.HasElevation = TryParseInvariantFloat(ele, aPoint.Elevation);
  if (!aPoint.HasElevation) aPoint.Elevation = 0;
  aPoint.Name = ElementText(aBody, QStringLiteral("name"));
  aPoint.Time = ElementText(aBody, QStringLiteral("time"));
  return true;
}

bool ParseGPXText(const QString& aText, TZORGPXData& aData)
{
  aData = TZORGPXData{};
  static const QRegularExpression document(QStringLiteral(R"(<(?:\w+:)?gpx\b[^>]*>(.*)</(?:\w+:)?gpx\s*>)"),
                                           kGPXPatternOptions);
  const QRegularExpressionMatch doc = document.match(aText);
  if (!doc.hasMatch()) throw EGeoConvertError(QStringLiteral("The file does not contain a GPX document"));
  const QString body = doc.captured(1);

  GPXBounds bounds;
  for (auto it = GPXPointPattern(QStringLiteral("wpt")).globalMatch(body); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    TZORGPXPoint point;
    if (!ReadGPXPoint(m.captured(1), m.captured(2), point))
      throw EGeoConvertError(QStringLiteral("Invalid coordinate in GPX waypoint"));
    bounds.Add(aData, point);
    aData.Waypoints.push_back(std::move(point));
  }
  for (auto it = GPXElementPattern(QStringLiteral("rte")).globalMatch(body); it.hasNext();) {
    const QString route = it.next().captured(1);
    ReadGPXPath(route, QStringLiteral("rtept"), TZORGPXPathKind::gpkRoute, ElementText(route, QStringLiteral("name")),
                aData, bounds);
  }
  for (auto it = GPXElementPattern(QStringLiteral("trk")).globalMatch(body); it.hasNext();) {
    const QString track = it.next().captured(1);
    const QString name = ElementText(track, QStringLiteral("name"));
    for (auto seg = GPXElementPattern(QStringLiteral("trkseg")).globalMatch(track); seg.hasNext();)
      ReadGPXPath(seg.next().captured(1), QStringLiteral("trkpt"), TZORGPXPathKind::gpkTrack, name, aData, bounds);
  }
  if (aData.Paths.empty() && aData.Waypoints.empty())
    throw EGeoConvertError(QStringLiteral("The GPX does not contain tracks, routes or waypoints"));
  return true;
}

bool LoadGPXFile(const QString& aFileName, TZORGPXData& aData)
{
  aData = TZORGPXData{};
  return ParseGPXText(ReadGeoText(aFileName, QStringLiteral("GPX file not found: %1")), aData);
}
