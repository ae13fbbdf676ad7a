#pragma once
// Print settings of a document and the counters of a print run: first row
// and column on the first page, labels and pages to print, current label and
// page, repetitions, copies, margins, orientation and printer.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>

class TKVNBaseLabel;

enum class TPrinterOrientation : std::uint8_t { poPortrait, poLandscape };

class TKVNBasePrintInfo {
public:
  explicit TKVNBasePrintInfo(TKVNBaseLabel& aOwner) : fOwner(&aOwner) {}

  // Copies the print choices; margins, sizes, run values, printer name and
  // fill type are not copied. The print information keeps its own document.
  void Assign(const TKVNBasePrintInfo& aSource);

  std::int32_t FirstRow() const { return fFirstRow; }
  std::int32_t FirstCol() const { return fFirstCol; }
  std::int32_t FirstLab() const { return fFirstLab; }
  std::int32_t LastLab() const { return fLastLab; }
  std::int32_t NumLabs() const { return fLabs; }
  // At least 1.
  void SetNumLabs(std::int32_t aValue);
  std::int32_t Repetition() const { return fRepetition; }
  // At least 1; a change marks the document modified.
  void SetRepetition(std::int32_t aValue);
  std::int32_t Copies() const { return fCopies; }
  TAlphaColor MarginColor() const { return fColor; }
  std::int32_t PrinterIndex() const { return fPrinterIndex; }
  const QString& PrinterName() const { return fPrinterName; }
  TPrinterOrientation Orientation() const { return fOrient; }
  TZORFillType FillType() const { return fFillType; }
  void SetFillType(TZORFillType aValue) { fFillType = aValue; }

private:
  TKVNBaseLabel* fOwner;
  std::int32_t fMaLeft = 15000, fMaTop = 10000, fMaRight = 10000, fMaBottom = 15000;
  TAlphaColor fColor = 0xFFFF0000;
  std::int32_t fWidth = 21000, fHeight = 29700;  // 21 mm by 29.7 mm
  std::int32_t fLabs = 1;
  std::int32_t fRepetition = 1;
  std::int32_t fFirstRow = 1, fFirstCol = 1;
  std::int32_t fFirstLab = 1, fLastLab = 0;
  std::int32_t fCopies = 1;
  std::int32_t fPagesToPrint = 0, fLabelsToPrint = 0, fLastPageFill = 0;
  bool fFindDetail = false;
  std::int32_t fCurrentPage = 0, fCurrentLabel = 0;
  TZORFillType fFillType = TZORFillType::ftNone;
  TPrinterOrientation fOrient = TPrinterOrientation::poPortrait;
  QString fPrinterName;
  std::int32_t fPrinterIndex = -99;  // no printer chosen
};
