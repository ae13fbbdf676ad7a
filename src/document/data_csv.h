#pragma once
// Reading CSV files for the variable data: decoding, cutting the text into
// lines and splitting a line into fields. The same rules hold wherever a CSV
// file is read.
//
// Decoding: a byte-order mark names the encoding (UTF-8, UTF-16 LE or BE); without
// one, valid UTF-8 is UTF-8, anything else Windows-1252. Lines come first: every CR, LF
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

// Cuts a text into lines; a final line break adds no empty line.
QStringList SplitLines(QStringView aText);

// The fields of one line, held in one buffer: once the buffers have grown to
// the longest line, splitting allocates nothing.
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
  // Splits aLine into the fields.
  void Split(QStringView aLine, QChar aSep, QChar aQuote);

private:
  QString fText;  // the fields one after another, quotes resolved
  std::vector<std::pair<qsizetype, qsizetype>> fSpans;
};

// Splits one line into fields (aFields is cleared first).
void SplitFields(QStringView aLine, QChar aSep, QChar aQuote, QStringList& aFields);
QStringList SplitFields(QStringView aLine, QChar aSep, QChar aQuote);

// A CSV file held as its bytes and the start of every line. A line is decoded
// only when it is read, so a walk over the file holds the bytes, the index
// and one line, however long the file.
class TFile {
public:
  // Reads a file, using the memory of an earlier read again. A file that
  // cannot be read, is no regular file or does not fit in memory raises
  // EZORReadError naming it (the object is then empty).
  void Read(const QString& aFileName);
  // Takes the bytes of a file.
  void SetBytes(QByteArray aBytes);
  // Empties the object and gives its memory back.
  void Release();

  qsizetype LineCount() const noexcept { return static_cast<qsizetype>(fStarts.size()); }
  // Line aIndex (from 0 to LineCount() - 1), decoded into aLine.
  void DecodeLine(qsizetype aIndex, QString& aLine) const;
  QString Line(qsizetype aIndex) const;
  // Decodes line aIndex and splits it into aFields.
  void ReadFields(qsizetype aIndex, QChar aSep, QChar aQuote, TFields& aFields);

private:
  void IndexLines();

  QByteArray fBytes;
  qsizetype fTextStart = 0;  // past the byte-order mark
  bool fUtf8 = false;        // else Windows-1252; UTF-16 is held as UTF-8
  std::vector<qsizetype> fStarts;  // byte offset of each line
  QString fLine;                   // the line ReadFields decodes into
  // Keeps no state between lines; a U+FEFF that begins a line is text.
  mutable QStringDecoder fDecoder{QStringDecoder::Utf8,
                                  QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
};

}  // namespace csv
