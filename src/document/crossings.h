#pragma once
// The crossing geometry of the crossing snap: the shape of every kind that
// takes part, copied out of the items so that the intersection worker never
// reads a live item, and the crossing points of two shapes.
//
//   segment items  line, arrow line (points 1-2), dimension (points 5-6),
//                  polyline, rectangle (its four sides), polygon (closed)
//   circle         centre and radius from its bounding square
//   arc            centre, radius, start and end angle, direction
//   ellipse        centre and radii; against curves it is the polygon of
//                  72 chords of 5 degrees
//
// A crossing of a straight piece with a circle, an arc or an ellipse counts
// only where it lies on that piece (within one unit of its ends). Points are
// not merged: a point where several pieces meet can appear more than once.

#include "document/int_sec_point.h"
#include "foundation/point_list.h"
#include "foundation/types.h"

#include <atomic>
#include <cstdint>
#include <vector>

class TKVNBaseItem;

enum class TCrossKind : std::uint8_t { ckNone, ckSegments, ckCircle, ckArc, ckEllipse };

struct TCrossShape {
  // Provided, so that a new shape sets its fields rather than first clearing
  // the whole of it (the inline points need no clearing): a snapshot makes
  // one per item.
  TCrossShape() noexcept {}

  std::int32_t InID = 0;
  TCrossKind Kind = TCrossKind::ckNone;
  // Segment items: the chain of points; a closed chain also joins the last
  // point to the first. Lines and rectangles keep theirs inside the shape,
  // so that the snapshot of a load is one allocation, not one per item.
  TZORPointList Points;
  bool Closed = false;
  // Circle, arc, ellipse.
  std::int64_t CX = 0, CY = 0, RX = 0, RY = 0;
  double Start = 0, End = 0;
  bool ClockWise = false;
  // Everything the shape can touch, for the quick rejection of pairs.
  std::int64_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  // Room for the tolerances of the crossing (a near miss of a few units
  // counts as a tangent): every box reaches this far past its geometry.
  static constexpr std::int64_t kMargin = 8;

  std::size_t SegmentCount() const;
  void Segment(std::size_t k, TZORPto& A, TZORPto& B) const;
  // Computes the box from the geometry.
  void Seal();
  // The box of geometry that spans these extremes.
  void SetBox(std::int64_t aMinX, std::int64_t aMinY, std::int64_t aMaxX, std::int64_t aMaxY)
  {
    MinX = aMinX - kMargin;
    MinY = aMinY - kMargin;
    MaxX = aMaxX + kMargin;
    MaxY = aMaxY + kMargin;
  }
};

// The shape of an item (its kind's CrossShape), ckNone for kinds that take
// part in no crossing.
TCrossShape CrossShapeOf(const TKVNBaseItem& aItem);
// The same into aShape, whatever it held; false (and aShape left undefined)
// for a kind that takes part in no crossing.
bool CrossShapeOf(const TKVNBaseItem& aItem, TCrossShape& aShape);

// The shapes several kinds share, for their overrides of
// TKVNBaseItem::CrossShape: each fills a shape whose common fields were
// reset, seals or boxes it, and answers true.
namespace crossshape {
// The segment from point 1 to point 2 (a line, an arrow line), boxed
// straight from its ends.
bool Segment(const TKVNBaseItem& aItem, TCrossShape& aShape);
// The segment from A to B (a dimension's line).
bool Between(const TZORPto& A, const TZORPto& B, TCrossShape& aShape);
// The chain of the item's points (a polyline; closed, a polygon).
bool Chain(const TKVNBaseItem& aItem, bool aClosed, TCrossShape& aShape);
// The four sides of the box of points 1 and 2 (a rectangle).
bool Box(const TKVNBaseItem& aItem, TCrossShape& aShape);
// The circle (radius from the width) or the ellipse in the box of points 1
// and 2.
bool Round(const TKVNBaseItem& aItem, bool aEllipse, TCrossShape& aShape);
}  // namespace crossshape

// Appends the crossing points of A and B to aOut, naming A's internal id
// first. Answers the number appended.
std::size_t CrossShapes(const TCrossShape& A, const TCrossShape& B, std::vector<TIntSecPoint>& aOut);

// Counts of one pass.
struct TCrossStats {
  std::uint64_t PairTests = 0;  // pairs whose boxes met and were crossed exactly
  bool Cancelled = false;
};

// The crossings of every pair of shapes, in the order of the pairs (i before
// j, i < j in the list), each pair's points in CrossShapes order. Pairs whose
// boxes do not meet are skipped without being crossed. When aCancel becomes
// true the pass stops early, answers what it has and says so in aStats.
std::vector<TIntSecPoint> CrossAll(const std::vector<TCrossShape>& aShapes, const std::atomic<bool>* aCancel,
                                   TCrossStats* aStats = nullptr);
