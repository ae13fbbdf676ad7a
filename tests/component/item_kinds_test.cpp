// Every item kind, 1 to 29, through the whole path a kind needs: the
// component's maker builds it, one of the document's creators makes it, the
// inspector gets its rows, and its binary and JSON records read back into a
// document unchanged. A new kind that misses any step fails here by name.

#include "component/korvane.h"
#include "document/base_item.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "items/text/lib_symbol.h"
#include "render/render_frame.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <map>

using enum TZORItemType;

namespace {

// The document a kind is made in: a symbol definition to place, two flow
// boxes a connector can join, and an image folder of its own. Built the
// same way twice, so that a record read into the second finds what the
// first one's items refer to.
struct TKindsDoc {
  explicit TKindsDoc(const QString& aFolder)
  {
    doc.SetImageFolder(aFolder);
    auto def = TKVNLibSymbol::AddSymbol(QStringLiteral("Valve"), {}, {}, TZORUnits::unMM, 0, 0);
    def->Rectangle(0, 0, 10, 6, 0).LinkPoint(0, 3).LinkPoint(10, 3);
    doc.AddSymbol(std::move(def));
    from = doc.AddBaseFlow(0, 0, 20000, 10000, TZORFlowType::ftProcess);
    to = doc.AddBaseFlow(60000, 0, 20000, 10000, TZORFlowType::ftProcess);
  }
  TKorvaneFMX doc;
  TKVNBaseItem* from = nullptr;
  TKVNBaseItem* to = nullptr;
};

QByteArray RecordOf(TKVNBaseItem& aItem)
{
  QByteArray record;
  TZORBinaryWriter bW(&record);
  aItem.Write(bW);
  return record;
}

TEST(ItemKinds, EveryKindHasMakerCreatorInspectorRowsAndRecords)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString picture = MakePictureFiles(dir.path(), 4, 4).Good;

  using TCreate = std::function<TKVNBaseItem*(TKindsDoc&)>;
  const std::map<TZORItemType, TCreate> creators = {
      {itPoint, [](TKindsDoc& s) { return s.doc.AddBasePoint(1000, 1000); }},
      {itLine, [](TKindsDoc& s) { return s.doc.AddBaseLine(0, 0, 10000, 5000); }},
      {itArrowLine, [](TKindsDoc& s) { return s.doc.AddBaseArrowLine(0, 0, 10000, 5000); }},
      {itPolyLine, [](TKindsDoc& s) { return s.doc.AddBasePolyLine({0, 0, 5000, 5000, 10000, 0}); }},
      {itArc, [](TKindsDoc& s) { return s.doc.AddBaseArc(0, 0, 5000, 5000, 10000, 0); }},
      {itRectangle, [](TKindsDoc& s) { return s.doc.AddBaseRectangle(0, 0, 10000, 5000); }},
      {itPolygon, [](TKindsDoc& s) { return s.doc.AddBasePolygon({0, 0, 10000, 0, 5000, 8000}); }},
      {itCircle, [](TKindsDoc& s) { return s.doc.AddBaseCircle(5000, 5000, 3000); }},
      {itEllipse, [](TKindsDoc& s) { return s.doc.AddBaseEllipse(5000, 5000, 4000, 2000); }},
      {itText, [](TKindsDoc& s) { return s.doc.AddBaseText(1000, 1000); }},
      {itPara, [](TKindsDoc& s) { return s.doc.AddBaseParagraph(0, 0, 20000, 10000); }},
      {itBarcode, [](TKindsDoc& s) { return s.doc.AddBaseBarcode(0, 0, "4001234567892", TZORBarType::btEAN13); }},
      {itPDF417, [](TKindsDoc& s) { return s.doc.AddBasePDF417(0, 0, "PDF417"); }},
      {itDataMatrix, [](TKindsDoc& s) { return s.doc.AddBaseDataMatrix(0, 0, "DM-1"); }},
      {itQRCode, [](TKindsDoc& s) { return s.doc.AddBaseQRCode(0, 0, QStringLiteral("QR-1")); }},
      {itImage, [&](TKindsDoc& s) { return s.doc.AddBaseImage(0, 0, 8000, 8000, false, picture); }},
      {itFlow, [](TKindsDoc& s) { return s.doc.AddBaseFlow(0, 20000, 20000, 10000, TZORFlowType::ftDecision); }},
      {itLink, [](TKindsDoc& s) { return s.doc.AddLink(s.from->ID(), s.to->ID(), 2, 4, TZOLinkType::ltDirLine); }},
      {itTable, [](TKindsDoc& s) { return s.doc.AddBaseTable(0, 0, 30000, 20000); }},
      {itPolyText, [](TKindsDoc& s) { return s.doc.AddBasePolyText(1000, 1000); }},
      {itRank, [](TKindsDoc& s) { return s.doc.AddBaseRank(0, 0, 30000, 10000); }},
      {itNutriScore, [](TKindsDoc& s) { return s.doc.AddBaseNutriScore(0, 0, 30000, 10000); }},
      {itLevel, [](TKindsDoc& s) { return s.doc.AddBaseLevel(5000, 5000, 3000); }},
      {itSymbol, [](TKindsDoc& s) { return s.doc.AddBaseSymbol(10000, 10000); }},
      {itBezier, [](TKindsDoc& s) { return s.doc.AddBaseBezier({0, 0, 3000, 6000, 7000, 6000, 10000, 0}); }},
      {itDim, [](TKindsDoc& s) { return s.doc.AddBaseDim(0, 0, 20000, 0, 10000, -5000); }},
      {itSector, [](TKindsDoc& s) { return s.doc.AddBaseSector(5000, 5000, 3000, 30, 90); }},
      {itPackage, [](TKindsDoc& s) { return s.doc.AddBasePackage(0, 0, 40000, 30000); }},
      {itRichText, [](TKindsDoc& s) { return s.doc.AddBaseRichText(0, 0, 20000, 10000); }},
  };

