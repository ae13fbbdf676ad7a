#include "document/crossings.h"

#include "foundation/draw2d.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr std::int64_t kMargin = TCrossShape::kMargin;

struct TBox {
  std::int64_t MinX, MinY, MaxX, MaxY;
  bool Meets(const TBox& B) const { return MinX <= B.MaxX && B.MinX <= MaxX && MinY <= B.MaxY && B.MinY <= MaxY; }
};

TBox SegmentBox(const TZORPto& A, const TZORPto& B, std::int64_t aMargin)
{
  return {std::min(A.bX, B.bX) - aMargin, std::min(A.bY, B.bY) - aMargin, std::max(A.bX, B.bX) + aMargin,
          std::max(A.bY, B.bY) + aMargin};
}

TBox ShapeBox(const TCrossShape& S)
{
  return {S.MinX, S.MinY, S.MaxX, S.MaxY};
}

bool OnArc(const TCrossShape& aArc, std::int64_t X, std::int64_t Y)
{
  const double a = std::atan2(static_cast<double>(Y - aArc.CY), static_cast<double>(X - aArc.CX));
  return TDraw2D::ArcContainsAngle(aArc.Start, aArc.End, TDraw2D::NormalizeAngle(a), aArc.ClockWise);
}

// A segment that stays clear of a circle by more than the tolerance of the
// kernel: its line passes farther than the radius, or both its ends lie well
// inside the circle.
bool MissesCircle(const TZORPto& A, const TZORPto& B, const TCrossShape& C)
{
  const long double r = std::abs(static_cast<long double>(C.RX));
  const long double ax = static_cast<long double>(A.bX) - C.CX, ay = static_cast<long double>(A.bY) - C.CY;
  const long double bx = static_cast<long double>(B.bX) - C.CX, by = static_cast<long double>(B.bY) - C.CY;
  const long double inner = r - kMargin;
  if (inner > 0 && ax * ax + ay * ay < inner * inner && bx * bx + by * by < inner * inner) return true;
  const long double dx = bx - ax, dy = by - ay;
  const long double cross = ax * dy - ay * dx;  // |cross| / |d| is the distance of the line
  const long double outer = r + kMargin;
  return cross * cross > outer * outer * (dx * dx + dy * dy);
}

bool IsRound(TCrossKind aKind)
{
  return aKind == TCrossKind::ckCircle || aKind == TCrossKind::ckArc;
}

class TCrosser {
public:
  TCrosser(const TCrossShape& A, const TCrossShape& B, std::vector<TIntSecPoint>& aOut) : fA(A), fB(B), fOut(aOut) {}

  void Add(std::int64_t X, std::int64_t Y) { fOut.emplace_back(TZORPto{X, Y}, fA.InID, fB.InID); }

  // Every straight piece of aPieces against every straight piece of aOther.
  void SegmentsSegments(const TCrossShape& aPieces, const TCrossShape& aOther)
  {
    const std::size_t n = aPieces.SegmentCount();
    const std::size_t m = aOther.SegmentCount();
    const TBox otherBox = ShapeBox(aOther);
    TZORPto a1, a2, b1, b2;
    for (std::size_t i = 0; i < n; ++i) {
      aPieces.Segment(i, a1, a2);
      const TBox ab = SegmentBox(a1, a2, 0);
      if (!ab.Meets(otherBox)) continue;
      for (std::size_t j = 0; j < m; ++j) {
        aOther.Segment(j, b1, b2);
        if (!ab.Meets(SegmentBox(b1, b2, 0))) continue;
        std::int64_t x = 0, y = 0;
        if (TDraw2D::IntersectLines(a1.bX, a1.bY, a2.bX, a2.bY, b1.bX, b1.bY, b2.bX, b2.bY, true, true, x, y))
          Add(x, y);
      }
    }
  }

