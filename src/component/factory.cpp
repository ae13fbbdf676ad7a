/*
 * Connects the document's diagram hook to the layout readers, which parse the texts; Mermaid text
 * takes the general loader with its format fixed.
 */
#include "component/factory.h"

#include "import/diagram_layout.h"
#include "import/gantt_layout.h"

#include <mutex>

void TKVNFactory::Register()
{
  // Component constructors call this each time, so later calls must cost nothing and concurrent
  // first calls must wait for the loader.
  static std::once_flag once;
  std::call_once(once, [] { TKVNBaseLabel::RegisterDiagramLoader(&TKVNFactory::LoadDiagram); });
}

bool TKVNFactory::LoadDiagram(TKVNBaseLabel& aOwner, const QString& aText, TZORDiagramFormat aFormat,
                              std::vector<TZORDiagramDiagnostic>* aNotes)
{
  return LoadDiagramText(aOwner, aText, aFormat, aNotes);
}

bool TKVNFactory::LoadMermaid(TKVNBaseLabel& aOwner, const QString& aMermaid)
{
  return LoadDiagram(aOwner, aMermaid, TZORDiagramFormat::dgMermaid);
}

bool TKVNFactory::LoadGantt(TKVNBaseLabel& aOwner, const QString& aGantt) { return LoadGanttText(aOwner, aGantt); }
