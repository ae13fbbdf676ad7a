#include "document/data_csv.h"
#include "foundation/errors.h"
#include "support/test_data.h"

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

QString CsvDir() { return TestDataPath(QStringLiteral("csv/")); }

// Every fixture file, cut into records and split, against the rows Python's
// csv module reads from the same bytes in its strict mode, the whole file at
// once (tests/data/csv/make_expected.py); a quoted field may hold line
// breaks. A file whose quote is never closed, which Python refuses too, is
// refused with its name and the line where the quote opens.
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
    csv::TFile csvFile;
    if (file.contains("open_quote_line")) {
      try {
        csvFile.Read(CsvDir() + name, sep, quote);
        ADD_FAILURE() << "a quote never closed was read";
      } catch (const EZORReadError& e) {
        const QString line = QString::number(file["open_quote_line"].get<int>());
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot read \"%1\": the quote opened on line %2 is never closed")
                                   .arg(CsvDir() + name, line));
      }
      EXPECT_EQ(csvFile.RecordCount(), 0);
      continue;
    }
    csvFile.Read(CsvDir() + name, sep, quote);
    const auto& rows = file["rows"];
    ASSERT_EQ(csvFile.RecordCount(), static_cast<qsizetype>(rows.size()));
    csv::TFields fields;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      csvFile.ReadFields(static_cast<qsizetype>(r), fields);
      std::vector<std::string> got;
      for (qsizetype i = 0; i < fields.Count(); ++i)
        got.push_back(fields.At(i).toString().toStdString());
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

// A plain text (a value list's) is cut at every line break; quotes mean
// nothing there.
TEST(CsvReading, EveryLineBreakEndsALineOfPlainText)
{
  EXPECT_EQ(csv::SplitLines(u"a\rb\nc\r\nd\r\n"), QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(csv::SplitLines(u"a\n\nb"), QStringList({"a", "", "b"}));
  EXPECT_EQ(csv::SplitLines(u"a\r\n\r\n"), QStringList({"a", ""}));
  EXPECT_EQ(csv::SplitLines(u"1;\"x\r\ny\";2\n3"), QStringList({"1;\"x", "y\";2", "3"}));
  EXPECT_EQ(csv::SplitLines(u"\r"), QStringList({""}));
  EXPECT_EQ(csv::SplitLines(u""), QStringList());
}

// A file is kept as bytes and read one record at a time: where no quoted
// field holds a line break, every record is a line and decodes and splits
// exactly as the whole decoded text cut into lines does, with a quoted
// separator, the byte-order mark, CR-only line ends, U+FEFF at the start of
// a later line or straight after the mark, a broken UTF-8 sequence at a
// line's end or the file's, empty lines, a last line without a line break
// and quotes that open no field (inside a field, or after a mark).
TEST(CsvReading, RecordByRecordGivesTheRecordsOfTheWholeText)
{
  const QByteArray files[] = {
      "\xEF\xBB\xBFsku;label\r\"A;1\";x\r\xEF\xBB\xBF\"B\";\"say \"\"hi\"\"\"\r\rC\xE2\x82\r\n\nD;\xC3\xA9;",
      "caf\xE9;\"x;y\"\r\n\x80\x81;\"open\";next;li\"ne\r\nab\"c\n",
      "",
      "\xEF\xBB\xBF",
      "\xEF\xBB\xBF\xEF\xBB\xBF\n\n",  // a second mark straight after the first is text
      "\xEF\xBB\xBF" "a\r\nZ\xC3",  // a sequence broken by the end of the file
      "\r\n\r\n",
      "M\xC3\xBCnchen;\"a;b\"\r\n\xEF\xBB\xBFx\n",  // UTF-8 without a mark
      QByteArray("\xFF\xFEM\0\xFC\0\r\0\n\0\"\0;\0\"\0\r\0", 18),  // UTF-16 LE
      QByteArray("\xFE\xFF\0M\0\xFC\0\n\0\n\xD8\x3D\xDE\x00", 14),   // UTF-16 BE, a pair
      QByteArray("\xFE\xFF\xDF\xF8\0;\0\r\xD8\x3D\0a", 12),            // UTF-16 BE, lone halves
      QByteArray("\xFF\xFE\x00\xDC\n\0a", 7),                         // UTF-16 LE, odd length
  };
  const QChar sep(';'), quote('"');
  for (const QByteArray& bytes : files) {
    SCOPED_TRACE(bytes.toStdString());
    const QStringList lines = csv::SplitLines(csv::DecodeText(bytes));
    csv::TFile file;
    file.SetBytes(bytes, sep, quote);
    ASSERT_EQ(file.RecordCount(), lines.size());
    csv::TFields fields;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(file.Record(i), lines[i]) << i;
      file.ReadFields(i, fields);
      EXPECT_EQ(fields.ToList(), csv::SplitFields(lines[i], sep, quote)) << i;
    }
  }
}

