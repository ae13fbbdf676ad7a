// Vector products, arrowheads and ticks, rotation and a few small shapes.

#include "foundation/draw2d.h"
#include "foundation/draw2d_internal.h"
#include "foundation/units.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace draw2d;

namespace {

// Wing points of a head or tick at the tip: tip - size * (cos, sin) of the
// two directions, each product rounded before it is subtracted.
void Wings(std::int64_t tx, std::int64_t ty, std::int32_t size, real a1, real a2, std::int64_t& x1p,
           std::int64_t& y1p, std::int64_t& x2p, std::int64_t& y2p)
{
  // Rounding the offset alone keeps the wing a whole number of units from the tip wherever the tip
  // lies.
  x1p = tx - num::Round(size * std::cos(a1));
  y1p = ty - num::Round(size * std::sin(a1));
  x2p = tx - num::Round(size * std::cos(a2));
  y2p = ty - num::Round(size * std::sin(a2));
}

// Unlike the integer overload, the offset is not rounded by itself; only the finished coordinate
// is narrowed to single precision.
void Wings(float tx, float ty, std::int32_t size, real a1, real a2, float& x1p, float& y1p, float& x2p, float& y2p)
{
  x1p = num::AsSingle(tx - size * std::cos(a1));
  y1p = num::AsSingle(ty - size * std::sin(a1));
  x2p = num::AsSingle(tx - size * std::cos(a2));
  y2p = num::AsSingle(ty - size * std::sin(a2));
}

// Half the opening of the head in radians, so a larger S gives a narrower head: S = 6 puts each
// wing 30 degrees off the shaft, 60 degrees in all.
real HalfHead(float S) { return kPi / S; }

// The direction of a quarter-turn angle on the page.
real QuarterDirection(TZORAngle angle)
{
  switch (angle) {
    // Y grows downward, so a quarter turn that points up the page is a negative angle; ag270
    // points down.
    case TZORAngle::ag90: return -kHalfPi;
    case TZORAngle::ag180: return kPi;
    case TZORAngle::ag270: return kHalfPi;
    default: return 0;
  }
}

}  // namespace

// ---------------------------------------------------------------- vectors

double TDraw2D::CrossProduct(double x1, double y1, double x2, double y2, double x3, double y3)
{
  // The differences are taken in real, so nothing is lost to double before the products. The
  // result is 0 when the three points are collinear and positive when P3 lies to the right of
  // P1->P2 on the page: (0,0), (1,0), (0,1) gives 1.
  const real ux = static_cast<real>(x2) - x1, uy = static_cast<real>(y2) - y1;
  const real vx = static_cast<real>(x3) - x1, vy = static_cast<real>(y3) - y1;
  return static_cast<double>(ux * vy - uy * vx);
}

std::int64_t TDraw2D::DotProduct(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  // The products are formed in 128 bits because two 64-bit coordinates can already exceed 64 bits
  // when multiplied.
  return Saturate(static_cast<__int128>(x1) * x2 + static_cast<__int128>(y1) * y2);
}

double TDraw2D::Magnitude(std::int64_t x, std::int64_t y)
{
  // hypot avoids the overflow that squaring large components by hand could cause; (3, 4) gives 5.
  return static_cast<double>(std::hypot(static_cast<real>(x), static_cast<real>(y)));
}

std::int64_t TDraw2D::Int64Sqrt(std::int64_t aValue)
{
  // Negative values share the result 0 and never reach the square root.
  if (aValue <= 0) return 0;
  // The root of a value near 2^63 is rounded up to the next integer by the
  // floating-point square root; step back to the exact truncated root.
  __int128 r = num::Trunc(std::sqrt(static_cast<real>(aValue)));
  while (r * r > aValue) --r;
  while ((r + 1) * (r + 1) <= aValue) ++r;
  // Here r * r <= aValue < (r + 1) * (r + 1): 15 gives 3 and 16 gives 4. The loops need 128 bits
  // because, near the top of the range, the square of r + 1 no longer fits in 64.
  return static_cast<std::int64_t>(r);
}

