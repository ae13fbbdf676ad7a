/*
 * Keeps a text item of a label: measures its font, pads, aligns and turns its bounds, binds it to
 * a data field, and writes it as JSON, binary records and SVG. fText is the stored text and dText
 * the one that gets measured; they part when a bound value is fetched. Recalc measures dText into
 * fWidth and fHeight, and CalcBounds turns these into fBoundsRect, which picking, moves and export
 * read. Widths, heights and paddings are micrometres without the drawing scale, while the bounds
 * include it. A change of text, font or horizontal scale therefore needs a Recalc before the
 * bounds are right again.
 */
#include "items/text/text.h"

#include "document/base_label.h"
#include "document/prop_edit.h"
#include "document/data.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/display_lists.h"
#include "foundation/edge_clamp.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/placement.h"
#include "foundation/svg_writer.h"
#include "foundation/units.h"
#include "items/geometry/item_helpers.h"

#include <cmath>

namespace {

// 0.4 to 2; a scale that is not a number is no scale.
float ClampScaleX(float aValue)
{
  // NaN fails both comparisons below and would be returned unchanged, so it has to be caught
  // first.
  if (std::isnan(aValue)) return 1.0f;
  if (aValue >= 2.0f) return 2.0f;
  if (aValue <= 0.4f) return 0.4f;
  return aValue;
}

// Micrometres from millimetres; negative values become 0.
std::int32_t PaddingFromMM(float aValue)
{
  // 1.5 mm becomes 1500, and -2 mm becomes -2000 and then 0.
  return std::max(0, num::Round32(static_cast<long double>(aValue) * 1000.0L));
}

// The clamps of a move that keeps aRect on a label of aWidth x aHeight.
void ClampToBox(const TZORRect& aRect, std::int64_t aWidth, std::int64_t aHeight, std::int64_t& dX,
                std::int64_t& dY)
{
  // On each axis the far edge goes first and changes the step in place, so the near edge is tested
  // against what the far edge has left of it.
  edge::HoldStepUp(aRect.Right, aWidth, dX);
  edge::HoldStepDown(aRect.Left, dX);
  edge::HoldStepUp(aRect.Bottom, aHeight, dY);
  edge::HoldStepDown(aRect.Top, dY);
}

// Justified text counts as centred here, so its display width shrinks from both ends and its
// handle is measured from the middle.
bool Centred(TZORHorzAlign aHorz)
{
  return aHorz == TZORHorzAlign::haCenter || aHorz == TZORHorzAlign::haJustify;
}

}  // namespace

TKVNBaseText::TKVNBaseText(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itText, aPreview), TKVNItemFont(static_cast<TKVNBaseItem&>(*this), 10000)
{
  Init();
}

TKVNBaseText::TKVNBaseText(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itText, aLayer, aPreview),
      TKVNItemFont(static_cast<TKVNBaseItem&>(*this), 10000)
{
  Init();
}

void TKVNBaseText::Init()
{
  fPenWidth = 0;
  aIsData = false;
}

// ---------------------------------------------------------------- properties

void TKVNBaseText::SetText(const QString& aValue)
{
  // When StoreText reports false, nothing below runs, and the binding and dText stay as they were.
  if (!textitem::StoreText(*this, fText, aValue, 2)) return;
  // Typing a non-empty text over a bound one drops the binding. An empty text keeps it, and so
  // does a label without linked data, because FillType() then answers ftNone.
  if (FillType() != TZORFillType::ftNone && !aValue.isEmpty()) {
    fField.clear();
    fFillType = TZORFillType::ftNone;
    aIsData = false;
  }
  dText = fText;
  NotifyRecalc();
}

// Parts that alter the measured size need a new measurement. Strikeout does not change the size,
// so it only marks the item as changed.
void TKVNBaseText::FontChanged(TFontPart aPart)
{
  if (Measures(aPart))
    NotifyRecalc();
  else if (aPart == TFontPart::Strikeout)
    fChanged = true;
}

void TKVNBaseText::SetBackColor(TAlphaColor aValue)
{
  textitem::StoreColor(*this, fBackColor, aValue, 2);
}

void TKVNBaseText::SetFilled(bool aValue)
{
  textitem::StoreBool(*this, fFill, aValue, 1);
}

