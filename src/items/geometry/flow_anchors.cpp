// The connection anchors of the flowchart shapes and the anchor pick.
//
// Anchors are numbered 1 to 16 clockwise from the top-left corner. The
// rectangle-like kinds offer all sixteen on their box; the others offer the
// eight that lie on their outline. Divisions are 64-bit and truncate toward
// zero, taken in the order written (W / 16 * 9 divides first).

#include "items/geometry/flow.h"

#include "foundation/numeric.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using enum TZORFlowType;

// The kinds that offer every anchor of their box.
bool BoxKind(TZORFlowType aType)
{
  // Kinds listed here bypass the per-kind tables of KindAnchor and take their anchors from
  // BoxAnchor; a kind found in neither place offers no anchor at all.
  switch (aType) {
    case ftTerminator:
    case ftProcess:
    case ftDocument:
    case ftMultiDocument:
    case ftDatabase:
    case ftPredefined:
    case ftManualInput:
    case ftManualOperation:
    case ftPreparation: return true;
    default: return false;
  }
}

// The corners keep the order of points 1 and 2, while W and H come from the caller: AnchorPoint
// and LinkPoint pass absolute differences, CheckLink the size of the bounds. Don't assume that W
// equals x2 - x1.
struct TBox {
  std::int64_t x1, y1, x2, y2, W, H;
};

// Anchor k (1..16) of the box table.
TZORBase BoxAnchor(const TBox& b, std::uint16_t k)
{
  // Quarter anchors are measured from the nearer corner, which keeps both ends symmetrical when a
  // side doesn't divide by four: W = 10 gives w4 = 2, so anchor 2 lies at x1 + 2 and anchor 4 at
  // x2 - 2.
  const std::int64_t w4 = b.W / 4, w2 = b.W / 2, h4 = b.H / 4, h2 = b.H / 2;
  switch (k) {
    case 1: return {b.x1, b.y1};
    case 2: return {b.x1 + w4, b.y1};
    case 3: return {b.x1 + w2, b.y1};
    case 4: return {b.x2 - w4, b.y1};
    case 5: return {b.x2, b.y1};
    case 6: return {b.x2, b.y1 + h4};
    case 7: return {b.x2, b.y1 + h2};
    case 8: return {b.x2, b.y2 - h4};
    case 9: return {b.x2, b.y2};
    case 10: return {b.x2 - w4, b.y2};
    case 11: return {b.x1 + w2, b.y2};
    case 12: return {b.x1 + w4, b.y2};
    case 13: return {b.x1, b.y2};
    case 14: return {b.x1, b.y2 - h4};
    case 15: return {b.x1, b.y1 + h2};
    // Serves 16, but would also take any number outside the table, so callers check the range
    // first.
    default: return {b.x1, b.y1 + h4};
  }
}

// The point of the ellipse inscribed in the box at angle a (radians from the
// X axis, Y growing down), for anchors 2, 4, 10 and 12.
TZORBase EllipseAnchor(const TBox& b, std::uint16_t k)
{
  // In the order of anchors 2, 4, 10, 12: upper left, upper right, lower right, lower left. The
  // negative angles are the upper ones because Y grows down.
  static constexpr float kAngles[] = {-2.3561945f, -0.7853982f, 0.7853982f, 2.3561945f};
  const float a = kAngles[k == 2 ? 0 : k == 4 ? 1 : k == 10 ? 2 : 3];
  const std::int64_t w2 = b.W / 2, h2 = b.H / 2;
  // With W = 200 and H = 100 the half axes are 100 and 50, the offsets 70.7 and 35.4, so anchor 10
  // lands at x1 + 171, y1 + 85.
  return {b.x1 + w2 + num::Round(static_cast<long double>(w2) * std::cos(static_cast<long double>(a))),
          b.y1 + h2 + num::Round(static_cast<long double>(h2) * std::sin(static_cast<long double>(a)))};
}

