#pragma once
// The PlantUML-like notation. The whole text is read as one diagram family,
// chosen by its start line or, failing that, by the marks its lines show;
// every family becomes a flowchart-like graph, a mind-map tree or a
// sequence of messages. Lines a family does not take are skipped without a
// word; the one diagnostic is the warning for a text whose family could not
// be told (read as a sequence diagram). Only an engine failure raises (see
// diagram_regex.h).

#include <QString>
#include <QStringList>

class TKVNDiagramModel;

class TKVNPlantUMLParser {
public:
  TKVNPlantUMLParser() = delete;

  // Adds what the text holds to aModel (a fresh model from ParseDiagram).
  static void Parse(const QString& aText, TKVNDiagramModel& aModel);
};

namespace plantuml {

// The families a text can be read as; fkNone when no line shows a mark.
enum class TFamily {
  fkNone, fkSequence, fkActivity, fkState, fkMindMap, fkRelations, fkStructure, fkC4,
  fkTiming, fkNetwork, fkChronology, fkData, fkSalt, fkGrammar, fkFiles, fkDitaa, fkChen, fkGantt
};

// The family the kept lines (trimmed, directives and comments dropped) show.
TFamily DetectKind(const QStringList& aLines);

// Sub-parsers of the kept lines; each sets the model's kind and direction.
void ParseSequence(const QStringList& aLines, TKVNDiagramModel& aModel);
void ParseActivity(const QStringList& aLines, TKVNDiagramModel& aModel);
void ParseState(const QStringList& aLines, TKVNDiagramModel& aModel);
// Class, component, use-case and deployment diagrams.
void ParseStructure(const QStringList& aLines, TKVNDiagramModel& aModel);
// Rel_Type(from, to, label) macros.
void ParseRelations(const QStringList& aLines, TKVNDiagramModel& aModel);
// Mind maps and work-breakdown structures.
void ParseMindMapLines(const QStringList& aLines, TKVNDiagramModel& aModel);

}  // namespace plantuml
