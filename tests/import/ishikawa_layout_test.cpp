// The fishbone layout on models built by hand as the Mermaid-like Ishikawa
// reader fills them: the effect first (a decision box), then the causes as
// process boxes with their sides (negative above the spine), and an edge
// from each parent to its cause.

#include "import/ishikawa_layout.h"

#include "document/measure.h"
#include "foundation/units.h"
#include "import/diagram_layout.h"
#include "import/diagram_model.h"
#include "items/geometry/arrow_line.h"
#include "items/text/text.h"
#include "support/test_data.h"
#include "support/test_document.h"

#include <gtest/gtest.h>

namespace {

struct TFishBox {
  QString id;
  std::int64_t x, y;
};

template <class T>
std::vector<T*> FishItems(const TTestDocument& aDoc)
{
  std::vector<T*> items;
  for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i)
    if (auto* item = dynamic_cast<T*>(aDoc.GetItem(i))) items.push_back(item);
  return items;
}

void ExpectFishBoxes(const TTestDocument& aDoc, const std::vector<TFishBox>& aExpected)
{
  const std::vector<TKVNBaseFlow*> flows = FishItems<TKVNBaseFlow>(aDoc);
  ASSERT_EQ(flows.size(), aExpected.size());
  for (std::size_t i = 0; i < flows.size(); ++i) {
    EXPECT_EQ(flows[i]->ID(), aExpected[i].id);
    EXPECT_EQ(flows[i]->GetPoint(1).bX, aExpected[i].x) << aExpected[i].id.toStdString();
    EXPECT_EQ(flows[i]->GetPoint(1).bY, aExpected[i].y) << aExpected[i].id.toStdString();
    EXPECT_EQ(flows[i]->GetPoint(2).bX - flows[i]->GetPoint(1).bX, 38000);
    EXPECT_EQ(flows[i]->GetPoint(2).bY - flows[i]->GetPoint(1).bY, 16000);
  }
}

// A model of kind dkIshikawa: the effect, then (id, parent, side) causes.
struct TFishCause {
  const char* id;
  const char* parent;
  std::int8_t side;
};

TKVNDiagramModel FishModel(const std::vector<TFishCause>& aCauses, const QString& aTitle = {})
{
  TKVNDiagramModel m;
  m.SetKind(TZORDiagramKind::dkIshikawa);
  m.SetTitle(aTitle);
  m.AddNode("E", "Effect", TZORFlowType::ftDecision, true, 0, 0, false);
  for (const TFishCause& c : aCauses) m.AddNode(c.id, c.id, TZORFlowType::ftProcess, true, c.side, 0, false);
  for (const TFishCause& c : aCauses)
    if (c.parent != nullptr) m.AddEdge(c.parent, c.id, "", false, TZORDiagEdgeArrow::eaNone);
  return m;
}

void ExpectFishPaper(const TTestDocument& aDoc, float aWidth, float aHeight)
{
  EXPECT_FLOAT_EQ(aDoc.Measure()->PaperWidth(), aWidth);
  EXPECT_FLOAT_EQ(aDoc.Measure()->PaperHeight(), aHeight);
}

}  // namespace

TEST(IshikawaLayout, SiblingOffsets)
{
  const struct {
    std::int64_t n;
    std::vector<std::int64_t> offsets;
  } cases[] = {
      {1, {0}},
      {2, {-25000, 25000}},
      {3, {0, -50000, 50000}},
      {4, {-25000, 25000, -75000, 75000}},
      {5, {0, -50000, 50000, -100000, 100000}},
  };
  for (const auto& c : cases)
    for (std::size_t i = 0; i < c.offsets.size(); ++i)
      EXPECT_EQ(IshikawaSiblingOffset(c.n, static_cast<std::int64_t>(i)), c.offsets[i]) << c.n << " " << i;
  EXPECT_EQ(IshikawaSiblingOffset(0, 0), 0);
}

