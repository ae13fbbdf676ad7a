// The Gantt bar chart: bars on the day grid, the title, the paper, and the
// load that replaces a document's content only when the text holds a task.

#include "import/gantt_layout.h"

#include "document/layer.h"
#include "document/measure.h"
#include "foundation/binary_stream.h"
#include "foundation/units.h"
#include "import/diagram_layout.h"
#include "items/text/paragraph.h"
#include "items/text/text.h"
#include "support/test_data.h"
#include "support/test_document.h"

#include <gtest/gtest.h>

namespace {

const TGanttClock kGanttLayoutClock = [] { return QDate(2024, 5, 20); };

struct TGanttBar {
  QString text;
  std::int64_t x, y, w, h;
};

std::vector<TGanttBar> GanttBars(const TTestDocument& aDoc)
{
  std::vector<TGanttBar> bars;
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
    if (auto* para = dynamic_cast<TKVNBasePara*>(aDoc.GetItem(i))) {
      const TZORPto a = para->GetPoint(1), b = para->GetPoint(2);
      bars.push_back({para->Text(), a.bX, a.bY, b.bX - a.bX, b.bY - a.bY});
    }
  return bars;
}

void ExpectGanttPaper(const TTestDocument& aDoc, float aWidth, float aHeight)
{
  EXPECT_FLOAT_EQ(aDoc.Measure()->PaperWidth(), aWidth);
  EXPECT_FLOAT_EQ(aDoc.Measure()->PaperHeight(), aHeight);
}

}  // namespace

TEST(GanttLayout, BarsOnTheDayGrid)
{
  TTestDocument doc;
  // The second task starts three days after the first and lasts two.
  ASSERT_TRUE(LoadGanttText(doc, "gantt\nA : a, 2024-01-01, 1d\nB : b, 2024-01-04, 2d", kGanttLayoutClock));
  ASSERT_EQ(doc.ItemsCount(), 3);
  auto* title = dynamic_cast<TKVNBaseText*>(doc.GetItem(1));
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->Text().isEmpty());
  EXPECT_EQ(title->GetPoint(1).bX, 4000);
  EXPECT_EQ(title->GetPoint(1).bY, 4000);
  EXPECT_EQ(title->BaseFontHeight(), 8000);
  EXPECT_EQ(title->FontName(), "Verdana");
  const std::vector<TGanttBar> bars = GanttBars(doc);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].x, 4000);
  EXPECT_EQ(bars[0].y, 12000);
  EXPECT_EQ(bars[0].w, 10000);
  EXPECT_EQ(bars[0].h, 5000);
  EXPECT_EQ(bars[1].x, 34000);
  EXPECT_EQ(bars[1].y, 17000);
  EXPECT_EQ(bars[1].w, 20000);
  ExpectGanttPaper(doc, 120, 27);  // the minimum width; 12000 + 2 x 5000 + 5000 high
  EXPECT_EQ(doc.Units(), TZORUnits::unMM);

  auto* bar = dynamic_cast<TKVNBasePara*>(doc.GetItem(2));
  EXPECT_EQ(bar->HorzAlign(), TZORHorzAlign::haLeft);
  EXPECT_EQ(bar->VertAlign(), TZORVertAlign::vaCenter);
  EXPECT_EQ(bar->BaseFontHeight(), 4000);
  EXPECT_EQ(bar->FontName(), "Verdana");
  EXPECT_EQ(bar->FontColor(), 0xFF000000u);
  EXPECT_EQ(bar->Color(), 0xFF000000u);
  EXPECT_EQ(bar->BasePenWidth(), 100);
  EXPECT_EQ(doc.ActiveLayer()->FontHeight(), 4.0f);
}

