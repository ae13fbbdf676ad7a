/*
 * Draws polylines, Bezier curves and circular arcs on the screen canvas kC or the printer canvas
 * pC. A Draw or Print sets the stroke, strokes the path or arc, and then gives the two end tips,
 * each with a neighbouring point or a tangent angle, to DrawTermEnds or PrintTermEnds. Path and
 * tips must use the same target's offset, or the terminators come away from the line. Without a
 * canvas for its target, a renderer returns before drawing.
 */
#include "render/curve_renderers.h"

#include "foundation/draw2d.h"
#include "foundation/interfaces.h"
#include "foundation/numeric.h"
#include "render/draw.h"
#include "render/shared_draw.h"

#include <cmath>

namespace {

// Arrowheads of terminators open at pi / 8 on either side.
constexpr std::int16_t kArrowSlope = 8;

// Item angles are in radians, while the canvas DrawArc calls take degrees: pi / 2 becomes 90.
constexpr double kDegrees = 180.0 / 3.14159265358979323846;

// Uses the unrounded DrawX and DrawY. PrinterPoint rounds to whole pixels, so a printed terminator
// tip can differ from its path end by a fraction of a pixel.
QPointF At(const TKVNDraw& aDraw, const TZORPto& aPoint, const QPointF& aOffset)
{
  return QPointF(aPoint.DrawX(aDraw), aPoint.DrawY(aDraw)) + aOffset;
}

// DSX and DSY shift the screen drawing, DX and DY the printed one. ScreenPoint and PrinterPoint
// add the same pairs, which keeps paths and terminator tips together.
QPointF ScreenOffset(const TKVNDraw& aDraw) { return QPointF(aDraw.DSX, aDraw.DSY); }
QPointF PrinterOffset(const TKVNDraw& aDraw) { return QPointF(aDraw.DX, aDraw.DY); }

// The terminator half size in pixels of a size in millimetres.
float HalfSize(const TKVNDraw& aDraw, float aSizeMM) { return aSizeMM * aDraw.MMyToPto / 2; }

}  // namespace

// ---------------------------------------------------------------- terminators

void DrawTermEnds(TKVNDraw& aDraw, IZORSTerm& aTerm, TAlphaColor aLineColor, const QPointF& aFirst,
                  const QPointF& aFirstSecond, const QPointF& aLast, const QPointF& aLastSecond, bool aDirection)
{
  // In direction mode aSecond is not a position: its x carries an angle in radians, so it goes on
  // without any offset or scaling.
  const auto end = [&](TZORTermType aType, TAlphaColor aFill, float aSizeMM, const QPointF& aTip,
                       const QPointF& aSecond) {
    DrawLineTerm(aDraw, aType, aLineColor, aFill, HalfSize(aDraw, aSizeMM), static_cast<float>(aTip.x()),
                 static_cast<float>(aTip.y()), static_cast<float>(aSecond.x()), static_cast<float>(aSecond.y()),
                 kArrowSlope, aDirection);
  };
  end(aTerm.GetFromType(), aTerm.GetFromColor(), aTerm.GetSizeFrom(), aFirst, aFirstSecond);
  end(aTerm.GetToType(), aTerm.GetToColor(), aTerm.GetSizeTo(), aLast, aLastSecond);
}

void PrintTermEnds(TKVNDraw& aDraw, IZORSTerm& aTerm, const QPointF& aFirst, const QPointF& aFirstSecond,
                   const QPointF& aLast, const QPointF& aLastSecond, bool aDirection)
{
  if (aDraw.pC == nullptr) return;
  const auto end = [&](TZORTermType aType, TAlphaColor aFill, float aSizeMM, const QPointF& aTip,
                       const QPointF& aSecond) {
    // Leaves before the fill is touched, so an item without terminators keeps the printer's fill
    // brush as it was.
    if (aType == TZORTermType::ttNone) return;
    aDraw.pC->Fill.Color = aFill;
    aDraw.pC->Fill.None = false;
    // A 3 mm terminator at 300 dpi has a half size of 3 * 11.811 / 2 = 17.7, which prints as 18
    // pixels.
    PrintLineTerm(aDraw, aType, aTip, aSecond, num::Round32(HalfSize(aDraw, aSizeMM)), kArrowSlope, aDirection);
  };
  end(aTerm.GetFromType(), aTerm.GetFromColor(), aTerm.GetSizeFrom(), aFirst, aFirstSecond);
  end(aTerm.GetToType(), aTerm.GetToColor(), aTerm.GetSizeTo(), aLast, aLastSecond);
}

