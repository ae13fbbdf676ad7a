/*
 * Turns Mermaid-like text into the nodes, edges, participants and sequence events of a diagram
 * model. Parse sets a closed front matter aside, then scans the body for a family header; the
 * first one found hands the whole body to that family's reader and ends the parse. With no such
 * header the body is read line by line, and the model's kind, switched by the header lines as they
 * pass, decides whether a line is read as flowchart or as sequence. A flowchart line is consumed
 * from left to right through one cursor, which the node and edge readers advance past whatever
 * they matched. A statement that leaves the model's content count unchanged is reported as a
 * warning.
 */
#include "import/mermaid_parser.h"

#include "import/c4_parser.h"
#include "import/diagram_model.h"
#include "import/diagram_regex.h"
#include "import/mermaid_families.h"

#include <QStringView>

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

using Sev = TZORDiagramDiagnosticSeverity;
constexpr int kCI = TZORDiagRegex::IgnoreCase;

void Warn(TKVNDiagramModel& aModel, std::int32_t aLine, const char* aCode, const char* aMessage,
          const QString& aSource)
{
  aModel.AddDiagnostic(Sev::dsWarning, aLine, QString::fromLatin1(aCode), QString::fromLatin1(aMessage), aSource);
}

// ---------------------------------------------------------------- family headers

// The reader of the family a header line selects, in the order the headers
// are tested; null for no header. Words compare with the whole line.
TZORFamilyParser FamilyParserFor(const QString& aLine, std::int32_t aLineNo)
{
  // Exactly one of word and pattern is set in each entry; the matching loop relies on that to
  // choose its test.
  struct THeader {
    const char* word;  // or null, then the pattern
    const char* pattern;
    TZORFamilyParser parser;
  };
  // Patterns that end in $ must fit the whole line, while gitGraph, pie and C4 let text follow the
  // keyword: "pie title Pets" still selects ParsePieChart.
  static const THeader kHeaders[] = {
      {nullptr, R"(^stateDiagram(?:-v2)?$)", &ParseStateDiagram},
      {"classDiagram", nullptr, &ParseClassDiagram},
      {"mindmap", nullptr, &ParseMindMap},
      {"erDiagram", nullptr, &ParseErDiagram},
      {"requirementDiagram", nullptr, &ParseRequirementDiagram},
      {nullptr, R"(^gitGraph(?:\s|$))", &ParseGitGraph},
      {"timeline", nullptr, &ParseTimeline},
      {"journey", nullptr, &ParseJourney},
      {nullptr, R"(^C4(?:Context|Container|Component|Dynamic|Deployment))", &ParseC4Diagram},
      {nullptr, R"(^pie(?:\s|$))", &ParsePieChart},
      {nullptr, R"(^sankey(?:-beta)?$)", &ParseSankey},
      {nullptr, R"(^packet(?:-beta)?$)", &ParsePacket},
      {"kanban", nullptr, &ParseKanban},
      {"architecture-beta", nullptr, &ParseArchitecture},
      {nullptr, R"(^treemap(?:-beta)?$)", &ParseTreemap},
      {nullptr, R"(^block(?:-beta)?$)", &ParseBlockDiagram},
      {"quadrantChart", nullptr, &ParseQuadrantChart},
      {nullptr, R"(^xychart(?:-beta)?(?:\s+horizontal)?$)", &ParseXYChart},
      {"radar-beta", nullptr, &ParseRadar},
      {"venn-beta", nullptr, &ParseVenn},
      {"ishikawa-beta", nullptr, &ParseIshikawa},
      {"treeView-beta", nullptr, &ParseTreeView},
      {"gantt", nullptr, &ParseMermaidGantt},
  };
  constexpr std::size_t kCount = std::size(kHeaders);
  // Compiled once, at the first call, and kept parallel to kHeaders so that one index serves both.
  // Word entries get the placeholder "^$" just to hold their slot; it is not consulted, because
  // the loop takes the word branch for them.
  static const std::vector<TZORDiagRegex> patterns = [] {
    std::vector<TZORDiagRegex> list;
    list.reserve(kCount);
    for (const THeader& h : kHeaders) list.emplace_back(h.pattern != nullptr ? h.pattern : "^$", kCI);
    return list;
  }();
  for (std::size_t i = 0; i < kCount; ++i) {
    const THeader& h = kHeaders[i];
    if (h.word != nullptr ? aLine.compare(QLatin1String(h.word), Qt::CaseInsensitive) == 0
                          : patterns[i].Contains(aLine, aLineNo))
      return h.parser;
  }
  return nullptr;
}

