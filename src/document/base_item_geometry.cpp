// The base geometry of items: hit tests, rubber band, object snaps, extents,
// bounds, normalisation, quarter turns, move clamps, moves and resizes, grid
// and target moves, key points, axis ranges, parallel copies and segment
// picking. Coordinates are base units; box comparisons are inclusive unless
// said otherwise.

#include "document/base_item.h"

#include "document/base_label.h"
#include "document/kind_geometry.h"
#include "document/undo.h"
#include "foundation/act.h"
#include "foundation/draw2d.h"
#include "foundation/edge_clamp.h"
#include "foundation/numeric.h"
#include "foundation/units.h"

#include <algorithm>
#include <cmath>
#include <utility>

using enum TZORItemType;

namespace {

// A candidate within the inclusive box of aGap around (X, Y).
bool Near(const TZORPto& aCandidate, std::int32_t aGap, std::int64_t X, std::int64_t Y)
{
  return aCandidate.bX - aGap <= X && X <= aCandidate.bX + aGap && aCandidate.bY - aGap <= Y &&
         Y <= aCandidate.bY + aGap;
}

// Per axis P + (Q - P) div 2, truncating toward zero.
TZORPto Midpoint(const TZORPto& P, const TZORPto& Q)
{
  // From 10 to 15 the result is 12, but from 15 to 10 it is 13: with an odd distance the order of
  // the arguments shifts the midpoint by one unit.
  return {P.bX + (Q.bX - P.bX) / 2, P.bY + (Q.bY - P.bY) / 2};
}

bool Found(const TZORPto& aPoint, TZORRef& aRef, TZORefType aType)
{
  // The position is stored before FindRef is called with the type. The constant true lets callers
  // write Near(...) && Found(...), so the reference is touched only on a hit.
  aRef.bX = aPoint.bX;
  aRef.bY = aPoint.bY;
  aRef.FindRef(aType);
  return true;
}

// The foot of the perpendicular from the reference's last point on the line
// through A and B, when it lies near (X, Y).
bool PerpendicularFoot(const TZORPto& A, const TZORPto& B, std::int32_t aGap, std::int64_t X, std::int64_t Y,
                       TZORRef& aRef)
{
  // Both last coordinates at -1 mean that the reference has no last point, so there is nothing to
  // drop a perpendicular from.
  if (aRef.lbX == -1 && aRef.lbY == -1) return false;
  std::int64_t fx = 0;
  std::int64_t fy = 0;
  if (!TDraw2D::LinePerpenFromPoint(A.bX, A.bY, B.bX, B.bY, aRef.lbX, aRef.lbY, true, fx, fy)) return false;
  const TZORPto foot{fx, fy};
  return Near(foot, aGap, X, Y) && Found(foot, aRef, TZORefType::rtyRect);
}

bool IsSegmentKind(TZORItemType aType)
{
  return aType == itLine || aType == itArrowLine || aType == itDim;
}

}  // namespace

// ---------------------------------------------------------------- hit tests

bool TKVNBaseItem::HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y)
{
  const TZORRect& b = fBoundsRect;
  // Lines, arrow lines, dimensions and links are widened by the gap on both axes. Other items are
  // widened only on an axis where their box is flat, because the half-open test below could never
  // hold there.
  const bool widen = IsSegmentKind(fItemType) || fItemType == itLink;
  // The right end is exclusive. A flat box at 100 with a gap of 5 accepts X from 95 to 104, and a
  // box from 100 to 200 without widening accepts 100 to 199.
  const bool passX = (widen || b.Left == b.Right) ? (b.Left - aGap <= X && X < b.Right + aGap)
                                                  : (b.Left <= X && X < b.Right);
  const bool passY = (widen || b.Top == b.Bottom) ? (b.Top - aGap <= Y && Y < b.Bottom + aGap)
                                                  : (b.Top <= Y && Y < b.Bottom);
  return passX && passY;
}

bool TKVNBaseItem::InRect(const TZORRect& aRect, bool aIntersect)
{
  const TZORRect& b = fBoundsRect;
  if (aIntersect) return b.IntersectsWith(aRect);
  // Without aIntersect the item must lie wholly inside the rectangle; touching its edges still
  // counts as inside.
  return b.Left >= aRect.Left && b.Top >= aRect.Top && aRect.Right >= b.Right && aRect.Bottom >= b.Bottom;
}