void TKVNBaseText::SetScaleX(float aValue)
{
  // The comparison uses the value before clamping: 5 on a stored 2 passes this test, is clamped to
  // 2 again and still asks for a recalculation.
  if (aValue == fScaleX) return;
  fScaleX = ClampScaleX(aValue);
  NotifyRecalc();
}

void TKVNBaseText::SetPadding(std::int32_t& aField, float aValue)
{
  // Comparing after rounding to micrometres means that a change too small to be stored does not
  // touch the bounds.
  const std::int32_t v = PaddingFromMM(aValue);
  if (v == aField) return;
  aField = v;
  // Padding lies outside the measured text, so the bounds are rebuilt from the existing fWidth and
  // fHeight without measuring again.
  CalcBounds();
}

void TKVNBaseText::SetPaddingX(float aValue)
{
  SetPadding(fPaddingX, aValue);
}

void TKVNBaseText::SetPaddingY(float aValue)
{
  SetPadding(fPaddingY, aValue);
}

// Takes millimetres and stores micrometres, capped at half the text height without padding: with
// fHeight 4000, 3 mm is stored as 2000. While fHeight is still 0 there is nothing to cap against
// and the value is kept.
void TKVNBaseText::SetRadio(float aValue)
{
  std::int32_t v = num::Round32(static_cast<long double>(aValue) * 1000.0L);
  if (fHeight > 0 && v > fHeight / 2) v = fHeight / 2;
  fRadio = v;
}

// Unlike SetRadio, this takes the stored unit, micrometres, and announces the change.
void TKVNBaseText::SetBaseRadio(std::int32_t aValue)
{
  if (aValue == fRadio) return;
  fRadio = aValue;
  NotifyChange();
}

// Alignment moves the rectangle around the anchor but leaves the text size alone, so CalcBounds is
// enough; the same holds for the vertical alignment and the angle below.
void TKVNBaseText::SetHorzAlign(TZORHorzAlign aValue)
{
  if (aValue == fHorzAlign) return;
  fHorzAlign = aValue;
  CalcBounds();
}

void TKVNBaseText::SetVertAlign(TZORVertAlign aValue)
{
  if (aValue == fVertAlign) return;
  fVertAlign = aValue;
  CalcBounds();
}

void TKVNBaseText::SetAngle(TZORAngle aValue)
{
  if (aValue == fAngle) return;
  fAngle = aValue;
  CalcBounds();
}

void TKVNBaseText::SetDispWidth(std::int32_t aValue)
{
  // A width that is not positive, or that reaches the measured width, is stored as 0. With fWidth
  // 20000, 12000 is kept and 25000 becomes 0, so fWidth has to be up to date when this is called.
  fDispWidth = aValue <= 0 || aValue >= fWidth ? 0 : aValue;
  NotifyRecalc();
}

std::int32_t TKVNBaseText::GetEffectiveWidth() const
{
  return Limited() ? fDispWidth : fWidth;
}

// Measured on the aligned and turned bounds, so it includes the padding, and at a quarter turn it
// is the extent across the lines, not along them.
float TKVNBaseText::Width()
{
  return ZOLab().GetVal(fBoundsRect.Width(), false);
}

float TKVNBaseText::Height()
{
  return ZOLab().GetVal(fBoundsRect.Height(), false);
}

TZORSPoint TKVNBaseText::Position(const TKVNBaseDraw& drw)
{
  const TZORPto p = GetPoint(1);
  return {p.DrawX(drw), p.DrawY(drw)};
}

QString TKVNBaseText::GetKindText(std::uint16_t aIndex)
{
  return aIndex == 2 ? fText : QString();
}

void TKVNBaseText::SetKindText(std::uint16_t aIndex, const QString& aValue)
{
  if (aIndex == 2) SetText(aValue);
}

// ---------------------------------------------------------------- data binding

TZORFillType TKVNBaseText::FillType()
{
  // The stored fFillType survives while no data is linked; callers just see an unbound text until
  // it is. SymFillName reads the stored type directly and so still names the binding.
  return ZOLab().Data()->LinkData() ? fFillType : TZORFillType::ftNone;
}

QString TKVNBaseText::SymFillName()
{
  return AddFillPrefix(fFillType, fField);
}

