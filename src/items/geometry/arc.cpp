/*
 * Models a circular arc held in two forms at once: three points plus a computed middle one, and a
 * circle with two angles and a direction. CalcFromPoints derives the circle from the points,
 * CalcArcPoints the points from the circle. The base class holds the square around the circle as
 * points 1 and 2, and CalcBounds takes centre and radius back from it, so a square moved by the
 * base carries the arc along. fCalcPoints marks the arc points as stale, to be rebuilt from the
 * angles at the next CalcBounds. Angles are in radians, 0 toward larger X and growing toward
 * larger Y.
 */
#include "items/geometry/arc.h"

#include "document/base_label.h"
#include "document/crossings.h"
#include "document/grip_writer.h"
#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/draw2d.h"
#include "foundation/edge_clamp.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/svg_writer.h"
#include "foundation/units.h"
#include "items/geometry/item_helpers.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The reach is a square with its edges included, not a circle: with a gap of 5, a position 5 off
// on both axes still counts, though it is about 7 away.
bool Near(const TZORPto& aPoint, std::int32_t aGap, std::int64_t X, std::int64_t Y)
{
  return aPoint.bX - aGap <= X && X <= aPoint.bX + aGap && aPoint.bY - aGap <= Y && Y <= aPoint.bY + aGap;
}

// Answers true so that a snap branch can chain it behind a test with &&, filling aRef only when
// the test holds.
bool Found(const TZORPto& aPoint, TZORRef& aRef, TZORefType aType)
{
  aRef.bX = aPoint.bX;
  aRef.bY = aPoint.bY;
  aRef.FindRef(aType);
  return true;
}

long double Dist(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  // Converted before subtracting and squaring, as 64-bit integers could overflow in both steps.
  const long double dx = static_cast<long double>(x1) - x2;
  const long double dy = static_cast<long double>(y1) - y2;
  return std::sqrt(dx * dx + dy * dy);
}

// Angles are kept within a turn or two; a stored one far beyond (or no
// number at all) is a corrupt record, which would also not survive the
// rounding of the JSON form.
bool SaneAngle(double aAngle)
{
  return std::isfinite(aAngle) && std::abs(aAngle) <= 1e6;
}

// The circle and angles of the arc through three points, or false when they
// give none. The circle comes in 64 bits saturated at their ends, so a
// circle beyond the drawing range is seen as such; within it, the corners
// of its square (centre less and plus the radius) cannot overflow.
struct TArcThrough {
  std::int64_t cx = 0, cy = 0, r = 0;
  double start = 0, end = 0, sweep = 0;
  // True when the arc runs from start to end toward growing angles.
  bool clockWise = false;
};

