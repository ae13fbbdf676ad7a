#include "items/barcode/datamatrix_encoder.h"

#include "items/barcode/gf256_reed_solomon.h"

#include <array>
#include <cstring>

namespace {

// ---------------------------------------------------------------- symbol attributes

struct TSymbolAttr {
  std::uint8_t rows, cols;          // symbol
  std::uint8_t regionRows, regionCols;  // one data region, frame excluded
  std::uint8_t regionsV, regionsH;  // data regions vertically, horizontally
  std::uint8_t mapRows, mapCols;    // mapping matrix
  std::uint16_t dataCw, eccCw;      // data and error-correction codewords
  std::uint8_t dataPerBlock, eccPerBlock, blocks;
};

// Indexed by the TECC200Size ordinal; entry 0 (automatic size) is empty.
constexpr std::array<TSymbolAttr, 31> kSymbols{{
  {},
  {10, 10, 8, 8, 1, 1, 8, 8, 3, 5, 3, 5, 1},
  {12, 12, 10, 10, 1, 1, 10, 10, 5, 7, 5, 7, 1},
  {14, 14, 12, 12, 1, 1, 12, 12, 8, 10, 8, 10, 1},
  {16, 16, 14, 14, 1, 1, 14, 14, 12, 12, 12, 12, 1},
  {18, 18, 16, 16, 1, 1, 16, 16, 18, 14, 18, 14, 1},
  {20, 20, 18, 18, 1, 1, 18, 18, 22, 18, 22, 18, 1},
  {22, 22, 20, 20, 1, 1, 20, 20, 30, 20, 30, 20, 1},
  {24, 24, 22, 22, 1, 1, 22, 22, 36, 24, 36, 24, 1},
  {26, 26, 24, 24, 1, 1, 24, 24, 44, 28, 44, 28, 1},
  {32, 32, 14, 14, 2, 2, 28, 28, 62, 36, 62, 36, 1},
  {36, 36, 16, 16, 2, 2, 32, 32, 86, 42, 86, 42, 1},
  {40, 40, 18, 18, 2, 2, 36, 36, 114, 48, 114, 48, 1},
  {44, 44, 20, 20, 2, 2, 40, 40, 144, 56, 144, 56, 1},
  {48, 48, 22, 22, 2, 2, 44, 44, 174, 68, 174, 68, 1},
  {52, 52, 24, 24, 2, 2, 48, 48, 204, 84, 102, 42, 2},
  {64, 64, 14, 14, 4, 4, 56, 56, 280, 112, 140, 56, 2},
  {72, 72, 16, 16, 4, 4, 64, 64, 368, 144, 92, 36, 4},
  {80, 80, 18, 18, 4, 4, 72, 72, 456, 192, 114, 48, 4},
  {88, 88, 20, 20, 4, 4, 80, 80, 576, 224, 144, 56, 4},
  {96, 96, 22, 22, 4, 4, 88, 88, 696, 272, 174, 68, 4},
  {104, 104, 24, 24, 4, 4, 96, 96, 816, 336, 136, 56, 6},
  {120, 120, 18, 18, 6, 6, 108, 108, 1050, 408, 175, 68, 6},
  {132, 132, 20, 20, 6, 6, 120, 120, 1304, 496, 163, 62, 8},
  // Ten blocks: 156 data codewords each, the last two 155.
  {144, 144, 22, 22, 6, 6, 132, 132, 1558, 620, 156, 62, 10},
  {8, 18, 6, 16, 1, 1, 6, 16, 5, 7, 5, 7, 1},
  {8, 32, 6, 14, 1, 2, 6, 28, 10, 11, 10, 11, 1},
  {12, 26, 10, 24, 1, 1, 10, 24, 16, 14, 16, 14, 1},
  {12, 36, 10, 16, 1, 2, 10, 32, 22, 18, 22, 18, 1},
  {16, 36, 14, 16, 1, 2, 14, 32, 32, 24, 32, 24, 1},
  {16, 48, 14, 22, 1, 2, 14, 44, 49, 28, 49, 28, 1},
}};

constexpr int kFirstSquare = 1, kLastSquare = 24, kFirstRect = 25, kLastRect = 30;
constexpr int kSize144 = static_cast<int>(TECC200Size::ecc200_144x144);
constexpr int kMaxDataCodewords = 1558;
constexpr int kMaxBase256Run = 1555;
constexpr int kMaxBlockData = 175;

constexpr bool TablesConsistent()
{
  for (int s = 1; s <= kLastRect; ++s) {
    const TSymbolAttr& a = kSymbols[s];
    if (a.regionRows * a.regionsV != a.mapRows || a.regionCols * a.regionsH != a.mapCols) return false;
    if ((a.regionRows + 2) * a.regionsV != a.rows || (a.regionCols + 2) * a.regionsH != a.cols) return false;
    if (a.eccPerBlock * a.blocks != a.eccCw || a.eccPerBlock > gf256::kMaxEcc) return false;
    if ((a.dataCw + a.blocks - 1) / a.blocks != a.dataPerBlock || a.dataPerBlock > kMaxBlockData) return false;
    const int bits = 8 * (a.dataCw + a.eccCw);
    if (bits > a.mapRows * a.mapCols || a.mapRows * a.mapCols - bits > 4) return false;
  }
  return true;
}
static_assert(TablesConsistent(), "DataMatrix symbol attribute table");

// ---------------------------------------------------------------- look-ahead test

// Encodations in the order the look-ahead test counts them.
enum Encodation : int { eASCII, eC40, eText, eX12, eEDIFACT, eBase256, eCount };

// Counter increments per byte, in twelfths so that the sums stay exact
// (0.5, 2/3, 3/4, 4.25 ... are all whole twelfths).
struct TCosts {
  std::array<std::array<std::uint8_t, eCount>, 256> add{};
  constexpr TCosts()
  {
    for (int c = 0; c < 256; ++c) {
      const bool digit = c >= '0' && c <= '9';
      const bool upper = c >= 'A' && c <= 'Z';
      const bool lower = c >= 'a' && c <= 'z';
      const bool high = c >= 128;
      auto& a = add[c];
      a[eASCII] = digit ? 6 : high ? 24 : 12;
      a[eC40] = (c == ' ' || digit || upper) ? 8 : high ? 32 : 16;
      a[eText] = (c == ' ' || digit || lower) ? 8 : high ? 32 : 16;
      a[eX12] = (c == '\r' || c == '*' || c == '>' || c == ' ' || digit || upper) ? 8 : high ? 52 : 40;
      a[eEDIFACT] = (c >= 32 && c <= 94) ? 9 : high ? 51 : 39;
      a[eBase256] = 12;
    }
  }
};
constexpr TCosts kCosts{};

// True when the look-ahead test, started at aStart with aMode as the current
// encodation, answers Base256; every other answer keeps ASCII in this encoder.
bool LookAheadIsBase256(const std::uint8_t* aData, int aLen, int aStart, Encodation aMode)
{
  constexpr int one = 12;
  int n[eCount];
  if (aMode == eASCII) {
    n[eASCII] = 0;
    n[eC40] = n[eText] = n[eX12] = n[eEDIFACT] = one;
    n[eBase256] = 15;
  } else {
    n[eASCII] = one;
    n[eC40] = n[eText] = n[eX12] = n[eEDIFACT] = 2 * one;
    n[eBase256] = 27;
    n[aMode] = 0;
  }
  auto belowOthers = [&n](int e, int plus) {
    for (int o = 0; o < eCount; ++o)
      if (o != e && !(n[e] + plus < n[o])) return false;
    return true;
  };
  for (int i = aStart;; ++i) {
    if (i >= aLen) {
      for (int& c : n) c = (c + one - 1) / one;
      bool asciiBest = true;
      for (int o = 1; o < eCount; ++o) asciiBest = asciiBest && n[eASCII] <= n[o];
      return !asciiBest && belowOthers(eBase256, 0);
    }
    const auto& add = kCosts.add[aData[i]];
    for (int e = 0; e < eCount; ++e) n[e] += add[e];
    if (i - aStart < 4) continue;
    bool ascii = true;
    for (int o = 1; o < eCount; ++o) ascii = ascii && n[eASCII] + one <= n[o];
    if (ascii) return false;
    if (n[eBase256] + one <= n[eASCII] ||
        (n[eBase256] <= n[eC40] && n[eBase256] <= n[eText] && n[eBase256] <= n[eX12] &&
         n[eBase256] <= n[eEDIFACT]))
      return true;
    if (belowOthers(eEDIFACT, one) || belowOthers(eText, one) || belowOthers(eX12, one)) return false;
    if (n[eC40] + one < n[eASCII] && n[eC40] + one < n[eBase256] && n[eC40] + one < n[eEDIFACT] &&
        n[eC40] + one < n[eText])
      return false;  // C40 or X12: both mean ASCII here
  }
}

// ---------------------------------------------------------------- codewords

// Collects codewords into a buffer of aCapacity entries; codewords beyond it
// are counted but never stored.
struct TCodewordSink {
  std::uint8_t* buf;
  int capacity;
  int count = 0;
  void Put(int aValue)
  {
    if (count < capacity) buf[count] = static_cast<std::uint8_t>(aValue);
    ++count;
  }
};

// 255-state scrambling of a Base256 field codeword at 1-based position aPos.
int Scramble255(int aValue, int aPos) { return (aValue + (149 * aPos) % 255 + 1) & 0xFF; }

// Step 1: ASCII with digit pairs and upper shift, and Base256 runs where the
// look-ahead test asks for them.
TDataMatrixError MakeCodewords(const std::uint8_t* d, int len, TCodewordSink& out)
{
  // Started from ASCII, the look-ahead test can answer Base256 only when a
  // byte of 128 or more lies ahead: below 128 each byte adds at most 1 to the
  // ASCII counter and exactly 1 to the Base256 counter, which starts 1.25
  // higher, so every decision it reaches before such a byte keeps ASCII. Past
  // the last such byte the test is skipped.
  int lastHigh = len - 1;
  while (lastHigh >= 0 && d[lastHigh] < 128) --lastHigh;
  int pos = 0;
  while (pos < len) {
    // Past the capacity the text can only fail: stop reading it, so that an
    // absurdly long text costs no more than a full symbol.
    if (out.count > out.capacity) return TDataMatrixError::dmMakeCodeword;
    const int c = d[pos];
    if (c >= '0' && c <= '9' && pos + 1 < len && d[pos + 1] >= '0' && d[pos + 1] <= '9') {
      out.Put(130 + 10 * (c - '0') + (d[pos + 1] - '0'));
      pos += 2;
      continue;
    }
    if (pos <= lastHigh && LookAheadIsBase256(d, len, pos, eASCII)) {
      out.Put(231);
      // The byte that made ASCII latch always opens the run.
      int run = 1;
      while (pos + run < len && run <= kMaxBase256Run && LookAheadIsBase256(d, len, pos + run, eBase256)) ++run;
      if (run > kMaxBase256Run) return TDataMatrixError::dmBase256Encode;
      if (run < 250) {
        out.Put(Scramble255(run, out.count + 1));
      } else {
        out.Put(Scramble255(run / 250 + 249, out.count + 1));
        out.Put(Scramble255(run % 250, out.count + 1));
      }
      for (int k = 0; k < run; ++k) out.Put(Scramble255(d[pos + k], out.count + 1));
      pos += run;
      continue;
    }
    if (c < 128) {
      out.Put(c + 1);
    } else {
      out.Put(235);
      out.Put(c - 127);
    }
    ++pos;
  }
  return TDataMatrixError::dmNone;
}

// ---------------------------------------------------------------- module placement

// The ECC 200 placement of codewords into the mapping matrix. Cells hold 0
// while free, 2 for a light and 3 for a dark module once placed.
class TPlacement {
public:
  TPlacement(int aRows, int aCols, const std::uint8_t* aCodewords, int aCount, std::uint8_t* aCells)
      : fRows(aRows), fCols(aCols), fCw(aCodewords), fCount(aCount), fCells(aCells)
  {
  }

