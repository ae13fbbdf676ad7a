#include "document/data_csv.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QFile>

#include <map>

namespace {

const std::map<std::string, TZORCsvSep> kSeps = {{"scvSemicolon", TZORCsvSep::scvSemicolon},
                                                 {"scvComma", TZORCsvSep::scvComma},
                                                 {"scvTabulator", TZORCsvSep::scvTabulator},
                                                 {"scvSpace", TZORCsvSep::scvSpace}};
const std::map<std::string, TZORCsvQuote> kQuotes = {{"scqNone", TZORCsvQuote::scqNone},
                                                     {"scqQuotes", TZORCsvQuote::scqQuotes},
                                                     {"scqDoubleQuotes", TZORCsvQuote::scqDoubleQuotes}};

QString CsvDir() { return QStringLiteral(OSTRELLE_TEST_DATA "/csv/"); }

// Every fixture file, read line by line and split, against the rows Python's
// csv module reads from the same bytes, one line at a time
// (tests/data/csv/make_expected.py).
TEST(CsvReading, TrickyFilesReadAsPythonCsvReadsThem)
{
  QFile f(CsvDir() + "expected.json");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const auto expected = nlohmann::json::parse(f.readAll().toStdString());
  ASSERT_FALSE(expected.empty());
  for (const auto& file : expected) {
    const QString name = QString::fromStdString(file["file"].get<std::string>());
    SCOPED_TRACE(name.toStdString());
    const QChar sep = csv::SeparatorChar(kSeps.at(file["sep"]));
    const QChar quote = csv::QuoteChar(kQuotes.at(file["quote"]));
    const QStringList lines = csv::ReadLines(CsvDir() + name);
    const auto& rows = file["rows"];
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const QStringList fields = csv::SplitFields(lines[static_cast<qsizetype>(r)], sep, quote);
      std::vector<std::string> got;
      for (const QString& s : fields)
        got.push_back(s.toStdString());
      EXPECT_EQ(got, rows[r].get<std::vector<std::string>>()) << "row " << r;
    }
  }
}

struct SplitCase {
  const char* line;
  TZORCsvSep sep;
  TZORCsvQuote quote;
  std::vector<QString> fields;
};

// Cases where the reading rules are our own (Python would read some of them
// differently): text after a closing quote starts a new field; without a quote
// character quotes are plain text.
TEST(CsvReading, SplitRules)
{
  using enum TZORCsvSep;
  using enum TZORCsvQuote;
  const SplitCase cases[] = {
      {"a;\"b;c\";;", scvSemicolon, scqDoubleQuotes, {"a", "b;c", "", ""}},
      {"a;\"b;c\";;", scvSemicolon, scqNone, {"a", "\"b", "c\"", "", ""}},
      {"\"ab\"cd;e", scvSemicolon, scqDoubleQuotes, {"ab", "cd", "e"}},
      {"x;\"unterminated;still", scvSemicolon, scqDoubleQuotes, {"x", "unterminated;still"}},
      {"", scvComma, scqDoubleQuotes, {}},
      {" a , b ", scvComma, scqDoubleQuotes, {" a ", " b "}},
      {"1;2", scvNone, scqDoubleQuotes, {"1", "2"}},
  };
  for (const auto& c : cases) {
    const QStringList got = csv::SplitFields(QString::fromUtf8(c.line), csv::SeparatorChar(c.sep),
                                             csv::QuoteChar(c.quote));
    EXPECT_EQ(std::vector<QString>(got.begin(), got.end()), c.fields) << c.line;
  }
}

// Lines come first: a line break ends the line inside quotes too, so an open
// quote runs to the end of its own line only.
TEST(CsvReading, EveryLineBreakEndsALine)
{
  EXPECT_EQ(csv::SplitLines(u"a\rb\nc\r\nd\r\n"), QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(csv::SplitLines(u"a\n\nb"), QStringList({"a", "", "b"}));
  EXPECT_EQ(csv::SplitLines(u"a\r\n\r\n"), QStringList({"a", ""}));
  EXPECT_EQ(csv::SplitLines(u"1;\"x\r\ny\";2\n3"), QStringList({"1;\"x", "y\";2", "3"}));
  EXPECT_EQ(csv::SplitLines(u"\r"), QStringList({""}));
  EXPECT_EQ(csv::SplitLines(u""), QStringList());
}

}  // namespace
