// The PlantUML-like notation: the line filter, the family a text is read
// as, and each family's reader. Fixtures (tests/data/diagrams/*.puml) are
// short texts written for these tests; expected models are worked out by
// hand from the families' rules.

#include "import/diagram_model.h"
#include "import/plantuml_parser.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using plantuml::TFamily;

// Names the format outright, so a snippet needs no start line to be taken for this notation;
// several tests pass bare lines such as "A -> B: t". The strict flag is left out here, so a
// problem ends up in the model's diagnostics and the tests can inspect it.
std::unique_ptr<TKVNDiagramModel> PumlParse(const QString& aText)
{
  return ParseDiagram(aText, TZORDiagramFormat::dgPlantUML);
}

// Reads with automatic format choice, unlike PumlParse, so a fixture test also fails when the
// file's text is no longer recognised as this notation.
std::unique_ptr<TKVNDiagramModel> PumlFixture(const char* aName)
{
  return ParseDiagram(ReadDiagramFile(TestDataPath(QStringLiteral("diagrams/") + aName)), TZORDiagramFormat::dgAuto);
}

// Takes its argument by value because replace() edits in place. Just the pair CR LF becomes a
// slash, so a label broken with a lone LF would show up as a mismatch.
QString PumlShown(QString aText)
{
  return aText.replace(QStringLiteral("\r\n"), QStringLiteral("/"));
}

// "id=text" per node.
QStringList PumlNodes(const TKVNDiagramModel& m)
{
  // Keeps the model's own node order, which the expected lists and the numeric indexes into
  // Nodes() in the tests depend on.
  QStringList nodes;
  for (const auto& n : m.Nodes()) nodes << n.ID + "=" + PumlShown(n.Text);
  return nodes;
}

// "from>to" or "from>to:label" per edge.
QStringList PumlEdges(const TKVNDiagramModel& m)
{
  QStringList edges;
  // An empty label adds no colon, so "n1>n2" means an edge without text. Line style and heads are
  // not shown; tests that care check Dotted, Arrow and FromArrow themselves.
  for (const auto& e : m.Edges()) edges << e.FromID + ">" + e.ToID + (e.Text.isEmpty() ? "" : ":" + PumlShown(e.Text));
  return edges;
}

// "from>to text" per message, with "-" for dotted, and the head: ">" filled,
// ">>" open, "x" cross; notes as "note <position> from,to: text".
QStringList PumlEvents(const TKVNDiagramModel& m)
{
  QStringList events;
  for (const auto& e : m.SeqEvents()) {
    // Notes share the event list with messages, so their place between messages is checked too.
    // They are finished here because the head and line style below apply to messages.
    if (e.EventType == TZORSeqEventType::seNote) {
      // Both actors are printed even when the second is empty, which is why a note beside Bob
      // alone reads "note left of Bob,: one".
      events << "note " + e.NotePosition + " " + e.FromActor + "," + e.ToActor + ": " + PumlShown(e.Text);
      continue;
    }
    // Read the result with care: "A>B" is a solid filled arrow and "A->B" a dotted one, although
    // the notation itself writes a solid arrow as "->". Open heads double the sign, so dotted and
    // open together give "A->>B".
    const QString head = e.Arrow == TZORSeqArrow::saCross ? "x" : e.Arrow == TZORSeqArrow::saOpen ? ">>" : ">";
    events << e.FromActor + (e.Dotted ? "-" : "") + head + e.ToActor + " " + PumlShown(e.Text);
  }
  return events;
}

// The order is that in which the model took the participants up, declared or first mentioned, and
// the tests rely on it.
QStringList PumlParticipants(const TKVNDiagramModel& m)
{
  QStringList list;
  for (const auto& p : m.Participants()) list << p.ID + "=" + p.Display;
  return list;
}

// Serves as failure text: when a fixture that should read cleanly reports something, the codes
// tell what it was.
QStringList PumlCodes(const TKVNDiagramModel& m)
{
  QStringList codes;
  for (const auto& d : m.Diagnostics()) codes << d.Code;
  return codes;
}

