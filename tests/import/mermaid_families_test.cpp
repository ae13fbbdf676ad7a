// The Mermaid-like families a header line selects: one fixture text per
// family read whole (tests/data/diagrams), then the rules of each family
// case by case. Expected models are worked out by hand from the families'
// rules; the state, ER, git and journey fixtures are the Mermaid
// documentation's own examples (mermaid-js, MIT licence).

#include "import/c4_parser.h"
#include "import/diagram_layout.h"
#include "import/diagram_model.h"
#include "items/geometry/flow.h"
#include "support/test_data.h"
#include "support/test_document.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// The third argument of ParseDiagram is left out, so a bad entry is recorded as a diagnostic and
// the rest of the text is still read. QuadrantPointsAtTheBorders passes true there to get an
// exception instead. The returned pointer owns the model, so a caller must hold it, or use it
// within one full expression.
std::unique_ptr<TKVNDiagramModel> FamilyParse(const QString& aText)
{
  return ParseDiagram(aText, TZORDiagramFormat::dgMermaid);
}

// Reads a fixture with dgAuto rather than dgMermaid, so every test that uses it also checks that
// the format is recognised from the text itself.
std::unique_ptr<TKVNDiagramModel> FamilyFixture(const char* aName)
{
  return ParseDiagram(ReadDiagramFile(TestDataPath(QStringLiteral("diagrams/") + aName)), TZORDiagramFormat::dgAuto);
}

// Takes its text by value because replace changes the string in place. Only a CR LF pair becomes a
// slash: a lone line feed would stay and make the comparison fail. A slash that belongs to the
// text looks the same as a break, so expected texts should not rely on telling the two apart.
QString FamilyShown(QString aText)
{
  return aText.replace(QStringLiteral("\r\n"), QStringLiteral("/"));
}

// "id=text" per node, line breaks shown as "/".
QStringList FamilyNodes(const TKVNDiagramModel& m)
{
  // The list keeps the order of the model, so comparing it also checks the order in which the
  // reader made the nodes. Shapes and sides are not shown here and need checks of their own.
  QStringList nodes;
  for (const auto& n : m.Nodes()) nodes << n.ID + "=" + FamilyShown(n.Text);
  return nodes;
}

// "from>to" or "from>to:label" per edge.
QStringList FamilyEdges(const TKVNDiagramModel& m)
{
  // Edges are listed in model order and by node ID, not by shown text. Arrowheads and dotted lines
  // do not appear in the string, so a test that cares about them must look at the edge itself.
  QStringList edges;
  for (const auto& e : m.Edges())
    edges << e.FromID + ">" + e.ToID + (e.Text.isEmpty() ? "" : ":" + FamilyShown(e.Text));
  return edges;
}

// Returns a reference into the model, so the model must outlive its use. Calling it on a
// temporary, as in FamilyNode(*FamilyFixture(...), ...).Shape, works because the temporary lives
// to the end of the full expression and only the shape is taken out.
const TZORDiagNode& FamilyNode(const TKVNDiagramModel& m, const char* aID)
{
  const std::int32_t i = m.NodeIndexOf(QString::fromUtf8(aID));
  EXPECT_GE(i, 0) << aID;
  // A missing ID has already been recorded as a failure above. The static empty node gives the
  // caller a reference that stays valid, so the test goes on to its other checks instead of
  // indexing with -1.
  static const TZORDiagNode none;
  return i >= 0 ? m.Nodes()[static_cast<std::size_t>(i)] : none;
}

// Gives each diagnostic as code@line, with lines counted from 1 over the whole text including the
// header: a bad entry right below a one-line header shows as @2.
QStringList FamilyCodes(const TKVNDiagramModel& m)
{
  QStringList codes;
  for (const auto& d : m.Diagnostics()) codes << QStringLiteral("%1@%2").arg(d.Code).arg(d.Line);
  return codes;
}

using FamKind = TZORDiagramKind;
using FamDir = TZORFlowDirection;
using FamShape = TZORFlowType;
using FamArrow = TZORDiagEdgeArrow;

// ---------------------------------------------------------------- one fixture per family

