/*
 * Keeps an ellipse as two box corners and works on a centre and two radii derived from them.
 * Points 1 and 2 are the stored shape; CalcBounds turns them into the cached fields that hit
 * tests, rectangle tests, centre snaps and the SVG element read. The property getters go back to
 * the points instead, so they keep the half unit that the integer cache drops. Setters start from
 * the cached centre and radii, so the cache has to match the points before one is called.
 */
#include "items/geometry/ellipse.h"

#include "document/base_label.h"
#include "document/crossings.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/measure.h"
#include "document/prop_edit.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"
#include "foundation/draw2d.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/svg_writer.h"
#include "items/geometry/item_helpers.h"

TKVNBaseEllipse::TKVNBaseEllipse(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNLined<TKVN2DItem>(aOwner, TZORItemType::itEllipse, aPreview)
{
}

TKVNBaseEllipse::TKVNBaseEllipse(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNLined<TKVN2DItem>(aOwner, TZORItemType::itEllipse, aLayer, aPreview)
{
}

// ---------------------------------------------------------------- properties

std::int64_t TKVNBaseEllipse::BaseCenterX() const
{
  const TZORPto p1 = GetPoint(1);
  // Point 1 plus half the difference stays in integers and truncates towards point 1: 10 and 15
  // give 10 + 5 / 2 = 12, while 15 and 10 give 15 - 2 = 13.
  return p1.bX + (GetPoint(2).bX - p1.bX) / 2;
}

std::int64_t TKVNBaseEllipse::BaseCenterY() const
{
  const TZORPto p1 = GetPoint(1);
  return p1.bY + (GetPoint(2).bY - p1.bY) / 2;
}

float TKVNBaseEllipse::RadioX() const
{
  // Floating-point half of the extent, signed by the order of the points: it is negative when
  // point 2 lies left of point 1.
  return (GetPointX(2) - GetPointX(1)) / 2;
}

float TKVNBaseEllipse::RadioY() const
{
  return (GetPointY(2) - GetPointY(1)) / 2;
}

void TKVNBaseEllipse::SetRadio(bool aX, float aValue)
{
  // The command has to be added while the points still hold the old box, so it comes before the
  // radius field and the points change.
  TKVNElePosCmd::AddCommand(*this, 0);
  (aX ? fBaseRadioX : fBaseRadioY) = num::ClampToInt32(ZOLab().SetVal(aValue, false));
  const std::int64_t rx = fBaseRadioX;
  const std::int64_t ry = fBaseRadioY;
  // Both corners are rebuilt from the cached centre and radii, on the untouched axis too. Centre
  // 100 with radius 30 gives 70 and 130, so the centre stays where it was.
  AssignPoints({{fBaseX - rx, fBaseY - ry}, {fBaseX + rx, fBaseY + ry}});
  // The points are now the new truth, and this brings the bounds and the cached fields back in
  // line with them.
  CalcBounds();
}

void TKVNBaseEllipse::SetRadioX(float aValue)
{
  SetRadio(true, aValue);
}

void TKVNBaseEllipse::SetRadioY(float aValue)
{
  SetRadio(false, aValue);
}

float TKVNBaseEllipse::GetCenterX()
{
  const float x1 = GetPointX(1);
  return x1 + (GetPointX(2) - x1) / 2;
}

float TKVNBaseEllipse::GetCenterY()
{
  const float y1 = GetPointY(1);
  return y1 + (GetPointY(2) - y1) / 2;
}

void TKVNBaseEllipse::SetCenter(bool aX, float aValue)
{
  // The helper gets the cached centre and radius of the chosen axis, and the bounds follow only
  // when it returns true. The qualified call below runs the base class's bounds step alone,
  // without the derivation in this class's CalcBounds.
  if (geoitem::SetRoundCentre(*this, aX, aValue, aX ? fBaseX : fBaseY, aX ? fBaseRadioX : fBaseRadioY))
    TKVNBaseItem::CalcBounds();
}

void TKVNBaseEllipse::SetCenterX(float aValue)
{
  SetCenter(true, aValue);
}

void TKVNBaseEllipse::SetCenterY(float aValue)
{
  SetCenter(false, aValue);
}

// ---------------------------------------------------------------- geometry

void TKVNBaseEllipse::CalcBounds()
{
  TKVNBaseItem::CalcBounds();
  const TZORPto p1 = GetPoint(1);
  const TZORPto p2 = GetPoint(2);
  fBaseX = BaseCenterX();
  fBaseY = BaseCenterY();
  // The difference is halved in 64 bits and then clamped, so an extent too large for the 32-bit
  // field saturates instead of wrapping. A box from 0 to 7 gives centre 3 and radius 3.
  fBaseRadioX = num::ClampToInt32((p2.bX - p1.bX) / 2);
  fBaseRadioY = num::ClampToInt32((p2.bY - p1.bY) / 2);
}

bool TKVNBaseEllipse::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  // The base test comes first and can only reject; a point that passes it still has to meet the
  // ellipse itself.
  if (!TKVN2DItem::HitTest(aGap, aInside, X, Y)) return false;
  // A fully transparent fill falls through to the outline test, so its interior does not count as
  // a hit. The filled test takes no aGap, so the gap matters only for the outline.
  if (fFill && BackAlpha() != 0) return TDraw2D::PointInEllipse(fBaseX, fBaseY, fBaseRadioX, fBaseRadioY, X, Y);
  return TDraw2D::PointOnEllipse(fBaseX, fBaseY, fBaseRadioX, fBaseRadioY, X, Y, aGap);
}

bool TKVNBaseEllipse::InRect(const TZORRect& aRect, bool aIntersect)
{
  // Without aIntersect the base class decides from the box. With it the curve has to be tested,
  // because the corners of the box lie outside the ellipse and a rectangle touching only such a
  // corner must not select it.
  if (!aIntersect) return TKVN2DItem::InRect(aRect, aIntersect);
  return TDraw2D::EllipseIntersectsRect(fBaseX, fBaseY, fBaseRadioX, fBaseRadioY, aRect);
}

bool TKVNBaseEllipse::SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef)
{
  // Both conditions are checked before aRef is written, so a false result leaves the caller's
  // reference as it was.
  if (aSnap != TZORSnap::snCenter || !geoitem::NearCentre(fBaseX, fBaseY, aGap, X, Y)) return false;
  aRef.bX = fBaseX;
  aRef.bY = fBaseY;
  aRef.FindRef(TZORefType::rtyCircle);
  return true;
}

