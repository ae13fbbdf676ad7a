// Diagram texts parsed and laid out into a document: generated flowcharts
// of 500, 2,000 and 8,000 nodes with about two edges per node, and sequences
// of 500, 2,000 and 8,000 messages. Each round loads the text into a fresh
// document, as opening a diagram file does. The goal is linear growth per
// node and the 2,000-node flowchart in well under half a second.
//
// Also sequences of 1,000, 4,000 and 16,000 participants in both notations
// (each participant is looked up by name for every message), and Gantt
// charts in the sentence notation of 1,000, 4,000 and 10,000 tasks (each
// task is looked up by name in every sentence): linear growth, and the
// 10,000-task chart in under half a second.
//
// Flowcharts of 1,000, 10,000 and 30,000 nodes are also loaded into the
// component's document and printed into a PDF file, each timed on its own
// (BM_DiagramFlowchartJob). The counter growth is the time of a size over
// the time of the size before it (10,000 over 1,000, 30,000 over 10,000):
// linear work grows 10x and 3x; the goal is at most 3.5x from 10,000 to
// 30,000 nodes for both the load and the print.
//
// Three texts of 1,000, 4,000 and 16,000 units whose cost once grew with the
// square of their size, each now to grow linearly (growth near 1):
// - a file tree of one path of n folders (each folder's ID is its whole
//   path), parsed: the time per folder, and the peak memory of the parse as
//   a whole process (korvane_diagram_job), per folder over that at 1,000;
//   the load into a document is measured beside it, also at 32,000 (a text
//   of 213 KB): a box takes no path longer than a name may be as its name,
//   so the document grows with the depth too;
// - n flowchart nodes, each named after the default name of the next box, so
//   that box names given up run backwards through the whole list, loaded;
// - one flowchart line of n chained edges, parsed.

#include "growth.h"

#include "bench_app.h"
#include "component/korvane.h"
#include "import/diagram_layout.h"
#include "import/diagram_model.h"
#include "support/test_document.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <map>

