// Bar patterns, the pattern alphabet, widths and digit positions.

#include "items/barcode/barcode1d_tables.h"
#include "items/barcode/barcode1d_test_util.h"

#include <gtest/gtest.h>

#include <numeric>

using barcode1d_test::Encode;
using barcode1d_test::HalfModuleWidths;
using BT = TZORBarType;
using AT = TZOR128AutoType;

namespace {

int Modules(const QByteArray& aPattern, int aFactor = 3)
{
  const auto w = HalfModuleWidths(aPattern, aFactor);
  return std::accumulate(w.begin(), w.end(), 0) / 2;
}

// The Code 128 symbol values of a pattern (start, data, check), read back
// through the published table; -1 for a piece that is no symbol.
std::vector<int> Code128Values(const QByteArray& aPattern)
{
  std::vector<int> values;
  const qsizetype symbols = (aPattern.size() - 7) / 6;
  for (qsizetype s = 0; s < symbols; ++s) {
    const QByteArray piece = aPattern.mid(6 * s, 6);
    int found = -1;
    for (int v = 0; v < 106 && found < 0; ++v)
      if (piece == QByteArray(barcode1d::kCode128Pattern[v].data(), 6)) found = v;
    values.push_back(found);
  }
  return values;
}

TEST(Barcode1DPattern, Ean13GuardsSetsAndWidth)
{
  const auto e = Encode(BT::btEAN13, "4006381333931", false);
  ASSERT_EQ(e.pattern.size(), 59);
  EXPECT_TRUE(e.pattern.startsWith("N1N3D1N1N2T"));  // guard, 0 from set A, 0 from set B
  EXPECT_TRUE(e.pattern.endsWith("N1N"));
  EXPECT_EQ(e.pattern.mid(27, 5), "1N1N1");
  EXPECT_EQ(Modules(e.pattern), 95);
  EXPECT_EQ(TBarcode::BarCodeWidth(e.pattern, 300, 3.0f, true), 28500);

  const auto shown = Encode(BT::btEAN13, "4006381333931", false, false, true);
  EXPECT_TRUE(shown.pattern.startsWith("919"));
  EXPECT_EQ(shown.pattern.mid(27, 5), "19191");
  EXPECT_TRUE(shown.pattern.endsWith("919"));
  EXPECT_EQ(Modules(shown.pattern), 95);
}

TEST(Barcode1DPattern, EanUpcLengthsAndGuards)
{
  EXPECT_EQ(Modules(Encode(BT::btEAN8, "96385074", false).pattern), 67);
  EXPECT_EQ(Modules(Encode(BT::btUPCA, "036000291452", false).pattern), 95);
  const auto upce = Encode(BT::btUPCE0, "04252614", false, false, true);
  EXPECT_EQ(Modules(upce.pattern), 51);
  EXPECT_TRUE(upce.pattern.endsWith("191919"));
  // Texts an EAN/UPC symbol cannot hold draw nothing.
  EXPECT_TRUE(TBarcode::FillBarPattern("123", BT::btEAN13, AT::at128None, false, false).isEmpty());
  EXPECT_TRUE(TBarcode::FillBarPattern("40063813339x1", BT::btEAN13, AT::at128None, false, false).isEmpty());
}

// Every pattern starts with a bar and alternates bars and spaces.
TEST(Barcode1DPattern, EverySymbologyAlternatesBarsAndSpaces)
{
  const std::pair<BT, QByteArray> inputs[] = {
    {BT::btEAN13, "4006381333931"}, {BT::btEAN8, "96385074"},      {BT::btUPCA, "036000291452"},
    {BT::btUPCE0, "04252614"},     {BT::btCODE39, "AB-12"},        {BT::btCODE39EX, "ab$%"},
    {BT::btCODE93, "AB-12"},       {BT::btCODE93EX, "ab$%"},       {BT::btCODABAR, "12:34"},
    {BT::btEAN128A, "AB12"},       {BT::btEAN128B, "ab12"},        {BT::btEAN128C, "1234"},
    {BT::btEAN128AUTO, "ab1234"},  {BT::btCODE128A, "AB12"},       {BT::btCODE128B, "ab12"},
    {BT::btCODE128C, "1234"},      {BT::btCODE128AUTO, "\xC0 b"},  {BT::btINTER_25, "1234"},
    {BT::btINDUS_25, "1234"},      {BT::btMATRIX_25, "1234"},      {BT::btCODE11, "12-4"},
    {BT::btMSI, "1234"},           {BT::btPOSTNET, "12345"},
  };
  for (const auto& [type, code] : inputs) {
    for (bool check : {false, true}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(type) << " check " << check);
      const auto e = Encode(type, code, check);
      ASSERT_TRUE(e.valid);
      ASSERT_FALSE(e.pattern.isEmpty());
      for (qsizetype i = 0; i < e.pattern.size(); ++i) {
        TZORDrawWidth w = TZORDrawWidth::dw1;
        TZORDrawBar kind = TZORDrawBar::dbEW;
        TBarcode::FillBarData(e.pattern[i], w, kind);
        const bool bar = kind == TZORDrawBar::dbB || kind == TZORDrawBar::dbB2 || kind == TZORDrawBar::dbEB;
        ASSERT_EQ(bar, i % 2 == 0) << e.pattern.toStdString() << " at " << i;
      }
    }
  }
}