// The "title:" key at the top level of a closed front matter, unescaped;
// empty when there is none.
QString FrontMatterTitle(const QStringList& aLines, std::int32_t aFrom, std::int32_t aTo)
{
  static const TZORDiagRegex key(R"(^title\s*:\s*(.*)$)");
  // The loop runs on after a match, so with several top-level title keys the last one counts.
  QString title;
  for (std::int32_t i = aFrom; i < aTo; ++i) {
    const QString& line = aLines[i];
    if (line.isEmpty() || line.front().isSpace()) continue;  // nested keys belong to other settings
    // The index is zero-based while diagnostics count lines from one, hence i + 1.
    if (const QRegularExpressionMatch m = key.Match(line.trimmed(), i + 1); m.hasMatch())
      title = UnescapeLabel(m.captured(1));
  }
  return title;
}

// ---------------------------------------------------------------- flowchart statements

struct TFlowLine {
  // A view into the caller's line, whose text must therefore outlive the cursor. Advancing is a
  // new slice and copies no characters.
  QStringView rest;
  std::int32_t line;
};

// Whether the rest, past white space, begins with aOpening (and, with
// aSpaceAfter, white space right after it). A pattern that begins so can only
// match where this holds; asking first spares the engine its search of the
// whole rest of the line for a character the pattern needs, which it would
// make for every token. White space here is all Qt knows, more than the
// patterns' \s, so the answer is false only where the pattern cannot match.
bool FlowRestOpensWith(QStringView aRest, QStringView aOpening, bool aSpaceAfter = false)
{
  qsizetype i = 0;
  while (i < aRest.size() && aRest[i].isSpace()) ++i;
  // When the rest is blank, i equals its size; sliced accepts that, and the empty remainder then
  // fails the prefix test.
  if (!aRest.sliced(i).startsWith(aOpening)) return false;
  i += aOpening.size();
  return !aSpaceAfter || (i < aRest.size() && aRest[i].isSpace());
}

// A node reference at the start of the rest: adds or merges the node and
// answers its ID; empty when none starts there.
QString ParseNodeRef(TKVNDiagramModel& aModel, TFlowLine& f)
{
  // Longer delimiters stand before their own prefixes: if the plain round form came first,
  // "A((x))" would match as "((x)" and leave a stray ")" behind. A dash or dot belongs to the ID
  // when a word character follows it, so "A-->B" yields the ID A, whereas "a-b" is one ID.
  static const TZORDiagRegex ref(
      R"(^\s*(\w+(?:[-.]\w+)*)\s*(\(\[[^\]]*\]\)|\[\[[^\]]*\]\]|\[\([^\)]*\)\]|\(\(\([^\)]*\)\)\)|\(\([^\)]*\)\)|\{\{[^\}]*\}\}|\[/[^\]]*\\\]|\[\\[^\]]*/\]|\[/[^\]]*/\]|\[\\[^\]]*\\\]|>[^\]]*\]|\[[^\]]*\]|\{[^\}]*\}|\([^\)]*\))?)");
  const QRegularExpressionMatch m = ref.MatchCheckedView(f.rest, f.line);
  // Leaving before the slice below keeps the cursor where it was, so callers can treat an empty ID
  // as nothing consumed.
  if (!m.hasMatch() || m.capturedLength(0) == 0) return {};
  const QString id = m.captured(1);
  const QString shapeText = m.captured(2);
  TZORFlowType shape = TZORFlowType::ftProcess;
  QString label;
  // The flag after the shape tells AddNode whether this reference brought its own shape and label.
  // A bare mention passes false with an empty label, as in the second half of "A[Start] --> B".
  if (!shapeText.isEmpty() && TKVNMermaidParser::ParseNodeShape(shapeText, shape, label))
    aModel.AddNode(id, label, shape, true, 0, 0, false);
  else
    aModel.AddNode(id, QString(), TZORFlowType::ftProcess, false, 0, 0, false);
  f.rest = f.rest.sliced(m.capturedLength(0));
  return id;
}

