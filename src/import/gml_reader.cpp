#include "import/gml_reader.h"

#include "import/geo_text.h"

#include <algorithm>
#include <cmath>

namespace {

bool GMLIsDigit(QChar aChar) { return aChar >= u'0' && aChar <= u'9'; }

// Calls aVisit with the value of each srsName attribute in text order (the
// text from the quote after "srsName =" to the next quote of either kind)
// until it answers true.
template <typename Visit>
void GMLForEachSrsName(QStringView aText, Visit aVisit)
{
  constexpr QStringView kSrsName = u"srsName";
  TGeoNextFound quote;
  const auto nextQuote = [&](qsizetype aFrom) {
    for (qsizetype i = aFrom; i < aText.size(); ++i)
      if (aText[i] == u'"' || aText[i] == u'\'') return i;
    return qsizetype{-1};
  };
  for (qsizetype at = 0; (at = aText.indexOf(kSrsName, at, Qt::CaseInsensitive)) >= 0; ++at) {
    const qsizetype start = GeoAttributeValueStart(aText, at + kSrsName.size());
    if (start < 0) continue;
    const qsizetype end = quote.At(start, nextQuote);
    // No value closes from here on: neither this nor a later one.
    if (end < 0) return;
    if (aVisit(aText.sliced(start, end - start))) return;
  }
}

// The digits of an srsName naming an EPSG code: "EPSG" somewhere before a
// ':' or '/' that the digits at the end of the value follow (trailing white
// space allowed), as in EPSG:25830, urn:ogc:def:crs:EPSG::25830 and
// .../EPSG/0/25830. Empty for any other value.
QStringView GMLEPSGDigits(QStringView aValue)
{
  qsizetype end = aValue.size();
  while (end > 0 && GeoIsSpace(aValue[end - 1])) --end;
  qsizetype digits = end;
  while (digits > 0 && GMLIsDigit(aValue[digits - 1])) --digits;
  if (digits == end || digits == 0 || (aValue[digits - 1] != u':' && aValue[digits - 1] != u'/')) return {};
  if (aValue.first(digits - 1).indexOf(u"EPSG", 0, Qt::CaseInsensitive) < 0) return {};
  return aValue.sliced(digits, end - digits);
}

// The digits of a (srs)dimension="n" attribute of a posList; empty without one.
QStringView GMLDimensionDigits(QStringView aAttributes)
{
  constexpr QStringView kDimension = u"dimension";
  for (qsizetype at = 0; (at = aAttributes.indexOf(kDimension, at, Qt::CaseInsensitive)) >= 0; ++at) {
    const qsizetype first = GeoAttributeValueStart(aAttributes, at + kDimension.size());
    if (first < 0) continue;
    qsizetype i = first;
    while (i < aAttributes.size() && GMLIsDigit(aAttributes[i])) ++i;
    // Digits only, then a quote of either kind.
    if (i > first && i < aAttributes.size() && (aAttributes[i] == u'"' || aAttributes[i] == u'\''))
      return aAttributes.sliced(first, i - first);
  }
  return {};
}

// The next value of a posList: a run of anything but white space.
bool GMLNextValue(QStringView aText, qsizetype& aAt, QStringView& aValue)
{
  while (aAt < aText.size() && GeoIsSpace(aText[aAt])) ++aAt;
  if (aAt >= aText.size()) return false;
  const qsizetype start = aAt;
  while (aAt < aText.size() && !GeoIsSpace(aText[aAt])) ++aAt;
  aValue = aText.sliced(start, aAt - start);
  return true;
}

}  // namespace

std::int32_t DetectGMLEPSG(const QString& aText)
{
  QStringView epsg;
  bool crs84 = false;
  // The first srsName naming an EPSG code wins, wherever it stands; CRS84
  // counts only when none does.
  GMLForEachSrsName(aText, [&](QStringView aValue) {
    epsg = GMLEPSGDigits(aValue);
    crs84 = crs84 || aValue.endsWith(u"CRS84", Qt::CaseInsensitive) || aValue.endsWith(u"CRS:84", Qt::CaseInsensitive);
    return !epsg.isEmpty();
  });
  if (epsg.isEmpty()) return crs84 ? kGMLEPSGCRS84 : 0;
  bool ok = false;
  const std::int32_t code = epsg.toInt(&ok);
  // A code too long for 32 bits names no system we know.
  return ok ? code : 0;
}

bool ParseGMLText(const QString& aText, TZORGMLData& aData)
{
  aData = TZORGMLData{};
  aData.EPSG = DetectGMLEPSG(aText);
  if (aData.EPSG == 0) throw EGeoConvertError(QStringLiteral("The GML does not declare an EPSG coordinate system"));

  std::vector<TZORGMLRing> rings;
  bool anyPoint = false;
  TGeoElementScan posLists(aText, aText, u"GML", u"posList", TGeoElementScan::TForm::Container);
  for (TGeoElement candidate; posLists.Next(candidate);) {
    qsizetype dim = 2;
    const QStringView dimDigits = GMLDimensionDigits(candidate.Attributes);
    if (!dimDigits.isEmpty()) {
      bool ok = false;
      dim = dimDigits.toLongLong(&ok);
      if (!ok) continue;  // a dimension beyond any count of values
    }
    if (dim < 2) continue;
    const QStringView content = candidate.Content.trimmed();
    qsizetype values = 0;
    QStringView value;
    for (qsizetype at = 0; GMLNextValue(content, at, value);) ++values;
    const qsizetype count = values / dim;
    if (count < 3) continue;
    TZORGMLRing ring;
    ring.Points.reserve(static_cast<std::size_t>(count));
    qsizetype at = 0;
    for (qsizetype i = 0; i < count; ++i) {
      TZORGMLPoint point;
      QStringView x, y;
      GMLNextValue(content, at, x);
      GMLNextValue(content, at, y);
      if (!GeoTryParseFloat(x, point.X) || !GeoTryParseFloat(y, point.Y))
        throw EGeoConvertError(QStringLiteral("Invalid coordinate in GML posList at point %1").arg(i + 1));
      // Heights and any further values of the tuple are passed over.
      for (qsizetype skip = 2; skip < dim; ++skip) GMLNextValue(content, at, value);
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
