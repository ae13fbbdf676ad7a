// Parallel offsets of lines, arcs and polygons.

#include "foundation/draw2d.h"
#include "foundation/draw2d_internal.h"

#include <cmath>

using namespace draw2d;

namespace {

// The rounded offset of length aDist to the right of P1->P2; (0, 0) for a
// segment without length.
void RoundedRightOffset(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, real aDist,
                        std::int64_t& ox, std::int64_t& oy)
{
  real rx, ry;
  if (!RightOffset(x1, y1, x2, y2, aDist, rx, ry)) {
    ox = oy = 0;
    return;
  }
  ox = num::Round(rx);
  oy = num::Round(ry);
}

}  // namespace

bool TDraw2D::DrawParallelLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                               std::int64_t distance, std::int64_t& x1p, std::int64_t& y1p, std::int64_t& x2p,
                               std::int64_t& y2p)
{
  if (distance == 0 || (x1 == x2 && y1 == y2)) return false;
  std::int64_t ox, oy;
  RoundedRightOffset(x1, y1, x2, y2, distance, ox, oy);
  x1p = x1 + ox;
  y1p = y1 + oy;
  x2p = x2 + ox;
  y2p = y2 + oy;
  return true;
}

bool TDraw2D::DrawParallelLine(float x1, float y1, float x2, float y2, float distance, float& x1p, float& y1p,
                               float& x2p, float& y2p)
{
  real ox, oy;
  if (distance == 0 || !RightOffset(x1, y1, x2, y2, distance, ox, oy)) return false;
  x1p = num::AsSingle(x1 + ox);
  y1p = num::AsSingle(y1 + oy);
  x2p = num::AsSingle(x2 + ox);
  y2p = num::AsSingle(y2 + oy);
  return true;
}

void TDraw2D::DrawParalLine(std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2, std::int64_t PX,
                            std::int64_t PY, std::int64_t Distance, std::int64_t& X3, std::int64_t& Y3,
                            std::int64_t& X4, std::int64_t& Y4)
{
  std::int64_t ox, oy;
  RoundedRightOffset(X1, Y1, X2, Y2, Distance, ox, oy);
  if (PointSide(X1, Y1, X2, Y2, PX, PY) < 0) {
    ox = -ox;
    oy = -oy;
  }
  X3 = X1 + ox;
  Y3 = Y1 + oy;
  X4 = X2 + ox;
  Y4 = Y2 + oy;
}

void TDraw2D::PosMidParal(std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2, std::int64_t Distance,
                          std::int64_t& aPosX, std::int64_t& aPosY)
{
  std::int64_t ox, oy;
  RoundedRightOffset(X1, Y1, X2, Y2, Distance, ox, oy);
  aPosX = static_cast<std::int64_t>((static_cast<__int128>(X1) + X2 + 2 * static_cast<__int128>(ox)) / 2);
  aPosY = static_cast<std::int64_t>((static_cast<__int128>(Y1) + Y2 + 2 * static_cast<__int128>(oy)) / 2);
}

void TDraw2D::PosMidParal(float X1, float Y1, float X2, float Y2, float Distance, float& aPosX, float& aPosY)
{
  real ox = 0, oy = 0;
  RightOffset(X1, Y1, X2, Y2, Distance, ox, oy);
  aPosX = num::AsSingle((static_cast<real>(X1) + X2) / 2 + ox);
  aPosY = num::AsSingle((static_cast<real>(Y1) + Y2) / 2 + oy);
}

void TDraw2D::EquidistArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                          std::int64_t y3, std::int64_t aDist, bool aIner, std::int64_t& x4, std::int64_t& y4,
                          std::int64_t& x5, std::int64_t& y5, std::int64_t& x6, std::int64_t& y6)
{
  const real cx = (static_cast<real>(x1) + x2 + x3) / 3, cy = (static_cast<real>(y1) + y2 + y3) / 3;
  const real r = (std::hypot(x1 - cx, y1 - cy) + std::hypot(x2 - cx, y2 - cy) + std::hypot(x3 - cx, y3 - cy)) / 3;
  const real nr = aIner ? r - aDist : r + aDist;
  const real a1 = std::atan2(y1 - cy, x1 - cx);
  real sweep = std::atan2(y3 - cy, x3 - cx) - a1;
  if (sweep > kPi) sweep -= k2Pi;
  if (sweep < -kPi) sweep += k2Pi;
  if (aIner) sweep = -sweep;
  const auto at = [&](real a, std::int64_t& x, std::int64_t& y) {
    x = num::Round(cx + nr * std::cos(a));
    y = num::Round(cy + nr * std::sin(a));
  };
  at(a1, x4, y4);
  at(a1 + sweep / 2, x5, y5);
  at(a1 + sweep, x6, y6);
}

void TDraw2D::EquidistArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                          std::int64_t y3, std::int64_t px, std::int64_t py, std::int64_t aDist, std::int64_t& x4,
                          std::int64_t& y4, std::int64_t& x5, std::int64_t& y5, std::int64_t& x6, std::int64_t& y6)
{
  x4 = x1; y4 = y1; x5 = x2; y5 = y2; x6 = x3; y6 = y3;
  real cx, cy;
  if (!CircumcentreOf(x1, y1, x2, y2, x3, y3, cx, cy)) return;
  const real r = std::hypot(x1 - cx, y1 - cy);
  const real d = std::fabs(static_cast<real>(aDist));
  const real grow = std::hypot(px - cx, py - cy) >= r ? d : -d;
  // Each point moves along its own ray from the centre.
  const auto move = [&](std::int64_t x, std::int64_t y, std::int64_t& ox, std::int64_t& oy) {
    const real rx = x - cx, ry = y - cy, len = std::hypot(rx, ry);
    if (len == 0) return;
    ox = x + num::Round(rx / len * grow);
    oy = y + num::Round(ry / len * grow);
  };
  move(x1, y1, x4, y4);
  move(x2, y2, x5, y5);
  move(x3, y3, x6, y6);
}

void TDraw2D::EquidistArc(std::int64_t cx, std::int64_t cy, std::int64_t r, float angStart, float angEnd,
                          std::int64_t aDist, std::int64_t px, std::int64_t py, std::int64_t& cxo, std::int64_t& cyo,
                          std::int64_t& ro, float& angStartO, float& angEndO)
{
  cxo = cx;
  cyo = cy;
  angStartO = angStart;
  angEndO = angEnd;
  const real d = std::fabs(static_cast<real>(aDist));
  ro = num::Round(std::hypot(Diff(px, cx), Diff(py, cy)) >= r ? r + d : r - d);
}

TZORPtoA TDraw2D::PoligonParalel(std::span<const TZORPto> aPoints, std::int64_t aDist, bool aIn)
{
  TZORPtoA result(aPoints.begin(), aPoints.end());
  const std::size_t n = aPoints.size();
  const real dist = aIn ? -static_cast<real>(aDist) : static_cast<real>(aDist);
  for (std::size_t i = 0; i < n; ++i) {
    const TZORPto& q = aPoints[i];
    const TZORPto& q1 = aPoints[(i + 1) % n];
    std::int64_t ox, oy;
    RoundedRightOffset(q.bX, q.bY, q1.bX, q1.bY, dist, ox, oy);
    result[i].BaseMove(ox, oy);
  }
  return result;
}
