// The structure families of the Mermaid-like notation: state, class, mind
// map, entity-relationship, requirement and git diagrams; and the helpers
// every family reader shares.

#include "foundation/enums.h"
#include "import/diagram_model.h"
#include "import/diagram_regex.h"
#include "import/mermaid_families.h"
#include "import/mermaid_parser.h"

#include <QHash>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>

#include <cstdint>

// ---------------------------------------------------------------- shared helpers

std::int32_t FamilyLineIndent(const QString& aLine, bool aBoxDrawing)
{
  // A tab counts as two columns and a blank as one; with aBoxDrawing, the line-drawing characters
  // U+2500 to U+257F count as one each, so tree art indents like blanks. Counting stops at the
  // first other character: a tab, two box characters and a blank before the text give 2 + 2 + 1 =
  // 5.
  std::int32_t indent = 0;
  for (const QChar c : aLine) {
    if (c == u'\t')
      indent += 2;
    else if (c == u' ' || (aBoxDrawing && c.unicode() >= 0x2500 && c.unicode() <= 0x257F))
      indent += 1;
    else
      break;
  }
  return indent;
}

// Closes the open entries that are as deep as aIndent or deeper, so what is left on top is
// strictly shallower and is the parent. An empty result means a root. With indents 0, 2, 4 and
// then 2, the last line drops the 4 and the earlier 2 and gets the entry at 0. The call changes
// the tree, so it belongs once per line, before that line is pushed.
QString TZORIndentTree::ParentFor(std::int32_t aIndent)
{
  while (!fOpen.empty() && fOpen.back().first >= aIndent) fOpen.pop_back();
  return fOpen.empty() ? QString() : fOpen.back().second;
}

// Compares the whole line, not a prefix: a keyword followed by further text does not match.
bool IsFamilyWord(const QString& aLine, const char* aWord)
{
  return aLine.compare(QLatin1String(aWord), Qt::CaseInsensitive) == 0;
}

void AddFamilyNode(TKVNDiagramModel& aModel, const TZORDiagId& aID, const QString& aText, TZORFlowType aShape,
                   bool aHasShape)
{
  aModel.AddNode(aID, aText, aShape, aHasShape, 0, 0, false);
}

// Needs blanks and at least one character after the word, so a bare "title" is left to the
// caller's other rules. aTitle is written only when the result is true.
bool FamilyTitleLine(const QString& aLine, std::int32_t aLineNo, QString& aTitle)
{
  static const TZORDiagRegex title(R"(^title\s+(.+)$)", TZORDiagRegex::IgnoreCase);
  const QRegularExpressionMatch m = title.Match(aLine, aLineNo);
  if (!m.hasMatch()) return false;
  aTitle = UnescapeLabel(m.captured(1));
  return true;
}