// Where a quote opens a field decides where records end: at the start of a
// record or after a separator only, for the separator and quote the file is
// read with; a quote inside a field, or after a closing quote, is text.
TEST(CsvReading, AQuoteOpensAFieldOnlyWhereAFieldBegins)
{
  struct Case {
    const char* what;
    QByteArray bytes;
    QChar sep, quote;
    QStringList records;
  };
  const Case cases[] = {
      {"after a separator", "a;\"b\nc\";d\ne", ';', '"', {"a;\"b\nc\";d", "e"}},
      {"inside a field", "a;x\"b\nc\"\n", ';', '"', {"a;x\"b", "c\""}},
      {"after another separator", "a,\"b\nc\"\n", ';', '"', {"a,\"b", "c\""}},
      {"another quote character", "'b\nc';\"d\"\n", ';', '\'', {"'b\nc';\"d\""}},
      {"no quote character", "\"b\nc\"\n", ';', QChar(), {"\"b", "c\""}},
      {"text after a closing quote", "\"a\"x\"y\nz\n", ';', '"', {"\"a\"x\"y", "z"}},
      {"doubled quotes and a CR", "\"a\"\"\rb\"\"\";c\r\n", ';', '"', {"\"a\"\"\rb\"\"\";c"}},
      {"space as the separator", "a \"b\r\nc\" d\n", ' ', '"', {"a \"b\r\nc\" d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    csv::TFile file;
    file.SetBytes(c.bytes, c.sep, c.quote);
    QStringList records;
    for (qsizetype i = 0; i < file.RecordCount(); ++i) records << file.Record(i);
    EXPECT_EQ(records, c.records);
  }
}

// Which encoding a file is read in. A byte-order mark names it; without one,
// bytes that are valid UTF-8 are read as UTF-8 (files written on Linux carry
// no mark) and any others as Windows-1252. Python's codecs give the bytes.
TEST(CsvReading, TheEncodingFollowsTheMarkOrTheBytes)
{
  const QString munich = QStringLiteral("M\u00FCnchen;\u20AC");
  struct Case {
    const char* what;
    QByteArray bytes;
    QString text;
  };
  const Case cases[] = {
      {"UTF-8 without a mark", munich.toUtf8(), munich},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + munich.toUtf8(), munich},
      // "München;€".encode("utf-16") on a little-endian machine, and "utf-16-be" after its mark
      {"UTF-16 LE", QByteArray::fromHex("fffe4d00fc006e006300680065006e003b00ac20"), munich},
      {"UTF-16 BE", QByteArray::fromHex("feff004d00fc006e006300680065006e003b20ac"), munich},
      // "München;€".encode("cp1252"): not UTF-8
      {"Windows-1252", QByteArray::fromHex("4dfc6e6368656e3b80"), munich},
      // Bytes that only look like UTF-8: a cut sequence, an overlong form, a
      // surrogate and a code point above U+10FFFF are Windows-1252.
      {"cut sequence", "ab\xC3", QStringLiteral("ab\u00C3")},
      {"overlong", "\xC0\xAF", QStringLiteral("\u00C0\u00AF")},
      {"surrogate", "\xED\xA0\x80", QStringLiteral("\u00ED\u00A0\u20AC")},
      {"beyond Unicode", "\xF4\x90\x80\x80", QStringLiteral("\u00F4\u0090\u20AC\u20AC")},
      {"a four-byte character", "\xF0\x9F\x98\x80", QStringLiteral("\U0001F600")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(csv::DecodeText(c.bytes), c.text) << c.what;
    csv::TFile file;
    file.SetBytes(c.bytes, QLatin1Char(';'), QLatin1Char('"'));
    ASSERT_EQ(file.RecordCount(), 1) << c.what;
    EXPECT_EQ(file.Record(0), c.text) << c.what;
  }
}

}  // namespace
