// The chart, board and tree families of the Mermaid-like notation. None of
// them draws a chart as such: each turns its statements into a root or
// section node with child nodes whose text carries the values, for the
// flowchart, mind-map or Ishikawa layout.

#include "foundation/enums.h"
#include "import/diagram_model.h"
#include "import/diagram_regex.h"
#include "import/mermaid_families.h"
#include "import/mermaid_parser.h"

#include <QHash>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>

namespace {

constexpr int kChartCI = TZORDiagRegex::IgnoreCase;
// Separates the lines of a node's text, so that a name and its value stand below each other in one
// box.
const QString kChartBreak = QStringLiteral("\r\n");

// Kind and direction of a chart family: left to right, drawn as a
// flowchart unless said otherwise.
void ChartStart(TKVNDiagramModel& aModel, TZORDiagramKind aKind = TZORDiagramKind::dkFlowChart)
{
  aModel.SetKind(aKind);
  aModel.SetDirection(TZORFlowDirection::fdLeftRight);
}

// The readers raise their counter before the call, so numbering starts at 1: the first slice of a
// pie is "pie_slice_1". A prefix of its own for each kind of node keeps the ids apart within a
// model.
QString ChartId(const char* aPrefix, std::int32_t aCounter)
{
  return QLatin1String(aPrefix) + QString::number(aCounter);
}

// A title line sets the model's title; answers whether the line was one.
bool ChartTitle(TKVNDiagramModel& aModel, const QString& aLine, std::int32_t aLineNo)
{
  QString title;
  if (!FamilyTitleLine(aLine, aLineNo, title)) return false;
  aModel.SetTitle(title);
  return true;
}

// The root of a chart with a default text: a title given before the chart
// (in the front matter) names it.
QString ChartRootText(const TKVNDiagramModel& aModel, const char* aDefault)
{
  // The answer depends on when it is called: a title line read later is not in it, so readers that
  // accept one have to update their copy.
  return aModel.Title().isEmpty() ? QString::fromLatin1(aDefault) : aModel.Title();
}

// ---------------------------------------------------------------- timelines and journeys

// Sections, each followed by a chain of entries. aEntryText makes the text
// of an entry from the parts before and after the first colon, or answers
// false when the line is no entry (it is then not counted).
template <class TEntryText>
void ParseSectionChain(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine,
                       const char* aHeader, const char* aSectionPrefix, const char* aEntryPrefix,
                       TEntryText&& aEntryText)
{
  // Sections and entries draw on one counter, so a section followed by two entries and another
  // section gets the numbers 1, 2, 3 and 4. The first entry of a section hangs from the section,
  // each later one from the entry before it: section S with entries A and B gives the edges S to A
  // and A to B.
  ChartStart(aModel);
  QString section, lastEntry;
  std::int32_t counter = 0;
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t) {
    if (IsFamilyWord(s, aHeader)) return;
    const QString lower = s.toLower();
    if (lower.startsWith(QLatin1String("title "))) {
      aModel.SetTitle(s.mid(6).trimmed());
      return;
    }
    if (lower.startsWith(QLatin1String("section "))) {
      section = ChartId(aSectionPrefix, ++counter);
      AddFamilyNode(aModel, section, s.mid(8).trimmed(), TZORFlowType::ftPredefined);
      // Without this the first entry of the new section would continue the chain of the previous
      // one.
      lastEntry.clear();
      return;
    }
    // Only the first colon splits here. Further ones stay in the second part, where ParseJourney
    // looks for the actors.
    const qsizetype colon = s.indexOf(u':');
    if (colon < 0) return;
    QString text;
    if (!aEntryText(s.left(colon).trimmed(), s.mid(colon + 1), text)) return;
    const QString id = ChartId(aEntryPrefix, ++counter);
    AddFamilyNode(aModel, id, text, TZORFlowType::ftProcess);
    aModel.AddEdge(lastEntry.isEmpty() ? section : lastEntry, id, QString(), false, TZORDiagEdgeArrow::eaArrow);
    lastEntry = id;
  });
}

}  // namespace

void ParseTimeline(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ParseSectionChain(aLines, aModel, aFirstLine, "timeline", "timeline_section_", "timeline_event_",
                    [](const QString& aPeriod, const QString& aRest, QString& aText) {
                      // A line without an event text is refused and so uses up no number. With
                      // nothing before the colon the event stands alone, without an empty first
                      // line.
                      const QString event = UnescapeLabel(aRest);
                      aText = aPeriod.isEmpty() ? event : aPeriod + kChartBreak + event;
                      return !event.isEmpty();
                    });
}

