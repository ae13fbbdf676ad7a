/*
 * Describes a circle by the two opposite corners of its box and keeps the centre and radius
 * derived from them in fBaseX, fBaseY and fBaseRadio. CalcBounds refreshes these three from the
 * points, and hit testing, snapping and SVG output read them instead of the points. Setting the
 * radius goes the other way and rebuilds both corners around the cached centre. Code that moves
 * the points must therefore bring the cached values up to date before they are used again.
 */
#include "items/geometry/circle.h"

#include "document/base_label.h"
#include "document/crossings.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/measure.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"
#include "foundation/draw2d.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/svg_writer.h"
#include "items/geometry/item_helpers.h"

#include <cmath>
#include <cstdlib>

TKVNBaseCircle::TKVNBaseCircle(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNLined<TKVN2DItem>(aOwner, TZORItemType::itCircle, aPreview)
{
}

TKVNBaseCircle::TKVNBaseCircle(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNLined<TKVN2DItem>(aOwner, TZORItemType::itCircle, aLayer, aPreview)
{
}

// ---------------------------------------------------------------- properties

float TKVNBaseCircle::GetRadio()
{
  // Taken from the horizontal distance alone; the box is expected to be square.
  return (GetPointX(2) - GetPointX(1)) / 2;
}

std::int32_t TKVNBaseCircle::GetBaseRadio()
{
  // Whole-number division drops a half: x values 10 and 15 give 2.
  return num::ClampToInt32((GetPoint(2).bX - GetPoint(1).bX) / 2);
}

void TKVNBaseCircle::SetBaseRadio(std::int32_t aValue)
{
  // An unchanged radius leaves no undo command behind.
  if (aValue == fBaseRadio) return;
  // Added while the item still holds its old radius and points.
  TKVNBaseValueCmd::AddCommand(*this, 2);
  fBaseRadio = aValue;
  const std::int64_t r = aValue;
  // The centre stays put: centre 5000, 5000 with radius 2000 gives the corners 3000, 3000 and
  // 7000, 7000.
  AssignPoints({{fBaseX - r, fBaseY - r}, {fBaseX + r, fBaseY + r}});
}

void TKVNBaseCircle::SetRadio(float aValue)
{
  // Goes through SetBaseRadio, so this change gets its undo command too.
  SetBaseRadio(num::ClampToInt32(ZOLab().SetVal(aValue, false)));
}

float TKVNBaseCircle::GetCenterX()
{
  return geoitem::PointsMid(*this, true);
}

float TKVNBaseCircle::GetCenterY()
{
  return geoitem::PointsMid(*this, false);
}

std::int64_t TKVNBaseCircle::GetBaseCenterX()
{
  return geoitem::BasePointsMid(*this, true);
}

std::int64_t TKVNBaseCircle::GetBaseCenterY()
{
  return geoitem::BasePointsMid(*this, false);
}

// Moves the centre along one axis, using the cached coordinate of that axis. When the helper
// returns true the base class's CalcBounds runs, not the override, so the cached centre and radius
// are not derived again from the points here.
void TKVNBaseCircle::SetCenter(bool aX, float aValue)
{
  // Items live in the drawing's frame, so the label counts with the drawing
  // scale, as for every other clamp of a move.
  if (geoitem::SetRoundCentre(*this, aX, aValue, aX ? fBaseX : fBaseY, fBaseRadio)) TKVNBaseItem::CalcBounds();
}

void TKVNBaseCircle::SetCenterX(float aValue)
{
  SetCenter(true, aValue);
}

void TKVNBaseCircle::SetCenterY(float aValue)
{
  SetCenter(false, aValue);
}

// ---------------------------------------------------------------- geometry

void TKVNBaseCircle::CalcBounds()
{
  // The base bounds come first, then the cached values, which are read from the points and not
  // from the bounds.
  TKVNBaseItem::CalcBounds();
  fBaseX = GetBaseCenterX();
  fBaseY = GetBaseCenterY();
  fBaseRadio = GetBaseRadio();
}

bool TKVNBaseCircle::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  if (!TKVN2DItem::HitTest(aGap, aInside, X, Y)) return false;
  // A fill whose colour is fully transparent counts as no fill, so such a circle is hit like an
  // open one.
  return geoitem::RoundHit(fFill && BackAlpha() != 0, fBaseX, fBaseY, fBaseRadio, aGap, X, Y);
}

bool TKVNBaseCircle::InRect(const TZORRect& aRect, bool aIntersect)
{
  if (!TKVN2DItem::InRect(aRect, aIntersect)) return false;
  // For enclosure the answer for the box is enough. For touching it is not: with centre 0, 0 and
  // radius 100, a rectangle from 90, 90 to 100, 100 meets the box but not the circle, as its
  // nearest corner is about 127 away.
  return !aIntersect || TDraw2D::EllipseIntersectsRect(fBaseX, fBaseY, fBaseRadio, fBaseRadio, aRect);
}

bool TKVNBaseCircle::SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef)
{
  // Stores the point before FindRef is called and returns true, so that the cases below can return
  // its result directly.
  const auto found = [&aRef](std::int64_t aX, std::int64_t aY) {
    aRef.bX = aX;
    aRef.bY = aY;
    aRef.FindRef(TZORefType::rtyCircle);
    return true;
  };
  const auto onCircle = [this](double aAngle) {
    const long double r = fBaseRadio;
    return TZORPto{num::Round(fBaseX + r * std::cos(static_cast<long double>(aAngle))),
                   num::Round(fBaseY + r * std::sin(static_cast<long double>(aAngle)))};
  };
  const auto dist = [](long double dx, long double dy) { return std::sqrt(dx * dx + dy * dy); };
  switch (aSnap) {
    // The reference is written only after the centre has been found near enough.
    case TZORSnap::snCenter: return geoitem::NearCentre(fBaseX, fBaseY, aGap, X, Y) && found(fBaseX, fBaseY);
    case TZORSnap::snTangent: {
      // A circle without a radius has no tangent, and the steps below need r above zero.
      if (fBaseRadio <= 0) return false;
      const long double r = fBaseRadio;
      const long double d = dist(static_cast<long double>(X) - fBaseX, static_cast<long double>(Y) - fBaseY);
      // The cursor must be within aGap of the outline, on either side of it.
      if (std::abs(d - r) > aGap) return false;
      // -1, -1 stands for no starting point; the snap is then the point of the circle in the
      // cursor's direction.
      if (aRef.lbX == -1 && aRef.lbY == -1) {
        const TZORPto p = onCircle(std::atan2(static_cast<double>(Y - fBaseY), static_cast<double>(X - fBaseX)));
        return found(p.bX, p.bY);
      }
      const long double m =
          dist(static_cast<long double>(aRef.lbX) - fBaseX, static_cast<long double>(aRef.lbY) - fBaseY);
      // No tangent with a separate touching point starts on or inside the circle. This also keeps
      // r / m below 1 for the arc cosine.
      if (r >= m) return false;
      const double b =
          std::atan2(static_cast<double>(aRef.lbY - fBaseY), static_cast<double>(aRef.lbX - fBaseX));
      // The radius meets the tangent at a right angle, so the angle at the centre has the cosine r
      // / m. With r = 50 and m = 100 it is 60 degrees, and the two touching points lie 60 degrees
      // to either side of the starting point's direction.
      const double alpha = static_cast<double>(std::acos(r / m));
      const TZORPto t1 = onCircle(b + alpha);
      const TZORPto t2 = onCircle(b - alpha);
      const long double d1 = dist(static_cast<long double>(t1.bX) - X, static_cast<long double>(t1.bY) - Y);
      const long double d2 = dist(static_cast<long double>(t2.bX) - X, static_cast<long double>(t2.bY) - Y);
      // The touching point nearer the cursor wins; a tie goes to the first.
      const TZORPto& t = d2 < d1 ? t2 : t1;
      return found(t.bX, t.bY);
    }
    default: return false;
  }
}

