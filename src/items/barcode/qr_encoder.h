#pragma once
// QR Code (model 2) encoder: one mode for the whole text, the smallest version
// that holds it, Reed-Solomon blocks, function patterns, and the mask with the
// lowest penalty. Every call works on its own objects: nothing is shared.

#include <QString>

#include <cstdint>
#include <vector>

// The caller's choice of mode and byte encoding, stored by the items as this
// ordinal: never reorder.
enum class TQRCodeEncoding : std::uint8_t { Automatic, Numeric, Alphanumeric, ISO88591, UTF8NoBOM, UTF8BOM };

// Segment modes; the encoder produces only qmNumeric, qmAlphanumeric and qmByte.
enum class TMode : std::uint8_t {
  qmTerminator, qmNumeric, qmAlphanumeric, qmStructuredAppend, qmByte, qmECI, qmKanji,
  qmFNC1FirstPosition, qmFNC1SecondPosition, qmHanzi
};

// The error-correction level by its two format-information bits:
// L is 1, M is 0, Q is 3, H is 2. The items use L.
class TErrorCorrectionLevel {
public:
  explicit TErrorCorrectionLevel(int aBits = 1) : Bits(aBits) {}
  static TErrorCorrectionLevel L() { return TErrorCorrectionLevel(1); }
  static TErrorCorrectionLevel M() { return TErrorCorrectionLevel(0); }
  static TErrorCorrectionLevel Q() { return TErrorCorrectionLevel(3); }
  static TErrorCorrectionLevel H() { return TErrorCorrectionLevel(2); }
  // Row of the block table: 0 L, 1 M, 2 Q, 3 H; -1 when Bits is not a level.
  int Ordinal() const;

  int Bits;
};

// A square of cells: 0 light, 1 dark.
class TByteMatrix {
public:
  TByteMatrix() = default;
  TByteMatrix(int aWidth, int aHeight) : Width(aWidth), Height(aHeight), Bytes(static_cast<std::size_t>(aWidth) * aHeight, 0) {}
  // The cell at column aX, row aY.
  int Get(int aX, int aY) const { return Bytes[static_cast<std::size_t>(aY) * Width + aX]; }
  bool Empty() const { return Bytes.empty(); }

  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Bytes;  // row-major
};

// Why an encoding gave no symbol.
enum class TQRCodeFailure : std::uint8_t {
  qfNone,
  qfDataTooLong,        // no version from 1 to 40 holds the data at the level
  qfCharactersDropped,  // the explicit mode cannot carry every character of the text
  qfInvalidEncoding,    // an encoding ordinal outside TQRCodeEncoding
  qfInvalidLevel,       // level bits outside 0 to 3
  qfEncoderError,       // an internal consistency check failed
};

// The result of one encoding. Matrix is empty whenever Failure is set.
class TQRCode {
public:
  TMode Mode = TMode::qmTerminator;
  TErrorCorrectionLevel ECLevel;
  int Version = -1;
  int MatrixWidth = -1;
  int MaskPattern = -1;
  int NumTotalBytes = -1;
  int NumDataBytes = -1;
  int NumECBytes = -1;
  int NumRSBlocks = -1;
  TByteMatrix Matrix;
  TQRCodeFailure Failure = TQRCodeFailure::qfNone;

  bool QRCodeError() const { return Failure != TQRCodeFailure::qfNone; }
  bool IsValid() const;
};

class TEncoder {
public:
  // Encodes aContent with the mode choice aEncodeOptions (a TQRCodeEncoding
  // ordinal) at aECLevel.
  static TQRCode Encode(const QString& aContent, int aEncodeOptions,
                        const TErrorCorrectionLevel& aECLevel = TErrorCorrectionLevel::L());
  // The same symbol built with a given mask pattern (0 to 7) instead of the
  // one the penalty chooses; for comparing symbols with other encoders.
  static TQRCode EncodeWithMask(const QString& aContent, int aEncodeOptions,
                                const TErrorCorrectionLevel& aECLevel, int aMaskPattern);
};

class TMaskUtil {
public:
  // The data-mask condition of aMaskPattern at column aX, row aY; true for a
  // negative pattern.
  static bool GetDataMaskBit(int aMaskPattern, int aX, int aY);
  // The penalty score of a finished matrix: runs, 2x2 blocks, finder-like
  // patterns and the dark ratio (which adds at most 1).
  static int Penalty(const TByteMatrix& aMatrix);
};