void ParseJourney(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ParseSectionChain(aLines, aModel, aFirstLine, "journey", "journey_section_", "journey_task_",
                    [](const QString& aName, const QString& aRest, QString& aText) {
                      QString score = aRest, actors;
                      // Splits what follows the task's name once more. "Make tea: 5: Me, Cat"
                      // arrives as "Make tea" and " 5: Me, Cat" and becomes three lines: "Make
                      // tea", "Score: 5" and "Me, Cat". Without a second colon the whole rest is
                      // the score.
                      if (const qsizetype colon = aRest.indexOf(u':'); colon >= 0) {
                        score = aRest.left(colon);
                        actors = aRest.mid(colon + 1).trimmed();
                      }
                      score = score.trimmed();
                      aText = aName;
                      if (!score.isEmpty()) aText += kChartBreak + QStringLiteral("Score: ") + score;
                      if (!actors.isEmpty()) aText += kChartBreak + actors;
                      // Any line with a colon is a task; a missing score or missing actors just
                      // leave their line out.
                      return true;
                    });
}

// ---------------------------------------------------------------- pie charts

void ParsePieChart(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ChartStart(aModel);
  static const QString root = QStringLiteral("pie_root");
  static const TZORDiagRegex header(R"(^pie(?:\s+showData)?(?:\s+title\s+(.+))?$)", kChartCI);
  // The value may have a decimal point or comma because it is never converted, only shown. A
  // negative value does not fit the pattern, and the line is skipped.
  static const TZORDiagRegex slice(R"re(^"([^"]+)"\s*:\s*([0-9]+(?:[.,][0-9]+)?)$)re");
  std::int32_t slices = 0;
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    if (const QRegularExpressionMatch m = header.Match(s, lineNo); m.hasMatch()) {
      // A bare header keeps a title the front matter gave.
      const QString title = m.hasCaptured(1) ? UnescapeLabel(m.captured(1)) : aModel.Title();
      aModel.SetTitle(title.isEmpty() ? QStringLiteral("Pie chart") : title);
      // Only a title written in the header makes the root at once. Otherwise a title line or the
      // first slice makes it, so that a title line after a bare header can still name it.
      if (m.hasCaptured(1) && !title.isEmpty()) AddFamilyNode(aModel, root, title, TZORFlowType::ftEllipse);
      return;
    }
    if (ChartTitle(aModel, s, lineNo)) {
      AddFamilyNode(aModel, root, aModel.Title(), TZORFlowType::ftEllipse);
      return;
    }
    if (const QRegularExpressionMatch m = slice.Match(s, lineNo); m.hasMatch()) {
      // The root has to exist before the edge below refers to it. By now the model's title is the
      // header's, the front matter's or still empty, and in the last case the default text is
      // used.
      if (aModel.NodeIndexOf(root) < 0)
        AddFamilyNode(aModel, root, ChartRootText(aModel, "Pie chart"), TZORFlowType::ftEllipse);
      const QString id = ChartId("pie_slice_", ++slices), value = m.captured(2);
      // A line such as "Dogs" : 38.6, with the name in quotes, gives a node with the lines Dogs
      // and 38.6, and the edge from the root repeats 38.6 as its label.
      AddFamilyNode(aModel, id, m.captured(1) + kChartBreak + value, TZORFlowType::ftPreparation);
      aModel.AddEdge(root, id, value, false, TZORDiagEdgeArrow::eaNone);
    }
  });
}

// ---------------------------------------------------------------- Sankey diagrams

void ParseSankey(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ChartStart(aModel);
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t) {
    if (IsFamilyWord(s, "sankey") || IsFamilyWord(s, "sankey-beta")) return;
    // One CSV record: a double quote toggles quoting and is dropped.
    QStringList fields;
    QString field;
    bool quoted = false;
    // Commas inside quotes belong to the field: "Coal, hard",Plant,12 gives the three fields Coal,
    // hard and Plant and 12. Without the quotes it would be four fields, and the line would be
    // dropped below.
    for (const QChar c : s) {
      if (c == u'"')
        quoted = !quoted;
      else if (c == u',' && !quoted) {
        fields << UnescapeLabel(field);
        field.clear();
      } else
        field += c;
    }
    // The last field has no comma behind it, so the loop leaves it in the buffer and it is added
    // here.
    fields << UnescapeLabel(field);
    // A flow is exactly source, target and value. The value is not checked: it becomes the label
    // of the edge as written and may be empty, while an empty source or target drops the line.
    if (fields.size() != 3) return;
    const QString source = fields[0].trimmed(), target = fields[1].trimmed();
    if (source.isEmpty() || target.isEmpty()) return;
    // The same name is always the same node.
    const QString from = QStringLiteral("sankey_") + source, to = QStringLiteral("sankey_") + target;
    AddFamilyNode(aModel, from, source, TZORFlowType::ftProcess);
    AddFamilyNode(aModel, to, target, TZORFlowType::ftProcess);
    aModel.AddEdge(from, to, fields[2].trimmed(), false, TZORDiagEdgeArrow::eaArrow);
  });
}