TEST(MermaidFamilies, EveryFixtureReadsToItsModel)
{
  // Generated IDs follow different counters, which the expected lists pin down. Timeline and
  // journey count sections and entries together (timeline_section_4 follows timeline_event_3), and
  // git counts commits and merges together. Gantt counts sections and tasks apart, so
  // gantt_section_2 is followed by gantt_task_3. A kanban entry without an ID is numbered by its
  // place among all nodes, as in kanban_4.
  const struct {
    const char* file;
    FamKind kind;
    FamDir direction;
    const char* title;
    // Order matters in both lists. Nodes come in order of first mention: in the state fixture
    // __end__ stands before Moving because the edge Still>__end__ is read first. In the Gantt
    // fixture the last task is b2 and says "after a1 b2", yet it gets one edge, from a1, since a
    // task is not linked to itself.
    QStringList nodes, edges;
  } cases[] = {
      {"state.mmd",
       FamKind::dkFlowChart,
       FamDir::fdTopDown,
       "",
       {"__start__=", "Still=Still", "__end__=", "Moving=Moving", "Crash=Crash"},
       {"__start__>Still", "Still>__end__", "Still>Moving", "Moving>Still", "Moving>Crash", "Crash>__end__"}},
      {"class.mmd",
       FamKind::dkFlowChart,
       FamDir::fdTopDown,
       "",
       {"Animal=Animal", "Swimmer=Swimmer", "Habitat=Habitat", "Duck=Duck", "Fish=Fish", "Zoo=Zoo"},
       {"Animal>Duck", "Animal>Fish", "Duck>Swimmer:can", "Zoo>Animal:houses", "Animal>Habitat"}},
      {"mindmap.mmd",
       FamKind::dkMindMap,
       FamDir::fdLeftRight,
       "",
       {"mind_1=Label printing", "mind_2=Design", "mind_3=Layers", "mind_4=Bound data", "mind_5=Output", "mind_6=PDF",
        "mind_7=Printer", "mind_8=Second root"},
       {"mind_1>mind_2", "mind_2>mind_3", "mind_2>mind_4", "mind_1>mind_5", "mind_5>mind_6", "mind_5>mind_7"}},
      {"er.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "",
       {"CUSTOMER=CUSTOMER", "ORDER=ORDER", "LINE-ITEM=LINE-ITEM", "DELIVERY-ADDRESS=DELIVERY-ADDRESS"},
       {"CUSTOMER>ORDER:places  [||--o{]", "ORDER>LINE-ITEM:contains  [||--|{]",
        "CUSTOMER>DELIVERY-ADDRESS:uses  [}|..|{]"}},
      {"requirement.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "",
       {"print_speed=Print 50 labels a minute", "fits_roll=Fits a 100 mm roll", "label_printer=label_printer"},
       {"label_printer>print_speed:satisfies", "fits_roll>print_speed:traces"}},
      {"git.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "",
       {"git_commit_1=Commit 1", "git_commit_2=Commit 2", "git_commit_3=Commit 3", "git_commit_4=Commit 4",
        "git_merge_5=Merge develop", "git_commit_6=Commit 6", "git_commit_7=Commit 7"},
       {"git_commit_1>git_commit_2:main", "git_commit_2>git_commit_3:develop", "git_commit_3>git_commit_4:develop",
        "git_commit_2>git_merge_5:main", "git_commit_4>git_merge_5:develop", "git_merge_5>git_commit_6:main",
        "git_commit_6>git_commit_7:main"}},
      {"timeline.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "Label printer history",
       {"timeline_section_1=Early days", "timeline_event_2=1970/Thermal printers",
        "timeline_event_3=1985/Barcode labels : Shipping labels", "timeline_section_4=Today",
        "timeline_event_5=2020/Colour labels", "timeline_event_6=RFID inlays"},
       {"timeline_section_1>timeline_event_2", "timeline_event_2>timeline_event_3",
        "timeline_section_4>timeline_event_5", "timeline_event_5>timeline_event_6"}},
      {"journey.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "My working day",
       {"journey_section_1=Go to work", "journey_task_2=Make tea/Score: 5/Me", "journey_task_3=Go upstairs/Score: 3/Me",
        "journey_task_4=Do work/Score: 1/Me, Cat", "journey_section_5=Go home",
        "journey_task_6=Go downstairs/Score: 5/Me", "journey_task_7=Sit down/Score: 5/Me"},
       {"journey_section_1>journey_task_2", "journey_task_2>journey_task_3", "journey_task_3>journey_task_4",
        "journey_section_5>journey_task_6", "journey_task_6>journey_task_7"}},
      {"c4.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "System context of the label shop",
       {"customer=Customer", "shop=Label shop", "stock=Stock database", "dc=Data centre"},
       {"customer>shop:Orders labels", "shop>stock:reads"}},
      {"pie.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "Labels printed",
       {"pie_root=Labels printed", "pie_slice_1=Shipping/42.5", "pie_slice_2=Price tags/30",
        "pie_slice_3=Barcodes/17,5"},
       {"pie_root>pie_slice_1:42.5", "pie_root>pie_slice_2:30", "pie_root>pie_slice_3:17,5"}},
      {"sankey.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "",
       {"sankey_Paper=Paper", "sankey_Labels=Labels", "sankey_Waste, trimmed=Waste, trimmed", "sankey_Shipped=Shipped"},
       {"sankey_Paper>sankey_Labels:120", "sankey_Paper>sankey_Waste, trimmed:8",
        "sankey_Labels>sankey_Shipped:110.5"}},
      {"packet.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "Label record",
       {"packet_field_1=0-15/Item id", "packet_field_2=16-31/Layer", "packet_field_3=+8/Flags",
        "packet_field_4=32/Visible"},
       {"packet_field_1>packet_field_2", "packet_field_2>packet_field_3", "packet_field_3>packet_field_4"}},
      {"kanban.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "",
       {"Todo=Todo", "kanban_2=Write the manual", "docs=Draw the icons", "kanban_4=In progress", "id6=Fix the preview",
        "id9=Ready", "id8=Check margins/assigned: 'ana'/ priority: 'High'", "id12=Cannot reproduce"},
       {"Todo>kanban_2", "Todo>docs", "kanban_4>id6", "id9>id8", "id12>id6"}},
      {"architecture.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "",
       {"api=API", "db=Database", "disk1=Storage", "server=Server", "web=Internet", "hub="},
       {"api>db:contains", "api>disk1:contains", "api>server:contains", "db>server", "disk1>server", "web>server"}},
      {"treemap.mmd",
       FamKind::dkMindMap,
       FamDir::fdLeftRight,
       "",
       {"treemap_1=Stock", "treemap_2=Rolls", "treemap_3=Thermal/120", "treemap_4=Laser/80", "treemap_5=Ribbons/40",
        "treemap_6=Orders"},
       {"treemap_1>treemap_2", "treemap_2>treemap_3", "treemap_2>treemap_4", "treemap_1>treemap_5"}},
      {"block.mmd", FamKind::dkFlowChart, FamDir::fdLeftRight, "", {"a=Design", "b=Preview", "c=Print?"}, {"a>b"}},
      {"quadrant.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "Label kinds",
       {"quadrant_x-axis=Low volume --> High volume", "quadrant_y-axis=Low price --> High price", "quadrant_1=Grow",
        "quadrant_3=Drop", "quadrant_point_1=Shipping/[0.8, 0.9]", "quadrant_2=Quadrant 2",
        "quadrant_point_2=Gift tags/[0.3, 0.6]", "quadrant_point_3=Name badges/[0.5, 0.5]",
        "quadrant_point_4=Samples/[0.2, 0.1]"},
       {"quadrant_1>quadrant_point_1", "quadrant_2>quadrant_point_2", "quadrant_1>quadrant_point_3",
        "quadrant_3>quadrant_point_4"}},
      {"xychart.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "Labels per month",
       {"xy_root=Labels per month", "xy_x-axis=x-axis/[jan, feb, mar]", "xy_y-axis=y-axis/\"Labels\" 0 --> 500",
        "xy_series_1=bar/[120, 300, 410]", "xy_series_2=Target/[200, 250, 300]"},
       {"xy_root>xy_x-axis", "xy_root>xy_y-axis", "xy_root>xy_series_1:bar", "xy_root>xy_series_2:line"}},
      // The title comes from the front matter and names the root.
      {"radar.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "Grades",
       {"radar_root=Grades", "radar_axis_m=Math", "radar_axis_s=Science", "radar_axis_e=English",
        "radar_axis_h=History", "radar_axis_g=Geography", "radar_axis_a=Art",
        "radar_curve_a=Alice/{85, 90, 80, 70, 75, 90}", "radar_curve_b=Bob/{70, 75, 85, 80, 90, 85}",
        "radar_limit_1=max: 100", "radar_limit_2=min: 0"},
       {"radar_root>radar_axis_m", "radar_root>radar_axis_s", "radar_root>radar_axis_e", "radar_root>radar_axis_h",
        "radar_root>radar_axis_g", "radar_root>radar_axis_a", "radar_root>radar_curve_a:curve",
        "radar_root>radar_curve_b:curve", "radar_root>radar_limit_1", "radar_root>radar_limit_2"}},
      // "set A label: Alpha" is not this notation's set statement.
      {"venn.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "Printers we support",
       {"venn_set_thermal=Thermal", "venn_set_laser=laser", "venn_union_1=Both", "venn_union_2=Union laser,inkjet",
        "venn_set_inkjet=inkjet"},
       {"venn_set_thermal>venn_union_1", "venn_set_laser>venn_union_1", "venn_set_laser>venn_union_2",
        "venn_set_inkjet>venn_union_2"}},
      {"ishikawa.mmd",
       FamKind::dkIshikawa,
       FamDir::fdLeftRight,
       "Smudged labels",
       {"ishikawa_1=Smudged labels", "ishikawa_2=Printer", "ishikawa_3=Dirty head", "ishikawa_4=Wrong speed",
        "ishikawa_5=Ribbon", "ishikawa_6=Too old", "ishikawa_7=Stored warm", "ishikawa_8=Paper", "ishikawa_9=Operator",
        "ishikawa_10=Not trained"},
       {"ishikawa_1>ishikawa_2", "ishikawa_2>ishikawa_3", "ishikawa_2>ishikawa_4", "ishikawa_1>ishikawa_5",
        "ishikawa_5>ishikawa_6", "ishikawa_6>ishikawa_7", "ishikawa_1>ishikawa_8", "ishikawa_1>ishikawa_9",
        "ishikawa_9>ishikawa_10"}},
      // Quoted entries lose their quotes; box-drawing characters indent.
      {"treeview.mmd",
       FamKind::dkMindMap,
       FamDir::fdLeftRight,
       "Project",
       {"treeview_1=.", "treeview_2=src", "treeview_3=main.cpp", "treeview_4=my notes.txt", "treeview_5=docs",
        "treeview_6=guide.md"},
       {"treeview_1>treeview_2", "treeview_2>treeview_3", "treeview_2>treeview_4", "treeview_1>treeview_5",
        "treeview_5>treeview_6"}},
      {"gantt.mmd",
       FamKind::dkFlowChart,
       FamDir::fdLeftRight,
       "A Gantt Diagram",
       {"gantt_section_1=Section", "gantt_task_1=A task/a1, 2014-01-01, 30d", "gantt_task_2=Another task/after a1, 20d",
        "gantt_section_2=Another", "gantt_task_3=Task in Another/2014-01-12, 12d",
        "gantt_task_4=another task/crit, b2, after a1 b2, 24d"},
       {"gantt_section_1>gantt_task_1", "gantt_section_1>gantt_task_2", "gantt_task_1>gantt_task_2:after",
        "gantt_section_2>gantt_task_3", "gantt_section_2>gantt_task_4", "gantt_task_1>gantt_task_4:after"}},
  };
  for (const auto& c : cases) {
    // The cases share one loop, so without the trace a failed expectation would not tell which
    // fixture it belongs to.
    SCOPED_TRACE(c.file);
    const auto m = FamilyFixture(c.file);
    // A fixture must be read without a single complaint. On failure the message lists the codes
    // and lines, which is quicker to follow than the node lists below.
    EXPECT_TRUE(m->Diagnostics().empty()) << FamilyCodes(*m).join(' ').toStdString();
    EXPECT_EQ(m->Kind(), c.kind);
    EXPECT_EQ(m->Direction(), c.direction);
    EXPECT_EQ(m->Title(), QString::fromUtf8(c.title));
    EXPECT_EQ(FamilyNodes(*m), c.nodes);
    EXPECT_EQ(FamilyEdges(*m), c.edges);
    // None of these families fills the participant list, so an entry here would mean that a text
    // went to the wrong reader.
    EXPECT_TRUE(m->Participants().empty());
  }
}

