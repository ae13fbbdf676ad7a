// Flowchart and sequence layouts, and the load that replaces a document's
// content only when a text yields a drawing.

#include "import/diagram_layout.h"
#include "import/diagram_model.h"
#include "import/gantt_parser.h"

#include "document/layer.h"
#include "document/measure.h"
#include "document/update_scope.h"
#include "foundation/text.h"
#include "items/geometry/arrow_line.h"
#include "items/geometry/line.h"
#include "items/text/paragraph.h"
#include "items/text/text.h"
#include "support/test_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <random>

namespace {

// The layouts create through the document's own creators, whose maker hook
// in the test document makes real arrow lines for the sequence's arrows.
using TDiagramDocument = TTestDocument;

struct TBox {
  QString id;
  std::int64_t x, y;
};

std::vector<TBox> Boxes(const TTestDocument& aDoc)
{
  std::vector<TBox> boxes;
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
    if (auto* flow = dynamic_cast<TKVNBaseFlow*>(aDoc.GetItem(i)))
      boxes.push_back({flow->ID(), flow->GetPoint(1).bX, flow->GetPoint(1).bY});
  return boxes;
}

template <class T>
std::vector<T*> All(const TTestDocument& aDoc)
{
  std::vector<T*> items;
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
    if (auto* item = dynamic_cast<T*>(aDoc.GetItem(i))) items.push_back(item);
  return items;
}

void ExpectBoxes(const TTestDocument& aDoc, const std::vector<TBox>& aExpected)
{
  const std::vector<TBox> boxes = Boxes(aDoc);
  ASSERT_EQ(boxes.size(), aExpected.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].id, aExpected[i].id);
    EXPECT_EQ(boxes[i].x, aExpected[i].x) << aExpected[i].id.toStdString();
    EXPECT_EQ(boxes[i].y, aExpected[i].y) << aExpected[i].id.toStdString();
  }
}

void ExpectPaper(const TTestDocument& aDoc, float aWidth, float aHeight)
{
  EXPECT_FLOAT_EQ(aDoc.Measure()->PaperWidth(), aWidth);
  EXPECT_FLOAT_EQ(aDoc.Measure()->PaperHeight(), aHeight);
}

TEST(FlowLayout, ChainAndFanOut)
{
  TTestDocument doc;
  ASSERT_TRUE(LoadDiagramText(doc, "graph TD\nA --> B --> C", TZORDiagramFormat::dgMermaid));
  ExpectBoxes(doc, {{"A", 10000, 10000}, {"B", 10000, 44000}, {"C", 10000, 78000}});
  ExpectPaper(doc, 60, 106);
  EXPECT_EQ(doc.Units(), TZORUnits::unMM);
  for (TKVNBaseLink* link : All<TKVNBaseLink>(doc)) {
    EXPECT_EQ(link->LinkType(), TZOLinkType::ltDirLine);
    EXPECT_EQ(link->FromIndex(), 11);
    EXPECT_EQ(link->ToIndex(), 3);
    EXPECT_EQ(link->ToType(), TZORTermType::ttFillArrow);
  }

  TTestDocument lr;
  ASSERT_TRUE(LoadDiagramText(lr, "graph LR\nA --> B\nA --> C\nB --- C", TZORDiagramFormat::dgMermaid));
  ExpectBoxes(lr, {{"A", 10000, 27000}, {"B", 65000, 10000}, {"C", 65000, 44000}});
  const std::vector<TKVNBaseLink*> links = All<TKVNBaseLink>(lr);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0]->FromIndex(), 7);
  EXPECT_EQ(links[0]->ToIndex(), 15);
  // Within one level, left to right: bottom middle to top middle, no head.
  EXPECT_EQ(links[2]->FromIndex(), 11);
  EXPECT_EQ(links[2]->ToIndex(), 3);
  EXPECT_EQ(links[2]->ToType(), TZORTermType::ttNone);
  ExpectPaper(lr, 115, 72);
}