TKVNPath PointsPath(const TKVNBaseItem& aItem, const TKVNDraw& aDraw, const QPointF& aOffset, bool aClose)
{
  TKVNPath path;
  const std::int32_t n = aItem.NumPoints();
  // Item points count from 1, so the last one is GetPoint(n).
  for (std::int32_t i = 1; i <= n; ++i) {
    const QPointF p = At(aDraw, aItem.GetPoint(i), aOffset);
    if (i == 1)
      path.MoveTo(static_cast<float>(p.x()), static_cast<float>(p.y()));
    else
      path.LineTo(static_cast<float>(p.x()), static_cast<float>(p.y()));
  }
  // An item without points gives an empty path, and there is then no figure to close.
  if (aClose && n > 0) path.Close();
  return path;
}

// ---------------------------------------------------------------- polyline

TKVNPath TKVNPolyLine::BuildPath(const TKVNDraw& aDraw, const QPointF& aOffset) const
{
  return PointsPath(*this, aDraw, aOffset, false);
}

void TKVNPolyLine::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  const std::int32_t n = NumPoints();
  // Two points are the least the terminators need, since GetPoint(2) and GetPoint(n - 1) are read
  // below. With exactly two, each end takes the other as its second point.
  if (d.kC == nullptr || n < 2) return;
  d.SetStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType, fState);
  d.kP.AntiAlias = true;
  d.kC->DrawPath(BuildPath(d, ScreenOffset(d)), d.kP);
  DrawTermEnds(d, *this, fColor, d.ScreenPoint(GetPoint(1)), d.ScreenPoint(GetPoint(2)), d.ScreenPoint(GetPoint(n)),
               d.ScreenPoint(GetPoint(n - 1)));
}

void TKVNPolyLine::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  const std::int32_t n = NumPoints();
  // A single point has no direction for its terminators.
  if (d.pC == nullptr || n < 2) return;
  d.SetPrintStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType);
  // SetPrintStroke leaves the join alone, so it has to be chosen here.
  d.pC->Stroke.Join = TKVNJoin::jnMiter;
  d.pC->DrawPath(BuildPath(d, PrinterOffset(d)), 1);
  // The terminators are printed with the stroke left here, so the dash is switched off first;
  // colour, cap and thickness carry over from the chain.
  d.pC->Stroke.Dash = TKVNDashKind::dkSolid;
  PrintTermEnds(d, *this, d.PrinterPoint(GetPoint(1)), d.PrinterPoint(GetPoint(2)), d.PrinterPoint(GetPoint(n)),
                d.PrinterPoint(GetPoint(n - 1)));
}

// ---------------------------------------------------------------- Bezier

TKVNPath TKVNBezier::BuildPath(const TKVNDraw& aDraw, const QPointF& aOffset) const
{
  TKVNPath path;
  const std::int32_t n = NumPoints();
  if (n < 1) return path;
  const QPointF start = At(aDraw, GetPoint(1), aOffset);
  path.MoveTo(static_cast<float>(start.x()), static_cast<float>(start.y()));
  // Points 2 and 3 steer the segment to point 4, 5 and 6 the one to 7 ...;
  // a last triple that is not whole is left out.
  for (std::int32_t i = 2; i + 2 <= n; i += 3) {
    // With 7 points i takes 2 and 5, which gives two segments ending at anchors 4 and 7; at 8 the
    // test 10 <= 7 ends the loop.
    const QPointF c1 = At(aDraw, GetPoint(i), aOffset), c2 = At(aDraw, GetPoint(i + 1), aOffset),
                  to = At(aDraw, GetPoint(i + 2), aOffset);
    path.CubicTo(static_cast<float>(c1.x()), static_cast<float>(c1.y()), static_cast<float>(c2.x()),
                 static_cast<float>(c2.y()), static_cast<float>(to.x()), static_cast<float>(to.y()));
  }
  if (fFill) path.Close();
  return path;
}

void TKVNBezier::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  const std::int32_t n = NumPoints();
  if (d.kC == nullptr || n < 2) return;
  TKVNPaint& p = d.kP;
  p.AntiAlias = true;
  // One path serves both fill and outline, so the chord that closes a filled curve is stroked as
  // well.
  const TKVNPath path = BuildPath(d, ScreenOffset(d));
  // The fill comes first so that it cannot cover the inner half of the outline. Both use the
  // shared paint d.kP, and SetStroke below turns its style back to stroke.
  if (fFill) {
    p.Color = fBackColor;
    p.ClearPathEffect();
    p.Style = TKVNPaintStyle::psFill;
    d.kC->DrawPath(path, p);
  }
  // The test is needed because SetStroke widens any pen to at least one pixel: a width of 0 would
  // still show a line.
  if (fPenWidth > 0) {
    // The curve keeps its own line type while selected.
    d.SetStroke(fColor, GetPenWidth(), TKVNCap::cpRound, fLineType, TZORItemState::isNormal);
    d.kC->DrawPath(path, p);
  }
  // A cubic curve leaves its anchor towards the nearest control point, so points 2 and n - 1 give
  // the terminators the tangents at the two ends.
  if (!fFill)
    DrawTermEnds(d, *this, fColor, d.ScreenPoint(GetPoint(1)), d.ScreenPoint(GetPoint(2)),
                 d.ScreenPoint(GetPoint(n)), d.ScreenPoint(GetPoint(n - 1)));
}

