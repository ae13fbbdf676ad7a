// A print run stepping through a CSV source of 100,000, 400,000 and
// 1,600,000 records, reading three fields per label (one through a number
// picture). The file is made at start in a temporary folder. Reported per
// size: time per record (ns_per_unit) and its growth against the smallest
// size, page faults per walk, the heap the run holds beyond the document
// (heap_MB) and the file's size. One walk runs before the timed ones. A walk
// that is linear in time and flat in memory keeps growth near 1, no page
// faults once the first walk has its memory, and heap_MB near the file's size
// plus its line index.

#include "growth.h"

#include "document/data.h"
#include "support/test_document.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <map>

namespace {

constexpr int kRecords = 100000;

// Bytes the allocator has handed out and not yet taken back.
double HeapInUseMB()
{
  const struct mallinfo2 mi = mallinfo2();
  return static_cast<double>(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
}

long MinorFaults()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// id;"Article n; grey";price;note, with a BOM and CRLF line ends.
QString MakeCsv(const QTemporaryDir& aDir, int aRecords)
{
  const QString path = aDir.filePath(QStringLiteral("records%1.csv").arg(aRecords));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write("\xEF\xBB\xBFid;name;price;note\r\n");
  QByteArray chunk;
  for (int i = 1; i <= aRecords; ++i) {
    chunk += QByteArray::number(i) + ";\"Article " + QByteArray::number(i) + "; grey\";" +
             QByteArray::number(i % 1000) + "." + QByteArray::number(i % 100) + ";Größe " + QByteArray::number(i % 7) +
             "\r\n";
    if (chunk.size() > (1 << 20)) {
      f.write(chunk);
      chunk.clear();
    }
  }
  f.write(chunk);
  return path;
}

void BM_CsvWalk(benchmark::State& state)
{
  static QTemporaryDir dir;
  const int records = kRecords * static_cast<int>(state.range(0));
  const QString path = MakeCsv(dir, records);
  const double heapBefore = HeapInUseMB();
  TTestDocument doc;
  TKVNData& data = *doc.Data();
  data.SetFormatSettings(TZORFormatSettings::Invariant());
  data.SetCsvData(path, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes);
  data.SetLinkData(true);
  data.SetDataSel(QStringLiteral("CsvFile"));
  const QString id = QStringLiteral("id"), name = QStringLiteral("name"), price = QStringLiteral("price");
  const QString picture = QStringLiteral("0.00");

  // One walk first: the rounds then reuse the memory of the walk before.
  data.PrepareData();
  TGrowth growth;
  double heapDuring = 0;
  std::int64_t visited = 0;
  long faults = 0;
  for (auto _ : state) {
    const long faultsBefore = MinorFaults();
    growth.Start();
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
    growth.Stop(labels);
    faults += MinorFaults() - faultsBefore;
    visited += labels;
  }
  if (visited != static_cast<std::int64_t>(records) * state.iterations())
    state.SkipWithError("the walk did not visit every record");
  growth.Report(state, "csv_walk");
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(visited), benchmark::Counter::kIsRate);
  state.counters["faults_per_walk"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
  state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / (1024.0 * 1024.0);
  state.counters["heap_MB"] = heapDuring - heapBefore;
  QFile::remove(path);
}

}  // namespace

BENCHMARK(BM_CsvWalk)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
