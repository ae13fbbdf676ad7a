// The surface's keyboard commands: the decision table over a plain state,
// then the same keys through QTest on a real surface and document.

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/measure.h"
#include "editor/back_editor.h"
#include "editor/companions.h"
#include "editor/editor.h"
#include "editor/surface_keys.h"
#include "foundation/act.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using surface::DecideKey;
using surface::TKeyCommand;
using surface::TKeyCommandKind;
using surface::TKeyMods;
using surface::TKeyState;
using surface::TSurfaceKey;

namespace {

// The braces fill the flags by position, Shift first and Ctrl second, so reordering the members of
// TKeyMods would change these constants without a compile error. The third flag is false in all
// four.
constexpr TKeyMods kKeyNoMods{};
constexpr TKeyMods kKeyShift{true, false, false};
constexpr TKeyMods kKeyCtrl{false, true, false};
constexpr TKeyMods kKeyCtrlShift{true, true, false};

// An editable document with one selected item under the selection tool.
TKeyState KeySelectedState()
{
  TKeyState s;
  s.HasDocument = true;
  s.Editable = true;
  s.SelectionCount = 1;
  // The two axes get different values, 5000 against 4000 here and 1.5 against 0.5 below, so a
  // decision that reads the wrong axis fails its case.
  s.GridStepX = 5000;
  s.GridStepY = 4000;
  s.MoveX = 1.5f;
  s.MoveY = 0.5f;
  return s;
}

// Sets the kind alone and leaves the rest at its defaults, so a case built from this helper
// expects no step, side or point position.
TKeyCommand KeyCmd(TKeyCommandKind aKind)
{
  TKeyCommand c;
  c.Kind = aKind;
  return c;
}

// Here bx and by are direction signs, +1 for Left and Up and -1 for Right and Down, and gx and gy
// hold the grid step of the moved axis with 0 for the other. Ctrl+Right over the 5000 step is
// therefore (-1, 0, 5000, 0).
TKeyCommand KeyGridStep(std::int64_t bx, std::int64_t by, std::int64_t gx, std::int64_t gy)
{
  TKeyCommand c = KeyCmd(TKeyCommandKind::kcGridStep);
  c.BX = bx;
  c.BY = by;
  c.GrX = gx;
  c.GrY = gy;
  return c;
}

// The sign of the distance gives the direction, negative for Left and Up, which is the opposite of
// the signs in KeyGridStep. With MoveX at 1.5, Ctrl+Left is (-1.5, 0).
TKeyCommand KeyMove(float dx, float dy)
{
  TKeyCommand c = KeyCmd(TKeyCommandKind::kcMoveSelection);
  c.DX = dx;
  c.DY = dy;
  return c;
}

// The amount stays positive for all four arrows because the side tells which edge moves. Left and
// Right take MoveX, Up and Down take MoveY.
TKeyCommand KeySize(float v, TZORMoveOpt aSide)
{
  TKeyCommand c = KeyCmd(TKeyCommandKind::kcMoveSize);
  c.Value = v;
  c.Side = aSide;
  return c;
}

// The position expected here is the LinkPos1 of the state, passed on unchanged.
TKeyCommand KeyDeletePoint(std::int32_t aPos)
{
  TKeyCommand c = KeyCmd(TKeyCommandKind::kcDeletePoint);
  c.Pos = aPos;
  return c;
}

// One row of the decision table. An Expected written as {} is a default command, the table's way
// of saying that the key asks for nothing.
struct TKeyCase {
  std::string Name;
  TSurfaceKey Key;
  TKeyMods Mods;
  TKeyState State;
  TKeyCommand Expected;
};

// Starts from a fresh KeySelectedState, so a named state differs from it only in the fields its
// lambda sets. The lambda must take the state by reference, or its change would be lost with the
// copy.
template <class F>
TKeyState KeyStateWith(F aChange)
{
  TKeyState s = KeySelectedState();
  aChange(s);
  return s;
}

}  // namespace