// ---------------------------------------------------------------- family choice

TEST(PlantUmlDetectKind, EachRuleByOneCase)
{
  // The lines go straight to DetectKind, without the filter, so they are written as the filter
  // would leave them. One-line cases pin a single mark; the longer ones pin precedence. "A -> B:
  // hi" alone means a sequence, but a following "A --> B" without text turns the answer to
  // structure, while "A <-- B: ok" with text does not.
  const struct {
    QStringList lines;
    TFamily family;
  } cases[] = {
      {{"[Launch] happens on 2024-01-05"}, TFamily::fkChronology},
      {{"{"}, TFamily::fkData},
      {{"\"name\": \"x\""}, TFamily::fkData},
      {{"Person(u, \"User\")"}, TFamily::fkC4},
      {{"Rel(a, b, \"uses\")"}, TFamily::fkC4},
      {{"robust \"Web\" as W"}, TFamily::fkTiming},
      {{"nwdiag {"}, TFamily::fkNetwork},
      {{"Rel_Composition(a, b, c)"}, TFamily::fkRelations},
      {{"ABSTRACT CLASS Shape"}, TFamily::fkStructure},
      {{"agent Bot"}, TFamily::fkStructure},
      // "actor " is sequence evidence, not a structure keyword.
      {{"actor Bob", "database Db"}, TFamily::fkSequence},
      {{"** child"}, TFamily::fkMindMap},
      {{"-- left"}, TFamily::fkMindMap},
      {{"STOP"}, TFamily::fkActivity},
      {{":work;"}, TFamily::fkActivity},
      {{"while (more)"}, TFamily::fkActivity},
      {{"[*] --> A"}, TFamily::fkState},
      {{"state Busy"}, TFamily::fkState},
      {{"participant A"}, TFamily::fkSequence},
      {{"A -> B: hi"}, TFamily::fkSequence},
      // Sequence evidence does not stop the scan: a later mark decides.
      {{"A -> B: hi", "state X"}, TFamily::fkState},
      {{"A -> B: hi", "A --> B"}, TFamily::fkStructure},
      // A message from its receiver's side is sequence evidence as well.
      {{"A -> B: hi", "A <-- B: ok", "A <<- B: open"}, TFamily::fkSequence},
      {{"A --> B"}, TFamily::fkStructure},
      {{"A -> B"}, TFamily::fkNone},
      {{"hello"}, TFamily::fkNone},
  };
  // The table has no names, so the joined lines identify the failing case.
  for (const auto& c : cases)
    EXPECT_EQ(plantuml::DetectKind(c.lines), c.family) << c.lines.join(" | ").toStdString();
}

// Two levels of choice are checked: a specific start line beats everything, and the general one
// hands over to the marks in the lines. State diagrams have no model kind of their own, so "state
// A" is expected as a flow chart.
TEST(PlantUmlParse, StartLineChoosesTheFamilyAnywhereInTheText)
{
  // A mind-map start line below a uml one still wins over the lines' marks.
  const auto m = PumlParse("@startuml\n@startmindmap\n* Root\n** Child\n@endmindmap");
  EXPECT_EQ(m->Kind(), TZORDiagramKind::dkMindMap);
  EXPECT_EQ(PumlNodes(*m), QStringList({"mind_1=Root", "mind_2=Child"}));
  // A plain uml start line leaves the choice to the lines.
  EXPECT_EQ(PumlParse("@startuml\nstate A\n@enduml")->Kind(), TZORDiagramKind::dkFlowChart);
}

