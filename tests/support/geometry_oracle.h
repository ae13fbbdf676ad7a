#pragma once
// Plane geometry answered by an independent library (Boost.Geometry), so that
// the crossing, offset and hit-test tests compare against code none of us
// wrote. Coordinates are doubles in the page's frame (y down); curves are
// given as fine polylines.

#include <vector>

namespace oracle {

struct P {
  double x = 0;
  double y = 0;
};
using Polyline = std::vector<P>;

// Points where two polylines cross or touch (overlapping pieces give their ends).
std::vector<P> Crossings(const Polyline& a, const Polyline& b);
bool Intersects(const Polyline& a, const Polyline& b);
double Distance(P p, P a, P b);  // point to segment
double Distance(const Polyline& a, const Polyline& b);
bool SegmentIntersectsBox(P a, P b, P boxMin, P boxMax);
bool PolylineIntersectsBox(const Polyline& line, P boxMin, P boxMax);
// +1 when q lies to the right of a->b on the page (y down), -1 left, 0 on the line.
int SideOnPage(P a, P b, P q);

// Closed outlines with n vertices and an arc from angle a0 growing to a1.
Polyline Circle(double cx, double cy, double r, int n);
Polyline Ellipse(double cx, double cy, double rx, double ry, int n);
Polyline Arc(double cx, double cy, double r, double a0, double a1, int n);
Polyline BoxOutline(P boxMin, P boxMax);

}  // namespace oracle