// Reads references joined by "&" and answers their IDs in text order, so "A & B" gives A and B. An
// empty group means that no reference starts at the cursor, which then has not moved.
std::vector<QString> ParseNodeGroup(TKVNDiagramModel& aModel, TFlowLine& f)
{
  static const TZORDiagRegex amp(R"(^\s*&\s*)");
  std::vector<QString> group;
  QString id = ParseNodeRef(aModel, f);
  if (id.isEmpty()) return group;
  group.push_back(id);
  while (FlowRestOpensWith(f.rest, u"&")) {
    const QRegularExpressionMatch m = amp.MatchCheckedView(f.rest, f.line);
    if (!m.hasMatch()) break;
    // The "&" and the node after it are tried on a copy of the cursor, which is taken over once
    // both are there. With "A &" the real cursor stays in front of the "&", where no edge operator
    // fits and the statement ends.
    TFlowLine probe{f.rest.sliced(m.capturedLength(0)), f.line};
    id = ParseNodeRef(aModel, probe);
    if (id.isEmpty()) break;
    f = probe;
    group.push_back(id);
  }
  return group;
}

// What one operator says about its edges; the defaults describe a solid, unlabelled arrow.
struct TEdgeOp {
  QString label;
  bool dotted = false;
  TZORDiagEdgeArrow arrow = TZORDiagEdgeArrow::eaArrow;
};

// Reads one operator in two attempts: first the forms with the label inside, like "-- yes -->",
// then a plain operator with an optional label between bars. On false neither the cursor nor aOp
// has changed.
bool ParseEdgeOperator(TFlowLine& f, TEdgeOp& aOp)
{
  struct TLabelled {
    // Must be the literal beginning of the form beside it, since FlowRestOpensWith uses it to
    // decide whether the pattern is worth running.
    const char16_t* opening;
    TZORDiagRegex form;
  };
  // Each label excludes its operator's own character, so in "A -- x --> B -- y --> C" the first
  // label ends at x and cannot run on into the second operator.
  static const TLabelled labelled[] = {
      {u"--", TZORDiagRegex(R"(^\s*--\s+([^-][^-]*?)\s*-->\s*)")},
      {u"-.", TZORDiagRegex(R"(^\s*-\.\s+([^.]+?)\s*\.->\s*)")},
      {u"==", TZORDiagRegex(R"(^\s*==\s+([^=]+?)\s*==>\s*)")},
  };
  for (const TLabelled& l : labelled) {
    // The white space demanded after the opening keeps "-->", "---" and "==>" out of this loop;
    // they belong to the plain pattern below.
    if (!FlowRestOpensWith(f.rest, l.opening, true)) continue;
    const QRegularExpressionMatch m = l.form.MatchCheckedView(f.rest, f.line);
    if (!m.hasMatch()) continue;
    aOp.label = UnescapeLabel(m.captured(1));
    aOp.arrow = TZORDiagEdgeArrow::eaArrow;
    // Has to be read before the cursor moves, while the opening is still at the front of the rest.
    // For "-. yes .->" the label is "yes" and the edge is dotted.
    aOp.dotted = f.rest.trimmed().startsWith(u"-.");
    f.rest = f.rest.sliced(m.capturedLength(0));
    return true;
  }
  // Forms with a head come before the headless ones; the other way round "--->" would match as
  // "---" and leave ">" in front of the next node.
  static const TZORDiagRegex plain(R"(^\s*(-\.+->|-{2,4}>|={2,4}>|-{2,4}[xo]|-{3,5}|={3,5})\s*)");
  const QRegularExpressionMatch m = plain.MatchCheckedView(f.rest, f.line);
  if (!m.hasMatch()) return false;
  const QString op = m.captured(1);
  aOp.dotted = op.contains(u'.');
  // The last character alone decides the head, so "--x" gives a cross, "--o" a circle, and "---"
  // or "===" an edge without a head.
  aOp.arrow = op.endsWith(u'x')   ? TZORDiagEdgeArrow::eaCross
              : op.endsWith(u'o') ? TZORDiagEdgeArrow::eaCircle
              : op.endsWith(u'>') ? TZORDiagEdgeArrow::eaArrow
                                  : TZORDiagEdgeArrow::eaNone;
  aOp.label.clear();
  f.rest = f.rest.sliced(m.capturedLength(0));
  static const TZORDiagRegex pipe(R"(^\|([^|]*)\|\s*)");
  // The operator's match has already taken the white space after it, so a label must begin right
  // here: "-->|yes| B" leaves "|yes| B". A bar that is not closed stays in the rest; the operator
  // still counts, but no node can start there.
  if (!f.rest.startsWith(u'|')) return true;
  const QRegularExpressionMatch p = pipe.MatchCheckedView(f.rest, f.line);
  if (p.hasMatch()) {
    aOp.label = UnescapeLabel(p.captured(1));
    f.rest = f.rest.sliced(p.capturedLength(0));
  }
  return true;
}

