/*
 * Draws a pie slice on the screen or the printer canvas, fill first and outline after, so that the
 * line stays on top. A partial sweep goes through BuildPath, which works from the stored centre
 * and radius; a sweep of exactly 360 uses the oval spanned by the item's first two points.
 */
#include "render/sector_renderer.h"

#include "render/draw.h"

namespace {

QRectF Oval(const TKVNDraw& d, std::int64_t cx, std::int64_t cy, std::int64_t r, QPointF aOffset)
{
  const float x = d.GetDrawX(cx), y = d.GetDrawY(cy), rx = d.GetDrawX(r), ry = d.GetDrawY(r);
  return QRectF(x - rx + aOffset.x(), y - ry + aOffset.y(), 2 * rx, 2 * ry);
}

}  // namespace

TKVNPath TKVNSector::BuildPath(const TKVNDraw& aDraw, bool aPrinter) const
{
  // Screen and printer have offsets of their own, so a path built for one target would be
  // misplaced on the other.
  const QPointF off = aPrinter ? QPointF(aDraw.DX, aDraw.DY) : QPointF(aDraw.DSX, aDraw.DSY);
  const QRectF oval = Oval(aDraw, fBaseX, fBaseY, fBaseRadio, off);
  TKVNPath path;
  path.MoveTo(static_cast<float>(oval.center().x()), static_cast<float>(oval.center().y()));
  path.ArcTo(oval, fCalcStart, fAngleGap);
  path.Close();
  return path;
}

void TKVNSector::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr || fBaseRadio <= 0) return;
  TKVNCanvas& c = *d.kC;
  TKVNPaint& p = d.kP;
  p.ClearPathEffect();
  p.AntiAlias = true;
  // A closed wedge of 360 degrees would still show the line from the centre to the rim, so a full
  // sweep takes the plain oval.
  const bool full = fAngleGap == 360.0f;
  const QRectF oval = QRectF(d.ScreenPoint(GetPoint(1)), d.ScreenPoint(GetPoint(2))).normalized();
  const TKVNPath path = full ? TKVNPath() : BuildPath(d, false);
  const auto shape = [&] {
    if (full)
      c.DrawOval(oval, p);
    else
      c.DrawPath(path, p);
  };
  if (fFill && BackAlpha() != 0) {
    p.Color = fBackColor;
    p.Style = TKVNPaintStyle::psFill;
    shape();
  }
  if (fPenWidth > 0) {
    d.SetStroke(fColor, GetPenWidth(), TKVNCap::cpRound, fLineType, fState);
    shape();
  }
}

void TKVNSector::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr || fBaseRadio <= 0) return;
  TKVNCanvas& c = *d.pC;
  // As on screen, a full sweep must not go through BuildPath.
  const bool full = fAngleGap == 360.0f;
  const QRectF oval = QRectF(d.PrinterPointF(GetPoint(1)), d.PrinterPointF(GetPoint(2))).normalized();
  const TKVNPath path = full ? TKVNPath() : BuildPath(d, true);
  d.SetPrintStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType);
  if (fFill) {
    c.Fill.Color = fBackColor;
    full ? c.FillEllipse(oval, 1) : c.FillPath(path, 1);
  }
  if (fPenWidth > 0) full ? c.DrawEllipse(oval, 1) : c.DrawPath(path, 1);
}