namespace {

constexpr int kStructCI = TZORDiagRegex::IgnoreCase;

// Has to run before the lines are read: the direction set here is a default that a later
// "direction" line overrides.
void StructStart(TKVNDiagramModel& aModel, TZORDiagramKind aKind, TZORFlowDirection aDirection)
{
  aModel.SetKind(aKind);
  aModel.SetDirection(aDirection);
}

// "title X" or "title: X" of the structure families: X with its leading
// colons removed, trimmed.
bool StructTitleLine(TKVNDiagramModel& aModel, const QString& aLine, std::int32_t aLineNo)
{
  // The pattern only checks the word and its separator; the text itself is cut from the line
  // below, so "title:" with nothing after it is accepted and sets an empty title.
  static const TZORDiagRegex title(R"(^title[\s:])", kStructCI);
  if (!title.Contains(aLine, aLineNo)) return false;
  // Five is the length of "title", so the separator is still in t: "title:: Plan" leaves "::
  // Plan", two colons are skipped and "Plan" remains.
  QString t = aLine.mid(5);
  qsizetype colons = 0;
  while (colons < t.size() && t[colons] == u':') ++colons;
  aModel.SetTitle(t.mid(colons).trimmed());
  return true;
}

// "direction LR" and the like: LR and RL read as left to right, TB, TD and
// BT as top down. RL reads sideways in state diagrams too, as in
// flowcharts and class diagrams: the layout has no mirrored direction, and
// a sideways chart is what was asked for.
bool StructDirectionLine(TKVNDiagramModel& aModel, const QString& aLine, std::int32_t aLineNo)
{
  // Both patterns are anchored at the line end, so a line with anything after the direction code
  // is not taken and goes on to the caller's next rule.
  static const TZORDiagRegex across(R"(^direction\s+(LR|RL)\s*$)", kStructCI);
  static const TZORDiagRegex down(R"(^direction\s+(TB|TD|BT)\s*$)", kStructCI);
  if (across.Contains(aLine, aLineNo))
    aModel.SetDirection(TZORFlowDirection::fdLeftRight);
  else if (down.Contains(aLine, aLineNo))
    aModel.SetDirection(TZORFlowDirection::fdTopDown);
  else
    return false;
  // True means the line is used up and the caller must not try it as a node or relation.
  return true;
}

// For IDs that a relation merely mentions: the empty text and the false shape flag tell the model
// that neither a label nor a shape was written.
void AddPlainNode(TKVNDiagramModel& aModel, const QString& aID, TZORFlowType aShape = TZORFlowType::ftProcess)
{
  AddFamilyNode(aModel, aID, QString(), aShape, false);
}

// Splits "target : label" of a transition or relation: the label after the
// first colon (unescaped), the target before it, trimmed.
void SplitRelationLabel(QString& aRight, QString& aLabel)
{
  // Cleared first, so a right side without a colon gives an empty label and stays as it was.
  aLabel.clear();
  if (const qsizetype colon = aRight.indexOf(u':'); colon >= 0) {
    // The label must be read before aRight is cut. Only the first colon splits: "Idle : stop: now"
    // gives the target "Idle" and keeps the second colon in the label. A leading colon leaves
    // aRight empty, which the callers test for.
    aLabel = UnescapeLabel(aRight.mid(colon + 1));
    aRight = aRight.left(colon).trimmed();
  }
}

// Start and end decorations of a class-relation operator: an arrow head at
// the "<" or ">" end, then a filled or hollow diamond at the "*" or "o" end.
void ClassRelationArrows(const QString& aOp, TZORDiagEdgeArrow& aFrom, TZORDiagEdgeArrow& aTo)
{
  // Two independent passes follow, each setting at most one end, so an operator can decorate both:
  // "*-->" gets an arrow at the target from the first pass and a filled diamond at the source from
  // the second. A plain "--" keeps eaNone at both ends.
  aFrom = aTo = TZORDiagEdgeArrow::eaNone;
  if (aOp.startsWith(u'<'))
    aFrom = TZORDiagEdgeArrow::eaArrow;
  else if (aOp.endsWith(u'>'))
    aTo = TZORDiagEdgeArrow::eaArrow;
  if (aOp.startsWith(u'*'))
    aFrom = TZORDiagEdgeArrow::eaFillRhombus;
  else if (aOp.endsWith(u'*'))
    aTo = TZORDiagEdgeArrow::eaFillRhombus;
  else if (aOp.startsWith(u'o'))
    aFrom = TZORDiagEdgeArrow::eaRhombus;
  else if (aOp.endsWith(u'o'))
    aTo = TZORDiagEdgeArrow::eaRhombus;
}

}  // namespace

// ---------------------------------------------------------------- state diagrams

