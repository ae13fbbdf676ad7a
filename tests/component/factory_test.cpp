// The component and its item factory: what new items take from the active
// layer, where they stand, in which order they paint, what is refused before
// anything is made, and the dimension construction.

#include "component/factory.h"
#include "component/korvane.h"
#include "document/base_item.h"
#include "document/layer.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "foundation/ordinals.h"
#include "foundation/units.h"
#include "items/barcode/barcode_item.h"
#include "items/barcode/pdf417_item.h"
#include "items/barcode/qrcode_item.h"
#include "items/geometry/base_link.h"
#include "items/geometry/dimension.h"
#include "items/geometry/image.h"
#include "items/geometry/sector.h"
#include "items/text/lib_symbol.h"
#include "support/test_document.h"
#include "render/render_frame.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using enum TZORItemType;

namespace {

// A document with a second layer in its own style, made active.
struct TStyledDoc {
  // A new document already holds the base layer and layers count from 1, so the added one is
  // number 2. Its colour, pen width and back colour are set before any item exists, because an
  // item takes the style at the moment it is created.
  TStyledDoc()
  {
    TKVNLayer* layer = doc.AddLayer();
    layer->SetColor(0xFF112233);
    layer->SetPenWidth(0.7f);
    layer->SetBackColor(0xFF445566);
    doc.SetActiveLayer(2);
  }
  TKorvaneFMX doc;
};

}  // namespace

TEST(Factory, NewItemsTakeTheActiveLayersStyleButStayOnTheBaseLayer)
{
  TStyledDoc s;
  // The arguments are left, top, width and height, while the item stores two corners: 1000 + 30000
  // = 31000 and 2000 + 10000 = 12000 make the second point.
  TKVNBaseItem* box = s.doc.AddBaseRectangle(1000, 2000, 30000, 10000);
  EXPECT_EQ(box->ItemType(), itRectangle);
  EXPECT_EQ(box->Color(), 0xFF112233u);
  // The layer was given 0.7 and the item answers 700, so the item side counts in micrometres.
  EXPECT_EQ(box->BasePenWidth(), 700);
  // The cast is to a reference, so a rectangle without the back colour interface would throw
  // std::bad_cast and fail the test here, not go on with a null pointer.
  EXPECT_EQ(dynamic_cast<IZORBack&>(*box).GetBackColor(), 0xFF445566u);
  // Style and placement come from different layers: the colours are those of layer 2, the active
  // one, yet the item belongs to layer 1.
  EXPECT_EQ(box->Layer(), s.doc.GetLayer(1));
  EXPECT_EQ(box->GetPoint(1), (TZORPto{1000, 2000}));
  EXPECT_EQ(box->GetPoint(2), (TZORPto{31000, 12000}));

  // A point takes the colour only; a line colour and pen.
  TKVNBaseItem* point = s.doc.AddBasePoint(5, 6);
  EXPECT_EQ(point->Color(), 0xFF112233u);
  // 100 shows that the layer's 700 was not taken: a point keeps its own pen width although its
  // colour follows the layer.
  EXPECT_EQ(point->BasePenWidth(), 100);
  EXPECT_EQ(s.doc.AddBaseLine(0, 0, 10, 10)->BasePenWidth(), 700);
}

TEST(Factory, CreationIsOneUndoStepInsideTheCallersBatch)
{
  TStyledDoc s;
  // The creator runs inside this outer batch, so the item and the style values set on it close
  // together at EndUpdate. The single Undo below then has to take the count from 1 straight to 0.
  s.doc.BeginUpdate(true);
  s.doc.AddBaseRectangle(0, 0, 1000, 1000);
  s.doc.EndUpdate();
  ASSERT_EQ(s.doc.ItemsCount(), 1);
  s.doc.Undo();
  EXPECT_EQ(s.doc.ItemsCount(), 0);
}

