// The PlantUML-like families drawn in ways of their own. Each reduces its
// statements to nodes and edges: signals become chains of states, networks
// fan out to their hosts, data and file trees become mind-map trees, and
// wireframes, grammars, ditaa boxes and chronologies become chains in
// reading order. Lines a family cannot read are skipped without a word.

#include "import/plantuml_special.h"

#include "foundation/enums.h"
#include "import/diagram_model.h"
#include "import/diagram_regex.h"
#include "import/mermaid_families.h"

#include <QHash>
#include <QRegularExpressionMatch>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int kSpecialCi = TZORDiagRegex::IgnoreCase;
const QString kSpecialBreak = QStringLiteral("\r\n");

// The parsers below call this before reading a line, so a text with nothing readable in it still
// leaves the model with a kind and a direction.
void SpecialStart(TKVNDiagramModel& aModel, TZORDiagramKind aKind, TZORFlowDirection aDirection)
{
  aModel.SetKind(aKind);
  aModel.SetDirection(aDirection);
}

// Callers raise their counter before the call, so numbering starts at 1 ("timing_1"). Counters are
// local to one parser run, so the prefix keeps the families' IDs apart.
QString SpecialId(const char* aPrefix, std::int32_t aCounter)
{
  return QLatin1String(aPrefix) + QString::number(aCounter);
}

// aText without any of aChars at either end.
QString SpecialStripEnds(const QString& aText, QStringView aChars)
{
  // The kept part is the half-open range [b, e). The second loop stops at b, so a text made up
  // wholly of the given characters ends with b equal to e and comes back empty.
  qsizetype b = 0, e = aText.size();
  while (b < e && aChars.contains(aText[b])) ++b;
  while (e > b && aChars.contains(aText[e - 1])) --e;
  return aText.mid(b, e - b);
}

// "first" alone, or "first", a line break and "second".
QString SpecialTwoLines(const QString& aFirst, const QString& aSecond)
{
  return aSecond.isEmpty() ? aFirst : aFirst + kSpecialBreak + aSecond;
}

// One node after another, each joined to the one before.
class TSpecialChain {
public:
  // The first call only remembers its ID; each later one draws an edge from the ID before, so
  // three calls give two edges. The caller adds the node itself before calling.
  void Append(TKVNDiagramModel& aModel, const QString& aID, bool aDotted, TZORDiagEdgeArrow aArrow)
  {
    // An empty fLast means that nothing has been appended yet, so IDs passed in must not be empty
    // or the chain would break at that point.
    if (!fLast.isEmpty()) aModel.AddEdge(fLast, aID, QString(), aDotted, aArrow);
    fLast = aID;
  }

private:
  QString fLast;
};

// The leading white space of each kept line as the text has it. The kept
// lines are the text's lines trimmed, in order, with some left out, so each
// is found by walking the text's lines forward; a kept line the walk cannot
// find counts as not indented.
std::vector<std::int32_t> SpecialOriginalIndents(const QString& aText, const QStringList& aLines)
{
  const QStringList original = SplitDiagramLines(aText);
  std::vector<std::int32_t> indents;
  indents.reserve(static_cast<std::size_t>(aLines.size()));
  qsizetype next = 0;
  for (const QString& kept : aLines) {
    const QString wanted = kept.trimmed();
    // The search starts after the last line found, so equal lines are told apart: with "port:"
    // once at indent 0 and again at indent 4, the second kept "port:" gets 4 and not 0.
    qsizetype at = next;
    while (at < original.size() && original[at].trimmed() != wanted) ++at;
    if (at < original.size()) {
      indents.push_back(FamilyLineIndent(original[at]));
      // Moved only on a hit. A kept line that is not found leaves the position alone, and the
      // lines after it can still be matched.
      next = at + 1;
    } else {
      // An entry is pushed here too, because ParseData indexes the result by the kept line's
      // position and needs one entry per line.
      indents.push_back(0);
    }
  }
  return indents;
}

}  // namespace

