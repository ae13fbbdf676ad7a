// The PlantUML-like families with readers of their own (timing, network,
// chronology, data, salt, grammar, files, ditaa, chen, gantt), fed the lines
// the notation's entry keeps: trimmed, without blanks, comments, start and
// end lines, preprocessor lines, directives and titles.

#include "import/diagram_model.h"
#include "import/diagram_regex.h"
#include "import/plantuml_special.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <random>

namespace {

using SpKind = TZORDiagramKind;
using SpDir = TZORFlowDirection;
using SpShape = TZORFlowType;
using SpArrow = TZORDiagEdgeArrow;

// Stands in for the notation's entry so that the readers can be called directly. Lines come back
// trimmed and in text order, which means indentation is gone; readers that need it work from the
// whole text.
QStringList SpecialKept(const QString& aText)
{
  // Matched against the trimmed line. The word boundary lets a name like "hidden" through, while
  // "@start" and "@end" are prefixes so that forms like "@startjson" go as well. A time mark such
  // as "@25" does not match and reaches the timing reader. Static, so the pattern is compiled
  // once.
  static const QRegularExpression dropped(
      QStringLiteral(R"(^(?:@(?:start|end)|(?:skinparam|hide|show|scale|autonumber|header|footer|caption)\b|title\s))"),
      QRegularExpression::CaseInsensitiveOption);
  QStringList kept;
  for (const QString& line : SplitDiagramLines(aText)) {
    const QString s = line.trimmed();
    if (s.isEmpty() || s.startsWith(u'\'') || s.startsWith(u'!') || dropped.match(s).hasMatch()) continue;
    kept << s;
  }
  return kept;
}

using SpecialReader = void (*)(const QString&, const QStringList&, TKVNDiagramModel&);

// Every family reader behind one signature; the text is the whole diagram.
template <void (*aRead)(const QStringList&, TKVNDiagramModel&)>
void SpecialLinesOnly(const QString&, const QStringList& aLines, TKVNDiagramModel& aModel)
{
  // Drops the whole text for readers that take just the lines. The reader is a template argument
  // and not a captured value, so every instance is a plain function that fits the SpecialReader
  // pointer.
  aRead(aLines, aModel);
}

// Hands over both forms of the same diagram: the untouched text and the filtered lines. Each call
// starts from a new model, so numbering begins at 1 again in every case.
TKVNDiagramModel SpecialRead(SpecialReader aRead, const QString& aText)
{
  TKVNDiagramModel model;
  aRead(aText, SpecialKept(aText), model);
  return model;
}

// The copy taken by value is edited in place; the slash keeps multi-line labels readable in one
// expected string.
QString SpecialShown(QString aText) { return aText.replace(QStringLiteral("\r\n"), QStringLiteral("/")); }

// "id=text" per node, line breaks shown as "/".
QStringList SpecialNodes(const TKVNDiagramModel& m)
{
  QStringList nodes;
  for (const auto& n : m.Nodes()) nodes << n.ID + "=" + SpecialShown(n.Text);
  return nodes;
}

// "from>to" or "from>to:label" per edge.
QStringList SpecialEdges(const TKVNDiagramModel& m)
{
  // Heads and dotted lines are left out of this form and are checked in ShapesAndEdgeStyles.
  QStringList edges;
  for (const auto& e : m.Edges())
    edges << e.FromID + ">" + e.ToID + (e.Text.isEmpty() ? "" : ":" + SpecialShown(e.Text));
  return edges;
}

// For an unknown ID the failure is recorded and ftProcess returned, so the caller goes on without
// indexing with a negative number. The ID is printed because several shapes are checked in one
// loop.
SpShape SpecialShape(const TKVNDiagramModel& m, const QString& aID)
{
  const std::int32_t i = m.NodeIndexOf(aID);
  EXPECT_GE(i, 0) << aID.toStdString();
  return i >= 0 ? m.Nodes()[static_cast<std::size_t>(i)].Shape : SpShape::ftProcess;
}

// Comparing one joined string makes a mismatch print the complete expected and actual lists. It
// yields std::string because the test library prints that directly.
std::string SpecialJoined(const QStringList& aList) { return aList.join(QStringLiteral(" | ")).toStdString(); }

// ---------------------------------------------------------------- one fixture per family

TEST(PlantUmlSpecial, EveryFixtureReadsToItsModel)
{
  // Several rows pin more than names. Timing numbers states across all signals but chains them per
  // signal, hence timing_1>timing_3. Chronology follows the text and not the dates: 2026-03-20
  // leads to 2026-03-09. In gantt, Spec is numbered when Design first refers to it.
  const struct {
    const char* file;
    // Readers that need the whole text are named directly; the others go through SpecialLinesOnly.
    SpecialReader read;
    SpKind kind;
    SpDir direction;
    // Both lists are compared in order, so a reader that finds the right nodes in another sequence
    // fails.
    QStringList nodes, edges;
  } cases[] = {
      {"timing.puml",
       SpecialLinesOnly<plantuml::ParseTiming>,
       SpKind::dkFlowChart,
       SpDir::fdLeftRight,
       {"timing_1=Web User/Idle", "timing_2=Web Browser/Idle", "timing_3=Web User/Waiting",
        "timing_4=Web Browser/Processing", "timing_5=Web Browser/Waiting"},
       {"timing_1>timing_3:100", "timing_2>timing_4:100", "timing_4>timing_5:300"}},
      {"network.puml",
       SpecialLinesOnly<plantuml::ParseNetwork>,
       SpKind::dkFlowChart,
       SpDir::fdLeftRight,
       {"network_1=dmz", R"(web01=web01/address = "210.x.x.1"/ description = "front")", "web02=web02",
        "network_2=internal", "db01=db01"},
       {"network_1>web01", "network_1>web02", "network_2>web01", "network_2>db01"}},
      {"chronology.puml",
       SpecialLinesOnly<plantuml::ParseChronology>,
       SpKind::dkFlowChart,
       SpDir::fdLeftRight,
       {"chronology_1=2026-03-02/Design review", "chronology_2=2026-03-20/Print run",
        "chronology_3=2026-03-09/Shipping"},
       {"chronology_1>chronology_2", "chronology_2>chronology_3"}},
      // Array items have no key: they keep their quotes and count as containers.
      {"data.puml",
       plantuml::ParseData,
       SpKind::dkMindMap,
       SpDir::fdLeftRight,
       {"data_root=Data", "data_1=label/Shelf tag", "data_2=size", "data_3=width/60", "data_4=height/40",
        "data_5=fields",
        R"(data_6="price")", R"(data_7="barcode")", "data_8=copies/2"},
       {"data_root>data_1", "data_root>data_2", "data_2>data_3", "data_2>data_4", "data_root>data_5", "data_5>data_6",
        "data_5>data_7", "data_root>data_8"}},
      {"data_yaml.puml",
       plantuml::ParseData,
       SpKind::dkMindMap,
       SpDir::fdLeftRight,
       {"data_root=Data", "data_1=printer/Zebra", "data_2=media", "data_3=width/60", "data_4=height/40",
        "data_5=copies/2"},
       {"data_root>data_1", "data_root>data_2", "data_2>data_3", "data_2>data_4", "data_root>data_5"}},
      {"salt.puml",
       SpecialLinesOnly<plantuml::ParseSalt>,
       SpKind::dkFlowChart,
       SpDir::fdTopDown,
       {"salt_1=Login", "salt_2=user", "salt_3=Password", "salt_4=****", "salt_5=Sign in"},
       {"salt_1>salt_2", "salt_2>salt_3", "salt_3>salt_4", "salt_4>salt_5"}},
      {"grammar.puml",
       SpecialLinesOnly<plantuml::ParseGrammar>,
       SpKind::dkFlowChart,
       SpDir::fdTopDown,
       {R"(grammar_1=size/width, "x", height)", "grammar_2=width/digit, {digit}", "grammar_3=digit"},
       {"grammar_1>grammar_2", "grammar_2>grammar_3"}},
      {"files.puml",
       SpecialLinesOnly<plantuml::ParseFiles>,
       SpKind::dkMindMap,
       SpDir::fdLeftRight,
       {"files_root=/", "/labels=labels/", "/labels/shelf.lbl=shelf.lbl", "/labels/price.lbl=price.lbl",
        "/labels/archive=archive/", "/readme.txt=readme.txt"},
       {"files_root>/labels", "/labels>/labels/shelf.lbl", "/labels>/labels/price.lbl", "/labels>/labels/archive",
        "files_root>/readme.txt"}},
      {"ditaa.puml",
       plantuml::ParseDitaa,
       SpKind::dkFlowChart,
       SpDir::fdLeftRight,
       {"ditaa_1=Design", "ditaa_2=Save", "ditaa_3=Print", "ditaa_4=Cart"},
       {"ditaa_1>ditaa_2", "ditaa_2>ditaa_3", "ditaa_3>ditaa_4"}},
      {"chen.puml",
       SpecialLinesOnly<plantuml::ParseChen>,
       SpKind::dkFlowChart,
       SpDir::fdLeftRight,
       {"Person=Person", "Name=Name", "Date of birth=Date of birth", "Birthplace=Birthplace", "Location=Location",
        "Stray=Stray"},
       {"Person>Name", "Person>Date of birth", "Person>Birthplace:N", "Birthplace>Location:1"}},
      {"gantt.puml",
       plantuml::ParseGantt,
       SpKind::dkFlowChart,
       SpDir::fdLeftRight,
       {"puml_gantt_project=Project/starts 2026-03-02", "puml_gantt_section_1=Artwork",
        "puml_gantt_task_1=Design/starts at [Spec]'s end", "puml_gantt_task_2=Spec",
        "puml_gantt_task_3=Review/starts after [Design]", "puml_gantt_section_2=Print",
        "puml_gantt_task_4=Print run/requires 2 days"},
       {"puml_gantt_section_1>puml_gantt_task_1", "puml_gantt_section_1>puml_gantt_task_2",
        "puml_gantt_task_2>puml_gantt_task_1:end", "puml_gantt_section_1>puml_gantt_task_3",
        "puml_gantt_task_1>puml_gantt_task_3:dependency", "puml_gantt_section_2>puml_gantt_task_4"}},
  };
  for (const auto& c : cases) {
    // Adds the file name to any failure in the loop body, as all rows share the same checks.
    SCOPED_TRACE(c.file);
    const QString text = ReadDiagramFile(TestDataPath(QStringLiteral("diagrams/") + c.file));
    // SpecialRead cannot be used here: it creates the model itself, and this test needs one that
    // already holds values.
    TKVNDiagramModel model;
    // The reader sets kind and direction whatever the model held before.
    model.SetKind(c.kind == SpKind::dkMindMap ? SpKind::dkSequence : SpKind::dkMindMap);
    // The preset is the opposite of the expected value, so a reader that leaves the direction
    // alone is caught.
    model.SetDirection(c.direction == SpDir::fdTopDown ? SpDir::fdLeftRight : SpDir::fdTopDown);
    c.read(text, SpecialKept(text), model);
    EXPECT_EQ(model.Kind(), c.kind);
    EXPECT_EQ(model.Direction(), c.direction);
    EXPECT_EQ(SpecialJoined(SpecialNodes(model)), SpecialJoined(c.nodes));
    EXPECT_EQ(SpecialJoined(SpecialEdges(model)), SpecialJoined(c.edges));
    // These readers give every node an explicit shape, and leave side and colour at their defaults
    // even where the kind is a mind map.
    for (const auto& n : model.Nodes()) {
      EXPECT_TRUE(n.HasShape) << n.ID.toStdString();
      EXPECT_EQ(n.Side, 0);
      EXPECT_FALSE(n.HasBackColor);
    }
    EXPECT_TRUE(model.Diagnostics().empty());
  }
}

// ---------------------------------------------------------------- shapes and decorations per family

TEST(PlantUmlSpecial, ShapesAndEdgeStyles)
{
  // Loads a fixture and reads it in one step, for the table below and the two separate checks at
  // the end.
  const auto read = [](SpecialReader aRead, const char* aFile) {
    return SpecialRead(aRead, ReadDiagramFile(TestDataPath(QStringLiteral("diagrams/") + aFile)));
  };
  const struct {
    const char* file;
    SpecialReader read;
    // Samples by ID, not a full list: they pick out nodes of different roles in each file, such as
    // a folder and a file.
    QList<QPair<QString, SpShape>> shapes;
    // Style and head describe the first edge of the file; salt is the one row that expects dotted
    // lines.
    bool dotted;
    SpArrow arrow;
  } cases[] = {
      {"network.puml",
       SpecialLinesOnly<plantuml::ParseNetwork>,
       {{"network_1", SpShape::ftPredefined}, {"web01", SpShape::ftProcess}},
       false,
       SpArrow::eaNone},
      {"chronology.puml", SpecialLinesOnly<plantuml::ParseChronology>, {{"chronology_1", SpShape::ftPredefined}}, false,
       SpArrow::eaArrow},
      {"data.puml",
       plantuml::ParseData,
       {{"data_root", SpShape::ftDatabase}, {"data_2", SpShape::ftPredefined}, {"data_3", SpShape::ftProcess}},
       false,
       SpArrow::eaNone},
      {"salt.puml", SpecialLinesOnly<plantuml::ParseSalt>, {{"salt_1", SpShape::ftManualInput}}, true, SpArrow::eaNone},
      {"grammar.puml", SpecialLinesOnly<plantuml::ParseGrammar>, {{"grammar_3", SpShape::ftPredefined}}, false,
       SpArrow::eaArrow},
      {"files.puml",
       SpecialLinesOnly<plantuml::ParseFiles>,
       {{"files_root", SpShape::ftPredefined}, {"/labels/archive", SpShape::ftPredefined},
        {"/readme.txt", SpShape::ftDocument}},
       false,
       SpArrow::eaNone},
      {"ditaa.puml",
       plantuml::ParseDitaa,
       {{"ditaa_1", SpShape::ftProcess}, {"ditaa_3", SpShape::ftDocument}},
       false,
       SpArrow::eaArrow},
      {"chen.puml",
       SpecialLinesOnly<plantuml::ParseChen>,
       {{"Person", SpShape::ftDatabase}, {"Birthplace", SpShape::ftDecision}, {"Name", SpShape::ftEllipse}},
       false,
       SpArrow::eaNone},
      {"gantt.puml",
       plantuml::ParseGantt,
       {{"puml_gantt_project", SpShape::ftTerminator}, {"puml_gantt_section_1", SpShape::ftPredefined},
        {"puml_gantt_task_2", SpShape::ftProcess}},
       false,
       SpArrow::eaNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const TKVNDiagramModel model = read(c.read, c.file);
    for (const auto& [id, shape] : c.shapes) EXPECT_EQ(SpecialShape(model, id), shape) << id.toStdString();
    // Guards front() below, which is undefined for an empty list.
    ASSERT_FALSE(model.Edges().empty());
    // Refers into the model, so the model has to be a named local that outlives these checks.
    const TZORDiagEdge& first = model.Edges().front();
    EXPECT_EQ(first.Dotted, c.dotted);
    EXPECT_EQ(first.Arrow, c.arrow);
    EXPECT_EQ(first.FromArrow, SpArrow::eaNone);
  }
  // Timing chains states with arrows.
  const TKVNDiagramModel timing = read(SpecialLinesOnly<plantuml::ParseTiming>, "timing.puml");
  // Timing is checked on its own here, outside the table, with the label of its first edge left to
  // the fixture test.
  EXPECT_EQ(timing.Edges().front().Arrow, SpArrow::eaArrow);
  EXPECT_EQ(SpecialShape(timing, QStringLiteral("timing_1")), SpShape::ftProcess);
  // Gantt dependencies are arrows, section links are not.
  const TKVNDiagramModel gantt = read(plantuml::ParseGantt, "gantt.puml");
  // Index 2 is the edge from task 2 to task 1 labelled "end" in the fixture's list; the two before
  // it are section links without heads.
  EXPECT_EQ(gantt.Edges()[2].Arrow, SpArrow::eaArrow);
}

// ---------------------------------------------------------------- rules per family

struct TSpecialCase {
  // Shown with every failure of the case, and worded as the rule the case stands for.
  const char* name;
  SpecialReader read;
  // Goes through the same filter as the fixtures, so it may hold comments, titles and start lines
  // to show that they do no harm.
  const char* text;
  QStringList nodes, edges;
};

// Compares nodes and edges just by their shown form. Kind, direction and shapes are the business
// of the fixture tests above.
void SpecialCheck(const TSpecialCase& c)
{
  SCOPED_TRACE(c.name);
  const TKVNDiagramModel model = SpecialRead(c.read, QString::fromUtf8(c.text));
  EXPECT_EQ(SpecialJoined(SpecialNodes(model)), SpecialJoined(c.nodes));
  EXPECT_EQ(SpecialJoined(SpecialEdges(model)), SpecialJoined(c.edges));
}

TEST(PlantUmlSpecial, TimingSignalsAndStates)
{
  // A state line makes a node and links it to the same signal's previous one; a declaration alone
  // draws nothing, as clk and flag show. The last time mark labels the link: "@25" before "PQ is
  // Busy" gives "timing_1>timing_2:25", and without a mark the edge has no label. Renaming does
  // not reach back, so timing_1 keeps "A" while timing_2 shows "Alpha".
  const auto timing = SpecialLinesOnly<plantuml::ParseTiming>;
  const TSpecialCase cases[] = {
      {"quoted name with alias, time mark on the edge",
       timing,
       "concise \"Print queue\" as PQ\nPQ is Idle\n@25\nPQ is Busy",
       {"timing_1=Print queue/Idle", "timing_2=Print queue/Busy"},
       {"timing_1>timing_2:25"}},
      {"undeclared signal shows its ID; braces dropped; first state has no edge",
       timing,
       "clock clk\nbinary flag\nsig is {ready}\nsig is \"go\"",
       {"timing_1=sig/ready", "timing_2=sig/go"},
       {"timing_1>timing_2"}},
      {"a later declaration renames the signal for later states",
       timing,
       "robust A\nA is on\nrobust \"Alpha\" as A\n@5\nA is off",
       {"timing_1=A/on", "timing_2=Alpha/off"},
       {"timing_1>timing_2:5"}},
      {"unknown lines are skipped", timing, "A <-> B\nhighlight 10 to 20\n", {}, {}},
  };
  for (const auto& c : cases) SpecialCheck(c);
}

TEST(PlantUmlSpecial, NetworkHostsAndGroups)
{
  // A host's bracketed list is split at commas, one line each, so "pc1 [a,b];" shows as pc1/a/b.
  // For a host met again, the first text stays: h1 keeps "first", and the second network adds
  // nothing but its edge.
  const auto network = SpecialLinesOnly<plantuml::ParseNetwork>;
  const TSpecialCase cases[] = {
      {"hosts outside a network are skipped; groups and descriptions too",
       network,
       "stray;\nnwdiag {\nnetwork lan {\ngroup {\ndescription = \"x\"\npc1 [a,b];\n}\npc2\n}",
       {"network_1=lan", "pc1=pc1/a/b"},
       {"network_1>pc1"}},
      {"a host in two networks is one node with two edges",
       network,
       "network a {\nh1 [first];\n}\nnetwork b {\nh1 [second];\n}",
       {"network_1=a", "h1=h1/first", "network_2=b"},
       {"network_1>h1", "network_2>h1"}},
  };
  for (const auto& c : cases) SpecialCheck(c);
}

TEST(PlantUmlSpecial, DataNestingFollowsTheOriginalIndentation)
{
  // Depth has to come from the whole text, because the kept lines are trimmed. In the first case
  // the reader passes over the note and the title there, which are absent from the kept lines; if
  // the two went out of step, "c" would get the wrong indentation. In the second, the tab makes
  // "left" as deep as "right", and "deeper" still hangs from root because "right" has a value and
  // so takes no children.
  const TSpecialCase cases[] = {
      {"a comment and a title between lines keep the walk in step",
       plantuml::ParseData,
       "@startjson\n{\n  \"a\": {\n' note\n    \"b\": 1,\n    title nested\n    \"c\": 'two'\n  },\n"
       "  \"d\": [1, 2]\n}\n",
       {"data_root=Data", "data_1=a", "data_2=b/1", "data_3=c/two", "data_4=d/1, 2"},
       {"data_root>data_1", "data_1>data_2", "data_1>data_3", "data_root>data_4"}},
      {"tabs count two, blanks one; equals splits as a colon does",
       plantuml::ParseData,
       "root:\n\tleft = 1\n  right = 2\n   deeper: 3",
       {"data_root=Data", "data_1=root", "data_2=left/1", "data_3=right/2", "data_4=deeper/3"},
       {"data_root>data_1", "data_1>data_2", "data_1>data_3", "data_1>data_4"}},
      {"a YAML list item shows key and value without the dash; lines of marks alone draw nothing",
       plantuml::ParseData,
       "---\nitems:\n  - name: tag\n  - - nested: x\n  -",
       {"data_root=Data", "data_1=items", "data_2=name/tag", "data_3=nested/x"},
       {"data_root>data_1", "data_1>data_2", "data_1>data_3"}},
  };
  for (const auto& c : cases) SpecialCheck(c);
}

TEST(PlantUmlSpecial, SaltGrammarAndChronologyChains)
{
  // In the salt text the hexadecimal escapes end where a character is no hex digit, here at "O"
  // and at a blank. A cell starting with a letter from a to f would be swallowed by the escape.
  // Grammar labels keep the quotes of the rule but lose the closing semicolon, and a line without
  // an operator becomes a label as a whole.
  const TSpecialCase cases[] = {
      {"salt cells between bars, trimmed of control characters too; block marks and dots skipped",
       SpecialLinesOnly<plantuml::ParseSalt>,
       "{+\n| \x01One\x02 | . | [Two] |\n{#\n^Three^ | 'four' | !#+\n}",
       {"salt_1=One", "salt_2=Two", "salt_3=Three", "salt_4=four"},
       {"salt_1>salt_2", "salt_2>salt_3", "salt_3>salt_4"}},
      {"grammar rules with ::=, := and =, and a bare line",
       SpecialLinesOnly<plantuml::ParseGrammar>,
       "a ::= 'x';\nb := a | c\n_c.d-e = \"q\";\n(* note *)",
       {"grammar_1=a/'x'", "grammar_2=b/a | c", "grammar_3=_c.d-e/\"q\"", "grammar_4=(* note *)"},
       {"grammar_1>grammar_2", "grammar_2>grammar_3", "grammar_3>grammar_4"}},
      {"chronology keeps text order, any case",
       SpecialLinesOnly<plantuml::ParseChronology>,
       "[B] Happens On 2020\nother line\n[\"A\"] happens on \"1999\"",
       {"chronology_1=2020/B", "chronology_2=1999/A"},
       {"chronology_1>chronology_2"}},
  };
  for (const auto& c : cases) SpecialCheck(c);
}

TEST(PlantUmlSpecial, FileTreesShareFolders)
{
  // The shared folder /src is created by the first line and found again by the second, so it gets
  // one node and one edge from the root. In "//x//y" the empty pieces between slashes are passed
  // over, giving /x and /x/y. Tags are removed before the ID is built.
  SpecialCheck({"two entries in one folder; lines not starting with a slash skipped",
                SpecialLinesOnly<plantuml::ParseFiles>,
                "/src/a\n/src/b\nsrc/c\n/<b>docs</b>/\n//x//y",
                {"files_root=/", "/src=src/", "/src/a=a", "/src/b=b", "/docs=docs/", "/x=x/", "/x/y=y"},
                {"files_root>/src", "/src>/src/a", "/src>/src/b", "files_root>/docs", "files_root>/x", "/x>/x/y"}});
}

// Generated file trees: paths sharing their starts, up to a thousand
// folders deep, names written with blanks, quotes, tags and entities, empty
// pieces and doubled slashes, files and folders, and lines that are no
// paths. Each path is one node, its ID the path itself and its label its
// name (a folder's with a slash), found by that path, with one edge from its
// folder, in the order met.
TEST(PlantUmlSpecial, GeneratedFileTreesNameEachPathOnce)
{
  // Pairs what goes into the line with what the reader should make of it, so the expectation is
  // never computed by the code under test.
  struct TPiece {
    QString written, name;  // name: empty for a piece that reads as nothing
  };
  // "src" and "Src" must remain two paths, so case counts. The last three entries read as nothing
  // in different ways: empty quotes, a blank and no characters at all.
  static const TPiece kPieces[] = {
      {"src", "src"},       {"Src", "Src"},         {" lib ", "lib"},           {"\"a b\"", "a b"},
      {"x&amp;y", "x&y"},   {"do<b>cs</b>", "docs"}, {"<i>img</i>", "img"},     {"n1", "n1"},
      {"n2", "n2"},         {"\"\"", ""},           {" ", ""},                 {"", ""},
  };
  // A fixed seed repeats the same trees on each run with the same library. The distribution may
  // draw differently in another standard library, which does no harm since expectations are built
  // from the same draws.
  std::mt19937 random(9120);
  // Returns 0 to aCount - 1. aCount must not be 0, as the unsigned subtraction would wrap round.
  // The generator is captured by reference so that its state moves on with each draw.
  const auto pick = [&random](std::size_t aCount) {
    return std::uniform_int_distribution<std::size_t>(0, aCount - 1)(random);
  };
  for (int round = 0; round < 20; ++round) {
    // The root is expected from the start, before any path is read, and takes index 0.
    QStringList lines, nodes{"files_root=/"}, edges;
    // Maps each path to the index its node should have; it also tells whether a path was already
    // met in this round.
    QHash<QString, std::int32_t> known{{QStringLiteral("files_root"), 0}};
    std::vector<TPiece> deep;  // a path that later lines take further
    for (int l = 0; l < 40; ++l) {
      // About one line in eight has no leading slash. It must add nothing, so the expected lists
      // are left alone.
      if (pick(8) == 0) {
        lines << QStringLiteral("src/not/a/path");
        continue;
      }
      // About a quarter of the lines continue the longest path so far, which makes long shared
      // beginnings common.
      std::vector<TPiece> pieces = pick(4) == 0 ? deep : std::vector<TPiece>();
      // The last line of rounds 0, 5, 10 and 15 adds a thousand pieces; other lines add 0 to 5.
      // Coming last, the long path is not extended further in its round.
      const std::size_t more = l == 39 && round % 5 == 0 ? 1000 : pick(6);
      for (std::size_t k = 0; k < more; ++k) pieces.push_back(kPieces[pick(std::size(kPieces))]);
      // Keeps at least one piece, so that a line still starts with a slash. It may nevertheless
      // consist of pieces that read as nothing, and then no node is expected.
      if (pieces.empty()) pieces.push_back(kPieces[0]);
      if (pieces.size() > deep.size()) deep = pieces;
      const bool endsWithSlash = pick(3) == 0;
      QString line;
      // A doubled slash stands for one more empty piece and must not change the path.
      for (const TPiece& p : pieces) line += (pick(5) == 0 ? QStringLiteral("//") : QStringLiteral("/")) + p.written;
      if (endsWithSlash) line += u'/';
      // ParseFiles is called below without SpecialKept, so the reader has to cope with leading
      // blanks itself.
      lines << (pick(4) == 0 ? QStringLiteral("  ") + line : line);

      // What the line should add, from the pieces as generated.
      QString parent = QStringLiteral("files_root"), path;
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].name.isEmpty()) continue;
        path += u'/' + pieces[k].name;
        // A name is a folder as soon as a slash follows it, even if just empty pieces come after:
        // "src" followed by a blank piece is expected as "src/".
        const bool folder = k + 1 < pieces.size() || endsWithSlash;
        // The first meeting decides the label. A path first seen as a file keeps its name without
        // a slash when a later line uses it as a folder.
        if (!known.contains(path)) {
          // The index is taken before the node is appended, so the size is still the position the
          // new node will get. Swapping the two statements would shift every index by one.
          known.insert(path, static_cast<std::int32_t>(nodes.size()));
          nodes << path + u'=' + pieces[k].name + (folder ? QStringLiteral("/") : QString());
          edges << parent + u'>' + path;
        }
        // Moves down for known paths too, so that a new child is linked to its existing folder.
        parent = path;
      }
    }
    TKVNDiagramModel m;
    plantuml::ParseFiles(lines, m);
    // Ends the test at the first wrong round, as the index checks below would just repeat the same
    // difference many times.
    ASSERT_EQ(SpecialNodes(m), nodes) << "round " << round;
    ASSERT_EQ(SpecialEdges(m), edges) << "round " << round;
    // Looks up every expected path, the root included, so a node that is present but cannot be
    // found by its ID, or is found at another place, is reported.
    for (auto it = known.cbegin(); it != known.cend(); ++it) EXPECT_EQ(m.NodeIndexOf(it.key()), it.value());
  }
}