void TKVNBaseText::SetData(TZORFillType aType, const QString& aName, const QString& aFormat)
{
  // Fills fFillType and fField from the name, so the lines below must read those fields and not
  // aType.
  textitem::ParseBinding(aType, aName, fFillType, fField);
  fFormat = aFormat;
  const bool bound = fFillType != TZORFillType::ftNone;
  dText = bound ? fField : fText;
  // A bound text shows its field name at design time.
  fText = dText;
  // A binding without a field name does not count as data, so such a text gets no display-width
  // handle.
  aIsData = bound && !fField.isEmpty();
  NotifyRecalc();
  if (fState == TZORItemState::isSelected) NotifyOwner(TZONotice::noTextSelected);
}

bool TKVNBaseText::GetIsData()
{
  // Stricter than the field alone, which only says that a named field is bound: the label's data
  // must also accept that field at this moment.
  return aIsData && ZOLab().Data()->IsValidData(fFillType, fField);
}

void TKVNBaseText::RefreshData(bool aRecalc)
{
  const TZORFillType fill = FillType();
  // If the field is not valid, dText keeps its last value instead of being emptied.
  if (ZOLab().Data()->IsValidData(fill, fField)) dText = textitem::BoundValue(ZOLab(), fill, fField, fFormat);
  // A caller passing false has to recalculate later, because until then fWidth and the bounds
  // still belong to the previous value.
  if (aRecalc) Recalc(1);
}

// Rebuilds the two members that the records do not hold. Both readers call it once the text, field
// and fill type are in place; until the first refresh a bound text is measured by its field name.
void TKVNBaseText::AfterRead()
{
  const bool bound = fFillType != TZORFillType::ftNone;
  dText = bound ? fField : fText;
  aIsData = bound && !fField.isEmpty();
}

// ---------------------------------------------------------------- layout

void TKVNBaseText::Recalc(std::uint8_t aMode)
{
  const TZORTextFont font = Font();
  const TZORFontMeasure m = MeasureFont(font);
  fAscent = m.Ascent;
  fDescent = m.Descent;
  fPosUnderline = m.PosUnderline;
  fHeight = m.LineSize;
  fRatio = m.Ratio;
  const std::int32_t w = MeasureText(font, dText);
  // The horizontal scale stretches the width only: a measured 20000 at scale 0.5 gives 10000,
  // while fHeight stays the line size of the font.
  fWidth = fScaleX == 1.0f ? w : num::Round32(static_cast<long double>(w) * fScaleX);
  CalcBounds();
}

// Needs fWidth and fHeight from the last Recalc. Point 1 is the anchor and is never changed here;
// point 2 and fBoundsRect are derived from it on each call.
void TKVNBaseText::CalcBounds()
{
  const std::int64_t s = DrawScale();
  const TZORPto p1 = GetPoint(1);
  // A text far out at a large drawing scale ends at the edge of the range,
  // so the document stays writable and readable.
  const TZORPto p2{MovedCoordinate(p1.bX, textitem::Scaled(static_cast<std::int64_t>(fWidth) + 2LL * fPaddingX, s)),
                   MovedCoordinate(p1.bY, textitem::Scaled(static_cast<std::int64_t>(fHeight) + 2LL * fPaddingY, s))};
  // Point 2 is the far corner before alignment and rotation. Only fBoundsRect, adjusted below,
  // tells where the text really lies.
  SetPoint(2, p2);
  fBoundsRect = TZORRect::Create(p1.bX, p1.bY, p2.bX, p2.bY);
  AlignRotateRect(fBoundsRect, fHorzAlign, fVertAlign, fAngle);
  // Runs last, so that the base class finds the finished rectangle.
  TKVNBaseItem::CalcBounds();
}

