#include "document/data_csv.h"

#include "foundation/codepage.h"
#include "foundation/errors.h"
#include "foundation/file_io.h"

#include <new>

namespace csv {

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
  if (aBytes.startsWith("\xEF\xBB\xBF"))
    return QString::fromUtf8(aBytes.constData() + 3, aBytes.size() - 3);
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

void SplitFields(QStringView aLine, QChar aSep, QChar aQuote, QStringList& aFields)
{
  aFields.clear();
  const bool quoting = !aQuote.isNull();
  const qsizetype n = aLine.size();
  const QChar* s = aLine.data();
  qsizetype p = 0;
  while (p < n) {
    if (quoting && s[p] == aQuote) {
      // Quoted: up to the closing quote, or to the end of the line when the
      // quote is never closed.
      QString field;
      ++p;
      qsizetype run = p;
      while (p < n) {
        if (s[p] == aQuote) {
          field.append(s + run, p - run);
          if (p + 1 < n && s[p + 1] == aQuote) {
            field.append(aQuote);
            p += 2;
            run = p;
            continue;
          }
          ++p;
          run = -1;
          break;
        }
        ++p;
      }
      if (run >= 0)
        field.append(s + run, p - run);
      aFields.append(field);
    } else {
      const qsizetype start = p;
      while (p < n && s[p] != aSep)
        ++p;
      aFields.append(aLine.mid(start, p - start).toString());
    }
    if (p < n && s[p] == aSep) {
      if (p + 1 == n)
        aFields.append(QString());
      ++p;
    }
  }
}

QStringList SplitFields(QStringView aLine, QChar aSep, QChar aQuote)
{
  QStringList fields;
  SplitFields(aLine, aSep, aQuote, fields);
  return fields;
}

QStringList ReadLines(const QString& aFileName)
{
  const QByteArray bytes = ReadRegularFile(aFileName);
  try {
    return SplitLines(DecodeText(bytes));
  } catch (const std::bad_alloc&) {
    throw EZORReadError(QStringLiteral("Cannot read \"%1\": not enough memory").arg(aFileName));
  }
}

}  // namespace csv
