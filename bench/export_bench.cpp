// Page export: 100 pages of the data-bound 3 x 8 sheet (2,400 records, two
// texts, an EAN-13 and a QR code per label), as whole jobs.
//
// - pdf: every page exported on its own (the job of the export worker:
//   private copy of the document, page painter, file written whole), against
//   PrintToPdf of the same 100 pages: bytes per page of each, and the
//   export's bytes over the printed page's share (its file without the font
//   programs, over the pages) plus the exported page's own font subsets.
//   What is left over is the structure every one-page file carries (font
//   dictionaries, descriptors, ToUnicode maps, cross-reference table),
//   reported as structure_bytes_per_page.
// - png_300dpi: the 100 pages as 300-dpi PNG pictures (scale 3.125 on the
//   96-dpi picture resolution) through ExportPages, with one worker and with
//   the pool (one worker per core the process may use), interleaved; the
//   counter pool_speedup is the one-worker time over the pool's. The machine
//   may be shared: the counter cores says how many cores the run was given.
//
// The peer, glabels-3-batch, prints the same sheet to PDF, and pdftoppm
// turns its PDF into 300-dpi PNG pages: ours_over_peer compares whole jobs
// (ours in this process, the peer as processes, timed the same way). Without
// glabels-3-batch the ratio is skipped and the label says so.

#include "component/korvane.h"
#include "component/page_export.h"
#include "bench_app.h"
#include "merge_sheet.h"
#include "component/support/label_sheet.h"
#include "document/base_item.h"
#include "foundation/interfaces.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

namespace {

constexpr int kPages = 100;

struct TExportSheet {
  QTemporaryDir Dir;
  TKorvaneFMX Doc;
  bool Ready = false;
  TExportSheet()
  {
    const QString csv = Dir.filePath(QStringLiteral("records.csv"));
    if (!labelsheet::WriteRecords(csv, kPages * labelsheet::kRows * labelsheet::kColumns)) return;
    labelsheet::SetUpSheet(Doc, csv);
    labelsheet::AddLabelItems(Doc, false);
    Doc.CheckPrintData();
    Ready = true;
  }
  QString File(const QString& aName) const { return Dir.filePath(aName); }
};

double ProcessCpuSeconds()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double Seconds(const QElapsedTimer& aTimer) { return static_cast<double>(aTimer.nsecsElapsed()) / 1e9; }

// A whole process, seconds; negative when it failed.
double RunProcess(const QString& aProgram, const QStringList& aArgs)
{
  QElapsedTimer timer;
  timer.start();
  QProcess p;
  p.start(aProgram, aArgs);
  if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1;
  return Seconds(timer);
}

// The peer's job on the sheet, into aPdf (and with aPng, pdftoppm's 300-dpi
// PNG pages of it), seconds; negative when the peer is missing or failed.
// The peer's document is the merge benchmark's (merge_sheet.h): the name
// and the EAN-13, merged from the same records.
double RunPeerJob(const TExportSheet& aSheet, bool aPng)
{
  const QString peer = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
  if (peer.isEmpty()) return -1;
  const QString project = aSheet.File(QStringLiteral("peer.glabels"));
  if (!QFile::exists(project)) {
    QFile f(project);
    if (!f.open(QIODevice::WriteOnly) || f.write(mergesheet::GlabelsDocument(aSheet.File(QStringLiteral("records.csv")))) < 0)
      return -1;
  }
  const QString pdf = aSheet.File(QStringLiteral("peer.pdf"));
  QFile::remove(pdf);
  const double print = RunProcess(peer, {QStringLiteral("-o"), pdf, project});
  if (print < 0 || !aPng) return print;
  const double raster = RunProcess(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"),
                                                                QStringLiteral("-png"), pdf,
                                                                aSheet.File(QStringLiteral("peerpage"))});
  return raster < 0 ? -1 : print + raster;
}

// The stream objects of a PDF that hold embedded font programs, bytes.
qint64 FontProgramBytes(const QByteArray& aPdf)
{
  qint64 bytes = 0;
  static const QRegularExpression font(QStringLiteral(R"(\n\d+ 0 obj\n<<\n/Length1 [^>]*>>\nstream\n)"));
  const QString text = QString::fromLatin1(aPdf);
  for (auto it = font.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const qsizetype end = text.indexOf(QStringLiteral("endstream"), m.capturedEnd());
    if (end > 0) bytes += end - m.capturedEnd();
  }
  return bytes;
}

void ReportPeer(benchmark::State& state, double aOurs, double aPeer, const char* aWhat)
{
  if (aPeer < 0) {
    state.SetLabel(QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch")).isEmpty()
                       ? "glabels-3-batch not installed: no side-by-side ratio"
                       : "glabels-3-batch failed on the sheet: no ratio");
    return;
  }
  state.counters["peer_s"] = aPeer;
  state.counters["ours_over_peer"] = aOurs / aPeer;
  std::printf("%s of %d pages: ours %.3f s, peer %.3f s, ours/peer %.3f\n", aWhat, kPages, aOurs, aPeer, aOurs / aPeer);
}