TZORBase TKVNBaseText::CenterPoint()
{
  const TZORRect& b = fBoundsRect;
  // Adding half the size to the near edge avoids summing two large coordinates. The division drops
  // an odd unit, so edges 0 and 5 give 2.
  return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

float TKVNBaseText::GetPosX()
{
  return ZOLab().GetRefX(fBoundsRect, fAngle, fHorzAlign, fVertAlign);
}

float TKVNBaseText::GetPosY()
{
  return ZOLab().GetRefY(fBoundsRect, fAngle, fHorzAlign, fVertAlign);
}

void TKVNBaseText::GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY)
{
  // A value of -1 marks an extent that has no item yet, so the first text fills all four and later
  // ones only widen them.
  const TZORRect& b = fBoundsRect;
  if (b.Left < aMinX || aMinX == -1) aMinX = b.Left;
  if (b.Right > aMaxX || aMaxX == -1) aMaxX = b.Right;
  if (b.Top < aMinY || aMinY == -1) aMinY = b.Top;
  if (b.Bottom > aMaxY || aMaxY == -1) aMaxY = b.Bottom;
}

// ---------------------------------------------------------------- display width

TZORRect TKVNBaseText::GetDisplayBoundsRect()
{
  // The result is the bounds cut down to the display width plus padding on both sides. Only the
  // axis along the text changes; the other keeps the full bounds.
  TZORRect b = fBoundsRect;
  if (!Limited()) return b;
  const std::int64_t s = DrawScale();
  const std::int64_t D = textitem::Scaled(fDispWidth, s);
  // The padding along the text is PaddingX at every turn, as in the bounds.
  const std::int64_t px = textitem::Scaled(fPaddingX, s);
  const std::int64_t py = px;
  const TZORBase c = CenterPoint();
  const bool centred = Centred(fHorzAlign);
  const bool left = fHorzAlign == TZORHorzAlign::haLeft;
  switch (fAngle) {
    case TZORAngle::ag0:
    case TZORAngle::ag180: {
      // A half turn swaps the ends: left-aligned text starts at the left edge at 0 degrees and at
      // the right edge at 180, and right-aligned text does the opposite. With Left 0, D 12000 and
      // px 1000, the right edge lands at 14000.
      const bool fromLeft = left == (fAngle == TZORAngle::ag0);
      if (centred) {
        b.Left = c.X - (D / 2 + px);
        b.Right = c.X + (D / 2 + px);
      } else if (fromLeft) {
        b.Right = b.Left + D + 2 * px;
      } else {
        b.Left = b.Right - D - 2 * px;
      }
      break;
    }
    case TZORAngle::ag90:
    case TZORAngle::ag270: {
      // At 90 degrees the text runs upwards, so left-aligned text is held at the bottom and loses
      // its top; at 270 it is the other way round.
      const bool fromBottom = left == (fAngle == TZORAngle::ag90);
      if (centred) {
        b.Top = c.Y - (D / 2 + py);
        b.Bottom = c.Y + (D / 2 + py);
      } else if (fromBottom) {
        b.Top = b.Bottom - D - 2 * py;
      } else {
        b.Bottom = b.Top + D + 2 * py;
      }
      break;
    }
  }
  return b;
}

TZORRect TKVNBaseText::GetDispWidthHandleRect()
{
  const TZORRect& b = fBoundsRect;
  const std::int64_t s = DrawScale();
  // Without a limit this is the full text width, so the handle sits at the end of the text and can
  // be dragged inwards from there.
  const std::int64_t E = textitem::Scaled(GetEffectiveWidth(), s);
  const std::int64_t px = textitem::Scaled(fPaddingX, s);
  const std::int64_t py = px;
  const TZORBase c = CenterPoint();
  const bool centred = Centred(fHorzAlign);
  const bool left = fHorzAlign == TZORHorzAlign::haLeft;
  std::int64_t x = c.X;
  std::int64_t y = c.Y;
  switch (fAngle) {
    // The handle marks the end of the text, not of the padding: Left 0, px 1000 and E 12000 give
    // 13000. Centred text spreads both ways, hence half of E from the middle.
    // SetDispWidthFromMouse inverts these formulas, so the two switches must change together.
    case TZORAngle::ag0: x = centred ? c.X + E / 2 : left ? b.Left + px + E : b.Right - px - E; break;
    case TZORAngle::ag90: y = centred ? c.Y - E / 2 : left ? b.Bottom - py - E : b.Top + py + E; break;
    case TZORAngle::ag180: x = centred ? c.X - E / 2 : left ? b.Right - px - E : b.Left + px + E; break;
    case TZORAngle::ag270: y = centred ? c.Y + E / 2 : left ? b.Top + py + E : b.Bottom - py - E; break;
  }
  // A fixed size on the label, whatever the drawing scale.
  const bool upright = fAngle == TZORAngle::ag0 || fAngle == TZORAngle::ag180;
  // The short side lies along the text: at 0 degrees a handle centred on x 13000 spans 12250 to
  // 13750.
  const std::int64_t hx = upright ? 750 : 1500;
  const std::int64_t hy = upright ? 1500 : 750;
  return TZORRect::Create(x - hx, y - hy, x + hx, y + hy);
}

