#include "document/data_csv.h"

#include "foundation/codepage.h"
#include "foundation/errors.h"
#include "foundation/file_io.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

namespace csv {

namespace {

constexpr QByteArrayView kBom("\xEF\xBB\xBF");
constexpr QByteArrayView kBom16LE("\xFF\xFE");
constexpr QByteArrayView kBom16BE("\xFE\xFF");

// Whether aBytes are well-formed UTF-8: no stray continuation byte, no
// sequence cut short, no overlong form, no surrogate, nothing above U+10FFFF.
// Runs of ASCII are skipped eight bytes at a time.
bool IsValidUtf8(QByteArrayView aBytes) noexcept
{
  const auto* s = reinterpret_cast<const unsigned char*>(aBytes.data());
  const qsizetype n = aBytes.size();
  qsizetype i = 0;
  while (i < n) {
    if (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, s + i, sizeof word);
      if ((word & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The length of the sequence and the range of its second byte.
    qsizetype len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c == 0xE0) len = 3, lo = 0xA0;
    else if (c == 0xED) len = 3, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) len = 3;
    else if (c == 0xF0) len = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) len = 4;
    else if (c == 0xF4) len = 4, hi = 0x8F;
    else return false;
    if (n - i < len || s[i + 1] < lo || s[i + 1] > hi) return false;
    for (qsizetype k = 2; k < len; ++k)
      if ((s[i + k] & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

enum class TEncoding { Utf8, Utf16LE, Utf16BE, Cp1252 };

// How the bytes of a CSV file are read: a byte-order mark names the encoding
// (UTF-8, UTF-16 little or big endian) and is skipped; without one, bytes
// that are valid UTF-8 are UTF-8 (most files written on Linux carry no mark)
// and any others Windows-1252. aStart is set past the mark.
TEncoding EncodingOf(QByteArrayView aBytes, qsizetype& aStart) noexcept
{
  aStart = 0;
  for (const auto& [bom, encoding] : {std::pair{kBom, TEncoding::Utf8}, std::pair{kBom16LE, TEncoding::Utf16LE},
                                      std::pair{kBom16BE, TEncoding::Utf16BE}})
    if (aBytes.startsWith(bom)) {
      aStart = bom.size();
      return encoding;
    }
  return IsValidUtf8(aBytes) ? TEncoding::Utf8 : TEncoding::Cp1252;
}

// Decodes the bytes after the mark. Only the first mark says the encoding; a
// second one is kept as text, as the line-by-line reader keeps it.
// Qt's UTF-16 decoder passes a lone surrogate half through. The line index
// holds UTF-16 files as UTF-8, where such a half becomes U+FFFD: the whole
// text gets the same replacement, so both readings give the same records.
QString ReplaceLoneSurrogates(QString aText)
{
  const qsizetype n = aText.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = aText.at(i);
    if (c.isHighSurrogate() && i + 1 < n && aText.at(i + 1).isLowSurrogate())
      ++i;
    else if (c.isSurrogate())
      aText[i] = QChar::ReplacementCharacter;
  }
  return aText;
}

QString Decode(QByteArrayView aText, TEncoding aEncoding)
{
  const auto decode = [aText](QStringConverter::Encoding aWhich) {
    QStringDecoder decoder(aWhich, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(aText);
    return aWhich == QStringConverter::Utf8 ? text : ReplaceLoneSurrogates(std::move(text));
  };
  switch (aEncoding) {
    case TEncoding::Utf8: return decode(QStringConverter::Utf8);
    case TEncoding::Utf16LE: return decode(QStringConverter::Utf16LE);
    case TEncoding::Utf16BE: return decode(QStringConverter::Utf16BE);
    case TEncoding::Cp1252: break;
  }
  QString text(aText.size(), Qt::Uninitialized);
  text.truncate(cp1252::DecodeInto(aText, reinterpret_cast<char16_t*>(text.data())) -
                reinterpret_cast<const char16_t*>(text.constData()));
  return text;
}

// The line, from 1, on which aAt stands in a text that begins at aText:
// every CR, LF or CR LF before it ends a line.
qsizetype LineOf(const char* aText, const char* aAt) noexcept
{
  qsizetype line = 1;
  for (const char* p = aText; p < aAt; ++p)
    if (*p == '\n' || (*p == '\r' && p[1] != '\n'))
      ++line;
  return line;
}

}  // namespace

QChar SeparatorChar(TZORCsvSep aSep) noexcept
{
  switch (aSep) {
    case TZORCsvSep::scvComma: return QLatin1Char(',');
    case TZORCsvSep::scvTabulator: return QLatin1Char('\t');
    case TZORCsvSep::scvSpace: return QLatin1Char(' ');
    case TZORCsvSep::scvNone:
    case TZORCsvSep::scvSemicolon: break;
  }
  return QLatin1Char(';');
}

QChar QuoteChar(TZORCsvQuote aQuote) noexcept
{
  switch (aQuote) {
    case TZORCsvQuote::scqQuotes: return QLatin1Char('\'');
    case TZORCsvQuote::scqDoubleQuotes: return QLatin1Char('"');
    case TZORCsvQuote::scqNone: break;
  }
  return QChar();
}

namespace {

struct TCsvDataFolder {
  std::mutex Lock;
  QString Folder;
};

TCsvDataFolder& CsvDataFolder()
{
  static TCsvDataFolder folder;
  return folder;
}

}  // namespace

void SetDataFolder(const QString& aFolder)
{
  TCsvDataFolder& f = CsvDataFolder();
  const std::lock_guard lock(f.Lock);
  f.Folder = aFolder;
}

QString DataFolder()
{
  TCsvDataFolder& f = CsvDataFolder();
  const std::lock_guard lock(f.Lock);
  return f.Folder;
}

QString FindFile(const QString& aName, const QString& aDocumentFolder, QStringList& aTried)
{
  aTried.clear();
  if (aName.isEmpty()) return {};
  QStringList places;
  if (QDir::isAbsolutePath(aName)) {
    places << QDir::cleanPath(aName);
  } else {
    for (const QString& folder : {QDir::currentPath(), aDocumentFolder, DataFolder()})
      if (!folder.isEmpty()) places << QDir::cleanPath(QDir(folder).absoluteFilePath(aName));
    places.removeDuplicates();
  }
  for (const QString& path : places)
    if (QFileInfo(path).isFile()) return path;
  aTried = places;
  return {};
}

QString DecodeText(const QByteArray& aBytes)
{
  qsizetype start = 0;
  const TEncoding encoding = EncodingOf(aBytes, start);
  return Decode(QByteArrayView(aBytes).sliced(start), encoding);
}

QStringList SplitLines(QStringView aText)
{
  QStringList lines;
  const qsizetype n = aText.size();
  const QChar* s = aText.data();
  qsizetype start = 0;
  for (qsizetype i = 0; i < n; ++i) {
    if (s[i] != QLatin1Char('\r') && s[i] != QLatin1Char('\n'))
      continue;
    lines.append(aText.mid(start, i - start).toString());
    if (s[i] == QLatin1Char('\r') && i + 1 < n && s[i + 1] == QLatin1Char('\n'))
      ++i;
    start = i + 1;
  }
  if (start < n)
    lines.append(aText.mid(start).toString());
  return lines;
}

// ---------------------------------------------------------------- fields

QStringList TFields::ToList() const
{
  QStringList list;
  list.reserve(Count());
  for (qsizetype i = 0; i < Count(); ++i)
    list.append(At(i).toString());
  return list;
}

void TFields::Clear() noexcept
{
  fText.resize(0);
  fSpans.clear();
}

void TFields::Split(QStringView aRecord, QChar aSep, QChar aQuote)
{
  fSpans.clear();
  // Resolving quotes only ever shortens the text: the buffer of the record's
  // length takes every field, written in place.
  fText.resize(aRecord.size());
  char16_t* const text = reinterpret_cast<char16_t*>(fText.data());
  char16_t* out = text;
  const char16_t* s = aRecord.utf16();
  const qsizetype n = aRecord.size();
  const char16_t sep = aSep.unicode();
  const char16_t quote = aQuote.unicode();
  const bool quoting = !aQuote.isNull();
  qsizetype p = 0;
  while (p < n) {
    char16_t* const fieldStart = out;
    if (quoting && s[p] == quote) {
      // Quoted: up to the closing quote, or to the end of the record when the
      // quote is never closed; two quotes in a row are one.
      ++p;
      while (p < n) {
        if (s[p] == quote) {
          if (p + 1 < n && s[p + 1] == quote) {
            *out++ = quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        *out++ = s[p++];
      }
    } else {
      while (p < n && s[p] != sep) *out++ = s[p++];
    }
    fSpans.emplace_back(fieldStart - text, out - fieldStart);
    if (p < n && s[p] == sep) {
      if (p + 1 == n)
        fSpans.emplace_back(out - text, 0);
      ++p;
    }
  }
  fText.truncate(out - text);
}

void SplitFields(QStringView aRecord, QChar aSep, QChar aQuote, QStringList& aFields)
{
  TFields fields;
  fields.Split(aRecord, aSep, aQuote);
  aFields = fields.ToList();
}

QStringList SplitFields(QStringView aRecord, QChar aSep, QChar aQuote)
{
  QStringList fields;
  SplitFields(aRecord, aSep, aQuote, fields);
  return fields;
}

// ---------------------------------------------------------------- files

void TFile::Read(const QString& aFileName, QChar aSep, QChar aQuote)
{
  fStarts.clear();
  fSep = aSep;
  fQuote = aQuote;
  try {
    ReadRegularFile(aFileName, fBytes);
    IndexRecords(aFileName);
  } catch (const std::bad_alloc&) {
    Release();
    throw EZORReadError(QStringLiteral("Cannot read \"%1\": not enough memory").arg(aFileName));
  } catch (...) {
    Release();
    throw;
  }
}

void TFile::SetBytes(QByteArray aBytes, QChar aSep, QChar aQuote, const QString& aFileName)
{
  fBytes = std::move(aBytes);
  fSep = aSep;
  fQuote = aQuote;
  try {
    IndexRecords(aFileName);
  } catch (...) {
    Release();
    throw;
  }
}

void TFile::Release()
{
  fBytes = QByteArray();
  fStarts = {};
  fRecord = QString();
  fTextStart = 0;
}

void TFile::IndexRecords(const QString& aFileName)
{
  fStarts.clear();
  const TEncoding encoding = EncodingOf(fBytes, fTextStart);
  if (encoding == TEncoding::Utf16LE || encoding == TEncoding::Utf16BE) {
    // Line breaks are two bytes in UTF-16: the text is held as UTF-8 instead,
    // whose records the index below finds.
    fBytes = Decode(QByteArrayView(fBytes).sliced(fTextStart), encoding).toUtf8();
    fTextStart = 0;
  }
  fUtf8 = encoding != TEncoding::Cp1252;
  // CR, LF, the separators and the quote characters are single ASCII bytes
  // in both encodings and never part of another character: the records of
  // the bytes are the records of the text. Line breaks and quotes are looked
  // for with memchr, the next of each kept, so that a long record costs no
  // byte-by-byte loop.
  const char* const begin = fBytes.constData();
  const char* const end = begin + fBytes.size();
  const auto next = [end](const char* aFrom, char aWhat) {
    const void* at = aFrom < end ? std::memchr(aFrom, aWhat, static_cast<std::size_t>(end - aFrom)) : nullptr;
    return at ? static_cast<const char*>(at) : end;
  };
  const char sep = static_cast<char>(fSep.unicode());
  const bool quoting = !fQuote.isNull();
  const char quote = static_cast<char>(fQuote.unicode());
  const char* const text = begin + fTextStart;
  const char* start = text;  // of the record
  const char* from = start;  // where the search goes on, past quoted fields
  const char* cr = next(start, '\r');
  const char* lf = next(start, '\n');
  const char* q = quoting ? next(start, quote) : end;
  while (start < end) {
    if (from == start)
      fStarts.push_back(start - begin);
    const char* brk = std::min(cr, lf);
    if (q < brk) {
      // A quote before the line break opens a quoted field where a field
      // begins (the record's start or after a separator) and is text
      // anywhere else. The field runs to its closing quote, line breaks
      // and all; two quotes in a row are one.
      from = q + 1;
      if (q == start || q[-1] == sep) {
        for (;;) {
          const char* close = next(from, quote);
          if (close == end)
            throw EZORReadError(QStringLiteral("Cannot read \"%1\": the quote opened on line %2 is never closed")
                                    .arg(aFileName)
                                    .arg(LineOf(text, q)));
          from = close + 1;
          if (from == end || *from != quote)
            break;
          ++from;
        }
      }
      q = next(from, quote);
      if (cr < from)
        cr = next(from, '\r');
      if (lf < from)
        lf = next(from, '\n');
      continue;
    }
    if (brk == end)
      break;
    start = from = brk + ((brk == cr && brk + 1 == lf) ? 2 : 1);
    if (cr < start)
      cr = next(start, '\r');
    if (lf < start)
      lf = next(start, '\n');
  }
}

void TFile::DecodeRecord(qsizetype aIndex, QString& aRecord) const
{
  const char* const s = fBytes.constData();
  const auto index = static_cast<std::size_t>(aIndex);
  const qsizetype start = fStarts[index];
  // The record ends where the next begins, less its LF, CR or CR LF (a CR
  // before an LF always belongs to it); the last record at the end of the
  // bytes, less a line break there. A line break inside a quoted field is
  // never the last byte of a record: its closing quote comes after it.
  qsizetype end = index + 1 < fStarts.size() ? fStarts[index + 1] : fBytes.size();
  if (end > start && s[end - 1] == '\n')
    --end;
  if (end > start && s[end - 1] == '\r')
    --end;
  const QByteArrayView bytes(s + start, end - start);
  // Never more characters than bytes in either encoding.
  aRecord.resize(bytes.size());
  QChar* out = aRecord.data();
  if (fUtf8) {
    // Each record on its own, as the whole text would decode: a U+FEFF that
    // begins a record is text, and a broken sequence ends with its record.
    out = fDecoder.appendToBuffer(out, bytes);
  } else {
    out = reinterpret_cast<QChar*>(cp1252::DecodeInto(bytes, reinterpret_cast<char16_t*>(out)));
  }
  aRecord.truncate(out - aRecord.constData());
}

QString TFile::Record(qsizetype aIndex) const
{
  QString record;
  DecodeRecord(aIndex, record);
  return record;
}

void TFile::ReadFields(qsizetype aIndex, TFields& aFields)
{
  DecodeRecord(aIndex, fRecord);
  aFields.Split(fRecord, fSep, fQuote);
}

}  // namespace csv