void BM_ExportPdfPages(benchmark::State& state)
{
  EnsureApplication();
  TExportSheet sheet;
  if (!sheet.Ready) {
    state.SkipWithError("cannot write the records");
    return;
  }
  TKVNExportOptions options;
  options.Type = TZORExport::exPDF;
  qint64 exported = 0, ownFonts = 0;
  double ours = 0, peer = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    exported = ownFonts = 0;
    for (int page = 1; page <= kPages; ++page) {
      sheet.Doc.GoToPage(page, false, false);
      options.FileName = sheet.File(QStringLiteral("page%1.pdf").arg(page));
      const TKVNExportSnapshot snapshot = TakeExportSnapshot(sheet.Doc);
      std::unique_ptr<TKorvaneFMX> copy = RestoreExportSnapshot(snapshot, options);
      ExportPage(*copy, options);
      exported += QFileInfo(options.FileName).size();
      QFile written(options.FileName);
      if (written.open(QIODevice::ReadOnly)) ownFonts += FontProgramBytes(written.readAll());
    }
    ours += Seconds(timer);
    state.PauseTiming();
    if (peer >= 0) {
      const double t = RunPeerJob(sheet, false);
      peer = t < 0 ? -1 : peer + t;
    }
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  // The printed file of the same pages.
  const QString printed = sheet.File(QStringLiteral("print.pdf"));
  sheet.Doc.PrintToPdf(printed);
  QFile file(printed);
  file.open(QIODevice::ReadOnly);
  const QByteArray bytes = file.readAll();
  const double printPage = static_cast<double>(bytes.size()) / kPages;
  const double printShare = static_cast<double>(bytes.size() - FontProgramBytes(bytes)) / kPages;
  const double exportPage = static_cast<double>(exported) / kPages;
  const double ownFontsPage = static_cast<double>(ownFonts) / kPages;
  state.counters["export_bytes_per_page"] = exportPage;
  state.counters["print_bytes_per_page"] = printPage;
  state.counters["own_font_subset_bytes_per_page"] = ownFontsPage;
  state.counters["structure_bytes_per_page"] = exportPage - printShare - ownFontsPage;
  state.counters["export_over_print_and_fonts"] = exportPage / (printShare + ownFontsPage);
  std::printf("PDF export page: %.0f bytes; printed page's share %.0f + its own font subsets %.0f: ratio %.3f\n",
              exportPage, printShare, ownFontsPage, exportPage / (printShare + ownFontsPage));
  state.counters["pages_per_s"] = benchmark::Counter(n * kPages, benchmark::Counter::kIsRate);
  ReportPeer(state, ours / n, peer < 0 ? -1 : peer / n, "PDF export");
}
BENCHMARK(BM_ExportPdfPages)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ExportPngPages(benchmark::State& state)
{
  EnsureApplication();
  TExportSheet sheet;
  if (!sheet.Ready) {
    state.SkipWithError("cannot write the records");
    return;
  }
  TKVNExportOptions options;
  options.Type = TZORExport::exPNG;
  options.Scale = 300.0f / 96.0f;
  sheet.Doc.GoToPage(1, false, false);
  const TKVNExportSnapshot snapshot = TakeExportSnapshot(sheet.Doc);
  double cpu = 0;  // process CPU seconds of the pool runs
  const auto run = [&](std::int32_t aWorkers) {
    const double cpuBefore = ProcessCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    ExportPages(snapshot, options, 1, kPages, [&](std::int32_t aPage) {
      return sheet.File(QStringLiteral("w%1-page%2.png").arg(aWorkers).arg(aPage));
    }, aWorkers);
    if (aWorkers == 0) cpu += ProcessCpuSeconds() - cpuBefore;
    return Seconds(timer);
  };
  const std::int32_t cores = ExportWorkers(kPages, 0);
  double one = 0, pool = 0, peer = 0;
  for (auto _ : state) {
    // One worker and the pool in turn, so that a change in the machine's
    // load falls on both.
    state.PauseTiming();
    one += run(1);
    state.ResumeTiming();
    pool += run(0);
    state.PauseTiming();
    if (peer >= 0) {
      const double t = RunPeerJob(sheet, true);
      peer = t < 0 ? -1 : peer + t;
    }
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cores"] = cores;
  state.counters["one_worker_s"] = one / n;
  state.counters["pool_s"] = pool / n;
  state.counters["pool_speedup"] = one / pool;
  // How many cores the pool kept busy on average: near "cores" when the
  // workers never wait for each other; a shared machine's other load shows
  // as a speedup below this.
  state.counters["pool_cpu_over_wall"] = cpu / pool;
  state.counters["pages_per_s"] = benchmark::Counter(n * kPages, benchmark::Counter::kIsRate);
  std::printf("PNG export of %d pages at 300 dpi: one worker %.2f s, %d workers %.2f s, speedup %.2f, "
              "cores kept busy %.2f\n", kPages, one / n, cores, pool / n, one / pool, cpu / pool);
  ReportPeer(state, pool / n, peer < 0 ? -1 : peer / n, "PNG export");
}
BENCHMARK(BM_ExportPngPages)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
