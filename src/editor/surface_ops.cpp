/*
 * Gives the document's interactive operations bodies that ignore their arguments and leave the
 * document untouched, so the code calling them links and runs. Nothing is stored between calls, so
 * their order has no effect here.
 */
#include "editor/surface_ops.h"

#include "document/base_label.h"

// Until the document's interactive operations land these do nothing.
namespace surface_ops {

void PickEditor(TKVNBaseLabel&, std::int64_t, std::int64_t, std::int64_t, TShiftState, bool) {}
void PickValue(TKVNBaseLabel&, std::int64_t, TShiftState, bool) {}
// False is a constant here, not an answer about the document: a caller takes its false branch
// whatever the coordinates or shift state.
bool SearchSelectedText(TKVNBaseLabel&, std::int64_t, std::int64_t, std::int64_t, TShiftState) { return false; }
void MoveEditor(TKVNBaseLabel&, std::int64_t, std::int64_t, std::int64_t, std::int64_t, bool, bool) {}
bool MoveGridEditor(TKVNBaseLabel&, std::int64_t, std::int64_t, std::int64_t, std::int64_t, bool) { return false; }
bool MoveSelection(TKVNBaseLabel&, float, float, bool, bool) { return false; }
void UpEditor(TKVNBaseLabel&, std::int64_t, std::int64_t) {}
void RightButton(TKVNBaseLabel&, std::int64_t, std::int64_t, std::int64_t, TShiftState) {}
void RotateLeft(TKVNBaseLabel&) {}
void RotateRight(TKVNBaseLabel&) {}

}  // namespace surface_ops