// Every creator called outside a batch, on a layer with a colour, a pen
// width and a back colour of its own (which the new item takes, each through
// a setter that records its old value), is one undo step: one Undo takes
// the item out again and leaves the history empty, one Redo brings it back.
TEST(Factory, EveryCreatorOnALayerWithItsOwnStyleIsOneUndoStep)
{
  // Declared before the documents of the loop, so the directory outlives them. The pictures lie in
  // "source" and the documents keep theirs in "Images", which makes taking a picture a real copy
  // from one folder to another.
  QTemporaryDir dir;
  const TPictureFiles files = MakePictureFiles(dir.filePath(QStringLiteral("source")));
  using Create = std::function<TKVNBaseItem*(TKorvaneFMX&, std::int32_t, std::int32_t)>;
  // A creator gets the document and the internal ids of two shapes made beforehand; the connector
  // entries use the ids and the others ignore them. The AddBase creators take micrometres and the
  // Add ones display units, so the same line ends at 10000, 5000 in one and at 10, 5 in the other.
  const std::vector<std::pair<const char*, Create>> creators = {
      {"AddBasePoint", [](TKorvaneFMX& d, auto, auto) { return d.AddBasePoint(1000, 1000); }},
      {"AddBaseLine", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseLine(0, 0, 10000, 5000); }},
      {"AddBaseArrowLine", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseArrowLine(0, 0, 10000, 5000); }},
      {"AddBasePolyLine", [](TKorvaneFMX& d, auto, auto) { return d.AddBasePolyLine({0, 0, 5000, 5000, 9000, 0}); }},
      {"AddBaseBezier",
       [](TKorvaneFMX& d, auto, auto) { return d.AddBaseBezier({0, 0, 3000, 6000, 7000, 6000, 10000, 0}); }},
      {"AddBasePolygon", [](TKorvaneFMX& d, auto, auto) { return d.AddBasePolygon({0, 0, 10000, 0, 5000, 8000}); }},
      {"AddBaseArc by its centre", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseArc(5000, 5000, 3000, 0, 90); }},
      {"AddBaseArc by three points",
       [](TKorvaneFMX& d, auto, auto) { return d.AddBaseArc(0, 0, 5000, 5000, 10000, 0); }},
      {"AddBaseRectangle", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseRectangle(0, 0, 10000, 5000); }},
      {"AddBasePackage", [](TKorvaneFMX& d, auto, auto) { return d.AddBasePackage(0, 0, 40000, 30000); }},
      {"AddBaseCircle", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseCircle(5000, 5000, 3000); }},
      {"AddBaseCircle2P", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseCircle2P(0, 0, 6000, 6000); }},
      {"AddBaseCircle3P", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseCircle3P(0, 5000, 5000, 0, 10000, 5000); }},
      {"AddBaseSector", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseSector(5000, 5000, 3000, 30, 90); }},
      {"AddBaseSector2P", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseSector2P(0, 0, 6000, 6000, 30, 90); }},
      {"AddBaseSector3P",
       [](TKorvaneFMX& d, auto, auto) { return d.AddBaseSector3P(0, 5000, 5000, 0, 10000, 5000, 30, 90); }},
      {"AddBaseLevel", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseLevel(5000, 5000, 3000); }},
      {"AddBaseEllipse", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseEllipse(5000, 5000, 4000, 2000); }},
      {"AddBaseText", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseText(1000, 1000); }},
      {"AddBaseParagraph", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseParagraph(0, 0, 20000, 10000); }},
      {"AddBaseRichText", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseRichText(0, 0, 20000, 10000); }},
      {"AddBaseBarcode",
       [](TKorvaneFMX& d, auto, auto) { return d.AddBaseBarcode(0, 0, "4001234567892", TZORBarType::btEAN13); }},
      {"AddBasePDF417", [](TKorvaneFMX& d, auto, auto) { return d.AddBasePDF417(0, 0, "PDF417"); }},
      {"AddBaseDataMatrix", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseDataMatrix(0, 0, "DM-1"); }},
      {"AddBaseQRCode", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseQRCode(0, 0, QStringLiteral("QR-1")); }},
      {"AddBaseImage", [&files](TKorvaneFMX& d, auto, auto) { return d.AddBaseImage(0, 0, 8000, 8000, false, files.Good); }},
      {"AddBaseFlow",
       [](TKorvaneFMX& d, auto, auto) { return d.AddBaseFlow(0, 20000, 20000, 10000, TZORFlowType::ftDecision); }},
      {"AddBaseLink", [](TKorvaneFMX& d, std::int32_t a, std::int32_t b) {
         // 7 and 15 are the connection indexes on the first and on the second shape, in the order
         // of the two ids.
         return d.AddBaseLink(a, b, 7, 15, TZOLinkType::ltStepLineTwoPto);
       }},
      {"AddBasePolyLink", [](TKorvaneFMX& d, std::int32_t a, std::int32_t b) {
         // The flat list is read as x, y pairs, here (45000, 5000) and (45000, 65000). Both lie in
         // the gap between the shapes, the first of which ends at x = 20000 while the second
         // starts at 60000.
         return d.AddBasePolyLink(a, b, 7, 15, TZOLinkType::ltPolyline, {45000, 5000, 45000, 65000});
       }},
      {"AddBaseTable", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseTable(0, 0, 30000, 20000); }},
      {"AddBasePolyText", [](TKorvaneFMX& d, auto, auto) { return d.AddBasePolyText(1000, 1000); }},
      {"AddBaseRank", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseRank(0, 0, 30000, 10000); }},
      {"AddBaseNutriScore", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseNutriScore(0, 0, 30000, 10000); }},
      {"AddBaseDim", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseDim(0, 0, 20000, 0, 10000, -5000); }},
      {"AddBaseDimAngle", [](TKorvaneFMX& d, auto, auto) {
         // The first eight values are two lines of two points each, one along x and one along y
         // from the origin, and the last two are the pick. The lines must not be parallel, since
         // the creator returns null for those and the loop expects an item.
         return d.AddBaseDimAngle(0, 0, 10000, 0, 0, 0, 0, 10000, 5000, 5000);
       }},
      {"AddBaseDimRadial1", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseDimRadial1(20000, 20000, 5000, 0.5f); }},
      {"AddBaseDimRadial2", [](TKorvaneFMX& d, auto, auto) { return d.AddBaseDimRadial2(20000, 20000, 5000, 0.5f); }},
      {"AddBaseDimDiameter1",
       [](TKorvaneFMX& d, auto, auto) { return d.AddBaseDimDiameter1(20000, 20000, 5000, 0.5f); }},
      {"AddBaseDimDiameter2",
       [](TKorvaneFMX& d, auto, auto) { return d.AddBaseDimDiameter2(20000, 20000, 5000, 0.5f); }},
      {"AddPoint", [](TKorvaneFMX& d, auto, auto) { return d.AddPoint(1, 1); }},
      {"AddLine", [](TKorvaneFMX& d, auto, auto) { return d.AddLine(0, 0, 10, 5); }},
      {"AddArrowLine", [](TKorvaneFMX& d, auto, auto) { return d.AddArrowLine(0, 0, 10, 5); }},
      {"AddPolyLine", [](TKorvaneFMX& d, auto, auto) { return d.AddPolyLine({0, 0, 5, 5, 9, 0}); }},
      {"AddBezier", [](TKorvaneFMX& d, auto, auto) { return d.AddBezier({0, 0, 3, 6, 7, 6, 10, 0}); }},
      {"AddPolygon", [](TKorvaneFMX& d, auto, auto) { return d.AddPolygon({0, 0, 10, 0, 5, 8}); }},
      {"AddRectangle", [](TKorvaneFMX& d, auto, auto) { return d.AddRectangle(0, 0, 10, 5); }},
      {"AddPackage", [](TKorvaneFMX& d, auto, auto) { return d.AddPackage(0, 0, 40, 30); }},
      {"AddCircle", [](TKorvaneFMX& d, auto, auto) { return d.AddCircle(5, 5, 3); }},
      {"AddLevel", [](TKorvaneFMX& d, auto, auto) { return d.AddLevel(5, 5, 3); }},
      {"AddEllipse", [](TKorvaneFMX& d, auto, auto) { return d.AddEllipse(5, 5, 4, 2); }},
      {"AddText", [](TKorvaneFMX& d, auto, auto) { return d.AddText(1, 1); }},
      {"AddParagraph", [](TKorvaneFMX& d, auto, auto) { return d.AddParagraph(0, 0, 20, 10); }},
      {"AddRichText", [](TKorvaneFMX& d, auto, auto) { return d.AddRichText(0, 0, 20, 10); }},
      {"AddBarcode", [](TKorvaneFMX& d, auto, auto) { return d.AddBarcode(0, 0, "4001234567892", TZORBarType::btEAN13); }},
      {"AddImage", [&files](TKorvaneFMX& d, auto, auto) { return d.AddImage(0, 0, 8, 8, files.Good); }},
      {"AddDimRadial",
       [](TKorvaneFMX& d, auto, auto) { return d.AddDimRadial(TZODimType::dmtRadial1, 20, 20, 5, 0.5f); }},
      {"AddPolyLink", [](TKorvaneFMX& d, std::int32_t a, std::int32_t b) {
         // The same route as for AddBasePolyLink in display units: 45 stands for 45000
         // micrometres. The ids are still internal ones.
         return d.AddPolyLink(a, b, 7, 15, TZOLinkType::ltPolyline, {45, 5, 45, 65});
       }},
      {"AddLink", [](TKorvaneFMX& d, std::int32_t a, std::int32_t b) {
         // This creator takes the items' ID() and not their internal ids, so the two shapes are
         // first looked up by internal id and asked for their other one.
         return d.AddLink(d.SearchItem(a, false)->ID(), d.SearchItem(b, false)->ID(), 7, 15, TZOLinkType::ltArc);
       }},
      {"AddTable", [](TKorvaneFMX& d, auto, auto) { return d.AddTable(0, 0, 30, 20); }},
      {"AddPolyText", [](TKorvaneFMX& d, auto, auto) { return d.AddPolyText(1, 1); }},
      {"AddRank", [](TKorvaneFMX& d, auto, auto) { return d.AddRank(0, 0, 30, 10); }},
      {"AddNutriScore", [](TKorvaneFMX& d, auto, auto) { return d.AddNutriScore(0, 0, 30, 10); }},
  };
  // A new document for each creator keeps history and item count apart, and the trace puts the
  // creator's name on a failure, which would otherwise point at the same few lines for the whole
  // table.
  for (const auto& [name, create] : creators) {
    SCOPED_TRACE(name);
    TStyledDoc s;
    // Needed by the two picture creators, which bring the file into this folder; it has to be set
    // before they run.
    s.doc.SetImageFolder(dir.filePath(QStringLiteral("Images")));
    // Two flowchart shapes a connector can join.
    s.doc.BeginUpdate(true);
    // The first shape covers x and y from 0 to 20000 and 0 to 10000, the second starts at 60000,
    // 60000, so a connector between them has room to run.
    auto* a = dynamic_cast<IZORLink*>(s.doc.AddBaseFlow(0, 0, 20000, 10000, TZORFlowType::ftProcess));
    auto* b = dynamic_cast<IZORLink*>(s.doc.AddBaseFlow(60000, 60000, 20000, 10000, TZORFlowType::ftProcess));
    s.doc.EndUpdate();
    // Making the two shapes was itself recorded. Without emptying the history here, IsUndoEmpty
    // after one Undo would be false even for a creator that makes a single step.
    s.doc.Clear({TZORClear::cleUndoRedo}, false);
    // The two shapes are already in the document, so the checks compare with this count and not
    // with zero.
    const std::int32_t count = s.doc.ItemsCount();
    // There is no BeginUpdate around the call, unlike in the test before: the creator has to
    // gather the new item and its style changes into one step by itself.
    TKVNBaseItem* item = create(s.doc, a->InternalID(), b->InternalID());
    // An ASSERT leaves the whole test, not just this round, so the creators further down the table
    // are not tried after such a failure.
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(s.doc.ItemsCount(), count + 1);
    // If a style setter had recorded a step of its own, this Undo would take back just that value:
    // the item would still be counted and the history would not be empty.
    s.doc.Undo();
    EXPECT_EQ(s.doc.ItemsCount(), count);
    EXPECT_TRUE(s.doc.IsUndoEmpty()) << "more than one step";
    // Redo has to bring the item back in one go as well; an entry left over in the redo history
    // would mean the creation had been split.
    s.doc.Redo();
    EXPECT_EQ(s.doc.ItemsCount(), count + 1);
    EXPECT_TRUE(s.doc.IsRedoEmpty());
  }
}