// Whether the kind offers anchor k, and where.
bool KindAnchor(TZORFlowType aType, const TBox& b, std::uint16_t k, TZORBase& p)
{
  // On false p stays untouched, here and in the tables below; LinkPoint relies on the result to
  // choose its fallback.
  if (k < 1 || k > 16) return false;
  if (BoxKind(aType)) {
    p = BoxAnchor(b, k);
    return true;
  }
  // The slant or notch depth, the same eighth of the width that WriteSVG draws with.
  const std::int64_t s = b.W / 8;
  switch (aType) {
    case ftDecision:
      // The four vertices and the middles of the four edges of the rhombus.
      switch (k) {
        // An edge runs from (W/2, 0) to (0, H/2), so its middle is a quarter in and a quarter
        // down; the corner numbers are reused for these points.
        case 1: p = {b.x1 + b.W / 4, b.y1 + b.H / 4}; return true;
        case 5: p = {b.x2 - b.W / 4, b.y1 + b.H / 4}; return true;
        case 9: p = {b.x2 - b.W / 4, b.y2 - b.H / 4}; return true;
        case 13: p = {b.x1 + b.W / 4, b.y2 - b.H / 4}; return true;
        case 3:
        case 7:
        case 11:
        case 15: p = BoxAnchor(b, k); return true;
        default: return false;
      }
    case ftData: {
      // Halfway down, a slanted side has moved by half its slant.
      const std::int64_t m = s / 2;
      switch (k) {
        case 2: p = {b.x1 + s, b.y1}; return true;
        // The top edge spans W/8 to W, so its middle is at 9/16 of the width. CheckLink divides in
        // the same order; W = 100 gives 6 * 9 = 54, not 56.
        case 3: p = {b.x1 + b.W / 16 * 9, b.y1}; return true;
        case 5: p = {b.x2, b.y1}; return true;
        case 7: p = {b.x2 - m, b.y1 + b.H / 2}; return true;
        case 10: p = {b.x2 - s, b.y2}; return true;
        case 11: p = {b.x1 + b.W / 16 * 7, b.y2}; return true;
        case 13: p = {b.x1, b.y2}; return true;
        case 15: p = {b.x1 + m, b.y1 + b.H / 2}; return true;
        default: return false;
      }
    }
    case ftEllipse:
      switch (k) {
        case 3:
        case 7:
        case 11:
        case 15: p = BoxAnchor(b, k); return true;
        case 2:
        case 4:
        case 10:
        case 12: p = EllipseAnchor(b, k); return true;
        default: return false;
      }
    case ftStart:
      switch (k) {
        case 2: p = {b.x1 + s, b.y1}; return true;
        case 4: p = {b.x2 - s, b.y1}; return true;
        case 10: p = {b.x2 - s, b.y2}; return true;
        case 12: p = {b.x1 + s, b.y2}; return true;
        case 3:
        case 7:
        case 11:
        case 15: p = BoxAnchor(b, k); return true;
        default: return false;
      }
    case ftStep:
    case ftEnd:
      switch (k) {
        case 4: p = {b.x2 - s, b.y1}; return true;
        case 10: p = {b.x2 - s, b.y2}; return true;
        // The left side is notched, so 15 sits at the tip of the notch, an eighth inside the box,
        // while 1 and 13 stay on the corners.
        case 15: p = {b.x1 + s, b.y1 + b.H / 2}; return true;
        case 1:
        case 3:
        case 7:
        case 11:
        case 13: p = BoxAnchor(b, k); return true;
        default: return false;
      }
    default: return false;
  }
}

// Whether the pick tests zone k of the walk round the box for the kind.
bool PickedOnBox(TZORFlowType aType, std::uint16_t k)
{
  // The pick may test fewer zones than KindAnchor offers anchors: a terminator offers corner 1 but
  // has no zone for it. Only kinds without their own table in CheckLink get here.
  switch (k) {
    case 3:
    case 7:
    case 15: return true;
    case 1:
    case 5:
    case 9:
    case 13:
      return aType == ftProcess || aType == ftDocument || aType == ftMultiDocument || aType == ftPredefined ||
             aType == ftManualInput || aType == ftManualOperation;
    case 2: return aType != ftStart;
    case 4: return aType != ftStart && aType != ftDatabase;
    case 6:
    case 8:
    case 14:
    case 16:
      // These are the quarter points of the left and right sides, left out where the outline has
      // no straight upright side.
      return aType != ftTerminator && aType != ftPreparation && aType != ftStart;
    case 10:
    case 12:
      // The document kinds and the database are absent because their bottom edge curves away from
      // the box line at the quarters.
      return aType == ftTerminator || aType == ftProcess || aType == ftPredefined || aType == ftManualInput ||
             aType == ftManualOperation || aType == ftPreparation;
    case 11: return aType != ftStart;
    default: return false;
  }
}

