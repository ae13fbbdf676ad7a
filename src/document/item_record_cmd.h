#pragma once
// Changes to the parts of an item that have no undo command of their own
// (the elements of a poly-text, the columns of a table, the text of a
// paragraph), the point changes of the modify tools, and every point change
// of an item whose record leaves something to be worked out again (an arc's
// grips dragged, the arc moved), recorded as one step: the command keeps the
// item's whole binary record from before the change, and undo reads it back
// into the item. Kind 13; Change never coalesces, AddCommand records an item
// once per undo group.
//
// An edit dialog writes its values back through Change inside an update
// scope, so that a confirmed dialog is one batch and one undo step; so does
// an inspector row edit wherever the setters' own commands do not give the
// item's record back (TKVNBaseLabel::UpdateProp).

#include "document/undo.h"
#include "document/update_scope.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>

class TKVNBaseLabel;

class TKVNRecordCmd : public TKVNCmd {
public:
  // Runs aChange on aItem and records the item as it was before as one undo
  // command; nothing is recorded when the item stayed the same (its record
  // and exact state). When aChange raises, the item reads its old record
  // back, nothing is recorded and the error goes on to the caller. True when
  // the item changed.
  static bool Change(TKVNBaseItem& aItem, const std::function<void()>& aChange);
  // Change in steps, for a caller that decides once the change is made what
  // its undo step is: Before keeps the item as it stands, Unchanged tells
  // whether it still is so, PutBack makes aItem, the item kept, so again,
  // Keep records it as the undo command.
  static std::unique_ptr<TKVNRecordCmd> Before(TKVNBaseItem& aItem);
  void PutBack(TKVNBaseItem& aItem) const;
  static void Keep(std::unique_ptr<TKVNRecordCmd> aCmd);
  // Records the item as it stands, before a change made in steps (the moves
  // of a drag, one item of a move): once per undo group, so that the
  // group's first record, the item as the group found it, is the one undo
  // gives back.
  static void AddCommand(TKVNBaseItem& aItem);
  // The item is still exactly as recorded, record and exact state alike.
  // False when the item is gone.
  bool Unchanged() const;
  void Execute() override;
  const QByteArray& Stream() const { return fStream; }
  // The item reads the record (type code, then its data) back, then the
  // state the record leaves to be worked out again, exactly as it was.
  // The item goes back on the layer of key aLayerKey: the record's layer
  // number names another layer once the layers are reordered.
  static void Restore(TKVNBaseItem& aItem, const QByteArray& aRecord, const QByteArray& aExact,
                      std::uint64_t aLayerKey);

private:
  explicit TKVNRecordCmd(TKVNBaseItem& aReceiver);
  // The item's record and exact state are the ones kept.
  bool Holds(TKVNBaseItem& aItem) const;
  QByteArray fStream;
  QByteArray fExact;
  std::uint64_t fLayerKey;
};
