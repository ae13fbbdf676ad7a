/*
 * Lays out a linear barcode on a label, stores it in JSON and binary records, applies inspector
 * edits and draws it as SVG. A changed code or symbology leads to Recalc, which validates the
 * text, turns it into a pattern string and keeps that in fDrCode; the box width is measured from
 * this pattern. Changes of bar width or factor reuse the stored pattern and only measure it again,
 * and the bar height only needs PointsChanged. Both record readers fill the fields first, then
 * bring the factor into range and finish with Recalc. The SVG writer walks the pattern character
 * by character and places the digit line under the bars.
 */
#include "items/barcode/barcode_item.h"

#include "document/base_label.h"
#include "document/prop_edit.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"
#include "foundation/codepage.h"
#include "foundation/display_lists.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/svg_writer.h"
#include "foundation/units.h"
#include "items/barcode/barcode1d.h"

#include <algorithm>
#include <cmath>

namespace {

// Lengths are held in base units, 1000 to the millimetre, so this is 0.12 mm. The setters and
// StoreLengths pass these lower limits to ClampLength.
constexpr std::int32_t kMinBarWidth = 120;
constexpr std::int32_t kMinBarHeight = 2000;
constexpr std::int32_t kMinFontHeight = 1000;

// Arial at 3 mm, the measures a new item starts with.
constexpr double kAscentPerHeight = 2716.0 / 3000.0;
constexpr double kDescentPerHeight = 636.0 / 3000.0;

}  // namespace

TKVNBaseBarcode::TKVNBaseBarcode(TKVNBaseLabel& aOwner, bool aPreview) : TKVNBaseBarcode(aOwner, nullptr, aPreview) {}

