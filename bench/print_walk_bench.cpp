// A print run without drawing: 100,000 CSV records on a sheet of 8 rows and 3
// columns, a counter beside the data. Each iteration prepares the run
// (reading and counting the file) and walks every label cell of every page
// through the shared page layout, reading the two bound fields and the
// counter of each label and stepping the data after it. Reported: labels per
// second (items_per_second) for the whole run, and for the walk alone after
// the preparation. Then the print job itself in each page order (below).

#include "bench_app.h"
#include "growth.h"

#include "component/korvane.h"
#include "document/counter.h"
#include "document/data.h"
#include "document/measure.h"
#include "document/page_layout.h"
#include "document/print_info.h"
#include "foundation/interfaces.h"
#include "support/test_document.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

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

// ---------------------------------------------------------------- page order

// A run on a 3 x 8 sheet whose CSV records fill one, two or three labels
// each (a repeat column), 125, 500 and 2,000 pages, in three page orders: in
// order, last page first, and each page twice not collated (the copies a
// device cannot make, which the job prints itself). Two benchmarks:
//  - BM_PrintPageOrder, the print job itself (PrintOn) into a PDF through a
//    printer set up as the print dialog leaves it;
//  - BM_PrintPageOrderWalk, the same job's walk of the pages without
//    drawing (a page out of the run's order reached with GoToPage, then its
//    cells filled, the data stepped after each label), the part of the job
//    that the order can change, at twice the pages (250 to 4,000).
// Reported: CPU time per printed page (ns_per_unit), its growth per 4x
// against the smallest size, and the time per page of each order over the
// time per page in order at the same size (over_in_order). A job whose cost
// per page depends neither on the order nor on the page number keeps both
// near 1.

namespace {

constexpr int kOrderPages = 125;  // the print at scale 1
constexpr int kWalkPages = 250;   // the walk at scale 1
constexpr int kSheetCells = 24;

enum class TPrintOrder { InOrder, Reversed, Uncollated };

const char* OrderName(TPrintOrder aOrder)
{
  switch (aOrder) {
    case TPrintOrder::InOrder: return "in order";
    case TPrintOrder::Reversed: return "last page first";
    case TPrintOrder::Uncollated: return "2 copies uncollated";
  }
  return "";
}

int OrderCopies(TPrintOrder aOrder) { return aOrder == TPrintOrder::Uncollated ? 2 : 1; }

// The sheet bound to records of 1, 2, 3, 1, 2, 3 ... labels filling aPages
// pages, a text showing each record's name.
struct TOrderSheet {
  explicit TOrderSheet(int aPages)
  {
    const QString csv = dir.filePath(QStringLiteral("repeat.csv"));
    QFile f(csv);
    if (!f.open(QIODevice::WriteOnly)) return;
    QByteArray text = "name;copies\r\n";
    const std::int64_t cells = static_cast<std::int64_t>(aPages) * kSheetCells;
    std::int64_t labels = 0;
    for (int i = 1; labels < cells; ++i) {
      const std::int64_t copies = std::min<std::int64_t>(i % 3 + 1, cells - labels);
      text += "Article " + QByteArray::number(i) + ';' + QByteArray::number(copies) + "\r\n";
      labels += copies;
    }
    if (f.write(text) != text.size()) return;
    f.close();
    TKVNMeasure& m = *doc.Measure();
    m.SetPaperSizeMM(210, 297);
    m.SetLabelSizeMM(63.5f, 33.9f);
    m.SetRows(8);
    m.SetColumns(3);
    m.SetMarginLeft(7.25f);
    m.SetMarginTop(12.9f);
    m.SetGapColumns(2.5f);
    TKVNData& data = *doc.Data();
    data.SetCsvData(csv, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes);
    data.SetLinkData(true);
    data.SetDataSel(QStringLiteral("csvfile"));
    data.SetFieldRepeat(QStringLiteral("copies"));
    doc.BeginUpdate(false);
    TKVNBaseItem* name = doc.AddBaseText(4000, 4000);
    dynamic_cast<IZORData&>(*name).SetData(TZORFillType::ftJson, QStringLiteral("name"), QString());
    doc.EndUpdate();
    doc.CheckPrintData();
    ok = doc.PrintInfo()->PagesToPrint() == aPages;
  }