TZORBase TKVNBaseEllipse::CenterPoint()
{
  return {fBaseX, fBaseY};
}

void TKVNBaseEllipse::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // The intersection only narrows the caller's sets: a row already missing from them is not
  // brought back by being listed here.
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iy2D, iyBack, iyBorder, iyRadio, iyCenter};
  aProps &= TZORInpectorTypes{TZORInsType::iyLine};
}

// ---------------------------------------------------------------- records

void TKVNBaseEllipse::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                    TJSONValue& jA)
{
  using enum TZORInsTypeBase;
  // The base rows go in first, so the NotPropExists checks below also see them and do not add a
  // centre or radius row twice.
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  if (aPropsBase.Contains(iyBorder) && aProps.Contains(TZORInsType::iyLine))
    TJSONUtils::AddPropLine(jA, fLineType, 1);
  const TKVNMeasure& m = *ZOLab().Measure();
  if (aPropsBase.Contains(iyCenter) && TJSONUtils::NotPropExists(jA, 1, Ord(iyCenter)))
    TJSONUtils::AddPropCenter(jA, GetCenterX(), GetCenterY(), m.GetSize(TZORMeasureType::mtLabelWidth, false),
                              m.GetSize(TZORMeasureType::mtLabelHeight, false), 1, 2, DrawScale(), Units());
  // The 2 and 3 passed here are the positions ApplyKindProp tests for the X and Y radius, so they
  // have to change together.
  if (aPropsBase.Contains(iyRadio) && TJSONUtils::NotPropExists(jA, 1, Ord(iyRadio)))
    TJSONUtils::AddPropRadios(jA, RadioX(), RadioY(), LabelWidth(), LabelHeight(), 2, 3, DrawScale(), Units());
}

// ---------------------------------------------------------------- SVG

void TKVNBaseEllipse::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                               bool attrID)
{
  // Only the fill flag counts here, not the alpha of the back colour: a filled ellipse with a
  // transparent colour still writes its element.
  if (!fFill && fPenWidth <= 0) return;
  QString id;
  SvgIdAttribute(attrID, id);
  // Centre and radii share this conversion, from base units to millimetres and then to the
  // export's scale, so they cannot drift apart.
  const auto coord = [&](std::int64_t aValue) { return SvgCoord(ExportType, ValueMM(aValue), Factor); };
  // The text handed over ends inside the ry value with its quote still open; the helper continues
  // from there with the paint attributes.
  svg << geoitem::SvgRoundShape(QStringLiteral("<ellipse") + id,
                                QStringLiteral(" cx=\"") + coord(fBaseX) + QStringLiteral("\" cy=\"") + coord(fBaseY) +
                                    QStringLiteral("\" rx=\"") + coord(fBaseRadioX) + QStringLiteral("\" ry=\"") +
                                    coord(fBaseRadioY),
                                fFill, fBackColor, fColor, GetPenWidth(), fLineType, false);
}

void TKVNBaseEllipse::ApplyKindProp(TKVNPropEdit& aEdit)
{
  if (aEdit.Is(TZORInsTypeBase::iyRadio, TZORInsProp::ipFloat, 2)) {
    SetRadioX(aEdit.ReqExt());
    // The radius is read back from the points rather than echoed, so the inspector shows what was
    // stored after conversion to whole base units.
    aEdit.Ext(RadioX());
  } else if (aEdit.Is(TZORInsTypeBase::iyRadio, TZORInsProp::ipFloat, 3)) {
    SetRadioY(aEdit.ReqExt());
    aEdit.Ext(RadioY());
  }
}

// ---------------------------------------------------------------- kind behaviour

bool TKVNBaseEllipse::CrossShape(TCrossShape& aShape) const
{
  return crossshape::Round(*this, true, aShape);
}

void TKVNBaseEllipse::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  aGrips.AddRound(*this, aSingle, TZORSelType::stCenter, true);
}

void TKVNBaseEllipse::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  aGrips.AddRound(*this, aSingle, TZORSelType::stCenter, true);
}

std::int32_t TKVNBaseEllipse::NumKeyPoints() const
{
  // This is the number of compass points GetKeyPoint can be asked for, so the two belong together.
  return 4;
}

void TKVNBaseEllipse::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  kindgeo::CompassKey(*this, aIndex, aPto);
}

void TKVNBaseEllipse::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::TwoPointRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBaseEllipse::AxisFlags() const
{
  return 3;
}