namespace plantuml {

void ParseTiming(const QStringList& aLines, TKVNDiagramModel& aModel)
{
  // Group 2 is a quoted name, group 3 a bare one and group 4 the alias. The pattern is not tied to
  // the end of the line, so anything after these is ignored. Like the other static patterns here,
  // it is built once, on the first call.
  static const TZORDiagRegex declaration(
      R"re(^(robust|concise|clock|binary|analog|digital)\s+(?:"([^"]+)"|([\w.-]+))(?:\s+as\s+([\w.-]+))?)re",
      kSpecialCi);
  static const TZORDiagRegex change(R"(^([\w.-]+)\s+is\s+(.+)$)", kSpecialCi);
  SpecialStart(aModel, TZORDiagramKind::dkFlowChart, TZORFlowDirection::fdLeftRight);
  // Both maps are keyed by the signal's ID: names gives the text to show, lastNode the node of the
  // signal's latest state, from which its next edge starts.
  QHash<QString, QString> names, lastNode;
  QString mark;
  std::int32_t counter = 0;
  for (const QString& line : aLines) {
    const QString s = TrimDiagramText(line);
    if (s.isEmpty()) continue;
    if (s.startsWith(u'@')) {
      // The mark holds until the next "@" line and labels the edges drawn meanwhile. A signal's
      // first state has no incoming edge, so the mark in force then is not shown for it.
      mark = s.mid(1);
      continue;
    }
    if (const QRegularExpressionMatch m = declaration.Match(s); m.hasMatch()) {
      // The ID is what later "is" lines use: the alias if given, else the bare name, else the
      // quoted one. For robust "Web Browser" as WB the ID is WB and the shown name Web Browser. A
      // declaration draws no node by itself.
      QString id = m.captured(4);
      if (id.isEmpty()) id = m.captured(3);
      if (id.isEmpty()) id = m.captured(2);
      names.insert(id, m.captured(2).isEmpty() ? id : m.captured(2));
      continue;
    }
    if (const QRegularExpressionMatch m = change.Match(s); m.hasMatch()) {
      const QString signal = m.captured(1);
      QString state = UnescapeLabel(m.captured(2));
      // The length test keeps front() and back() off an empty text. A state written {Idle} is
      // shown as Idle.
      if (state.size() >= 2 && state.front() == u'{' && state.back() == u'}') state = state.mid(1, state.size() - 2);
      const QString id = SpecialId("timing_", ++counter);
      // A signal that was never declared falls back to its own ID as the shown name.
      AddFamilyNode(aModel, id, names.value(signal, signal) + kSpecialBreak + state, TZORFlowType::ftProcess);
      // Signals may interleave, so each has a chain of its own. "WB is Idle", "WU is Idle",
      // "@100", "WB is Busy" give timing_1 to timing_3 and a single edge, from timing_1 to
      // timing_3, labelled 100. The look-up must come before the insert below, or a state would be
      // joined to itself.
      if (const auto last = lastNode.constFind(signal); last != lastNode.cend())
        aModel.AddEdge(*last, id, mark, false, TZORDiagEdgeArrow::eaArrow);
      lastNode.insert(signal, id);
    }
  }
}

void ParseNetwork(const QStringList& aLines, TKVNDiagramModel& aModel)
{
  static const TZORDiagRegex network(R"(^network\s+([\w.-]+)\s*\{?)", kSpecialCi);
  // One name, an optional attribute list in square brackets and an optional semicolon must fill
  // the whole line; other statements do not match.
  static const TZORDiagRegex host(R"(^([\w.-]+)\s*(?:\[([^\]]*)\])?\s*;?$)");
  SpecialStart(aModel, TZORDiagramKind::dkFlowChart, TZORFlowDirection::fdLeftRight);
  QString current;
  std::int32_t counter = 0;
  for (const QString& line : aLines) {
    const QString s = TrimDiagramText(line);
    const QString lower = s.toLower();
    if (s.isEmpty() || s == u"{" || lower == u"nwdiag" || lower == u"nwdiag {") continue;
    if (const QRegularExpressionMatch m = network.Match(s); m.hasMatch()) {
      // Networks get numbered IDs while hosts use their names, so a network and a host of the same
      // name do not clash.
      current = SpecialId("network_", ++counter);
      AddFamilyNode(aModel, current, m.captured(1), TZORFlowType::ftPredefined);
      continue;
    }
    if (s == u"}") {
      // With no network open, the lines that follow are passed over until the next network line,
      // since a host would have nothing to hang from.
      current.clear();
      continue;
    }
    if (current.isEmpty() || lower.startsWith(u"address ") || lower.startsWith(u"description ") ||
        lower.startsWith(u"group "))
      continue;
    if (const QRegularExpressionMatch m = host.Match(s); m.hasMatch()) {
      const QString name = m.captured(1);
      QString attributes = TrimDiagramText(m.captured(2));
      // Each attribute goes on a line of its own: "web01 [color = red, shape = box];" shows web01,
      // then the colour, then the shape.
      attributes.replace(u',', kSpecialBreak);
      AddFamilyNode(aModel, name, SpecialTwoLines(name, attributes), TZORFlowType::ftProcess);
      // The host's name is its ID, so a host listed under two networks gets an edge from each to
      // the same ID.
      aModel.AddEdge(current, name, QString(), false, TZORDiagEdgeArrow::eaNone);
    }
  }
}

void ParseChronology(const QStringList& aLines, TKVNDiagramModel& aModel)
{
  static const TZORDiagRegex event(R"(^\[([^\]]+)\]\s+happens\s+on\s+(.+)$)", kSpecialCi);
  SpecialStart(aModel, TZORDiagramKind::dkFlowChart, TZORFlowDirection::fdLeftRight);
  TSpecialChain chain;
  std::int32_t counter = 0;
  for (const QString& line : aLines) {
    const QRegularExpressionMatch m = event.Match(TrimDiagramText(line));
    if (!m.hasMatch()) continue;
    const QString id = SpecialId("chronology_", ++counter);
    // The time is shown above the event's name. Events are joined in the order of the text; the
    // times are not compared or sorted.
    AddFamilyNode(aModel, id, UnescapeLabel(m.captured(2)) + kSpecialBreak + UnescapeLabel(m.captured(1)),
                  TZORFlowType::ftPredefined);
    chain.Append(aModel, id, false, TZORDiagEdgeArrow::eaArrow);
  }
}

void ParseData(const QString& aText, const QStringList& aLines, TKVNDiagramModel& aModel)
{
  // The key cannot hold a colon or an equals sign, so the first one splits the line and later ones
  // stay in the value: "time: 10:30" gives the key time and the value 10:30.
  static const TZORDiagRegex pair(R"re(^"?([^":=]+)"?\s*[:=]\s*(.*)$)re");
  SpecialStart(aModel, TZORDiagramKind::dkMindMap, TZORFlowDirection::fdLeftRight);
  AddFamilyNode(aModel, QStringLiteral("data_root"), QStringLiteral("Data"), TZORFlowType::ftDatabase);
  TZORIndentTree open;
  // At -1 the root lies shallower than an unindented line, so top-level entries have a parent to
  // hang from.
  open.Push(-1, QStringLiteral("data_root"));
  // The kept lines are already trimmed, so nesting has to be read from the original text.
  const std::vector<std::int32_t> indents = SpecialOriginalIndents(aText, aLines);
  std::int32_t counter = 0;
  for (qsizetype i = 0; i < aLines.size(); ++i) {
    QString text = SpecialStripEnds(TrimDiagramText(aLines[i]), u",");
    // Lone brackets carry no name, and closing ones do not end a container: nesting rests on
    // indentation alone. A closing "}," is caught too, as its comma is already gone.
    if (text.isEmpty() || text == u"{" || text == u"}" || text == u"[" || text == u"]") continue;
    const std::int32_t indent = indents[static_cast<std::size_t>(i)];
    // YAML list marks
    qsizetype dash = 0;
    while (dash < text.size() && (text[dash] == u'-' || text[dash] == u' ')) ++dash;
    text = text.mid(dash);
    // A line of marks alone (a YAML document line "---", a bare "-") names
    // nothing: it would only draw an empty box.
    if (text.isEmpty()) continue;
    QString key = text, value;
    if (const QRegularExpressionMatch m = pair.Match(text); m.hasMatch()) {
      key = TrimDiagramText(m.captured(1));
      value = TrimDiagramText(m.captured(2));
    }
    value = SpecialStripEnds(TrimDiagramText(value), u",");
    // This must be settled before the brackets are stripped below. "server: {" is a container
    // shown as just server, while "ports: [80, 443]" is a leaf shown with 80, 443. A line without
    // a separator has no value and so counts as a container as well.
    const bool container = value.isEmpty() || value == u"{" || value == u"[";
    value = SpecialStripEnds(value, u"\"'{}[]");
    const QString parent = open.ParentFor(indent);
    const QString id = SpecialId("data_", ++counter);
    AddFamilyNode(aModel, id, SpecialTwoLines(key, value),
                  container ? TZORFlowType::ftPredefined : TZORFlowType::ftProcess);
    aModel.AddEdge(parent, id, QString(), false, TZORDiagEdgeArrow::eaNone);
    // Leaves are not pushed, so a leaf never becomes a parent.
    if (container) open.Push(indent, id);
  }
}

void ParseSalt(const QStringList& aLines, TKVNDiagramModel& aModel)
{
  static const TZORDiagRegex blockOpen(R"(^\{[+#^!])", kSpecialCi);
  SpecialStart(aModel, TZORDiagramKind::dkFlowChart, TZORFlowDirection::fdTopDown);
  TSpecialChain chain;
  std::int32_t counter = 0;
  for (const QString& line : aLines) {
    const QString s = TrimDiagramText(line);
    // A line that opens a block with one of the marked braces is dropped whole, along with
    // anything else on it.
    if (s.isEmpty() || s == u"{" || s == u"}" || blockOpen.Contains(s)) continue;
    for (const QString& piece : s.split(u'|')) {
      // The widget marks go and the words stay: 'Login | "user" | [OK]' gives the nodes Login,
      // user and OK, joined by two dotted lines. The chain runs on across lines.
      const QString cell = SpecialStripEnds(TrimDiagramText(piece), u"[]\"'{}#+^!");
      if (cell.isEmpty() || cell == u".") continue;
      const QString id = SpecialId("salt_", ++counter);
      AddFamilyNode(aModel, id, cell, TZORFlowType::ftManualInput);
      chain.Append(aModel, id, true, TZORDiagEdgeArrow::eaNone);
    }
  }
}

void ParseGrammar(const QStringList& aLines, TKVNDiagramModel& aModel)
{
  // Accepts "=", ":=" and "::=". The lazy second group leaves a closing semicolon out of the
  // rule's body.
  static const TZORDiagRegex rule(R"(^([A-Za-z_][\w.-]*)\s*(?:::?=|=)\s*(.*?);?$)");
  SpecialStart(aModel, TZORDiagramKind::dkFlowChart, TZORFlowDirection::fdTopDown);
  TSpecialChain chain;
  std::int32_t counter = 0;
  for (const QString& line : aLines) {
    const QString s = TrimDiagramText(line);
    if (s.isEmpty()) continue;
    // A line that is not a rule is still drawn, with its whole text, so the continuation of a long
    // rule becomes a node of its own.
    QString text = s;
    if (const QRegularExpressionMatch m = rule.Match(s); m.hasMatch())
      text = m.captured(1) + kSpecialBreak + m.captured(2);
    const QString id = SpecialId("grammar_", ++counter);
    AddFamilyNode(aModel, id, text, TZORFlowType::ftPredefined);
    chain.Append(aModel, id, false, TZORDiagEdgeArrow::eaArrow);
  }
}

void ParseFiles(const QStringList& aLines, TKVNDiagramModel& aModel)
{
  static const TZORDiagRegex tag(R"(<[^>]+>)");
  SpecialStart(aModel, TZORDiagramKind::dkMindMap, TZORFlowDirection::fdLeftRight);
  const TZORDiagId root(QStringLiteral("files_root"));
  const std::int32_t rootAt = aModel.AddNode(root, QStringLiteral("/"), TZORFlowType::ftPredefined, true, 0, 0, false);
  // A name holds no "/", so a path is its folder and one name: each node is
  // found by its folder's node and its name, and no path is read through
  // again, however deep it lies.
  QHash<std::pair<std::int32_t, QString>, std::int32_t> entries;
  for (const QString& line : aLines) {
    QString s = TrimDiagramText(line);
    if (!s.startsWith(u'/')) continue;
    s = tag.Replace(s, QString());
    // Skipping empty parts makes doubled and trailing slashes harmless; a line of "/" alone adds
    // nothing, as the root is there already.
    const QStringList pieces = s.split(u'/', Qt::SkipEmptyParts);
    // The line's longest path first: the IDs of the folders on the way are
    // its starts and share its text.
    struct TStep {
      QString name;
      qsizetype end;  // of the step's path in the longest one
      bool folder;
    };
    std::vector<TStep> steps;
    QString path;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
      QString piece = UnescapeLabel(pieces[i]);
      if (piece.isEmpty()) continue;
      path += u'/' + piece;
      // A step is a folder if another piece follows or the line ends in a slash. For
      // "/src/main.cpp" the steps are src, a folder with end 4, and main.cpp, a file with end 13.
      // The piece is moved from here, so it must already have been added to the path.
      steps.push_back({std::move(piece), path.size(), i + 1 < pieces.size() || s.endsWith(u'/')});
    }
    std::int32_t parentAt = rootAt;
    TZORDiagId at;
    for (TStep& step : steps) {
      at = at.Longer(path, step.end);
      // A known step is only walked through: after "/src/main.cpp", the line "/src/util.cpp" adds
      // just util.cpp. An entry keeps the label and shape of its first mention.
      const auto known = entries.constFind({parentAt, step.name});
      if (known != entries.constEnd()) {
        parentAt = *known;
        continue;
      }
      // Taken as a copy, since the AddNode call below changes the list it is read from.
      const TZORDiagId parent = aModel.Nodes()[static_cast<std::size_t>(parentAt)].ID;
      const std::int32_t nodeAt =
          aModel.AddNode(at, step.folder ? step.name + u'/' : step.name,
                         step.folder ? TZORFlowType::ftPredefined : TZORFlowType::ftDocument, true, 0, 0, false);
      aModel.AddEdge(parent, at, QString(), false, TZORDiagEdgeArrow::eaNone);
      // The key needs the folder's index, so parentAt may change only afterwards. The name is
      // moved here, after its last use in the label.
      entries.insert({parentAt, std::move(step.name)}, nodeAt);
      parentAt = nodeAt;
    }
  }
}

void ParseDitaa(const QString&, const QStringList& aLines, TKVNDiagramModel& aModel)
{
  static const TZORDiagRegex hasWord(R"([A-Za-z0-9])");
  static const TZORDiagRegex shapeTag(R"(\{(?:c|d|io|mo|o|s|tr)\})", kSpecialCi);
  // Colour codes are a lower-case c and three capitals or digits (cRED,
  // c1AB), so a box reading Cart or Code keeps its word.
  static const TZORDiagRegex colourCode(R"(\bc[A-Z0-9]{3}\b)");
  // Arrow runs and line joints; a v is an arrow head only where no letter
  // or digit touches it, so a box reading Save keeps its v.
  static const TZORDiagRegex arrows(R"((?:[-+<>^]|(?<![A-Za-z0-9])v(?![A-Za-z0-9]))+)");
  SpecialStart(aModel, TZORDiagramKind::dkFlowChart, TZORFlowDirection::fdLeftRight);
  QSet<QString> seen;
  TSpecialChain chain;
  std::int32_t counter = 0;
  for (const QString& line : aLines) {
    if (!line.contains(u'|')) continue;
    for (const QString& piece : line.split(u'|')) {
      const QString cell = TrimDiagramText(piece);
      // Drops blank cells and pieces made up only of border or arrow characters.
      if (!hasWord.Contains(cell)) continue;
      const QString lower = cell.toLower();
      TZORFlowType shape = TZORFlowType::ftProcess;
      // The closing and opening braces are part of each test, so "{io}" is not taken for "{o}". If
      // a cell holds several tags, the first one in this order decides.
      if (lower.contains(u"{c}"))
        shape = TZORFlowType::ftDecision;
      else if (lower.contains(u"{d}"))
        shape = TZORFlowType::ftDocument;
      else if (lower.contains(u"{io}"))
        shape = TZORFlowType::ftData;
      else if (lower.contains(u"{mo}") || lower.contains(u"{tr}"))
        shape = TZORFlowType::ftManualOperation;
      else if (lower.contains(u"{o}"))
        shape = TZORFlowType::ftEllipse;
      else if (lower.contains(u"{s}"))
        shape = TZORFlowType::ftDatabase;
      // Works on the cell as written, not on its lower-case copy, because a colour code is known
      // by its capitals. "cRED Save {d}" becomes Save, drawn as a document.
      const QString bare = colourCode.Replace(shapeTag.Replace(cell, QString()), QString());
      // A run becomes a space rather than nothing so that the words on either side stay apart:
      // "A-->B" reads "A B".
      const QString text = TrimDiagramText(arrows.Replace(bare, QStringLiteral(" ")));
      // A text already drawn adds neither a node nor an edge, so the chain goes on from the last
      // new one.
      if (text.isEmpty() || seen.contains(text)) continue;
      seen.insert(text);
      const QString id = SpecialId("ditaa_", ++counter);
      AddFamilyNode(aModel, id, text, shape);
      chain.Append(aModel, id, false, TZORDiagEdgeArrow::eaArrow);
    }
  }
}

void ParseChen(const QStringList& aLines, TKVNDiagramModel& aModel)
{
  static const TZORDiagRegex declaration(R"re(^(entity|relationship|attribute)\s+(?:"([^"]+)"|([\w.-]+)))re",
                                         kSpecialCi);
  // Groups 1 and 2 are the left end, quoted or bare, 4 and 5 the right end in the same way, and
  // group 3 the text between the dashes: "CUSTOMER -1- RENTS" gives an edge labelled 1.
  static const TZORDiagRegex link(
      R"re(^(?:"([^"]+)"|([\w.-]+))\s+-([^\s-]+)-\s+(?:"([^"]+)"|([\w.-]+))$)re");
  SpecialStart(aModel, TZORDiagramKind::dkFlowChart, TZORFlowDirection::fdLeftRight);
  // The entity or relationship whose braces are open; attributes hang from it until a lone "}"
  // clears it.
  QString owner;
  for (const QString& line : aLines) {
    const QString s = TrimDiagramText(line);
    if (s.isEmpty() || s.startsWith(u'\'')) continue;
    if (s == u"}") {
      owner.clear();
      continue;
    }
    if (const QRegularExpressionMatch m = declaration.Match(s); m.hasMatch()) {
      // The keyword matches in any case, so it is lowered before the comparisons below.
      const QString kind = m.captured(1).toLower();
      const QString name = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
      const TZORFlowType shape = kind == u"entity"         ? TZORFlowType::ftDatabase
                                 : kind == u"relationship" ? TZORFlowType::ftDecision
                                                           : TZORFlowType::ftEllipse;
      AddFamilyNode(aModel, name, name, shape);
      if (kind == u"attribute") {
        if (!owner.isEmpty()) aModel.AddEdge(owner, name, QString(), false, TZORDiagEdgeArrow::eaNone);
      } else if (s.contains(u'{')) {
        owner = name;
      }
      continue;
    }
    if (const QRegularExpressionMatch m = link.Match(s); m.hasMatch()) {
      const QString left = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
      const QString right = m.captured(4).isEmpty() ? m.captured(5) : m.captured(4);
      // Both ends are added before the edge, so a link may name something that was not declared.
      AddFamilyNode(aModel, left, left, TZORFlowType::ftDatabase);
      AddFamilyNode(aModel, right, right, TZORFlowType::ftDatabase);
      aModel.AddEdge(left, right, m.captured(3), false, TZORDiagEdgeArrow::eaNone);
    }
  }
}

void ParseGantt(const QString&, const QStringList& aLines, TKVNDiagramModel& aModel)
{
  static const TZORDiagRegex section(R"(^--\s*(.+?)\s*--$)");
  static const TZORDiagRegex startsAfter(
      R"(^\[([^\]]+)\]\s+starts\s+(?:at|after)\s+\[([^\]]+)\](?:'s\s+(start|end))?)", kSpecialCi);
  static const TZORDiagRegex statement(R"(^\[([^\]]+)\]\s+(.+)$)");
  static const TZORDiagRegex project(R"(^Project\s+(starts|ends)\s+(.+)$)", kSpecialCi);
  SpecialStart(aModel, TZORDiagramKind::dkFlowChart, TZORFlowDirection::fdLeftRight);
  // Maps a task's name to its node ID, so later statements about the task reach the node it
  // already has.
  QHash<QString, QString> tasks;
  QString currentSection;
  std::int32_t sections = 0, taskCounter = 0;
  // A task met for the first time: numbered next, hung from the section.
  const auto addTask = [&](const QString& aName, const QString& aText) {
    const QString id = SpecialId("puml_gantt_task_", ++taskCounter);
    AddFamilyNode(aModel, id, aText, TZORFlowType::ftProcess);
    tasks.insert(aName, id);
    if (!currentSection.isEmpty())
      aModel.AddEdge(currentSection, id, QString(), false, TZORDiagEdgeArrow::eaNone);
    return id;
  };
  for (const QString& line : aLines) {
    const QString s = TrimDiagramText(line);
    if (s.isEmpty() || s.startsWith(u'\'')) continue;
    if (const QRegularExpressionMatch m = section.Match(s); m.hasMatch()) {
      currentSection = SpecialId("puml_gantt_section_", ++sections);
      AddFamilyNode(aModel, currentSection, UnescapeLabel(m.captured(1)), TZORFlowType::ftPredefined);
      continue;
    }
    // Must be tried before the general statement pattern, which matches these lines too but draws
    // no dependency.
    if (const QRegularExpressionMatch m = startsAfter.Match(s); m.hasMatch()) {
      const QString task = m.captured(1), other = m.captured(2);
      QString taskId = tasks.value(task);
      if (taskId.isEmpty())
        taskId = addTask(task, task + kSpecialBreak + TrimDiagramText(s.mid(s.indexOf(u']') + 1)));
      QString otherId = tasks.value(other);
      // The other task may be met here for the first time; it then shows only its name, and a
      // later statement about it does not change that text.
      if (otherId.isEmpty()) otherId = addTask(other, other);
      const QString label = m.captured(3).isEmpty() ? QStringLiteral("dependency") : m.captured(3);
      // The edge runs from the task waited for to the one that waits. After "[Design] lasts 5
      // days", the line "[Build] starts at [Design]'s end" joins puml_gantt_task_1 to
      // puml_gantt_task_2 with the label end.
      aModel.AddEdge(otherId, taskId, label, false, TZORDiagEdgeArrow::eaArrow);
      continue;
    }
    if (const QRegularExpressionMatch m = statement.Match(s); m.hasMatch()) {
      // Only a task's first statement gives it its text; later ones are passed over.
      if (!tasks.contains(m.captured(1))) addTask(m.captured(1), m.captured(1) + kSpecialBreak + m.captured(2));
      continue;
    }
    if (const QRegularExpressionMatch m = project.Match(s); m.hasMatch())
      AddFamilyNode(aModel, QStringLiteral("puml_gantt_project"),
                    QStringLiteral("Project") + kSpecialBreak + m.captured(1).toLower() + u' ' + m.captured(2),
                    TZORFlowType::ftTerminator);
  }
}

}  // namespace plantuml
