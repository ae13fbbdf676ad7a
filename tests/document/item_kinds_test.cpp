// Each kind's own class answers what the item base once answered by a table
// over the item type: the grips of the selection and of the modify tools'
// reference, the key points, the spacing extents and flags, whether the
// box normalisation keeps the order of its points, the segment an angle
// dimension picks, and what the selection operations ask of a moved or
// sized item. The stand-ins of the test
// document still answer from that table by type, so every real kind is
// checked here against the stand-in answer for the same item.

#include "document/document_test_fixture.h"

#include "document/grip_writer.h"
#include "support/test_bound_items.h"

#include <tuple>

using enum TZORItemType;

namespace {

using ItemKindsTest = DocumentTest;

using TGrip = std::tuple<int, int, float, float, float, float>;

template <class Write>
std::vector<TGrip> Grips(const TKVNBaseLabel& aDoc, Write aWrite)
{
  std::vector<TZOSelectionValue> out;
  TKVNGripWriter writer(aDoc, out);
  aWrite(writer);
  std::vector<TGrip> grips;
  for (const TZOSelectionValue& v : out) grips.emplace_back(Ord(v.SelType), v.Pos, v.X1, v.Y1, v.X2, v.Y2);
  return grips;
}

// The real kind's model class as the component makes it; the bound kinds
// (connector, symbol) as the test document binds them.
TKVNBaseItem* RealKind(TKVNBaseLabel& aDoc, TZORItemType aType)
{
  if (aType == itLink || aType == itSymbol) return CreateBoundTestItem(aDoc, aType);
  return CreateTestItem(aDoc, aType);
}

}  // namespace

TEST_F(ItemKindsTest, EveryKindAnswersAsItsTypeDid)
{
  for (int t = Ord(itPoint); t <= Ord(itRichText); ++t) {
    const auto type = static_cast<TZORItemType>(t);
    SCOPED_TRACE(t);
    TKVNBaseItem* item = RealKind(doc, type);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->ItemType(), type);
    ASSERT_EQ(dynamic_cast<TFakeItem*>(item), nullptr) << "a stand-in, not the kind";
    // Distinct points, not on a line; the kinds of free point count get five.
    item->SetVariablePointCount(5);
    for (std::int32_t k = 1; k <= item->NumPoints(); ++k) item->SetBase(k, 1000 + 3000 * k, 2000 + 1000 * k * k);
    item->PointsChanged();

    for (const bool single : {true, false})
      for (const bool data : {true, false}) {
        EXPECT_EQ(Grips(doc, [&](TKVNGripWriter& g) { item->AddGrips(g, single, data, true); }),
                  Grips(doc, [&](TKVNGripWriter& g) { standin::AddGrips(*item, g, single, data, true); }))
            << "grips, alone " << single << ", data " << data;
      }
    for (const bool single : {true, false})
      EXPECT_EQ(Grips(doc, [&](TKVNGripWriter& g) { item->AddRefGrips(g, single); }),
                Grips(doc, [&](TKVNGripWriter& g) { standin::AddRefGrips(*item, g, single); }))
          << "reference grips, alone " << single;

    EXPECT_EQ(item->KeepsDirection(), standin::KeepsDirection(type));
    // After a move or a sizing, arrow lines, paragraphs, flowchart shapes,
    // dimensions and rich texts are laid out again; circles, level gauges and
    // sectors stay round; a sector is not held on the label, and a connector,
    // which goes where its end items go, holds no move back either.
    EXPECT_EQ(item->RelaysOnMove(), standin::RelaysOnMove(type));
    EXPECT_EQ(item->KeepsRound(), standin::KeepsRound(type));
    EXPECT_EQ(item->FollowsOtherItems(), type == itLink);
    EXPECT_EQ(item->ClampsToLabel(), type != itSector && type != itLink);
    EXPECT_EQ(item->EditsAsText(), standin::EditsAsText(type));  // texts and rich texts, not paragraphs
    EXPECT_EQ(item->NumKeyPoints(), standin::NumKeyPoints(*item));
    // The arc answers its own arc points, which the table left to it.
    for (std::int32_t k = 0; k <= 6 && type != itArc; ++k) {
      TZORPto own{-7, -7}, table{-7, -7};
      item->GetKeyPoint(k, own);
      standin::GetKeyPoint(*item, k, table);
      EXPECT_EQ(own, table) << "key point " << k;
    }
    for (const std::int32_t axis : {0, 1}) {
      std::int64_t ownLo = -7, ownHi = -7, tableLo = -7, tableHi = -7;
      item->GetAxisRange(axis, ownLo, ownHi);
      standin::GetAxisRange(*item, axis, tableLo, tableHi);
      EXPECT_EQ(std::pair(ownLo, ownHi), std::pair(tableLo, tableHi)) << "axis " << axis;
    }
    EXPECT_EQ(item->AxisFlags(), standin::AxisFlags(*item));
    // Near the first segment, and far from every point.
    for (const auto& [x, y] : {std::pair<std::int64_t, std::int64_t>{5000, 3500}, {-50000, 90000}}) {
      std::int32_t ownIndex = -7, tableIndex = -7;
      TZORPto ownA{-7, -7}, ownB{-7, -7}, tableA{-7, -7}, tableB{-7, -7};
      const bool own = item->NearestSegment(x, y, ownIndex, ownA, ownB);
      const bool table = standin::NearestSegment(*item, x, y, tableIndex, tableA, tableB);
      EXPECT_EQ(std::tuple(own, ownIndex, ownA, ownB), std::tuple(table, tableIndex, tableA, tableB))
          << "segment near " << x << ' ' << y;
    }
  }
}