// ---------------------------------------------------------------- snaps

bool TKVNBaseItem::SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef)
{
  const std::int32_t n = NumPoints();
  const auto pt = [this](std::int32_t k) { return GetPoint(k); };
  const bool poly = fItemType == itPolyLine || fItemType == itPolygon;

  // Segment kinds snap by points 1 and 2 alone, however many points they hold, so an arrow line's
  // head points never attract a snap.
  if (IsSegmentKind(fItemType)) {
    switch (aSnap) {
      case TZORSnap::snMiddle: {
        const TZORPto m = Midpoint(pt(1), pt(2));
        return Near(m, aGap, X, Y) && Found(m, aRef, TZORefType::rtyRect);
      }
      case TZORSnap::snEnd:
        for (std::int32_t k : {1, 2})
          if (Near(pt(k), aGap, X, Y)) return Found(pt(k), aRef, TZORefType::rtyRect);
        return false;
      case TZORSnap::snPerpendicular: return PerpendicularFoot(pt(1), pt(2), aGap, X, Y, aRef);
      default: return false;
    }
  }

  if (poly) {
    switch (aSnap) {
      case TZORSnap::snMiddle:
        // The segments are tried in point order and the first midpoint within the gap wins, even
        // if a later one lies closer.
        for (std::int32_t k = 2; k <= n; ++k) {
          const TZORPto m = Midpoint(pt(k - 1), pt(k));
          if (Near(m, aGap, X, Y)) return Found(m, aRef, TZORefType::rtyRect);
        }
        // A polygon also has a side between its last and first points, which the loop over
        // neighbouring points does not reach.
        if (fItemType == itPolygon && n > 0) {
          const TZORPto m = Midpoint(pt(1), pt(n));
          if (Near(m, aGap, X, Y)) return Found(m, aRef, TZORefType::rtyRect);
        }
        return false;
      case TZORSnap::snEnd:
        for (std::int32_t k = 1; k <= n; ++k)
          if (Near(pt(k), aGap, X, Y)) return Found(pt(k), aRef, TZORefType::rtyRect);
        return false;
      case TZORSnap::snPerpendicular:
        for (std::int32_t k = 2; k <= n; ++k)
          if (PerpendicularFoot(pt(k - 1), pt(k), aGap, X, Y, aRef)) return true;
        // The closing side needs at least three points; with two it is the segment the loop has
        // already tried.
        return fItemType == itPolygon && n > 2 && PerpendicularFoot(pt(n), pt(1), aGap, X, Y, aRef);
      default: return false;
    }
  }

  // A curve offers only its first and last points as ends; the points between them are not snapped
  // to.
  if (fItemType == itBezier && aSnap == TZORSnap::snEnd && n > 0) {
    if (Near(pt(1), aGap, X, Y)) return Found(pt(1), aRef, TZORefType::rtyRect);
    if (Near(pt(n), aGap, X, Y)) return Found(pt(n), aRef, TZORefType::rtyRect);
  }
  return false;
}

// ---------------------------------------------------------------- extents and bounds

void TKVNBaseItem::GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY)
{
  // Half the pen is added on every side, rounded down to whole units, so a pen of 5 adds 2.
  const std::int64_t h = fPenWidth / 2;
  for (const TZORPto& p : fPoints) {
    // The four values are running totals that are widened, not reset, so one set can be carried
    // through several items. A value of -1 means not set yet: starting there, a point at X 100
    // with a pen of 4 gives 98 and 102.
    if (p.bX - h < aMinX || aMinX == -1) aMinX = p.bX - h;
    if (p.bX + h > aMaxX || aMaxX == -1) aMaxX = p.bX + h;
    if (p.bY - h < aMinY || aMinY == -1) aMinY = p.bY - h;
    if (p.bY + h > aMaxY || aMaxY == -1) aMaxY = p.bY + h;
  }
}

