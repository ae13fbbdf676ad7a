// The renderer frame: creation by type code from nothing, from binary records
// and from JSON objects, the unknown-kind path, half-read records, and the
// one draw entry with preview copies per row and column.

#include "render/package_renderers.h"
#include "render/render_frame.h"
#include "render/support/render_test_support.h"

#include "document/base_item.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "render/barcode_renderers.h"
#include "render/draw.h"
#include "render/closed_shape_renderers.h"
#include "render/curve_renderers.h"
#include "render/flow_renderers.h"
#include "render/line_renderers.h"
#include "render/nutri_renderer.h"
#include "render/rank_renderer.h"
#include "render/sector_renderer.h"
#include "render/shape_renderers.h"
#include "render/table_renderer.h"
#include "render/text_renderers.h"
#include "render/arrow_line_renderer.h"
#include "render/dimension_renderer.h"
#include "render/image_renderer.h"
#include "render/level_renderer.h"
#include "render/symbol_renderer.h"
#include "support/item_test_helpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>

using enum TZORItemType;

namespace {

// A data-bound kind that counts how it was drawn.
class TBoundItem : public TTestKind<TKVNBaseItem> {
public:
  // The kind code passed to the base is just a label here: the overrides below take the drawing
  // calls, so no level renderer is involved.
  TBoundItem(TKVNBaseLabel& aOwner, bool aPreview) : TTestKind<TKVNBaseItem>(aOwner, itLevel, aPreview) {}
  bool GetIsData() override { return true; }
  void Draw(TKVNBaseDraw&) override { ++fDraws; }
  void Print(TKVNBaseDraw&) override { ++fPrints; }
  // Writes the inherited id directly, so that a preview copy can carry the same id as the item it
  // stands for.
  void SetInID(std::int32_t aId) { fInID = aId; }
  int fDraws = 0, fPrints = 0;
};

// A template function rather than a lambda per kind, so its address fits the plain function
// pointer in the table below. A null item gives false, and a class derived from T also passes.
template <class T>
bool IsA(TKVNBaseItem* aItem)
{
  return dynamic_cast<T*>(aItem) != nullptr;
}

}  // namespace