TEST(SurfaceKeys, DecisionTable)
{
  using K = TSurfaceKey;
  using C = TKeyCommandKind;
  const TKeyState readOnly = KeyStateWith([](TKeyState& s) { s.Editable = false; });
  // While typed input is armed, Tab and F9 keep their own commands, but Esc, Delete and Ctrl+V go
  // to the input.
  const TKeyState armed = KeyStateWith([](TKeyState& s) { s.Inserting = true; });
  const TKeyState typing = KeyStateWith([](TKeyState& s) { s.TextTyping = true; });
  // Differs from typing in the selection count alone. With one item Ctrl+Left belongs to the text,
  // with two it moves the selection by -1.5.
  const TKeyState typingTwo = KeyStateWith([](TKeyState& s) { s.TextTyping = true; s.SelectionCount = 2; });
  const TKeyState grid = KeyStateWith([](TKeyState& s) { s.SnapGrid = true; });
  const TKeyState empty = KeyStateWith([](TKeyState& s) { s.SelectionCount = 0; });
  // The selection count is cleared too, since there can be no selected item without a document.
  const TKeyState noDoc = KeyStateWith([](TKeyState& s) { s.HasDocument = false; s.SelectionCount = 0; });
  const TKeyState point2 = KeyStateWith([](TKeyState& s) { s.LinkPos1 = 2; });
  // This state and objectDrag share the action and LinkPos1 = 3, so the move type alone decides:
  // Delete removes point 3 during a polyline point drag and does nothing during an object drag.
  const TKeyState polyDrag = KeyStateWith([](TKeyState& s) {
    s.Action = TZOREdAction::eaMove;
    s.MoveType = TZORMoveType::mtPolyPoint;
    s.LinkPos1 = 3;
  });
  const TKeyState objectDrag = KeyStateWith([](TKeyState& s) {
    s.Action = TZOREdAction::eaMove;
    s.MoveType = TZORMoveType::mtObjects;
    s.LinkPos1 = 3;
  });
  const TKeyState rectangleTool = KeyStateWith([](TKeyState& s) { s.Action = TZOREdAction::eaRectangle; });

  // The rows also fix which rule wins. Read-only stops F8 and Delete but not Tab, and the
  // clipboard keys keep working while a text is typed. Ctrl and Shift together match neither set
  // of arrow commands, yet Ctrl+Shift+Tab still selects the next item. Shift+Left runs on the grid
  // state and still expects 1.5, because resizing does not use the grid step.
  const std::vector<TKeyCase> cases = {
      {"Tab on a read-only document", K::skTab, kKeyNoMods, readOnly, KeyCmd(C::kcSelectNext)},
      {"Shift+Tab on a read-only document", K::skTab, kKeyShift, readOnly, KeyCmd(C::kcSelectPrior)},
      {"Ctrl+Tab", K::skTab, kKeyCtrl, KeySelectedState(), KeyCmd(C::kcSelectNext)},
      {"Ctrl+Shift+Tab is not exactly Shift", K::skTab, kKeyCtrlShift, KeySelectedState(), KeyCmd(C::kcSelectNext)},
      {"Tab while typed input is armed", K::skTab, kKeyNoMods, armed, KeyCmd(C::kcSelectNext)},
      {"F8 on a read-only document", K::skF8, kKeyNoMods, readOnly, {}},
      {"Delete on a read-only document", K::skDelete, kKeyNoMods, readOnly, {}},
      {"F8", K::skF8, kKeyNoMods, KeySelectedState(), KeyCmd(C::kcToggleOrto)},
      {"F9 while armed", K::skF9, kKeyNoMods, armed, KeyCmd(C::kcToggleGridSnap)},
      {"Esc while armed", K::skEsc, kKeyNoMods, armed, KeyCmd(C::kcTypedInput)},
      {"Delete while armed", K::skDelete, kKeyNoMods, armed, KeyCmd(C::kcTypedInput)},
      {"Ctrl+V while armed", K::skV, kKeyCtrl, armed, KeyCmd(C::kcTypedInput)},
      {"a letter while typing", K::skOther, kKeyNoMods, typing, KeyCmd(C::kcTextKey)},
      {"Delete while typing", K::skDelete, kKeyNoMods, typing, KeyCmd(C::kcTextKey)},
      {"Shift+Left while typing", K::skLeft, kKeyShift, typing, KeyCmd(C::kcTextKey)},
      {"Ctrl+Left while typing one text", K::skLeft, kKeyCtrl, typing, KeyCmd(C::kcTextKey)},
      {"Ctrl+Left while typing, two selected", K::skLeft, kKeyCtrl, typingTwo, KeyMove(-1.5f, 0)},
      {"Ctrl+V while typing", K::skV, kKeyCtrl, typing, KeyCmd(C::kcPasteText)},
      {"Ctrl+C while typing", K::skC, kKeyCtrl, typing, KeyCmd(C::kcCopySelection)},
      {"Ctrl+V", K::skV, kKeyCtrl, empty, KeyCmd(C::kcPasteSelection)},
      {"Ctrl+Shift+V", K::skV, kKeyCtrlShift, KeySelectedState(), {}},
      {"Ctrl+V without a document", K::skV, kKeyCtrl, noDoc, {}},
      {"Esc with nothing selected", K::skEsc, kKeyNoMods, empty, KeyCmd(C::kcResetAction)},
      {"Delete with nothing selected", K::skDelete, kKeyNoMods, empty, {}},
      {"Delete with the selection tool", K::skDelete, kKeyNoMods, KeySelectedState(), KeyCmd(C::kcDeleteSelection)},
      {"Delete with grip point 2", K::skDelete, kKeyNoMods, point2, KeyDeletePoint(2)},
      {"Delete while a polyline point is dragged", K::skDelete, kKeyNoMods, polyDrag, KeyDeletePoint(3)},
      {"Delete while objects are dragged", K::skDelete, kKeyNoMods, objectDrag, {}},
      {"Delete under a drawing tool", K::skDelete, kKeyNoMods, rectangleTool, {}},
      {"Ctrl+C", K::skC, kKeyCtrl, KeySelectedState(), KeyCmd(C::kcCopySelection)},
      {"Ctrl+C with nothing selected", K::skC, kKeyCtrl, empty, {}},
      {"Ctrl+X", K::skX, kKeyCtrl, KeySelectedState(), KeyCmd(C::kcCutSelection)},
      {"Ctrl+X with nothing selected", K::skX, kKeyCtrl, empty, {}},
      {"Ctrl+X while typing", K::skX, kKeyCtrl, typing, KeyCmd(C::kcCutSelection)},
      {"Ctrl+Shift+X", K::skX, kKeyCtrlShift, KeySelectedState(), {}},
      {"Ctrl+Left on the grid", K::skLeft, kKeyCtrl, grid, KeyGridStep(1, 0, 5000, 0)},
      {"Ctrl+Up on the grid", K::skUp, kKeyCtrl, grid, KeyGridStep(0, 1, 0, 4000)},
      {"Ctrl+Right on the grid", K::skRight, kKeyCtrl, grid, KeyGridStep(-1, 0, 5000, 0)},
      {"Ctrl+Down on the grid", K::skDown, kKeyCtrl, grid, KeyGridStep(0, -1, 0, 4000)},
      {"Ctrl+Left", K::skLeft, kKeyCtrl, KeySelectedState(), KeyMove(-1.5f, 0)},
      {"Ctrl+Up", K::skUp, kKeyCtrl, KeySelectedState(), KeyMove(0, -0.5f)},
      {"Ctrl+Right", K::skRight, kKeyCtrl, KeySelectedState(), KeyMove(1.5f, 0)},
      {"Ctrl+Down", K::skDown, kKeyCtrl, KeySelectedState(), KeyMove(0, 0.5f)},
      {"Shift+Left", K::skLeft, kKeyShift, grid, KeySize(1.5f, TZORMoveOpt::moLeft)},
      {"Shift+Up", K::skUp, kKeyShift, KeySelectedState(), KeySize(0.5f, TZORMoveOpt::moTop)},
      {"Shift+Right", K::skRight, kKeyShift, KeySelectedState(), KeySize(1.5f, TZORMoveOpt::moRight)},
      {"Shift+Down", K::skDown, kKeyShift, KeySelectedState(), KeySize(0.5f, TZORMoveOpt::moBottom)},
      {"Left alone", K::skLeft, kKeyNoMods, KeySelectedState(), {}},
      {"Ctrl+Shift+Left", K::skLeft, kKeyCtrlShift, KeySelectedState(), {}},
  };
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TKeyCommand got = DecideKey(c.Key, c.Mods, c.State);
    // Comparing the kinds as integers makes a failure print both numbers; the equality check below
    // could only report false, but it covers the rest of the command.
    EXPECT_EQ(static_cast<int>(got.Kind), static_cast<int>(c.Expected.Kind));
    EXPECT_TRUE(got == c.Expected);
  }
}

