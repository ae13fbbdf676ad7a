// Print runs: which record, counter value and detail lines fill which label
// cell on which page, when printing steps through the run and when a preview
// jumps between its pages; and the preparation of a run.

#include "document/counter.h"
#include "document/data.h"
#include "document/dataset.h"
#include "document/measure.h"
#include "document/page_layout.h"
#include "document/print_info.h"
#include "document/value_list.h"
#include "foundation/interfaces.h"
#include "support/test_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

// What a binding shows for the current label. A name starting with ':' is a
// detail: the "qty" of each of its records, joined by ','.
QString Shown(TKVNBaseLabel& aDoc, TZORFillType aFill, const QString& aName)
{
  if (!aName.startsWith(QLatin1Char(':'))) return aDoc.DataValue(aName, QString(), aFill);
  const QString detail = aName.mid(1);
  QStringList qty;
  const int n = aDoc.Data()->FirstDetail(detail);
  for (int i = 0; i < n; ++i) {
    qty << aDoc.Data()->DataDetailValue(detail, QStringLiteral("qty"), QString());
    aDoc.Data()->NextDetail(detail);
  }
  return qty.join(QLatin1Char(','));
}

// A bound item whose detail bindings (':' names) show the detail lines.
class TWalkItem : public TBoundFake {
public:
  using TBoundFake::TBoundFake;
  void RefreshData() override { fShown = Shown(ZOLab(), fFill, fName); }
};

// One record of the test sources: its id, its repeat value (absent when
// nullopt) and the quantities of its detail lines.
struct TRecord {
  int Id;
  std::optional<int> Copies;
  std::vector<int> Lines;
};

const std::vector<TRecord> kRecords = {
    {11, 2, {1, 2}},         {12, 0, {}}, {13, 3, {5}},    {14, -2, {7, 8, 9}}, {15, 1, {}},
    {16, std::nullopt, {4}}, {17, 4, {}}, {18, 1, {6, 6}}, {19, 2, {}},
};

enum class TSource { None, Json, Csv, Dataset };

struct TCounterSpec {
  std::int64_t From, To;
  std::int32_t Step;
  std::int16_t Repeat;
};

struct TWalkCase {
  const char* Name;
  TSource Source;
  std::int32_t Rows, Cols, FirstRow, FirstCol;
  std::int32_t NumLabs, Repetition;
  bool FieldRepeat;
  std::optional<TCounterSpec> Counter;
};

void PrintTo(const TWalkCase& aCase, std::ostream* aOut)
{
  *aOut << aCase.Name;
}

// Label k of the run: the expected values of the three bindings, and its page
// and cell by an arithmetic of its own (the first page as if the cells before
// the start had been filled).
struct TExpected {
  QString Id, Serial, Lines;
  TKVNLabelPlace Place;
};