TEST(PlantUmlSpecial, DitaaBoxesTagsAndArrows)
{
  // Feeds the reader both the raw text and the kept lines, as for the other families.
  const auto ditaa = [](const char* aText) { return SpecialRead(plantuml::ParseDitaa, QString::fromUtf8(aText)); };
  {
    // The same text in two rows is one node; repeats leave the chain alone.
    const TKVNDiagramModel m = ditaa("| A | B |\n| A | C |\n---- no bars ----");
    EXPECT_EQ(SpecialJoined(SpecialNodes(m)), "ditaa_1=A | ditaa_2=B | ditaa_3=C");
    // After B in the first row comes A again, which is known and skipped, so the chain runs on
    // from B to C and not from A to C. The row without bars gives no cell.
    EXPECT_EQ(SpecialJoined(SpecialEdges(m)), "ditaa_1>ditaa_2 | ditaa_2>ditaa_3");
  }
  // Each cell is read alone, so text and shape depend on nothing but its own tags, colour codes
  // and arrow marks. A tag's case does not matter, and a cell without a tag is a process.
  const struct {
    const char* cell;
    const char* text;
    SpShape shape;
  } cases[] = {
      {"{c} Check", "Check", SpShape::ftDecision},
      {"{D}Doc", "Doc", SpShape::ftDocument},
      {"{io} In", "In", SpShape::ftData},
      {"{mo} Hand", "Hand", SpShape::ftManualOperation},
      {"{tr} Trap", "Trap", SpShape::ftManualOperation},
      {"{o} Round", "Round", SpShape::ftEllipse},
      {"{s} Store", "Store", SpShape::ftDatabase},
      {"{c}{d} Both", "Both", SpShape::ftDecision},
      {"cBLU c1AB Paint", "Paint", SpShape::ftProcess},
      // A v inside a word is a letter: Save, Move and Dev keep theirs.
      {"Save", "Save", SpShape::ftProcess},
      {"Move v", "Move", SpShape::ftProcess},
      {"Dev-->Ops", "Dev Ops", SpShape::ftProcess},
      // Each run becomes one blank; the blanks around it stay.
      {"v Left <-+-> Right ^", "Left   Right", SpShape::ftProcess},
      // A four-letter word starting with C is a word, not a colour code.
      {"Cart Code", "Cart Code", SpShape::ftProcess},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    // The temporary byte array lives until the end of this full expression, long enough for the
    // call. Storing the pointer in a variable first would leave it dangling.
    const TKVNDiagramModel m = ditaa((QStringLiteral("|") + QString::fromUtf8(c.cell) + "|").toUtf8().constData());
    // Needed before Nodes()[0], and it also shows that the bars at both ends add no empty cells.
    ASSERT_EQ(m.Nodes().size(), 1U);
    EXPECT_EQ(m.Nodes()[0].Text, QString::fromUtf8(c.text));
    EXPECT_EQ(m.Nodes()[0].Shape, c.shape);
  }
  // Cells without a letter or digit, and cells left empty, make nothing.
  EXPECT_TRUE(ditaa("| --> | cRED | v | {d} |").Nodes().empty());
}

