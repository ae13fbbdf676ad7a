#include "import/plantuml_special.h"

#include "import/diagram_model.h"

namespace plantuml {

void ParseTiming(const QStringList&, TKVNDiagramModel&) {}
void ParseNetwork(const QStringList&, TKVNDiagramModel&) {}
void ParseChronology(const QStringList&, TKVNDiagramModel&) {}
void ParseData(const QString&, const QStringList&, TKVNDiagramModel&) {}
void ParseSalt(const QStringList&, TKVNDiagramModel&) {}
void ParseGrammar(const QStringList&, TKVNDiagramModel&) {}
void ParseFiles(const QStringList&, TKVNDiagramModel&) {}
void ParseDitaa(const QString&, const QStringList&, TKVNDiagramModel&) {}
void ParseChen(const QStringList&, TKVNDiagramModel&) {}
void ParseGantt(const QString&, const QStringList&, TKVNDiagramModel&) {}

}  // namespace plantuml