// ---------------------------------------------------------------- packet diagrams

void ParsePacket(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ChartStart(aModel);
  // Takes a bit range (0-15), a single bit (106) or a length (+16), followed by a quoted name. The
  // pattern is not tied to the end of the line, so anything after the closing quote is ignored.
  static const TZORDiagRegex field(R"re(^(\+\d+|\d+(?:\s*-\s*\d+)?)\s*:\s*"([^"]+)")re");
  QString previous;
  std::int32_t counter = 0;
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    if (IsFamilyWord(s, "packet") || IsFamilyWord(s, "packet-beta") || ChartTitle(aModel, s, lineNo)) return;
    const QRegularExpressionMatch m = field.Match(s, lineNo);
    if (!m.hasMatch()) return;
    QString bits = m.captured(1);
    // Makes "0 - 15" and "0-15" look the same in the box. The range is only text here: no order,
    // gap or overlap is checked, and the fields are chained in line order.
    bits.remove(u' ').remove(u'\t');
    const QString id = ChartId("packet_field_", ++counter);
    AddFamilyNode(aModel, id, bits + kChartBreak + m.captured(2), TZORFlowType::ftData);
    // Joins each field to the one before it; for the first field the source id is still empty.
    aModel.AddEdge(previous, id, QString(), false, TZORDiagEdgeArrow::eaNone);
    previous = id;
  });
}

// ---------------------------------------------------------------- kanban boards

void ParseKanban(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ChartStart(aModel);
  static const TZORDiagRegex bracketed(R"(^(?:([\w.-]+))?\[([^\]]+)\](?:@\{\s*(.*?)\s*\})?$)");
  static const TZORDiagRegex bare(R"(^([\w.-]+)(?:@\{\s*(.*?)\s*\})?$)");
  QString column;
  std::int32_t columnIndent = -1, counter = 0;
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString& raw, std::int32_t lineNo) {
    if (IsFamilyWord(s, "kanban")) return;
    QString id, text, metadata;
    if (const QRegularExpressionMatch a = bracketed.Match(s, lineNo); a.hasMatch()) {
      id = a.captured(1);
      text = a.captured(2);
      metadata = a.captured(3);
    } else if (const QRegularExpressionMatch b = bare.Match(s, lineNo); b.hasMatch()) {
      id = b.captured(1);
      metadata = b.captured(2);
    } else {
      return;
    }
    ++counter;
    // The counter also counts items that have an id of their own, so a second item without one
    // becomes "kanban_2" even when the first was named.
    if (id.isEmpty()) id = ChartId("kanban_", counter);
    if (text.isEmpty()) text = id;
    // Puts each comma-separated piece of the metadata on its own line: "owner: ops, priority:
    // high" adds two lines to the text.
    if (!metadata.isEmpty()) text += kChartBreak + QString(metadata).replace(u',', kChartBreak);
    // Measured on the line as written, because s has already lost its leading blanks.
    const std::int32_t indent = FamilyLineIndent(raw);
    // An item indented deeper than the current column is a card of it; any other opens a new
    // column, as the first item does. The comparison is with the column and not with the item
    // before, so indents of 2, 4, 6 and 2 give a column, two cards of it and a second column.
    if (!column.isEmpty() && columnIndent < indent) {
      AddFamilyNode(aModel, id, text, TZORFlowType::ftProcess);
      aModel.AddEdge(column, id, QString(), false, TZORDiagEdgeArrow::eaNone);
    } else {
      AddFamilyNode(aModel, id, text, TZORFlowType::ftPredefined);
      column = id;
      columnIndent = indent;
    }
  });
}

// ---------------------------------------------------------------- architecture diagrams

