#pragma once
// Reading CSV files for the variable data: decoding, cutting the text into
// lines and splitting a line into fields. The same rules hold wherever a CSV
// file is read.
//
// Decoding: a file that starts with the UTF-8 byte-order mark is UTF-8,
// anything else Windows-1252. The text is cut into lines first: every CR, LF
// or CR LF ends a line, wherever it stands, so one record is one line and a
// quote left open cannot swallow the records after it. Splitting walks the
// line: a field that begins with the quote character runs to the matching
// closing quote (or the end of the line), may hold separators, reads two
// quotes in a row as one and loses its enclosing quotes; any other field runs
// to the next separator. A separator at the very end adds an empty last field;
// characters after a closing quote start a new field; blanks are kept; an
// empty line gives no field.

#include "foundation/enums.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace csv {

// The separator character; scvNone reads as ';'.
QChar SeparatorChar(TZORCsvSep aSep) noexcept;
// The quote character; QChar() (null) for scqNone.
QChar QuoteChar(TZORCsvQuote aQuote) noexcept;

// Decodes file bytes: UTF-8 after a BOM (the BOM is dropped), else Windows-1252.
QString DecodeText(const QByteArray& aBytes);

// Cuts a text into lines; a final line break adds no empty line.
QStringList SplitLines(QStringView aText);

// Splits one line into fields (appended to aFields, which is cleared first).
void SplitFields(QStringView aLine, QChar aSep, QChar aQuote, QStringList& aFields);
QStringList SplitFields(QStringView aLine, QChar aSep, QChar aQuote);

// Reads and cuts a whole file. A file that cannot be read, is no regular file
// or does not fit in memory raises EZORReadError naming it.
QStringList ReadLines(const QString& aFileName);

}  // namespace csv