  void Run()
  {
    int chr = 0, row = 4, col = 0;
    do {
      if (row == fRows && col == 0) Corner1(chr++);
      if (row == fRows - 2 && col == 0 && fCols % 4) Corner2(chr++);
      if (row == fRows - 2 && col == 0 && fCols % 8 == 4) Corner3(chr++);
      if (row == fRows + 4 && col == 2 && fCols % 8 == 0) Corner4(chr++);
      do {  // up and to the right
        if (row < fRows && col >= 0 && !Cell(row, col)) Utah(row, col, chr++);
        row -= 2;
        col += 2;
      } while (row >= 0 && col < fCols);
      row += 1;
      col += 3;
      do {  // down and to the left
        if (row >= 0 && col < fCols && !Cell(row, col)) Utah(row, col, chr++);
        row += 2;
        col -= 2;
      } while (row < fRows && col >= 0);
      row += 3;
      col += 1;
    } while (row < fRows || col < fCols);
    // An unfilled lower-right corner gets its fixed pattern.
    if (!Cell(fRows - 1, fCols - 1)) {
      Cell(fRows - 1, fCols - 1) = 3;
      Cell(fRows - 2, fCols - 2) = 3;
    }
  }

private:
  std::uint8_t& Cell(int r, int c) { return fCells[r * fCols + c]; }