TEST(PlantUmlParse, FilterDropsDirectivesAndTakesTheLastTitle)
{
  // The commented arrow is the sharpest probe here: if the filter let it through, a second event
  // "Alice>Bob no" would appear. The upper-case TITLE shows that directives match in any case, and
  // its quotes are not part of the title.
  const auto m = PumlParse("@startuml\ntitle First\n' Alice -> Bob: no\n!include x\nskinparam a b\n"
                           "hide footbox\nautonumber\nheader h\nTITLE \"Second\"\nAlice -> Bob: yes\n@enduml");
  EXPECT_EQ(m->Title(), "Second");
  EXPECT_EQ(PumlEvents(*m), QStringList({"Alice>Bob yes"}));
  // Dropped lines are not reported, and the one remaining message is enough to detect a sequence
  // without the fallback warning.
  EXPECT_TRUE(m->Diagnostics().empty());
}

TEST(PlantUmlParse, UndetectedKindWarnsAndReadsASequence)
{
  // An arrow without a colon and text fits no family, the same input that gives fkNone in the
  // detection table, so the reader falls back to a sequence and says so.
  const auto m = PumlParse("@startuml\nA -> B\n@enduml");
  EXPECT_EQ(m->Kind(), TZORDiagramKind::dkSequence);
  // Must stop the test here, since front() on an empty list is undefined.
  ASSERT_FALSE(m->Diagnostics().empty());
  const TZORDiagramDiagnostic& d = m->Diagnostics().front();
  EXPECT_EQ(d.Code, "PLANTUML_KIND_FALLBACK");
  EXPECT_EQ(d.Severity, TZORDiagramDiagnosticSeverity::dsWarning);
  EXPECT_EQ(d.Line, 0);
  // The third argument turns on strict reading, where the same warning is raised as an exception.
  // ADD_FAILURE is reached just when nothing was thrown, and the message is the code, a colon and
  // the diagnostic's text.
  try {
    ParseDiagram("@startuml\nA -> B\n@enduml", TZORDiagramFormat::dgPlantUML, true);
    ADD_FAILURE() << "strict parse did not raise";
  } catch (const EZORDiagramParseError& e) {
    EXPECT_EQ(e.Message(), "PLANTUML_KIND_FALLBACK: Diagram kind was not detected; sequence parsing was used as "
                           "fallback.");
  }
}

// ---------------------------------------------------------------- sequence

TEST(PlantUmlSequence, Fixture)
{
  const auto m = PumlFixture("sequence.puml");
  EXPECT_EQ(m->Kind(), TZORDiagramKind::dkSequence);
  EXPECT_EQ(m->Title(), "Login");
  EXPECT_TRUE(m->Diagnostics().empty()) << PumlCodes(*m).join(' ').toStdString();
  // Shop stands first although Clerk sends the first message, and it shows its long name while
  // events refer to it by its ID.
  EXPECT_EQ(PumlParticipants(*m), QStringList({"Shop=Web Shop", "Clerk=Clerk"}));
  // Covers four message styles in one text: solid, dotted, open and cross. The note spans two
  // actors and two lines; the slash marks the line break inside its text.
  EXPECT_EQ(PumlEvents(*m), QStringList({"Clerk>Shop Log in", "Shop->Clerk Welcome", "Shop>>Clerk Your cart",
                                         "ClerkxShop Cancel", "note over Shop,Clerk: Two lines/of text"}));
}

TEST(PlantUmlSequence, MessageForms)
{
  // The last four message rows before the textless one fix two rules. A left-pointing arrow is
  // stored with its ends swapped, so "B <- A: t" gives "A>B t", and the cross or open head moves
  // with it. A trailing "o" is accepted but leaves no trace: "A -->o B" reads like "A --> B".
  const struct {
    const char* line;
    const char* event;  // empty: no message
  } cases[] = {
      {"A -> B: t", "A>B t"},
      {"A-->>B : t", "A->>B t"},
      {"A ->x B: t", "AxB t"},
      {"A -->o B: t", "A->B t"},
      {"\"Big A\" ->> B.c: a<br>b", "Big A>>B.c a/b"},
      {"B <- A: t", "A>B t"},
      {"B <<-- A: t", "A->>B t"},
      {"B x<- A: t", "AxB t"},
      {"A -> B", ""},
  };
  for (const auto& c : cases) {
    // The participant line settles the family as a sequence, so the row "A -> B" tests the
    // sequence reader itself and not the fallback. It adds no event, leaving the list to the row's
    // own message.
    const auto m = PumlParse(QStringLiteral("participant A\n") + c.line);
    // An empty expectation must become an empty list; a list holding one empty string would not
    // compare equal to a text without messages.
    const QStringList expected = *c.event ? QStringList({c.event}) : QStringList();
    EXPECT_EQ(PumlEvents(*m), expected) << c.line;
  }
}

