#include "support/barcode_oracle.h"

#include <gtest/gtest.h>

// The oracle itself must read a symbol we know to be right: the EAN-13 of the
// GS1 example number 4006381333931, laid out by hand from the published tables.
TEST(BarcodeOracle, ReadsAHandMadeEan13)
{
  const char* L[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                     "0110001", "0101111", "0111011", "0110111", "0001011"};
  const char* G[] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                     "0111001", "0000101", "0010001", "0001001", "0010111"};
  const char* R[] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                     "1001110", "1010000", "1000100", "1001000", "1110100"};
  const char* parity[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                          "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
  const std::string code = "4006381333931";
  std::string m = "101";
  for (int i = 1; i <= 6; ++i) {
    const int d = code[i] - '0';
    m += parity[code[0] - '0'][i - 1] == 'L' ? L[d] : G[d];
  }
  m += "01010";
  for (int i = 7; i <= 12; ++i) m += R[code[i] - '0'];
  m += "101";
  REQUIRE_DECODER();
  const auto got = oracle::Decode(oracle::RenderModules(m), "EAN13");
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->text, code);
}