namespace {

constexpr int kBase = 500;

// A tree of n nodes in levels of growing width (node i's parent is i / 2),
// plus a cross edge from each node to a later one: about two edges a node,
// some within a level and some back.
QString Flowchart(int n)
{
  QString text = QStringLiteral("flowchart TD\n");
  for (int i = 1; i < n; ++i) text += QStringLiteral("n%1[Step %1] --> n%2[Step %2]\n").arg(i / 2).arg(i);
  for (int i = 0; i + 7 < n; ++i) text += QStringLiteral("n%1 -->|next| n%2\n").arg(i).arg((i * 7 + 3) % n);
  return text;
}

QString Sequence(int n)
{
  QString text = QStringLiteral("sequenceDiagram\n");
  for (int i = 0; i < 8; ++i) text += QStringLiteral("participant P%1 as Part %1\n").arg(i);
  for (int i = 0; i < n; ++i)
    text += i % 10 == 9 ? QStringLiteral("Note over P%1: note %2\n").arg(i % 8).arg(i)
                        : QStringLiteral("P%1->>P%2: message %3\n").arg(i % 8).arg((i + 3) % 8).arg(i);
  return text;
}

void Load(benchmark::State& state, const QString& aText, int n, const char* aKey,
          TZORDiagramFormat aFormat = TZORDiagramFormat::dgMermaid)
{
  TGrowth growth;
  for (auto _ : state) {
    TTestDocument doc;
    growth.Start();
    benchmark::DoNotOptimize(LoadDiagramText(doc, aText, aFormat));
    growth.Stop(n);
  }
  growth.Report(state, aKey);
}

void BM_DiagramFlowchart(benchmark::State& state)
{
  const int n = kBase * static_cast<int>(state.range(0));
  Load(state, Flowchart(n), n, "diagram_flowchart");
}

void BM_DiagramSequence(benchmark::State& state)
{
  const int n = kBase * static_cast<int>(state.range(0));
  Load(state, Sequence(n), n, "diagram_sequence");
}

// n participants, declared in turn, then a message from each to the next,
// so that every message names participants far apart in the list.
QString ManyParticipants(int n, bool aPlantUml)
{
  QString text = aPlantUml ? QStringLiteral("@startuml\n") : QStringLiteral("sequenceDiagram\n");
  for (int i = 0; i < n; ++i) text += QStringLiteral("participant P%1\n").arg(i);
  const QString arrow = aPlantUml ? QStringLiteral("->") : QStringLiteral("->>");
  for (int i = 0; i < n; ++i) text += QStringLiteral("P%1%2P%3: m%1\n").arg(i).arg(arrow).arg((i + n / 2) % n);
  if (aPlantUml) text += QStringLiteral("@enduml\n");
  return text;
}

void BM_DiagramParticipantsMermaid(benchmark::State& state)
{
  const int n = 1000 * static_cast<int>(state.range(0));
  Load(state, ManyParticipants(n, false), n, "diagram_participants_mermaid");
}

void BM_DiagramParticipantsPlantUml(benchmark::State& state)
{
  const int n = 1000 * static_cast<int>(state.range(0));
  Load(state, ManyParticipants(n, true), n, "diagram_participants_plantuml", TZORDiagramFormat::dgPlantUML);
}

// n tasks in the sentence notation: each lasts some days, and every task
// after the first starts at the end of one declared far earlier.
QString SentenceGantt(int n)
{
  QString text = QStringLiteral("@startgantt\nProject starts 2024-01-01\n");
  for (int i = 0; i < n; ++i) text += QStringLiteral("[Task %1] as [T%1] lasts %2 days\n").arg(i).arg(1 + i % 5);
  for (int i = 1; i < n; ++i) text += QStringLiteral("[T%1] starts at [Task %2]'s end\n").arg(i).arg(i / 2);
  text += QStringLiteral("@endgantt\n");
  return text;
}

void BM_DiagramGanttSentences(benchmark::State& state)
{
  const int n = 1000 * static_cast<int>(state.range(0));
  Load(state, SentenceGantt(n), n, "diagram_gantt_sentences");
}

// A flowchart of n nodes in columns of kJobColumns boxes a level: each node
// leads to the one below it and, labelled, to the one below and to the
// right, so that the drawing stays about as wide as it is high and every
// box is reached by connectors through the whole document.
constexpr int kJobColumns = 120;

QString GridFlowchart(int n)
{
  QString text = QStringLiteral("flowchart TD\n");
  for (int i = 0; i < n; ++i) text += QStringLiteral("n%1[Step %1]\n").arg(i);
  for (int i = kJobColumns; i < n; ++i) text += QStringLiteral("n%1 --> n%2\n").arg(i - kJobColumns).arg(i);
  for (int i = 0; i + kJobColumns + 1 < n; i += 2)
    text += QStringLiteral("n%1 -->|next| n%2\n").arg(i).arg(i + kJobColumns + 1);
  return text;
}

// Seconds of each measured step by size, for the growth from one size to
// the next registered one.
double& JobSeconds(const char* aStep, int n)
{
  static std::map<std::pair<std::string, int>, double> seconds;
  return seconds[{aStep, n}];
}

void ReportJobGrowth(benchmark::State& state, const char* aStep, const char* aKey, int n, int aPrevious)
{
  const double now = JobSeconds(aStep, n);
  state.counters[std::string(aKey) + "_ms"] = now * 1e3;
  if (aPrevious > 0 && JobSeconds(aStep, aPrevious) > 0)
    state.counters[std::string(aKey) + "_growth"] = now / JobSeconds(aStep, aPrevious);
}

void BM_DiagramFlowchartJob(benchmark::State& state)
{
  EnsureApplication();
  const int n = static_cast<int>(state.range(0));
  const int previous = n == 1000 ? 0 : n == 10000 ? 1000 : 10000;
  const QString text = GridFlowchart(n);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("flowchart.pdf"));
  double load = 0, print = 0;
  int rounds = 0;
  for (auto _ : state) {
    TKorvaneFMX doc;
    double t = TGrowth::Now();
    if (!doc.LoadFromDiagramText(text, TZORDiagramFormat::dgMermaid)) {
      state.SkipWithError("the flowchart did not load");
      return;
    }
    load += TGrowth::Now() - t;
    t = TGrowth::Now();
    doc.PrintToPdf(pdf);
    print += TGrowth::Now() - t;
    ++rounds;
  }
  JobSeconds("load", n) = load / rounds;
  JobSeconds("print", n) = print / rounds;
  ReportJobGrowth(state, "load", "load", n, previous);
  ReportJobGrowth(state, "print", "print", n, previous);
}

// ---------------------------------------------------------------- growth of texts

// One path of n folders: "/d0/d1/.../d(n-1)/".
QString FolderPath(int n)
{
  QString text = QStringLiteral("@startfiles\n");
  for (int i = 0; i < n; ++i) text += QStringLiteral("/d%1").arg(i);
  text += QStringLiteral("/\n@endfiles\n");
  return text;
}

