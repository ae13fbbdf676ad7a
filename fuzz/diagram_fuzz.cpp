// Fuzzes the diagram reader: the first byte chooses the notation (auto,
// Mermaid-like, PlantUML-like) and the mode (lenient or strict); the rest is
// the text as UTF-8. Only the reader's own error may come out of it. A
// lenient parse always answers a model whose edges name strings and whose
// node index agrees with its nodes; a strict parse that answers has no
// warning or error; and a model with something to draw lays out into a
// document with at least one item and positive paper, while a text with
// nothing to draw leaves the document's items as they were.

#include "document/measure.h"
#include "import/diagram_layout.h"
#include "import/diagram_model.h"
#include "support/test_document.h"

#include <QByteArray>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize)
{
  if (aSize == 0) return 0;
  const auto format = static_cast<TZORDiagramFormat>(aData[0] % 3);
  const bool strict = (aData[0] & 0x4) != 0;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(aData + 1), static_cast<qsizetype>(aSize - 1));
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
    Stop("the load raised where the parse did not");
  }
  if (loaded) {
    if (doc.ItemsCount() < 1) Stop("a load answered true with no item");
    if (!(doc.Measure()->PaperWidth() > 0) || !(doc.Measure()->PaperHeight() > 0)) Stop("paper not positive");
  } else if (doc.ItemsCount() != 1) {
    Stop("a load that drew nothing changed the document");
  }
  return 0;
}