// The decision example of the flowchart documentation, with the numbers
// worked out by hand from the layout's rules.
TEST(FlowLayout, PublishedDecisionExampleWithBackEdge)
{
  TTestDocument doc;
  ASSERT_TRUE(LoadDiagramText(doc,
                              "flowchart TD\n    A[Start] --> B{Is it?}\n    B -->|Yes| C[OK]\n"
                              "    C --> D[Rethink]\n    D --> B\n    B ---->|No| E[End]\n",
                              TZORDiagramFormat::dgAuto));
  ExpectBoxes(doc, {{"A", 37500, 10000}, {"B", 37500, 44000}, {"C", 10000, 78000}, {"D", 37500, 112000},
                    {"E", 65000, 78000}});
  ExpectPaper(doc, 115, 140);
  const std::vector<TKVNBaseLink*> links = All<TKVNBaseLink>(doc);
  ASSERT_EQ(links.size(), 5u);
  TKVNBaseLink* back = links[3];  // D --> B
  EXPECT_EQ(back->LinkType(), TZOLinkType::ltPolyline);
  EXPECT_EQ(back->FromIndex(), 15);
  EXPECT_EQ(back->ToIndex(), 15);
  ASSERT_EQ(back->NumLinkPoints(), 2);
  EXPECT_EQ(back->GetLinkPoint(1).bX, 30000);
  EXPECT_EQ(back->GetLinkPoint(1).bY, 121000);
  EXPECT_EQ(back->GetLinkPoint(2).bX, 30000);
  EXPECT_EQ(back->GetLinkPoint(2).bY, 53000);
  // The two labels sit at the midpoints of their boxes' centres.
  const std::vector<TKVNBaseText*> labels = All<TKVNBaseText>(doc);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->Text(), "Yes");
  EXPECT_EQ(labels[0]->GetPoint(1).bX, (57500 + 30000) / 2);
  EXPECT_EQ(labels[0]->GetPoint(1).bY, (53000 + 87000) / 2);
  // Every node's internal id is the id of its box.
  for (TKVNBaseFlow* flow : All<TKVNBaseFlow>(doc)) EXPECT_NE(flow->InID(), 0);
  EXPECT_EQ(links[0]->FromID(), All<TKVNBaseFlow>(doc)[0]->InID());
}

TEST(FlowLayout, BackEdgesAndUnreachedCycles)
{
  TTestDocument doc;
  ASSERT_TRUE(LoadDiagramText(doc, "graph LR\nA --> B\nB -. again .-> A", TZORDiagramFormat::dgMermaid));
  const std::vector<TKVNBaseLink*> links = All<TKVNBaseLink>(doc);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[1]->LinkType(), TZOLinkType::ltPolyline);
  EXPECT_EQ(links[1]->FromIndex(), 11);
  EXPECT_EQ(links[1]->LineType(), TZOLineType::ii0505);
  EXPECT_EQ(links[1]->GetLinkPoint(1).bX, 85000);
  EXPECT_EQ(links[1]->GetLinkPoint(1).bY, 19000 + 17000);
  EXPECT_EQ(links[1]->GetLinkPoint(2).bX, 30000);
  const std::vector<TKVNBaseText*> labels = All<TKVNBaseText>(doc);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->GetPoint(1).bX, (85000 + 30000) / 2);
  EXPECT_EQ(labels[0]->GetPoint(1).bY, 36000);

  // R is the only root; the X-Y cycle is never reached and stands on level 0.
  TTestDocument cycle;
  ASSERT_TRUE(LoadDiagramText(cycle, "graph TD\nR\nX --> Y --> X", TZORDiagramFormat::dgMermaid));
  ExpectBoxes(cycle, {{"R", 10000, 10000}, {"X", 65000, 10000}, {"Y", 120000, 10000}});
  // All nodes on one level: the links join side middles.
  EXPECT_EQ(All<TKVNBaseLink>(cycle)[0]->FromIndex(), 7);
}

// Item IDs are unique whatever their case: a node whose ID another item
// already holds keeps its box's own name, and the drawing is made whole.
TEST(FlowLayout, NodeIdsThatClashKeepTheBoxName)
{
  TTestDocument doc;
  ASSERT_TRUE(LoadDiagramText(doc, "graph TD\nA --> a --> Link1\nb --> B", TZORDiagramFormat::dgMermaid));
  const std::vector<TKVNBaseFlow*> flows = All<TKVNBaseFlow>(doc);
  ASSERT_EQ(flows.size(), 5u);
  EXPECT_EQ(flows[0]->ID(), "A");
  EXPECT_NE(flows[1]->ID().toLower(), "a");
  EXPECT_EQ(flows[3]->ID(), "b");
  QSet<QString> ids;
  for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i) ids.insert(doc.GetItem(i)->ID().toCaseFolded());
  EXPECT_EQ(ids.size(), static_cast<qsizetype>(doc.ItemsCount()));
  EXPECT_TRUE(doc.Options().Contains(TKorvaneOption::loUniqueID));
}

// The name an item keeps when it is given none.
struct TKindName : TKVNBaseItem {
  using TKVNBaseItem::KindName;
};