  TZORInpectorBaseTypes allBase;
  for (int k = 0; k <= Ord(TZORInsTypeBase::iyBackBarcode); ++k) allBase.Include(static_cast<TZORInsTypeBase>(k));
  TZORInpectorTypes allItems;
  for (int k = 0; k <= Ord(TZORInsType::iyPackage); ++k) allItems.Include(static_cast<TZORInsType>(k));

  for (int code = Ord(itPoint); code <= Ord(itRichText); ++code) {
    const auto type = static_cast<TZORItemType>(code);
    SCOPED_TRACE(testing::Message() << "item type " << code);

    // The maker: the component builds the kind.
    ASSERT_TRUE(kvnrender::HasRenderer(type));
    {
      TKorvaneFMX scratch;
      TKVNBaseItem* made = scratch.CreateItemOfType(type);
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->ItemType(), type);
    }

    // A creator of the document makes it, appended.
    const auto creator = creators.find(type);
    ASSERT_NE(creator, creators.end()) << "no creator";
    // As a tool makes it: inside a batch, then selected, laid out when the
    // batch closes.
    TKindsDoc source(dir.path());
    const std::int32_t before = source.doc.ItemsCount();
    source.doc.BeginUpdate(true);
    TKVNBaseItem* item = creator->second(source);
    ASSERT_NE(item, nullptr);
    source.doc.SetSelection(item, TZORItemState::isSelected);
    source.doc.EndUpdate();
    EXPECT_EQ(item->ItemType(), type);
    EXPECT_EQ(source.doc.ItemsCount(), before + 1);

    // The inspector's rows of the lone selected item: at least its ID row.
    TZORInpectorBaseTypes base = allBase;
    TZORInpectorTypes items = allItems;
    item->CheckProp(base, items);
    TJSONValue rows = TJSONValue::array();
    item->FillInspector(base, items, rows);
    EXPECT_GE(TJSONUtils::PosProp(rows, 1, Ord(TZORInsTypeBase::iyID)), 0) << rows.dump();

    // The binary record through the document's reader (the maker again),
    // and the JSON object through the renderer frame: what they read writes
    // the same record.
    const QByteArray record = RecordOf(*item);
    TKindsDoc target(dir.path());
    TZORBinaryReader bR(record);
    TKVNBaseItem* read = target.doc.ReadItemRecord(bR, 3200, TZORReadType::rdNormal);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ItemType(), type);
    EXPECT_EQ(RecordOf(*read), record);
    const TJSONValue json = item->WriteJson();
    TKindsDoc jsonTarget(dir.path());
    TKVNBaseItem* fromJson = kvnrender::CreateFromJson(jsonTarget.doc, 3200, json);
    ASSERT_NE(fromJson, nullptr);
    EXPECT_EQ(fromJson->WriteJson(), json);
  }
}

}  // namespace