bool ArcThrough(const TZORPto& a, const TZORPto& b, const TZORPto& c, TArcThrough& aArc)
{
  TArcThrough t;
  if (!TDraw2D::ArcThreePoints(a.bX, a.bY, b.bX, b.bY, c.bX, c.bY, t.cx, t.cy, t.r, t.start, t.end, t.sweep,
                               t.clockWise))
    return false;
  // Must stay ahead of the corner sums: with a centre saturated at the top of 64 bits, adding the
  // radius would overflow.
  if (t.r <= 0 || !IsValidCoordinate(t.cx) || !IsValidCoordinate(t.cy) || !IsValidCoordinate(t.r)) return false;
  // A valid centre and radius can still put a corner outside the range, and the corners are stored
  // as the item's base points.
  for (const std::int64_t v : {t.cx - t.r, t.cx + t.r, t.cy - t.r, t.cy + t.r})
    if (!IsValidCoordinate(v)) return false;
  aArc = t;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- construction

TKVNBaseArc::TKVNBaseArc(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNLined<TKVNBaseItem>(aOwner, TZORItemType::itArc, aPreview), TKVNTermEnds(static_cast<TKVNBaseItem&>(*this))
{
  InitTerminators();
}

TKVNBaseArc::TKVNBaseArc(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview)
    : TKVNLined<TKVNBaseItem>(aOwner, TZORItemType::itArc, aLayer, aPreview), TKVNTermEnds(static_cast<TKVNBaseItem&>(*this))
{
  InitTerminators();
}

TKVNBaseArc::TKVNBaseArc(TKVNBaseLabel& aOwner, std::int64_t aCX, std::int64_t aCY, std::int64_t aRadius,
                         float aStartAngle, float aEndAngle, bool aPreview)
    : TKVNBaseArc(aOwner, aPreview)
{
  fBaseX = aCX;
  fBaseY = aCY;
  fBaseRadio = aRadius;
  fStartAngle = aStartAngle;
  fEndAngle = aEndAngle;
  CalcArcPoints();
}

TKVNBaseArc::TKVNBaseArc(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                         std::int64_t x3, std::int64_t y3, bool aPreview)
    : TKVNBaseArc(aOwner, aPreview)
{
  fArcPoints[0] = {x1, y1};
  fArcPoints[1] = {x2, y2};
  fArcPoints[2] = {x3, y3};
  // Three points that do have a circle fail as well when it leaves the drawing range, so a nearly
  // straight triple can end here too.
  if (!CalcFromPoints())
    throw EZORError(QStringLiteral("An arc needs three points that do not lie on one line."));
}

bool TKVNBaseArc::HasCircle(const TZORPto& aP1, const TZORPto& aP2, const TZORPto& aP3)
{
  // The same test CalcFromPoints applies, run on a scratch result: points accepted here are
  // accepted by SetArcThrough, and the arc itself stays as it is.
  TArcThrough t;
  return ArcThrough(aP1, aP2, aP3, t);
}

bool TKVNBaseArc::SetArcThrough(const TZORPto& aP1, const TZORPto& aP2, const TZORPto& aP3)
{
  // Three points are enough to undo a refusal, because the fourth is computed only once a circle
  // has been found.
  const std::array<TZORPto, 3> kept{fArcPoints[0], fArcPoints[1], fArcPoints[2]};
  fArcPoints[0] = aP1;
  fArcPoints[1] = aP2;
  fArcPoints[2] = aP3;
  if (CalcFromPoints()) return true;
  for (std::size_t k = 0; k < 3; ++k) fArcPoints[k] = kept[k];
  return false;
}

// ---------------------------------------------------------------- properties

std::int64_t TKVNBaseArc::BaseCenterX() const
{
  const TZORPto p1 = GetPoint(1);
  // Corners at 100 and 500 give 100 + 400 / 2 = 300. CalcFromPoints sets the corners to the centre
  // less and plus the radius, so the side is even and the half is exact.
  return p1.bX + (GetPoint(2).bX - p1.bX) / 2;
}

std::int64_t TKVNBaseArc::BaseCenterY() const
{
  const TZORPto p1 = GetPoint(1);
  return p1.bY + (GetPoint(2).bY - p1.bY) / 2;
}

std::int64_t TKVNBaseArc::BaseRadio() const
{
  return (GetPoint(2).bX - GetPoint(1).bX) / 2;
}

TZORPto TKVNBaseArc::GetPto(std::int32_t aIndex) const
{
  // Indexes count from 1. The computed middle, index 4, is left to GetArcPoint; an index outside
  // the range gives a default point.
  return aIndex >= 1 && aIndex <= 3 ? fArcPoints[static_cast<std::size_t>(aIndex - 1)] : TZORPto{};
}

TZORPto TKVNBaseArc::GetArcPoint(std::int32_t aIndex) const
{
  return aIndex >= 1 && aIndex <= 4 ? fArcPoints[static_cast<std::size_t>(aIndex - 1)] : TZORPto{};
}

float TKVNBaseArc::GetPtoMMX(std::int32_t aIndex) const
{
  return aIndex >= 1 && aIndex <= 4 ? BaseToMM(GetArcPoint(aIndex).bX) : 0;
}

float TKVNBaseArc::GetPtoMMY(std::int32_t aIndex) const
{
  return aIndex >= 1 && aIndex <= 4 ? BaseToMM(GetArcPoint(aIndex).bY) : 0;
}

float TKVNBaseArc::GetPX(std::int32_t aIndex) const
{
  return aIndex >= 1 && aIndex <= 4 ? GetArcPoint(aIndex).GetX(Units()) : 0;
}

float TKVNBaseArc::GetPY(std::int32_t aIndex) const
{
  return aIndex >= 1 && aIndex <= 4 ? GetArcPoint(aIndex).GetY(Units()) : 0;
}

bool TKVNBaseArc::MoveArcPoint(std::int32_t aIndex, const TZORPto& aValue)
{
  // The middle point, index 4, is refused because it follows from the other three and cannot be
  // set by itself.
  if (aIndex < 1 || aIndex > 3) return false;
  TZORPto& point = fArcPoints[static_cast<std::size_t>(aIndex - 1)];
  const TZORPto old = point;
  point = aValue;
  if (CalcFromPoints()) return true;
  point = old;
  return false;
}

bool TKVNBaseArc::SetPX(std::int32_t aIndex, float aValue)
{
  // For an index outside 1 to 3 this is a default point, which MoveArcPoint then refuses with the
  // index.
  TZORPto p = GetPto(aIndex);
  p.SetX(aValue, Units());
  return MoveArcPoint(aIndex, p);
}

bool TKVNBaseArc::SetPY(std::int32_t aIndex, float aValue)
{
  TZORPto p = GetPto(aIndex);
  p.SetY(aValue, Units());
  return MoveArcPoint(aIndex, p);
}

bool TKVNBaseArc::MoveBasePoint(std::int32_t aIndex, std::int64_t aValX, std::int64_t aValY)
{
  if (!MoveArcPoint(aIndex, {aValX, aValY})) return false;
  // If fCalcPoints is still set, this also rebuilds the points from the angles, which puts point 2
  // at the middle of the arc wherever on it the point was dropped.
  CalcBounds();
  return true;
}

// ---------------------------------------------------------------- the two forms

bool TKVNBaseArc::ContainsAngle(double aAngle) const
{
  // The angle asked for may come from atan2, which answers from -pi to pi, and stored angles may
  // exceed a turn, so the three are brought to one range before they are compared.
  return TDraw2D::ArcContainsAngle(TDraw2D::NormalizeAngle(fStartAngle), TDraw2D::NormalizeAngle(fEndAngle),
                                   TDraw2D::NormalizeAngle(aAngle), fClockWise);
}

double TKVNBaseArc::MiddleAngle() const
{
  // Half the sum is the middle of the clockwise arc, with a turn added when the end does not lie
  // past the start; the anticlockwise middle is opposite. From 350 to 10 degrees clockwise: (350 +
  // 10 + 360) / 2 = 360, the direction of 0; anticlockwise: 360 + 180, the direction of 180. Equal
  // angles count as a full turn.
  const double b = fStartAngle >= fEndAngle ? (fStartAngle + fEndAngle + 2 * kPi) / 2 : (fStartAngle + fEndAngle) / 2;
  return fClockWise ? TDraw2D::NormalizeAngle(b) : TDraw2D::NormalizeAngle(b + kPi);
}

TZORPto TKVNBaseArc::CirclePoint(double aAngle) const
{
  const long double r = static_cast<long double>(fBaseRadio);
  return {num::Round(std::cos(static_cast<long double>(aAngle)) * r + fBaseX),
          num::Round(std::sin(static_cast<long double>(aAngle)) * r + fBaseY)};
}

bool TKVNBaseArc::CalcFromPoints()
{
  TArcThrough t;
  // Nothing is written before this check passes. MoveArcPoint and SetArcThrough rely on that:
  // putting the points back is all they need to undo a refused change.
  if (!ArcThrough(fArcPoints[0], fArcPoints[1], fArcPoints[2], t)) return false;
  fBaseX = t.cx;
  fBaseY = t.cy;
  fBaseRadio = t.r;
  fStartAngle = t.start;
  fEndAngle = t.end;
  fSweepAngle = t.sweep;
  fClockWise = t.clockWise;
  // The square has to follow the new circle, because the next CalcBounds reads centre and radius
  // back from it and would otherwise return to the old circle.
  SetBase(1, t.cx - t.r, t.cy - t.r);
  SetBase(2, t.cx + t.r, t.cy + t.r);
  // Needs the circle, angles and direction set above. Point 2 stays where the caller put it, which
  // need not be the middle.
  fArcPoints[3] = CirclePoint(MiddleAngle());
  ArcBounds();
  return true;
}

void TKVNBaseArc::CalcArcPoints()
{
  const double middle = MiddleAngle();
  fArcPoints[0] = CirclePoint(fStartAngle);
  // Point 2 moves to the middle: the curve keeps its shape, but the place the point had on it is
  // lost.
  fArcPoints[1] = CirclePoint(middle);
  fArcPoints[2] = CirclePoint(fEndAngle);
  fArcPoints[3] = fArcPoints[1];
  fCalcPoints = false;
}

void TKVNBaseArc::ArcBounds()
{
  const TZORPto& s = fArcPoints[0];
  const TZORPto& e = fArcPoints[2];
  const TZORPto& m = fArcPoints[3];
  // The box spans both ends and the middle, not the whole curve. With radius 100 around 0,
  // clockwise from 0 to 270 degrees, the middle lies at (-71, 71), so the box starts at X -71
  // while the curve reaches -100. GetExtent covers such bulges.
  fBoundsRect = TZORRect::Create(std::min({s.bX, e.bX, m.bX}), std::min({s.bY, e.bY, m.bY}),
                                 std::max({s.bX, e.bX, m.bX}), std::max({s.bY, e.bY, m.bY}));
}

void TKVNBaseArc::CalcBounds()
{
  // The circle comes first, since CalcArcPoints computes the points from these three fields.
  fBaseX = BaseCenterX();
  fBaseY = BaseCenterY();
  fBaseRadio = BaseRadio();
  if (fCalcPoints) CalcArcPoints();
  ArcBounds();
}

void TKVNBaseArc::PointsChanged()
{
  fCalcPoints = true;
  CalcBounds();
}

// ---------------------------------------------------------------- hit, band, snaps

bool TKVNBaseArc::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  // The position must lie in a ring, one gap to either side of the circle, and then at an angle
  // the arc covers. Past an end, the gap becomes an angle: with gap 2 and radius 300, (2 + 1) /
  // 300 = 0.01 radians, about 3 units along the circle.
  const std::int64_t gap = std::max<std::int64_t>(aGap, 2);
  const long double d = Dist(X, Y, fBaseX, fBaseY);
  const long double r = std::abs(static_cast<long double>(fBaseRadio));
  if (r - gap > d || d > r + gap) return false;
  const double a = std::atan2(static_cast<double>(Y - fBaseY), static_cast<double>(X - fBaseX));
  if (ContainsAngle(a)) return true;
  // Just past an end still counts.
  const double allowance = fBaseRadio > 0 ? static_cast<double>(gap + 1) / static_cast<double>(fBaseRadio) : 0.03;
  const double na = TDraw2D::NormalizeAngle(a);
  return TDraw2D::AngleDiff(fStartAngle, na) <= allowance || TDraw2D::AngleDiff(fEndAngle, na) <= allowance;
}

bool TKVNBaseArc::InRect(const TZORRect& aRect, bool aIntersect)
{
  if (!aIntersect) return TKVNBaseItem::InRect(aRect, aIntersect);
  // The test takes the arc toward growing angles: an anticlockwise arc is
  // the same arc run from its end.
  const double from = fClockWise ? fStartAngle : fEndAngle;
  const double to = fClockWise ? fEndAngle : fStartAngle;
  return TDraw2D::ArcIntersectsRect(fBaseX, fBaseY, fBaseRadio, from, to, aRect);
}

bool TKVNBaseArc::SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef)
{
  switch (aSnap) {
    case TZORSnap::snMiddle:
      return Near(fArcPoints[3], aGap, X, Y) && Found(fArcPoints[3], aRef, TZORefType::rtyRect);
    case TZORSnap::snEnd:
      // The start is tried first and wins when both ends are within reach.
      if (Near(fArcPoints[0], aGap, X, Y)) return Found(fArcPoints[0], aRef, TZORefType::rtyRect);
      return Near(fArcPoints[2], aGap, X, Y) && Found(fArcPoints[2], aRef, TZORefType::rtyRect);
    case TZORSnap::snTangent: {
      if (fBaseRadio <= 0) return false;
      const long double r = static_cast<long double>(fBaseRadio);
      if (std::abs(Dist(X, Y, fBaseX, fBaseY) - r) > aGap) return false;
      // With both at -1 there is no point to draw a tangent from, and the snap takes the circle
      // point in the direction of the position, if the arc covers it.
      if (aRef.lbX == -1 && aRef.lbY == -1) {
        const double a = std::atan2(static_cast<double>(Y - fBaseY), static_cast<double>(X - fBaseX));
        return ContainsAngle(a) && Found(CirclePoint(a), aRef, TZORefType::rtyCircle);
      }
      const long double m = Dist(aRef.lbX, aRef.lbY, fBaseX, fBaseY);
      // No two tangents leave a point on or inside the circle; this also keeps r / m below 1 for
      // the arc cosine.
      if (r >= m) return false;
      const double g = std::atan2(static_cast<double>(aRef.lbY - fBaseY), static_cast<double>(aRef.lbX - fBaseX));
      // The radius to a touching point meets the tangent at a right angle, so seen from the centre
      // that point lies acos(r / m) to either side of the outside point. A radius of 50 and a
      // distance of 100 give 60 degrees each way.
      const double alpha = static_cast<double>(std::acos(r / m));
      const double t1 = TDraw2D::NormalizeAngle(g + alpha);
      const double t2 = TDraw2D::NormalizeAngle(g - alpha);
      const bool on1 = ContainsAngle(t1);
      const bool on2 = ContainsAngle(t2);
      if (!on1 && !on2) return false;
      const TZORPto p1 = CirclePoint(t1);
      const TZORPto p2 = CirclePoint(t2);
      // When the arc holds both touching points, the one nearer to the position wins, the first on
      // a tie.
      if (on1 && on2)
        return Found(Dist(p1.bX, p1.bY, X, Y) > Dist(p2.bX, p2.bY, X, Y) ? p2 : p1, aRef, TZORefType::rtyCircle);
      return Found(on1 ? p1 : p2, aRef, TZORefType::rtyCircle);
    }
    default: return false;
  }
}

