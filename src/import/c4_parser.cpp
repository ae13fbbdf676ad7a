/*
 * Turns C4 statements into flowchart nodes and edges, one line at a time. Each line is tried as a
 * brace or header, then as title, element and relation; the first match decides and a line that
 * matches none leaves the model as it is. Nothing is carried from one line to the next except what
 * the model itself holds.
 */
#include "import/c4_parser.h"

#include "foundation/enums.h"
#include "import/diagram_model.h"
#include "import/diagram_regex.h"
#include "import/mermaid_families.h"

#include <QRegularExpressionMatch>
#include <QString>

void ParseC4Diagram(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  aModel.SetKind(TZORDiagramKind::dkFlowChart);
  aModel.SetDirection(TZORFlowDirection::fdLeftRight);
  constexpr int ci = TZORDiagRegex::IgnoreCase;
  static const TZORDiagRegex header(R"(^C4(?:Context|Container|Component|Dynamic|Deployment))", ci);
  static const TZORDiagRegex title(R"(^title\s+(.*)$)", ci);
  // Captures keyword, ID and quoted label. The pattern has no end anchor, so further arguments are
  // ignored, but a label of no characters does not match.
  static const TZORDiagRegex element(
      R"re(^(Person|Person_Ext|System|System_Ext|SystemDb|SystemDb_Ext|Container|Container_Ext|ContainerDb|ContainerDb_Ext|Component|Component_Ext|ComponentDb|ComponentDb_Ext|Deployment_Node)\s*\(\s*([^,]+)\s*,\s*"([^"]+)")re",
      ci);
  static const TZORDiagRegex relation(R"re(^Rel(?:_[A-Za-z]+)?\s*\(\s*([^,]+)\s*,\s*([^,]+)\s*,\s*"([^"]*)")re", ci);
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    if (s == QLatin1String("{") || s == QLatin1String("}") || header.Contains(s, lineNo)) return;
    if (const QRegularExpressionMatch m = title.Match(s, lineNo); m.hasMatch()) {
      aModel.SetTitle(UnescapeLabel(m.captured(1)));
      return;
    }
    if (const QRegularExpressionMatch m = element.Match(s, lineNo); m.hasMatch()) {
      const QString keyword = m.captured(1).toLower();
      // The order of the tests decides the shape: SystemDb_Ext is no person but contains "db", so
      // it becomes a database.
      const TZORFlowType shape = keyword.startsWith(QLatin1String("person"))       ? TZORFlowType::ftEllipse
                                 : keyword.contains(QLatin1String("db"))           ? TZORFlowType::ftDatabase
                                 : keyword.startsWith(QLatin1String("deployment")) ? TZORFlowType::ftPredefined
                                                                                   : TZORFlowType::ftProcess;
      AddFamilyNode(aModel, m.captured(2).trimmed(), m.captured(3), shape);
      return;
    }
    if (const QRegularExpressionMatch m = relation.Match(s, lineNo); m.hasMatch()) {
      // Direction suffixes (Rel_Back, Rel_U ...) place the arrow, they do not
      // turn it round.
      const QString from = m.captured(1).trimmed(), to = m.captured(2).trimmed();
      // Both ends are handed over before the edge, since the flowchart layout drops an edge whose
      // end it cannot find among the nodes.
      AddFamilyNode(aModel, from, QString(), TZORFlowType::ftProcess, false);
      AddFamilyNode(aModel, to, QString(), TZORFlowType::ftProcess, false);
      aModel.AddEdge(from, to, m.captured(3), false, TZORDiagEdgeArrow::eaArrow);
    }
  });
}
