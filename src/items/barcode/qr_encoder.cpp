#include "items/barcode/qr_encoder.h"

#include "items/barcode/gf256_reed_solomon.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// ---------------------------------------------------------------- fixed tables

// Error-correction characteristics of one version and level: codewords per
// block, then the two groups (blocks, data codewords per block).
struct TECBlocks {
  std::uint8_t ecPerBlock;
  std::uint8_t count1, data1;
  std::uint8_t count2, data2;
  constexpr int NumBlocks() const { return count1 + count2; }
  constexpr int DataCodewords() const { return count1 * data1 + count2 * data2; }
  constexpr int TotalCodewords() const { return DataCodewords() + NumBlocks() * ecPerBlock; }
};

// Versions 1 to 40, levels in the order L, M, Q, H.
constexpr TECBlocks kECBlocks[40][4] = {
  {{7, 1, 19, 0, 0}, {10, 1, 16, 0, 0}, {13, 1, 13, 0, 0}, {17, 1, 9, 0, 0}},
  {{10, 1, 34, 0, 0}, {16, 1, 28, 0, 0}, {22, 1, 22, 0, 0}, {28, 1, 16, 0, 0}},
  {{15, 1, 55, 0, 0}, {26, 1, 44, 0, 0}, {18, 2, 17, 0, 0}, {22, 2, 13, 0, 0}},
  {{20, 1, 80, 0, 0}, {18, 2, 32, 0, 0}, {26, 2, 24, 0, 0}, {16, 4, 9, 0, 0}},
  {{26, 1, 108, 0, 0}, {24, 2, 43, 0, 0}, {18, 2, 15, 2, 16}, {22, 2, 11, 2, 12}},
  {{18, 2, 68, 0, 0}, {16, 4, 27, 0, 0}, {24, 4, 19, 0, 0}, {28, 4, 15, 0, 0}},
  {{20, 2, 78, 0, 0}, {18, 4, 31, 0, 0}, {18, 2, 14, 4, 15}, {26, 4, 13, 1, 14}},
  {{24, 2, 97, 0, 0}, {22, 2, 38, 2, 39}, {22, 4, 18, 2, 19}, {26, 4, 14, 2, 15}},
  {{30, 2, 116, 0, 0}, {22, 3, 36, 2, 37}, {20, 4, 16, 4, 17}, {24, 4, 12, 4, 13}},
  {{18, 2, 68, 2, 69}, {26, 4, 43, 1, 44}, {24, 6, 19, 2, 20}, {28, 6, 15, 2, 16}},
  {{20, 4, 81, 0, 0}, {30, 1, 50, 4, 51}, {28, 4, 22, 4, 23}, {24, 3, 12, 8, 13}},
  {{24, 2, 92, 2, 93}, {22, 6, 36, 2, 37}, {26, 4, 20, 6, 21}, {28, 7, 14, 4, 15}},
  {{26, 4, 107, 0, 0}, {22, 8, 37, 1, 38}, {24, 8, 20, 4, 21}, {22, 12, 11, 4, 12}},
  {{30, 3, 115, 1, 116}, {24, 4, 40, 5, 41}, {20, 11, 16, 5, 17}, {24, 11, 12, 5, 13}},
  {{22, 5, 87, 1, 88}, {24, 5, 41, 5, 42}, {30, 5, 24, 7, 25}, {24, 11, 12, 7, 13}},
  {{24, 5, 98, 1, 99}, {28, 7, 45, 3, 46}, {24, 15, 19, 2, 20}, {30, 3, 15, 13, 16}},
  {{28, 1, 107, 5, 108}, {28, 10, 46, 1, 47}, {28, 1, 22, 15, 23}, {28, 2, 14, 17, 15}},
  {{30, 5, 120, 1, 121}, {26, 9, 43, 4, 44}, {28, 17, 22, 1, 23}, {28, 2, 14, 19, 15}},
  {{28, 3, 113, 4, 114}, {26, 3, 44, 11, 45}, {26, 17, 21, 4, 22}, {26, 9, 13, 16, 14}},
  {{28, 3, 107, 5, 108}, {26, 3, 41, 13, 42}, {30, 15, 24, 5, 25}, {28, 15, 15, 10, 16}},
  {{28, 4, 116, 4, 117}, {26, 17, 42, 0, 0}, {28, 17, 22, 6, 23}, {30, 19, 16, 6, 17}},
  {{28, 2, 111, 7, 112}, {28, 17, 46, 0, 0}, {30, 7, 24, 16, 25}, {24, 34, 13, 0, 0}},
  {{30, 4, 121, 5, 122}, {28, 4, 47, 14, 48}, {30, 11, 24, 14, 25}, {30, 16, 15, 14, 16}},
  {{30, 6, 117, 4, 118}, {28, 6, 45, 14, 46}, {30, 11, 24, 16, 25}, {30, 30, 16, 2, 17}},
  {{26, 8, 106, 4, 107}, {28, 8, 47, 13, 48}, {30, 7, 24, 22, 25}, {30, 22, 15, 13, 16}},
  {{28, 10, 114, 2, 115}, {28, 19, 46, 4, 47}, {28, 28, 22, 6, 23}, {30, 33, 16, 4, 17}},
  {{30, 8, 122, 4, 123}, {28, 22, 45, 3, 46}, {30, 8, 23, 26, 24}, {30, 12, 15, 28, 16}},
  {{30, 3, 117, 10, 118}, {28, 3, 45, 23, 46}, {30, 4, 24, 31, 25}, {30, 11, 15, 31, 16}},
  {{30, 7, 116, 7, 117}, {28, 21, 45, 7, 46}, {30, 1, 23, 37, 24}, {30, 19, 15, 26, 16}},
  {{30, 5, 115, 10, 116}, {28, 19, 47, 10, 48}, {30, 15, 24, 25, 25}, {30, 23, 15, 25, 16}},
  {{30, 13, 115, 3, 116}, {28, 2, 46, 29, 47}, {30, 42, 24, 1, 25}, {30, 23, 15, 28, 16}},
  {{30, 17, 115, 0, 0}, {28, 10, 46, 23, 47}, {30, 10, 24, 35, 25}, {30, 19, 15, 35, 16}},
  {{30, 17, 115, 1, 116}, {28, 14, 46, 21, 47}, {30, 29, 24, 19, 25}, {30, 11, 15, 46, 16}},
  {{30, 13, 115, 6, 116}, {28, 14, 46, 23, 47}, {30, 44, 24, 7, 25}, {30, 59, 16, 1, 17}},
  {{30, 12, 121, 7, 122}, {28, 12, 47, 26, 48}, {30, 39, 24, 14, 25}, {30, 22, 15, 41, 16}},
  {{30, 6, 121, 14, 122}, {28, 6, 47, 34, 48}, {30, 46, 24, 10, 25}, {30, 2, 15, 64, 16}},
  {{30, 17, 122, 4, 123}, {28, 29, 46, 14, 47}, {30, 49, 24, 10, 25}, {30, 24, 15, 46, 16}},
  {{30, 4, 122, 18, 123}, {28, 13, 46, 32, 47}, {30, 48, 24, 14, 25}, {30, 42, 15, 32, 16}},
  {{30, 20, 117, 4, 118}, {28, 40, 47, 7, 48}, {30, 43, 24, 22, 25}, {30, 10, 15, 67, 16}},
  {{30, 19, 118, 6, 119}, {28, 18, 47, 31, 48}, {30, 34, 24, 34, 25}, {30, 20, 15, 61, 16}},
};