// A file tree's boxes carry the paths the text names, folders that share
// their starts included. A path longer than the longest box name leaves its
// box with its kind name, and so every box below it; their labels stay.
TEST(FlowLayout, FileTreeBoxesAreNamedByTheirPaths)
{
  // Folders of seven characters: the 128th folder's path is exactly as long
  // as a box name may be, the 129th's one folder longer.
  static_assert(kMaxDiagramBoxName == 128 * 8);
  QString deep = QStringLiteral("@startfiles\n");
  QStringList deepIds{"files_root"}, deepLabels{"/"};
  QString path;
  for (int i = 0; i < 129; ++i) {
    const QString name = QStringLiteral("d%1").arg(i, 6, 10, QChar(u'0'));
    path += u'/' + name;
    deepIds << (path.size() <= kMaxDiagramBoxName ? path : QString());
    deepLabels << name + u'/';
  }
  deep += path + QStringLiteral("/leaf.txt\n/d000000/note\n@endfiles\n");
  deepIds << QString() << "/d000000/note";
  deepLabels << "leaf.txt" << "note";
  ASSERT_EQ(deepIds[128].size(), kMaxDiagramBoxName);

  const struct {
    const char* name;
    QString text;
    QStringList ids;  // an empty one: the box keeps its kind name
    QStringList labels;
  } cases[] = {
      {"shared starts", "@startfiles\n/a/b/c/\n/a/d\n/a/b/e\n@endfiles",
       {"files_root", "/a", "/a/b", "/a/b/c", "/a/d", "/a/b/e"},
       {"/", "a/", "b/", "c/", "d", "e"}},
      {"deeper than a name", deep, deepIds, deepLabels},
  };
  for (const auto& c : cases) {
    TTestDocument doc;
    ASSERT_TRUE(LoadDiagramText(doc, c.text, TZORDiagramFormat::dgAuto)) << c.name;
    const std::vector<TKVNBaseFlow*> flows = All<TKVNBaseFlow>(doc);
    ASSERT_EQ(flows.size(), static_cast<std::size_t>(c.ids.size())) << c.name;
    for (std::size_t i = 0; i < flows.size(); ++i) {
      const QString& id = c.ids[static_cast<qsizetype>(i)];
      EXPECT_EQ(flows[i]->ID(), id.isEmpty() ? TKindName::KindName(flows[i]->ItemType(), flows[i]->InID()) : id)
          << c.name << ", box " << i;
      EXPECT_EQ(flows[i]->Text(), c.labels[static_cast<qsizetype>(i)]) << c.name << ", box " << i;
    }
    EXPECT_EQ(All<TKVNBaseLink>(doc).size(), flows.size() - 1) << c.name;
  }
}

// The names boxes take, worked out as the naming once did it: pass after
// pass over all boxes until no box gives its name up any more.
std::vector<QString> NamesPassByPass(const TTestDocument& aDoc,
                                     const std::vector<std::pair<TKVNBaseItem*, TZORDiagId>>& aBoxes)
{
  QSet<QString> others;
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
    if (std::none_of(aBoxes.begin(), aBoxes.end(), [&](const auto& b) { return b.first == aDoc.GetItem(i); }))
      others.insert(aDoc.GetItem(i)->ID().toCaseFolded());
  QHash<QString, std::size_t> owner;
  std::vector<bool> named(aBoxes.size(), false);
  for (std::size_t i = 0; i < aBoxes.size(); ++i) {
    const QString key = TrimBlanks(aBoxes[i].second.View()).toString().toCaseFolded();
    if (key.isEmpty() || aBoxes[i].second.size() > kMaxDiagramBoxName || others.contains(key) || owner.contains(key))
      continue;
    owner.insert(key, i);
    named[i] = true;
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < aBoxes.size(); ++i) {
      if (named[i]) continue;
      const auto it = owner.constFind(aBoxes[i].first->ID().toCaseFolded());
      if (it == owner.constEnd() || *it == i) continue;
      named[*it] = false;
      owner.erase(it);
      changed = true;
    }
  }
  std::vector<QString> names;
  for (std::size_t i = 0; i < aBoxes.size(); ++i)
    names.push_back(named[i] ? TrimBlanks(aBoxes[i].second.View()).toString() : aBoxes[i].first->ID());
  return names;
}