void ParseArchitecture(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ChartStart(aModel);
  // Alignment statements only guide the placing of boxes, which is left to the layout here, so
  // they are passed over.
  static const TZORDiagRegex align(R"(^align\s+)", kChartCI);
  static const TZORDiagRegex element(
      R"(^(group|service)\s+([\w.-]+)(?:\(([^)]*)\))?\[([^\]]+)\](?:\s+in\s+([\w.-]+))?$)", kChartCI);
  static const TZORDiagRegex junction(R"(^junction\s+([\w.-]+)(?:\s+in\s+([\w.-]+))?$)", kChartCI);
  static const TZORDiagRegex connection(
      R"(^([\w.-]+)(?:\{group\})?:[TBLR]\s*(?:<)?--(?:>)?\s*[TBLR]:([\w.-]+)(?:\{group\})?$)", kChartCI);
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    if (IsFamilyWord(s, "architecture-beta") || align.Contains(s, lineNo)) return;
    if (const QRegularExpressionMatch m = element.Match(s, lineNo); m.hasMatch()) {
      // For service db(database)[Store] in api the id is db, the icon database, the text Store and
      // the parent api. The icon is not drawn but helps to choose the shape: a group is a
      // predefined box whatever its icon, and a service with an icon not listed below is a plain
      // process.
      const QString id = m.captured(2), icon = m.captured(3).toLower(), parent = m.captured(5);
      const TZORFlowType shape =
          IsFamilyWord(m.captured(1), "group") ? TZORFlowType::ftPredefined
          : icon.contains(QLatin1String("database")) || icon.contains(QLatin1String("disk"))  ? TZORFlowType::ftDatabase
          : icon.contains(QLatin1String("internet")) || icon.contains(QLatin1String("cloud")) ? TZORFlowType::ftEllipse
                                                                                              : TZORFlowType::ftProcess;
      AddFamilyNode(aModel, id, m.captured(4), shape);
      if (!parent.isEmpty()) {
        // The group may be named here before its own line is read, so it is added as a plain
        // mention, with its id as the text. That leaves a later group line free to give the shape.
        AddFamilyNode(aModel, parent, parent, TZORFlowType::ftPredefined, false);
        aModel.AddEdge(parent, id, QStringLiteral("contains"), true, TZORDiagEdgeArrow::eaNone);
      }
      return;
    }
    if (const QRegularExpressionMatch m = junction.Match(s, lineNo); m.hasMatch()) {
      AddFamilyNode(aModel, m.captured(1), QString(), TZORFlowType::ftStart);
      return;
    }
    if (const QRegularExpressionMatch m = connection.Match(s, lineNo); m.hasMatch()) {
      // Both ends are plain mentions too, so that connections may stand ahead of the services they
      // join.
      AddFamilyNode(aModel, m.captured(1), QString(), TZORFlowType::ftProcess, false);
      AddFamilyNode(aModel, m.captured(2), QString(), TZORFlowType::ftProcess, false);
      // Ids cannot contain a '>', so one found anywhere in the line belongs to the connector
      // itself.
      aModel.AddEdge(m.captured(1), m.captured(2), QString(), false,
                     s.contains(u'>') ? TZORDiagEdgeArrow::eaArrow : TZORDiagEdgeArrow::eaNone);
    }
  });
}

// ---------------------------------------------------------------- treemaps and block diagrams

void ParseTreemap(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ChartStart(aModel, TZORDiagramKind::dkMindMap);
  static const TZORDiagRegex entry(R"re(^"([^"]+)"(?:\s*:\s*(.+?))?(?:\s*:::\S+)?$)re");
  TZORIndentTree tree;
  std::int32_t counter = 0;
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString& raw, std::int32_t lineNo) {
    if (IsFamilyWord(s, "treemap") || IsFamilyWord(s, "treemap-beta")) return;
    const QRegularExpressionMatch m = entry.Match(s, lineNo);
    if (!m.hasMatch()) return;
    const std::int32_t indent = FamilyLineIndent(raw);
    // Has to come before the Push below, as it closes the branches at this depth and deeper. With
    // indents 0, 2 and 2 the third entry closes the second and hangs from the first, so the two
    // become siblings.
    const QString parent = tree.ParentFor(indent);
    QString text = m.captured(1);
    if (const QString value = m.captured(2).trimmed(); !value.isEmpty()) text += kChartBreak + value;
    const QString id = ChartId("treemap_", ++counter);
    // Entries without a parent are drawn as section boxes. Several are possible, since another
    // line at the outermost indent finds no open branch; the edge below then gets an empty source
    // id.
    AddFamilyNode(aModel, id, text, parent.isEmpty() ? TZORFlowType::ftPredefined : TZORFlowType::ftProcess);
    aModel.AddEdge(parent, id, QString(), false, TZORDiagEdgeArrow::eaNone);
    tree.Push(indent, id);
  });
}

void ParseBlockDiagram(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ChartStart(aModel);
  // Layout statements: the header, nested block openers ("block:id"),
  // column counts and spacers (also a bare "space"), and the "end" of a
  // nested block. None of them is a box.
  static const TZORDiagRegex layout(R"(^(?:block(?:-beta)?$|block:|(?:columns|space)(?::|\s|$)))", kChartCI);
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    if (s == QLatin1String("end") || layout.Contains(s, lineNo)) return;
    // What remains is read as a flowchart line, which makes the boxes and edges itself. The layout
    // statements have to be sorted out before this call.
    TKVNMermaidParser::ParseFlowLine(aModel, s, lineNo);
  });
}

// ---------------------------------------------------------------- quadrant and XY charts

