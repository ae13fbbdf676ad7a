/*
 * Keeps a pie slice as the bounding square of its circle plus a start angle and a sweep.
 * CalcBounds derives the centre and radius from points 1 and 2 and caches them, and hit test, band
 * selection, extent and SVG work from that cache. The angle used for drawing is a second derived
 * value, fCalcStart, which has to be refreshed whenever the start angle or the quarter turn
 * changes. The setters limit the angles, and the JSON and binary records store them as set, so the
 * derived values are rebuilt after reading.
 */
#include "items/geometry/sector.h"

#include "document/base_label.h"
#include "document/prop_edit.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/draw2d.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/svg_writer.h"
#include "items/geometry/item_helpers.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

// The field initialisers leave both angles and the cached circle at 0, so there is no wedge until
// a sweep is set or read, and no usable centre until CalcBounds has run.
TKVNBaseSector::TKVNBaseSector(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNLined<TKVN2DItem>(aOwner, TZORItemType::itSector, aPreview)
{
}

TKVNBaseSector::TKVNBaseSector(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNLined<TKVN2DItem>(aOwner, TZORItemType::itSector, aLayer, aPreview)
{
}

// ---------------------------------------------------------------- properties

void TKVNBaseSector::CalcStartAngle()
{
  // Takes 90 degrees off per quarter turn, the turn being the low two bits of the ordinal of
  // fAngle. A start of 30 with ordinal 1 gives -60; negative results are fine for the sine and
  // cosine that use them.
  fCalcStart = fAngleStart - 90.0f * static_cast<float>(Ord(fAngle) & 3);
}

void TKVNBaseSector::SetStartAngle(float aValue)
{
  // NaN compares unequal to everything, so it passes this test and is turned into 0 below.
  if (aValue == fAngleStart) return;
  fAngleStart = std::isnan(aValue) ? 0.0f : std::clamp(aValue, -359.0f, 360.0f);
  CalcStartAngle();
}

void TKVNBaseSector::SetSweepAngle(float aValue)
{
  if (aValue == fAngleGap) return;
  // The sweep is cut so that it and the size of the start angle add up to 360 at most: with a
  // start of -90, a sweep of 300 becomes 270. A full circle of 360 therefore needs a start of 0.
  // The limit uses the start in force now, so set the start first.
  float v = std::isnan(aValue) || aValue < 0 ? 0.0f : aValue;
  if (v + std::abs(fAngleStart) > 360.0f) v = 360.0f - std::abs(fAngleStart);
  fAngleGap = v;
}

void TKVNBaseSector::SetAngle(TZORAngle aValue)
{
  if (aValue == fAngle) return;
  // Store the turn first, because CalcStartAngle reads fAngle.
  fAngle = aValue;
  CalcStartAngle();
}

float TKVNBaseSector::GetRadio()
{
  return (GetPointX(2) - GetPointX(1)) / 2;
}

std::int32_t TKVNBaseSector::GetBaseRadio()
{
  // Measured from the points, not from the cached fBaseRadio. The halving drops an odd micrometre,
  // and the result is clamped to fit 32 bits.
  return num::ClampToInt32((GetPoint(2).bX - GetPoint(1).bX) / 2);
}

void TKVNBaseSector::SetBaseRadio(std::int32_t aValue)
{
  if (aValue == fBaseRadio) return;
  fBaseRadio = aValue;
  const std::int64_t r = aValue;
  // Both corners lie at the same distance from the cached centre, so the circle grows or shrinks
  // in place: centre 5000 and radius 2000 give corners at 3000 and 7000.
  AssignPoints({{fBaseX - r, fBaseY - r}, {fBaseX + r, fBaseY + r}});
}

void TKVNBaseSector::SetRadio(float aValue)
{
  // SetVal turns the typed value into base units; the square is then built as in SetBaseRadio, but
  // without the early return for an unchanged radius.
  const std::int64_t r = ZOLab().SetVal(aValue, false);
  AssignPoints({{fBaseX - r, fBaseY - r}, {fBaseX + r, fBaseY + r}});
}

float TKVNBaseSector::GetCenterX()
{
  return geoitem::PointsMid(*this, true);
}

float TKVNBaseSector::GetCenterY()
{
  return geoitem::PointsMid(*this, false);
}

std::int64_t TKVNBaseSector::GetBaseCenterX()
{
  return geoitem::BasePointsMid(*this, true);
}

std::int64_t TKVNBaseSector::GetBaseCenterY()
{
  return geoitem::BasePointsMid(*this, false);
}

void TKVNBaseSector::SetCenterX(float aValue)
{
  // The label counts with the drawing scale, as every other clamp of a move.
  if (geoitem::SetRoundCentre(*this, true, aValue, fBaseX, fBaseRadio)) TKVNBaseItem::CalcBounds();
}

void TKVNBaseSector::SetCenterY(float aValue)
{
  // The qualified call runs the base bounds only. The override in this class, which would derive
  // centre and radius from the points again, is bypassed.
  if (geoitem::SetRoundCentre(*this, false, aValue, fBaseY, fBaseRadio)) TKVNBaseItem::CalcBounds();
}

// ---------------------------------------------------------------- geometry

void TKVNBaseSector::CalcBounds()
{
  // The cache is filled after the base bounds. The radius comes from the X extent alone: points at
  // X 1000 and 5000 give 2000, whatever their Y. Code that moves the points must get here before
  // the cached circle is used again.
  TKVNBaseItem::CalcBounds();
  fBaseX = GetBaseCenterX();
  fBaseY = GetBaseCenterY();
  fBaseRadio = (GetPoint(2).bX - GetPoint(1).bX) / 2;
}

void TKVNBaseSector::GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY)
{
  // A limit of -1 means not set yet, so the first point replaces it; each limit is tested on its
  // own.
  const auto widen = [&](std::int64_t x, std::int64_t y) {
    if (aMinX == -1 || x < aMinX) aMinX = x;
    if (aMaxX == -1 || x > aMaxX) aMaxX = x;
    if (aMinY == -1 || y < aMinY) aMinY = y;
    if (aMaxY == -1 || y > aMaxY) aMaxY = y;
  };
  const std::int64_t r = fBaseRadio;
  if (fAngleGap != 360.0f) {
    widen(fBaseX, fBaseY);
    // Y grows downwards, so adding the sine runs clockwise on the page. With centre (5000, 5000),
    // radius 1000, start 0 and sweep 90, the arc ends are (6000, 5000) and (5000, 6000), and both
    // axes span 5000 to 6000.
    const long double s = static_cast<long double>(fCalcStart) * std::numbers::pi_v<long double> / 180;
    const long double e = s + static_cast<long double>(fAngleGap) * std::numbers::pi_v<long double> / 180;
    widen(fBaseX + num::Round(std::cos(s) * r), fBaseY + num::Round(std::sin(s) * r));
    widen(fBaseX + num::Round(std::cos(e) * r), fBaseY + num::Round(std::sin(e) * r));
  } else {
    widen(fBaseX - r, fBaseY - r);
    widen(fBaseX + r, fBaseY + r);
  }
}

bool TKVNBaseSector::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  if (!TKVN2DItem::HitTest(aGap, aInside, X, Y)) return false;
  // The box test above is a cheap first filter. A fill whose back colour has zero alpha counts as
  // unfilled, so only the circle line can then be hit.
  return geoitem::RoundHit(fFill && BackAlpha() != 0, fBaseX, fBaseY, fBaseRadio, aGap, X, Y);
}