TEST(Factory, DisplayUnitCreatorsRoundToMicrometresAfterAddingSizes)
{
  TKorvaneFMX doc;
  doc.SetUnits(TZORUnits::unINCH);
  // Left 1, top 0.5, width 2 and height 1 inch: the right edge is 1 + 2 = 3 inches or 76200
  // micrometres, the bottom 0.5 + 1 = 1.5 inches or 38100. The sum is formed in inches and
  // converted afterwards.
  TKVNBaseItem* box = TKVNFactory::AddRectangle(doc, 1, 0.5f, 2, 1);
  EXPECT_EQ(box->GetPoint(1), (TZORPto{25400, 12700}));
  EXPECT_EQ(box->GetPoint(2), (TZORPto{76200, 38100}));
  doc.SetUnits(TZORUnits::unCM);
  // A line takes two end points and no size, so the values convert one by one at 10000 micrometres
  // to the centimetre: 0.25 gives 2500 and 4 gives 40000.
  TKVNBaseItem* line = TKVNFactory::AddLine(doc, 0.25f, 1, 3, 4);
  EXPECT_EQ(line->GetPoint(1), (TZORPto{2500, 10000}));
  EXPECT_EQ(line->GetPoint(2), (TZORPto{30000, 40000}));
}

TEST(Factory, ItemsKeepTheirOrderWithinALayerWhenSortedByLayer)
{
  TKorvaneFMX doc;
  // Switched on before any item is made, so the order is kept up during the creations and the
  // layer change below and is not the result of one sort at the end.
  doc.SetLayerZOrder(true);
  TKVNLayer* top = doc.AddLayer();
  TKVNBaseItem* a = doc.AddBaseRectangle(0, 0, 10, 10);
  TKVNBaseItem* b = doc.AddBaseLine(0, 0, 10, 10);
  // The first item leaves the base layer while one other is there and two are still to come. Those
  // two must be put in before it, although it is the oldest: a, b, c, d in order of creation
  // becomes b, c, d, a.
  a->SetLayer(top);
  TKVNBaseItem* c = doc.AddBasePoint(1, 1);
  TKVNBaseItem* d = doc.AddBaseRectangle(5, 5, 10, 10);
  // Base layer first, in creation order, then the top layer.
  const std::vector<TKVNBaseItem*> expected{b, c, d, a};
  // Items count from 1 and the vector from 0, hence the i + 1.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(doc.GetItem(static_cast<std::int32_t>(i + 1)), expected[i]) << i;
}

TEST(Factory, RefusalsComeBeforeAnythingIsMade)
{
  TKorvaneFMX doc;
  // The expected texts are fetched by key from the message table, so the test checks which message
  // is raised and does not depend on its wording.
  const QString polygon = TKVNMsg::GetErrorValue(QStringLiteral("Polygon"));
  const QString even = TKVNMsg::GetErrorValue(QStringLiteral("EvenNumber"));
  struct Case {
    const char* name;
    std::function<void()> create;
    QString message;  // empty: any EZORError
  };
  // The polygon cases fix the order of the checks. Five values are both too few and odd and must
  // give the polygon message, so the minimum is tested first; seven values are enough for three
  // points and fail on the odd count alone.
  const Case cases[] = {
      {"polygon of four values", [&] { doc.AddBasePolygon({0, 0, 10, 10}); }, polygon},
      {"polygon of five values", [&] { doc.AddBasePolygon({0, 0, 10, 10, 5}); }, polygon},
      {"polygon of seven values", [&] { doc.AddBasePolygon({0, 0, 10, 10, 5, 0, 3}); }, even},
      {"polyline of odd length", [&] { doc.AddBasePolyLine({0, 0, 10}); }, even},
      {"display-unit Bezier of odd length", [&] { TKVNFactory::AddBezier(doc, {0, 0, 1}); }, even},
      {"circle through three collinear points", [&] { doc.AddBaseCircle3P(0, 0, 1000, 1000, 2000, 2000); }, {}},
      {"circle through one point thrice", [&] { doc.AddBaseCircle3P(5, 5, 5, 5, 5, 5); }, {}},
      {"sector through collinear points", [&] { doc.AddBaseSector3P(0, 0, 0, 10, 0, 20, 0, 90); }, {}},
      {"arc through collinear points", [&] { doc.AddBaseArc(0, 0, 10, 0, 20, 0); }, {}},
  };
  // The cases share one document, so an item left behind by a refusal shows up in the count right
  // after the case that made it.
  for (const Case& c : cases) {
    // Only EZORError counts as a refusal. Another kind of exception is not caught here and fails
    // the test.
    try {
      c.create();
      ADD_FAILURE() << c.name << ": created";
    } catch (const EZORError& e) {
      // The geometric refusals have no text in the table, so for them the type of the exception is
      // enough.
      if (!c.message.isEmpty()) {
        EXPECT_EQ(e.Message(), c.message) << c.name;
      }
    }
    EXPECT_EQ(doc.ItemsCount(), 0) << c.name;
  }
  // Parallel lines give no angle dimension (and no error).
  EXPECT_EQ(doc.AddBaseDimAngle(0, 0, 10, 0, 0, 5, 10, 5, 3, 3), nullptr);
}