TEST(RendererFrame, EveryKindWithAModelHasItsRendererClass)
{
  TRenderDocument doc;
  struct Kind {
    TZORItemType type;
    bool (*isRenderer)(TKVNBaseItem*);
  };
  // One row per kind. The loops below take their expected count from this table, so a new row
  // needs no other number changed.
  const Kind kinds[] = {
      {itPoint, &IsA<TKVNPoint>},
      {itLine, &IsA<TKVNLine>},
      {itPolyLine, &IsA<TKVNPolyLine>},
      {itArc, &IsA<TKVNArc>},
      {itRectangle, &IsA<TKVNRectangle>},
      {itPolygon, &IsA<TKVNPolygon>},
      {itCircle, &IsA<TKVNCircle>},
      {itEllipse, &IsA<TKVNEllipse>},
      {itBezier, &IsA<TKVNBezier>},
      {itFlow, &IsA<TKVNFlow>},
      {itLink, &IsA<TKVNLink>},
      {itText, &IsA<TKVNText>},
      {itPara, &IsA<TKVNParagraph>},
      {itRichText, &IsA<TKVNRichText>},
      {itPackage, &IsA<TKVNPackage>},
      {itBarcode, &IsA<TKVNBarcode>},
      {itPDF417, &IsA<TKVNPDF417>},
      {itDataMatrix, &IsA<TKVNDataMatrix>},
      {itQRCode, &IsA<TKVNQRCode>},
      {itArrowLine, &IsA<TKVNArrowLine>},
      {itImage, &IsA<TKVNImage>},
      {itLevel, &IsA<TKVNLevel>},
      {itDim, &IsA<TKVNDim>},
      {itTable, &IsA<TKVNTable>},
      {itRank, &IsA<TKVNRank>},
      {itNutriScore, &IsA<TKVNNutriScore>},
      {itSector, &IsA<TKVNSector>},
      {itSymbol, &IsA<TKVNSymbol>},
      {itPolyText, &IsA<TKVNPolyText>},
  };
  for (const Kind& k : kinds) {
    EXPECT_TRUE(kvnrender::HasRenderer(k.type)) << static_cast<int>(k.type);
    // All the renderers are created in the same document, which lets the item count afterwards
    // show that each call added exactly one item.
    EXPECT_TRUE(k.isRenderer(kvnrender::CreateRenderer(doc, k.type))) << static_cast<int>(k.type);
  }
  const int made = static_cast<int>(std::size(kinds));
  EXPECT_EQ(doc.ItemsCount(), made);
  // Every other kind says clearly that it has no renderer yet.
  for (int code = 1; code <= static_cast<int>(itRichText); ++code) {
    const auto type = static_cast<TZORItemType>(code);
    // Kinds in the table were created above; creating one again would add an item and upset the
    // final count.
    if (std::any_of(std::begin(kinds), std::end(kinds), [&](const Kind& k) { return k.type == type; })) continue;
    if (kvnrender::HasRenderer(type)) continue;  // a renderer with tests of its own
    try {
      kvnrender::CreateRenderer(doc, type);
      // Reached when CreateRenderer returns instead of throwing. The failure is not fatal, so the
      // loop goes on to the remaining codes; an exception of another type would leave the loop and
      // fail the test.
      ADD_FAILURE() << "created kind " << code;
    } catch (const ENotSupportedException& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("no renderer for item type %1").arg(code));
    }
  }
  // Still the count from before the loop: a refused kind must throw without leaving a half-made
  // item in the list.
  EXPECT_EQ(doc.ItemsCount(), made);
}

TEST(RendererFrame, RecordsCreateTheirKindInTheListTheModeAsks)
{
  TRenderDocument source;
  auto& line = dynamic_cast<TKVNLine&>(*source.AddBaseLine(1000, 2000, 3000, 4000));
  line.SetLineType(TZOLineType::ii42);
  const QByteArray record = RecordOf(line);

  TRenderDocument doc;
  // Clears the flag first, so that the two Modified checks below tell what reading did and not
  // what setting up the document did.
  doc.SetModified(false);
  {
    // Each block opens its own reader on the same bytes, because reading moves the reader forward
    // and a second read must start at the beginning of the record.
    TZORBinaryReader bR(record);
    TKVNBaseItem* copy = kvnrender::ReadItem(doc, 3200, TZORReadType::rdPreview, bR);
    ASSERT_NE(dynamic_cast<TKVNLine*>(copy), nullptr);
    EXPECT_TRUE(copy->FromPreview());
    EXPECT_EQ(doc.PreviewCount(), 1);
    EXPECT_EQ(doc.ItemsCount(), 0);
    EXPECT_FALSE(doc.Modified());
  }
  {
    TZORBinaryReader bR(record);
    auto* read = dynamic_cast<TKVNLine*>(kvnrender::ReadItem(doc, 3200, TZORReadType::rdNormal, bR));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->LineType(), TZOLineType::ii42);
    EXPECT_EQ(read->GetPoint(2).bX, 3000);
    // The preview copy from the block above is still in the document, yet it is not counted: the
    // two lists are separate.
    EXPECT_EQ(doc.ItemsCount(), 1);
    EXPECT_TRUE(doc.Modified());
  }
  // JSON objects name their kind in "Type".
  auto* fromJson = dynamic_cast<TKVNLine*>(kvnrender::CreateFromJson(doc, 3200, line.WriteJson()));
  ASSERT_NE(fromJson, nullptr);
  EXPECT_EQ(fromJson->LineType(), TZOLineType::ii42);
  // The line read from the binary record plus this one: an object created from JSON joins the
  // normal list.
  EXPECT_EQ(doc.ItemsCount(), 2);
}

