/*
 * Draws, edits and stores a round gauge whose value is shown against a maximum, as a liquid level
 * or as an arc on a dial. The two corner points held by the base item are the stored geometry, and
 * CalcBounds derives the cached centre and radius from them, while RebuildPoints goes the other
 * way. Setters that affect the shown number end in UpdateText, which formats the design-time text;
 * RefreshData then puts the number taken from the label's data in the text and value used with
 * data. Loading follows the same pattern: fields first, then text, then bounds.
 */
#include "items/geometry/level.h"

#include "document/base_label.h"
#include "document/prop_edit.h"
#include "document/data.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/display_lists.h"
#include "foundation/draw2d.h"
#include "foundation/format.h"
#include "foundation/json_utils.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/svg_writer.h"
#include "items/geometry/item_helpers.h"
#include "items/text/text_common.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

TKVNBaseLevel::TKVNBaseLevel(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVN2DItem(aOwner, TZORItemType::itLevel, aPreview), TKVNItemFont(static_cast<TKVNBaseItem&>(*this), 5000)
{
  // Makes the text agree with the member defaults before any setter runs: 50 of 100 without a
  // format shows 50.
  UpdateText();
}

TKVNBaseLevel::TKVNBaseLevel(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVN2DItem(aOwner, TZORItemType::itLevel, aLayer, aPreview),
      TKVNItemFont(static_cast<TKVNBaseItem&>(*this), 5000)
{
  UpdateText();
}

// The clamp matters because data values and loaded values do not pass through SetValue: 130 of 100
// gives 1, and -20 gives 0. A quotient that is not finite gives 0, so no NaN reaches the angle
// calculations.
double TKVNBaseLevel::Fraction(float aValue) const
{
  const double f = fMaximum != 0 ? static_cast<double>(aValue) / fMaximum : 1.0;
  return std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0;
}

// The dial forms leave fAngleGap degrees open, centred on the positive Y axis for ltRadialHorz and
// on the positive X axis for ltRadialVert. With a gap of 60 and half the maximum, ltRadialVert
// starts at 30 and sweeps (360 - 60) * 0.5 = 150, ending at 180; ltRadialHorz starts at 120 with
// the same sweep.
void TKVNBaseLevel::Angles(float aValue, float& aStart, float& aSweep) const
{
  const float f = static_cast<float>(Fraction(aValue));
  switch (fLevelType) {
    case TZORLevelType::ltFluidHorz: TDraw2D::AngleSegment(f, false, false, aStart, aSweep); break;
    case TZORLevelType::ltFluidVert: TDraw2D::AngleSegment(f, false, true, aStart, aSweep); break;
    case TZORLevelType::ltRadialHorz:
      aStart = fAngleGap / 2 + 90;
      aSweep = (360 - fAngleGap) * f;
      break;
    case TZORLevelType::ltRadialVert:
      aStart = fAngleGap / 2;
      aSweep = (360 - fAngleGap) * f;
      break;
  }
}

// Unlike Fraction, the number is not clamped: 30 of 60 shows 50, and a data value of 90 of 60
// shows 150 although the drawing stops at full.
QString TKVNBaseLevel::FormatValue(float aValue) const
{
  const long double v = fMaximum > 0 ? static_cast<long double>(aValue) * 100 / fMaximum : aValue;
  const TZORFormatSettings settings = TZORFormatSettings::System();
  return fFormat.isEmpty() ? zfmt::FloatToStr(v, settings) : zfmt::FormatFloat(fFormat, v, settings);
}

// A fixed text wins over the number. This also resets fPText to the design text, so a number from
// the data appears only after the next RefreshData.
void TKVNBaseLevel::UpdateText()
{
  fDText = fText.isEmpty() ? FormatValue(fValue) : fText;
  fPText = fDText;
}

void TKVNBaseLevel::SetValue(float aValue)
{
  if (aValue == fValue) return;
  // The upper bound is raised to at least -1000 because loading stores the maximum without a range
  // check, and std::clamp is undefined when its low bound lies above its high one.
  fValue = std::clamp(aValue, -1000.0f, std::max(-1000.0f, fMaximum));
  UpdateText();
}

void TKVNBaseLevel::SetMaximum(float aValue)
{
  if (aValue == fMaximum) return;
  fMaximum = std::clamp(aValue, 0.0f, 1000.0f);
  // Lowering the maximum pulls the value down with it: 80 of 100 becomes 60 of 60, shown as 100.
  // The text is rebuilt even when the value holds, since the percentage depends on the maximum.
  if (fValue > fMaximum) fValue = fMaximum;
  UpdateText();
}

void TKVNBaseLevel::SetAngleGap(float aValue)
{
  if (aValue == fAngleGap) return;
  fAngleGap = std::clamp(aValue, 0.0f, 270.0f);
}

// The 5 is the index under which GetKindColor and SetKindColor answer for this colour, so the
// three must stay in step; SetText uses 3 with GetKindText and SetKindText in the same way.
void TKVNBaseLevel::SetValueColor(TAlphaColor aValue) { textitem::StoreColor(*this, fValueColor, aValue, 5); }

void TKVNBaseLevel::SetText(const QString& aValue)
{
  if (textitem::StoreText(*this, fText, aValue, 3)) UpdateText();
}

void TKVNBaseLevel::FontChanged(TFontPart aPart)
{
  if (aPart != TFontPart::Height && aPart != TFontPart::Color) fChanged = true;
}

void TKVNBaseLevel::SetStrikeout(bool aValue)
{
  fStrikeout = aValue;
  fChanged = true;
}

float TKVNBaseLevel::GetRadio() { return (GetPointX(2) - GetPointX(1)) / 2; }

// Writes the bounding square from the cached centre and radius, so both must be current before the
// call. Centre (1000, 800) with radius 300 gives the corners (700, 500) and (1300, 1100).
void TKVNBaseLevel::RebuildPoints()
{
  AssignPoints({{fBaseX - fBaseRadio, fBaseY - fBaseRadio}, {fBaseX + fBaseRadio, fBaseY + fBaseRadio}});
}

void TKVNBaseLevel::SetBaseRadio(std::int32_t aValue)
{
  if (aValue == fBaseRadio) return;
  fBaseRadio = aValue;
  RebuildPoints();
}

void TKVNBaseLevel::SetRadio(float aValue)
{
  // The radius arrives in the document unit and is cached in base units, held to 32 bits, before
  // RebuildPoints reads it.
  fBaseRadio = num::ClampToInt32(ZOLab().SetVal(aValue, false));
  RebuildPoints();
}

float TKVNBaseLevel::GetCenterX()
{
  const float x1 = GetPointX(1);
  return x1 + (GetPointX(2) - x1) / 2;
}

float TKVNBaseLevel::GetCenterY()
{
  const float y1 = GetPointY(1);
  return y1 + (GetPointY(2) - y1) / 2;
}

void TKVNBaseLevel::SetCenterX(float aValue)
{
  // The label with its drawing scale, as every other geometry.
  if (geoitem::SetRoundCentre(*this, true, aValue, fBaseX, fBaseRadio)) CalcBounds();
}

void TKVNBaseLevel::SetCenterY(float aValue)
{
  if (geoitem::SetRoundCentre(*this, false, aValue, fBaseY, fBaseRadio)) CalcBounds();
}

// Answers ftNone while the label has no linked data, but keeps the stored fFillType. Saving and
// SymFillName use the stored field, so the assignment survives while no data is linked.
TZORFillType TKVNBaseLevel::FillType()
{
  return ZOLab().Data()->LinkData() ? fFillType : TZORFillType::ftNone;
}

QString TKVNBaseLevel::SymFillName() { return AddFillPrefix(fFillType, fField); }

// A prefix in the name overrides aType: "~Price" stores ftField with the field "Price", whatever
// type was passed. Without a known prefix the type and the whole name are taken as given.
void TKVNBaseLevel::SetData(TZORFillType aType, const QString& aName, const QString& aFormat)
{
  // The list entry for no assignment arrives as a display text, so it is recognised by the message
  // list's wording and clears both type and field.
  if (aName.contains(TKVNMsg::GetListValue(QStringLiteral("Unassign")))) {
    fFillType = TZORFillType::ftNone;
    fField.clear();
  } else {
    const QChar first = aName.isEmpty() ? QChar() : aName.front();
    const TZORFillType byPrefix = first == u'@'   ? TZORFillType::ftCounter
                                  : first == u'{' ? TZORFillType::ftJson
                                  : first == u'~' ? TZORFillType::ftField
                                  : first == u'?' ? TZORFillType::ftAsk
                                                  : TZORFillType::ftNone;
    if (byPrefix != TZORFillType::ftNone) {
      fFillType = byPrefix;
      fField = aName.mid(1);
    } else {
      fFillType = aType;
      fField = aName;
    }
  }
  if (aFormat != fFormat) {
    fFormat = aFormat;
    UpdateText();
  }
  // Derived from type and field together, and not saved; ReadJson and ReadData work it out again
  // by the same rule.
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
}

bool TKVNBaseLevel::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  if (!TKVN2DItem::HitTest(aGap, aInside, X, Y)) return false;
  // Without a visible fill only the circle line can be hit, within aGap, so a click through the
  // middle reaches what lies behind.
  if (!fFill || BackAlpha() == 0) return TDraw2D::PointOnCircle(fBaseX, fBaseY, fBaseRadio, X, Y, aGap);
  // Compares squared distances to avoid a root; 128 bits keep the squares of 64-bit differences
  // from overflowing.
  const __int128 dx = X - fBaseX, dy = Y - fBaseY, r = fBaseRadio;
  return dx * dx + dy * dy <= r * r;
}

bool TKVNBaseLevel::InRect(const TZORRect& aRect, bool aIntersect)
{
  if (!TKVN2DItem::InRect(aRect, aIntersect)) return false;
  // A rectangle can touch a corner of the bounding square without reaching the circle, so the
  // crossing test is repeated on the circle itself, as an ellipse with equal radii.
  return !aIntersect || TDraw2D::EllipseIntersectsRect(fBaseX, fBaseY, fBaseRadio, fBaseRadio, aRect);
}

// Answers only for the centre snap; aRef stays untouched when the result is false.
bool TKVNBaseLevel::SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef)
{
  if (aSnap != TZORSnap::snCenter || !geoitem::NearCentre(fBaseX, fBaseY, aGap, X, Y)) return false;
  aRef.bX = fBaseX;
  aRef.bY = fBaseY;
  aRef.FindRef(TZORefType::rtyCircle);
  return true;
}