// The Mermaid documentation's first example: the lone "24d" is read as
// 24 days (not one), which also sets the width of the page.
TEST(GanttLayout, PublishedMermaidExample)
{
  TTestDocument doc;
  ASSERT_TRUE(LoadGanttText(doc,
                            "gantt\n    title A Gantt Diagram\n    dateFormat YYYY-MM-DD\n    section Section\n"
                            "        A task          :a1, 2014-01-01, 30d\n        Another task    :after a1, 20d\n"
                            "    section Another\n        Task in Another :2014-01-12, 12d\n"
                            "        another task    :24d\n",
                            kGanttLayoutClock));
  EXPECT_EQ(dynamic_cast<TKVNBaseText*>(doc.GetItem(1))->Text(), "A Gantt Diagram");
  const std::vector<TGanttBar> bars = GanttBars(doc);
  ASSERT_EQ(bars.size(), 4u);
  const std::int64_t xs[] = {4000, 304000, 114000, 234000}, ws[] = {300000, 200000, 120000, 240000};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(bars[i].x, xs[i]) << i;
    EXPECT_EQ(bars[i].w, ws[i]) << i;
    EXPECT_EQ(bars[i].y, 12000 + 5000 * static_cast<std::int64_t>(i));
  }
  ExpectGanttPaper(doc, 508, 37);
}

// The PlantUML gantt documentation's first example through the diagram
// load: the bars stand where they stand whatever day it is.
TEST(GanttLayout, PublishedSentenceExampleOnAnyDay)
{
  const QString text = QStringLiteral("@startgantt\n[Prototype design] requires 15 days\n"
                                      "[Test prototype] requires 10 days\n"
                                      "[Test prototype] starts at [Prototype design]'s end\n@endgantt\n");
  for (const QDate today : {QDate(2024, 5, 20), QDate(1999, 12, 31), QDate(2030, 2, 28)}) {
    TTestDocument doc;
    ASSERT_TRUE(LoadGanttText(doc, text, [today] { return today; }));
    const std::vector<TGanttBar> bars = GanttBars(doc);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].x, 4000);
    EXPECT_EQ(bars[0].w, 150000);
    EXPECT_EQ(bars[1].x, 154000);
    EXPECT_EQ(bars[1].w, 100000);
    EXPECT_EQ(bars[1].text, "Test prototype");
    EXPECT_EQ(dynamic_cast<TKVNBasePara*>(doc.GetItem(3))->BackColor(), 0xFF87CEEBu);
    ExpectGanttPaper(doc, 258, 27);
  }
}

TEST(GanttLayout, MilestonesProgressColoursAndUndatedTasks)
{
  TTestDocument doc;
  doc.ActiveLayer()->SetBackColor(0xFF102030);
  ASSERT_TRUE(LoadGanttText(doc,
                            "@startgantt\nProject starts 2024-03-01\n[Build] lasts 3 days\n[Build] is 40% complete\n"
                            "[Done] happens at [Build]'s end\n[Other] lasts 200 days and is 0% complete\n@endgantt",
                            kGanttLayoutClock));
  std::vector<TGanttBar> bars = GanttBars(doc);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0].text, "Build (40%)");
  EXPECT_TRUE(bars[1].text.isEmpty());  // too narrow for its name, which stands beside it
  EXPECT_EQ(bars[1].x, 34000);          // at its day
  EXPECT_EQ(bars[1].w, 4000);           // 4 mm whatever its length
  auto* done = dynamic_cast<TKVNBaseText*>(doc.GetItem(4));
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->Text(), "Done");
  EXPECT_EQ(bars[2].text, "Other");
  EXPECT_EQ(bars[2].w, 2000000);
  ExpectGanttPaper(doc, 2008, 32);  // 10000 x 200 + 4000 + 4000
  EXPECT_EQ(dynamic_cast<TKVNBasePara*>(doc.GetItem(2))->BackColor(), 0xFF87CEEBu);

  // Tasks of the line notation: no colour keeps the layer's back colour; a
  // task without a start date stands at the chart's origin, not 45,000
  // days to the right of day 0.
  TTestDocument lines;
  lines.ActiveLayer()->SetBackColor(0xFF102030);
  ASSERT_TRUE(LoadGanttText(lines,
                            "-> A a x [StartDate:05-02-2024] [EndDate:07-02-2024] #FF00FF00\n"
                            "-> B b x [EndDate:11-02-2024]\n"
                            "-> C c x [StartDate:01-02-2024] [Duration:3]\n"));
  bars = GanttBars(lines);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0].x, 44000);
  EXPECT_EQ(bars[0].w, 20000);
  EXPECT_EQ(bars[1].x, 4000);
  EXPECT_EQ(bars[1].w, 10000);  // no duration counts as one day
  EXPECT_EQ(bars[2].x, 4000);
  EXPECT_EQ(bars[2].w, 30000);
  EXPECT_EQ(dynamic_cast<TKVNBasePara*>(lines.GetItem(2))->BackColor(), 0xFF00FF00u);
  EXPECT_EQ(dynamic_cast<TKVNBasePara*>(lines.GetItem(3))->BackColor(), 0xFF102030u);
  ExpectGanttPaper(lines, 120, 32);
}