// Two main causes, one above and one below: bones 2, half 1, maxSib 1,
// boneSpacing 150000, spineY 10000 + 3 x 26000, headX 10000 + 150000.
TEST(IshikawaLayout, TwoMainCauses)
{
  TKVNDiagramModel m = FishModel({{"Up", "E", -1}, {"Down", "E", 1}});
  TTestDocument doc;
  LayoutIshikawa(doc, m);
  ExpectFishBoxes(doc, {{"E", 160000, 80000}, {"Up", 16000, 28000}, {"Down", 16000, 132000}});
  const std::vector<TKVNBaseArrowLine*> spine = FishItems<TKVNBaseArrowLine>(doc);
  ASSERT_EQ(spine.size(), 1u);
  EXPECT_EQ(spine[0]->GetPoint(1).bX, 10000);
  EXPECT_EQ(spine[0]->GetPoint(1).bY, 88000);
  EXPECT_EQ(spine[0]->GetPoint(2).bX, 160000);
  EXPECT_EQ(spine[0]->GetPoint(2).bY, 88000);

  const std::vector<TKVNBaseFlow*> flows = FishItems<TKVNBaseFlow>(doc);
  EXPECT_EQ(flows[0]->FlowType(), TZORFlowType::ftDecision);
  EXPECT_EQ(flows[1]->FlowType(), TZORFlowType::ftProcess);
  EXPECT_EQ(flows[0]->Text(), "Effect");
  EXPECT_EQ(flows[0]->BaseFontHeight(), 3000);
  EXPECT_EQ(m.GetNodeInId("Up"), flows[1]->InID());

  // From each cause to the effect, through one point on the spine at its
  // bone: from the bottom middle above the spine, the top middle below.
  const std::vector<TKVNBaseLink*> links = FishItems<TKVNBaseLink>(doc);
  ASSERT_EQ(links.size(), 2u);
  const struct {
    std::int16_t fromIndex;
    std::int32_t fromId;
  } ends[] = {{11, flows[1]->InID()}, {3, flows[2]->InID()}};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(links[i]->LinkType(), TZOLinkType::ltPolyline);
    EXPECT_EQ(links[i]->FromID(), ends[i].fromId);
    EXPECT_EQ(links[i]->FromIndex(), ends[i].fromIndex);
    EXPECT_EQ(links[i]->ToID(), flows[0]->InID());
    EXPECT_EQ(links[i]->ToIndex(), 15);
    EXPECT_EQ(links[i]->FromType(), TZORTermType::ttNone);
    EXPECT_EQ(links[i]->ToType(), TZORTermType::ttNone);
    ASSERT_EQ(links[i]->NumLinkPoints(), 1);
    EXPECT_EQ(links[i]->GetLinkPoint(1).bX, 85000);
    EXPECT_EQ(links[i]->GetLinkPoint(1).bY, 88000);
  }
  ExpectFishPaper(doc, 208, 158);
}

// Four main causes pair up: bones 0 and 1 at the first place, 2 and 3 at
// the next, the effect after them. A title moves the top down by 10 mm.
TEST(IshikawaLayout, BonesPairUpAndTitleMovesTheTop)
{
  TKVNDiagramModel m = FishModel({{"A", "E", -1}, {"B", "E", 1}, {"C", "E", -1}, {"D", "E", 1}}, "Why");
  TTestDocument doc;
  LayoutIshikawa(doc, m);
  auto* title = dynamic_cast<TKVNBaseText*>(doc.GetItem(1));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Text(), "Why");
  EXPECT_EQ(title->BaseFontHeight(), 6000);
  EXPECT_TRUE(title->Bold());
  // spineY 20000 + 3 x 26000; headX 10000 + 2 x 150000; boneX 85000, 235000.
  ExpectFishBoxes(doc, {{"E", 310000, 90000}, {"A", 16000, 38000}, {"B", 16000, 142000}, {"C", 166000, 38000},
                        {"D", 166000, 142000}});
  const std::vector<TKVNBaseLink*> links = FishItems<TKVNBaseLink>(doc);
  ASSERT_EQ(links.size(), 4u);
  EXPECT_EQ(links[2]->GetLinkPoint(1).bX, 235000);
  EXPECT_EQ(links[2]->GetLinkPoint(1).bY, 98000);
  ExpectFishPaper(doc, 358, 168);
}