TJSONValue TKVNBaseLevel::WriteJson()
{
  TJSONValue j = TKVN2DItem::WriteJson();
  j["LevelType"] = Ord(fLevelType);
  j["ValueColor"] = TJSONUtils::SetAlphaColor(fValueColor);
  j["Font"] = WriteFontJson();
  j["Value"] = fValue;
  j["Maximum"] = fMaximum;
  j["Text"] = fText.toStdString();
  j["Data"] = fField.toStdString();
  j["Format"] = fFormat.toStdString();
  j["FillType"] = Ord(fFillType);
  j["AngleGap"] = num::RoundTo(fAngleGap, 3);
  return j;
}

bool TKVNBaseLevel::GetIsData() { return aIsData && ZOLab().Data()->IsValidData(fFillType, fField); }

void TKVNBaseLevel::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  using U = TJSONUtils;
  TKVN2DItem::ReadJson(aVersion, aJson);
  fLevelType = JsonOrdinal(aJson, "LevelType", TZORLevelType::ltRadialVert);
  fValueColor = U::GetAlphaColor(U::GetObject(aJson, "ValueColor"));
  const TJSONValue& font = U::GetObject(aJson, "Font");
  ReadFontJson(font);
  // Comes after ReadFontJson so that the height converted from millimetres is the one that stays.
  fFontHeight = textitem::FontHeightFromMM(static_cast<float>(U::GetFloat(font, "FontHeight")));
  fValue = static_cast<float>(U::GetFloat(aJson, "Value"));
  fMaximum = static_cast<float>(U::GetFloat(aJson, "Maximum"));
  fText = U::GetString(aJson, "Text");
  fField = U::GetString(aJson, "Data");
  fFormat = U::GetString(aJson, "Format");
  fFillType = JsonOrdinal(aJson, "FillType", TZORFillType::ftImg64);
  fAngleGap = static_cast<float>(U::GetFloat(aJson, "AngleGap"));
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
  // The text needs value, maximum, fixed text and format, so it is built only after they are all
  // read.
  UpdateText();
  NotifyRecalc();
  CalcBounds();
}

