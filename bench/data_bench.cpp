// A print run stepping through a 100,000-record CSV source, reading three
// fields per record (one of them through a number picture). The file is made
// at start in a temporary folder. Goal: the whole walk (reading the file,
// counting the labels and stepping every record) in under a second.

#include "document/data.h"
#include "support/test_document.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <fstream>
#include <string>

namespace {

constexpr int kRecords = 100000;

// A memory figure of the process from /proc, in kB.
long ProcStatusKb(const char* aKey)
{
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(aKey) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0)
      return std::stol(line.substr(key.size()));
  return 0;
}

// Bytes the allocator has handed out and not yet taken back.
double HeapInUseMB()
{
  const struct mallinfo2 mi = mallinfo2();
  return static_cast<double>(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
}

QString MakeCsv(const QTemporaryDir& aDir)
{
  const QString path = aDir.filePath(QStringLiteral("records.csv"));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write("\xEF\xBB\xBFid;name;price;note\r\n");
  for (int i = 1; i <= kRecords; ++i) {
    const QByteArray line = QByteArray::number(i) + ";\"Article " + QByteArray::number(i) + "; grey\";" +
                            QByteArray::number(i % 1000) + "." + QByteArray::number(i % 100) +
                            ";Größe " + QByteArray::number(i % 7) + "\r\n";
    f.write(line);
  }
  return path;
}

void BM_CsvPrintRun(benchmark::State& state)
{
  QTemporaryDir dir;
  const QString path = MakeCsv(dir);
  const double heapBefore = HeapInUseMB();
  TTestDocument doc;
  TKVNData& data = *doc.Data();
  data.SetFormatSettings(TZORFormatSettings::Invariant());
  data.SetCsvData(path, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes);
  data.SetLinkData(true);
  data.SetDataSel(QStringLiteral("CsvFile"));
  const QString id = QStringLiteral("id"), name = QStringLiteral("name"), price = QStringLiteral("price");
  const QString picture = QStringLiteral("0.00");

  double heapDuring = 0;
  std::int64_t records = 0;
  for (auto _ : state) {
    data.PrepareData();
    heapDuring = std::max(heapDuring, HeapInUseMB());
    data.FirstRecord();
    const int labels = data.Numlabels();
    for (int i = 0; i < labels; ++i) {
      benchmark::DoNotOptimize(data.DataValue(id, QString()));
      benchmark::DoNotOptimize(data.DataValue(name, QString()));
      benchmark::DoNotOptimize(data.DataValue(price, picture));
      data.NextRecord();
    }
    records += labels;
  }
  if (records != static_cast<std::int64_t>(kRecords) * state.iterations())
    state.SkipWithError("the walk did not visit every record");
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / (1024.0 * 1024.0);
  // What the document and the print run's source lines hold.
  state.counters["heap_MB"] = heapDuring - heapBefore;
  state.counters["peak_rss_MB"] = static_cast<double>(ProcStatusKb("VmHWM")) / 1024.0;
}

}  // namespace

BENCHMARK(BM_CsvPrintRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);
