/*
 * Holds a symbol's module size, ratio and alignment in the item and turns them into a box size,
 * SVG rects, inspector rows and record fields. A size setter clamps the new value, stops if
 * nothing changed, couples the other side through the ratio, then calls UpdateSize, PointsChanged
 * and NotifyChange. That order matters, because PointsChanged places the box from the size
 * UpdateSize has just computed. The binary readers and ReadCodeJson only fill fields, so the box
 * and symbol stay stale until the kind encodes again.
 */
#include "items/barcode/code2d_item.h"

#include "document/base_label.h"
#include "document/prop_edit.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/svg_writer.h"
#include "foundation/units.h"

#include <algorithm>
#include <cmath>

// The defaults are stored without clamping. The box counts are still 0 here and EncodeCode is pure
// virtual at this level, so the derived constructor has to run the first encoding itself.
TKVNBase2DCode::TKVNBase2DCode(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview,
                               const TDefaults& aDefaults)
    : TKVNBaseCode(aOwner, aType, aLayer, aPreview),
      fBarWidth(aDefaults.BarWidth),
      fBarHeight(aDefaults.BarHeight),
      fMinWidth(aDefaults.MinWidth),
      fMinHeight(aDefaults.MinHeight)
{
  fCode = QString::fromLatin1(aDefaults.Code);
  fPaddingX = aDefaults.PaddingX;
  fPaddingY = aDefaults.PaddingY;
}

// ---------------------------------------------------------------- module size

float TKVNBase2DCode::GetBarWidth()
{
  // Module sizes are kept without the drawing scale; PointsChanged applies the scale to the
  // finished box.
  return ::BaseToMM(fBarWidth);
}

float TKVNBase2DCode::GetBarHeight()
{
  return ::BaseToMM(fBarHeight);
}

// A width of 300 with ratio 3 gives 900. If the minimum height wins, the stored pair no longer has
// exactly this ratio.
std::int32_t TKVNBase2DCode::HeightFromWidth() const
{
  return codeitem::ClampLength(num::Round(static_cast<long double>(fBarWidth) * fFactor), fMinHeight);
}

void TKVNBase2DCode::SetBarWidth(float aValue)
{
  // Rounding and clamping come before the comparison, so an entry that ends at the stored value
  // adds no undo command and no notification.
  const std::int32_t value = codeitem::ClampLength(MMToBase(aValue), fMinWidth);
  if (value == fBarWidth) return;
  // Added while fBarWidth still holds the old width.
  TKVNFloatCmd::AddCommand(*this, 0);
  fBarWidth = value;
  if (fFactor > 0) fBarHeight = HeightFromWidth();
  UpdateSize();
  PointsChanged();
  NotifyChange();
}

void TKVNBase2DCode::SetBarHeight(float aValue)
{
  const std::int32_t value = codeitem::ClampLength(MMToBase(aValue), fMinHeight);
  if (value == fBarHeight) return;
  TKVNFloatCmd::AddCommand(*this, 1);
  fBarHeight = value;
  // The reverse of HeightFromWidth: height 900 with ratio 3 gives width 300. If the minimum width
  // wins, the height is kept as entered rather than computed again.
  if (fFactor > 0)
    fBarWidth = codeitem::ClampLength(num::Round(static_cast<long double>(fBarHeight) / fFactor), fMinWidth);
  UpdateSize();
  PointsChanged();
  NotifyChange();
}

void TKVNBase2DCode::SetRatio(float aValue)
{
  // NaN, infinities, zero and negative values all become 0, which turns the coupling off and
  // leaves both module sizes as they are.
  const float value = std::isfinite(aValue) && aValue > 0 ? aValue : 0.0f;
  if (value == fFactor) return;
  fFactor = value;
  // The width leads: with width 300, a new ratio of 2 sets the height to 600.
  if (fFactor > 0) fBarHeight = HeightFromWidth();
  UpdateSize();
  PointsChanged();
  NotifyChange();
}

// The limits are applied to the 64-bit values before they are narrowed. The box is not updated, so
// the caller must follow with a layout.
void TKVNBase2DCode::StoreModules(std::int64_t aWidth, std::int64_t aHeight, float aRatio)
{
  fBarWidth = codeitem::ClampLength(aWidth, fMinWidth);
  fBarHeight = codeitem::ClampLength(aHeight, fMinHeight);
  fFactor = std::isfinite(aRatio) && aRatio > 0 ? aRatio : 0.0f;
}

// The products are formed in 64 bits so that large counts cannot overflow before the clamp. For
// example, 20 columns of 300 with paddings of 1000 give 20 * 300 + 2 * 1000 = 8000. This is the
// size before any turn.
void TKVNBase2DCode::UpdateSize()
{
  fBarCodeWidth = num::ClampToInt32(static_cast<std::int64_t>(fBoxColumns) * fBarWidth + 2LL * fPaddingX);
  fBarCodeHeight = num::ClampToInt32(static_cast<std::int64_t>(fBoxRows) * fBarHeight + 2LL * fPaddingY);
}