// Deeper causes spread around their bone and link to their parent through
// two points at a height between the two boxes.
TEST(IshikawaLayout, DeeperCausesAndTheirRoutes)
{
  // maxDepth 2, maxSib 2: boneSpacing 200000, spineY 10000 + 5 x 26000,
  // headX 210000, boneX 110000.
  TKVNDiagramModel m = FishModel({{"C1", "E", -1}, {"D1", "C1", -1}, {"D2", "C1", -1}, {"C2", "E", 1},
                                  {"F1", "C2", 1}});
  TTestDocument doc;
  LayoutIshikawa(doc, m);
  ExpectFishBoxes(doc, {{"E", 210000, 132000},
                        {"C1", 41000, 80000},
                        {"D1", 16000, 54000},   // two of one bone and depth: -25000
                        {"D2", 66000, 54000},   // and +25000
                        {"C2", 41000, 184000},
                        {"F1", 41000, 210000}});
  const std::vector<TKVNBaseFlow*> flows = FishItems<TKVNBaseFlow>(doc);
  const std::vector<TKVNBaseLink*> links = FishItems<TKVNBaseLink>(doc);
  ASSERT_EQ(links.size(), 5u);
  // D1 -> C1 above the spine: between D1's bottom (70000) and C1's top
  // (80000) at K / (J + 1) = 1 / 2.
  const TKVNBaseLink* d1 = links[1];
  EXPECT_EQ(d1->FromID(), flows[2]->InID());
  EXPECT_EQ(d1->ToID(), flows[1]->InID());
  EXPECT_EQ(d1->FromIndex(), 11);
  EXPECT_EQ(d1->ToIndex(), 3);
  ASSERT_EQ(d1->NumLinkPoints(), 2);
  EXPECT_EQ(d1->GetLinkPoint(1).bX, 35000);
  EXPECT_EQ(d1->GetLinkPoint(1).bY, 75000);
  EXPECT_EQ(d1->GetLinkPoint(2).bX, 60000);
  EXPECT_EQ(d1->GetLinkPoint(2).bY, 75000);
  // F1 -> C2 below: between C2's bottom (200000) and F1's top (210000).
  const TKVNBaseLink* f1 = links[4];
  EXPECT_EQ(f1->FromIndex(), 3);
  EXPECT_EQ(f1->ToIndex(), 11);
  EXPECT_EQ(f1->GetLinkPoint(1).bY, 205000);
  ExpectFishPaper(doc, 258, 236);
}

TEST(IshikawaLayout, CyclesOrderAndBadEdges)
{
  // Every node has a parent: the first node is the effect, and the edge
  // into it has no bone to run along.
  TKVNDiagramModel cycle;
  cycle.SetKind(TZORDiagramKind::dkIshikawa);
  cycle.AddNode("A", "A", TZORFlowType::ftDecision, true, 0, 0, false);
  cycle.AddNode("B", "B", TZORFlowType::ftProcess, true, 1, 0xFFFF0000, true);
  cycle.AddEdge("A", "B", "", false, TZORDiagEdgeArrow::eaNone);
  cycle.AddEdge("B", "A", "", false, TZORDiagEdgeArrow::eaNone);
  cycle.AddEdge("B", "B", "", false, TZORDiagEdgeArrow::eaNone);
  cycle.AddEdge("B", "nobody", "", false, TZORDiagEdgeArrow::eaNone);
  TTestDocument doc;
  LayoutIshikawa(doc, cycle);
  // One bone: half 1, boneSpacing 150000, spineY 88000.
  ExpectFishBoxes(doc, {{"A", 160000, 80000}, {"B", 16000, 132000}});
  EXPECT_EQ(FishItems<TKVNBaseLink>(doc).size(), 1u);
  EXPECT_EQ(FishItems<TKVNBaseFlow>(doc)[1]->BackColor(), 0xFFFF0000u);

  // A cause listed before its parent is a main cause of its own bone.
  TKVNDiagramModel order;
  order.SetKind(TZORDiagramKind::dkIshikawa);
  order.AddNode("E", "E", TZORFlowType::ftDecision, true, 0, 0, false);
  order.AddNode("X", "X", TZORFlowType::ftProcess, true, -1, 0, false);
  order.AddNode("C", "C", TZORFlowType::ftProcess, true, -1, 0, false);
  order.AddEdge("E", "C", "", false, TZORDiagEdgeArrow::eaNone);
  order.AddEdge("C", "X", "", false, TZORDiagEdgeArrow::eaNone);
  TTestDocument ordered;
  LayoutIshikawa(ordered, order);
  // Both of depth 1 on bones 0 and 1, which share one place.
  ExpectFishBoxes(ordered, {{"E", 160000, 80000}, {"X", 16000, 28000}, {"C", 16000, 28000}});

  // Nothing to draw: nothing made.
  TKVNDiagramModel empty;
  TTestDocument none;
  LayoutIshikawa(none, empty);
  EXPECT_EQ(none.ItemsCount(), 0);
}

