#pragma once
// The waypoints, routes and tracks of a GPX file as latitude/longitude
// points, with the bounding box of every point read. Like the GML reader it
// is not an XML parser: it finds elements and attributes by name (see
// geo_text.h), tolerating any namespace prefix and ignoring what it does not
// look for. It keeps no state between reads.

#include <QString>

#include <cstdint>
#include <vector>

enum class TZORGPXPathKind : std::uint8_t { gpkTrack, gpkRoute };

struct TZORGPXPoint {
  double Latitude = 0;   // degrees
  double Longitude = 0;  // degrees
  double Elevation = 0;
  bool HasElevation = false;  // an "ele" element was present and converted
  QString Name;
  QString Time;  // as written
};

struct TZORGPXPath {
  TZORGPXPathKind Kind = TZORGPXPathKind::gpkTrack;
  QString Name;
  std::vector<TZORGPXPoint> Points;
};

struct TZORGPXData {
  // Every route in file order, then every track segment in file order.
  std::vector<TZORGPXPath> Paths;
  std::vector<TZORGPXPoint> Waypoints;
  // Every point read, also those of paths dropped for having one point.
  double MinLatitude = 0, MinLongitude = 0, MaxLatitude = 0, MaxLongitude = 0;
};

// Read the file (UTF-8, else Windows-1252) and parse it. Every failure
// raises (EGeoFileNotFound; EZORReadError for a file that is not a regular
// file, too large or unreadable, see ReadGeoText; EGeoConvertError for its
// content, also for an element that is not closed); true otherwise.
bool LoadGPXFile(const QString& aFileName, TZORGPXData& aData);
bool ParseGPXText(const QString& aText, TZORGPXData& aData);

// The text routines the reader is built from.
// Trimmed, with the five named entities replaced ("&amp;" last).
QString DecodeXmlEntities(const QString& aText);
// The decoded content of the first element aName in aXml; empty without one.
QString ElementText(QStringView aXml, QStringView aName);
// The decoded value of the first attribute aName in aAttributes; empty without one.
QString AttributeText(QStringView aAttributes, QStringView aName);
bool TryParseInvariantFloat(const QString& aText, double& aValue);
// False when lat or lon is missing or not a number; raises when out of range.
bool ReadGPXPoint(QStringView aAttributes, QStringView aBody, TZORGPXPoint& aPoint);
