/*
 * Drives TKVNData through JSON texts, CSV files and in-memory datasets as record sources, then
 * through detail footers, value lists, questions, and writing and reading its records. Most source
 * tests take one path: set the source, switch on LinkData, name an entry with SetDataSel, call
 * PrepareData to count the labels, then step with FirstRecord and NextRecord while DataValue reads
 * the current record. The fixture gives each test a document and a temporary folder of its own, so
 * sources and settings do not carry over.
 */
#include "document/counter.h"
#include "document/data.h"
#include "document/dataset.h"
#include "document/print_info.h"
#include "document/value_list.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/interfaces.h"
#include "support/test_document.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// A document with a temporary folder for CSV files.
class DataTest : public ::testing::Test {
protected:
  // The invariant format settings keep the expected numbers and dates independent of the locale of
  // the machine running the tests.
  DataTest() : d(*doc.Data()) { d.SetFormatSettings(TZORFormatSettings::Invariant()); }

  // The bytes reach the disk unchanged, since the file is not opened in text mode, so tests
  // control the exact line ends. An existing file is replaced, which lets a test change a file
  // between two reads. A subfolder in aName must already exist. The file is closed when f leaves
  // scope, before the caller uses the path.
  QString WriteFile(const QString& aName, const QByteArray& aBytes)
  {
    const QString path = dir.filePath(aName);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(aBytes);
    return path;
  }

  // Prepares a print run and answers, label by label, the text of aFields
  // (joined by '|'), stepping the data after each label.
  std::vector<QString> Walk(const QStringList& aFields)
  {
    d.PrepareData();
    d.FirstRecord();
    std::vector<QString> labels;
    // Bounded by the label count, because NextRecord stays on the last record and so gives no sign
    // of the end.
    for (int i = 0; i < d.Numlabels(); ++i) {
      QStringList values;
      for (const QString& f : aFields)
        values << d.DataValue(f, QString());
      labels.push_back(values.join(QLatin1Char('|')));
      d.NextRecord();
    }
    return labels;
  }

  // Sets how many labels each record fills when no repeat field is in use.
  void SetRepetition(std::int32_t aValue) { doc.PrintInfo()->SetRepetition(aValue); }

  // Declared first and so destroyed last: the folder is removed after the document that read files
  // from it is gone.
  QTemporaryDir dir;
  TTestDocument doc;
  // Refers into doc and must stay declared after it, as members are initialised in the order of
  // their declaration.
  TKVNData& d;
};

// Uneven on purpose. Order 1 has a whole and a fractional qty and an element without one, order 2
// has zero copies and an empty array, order 3 lacks copies and order 4 lacks lines. Tests below
// count on these gaps, so a change here shifts their expected labels and footers.
const char* kOrders = R"({
  "orders": [
    {"id": 1, "copies": 2, "lines": [{"qty": 2}, {"qty": 3.5}, {"sku": "x"}]},
    {"id": 2, "copies": 0, "lines": []},
    {"id": 3, "lines": [{"qty": 1}]},
    {"id": 4, "copies": 3}
  ],
  "empty": [],
  "meta": {"v": 1}
})";

// ---------------------------------------------------------------- JSON sources

TEST_F(DataTest, JsonEntriesFollowTheFirstElementOfEachArray)
{
  // The member is spelled items and looked up below as ITEMS, since entry names match without
  // regard to case.
  d.SetJson(QStringLiteral(R"({"items":[{"id":5,"name":"x","lines":[{"qty":2.5}]}]})"));
  const TKVNDatasetItem* items = d.GetDataset(QStringLiteral("ITEMS"));
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->DataType(), TZORDataType::dtyJson);
  ASSERT_EQ(items->Fields().Count(), 3);
  // The nested array shows up twice: as a string field of its parent, listed here, and as a detail
  // entry with fields of its own, checked below. A number's type follows how it is written, so 5
  // gives ftInt and 2.5 gives ftFloat.
  const std::pair<const char*, TZORFieldType> fields[] = {
      {"id", TZORFieldType::ftInt}, {"name", TZORFieldType::ftString}, {"lines", TZORFieldType::ftString}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items->Fields().Items(i)->Name(), QString::fromLatin1(fields[i].first));
    EXPECT_EQ(items->Fields().Items(i)->Caption(), QString::fromLatin1(fields[i].first));
    EXPECT_EQ(items->Fields().Items(i)->FieldType(), fields[i].second);
  }
  ASSERT_EQ(items->DataDetails().Count(), 1);
  const TKVNDetailItem* lines = items->DataDetails().Items(0);
  EXPECT_EQ(lines->Caption(), QStringLiteral("lines"));
  ASSERT_EQ(lines->Fields().Count(), 1);
  EXPECT_EQ(lines->Fields().Items(0)->FieldType(), TZORFieldType::ftFloat);
}

// A saved text holding an empty array loads: the array becomes an entry
// without fields and the walk goes on with the members after it.
TEST_F(DataTest, EmptyArraysGiveEntriesWithoutFields)
{
  d.SetJson(QStringLiteral(R"({"none":[],"rows":[{"a":1,"sub":[]}]})"));
  const TKVNDatasetItem* none = d.GetDataset(QStringLiteral("none"));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Fields().Count(), 0);
  const TKVNDatasetItem* rows = d.GetDataset(QStringLiteral("rows"));
  ASSERT_NE(rows, nullptr);
  // Both a and sub count as fields; sub also becomes a detail entry, one without fields.
  EXPECT_EQ(rows->Fields().Count(), 2);
  ASSERT_EQ(rows->DataDetails().Count(), 1);
  EXPECT_EQ(rows->DataDetails().Items(0)->Fields().Count(), 0);
}

// Texts read from a document rebuild their entries without stopping the load:
// a bad text is reported and kept as read.
TEST_F(DataTest, JsonTextsFromRecordsNeverStopALoad)
{
  // LoadJsonFromRecord answers with an error text, empty on success, where SetJson would throw for
  // a bad text.
  const auto read = [&](const char* aText) {
    d.ReadJson(3200, TJSONValue{{"SaveJson", true}, {"DataJson", aText}});
    return d.LoadJsonFromRecord();
  };
  // Leaves a rows entry behind, so the first bad text below also shows that a failed load removes
  // the entries of the text before it.
  EXPECT_EQ(read(R"({"rows":[],"more":[{"a":1}]})"), QString());
  ASSERT_NE(d.GetDataset(QStringLiteral("rows")), nullptr);
  EXPECT_EQ(d.GetDataset(QStringLiteral("more"))->Fields().Count(), 1);

  // A top-level array, an object behind a blank, and a text cut short. The second fails for its
  // leading blank alone: a text from a record is taken as it stands, while SetJson trims before it
  // looks.
  for (const char* bad : {"[]", " {\"rows\":[]}", "{\"rows\":["}) {
    EXPECT_EQ(read(bad), QStringLiteral("Not a valid JSON")) << bad;
    EXPECT_EQ(d.Json(), QString::fromLatin1(bad)) << "kept as read";
    EXPECT_EQ(d.GetDataset(QStringLiteral("rows")), nullptr);
  }
}

TEST_F(DataTest, BadJsonTextsAreRefused)
{
  d.SetJson(QStringLiteral("  {\"a\":[{\"x\":1}]}  "));  // trimmed by the setter
  EXPECT_EQ(d.Json(), QStringLiteral("{\"a\":[{\"x\":1}]}"));
  EXPECT_NE(d.GetDataset(QStringLiteral("a")), nullptr);

  // An array at the top, an object cut short, and no JSON at all: each gets the same message.
  for (const char* bad : {"[1,2]", "{\"a\":", "not json"}) {
    try {
      d.SetJson(QString::fromLatin1(bad));
      ADD_FAILURE() << bad;
    } catch (const EZORError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Not a valid JSON"));
    }
    // A refused text does not bring back the one before it; both that text and its entries are
    // gone once SetJson has thrown.
    EXPECT_TRUE(d.Json().isEmpty());
    EXPECT_EQ(d.GetDataset(QStringLiteral("a")), nullptr) << "JSON entries are removed first";
  }

  // An object without arrays is accepted and gives no entry; an empty text
  // only removes the entries.
  d.SetJson(QStringLiteral("{\"v\":1}"));
  EXPECT_EQ(d.Datasets().Count(), 0);
  d.SetJson(QString());
  EXPECT_EQ(d.Datasets().Count(), 0);
}

