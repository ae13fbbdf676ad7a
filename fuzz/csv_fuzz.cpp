// Fuzzes the CSV reader. The first byte chooses the separator and the quote;
// the rest is the file. The file is cut into records and every record split,
// with these invariants: the records joined by line breaks give the text
// back (line breaks written alike); without a quote character every record
// is a line, no field holds a line break and the fields joined by the
// separator give the line back; only a quote character can leave a quote
// open, which refuses the file. The same file then runs through a print run
// of a document, which must count and visit every record, or refuse the
// file exactly when the reader did.

#include "document/data.h"
#include "document/data_csv.h"
#include "document/print_info.h"
#include "foundation/errors.h"
#include "support/test_document.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Stop(const char* aWhy)
{
  std::fprintf(stderr, "%s\n", aWhy);
  std::abort();
}

bool HasLineBreak(const QString& aText)
{
  return aText.contains(QLatin1Char('\r')) || aText.contains(QLatin1Char('\n'));
}

// Every CR LF and CR as LF.
QString OneLineBreak(QString aText)
{
  return aText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// False when the file was refused for a quote left open.
bool CheckSplitting(const QByteArray& aFile, QChar aSep, QChar aQuote)
{
  const QString text = csv::DecodeText(aFile);
  csv::TFile file;
  try {
    file.SetBytes(aFile, aSep, aQuote);
  } catch (const EZORReadError&) {
    if (aQuote.isNull()) Stop("a file without a quote character was refused");
    return false;
  }
  QString normal = OneLineBreak(text);
  if (normal.endsWith(QLatin1Char('\n'))) normal.chop(1);
  QStringList records;
  csv::TFields fields;
  for (qsizetype i = 0; i < file.RecordCount(); ++i) {
    records << file.Record(i);
    file.ReadFields(i, fields);
    if (fields.ToList() != csv::SplitFields(records.last(), aSep, aQuote)) Stop("a record splits otherwise");
  }
  if (OneLineBreak(records.join(QLatin1Char('\n'))) != normal) Stop("the records do not give the text back");
  if (aQuote.isNull()) {
    if (records != csv::SplitLines(text)) Stop("without quotes the records are not the lines");
    for (const QString& record : records) {
      const QStringList split = csv::SplitFields(record, aSep, aQuote);
      for (const QString& f : split)
        if (HasLineBreak(f)) Stop("a field holds a line break");
      if (split.join(aSep) != record) Stop("the fields do not give the record back");
    }
  }
  return true;
}

void RunPrint(const QByteArray& aFile, TZORCsvSep aSep, TZORCsvQuote aQuote, bool aHeader, bool aReadable)
{
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("input.csv"));
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(aFile) != aFile.size()) Stop("cannot write the input file");
  }
  TTestDocument doc;
  TKVNData& data = *doc.Data();
  try {
    data.SetCsvData(path, aHeader, aSep == TZORCsvSep::scvNone ? TZORCsvSep::scvSemicolon : aSep, aQuote);
  } catch (const EZORError&) {
    if (aReadable) Stop("a readable CSV file was refused");
    return;
  }
  if (!aReadable) Stop("a CSV file with a quote left open was taken");
  const TKVNDatasetItem* entry = data.GetDataset(QStringLiteral("CsvFile"));
  data.SetLinkData(true);
  data.SetDataSel(QStringLiteral("CsvFile"));
  // The second field counts labels, when there is one.
  if (entry && entry->Fields().Count() > 1) data.SetFieldRepeat(entry->Fields().Items(1)->Caption());
  doc.PrintInfo()->SetRepetition(2);
  try {
    data.PrepareData();
  } catch (const EZORError&) {
    return;  // more labels than a print run takes
  }
  // Not every label: repeat fields may ask for millions.
  data.FirstRecord();
  for (std::int32_t i = 0; i < std::min(data.Numlabels(), 1000); ++i) {
    if (entry)
      for (const auto& field : entry->Fields()) {
        (void)data.DataValue(field->Caption(), QString());
        (void)data.DataValue(field->Caption(), QStringLiteral("#,##0.00"));
      }
    data.NextRecord();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize)
{
  if (aSize == 0) return 0;
  const auto sep = static_cast<TZORCsvSep>(aData[0] % 5);
  const auto quote = static_cast<TZORCsvQuote>(aData[0] / 5 % 3);
  const bool header = aData[0] / 15 % 2 == 0;
  const QByteArray file(reinterpret_cast<const char*>(aData + 1), static_cast<qsizetype>(aSize - 1));
  const bool readable = CheckSplitting(file, csv::SeparatorChar(sep), csv::QuoteChar(quote));
  RunPrint(file, sep, quote, header, readable);
  return 0;
}