void TKVNBaseLevel::WriteSVG(QStringList& svg, QStringList&, TZORExportSVG ExportType, float Factor, bool attrID)
{
  QString id;
  SvgIdAttribute(attrID, id);
  const TZORPto p1 = GetPoint(1), p2 = GetPoint(2);
  // Centre and radius are taken from the points, not from the cached fields, and turned into
  // millimetres for SvgCoord.
  const float cx = BaseToMM(p1.bX + (p2.bX - p1.bX) / 2), cy = BaseToMM(p1.bY + (p2.bY - p1.bY) / 2);
  const float r = BaseToMM((p2.bX - p1.bX) / 2);
  const auto coord = [&](double aValue) { return SvgCoord(ExportType, static_cast<float>(aValue), Factor); };
  const QString pen = SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed, GetPenWidth(), 1);
  // A full gauge is painted by colouring the whole circle. No arc is drawn for it, because an arc
  // whose two ends coincide shows nothing in SVG.
  const TAlphaColor vessel = fValue == fMaximum ? fValueColor : fBackColor;
  const QString circle = QStringLiteral(" cx=\"") + coord(cx) + QStringLiteral("\" cy=\"") + coord(cy) +
                         QStringLiteral("\" r=\"") + coord(r) + QStringLiteral("\" ");
  const bool fluid = fLevelType == TZORLevelType::ltFluidHorz || fLevelType == TZORLevelType::ltFluidVert;
  if (fluid) {
    if (fFill) {
      svg << QStringLiteral("<circle") + id + circle + SvgFill(vessel, true) + QStringLiteral(" stroke-width=\"0\"/>");
      if (fValue < fMaximum) {
        const float p = static_cast<float>(Fraction(fValue));
        float a1 = 0, a2 = 0;
        TDraw2D::ArcSegment(p, fLevelType == TZORLevelType::ltFluidVert, a1, a2);
        // The path is left open, and SVG closes it for the fill with the straight chord, which is
        // the liquid's surface. Above half full the large-arc flag is set: 75 of 100 gives p =
        // 0.75 and takes the longer way round. The rotation number before the flag has no effect
        // with equal radii.
        svg << QStringLiteral("<path d=\"M ") + coord(cx + r * std::cos(a1)) + QLatin1Char(',') +
                   coord(cy + r * std::sin(a1)) + QStringLiteral(" A ") + coord(r) + QLatin1Char(' ') + coord(r) +
                   (p > 0.5f ? QStringLiteral(" 1 1,0 ") : QStringLiteral(" 0 0,0 ")) + QLatin1Char(' ') +
                   coord(cx + r * std::cos(a2)) + QLatin1Char(',') + coord(cy + r * std::sin(a2)) +
                   QStringLiteral("\" ") + SvgFill(fValueColor, true) + QStringLiteral("/>");
      }
    }
  } else {
    float start = 0, sweep = 0;
    Angles(fValue, start, sweep);
    // Converts to radians for the end points. The sweep also picks the large-arc flag: without a
    // gap, 75 of 100 sweeps 270 degrees, more than pi, so the larger arc is chosen.
    const double a0 = start * std::numbers::pi / 180, s = sweep * std::numbers::pi / 180, a1 = a0 + s;
    if (fFill)
      svg << QStringLiteral("<circle") + circle + SvgFill(vessel, true) + QStringLiteral(" stroke-width=\"0\"/>");
    // A maximum of 0 leaves nothing to show on the dial.
    if (fValue != fMaximum && fMaximum > 0)
      svg << QStringLiteral("<path") + id + QStringLiteral(" d=\"M ") + coord(cx + r * std::cos(a0)) + QLatin1Char(',') +
                 coord(cy + r * std::sin(a0)) + QStringLiteral(" A ") + coord(r) + QLatin1Char(',') + coord(r) +
                 (s <= std::numbers::pi ? QStringLiteral(" 0 0 1 ") : QStringLiteral(" 0 1 1 ")) +
                 coord(cx + r * std::cos(a1)) + QLatin1Char(',') + coord(cy + r * std::sin(a1)) +
                 QStringLiteral("\" fill=\"none\" ") + SvgStroke(fColor) + QStringLiteral(" stroke-width=\"") + pen +
                 QStringLiteral("\"/>");
  }
  if (!fDText.isEmpty()) {
    QString rotation;
    // SVG turns clockwise for positive angles, so the minus sign makes the text turn
    // counter-clockwise about the centre: ordinal 1 gives rotate(-90 cx cy).
    if (Angle() != TZORAngle::ag0)
      rotation = QStringLiteral(" transform=\"rotate(-") + QString::number(90 * Ord(Angle())) + QLatin1Char(' ') +
                 coord(cx) + QLatin1Char(' ') + coord(cy) + QStringLiteral(") \"");
    svg << QStringLiteral("<text x=\"") + coord(cx) + QStringLiteral("\" y=\"") + coord(cy) +
               QStringLiteral("\" font-family=\"") + XmlEscape(fFontName) +
               SvgFontStyle(fBold, fItalic, fUnderline) + QStringLiteral("\" font-size=\"") +
               coord(fFontHeight / 1000.0 * fRatio) + QStringLiteral("\" ") + SvgFill(fFontColor, true) +
               QStringLiteral(" xml:space=\"preserve\" ") +
               QStringLiteral(" text-anchor=\"middle\" alignment-baseline=\"central\"") + rotation + QLatin1Char('>') +
               XmlEscape(fDText) + QStringLiteral("</text>");
  }
  // SVG paints in document order, so the outline comes last to lie over the liquid and the
  // vessel's fill. A pen width of 0 leaves it out.
  if (fPenWidth > 0)
    svg << QStringLiteral("<circle") + circle + QStringLiteral("fill=\"none\" ") + SvgStroke(fColor) +
               QStringLiteral(" stroke-width=\"") + pen + QStringLiteral("\"/>");
}