// A print run over a JSON source with a repeat field and a detail level walks
// exactly the expected labels: a repeat of 0 or a missing repeat member fills
// one label, counted and printed alike.
TEST_F(DataTest, JsonPrintRunWalksRepeatsAndDetails)
{
  d.SetJson(QString::fromLatin1(kOrders));
  // Without LinkData and a DataSel that names an entry, DataValue would answer with field names
  // instead of values.
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("orders"));
  d.SetFieldRepeat(QStringLiteral("copies"));
  EXPECT_EQ(d.DataType(), TZORDataType::dtyJson);

  d.PrepareData();
  EXPECT_TRUE(d.HasData());
  // One term for each order, from its copies member: 2, 0, missing, 3.
  EXPECT_EQ(d.Numlabels(), 2 + 1 + 1 + 3);
  d.FirstRecord();
  std::vector<std::string> labels;
  for (int i = 0; i < d.Numlabels(); ++i) {
    QString label = d.DataValue(QStringLiteral("id"), QString()) + QLatin1Char(':');
    // Asked again for every label, as it also goes back to the first detail element; a repeated
    // label would otherwise start where the last one stopped. Order 4 has no lines member and
    // gives no rounds of the loop, like the empty array of order 2.
    const int n = d.FirstDetail(QStringLiteral("lines"));
    for (int k = 0; k < n; ++k) {
      label += d.DataDetailValue(QStringLiteral("lines"), QStringLiteral("qty"), QStringLiteral("0.0")) + ',';
      d.NextDetail(QStringLiteral("lines"));
    }
    labels.push_back(label.toStdString());
    d.NextRecord();
  }
  // The third element of order 1 has no qty. It gives an empty text even with a picture, which
  // leaves the second comma in a row.
  EXPECT_EQ(labels, (std::vector<std::string>{"1:2.0,3.5,,", "1:2.0,3.5,,", "2:", "3:1.0,", "4:", "4:", "4:"}));
  // Past the last record the position stays on it.
  EXPECT_EQ(d.Pos(), 4);
  EXPECT_EQ(d.DataValue(QStringLiteral("id"), QString()), QStringLiteral("4"));
}

// A counter taking part in the run starts again with the first record; an
// inactive one keeps its value.
TEST_F(DataTest, FirstRecordRestartsTheCountersOfTheRun)
{
  TKVNCounter* active = TKVNCounter::Create(doc);
  active->SetNumTo(10);
  active->SetActive(true);
  TKVNCounter* idle = TKVNCounter::Create(doc);
  idle->SetNumTo(10);
  // Both counters are brought to 3, so that a restart at 1 can be told from a value left alone.
  for (TKVNCounter* c : {active, idle}) {
    c->Reset();
    c->Next();
    c->Next();
  }
  d.SetJson(QString::fromLatin1(kOrders));
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("orders"));
  d.PrepareData();

  d.FirstRecord();  // no counter in the run yet
  EXPECT_EQ(active->Value(), QStringLiteral("3"));

  // The fill type is what brings counters into the run; the same FirstRecord call now sets the
  // active one back to 1.
  doc.PrintInfo()->SetFillType(TZORFillType::ftJsonCount);
  d.FirstRecord();
  EXPECT_EQ(active->Value(), QStringLiteral("1"));
  EXPECT_EQ(idle->Value(), QStringLiteral("3"));
}

TEST_F(DataTest, JsonRepeatFieldMissingInTheFirstRecordIsDropped)
{
  d.SetJson(QString::fromLatin1(kOrders));
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("orders"));
  d.SetFieldRepeat(QStringLiteral("nope"));
  SetRepetition(2);
  d.PrepareData();
  // No order has a member nope, so PrepareData clears the name and the fixed repetition counts
  // instead: 4 orders times 2 gives 8. A member missing only in a later record, as copies is in
  // order 3, does not clear it.
  EXPECT_TRUE(d.FieldRepeat().isEmpty());
  EXPECT_EQ(d.Numlabels(), 8);

  // No records times a repetition of 2 leaves 0 labels.
  d.SetDataSel(QStringLiteral("empty"));
  d.PrepareData();
  EXPECT_FALSE(d.HasData());
  EXPECT_EQ(d.Numlabels(), 0);
}

// The records of an entry come from the array the entry was made from, found
// the same way: ignoring the case of ASCII letters.
TEST_F(DataTest, DataSelFindsItsArrayIgnoringCase)
{
  // Count is a number and can give no entry, while rows and ROWS differ in case alone. The first
  // array wins, so even the exact spelling ROWS reads 1 and 2, not 9.
  d.SetJson(QStringLiteral(R"({"Count":3,"rows":[{"a":1},{"a":2}],"ROWS":[{"a":9}]})"));
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("ROWS"));
  EXPECT_EQ(d.DataType(), TZORDataType::dtyJson);
  EXPECT_EQ(Walk({QStringLiteral("a")}), (std::vector<QString>{"1", "2"}));

  // Of members whose names differ in case alone, the array the entry was made
  // from gives the records.
  d.SetDataSel(QStringLiteral("count"));
  // COUNT comes later and is null; taking it in place of count would leave the run without
  // records.
  d.SetJson(QStringLiteral(R"({"count":[{"a":1}],"COUNT":null})"));
  d.SetDataSel(QStringLiteral("Count"));
  EXPECT_EQ(Walk({QStringLiteral("a")}), (std::vector<QString>{"1"}));
}

TEST_F(DataTest, JsonValuesByMemberType)
{
  d.SetJson(QStringLiteral(R"({"r":[{"b":true,"i":5,"f":0.1,"s":"t","n":null}],"x":null})"));
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("r"));
  d.PrepareData();
  // Each case holds a member name, its text without a picture and its text with 0.00. The picture
  // shapes numbers; a boolean reads 1 without one and true with one, a string stays as it is, and
  // a null or unknown member is empty both ways.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"b", "1", "true"}, {"i", "5", "5.00"}, {"f", "0.1", "0.10"}, {"s", "t", "t"}, {"n", "", ""}, {"zz", "", ""}};
  for (const auto& [name, plain, formatted] : cases) {
    EXPECT_EQ(d.DataValue(QString::fromLatin1(name), QString()), QString::fromLatin1(plain)) << name;
    EXPECT_EQ(d.DataValue(QString::fromLatin1(name), QStringLiteral("0.00")), QString::fromLatin1(formatted)) << name;
  }
  // The locale's decimal separator.
  TZORFormatSettings comma = TZORFormatSettings::Invariant();
  // The separator comes from the format settings and not from the JSON text, with a picture and
  // without.
  comma.DecimalSeparator = QStringLiteral(",");
  d.SetFormatSettings(comma);
  EXPECT_EQ(d.DataValue(QStringLiteral("i"), QStringLiteral("0.00")), QStringLiteral("5,00"));
  EXPECT_EQ(d.DataValue(QStringLiteral("f"), QString()), QStringLiteral("0,1"));

  // A null member named by DataSel gives no records.
  d.SetJson(QStringLiteral(R"({"r":null,"s":[{"a":1}]})"));
  // DataSel still holds r, which is now null; the array s beside it is not taken in its place.
  d.PrepareData();
  EXPECT_FALSE(d.HasData());
  // A stored text that does not parse: no data, no error.
  TTestDocument other;
  other.Data()->ReadJson(3200, TJSONValue{{"DataType", 3}, {"LinkData", true}, {"DataSource", "r"},
                                          {"SaveJson", true}, {"DataJson", "{broken"}});
  // LoadJsonFromRecord has not been called on this document, so PrepareData is the first to meet
  // the broken text after the read.
  other.Data()->PrepareData();
  EXPECT_FALSE(other.Data()->HasData());
}

