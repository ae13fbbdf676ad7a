// Merging printing as whole jobs: the 3 x 8 sheet of the component tests
// bound to 1,000 and to 10,000 CSV records, printed into a PDF file by our
// merge job (korvane_merge_job: start, build the document, CheckPrintData,
// the print path, the file written, exit) and by the peer, glabels-3-batch,
// from the same records into the same sheet (merge_sheet.h). Both are timed
// the same way, as processes started from here, in turn within every
// iteration so that a change in the machine's load falls on both. The
// counter ours_over_peer is our time over its time (below 1: we are
// faster). Without glabels-3-batch the ratio is skipped and the label says
// so; our whole-process time is still reported.

#include "merge_sheet.h"
#include "process_run.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// One process run into aPdf, seconds; negative when it failed or wrote
// nothing.
double RunJob(const QString& aProgram, const QStringList& aArgs, const QString& aPdf)
{
  QFile::remove(aPdf);
  const double seconds = benchproc::Run(aProgram, aArgs);
  return QFileInfo(aPdf).size() > 0 ? seconds : -1;
}

void BM_MergePrintToPdf(benchmark::State& state)
{
  const int records = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  const QString csv = dir.filePath(QStringLiteral("records.csv"));
  if (!labelsheet::WriteRecords(csv, records)) {
    state.SkipWithError("cannot write the records");
    return;
  }
  const QString job = QStringLiteral(KORVANE_MERGE_JOB);
  const QString pdf = dir.filePath(QStringLiteral("merge.pdf"));
  const QString peer = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
  const QString project = dir.filePath(QStringLiteral("merge.glabels"));
  const QString peerPdf = dir.filePath(QStringLiteral("peer.pdf"));
  bool peerRuns = !peer.isEmpty();
  if (peerRuns) {
    QFile f(project);
    peerRuns = f.open(QIODevice::WriteOnly) && f.write(mergesheet::GlabelsDocument(csv)) > 0;
  }
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const double t = RunJob(job, {csv, pdf}, pdf);
    if (t < 0) {
      state.SkipWithError("our merge job failed");
      return;
    }
    state.SetIterationTime(t);
    ours += t;
    if (peerRuns) {
      const double p = RunJob(peer, {QStringLiteral("-o"), peerPdf, project}, peerPdf);
      if (p < 0) peerRuns = false;
      theirs += p;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * records);
  state.counters["ours_s"] = ours / n;
  if (peer.isEmpty()) {
    state.SetLabel("glabels-3-batch not installed: no side-by-side ratio");
    std::printf("merge print of %d records (whole process): ours %.3f s; glabels-3-batch not installed\n", records,
                ours / n);
    return;
  }
  if (!peerRuns) {
    state.SetLabel("glabels-3-batch failed on the sheet: no ratio");
    return;
  }
  // Equal work: both PDFs hold the same number of pages.
  const int ourPages = benchproc::PdfPages(pdf), peerPages = benchproc::PdfPages(peerPdf);
  if (ourPages != peerPages) state.SetLabel("the two PDFs differ in page count: the ratio compares unequal work");
  state.counters["peer_s"] = theirs / n;
  state.counters["ours_over_peer"] = ours / theirs;
  std::printf("merge print of %d records (whole processes, %d/%d pages): ours %.3f s, glabels-3-batch %.3f s, "
              "ours/peer %.3f\n",
              records, ourPages, peerPages, ours / n, theirs / n, ours / theirs);
}
BENCHMARK(BM_MergePrintToPdf)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergePrintToPdf)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
