/*
 * Checks the Data Matrix encoder against three references: codewords calculated by hand, a
 * zxing-cpp read-back, and symbols that dmtxwrite builds from the same input. Each test calls
 * EncodeDataMatrix and inspects the result's error, size, codewords or module matrix. For a
 * read-back, the modules are copied into rows, rendered as a picture and decoded, and the decoded
 * bytes are compared with the input. For dmtxwrite, the helpers turn its picture or codeword list
 * into the same form as our result. The tests share no state; the tables rely on the ordinals of
 * the size enum.
 */
#include "items/barcode/datamatrix_encoder.h"

#include "support/external_tool.h"
#include "support/barcode_oracle.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>

namespace {

using S = TECC200Size;

std::vector<std::vector<bool>> Rows(const TDataMatrixResult& aSymbol)
{
  std::vector<std::vector<bool>> rows(aSymbol.Rows, std::vector<bool>(aSymbol.Columns));
  for (int r = 0; r < aSymbol.Rows; ++r)
    for (int c = 0; c < aSymbol.Columns; ++c) rows[r][c] = aSymbol.Dark(r, c);
  return rows;
}

std::optional<oracle::Decoded> Decode(const TDataMatrixResult& aSymbol)
{
  return oracle::Decode(oracle::RenderMatrix(Rows(aSymbol), 4, 2), "DataMatrix");
}

// The length is passed explicitly, so zero bytes inside the data survive and the comparison with
// the input covers the full length.
QByteArray Bytes(const std::vector<std::uint8_t>& aBytes)
{
  return QByteArray(reinterpret_cast<const char*>(aBytes.data()), static_cast<qsizetype>(aBytes.size()));
}

// Returns the first aCount codewords. The caller must keep aCount within Codewords.size(), because
// the iterator range is not checked. Data codewords come first, so a count up to the symbol's data
// capacity leaves out the error correction.
std::vector<std::uint8_t> DataCodewords(const TDataMatrixResult& aSymbol, int aCount)
{
  return {aSymbol.Codewords.begin(), aSymbol.Codewords.begin() + aCount};
}

QByteArray AllBytes()
{
  QByteArray b;
  // The counter is an int because an 8-bit one would wrap before reaching 256. Appending single
  // chars keeps the zero byte, which a C string literal would end at.
  for (int i = 0; i < 256; ++i) b += static_cast<char>(i);
  return b;
}

}  // namespace

// Codewords worked out by hand: digit pairs, the upper shift, pads and their
// 253-state scrambling, and the smallest symbol that holds them.
TEST(DataMatrixEncoder, CodewordsAndSizeOfSmallInputs)
{
  // No data leaves all three data codewords of the 10x10 to padding: a plain 129, then for p = 2
  // 129 + 45 + 1 = 175, and for p = 3 129 + 194 + 1 = 324, less 254 = 70.
  const TDataMatrixResult empty = EncodeDataMatrix("");
  ASSERT_TRUE(empty.Ok());
  EXPECT_EQ(empty.Size, S::ecc200_10x10);
  // 129, then 129 + (149 p mod 253) + 1 less 254 for p = 2, 3.
  EXPECT_EQ(DataCodewords(empty, 3), (std::vector<std::uint8_t>{129, 175, 70}));

  // A digit pair is its value plus 130: 12, 34 and 56 give 142, 164 and 186. They fill the 10x10
  // exactly, so no pad follows.
  const TDataMatrixResult digits = EncodeDataMatrix("123456");
  EXPECT_EQ(digits.Size, S::ecc200_10x10);
  EXPECT_EQ(DataCodewords(digits, 3), (std::vector<std::uint8_t>{142, 164, 186}));

  // A single high byte stays in ASCII: upper shift 235, then 200 - 128 + 1 = 73.
  const TDataMatrixResult high = EncodeDataMatrix("\xC8");
  EXPECT_EQ(DataCodewords(high, 2), (std::vector<std::uint8_t>{235, 73}));

  // Letters cost one codeword each, so these sit around the capacities 3, 5 and 8: ABC fills the
  // 10x10, ABCD needs the next size, and seven letters need the 14x14. Six letters are one too
  // many for the 8x18 with its 5 codewords, so the rectangle becomes 8x32.
  EXPECT_EQ(EncodeDataMatrix("ABC").Size, S::ecc200_10x10);
  EXPECT_EQ(EncodeDataMatrix("ABCD").Size, S::ecc200_12x12);
  EXPECT_EQ(EncodeDataMatrix("DMatrix").Size, S::ecc200_14x14);
  const TDataMatrixResult rect = EncodeDataMatrix("ABCDEF", S::ecc200_Autosize, TECC200Shape::ecc200_Rectangle);
  EXPECT_EQ(rect.Size, S::ecc200_8x32);
  EXPECT_EQ(rect.Rows, 8);
  EXPECT_EQ(rect.Columns, 32);
}