void TKVNBaseArc::GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY)
{
  const TZORPto s = CirclePoint(fStartAngle);
  const TZORPto e = CirclePoint(fEndAngle);
  WidenExtent(s.bX, s.bY, fFromType != TZORTermType::ttNone ? fSizeFrom : 0, aMinX, aMaxX, aMinY, aMaxY);
  WidenExtent(e.bX, e.bY, fToType != TZORTermType::ttNone ? fSizeTo : 0, aMinX, aMaxX, aMinY, aMaxY);
  // Between its ends, an arc can reach its largest or smallest X or Y only at a quarter angle.
  // Clockwise from 45 to 135 degrees it passes 90, whose point has the largest Y, above that of
  // both ends.
  for (const double q : {0.0, kPi / 2, kPi, 3 * kPi / 2})
    if (TDraw2D::ArcContainsAngle(fStartAngle, fEndAngle, q, fClockWise)) {
      const TZORPto p = CirclePoint(q);
      WidenExtent(p.bX, p.bY, 0, aMinX, aMaxX, aMinY, aMaxY);
    }
}

void TKVNBaseArc::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  // Key points 1 and 2 are the two ends, so 2 maps to the third arc point. Another index leaves
  // aPto as it was.
  if (aIndex == 1) aPto = fArcPoints[0];
  if (aIndex == 2) aPto = fArcPoints[2];
}