// Field names are found as the CSV and dataset sources find theirs and as
// the entry itself was found: ignoring the case of ASCII letters, the first
// member of that name winning. The same holds for the repeat field, detail
// arrays, detail values and footers.
TEST_F(DataTest, JsonFieldNamesIgnoreCaseAsTheOtherSourcesDo)
{
  // Name and name, then QTY and qty, are separate members to JSON but one name to the lookup. The
  // earlier one in the text must win: bolt rather than second, and 9 rather than 3.
  d.SetJson(QStringLiteral(R"({"Rows":[{"Name":"bolt","name":"second","Copies":2,)"
                           R"("Lines":[{"Qty":2},{"QTY":9,"qty":3}]}]})"));
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("rows"));
  d.SetFieldRepeat(QStringLiteral("COPIES"));
  EXPECT_EQ(Walk({QStringLiteral("NAME"), QStringLiteral("name"), QStringLiteral("Name")}),
            (std::vector<QString>{"bolt|bolt|bolt", "bolt|bolt|bolt"}));
  // The name is kept as the caller wrote it, although the member it matched is spelled Copies.
  EXPECT_EQ(d.FieldRepeat(), QStringLiteral("COPIES"));

  d.FirstRecord();
  const QString lines = QStringLiteral("lines");
  ASSERT_EQ(d.FirstDetail(lines), 2);
  EXPECT_EQ(d.DataDetailValue(lines, QStringLiteral("qty"), QString()), QStringLiteral("2"));
  d.NextDetail(lines);
  EXPECT_EQ(d.DataDetailValue(lines, QStringLiteral("qty"), QString()), QStringLiteral("9"));
  // The first match in each element is added, 2 and 9; the 3 under the later spelling is left out.
  EXPECT_EQ(d.GetDetailCalc(lines, QStringLiteral("QTY"), QString(), TZORFooter::foSum), QStringLiteral("11"));
  EXPECT_EQ(d.DataValue(QStringLiteral("nam"), QString()), QString());
}

// ---------------------------------------------------------------- footers

TEST_F(DataTest, DetailFootersOverJsonRecords)
{
  d.SetJson(QString::fromLatin1(kOrders));
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("orders"));
  d.PrepareData();
  const QString lines = QStringLiteral("lines"), qty = QStringLiteral("qty");
  // Elements without the member count, and add 0.
  EXPECT_EQ(d.GetDetailCalc(lines, qty, QString(), TZORFooter::foCount), QStringLiteral("3"));
  EXPECT_EQ(d.GetDetailCalc(lines, qty, QString(), TZORFooter::foSum), QStringLiteral("5.5"));
  EXPECT_EQ(d.GetDetailCalc(lines, qty, QStringLiteral("0.00"), TZORFooter::foMax), QStringLiteral("3.50"));
  // The element without qty takes part as 0, so the sorted values are 0, 2 and 3.5 with 2 in the
  // middle. Leaving it out would give 2.75.
  EXPECT_EQ(d.GetDetailCalc(lines, qty, QString(), TZORFooter::foMedian), QStringLiteral("2"));
  // An unknown detail name gives an empty text even for a sum, unlike a known detail without
  // elements, whose sum is 0.
  EXPECT_EQ(d.GetDetailCalc(QStringLiteral("nope"), qty, QString(), TZORFooter::foSum), QString());

  // The second order has no lines: counts and sums are 0, the rest is empty.
  d.NextRecord();
  // No repeat field is set in this test, so one step leads from order 1 to order 2. With copies as
  // the repeat field it would stop at the second label of order 1.
  ASSERT_EQ(d.DataValue(QStringLiteral("id"), QString()), QStringLiteral("2"));
  EXPECT_EQ(d.GetDetailCalc(lines, qty, QString(), TZORFooter::foCount), QStringLiteral("0"));
  EXPECT_EQ(d.GetDetailCalc(lines, qty, QString(), TZORFooter::foSum), QStringLiteral("0"));
  for (TZORFooter f : {TZORFooter::foMin, TZORFooter::foMax, TZORFooter::foMean, TZORFooter::foMedian,
                       TZORFooter::foVariance, TZORFooter::foStdDev})
    EXPECT_EQ(d.GetDetailCalc(lines, qty, QStringLiteral("0.00"), f), QString()) << static_cast<int>(f);

  // With the link off even a count is empty rather than 0.
  d.SetLinkData(false);
  EXPECT_EQ(d.GetDetailCalc(lines, qty, QString(), TZORFooter::foCount), QString());
}

// ---------------------------------------------------------------- CSV sources

TEST_F(DataTest, CsvPrintRunRepeatsEveryLine)
{
  // The price of nut is deliberately no number, for the picture checks further down.
  const QString file = WriteFile(QStringLiteral("a.csv"), "name;price\r\nbolt;1.5\r\nnut;x\r\nwasher;3\r\n");
  ASSERT_TRUE(d.SetCsvData(file, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes));
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("csvfile"));
  EXPECT_EQ(d.DataType(), TZORDataType::dtyCsv);
  SetRepetition(2);
  d.PrepareData();
  EXPECT_EQ(d.Numlabels(), 6);
  // Pos counts the header line, so the first record stands at 2, while SetPos takes the record
  // number without the header: SetPos(1) below leads to Pos 2.
  EXPECT_EQ(d.Pos(), 2);
  d.FirstRecord();
  d.NextRecord();
  // The first step only moves to the second label of bolt; PosRepeat runs from 1 to the repetition
  // before the record changes.
  EXPECT_EQ(d.PosRepeat(), 2);
  EXPECT_EQ(d.DataValue(QStringLiteral("NAME"), QString()), QStringLiteral("bolt"));
  d.NextRecord();
  EXPECT_EQ(d.DataValue(QStringLiteral("name"), QString()), QStringLiteral("nut"));

  // Numbers with a picture; a text that is no number stays; unknown names.
  EXPECT_EQ(d.DataValue(QStringLiteral("price"), QStringLiteral("0.00")), QStringLiteral("x"));
  d.SetPos(1);
  EXPECT_EQ(d.Pos(), 2);
  EXPECT_EQ(d.DataValue(QStringLiteral("price"), QStringLiteral("0.00")), QStringLiteral("1.50"));
  // An unknown column gives its own name back without a picture and an empty text with one. A JSON
  // source gives an empty text in both cases.
  EXPECT_EQ(d.DataValue(QStringLiteral("weight"), QString()), QStringLiteral("weight"));
  EXPECT_EQ(d.DataValue(QStringLiteral("weight"), QStringLiteral("0.00")), QString());
  d.SetPos(4);  // no such data line: nothing moves
  EXPECT_EQ(d.Pos(), 2);
  d.SetPos(3);
  EXPECT_EQ(d.DataValue(QStringLiteral("name"), QString()), QStringLiteral("washer"));
}

TEST_F(DataTest, CsvRepeatFieldCountsWhatItPrints)
{
  // 2 labels, then one each for a text, 0, a negative value and a short line.
  const QString file = WriteFile(QStringLiteral("r.csv"), "id,n\n1,2\n2,x\n3,0\n4,-1\n5\n");
  d.SetCsvData(file, true, TZORCsvSep::scvComma, TZORCsvQuote::scqDoubleQuotes);
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("CsvFile"));
  d.SetFieldRepeat(QStringLiteral("n"));
  const auto labels = Walk({QStringLiteral("id"), QStringLiteral("n")});
  // The printed n is the field as read and not the repeat used: 0 and -1 print unchanged while
  // filling one label, and the short line prints an empty n.
  EXPECT_EQ(labels, (std::vector<QString>{"1|2", "1|2", "2|x", "3|0", "4|-1", "5|"}));
}