// The creators keep every point within the drawing range, which is what a
// file can hold: a creation just inside it is made, saved in both forms,
// read back to the same points and undone; one just outside (or far
// outside, or a size that would wrap 64 bits) is refused with the point
// and the range named, before anything is made, with no undo step and no
// batch left open.
TEST(Factory, CreationsStayWithinTheDrawingRange)
{
  // The last coordinate still allowed, 4503599627370496, which is 2 to the power of 52. The cases
  // go to K itself and to K + 1, so a limit that is off by one is noticed on either side.
  constexpr std::int64_t K = kMaxCoordinate;
  // The largest 64-bit value, used as a width: added to a left edge of K it no longer fits 64
  // bits.
  constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
  using Create = std::function<TKVNBaseItem*(TKorvaneFMX&)>;
  struct Case {
    const char* name;
    // Two calls of the same creator, one that must succeed and one that must throw. Most pairs
    // differ by as little as the limit allows.
    Create inside, outside;
    // Null leaves the point unchecked; the message must then still name the range.
    const char* point;  // the refused point as the message names it
  };
  // The named point is the first corner out of range. The rectangle from K - 1000 with width 1001
  // ends at K + 1. The circle at 1000 with radius K - 999 has its left edge inside, so its other
  // corner, x = K + 1, is named. K plus the largest 64-bit value is printed as
  // 9227875636482146303, which a 64-bit sum would have wrapped to a negative number. The
  // display-unit value 1e30 stops at 9223372036854775807 when it is converted.
  const Case cases[] = {
      {"line", [](TKorvaneFMX& d) { return d.AddBaseLine(0, 0, K, -K); },
       [](TKorvaneFMX& d) { return d.AddBaseLine(0, 0, std::int64_t{1} << 60, 0); }, "(1152921504606846976, 0)"},
      {"line end just beyond", [](TKorvaneFMX& d) { return d.AddBaseLine(-K, 0, 0, 0); },
       [](TKorvaneFMX& d) { return d.AddBaseLine(-K - 1, 0, 0, 0); }, "(-4503599627370497, 0)"},
      {"polyline", [](TKorvaneFMX& d) { return d.AddBasePolyLine({0, 0, 5000, K, -K, 5000}); },
       [](TKorvaneFMX& d) { return d.AddBasePolyLine({0, 0, 5000, K + 1, -K, 5000}); }, "(5000, 4503599627370497)"},
      {"display-unit polyline", [](TKorvaneFMX& d) { return d.AddPolyLine({0, 0, 10, 10, 20, 0}); },
       [](TKorvaneFMX& d) { return d.AddPolyLine({0, 0, 1e30f, 10, 20, 0}); }, "(9223372036854775807, 10000)"},
      {"rectangle", [](TKorvaneFMX& d) { return d.AddBaseRectangle(K - 1000, 0, 1000, 2000); },
       [](TKorvaneFMX& d) { return d.AddBaseRectangle(K - 1000, 0, 1001, 2000); }, "(4503599627370497, 2000)"},
      {"rectangle of a size past 64 bits", [](TKorvaneFMX& d) { return d.AddBaseRectangle(-K, -K, 2 * K, 2 * K); },
       [](TKorvaneFMX& d) { return d.AddBaseRectangle(K, 0, kHuge, 1000); }, "(9227875636482146303, 1000)"},
      {"circle by centre and radius", [](TKorvaneFMX& d) { return d.AddBaseCircle(1000, 0, K - 1000); },
       [](TKorvaneFMX& d) { return d.AddBaseCircle(1000, 0, K - 999); }, "(4503599627370497, 4503599627369497)"},
      {"arc by centre and radius", [](TKorvaneFMX& d) { return d.AddBaseArc(0, 0, K, 0, 90); },
       [](TKorvaneFMX& d) { return d.AddBaseArc(0, 0, K + 1, 0, 90); }, "(-4503599627370497, -4503599627370497)"},
      {"display-unit circle", [](TKorvaneFMX& d) { return d.AddCircle(10, 10, 5); },
       [](TKorvaneFMX& d) { return d.AddCircle(0, 0, 1e16f); }, nullptr},
      {"text, its box held at the edge", [](TKorvaneFMX& d) { return d.AddBaseText(K, K); },
       [](TKorvaneFMX& d) { return d.AddBaseText(K + 1, 0); }, "(4503599627370497, 0)"},
      {"poly-text", [](TKorvaneFMX& d) { return d.AddBasePolyText(K, K); },
       [](TKorvaneFMX& d) { return d.AddBasePolyText(0, -K - 1); }, "(0, -4503599627370497)"},
      {"paragraph", [](TKorvaneFMX& d) { return d.AddBaseParagraph(-K, -K, 20000, 10000); },
       [](TKorvaneFMX& d) { return d.AddBaseParagraph(-K, -K, -1, 10000); }, "(-4503599627370497, -4503599627360496)"},
      {"barcode, its box held at the edge",
       [](TKorvaneFMX& d) { return d.AddBaseBarcode(K, K, "123456", TZORBarType::btCODE39); },
       [](TKorvaneFMX& d) { return d.AddBaseBarcode(-K, -K - 1, "123456", TZORBarType::btCODE39); },
       "(-4503599627370496, -4503599627370497)"},
      {"QR code", [](TKorvaneFMX& d) { return d.AddBaseQRCode(K, -K, QStringLiteral("QR")); },
       [](TKorvaneFMX& d) { return d.AddBaseQRCode(K + 1, 0, QStringLiteral("QR")); }, "(4503599627370497, 0)"},
      {"radial dimension", [](TKorvaneFMX& d) { return d.AddBaseDimRadial1(0, 0, 50000, 0.5f); },
       [](TKorvaneFMX& d) { return d.AddBaseDimRadial1(0, 0, K + 1, 0.5f); }, nullptr},
  };
  // The number is written out and not built from K, so a change of the constant alone makes this
  // test fail.
  const QString range = QStringLiteral("the drawing range of \u00B14503599627370496 micrometres");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new document for each case, so that the empty undo history below can only be the result of
    // the refused call.
    TKorvaneFMX doc;
    try {
      // Called without a batch, so whatever the creator opens for itself has to be closed again
      // when it throws; the inside case then runs on the same document.
      c.outside(doc);
      ADD_FAILURE() << "created";
    } catch (const EArgumentOutOfRange& e) {
      EXPECT_TRUE(e.Message().contains(range)) << e.Message().toStdString();
      // The trailing space in the pattern makes the match end at the closing bracket of the point,
      // so the two coordinates must agree to the last digit.
      if (c.point != nullptr)
        EXPECT_TRUE(e.Message().contains(QStringLiteral("The point %1 ").arg(QLatin1String(c.point))))
            << e.Message().toStdString();
    }
    EXPECT_EQ(doc.ItemsCount(), 0);
    // An item count of 0 would also hold if something had been made and taken out again; the empty
    // history rules that out.
    EXPECT_TRUE(doc.IsUndoEmpty());

    // Made in a batch, as the tools make it: one undo step.
    doc.BeginUpdate(true);
    TKVNBaseItem* item = c.inside(doc);
    doc.EndUpdate();
    ASSERT_NE(item, nullptr);
    // The points are kept as they were right after the creation, and both files are compared with
    // them.
    std::vector<TZORPto> points;
    for (std::int32_t k = 1; k <= item->NumPoints(); ++k) {
      points.push_back(item->GetPoint(k));
      // This matters most for text and barcodes placed at K: their second corner would lie beyond
      // the edge by the size of the box, and has to be held inside the range for the item to be
      // saved and read back.
      EXPECT_TRUE(IsValidCoordinate(points.back().bX) && IsValidCoordinate(points.back().bY)) << "point " << k;
    }
    for (const QString file : {dir.filePath(QStringLiteral("range.eti")), dir.filePath(QStringLiteral("range.json"))}) {
      SCOPED_TRACE(file.toStdString());
      // Saving is told the format, while loading below gets just the file name and has to find the
      // form by itself.
      doc.SaveToFile(file, file.endsWith(QStringLiteral(".eti")) ? TZORExt::lfBin : TZORExt::lfJSON);
      TKorvaneFMX back;
      back.LoadFromFile(file);
      ASSERT_EQ(back.ItemsCount(), 1);
      // An ASSERT, because the loop after it asks the loaded item for as many points as the
      // original has.
      ASSERT_EQ(back.GetItem(1)->NumPoints(), item->NumPoints());
      for (std::int32_t k = 1; k <= item->NumPoints(); ++k)
        EXPECT_EQ(back.GetItem(1)->GetPoint(k), points[static_cast<std::size_t>(k - 1)]) << "point " << k;
    }
    // The item has been saved twice by now, and one Undo must still take it out: saving may not
    // add to the history.
    doc.Undo();
    EXPECT_EQ(doc.ItemsCount(), 0);
  }
}