// Centre coordinates of the alignment patterns, 0 for none.
constexpr std::uint8_t kAlignment[40][7] = {
  {}, {6, 18}, {6, 22}, {6, 26}, {6, 30}, {6, 34},
  {6, 22, 38}, {6, 24, 42}, {6, 26, 46}, {6, 28, 50}, {6, 30, 54}, {6, 32, 58}, {6, 34, 62},
  {6, 26, 46, 66}, {6, 26, 48, 70}, {6, 26, 50, 74}, {6, 30, 54, 78}, {6, 30, 56, 82}, {6, 30, 58, 86},
  {6, 34, 62, 90},
  {6, 28, 50, 72, 94}, {6, 26, 50, 74, 98}, {6, 30, 54, 78, 102}, {6, 28, 54, 80, 106},
  {6, 32, 58, 84, 110}, {6, 30, 58, 86, 114}, {6, 34, 62, 90, 118},
  {6, 26, 50, 74, 98, 122}, {6, 30, 54, 78, 102, 126}, {6, 26, 52, 78, 104, 130},
  {6, 30, 56, 82, 108, 134}, {6, 34, 60, 86, 112, 138}, {6, 30, 58, 86, 114, 142},
  {6, 34, 62, 90, 118, 146},
  {6, 30, 54, 78, 102, 126, 150}, {6, 24, 50, 76, 102, 128, 154}, {6, 28, 54, 80, 106, 132, 158},
  {6, 32, 58, 84, 110, 136, 162}, {6, 26, 54, 82, 110, 138, 166}, {6, 30, 58, 86, 114, 142, 170},
};

// Modules left for codewords in a version: everything but the function
// patterns, the format and the version information.
constexpr int RawDataModules(int v)
{
  int n = (16 * v + 128) * v + 64;
  if (v >= 2) {
    const int align = v / 7 + 2;
    n -= (25 * align - 10) * align - 55;
    if (v >= 7) n -= 36;
  }
  return n;
}

