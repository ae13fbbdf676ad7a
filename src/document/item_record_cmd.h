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
// scope, so that a confirmed dialog is one batch and one undo step. An
// inspector row edit keeps every item it changes this way too
// (TKVNItemRecord, TKVNBaseLabel::UpdateProp).
//
// A record kept here holds the large blocks of bytes of the item's record
// (an embedded picture) as the QByteArray the item holds, beside its other
// bytes (TZORWriteBuffer::ShareLargeBlocks): an edit that leaves a picture
// as it was keeps no copy of it, and an undo hands the item back the very
// bytes it held. The record reads back exactly as the item wrote it.

#include "document/undo.h"
#include "document/update_scope.h"
#include "foundation/binary_stream.h"
#include "foundation/enums.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class TKVNBaseLabel;

// An item's whole record and exact state as they stood when taken, and the
// key of its layer, written into buffers kept from one item to the next: a
// caller that looks at many items in turn (an inspector edit of the
// selection) allocates nothing for the items it leaves as they were.
class TKVNItemRecord {
public:
  TKVNItemRecord();
  // Keeps aItem as it stands.
  void Take(TKVNBaseItem& aItem);
  // aItem is exactly as taken, record and exact state alike.
  bool Holds(TKVNBaseItem& aItem);
  // Makes aItem, the item taken, so again.
  void PutBack(TKVNBaseItem& aItem) const;
  // The undo command that gives aItem, the item taken, back as taken.
  std::unique_ptr<TKVNCmd> Command(TKVNBaseItem& aItem) const;

private:
  friend class TKVNRecordsCmd;
  TZORWriteBuffer fRecord;
  TZORWriteBuffer fExact;
  std::uint64_t fLayerKey = 0;
  TZORWriteBuffer fNow;  // the item as it stands, for Holds
  TZORWriteBuffer fNowExact;
};

class TKVNRecordCmd : public TKVNCmd {
public:
  // Runs aChange on aItem and records the item as it was before as one undo
  // command; nothing is recorded when the item stayed the same (its record
  // and exact state). When aChange raises, the item reads its old record
  // back, nothing is recorded and the error goes on to the caller. True when
  // the item changed.
  static bool Change(TKVNBaseItem& aItem, const std::function<void()>& aChange);
  // Records the item as it stands, before a change made in steps (the moves
  // of a drag, one item of a move): once per undo group, so that the
  // group's first record, the item as the group found it, is the one undo
  // gives back.
  static void AddCommand(TKVNBaseItem& aItem);
  // The item is still exactly as recorded, record and exact state alike.
  // False when the item is gone.
  bool Unchanged() const;
  void Execute() override;
  // Writes the item's record (type code, then its data) into aRecord and
  // what the record leaves to be worked out again into aExact, each emptied
  // first (their room is kept). A buffer that shares large blocks keeps
  // them as the item holds them.
  static void Write(TKVNBaseItem& aItem, TZORWriteBuffer& aRecord, TZORWriteBuffer& aExact);
  // The item reads the record (type code, then its data, the blocks of
  // aShared standing in their places) back, then the state the record
  // leaves to be worked out again, exactly as it was. The item goes back
  // on the layer of key aLayerKey: the record's layer number names another
  // layer once the layers are reordered.
  static void Restore(TKVNBaseItem& aItem, const QByteArray& aRecord, std::span<const TZORSharedBytes> aShared,
                      const QByteArray& aExact, std::uint64_t aLayerKey);
  static void Restore(TKVNBaseItem& aItem, const QByteArray& aRecord, const QByteArray& aExact,
                      std::uint64_t aLayerKey)
  {
    Restore(aItem, aRecord, {}, aExact, aLayerKey);
  }

private:
  friend class TKVNItemRecord;
  // The item as it stands.
  explicit TKVNRecordCmd(TKVNBaseItem& aReceiver);
  // The item as aRecord (with its shared blocks), aExact and aLayerKey keep
  // it.
  TKVNRecordCmd(TKVNBaseItem& aReceiver, QByteArray aRecord, std::vector<TZORSharedBytes> aShared, QByteArray aExact,
                std::uint64_t aLayerKey);
  QByteArray fStream;
  std::vector<TZORSharedBytes> fShared;
  QByteArray fExact;
  std::uint64_t fLayerKey;
};