bool TKVNBaseText::PickDispWidthHandle(std::int64_t bx, std::int64_t by, std::int32_t aGap)
{
  // Only a bound text has a handle. The gap widens the rectangle on every side, and its edges
  // count as hits.
  if (!aIsData) return false;
  const TZORRect r = GetDispWidthHandleRect();
  return r.Left - aGap <= bx && bx <= r.Right + aGap && r.Top - aGap <= by && by <= r.Bottom + aGap;
}

void TKVNBaseText::SetDispWidthFromMouse(std::int64_t bx, std::int64_t by)
{
  const TZORRect& b = fBoundsRect;
  const std::int64_t s = DrawScale();
  const std::int64_t px = textitem::Scaled(fPaddingX, s);
  const std::int64_t py = px;
  const TZORBase c = CenterPoint();
  const bool centred = Centred(fHorzAlign);
  const bool left = fHorzAlign == TZORHorzAlign::haLeft;
  std::int64_t d = 0;
  switch (fAngle) {
    // A mouse at 13000 with Left 0 and px 1000 gives back 12000. For centred text the distance
    // from the middle is doubled, since both ends move.
    case TZORAngle::ag0: d = centred ? 2 * (bx - c.X) : left ? bx - px - b.Left : b.Right - bx - px; break;
    case TZORAngle::ag90: d = centred ? 2 * (c.Y - by) : left ? b.Bottom - by - py : by - py - b.Top; break;
    case TZORAngle::ag180: d = centred ? 2 * (c.X - bx) : left ? b.Right - bx - px : bx - px - b.Left; break;
    case TZORAngle::ag270: d = centred ? 2 * (by - c.Y) : left ? by - py - b.Top : b.Bottom - by - py; break;
  }
  // Dividing by the drawing scale returns to the unit of fDispWidth. The floor of 1000 matters
  // when the mouse passes the start of the text: zero or less would make SetDispWidth drop the
  // limit instead of keeping a narrow text.
  const std::int64_t width = std::max<std::int64_t>(1000, num::Round(static_cast<long double>(d) / s));
  SetDispWidth(num::ClampToInt32(width));
}

// ---------------------------------------------------------------- moves

void TKVNBaseText::CheckMove(float& dX, float& dY)
{
  // Edges and label size are converted to the item's units before comparing, because the steps
  // arrive in those units. The full bounds are used here, even for a text with a display width.
  const TZORUnits u = Units();
  const auto clamp = [](float aLow, float aHigh, float aLimit, float& d) {
    edge::HoldStepUp(aHigh, aLimit, d);
    edge::HoldStepDown(aLow, d);
  };
  const TZORRect& b = fBoundsRect;
  clamp(BaseToUnits(u, b.Left), BaseToUnits(u, b.Right), BaseToUnits(u, LabelWidth()), dX);
  clamp(BaseToUnits(u, b.Top), BaseToUnits(u, b.Bottom), BaseToUnits(u, LabelHeight()), dY);
}

void TKVNBaseText::CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt)
{
  // A bound text with a limit is held by the part it shows, so its full bounds may reach beyond
  // the label.
  if (aIsData && Limited())
    ClampToBox(GetDisplayBoundsRect(), LabelWidth(), LabelHeight(), dX, dY);
  else
    CheckBoxMove(dX, dY);
}

// ---------------------------------------------------------------- records