constexpr bool TablesConsistent()
{
  for (int v = 1; v <= 40; ++v) {
    int centres = 0;
    while (centres < 7 && kAlignment[v - 1][centres] != 0) ++centres;
    if (v > 1 && centres != v / 7 + 2) return false;
    if (v > 1 && kAlignment[v - 1][centres - 1] != 4 * v + 10) return false;
    for (const TECBlocks& b : kECBlocks[v - 1]) {
      if (b.TotalCodewords() != RawDataModules(v) / 8) return false;
      if (b.count2 != 0 && b.data2 != b.data1 + 1) return false;
    }
  }
  return true;
}
static_assert(TablesConsistent(), "QR version table");

constexpr int kMaxWidth = 177;

// Values of the 45 characters of alphanumeric mode for codes 0 to 95; -1 for none.
constexpr std::array<std::int8_t, 96> MakeAlphanumeric()
{
  std::array<std::int8_t, 96> t{};
  for (auto& v : t) v = -1;
  for (int c = '0'; c <= '9'; ++c) t[c] = static_cast<std::int8_t>(c - '0');
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<std::int8_t>(c - 'A' + 10);
  const char extra[] = " $%*+-./:";
  for (int i = 0; i < 9; ++i) t[static_cast<unsigned char>(extra[i])] = static_cast<std::int8_t>(36 + i);
  return t;
}
constexpr std::array<std::int8_t, 96> kAlphanumeric = MakeAlphanumeric();

int AlphanumericValue(char16_t c) { return c < 96 ? kAlphanumeric[c] : -1; }

int ModeIndicator(TMode m)
{
  constexpr int indicators[] = {0, 1, 2, 3, 4, 7, 8, 5, 9, 13};
  return indicators[static_cast<int>(m)];
}

int CharacterCountBits(TMode m, int aVersion)
{
  const int band = aVersion <= 9 ? 0 : aVersion <= 26 ? 1 : 2;
  switch (m) {
    case TMode::qmNumeric: return 10 + 2 * band;
    case TMode::qmAlphanumeric: return 9 + 2 * band;
    case TMode::qmByte: return band == 0 ? 8 : 16;
    case TMode::qmKanji:
    case TMode::qmHanzi: return 8 + 2 * band;
    default: return 0;
  }
}

// ---------------------------------------------------------------- bit stream

// Writes bits, most significant first, into a byte buffer of fixed size; a
// write past its end is refused and remembered.
class TBitWriter {
public:
  explicit TBitWriter(std::vector<std::uint8_t>& aBuf) : fBuf(aBuf) {}
  void Append(std::uint32_t aValue, int aBits)
  {
    for (int i = aBits - 1; i >= 0; --i) {
      if (fSize >= Capacity()) {
        fOverflow = true;
        return;
      }
      if ((aValue >> i) & 1) fBuf[fSize >> 3] |= static_cast<std::uint8_t>(0x80 >> (fSize & 7));
      ++fSize;
    }
  }
  int Size() const { return fSize; }
  int Capacity() const { return static_cast<int>(fBuf.size()) * 8; }
  bool Overflow() const { return fOverflow; }

private:
  std::vector<std::uint8_t>& fBuf;
  int fSize = 0;
  bool fOverflow = false;
};

// The content in the one mode the encoding chose.
struct TSegment {
  TMode mode = TMode::qmByte;
  QByteArray bytes;   // byte mode
  int count = 0;      // characters, or bytes in byte mode
  int dataBits = 0;
};