void TKVNBaseItem::CalcBounds()
{
  if (fItemType == itText) {
    // Texts measure their own bounds; the grips follow the text being edited.
    if (TAct::CurAction == TZOREdAction::eaEdText) fOwner->FillSelPoints();
    return;
  }
  TZORRect& b = fBoundsRect;
  const auto box = [&b](const TZORPto& P, const TZORPto& Q) {
    b = TZORRect::Create(std::min(P.bX, Q.bX), std::min(P.bY, Q.bY), std::max(P.bX, Q.bX), std::max(P.bY, Q.bY));
  };
  // A full dimension takes its box from points 5 and 6. With fewer than six points it falls
  // through to the branches below.
  if (fItemType == itDim && NumPoints() >= 6) {
    box(GetPoint(5), GetPoint(6));
  } else if (NumPoints() == 2 || fItemType == itArrowLine) {
    // An arrow line comes here even with more than two points, so its head does not enlarge the
    // bounds.
    box(GetPoint(1), GetPoint(2));
  } else {
    // The box is emptied first, so an item without points ends with an empty one. The first point
    // then sets Left and Top outright, whatever EmptyRect left in them.
    b.EmptyRect();
    bool first = true;
    for (const TZORPto& p : fPoints) {
      if (p.bX > b.Right) b.Right = p.bX;
      if (p.bY > b.Bottom) b.Bottom = p.bY;
      if (first || p.bX < b.Left) b.Left = p.bX;
      if (first || p.bY < b.Top) b.Top = p.bY;
      first = false;
    }
  }
  b.NormalizeRect();
}

// ---------------------------------------------------------------- normalisation and quarter turns

void TKVNBaseItem::NormalizePoints()
{
  // Each axis is ordered on its own, making point 1 the top left corner and point 2 the bottom
  // right: (30, 10) and (5, 40) become (5, 10) and (30, 40). The box stays the same, but which
  // diagonal the points spanned is lost.
  if (NumPoints() != 2) return;
  TZORPto& p1 = fPoints[0];
  TZORPto& p2 = fPoints[1];
  if (p2.bX < p1.bX) std::swap(p1.bX, p2.bX);
  if (p2.bY < p1.bY) std::swap(p1.bY, p2.bY);
}

void TKVNBaseItem::NormalizeBox()
{
  // Items that keep their direction are skipped, since swapping one axis would flip a slanted line
  // onto the other diagonal. The qualified call runs the base version even where a derived class
  // overrides it.
  if (!KeepsDirection()) TKVNBaseItem::NormalizePoints();
}

void TKVNBaseItem::RotateLeft()
{
  fAngle = static_cast<TZORAngle>((Ord(fAngle) + 1) % 4);
  // The old X is subtracted from the height, so LabelHeight must already be that of the turned
  // label, which is the former width. With 100, the point (30, 10) goes to (10, 70).
  const std::int64_t h = LabelHeight();
  for (TZORPto& p : fPoints) p = {p.bY, h - p.bX};
  // A turn changes which corner is top left, so the points are put back in order before the bounds
  // are taken from them.
  NormalizeBox();
  CalcBounds();
}

void TKVNBaseItem::RotateRight()
{
  // Adding 3 modulo 4 steps back by one without passing through a negative value.
  fAngle = static_cast<TZORAngle>((Ord(fAngle) + 3) % 4);
  // As in RotateLeft, the label size must be the one after the turn. With a width of 100, (10, 70)
  // returns to (30, 10), undoing the left turn.
  const std::int64_t w = LabelWidth();
  for (TZORPto& p : fPoints) p = {w - p.bY, p.bX};
  NormalizeBox();
  CalcBounds();
}

// ---------------------------------------------------------------- move clamps

bool TKVNBaseItem::HeldExtent(TZORRect& aBox) const
{
  // An arrow line's further points draw its head, which may stand out.
  const std::size_t n = fItemType == itArrowLine ? std::min<std::size_t>(2, fPoints.size()) : fPoints.size();
  // With no points aBox is left unset, so callers must test the result before reading it.
  if (n == 0) return false;
  // Starting from the first point instead of an empty box keeps the label's origin out of the
  // extent.
  aBox = TZORRect::Create(fPoints[0].bX, fPoints[0].bY, fPoints[0].bX, fPoints[0].bY);
  for (std::size_t k = 1; k < n; ++k) aBox.Widen(fPoints[k].bX, fPoints[k].bY);
  return true;
}

