/*
 * Gives barcode items their text, data binding and place on the page. Text from SetCode or a bound
 * source passes through AdaptCode before it is stored, and a layout follows. The derived kind
 * supplies the box size; PointsChanged turns it into point 2, and CalcBounds turns both points
 * into fBoundsRect. The frame, SVG background, grips and centre all read that rectangle, so the
 * size must be current before PointsChanged runs. TCodeFrame then maps the code's own axes onto
 * the page.
 */
#include "items/barcode/code_item.h"

#include "document/base_label.h"
#include "document/data.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/prop_edit.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"
#include "foundation/codepage.h"
#include "foundation/display_lists.h"
#include "foundation/draw2d.h"
#include "foundation/json_utils.h"
#include "foundation/msg.h"
#include "foundation/ordinals.h"
#include "foundation/placement.h"
#include "foundation/svg_writer.h"
#include "foundation/units.h"
#include "items/geometry/item_helpers.h"

#include <algorithm>

// ---------------------------------------------------------------- frame

TCodeFrame TCodeFrame::Place(TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle, float aAnchorX,
                             float aAnchorY, float aPageWidth, float aPageHeight)
{
  TCodeFrame f;
  f.Angle = aAngle;
  // Fills X and Y through its last two arguments. The size passed is the one after the turn: a 40
  // by 10 box at 90 degrees goes in as 10 by 40.
  CodeBoxOrigin(codeitem::CodeHorzAlign(aHorz), aVert, aAngle, aAnchorX, aAnchorY, aPageWidth, aPageHeight, 0, 0,
                f.X, f.Y);
  return f;
}

TPointF TCodeFrame::Map(float u, float v) const
{
  // With the origin at (10, 50), the point (3, 1) maps to (13, 51) unturned, (11, 47) at 90, (7,
  // 49) at 180 and (9, 53) at 270 degrees. Page y grows downwards, so at 90 degrees the bars run
  // upwards.
  switch (Angle) {
    case TZORAngle::ag90: return {X + v, Y - u};
    case TZORAngle::ag180: return {X - u, Y - v};
    case TZORAngle::ag270: return {X - v, Y + u};
    default: return {X + u, Y + v};
  }
}