bool TKVNBaseSector::InRect(const TZORRect& aRect, bool aIntersect)
{
  if (!TKVN2DItem::InRect(aRect, aIntersect)) return false;
  if (!aIntersect) return true;
  const TZORRect& b = fBoundsRect;
  // A band around the whole sector must be accepted here, since its corners may all lie outside
  // the circle and the distance test below would miss it.
  if (aRect.Left <= b.Left && b.Right <= aRect.Right && aRect.Top <= b.Top && b.Bottom <= aRect.Bottom) return true;
  const std::int64_t xs[2] = {aRect.Left, aRect.Right};
  const std::int64_t ys[2] = {aRect.Top, aRect.Bottom};
  for (std::int64_t y : ys)
    for (std::int64_t x : xs)
      if (TDraw2D::Distance(x, y, fBaseX, fBaseY) <= fBaseRadio) return true;
  return false;
}

bool TKVNBaseSector::SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef)
{
  // aRef is left untouched unless the centre snap applies and the pointer is near enough.
  if (aSnap != TZORSnap::snCenter || !geoitem::NearCentre(fBaseX, fBaseY, aGap, X, Y)) return false;
  aRef.bX = fBaseX;
  aRef.bY = fBaseY;
  aRef.FindRef(TZORefType::rtyCircle);
  return true;
}

