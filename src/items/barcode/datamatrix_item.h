#pragma once
// The DataMatrix item (type code 14): an ECC 200 symbol of the code's bytes
// in the code page, always of the smallest square size that holds them. The
// stored size and shape settings are kept in the records only, so that screen
// and paper always show the same symbol.

#include "items/barcode/code2d_item.h"
#include "items/barcode/datamatrix_encoder.h"

class TKVNBaseDataMatrix : public TKVNBase2DCode {
public:
  // Code "DMatrix" (a 14 x 14 symbol), 0.3 mm modules, 2 mm padding on
  // every side; encoded at once.
  TKVNBaseDataMatrix(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseDataMatrix(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  TECC200Size DMSize() const { return fDMSize; }
  TECC200Shape DMShape() const { return fDMShape; }

  // The last encoding.
  const TDataMatrixResult& Result() const { return fResult; }
  std::int32_t ModuleRows() const override { return fResult.Ok() ? fResult.Rows : 0; }
  std::int32_t ModuleColumns() const override { return fResult.Ok() ? fResult.Columns : 0; }
  bool ModuleDark(std::int32_t aRow, std::int32_t aColumn) const override { return fResult.Dark(aRow, aColumn); }

  // Encodes aCode as the item and printing do; an error answers why in
  // aProblem.
  static TDataMatrixResult Encode(const QString& aCode, QString& aProblem);
  void EncodeCode() override;

  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;

  // ------------------------------------------------------------ kind behaviour

  void ApplyKindProp(TKVNPropEdit& aEdit) override;

protected:
  void AddCodeRows(TJSONValue& jA) override;

private:
  TECC200Size fDMSize = TECC200Size::ecc200_Autosize;
  TECC200Shape fDMShape = TECC200Shape::ecc200_Square;
  TDataMatrixResult fResult;
};
