#include "document/data_csv.h"

#include "foundation/codepage.h"

#include <QFile>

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

QStringList SplitLines(QStringView aText, QChar aSep, QChar aQuote)
{
  // Where a field starts, a quote opens a quoted field; inside it a doubled
  // quote stays inside and a single one closes it. The same reading as
  // SplitFields, so that both agree on which line breaks are quoted.
  enum class St { FieldStart, Plain, Quoted };
  const bool quoting = !aQuote.isNull();
  const qsizetype n = aText.size();
  const QChar* s = aText.data();
  QStringList lines;
  qsizetype start = 0;
  St st = St::FieldStart;
  qsizetype i = 0;
  while (i < n) {
    const QChar c = s[i];
    if (st == St::Quoted) {
      if (c == aQuote) {
        if (i + 1 < n && s[i + 1] == aQuote)
          ++i;
        else
          st = St::Plain;
      }
      ++i;
      continue;
    }
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines.append(aText.mid(start, i - start).toString());
      if (c == QLatin1Char('\r') && i + 1 < n && s[i + 1] == QLatin1Char('\n'))
        ++i;
      start = ++i;
      st = St::FieldStart;
      continue;
    }
    if (c == aSep)
      st = St::FieldStart;
    else if (st == St::FieldStart)
      st = (quoting && c == aQuote) ? St::Quoted : St::Plain;
    ++i;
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
      // Quoted: up to the closing quote (or the end of the line).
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

bool ReadLines(const QString& aFileName, QChar aSep, QChar aQuote, QStringList& aLines)
{
  aLines.clear();
  QFile file(aFileName);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  aLines = SplitLines(DecodeText(file.readAll()), aSep, aQuote);
  return true;
}

}  // namespace csv