// ---------------------------------------------------------------- state, class, mind map

TEST(MermaidFamilies, StateDiagramRules)
{
  // The marker [*] depends on its side of the arrow: on the left it is the start, on the right the
  // end. The description of Idle comes after its edges and must still replace its text. The note
  // and the fork line must leave no node behind, and the single-dash arrow in the last line has to
  // work like the double one.
  const auto m = FamilyParse(
      "stateDiagram\n"
      "[*] --> Idle\n"
      "Idle --> Busy : go <br> now\n"
      "Idle : Waiting\n"
      "state \"Long name\" as L {\n"
      "  [*] --> L\n"
      "}\n"
      "note right of Idle : ignored\n"
      "state fork_state <<fork>>\n"
      "Busy -> [*]\n");
  // L stands before __end__ because its state line is read before the last transition. Its text is
  // the quoted name, while its ID is the alias after "as".
  EXPECT_EQ(FamilyNodes(*m), QStringList({"__start__=", "Idle=Waiting", "Busy=Busy", "L=Long name", "__end__="}));
  // The [*] inside the braces of L leads from the same __start__ as the outer one, so nesting
  // makes no second start node. The blanks around <br> stay in the label, hence "go / now" rather
  // than "go/now".
  EXPECT_EQ(FamilyEdges(*m), QStringList({"__start__>Idle", "Idle>Busy:go / now", "__start__>L", "Busy>__end__"}));
  EXPECT_EQ(FamilyNode(*m, "__start__").Shape, FamShape::ftStart);
  EXPECT_EQ(FamilyNode(*m, "__end__").Shape, FamShape::ftEnd);
  // A transition points at its target however it was written, so the edge from the single-dash
  // line is covered as well.
  for (const auto& e : m->Edges()) EXPECT_EQ(e.Arrow, FamArrow::eaArrow);

  // RL is read as a sideways chart, like LR (and as in flowcharts).
  const struct {
    const char* line;
    FamDir direction;
  } directions[] = {{"direction LR", FamDir::fdLeftRight},
                    {"direction rl", FamDir::fdLeftRight},
                    {"direction BT", FamDir::fdTopDown},
                    {"direction TB", FamDir::fdTopDown}};
  // Only the axis is kept, not the sense along it: BT gives the same result as TB, just as RL
  // gives the same as LR. The lower-case "rl" also checks that the value is read without regard to
  // case.
  for (const auto& d : directions)
    EXPECT_EQ(FamilyParse(QStringLiteral("stateDiagram-v2\n") + d.line + "\nA --> B")->Direction(), d.direction)
        << d.line;
}

