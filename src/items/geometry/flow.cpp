// The flowchart shape: properties, text layout, snaps, records and inspector
// rows. Anchors are in flow_anchors.cpp, the SVG fragment in flow_svg.cpp.

#include "items/geometry/flow.h"

#include "document/base_label.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/prop_edit.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/units.h"
#include "items/geometry/flow_text_layout.h"
#include "items/geometry/item_helpers.h"

#include <cmath>

namespace {

// A text line on the record: txF, txT as Int32, bX, bY as Int64.
constexpr std::int64_t kTextLineBytes = 24;

// Rounding in double removes the tail of a float: 2.3f widens to about 2.29999995 and would be
// written that way, but becomes 2.3 here. Three decimals of a millimetre are one micrometre, the
// unit the lengths are stored in.
double Rounded3(float aValue)
{
  return num::RoundTo(aValue, 3);
}

}  // namespace

// The font part receives a reference to this object as an item. TKVN2DItem stands first in the
// base list, so it is already built by then.
TKVNBaseFlow::TKVNBaseFlow(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVN2DItem(aOwner, TZORItemType::itFlow, aPreview), TKVNItemFont(static_cast<TKVNBaseItem&>(*this), 5000)
{
}

TKVNBaseFlow::TKVNBaseFlow(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVN2DItem(aOwner, TZORItemType::itFlow, aLayer, aPreview),
      TKVNItemFont(static_cast<TKVNBaseItem&>(*this), 5000)
{
}

// ---------------------------------------------------------------- properties

bool TKVNBaseFlow::StoreMM(std::int32_t& aField, float aValue, std::int32_t aMin)
{
  // The equality test uses the converted value before aMin is applied. A font height of 0.5 mm
  // becomes 500 and is then raised to the minimum of 1000.
  const std::int32_t value = num::ClampToInt32(MMToBase(aValue));
  if (value == aField) return false;
  aField = std::max(value, aMin);
  return true;
}

void TKVNBaseFlow::SetFlowType(TZORFlowType aValue)
{
  // The kind of outline is an input of the text wrapping, so a new one needs a fresh layout, while
  // the same value skips that work.
  if (aValue == fFlowType) return;
  fFlowType = aValue;
  NotifyRecalc();
}

void TKVNBaseFlow::SetLineType(TZOLineType aValue)
{
  geoitem::StoreLineType(*this, fLineType, aValue);
}

void TKVNBaseFlow::SetShadowDX(float aValue)
{
  // INT32_MIN as the minimum means no lower limit, so a shadow may fall to the left of the shape
  // or above it.
  if (StoreMM(fShadowDX, aValue, INT32_MIN)) NotifyRecalc();
}

void TKVNBaseFlow::SetShadowDY(float aValue)
{
  if (StoreMM(fShadowDY, aValue, INT32_MIN)) NotifyRecalc();
}

void TKVNBaseFlow::SetPaddingX(float aValue)
{
  // The floor of 0 keeps the text area from growing wider than the box, since Recalc subtracts the
  // padding twice.
  if (StoreMM(fPaddingX, aValue, 0)) NotifyRecalc();
}

void TKVNBaseFlow::SetPaddingY(float aValue)
{
  if (StoreMM(fPaddingY, aValue, 0)) NotifyRecalc();
}

void TKVNBaseFlow::SetFontHeight(float aValue)
{
  // The floor of 1000 micrometres keeps the font height, which is also the line height of the
  // layout, above zero.
  if (StoreMM(fFontHeight, aValue, 1000)) NotifyRecalc();
}

void TKVNBaseFlow::SetInterline(float aValue)
{
  // NaN needs its own check: it compares false with everything, so it would pass the equality test
  // and both limits below and be stored.
  if (aValue == fInterline || std::isnan(aValue)) return;
  // For example, 5 becomes 4, 0.1 becomes 0.2 and 1.5 is kept.
  fInterline = aValue >= 4.0f ? 4.0f : aValue <= 0.2f ? 0.2f : aValue;
  NotifyRecalc();
  fChanged = true;
}

void TKVNBaseFlow::SetText(const QString& aValue)
{
  if (aValue == fText) return;
  fText = aValue;
  NotifyRecalc();
}

void TKVNBaseFlow::FontChanged(TFontPart aPart)
{
  // Parts of the font that do not alter the text's measurements, such as its colour, leave the
  // line table as it is.
  if (Measures(aPart)) NotifyRecalc();
}

// ---------------------------------------------------------------- layout and geometry

void TKVNBaseFlow::Recalc(std::uint8_t aMode)
{
  // The measures go into a local first, so a failed measurement leaves both fMeasures and the line
  // table untouched. That is how a table read from a record survives in a class that cannot
  // measure.
  TZORFontMeasures measures;
  if (!MeasureFont(measures)) return;
  // The paddings are widened to 64 bits before doubling, so large ones cannot overflow. A box
  // 50000 wide with a padding of 2000 leaves 46000 for text. Line widths are asked through the
  // virtual TextWidth, so the wrapping uses the same font as the measures.
  fMeasures = measures;
  // The text area: the box on paper less the paddings on both sides.
  CalcFlowTxtPoints(fText, aTxtPoints, BaseScaleWidth() - 2 * static_cast<std::int64_t>(fPaddingX),
                    BaseScaleHeight() - 2 * static_cast<std::int64_t>(fPaddingY), fPaddingY, fFlowType, fInterline,
                    measures.LineSize, [this](const QString& aText) { return TextWidth(aText); });
}

TZORBase TKVNBaseFlow::CenterPoint()
{
  // The centre comes from the bounds and not from the points, so it is only as current as the last
  // CalcBounds.
  const TZORRect& b = fBoundsRect;
  return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

bool TKVNBaseFlow::SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef)
{
  // The catch zone is a square with its edges included, not a circle: with aGap 50, a point at
  // 1000 takes 950 to 1050 on each axis. A miss leaves aRef untouched.
  const auto take = [&](const TZORBase& p) {
    if (p.X - aGap > X || X > p.X + aGap || p.Y - aGap > Y || Y > p.Y + aGap) return false;
    aRef.bX = p.X;
    aRef.bY = p.Y;
    aRef.FindRef(aSnap == TZORSnap::snCenter ? TZORefType::rtyCircle : TZORefType::rtyRect);
    return true;
  };
  if (aSnap == TZORSnap::snCenter) return take(CenterPoint());
  if (aSnap != TZORSnap::snMiddle) return false;
  // The side middles are tried clockwise from the top. A kind that lacks one of them makes
  // AnchorPoint return false and the loop moves on; where zones overlap on a small shape, the
  // first match wins.
  for (const std::uint16_t k : {3, 7, 11, 15}) {
    TZORBase p;
    if (AnchorPoint(k, p) && take(p)) return true;
  }
  return false;
}

void TKVNBaseFlow::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  aPropsBase &= TZORInpectorBaseTypes{iyID,     iyLayer, iyFont,   iy2D,      iyBack,
                                      iyTwoPoint, iyBorder, iyMemo, iyPadding, iyWidthHeight};
  aProps &= TZORInpectorTypes{TZORInsType::iyLine};
}

void TKVNBaseFlow::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                 TJSONValue& jA)
{
  using enum TZORInsTypeBase;
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  // The line row is looked up with 2 and an ordinal of TZORInsType, the other rows with 1 and an
  // ordinal of TZORInsTypeBase. The two enumerations number separately, so the level and the
  // ordinal have to be kept paired.
  if (aPropsBase.Contains(iyBorder) && aProps.Contains(TZORInsType::iyLine) &&
      TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyLine)))
    TJSONUtils::AddPropLine(jA, fLineType, 1);
  // No drawing scale is passed, unlike for width and height below, because paddings are sizes on
  // paper.
  if (aPropsBase.Contains(iyPadding) && TJSONUtils::NotPropExists(jA, 1, Ord(iyPadding)))
    TJSONUtils::AddPropPadding(jA, GetPaddingX(), GetPaddingY());
  if (aPropsBase.Contains(iyWidthHeight) && TJSONUtils::NotPropExists(jA, 1, Ord(iyWidthHeight)))
    TJSONUtils::AddPropWidthHeight(jA, GetWidth(), GetHeight(), DrawScale(), 0, 0, LabelWidth(), LabelHeight(),
                                   Units());
  // The second number of the font row is the interline (position 3); the
  // underline box is left out (position 0).
  if (aPropsBase.Contains(iyFont) && TJSONUtils::NotPropExists(jA, 1, Ord(iyFont)))
    TJSONUtils::AddPropFont(jA, fFontName, GetFontHeight(), static_cast<float>(num::RoundTo(fInterline, 2)),
                            fFontColor, fBold, fItalic, fUnderline, 1, 1, 3, 2, 4, 5, 0);
  // The final 2 is the position ApplyKindProp accepts for the memo text.
  if (aPropsBase.Contains(iyMemo) && TJSONUtils::NotPropExists(jA, 1, Ord(iyMemo)))
    TJSONUtils::AddPropMemo(jA, TKVNMsg::GetPropValue(QStringLiteral("Text")), fText, 2);
}