// ---------------------------------------------------------------- through QTest

namespace {

// Puts a real surface on a document with two items, the first one selected, and sends keys to its
// canvas. GoogleTest builds a new fixture object for each test, but TAct is static and outlives
// it, which is why it is reset on both sides of a test.
class SurfaceKeysWidget : public ::testing::Test {
protected:
  void SetUp() override
  {
    TAct::Reset();
    doc = std::make_unique<TKorvaneFMX>();
    doc->Measure()->SetPaperSizeMM(80, 60);
    doc->Measure()->SetLabelSizeMM(80, 60);
    // The arguments are left, top, width and height in thousandths of a millimetre, so the
    // rectangle spans 11 to 21 mm across and 12 to 20 mm down.
    first = doc->AddBaseRectangle(11000, 12000, 10000, 8000);
    // The list holds x, y pairs: three points at (30, 30), (40, 30) and (40, 40) mm.
    second = doc->AddBasePolyLine({30000, 30000, 40000, 30000, 40000, 40000});
    surfaceWidget = std::make_unique<TKVNEditor>();
    surfaceWidget->resize(700, 500);
    surfaceWidget->show();
    surfaceWidget->SetKorvane(doc.get());
    canvas = surfaceWidget->BackEditor();
    doc->SetSelection(first, TZORItemState::isSelected);
  }
  void TearDown() override
  {
    // The surface goes first because it is still attached to the document; canvas dangles from
    // here on.
    surfaceWidget.reset();
    doc.reset();
    TAct::Reset();
  }
  // The press and release go straight to the canvas, so the tests do not depend on which widget
  // has the focus.
  void Key(Qt::Key aKey, Qt::KeyboardModifiers aMods = Qt::NoModifier) { QTest::keyClick(canvas, aKey, aMods); }