  // Every straight piece against a circle, an arc (points on it only) or an
  // ellipse; only points on the piece count.
  void SegmentsCurve(const TCrossShape& aPieces, const TCrossShape& aCurve)
  {
    const std::size_t n = aPieces.SegmentCount();
    const TBox curveBox = ShapeBox(aCurve);
    TZORPto a, b;
    for (std::size_t i = 0; i < n; ++i) {
      aPieces.Segment(i, a, b);
      if (a.bX == b.bX && a.bY == b.bY) continue;  // no line to cross
      const TBox piece = SegmentBox(a, b, 1);
      if (!piece.Meets(curveBox)) continue;
      if (aCurve.Kind != TCrossKind::ckEllipse && MissesCircle(a, b, aCurve)) continue;
      std::int64_t p[4] = {};
      const int k = aCurve.Kind == TCrossKind::ckEllipse
                        ? TDraw2D::LineCrossEllipse(a.bX, a.bY, b.bX, b.bY, aCurve.CX, aCurve.CY, aCurve.RX,
                                                    aCurve.RY, p[0], p[1], p[2], p[3])
                        : TDraw2D::LineCrossCircle(a.bX, a.bY, b.bX, b.bY, aCurve.CX, aCurve.CY, aCurve.RX, p[0],
                                                   p[1], p[2], p[3]);
      for (int q = 0; q < k; ++q) {
        const std::int64_t x = p[2 * q], y = p[2 * q + 1];
        if (x < piece.MinX || x > piece.MaxX || y < piece.MinY || y > piece.MaxY) continue;
        if (aCurve.Kind == TCrossKind::ckArc && !OnArc(aCurve, x, y)) continue;
        Add(x, y);
      }
    }
  }

  void RoundRound(const TCrossShape& C1, const TCrossShape& C2)
  {
    // Circles apart or one inside the other, by more than the tolerance of
    // the kernel: nothing to compute.
    const long double dx = static_cast<long double>(C1.CX) - C2.CX, dy = static_cast<long double>(C1.CY) - C2.CY;
    const long double d2 = dx * dx + dy * dy;
    const long double r1 = std::abs(static_cast<long double>(C1.RX)), r2 = std::abs(static_cast<long double>(C2.RX));
    const long double outer = r1 + r2 + kMargin, inner = std::abs(r1 - r2) - kMargin;
    if (d2 > outer * outer || (inner > 0 && d2 < inner * inner)) return;
    std::int64_t p[4] = {};
    const int k = TDraw2D::CircleCrossCircle(C1.CX, C1.CY, C1.RX, C2.CX, C2.CY, C2.RX, p[0], p[1], p[2], p[3]);
    for (int q = 0; q < k; ++q) {
      const std::int64_t x = p[2 * q], y = p[2 * q + 1];
      if (C1.Kind == TCrossKind::ckArc && !OnArc(C1, x, y)) continue;
      if (C2.Kind == TCrossKind::ckArc && !OnArc(C2, x, y)) continue;
      Add(x, y);
    }
  }

  std::size_t Run()
  {
    using enum TCrossKind;
    const std::size_t before = fOut.size();
    const TCrossKind a = fA.Kind, b = fB.Kind;
    if (a == ckSegments && b == ckSegments)
      SegmentsSegments(fA, fB);
    else if (a == ckSegments && b != ckNone)
      SegmentsCurve(fA, fB);
    else if (b == ckSegments && a != ckNone)
      SegmentsCurve(fB, fA);
    else if (IsRound(a) && IsRound(b))
      RoundRound(fA, fB);
    else if (a == ckEllipse && b != ckNone)
      SegmentsCurve(fA, fB);  // the chords of A against B's circle, arc or ellipse
    else if (b == ckEllipse && a != ckNone)
      SegmentsCurve(fB, fA);
    return fOut.size() - before;
  }

private:
  const TCrossShape& fA;
  const TCrossShape& fB;
  std::vector<TIntSecPoint>& fOut;
};

}  // namespace

// ---------------------------------------------------------------- shapes

std::size_t TCrossShape::SegmentCount() const
{
  if (Points.size() < 2) return Closed ? Points.size() : 0;
  return Closed ? Points.size() : Points.size() - 1;
}

void TCrossShape::Segment(std::size_t k, TZORPto& A, TZORPto& B) const
{
  A = Points[k];
  B = k + 1 < Points.size() ? Points[k + 1] : Points[0];
}

void TCrossShape::Seal()
{
  using enum TCrossKind;
  if (Kind == ckEllipse) {
    // The ellipse polygon: 72 chords of 5 degrees.
    Points.clear();
    Closed = true;
    for (int i = 0; i < 72; ++i) {
      const long double t = static_cast<long double>(i) * 5.0L * std::numbers::pi_v<long double> / 180.0L;
      Points.push_back({CX + num::Round(static_cast<long double>(RX) * std::cos(t)),
                        CY + num::Round(static_cast<long double>(RY) * std::sin(t))});
    }
  }
  if (Kind == ckSegments || Kind == ckEllipse) {
    if (Points.empty()) {
      MinX = MinY = MaxX = MaxY = 0;
      return;
    }
    std::int64_t minX = Points[0].bX, maxX = minX, minY = Points[0].bY, maxY = minY;
    for (const TZORPto& p : Points) {
      minX = std::min(minX, p.bX);
      maxX = std::max(maxX, p.bX);
      minY = std::min(minY, p.bY);
      maxY = std::max(maxY, p.bY);
    }
    if (Kind == ckEllipse) {
      // The curve itself for the segments it is crossed with.
      minX = std::min(minX, CX - std::abs(RX));
      maxX = std::max(maxX, CX + std::abs(RX));
      minY = std::min(minY, CY - std::abs(RY));
      maxY = std::max(maxY, CY + std::abs(RY));
    }
    SetBox(minX, minY, maxX, maxY);
  } else {
    const std::int64_t r = std::abs(RX);
    SetBox(CX - r, CY - r, CX + r, CY + r);
  }
}

