/*
 * Implements a straight line between two points with a terminator at each end and a label that is
 * typed, bound to a data field or measured from the line's own length. The label lives in two
 * strings: fText is what the user typed and what gets stored, fDText is what is shown. Recalc
 * brings fDText back in step, with measurement winning over a binding and a binding winning over
 * typed text; RefreshData fetches a bound value before calling it. Setters store a value and then
 * notify, while the two readers fill the fields directly and finish with CalcBounds. Hit testing,
 * snapping, extent and SVG output all work from item points 1 and 2.
 */
#include "items/geometry/arrow_line.h"

#include "document/base_label.h"
#include "document/crossings.h"
#include "document/data.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/measure.h"
#include "document/prop_edit.h"
#include "foundation/binary_stream.h"
#include "foundation/display_lists.h"
#include "foundation/draw2d.h"
#include "foundation/format.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/svg_writer.h"
#include "foundation/units.h"
#include "items/geometry/item_helpers.h"
#include "items/text/text_common.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>

TKVNBaseArrowLine::TKVNBaseArrowLine(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itArrowLine, aPreview), TKVNTermEnds(static_cast<TKVNBaseItem&>(*this)),
      TKVNItemFont(static_cast<TKVNBaseItem&>(*this), 3500)
{
  Init();
}

TKVNBaseArrowLine::TKVNBaseArrowLine(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itArrowLine, aLayer, aPreview),
      TKVNTermEnds(static_cast<TKVNBaseItem&>(*this)), TKVNItemFont(static_cast<TKVNBaseItem&>(*this), 3500)
{
  Init();
}

// Both constructors end here, so a new item gets the same terminator defaults with or without a
// given layer.
void TKVNBaseArrowLine::Init() { InitTerminators(); }

void TKVNBaseArrowLine::SetLineType(TZOLineType aValue)
{
  if (aValue == fLineType) return;
  geoitem::StoreLineType(*this, fLineType, aValue);
  NotifyChange();
}

// A refusal by StoreText ends the call with nothing else touched and no notification.
void TKVNBaseArrowLine::SetText(const QString& aValue)
{
  if (!textitem::StoreText(*this, fText, aValue, 4)) return;
  // Typed text and a binding exclude each other: non-empty text drops the binding. Empty text
  // leaves it in place, so clearing the text of a bound label does not unbind it.
  if (fFillType != TZORFillType::ftNone && !aValue.isEmpty()) {
    fField.clear();
    fFillType = TZORFillType::ftNone;
    aIsData = false;
  }
  fDText = fText;
  NotifyRecalc();
}

// Font parts that count for measuring the text ask for a recalculation; the others only report a
// change.
void TKVNBaseArrowLine::FontChanged(TFontPart aPart)
{
  if (Measures(aPart))
    NotifyRecalc();
  else
    NotifyChange();
}

// The binding as it applies now: while the document does not link data this answers ftNone, yet
// fFillType keeps the stored binding for writing and for when linking is on again.
TZORFillType TKVNBaseArrowLine::FillType()
{
  return ZOLab().Data()->LinkData() ? fFillType : TZORFillType::ftNone;
}

QString TKVNBaseArrowLine::SymFillName() { return AddFillPrefix(fFillType, fField); }

void TKVNBaseArrowLine::SetData(TZORFillType aType, const QString& aName, const QString& aFormat)
{
  textitem::ParseBinding(aType, aName, fFillType, fField);
  fFormat = aFormat;
  // The field name stands in as the shown text until RefreshData finds a valid value. When the
  // parsed type is ftNone, fDText is left alone here and Recalc puts fText back.
  if (fFillType != TZORFillType::ftNone) fDText = fField;
  // A fill type without a field name does not count as data. The readers apply the same rule, so
  // keep the three places alike.
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
  NotifyRecalc();
}

