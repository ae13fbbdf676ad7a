// The Mermaid-like notation: structure pass, flowchart and sequence
// statements.

#include "import/diagram_model.h"
#include "import/mermaid_parser.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>

#include <random>

namespace {

// The format is passed explicitly, so every text here is read as Mermaid whatever it starts with.
// The caller owns the returned model and must keep it in a variable while it holds references into
// Nodes() or Edges().
std::unique_ptr<TKVNDiagramModel> Parse(const QString& aText)
{
  return ParseDiagram(aText, TZORDiagramFormat::dgMermaid);
}

// Each diagnostic becomes "CODE@line", in the order the model holds them, so comparing lists
// checks order as well as content. Lines count from 1 with the header included: a bad second
// statement under "flowchart TD" gives @3.
QStringList Codes(const TKVNDiagramModel& m)
{
  QStringList codes;
  for (const auto& d : m.Diagnostics()) codes << QStringLiteral("%1@%2").arg(d.Code).arg(d.Line);
  return codes;
}

// "from>to:label" per edge.
QStringList EdgeList(const TKVNDiagramModel& m)
{
  QStringList edges;
  // An edge without a label gets no colon, as in "C>D" beside "B>C:Yes". Line style and arrowheads
  // are left out, so tests that care about them read the edge fields directly.
  for (const auto& e : m.Edges()) edges << e.FromID + ">" + e.ToID + (e.Text.isEmpty() ? "" : ":" + e.Text);
  return edges;
}

// The documentation's own decision example (mermaid-js flowchart syntax
// page, MIT licence).
TEST(MermaidFlowchart, PublishedDecisionExample)
{
  const auto m = Parse("flowchart TD\n"
                       "    A[Start] --> B{Is it?}\n"
                       "    B -->|Yes| C[OK]\n"
                       "    C --> D[Rethink]\n"
                       "    D --> B\n"
                       "    B ---->|No| E[End]\n");
  EXPECT_TRUE(m->Diagnostics().empty()) << Codes(*m).join(' ').toStdString();
  // Nodes stand in order of first mention, which makes B index 1 although it is named on four
  // lines. The count is an ASSERT because the indexing below would run past the end of a shorter
  // list.
  ASSERT_EQ(m->Nodes().size(), 5u);
  EXPECT_EQ(m->Nodes()[1].Shape, TZORFlowType::ftDecision);
  EXPECT_EQ(m->Nodes()[1].Text, "Is it?");
  EXPECT_EQ(EdgeList(*m), QStringList({"A>B", "B>C:Yes", "C>D", "D>B", "B>E:No"}));
  EXPECT_EQ(m->Direction(), TZORFlowDirection::fdTopDown);
  // The variant "B -- No ----> E" matches neither operator form: the edge
  // is lost and the line reported (the node B is only mentioned again).
  const auto v = Parse("flowchart TD\nA --> B\nB -- No ----> E[End]");
  EXPECT_EQ(EdgeList(*v), QStringList({"A>B"}));
  EXPECT_EQ(Codes(*v), QStringList({"MERMAID_UNRECOGNIZED_LINE@3"}));
}

TEST(MermaidFlowchart, GroupsChainsAndDirection)
{
  // A group joined to a group gives every pair, the left side varying slowest: A>C, A>D, B>C, B>D.
  // In a chain the middle node is the target of one edge and the source of the next, so "C --> E
  // --> F" gives C>E and E>F.
  const auto m = Parse("graph LR\nA & B --> C & D\nC --> E --> F");
  EXPECT_EQ(m->Direction(), TZORFlowDirection::fdLeftRight);
  EXPECT_EQ(EdgeList(*m), QStringList({"A>C", "A>D", "B>C", "B>D", "C>E", "E>F"}));
  // A node never given a shape shows its id as its text.
  EXPECT_EQ(m->Nodes()[0].Text, "A");
  // Only the axis survives in Direction(): BT reads like TB, and RL below like LR. A header
  // without a direction means top down, and case does not matter.
  for (const char* header : {"graph", "flowchart TB", "graph BT", "graph td"})
    EXPECT_EQ(Parse(QString::fromLatin1(header) + "\nA-->B")->Direction(), TZORFlowDirection::fdTopDown) << header;
  EXPECT_EQ(Parse("graph RL\nA-->B")->Direction(), TZORFlowDirection::fdLeftRight);
}

TEST(MermaidFlowchart, EdgeOperators)
{
  // The number of dashes or dots does not change the result, and a thick line (==) is stored just
  // like a plain one. Only the dotted flag, the arrowhead and the label tell edges apart.
  const struct {
    const char* line;
    const char* label;
    bool dotted;
    TZORDiagEdgeArrow arrow;
  } cases[] = {
      {"A -->|yes| B", "yes", false, TZORDiagEdgeArrow::eaArrow},
      {"A -- yes --> B", "yes", false, TZORDiagEdgeArrow::eaArrow},
      {"A -. maybe .-> B", "maybe", true, TZORDiagEdgeArrow::eaArrow},
      {"A == big ==> B", "big", false, TZORDiagEdgeArrow::eaArrow},
      {"A -.-> B", "", true, TZORDiagEdgeArrow::eaArrow},
      {"A -..-> B", "", true, TZORDiagEdgeArrow::eaArrow},
      {"A --x B", "", false, TZORDiagEdgeArrow::eaCross},
      {"A ----o B", "", false, TZORDiagEdgeArrow::eaCircle},
      {"A --- B", "", false, TZORDiagEdgeArrow::eaNone},
      {"A ----- B", "", false, TZORDiagEdgeArrow::eaNone},
      {"A ==> B", "", false, TZORDiagEdgeArrow::eaArrow},
      {"A === B", "", false, TZORDiagEdgeArrow::eaNone},
      {"A ---->|a &amp; b| B", "a & b", false, TZORDiagEdgeArrow::eaArrow},
  };
  for (const auto& c : cases) {
    const auto m = Parse(QStringLiteral("graph TD\n") + c.line);
    ASSERT_EQ(m->Edges().size(), 1u) << c.line;
    const TZORDiagEdge& e = m->Edges()[0];
    // The label arrives trimmed and with entities decoded, so "a &amp; b" between the pipes
    // compares equal to "a & b".
    EXPECT_EQ(e.Text, c.label) << c.line;
    EXPECT_EQ(e.Dotted, c.dotted) << c.line;
    EXPECT_EQ(e.Arrow, c.arrow) << c.line;
    EXPECT_EQ(e.FromArrow, TZORDiagEdgeArrow::eaNone) << c.line;
  }
  // A statement that breaks off keeps what it read and reports nothing.
  const auto m = Parse("graph TD\nA --> B <-- C");
  EXPECT_EQ(EdgeList(*m), QStringList({"A>B"}));
  EXPECT_TRUE(m->Diagnostics().empty());
}

TEST(MermaidFlowchart, NodeShapes)
{
  // Openers share prefixes, so the longest has to win: if "((" were accepted before "(((", then
  // "A(((Stop)))" would no longer be an end node with the text "Stop". For the slash forms the
  // closer decides: "[/Work\]" is a manual operation, "[/In/]" is data.
  const struct {
    const char* ref;
    TZORFlowType shape;
    const char* text;
  } cases[] = {
      {"A([Go])", TZORFlowType::ftTerminator, "Go"},   {"A[[Sub]]", TZORFlowType::ftPredefined, "Sub"},
      {"A[(Db)]", TZORFlowType::ftDatabase, "Db"},     {"A(((Stop)))", TZORFlowType::ftEnd, "Stop"},
      {"A((Start))", TZORFlowType::ftStart, "Start"},  {"A{{Prep}}", TZORFlowType::ftPreparation, "Prep"},
      {"A[/Work\\]", TZORFlowType::ftManualOperation, "Work"},
      {"A[\\Work/]", TZORFlowType::ftManualOperation, "Work"},
      {"A[/In/]", TZORFlowType::ftData, "In"},         {"A[\\Out\\]", TZORFlowType::ftData, "Out"},
      {"A>Flag]", TZORFlowType::ftManualInput, "Flag"}, {"A[\"x\"]", TZORFlowType::ftProcess, "x"},
      {"A{Ok?}", TZORFlowType::ftDecision, "Ok?"},     {"A(Round)", TZORFlowType::ftProcess, "Round"},
      {"my-node.v2[Dotted id]", TZORFlowType::ftProcess, "Dotted id"},
  };
  for (const auto& c : cases) {
    // The arrow to Z proves that the reference was consumed exactly. An id cut short at the dash
    // or dot of "my-node.v2", or a closer left over, would keep the edge from being read and
    // change the node count.
    const auto m = Parse(QStringLiteral("graph TD\n") + c.ref + " --> Z");
    ASSERT_EQ(m->Nodes().size(), 2u) << c.ref;
    EXPECT_EQ(m->Nodes()[0].Shape, c.shape) << c.ref;
    EXPECT_TRUE(m->Nodes()[0].HasShape) << c.ref;
    EXPECT_EQ(m->Nodes()[0].Text, c.text) << c.ref;
  }
  // An empty shape is no shape.
  TZORFlowType shape = TZORFlowType::ftEllipse;
  QString label;
  // Blanks alone count as empty, so the return value has to be checked before the shape and label
  // are used.
  EXPECT_FALSE(TKVNMermaidParser::ParseNodeShape("  ", shape, label));
}

// Statements built from parts whose nodes and edges are known beforehand:
// groups of one to three node references (bare, or with a shape, ids
// repeating), joined by every operator form (plain, with a pipe label,
// labelled), with runs of blanks and tabs between parts, some lines of
// thousands of edges, and some broken off by a tail the grammar does not
// take. Each line reads exactly to its break.
TEST(MermaidFlowchart, GeneratedStatementsReadToTheirBreak)
{
  struct TShape {
    const char* open;
    const char* close;
    TZORFlowType shape;
  };
  // "[/" appears twice with different closers, so a reader that decides on the opener alone fails
  // here.
  static const TShape kShapes[] = {
      {"([", "])", TZORFlowType::ftTerminator}, {"[[", "]]", TZORFlowType::ftPredefined},
      {"[(", ")]", TZORFlowType::ftDatabase},   {"(((", ")))", TZORFlowType::ftEnd},
      {"((", "))", TZORFlowType::ftStart},      {"{{", "}}", TZORFlowType::ftPreparation},
      {"[/", "\\]", TZORFlowType::ftManualOperation}, {"[/", "/]", TZORFlowType::ftData},
      {">", "]", TZORFlowType::ftManualInput},  {"[", "]", TZORFlowType::ftProcess},
      {"{", "}", TZORFlowType::ftDecision},     {"(", ")", TZORFlowType::ftProcess},
  };
  struct TOperator {
    const char* before;  // %1 stands for the label
    bool dotted;
    TZORDiagEdgeArrow arrow;
    bool labelled;
  };
  // The flag in the last column says whether the generated label is expected on the edge. For the
  // unlabelled forms the edge text must stay empty.
  static const TOperator kOperators[] = {
      {"-->", false, TZORDiagEdgeArrow::eaArrow, false},   {"---", false, TZORDiagEdgeArrow::eaNone, false},
      {"-.->", true, TZORDiagEdgeArrow::eaArrow, false},   {"==>", false, TZORDiagEdgeArrow::eaArrow, false},
      {"===", false, TZORDiagEdgeArrow::eaNone, false},    {"--x", false, TZORDiagEdgeArrow::eaCross, false},
      {"----o", false, TZORDiagEdgeArrow::eaCircle, false}, {"-->|%1|", false, TZORDiagEdgeArrow::eaArrow, true},
      {"---|%1|", false, TZORDiagEdgeArrow::eaNone, true}, {"-- %1 -->", false, TZORDiagEdgeArrow::eaArrow, true},
      {"-. %1 .->", true, TZORDiagEdgeArrow::eaArrow, true}, {"== %1 ==>", false, TZORDiagEdgeArrow::eaArrow, true},
  };
  // Tails the grammar stops at, with or without blanks before them.
  static const char* const kTails[] = {" <-- nX", " -- open", " -->", " & ", "\t-.", " --\xC2\xA0no --> nY",
                                       "\xC2\xA0& nZ", " -->\xE2\x80\x83|no| nW"};
  // The empty entry lets parts touch, as in "n1-->n2". Ids may themselves contain dashes and dots,
  // so the reader must still end the id where the operator begins.
  static const char* const kBlanks[] = {"", " ", "  ", "\t", " \t "};

  // The seed is fixed so that a failing round can be repeated. All choices draw from this one
  // engine, so adding or removing a pick changes every case after it.
  std::mt19937 random(67);
  // Yields an index from 0 to aCount - 1. aCount must be at least 1, because 0 - 1 wraps round to
  // the largest size_t.
  const auto pick = [&random](std::size_t aCount) {
    return std::uniform_int_distribution<std::size_t>(0, aCount - 1)(random);
  };
  const auto blank = [&]() { return QString::fromLatin1(kBlanks[pick(std::size(kBlanks))]); };
  for (int round = 0; round < 60; ++round) {
    // Rounds 0, 20 and 40 get 3000 groups, which means 2999 joins of 1 to 9 edges each. The other
    // rounds get 1 to 40 groups, and a single group yields nodes but no edge.
    const std::size_t groups = round % 20 == 0 ? 3000 : 1 + pick(40);
    QString line;
    QStringList nodeOrder;
    QHash<QString, std::pair<TZORFlowType, QString>> shaped;  // first explicit shape and label
    QStringList edges, left;
    for (std::size_t g = 0; g < groups; ++g) {
      QStringList group;
      QString opLabel;
      // Stays null for the first group. That is harmless because the edge loop below reads it only
      // when there is a left group, which means g > 0.
      const TOperator* op = nullptr;
      if (g > 0) {
        op = &kOperators[pick(std::size(kOperators))];
        opLabel = QStringLiteral("label%1").arg(pick(100));
        line += blank() + QString::fromLatin1(op->before).replace(QLatin1String("%1"), opLabel) + blank();
      }
      for (std::size_t k = 1 + pick(3); k > 0; --k) {
        if (!group.isEmpty()) line += blank() + u'&' + blank();
        const QString id = QStringLiteral("n%1").arg(pick(60));
        line += id;
        if (pick(3) == 0) {
          const TShape& shape = kShapes[pick(std::size(kShapes))];
          const QString text = QStringLiteral("Box %1").arg(pick(100));
          line += QString::fromLatin1(shape.open) + text + QString::fromLatin1(shape.close);
          // The first explicit shape wins: after "n5[Box 1]", a later "n5{Box 2}" changes nothing.
          // A bare "n5" does not count, so a shape given afterwards still applies.
          if (!shaped.contains(id)) shaped.insert(id, {shape.shape, text});
        }
        if (!nodeOrder.contains(id)) nodeOrder << id;
        // Repeats stay in the group: "n1 & n1 --> n2" is expected to give the edge n1>n2 twice.
        group << id;
      }
      // Same pair order as the reader, left side outermost, since the edge lists are compared in
      // sequence.
      for (const QString& from : left)
        for (const QString& to : group)
          edges << QStringLiteral("%1>%2:%3:%4:%5")
                       .arg(from, to, op->labelled ? opLabel : QString())
                       .arg(op->dotted)
                       .arg(static_cast<int>(op->arrow));
      // The group just written becomes the source side of the next operator, which is what makes
      // the line a chain.
      left = group;
    }
    // Nothing is added to the expected lists, because a tail must leave no node or edge behind.
    // Its ids end in a letter, so they cannot coincide with the generated n0 to n59. Round 40 is
    // both long and broken off.
    if (round % 3 == 1) line += QString::fromUtf8(kTails[pick(std::size(kTails))]);

    const auto m = Parse(QStringLiteral("flowchart LR\n") + line);
    QStringList gotNodes, gotEdges;
    for (const TZORDiagNode& n : m->Nodes()) gotNodes << n.ID;
    ASSERT_EQ(gotNodes, nodeOrder) << "round " << round;
    for (const TZORDiagNode& n : m->Nodes()) {
      const auto it = shaped.constFind(n.ID);
      EXPECT_EQ(n.HasShape, it != shaped.constEnd()) << n.ID.toStdString();
      EXPECT_EQ(n.Text, it != shaped.constEnd() ? it->second : n.ID.Text()) << n.ID.toStdString();
      if (it != shaped.constEnd()) {
        EXPECT_EQ(n.Shape, it->first) << n.ID.toStdString();
      }
    }
    for (const TZORDiagEdge& e : m->Edges())
      gotEdges << QStringLiteral("%1>%2:%3:%4:%5").arg(e.FromID, e.ToID, e.Text).arg(e.Dotted).arg(static_cast<int>(e.Arrow));
    EXPECT_EQ(gotEdges, edges) << "round " << round;
    // Holds for lines with a tail and for single groups too: the nodes of this only statement are
    // all new, so the line always contributes something.
    EXPECT_TRUE(m->Diagnostics().empty()) << "round " << round << ": " << Codes(*m).join(' ').toStdString();
  }
}

// A broken UTF-16 character anywhere in a flowchart statement makes the
// text unreadable, as before any token of the line is taken.
TEST(MermaidFlowchart, ABrokenCharacterStopsTheReadAtItsLine)
{
  // The bad character, a surrogate without its partner, comes after 501 readable edges. A reader
  // that checked only as it went along would have stored nodes by then.
  QString line = QStringLiteral("A --> B");
  for (int i = 0; i < 500; ++i) line += QStringLiteral(" --> n%1").arg(i);
  line += QChar(0xD800);
  for (const QString& text : {QStringLiteral("graph TD\nX --> Y\n") + line, QStringLiteral("block-beta\nX\n") + line}) {
    try {
      Parse(text);
      ADD_FAILURE() << "no exception";
    } catch (const EZORDiagramParseError& e) {
      EXPECT_TRUE(e.Message().startsWith("DIAGRAM_TOO_COMPLEX at line 3:")) << e.Message().toStdString();
    }
  }
  TKVNDiagramModel m;
  // Called directly, the statement reader must throw before touching the model, which the empty
  // node list confirms.
  EXPECT_THROW(TKVNMermaidParser::ParseFlowLine(m, line, 4), EZORDiagramParseError);
  EXPECT_TRUE(m.Nodes().empty());
}

TEST(MermaidStructure, CommentsTitlesBlocksAndFrontMatter)
{
  const auto m = Parse("graph TD\nA --> B %% note\n   %% only a comment\ntitle: My flow\nsubgraph One\nB --> C\nend\nA");
  EXPECT_EQ(EdgeList(*m), QStringList({"A>B", "B>C"}));
  EXPECT_EQ(m->Title(), "My flow");
  EXPECT_EQ(Codes(*m), QStringList({"MERMAID_UNSUPPORTED_STATEMENT@5", "MERMAID_UNSUPPORTED_STATEMENT@7",
                                    "MERMAID_UNRECOGNIZED_LINE@8"}));
  EXPECT_EQ(m->Diagnostics()[0].SourceText, "subgraph One");

  // Closed front matter is skipped, but for its top-level title, which a
  // title statement of the body overrides.
  const auto closed = Parse("---\nconfig:\n  title: nested\ntitle: \"X &amp; Y\"\n---\ngraph TD\nA --> B");
  EXPECT_TRUE(closed->Diagnostics().empty());
  EXPECT_EQ(closed->Title(), "X & Y");
  // The title statement also works without a colon.
  EXPECT_EQ(Parse("---\ntitle: X\n---\ngraph TD\ntitle Y\nA --> B")->Title(), "Y");
  EXPECT_TRUE(Parse("---\nconfig:\n  title: nested\n---\ngraph TD\nA --> B")->Title().isEmpty());
  // Unclosed: reported at the opening line, then read as statements, so the
  // title line sets the title and the opening --- is an unsupported line.
  const auto open = Parse("\n---\ntitle: X\ngraph TD\nA --> B");
  EXPECT_EQ(Codes(*open), QStringList({"MERMAID_UNCLOSED_FRONTMATTER@2", "MERMAID_UNSUPPORTED_STATEMENT@2"}));
  EXPECT_EQ(open->Title(), "X");
  EXPECT_EQ(open->Edges().size(), 1u);
}

// A header anywhere rules the whole text: the family's reader gets every
// body line, those before the header too, and the flowchart reader none.
TEST(MermaidStructure, FamilyHeaderRulesTheWholeText)
{
  const auto m = Parse("A --> B\nC --> D\n\n%% x\nmindmap\n  Root");
  EXPECT_EQ(m->Kind(), TZORDiagramKind::dkMindMap);
  // The three body lines become numbered nodes, the arrows being plain text. Only "  Root" is
  // indented, so it hangs under the line before the header, and the blank and comment lines take
  // no number.
  EXPECT_EQ(EdgeList(*m), QStringList({"mind_2>mind_3"}));
  EXPECT_TRUE(m->Diagnostics().empty()) << Codes(*m).join(' ').toStdString();
  // "piece" begins like the pie header but is not that word, so the text stays a flowchart.
  EXPECT_EQ(Parse("A --> B\npiece --> x")->Edges().size(), 2u);
}

// The documentation's first sequence example (mermaid-js sequence diagram
// syntax page, MIT licence) and the statement forms around it.
TEST(MermaidSequence, MessagesParticipantsAndNotes)
{
  const auto m = Parse("sequenceDiagram\n"
                       "    Alice->>John: Hello John, how are you?\n"
                       "    John-->>Alice: Great!\n"
                       "    Alice-)John: See you later!\n");
  EXPECT_EQ(m->Kind(), TZORDiagramKind::dkSequence);
  EXPECT_TRUE(m->Diagnostics().empty());
  // Participants need no declaration: sending or receiving a message adds them, in order of first
  // mention.
  ASSERT_EQ(m->Participants().size(), 2u);
  EXPECT_EQ(m->Participants()[0].ID, "Alice");
  ASSERT_EQ(m->SeqEvents().size(), 3u);
  EXPECT_EQ(m->SeqEvents()[0].Arrow, TZORSeqArrow::saFilled);
  EXPECT_FALSE(m->SeqEvents()[0].Dotted);
  EXPECT_EQ(m->SeqEvents()[0].Text, "Hello John, how are you?");
  EXPECT_EQ(m->SeqEvents()[1].Arrow, TZORSeqArrow::saFilled);
  EXPECT_TRUE(m->SeqEvents()[1].Dotted);
  // The "-)" form gives an open head, the same value that a plain "->" gives below.
  EXPECT_EQ(m->SeqEvents()[2].Arrow, TZORSeqArrow::saOpen);

  const auto s = Parse("sequenceDiagram\n"
                       "participant A as Alice\n"
                       "actor \"Big Box\"\n"
                       "A-xB: lost\n"
                       "A->B: plain\n"
                       "Note over A,C: both\n"
                       "note RIGHT OF B: side\n"
                       "loop Every minute\n"
                       "A->>B no colon\n"
                       "end\n"
                       "autonumber\n"
                       "graph TD\n"
                       "X --> Y\n");
  // A and the quoted box are declared, and B joins through its first message. The quotes are not
  // part of the id.
  ASSERT_EQ(s->Participants().size(), 3u);
  EXPECT_EQ(s->Participants()[0].Display, "Alice");
  EXPECT_EQ(s->Participants()[1].ID, "Big Box");
  EXPECT_EQ(s->Participants()[2].ID, "B");  // C of the note is not added
  ASSERT_EQ(s->SeqEvents().size(), 4u);
  EXPECT_EQ(s->SeqEvents()[0].Arrow, TZORSeqArrow::saCross);
  EXPECT_EQ(s->SeqEvents()[1].Arrow, TZORSeqArrow::saOpen);
  EXPECT_EQ(s->SeqEvents()[2].EventType, TZORSeqEventType::seNote);
  EXPECT_EQ(s->SeqEvents()[2].NotePosition, "over");
  EXPECT_EQ(s->SeqEvents()[2].ToActor, "C");
  // Keywords match in any case, and the position is stored in lower case.
  EXPECT_EQ(s->SeqEvents()[3].NotePosition, "right of");
  // The loop and its end are reported separately. The message between them is judged on its own
  // and rejected because it has no colon, which is why there are four events and not five.
  EXPECT_EQ(Codes(*s), QStringList({"MERMAID_UNSUPPORTED_STATEMENT@8", "MERMAID_UNRECOGNIZED_LINE@9",
                                    "MERMAID_UNSUPPORTED_STATEMENT@10", "MERMAID_UNSUPPORTED_STATEMENT@11"}));
  // A graph line switches the statements after it back to flowcharts.
  EXPECT_EQ(s->Kind(), TZORDiagramKind::dkFlowChart);
  // Unlike the mindmap header above, this switch is not retroactive: the sequence events already
  // read stay in the model beside the new edge.
  EXPECT_EQ(EdgeList(*s), QStringList({"X>Y"}));
}

}  // namespace
