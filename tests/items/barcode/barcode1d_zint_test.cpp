// The symbologies no decoder reads (Code 11, MSI, Industrial and Matrix 2 of 5,
// POSTNET), compared with the bars that zint draws for the same input.

#include "items/barcode/barcode1d_test_util.h"

#include "support/external_tool.h"

#include <gtest/gtest.h>

#include <ostream>

using barcode1d_test::Encode;
using barcode1d_test::HalfModuleWidths;
using BT = TZORBarType;

namespace {

// Module rows of `zint --dump`, '1' dark; empty when zint is missing or fails.
std::vector<std::string> ZintRows(const QString& aSymbology, const QString& aVersion, const QByteArray& aData)
{
  QStringList args{QStringLiteral("--barcode=") + aSymbology};
  if (!aVersion.isEmpty()) args << QStringLiteral("--vers=") + aVersion;
  args << QStringLiteral("--data=") + QString::fromLatin1(aData);
  return reftool::ZintRows(args);
}

bool HaveZint() { return reftool::Available(QStringLiteral("zint")); }

// Run lengths of a module string, trailing light modules left out.
std::vector<int> Runs(std::string aModules, int aScale)
{
  while (!aModules.empty() && aModules.back() == '0') aModules.pop_back();
  std::vector<int> runs;
  for (size_t i = 0; i < aModules.size();) {
    size_t j = i;
    while (j < aModules.size() && aModules[j] == aModules[i]) ++j;
    runs.push_back(static_cast<int>(j - i) * aScale);
    i = j;
  }
  return runs;
}

std::string Modules(const std::vector<int>& aWidths)
{
  std::string m;
  bool dark = true;
  for (int w : aWidths) {
    m.append(static_cast<size_t>(w), dark ? '1' : '0');
    dark = !dark;
  }
  return m;
}

struct TZintCase {
  BT type;
  const char* zint;     // zint symbology name
  const char* version;  // zint --vers: which check characters it adds
  QByteArray code;
  bool check;
  int factor;  // zint's wide-to-narrow ratio
};

void PrintTo(const TZintCase& c, std::ostream* os)
{
  *os << c.zint << " " << c.code.toStdString() << " check=" << c.check;
}

const TZintCase kCases[] = {
  // Code 11: zint adds C and K by default, C alone with --vers=1, none with 2.
  {BT::btCODE11, "CODE11", "2", "123", false, 2},
  {BT::btCODE11, "CODE11", "2", "12-34-5", false, 2},
  {BT::btCODE11, "CODE11", "1", "123-45", true, 2},
  {BT::btCODE11, "CODE11", "1", "-", true, 2},
  {BT::btCODE11, "CODE11", "", "0123456789", true, 2},
  {BT::btCODE11, "CODE11", "", "98765432109-1", true, 2},
  // MSI: --vers=1 is the modulo-10 (Luhn) check digit.
  {BT::btMSI, "MSI_PLESSEY", "", "1234", false, 2},
  {BT::btMSI, "MSI_PLESSEY", "", "0123456789", false, 2},
  {BT::btMSI, "MSI_PLESSEY", "1", "1234", true, 2},
  {BT::btMSI, "MSI_PLESSEY", "1", "80523", true, 2},
  // Industrial 2 of 5: --vers=1 adds the modulo-10 check digit.
  {BT::btINDUS_25, "C25IND", "", "123", false, 3},
  {BT::btINDUS_25, "C25IND", "", "0123456789", false, 3},
  {BT::btINDUS_25, "C25IND", "1", "1234", true, 3},
};

class Barcode1DZint : public ::testing::TestWithParam<TZintCase> {};

TEST_P(Barcode1DZint, BarsMatchZint)
{
  REQUIRE_TOOL(HaveZint(), "zint is not installed");
  const TZintCase& c = GetParam();
  const auto e = Encode(c.type, c.code, c.check);
  ASSERT_TRUE(e.valid);
  const auto rows = ZintRows(QString::fromLatin1(c.zint), QString::fromLatin1(c.version), c.code);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Runs(Modules(HalfModuleWidths(e.pattern, c.factor)), 1), Runs(rows[0], 2)) << e.pattern.toStdString();
}

INSTANTIATE_TEST_SUITE_P(All, Barcode1DZint, ::testing::ValuesIn(kCases));