// Steps 1 to 3: the mode, and whether it carries every character.
TQRCodeFailure MakeSegment(const QString& aContent, int aOptions, TSegment& aSeg)
{
  if (aOptions < 0 || aOptions > static_cast<int>(TQRCodeEncoding::UTF8BOM)) return TQRCodeFailure::qfInvalidEncoding;
  const auto enc = static_cast<TQRCodeEncoding>(aOptions);
  const char16_t* s = reinterpret_cast<const char16_t*>(aContent.constData());
  // No version holds more than 7089 characters in any mode; longer texts are
  // refused before any conversion or bit count could grow with them.
  if (aContent.size() > 7089) return TQRCodeFailure::qfDataTooLong;
  const int n = static_cast<int>(aContent.size());
  bool allDigits = n > 0, allAlnum = n > 0, allLatin1 = n > 0;
  for (int i = 0; i < n; ++i) {
    const char16_t c = s[i];
    allDigits = allDigits && c >= u'0' && c <= u'9';
    allAlnum = allAlnum && AlphanumericValue(c) >= 0;
    allLatin1 = allLatin1 && c <= 0xFF;
  }
  // An explicit mode that cannot carry the whole text would silently encode
  // other data than the label shows: refuse it instead.
  const bool complete = n == 0 || (enc == TQRCodeEncoding::Numeric && allDigits) ||
                        (enc == TQRCodeEncoding::Alphanumeric && allAlnum) ||
                        (enc == TQRCodeEncoding::ISO88591 && allLatin1) || enc == TQRCodeEncoding::Automatic ||
                        enc == TQRCodeEncoding::UTF8NoBOM || enc == TQRCodeEncoding::UTF8BOM;
  if (!complete) return TQRCodeFailure::qfCharactersDropped;

  TQRCodeEncoding bytesAs = enc;
  if (enc == TQRCodeEncoding::Numeric || (enc == TQRCodeEncoding::Automatic && allDigits)) {
    aSeg.mode = TMode::qmNumeric;
    aSeg.count = n;
    aSeg.dataBits = 10 * (n / 3) + (n % 3 == 2 ? 7 : n % 3 == 1 ? 4 : 0);
    return TQRCodeFailure::qfNone;
  }
  if (enc == TQRCodeEncoding::Alphanumeric || (enc == TQRCodeEncoding::Automatic && allAlnum)) {
    aSeg.mode = TMode::qmAlphanumeric;
    aSeg.count = n;
    aSeg.dataBits = 11 * (n / 2) + 6 * (n % 2);
    return TQRCodeFailure::qfNone;
  }
  if (enc == TQRCodeEncoding::Automatic) bytesAs = allLatin1 ? TQRCodeEncoding::ISO88591 : TQRCodeEncoding::UTF8NoBOM;
  aSeg.mode = TMode::qmByte;
  if (bytesAs == TQRCodeEncoding::ISO88591) {
    aSeg.bytes = aContent.toLatin1();
  } else {
    if (bytesAs == TQRCodeEncoding::UTF8BOM) aSeg.bytes = QByteArray("\xEF\xBB\xBF", 3);
    aSeg.bytes += aContent.toUtf8();
  }
  aSeg.count = static_cast<int>(aSeg.bytes.size());
  aSeg.dataBits = 8 * aSeg.count;
  return TQRCodeFailure::qfNone;
}

void AppendData(const QString& aContent, const TSegment& aSeg, TBitWriter& aOut)
{
  const char16_t* s = reinterpret_cast<const char16_t*>(aContent.constData());
  const int n = static_cast<int>(aContent.size());
  switch (aSeg.mode) {
    case TMode::qmNumeric: {
      int i = 0;
      for (; i + 2 < n; i += 3) aOut.Append((s[i] - u'0') * 100 + (s[i + 1] - u'0') * 10 + (s[i + 2] - u'0'), 10);
      if (n - i == 2) aOut.Append((s[i] - u'0') * 10 + (s[i + 1] - u'0'), 7);
      if (n - i == 1) aOut.Append(s[i] - u'0', 4);
      break;
    }
    case TMode::qmAlphanumeric: {
      int i = 0;
      for (; i + 1 < n; i += 2) aOut.Append(AlphanumericValue(s[i]) * 45 + AlphanumericValue(s[i + 1]), 11);
      if (i < n) aOut.Append(AlphanumericValue(s[i]), 6);
      break;
    }
    default:
      for (char b : aSeg.bytes) aOut.Append(static_cast<std::uint8_t>(b), 8);
      break;
  }
}

// ---------------------------------------------------------------- mask conditions

constexpr bool MaskCondition(int aMask, int aX, int aY)
{
  switch (aMask) {
    case 0: return (aX + aY) % 2 == 0;
    case 1: return aY % 2 == 0;
    case 2: return aX % 3 == 0;
    case 3: return (aX + aY) % 3 == 0;
    case 4: return (aX / 3 + aY / 2) % 2 == 0;
    case 5: return (aX * aY) % 2 + (aX * aY) % 3 == 0;
    case 6: return ((aX * aY) % 2 + (aX * aY) % 3) % 2 == 0;
    case 7: return ((aX + aY) % 2 + (aX * aY) % 3) % 2 == 0;
    default: return aMask < 0;
  }
}

// ---------------------------------------------------------------- module lines

// One row or column of modules as bits, bit i for module i; wide enough for
// version 40. The masks are applied and scored on whole lines at a time.
struct TLine {
  std::uint64_t w[3]{};
};

