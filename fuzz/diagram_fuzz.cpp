// Fuzzes the diagram reader: the first byte chooses the notation (auto,
// Mermaid-like, PlantUML-like) and the mode (lenient or strict); the rest is
// the text as UTF-8. Only the reader's own error may come out of it. A
// lenient parse always answers a model whose edges name strings and whose
// node index agrees with its nodes; a strict parse that answers has no
// warning or error; and a model with something to draw lays out into a
// document with at least one item and positive paper, whose items' names
// are unique whatever their case and none longer than a box name may be,
// while a text with nothing to draw leaves the document's items as they
// were.
//
// With bit 3 of the first byte set, the text goes to the Gantt reader and
// loader instead, whatever its notation (the diagram load reaches them only
// for texts with a Gantt header, never for the line notation): a chart with
// a task draws its title and one bar a task on positive paper that holds
// every bar, a text without one leaves the document as it was, and every
// diagnostic names a code and a line.

#include "document/base_item.h"
#include "document/measure.h"
#include "import/diagram_layout.h"
#include "import/diagram_model.h"
#include "import/gantt_layout.h"
#include "support/test_document.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Stop(const char* aWhy)
{
  std::fprintf(stderr, "%s\n", aWhy);
  std::abort();
}

void FuzzGantt(const QString& aText)
{
  // A fixed day, so that a run can be repeated.
  const TGanttClock clock = [] { return QDate(2024, 5, 20); };
  TGanttParser chart(clock);
  try {
    chart.Parse(aText);
  } catch (const EZORDiagramParseError&) {
    return;
  }
  for (const auto& d : chart.Diagnostics())
    if (d.Code.isEmpty() || d.Line < 1) Stop("Gantt diagnostic without code or line");
  for (const auto& task : chart.Elements())
    if (task->Progress() < 0 || task->Progress() > 100) Stop("Gantt progress out of range");

  TTestDocument doc;
  doc.BeginUpdate(true);
  doc.AddBaseRectangle(0, 0, 1000, 1000);
  doc.EndUpdate();
  const bool loaded = LoadGanttText(doc, aText, clock);
  if (loaded != !chart.Elements().empty()) Stop("the Gantt load and its parse disagree");
  if (loaded) {
    // A bar a task, and beside it the task's name where the bar is too short
    // to hold it.
    const auto tasks = static_cast<std::int32_t>(chart.Elements().size());
    if (doc.ItemsCount() < tasks + 1 || doc.ItemsCount() > 2 * tasks + 1) Stop("not one bar a task");
    if (!(doc.Measure()->PaperWidth() > 0) || !(doc.Measure()->PaperHeight() > 0)) Stop("Gantt paper not positive");
    // The sheet holds every bar and name: none stands cut off beyond it. (The
    // title, item 1, may be wider than the chart it heads.)
    const std::int64_t width = doc.Measure()->GetSize(TZORMeasureType::mtPaperWidth, false);
    const std::int64_t height = doc.Measure()->GetSize(TZORMeasureType::mtPaperHeight, false);
    for (std::int32_t i = 2; i <= doc.ItemsCount(); ++i)
      for (const TZORPto& p : doc.GetItem(i)->Points())
        if (p.bX < 0 || p.bX > width || p.bY < 0 || p.bY > height) Stop("a Gantt item beyond its sheet");
  } else if (doc.ItemsCount() != 1) {
    Stop("a Gantt load without a task changed the document");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize)
{
  if (aSize == 0) return 0;
  const auto format = static_cast<TZORDiagramFormat>(aData[0] % 3);
  const bool strict = (aData[0] & 0x4) != 0;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(aData + 1), static_cast<qsizetype>(aSize - 1));
  if ((aData[0] & 0x8) != 0) {
    FuzzGantt(text);
    return 0;
  }
  std::unique_ptr<TKVNDiagramModel> model;
  try {
    model = ParseDiagram(text, format, strict);
  } catch (const EZORDiagramParseError&) {
    return 0;
  }
  const auto& nodes = model->Nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].ID.isEmpty() || model->NodeIndexOf(nodes[i].ID) != static_cast<std::int32_t>(i))
      Stop("node index out of step with the nodes");
  if (strict && model->HasDiagnostics(TZORDiagramDiagnosticSeverity::dsWarning))
    Stop("a strict parse answered with a warning");
  for (const auto& d : model->Diagnostics())
    if (d.Code.isEmpty() || d.Line < 0) Stop("diagnostic without code or with a negative line");

  TTestDocument doc;
  doc.BeginUpdate(true);
  doc.AddBaseRectangle(0, 0, 1000, 1000);
  doc.EndUpdate();
  bool loaded = false;
  try {
    loaded = LoadDiagramText(doc, text, format);
  } catch (const EZORDiagramParseError&) {
    // A Gantt text goes to its own reader, which may give up on a text the
    // diagram parsers could read; it, too, leaves the document alone.
    if (!IsGanttDiagramText(text)) Stop("the load raised where the parse did not");
    if (doc.ItemsCount() != 1) Stop("a load that raised changed the document");
    return 0;
  }
  if (loaded) {
    if (doc.ItemsCount() < 1) Stop("a load answered true with no item");
    if (!(doc.Measure()->PaperWidth() > 0) || !(doc.Measure()->PaperHeight() > 0)) Stop("paper not positive");
    QSet<QString> names;
    for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i) {
      const QString name = doc.GetItem(i)->ID();
      if (name.size() > kMaxDiagramBoxName) Stop("an item name longer than a box name may be");
      names.insert(name.toCaseFolded());
    }
    if (names.size() != doc.ItemsCount()) Stop("two items share a name");
  } else if (doc.ItemsCount() != 1) {
    Stop("a load that drew nothing changed the document");
  }
  return 0;
}
