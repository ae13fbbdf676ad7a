#pragma once
// The design surface's keyboard commands, decided without a widget: the
// canvas fills a TKeyState from the document, the tool state and its own
// switches, asks DecideKey what a key does, and carries the answer out
// (back_editor.cpp). Keys that belong to the typed coordinates or to the text
// typed in place come back as a route to those editors.

#include "foundation/enums.h"

#include <cstdint>

namespace surface {

// The keys the surface knows; everything else is skOther.
enum class TSurfaceKey : std::uint8_t {
  skOther, skTab, skEsc, skF4, skF8, skF9, skBackspace, skEnter, skDelete,
  skLeft, skUp, skRight, skDown, skC, skV, skX
};

// The modifier keys held; Ctrl and Shift below mean exactly that one held.
struct TKeyMods {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool OnlyShift() const noexcept { return Shift && !Ctrl && !Alt; }
  bool OnlyCtrl() const noexcept { return Ctrl && !Shift && !Alt; }
};

struct TKeyState {
  bool HasDocument = false;
  bool Editable = false;
  bool Inserting = false;      // a drawing tool waits for typed coordinates
  bool TextTyping = false;     // a text is being typed in place
  std::int32_t SelectionCount = 0;
  TZOREdAction Action = TZOREdAction::eaSelection;
  TZORMoveType MoveType = TZORMoveType::mtNone;
  std::int32_t LinkPos1 = 0;   // the grip point picked last, 1-based; 0 none
  bool SnapGrid = false;
  std::int64_t GridStepX = 0;  // model micrometres
  std::int64_t GridStepY = 0;
  float MoveX = 0;             // the arrow steps in the display unit
  float MoveY = 0;
};

enum class TKeyCommandKind : std::uint8_t {
  kcNone,
  kcSelectPrior,
  kcSelectNext,
  kcToggleOrto,
  kcToggleGridSnap,
  kcTypedInput,       // the key goes to the typed coordinates (Esc resets the tool there)
  kcTextKey,          // the key goes to the text typed in place
  kcPasteText,
  kcPasteSelection,
  kcResetAction,
  kcDeletePoint,      // Pos
  kcDeleteSelection,
  kcCopySelection,
  kcCutSelection,     // copied, then deleted
  kcGridStep,         // BX, BY, GrX, GrY: to the previous or next grid line
  kcMoveSelection,    // DX, DY in the display unit
  kcMoveSize,         // Value in the display unit on Side
};

struct TKeyCommand {
  TKeyCommandKind Kind = TKeyCommandKind::kcNone;
  std::int32_t Pos = 0;
  std::int64_t BX = 0, BY = 0, GrX = 0, GrY = 0;
  float DX = 0, DY = 0;
  float Value = 0;
  TZORMoveOpt Side = TZORMoveOpt::moAll;
  bool operator==(const TKeyCommand&) const = default;
};

// Typing goes to the edited text: while the text tool edits the text it
// placed, or while a text is edited in place.
bool TypingIntoText(TZOREdAction aAction, TZOREdState aState) noexcept;

// What the key does in that state. A key handed to the text or the typed
// input is consumed there whatever those editors make of it.
TKeyCommand DecideKey(TSurfaceKey aKey, TKeyMods aMods, const TKeyState& aState) noexcept;

}  // namespace surface