void ParseQuadrantChart(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ChartStart(aModel);
  static const TZORDiagRegex quadrant(R"(^quadrant-([1-4])\s+(.+)$)", kChartCI);
  static const TZORDiagRegex axis(R"(^(x-axis|y-axis)\s+(.+)$)", kChartCI);
  // Coordinates are digits with an optional decimal point. A line with a negative number does not
  // match and is skipped without a diagnostic.
  static const TZORDiagRegex point(R"(^(.+?):\s*\[\s*([0-9]+(?:\.[0-9]+)?)\s*,\s*([0-9]+(?:\.[0-9]+)?)\s*\]$)");
  std::int32_t points = 0;
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    if (IsFamilyWord(s, "quadrantChart") || ChartTitle(aModel, s, lineNo)) return;
    if (const QRegularExpressionMatch m = quadrant.Match(s, lineNo); m.hasMatch()) {
      // The number makes the ids "quadrant_1" to "quadrant_4", the same names the points choose
      // below. That is what joins a named quadrant and its points in one node.
      AddFamilyNode(aModel, QStringLiteral("quadrant_") + m.captured(1), UnescapeLabel(m.captured(2)),
                    TZORFlowType::ftPredefined);
      return;
    }
    if (const QRegularExpressionMatch m = axis.Match(s, lineNo); m.hasMatch()) {
      AddFamilyNode(aModel, QStringLiteral("quadrant_") + m.captured(1).toLower(), UnescapeLabel(m.captured(2)),
                    TZORFlowType::ftData);
      return;
    }
    const QRegularExpressionMatch m = point.Match(s, lineNo);
    if (!m.hasMatch()) return;
    bool okX = false, okY = false;
    const double x = m.captured(2).toDouble(&okX), y = m.captured(3).toDouble(&okY);
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y)) {
      // A coordinate too long to be a number: this point only is lost.
      aModel.AddDiagnostic(TZORDiagramDiagnosticSeverity::dsWarning, lineNo, QStringLiteral("MERMAID_BAD_NUMBER"),
                           QStringLiteral("A number could not be read; the statement was ignored."), s);
      return;
    }
    // Quadrants count from the upper right anticlockwise, and 0.5 belongs to the upper and the
    // right half. (0.5, 0.5) falls into quadrant 1, (0.3, 0.6) into 2, (0.3, 0.2) into 3 and (0.7,
    // 0.2) into 4. Values above 1 are not refused; they count as upper or right.
    const char* q = y >= 0.5 ? (x >= 0.5 ? "quadrant_1" : "quadrant_2") : (x < 0.5 ? "quadrant_3" : "quadrant_4");
    const QString area = QString::fromLatin1(q);
    // A mention without text or shape, so that the quadrant's own line may still follow its
    // points. A quadrant nobody names gets its text after the loop.
    AddFamilyNode(aModel, area, QString(), TZORFlowType::ftPredefined, false);
    const QString id = ChartId("quadrant_point_", ++points);
    AddFamilyNode(
        aModel, id,
        UnescapeLabel(m.captured(1)) + kChartBreak + u'[' + m.captured(2) + QStringLiteral(", ") + m.captured(3) + u']',
        TZORFlowType::ftEllipse);
    aModel.AddEdge(area, id, QString(), false, TZORDiagEdgeArrow::eaNone);
  });
  // Quadrants that only points made get a name; given names stay.
  for (int i = 1; i <= 4; ++i)
    if (const QString id = ChartId("quadrant_", i); aModel.NodeIndexOf(id) >= 0)
      AddFamilyNode(aModel, id, QStringLiteral("Quadrant %1").arg(i), TZORFlowType::ftPredefined);
}

void ParseXYChart(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ChartStart(aModel);
  static const QString root = QStringLiteral("xy_root");
  static const TZORDiagRegex header(R"(^xychart(?:-beta)?(?:\s+horizontal)?$)", kChartCI);
  static const TZORDiagRegex axis(R"(^(x-axis|y-axis)\s+(.+)$)", kChartCI);
  static const TZORDiagRegex series(R"re(^(bar|line)\s*(?:"([^"]+)"\s*)?\[([^\]]+)\]$)re", kChartCI);
  // Holds the text the root will get. A title line replaces it for as long as the root has not
  // been made.
  QString rootText = ChartRootText(aModel, "XY chart");
  std::int32_t counter = 0;
  // Makes the root at the first axis or series and does nothing afterwards. A title line has to
  // come before that to show in the root; a later one changes the model's title alone.
  const auto addRoot = [&] {
    if (aModel.NodeIndexOf(root) < 0) AddFamilyNode(aModel, root, rootText, TZORFlowType::ftEllipse);
  };
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    if (header.Contains(s, lineNo)) return;
    if (ChartTitle(aModel, s, lineNo)) {
      rootText = aModel.Title();
      return;
    }
    if (const QRegularExpressionMatch m = axis.Match(s, lineNo); m.hasMatch()) {
      addRoot();
      // The id comes from the lower-case keyword, so X-Axis and x-axis both mean the node
      // "xy_x-axis".
      const QString which = m.captured(1).toLower(), id = QStringLiteral("xy_") + which;
      AddFamilyNode(aModel, id, which + kChartBreak + UnescapeLabel(m.captured(2)), TZORFlowType::ftData);
      aModel.AddEdge(root, id, QString(), false, TZORDiagEdgeArrow::eaNone);
      return;
    }
    if (const QRegularExpressionMatch m = series.Match(s, lineNo); m.hasMatch()) {
      addRoot();
      const QString kind = m.captured(1).toLower(), id = ChartId("xy_series_", ++counter);
      // A series without a name is called after its kind: bar [1, 2] gives the lines "bar" and
      // "[1, 2]". The values stay text and are not matched against the axes.
      const QString name = m.hasCaptured(2) ? m.captured(2) : kind;
      AddFamilyNode(aModel, id, name + kChartBreak + u'[' + m.captured(3).trimmed() + u']', TZORFlowType::ftProcess);
      aModel.AddEdge(root, id, kind, false, TZORDiagEdgeArrow::eaArrow);
    }
  });
}

