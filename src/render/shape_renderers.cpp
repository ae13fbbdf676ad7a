/*
 * Draws a rectangle with square or rounded corners on the screen or the printer canvas. On screen
 * the box is normalised, so the item's two points may come in either order, and one shared paint
 * serves the fill and then the outline; on paper fill and stroke have separate settings.
 */
#include "render/shape_renderers.h"

#include "render/draw.h"

void TKVNRectangle::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  TKVNCanvas& c = *d.kC;
  TKVNPaint& p = d.kP;
  p.ClearPathEffect();
  p.AntiAlias = true;
  const QRectF box = QRectF(d.ScreenPoint(GetPoint(1)), d.ScreenPoint(GetPoint(2))).normalized();
  const bool rounded = fRadio != 0;
  const float rx = d.GetDrawX(fRadio), ry = d.GetDrawY(fRadio);
  const auto shape = [&](const QRectF& aRect) {
    if (rounded)
      c.DrawRoundRect(aRect, rx, ry, p);
    else
      c.DrawRect(aRect, p);
  };
  // The cap stays the pass's round one.
  const auto outline = [&] { d.SetStroke(fColor, GetPenWidth(), TKVNCap::cpRound, fLineType, fState); };
  if (fFill && BackAlpha() != 0) {
    p.Color = fBackColor;
    p.Style = TKVNPaintStyle::psFill;
    shape(box);
    if (fPenWidth > 0) {
      outline();
      shape(box);
    }
  } else if (fPenWidth > 0) {
    // The whole stroke inside the box.
    outline();
    // Half the pen's width on each side puts the outer edge of the line on the box: a 4 pixel pen
    // moves the path in by 2.
    const qreal h = p.StrokeWidth / 2;
    shape(box.adjusted(h, h, -h, -h));
  }
}

void TKVNRectangle::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  TKVNCanvas& c = *d.pC;
  const TZORPto p1 = GetPoint(1), p2 = GetPoint(2);
  const QRectF box(d.PrinterPointF(p1), QSizeF(p2.DrawX(d) - p1.DrawX(d), p2.DrawY(d) - p1.DrawY(d)));
  // A negative radius prints square corners.
  const float rx = fRadio > 0 ? d.GetDrawX(fRadio) : 0, ry = fRadio > 0 ? d.GetDrawY(fRadio) : 0;
  d.SetPrintStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType);
  if (fFill) {
    c.Fill.Color = fBackColor;
    c.FillRect(box, rx, ry, 1);
  }
  if (fPenWidth > 0) c.DrawRect(box, rx, ry, 1);
}
