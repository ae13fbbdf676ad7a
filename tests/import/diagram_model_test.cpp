// The diagram model's merge rules, the shared text routines, notation
// choice and the parse entry's strict and lenient modes.

#include "import/diagram_model.h"
#include "import/diagram_regex.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using Sev = TZORDiagramDiagnosticSeverity;

TEST(DiagramModel, NodeMergeKeepsFirstShapeAndRealLabels)
{
  TKVNDiagramModel m;
  // Plain mention, then an explicit shape with a label: the shape wins.
  EXPECT_EQ(m.AddNode("A", "", TZORFlowType::ftProcess, false, 0, 0, false), 0);
  EXPECT_EQ(m.Nodes()[0].Text, "A");
  EXPECT_EQ(m.AddNode("A", "Start", TZORFlowType::ftTerminator, true, 0, 0, false), 0);
  EXPECT_EQ(m.Nodes()[0].Shape, TZORFlowType::ftTerminator);
  EXPECT_EQ(m.Nodes()[0].Text, "Start");
  // A later plain mention or second shape changes nothing.
  m.AddNode("A", "", TZORFlowType::ftProcess, false, 0, 0, false);
  m.AddNode("A", "Other", TZORFlowType::ftDecision, true, 5, 0xFF00FF00, true);
  EXPECT_EQ(m.Nodes()[0].Text, "Start");
  EXPECT_EQ(m.Nodes()[0].Shape, TZORFlowType::ftTerminator);
  EXPECT_EQ(m.Nodes()[0].Side, 0);
  EXPECT_FALSE(m.Nodes()[0].HasBackColor);

  // A shape without a label stores an empty text; a label given later to an
  // ID-only node replaces it.
  EXPECT_EQ(m.AddNode("B", "", TZORFlowType::ftDecision, true, 0, 0, false), 1);
  EXPECT_EQ(m.Nodes()[1].Text, "");
  m.AddNode("C", "", TZORFlowType::ftProcess, false, 0, 0, false);
  m.AddNode("C", "Label", TZORFlowType::ftProcess, false, 0, 0, false);
  EXPECT_EQ(m.Nodes()[2].Text, "Label");

  EXPECT_EQ(m.AddNode("", "x", TZORFlowType::ftProcess, true, 0, 0, false), -1);
  EXPECT_EQ(m.Nodes().size(), 3u);
  // IDs compare case-sensitively.
  EXPECT_EQ(m.NodeIndexOf("a"), -1);
  m.SetNodeInId("B", 42);
  EXPECT_EQ(m.GetNodeInId("B"), 42);
  EXPECT_EQ(m.GetNodeInId("missing"), 0);

  m.AddEdge("A", "", "x", false, TZORDiagEdgeArrow::eaArrow);
  EXPECT_TRUE(m.Edges().empty());
  m.Clear();
  EXPECT_TRUE(m.Nodes().empty());
  EXPECT_EQ(m.NodeIndexOf("A"), -1);
}

// An ID made as the start of a longer text, one piece at a time, is the ID
// of that text in every way the model asks: equal, hashed alike, found and
// merged by the plain text, read back as that text; a shorter start of the
// same text is another ID.
TEST(DiagramModel, IdsGrownPieceByPieceAreTheirTexts)
{
  const QString pieces[] = {"/a", "/b c", "/\xF0\x9F\x98\x80", "/", "/&", "/a"};
  QString whole;
  for (const QString& p : pieces) whole += p;
  TKVNDiagramModel m;
  TZORDiagId at;
  qsizetype end = 0;
  for (const QString& p : pieces) {
    end += p.size();
    const TZORDiagId shorter = at;
    at = at.Longer(whole, end);
    const QString text = whole.first(end);
    const TZORDiagId plain(text);
    EXPECT_TRUE(at == plain) << text.toStdString();
    EXPECT_EQ(qHash(at, 7), qHash(plain, 7)) << text.toStdString();
    EXPECT_EQ(at.Text(), text);
    EXPECT_EQ(at.View(), QStringView(text));
    EXPECT_TRUE(at != shorter) << text.toStdString();
    const std::int32_t added = m.AddNode(at, "", TZORFlowType::ftProcess, false, 0, 0, false);
    EXPECT_EQ(m.NodeIndexOf(text), added) << text.toStdString();
  }
  ASSERT_EQ(m.Nodes().size(), std::size(pieces));
  EXPECT_EQ(m.Nodes().back().ID, whole);
  EXPECT_EQ(m.Nodes().back().Text, whole);
  // The plain text merges into the node and sets it by its ID.
  EXPECT_EQ(m.AddNode(whole, "Label", TZORFlowType::ftProcess, false, 0, 0, false),
            static_cast<std::int32_t>(std::size(pieces)) - 1);
  EXPECT_EQ(m.Nodes().back().Text, "Label");
  m.SetNodeInId(QStringLiteral("/a/b c"), 9);
  EXPECT_EQ(m.Nodes()[1].InId, 9);
  EXPECT_EQ(m.NodeIndexOf(QStringLiteral("/A")), -1);
  EXPECT_TRUE(TZORDiagId().isEmpty());
  EXPECT_TRUE(TZORDiagId() == TZORDiagId(QString()));
}