// A name wider than its bar stands on one line right of the bar (1 mm
// after it, centred on the row), in the bar's font, and the bar is left
// empty; a name that fits stays in its bar. The sheet widens to the last
// name. The test document's font is 2 mm a character at 4 mm.
TEST(GanttLayout, NamesTooWideForTheirBarsStandBesideThem)
{
  TTestDocument doc;
  ASSERT_TRUE(LoadGanttText(doc,
                            "gantt\ndateFormat YYYY-MM-DD\nTask 17 : a, 2024-01-01, 1d\n"
                            "Fits in five : b, 2024-01-02, 5d\nFits : c, 2024-01-03, 1d\n"
                            "A rather long name at the end : d, 2024-01-20, 1d\n",
                            kGanttLayoutClock));
  const struct {
    std::int32_t item;
    const char* text;
    std::int64_t x, y;  // the name beside a bar: its left end, the row's middle
  } expected[] = {
      {2, "", 0, 0},
      {3, "Task 17", 15000, 14500},
      {4, "Fits in five", 0, 0},
      {5, "Fits", 0, 0},
      {6, "", 0, 0},
      {7, "A rather long name at the end", 205000, 29500},
  };
  ASSERT_EQ(doc.ItemsCount(), 7);
  for (const auto& e : expected) {
    SCOPED_TRACE(e.item);
    TKVNBaseItem* item = doc.GetItem(e.item);
    if (auto* bar = dynamic_cast<TKVNBasePara*>(item)) {
      EXPECT_EQ(bar->Text(), e.text);
      continue;
    }
    auto* name = dynamic_cast<TKVNBaseText*>(item);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Text(), e.text);
    EXPECT_EQ(name->GetPoint(1), (TZORPto{e.x, e.y}));
    EXPECT_EQ(name->HorzAlign(), TZORHorzAlign::haLeft);
    EXPECT_EQ(name->VertAlign(), TZORVertAlign::vaCenter);
    EXPECT_EQ(name->BaseFontHeight(), 4000);
    EXPECT_EQ(name->FontName(), "Verdana");
  }
  // The last name ends at 205 + 29 x 2 = 263 mm; 4 mm of margin after it.
  ExpectGanttPaper(doc, 267, 37);
}