void TKVNBaseArrowLine::SetTextPos(TZORTextPos aValue)
{
  if (aValue == fTextPos) return;
  fTextPos = aValue;
  // Only these two positions fix the angle: 0 for horizontal, minus a quarter turn (-pi/2 radians)
  // for vertical. The other positions leave fAngleText as it stands.
  if (aValue == TZORTextPos::tpHorz) fAngleText = 0;
  if (aValue == TZORTextPos::tpVert) fAngleText = -1.5707964f;
  NotifyRecalc();
}

void TKVNBaseArrowLine::SetTextMeasure(bool aValue)
{
  if (aValue == fTextMeasure) return;
  fTextMeasure = aValue;
  NotifyRecalc();
}

// Whether the line is drawn in two pieces with a gap for the text. It depends on the shown text,
// not the typed one, so a label with an empty fDText gets an unbroken line in every position.
bool TKVNBaseArrowLine::SplitsLine() const
{
  return (fTextPos == TZORTextPos::tpMiddleRemove || fTextPos == TZORTextPos::tpHorz ||
          fTextPos == TZORTextPos::tpVert) &&
         !fDText.isEmpty();
}

bool TKVNBaseArrowLine::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  // The base test must pass first. The checks below look only at the run along an upright or level
  // line, or only at the distance from a slanted one, and none of them covers both.
  if (!TKVNBaseItem::HitTest(aGap, aInside, X, Y)) return false;
  const TZORPto p1 = GetPoint(1), p2 = GetPoint(2);
  const std::int64_t dx = p2.bX - p1.bX, dy = p2.bY - p1.bY;
  // A line of zero length also ends up here, so the division by the length further down never
  // meets a zero.
  if (dx == 0) return std::min(p1.bY, p2.bY) <= Y && Y <= std::max(p1.bY, p2.bY);
  if (dy == 0) return std::min(p1.bX, p2.bX) <= X && X <= std::max(p1.bX, p2.bX);
  // Distance from the point to the endless line through both ends: the cross product over the
  // length. For (0,0) to (300,400) and the point (100,200) it is |400*100 - 300*200| / 500 = 40, a
  // hit with a gap of 40 but not of 39. The products are taken in long double because large 64-bit
  // coordinates could overflow when multiplied.
  const long double num = std::abs(static_cast<long double>(dy) * X - static_cast<long double>(dx) * Y +
                                   static_cast<long double>(p2.bX) * p1.bY - static_cast<long double>(p2.bY) * p1.bX);
  return num::Round(num / std::hypot(static_cast<long double>(dx), static_cast<long double>(dy))) <= aGap;
}

bool TKVNBaseArrowLine::SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef)
{
  // The catch area is a square reaching aGap to each side of the point, edges included.
  const auto near = [&](const TZORPto& P) {
    return P.bX - aGap <= X && X <= P.bX + aGap && P.bY - aGap <= Y && Y <= P.bY + aGap;
  };
  // Answers true in every case so that it can close a condition; aRef is written only once a point
  // has been caught.
  const auto found = [&](const TZORPto& P) {
    aRef.bX = P.bX;
    aRef.bY = P.bY;
    aRef.FindRef(TZORefType::rtyRect);
    return true;
  };
  const TZORPto p1 = GetPoint(1), p2 = GetPoint(2);
  switch (aSnap) {
    case TZORSnap::snMiddle: {
      // The halved difference is cut toward zero, so an odd length rounds toward point 1: from 0
      // to 5 the middle is 2, from 5 to 0 it is 3. CenterPoint starts from the smaller coordinate
      // and gives 2 both ways.
      const TZORPto m{p1.bX + (p2.bX - p1.bX) / 2, p1.bY + (p2.bY - p1.bY) / 2};
      return near(m) && found(m);
    }
    case TZORSnap::snEnd:
      // Point 1 is tried first and wins when both ends are within reach, as on a very short line.
      if (near(p1)) return found(p1);
      return near(p2) && found(p2);
    default: return false;
  }
}

TJSONValue TKVNBaseArrowLine::WriteJson()
{
  TJSONValue j = TKVNBaseItem::WriteJson();
  j["LineType"] = Ord(fLineType);
  WriteTermJson(j);
  j["Font"] = WriteFontJson();
  j["Text"] = fText.toStdString();
  j["TextPos"] = Ord(fTextPos);
  j["TextAngle"] = num::RoundTo(fAngleText, 3);
  j["TextMeasure"] = fTextMeasure;
  j["Data"] = textitem::DataJson(fField, fFormat, fFillType);
  return j;
}