// ---------------------------------------------------------------- JSON

TJSONValue TKVNBaseFlow::WriteJson()
{
  TJSONValue j = TKVN2DItem::WriteJson();
  // Enumerations are stored by ordinal, so reordering their values would change the meaning of
  // existing records.
  j["FlowType"] = Ord(fFlowType);
  j["LineType"] = Ord(fLineType);
  j["HorzAlign"] = Ord(fHorzAlign);
  j["VertAlign"] = Ord(fVertAlign);
  j["PaddingX"] = Rounded3(PaperMM(fPaddingX));
  j["PaddingY"] = Rounded3(PaperMM(fPaddingY));
  j["ShadowColor"] = TJSONUtils::SetAlphaColor(fShadowColor);
  j["ShadowDX"] = Rounded3(PaperMM(fShadowDX));
  j["ShadowDY"] = Rounded3(PaperMM(fShadowDY));
  j["Gradient"] = Ord(fGradient);
  j["GradColor"] = TJSONUtils::SetAlphaColor(fGradColor);
  j["Font"] = TJSONValue{{"Name", fFontName.toStdString()},
                         {"Bold", fBold},
                         {"Italic", fItalic},
                         {"Underline", fUnderline},
                         {"Strikeout", fStrikeout},
                         {"FontHeight", Rounded3(PaperMM(fFontHeight))},
                         {"FontColor", TJSONUtils::SetAlphaColor(fFontColor)}};
  j["Interline"] = Rounded3(fInterline);
  j["Text"] = fText.toStdString();
  // The laid-out lines are saved with the text, so a reader that cannot measure fonts still has
  // them. Their positions are raw integers in micrometres, unlike the millimetre lengths above.
  TJSONValue& lines = j["TextPos"] = TJSONValue::array();
  for (const TZORTxtInf& t : aTxtPoints)
    lines.push_back(TJSONValue{{"FromPos", t.txF}, {"ToPos", t.txT}, {"BaseX", t.bX}, {"BaseY", t.bY}});
  return j;
}