TKVNBaseBarcode::TKVNBaseBarcode(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNBaseCode(aOwner, TZORItemType::itBarcode, aLayer, aPreview)
{
  // Blank margin of 3 mm. It counts on both sides, so CalcBarCodeWidth adds 6000 units for it.
  fPaddingX = 3000;
}

// ---------------------------------------------------------------- properties

QByteArray TKVNBaseBarcode::BarCode() const
{
  // The code is kept as Unicode, but the encoders work on single bytes, hence the conversion to
  // code page 1252.
  return cp1252::Encode(fCode);
}

void TKVNBaseBarcode::SetBarCode(const QByteArray& aValue)
{
  SetCode(cp1252::Decode(aValue));
}

// The factor is brought into the new symbology's range before the layout runs, because the width
// depends on it. A factor of 6 becomes 3 on a change to btEAN13, and changing back does not
// restore the 6.
void TKVNBaseBarcode::SetCodeType(TZORBarType aValue)
{
  if (aValue == fCodeType) return;
  fCodeType = aValue;
  CheckFactor();
  NotifyRecalc();
}

void TKVNBaseBarcode::SetChecksum(bool aValue)
{
  if (aValue == fCheckSum) return;
  fCheckSum = aValue;
  NotifyRecalc();
}

void TKVNBaseBarcode::SetIgnoreParentheses(bool aValue)
{
  if (aValue == fIgnoreParentheses) return;
  fIgnoreParentheses = aValue;
  NotifyRecalc();
}

void TKVNBaseBarcode::SetShowNumber(bool aValue)
{
  if (aValue == fShowNumber) return;
  fShowNumber = aValue;
  // The guard bars of EAN and UPC reach into the digit line only with digits.
  NotifyRecalc();
}

void TKVNBaseBarcode::SetHorzAlign(TZORHorzAlign aValue)
{
  // Mapped before the comparison, so a value that maps to the current alignment causes no change
  // notice.
  const TZORHorzAlign value = codeitem::CodeHorzAlign(aValue);
  if (value == fHorzAlign) return;
  fHorzAlign = value;
  PointsChanged();
  NotifyChange();
}

float TKVNBaseBarcode::Distance() const
{
  return ::BaseToMM(fDistance);
}

void TKVNBaseBarcode::SetDistance(float aValue)
{
  fDistance = num::ClampToInt32(MMToBase(aValue));
}

float TKVNBaseBarcode::FontHeight() const
{
  return ::BaseToMM(fFontHeight);
}

void TKVNBaseBarcode::SetFontHeight(float aValue)
{
  // Clamped before the comparison, so asking again for a height below the minimum changes nothing
  // once the minimum is set.
  const std::int32_t value = codeitem::ClampLength(MMToBase(aValue), kMinFontHeight);
  if (value == fFontHeight) return;
  fFontHeight = value;
  // The digit line is measured again.
  NotifyRecalc();
}

void TKVNBaseBarcode::SetFontName(const QString& aValue)
{
  if (aValue == fFontName) return;
  fFontName = aValue;
  NotifyRecalc();
}

float TKVNBaseBarcode::GetBarWidth()
{
  return ::BaseToMM(fBarWidth);
}

float TKVNBaseBarcode::GetBarHeight()
{
  return ::BaseToMM(fBarHeight);
}

// Bar width does not affect the encoding, so the stored pattern is only measured again. The width
// must be recalculated before PointsChanged, which refreshes the height but not the width.
void TKVNBaseBarcode::SetBarWidth(float aValue)
{
  const std::int32_t value = codeitem::ClampLength(MMToBase(aValue), kMinBarWidth);
  if (value == fBarWidth) return;
  // Added while fBarWidth still holds the old value. The last argument tells the three float
  // properties apart: 0 is the bar width, 1 the bar height, 2 the factor.
  TKVNFloatCmd::AddCommand(*this, 0);
  fBarWidth = value;
  CalcBarCodeWidth(fDrCode, false);
  PointsChanged();
  NotifyChange();
}

void TKVNBaseBarcode::SetBarHeight(float aValue)
{
  const std::int32_t value = codeitem::ClampLength(MMToBase(aValue), kMinBarHeight);
  if (value == fBarHeight) return;
  TKVNFloatCmd::AddCommand(*this, 1);
  fBarHeight = value;
  // No width calculation is needed here: PointsChanged itself works out the box height from the
  // new bar height.
  PointsChanged();
  NotifyChange();
}

void TKVNBaseBarcode::SetBarWidthFactor(float aValue)
{
  if (aValue == fFactor) return;
  TKVNFloatCmd::AddCommand(*this, 2);
  fFactor = aValue;
  // The raw value is stored first and limited here, ahead of the width calculation that uses it. A
  // NaN also gets this far, since it compares unequal to everything, and becomes the lower limit.
  CheckFactor();
  CalcBarCodeWidth(fDrCode, false);
  PointsChanged();
  NotifyChange();
}

// Gives the wide-to-narrow factors allowed for a symbology. Both limits are set before the switch,
// so a type without a case, such as btPOSTNET, keeps 1 to 6.
void BarFactorRange(TZORBarType aType, float& aLow, float& aHigh)
{
  using enum TZORBarType;
  aLow = 1.0f;
  aHigh = 6.0f;
  switch (aType) {
    case btEAN13:
    case btEAN8:
    case btUPCA:
    case btCODE39:
    case btCODE39EX:
    case btINTER_25:
    case btINDUS_25:
    // Code 11 and MSI draw their wide elements factor-wide and their narrow
    // ones one module wide: below 2 the two could not be told apart.
    case btCODE11:
    case btMSI:
      aLow = 2.0f;
      aHigh = 3.0f;
      break;
    case btMATRIX_25:
      aLow = 2.25f;
      aHigh = 3.0f;
      break;
    default: break;
  }
}

// Limits the factor to the range of the current symbology, so fCodeType must be set first. It
// neither measures nor notifies; that is left to the caller.
void TKVNBaseBarcode::CheckFactor()
{
  float lo = 1.0f, hi = 6.0f;
  BarFactorRange(fCodeType, lo, hi);
  // NaN is tested separately because std::clamp would hand it back unchanged: each of its
  // comparisons with NaN is false.
  fFactor = std::isnan(fFactor) ? lo : std::clamp(fFactor, lo, hi);
}

float TKVNBaseBarcode::GetDrawValue(std::int32_t dpi, float aValue)
{
  return ZOLab().GetDrawValue(aValue, dpi);
}

std::int32_t TKVNBaseBarcode::GetPrintValue(std::int32_t dpi, float aValue)
{
  return ZOLab().GetPrintValue(aValue, dpi);
}

// ---------------------------------------------------------------- layout

void TKVNBaseBarcode::MeasureDigitFont()
{
  // The metrics scale linearly with the font height: 3000 units give an ascent of 2716 and a
  // descent of 636. Recalc calls this before PointsChanged, because CalcBarCodeHeight adds both
  // values.
  fAscent = num::Round32(fFontHeight * kAscentPerHeight);
  fDescent = num::Round32(fFontHeight * kDescentPerHeight);
  // With a ratio of 1 the SVG font size equals the font height.
  fRatio = 1.0;
}

// Turns text into the prepared code and its bar pattern without touching the item. The steps
// depend on each other: code page bytes, validity check, preparation, pattern. On failure it
// returns false with aProblem filled, and aCCode, aPattern and aPlan stay as the caller passed
// them.
bool TKVNBaseBarcode::PrepareCode(const QString& aText, QByteArray& aCCode, QByteArray& aPattern,
                                  TZOR128AutoType& aPlan, QString& aProblem) const
{
  QByteArray bytes;
  if (!codeitem::ToCodePage(aText, bytes, aProblem)) return false;
  if (!TBarcode::IsValidCode(bytes, fCodeType, fCheckSum, fIgnoreParentheses)) {
    aProblem = QStringLiteral("\"%1\" is not a valid %2 code")
                   .arg(aText, ListPropItemText(TZOListProp::lpBarcode, Ord(fCodeType)));
    // The check digit explanation is appended only if there is one; otherwise the general message
    // stands alone.
    const QString why = TBarcode::CheckDigitProblem(bytes, fCodeType, fCheckSum);
    if (!why.isEmpty()) aProblem += QStringLiteral(": ") + why;
    return false;
  }
  // PrepareBarcode needs somewhere to put this output, but it is not used here.
  QByteArray digits;
  aCCode = TBarcode::PrepareBarcode(bytes, fCodeType, fCheckSum, fIgnoreParentheses, false, digits, aPlan);
  aPattern = TBarcode::FillBarPattern(aCCode, fCodeType, aPlan, fShowNumber, fCheckSum);
  return true;
}

// Encodes the code again and lays the item out; modes other than 1 and 2 do nothing. The work goes
// into locals first, so a failed preparation cannot leave the prepared code, pattern and Code 128
// plan out of step with one another.
void TKVNBaseBarcode::Recalc(std::uint8_t aMode)
{
  if (aMode != 1 && aMode != 2) return;
  MeasureDigitFont();
  QByteArray code, pattern;
  QString problem;
  TZOR128AutoType plan = f128Auto;
  const bool valid = PrepareCode(fCode, code, pattern, plan, problem);
  // An invalid code keeps the previous pattern for its box.
  if (valid) {
    fCCode = code;
    fDrCode = pattern;
    f128Auto = plan;
  }
  // Comes before the measuring, because CalcBarCodeWidth passes fIsValid on to BarCodeWidth.
  SetValidity(valid, problem);
  CalcBarCodeWidth(fDrCode, false);
  PointsChanged();
}

// Measures a pattern, adds the side margins, and both stores and returns the box width. With
// aRebuild set and a valid code, the item is encoded again and aPattern is ignored in favour of
// the new fDrCode. Otherwise the given pattern is measured, which for the callers here is the
// stored one.
std::int32_t TKVNBaseBarcode::CalcBarCodeWidth(const QByteArray& aPattern, bool aRebuild)
{
  const QByteArray* pattern = &aPattern;
  if (aRebuild && fIsValid) {
    QByteArray digits;
    fCCode = TBarcode::PrepareBarcode(BarCode(), fCodeType, fCheckSum, fIgnoreParentheses, false, digits, f128Auto);
    fDrCode = TBarcode::FillBarPattern(fCCode, fCodeType, f128Auto, fShowNumber, fCheckSum);
    pattern = &fDrCode;
  }
  // Summed in 64 bits so that large paddings cannot overflow before the clamp. A pattern 30000
  // wide with a padding of 3000 gives 36000.
  const std::int64_t width =
      static_cast<std::int64_t>(TBarcode::BarCodeWidth(*pattern, fBarWidth, fFactor, fIsValid)) + 2LL * fPaddingX;
  fBarCodeWidth = num::ClampToInt32(width);
  return fBarCodeWidth;
}

// Bar height, padding above and below, and the digit line if it is shown. Bars of 10000 without
// vertical padding and with a font of 3000 give 10000 + 2716 + 636 = 13352, or 10000 without
// digits.
std::int32_t TKVNBaseBarcode::CalcBarCodeHeight() const
{
  const std::int64_t h = static_cast<std::int64_t>(fBarHeight) + 2LL * fPaddingY +
                         (fShowNumber ? static_cast<std::int64_t>(fAscent) + fDescent : 0);
  return num::ClampToInt32(h);
}

void TKVNBaseBarcode::PointsChanged()
{
  // The height is refreshed before the base class runs. The width is not, so whoever changes
  // something that affects it must call CalcBarCodeWidth first.
  fBarCodeHeight = CalcBarCodeHeight();
  TKVNBaseCode::PointsChanged();
}

// ---------------------------------------------------------------- records

void TKVNBaseBarcode::StoreLengths(std::int64_t aBarWidth, std::int64_t aBarHeight, std::int64_t aFontHeight)
{
  // Stores lengths in base units from a record, with the same lower limits as the setters but
  // without an undo command, layout or notice. ReadData runs Recalc afterwards.
  fBarWidth = codeitem::ClampLength(aBarWidth, kMinBarWidth);
  fBarHeight = codeitem::ClampLength(aBarHeight, kMinBarHeight);
  fFontHeight = codeitem::ClampLength(aFontHeight, kMinFontHeight);
}

// Lengths go out in millimetres and are rounded, so this form is coarser than the binary record: a
// bar width of 333 units is written as 0.33 and comes back as 330.
TJSONValue TKVNBaseBarcode::WriteJson()
{
  TJSONValue j = TKVN2DItem::WriteJson();
  j["CodeType"] = Ord(fCodeType);
  j["CheckType"] = Ord(fCheckType);
  j["HorzAlign"] = Ord(fHorzAlign);
  j["AutoType128"] = Ord(f128Auto);
  j["BarWidth"] = num::RoundTo(GetBarWidth(), 2);
  j["BarHeight"] = num::RoundTo(GetBarHeight(), 2);
  j["Distance"] = num::RoundTo(Distance(), 2);
  j["PaddingX"] = num::RoundTo(GetPaddingX(), 3);
  j["PaddingY"] = num::RoundTo(GetPaddingY(), 3);
  j["Factor"] = num::RoundTo(fFactor, 2);
  j["Code"] = fCode.toStdString();
  j["IgnoreParentheses"] = fIgnoreParentheses;
  j["CheckSum"] = fCheckSum;
  j["ShowNumber"] = fShowNumber;
  j["Font"] = TJSONValue{{"Name", fFontName.toStdString()}, {"FontHeight", num::RoundTo(FontHeight(), 3)}};
  WriteBindingJson(j);
  return j;
}

// The symbology is read early and the factor checked late, because the factor's range depends on
// the type. Widths worked out by the setters along the way still use the old pattern; the closing
// Recalc replaces them.
void TKVNBaseBarcode::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVN2DItem::ReadJson(aVersion, aJson);
  fCodeType = JsonOrdinal(aJson, "CodeType", TZORBarType::btPOSTNET);
  fCheckType = JsonOrdinal(aJson, "CheckType", TZORCheckType::ctMSI10);
  ReadAlignments(aJson, false);
  f128Auto = JsonOrdinal(aJson, "AutoType128", TZOR128AutoType::at128be);
  SetBarWidth(static_cast<float>(TJSONUtils::GetFloat(aJson, "BarWidth")));
  SetBarHeight(static_cast<float>(TJSONUtils::GetFloat(aJson, "BarHeight")));
  SetDistance(static_cast<float>(TJSONUtils::GetFloat(aJson, "Distance")));
  SetPaddingX(static_cast<float>(TJSONUtils::GetFloat(aJson, "PaddingX")));
  SetPaddingY(static_cast<float>(TJSONUtils::GetFloat(aJson, "PaddingY")));
  // Assigned directly, not through SetBarWidthFactor, so no undo command is added. CheckFactor
  // below brings it into range before Recalc measures with it.
  fFactor = static_cast<float>(TJSONUtils::GetFloat(aJson, "Factor"));
  fCode = TJSONUtils::GetString(aJson, "Code");
  fIgnoreParentheses = TJSONUtils::GetBool(aJson, "IgnoreParentheses");
  fCheckSum = TJSONUtils::GetBool(aJson, "CheckSum");
  fShowNumber = TJSONUtils::GetBool(aJson, "ShowNumber");
  const TJSONValue& font = TJSONUtils::GetObject(aJson, "Font");
  fFontName = TJSONUtils::GetString(font, "Name");
  fFontHeight =
      codeitem::ClampLength(MMToBase(static_cast<float>(TJSONUtils::GetFloat(font, "FontHeight"))), kMinFontHeight);
  ReadBindingJson(aJson);
  CheckFactor();
  Recalc(2);
}

