// The question the designer's window asks itself before it drops a document
// (closing, a sample chosen, Clear, Open): would a save write anything but
// what the last load or save wrote? The document is written into memory in
// its binary form and compared with the form recorded then. Timed beside the
// binary save of the same document into a file (written whole, flushed to the
// disk and put in place), for documents of 10,000, 40,000 and 160,000 lines
// and rectangles: check_ms and save_ms are wall-clock times of one of each,
// taken in turn, check_over_save their ratio; ns_per_unit and growth are the
// check's CPU time per item and its growth against the smallest size (near 1
// while it stays linear). record_ms is the recording an open or a save adds.
//
// BM_OpenAsTheWindow: an open as the designer's window makes it, from a file
// in the page cache into the document it keeps: the load, then the record of
// the saved form, made after a document of another size (so that no size
// kept from before helps it). A binary file is kept as read, with no
// writing; a JSON one is written in the binary form. Compared with the load alone of
// the same file at the same sizes in both forms.
//
// BM_ChecksAfterOpen: the window's first three checks after it opened a
// binary file (each paid by an Undo back to the file, or by a drop), each
// timed on its own (check1_ms, check2_ms, check3_ms, in the thread's CPU
// time, page faults included) with the pages of fresh memory it touched
// (check1_faults...), and the open before them (open_ms). The
// window held a document of another size before the open, as it does
// when one file is opened after another. The file is one the document
// writes again byte for byte (as_written) or one it writes otherwise once
// loaded (written_otherwise: bytes after the items that no reader takes,
// as a later writer may leave, which the read tells, so that the open
// records the form the document writes, as the window does). No check may
// find a change.

#include "bench_documents.h"
#include "growth.h"

#include "document/saved_form.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <string>

#include <sys/resource.h>

namespace {

void BM_UnsavedCheckBesideSave(benchmark::State& state)
{
  using Clock = std::chrono::steady_clock;
  const int items = 10000 * static_cast<int>(state.range(0));
  TTestDocument& doc = bench::Document(items);
  static QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QStringLiteral("unsaved%1.eti").arg(items));
  doc.SaveDocumentFile(path, TZORExt::lfBin);
  TKVNSavedForm form;
  const auto r0 = Clock::now();
  form.Record(doc);
  const double record = std::chrono::duration<double, std::milli>(Clock::now() - r0).count();
  TGrowth growth;
  double checking = 0, saving = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    growth.Start();
    const bool differs = form.Differs(doc);
    growth.Stop(items);
    const auto t1 = Clock::now();
    doc.SaveDocumentFile(path, TZORExt::lfBin);
    const auto t2 = Clock::now();
    if (differs) state.SkipWithError("an unchanged document differs from its saved form");
    checking += std::chrono::duration<double, std::milli>(t1 - t0).count();
    saving += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  growth.Report(state, "unsaved_check");
  const double n = static_cast<double>(state.iterations());
  state.counters["check_ms"] = checking / n;
  state.counters["save_ms"] = saving / n;
  state.counters["check_over_save"] = checking / saving;
  state.counters["record_ms"] = record;
}

// The file of aItems items in aFormat, saved once into a temporary folder.
QString OpenedFile(int aItems, TZORExt aFormat)
{
  static QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(
      QStringLiteral("open%1.%2").arg(aItems).arg(aFormat == TZORExt::lfJSON ? QStringLiteral("json")
                                                                            : QStringLiteral("eti")));
  if (!QFile::exists(path)) bench::Document(aItems).SaveDocumentFile(path, aFormat);
  return path;
}

void BM_OpenAsTheWindow(benchmark::State& state, TZORExt aFormat)
{
  const int items = 10000 * static_cast<int>(state.range(0));
  const QString path = OpenedFile(items, aFormat);
  const std::int32_t count = bench::Document(items).ItemsCount();
  TTestDocument doc;
  TKVNSavedForm form;
  QByteArray read;
  const auto open = [&] {
    doc.LoadDocumentFile(path, &read);
    if (read.isEmpty())
      form.Record(doc);
    else
      form.RecordRead(read);
  };
  // One open first, so that every round reuses the memory the one before it
  // gave back.
  open();
  TGrowth growth;
  for (auto _ : state) {
    state.PauseTiming();
    // What the window recorded last was another document.
    form.Forget();
    state.ResumeTiming();
    growth.Start();
    open();
    growth.Stop(items);
    if (doc.ItemsCount() != count) state.SkipWithError("the open did not give every item");
  }
  growth.Report(state, "open");
  state.SetItemsProcessed(state.iterations() * items);
}

// Pages of memory the process has touched for the first time so far.
long MinorFaults()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// The file of aItems items, in the binary form, with bytes after the items
// that the document does not write again when aOtherwise.
QString BinaryFile(int aItems, bool aOtherwise)
{
  const QString written = OpenedFile(aItems, TZORExt::lfBin);
  if (!aOtherwise) return written;
  const QString path = QString(written).replace(QStringLiteral(".eti"), QStringLiteral("-later.eti"));
  if (!QFile::exists(path)) {
    QFile::copy(written, path);
    QFile file(path);
    file.open(QIODevice::Append);
    file.write(QByteArray(4, '\0'));
  }
  return path;
}

void BM_ChecksAfterOpen(benchmark::State& state, bool aOtherwise)
{
  const int items = 10000 * static_cast<int>(state.range(0));
  const QString path = BinaryFile(items, aOtherwise);
  const QString before = BinaryFile(state.range(0) == 1 ? 40000 : 10000, aOtherwise);
  // The window's document and its saved form.
  TTestDocument doc;
  TKVNSavedForm form;
  const auto open = [&](const QString& aPath) {
    QByteArray read;
    doc.LoadDocumentFile(aPath, &read);
    if (read.isEmpty())
      form.Record(doc);
    else
      form.RecordRead(read);
  };
  // As the window checks: a form still as read that the document does not
  // write is first replaced by what the document wrote once loaded.
  const auto check = [&] {
    if (!form.Differs(doc)) return false;
    if (!form.AsRead()) return true;
    TTestDocument loaded;
    loaded.LoadDocument(form.Bytes(), TZORExt::lfBin, QStringLiteral("bench"));
    form.Record(loaded);
    return form.Differs(doc);
  };
  double opening = 0, checking[3] = {0, 0, 0}, faults[3] = {0, 0, 0};
  for (auto _ : state) {
    state.PauseTiming();
    open(before);
    state.ResumeTiming();
    double t = TGrowth::Now();
    open(path);
    opening += TGrowth::Now() - t;
    for (int i = 0; i < 3; ++i) {
      const long faulted = MinorFaults();
      t = TGrowth::Now();
      const bool differs = check();
      checking[i] += TGrowth::Now() - t;
      faults[i] += static_cast<double>(MinorFaults() - faulted);
      if (differs) state.SkipWithError("the document as opened differs from its saved form");
    }
  }
  const double ms = 1000.0 / static_cast<double>(state.iterations());
  state.counters["open_ms"] = opening * ms;
  for (int i = 0; i < 3; ++i) {
    state.counters["check" + std::to_string(i + 1) + "_ms"] = checking[i] * ms;
    state.counters["check" + std::to_string(i + 1) + "_faults"] = faults[i] / static_cast<double>(state.iterations());
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_ChecksAfterOpen, as_written, false)
    ->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_ChecksAfterOpen, written_otherwise, true)
    ->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_OpenAsTheWindow, binary, TZORExt::lfBin)
    ->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_OpenAsTheWindow, json, TZORExt::lfJSON)
    ->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_UnsavedCheckBesideSave)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(1.0);