// Runs through the relation operators one at a time, each in a text of its own, so that one
// misread operator cannot shift the edges of the others.
TEST(MermaidFamilies, ClassRelationDecorations)
{
  const struct {
    const char* op;
    // The mark on the left of the operator belongs to the From end, the mark on the right to the
    // To end. The triangle of <|-- and the open head of <-- both become eaArrow, so after reading
    // the two kinds of relation differ no longer.
    FamArrow from, to;
    bool dotted;
  } cases[] = {
      {"<|--", FamArrow::eaArrow, FamArrow::eaNone, false},
      {"--|>", FamArrow::eaNone, FamArrow::eaArrow, false},
      {"<|..", FamArrow::eaArrow, FamArrow::eaNone, true},
      {"..|>", FamArrow::eaNone, FamArrow::eaArrow, true},
      {"*--", FamArrow::eaFillRhombus, FamArrow::eaNone, false},
      {"--*", FamArrow::eaNone, FamArrow::eaFillRhombus, false},
      {"o--", FamArrow::eaRhombus, FamArrow::eaNone, false},
      {"--o", FamArrow::eaNone, FamArrow::eaRhombus, false},
      {"<--", FamArrow::eaArrow, FamArrow::eaNone, false},
      {"-->", FamArrow::eaNone, FamArrow::eaArrow, false},
      {"<..", FamArrow::eaArrow, FamArrow::eaNone, true},
      {"..>", FamArrow::eaNone, FamArrow::eaArrow, true},
      {"--", FamArrow::eaNone, FamArrow::eaNone, false},
      {"..", FamArrow::eaNone, FamArrow::eaNone, true},
  };
  for (const auto& c : cases) {
    const auto m = FamilyParse(QStringLiteral("classDiagram\nA ") + c.op + " B : uses");
    // Asserted rather than expected, because the next line takes edge 0 and would read past the
    // end of an empty list.
    ASSERT_EQ(m->Edges().size(), 1u) << c.op;
    const TZORDiagEdge& e = m->Edges()[0];
    // The ends stay in the order they were written: "A <|-- B" is still A>B, and only the
    // arrowhead moves to the A end. Swapping the ends as well would turn the relation round twice.
    EXPECT_EQ(e.FromID + ">" + e.ToID + ":" + e.Text, "A>B:uses") << c.op;
    EXPECT_EQ(e.FromArrow, c.from) << c.op;
    EXPECT_EQ(e.Arrow, c.to) << c.op;
    EXPECT_EQ(e.Dotted, c.dotted) << c.op;
  }
  // A name ending in o keeps it: the o is no aggregation mark.
  EXPECT_EQ(FamilyEdges(*FamilyParse("classDiagram\nZoo-->B")), QStringList({"Zoo>B"}));

  // The keywords interface, enum and annotation declare a class as well as "class" does, and
  // ANNOTATION shows that case does not matter. The member line between the braces must not become
  // a node.
  const auto d = FamilyParse("classDiagram\ninterface Shape\nenum Color\nclass Box {\n  +int side\n}\nANNOTATION Mark");
  // No direction statement is given, so this is the default of the class reader.
  EXPECT_EQ(d->Direction(), FamDir::fdLeftRight);
  EXPECT_EQ(FamilyNodes(*d), QStringList({"Shape=Shape", "Color=Color", "Box=Box", "Mark=Mark"}));
  EXPECT_EQ(FamilyNode(*d, "Shape").Shape, FamShape::ftEllipse);
  EXPECT_EQ(FamilyNode(*d, "Color").Shape, FamShape::ftData);
  EXPECT_EQ(FamilyNode(*d, "Box").Shape, FamShape::ftProcess);
  // Box has the plain process shape, so its shape alone would not show that the reader set it; the
  // flag does.
  EXPECT_TRUE(FamilyNode(*d, "Box").HasShape);
}

// The parent of a line is the nearest earlier line that is indented less. Nodes are numbered in
// reading order, and the ID written before a bracket, such as id in id((Text)), is not used.
TEST(MermaidFamilies, MindMapIndentationAndShapes)
{
  // The tab before id((Text)) has to count as two columns. Counted as one, D at column 2 would
  // hang below Text; counted as more than two, Text would hang below C. The title line takes no
  // number, so D is mind_6 right after mind_5.
  const auto m = FamilyParse(
      "mindmap\nRoot\n  A\n    B\n  C\n\tid((Text))\n  title Mine\n  D:::urgent\n"
      "  E[a &amp; b]:::x\n");
  // The class suffixes :::urgent and :::x are cut from the text, and the entity &amp; is turned
  // into its character.
  EXPECT_EQ(FamilyNodes(*m), QStringList({"mind_1=Root", "mind_2=A", "mind_3=B", "mind_4=C", "mind_5=Text", "mind_6=D",
                                          "mind_7=a & b"}));
  EXPECT_EQ(FamilyEdges(*m), QStringList({"mind_1>mind_2", "mind_2>mind_3", "mind_1>mind_4", "mind_1>mind_5",
                                          "mind_1>mind_6", "mind_1>mind_7"}));
  EXPECT_EQ(m->Title(), "Mine");
  EXPECT_EQ(FamilyNode(*m, "mind_1").Shape, FamShape::ftEllipse);
  // Double round brackets choose ftStart. Without brackets an entry below the root is a process
  // box, as the next line checks.
  EXPECT_EQ(FamilyNode(*m, "mind_5").Shape, FamShape::ftStart);
  EXPECT_EQ(FamilyNode(*m, "mind_2").Shape, FamShape::ftProcess);
  // FamArrow shaped root is still drawn as the root ellipse.
  EXPECT_EQ(FamilyNode(*FamilyFixture("mindmap.mmd"), "mind_1").Shape, FamShape::ftEllipse);
  EXPECT_EQ(FamilyNode(*FamilyFixture("mindmap.mmd"), "mind_7").Shape, FamShape::ftPreparation);
}

// ---------------------------------------------------------------- ER, requirement, git

TEST(MermaidFamilies, ErRequirementAndGitDetails)
{
  const auto er = FamilyFixture("er.mmd");
  // The checks below use the indexes 0 to 2, so the test has to stop here if an edge is missing.
  ASSERT_EQ(er->Edges().size(), 3u);
  EXPECT_FALSE(er->Edges()[0].Dotted);
  EXPECT_TRUE(er->Edges()[2].Dotted);
  for (const auto& e : er->Edges()) {
    // ER edges have no arrowheads at either end; the cardinality is told in the label instead, as
    // in "places  [||--o{]".
    EXPECT_EQ(e.FromArrow, FamArrow::eaNone);
    EXPECT_EQ(e.Arrow, FamArrow::eaNone);
  }
  for (const auto& n : er->Nodes()) EXPECT_EQ(n.Shape, FamShape::ftDatabase) << n.ID.toStdString();
  // An entity with an attribute block, followed by a relation without a label. The attribute line
  // must make neither a node nor an edge.
  const auto bare = FamilyParse("erDiagram\nCAR {\n  string plate PK\n}\nCAR ||--|| ENGINE\n");
  // With no label to follow, the cardinality stands alone and without the square brackets that set
  // it off in "places  [||--o{]".
  EXPECT_EQ(FamilyEdges(*bare), QStringList({"CAR>ENGINE:||--||"}));

  const auto req = FamilyFixture("requirement.mmd");
  // The shape tells the kind of entry: the requirements here are a document and a decision box,
  // while the element label_printer is a process box.
  EXPECT_EQ(FamilyNode(*req, "print_speed").Shape, FamShape::ftDocument);
  EXPECT_EQ(FamilyNode(*req, "fits_roll").Shape, FamShape::ftDecision);
  EXPECT_EQ(FamilyNode(*req, "label_printer").Shape, FamShape::ftProcess);
  ASSERT_EQ(req->Edges().size(), 2u);
  // The relation type picks the line style: satisfies is solid, whereas traces and refines are
  // dotted.
  EXPECT_FALSE(req->Edges()[0].Dotted);  // satisfies
  EXPECT_TRUE(req->Edges()[1].Dotted);   // traces
  // A relation inside a block is a block line, not a relation; an unknown
  // target becomes a plain requirement.
  const auto inside = FamilyParse("requirementDiagram\nelement e {\n  a - refines -> b\n}\nx - REFINES -> y");
  // The relation type is stored in lower case, so REFINES and refines give the same label. The
  // line inside the braces of e leaves no edge and no node a or b.
  EXPECT_EQ(FamilyEdges(*inside), QStringList({"x>y:refines"}));
  EXPECT_TRUE(inside->Edges()[0].Dotted);
  EXPECT_EQ(FamilyNode(*inside, "y").Shape, FamShape::ftDocument);

  // Covers quoted and bare commit IDs, switch and checkout as the same step, a merge, and a
  // checkout of a name that was never branched. The cherry-pick makes no node and uses no number,
  // which is why the last commit is git_commit_5 directly after git_merge_4.
  const auto git = FamilyParse(
      "gitGraph\ncommit id: \"Alpha\"\ncommit id:beta\nbranch dev\nswitch dev\ncommit\n"
      "checkout main\nmerge dev\ncherry-pick id: \"Alpha\"\ncheckout newer\ncommit\n"
      "title  Flow ");
  EXPECT_EQ(FamilyNodes(*git), QStringList({"git_commit_1=Alpha", "git_commit_2=beta", "git_commit_3=Commit 3",
                                            "git_merge_4=Merge dev", "git_commit_5=Commit 5"}));
  // A branch never branched starts empty: its first commit has no parent.
  EXPECT_EQ(FamilyEdges(*git), QStringList({"git_commit_1>git_commit_2:main", "git_commit_2>git_commit_3:dev",
                                            "git_commit_2>git_merge_4:main", "git_commit_3>git_merge_4:dev"}));
  EXPECT_EQ(git->Title(), "Flow");
  EXPECT_EQ(FamilyNode(*git, "git_merge_4").Shape, FamShape::ftPredefined);
}