// A kind is made once its renderer is registered; before that it is
// refused with the frame's message and nothing is left behind.
TEST(Factory, KindsFollowTheRendererTable)
{
  TKorvaneFMX doc;
  struct Case {
    TZORItemType type;
    std::function<TKVNBaseItem*()> create;
    // The number of points the item stores, not the number of values passed: eight values make a
    // polyline of 4 points, an arc given by three points keeps the 2 corners of its box, and a
    // dimension holds 10.
    std::int32_t points;
  };
  const Case cases[] = {
      {itPolygon, [&] { return doc.AddBasePolygon({0, 0, 1000, 0, 0, 1000}); }, 3},
      {itPolyLine, [&] { return doc.AddBasePolyLine({0, 0, 1000, 0, 0, 1000, 5, 5}); }, 4},
      {itCircle, [&] { return doc.AddBaseCircle2P(0, 0, 2000, 0); }, 2},
      {itEllipse, [&] { return doc.AddBaseEllipse(5000, 5000, 2000, 1000); }, 2},
      {itText, [&] { return doc.AddBaseText(100, 200); }, 2},
      {itTable, [&] { return doc.AddBaseTable(0, 0, 10000, 5000); }, 2},
      {itArc, [&] { return doc.AddBaseArc(0, 0, 1000, 1000, 2000, 0); }, 2},
      {itPolyText, [&] { return doc.AddBasePolyText(3000, 4000); }, 2},
      {itBarcode, [&] { return doc.AddBaseBarcode(0, 0, "4001234567892", TZORBarType::btEAN13); }, 2},
      {itPDF417, [&] { return doc.AddBasePDF417(0, 0, "PDF417 \xe9t\xe9"); }, 2},
      {itDataMatrix, [&] { return doc.AddBaseDataMatrix(0, 0, "DM-1"); }, 2},
      {itQRCode, [&] { return doc.AddBaseQRCode(0, 0, QStringLiteral("https://example.org/q")); }, 2},
      {itSector, [&] { return doc.AddBaseSector(5000, 5000, 2000, 30, 90); }, 2},
      {itDim, [&] { return doc.AddBaseDim(0, 0, 20000, 0, 10000, -5000); }, 10},
      {itDim, [&] { return doc.AddBaseDimRadial1(10000, 10000, 5000, 0.5f); }, 10},
  };
  for (const Case& c : cases) {
    // The document is shared and grows with each kind made, so the count is read again for every
    // case.
    const std::int32_t before = doc.ItemsCount();
    // The expected outcome follows the renderer table at run time: a registered kind must be
    // created and an unregistered one refused, so the same list of cases serves both states.
    if (kvnrender::HasRenderer(c.type)) {
      TKVNBaseItem* item = c.create();
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->ItemType(), c.type);
      EXPECT_EQ(item->NumPoints(), c.points) << Ord(c.type);
      EXPECT_EQ(doc.ItemsCount(), before + 1);
    } else {
      try {
        c.create();
        ADD_FAILURE() << "kind " << Ord(c.type) << " created without a renderer";
      } catch (const EZORError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("no renderer for item type %1").arg(Ord(c.type)));
      }
      // The refusal has to come before the item enters the document, otherwise an item that
      // nothing can paint would remain.
      EXPECT_EQ(doc.ItemsCount(), before);
    }
  }
}

TEST(Factory, AngleDimensionPointsLieOnTheLinesTowardsThePick)
{
  // Lines along +x and +y through the origin (given away from it), picked
  // between them: points 5 and 6 at the pick's distance on each line's
  // half towards the pick, point 7 on the ray through the pick.
  const auto d = TKVNFactory::DimAngle(8000, 0, 2000, 0, 0, -3000, 0, -9000, 3000, 4000);
  // The result is empty for parallel lines, so it must be checked before the members are read.
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->Type, TZODimType::dmtAngle);
  // The arrays count from 0, so index 4 is point 5. The pick (3000, 4000) is 5000 away from the
  // crossing at the origin, as 3000² + 4000² = 5000², and that distance is laid off along the x
  // line.
  EXPECT_EQ(d->X[4], 5000);
  EXPECT_EQ(d->Y[4], 0);
  EXPECT_EQ(d->X[5], 0);
  // Positive, although the second line was given on the negative half, from -3000 to -9000: the
  // half on the side of the pick decides.
  EXPECT_EQ(d->Y[5], 5000);
  EXPECT_EQ(d->X[6], 3000);
  EXPECT_EQ(d->Y[6], 4000);
  // Point 8 is the pick itself. It equals point 7 here because point 7 lies on the ray through the
  // pick at the pick's own distance.
  EXPECT_EQ(d->X[7], 3000);
  EXPECT_EQ(d->Y[7], 4000);
  // The first four points are the ends of the two lines as they were passed in, not moved to the
  // crossing.
  EXPECT_EQ(d->X[0], 8000);
  EXPECT_EQ(d->Y[3], -9000);
}

TEST(Factory, RadialShoulderPointsAwayFromTheCentre)
{
  for (const TZODimType type :
       {TZODimType::dmtRadial1, TZODimType::dmtRadial2, TZODimType::dmtDiameter1, TZODimType::dmtDiameter2}) {
    // The angle is in radians. As a float, pi is not exact, so the two sides are compared by less
    // and greater and not by fixed values.
    const float pi = static_cast<float>(std::acos(-1.0));
    // Angle pi looks to the left of the centre and angle 0 to the right, so the shoulder, index 3,
    // has to lie on the matching side of index 1 for all four types.
    const TKVNDimConstruction left = TKVNFactory::DimRadial(type, 0, 0, 10000, pi, 2.5f, 1000);
    const TKVNDimConstruction right = TKVNFactory::DimRadial(type, 0, 0, 10000, 0, 2.5f, 1000);
    EXPECT_LT(left.X[3], left.X[1]) << Ord(type);
    EXPECT_GT(right.X[3], right.X[1]) << Ord(type);
  }
  // Radial1: the shoulder is twice the extension size in micrometres.
  const TKVNDimConstruction r1 = TKVNFactory::DimRadial(TZODimType::dmtRadial1, 100, 200, 10000, 0, 2.5f, 1);
  // Centre 100 plus radius 10000 at angle 0.
  EXPECT_EQ(r1.X[1], 10100);
  // The extension size of 2.5 is 2500 micrometres, twice that is 5000, and 10100 + 5000 = 15100.
  EXPECT_EQ(r1.X[3], 15100);
  EXPECT_EQ(r1.X[0], 100);
  // Diameter1 runs from P through the centre to the opposite point N.
  const TKVNDimConstruction d1 = TKVNFactory::DimRadial(TZODimType::dmtDiameter1, 0, 0, 10000, 0, 2.5f, 1);
  // The radius point P is at +10000 for angle 0, so the opposite point N, held at index 1, is at
  // -10000.
  EXPECT_EQ(d1.X[1], -10000);
}