// Needs both the stored flag and a field the document's data accepts, so a binding whose field is
// not valid there answers false.
bool TKVNBaseArrowLine::GetIsData() { return aIsData && ZOLab().Data()->IsValidData(fFillType, fField); }

void TKVNBaseArrowLine::GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY,
                                  std::int64_t& aMaxY)
{
  const TZORPto p1 = GetPoint(1), p2 = GetPoint(2);
  // A terminator widens the extent around both ends by its size, not just around its own end. An
  // end without one adds only its bare point, so with no terminators the extent still covers
  // points 1 and 2.
  if (fFromType != TZORTermType::ttNone) {
    WidenExtent(p1.bX, p1.bY, fSizeFrom, aMinX, aMaxX, aMinY, aMaxY);
    WidenExtent(p2.bX, p2.bY, fSizeFrom, aMinX, aMaxX, aMinY, aMaxY);
  } else {
    WidenExtent(p1.bX, p1.bY, 0, aMinX, aMaxX, aMinY, aMaxY);
  }
  if (fToType != TZORTermType::ttNone) {
    WidenExtent(p1.bX, p1.bY, fSizeTo, aMinX, aMaxX, aMinY, aMaxY);
    WidenExtent(p2.bX, p2.bY, fSizeTo, aMinX, aMaxX, aMinY, aMaxY);
  } else {
    WidenExtent(p2.bX, p2.bY, 0, aMinX, aMaxX, aMinY, aMaxY);
  }
}

void TKVNBaseArrowLine::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  using U = TJSONUtils;
  TKVNBaseItem::ReadJson(aVersion, aJson);
  fLineType = geoitem::ReadLineType(aJson);
  ReadTermJson(aJson);
  const TJSONValue& font = U::GetObject(aJson, "Font");
  ReadFontJson(font);
  // Replaces the height ReadFontJson may have set: the JSON value is in millimetres and has to be
  // converted.
  fFontHeight = textitem::FontHeightFromMM(static_cast<float>(U::GetFloat(font, "FontHeight")));
  fText = U::GetString(aJson, "Text");
  fTextPos = JsonOrdinal(aJson, "TextPos", TZORTextPos::tpVert);
  fAngleText = static_cast<float>(U::GetFloat(aJson, "TextAngle"));
  fTextMeasure = U::GetBool(aJson, "TextMeasure");
  fDText = fText;
  // Input before version 3100 is read as having no binding, so any earlier one is cleared rather
  // than kept.
  if (aVersion < 3100) {
    fField.clear();
    fFormat.clear();
    fFillType = TZORFillType::ftNone;
    aIsData = false;
  } else {
    const TJSONValue& data = U::GetObject(aJson, "Data");
    fField = U::GetString(data, "Field");
    fFormat = U::GetString(data, "Format");
    fFillType = JsonOrdinal(data, "FillType", TZORFillType::ftImg64);
    aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
  }
  CalcBounds();
}