// ---------------------------------------------------------------- alignment

void TKVNBase2DCode::SetHorzAlign(TZORHorzAlign aValue)
{
  // Mapped before the comparison, so haJustify on a left-aligned code changes nothing. Alignment
  // moves the box without resizing it, hence no UpdateSize.
  const TZORHorzAlign value = codeitem::CodeHorzAlign(aValue);
  if (value == fHorzAlign) return;
  fHorzAlign = value;
  PointsChanged();
  NotifyChange();
}

void TKVNBase2DCode::SetVertAlign(TZORVertAlign aValue)
{
  if (aValue == fVertAlign) return;
  fVertAlign = aValue;
  PointsChanged();
  NotifyChange();
}

// ---------------------------------------------------------------- inspector

void TKVNBase2DCode::ApplyModuleProp(TKVNPropEdit& aEdit, int aWidthPos)
{
  // Other rows and property kinds are left alone, so a kind can call this next to its own
  // handlers. With aWidthPos 2, positions 2, 3 and 4 are width, height and ratio.
  if (!aEdit.IsRow(TZORInsType::iyBarcode) || !aEdit.Is(TZORInsProp::ipFloat)) return;
  using T = TKVNBase2DCode;
  if (aEdit.Pos() == aWidthPos) aEdit.NumberField(*this, &T::SetBarWidth, &T::GetBarWidth);
  if (aEdit.Pos() == aWidthPos + 1) aEdit.NumberField(*this, &T::SetBarHeight, &T::GetBarHeight);
  if (aEdit.Pos() == aWidthPos + 2) aEdit.NumberField(*this, &T::SetRatio, &T::Ratio);
}

void TKVNBase2DCode::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // The intersection can only take rows away, so rows an earlier check removed stay removed.
  aPropsBase &=
      TZORInpectorBaseTypes{iyID, iyLayer, iy1D, iyAngle, iyData, iyMemo, iyPadding, iyAlignHorzVert, iyBackBarcode};
  aProps &= TZORInpectorTypes{TZORInsType::iyBarcode};
}

void TKVNBase2DCode::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                   TJSONValue& jA)
{
  using enum TZORInsTypeBase;
  // The shared rows come first; the NotPropExists tests below then keep a row already in jA from
  // being added twice.
  AddCodeBoxRows(aPropsBase, aProps, jA);
  if (aPropsBase.Contains(iyAlignHorzVert) && TJSONUtils::NotPropExists(jA, 1, Ord(iyAlignHorzVert)))
    TJSONUtils::AddPropAlignHV(jA, fHorzAlign, fVertAlign, 1);

  // Angle and data can share one row, so both wishes are known before a row is added. The last two
  // arguments of AddPropAngleData select the angle part and the data part.
  const bool wantData = aPropsBase.Contains(iyData);
  const bool wantAngle = aPropsBase.Contains(iyAngle);
  const QString field = SymFillName();
  if (wantData && wantAngle) {
    const bool noData = TJSONUtils::NotPropExists(jA, 1, Ord(iyData));
    const bool noAngle = TJSONUtils::NotPropExists(jA, 1, Ord(iyAngle));
    // One combined row, or the one that is missing.
    if (noData && noAngle)
      TJSONUtils::AddPropAngleData(jA, fAngle, field, true, true);
    else if (noData)
      TJSONUtils::AddPropAngleData(jA, fAngle, field, false, true);
    else if (noAngle)
      TJSONUtils::AddPropAngleData(jA, fAngle, field, true, false);
  } else if (wantData) {
    TJSONUtils::AddPropAngleData(jA, fAngle, field, false, true);
  } else if (wantAngle) {
    TJSONUtils::AddPropAngleData(jA, fAngle, field, true, false);
  }
  if (aProps.Contains(TZORInsType::iyBarcode) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyBarcode)))
    AddCodeRows(jA);
}

// ---------------------------------------------------------------- SVG

QString TKVNBase2DCode::SvgRect(const TCodeFrame& aFrame, float u, float v, float aWidth, float aHeight,
                                const QString& aFill, TZORExportSVG ExportType, float Factor)
{
  const auto coord = [&](float aValue) { return SvgCoord(ExportType, aValue, Factor); };
  // MapRect orders the corners, so width and height stay positive after a turn, as SVG requires.
  // At 90 degrees a module's width runs vertically on the page.
  const TRectF r = aFrame.MapRect(u, v, aWidth, aHeight);
  return QStringLiteral("<rect x=\"") + coord(r.Left) + QStringLiteral("\" y=\"") + coord(r.Top) +
         QStringLiteral("\" width=\"") + coord(r.Right - r.Left) + QStringLiteral("\" height=\"") +
         coord(r.Bottom - r.Top) + QStringLiteral("\" ") + aFill + QStringLiteral("/>");
}

