#pragma once
// TDraw2D: the geometry kernel. Class-level operations only, no state; safe to
// call from the intersection worker while the main thread calls them too.
//
// Coordinates are base units (micrometres in signed 64-bit integers) with x to
// the right and y down the page. Angles are radians measured as
// atan2(dy, dx), so a growing angle turns clockwise on the page; an arc's
// ClockWise flag means it runs from its start toward growing angles.
//
// Arithmetic: every operation with Int64 coordinates works in long double (or
// 128-bit integers where exactness matters) and rounds each result halves to
// even (num::Round). Drawings at 1:5000 reach billions of micrometres, whose
// squares and cross products pass 2^63, so nothing here multiplies
// coordinates in 64-bit integers. Degenerate input (coincident points, zero
// radii, parallel lines) gives the documented answer and never converts a NaN
// or an infinity into an integer unchecked.
//
// Pick positions and ellipse radii are 64-bit here: a 32-bit pick would cut
// off the coordinates of large drawings. Tolerances (gap) stay 32-bit.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <array>
#include <cstdint>
#include <span>

// The rectangle of a given width around a segment: four corners in order.
using TSlotPolygon = std::array<TPoint2D, 4>;

class TDraw2D {
public:
  TDraw2D() = delete;

  // ------------------------------------------------------------ circles and arcs

  // Circle on the diameter P1P2. The integer overload rounds centre and radius
  // (the radius measured from the unrounded centre); the float overload keeps
  // the centre as float and rounds the radius to a whole number measured from
  // the stored centre. Always True.
  static bool CircleTwoPoints(double x1, double y1, double x2, double y2,
                              std::int64_t& cx, std::int64_t& cy, std::int64_t& r);
  static bool CircleTwoPoints(double x1, double y1, double x2, double y2, float& cx, float& cy, float& r);

  // Circle through three points. True when the rounded radius is above 0;
  // collinear points give False and leave the outputs untouched.
  static bool CircleThreePoints(double x1, double y1, double x2, double y2, double x3, double y3,
                                std::int64_t& cx, std::int64_t& cy, std::int64_t& r);
  static bool CircleThreePoints(double x1, double y1, double x2, double y2, double x3, double y3,
                                float& cx, float& cy, float& r);

  // Arc from P1 through P2 to P3: centre, radius (to P2), normalised start and
  // end angles, the signed sweep (in [0, 2pi) clockwise, (-2pi, 0]
  // anticlockwise) and the direction. Collinear or coincident points give
  // False and write nothing.
  static bool ArcThreePoints(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                             std::int64_t x3, std::int64_t y3, std::int64_t& cx, std::int64_t& cy,
                             std::int64_t& r, double& angStart, double& angEnd, double& angSweep,
                             bool& ClockWise);
  static bool ArcThreePoints(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                             std::int64_t x3, std::int64_t y3, float& cx, float& cy, float& r,
                             double& angStart, double& angEnd, double& angSweep, bool& ClockWise);

  // ------------------------------------------------------------ angles

  // [0, 2pi]: an angle in that closed range is returned unchanged (2pi stays
  // 2pi), any other is wrapped into [0, 2pi).
  static double NormalizeAngle(double angle);
  // Whether angFind lies on the arc, ends included; no normalisation.
  static bool ArcContainsAngle(double angStart, double angEnd, double angFind, bool ClockWise);
  // Length of the arc from start to end in the given direction, 0 to 2pi.
  static double ArcSweep(double aStartAng, double aEndAng, bool aClockWise);
  // Angular distance of ang from the (normalised) start along the direction;
  // endAng is not used.
  static double ArcParam(double startAng, double endAng, bool aClockWise, double ang);
  // The three angles reduced into [-pi, pi); a range with initial > final wraps.
  static bool IsAngleWithinArc(double angle, double initialAngle, double finalAngle);
  // |a - b| folded to at most pi.
  static double AngleDiff(double a, double b);
  // aEnd - aStart, plus 2pi when negative.
  static double SweepCCW(double aStart, double aEnd);
  // Start and sweep of the boundary arc of a circle filled to the fraction
  // aUPercent (0 to 1) from the bottom; degrees unless aRadian, turned a
  // quarter back when aVert.
  static void AngleSegment(float aUPercent, bool aRadian, bool aVert, float& angFrom, float& angMove);
  // The two ends of the same arc, always radians.
  static void ArcSegment(float aUPercent, bool aVert, float& angFrom, float& angTo);

