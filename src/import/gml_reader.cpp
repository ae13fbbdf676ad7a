#include "import/gml_reader.h"

#include "import/geo_text.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kGMLPatternOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

}  // namespace

std::int32_t DetectGMLEPSG(const QString& aText)
{
  static const QRegularExpression epsg(QStringLiteral(R"re(srsName\s*=\s*["'][^"']*EPSG[^"']*(?:[:/])(\d+)\s*["'])re"),
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression crs84(QStringLiteral(R"re(srsName\s*=\s*["'][^"']*CRS(?:84|:84)["'])re"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = epsg.match(aText);
  if (match.hasMatch()) {
    bool ok = false;
    const std::int32_t code = match.capturedView(1).toInt(&ok);
    // A code too long for 32 bits names no system we know.
    return ok ? code : 0;
  }
  if (crs84.match(aText).hasMatch()) return kGMLEPSGCRS84;
  return 0;
}

bool ParseGMLText(const QString& aText, TZORGMLData& aData)
{
  aData = TZORGMLData{};
  aData.EPSG = DetectGMLEPSG(aText);
  if (aData.EPSG == 0) throw EGeoConvertError(QStringLiteral("The GML does not declare an EPSG coordinate system"));

  static const QRegularExpression posList(
      QStringLiteral(R"re(<(?:\w+:)?posList\b([^>]*)>(.*?)</(?:\w+:)?posList\s*>)re"), kGMLPatternOptions);
  static const QRegularExpression dimension(QStringLiteral(R"re((?:srsDimension|dimension)\s*=\s*["'](\d+)["'])re"),
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));

  std::vector<TZORGMLRing> rings;
  bool anyPoint = false;
  for (auto it = posList.globalMatch(aText); it.hasNext();) {
    const QRegularExpressionMatch candidate = it.next();
    qsizetype dim = 2;
    const QRegularExpressionMatch dimMatch = dimension.match(candidate.capturedView(1));
    if (dimMatch.hasMatch()) {
      bool ok = false;
      dim = dimMatch.capturedView(1).toLongLong(&ok);
      if (!ok) continue;  // a dimension beyond any count of values
    }
    if (dim < 2) continue;
    const QString content = candidate.captured(2).trimmed();
    const QList<QStringView> values = QStringView(content).split(blanks);
    const qsizetype count = content.isEmpty() ? 0 : values.size() / dim;
    if (count < 3) continue;
    TZORGMLRing ring;
    ring.Points.reserve(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
      TZORGMLPoint point;
      if (!GeoTryParseFloat(values[i * dim], point.X) || !GeoTryParseFloat(values[i * dim + 1], point.Y))
        throw EGeoConvertError(QStringLiteral("Invalid coordinate in GML posList at point %1").arg(i + 1));
      if (!anyPoint) {
        aData.MinX = aData.MaxX = point.X;
        aData.MinY = aData.MaxY = point.Y;
        anyPoint = true;
      } else {
        aData.MinX = std::min(aData.MinX, point.X);
        aData.MaxX = std::max(aData.MaxX, point.X);
        aData.MinY = std::min(aData.MinY, point.Y);
        aData.MaxY = std::max(aData.MaxY, point.Y);
      }
      ring.Points.push_back(point);
    }
    const TZORGMLPoint& first = ring.Points.front();
    const TZORGMLPoint& last = ring.Points.back();
    if (ring.Points.size() >= 4 && std::abs(last.X - first.X) <= 1e-8 && std::abs(last.Y - first.Y) <= 1e-8)
      ring.Points.pop_back();
    rings.push_back(std::move(ring));
  }
  if (rings.empty()) throw EGeoConvertError(QStringLiteral("The GML does not contain polygon posList coordinates"));
  aData.Rings = std::move(rings);
  return true;
}

bool LoadGMLFile(const QString& aFileName, TZORGMLData& aData)
{
  aData = TZORGMLData{};
  return ParseGMLText(ReadGeoText(aFileName, QStringLiteral("GML file not found: %1")), aData);
}