TEST(RendererFrame, AFailingRecordLeavesNothingBehind)
{
  // A point named as new points are, under an id the document below does
  // not hold.
  TRenderDocument source;
  source.AddBaseLine(0, 0, 10, 10);
  TKVNBaseItem* point = source.AddBasePoint(1000, 1000);
  ASSERT_EQ(point->ID(), QStringLiteral("Point"));
  const std::int32_t id = point->InID();
  const QByteArray record = RecordOf(*point);

  for (const TZORReadType mode : {TZORReadType::rdNormal, TZORReadType::rdPaste, TZORReadType::rdPreview}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // A fresh document for each mode, so that leftovers of one failed read cannot hide or cause a
    // failure in the next.
    TRenderDocument doc;
    doc.AddBaseLine(0, 0, 10, 10);
    // Taken before the read and compared after it, to catch changes to the surviving line that the
    // counts alone would miss.
    const QByteArray before = ItemsImage(doc);
    const bool undoBefore = doc.IsUndoEmpty();
    // Cut in the middle of the record, after its id and name.
    TZORBinaryReader bR(record.left(record.size() - 3));
    EXPECT_THROW(kvnrender::ReadItem(doc, 3200, mode, bR), EZORReadError);
    EXPECT_EQ(doc.ItemsCount(), 1);
    EXPECT_EQ(doc.PreviewCount(), 0);
    EXPECT_EQ(doc.SelectionCount(), 0);
    EXPECT_EQ(ItemsImage(doc), before);
    EXPECT_EQ(doc.IsUndoEmpty(), undoBefore);
    // The item took ids and its name while it was read, outside the list,
    // and went: neither the name of new points nor the lookup of any id it
    // may have held (its record's, or those drawn for it, below the next
    // new item's) still holds it.
    TKVNBaseItem* next = doc.AddBasePoint(0, 0);
    EXPECT_EQ(next->ID(), QStringLiteral("Point"));
    // Starts at 2 to pass over the line added first. If the record's id were 2 and the next item's
    // 4, ids 2 and 3 would be looked up and both must be free.
    for (std::int32_t drawn = 2; drawn < std::max(id + 1, next->InID()); ++drawn)
      EXPECT_EQ(doc.SearchItem(drawn, false), nullptr) << drawn;
  }

  // Unknown codes are read errors.
  TRenderDocument doc;
  for (const std::int32_t code : {0, 30, -1}) {
    QByteArray data;
    TZORBinaryWriter bW(&data);
    bW.WriteInt32(code);
    TZORBinaryReader bR(data);
    EXPECT_THROW(kvnrender::ReadItem(doc, 3200, TZORReadType::rdNormal, bR), EZORReadError) << code;
  }
  EXPECT_THROW(kvnrender::CreateFromJson(doc, 3200, TJSONValue{{"Type", 31}}), EZORReadError);
  // The binary and JSON attempts above share one document, so a single check covers them all.
  EXPECT_EQ(doc.ItemsCount(), 0);
}

TEST(RendererFrame, DocumentsLoadAsRenderersInBothForms)
{
  TRenderDocument source;
  source.AddBaseLine(1000, 1000, 9000, 2000);
  source.AddBaseRectangle(2000, 3000, 4000, 5000);
  source.AddBasePoint(500, 500);
  for (const TZORExt format : {TZORExt::lfBin, TZORExt::lfJSON}) {
    const QString file = TempPath(format == TZORExt::lfBin ? QStringLiteral("doc.eti") : QStringLiteral("doc.json"));
    source.SaveDocumentFile(file, format);
    TRenderDocument doc;
    // The load gets no format argument, unlike the save, so the form has to be recognised from the
    // file itself.
    doc.LoadDocumentFile(file);
    // Fatal on purpose: the lines below fetch items 1 to 3, counted from 1, and cast what they
    // get.
    ASSERT_EQ(doc.ItemsCount(), 3);
    EXPECT_NE(dynamic_cast<TKVNLine*>(doc.GetItem(1)), nullptr);
    EXPECT_NE(dynamic_cast<TKVNRectangle*>(doc.GetItem(2)), nullptr);
    EXPECT_NE(dynamic_cast<TKVNPoint*>(doc.GetItem(3)), nullptr);
    // The casts prove only the classes; comparing the two images also covers the items' contents
    // and order.
    EXPECT_EQ(ItemsImage(doc), ItemsImage(source));
  }
}