void TKVNBaseItem::CheckMove(float& dX, float& dY)
{
  TZORRect box;
  if (!ClampsToLabel() || !HeldExtent(box)) return;
  // The steps here are in the item's units, so the box and the label size are converted to match.
  // CheckBaseMove does the same work directly in base units.
  const TZORUnits u = Units();
  const float W = BaseToUnits(u, LabelWidth());
  const float H = BaseToUnits(u, LabelHeight());
  edge::HoldSpan(BaseToUnits(u, box.Left), BaseToUnits(u, box.Right), W, dX);
  edge::HoldSpan(BaseToUnits(u, box.Top), BaseToUnits(u, box.Bottom), H, dY);
}

void TKVNBaseItem::CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt)
{
  TZORRect box;
  if (!ClampsToLabel() || !HeldExtent(box)) return;
  edge::HoldSpan(box.Left, box.Right, LabelWidth(), dX);
  edge::HoldSpan(box.Top, box.Bottom, LabelHeight(), dY);
}

void TKVNBaseItem::CheckBoxResize(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt)
{
  using enum TZORMoveOpt;
  const auto in = [aOpt](std::initializer_list<TZORMoveOpt> aSet) {
    return std::find(aSet.begin(), aSet.end(), aOpt) != aSet.end();
  };
  // Each edge is checked only for the options that drag it: point 1 supplies the left and top
  // edges, point 2 the right and bottom. This relies on the points being in normalised order.
  const TZORPto p1 = GetPoint(1);
  const TZORPto p2 = GetPoint(2);
  if (in({moAll, moRight, moTopRight, moBotRight})) edge::HoldStepUp(p2.bX, LabelWidth(), dX);
  if (in({moAll, moLeft, moTopLeft, moBotLeft})) edge::HoldStepDown(p1.bX, dX);
  if (in({moAll, moBottom, moBotLeft, moBotRight})) edge::HoldStepUp(p2.bY, LabelHeight(), dY);
  if (in({moAll, moTop, moTopLeft, moTopRight})) edge::HoldStepDown(p1.bY, dY);
}

void TKVNBaseItem::CheckBoxMove(std::int64_t& dX, std::int64_t& dY)
{
  // This clamp works from the stored bounds rather than the points, so CalcBounds must have run
  // since the points last changed.
  if (!ClampsToLabel()) return;
  edge::HoldSpan(fBoundsRect.Left, fBoundsRect.Right, LabelWidth(), dX);
  edge::HoldSpan(fBoundsRect.Top, fBoundsRect.Bottom, LabelHeight(), dY);
}

// ---------------------------------------------------------------- moves

void TKVNBaseItem::ClampShift(std::int64_t& dX, std::int64_t& dY) const
{
  // One shift is limited for the whole item instead of clamping each point, which would distort
  // its shape at the edge of the range.
  if (fPoints.empty()) return;
  std::int64_t minX = fPoints[0].bX, maxX = minX, minY = fPoints[0].bY, maxY = minY;
  for (const TZORPto& p : fPoints) {
    minX = std::min(minX, p.bX);
    maxX = std::max(maxX, p.bX);
    minY = std::min(minY, p.bY);
    maxY = std::max(maxY, p.bY);
  }
  const auto limit = [](std::int64_t& d, std::int64_t lo, std::int64_t hi) {
    d = BoundedStep(d);
    // The lowest point may go down to -kMaxCoordinate and the highest up to kMaxCoordinate. For
    // points from 10 to 50 the shift may run from -kMaxCoordinate - 10 to kMaxCoordinate - 50. If
    // the item spans more than twice kMaxCoordinate the two limits cross, and std::clamp must not
    // be called with crossed limits.
    const std::int64_t from = -kMaxCoordinate - lo, to = kMaxCoordinate - hi;
    // An item wider than the range cannot move at all.
    d = from <= to ? std::clamp(d, from, to) : 0;
  };
  limit(dX, minX, maxX);
  limit(dY, minY, maxY);
}