// ---------------------------------------------------------------- sequence statements

void ParseSequenceLine(TKVNDiagramModel& aModel, const QString& aLine, std::int32_t aLineNo)
{
  static const TZORDiagRegex participant(R"(^\s*(?:participant|actor)\s+("[^"]+"|[\w.-]+)(?:\s+as\s+(.+))?\s*$)",
                                         kCI);
  if (const QRegularExpressionMatch m = participant.Match(aLine, aLineNo); m.hasMatch()) {
    // The name before "as" is the ID and the text after it the display name: "participant A as
    // Alice" adds A, shown as Alice. The PlantUML reader takes its two parts the other way round.
    const QString display = m.captured(2);
    aModel.AddParticipant(UnescapeLabel(m.captured(1)), display.isEmpty() ? QString() : UnescapeLabel(display));
    return;
  }
  // The sender is the shortest name with which the rest still fits, so "A-xB: hi" is a cross
  // message from A to B. The head ">>" is listed before ">" because the first fitting alternative
  // wins.
  static const TZORDiagRegex message(R"(^\s*(\w+(?:[-.]\w+)*?)\s*(--?)(>>|>|x|\))\s*(\w+(?:[-.]\w+)*)\s*:\s*(.*)$)");
  if (const QRegularExpressionMatch m = message.Match(aLine, aLineNo); m.hasMatch()) {
    TZORSeqEvent e;
    e.EventType = TZORSeqEventType::seMessage;
    e.FromActor = m.captured(1);
    e.ToActor = m.captured(4);
    e.Text = UnescapeLabel(m.captured(5));
    e.Dotted = m.captured(2) == QLatin1String("--");
    const QString head = m.captured(3);
    // A single ">" and a ")" both end up as an open head; "A-->>B: hi" is dotted and filled.
    e.Arrow = head == QLatin1String("x")    ? TZORSeqArrow::saCross
              : head == QLatin1String(">>") ? TZORSeqArrow::saFilled
                                            : TZORSeqArrow::saOpen;
    // Senders and receivers are registered here as well, so a message needs no declaration before
    // it. Sender first, then receiver, fixes the order in which new names are offered to the
    // model.
    aModel.AddParticipant(e.FromActor, QString());
    aModel.AddParticipant(e.ToActor, QString());
    aModel.AddSeqEvent(e);
    return;
  }
  static const TZORDiagRegex note(
      R"(^\s*Note\s+(right of|left of|over)\s+([\w.-]+)\s*(?:,\s*([\w.-]+)\s*)?:\s*(.*)$)", kCI);
  if (const QRegularExpressionMatch m = note.Match(aLine, aLineNo); m.hasMatch()) {
    TZORSeqEvent e;
    e.EventType = TZORSeqEventType::seNote;
    // Lower-cased because the pattern ignores case, which gives the position one spelling.
    e.NotePosition = m.captured(1).toLower();
    e.FromActor = m.captured(2);
    // Filled when the note names two participants, as "Note over A,B: text" does, and empty
    // otherwise.
    e.ToActor = m.captured(3);
    e.Text = UnescapeLabel(m.captured(4));
    e.Dotted = false;
    e.Arrow = TZORSeqArrow::saFilled;
    aModel.AddParticipant(e.FromActor, QString());
    aModel.AddSeqEvent(e);
  }
}

