/*
 * Turns a key press, its modifiers and a snapshot of the editor's state into one command value,
 * without carrying anything out. DecideKey runs through its tests in a fixed order and the first
 * match wins, so moving a test changes which keys the later ones still see. Arrows that no earlier
 * test claims end in ArrowCommand, which fills in direction and distance. A key without a meaning
 * in the given state yields a default-constructed command.
 */
#include "editor/surface_keys.h"

namespace surface {

namespace {

bool IsArrowKey(TSurfaceKey aKey) noexcept
{
  return aKey == TSurfaceKey::skLeft || aKey == TSurfaceKey::skUp || aKey == TSurfaceKey::skRight ||
         aKey == TSurfaceKey::skDown;
}

TKeyCommand KeyCommandOf(TKeyCommandKind aKind)
{
  TKeyCommand c;
  c.Kind = aKind;
  return c;
}

// Ctrl and Shift with an arrow on a non-empty selection.
TKeyCommand ArrowCommand(TSurfaceKey aKey, TKeyMods aMods, const TKeyState& s)
{
  TKeyCommand c;
  if (aMods.OnlyCtrl() && s.SnapGrid) {
    // The document's drag convention: the previous position minus the new
    // one, so +1 steps back to the previous grid line.
    c.Kind = TKeyCommandKind::kcGridStep;
    // The default branch stands for Down, here and in the switches below, which holds because
    // DecideKey passes only arrow keys.
    switch (aKey) {
      case TSurfaceKey::skLeft: c.BX = 1; c.GrX = s.GridStepX; break;
      case TSurfaceKey::skUp: c.BY = 1; c.GrY = s.GridStepY; break;
      case TSurfaceKey::skRight: c.BX = -1; c.GrX = s.GridStepX; break;
      default: c.BY = -1; c.GrY = s.GridStepY; break;
    }
  } else if (aMods.OnlyCtrl()) {
    c.Kind = TKeyCommandKind::kcMoveSelection;
    switch (aKey) {
      case TSurfaceKey::skLeft: c.DX = -s.MoveX; break;
      case TSurfaceKey::skUp: c.DY = -s.MoveY; break;
      case TSurfaceKey::skRight: c.DX = s.MoveX; break;
      default: c.DY = s.MoveY; break;
    }
  } else if (aMods.OnlyShift()) {
    // The amount keeps its sign and the side carries the direction: with MoveX 5, Shift+Left gives
    // Value 5 and moLeft, where Ctrl+Left without grid snap gives DX -5.
    c.Kind = TKeyCommandKind::kcMoveSize;
    switch (aKey) {
      case TSurfaceKey::skLeft: c.Value = s.MoveX; c.Side = TZORMoveOpt::moLeft; break;
      case TSurfaceKey::skUp: c.Value = s.MoveY; c.Side = TZORMoveOpt::moTop; break;
      case TSurfaceKey::skRight: c.Value = s.MoveX; c.Side = TZORMoveOpt::moRight; break;
      default: c.Value = s.MoveY; c.Side = TZORMoveOpt::moBottom; break;
    }
  }
  return c;
}

}  // namespace

bool TypingIntoText(TZOREdAction aAction, TZOREdState aState) noexcept
{
  return aAction == TZOREdAction::eaEdText || (aAction == TZOREdAction::eaText && aState == TZOREdState::edEditing);
}

TKeyCommand DecideKey(TSurfaceKey aKey, TKeyMods aMods, const TKeyState& s) noexcept
{
  using K = TSurfaceKey;
  using C = TKeyCommandKind;
  // Moving between items works on a read-only document too.
  if (aKey == K::skTab) return KeyCommandOf(aMods.OnlyShift() ? C::kcSelectPrior : C::kcSelectNext);
  if (!s.Editable) return {};
  if (aKey == K::skF8) return KeyCommandOf(C::kcToggleOrto);
  if (aKey == K::skF9) return KeyCommandOf(C::kcToggleGridSnap);
  // Takes Esc, Delete and the arrows too, so this must come before their own tests.
  if (s.Inserting) return KeyCommandOf(C::kcTypedInput);
  const bool arrow = IsArrowKey(aKey);
  if (s.TextTyping) {
    // With two items selected, Ctrl+Left moves them even during typing; with one it stays a text
    // key.
    const bool moveSelection = arrow && aMods.Ctrl && s.SelectionCount > 1;
    // Ctrl with a non-arrow key falls through, which lets Ctrl+V reach kcPasteText below.
    if (!moveSelection && (!aMods.Ctrl || arrow)) return KeyCommandOf(C::kcTextKey);
  }
  if (!s.HasDocument) return {};
  if (aKey == K::skV && aMods.OnlyCtrl()) return KeyCommandOf(s.TextTyping ? C::kcPasteText : C::kcPasteSelection);
  if (aKey == K::skEsc) return KeyCommandOf(C::kcResetAction);
  // Paste and Esc come before this because they need no selection.
  if (s.SelectionCount <= 0) return {};
  if (aKey == K::skDelete) {
    if (s.Action == TZOREdAction::eaSelection) {
      // A position of 1 or more narrows Delete to that single point, sparing the selection.
      if (s.LinkPos1 >= 1) {
        TKeyCommand c = KeyCommandOf(C::kcDeletePoint);
        c.Pos = s.LinkPos1;
        return c;
      }
      return KeyCommandOf(C::kcDeleteSelection);
    }
    if (s.Action == TZOREdAction::eaMove && s.MoveType == TZORMoveType::mtPolyPoint) {
      TKeyCommand c = KeyCommandOf(C::kcDeletePoint);
      c.Pos = s.LinkPos1;
      return c;
    }
    return {};
  }
  if (aKey == K::skC && aMods.OnlyCtrl()) return KeyCommandOf(C::kcCopySelection);
  // As Edit > Cut, whose key it is.
  if (aKey == K::skX && aMods.OnlyCtrl()) return KeyCommandOf(C::kcCutSelection);
  if (arrow) return ArrowCommand(aKey, aMods, s);
  return {};
}

}  // namespace surface