void ParseStateDiagram(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  StructStart(aModel, TZORDiagramKind::dkFlowChart, TZORFlowDirection::fdTopDown);
  static const TZORDiagRegex header(R"(^stateDiagram(?:-v2)?\s*$)", kStructCI);
  // Takes "state X", "state X {" and the quoted form with "as". For a composite state only the
  // opening line adds a node; its closing brace matches no rule, so the inner states land in the
  // same flat chart.
  static const TZORDiagRegex declaration(R"re(^state\s+(?:"([^"]+)"\s+as\s+)?([\w.-]+)\s*(?:\{)?$)re", kStructCI);
  static const TZORDiagRegex description(R"(^([\w.-]+)\s*:\s*(.+)$)");
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    if (header.Contains(s, lineNo) || StructDirectionLine(aModel, s, lineNo)) return;
    if (const QRegularExpressionMatch m = declaration.Match(s, lineNo); m.hasMatch()) {
      const QString id = m.captured(2);
      // Without a quoted name the ID doubles as the label.
      AddFamilyNode(aModel, id, m.hasCaptured(1) ? m.captured(1) : id, TZORFlowType::ftProcess);
      return;
    }
    // The long arrow must be tried first because it contains the short one: looking for "->" in "A
    // --> B" would leave "A -" as the source.
    QLatin1String arrow("-->");
    qsizetype at = s.indexOf(arrow);
    if (at < 0) {
      arrow = QLatin1String("->");
      at = s.indexOf(arrow);
    }
    if (at >= 0) {
      const QString left = s.left(at).trimmed();
      QString right = s.mid(at + arrow.size()).trimmed(), label;
      SplitRelationLabel(right, label);
      // Tested after the label is split off, so "A --> : go" is dropped too, its target being
      // empty.
      if (left.isEmpty() || right.isEmpty()) return;
      // Every initial and every final pseudo-state is the one start and the
      // one end node.
      QString from = left, to = right;
      // The same token stands for both pseudo-states and the side it is on decides: "[*] --> Idle
      // : boot" runs from __start__ to Idle with the label "boot".
      if (left == QLatin1String("[*]")) {
        from = QStringLiteral("__start__");
        AddFamilyNode(aModel, from, QString(), TZORFlowType::ftStart);
      } else {
        AddPlainNode(aModel, from);
      }
      if (right == QLatin1String("[*]")) {
        to = QStringLiteral("__end__");
        AddFamilyNode(aModel, to, QString(), TZORFlowType::ftEnd);
      } else {
        AddPlainNode(aModel, to);
      }
      aModel.AddEdge(from, to, label, false, TZORDiagEdgeArrow::eaArrow);
      return;
    }
    if (const QRegularExpressionMatch m = description.Match(s, lineNo); m.hasMatch())
      AddFamilyNode(aModel, m.captured(1), UnescapeLabel(m.captured(2)), TZORFlowType::ftProcess);
  });
}

// ---------------------------------------------------------------- class diagrams

void ParseClassDiagram(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  StructStart(aModel, TZORDiagramKind::dkFlowChart, TZORFlowDirection::fdLeftRight);
  static const TZORDiagRegex header(R"(^classDiagram\s*$)", kStructCI);
  // There is no end anchor, so "class Order {" yields Order and the rest of the line is ignored.
  static const TZORDiagRegex declaration(R"(^(class|interface|enum|annotation)\s+([\w.-]+))", kStructCI);
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    if (s == QLatin1String("}") || header.Contains(s, lineNo) || StructDirectionLine(aModel, s, lineNo)) return;
    QString op;
    std::int32_t position = 0;
    // The position counts from 1, hence the "- 1" in both cuts. For "A <|-- B : is" with the
    // operator "<|--" at position 3, left(2) gives "A" and mid(6) gives "B : is", which is then
    // split into target and label.
    if (FindClassRelation(s, op, position)) {
      const QString left = s.left(position - 1).trimmed();
      QString right = s.mid(position - 1 + op.size()).trimmed(), label;
      SplitRelationLabel(right, label);
      // With an empty side there is no return: the line still gets its chance as a declaration
      // below.
      if (!left.isEmpty() && !right.isEmpty()) {
        AddPlainNode(aModel, left);
        AddPlainNode(aModel, right);
        // Filled in by hand because the AddEdge call used elsewhere carries a single arrow, while
        // a class relation may have a decoration at either end.
        TZORDiagEdge edge;
        edge.FromID = left;
        edge.ToID = right;
        edge.Text = label;
        // A dot in the operator, as in "..>", marks the dotted kinds.
        edge.Dotted = op.contains(u'.');
        ClassRelationArrows(op, edge.FromArrow, edge.Arrow);
        aModel.Edges().push_back(edge);
        return;
      }
    }
    if (const QRegularExpressionMatch m = declaration.Match(s, lineNo); m.hasMatch()) {
      // The pattern ignores case but the comparisons below do not, so the keyword is lowered
      // first. "class" and "annotation" both end up as ftProcess.
      const QString keyword = m.captured(1).toLower();
      const TZORFlowType shape = keyword == QLatin1String("interface") ? TZORFlowType::ftEllipse
                                 : keyword == QLatin1String("enum")    ? TZORFlowType::ftData
                                                                       : TZORFlowType::ftProcess;
      AddFamilyNode(aModel, m.captured(2), m.captured(2), shape);
    }
  });
}

