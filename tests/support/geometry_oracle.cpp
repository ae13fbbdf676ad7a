/*
 * Answers geometry questions by copying points and polylines into Boost.Geometry types and passing
 * the result back. The outline builders at the end need no Boost: they make plain polylines that
 * can be fed to those questions.
 */
#include "support/geometry_oracle.h"

#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <cmath>

namespace oracle {

namespace {

namespace bg = boost::geometry;
using Pt = bg::model::d2::point_xy<double>;
using Line = bg::model::linestring<Pt>;
using Seg = bg::model::segment<Pt>;
using Box = bg::model::box<Pt>;

Pt ToPt(P p) { return {p.x, p.y}; }

Line ToLine(const Polyline& l)
{
  Line out;
  for (const P& p : l) out.push_back(ToPt(p));
  return out;
}

}  // namespace

std::vector<P> Crossings(const Polyline& a, const Polyline& b)
{
  bg::model::multi_point<Pt> out;
  bg::intersection(ToLine(a), ToLine(b), out);
  std::vector<P> result;
  for (const Pt& p : out) result.push_back({p.x(), p.y()});
  return result;
}

bool Intersects(const Polyline& a, const Polyline& b) { return bg::intersects(ToLine(a), ToLine(b)); }

// Measures to the segment, not the endless line: from (5,0) to the segment (0,0)-(3,0) it is 2.
double Distance(P p, P a, P b) { return bg::distance(ToPt(p), Seg{ToPt(a), ToPt(b)}); }

double Distance(const Polyline& a, const Polyline& b) { return bg::distance(ToLine(a), ToLine(b)); }

bool SegmentIntersectsBox(P a, P b, P boxMin, P boxMax)
{
  // The box counts as a filled area, so a segment wholly inside it intersects. boxMin must hold
  // the smaller x and y.
  return bg::intersects(Seg{ToPt(a), ToPt(b)}, Box{ToPt(boxMin), ToPt(boxMax)});
}

bool PolylineIntersectsBox(const Polyline& line, P boxMin, P boxMax)
{
  return bg::intersects(ToLine(line), Box{ToPt(boxMin), ToPt(boxMax)});
}

// With a (0,0), b (1,0) and q (0,1) the answer is 1: on the page q lies below a line running
// rightwards, which is its right side.
int SideOnPage(P a, P b, P q)
{
  // Boost reads the plane with y up: its "left" is the page's right.
  return bg::strategy::side::side_by_triangle<>::apply(ToPt(a), ToPt(b), ToPt(q));
}

Polyline Circle(double cx, double cy, double r, int n) { return Ellipse(cx, cy, r, r, n); }

Polyline Ellipse(double cx, double cy, double rx, double ry, int n)
{
  Polyline out;
  for (int i = 0; i <= n; ++i) {
    // i % n brings the last point back to angle 0, so it equals the first exactly and the outline
    // closes: n + 1 points for n vertices. n must not be 0.
    const long double a = 2 * 3.14159265358979323846L * (i % n) / n;
    out.push_back({static_cast<double>(cx + rx * std::cos(a)), static_cast<double>(cy + ry * std::sin(a))});
  }
  return out;
}

Polyline Arc(double cx, double cy, double r, double a0, double a1, int n)
{
  // An end angle below the start gets one full turn, so 270 to 90 degrees runs on to 450, through
  // 0. Only one turn is added.
  if (a1 < a0) a1 += 2 * 3.14159265358979323846;
  Polyline out;
  for (int i = 0; i <= n; ++i) {
    const long double a = a0 + (static_cast<long double>(a1) - a0) * i / n;
    out.push_back({static_cast<double>(cx + r * std::cos(a)), static_cast<double>(cy + r * std::sin(a))});
  }
  return out;
}

Polyline BoxOutline(P boxMin, P boxMax)
{
  // The first corner is repeated because a polyline does not close itself; without it the left
  // edge would be missing.
  return {boxMin, {boxMax.x, boxMin.y}, boxMax, {boxMin.x, boxMax.y}, boxMin};
}

}  // namespace oracle
