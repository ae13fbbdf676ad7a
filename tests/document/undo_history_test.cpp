// Random edit histories against a model of what undo and redo must give: one
// undo step goes back to a state the document had before (never a mix of
// two), one redo step to the state the undo left, undoing everything to the
// first binary image and redoing everything to the last, paint order and
// layers included. The edits cover single property changes, moves, batches,
// alignment and spacing, bringing to the front and sending to the back,
// creation, deletion and deleting a selection, with undos and redos in
// between.

#include "document/document_test_fixture.h"

#include "document/layer.h"

#include <random>

using enum TZORItemType;

namespace {

class UndoHistoryTest : public DocumentTest {
protected:
  void SetUp() override
  {
    DocumentTest::SetUp();
    upper = doc.AddLayer();
    doc.AddBaseRectangle(2000, 3000, 10000, 5000);
    doc.AddBaseLine(1000, 1000, 9000, 4000)->SetLayer(upper);
    doc.AddFakeAt(itPolyLine, {0, 0, 5000, 5000, 10000, 0});
    doc.AddTestPoint(20000, 15000)->SetLayer(upper);
    doc.AddBaseRectangle(30000, 10000, 8000, 8000);
    doc.Clear({TZORClear::cleUndoRedo}, false);
  }

  std::int32_t Pick(std::int32_t aLo, std::int32_t aHi) { return std::uniform_int_distribution(aLo, aHi)(rng); }
  TKVNBaseItem* AnyItem() { return doc.ItemsCount() == 0 ? nullptr : doc.GetItem(Pick(1, doc.ItemsCount())); }
  void SelectSome(std::int32_t aCount)
  {
    doc.ClearSelection(false);
    for (std::int32_t i = 0; i < aCount && doc.ItemsCount() > 0; ++i) {
      TKVNBaseItem* item = AnyItem();
      if (!doc.IsSelected(item)) doc.AddToSelection(item, false);
    }
  }

  // One change of one item, as a setter or a move makes it.
  void ChangeOneItem()
  {
    TKVNBaseItem* item = AnyItem();
    if (item == nullptr) return;
    switch (Pick(0, 7)) {
      case 0: item->SetColor(0xFF000000u + static_cast<std::uint32_t>(Pick(0, 3)) * 0x404040u); break;
      case 1: item->SetPenWidth(0.1f * static_cast<float>(Pick(1, 4))); break;
      case 2: item->SetAngle(static_cast<TZORAngle>(Pick(0, 3))); break;
      case 3: {
        const std::int32_t k = Pick(1, std::max(1, item->NumPoints()));
        const float mm = 0.5f * static_cast<float>(Pick(0, 100));
        Pick(0, 1) == 0 ? item->SetPointX(k, mm) : item->SetPointY(k, mm);
        break;
      }
      case 4: item->ResizeMove(TZORMoveOpt::moAll, true, Pick(-3, 3) * 700, Pick(-3, 3) * 700, -1, -1); break;
      case 5: item->ResizeMove(TZORMoveOpt::moAll, true, Pick(-1, 1) * 300, Pick(-1, 1) * 300, 1000, 1000); break;
      case 6:
        if (auto* box = dynamic_cast<TKVN2DItem*>(item)) {
          if (Pick(0, 1) == 0)
            box->SetFilled(!box->Filled());
          else
            box->SetBackColor(0xFFFFFF00u + static_cast<std::uint32_t>(Pick(0, 2)));
        }
        break;
      default:
        if (auto* style = dynamic_cast<IZORStyle*>(item)) style->SetLineType(static_cast<TZOLineType>(Pick(0, 2)));
        break;
    }
  }

  void Create()
  {
    const std::int64_t x = Pick(0, 40) * 1000, y = Pick(0, 25) * 1000;
    if (Pick(0, 1) == 0)
      doc.AddBaseRectangle(x, y, 3000, 2000);
    else
      doc.AddBaseLine(x, y, x + 4000, y + 1000);
  }

  // One user action: a single edit, or several in one batch.
  void Act()
  {
    switch (Pick(0, 11)) {
      case 0:
      case 1:
      case 2: ChangeOneItem(); break;
      case 3: {
        doc.BeginUpdate(true);
        for (std::int32_t n = Pick(2, 4); n > 0; --n) {
          const std::int32_t what = Pick(0, 5);
          if (what == 0)
            Create();
          else if (what == 1)
            doc.DeleteItem(AnyItem(), true);
          else
            ChangeOneItem();
        }
        doc.EndUpdate();
        break;
      }
      case 4:
        SelectSome(Pick(2, 3));
        doc.AlignObjects(static_cast<TZORObjectAlign>(Pick(0, 3)));
        break;
      case 5:
        SelectSome(3);
        Pick(0, 1) == 0 ? doc.SpaceHorizontal(-1) : doc.SpaceVertical(1.0f);
        break;
      case 6:
      case 7:
      case 8: Create(); break;
      case 9: doc.DeleteItem(AnyItem(), true); break;
      case 10:
        SelectSome(1);
        Pick(0, 1) == 0 ? doc.BringToFront() : doc.SendToBack();
        break;
      default:
        SelectSome(Pick(1, 3));
        doc.DeleteSelection();
        break;
    }
    doc.ClearSelection(false);
  }

  std::mt19937 rng;
  TKVNLayer* upper = nullptr;
};

}  // namespace

TEST_F(UndoHistoryTest, UndoAndRedoRetraceTheHistory)
{
  const QByteArray first = ItemsImage(doc);
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    rng.seed(seed);
    // The states the document had, the current one last; undo may skip back
    // over several (a single edit joins the command on top), never to one
    // it did not have. The states to redo, the next one last.
    std::vector<QByteArray> past{ItemsImage(doc)};
    std::vector<QByteArray> future;
    for (int step = 0; step < 60; ++step) {
      const std::int32_t roll = Pick(0, 9);
      if (roll == 0 && !doc.IsUndoEmpty()) {
        doc.Undo();
        const QByteArray now = ItemsImage(doc);
        auto back = std::find(past.rbegin(), past.rend(), now);
        ASSERT_NE(back, past.rend()) << "step " << step << ": undo gave a state the document never had";
        future.push_back(past.back());
        past.erase(back.base(), past.end());
      } else if (roll == 1 && !doc.IsRedoEmpty()) {
        doc.Redo();
        ASSERT_FALSE(future.empty());
        ASSERT_EQ(ItemsImage(doc), future.back()) << "step " << step;
        past.push_back(future.back());
        future.pop_back();
      } else {
        Act();
        const QByteArray now = ItemsImage(doc);
        // An action that recorded nothing must have changed nothing; one that
        // recorded starts a new future.
        if (!doc.IsRedoEmpty()) {
          ASSERT_EQ(now, past.back()) << "step " << step << ": a change that undo does not know";
          continue;
        }
        future.clear();
        if (now != past.back()) past.push_back(now);
      }
    }
    // Redoing everything ends where the last run of undos began.
    const QByteArray last = future.empty() ? ItemsImage(doc) : future.front();
    const QByteArray start = past.front();
    while (!doc.IsUndoEmpty()) doc.Undo();
    ASSERT_EQ(ItemsImage(doc), start);
    while (!doc.IsRedoEmpty()) doc.Redo();
    ASSERT_EQ(ItemsImage(doc), last);
    // The next history starts from the first document.
    while (!doc.IsUndoEmpty()) doc.Undo();
    doc.Clear({TZORClear::cleUndoRedo}, false);
    ASSERT_EQ(ItemsImage(doc), first);
  }
}