// The first example of the notation's sequence page, re-typed: its last
// message is written from the receiver's side and must not turn the text
// into a class diagram.
TEST(PlantUmlSequence, ReversedArrowsStayASequence)
{
  const auto m = PumlParse("@startuml\nAlice -> Bob: Authentication Request\nBob --> Alice: Authentication Response\n"
                           "Alice -> Bob: Another authentication Request\nAlice <-- Bob: Another authentication "
                           "Response\n@enduml");
  EXPECT_EQ(m->Kind(), TZORDiagramKind::dkSequence);
  // A class reading would have put Alice and Bob into the nodes, so an empty node list rules that
  // out directly.
  EXPECT_TRUE(m->Nodes().empty());
  EXPECT_EQ(m->SeqEvents().size(), 4u);
  // The written "Alice <-- Bob" comes out with Bob as sender; the single "-" before the head says
  // it is dotted.
  EXPECT_EQ(PumlEvents(*m).last(), "Bob->Alice Another authentication Response");
}

TEST(PlantUmlSequence, ParticipantsAndNotes)
{
  // The colour after the alias is ignored. Carol is declared nowhere and joins through the
  // message, after the declared two. The last note has no text on its line and is never ended, so
  // it must leave no event behind.
  const auto m = PumlParse("participant \"Long Name\" as L #red\nactor Bob\nL -> Carol: hi\n"
                           "note left of Bob: one\nnote right of L, Carol: two\nnote over Bob\nnever closed");
  EXPECT_EQ(PumlParticipants(*m), QStringList({"L=Long Name", "Bob=Bob", "Carol=Carol"}));
  EXPECT_EQ(PumlEvents(*m), QStringList({"L>Carol hi", "note left of Bob,: one", "note right of L,Carol: two"}));
  // Only the first actor of a note becomes a participant.
  const auto n = PumlParse("participant A\nnote over X, Y\nline\nend note");
  EXPECT_EQ(PumlParticipants(*n), QStringList({"A=A", "X=X"}));
}

// ---------------------------------------------------------------- activity

TEST(PlantUmlActivity, Fixture)
{
  const auto m = PumlFixture("activity.puml");
  EXPECT_EQ(m->Kind(), TZORDiagramKind::dkFlowChart);
  EXPECT_EQ(m->Direction(), TZORFlowDirection::fdTopDown);
  // Start and stop take numbers like the other steps but have no text, so the first action is n2.
  EXPECT_EQ(PumlNodes(*m), QStringList({"n1=", "n2=Read label", "n3=Printer ready?", "n4=Print", "n5=Queue",
                                        "n6=More copies?", "n7=Print copy", "n8="}));
  EXPECT_EQ(m->Nodes()[0].Shape, TZORFlowType::ftStart);
  EXPECT_EQ(m->Nodes()[2].Shape, TZORFlowType::ftDecision);
  EXPECT_EQ(m->Nodes()[7].Shape, TZORFlowType::ftEnd);
  // At the join after the branches, the edge from the else branch (n5) comes before the one from
  // the then branch (n4). The loop shows as n7>n6 back to its condition, which is left through the
  // "no" edge.
  EXPECT_EQ(PumlEdges(*m), QStringList({"n1>n2", "n2>n3", "n3>n4:yes", "n3>n5:no", "n5>n6", "n4>n6", "n6>n7:yes",
                                        "n7>n6", "n6>n8:no"}));
}