// ---------------------------------------------------------------- turns and moves

void TKVNBaseArc::RotateLeft()
{
  // The turn takes (x, y) to (y, height - x): a centre at (30, 10) with a label height of 100 goes
  // to (10, 70), and directions lose a quarter turn. The old X is kept because the next line
  // overwrites it.
  const std::int64_t cx = fBaseX;
  fBaseX = fBaseY;
  fBaseY = LabelHeight() - cx;
  fStartAngle = TDraw2D::NormalizeAngle(fStartAngle - kPi / 2);
  fEndAngle = TDraw2D::NormalizeAngle(fEndAngle - kPi / 2);
  // Set before the base turns the square, so that a recalculation there uses the turned angles
  // instead of the old points.
  fCalcPoints = true;
  TKVNBaseItem::RotateLeft();
}

void TKVNBaseArc::RotateRight()
{
  // The opposite turn takes (x, y) to (width - y, x): with a label width of 100, (30, 10) goes to
  // (90, 30), and directions gain a quarter turn.
  const std::int64_t cx = fBaseX;
  fBaseX = LabelWidth() - fBaseY;
  fBaseY = cx;
  fStartAngle = TDraw2D::NormalizeAngle(fStartAngle + kPi / 2);
  fEndAngle = TDraw2D::NormalizeAngle(fEndAngle + kPi / 2);
  fCalcPoints = true;
  TKVNBaseItem::RotateRight();
}

