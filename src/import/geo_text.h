#pragma once
// What the GML and GPX readers share: their error classes, reading a geodata
// file as text and converting numbers written with a '.' decimal separator.

#include "foundation/errors.h"

#include <QString>
#include <QStringView>

// A geodata text that does not hold what the import needs.
class EGeoConvertError : public EZORReadError {
public:
  using EZORReadError::EZORReadError;
};

// The geodata file named does not exist.
class EGeoFileNotFound : public EInOutError {
public:
  using EInOutError::EInOutError;
};

// The largest geodata file read: room for a coastline ring of several
// million points or a track of a month's recording, and a bound on the
// memory a read takes (the text is held twice, as bytes and as UTF-16).
inline constexpr qint64 kMaxGeoFileBytes = qint64{256} << 20;

// The whole file as text: UTF-8 (a byte-order mark skipped), or Windows-1252
// when the bytes are not valid UTF-8. A missing file raises EGeoFileNotFound
// with aNotFoundMessage (its %1 the file name). Anything but a regular file
// (a folder, a device, a FIFO) is refused before it is read, and so is a file
// larger than kMaxGeoFileBytes; those and any read error raise EZORReadError
// with a message "Cannot read "<file>": <why>".
QString ReadGeoText(const QString& aFileName, const QString& aNotFoundMessage);

// The trimmed text as a number with '.' as decimal separator, whatever the
// locale; false when it does not convert.
bool GeoTryParseFloat(QStringView aText, double& aValue);