// A text without a task leaves everything as it was: items, layers and
// their settings, units, paper and the undo history.
TEST(GanttLoad, NoTaskLeavesTheDocumentAlone)
{
  TTestDocument doc;
  doc.BeginUpdate(true);
  doc.AddBaseRectangle(0, 0, 1000, 1000);
  doc.EndUpdate();
  doc.AddLayer()->SetName("Second");
  doc.SetUnits(TZORUnits::unCM);
  const QString font = doc.ActiveLayer()->FontName();
  const float paperW = doc.Measure()->PaperWidth();
  ASSERT_FALSE(doc.IsUndoEmpty());
  const char* const texts[] = {
      "",
      "gantt",
      "gantt\ntitle Only a title\nsection S",
      "@STARTGANTT\n[A] lasts 2 days\n@ENDGANTT",  // the sentence notation is written in lower case
      "@startgantt\n' nothing\n@endgantt",
      "Quvarelin:Gantt:Plan\n--> orphan",
  };
  for (const char* text : texts) {
    EXPECT_FALSE(LoadGanttText(doc, text, kGanttLayoutClock)) << text;
    if (IsGanttDiagramText(text)) {
      EXPECT_FALSE(LoadDiagramText(doc, text, TZORDiagramFormat::dgMermaid)) << text;
    }
    EXPECT_EQ(doc.ItemsCount(), 1) << text;
    EXPECT_EQ(doc.LayersCount(), 2) << text;
    EXPECT_EQ(doc.ActiveLayer()->FontName(), font) << text;
    EXPECT_EQ(doc.Units(), TZORUnits::unCM) << text;
    EXPECT_FALSE(doc.IsUndoEmpty()) << text;
    EXPECT_FLOAT_EQ(doc.Measure()->PaperWidth(), paperW) << text;
  }
  EXPECT_THROW(LoadGanttText(doc, QStringLiteral("gantt\n") + QString(kMaxDiagramText, u'x')),
               EZORDiagramParseError);
  EXPECT_EQ(doc.ItemsCount(), 1);

  // A chart replaces everything: one layer, millimetres, no history.
  ASSERT_TRUE(LoadGanttText(doc, "gantt\nA : a, 2024-01-01, 1d"));
  EXPECT_EQ(doc.ItemsCount(), 2);
  EXPECT_EQ(doc.LayersCount(), 1);
  EXPECT_EQ(doc.Units(), TZORUnits::unMM);
}

// The diagram load sends every Gantt text to the Gantt loader, whatever the
// notation it was asked for.
TEST(GanttLoad, DiagramLoadDispatch)
{
  const struct {
    const char* text;
    TZORDiagramFormat format;
    bool loaded;
  } cases[] = {
      {"title x\n  gantt\nTask : a1, 2024-01-01, 3d", TZORDiagramFormat::dgMermaid, true},
      {"@startgantt\n[A] lasts 2 days\n@endgantt", TZORDiagramFormat::dgMermaid, true},
      {"@startgantt\n[A] lasts 2 days\n@endgantt", TZORDiagramFormat::dgPlantUML, true},
      {"A --> B\n  gantt", TZORDiagramFormat::dgMermaid, false},
  };
  for (const auto& c : cases) {
    TTestDocument doc;
    EXPECT_EQ(LoadDiagramText(doc, c.text, c.format), c.loaded) << c.text;
    if (c.loaded) {
      EXPECT_NE(dynamic_cast<TKVNBasePara*>(doc.GetItem(2)), nullptr) << c.text;
    }
  }

  // The Gantt fixture of the diagram files: four bars, the last one after
  // the one before it ("after a1 b2" is not read), 24 days long.
  TTestDocument doc;
  ASSERT_TRUE(LoadDiagramText(doc, ReadDiagramFile(TestDataPath(QStringLiteral("diagrams/gantt.mmd"))),
                              TZORDiagramFormat::dgAuto));
  const std::vector<TGanttBar> bars = GanttBars(doc);
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_EQ(bars[3].text, "another task");
  EXPECT_EQ(bars[3].x, 234000);
  EXPECT_EQ(bars[3].w, 240000);
  ExpectGanttPaper(doc, 508, 37);
}

