// The shapes of the items for the crossing geometry, copied out on the
// main thread.

#include "document/base_item.h"
#include "document/crossings.h"
#include "items/geometry/arc.h"

#include <algorithm>

using enum TZORItemType;

TCrossShape CrossShapeOf(const TKVNBaseItem& aItem)
{
  TCrossShape s;
  if (!CrossShapeOf(aItem, s)) s = TCrossShape{};
  return s;
}

bool CrossShapeOf(const TKVNBaseItem& aItem, TCrossShape& s)
{
  // Every field is set: a snapshot writes over the shapes of the one before
  // (a polyline's points keep their memory for the next one).
  s.InID = aItem.InID();
  s.Kind = TCrossKind::ckNone;
  s.Points.clear();
  s.Closed = false;
  s.CX = s.CY = s.RX = s.RY = 0;
  s.Start = s.End = 0;
  s.ClockWise = false;
  const TZORPto p1 = aItem.GetPoint(1);
  const TZORPto p2 = aItem.GetPoint(2);
  const auto centre = [&] {
    s.CX = p1.bX + (p2.bX - p1.bX) / 2;
    s.CY = p1.bY + (p2.bY - p1.bY) / 2;
  };
  // Lines and rectangles, the commonest kinds, are boxed straight from
  // their two corners.
  const auto cornerBox = [&] {
    s.SetBox(std::min(p1.bX, p2.bX), std::min(p1.bY, p2.bY), std::max(p1.bX, p2.bX), std::max(p1.bY, p2.bY));
    return true;
  };
  switch (aItem.ItemType()) {
    case itLine:
    case itArrowLine:
      s.Kind = TCrossKind::ckSegments;
      s.Points.assign(2, p1);
      s.Points[1] = p2;
      return cornerBox();
    case itDim:
      s.Kind = TCrossKind::ckSegments;
      s.Points = TZORPointList{aItem.GetPoint(5), aItem.GetPoint(6)};
      break;
    case itPolyLine:
    case itPolygon:
      s.Kind = TCrossKind::ckSegments;
      s.Points = aItem.Points();
      s.Closed = aItem.ItemType() == itPolygon;
      break;
    case itRectangle:
      s.Kind = TCrossKind::ckSegments;
      s.Points.assign(4, p1);
      s.Points[1] = {p2.bX, p1.bY};
      s.Points[2] = p2;
      s.Points[3] = {p1.bX, p2.bY};
      s.Closed = true;
      return cornerBox();
    case itCircle:
      s.Kind = TCrossKind::ckCircle;
      centre();
      s.RX = s.RY = (p2.bX - p1.bX) / 2;
      break;
    case itEllipse:
      s.Kind = TCrossKind::ckEllipse;
      centre();
      s.RX = (p2.bX - p1.bX) / 2;
      s.RY = (p2.bY - p1.bY) / 2;
      break;
    case itArc:
      if (const auto* arc = dynamic_cast<const TKVNBaseArc*>(&aItem)) {
        s.Kind = TCrossKind::ckArc;
        s.CX = arc->BaseCenterX();
        s.CY = arc->BaseCenterY();
        s.RX = s.RY = arc->BaseRadio();
        s.Start = arc->StartAngle();
        s.End = arc->EndAngle();
        s.ClockWise = arc->ClockWise();
      }
      break;
    default: break;
  }
  if (s.Kind == TCrossKind::ckNone) return false;
  s.Seal();
  return true;
}
