// Saving and loading documents of 10,000, 40,000 and 160,000 lines and
// rectangles in both forms. Loads from memory report their time per item
// (ns_per_unit) and its growth against the smallest size. Loads from a file
// are timed against the baseline "read()": reading the same file, already in
// the page cache, with read() into a freshly allocated buffer, interleaved
// with the loads; "x_read" is the load's time over that read's. Every size
// loads once before it is timed, so that the rounds reuse memory alike.

#include "bench_documents.h"
#include "growth.h"

#include "document/base_item.h"
#include "support/sample_document.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kItems = 10000;

int Items(const benchmark::State& state) { return kItems * static_cast<int>(state.range(0)); }

// The document saved into a temporary folder.
QString SavedFile(TZORExt aFormat, int aItems)
{
  static QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("bench%1.%2").arg(aItems).arg(
      aFormat == TZORExt::lfJSON ? QStringLiteral("json") : QStringLiteral("eti")));
  if (!QFile::exists(path)) bench::Document(aItems).SaveDocumentFile(path, aFormat);
  return path;
}

// The baseline: the whole file with read() into a fresh buffer.
std::size_t ReadWithRead(const QString& aPath)
{
  const int fd = ::open(QFile::encodeName(aPath).constData(), O_RDONLY);
  if (fd < 0) return 0;
  const off_t size = ::lseek(fd, 0, SEEK_END);
  ::lseek(fd, 0, SEEK_SET);
  char* buffer = static_cast<char*>(std::malloc(static_cast<std::size_t>(size)));
  std::size_t done = 0;
  for (ssize_t n; done < static_cast<std::size_t>(size) &&
                  (n = ::read(fd, buffer + done, static_cast<std::size_t>(size) - done)) > 0;)
    done += static_cast<std::size_t>(n);
  benchmark::DoNotOptimize(buffer);
  std::free(buffer);
  ::close(fd);
  return done;
}

long MinorFaults()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

QByteArray FileBytes(const QString& aPath)
{
  QFile file(aPath);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

void BM_SaveFile(benchmark::State& state, TZORExt aFormat)
{
  const QString path = SavedFile(aFormat, Items(state));
  for (auto _ : state) bench::Document(Items(state)).SaveDocumentFile(path, aFormat);
  state.SetItemsProcessed(state.iterations() * Items(state));
  state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

void BM_Load(benchmark::State& state, TZORExt aFormat)
{
  const QByteArray bytes = FileBytes(SavedFile(aFormat, Items(state)));
  // One load first: the rounds then measure loads that reuse the memory a
  // load before them gave back, at every size alike (the first load of a
  // process also pays for the pages it is given, about one fault per 4 KB).
  {
    TTestDocument warm;
    warm.LoadDocument(bytes, aFormat, QStringLiteral("bench"));
  }
  TGrowth growth;
  long faults = 0;
  for (auto _ : state) {
    TTestDocument doc;
    const long before = MinorFaults();
    growth.Start();
    doc.LoadDocument(bytes, aFormat, QStringLiteral("bench"));
    growth.Stop(Items(state));
    faults += MinorFaults() - before;
    benchmark::DoNotOptimize(doc.ItemsCount());
  }
  growth.Report(state, aFormat == TZORExt::lfJSON ? "load_json" : "load_binary");
  state.counters["faults_per_load"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * Items(state));
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_LoadFile(benchmark::State& state, TZORExt aFormat)
{
  using Clock = std::chrono::steady_clock;
  const QString path = SavedFile(aFormat, Items(state));
  ReadWithRead(path);  // into the page cache
  double loading = 0, reading = 0;
  TTestDocument doc;
  doc.LoadDocumentFile(path);  // one load first, as for the loads from memory
  long faults = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(ReadWithRead(path));
    const auto t1 = Clock::now();
    const long before = MinorFaults();
    doc.LoadDocumentFile(path);
    faults += MinorFaults() - before;
    const auto t2 = Clock::now();
    reading += std::chrono::duration<double>(t1 - t0).count();
    loading += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load_ns_per_item"] = loading / n / Items(state) * 1e9;
  state.counters["read_ns_per_item"] = reading / n / Items(state) * 1e9;
  state.counters["x_read"] = loading / reading;
  state.counters["faults_per_load"] = static_cast<double>(faults) / n;
  state.SetLabel("baseline read(): the file from the page cache into a fresh buffer");
  state.SetItemsProcessed(state.iterations() * Items(state));
}

// Peak memory of a load as a whole process (korvane_load_job): its peak
// resident size over the file's size. The job holds the file's bytes while
// it parses them, so 1 is the floor.
void BM_LoadPeakMemory(benchmark::State& state, TZORExt aFormat)
{
  const QString path = SavedFile(aFormat, Items(state));
  const qint64 size = QFileInfo(path).size();
  long peakKb = 0;
  for (auto _ : state) {
    QProcess job;
    job.start(QStringLiteral(KORVANE_LOAD_JOB), {path});
    if (!job.waitForFinished(600000) || job.exitStatus() != QProcess::NormalExit || job.exitCode() != 0) {
      state.SkipWithError("the load job failed");
      return;
    }
    for (const QByteArray& line : job.readAllStandardOutput().split('\n'))
      if (line.startsWith("peak_kb ")) peakKb = std::max(peakKb, line.mid(8).toLong());
  }
  state.counters["file_mb"] = static_cast<double>(size) / 1e6;
  state.counters["peak_mb"] = static_cast<double>(peakKb) * 1024 / 1e6;
  state.counters["peak_over_file"] = static_cast<double>(peakKb) * 1024 / static_cast<double>(size);
}

}  // namespace

BENCHMARK_CAPTURE(BM_LoadPeakMemory, binary, TZORExt::lfBin)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadPeakMemory, json, TZORExt::lfJSON)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveFile, binary, TZORExt::lfBin)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveFile, json, TZORExt::lfJSON)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, binary, TZORExt::lfBin)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_Load, json, TZORExt::lfJSON)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_LoadFile, binary, TZORExt::lfBin)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_LoadFile, json, TZORExt::lfJSON)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