TZORBase TKVNBaseCircle::CenterPoint()
{
  return {fBaseX, fBaseY};
}

void TKVNBaseCircle::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // Centre and radius take the place of the point and size entries, which would let the box stop
  // being square.
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iy2D, iyBack, iyBorder, iyRadio, iyCenter};
  aProps &= TZORInpectorTypes{TZORInsType::iyLine};
}

// ---------------------------------------------------------------- records

void TKVNBaseCircle::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                   TJSONValue& jA)
{
  using enum TZORInsTypeBase;
  TKVN2DItem::JsonInspector(aPropsBase, aProps, jA);
  if (aPropsBase.Contains(iyBorder) && aProps.Contains(TZORInsType::iyLine))
    TJSONUtils::AddPropLine(jA, fLineType, 1);
  const TKVNMeasure& m = *ZOLab().Measure();
  const std::int64_t w = m.GetSize(TZORMeasureType::mtLabelWidth, false);
  const std::int64_t h = m.GetSize(TZORMeasureType::mtLabelHeight, false);
  // The entry is added only if the list does not hold it yet.
  if (aPropsBase.Contains(iyCenter) && TJSONUtils::NotPropExists(jA, 1, Ord(iyCenter)))
    TJSONUtils::AddPropCenter(jA, GetCenterX(), GetCenterY(), w, h, 1, 2, DrawScale(), Units());
  // The upper value is half the longer side of the label: 100 by 60 gives 50.
  if (aPropsBase.Contains(iyRadio) && TJSONUtils::NotPropExists(jA, 1, Ord(iyRadio)))
    TJSONUtils::AddPropRadio(jA, 0, std::max(w / 2, h / 2), GetRadio(), 1, DrawScale(), iyRadio, Units());
}

// ---------------------------------------------------------------- SVG

void TKVNBaseCircle::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                              bool attrID)
{
  // With neither fill nor pen there is nothing to see, so no element is written.
  if (!fFill && fPenWidth <= 0) return;
  QString id;
  SvgIdAttribute(attrID, id);
  const auto coord = [&](std::int64_t aValue) { return SvgCoord(ExportType, ValueMM(aValue), Factor); };
  // The attribute text ends right after the radius with its quote still open, so the helper has to
  // close it.
  svg << geoitem::SvgRoundShape(QStringLiteral("<circle") + id,
                                QStringLiteral(" cx=\"") + coord(fBaseX) + QStringLiteral("\" cy=\"") + coord(fBaseY) +
                                    QStringLiteral("\" r=\"") + coord(fBaseRadio),
                                fFill, fBackColor, fColor, GetPenWidth(), fLineType, true);
}

// ---------------------------------------------------------------- kind behaviour

bool TKVNBaseCircle::CrossShape(TCrossShape& aShape) const
{
  return crossshape::Round(*this, false, aShape);
}

void TKVNBaseCircle::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  aGrips.AddRound(*this, aSingle, TZORSelType::stCenterCircle, false);
}

void TKVNBaseCircle::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  // Differs from AddGrips in the type of the centre grip alone.
  aGrips.AddRound(*this, aSingle, TZORSelType::stCenter, false);
}

std::int32_t TKVNBaseCircle::NumKeyPoints() const
{
  // Has to agree with the indexes that GetKeyPoint passes on to CompassKey.
  return 4;
}

void TKVNBaseCircle::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  kindgeo::CompassKey(*this, aIndex, aPto);
}

void TKVNBaseCircle::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::TwoPointRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBaseCircle::AxisFlags() const
{
  return 3;
}