std::int64_t TDraw2D::Distance(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
  return Distance64(x1, y1, x2, y2);
}

TZORPto64 TDraw2D::VectorPerpendicular(std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2)
{
  // Returns a vector, not a point: (dx, dy) becomes (-dy, dx), of the same length and a quarter
  // turn clockwise on the page. From (0,0) to (10,0) it is (0,10).
  return {Y1 - Y2, X2 - X1};
}

TPointF TDraw2D::VectorPerpendicular(float X1, float Y1, float X2, float Y2)
{
  return {Y1 - Y2, X2 - X1};
}

// ---------------------------------------------------------------- arrowheads and ticks

bool TDraw2D::DrawArrow(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int32_t arrowSize,
                        std::int64_t& x1p, std::int64_t& y1p, std::int64_t& x2p, std::int64_t& y2p, float S)
{
  // The tip is P2 and the wings trail back toward P1. From (0,0) to (100,0) with size 10 and S =
  // 6, the angles are -30 and +30 degrees and the wings (91,5) and (91,-5). Coincident points give
  // the angle 0, a head pointing right.
  const real a = std::atan2(Diff(y2, y1), Diff(x2, x1)), h = HalfHead(S);
  Wings(x2, y2, arrowSize, a - h, a + h, x1p, y1p, x2p, y2p);
  // The wing points are written in either case; with size 0 both fall on the tip and the result is
  // false.
  return arrowSize > 0;
}

bool TDraw2D::DrawArrow(float x1, float y1, float x2, float y2, std::int32_t arrowSize, float& x1p, float& y1p,
                        float& x2p, float& y2p, float S)
{
  const real a = std::atan2(static_cast<real>(y2) - y1, static_cast<real>(x2) - x1), h = HalfHead(S);
  Wings(x2, y2, arrowSize, a - h, a + h, x1p, y1p, x2p, y2p);
  return arrowSize > 0;
}

bool TDraw2D::DrawArrow(float x1, float y1, float angle, std::int32_t arrowSize, float& x1p, float& y1p, float& x2p,
                        float& y2p, float S)
{
  // The tip is (x1, y1) and the angle is already in radians, measured as atan2 would give it.
  const real a = angle, h = HalfHead(S);
  Wings(x1, y1, arrowSize, a - h, a + h, x1p, y1p, x2p, y2p);
  return arrowSize > 0;
}

bool TDraw2D::DrawArrow(std::int64_t x1, std::int64_t y1, std::int32_t arrowSize, TZORAngle angle,
                        std::int64_t& x1p, std::int64_t& y1p, std::int64_t& x2p, std::int64_t& y2p, float S)
{
  const real a = QuarterDirection(angle), h = HalfHead(S);
  Wings(x1, y1, arrowSize, a - h, a + h, x1p, y1p, x2p, y2p);
  return arrowSize > 0;
}

bool TDraw2D::DrawArrowArc(std::int64_t cx, std::int64_t cy, std::int64_t px, std::int64_t py,
                           std::int32_t arrowSize, std::int64_t& x1p, std::int64_t& y1p, std::int64_t& x2p,
                           std::int64_t& y2p, bool clockWise, float S)
{
  // The tangent at P is the radius direction plus a quarter turn. With Y downward, adding 90
  // degrees goes clockwise, and 270 degrees is the same as going back 90. For P to the right of
  // the centre, the clockwise head points down the page.
  real a = std::atan2(Diff(py, cy), Diff(px, cx)) + (clockWise ? kHalfPi : 3 * kHalfPi);
  // Straight above the centre atan2 gives -90 degrees and the clockwise turn brings the sum to
  // about 0. Clearing the residue makes the two wing angles exactly -h and +h.
  if (std::fabs(a) < 0.0001L) a = 0;
  const real h = HalfHead(S);
  Wings(px, py, arrowSize, a - h, a + h, x1p, y1p, x2p, y2p);
  // True for every size, 0 included, unlike DrawArrow.
  return true;
}

