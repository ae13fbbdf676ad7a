#pragma once
// What the design surface does when the document changes its tool or steps
// it: the pointer shape and the state of the typed-coordinate input, per
// tool and step, decided without a widget. The surface's notification
// handler (editor.cpp) carries the answer out.

#include "foundation/enums.h"

#include <QString>

#include <cstdint>

namespace surface {

enum class TSurfaceCursor : std::uint8_t { scKeep, scDefault, scArrow, scCross, scHandPoint };

// How the typed input ends up: left alone, disarmed (the typing stops),
// started unarmed (the text tool waits for its text) or armed (a drawing
// tool waits for points).
enum class TInputChange : std::uint8_t { icKeep, icStop, icStartUnarmed, icStartArmed };

// The link rubber band: left alone, reset for its first end, or for the next.
enum class TLinkPreviewReset : std::uint8_t { lrNone, lrFirstEnd, lrNextEnd };

struct TToolReaction {
  TSurfaceCursor Cursor = TSurfaceCursor::scKeep;
  TInputChange Input = TInputChange::icKeep;
  bool ResetSnapMarker = false;  // also clears its draw flag
  bool ClearText = false;        // the edit text and caret go back to empty
  bool StopBitText = false;      // the typed-input box is hidden
  bool BeginTextEdit = false;    // the selected text is loaded for editing, repaint
  TLinkPreviewReset LinkPreview = TLinkPreviewReset::lrNone;
  bool operator==(const TToolReaction&) const = default;
};

// aStep: the document stepped the current tool (notice "tool step");
// otherwise the tool changed or was reset.
TToolReaction ToolReaction(TZOREdAction aAction, TZOREdState aState, bool aStep) noexcept;

// What the next click of a modify tool (trim, extend, join, equidistant
// copy) does in its step, for the status bar; empty for every other tool,
// whose typed input shows what it waits for.
QString ToolPrompt(TZOREdAction aAction, TZOREdState aState);

}  // namespace surface