void TKVNBaseArrowLine::WriteSVG(QStringList& svg, QStringList&, TZORExportSVG ExportType, float Factor,
                                 bool attrID)
{
  QString id;
  SvgIdAttribute(attrID, id);
  const auto coord = [&](float aValue) { return SvgCoord(ExportType, aValue, Factor); };
  const QString stroke = geoitem::SvgStrokeAttributes(fColor, GetPenWidth(), fLineType);
  const auto line = [&](std::int32_t a, std::int32_t b) {
    svg << QStringLiteral("<line") + id + QStringLiteral(" x1=\"") + coord(GetPointMMX(a)) +
               QStringLiteral("\" y1=\"") + coord(GetPointMMY(a)) + QStringLiteral("\" x2=\"") +
               coord(GetPointMMX(b)) + QStringLiteral("\" y2=\"") + coord(GetPointMMY(b)) + QStringLiteral("\" ") +
               stroke + QStringLiteral("/>");
  };
  // Points 3 and 4 bound the gap: the pieces run from 1 to 3 and from 4 to 2, and the label sits
  // between them.
  if (SplitsLine()) {
    line(1, 3);
    line(4, 2);
  } else {
    line(1, 2);
  }
  TermSvg(svg, ExportType, Factor, GetPointMMX(1), GetPointMMY(1), GetPointMMX(2), GetPointMMY(2), GetPointMMX(2),
          GetPointMMY(2), GetPointMMX(1), GetPointMMY(1), false);
  // The line and its terminators are already in the list, so an empty label leaves out only the
  // text element.
  if (fDText.isEmpty()) return;
  // Each variant starts with the quote that closes font-family and leaves its own last value open;
  // the quote ahead of font-size closes that. With no style, that same quote closes font-family
  // directly. Keep this pattern when adding a style, or the attributes run into each other.
  QString style;
  if (fBold && fItalic)
    style = QStringLiteral("\" font-weight=\"bold\" font-style=\"italic");
  else if (fBold)
    style = QStringLiteral("\" font-weight=\"bold");
  else if (fItalic)
    style = QStringLiteral("\" font-style=\"italic");
  QString anchor = QStringLiteral(" text-anchor=\"middle\" ");
  switch (fTextPos) {
    case TZORTextPos::tpAbove: anchor += QStringLiteral("alignment-baseline=\"text-after-edge\" "); break;
    case TZORTextPos::tpBelow: anchor += QStringLiteral("alignment-baseline=\"text-before-edge\" "); break;
    default: anchor += QStringLiteral("alignment-baseline=\"central\" "); break;
  }
  // The label is anchored at the middle of the line and also rotated about it, so its angle never
  // shifts the anchor.
  const float mx = (GetPointMMX(1) + GetPointMMX(2)) / 2, my = (GetPointMMY(1) + GetPointMMY(2)) / 2;
  svg << QStringLiteral("<text x=\"") + coord(mx) + QStringLiteral("\" y=\"") + coord(my) +
             QStringLiteral("\" font-family=\"") + XmlEscape(fFontName) + style + QStringLiteral("\" font-size=\"") +
             coord(static_cast<float>(fFontHeight / 1000.0 * fRatio)) + QStringLiteral("\" ") +
             SvgFill(fFontColor, true) + QStringLiteral(" xml:space=\"preserve\" ") + anchor +
             QStringLiteral(" transform=\"rotate(") + SvgDegrees(fAngleText) + QLatin1Char(' ') + coord(mx) +
             QLatin1Char(' ') + coord(my) + QStringLiteral(")\"") + QLatin1Char('>') + XmlEscape(fDText) +
             QStringLiteral("</text>");
}

void TKVNBaseArrowLine::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                      TJSONValue& jA)
{
  using B = TZORInsTypeBase;
  TKVNBaseItem::JsonInspector(aPropsBase, aProps, jA);
  if (aPropsBase.Contains(B::iyBorder) && aProps.Contains(TZORInsType::iyLine))
    TJSONUtils::AddPropLine(jA, fLineType, 1);
  // A group already present in jA is not added a second time.
  if (aPropsBase.Contains(B::iyFont) && TJSONUtils::NotPropExists(jA, 1, Ord(B::iyFont)))
    TJSONUtils::AddPropFont(jA, fFontName, GetFontHeight(), 0, fFontColor, fBold, fItalic, fUnderline, 1, 1, 0, 2, 4,
                            5, 6);
  TermInspector(aPropsBase, aProps, jA);
  if (aProps.Contains(TZORInsType::iyArrowLine) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyArrowLine)))
    TJSONUtils::AddPropArrowLine(jA, fTextPos, fText, fTextMeasure);
  if (aPropsBase.Contains(B::iyData) && TJSONUtils::NotPropExists(jA, 1, Ord(B::iyData)))
    TJSONUtils::AddPropData(jA, SymFillName(), fFormat, TZOListProp::lpField, 1, 2);
}