// ---------------------------------------------------------------- radar charts and Venn diagrams

void ParseRadar(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ChartStart(aModel);
  static const QString root = QStringLiteral("radar_root");
  static const TZORDiagRegex axes(R"(^axis\s+(.+)$)", kChartCI);
  // One item of an axis line, an id with an optional quoted label. The line axis a["Speed"], b
  // gives the nodes "radar_axis_a" with the text Speed and "radar_axis_b" with the text b.
  static const TZORDiagRegex axisItem(R"re(^([\w.-]+)(?:\["([^"]+)"\])?$)re");
  static const TZORDiagRegex curve(R"re(^curve\s+([\w.-]+)(?:\["([^"]+)"\])?\s*\{([^}]+)\}$)re", kChartCI);
  static const TZORDiagRegex limit(R"(^(min|max)\s+(.+)$)", kChartCI);
  QString rootText = ChartRootText(aModel, "Radar chart");
  std::int32_t limits = 0;
  // As in the XY chart, the root waits for the first axis, curve or limit, so that a title line
  // read before that can still name it.
  const auto addRoot = [&] {
    if (aModel.NodeIndexOf(root) < 0) AddFamilyNode(aModel, root, rootText, TZORFlowType::ftEllipse);
  };
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    if (IsFamilyWord(s, "radar-beta")) return;
    if (ChartTitle(aModel, s, lineNo)) {
      rootText = aModel.Title();
      return;
    }
    if (const QRegularExpressionMatch m = axes.Match(s, lineNo); m.hasMatch()) {
      addRoot();
      for (const QString& item : m.captured(1).split(u',')) {
        const QRegularExpressionMatch a = axisItem.Match(item.trimmed(), lineNo);
        // An item that does not fit is left out alone; the rest of the line still counts.
        if (!a.hasMatch()) continue;
        const QString id = QStringLiteral("radar_axis_") + a.captured(1);
        AddFamilyNode(aModel, id, a.hasCaptured(2) ? a.captured(2) : a.captured(1), TZORFlowType::ftData);
        aModel.AddEdge(root, id, QString(), false, TZORDiagEdgeArrow::eaNone);
      }
      return;
    }
    if (const QRegularExpressionMatch m = curve.Match(s, lineNo); m.hasMatch()) {
      addRoot();
      // Axes and curves take their ids from the names in the text, each with its own prefix, so an
      // axis and a curve of the same name stay two nodes. Limits have no name and are numbered
      // instead.
      const QString id = QStringLiteral("radar_curve_") + m.captured(1);
      const QString name = m.hasCaptured(2) ? m.captured(2) : m.captured(1);
      AddFamilyNode(aModel, id, name + kChartBreak + u'{' + m.captured(3).trimmed() + u'}',
                    TZORFlowType::ftPreparation);
      aModel.AddEdge(root, id, QStringLiteral("curve"), false, TZORDiagEdgeArrow::eaArrow);
      return;
    }
    if (const QRegularExpressionMatch m = limit.Match(s, lineNo); m.hasMatch()) {
      addRoot();
      const QString id = ChartId("radar_limit_", ++limits);
      // The line min 0 becomes a box with the text "min: 0"; the limit is shown and not applied to
      // the curves.
      AddFamilyNode(aModel, id, m.captured(1).toLower() + QStringLiteral(": ") + m.captured(2).trimmed(),
                    TZORFlowType::ftPredefined);
      aModel.AddEdge(root, id, QString(), true, TZORDiagEdgeArrow::eaNone);
    }
  });
}

