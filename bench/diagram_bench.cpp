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

#include "growth.h"

#include "import/diagram_layout.h"
#include "support/test_document.h"

#include <QString>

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

}  // namespace

BENCHMARK(BM_DiagramFlowchart)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagramSequence)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagramParticipantsMermaid)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagramParticipantsPlantUml)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
// 1,000, 4,000 and 10,000 tasks.
BENCHMARK(BM_DiagramGanttSentences)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);
