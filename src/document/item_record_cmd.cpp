#include "document/item_record_cmd.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_services.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// The version every stream of this system carries.
constexpr std::int32_t kStreamVersion = 3200;

// The blocks of the records commands: the first one's size, the ceiling,
// and how many blocks of the ceiling's size the commands that went leave
// to the next ones (32 MB: the records of an edit of 160,000 items and of
// its undo). The spares stay with the process, as the item allocator's
// pool does.
constexpr std::size_t kFirstBlock = 512;
constexpr std::size_t kFullBlock = 64 * 1024;
constexpr std::size_t kSpareBlocks = 512;

struct TSpareBlocks {
  std::mutex Mutex;
  std::vector<std::unique_ptr<char[]>> Blocks;
};

TSpareBlocks& SpareBlocks()
{
  static auto* spares = [] {
    auto* made = new TSpareBlocks;
    // A command that goes hands its blocks on without allocating.
    made->Blocks.reserve(kSpareBlocks);
    return made;
  }();
  return *spares;
}

// A copy of its own size of bytes written into a buffer kept for the next
// item.
QByteArray Bytes(const TZORWriteBuffer& aBytes)
{
  return QByteArray(aBytes.Data(), static_cast<qsizetype>(aBytes.Size()));
}

}  // namespace

TKVNRecordCmd::TKVNRecordCmd(TKVNBaseItem& aReceiver) : TKVNCmd(13, aReceiver, 0), fLayerKey(ItemLayerKey(aReceiver))
{
  TZORWriteBuffer record, exact;
  record.ShareLargeBlocks();
  Write(aReceiver, record, exact);
  fStream = Bytes(record);
  fShared = record.Shared();
  fExact = Bytes(exact);
}

TKVNRecordCmd::TKVNRecordCmd(TKVNBaseItem& aReceiver, QByteArray aRecord, std::vector<TZORSharedBytes> aShared,
                             QByteArray aExact, std::uint64_t aLayerKey)
    : TKVNCmd(13, aReceiver, 0), fStream(std::move(aRecord)), fShared(std::move(aShared)), fExact(std::move(aExact)),
      fLayerKey(aLayerKey)
{
}

void TKVNRecordCmd::Write(TKVNBaseItem& aItem, TZORWriteBuffer& aRecord, TZORWriteBuffer& aExact)
{
  aRecord.Clear();
  aExact.Clear();
  {
    TZORBinaryWriter bW(&aRecord);
    aItem.Write(bW);
  }
  TZORBinaryWriter bW(&aExact);
  aItem.WriteExactState(bW);
}

void TKVNRecordCmd::Restore(TKVNBaseItem& aItem, const QByteArray& aRecord, std::span<const TZORSharedBytes> aShared,
                            const QByteArray& aExact, std::uint64_t aLayerKey)
{
  TZORBinaryReader bR(aRecord, aShared);
  const std::int32_t code = bR.ReadInt32();
  if (code != static_cast<std::int32_t>(aItem.ItemType()))
    throw EZORError(QStringLiteral("the record of type %1 does not fit the item").arg(code));
  aItem.ReadData(kStreamVersion, bR, TZORReadType::rdNormal);
  aItem.ZOLab().PutOnRecordedLayer(aItem, aLayerKey);
  // A dimension's record names its style by ID, which a read leaves for the
  // document to resolve (as a load does): without it the item put back
  // would keep drawing in the style the undone edit gave it.
  if (auto* dim = aItem.ItemType() == TZORItemType::itDim ? dynamic_cast<IZORDimStyled*>(&aItem) : nullptr)
    if (TKVNDimStyle* style = aItem.ZOLab().DimStyleByID(dim->DimStyleID())) dim->SetDimStyle(style);
  // Laid out at once: an undo runs outside any batch, and the item's bounds
  // and measures are not part of its record.
  aItem.Recalc(2);
  aItem.CalcBounds();
  aItem.RestoreExactState(aExact);
  aItem.ZOLab().ItemChanged(1, &aItem);
}

bool TKVNRecordCmd::Change(TKVNBaseItem& aItem, const std::function<void()>& aChange)
{
  TKVNItemRecord before;
  before.Take(aItem);
  try {
    aChange();
  } catch (...) {
    before.PutBack(aItem);
    throw;
  }
  // A change that left the item as it was is no undo step.
  if (before.Holds(aItem)) return false;
  if (Recording(aItem.ZOLab())) Push(before.Command(aItem));
  return true;
}

void TKVNRecordCmd::AddCommand(TKVNBaseItem& aItem)
{
  if (!Recording(aItem) || GroupHolds(13, aItem)) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNRecordCmd(aItem)));
}

bool TKVNRecordCmd::Unchanged() const
{
  TKVNBaseItem* item = Receiver();
  if (item == nullptr) return false;
  // The exact state too: an arc's through point moved along its circle
  // leaves the record as it was.
  TZORWriteBuffer now, exact;
  now.ShareLargeBlocks();
  Write(*item, now, exact);
  return QByteArrayView(now.Data(), static_cast<qsizetype>(now.Size())) == fStream &&
         SameSharedBytes(now.Shared(), fShared) &&
         QByteArrayView(exact.Data(), static_cast<qsizetype>(exact.Size())) == fExact;
}