// ---------------------------------------------------------------- charts

TEST(MermaidFamilies, C4IsSharedAndKeepsRelationDirection)
{
  // The same reader serves C4 texts from either notation: it takes lines,
  // trims them and ignores what it does not know.
  TKVNDiagramModel model;
  // The model is filled in place. Of these lines only the three elements, Rel_Back and the title
  // may leave a trace: BiRel must not bring in nodes a and b, and the boundary is no box. The
  // blank after "user" must not become part of the ID, or the relation would not find its node.
  ParseC4Diagram(
      {"  Person_Ext(user , \"Customer\")", "ContainerDb(db, \"Orders\", \"SQL\")", "Component(api, \"API\")",
       "Rel_Back(user, db, \"reads\")", "BiRel(a, b, \"x\")", "System_Boundary(s, \"S\") {", "TITLE   Shop "},
      model);
  EXPECT_EQ(model.Kind(), FamKind::dkFlowChart);
  EXPECT_EQ(model.Direction(), FamDir::fdLeftRight);
  EXPECT_EQ(model.Title(), "Shop");
  EXPECT_EQ(FamilyNodes(model), QStringList({"user=Customer", "db=Orders", "api=API"}));
  // Rel_Back keeps the order of its arguments, user before db, and the arrowhead checked below
  // sits at db. A relation written backwards is therefore drawn like a plain one.
  EXPECT_EQ(FamilyEdges(model), QStringList({"user>db:reads"}));
  EXPECT_EQ(FamilyNode(model, "user").Shape, FamShape::ftEllipse);
  EXPECT_EQ(FamilyNode(model, "db").Shape, FamShape::ftDatabase);
  EXPECT_EQ(FamilyNode(model, "api").Shape, FamShape::ftProcess);
  EXPECT_EQ(model.Edges()[0].Arrow, FamArrow::eaArrow);
  const auto fixture = FamilyFixture("c4.mmd");
  EXPECT_EQ(FamilyNode(*fixture, "stock").Shape, FamShape::ftDatabase);
  EXPECT_EQ(FamilyNode(*fixture, "dc").Shape, FamShape::ftPredefined);
}

// Each way to give a pie its title is tried: none, in the header line, on a line of its own, and
// in the front matter. The title also becomes the text of the root ellipse.
TEST(MermaidFamilies, PieTitlesAndSlices)
{
  const struct {
    const char* text;
    const char* title;
    // The root needs a slice or a title to appear. "pie showData" with a title but no slice has
    // one, while the bare "pie" has none, although the model is still titled "Pie chart".
    const char* root;  // text of pie_root, or null when there is none
  } cases[] = {
      {"pie\n\"Dogs\" : 3", "Pie chart", "Pie chart"},
      {"pie title Pets\n\"Dogs\" : 3", "Pets", "Pets"},
      {"pie showData\ntitle Pets\n", "Pets", "Pets"},
      {"pie\n", "Pie chart", nullptr},
      {"---\ntitle: Zoo\n---\npie\n\"Dogs\" : 3", "Zoo", "Zoo"},
  };
  for (const auto& c : cases) {
    const auto m = FamilyParse(QString::fromUtf8(c.text));
    EXPECT_EQ(m->Title(), c.title) << c.text;
    // NodeIndexOf gives -1 for an unknown ID. The case without a root relies on that, and the
    // other cases must check it before they use the index.
    const std::int32_t root = m->NodeIndexOf("pie_root");
    if (c.root == nullptr) {
      EXPECT_EQ(root, -1) << c.text;
      continue;
    }
    // A failed check has to end the test here, since -1 cast to an unsigned index would read far
    // outside the node list.
    ASSERT_GE(root, 0) << c.text;
    EXPECT_EQ(m->Nodes()[static_cast<std::size_t>(root)].Text, c.root) << c.text;
    EXPECT_EQ(m->Nodes()[static_cast<std::size_t>(root)].Shape, FamShape::ftEllipse) << c.text;
  }
  const auto m = FamilyFixture("pie.mmd");
  // A slice is joined to the root by a plain line; its value is shown both in the box and as the
  // label of the edge.
  for (const auto& e : m->Edges()) EXPECT_EQ(e.Arrow, FamArrow::eaNone);
  EXPECT_EQ(FamilyNode(*m, "pie_slice_1").Shape, FamShape::ftPreparation);
}

// The quadrants count from the upper right against the clock: 1 upper right, 2 upper left, 3 lower
// left, 4 lower right.
TEST(MermaidFamilies, QuadrantPointsAtTheBorders)
{
  // A value of exactly 0.5 belongs to the upper or right half. So [0.5, 0.5] is in quadrant 1,
  // [0.49, 0.5] falls to 2 and [0.5,0.49] to 4. The last of these also has no blank after the
  // comma, and the points at 0 and 1 check that the outer borders still count as inside.
  const struct {
    const char* point;
    const char* quadrant;
  } cases[] = {{"[0.3, 0.6]", "quadrant_2"}, {"[0.5, 0.5]", "quadrant_1"}, {"[0.49, 0.5]", "quadrant_2"},
               {"[0.5,0.49]", "quadrant_4"}, {"[0, 0]", "quadrant_3"},     {"[1, 1]", "quadrant_1"}};
  for (const auto& c : cases) {
    const auto m = FamilyParse(QStringLiteral("quadrantChart\nP: ") + c.point);
    // The one edge runs from the quadrant to its point, so its From end tells where the reader
    // placed the point.
    ASSERT_EQ(m->Edges().size(), 1u) << c.point;
    EXPECT_EQ(m->Edges()[0].FromID, c.quadrant) << c.point;
    // The text names no quadrants, so the box gets a default name. The expected number is the last
    // character of the ID: quadrant_2 reads "Quadrant 2".
    EXPECT_EQ(FamilyNode(*m, c.quadrant).Text, QStringLiteral("Quadrant ") + QString(c.quadrant).back()) << c.point;
  }
  // A coordinate too long to be a number loses that point only, and says so.
  const auto m =
      FamilyParse(QStringLiteral("quadrantChart\nBig: [1%1, 0.2]\nSmall: [0.1, 0.2]").arg(QString(400, u'0')));
  // The coordinate of Big is a 1 followed by 400 zeros, beyond the largest double of about
  // 1.8e308. The lost point uses no number, so Small is quadrant_point_1, and [0.1, 0.2] lies in
  // quadrant 3.
  EXPECT_EQ(FamilyEdges(*m), QStringList({"quadrant_3>quadrant_point_1"}));
  EXPECT_EQ(FamilyCodes(*m), QStringList({"MERMAID_BAD_NUMBER@2"}));
  // With the third argument set to true the same bad number ends the parse with an exception
  // instead of a diagnostic.
  EXPECT_THROW(ParseDiagram(QStringLiteral("quadrantChart\nBig: [1%1, 0.2]").arg(QString(400, u'0')),
                            TZORDiagramFormat::dgMermaid, true),
               EZORDiagramParseError);
}

