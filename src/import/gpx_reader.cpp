#include "import/gpx_reader.h"

#include "import/geo_text.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

constexpr auto kGPXPatternOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

// Patterns built from an element or attribute name, compiled once per name:
// the reader asks for the same few names for every point.
template <typename Build>
QRegularExpression GPXPattern(QChar aKind, const QString& aName, Build aBuild)
{
  static std::mutex lock;
  static QHash<QString, QRegularExpression> cache;
  const QString key = aKind + aName;
  const std::lock_guard guard(lock);
  auto it = cache.find(key);
  if (it == cache.end()) {
    QRegularExpression re(aBuild(QRegularExpression::escape(aName)), kGPXPatternOptions);
    re.optimize();
    it = cache.insert(key, re);
  }
  return it.value();
}

QRegularExpression GPXElementPattern(const QString& aName)
{
  return GPXPattern(QLatin1Char('e'), aName, [](const QString& name) {
    return QStringLiteral(R"(<(?:\w+:)?)") + name + QStringLiteral(R"(\b[^>]*>(.*?)</(?:\w+:)?)") + name +
           QStringLiteral(R"(\s*>)");
  });
}

QRegularExpression GPXOpenTagPattern(const QString& aName)
{
  return GPXPattern(QLatin1Char('o'), aName,
                    [](const QString& name) { return QStringLiteral(R"(<(?:\w+:)?)") + name + QStringLiteral(R"(\b[^>]*>)"); });
}

QRegularExpression GPXCloseTagPattern(const QString& aName)
{
  return GPXPattern(QLatin1Char('c'), aName,
                    [](const QString& name) { return QStringLiteral(R"(</(?:\w+:)?)") + name + QStringLiteral(R"(\s*>)"); });
}

// Point elements, self-closing or with content.
QRegularExpression GPXPointPattern(const QString& aName)
{
  return GPXPattern(QLatin1Char('p'), aName, [](const QString& name) {
    return QStringLiteral(R"(<(?:\w+:)?)") + name + QStringLiteral(R"(\b([^>]*?)(?:/\s*>|>(.*?)</(?:\w+:)?)") + name +
           QStringLiteral(R"(\s*>))");
  });
}