// Kind 18: the records of many items, each as a step found it before
// changing it (an inspector edit of the selection), in one command whose
// entries and bytes are kept in a few blocks: an edit of thousands of items
// allocates for none of them on its own, and copies nothing as it grows.
// Undo puts each back as TKVNRecordCmd does, the last kept first, and the
// item as it stood takes the record's place: the entries, put back the
// other way round, are the command of the same kind that redo runs, and
// neither undo nor redo allocates for the records it swaps. The shared
// blocks of the records (an item's picture) sit in one list beside the
// blocks, a run of it for each entry that holds any: an entry of an item
// without one costs what it did.
class TKVNRecordsCmd : public TKVNCmd {
public:
  // aItem, as aRecord took it, joins the command on top of the undo stack
  // when it is one of these of the group being recorded, else a new one
  // pushed on top: what was recorded in between keeps its place.
  static void Add(TKVNBaseItem& aItem, const TKVNItemRecord& aRecord);
  void Execute() override;
  // Calls aEach with the internal id and the kind of every item kept.
  template <class F>
  void ForEachItem(const F& aEach) const
  {
    for (const TEntry* e = fStart; e != nullptr; e = e == fEnd ? nullptr : Following(*e))
      aEach(e->InID, e->Type);
  }

private:
  explicit TKVNRecordsCmd(TKVNBaseLabel& aLabel) : TKVNCmd(18, aLabel) {}
  // Room in blocks that never move, each block twice as large as the one
  // before up to a ceiling (a record larger than that has its own). Blocks
  // of the ceiling's size go on to the commands recorded next when these
  // go: an edit and its undo, or a value typed key by key, each taking the
  // last one back, write into pages the process already has rather than
  // fault in fresh ones.
  class TBlocks {
  public:
    TBlocks() = default;
    TBlocks(const TBlocks&) = delete;
    TBlocks& operator=(const TBlocks&) = delete;
    ~TBlocks();
    // aSize bytes, aligned for an entry.
    char* Room(std::size_t aSize);

  private:
    struct TBlock {
      std::unique_ptr<char[]> Bytes;
      std::size_t Size;
    };
    std::vector<TBlock> fBlocks;
    char* fNext = nullptr;
    std::size_t fRoom = 0;
    std::size_t fKept = 0;
  };
  // An item kept: its record, then its exact state, as a step found it.
  struct TEntry {
    TEntry* Prev;  // kept before, or none
    TEntry* Next;
    char* Bytes;
    qsizetype RecordSize;
    qsizetype ExactSize;
    qsizetype Room;  // what Bytes holds at most
    std::uint64_t LayerKey;
    std::int32_t InID;
    TZORItemType Type;
    // The item was gone when the entry was to be put back: it stays as it
    // is, this way and the other.
    bool Gone;
    // The entry has a run of shared blocks (TStore::Runs), maybe empty now.
    bool Shares;
  };
  // The entries, and the blocks holding them, of a command and of the
  // commands each run of it leaves on the other stack.
  struct TStore {
    TBlocks Blocks;
    TEntry* Last = nullptr;  // kept last
    // The shared blocks of the entries that have any, in runs: Count blocks
    // of Shared from First, with room for Room.
    struct TRun {
      std::uint32_t First = 0;
      std::uint32_t Count = 0;
      std::uint32_t Room = 0;
    };
    std::vector<TZORSharedBytes> Shared;
    std::unordered_map<const TEntry*, TRun> Runs;
  };
  // The entry's shared blocks.
  std::span<const TZORSharedBytes> SharedOf(const TEntry& aEntry) const;
  // The entry's shared blocks become aShared, in its run when there is
  // room. Called for an entry that shares or is to share.
  void KeepShared(TEntry& aEntry, const std::vector<TZORSharedBytes>& aShared);
  // The next entry after aEntry in the order this command puts them back.
  TEntry* Following(const TEntry& aEntry) const { return fDown ? aEntry.Prev : aEntry.Next; }
  // Still being recorded: new entries may join it.
  bool Open() const { return fStore != nullptr && fDown && fStore.use_count() == 1 && fStart == fStore->Last; }
  void Keep(TKVNBaseItem& aItem, const TKVNItemRecord& aRecord);
  std::shared_ptr<TStore> fStore;
  // Put back from fStart to fEnd, following Prev when fDown, else Next.
  TEntry* fStart = nullptr;
  TEntry* fEnd = nullptr;
  bool fDown = true;
};