namespace {

// A tick through P2 along the direction of P1->P2 turned by aTurn: from
// P2 - size * (cos, sin) to P2 + size * (cos, sin).
void Tick(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int32_t size, real aTurn,
          std::int64_t& x1p, std::int64_t& y1p, std::int64_t& x2p, std::int64_t& y2p)
{
  const real d = std::atan2(Diff(y2, y1), Diff(x2, x1)) + aTurn;
  // One rounded offset serves both ends, so P2 stays the exact middle of the tick, which is about
  // twice size long.
  const std::int64_t ox = num::Round(size * std::cos(d)), oy = num::Round(size * std::sin(d));
  x1p = x2 - ox;
  y1p = y2 - oy;
  x2p = x2 + ox;
  y2p = y2 + oy;
}

void Tick(float x1, float y1, float x2, float y2, std::int32_t size, real aTurn, float& x1p, float& y1p,
          float& x2p, float& y2p)
{
  const real d = std::atan2(static_cast<real>(y2) - y1, static_cast<real>(x2) - x1) + aTurn;
  const real ox = size * std::cos(d), oy = size * std::sin(d);
  x1p = num::AsSingle(x2 - ox);
  y1p = num::AsSingle(y2 - oy);
  x2p = num::AsSingle(x2 + ox);
  y2p = num::AsSingle(y2 + oy);
}

}  // namespace

bool TDraw2D::DrawLeft(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int32_t arrowSize,
                       std::int64_t& x1p, std::int64_t& y1p, std::int64_t& x2p, std::int64_t& y2p)
{
  // For a line running right with size 10 the offset is (7,7), so the tick falls from upper left
  // to lower right through P2. DrawRight turns the other way and its tick rises.
  Tick(x1, y1, x2, y2, arrowSize, kPi / 4, x1p, y1p, x2p, y2p);
  return arrowSize > 0;
}

bool TDraw2D::DrawLeft(float x1, float y1, float x2, float y2, std::int32_t arrowSize, float& x1p, float& y1p,
                       float& x2p, float& y2p)
{
  Tick(x1, y1, x2, y2, arrowSize, kPi / 4, x1p, y1p, x2p, y2p);
  return arrowSize > 0;
}

bool TDraw2D::DrawRight(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int32_t arrowSize,
                        std::int64_t& x1p, std::int64_t& y1p, std::int64_t& x2p, std::int64_t& y2p)
{
  Tick(x1, y1, x2, y2, arrowSize, -kPi / 4, x1p, y1p, x2p, y2p);
  return arrowSize > 0;
}

bool TDraw2D::DrawRight(float x1, float y1, float x2, float y2, std::int32_t arrowSize, float& x1p, float& y1p,
                        float& x2p, float& y2p)
{
  Tick(x1, y1, x2, y2, arrowSize, -kPi / 4, x1p, y1p, x2p, y2p);
  return arrowSize > 0;
}

// ---------------------------------------------------------------- rotation

void TDraw2D::Rotate(TRectF& Re, const TPointF& Center, TZORAngle Angle)
{
  const real cx = Center.X, cy = Center.Y;
  // All edges are copied first, because each new edge is built from an old edge of the other axis
  // or the opposite side.
  const real l = Re.Left, t = Re.Top, r = Re.Right, b = Re.Bottom;
  real nl = l, nt = t, nr = r, nb = b;
  switch (Angle) {
    // The same mapping as RotatePoint for ag90, applied to the corners; width and height change
    // places. The rectangle (0,0,4,2) about (0,0) becomes (0,-4,2,0).
    case TZORAngle::ag90: nl = cx + t - cy; nt = cx + cy - r; nr = cx + b - cy; nb = cx + cy - l; break;
    case TZORAngle::ag180: nl = 2 * cx - r; nt = 2 * cy - b; nr = 2 * cx - l; nb = 2 * cy - t; break;
    case TZORAngle::ag270: nl = cx + cy - b; nt = cy + l - cx; nr = cx + cy - t; nb = cy + r - cx; break;
    default: return;
  }
  // Sorting the edges gives Left <= Right and Top <= Bottom even for a rectangle passed in
  // reversed. The ag0 case has returned before this and keeps its edges as they were.
  Re = {num::AsSingle(std::min(nl, nr)), num::AsSingle(std::min(nt, nb)), num::AsSingle(std::max(nl, nr)),
        num::AsSingle(std::max(nt, nb))};
}