void TKVNBaseItem::ResizeMove(TZORMoveOpt aOpt, bool aCalc, std::int64_t aDX, std::int64_t aDY, std::int64_t aX,
                              std::int64_t aY)
{
  using enum TZORMoveOpt;
  // Coordinates stay within the range the readers accept, so that the
  // document can always be saved and read back.
  const auto setX = [&](std::int32_t k) {
    // For edge and corner drags aX is a target position when it is zero or more, and a negative
    // value selects the relative step aDX instead. ClipToLabel produces just such a -1 for
    // positions off the label. The vertical axis follows the same rule.
    if (aX >= 0)
      SetBaseX(k, std::min(aX, kMaxCoordinate));
    else
      SetBaseX(k, MovedCoordinate(GetPoint(k).bX, aDX));
  };
  const auto setY = [&](std::int32_t k) {
    if (aY >= 0)
      SetBaseY(k, std::min(aY, kMaxCoordinate));
    else
      SetBaseY(k, MovedCoordinate(GetPoint(k).bY, aDY));
  };
  bool moved = true;
  switch (aOpt) {
    case moAll: {
      // The undo command is added while the points still hold their old positions, so this must
      // stay ahead of the shift below.
      TKVNElePosCmd::AddCommand(*this, 0);
      if (fPoints.empty()) break;
      std::int64_t mx = BoundedStep(aDX);
      std::int64_t my = BoundedStep(aDY);
      // In a whole move aX and aY are not positions but grid steps, and zero or less means no grid
      // on that axis.
      if (aX > 0 || aY > 0) {
        // Point 1 steps onto the grid; the others follow it.
        const TZORPto p0 = fPoints[0];
        // The grid position is sought from where point 1 would land and turned back into a shift
        // by subtracting its present place. An axis with no step is not pulled onto the grid.
        if (aX > 0 && mx != 0) mx = StepBeyond(mx > 0, p0.bX + mx, aX) - p0.bX;
        if (aY > 0 && my != 0) my = StepBeyond(my > 0, p0.bY + my, aY) - p0.bY;
      }
      // The range limit comes after the grid, so near the edge of the range it wins and point 1
      // may end off the grid.
      ClampShift(mx, my);
      for (TZORPto& p : fPoints) p.BaseMove(mx, my);
      break;
    }
    case moLeft: setX(1); break;
    case moRight: setX(2); break;
    case moTop: setY(1); break;
    case moBottom: setY(2); break;
    case moTopLeft: setX(1); setY(1); break;
    case moTopRight: setX(2); setY(1); break;
    case moBotLeft: setX(1); setY(2); break;
    case moBotRight: setX(2); setY(2); break;
    default: moved = false; break;
  }
  // An unknown option changes nothing and sends no notice. The notice goes out before the bounds
  // are recalculated, and when aCalc is false the bounds stay as they were until the caller
  // updates them.
  if (moved) NotifyChange();
  if (aCalc) CalcBounds();
}

void TKVNBaseItem::Move(float ax, float ay, TZORMoveOpt moveOP)
{
  using enum TZORMoveOpt;
  std::int64_t dX = UnitsToBase(Units(), ax);
  std::int64_t dY = UnitsToBase(Units(), ay);
  // Held within the coordinate range, as every move is.
  const auto movePoint2 = [&](std::int64_t mx, std::int64_t my) {
    // All four side options change the size by moving point 2, while point 1 stays fixed. With
    // point 2 at X 100 and a step of 20, moRight gives 120 and moLeft gives 80.
    if (NumPoints() >= 2) fPoints[1] = {MovedCoordinate(fPoints[1].bX, mx), MovedCoordinate(fPoints[1].bY, my)};
    NotifyRecalc();
  };
  switch (moveOP) {
    case moAll:
      // The step is limited once for all points, so they move together and keep their shape.
      ClampShift(dX, dY);
      for (TZORPto& p : fPoints) p.BaseMove(dX, dY);
      break;
    // The step is bounded before the sign is turned, because the most negative 64-bit value has no
    // positive counterpart.
    case moLeft: movePoint2(-BoundedStep(dX), 0); break;
    case moRight: movePoint2(dX, 0); break;
    case moTop: movePoint2(0, -BoundedStep(dY)); break;
    case moBottom: movePoint2(0, dY); break;
    default: break;
  }
  CalcBounds();
}

// ---------------------------------------------------------------- grid and target moves