// The component installs the diagram loader: a Mermaid-like flowchart
// becomes two boxes and their connector; a text with nothing to draw leaves
// the document alone.
TEST(Factory, DiagramHookDrawsMermaidLikeTexts)
{
  TKorvaneFMX doc;
  // A line starting with two percent signs is a comment in Mermaid, so there is nothing to draw:
  // the loader answers false and reports no error by exception.
  EXPECT_FALSE(doc.LoadFromDiagramText(QStringLiteral("%% nothing here"), TZORDiagramFormat::dgMermaid));
  EXPECT_EQ(doc.ItemsCount(), 0);
  ASSERT_TRUE(doc.LoadFromDiagramText(QStringLiteral("graph TD\nA-->B"), TZORDiagramFormat::dgMermaid));
  // Two boxes and one connector. The connector comes last, after both of the boxes it joins, which
  // is why item 3 is checked for the link.
  ASSERT_EQ(doc.ItemsCount(), 3);
  EXPECT_EQ(doc.GetItem(1)->ItemType(), TZORItemType::itFlow);
  EXPECT_EQ(doc.GetItem(3)->ItemType(), TZORItemType::itLink);
  // Called on the factory directly, without the hook. Sequence diagrams are taken here too, while
  // a gantt text is refused with false: charts go through the Gantt loader.
  EXPECT_TRUE(TKVNFactory::LoadMermaid(doc, QStringLiteral("sequenceDiagram\nA->>B: hi")));
  EXPECT_FALSE(TKVNFactory::LoadMermaid(doc, QStringLiteral("gantt\ntitle x")));
  EXPECT_GT(doc.ItemsCount(), 3);
}

// Gantt charts through the factory: the line notation, which only the Gantt
// loader reads, and a Mermaid-like chart through the diagram hook whatever
// notation is asked for. Bars are the renderer's paragraphs.
TEST(Factory, GanttChartsBecomeBars)
{
  TKorvaneFMX doc;
  // Read day first, the two dates are three days apart, and the bar is expected to be 30000 wide,
  // which makes 10000 micrometres a day.
  const QString lines = QStringLiteral("Quvarelin:Gantt:Plan\n-> A Build x [StartDate:01-02-2024] [EndDate:04-02-2024]");
  ASSERT_TRUE(TKVNFactory::LoadGantt(doc, lines));
  ASSERT_EQ(doc.ItemsCount(), 2);
  EXPECT_EQ(doc.GetItem(2)->ItemType(), TZORItemType::itPara);
  EXPECT_EQ(doc.GetItem(2)->GetPoint(2).bX - doc.GetItem(2)->GetPoint(1).bX, 30000);
  // A chart with a heading and no task gives false and leaves the two items of the first chart as
  // they are.
  EXPECT_FALSE(TKVNFactory::LoadGantt(doc, QStringLiteral("Quvarelin:Gantt:Empty")));
  EXPECT_EQ(doc.ItemsCount(), 2);
  // PlantUML is asked for, but the text opens with "gantt" and that decides. Task B gives a length
  // and no start date and is accepted all the same.
  ASSERT_TRUE(doc.LoadFromDiagramText(QStringLiteral("gantt\nA : a, 2024-01-01, 2d\nB : 3d"),
                                      TZORDiagramFormat::dgPlantUML));
  // One task gave 2 items above; two tasks give 3.
  EXPECT_EQ(doc.ItemsCount(), 3);
}

TEST(Factory, CodesTakeTheirTextTypeAndLayerColour)
{
  TStyledDoc s;
  // The font goes onto the active layer before the codes are made, since they take what they take
  // from it at creation.
  s.doc.ActiveLayer()->SetFontName(QStringLiteral("DejaVu Sans"));
  s.doc.ActiveLayer()->SetFontHeight(4);
  // The base creator takes micrometres, so the corner comes back exactly as given.
  auto* ean = dynamic_cast<TKVNBaseBarcode*>(s.doc.AddBaseBarcode(3000, 4000, "4001234567892", TZORBarType::btEAN13));
  ASSERT_NE(ean, nullptr);
  EXPECT_EQ(ean->Code(), QStringLiteral("4001234567892"));
  EXPECT_EQ(ean->CodeType(), TZORBarType::btEAN13);
  EXPECT_EQ(ean->Color(), 0xFF112233u);
  EXPECT_EQ(ean->GetPoint(1), (TZORPto{3000, 4000}));
  EXPECT_EQ(ean->Layer(), s.doc.GetLayer(1));
  // The micrometre creator leaves the digit font alone; the display-unit one
  // takes the layer's font name and height.
  EXPECT_NE(ean->GetFontName(), QStringLiteral("DejaVu Sans"));
  // The same position in display units, 3 and 4, must end at the same corner of 3000, 4000
  // micrometres; the difference between the two creators is the font.
  auto* byUnit = dynamic_cast<TKVNBaseBarcode*>(TKVNFactory::AddBarcode(s.doc, 3, 4, "4001234567892", TZORBarType::btEAN13));
  ASSERT_NE(byUnit, nullptr);
  EXPECT_EQ(byUnit->GetFontName(), QStringLiteral("DejaVu Sans"));
  EXPECT_FLOAT_EQ(byUnit->FontHeight(), 4);
  EXPECT_EQ(byUnit->GetPoint(1), (TZORPto{3000, 4000}));
  // 8-bit code texts are Windows-1252.
  auto* pdf = dynamic_cast<TKVNBaseCode*>(s.doc.AddBasePDF417(0, 0, "caf\xe9 \x80"));
  ASSERT_NE(pdf, nullptr);
  // The bytes E9 and 80 must become é and the euro sign. Reading them as Latin-1 would get the
  // first right and turn the second into a control character.
  EXPECT_EQ(pdf->Code(), QString::fromUtf8("caf\u00e9 \u20ac"));
  EXPECT_EQ(dynamic_cast<TKVNBaseCode*>(s.doc.AddBaseQRCode(0, 0, QStringLiteral("Q-1")))->Code(), QStringLiteral("Q-1"));
}

TEST(Factory, SectorsTakeTheirCircleAndAngles)
{
  TStyledDoc s;
  // Centre and radius become the box of the whole circle, whatever the sweep: 10000 - 3000 = 7000
  // and 20000 - 3000 = 17000 for the first corner.
  auto* sector = dynamic_cast<TKVNBaseSector*>(s.doc.AddBaseSector(10000, 20000, 3000, 45, 90));
  ASSERT_NE(sector, nullptr);
  EXPECT_EQ(sector->GetPoint(1), (TZORPto{7000, 17000}));
  EXPECT_EQ(sector->GetPoint(2), (TZORPto{13000, 23000}));
  EXPECT_FLOAT_EQ(sector->StartAngle(), 45);
  EXPECT_FLOAT_EQ(sector->SweepAngle(), 90);
  EXPECT_EQ(dynamic_cast<IZORBack&>(*sector).GetBackColor(), 0xFF445566u);
  // Through three points of the circle of centre (0, 0) and radius 5000.
  auto* three = dynamic_cast<TKVNBaseSector*>(s.doc.AddBaseSector3P(5000, 0, 0, 5000, -5000, 0, 10, 20));
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->GetPoint(1), (TZORPto{-5000, -5000}));
  EXPECT_EQ(three->GetPoint(2), (TZORPto{5000, 5000}));
  // In centimetres, converted before the micrometre construction.
  s.doc.SetUnits(TZORUnits::unCM);
  // The two points are the ends of a diameter, 0 to 2 centimetres along x. The centre is then
  // (10000, 0) and the radius 10000, so the box reaches up to y = -10000.
  auto* byUnit = dynamic_cast<TKVNBaseSector*>(TKVNFactory::AddSector2P(s.doc, 0, 0, 2, 0, 0, 180));
  ASSERT_NE(byUnit, nullptr);
  EXPECT_EQ(byUnit->GetPoint(1), (TZORPto{0, -10000}));
  EXPECT_EQ(byUnit->GetPoint(2), (TZORPto{20000, 10000}));
}