  // Bit aBit (1 = most significant) of codeword aChr, with the wrap rules.
  void Module(int r, int c, int aChr, int aBit)
  {
    if (r < 0) {
      r += fRows;
      c += 4 - ((fRows + 4) % 8);
    }
    if (c < 0) {
      c += fCols;
      r += 4 - ((fCols + 4) % 8);
    }
    if (r < 0 || r >= fRows || c < 0 || c >= fCols) return;  // cannot happen with the symbol table
    const int value = aChr < fCount ? fCw[aChr] : 0;
    Cell(r, c) = static_cast<std::uint8_t>(2 | ((value >> (8 - aBit)) & 1));
  }

  void Utah(int r, int c, int chr)
  {
    Module(r - 2, c - 2, chr, 1);
    Module(r - 2, c - 1, chr, 2);
    Module(r - 1, c - 2, chr, 3);
    Module(r - 1, c - 1, chr, 4);
    Module(r - 1, c, chr, 5);
    Module(r, c - 2, chr, 6);
    Module(r, c - 1, chr, 7);
    Module(r, c, chr, 8);
  }
  void Corner1(int chr)
  {
    Module(fRows - 1, 0, chr, 1);
    Module(fRows - 1, 1, chr, 2);
    Module(fRows - 1, 2, chr, 3);
    Module(0, fCols - 2, chr, 4);
    Module(0, fCols - 1, chr, 5);
    Module(1, fCols - 1, chr, 6);
    Module(2, fCols - 1, chr, 7);
    Module(3, fCols - 1, chr, 8);
  }
  void Corner2(int chr)
  {
    Module(fRows - 3, 0, chr, 1);
    Module(fRows - 2, 0, chr, 2);
    Module(fRows - 1, 0, chr, 3);
    Module(0, fCols - 4, chr, 4);
    Module(0, fCols - 3, chr, 5);
    Module(0, fCols - 2, chr, 6);
    Module(0, fCols - 1, chr, 7);
    Module(1, fCols - 1, chr, 8);
  }
  void Corner3(int chr)
  {
    Module(fRows - 3, 0, chr, 1);
    Module(fRows - 2, 0, chr, 2);
    Module(fRows - 1, 0, chr, 3);
    Module(0, fCols - 2, chr, 4);
    Module(0, fCols - 1, chr, 5);
    Module(1, fCols - 1, chr, 6);
    Module(2, fCols - 1, chr, 7);
    Module(3, fCols - 1, chr, 8);
  }
  void Corner4(int chr)
  {
    Module(fRows - 1, 0, chr, 1);
    Module(fRows - 1, fCols - 1, chr, 2);
    Module(0, fCols - 3, chr, 3);
    Module(0, fCols - 2, chr, 4);
    Module(0, fCols - 1, chr, 5);
    Module(1, fCols - 3, chr, 6);
    Module(1, fCols - 2, chr, 7);
    Module(1, fCols - 1, chr, 8);
  }