// A run of bytes that the look-ahead test sends to Base256: latch 231, the
// length scrambled at position 2, then the scrambled bytes.
TEST(DataMatrixEncoder, HighBytesGoToBase256)
{
  // The scrambling adds (149 p mod 255) + 1, modulo 256, at codeword position p. Length 3 at p = 2
  // gives 3 + 44 = 47; byte 200 at p = 3 gives 200 + 193 - 256 = 137; then 201 + 87 - 256 = 32 and
  // 202 + 236 - 256 = 182.
  const TDataMatrixResult s = EncodeDataMatrix("\xC8\xC9\xCA");
  ASSERT_TRUE(s.Ok());
  EXPECT_EQ(DataCodewords(s, 5), (std::vector<std::uint8_t>{231, 47, 137, 32, 182}));
}

TEST(DataMatrixEncoder, FailuresGiveNoSymbol)
{
  struct Case {
    const char* name;
    QByteArray data;
    S size;
    TECC200Shape shape;
    TDataMatrixError error;
  };
  const auto sq = TECC200Shape::ecc200_Square;
  const auto rect = TECC200Shape::ecc200_Rectangle;
  // Several rows miss by a single codeword. 3117 digits are 1558 pairs and a lone digit, 1559
  // against the 1558 of the largest symbol; 1234567 needs 4 where the 10x10 holds 3; 99 digits
  // need 50 where the 16x48 holds 49. Size ordinal 31 is one past the last size.
  const std::vector<Case> cases = {
    {"1559 codewords of digit pairs", QByteArray(3117, '5'), S::ecc200_Autosize, sq, TDataMatrixError::dmMakeCodeword},
    {"1559 letters", QByteArray(1559, 'x'), S::ecc200_Autosize, sq, TDataMatrixError::dmMakeCodeword},
    // Digit pairs and upper shifts stay ASCII: 6000 codewords, past any buffer
    // sized for the largest symbol.
    {"upper shifts far past capacity", QByteArray("1234\xC8").repeated(1500), S::ecc200_Autosize, sq,
     TDataMatrixError::dmMakeCodeword},
    {"Base256 run over 1555 bytes", QByteArray(1600, '\xC8'), S::ecc200_Autosize, sq,
     TDataMatrixError::dmBase256Encode},
    {"fixed 10x10 too small", "1234567", S::ecc200_10x10, sq, TDataMatrixError::dmMakeCodeword},
    {"fixed 16x48 too small", QByteArray(99, '1'), S::ecc200_16x48, sq, TDataMatrixError::dmMakeCodeword},
    {"rectangles hold 49 codewords", QByteArray(99, '1'), S::ecc200_Autosize, rect, TDataMatrixError::dmMakeCodeword},
    {"size ordinal 31", "A", static_cast<S>(31), sq, TDataMatrixError::dmMakeCodeword},
    {"shape ordinal 2", "A", S::ecc200_Autosize, static_cast<TECC200Shape>(2), TDataMatrixError::dmMakeCodeword},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDataMatrixResult r = EncodeDataMatrix(c.data, c.size, c.shape);
    // A failure must also leave the matrix empty and the row count zero, so no partly built symbol
    // comes back with the error.
    EXPECT_EQ(r.Error, c.error);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(r.Matrix.empty());
    EXPECT_EQ(r.Rows, 0);
  }
  EXPECT_EQ(EncodeDataMatrix(QByteArray(1600, '\xC8')).ErrorMessage(), "Base256_Encode Error");
  EXPECT_EQ(EncodeDataMatrix(QByteArray(3117, '5')).ErrorMessage(), "MakeCodeword Error");
  // The other side of the limit: 3116 digits are exactly 1558 pairs and must still fit.
  EXPECT_TRUE(EncodeDataMatrix(QByteArray(3116, '5')).Ok());
}