void TKVNBaseLevel::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                  TJSONValue& jA)
{
  using B = TZORInsTypeBase;
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  const TKVNMeasure& m = *ZOLab().Measure();
  const std::int64_t w = m.GetSize(TZORMeasureType::mtLabelWidth, true);
  const std::int64_t h = m.GetSize(TZORMeasureType::mtLabelHeight, true);
  // The radius is offered up to half the label's longer side. The rows after it are added only
  // when the list does not hold them yet, which avoids a second row beside one from the base
  // class.
  if (aPropsBase.Contains(B::iyBorder))
    TJSONUtils::AddPropRadio(jA, 0, std::max(w, h) / 2, GetRadio(), 3, DrawScale(), B::iyBorder, Units());
  if (aPropsBase.Contains(B::iyCenter) && TJSONUtils::NotPropExists(jA, 1, Ord(B::iyCenter)))
    TJSONUtils::AddPropCenter(jA, GetCenterX(), GetCenterY(), w, h, 1, 2, DrawScale(), Units());
  if (aPropsBase.Contains(B::iyFont) && TJSONUtils::NotPropExists(jA, 1, Ord(B::iyFont)))
    TJSONUtils::AddPropFont(jA, fFontName, GetFontHeight(), 0, fFontColor, fBold, fItalic, fUnderline, 1, 1, 0, 2, 4,
                            5, 6);
  if (aPropsBase.Contains(B::iyAngle) && TJSONUtils::NotPropExists(jA, 1, Ord(B::iyAngle)))
    TJSONUtils::AddPropAngle(jA, Angle(), fText, true, false, TZORNutriType{});
  if (aPropsBase.Contains(B::iyData) && TJSONUtils::NotPropExists(jA, 1, Ord(B::iyData)))
    TJSONUtils::AddPropData(jA, SymFillName(), fFormat, TZOListProp::lpFieldNum, 1, 2);
  if (aProps.Contains(TZORInsType::iyLevel) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyLevel)))
    TJSONUtils::AddPropLevel(jA, fValueColor, fAngleGap, fMaximum, fValue, fLevelType);
}

