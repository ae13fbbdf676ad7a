#pragma once
// Reading CSV files for the variable data: decoding, cutting the text into
// records and splitting a record into fields. The same rules hold wherever a
// CSV file is read.
//
// Decoding: a byte-order mark names the encoding (UTF-8, UTF-16 LE or BE); without
// one, valid UTF-8 is UTF-8, anything else Windows-1252. Records: every CR,
// LF or CR LF ends a record, except inside a quoted field, which may hold
// line breaks as it may hold separators (spreadsheets write addresses so); a
// quote that is never closed is an error naming the line where it opens,
// never a field that takes the rest of the file. Splitting walks the record:
// a field that begins with the quote character runs to the matching closing
// quote, may hold separators and line breaks, reads two quotes in a row as
// one and loses its enclosing quotes; any other field runs to the next
// separator. A separator at the very end adds an empty last field;
// characters after a closing quote start a new field; blanks are kept; an
// empty line gives a record without fields.

#include "foundation/enums.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringConverter>
#include <QStringView>

#include <utility>
#include <vector>

namespace csv {

// The separator character; scvNone reads as ';'.
QChar SeparatorChar(TZORCsvSep aSep) noexcept;
// The quote character; QChar() (null) for scqNone.
QChar QuoteChar(TZORCsvQuote aQuote) noexcept;

// The folder of the program's own data (its samples and the CSV files they
// name): process-wide, set by the program at start; empty until then. Any
// thread may read it.
void SetDataFolder(const QString& aFolder);
QString DataFolder();

// The file a CSV name reads: an absolute name as it stands; a relative one
// from the working folder, then aDocumentFolder (the folder of the document
// that names it; none when empty), then the data folder, the first that
// holds the file. Empty when none does: aTried then lists every path looked
// at, in that order.
QString FindFile(const QString& aName, const QString& aDocumentFolder, QStringList& aTried);

// Decodes file bytes by the rule above; the byte-order mark is dropped.
QString DecodeText(const QByteArray& aBytes);

// Cuts a plain text into lines (every CR, LF or CR LF ends one; quotes mean
// nothing); a final line break adds no empty line.
QStringList SplitLines(QStringView aText);

// The fields of one record, held in one buffer: once the buffers have grown
// to the longest record, splitting allocates nothing.
class TFields {
public:
  qsizetype Count() const noexcept { return static_cast<qsizetype>(fSpans.size()); }
  // Field aIndex (from 0 to Count() - 1); valid until the next Split.
  QStringView At(qsizetype aIndex) const noexcept
  {
    const auto& [start, length] = fSpans[static_cast<std::size_t>(aIndex)];
    return QStringView(fText).mid(start, length);
  }
  QStringList ToList() const;
  void Clear() noexcept;
  // Splits the text of one record into the fields. A quote left open runs to
  // the end of the text.
  void Split(QStringView aRecord, QChar aSep, QChar aQuote);

private:
  QString fText;  // the fields one after another, quotes resolved
  std::vector<std::pair<qsizetype, qsizetype>> fSpans;
};

// Splits the text of one record into fields (aFields is cleared first).
void SplitFields(QStringView aRecord, QChar aSep, QChar aQuote, QStringList& aFields);
QStringList SplitFields(QStringView aRecord, QChar aSep, QChar aQuote);

// A CSV file held as its bytes and the start of every record. A record is
// decoded only when it is read, so a walk over the file holds the bytes, the
// index and one record, however long the file. Where records end depends on
// the separator and the quote character (a quote opens a quoted field only
// where a field begins): the file is indexed for those given when it is read,
// ASCII characters as SeparatorChar and QuoteChar give them.
class TFile {
public:
  // Reads a file, using the memory of an earlier read again. A file that
  // cannot be read, is no regular file, does not fit in memory or holds a
  // quote never closed raises EZORReadError naming it (the object is then
  // empty).
  void Read(const QString& aFileName, QChar aSep, QChar aQuote);
  // Takes the bytes of a file; aFileName names it in an error.
  void SetBytes(QByteArray aBytes, QChar aSep, QChar aQuote, const QString& aFileName = QString());
  // Empties the object and gives its memory back.
  void Release();

  qsizetype RecordCount() const noexcept { return static_cast<qsizetype>(fStarts.size()); }
  // Record aIndex (from 0 to RecordCount() - 1), decoded into aRecord: its
  // text without the line break that ends it.
  void DecodeRecord(qsizetype aIndex, QString& aRecord) const;
  QString Record(qsizetype aIndex) const;
  // Decodes record aIndex and splits it into aFields.
  void ReadFields(qsizetype aIndex, TFields& aFields);

private:
  void IndexRecords(const QString& aFileName);

  QByteArray fBytes;
  qsizetype fTextStart = 0;  // past the byte-order mark
  bool fUtf8 = false;        // else Windows-1252; UTF-16 is held as UTF-8
  QChar fSep, fQuote;        // what the index was made for
  std::vector<qsizetype> fStarts;  // byte offset of each record
  QString fRecord;                 // the record ReadFields decodes into
  // Keeps no state between records; a U+FEFF that begins a record is text.
  mutable QStringDecoder fDecoder{QStringDecoder::Utf8,
                                  QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
};

}  // namespace csv