TEST(PlantUmlSpecial, ChenOwnersAndLinks)
{
  // An attribute belongs to the block it stands in: Born is linked to DIRECTOR, while Late,
  // written after the closing brace, becomes a node without an edge. What stands between the
  // dashes is the link's label, parentheses included, so "-(1,N)-" gives "(1,N)".
  const auto chen = SpecialLinesOnly<plantuml::ParseChen>;
  const TSpecialCase cases[] = {
      {"the published minimal example: three nodes, two labelled links",
       chen,
       "entity Person {}\nentity Location {}\nrelationship Birthplace {}\nPerson -N- Birthplace\nBirthplace -1- "
       "Location",
       {"Person=Person", "Location=Location", "Birthplace=Birthplace"},
       {"Person>Birthplace:N", "Birthplace>Location:1"}},
      {"bare attribute names are no attributes; links add unknown ends as entities",
       chen,
       "entity DIRECTOR {\nNumber\nattribute Born\n' comment\n}\nattribute Late\n\"Film maker\" -(1,N)- MOVIE",
       {"DIRECTOR=DIRECTOR", "Born=Born", "Late=Late", "Film maker=Film maker", "MOVIE=MOVIE"},
       {"DIRECTOR>Born", "Film maker>MOVIE:(1,N)"}},
  };
  for (const auto& c : cases) SpecialCheck(c);
  // No block is open at the attribute line, so no edge is involved and the shape alone is at
  // stake.
  const TKVNDiagramModel m = SpecialRead(chen, QStringLiteral("A -1- B\nattribute A"));
  // The first explicit shape wins: a link declares its ends as entities.
  EXPECT_EQ(SpecialShape(m, QStringLiteral("A")), SpShape::ftDatabase);
}