// Refreshes the cached centre and radius that hit testing, snapping and RebuildPoints rely on, so
// it has to follow any change of the points. The radius comes from the width alone, as the shape
// is kept round. Halves truncate: X from 0 to 5 gives centre 2 and radius 2.
void TKVNBaseLevel::CalcBounds()
{
  TKVN2DItem::CalcBounds();
  const TZORPto p1 = GetPoint(1), p2 = GetPoint(2);
  fBaseX = p1.bX + (p2.bX - p1.bX) / 2;
  fBaseY = p1.bY + (p2.bY - p1.bY) / 2;
  fBaseRadio = num::ClampToInt32((p2.bX - p1.bX) / 2);
}

namespace {

// Swaps the two forms within the liquid pair or the dial pair. The result is the same for a left
// and a right turn, and two turns restore the type.
TZORLevelType Turned(TZORLevelType aType)
{
  switch (aType) {
    case TZORLevelType::ltFluidHorz: return TZORLevelType::ltFluidVert;
    case TZORLevelType::ltFluidVert: return TZORLevelType::ltFluidHorz;
    case TZORLevelType::ltRadialHorz: return TZORLevelType::ltRadialVert;
    default: return TZORLevelType::ltRadialHorz;
  }
}

}  // namespace

void TKVNBaseLevel::RotateLeft()
{
  TKVN2DItem::RotateLeft();
  fLevelType = Turned(fLevelType);
}