// The contents of the elements aName in aXml, in order: each from its opening
// tag to the first closing tag after it. Found tag by tag rather than with
// one lazy match over the whole element, whose backtracking has a limit that
// a large track exceeds, so that a long file would silently lose its tracks.
std::vector<QStringView> GPXElementContents(QStringView aXml, const QString& aName)
{
  std::vector<QStringView> contents;
  const QRegularExpression open = GPXOpenTagPattern(aName);
  const QRegularExpression close = GPXCloseTagPattern(aName);
  qsizetype from = 0;
  while (true) {
    const QRegularExpressionMatch o = open.match(aXml, from);
    if (!o.hasMatch()) break;
    const QRegularExpressionMatch c = close.match(aXml, o.capturedEnd());
    if (!c.hasMatch()) break;
    contents.push_back(aXml.sliced(o.capturedEnd(), c.capturedStart() - o.capturedEnd()));
    from = c.capturedEnd();
  }
  return contents;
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

void ReadGPXPath(QStringView aXml, const QString& aElement, TZORGPXPathKind aKind, const QString& aName,
                 TZORGPXData& aData, GPXBounds& aBounds)
{
  TZORGPXPath path;
  path.Kind = aKind;
  path.Name = aName;
  const QRegularExpression points = GPXPointPattern(aElement);
  for (auto it = points.globalMatch(aXml); it.hasNext();) {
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

namespace {

QString GPXFirstCapture(const QRegularExpression& aPattern, QStringView aText, int aGroup)
{
  const QRegularExpressionMatch m = aPattern.match(aText);
  return m.hasMatch() ? DecodeXmlEntities(m.captured(aGroup)) : QString();
}

QRegularExpression GPXAttributePattern(const QString& aName)
{
  return GPXPattern(QLatin1Char('a'), aName, [](const QString& name) {
    return QStringLiteral(R"(\b)") + name + QStringLiteral(R"re(\s*=\s*(["'])(.*?)\1)re");
  });
}

}  // namespace

QString ElementText(QStringView aXml, const QString& aName)
{
  return GPXFirstCapture(GPXElementPattern(aName), aXml, 1);
}

QString AttributeText(const QString& aAttributes, const QString& aName)
{
  return GPXFirstCapture(GPXAttributePattern(aName), aAttributes, 2);
}

bool TryParseInvariantFloat(const QString& aText, double& aValue) { return GeoTryParseFloat(aText, aValue); }

bool ReadGPXPoint(const QString& aAttributes, const QString& aBody, TZORGPXPoint& aPoint)
{
  aPoint = TZORGPXPoint{};
  // The same five patterns serve every point.
  static const QRegularExpression latPattern = GPXAttributePattern(QStringLiteral("lat"));
  static const QRegularExpression lonPattern = GPXAttributePattern(QStringLiteral("lon"));
  static const QRegularExpression elePattern = GPXElementPattern(QStringLiteral("ele"));
  static const QRegularExpression namePattern = GPXElementPattern(QStringLiteral("name"));
  static const QRegularExpression timePattern = GPXElementPattern(QStringLiteral("time"));
  const QString lat = GPXFirstCapture(latPattern, aAttributes, 2);
  const QString lon = GPXFirstCapture(lonPattern, aAttributes, 2);
  if (!TryParseInvariantFloat(lat, aPoint.Latitude) || !TryParseInvariantFloat(lon, aPoint.Longitude)) return false;
  if (aPoint.Latitude < -90 || aPoint.Latitude > 90 || aPoint.Longitude < -180 || aPoint.Longitude > 180)
    throw EGeoConvertError(QStringLiteral("Invalid GPX coordinate: latitude=%1 longitude=%2").arg(lat, lon));
  if (aBody.isEmpty()) return true;
  const QString ele = GPXFirstCapture(elePattern, aBody, 1);
  if (!ele.isEmpty()) aPoint.HasElevation = TryParseInvariantFloat(ele, aPoint.Elevation);
  if (!aPoint.HasElevation) aPoint.Elevation = 0;
  aPoint.Name = GPXFirstCapture(namePattern, aBody, 1);
  aPoint.Time = GPXFirstCapture(timePattern, aBody, 1);
  return true;
}

bool ParseGPXText(const QString& aText, TZORGPXData& aData)
{
  aData = TZORGPXData{};
  // The document element runs to the last closing gpx tag.
  const QRegularExpressionMatch open = GPXOpenTagPattern(QStringLiteral("gpx")).match(aText);
  qsizetype end = -1;
  const QRegularExpression closing = GPXCloseTagPattern(QStringLiteral("gpx"));
  if (open.hasMatch())
    for (auto it = closing.globalMatch(aText, open.capturedEnd()); it.hasNext();)
      end = it.next().capturedStart();
  if (end < 0) throw EGeoConvertError(QStringLiteral("The file does not contain a GPX document"));
  // Views into the text from here: a large track is never copied.
  const QStringView body = QStringView(aText).sliced(open.capturedEnd(), end - open.capturedEnd());

  GPXBounds bounds;
  const QRegularExpression waypoints = GPXPointPattern(QStringLiteral("wpt"));
  for (auto it = waypoints.globalMatch(body); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    TZORGPXPoint point;
    if (!ReadGPXPoint(m.captured(1), m.captured(2), point))
      throw EGeoConvertError(QStringLiteral("Invalid coordinate in GPX waypoint"));
    bounds.Add(aData, point);
    aData.Waypoints.push_back(std::move(point));
  }
  for (const QStringView route : GPXElementContents(body, QStringLiteral("rte")))
    ReadGPXPath(route, QStringLiteral("rtept"), TZORGPXPathKind::gpkRoute, ElementText(route, QStringLiteral("name")),
                aData, bounds);
  for (const QStringView track : GPXElementContents(body, QStringLiteral("trk"))) {
    const QString name = ElementText(track, QStringLiteral("name"));
    for (const QStringView segment : GPXElementContents(track, QStringLiteral("trkseg")))
      ReadGPXPath(segment, QStringLiteral("trkpt"), TZORGPXPathKind::gpkTrack, name, aData, bounds);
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
