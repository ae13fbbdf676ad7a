#include "items/barcode/pdf417_encoder.h"
#include "items/barcode/pdf417_tables.h"

#include "support/barcode_oracle.h"
#include "support/external_tool.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Level = TZORPdf417CorrectionLevel;

Level L(int aLevel) { return static_cast<Level>(aLevel); }

std::vector<int> DataWords(const TPDF417Symbol& s)
{
  // Slots 1 .. used - 1: the data codewords without descriptor and pads.
  return {s.fCodeWords.begin() + 1, s.fCodeWords.begin() + s.fUsedCWords};
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Each module row drawn three modules tall, as PDF417 rows must be.
std::vector<std::vector<bool>> TallRows(const std::vector<std::uint8_t>& aModules, int aWidth)
{
  std::vector<std::vector<bool>> rows;
  for (std::size_t r = 0; r * aWidth < aModules.size(); ++r) {
    std::vector<bool> row(aModules.begin() + r * aWidth, aModules.begin() + (r + 1) * aWidth);
    for (int k = 0; k < 3; ++k) rows.push_back(row);
  }
  return rows;
}

std::optional<oracle::Decoded> Read(const std::vector<std::uint8_t>& aModules, int aWidth)
{
  return oracle::Decode(oracle::RenderMatrix(TallRows(aModules, aWidth), 2, 4), "PDF417");
}

std::optional<oracle::Decoded> Read(const TPDF417Symbol& s) { return Read(s.fModules, s.fRowModules); }

// c(x) evaluated at 3^1 .. 3^k over GF(929): all zero for a valid symbol.
bool SyndromesVanish(const TPDF417Symbol& s)
{
  int root = 1;
  for (int i = 1; i <= s.fNumErrorCWords; ++i) {
    root = root * 3 % 929;
    long long v = 0;
    for (const std::uint16_t cw : s.fCodeWords) v = (v * root + cw) % 929;
    if (v != 0) return false;
  }
  return true;
}

void ExpectNoSymbol(const TPDF417Symbol& s, TPDF417Error aError)
{
  EXPECT_EQ(s.fError, aError);
  EXPECT_FALSE(s.Ok());
  EXPECT_TRUE(s.fCodeWords.empty());
  EXPECT_TRUE(s.fModules.empty());
  EXPECT_EQ(s.fColumns, 0);
  EXPECT_EQ(s.fRows, 0);
}

// ---------------------------------------------------------------- codewords

TEST(Pdf417Encoder, SingleLetterGivesTheSmallestAutomaticSymbol)
{
  const TPDF417Symbol s = TPDF417::EncodeSymbol("A", Level::Auto);
  ASSERT_TRUE(s.Ok());
  EXPECT_EQ(s.fUsedCWords, 2);
  EXPECT_EQ(s.fCodeWords[0], 2);   // length descriptor
  EXPECT_EQ(s.fCodeWords[1], 29);  // A (alpha 0) completed with 29
  EXPECT_EQ(s.fErrorLevel, 2);
  EXPECT_EQ(s.fNumErrorCWords, 8);
  EXPECT_EQ(s.fColumns, 2);
  EXPECT_EQ(s.fRows, 5);
  EXPECT_EQ(s.fRowModules, 17 * 2 + 69);
  EXPECT_EQ(s.fModules.size(), static_cast<std::size_t>(5 * s.fRowModules));
}

// Base-900 digits of a number, most significant first.
std::vector<int> Base900(unsigned long long v)
{
  std::vector<int> out;
  for (; v; v /= 900) out.insert(out.begin(), static_cast<int>(v % 900));
  return out;
}

TEST(Pdf417Encoder, CompactsTextAndNumericSegments)
{
  struct Case {
    const char* code;
    std::vector<int> words;
  };
  std::vector<int> fourteen = {902};
  for (int w : Base900(112345678901234ULL)) fourteen.push_back(w);
  std::vector<int> digitsThenText = fourteen;
  digitsThenText.insert(digitsThenText.end(), {900, 1});  // latch, then "AB" = 0 * 30 + 1

  const std::vector<Case> cases = {
      // Thirteen digits stay in text: mixed latch 28, then digit pairs.
      {"1234567890123", {28 * 30 + 1, 2 * 30 + 3, 4 * 30 + 5, 6 * 30 + 7, 8 * 30 + 9, 0 * 30 + 1, 2 * 30 + 3}},
      {"12345678901234", fourteen},
      {"12345678901234AB", digitsThenText},
      // Lower to alpha: the look-ahead two characters on ("e", lower) allows a shift...
      {"abCde", {27 * 30 + 0, 1 * 30 + 27, 2 * 30 + 3, 4 * 30 + 29}},
      // ... an alpha look-ahead ("E") asks for a latch.
      {"abCDE", {27 * 30 + 0, 1 * 30 + 28, 28 * 30 + 2, 3 * 30 + 4}},
      // Escapes: two backslashes are one; a trailing backslash is itself
      // (punctuation shift 29, value 5).
      {"\\\\", {29 * 30 + 5}},
      {"A\\", {0 * 30 + 29, 5 * 30 + 29}},
      // An ECI inside an odd run first completes the waiting half.
      {"A\\G000026B", {0 * 30 + 29, 927, 26, 1 * 30 + 29}},
      {"\\G001000", {926, 0, 100}},
      {"\\G811799", {925, 899}},
      // Raw codewords and character codes; a tab is a mixed character.
      {"\\C123\\c928", {123, 928}},
      {"A\\009", {0 * 30 + 28, 12 * 30 + 29}},
      // A code without a text value goes through the byte shift 913.
      {"\\xE9", {913, 0xE9}},
  };
  for (const Case& c : cases) {
    const TPDF417Symbol s = TPDF417::EncodeSymbol(c.code, Level::Level2);
    ASSERT_TRUE(s.Ok()) << c.code;
    std::vector<int> want = c.words;
    EXPECT_EQ(DataWords(s), want) << c.code;
  }
}

TEST(Pdf417Encoder, FiltersEverythingOutsidePrintableAscii)
{
  EXPECT_EQ(TPDF417::GetValid("a\tb\r\nc\x7f\xe9~ "), QByteArray("abc~ "));
  for (const char* code : {"", "\t\r\n", "\x7f\x80\xff"})
    ExpectNoSymbol(TPDF417::EncodeSymbol(code, Level::Auto), TPDF417Error::peEmpty);
}

TEST(Pdf417Encoder, EveryLevelAddsItsErrorCorrection)
{
  for (int level = 0; level <= 8; ++level) {
    const TPDF417Symbol s = TPDF417::EncodeSymbol("Error correction", L(level));
    ASSERT_TRUE(s.Ok()) << level;
    EXPECT_EQ(s.fErrorLevel, level);
    EXPECT_EQ(s.fNumErrorCWords, 2 << level);
    EXPECT_EQ(s.fCodeWords[0], s.fColumns * s.fRows - s.fNumErrorCWords);
    EXPECT_TRUE(SyndromesVanish(s)) << level;
  }
}

TEST(Pdf417Encoder, AutomaticLevelFollowsTheUsedCodewords)
{
  EXPECT_EQ(TPDF417::GetCorrecLevel(Level::Auto, 40), 2);
  EXPECT_EQ(TPDF417::GetCorrecLevel(Level::Auto, 41), 3);
  EXPECT_EQ(TPDF417::GetCorrecLevel(Level::Auto, 160), 3);
  EXPECT_EQ(TPDF417::GetCorrecLevel(Level::Auto, 320), 4);
  EXPECT_EQ(TPDF417::GetCorrecLevel(Level::Auto, 321), 5);
  EXPECT_EQ(TPDF417::GetCorrecLevel(Level::Level7, 900), 7);
  // An ordinal beyond Auto, as a damaged file could hold, picks automatically.
  EXPECT_EQ(TPDF417::GetCorrecLevel(static_cast<Level>(12), 30), 2);
}

TEST(Pdf417Encoder, SizeFollowsTheSettings)
{
  struct Case {
    int ecc, used, cols, rows;
    TPDF417Error error;
    int x = 0, y = 0;
  };
  const std::vector<Case> cases = {
      {8, 2, 0, 0, TPDF417Error::peNone, 2, 5},      // automatic: capacity equal to the need suffices
      {8, 30, 0, 3, TPDF417Error::peNone, 13, 3},    // 13 x 3 - 8 = 31 > 30
      {8, 31, 0, 3, TPDF417Error::peNone, 14, 3},    // strictly greater when one setting is given
      {8, 30, 4, 0, TPDF417Error::peNone, 4, 10},
      {8, 30, 7, 9, TPDF417Error::peNone, 7, 9},     // both set: kept
      {8, 30, 4, 9, TPDF417Error::peSizeTooSmall},   // 36 - 8 < 30
      {512, 2, 1, 3, TPDF417Error::peSizeTooSmall},  // would put the error correction before slot 0
      {8, 30, 0, 2, TPDF417Error::peBadSize},        // fewer than 3 rows
      {8, 30, 0, 91, TPDF417Error::peBadSize},
      {8, 30, 31, 0, TPDF417Error::peBadSize},
      {8, 30, -1, 0, TPDF417Error::peBadSize},
      {8, 30, 30, 90, TPDF417Error::peBadSize},      // 2700 codewords: beyond the 928 of a symbol
      {8, 900, 0, 90, TPDF417Error::peSizeTooSmall}, // 11 x 90 is the first to fit but exceeds 928
      {8, 900, 30, 0, TPDF417Error::peSizeTooSmall},
      {2, 926, 0, 0, TPDF417Error::peNone, 29, 32},  // the largest symbol: 928 codewords
      {4, 926, 0, 0, TPDF417Error::peTooLong},
  };
  for (const Case& c : cases) {
    std::uint16_t x = 77, y = 77;
    EXPECT_EQ(TPDF417::AdjustSize(x, y, c.ecc, c.used, c.cols, c.rows), c.error)
        << c.ecc << " " << c.used << " " << c.cols << " " << c.rows;
    if (c.error == TPDF417Error::peNone) {
      EXPECT_EQ(x, c.x);
      EXPECT_EQ(y, c.y);
    } else {
      EXPECT_EQ(x, 77);  // untouched
      EXPECT_EQ(y, 77);
    }
  }
}

TEST(Pdf417Encoder, AutomaticSizeFitsEveryNeedUpToTheLimit)
{
  for (int ecc = 2; ecc <= 512; ecc *= 2)
    for (int used = 2; used + ecc <= 928; ++used) {
      std::uint16_t x = 0, y = 0;
      ASSERT_EQ(TPDF417::AdjustSize(x, y, ecc, used, 0, 0), TPDF417Error::peNone) << ecc << " " << used;
      ASSERT_GE(x * y - ecc, used);
      ASSERT_LE(x * y, 928);
      ASSERT_GE(y, 3);
    }
}

// ---------------------------------------------------------------- faults that must stay errors

TEST(Pdf417Encoder, BadEscapesAreErrors)
{
  struct Case {
    const char* code;
    TPDF417Error error;
  };
  const std::vector<Case> cases = {
      {"A\\C929", TPDF417Error::peBadCodeword},
      {"\\C999", TPDF417Error::peBadCodeword},
      {"\\256", TPDF417Error::peBadEscape},
      {"\\1x2", TPDF417Error::peBadEscape},
      {"\\Xg0", TPDF417Error::peBadEscape},
      {"\\G12345x", TPDF417Error::peBadEscape},
      {"\\G811800", TPDF417Error::peBadEscape},
  };
  for (const Case& c : cases) ExpectNoSymbol(TPDF417::EncodeSymbol(c.code, Level::Auto), c.error);

  // Too short to be an escape: the backslash is an ordinary character.
  for (const char* code : {"\\G12345", "\\C12", "\\12", "\\X1"})
    EXPECT_TRUE(TPDF417::EncodeSymbol(code, Level::Auto).Ok()) << code;
  // A malformed raw codeword number gives codeword 0.
  const TPDF417Symbol s = TPDF417::EncodeSymbol("\\Cabc", Level::Auto);
  ASSERT_TRUE(s.Ok());
  EXPECT_EQ(DataWords(s), std::vector<int>{0});
}

TEST(Pdf417Encoder, CapacityIsBoundedAndNeverOverrun)
{
  // Text compaction packs two letters a codeword: 925 data codewords is the
  // most a symbol holds (928 less the descriptor and two correction codewords).
  const QByteArray full(2 * 925, 'A');
  const TPDF417Symbol s = TPDF417::EncodeSymbol(full, Level::Level0);
  ASSERT_TRUE(s.Ok());
  EXPECT_EQ(s.fColumns * s.fRows, 928);
  ExpectNoSymbol(TPDF417::EncodeSymbol(full + "AA", Level::Level0), TPDF417Error::peTooLong);
  ExpectNoSymbol(TPDF417::EncodeSymbol(full, Level::Level1), TPDF417Error::peTooLong);
  ExpectNoSymbol(TPDF417::EncodeSymbol(QByteArray(100000, 'a'), Level::Auto), TPDF417Error::peTooLong);
  ExpectNoSymbol(TPDF417::EncodeSymbol(QByteArray(100000, '7'), Level::Auto), TPDF417Error::peTooLong);
  QByteArray raw;
  for (int i = 0; i < 3000; ++i) raw += "\\C100";
  ExpectNoSymbol(TPDF417::EncodeSymbol(raw, Level::Auto), TPDF417Error::peTooLong);

  // The encoder never writes past the slots it is given, nor past 926.
  TCodeWords words;
  words.fill(900);
  int used = 0;
  EXPECT_EQ(TPDF417::Encode(words, QByteArray(5000, 'Z'), used), TPDF417Error::peTooLong);
  EXPECT_EQ(used, 926);
  EXPECT_EQ(words[926], 900);
  EXPECT_EQ(words[2700], 900);
}

TEST(Pdf417Encoder, LowLevelOperationsRefuseOutOfRangeArguments)
{
  std::vector<std::uint16_t> words(20, 5);
  EXPECT_FALSE(TPDF417::CalculateECC(words, 13, 8));  // 13 + 8 > 20
  EXPECT_FALSE(TPDF417::CalculateECC(words, 4, 6));   // not a power of two
  EXPECT_FALSE(TPDF417::CalculateECC(words, 4, 1024));
  EXPECT_EQ(words, std::vector<std::uint16_t>(20, 5));
  EXPECT_TRUE(TPDF417::CalculateECC(words, 12, 8));
  TCodeWords cells;
  cells.fill(900);
  EXPECT_FALSE(TPDF417::CalculateECC(cells, 900, 64));  // beyond the 928 codewords of a symbol
  EXPECT_EQ(cells[900], 900);

  std::vector<std::uint16_t> bad(6, 900);
  EXPECT_FALSE(TPDF417::Layout(bad, 2, 3, 0, false).empty());
  bad[3] = 929;  // beyond the cluster tables
  EXPECT_TRUE(TPDF417::Layout(bad, 2, 3, 0, false).empty());
  EXPECT_TRUE(TPDF417::Layout(bad, 3, 3, 0, false).empty());  // fewer codewords than cells
  EXPECT_TRUE(TPDF417::Layout(bad, 2, 2, 0, false).empty());
}

// ---------------------------------------------------------------- layout

// Every codeword pattern is what the symbology defines: four bars and four
// spaces of 1 to 6 modules, 17 in all, in the cluster whose number is
// (b1 - b2 + b3 - b4 + 9) mod 9, and no pattern twice in a cluster.
TEST(Pdf417Encoder, ClusterTablesHaveTheSymbologysShape)
{
  for (int cluster = 0; cluster < 3; ++cluster) {
    std::set<std::uint32_t> seen;
    for (int cw = 0; cw < 929; ++cw) {
      const std::uint32_t bits = pdf417::kClusterPatterns[cluster][cw];
      ASSERT_TRUE(seen.insert(bits).second) << cluster << " " << cw;
      ASSERT_EQ(bits >> 17, 0u);
      std::vector<int> widths;
      int last = -1;
      for (int b = 16; b >= 0; --b) {
        const int m = (bits >> b) & 1;
        if (m == last) ++widths.back();
        else widths.push_back(1);
        last = m;
      }
      ASSERT_EQ(widths.size(), 8u) << cluster << " " << cw;
      ASSERT_EQ((bits >> 16) & 1, 1u);  // starts with a bar
      for (const int w : widths) ASSERT_LE(w, 6);
      EXPECT_EQ((widths[0] - widths[2] + widths[4] - widths[6] + 9) % 9, 3 * cluster) << cw;
    }
  }
}

TEST(Pdf417Encoder, TruncatedRowsLoseTheRightIndicatorAndTheStop)
{
  const TPDF417Symbol full = TPDF417::EncodeSymbol("TRUNCATED", Level::Level1, 3);
  const TPDF417Symbol cut = TPDF417::EncodeSymbol("TRUNCATED", Level::Level1, 3, 0, true);
  ASSERT_TRUE(full.Ok() && cut.Ok());
  EXPECT_EQ(full.fRowModules, 17 * 3 + 69);
  EXPECT_EQ(cut.fRowModules, 17 * 3 + 35);
  EXPECT_EQ(cut.fCodeWords, full.fCodeWords);
  for (int r = 0; r < cut.fRows; ++r) {
    for (int m = 0; m < cut.fRowModules - 1; ++m) ASSERT_EQ(cut.Dark(r, m), full.Dark(r, m));
    EXPECT_TRUE(cut.Dark(r, cut.fRowModules - 1));  // the one-module stop bar
  }
}

// ---------------------------------------------------------------- outside references

// zxing-cpp reads every symbol back to the bytes the code stands for.
TEST(Pdf417Oracle, DecodesATableOfSymbols)
{
  REQUIRE_DECODER();
  QByteArray printable;
  for (char c = 32; c < 127; ++c) printable += c == '\\' ? QByteArray("\\\\") : QByteArray(1, c);
  std::string printableText;
  for (char c = 32; c < 127; ++c) printableText += c;

  struct Case {
    const char* name;
    QByteArray code;
    std::string want;
    Level level = Level::Auto;
    int cols = 0, rows = 0;
    bool truncated = false;
  };
  const std::vector<Case> cases = {
      {"one letter", "A", "A"},
      {"default code", "PdfCode", "PdfCode"},
      {"sentence", "Hello, World! (3/4) 50% off", "Hello, World! (3/4) 50% off"},
      {"printable ascii", printable, printableText},
      {"thirteen digits", "1234567890123", "1234567890123"},
      {"numeric", "123456789012345678901234567890123456789012345678901", "123456789012345678901234567890123456789012345678901"},
      {"digits around text", "00000000000000x99999999999999", "00000000000000x99999999999999"},
      {"leading zeros", "00000000000000000", "00000000000000000"},
      {"mixed case runs", "aBcDeF ghIJ kl;MN @@@ op", "aBcDeF ghIJ kl;MN @@@ op"},
      {"escaped controls", "a\\009b\\010c\\013d", "a\tb\nc\rd"},
      {"bytes", "\\000\\x01\\127\\xFF\\x80", std::string("\x00\x01\x7f\xff\x80", 5)},
      {"utf-8 bytes", "Caf\\xC3\\xA9", "Caf\xC3\xA9"},
      {"windows-1252 bytes", "\\x80 \\xE9t\\xE9", "\x80 \xE9t\xE9"},
      {"raw high bytes are filtered", "Caf\xE9!", "Caf!"},
      {"punctuation latch then a byte", "@@@\\xE9AB", "@@@\xE9" "AB"},
      {"one column", "Narrow", "Narrow", Level::Level3, 1},
      {"fixed rows", "Three rows only", "Three rows only", Level::Level2, 0, 3},
      {"fixed size", "Fixed", "Fixed", Level::Level4, 6, 12},
      {"full 4 x 10 at level 2", QByteArray(2 * (40 - 8 - 1), 'Q'), std::string(2 * (40 - 8 - 1), 'Q'), Level::Level2, 4, 10},
      {"full 30 x 30 at level 5", QByteArray(2 * (900 - 64 - 1), 'W'), std::string(2 * (900 - 64 - 1), 'W'), Level::Level5, 30, 30},
      {"largest symbol", QByteArray(2 * 925, 'K'), std::string(2 * 925, 'K'), Level::Level0},
      {"truncated", "Truncated PDF417", "Truncated PDF417", Level::Auto, 0, 0, true},
      {"truncated, one column", "Cut", "Cut", Level::Level1, 1, 0, true},
  };
  for (const Case& c : cases) {
    const TPDF417Symbol s = TPDF417::EncodeSymbol(c.code, c.level, c.cols, c.rows, c.truncated);
    ASSERT_TRUE(s.Ok()) << c.name << ": " << TPDF417::ErrorText(s.fError).toStdString();
    if (c.cols > 0) {
      EXPECT_EQ(s.fColumns, c.cols) << c.name;
    }
    if (c.rows > 0) {
      EXPECT_EQ(s.fRows, c.rows) << c.name;
    }
    const auto got = Read(s);
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(got->bytes, Bytes(c.want)) << c.name;
    EXPECT_EQ(got->ecLevel, std::to_string(s.fErrorLevel)) << c.name;
  }

  for (int level = 0; level <= 8; ++level) {
    const TPDF417Symbol s = TPDF417::EncodeSymbol("Level check 0123456789", L(level));
    ASSERT_TRUE(s.Ok());
    const auto got = Read(s);
    ASSERT_TRUE(got.has_value()) << level;
    EXPECT_EQ(got->text, "Level check 0123456789");
    EXPECT_EQ(got->ecLevel, std::to_string(level));
  }
}

TEST(Pdf417Oracle, ReadsAnEciDesignator)
{
  REQUIRE_DECODER();
  // ECI 26 declares UTF-8: the reader turns the two bytes into one character,
  // also after a punctuation latch whose waiting half the designator completes.
  for (const char* code : {"Caf\\G000026\\xC3\\xA9", "@@@\\G000026\\xC3\\xA9AB"}) {
    const TPDF417Symbol s = TPDF417::EncodeSymbol(code, Level::Auto);
    ASSERT_TRUE(s.Ok());
    const auto got = Read(s);
    ASSERT_TRUE(got.has_value()) << code;
    EXPECT_EQ(got->text, std::string(code).starts_with("Caf") ? "Caf\xC3\xA9" : "@@@\xC3\xA9" "AB");
  }
}

// A reader corrects damaged codewords with our error correction: up to
// E / 2 - 1 wrong codewords are repaired.
TEST(Pdf417Oracle, RepairsDamagedCodewords)
{
  REQUIRE_DECODER();
  for (int level = 1; level <= 5; ++level) {
    const TPDF417Symbol s = TPDF417::EncodeSymbol("Damaged but readable 0123456789", L(level));
    ASSERT_TRUE(s.Ok());
    std::vector<std::uint16_t> words = s.fCodeWords;
    const int damage = s.fNumErrorCWords / 2 - 1;
    for (int i = 0; i < damage; ++i) {
      const std::size_t at = static_cast<std::size_t>(i * 7 + 1) % words.size();
      words[at] = static_cast<std::uint16_t>((words[at] + 1 + i * 100) % 929);
    }
    const auto got = Read(TPDF417::Layout(words, s.fColumns, s.fRows, s.fErrorLevel, false), s.fRowModules);
    ASSERT_TRUE(got.has_value()) << level;
    EXPECT_EQ(got->text, "Damaged but readable 0123456789");
  }
}

// Random byte strings, written as codes (printable characters as they are,
// the others as escapes), read back by zxing-cpp.
TEST(Pdf417Oracle, RandomRoundTrip)
{
  REQUIRE_DECODER();
  std::mt19937 rng(417);
  const auto pick = [&rng](int aLow, int aHigh) { return std::uniform_int_distribution<int>(aLow, aHigh)(rng); };
  for (int n = 0; n < 300; ++n) {
    std::string bytes;
    const int parts = pick(1, 6);
    for (int p = 0; p < parts; ++p) {
      const int kind = pick(0, 9);
      const int len = pick(1, kind == 0 ? 60 : 25);
      for (int i = 0; i < len; ++i) {
        if (kind == 0) bytes += static_cast<char>('0' + pick(0, 9));         // digit runs
        else if (kind <= 2) bytes += static_cast<char>(pick(0, 255));         // any byte
        else if (kind <= 4) bytes += static_cast<char>('a' + pick(0, 25));
        else bytes += static_cast<char>(pick(32, 126));                       // printable
      }
    }
    QByteArray code;
    for (const char ch : bytes) {
      const int b = static_cast<unsigned char>(ch);
      char buf[8];
      if (b == '\\') code += "\\\\";
      else if (b >= 32 && b <= 126) code += ch;
      else {
        std::snprintf(buf, sizeof buf, pick(0, 1) ? "\\x%02X" : "\\%03d", b);
        code += buf;
      }
    }
    const int levelPick = pick(0, 6);
    const Level level = levelPick == 6 ? Level::Auto : L(levelPick);
    const int cols = pick(0, 1) ? 0 : pick(3, 20);
    const bool truncated = pick(0, 3) == 0;
    const TPDF417Symbol s = TPDF417::EncodeSymbol(code, level, cols, 0, truncated);
    ASSERT_TRUE(s.Ok()) << n << " " << code.toStdString();
    const auto got = Read(s);
    ASSERT_TRUE(got.has_value()) << n << " " << code.toStdString();
    EXPECT_EQ(got->bytes, Bytes(bytes)) << n << " " << code.toStdString();
  }
}

// ---------------------------------------------------------------- zint

// Module rows zint writes for the same text (where both encoders choose the
// same compaction), as "0"/"1" strings; nothing when zint is missing.
std::vector<std::string> ZintRows(const std::string& aText, int aSecurity, int aCols, int aRows, bool aTruncated)
{
  return reftool::ZintRows({QStringLiteral("-b"), QString::number(aTruncated ? 56 : 55),
                            QStringLiteral("--secure=%1").arg(aSecurity), QStringLiteral("--cols=%1").arg(aCols),
                            QStringLiteral("--rows=%1").arg(aRows), QStringLiteral("-d"),
                            QString::fromStdString(aText)});
}

TEST(Pdf417Zint, SameRowsAsZint)
{
  REQUIRE_TOOL(!ZintRows("A", 2, 2, 5, false).empty(), "zint is not installed");
  struct Case {
    const char* text;
    int level, cols;
    bool truncated;
  };
  const std::vector<Case> cases = {
      {"A", 2, 2, false},
      {"PDF417", 0, 1, false},
      {"HELLO WORLD", 3, 3, false},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 4, 5, false},
      {"THE QUICK BROWN FOX", 6, 8, false},
      {"LEVEL EIGHT", 8, 20, false},
      {"TRUNCATED", 1, 2, true},
  };
  for (const Case& c : cases) {
    const TPDF417Symbol s = TPDF417::EncodeSymbol(c.text, L(c.level), c.cols, 0, c.truncated);
    ASSERT_TRUE(s.Ok()) << c.text;
    const std::vector<std::string> zint = ZintRows(c.text, c.level, s.fColumns, s.fRows, c.truncated);
    ASSERT_EQ(static_cast<int>(zint.size()), s.fRows) << c.text;
    for (int r = 0; r < s.fRows; ++r) {
      std::string ours;
      for (int m = 0; m < s.fRowModules; ++m) ours += s.Dark(r, m) ? '1' : '0';
      ASSERT_GE(zint[r].size(), ours.size()) << c.text;
      EXPECT_EQ(zint[r].substr(0, ours.size()), ours) << c.text << " row " << r;
    }
  }
}

}  // namespace