// The Ishikawa fixture through the diagram load: the reader's model (sides
// alternating by main cause, inherited below) laid out as a fishbone. maxDepth
// 3, maxSib 2, four bones: boneSpacing 200000, spineY 20000 + 6 x 26000,
// headX 10000 + 2 x 200000.
TEST(IshikawaLayout, FixtureThroughTheDiagramLoad)
{
  const QString text = ReadDiagramFile(TestDataPath(QStringLiteral("diagrams/ishikawa.mmd")));
  TTestDocument doc;
  ASSERT_TRUE(LoadDiagramText(doc, text, TZORDiagramFormat::dgAuto));
  EXPECT_EQ(dynamic_cast<TKVNBaseText*>(doc.GetItem(1))->Text(), "Smudged labels");
  ExpectFishBoxes(doc, {{"ishikawa_1", 410000, 168000},
                        {"ishikawa_2", 41000, 116000},   // Printer, above
                        {"ishikawa_3", 16000, 90000},    // Dirty head
                        {"ishikawa_4", 66000, 90000},    // Wrong speed
                        {"ishikawa_5", 41000, 220000},   // Ribbon, below
                        {"ishikawa_6", 41000, 246000},   // Too old
                        {"ishikawa_7", 41000, 272000},   // Stored warm
                        {"ishikawa_8", 241000, 116000},  // Paper
                        {"ishikawa_9", 241000, 220000},  // Operator
                        {"ishikawa_10", 241000, 246000}});
  EXPECT_EQ(FishItems<TKVNBaseArrowLine>(doc).size(), 1u);
  EXPECT_EQ(FishItems<TKVNBaseLink>(doc).size(), 9u);
  EXPECT_EQ(doc.Units(), TZORUnits::unMM);
  ExpectFishPaper(doc, 458, 298);
}

// The fishbone grows with its bones times the most boxes on one bone: B
// main causes and S sub-causes of the last one put the effect at
// 10000 + (B + 1) / 2 x (S + 2) x 50000. With 424,500 of each that is
// beyond the drawing range (2^52): the load refuses the text before it
// changes the document, which a drawing so placed could not be saved and
// read back from.
TEST(IshikawaLayout, ADrawingBeyondTheDrawingRangeIsRefusedBeforeTheDocumentChanges)
{
  constexpr std::int64_t kCauses = 424'500;
  const std::int64_t headX = 10000 + (kCauses + 1) / 2 * (kCauses + 2) * 50000;
  ASSERT_GT(headX, kMaxCoordinate);
  QString text = QStringLiteral("ishikawa-beta\nEffect\n");
  text.reserve(static_cast<qsizetype>(30 + 5 * kCauses));
  for (std::int64_t i = 0; i < kCauses; ++i) text += QStringLiteral("c\n");
  for (std::int64_t i = 0; i < kCauses; ++i) text += QStringLiteral(" s\n");

  TTestDocument doc;
  doc.AddBaseRectangle(0, 0, 1000, 1000);
  try {
    LoadDiagramText(doc, text, TZORDiagramFormat::dgMermaid);
    ADD_FAILURE() << "the drawing was made";
  } catch (const EZORDiagramParseError& e) {
    // As wide as the effect box's right edge and the margin.
    const QString wide = QString::number(static_cast<double>(headX + 38000 + 10000) / 1e6, 'f', 0);
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("DIAGRAM_OUT_OF_RANGE: The drawing would be %1 m wide").arg(wide)))
        << e.Message().toStdString();
  }
  EXPECT_EQ(doc.ItemsCount(), 1);
}