TEST(PlantUmlSpecial, GanttTasksAndDependencies)
{
  // The task at the start of a line is numbered before the one it refers to, but the edge runs the
  // other way, from the task referred to. A task's first line fixes its label; later lines for B
  // add two edges and leave "lasts 1 day" in place. The word after 's labels the edge in its
  // written case. "happens at" is no dependency, so the last case gives no task S and no edge from
  // one.
  const TSpecialCase cases[] = {
      {"a dependency met before either task: the other task numbered second",
       plantuml::ParseGantt,
       "[Design] starts at [Spec]'s end",
       {"puml_gantt_task_1=Design/starts at [Spec]'s end", "puml_gantt_task_2=Spec"},
       {"puml_gantt_task_2>puml_gantt_task_1:end"}},
      {"without 's the label is dependency; both tasks known",
       plantuml::ParseGantt,
       "[A] lasts 2 days\n[B] lasts 1 day\n[B] starts after [A]\n[B] STARTS AT [A]'s START",
       {"puml_gantt_task_1=A/lasts 2 days", "puml_gantt_task_2=B/lasts 1 day"},
       {"puml_gantt_task_1>puml_gantt_task_2:dependency", "puml_gantt_task_1>puml_gantt_task_2:START"}},
      {"the published example via the diagram parser: two tasks and an end edge",
       plantuml::ParseGantt,
       "[Prototype design] requires 15 days\n[Test prototype] requires 10 days\n[Test prototype] starts at "
       "[Prototype design]'s end",
       {"puml_gantt_task_1=Prototype design/requires 15 days", "puml_gantt_task_2=Test prototype/requires 10 days"},
       {"puml_gantt_task_1>puml_gantt_task_2:end"}},
      {"one project node; sections in order; other lines skipped",
       plantuml::ParseGantt,
       "project ENDS 2026-01-01\nProject starts 2025-01-01\n-- \"S\" --\nprintscale daily\n[T] happens at [S]'s end",
       {"puml_gantt_project=Project/ends 2026-01-01", "puml_gantt_section_1=S",
        "puml_gantt_task_1=T/happens at [S]'s end"},
       {"puml_gantt_section_1>puml_gantt_task_1"}},
  };
  for (const auto& c : cases) SpecialCheck(c);
}