// ---------------------------------------------------------------- crossings

std::size_t CrossShapes(const TCrossShape& A, const TCrossShape& B, std::vector<TIntSecPoint>& aOut)
{
  return TCrosser(A, B, aOut).Run();
}

std::vector<TIntSecPoint> CrossAll(const std::vector<TCrossShape>& aShapes, const std::atomic<bool>* aCancel,
                                   TCrossStats* aStats)
{
  // Sweep along X: only shapes whose boxes overlap in X are looked at
  // together, then their boxes in Y, then their exact geometry. The boxes
  // sit in one compact array, sorted by their left edge.
  struct TSweepBox {
    std::int64_t MinX, MaxX, MinY, MaxY;
    std::uint32_t Index;
  };
  const std::size_t n = aShapes.size();
  // Kept on the thread from pass to pass, as the lists below: memory given
  // back at the end of every pass is unmapped, and every thread of the
  // process then stops for the page tables.
  thread_local std::vector<TSweepBox> order;
  order.clear();
  order.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const TCrossShape& s = aShapes[i];
    if (s.Kind != TCrossKind::ckNone) order.push_back({s.MinX, s.MaxX, s.MinY, s.MaxY, static_cast<std::uint32_t>(i)});
  }
  // Collecting and sorting a large snapshot's boxes takes a while: a newer
  // request also stops the pass before the sort and after it.
  const auto stopped = [aCancel] { return aCancel != nullptr && aCancel->load(std::memory_order_relaxed); };
  bool cancelled = stopped();
  if (!cancelled) {
    std::sort(order.begin(), order.end(), [](const TSweepBox& a, const TSweepBox& b) { return a.MinX < b.MinX; });
    cancelled = stopped();
  }

  struct TPairHit {
    std::uint32_t I, J;
    std::uint32_t First, Count;
  };
  // The working lists keep their memory from pass to pass on the thread:
  // fresh pages for every pass cost more than the crossing itself.
  thread_local std::vector<TPairHit> hits;
  thread_local std::vector<TIntSecPoint> found;
  hits.clear();
  found.clear();
  std::uint64_t tests = 0;
  for (std::size_t p = 0; p < order.size() && !cancelled; ++p) {
    // Shapes far apart meet no box: the walk also looks for a newer request
    // every so many shapes, or a pass over a sparse drawing would never stop
    // early.
    if ((p & 255u) == 0 && stopped()) {
      cancelled = true;
      break;
    }
    const TSweepBox& a = order[p];
    for (std::size_t q = p + 1; q < order.size(); ++q) {
      const TSweepBox& b = order[q];
      if (b.MinX > a.MaxX) break;
      if (b.MinY > a.MaxY || a.MinY > b.MaxY) continue;
      if ((++tests & 1023u) == 0 && stopped()) {
        cancelled = true;
        break;
      }
      // The earlier item of the list names the pair first.
      const std::uint32_t i = std::min(a.Index, b.Index);
      const std::uint32_t j = std::max(a.Index, b.Index);
      const auto first = static_cast<std::uint32_t>(found.size());
      try {
        const std::size_t k = CrossShapes(aShapes[i], aShapes[j], found);
        if (k != 0) hits.push_back({i, j, first, static_cast<std::uint32_t>(k)});
      } catch (...) {
        // One pair that cannot be crossed gives nothing; the pass goes on.
        found.erase(found.begin() + first, found.end());
      }
    }
  }
  if (aStats != nullptr) {
    aStats->PairTests = tests;
    aStats->Cancelled = cancelled;
  }
  std::sort(hits.begin(), hits.end(),
            [](const TPairHit& x, const TPairHit& y) { return x.I != y.I ? x.I < y.I : x.J < y.J; });
  std::vector<TIntSecPoint> result;
  result.reserve(found.size());
  for (const TPairHit& h : hits) result.insert(result.end(), found.begin() + h.First, found.begin() + h.First + h.Count);
  return result;
}