void ParseVenn(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ChartStart(aModel);
  static const TZORDiagRegex set(R"re(^set\s+([\w.-]+)(?:\["([^"]+)"\])?$)re", kChartCI);
  // The list needs at least two ids: a union of one does not match and the line is skipped.
  static const TZORDiagRegex unite(R"re(^union\s+([\w.-]+(?:\s*,\s*[\w.-]+)+)(?:\["([^"]+)"\])?$)re", kChartCI);
  std::int32_t unions = 0;
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    if (IsFamilyWord(s, "venn-beta") || ChartTitle(aModel, s, lineNo)) return;
    if (const QRegularExpressionMatch m = set.Match(s, lineNo); m.hasMatch()) {
      AddFamilyNode(aModel, QStringLiteral("venn_set_") + m.captured(1),
                    m.hasCaptured(2) ? m.captured(2) : m.captured(1), TZORFlowType::ftEllipse);
      return;
    }
    if (const QRegularExpressionMatch m = unite.Match(s, lineNo); m.hasMatch()) {
      const QString id = ChartId("venn_union_", ++unions);
      // A union without a label shows its member list as written: union A,B becomes "Union A,B".
      AddFamilyNode(aModel, id, m.hasCaptured(2) ? m.captured(2) : QStringLiteral("Union ") + m.captured(1),
                    TZORFlowType::ftPreparation);
      for (const QString& item : m.captured(1).split(u',')) {
        // The id is formed exactly as for a set line, so the edge below meets the same node
        // whether or not the set has a line of its own. A set known only from unions shows its id
        // as text.
        const QString member = item.trimmed(), setId = QStringLiteral("venn_set_") + member;
        AddFamilyNode(aModel, setId, member, TZORFlowType::ftEllipse);
        aModel.AddEdge(setId, id, QString(), false, TZORDiagEdgeArrow::eaNone);
      }
    }
  });
}

// ---------------------------------------------------------------- Ishikawa diagrams and tree views

void ParseIshikawa(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ChartStart(aModel, TZORDiagramKind::dkIshikawa);
  // Must stay the id that ChartId gives the first counted line below, since causes without an open
  // parent are hung from it by this name.
  static const QString effect = QStringLiteral("ishikawa_1");
  static const TZORDiagRegex title(R"(^title\s+)", kChartCI);
  TZORIndentTree tree;
  std::int32_t counter = 0, mainCauses = 0;
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString& raw, std::int32_t lineNo) {
    if (IsFamilyWord(s, "ishikawa-beta")) return;
    if (title.Contains(s, lineNo)) {
      aModel.SetTitle(UnescapeLabel(s.mid(5)));
      return;
    }
    // Strips colons and white space from both ends, so "Machines:" and ": Machines" name the same
    // text. Colons inside the text stay.
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == u':' || s[b].isSpace())) ++b;
    while (e > b && (s[e - 1] == u':' || s[e - 1].isSpace())) --e;
    const QString text = UnescapeLabel(s.mid(b, e - b));
    const QString id = ChartId("ishikawa_", ++counter);
    const std::int32_t indent = FamilyLineIndent(raw);
    QString parent = tree.ParentFor(indent);
    if (counter == 1) {
      // The effect, the head of the fish, whatever its indentation.
      AddFamilyNode(aModel, id, text, TZORFlowType::ftDecision);
      // The effect is not pushed onto the tree. Its own indentation therefore plays no part, and a
      // cause that finds no open branch gets an empty parent, which the next step replaces by the
      // effect.
      return;
    }
    if (parent.isEmpty()) parent = effect;
    // Main causes alternate below and above the spine; the causes under
    // them stay on their side.
    std::int8_t side = 0;
    // The first main cause gets -1 and stands above the spine, the second 1 and below it, the
    // third -1 again. The layout puts main causes in one column two by two, and this alternation
    // keeps the two of a column from covering each other.
    if (parent == effect)
      side = (mainCauses++ % 2 == 0) ? -1 : 1;
    else if (const std::int32_t p = aModel.NodeIndexOf(parent); p >= 0)
      side = aModel.Nodes()[static_cast<std::size_t>(p)].Side;
    // Calls AddNode directly because AddFamilyNode gives its nodes side 0, which would put all
    // causes below the spine. The node has to be in the model before its own causes are read, as
    // they look up its side.
    aModel.AddNode(id, text, TZORFlowType::ftProcess, true, side, 0, false);
    aModel.AddEdge(parent, id, QString(), false, TZORDiagEdgeArrow::eaNone);
    tree.Push(indent, id);
  });
}

