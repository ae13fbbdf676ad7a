#pragma once
// The polygon rings of a GML file (typically cadastral parcels): the
// reference system as an EPSG code, the rings' coordinate pairs as written
// and the bounding box of every point. Not an XML parser: the reader looks
// for srsName attributes and posList elements by name (see geo_text.h), so
// namespaces, nesting and element order do not matter. A posList of any
// length is read whole; one that is not closed is an error. It keeps no
// state between reads.

#include <QString>

#include <cstdint>
#include <vector>

struct TZORGMLPoint {
  double X = 0;  // first value of the pair, in the units of the file's system
  double Y = 0;  // second value
};

struct TZORGMLRing {
  std::vector<TZORGMLPoint> Points;  // file order, no repeated closing point
};

// The code for the longitude-latitude system CRS84.
inline constexpr std::int32_t kGMLEPSGCRS84 = -84;

struct TZORGMLData {
  std::int32_t EPSG = 0;  // never 0 after a successful read
  std::vector<TZORGMLRing> Rings;
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;  // every accepted point, closing points included
};

// Read the file (UTF-8, else Windows-1252) and parse it. Every failure
// raises (EGeoFileNotFound; EZORReadError for a file that is not a regular
// file, too large or unreadable, see ReadGeoText; EGeoConvertError for its
// content); true otherwise.
bool LoadGMLFile(const QString& aFileName, TZORGMLData& aData);
bool ParseGMLText(const QString& aText, TZORGMLData& aData);
// The EPSG code of the first srsName naming one, -84 for CRS84, 0 for none.
std::int32_t DetectGMLEPSG(const QString& aText);
