#include "items/barcode/qr_encoder.h"

#include "support/external_tool.h"
#include "support/barcode_oracle.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>

namespace {

using Modules = std::vector<std::vector<bool>>;

Modules Rows(const TByteMatrix& aMatrix)
{
  Modules rows(static_cast<std::size_t>(aMatrix.Height), std::vector<bool>(static_cast<std::size_t>(aMatrix.Width)));
  for (int y = 0; y < aMatrix.Height; ++y)
    for (int x = 0; x < aMatrix.Width; ++x) rows[y][x] = aMatrix.Get(x, y) == 1;
  return rows;
}

std::optional<oracle::Decoded> Decode(const TQRCode& aQR)
{
  return oracle::Decode(oracle::RenderMatrix(Rows(aQR.Matrix), 3, 4), "QRCode");
}

QByteArray Bytes(const std::vector<std::uint8_t>& aBytes)
{
  return QByteArray(reinterpret_cast<const char*>(aBytes.data()), static_cast<qsizetype>(aBytes.size()));
}

const char* LevelName(const TErrorCorrectionLevel& aLevel) { return &"L\0M\0Q\0H"[2 * aLevel.Ordinal()]; }

// The content a scanner must read back: the text itself in numeric and
// alphanumeric mode, the bytes in byte mode.
QByteArray ExpectedContent(const QString& aText, TQRCodeEncoding aEnc, TMode aMode)
{
  if (aMode != TMode::qmByte) return aText.toLatin1();
  if (aEnc == TQRCodeEncoding::UTF8BOM) return QByteArray("\xEF\xBB\xBF") + aText.toUtf8();
  bool latin1 = !aText.isEmpty();
  for (QChar c : aText) latin1 = latin1 && c.unicode() <= 0xFF;
  if (aEnc == TQRCodeEncoding::ISO88591 || (aEnc == TQRCodeEncoding::Automatic && latin1)) return aText.toLatin1();
  return aText.toUtf8();
}

struct RoundTripCase {
  const char* name;
  QString text;
  TQRCodeEncoding enc;
  TErrorCorrectionLevel level;
  TMode mode;
  int version;
};

std::vector<RoundTripCase> RoundTripCases()
{
  using E = TQRCodeEncoding;
  using L = TErrorCorrectionLevel;
  const QString digits = QString("0123456789").repeated(800);
  const QString alnum = QString("THE QUICK BROWN FOX $%*+-./:").repeated(200);
  const QString text = QString("Jumps over the lazy dog; ").repeated(200);
  return {
    {"empty", "", E::Automatic, L::L(), TMode::qmByte, 1},
    {"one character", "A", E::Automatic, L::L(), TMode::qmAlphanumeric, 1},
    {"numeric", "12345", E::Automatic, L::L(), TMode::qmNumeric, 1},
    {"alphanumeric", "HELLO WORLD", E::Automatic, L::L(), TMode::qmAlphanumeric, 1},
    {"zeros kept", "A0B0", E::Automatic, L::L(), TMode::qmAlphanumeric, 1},
    {"lower case is byte mode", "Hello", E::Automatic, L::L(), TMode::qmByte, 1},
    {"latin-1", QString::fromUtf8("Größe 10 µm, ½ ¼"), E::Automatic, L::L(), TMode::qmByte, 1},
    {"utf-8 above 255", QString::fromUtf8("Ωμέγα 漢字 ✓"), E::Automatic, L::L(), TMode::qmByte, 2},
    {"utf-8 with mark", QString::fromUtf8("é"), E::UTF8BOM, L::L(), TMode::qmByte, 1},
    {"utf-8 without mark", QString::fromUtf8("é"), E::UTF8NoBOM, L::L(), TMode::qmByte, 1},
    {"explicit numeric", "0042", E::Numeric, L::L(), TMode::qmNumeric, 1},
    {"explicit latin-1 digits", "0042", E::ISO88591, L::L(), TMode::qmByte, 1},
    {"v1-L full numeric", digits.left(41), E::Automatic, L::L(), TMode::qmNumeric, 1},
    {"v2-L just over", digits.left(42), E::Automatic, L::L(), TMode::qmNumeric, 2},
    {"v1-M full alphanumeric", alnum.left(20), E::Automatic, L::M(), TMode::qmAlphanumeric, 1},
    {"v1-Q full bytes", text.left(11), E::Automatic, L::Q(), TMode::qmByte, 1},
    {"v1-H full numeric", digits.left(17), E::Automatic, L::H(), TMode::qmNumeric, 1},
    {"v7 version information", text.left(154), E::Automatic, L::L(), TMode::qmByte, 7},
    {"v10-M bytes", text.left(213), E::Automatic, L::M(), TMode::qmByte, 10},
    {"v40-L numeric", digits.left(7089), E::Automatic, L::L(), TMode::qmNumeric, 40},
    {"v40-L alphanumeric", alnum.left(4296), E::Automatic, L::L(), TMode::qmAlphanumeric, 40},
    {"v40-L bytes", text.left(2953), E::Automatic, L::L(), TMode::qmByte, 40},
    {"v40-M numeric", digits.left(5596), E::Automatic, L::M(), TMode::qmNumeric, 40},
    {"v40-Q alphanumeric", alnum.left(2420), E::Automatic, L::Q(), TMode::qmAlphanumeric, 40},
    {"v40-H bytes", text.left(1273), E::Automatic, L::H(), TMode::qmByte, 40},
  };
}

}  // namespace