TEST(PlantUmlActivity, BranchesWithoutElseAndStrayBlockEnds)
{
  // Without an else, endif leaves two open ends, the branch's last step n4 and the condition n3,
  // and both lead to the next step n5. The later else and endwhile belong to no open block and
  // change nothing, so n5 goes on to n6. Actions may also close with "]" or "|".
  const auto m = PumlParse("start\n:a;\nif (ok?) then (yes)\n:b;\nendif\n:c]\nelse\nendwhile\n:d|\nstop");
  EXPECT_EQ(PumlEdges(*m), QStringList({"n1>n2", "n2>n3", "n3>n4:yes", "n4>n5", "n3>n5", "n5>n6", "n6>n7"}));
  // A second start empties what was pending without connecting it.
  const auto s = PumlParse("start\n:a;\nstart\n:b;");
  EXPECT_EQ(PumlEdges(*s), QStringList({"n1>n2", "n3>n4"}));
}

// ---------------------------------------------------------------- state

TEST(PlantUmlState, FixtureSharesThePseudoStates)
{
  const auto m = PumlFixture("state.puml");
  // Waiting comes first because it is met with its long text before any transition uses it; the
  // transitions then refer to the same node by its ID.
  EXPECT_EQ(PumlNodes(*m), QStringList({"Waiting=Waiting for paper", "__start__=", "Idle=Idle", "__end__="}));
  EXPECT_EQ(PumlEdges(*m), QStringList({"__start__>Idle", "Idle>Waiting:out of paper", "Waiting>Idle:refilled",
                                        "Idle>__end__"}));
  // The same mark means two nodes: left of an arrow it is the start, right of it the end. Each is
  // created once, so two transitions from it and two into it still give one __start__ and one
  // __end__. The closing brace of C adds nothing.
  const auto two = PumlParse("[*] -> A\n[*] --> B\nA --> [*]\nB -> [*]\nstate C {\n}");
  EXPECT_EQ(PumlNodes(*two), QStringList({"__start__=", "A=A", "B=B", "__end__=", "C=C"}));
  EXPECT_EQ(two->Nodes()[0].Shape, TZORFlowType::ftStart);
  // An ordinary state gets no explicit shape, in contrast to the pseudo states; index 4 is C.
  EXPECT_FALSE(two->Nodes()[4].HasShape);
}

// ---------------------------------------------------------------- structure

TEST(PlantUmlStructure, Fixture)
{
  const auto m = PumlFixture("class.puml");
  EXPECT_EQ(m->Direction(), TZORFlowDirection::fdLeftRight);
  EXPECT_EQ(PumlNodes(*m), QStringList({"Item=Item", "TextItem=Text item", "Printable=Printable", "Sheet=Sheet"}));
  EXPECT_EQ(m->Nodes()[2].Shape, TZORFlowType::ftEllipse);
  EXPECT_EQ(PumlEdges(*m), QStringList({"Item>TextItem", "Item>Printable:prints", "Sheet>Item"}));
  const auto& e = m->Edges();
  // The triangle sits at the Item end, so it is stored as FromArrow and the edge still runs
  // Item>TextItem. Structure edges are not swapped by a left-pointing head, unlike sequence
  // messages.
  EXPECT_EQ(e[0].FromArrow, TZORDiagEdgeArrow::eaArrow);
  EXPECT_EQ(e[0].Arrow, TZORDiagEdgeArrow::eaNone);
  EXPECT_TRUE(e[1].Dotted);
  EXPECT_EQ(e[1].Arrow, TZORDiagEdgeArrow::eaArrow);
  EXPECT_EQ(e[2].FromArrow, TZORDiagEdgeArrow::eaFillRhombus);
}