void TKVNBaseLevel::RotateRight()
{
  TKVN2DItem::RotateRight();
  fLevelType = Turned(fLevelType);
}

// Only the values for output change; fValue and fDText keep the design state. The data value is
// stored unclamped and shown as a percentage: 30 with a maximum of 60 gives 50. A fixed text gives
// way to the number here.
void TKVNBaseLevel::RefreshData()
{
  if (FillType() != TZORFillType::ftNone && ZOLab().Data()->HasData()) {
    aValData = ZOLab().DataNumValue(FillName(), FillType());
    fPText = FormatValue(aValData);
  } else {
    aValData = fValue;
  }
}

// Field order and widths must match ReadData exactly, since the record carries no field names here
// and one difference shifts everything after it. The item type written first is not among the
// fields ReadData takes itself.
void TKVNBaseLevel::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(TZORItemType::itLevel));
  TKVN2DItem::WriteData(bW);
  bW.WriteInt16(Ord(fLevelType));
  bW.WriteUInt32(fValueColor);
  WriteFontStyles(bW);
  bW.WriteInt32(fFontHeight);
  bW.WriteUInt32(fFontColor);
  bW.WriteSingle(fValue);
  bW.WriteSingle(fMaximum);
  bW.WriteString(fText);
  bW.WriteString(fField);
  bW.WriteString(fFormat);
  bW.WriteInt16(Ord(fFillType));
  bW.WriteSingle(fAngleGap);
}