// Node IDs drawn from the boxes' own kind names in any case or padded with
// blanks or NULs to the longest name (or past it), the other items' names,
// blanks, repeats and free names; every third drawing a chain in which each
// box is named after its neighbour's kind name and the box at the chain's
// start takes none, so that the names given up run through all boxes,
// backwards or forwards. The boxes end with the names the pass-by-pass rule
// gives, unique whatever their case.
TEST(FlowLayout, BoxNamesAsThePassByPassRuleGivesThem)
{
  std::mt19937 random(20240611);
  const auto pick = [&random](std::size_t aCount) {
    return std::uniform_int_distribution<std::size_t>(0, aCount - 1)(random);
  };
  const auto cased = [&pick](const QString& aName) {
    const std::size_t c = pick(3);
    return c == 0 ? aName.toLower() : c == 1 ? aName.toUpper() : aName;
  };
  for (int round = 0; round < 300; ++round) {
    TTestDocument doc;
    std::vector<std::pair<TKVNBaseItem*, TZORDiagId>> boxes;
    {
      TKVNUpdateScope batch(doc);
      for (std::size_t k = pick(3); k > 0; --k) doc.AddBaseText(0, 0);
      if (pick(2) == 0) doc.AddBaseRectangle(0, 0, 1000, 1000)->SetID(QStringLiteral("Named"));
      for (std::size_t k = 1 + pick(24); k > 0; --k)
        boxes.emplace_back(doc.AddBaseFlow(0, 0, 40000, 18000, TZORFlowType::ftProcess), QString());
    }
    const std::size_t n = boxes.size();
    const bool chain = round % 3 == 0, backwards = round % 2 == 0;
    for (std::size_t k = 0; k < n; ++k) {
      TZORDiagId& id = boxes[k].second;
      if (chain) {
        if (backwards ? k + 1 < n : k > 0) id = boxes[backwards ? k + 1 : k - 1].first->ID();
        continue;
      }
      switch (pick(7)) {
        case 0: id = cased(boxes[pick(n)].first->ID()); break;
        case 1: id = cased(doc.GetItem(1)->ID()); break;
        case 2: id = pick(2) == 0 ? QString() : QStringLiteral("  "); break;
        case 3: id = k > 0 ? boxes[pick(k)].second.Text() : QStringLiteral("first"); break;
        case 4: id = QStringLiteral("node%1").arg(pick(8)); break;
        // Another box's kind name padded to the longest name, or one unit
        // more: too long to be a name even though it would be one trimmed.
        // Its box, like the item, trims control characters too.
        case 5:
          id = boxes[pick(n)].first->ID().leftJustified(kMaxDiagramBoxName + pick(2), pick(2) == 0 ? u' ' : u'\0');
          break;
        default: id = cased(QStringLiteral("Named")); break;
      }
    }
    const std::vector<QString> expected = NamesPassByPass(doc, boxes);
    // A chain gives every name up, down to its far end.
    if (chain) {
      EXPECT_EQ(expected[backwards ? 0 : n - 1], boxes[backwards ? 0 : n - 1].first->ID());
    }
    NameDiagramBoxes(doc, boxes);
    QSet<QString> folded;
    for (std::size_t k = 0; k < n; ++k) {
      EXPECT_EQ(boxes[k].first->ID(), expected[k]) << "round " << round << ", box " << k;
      folded.insert(boxes[k].first->ID().toCaseFolded());
    }
    EXPECT_EQ(folded.size(), static_cast<qsizetype>(n)) << "round " << round;
  }
}

TEST(FlowLayout, FontFitting)
{
  EXPECT_EQ(FitFontHeight("", TZORFlowType::ftProcess), 4000);
  EXPECT_EQ(FitFontHeight(" \r\n", TZORFlowType::ftProcess), 4000);
  EXPECT_EQ(FitFontHeight("Start", TZORFlowType::ftProcess), 4000);
  // 34000 usable at 0.52 h per character: 16 fits at 4000, 17 needs 3750.
  EXPECT_EQ(FitFontHeight(QString(16, u'x'), TZORFlowType::ftProcess), 4000);
  EXPECT_EQ(FitFontHeight(QString(17, u'x'), TZORFlowType::ftProcess), 3750);
  EXPECT_EQ(FitFontHeight(QString(60, u'x'), TZORFlowType::ftProcess), 1500);
  const QString label = "Is the customer order complete";
  EXPECT_LT(FitFontHeight(label, TZORFlowType::ftDecision), FitFontHeight(label, TZORFlowType::ftProcess));

  // An edge label of 20 characters between centres 55000 apart.
  TTestDocument doc;
  ASSERT_TRUE(LoadDiagramText(doc, "graph LR\nA -->|exactly twenty chars| B", TZORDiagramFormat::dgMermaid));
  const std::vector<TKVNBaseText*> labels = All<TKVNBaseText>(doc);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->BaseFontHeight(), 3173);
  EXPECT_EQ(labels[0]->HorzAlign(), TZORHorzAlign::haCenter);
}

TEST(FlowLayout, TitleShiftsTheFirstRow)
{
  TTestDocument doc;
  ASSERT_TRUE(LoadDiagramText(doc, "graph TD\ntitle Orders\nA --> B", TZORDiagramFormat::dgMermaid));
  auto* title = dynamic_cast<TKVNBaseText*>(doc.GetItem(1));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Text(), "Orders");
  EXPECT_EQ(title->BaseFontHeight(), 6000);
  EXPECT_TRUE(title->Bold());
  ExpectBoxes(doc, {{"A", 10000, 20000}, {"B", 10000, 54000}});
  ExpectPaper(doc, 60, 82);
}