TEST(PlantUmlStructure, OperatorDecorations)
{
  // Each side of the operator is decoded on its own, and dots in place of dashes set the dotted
  // style. The triangle and the plain head both map to eaArrow, so "<|--" and "<.." differ just in
  // the line style.
  const struct {
    const char* op;
    TZORDiagEdgeArrow from, to;
    bool dotted;
  } cases[] = {
      {"<|--", TZORDiagEdgeArrow::eaArrow, TZORDiagEdgeArrow::eaNone, false},
      {"..|>", TZORDiagEdgeArrow::eaNone, TZORDiagEdgeArrow::eaArrow, true},
      {"--*", TZORDiagEdgeArrow::eaNone, TZORDiagEdgeArrow::eaFillRhombus, false},
      {"o--", TZORDiagEdgeArrow::eaRhombus, TZORDiagEdgeArrow::eaNone, false},
      {"--o", TZORDiagEdgeArrow::eaNone, TZORDiagEdgeArrow::eaRhombus, false},
      {"<..", TZORDiagEdgeArrow::eaArrow, TZORDiagEdgeArrow::eaNone, true},
      {"--", TZORDiagEdgeArrow::eaNone, TZORDiagEdgeArrow::eaNone, false},
  };
  for (const auto& c : cases) {
    // The class line makes this a structure text whatever the operator is, so each row reaches the
    // same reader.
    const auto m = PumlParse(QStringLiteral("class A\nA %1 B").arg(QLatin1String(c.op)));
    // The following checks index the first edge, so a missing one has to end the test.
    ASSERT_EQ(m->Edges().size(), 1u) << c.op;
    EXPECT_EQ(m->Edges()[0].FromArrow, c.from) << c.op;
    EXPECT_EQ(m->Edges()[0].Arrow, c.to) << c.op;
    EXPECT_EQ(m->Edges()[0].Dotted, c.dotted) << c.op;
  }
}

TEST(PlantUmlStructure, DeclarationsAndDirection)
{
  // Names may be quoted, bracketed or in parentheses, and the marks are not part of the ID.
  // "(Login)" in the relation finds the declared use case again, while "[User]" is new and is
  // added last by the relation.
  const auto m = PumlParse("top to bottom direction\nclass \"Long Name\" as LN {\n}\nclass [Bracketed]\n"
                           "component [Web Server] as WS\nusecase (Login)\ndatabase Db\nnode N\n"
                           "[User] --> (Login) : starts\nleft to right direction\ntop to bottom direction");
  EXPECT_EQ(PumlNodes(*m), QStringList({"LN=Long Name", "Bracketed=Bracketed", "WS=Web Server", "Login=Login",
                                        "Db=Db", "N=N", "User=User"}));
  EXPECT_EQ(m->Nodes()[3].Shape, TZORFlowType::ftEllipse);
  EXPECT_EQ(m->Nodes()[4].Shape, TZORFlowType::ftDatabase);
  EXPECT_EQ(m->Nodes()[5].Shape, TZORFlowType::ftPredefined);
  EXPECT_EQ(PumlEdges(*m), QStringList({"User>Login:starts"}));
  // The left-to-right line in the middle must not stay in force once another direction line
  // follows it.
  EXPECT_EQ(m->Direction(), TZORFlowDirection::fdTopDown);
}

TEST(PlantUmlRelations, Fixture)
{
  const auto m = PumlFixture("relations.puml");
  EXPECT_EQ(PumlNodes(*m), QStringList({"Sheet=Sheet", "Item=Item", "Layer=Layer", "Printable=Printable"}));
  EXPECT_EQ(PumlEdges(*m), QStringList({"Sheet>Item:holds", "Item>Layer:on", "Item>Printable:is"}));
  const auto& e = m->Edges();
  // This edge has a mark at both ends, so the two arrow fields have to be filled independently of
  // each other.
  EXPECT_EQ(e[0].FromArrow, TZORDiagEdgeArrow::eaFillRhombus);
  EXPECT_EQ(e[0].Arrow, TZORDiagEdgeArrow::eaArrow);
  EXPECT_FALSE(e[0].Dotted);
  EXPECT_EQ(e[1].Arrow, TZORDiagEdgeArrow::eaNone);
  EXPECT_TRUE(e[2].Dotted);
}