TRectF TCodeFrame::MapRect(float u, float v, float aWidth, float aHeight) const
{
  // Two opposite corners are enough because quarter turns keep the sides parallel to the page. At
  // 90 degrees with origin (10, 50), a 4 by 2 rectangle at (0, 0) gives corners (10, 50) and (12,
  // 46), so top and bottom must be swapped.
  const TPointF a = Map(u, v);
  const TPointF b = Map(u + aWidth, v + aHeight);
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// ---------------------------------------------------------------- helpers

namespace codeitem {

QString BoundValue(TKVNBaseLabel& aDoc, TZORFillType aFill, const QString& aName, const QString& aFormat)
{
  // Counters hand their text back through an argument and take no format. Kinds without a case
  // here give an empty string.
  switch (aFill) {
    case TZORFillType::ftField:
    case TZORFillType::ftJson: return aDoc.Data()->DataValue(aName, aFormat);
    case TZORFillType::ftCounter: {
      QString text;
      aDoc.CounterValue(aName, text);
      return text;
    }
    case TZORFillType::ftAsk: return aDoc.Data()->DataAsk(aName, aFormat);
    case TZORFillType::ftList: return aDoc.Data()->DataList(aName, aFormat);
    default: return {};
  }
}

// Goes through the whole text even after a failure, so the message can name each missing character
// once. After a failure aBytes holds just the characters that could be converted, so the result
// must be checked before the bytes are used.
bool ToCodePage(const QString& aText, QByteArray& aBytes, QString& aProblem)
{
  aBytes.clear();
  aBytes.reserve(aText.size());
  QString missing;
  for (qsizetype i = 0; i < aText.size(); ++i) {
    char32_t c = aText[i].unicode();
    qsizetype n = 1;
    // A surrogate pair is one character in two units. It is looked up as a whole and n makes the
    // loop skip its second half; otherwise the halves would be reported separately.
    if (QChar::isHighSurrogate(c) && i + 1 < aText.size() && aText[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(aText[i], aText[i + 1]);
      n = 2;
    }
    const int b = cp1252::ByteOf(c);
    if (b < 0) {
      const QString ch = aText.mid(i, n);
      if (!missing.contains(ch)) missing += ch;
    } else {
      aBytes += static_cast<char>(b);
    }
    i += n - 1;
  }
  if (missing.isEmpty()) {
    aProblem.clear();
    return true;
  }
  aProblem = QStringLiteral("The code holds characters the code page Windows-1252 cannot carry: \"%1\"").arg(missing);
  return false;
}

std::int32_t ClampLength(std::int64_t aValue, std::int32_t aMin)
{
  // Clamped in 64 bits, so the narrowing cannot wrap. aMin must not exceed kMaxLength, or
  // std::clamp is undefined.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(aValue, aMin, kMaxLength));
}

TZORHorzAlign CodeHorzAlign(TZORHorzAlign aValue)
{
  return aValue == TZORHorzAlign::haJustify ? TZORHorzAlign::haLeft : aValue;
}

}  // namespace codeitem

// ---------------------------------------------------------------- TKVNBaseCode

TKVNBaseCode::TKVNBaseCode(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview)
    : TKVN2DItem(aOwner, aType, aPreview)
{
  // A null layer keeps the one the base constructor set.
  if (aLayer != nullptr) fLayer = aLayer;
  // The box always has the code's size: no resize handles.
  fResize = false;
}

void TKVNBaseCode::SetCode(const QString& aValue)
{
  if (aValue == fCode) return;
  // Index 5 is the code text in GetKindText and SetKindText. The command is added while fCode
  // still holds the old text.
  TKVNTxtCmd::AddCommand(*this, 5);
  fCode = AdaptCode(aValue);
  CodeChanged();
}

QString TKVNBaseCode::CurrentCode()
{
  // An unbound item, or a document without linked data, gives the stored text. A bound value is
  // returned without touching fCode, unlike in RefreshData.
  if (FillType() == TZORFillType::ftNone || fField.isEmpty()) return fCode;
  return AdaptCode(codeitem::BoundValue(ZOLab(), fFillType, fField, fFormat));
}

void TKVNBaseCode::SetValidity(bool aValid, const QString& aProblem)
{
  fIsValid = aValid;
  // Cleared for a valid code, so the reason of an earlier failure does not linger.
  fProblem = aValid ? QString() : aProblem;
}

TCodeFrame TKVNBaseCode::FrameMM() const
{
  // These bounds are already turned, as Place expects, and must be up to date with the points.
  const TZORRect& b = fBoundsRect;
  return TCodeFrame::Place(fHorzAlign, fVertAlign, fAngle, GetPointMMX(1), GetPointMMY(1),
                           BaseToMM(b.Right - b.Left), BaseToMM(b.Bottom - b.Top));
}

// ---------------------------------------------------------------- angle and paddings

void TKVNBaseCode::SetAngle(TZORAngle aValue)
{
  if (aValue == fAngle) return;
  TKVNEnumValueCmd::AddCommand(*this, 20);
  // The turn changes the page rectangle but not the code's own width and height, so placing the
  // box again is enough.
  fAngle = aValue;
  PointsChanged();
  NotifyChange();
}

float TKVNBaseCode::GetPaddingX()
{
  return ::BaseToMM(fPaddingX);
}

float TKVNBaseCode::GetPaddingY()
{
  return ::BaseToMM(fPaddingY);
}

// Negative values become 0. Nothing is laid out here; the setters below do that themselves.
void TKVNBaseCode::StorePaddings(std::int64_t aX, std::int64_t aY)
{
  fPaddingX = codeitem::ClampLength(aX, 0);
  fPaddingY = codeitem::ClampLength(aY, 0);
}

void TKVNBaseCode::SetPaddingX(float aValue)
{
  const std::int32_t old = fPaddingX;
  StorePaddings(MMToBase(aValue), fPaddingY);
  // Compared after rounding and clamping, so a negative entry on a zero padding has no effect.
  if (fPaddingX == old) return;
  UpdateSize();
  PointsChanged();
  NotifyChange();
}

void TKVNBaseCode::SetPaddingY(float aValue)
{
  const std::int32_t old = fPaddingY;
  StorePaddings(fPaddingX, MMToBase(aValue));
  if (fPaddingY == old) return;
  UpdateSize();
  PointsChanged();
  NotifyChange();
}

// ---------------------------------------------------------------- data binding

TZORFillType TKVNBaseCode::FillType()
{
  // Without linked data the item acts as unbound, while fFillType keeps the binding for when data
  // is linked again.
  return ZOLab().Data()->LinkData() ? fFillType : TZORFillType::ftNone;
}

QString TKVNBaseCode::SymFillName()
{
  // Takes the stored kind rather than FillType(), so the binding stays visible without linked
  // data.
  return AddFillPrefix(fFillType, fField);
}

void TKVNBaseCode::StoreBinding(TZORFillType aType, const QString& aField, const QString& aFormat)
{
  fFillType = aType;
  fField = aField;
  fFormat = aFormat;
  // Derived from the kind and the field together; setting either of them elsewhere would leave
  // this flag stale.
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
}

void TKVNBaseCode::SetData(TZORFillType aType, const QString& aName, const QString& aFormat)
{
  const QString unassign = TKVNMsg::GetListValue(QStringLiteral("Unassign"));
  TZORFillType type = aType;
  QString field = aName;
  // The emptiness test is needed because every string contains the empty string, so a missing list
  // text would unbind every name.
  if (!unassign.isEmpty() && aName.contains(unassign)) {
    type = TZORFillType::ftNone;
    field.clear();
  } else if (!aName.isEmpty()) {
    TZORFillType prefixed = TZORFillType::ftNone;
    // A leading mark overrides aType: "@Serial" passed as ftField becomes ftCounter with the field
    // "Serial". Just one character is removed, and a name without a mark keeps aType.
    switch (aName.front().unicode()) {
      case '@': prefixed = TZORFillType::ftCounter; break;
      case '{': prefixed = TZORFillType::ftJson; break;
      case '~': prefixed = TZORFillType::ftField; break;
      case '=': prefixed = TZORFillType::ftList; break;
      case '?': prefixed = TZORFillType::ftAsk; break;
      default: break;
    }
    if (prefixed != TZORFillType::ftNone) {
      type = prefixed;
      field.remove(0, 1);
    }
  }
  // Changes the binding alone; the code text stays until RefreshData fetches the value.
  StoreBinding(type, field, aFormat);
  NotifyChange();
}

bool TKVNBaseCode::GetIsData()
{
  return aIsData && ZOLab().Data()->IsValidData(fFillType, fField);
}

void TKVNBaseCode::RefreshData()
{
  // Tested with FillType(), so missing linked data counts as unbound. After this test the stored
  // text is overwritten without an undo command.
  if (!ZOLab().Data()->IsValidData(FillType(), fField)) return;
  fCode = AdaptCode(codeitem::BoundValue(ZOLab(), fFillType, fField, fFormat));
  Recalc(2);
}

void TKVNBaseCode::WriteBinding(TZORBinaryWriter& bW) const
{
  bW.WriteString(fField);
  bW.WriteString(fFormat);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fFillType)));
}

