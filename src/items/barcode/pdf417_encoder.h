#pragma once
// PDF417 encoder: turns the text of a PDF417 item into codewords (text and
// numeric compaction, escapes, Reed-Solomon error correction over GF(929)),
// settles the symbol size and lays the symbol out as rows of modules.
//
// Every operation is a pure function of its arguments: nothing is kept between
// calls, so encodings may run on any thread and in any order.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Stored ordinals: never reorder.
enum class TZORPdf417CorrectionLevel : std::uint8_t {
  Level0, Level1, Level2, Level3, Level4, Level5, Level6, Level7, Level8, Auto
};

// The PDF417 compaction kinds.
enum class TZORPdf417EncodeType : std::uint8_t { etText, etBinary, etNumeric };

// Why an encoding produced no symbol.
enum class TPDF417Error : std::uint8_t {
  peNone,
  peEmpty,           // nothing left to encode once the text is filtered
  peBadCodeword,     // a raw codeword escape above 928
  peBadEscape,       // a malformed or out-of-range escape
  peTooLong,         // more codewords than a symbol can hold
  peBadSize,         // a row or column setting outside the format's range
  peSizeTooSmall     // fixed rows and columns too small for the text
};

// Codeword slots of an encoding: slot 0 for the length descriptor, data from
// slot 1, pads of 900, then the error-correction codewords.
inline constexpr int kPDF417Slots = 2701;
using TCodeWords = std::array<std::uint16_t, kPDF417Slots>;

// One encoded symbol. When fError is not peNone nothing else is meaningful:
// fCodeWords and fModules are empty and the counts are 0 (fUsedCWords still
// tells how far the encoding got).
struct TPDF417Symbol {
  TPDF417Error fError = TPDF417Error::peNone;
  int fUsedCWords = 0;       // slot 0 plus the data codewords
  int fErrorLevel = 0;       // 0 to 8
  int fNumErrorCWords = 0;   // 2 to the power (level + 1)
  int fColumns = 0;          // data columns X
  int fRows = 0;             // rows Y
  bool fTruncated = false;
  std::vector<std::uint16_t> fCodeWords;  // X * Y codewords, row by row
  int fRowModules = 0;                    // 17 X + 69, or 17 X + 35 truncated
  std::vector<std::uint8_t> fModules;     // Y rows of fRowModules, 1 = bar

  bool Ok() const noexcept { return fError == TPDF417Error::peNone; }
  bool Dark(int aRow, int aModule) const noexcept
  {
    return fModules[static_cast<std::size_t>(aRow) * fRowModules + aModule] != 0;
  }
};

class TPDF417 {
public:
  TPDF417() = delete;

  // The text with every byte outside 32 to 126 removed.
  static QByteArray GetValid(QByteArrayView fCode);

  // Writes the data codewords of aCode from slot 1 on (slot 0 is the
  // caller's); the caller has filled every slot with 900. aUsedCWords becomes
  // 1 plus the number of data codewords. Writes stop before a symbol's
  // capacity is passed (peTooLong).
  static TPDF417Error Encode(TCodeWords& aWords, QByteArrayView aCode, int& aUsedCWords);

  // The level 0 to 8; Auto (or any ordinal beyond it) picks one from the used
  // codeword count of the encoding.
  static int GetCorrecLevel(TZORPdf417CorrectionLevel aCorrecL, int aUsedCWords) noexcept;

  // Settles columns and rows from the settings (0 = automatic). On an error
  // fXCount and fYCount are left unchanged.
  static TPDF417Error AdjustSize(std::uint16_t& fXCount, std::uint16_t& fYCount, int fNumErrorCWords,
                                 int fUsedCWords, int fCols, int fRows) noexcept;

  // Writes ECCLen error-correction codewords from slot NumCodewords on,
  // computed over slots 0 to NumCodewords - 1. ECCLen must be 2, 4, ... 512,
  // NumCodewords + ECCLen at most 928 (a symbol's limit) and within aWords;
  // otherwise nothing is written and the answer is false.
  static bool CalculateECC(std::span<std::uint16_t> aWords, int NumCodewords, int ECCLen) noexcept;

  // The modules of a symbol of aCols by aRows codewords (aWords holds at
  // least aCols * aRows codewords, each 0 to 928), row by row.
  static std::vector<std::uint8_t> Layout(std::span<const std::uint16_t> aWords, int aCols, int aRows,
                                          int aLevel, bool aTruncated);

  // The whole sequence: filter and compact the text, pick the level, settle
  // the size, add the error correction and lay the symbol out.
  static TPDF417Symbol EncodeSymbol(QByteArrayView aCode, TZORPdf417CorrectionLevel aLevel, int aCols = 0,
                                    int aRows = 0, bool aTruncated = false);

  static QString ErrorText(TPDF417Error aError);

  // Row width in modules of a symbol with aCols data columns.
  static constexpr int RowModules(int aCols, bool aTruncated) noexcept
  {
    return 17 * aCols + (aTruncated ? 35 : 69);
  }

  static constexpr int kMaxCodeWords = 928;  // rows x columns of the largest symbol
};
