#include "render/closed_shape_renderers.h"

#include "render/curve_renderers.h"
#include "render/draw.h"

namespace {

// The oval of a box item (circle, ellipse) on the screen canvas.
void DrawOvalItem(TKVNDraw& aDraw, TKVN2DItem& aItem, TZOLineType aLineType)
{
  if (aDraw.kC == nullptr) return;
  TKVNCanvas& c = *aDraw.kC;
  TKVNPaint& p = aDraw.kP;
  p.ClearPathEffect();
  p.AntiAlias = true;
  const QRectF oval = QRectF(aDraw.ScreenPoint(aItem.GetPoint(1)), aDraw.ScreenPoint(aItem.GetPoint(2))).normalized();
  if (aItem.Filled() && aItem.BackAlpha() != 0) {
    p.Color = aItem.BackColor();
    p.Style = TKVNPaintStyle::psFill;
    c.DrawOval(oval, p);
  }
  if (aItem.GetPenWidth() > 0) {
    // Butt caps keep dashes at their lengths, as on paper.
    aDraw.SetStroke(aItem.GetColor(), aItem.GetPenWidth(), TKVNCap::cpButt, aLineType, aItem.State());
    c.DrawOval(oval, p);
  }
}

// The same on the printer canvas, the box unrounded. A transparent fill is
// still sent: it changes nothing on paper.
void PrintOvalItem(TKVNDraw& aDraw, TKVN2DItem& aItem, TZOLineType aLineType)
{
  if (aDraw.pC == nullptr) return;
  TKVNCanvas& c = *aDraw.pC;
  const QRectF oval =
      QRectF(aDraw.PrinterPointF(aItem.GetPoint(1)), aDraw.PrinterPointF(aItem.GetPoint(2))).normalized();
  if (aItem.Filled()) {
    c.Stroke.Cap = TKVNCap::cpButt;
    c.Fill.Color = aItem.BackColor();
    c.Fill.None = false;
    c.FillEllipse(oval, 1);
  }
  if (aItem.GetPenWidth() > 0) {
    aDraw.SetPrintStroke(aItem.GetColor(), aItem.GetPenWidth(), TKVNCap::cpButt, aLineType);
    c.DrawEllipse(oval, 1);
  }
}

}  // namespace

void TKVNCircle::Draw(TKVNBaseDraw& drw) { DrawOvalItem(KvnDraw(drw), *this, fLineType); }
void TKVNCircle::Print(TKVNBaseDraw& drw) { PrintOvalItem(KvnDraw(drw), *this, fLineType); }
void TKVNEllipse::Draw(TKVNBaseDraw& drw) { DrawOvalItem(KvnDraw(drw), *this, fLineType); }
void TKVNEllipse::Print(TKVNBaseDraw& drw) { PrintOvalItem(KvnDraw(drw), *this, fLineType); }

TKVNPath TKVNPolygon::BuildPath(const TKVNDraw& aDraw, const QPointF& aOffset) const
{
  return PointsPath(*this, aDraw, aOffset, true);
}

void TKVNPolygon::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr || NumPoints() < 2) return;
  TKVNPaint& p = d.kP;
  const TKVNPath path = BuildPath(d, QPointF(d.DSX, d.DSY));
  if (fFill) {
    p.Color = fBackColor;
    p.ClearPathEffect();
    p.Style = TKVNPaintStyle::psFill;
    d.kC->DrawPath(path, p);
  }
  p.AntiAlias = true;
  // At least one pixel wide, also for a pen width of 0.
  d.SetStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType, fState);
  d.kC->DrawPath(path, p);
}

void TKVNPolygon::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr || NumPoints() < 2) return;
  TKVNCanvas& c = *d.pC;
  const TKVNPath path = BuildPath(d, QPointF(d.DX, d.DY));
  if (fFill) {
    c.Fill.Color = fBackColor;
    c.Fill.None = false;
    c.FillPath(path, 1);
  }
  // The device thickness of the pen, as every other outline on paper.
  if (fPenWidth > 0) {
    d.SetPrintStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType);
    c.DrawPath(path, 1);
  }
}
