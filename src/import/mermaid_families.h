#pragma once
// The line readers of the Mermaid-like diagram families that a header line
// selects (state, class, mind map, ER, requirement, git graph, timeline,
// journey, charts, boards and trees). Each reads the whole body of the text
// (every line after the front matter, the header line included) into the
// model: it sets the model's kind and direction, then turns its statements
// into nodes and edges that the flowchart, mind-map or Ishikawa layout can
// draw. Lines a family does not understand are skipped without a word.
//
// aFirstLine is the 1-based number of aLines[0] in the whole text; it only
// names the place when the pattern engine gives up (diagram_regex.h).

#include "foundation/enums.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

class TKVNDiagramModel;
class TZORDiagId;

using TZORFamilyParser = void (*)(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);

// Structure families.
void ParseStateDiagram(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseClassDiagram(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseMindMap(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseErDiagram(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseRequirementDiagram(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseGitGraph(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);

// Timelines, charts, boards and trees (C4 is in c4_parser.h).
void ParseTimeline(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseJourney(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParsePieChart(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseSankey(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParsePacket(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseKanban(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseArchitecture(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseTreemap(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseBlockDiagram(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseQuadrantChart(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseXYChart(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseRadar(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseVenn(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseIshikawa(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseTreeView(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);
void ParseMermaidGantt(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine);

// ---------------------------------------------------------------- helpers the family readers share

// Calls aRead(trimmed line, line as written, line number) for every line
// that is neither blank nor a "%%" comment line.
template <class TRead>
void ForEachFamilyLine(const QStringList& aLines, std::int32_t aFirstLine, TRead&& aRead)
{
  for (qsizetype i = 0; i < aLines.size(); ++i) {
    const QString s = aLines[i].trimmed();
    if (s.isEmpty() || s.startsWith(QLatin1String("%%"))) continue;
    aRead(s, aLines[i], aFirstLine + static_cast<std::int32_t>(i));
  }
}

// A whole-line keyword, any letter case.
bool IsFamilyWord(const QString& aLine, const char* aWord);

// A node with side 0 and no back colour; aHasShape false for a plain
// mention that a later explicit shape may still change.
void AddFamilyNode(TKVNDiagramModel& aModel, const TZORDiagId& aID, const QString& aText, TZORFlowType aShape,
                   bool aHasShape = true);

// The indentation of a line as written: a tab counts 2, a blank 1, and with
// aBoxDrawing every box-drawing character (U+2500 to U+257F) 1 as well.
std::int32_t FamilyLineIndent(const QString& aLine, bool aBoxDrawing = false);

// The open branches of an indentation tree: (indent, node ID) pairs.
class TZORIndentTree {
public:
  // Closes the branches indented at least as deep as aIndent and answers the
  // node the new line hangs from (empty for a root).
  QString ParentFor(std::int32_t aIndent);
  void Push(std::int32_t aIndent, const QString& aID) { fOpen.emplace_back(aIndent, aID); }

private:
  std::vector<std::pair<std::int32_t, QString>> fOpen;
};

// "title X" lines of the chart families: X unescaped, or empty when the line
// is no title line.
bool FamilyTitleLine(const QString& aLine, std::int32_t aLineNo, QString& aTitle);