TJSONValue TKVNBaseText::WriteJson()
{
  TJSONValue j = TKVNBaseItem::WriteJson();
  j["HorzAlign"] = Ord(fHorzAlign);
  j["VertAlign"] = Ord(fVertAlign);
  j["DispWidth"] = fDispWidth;
  // Two decimals are all that JSON keeps of the scale; the binary record holds the full single.
  j["ScaleX"] = num::RoundTo(fScaleX, 2);
  j["Font"] = WriteFontJson();
  // Three decimals of a millimetre are whole micrometres, so 1234 is written as 1.234 and nothing
  // is lost.
  j["Radio"] = num::RoundTo(fRadio / 1000.0L, 3);
  j["PaddingX"] = num::RoundTo(fPaddingX / 1000.0L, 3);
  j["PaddingY"] = num::RoundTo(fPaddingY / 1000.0L, 3);
  j["Filled"] = fFill;
  j["BackColor"] = TJSONUtils::SetAlphaColor(fBackColor);
  j["Text"] = fText.toStdString();
  j["Data"] = textitem::DataJson(fField, fFormat, fFillType);
  return j;
}

void TKVNBaseText::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVNBaseItem::ReadJson(aVersion, aJson);
  fHorzAlign = JsonOrdinal(aJson, "HorzAlign", TZORHorzAlign::haJustify);
  fVertAlign = JsonOrdinal(aJson, "VertAlign", TZORVertAlign::vaBottom);
  // Stored directly, because SetDispWidth would compare it with an fWidth measured before this
  // read.
  fDispWidth = TJSONUtils::GetInt(aJson, "DispWidth");
  SetScaleX(static_cast<float>(TJSONUtils::GetFloat(aJson, "ScaleX")));
  const TJSONValue& font = TJSONUtils::GetObject(aJson, "Font");
  ReadFontJson(font);
  SetFontHeight(static_cast<float>(TJSONUtils::GetFloat(font, "FontHeight")));
  SetRadio(static_cast<float>(TJSONUtils::GetFloat(aJson, "Radio")));
  SetPaddingX(static_cast<float>(TJSONUtils::GetFloat(aJson, "PaddingX")));
  SetPaddingY(static_cast<float>(TJSONUtils::GetFloat(aJson, "PaddingY")));
  fFill = TJSONUtils::GetBool(aJson, "Filled");
  fBackColor = TJSONUtils::GetAlphaColor(TJSONUtils::GetObject(aJson, "BackColor"));
  // Assigned without SetText, which could clear a binding and would ask for a recalculation before
  // the field and fill type are read.
  fText = TJSONUtils::GetString(aJson, "Text");
  const TJSONValue& data = TJSONUtils::GetObject(aJson, "Data");
  fField = TJSONUtils::GetString(data, "Field");
  fFormat = TJSONUtils::GetString(data, "Format");
  fFillType = JsonOrdinal(data, "FillType", TZORFillType::ftImg64);
  AfterRead();
  NotifyRecalc();
}

// The fields have no names in the record, so their order and sizes must match ReadData exactly; a
// new field has to be added to both.
void TKVNBaseText::WriteData(TZORBinaryWriter& bW)
{
  // ReadData does not read this value back. It starts at the base record, so its caller must
  // already have consumed the item type.
  bW.WriteInt32(Ord(fItemType));
  TKVNBaseItem::WriteData(bW);
  bW.WriteInt32(fFontHeight);
  bW.WriteInt32(fRadio);
  bW.WriteInt32(fDispWidth);
  bW.WriteInt32(fPaddingX);
  bW.WriteInt32(fPaddingY);
  bW.WriteSingle(fScaleX);
  WriteFontStyles(bW);
  bW.WriteUInt32(fFontColor);
  bW.WriteUInt32(fBackColor);
  bW.WriteBoolean(fFill);
  bW.WriteString(fText);
  bW.WriteString(fField);
  bW.WriteString(fFormat);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fFillType)));
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fHorzAlign)));
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fVertAlign)));
}