  QTemporaryDir dir;
  TKorvaneFMX doc;
  bool ok = false;
};

// Per-page time in order at each size, by benchmark, for the other orders'
// ratio.
std::map<std::string, double>& InOrderPerPage()
{
  static std::map<std::string, double> perPage;
  return perPage;
}

void ReportOrder(benchmark::State& state, const char* aWhat, TPrintOrder aOrder, int aPages, const TGrowth& aGrowth)
{
  aGrowth.Report(state, std::string(aWhat) + OrderName(aOrder));
  const double perPage = state.counters["ns_per_unit"];
  const std::string size = std::string(aWhat) + std::to_string(state.range(0));
  if (aOrder == TPrintOrder::InOrder) InOrderPerPage()[size] = perPage;
  const double inOrder = InOrderPerPage()[size];
  if (inOrder > 0) state.counters["over_in_order"] = perPage / inOrder;
  state.counters["pages"] = aPages;
  const auto growth = state.counters.find("growth");
  std::printf("%s of %d pages, %s: %.1f us a page", aWhat, aPages, OrderName(aOrder), perPage / 1e3);
  if (growth != state.counters.end()) std::printf(", growth %.2f", static_cast<double>(growth->second));
  if (aOrder != TPrintOrder::InOrder && inOrder > 0) std::printf(", %.2f x in order", perPage / inOrder);
  std::printf("\n");
}

void BM_PrintPageOrder(benchmark::State& state)
{
  EnsureApplication();
  const auto order = static_cast<TPrintOrder>(state.range(1));
  const int pages = kOrderPages * static_cast<int>(state.range(0));
  TOrderSheet sheet(pages);
  if (!sheet.ok) {
    state.SkipWithError("the sheet could not be made");
    return;
  }
  const QString pdf = sheet.dir.filePath(QStringLiteral("order.pdf"));
  // The first print of the process loads fonts and the PDF engine: done
  // once, untimed, so that the smallest size is not charged with it.
  static const bool warm = [&] {
    sheet.doc.PrintToPdf(pdf);
    return true;
  }();
  (void)warm;
  TGrowth growth;
  std::int64_t printed = 0;
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    if (order == TPrintOrder::Reversed) printer.setPageOrder(QPrinter::LastPageFirst);
    printer.setCopyCount(OrderCopies(order));
    printer.setCollateCopies(false);
    growth.Start();
    sheet.doc.PrintOn(printer);
    growth.Stop(static_cast<double>(pages) * OrderCopies(order));
    printed += static_cast<std::int64_t>(pages) * OrderCopies(order);
  }
  state.SetItemsProcessed(printed);
  ReportOrder(state, "print", order, pages, growth);
}

void BM_PrintPageOrderWalk(benchmark::State& state)
{
  EnsureApplication();
  const auto order = static_cast<TPrintOrder>(state.range(1));
  const int pages = kWalkPages * static_cast<int>(state.range(0));
  TOrderSheet sheet(pages);
  if (!sheet.ok) {
    state.SkipWithError("the sheet could not be made");
    return;
  }
  TKorvaneFMX& doc = sheet.doc;
  TKVNBasePrintInfo& info = *doc.PrintInfo();
  const TKVNPageLayout layout(doc);
  const QString name = QStringLiteral("name");
  TGrowth growth;
  std::int64_t printed = 0, labels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    doc.CheckPrintData();
    state.ResumeTiming();
    growth.Start();
    // As the print job walks its pages: a page out of the run's order is
    // reached with GoToPage, then its cells are filled in turn.
    const auto page = [&](std::int32_t aPage) {
      if (aPage != info.CurrentPage()) doc.GoToPage(aPage, false, false);
      const std::int64_t first = info.CurrentLabel();
      const std::int64_t next = layout.WalkPage(aPage, first, info.LabelsToPrint(), [&](std::int64_t, const TKVNCell&) {
        benchmark::DoNotOptimize(doc.DataValue(name, QString(), TZORFillType::ftJson));
        doc.NextData();
      });
      labels += next - first;
      info.SetCurrentLabel(static_cast<std::int32_t>(next));
      info.SetCurrentPage(aPage + 1);
    };
    for (std::int32_t i = 0; i < pages; ++i)
      for (int c = 0; c < OrderCopies(order); ++c) page(order == TPrintOrder::Reversed ? pages - i : i + 1);
    growth.Stop(static_cast<double>(pages) * OrderCopies(order));
    printed += static_cast<std::int64_t>(pages) * OrderCopies(order);
  }
  if (labels != printed * kSheetCells) state.SkipWithError("the walk did not fill every cell");
  state.SetItemsProcessed(printed);
  ReportOrder(state, "walk", order, pages, growth);
}

}  // namespace

// In order first at every size: the other orders are measured against it.
BENCHMARK(BM_PrintPageOrder)
    ->ArgsProduct({{1, 4, 16}, {static_cast<int>(TPrintOrder::InOrder)}})
    ->ArgsProduct({{1, 4, 16}, {static_cast<int>(TPrintOrder::Reversed)}})
    ->ArgsProduct({{1, 4, 16}, {static_cast<int>(TPrintOrder::Uncollated)}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintPageOrderWalk)
    ->ArgsProduct({{1, 4, 16}, {static_cast<int>(TPrintOrder::InOrder)}})
    ->ArgsProduct({{1, 4, 16}, {static_cast<int>(TPrintOrder::Reversed)}})
    ->ArgsProduct({{1, 4, 16}, {static_cast<int>(TPrintOrder::Uncollated)}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