void TKVNBaseSector::RotateLeft()
{
  TKVNLined::RotateLeft();
  // Comes after the base turn so that fCalcStart follows the fAngle it leaves behind.
  CalcStartAngle();
}

void TKVNBaseSector::RotateRight()
{
  TKVNLined::RotateRight();
  CalcStartAngle();
}

void TKVNBaseSector::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // An intersection can only remove rows, so the sets end up with what the sector shares with
  // whatever narrowed them before.
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iy2D, iyBack, iyBorder, iyAngle, iyRadio, iyCenter};
  aProps &= TZORInpectorTypes{TZORInsType::iyLine, TZORInsType::iySector};
}

void TKVNBaseSector::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                   TJSONValue& jA)
{
  using enum TZORInsTypeBase;
  // The base rows go in first, and the NotPropExists tests below keep a row that is already in jA
  // from being added twice.
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  if (aPropsBase.Contains(iyBorder) && aProps.Contains(TZORInsType::iyLine))
    TJSONUtils::AddPropLine(jA, fLineType, 1);
  const TKVNMeasure& m = *ZOLab().Measure();
  const std::int64_t w = m.GetSize(TZORMeasureType::mtLabelWidth, false);
  const std::int64_t h = m.GetSize(TZORMeasureType::mtLabelHeight, false);
  if (aPropsBase.Contains(iyCenter) && TJSONUtils::NotPropExists(jA, 1, Ord(iyCenter)))
    TJSONUtils::AddPropCenter(jA, GetCenterX(), GetCenterY(), w, h, 1, 2, DrawScale(), Units());
  if (aPropsBase.Contains(iyRadio) && TJSONUtils::NotPropExists(jA, 1, Ord(iyRadio))) {
    // When the angle row is allowed too, radius and turn share one row. Otherwise the radius
    // stands alone, and the larger half of the label's sides is passed with it: 50000 for a label
    // of 100000 by 60000.
    if (aPropsBase.Contains(iyAngle))
      TJSONUtils::AddPropRadioAngle(jA, GetRadio(), 0.5f, 1000, 0.5f, fAngle);
    else
      TJSONUtils::AddPropRadio(jA, 0, std::max(w / 2, h / 2), GetRadio(), 3, DrawScale(), iyBorder, Units());
  }
  if (aProps.Contains(TZORInsType::iySector) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iySector)))
    TJSONUtils::AddPropSector(jA, fAngleStart, fAngleGap);
}

// ---------------------------------------------------------------- records

TJSONValue TKVNBaseSector::WriteJson()
{
  TJSONValue j = TKVNLined::WriteJson();
  // The angle as set is stored, not fCalcStart, which already contains the turn.
  j["StartAngle"] = fAngleStart;
  j["SweepAngle"] = fAngleGap;
  return j;
}

void TKVNBaseSector::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVNLined::ReadJson(aVersion, aJson);
  fAngleStart = static_cast<float>(TJSONUtils::GetFloat(aJson, "StartAngle"));
  fAngleGap = static_cast<float>(TJSONUtils::GetFloat(aJson, "SweepAngle"));
  // Both derived states are rebuilt once the fields and points are read: first the drawing start,
  // then the cached circle.
  CalcStartAngle();
  CalcBounds();
}

