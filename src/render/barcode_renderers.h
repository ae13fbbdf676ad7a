#pragma once
// Renderers of the four code kinds: the linear barcode with its digit line,
// and the PDF417, DataMatrix and QR code symbols.
//
// The screen draws what the last layout stored; an invalid code (one its
// encoder refused) shows a red dashed cross over its box and never a symbol,
// so the screen never shows a code that would not print. Printing encodes
// the label's current value again (the bound value of the record being
// printed); a value that cannot be encoded prints nothing for the item and
// leaves the reason in PrintProblem, and the run goes on.

#include "items/barcode/barcode_item.h"
#include "items/barcode/datamatrix_item.h"
#include "items/barcode/pdf417_item.h"
#include "items/barcode/qrcode_item.h"

class TKVNBarcode final : public TKVNBaseBarcode {
public:
  using TKVNBaseBarcode::TKVNBaseBarcode;
  // Valid: the background (when filled), the bars and digits, and the data
  // mark of a bound item on the design surface. Invalid: the cross.
  void Draw(TKVNBaseDraw& drw) override;
  // The background and the bars of the label's value encoded again.
  void Print(TKVNBaseDraw& drw) override;

protected:
  // The digit font measured by the font cache.
  void MeasureDigitFont() override;
};

class TKVNPDF417 final : public TKVNBasePDF417 {
public:
  using TKVNBasePDF417::TKVNBasePDF417;
  void Draw(TKVNBaseDraw& drw) override;
  void Print(TKVNBaseDraw& drw) override;
};

class TKVNDataMatrix final : public TKVNBaseDataMatrix {
public:
  using TKVNBaseDataMatrix::TKVNBaseDataMatrix;
  void Draw(TKVNBaseDraw& drw) override;
  void Print(TKVNBaseDraw& drw) override;
};

class TKVNQRCode final : public TKVNBaseQRCode {
public:
  using TKVNBaseQRCode::TKVNBaseQRCode;
  void Draw(TKVNBaseDraw& drw) override;
  void Print(TKVNBaseDraw& drw) override;
};
