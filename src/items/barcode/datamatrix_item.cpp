/*
 * Turns an item's code text into a DataMatrix symbol and carries the item through JSON and binary
 * records. Construction and both readers end in EncodeCode, which runs the static Encode, keeps
 * its result and then refreshes validity, size and points. The symbol itself is never written: it
 * is derived again from the code after loading. The stored size and shape travel through the
 * records without influencing the encoding.
 */
#include "items/barcode/datamatrix_item.h"

#include "document/prop_edit.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "foundation/ordinals.h"

namespace {

// "DMatrix", 0.3 mm modules of at least 0.19 mm, 2 mm padding all round.
constexpr TKVNBase2DCode::TDefaults kDefaults{"DMatrix", 300, 300, 2000, 2000, 190, 190};
// The box of an item that never had a symbol: the smallest one.
constexpr std::int32_t kSmallestSide = 10;

}  // namespace

TKVNBaseDataMatrix::TKVNBaseDataMatrix(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNBaseDataMatrix(aOwner, nullptr, aPreview)
{
}

TKVNBaseDataMatrix::TKVNBaseDataMatrix(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNBase2DCode(aOwner, TZORItemType::itDataMatrix, aLayer, aPreview, kDefaults)
{
  // Must run in this body: while the base constructor runs, fResult does not exist yet and a
  // virtual call would not reach this class.
  EncodeCode();
}

TDataMatrixResult TKVNBaseDataMatrix::Encode(const QString& aCode, QString& aProblem)
{
  QByteArray bytes;
  if (!codeitem::ToCodePage(aCode, bytes, aProblem)) {
    // A fresh result counts as Ok, so the error has to be set by hand; aProblem stays as
    // ToCodePage left it.
    TDataMatrixResult refused;
    refused.Error = TDataMatrixError::dmMakeCodeword;
    return refused;
  }
  // Screen and paper encode alike: the smallest square symbol.
  TDataMatrixResult result = EncodeDataMatrix(bytes, TECC200Size::ecc200_Autosize, TECC200Shape::ecc200_Square);
  aProblem = result.Ok() ? QString()
                         : QStringLiteral("The code does not fit a DataMatrix symbol (%1)").arg(result.ErrorMessage());
  return result;
}

void TKVNBaseDataMatrix::EncodeCode()
{
  QString problem;
  fResult = Encode(fCode, problem);
  if (fResult.Ok()) {
    fBoxColumns = fResult.Columns;
    fBoxRows = fResult.Rows;
  } else if (fBoxColumns == 0 || fBoxRows == 0) {
    // Only an item without box counts gets 10 x 10. After "DMatrix" (14 x 14), a code that fails
    // keeps the 14 x 14 box.
    fBoxColumns = fBoxRows = kSmallestSide;
  }
  SetValidity(fResult.Ok(), problem);
  UpdateSize();
  PointsChanged();
}

// ---------------------------------------------------------------- records

TJSONValue TKVNBaseDataMatrix::WriteJson()
{
  TJSONValue j = TKVN2DItem::WriteJson();
  j["DMSize"] = Ord(fDMSize);
  j["DMShape"] = Ord(fDMShape);
  WriteSizesJson(j);
  WriteCodeJson(j);
  return j;
}

void TKVNBaseDataMatrix::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVN2DItem::ReadJson(aVersion, aJson);
  fDMSize = JsonOrdinal(aJson, "DMSize", TECC200Size::ecc200_16x48);
  fDMShape = JsonOrdinal(aJson, "DMShape", TECC200Shape::ecc200_Rectangle);
  ReadSizesJson(aJson);
  ReadCodeJson(aJson);
  EncodeCode();
}

void TKVNBaseDataMatrix::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fItemType));
  TKVN2DItem::WriteData(bW);
  // Four bytes for the size but one for the shape; ReadData must keep the same widths and order.
  bW.WriteInt32(Ord(fDMSize));
  bW.WriteUInt8(static_cast<std::uint8_t>(Ord(fDMShape)));
  WriteSizes(bW);
  WriteCodeTail(bW);
}

void TKVNBaseDataMatrix::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVN2DItem::ReadData(aVersion, bR, aReadType);
  fDMSize = CheckedOrdinal(bR, bR.ReadInt32(), TECC200Size::ecc200_16x48, "DataMatrix size");
  fDMShape = CheckedOrdinal(bR, bR.ReadUInt8(), TECC200Shape::ecc200_Rectangle, "DataMatrix shape");
  ReadSizes(bR);
  ReadCodeTail(bR);
  EncodeCode();
  // Comes last, because EncodeCode has by then updated the item's size.
  if (aReadType == TZORReadType::rdPaste) PlacePasted();
}

void TKVNBaseDataMatrix::AddCodeRows(TJSONValue& jA)
{
  TJSONUtils::AddPropDataMatrix(jA, fCode, GetBarWidth(), GetBarHeight(), fFactor);
}

void TKVNBaseDataMatrix::ApplyKindProp(TKVNPropEdit& aEdit)
{
  ApplyCodeProp(aEdit, 4, 11, true);
  ApplyModuleProp(aEdit, 13);
}