void TDraw2D::RotatePoint(TPoint& aPo, const TPoint& Center, TZORAngle Angle)
{
  // 64-bit copies keep sums such as 2 * cx - x from overflowing; the result is clamped to 32 bits
  // only at the end.
  const std::int64_t x = aPo.X, y = aPo.Y, cx = Center.X, cy = Center.Y;
  std::int64_t nx = x, ny = y;
  switch (Angle) {
    // Counterclockwise on the page: (10,0) about (0,0) goes to (0,-10).
    case TZORAngle::ag90: nx = cx + (y - cy); ny = cy - (x - cx); break;
    case TZORAngle::ag180: nx = 2 * cx - x; ny = 2 * cy - y; break;
    case TZORAngle::ag270: nx = cx - (y - cy); ny = cy + (x - cx); break;
    default: break;
  }
  aPo = {num::ClampToInt32(nx), num::ClampToInt32(ny)};
}

namespace {

// The turned point by a degree angle, in long double.
void TurnDegrees(real pX, real pY, real cx, real cy, float aAngle, real& x, real& y)
{
  // The radians are rounded to single precision before the double cosine and sine, so 90 degrees
  // leaves a cosine of about -4e-8 instead of 0. Changing either type changes the results.
  const float a = num::AsSingle(aAngle * kDegToRad);
  const double c = std::cos(static_cast<double>(a)), s = std::sin(static_cast<double>(a));
  // A positive angle turns clockwise on the page, opposite to ag90 in the quarter-turn functions:
  // (10,0) about (0,0) by 90 degrees goes to about (0,10).
  x = cx + (pX - cx) * c - (pY - cy) * s;
  y = cy + (pX - cx) * s + (pY - cy) * c;
}

}  // namespace

TPointF TDraw2D::RotatePoint(float pX, float pY, float aCx, float aCy, float aAngle)
{
  real x, y;
  TurnDegrees(pX, pY, aCx, aCy, aAngle, x, y);
  return {num::AsSingle(x), num::AsSingle(y)};
}

TPoint TDraw2D::RotatePoint(std::int32_t pX, std::int32_t pY, std::int32_t aCx, std::int32_t aCy, float aAngle)
{
  real x, y;
  TurnDegrees(pX, pY, aCx, aCy, aAngle, x, y);
  return {num::Round32(x), num::Round32(y)};
}

// ---------------------------------------------------------------- shapes

TRectF TDraw2D::CenteredRect(float aWidth, float aHeight, const TRectF& WindowRect)
{
  const real W = static_cast<real>(WindowRect.Right) - WindowRect.Left;
  const real H = static_cast<real>(WindowRect.Bottom) - WindowRect.Top;
  // The smaller ratio is the one at which both sides fit; it enlarges as well as shrinks. A 200 x
  // 100 box in a 100 x 100 window gets 0.5, becoming 100 x 50 with 25 free above and below.
  const real scale = std::min(W / aWidth, H / aHeight);
  const float w = num::AsSingle(aWidth * scale), h = num::AsSingle(aHeight * scale);
  const float left = num::AsSingle(WindowRect.Left + (W - w) / 2), top = num::AsSingle(WindowRect.Top + (H - h) / 2);
  return {left, top, left + w, top + h};
}

TZORRect TDraw2D::CenteredRect(float aWidth, float aHeight, const TZORRect& WindowRect)
{
  const std::int64_t W = WindowRect.Width(), H = WindowRect.Height();
  const double scale = std::min(static_cast<double>(W) / aWidth, static_cast<double>(H) / aHeight);
  const std::int64_t w = num::Round(static_cast<real>(aWidth) * scale);
  const std::int64_t h = num::Round(static_cast<real>(aHeight) * scale);
  TZORRect r;
  // Integer halving leaves an odd unit on the right or bottom: W = 101 and w = 50 give 25 on the
  // left and 26 on the right.
  r.Left = WindowRect.Left + (W - w) / 2;
  r.Top = WindowRect.Top + (H - h) / 2;
  r.Right = r.Left + w;
  r.Bottom = r.Top + h;
  return r;
}