TEST(RendererFrame, UndoRecreatesARendererThroughTheStream)
{
  TRenderDocument doc;
  TKVNBaseItem* line = doc.AddBaseLine(0, 0, 5000, 5000);
  doc.DeleteItem(line, true);
  EXPECT_EQ(doc.ItemsCount(), 0);
  doc.Undo();
  ASSERT_EQ(doc.ItemsCount(), 1);
  // The item is fetched from the list again instead of using the old pointer, since undo builds a
  // new object.
  EXPECT_NE(dynamic_cast<TKVNLine*>(doc.GetItem(1)), nullptr);
  // One read from the stream for the one deleted item; putting the old object back would not have
  // needed any.
  EXPECT_EQ(doc.fStreamReads, 1);
}

TEST(RendererFrame, OneEntryDrawsPreviewCopiesPerRowAndColumn)
{
  TRenderDocument doc;
  auto* item = TKVNBaseItem::Create<TBoundItem>(doc, false);
  std::vector<TBoundItem*> copies;
  // Three copies in columns 0 to 2, all in row 1, so row 0 has none.
  for (std::int16_t cell = 0; cell < 3; ++cell) {
    auto* copy = TKVNBaseItem::Create<TBoundItem>(doc, true);
    // The shared id ties a copy to its item; the position set next tells the copies apart.
    copy->SetInID(item->InID());
    copy->PreviewPos(cell, 1);  // column cell, row 1
    copies.push_back(copy);
  }
  // DrawItem is handed the original item every time, and the cell travels in the draw object. The
  // picture can be tiny because the test looks at the counters, not at pixels.
  const auto drawAt = [&](TZORDrawState aState, std::int16_t aCol, std::int16_t aRow) {
    PaintImage(QSize(4, 4), 96, aState, [&](TKVNDraw& d) {
      d.aCol = aCol;
      d.aRow = aRow;
      kvnrender::DrawItem(d, *item);
    });
  };
  drawAt(TZORDrawState::dsPreview, 2, 1);
  EXPECT_EQ(item->fDraws, 0);
  EXPECT_EQ(copies[2]->fDraws, 1);
  // The counters are not reset between calls, so the expected numbers below are running totals.
  EXPECT_EQ(copies[0]->fDraws + copies[1]->fDraws, 0);
  drawAt(TZORDrawState::dsExport, 0, 1);
  EXPECT_EQ(copies[0]->fDraws, 1);
  // No copy for the cell: nothing.
  drawAt(TZORDrawState::dsPreview, 0, 0);
  // Still 2, one preview and one export draw. Column 0 does have a copy, but in row 1, so the row
  // must match too, and the item does not step in for the missing copy.
  EXPECT_EQ(copies[0]->fDraws + copies[1]->fDraws + copies[2]->fDraws + item->fDraws, 2);
  // The design surface draws the item itself; printing prints it itself.
  drawAt(TZORDrawState::dsLabel, 2, 1);
  // The same cell as the first call, which has a copy: here the draw state alone decides that the
  // item is drawn.
  EXPECT_EQ(item->fDraws, 1);
  drawAt(TZORDrawState::dsPrint, 2, 1);
  EXPECT_EQ(item->fPrints, 1);
  for (TBoundItem* copy : copies) EXPECT_EQ(copy->fPrints, 0);
}