TEST(FlowLayout, MindMapColumnsMirrorNegativeSides)
{
  TKVNDiagramModel m;
  m.SetKind(TZORDiagramKind::dkMindMap);
  m.SetDirection(TZORFlowDirection::fdLeftRight);
  m.AddNode("root", "Root", TZORFlowType::ftProcess, false, 0, 0, false);
  m.AddNode("r", "Right", TZORFlowType::ftProcess, false, 1, 0, false);
  m.AddNode("l", "Left", TZORFlowType::ftProcess, false, -1, 0xFFFF0000, true);
  m.AddEdge("root", "r", "", false, TZORDiagEdgeArrow::eaNone);
  m.AddEdge("root", "l", "", false, TZORDiagEdgeArrow::eaNone);
  TTestDocument doc;
  LayoutFlowDiagram(doc, m);
  ExpectBoxes(doc, {{"root", 65000, 27000}, {"r", 120000, 10000}, {"l", 10000, 44000}});
  const std::vector<TKVNBaseLink*> links = All<TKVNBaseLink>(doc);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0]->LinkType(), TZOLinkType::ltCurve);
  EXPECT_EQ(links[0]->FromIndex(), 7);
  EXPECT_EQ(links[1]->FromIndex(), 15);
  EXPECT_EQ(links[1]->ToIndex(), 7);
  EXPECT_EQ(All<TKVNBaseFlow>(doc)[2]->BackColor(), 0xFFFF0000);
  EXPECT_EQ(m.GetNodeInId("l"), All<TKVNBaseFlow>(doc)[2]->InID());
}

// ---------------------------------------------------------------- sequences

std::vector<std::int64_t> LifelineXs(const TTestDocument& aDoc)
{
  std::vector<std::int64_t> xs;
  for (TKVNBaseLine* line : All<TKVNBaseLine>(aDoc)) xs.push_back(line->GetPoint(1).bX);
  return xs;
}

TEST(SequenceLayout, ColumnsRowsAndPaper)
{
  const struct {
    const char* text;
    std::vector<std::int64_t> xs;
    float height;
  } cases[] = {
      {"sequenceDiagram\nparticipant A", {27500}, 52.5f},
      {"sequenceDiagram\nparticipant A\nparticipant B", {27500, 182500}, 52.5f},
      {"sequenceDiagram\nA->>B: 1\nB->>C: 2\nC->>C: self\nNote left of A: n", {27500, 105000, 182500}, 112.5f},
  };
  for (const auto& c : cases) {
    TTestDocument doc;
    ASSERT_TRUE(LoadDiagramText(doc, c.text, TZORDiagramFormat::dgMermaid)) << c.text;
    EXPECT_EQ(LifelineXs(doc), c.xs) << c.text;
    ExpectPaper(doc, 210, c.height);
  }

  // Two participants, no events: boxes 8000-20000 and 30500-42500.
  TTestDocument doc;
  ASSERT_TRUE(LoadDiagramText(doc, "sequenceDiagram\nparticipant A as Alice\nparticipant B", TZORDiagramFormat::dgAuto));
  const std::vector<TKVNBaseLine*> lines = All<TKVNBaseLine>(doc);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->GetPoint(1).bY, 20000);
  EXPECT_EQ(lines[0]->GetPoint(2).bY, 30500);
  EXPECT_EQ(lines[0]->LineType(), TZOLineType::ii0505);
  const std::vector<TKVNBasePara*> paras = All<TKVNBasePara>(doc);
  ASSERT_EQ(paras.size(), 4u);
  EXPECT_EQ(paras[0]->Text(), "Alice");
  EXPECT_EQ(paras[0]->GetPoint(1).bX, 10000);
  EXPECT_EQ(paras[0]->GetPoint(1).bY, 8000);
  EXPECT_EQ(paras[1]->GetPoint(1).bY, 30500);
  EXPECT_EQ(paras[0]->BaseFontHeight(), 4000);
  EXPECT_TRUE(paras[0]->Bold());
  // The layer keeps the settings of the last step.
  EXPECT_EQ(doc.ActiveLayer()->Color(), 0xFF000000);
  EXPECT_EQ(doc.ActiveLayer()->BackColor(), 0xFFE6E6FA);
  EXPECT_EQ(doc.ActiveLayer()->FontName(), "Arial");
  EXPECT_FLOAT_EQ(doc.ActiveLayer()->PenWidth(), 0.2f);
}

