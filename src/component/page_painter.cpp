/*
 * Draws label pages, or a drawing without cells, through a QPainter, with the target choosing the
 * state, resolution, zoom and origin. Both paint functions prepare one draw context, paint the
 * background, then the items, and move the problems the items left in that context into the
 * target's list. PaintPage repeats this for each label the layout walks, reusing the context. The
 * summary functions read back the "Label N: " prefix written here, so its wording and the pattern
 * must change together.
 */
#include "component/page_painter.h"

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "document/page_layout.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "foundation/numeric.h"
#include "render/canvas.h"
#include "render/draw.h"
#include "render/picture_cache.h"
#include "render/render_frame.h"

#include <QPainter>
#include <QRegularExpression>

#include <set>
#include <utility>

// An inch is 25400 micrometres: 50000 at 300 dpi gives 590.55 before rounding. The product is
// taken in long double, so it keeps its fraction and cannot overflow an integer.
std::int32_t CellOffsetPx(std::int64_t aMicrometres, std::int32_t aDpi)
{
  return num::Round32(static_cast<long double>(aMicrometres) * aDpi / 25400.0L);
}

// Equal pages pass, as a range of one page. Neither end is checked against the run here.
void CheckPageOrder(std::int32_t aFirst, std::int32_t aLast)
{
  if (aLast < aFirst) throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("PageRange")).arg(aFirst).arg(aLast));
}

// Pages count from 1, so a run of 0 pages refuses every page.
void CheckRunPage(std::int32_t aPage, std::int32_t aRunPages)
{
  if (aPage < 1 || aPage > aRunPages)
    throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("NoPage")).arg(aPage).arg(aRunPages));
}

namespace {

// Device pixels per unit of the document's unit (millimetre, inch,
// centimetre); other units leave 0.
float UnitFactor(TZORUnits aUnits, std::int32_t aDpi)
{
  // At 300 dpi a millimetre is about 11.81 pixels, an inch 300 and a centimetre about 118.11.
  switch (aUnits) {
    case TZORUnits::unMM: return static_cast<float>(aDpi / 25.4);
    case TZORUnits::unINCH: return static_cast<float>(aDpi);
    case TZORUnits::unCM: return static_cast<float>(aDpi / 2.54);
    default: return 0;
  }
}

bool ShownByDefault(TZORDrawState aState, const TKVNBaseItem& aItem)
{
  // On paper and in the preview visibility plays no part: what the layer and
  // the item print is shown. An export takes what is visible and exported.
  if (aState == TZORDrawState::dsExport) return aItem.Allows(TZOLayerOp::lopVisible) && aItem.Allows(TZOLayerOp::lopExport);
  return aItem.Allows(TZOLayerOp::lopPrint);
}

// The draw context of a pass on aCanvas.
void SetUp(TKVNDraw& aDraw, TKVNCanvas& aCanvas, const TKorvaneFMX& aDoc, const QPainter& aPainter,
           const TKVNPageTarget& aTarget)
{
  // The context keeps only the canvas's address, so the canvas must outlive it; both callers
  // declare the canvas first.
  aDraw.SetResolution(aTarget.DpiX, aTarget.DpiY, aDoc.Measure()->DrawScale());
  aDraw.ResetMatrix(aTarget.State);
  (aTarget.State == TZORDrawState::dsPrint ? aDraw.pC : aDraw.kC) = &aCanvas;
  aCanvas.CodeGridFrom = aTarget.CodeGridFrom;
  aDraw.SC = aTarget.Zoom;
  // The zoom is already in these factors: millimetres at 300 dpi and zoom 2 give about 23.62
  // pixels per unit. Each axis uses its own resolution.
  aDraw.FX = UnitFactor(aDoc.Units(), aTarget.DpiX) * aTarget.Zoom;
  aDraw.FY = UnitFactor(aDoc.Units(), aTarget.DpiY) * aTarget.Zoom;
  const QRect window = aPainter.viewport();
  aDraw.PageX = window.width();
  aDraw.PageY = window.height();
}

// The start of a problem line that names its label.
const QRegularExpression& PageProblemLabel()
{
  // The anchor matters: a label named later in a problem's text does not count.
  static const QRegularExpression label(QStringLiteral("^Label (\\d+): "));
  return label;
}

// Moves what the items of label aLabel (0: a drawing without cells) could
// not draw into the target's list, one line each.
void KeepPageProblems(const TKVNPageTarget& aTarget, std::int64_t aLabel, TKVNDraw& aDraw)
{
  // Emptied even when the target keeps no list, because the same context serves the next label,
  // which would otherwise inherit these lines.
  const QStringList problems = std::exchange(aDraw.Problems, {});
  if (aTarget.Problems == nullptr) return;
  for (const QString& problem : problems)
    *aTarget.Problems << (aLabel > 0 ? QStringLiteral("Label %1: %2").arg(aLabel).arg(problem) : problem);
}

std::function<bool(const TKVNBaseItem&)> Filter(const TKVNPageTarget& aTarget)
{
  // A caller's own filter replaces the default rules entirely, including those on visibility and
  // printing.
  if (aTarget.Show) return aTarget.Show;
  return [state = aTarget.State](const TKVNBaseItem& aItem) { return ShownByDefault(state, aItem); };
}

}  // namespace