TEST(Factory, DimensionsAreBuiltFromTheirConstruction)
{
  TStyledDoc s;
  // Linear: the document's own construction gives the type and points 3-8.
  TZODimType type{};
  // Room for points 3 to 8, six pairs of x and y, which CalcDimPoints fills through its reference
  // parameters together with the type.
  std::int64_t p[12]{};
  s.doc.CalcDimPoints(0, 0, 20000, 0, 10000, -5000, type, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9],
                      p[10], p[11]);
  auto* dim = dynamic_cast<TKVNBaseDim*>(s.doc.AddBaseDim(0, 0, 20000, 0, 10000, -5000));
  ASSERT_NE(dim, nullptr);
  EXPECT_EQ(dim->DimType(), type);
  // The first two points of a linear dimension are the measured points as passed in.
  EXPECT_EQ(dim->GetPoint(2), (TZORPto{20000, 0}));
  EXPECT_EQ(dim->Color(), 0xFF112233u);
  EXPECT_EQ(dim->BasePenWidth(), 700);
  // Angle: the construction's eight points, as DimAngle gives them.
  const auto d = TKVNFactory::DimAngle(8000, 0, 2000, 0, 0, -3000, 0, -9000, 3000, 4000);
  ASSERT_TRUE(d.has_value());
  auto* angle = dynamic_cast<TKVNBaseDim*>(s.doc.AddBaseDimAngle(8000, 0, 2000, 0, 0, -3000, 0, -9000, 3000, 4000));
  ASSERT_NE(angle, nullptr);
  EXPECT_EQ(angle->DimType(), TZODimType::dmtAngle);
  // Items count points from 1, so this is index 7 of the construction: the pick.
  EXPECT_EQ(angle->GetPoint(8), (TZORPto{3000, 4000}));
  // Radial and diameter dimensions carry their type.
  struct {
    TZODimType type;
    std::function<TKVNBaseItem*()> create;
  } radials[] = {
      {TZODimType::dmtRadial1, [&] { return s.doc.AddBaseDimRadial1(0, 0, 5000, 0); }},
      {TZODimType::dmtRadial2, [&] { return s.doc.AddBaseDimRadial2(0, 0, 5000, 0); }},
      {TZODimType::dmtDiameter1, [&] { return s.doc.AddBaseDimDiameter1(0, 0, 5000, 0); }},
      {TZODimType::dmtDiameter2, [&] { return s.doc.AddBaseDimDiameter2(0, 0, 5000, 0); }},
  };
  // All four get the same centre, radius and angle, so the type is what tells the creators apart.
  for (const auto& r : radials) {
    // The cast gives null both for a missing item and for one of another class, and the ASSERT
    // catches either before the type is read.
    auto* item = dynamic_cast<TKVNBaseDim*>(r.create());
    ASSERT_NE(item, nullptr) << Ord(r.type);
    EXPECT_EQ(item->DimType(), r.type);
  }
}

TEST(Factory, RoutedConnectorKeepsItsPointsAndAMissingPictureIsRefused)
{
  TKorvaneFMX doc;
  TKVNBaseItem* a = doc.AddBaseFlow(0, 0, 10000, 10000, TZORFlowType{});
  TKVNBaseItem* b = doc.AddBaseFlow(50000, 0, 10000, 10000, TZORFlowType{});
  // Connectors refer to their ends by internal id, which is reached through the link interface and
  // not through the item base class.
  const std::int32_t idA = dynamic_cast<IZORLink&>(*a).InternalID();
  const std::int32_t idB = dynamic_cast<IZORLink&>(*b).InternalID();
  // A link point beyond 32 bits stays as given.
  const std::int64_t far = 3'000'000'000LL;
  auto* link = dynamic_cast<TKVNBaseLink*>(
      doc.AddBasePolyLink(idA, idB, 2, 4, TZOLinkType::ltPolyline, {30000, 20000, far, 25000}));
  ASSERT_NE(link, nullptr);
  // Four values are two points; the count is asserted because both points are read next.
  ASSERT_EQ(link->NumLinkPoints(), 2);
  EXPECT_EQ(link->GetLinkPoint(1), (TZORPto{30000, 20000}));
  // 3000000000 is above the 32-bit limit of 2147483647 and would come back as -1294967296 if it
  // were cut to 32 bits on the way.
  EXPECT_EQ(link->GetLinkPoint(2), (TZORPto{far, 25000}));
  EXPECT_EQ(link->FromID(), idA);
  EXPECT_EQ(link->ToIndex(), 4);
  // Taken after the valid connector, so it counts the two shapes and that connector.
  const std::int32_t before = doc.ItemsCount();
  // Three values leave a point without its y, so the list is refused although both end ids are
  // valid.
  EXPECT_THROW(doc.AddBasePolyLink(idA, idB, 1, 1, TZOLinkType::ltPolyline, {1, 2, 3}), EZORError);
  EXPECT_THROW(doc.AddBaseImage(0, 0, 1000, 1000, false, QStringLiteral("/nonexistent/picture.png")), EZORError);
  EXPECT_EQ(doc.ItemsCount(), before);
}

// A file that is no picture, a picture broken off, or one that announces
// more pixels than any camera takes, is refused with a message naming it
// and saying why wherever a picture file is brought into the image folder
// (a new image, an image's file, a layer's background): nothing is copied,
// no item is made, and what held a picture keeps it.
TEST(Factory, APictureThatCannotBeReadIsRefusedAndNothingIsCopied)
{
  QTemporaryDir dir;
  const TPictureFiles files = MakePictureFiles(dir.filePath(QStringLiteral("source")));
  // Each file is paired with the reason its message must contain: the broken-off picture and the
  // text file count as damaged, the huge one is refused for its size in pixels.
  for (const auto& file :
       {std::pair{files.Cut, QStringLiteral("damaged")}, std::pair{files.Text, QStringLiteral("damaged")},
        std::pair{files.Huge, QStringLiteral("too large: %1 x %1 pixels").arg(kHugeSide)}}) {
    // Named, not bound: the lambdas below take them.
    const QString& bad = file.first;
    const QString& why = file.second;
    SCOPED_TRACE(bad.toStdString());
    TKorvaneFMX doc;
    // A folder of its own for each file, so that the listing below holds just what this round has
    // copied.
    const QString folder = dir.filePath(QStringLiteral("Images-") + QFileInfo(bad).completeBaseName());
    doc.SetImageFolder(folder);
    // A readable picture comes first. It shows that the copying works in this folder, and it gives
    // the image something to keep when the bad file is refused.
    auto* image = dynamic_cast<TKVNBaseImage*>(doc.AddBaseImage(0, 0, 20000, 10000, false, files.Good));
    ASSERT_NE(image, nullptr);
    TKVNLayer* layer = doc.GetLayer(1);
    layer->SetFileImg(files.Good);
    const QStringList held = QDir(folder).entryList(QDir::Files);
    // The same picture was taken twice, by the image and by the layer, and is stored once, under
    // its own name.
    ASSERT_EQ(held, QStringList{QStringLiteral("good.png")});
    const std::int32_t items = doc.ItemsCount();
    // Both the file's path and the reason must be in the message, so that the user learns which
    // file was refused and why. The name of the attempt is added to the output because all three
    // share these checks.
    const auto refused = [&](const char* aWhere, const std::function<void()>& aAttempt) {
      try {
        aAttempt();
        ADD_FAILURE() << aWhere << " took the file";
      } catch (const EZORError& e) {
        EXPECT_TRUE(e.Message().contains(bad)) << aWhere << ": " << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(why)) << aWhere << ": " << e.Message().toStdString();
      }
    };
    // The three ways a picture file gets in: creating an image, changing the file of an existing
    // one, and setting a layer background.
    refused("a new image", [&] { doc.AddBaseImage(0, 0, 20000, 10000, false, bad); });
    refused("the image's file", [&] { image->SetFileName(bad); });
    refused("the layer's background", [&] { layer->SetFileImg(bad); });
    EXPECT_EQ(doc.ItemsCount(), items);
    // The items hold the plain file name inside the image folder, not the path it was copied from.
    EXPECT_EQ(image->FileName(), QStringLiteral("good.png"));
    EXPECT_EQ(layer->FileImg(), QStringLiteral("good.png"));
    // The listing must equal the earlier one entirely, so a bad file copied before it was examined
    // would be noticed even though the items were left unchanged.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), held);
  }
}