class PrintWalk : public ::testing::TestWithParam<TWalkCase> {
protected:
  void SetUp() override
  {
    const TWalkCase& c = GetParam();
    doc.Data()->SetFormatSettings(TZORFormatSettings::Invariant());
    doc.Measure()->SetRows(c.Rows);
    doc.Measure()->SetColumns(c.Cols);
    doc.PrintInfo()->SetFirstRow(c.FirstRow);
    doc.PrintInfo()->SetFirstCol(c.FirstCol);
    doc.PrintInfo()->SetNumLabs(c.NumLabs);
    doc.PrintInfo()->SetRepetition(c.Repetition);
    TKVNData& d = *doc.Data();
    switch (c.Source) {
      case TSource::Json: {
        QStringList records;
        for (const TRecord& r : kRecords) {
          QStringList lines;
          for (int q : r.Lines) lines << QStringLiteral("{\"qty\": %1}").arg(q);
          records << QStringLiteral("{\"id\": %1,%2 \"lines\": [%3]}")
                         .arg(r.Id)
                         .arg(r.Copies ? QStringLiteral(" \"copies\": %1,").arg(*r.Copies) : QString())
                         .arg(lines.join(QLatin1Char(',')));
        }
        d.SetJson(QStringLiteral("{\"orders\": [%1]}").arg(records.join(QLatin1Char(','))));
        d.SetDataSel(QStringLiteral("orders"));
        break;
      }
      case TSource::Csv: {
        QByteArray text = "id;copies;name\r\n";
        for (const TRecord& r : kRecords)
          text += QByteArray::number(r.Id) + ';' + (r.Copies ? QByteArray::number(*r.Copies) : QByteArray()) + ";n\r\n";
        const QString path = dir.filePath(QStringLiteral("records.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        d.SetCsvData(path, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes);
        d.SetDataSel(d.Datasets().Items(0)->Caption());
        break;
      }
      case TSource::Dataset: {
        dataset.AddField(QStringLiteral("id"), TKVNFieldKind::fkInteger);
        dataset.AddField(QStringLiteral("copies"), TKVNFieldKind::fkInteger);
        for (const TRecord& r : kRecords)
          dataset.AppendRecord({std::int64_t{r.Id}, std::int64_t{r.Copies.value_or(0)}});
        d.Datasets().Add().SetDataset(&dataset);
        d.SetDataSel(QStringLiteral("Orders"));
        break;
      }
      case TSource::None: break;
    }
    if (c.Source != TSource::None) {
      d.SetLinkData(true);
      if (c.FieldRepeat) d.SetFieldRepeat(QStringLiteral("copies"));
      Bind(TZORFillType::ftJson, QStringLiteral("id"));
      if (c.Source == TSource::Json) Bind(TZORFillType::ftJson, QStringLiteral(":lines"));
    }
    if (c.Counter) {
      TKVNCounter* counter = TKVNCounter::Create(doc);
      counter->SetName(QStringLiteral("Serial"));
      counter->SetNumTo(c.Counter->To);
      counter->SetNumFrom(c.Counter->From);
      counter->SetStep(c.Counter->Step);
      counter->SetRepetition(c.Counter->Repeat);
      Bind(TZORFillType::ftCounter, QStringLiteral("Serial"));
    }
  }

  void Bind(TZORFillType aFill, const QString& aName)
  {
    bindings.emplace_back(aFill, aName);
    TKVNBaseItem::Create<TWalkItem>(doc, aFill, aName);
  }

  // The labels of the run as the data and the sheet define them.
  std::vector<TExpected> Expected() const
  {
    const TWalkCase& c = GetParam();
    std::vector<const TRecord*> dataLabels;
    if (c.Source != TSource::None)
      for (const TRecord& r : kRecords) {
        // A repeat value of 0 or less, or none, still prints the record once.
        const int copies = c.FieldRepeat ? std::max(1, r.Copies.value_or(0)) : c.Repetition;
        for (int i = 0; i < copies; ++i) dataLabels.push_back(&r);
      }
    std::int64_t total = static_cast<std::int64_t>(c.NumLabs) * c.Repetition;
    std::vector<QString> serials;
    if (c.Counter) {
      for (std::int64_t v = c.Counter->From; v <= c.Counter->To; v += c.Counter->Step)
        for (int i = 0; i < c.Counter->Repeat; ++i) serials.push_back(QString::number(v));
      total = std::max<std::int64_t>(total, static_cast<std::int64_t>(serials.size()));
    }
    total = std::max<std::int64_t>(total, static_cast<std::int64_t>(dataLabels.size()));
    const std::int64_t perPage = static_cast<std::int64_t>(c.Rows) * c.Cols;
    const std::int64_t skipped = static_cast<std::int64_t>(c.FirstRow - 1) * c.Cols + (c.FirstCol - 1);
    std::vector<TExpected> labels;
    for (std::int64_t k = 1; k <= total; ++k) {
      TExpected e;
      if (!dataLabels.empty()) {
        // Past the end of the data the last record stays.
        const TRecord& r = *dataLabels[static_cast<std::size_t>(std::min<std::int64_t>(k, dataLabels.size()) - 1)];
        e.Id = QString::number(r.Id);
        QStringList lines;
        for (int q : r.Lines) lines << QString::number(q);
        if (c.Source == TSource::Json) e.Lines = lines.join(QLatin1Char(','));
      }
      if (!serials.empty()) e.Serial = serials[static_cast<std::size_t>(std::min<std::int64_t>(k, serials.size()) - 1)];
      const std::int64_t cell = skipped + k - 1;
      const std::int64_t onPage = cell % perPage;
      e.Place = {static_cast<std::int32_t>(cell / perPage + 1),
                 {static_cast<std::int32_t>(onPage / c.Cols + 1), static_cast<std::int32_t>(onPage % c.Cols + 1)}};
      labels.push_back(e);
    }
    return labels;
  }

  // The values of the bindings for one label, from the preview copy of
  // each binding in the cell, or from the document when printing.
  TExpected Read(const std::function<QString(TZORFillType, const QString&)>& aValue) const
  {
    TExpected r;
    for (const auto& [fill, name] : bindings) {
      const QString v = aValue(fill, name);
      if (fill == TZORFillType::ftCounter)
        r.Serial = v;
      else if (name.startsWith(QLatin1Char(':')))
        r.Lines = v;
      else
        r.Id = v;
    }
    return r;
  }

  static std::string Describe(const TExpected& e)
  {
    return QStringLiteral("id %1 serial %2 lines [%3] page %4 cell (%5,%6)")
        .arg(e.Id, e.Serial, e.Lines)
        .arg(e.Place.Page)
        .arg(e.Place.Cell.Row)
        .arg(e.Place.Cell.Col)
        .toStdString();
  }

  QTemporaryDir dir;
  TTestDocument doc;
  TKVNDataset dataset{QStringLiteral("Orders")};
  std::vector<std::pair<TZORFillType, QString>> bindings;
};

// Printing: the run steps from cell to cell of the shared page layout and
// advances the data after every label.
TEST_P(PrintWalk, PrintingFillsEveryCellWithItsLabel)
{
  const std::vector<TExpected> expected = Expected();
  doc.CheckPrintData();
  TKVNBasePrintInfo& info = *doc.PrintInfo();
  ASSERT_EQ(info.LabelsToPrint(), static_cast<std::int32_t>(expected.size()));
  ASSERT_EQ(info.PagesToPrint(), expected.back().Place.Page);
  const TKVNPageLayout layout(doc);
  std::vector<TExpected> printed;
  std::int64_t k = info.CurrentLabel();
  for (std::int32_t page = info.CurrentPage(); page <= info.PagesToPrint() && k <= info.LabelsToPrint(); ++page)
    k = layout.WalkPage(page, k, info.LabelsToPrint(), [&](std::int64_t, const TKVNCell& aCell) {
      TExpected e = Read([&](TZORFillType f, const QString& n) { return Shown(doc, f, n); });
      e.Place = {page, aCell};
      printed.push_back(e);
      doc.NextData();
    });
  ASSERT_EQ(printed.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(Describe(printed[i]), Describe(expected[i])) << "label " << i + 1;
}

// Preview: the component makes one copy of every bound item for every cell;
// going to a page in any order fills the copies of that page's cells with
// exactly the labels printing puts there.
TEST_P(PrintWalk, PreviewPagesInAnyOrderShowTheSameLabels)
{
  const std::vector<TExpected> expected = Expected();
  const TWalkCase& c = GetParam();
  for (const auto& [fill, name] : bindings)
    for (std::int16_t row = 1; row <= c.Rows; ++row)
      for (std::int16_t col = 1; col <= c.Cols; ++col)
        TKVNBaseItem::Create<TWalkItem>(doc, fill, name, true)->PreviewPos(col, row);
  doc.CheckPrintData();
  const std::int32_t pages = doc.PrintInfo()->PagesToPrint();
  std::vector<std::int32_t> order;
  for (std::int32_t p = pages; p >= 1; --p) order.push_back(p);
  for (std::int32_t p = 1; p <= pages; p += 2) order.push_back(p);
  order.push_back(pages);

  for (std::int32_t page : order) {
    doc.GoToPage(page, true, false);
    EXPECT_EQ(doc.PrintInfo()->CurrentPage(), page);
    int cells = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (expected[i].Place.Page != page) continue;
      if (cells++ == 0) {
        EXPECT_EQ(doc.PrintInfo()->CurrentLabel(), static_cast<std::int32_t>(i + 1)) << "page " << page;
      }
      const TKVNCell cell = expected[i].Place.Cell;
      TExpected shown = Read([&](TZORFillType f, const QString& n) {
        for (std::int32_t j = 1; j <= doc.PreviewCount(); ++j) {
          auto* copy = static_cast<TWalkItem*>(doc.GetPreview(j));
          if (copy->fFill == f && copy->fName == n && copy->PreviewRow() == cell.Row && copy->PreviewCol() == cell.Col)
            return copy->fShown;
        }
        return QStringLiteral("no copy");
      });
      shown.Place = expected[i].Place;
      EXPECT_EQ(Describe(shown), Describe(expected[i])) << "label " << i + 1 << " on page " << page;
    }
    EXPECT_GT(cells, 0) << "page " << page;
  }
}

// Reaching a label directly leaves the records exactly where stepping to it
// from the first label leaves them (record, place among its labels, its
// repeat value, the value shown), past the end of the data too, where
// stepping stays on the last record; without linked data neither moves.
TEST_P(PrintWalk, SeekingALabelLandsWhereSteppingLands)
{
  doc.CheckPrintData();
  TKVNData& d = *doc.Data();
  const std::int64_t labels = doc.PrintInfo()->LabelsToPrint() + 7;
  const auto where = [&] {
    return QStringLiteral("record %1, label %2 of %3, id %4")
        .arg(d.Pos())
        .arg(d.PosRepeat())
        .arg(d.RecordRepeat())
        .arg(d.DataValue(QStringLiteral("id"), QString()))
        .toStdString();
  };
  d.FirstRecord();
  for (std::int64_t label = 1; label <= labels; ++label) {
    const std::string stepped = where();
    d.FirstRecord();
    d.SeekLabel(label);
    EXPECT_EQ(where(), stepped) << "label " << label;
    // Back to the stepped place, one label on.
    d.FirstRecord();
    for (std::int64_t k = 0; k < label; ++k) d.NextRecord();
  }
}

const TCounterSpec kSerial{5, 200, 5, 2};  // 5, 5, 10, 10, ... 200: 80 labels

INSTANTIATE_TEST_SUITE_P(
    Sheets, PrintWalk,
    ::testing::Values(
        TWalkCase{"CounterOnly", TSource::None, 7, 3, 1, 1, 1, 1, false, kSerial},
        TWalkCase{"CounterFromRow3Col2", TSource::None, 7, 3, 3, 2, 1, 1, false, TCounterSpec{1, 30, 1, 1}},
        TWalkCase{"CopiesWithoutData", TSource::None, 2, 2, 2, 2, 3, 4, false, std::nullopt},
        TWalkCase{"JsonRepetition", TSource::Json, 4, 3, 1, 1, 1, 3, false, std::nullopt},
        TWalkCase{"JsonRepetitionFromRow2", TSource::Json, 4, 3, 2, 3, 1, 2, false, std::nullopt},
        TWalkCase{"JsonRepeatField", TSource::Json, 3, 2, 1, 2, 1, 1, true, std::nullopt},
        TWalkCase{"JsonRepeatFieldAndCounter", TSource::Json, 5, 2, 4, 1, 1, 1, true, TCounterSpec{100, 160, 3, 1}},
        TWalkCase{"JsonCounterLongerThanData", TSource::Json, 8, 3, 1, 1, 1, 2, false, kSerial},
        TWalkCase{"CsvRepeatField", TSource::Csv, 2, 3, 1, 1, 1, 1, true, std::nullopt},
        TWalkCase{"CsvRepetitionAndCounter", TSource::Csv, 3, 4, 2, 2, 1, 2, false, TCounterSpec{1, 12, 1, 3}},
        TWalkCase{"DatasetRepeatField", TSource::Dataset, 1, 4, 1, 3, 1, 1, true, std::nullopt},
        // A counter longer than the data: past its end the last record
        // stays, however the page is reached.
        TWalkCase{"CsvRepeatFieldCounterPastTheData", TSource::Csv, 2, 2, 1, 2, 1, 1, true, TCounterSpec{1, 31, 1, 1}},
        TWalkCase{"DatasetRepeatFieldCounterPastTheData", TSource::Dataset, 3, 1, 2, 1, 1, 1, true,
                  TCounterSpec{1, 23, 2, 2}},
        TWalkCase{"DatasetOneCellSheet", TSource::Dataset, 1, 1, 1, 1, 1, 2, false, TCounterSpec{1, 50, 10, 1}}),
    [](const ::testing::TestParamInfo<TWalkCase>& aInfo) { return std::string(aInfo.param.Name); });

}  // namespace

// ---------------------------------------------------------------- preparing a run

class PrintRun : public ::testing::Test {
protected:
  TWalkItem* Bind(TZORFillType aFill, const QString& aName)
  {
    return TKVNBaseItem::Create<TWalkItem>(doc, aFill, aName);
  }
  TTestDocument doc;
  TKVNBasePrintInfo& info = *doc.PrintInfo();
};

TEST_F(PrintRun, CopiesWithoutData)
{
  info.SetNumLabs(3);
  info.SetRepetition(2);
  doc.CheckPrintData();
  EXPECT_EQ(info.LabelsToPrint(), 6);
  EXPECT_EQ(info.PagesToPrint(), 1);
  EXPECT_EQ(info.FillType(), TZORFillType::ftNone);
  EXPECT_EQ(info.CurrentLabel(), 1);
  EXPECT_EQ(info.CurrentPage(), 1);
  EXPECT_EQ(info.LastPageFill(), -1);
}

// Only visible, printable, bound items take part; a counter bound twice is
// activated once; lists and questions in use are marked for asking.
TEST_F(PrintRun, WhatTakesPart)
{
  TKVNCounter* a = TKVNCounter::Create(doc);
  a->SetName(QStringLiteral("A"));
  a->SetNumTo(40);
  TKVNCounter* b = TKVNCounter::Create(doc);
  b->SetName(QStringLiteral("B"));
  b->SetNumTo(90);
  TKVNCounter* idle = TKVNCounter::Create(doc);
  idle->SetName(QStringLiteral("Idle"));
  idle->SetActive(true);
  ASSERT_TRUE(doc.Data()->AddListVal(QStringLiteral("Colour")));
  ASSERT_TRUE(doc.Data()->AddAskVal(QStringLiteral("Lot")));
  ASSERT_TRUE(doc.Data()->AddAskVal(QStringLiteral("Unused")));
  Bind(TZORFillType::ftCounter, QStringLiteral("a"));
  Bind(TZORFillType::ftCounter, QStringLiteral("A"));
  Bind(TZORFillType::ftCounter, QStringLiteral("B"))->SetOptions({TZOLayerOp::lopPrint});  // hidden
  Bind(TZORFillType::ftCounter, QStringLiteral("B"))->SetIsData(false);
  Bind(TZORFillType::ftList, QStringLiteral("colour"));
  Bind(TZORFillType::ftAsk, QStringLiteral("Lot"));
  doc.CheckPrintData();
  EXPECT_TRUE(a->Active());
  EXPECT_FALSE(b->Active());
  EXPECT_FALSE(idle->Active());
  EXPECT_EQ(info.FillType(), TZORFillType::ftCounter);
  EXPECT_EQ(info.LabelsToPrint(), 40);
  EXPECT_EQ(info.PagesToPrint(), 2);
  EXPECT_TRUE(doc.Data()->HasList());
  EXPECT_TRUE(doc.Data()->GetListVal(1)->Active());
  EXPECT_TRUE(doc.Data()->HasQuest());
  EXPECT_TRUE(doc.Data()->GetAskField(1)->Active());
  EXPECT_FALSE(doc.Data()->GetAskField(2)->Active());

  // Counters step; the unlinked data does not move.
  EXPECT_EQ(a->Value(), QStringLiteral("1"));
  doc.NextData();
  doc.NextData();
  EXPECT_EQ(a->Value(), QStringLiteral("3"));
  EXPECT_EQ(doc.Data()->Pos(), 1);
}

TEST_F(PrintRun, NextDataByFillType)
{
  TKVNCounter* c = TKVNCounter::Create(doc);
  c->SetName(QStringLiteral("C"));
  c->SetActive(true);
  c->Reset();
  doc.Data()->SetJson(QStringLiteral(R"({"r": [{"v": 1}, {"v": 2}, {"v": 3}]})"));
  doc.Data()->SetDataSel(QStringLiteral("r"));
  doc.Data()->SetLinkData(true);
  doc.Data()->PrepareData();
  const auto step = [&](TZORFillType aFill) {
    info.SetFillType(aFill);
    doc.NextData();
    return std::pair(c->Value(), doc.Data()->Pos());
  };
  using enum TZORFillType;
  EXPECT_EQ(step(ftCounter), std::pair(QStringLiteral("2"), 1));
  EXPECT_EQ(step(ftJson), std::pair(QStringLiteral("2"), 2));
  EXPECT_EQ(step(ftJsonCount), std::pair(QStringLiteral("3"), 3));
  for (TZORFillType f : {ftNone, ftAsk, ftList, ftImg64}) EXPECT_EQ(step(f), std::pair(QStringLiteral("3"), 3));
}

// 24 labels a page, 20 on the first, repetition 2: page 3 starts with label
// 20 + 24 + 1 = 45, the first copy of record 23.
TEST_F(PrintRun, GoToPageJumpsToTheRecordOfThePage)
{
  doc.Measure()->SetRows(8);
  doc.Measure()->SetColumns(3);
  info.SetFirstRow(2);
  info.SetFirstCol(2);
  info.SetRepetition(2);
  QStringList records;
  for (int i = 1; i <= 40; ++i) records << QStringLiteral("{\"n\": %1}").arg(i);
  doc.Data()->SetJson(QStringLiteral("{\"r\": [%1]}").arg(records.join(QLatin1Char(','))));
  doc.Data()->SetDataSel(QStringLiteral("r"));
  doc.Data()->SetLinkData(true);
  doc.CheckPrintData();
  EXPECT_EQ(info.LabelsToPrint(), 80);
  EXPECT_EQ(info.PagesToPrint(), 4);  // 20 + 24 + 24 + 12

  doc.GoToPage(3, false, true);
  EXPECT_EQ(info.CurrentLabel(), 45);
  EXPECT_EQ(info.CurrentPage(), 3);
  EXPECT_EQ(doc.Data()->Pos(), 23);
  EXPECT_EQ(doc.Data()->PosRepeat(), 1);
  EXPECT_EQ(doc.DataValue(QStringLiteral("n"), QString(), TZORFillType::ftJson), QStringLiteral("23"));
  doc.NextData();
  doc.GoToPage(3, false, true);  // already there: nothing moves
  EXPECT_EQ(doc.Data()->PosRepeat(), 2);
  doc.GoToPage(2, false, true);
  EXPECT_EQ(info.CurrentLabel(), 21);
  EXPECT_EQ(doc.Data()->Pos(), 11);
  EXPECT_EQ(doc.Data()->PosRepeat(), 1);
  doc.GoToPage(-4, false, true);  // no such page: the first
  EXPECT_EQ(info.CurrentLabel(), 1);
  EXPECT_EQ(doc.Data()->Pos(), 1);
}

// A page is filled once; only a different page fills again.
TEST_F(PrintRun, FillPreviewPageRemembersTheLastPage)
{
  TKVNCounter* c = TKVNCounter::Create(doc);
  c->SetName(QStringLiteral("C"));
  c->SetNumTo(50);
  Bind(TZORFillType::ftCounter, QStringLiteral("C"));
  auto* copy = TKVNBaseItem::Create<TWalkItem>(doc, TZORFillType::ftCounter, QStringLiteral("C"), true);
  copy->PreviewPos(1, 1);
  doc.CheckPrintData();
  ASSERT_EQ(info.PagesToPrint(), 3);  // 21 labels a page
  doc.GoToPage(1, true, false);
  EXPECT_EQ(copy->fShown, QStringLiteral("1"));
  EXPECT_EQ(info.LastPageFill(), 1);
  EXPECT_EQ(info.CurrentLabel(), 1);
  EXPECT_EQ(c->Value(), QStringLiteral("22"));  // stepped past the 21 cells of the page
  copy->fShown.clear();
  doc.FillPreviewPage(1);
  EXPECT_TRUE(copy->fShown.isEmpty());
  doc.GoToPage(3, true, false);
  EXPECT_EQ(copy->fShown, QStringLiteral("43"));
  EXPECT_EQ(c->Value(), QStringLiteral("50"));
}