// The points may have changed, and a measuring label takes its text from them, so a recalculation
// is asked for after the bounds.
void TKVNBaseArrowLine::CalcBounds()
{
  TKVNBaseItem::CalcBounds();
  NotifyRecalc();
}

// If the field is not valid, the shown text is not fetched and Recalc decides. With linking off,
// FillType gives ftNone and the label falls back to its typed text, or to the length when it
// measures.
void TKVNBaseArrowLine::RefreshData()
{
  if (ZOLab().Data()->IsValidData(FillType(), fField)) fDText = ZOLab().DataValue(FillName(), GetFormat(), FillType());
  Recalc(1);
}

// The order and width of these fields must match ReadData step by step. The type code goes ahead
// of the common record, with which ReadData begins, so it has to be consumed before ReadData is
// called. The shown text is not part of the record.
void TKVNBaseArrowLine::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(TZORItemType::itArrowLine));
  TKVNBaseItem::WriteData(bW);
  bW.WriteInt16(Ord(fFromType));
  bW.WriteInt16(Ord(fToType));
  bW.WriteInt32(Ord(fLineType));
  bW.WriteUInt32(fFromColor);
  bW.WriteUInt32(fToColor);
  bW.WriteInt32(fSizeFrom);
  bW.WriteInt32(fSizeTo);
  WriteFontStyles(bW);
  bW.WriteInt32(fFontHeight);
  bW.WriteUInt32(fFontColor);
  bW.WriteString(fText);
  bW.WriteInt16(Ord(fTextPos));
  bW.WriteSingle(fAngleText);
  bW.WriteBoolean(fTextMeasure);
  bW.WriteString(fField);
  bW.WriteString(fFormat);
  bW.WriteInt16(Ord(fFillType));
}

void TKVNBaseArrowLine::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVNBaseItem::ReadData(aVersion, bR, aReadType);
  fFromType = CheckedOrdinal(bR, bR.ReadInt16(), TZORTermType::ttCross, "terminator");
  fToType = CheckedOrdinal(bR, bR.ReadInt16(), TZORTermType::ttCross, "terminator");
  fLineType = geoitem::ReadLineType(bR);
  fFromColor = bR.ReadUInt32();
  fToColor = bR.ReadUInt32();
  // Sizes are kept within their limits whatever the record says.
  fSizeFrom = std::clamp(bR.ReadInt32(), kMinSize, kMaxSize);
  fSizeTo = std::clamp(bR.ReadInt32(), kMinSize, kMaxSize);
  ReadFontStyles(bR);
  fFontHeight = textitem::ClampFontHeight(bR.ReadInt32());
  fFontColor = bR.ReadUInt32();
  fText = bR.ReadString();
  fTextPos = CheckedOrdinal(bR, bR.ReadInt16(), TZORTextPos::tpVert, "text position");
  fAngleText = bR.ReadSingle();
  fTextMeasure = bR.ReadBoolean();
  // The three binding fields are read only from version 3100 on. Reading them from an older record
  // would take bytes belonging to whatever follows.
  if (aVersion < 3100) {
    fField.clear();
    fFormat.clear();
    fFillType = TZORFillType::ftNone;
  } else {
    fField = bR.ReadString();
    fFormat = bR.ReadString();
    fFillType = textitem::ReadFillType(bR);
  }
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
  fDText = fText;
  // Pasted items are placed before the bounds are computed, so the bounds fit the final position.
  if (aReadType == TZORReadType::rdPaste) geoitem::PlacePasted(*this);
  CalcBounds();
}

void TKVNBaseArrowLine::WriteExactState(TZORBinaryWriter& bW) const
{
  // A measuring label works its text out from its points, an unbound one
  // shows its typed text.
  if (!fTextMeasure && fDText != fText) bW.WriteString(fDText);
}

// Reads its string unconditionally, so it may be called only where WriteExactState wrote one.
void TKVNBaseArrowLine::ReadExactState(TZORBinaryReader& bR)
{
  fDText = bR.ReadString();
  // The string just read survives this only on a bound label that does not measure; otherwise
  // Recalc replaces it with the length or the typed text.
  Recalc(2);
  CalcBounds();
}