void TKVNRecordCmd::Execute()
{
  TKVNBaseItem* item = Receiver();
  if (item == nullptr) return;
  // The inverse goes to the other stack before the item changes.
  Push(std::unique_ptr<TKVNCmd>(new TKVNRecordCmd(*item)));
  Restore(*item, fStream, fShared, fExact, fLayerKey);
}

// ---------------------------------------------------------------- TKVNItemRecord

TKVNItemRecord::TKVNItemRecord()
{
  // What the item is taken with, and what it is held against: an item's
  // picture is held against itself, and kept, without a copy.
  fRecord.ShareLargeBlocks();
  fNow.ShareLargeBlocks();
}

void TKVNItemRecord::Take(TKVNBaseItem& aItem)
{
  TKVNRecordCmd::Write(aItem, fRecord, fExact);
  fLayerKey = ItemLayerKey(aItem);
}

bool TKVNItemRecord::Holds(TKVNBaseItem& aItem)
{
  TKVNRecordCmd::Write(aItem, fNow, fNowExact);
  return fNow.SameAs(fRecord) && fNowExact.SameAs(fExact) && ItemLayerKey(aItem) == fLayerKey;
}

void TKVNItemRecord::PutBack(TKVNBaseItem& aItem) const
{
  TKVNRecordCmd::Restore(aItem, Bytes(fRecord), fRecord.Shared(), Bytes(fExact), fLayerKey);
}

std::unique_ptr<TKVNCmd> TKVNItemRecord::Command(TKVNBaseItem& aItem) const
{
  return std::unique_ptr<TKVNCmd>(new TKVNRecordCmd(aItem, Bytes(fRecord), fRecord.Shared(), Bytes(fExact), fLayerKey));
}

// ---------------------------------------------------------------- TKVNRecordsCmd

TKVNRecordsCmd::TBlocks::~TBlocks()
{
  TSpareBlocks& spares = SpareBlocks();
  std::lock_guard lock(spares.Mutex);
  for (TBlock& block : fBlocks)
    if (block.Size == kFullBlock && spares.Blocks.size() < kSpareBlocks)
      spares.Blocks.push_back(std::move(block.Bytes));
}

char* TKVNRecordsCmd::TBlocks::Room(std::size_t aSize)
{
  aSize = (aSize + alignof(TEntry) - 1) / alignof(TEntry) * alignof(TEntry);
  if (fRoom < aSize) {
    const std::size_t size = std::max(aSize, std::clamp(fKept, kFirstBlock, kFullBlock));
    std::unique_ptr<char[]> bytes;
    if (size == kFullBlock) {
      TSpareBlocks& spares = SpareBlocks();
      std::lock_guard lock(spares.Mutex);
      if (!spares.Blocks.empty()) {
        bytes = std::move(spares.Blocks.back());
        spares.Blocks.pop_back();
      }
    }
    if (!bytes) bytes = std::make_unique_for_overwrite<char[]>(size);
    fBlocks.push_back({std::move(bytes), size});
    fNext = fBlocks.back().Bytes.get();
    fRoom = size;
  }
  char* at = fNext;
  fNext += aSize;
  fRoom -= aSize;
  fKept += aSize;
  return at;
}

void TKVNRecordsCmd::Keep(TKVNBaseItem& aItem, const TKVNItemRecord& aRecord)
{
  const auto recordSize = static_cast<qsizetype>(aRecord.fRecord.Size());
  const auto exactSize = static_cast<qsizetype>(aRecord.fExact.Size());
  char* at = fStore->Blocks.Room(sizeof(TEntry) + static_cast<std::size_t>(recordSize + exactSize));
  char* bytes = at + sizeof(TEntry);
  if (recordSize > 0) std::memcpy(bytes, aRecord.fRecord.Data(), static_cast<std::size_t>(recordSize));
  if (exactSize > 0) std::memcpy(bytes + recordSize, aRecord.fExact.Data(), static_cast<std::size_t>(exactSize));
  TEntry*& last = fStore->Last;
  auto* entry = new (at) TEntry{.Prev = last,
                                .Next = nullptr,
                                .Bytes = bytes,
                                .RecordSize = recordSize,
                                .ExactSize = exactSize,
                                .Room = recordSize + exactSize,
                                .LayerKey = aRecord.fLayerKey,
                                .InID = aItem.InID(),
                                .Type = aItem.ItemType(),
                                .Gone = false,
                                .Shares = false};
  if (!aRecord.fRecord.Shared().empty()) KeepShared(*entry, aRecord.fRecord.Shared());
  if (last != nullptr) last->Next = entry;
  last = entry;
  // Put back the last kept first.
  fStart = entry;
  if (fEnd == nullptr) fEnd = entry;
}