TEST_F(DataTest, CsvEntryFieldsAndErrors)
{
  const QString file = WriteFile(QStringLiteral("n.csv"), "a,b,c\n1,2,3\n");
  d.SetCsvData(file, false, TZORCsvSep::scvComma, TZORCsvQuote::scqDoubleQuotes);
  const TKVNDatasetItem* e = d.GetDataset(QStringLiteral("CsvFile"));
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->Fields().Count(), 3);
  // With the header off, columns get numbered names starting at 1, and the line a,b,c does not
  // name them.
  EXPECT_EQ(e->Fields().Items(2)->Name(), QStringLiteral("Field3"));
  EXPECT_TRUE(d.SetCsvField(1, TZORFieldType::ftInt));
  EXPECT_EQ(e->Fields().Items(1)->FieldType(), TZORFieldType::ftInt);
  // The columns have indexes 0 to 2. An index past the last one still answers true; a negative one
  // answers false.
  EXPECT_TRUE(d.SetCsvField(7, TZORFieldType::ftInt));
  EXPECT_FALSE(d.SetCsvField(-1, TZORFieldType::ftInt));

  // Compares the whole message, so the wording is part of what the callers below check. A call
  // that returns without throwing is a failure too.
  const auto expectError = [](const auto& aCall, const QString& aText) {
    try {
      aCall();
      ADD_FAILURE() << aText.toStdString();
    } catch (const EZORError& err) {
      EXPECT_EQ(err.Message(), aText);
    }
  };
  expectError([&] { d.SetCsvData(file, true, TZORCsvSep::scvNone, TZORCsvQuote::scqNone); },
              QStringLiteral("Need to assign the csv separator"));
  // SetCsvData takes the header and quote options before it refuses the separator, so these
  // already hold the new values while the separator keeps the comma set earlier.
  EXPECT_EQ(d.CsvFileName(), file);
  EXPECT_TRUE(d.CsvHeader());
  EXPECT_EQ(d.CsvQuote(), TZORCsvQuote::scqNone);
  EXPECT_EQ(d.CsvSep(), TZORCsvSep::scvComma);

  // The message names the file.
  const QString missing = dir.filePath(QStringLiteral("missing.csv"));
  expectError([&] { d.SetCsvData(missing, true, TZORCsvSep::scvComma, TZORCsvQuote::scqNone); },
              QStringLiteral("File does not exist: \"%1\"").arg(missing));
  // The missing file empties the stored name, which is why the errors that follow carry no file
  // name.
  EXPECT_TRUE(d.CsvFileName().isEmpty());
  // Every option change rebuilds the entry, so it needs the file.
  expectError([&] { d.SetCsvHeader(false); }, QStringLiteral("File does not exist"));
  EXPECT_NE(d.GetDataset(QStringLiteral("CsvFile")), nullptr) << "the previous entry stays";

  // A print run over a file that has gone.
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("CsvFile"));
  // The entry still has its fields, but a run reads the file itself, so a DataSel that finds an
  // entry is not enough.
  expectError([&] { d.PrepareData(); }, QStringLiteral("File does not exist"));
  EXPECT_FALSE(d.HasData());
}

// A relative CSV name, as a document keeps it, is read from the working
// folder, then the folder of the document's file, then the data folder: the
// first that holds the file. Where none does, a print run says which file
// it looked for and where, and the document keeps the name.
TEST_F(DataTest, ARelativeCsvNameIsReadFromTheWorkingTheDocumentsOrTheDataFolder)
{
  // Each folder's Files/people.csv names its folder.
  const QString relative = QStringLiteral("Files/people.csv");
  // Listed in the order the folders are searched; the loop and the error text further down both
  // depend on that order.
  const QStringList places{QStringLiteral("work"), QStringLiteral("docs"), QStringLiteral("data")};
  QStringList csvs;
  for (const QString& place : places) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(place + QStringLiteral("/Files")));
    csvs << WriteFile(place + QLatin1Char('/') + relative, "place;n\n" + place.toUtf8() + ";1\n");
  }
  const QString work = dir.filePath(QStringLiteral("work")), docs = dir.filePath(QStringLiteral("docs"));
  const QString oldCurrent = QDir::currentPath(), oldData = csv::DataFolder();
  // The working folder and the CSV data folder belong to the whole process. A destructor puts them
  // back on every way out, including an ASSERT that returns early or an exception, and does so
  // before the fixture removes the temporary folder they point into.
  struct TBack {
    QString Current, Data;
    ~TBack()
    {
      QDir::setCurrent(Current);
      csv::SetDataFolder(Data);
    }
  } back{oldCurrent, oldData};
  ASSERT_TRUE(QDir::setCurrent(work));
  csv::SetDataFolder(dir.filePath(QStringLiteral("data")));

  // Saved with the name as given, and opened from its own folder.
  const QString file = docs + QStringLiteral("/people.eti");
  {
    TTestDocument named;
    // The name is stored as given and not as the path it was found at, which lets the opened
    // document search its own folder later.
    named.Data()->SetCsvData(relative, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes);
    named.Data()->SetLinkData(true);
    named.Data()->SetDataSel(QStringLiteral("CsvFile"));
    named.SaveDocumentFile(file, TZORExt::lfBin);
  }
  TTestDocument opened;
  opened.LoadDocumentFile(file);
  EXPECT_EQ(opened.DocumentFolder(), docs);
  // A file that does not load leaves the document, its folder too, as it was.
  EXPECT_THROW(opened.LoadDocumentFile(WriteFile(QStringLiteral("bad.eti"), "not a document")), EZORError);
  EXPECT_EQ(opened.DocumentFolder(), docs);
  TKVNData& data = *opened.Data();
  EXPECT_EQ(data.CsvFileName(), relative);
  for (int i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(places[i].toStdString());
    // The search is repeated by each PrepareData. The first round reads the file in work; once
    // that is removed the next finds the one in docs, and then the one in data.
    data.PrepareData();
    data.FirstRecord();
    EXPECT_EQ(data.DataValue(QStringLiteral("place"), QString()), places[i]);
    QFile::remove(csvs[i]);
  }

  try {
    data.PrepareData();
    ADD_FAILURE() << "no file to read";
  } catch (const EZORError& e) {
    // The expected message holds the name as stored and then the full paths in search order, one
    // to a line.
    QStringList tried;
    for (const QString& place : places) tried << dir.filePath(place + QLatin1Char('/') + relative);
    EXPECT_EQ(e.Message(), QStringLiteral("File does not exist: \"Files/people.csv\"\nLooked for:\n") +
                               tried.join(QLatin1Char('\n')));
  }
  EXPECT_FALSE(data.HasData());
  EXPECT_EQ(data.CsvFileName(), relative);
}

TEST_F(DataTest, CsvWithHeaderOnlyHasNoRecord)
{
  d.SetCsvData(WriteFile(QStringLiteral("h.csv"), "a;b\r\n"), true, TZORCsvSep::scvSemicolon,
               TZORCsvQuote::scqDoubleQuotes);
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("CsvFile"));
  d.PrepareData();
  EXPECT_FALSE(d.HasData());
  EXPECT_EQ(d.Numlabels(), 0);
  // Column a is known from the header but has no record to read, so the text is empty rather than
  // the column's name.
  EXPECT_EQ(d.DataValue(QStringLiteral("a"), QString()), QString());
}

