// The structural families of the PlantUML-like notation: class, component,
// use-case and deployment diagrams, relation macros, C4 (through the shared
// C4 reader) and mind maps with work-breakdown structures.

#include "foundation/colors.h"
#include "foundation/enums.h"
#include "foundation/types.h"
#include "import/diagram_model.h"
#include "import/diagram_regex.h"
#include "import/plantuml_parser.h"

#include <QHash>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plantuml {

namespace {

// A name as written in a statement: one pair of enclosing brackets or
// parentheses dropped ("[Web Server]", "(Login)"), then unescaped.
QString PumlStripBrackets(const QString& aText)
{
  // Both ends must be of the same kind: "[a)" keeps its brackets, and "((Login))" loses just the
  // outer pair.
  QString s = aText.trimmed();
  if (s.size() >= 2 && ((s.startsWith(u'[') && s.endsWith(u']')) || (s.startsWith(u'(') && s.endsWith(u')'))))
    s = s.mid(1, s.size() - 2);
  return UnescapeLabel(s);
}

// Prefix is compared with a lower-cased line, so it must be written in lower case. Its trailing
// space ends the word: "classic" is not taken for "class ".
struct TPumlElementKeyword {
  const char* Prefix;
  TZORFlowType Shape;
};

// In the order they are tested: "abstract class " before "class ".
constexpr TPumlElementKeyword kPumlElementKeywords[] = {
    {"abstract class ", TZORFlowType::ftProcess}, {"class ", TZORFlowType::ftProcess},
    {"interface ", TZORFlowType::ftEllipse},      {"enum ", TZORFlowType::ftData},
    {"annotation ", TZORFlowType::ftProcess},     {"component ", TZORFlowType::ftProcess},
    {"usecase ", TZORFlowType::ftEllipse},        {"node ", TZORFlowType::ftPredefined},
    {"cloud ", TZORFlowType::ftPredefined},       {"artifact ", TZORFlowType::ftDocument},
    {"folder ", TZORFlowType::ftProcess},         {"frame ", TZORFlowType::ftProcess},
    {"rectangle ", TZORFlowType::ftProcess},      {"database ", TZORFlowType::ftDatabase},
    {"queue ", TZORFlowType::ftDatabase},         {"package ", TZORFlowType::ftPredefined},
    {"object ", TZORFlowType::ftProcess},         {"map ", TZORFlowType::ftProcess},
    {"json ", TZORFlowType::ftDocument},          {"file ", TZORFlowType::ftDocument},
    {"storage ", TZORFlowType::ftPredefined},     {"card ", TZORFlowType::ftProcess},
    {"agent ", TZORFlowType::ftProcess},          {"actor ", TZORFlowType::ftEllipse}};

// An element declaration ("class \"Long Name\" as LN {"): true when the line
// starts with a keyword, the element then added.
bool PumlReadElement(const QString& aLine, TKVNDiagramModel& aModel)
{
  // The lower-cased copy serves the keyword test alone; the name is cut from aLine and so keeps
  // its case.
  const QString lower = aLine.toLower();
  for (const TPumlElementKeyword& k : kPumlElementKeywords) {
    const QLatin1String prefix(k.Prefix);
    if (!lower.startsWith(prefix)) continue;
    QString rest = aLine.mid(prefix.size()).trimmed();
    // The brace that opens a body would otherwise become part of the name or the alias.
    if (rest.endsWith(u'{')) rest = rest.chopped(1).trimmed();
    QString name = rest, alias;
    // For "class \"Long Name\" as LN {" the rest is "\"Long Name\" as LN" with " as " at 11, so
    // the name is the first 11 characters and the alias starts at 15. The first " as " splits, in
    // either case.
    if (const qsizetype as = rest.toLower().indexOf(QLatin1String(" as ")); as >= 0) {
      name = rest.left(as).trimmed();
      alias = rest.mid(as + 4).trimmed();
    }
    const QString display = PumlStripBrackets(name);
    // Without an alias the stripped name is also the node's id. PumlReadRelation strips its ends
    // the same way, so "component [Web Server]" and a later "[Web Server] --> DB" use one id.
    if (alias.isEmpty()) alias = display;
    // Declarations pass true here, the ends of a relation false. The last two arguments are a
    // colour and whether there is one.
    aModel.AddNode(alias, display, k.Shape, true, 0, 0, false);
    return true;
  }
  return false;
}

// A relation line ("Animal <|-- Dog : is a"): both ends as plain mentions
// and the edge with the operator's decorations.
void PumlReadRelation(const QString& aLine, TKVNDiagramModel& aModel)
{
  QString op;
  std::int32_t at = 0;
  // The position comes back 1-based, hence the at - 1 below. In "Animal <|-- Dog : is a" the
  // operator "<|--" has at = 8: the left end is the first 7 characters, and the right part starts
  // at index 7 + 4 = 11.
  if (!FindClassRelation(aLine, op, at)) return;
  const QString left = PumlStripBrackets(aLine.left(at - 1));
  QString rightPart = aLine.mid(at - 1 + op.size()).trimmed();
  QString label;
  // The first colon after the operator starts the label; further colons stay in the label text.
  if (const qsizetype colon = rightPart.indexOf(u':'); colon >= 0) {
    label = UnescapeLabel(rightPart.mid(colon + 1));
    rightPart = rightPart.left(colon).trimmed();
  }
  const QString right = PumlStripBrackets(rightPart);
  // Tested before anything is added, so a relation lacking an end leaves no stray node behind.
  if (left.isEmpty() || right.isEmpty()) return;
  aModel.AddNode(left, QString(), TZORFlowType::ftProcess, false, 0, 0, false);
  aModel.AddNode(right, QString(), TZORFlowType::ftProcess, false, 0, 0, false);
  TZORDiagEdge e;
  e.FromID = left;
  e.ToID = right;
  e.Text = label;
  e.Dotted = op.contains(u'.');
  e.FromArrow = TZORDiagEdgeArrow::eaNone;
  e.Arrow = TZORDiagEdgeArrow::eaNone;
  // Just the outermost character of the operator counts, so "<|--" and "<--" get the same
  // arrowhead.
  if (op.startsWith(u'<'))
    e.FromArrow = TZORDiagEdgeArrow::eaArrow;
  else if (op.endsWith(u'>'))
    e.Arrow = TZORDiagEdgeArrow::eaArrow;
  // A separate chain, so a rhombus can join an arrowhead at the other end: "*-->" has its arrow
  // from the chain above and gets a filled rhombus at the left end here.
  if (op.startsWith(u'*'))
    e.FromArrow = TZORDiagEdgeArrow::eaFillRhombus;
  else if (op.endsWith(u'*'))
    e.Arrow = TZORDiagEdgeArrow::eaFillRhombus;
  else if (op.startsWith(u'o'))
    e.FromArrow = TZORDiagEdgeArrow::eaRhombus;
  else if (op.endsWith(u'o'))
    e.Arrow = TZORDiagEdgeArrow::eaRhombus;
  aModel.Edges().push_back(e);
}

}  // namespace

