#include "items/barcode/pdf417_encoder.h"

#include "items/barcode/pdf417_tables.h"

#include <algorithm>
#include <cstring>

namespace {

// ---------------------------------------------------------------- constants

constexpr int kMod = 929;
constexpr std::uint16_t kLatchText = 900;
constexpr std::uint16_t kLatchNumeric = 902;
constexpr std::uint16_t kShiftByte = 913;
constexpr std::uint16_t kEciUser = 925;
constexpr std::uint16_t kEciGeneral = 926;
constexpr std::uint16_t kEciCharset = 927;

// The smallest error correction has 2 codewords, so no symbol holds more
// than 926 slots of descriptor and data.
constexpr int kMaxUsed = TPDF417::kMaxCodeWords - 2;

// A text segment ends, and a numeric one starts, at a run of this many digits.
constexpr int kNumericRun = 14;
constexpr int kNumericGroup = 44;

constexpr std::uint32_t kStartPattern = 0b11111111010101000;   // 17 modules
constexpr std::uint32_t kStopPattern = 0b111111101000101001;   // 18 modules

// ---------------------------------------------------------------- text compaction table

enum SubMode : std::uint8_t { smAlpha = 0, smLower = 1, smMixed = 2, smPunct = 3 };
constexpr std::uint8_t Flag(SubMode aMode) { return static_cast<std::uint8_t>(1u << aMode); }

struct TextEntry {
  std::int16_t value = -1;   // the same in every sub-mode that holds the character
  std::uint8_t modes = 0;    // Flag() bits
};

struct TextTable {
  TextEntry e[128];
};

constexpr TextTable MakeTextTable()
{
  TextTable t{};
  auto add = [&t](const char* aChars, SubMode aMode) {
    for (int v = 0; aChars[v] != 0; ++v) {
      if (aChars[v] == '\x01') continue;  // a value this sub-mode leaves unused
      TextEntry& e = t.e[static_cast<unsigned char>(aChars[v])];
      e.value = static_cast<std::int16_t>(v);
      e.modes = static_cast<std::uint8_t>(e.modes | Flag(aMode));
    }
  };
  add("ABCDEFGHIJKLMNOPQRSTUVWXYZ ", smAlpha);
  add("abcdefghijklmnopqrstuvwxyz ", smLower);
  add("0123456789&\r\t,:#-.$/+%*=^\x01 ", smMixed);
  add(";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'", smPunct);
  return t;
}
constexpr TextTable kText = MakeTextTable();

// ---------------------------------------------------------------- Reed-Solomon generators

// Coefficients a0 .. a(k-1) of (x - 3)(x - 3^2)...(x - 3^k) mod 929 for
// k = 2, 4, ... 512, stored negated (929 - aj) so the encoder only adds.
// The block of k starts at index k - 2.
struct Generators {
  std::uint16_t c[1022];
};

constexpr Generators MakeGenerators()
{
  Generators g{};
  for (int k = 2; k <= 512; k *= 2) {
    std::uint32_t poly[513] = {};
    poly[0] = 1;
    std::uint32_t root = 1;
    for (int i = 1; i <= k; ++i) {
      root = root * 3 % kMod;
      // poly := poly * (x - root)
      for (int j = i; j >= 1; --j)
        poly[j] = (poly[j - 1] + kMod - poly[j] * root % kMod) % kMod;
      poly[0] = (kMod - poly[0] * root % kMod) % kMod;
    }
    for (int j = 0; j < k; ++j) g.c[k - 2 + j] = static_cast<std::uint16_t>((kMod - poly[j]) % kMod);
  }
  return g;
}
constexpr Generators kGenerators = MakeGenerators();

// ---------------------------------------------------------------- layout

// The eight modules of every byte value, leftmost from bit 7, one per byte.
struct ByteModules {
  std::uint8_t m[256][8];
};

constexpr ByteModules MakeByteModules()
{
  ByteModules t{};
  for (int v = 0; v < 256; ++v)
    for (int b = 0; b < 8; ++b) t.m[v][b] = static_cast<std::uint8_t>((v >> (7 - b)) & 1);
  return t;
}
constexpr ByteModules kByteModules = MakeByteModules();

// ---------------------------------------------------------------- codeword writer

class Writer {
public:
  Writer(TCodeWords& aWords) : fWords(aWords) {}