// A quoted field may hold line breaks (CR LF or LF, as spreadsheets write
// addresses), doubled quotes and separators: each record is one label with
// its fields in place, and moving to a record finds it.
TEST_F(DataTest, AQuotedFieldKeepsItsLineBreaks)
{
  const QString file = WriteFile(QStringLiteral("addresses.csv"),
                                 "ref;name;address;city\r\n"
                                 "SH-1;Desk lamp;\"Nordvik Interiors\r\n12 Quay Street\";Bergen\r\n"
                                 "SH-2;\"Hose \"\"25 m\"\"\";\"Casa Verde\nCalle Mayor 3; bajo\";Valencia\r\n"
                                 "SH-3;Clock;;Lyon\r\n");
  d.SetCsvData(file, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes);
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("CsvFile"));
  const QStringList fields = {QStringLiteral("ref"), QStringLiteral("name"), QStringLiteral("address"),
                              QStringLiteral("city")};
  // Breaks inside quotes come back as written, CR LF in the first address and a bare LF in the
  // second, and a doubled quote becomes a single one.
  EXPECT_EQ(Walk(fields), (std::vector<QString>{"SH-1|Desk lamp|Nordvik Interiors\r\n12 Quay Street|Bergen",
                                                "SH-2|Hose \"25 m\"|Casa Verde\nCalle Mayor 3; bajo|Valencia",
                                                "SH-3|Clock||Lyon"}));
  // SetPos counts records and not lines of the file: record 2 begins on the fourth line, because
  // the header and the two lines of SH-1 come before it.
  d.SetPos(2);
  EXPECT_EQ(d.DataValue(QStringLiteral("city"), QString()), QStringLiteral("Valencia"));
  d.SetPos(4);  // no such record: nothing moves
  EXPECT_EQ(d.DataValue(QStringLiteral("city"), QString()), QStringLiteral("Valencia"));
}

// A quote never closed would take the rest of the file into one field: the
// file is refused, naming it and the line where the quote opens, when it is
// chosen and when a print run reads it.
TEST_F(DataTest, AQuoteLeftOpenIsReportedWithItsLine)
{
  const QString good = WriteFile(QStringLiteral("good.csv"), "Name;Qty\nA;1\n");
  const QString open = WriteFile(QStringLiteral("open.csv"), "Name;Qty\nA;1\n\"B;1\nC;1\nD;1\n");
  // Expects EZORReadError; any other exception leaves the lambda and fails the test.
  const auto expectOpenQuote = [&](const std::function<void()>& aRead) {
    try {
      aRead();
      ADD_FAILURE() << "an open quote was read";
    } catch (const EZORReadError& e) {
      EXPECT_TRUE(e.Message().contains(open)) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(QStringLiteral("line 3"))) << e.Message().toStdString();
    }
  };
  expectOpenQuote([&] { d.SetCsvData(open, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes); });
  d.SetCsvData(good, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes);
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("CsvFile"));
  EXPECT_EQ(Walk({QStringLiteral("Name")}), std::vector<QString>{"A"});
  // The file changed on disk since it was chosen.
  WriteFile(QStringLiteral("good.csv"), "Name;Qty\nA;1\n\"B;1\nC;1\nD;1\n");
  try {
    d.PrepareData();
    ADD_FAILURE() << "an open quote was read by the print run";
  } catch (const EZORReadError& e) {
    EXPECT_TRUE(e.Message().contains(good)) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("line 3"))) << e.Message().toStdString();
  }
  // The record A of the earlier good run is gone as well.
  EXPECT_FALSE(d.HasData());
}

// A walk over a file with a byte-order mark, CR-only line ends and quoted
// separators gives its records one by one; an empty line is a record without
// fields.
TEST_F(DataTest, AWalkReadsEveryKindOfLineEnd)
{
  // The byte-order mark must not become part of the first column name, or sku would not be found.
  // In the literal, the escape before sku ends only because s is no hex digit; a column name
  // starting with a to f would be taken into the escape.
  const QString file = WriteFile(QStringLiteral("cr.csv"),
                                 "\xEF\xBB\xBFsku;label\r\"A;1\";x\r\"B\";\"say \"\"hi\"\"\"\r\rC\r\n");
  d.SetCsvData(file, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqDoubleQuotes);
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("CsvFile"));
  // Two CRs in a row make the empty record. C is a short line, so its label is empty.
  EXPECT_EQ(Walk({QStringLiteral("sku"), QStringLiteral("label")}),
            (std::vector<QString>{"A;1|x", "B|say \"hi\"", "|", "C|"}));
}

// Counting labels cannot overflow: a source that fills more than a print run
// can take keeps the largest count and says so.
TEST_F(DataTest, LabelCountsBeyondAPrintRunAreCappedWithAnError)
{
  d.SetLinkData(true);
  // Turns the outcome into a text, empty when the run fits, so that the label count can be checked
  // after a throw too.
  const auto prepare = [&] {
    try {
      d.PrepareData();
      return QString();
    } catch (const EZORError& e) {
      return e.Message();
    }
  };
  // The repeats of r add up to 2147483647, the largest signed 32-bit value, and just fit. Those of
  // big add up to 4000000000 and do not.
  d.SetJson(QStringLiteral(R"({"r":[{"n":2147483646},{"n":1}],"big":[{"n":2000000000},{"n":2000000000}]})"));
  d.SetDataSel(QStringLiteral("r"));
  d.SetFieldRepeat(QStringLiteral("n"));
  EXPECT_EQ(prepare(), QString());
  EXPECT_EQ(d.Numlabels(), 2147483647);

  d.SetDataSel(QStringLiteral("big"));
  EXPECT_EQ(prepare(), QStringLiteral("The data fills more than 2147483647 labels, more than one print run can take."));
  EXPECT_EQ(d.Numlabels(), 2147483647);
  // The repeat of a single record fits and is kept as it is; the cap applies to the total.
  EXPECT_EQ(d.RecordRepeat(), 2000000000);

  // Records times repetition, and a dataset's repeat field.
  d.SetFieldRepeat(QString());
  d.SetCsvData(WriteFile(QStringLiteral("n.csv"), "a\n1\n2\n"), true, TZORCsvSep::scvComma,
               TZORCsvQuote::scqNone);
  d.SetDataSel(QStringLiteral("CsvFile"));
  // Two records times 2000000000 is 4000000000, past the limit by multiplication rather than by
  // adding up repeats.
  SetRepetition(2000000000);
  EXPECT_FALSE(prepare().isEmpty());
  EXPECT_EQ(d.Numlabels(), 2147483647);

  // Three repeats of 1000000000 make 3000000000; two would still fit, so the third record is the
  // one that passes the limit.
  TKVNDataset ds(QStringLiteral("Big"));
  ds.AddField(QStringLiteral("n"), TKVNFieldKind::fkInteger);
  for (int i = 0; i < 3; ++i)
    ds.AppendRecord({std::int64_t{1000000000}});
  d.Datasets().Add().SetDataset(&ds);
  d.SetDataSel(QStringLiteral("Big"));
  d.SetFieldRepeat(QStringLiteral("n"));
  EXPECT_FALSE(prepare().isEmpty());
  EXPECT_EQ(d.Numlabels(), 2147483647);
}

// ---------------------------------------------------------------- datasets