TEST(MermaidFamilies, SankeyKanbanAndArchitectureDetails)
{
  // A flow needs exactly three fields and a source that is not empty, so the lines with two
  // fields, with four fields and with an empty first field are passed over. A comma within quotes
  // does not split a field.
  const auto s = FamilyParse("sankey-beta\n\"A, B\",C,1\nA,B\nA,B,C,D\n,C,3\nC,\"D \"\"x\"\"\",2");
  // The node ID is made from the shown name, so equal names on different lines meet in one node,
  // as C does here. Doubled quotes inside a quoted field vanish altogether: the name is D x.
  EXPECT_EQ(FamilyEdges(*s), QStringList({"sankey_A, B>sankey_C:1", "sankey_C>sankey_D x:2"}));

  // A card needs a column that is less indented.
  const auto k = FamilyParse("kanban\ncol1[One]\ncol2[Two]\n  card1\n    deeper[Deeper]\n  [ ]\n");
  // The blank title of [ ] is kept as a single blank, and the card still gets an ID from its
  // place, the fifth node.
  EXPECT_EQ(FamilyNodes(*k), QStringList({"col1=One", "col2=Two", "card1=card1", "deeper=Deeper", "kanban_5= "}));
  // The entry deeper is indented below card1 but still belongs to the column col2: cards do not
  // nest. col1 and col2 stand at the same depth, so neither is a card of the other and col1 stays
  // without edges.
  EXPECT_EQ(FamilyEdges(*k), QStringList({"col2>card1", "col2>deeper", "col2>kanban_5"}));
  EXPECT_EQ(FamilyNode(*k, "col1").Shape, FamShape::ftPredefined);
  EXPECT_EQ(FamilyNode(*k, "deeper").Shape, FamShape::ftProcess);

  const auto a = FamilyFixture("architecture.mmd");
  EXPECT_EQ(FamilyNode(*a, "api").Shape, FamShape::ftPredefined);
  EXPECT_EQ(FamilyNode(*a, "db").Shape, FamShape::ftDatabase);
  EXPECT_EQ(FamilyNode(*a, "disk1").Shape, FamShape::ftDatabase);
  EXPECT_EQ(FamilyNode(*a, "web").Shape, FamShape::ftEllipse);
  EXPECT_EQ(FamilyNode(*a, "server").Shape, FamShape::ftProcess);
  // The node hub has no text of its own in the fixture list, so its shape is what sets it apart
  // from the services.
  EXPECT_EQ(FamilyNode(*a, "hub").Shape, FamShape::ftStart);
  ASSERT_EQ(a->Edges().size(), 6u);
  // Edges 0 to 2 are the "contains" edges from the group api to its members, dotted and without a
  // head. Edges 3 and 5 are real connections, and only the second of them was written with an
  // arrow.
  EXPECT_TRUE(a->Edges()[0].Dotted);
  EXPECT_EQ(a->Edges()[0].Arrow, FamArrow::eaNone);
  EXPECT_EQ(a->Edges()[3].Arrow, FamArrow::eaNone);
  EXPECT_EQ(a->Edges()[5].Arrow, FamArrow::eaArrow);
  // A parent named before its own group line is a plain group until then.
  const auto late = FamilyParse("architecture-beta\nservice s[S] in g\ngroup g(cloud)[Group]");
  // The service line makes s first and then the group it names. The later group line finds g by
  // its ID and fills in the title, so there is no second node and the order stays.
  EXPECT_EQ(FamilyNodes(*late), QStringList({"s=S", "g=Group"}));
}

// The kanban documentation's full example (mermaid-js, MIT licence; the
// people's names replaced): six columns, nine cards, and the card id3
// listed under two columns is one card with two edges.
TEST(MermaidFamilies, PublishedKanbanExample)
{
  const auto m = FamilyParse(
      "---\nconfig:\n  kanban:\n    ticketBaseUrl: 'https://example.net/browse/#TICKET#'\n---\n"
      "kanban\n"
      "  Todo\n"
      "    [Create Documentation]\n"
      "    docs[Create Blog about the new diagram]\n"
      "  [In progress]\n"
      "    id6[Create renderer so that it works in all cases. We also add som extra text here for testing purposes. "
      "And some more just for the extra flare.]\n"
      "  id9[Ready for deploy]\n"
      "    id8[Design grammar]@{ assigned: 'ana' }\n"
      "  id10[Ready for test]\n"
      "    id4[Create parsing tests]@{ ticket: MC-2038, assigned: 'A.N.Other', priority: 'High' }\n"
      "    id66[last item]@{ priority: 'Very Low', assigned: 'ana' }\n"
      "  id11[Done]\n"
      "    id5[define getData]\n"
      "    id2[Title of diagram is more than 100 chars when user duplicates diagram with 100 char]"
      "@{ ticket: MC-2036, priority: 'Very High'}\n"
      "    id3[Update DB function]@{ ticket: MC-2037, assigned: ana, priority: 'High' }\n"
      "\n"
      "  id12[Can't reproduce]\n"
      "    id3[Weird flickering in Firefox]\n");
  // The configuration block at the top must neither raise a diagnostic nor be mistaken for a
  // title, which the next line checks.
  EXPECT_TRUE(m->Diagnostics().empty()) << FamilyCodes(*m).join(' ').toStdString();
  EXPECT_TRUE(m->Title().isEmpty());
  QStringList columns, cards;
  // Columns and cards share one node list, so they are told apart by shape: a column is
  // ftPredefined, and whatever is not counts as a card.
  for (const auto& n : m->Nodes()) (n.Shape == FamShape::ftPredefined ? columns : cards) << n.ID;
  EXPECT_EQ(columns, QStringList({"Todo", "kanban_4", "id9", "id10", "id11", "id12"}));
  EXPECT_EQ(cards, QStringList({"kanban_2", "docs", "id6", "id8", "id4", "id66", "id5", "id2", "id3"}));
  // The columns hold 2, 1, 1, 2, 3 and 1 cards. That makes 10 edges for nine card nodes, because
  // id3 is counted in two columns.
  EXPECT_EQ(m->Edges().size(), 10u);
  EXPECT_EQ(FamilyEdges(*m).last(), "id12>id3");
  // The first listing of id3 decides its text; the second one adds an edge but does not rename the
  // card. The metadata is split at its commas, one field to a line, and the blank after each comma
  // stays at the start of the next line.
  EXPECT_EQ(FamilyShown(FamilyNode(*m, "id3").Text),
            "Update DB function/ticket: MC-2037/ assigned: ana/ priority: 'High'");
  // The title of id2 contains no slash, so the two counted here are the breaks before its two
  // metadata fields.
  EXPECT_EQ(FamilyShown(FamilyNode(*m, "id2").Text).count('/'), 2);
}