inline TLine operator&(const TLine& a, const TLine& b) { return {{a.w[0] & b.w[0], a.w[1] & b.w[1], a.w[2] & b.w[2]}}; }
inline TLine operator|(const TLine& a, const TLine& b) { return {{a.w[0] | b.w[0], a.w[1] | b.w[1], a.w[2] | b.w[2]}}; }
inline TLine operator^(const TLine& a, const TLine& b) { return {{a.w[0] ^ b.w[0], a.w[1] ^ b.w[1], a.w[2] ^ b.w[2]}}; }
// a and not b.
inline TLine AndNot(const TLine& a, const TLine& b) { return {{a.w[0] & ~b.w[0], a.w[1] & ~b.w[1], a.w[2] & ~b.w[2]}}; }
// Bit i takes bit i + k (0 < k < 64).
inline TLine Shr(const TLine& a, int k)
{
  return {{a.w[0] >> k | a.w[1] << (64 - k), a.w[1] >> k | a.w[2] << (64 - k), a.w[2] >> k}};
}
// Bit i takes bit i - k (0 < k < 64).
inline TLine Shl(const TLine& a, int k)
{
  return {{a.w[0] << k, a.w[1] << k | a.w[0] >> (64 - k), a.w[2] << k | a.w[1] >> (64 - k)}};
}
// Bit count without relying on a popcount instruction (not in baseline x86-64).
inline int Count(std::uint64_t x)
{
  x = x - ((x >> 1) & 0x5555555555555555ULL);
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}
inline int Count(const TLine& a) { return Count(a.w[0]) + Count(a.w[1]) + Count(a.w[2]); }
inline bool Any(const TLine& a) { return (a.w[0] | a.w[1] | a.w[2]) != 0; }
inline bool Bit(const TLine& a, int i) { return (a.w[i >> 6] >> (i & 63)) & 1; }
inline void SetBit(TLine& a, int i, bool v)
{
  const std::uint64_t m = std::uint64_t{1} << (i & 63);
  a.w[i >> 6] = v ? (a.w[i >> 6] | m) : (a.w[i >> 6] & ~m);
}
inline TLine LowBits(int n)
{
  TLine a;
  for (int i = 0; i < 3; ++i) {
    const int bits = n - 64 * i;
    a.w[i] = bits >= 64 ? ~std::uint64_t{0} : bits <= 0 ? 0 : (std::uint64_t{1} << bits) - 1;
  }
  return a;
}

// The mask conditions as lines: a row's pattern repeats every 12 rows and a
// column's every 6 columns for all eight masks.
struct TMaskLines {
  TLine rows[8][12];
  TLine cols[8][6];
  constexpr TMaskLines() : rows{}, cols{}
  {
    for (int m = 0; m < 8; ++m) {
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 192; ++x)
          if (MaskCondition(m, x, y)) rows[m][y].w[x >> 6] |= std::uint64_t{1} << (x & 63);
      for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 192; ++y)
          if (MaskCondition(m, x, y)) cols[m][x].w[y >> 6] |= std::uint64_t{1} << (y & 63);
    }
  }
};
constexpr TMaskLines kMaskLines{};

// ---------------------------------------------------------------- penalty

// The penalty of a square symbol of aWidth modules given by its rows and its
// columns: runs, 2x2 blocks, finder-like patterns and the dark ratio.
int LinesPenalty(const TLine* aRows, const TLine* aCols, int aWidth)
{
  const TLine all = LowBits(aWidth), pairs = LowBits(aWidth - 1);
  auto linePenalty = [&all, &pairs](const TLine& b) {
    // e marks a module equal to the next one. A run of L >= 5 modules is a
    // stretch of L - 1 marks and scores L - 2: one for each place where four
    // marks start, and 2 for the stretch.
    const TLine e = AndNot(pairs, b ^ Shr(b, 1));
    const TLine e4 = e & Shr(e, 1) & Shr(e, 2) & Shr(e, 3);
    int p = Count(e4) + 2 * Count(AndNot(e4, Shl(e, 1)));
    // 1011101 starting here, with four light modules after it or before it.
    const TLine n = AndNot(all, b);
    const TLine f = b & Shr(n, 1) & Shr(b, 2) & Shr(b, 3) & Shr(b, 4) & Shr(n, 5) & Shr(b, 6);
    if (Any(f)) {
      const TLine light4 = n & Shr(n, 1) & Shr(n, 2) & Shr(n, 3);
      p += 40 * Count(f & (Shr(light4, 7) | Shl(light4, 4)));
    }
    return p;
  };
  int penalty = 0, dark = 0;
  for (int y = 0; y < aWidth; ++y) {
    const TLine& r = aRows[y];
    penalty += linePenalty(r);
    dark += Count(r);
    if (y + 1 < aWidth) {
      // 2x2 blocks: equal to the right neighbour, and this and the next
      // column equal to the row below.
      const TLine right = AndNot(pairs, r ^ Shr(r, 1));
      const TLine below = AndNot(all, r ^ aRows[y + 1]);
      penalty += 3 * Count(right & below & Shr(below, 1));
    }
  }
  for (int x = 0; x < aWidth; ++x) penalty += linePenalty(aCols[x]);
  // |100 r - 50| / 50 rounded half to even is 1 exactly when the dark ratio r
  // lies outside 25 % to 75 % (never exactly on them: the module count is odd).
  const int total = aWidth * aWidth;
  if (4 * dark < total || 4 * dark > 3 * total) penalty += 1;
  return penalty;
}

// ---------------------------------------------------------------- matrix

constexpr std::uint8_t kUnset = 255;

std::uint32_t Bch(std::uint32_t aValue, std::uint32_t aPoly, int aPolyDegree)
{
  std::uint32_t v = aValue << aPolyDegree;
  for (int b = 31; b >= aPolyDegree; --b)
    if (v & (1u << b)) v ^= aPoly << (b - aPolyDegree);
  return v;
}