// ---------------------------------------------------------------- mind maps

void ParseMindMap(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  StructStart(aModel, TZORDiagramKind::dkMindMap, TZORFlowDirection::fdLeftRight);
  // A written ID and one of the flowchart's node shapes; the ID is dropped.
  static const TZORDiagRegex shaped(
      R"(^([\w.-]+)\s*(\(\[[^\]]*\]\)|\[\[[^\]]*\]\]|\[\([^\)]*\)\]|\(\(\([^\)]*\)\)\)|\(\([^\)]*\)\)|\{\{[^\}]*\}\}|\[/[^\]]*\\\]|\[\\[^\]]*/\]|\[/[^\]]*/\]|\[\\[^\]]*\\\]|>[^\]]*\]|\[[^\]]*\]|\{[^\}]*\}|\([^\)]*\))\s*(?:::\S+)?$)");
  // Needed only for topics that the pattern above does not match; that one takes a trailing
  // ":::name" itself, outside its captures.
  static const TZORDiagRegex classMarker(R"(\s*:::\S+\s*$)");
  TZORIndentTree tree;
  std::int32_t counter = 0;
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString& raw, std::int32_t lineNo) {
    // These lines return before the counter and the tree are touched, so an icon or class line
    // between two topics does not disturb their nesting.
    if (IsFamilyWord(s, "mindmap") || s.startsWith(QLatin1String("::"))) return;
    if (StructTitleLine(aModel, s, lineNo)) return;
    // Measured on the raw line, since the depth lies in the leading blanks and the patterns for s
    // expect the text to begin at once.
    const std::int32_t indent = FamilyLineIndent(raw);
    const QString parent = tree.ParentFor(indent);
    // Numbered IDs keep topics with the same text apart; the written ID could not do that.
    const QString id = QStringLiteral("mind_%1").arg(++counter);
    TZORFlowType shape = TZORFlowType::ftProcess;
    QString label;
    const QRegularExpressionMatch m = shaped.Match(s, lineNo);
    if (!m.hasMatch() || !TKVNMermaidParser::ParseNodeShape(m.captured(2), shape, label)) {
      shape = TZORFlowType::ftProcess;
      label = s;
      if (const QRegularExpressionMatch c = classMarker.Match(label, lineNo); c.hasMatch())
        label.truncate(c.capturedStart(0));
    }
    if (parent.isEmpty()) shape = TZORFlowType::ftEllipse;  // every root
    AddFamilyNode(aModel, id, UnescapeLabel(label), shape);
    if (!parent.isEmpty()) aModel.AddEdge(parent, id, QString(), false, TZORDiagEdgeArrow::eaNone);
    // Makes this topic the candidate parent for deeper lines that follow; it has to come after
    // ParentFor, which would otherwise close the new entry again.
    tree.Push(indent, id);
  });
}

// ---------------------------------------------------------------- entity-relationship diagrams

