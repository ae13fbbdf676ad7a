#pragma once
// The PlantUML-like families the notation draws in ways of its own: timing
// and network diagrams, chronologies, JSON and YAML data, wireframes (salt),
// grammars, file trees, ditaa pictures, Chen entity-relationship diagrams and
// Gantt charts. Each reads the parser's kept lines (trimmed, comments and
// display directives dropped) into aModel and sets its kind and direction;
// none raises for malformed text (only the pattern engine giving up raises,
// see diagram_regex.h). The data family alone reads the original text, for
// the indentation each kept line had there; ditaa and Gantt take it too but
// read only the kept lines.

#include <QString>
#include <QStringList>

class TKVNDiagramModel;

namespace plantuml {

void ParseTiming(const QStringList& aLines, TKVNDiagramModel& aModel);
void ParseNetwork(const QStringList& aLines, TKVNDiagramModel& aModel);
void ParseChronology(const QStringList& aLines, TKVNDiagramModel& aModel);
void ParseData(const QString& aText, const QStringList& aLines, TKVNDiagramModel& aModel);
void ParseSalt(const QStringList& aLines, TKVNDiagramModel& aModel);
void ParseGrammar(const QStringList& aLines, TKVNDiagramModel& aModel);
void ParseFiles(const QStringList& aLines, TKVNDiagramModel& aModel);
void ParseDitaa(const QString& aText, const QStringList& aLines, TKVNDiagramModel& aModel);
void ParseChen(const QStringList& aLines, TKVNDiagramModel& aModel);
void ParseGantt(const QString& aText, const QStringList& aLines, TKVNDiagramModel& aModel);

}  // namespace plantuml