TSlotPolygon TDraw2D::CalculateSlotPolygon(double X1, double Y1, double X2, double Y2, double Diameter)
{
  const real g = static_cast<real>(Diameter) / 2;
  real ox, oy;
  // o is the offset of half the width to the right of P1->P2 on the page.
  if (!RightOffset(X1, Y1, X2, Y2, g, ox, oy)) {
    // Without a direction from P1 to P2 the slot becomes a square of side Diameter around P1.
    return {{{X1 - static_cast<double>(g), Y1 - static_cast<double>(g)},
             {X1 + static_cast<double>(g), Y1 - static_cast<double>(g)},
             {X1 + static_cast<double>(g), Y1 + static_cast<double>(g)},
             {X1 - static_cast<double>(g), Y1 + static_cast<double>(g)}}};
  }
  const auto pt = [](real x, real y) { return TPoint2D{static_cast<double>(x), static_cast<double>(y)}; };
  // Along the right side and back along the left, so the outline does not cross itself. (0,0) to
  // (10,0) with diameter 4 gives (0,2), (10,2), (10,-2), (0,-2); the ends stay flat at P1 and P2.
  return {{pt(X1 + ox, Y1 + oy), pt(X2 + ox, Y2 + oy), pt(X2 - ox, Y2 - oy), pt(X1 - ox, Y1 - oy)}};
}

void TDraw2D::CurvePoints(const TZORBase& p1, const TZORBase& p2, std::uint16_t aPos1, std::uint16_t aPos2,
                          TZORBase& pt1, TZORBase& pt2)
{
  const auto in = [](std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return lo <= v && v <= hi; };
  // Tested before the vertical case, and the two overlap: positions 5 and 13 satisfy both and are
  // treated as horizontal. Any position above 50 is horizontal too.
  const bool horizontal = ((aPos1 == 0 || in(aPos1, 5, 9)) && (aPos2 == 0 || aPos2 == 1 || in(aPos2, 13, 16))) ||
                          ((aPos1 == 1 || in(aPos1, 13, 16)) && in(aPos2, 5, 9)) || aPos1 > 50 || aPos2 > 50;
  if (horizontal) {
    // Both control points share the middle X, so the curve leaves and arrives horizontally: (0,0)
    // to (100,40) gives (50,0) and (50,40). An odd distance is cut toward p1.
    const std::int64_t m = p1.X + (p2.X - p1.X) / 2;
    pt1 = {m, p1.Y};
    pt2 = {m, p2.Y};
    return;
  }
  const bool vertical = (aPos1 < 6 && in(aPos2, 9, 13)) || (in(aPos1, 9, 13) && aPos2 < 6);
  // When neither case applies, for example positions 2 and 3, pt1 and pt2 keep the values the
  // caller gave them.
  if (vertical) {
    const std::int64_t m = p1.Y + (p2.Y - p1.Y) / 2;
    pt1 = {p1.X, m};
    pt2 = {p2.X, m};
  }
}

void TDraw2D::OrderPoints(std::span<TPoint> aPoint)
{
  // Callers pass i < j, so checking j alone covers both indices and makes spans of fewer than
  // three points harmless. Equal X values are not exchanged.
  const auto exchange = [&](std::size_t i, std::size_t j) {
    if (j < aPoint.size() && aPoint[i].X > aPoint[j].X) std::swap(aPoint[i], aPoint[j]);
  };
  // These three exchanges sort the first three points by ascending X: 3, 2, 1 becomes 2, 3, 1,
  // then 1, 3, 2, then 1, 2, 3. Points after the third are not touched.
  exchange(0, 1);
  exchange(0, 2);
  exchange(1, 2);
}
