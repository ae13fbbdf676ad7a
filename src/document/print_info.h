#pragma once
// Print settings of a document and the counters of a print run: first row
// and column on the first page, labels and pages to print, current label and
// page, repetitions, copies, margins, orientation and printer.

#include "foundation/enums.h"
#include "foundation/json_utils.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>

class TKVNBaseLabel;
class TZORBinaryReader;
class TZORBinaryWriter;

enum class TPrinterOrientation : std::uint8_t { poPortrait, poLandscape };

class TKVNBasePrintInfo {
public:
  explicit TKVNBasePrintInfo(TKVNBaseLabel& aOwner) : fOwner(&aOwner) {}

  // Copies the print choices; margins, sizes, run values, printer name and
  // fill type are not copied. The print information keeps its own document.
  void Assign(const TKVNBasePrintInfo& aSource);

  // Row and column of the first label on the first page, from 1 to the
  // sheet's rows (columns).
  std::int32_t FirstRow() const { return fFirstRow; }
  void SetFirstRow(std::int32_t aValue);
  std::int32_t FirstCol() const { return fFirstCol; }
  void SetFirstCol(std::int32_t aValue);
  // A label range, at least 1; each end pushes the other along.
  std::int32_t FirstLab() const { return fFirstLab; }
  void SetFirstLab(std::int32_t aValue);
  std::int32_t LastLab() const { return fLastLab; }
  void SetLastLab(std::int32_t aValue);
  // Labels to print and copies of each label, at least 1. Both are kept by
  // a saved document: a change marks it modified.
  std::int32_t NumLabs() const { return fLabs; }
  void SetNumLabs(std::int32_t aValue);
  std::int32_t Repetition() const { return fRepetition; }
  void SetRepetition(std::int32_t aValue);
  std::int32_t Copies() const { return fCopies; }
  void SetCopies(std::int32_t aValue) { fCopies = aValue; }
  TAlphaColor MarginColor() const { return fColor; }
  void SetMarginColor(TAlphaColor aValue) { fColor = aValue; }
  // -99 while no printer is chosen. A change tells the document.
  std::int32_t PrinterIndex() const { return fPrinterIndex; }
  void SetPrinterIndex(std::int32_t aValue);
  const QString& PrinterName() const { return fPrinterName; }
  void SetPrinterName(const QString& aValue) { fPrinterName = aValue; }
  // Kept by a saved document: a change marks it modified.
  TPrinterOrientation Orientation() const { return fOrient; }
  void SetOrientation(TPrinterOrientation aValue);

  // Print margins and the printed size, read in the restricted document unit
  // (dm, m, ft and yd as millimetres), written in the document unit, kept
  // within the label.
  float MarginLeft() const;
  void SetMarginLeft(float aValue);
  float MarginTop() const;
  void SetMarginTop(float aValue);
  float MarginRight() const;
  void SetMarginRight(float aValue);
  float MarginBottom() const;
  void SetMarginBottom(float aValue);
  float Width() const;
  void SetWidth(float aValue);
  float Height() const;
  void SetHeight(float aValue);

  // The run values, set by the print run and the document's page stepping.
  std::int32_t PagesToPrint() const { return fPagesToPrint; }
  void SetPagesToPrint(std::int32_t aValue) { fPagesToPrint = aValue; }
  std::int32_t LabelsToPrint() const { return fLabelsToPrint; }
  void SetLabelsToPrint(std::int32_t aValue) { fLabelsToPrint = aValue; }
  std::int32_t LastPageFill() const { return fLastPageFill; }
  void SetLastPageFill(std::int32_t aValue) { fLastPageFill = aValue; }
  std::int32_t CurrentPage() const { return fCurrentPage; }
  void SetCurrentPage(std::int32_t aValue) { fCurrentPage = aValue; }
  std::int32_t CurrentLabel() const { return fCurrentLabel; }
  void SetCurrentLabel(std::int32_t aValue) { fCurrentLabel = aValue; }
  bool FindDetail() const { return fFindDetail; }
  void SetFindDetail(bool aValue) { fFindDetail = aValue; }
  // ftNone when the run prints no variable data.
  TZORFillType FillType() const { return fFillType; }
  void SetFillType(TZORFillType aValue) { fFillType = aValue; }

  // Labels on the first page: pages fill row by row, the first one from
  // FirstRow and FirstCol (taken within the sheet, see TKVNPageLayout).
  std::int32_t FirstPageLabels() const;
  // Rows times columns of the sheet.
  std::int32_t LabelsPerPage() const;
  // The current page of a run with variable data, else 0.
  std::int32_t GetPage() const;

  // A document read from a file starts from a new document's labels,
  // repetitions, copies and orientation: the forms keep them, and a file
  // that does not (an older one) reads as a new document's, never as the
  // document read before.
  void ResetDocumentValues();
  // The run values back to a new document's: no run is under way.
  void ClearRun();

  // The record of the binary header: repetitions, orientation, copies.
  void WriteData(TZORBinaryWriter& aWriter) const;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& aReader);
  // The labels to print, which the header record has no place for: a block
  // after the last item record of the binary document (document_format.h),
  // written only when the count is not a new document's 1. ReadRunBlock
  // takes it when the bytes after the items are such a block and leaves
  // anything else after them unread, as readers that do not know the block
  // do; a block cut short, even within its tag, raises EZORReadError.
  void WriteRunBlock(TZORBinaryWriter& aWriter) const;
  void ReadRunBlock(TZORBinaryReader& aReader);
  // The "PrintInfo" object in aParent: labels, repetitions, orientation.
  // ReadJson takes back each key present; a missing one keeps the value.
  void WriteJson(TJSONValue& aParent) const;
  void ReadJson(const TJSONValue& aJson);

private:
  friend class TKVNSheetCmd;  // undo puts the print choices back directly

  float Shown(std::int32_t aField) const;
  // The fields named back to a new print information's values.
  template <class... M>
  void ResetToNew(M TKVNBasePrintInfo::*... aFields);
  void SetWithin(float aValue, std::int32_t& aField, TZORMeasureType aSide);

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
