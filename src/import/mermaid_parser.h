#pragma once
// The Mermaid-like notation: front matter, family headers, comments, and the
// flowchart and sequence statements. Never raises for bad input: every line
// it rejects becomes a warning in the model (only an engine failure raises,
// see diagram_regex.h).

#include "foundation/enums.h"

#include <QString>
#include <QStringView>

#include <cstdint>

class TKVNDiagramModel;

class TKVNMermaidParser {
public:
  TKVNMermaidParser() = delete;

  // Adds what the text holds to aModel (which is not cleared first).
  static void Parse(const QString& aText, TKVNDiagramModel& aModel);
  // A flowchart node's shape text (delimiters included): the shape and the
  // unescaped label between the delimiters; false for no shape.
  static bool ParseNodeShape(const QString& aShapeText, TZORFlowType& aShape, QString& aLabel);
  // One flowchart statement: node groups joined by edge operators. Stops
  // without a word where the grammar stops; what it read stays.
  static void ParseFlowLine(TKVNDiagramModel& aModel, QStringView aLine, std::int32_t aLineNo);
};