// Every symbol of the table is read back by an independent decoder: content,
// level, and the version and mode the table expects.
TEST(QREncoder, TableOfSymbolsDecodesToTheInput)
{
  REQUIRE_DECODER();
  for (const RoundTripCase& c : RoundTripCases()) {
    SCOPED_TRACE(c.name);
    const TQRCode qr = TEncoder::Encode(c.text, static_cast<int>(c.enc), c.level);
    ASSERT_TRUE(qr.IsValid());
    EXPECT_EQ(qr.Mode, c.mode);
    EXPECT_EQ(qr.Version, c.version);
    EXPECT_EQ(qr.Matrix.Width, 17 + 4 * c.version);
    const auto got = Decode(qr);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(Bytes(got->bytes), ExpectedContent(c.text, c.enc, c.mode));
    EXPECT_EQ(got->ecLevel, LevelName(c.level));
  }
}

TEST(QREncoder, ByteOrderMarkCountsInTheLength)
{
  REQUIRE_DECODER();
  const TQRCode bom = TEncoder::Encode(QString::fromUtf8("é"), static_cast<int>(TQRCodeEncoding::UTF8BOM));
  const auto got = Decode(bom);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(Bytes(got->bytes), QByteArray("\xEF\xBB\xBF\xC3\xA9"));
}

