// A print run without drawing: 100,000 CSV records on a sheet of 8 rows and 3
// columns, a counter beside the data. Each iteration prepares the run
// (reading and counting the file) and walks every label cell of every page
// through the shared page layout, reading the two bound fields and the
// counter of each label and stepping the data after it. Reported: labels per
// second (items_per_second) for the whole run, and for the walk alone after
// the preparation.

#include "document/counter.h"
#include "document/data.h"
#include "document/measure.h"
#include "document/page_layout.h"
#include "document/print_info.h"
#include "support/test_document.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kRecords = 100000;

struct TRun {
  TRun()
  {
    const QString path = dir.filePath(QStringLiteral("labels.csv"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("id;name;lot\r\n");
    for (int i = 1; i <= kRecords; ++i)
      f.write(QByteArray::number(i) + ";\"Article " + QByteArray::number(i) + "\";L" + QByteArray::number(i % 97) +
              "\r\n");
    f.close();
    doc.Measure()->SetRows(8);
    doc.Measure()->SetColumns(3);
    TKVNData& d = *doc.Data();
    d.SetCsvData(path, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes);
    d.SetDataSel(d.Datasets().Items(0)->Caption());
    d.SetLinkData(true);
    TKVNCounter* serial = TKVNCounter::Create(doc);
    serial->SetName(QStringLiteral("Serial"));
    serial->SetNumTo(kRecords);  // as many values as records: the data sets the run
    serial->SetFormat(QStringLiteral("000000"));
    TKVNBaseItem::Create<TBoundFake>(doc, TZORFillType::ftJson, QStringLiteral("id"));
    TKVNBaseItem::Create<TBoundFake>(doc, TZORFillType::ftJson, QStringLiteral("name"));
    TKVNBaseItem::Create<TBoundFake>(doc, TZORFillType::ftCounter, QStringLiteral("Serial"));
  }

  // Walks the prepared run; answers the labels walked.
  std::int64_t Walk()
  {
    TKVNBasePrintInfo& info = *doc.PrintInfo();
    const TKVNPageLayout layout(doc);
    std::int64_t k = info.CurrentLabel();
    const std::int64_t first = k;
    for (std::int32_t page = info.CurrentPage(); page <= info.PagesToPrint() && k <= info.LabelsToPrint(); ++page)
      k = layout.WalkPage(page, k, info.LabelsToPrint(), [this](std::int64_t, const TKVNCell&) {
        benchmark::DoNotOptimize(doc.DataValue(QStringLiteral("id"), QString(), TZORFillType::ftJson));
        benchmark::DoNotOptimize(doc.DataValue(QStringLiteral("name"), QString(), TZORFillType::ftJson));
        benchmark::DoNotOptimize(doc.DataValue(QStringLiteral("Serial"), QString(), TZORFillType::ftCounter));
        doc.NextData();
      });
    return k - first;
  }

  QTemporaryDir dir;
  TTestDocument doc;
};

void BM_PrintWalkCsv(benchmark::State& state)
{
  TRun run;
  std::int64_t labels = 0;
  for (auto _ : state) {
    run.doc.CheckPrintData();
    labels += run.Walk();
  }
  state.SetItemsProcessed(labels);
  state.counters["labels"] = static_cast<double>(run.doc.PrintInfo()->LabelsToPrint());
  state.counters["pages"] = static_cast<double>(run.doc.PrintInfo()->PagesToPrint());
}
BENCHMARK(BM_PrintWalkCsv)->Unit(benchmark::kMillisecond);

void BM_PrintWalkCsvWalkOnly(benchmark::State& state)
{
  TRun run;
  std::int64_t labels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.doc.CheckPrintData();
    state.ResumeTiming();
    labels += run.Walk();
  }
  state.SetItemsProcessed(labels);
}
BENCHMARK(BM_PrintWalkCsvWalkOnly)->Unit(benchmark::kMillisecond);

}  // namespace
