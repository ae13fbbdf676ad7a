#pragma once
// What the GML and GPX readers share: their error classes, reading a geodata
// file as text, converting numbers written with a '.' decimal separator, and
// finding elements and attributes in the text without an XML parser.

#include "foundation/errors.h"

#include <QString>
#include <QStringView>

#include <cstdint>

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

// ------------------------------------------------------------ element search
//
// Both readers find what they need by name in the text: an element name
// matches whatever the case, with any namespace prefix ("gml:posList") or
// none, and only as a whole word ("name" is not "names"); an element runs
// from its opening tag to the first closing tag of its name after it. Each
// search goes on from where the last one ended, so that a file is read in
// time proportional to its size, however many elements it holds and however
// large each one is.

// The white space of the readers: space, tab, line feed, vertical tab, form
// feed and carriage return.
bool GeoIsSpace(QChar aChar);

// The first position at or after aFrom where aFind (a search from a
// position, -1 for none) finds something, for starts that only grow: a search
// is made again only beyond its last answer, so that searches from many
// starts cost one pass over the text.
class TGeoNextFound {
public:
  template <typename Find>
  qsizetype At(qsizetype aFrom, Find aFind)
  {
    if (fFrom < 0 || aFrom < fFrom || (fAt >= 0 && aFrom > fAt)) {
      fFrom = aFrom;
      fAt = aFind(aFrom);
    }
    return fAt;
  }

private:
  qsizetype fFrom = -1, fAt = -1;
};

struct TGeoElement {
  qsizetype Start = 0;     // the '<' of the opening tag, in the scope searched
  QStringView Attributes;  // from the name to the tag's '>' (a point's closing '/' left out)
  QStringView Content;     // between the tags; empty for a self-closing point
  qsizetype End = 0;       // just past the element
};

// The elements of one name in a part of the text, in order.
class TGeoElementScan {
public:
  enum class TForm : std::uint8_t {
    Container,  // <N ...>content</N>
    Point,      // <N .../> or <N ...>content</N>
  };
  // aWhole: the text aScope is part of, to give the line of an error; aKind
  // ("GML", "GPX") and aName name the element in it.
  TGeoElementScan(QStringView aWhole, QStringView aScope, QStringView aKind, QStringView aName, TForm aForm);

  // The next element; false when there is none. An element whose opening tag
  // or content is never closed raises EGeoConvertError with the message
  // "The <kind> <name> element at line <n> is not closed": nothing is passed
  // over unseen. So does a point whose content holds an opening tag of its
  // own name (a point opened again before it was closed). Only an empty
  // container written "<N/>" with no closing tag after it is passed over, as
  // there is nothing in it.
  bool Next(TGeoElement& aElement);

private:
  [[noreturn]] void NotClosed(qsizetype aStart) const;
  // The '<' of the first opening tag of the name at or after aFrom; -1 when
  // there is none.
  qsizetype NextOpening(qsizetype aFrom);

  QStringView fWhole, fScope, fKind, fName;
  TForm fForm;
  qsizetype fFrom = 0;
  TGeoNextFound fOpen, fTagEnd, fClose;
};

// The position just past the name aName in an opening tag "<prefix:name" or
// "<name" at aAt, or -1 when there is none there.
qsizetype GeoOpenTagNameEnd(QStringView aText, qsizetype aAt, QStringView aName);
// The position just past a closing tag "</prefix:name >" or "</name>" at
// aAt, or -1 when there is none there.
qsizetype GeoCloseTagEnd(QStringView aText, qsizetype aAt, QStringView aName);

// Where the value of an attribute whose name ends at aAt begins: past
// "\s*=\s*" and the quote ('"' or '\'') that opens it; -1 when that is not
// there.
qsizetype GeoAttributeValueStart(QStringView aText, qsizetype aAt);

// The value of the first attribute aName ("aName = 'value'" or with double
// quotes) in the attribute text of a tag; false without one.
bool GeoAttributeValue(QStringView aAttributes, QStringView aName, QStringView& aValue);
