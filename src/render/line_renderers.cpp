/*
 * Strokes a small circle for a point and a segment for a line, each on the screen or printer
 * canvas that the drawing context holds; without that canvas the method does nothing. SetStroke or
 * SetPrintStroke prepares the pen first, and the points are then mapped to device pixels.
 */
#include "render/line_renderers.h"

#include "render/draw.h"

namespace {

// The point's circle: the square of 1 mm around point 1, each corner mapped
// on its own.
QRectF PointSquare(const TKVNDraw& aDraw, const TZORPto& aPoint, double aOffsetX, double aOffsetY)
{
  // 500 micrometres to each side give the 1 mm. The offset is added after the conversion, so
  // screen and printer can each pass their own.
  return QRectF(QPointF(aPoint.DrawGapX(-500, aDraw) + aOffsetX, aPoint.DrawGapY(-500, aDraw) + aOffsetY),
                QPointF(aPoint.DrawGapX(500, aDraw) + aOffsetX, aPoint.DrawGapY(500, aDraw) + aOffsetY));
}

}  // namespace

void TKVNPoint::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  d.SetStroke(fColor, GetPenWidth(), TKVNCap::cpButt, TZOLineType::iiSolid, fState);
  d.kC->DrawOval(PointSquare(d, GetPoint(1), d.DSX, d.DSY), d.kP);
}

void TKVNPoint::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  d.SetPrintStroke(fColor, GetPenWidth(), TKVNCap::cpButt, TZOLineType::iiSolid);
  d.pC->DrawEllipse(PointSquare(d, GetPoint(1), d.DX, d.DY), 1);
}

void TKVNLine::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  d.SetStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType, fState);
  d.kP.AntiAlias = true;
  const QPointF a = d.ScreenPoint(GetPoint(1)), b = d.ScreenPoint(GetPoint(2));
  d.kC->DrawLine(a.x(), a.y(), b.x(), b.y(), d.kP);
}

void TKVNLine::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  d.SetPrintStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType);
  d.pC->DrawLine(d.PrinterPoint(GetPoint(1)), d.PrinterPoint(GetPoint(2)), 1);
}
