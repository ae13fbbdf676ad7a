#include "render/shape_renderers.h"

#include "render/draw.h"

void DrawItemBox(TKVNDraw& aDraw, TKVN2DItem& aItem, std::int32_t aRadius, TZOLineType aLineType)
{
  TKVNDraw& d = aDraw;
  if (d.kC == nullptr) return;
  TKVNCanvas& c = *d.kC;
  TKVNPaint& p = d.kP;
  p.ClearPathEffect();
  p.AntiAlias = true;
  const QRectF box = QRectF(d.ScreenPoint(aItem.GetPoint(1)), d.ScreenPoint(aItem.GetPoint(2))).normalized();
  const bool rounded = aRadius != 0;
  const float rx = d.GetDrawX(aRadius), ry = d.GetDrawY(aRadius);
  const auto shape = [&](const QRectF& aRect) {
    if (rounded)
      c.DrawRoundRect(aRect, rx, ry, p);
    else
      c.DrawRect(aRect, p);
  };
  // The cap stays the pass's round one.
  const auto outline = [&] {
    d.SetStroke(aItem.Color(), aItem.GetPenWidth(), TKVNCap::cpRound, aLineType, aItem.State());
  };
  if (aItem.Filled() && aItem.BackAlpha() != 0) {
    p.Color = aItem.BackColor();
    p.Style = TKVNPaintStyle::psFill;
    shape(box);
    if (aItem.BasePenWidth() > 0) {
      outline();
      shape(box);
    }
  } else if (aItem.BasePenWidth() > 0) {
    // The whole stroke inside the box.
    outline();
    const qreal h = p.StrokeWidth / 2;
    shape(box.adjusted(h, h, -h, -h));
  }
}

void TKVNRectangle::Draw(TKVNBaseDraw& drw)
{
  DrawItemBox(KvnDraw(drw), *this, fRadio, fLineType);
}

void TKVNRectangle::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  TKVNCanvas& c = *d.pC;
  const TZORPto p1 = GetPoint(1), p2 = GetPoint(2);
  const QRectF box(d.PrinterPointF(p1), QSizeF(p2.DrawX(d) - p1.DrawX(d), p2.DrawY(d) - p1.DrawY(d)));
  const float rx = fRadio > 0 ? d.GetDrawX(fRadio) : 0, ry = fRadio > 0 ? d.GetDrawY(fRadio) : 0;
  d.SetPrintStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType);
  if (fFill) {
    c.Fill.Color = fBackColor;
    c.FillRect(box, rx, ry, 1);
  }
  if (fPenWidth > 0) c.DrawRect(box, rx, ry, 1);
}