TEST(PlantUmlSpecial, NothingReadableGivesAnEmptyModel)
{
  // The filter removes the start and end lines from the kept lines, but the ditaa and gantt
  // readers also receive them in the whole text and must pass over them.
  const QString junk = QStringLiteral("@startuml\n}}}\n|||\n[\n@enduml");
  const SpecialReader readers[] = {
      SpecialLinesOnly<plantuml::ParseTiming>,     SpecialLinesOnly<plantuml::ParseNetwork>,
      SpecialLinesOnly<plantuml::ParseChronology>, SpecialLinesOnly<plantuml::ParseSalt>,
      SpecialLinesOnly<plantuml::ParseFiles>,      plantuml::ParseDitaa,
      SpecialLinesOnly<plantuml::ParseChen>,       plantuml::ParseGantt,
  };
  for (const SpecialReader read : readers) {
    const TKVNDiagramModel m = SpecialRead(read, junk);
    // The file reader creates its root even without a path, so a model with that single node
    // counts as empty. The size is tested before the index is used.
    const bool onlyRoot = m.Nodes().empty() || (m.Nodes().size() == 1 && m.Nodes()[0].ID == u"files_root");
    EXPECT_TRUE(onlyRoot) << SpecialJoined(SpecialNodes(m));
    EXPECT_TRUE(m.Edges().empty());
    EXPECT_TRUE(m.Diagnostics().empty());
  }
}

