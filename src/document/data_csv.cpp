#include "document/data_csv.h"

#include "foundation/codepage.h"
#include "foundation/errors.h"
#include "foundation/file_io.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <new>

namespace csv {

namespace {

constexpr QByteArrayView kBom("\xEF\xBB\xBF");

bool IsLineBreak(char c) noexcept
{
  return c == '\r' || c == '\n';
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

QString DecodeText(const QByteArray& aBytes)
{
  if (aBytes.startsWith(kBom)) {
    // Only the first mark says the encoding; QString::fromUtf8 would drop a
    // second one too, which the line-by-line reader keeps as text.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(aBytes).sliced(kBom.size()));
  }
  return cp1252::Decode(aBytes);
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

void TFields::Split(QStringView aLine, QChar aSep, QChar aQuote)
{
  fSpans.clear();
  // Resolving quotes only ever shortens the text: the buffer of the line's
  // length takes every field, written in place.
  fText.resize(aLine.size());
  char16_t* const text = reinterpret_cast<char16_t*>(fText.data());
  char16_t* out = text;
  const char16_t* s = aLine.utf16();
  const qsizetype n = aLine.size();
  const char16_t sep = aSep.unicode();
  const char16_t quote = aQuote.unicode();
  const bool quoting = !aQuote.isNull();
  qsizetype p = 0;
  while (p < n) {
    char16_t* const fieldStart = out;
    if (quoting && s[p] == quote) {
      // Quoted: up to the closing quote, or to the end of the line when the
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

void SplitFields(QStringView aLine, QChar aSep, QChar aQuote, QStringList& aFields)
{
  TFields fields;
  fields.Split(aLine, aSep, aQuote);
  aFields = fields.ToList();
}

QStringList SplitFields(QStringView aLine, QChar aSep, QChar aQuote)
{
  QStringList fields;
  SplitFields(aLine, aSep, aQuote, fields);
  return fields;
}

// ---------------------------------------------------------------- files

void TFile::Read(const QString& aFileName)
{
  fStarts.clear();
  try {
    ReadRegularFile(aFileName, fBytes);
    IndexLines();
  } catch (const std::bad_alloc&) {
    Release();
    throw EZORReadError(QStringLiteral("Cannot read \"%1\": not enough memory").arg(aFileName));
  } catch (...) {
    Release();
    throw;
  }
}

void TFile::SetBytes(QByteArray aBytes)
{
  fBytes = std::move(aBytes);
  IndexLines();
}

void TFile::Release()
{
  fBytes = QByteArray();
  fStarts = {};
  fLine = QString();
  fTextStart = 0;
}

void TFile::IndexLines()
{
  fStarts.clear();
  fUtf8 = fBytes.startsWith(kBom);
  fTextStart = fUtf8 ? kBom.size() : 0;
  // CR and LF are single bytes in both encodings and never part of another
  // character: the lines of the bytes are the lines of the text. Both are
  // looked for with memchr, the next of each kept, so that a long line costs
  // no byte-by-byte loop.
  const char* const begin = fBytes.constData();
  const char* const end = begin + fBytes.size();
  const auto next = [end](const char* aFrom, char aWhat) {
    const void* at = aFrom < end ? std::memchr(aFrom, aWhat, static_cast<std::size_t>(end - aFrom)) : nullptr;
    return at ? static_cast<const char*>(at) : end;
  };
  const char* start = begin + fTextStart;
  const char* cr = next(start, '\r');
  const char* lf = next(start, '\n');
  while (start < end) {
    const char* brk = std::min(cr, lf);
    fStarts.push_back(start - begin);
    if (brk == end)
      break;
    start = brk + ((brk == cr && brk + 1 == lf) ? 2 : 1);
    if (cr < start)
      cr = next(start, '\r');
    if (lf < start)
      lf = next(start, '\n');
  }
}

void TFile::DecodeLine(qsizetype aIndex, QString& aLine) const
{
  const char* const s = fBytes.constData();
  const auto index = static_cast<std::size_t>(aIndex);
  const qsizetype start = fStarts[index];
  // The line ends where the next begins, less its LF, CR or CR LF (a CR
  // before an LF always belongs to it); the last line at the end of the
  // bytes, less a line break there.
  qsizetype end = index + 1 < fStarts.size() ? fStarts[index + 1] : fBytes.size();
  if (end > start && s[end - 1] == '\n')
    --end;
  if (end > start && s[end - 1] == '\r')
    --end;
  const QByteArrayView bytes(s + start, end - start);
  // Never more characters than bytes in either encoding.
  aLine.resize(bytes.size());
  QChar* out = aLine.data();
  if (fUtf8) {
    // Each line on its own, as the whole text would decode: a U+FEFF that
    // begins a line is text, and a broken sequence ends with its line.
    out = fDecoder.appendToBuffer(out, bytes);
  } else {
    out = reinterpret_cast<QChar*>(cp1252::DecodeInto(bytes, reinterpret_cast<char16_t*>(out)));
  }
  aLine.truncate(out - aLine.constData());
}

QString TFile::Line(qsizetype aIndex) const
{
  QString line;
  DecodeLine(aIndex, line);
  return line;
}

void TFile::ReadFields(qsizetype aIndex, QChar aSep, QChar aQuote, TFields& aFields)
{
  DecodeLine(aIndex, fLine);
  aFields.Split(fLine, aSep, aQuote);
}

}  // namespace csv