  // ------------------------------------------------------------ vectors

  // (x2 - x1)(y3 - y1) - (y2 - y1)(x3 - x1): positive when P1, P2, P3 turn
  // clockwise on the page.
  static double CrossProduct(double x1, double y1, double x2, double y2, double x3, double y3);
  // x1*x2 + y1*y2, saturated to the Int64 range.
  static std::int64_t DotProduct(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
  static double Magnitude(std::int64_t x, std::int64_t y);
  // The integer square root, Trunc(sqrt(aValue)), exact for every value; 0
  // for negative values.
  static std::int64_t Int64Sqrt(std::int64_t aValue);
  // Distance64 (units.h).
  static std::int64_t Distance(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
  // (Y1 - Y2, X2 - X1): P1->P2 turned a quarter clockwise on the page.
  static TZORPto64 VectorPerpendicular(std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2);
  static TPointF VectorPerpendicular(float X1, float Y1, float X2, float Y2);

  // ------------------------------------------------------------ arrowheads and ticks

  // The two wing points of an arrowhead with its tip at P2 pointing along
  // P1->P2; the half-angle of the head is pi / S. Answers arrowSize > 0 (the
  // points are computed in every case).
  static bool DrawArrow(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                        std::int32_t arrowSize, std::int64_t& x1p, std::int64_t& y1p, std::int64_t& x2p,
                        std::int64_t& y2p, float S);
  static bool DrawArrow(float x1, float y1, float x2, float y2, std::int32_t arrowSize, float& x1p, float& y1p,
                        float& x2p, float& y2p, float S);
  // Tip at (x1, y1), pointing along the radian angle.
  static bool DrawArrow(float x1, float y1, float angle, std::int32_t arrowSize, float& x1p, float& y1p,
                        float& x2p, float& y2p, float S);
  // Tip at (x1, y1), pointing along a quarter-turn direction (ag0 east, ag90
  // up the page, ag180 west, ag270 down).
  static bool DrawArrow(std::int64_t x1, std::int64_t y1, std::int32_t arrowSize, TZORAngle angle,
                        std::int64_t& x1p, std::int64_t& y1p, std::int64_t& x2p, std::int64_t& y2p, float S);
  // Tip at P on the arc of centre C, pointing along the arc. Always True.
  static bool DrawArrowArc(std::int64_t cx, std::int64_t cy, std::int64_t px, std::int64_t py,
                           std::int32_t arrowSize, std::int64_t& x1p, std::int64_t& y1p, std::int64_t& x2p,
                           std::int64_t& y2p, bool clockWise, float S);
  // A tick through P2 at 45 degrees to P1->P2 (DrawLeft turned one way,
  // DrawRight the other). Answer arrowSize > 0.
  static bool DrawLeft(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int32_t arrowSize,
                       std::int64_t& x1p, std::int64_t& y1p, std::int64_t& x2p, std::int64_t& y2p);
  static bool DrawLeft(float x1, float y1, float x2, float y2, std::int32_t arrowSize, float& x1p, float& y1p,
                       float& x2p, float& y2p);
  static bool DrawRight(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int32_t arrowSize,
                        std::int64_t& x1p, std::int64_t& y1p, std::int64_t& x2p, std::int64_t& y2p);
  static bool DrawRight(float x1, float y1, float x2, float y2, std::int32_t arrowSize, float& x1p, float& y1p,
                        float& x2p, float& y2p);

  // ------------------------------------------------------------ rotation and shapes

  // Quarter turns about the centre; ag90 turns anticlockwise on the page. The
  // turned rectangle is normalised (Left <= Right, Top <= Bottom).
  static void Rotate(TRectF& Re, const TPointF& Center, TZORAngle Angle);
  static void RotatePoint(TPoint& aPo, const TPoint& Center, TZORAngle Angle);
  // Free rotation by degrees; a positive angle turns clockwise on the page.
  static TPointF RotatePoint(float pX, float pY, float aCx, float aCy, float aAngle);
  static TPoint RotatePoint(std::int32_t pX, std::int32_t pY, std::int32_t aCx, std::int32_t aCy, float aAngle);

  // The content scaled to fit the window and centred in it. The integer form
  // rounds the size and halves the remainders toward zero.
  static TRectF CenteredRect(float aWidth, float aHeight, const TRectF& WindowRect);
  static TZORRect CenteredRect(float aWidth, float aHeight, const TZORRect& WindowRect);

  // The rectangle of width Diameter around P1P2 (a square around P1 when the
  // points coincide); the corners are not rounded.
  static TSlotPolygon CalculateSlotPolygon(double X1, double Y1, double X2, double Y2, double Diameter);

  // The two bend points of a stepped connector between the connection points
  // aPos1 and aPos2; outputs stay as the caller set them when no elbow fits.
  static void CurvePoints(const TZORBase& p1, const TZORBase& p2, std::uint16_t aPos1, std::uint16_t aPos2,
                          TZORBase& pt1, TZORBase& pt2);

  // Sorts the first three points by ascending X (equal X keep their order).
  static void OrderPoints(std::span<TPoint> aPoint);

  // ------------------------------------------------------------ hit tests

  // Distance from the pick to the segment at most gap.
  static bool PointInLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t posX,
                          std::int64_t posY, std::int32_t gap);
  // Within the segment's box widened by Round(aTol) and within aTol of its line.
  static bool PointOnSegment(std::int64_t aX, std::int64_t aY, std::int64_t aSX, std::int64_t aSY,
                             std::int64_t aEX, std::int64_t aEY, double aTol);
  static bool PointInCircle(std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t posX, std::int64_t posY,
                            std::int32_t gap);
  static bool PointOnCircle(std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t posX, std::int64_t posY,
                            std::int32_t gap);
  // Inside or on the ellipse. A zero radius makes a flat ellipse: its segment.
  static bool PointInEllipse(std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry, std::int64_t posX,
                             std::int64_t posY);
  // Within the ring between the ellipse grown and shrunk by gap div 2.
  static bool PointOnEllipse(std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry, std::int64_t posX,
                             std::int64_t posY, std::int32_t gap);
  // On the arc that runs from dgAngStart toward smaller angles by the
  // (non-positive) dgAngSweep, within aGap of its radius.
  static bool PointInArc(std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t posX, std::int64_t posY,
                         std::int32_t aGap, double dgAngStart, double dgAngSweep);
  // The cubic sampled at 101 parameter steps passes strictly within gap.
  static bool PointInBezier(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                            std::int64_t y3, std::int64_t x4, std::int64_t y4, std::int64_t x, std::int64_t y,
                            std::int32_t gap);
  // Strictly inside the square of half-side gap around (x1, y1).
  static bool CursorOnPos(std::int64_t x1, std::int64_t y1, std::int64_t posX, std::int64_t posY, std::int32_t gap);
  static bool CursorOnPosS(std::int32_t x1, std::int32_t y1, std::int32_t gap, float posX, float posY);
  // The point lies above the line on the page (right of a vertical line).
  static bool PosPoint(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t px,
                       std::int64_t py);
  // Positive right of P1->P2 on the page, negative left, 0 on the line;
  // saturated to the Int64 range.
  static std::int64_t PointSide(std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2, std::int64_t PX,
                                std::int64_t PY);
  // Distance to the infinite line, truncated; 0 when the line points coincide.
  static std::int64_t DistancePointToLine(std::int64_t pX, std::int64_t pY, std::int64_t ax1, std::int64_t ay1,
                                          std::int64_t ax2, std::int64_t ay2);
  // Angle in degrees at A1 between the line and the point; 0 when either
  // vector has no length.
  static double AnglePointToLine(std::int64_t pX, std::int64_t pY, std::int64_t ax1, std::int64_t ay1,
                                 std::int64_t ax2, std::int64_t ay2);

  // ------------------------------------------------------------ rubber-band tests

  // Segment against a rectangle with Left <= Right and Top <= Bottom, edges included.
  static bool RectangleIntersectLine(std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2,
                                     const TZORRect& aRect);
  // Arc from StartAngle with growing angle to EndAngle: an end inside the
  // rectangle or a crossing of an edge with the arc.
  static bool ArcIntersectsRect(std::int64_t CenterX, std::int64_t CenterY, std::int64_t Radius, double StartAngle,
                                double EndAngle, const TZORRect& Rect);
  // Filled ellipse against a rectangle, judged at the rectangle's point
  // nearest to the centre.
  static bool EllipseIntersectsRect(std::int64_t CenterX, std::int64_t CenterY, std::int64_t RadiusX,
                                    std::int64_t RadiusY, const TZORRect& Rect);

  // ------------------------------------------------------------ crossings

  // Crossing of P1P2 and P3P4. Parallel lines give False and write nothing.
  // With Cross the crossing must lie within both segments' ranges, and
  // without EndLine it must not be one of the four end points.
  static bool IntersectLines(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                             std::int64_t y3, std::int64_t x4, std::int64_t y4, bool Cross, bool EndLine,
                             std::int64_t& xi, std::int64_t& yi);
  // Infinite line through P1P2 and a circle; a near miss within about 5 units
  // counts as a tangent. Answers the number of points written.
  static int LineCrossCircle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t cx,
                             std::int64_t cy, std::int64_t r, std::int64_t& p1x, std::int64_t& p1y,
                             std::int64_t& p2x, std::int64_t& p2y);
  // Infinite line and an axis-aligned ellipse.
  static int LineCrossEllipse(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t cx,
                              std::int64_t cy, std::int64_t rx, std::int64_t ry, std::int64_t& p1x,
                              std::int64_t& p1y, std::int64_t& p2x, std::int64_t& p2y);
  // Segment P1P2 and the outline of the rectangle spanned by P3 and P4:
  // distinct points in the order found, at most two reported.
  static int LineCrossRect(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                           std::int64_t y3, std::int64_t x4, std::int64_t y4, std::int64_t& p1x, std::int64_t& p1y,
                           std::int64_t& p2x, std::int64_t& p2y);
  // Two circles with a tolerance of 1 unit; both points are written whenever
  // the answer is not 0.
  static int CircleCrossCircle(std::int64_t c1x, std::int64_t c1y, std::int64_t r1, std::int64_t c2x,
                               std::int64_t c2y, std::int64_t r2, std::int64_t& p1x, std::int64_t& p1y,
                               std::int64_t& p2x, std::int64_t& p2y);
  // The same with a tolerance of 5 units and unrounded results.
  static int CircleCircleIntersections(double c1x, double c1y, double r1, double c2x, double c2y, double r2,
                                       double& px1, double& py1, double& px2, double& py2);
  // Foot of the perpendicular from P on the line P1P2; with Cross it must lie
  // within the segment's ranges. A point on an axis-parallel line gives False.
  static bool LinePerpenFromPoint(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                  std::int64_t px, std::int64_t py, bool Cross, std::int64_t& xi, std::int64_t& yi);