TEST(MermaidFamilies, BlockLayoutStatementsAreNoBoxes)
{
  // Spacers, column counts and nested block openers shape the grid; only
  // the blocks themselves become boxes.
  const auto m = FamilyParse("block-beta\ncolumns 2\nspace\nspace:2\nblock:inner\n  x y\nend\nx --> z\nEND");
  // Lower-case end closes the inner block and makes no box, whereas END in capitals is read as the
  // name of a block. The nodes x and z come in the order of the arrow line.
  EXPECT_EQ(FamilyNodes(*m), QStringList({"x=x", "z=z", "END=END"}));
  EXPECT_EQ(FamilyEdges(*m), QStringList({"x>z"}));
}

TEST(MermaidFamilies, TimelinePacketXYRadarAndVennDetails)
{
  // An entry needs text after its colon, so "2020 :", the lone colon and the line without a colon
  // are dropped and use no number. The line ": Follow-up" has no period before its colon and shows
  // its text alone.
  const auto t = FamilyParse("timeline\n2020 :\n: \nNo colon\n2021 : Launch\nsection S\n: Follow-up");
  EXPECT_EQ(FamilyNodes(*t),
            QStringList({"timeline_event_1=2021/Launch", "timeline_section_2=S", "timeline_event_3=Follow-up"}));
  // The event of 2021 stands before the section and gets no edge to it: a section starts a new
  // chain. The only edge leads from the section to its first event.
  EXPECT_EQ(FamilyEdges(*t), QStringList({"timeline_section_2>timeline_event_3"}));
  for (const auto& e : t->Edges()) EXPECT_EQ(e.Arrow, FamArrow::eaArrow);

  const auto j = FamilyParse("journey\nPlain: 4\nNothing:\n");
  // A task without people shows just its score, and one with nothing after the colon shows just
  // its name, with no empty "Score:" line.
  EXPECT_EQ(FamilyNodes(*j), QStringList({"journey_task_1=Plain/Score: 4", "journey_task_2=Nothing"}));

  const auto xy = FamilyParse("xychart-beta horizontal\nline [1, 2]\ntitle Late");
  // The series has no name and is called after its kind, line. The root box takes its text before
  // the later title line is read, so it keeps the default "XY chart" while the title of the model
  // becomes "Late".
  EXPECT_EQ(FamilyNodes(*xy), QStringList({"xy_root=XY chart", "xy_series_1=line/[1, 2]"}));
  EXPECT_EQ(xy->Title(), "Late");

  const auto r = FamilyFixture("radar.mmd");
  // The ten edges are six to axes, two to curves and two to limits, in that order. Index 6 is
  // therefore the first curve and index 8 the first limit, which is dotted.
  ASSERT_EQ(r->Edges().size(), 10u);
  EXPECT_TRUE(r->Edges()[8].Dotted);
  EXPECT_EQ(r->Edges()[6].Arrow, FamArrow::eaArrow);
  EXPECT_EQ(FamilyNode(*r, "radar_curve_a").Shape, FamShape::ftPreparation);
  // The text gives no title, so the root box falls back to a default name.
  EXPECT_EQ(FamilyNode(*FamilyParse("radar-beta\naxis x"), "radar_root").Text, "Radar chart");

  const auto v = FamilyFixture("venn.mmd");
  EXPECT_EQ(FamilyNode(*v, "venn_set_thermal").Shape, FamShape::ftEllipse);
  EXPECT_EQ(FamilyNode(*v, "venn_union_1").Shape, FamShape::ftPreparation);
}

// ---------------------------------------------------------------- trees

TEST(MermaidFamilies, IshikawaSidesAlternateAndAreInherited)
{
  // The first entry is the effect whatever its indentation: here it stands two columns in and the
  // causes at column 0, yet they are still its causes. The colons around Third are not part of the
  // name.
  const auto m = FamilyParse("ishikawa-beta\n  Effect\nCause one\nCause two\n  Sub cause\n:: Third ::");
  EXPECT_EQ(FamilyNodes(*m), QStringList({"ishikawa_1=Effect", "ishikawa_2=Cause one", "ishikawa_3=Cause two",
                                          "ishikawa_4=Sub cause", "ishikawa_5=Third"}));
  std::vector<int> sides;
  for (const auto& n : m->Nodes()) sides.push_back(n.Side);
  // Main causes take -1 and 1 in turn, starting above the spine, and the effect has 0. Sub cause
  // takes the 1 of Cause two and does not advance the turn, so Third is back at -1.
  EXPECT_EQ(sides, std::vector<int>({0, -1, 1, 1, -1}));
  EXPECT_EQ(FamilyNode(*m, "ishikawa_1").Shape, FamShape::ftDecision);
  EXPECT_EQ(FamilyNode(*m, "ishikawa_2").Shape, FamShape::ftProcess);

  const auto f = FamilyFixture("ishikawa.mmd");
  sides.clear();
  for (const auto& n : f->Nodes()) sides.push_back(n.Side);
  // Printer and its two causes are above, Ribbon and the two levels under it below, then Paper
  // above and Operator with its one cause below. The layout places the boxes by these values.
  EXPECT_EQ(sides, std::vector<int>({0, -1, -1, -1, 1, 1, 1, -1, 1, 1}));
}