// Every symbol of the table is read back by zxing-cpp, byte for byte.
TEST(DataMatrixEncoder, TableOfSymbolsDecodesToTheInput)
{
  REQUIRE_DECODER();
  struct Case {
    const char* name;
    QByteArray data;
    S size;
    TECC200Shape shape;
    S expected;  // ecc200_Autosize: not checked
  };
  const auto sq = TECC200Shape::ecc200_Square;
  const auto rect = TECC200Shape::ecc200_Rectangle;
  // 30 characters times 60 is 1800, enough for the 1558 taken from it below.
  const QByteArray text = QByteArray("DataMatrix ECC 200, label 42; ").repeated(60);
  // The "full" rows leave no room for pads: 408 digits are the 204 codewords of the 52x52, 98
  // digits the 49 of the 16x48. The 1000 high bytes take a latch, a two-codeword length and the
  // data, 1003 in all, which is over the 816 of the 104x104 and within the 1050 of the 120x120.
  // The last row pairs a rectangular size with the square shape: a fixed size takes precedence
  // over the shape.
  const std::vector<Case> cases = {
    {"empty", "", S::ecc200_Autosize, sq, S::ecc200_10x10},
    {"one character", "A", S::ecc200_Autosize, sq, S::ecc200_10x10},
    {"digits", "123456", S::ecc200_Autosize, sq, S::ecc200_10x10},
    {"odd digits", "1234567", S::ecc200_Autosize, sq, S::ecc200_12x12},
    {"text", "Hello, DataMatrix!", S::ecc200_Autosize, sq, S::ecc200_18x18},
    {"upper shift", "\xC8", S::ecc200_Autosize, sq, S::ecc200_10x10},
    {"utf-8 bytes", QString::fromUtf8("Größe ✓ 漢字").toUtf8(), S::ecc200_Autosize, sq, S::ecc200_Autosize},
    {"all 256 byte values", AllBytes(), S::ecc200_Autosize, sq, S::ecc200_64x64},
    {"1000 high bytes", QByteArray(1000, '\xE9'), S::ecc200_Autosize, sq, S::ecc200_120x120},
    {"text then bytes then digits", "Lot 7: " + QByteArray(300, '\x90') + "0123456789", S::ecc200_Autosize, sq,
     S::ecc200_Autosize},
    {"full 10x10", "123456", S::ecc200_10x10, sq, S::ecc200_10x10},
    {"full 52x52, two blocks", QByteArray(408, '3'), S::ecc200_Autosize, sq, S::ecc200_52x52},
    {"full 64x64", QByteArray(560, '8'), S::ecc200_Autosize, sq, S::ecc200_64x64},
    {"full 132x132", QByteArray(2608, '1'), S::ecc200_Autosize, sq, S::ecc200_132x132},
    {"full 144x144, 156/155 blocks", QByteArray("0123456789").repeated(312).left(3116), S::ecc200_Autosize, sq,
     S::ecc200_144x144},
    {"1558 letters", text.left(1558), S::ecc200_Autosize, sq, S::ecc200_144x144},
    {"fixed 144x144, mostly pads", "short", S::ecc200_144x144, sq, S::ecc200_144x144},
    {"full 8x18", "1234567890", S::ecc200_Autosize, rect, S::ecc200_8x18},
    {"full 16x48", QByteArray(98, '7'), S::ecc200_Autosize, rect, S::ecc200_16x48},
    {"fixed 12x36", "Label", S::ecc200_12x36, sq, S::ecc200_12x36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDataMatrixResult r = EncodeDataMatrix(c.data, c.size, c.shape);
    // A failed ASSERT leaves the whole test, so the rows after it are not run; the trace above
    // names the row that stopped it.
    ASSERT_TRUE(r.Ok()) << r.ErrorMessage().toStdString();
    if (c.expected != S::ecc200_Autosize) {
      EXPECT_EQ(r.Size, c.expected);
    }
    EXPECT_EQ(r.Matrix.size(), static_cast<std::size_t>(r.Rows) * r.Columns);
    const auto got = Decode(r);
    ASSERT_TRUE(got.has_value());
    // Bytes are compared rather than decoded text, so the reader's choice of character set plays
    // no part.
    EXPECT_EQ(Bytes(got->bytes), c.data);
  }
}

namespace {

// Indexed by the ordinal of TECC200Size, so the order must follow the enum. Slot 0 stands for
// ecc200_Autosize and has no name; callers pass the size the encoder settled on, not the one
// requested.
constexpr const char* kSizeNames[] = {
  "",       "10x10",  "12x12",  "14x14",  "16x16",  "18x18",   "20x20",   "22x22",   "24x24",   "26x26",  "32x32",
  "36x36",  "40x40",  "44x44",  "48x48",  "52x52",  "64x64",   "72x72",   "80x80",   "88x88",   "96x96",  "104x104",
  "120x120", "132x132", "144x144", "8x18", "8x32", "12x26", "12x36", "16x36", "16x48"};

// dmtxwrite's symbol for aData in aEncodation ('a' ASCII, '8' Base256) at a
// fixed size, read from the PBM picture it writes (1 pixel per module and a
// 1 pixel margin).
std::optional<TDataMatrixResult> DmtxwriteSymbol(const QByteArray& aData, char aEncodation, S aSize)
{
  // The directory and the picture in it are removed on return, so the file is read into memory in
  // full before parsing.
  QTemporaryDir dir;
  if (!dir.isValid()) return std::nullopt;
  const QString file = dir.filePath("symbol.pbm");
  const auto ran = reftool::Run("dmtxwrite",
                                {"-e", QString(QChar(aEncodation)), "-s", kSizeNames[static_cast<int>(aSize)], "-d",
                                 "1", "-m", "1", "-o", file},
                                aData);
  QFile f(file);
  if (!ran || !f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray pbm = f.readAll();
  // The header is the line "P4", then a line with width and height, then packed pixels. Only the
  // first 32 bytes are split, since pixel bytes may equal a newline; asking for three parts
  // ensures that the size line is complete.
  const QList<QByteArray> head = pbm.left(32).split('\n');
  if (head.size() < 3 || head[0] != "P4") return std::nullopt;
  const QList<QByteArray> dims = head[1].split(' ');
  if (dims.size() != 2) return std::nullopt;
  const int w = dims[0].toInt(), h = dims[1].toInt();
  // Both header lines plus their two newlines: "P4" and "12 12" put the pixels at 2 + 5 + 2 = 9.
  const qsizetype offset = head[0].size() + head[1].size() + 2;
  // PBM pads each row to a whole byte, so 12 pixels take 2 bytes.
  const int stride = (w + 7) / 8;
  if (pbm.size() < offset + static_cast<qsizetype>(stride) * h) return std::nullopt;
  // Only the dimensions and the matrix are filled in; Size and Codewords are not set and must not
  // be compared.
  TDataMatrixResult s;
  s.Rows = static_cast<std::uint16_t>(h - 2);
  s.Columns = static_cast<std::uint16_t>(w - 2);
  // Starting at 1 and stopping one short drops the margin, which matches the 2 taken off each
  // dimension. Modules are appended row by row, the order the matrix comparison relies on.
  for (int r = 1; r + 1 < h; ++r)
    for (int c = 1; c + 1 < w; ++c) {
      const auto byte = static_cast<std::uint8_t>(pbm[offset + static_cast<qsizetype>(r) * stride + c / 8]);
      // The leftmost pixel is the highest bit and 1 is black: column 1 is bit 6 of the first byte,
      // column 10 bit 5 of the second.
      s.Matrix.push_back((byte >> (7 - c % 8)) & 1);
    }
  return s;
}

// dmtxwrite's codeword list ("-c"): data codewords, then error correction.
std::vector<std::uint8_t> DmtxwriteCodewords(const QByteArray& aData, char aEncodation, S aSize)
{
  const auto out = reftool::Run(
      "dmtxwrite", {"-c", "-e", QString(QChar(aEncodation)), "-s", kSizeNames[static_cast<int>(aSize)]}, aData);
  std::vector<std::uint8_t> cw;
  // When the tool gives no output the list stays empty, and the caller's size check then fails
  // before anything is indexed.
  if (!out) return cw;
  // A codeword line has one character, a colon and the number; lines of another form are skipped.
  for (const QByteArray& line : out->split('\n'))
    if (line.size() > 2 && line[1] == ':') cw.push_back(static_cast<std::uint8_t>(line.mid(2).toInt()));
  return cw;
}

}  // namespace

// Where our look-ahead keeps the whole text in ASCII, or sends all of it to
// one Base256 run, libdmtx forced to that encodation and to our size builds
// the same symbol module for module: codewords, pads, Reed-Solomon blocks and
// their interleaving, placement and region frames. Every size is covered; the
// 144 x 144 symbol is compared by its codewords.
TEST(DataMatrixEncoder, MatrixEqualsDmtxwriteForTheSameChoices)
{
  REQUIRE_TOOL(reftool::Available("dmtxwrite"), "dmtxwrite is not installed");
  struct Case {
    QByteArray data;
    S size;
    TECC200Shape shape;
    char encodation;  // what our look-ahead chooses for the whole text: 'a' ASCII, '8' Base256
  };
  const auto sq = TECC200Shape::ecc200_Square;
  const auto rect = TECC200Shape::ecc200_Rectangle;
  // The rectangle row needs 18 codewords, so it passes over the 12x26 with 16 and lands on the
  // 12x36 with 22.
  std::vector<Case> cases = {
    {"DMatrix", S::ecc200_Autosize, sq, 'a'},
    {"123456", S::ecc200_24x24, sq, 'a'},
    {"\xC8", S::ecc200_Autosize, sq, 'a'},
    {"Hello, DataMatrix!", S::ecc200_Autosize, rect, 'a'},
    {QByteArray(3116, '9'), S::ecc200_Autosize, sq, 'a'},
    {QByteArray("ECC 200 at full size; ").repeated(80).left(1558), S::ecc200_Autosize, sq, 'a'},
    {"\xC8\xC9\xCA", S::ecc200_Autosize, sq, '8'},
    {QByteArray(1200, '\xF0'), S::ecc200_Autosize, sq, '8'},
  };
  // Every size, filled to about two thirds with digit pairs and letters.
  const QByteArray filler = QByteArray("Lot 2024-07, best before 31.12; ").repeated(80);
  for (int size = 1; size <= 30; ++size) {
    // Data codewords per size, in the same ordinal order as kSizeNames. A wrong entry here changes
    // how full the symbol gets, not what is compared.
    const int dataCw[] = {0, 3, 5, 8, 12, 18, 22, 30, 36, 44, 62, 86, 114, 144, 174, 204, 280, 368, 456, 576,
                          696, 816, 1050, 1304, 1558, 5, 10, 16, 22, 32, 49};
    // The size number in front makes the inputs differ. For the 10x10, 3 * 2 / 3 - 1 = 1 filler
    // character follows "1", giving 2 codewords of 3, so a pad is exercised too.
    cases.push_back({QByteArray::number(size) + filler.left(std::max(0, dataCw[size] * 2 / 3 - 1)), S(size), sq, 'a'});
  }
  for (const Case& c : cases) {
    const TDataMatrixResult ours = EncodeDataMatrix(c.data, c.size, c.shape);
    ASSERT_TRUE(ours.Ok());
    // The input is shown in hex because some cases hold unprintable bytes.
    SCOPED_TRACE(testing::Message() << kSizeNames[static_cast<int>(ours.Size)] << " " << c.data.left(16).toHex().data());
    if (ours.Size == S::ecc200_144x144) {
      // libdmtx interleaves the error correction of this size plainly, which
      // scanners do not read; ours is the same codewords rotated by two blocks.
      const auto theirs = DmtxwriteCodewords(c.data, c.encodation, ours.Size);
      ASSERT_EQ(theirs.size(), ours.Codewords.size());
      // The data is dealt out to 10 blocks in turn, and 1558 = 155 * 10 + 8, so eight blocks hold
      // 156 codewords and two hold 155. Each block has 62 error correction codewords.
      const int data = 1558, blocks = 10;
      for (int i = 0; i < data; ++i) ASSERT_EQ(ours.Codewords[i], theirs[i]) << i;
      // t counts the codewords within a block and b is the block. Our list carries on with the
      // block where the data stopped: position 1558 belongs to block 8, which dmtxwrite puts at
      // 1566, and block 0 follows at 1560 where dmtxwrite has it at 1558.
      for (int t = 0; t < 62; ++t)
        for (int b = 0; b < blocks; ++b)
          ASSERT_EQ(ours.Codewords[data + t * blocks + (b + 2) % blocks], theirs[data + t * blocks + b]) << t << " " << b;
      // The modules are not compared here, as the different codeword order puts different bits in
      // the matrix.
      continue;
    }
    const auto theirs = DmtxwriteSymbol(c.data, c.encodation, ours.Size);
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(theirs->Rows, ours.Rows);
    EXPECT_EQ(theirs->Columns, ours.Columns);
    EXPECT_EQ(theirs->Matrix, ours.Matrix);
  }
}

// A fixed-seed random sample of texts, binary strings and shapes, read back by zxing-cpp.
TEST(DataMatrixEncoder, RandomRoundTrip)
{
  REQUIRE_DECODER();
  // std::mt19937 gives the same sequence on every platform, and the plain remainders below keep it
  // so, unlike the standard distributions. Adding, dropping or reordering a draw changes the
  // samples that follow.
  std::mt19937 rng(20260614);
  int failures = 0;
  for (int i = 0; i < 300; ++i) {
    const int kind = static_cast<int>(rng() % 4);
    const bool rectangle = rng() % 5 == 0;
    // Lengths start at 0, so empty input can occur. A square sample has at most 599 bytes, and
    // even two codewords for each make 1198, within the 1558 available; a rectangle holds only 49,
    // which 39 high bytes can exceed.
    const int len = static_cast<int>(rng() % (rectangle ? 40 : 600));
    QByteArray data;
    for (int k = 0; k < len; ++k) {
      // Digits, printable ASCII, arbitrary bytes, and a mix of about two lowercase letters to one
      // high byte, which keeps switching between plain and high characters.
      switch (kind) {
        case 0: data += static_cast<char>('0' + rng() % 10); break;
        case 1: data += static_cast<char>(32 + rng() % 95); break;
        case 2: data += static_cast<char>(rng() % 256); break;
        default: data += static_cast<char>(rng() % 3 ? 'a' + rng() % 26 : 128 + rng() % 128); break;
      }
    }
    const TDataMatrixResult r = EncodeDataMatrix(
        data, S::ecc200_Autosize, rectangle ? TECC200Shape::ecc200_Rectangle : TECC200Shape::ecc200_Square);
    if (!r.Ok()) {  // only a rectangle may run out of room
      EXPECT_TRUE(rectangle) << "sample " << i;
      continue;
    }
    const auto got = Decode(r);
    if (!got || Bytes(got->bytes) != data) {
      ++failures;
      // Recorded without leaving the loop, so one run lists each sample that fails. With the fixed
      // seed, the sample number is enough to reproduce it.
      ADD_FAILURE() << "sample " << i << " (kind " << kind << ", length " << len << ") did not read back";
    }
  }
  EXPECT_EQ(failures, 0);
}