void TKVNBaseArc::CheckMove(float& dX, float& dY)
{
  const TKVNMeasure& m = *ZOLab().Measure();
  const float w = m.WidthUnits();
  const float h = m.HeightUnits();
  // One step runs through the three points in turn, so a limit found at one carries over to the
  // next.
  for (std::int32_t k = 1; k <= 3; ++k) {
    edge::HoldStep(GetPX(k), w, dX);
    edge::HoldStep(GetPY(k), h, dY);
  }
}

void TKVNBaseArc::CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt)
{
  const std::int64_t w = LabelWidth();
  const std::int64_t h = LabelHeight();
  for (std::size_t k = 0; k < 3; ++k) {
    edge::HoldStep(fArcPoints[k].bX, w, dX);
    edge::HoldStep(fArcPoints[k].bY, h, dY);
  }
  // The bulge of the arc beyond its three points, where it passes a quarter angle.
  const TZORPto p1 = GetPoint(1);
  const TZORPto p2 = GetPoint(2);
  // Angle 0 touches the right side of the square and pi the left; pi / 2 touches the side of
  // largest Y and 3 pi / 2 that of smallest. A side limits the step only if the arc passes there
  // and moves toward it, so the unused part of the circle may leave the label.
  if (dX != 0) {
    if (ContainsAngle(0) && dX > 0) edge::HoldStep(p2.bX, w, dX);
    if (ContainsAngle(kPi) && dX < 0) edge::HoldStep(p1.bX, w, dX);
  }
  if (dY != 0) {
    if (ContainsAngle(kPi / 2) && dY > 0) edge::HoldStep(p2.bY, h, dY);
    if (ContainsAngle(3 * kPi / 2) && dY < 0) edge::HoldStep(p1.bY, h, dY);
  }
}