void TKVNBaseText::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVNBaseItem::ReadData(aVersion, bR, aReadType);
  // Sizes a file cannot sensibly hold (a font of no height, a scale of 0, a
  // negative padding) are brought into their ranges as the setters would.
  fFontHeight = textitem::ClampFontHeight(bR.ReadInt32());
  fRadio = bR.ReadInt32();
  fDispWidth = bR.ReadInt32();
  fPaddingX = std::max(0, bR.ReadInt32());
  fPaddingY = std::max(0, bR.ReadInt32());
  fScaleX = ClampScaleX(bR.ReadSingle());
  ReadFontStyles(bR);
  fFontColor = bR.ReadUInt32();
  fBackColor = bR.ReadUInt32();
  fFill = bR.ReadBoolean();
  fText = bR.ReadString();
  fField = bR.ReadString();
  fFormat = bR.ReadString();
  fFillType = textitem::ReadFillType(bR);
  fHorzAlign = textitem::ReadHorzAlign(bR);
  fVertAlign = textitem::ReadVertAlign(bR);
  // Must follow the text, field and fill type above, and it precedes the recalculation so that the
  // new dText is the one measured.
  AfterRead();
  if (aReadType == TZORReadType::rdPaste) geoitem::PlacePasted(*this);
  NotifyRecalc();
}

void TKVNBaseText::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                 TJSONValue& jA)
{
  using enum TZORInsTypeBase;
  TKVNBaseItem::JsonInspector(aPropsBase, aProps, jA);
  const auto wanted = [&](TZORInsTypeBase aGroup) {
    // A group is added only when it is asked for and the inspector data does not hold it yet,
    // which keeps several selected items from repeating it.
    return aPropsBase.Contains(aGroup) && TJSONUtils::NotPropExists(jA, 1, Ord(aGroup));
  };
  if (aPropsBase.Contains(iyBorder)) {
    TJSONUtils::AddPropRadio(jA, 0, geoitem::MaxCornerRadius(*this), GetRadio(), 3, 1, iyBorder, TZORUnits::unMM);
  }
  if (wanted(iyBack)) TJSONUtils::AddPropBack(jA, fBackColor, fFill, 1, 2, 2);
  if (wanted(iyPadding)) TJSONUtils::AddPropPadding(jA, GetPaddingX(), GetPaddingY());
  if (wanted(iyFont))
    TJSONUtils::AddPropFont(jA, fFontName, FontHeight(), static_cast<float>(num::RoundTo(fScaleX, 2)), fFontColor,
                            fBold, fItalic, fUnderline, 1, 1, 2, 2, 4, 5, 6);
  if (wanted(iyAngle)) TJSONUtils::AddPropAngle(jA, fAngle, QString(), false, false, TZORNutriType::ntStyle1);
  if (wanted(iyData)) TJSONUtils::AddPropData(jA, SymFillName(), fFormat, TZOListProp::lpField, 1, 2);
  if (wanted(iyAlignHorzVert)) TJSONUtils::AddPropAlignHV(jA, fHorzAlign, fVertAlign, 1);
}

void TKVNBaseText::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // Intersects with what the caller passed in, so groups are only ever removed and a mixed
  // selection keeps those its items share.
  aPropsBase &= TZORInpectorBaseTypes{iyID,   iyLayer, iyFont,  iy1D,   iyBack,          iyBorder,
                                      iyAngle, iyData, iyRadio, iyPadding, iyAlignHorzVert};
}

// ---------------------------------------------------------------- SVG

