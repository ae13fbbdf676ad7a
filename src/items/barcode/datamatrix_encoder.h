#pragma once
// DataMatrix ECC 200 encoder: a byte string becomes the module matrix of a
// complete symbol (finder and alignment patterns included, no quiet zone).
// Pure function over constant tables: no state is kept between calls.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Symbol sizes, rows by columns. Stored as this ordinal: never reorder.
enum class TECC200Size : std::uint8_t {
  ecc200_Autosize,
  ecc200_10x10, ecc200_12x12, ecc200_14x14, ecc200_16x16, ecc200_18x18, ecc200_20x20,
  ecc200_22x22, ecc200_24x24, ecc200_26x26, ecc200_32x32, ecc200_36x36, ecc200_40x40,
  ecc200_44x44, ecc200_48x48, ecc200_52x52, ecc200_64x64, ecc200_72x72, ecc200_80x80,
  ecc200_88x88, ecc200_96x96, ecc200_104x104, ecc200_120x120, ecc200_132x132, ecc200_144x144,
  ecc200_8x18, ecc200_8x32, ecc200_12x26, ecc200_12x36, ecc200_16x36, ecc200_16x48
};

enum class TECC200Shape : std::uint8_t { ecc200_Square, ecc200_Rectangle };

enum class TDataMatrixError : std::uint8_t {
  dmNone,
  dmMakeCodeword,  // the data fit neither the fixed size nor any size of the shape
  dmBase256Encode  // a Base256 run longer than 1555 bytes
};

struct TDataMatrixResult {
  // Rows x columns modules, row-major (entry row * Columns + column), 1 dark,
  // 0 light. Empty whenever Error is set.
  std::vector<std::uint8_t> Matrix;
  std::uint16_t Columns = 0;
  std::uint16_t Rows = 0;
  TECC200Size Size = TECC200Size::ecc200_Autosize;  // the size used
  // The data codewords (pads included) followed by the interleaved
  // error-correction codewords, in the order they are placed.
  std::vector<std::uint8_t> Codewords;
  TDataMatrixError Error = TDataMatrixError::dmNone;

  bool Ok() const { return Error == TDataMatrixError::dmNone; }
  // "MakeCodeword Error", "Base256_Encode Error", or empty when Ok.
  QString ErrorMessage() const;
  // The module at row aRow, column aCol: true when dark.
  bool Dark(int aRow, int aCol) const { return Matrix[static_cast<std::size_t>(aRow) * Columns + aCol] != 0; }
};

// Encodes aData (the bytes of an 8-bit code text, passed unchanged). A size
// other than ecc200_Autosize fixes the symbol; ecc200_Autosize takes the
// smallest size of aShape that holds the data. A size or shape ordinal outside
// its enumeration gives dmMakeCodeword.
TDataMatrixResult EncodeDataMatrix(const QByteArray& aData,
                                   TECC200Size aSize = TECC200Size::ecc200_Autosize,
                                   TECC200Shape aShape = TECC200Shape::ecc200_Square);