// The argument is ignored: every caller gets the same result. A bound label that does not measure
// is left as it is, because its value comes from RefreshData.
void TKVNBaseArrowLine::Recalc(std::uint8_t)
{
  if (fTextMeasure) {
    const TZORPto p1 = GetPoint(1), p2 = GetPoint(2);
    const TKVNMeasure& m = *ZOLab().Measure();
    const long double length = BaseToUnitsExact(ZOLab().Units(), TDraw2D::Distance(p1.bX, p1.bY, p2.bX, p2.bY));
    // Without a format of its own the measure uses two decimals, so 12.5 shows as 12.50 with the
    // system's decimal sign. The unit name follows after a space if asked for.
    fDText = zfmt::FormatFloat(m.Format().isEmpty() ? QStringLiteral("0.00") : m.Format(), length,
                               TZORFormatSettings::System());
    if (m.IncludeUnit()) fDText += QLatin1Char(' ') + UnitsName(ZOLab().Units(), false);
  } else if (fDText != fText && FillType() == TZORFillType::ftNone) {
    fDText = fText;
  }
}

TZORBase TKVNBaseArrowLine::CenterPoint()
{
  const TZORPto p1 = GetPoint(1), p2 = GetPoint(2);
  return {std::min(p1.bX, p2.bX) + std::llabs(p2.bX - p1.bX) / 2,
          std::min(p1.bY, p2.bY) + std::llabs(p2.bY - p1.bY) / 2};
}

// The sets are intersected, so groups this item lacks are removed and none is added. Run over
// several items, this leaves what they have in common.
void TKVNBaseArrowLine::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iyFont, iyTwoPoint, iyBorder, iyData, iySize};
  aProps &= TZORInpectorTypes{TZORInsType::iyLine, TZORInsType::iyLink, TZORInsType::iyArrowLine};
}

// ---------------------------------------------------------------- kind behaviour

bool TKVNBaseArrowLine::CrossShape(TCrossShape& aShape) const
{
  return crossshape::Segment(*this, aShape);
}

// Only a single selected line gets grips for resizing; in a multiple selection both ends are fixed
// markers. The parameter aIsData hides the member of the same name here.
void TKVNBaseArrowLine::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  aGrips.AddPoint(*this, 1, aSingle ? TZORSelType::stSizePoint : TZORSelType::stFixedPoint, 1);
  aGrips.AddPoint(*this, 2, aSingle ? TZORSelType::stSizePoint : TZORSelType::stFixedPoint, 2);
}

void TKVNBaseArrowLine::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  aGrips.AddRefLine(*this);
}

void TKVNBaseArrowLine::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  kindgeo::PointKey(*this, aIndex, aPto);
}

void TKVNBaseArrowLine::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::TwoPointRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBaseArrowLine::AxisFlags() const
{
  return kindgeo::SegmentAxisFlags(*this);
}

// The position does not matter, since the item has just one segment to offer.
bool TKVNBaseArrowLine::NearestSegment(std::int64_t, std::int64_t, std::int32_t& aIndex, TZORPto& aA, TZORPto& aB) const
{
  return kindgeo::OnlySegment(*this, aIndex, aA, aB);
}

// Edits go through the setters, so they get the same unchanged-value check, angle update and
// notification as a direct call. Any other property passes through without effect.
void TKVNBaseArrowLine::ApplyKindProp(TKVNPropEdit& aEdit)
{
  using P = TZORInsProp;
  using T = TKVNBaseArrowLine;
  if (aEdit.Is(TZORInsType::iyArrowLine, P::ipBool, 1))
    aEdit.FlagField(*this, &T::SetTextMeasure, &T::TextMeasure);
  else if (aEdit.Is(TZORInsType::iyArrowLine, P::ipList, 1))
    aEdit.ListField(TZORTextPos::tpVert, *this, &T::SetTextPos, &T::TextPos);
}