void TKVNBaseArc::ResizeMove(TZORMoveOpt aOpt, bool aCalc, std::int64_t aDX, std::int64_t aDY, std::int64_t aX,
                             std::int64_t aY)
{
  const TZORPto before = GetPoint(1);
  // Passes false in place of aCalc: bounds computed now would pair the moved square with arc
  // points that have not moved yet.
  TKVNBaseItem::ResizeMove(aOpt, false, aDX, aDY, aX, aY);
  // The arc points follow the square by what it actually moved (a grid move
  // can differ from the step asked for).
  const TZORPto after = GetPoint(1);
  for (TZORPto& p : fArcPoints) p.BaseMove(after.bX - before.bX, after.bY - before.bY);
  if (aCalc) {
    // Cleared so that CalcBounds keeps the shifted points. Rebuilding them from the angles would
    // round the ends anew and pull point 2 to the middle.
    fCalcPoints = false;
    CalcBounds();
  }
  // Later changes of the square come without shifted arc points, so the next recalculation must
  // rebuild them.
  fCalcPoints = true;
}

void TKVNBaseArc::Move(float ax, float ay, TZORMoveOpt moveOP)
{
  fCalcPoints = true;
  TKVNBaseItem::Move(ax, ay, moveOP);
}

TZORBase TKVNBaseArc::CenterPoint()
{
  // The middle of the curve, not the centre of its circle.
  return {fArcPoints[3].bX, fArcPoints[3].bY};
}

void TKVNBaseArc::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iyBorder, iySize};
  aProps &= TZORInpectorTypes{TZORInsType::iyLine, TZORInsType::iyLink};
}

// ---------------------------------------------------------------- records