void TKVNBaseCode::ReadBinding(TZORBinaryReader& bR)
{
  QString field = bR.ReadString();
  QString format = bR.ReadString();
  // Read last, matching WriteBinding, and range-checked before StoreBinding sees it.
  const TZORFillType type = CheckedOrdinal(bR, bR.ReadInt16(), TZORFillType::ftImg64, "data binding kind");
  StoreBinding(type, field, format);
}

void TKVNBaseCode::WriteBindingJson(TJSONValue& aJson) const
{
  // Assigning a new object drops whatever "Data" held before.
  TJSONValue& data = aJson["Data"] = TJSONValue::object();
  data["Field"] = fField.toStdString();
  data["Format"] = fFormat.toStdString();
  data["FillType"] = Ord(fFillType);
}

void TKVNBaseCode::ReadBindingJson(const TJSONValue& aJson)
{
  const TJSONValue& data = TJSONUtils::GetObject(aJson, "Data");
  const TZORFillType type = JsonOrdinal(data, "FillType", TZORFillType::ftImg64);
  StoreBinding(type, TJSONUtils::GetString(data, "Field"), TJSONUtils::GetString(data, "Format"));
}

void TKVNBaseCode::ReadAlignments(TZORBinaryReader& bR, bool aWithVertical)
{
  fHorzAlign = codeitem::CodeHorzAlign(
      CheckedOrdinal(bR, bR.ReadInt16(), TZORHorzAlign::haJustify, "horizontal alignment"));
  // The flag must match what the writer stored; a wrong one shifts every later read of the record.
  if (aWithVertical) fVertAlign = CheckedOrdinal(bR, bR.ReadInt16(), TZORVertAlign::vaBottom, "vertical alignment");
}

void TKVNBaseCode::ReadAlignments(const TJSONValue& aJson, bool aWithVertical)
{
  fHorzAlign = codeitem::CodeHorzAlign(JsonOrdinal(aJson, "HorzAlign", TZORHorzAlign::haJustify));
  if (aWithVertical) fVertAlign = JsonOrdinal(aJson, "VertAlign", TZORVertAlign::vaBottom);
}

void TKVNBaseCode::PlacePasted()
{
  geoitem::PlacePasted(*this);
}

QString TKVNBaseCode::SvgBackground(TZORExportSVG ExportType, float Factor)
{
  const auto coord = [&](float aValue) { return SvgCoord(ExportType, aValue, Factor); };
  // The bounds are already aligned and turned on the page, so the frame is not needed here.
  const TZORRect& b = fBoundsRect;
  return QStringLiteral("<rect x=\"") + coord(BaseToMM(b.Left)) + QStringLiteral("\" y=\"") + coord(BaseToMM(b.Top)) +
         QStringLiteral("\" width=\"") + coord(BaseToMM(b.Right - b.Left)) + QStringLiteral("\" height=\"") +
         coord(BaseToMM(b.Bottom - b.Top)) + QStringLiteral("\" ") + SvgFill(fBackColor, true) +
         QStringLiteral(" stroke-width=\"0\"/>");
}