void TKVNBaseText::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                            bool attrID)
{
  QString id;
  SvgIdAttribute(attrID, id);
  // This lambda hides the namespace of the same name for plain calls; num::AsSingle and
  // num::RoundTo still reach the namespace, since a name before :: is not looked up among
  // variables.
  const auto num = [&](long double aValue) { return textitem::SvgNumber(ExportType, Factor, aValue); };
  // Turns label coordinates into millimetres: 1000 micrometres times the drawing scale. Paddings,
  // radius and font height carry no drawing scale and are divided by 1000 alone.
  const long double D = 1000.0L * DrawScale();
  // The origin in millimetres on paper; the paddings are lengths on paper.
  const TZORPto p1 = GetPoint(1);
  float x0 = num::AsSingle(p1.bX / D);
  float y0 = num::AsSingle(p1.bY / D);
  PadTextOrigin(fHorzAlign, fVertAlign, fAngle, fPaddingX / 1000.0f, fPaddingY / 1000.0f, x0, y0);

  if (fPenWidth > 0 || fFill) {
    // The bounds are already turned, so the rectangle needs no transform. It is written before the
    // text because SVG paints later elements on top.
    const TZORRect& b = fBoundsRect;
    const QString rx = fRadio > 0 ? QStringLiteral(" rx=\"") + num(fRadio / 1000.0L) + QStringLiteral("\" ")
                                  : QStringLiteral(" ");
    const QString fill = fFill ? SvgFill(fBackColor, true) : QStringLiteral(" fill=\"none\" ");
    svg << QStringLiteral("<rect x=\"") + num(b.Left / D) + QStringLiteral("\" y=\"") + num(b.Top / D) +
               QStringLiteral("\" width=\"") + num(b.Width() / D) + QStringLiteral("\" height=\"") +
               num(b.Height() / D) + QStringLiteral("\" ") + rx + fill +
               geoitem::SvgStrokeAttributes(fColor, GetPenWidth(), TZOLineType::iiSolid) + QStringLiteral("/>");
  }

  // Indexed by the ordinal of the alignment, as kBaselines is below, so the entries must stay in
  // the order of the enums.
  static const QString kAnchors[] = {QStringLiteral(" text-anchor=\"start\" "),
                                     QStringLiteral(" text-anchor=\"middle\" "),
                                     QStringLiteral(" text-anchor=\"end\" "), QStringLiteral(" ")};
  static const QString kBaselines[] = {QStringLiteral("alignment-baseline=\"text-before-edge\" "),
                                       QStringLiteral("alignment-baseline=\"central\" "),
                                       QStringLiteral("alignment-baseline=\"text-after-edge\" ")};
  const QString sx = SvgCoord(ExportType, fScaleX, 1);
  // SVG applies the rightmost transform first: the text is stretched, then turned about its
  // unstretched origin. Positive SVG angles run clockwise, so the minus sign makes 90 degrees read
  // upwards, as the bounds expect.
  QString transform = QStringLiteral(" transform=\"");
  if (fAngle != TZORAngle::ag0)
    transform += QStringLiteral("rotate(-%1 %2 %3) ").arg(90 * Ord(fAngle)).arg(num(x0), num(y0));
  transform += QStringLiteral("scale(") + sx + QStringLiteral(", 1)\"");
  // The scale also multiplies x, so x is divided by it beforehand: an origin of 10 at scale 0.5 is
  // written as 20 and lands on 10 again. The font size uses fRatio, which Recalc must have set.
  svg << QStringLiteral("<text") + id + QStringLiteral(" x=\"") + num(x0 / static_cast<long double>(fScaleX)) +
             QStringLiteral("\" y=\"") + num(y0) + QStringLiteral("\" font-family=\"") + XmlEscape(fFontName) +
             SvgFontStyle(fBold, fItalic, fUnderline) + QStringLiteral("\" font-size=\"") +
             num(fFontHeight / 1000.0L * fRatio) + QStringLiteral("\" ") + SvgFill(fFontColor, true) +
             QStringLiteral(" xml:space=\"preserve\"") + kAnchors[Ord(fHorzAlign)] + kBaselines[Ord(fVertAlign)] +
             transform + QLatin1Char('>') + XmlEscape(fText) + QStringLiteral("</text>");
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBaseText::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  // A data-bound text shows the bounds of its shown value and, when asked,
  // its display-width handle.
  aGrips.AddRect(*this, aIsData ? GetDisplayBoundsRect() : BoundsRect(),
                 aSingle ? TZORSelType::stRect : TZORSelType::stFixedPoint);
  aGrips.AddAnchor(*this);
  // Here aIsData is the parameter, which hides the member of the same name, so the caller decides
  // whether the text is treated as bound.
  if (aIsData && aShowHandle) aGrips.AddHandle(*this, GetDispWidthHandleRect());
}

void TKVNBaseText::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::BoundsRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBaseText::AxisFlags() const
{
  return 3;
}

// Under iyText, index 1 is bold and index 2 is italic. Any other edit passes through without
// effect.
void TKVNBaseText::ApplyKindProp(TKVNPropEdit& aEdit)
{
  using P = TZORInsProp;
  if (aEdit.Is(TZORInsType::iyText, P::ipBool, 1))
    aEdit.FlagField(*this, &TKVNItemFont::SetBold, &TKVNItemFont::GetBold);
  else if (aEdit.Is(TZORInsType::iyText, P::ipBool, 2))
    aEdit.FlagField(*this, &TKVNItemFont::SetItalic, &TKVNItemFont::GetItalic);
}
