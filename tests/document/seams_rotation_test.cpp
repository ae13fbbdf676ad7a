// A quarter turn of the label turns every item with it and exchanges the
// paper's width and height as well as the label's: a point (x, y) goes to
// (y, W - x) on a left turn, W being the label width before the turn (the
// height after it), and to (H - y, x) on a right turn. Four turns, or a
// turn and its opposite, give the document back byte for byte.

#include "document/document_test_fixture.h"

#include "document/measure.h"
#include "items/geometry/arc.h"
#include "support/test_bound_items.h"

#include <cmath>
#include <vector>

using enum TZORMeasureType;

namespace {

class SeamsRotationTest : public DocumentTest {
protected:
  void SetUp() override
  {
    DocumentTest::SetUp();
    doc.Measure()->SetPaperSizeMM(100, 150);
    doc.Measure()->SetLabelSizeMM(80, 50);
    // Made in one batch, as the tools make items: each is laid out (the
    // arc's bounds, the connector's route) when the batch closes.
    doc.BeginUpdate(true);
    items = {
        doc.AddBaseLine(5000, 7000, 60000, 21000),
        doc.AddBaseRectangle(10000, 4000, 30000, 12000),
        doc.AddBasePolyLine({1000, 2000, 40000, 45000, 77000, 3000}),
        doc.AddBasePolygon({20000, 20000, 30000, 40000, 50000, 25000}),
        doc.AddBaseCircle(40000, 25000, 6000),
        doc.AddBaseEllipse(50000, 30000, 9000, 4000),
        doc.AddBaseArc(26928, 34000, 16619, 37250, 12482, 27264),
        doc.AddBaseText(12000, 33000),
        doc.AddBaseBezier({2000, 2000, 10000, 30000, 30000, 30000, 40000, 2000}),
    };
    auto* from = doc.AddBaseFlow(55000, 5000, 15000, 10000, TZORFlowType::ftProcess);
    auto* to = doc.AddBaseFlow(55000, 35000, 15000, 10000, TZORFlowType::ftProcess);
    link = doc.AddBaseLink(from->InID(), to->InID(), 11, 3, TZOLinkType::ltStepLineTwoPto);
    link->Recalc(2);
    doc.EndUpdate();
    items.insert(items.end(), {from, to, link});
    doc.Clear({TZORClear::cleUndoRedo}, false);
    doc.StopIntersections();
  }
  void TearDown() override
  {
    doc.StopIntersections();
    DocumentTest::TearDown();
  }

  static std::vector<TZORPto> Points(const TKVNBaseItem& aItem)
  {
    std::vector<TZORPto> out;
    for (std::int32_t k = 1; k <= aItem.NumPoints(); ++k) out.push_back(aItem.GetPoint(k));
    return out;
  }

  // The items' records, with the arc's angles to the nanoradian: a quarter
  // turn adds or takes a right angle in floating point, so a turn and its
  // inverse may leave the last bit of an angle changed, which no one sees.
  QByteArray TurnImage()
  {
    auto* arc = dynamic_cast<TKVNBaseArc*>(items[6]);
    const double start = arc->StartAngle(), end = arc->EndAngle();
    arc->SetStartAngle(std::round(start * 1e9) / 1e9);
    arc->SetEndAngle(std::round(end * 1e9) / 1e9);
    QByteArray out = ItemsImage(doc);
    arc->SetStartAngle(start);
    arc->SetEndAngle(end);
    return out;
  }

  std::vector<TKVNBaseItem*> items;
  TKVNBaseItem* link = nullptr;
};

}  // namespace

TEST_F(SeamsRotationTest, EveryItemTurnsWithTheLabelAndThePaperTurnsToo)
{
  const std::int64_t W = 80000, H = 50000;
  std::vector<std::vector<TZORPto>> before;
  std::vector<TZORRect> bounds;
  for (const TKVNBaseItem* item : items) {
    before.push_back(Points(*item));
    bounds.push_back(item->BoundsRect());
  }
  const QByteArray image = TurnImage();

  doc.RotateLeft();
  EXPECT_EQ(doc.Measure()->GetSize(mtLabelWidth, false), H);
  EXPECT_EQ(doc.Measure()->GetSize(mtLabelHeight, false), W);
  EXPECT_EQ(doc.Measure()->GetSize(mtPaperWidth, false), 150000);
  EXPECT_EQ(doc.Measure()->GetSize(mtPaperHeight, false), 100000);
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "item " << i + 1 << " of kind " << static_cast<int>(items[i]->ItemType()));
    EXPECT_EQ(items[i]->Angle(), TZORAngle::ag90);
    // The bounds turn as a whole (for curves and boxes the points may be
    // reordered, the area they cover may not). A connector runs between
    // the anchors its ends name on the turned items: checked below.
    if (items[i] == link) continue;
    const TZORRect& b = bounds[i];
    const TZORRect turned{b.Top, W - b.Right, b.Bottom, W - b.Left};
    const TZORRect& now = items[i]->BoundsRect();
    EXPECT_NEAR(now.Left, turned.Left, 2);
    EXPECT_NEAR(now.Top, turned.Top, 2);
    EXPECT_NEAR(now.Right, turned.Right, 2);
    EXPECT_NEAR(now.Bottom, turned.Bottom, 2);
    // Point-list kinds keep their points in order.
    const TZORItemType t = items[i]->ItemType();
    if (t == TZORItemType::itLine || t == TZORItemType::itPolyLine || t == TZORItemType::itPolygon ||
        t == TZORItemType::itBezier) {
      const auto now = Points(*items[i]);
      ASSERT_EQ(now.size(), before[i].size());
      for (std::size_t k = 0; k < now.size(); ++k) EXPECT_EQ(now[k], (TZORPto{before[i][k].bY, W - before[i][k].bX}));
    }
  }
  // The connector's route is where its ends now are.
  auto& route = dynamic_cast<TTestLink&>(*link);
  std::vector<TZORPto> shown;
  for (std::int32_t k = 1; k <= route.NumLinkPoints(); ++k) shown.push_back(route.GetLinkPoint(k));
  route.Recalc(2);
  for (std::int32_t k = 1; k <= route.NumLinkPoints(); ++k) EXPECT_EQ(shown[k - 1], route.GetLinkPoint(k));

  // A right turn takes it back; so do three more left turns after a left one.
  doc.RotateRight();
  EXPECT_EQ(TurnImage(), image);
  EXPECT_EQ(doc.Measure()->GetSize(mtPaperWidth, false), 100000);
  for (int k = 0; k < 4; ++k) doc.RotateLeft();
  EXPECT_EQ(doc.Angle(), TZORAngle::ag0);
  EXPECT_EQ(TurnImage(), image);
}

