// An update scope closes what it opened however it is left: a batch that a
// failing step left open would hold every later command in its undo group and
// keep sheet changes from the views.

#include "document/document_test_fixture.h"

#include "document/layer.h"
#include "document/measure.h"
#include "foundation/errors.h"

using ::testing::ElementsAre;
using enum TZORItemType;
using enum TKorvaneState;

namespace {

// A view that raises on the first notice of one code.
class TRaisingView : public IZOObserver {
public:
  explicit TRaisingView(TZONotice aCode) : fCode(aCode) {}
  TZOObserverKind Kind() override { return TZOObserverKind::okSurface; }
  void Update(TZONotice aCode, const TZOChangeValue&) override
  {
    if (aCode != fCode || !fArmed) return;
    fArmed = false;
    throw EZORError(QStringLiteral("view"));
  }

private:
  TZONotice fCode;
  bool fArmed = true;
};

// An item that refuses every move.
class TStuckItem : public TFakeItem {
public:
  using TFakeItem::TFakeItem;
  void ResizeMove(TZORMoveOpt, bool, std::int64_t, std::int64_t, std::int64_t, std::int64_t) override
  {
    throw EZORError(QStringLiteral("stuck"));
  }
};

QString ErrorOf(const std::function<void()>& aStep)
{
  try {
    aStep();
  } catch (const EZORError& e) {
    return e.Message();
  }
  return {};
}

// After a failed operation the document is out of its batch: a sheet change
// reaches the surface at once and the next command is a group of its own.
void ExpectNotFrozen(TTestDocument& aDoc, TRecordingObserver& aSurface)
{
  EXPECT_FALSE(aDoc.States().Contains(lsUpdating));
  aSurface.Forget();
  aDoc.NotifyObservers(TZONotice::noSheetChanged);
  EXPECT_THAT(aSurface.Codes(), ElementsAre(3));
  const std::int32_t before = aDoc.UndoStack().empty() ? -1 : aDoc.UndoStack().back()->UndRedID();
  aDoc.AddFake(itLine);
  EXPECT_NE(aDoc.UndoStack().back()->UndRedID(), before);
}

}  // namespace

TEST_F(DocumentTest, AnOperationThatFailsInsideItsBatchClosesIt)
{
  // The title block names its items; with unique identifiers an item
  // elsewhere that already has one of those names stops the filling.
  doc.SetOptions({TKorvaneOption::loUndoRedo, TKorvaneOption::loUniqueID});
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.AddBaseLine(0, 0, 1000, 0)->SetID(QStringLiteral("bxIDTitle"));
  const std::int32_t items = doc.ItemsCount();
  AttachAll();
  EXPECT_FALSE(ErrorOf([&] { doc.FillBoxLayer(true); }).isEmpty());
  EXPECT_GT(doc.ItemsCount(), items);
  // The items made before the failure are drawn, and they are one undo step.
  EXPECT_THAT(surface.Codes(), ElementsAre(6));
  ExpectNotFrozen(doc, surface);
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(doc.ItemsCount(), items);

  // An arrangement whose item refuses to move. The view outlives the
  // document, which tells its views when it goes.
  TRecordingObserver view{TZOObserverKind::okSurface};
  TTestDocument d;
  d.Attach(&view);
  TFakeItem* first = d.AddFakeAt(itRectangle, {0, 0, 1000, 1000});
  auto* stuck = TKVNBaseItem::Create<TStuckItem>(d, itRectangle);
  for (TKVNBaseItem* item : {static_cast<TKVNBaseItem*>(first), static_cast<TKVNBaseItem*>(stuck)})
    d.AddToSelection(item, false);
  EXPECT_EQ(ErrorOf([&] { d.AlignObjects(TZORObjectAlign::oaLeft); }), QStringLiteral("stuck"));
  ExpectNotFrozen(d, view);
  EXPECT_EQ(ErrorOf([&] { d.CenterHorizontal(); }), QStringLiteral("stuck"));
  ExpectNotFrozen(d, view);
}

TEST_F(DocumentTest, AnUpdateScopeReportsTheFirstError)
{
  TRaisingView raising{TZONotice::noRepaint};
  doc.Attach(&raising);
  TFakeItem* item = doc.AddFake(itRectangle);

  // The closing notice fails: the caller hears it, and the batch is closed.
  EXPECT_EQ(ErrorOf([&] {
              TKVNUpdateScope batch(doc);
              item->ChangeVisible();
            }),
            QStringLiteral("view"));
  EXPECT_FALSE(doc.States().Contains(lsUpdating));

  // A step fails and so does the closing notice: the step's error is the one
  // reported.
  TRaisingView again{TZONotice::noRepaint};
  doc.Attach(&again);
  EXPECT_EQ(ErrorOf([&] {
              TKVNUpdateScope batch(doc);
              item->ChangeVisible();
              throw EZORError(QStringLiteral("step"));
            }),
            QStringLiteral("step"));
  EXPECT_FALSE(doc.States().Contains(lsUpdating));
  doc.Detach(&again);
  doc.Detach(&raising);
}

TEST_F(DocumentTest, AnUndoGroupScopeGroupsOnlyOutsideABatch)
{
  const auto lastGroups = [this](std::size_t aCount) {
    std::vector<std::int32_t> ids;
    const auto& stack = doc.UndoStack();
    for (std::size_t i = stack.size() - aCount; i < stack.size(); ++i) ids.push_back(stack[i]->UndRedID());
    return ids;
  };
  {
    TKVNUpdateScope group(doc, TKVNUpdateScope::UndoGroupOnly);
    doc.AddFake(itLine);
    doc.AddFake(itLine);
  }
  doc.AddFake(itLine);
  std::vector<std::int32_t> g = lastGroups(3);
  EXPECT_EQ(g[0], g[1]);
  EXPECT_NE(g[2], g[1]);

  // Inside a batch the group is the batch's: it goes on after the scope.
  {
    TKVNUpdateScope batch(doc);
    doc.AddFake(itLine);
    { TKVNUpdateScope group(doc, TKVNUpdateScope::UndoGroupOnly); doc.AddFake(itLine); }
    doc.AddFake(itLine);
    EXPECT_TRUE(doc.States().Contains(lsUpdating));
  }
  g = lastGroups(3);
  EXPECT_EQ(g[0], g[1]);
  EXPECT_EQ(g[1], g[2]);
}
