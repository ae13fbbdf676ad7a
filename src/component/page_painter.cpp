#include "component/page_painter.h"

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "document/page_layout.h"
#include "foundation/numeric.h"
#include "render/canvas.h"
#include "render/draw.h"
#include "render/render_frame.h"

#include <QPainter>

#include <utility>

std::int32_t CellOffsetPx(std::int64_t aMicrometres, std::int32_t aDpi)
{
  return num::Round32(static_cast<long double>(aMicrometres) * aDpi / 25400.0L);
}

namespace {

// Device pixels per unit of the document's unit (millimetre, inch,
// centimetre); other units leave 0.
float UnitFactor(TZORUnits aUnits, std::int32_t aDpi)
{
  switch (aUnits) {
    case TZORUnits::unMM: return static_cast<float>(aDpi / 25.4);
    case TZORUnits::unINCH: return static_cast<float>(aDpi);
    case TZORUnits::unCM: return static_cast<float>(aDpi / 2.54);
    default: return 0;
  }
}

bool ShownByDefault(TZORDrawState aState, const TKVNBaseItem& aItem)
{
  // On paper visibility plays no part: what the layer and the item print is
  // printed.
  return aItem.Allows(aState == TZORDrawState::dsExport ? TZOLayerOp::lopExport : TZOLayerOp::lopPrint);
}

}  // namespace

std::int64_t PaintPage(TKorvaneFMX& aDoc, QPainter& aPainter, std::int32_t aPage, std::int64_t aFirstLabel,
                       std::int64_t aLastLabel, const TKVNPageTarget& aTarget)
{
  const bool printer = aTarget.State == TZORDrawState::dsPrint;
  TKVNCanvas canvas(aPainter);
  TKVNDraw draw;
  draw.SetResolution(aTarget.DpiX, aTarget.DpiY, aDoc.Measure()->DrawScale());
  draw.ResetMatrix(aTarget.State);
  (printer ? draw.pC : draw.kC) = &canvas;
  draw.SC = 1.0f;
  draw.FX = UnitFactor(aDoc.Units(), aTarget.DpiX);
  draw.FY = UnitFactor(aDoc.Units(), aTarget.DpiY);
  const QRect window = aPainter.viewport();
  draw.PageX = window.width();
  draw.PageY = window.height();

  const TKVNPageLayout layout(aDoc);
  const auto show = [&aTarget](const TKVNBaseItem& aItem) {
    return aTarget.Show ? aTarget.Show(aItem) : ShownByDefault(aTarget.State, aItem);
  };
  return layout.WalkPage(aPage, aFirstLabel, aLastLabel, [&](std::int64_t aLabel, const TKVNCell& aCell) {
    const std::int64_t left = layout.CellLeft(aCell.Col);
    const std::int64_t top = layout.CellTop(aCell.Row);
    draw.aRow = static_cast<std::int16_t>(aCell.Row);
    draw.aCol = static_cast<std::int16_t>(aCell.Col);
    if (printer) {
      draw.DX = CellOffsetPx(left, aTarget.DpiX) + num::Round32(aTarget.Origin.x());
      draw.DY = CellOffsetPx(top, aTarget.DpiY) + num::Round32(aTarget.Origin.y());
      aDoc.PrintBackImage(draw);
    } else {
      draw.DSX = static_cast<float>(layout.CellLeftPx(aCell.Col, aTarget.DpiX) + aTarget.Origin.x());
      draw.DSY = static_cast<float>(layout.CellTopPx(aCell.Row, aTarget.DpiY) + aTarget.Origin.y());
      aDoc.DrawBackImage(canvas, draw);
    }
    kvnrender::DrawItems(draw, aDoc, show);
    if (!draw.Problems.isEmpty()) {
      const QStringList problems = std::exchange(draw.Problems, {});
      if (aTarget.OnProblems) aTarget.OnProblems(aLabel, problems);
    }
    if (printer) aDoc.NextData();
  });
}