// The order and size of these fields are the record format, and ReadData has to match them one for
// one. The item type comes first, ahead of the base class's part, and ReadData does not read it
// itself.
void TKVNBaseBarcode::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fItemType));
  TKVN2DItem::WriteData(bW);
  bW.WriteInt32(Ord(fCodeType));
  bW.WriteInt32(Ord(fCheckType));
  bW.WriteInt32(Ord(f128Auto));
  // Written as 16 bits, unlike the other ordinals, which take 32.
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fHorzAlign)));
  bW.WriteInt32(fBarWidth);
  bW.WriteInt32(fBarHeight);
  bW.WriteInt32(fDistance);
  bW.WriteInt32(fPaddingX);
  bW.WriteInt32(fPaddingY);
  bW.WriteString(fFontName);
  bW.WriteInt32(fFontHeight);
  bW.WriteSingle(fFactor);
  bW.WriteBoolean(fShowNumber);
  bW.WriteBoolean(fCheckSum);
  bW.WriteBoolean(fIgnoreParentheses);
  bW.WriteString(fCode);
  WriteBinding(bW);
}

void TKVNBaseBarcode::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVN2DItem::ReadData(aVersion, bR, aReadType);
  fCodeType = CheckedOrdinal(bR, bR.ReadInt32(), TZORBarType::btPOSTNET, "symbology");
  fCheckType = CheckedOrdinal(bR, bR.ReadInt32(), TZORCheckType::ctMSI10, "check character rule");
  f128Auto = CheckedOrdinal(bR, bR.ReadInt32(), TZOR128AutoType::at128be, "Code 128 plan");
  ReadAlignments(bR, false);
  const std::int32_t barWidth = bR.ReadInt32();
  const std::int32_t barHeight = bR.ReadInt32();
  fDistance = bR.ReadInt32();
  // Read into locals one at a time, because C++ does not fix the order in which function arguments
  // are evaluated; two reads inside one call could swap the paddings.
  const std::int32_t padX = bR.ReadInt32();
  const std::int32_t padY = bR.ReadInt32();
  StorePaddings(padX, padY);
  fFontName = bR.ReadString();
  // The bar lengths were read earlier and wait in locals until the font height arrives. Only one
  // read stands inside this call, so the evaluation order does not matter.
  StoreLengths(barWidth, barHeight, bR.ReadInt32());
  fFactor = bR.ReadSingle();
  fShowNumber = bR.ReadBoolean();
  fCheckSum = bR.ReadBoolean();
  fIgnoreParentheses = bR.ReadBoolean();
  fCode = bR.ReadString();
  ReadBinding(bR);
  CheckFactor();
  Recalc(2);
  // Pasted items are placed last, once Recalc has settled the size of the box.
  if (aReadType == TZORReadType::rdPaste) PlacePasted();
}

