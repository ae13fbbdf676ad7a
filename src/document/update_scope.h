#pragma once
// The one way an update of the document is opened and closed. A batch
// (BeginUpdate on construction, EndUpdate however the scope is left) makes
// the commands recorded in it one undo step, queues the items' layout and
// sends one closing notice. An undo group alone (UndoGroupOnly) only keeps
// the commands of several steps together: inside a batch it adds nothing,
// outside it the group ends with the scope.
//
// A scope left by an error still closes what it opened: an open batch would
// hold the undo group and keep the views from repainting. An error raised
// while closing goes to the caller, unless the scope is being left by an
// earlier error, which then is the one reported.

class TKVNBaseLabel;

class TKVNUpdateScope {
public:
  explicit TKVNUpdateScope(TKVNBaseLabel& aLabel, bool aPaintOnEnd = true);
  enum TUndoGroupOnly { UndoGroupOnly };
  TKVNUpdateScope(TKVNBaseLabel& aLabel, TUndoGroupOnly);
  ~TKVNUpdateScope() noexcept(false);
  TKVNUpdateScope(const TKVNUpdateScope&) = delete;
  TKVNUpdateScope& operator=(const TKVNUpdateScope&) = delete;

  // Closes before the scope ends (for the steps that follow the closing
  // notice); the scope then closes nothing more.
  void Close();

private:
  TKVNBaseLabel& fLabel;
  bool fGroupOnly;
  bool fOpen;
  int fErrors;  // errors in flight when the scope opened
};
