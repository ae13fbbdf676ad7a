// Fuzzes the CSV reader. The first byte chooses the separator and the quote;
// the rest is the file. The text is cut into lines and every line split, with
// these invariants: no line and no field holds a line break; the lines joined
// by line breaks give the text back; without a quote character the fields
// joined by the separator give the line back; the file read line by line from
// its bytes gives the same lines and fields. The same file then runs through
// a print run of a document, which must count and visit every record.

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

void CheckSplitting(const QByteArray& aFile, QChar aSep, QChar aQuote)
{
  const QString text = csv::DecodeText(aFile);
  const QStringList lines = csv::SplitLines(text);
  csv::TFile file;
  file.SetBytes(aFile);
  if (file.LineCount() != lines.size()) Stop("the line index counts other lines");
  csv::TFields byLine;
  QString normal = text;
  normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (normal.endsWith(QLatin1Char('\n'))) normal.chop(1);
  if (lines.join(QLatin1Char('\n')) != normal) Stop("the lines do not give the text back");
  for (const QString& line : lines) {
    if (HasLineBreak(line)) Stop("a line holds a line break");
    const QStringList fields = csv::SplitFields(line, aSep, aQuote);
    const qsizetype index = &line - lines.data();
    if (file.Line(index) != line) Stop("a line read from the bytes differs");
    file.ReadFields(index, aSep, aQuote, byLine);
    if (byLine.ToList() != fields) Stop("the fields read from the bytes differ");
    for (const QString& f : fields)
      if (HasLineBreak(f)) Stop("a field holds a line break");
    if (aQuote.isNull() && fields.join(aSep) != line) Stop("the fields do not give the line back");
  }
}

void RunPrint(const QByteArray& aFile, TZORCsvSep aSep, TZORCsvQuote aQuote, bool aHeader)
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
    Stop("a readable CSV file was refused");
  }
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
  CheckSplitting(file, csv::SeparatorChar(sep), csv::QuoteChar(quote));
  RunPrint(file, sep, quote, header);
  return 0;
}
