#pragma once
// A session of the dimension-styles editor as one undo step: the document's
// styles (every value, the styles added and deleted, their order and the
// active one) and the dimension items the session laid out again in the
// styles it changed, or moved to the first style with the style they were
// drawn in. Kind 17; it names no item.
//
// The command keeps the styles' records and the records of those dimension
// items as they were, and puts them back exactly: a style of an ID the
// document still holds reads its record in place (the items drawn in it keep
// pointing at it), a deleted one is made again, one added since leaves the
// list, and each dimension reads its record back and takes the style of its
// ID. Undo and redo mark the document modified: the file keeps the styles.

#include "document/undo.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

class TKVNBaseLabel;

class TKVNDimStylesCmd : public TKVNCmd {
public:
  // Runs aChange (the editor, then the layout of the dimensions in the
  // styles it changed) and records the styles and the dimension items as
  // they were before it as one undo step when it changed a style or a
  // dimension; choosing another active style alone is no step, as the file
  // does not keep it. When aChange raises, what it changed is recorded the
  // same way and the error goes on to the caller.
  static void Change(TKVNBaseLabel& aLabel, const std::function<void()>& aChange);
  ~TKVNDimStylesCmd() override;
  void Execute() override;

private:
  struct TState;
  TKVNDimStylesCmd(TKVNBaseLabel& aLabel, std::unique_ptr<TState> aState);
  static std::unique_ptr<TState> Capture(TKVNBaseLabel& aLabel);
  static void Record(TKVNBaseLabel& aLabel, std::unique_ptr<TState> aBefore);
  static void Restore(TKVNBaseLabel& aLabel, const TState& aState);

  std::unique_ptr<TState> fState;
};
