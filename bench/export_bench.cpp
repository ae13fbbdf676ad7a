// Page export: 100 pages of the data-bound 3 x 8 sheet (2,400 records).
//
// In this process, on the export sheet (two texts, an EAN-13 and a QR code
// per label):
// - pdf: every page exported on its own (the job of the export worker:
//   private copy of the document, page painter, file written whole),
//   against PrintToPdf of the same 100 pages: bytes per page of each, and
//   the export's bytes over the printed page's share (its file without the
//   font programs, over the pages) plus the exported page's own font
//   subsets. What is left over is the structure every one-page file carries
//   (font dictionaries, descriptors, ToUnicode maps, cross-reference
//   table), reported as structure_bytes_per_page.
// - png_300dpi: the 100 pages as 300-dpi PNG pictures (scale 3.125 on the
//   96-dpi picture resolution) through ExportPages, with one worker and
//   with the pool (one worker per core the process may use), interleaved;
//   the counter pool_speedup is the one-worker time over the pool's. The
//   machine may be shared: the counter cores says how many cores the run
//   was given.
//
// Beside the peer, whole process against whole process on the same cores:
// our export job (korvane_export_job, the same exports in a process of its
// own) and the peer, glabels-3-batch printing the pages to PDF (and
// pdftoppm turning its PDF into 300-dpi PNG pages), both on the document
// the merge-print benchmark compares (merge_sheet.h: the name and the
// EAN-13 of the same records), each started from here in turn and pinned
// to the same cores. The peer is single-threaded: ours_over_peer compares
// the two on one core. The PNG job also runs on every core this process
// may use, a worker per core, beside the peer on those same cores:
// ours_over_peer_all_cores, printed as such. Without glabels-3-batch, or
// when the two sides did not make the same pages, a ratio is not given and
// the label says why.

#include "bench_app.h"
#include "export_pages.h"
#include "merge_sheet.h"
#include "process_run.h"

#include "component/korvane.h"
#include "component/page_export.h"
#include "component/support/label_sheet.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include <sys/resource.h>

