// The shapes of the items for the crossing geometry, copied out on the
// main thread.

#include "document/base_item.h"
#include "document/crossings.h"

#include <algorithm>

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
  return aItem.CrossShape(s) && s.Kind != TCrossKind::ckNone;
}

// Lines and rectangles, the commonest kinds, are boxed straight from their
// two corners.
static bool CrossCornerBox(const TZORPto& p1, const TZORPto& p2, TCrossShape& s)
{
  s.SetBox(std::min(p1.bX, p2.bX), std::min(p1.bY, p2.bY), std::max(p1.bX, p2.bX), std::max(p1.bY, p2.bY));
  return true;
}

bool crossshape::Segment(const TKVNBaseItem& aItem, TCrossShape& s)
{
  const TZORPto p1 = aItem.GetPoint(1), p2 = aItem.GetPoint(2);
  s.Kind = TCrossKind::ckSegments;
  s.Points.assign(2, p1);
  s.Points[1] = p2;
  return CrossCornerBox(p1, p2, s);
}

bool crossshape::Between(const TZORPto& A, const TZORPto& B, TCrossShape& s)
{
  s.Kind = TCrossKind::ckSegments;
  s.Points = TZORPointList{A, B};
  s.Seal();
  return true;
}

bool crossshape::Chain(const TKVNBaseItem& aItem, bool aClosed, TCrossShape& s)
{
  s.Kind = TCrossKind::ckSegments;
  s.Points = aItem.Points();
  s.Closed = aClosed;
  s.Seal();
  return true;
}

bool crossshape::Box(const TKVNBaseItem& aItem, TCrossShape& s)
{
  const TZORPto p1 = aItem.GetPoint(1), p2 = aItem.GetPoint(2);
  s.Kind = TCrossKind::ckSegments;
  s.Points.assign(4, p1);
  s.Points[1] = {p2.bX, p1.bY};
  s.Points[2] = p2;
  s.Points[3] = {p1.bX, p2.bY};
  s.Closed = true;
  return CrossCornerBox(p1, p2, s);
}

bool crossshape::Round(const TKVNBaseItem& aItem, bool aEllipse, TCrossShape& s)
{
  const TZORPto p1 = aItem.GetPoint(1), p2 = aItem.GetPoint(2);
  s.Kind = aEllipse ? TCrossKind::ckEllipse : TCrossKind::ckCircle;
  s.CX = p1.bX + (p2.bX - p1.bX) / 2;
  s.CY = p1.bY + (p2.bY - p1.bY) / 2;
  s.RX = (p2.bX - p1.bX) / 2;
  s.RY = aEllipse ? (p2.bY - p1.bY) / 2 : s.RX;
  s.Seal();
  return true;
}
