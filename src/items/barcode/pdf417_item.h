#pragma once
// The PDF417 item (type code 13): a stacked code of rows of codewords between
// the start and stop patterns, its size settled from the codewords (or by the
// row and column settings), at an error-correction level chosen or set.
//
// Changing the level, the rows, the columns or the truncated form encodes
// again at once, so the symbol in place always belongs to the settings. The
// code is 8-bit text in the code page; PDF417 here carries the bytes 32 to
// 126 (other control characters go only through escapes), so a text with a
// character above 126 is refused as not encodable. A failed encoding leaves
// the box of one column by three rows.

#include "items/barcode/code2d_item.h"
#include "items/barcode/pdf417_encoder.h"

class TKVNBasePDF417 : public TKVNBase2DCode {
public:
  // Code "PdfCode", 0.3 mm modules, 0.6 mm rows, 3 mm side padding,
  // automatic level and size; encoded at once.
  TKVNBasePDF417(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBasePDF417(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  TZORPdf417CorrectionLevel CorrectionLevel() const { return fCorrecLevel; }
  void SetCorrectionLevel(TZORPdf417CorrectionLevel aValue);
  // Row setting: 0 automatic, else 3 to 90 (1 and 2 become 3, more than 90
  // becomes 90). Column setting: 0 automatic, else up to 30.
  std::int16_t RowCount() const { return fRows; }
  void SetRowCount(std::int16_t aValue);
  std::int16_t ColCount() const { return fCols; }
  void SetColCount(std::int16_t aValue);
  bool Truncated() const { return fTruncated; }
  void SetTruncated(bool aValue);

  // The last encoding: codewords, data columns, rows and level in use.
  const TPDF417Symbol& Symbol() const { return fSymbol; }
  std::int32_t XCount() const { return fXCount; }
  std::int32_t YCount() const { return fYCount; }

  std::int32_t ModuleRows() const override { return fSymbol.Ok() ? fSymbol.fRows : 0; }
  std::int32_t ModuleColumns() const override { return fSymbol.Ok() ? fSymbol.fRowModules : 0; }
  bool ModuleDark(std::int32_t aRow, std::int32_t aColumn) const override { return fSymbol.Dark(aRow, aColumn); }

  // Encodes aCode with the item's settings, as the item and printing do; an
  // error answers why in aProblem.
  TPDF417Symbol Encode(const QString& aCode, QString& aProblem) const;
  void EncodeCode() override;

  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;

  // ------------------------------------------------------------ kind behaviour

  void ApplyKindProp(TKVNPropEdit& aEdit) override;

protected:
  void AddCodeRows(TJSONValue& jA) override;
  // The start and stop patterns as full-height bars, each row's indicators
  // and codewords as one rect per bar.
  void WriteModules(QStringList& svg, const TCodeFrame& aFrame, const QString& aFill, TZORExportSVG ExportType,
                    float Factor) override;

private:
  // Rows 3 to 90 (0 automatic), columns 0 to 30.
  static std::int16_t RowSetting(std::int64_t aValue);
  static std::int16_t ColSetting(std::int64_t aValue);

  bool fTruncated = false;
  TZORPdf417CorrectionLevel fCorrecLevel = TZORPdf417CorrectionLevel::Auto;
  std::int16_t fRows = 0;
  std::int16_t fCols = 0;
  TPDF417Symbol fSymbol;
  std::int32_t fXCount = 0;
  std::int32_t fYCount = 0;
};