void TKVNBaseItem::SnapToGrid(std::int32_t aGridX, std::int32_t aGridY, bool aForwardX, bool aForwardY)
{
  const auto step = [](std::int64_t aCoord, std::int64_t aGrid, bool aForward) -> std::int64_t {
    if (aGrid <= 0) return 0;
    // The distance past the grid line below, also left of or above the
    // label's origin: a truncated remainder is negative there and would
    // turn the step around (or carry it past the next line).
    std::int64_t r = aCoord % aGrid;
    if (r < 0) r += aGrid;
    // A coordinate already on a line moves a full step in either direction, so a call always makes
    // progress. With a grid of 10, 23 steps to 30 or 20, 20 steps to 30 or 10, and -3, with a
    // remainder of 7, steps to 0 or -10.
    if (aForward) return aGrid - r;
    return r != 0 ? -r : -aGrid;
  };
  const TZORPto p = GetPoint(1);
  // Point 1 is the one aligned to the grid. The steps are only left in fmx and fmy, after the
  // label clamp; no point is moved here.
  fmx = step(p.bX, aGridX, aForwardX);
  fmy = step(p.bY, aGridY, aForwardY);
  if (fmx != 0 || fmy != 0) CheckBaseMove(fmx, fmy, TZORMoveOpt::moAll);
}

bool TKVNBaseItem::DeltaTo(std::int64_t aX, std::int64_t aY)
{
  const TZORPto p = GetPoint(1);
  fmx = aX - p.bX;
  fmy = aY - p.bY;
  if (fmx != 0 || fmy != 0) CheckBaseMove(fmx, fmy, TZORMoveOpt::moAll);
  // The result is judged after the clamp, so a target that the label edge makes unreachable can
  // give false although the item is not there yet.
  return fmx != 0 || fmy != 0;
}

void TKVNBaseItem::ClipToLabel(std::int64_t& aX, std::int64_t& aY) const
{
  // Positions on the label's edges are kept; anything beyond becomes -1, which ResizeMove reads as
  // no target position on that axis.
  if (aX < 0 || aX > LabelWidth()) aX = -1;
  if (aY < 0 || aY > LabelHeight()) aY = -1;
}

// ---------------------------------------------------------------- key points

void TKVNBaseItem::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  if (aIndex == 1)
    aPto = {fBoundsRect.Left, fBoundsRect.Top};
  else if (aIndex == 2)
    aPto = {fBoundsRect.Right, fBoundsRect.Bottom};
}

void kindgeo::PointKey(const TKVNBaseItem& aItem, std::int32_t aIndex, TZORPto& aPto)
{
  // An index out of range leaves aPto as the caller set it.
  if (aIndex >= 1 && aIndex <= aItem.NumPoints()) aPto = aItem.GetPoint(aIndex);
}

void kindgeo::CompassKey(const TKVNBaseItem& aItem, std::int32_t aIndex, TZORPto& aPto)
{
  const TZORRect& b = aItem.BoundsRect();
  switch (aIndex) {
    // The points run clockwise from the middle of the top edge. Halves are rounded down, so a left
    // edge of 10 and a width of 15 give 17.
    case 1: aPto = {b.Left + b.Width() / 2, b.Top}; return;
    case 2: aPto = {b.Right, b.Top + b.Height() / 2}; return;
    case 3: aPto = {b.Left + b.Width() / 2, b.Bottom}; return;
    case 4: aPto = {b.Left, b.Top + b.Height() / 2}; return;
    default: return;
  }
}

// ---------------------------------------------------------------- axis ranges

void kindgeo::TwoPointRange(const TKVNBaseItem& aItem, std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax)
{
  const TZORPto p1 = aItem.GetPoint(1);
  const TZORPto p2 = aItem.GetPoint(2);
  const std::int64_t a = aAxis == 0 ? p1.bX : p1.bY;
  const std::int64_t b = aAxis == 0 ? p2.bX : p2.bY;
  // The points are ordered here because items that keep their direction may have point 1 on the
  // far side.
  aMin = std::min(a, b);
  aMax = std::max(a, b);
}

void kindgeo::BoundsRange(const TKVNBaseItem& aItem, std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax)
{
  const TZORRect& b = aItem.BoundsRect();
  aMin = aAxis == 0 ? b.Left : b.Top;
  aMax = aAxis == 0 ? b.Right : b.Bottom;
}

std::int32_t kindgeo::SegmentAxisFlags(const TKVNBaseItem& aItem)
{
  const TZORPto p1 = aItem.GetPoint(1);
  const TZORPto p2 = aItem.GetPoint(2);
  // Bit 1 is set for equal X, a vertical segment, and bit 2 for equal Y, a horizontal one. A
  // slanted segment gives 0, and two coinciding points give 3.
  return (p1.bX == p2.bX ? 1 : 0) | (p1.bY == p2.bY ? 2 : 0);
}

// ---------------------------------------------------------------- segments