// One hit zone: its anchor, its centre, its half-size and the position it
// reports.
struct TZone {
  std::uint16_t index;
  std::int64_t cx, cy, hx, hy;
  // May differ from the centre by rounding, since centres are built from multiples of an eighth
  // and positions from the corners.
  TZORBase at;
};

}  // namespace

bool TKVNBaseFlow::AnchorPoint(std::uint16_t aPos, TZORBase& aPoint) const
{
  const TZORPto P1 = GetPoint(1), P2 = GetPoint(2);
  const TBox b{P1.bX, P1.bY, P2.bX, P2.bY, std::llabs(P2.bX - P1.bX), std::llabs(P2.bY - P1.bY)};
  return KindAnchor(fFlowType, b, aPos, aPoint);
}

// Falls back in steps: the kind's own anchor, then the same number on the plain box, then the
// centre. An ellipse has no anchor 1, so it answers the box corner; 0 or 17 answers the centre.
TZORBase TKVNBaseFlow::LinkPoint(std::uint16_t aPos)
{
  TZORBase p;
  if (AnchorPoint(aPos, p)) return p;
  const TZORPto P1 = GetPoint(1), P2 = GetPoint(2);
  const TBox b{P1.bX, P1.bY, P2.bX, P2.bY, std::llabs(P2.bX - P1.bX), std::llabs(P2.bY - P1.bY)};
  if (aPos >= 1 && aPos <= 16) return BoxAnchor(b, aPos);
  return {P1.bX + (P2.bX - P1.bX) / 2, P1.bY + (P2.bY - P1.bY) / 2};
}

