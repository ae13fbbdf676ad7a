// Diagram texts parsed and laid out into a document: generated flowcharts
// of 500, 2,000 and 8,000 nodes with about two edges per node, and sequences
// of 500, 2,000 and 8,000 messages. Each round loads the text into a fresh
// document, as opening a diagram file does. The goal is linear growth per
// node and the 2,000-node flowchart in well under half a second.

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

void Load(benchmark::State& state, const QString& aText, int n, const char* aKey)
{
  TGrowth growth;
  for (auto _ : state) {
    TTestDocument doc;
    growth.Start();
    benchmark::DoNotOptimize(LoadDiagramText(doc, aText, TZORDiagramFormat::dgMermaid));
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

}  // namespace

BENCHMARK(BM_DiagramFlowchart)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiagramSequence)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