TEST(PlantUmlC4, FixtureGoesThroughTheSharedReader)
{
  const auto m = PumlFixture("c4.puml");
  EXPECT_EQ(m->Direction(), TZORFlowDirection::fdLeftRight);
  // IDs are the names given in the text here, not running numbers, and the edges below use those
  // same names.
  EXPECT_EQ(PumlNodes(*m), QStringList({"clerk=Clerk", "designer=Label designer", "store=Label store"}));
  EXPECT_EQ(m->Nodes()[0].Shape, TZORFlowType::ftEllipse);
  EXPECT_EQ(m->Nodes()[2].Shape, TZORFlowType::ftDatabase);
  EXPECT_EQ(PumlEdges(*m), QStringList({"clerk>designer:Designs labels", "designer>store:Saves"}));
}

// ---------------------------------------------------------------- mind maps

TEST(PlantUmlMindMap, FixtureSidesColoursAndMarkup)
{
  const auto m = PumlFixture("mindmap.puml");
  EXPECT_EQ(m->Kind(), TZORDiagramKind::dkMindMap);
  // IDs count from 1 in reading order while the checks below index from 0, so n[3] is mind_4,
  // Layers.
  EXPECT_EQ(PumlNodes(*m), QStringList({"mind_1=Label", "mind_2=Items", "mind_3=Text", "mind_4=Layers",
                                        "mind_5=Printing", "mind_6=Sheets"}));
  EXPECT_EQ(PumlEdges(*m), QStringList({"mind_1>mind_2", "mind_2>mind_3", "mind_1>mind_4", "mind_1>mind_5",
                                        "mind_5>mind_6"}));
  const auto& n = m->Nodes();
  EXPECT_EQ(n[0].Shape, TZORFlowType::ftEllipse);
  // Side is 0 for the root, 1 for the right and -1 for the left. Sheets at index 5 has the same
  // side as its parent Printing.
  EXPECT_EQ(n[0].Side, 0);
  EXPECT_EQ(n[1].Side, 1);
  EXPECT_EQ(n[4].Side, -1);
  EXPECT_EQ(n[5].Side, -1);
  // The depth-1 style colours the second level; a bracket colour wins.
  EXPECT_TRUE(n[1].HasBackColor);
  // Colours are stored with the alpha byte first, so an opaque six-digit colour gets FF in front.
  EXPECT_EQ(n[1].BackColor, 0xFFFFCC00u);
  EXPECT_EQ(n[3].BackColor, 0xFF00FF00u);
  EXPECT_TRUE(n[4].HasBackColor);
  EXPECT_FALSE(n[0].HasBackColor);
  EXPECT_FALSE(n[2].HasBackColor);
}

TEST(PlantUmlMindMap, LinesAndStyleRules)
{
  // Selector and colour on one line set nothing; the default colour serves
  // every depth without its own.
  const auto m = PumlParse("@startmindmap\n<style>\n:depth(0) { BackgroundColor red }\nnode {\nBackgroundColor "
                           "#0000FF\n}\n</style>\n* R\n**_ Under\nleft side\n-- L\n*** <&x><i>Task</i> <<t>>\n"
                           "** <b></b>\n@endmindmap");
  EXPECT_EQ(PumlNodes(*m), QStringList({"mind_1=R", "mind_2=Under", "mind_3=L", "mind_4=Task"}));
  // The *** line hangs from Under, the last ** line, although "-- L" at the same depth stands
  // between them. The line with nothing but an empty tag pair leaves no text and so no node.
  EXPECT_EQ(PumlEdges(*m), QStringList({"mind_1>mind_2", "mind_1>mind_3", "mind_2>mind_4"}));
  EXPECT_EQ(m->Nodes()[1].BackColor, 0xFF0000FFu);
  // The root turning out blue proves that the one-line depth(0) rule was ignored; had it counted,
  // the root would be red.
  EXPECT_EQ(m->Nodes()[0].BackColor, 0xFF0000FFu);
}

}  // namespace