// ---------------------------------------------------------------- inspector

void TKVNBaseBarcode::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // Intersects the sets, so a row stays only if it was already there and a barcode supports it
  // too. Rows can be removed here but not added.
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iy1D, iyAngle, iyPadding, iyBackBarcode};
  aProps &= TZORInpectorTypes{TZORInsType::iyBarcode};
}

void TKVNBaseBarcode::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                    TJSONValue& jA)
{
  using enum TZORInsTypeBase;
  AddCodeBoxRows(aPropsBase, aProps, jA);
  // The row is added only if jA does not hold it yet, which avoids duplicates when several items
  // fill the same array.
  if (aProps.Contains(TZORInsType::iyBarcode) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyBarcode)))
    TJSONUtils::AddPropBarcode(jA, fCode, SymFillName(), fFontName, fCodeType, GetBarWidth(), GetBarHeight(),
                               FontHeight(), fFactor, fShowNumber, fCheckSum, fAngle, fHorzAlign);
}

// Applies one inspector edit. The property kind and the position together select the field:
// position 1 is the font height among the floats but the digit line switch among the flags. A pair
// that is not listed changes nothing.
void TKVNBaseBarcode::ApplyKindProp(TKVNPropEdit& aEdit)
{
  using P = TZORInsProp;
  if (!aEdit.IsRow(TZORInsType::iyBarcode)) return;
  using T = TKVNBaseBarcode;
  switch (aEdit.Prop()) {
    case P::ipFloat:
      if (aEdit.Pos() == 1) aEdit.NumberField(*this, &T::SetFontHeight, &T::FontHeight);
      if (aEdit.Pos() == 5) aEdit.NumberField(*this, &T::SetBarWidth, &T::GetBarWidth);
      if (aEdit.Pos() == 6) aEdit.NumberField(*this, &T::SetBarHeight, &T::GetBarHeight);
      if (aEdit.Pos() == 9) aEdit.NumberField(*this, &T::SetBarWidthFactor, &T::GetBarWidthFactor);
      break;
    case P::ipColor:
      if (aEdit.Pos() == 1) aEdit.ColourField(*this, &T::SetColor);
      if (aEdit.Pos() == 2) aEdit.ColourField(*this, &T::SetBackColor);
      break;
    case P::ipBool:
      if (aEdit.Pos() == 1) aEdit.FlagField(*this, &T::SetShowNumber, &T::ShowNumber);
      if (aEdit.Pos() == 2) aEdit.FlagField(*this, &T::SetChecksum, &T::Checksum);
      if (aEdit.Pos() == 3) aEdit.FlagField(*this, &T::SetFilled, &T::Filled);
      break;
    case P::ipCode:
      // The code as the single-byte text the encoders read.
      SetBarCode(cp1252::Encode(aEdit.ReqTxt()));
      // Answers with the stored code read back through the code page, so the inspector shows what
      // was kept and not what was typed.
      aEdit.Txt(cp1252::Decode(BarCode()));
      break;
    case P::ipList:
      if (aEdit.Pos() == 1) aEdit.ListField(TZORBarType::btPOSTNET, *this, &T::SetCodeType, &T::CodeType);
      if (aEdit.Pos() == 2) {
        // A chosen field drops the format. The answer shows the field as
        // the row and the drop-down do, with the sign of its source.
        SetData(FillType(), aEdit.ReqTxt(), QString());
        aEdit.Txt(SymFillName());
      }
      if (aEdit.Pos() == 3) {
        SetFontName(aEdit.ReqTxt());
        aEdit.Txt(aEdit.ReqTxt());
      }
      break;
    case P::ipAlignHorz: aEdit.ListField(TZORHorzAlign::haJustify, *this, &T::SetHorzAlign, &T::GetHorzAlign); break;
    default: break;
  }
}

