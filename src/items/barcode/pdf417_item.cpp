/*
 * Keeps one derived symbol in step with the settings of a barcode item and draws it as SVG bars. A
 * setter first reduces or checks its value, leaves if nothing changes, and otherwise encodes again
 * before it notifies. Both readers fill the fields directly and encode once at the end, since only
 * the settings and the text are stored, not the modules. EncodeCode is the meeting point: it
 * replaces the symbol, sizes the box from it and passes on the validity, and WriteModules later
 * draws from that symbol.
 */
#include "items/barcode/pdf417_item.h"

#include "document/prop_edit.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "foundation/ordinals.h"

#include <algorithm>
#include <cstdint>

namespace {

// "PdfCode", 0.3 mm modules of at least 0.2 mm, 0.6 mm rows of at least
// 0.26 mm, 3 mm side padding.
constexpr TKVNBase2DCode::TDefaults kDefaults{"PdfCode", 300, 600, 3000, 0, 200, 260};

}  // namespace

TKVNBasePDF417::TKVNBasePDF417(TKVNBaseLabel& aOwner, bool aPreview) : TKVNBasePDF417(aOwner, nullptr, aPreview) {}

TKVNBasePDF417::TKVNBasePDF417(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNBase2DCode(aOwner, TZORItemType::itPDF417, aLayer, aPreview, kDefaults)
{
  // During construction this call runs this class's EncodeCode, even if a derived class overrides
  // it.
  EncodeCode();
}

// ---------------------------------------------------------------- settings

std::int16_t TKVNBasePDF417::RowSetting(std::int64_t aValue)
{
  // Tested before the clamp, which would turn the automatic 0 into 3.
  if (aValue <= 0) return 0;
  // Clamping in 64 bits comes before the narrowing: 65541 from a JSON record becomes 90, whereas a
  // cast first would wrap it to 5.
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(aValue, 3, 90));
}

std::int16_t TKVNBasePDF417::ColSetting(std::int64_t aValue)
{
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(aValue, 0, 30));
}

void TKVNBasePDF417::SetCorrectionLevel(TZORPdf417CorrectionLevel aValue)
{
  // The enum's byte can hold ordinals beyond Auto; such a value is ignored and the old level
  // stays.
  if (aValue == fCorrecLevel || Ord(aValue) > Ord(TZORPdf417CorrectionLevel::Auto)) return;
  fCorrecLevel = aValue;
  EncodeCode();
  NotifyChange();
}

void TKVNBasePDF417::SetRowCount(std::int16_t aValue)
{
  const std::int16_t value = RowSetting(aValue);
  // Compares the reduced value, so setting 95 while 90 is in place neither encodes nor notifies.
  if (value == fRows) return;
  fRows = value;
  EncodeCode();
  NotifyChange();
}

void TKVNBasePDF417::SetColCount(std::int16_t aValue)
{
  const std::int16_t value = ColSetting(aValue);
  if (value == fCols) return;
  fCols = value;
  EncodeCode();
  NotifyChange();
}

void TKVNBasePDF417::SetTruncated(bool aValue)
{
  if (aValue == fTruncated) return;
  fTruncated = aValue;
  EncodeCode();
  NotifyChange();
}

// ---------------------------------------------------------------- encoding

TPDF417Symbol TKVNBasePDF417::Encode(const QString& aCode, QString& aProblem) const
{
  TPDF417Symbol symbol;
  QByteArray bytes;
  if (!codeitem::ToCodePage(aCode, bytes, aProblem)) {
    symbol.fError = TPDF417Error::peBadEscape;
    return symbol;
  }
  QString high;
  // The index serves both the bytes and aCode, so this relies on one byte per character. The cast
  // matters where char is signed: byte 200 would read as -56 and pass. A repeated character is
  // listed once.
  for (qsizetype i = 0; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) > 126 && !high.contains(aCode[i])) high += aCode[i];
  // Refused here because EncodeSymbol filters such bytes out and would encode a shorter text
  // without an error.
  if (!high.isEmpty()) {
    aProblem = QStringLiteral("PDF417 codes here carry only the characters 32 to 126, not \"%1\"").arg(high);
    symbol.fError = TPDF417Error::peBadEscape;
    return symbol;
  }
  symbol = TPDF417::EncodeSymbol(bytes, fCorrecLevel, fCols, fRows, fTruncated);
  aProblem = TPDF417::ErrorText(symbol.fError);
  return symbol;
}

void TKVNBasePDF417::EncodeCode()
{
  QString problem;
  fSymbol = Encode(fCode, problem);
  if (fSymbol.Ok()) {
    fXCount = fSymbol.fColumns;
    fYCount = fSymbol.fRows;
    fBoxColumns = fSymbol.fRowModules;
    fBoxRows = fSymbol.fRows;
  } else {
    fBoxColumns = TPDF417::RowModules(1, fTruncated);
    fBoxRows = 3;
  }
  SetValidity(fSymbol.Ok(), problem);
  UpdateSize();
  PointsChanged();
}

// ---------------------------------------------------------------- records

TJSONValue TKVNBasePDF417::WriteJson()
{
  TJSONValue j = TKVN2DItem::WriteJson();
  j["CorrecLevel"] = Ord(fCorrecLevel);
  WriteSizesJson(j);
  j["Truncated"] = fTruncated;
  j["Rows"] = fRows;
  j["Cols"] = fCols;
  WriteCodeJson(j);
  return j;
}