void ParseErDiagram(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  StructStart(aModel, TZORDiagramKind::dkFlowChart, TZORFlowDirection::fdLeftRight);
  // The operator is one run without blanks that contains "--" or "..", and it needs blanks on both
  // sides. The label after the colon is optional.
  static const TZORDiagRegex relationship(R"(^([\w.-]+)\s+(\S*(?:--|\.\.)\S*)\s+([\w.-]+)\s*(?::\s*(.*))?$)");
  static const TZORDiagRegex block(R"(^([\w.-]+)\s*\{$)");
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    if (s == QLatin1String("}") || IsFamilyWord(s, "erDiagram")) return;
    if (StructTitleLine(aModel, s, lineNo)) return;
    if (const QRegularExpressionMatch m = relationship.Match(s, lineNo); m.hasMatch()) {
      const QString a = m.captured(1), b = m.captured(3), cardinality = m.captured(2);
      // Both ends become database nodes here, so an entity needs no block of its own to appear.
      AddFamilyNode(aModel, a, a, TZORFlowType::ftDatabase);
      AddFamilyNode(aModel, b, b, TZORFlowType::ftDatabase);
      const QString text = UnescapeLabel(m.captured(4));
      TZORDiagEdge edge;
      edge.FromID = a;
      edge.ToID = b;
      // The cardinality is shown as text instead of line ends: "A ||--o{ B : places" reads "places
      // [||--o{]", and without a label the edge shows "||--o{" alone.
      edge.Text = text.isEmpty() ? cardinality : text + QStringLiteral("  [") + cardinality + u']';
      edge.Dotted = cardinality.contains(QLatin1String(".."));
      edge.FromArrow = edge.Arrow = TZORDiagEdgeArrow::eaNone;
      aModel.Edges().push_back(edge);
      return;
    }
    // Only the opening line of a block counts; attribute lines such as "string name" match neither
    // pattern and are skipped.
    if (const QRegularExpressionMatch m = block.Match(s, lineNo); m.hasMatch())
      AddFamilyNode(aModel, m.captured(1), m.captured(1), TZORFlowType::ftDatabase);
  });
}

// ---------------------------------------------------------------- requirement diagrams

void ParseRequirementDiagram(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  StructStart(aModel, TZORDiagramKind::dkFlowChart, TZORFlowDirection::fdLeftRight);
  static const TZORDiagRegex blockStart(
      R"(^(requirement|functionalRequirement|interfaceRequirement|performanceRequirement|physicalRequirement|designConstraint|element)\s+([\w.-]+)\s*\{$)",
      kStructCI);
  static const TZORDiagRegex relation(
      R"(^([\w.-]+)\s*-\s*(contains|copies|derives|satisfies|verifies|refines|traces)\s*->\s*([\w.-]+)$)", kStructCI);
  // State carried from line to line: blockId is non-empty from a block's opening line to its "}",
  // and blockShape remembers the shape that a "text:" line needs when it adds the node again.
  QString blockId;
  TZORFlowType blockShape = TZORFlowType::ftProcess;
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    if (IsFamilyWord(s, "requirementDiagram")) return;
    if (StructTitleLine(aModel, s, lineNo)) return;
    if (s == QLatin1String("}")) {
      blockId.clear();
      return;
    }
    if (const QRegularExpressionMatch m = blockStart.Match(s, lineNo); m.hasMatch()) {
      // Lowered because the pattern ignores case, which is why the comparison below spells
      // "designconstraint" in small letters.
      const QString kind = m.captured(1).toLower();
      blockId = m.captured(2);
      blockShape = kind == QLatin1String("element")            ? TZORFlowType::ftProcess
                   : kind == QLatin1String("designconstraint") ? TZORFlowType::ftDecision
                                                               : TZORFlowType::ftDocument;
      AddFamilyNode(aModel, blockId, blockId, blockShape);
      return;
    }
    // Relations are read only outside a block, and "text:" only inside one. "login - satisfies ->
    // req1" makes login a plain node, req1 a document and "satisfies" the edge label; "traces" and
    // "refines" are drawn dotted.
    if (blockId.isEmpty()) {
      if (const QRegularExpressionMatch m = relation.Match(s, lineNo); m.hasMatch()) {
        const QString word = m.captured(2).toLower();
        AddPlainNode(aModel, m.captured(1));
        AddPlainNode(aModel, m.captured(3), TZORFlowType::ftDocument);
        aModel.AddEdge(m.captured(1), m.captured(3), word,
                       word == QLatin1String("traces") || word == QLatin1String("refines"), TZORDiagEdgeArrow::eaArrow);
      }
    } else if (s.toLower().startsWith(QLatin1String("text:"))) {
      AddFamilyNode(aModel, blockId, UnescapeLabel(s.mid(5).trimmed()), blockShape);
    }
  });
}