// Calls aSet (x, y, bit) for the 30 format-information modules of a symbol
// aWidth modules wide.
template <class F>
void ForFormatInformation(int aWidth, int aLevelBits, int aMask, F aSet)
{
  static constexpr std::uint8_t pos[15][2] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                                              {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
  const std::uint32_t value = static_cast<std::uint32_t>(aLevelBits << 3 | aMask);
  const std::uint32_t bits = (value << 10 | Bch(value, 0x537, 10)) ^ 0x5412;
  for (int k = 0; k < 15; ++k) {
    const bool bit = (bits >> k) & 1;
    aSet(pos[k][0], pos[k][1], bit);
    if (k < 8)
      aSet(aWidth - 1 - k, 8, bit);
    else
      aSet(8, aWidth - 15 + k, bit);
  }
}

// Builds the function patterns and places the (unmasked) codeword bits of one
// version; cells hold 0 light, 1 dark or kUnset.
class TSymbol {
public:
  explicit TSymbol(int aVersion) : fVersion(aVersion), fWidth(17 + 4 * aVersion)
  {
    const std::size_t cells = static_cast<std::size_t>(fWidth) * fWidth;
    fCells.assign(cells, kUnset);
    fIsData.assign(cells, 0);
  }

  int Width() const { return fWidth; }
  std::uint8_t At(int x, int y) const { return fCells[Index(x, y)]; }
  bool IsData(int x, int y) const { return fIsData[Index(x, y)] != 0; }

  // Function patterns, the format area (written per mask later) and the
  // version information.
  void BuildFunctionPatterns()
  {
    const int w = fWidth;
    Finder(0, 0);
    Finder(w - 7, 0);
    Finder(0, w - 7);
    for (int i = 0; i < 8; ++i) {  // separators
      Set(i, 7, 0);
      Set(w - 8 + i, 7, 0);
      Set(i, w - 8, 0);
    }
    for (int i = 0; i < 7; ++i) {
      Set(7, i, 0);
      Set(w - 8, i, 0);
      Set(7, w - 7 + i, 0);
    }
    Set(8, w - 8, 1);  // dark module
    // Centres on the finder patterns find their cell set and are skipped.
    const std::uint8_t* centres = kAlignment[fVersion - 1];
    for (int i = 0; i < 7 && centres[i]; ++i)
      for (int j = 0; j < 7 && centres[j]; ++j)
        if (At(centres[j], centres[i]) == kUnset) Alignment(centres[j], centres[i]);
    for (int i = 8; i < w - 8; ++i) {  // timing patterns, dark at even i
      const std::uint8_t dark = (i + 1) % 2;
      if (At(i, 6) == kUnset) Set(i, 6, dark);
      if (At(6, i) == kUnset) Set(6, i, dark);
    }
    ForFormatInformation(w, 0, 0, [this](int x, int y, bool v) { Set(x, y, v); });
    if (fVersion >= 7) {
      std::uint32_t bits = static_cast<std::uint32_t>(fVersion) << 12 | Bch(fVersion, 0x1F25, 12);
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 3; ++j) {
          const std::uint8_t bit = bits & 1;
          bits >>= 1;
          Set(i, w - 11 + j, bit);
          Set(w - 11 + j, i, bit);
        }
    }
  }

  // The codeword bits in the two-column zigzag from the lower right corner,
  // unmasked. False when codewords were left over.
  bool PlaceData(const std::vector<std::uint8_t>& aCodewords)
  {
    const int total = static_cast<int>(aCodewords.size()) * 8;
    int bit = 0;
    int dir = -1, y = fWidth - 1;
    for (int x = fWidth - 1; x > 0; x -= 2) {
      if (x == 6) x = 5;  // the vertical timing pattern
      for (; y >= 0 && y < fWidth; y += dir)
        for (int i = 0; i < 2; ++i) {
          const int xx = x - i;
          if (At(xx, y) != kUnset) continue;
          std::uint8_t v = 0;
          if (bit < total) v = (aCodewords[bit >> 3] >> (7 - (bit & 7))) & 1;
          ++bit;
          Set(xx, y, v);
          fIsData[Index(xx, y)] = 1;
        }
      dir = -dir;
      y += dir;
    }
    return bit >= total;
  }

private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * fWidth + x; }
  void Set(int x, int y, std::uint8_t v) { fCells[Index(x, y)] = v; }

  void Finder(int x0, int y0)
  {
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x) Set(x0 + x, y0 + y, std::max(std::abs(x - 3), std::abs(y - 3)) != 2 ? 1 : 0);
  }
  void Alignment(int cx, int cy)
  {
    for (int y = -2; y <= 2; ++y)
      for (int x = -2; x <= 2; ++x) Set(cx + x, cy + y, std::max(std::abs(x), std::abs(y)) != 1 ? 1 : 0);
  }

  int fVersion;
  int fWidth;
  std::vector<std::uint8_t> fCells;
  std::vector<std::uint8_t> fIsData;
};

