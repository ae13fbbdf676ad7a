#include "items/barcode/datamatrix_item.h"

#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"

namespace {

constexpr std::int32_t kMinModule = 190;
// The box of an item that never had a symbol: the smallest one.
constexpr std::int32_t kSmallestSide = 10;

}  // namespace

TKVNBaseDataMatrix::TKVNBaseDataMatrix(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNBase2DCode(aOwner, TZORItemType::itDataMatrix, nullptr, aPreview, kMinModule, kMinModule)
{
  Init();
}

TKVNBaseDataMatrix::TKVNBaseDataMatrix(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNBase2DCode(aOwner, TZORItemType::itDataMatrix, aLayer, aPreview, kMinModule, kMinModule)
{
  Init();
}

void TKVNBaseDataMatrix::Init()
{
  fCode = QStringLiteral("DMatrix");
  fBarWidth = 300;
  fBarHeight = 300;
  fPaddingX = 2000;
  fPaddingY = 2000;
  EncodeCode();
}

TDataMatrixResult TKVNBaseDataMatrix::Encode(const QString& aCode, QString& aProblem)
{
  QByteArray bytes;
  if (!codeitem::ToCodePage(aCode, bytes, aProblem)) {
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
  j["BarWidth"] = num::RoundTo(GetBarWidth(), 2);
  j["BarHeight"] = num::RoundTo(GetBarHeight(), 2);
  j["HorzAlign"] = Ord(fHorzAlign);
  j["VertAlign"] = Ord(fVertAlign);
  j["PaddingX"] = num::RoundTo(GetPaddingX(), 3);
  j["PaddingY"] = num::RoundTo(GetPaddingY(), 3);
  j["Factor"] = num::RoundTo(fFactor, 2);
  j["Code"] = fCode.toStdString();
  WriteBindingJson(j);
  return j;
}

void TKVNBaseDataMatrix::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVN2DItem::ReadJson(aVersion, aJson);
  fDMSize = JsonOrdinal(aJson, "DMSize", TECC200Size::ecc200_16x48);
  fDMShape = JsonOrdinal(aJson, "DMShape", TECC200Shape::ecc200_Rectangle);
  SetBarWidth(static_cast<float>(TJSONUtils::GetFloat(aJson, "BarWidth")));
  SetBarHeight(static_cast<float>(TJSONUtils::GetFloat(aJson, "BarHeight")));
  ReadAlignments(aJson, true);
  SetPaddingX(static_cast<float>(TJSONUtils::GetFloat(aJson, "PaddingX")));
  SetPaddingY(static_cast<float>(TJSONUtils::GetFloat(aJson, "PaddingY")));
  StoreModules(fBarWidth, fBarHeight, static_cast<float>(TJSONUtils::GetFloat(aJson, "Factor")));
  fCode = TJSONUtils::GetString(aJson, "Code");
  ReadBindingJson(aJson);
  EncodeCode();
}

void TKVNBaseDataMatrix::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fItemType));
  TKVN2DItem::WriteData(bW);
  bW.WriteInt32(Ord(fDMSize));
  bW.WriteUInt8(Ord(fDMShape));
  bW.WriteInt32(fBarHeight);
  bW.WriteInt32(fBarWidth);
  bW.WriteInt32(fPaddingX);
  bW.WriteInt32(fPaddingY);
  bW.WriteSingle(fFactor);
  bW.WriteString(fCode);
  WriteBinding(bW);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fHorzAlign)));
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fVertAlign)));
}

void TKVNBaseDataMatrix::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVN2DItem::ReadData(aVersion, bR, aReadType);
  fDMSize = CheckedOrdinal(bR, bR.ReadInt32(), TECC200Size::ecc200_16x48, "DataMatrix size");
  fDMShape = CheckedOrdinal(bR, bR.ReadUInt8(), TECC200Shape::ecc200_Rectangle, "DataMatrix shape");
  const std::int32_t height = bR.ReadInt32();
  const std::int32_t width = bR.ReadInt32();
  const std::int32_t padX = bR.ReadInt32();
  const std::int32_t padY = bR.ReadInt32();
  StoreModules(width, height, bR.ReadSingle());
  StorePaddings(padX, padY);
  fCode = bR.ReadString();
  ReadBinding(bR);
  ReadAlignments(bR, true);
  EncodeCode();
  if (aReadType == TZORReadType::rdPaste) PlacePasted();
}

void TKVNBaseDataMatrix::AddCodeRows(TJSONValue& jA)
{
  TJSONUtils::AddPropDataMatrix(jA, fCode, GetBarWidth(), GetBarHeight(), fFactor);
}