TEST(SequenceLayout, MessagesAndNotes)
{
  TDiagramDocument doc;
  ASSERT_TRUE(LoadDiagramText(doc,
                              "sequenceDiagram\nparticipant A\nparticipant B\nparticipant C\n"
                              "C-->>A: back\n"       // row 0, right to left, dotted
                              "A->>A: self\n"        // row 1, nothing
                              "Note over A,C: mid\n" // row 2
                              "Note right of B: r\n" // row 3
                              "Note left of B: l\n"  // row 4
                              "Note over B: o\n"     // row 5
                              "A-xZ: nobody\n",      // row 6: Z joins as a participant
                              TZORDiagramFormat::dgMermaid));
  const std::vector<TKVNBaseArrowLine*> arrows = All<TKVNBaseArrowLine>(doc);
  ASSERT_EQ(arrows.size(), 2u);
  // Four participants: 27500, 79166, 130832, 182498.
  EXPECT_EQ(arrows[0]->GetPoint(1).bX, 130832);
  EXPECT_EQ(arrows[0]->GetPoint(2).bX, 27500);
  EXPECT_EQ(arrows[0]->GetPoint(1).bY, 27500);
  EXPECT_EQ(arrows[0]->GetToType(), TZORTermType::ttFillArrow);
  EXPECT_EQ(arrows[0]->GetFromType(), TZORTermType::ttNone);
  EXPECT_EQ(arrows[0]->GetLineType(), TZOLineType::ii0505);
  EXPECT_EQ(arrows[1]->GetToType(), TZORTermType::ttCross);
  EXPECT_EQ(arrows[1]->GetPoint(1).bY, 27500 + 6 * 15000);

  // Texts and notes after the participant boxes (8 paragraphs).
  const std::vector<TKVNBasePara*> paras = All<TKVNBasePara>(doc);
  ASSERT_EQ(paras.size(), 8u + 1 + 4 + 1);
  EXPECT_EQ(paras[8]->Text(), "back");
  EXPECT_EQ(paras[8]->GetPoint(1).bX, 27500);
  EXPECT_EQ(paras[8]->GetPoint(1).bY, 22500);
  EXPECT_EQ(paras[8]->VertAlign(), TZORVertAlign::vaBottom);
  const struct {
    const char* text;
    std::int64_t left, top;
  } notes[] = {{"mid", (27500 + 130832) / 2 - 20000, 57500 - 5000},
               {"r", 79166 + 19500, 72500 - 5000},
               {"l", 79166 - 59500, 87500 - 5000},
               {"o", 79166 - 20000, 102500 - 5000}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(paras[9 + i]->Text(), notes[i].text);
    EXPECT_EQ(paras[9 + i]->GetPoint(1).bX, notes[i].left) << notes[i].text;
    EXPECT_EQ(paras[9 + i]->GetPoint(1).bY, notes[i].top) << notes[i].text;
  }
  ExpectPaper(doc, 210, (42500 + 7 * 15000 + 10000) / 1000.0f);
}

