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

// The three points of an arc: its circle, and the same arc redrawn on
// another radius about that centre, each point on its own ray.
struct TArcPoints {
  std::int64_t x1, y1, x2, y2, x3, y3;

  void CopyTo(std::int64_t& x4, std::int64_t& y4, std::int64_t& x5, std::int64_t& y5, std::int64_t& x6,
              std::int64_t& y6) const
  {
    x4 = x1, y4 = y1, x5 = x2, y5 = y2, x6 = x3, y6 = y3;
  }
  // The circumcircle; false for collinear points.
  bool Circle(real& cx, real& cy, real& r) const
  {
    if (!CircumcentreOf(x1, y1, x2, y2, x3, y3, cx, cy)) return false;
    r = std::hypot(x1 - cx, y1 - cy);
    return true;
  }
  // False, writing nothing, when the new radius does not stay beyond the
  // centre: an offset inward by the radius or more has no arc.
  bool OnRadius(real cx, real cy, real aRadius, std::int64_t& x4, std::int64_t& y4, std::int64_t& x5,
                std::int64_t& y5, std::int64_t& x6, std::int64_t& y6) const
  {
    if (!(aRadius > 0)) return false;
    const auto place = [&](std::int64_t x, std::int64_t y, std::int64_t& ox, std::int64_t& oy) {
      const real rx = x - cx, ry = y - cy, len = std::hypot(rx, ry);
      ox = num::Round(cx + rx / len * aRadius);
      oy = num::Round(cy + ry / len * aRadius);
    };
    std::int64_t p[6];
    place(x1, y1, p[0], p[1]);
    place(x2, y2, p[2], p[3]);
    place(x3, y3, p[4], p[5]);
    x4 = p[0], y4 = p[1], x5 = p[2], y5 = p[3], x6 = p[4], y6 = p[5];
    return true;
  }
};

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

bool TDraw2D::EquidistArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                          std::int64_t y3, std::int64_t aDist, bool aIner, std::int64_t& x4, std::int64_t& y4,
                          std::int64_t& x5, std::int64_t& y5, std::int64_t& x6, std::int64_t& y6)
{
  const TArcPoints arc{x1, y1, x2, y2, x3, y3};
  arc.CopyTo(x4, y4, x5, y5, x6, y6);
  real cx, cy, r;
  if (!arc.Circle(cx, cy, r)) return false;
  const real d = static_cast<real>(aDist);
  return arc.OnRadius(cx, cy, aIner ? r - d : r + d, x4, y4, x5, y5, x6, y6);
}

bool TDraw2D::EquidistArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                          std::int64_t y3, std::int64_t px, std::int64_t py, std::int64_t aDist, std::int64_t& x4,
                          std::int64_t& y4, std::int64_t& x5, std::int64_t& y5, std::int64_t& x6, std::int64_t& y6)
{
  const TArcPoints arc{x1, y1, x2, y2, x3, y3};
  arc.CopyTo(x4, y4, x5, y5, x6, y6);
  real cx, cy, r;
  if (!arc.Circle(cx, cy, r)) return false;
  const real d = std::fabs(static_cast<real>(aDist));
  return arc.OnRadius(cx, cy, std::hypot(px - cx, py - cy) >= r ? r + d : r - d, x4, y4, x5, y5, x6, y6);
}

bool TDraw2D::EquidistArc(std::int64_t cx, std::int64_t cy, std::int64_t r, float angStart, float angEnd,
                          std::int64_t aDist, std::int64_t px, std::int64_t py, std::int64_t& cxo, std::int64_t& cyo,
                          std::int64_t& ro, float& angStartO, float& angEndO)
{
  cxo = cx;
  cyo = cy;
  angStartO = angStart;
  angEndO = angEnd;
  ro = r;
  const real d = std::fabs(static_cast<real>(aDist));
  const std::int64_t radius = num::Round(std::hypot(Diff(px, cx), Diff(py, cy)) >= r ? r + d : r - d);
  if (radius <= 0) return false;
  ro = radius;
  return true;
}

TZORPtoA TDraw2D::PoligonParalel(std::span<const TZORPto> aPoints, std::int64_t aDist, bool aIn)
{
  TZORPtoA result(aPoints.begin(), aPoints.end());
  const std::size_t n = aPoints.size();
  const real dist = aIn ? -static_cast<real>(aDist) : static_cast<real>(aDist);
  const auto same = [&](std::size_t i, std::size_t j) {
    return aPoints[i].bX == aPoints[j].bX && aPoints[i].bY == aPoints[j].bY;
  };
  // The right-hand unit normal of the edge from point i to point j.
  const auto normal = [&](std::size_t i, std::size_t j, real& nx, real& ny) {
    const real ex = Diff(aPoints[j].bX, aPoints[i].bX), ey = Diff(aPoints[j].bY, aPoints[i].bY);
    const real len = std::hypot(ex, ey);
    nx = -ey / len;
    ny = ex / len;
  };
  for (std::size_t i = 0; i < n; ++i) {
    // The neighbours on either side that differ from the point: repeated
    // points make edges without a direction.
    std::size_t next = (i + 1) % n, prev = (i + n - 1) % n;
    while (next != i && same(next, i)) next = (next + 1) % n;
    while (prev != i && same(prev, i)) prev = (prev + n - 1) % n;
    if (next == i) continue;  // every point is the same: nothing to offset
    real n1x, n1y, n2x, n2y;
    normal(prev, i, n1x, n1y);
    normal(i, next, n2x, n2y);
    // The mitre: the point at the distance from both edges' lines, where the
    // two offset lines cross. An edge that turns straight back has no
    // crossing; the point then moves off the outgoing edge alone.
    const real c = 1 + n1x * n2x + n1y * n2y;
    real ox = dist * n2x, oy = dist * n2y;
    if (c > 1e-12L) {
      ox = dist * (n1x + n2x) / c;
      oy = dist * (n1y + n2y) / c;
    }
    result[i] = {aPoints[i].bX + num::Round(ox), aPoints[i].bY + num::Round(oy)};
  }
  return result;
}