  std::unique_ptr<TKorvaneFMX> doc;
  std::unique_ptr<TKVNEditor> surfaceWidget;
  // The raw pointers below own nothing: the canvas belongs to the surface and the items to the
  // document. Once an item has been deleted or cut, look it up again through the document instead
  // of following its old pointer.
  TKVNBackEditor* canvas = nullptr;
  TKVNBaseItem* first = nullptr;
  TKVNBaseItem* second = nullptr;
};

}  // namespace

TEST_F(SurfaceKeysWidget, TabWalksTheItemsEvenReadOnly)
{
  doc->SetEditable(false);
  Key(Qt::Key_Tab);
  EXPECT_EQ(doc->Select(), second);
  // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the surface has to know both
  // key codes.
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(doc->Select(), first);
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(doc->Select(), second);
  // Read-only: nothing but Tab.
  Key(Qt::Key_Delete);
  EXPECT_EQ(doc->ItemsCount(), 2);
}

TEST_F(SurfaceKeysWidget, F8AndF9ToggleAndComeBack)
{
  const TZORSnapOptions snap = surfaceWidget->Snap();
  const TZORStateInfo indicator = surfaceWidget->SnapInfo()->State();
  Key(Qt::Key_F9);
  EXPECT_TRUE(surfaceWidget->Snap().Contains(TZORSnap::snGrid));
  EXPECT_EQ(surfaceWidget->SnapInfo()->State(), TZORStateInfo::siOn);
  Key(Qt::Key_F9);
  // The whole option set is compared, so a toggle that dropped some other snap option would fail
  // here.
  EXPECT_EQ(surfaceWidget->Snap(), snap);
  // Compared with the saved state and not with siOff, so the test holds whatever state the
  // indicator starts in.
  EXPECT_EQ(surfaceWidget->SnapInfo()->State(), indicator);
  Key(Qt::Key_F8);
  EXPECT_TRUE(surfaceWidget->OrtoLines());
  EXPECT_EQ(surfaceWidget->OrtoInfo()->State(), TZORStateInfo::siOn);
  Key(Qt::Key_F8);
  EXPECT_FALSE(surfaceWidget->OrtoLines());
}

