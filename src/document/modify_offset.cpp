// The equidistant copy: a parallel copy of one item at a distance, on the
// side of the pick.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/modify_tools.h"
#include "foundation/draw2d.h"
#include "items/geometry/arc.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using enum TZORItemType;

namespace modify {

namespace {

std::vector<std::int64_t> OffsetFlatPoints(const TZORPtoA& aPoints)
{
  std::vector<std::int64_t> flat;
  flat.reserve(aPoints.size() * 2);
  for (const TZORPto& p : aPoints) {
    flat.push_back(p.bX);
    flat.push_back(p.bY);
  }
  return flat;
}

// A round shape's new radius: smaller with the pick inside, larger outside.
std::int64_t OffsetRoundRadius(std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t bx, std::int64_t by,
                               std::int64_t aDistance)
{
  return TDraw2D::Distance(bx, by, cx, cy) < r ? r - aDistance : r + aDistance;
}

}  // namespace

TKVNBaseItem* EquidistantCopy(TKVNBaseLabel& aLabel, TKVNBaseItem& aSource, std::int64_t bx, std::int64_t by,
                              std::int64_t aDistance)
{
  // A distance of 0 would lay the copy on its source; no copy either.
  if (aDistance <= 0) return nullptr;
  const TZORPto P1 = aSource.GetPoint(1);
  const TZORPto P2 = aSource.GetPoint(2);
  constexpr unsigned kFilledProps = cpLayer | cpStroke | cpBack | cpLineType;
  // Each copy's points are checked before it is made (CheckResult).
  constexpr TZOREdAction kTool = TZOREdAction::eaEquidist;
  TKVNBaseItem* copy = nullptr;
  switch (aSource.ItemType()) {
    case itLine: {
      // A line without length has no side to be copied to.
      if (P1.bX == P2.bX && P1.bY == P2.bY) return nullptr;
      TZORPto a, b;
      TDraw2D::DrawParalLine(P1.bX, P1.bY, P2.bX, P2.bY, bx, by, aDistance, a.bX, a.bY, b.bX, b.bY);
      CheckResult(kTool, {a, b});
      copy = aLabel.AddBaseLine(a.bX, a.bY, b.bX, b.bY);
      CopyProps(aSource, *copy, cpLayer | cpStroke | cpLineType);
      break;
    }
    case itPolyLine:
    case itPolygon: {
      const bool closed = aSource.ItemType() == itPolygon;
      if (aSource.NumPoints() < (closed ? 3 : 2)) return nullptr;
      TZORPtoA points;
      aSource.OffsetPoints(closed, points, bx, by, aDistance);
      if (points.size() < (closed ? 3u : 2u)) return nullptr;
      // A sharp corner mitres far out.
      CheckResult(kTool, points);
      copy = closed ? aLabel.AddBasePolygon(OffsetFlatPoints(points)) : aLabel.AddBasePolyLine(OffsetFlatPoints(points));
      CopyProps(aSource, *copy, closed ? kFilledProps : (cpLayer | cpStroke | cpLineType));
      break;
    }
    case itArc: {
      const auto* arc = dynamic_cast<const TKVNBaseArc*>(&aSource);
      if (arc == nullptr) return nullptr;
      const std::int64_t cx = arc->BaseCenterX(), cy = arc->BaseCenterY(), R = arc->BaseRadio();
      const long double dx = static_cast<long double>(bx - cx), dy = static_cast<long double>(by - cy);
      const long double pickDist = std::sqrt(dx * dx + dy * dy);
      // Towards the centre by more than the radius leaves the smallest arc.
      std::int64_t r = pickDist >= static_cast<long double>(R) ? R + aDistance : R - aDistance;
      if (r < 1) r = 1;
      // The record holds the circle's square.
      CheckResult(kTool, {{cx - r, cy - r}, {cx + r, cy + r}});
      TZORPto p[3];
      for (int k = 0; k < 3; ++k) {
        const TZORPto a = arc->GetPto(k + 1);
        p[k] = CirclePoint(cx, cy, static_cast<double>(r), AngleAbout(cx, cy, a.bX, a.bY));
      }
      copy = ArcPiece(aLabel, aSource, p[0], p[1], p[2], cpLayer | cpStroke | cpLineType);
      break;
    }
    case itRectangle: {
      const std::int64_t d = aSource.HitTest(0, false, bx, by) ? aDistance : -aDistance;
      const std::int64_t w = P2.bX - P1.bX - 2 * d;
      const std::int64_t h = P2.bY - P1.bY - 2 * d;
      // Shrunk past nothing: no copy rather than a box of no size.
      if (w <= 0 || h <= 0) return nullptr;
      CheckResult(kTool, {{P1.bX + d, P1.bY + d}, {P2.bX - d, P2.bY - d}});
      copy = aLabel.AddBaseRectangle(P1.bX + d, P1.bY + d, w, h);
      CopyProps(aSource, *copy, kFilledProps | cpRadio);
      break;
    }
    case itCircle:
    case itSector: {
      std::int64_t cx = 0, cy = 0, r = 0, ry = 0;
      BoxCentre(aSource, cx, cy, r, ry);
      const std::int64_t nr = OffsetRoundRadius(cx, cy, r, bx, by, aDistance);
      if (nr <= 0) return nullptr;
      CheckResult(kTool, {{cx - nr, cy - nr}, {cx + nr, cy + nr}});
      if (aSource.ItemType() == itCircle) {
        copy = aLabel.AddBaseCircle(cx, cy, nr);
        CopyProps(aSource, *copy, kFilledProps);
      } else {
        copy = aLabel.AddBaseSector(cx, cy, nr, 0.0f, 360.0f);
        CopyProps(aSource, *copy, kFilledProps | cpSector);
      }
      break;
    }
    case itEllipse: {
      std::int64_t cx = 0, cy = 0, rx = 0, ry = 0;
      BoxCentre(aSource, cx, cy, rx, ry);
      const std::int64_t d = TDraw2D::PointInEllipse(cx, cy, rx, ry, bx, by) ? -aDistance : aDistance;
      if (rx + d <= 0 || ry + d <= 0) return nullptr;
      CheckResult(kTool, {{cx - rx - d, cy - ry - d}, {cx + rx + d, cy + ry + d}});
      copy = aLabel.AddBaseEllipse(cx, cy, rx + d, ry + d);
      CopyProps(aSource, *copy, kFilledProps);
      break;
    }
    default: break;
  }
  return copy;
}

}  // namespace modify
