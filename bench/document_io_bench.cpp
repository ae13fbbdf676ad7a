// Saving and loading a document of 10,000 lines and rectangles in both forms,
// against simply reading the same file into memory. Items per second and
// bytes per second are reported for each; the file loads also report
// "x_raw_read", their time over the time of reading the file's bytes.
// Goal: the binary load within 10 times the raw read.

#include "document/base_item.h"
#include "support/sample_document.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

namespace {

constexpr int kItems = 10000;

// The sample header, then lines and rectangles in turn, spread over the
// layers, every tenth one coloured.
TTestDocument& Document()
{
  static TTestDocument* doc = [] {
    auto* d = new TTestDocument;
    FillSampleDocument(*d, TZOREditorMode::emLabelling);
    d->SetOptions({TKorvaneOption::loUniqueID});  // no undo history for the set-up
    for (int i = 0; i < kItems; ++i) {
      const std::int64_t x = (i % 100) * 700, y = (i / 100) * 370;
      TKVNBaseItem* item = i % 2 == 0 ? d->AddBaseLine(x, y, x + 600, y + 300) : d->AddBaseRectangle(x, y, 600, 300);
      item->SetLayer(d->GetLayer(1 + i % 3));
      if (i % 10 == 0) item->SetColor(0xFF000000u + static_cast<std::uint32_t>(i));
    }
    return d;
  }();
  return *doc;
}

// The document saved into a temporary folder.
QString SavedFile(TZORExt aFormat)
{
  static QTemporaryDir dir;
  const QString path =
      QDir(dir.path()).filePath(aFormat == TZORExt::lfJSON ? QStringLiteral("bench.json") : QStringLiteral("bench.eti"));
  if (!QFile::exists(path)) Document().SaveDocumentFile(path, aFormat);
  return path;
}

QByteArray ReadRaw(const QString& aPath)
{
  QFile file(aPath);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

void Report(benchmark::State& state, qsizetype aBytes)
{
  state.SetItemsProcessed(state.iterations() * kItems);
  state.SetBytesProcessed(state.iterations() * aBytes);
}

void BM_SaveFile(benchmark::State& state, TZORExt aFormat)
{
  const QString path = SavedFile(aFormat);
  for (auto _ : state) Document().SaveDocumentFile(path, aFormat);
  Report(state, ReadRaw(path).size());
}

void BM_Load(benchmark::State& state, TZORExt aFormat)
{
  const QByteArray bytes = ReadRaw(SavedFile(aFormat));
  for (auto _ : state) {
    TTestDocument doc;
    doc.LoadDocument(bytes, aFormat, QStringLiteral("bench"));
    benchmark::DoNotOptimize(doc.ItemsCount());
  }
  Report(state, bytes.size());
}

void BM_ReadFileRaw(benchmark::State& state, TZORExt aFormat)
{
  const QString path = SavedFile(aFormat);
  qsizetype size = 0;
  for (auto _ : state) {
    QByteArray bytes = ReadRaw(path);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  Report(state, size);
}

void BM_LoadFile(benchmark::State& state, TZORExt aFormat)
{
  const QString path = SavedFile(aFormat);
  using Clock = std::chrono::steady_clock;
  const auto rawStart = Clock::now();
  constexpr int kRawReads = 50;
  for (int i = 0; i < kRawReads; ++i) benchmark::DoNotOptimize(ReadRaw(path).data());
  const double raw = std::chrono::duration<double>(Clock::now() - rawStart).count() / kRawReads;

  double loading = 0;
  TTestDocument doc;
  for (auto _ : state) {
    const auto start = Clock::now();
    doc.LoadDocumentFile(path);
    loading += std::chrono::duration<double>(Clock::now() - start).count();
  }
  Report(state, ReadRaw(path).size());
  state.counters["x_raw_read"] = loading / static_cast<double>(state.iterations()) / raw;
}

BENCHMARK_CAPTURE(BM_SaveFile, binary, TZORExt::lfBin)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, binary, TZORExt::lfBin)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveFile, json, TZORExt::lfJSON)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, json, TZORExt::lfJSON)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFileRaw, binary, TZORExt::lfBin)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFile, binary, TZORExt::lfBin)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFileRaw, json, TZORExt::lfJSON)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadFile, json, TZORExt::lfJSON)->Unit(benchmark::kMillisecond);

}  // namespace