  int fRows, fCols;
  const std::uint8_t* fCw;
  int fCount;
  std::uint8_t* fCells;
};

}  // namespace

QString TDataMatrixResult::ErrorMessage() const
{
  switch (Error) {
    case TDataMatrixError::dmMakeCodeword: return QStringLiteral("MakeCodeword Error");
    case TDataMatrixError::dmBase256Encode: return QStringLiteral("Base256_Encode Error");
    case TDataMatrixError::dmNone: break;
  }
  return {};
}

TDataMatrixResult EncodeDataMatrix(const QByteArray& aData, TECC200Size aSize, TECC200Shape aShape)
{
  TDataMatrixResult result;
  const int sizeOrd = static_cast<int>(aSize);
  const int shapeOrd = static_cast<int>(aShape);
  if (sizeOrd > kLastRect || shapeOrd > static_cast<int>(TECC200Shape::ecc200_Rectangle)) {
    result.Error = TDataMatrixError::dmMakeCodeword;
    return result;
  }

  // The largest capacity this call can use bounds the codeword buffer.
  int first = kFirstSquare, last = kLastSquare;
  if (aSize != TECC200Size::ecc200_Autosize) {
    first = last = sizeOrd;
  } else if (aShape == TECC200Shape::ecc200_Rectangle) {
    first = kFirstRect;
    last = kLastRect;
  }
  const int capacity = kSymbols[last].dataCw;

  // 1. Codewords.
  std::array<std::uint8_t, kMaxDataCodewords> data;
  TCodewordSink sink{data.data(), capacity};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(aData.constData());
  result.Error = MakeCodewords(bytes, static_cast<int>(aData.size()), sink);
  if (!result.Ok()) return result;

  // 2. Symbol choice and padding.
  int size = first;
  while (size < last && kSymbols[size].dataCw < sink.count) ++size;
  if (kSymbols[size].dataCw < sink.count) {
    result.Error = TDataMatrixError::dmMakeCodeword;
    return result;
  }
  const TSymbolAttr& sym = kSymbols[size];
  for (int p = sink.count; p < sym.dataCw; ++p) {
    if (p == sink.count) {
      data[p] = 129;
    } else {
      int v = 129 + (149 * (p + 1)) % 253 + 1;
      if (v > 254) v -= 254;
      data[p] = static_cast<std::uint8_t>(v);
    }
  }

  // 3. Error correction, blocks interleaved codeword by codeword.
  const int total = sym.dataCw + sym.eccCw;
  result.Codewords.resize(static_cast<std::size_t>(total));
  std::uint8_t* cw = result.Codewords.data();
  std::memcpy(cw, data.data(), sym.dataCw);
  const gf256::Encoder<0x12D> rs(sym.eccPerBlock, 1, sym.dataCw);
  for (int b = 0; b < sym.blocks; ++b) {
    std::uint8_t block[kMaxBlockData];
    int n = 0;
    for (int j = b; j < sym.dataCw; j += sym.blocks) block[n++] = data[j];
    std::uint8_t ecc[gf256::kMaxEcc];
    rs.Remainder(block, n, ecc);
    // Readers take the error-correction codewords of the 144 x 144 symbol
    // rotated by two blocks (those of the two short blocks first); laid out
    // plainly, that symbol does not scan.
    const int slot = size == kSize144 ? (b + 2) % sym.blocks : b;
    for (int t = 0; t < sym.eccPerBlock; ++t) cw[sym.dataCw + slot + t * sym.blocks] = ecc[t];
  }

  // 4. Module placement into the mapping matrix.
  std::vector<std::uint8_t> mapping(static_cast<std::size_t>(sym.mapRows) * sym.mapCols, 0);
  TPlacement(sym.mapRows, sym.mapCols, cw, total, mapping.data()).Run();

  // 5. Symbol assembly: each data region inside its one-module frame.
  result.Rows = sym.rows;
  result.Columns = sym.cols;
  result.Size = static_cast<TECC200Size>(size);
  result.Matrix.assign(static_cast<std::size_t>(sym.rows) * sym.cols, 0);
  std::uint8_t* m = result.Matrix.data();
  const int regionH = sym.regionRows + 2, regionW = sym.regionCols + 2;
  for (int rv = 0; rv < sym.regionsV; ++rv) {
    const int top = rv * regionH, bottom = top + regionH - 1;
    for (int c = 0; c < sym.cols; ++c) {
      m[top * sym.cols + c] = (c % 2 == 0) ? 1 : 0;
      m[bottom * sym.cols + c] = 1;
    }
    for (int rh = 0; rh < sym.regionsH; ++rh) {
      const int left = rh * regionW, right = left + regionW - 1;
      for (int r = top; r <= bottom; ++r) {
        m[r * sym.cols + left] = 1;
        if (r != bottom) m[r * sym.cols + right] = ((r - top) % 2 == 1) ? 1 : 0;
      }
      for (int r = 0; r < sym.regionRows; ++r) {
        const std::uint8_t* src = &mapping[static_cast<std::size_t>(rv * sym.regionRows + r) * sym.mapCols +
                                           rh * sym.regionCols];
        std::uint8_t* dst = &m[(top + 1 + r) * sym.cols + left + 1];
        for (int c = 0; c < sym.regionCols; ++c) dst[c] = src[c] & 1;
      }
    }
  }
  return result;
}