// Finds the first zone that holds the point and fills aLink from it; on a miss aLink is left as it
// was.
bool TKVNBaseFlow::CheckLink(std::int64_t bx, std::int64_t by, TZOLink& aLink)
{
  const TZORRect& r = fBoundsRect;
  // This early exit also trims the zones: with a width of 16000 a zone reaches 2000 past the side,
  // but only the first 1000 can be hit.
  if (bx < r.Left - 1000 || bx >= r.Right + 1000 || by < r.Top - 1000 || by >= r.Bottom + 1000) return false;
  // Used as half-sizes, so a zone spans a quarter of the side and neighbours on the box walk touch
  // without overlapping. A side shorter than 8 gives 0, and its empty zones match nothing.
  const std::int64_t v = (r.Right - r.Left) / 8, u = (r.Bottom - r.Top) / 8;
  const TZORPto P1 = GetPoint(1), P2 = GetPoint(2);
  // Reported positions use the box of the bounds with the item's corners.
  const TBox b{P1.bX, P1.bY, P2.bX, P2.bY, r.Right - r.Left, r.Bottom - r.Top};
  const std::int64_t L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;

  std::vector<TZone> zones;
  switch (fFlowType) {
    case ftDecision:
      // The edge zones must come before the larger vertex zones. They overlap, for instance
      // between 2v and 3v across and u and 2u down, and the first match wins.
      zones = {{1, L + 2 * v, T + 2 * u, v, u, {L + 2 * v, T + 2 * u}},
               {5, L + 6 * v, T + 2 * u, v, u, {L + 6 * v, T + 2 * u}},
               {13, L + 2 * v, T + 6 * u, v, u, {L + 2 * v, T + 6 * u}},
               {9, L + 6 * v, T + 6 * u, v, u, {L + 6 * v, T + 6 * u}},
               {3, L + 4 * v, T, 2 * v, 2 * u, BoxAnchor(b, 3)},
               {7, L + 8 * v, T + 4 * u, 2 * v, 2 * u, BoxAnchor(b, 7)},
               {11, L + 4 * v, T + 8 * u, 2 * v, 2 * u, BoxAnchor(b, 11)},
               {15, L, T + 4 * u, 2 * v, 2 * u, BoxAnchor(b, 15)}};
      break;
    case ftData: {
      const std::int64_t s16 = b.W / 16, m = v / 2, h2 = b.H / 2;
      // Centre and reported position are rounded apart: at W = 120, zone 3 is centred on L + 15 +
      // 49 = L + 64 but reports x1 + 63, the value KindAnchor gives.
      zones = {{2, L + v, T, v, u, {b.x1 + v, b.y1}},
               {3, L + v + 7 * s16, T, v, u, {b.x1 + 9 * s16, b.y1}},
               {5, R, T, v, u, {b.x2, b.y1}},
               {15, L + m, T + h2, v, u, {b.x1 + m, b.y1 + h2}},
               {7, R - m, T + h2, v, u, {b.x2 - m, b.y1 + h2}},
               {13, L, B, v, u, {b.x1, b.y2}},
               {11, L + 7 * s16, B, v, u, {b.x1 + 7 * s16, b.y2}},
               {10, R - v, B, v, u, {b.x2 - v, b.y2}}};
      break;
    }
    case ftStep:
    case ftEnd:
      zones = {{1, L, T, v, u, {b.x1, b.y1}},
               {3, L + 4 * v, T, v, u, BoxAnchor(b, 3)},
               {4, L + 7 * v, T, v, u, {b.x2 - v, b.y1}},
               {7, L + 8 * v, T + 4 * u, v, u, BoxAnchor(b, 7)},
               {10, L + 7 * v, T + 8 * u, v, u, {b.x2 - v, b.y2}},
               {11, L + 4 * v, T + 8 * u, v, u, BoxAnchor(b, 11)},
               {13, L, T + 8 * u, v, u, {b.x1, b.y2}},
               {15, L + v, T + 4 * u, v, u, {b.x1 + v, b.y1 + b.H / 2}}};
      break;
    case ftEllipse:
      zones = {{3, L + 4 * v, T, v, u, BoxAnchor(b, 3)},
               {7, L + 8 * v, T + 4 * u, v, u, BoxAnchor(b, 7)},
               {11, L + 4 * v, T + 8 * u, v, u, BoxAnchor(b, 11)},
               {15, L, T + 4 * u, v, u, BoxAnchor(b, 15)}};
      for (const std::uint16_t k : {2, 4, 10, 12}) {
        const TZORBase p = EllipseAnchor(b, k);
        zones.push_back({k, p.X, p.Y, v, u, p});
      }
      break;
    default:
      // The walk clockwise round the box from the top-left corner, in steps
      // of a quarter of each side.
      for (std::uint16_t k = 1; k <= 16; ++k) {
        // Skipped numbers leave gaps in the walk; neighbouring zones don't grow to fill them.
        if (!PickedOnBox(fFlowType, k)) continue;
        std::int64_t cx = 0, cy = 0;
        if (k <= 5) {
          cx = L + 2 * (k - 1) * v;
          cy = T;
        } else if (k <= 9) {
          cx = L + 8 * v;
          cy = T + 2 * (k - 5) * u;
        } else if (k <= 13) {
          // The bottom runs right to left: k = 10 gives L + 6v and k = 13 gives L. The left side
          // then climbs the same way, from T + 6u at k = 14 to T + 2u at k = 16.
          cx = L + 2 * (4 - (k - 9)) * v;
          cy = T + 8 * u;
        } else {
          cx = L;
          cy = T + 2 * (4 - (k - 13)) * u;
        }
        zones.push_back({k, cx, cy, v, u, BoxAnchor(b, k)});
      }
      break;
  }

  for (const TZone& z : zones) {
    // Half-open on both axes, so a point on the border shared by two zones belongs to just one.
    if (z.cx - z.hx <= bx && bx < z.cx + z.hx && z.cy - z.hy <= by && by < z.cy + z.hy) {
      aLink.ID = InID();
      aLink.draw = true;
      aLink.SetPos(static_cast<std::int16_t>(z.index));
      aLink.bX = z.at.X;
      aLink.bY = z.at.Y;
      return true;
    }
  }
  return false;
}