// Reads line by line with no nesting: "package X {" becomes a node of its own, and the lines up to
// its "}" are handled like those outside it.
void ParseStructure(const QStringList& aLines, TKVNDiagramModel& aModel)
{
  aModel.SetKind(TZORDiagramKind::dkFlowChart);
  // The default until a direction line says otherwise; with several such lines the last one wins.
  aModel.SetDirection(TZORFlowDirection::fdLeftRight);
  static const TZORDiagRegex leftToRight(R"(^left\s+to\s+right\s+direction$)", TZORDiagRegex::IgnoreCase);
  static const TZORDiagRegex topToBottom(R"(^top\s+to\s+bottom\s+direction$)", TZORDiagRegex::IgnoreCase);
  for (const QString& line : aLines) {
    const QString s = line.trimmed();
    if (s.isEmpty() || s == QLatin1String("{") || s == QLatin1String("}")) continue;
    if (leftToRight.Contains(s)) {
      aModel.SetDirection(TZORFlowDirection::fdLeftRight);
      continue;
    }
    if (topToBottom.Contains(s)) {
      aModel.SetDirection(TZORFlowDirection::fdTopDown);
      continue;
    }
    // The element test goes first, so a line starting with an element keyword is not tried as a
    // relation even if it holds an operator.
    if (!PumlReadElement(s, aModel)) PumlReadRelation(s, aModel);
  }
}