namespace {

constexpr int kPages = 100;

struct TExportSheet {
  QTemporaryDir Dir;
  TKorvaneFMX Doc;
  bool Ready = false;
  TExportSheet()
  {
    if (!labelsheet::WriteRecords(Records(), kPages * labelsheet::kRows * labelsheet::kColumns)) return;
    labelsheet::SetUpSheet(Doc, Records());
    labelsheet::AddLabelItems(Doc, false);
    Doc.CheckPrintData();
    Ready = true;
  }
  QString File(const QString& aName) const { return Dir.filePath(aName); }
  QString Records() const { return File(QStringLiteral("records.csv")); }
  // An empty folder of the sheet's own.
  QString Folder(const QString& aName) const
  {
    QDir(File(aName)).removeRecursively();
    QDir().mkpath(File(aName));
    return File(aName);
  }
};

double ProcessCpuSeconds()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double Seconds(const QElapsedTimer& aTimer) { return static_cast<double>(aTimer.nsecsElapsed()) / 1e9; }

int FilesIn(const QString& aFolder, const QString& aPattern)
{
  return static_cast<int>(QDir(aFolder).entryList({aPattern}, QDir::Files).size());
}

// One side-by-side run: seconds of each side (negative when it failed or is
// missing) and the pages each made.
struct TSideBySide {
  double Ours = -1, Peer = -1;
  int OurPages = 0, PeerPages = 0;
};

// Our export job and then the peer's, as whole processes pinned to aCores:
// aKind "pdf" (the peer's PDF) or "png" (the peer's PDF turned into PNG
// pages by pdftoppm, its time added).
TSideBySide RunSideBySide(const TExportSheet& aSheet, const QString& aKind, const std::vector<int>& aCores)
{
  TSideBySide run;
  const QString ours = aSheet.Folder(QStringLiteral("ours-") + aKind);
  run.Ours = benchproc::Run(QStringLiteral(KORVANE_EXPORT_JOB),
                            {aKind, aSheet.Records(), ours, QString::number(kPages)}, aCores);
  run.OurPages = FilesIn(ours, QStringLiteral("page*.") + aKind);

  const QString peer = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
  if (peer.isEmpty()) return run;
  const QString project = aSheet.File(QStringLiteral("peer.glabels"));
  if (!QFile::exists(project)) {
    QFile f(project);
    if (!f.open(QIODevice::WriteOnly) || f.write(mergesheet::GlabelsDocument(aSheet.Records())) < 0) return run;
  }
  const QString pdf = aSheet.File(QStringLiteral("peer.pdf"));
  QFile::remove(pdf);
  const double print = benchproc::Run(peer, {QStringLiteral("-o"), pdf, project}, aCores);
  if (print < 0) return run;
  if (aKind == QStringLiteral("pdf")) {
    run.Peer = print;
    run.PeerPages = benchproc::PdfPages(pdf);
    return run;
  }
  const QString pages = aSheet.Folder(QStringLiteral("peer-png"));
  const double raster = benchproc::Run(QStringLiteral("pdftoppm"),
                                       {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                                        QDir(pages).filePath(QStringLiteral("page"))},
                                       aCores);
  if (raster < 0) return run;
  run.Peer = print + raster;
  run.PeerPages = FilesIn(pages, QStringLiteral("page*.png"));
  return run;
}

// The counters of one side-by-side run (names ending in aSuffix) and its
// line, aWhat saying what was compared on which cores; the label says why a
// ratio is missing.
void ReportSideBySide(benchmark::State& state, const TSideBySide& aRun, const std::string& aSuffix,
                      const std::string& aWhat)
{
  if (aRun.Ours < 0 || aRun.OurPages != kPages) {
    state.SkipWithError("our export job failed");
    return;
  }
  state.counters["ours_process_s" + aSuffix] = aRun.Ours;
  std::string why;
  if (QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch")).isEmpty())
    why = "glabels-3-batch not installed: no side-by-side ratio";
  else if (aRun.Peer < 0)
    why = "the peer failed on the sheet: no ratio";
  else if (aRun.PeerPages != aRun.OurPages)
    why = "the two sides made different page counts: no ratio";
  if (!why.empty()) {
    state.SetLabel(why);
    std::printf("%s: ours %.3f s; %s\n", aWhat.c_str(), aRun.Ours, why.c_str());
    return;
  }
  state.counters["peer_process_s" + aSuffix] = aRun.Peer;
  state.counters["ours_over_peer" + aSuffix] = aRun.Ours / aRun.Peer;
  std::printf("%s, %d pages each: ours %.3f s, peer %.3f s, ours/peer %.3f\n", aWhat.c_str(), kPages, aRun.Ours,
              aRun.Peer, aRun.Ours / aRun.Peer);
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

void BM_ExportPdfPages(benchmark::State& state)
{
  EnsureApplication();
  TExportSheet sheet;
  if (!sheet.Ready) {
    state.SkipWithError("cannot write the records");
    return;
  }
  const QString folder = sheet.Folder(QStringLiteral("pdf"));
  const auto fileFor = [&](int aPage) { return QDir(folder).filePath(QStringLiteral("page%1.pdf").arg(aPage)); };
  TSideBySide sideBySide;
  const std::vector<int> oneCore{benchproc::AllowedCores().front()};
  for (auto _ : state) {
    exportpages::ExportPdfPages(sheet.Doc, kPages, fileFor);
    state.PauseTiming();
    sideBySide = RunSideBySide(sheet, QStringLiteral("pdf"), oneCore);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  qint64 exported = 0, ownFonts = 0;
  for (int page = 1; page <= kPages; ++page) {
    QFile written(fileFor(page));
    if (!written.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = written.readAll();
    exported += bytes.size();
    ownFonts += FontProgramBytes(bytes);
  }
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
  ReportSideBySide(state, sideBySide, "",
                   "PDF export as whole processes on core " + std::to_string(oneCore.front()) +
                       " (ours: a file a page; peer: one file)");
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
  double cpu = 0;  // process CPU seconds of the pool runs
  const auto run = [&](std::int32_t aWorkers) {
    const QString folder = sheet.Folder(QStringLiteral("png%1").arg(aWorkers));
    const double cpuBefore = ProcessCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    exportpages::ExportPngPages(
        sheet.Doc, kPages, [&](int aPage) { return QDir(folder).filePath(QStringLiteral("page%1.png").arg(aPage)); },
        aWorkers);
    if (aWorkers == 0) cpu += ProcessCpuSeconds() - cpuBefore;
    return Seconds(timer);
  };
  const std::int32_t cores = ExportWorkers(kPages, 0);
  const std::vector<int> allCores = benchproc::AllowedCores();
  const std::vector<int> oneCore{allCores.front()};
  double one = 0, pool = 0;
  TSideBySide onOne, onAll;
  for (auto _ : state) {
    // One worker and the pool in turn, so that a change in the machine's
    // load falls on both.
    state.PauseTiming();
    one += run(1);
    state.ResumeTiming();
    pool += run(0);
    state.PauseTiming();
    onOne = RunSideBySide(sheet, QStringLiteral("png"), oneCore);
    onAll = RunSideBySide(sheet, QStringLiteral("png"), allCores);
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
  std::printf("PNG export of %d pages at 300 dpi in this process: one worker %.2f s, %d workers %.2f s, "
              "speedup %.2f, cores kept busy %.2f\n",
              kPages, one / n, cores, pool / n, one / pool, cpu / pool);
  ReportSideBySide(state, onOne, "",
                   "PNG export as whole processes on core " + std::to_string(oneCore.front()) + " (one worker each)");
  ReportSideBySide(state, onAll, "_all_cores",
                   "PNG export as whole processes on the same " + std::to_string(allCores.size()) +
                       " cores (ours: a worker a core; peer: single-threaded)");
}
BENCHMARK(BM_ExportPngPages)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