// The largest sheet holds kGanttMaxChartDays of the day grid: a task that
// ends there stays and the sheet holds it whole; one a day longer, one
// dated centuries away and one whose length does not fit 32 bits are each
// left out with a note at their line, in every notation. Task "Edge" ends on
// day 214747 (17 December 2611), "Over" a day later.
TEST(GanttLoad, TasksBeyondTheLargestSheetInEveryNotation)
{
  const struct {
    const char* name;
    const char* text;
    std::vector<std::int32_t> lines;  // of the tasks left out
  } cases[] = {
      {"line notation",
       "->a Now x [StartDate:01-01-2024] [EndDate:02-01-2024]\n"
       "->e Edge x [StartDate:01-01-2024] [EndDate:17-12-2611]\n"
       "->o Over x [StartDate:01-01-2024] [EndDate:18-12-2611]\n"
       "->f Far x [StartDate:01-01-2900] [EndDate:02-01-2900]\n"
       "->l Long x [Duration:2147483648]\n",
       {3, 4, 5}},
      {"Mermaid-like",
       "gantt\n"
       "Now : a, 2024-01-01, 1d\n"
       "Edge : e, 2024-01-01, 214747d\n"
       "Over : o, 2024-01-01, 214748d\n"
       "Far : f, 2900-01-01, 1d\n"
       "Long : l, 2024-01-01, 2147483648d\n",
       {4, 5, 6}},
      {"sentences",
       "@startgantt\n"
       "Project starts 2024-01-01\n"
       "[Now] lasts 1 day\n"
       "[Edge] lasts 214747 days\n"
       "[Over] lasts 214748 days\n"
       "[Far] starts 2900-01-01\n"
       "[Long] lasts 2147483648 days\n"
       "[Weeks] lasts 306783379 weeks\n"
       "@endgantt\n",
       {5, 6, 7, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTestDocument doc;
    std::vector<TZORDiagramDiagnostic> notes;
    ASSERT_TRUE(LoadGanttText(doc, QString::fromLatin1(c.text), kGanttLayoutClock, &notes));
    std::vector<std::int32_t> lines;
    for (const TZORDiagramDiagnostic& d : notes) {
      EXPECT_EQ(d.Code, "GANTT_OUT_OF_RANGE") << d.Line;
      lines.push_back(d.Line);
    }
    EXPECT_EQ(lines, c.lines);
    const std::vector<TGanttBar> bars = GanttBars(doc);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].text, "Now");
    // The name of the long bar stands in it.
    EXPECT_EQ(bars[1].text, "Edge");
    EXPECT_EQ(bars[1].x, 4000);
    EXPECT_EQ(bars[1].w, 10000 * kGanttMaxChartDays);
    EXPECT_EQ(doc.Measure()->GetSize(TZORMeasureType::mtPaperWidth, false), 4000 + bars[1].w + 4000);
  }
}