void TKVNBasePDF417::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVN2DItem::ReadJson(aVersion, aJson);
  fCorrecLevel = JsonOrdinal(aJson, "CorrecLevel", TZORPdf417CorrectionLevel::Auto);
  ReadSizesJson(aJson);
  fTruncated = TJSONUtils::GetBool(aJson, "Truncated");
  fRows = RowSetting(TJSONUtils::GetInt64(aJson, "Rows"));
  fCols = ColSetting(TJSONUtils::GetInt64(aJson, "Cols"));
  ReadCodeJson(aJson);
  // Must follow all the reads, as the encoding uses the text, level, size settings and truncated
  // flag together.
  EncodeCode();
}

void TKVNBasePDF417::WriteData(TZORBinaryWriter& bW)
{
  // The binary record has no field names: the order and widths below must match ReadData, which
  // does not itself read this type code.
  bW.WriteInt32(Ord(fItemType));
  TKVN2DItem::WriteData(bW);
  bW.WriteInt32(Ord(fCorrecLevel));
  WriteSizes(bW);
  bW.WriteBoolean(fTruncated);
  bW.WriteInt16(fRows);
  bW.WriteInt16(fCols);
  WriteCodeTail(bW);
}

void TKVNBasePDF417::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVN2DItem::ReadData(aVersion, bR, aReadType);
  fCorrecLevel = CheckedOrdinal(bR, bR.ReadInt32(), TZORPdf417CorrectionLevel::Auto, "PDF417 error correction level");
  ReadSizes(bR);
  fTruncated = bR.ReadBoolean();
  fRows = RowSetting(bR.ReadInt16());
  fCols = ColSetting(bR.ReadInt16());
  ReadCodeTail(bR);
  EncodeCode();
  // Placed only after EncodeCode has settled the box size.
  if (aReadType == TZORReadType::rdPaste) PlacePasted();
}

// ---------------------------------------------------------------- output

void TKVNBasePDF417::AddCodeRows(TJSONValue& jA)
{
  // Passes the row and column settings, where 0 means automatic, not the counts the symbol settled
  // on.
  TJSONUtils::AddPropPDF417(jA, fCode, fRows, fCols, fTruncated, GetBarWidth(), GetBarHeight(), fFactor);
}

void TKVNBasePDF417::WriteModules(QStringList& svg, const TCodeFrame& aFrame, const QString& aFill,
                                  TZORExportSVG ExportType, float Factor)
{
  const float w = GetBarWidth();
  const float h = GetBarHeight();
  const float left = GetPaddingX();
  const float top = GetPaddingY();
  const std::int32_t rows = ModuleRows();
  const std::int32_t width = ModuleColumns();
  // Bars of one row between two module columns, each of the given height.
  const auto bars = [&](std::int32_t aRow, std::int32_t aFrom, std::int32_t aTo, float aTop, float aHeight) {
    // Joins neighbouring dark modules into one rect: 11010 gives a rect two modules wide and one a
    // single module wide. Since module c is dark, end moves at least one past it and the loop
    // advances.
    for (std::int32_t c = aFrom; c < aTo;) {
      if (!ModuleDark(aRow, c)) {
        ++c;
        continue;
      }
      std::int32_t end = c;
      while (end < aTo && ModuleDark(aRow, end)) ++end;
      svg << SvgRect(aFrame, left + c * w, aTop, (end - c) * w, aHeight, aFill, ExportType, Factor);
      c = end;
    }
  };
  // The stop pattern starts after the start pattern, both indicators and the
  // data columns; the single bar of the truncated form after the left
  // indicator and the data columns.
  const std::int32_t stop = 17 * (fSymbol.fColumns + (fSymbol.fTruncated ? 2 : 3));
  // Row 0 stands for all rows here and at the stop pattern, as these modules are the same in each
  // row. With 3 data columns stop is 102 of 120 modules, leaving 18; truncated it is 85 of 86,
  // leaving one bar.
  bars(0, 0, 17, top, rows * h);
  for (std::int32_t r = 0; r < rows; ++r) bars(r, 17, stop, top + r * h, h);
  bars(0, stop, width, top, rows * h);
}

void TKVNBasePDF417::ApplyKindProp(TKVNPropEdit& aEdit)
{
  ApplyCodeProp(aEdit, 3, 10, true);
  ApplyModuleProp(aEdit, 10);
  using T = TKVNBasePDF417;
  using P = TZORInsProp;
  constexpr TZORInsType code = TZORInsType::iyBarcode;
  if (aEdit.Is(code, P::ipBool, 4)) aEdit.FlagField(*this, &T::SetTruncated, &T::Truncated);
  // The number alone does not identify a property: 4 is the truncated flag as a bool and the row
  // count as an integer. The full 16-bit range is let through because the setters reduce it, so
  // 200 rows become 90.
  if (aEdit.Is(code, P::ipInt, 4)) aEdit.WholeField(*this, &T::SetRowCount, &T::RowCount, INT16_MIN, INT16_MAX);
  if (aEdit.Is(code, P::ipInt, 5)) aEdit.WholeField(*this, &T::SetColCount, &T::ColCount, INT16_MIN, INT16_MAX);
}