void TKVNBaseFlow::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVN2DItem::ReadJson(aVersion, aJson);
  // The enumerator passed with each key is the limit for the stored ordinal. A value added beyond
  // it needs the limit moved here and in ReadData.
  fFlowType = JsonOrdinal(aJson, "FlowType", TZORFlowType::ftEnd);
  fLineType = geoitem::ReadLineType(aJson);
  fHorzAlign = JsonOrdinal(aJson, "HorzAlign", TZORHorzAlign::haJustify);
  fVertAlign = JsonOrdinal(aJson, "VertAlign", TZORVertAlign::vaBottom);
  fGradient = JsonOrdinal(aJson, "Gradient", TZORGradient::grVert);
  fGradColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "GradColor"));
  fShadowColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "ShadowColor"));
  // Lengths and the interline go through their setters and clamps. A key
  // that is missing (a hand-made or older record) keeps the value of a new
  // flow rather than the smallest one.
  const auto length = [&aJson](const char* aKey, float aDefault) {
    return TJSONUtils::Has(aJson, aKey) ? static_cast<float>(TJSONUtils::GetFloat(aJson, aKey)) : aDefault;
  };
  // These setters can ask for a recalculation while the font and text are still the old ones; the
  // NotifyRecalc at the end gives the layout that counts.
  SetPaddingX(length("PaddingX", 0));
  SetPaddingY(length("PaddingY", 0));
  SetShadowDX(length("ShadowDX", 0));
  SetShadowDY(length("ShadowDY", 0));
  SetInterline(length("Interline", 1.0f));
  const TJSONValue& font = TJSONUtils::GetObject(aJson, "Font");
  // The font fields are assigned directly, without passing through FontChanged, so the layout
  // waits for the end of the method.
  fFontName = TJSONUtils::Has(font, "Name") ? TJSONUtils::GetString(font, "Name") : QStringLiteral("Arial");
  fBold = TJSONUtils::GetBool(font, "Bold");
  fItalic = TJSONUtils::GetBool(font, "Italic");
  fUnderline = TJSONUtils::GetBool(font, "Underline");
  fStrikeout = TJSONUtils::GetBool(font, "Strikeout");
  SetFontHeight(TJSONUtils::Has(font, "FontHeight") ? static_cast<float>(TJSONUtils::GetFloat(font, "FontHeight"))
                                                    : 5.0f);
  // The default is opaque black: the top byte is the alpha.
  fFontColor = TJSONUtils::Has(font, "FontColor") ? TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(font, "FontColor"))
                                                  : TAlphaColor{0xFF000000};
  fText = TJSONUtils::GetString(aJson, "Text");
  const TJSONValue& lines = TJSONUtils::GetArray(aJson, "TextPos");
  // The old table is emptied first, so a record without lines leaves none behind from an earlier
  // text.
  aTxtPoints.clear();
  aTxtPoints.reserve(lines.size());
  for (const TJSONValue& t : lines)
    aTxtPoints.push_back({TJSONUtils::GetInt(t, "FromPos"), TJSONUtils::GetInt(t, "ToPos"),
                          TJSONUtils::GetInt64(t, "BaseX"), TJSONUtils::GetInt64(t, "BaseY")});
  // The bounds are brought up to date before the layout is asked for. A class that can measure
  // then replaces the table just read, and one that cannot keeps it.
  CalcBounds();
  NotifyRecalc();
}