// The count field widens at versions 10 and 27. Lengths on both sides of
// those steps land in the smallest version whose own count width leaves room
// (worked out from the level-L data capacities 232, 274, 1370 and 1468
// codewords of versions 9, 10, 26 and 27), and read back.
TEST(QREncoder, VersionChoiceAcrossCountWidthSteps)
{
  REQUIRE_DECODER();
  struct Case {
    TQRCodeEncoding enc;
    QString unit;
    int length;
    int version;
  };
  const std::vector<Case> cases = {
    {TQRCodeEncoding::Numeric, "7", 552, 9},       {TQRCodeEncoding::Numeric, "7", 553, 10},
    {TQRCodeEncoding::Numeric, "7", 3283, 26},     {TQRCodeEncoding::Numeric, "7", 3284, 27},
    {TQRCodeEncoding::Alphanumeric, "K", 335, 9},  {TQRCodeEncoding::Alphanumeric, "K", 336, 10},
    {TQRCodeEncoding::Alphanumeric, "K", 1990, 26}, {TQRCodeEncoding::Alphanumeric, "K", 1991, 27},
    {TQRCodeEncoding::ISO88591, "q", 230, 9},      {TQRCodeEncoding::ISO88591, "q", 231, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const QString text = c.unit.repeated(c.length);
    const TQRCode qr = TEncoder::Encode(text, static_cast<int>(c.enc));
    ASSERT_TRUE(qr.IsValid());
    EXPECT_EQ(qr.Version, c.version);
    const auto got = Decode(qr);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(QString::fromStdString(got->text), text);
  }
}

// Failures carry no matrix: a too long text, a mode that would drop
// characters, an unknown encoding or level.
TEST(QREncoder, FailuresGiveNoSymbol)
{
  struct Case {
    const char* name;
    QString text;
    int enc;
    int levelBits;
    TQRCodeFailure failure;
  };
  const std::vector<Case> cases = {
    {"7090 digits", QString("9").repeated(7090), 0, 1, TQRCodeFailure::qfDataTooLong},
    {"4297 alphanumeric", QString("Z").repeated(4297), 0, 1, TQRCodeFailure::qfDataTooLong},
    {"2954 bytes", QString("z").repeated(2954), 0, 1, TQRCodeFailure::qfDataTooLong},
    {"1274 bytes at H", QString("z").repeated(1274), 0, 2, TQRCodeFailure::qfDataTooLong},
    {"numeric drops letters", "12AB34", 1, 1, TQRCodeFailure::qfCharactersDropped},
    {"alphanumeric drops lower case", "abc", 2, 1, TQRCodeFailure::qfCharactersDropped},
    {"latin-1 drops omega", QString::fromUtf8("Ω"), 3, 1, TQRCodeFailure::qfCharactersDropped},
    {"encoding ordinal 6", "ABC", 6, 1, TQRCodeFailure::qfInvalidEncoding},
    {"negative encoding", "ABC", -1, 1, TQRCodeFailure::qfInvalidEncoding},
    {"level bits 4", "ABC", 0, 4, TQRCodeFailure::qfInvalidLevel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TQRCode qr = TEncoder::Encode(c.text, c.enc, TErrorCorrectionLevel(c.levelBits));
    EXPECT_EQ(qr.Failure, c.failure);
    EXPECT_TRUE(qr.QRCodeError());
    EXPECT_FALSE(qr.IsValid());
    EXPECT_TRUE(qr.Matrix.Empty());
  }
  EXPECT_TRUE(TEncoder::Encode(QString("9").repeated(7089), 0).IsValid());
}

// The penalty on hand-made matrices whose score is worked out by hand. Every
// row repeats one column pattern, so each column is one run of 21 (19 points
// each, 399 in all) and 2x2 blocks lie between equal neighbouring columns
// (3 x 20 rows per pair).
TEST(QREncoder, MaskPenaltyOfHandMadeMatrices)
{
  auto fromColumns = [](const std::string& aPattern, bool aTransposed) {
    const int w = static_cast<int>(aPattern.size());
    TByteMatrix m(w, w);
    for (int y = 0; y < w; ++y)
      for (int x = 0; x < w; ++x) m.Bytes[static_cast<std::size_t>(y) * w + x] = aPattern[aTransposed ? y : x] == '1';
    return m;
  };
  struct Case {
    const char* name;
    std::string columns;
    int penalty;
  };
  const std::vector<Case> cases = {
    // 11 of 21 dark, no equal neighbours, no long runs along the rows.
    {"50 % stripes", "101010101010101010101", 399},
    // 17 of 21 dark (81 %): 12 equal pairs, and 1 for the dark ratio.
    {"81 % dark", "111101111011110111101", 399 + 720 + 1},
    // 5 of 21 dark (24 %): 12 equal pairs, and 1 for the dark ratio.
    {"24 % dark", "100001000010000100001", 399 + 720 + 1},
    // 1011101 with four light cells on both sides: 40 once per row; 8 pairs.
    {"finder-like, light both sides", "101000010111010000101", 399 + 480 + 840},
    // At the right edge only the four light cells before it count; 5 pairs.
    {"finder-like at the right edge", "010101010100001011101", 399 + 300 + 840},
    // At the left edge only the four light cells after it count; 5 pairs.
    {"finder-like at the left edge", "101110100001010101010", 399 + 300 + 840},
    // Three light cells on each side are not enough; 6 pairs.
    {"finder-like, three light cells", "010100010111010001010", 399 + 360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TMaskUtil::Penalty(fromColumns(c.columns, false)), c.penalty);
    EXPECT_EQ(TMaskUtil::Penalty(fromColumns(c.columns, true)), c.penalty);
  }
  TByteMatrix light(21, 21);
  EXPECT_EQ(TMaskUtil::Penalty(light), 42 * 19 + 400 * 3 + 1);
  TByteMatrix checker(21, 21);
  for (int i = 0; i < 21 * 21; ++i) checker.Bytes[i] = (i % 21 + i / 21) % 2;
  EXPECT_EQ(TMaskUtil::Penalty(checker), 0);
}

// The stored mask is the first of the eight with the lowest penalty.
TEST(QREncoder, ChosenMaskHasTheLowestPenaltyLowerNumberOnTies)
{
  const QStringList texts = {"", "QR", "HELLO WORLD", "https://example.org/label?id=1234567890",
                             QString("Lorem ipsum dolor sit amet. ").repeated(12)};
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    const TQRCode qr = TEncoder::Encode(text, 0);
    ASSERT_TRUE(qr.IsValid());
    int best = -1, bestScore = 0;
    for (int mask = 0; mask < 8; ++mask) {
      const TQRCode trial = TEncoder::EncodeWithMask(text, 0, TErrorCorrectionLevel::L(), mask);
      const int score = TMaskUtil::Penalty(trial.Matrix);
      if (best < 0 || score < bestScore) {
        best = mask;
        bestScore = score;
      }
      if (mask == qr.MaskPattern) {
        EXPECT_EQ(trial.Matrix.Bytes, qr.Matrix.Bytes);
      }
    }
    EXPECT_EQ(qr.MaskPattern, best);
  }
}

namespace {

// qrencode's matrix from its ASCII output: two characters per module, "##" dark.
std::optional<TByteMatrix> QrencodeMatrix(const QByteArray& aInput, int aVersion, const char* aLevel, bool aEightBit)
{
  QStringList args = {"-o", "-", "-t", "ASCII", "-m", "0", "-l", aLevel, "-v", QString::number(aVersion)};
  if (aEightBit) args << "-8";
  const auto out = reftool::Run("qrencode", args, aInput);
  if (!out) return std::nullopt;
  const QList<QByteArray> lines = out->split('\n');
  const int w = 17 + 4 * aVersion;
  TByteMatrix m(w, w);
  int y = 0;
  for (const QByteArray& line : lines) {
    if (line.isEmpty()) continue;
    if (y >= w || line.size() != 2 * w) return std::nullopt;
    for (int x = 0; x < w; ++x) m.Bytes[static_cast<std::size_t>(y) * w + x] = line[2 * x] == '#';
    ++y;
  }
  if (y != w) return std::nullopt;
  return m;
}

// The mask pattern a symbol declares in its first copy of the format information.
int DeclaredMask(const TByteMatrix& aMatrix)
{
  static constexpr int pos[15][2] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                                     {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
  int bits = 0;
  for (int k = 0; k < 15; ++k) bits |= aMatrix.Get(pos[k][0], pos[k][1]) << k;
  return ((bits ^ 0x5412) >> 10) & 7;
}

}  // namespace

// With the same mode, version, level and mask, our matrix equals qrencode's
// module for module: data, padding, error correction, interleaving, function
// patterns, format and version information. qrencode scores masks by the
// standard's rules, which differ from ours in the dark-ratio and finder-like
// terms, so its mask is taken over rather than compared.
TEST(QREncoder, MatrixEqualsQrencodeForTheSameChoices)
{
  REQUIRE_TOOL(reftool::Available("qrencode"), "qrencode is not installed");
  const QString digits = QString("31415926535897932384626433832795").repeated(250);
  const QString alnum = QString("LABEL-42 $5.00 + TAX/UNIT: ").repeated(200);
  const QString bytes = QString("Label printing, line %1; ").repeated(150);
  struct Case {
    QString text;
    int enc;
  };
  const std::vector<Case> cases = {
    {"01234567", 0},
    {"HELLO WORLD", 0},
    {"Hello, world!", 0},
    {QString::fromUtf8("Größe ½"), 3},
    {QString::fromUtf8("Ωμέγα ✓"), 4},
    {digits.left(300), 0},
    {alnum.left(250), 0},
    {bytes.left(400), 0},
    {digits.left(5000), 0},
    {bytes.left(1200), 0},
  };
  const TErrorCorrectionLevel levels[] = {TErrorCorrectionLevel::L(), TErrorCorrectionLevel::M(),
                                          TErrorCorrectionLevel::Q(), TErrorCorrectionLevel::H()};
  int compared = 0, sameMask = 0;
  for (const Case& c : cases)
    for (const TErrorCorrectionLevel& level : levels) {
      const TQRCode ours = TEncoder::Encode(c.text, c.enc, level);
      if (!ours.IsValid()) continue;  // too long for this level
      SCOPED_TRACE(testing::Message() << c.text.left(20).toStdString() << " v" << ours.Version << " "
                                      << LevelName(level));
      const bool eightBit = ours.Mode == TMode::qmByte;
      const QByteArray input = eightBit ? ExpectedContent(c.text, TQRCodeEncoding(c.enc), ours.Mode) : c.text.toLatin1();
      const auto theirs = QrencodeMatrix(input, ours.Version, LevelName(level), eightBit);
      ASSERT_TRUE(theirs.has_value());
      const int mask = DeclaredMask(*theirs);
      const TQRCode forced = TEncoder::EncodeWithMask(c.text, c.enc, level, mask);
      ASSERT_TRUE(forced.IsValid());
      EXPECT_EQ(forced.Matrix.Bytes, theirs->Bytes);
      ++compared;
      sameMask += mask == ours.MaskPattern;
    }
  EXPECT_GE(compared, 30);
  RecordProperty("masks_agreeing_with_qrencode", sameMask);
}

// A fixed-seed random sample of texts, modes and levels, read back by zxing-cpp.
TEST(QREncoder, RandomRoundTrip)
{
  REQUIRE_DECODER();
  std::mt19937 rng(20260614);
  const QString alnumSet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  const char16_t wide[] = u"ΩμέγαЖжשלום漢字かな✓€";
  int failures = 0;
  for (int i = 0; i < 300; ++i) {
    const int kind = static_cast<int>(rng() % 4);
    const int len = static_cast<int>(rng() % (kind == 3 ? 120 : 400));
    QString text;
    for (int k = 0; k < len; ++k) {
      switch (kind) {
        case 0: text += QChar(static_cast<char16_t>(u'0' + rng() % 10)); break;
        case 1: text += alnumSet[static_cast<int>(rng() % alnumSet.size())]; break;
        case 2: text += QChar(static_cast<char16_t>(32 + rng() % 224)); break;
        default:
          text += rng() % 2 ? QChar(static_cast<char16_t>(32 + rng() % 95))
                            : QChar(wide[rng() % (sizeof(wide) / sizeof(wide[0]) - 1)]);
      }
    }
    const int levelBits = static_cast<int>(rng() % 4);
    int enc = 0;
    if (kind == 3 && rng() % 2) enc = static_cast<int>(TQRCodeEncoding::UTF8BOM);
    const TQRCode qr = TEncoder::Encode(text, enc, TErrorCorrectionLevel(levelBits));
    ASSERT_TRUE(qr.IsValid()) << i;
    const auto got = Decode(qr);
    const QByteArray expected = ExpectedContent(text, TQRCodeEncoding(enc), qr.Mode);
    if (!got || Bytes(got->bytes) != expected) {
      ++failures;
      ADD_FAILURE() << "sample " << i << " (kind " << kind << ", length " << len << ", version " << qr.Version
                    << ") did not read back";
    }
  }
  EXPECT_EQ(failures, 0);
}