std::int64_t PaintPage(TKorvaneFMX& aDoc, QPainter& aPainter, std::int32_t aPage, std::int64_t aFirstLabel,
                       std::int64_t aLastLabel, const TKVNPageTarget& aTarget)
{
  const bool printer = aTarget.State == TZORDrawState::dsPrint;
  // One pass of the pictures of the page: where they pass what may be kept,
  // those drawn first stay for the next labels and the next paint.
  const TKVNPictureCache::TPass pictures;
  TKVNCanvas canvas(aPainter);
  TKVNDraw draw;
  SetUp(draw, canvas, aDoc, aPainter, aTarget);
  const TKVNPageLayout layout(aDoc);
  const auto show = Filter(aTarget);
  return layout.WalkPage(aPage, aFirstLabel, aLastLabel, [&](std::int64_t aLabel, const TKVNCell& aCell) {
    const std::int64_t left = layout.CellLeft(aCell.Col);
    const std::int64_t top = layout.CellTop(aCell.Row);
    draw.aRow = static_cast<std::int16_t>(aCell.Row);
    draw.aCol = static_cast<std::int16_t>(aCell.Col);
    if (printer) {
      // Cell offset and origin are rounded separately, so 10.4 and 10.4 give 20, not 21.
      draw.DX = CellOffsetPx(left, aTarget.DpiX) + num::Round32(aTarget.Origin.x());
      draw.DY = CellOffsetPx(top, aTarget.DpiY) + num::Round32(aTarget.Origin.y());
      aDoc.PrintBackImage(draw);
    } else {
      // Outside printing the position stays a float, so fractions of a pixel in the origin are
      // kept.
      draw.DSX = static_cast<float>(layout.CellLeftPx(aCell.Col, aTarget.DpiX) + aTarget.Origin.x());
      draw.DSY = static_cast<float>(layout.CellTopPx(aCell.Row, aTarget.DpiY) + aTarget.Origin.y());
      aDoc.DrawBackImage(canvas, draw);
    }
    kvnrender::DrawItems(draw, aDoc, show);
    KeepPageProblems(aTarget, aLabel, draw);
    // Only printing advances the data here, and only after the label's background and items are
    // drawn from the current record.
    if (printer) aDoc.NextData();
    // Called last, so the callback finds this label's problems already in the target's list.
    if (aTarget.OnLabel) aTarget.OnLabel(aLabel);
  });
}

void PaintDrawing(TKorvaneFMX& aDoc, QPainter& aPainter, const TKVNPageTarget& aTarget)
{
  TKVNCanvas canvas(aPainter);
  TKVNDraw draw;
  SetUp(draw, canvas, aDoc, aPainter, aTarget);
  draw.DSX = static_cast<float>(aTarget.Origin.x());
  draw.DSY = static_cast<float>(aTarget.Origin.y());
  aDoc.DrawBackImage(canvas, draw);
  kvnrender::DrawItems(draw, aDoc, Filter(aTarget));
  // Label 0 leaves the lines without a prefix, which makes PageProblemsSummary count items instead
  // of labels.
  KeepPageProblems(aTarget, 0, draw);
}

std::int64_t CountProblemLabels(const QStringList& aProblems)
{
  // A set, so a label with several problems counts once: two lines for label 2 and one for label 5
  // give 2.
  std::set<std::int64_t> labels;
  for (const QString& line : aProblems) {
    const QRegularExpressionMatch m = PageProblemLabel().match(line);
    if (m.hasMatch()) labels.insert(m.captured(1).toLongLong());
  }
  return static_cast<std::int64_t>(labels.size());
}

QString PageProblemsSummary(const QStringList& aProblems)
{
  // Once one line names a label, lines without a prefix are left out of the count. An empty list
  // reads "0 items could not be drawn".
  const std::int64_t labels = CountProblemLabels(aProblems);
  if (labels == 0)
    return aProblems.size() == 1 ? QStringLiteral("1 item could not be drawn")
                                 : QStringLiteral("%1 items could not be drawn").arg(aProblems.size());
  return labels == 1 ? QStringLiteral("1 label was left incomplete")
                     : QStringLiteral("%1 labels were left incomplete").arg(labels);
}
