#include "import/gantt_layout.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_cast.h"
#include "document/item_record_cmd.h"
#include "document/layer.h"
#include "document/measure.h"
#include "foundation/interfaces.h"
#include "foundation/units.h"
#include "import/diagram_layout.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t kGanttMargin = 4000, kGanttDay = 10000, kGanttRow = 5000, kGanttTitleStep = 8000;
constexpr std::int64_t kGanttMilestone = 4000, kGanttMinWidth = 120000;
// The parser leaves out every bar that reaches farther than this from the
// chart's start; held to it, even a chart read otherwise keeps its bars,
// paper and rows within the drawing range.
constexpr std::int64_t kGanttMaxDays = kGanttMaxChartDays;
static_assert(kGanttMargin + kGanttDay * (kGanttMaxDays + std::numeric_limits<std::int32_t>::max()) + kGanttMargin <=
              kMaxCoordinate);
static_assert(kGanttMargin + kGanttTitleStep + kGanttRow * (kMaxDiagramText + 1) <= kMaxCoordinate);
constexpr TAlphaColor kGanttBlack = 0xFF000000;

float GanttMM(std::int64_t aMicrometres) { return static_cast<float>(static_cast<double>(aMicrometres) / 1000.0); }

}  // namespace

void LayoutGantt(TKVNBaseLabel& aLabel, const TGanttParser& aChart)
{
  TKVNLayer* layer = aLabel.ActiveLayer();
  layer->SetColor(kGanttBlack);
  layer->SetPenWidth(0.1f);
  layer->SetFontName(QStringLiteral("Verdana"));
  layer->SetFontColor(kGanttBlack);

  AddDiagramText(aLabel, kGanttMargin, kGanttMargin, aChart.Title(), 8000, false, false);
  layer->SetFontHeight(4.0f);
  std::int64_t y = kGanttMargin + kGanttTitleStep;

  const TGanttDate origin = aChart.GetMinStartDate();
  std::int64_t right = 0;
  for (const auto& task : aChart.Elements()) {
    const TGanttDate start = task->StartDate() != 0 ? task->StartDate() : origin;
    const std::int64_t days = std::min(GanttDaysBetween(start, origin), kGanttMaxDays);
    const std::int64_t x = kGanttMargin + kGanttDay * days;
    const std::int64_t width =
        task->IsMilestone() ? kGanttMilestone : kGanttDay * std::max<std::int64_t>(task->Duration(), 1);
    right = std::max(right, x + width);
    QString text = task->Name();
    if (task->Progress() > 0) text += QStringLiteral(" (%1%)").arg(task->Progress());
    TKVNBaseItem* bar =
        AddDiagramParagraph(aLabel, x, y, width, kGanttRow, text, TZORVertAlign::vaCenter, TZORHorzAlign::haLeft);
    if (task->Color() != 0)
      if (auto* back = ItemAs<IZORBack>(bar)) back->SetBackColor(task->Color());
    y += kGanttRow;
  }
  y += kGanttRow;
  aLabel.Measure()->SetPaperSizeMM(GanttMM(std::max(right + kGanttMargin, kGanttMinWidth)), GanttMM(y));
}

bool LoadGanttText(TKVNBaseLabel& aLabel, const QString& aText, const TGanttClock& aClock)
{
  // Everything that can fail in reading happens before the document changes.
  TGanttParser chart(aClock);
  chart.Parse(aText);
  if (chart.Elements().empty()) return false;
  TKVNUpdateScope batch(aLabel, true);
  aLabel.Clear({TZORClear::cleAll}, true);
  aLabel.SetUnits(TZORUnits::unMM);
  LayoutGantt(aLabel, chart);
  return true;
}