void TKVNBase2DCode::WriteModules(QStringList& svg, const TCodeFrame& aFrame, const QString& aFill,
                                  TZORExportSVG ExportType, float Factor)
{
  const float w = GetBarWidth();
  const float h = GetBarHeight();
  // The frame starts at the box corner, so the paddings are added here. Positions are multiplied
  // out rather than summed step by step, which keeps rounding errors from growing: padding 1 and
  // width 0.3 put column 2 at 1.6.
  const float left = GetPaddingX();
  const float top = GetPaddingY();
  for (std::int32_t r = 0; r < ModuleRows(); ++r)
    for (std::int32_t c = 0; c < ModuleColumns(); ++c)
      if (ModuleDark(r, c)) svg << SvgRect(aFrame, left + c * w, top + r * h, w, h, aFill, ExportType, Factor);
}

void TKVNBase2DCode::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                              bool attrID)
{
  if (!fIsValid) return;
  // SVG paints in document order, so the background must come before the modules.
  if (fFill) svg << SvgBackground(ExportType, Factor);
  WriteModules(svg, FrameMM(), SvgFill(fColor, true), ExportType, Factor);
}

// ---------------------------------------------------------------- records

void TKVNBase2DCode::WriteSizes(TZORBinaryWriter& bW) const
{
  bW.WriteInt32(fBarHeight);
  bW.WriteInt32(fBarWidth);
  bW.WriteInt32(fPaddingX);
  bW.WriteInt32(fPaddingY);
  bW.WriteSingle(fFactor);
}

void TKVNBase2DCode::ReadSizes(TZORBinaryReader& bR)
{
  // Height comes before width in the record. Reading into locals fixes the order, which C++ does
  // not guarantee for reads placed among the arguments of one call.
  const std::int32_t height = bR.ReadInt32();
  const std::int32_t width = bR.ReadInt32();
  const std::int32_t padX = bR.ReadInt32();
  const std::int32_t padY = bR.ReadInt32();
  StoreModules(width, height, bR.ReadSingle());
  StorePaddings(padX, padY);
}

void TKVNBase2DCode::WriteCodeTail(TZORBinaryWriter& bW) const
{
  bW.WriteString(fCode);
  WriteBinding(bW);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fHorzAlign)));
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fVertAlign)));
}

void TKVNBase2DCode::ReadCodeTail(TZORBinaryReader& bR)
{
  // Assigned directly, without SetCode, so no undo command is added and nothing is encoded here.
  fCode = bR.ReadString();
  ReadBinding(bR);
  ReadAlignments(bR, true);
}

void TKVNBase2DCode::WriteSizesJson(TJSONValue& aJson)
{
  // Two decimals are coarser than the stored unit: 254 is 0.254 mm and is written as 0.25. The
  // paddings keep three decimals.
  aJson["BarWidth"] = num::RoundTo(GetBarWidth(), 2);
  aJson["BarHeight"] = num::RoundTo(GetBarHeight(), 2);
  aJson["HorzAlign"] = Ord(fHorzAlign);
  aJson["VertAlign"] = Ord(fVertAlign);
  aJson["PaddingX"] = num::RoundTo(GetPaddingX(), 3);
  aJson["PaddingY"] = num::RoundTo(GetPaddingY(), 3);
  aJson["Factor"] = num::RoundTo(fFactor, 2);
}

void TKVNBase2DCode::ReadSizesJson(const TJSONValue& aJson)
{
  // Through the setters, with the ratio the item holds at that moment.
  SetBarWidth(static_cast<float>(TJSONUtils::GetFloat(aJson, "BarWidth")));
  // With a ratio above 0 in the item, a changed height also recomputes the width just read.
  SetBarHeight(static_cast<float>(TJSONUtils::GetFloat(aJson, "BarHeight")));
  ReadAlignments(aJson, true);
  SetPaddingX(static_cast<float>(TJSONUtils::GetFloat(aJson, "PaddingX")));
  SetPaddingY(static_cast<float>(TJSONUtils::GetFloat(aJson, "PaddingY")));
  // The ratio comes last and without coupling, so it does not alter the sizes set above.
  StoreModules(fBarWidth, fBarHeight, static_cast<float>(TJSONUtils::GetFloat(aJson, "Factor")));
}

void TKVNBase2DCode::WriteCodeJson(TJSONValue& aJson) const
{
  aJson["Code"] = fCode.toStdString();
  WriteBindingJson(aJson);
}

void TKVNBase2DCode::ReadCodeJson(const TJSONValue& aJson)
{
  // Only the text is replaced; the symbol still shows the old code until EncodeCode runs.
  fCode = TJSONUtils::GetString(aJson, "Code");
  ReadBindingJson(aJson);
}
