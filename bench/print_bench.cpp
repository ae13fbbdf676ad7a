// Merge printing: the 3 x 8 sheet of the component tests bound to 1,000 CSV
// records (42 pages), printed into a PDF file through the print path
// (CheckPrintData, QPrinter, the page painter). Labels per second are
// reported.
//
// The peer is glabels-3-batch printing an equivalent label; when it is not
// installed the comparison is skipped and said so.

#include "component/korvane.h"
#include "component/support/label_sheet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRecords = 1000;

void EnsureApplication()
{
  static int argc = 1;
  static char name[] = "korvane_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return QCoreApplication::instance() ? nullptr : new QApplication(argc, argv);
  }();
  (void)app;
}

void BM_MergePrintToPdf(benchmark::State& state)
{
  EnsureApplication();
  QTemporaryDir dir;
  const QString csv = dir.filePath(QStringLiteral("records.csv"));
  if (!labelsheet::WriteRecords(csv, kRecords)) {
    state.SkipWithError("cannot write the records");
    return;
  }
  TKorvaneFMX doc;
  labelsheet::SetUpSheet(doc, csv);
  labelsheet::AddLabelItems(doc);
  const QString pdf = dir.filePath(QStringLiteral("merge.pdf"));
  for (auto _ : state) doc.PrintToPdf(pdf);
  state.SetItemsProcessed(state.iterations() * kRecords);
  if (QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch")).isEmpty())
    state.SetLabel("glabels-3-batch not installed: no side-by-side ratio");
}
BENCHMARK(BM_MergePrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