TJSONValue TKVNBaseArc::WriteJson()
{
  TJSONValue j = TKVNBaseItem::WriteJson();
  WriteTermJson(j);
  // The angles as they are: rounded to any number of decimals, they would
  // move the ends of a large arc on every save (at nine decimals, those of an
  // arc of two kilometres' radius by a micrometre), and the drawing range
  // holds arcs far larger.
  j["StartAngle"] = fStartAngle;
  j["EndAngle"] = fEndAngle;
  j["SweepAngle"] = fSweepAngle;
  j["ClockWise"] = fClockWise;
  j["LineType"] = Ord(fLineType);
  return j;
}

void TKVNBaseArc::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  using U = TJSONUtils;
  TKVNBaseItem::ReadJson(aVersion, aJson);
  ReadTermJson(aJson);
  // Refuses the record instead of clamping the angle, and names the key at fault.
  const auto angle = [&aJson](const char* aKey) {
    const double a = U::GetFloat(aJson, aKey);
    if (!SaneAngle(a))
      throw EZORReadError(QStringLiteral("The arc angle \"%1\" is out of range").arg(QLatin1String(aKey)));
    return a;
  };
  fStartAngle = angle("StartAngle");
  fEndAngle = angle("EndAngle");
  fSweepAngle = angle("SweepAngle");
  fClockWise = U::GetBool(aJson, "ClockWise");
  fLineType = geoitem::ReadLineType(aJson);
  // The arc points are not among the fields read here, so they are rebuilt from the square and the
  // angles, with point 2 at the middle.
  fCalcPoints = true;
  CalcBounds();
}

void TKVNBaseArc::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(fItemType));
  TKVNBaseItem::WriteData(bW);
  WriteTermData(bW);
  // ReadData takes these back in the same order and widths, so a change here needs the same change
  // there.
  bW.WriteDouble(fStartAngle);
  bW.WriteDouble(fEndAngle);
  bW.WriteDouble(fSweepAngle);
  bW.WriteBoolean(fClockWise);
  bW.WriteInt32(Ord(fLineType));
}

void TKVNBaseArc::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVNBaseItem::ReadData(aVersion, bR, aReadType);
  ReadTermData(bR);
  const auto angle = [&bR] {
    const double a = bR.ReadDouble();
    if (!SaneAngle(a)) bR.Fail(QStringLiteral("an arc angle is out of range"));
    return a;
  };
  fStartAngle = angle();
  fEndAngle = angle();
  fSweepAngle = angle();
  fClockWise = bR.ReadBoolean();
  fLineType = geoitem::ReadLineType(bR);
  if (aReadType == TZORReadType::rdPaste) geoitem::PlacePasted(*this);
  // Set after a pasted arc has been placed, so the points are built around its final square.
  fCalcPoints = true;
  CalcBounds();
}

void TKVNBaseArc::WriteExactState(TZORBinaryWriter& bW) const
{
  // Rebuilding from the angles would lose the place of point 2 on the arc and could round the ends
  // differently, so the points are kept as they are.
  for (const TZORPto& p : fArcPoints) {
    bW.WriteInt64(p.bX);
    bW.WriteInt64(p.bY);
  }
}

void TKVNBaseArc::ReadExactState(TZORBinaryReader& bR)
{
  // Read into a copy first: should a read throw, the arc keeps its present points.
  std::array<TZORPto, 4> points;
  for (TZORPto& p : points) {
    p.bX = bR.ReadInt64();
    p.bY = bR.ReadInt64();
  }
  // The points the arc had over the circle its record gave back: they stay
  // until the arc is moved, turned or read again.
  fArcPoints = points;
  fCalcPoints = false;
  // Calls ArcBounds instead of CalcBounds, as the circle is already in place and only the box
  // depends on the points.
  ArcBounds();
}

void TKVNBaseArc::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                TJSONValue& jA)
{
  TKVNBaseItem::JsonInspector(aPropsBase, aProps, jA);
  if (aPropsBase.Contains(TZORInsTypeBase::iyBorder) && aProps.Contains(TZORInsType::iyLine))
    TJSONUtils::AddPropLine(jA, fLineType, 1);
  TermInspector(aPropsBase, aProps, jA);
}

// ---------------------------------------------------------------- SVG