TEST(DiagramModel, ParticipantDisplayText)
{
  TKVNDiagramModel m;
  m.AddParticipant("A", "");
  m.AddParticipant("A", "Alice");
  m.AddParticipant("A", "A");
  m.AddParticipant("", "x");
  ASSERT_EQ(m.Participants().size(), 1u);
  EXPECT_EQ(m.Participants()[0].Display, "Alice");
  // A cleared model forgets its participants, the index with them.
  m.Clear();
  EXPECT_EQ(m.ParticipantIndexOf("A"), -1);
  m.AddParticipant("B", "");
  m.AddParticipant("A", "");
  EXPECT_EQ(m.ParticipantIndexOf("A"), 1);
  EXPECT_EQ(m.Participants()[1].Display, "A");
}

TEST(DiagramText, UnescapeLabel)
{
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"  \"a<BR>b\"  ", "a\r\nb"},
      {"a<br/>b\\nc", "a\r\nb\r\nc"},
      {"\"", "\""},
      {"&amp;quot;", "&quot;"},
      {"say &QUOT;hi&quot;", "say \"hi\""},
      {"\"\"x\"\"", "\"x\""},
      {"\\N stays", "\\N stays"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnescapeLabel(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(DiagramText, SplitKeepsLineNumbersForEveryBreak)
{
  EXPECT_EQ(SplitDiagramLines("a\r\nb\n\nc\rd"), QStringList({"a", "b", "", "c", "d"}));
  EXPECT_EQ(SplitDiagramLines("a\n\nb"), QStringList({"a", "", "b"}));
}

TEST(DiagramText, ClassRelationIsFoundInTableOrder)
{
  const struct {
    const char* text;
    const char* op;
    int pos;
  } cases[] = {{"A --> B", "-->", 3},   {"A .. B", "..", 3},       {"Zoo-->B", "-->", 4},
               {"Zoo o-- B", "o--", 5}, {"A--order", "--", 2},     {"A --o B", "--o", 3},
               {"A <|-- B", "<|--", 3}, {"A ..> B --* C", "--*", 9}};
  for (const auto& c : cases) {
    QString op;
    std::int32_t pos = -1;
    EXPECT_TRUE(FindClassRelation(c.text, op, pos)) << c.text;
    EXPECT_EQ(op, c.op) << c.text;
    EXPECT_EQ(pos, c.pos) << c.text;
  }
  QString op = "x";
  std::int32_t pos = 7;
  EXPECT_FALSE(FindClassRelation("A B", op, pos));
  EXPECT_TRUE(op.isEmpty());
  EXPECT_EQ(pos, 0);
}

TEST(DiagramText, NotationByContentAndByFileName)
{
  EXPECT_EQ(DetectDiagramFormat("@STARTUML"), TZORDiagramFormat::dgPlantUML);
  EXPECT_EQ(DetectDiagramFormat("x\n @startmindmap\n"), TZORDiagramFormat::dgPlantUML);
  EXPECT_EQ(DetectDiagramFormat("@startumlx"), TZORDiagramFormat::dgMermaid);
  EXPECT_EQ(DetectDiagramFormat("graph TD\nA-->B"), TZORDiagramFormat::dgMermaid);
  const struct {
    const char* name;
    TZORDiagramFormat format;
  } names[] = {{"a.MMD", TZORDiagramFormat::dgMermaid},      {"/x/y.mermaid", TZORDiagramFormat::dgMermaid},
               {"d.wsd", TZORDiagramFormat::dgPlantUML},      {"d.Puml", TZORDiagramFormat::dgPlantUML},
               {"d.pu", TZORDiagramFormat::dgPlantUML},       {"d.iuml", TZORDiagramFormat::dgPlantUML},
               {"d.plantuml", TZORDiagramFormat::dgPlantUML}, {"d.txt", TZORDiagramFormat::dgAuto},
               {"/dir.mmd/noext", TZORDiagramFormat::dgAuto}};
  for (const auto& n : names) EXPECT_EQ(DiagramFormatFromFileName(n.name), n.format) << n.name;
}

TEST(DiagramText, GanttTextsAreRecognisedInEveryNotation)
{
  EXPECT_TRUE(IsGanttDiagramText("title x\n  gantt\n"));
  EXPECT_TRUE(IsGanttDiagramText("@STARTGANTT\n[A] lasts 2 days"));
  EXPECT_FALSE(IsGanttDiagramText("graph TD\nganttish --> B"));
}

TEST(DiagramFile, Utf8WithMarkAndWindows1252Fallback)
{
  QTemporaryDir dir;
  const QString utf8 = dir.filePath("u.mmd"), ansi = dir.filePath("a.mmd");
  QFile f(utf8);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xEF\xBB\xBFgraph TD\nA[Caf\xC3\xA9]");
  f.close();
  QFile g(ansi);
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write("graph TD\nA[Caf\xE9 \x80]");
  g.close();
  EXPECT_EQ(ReadDiagramFile(utf8), QString::fromUtf8("graph TD\nA[Café]"));
  EXPECT_EQ(ReadDiagramFile(ansi), QString::fromUtf8("graph TD\nA[Café €]"));
  EXPECT_THROW(ReadDiagramFile(dir.filePath("missing.mmd")), EZORReadError);
}

// Every code the parse entry and the structure pass report, by one case.
TEST(ParseDiagram, DiagnosticCodes)
{
  const struct {
    const char* text;
    const char* code;
    int line;
  } cases[] = {
      {"graph TD\nA --> B\n~~ what ~~", "MERMAID_UNRECOGNIZED_LINE", 3},
      {"graph TD\nsubgraph One\nA --> B\nend", "MERMAID_UNSUPPORTED_STATEMENT", 2},
      {"\n---\ntitle: X\ngraph TD\nA --> B", "MERMAID_UNCLOSED_FRONTMATTER", 2},
      {"%% only a comment", "DIAGRAM_EMPTY_RESULT", 0},
      {"@startuml\nA -> B\n@enduml", "PLANTUML_KIND_FALLBACK", 0},
  };
  for (const auto& c : cases) {
    const auto model = ParseDiagram(c.text, TZORDiagramFormat::dgAuto);
    ASSERT_FALSE(model->Diagnostics().empty()) << c.text;
    const TZORDiagramDiagnostic& d = model->Diagnostics().front();
    EXPECT_EQ(d.Code, c.code) << c.text;
    EXPECT_EQ(d.Line, c.line) << c.text;
  }
}

TEST(ParseDiagram, StrictModeRaisesTheFirstWarningWithItsExactMessage)
{
  const auto expectMessage = [](const QString& aText, const char* aMessage) {
    try {
      ParseDiagram(aText, TZORDiagramFormat::dgMermaid, true);
      ADD_FAILURE() << "no exception for " << aText.toStdString();
    } catch (const EZORDiagramParseError& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(aMessage));
    }
  };
  expectMessage("graph TD\n!! what\nA --> B",
                "MERMAID_UNRECOGNIZED_LINE at line 2: The line was not recognized and was ignored.");
  // CR LF breaks give the same line numbers.
  expectMessage("graph TD\r\n!! what\r\nA --> B",
                "MERMAID_UNRECOGNIZED_LINE at line 2: The line was not recognized and was ignored.");
  expectMessage("", "DIAGRAM_EMPTY_RESULT: The diagram did not produce any renderable element.");
  // The lenient parse keeps the same diagnostics and raises nothing.
  const auto model = ParseDiagram("graph TD\n!! what\nA --> B", TZORDiagramFormat::dgMermaid);
  EXPECT_TRUE(model->HasDiagnostics(Sev::dsWarning));
  EXPECT_FALSE(model->HasDiagnostics(Sev::dsError));
  EXPECT_EQ(model->Nodes().size(), 2u);
  // A clean text passes the strict parse.
  EXPECT_NO_THROW(ParseDiagram("graph TD\nA --> B", TZORDiagramFormat::dgMermaid, true));
}

// A text the engine cannot finish, or one beyond the size limit, is a read
// failure in both modes, never an empty diagram.
TEST(ParseDiagram, OversizedOrOverComplexTextsFailCleanly)
{
  const QString huge = QStringLiteral("graph TD\n") + QString(kMaxDiagramText, u'A');
  for (const bool strict : {false, true}) {
    try {
      ParseDiagram(huge, TZORDiagramFormat::dgMermaid, strict);
      ADD_FAILURE() << "no exception";
    } catch (const EZORDiagramParseError& e) {
      EXPECT_TRUE(e.Message().startsWith("DIAGRAM_TOO_LARGE")) << e.Message().toStdString();
    }
  }
  // Replacing thousands of matches on one line: each match is found where
  // the last ended, and a broken character after the last match still makes
  // the line unreadable. An empty match steps on by one character.
  const TZORDiagRegex tag("<[^>]+>");
  QString tagged, bare;
  for (int i = 0; i < 3000; ++i) {
    tagged += QStringLiteral("/d%1<b>x</b>").arg(i);
    bare += QStringLiteral("/d%1x").arg(i);
  }
  EXPECT_EQ(tag.Replace(tagged, QString()), bare);
  EXPECT_THROW(tag.Replace(tagged + QChar(0xDC00), QString(), 5), EZORDiagramParseError);
  EXPECT_EQ(TZORDiagRegex("x*").Replace(QStringLiteral("ab"), QStringLiteral("-")), "-a-b-");
  // The engine giving up on a pattern (here its match limit, on a
  // pattern that backtracks exponentially) raises and names the line.
  const TZORDiagRegex runaway("^(a|a)*c");
  EXPECT_FALSE(runaway.Contains(QStringLiteral("aab")));
  try {
    runaway.Match(QString(40, u'a') + QStringLiteral("bc"), 7);
    ADD_FAILURE() << "no exception";
  } catch (const EZORDiagramParseError& e) {
    EXPECT_TRUE(e.Message().startsWith("DIAGRAM_TOO_COMPLEX at line 7:")) << e.Message().toStdString();
  }
}

}  // namespace