// A row a task: the largest sheet holds kGanttMaxChartRows of them below
// the title. Tasks that share their day stack up in any notation; a chart
// of exactly that many keeps them all with no note about rows (a task left
// out for its length is no row), and those past the last row are left out
// with one note at the first of them.
TEST(GanttLoad, RowsBeyondTheLargestSheetAreLeftOutWithOneNote)
{
  // One day longer than the largest sheet holds, from the chart's start.
  const char* const over = "->o Over x [StartDate:01-01-2024] [EndDate:18-12-2611]\n";
  const struct {
    const char* name;
    const char* header;
    const char* task;
    int headerLines;
    std::int64_t tasks;
    const char* tail;  // a last line
  } cases[] = {
      {"line notation, as many as there are rows", "", "->t %1\n", 0, kGanttMaxChartRows, ""},
      {"line notation, as many as there are rows and one too long", "", "->t %1\n", 0, kGanttMaxChartRows, over},
      {"line notation, one more", "", "->t %1\n", 0, kGanttMaxChartRows + 1, ""},
      {"line notation, three more", "", "->t %1\n", 0, kGanttMaxChartRows + 3, ""},
      // As short as it can be written, to stay within the size of a text.
      {"Mermaid-like, three more", "gantt\n", "%1:,2024-1-1,1\n", 1, kGanttMaxChartRows + 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString text = QString::fromLatin1(c.header);
    for (std::int64_t i = 1; i <= c.tasks; ++i) text += QString::fromLatin1(c.task).arg(i);
    text += QString::fromLatin1(c.tail);
    TGanttParser chart(kGanttLayoutClock);
    chart.Parse(text);
    ASSERT_EQ(static_cast<std::int64_t>(chart.Elements().size()), kGanttMaxChartRows);
    EXPECT_EQ(chart.Elements().back()->Name(), QString::number(kGanttMaxChartRows));
    QStringList expected;
    if (const std::int64_t left = c.tasks - kGanttMaxChartRows; left > 0)
      expected << QStringLiteral("GANTT_OUT_OF_RANGE at line %1: The chart has more tasks than the largest sheet "
                                 "holds: this task and the %2 after it were left out.")
                      .arg(kGanttMaxChartRows + 1 + c.headerLines)
                      .arg(left - 1);
    if (*c.tail != '\0')
      expected << QStringLiteral("GANTT_OUT_OF_RANGE at line %1: The task reaches too far beyond the chart's start to "
                                 "be drawn and was left out.")
                      .arg(c.tasks + c.headerLines + 1);
    QStringList notes;
    for (const TZORDiagramDiagnostic& d : chart.Diagnostics()) notes << DiagnosticMessage(d);
    EXPECT_EQ(notes.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    if (c.tasks > kGanttMaxChartRows)
      EXPECT_EQ(chart.Diagnostics()[0].SourceText, QString::number(kGanttMaxChartRows + 1));
  }
}

namespace {

// A chart whose tasks each last 1000 days and start where the one before
// ends: task k (from 0) reaches (k + 1) 1000 days, and the first 214 of
// them stay within kGanttMaxChartDays. Each line of the text is listed
// with the task it last moved.
constexpr std::int32_t kGanttLongest = 1000;
constexpr int kGanttFitting = static_cast<int>(kGanttMaxChartDays / kGanttLongest);
static_assert(kGanttFitting == 214);

struct TFarChart {
  QString text;
  std::vector<std::int32_t> lineOfTask;  // 1-based line per task
};

TFarChart FarMermaidChart(int n)
{
  TFarChart c;
  c.text = QStringLiteral("gantt\n");
  for (int k = 0; k < n; ++k) {
    c.text += QStringLiteral("t%1 : a, %2d\n").arg(k).arg(kGanttLongest);
    c.lineOfTask.push_back(k + 2);
  }
  return c;
}

// The sentences first declare every task, then chain each to the one
// before, every other one by a dependency arrow: the line named is the one
// that moved the task, not the one that declared it.
TFarChart FarSentenceChart(int n)
{
  TFarChart c;
  c.text = QStringLiteral("@startgantt\nProject starts 2024-01-01\n");
  for (int k = 0; k < n; ++k) c.text += QStringLiteral("[Task %1] lasts %2 days\n").arg(k).arg(kGanttLongest);
  c.lineOfTask.push_back(3);
  for (int k = 1; k < n; ++k) {
    c.text += k % 2 != 0 ? QStringLiteral("[Task %1] starts at [Task %2]'s end\n").arg(k).arg(k - 1)
                         : QStringLiteral("[Task %1] -> [Task %2]\n").arg(k - 1).arg(k);
    c.lineOfTask.push_back(n + 2 + k);
  }
  c.text += QStringLiteral("[Short] lasts 1 day\n@endgantt\n");
  c.lineOfTask.push_back(2 * n + 2);
  return c;
}

bool AllPointsInRange(const TTestDocument& aDoc)
{
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
    for (const TZORPto& p : aDoc.GetItem(i)->Points())
      if (!IsValidCoordinate(p.bX) || !IsValidCoordinate(p.bY)) return false;
  return true;
}

}  // namespace

// Day counts chained from task to task grow without bound; a bar beyond the
// largest sheet would be cut off by it. Such a task is left out with a
// warning at the line that put it there; the rest of the chart loads on a
// sheet that holds it whole, and the document saves and reopens in both
// forms.
TEST(GanttLoad, TasksBeyondTheLargestSheetAreLeftOutAndTheDocumentReopens)
{
  const struct {
    const char* name;
    TFarChart chart;
    int chained;       // tasks of the chain
    const char* task;  // the name of chain task %1
    bool shortOne;     // a short task after the chain
  } cases[] = {
      {"Mermaid-like", FarMermaidChart(300), 300, "t%1", false},
      {"sentences", FarSentenceChart(250), 250, "Task %1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGanttParser chart(kGanttLayoutClock);
    chart.Parse(c.chart.text);
    const auto refused = static_cast<std::size_t>(c.chained - kGanttFitting);
    ASSERT_EQ(chart.Elements().size(), kGanttFitting + (c.shortOne ? 1u : 0u));
    ASSERT_EQ(chart.Diagnostics().size(), refused);
    for (std::size_t i = 0; i < refused; ++i) {
      const TZORDiagramDiagnostic& d = chart.Diagnostics()[i];
      EXPECT_EQ(d.Code, "GANTT_OUT_OF_RANGE");
      EXPECT_EQ(d.Line, c.chart.lineOfTask[kGanttFitting + i]);
      EXPECT_EQ(d.SourceText, QString::fromLatin1(c.task).arg(kGanttFitting + i));
    }
    EXPECT_EQ(DiagnosticMessage(chart.Diagnostics().front()),
              QStringLiteral("GANTT_OUT_OF_RANGE at line %1: The task reaches too far beyond the chart's start to "
                             "be drawn and was left out.")
                  .arg(c.chart.lineOfTask[kGanttFitting]));
    // The last task that fits stays, and so does the short one after the
    // refused ones.
    EXPECT_EQ(chart.Elements()[kGanttFitting - 1]->Name(), QString::fromLatin1(c.task).arg(kGanttFitting - 1));
    EXPECT_EQ(chart.Elements()[kGanttFitting - 1]->Line(), c.chart.lineOfTask[kGanttFitting - 1]);
    if (c.shortOne) {
      EXPECT_EQ(chart.Elements().back()->Name(), "Short");
    }

    TTestDocument doc;
    ASSERT_TRUE(LoadDiagramText(doc, c.chart.text, TZORDiagramFormat::dgAuto));
    const std::vector<TGanttBar> bars = GanttBars(doc);
    EXPECT_EQ(bars.size(), chart.Elements().size());
    EXPECT_TRUE(AllPointsInRange(doc));
    // The last bar that fits ends 4 mm before the sheet's edge.
    std::int64_t right = 0;
    for (const TGanttBar& bar : bars) right = std::max(right, bar.x + bar.w);
    EXPECT_EQ(right, 4000 + 10000 * kGanttLongest * std::int64_t{kGanttFitting});
    EXPECT_FLOAT_EQ(doc.Measure()->PaperWidth(), static_cast<float>(right + 4000) / 1000);
    TTestDocument binary, json;
    QByteArray bytes;
    TZORBinaryWriter writer(&bytes);
    doc.WriteDocument(writer);
    ASSERT_NO_THROW(binary.LoadDocument(bytes, TZORExt::lfBin, QStringLiteral("far.eti")));
    ASSERT_NO_THROW(json.LoadDocument(doc.GetJsonString(true).toUtf8(), TZORExt::lfJSON, QStringLiteral("far.json")));
    for (const TTestDocument* reread : {&binary, &json}) {
      ASSERT_EQ(reread->ItemsCount(), doc.ItemsCount());
      EXPECT_EQ(reread->GetItem(reread->ItemsCount())->Points(), doc.GetItem(doc.ItemsCount())->Points());
    }
  }
}