// Narrow elements stay the narrowest at every factor the item allows: the
// elements zint draws narrow are never wider than those it draws wide.
TEST(Barcode1DZintWidths, Code11AndMsiNarrowNeverWiderThanWide)
{
  REQUIRE_TOOL(HaveZint(), "zint is not installed");
  // zint without check characters: Code 11 --vers=2, MSI its default.
  for (auto [type, zint, version] :
       {std::tuple{BT::btCODE11, "CODE11", "2"}, std::tuple{BT::btMSI, "MSI_PLESSEY", ""}}) {
    const auto e = Encode(type, "0123456789", false);
    const auto rows = ZintRows(QString::fromLatin1(zint), QString::fromLatin1(version), "0123456789");
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<int> ref = Runs(rows[0], 1);
    for (float factor : {1.0f, 1.5f, 2.0f, 3.0f, 6.0f}) {
      int widestNarrow = 0;
      int narrowestWide = 1 << 30;
      ASSERT_EQ(static_cast<size_t>(e.pattern.size()), ref.size());
      for (qsizetype i = 0; i < e.pattern.size(); ++i) {
        const int w = TBarcode::BarCodeWidth(e.pattern.mid(i, 1), 1000, factor, true);
        if (ref[static_cast<size_t>(i)] == 1)
          widestNarrow = std::max(widestNarrow, w);
        else
          narrowestWide = std::min(narrowestWide, w);
      }
      EXPECT_LE(widestNarrow, narrowestWide) << zint << " factor " << factor;
    }
  }
}

// Matrix 2 of 5: the digits match zint; the start and stop bars are the
// 1.5-module bars of this system where zint draws 4 modules.
TEST(Barcode1DZintMatrix25, DigitsMatchZint)
{
  REQUIRE_TOOL(HaveZint(), "zint is not installed");
  for (auto [code, check, version] : {std::tuple{"123", false, ""}, std::tuple{"0123456789", false, ""},
                                      std::tuple{"1234", true, "1"}}) {
    SCOPED_TRACE(code);
    const auto e = Encode(BT::btMATRIX_25, code, check);
    const auto rows = ZintRows(QStringLiteral("C25STANDARD"), QString::fromLatin1(version), code);
    ASSERT_EQ(rows.size(), 1u);
    std::vector<int> ours = Runs(Modules(HalfModuleWidths(e.pattern, 3)), 1);
    std::vector<int> theirs = Runs(rows[0], 2);
    ASSERT_EQ(ours.size(), theirs.size());
    const size_t stop = ours.size() - 5;
    EXPECT_EQ(ours[0], 3);
    EXPECT_EQ(ours[stop], 3);
    EXPECT_EQ(theirs[0], 8);
    EXPECT_EQ(theirs[stop], 8);
    ours[0] = ours[stop] = theirs[0] = theirs[stop] = 0;
    EXPECT_EQ(ours, theirs);
  }
}

// POSTNET: tall and short bars as zint draws them. zint always appends the
// correction digit, which this symbology leaves out: its five bars are skipped.
TEST(Barcode1DZintPostnet, BarsMatchZint)
{
  REQUIRE_TOOL(HaveZint(), "zint is not installed");
  for (const char* code : {"12345", "123456789", "01234567890"}) {
    SCOPED_TRACE(code);
    const auto e = Encode(BT::btPOSTNET, code, false);
    const auto rows = ZintRows(QStringLiteral("POSTNET"), {}, code);
    ASSERT_GE(rows.size(), 2u);
    std::string theirs;  // T tall, S short, per bar
    const std::string& full = rows.back();
    for (size_t i = 0; i < full.size(); ++i)
      if (full[i] == '1') theirs += i < rows[0].size() && rows[0][i] == '1' ? 'T' : 'S';
    std::string ours;
    for (char c : e.pattern)
      if (c == 'N' || c == 'A') ours += c == 'N' ? 'T' : 'S';
    ASSERT_EQ(theirs.size(), ours.size() + 5);
    theirs.erase(theirs.size() - 6, 5);
    EXPECT_EQ(ours, theirs);
    // Bars and spaces one module each at factor 1, as zint draws them.
    for (int w : Runs(Modules(HalfModuleWidths(e.pattern, 1)), 1)) EXPECT_EQ(w, 2);
    for (int w : Runs(full, 2)) EXPECT_EQ(w, 2);
  }
}

}  // namespace