// ---------------------------------------------------------------- binary

void TKVNBaseFlow::WriteData(TZORBinaryWriter& bW)
{
  // The type code precedes the box record, and this class's ReadData does not read it itself.
  bW.WriteInt32(Ord(fItemType));
  TKVN2DItem::WriteData(bW);
  // The fields carry no names, so order and width must match ReadData exactly. The line type takes
  // 32 bits while the other enumerations take 16.
  bW.WriteInt16(Ord(fFlowType));
  bW.WriteInt32(Ord(fLineType));
  bW.WriteInt16(Ord(fHorzAlign));
  bW.WriteInt16(Ord(fVertAlign));
  // Lengths are written as whole micrometres, so unlike in the JSON record no conversion or
  // rounding takes place.
  bW.WriteInt32(fPaddingX);
  bW.WriteInt32(fPaddingY);
  bW.WriteUInt32(fShadowColor);
  bW.WriteInt32(fShadowDX);
  bW.WriteInt32(fShadowDY);
  bW.WriteInt16(Ord(fGradient));
  bW.WriteUInt32(fGradColor);
  bW.WriteInt32(fFontHeight);
  WriteFontStyles(bW);
  bW.WriteUInt32(fFontColor);
  bW.WriteSingle(fInterline);
  bW.WriteString(fText);
  // The count comes first, then 4 + 4 + 8 + 8 = 24 bytes per line. That sum is kTextLineBytes,
  // which ReadData hands to ReadCount, so a new field here has to change the constant too.
  bW.WriteInt32(static_cast<std::int32_t>(aTxtPoints.size()));
  for (const TZORTxtInf& t : aTxtPoints) {
    bW.WriteInt32(t.txF);
    bW.WriteInt32(t.txT);
    bW.WriteInt64(t.bX);
    bW.WriteInt64(t.bY);
  }
}

void TKVNBaseFlow::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVN2DItem::ReadData(aVersion, bR, aReadType);
  fFlowType = CheckedOrdinal(bR, bR.ReadInt16(), TZORFlowType::ftEnd, "flowchart shape");
  fLineType = geoitem::ReadLineType(bR);
  fHorzAlign = CheckedOrdinal(bR, bR.ReadInt16(), TZORHorzAlign::haJustify, "horizontal alignment");
  fVertAlign = CheckedOrdinal(bR, bR.ReadInt16(), TZORVertAlign::vaBottom, "vertical alignment");
  fPaddingX = bR.ReadInt32();
  fPaddingY = bR.ReadInt32();
  fShadowColor = bR.ReadUInt32();
  fShadowDX = bR.ReadInt32();
  fShadowDY = bR.ReadInt32();
  fGradient = CheckedOrdinal(bR, bR.ReadInt16(), TZORGradient::grVert, "gradient");
  fGradColor = bR.ReadUInt32();
  fFontHeight = bR.ReadInt32();
  ReadFontStyles(bR);
  fFontColor = bR.ReadUInt32();
  fInterline = bR.ReadSingle();
  fText = bR.ReadString();
  const std::int32_t n = bR.ReadCount(kTextLineBytes);
  // The old lines are replaced by n blank entries that the loop fills in place; a count of 0
  // leaves the table empty.
  aTxtPoints.assign(static_cast<std::size_t>(n), TZORTxtInf{});
  for (TZORTxtInf& t : aTxtPoints) {
    t.txF = bR.ReadInt32();
    t.txT = bR.ReadInt32();
    t.bX = bR.ReadInt64();
    t.bY = bR.ReadInt64();
  }
  // Pasting has to wait until the points are read and must come before CalcBounds, so that the
  // bounds describe the moved box.
  if (aReadType == TZORReadType::rdPaste) geoitem::PlacePasted(*this);
  CalcBounds();
  NotifyRecalc();
}

// The text field of the memo row, whatever kind of field the inspector sends.
void TKVNBaseFlow::ApplyKindProp(TKVNPropEdit& aEdit)
{
  if (!aEdit.IsRow(TZORInsTypeBase::iyMemo) || aEdit.Pos() != 2) return;
  SetText(aEdit.ReqTxt());
  // The answer is the text now held by the item, not the request.
  aEdit.Txt(Text());
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBaseFlow::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  aGrips.AddBox(*this, aSingle, true);
}

void TKVNBaseFlow::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  aGrips.AddBox(*this, aSingle, false);
}

void TKVNBaseFlow::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  // The extent on an axis is taken from the two corner points, as for the ellipse; the text and
  // the shadow offsets are not passed on.
  kindgeo::TwoPointRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBaseFlow::AxisFlags() const
{
  return 3;
}