// The symbol under each mask, as rows and columns of bits.
class TMaskedSymbol {
public:
  explicit TMaskedSymbol(const TSymbol& aSymbol) : fWidth(aSymbol.Width())
  {
    const auto n = static_cast<std::size_t>(fWidth);
    fBaseRows.resize(n);
    fDataRows.resize(n);
    fBaseCols.resize(n);
    fDataCols.resize(n);
    fRows.resize(n);
    fCols.resize(n);
    for (int y = 0; y < fWidth; ++y)
      for (int x = 0; x < fWidth; ++x) {
        const bool dark = aSymbol.At(x, y) == 1, data = aSymbol.IsData(x, y);
        SetBit(fBaseRows[y], x, dark);
        SetBit(fBaseCols[x], y, dark);
        SetBit(fDataRows[y], x, data);
        SetBit(fDataCols[x], y, data);
      }
  }

  void Apply(int aLevelBits, int aMask)
  {
    for (int y = 0; y < fWidth; ++y) fRows[y] = fBaseRows[y] ^ (fDataRows[y] & kMaskLines.rows[aMask][y % 12]);
    for (int x = 0; x < fWidth; ++x) fCols[x] = fBaseCols[x] ^ (fDataCols[x] & kMaskLines.cols[aMask][x % 6]);
    ForFormatInformation(fWidth, aLevelBits, aMask, [this](int x, int y, bool v) {
      SetBit(fRows[y], x, v);
      SetBit(fCols[x], y, v);
    });
  }

  int Penalty() const { return LinesPenalty(fRows.data(), fCols.data(), fWidth); }

  TByteMatrix Matrix() const
  {
    TByteMatrix m(fWidth, fWidth);
    for (int y = 0; y < fWidth; ++y)
      for (int x = 0; x < fWidth; ++x) m.Bytes[static_cast<std::size_t>(y) * fWidth + x] = Bit(fRows[y], x);
    return m;
  }

private:
  int fWidth;
  std::vector<TLine> fBaseRows, fDataRows, fBaseCols, fDataCols, fRows, fCols;
};

// ---------------------------------------------------------------- encoding

// Steps 1 to 8: the final codeword stream and the symbol's numbers.
bool MakeCodewords(const QString& aContent, int aOptions, const TErrorCorrectionLevel& aLevel, TQRCode& aQR,
                   std::vector<std::uint8_t>& aCodewords)
{
  const int level = aLevel.Ordinal();
  aQR.ECLevel = aLevel;
  if (level < 0) {
    aQR.Failure = TQRCodeFailure::qfInvalidLevel;
    return false;
  }
  TSegment seg;
  aQR.Failure = MakeSegment(aContent, aOptions, seg);
  if (aQR.Failure != TQRCodeFailure::qfNone) return false;
  aQR.Mode = seg.mode;

  // The smallest version whose capacity holds the header and data with the
  // count width of that same version.
  int version = 0;
  for (int v = 1; v <= 40 && version == 0; ++v) {
    const int bits = 4 + CharacterCountBits(seg.mode, v) + seg.dataBits;
    if (bits <= 8 * kECBlocks[v - 1][level].DataCodewords()) version = v;
  }
  if (version == 0) {
    aQR.Failure = TQRCodeFailure::qfDataTooLong;
    return false;
  }
  const TECBlocks& ec = kECBlocks[version - 1][level];
  const int d = ec.DataCodewords(), t = ec.TotalCodewords(), b = ec.NumBlocks();
  aQR.Version = version;
  aQR.MatrixWidth = 17 + 4 * version;
  aQR.NumTotalBytes = t;
  aQR.NumDataBytes = d;
  aQR.NumECBytes = t - d;
  aQR.NumRSBlocks = b;

  std::vector<std::uint8_t> data(static_cast<std::size_t>(d), 0);
  TBitWriter out(data);
  const int countBits = CharacterCountBits(seg.mode, version);
  out.Append(ModeIndicator(seg.mode), 4);
  if (seg.count >= (1 << countBits)) {
    aQR.Failure = TQRCodeFailure::qfEncoderError;
    return false;
  }
  out.Append(static_cast<std::uint32_t>(seg.count), countBits);
  AppendData(aContent, seg, out);
  if (out.Overflow()) {
    aQR.Failure = TQRCodeFailure::qfEncoderError;
    return false;
  }
  out.Append(0, std::min(4, out.Capacity() - out.Size()));
  const int padFrom = (out.Size() + 7) / 8;
  for (int i = padFrom; i < d; ++i) data[i] = (i - padFrom) % 2 == 0 ? 236 : 17;

  // Reed-Solomon blocks; the longer blocks come last. Data and
  // error-correction codewords are interleaved block by block.
  const int longBlocks = t % b;
  const int shortData = d / b;
  const int ecPerBlock = t / b - d / b;
  aCodewords.assign(static_cast<std::size_t>(t), 0);
  const gf256::Encoder<0x11D> rs(ecPerBlock, 0, d);
  int offset = 0;
  for (int i = 0; i < b; ++i) {
    const int n = shortData + (i >= b - longBlocks ? 1 : 0);
    const std::uint8_t* blockData = data.data() + offset;
    for (int k = 0; k < n; ++k) {
      // Byte k of every block, then byte k + 1 ...; the extra byte of the
      // long blocks follows the last full round.
      const int at = k < shortData ? k * b + i : shortData * b + (i - (b - longBlocks));
      aCodewords[at] = blockData[k];
    }
    std::uint8_t ecc[gf256::kMaxEcc];
    rs.Remainder(blockData, n, ecc);
    for (int k = 0; k < ecPerBlock; ++k) aCodewords[d + k * b + i] = ecc[k];
    offset += n;
  }
  if (offset != d) {
    aQR.Failure = TQRCodeFailure::qfEncoderError;
    return false;
  }
  return true;
}