void TKVNBaseCode::AddCodeBoxRows(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                  TJSONValue& jA)
{
  using enum TZORInsTypeBase;
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  if (aPropsBase.Contains(iyBackBarcode) && TJSONUtils::NotPropExists(jA, 1, Ord(iyBackBarcode)))
    TJSONUtils::AddPropBackBarcode(jA, fColor, fBackColor, fFill);
  if (aPropsBase.Contains(iyPadding) && TJSONUtils::NotPropExists(jA, 1, Ord(iyPadding)))
    TJSONUtils::AddPropPadding(jA, GetPaddingX(), GetPaddingY());
}

// ---------------------------------------------------------------- geometry

float TKVNBaseCode::GetPosX()
{
  return GetPointX(1);
}

float TKVNBaseCode::GetPosY()
{
  return GetPointY(1);
}

void TKVNBaseCode::CalcBounds()
{
  // The two points describe the unturned box; alignment and angle affect just the rectangle, so
  // repeated calls do not add up.
  const TZORPto p1 = GetPoint(1);
  const TZORPto p2 = GetPoint(2);
  TZORRect r = TZORRect::Create(p1.bX, p1.bY, p2.bX, p2.bY);
  AlignRotateRect(r, fHorzAlign, fVertAlign, fAngle);
  fBoundsRect = r;
}

void TKVNBaseCode::PointsChanged()
{
  // Point 2 is computed afresh from point 1, whatever it was before: a width of 8000 at scale 2
  // puts it 16000 to the right.
  const std::int64_t scale = DrawScale();
  const TZORPto p1 = GetPoint(1);
  // Held at the edge of the drawing range, as a text's box is: a code placed
  // at the edge must still be read back.
  SetBase(2, MovedCoordinate(p1.bX, static_cast<std::int64_t>(fBarCodeWidth) * scale),
          MovedCoordinate(p1.bY, static_cast<std::int64_t>(fBarCodeHeight) * scale));
  CalcBounds();
}

void TKVNBaseCode::RotateLeft()
{
  fAngle = static_cast<TZORAngle>((Ord(fAngle) + 1) % 4);
  const TZORPto p = GetPoint(1);
  // A quarter turn of the page, provided LabelHeight() is the height after the turn. With a height
  // of 100, (10, 20) moves to (20, 90).
  SetBase(1, p.bY, LabelHeight() - p.bX);
  PointsChanged();
}

void TKVNBaseCode::RotateRight()
{
  // Adding 3 modulo 4 steps one back without going negative. The point formula undoes RotateLeft:
  // with a label width of 100, (20, 90) returns to (10, 20).
  fAngle = static_cast<TZORAngle>((Ord(fAngle) + 3) % 4);
  const TZORPto p = GetPoint(1);
  SetBase(1, LabelWidth() - p.bY, p.bX);
  PointsChanged();
}

void TKVNBaseCode::CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt)
{
  CheckBoxMove(dX, dY);
}

TZORBase TKVNBaseCode::CenterPoint()
{
  // Uses the bounds because alignment and angle can move the box away from its points. An odd side
  // rounds down: edges 1 and 4 give 2.
  const TZORRect& b = fBoundsRect;
  return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

QString TKVNBaseCode::GetKindText(std::uint16_t aIndex)
{
  return aIndex == 5 ? fCode : QString();
}

void TKVNBaseCode::SetKindText(std::uint16_t aIndex, const QString& aValue)
{
  if (aIndex == 5) SetCode(aValue);
}

void TKVNBaseCode::ApplyCodeProp(TKVNPropEdit& aEdit, int aMemoPos, int aCodePos, bool aSingleByte)
{
  // The memo row takes whatever kind of field the inspector sends.
  const bool memo = aEdit.IsRow(TZORInsTypeBase::iyMemo) && aEdit.Pos() == aMemoPos;
  if (!memo && !aEdit.Is(TZORInsType::iyBarcode, TZORInsProp::ipMemo, aCodePos)) return;
  const QString text = aEdit.ReqTxt();
  // For single-byte codes the trip through the code page reduces the text to what its bytes can
  // carry.
  SetCode(aSingleByte ? cp1252::Decode(cp1252::Encode(text)) : text);
  // Reports the stored code rather than the typed text, since AdaptCode may have changed it.
  aEdit.Txt(Code());
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBaseCode::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  // The grip kind depends on whether the item is selected alone.
  aGrips.AddRect(*this, BoundsRect(), aSingle ? TZORSelType::stRect : TZORSelType::stFixedPoint);
  aGrips.AddPos(*this, TZORSelType::stAlign);
}

void TKVNBaseCode::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::BoundsRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBaseCode::AxisFlags() const
{
  return 3;
}