bool kindgeo::OnlySegment(const TKVNBaseItem& aItem, std::int32_t& aIndex, TZORPto& aA, TZORPto& aB)
{
  // A two-point item has a single segment, so no pick position is needed to choose it.
  aIndex = 1;
  aA = aItem.GetPoint(1);
  aB = aItem.GetPoint(2);
  return true;
}

bool kindgeo::NearestSegment(const TKVNBaseItem& aItem, bool aClosed, std::int64_t aPickX, std::int64_t aPickY,
                             std::int32_t& aIndex, TZORPto& aA, TZORPto& aB)
{
  const std::int32_t n = aItem.NumPoints();
  if (n < 2) return false;
  // A negative value marks that no segment has been measured, so the first one is always taken and
  // the outputs are filled whenever the result is true.
  long double best = -1;
  // A closed outline has one more segment, numbered n, which runs from the last point back to the
  // first.
  for (std::int32_t i = 1; i <= (aClosed ? n : n - 1); ++i) {
    const TZORPto A = aItem.GetPoint(i), B = aItem.GetPoint(i == n ? 1 : i + 1);
    const long double vx = B.bX - A.bX, vy = B.bY - A.bY;
    const long double wx = aPickX - A.bX, wy = aPickY - A.bY;
    const long double len2 = vx * vx + vy * vy;
    long double d = 0;
    // Coinciding ends have no direction to project on, and the division below would be by zero, so
    // the distance to the point itself is used.
    if (len2 == 0)
      d = std::hypot(wx, wy);
    else {
      // Limiting t to 0..1 measures to the segment and not to its endless line. For (0, 0) to (10,
      // 0) and a pick at (14, 3), t falls from 1.4 to 1 and the distance is 5, not 3.
      const long double t = std::clamp<long double>((vx * wx + vy * wy) / len2, 0, 1);
      d = std::hypot(wx - t * vx, wy - t * vy);
    }
    // The strict comparison keeps the earlier segment on a tie, as for a pick exactly on a shared
    // corner.
    if (best < 0 || d < best) {
      best = d;
      aIndex = i;
      aA = A;
      aB = B;
    }
  }
  return true;
}

// ---------------------------------------------------------------- parallel copy