// The line readers answer nothing, so Parse compares this sum before and after a statement to
// learn whether it added anything.
std::size_t ContentCount(const TKVNDiagramModel& m)
{
  return m.Nodes().size() + m.Edges().size() + m.Participants().size() + m.SeqEvents().size();
}

}  // namespace

bool TKVNMermaidParser::ParseNodeShape(const QString& aShapeText, TZORFlowType& aShape, QString& aLabel)
{
  struct TPair {
    const char* open;
    const char* close;
    TZORFlowType shape;
  };
  // The first pair that fits wins, so longer openings precede their prefixes: "((x))" fails "(((",
  // then fits "((" and "))" and gives ftStart with the label "x". Moving "[" or "(" up would
  // swallow the special forms.
  static const TPair kPairs[] = {
      {"([", "])", TZORFlowType::ftTerminator},     {"[[", "]]", TZORFlowType::ftPredefined},
      {"[(", ")]", TZORFlowType::ftDatabase},       {"(((", ")))", TZORFlowType::ftEnd},
      {"((", "))", TZORFlowType::ftStart},          {"{{", "}}", TZORFlowType::ftPreparation},
      {"[/", "\\]", TZORFlowType::ftManualOperation}, {"[\\", "/]", TZORFlowType::ftManualOperation},
      {"[/", "/]", TZORFlowType::ftData},           {"[\\", "\\]", TZORFlowType::ftData},
      {">", "]", TZORFlowType::ftManualInput},      {"[", "]", TZORFlowType::ftProcess},
      {"{", "}", TZORFlowType::ftDecision},         {"(", ")", TZORFlowType::ftProcess},
  };
  const QString s = aShapeText.trimmed();
  if (s.isEmpty()) return false;
  for (const TPair& p : kPairs) {
    const qsizetype lo = qstrlen(p.open), lc = qstrlen(p.close);
    // The length test keeps one character from serving both delimiters. "[/]" has three
    // characters, too few for "[/" with "/]", so it falls through to "[" and "]" with the label
    // "/".
    if (s.size() < lo + lc || !s.startsWith(QLatin1String(p.open)) || !s.endsWith(QLatin1String(p.close))) continue;
    aShape = p.shape;
    aLabel = UnescapeLabel(s.mid(lo, s.size() - lo - lc));
    return true;
  }
  return false;
}

void TKVNMermaidParser::ParseFlowLine(TKVNDiagramModel& aModel, QStringView aLine, std::int32_t aLineNo)
{
  // Checked once here, the line is then matched token by token over what is
  // left of it.
  TZORDiagRegex::CheckText(aLine, aLineNo);
  TFlowLine f{aLine, aLineNo};
  std::vector<QString> left = ParseNodeGroup(aModel, f);
  while (!left.empty()) {
    TEdgeOp op;
    // With no operator at the cursor the statement is over; a lone "A[Start]" has by then added
    // its node.
    if (!ParseEdgeOperator(f, op)) return;
    std::vector<QString> right = ParseNodeGroup(aModel, f);
    if (right.empty()) return;
    // Every left node is joined to every right one: "A & B --> C & D" adds A-C, A-D, B-C and B-D,
    // all with the same label and head.
    for (const QString& from : left)
      for (const QString& to : right) aModel.AddEdge(from, to, op.label, op.dotted, op.arrow);
    // The targets become the next sources, which is what makes "A --> B --> C" a chain of two
    // edges.
    left = std::move(right);
  }
}