void TKVNBaseArc::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                           bool attrID)
{
  QString id;
  SvgIdAttribute(attrID, id);
  const auto coord = [&](float aValue) { return SvgCoord(ExportType, aValue, Factor); };
  // The circle points at the two angles, to the micrometre as the item
  // keeps every point (single-precision trigonometry would leave 0.00001 mm
  // residues in the numbers).
  const TZORPto start = CirclePoint(fStartAngle);
  const TZORPto end = CirclePoint(fEndAngle);
  const float sx = BaseToMM(start.bX), sy = BaseToMM(start.bY);
  const float ex = BaseToMM(end.bX), ey = BaseToMM(end.bY);
  const QString radius = coord(BaseToMM(fBaseRadio));
  // The flag follows the arc as it stands, also for an arc made from its
  // angles, whose stored sweep is 0.
  const bool large = TDraw2D::ArcSweep(fStartAngle, fEndAngle, fClockWise) > kPi;
  // The second flag is 1 for an arc drawn toward growing angles, which is what fClockWise means
  // here. Clockwise from 0 to 270 degrees sweeps 270, more than 180, and writes 1,1; anticlockwise
  // the same ends span 90 and write 0,0.
  svg << QStringLiteral("<path") + id + QStringLiteral(" d=\"M ") + coord(sx) + QLatin1Char(',') + coord(sy) +
             QStringLiteral(" A ") + radius + QLatin1Char(',') + radius + QStringLiteral(" 0 ") +
             (large ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char(',') +
             (fClockWise ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char(' ') + coord(ex) + QLatin1Char(',') +
             coord(ey) + QStringLiteral("\" ") + SvgStroke(fColor) + QStringLiteral(" fill=\"none\" stroke-width=\"") +
             SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed, GetPenWidth(), 1) + QLatin1Char('"') +
             SvgDashArray(fLineType) + QStringLiteral("/>");
  // The tangent of each end, pointing out of the arc.
  const auto tangent = [this](const TZORPto& P) {
    // Gives the angle of P on the circle less a quarter turn, the direction of shrinking angles.
    // For P straight to the right of the centre this is atan2(-r, 0), or -90 degrees, toward
    // smaller Y.
    return static_cast<float>(std::atan2(static_cast<double>(fBaseX - P.bX), static_cast<double>(P.bY - fBaseY)));
  };
  const float phiFrom = tangent(fArcPoints[0]);
  const float phiTo = tangent(fArcPoints[2]);
  const float pi = static_cast<float>(kPi);
  // A clockwise arc leaves its start toward growing angles, so the tangent already points outward
  // there and needs half a turn at the end; for an anticlockwise arc the two cases swap.
  TermSvg(svg, ExportType, Factor, GetPtoMMX(1), GetPtoMMY(1), fClockWise ? phiFrom : phiFrom + pi, 0, GetPtoMMX(3),
          GetPtoMMY(3), fClockWise ? phiTo + pi : phiTo, 0, true);
}

// ---------------------------------------------------------------- kind behaviour

bool TKVNBaseArc::CrossShape(TCrossShape& aShape) const
{
  aShape.Kind = TCrossKind::ckArc;
  // Read from the square instead of fBaseX, fBaseY and fBaseRadio, so a square changed since the
  // last CalcBounds already counts.
  aShape.CX = BaseCenterX();
  aShape.CY = BaseCenterY();
  aShape.RX = aShape.RY = BaseRadio();
  aShape.Start = StartAngle();
  aShape.End = EndAngle();
  aShape.ClockWise = ClockWise();
  aShape.Seal();
  return true;
}

void TKVNBaseArc::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  const auto add = [&](std::int32_t k, TZORSelType aType, std::int16_t aPos) {
    const TZORPto p = GetPto(k);
    aGrips.AddBase(*this, p.bX, p.bY, aType, aPos);
  };
  // Selected along with others, the arc shows one fixed grip at point 2. Alone it shows three,
  // numbered like the indexes that MoveBasePoint takes.
  if (!aSingle) {
    add(2, TZORSelType::stFixedPoint, 1);
    return;
  }
  for (std::int16_t k = 1; k <= 3; ++k) add(k, TZORSelType::stArc, k);
}