// Turns lines such as "Rel_Composition(a, b, \"has\")" into two nodes and an edge; lines of
// another form are skipped.
void ParseRelations(const QStringList& aLines, TKVNDiagramModel& aModel)
{
  aModel.SetKind(TZORDiagramKind::dkFlowChart);
  aModel.SetDirection(TZORFlowDirection::fdLeftRight);
  // Three arguments are required. The first two end at a comma, so they cannot contain one, while
  // the third runs to the closing parenthesis and may. A label with a ")" of its own makes the
  // line fail to match.
  static const TZORDiagRegex macro(R"(^Rel_(\w+)\s*\(\s*([^,]+)\s*,\s*([^,]+)\s*,\s*([^)]+)\s*\)\s*$)",
                                   TZORDiagRegex::IgnoreCase);
  for (const QString& line : aLines) {
    const QRegularExpressionMatch m = macro.Match(line.trimmed());
    if (!m.hasMatch()) continue;
    // The macro matches in any case, but the types below are compared in lower case.
    const QString type = m.captured(1).toLower();
    const QString from = m.captured(2).trimmed(), to = m.captured(3).trimmed();
    aModel.AddNode(from, from, TZORFlowType::ftProcess, true, 0, 0, false);
    aModel.AddNode(to, to, TZORFlowType::ftProcess, true, 0, 0, false);
    TZORDiagEdge e;
    e.FromID = from;
    e.ToID = to;
    e.Text = UnescapeLabel(m.captured(4).trimmed());
    e.FromArrow = TZORDiagEdgeArrow::eaNone;
    e.Arrow = TZORDiagEdgeArrow::eaArrow;
    // Starting from a solid line with an arrow at the target, a type changes just what differs:
    // composition and aggregation keep that arrow and add a rhombus at the source. A type not
    // listed stays a solid arrow.
    if (type == QLatin1String("association"))
      e.Arrow = TZORDiagEdgeArrow::eaNone;
    else if (type == QLatin1String("composition"))
      e.FromArrow = TZORDiagEdgeArrow::eaFillRhombus;
    else if (type == QLatin1String("aggregation"))
      e.FromArrow = TZORDiagEdgeArrow::eaRhombus;
    else if (type == QLatin1String("realization") || type == QLatin1String("influence") ||
             type == QLatin1String("access") || type == QLatin1String("access_r") ||
             type == QLatin1String("access_w") || type == QLatin1String("access_rw"))
      e.Dotted = true;
    aModel.Edges().push_back(e);
  }
}

// ---------------------------------------------------------------- mind maps

namespace {

// Background colours a mind map's style block gives: per depth selector
// (":depth(N)", which colours the items one level below N) and for all nodes.
struct TPumlMindStyle {
  // Keyed by the N of the selector as written, not by the depth of the items it colours.
  QHash<std::int32_t, TAlphaColor> DepthColors;
  TAlphaColor DefaultColor = 0;
  // Needed beside DefaultColor because 0 may itself be a colour value.
  bool HasDefault = false;
};

// Runs as a pass of its own before the items are read, so a style block applies wherever it stands
// in the text. Within the block, inNode and inDepth tell which selector owns a colour line, and at
// most one of them is set.
TPumlMindStyle PumlMindStyle(const QStringList& aLines)
{
  constexpr int ci = TZORDiagRegex::IgnoreCase;
  static const TZORDiagRegex nodeSelector(R"(^node\s*\{)", ci);
  static const TZORDiagRegex depthSelector(R"(^:depth\((\d+)\)\s*\{)", ci);
  static const TZORDiagRegex background(R"(^BackgroundColor\s+(\S+))", ci);
  TPumlMindStyle style;
  bool inStyle = false, inNode = false;
  std::int32_t depth = -1;
  bool inDepth = false;
  for (const QString& line : aLines) {
    const QString s = line.trimmed();
    if (s.compare(QLatin1String("<style>"), Qt::CaseInsensitive) == 0) {
      inStyle = true;
      continue;
    }
    if (s.compare(QLatin1String("</style>"), Qt::CaseInsensitive) == 0) {
      inStyle = inNode = inDepth = false;
      continue;
    }
    if (!inStyle) continue;
    if (nodeSelector.Contains(s)) {
      inNode = true;
      inDepth = false;
    } else if (const QRegularExpressionMatch m = depthSelector.Match(s); m.hasMatch()) {
      bool ok = false;
      depth = m.captured(1).toInt(&ok);
      // A number too large for an int becomes -1, and the colours under that selector are then
      // dropped rather than filed under a wrong depth.
      if (!ok) depth = -1;
      inDepth = true;
      inNode = false;
    } else if (s == QLatin1String("}")) {
      // Braces are not counted: one "}" leaves whichever selector is open.
      inNode = inDepth = false;
    } else if (const QRegularExpressionMatch m = background.Match(s); m.hasMatch()) {
      TAlphaColor color = 0;
      // An unreadable colour leaves what was set before; a readable one replaces it.
      if (!TextToAlphaColor(m.captured(1), color)) continue;
      if (inDepth && depth >= 0)
        style.DepthColors.insert(depth, color);
      else if (inNode) {
        style.DefaultColor = color;
        style.HasDefault = true;
      }
    }
  }
  return style;
}

}  // namespace