// Parses the text (no document) round after round: time per unit.
void ParseOnly(benchmark::State& state, const QString& aText, int n, const char* aKey, TZORDiagramFormat aFormat)
{
  TGrowth growth;
  for (auto _ : state) {
    growth.Start();
    const std::unique_ptr<TKVNDiagramModel> model = ParseDiagram(aText, aFormat);
    benchmark::DoNotOptimize(model->Nodes().size() + model->Edges().size());
    growth.Stop(n);
  }
  growth.Report(state, aKey);
}

void BM_DiagramFolderPath(benchmark::State& state)
{
  const int n = 1000 * static_cast<int>(state.range(0));
  ParseOnly(state, FolderPath(n), n, "diagram_folder_path", TZORDiagramFormat::dgAuto);
}

// Peak memory of a parse (or a load) of the folder path as a whole process:
// megabytes over the job's size once the text is read, kilobytes per folder,
// and at the larger sizes that per folder over the figure at 1x (growth).
void BM_DiagramFolderPathPeak(benchmark::State& state, const char* aStep)
{
  const int n = 1000 * static_cast<int>(state.range(0));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("path.puml"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(FolderPath(n).toUtf8()) < 0) {
    state.SkipWithError("cannot write the text");
    return;
  }
  file.close();
  long base = 0, peak = 0;
  for (auto _ : state) {
    QProcess job;
    job.start(QStringLiteral(KORVANE_DIAGRAM_JOB), {QString::fromLatin1(aStep), path});
    if (!job.waitForFinished(900000) || job.exitStatus() != QProcess::NormalExit || job.exitCode() != 0) {
      state.SkipWithError("the diagram job failed");
      return;
    }
    for (const QByteArray& line : job.readAllStandardOutput().split('\n')) {
      if (line.startsWith("base_kb ")) base = line.mid(8).toLong();
      if (line.startsWith("peak_kb ")) peak = line.mid(8).toLong();
    }
  }
  const double kb = static_cast<double>(std::max(0L, peak - base));
  state.counters["peak_mb"] = kb * 1024 / 1e6;
  state.counters["kb_per_folder"] = kb / n;
  static std::map<std::string, double> bases;
  double& perFolder = bases[aStep];
  if (state.range(0) == 1 || perFolder <= 0)
    perFolder = kb / n;
  else
    state.counters["growth"] = kb / n / perFolder;
}

// n nodes, node k named after the default name of box k + 1, and the last
// named like the first but for its case: that box keeps its own name, so
// the one before it must give its name up, and so on back to the first.
QString BoxNameChain(int n)
{
  // The default name of the second box of a drawing tells the kind's name
  // and the internal id of the first box; ids take at least three digits.
  TTestDocument probe;
  LoadDiagramText(probe, QStringLiteral("flowchart TD\nx\nX\n"), TZORDiagramFormat::dgMermaid);
  const TKVNBaseItem* second = probe.GetItem(probe.ItemsCount());
  QString kind = second->ID();
  while (!kind.isEmpty() && kind.back().isDigit()) kind.chop(1);
  const std::int32_t first = second->InID() - 1;
  const auto name = [&](std::int32_t aInID) { return kind + QString::number(aInID).rightJustified(3, u'0'); };
  QString text = QStringLiteral("flowchart TD\n");
  for (int k = 0; k + 1 < n; ++k) text += name(first + k + 1) + u'\n';
  text += name(first + 1).toLower() + u'\n';
  return text;
}

void BM_DiagramBoxNameChain(benchmark::State& state)
{
  const int n = 1000 * static_cast<int>(state.range(0));
  Load(state, BoxNameChain(n), n, "diagram_box_name_chain");
}

// One line of n edges: n0 --> n1 --> ... --> n(n).
void BM_DiagramChainedEdges(benchmark::State& state)
{
  const int n = 1000 * static_cast<int>(state.range(0));
  QString text = QStringLiteral("flowchart LR\nn0");
  for (int i = 1; i <= n; ++i) text += QStringLiteral(" --> n%1").arg(i);
  text += u'\n';
  ParseOnly(state, text, n, "diagram_chained_edges", TZORDiagramFormat::dgMermaid);
}

}  // namespace

BENCHMARK(BM_DiagramFolderPath)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DiagramFolderPathPeak, parse, "parse")->Arg(1)->Arg(4)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DiagramFolderPathPeak, load, "load")->Arg(1)->Arg(4)->Arg(16)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagramBoxNameChain)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagramChainedEdges)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagramFlowchartJob)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagramFlowchart)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagramSequence)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagramParticipantsMermaid)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagramParticipantsPlantUml)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
// 1,000, 4,000 and 10,000 tasks.
BENCHMARK(BM_DiagramGanttSentences)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);