TEST_F(DataTest, DatasetSourceValuesRepeatsAndPictures)
{
  TKVNDataset ds(QStringLiteral("Products"));
  ds.AddField(QStringLiteral("Name"), TKVNFieldKind::fkWideString);
  ds.AddField(QStringLiteral("Copies"), TKVNFieldKind::fkSmallint);
  ds.AddField(QStringLiteral("Price"), TKVNFieldKind::fkCurrency);
  ds.AddField(QStringLiteral("Made"), TKVNFieldKind::fkDateTime);
  ds.AddField(QStringLiteral("Serial"), TKVNFieldKind::fkLargeint);
  ds.AddField(QStringLiteral("Pic"), TKVNFieldKind::fkBlob);
  // Serial is 1099511627776, which needs more than 32 bits and would come out changed if it went
  // through a plain int.
  ds.AppendRecord({QStringLiteral("bolt"), std::int64_t{2}, 1.5, 45000.5, std::int64_t{1} << 40, QByteArray("img")});
  // Holds the edge cases of this source: a negative repeat and an empty picture.
  ds.AppendRecord({QStringLiteral("nut"), std::int64_t{-3}, 0.25, 45001.0, std::int64_t{7}, QByteArray()});

  TKVNDatasetItem& entry = d.Datasets().Add();
  entry.SetDataset(&ds);
  EXPECT_EQ(entry.Caption(), QStringLiteral("Products"));
  EXPECT_EQ(entry.DataType(), TZORDataType::dtyDataset);
  // In the order the fields were added. Several dataset kinds map to a broader type: fkSmallint to
  // ftInt, fkCurrency to ftFloat and fkBlob to ftBlobImg.
  const TZORFieldType types[] = {TZORFieldType::ftString, TZORFieldType::ftInt,   TZORFieldType::ftFloat,
                                 TZORFieldType::ftDateTimeFloat, TZORFieldType::ftInt64, TZORFieldType::ftBlobImg};
  ASSERT_EQ(entry.Fields().Count(), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(entry.Fields().Items(i)->FieldType(), types[i]) << i;

  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("PRODUCTS"));
  // The field was added as Copies; here too the name matches without regard to case.
  d.SetFieldRepeat(QStringLiteral("copies"));
  EXPECT_EQ(d.CurrentDataset(), &ds);
  const auto labels = Walk({QStringLiteral("Name"), QStringLiteral("Price")});
  // Copies is 2 for bolt, giving two labels; the -3 of nut still fills one.
  EXPECT_EQ(labels, (std::vector<QString>{"bolt|1.5", "bolt|1.5", "nut|0.25"}));

  d.SetPos(1);
  EXPECT_EQ(d.DataValue(QStringLiteral("Price"), QStringLiteral("0.00")), QStringLiteral("1.50"));
  // Day 45000 counted from 30 December 1899 is 15 March 2023, and the fraction .5 is noon.
  EXPECT_EQ(d.DataValue(QStringLiteral("Made"), QStringLiteral("yyyy-mm-dd hh:nn")), QStringLiteral("2023-03-15 12:00"));
  EXPECT_EQ(d.DataValue(QStringLiteral("Serial"), QString()), QStringLiteral("1099511627776"));
  // A dataset throws for an unknown field, where a JSON source gives an empty text and a CSV
  // source gives the name back.
  EXPECT_THROW(d.DataValue(QStringLiteral("nope"), QString()), EZORError);
  QByteArray bytes;
  EXPECT_TRUE(d.DataGraphic(QStringLiteral("Pic"), bytes));
  EXPECT_EQ(bytes, QByteArray("img"));
  // A field that is no picture answers false instead of handing out its text as bytes; the empty
  // picture of record 2 does so below.
  EXPECT_FALSE(d.DataGraphic(QStringLiteral("Name"), bytes));
  d.SetPos(2);
  EXPECT_FALSE(d.DataGraphic(QStringLiteral("Pic"), bytes));

  // A detail that is a dataset of its own: footers walk all its records.
  TKVNDetailItem& detail = entry.DataDetails().Add();
  TKVNDataset lines(QStringLiteral("Lines"));
  lines.AddField(QStringLiteral("Qty"), TKVNFieldKind::fkInteger);
  lines.AddField(QStringLiteral("Note"), TKVNFieldKind::fkString);
  for (int q : {1, 2, 3, 4})
    lines.AppendRecord({std::int64_t{q}, QStringLiteral("n")});
  detail.SetDataset(&lines);
  // The mean of 1 to 4 is 2.5 and the squared distances add up to 5. Dividing by 3, one less than
  // the count, makes it the sample variance. The expected text goes through the number formatter
  // to get the same digits.
  EXPECT_EQ(d.GetDetailCalc(QStringLiteral("lines"), QStringLiteral("Qty"), QString(), TZORFooter::foVariance),
            zfmt::FloatToStr(5.0 / 3.0));
  // A text that is no number adds 0, so the sum is 0 and neither empty nor an error.
  EXPECT_EQ(d.GetDetailCalc(QStringLiteral("lines"), QStringLiteral("Note"), QString(), TZORFooter::foSum),
            QStringLiteral("0"));
  EXPECT_EQ(d.FirstDetail(QStringLiteral("lines")), 4);
  d.NextDetail(QStringLiteral("lines"));
  EXPECT_EQ(d.DataDetailValue(QStringLiteral("lines"), QStringLiteral("Qty"), QStringLiteral("0.0")),
            QStringLiteral("2.0"));
}

// A print run reads the dataset through the entry's link every time: a host
// may relink the entry, or unlink and free its dataset, between two values.
TEST_F(DataTest, APrintRunFollowsTheEntrysCurrentLink)
{
  // Held by pointer so that it can be freed in the middle of the test, while the document is still
  // in use.
  auto first = std::make_unique<TKVNDataset>(QStringLiteral("Products"));
  first->AddField(QStringLiteral("Name"), TKVNFieldKind::fkString);
  first->AddField(QStringLiteral("Pic"), TKVNFieldKind::fkBlob);
  first->AppendRecord({QStringLiteral("bolt"), QByteArray("img")});
  TKVNDatasetItem& entry = d.Datasets().Add();
  entry.SetDataset(first.get());
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("Products"));
  d.PrepareData();
  EXPECT_EQ(d.DataValue(QStringLiteral("Name"), QString()), QStringLiteral("bolt"));

  TKVNDataset second(QStringLiteral("Other"));
  second.AddField(QStringLiteral("Name"), TKVNFieldKind::fkString);
  second.AppendRecord({QStringLiteral("nut")});
  // No PrepareData follows, so the next value has to come from the new dataset without a new run.
  entry.SetDataset(&second);
  EXPECT_EQ(d.DataValue(QStringLiteral("Name"), QString()), QStringLiteral("nut"));

  // The run was prepared on first, which is about to be freed. A pointer to it or its fields kept
  // since PrepareData would dangle, and the reads and moves below would go through it.
  entry.SetDataset(nullptr);
  first.reset();
  EXPECT_EQ(d.DataValue(QStringLiteral("Name"), QString()), QStringLiteral("Name"));
  QByteArray bytes;
  EXPECT_FALSE(d.DataGraphic(QStringLiteral("Pic"), bytes));
  // With no dataset linked the moves must do nothing harmful, and the position ends at 1.
  d.NextRecord();
  d.FirstRecord();
  d.SetPos(1);
  EXPECT_EQ(d.Pos(), 1);
}

TEST_F(DataTest, UnlinkedOrUnselectedDataGivesFieldNames)
{
  d.SetJson(QString::fromLatin1(kOrders));
  d.SetDataSel(QStringLiteral("orders"));
  // DataSel names an existing entry here; LinkData being off is enough to get the field name back.
  EXPECT_EQ(d.DataValue(QStringLiteral("id"), QString()), QStringLiteral("id"));
  d.PrepareData();
  // Without a linked source the number of labels comes from the print settings and not from the
  // records.
  EXPECT_EQ(d.Numlabels(), doc.PrintInfo()->NumLabs());

  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("nothing"));
  // Now the link is on but the selection matches no entry, which also gives field names and no
  // data type.
  EXPECT_EQ(d.DataType(), TZORDataType::dtyNone);
  EXPECT_EQ(d.DataValue(QStringLiteral("id"), QString()), QStringLiteral("id"));
}

// ---------------------------------------------------------------- value lists and questions

