#pragma once
// Constant tables of the linear symbologies, built at compile time from the
// published element tables. Internal to the 1D engine.

#include <array>
#include <cstdint>
#include <string_view>

namespace barcode1d {

// ---------------------------------------------------------------- character classes

enum : std::uint8_t {
  kDigit = 1,
  kCode39 = 2,     // Code 39 data characters ("*" is start/stop only)
  kCode93 = 4,
  kCodabar = 8,
  kCode11 = 16,
  kOrdinary = 32,  // Code 128 ordinary class, 0x20 to 0x7F
  kExtended = 64,  // Code 128 extended class: space, 0xA1..0xAC, 0xAE..0xFF
};

constexpr std::array<std::uint8_t, 256> MakeClasses()
{
  std::array<std::uint8_t, 256> t{};
  auto add = [&t](std::string_view chars, std::uint8_t flag) {
    for (char c : chars) t[static_cast<unsigned char>(c)] |= flag;
  };
  constexpr std::string_view digits = "0123456789";
  constexpr std::string_view upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr std::string_view lower = "abcdefghijklmnopqrstuvwxyz";
  add(digits, kDigit);
  add(" $%+-./", kCode39);
  add(digits, kCode39);
  add(upper, kCode39);
  add(lower, kCode39);
  add(" $%+-./", kCode93);
  add(digits, kCode93);
  add(upper, kCode93);
  add("$+-./:", kCodabar);
  add(digits, kCodabar);
  add("-", kCode11);
  add(digits, kCode11);
  for (int b = 0x20; b <= 0x7F; ++b) t[b] |= kOrdinary;
  t[0x20] |= kExtended;
  for (int b = 0xA1; b <= 0xFF; ++b)
    if (b != 0xAD) t[b] |= kExtended;
  return t;
}
inline constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

inline bool Is(unsigned char c, std::uint8_t aFlag) { return (kClasses[c] & aFlag) != 0; }
inline unsigned char U(char c) { return static_cast<unsigned char>(c); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ---------------------------------------------------------------- Code 39

// Characters in check-value order: "0" is 0, "%" is 42.
inline constexpr std::string_view kCode39Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

constexpr std::array<std::int8_t, 256> MakeValues(std::string_view aChars)
{
  std::array<std::int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (std::size_t i = 0; i < aChars.size(); ++i) t[static_cast<unsigned char>(aChars[i])] = static_cast<std::int8_t>(i);
  return t;
}
inline constexpr std::array<std::int8_t, 256> kCode39Value = MakeValues(kCode39Chars);

// Narrow/wide flags (1 = wide) of the nine elements, bar first, in value order,
// then the start/stop character "*" at index 43.
inline constexpr const char* kCode39Flags[44] = {
  "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
  "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
  "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
  "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
  "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010101000",
  "010100010", "010001010", "000101010", "010010100"};
inline constexpr int kCode39Star = 43;

// Turns narrow/wide flags into pattern characters: bars narrow/wide, spaces
// narrow/wide.
template <std::size_t N, std::size_t L>
constexpr std::array<std::array<char, L>, N> FlagsToPattern(const char* const (&aFlags)[N], char aNarrowBar,
                                                             char aWideBar, char aNarrowSpace, char aWideSpace)
{
  std::array<std::array<char, L>, N> t{};
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t k = 0; k < L; ++k) {
      const bool wide = aFlags[i][k] == '1';
      t[i][k] = (k % 2 == 0) ? (wide ? aWideBar : aNarrowBar) : (wide ? aWideSpace : aNarrowSpace);
    }
  return t;
}
inline constexpr auto kCode39Pattern = FlagsToPattern<44, 9>(kCode39Flags, 'N', 'M', '1', '6');

// Full-ASCII extension: each byte 0 to 127 as one or two Code 39 characters.
// "-" and "." take their two-character forms.
struct TSeq {
  char c[2];
  std::uint8_t n;
};

constexpr std::array<TSeq, 128> MakeCode39Ascii()
{
  std::array<TSeq, 128> t{};
  auto two = [&t](int b, char a, char c) { t[b] = TSeq{{a, c}, 2}; };
  auto one = [&t](int b) { t[b] = TSeq{{static_cast<char>(b), 0}, 1}; };
  two(0, '%', 'U');
  for (int b = 1; b <= 26; ++b) two(b, '$', static_cast<char>('A' + b - 1));
  for (int b = 27; b <= 31; ++b) two(b, '%', static_cast<char>('A' + b - 27));
  one(' ');
  for (int b = 33; b <= 47; ++b) two(b, '/', static_cast<char>('A' + b - 33));
  for (int b = '0'; b <= '9'; ++b) one(b);
  two(':', '/', 'Z');
  for (int b = 59; b <= 63; ++b) two(b, '%', static_cast<char>('F' + b - 59));
  two('@', '%', 'V');
  for (int b = 'A'; b <= 'Z'; ++b) one(b);
  for (int b = 91; b <= 95; ++b) two(b, '%', static_cast<char>('K' + b - 91));
  two('`', '%', 'W');
  for (int b = 'a'; b <= 'z'; ++b) two(b, '+', static_cast<char>('A' + b - 'a'));
  for (int b = 123; b <= 127; ++b) two(b, '%', static_cast<char>('P' + b - 123));
  return t;
}
inline constexpr std::array<TSeq, 128> kCode39Ascii = MakeCode39Ascii();

// ---------------------------------------------------------------- Code 93

// Value order; the shift characters ($) (%) (/) (+) are written "[", "]", "{", "}".
inline constexpr std::string_view kCode93Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%[]{}";
inline constexpr std::array<std::int8_t, 256> kCode93Value = MakeValues(kCode93Chars);

// Modules of each character (1 dark), value order.
inline constexpr const char* kCode93Modules[47] = {
  "100010100", "101001000", "101000100", "101000010", "100101000", "100100100", "100100010", "101010000",
  "100010010", "100001010", "110101000", "110100100", "110100010", "110010100", "110010010", "110001010",
  "101101000", "101100100", "101100010", "100110100", "100011010", "101011000", "101001100", "101000110",
  "100101100", "100010110", "110110100", "110110010", "110101100", "110100110", "110010110", "110011010",
  "101101100", "101100110", "100110110", "100111010", "100101110", "111010100", "111010010", "111001010",
  "101101110", "101110110", "110101110", "100100110", "111011010", "111010110", "100110010"};

// Run lengths of a module string as pattern characters: bars N D T W, spaces 1 2 3 4.
template <std::size_t N, std::size_t L>
constexpr std::array<std::array<char, L>, N> ModulesToPattern(const char* const (&aModules)[N])
{
  std::array<std::array<char, L>, N> t{};
  for (std::size_t i = 0; i < N; ++i) {
    std::size_t k = 0;
    for (std::size_t m = 0; aModules[i][m] != 0;) {
      const char dark = aModules[i][m];
      int run = 0;
      while (aModules[i][m] == dark) ++m, ++run;
      t[i][k++] = dark == '1' ? "NDTW"[run - 1] : static_cast<char>('0' + run);
    }
  }
  return t;
}
inline constexpr auto kCode93Pattern = ModulesToPattern<47, 6>(kCode93Modules);

// Full ASCII for Code 93: the Code 39 table written with the shift characters,
// "$", "%", "+", "/", "-" and "." as themselves.
constexpr std::array<TSeq, 128> MakeCode93Ascii()
{
  std::array<TSeq, 128> t = MakeCode39Ascii();
  for (auto& s : t)
    if (s.n == 2) {
      switch (s.c[0]) {
        case '$': s.c[0] = '['; break;
        case '%': s.c[0] = ']'; break;
        case '/': s.c[0] = '{'; break;
        case '+': s.c[0] = '}'; break;
        default: break;
      }
    }
  for (char c : std::string_view("$%+/-.")) t[static_cast<unsigned char>(c)] = TSeq{{c, 0}, 1};
  return t;
}
inline constexpr std::array<TSeq, 128> kCode93Ascii = MakeCode93Ascii();

// ---------------------------------------------------------------- Codabar

inline constexpr std::string_view kCodabarChars = "0123456789-$:/.+ABCD";
inline constexpr const char* kCodabarFlags[20] = {
  "0000011", "0000110", "0001001", "1100000", "0010010", "1000010", "0100001", "0100100", "0110000", "1001000",
  "0001100", "0011000", "1000101", "1010001", "1010100", "0010101", "0011010", "0101001", "0001011", "0001110"};
inline constexpr auto kCodabarPattern = FlagsToPattern<20, 7>(kCodabarFlags, 'N', 'M', '1', '6');
inline constexpr std::array<std::int8_t, 256> kCodabarIndex = MakeValues(kCodabarChars);

// ---------------------------------------------------------------- 2 of 5, Code 11, MSI, POSTNET

// Five flags per digit, 1 = wide.
inline constexpr const char* k2of5Flags[10] = {"00110", "10001", "01001", "11000", "00101",
                                                "10100", "01100", "00011", "10010", "01010"};

// Code 11: digits, then the dash; five elements each. The narrow elements are one
// module and the wide ones factor-wide, so that a narrow element never outgrows
// a wide one, whatever the factor.
inline constexpr const char* kCode11Flags[11] = {"00001", "10001", "01001", "11000", "00101", "10100",
                                                  "01100", "00011", "10010", "10000", "00100"};
inline constexpr auto kCode11Pattern = FlagsToPattern<11, 5>(kCode11Flags, 'N', 'M', '1', '6');
inline constexpr std::string_view kCode11StartStop = "N1M6N";

// POSTNET: five bars per digit, 1 = tall.
inline constexpr const char* kPostnetFlags[10] = {"11000", "00011", "00101", "00110", "01001",
                                                   "01010", "01100", "10001", "10010", "10100"};

// Whole-digit patterns, built once from the flags above.
using TDigitPatterns10 = std::array<std::array<char, 10>, 10>;

// Industrial 2 of 5: each flag a bar ("M" wide, "N" narrow) and a narrow space.
// POSTNET: each flag a bar ("N" tall, "A" short) and a factor-wide space.
constexpr TDigitPatterns10 MakeBarsWithSpace(const char* const (&aFlags)[10], char aOn, char aOff, char aSpace)
{
  TDigitPatterns10 t{};
  for (int d = 0; d < 10; ++d)
    for (int k = 0; k < 5; ++k) {
      t[d][2 * k] = aFlags[d][k] == '1' ? aOn : aOff;
      t[d][2 * k + 1] = aSpace;
    }
  return t;
}
inline constexpr TDigitPatterns10 kIndustrial25Digit = MakeBarsWithSpace(k2of5Flags, 'M', 'N', '1');
inline constexpr TDigitPatterns10 kPostnetDigit = MakeBarsWithSpace(kPostnetFlags, 'N', 'A', '6');

// Matrix 2 of 5: the five flags alternately as bar and space, then a narrow space.
constexpr std::array<std::array<char, 6>, 10> MakeMatrix25()
{
  std::array<std::array<char, 6>, 10> t{};
  for (int d = 0; d < 10; ++d) {
    for (int k = 0; k < 5; ++k) {
      const bool wide = k2of5Flags[d][k] == '1';
      t[d][k] = k % 2 == 0 ? (wide ? 'M' : 'N') : (wide ? '6' : '1');
    }
    t[d][5] = '1';
  }
  return t;
}
inline constexpr auto kMatrix25Digit = MakeMatrix25();

// Interleaved 2 of 5: a digit pair, the first digit in the bars and the second
// in the spaces.
constexpr std::array<std::array<char, 10>, 100> MakeInterleaved25()
{
  std::array<std::array<char, 10>, 100> t{};
  for (int a = 0; a < 10; ++a)
    for (int b = 0; b < 10; ++b)
      for (int k = 0; k < 5; ++k) {
        t[10 * a + b][2 * k] = k2of5Flags[a][k] == '1' ? 'M' : 'N';
        t[10 * a + b][2 * k + 1] = k2of5Flags[b][k] == '1' ? '6' : '1';
      }
  return t;
}
inline constexpr auto kInterleaved25Pair = MakeInterleaved25();

// MSI: four bits per digit, most significant first; a 0 bit is a narrow bar and
// a wide space ("N6"), a 1 bit a wide bar and a narrow space ("M1").
constexpr std::array<std::array<char, 8>, 10> MakeMsi()
{
  std::array<std::array<char, 8>, 10> t{};
  for (int d = 0; d < 10; ++d)
    for (int bit = 3; bit >= 0; --bit) {
      const bool one = (d >> bit) & 1;
      t[d][2 * (3 - bit)] = one ? 'M' : 'N';
      t[d][2 * (3 - bit) + 1] = one ? '1' : '6';
    }
  return t;
}
inline constexpr auto kMsiDigit = MakeMsi();

// ---------------------------------------------------------------- EAN / UPC

// Set A (L code, space first). Set C (R code) has the same widths bar first, and
// set B (G code) is set C read backwards.
inline constexpr const char* kEanSetARaw[10] = {"3D1N", "2D2N", "2N2D", "1W1N", "1N3D",
                                                "1D3N", "1N1W", "1T1D", "1D1T", "3N1D"};

enum class TEanSet { A, B, C };

constexpr std::array<std::array<char, 4>, 10> MakeEanSet(TEanSet aSet)
{
  constexpr std::string_view bars = "NDTW";
  std::array<std::array<char, 4>, 10> t{};
  for (int d = 0; d < 10; ++d) {
    for (int k = 0; k < 4; ++k) {
      const char a = kEanSetARaw[d][k];
      // The width of element k, then the same width as the other colour.
      const int width = (k % 2 == 0) ? a - '0' : static_cast<int>(bars.find(a)) + 1;
      const char swapped = (k % 2 == 0) ? bars[width - 1] : static_cast<char>('0' + width);
      t[d][k] = aSet == TEanSet::A ? a : swapped;
    }
    if (aSet == TEanSet::B)
      for (int k = 0; k < 2; ++k) {
        const char c = t[d][k];
        t[d][k] = t[d][3 - k];
        t[d][3 - k] = c;
      }
  }
  return t;
}
inline constexpr auto kEanSetA = MakeEanSet(TEanSet::A);
inline constexpr auto kEanSetB = MakeEanSet(TEanSet::B);
inline constexpr auto kEanSetC = MakeEanSet(TEanSet::C);
inline constexpr const char* kEan13Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                                 "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
inline constexpr const char* kUpcEParity[10] = {"EEEOOO", "EEOEOO", "EEOOEO", "EEOOOE", "EOEEOO",
                                                "EOOEEO", "EOOOEE", "EOEOEO", "EOEOOE", "EOOEOE"};

// ---------------------------------------------------------------- Code 128

// Element widths, bar first, of the values 0 to 105 (103 Start A, 104 Start B,
// 105 Start C).
inline constexpr const char* kCode128Widths[106] = {
  "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
  "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
  "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
  "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
  "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
  "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
  "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
  "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
  "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
  "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
  "114131", "311141", "411131", "211412", "211214", "211232"};

template <std::size_t N>
constexpr std::array<std::array<char, 6>, N> WidthsToPattern(const char* const (&aWidths)[N])
{
  std::array<std::array<char, 6>, N> t{};
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t k = 0; k < 6; ++k) {
      const char w = aWidths[i][k];
      t[i][k] = (k % 2 == 0) ? "NDTW"[w - '1'] : w;
    }
  return t;
}
inline constexpr auto kCode128Pattern = WidthsToPattern<106>(kCode128Widths);
inline constexpr std::string_view kCode128Stop = "D3T1N1D";

enum : int {
  k128CodeC = 99,
  k128CodeB = 100,
  k128Fnc4 = 100,  // in subset B
  k128CodeA = 101,
  k128Fnc1 = 102,
  k128StartA = 103,
  k128StartB = 104,
  k128StartC = 105,
};

// Value of a byte in the subset A, subset B and extended columns; a byte
// missing from the column counts as the space (value 0).
inline int Code128A(unsigned char c) { return c < 0x20 ? c + 64 : (c < 0x60 ? c - 0x20 : 0); }
inline int Code128B(unsigned char c) { return (c >= 0x20 && c <= 0x7F) ? c - 0x20 : 0; }
inline int Code128Ext(unsigned char c) { return (c >= 0xA1 && c != 0xAD) ? c - 0xA0 : 0; }

}  // namespace barcode1d
