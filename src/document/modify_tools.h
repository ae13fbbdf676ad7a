#pragma once
// The operations of the modify tools: trimming at reference items, extending
// to a reference, joining two lines at their crossing and the equidistant
// copy. TKVNBaseLabel::ApplyModifyTool calls them inside its batch, so that
// everything one click changes, creates or deletes is one undo step.
//
// The references are the document's selection in selection order; every
// operation skips a reference that is the clicked item itself. Points are
// 64-bit base units (micrometres times the drawing scale) and so is the pick.
//
// Range: every point a tool works out for its result is checked before the
// tool changes anything (CheckResult below).
//
// Undo: before an operation changes any point of an item it records the
// item's whole record with what the record leaves to be worked out again
// (TKVNRecordCmd), so one undo brings back every point it moved and every
// point it cut off a polyline, whichever end moved, and an arc reshaped as
// the segment between its square's corners through the points it passed.

#include "foundation/types.h"

#include <cstdint>
#include <initializer_list>
#include <span>

class TKVNBaseItem;
class TKVNBaseLabel;

namespace modify {

// ---------------------------------------------------------------- trim (modify_trim.cpp)

// The trim of the clicked item: all references together for a line, a
// polyline end, a circle or an arc, else one reference at a time.
bool Trim(TKVNBaseLabel& aLabel, TKVNBaseItem& aItem, std::int64_t bx, std::int64_t by);
bool TrimLine(TKVNBaseLabel& aLabel, TKVNBaseItem& aLine, std::int64_t bx, std::int64_t by);
bool TrimPolyLine(TKVNBaseLabel& aLabel, TKVNBaseItem& aPolyLine, std::int64_t bx, std::int64_t by);
bool TrimByReference(TKVNBaseLabel& aLabel, TKVNBaseItem& aRef, TKVNBaseItem& aItem, std::int64_t bx,
                     std::int64_t by);

// ---------------------------------------------------------------- circles and arcs (modify_trim_arcs.cpp)

// A circle cut by the first two line references into the arc pieces that
// do not hold the pick.
bool TrimCircle(TKVNBaseLabel& aLabel, TKVNBaseItem& aCircle, std::int64_t bx, std::int64_t by);
// An arc cut by every line, arc and circle reference.
bool TrimArc(TKVNBaseLabel& aLabel, TKVNBaseItem& aArc, std::int64_t bx, std::int64_t by);
// An arc cut by one line or arc reference.
bool TrimArcByReference(TKVNBaseLabel& aLabel, TKVNBaseItem& aRef, TKVNBaseItem& aArc, std::int64_t bx,
                        std::int64_t by);

// ---------------------------------------------------------------- extend and join (modify_extend.cpp)

bool ExtendByReference(TKVNBaseLabel& aLabel, TKVNBaseItem& aRef, TKVNBaseItem& aItem, std::int64_t bx,
                       std::int64_t by);
// Both items end at the crossing of their lines, each keeping the part on
// the side of its own pick (aFirstPick for aFirst, (bx, by) for aSecond).
bool JoinItems(TKVNBaseItem& aFirst, TKVNBaseItem& aSecond, const TZORPto& aFirstPick, std::int64_t bx,
               std::int64_t by);

// ---------------------------------------------------------------- equidistant copy (modify_offset.cpp)

// The parallel copy of aSource at aDistance on the side of the pick; nil
// when the kind makes no copy or the copy would have no size.
TKVNBaseItem* EquidistantCopy(TKVNBaseLabel& aLabel, TKVNBaseItem& aSource, std::int64_t bx, std::int64_t by,
                              std::int64_t aDistance);

// ---------------------------------------------------------------- shared steps (modify_pieces.cpp)

// The points a tool worked out for its result (moved points, pieces, the
// copy), checked where they are known and before anything changes. A point
// outside the drawing range would give an item that saves but never reads
// back, and an undo step that cannot be redone: the click is refused with
// the tool's message (EArgumentOutOfRange) and the document stays as it was.
void CheckResult(TZOREdAction aTool, std::span<const TZORPto> aPoints);
inline void CheckResult(TZOREdAction aTool, std::initializer_list<TZORPto> aPoints)
{
  CheckResult(aTool, std::span<const TZORPto>(aPoints.begin(), aPoints.size()));
}

struct TPointMove {
  std::int32_t Index;  // 1-based point number
  TZORPto To;
};
// Moves the points; when any of them really changes, the item is recorded
// for undo first (see above). Then the item reacts to its changed points
// (PointsChanged) and lays itself out again.
void MovePoints(TKVNBaseItem& aItem, std::initializer_list<TPointMove> aMoves);
// Point aIndex moves to aTo and the point list ends after it.
void MovePointAndCut(TKVNBaseItem& aItem, std::int32_t aIndex, const TZORPto& aTo);

// What a piece or a copy takes from the item it comes from.
enum TCopyProps : unsigned {
  cpLayer = 1,
  cpStroke = 2,     // colour and pen width
  cpLineType = 4,
  cpTerms = 8,      // both terminators: kinds, colours, sizes
  cpBack = 16,      // back colour and filled
  cpRadio = 32,     // corner radius
  cpArrowText = 64, // an arrow line's font, text and text placement
  cpSector = 128,   // quarter turn, sweep and start angle
};
void CopyProps(TKVNBaseItem& aSource, TKVNBaseItem& aTarget, unsigned aProps);
// The piece of a straight item from aFrom to aTo: an arrow line of an arrow
// line, else a line (with the line type of a line).
TKVNBaseItem* SplitPiece(TKVNBaseLabel& aLabel, TKVNBaseItem& aSource, const TZORPto& aFrom, const TZORPto& aTo);
// The arc from aStart through aMiddle to aEnd with the look of aSource. A
// piece too flat to tell from its chord at micrometre precision (its three
// points on one line, or so nearly that its circle would leave the drawing
// range) is the straight line between its ends instead, so that nothing of
// the outline is lost: an arrow line when the piece takes the terminators of
// a source that has any, else a line.
TKVNBaseItem* ArcPiece(TKVNBaseLabel& aLabel, TKVNBaseItem& aSource, const TZORPto& aStart, const TZORPto& aMiddle,
                       const TZORPto& aEnd, unsigned aProps);

// The pieces that remain of a trimmed arc or circle, by their start, middle
// and end points, made as ArcPiece makes each once every point of every
// piece passed CheckResult: a reference line that misses the circle by a few
// micrometres crosses it where it passes nearest, which at the edge of the
// drawing range may lie past it.
struct TArcPieceAt {
  TZORPto Start, Middle, End;
};
void ArcPieces(TKVNBaseLabel& aLabel, TKVNBaseItem& aSource, std::span<const TArcPieceAt> aPieces,
               unsigned aProps);

// The angle that spans aLength micrometres along a circle of radius aRadius,
// but never less than the rounding of an angle in double precision. Arcs
// judge what is too short or too near by their length: a flat arc metres
// long may span less than a millionth of a radian.
double AngleAlong(double aRadius, double aLength);
// The play at the ends of an arc: a millionth of a radian, but no more than
// one micrometre along the arc.
double ArcEndPlay(double aRadius);

// The normalised angle of (x, y) about the centre.
double AngleAbout(std::int64_t cx, std::int64_t cy, std::int64_t x, std::int64_t y);
// The circle point at an angle, to the nearest unit.
TZORPto CirclePoint(std::int64_t cx, std::int64_t cy, double r, double aAngle);
// Squared length of A-B and the position of P along it (0 at A, 1 at B).
long double SquaredLength(const TZORPto& A, const TZORPto& B);
double PositionAlong(const TZORPto& A, const TZORPto& B, long double aSquaredLength, std::int64_t x, std::int64_t y);
// The dot product of P - A with B - A, in long double.
long double DotAlong(const TZORPto& A, const TZORPto& B, std::int64_t x, std::int64_t y);
// Centre and half sides of the box of points 1 and 2 (truncating halves).
void BoxCentre(const TKVNBaseItem& aItem, std::int64_t& cx, std::int64_t& cy, std::int64_t& rx, std::int64_t& ry);
bool IsLineLike(const TKVNBaseItem& aItem);

}  // namespace modify