std::span<const TZORSharedBytes> TKVNRecordsCmd::SharedOf(const TEntry& aEntry) const
{
  if (!aEntry.Shares) return {};
  const TStore::TRun& run = fStore->Runs.at(&aEntry);
  return {fStore->Shared.data() + run.First, run.Count};
}

void TKVNRecordsCmd::KeepShared(TEntry& aEntry, const std::vector<TZORSharedBytes>& aShared)
{
  std::vector<TZORSharedBytes>& list = fStore->Shared;
  TStore::TRun& run = fStore->Runs[&aEntry];
  aEntry.Shares = true;
  const auto count = static_cast<std::uint32_t>(aShared.size());
  if (count > run.Room) {
    // The run it had lets its blocks go; the entry takes a new one at the
    // end.
    for (std::uint32_t i = 0; i < run.Count; ++i) list[run.First + i].Bytes = QByteArray();
    run.First = static_cast<std::uint32_t>(list.size());
    run.Room = count;
    list.insert(list.end(), aShared.begin(), aShared.end());
  } else {
    std::copy(aShared.begin(), aShared.end(), list.begin() + run.First);
    // Blocks the record no longer holds are let go.
    for (std::uint32_t i = count; i < run.Count; ++i) list[run.First + i].Bytes = QByteArray();
  }
  run.Count = count;
}

void TKVNRecordsCmd::Add(TKVNBaseItem& aItem, const TKVNItemRecord& aRecord)
{
  TKVNBaseLabel& doc = aItem.ZOLab();
  if (!Recording(doc)) return;
  const TKVNCmd* top = TopInUse(doc);
  if (top != nullptr && top->Kind() == 18 && InGroupInUse(*top)) {
    // Only this class records kind 18.
    auto* records = static_cast<TKVNRecordsCmd*>(const_cast<TKVNCmd*>(top));
    if (records->Open()) {
      records->Keep(aItem, aRecord);
      return;
    }
  }
  std::unique_ptr<TKVNRecordsCmd> cmd(new TKVNRecordsCmd(doc));
  cmd->fStore = std::make_shared<TStore>();
  cmd->Keep(aItem, aRecord);
  Push(std::move(cmd));
}

void TKVNRecordsCmd::Execute()
{
  TKVNBaseLabel& doc = Label();
  // The inverse shares the entries and goes to the other stack however this
  // ends, holding those swapped so far: a replay that raises part-way is
  // taken back whole, and the swapped entries are then as they were.
  std::unique_ptr<TKVNRecordsCmd> inverse(new TKVNRecordsCmd(doc));
  inverse->fStore = fStore;
  inverse->fDown = !fDown;
  TKVNItemRecord now;
  const auto pushInverse = [&] {
    if (inverse != nullptr && inverse->fStart != nullptr) Push(std::move(inverse));
  };
  try {
    for (TEntry* e = fStart; e != nullptr; e = e == fEnd ? nullptr : Following(*e)) {
      TKVNBaseItem* item = e->Gone ? nullptr : doc.SearchItem(e->InID, false);
      if (item != nullptr) {
        now.Take(*item);
        // Room for the item as it stands before anything changes: where
        // the record is, once it is read, or beside it when it is larger.
        const auto recordSize = static_cast<qsizetype>(now.fRecord.Size());
        const auto exactSize = static_cast<qsizetype>(now.fExact.Size());
        char* into = recordSize + exactSize <= e->Room
                         ? e->Bytes
                         : fStore->Blocks.Room(static_cast<std::size_t>(recordSize + exactSize));
        try {
          TKVNRecordCmd::Restore(*item, QByteArray::fromRawData(e->Bytes, e->RecordSize), SharedOf(*e),
                                 QByteArray::fromRawData(e->Bytes + e->RecordSize, e->ExactSize), e->LayerKey);
        } catch (...) {
          // The entry keeps its record, to be tried again. The item, as it
          // stood here, goes to the other stack on its own, above the
          // entries swapped before it: taking the replay back puts it back
          // first, and then them.
          pushInverse();
          std::unique_ptr<TKVNRecordsCmd> failed(new TKVNRecordsCmd(doc));
          failed->fStore = std::make_shared<TStore>();
          failed->Keep(*item, now);
          Push(std::move(failed));
          throw;
        }
        if (recordSize > 0) std::memcpy(into, now.fRecord.Data(), static_cast<std::size_t>(recordSize));
        if (exactSize > 0) std::memcpy(into + recordSize, now.fExact.Data(), static_cast<std::size_t>(exactSize));
        if (into != e->Bytes) {
          e->Bytes = into;
          e->Room = recordSize + exactSize;
        }
        e->RecordSize = recordSize;
        e->ExactSize = exactSize;
        e->LayerKey = now.fLayerKey;
        if (e->Shares || !now.fRecord.Shared().empty()) KeepShared(*e, now.fRecord.Shared());
      } else {
        e->Gone = true;
      }
      inverse->fStart = e;
      inverse->fEnd = fStart;
    }
  } catch (...) {
    pushInverse();
    throw;
  }
  pushInverse();
}
