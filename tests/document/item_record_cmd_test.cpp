// Edits recorded as the item's whole record: one undo step for changes to
// parts that have no command of their own, the item put back exactly when
// the change fails, and the update scope closed on every path.

#include "document/item_record_cmd.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "items/geometry/arc.h"
#include "support/test_document.h"

#include <gtest/gtest.h>

namespace {

QByteArray Record(TKVNBaseItem& aItem)
{
  QByteArray record;
  TZORBinaryWriter bW(&record);
  aItem.Write(bW);
  return record;
}

class ItemRecordCmd : public ::testing::Test {
protected:
  ItemRecordCmd()
  {
    poly = static_cast<TKVNBasePoly*>(doc.AddBasePolyText(10000, 20000));
    poly->AddElement(QStringLiteral("Lot "), QString());
    poly->AddElement(QStringLiteral("1234"), QStringLiteral("?Lot"));
    // Laid out, as a view would have it before anyone edits.
    doc.RecalcQueued();
    // Creation is history of its own; these tests look at what follows.
    undoBefore = doc.UndoStack().size();
  }

  bool Updating() const { return doc.States().Contains(TKorvaneState::lsUpdating); }

  TTestDocument doc;
  TKVNBasePoly* poly = nullptr;
  std::size_t undoBefore = 0;
};

}  // namespace

TEST_F(ItemRecordCmd, OneUndoStepPutsTheElementsBackAndRedoAgain)
{
  const QByteArray before = Record(*poly);
  {
    TKVNUpdateScope scope(doc, true);
    TKVNRecordCmd::Change(*poly, [&] {
      poly->Exchange(0, 1);
      poly->GetItem(2)->SetBold(true);
      poly->Remove(1);
      poly->AddElement(QStringLiteral("kg"), QString());
    });
  }
  EXPECT_FALSE(Updating());
  const QByteArray after = Record(*poly);
  ASSERT_NE(after, before);
  ASSERT_EQ(doc.UndoStack().size(), undoBefore + 1);

  doc.Undo();
  EXPECT_EQ(Record(*poly), before);
  ASSERT_EQ(poly->ItemCount(), 2);
  EXPECT_EQ(poly->GetItem(2)->SymFiled(), QStringLiteral("?Lot"));
  EXPECT_EQ(doc.UndoStack().size(), undoBefore);

  doc.Redo();
  EXPECT_EQ(Record(*poly), after);
  EXPECT_EQ(poly->GetItem(1)->Text(), QStringLiteral("Lot "));
  EXPECT_TRUE(poly->GetItem(1)->Bold());
}

TEST_F(ItemRecordCmd, AFailedChangeLeavesTheItemAsItWasAndNoOpenBatch)
{
  const QByteArray before = Record(*poly);
  const auto failing = [&] {
    TKVNUpdateScope scope(doc, true);
    TKVNRecordCmd::Change(*poly, [&] {
      poly->Remove(1);
      poly->GetItem(1)->SetText(QStringLiteral("half done"));
      poly->Remove(7);  // out of range: raises
    });
  };
  EXPECT_ANY_THROW(failing());
  EXPECT_FALSE(Updating());
  EXPECT_EQ(Record(*poly), before);
  EXPECT_EQ(doc.UndoStack().size(), undoBefore);
}

TEST_F(ItemRecordCmd, AChangeThatChangesNothingIsNoStep)
{
  {
    TKVNUpdateScope scope(doc, true);
    TKVNRecordCmd::Change(*poly, [&] {
      poly->Exchange(0, 1);
      poly->Exchange(0, 1);
    });
  }
  EXPECT_EQ(doc.UndoStack().size(), undoBefore);
}

TEST_F(ItemRecordCmd, AnArcComesBackThroughTheSamePointsNotThoseItsCircleGives)
{
  // Through an off-middle point, which the record does not hold: a read
  // alone would put the angular middle there.
  auto& arc = dynamic_cast<TKVNBaseArc&>(*doc.AddBaseArc(20000, 10000, 17071, 17071, 0, 10000));
  const TZORPto through = arc.GetPto(2);
  const QByteArray before = Record(arc);
  {
    TKVNUpdateScope scope(doc, true);
    TKVNRecordCmd::Change(arc, [&] { arc.SetFromType(TZORTermType::ttArrow); });
  }
  doc.Undo();
  EXPECT_EQ(Record(arc), before);
  EXPECT_EQ(arc.GetPto(2), through);
  EXPECT_EQ(arc.GetPto(2), (TZORPto{17071, 17071}));
}