void TKVNBaseSector::WriteData(TZORBinaryWriter& bW)
{
  TKVNLined::WriteData(bW);
  // ReadKindData reads these two singles in the same order, so both methods must change together.
  bW.WriteSingle(fAngleStart);
  bW.WriteSingle(fAngleGap);
}

void TKVNBaseSector::ReadKindData(TZORBinaryReader& bR)
{
  fAngleStart = bR.ReadSingle();
  fAngleGap = bR.ReadSingle();
  CalcStartAngle();
}

// ---------------------------------------------------------------- SVG

void TKVNBaseSector::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                              bool attrID)
{
  if (!fFill && fPenWidth <= 0) return;
  QString id;
  SvgIdAttribute(attrID, id);
  const auto coord = [&](double aValue) { return SvgCoord(ExportType, static_cast<float>(aValue), Factor); };
  const double cx = ValueMM(fBaseX), cy = ValueMM(fBaseY), r = ValueMM(fBaseRadio);
  // A full circle needs its own element: an SVG arc whose two ends coincide is not drawn.
  if (fAngleGap == 360.0f) {
    svg << geoitem::SvgRoundShape(QStringLiteral("<circle") + id,
                                  QStringLiteral(" cx=\"") + coord(cx) + QStringLiteral("\" cy=\"") + coord(cy) +
                                      QStringLiteral("\" r=\"") + coord(r),
                                  fFill, fBackColor, fColor, GetPenWidth(), fLineType, true);
    return;
  }
  const double s = static_cast<double>(fCalcStart) * std::numbers::pi / 180;
  const double e = s + static_cast<double>(fAngleGap) * std::numbers::pi / 180;
  // Path from the centre to the arc start, along the arc and back. The large-arc flag is 1 above
  // 180 degrees, and the sweep flag stays 1 for clockwise. Before scaling, centre (10, 10), radius
  // 5, start 0 and sweep 90 give M10,10 L15,10 A5,5 0 0,1 10,15 Z.
  const QString d = QStringLiteral(" d=\"M") + coord(cx) + QLatin1Char(',') + coord(cy) + QStringLiteral(" L") +
                    coord(cx + r * std::cos(s)) + QLatin1Char(',') + coord(cy + r * std::sin(s)) +
                    QStringLiteral(" A") + coord(r) + QLatin1Char(',') + coord(r) + QStringLiteral(" 0 ") +
                    (fAngleGap > 180.0f ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(",1 ") +
                    coord(cx + r * std::cos(e)) + QLatin1Char(',') + coord(cy + r * std::sin(e)) +
                    QStringLiteral(" Z");
  svg << geoitem::SvgRoundShape(QStringLiteral("<path") + id, d, fFill, fBackColor, fColor, GetPenWidth(), fLineType,
                                true);
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBaseSector::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  aGrips.AddRound(*this, aSingle, TZORSelType::stCenterCircle, false);
}

void TKVNBaseSector::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  aGrips.AddRound(*this, aSingle, TZORSelType::stCenter, false);
}

std::int32_t TKVNBaseSector::NumKeyPoints() const
{
  // GetKeyPoint hands its index on unchecked, so this count must agree with the indices CompassKey
  // handles.
  return 4;
}

void TKVNBaseSector::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  kindgeo::CompassKey(*this, aIndex, aPto);
}

void TKVNBaseSector::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::TwoPointRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBaseSector::AxisFlags() const
{
  return 3;
}

void TKVNBaseSector::ApplyKindProp(TKVNPropEdit& aEdit)
{
  using P = TZORInsProp;
  using T = TKVNBaseSector;
  // Positions 1 and 2 follow the argument order of AddPropSector. Passing the setters keeps their
  // angle limits in force for edits made through them.
  if (aEdit.Is(TZORInsType::iySector, P::ipFloat, 1))
    aEdit.NumberField(*this, &T::SetStartAngle, &T::StartAngle);
  else if (aEdit.Is(TZORInsType::iySector, P::ipFloat, 2))
    aEdit.NumberField(*this, &T::SetSweepAngle, &T::SweepAngle);
}