void ParseTreeView(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ChartStart(aModel, TZORDiagramKind::dkMindMap);
  static const TZORDiagRegex title(R"(^title\s+)", kChartCI);
  // Matches the drawn branches and blanks ahead of a name, so "├── src/" leaves "src/". A line
  // that consists of branches alone ends up with an empty name and is skipped.
  static const TZORDiagRegex branches(R"(^[\x{2500}-\x{257F}\s]+)");
  TZORIndentTree tree;
  std::int32_t counter = 0;
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString& raw, std::int32_t lineNo) {
    if (IsFamilyWord(s, "treeView-beta")) return;
    if (title.Contains(s, lineNo)) {
      aModel.SetTitle(UnescapeLabel(s.mid(5)));
      return;
    }
    QString name = s;
    if (const QRegularExpressionMatch m = branches.Match(name, lineNo); m.hasMatch())
      name = name.mid(m.capturedLength(0));
    // A name written in double quotes (as for names with blanks) is shown
    // without them; nothing else in a path is unescaped.
    if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"') name = name.mid(1, name.size() - 2);
    if (name.isEmpty()) return;
    // The branch characters count as indentation: "├── src/" stands at 4 and "│   └── a.txt" at 8,
    // so the file hangs from the folder. Counting blanks alone would lose these levels.
    const std::int32_t indent = FamilyLineIndent(raw, true);
    const QString parent = tree.ParentFor(indent);
    // Has to be asked before the slashes are removed, as the trailing slash is the only mark of a
    // folder. The quotes are already gone, so a quoted name ending in a slash is a folder as well.
    const bool folder = name.endsWith(u'/');
    while (name.endsWith(u'/')) name.chop(1);
    const QString id = ChartId("treeview_", ++counter);
    AddFamilyNode(aModel, id, name, folder ? TZORFlowType::ftPredefined : TZORFlowType::ftDocument);
    aModel.AddEdge(parent, id, QString(), false, TZORDiagEdgeArrow::eaNone);
    tree.Push(indent, id);
  });
}

// ---------------------------------------------------------------- Gantt charts as diagrams

void ParseMermaidGantt(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  ChartStart(aModel);
  // These lines set up the time scale of a chart. There is none here, so they are skipped; the
  // test has to come before the task pattern, which would take such a line if it contained a
  // colon.
  static const TZORDiagRegex setting(R"(^(dateFormat|axisFormat|tickInterval|excludes|includes|todayMarker|weekday)\b)",
                                     kChartCI);
  static const TZORDiagRegex section(R"(^section\s+(.+)$)", kChartCI);
  static const TZORDiagRegex task(R"(^(.+?)\s*:\s*(.+)$)");
  static const TZORDiagRegex aliasItem(R"(^[A-Za-z_][\w.-]*$)");
  static const TZORDiagRegex tag(R"(^(done|active|crit|milestone)$)", kChartCI);
  static const TZORDiagRegex after(R"(\bafter\s+([\w.-]+))", kChartCI);
  QString currentSection;
  // From the alias a task is given in the text to the id of its node, filled line by line. An
  // alias used twice stands for the later task from then on.
  QHash<QString, QString> tasksByAlias;
  std::int32_t sections = 0, tasks = 0;
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    if (IsFamilyWord(s, "gantt") || ChartTitle(aModel, s, lineNo) || setting.Contains(s, lineNo)) return;
    // Tested before the task pattern, because a section name with a colon in it would also fit a
    // task.
    if (const QRegularExpressionMatch m = section.Match(s, lineNo); m.hasMatch()) {
      currentSection = ChartId("gantt_section_", ++sections);
      AddFamilyNode(aModel, currentSection, UnescapeLabel(m.captured(1)), TZORFlowType::ftPredefined);
      return;
    }
    const QRegularExpressionMatch m = task.Match(s, lineNo);
    if (!m.hasMatch()) return;
    const QString spec = m.captured(2).trimmed(), id = ChartId("gantt_task_", ++tasks);
    // The part after the colon is shown as written: the chart has no time axis, so dates and
    // durations appear only as text.
    AddFamilyNode(aModel, id, UnescapeLabel(m.captured(1)) + kChartBreak + spec, TZORFlowType::ftProcess);
    for (const QString& item : spec.split(u',')) {
      const QString alias = item.trimmed();
      // The first item that looks like a name and is not a status word is the alias. In "crit, a1,
      // 3d" crit is a status word and a1 is taken; "3d" would fail because it starts with a digit,
      // and "after a1" because of its blank.
      if (aliasItem.Contains(alias, lineNo) && !tag.Contains(alias, lineNo)) {
        tasksByAlias.insert(alias, id);
        break;
      }
    }
    // Tasks hang side by side from their section rather than in a chain, and "after" adds a second
    // edge between tasks. For a task ahead of the first section the source id is empty.
    aModel.AddEdge(currentSection, id, QString(), false, TZORDiagEdgeArrow::eaNone);
    // The lookup finds tasks read up to this line, so "after a1" makes an edge when a1 stands
    // further up and none when it comes later or is unknown.
    if (const QRegularExpressionMatch a = after.Match(spec, lineNo); a.hasMatch())
      if (const auto it = tasksByAlias.constFind(a.captured(1)); it != tasksByAlias.constEnd())
        aModel.AddEdge(*it, id, QStringLiteral("after"), false, TZORDiagEdgeArrow::eaArrow);
  });
}