  void Put(std::uint16_t aWord) noexcept
  {
    if (fPos >= kMaxUsed) {
      fFull = true;
      return;
    }
    fWords[static_cast<std::size_t>(fPos++)] = aWord;
  }
  int Pos() const noexcept { return fPos; }
  bool Full() const noexcept { return fFull; }

private:
  TCodeWords& fWords;
  int fPos = 1;
  bool fFull = false;
};

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Consecutive digits from aPos, counted up to aCap.
int DigitRun(const char* s, int n, int aPos, int aCap) noexcept
{
  int k = 0;
  while (aPos + k < n && k < aCap && IsDigit(s[aPos + k])) ++k;
  return k;
}

// ---------------------------------------------------------------- numeric compaction

// One group of up to 44 digits, with a 1 put in front, written in base 900,
// most significant codeword first.
void NumericGroup(const char* aDigits, int aCount, Writer& w)
{
  std::uint32_t limbs[16];  // base 900, least significant first; 10^45 < 900^16
  int used = 1;
  limbs[0] = 1;
  int i = 0;
  while (i < aCount) {
    const int take = std::min(3, aCount - i);
    std::uint32_t scale = 1, carry = 0;
    for (int j = 0; j < take; ++j) {
      scale *= 10;
      carry = carry * 10 + static_cast<std::uint32_t>(aDigits[i + j] - '0');
    }
    i += take;
    for (int j = 0; j < used; ++j) {
      const std::uint32_t v = limbs[j] * scale + carry;
      limbs[j] = v % 900;
      carry = v / 900;
    }
    while (carry) {
      limbs[used++] = carry % 900;
      carry /= 900;
    }
  }
  for (int j = used - 1; j >= 0; --j) w.Put(static_cast<std::uint16_t>(limbs[j]));
}

void NumericSegment(const char* aDigits, int aCount, Writer& w)
{
  w.Put(kLatchNumeric);
  for (int i = 0; i < aCount && !w.Full(); i += kNumericGroup)
    NumericGroup(aDigits + i, std::min(kNumericGroup, aCount - i), w);
}

// ---------------------------------------------------------------- escapes

enum class ItemKind { Char, Raw, Eci, Error };

struct Item {
  ItemKind kind = ItemKind::Char;
  int value = 0;     // character code, raw codeword or ECI number
  int consumed = 1;
  TPDF417Error error = TPDF417Error::peNone;
};

// The value of aCount characters in base aBase, or -1 when one is no digit.
int Number(const char* s, int aCount, int aBase) noexcept
{
  int v = 0;
  for (int i = 0; i < aCount; ++i) {
    const char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (aBase == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (aBase == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return -1;
    v = v * aBase + d;
  }
  return v;
}

// Reads the character or escape at aPos. An escape is recognised by the
// character after the backslash and only when all its characters are there;
// otherwise the backslash is an ordinary character.
Item ReadItem(const char* s, int n, int aPos) noexcept
{
  Item it;
  const char c = s[aPos];
  it.value = static_cast<unsigned char>(c);
  if (c != '\\' || aPos + 1 >= n) return it;
  const char e = s[aPos + 1];
  const int left = n - aPos;  // characters from the backslash on
  if (e == '\\') {
    it.consumed = 2;
  } else if (IsDigit(e) && left >= 4) {
    // A character code. A malformed number or a code above 255 has no
    // character to stand for: an error rather than a guess.
    it.consumed = 4;
    it.value = Number(s + aPos + 1, 3, 10);
    if (it.value < 0 || it.value > 255) {
      it.kind = ItemKind::Error;
      it.error = TPDF417Error::peBadEscape;
    }
  } else if ((e == 'C' || e == 'c') && left >= 5) {
    // A raw codeword; a malformed number gives 0. Codewords end at 928.
    it.consumed = 5;
    it.kind = ItemKind::Raw;
    it.value = std::max(0, Number(s + aPos + 2, 3, 10));
    if (it.value >= kMod) {
      it.kind = ItemKind::Error;
      it.error = TPDF417Error::peBadCodeword;
    }
  } else if ((e == 'X' || e == 'x') && left >= 4) {
    it.consumed = 4;
    it.value = Number(s + aPos + 2, 2, 16);
    if (it.value < 0) {
      it.kind = ItemKind::Error;
      it.error = TPDF417Error::peBadEscape;
    }
  } else if ((e == 'G' || e == 'g') && left >= 8) {
    it.consumed = 8;
    it.kind = ItemKind::Eci;
    it.value = Number(s + aPos + 2, 6, 10);
    if (it.value < 0 || it.value >= 811800) {
      it.kind = ItemKind::Error;
      it.error = TPDF417Error::peBadEscape;
    }
  }
  return it;
}

// ---------------------------------------------------------------- text compaction

class TextCompactor {
public:
  explicit TextCompactor(Writer& w) : fW(w) {}

  void Half(int aValue) noexcept
  {
    if (fHalf < 0) {
      fHalf = aValue;
    } else {
      fW.Put(static_cast<std::uint16_t>(30 * fHalf + aValue));
      fHalf = -1;
    }
  }

  // Completes a waiting first half before a codeword that stands alone. In
  // punctuation 29 is the latch to alpha, and a reader follows it.
  void Flush() noexcept
  {
    if (fHalf < 0) return;
    Half(29);
    if (fMode == smPunct) fMode = smAlpha;
  }

  void Raw(std::uint16_t aWord) noexcept
  {
    Flush();
    fW.Put(aWord);
  }

  void Eci(int n) noexcept
  {
    Flush();
    if (n < 900) {
      fW.Put(kEciCharset);
      fW.Put(static_cast<std::uint16_t>(n));
    } else if (n < 810900) {
      fW.Put(kEciGeneral);
      fW.Put(static_cast<std::uint16_t>(n / 900 - 1));
      fW.Put(static_cast<std::uint16_t>(n % 900));
    } else {
      fW.Put(kEciUser);
      fW.Put(static_cast<std::uint16_t>(n - 810900));
    }
  }

  // A character with a text value; aShift tells whether the look-ahead
  // character allows a one-character shift.
  void Char(const TextEntry& aEntry, bool aShift) noexcept
  {
    if (aEntry.modes & Flag(fMode)) {
      Half(aEntry.value);
      return;
    }
    const SubMode to = (aEntry.modes & Flag(smAlpha))   ? smAlpha
                       : (aEntry.modes & Flag(smLower)) ? smLower
                       : (aEntry.modes & Flag(smMixed)) ? smMixed
                                                        : smPunct;
    switch (fMode) {
      case smAlpha:
        if (to == smLower) { Half(27); fMode = smLower; }
        else if (to == smMixed) { Half(28); fMode = smMixed; }
        else if (aShift) { Half(29); }
        else { Half(28); Half(25); fMode = smPunct; }
        break;
      case smLower:
        if (to == smAlpha) {
          if (aShift) Half(27);
          else { Half(28); Half(28); fMode = smAlpha; }
        } else if (to == smMixed) { Half(28); fMode = smMixed; }
        else if (aShift) { Half(29); }
        else { Half(28); Half(25); fMode = smPunct; }
        break;
      case smMixed:
        if (to == smAlpha) { Half(28); fMode = smAlpha; }
        else if (to == smLower) { Half(27); fMode = smLower; }
        else if (aShift) { Half(29); }
        else { Half(25); fMode = smPunct; }
        break;
      case smPunct:
        Half(29);
        if (to == smLower) Half(27);
        else if (to == smMixed) Half(28);
        fMode = to;
        break;
    }
    Half(aEntry.value);
  }

  // A character without a text value goes through the one-byte shift.
  void Byte(int aValue) noexcept
  {
    Raw(kShiftByte);
    fW.Put(static_cast<std::uint16_t>(aValue));
  }

  SubMode Mode() const noexcept { return fMode; }

private:
  Writer& fW;
  SubMode fMode = smAlpha;
  int fHalf = -1;
};

// Compacts the text segment that starts at aPos; answers where it ended.
int TextSegment(const char* s, int n, int aPos, Writer& w, TPDF417Error& aError)
{
  TextCompactor tc(w);
  int i = aPos;
  while (i < n && !w.Full()) {
    const Item it = ReadItem(s, n, i);
    i += it.consumed;
    switch (it.kind) {
      case ItemKind::Error:
        aError = it.error;
        return n;
      case ItemKind::Raw:
        tc.Raw(static_cast<std::uint16_t>(it.value));
        break;
      case ItemKind::Eci:
        tc.Eci(it.value);
        break;
      case ItemKind::Char: {
        const TextEntry* e = it.value < 128 ? &kText.e[it.value] : nullptr;
        if (e == nullptr || e->value < 0) {
          tc.Byte(it.value);
          break;
        }
        // The look-ahead is the character after the next unread one.
        const int look = i + 1;
        bool shift = true;
        if (look < n) {
          const unsigned char lc = static_cast<unsigned char>(s[look]);
          shift = lc < 128 && (kText.e[lc].modes & Flag(tc.Mode())) != 0;
        }
        tc.Char(*e, shift);
        break;
      }
    }
    if (i < n && DigitRun(s, n, i, kNumericRun) >= kNumericRun) break;
  }
  tc.Flush();
  return i;
}

}  // namespace

// ---------------------------------------------------------------- TPDF417

QByteArray TPDF417::GetValid(QByteArrayView fCode)
{
  QByteArray out;
  out.reserve(fCode.size());
  for (const char c : fCode)
    if (c >= 32 && c <= 126) out.append(c);
  return out;
}

TPDF417Error TPDF417::Encode(TCodeWords& aWords, QByteArrayView aCode, int& aUsedCWords)
{
  aUsedCWords = 1;
  const QByteArray text = GetValid(aCode);
  if (text.isEmpty()) return TPDF417Error::peEmpty;

  const char* s = text.constData();
  const int n = static_cast<int>(text.size());
  Writer w(aWords);
  TPDF417Error error = TPDF417Error::peNone;
  int i = 0;
  bool first = true;
  while (i < n && !w.Full() && error == TPDF417Error::peNone) {
    const int run = DigitRun(s, n, i, n);
    if (run >= kNumericRun) {
      NumericSegment(s + i, run, w);
      i += run;
    } else {
      if (!first) w.Put(kLatchText);
      i = TextSegment(s, n, i, w, error);
    }
    first = false;
  }
  aUsedCWords = w.Pos();
  if (error != TPDF417Error::peNone) return error;
  return w.Full() ? TPDF417Error::peTooLong : TPDF417Error::peNone;
}

int TPDF417::GetCorrecLevel(TZORPdf417CorrectionLevel aCorrecL, int aUsedCWords) noexcept
{
  const int ord = static_cast<int>(aCorrecL);
  if (ord <= 8) return ord;
  if (aUsedCWords <= 40) return 2;
  if (aUsedCWords <= 160) return 3;
  if (aUsedCWords <= 320) return 4;
  return 5;
}

TPDF417Error TPDF417::AdjustSize(std::uint16_t& fXCount, std::uint16_t& fYCount, int fNumErrorCWords,
                                 int fUsedCWords, int fCols, int fRows) noexcept
{
  if (fCols < 0 || fCols > 30 || fRows < 0 || fRows > 90 || (fRows > 0 && fRows < 3))
    return TPDF417Error::peBadSize;
  if (fUsedCWords + fNumErrorCWords > kMaxCodeWords) return TPDF417Error::peTooLong;
  const auto capacity = [fNumErrorCWords](int x, int y) { return x * y - fNumErrorCWords; };

  int x = fCols, y = fRows;
  if (fCols > 0 && fRows > 0) {
    if (x * y > kMaxCodeWords) return TPDF417Error::peBadSize;
    if (capacity(x, y) < fUsedCWords) return TPDF417Error::peSizeTooSmall;
  } else if (fRows > 0) {
    for (x = 1; x < 30 && capacity(x, y) <= fUsedCWords; ++x) {}
    if (capacity(x, y) <= fUsedCWords || x * y > kMaxCodeWords) return TPDF417Error::peSizeTooSmall;
  } else if (fCols > 0) {
    for (y = 3; y < 90 && capacity(x, y) <= fUsedCWords; ++y) {}
    if (capacity(x, y) <= fUsedCWords || x * y > kMaxCodeWords) return TPDF417Error::peSizeTooSmall;
  } else {
    x = 1;
    y = 3;
    while (capacity(x, y) < fUsedCWords && (y < 90 || x < 30)) {
      if (y < 90) ++y;
      if (x < 30 && capacity(x, y) < fUsedCWords) ++x;
    }
    // With descriptor, data and error correction within 928 codewords the
    // search always ends on a symbol of at most 928 codewords.
    if (capacity(x, y) < fUsedCWords || x * y > kMaxCodeWords) return TPDF417Error::peTooLong;
  }
  fXCount = static_cast<std::uint16_t>(x);
  fYCount = static_cast<std::uint16_t>(y);
  return TPDF417Error::peNone;
}

bool TPDF417::CalculateECC(std::span<std::uint16_t> aWords, int NumCodewords, int ECCLen) noexcept
{
  if (ECCLen < 2 || ECCLen > 512 || (ECCLen & (ECCLen - 1)) != 0 || NumCodewords < 0 ||
      NumCodewords + ECCLen > kMaxCodeWords ||
      static_cast<std::size_t>(NumCodewords) + static_cast<std::size_t>(ECCLen) > aWords.size())
    return false;
  const std::uint16_t* a = &kGenerators.c[ECCLen - 2];
  const int k = ECCLen;
  // The k registers are a window r[base .. base + k - 1] that slides one slot
  // down per codeword, so the division step is a plain multiply-add. The
  // registers are reduced only when read: each holds at most k products below
  // 929 * 929, which a 32-bit word keeps.
  std::array<std::uint32_t, TPDF417::kMaxCodeWords + 512 + 1> r;
  int base = NumCodewords;
  std::fill_n(r.begin() + base, k, 0u);
  for (int i = 0; i < NumCodewords; ++i) {
    const std::uint32_t t = (aWords[static_cast<std::size_t>(i)] + r[static_cast<std::size_t>(base + k - 1)]) % kMod;
    std::uint32_t* e = r.data() + --base;
    e[0] = 0;
    for (int j = 0; j < k; ++j) e[j] += t * a[j];
  }
  std::uint16_t* out = aWords.data() + NumCodewords;
  const std::uint32_t* e = r.data() + base;
  for (int j = k - 1; j >= 0; --j) *out++ = static_cast<std::uint16_t>((kMod - e[j] % kMod) % kMod);
  return true;
}

std::vector<std::uint8_t> TPDF417::Layout(std::span<const std::uint16_t> aWords, int aCols, int aRows,
                                          int aLevel, bool aTruncated)
{
  std::vector<std::uint8_t> modules;
  if (aCols < 1 || aCols > 30 || aRows < 3 || aRows > 90 || aLevel < 0 || aLevel > 8 ||
      aWords.size() < static_cast<std::size_t>(aCols) * static_cast<std::size_t>(aRows))
    return modules;
  for (std::size_t i = 0; i < static_cast<std::size_t>(aCols * aRows); ++i)
    if (aWords[i] >= kMod) return modules;

  const int width = RowModules(aCols, aTruncated);
  modules.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(aRows));
  std::uint8_t* p = modules.data();
  // Eight modules at a time from a table of every byte spelled out.
  const auto put = [&p](std::uint32_t aBits, int aCount) {
    int b = aCount;
    for (; b >= 8; b -= 8) {
      std::memcpy(p, &kByteModules.m[(aBits >> (b - 8)) & 0xFFu], 8);
      p += 8;
    }
    while (b > 0) *p++ = static_cast<std::uint8_t>((aBits >> --b) & 1u);
  };
  const int rowsDiv = (aRows - 1) / 3;
  const int rowsMod = (aRows - 1) % 3 + 3 * aLevel;
  for (int r = 0; r < aRows; ++r) {
    const int cluster = r % 3;
    const std::uint32_t* table = pdf417::kClusterPatterns[cluster];
    const int base = 30 * (r / 3);
    int left = 0, right = 0;
    switch (cluster) {
      case 0: left = base + rowsDiv; right = base + aCols - 1; break;
      case 1: left = base + rowsMod; right = base + rowsDiv; break;
      default: left = base + aCols - 1; right = base + rowsMod; break;
    }
    put(kStartPattern, 17);
    put(table[left], 17);
    const std::uint16_t* row = aWords.data() + static_cast<std::size_t>(r) * aCols;
    for (int c = 0; c < aCols; ++c) put(table[row[c]], 17);
    if (aTruncated) {
      put(1, 1);
    } else {
      put(table[right], 17);
      put(kStopPattern, 18);
    }
  }
  return modules;
}

TPDF417Symbol TPDF417::EncodeSymbol(QByteArrayView aCode, TZORPdf417CorrectionLevel aLevel, int aCols, int aRows,
                                    bool aTruncated)
{
  TPDF417Symbol sym;
  TCodeWords words;  // Encode writes from slot 1 on; the pads follow below
  sym.fError = Encode(words, aCode, sym.fUsedCWords);
  if (!sym.Ok()) return sym;

  const int level = GetCorrecLevel(aLevel, sym.fUsedCWords);
  const int ecc = 1 << (level + 1);
  std::uint16_t x = 0, y = 0;
  sym.fError = AdjustSize(x, y, ecc, sym.fUsedCWords, aCols, aRows);
  if (!sym.Ok()) return sym;

  const int data = x * y - ecc;
  words[0] = static_cast<std::uint16_t>(data);
  std::fill(words.begin() + sym.fUsedCWords, words.begin() + data, kLatchText);  // the pad codeword
  CalculateECC(words, data, ecc);

  sym.fErrorLevel = level;
  sym.fNumErrorCWords = ecc;
  sym.fColumns = x;
  sym.fRows = y;
  sym.fTruncated = aTruncated;
  sym.fCodeWords.assign(words.begin(), words.begin() + x * y);
  sym.fRowModules = RowModules(x, aTruncated);
  sym.fModules = Layout(sym.fCodeWords, x, y, level, aTruncated);
  return sym;
}

QString TPDF417::ErrorText(TPDF417Error aError)
{
  switch (aError) {
    case TPDF417Error::peNone: return {};
    case TPDF417Error::peEmpty: return QStringLiteral("The code has no character to encode");
    case TPDF417Error::peBadCodeword: return QStringLiteral("A codeword escape is above 928");
    case TPDF417Error::peBadEscape: return QStringLiteral("The code holds a malformed escape");
    case TPDF417Error::peTooLong: return QStringLiteral("The code is too long for a PDF417 symbol");
    case TPDF417Error::peBadSize: return QStringLiteral("The row or column count is out of range");
    case TPDF417Error::peSizeTooSmall: return QStringLiteral("The code does not fit the set rows and columns");
  }
  return {};
}