void TKVNBezier::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  const std::int32_t n = NumPoints();
  if (d.pC == nullptr || n < 2) return;
  TKVNCanvas& c = *d.pC;
  // Paper shows what the preview shows: a filled curve closed and without
  // terminators, an open one with them.
  const TKVNPath path = BuildPath(d, PrinterOffset(d));
  // Stroke and fill are separate brushes on the printer canvas, so unlike on screen the stroke can
  // be set before the fill is painted.
  d.SetPrintStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType);
  c.Stroke.Join = TKVNJoin::jnMiter;
  if (fFill) {
    c.Fill.Color = fBackColor;
    c.Fill.None = false;
    c.FillPath(path, 1);
  }
  if (fPenWidth > 0) c.DrawPath(path, 1);
  if (!fFill)
    PrintTermEnds(d, *this, d.PrinterPoint(GetPoint(1)), d.PrinterPoint(GetPoint(2)), d.PrinterPoint(GetPoint(n)),
                  d.PrinterPoint(GetPoint(n - 1)));
}

// ---------------------------------------------------------------- arc

double TKVNArc::DrawSweep() const
{
  // The sign carries the direction: if ArcSweep gives pi / 2, a clockwise arc sweeps 90 degrees
  // and a counter-clockwise one -90.
  const double sweep = TDraw2D::ArcSweep(fStartAngle, fEndAngle, fClockWise);
  return fClockWise ? sweep : -sweep;
}

double TKVNArc::TermDirection(bool aStart) const
{
  // Arc points 1 and 3 are the two ends. The differences below are taken in long double, so
  // distant coordinates cannot overflow an integer.
  const TZORPto end = GetPto(aStart ? 1 : 3);
  // The tangent at the end, turned so that it points out of the arc: the
  // start of a clockwise arc runs against growing angles.
  const double theta = std::atan2(static_cast<double>(static_cast<long double>(fBaseX) - end.bX),
                                  static_cast<double>(static_cast<long double>(end.bY) - fBaseY));
  // For an end directly right of the centre, theta is -pi / 2, which is up on the page. A
  // clockwise arc starting there runs down, so up already points away from it; if it ends there,
  // pi is added and the terminator points down.
  const bool outward = aStart == fClockWise;
  return outward ? theta : theta + 3.14159265358979323846;
}

void TKVNArc::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  d.SetStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType, fState);
  d.kP.AntiAlias = true;
  // The box is the full circle's, centre plus and minus the radius, since the start angle and
  // sweep pick the part to draw.
  const QRectF oval(d.ScreenPoint({fBaseX - fBaseRadio, fBaseY - fBaseRadio}),
                    d.ScreenPoint({fBaseX + fBaseRadio, fBaseY + fBaseRadio}));
  d.kC->DrawArc(oval, static_cast<float>(fStartAngle * kDegrees), static_cast<float>(DrawSweep() * kDegrees), false,
                d.kP);
  // The last argument selects direction mode. Without it the pair (angle, 0) would be read as a
  // canvas position and the terminators would turn towards that spot.
  DrawTermEnds(d, *this, fColor, d.ScreenPoint(GetPto(1)), QPointF(TermDirection(true), 0), d.ScreenPoint(GetPto(3)),
               QPointF(TermDirection(false), 0), true);
}

void TKVNArc::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  d.SetPrintStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType);
  d.pC->Stroke.Join = TKVNJoin::jnMiter;
  const QPointF centre(d.GetDrawX(fBaseX) + d.DX, d.GetDrawY(fBaseY) + d.DY);
  // The radius is a length, so it is scaled for x and y but gets no offset, unlike the centre.
  d.pC->DrawArc(centre, QPointF(d.GetDrawX(fBaseRadio), d.GetDrawY(fBaseRadio)),
                static_cast<float>(fStartAngle * kDegrees), static_cast<float>(DrawSweep() * kDegrees), 1);
  PrintTermEnds(d, *this, d.PrinterPoint(GetPto(1)), QPointF(TermDirection(true), 0), d.PrinterPoint(GetPto(3)),
                QPointF(TermDirection(false), 0), true);
}