  // ------------------------------------------------------------ extend, trim, join
  //
  // The boundary comes first, then the line to change, then the pick that
  // says which end moves, then the results: the new first and second end of
  // the changed line. The results start as the line's own ends, so False
  // leaves the line as it was unless said otherwise.

  // Boundary line P1P2, line P3P4: the line grows to the crossing of the two
  // infinite lines; results (kept end, crossing). The pick is not used.
  static bool ExtendLines(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                          std::int64_t y3, std::int64_t x4, std::int64_t y4, std::int64_t px, std::int64_t py,
                          std::int64_t& ax1, std::int64_t& ay1, std::int64_t& ax2, std::int64_t& ay2);
  static bool ExtendLineToCircle(std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t x3, std::int64_t y3,
                                 std::int64_t x4, std::int64_t y4, std::int64_t px, std::int64_t py,
                                 std::int64_t& ax1, std::int64_t& ay1, std::int64_t& ax2, std::int64_t& ay2);
  static bool ExtendLineToEllipse(std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry,
                                  std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                  std::int64_t px, std::int64_t py, std::int64_t& ax1, std::int64_t& ay1,
                                  std::int64_t& ax2, std::int64_t& ay2);
  // Rectangle spanned by P1 and P2, line P3P4.
  static bool ExtendLineToRectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                    std::int64_t x3, std::int64_t y3, std::int64_t x4, std::int64_t y4,
                                    std::int64_t px, std::int64_t py, std::int64_t& ax1, std::int64_t& ay1,
                                    std::int64_t& ax2, std::int64_t& ay2);
  // Polyline (closed when isClose), line P1P2. A new end with X or Y not
  // above 0 is refused: the answer is False and the results keep the line.
  static bool ExtendLineToPolyline(std::span<const TZORPto> aPoints, std::int64_t x1, std::int64_t y1,
                                   std::int64_t x2, std::int64_t y2, std::int64_t px, std::int64_t py, bool isClose,
                                   std::int64_t& ax1, std::int64_t& ay1, std::int64_t& ax2, std::int64_t& ay2);
  // Arc through P1, P2, P3; line P4P5. Only the forward crossing is tried.
  static bool ExtendLineToArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                              std::int64_t y3, std::int64_t x4, std::int64_t y4, std::int64_t x5, std::int64_t y5,
                              std::int64_t px, std::int64_t py, std::int64_t& ax1, std::int64_t& ay1,
                              std::int64_t& ax2, std::int64_t& ay2);
  // Arc through P1, P2, P3; line P4P5: the end nearer the pick moves to the
  // crossing (within the line) nearer the pick.
  static bool TrimLineAtArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                            std::int64_t y3, std::int64_t x4, std::int64_t y4, std::int64_t x5, std::int64_t y5,
                            std::int64_t px, std::int64_t py, std::int64_t& ax1, std::int64_t& ay1,
                            std::int64_t& ax2, std::int64_t& ay2);
  // Both lines keep the part on their pick's side and end at their crossing:
  // results (kept end 1, crossing, kept end 2, crossing). Parallel lines give
  // False with the four input points.
  static bool JoinLines(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                        std::int64_t y3, std::int64_t x4, std::int64_t y4, std::int64_t px1, std::int64_t py1,
                        std::int64_t px2, std::int64_t py2, std::int64_t& ax1, std::int64_t& ay1, std::int64_t& ax2,
                        std::int64_t& ay2, std::int64_t& ax3, std::int64_t& ay3, std::int64_t& ax4,
                        std::int64_t& ay4);

  // ------------------------------------------------------------ offsets

  // The segment moved by distance to the right of P1->P2 on the page (left for
  // a negative distance). A distance of 0 or a zero-length segment gives False
  // and writes nothing.
  static bool DrawParallelLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                               std::int64_t distance, std::int64_t& x1p, std::int64_t& y1p, std::int64_t& x2p,
                               std::int64_t& y2p);
  static bool DrawParallelLine(float x1, float y1, float x2, float y2, float distance, float& x1p, float& y1p,
                               float& x2p, float& y2p);
  // The segment moved by Distance toward the side of P (a point on the line
  // takes the right side). A zero-length segment is not moved.
  static void DrawParalLine(std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2, std::int64_t PX,
                            std::int64_t PY, std::int64_t Distance, std::int64_t& X3, std::int64_t& Y3,
                            std::int64_t& X4, std::int64_t& Y4);
  // The midpoint of the segment moved by Distance to its right.
  static void PosMidParal(std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2, std::int64_t Distance,
                          std::int64_t& aPosX, std::int64_t& aPosY);
  static void PosMidParal(float X1, float Y1, float X2, float Y2, float Distance, float& aPosX, float& aPosY);
  // Arc through three points redrawn about its circumcentre, its radius
  // shrunk by aDist with aIner and grown otherwise; each point keeps its ray
  // from the centre, so the arc keeps its direction. False, with the points
  // copied, for collinear points and for an offset that reaches the centre.
  static bool EquidistArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                          std::int64_t y3, std::int64_t aDist, bool aIner, std::int64_t& x4, std::int64_t& y4,
                          std::int64_t& x5, std::int64_t& y5, std::int64_t& x6, std::int64_t& y6);
  // The same by |aDist|, outward when the pick lies outside the circle.
  static bool EquidistArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
                          std::int64_t y3, std::int64_t px, std::int64_t py, std::int64_t aDist, std::int64_t& x4,
                          std::int64_t& y4, std::int64_t& x5, std::int64_t& y5, std::int64_t& x6, std::int64_t& y6);
  // Arc by centre and angles: only the radius changes. False, with the radius
  // kept, when the offset leaves no radius.
  static bool EquidistArc(std::int64_t cx, std::int64_t cy, std::int64_t r, float angStart, float angEnd,
                          std::int64_t aDist, std::int64_t px, std::int64_t py, std::int64_t& cxo, std::int64_t& cyo,
                          std::int64_t& ro, float& angStartO, float& angEndO);
  // The closed polygon offset by aDist to the right of its edges (to the left
  // with aIn, or for a negative distance): every edge moves parallel to
  // itself and each corner is mitred, the point where the neighbouring
  // offset edges meet. Repeated points follow their neighbours; a corner
  // that turns straight back moves off its outgoing edge alone.
  static TZORPtoA PoligonParalel(std::span<const TZORPto> aPoints, std::int64_t aDist, bool aIn);
};

// Whether angle lies on the arc from start with growing angle to end, after
// lifting end and angle by a turn where they lie below start.
bool AngleInArc(double angle, double start, double end);