// Participants are found by ID, exactly as written (case included): the
// first mention makes one, a later one with a display text other than the
// ID renames it, and each message runs between its participants' columns.
// In the PlantUML-like notation a participant declared with an alias is
// known by the alias only.
TEST(SequenceLayout, ParticipantsAreFoundByTheirExactId)
{
  const struct {
    const char* name;
    TZORDiagramFormat format;
    const char* text;
    QStringList participants;  // ID=Display, in order
    std::vector<std::pair<std::int64_t, std::int64_t>> arrows;
  } cases[] = {
      {"Mermaid-like", TZORDiagramFormat::dgMermaid,
       "sequenceDiagram\n"
       "participant A as Alice\n"
       "participant a\n"
       "A->>a: to the other case\n"
       "participant A as Al\n"
       "participant a as a\n"
       "a->>B: to a new one\n"
       "B->>A: back\n",
       {"A=Al", "a=a", "B=B"},
       {{27500, 105000}, {105000, 182500}, {182500, 27500}}},
      {"PlantUML-like", TZORDiagramFormat::dgPlantUML,
       "@startuml\n"
       "participant \"Big Box\" as BB\n"
       "participant bb\n"
       "BB -> bb: one\n"
       "\"Big Box\" -> BB: two\n"
       "participant \"Bigger\" as BB\n"
       "bb -> BB: three\n"
       "@enduml\n",
       {"BB=Bigger", "bb=bb", "Big Box=Big Box"},
       {{27500, 105000}, {182500, 27500}, {105000, 27500}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<TKVNDiagramModel> m = ParseDiagram(c.text, c.format);
    QStringList participants;
    for (const TZORSeqParticipant& p : m->Participants()) participants << p.ID + "=" + p.Display;
    EXPECT_EQ(participants, c.participants);
    EXPECT_EQ(m->ParticipantIndexOf(m->Participants().back().ID), m->Participants().size() - 1);
    EXPECT_EQ(m->ParticipantIndexOf("BIG BOX"), -1);

    TTestDocument doc;
    ASSERT_TRUE(LoadDiagramText(doc, c.text, c.format));
    std::vector<std::pair<std::int64_t, std::int64_t>> arrows;
    for (const TKVNBaseArrowLine* a : All<TKVNBaseArrowLine>(doc)) arrows.emplace_back(a->GetPoint(1).bX, a->GetPoint(2).bX);
    EXPECT_EQ(arrows, c.arrows);
  }
}

// The first example of the sequence documentation, worked by hand.
TEST(SequenceLayout, PublishedExamplePaper)
{
  TDiagramDocument doc;
  ASSERT_TRUE(LoadDiagramText(doc,
                              "sequenceDiagram\n    Alice->>John: Hello John, how are you?\n"
                              "    John-->>Alice: Great!\n    Alice-)John: See you later!\n",
                              TZORDiagramFormat::dgMermaid));
  EXPECT_EQ(LifelineXs(doc), (std::vector<std::int64_t>{27500, 182500}));
  ExpectPaper(doc, 210, 97.5f);
  EXPECT_EQ(All<TKVNBaseArrowLine>(doc)[2]->GetToType(), TZORTermType::ttArrow);
}

// ---------------------------------------------------------------- load

TEST(DiagramLoad, TextsThatYieldNothingLeaveTheDocumentAlone)
{
  TTestDocument doc;
  doc.BeginUpdate(true);
  doc.AddBaseRectangle(0, 0, 1000, 1000);
  doc.EndUpdate();
  doc.AddLayer()->SetName("Second");
  doc.SetUnits(TZORUnits::unCM);
  const bool hadUndo = !doc.IsUndoEmpty();
  const float paperW = doc.Measure()->PaperWidth();
  const char* const texts[] = {
      "",
      "   \n\t",
      "%% nothing",
      "graph TD\nsubgraph x",
      "sequenceDiagram\nloop",
      "title x\n  gantt\nno task",  // Gantt, even as Mermaid-like
      "@startgantt\n' no task\n@endgantt",
      "@startuml\nA -> B\n@enduml",  // no message: nothing to draw
      "stateDiagram-v2\n  note right of A : n",
  };
  for (const char* text : texts) {
    EXPECT_FALSE(LoadDiagramText(doc, text, TZORDiagramFormat::dgAuto)) << text;
    EXPECT_EQ(doc.ItemsCount(), 1) << text;
    EXPECT_EQ(doc.LayersCount(), 2) << text;
    EXPECT_EQ(doc.Units(), TZORUnits::unCM) << text;
    EXPECT_EQ(!doc.IsUndoEmpty(), hadUndo) << text;
    EXPECT_FLOAT_EQ(doc.Measure()->PaperWidth(), paperW) << text;
  }
  // A Gantt text never reaches the diagram parsers, whatever the notation.
  EXPECT_FALSE(LoadDiagramText(doc, "A --> B\n  gantt", TZORDiagramFormat::dgMermaid));
  EXPECT_EQ(doc.ItemsCount(), 1);
  // An unreadable text raises before anything changes.
  EXPECT_THROW(LoadDiagramText(doc, QStringLiteral("graph TD\n") + QString(kMaxDiagramText, u'x'),
                               TZORDiagramFormat::dgMermaid),
               EZORDiagramParseError);
  EXPECT_EQ(doc.ItemsCount(), 1);
  EXPECT_EQ(doc.LayersCount(), 2);

  // A good text replaces everything: one layer, no history, one undo-free start.
  ASSERT_TRUE(LoadDiagramText(doc, "graph TD\nA --> B", TZORDiagramFormat::dgMermaid));
  EXPECT_EQ(doc.ItemsCount(), 3);
  EXPECT_EQ(doc.LayersCount(), 1);
  EXPECT_EQ(doc.Units(), TZORUnits::unMM);
}

// Every loaded drawing stands on a sheet of its own, whatever sheet the
// document had: one rectangular label on continuous paper, no margins or
// gaps, label and paper the size the layout gives, so that printing,
// export and preview put it where the surface shows it. The editor mode
// stays.
TEST(DiagramLoad, EveryDrawingGetsASheetOfItsOwn)
{
  const struct {
    const char* text;
    float width, height;  // millimetres
  } cases[] = {
      {"graph TD\nA --> B", 60, 72},
      {"@startuml\nA -> B : hi\n@enduml", 210, 67.5f},
      {"ishikawa-beta\nEffect\n  Cause", 0, 0},  // its own size, checked against the paper
      {"gantt\nA : a, 2024-01-01, 1d", 120, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TTestDocument doc;
    TKVNMeasure& m = *doc.Measure();
    m.SetLabelType(TKorvaneType::ltCircle);
    m.SetRows(7);
    m.SetColumns(3);
    m.SetMarginLeft(5);
    m.SetMarginTop(10);
    m.SetGapRows(4);
    ASSERT_TRUE(LoadDiagramText(doc, c.text, TZORDiagramFormat::dgAuto));
    EXPECT_EQ(doc.EditorMode(), TZOREditorMode::emLabelling);
    EXPECT_TRUE(m.ContinousPaper());
    EXPECT_EQ(m.LabelType(), TKorvaneType::ltRect);
    EXPECT_EQ(m.Rows(), 1);
    EXPECT_EQ(m.Columns(), 1);
    for (const TZORMeasureType t : {TZORMeasureType::mtMarginLeft, TZORMeasureType::mtMarginTop,
                                    TZORMeasureType::mtGapHorz, TZORMeasureType::mtGapVert})
      EXPECT_EQ(m.GetSize(t, false), 0) << Ord(t);
    EXPECT_EQ(m.GetSize(TZORMeasureType::mtLabelWidth, false), m.GetSize(TZORMeasureType::mtPaperWidth, false));
    EXPECT_EQ(m.GetSize(TZORMeasureType::mtLabelHeight, false), m.GetSize(TZORMeasureType::mtPaperHeight, false));
    if (c.width > 0) ExpectPaper(doc, c.width, c.height);
  }
}

// The text is read once on its way to the document: what that reading noted
// comes back with the result, drawn or not, and is what a parse of its own
// would have noted.
TEST(DiagramLoad, NotesOfTheOneReadingComeBack)
{
  const struct {
    const char* text;
    bool drawn;
  } cases[] = {
      {"graph TD\nA --> B\n~~ what ~~", true},
      {"", false},
      {"%% nothing", false},
      {"gantt\ndateFormat YYYY-MM-DD\nDesign : d1, 2024-01-01, 5d\nBuild : b1, 2024-01-06, many days", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    QStringList expected;
    if (IsGanttDiagramText(c.text)) {
      TGanttParser chart;
      chart.Parse(c.text);
      for (const TZORDiagramDiagnostic& d : chart.Diagnostics()) expected << DiagnosticMessage(d);
    } else {
      const std::unique_ptr<TKVNDiagramModel> model = ParseDiagram(c.text, TZORDiagramFormat::dgAuto);
      for (const TZORDiagramDiagnostic& d : model->Diagnostics()) expected << DiagnosticMessage(d);
    }
    TTestDocument doc;
    std::vector<TZORDiagramDiagnostic> notes{{}};  // what was there goes
    EXPECT_EQ(LoadDiagramText(doc, c.text, TZORDiagramFormat::dgAuto, &notes), c.drawn);
    QStringList got;
    for (const TZORDiagramDiagnostic& d : notes) got << DiagnosticMessage(d);
    EXPECT_EQ(got.join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_FALSE(got.isEmpty());
  }
}

TEST(DiagramLoad, DocumentEntryPointsGoThroughTheHook)
{
  QTemporaryDir dir;
  const QString file = dir.filePath("flow.mmd");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xEF\xBB\xBFgraph TD\r\nA[Caf\xC3\xA9] --> B\r\n");
  f.close();

  TTestDocument doc;
  TKVNBaseLabel::RegisterDiagramLoader({});
  EXPECT_FALSE(doc.LoadFromDiagram(file, TZORDiagramFormat::dgAuto));
  TZORDiagramFormat seen = TZORDiagramFormat::dgAuto;
  TKVNBaseLabel::RegisterDiagramLoader([&seen](TKVNBaseLabel& aLabel, const QString& aText, TZORDiagramFormat aFormat,
                                               std::vector<TZORDiagramDiagnostic>* aNotes) {
    seen = aFormat;
    return LoadDiagramText(aLabel, aText, aFormat, aNotes);
  });
  EXPECT_FALSE(doc.LoadFromDiagram(dir.filePath("missing.mmd"), TZORDiagramFormat::dgAuto));
  EXPECT_TRUE(doc.LoadFromDiagram(file, TZORDiagramFormat::dgAuto));
  EXPECT_EQ(seen, TZORDiagramFormat::dgMermaid);
  EXPECT_EQ(All<TKVNBaseFlow>(doc)[0]->Text(), QString::fromUtf8("Café"));

  // The import route a host opens files by: diagram texts by their endings,
  // geodata by theirs, nothing else.
  for (const char* name : {"a.mmd", "a.MERMAID", "a.puml", "a.wsd", "a.gml", "a.GPX"})
    EXPECT_TRUE(TKVNBaseLabel::IsImportFile(QString::fromLatin1(name))) << name;
  for (const char* name : {"a.json", "a.eti", "a.txt", "gml", "a"})
    EXPECT_FALSE(TKVNBaseLabel::IsImportFile(QString::fromLatin1(name))) << name;
  const QString plan = dir.filePath("plan.mmd");
  QFile p(plan);
  ASSERT_TRUE(p.open(QIODevice::WriteOnly));
  p.write("gantt\nDesign : d1, 2024-01-01, 5d\nBuild : b1, 2024-01-06, many days\n");
  p.close();
  // A diagram lays out its own sheet: it needs no new document.
  TZORImportResult result =
      doc.ImportFile(plan, TZORMapProvider::mpOpenStreetMap, TZORGMLMapTarget::gmtLayerBackground, {});
  EXPECT_TRUE(result.Drawn);
  EXPECT_TRUE(result.Replaced);
  ASSERT_EQ(result.Notes.size(), 1u);
  EXPECT_EQ(result.Notes[0].Code, "GANTT_BAD_NUMBER");
  EXPECT_EQ(result.Notes[0].Line, 3);
  const std::int32_t count = doc.ItemsCount();
  result = doc.ImportFile(dir.filePath("missing.puml"), TZORMapProvider::mpOpenStreetMap,
                          TZORGMLMapTarget::gmtLayerBackground, {});
  EXPECT_FALSE(result.Drawn);
  EXPECT_FALSE(result.Replaced);
  EXPECT_EQ(doc.ItemsCount(), count);
  TKVNBaseLabel::RegisterDiagramLoader({});
}

}  // namespace