void TKVNBaseItem::OffsetPoints(bool aClosed, TZORPtoA& aPoints, std::int64_t PX, std::int64_t PY,
                                std::int64_t aDistance) const
{
  // The copy gives every point a default: with fewer than two points it is the whole result, and a
  // point that cross leaves alone keeps its old place.
  aPoints = fPoints;
  const std::size_t n = aPoints.size();
  if (n < 2) return;
  const auto P = [this](std::size_t k) { return fPoints[k - 1]; };  // 1-based

  // The side of the segment nearest to (PX, PY) decides the sign.
  const auto sideOf = [&](std::size_t k1, std::size_t k2) {
    // A pick exactly on the line counts as the positive side.
    return TDraw2D::PointSide(P(k1).bX, P(k1).bY, P(k2).bX, P(k2).bY, PX, PY) >= 0 ? aDistance : -aDistance;
  };
  // Nearness is measured to the points, not along the segments: the nearest point k chooses the
  // segment that ends there, and point 1 chooses the first. For (0, 0), (100, 0), (100, 100) and a
  // pick at (90, 60), point 3 is nearest, so the segment from 2 to 3 decides.
  std::int64_t dist = sideOf(1, 2);
  std::int64_t nearest = TDraw2D::Distance(P(1).bX, P(1).bY, PX, PY);
  for (std::size_t k = 2; k <= n; ++k) {
    const std::int64_t d = TDraw2D::Distance(P(k).bX, P(k).bY, PX, PY);
    if (d < nearest) {
      nearest = d;
      dist = sideOf(k - 1, k);
    }
  }

  struct TSeg {
    std::int64_t x1, y1, x2, y2;
  };
  const auto parallel = [](const TZORPto& A, const TZORPto& B, std::int64_t aDist) {
    TSeg s{A.bX, A.bY, B.bX, B.bY};
    TDraw2D::DrawParallelLine(A.bX, A.bY, B.bX, B.bY, aDist, s.x1, s.y1, s.x2, s.y2);
    return s;
  };
  std::vector<TSeg> segs;  // segs[k - 2] is the parallel of (k-1, k)
  for (std::size_t k = 2; k <= n; ++k) segs.push_back(parallel(P(k - 1), P(k), dist));
  // This segment is taken from point 1 to point n, against the outline. Reversing a segment swaps
  // its sides, so the distance is negated to keep the parallel on the same side as the others.
  const TSeg closing = aClosed ? parallel(P(1), P(n), -dist) : TSeg{};

  // Point k goes to the crossing of the parallels of the segments that meet
  // there. Parallels that do not cross come from segments on one line: when
  // the outline runs straight on through the point, the point moves with
  // them along their common normal (aShifted, the point on either parallel);
  // only where the outline turns right back does it stay where it was.
  const auto cross = [&](std::size_t k, const TSeg& a, const TSeg& b, const TZORPto& aShifted) {
    std::int64_t xi = 0;
    std::int64_t yi = 0;
    if (TDraw2D::IntersectLines(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, false, false, xi, yi)) {
      // For a corner at (100, 0) between (0, 0) and (100, 100), parallels 10 units to the inside
      // are Y = 10 and X = 90, and the corner goes to (90, 10).
      aPoints[k - 1] = {xi, yi};
      return;
    }
    // The dot product tells whether the two parallels run the same way: (10, 0) with (5, 0) gives
    // 50, with (-5, 0) it gives -50. The factors are widened first because products of large
    // coordinates could overflow 64 bits.
    const long double onward = static_cast<long double>(a.x2 - a.x1) * static_cast<long double>(b.x2 - b.x1) +
                               static_cast<long double>(a.y2 - a.y1) * static_cast<long double>(b.y2 - b.y1);
    if (onward > 0) aPoints[k - 1] = aShifted;
  };
  const auto endOf = [](const TSeg& s) { return TZORPto{s.x2, s.y2}; };
  if (!aClosed) {
    // The ends of an open outline belong to one segment each, so they take the ends of its
    // parallel directly.
    aPoints[0] = {segs.front().x1, segs.front().y1};
    aPoints[n - 1] = endOf(segs.back());
    for (std::size_t k = 2; k < n; ++k) cross(k, segs[k - 2], segs[k - 1], endOf(segs[k - 2]));
    return;
  }
  // The closing parallel runs from point 1 to point n, against the outline.
  const TSeg back{closing.x2, closing.y2, closing.x1, closing.y1};
  // The reversed copy runs from point n to point 1 like the rest of the outline. With the original
  // direction, a straight run through point 1 would look like a turn back and the point would stay
  // behind.
  cross(1, back, segs.front(), {closing.x1, closing.y1});
  for (std::size_t k = 2; k < n; ++k) cross(k, segs[k - 2], segs[k - 1], endOf(segs[k - 2]));
  cross(n, segs.back(), back, endOf(segs.back()));
}

// ---------------------------------------------------------------- segment picking

std::int32_t TKVNBaseItem::SegmentAt(std::int32_t aGap, std::int64_t X, std::int64_t Y) const
{
  const std::int32_t n = NumPoints();
  // Distance from the infinite line through A and B; a segment of zero
  // length has no line and is skipped.
  const auto within = [aGap, X, Y](const TZORPto& A, const TZORPto& B) {
    // The values are widened before the subtraction, so that distant coordinates cannot overflow.
    const long double dx = static_cast<long double>(B.bX) - A.bX;
    const long double dy = static_cast<long double>(B.bY) - A.bY;
    const long double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0) return false;
    // This is twice the area of the triangle A, B, (X, Y); divided by the length it gives the
    // height above the line. The ends do not limit it, unlike in NearestSegment: for (0, 0) to
    // (10, 0), the point (25, 3) gives 30 / 10 = 3 and passes with a gap of 3.
    const long double num = std::fabs(dy * X - dx * Y + static_cast<long double>(B.bX) * A.bY -
                                      static_cast<long double>(B.bY) * A.bX);
    return num::Round(num / len) <= aGap;
  };
  // The first segment within the gap is returned, not the nearest one.
  for (std::int32_t k = 1; k < n; ++k)
    if (within(GetPoint(k), GetPoint(k + 1))) return k;
  // The closing side of a polygon is reported as n, the same number NearestSegment gives it.
  if (fItemType == itPolygon && n > 1 && within(GetPoint(n), GetPoint(1))) return n;
  return -1;
}