TEST(Barcode1DPattern, PublishedTablesAreWellFormed)
{
  using namespace barcode1d;
  // Code 128: 11 modules with an even bar total; the stop 13 modules.
  for (int v = 0; v < 106; ++v) {
    const QByteArray p(kCode128Pattern[v].data(), 6);
    const auto w = HalfModuleWidths(p, 1);
    EXPECT_EQ(std::accumulate(w.begin(), w.end(), 0), 22) << v;
    EXPECT_EQ((w[0] + w[2] + w[4]) / 2 % 2, 0) << v;
  }
  EXPECT_EQ(Modules(QByteArray(kCode128Stop.data(), 7)), 13);
  // Code 39: three wide elements of nine; Code 93: nine modules; Codabar: seven
  // elements; 2 of 5: two wide of five.
  for (const char* f : kCode39Flags) EXPECT_EQ(std::string(f).find_first_not_of("01"), std::string::npos);
  for (const char* f : kCode39Flags) EXPECT_EQ(std::count(f, f + 9, '1'), 3) << f;
  for (const auto& p : kCode93Pattern) EXPECT_EQ(Modules(QByteArray(p.data(), 6)), 9);
  for (const char* f : k2of5Flags) EXPECT_EQ(std::count(f, f + 5, '1'), 2) << f;
  for (const char* f : kPostnetFlags) EXPECT_EQ(std::count(f, f + 5, '1'), 2) << f;
  for (int d = 0; d < 10; ++d) {
    EXPECT_EQ(Modules(QByteArray(kEanSetA[d].data(), 4)), 7);
    EXPECT_EQ(Modules(QByteArray(kEanSetB[d].data(), 4)), 7);
    EXPECT_EQ(Modules(QByteArray(kEanSetC[d].data(), 4)), 7);
  }
}

TEST(Barcode1DPattern, Code128Symbols)
{
  // Code 128 B "A": Start B, 33, check (104 + 33) mod 103 = 34.
  EXPECT_EQ(Code128Values(Encode(BT::btCODE128B, "A", false).pattern), (std::vector<int>{104, 33, 34}));
  // GS1-128 C "0123": Start C, FNC1, 01, 23, check (105 + 102 + 2 + 69) mod 103 = 72.
  EXPECT_EQ(Code128Values(Encode(BT::btEAN128C, "0123", false).pattern),
            (std::vector<int>{105, 102, 1, 23, 72}));
  // Capitals and digits stay in subset A.
  EXPECT_EQ(Code128Values(Encode(BT::btCODE128AUTO, "AB1", false).pattern).front(), 103);
  // xy123456: x and y in B, CODE C before the six digits, three pairs.
  const auto bc = Code128Values(Encode(BT::btCODE128AUTO, "xy123456", false).pattern);
  ASSERT_EQ(bc.size(), 8u);
  EXPECT_EQ(std::vector<int>(bc.begin(), bc.end() - 1), (std::vector<int>{104, 88, 89, 99, 12, 34, 56}));
  // 12345: pairs in C, the last digit in A behind CODE A.
  const auto nac = Code128Values(Encode(BT::btCODE128AUTO, "12345", false).pattern);
  EXPECT_EQ(std::vector<int>(nac.begin(), nac.end() - 1), (std::vector<int>{105, 12, 34, 101, 21}));
  // Latched extended run: a space is FNC4 + space, not the extended value 0.
  const auto ext = Code128Values(Encode(BT::btCODE128AUTO, "\xC0 \xC9", false).pattern);
  EXPECT_EQ(std::vector<int>(ext.begin(), ext.end() - 1), (std::vector<int>{104, 100, 100, 32, 100, 0, 41}));
  // A plan that preparation never hands over draws only the check symbol 0 and the stop.
  EXPECT_EQ(TBarcode::FillBarPattern("\xC0", BT::btEAN128AUTO, AT::at128e, false, false),
            QByteArray(barcode1d::kCode128Pattern[0].data(), 6) + "D3T1N1D");
  for (const auto& v : {bc, nac, ext}) EXPECT_EQ(std::count(v.begin(), v.end(), -1), 0);
}