// Builds the tree in one pass over the items. The number of marker characters gives the depth and
// the first marker the side; the last open branch of that side then supplies the parent.
void ParseMindMapLines(const QStringList& aLines, TKVNDiagramModel& aModel)
{
  aModel.SetKind(TZORDiagramKind::dkMindMap);
  aModel.SetDirection(TZORFlowDirection::fdLeftRight);
  const TPumlMindStyle style = PumlMindStyle(aLines);
  // In "**[#orange]_ Text" the groups are the marker "**", the colour "#orange", the underscore
  // and the text. The underscore is matched just to keep it out of the text.
  static const TZORDiagRegex item(R"(^(\*+|[+-]+)(?:\[([^\]]+)\])?(_)?\s*(.+)$)");
  static const TZORDiagRegex icon(R"(^<&[^>]+>)");
  static const TZORDiagRegex markup(R"(</?(?:b|i|u|s)>)", TZORDiagRegex::IgnoreCase);
  static const TZORDiagRegex stereotype(R"(<<[^>]+>>\s*$)");
  // The open branch on each side: entry d - 1 is the node at depth d.
  std::vector<QString> chains[2];
  std::int32_t counter = 0;
  bool inStyle = false;
  for (const QString& line : aLines) {
    const QString s = line.trimmed();
    if (s.compare(QLatin1String("<style>"), Qt::CaseInsensitive) == 0) {
      inStyle = true;
      continue;
    }
    if (s.compare(QLatin1String("</style>"), Qt::CaseInsensitive) == 0) {
      inStyle = false;
      continue;
    }
    // Style lines were already read by PumlMindStyle and must not be taken for items.
    if (inStyle || s.isEmpty() || s.compare(QLatin1String("left side"), Qt::CaseInsensitive) == 0 ||
        s.compare(QLatin1String("right side"), Qt::CaseInsensitive) == 0 ||
        s.endsWith(QLatin1String(" direction"), Qt::CaseInsensitive))
      continue;
    const QRegularExpressionMatch m = item.Match(s);
    if (!m.hasMatch()) continue;
    const auto depth = static_cast<std::int32_t>(m.captured(1).size());
    // "-" puts an item on the left; "+" and "*" put it on the right.
    const bool left = m.captured(1).startsWith(u'-');
    TAlphaColor color = 0;
    // The item's own colour comes first, then the depth selector, then the default. An item "**"
    // has depth 2 and so looks up ":depth(1)". An unreadable colour in brackets falls through to
    // the style.
    bool hasColor = !m.captured(2).isEmpty() && TextToAlphaColor(m.captured(2), color);
    if (!hasColor && style.DepthColors.contains(depth - 1)) {
      color = style.DepthColors.value(depth - 1);
      hasColor = true;
    } else if (!hasColor && style.HasDefault) {
      color = style.DefaultColor;
      hasColor = true;
    }
    QString text = UnescapeLabel(m.captured(4));
    if (const QRegularExpressionMatch i = icon.Match(text); i.hasMatch()) text.remove(0, i.capturedLength());
    // Tags go one at a time: "<b>Hi</b>" becomes "Hi</b>", then "Hi". The text shrinks each round,
    // so the loop ends.
    while (true) {
      const QRegularExpressionMatch t = markup.Match(text);
      if (!t.hasMatch()) break;
      text.remove(t.capturedStart(), t.capturedLength());
    }
    if (const QRegularExpressionMatch t = stereotype.Match(text); t.hasMatch()) text.truncate(t.capturedStart());
    text = text.trimmed();
    // Skipped before a number is drawn or a chain touched, so later items still attach to the
    // branch open before this line.
    if (text.isEmpty()) continue;
    // Ids are numbered, not taken from the text, so items with equal text remain separate nodes.
    const QString id = QStringLiteral("mind_%1").arg(++counter);
    std::vector<QString>& own = chains[left ? 0 : 1];
    std::vector<QString>& other = chains[left ? 1 : 0];
    if (depth == 1) {
      aModel.AddNode(id, text, TZORFlowType::ftEllipse, true, 0, color, hasColor);
      // The root goes into both chains, so that first-level branches on either side find it as
      // their parent.
      for (std::vector<QString>* chain : {&own, &other}) {
        if (chain->empty()) chain->resize(1);
        (*chain)[0] = id;
      }
      continue;
    }
    aModel.AddNode(id, text, TZORFlowType::ftProcess, true, left ? -1 : 1, color, hasColor);
    QString parent;
    // Walks up to the nearest filled level, as depths may be skipped: a "***" right after the root
    // finds no level 2 and hangs from the root. With no root read yet, the node may end up without
    // a parent and gets no edge.
    for (std::int32_t d = depth - 1; d >= 1 && parent.isEmpty(); --d)
      if (static_cast<std::size_t>(d) <= own.size()) parent = own[d - 1];
    if (parent.isEmpty() && !other.empty()) parent = other[0];
    if (!parent.isEmpty()) aModel.AddEdge(parent, id, QString(), false, TZORDiagEdgeArrow::eaNone);
    // Growing fills skipped levels with empty strings, which the parent search passes over.
    if (own.size() < static_cast<std::size_t>(depth)) own.resize(depth);
    own[depth - 1] = id;
    // Closes deeper branches. After "***" a new "**" cuts the chain to two entries, so a following
    // "****" attaches to that "**" and not to the old "***".
    own.resize(depth);
  }
}

}  // namespace plantuml