TEST_F(SurfaceKeysWidget, CtrlArrowsMoveByTheStepOrToTheGridAndShiftArrowsResize)
{
  const TZORSnapOptions plain = surfaceWidget->Snap();
  // The step is in millimetres while bounds are in thousandths: 11000 + 2000 gives the 13000
  // expected below.
  surfaceWidget->SetMoveX(2);
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(first->BoundsRect().Left, 13000);
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(first->BoundsRect().Top, 13000);  // the default step of 1 mm

  // A 5 mm grid: the next grid line to the right of 13 mm is 15 mm.
  surfaceWidget->Grid().SetIncX(5);
  surfaceWidget->Grid().SetIncY(5);
  // Replaces the whole option set, so grid snap is the only one on and Ctrl+arrows go to grid
  // lines instead of using the 2 mm step.
  surfaceWidget->SetSnap(TZORSnapOptions{TZORSnap::snGrid});
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(first->BoundsRect().Left, 15000);
  // Already on the 15 mm line, the item moves a full grid step to 20 mm.
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(first->BoundsRect().Left, 20000);
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(first->BoundsRect().Left, 15000);

  // The left edge is at 15000 and the width is 10000, so this is 25000. Shift+Right takes it to
  // 27000 by the MoveX of 2 mm, although the 5 mm grid is still on.
  const std::int64_t right = first->BoundsRect().Right;
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(first->BoundsRect().Right, right + 2000);
  EXPECT_EQ(first->BoundsRect().Left, 15000);
  // A plain arrow does nothing to the selection.
  Key(Qt::Key_Right);
  EXPECT_EQ(first->BoundsRect().Left, 15000);

  // A sector is not held on the label: the step takes it past the edge.
  surfaceWidget->SetSnap(plain);
  // Point 2 starts at (79000, 32000), and the 2 mm step puts it at 81000 on a label that ends at
  // 80000. The saved snap options had to be restored first, or the grid would decide the distance.
  TKVNBaseItem* sector = doc->AddBaseSector(77000, 30000, 2000, 0, 90);
  doc->SetSelection(sector, TZORItemState::isSelected);
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(sector->GetPoint(2), (TZORPto{81000, 32000}));
}

TEST_F(SurfaceKeysWidget, CopyPasteCutAndDelete)
{
  Key(Qt::Key_C, Qt::ControlModifier);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(doc->ItemsCount(), 3);
  // The paste leaves its copy selected, so this Delete removes the copy and the original rectangle
  // stays for the cut below.
  Key(Qt::Key_Delete);
  EXPECT_EQ(doc->ItemsCount(), 2);
  // Ctrl+X cuts: the rectangle goes, one undo brings it back, and a paste
  // puts its copy in.
  doc->SetSelection(first, TZORItemState::isSelected);
  // Emptied first, so that the check after Ctrl+X proves the cut filled the clipboard and not the
  // earlier copy.
  doc->SetClipboardStream({});
  Key(Qt::Key_X, Qt::ControlModifier);
  ASSERT_EQ(doc->ItemsCount(), 1);
  // Item positions count from 1, and the polyline moves up into the place of the cut rectangle.
  EXPECT_EQ(doc->GetItem(1), second);
  EXPECT_FALSE(doc->ClipboardStream().isEmpty());
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(doc->ItemsCount(), 2);
  EXPECT_EQ(doc->GetItem(2)->ItemType(), TZORItemType::itRectangle);
  // The first undo takes the pasted copy away, the second brings the cut rectangle back. The count
  // is 2 before and after, so the type at position 1, a polyline until now, is what shows the
  // difference.
  doc->Undo();
  doc->Undo();
  ASSERT_EQ(doc->ItemsCount(), 2);
  EXPECT_EQ(doc->GetItem(1)->ItemType(), TZORItemType::itRectangle);
}

TEST_F(SurfaceKeysWidget, DeleteRemovesThePickedPointOnlyOfTheItemItWasPickedOn)
{
  doc->SetSelection(second, TZORItemState::isSelected);
  TAct::LinkPos1 = 2;  // as a grip press on its second point leaves it
  Key(Qt::Key_Delete);
  ASSERT_EQ(doc->ItemsCount(), 2);
  // The item stays and its points drop from three to two.
  EXPECT_EQ(second->NumPoints(), 2);

  // Shift+Tab to another item: that point is no longer current, Delete
  // removes the item and leaves the polyline alone.
  TAct::LinkPos1 = 2;
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  // The position lives in TAct and not in the item, so changing the selection has to clear it;
  // otherwise the 2 would be applied to the rectangle.
  EXPECT_EQ(TAct::LinkPos1, 0);
  ASSERT_EQ(doc->Select(), first);
  Key(Qt::Key_Delete);
  EXPECT_EQ(doc->ItemsCount(), 1);
  EXPECT_EQ(second->NumPoints(), 2);
}

TEST_F(SurfaceKeysWidget, EscWhileTypedInputIsArmedResetsTheToolAndLeavesTheTypedText)
{
  doc->SetAction(TZOREdAction::eaRectangle);
  // Guards the premise: if the tool did not arm the input, Esc would take another path and the
  // checks below would prove little.
  ASSERT_TRUE(canvas->Inserting());
  QTest::keyClicks(canvas, "12");
  Key(Qt::Key_Escape);
  EXPECT_EQ(TAct::CurAction, TZOREdAction::eaSelection);
  // Still the two items of SetUp, so the unfinished entry created no rectangle.
  EXPECT_EQ(doc->ItemsCount(), 2);
}
