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
#include "items/text/paragraph.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t kGanttMargin = 4000, kGanttDay = 10000, kGanttRow = 5000, kGanttTitleStep = 8000;
constexpr std::int64_t kGanttMilestone = 4000, kGanttMinWidth = 120000;
// Between a bar and a name that stands beside it.
constexpr std::int64_t kGanttNameGap = 1000;
constexpr std::int64_t kGanttFontHeight = 4000;
// The parser leaves out every bar that reaches farther than this from the
// chart's start: the farthest the largest sheet (a side is 32-bit
// micrometres) holds, and not a day more. Held to it, even a chart read
// otherwise keeps its bars, paper and rows within the drawing range.
constexpr std::int64_t kGanttMaxDays = kGanttMaxChartDays;
constexpr std::int64_t kGanttLargestSheet = std::numeric_limits<std::int32_t>::max();
static_assert(kGanttMargin + kGanttDay * kGanttMaxDays + kGanttMargin <= kGanttLargestSheet);
static_assert(kGanttMargin + kGanttDay * (kGanttMaxDays + 1) + kGanttMargin > kGanttLargestSheet);
static_assert(kGanttMargin + kGanttDay * (kGanttMaxDays + std::numeric_limits<std::int32_t>::max()) + kGanttMargin <=
              kMaxCoordinate);
static_assert(kGanttMargin + kGanttTitleStep + kGanttRow * (kMaxDiagramText + 1) <= kMaxCoordinate);
// Likewise the rows: the title, a row a task and one row below them.
static_assert(kGanttMargin + kGanttTitleStep + kGanttRow * (kGanttMaxChartRows + 1) <= kGanttLargestSheet);
static_assert(kGanttMargin + kGanttTitleStep + kGanttRow * (kGanttMaxChartRows + 2) > kGanttLargestSheet);
constexpr TAlphaColor kGanttBlack = 0xFF000000;

float GanttMM(std::int64_t aMicrometres) { return static_cast<float>(static_cast<double>(aMicrometres) / 1000.0); }

// The name of the task of aBar (a paragraph from aBarRight's left, in the
// row from aRowTop) stays in the bar when it fits on one line; otherwise it
// moves beside the bar. Answers the right end of a name placed beside its
// bar, 0 otherwise.
std::int64_t PlaceGanttName(TKVNBaseLabel& aLabel, TKVNBaseItem* aBar, const QString& aName, std::int64_t aBarRight,
                            std::int64_t aRowTop)
{
  auto* para = dynamic_cast<TKVNBasePara*>(aBar);
  if (para == nullptr || aName.isEmpty()) return 0;
  const std::int64_t width = para->MeasureText(para->Font(), aName);
  if (width <= para->AreaWidth()) return 0;
  para->SetTextValue(QString());
  const std::int64_t x = aBarRight + kGanttNameGap;
  TKVNBaseItem* name = AddDiagramText(aLabel, x, aRowTop + kGanttRow / 2, aName, kGanttFontHeight, false, false);
  if (auto* align = ItemAs<IZORAlign>(name)) align->SetVertAlign(TZORVertAlign::vaCenter);
  return x + width;
}

}  // namespace

void LayoutGantt(TKVNBaseLabel& aLabel, const TGanttParser& aChart)
{
  TKVNLayer* layer = aLabel.ActiveLayer();
  layer->SetColor(kGanttBlack);
  layer->SetPenWidth(0.1f);
  layer->SetFontName(QStringLiteral("Verdana"));
  layer->SetFontColor(kGanttBlack);

  AddDiagramText(aLabel, kGanttMargin, kGanttMargin, aChart.Title(), 8000, false, false);
  layer->SetFontHeight(GanttMM(kGanttFontHeight));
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
    right = std::max(right, PlaceGanttName(aLabel, bar, text, x + width, y));
    y += kGanttRow;
  }
  y += kGanttRow;
  aLabel.Measure()->SetDrawingSheetMM(GanttMM(std::max(right + kGanttMargin, kGanttMinWidth)), GanttMM(y));
}

bool LoadGanttText(TKVNBaseLabel& aLabel, const QString& aText, const TGanttClock& aClock,
                   std::vector<TZORDiagramDiagnostic>* aNotes)
{
  // Everything that can fail in reading happens before the document changes.
  TGanttParser chart(aClock);
  chart.Parse(aText);
  if (aNotes != nullptr) *aNotes = chart.Diagnostics();
  if (chart.Elements().empty()) return false;
  TKVNUpdateScope batch(aLabel, true);
  aLabel.Clear({TZORClear::cleAll}, true);
  aLabel.SetUnits(TZORUnits::unMM);
  LayoutGantt(aLabel, chart);
  return true;
}