TQRCode EncodeSymbol(const QString& aContent, int aOptions, const TErrorCorrectionLevel& aLevel, int aForcedMask)
{
  TQRCode qr;
  std::vector<std::uint8_t> codewords;
  if (!MakeCodewords(aContent, aOptions, aLevel, qr, codewords)) return qr;

  TSymbol symbol(qr.Version);
  symbol.BuildFunctionPatterns();
  if (!symbol.PlaceData(codewords)) {
    qr.Failure = TQRCodeFailure::qfEncoderError;
    return qr;
  }
  TMaskedSymbol masked(symbol);
  int mask = aForcedMask;
  if (mask < 0) {
    // The lowest penalty wins, the lower pattern number on ties.
    int bestScore = 0;
    for (int m = 0; m < 8; ++m) {
      masked.Apply(aLevel.Bits, m);
      const int score = masked.Penalty();
      if (m == 0 || score < bestScore) {
        bestScore = score;
        mask = m;
      }
    }
  }
  masked.Apply(aLevel.Bits, mask);
  qr.MaskPattern = mask;
  qr.Matrix = masked.Matrix();
  return qr;
}

}  // namespace

// ---------------------------------------------------------------- public operations

int TErrorCorrectionLevel::Ordinal() const
{
  switch (Bits) {
    case 1: return 0;
    case 0: return 1;
    case 3: return 2;
    case 2: return 3;
    default: return -1;
  }
}

bool TQRCode::IsValid() const
{
  return Failure == TQRCodeFailure::qfNone && ECLevel.Ordinal() >= 0 && Version >= 1 && Version <= 40 &&
         MaskPattern >= 0 && MaskPattern <= 7 && NumDataBytes >= 0 && NumECBytes >= 0 &&
         NumDataBytes + NumECBytes == NumTotalBytes && NumRSBlocks > 0 && MatrixWidth == 17 + 4 * Version &&
         Matrix.Width == MatrixWidth && Matrix.Height == MatrixWidth &&
         Matrix.Bytes.size() == static_cast<std::size_t>(MatrixWidth) * MatrixWidth;
}

bool TMaskUtil::GetDataMaskBit(int aMaskPattern, int aX, int aY) { return MaskCondition(aMaskPattern, aX, aY); }

int TMaskUtil::Penalty(const TByteMatrix& aMatrix)
{
  const int w = aMatrix.Width;
  if (w != aMatrix.Height || w <= 0 || w > kMaxWidth || aMatrix.Bytes.size() != static_cast<std::size_t>(w) * w) return 0;
  std::vector<TLine> rows(static_cast<std::size_t>(w)), cols(static_cast<std::size_t>(w));
  for (int y = 0; y < w; ++y)
    for (int x = 0; x < w; ++x) {
      const bool dark = aMatrix.Get(x, y) == 1;
      SetBit(rows[y], x, dark);
      SetBit(cols[x], y, dark);
    }
  return LinesPenalty(rows.data(), cols.data(), w);
}

TQRCode TEncoder::Encode(const QString& aContent, int aEncodeOptions, const TErrorCorrectionLevel& aECLevel)
{
  return EncodeSymbol(aContent, aEncodeOptions, aECLevel, -1);
}

TQRCode TEncoder::EncodeWithMask(const QString& aContent, int aEncodeOptions, const TErrorCorrectionLevel& aECLevel,
                                 int aMaskPattern)
{
  if (aMaskPattern < 0 || aMaskPattern > 7) {
    TQRCode qr;
    qr.ECLevel = aECLevel;
    qr.Failure = TQRCodeFailure::qfEncoderError;
    return qr;
  }
  return EncodeSymbol(aContent, aEncodeOptions, aECLevel, aMaskPattern);
}
