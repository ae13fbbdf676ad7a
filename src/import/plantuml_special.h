#pragma once
// The PlantUML-like families the notation draws in ways of its own: timing
// and network diagrams, chronologies, JSON and YAML data, wireframes (salt),
// grammars, file trees, ditaa pictures, Chen entity-relationship diagrams and
// Gantt charts. Each reads the parser's kept lines (trimmed, comments and
// display directives dropped) into aModel and sets its kind and direction;
// none raises for malformed text. The data family alone also needs the
// original text, since it reads the original indentation.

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
