#pragma once
// C4 architecture texts: Person, System, Container, Component and
// Deployment_Node elements and Rel relations, shared by both diagram
// notations (the Mermaid-like C4 family and the PlantUML-like C4 texts).

#include <QStringList>

#include <cstdint>

class TKVNDiagramModel;

// Reads the title, element and relation statements of aLines (each line is
// trimmed first) into aModel, a left-to-right flowchart; boundaries, braces
// and every other macro are skipped. aFirstLine is the number of aLines[0]
// in the whole text, for the pattern engine's error only.
void ParseC4Diagram(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine = 1);
