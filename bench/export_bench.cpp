// Page export: 100 pages of the data-bound 3 x 8 sheet (2,400 records, a
// text, an EAN-13 and a QR code per label) exported one page at a time,
// each as a PDF page and as a PNG picture at 300 dpi (scale 3.125 on the
// 96-dpi picture resolution). Pages per second are reported; every export
// goes through the job of the worker thread (private copy of the document,
// page painter, encoder, file written whole), run here on the benchmark's
// thread.

#include "component/korvane.h"
#include "component/page_export.h"
#include "bench_app.h"
#include "component/support/label_sheet.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

constexpr int kPages = 100;

void BM_ExportPages(benchmark::State& state, TZORExport aType)
{
  EnsureApplication();
  QTemporaryDir dir;
  const QString csv = dir.filePath(QStringLiteral("records.csv"));
  if (!labelsheet::WriteRecords(csv, kPages * labelsheet::kRows * labelsheet::kColumns)) {
    state.SkipWithError("cannot write the records");
    return;
  }
  TKorvaneFMX doc;
  labelsheet::SetUpSheet(doc, csv);
  labelsheet::AddLabelItems(doc, false);
  doc.CheckPrintData();
  TKVNExportOptions options;
  options.Type = aType;
  options.Scale = aType == TZORExport::exPNG ? 300.0f / 96.0f : 1.0f;
  for (auto _ : state) {
    for (int page = 1; page <= kPages; ++page) {
      doc.GoToPage(page, false, false);
      options.FileName = dir.filePath(QStringLiteral("page%1.%2").arg(page).arg(aType == TZORExport::exPNG ? "png" : "pdf"));
      const TKVNExportSnapshot snapshot = TakeExportSnapshot(doc);
      std::unique_ptr<TKorvaneFMX> copy = RestoreExportSnapshot(snapshot, options);
      ExportPage(*copy, options);
    }
  }
  state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPages,
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_ExportPages, pdf, TZORExport::exPDF)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ExportPages, png_300dpi, TZORExport::exPNG)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