TEST(Barcode1DPattern, Code39Lengths)
{
  EXPECT_EQ(Encode(BT::btCODE39, "A", false).pattern.size(), 29);
  // Full ASCII: "a" is "+A"; with check on, the check character follows as one symbol.
  EXPECT_EQ(Encode(BT::btCODE39EX, "a", false).pattern.size(), 39);
  EXPECT_EQ(Encode(BT::btCODE39EX, "Abm", true).pattern.size(), 10 * 8 - 1);  // *, A, +B, +M, $, *
}

TEST(Barcode1DData, AlphabetWidthsAndKinds)
{
  using W = TZORDrawWidth;
  using K = TZORDrawBar;
  const std::tuple<char, W, K> table[] = {
    {'N', W::dw1, K::dbB},  {'D', W::dw2, K::dbB},   {'T', W::dw3, K::dbB},   {'W', W::dw4, K::dbB},
    {'M', W::dw1F, K::dbB}, {'F', W::dw32, K::dbB},  {'A', W::dw1, K::dbB2},  {'B', W::dw1F, K::dbB2},
    {'C', W::dw2, K::dbB2}, {'9', W::dw1, K::dbEB},  {'1', W::dw1, K::dbW},   {'5', W::dw1, K::dbW},
    {'2', W::dw2, K::dbW},  {'3', W::dw3, K::dbW},   {'8', W::dw3, K::dbW},   {'6', W::dw1F, K::dbW},
    {'7', W::dw32, K::dbW}, {'4', W::dw4, K::dbEW},  {'e', W::dw1, K::dbEW},
  };
  for (const auto& [c, width, kind] : table) {
    W w = W::dw32;
    K k = K::dbB2;
    TBarcode::FillBarData(c, w, k);
    EXPECT_EQ(w, width) << c;
    EXPECT_EQ(k, kind) << c;
  }
  W w = W::dw3;
  K k = K::dbEB;
  TBarcode::FillBarData('x', w, k);
  EXPECT_EQ(w, W::dw3);
  EXPECT_EQ(k, K::dbEB);
}

TEST(Barcode1DWidth, RoundingAndInvalidCodes)
{
  EXPECT_EQ(TBarcode::BarCodeWidth("N1D2T3W4", 300, 3.0f, true), 300 * 20);
  EXPECT_EQ(TBarcode::BarCodeWidth("M", 301, 2.5f, true), 752);  // 752.5, half to even
  EXPECT_EQ(TBarcode::BarCodeWidth("M6B", 301, 2.5f, true), 3 * 752);
  EXPECT_EQ(TBarcode::BarCodeWidth("F7", 301, 3.0f, true), 2 * 451);
  EXPECT_EQ(TBarcode::BarCodeWidth("Ce", 300, 3.0f, true), 0);
  EXPECT_EQ(TBarcode::BarCodeWidth("N1N1N", 300, 3.0f, false), 60 * 300);
  // Saturates instead of wrapping.
  EXPECT_EQ(TBarcode::BarCodeWidth(QByteArray(100000, 'W'), 100000, 3.0f, true), 2147483647);
}

TEST(Barcode1DPositions, MiddlesOfTheDigitGroups)
{
  float t1 = -1, t2 = -1, t3 = -1;
  TBarcode::Ean13Pos(Encode(BT::btEAN13, "4006381333931", false, false, true).pattern, 1.0f, 3.0f, t1, t2);
  EXPECT_FLOAT_EQ(t1, 24);
  EXPECT_FLOAT_EQ(t2, 71);
  TBarcode::Ean8Pos(Encode(BT::btEAN8, "96385074", false, false, true).pattern, 0.5f, 3.0f, t1, t2);
  EXPECT_FLOAT_EQ(t1, 8.5f);
  EXPECT_FLOAT_EQ(t2, 25);
  TBarcode::UPCAPos(Encode(BT::btUPCA, "036000291452", false, false, true).pattern, 1.0f, 3.0f, t1, t2, t3);
  EXPECT_FLOAT_EQ(t1, 24);
  EXPECT_FLOAT_EQ(t2, 71);
  EXPECT_FLOAT_EQ(t3, 95);
  TBarcode::UPCEPos(Encode(BT::btUPCE0, "04252614", false, false, true).pattern, 1.0f, 3.0f, t1, t2);
  EXPECT_FLOAT_EQ(t1, 24);
  EXPECT_FLOAT_EQ(t2, 51);
  // Factor-wide elements count module x factor, unrounded.
  TBarcode::UPCEPos("M6MNNNNNNNNNNNN", 1.0f, 2.2f, t1, t2);
  EXPECT_FLOAT_EQ(t1, 3 * 2.2f + 12);
  EXPECT_FLOAT_EQ(t2, 51);  // pattern too short: left as it was
}

}  // namespace