void TKVNMermaidParser::Parse(const QString& aText, TKVNDiagramModel& aModel)
{
  // The starting kind, so statements that come before any header are read as flowchart lines.
  aModel.SetKind(TZORDiagramKind::dkFlowChart);
  const QStringList lines = SplitDiagramLines(aText);
  const auto count = static_cast<std::int32_t>(lines.size());
  std::int32_t first = 0;
  while (first < count && lines[first].trimmed().isEmpty()) ++first;

  // Index of the first line after the front matter. It stays 0 when there is none or when it is
  // not closed, and the whole text is then the body.
  std::int32_t body = 0;
  if (first < count && lines[first].trimmed() == QLatin1String("---")) {
    std::int32_t close = first + 1;
    while (close < count && lines[close].trimmed() != QLatin1String("---")) ++close;
    if (close < count) {
      body = close + 1;
      // Mermaid texts commonly carry their title here; a title statement in
      // the body still wins.
      if (const QString t = FrontMatterTitle(lines, first + 1, close); !t.isEmpty()) aModel.SetTitle(t);
    } else
      Warn(aModel, first + 1, "MERMAID_UNCLOSED_FRONTMATTER", "Mermaid frontmatter has no closing --- delimiter.",
           lines[first]);
  }

  for (std::int32_t i = body; i < count; ++i) {
    if (const TZORFamilyParser family = FamilyParserFor(lines[i].trimmed(), i + 1)) {
      family(lines.mid(body), aModel, body + 1);
      return;
    }
  }

  static const TZORDiagRegex graph(R"(^(?:graph|flowchart)\s*(TD|TB|BT|LR|RL)?\s*$)", kCI);
  static const TZORDiagRegex title(R"(^title[\s:])", kCI);
  // Tested before the statement readers, because words such as "end" would otherwise pass as node
  // references and add nodes. The \b lets longer words like "ending" through.
  static const TZORDiagRegex unsupported(
      R"(^(subgraph\b|end\b|direction\b|classDef\b|class\b|style\b|linkStyle\b|click\b|accTitle\b|accDescr\b|autonumber\b|activate\b|deactivate\b|loop\b|alt\b|else\b|opt\b|par\b|and\b|rect\b|box\b|critical\b|break\b|---))",
      kCI);
  for (std::int32_t i = body; i < count; ++i) {
    const std::int32_t lineNo = i + 1;
    QString s = lines[i].trimmed();
    // Everything from the first "%%" on is dropped, and a line that was nothing but a comment
    // becomes empty and is skipped.
    if (const qsizetype c = s.indexOf(QLatin1String("%%")); c >= 0) s = s.left(c).trimmed();
    if (s.isEmpty()) continue;
    if (const QRegularExpressionMatch m = graph.Match(s, lineNo); m.hasMatch()) {
      aModel.SetKind(TZORDiagramKind::dkFlowChart);
      const QString dir = m.captured(1).toUpper();
      // Two directions are kept: RL counts as left to right, while BT, TB, TD and a header without
      // a direction all give top down.
      aModel.SetDirection(dir == QLatin1String("LR") || dir == QLatin1String("RL") ? TZORFlowDirection::fdLeftRight
                                                                                  : TZORFlowDirection::fdTopDown);
      continue;
    }
    if (s.startsWith(QLatin1String("sequenceDiagram"), Qt::CaseInsensitive)) {
      aModel.SetKind(TZORDiagramKind::dkSequence);
      continue;
    }
    if (title.Contains(s, lineNo)) {
      // Skips the five letters of "title" and any colons right behind them: "title: My chart"
      // leaves ": My chart", then "My chart".
      QString t = s.mid(5);
      qsizetype colons = 0;
      while (colons < t.size() && t[colons] == u':') ++colons;
      aModel.SetTitle(t.mid(colons).trimmed());
      continue;
    }
    if (unsupported.Contains(s, lineNo)) {
      Warn(aModel, lineNo, "MERMAID_UNSUPPORTED_STATEMENT", "The statement is recognized but is not rendered.", s);
      continue;
    }
    const std::size_t before = ContentCount(aModel);
    if (aModel.Kind() == TZORDiagramKind::dkSequence)
      ParseSequenceLine(aModel, s, lineNo);
    else
      ParseFlowLine(aModel, s, lineNo);
    if (ContentCount(aModel) == before)
      Warn(aModel, lineNo, "MERMAID_UNRECOGNIZED_LINE", "The line was not recognized and was ignored.", s);
  }
}
