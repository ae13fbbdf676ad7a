#pragma once
// The QR code item (type code 15): the text encoded at error-correction level
// L in one mode chosen by Encoding. Setting the code replaces the accented
// vowels (the records keep the text as read). An explicit mode that cannot
// carry every character of the text, or a text too long for version 40, is
// refused: the item is invalid rather than encoding less than it shows.

#include "items/barcode/code2d_item.h"
#include "items/barcode/qr_encoder.h"

class TKVNBaseQRCode : public TKVNBase2DCode {
public:
  // Code "QR" (a 21 x 21 symbol), 0.3 mm modules, 2 mm padding on every
  // side, automatic mode; encoded at once.
  TKVNBaseQRCode(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseQRCode(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  TQRCodeEncoding Encoding() const { return fEncoding; }
  // A different mode choice encodes again.
  void SetEncoding(TQRCodeEncoding aValue);

  // The last encoding.
  const TQRCode& Result() const { return fQRCode; }
  std::int32_t ModuleRows() const override { return fQRCode.Matrix.Height; }
  std::int32_t ModuleColumns() const override { return fQRCode.Matrix.Width; }
  bool ModuleDark(std::int32_t aRow, std::int32_t aColumn) const override
  {
    return fQRCode.Matrix.Get(aColumn, aRow) == 1;
  }

  // Encodes aCode as printing does (accented vowels replaced first); an
  // error answers why in aProblem.
  TQRCode Encode(const QString& aCode, QString& aProblem) const;
  void EncodeCode() override;

  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;

  // ------------------------------------------------------------ kind behaviour

  void ApplyKindProp(TKVNPropEdit& aEdit) override;

protected:
  void AddCodeRows(TJSONValue& jA) override;
  QString AdaptCode(const QString& aValue) const override;

private:
  TQRCodeEncoding fEncoding = TQRCodeEncoding::Automatic;
  TQRCode fQRCode;
};