TEST_F(DataTest, ValueListsAndQuestionsNaming)
{
  EXPECT_TRUE(d.AddListVal(QStringLiteral("Colour")));
  EXPECT_FALSE(d.AddListVal(QStringLiteral("Colour")));
  EXPECT_TRUE(d.AddListVal(QStringLiteral("COLOUR")));  // names differ in case: a second list
  // Adding compares names exactly, but finding ignores case and takes the first match, so even the
  // exact spelling COLOUR leads to Colour.
  EXPECT_EQ(d.FindValList(QStringLiteral("colour")), d.GetListVal(1));
  EXPECT_EQ(d.FindValList(QStringLiteral("COLOUR")), d.GetListVal(1));
  EXPECT_THROW(d.AddListVal(QString()), EZORError);
  EXPECT_EQ(d.NumListVal(), 2);

  TZOValList* list = d.GetListVal(1);
  list->AddValue(QStringLiteral("red"));
  // Values are compared without regard to case, unlike list names: RED counts as a repeat of red
  // and is not added, and GREEN below deletes green.
  list->AddValue(QStringLiteral("RED"));
  list->AddValue(QStringLiteral("green"));
  EXPECT_EQ(list->Values(), QStringList({"red", "green"}));
  EXPECT_TRUE(list->DeleteValue(QStringLiteral("GREEN")));
  EXPECT_FALSE(list->DeleteValue(QStringLiteral("blue")));
  try {
    // This is the exact name of the second list, so the change is refused and the old name stays.
    list->SetName(QStringLiteral("COLOUR"));
    ADD_FAILURE();
  } catch (const EZORError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("The name must be unique"));
  }
  EXPECT_EQ(list->Name(), QStringLiteral("Colour"));
  list->SetName(QStringLiteral("Colour"));  // its own name is no clash
  EXPECT_THROW(list->SetName(QString()), EZORError);

  list->SetAnsText(QStringLiteral("red"));
  // The picture leaves the answer red as it is. A list that does not exist gives its name back, as
  // below.
  EXPECT_EQ(d.DataList(QStringLiteral("colour"), QStringLiteral("0.00")), QStringLiteral("red"));
  EXPECT_EQ(d.DataList(QStringLiteral("size"), QString()), QStringLiteral("size"));
  // Positions start at 1, so with two lists both 0 and 3 are out of range.
  EXPECT_FALSE(d.DeleteList(0));
  EXPECT_FALSE(d.DeleteList(3));

  EXPECT_TRUE(d.AddAskVal(QStringLiteral("Lot")));
  EXPECT_TRUE(d.IsValidData(TZORFillType::ftAsk, QStringLiteral("Lot")));
  // The check is exact about case, although DataAsk and FindValList find names without regard to
  // it.
  EXPECT_FALSE(d.IsValidData(TZORFillType::ftAsk, QStringLiteral("lot")));
  EXPECT_TRUE(d.IsValidData(TZORFillType::ftList, QStringLiteral("COLOUR")));
  EXPECT_FALSE(d.IsValidData(TZORFillType::ftCounter, QString()));
  doc.PrintInfo()->SetFillType(TZORFillType::ftJsonCount);
  // Counters need no name, but are valid data only once the print settings use a fill type that
  // includes them. That fill type is itself no valid data for an item, as the next check shows.
  EXPECT_TRUE(d.IsValidData(TZORFillType::ftCounter, QString()));
  EXPECT_FALSE(d.IsValidData(TZORFillType::ftJsonCount, QString()));
}

TEST_F(DataTest, DeletingUnbindsOnlyItemsOfThatKindAndName)
{
  d.SetLinkData(true);
  d.AddAskVal(QStringLiteral("Lot"));
  d.AddListVal(QStringLiteral("Lot"));
  // Of the three items only asked matches the question in both kind and name: listed differs in
  // kind, and other in the case of one letter.
  auto* asked = TKVNBaseItem::Create<TBoundFake>(doc, TZORFillType::ftAsk, QStringLiteral("Lot"));
  auto* listed = TKVNBaseItem::Create<TBoundFake>(doc, TZORFillType::ftList, QStringLiteral("Lot"));
  auto* other = TKVNBaseItem::Create<TBoundFake>(doc, TZORFillType::ftAsk, QStringLiteral("lot"));
  ASSERT_TRUE(d.DeleteAsk(1));
  EXPECT_EQ(d.NumQuestions(), 0);
  EXPECT_EQ(asked->fFill, TZORFillType::ftNone);
  EXPECT_TRUE(asked->fName.isEmpty());
  EXPECT_EQ(listed->fFill, TZORFillType::ftList);
  EXPECT_EQ(other->fFill, TZORFillType::ftAsk);
  ASSERT_TRUE(d.DeleteList(1));
  EXPECT_EQ(listed->fFill, TZORFillType::ftNone);
}

TEST_F(DataTest, QuestionAnswersAsTextAndNumbers)
{
  d.AddAskVal(QStringLiteral("t"));
  d.AddAskVal(QStringLiteral("i"));
  d.AddAskVal(QStringLiteral("n"));
  d.AddAskVal(QStringLiteral("dt"));
  TZOAskField* t = d.GetAskField(1);
  TZOAskField* i = d.GetAskField(2);
  TZOAskField* n = d.GetAskField(3);
  TZOAskField* dt = d.GetAskField(4);
  // Keeps its blanks and letters in DataAsk, while the integer and number readings below treat it
  // differently.
  t->SetAnsText(QStringLiteral("  12abc"));
  i->SetAskType(TZORAskType::atInteger);
  i->SetAnsInt(1234);
  n->SetAskType(TZORAskType::atNumber);
  n->SetAnsNumber(-2.7);
  dt->SetAskType(TZORAskType::atDateTime);
  dt->SetAnsDateTime(45000.75);

  EXPECT_EQ(d.DataAsk(QStringLiteral("T"), QStringLiteral("0.00")), QStringLiteral("  12abc"));
  EXPECT_EQ(d.DataAsk(QStringLiteral("i"), QString()), QStringLiteral("1234"));
  EXPECT_EQ(d.DataAsk(QStringLiteral("i"), QStringLiteral("#,##0.0")), QStringLiteral("1,234.0"));
  EXPECT_EQ(d.DataAsk(QStringLiteral("n"), QString()), QStringLiteral("-2.7"));
  // The picture rounds -2.7 to -3, whereas DataAskInt further down cuts the fraction off and gives
  // -2.
  EXPECT_EQ(d.DataAsk(QStringLiteral("n"), QStringLiteral("0")), QStringLiteral("-3"));
  // Without a picture a date-time prints its date alone. With one, the .75 of the day shows as
  // 18:00.
  EXPECT_EQ(d.DataAsk(QStringLiteral("dt"), QString()), QStringLiteral("03/15/2023"));
  EXPECT_EQ(d.DataAsk(QStringLiteral("dt"), QStringLiteral("dd-mm-yyyy hh:nn")), QStringLiteral("15-03-2023 18:00"));
  EXPECT_EQ(d.DataAsk(QStringLiteral("none"), QString()), QStringLiteral("none"));

  // The integer reading skips leading blanks and stops at the first letter, so the text gives 12.
  EXPECT_EQ(d.DataAskInt(QStringLiteral("t")), 12);
  EXPECT_EQ(d.DataAskInt(QStringLiteral("n")), -2);
  EXPECT_EQ(d.DataAskInt(QStringLiteral("dt")), 45000);
  EXPECT_EQ(d.DataAskInt(QStringLiteral("none")), 0);
  // The number reading needs the whole text to be a number, so 12abc gives 0. Blanks around it do
  // no harm, as the next answer shows.
  EXPECT_EQ(d.DataAskNum(QStringLiteral("t")), 0.0f);
  t->SetAnsText(QStringLiteral(" 2.5 "));
  EXPECT_EQ(d.DataAskNum(QStringLiteral("t")), 2.5f);
  EXPECT_EQ(d.DataAskNum(QStringLiteral("i")), 1234.0f);
  EXPECT_FLOAT_EQ(d.DataAskNum(QStringLiteral("dt")), 45000.75f);

  // Both flags are set first, so that the checks after ResetActive cannot pass on default values.
  d.GetAskField(1)->SetActive(true);
  d.SetHasQuest(true);
  d.ResetActive();
  EXPECT_FALSE(d.HasQuest());
  EXPECT_FALSE(d.GetAskField(1)->Active());
}

// ---------------------------------------------------------------- records

