#pragma once
// Changes to the parts of an item that have no undo command of their own
// (the elements of a poly-text, the columns of a table, the text of a
// paragraph), and the point changes of the modify tools, recorded as one
// step: the command keeps the item's whole binary record from before the
// change, and undo reads it back into the item. Kind 13; never coalesced.
//
// An edit dialog writes its values back through Change inside an update
// scope, so that a confirmed dialog is one batch and one undo step.

#include "document/undo.h"
#include "document/update_scope.h"

#include <QByteArray>

#include <functional>

class TKVNBaseLabel;

class TKVNRecordCmd : public TKVNCmd {
public:
  // Runs aChange on aItem and records the item as it was before as one undo
  // command; nothing is recorded when the record stayed the same. When aChange raises, the item reads its old record back, nothing
  // is recorded and the error goes on to the caller. True when the record
  // changed.
  static bool Change(TKVNBaseItem& aItem, const std::function<void()>& aChange);
  void Execute() override;
  const QByteArray& Stream() const { return fStream; }

private:
  explicit TKVNRecordCmd(TKVNBaseItem& aReceiver);
  // The item reads the record (type code, then its data) back, then the
  // state the record leaves to be worked out again, exactly as it was.
  static void Restore(TKVNBaseItem& aItem, const QByteArray& aRecord, const QByteArray& aExact);
  QByteArray fStream;
  QByteArray fExact;
};