// Folders and files are told apart by shape: src and docs are predefined boxes, main.cpp is a
// document.
TEST(MermaidFamilies, TreeViewFoldersFilesAndQuotes)
{
  const auto m = FamilyFixture("treeview.mmd");
  EXPECT_EQ(FamilyNode(*m, "treeview_2").Shape, FamShape::ftPredefined);
  EXPECT_EQ(FamilyNode(*m, "treeview_3").Shape, FamShape::ftDocument);
  EXPECT_EQ(FamilyNode(*m, "treeview_5").Shape, FamShape::ftPredefined);
  // The tree view documentation's nested box-drawing example and its quoted
  // example (mermaid-js, MIT licence): depth follows the branch column, and
  // the quotes, there for names with blanks, are not shown.
  const auto doc =
      FamilyParse(QStringLiteral("treeView-beta\n"
                                 "\u251c\u2500\u2500 packages/\n"
                                 "\u2502   \u251c\u2500\u2500 mermaid/\n"
                                 "\u2502   \u2502   \u251c\u2500\u2500 src/\n"
                                 "\u2502   \u2502   \u2502   \u251c\u2500\u2500 parser.ts\n"
                                 "\u2502   \u2502   \u2502   \u2514\u2500\u2500 renderer.ts\n"
                                 "\u2502   \u2502   \u2514\u2500\u2500 package.json\n"
                                 "\u2502   \u2514\u2500\u2500 parser/\n"
                                 "\u2502       \u2514\u2500\u2500 src/\n"
                                 "\u2514\u2500\u2500 README.md\n"));
  // The slash that ends a folder name is dropped from the text, and the line-drawing characters
  // before a name never reach it.
  EXPECT_EQ(FamilyNodes(*doc), QStringList({"treeview_1=packages", "treeview_2=mermaid", "treeview_3=src",
                                            "treeview_4=parser.ts", "treeview_5=renderer.ts", "treeview_6=package.json",
                                            "treeview_7=parser", "treeview_8=src", "treeview_9=README.md"}));
  // The src below parser has blanks where its outer siblings have a vertical line, and it must
  // still be one level below parser. README.md stands in the same column as packages, so it is a
  // second root and has no edge.
  EXPECT_EQ(FamilyEdges(*doc), QStringList({"treeview_1>treeview_2", "treeview_2>treeview_3", "treeview_3>treeview_4",
                                            "treeview_3>treeview_5", "treeview_2>treeview_6", "treeview_1>treeview_7",
                                            "treeview_7>treeview_8"}));
  const auto quoted = FamilyParse(
      "treeView-beta\n    \"packages\"\n        \"mermaid\"\n            \"src\"\n"
      "        \"parser\"\n");
  EXPECT_EQ(FamilyNodes(*quoted),
            QStringList({"treeview_1=packages", "treeview_2=mermaid", "treeview_3=src", "treeview_4=parser"}));
  // The outermost entry is already indented by four columns, so depth is relative to the other
  // entries, not counted from column 0. The entry parser goes back to the level of mermaid and
  // becomes a child of packages.
  EXPECT_EQ(FamilyEdges(*quoted),
            QStringList({"treeview_1>treeview_2", "treeview_2>treeview_3", "treeview_1>treeview_4"}));
  // A line of branches only is no entry; a path's backslashes stay.
  const auto b = FamilyParse(QStringLiteral("treeView-beta\n\u2502\u2502\nC:\\new\\\n\u2514\u2500 \"a\"b\""));
  // Only the outer pair of quotes is removed: "a"b" becomes a"b with the inner quote kept. The
  // line of branches uses no number, so the path is treeview_1.
  EXPECT_EQ(FamilyNodes(*b), QStringList({"treeview_1=C:\\new\\", "treeview_2=a\"b"}));
}

// ---------------------------------------------------------------- dispatch

TEST(MermaidFamilies, HeaderPicksTheFamilyForTheWholeBody)
{
  // The headers are tried with and without the -beta ending, in capitals, and with further words
  // behind them, as in "pie showData" and "gitGraph LR:".
  const struct {
    const char* header;
    FamKind kind;
  } cases[] = {
      {"stateDiagram-v2", FamKind::dkFlowChart},
      {"classDiagram", FamKind::dkFlowChart},
      {"MINDMAP", FamKind::dkMindMap},
      {"erDiagram", FamKind::dkFlowChart},
      {"requirementDiagram", FamKind::dkFlowChart},
      {"gitGraph LR:", FamKind::dkFlowChart},
      {"timeline", FamKind::dkFlowChart},
      {"journey", FamKind::dkFlowChart},
      {"C4Dynamic", FamKind::dkFlowChart},
      {"pie showData", FamKind::dkFlowChart},
      {"sankey", FamKind::dkFlowChart},
      {"packet", FamKind::dkFlowChart},
      {"kanban", FamKind::dkFlowChart},
      {"architecture-beta", FamKind::dkFlowChart},
      {"treemap", FamKind::dkMindMap},
      {"block", FamKind::dkFlowChart},
      {"quadrantChart", FamKind::dkFlowChart},
      {"xychart", FamKind::dkFlowChart},
      {"radar-beta", FamKind::dkFlowChart},
      {"venn-beta", FamKind::dkFlowChart},
      {"ishikawa-beta", FamKind::dkIshikawa},
      {"treeView-beta", FamKind::dkMindMap},
      {"gantt", FamKind::dkFlowChart},
  };
  for (const auto& c : cases) {
    // The flowchart line before the header is no flowchart statement: no
    // warning of the flowchart reader, whatever the family makes of it.
    const auto m = FamilyParse(QStringLiteral("graph TD\nsubgraph X\n") + c.header + "\n");
    EXPECT_EQ(m->Kind(), c.kind) << c.header;
    // Diagnostics as such are allowed here, since the two lines before the header may make no
    // sense to the family. Only codes that start with MERMAID_ would show that the flowchart
    // reader had handled them.
    for (const auto& d : m->Diagnostics()) EXPECT_FALSE(d.Code.startsWith("MERMAID_")) << c.header;
  }
  // A header later in the text still rules the lines before it.
  const auto m = FamilyParse("Root\n  Child\n\nmindmap\n");
  EXPECT_EQ(m->Kind(), FamKind::dkMindMap);
  // Root and Child stand above the header and are still read as entries of the mind map, with
  // their indentation intact.
  EXPECT_EQ(FamilyEdges(*m), QStringList({"mind_1>mind_2"}));
}

// Every family the flowchart and mind-map layout draws loads into a
// document with one box per node (Gantt texts go to the Gantt loader,
// Ishikawa diagrams to a layout of their own).
TEST(MermaidFamilies, FamilyFilesLoadIntoTheDocument)
{
  // These are the fixtures of EveryFixtureReadsToItsModel without gantt.mmd and ishikawa.mmd. A
  // new family drawn by the shared layout should be added to both lists.
  for (const char* file :
       {"state.mmd",   "class.mmd", "mindmap.mmd",  "er.mmd",      "requirement.mmd", "git.mmd",    "timeline.mmd",
        "journey.mmd", "c4.mmd",    "pie.mmd",      "sankey.mmd",  "packet.mmd",      "kanban.mmd", "architecture.mmd",
        "treemap.mmd", "block.mmd", "quadrant.mmd", "xychart.mmd", "radar.mmd",       "venn.mmd",   "treeview.mmd"}) {
    SCOPED_TRACE(file);
    const QString text = ReadDiagramFile(TestDataPath(QStringLiteral("diagrams/") + file));
    TTestDocument doc;
    ASSERT_TRUE(LoadDiagramText(doc, text, TZORDiagramFormat::dgAuto));
    std::size_t boxes = 0;
    // Items are counted from 1, and titles and links are items too. Only the flow boxes may be
    // counted, or the number could not match the nodes.
    for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i)
      if (dynamic_cast<TKVNBaseFlow*>(doc.GetItem(i)) != nullptr) ++boxes;
    // The text is parsed a second time to get the expected number, so the check needs no figures
    // of its own and stays right when a fixture changes.
    EXPECT_EQ(boxes, ParseDiagram(text, TZORDiagramFormat::dgAuto)->Nodes().size());
  }
}

}  // namespace