TEST_F(DataTest, BinaryRecordRoundTrip)
{
  const QString file = WriteFile(QStringLiteral("b.csv"), "a;b\n1;2\n");
  d.SetCsvData(file, true, TZORCsvSep::scvSemicolon, TZORCsvQuote::scqQuotes);
  // The caption and the type set below differ from what the file alone would give, so the checks
  // after reading prove that the entry comes from the record and is not rebuilt from the CSV file.
  d.GetDataset(QStringLiteral("CsvFile"))->Fields().Items(1)->SetCaption(QStringLiteral("Bee"));
  d.SetCsvField(0, TZORFieldType::ftFloat);
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("CsvFile"));
  d.SetFieldRepeat(QStringLiteral("b"));
  d.SetSaveJson(true);
  // DataSel stays on the CSV entry, so the record has to carry a second source that is not the
  // selected one.
  d.SetJson(QStringLiteral("{\"r\":[{\"x\":1}]}"));
  d.AddListVal(QStringLiteral("Colour"));
  for (const char* v : {"red", "green", "blue"})
    d.GetListVal(1)->AddValue(QString::fromLatin1(v));
  d.AddAskVal(QStringLiteral("Lot"));
  d.GetAskField(1)->SetAskType(TZORAskType::atNumber);
  d.GetAskField(1)->SetQuestion(QStringLiteral("Which lot?"));

  QByteArray bytes;
  {
    TZORBinaryWriter w(&bytes);
    d.WriteData(w);
  }
  // A list is stored as one text with CR LF after each value, the last included.
  EXPECT_TRUE(bytes.contains("red\r\ngreen\r\nblue\r\n"));

  TTestDocument other;
  TKVNData& r = *other.Data();
  TZORBinaryReader rd(bytes);
  r.ReadData(3200, rd);
  // Nothing may be left over: a value written but not read, or read with another size, would show
  // here.
  EXPECT_TRUE(rd.AtEnd());
  EXPECT_EQ(r.DataType(), TZORDataType::dtyCsv);
  EXPECT_TRUE(r.LinkData());
  EXPECT_EQ(r.DataSel(), QStringLiteral("CsvFile"));
  EXPECT_EQ(r.FieldRepeat(), QStringLiteral("b"));
  EXPECT_EQ(r.Json(), d.Json());
  EXPECT_EQ(r.CsvSep(), TZORCsvSep::scvSemicolon);
  EXPECT_EQ(r.CsvQuote(), TZORCsvQuote::scqQuotes);
  EXPECT_EQ(r.CsvFileName(), file);
  const TKVNDatasetItem* e = r.GetDataset(QStringLiteral("CsvFile"));
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->Fields().Count(), 2);
  EXPECT_EQ(e->Fields().Items(0)->FieldType(), TZORFieldType::ftFloat);
  EXPECT_EQ(e->Fields().Items(1)->Name(), QStringLiteral("b"));
  EXPECT_EQ(e->Fields().Items(1)->Caption(), QStringLiteral("Bee"));
  ASSERT_EQ(r.NumListVal(), 1);
  EXPECT_EQ(r.GetListVal(1)->Values(), QStringList({"red", "green", "blue"}));
  ASSERT_EQ(r.NumQuestions(), 1);
  EXPECT_EQ(r.GetAskField(1)->AskType(), TZORAskType::atNumber);
  EXPECT_EQ(r.GetAskField(1)->Question(), QStringLiteral("Which lot?"));
  // The JSON entries come from LoadJson, which the document runs after loading.
  EXPECT_EQ(r.GetDataset(QStringLiteral("r")), nullptr);

  // A truncated record is a clean read error.
  TTestDocument third;
  TZORBinaryReader cut(bytes.left(bytes.size() - 5));
  EXPECT_THROW(third.Data()->ReadData(3200, cut), EZORReadError);
}

TEST_F(DataTest, DrawingDocumentsKeepNoListsInRecords)
{
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  d.AddListVal(QStringLiteral("Colour"));
  d.AddAskVal(QStringLiteral("Lot"));
  QByteArray bytes;
  {
    TZORBinaryWriter w(&bytes);
    d.WriteData(w);
  }
  TJSONValue json = TJSONValue::object();
  d.WriteJson(json);
  // The keys are left out altogether rather than written as empty arrays.
  EXPECT_FALSE(json["Data"].contains("ValList"));
  EXPECT_FALSE(json["Data"].contains("ListAsk"));

  TTestDocument other;
  // The reading document is put into the same mode, and AtEnd below then shows that both sides
  // agree on leaving the lists out.
  other.SetEditorMode(TZOREditorMode::emDrawing);
  TZORBinaryReader rd(bytes);
  other.Data()->ReadData(3200, rd);
  EXPECT_TRUE(rd.AtEnd());
  EXPECT_EQ(other.Data()->NumListVal(), 0);
}

TEST_F(DataTest, JsonRecordKeysAndRoundTrip)
{
  d.SetCsvData(WriteFile(QStringLiteral("j.csv"), "x,y\n"), true, TZORCsvSep::scvComma,
               TZORCsvQuote::scqDoubleQuotes);
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("CsvFile"));
  d.AddListVal(QStringLiteral("Colour"));
  d.GetListVal(1)->AddValue(QStringLiteral("red"));
  d.AddAskVal(QStringLiteral("Lot"));
  TJSONValue json = TJSONValue::object();
  // WriteJson adds a member Data to the object it is given, while ReadJson takes the contents of
  // that member, as the call further down shows.
  d.WriteJson(json);
  const TJSONValue& o = json["Data"];
  std::vector<std::string> keys;
  for (const auto& [k, v] : o.items())
    keys.push_back(k);
  // The order is compared too, so a new key has to be added here at the place where it is written.
  EXPECT_EQ(keys, (std::vector<std::string>{"DataType", "LinkData", "DataSource", "FieldRepeat", "SaveJson",
                                            "CsvFileName", "CsvHeader", "CsvSeparator", "CsvQuote", "CsvFields",
                                            "ValList", "ListAsk"}));
  // Enumerations are stored as their ordinals, so reordering one would change the meaning of
  // documents already saved.
  EXPECT_EQ(o["DataType"], 4);
  EXPECT_EQ(o["CsvSeparator"], 2);
  EXPECT_EQ(o["CsvFields"][1], (TJSONValue{{"Name", "y"}, {"Caption", "y"}, {"FieldType", 0}}));
  EXPECT_EQ(o["ValList"][0]["Values"], "red\r\n");

  TTestDocument other;
  other.Data()->ReadJson(3200, o);
  EXPECT_EQ(other.Data()->DataType(), TZORDataType::dtyCsv);
  EXPECT_EQ(other.Data()->DataSel(), QStringLiteral("CsvFile"));
  EXPECT_EQ(other.Data()->CsvSep(), TZORCsvSep::scvComma);
  ASSERT_NE(other.Data()->GetDataset(QStringLiteral("csvfile")), nullptr);
  EXPECT_EQ(other.Data()->GetDataset(QStringLiteral("csvfile"))->Fields().Count(), 2);
  EXPECT_EQ(other.Data()->GetListVal(1)->Values(), QStringList({"red"}));
  EXPECT_EQ(other.Data()->NumQuestions(), 1);

  // An ordinal outside its enumeration is a corrupt document, not a value.
  TTestDocument third;
  for (const TJSONValue& bad : {TJSONValue{{"DataType", 99}}, TJSONValue{{"CsvSeparator", -1}},
                                TJSONValue{{"CsvQuote", 7}}})
    EXPECT_THROW(third.Data()->ReadJson(3200, bad), EZORReadError) << bad.dump();
}

TEST_F(DataTest, AssignCopiesSourcesButNotLists)
{
  d.SetJson(QString::fromLatin1(kOrders));
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("orders"));
  d.SetFieldRepeat(QStringLiteral("copies"));
  d.AddListVal(QStringLiteral("Colour"));
  TTestDocument other;
  // The target starts without lists, so the count of 0 below means that Assign brought none along,
  // while the entry arrives with its detail level.
  other.Data()->Assign(d);
  EXPECT_EQ(other.Data()->Datasets().Count(), d.Datasets().Count());
  EXPECT_EQ(other.Data()->GetDataset(QStringLiteral("orders"))->DataDetails().Count(), 1);
  EXPECT_EQ(other.Data()->DataType(), TZORDataType::dtyJson);
  EXPECT_EQ(other.Data()->FieldRepeat(), QStringLiteral("copies"));
  EXPECT_EQ(other.Data()->NumListVal(), 0);
}

}  // namespace