// ---------------------------------------------------------------- git graphs

void ParseGitGraph(const QStringList& aLines, TKVNDiagramModel& aModel, std::int32_t aFirstLine)
{
  StructStart(aModel, TZORDiagramKind::dkFlowChart, TZORFlowDirection::fdLeftRight);
  // A quoted ID may contain blanks; an unquoted one ends at the first blank.
  static const TZORDiagRegex commitId(R"re(\bid\s*:\s*(?:"([^"]+)"|([^\s]+)))re", kStructCI);
  // last is the newest node of the current branch and stays equal to heads[branch]; it is empty
  // while that branch has no commit.
  QString branch = QStringLiteral("main"), last;
  QHash<QString, QString> heads{{branch, QString()}};  // branch -> its last commit node
  std::int32_t counter = 0;
  // A new commit or merge node continues the current branch.
  const auto advance = [&](const QString& aNode) {
    // The first node of an empty branch gets no incoming edge. The edge label is the branch being
    // continued.
    if (!last.isEmpty()) aModel.AddEdge(last, aNode, branch, false, TZORDiagEdgeArrow::eaArrow);
    last = aNode;
    heads.insert(branch, aNode);
  };
  ForEachFamilyLine(aLines, aFirstLine, [&](const QString& s, const QString&, std::int32_t lineNo) {
    // Used only to recognise keywords; names and titles are cut from s, which keeps their case.
    const QString lower = s.toLower();
    const auto starts = [&lower](const char* aWord) { return lower.startsWith(QLatin1String(aWord)); };
    if (starts("gitgraph")) return;
    if (starts("title ")) {
      aModel.SetTitle(s.mid(6).trimmed());
    } else if (starts("branch ")) {
      if (const QString name = UnescapeLabel(s.mid(7)); !name.isEmpty()) heads.insert(name, last);
    } else if (starts("checkout ") || starts("switch ")) {
      // Nine and seven are the lengths of "checkout " and "switch ".
      branch = UnescapeLabel(s.mid(starts("checkout ") ? 9 : 7));
      // An unknown branch is created empty, so its first commit starts a separate chain.
      if (!heads.contains(branch)) heads.insert(branch, QString());
      last = heads.value(branch);
    } else if (starts("merge ")) {
      const QString merged = UnescapeLabel(s.mid(6));
      const QString node = QStringLiteral("git_merge_%1").arg(++counter);
      AddFamilyNode(aModel, node, QStringLiteral("Merge ") + merged, TZORFlowType::ftPredefined);
      // Both must be read before advance, which overwrites last and the current head. With main at
      // git_commit_1 and dev at git_commit_2, "merge dev" on main creates git_merge_3 with an edge
      // from each of the two, labelled "main" and "dev".
      const QString other = heads.value(merged), before = last;
      advance(node);
      // The second edge is left out when the merged branch is unknown or empty, or when its head
      // is the node just linked, which would draw the same connection twice.
      if (!other.isEmpty() && other != before) aModel.AddEdge(other, node, merged, false, TZORDiagEdgeArrow::eaArrow);
    } else if (starts("commit")) {
      // Commits and merges share one counter, so after two commits and a merge the next unnamed
      // commit is "Commit 4".
      const QString node = QStringLiteral("git_commit_%1").arg(++counter);
      QString label = QStringLiteral("Commit %1").arg(counter);
      if (const QRegularExpressionMatch m = commitId.Match(s, lineNo); m.hasMatch())
        label = m.hasCaptured(1) ? m.captured(1) : m.captured(2);
      AddFamilyNode(aModel, node, label, TZORFlowType::ftProcess);
      advance(node);
    }
  });
}