// A connector ends on items that take one (flowchart shapes, points,
// images, placed symbols), as a load reads it back: an end on any other
// item, or on an id that names nothing, is refused before anything is
// made, and every connector the creators made comes back from a file of
// either form.
TEST(Factory, ConnectorsEndOnlyWhereALoadBindsThemAndComeBackFromAFile)
{
  TKorvaneFMX doc;
  // A symbol of 10 by 6 millimetres with a connection point halfway up its left and its right
  // side.
  auto def = TKVNLibSymbol::AddSymbol(QStringLiteral("Valve"), {}, {}, TZORUnits::unMM, 0, 0);
  def->Rectangle(0, 0, 10, 6, 0).LinkPoint(0, 3).LinkPoint(10, 3);
  // The definition is handed over to the document, and this has to come before the symbol is
  // placed below; def is empty afterwards.
  doc.AddSymbol(std::move(def));
  // Made by type and given its corners by hand, so that the test needs neither a picture file nor
  // an image folder.
  TKVNBaseItem* image = doc.CreateItemOfType(itImage);
  image->AssignPoints({{60000, 0}, {70000, 10000}});
  // The position in the list matters: index 0 is the shape, 1 the point and 3 the symbol in the
  // lines below.
  const std::vector<TKVNBaseItem*> takers = {doc.AddBaseFlow(0, 0, 10000, 10000, TZORFlowType{}),
                                             doc.AddBasePoint(30000, 30000), image,
                                             doc.AddBaseSymbol(10000, 40000)};
  ASSERT_EQ(takers[3]->ItemType(), itSymbol);
  const std::int32_t flow = takers[0]->InID();
  const std::int32_t box = doc.AddBaseRectangle(40000, 0, 10000, 10000)->InID();
  // A valid connector, made so that its own id can be used as an end that must be refused.
  const std::int32_t wire = doc.AddBaseLink(flow, takers[1]->InID(), 3, 1, TZOLinkType::ltDirLine)->InID();

  const std::int32_t items = doc.ItemsCount();
  // The items above have left steps in the history, so the refusals are held against its size and
  // not against an empty stack.
  const std::size_t undo = doc.UndoStack().size();
  // The last value is the id the message has to name, which is the bad end and not the valid shape
  // at the other one.
  const struct {
    const char* name;
    std::int32_t from, to, named;
  } refused[] = {
      {"from a rectangle", box, flow, box},
      {"to a rectangle", flow, box, box},
      {"to a connector", flow, wire, wire},
      {"from an id of no item", 4711, flow, 4711},
      {"to an id of no item", flow, 4711, 4711},
      {"to id 0", flow, 0, 0},
  };
  const struct {
    const char* name;
    std::function<TKVNBaseItem*(std::int32_t, std::int32_t)> create;
  } creators[] = {
      {"AddBaseLink", [&](std::int32_t a, std::int32_t b) { return doc.AddBaseLink(a, b, 1, 1, TZOLinkType::ltDirLine); }},
      {"AddBasePolyLink",
       [&](std::int32_t a, std::int32_t b) {
         return doc.AddBasePolyLink(a, b, 1, 1, TZOLinkType::ltPolyline, {20000, 20000});
       }},
      {"AddPolyLink",
       [&](std::int32_t a, std::int32_t b) {
         // This creator takes display units, so 20, 20 is the same point as 20000, 20000 above.
         return TKVNFactory::AddPolyLink(doc, a, b, 1, 1, TZOLinkType::ltPolyline, {20, 20});
       }},
  };
  for (const auto& creator : creators)
    for (const auto& c : refused) {
      SCOPED_TRACE(std::string(creator.name) + " " + c.name);
      try {
        creator.create(c.from, c.to);
        ADD_FAILURE() << "made";
      } catch (const EZORError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("No connector was made: its end item %1 is missing or takes no connector.")
                                   .arg(c.named));
      }
      EXPECT_EQ(doc.ItemsCount(), items);
      // A refused connector must not leave a step that would undo nothing.
      EXPECT_EQ(doc.UndoStack().size(), undo);
      // The updating state would still be set if a creator had opened its batch before the check
      // and thrown without closing it.
      EXPECT_FALSE(doc.States().Contains(TKorvaneState::lsUpdating));
    }

  // Every kind that takes a connector, at either end.
  for (TKVNBaseItem* from : takers)
    for (TKVNBaseItem* to : takers)
      if (from != to) {
        // Both kinds of connector for each ordered pair, so every kind of item is used as a start
        // and as an end.
        doc.AddBaseLink(from->InID(), to->InID(), 1, 2, TZOLinkType::ltStepLineTwoPto);
        doc.AddBasePolyLink(from->InID(), to->InID(), 1, 2, TZOLinkType::ltPolyline, {5000, 50000});
      }
  // The comparison adds 1 or 0, and items count from 1 up to and including ItemsCount.
  const auto connectors = [](TKVNBaseLabel& aDoc) {
    int n = 0;
    for (std::int32_t i = 1; i <= aDoc.ItemsCount(); ++i) n += aDoc.GetItem(i)->ItemType() == itLink;
    return n;
  };
  // Four items give 4 * 3 = 12 ordered pairs with two connectors each, and the one made at the
  // start is added: 25.
  EXPECT_EQ(connectors(doc), 1 + 2 * 12);
  QTemporaryDir dir;
  for (const TZORExt format : {TZORExt::lfBin, TZORExt::lfJSON}) {
    SCOPED_TRACE(Ord(format));
    const QString file = dir.filePath(format == TZORExt::lfBin ? QStringLiteral("c.eti") : QStringLiteral("c.json"));
    doc.SaveToFile(file, format);
    // A blank document to which the symbol definition has not been added, so the file alone must
    // supply everything the connectors are bound to.
    TKorvaneFMX read;
    read.LoadFromFile(file);
    // Checked before the counts, and printed on failure, because a warning tells what the load
    // could not bring back where a count shows just the difference.
    EXPECT_TRUE(read.LoadWarnings().isEmpty()) << read.LoadWarnings().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(read.ItemsCount(), doc.ItemsCount());
    EXPECT_EQ(connectors(read), connectors(doc));
  }
}