// The checked replacement the ditaa and file readers clean their texts with.
TEST(PlantUmlSpecial, CheckedReplaceCoversEveryMatch)
{
  // The runs "+--", "-" and "+" each become one blank, whatever their length, including those at
  // both ends of the text.
  const TZORDiagRegex runs("[-+]+");
  EXPECT_EQ(runs.Replace(QStringLiteral("+--a-b+"), QStringLiteral(" ")), QStringLiteral(" a b "));
  EXPECT_EQ(runs.Replace(QStringLiteral("none"), QStringLiteral(" ")), QStringLiteral("none"));
  // An empty match moves on and leaves every character in place.
  EXPECT_EQ(TZORDiagRegex("x*").Replace(QStringLiteral("ab"), QStringLiteral(".")), QStringLiteral(".a.b."));
  EXPECT_EQ(TZORDiagRegex("x*").Replace(QString(), QStringLiteral(".")), QStringLiteral("."));
  // The engine giving up is a read failure, never a text left as it was.
  const TZORDiagRegex runaway("(a|a)*c");
  // Each "a" can match in two ways, so at the "b" the engine faces a doubling number of retries
  // for every further letter. The closing "c" would match by itself, so the text does contain a
  // match: returning it unchanged would be a wrong answer and not just a slow one.
  EXPECT_THROW(runaway.Replace(QString(40, u'a') + QStringLiteral("bc"), QString(), 3), EZORDiagramParseError);
}

}  // namespace