// ---------------------------------------------------------------- SVG

void TKVNBaseBarcode::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                               bool attrID)
{
  // An invalid code writes nothing at all, not even its background.
  if (!fIsValid) return;
  if (fFill) svg << SvgBackground(ExportType, Factor);
  const TZORRect& b = fBoundsRect;
  // The code is prepared again, as the last layout did.
  QByteArray digits;
  const QByteArray code =
      TBarcode::PrepareBarcode(BarCode(), fCodeType, fCheckSum, fIgnoreParentheses, false, digits, f128Auto);
  const QByteArray pattern = TBarcode::FillBarPattern(code, fCodeType, f128Auto, fShowNumber, fCheckSum);
  // The length of the code runs along the horizontal side of the box at 0 and 180 degrees and
  // along the vertical side at the other angles.
  const bool upright = fAngle == TZORAngle::ag0 || fAngle == TZORAngle::ag180;
  svg << SvgBarcode1D(*this, fColor, upright ? b.Right - b.Left : b.Bottom - b.Top, DrawScale(), code, pattern,
                      Factor, GetPointMMX(1), GetPointMMY(1), GetPaddingX(), GetPaddingY(), fRatio, ExportType);
}

// Builds the SVG of the bars and, if wanted, of the digits. Bars are laid out as if unturned and
// each rectangle is turned by the frame, while the digits are turned by a transform attribute.
// aPattern drives the bars and aCode supplies the text, so the two must come from the same
// preparation.
QString SvgBarcode1D(IZORBarcode& aBarcode, TAlphaColor aColor, std::int64_t aLength, std::int64_t aDrawScale,
                     const QByteArray& aCode, const QByteArray& aPattern, float aFactor, float aX, float aY,
                     float aPaddingX, float aPaddingY, double aRatio, TZORExportSVG aMode)
{
  const auto coord = [&](float aValue) { return SvgCoord(aMode, aValue, aFactor); };
  const float B = aBarcode.GetBarWidth();
  const float F = aBarcode.GetBarWidthFactor();
  const float H = aBarcode.GetBarHeight();
  const float Hf = aBarcode.GetFontHeight();
  // Converts the box length to millimetres: 400000 at a draw scale of 10 gives 400000 / 10000 =
  // 40.
  const float full = static_cast<float>(static_cast<long double>(aLength) / (1000.0L * aDrawScale));
  const float half = full / 2;
  const TZORAngle angle = aBarcode.GetAngle();
  const QString fill = SvgFill(aColor, true);
  const TCodeFrame frame =
      TCodeFrame::Place(aBarcode.GetHorzAlign(), TZORVertAlign::vaTop, angle, aX, aY, full, full);

  QString out;
  // Running position along the unturned code, starting after the left padding.
  float u = aPaddingX;
  // Each character is one element, bar or space. For the Code 11 start/stop "N1M6N" with B = 0.5
  // and F = 2.5 the widths are 0.5, 0.5, 1.25, 1.25 and 0.5, so u advances by 4.
  for (const char c : aPattern) {
    TZORDrawWidth width = TZORDrawWidth::dw1;
    TZORDrawBar kind = TZORDrawBar::dbW;
    TBarcode::FillBarData(c, width, kind);
    float w = B;
    switch (width) {
      case TZORDrawWidth::dw1: break;
      case TZORDrawWidth::dw1F: w = B * F; break;
      case TZORDrawWidth::dw2: w = 2 * B; break;
      case TZORDrawWidth::dw3: w = 3 * B; break;
      case TZORDrawWidth::dw4: w = 4 * B; break;
      case TZORDrawWidth::dw32: w = 1.5f * B; break;
    }
    float top = aPaddingY, height = H;
    bool bar = true;
    switch (kind) {
      case TZORDrawBar::dbB: break;
      // Short bar: it takes the lower 40 percent and ends level with the full bars. With H = 10 it
      // starts 6 below the top padding and is 4 high.
      case TZORDrawBar::dbB2:
        top = aPaddingY + 0.6f * H;
        height = 0.4f * H;
        break;
      // Extended bar, reaching three quarters of the font height into the digit line: H = 10 and
      // Hf = 3 give 12.25.
      case TZORDrawBar::dbEB: height = H + 0.75f * Hf; break;
      default: bar = false; break;
    }
    if (bar) {
      const TRectF r = frame.MapRect(u, top, w, height);
      out += QStringLiteral("<rect x=\"") + coord(r.Left) + QStringLiteral("\" y=\"") + coord(r.Top) +
             QStringLiteral("\" width=\"") + coord(r.Right - r.Left) + QStringLiteral("\" height=\"") +
             coord(r.Bottom - r.Top) + QStringLiteral("\" ") + fill + QStringLiteral("/>");
    }
    // Spaces draw nothing but still move the position on.
    u += w;
  }
  if (!aBarcode.GetShowNumber()) return out;

  // The digits are written unturned about the box's own corner and turned
  // there by a transform.
  const float TX = frame.X, TY = frame.Y;
  // SVG turns clockwise for positive angles, so the minus sign makes this a counterclockwise turn.
  // The centre goes through coord like the text positions, since the transform works in output
  // coordinates.
  QString turn;
  if (angle != TZORAngle::ag0)
    turn = QStringLiteral(" transform=\"rotate(-%1 %2 %3) \"").arg(90 * Ord(angle)).arg(coord(TX), coord(TY));
  // Shared part of every text element. It opens with the quote that closes the x attribute, so it
  // has to follow the x value directly. The y value is the lower edge of the normal bars, and
  // text-before-edge hangs the digits below it.
  const QString head = QStringLiteral("\" y=\"") + coord(TY + aPaddingY + H) + QStringLiteral("\" font-family=\"") +
                       XmlEscape(aBarcode.GetFontName()) + QStringLiteral("\" font-size=\"") +
                       coord(static_cast<float>(Hf * aRatio)) + QStringLiteral("\" ") + fill;
  // The text comes from the prepared code, not from what was typed. Each byte becomes one
  // character, so the offsets below count code characters.
  const QString text = cp1252::Decode(aCode);
  const auto element = [&](float aTextX, const char* aAnchor, qsizetype aFrom, qsizetype aCount) {
    // Cut first and escaped afterwards; the other way round, a cut could split an entity such as
    // "&amp;" and the offsets would shift.
    const QString content = XmlEscape(text.mid(aFrom, aCount));
    out += QStringLiteral("<text x=\"") + coord(aTextX) + head;
    // Without an anchor the text starts at the given x, which is the SVG default.
    if (aAnchor == nullptr)
      out += turn + QStringLiteral(" alignment-baseline=\"text-before-edge\" xml:space=\"preserve\">");
    else
      out += QStringLiteral(" alignment-baseline=\"text-before-edge\" text-anchor=\"") + QLatin1String(aAnchor) +
             QStringLiteral("\" ") + turn + QStringLiteral(" xml:space=\"preserve\">");
    out += content + QStringLiteral("</text>");
  };
  // Left edge of the bars before turning, from which the offsets t1 to t3 are measured.
  const float P = TX + aPaddingX;
  float t1 = 0, t2 = 0, t3 = 0;
  switch (aBarcode.GetCodeType()) {
    case TZORBarType::btEAN13:
      TBarcode::Ean13Pos(aPattern, B, F, t1, t2);
      // The 13 digits are split 1 + 6 + 6. The first ends where the bars begin and so stands in
      // the left padding; the two groups are centred on t1 and t2.
      element(P, "end", 0, 1);
      element(P + t1, "middle", 1, 6);
      element(P + t2, "middle", 7, 6);
      break;
    case TZORBarType::btEAN8:
      TBarcode::Ean8Pos(aPattern, B, F, t1, t2);
      element(P + t1, "middle", 0, 4);
      element(P + t2, "middle", 4, 4);
      break;
    case TZORBarType::btUPCA:
      TBarcode::UPCAPos(aPattern, B, F, t1, t2, t3);
      // The 12 digits are split 1 + 5 + 5 + 1: the first stands left of the bars and the last
      // starts at t3.
      element(P, "end", 0, 1);
      element(P + t1, "middle", 1, 5);
      element(P + t2, "middle", 6, 5);
      element(P + t3, nullptr, 11, 1);
      break;
    case TZORBarType::btUPCE0:
      TBarcode::UPCEPos(aPattern, B, F, t1, t2);
      // The 8 digits are split 1 + 6 + 1, with one centred group between the two single digits.
      element(P, "end", 0, 1);
      element(P + t1, "middle", 1, 6);
      element(P + t2, nullptr, 7, 1);
      break;
    // Other symbologies show the whole text in one piece, centred on the box including its
    // padding.
    default: element(TX + half, "middle", 0, text.size()); break;
  }
  return out;
}
