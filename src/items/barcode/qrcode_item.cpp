/*
 * Keeps a QR Code item's symbol, box, validity message and records in step with its text and mode.
 * Construction, a change of mode and both readers end in EncodeCode, which encodes the adapted
 * text, stores the result and derives validity and box from it. Reading rebuilds the symbol, so
 * the mode and the text must be restored before EncodeCode runs.
 */
#include "items/barcode/qrcode_item.h"

#include "document/prop_edit.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "foundation/ordinals.h"
#include "items/barcode/barcode1d.h"

namespace {

// "QR", 0.3 mm modules of at least 0.19 mm, 2 mm padding all round.
constexpr TKVNBase2DCode::TDefaults kDefaults{"QR", 300, 300, 2000, 2000, 190, 190};
// The box of an item that never had a symbol: version 1.
constexpr std::int32_t kSmallestSide = 21;

QString FailureText(TQRCodeFailure aFailure)
{
  switch (aFailure) {
    case TQRCodeFailure::qfNone: return {};
    case TQRCodeFailure::qfDataTooLong: return QStringLiteral("The code is too long for a QR Code symbol");
    case TQRCodeFailure::qfCharactersDropped:
      return QStringLiteral("The chosen QR Code mode cannot carry every character of the code");
    case TQRCodeFailure::qfInvalidEncoding: return QStringLiteral("The QR Code mode is unknown");
    case TQRCodeFailure::qfInvalidLevel: return QStringLiteral("The QR Code error correction level is unknown");
    case TQRCodeFailure::qfEncoderError: return QStringLiteral("The QR Code symbol could not be built");
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  return {};
}

}  // namespace

TKVNBaseQRCode::TKVNBaseQRCode(TKVNBaseLabel& aOwner, bool aPreview) : TKVNBaseQRCode(aOwner, nullptr, aPreview) {}

TKVNBaseQRCode::TKVNBaseQRCode(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNBase2DCode(aOwner, TZORItemType::itQRCode, aLayer, aPreview, kDefaults)
{
  // A virtual call made while constructing runs this class's version, even when a derived class
  // overrides EncodeCode.
  EncodeCode();
}

QString TKVNBaseQRCode::AdaptCode(const QString& aValue) const
{
  return TBarcode::RemoveAccented(aValue);
}

void TKVNBaseQRCode::SetEncoding(TQRCodeEncoding aValue)
{
  // The present mode, or an ordinal past UTF8BOM such as 6, changes nothing: no new symbol and no
  // notification.
  if (aValue == fEncoding || Ord(aValue) > Ord(TQRCodeEncoding::UTF8BOM)) return;
  fEncoding = aValue;
  EncodeCode();
  NotifyChange();
}

TQRCode TKVNBaseQRCode::Encode(const QString& aCode, QString& aProblem) const
{
  // Leaves the item's own symbol untouched, so a text can be tried before it is set. On success
  // aProblem comes back empty.
  TQRCode result = TEncoder::Encode(AdaptCode(aCode), Ord(fEncoding), TErrorCorrectionLevel::L());
  aProblem = FailureText(result.Failure);
  return result;
}

void TKVNBaseQRCode::EncodeCode()
{
  QString problem;
  fQRCode = Encode(fCode, problem);
  const bool ok = !fQRCode.QRCodeError() && !fQRCode.Matrix.Empty();
  if (ok) {
    fBoxColumns = fQRCode.Matrix.Width;
    fBoxRows = fQRCode.Matrix.Height;
  } else {
    // Without a matrix, ModuleRows and ModuleColumns answer 0, so no stale symbol remains
    // readable.
    fQRCode.Matrix = TByteMatrix();
    // After a failure the box keeps the size of the last good symbol; counts of 0 mean there was
    // none yet, and 21 x 21 stands in.
    if (fBoxColumns == 0 || fBoxRows == 0) fBoxColumns = fBoxRows = kSmallestSide;
    // A result with no failure set but an empty matrix also lands here and would otherwise be
    // invalid without a reason.
    if (problem.isEmpty()) problem = FailureText(TQRCodeFailure::qfEncoderError);
  }
  SetValidity(ok, problem);
  UpdateSize();
  PointsChanged();
}

// ---------------------------------------------------------------- records

TJSONValue TKVNBaseQRCode::WriteJson()
{
  TJSONValue j = TKVN2DItem::WriteJson();
  j["Encoding"] = Ord(fEncoding);
  WriteSizesJson(j);
  WriteCodeJson(j);
  return j;
}

void TKVNBaseQRCode::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVN2DItem::ReadJson(aVersion, aJson);
  fEncoding = JsonOrdinal(aJson, "Encoding", TQRCodeEncoding::UTF8BOM);
  ReadSizesJson(aJson);
  // The code as read, accents included.
  ReadCodeJson(aJson);
  EncodeCode();
}

void TKVNBaseQRCode::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fItemType));
  TKVN2DItem::WriteData(bW);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fEncoding)));
  WriteSizes(bW);
  WriteCodeTail(bW);
}

void TKVNBaseQRCode::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVN2DItem::ReadData(aVersion, bR, aReadType);
  fEncoding = CheckedOrdinal(bR, bR.ReadInt16(), TQRCodeEncoding::UTF8BOM, "QR Code mode");
  ReadSizes(bR);
  ReadCodeTail(bR);
  EncodeCode();
  // Placing waits until EncodeCode has settled the box.
  if (aReadType == TZORReadType::rdPaste) PlacePasted();
}

void TKVNBaseQRCode::AddCodeRows(TJSONValue& jA)
{
  TJSONUtils::AddPropQRCode(jA, fCode, GetBarWidth(), GetBarHeight(), fFactor);
}

void TKVNBaseQRCode::ApplyKindProp(TKVNPropEdit& aEdit)
{
  ApplyCodeProp(aEdit, 5, 12, false);
  ApplyModuleProp(aEdit, 16);
}
