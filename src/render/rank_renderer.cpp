/*
 * Draws a row of rating symbols, the first ones full and the rest empty, on a screen canvas (Draw)
 * or a print canvas (Print). Both take a layout in millimetres, turn it into pixel rectangles
 * through Cells, and paint each cell's fill before its outline; stars and rhombuses go through
 * Polygon. They differ in the count of full symbols: Draw uses the stored position, while Print
 * reads the bound data when a fill type is set.
 */
#include "render/rank_renderer.h"

#include "document/base_label.h"
#include "foundation/placement.h"
#include "render/draw.h"

namespace {

// The symbol of a cell as a path (star and rhombus), in pixels.
template <std::size_t N>
TKVNPath Polygon(const QRectF& aCell, const std::array<QPointF, N>& aPoints)
{
  // The points are fractions of the cell: x 0.5 in a cell with left 100 and width 40 lands at 120.
  TKVNPath path;
  for (std::size_t k = 0; k < N; ++k) {
    const float x = static_cast<float>(aCell.left() + aCell.width() * aPoints[k].x());
    const float y = static_cast<float>(aCell.top() + aCell.height() * aPoints[k].y());
    if (k == 0)
      path.MoveTo(x, y);
    else
      path.LineTo(x, y);
  }
  // Joins the last point to the first, so the outline has no gap there.
  path.Close();
  return path;
}

// The cells of the symbols in filling order, in pixels of the target; empty
// when the box has no room for a symbol.
std::vector<QRectF> Cells(const TKVNBaseRank::TLayout& aLayout, int aCount, QPointF aOrigin, float aDpix, float aDpiy)
{
  std::vector<QRectF> cells;
  // Written as a negation so that a NaN side also gives no cells; both callers then draw nothing.
  if (!(aLayout.Side > 0)) return cells;
  const auto px = [aDpix](float mm) { return mm * aDpix / 25.4f; };
  const auto py = [aDpiy](float mm) { return mm * aDpiy / 25.4f; };
  // One side serves as width and height, so cells stay square in pixels even where the two
  // resolutions differ. At 254 dpi, a 5 mm side gives 50 pixels.
  const float side = px(aLayout.Side);
  for (int i = 0; i < aCount; ++i)
    cells.emplace_back(aOrigin.x() + px(aLayout.OffsetX + aLayout.StepX * static_cast<float>(i)),
                       aOrigin.y() + py(aLayout.OffsetY + aLayout.StepY * static_cast<float>(i)), side, side);
  return cells;
}

}  // namespace

void TKVNRank::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  TKVNCanvas& c = *d.kC;
  TKVNPaint& p = d.kP;
  const TLayout l = Layout(WidthMM(), HeightMM(), Gap(), fMaximum, fRankPos);
  const std::vector<QRectF> cells =
      Cells(l, fMaximum, d.ScreenPoint(GetPoint(1)), static_cast<float>(d.Dpix), static_cast<float>(d.Dpiy));
  // The paint belongs to the draw object and is held by reference, so a path effect set earlier
  // would otherwise show in these outlines.
  p.ClearPathEffect();
  p.AntiAlias = true;
  const float pen = MMToDrawY(d, GetPenWidth());
  const auto symbol = [&](const QRectF& aCell) {
    switch (fRankType) {
      case TZORRankType::rtSquare: c.DrawRect(aCell, p); break;
      case TZORRankType::rtCircle: c.DrawOval(aCell, p); break;
      case TZORRankType::rtStar: c.DrawPath(Polygon(aCell, StarPoints()), p); break;
      case TZORRankType::rtRhombus: c.DrawPath(Polygon(aCell, RhombusPoints()), p); break;
    }
  };
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const bool full = static_cast<int>(i) < fPosition;
    if (!full && !fDrawEmpty) continue;
    // fFill governs full symbols only; an empty one that is shown is always filled with
    // fEmptyColor.
    if (full ? fFill : true) {
      p.Color = full ? fBackColor : fEmptyColor;
      p.Style = TKVNPaintStyle::psFill;
      symbol(cells[i]);
    }
    if (fPenWidth > 0) {
      p.Color = fColor;
      p.Style = TKVNPaintStyle::psStroke;
      p.StrokeWidth = pen;
      symbol(cells[i]);
    }
  }
}

void TKVNRank::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  TKVNCanvas& c = *d.pC;
  std::int64_t value = fPosition;
  const TZORFillType fill = FillType();
  if (fill != TZORFillType::ftNone) {
    bool ok = false;
    value = ZOLab().DataValue(FillName(), GetFormat(), fill).trimmed().toLongLong(&ok);
    // Text that is no whole number, such as "4.5" or an empty value, counts as zero full symbols.
    if (!ok) value = 0;
  }
  const TLayout l = Layout(WidthMM(), HeightMM(), Gap(), fMaximum, fRankPos);
  const std::vector<QRectF> cells =
      Cells(l, fMaximum, d.PrinterPointF(GetPoint(1)), static_cast<float>(d.Dpix), static_cast<float>(d.Dpiy));
  d.SetPrintStroke(fColor, GetPenWidth(), TKVNCap::cpButt, TZOLineType::iiSolid);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // A value needs no clamping: with five cells, 9 fills all five and -2 fills none.
    const bool full = static_cast<std::int64_t>(i) < value;
    if (!full && !fDrawEmpty) continue;
    const QRectF& cell = cells[i];
    const auto draw = [&](bool aFill) {
      switch (fRankType) {
        case TZORRankType::rtSquare:
          aFill ? c.FillRect(cell, 0, 0, 1) : c.DrawRect(cell, 0, 0, 1);
          break;
        case TZORRankType::rtCircle: aFill ? c.FillEllipse(cell, 1) : c.DrawEllipse(cell, 1); break;
        case TZORRankType::rtStar: {
          const TKVNPath path = Polygon(cell, StarPoints());
          aFill ? c.FillPath(path, 1) : c.DrawPath(path, 1);
          break;
        }
        case TZORRankType::rtRhombus: {
          const TKVNPath path = Polygon(cell, RhombusPoints());
          aFill ? c.FillPath(path, 1) : c.DrawPath(path, 1);
          break;
        }
      }
    };
    if (!full || fFill) {
      c.Fill.Color = full ? fBackColor : fEmptyColor;
      draw(true);
    }
    // The outline comes last so that the fill does not cover its inner half.
    if (fPenWidth > 0) draw(false);
  }
}