void TKVNBaseLevel::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVN2DItem::ReadData(aVersion, bR, aReadType);
  fLevelType = CheckedOrdinal(bR, bR.ReadInt16(), TZORLevelType::ltRadialVert, "level type");
  fValueColor = bR.ReadUInt32();
  ReadFontStyles(bR);
  fFontHeight = textitem::ClampFontHeight(bR.ReadInt32());
  fFontColor = bR.ReadUInt32();
  fValue = bR.ReadSingle();
  fMaximum = bR.ReadSingle();
  fText = bR.ReadString();
  fField = bR.ReadString();
  fFormat = bR.ReadString();
  fFillType = textitem::ReadFillType(bR);
  fAngleGap = bR.ReadSingle();
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
  UpdateText();
  // The paste offset moves the points, so this stands before the final CalcBounds, which derives
  // the centre and radius from the moved square.
  if (aReadType == TZORReadType::rdPaste) geoitem::PlacePasted(*this);
  NotifyRecalc();
  CalcBounds();
}

// Intersects the sets, so it can only take rows away; with several items passed through, what
// remains is what they share.
void TKVNBaseLevel::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iyFont, iy2D, iyBack, iyBorder, iyAngle, iyData, iyCenter};
  aProps &= TZORInpectorTypes{TZORInsType::iyLevel};
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBaseLevel::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  aGrips.AddRound(*this, aSingle, TZORSelType::stCenterCircle, false);
}

// The count has to agree with the indices that GetKeyPoint hands to CompassKey.
std::int32_t TKVNBaseLevel::NumKeyPoints() const
{
  return 4;
}

void TKVNBaseLevel::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  kindgeo::CompassKey(*this, aIndex, aPto);
}

void TKVNBaseLevel::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::TwoPointRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBaseLevel::AxisFlags() const
{
  return 3;
}

void TKVNBaseLevel::ApplyKindProp(TKVNPropEdit& aEdit)
{
  // Positions are meaningful only within the level rows, so edits of other rows must leave here
  // first.
  if (!aEdit.IsRow(TZORInsType::iyLevel)) return;
  using P = TZORInsProp;
  using T = TKVNBaseLevel;
  const int pos = aEdit.Pos();
  switch (aEdit.Prop()) {
    case P::ipFloat:
      // The setters do the range checks, so typed numbers are held to their limits: a maximum of
      // 1500 becomes 1000. A value above the current maximum is cut to it, so the maximum has to
      // be raised first.
      if (pos == 3) aEdit.NumberField(*this, &T::SetAngleGap, &T::AngleGap);
      if (pos == 4) aEdit.NumberField(*this, &T::SetMaximum, &T::Maximum);
      if (pos == 5) aEdit.NumberField(*this, &T::SetValue, &T::Value);
      break;
    case P::ipColor: aEdit.ColourField(*this, &T::SetValueColor); break;
    case P::ipBool:
      if (pos == 1) aEdit.FlagField(*this, &T::SetFilled, &T::Filled);
      break;
    case P::ipAlpha:
      // Goes through SetValueColor, so a change of opacity is stored the same way as a change of
      // colour.
      aEdit.AlphaField([this] { return ValueColor(); }, [this](TAlphaColor c) { SetValueColor(c); });
      break;
    case P::ipList:
      if (pos == 6) aEdit.ListField(TZORLevelType::ltRadialVert, *this, &T::SetLevelType, &T::LevelType);
      break;
    default: break;
  }
}
