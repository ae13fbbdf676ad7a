#include "document/item_record_cmd.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_services.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"

#include <algorithm>
#include <cstring>

namespace {

// The version every stream of this system carries.
constexpr std::int32_t kStreamVersion = 3200;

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
  Write(aReceiver, record, exact);
  fStream = Bytes(record);
  fExact = Bytes(exact);
}

TKVNRecordCmd::TKVNRecordCmd(TKVNBaseItem& aReceiver, QByteArray aRecord, QByteArray aExact, std::uint64_t aLayerKey)
    : TKVNCmd(13, aReceiver, 0), fStream(std::move(aRecord)), fExact(std::move(aExact)), fLayerKey(aLayerKey)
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

void TKVNRecordCmd::Restore(TKVNBaseItem& aItem, const QByteArray& aRecord, const QByteArray& aExact,
                            std::uint64_t aLayerKey)
{
  TZORBinaryReader bR(aRecord);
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
  Write(*item, now, exact);
  return QByteArrayView(now.Data(), static_cast<qsizetype>(now.Size())) == fStream &&
         QByteArrayView(exact.Data(), static_cast<qsizetype>(exact.Size())) == fExact;
}

void TKVNRecordCmd::Execute()
{
  TKVNBaseItem* item = Receiver();
  if (item == nullptr) return;
  // The inverse goes to the other stack before the item changes.
  Push(std::unique_ptr<TKVNCmd>(new TKVNRecordCmd(*item)));
  Restore(*item, fStream, fExact, fLayerKey);
}

// ---------------------------------------------------------------- TKVNItemRecord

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
  TKVNRecordCmd::Restore(aItem, Bytes(fRecord), Bytes(fExact), fLayerKey);
}

std::unique_ptr<TKVNCmd> TKVNItemRecord::Command(TKVNBaseItem& aItem) const
{
  return std::unique_ptr<TKVNCmd>(new TKVNRecordCmd(aItem, Bytes(fRecord), Bytes(fExact), fLayerKey));
}

// ---------------------------------------------------------------- TKVNRecordsCmd

const char* TKVNRecordsCmd::TBlocks::Keep(const TZORWriteBuffer& aBytes)
{
  const std::size_t size = aBytes.Size();
  if (size == 0) return nullptr;
  if (fRoom < size) {
    constexpr std::size_t kFirst = 512, kCeiling = 64 * 1024;
    const std::size_t block = std::max(size, std::clamp(fKept, kFirst, kCeiling));
    fBlocks.push_back(std::make_unique_for_overwrite<char[]>(block));
    fNext = fBlocks.back().get();
    fRoom = block;
  }
  char* at = fNext;
  std::memcpy(at, aBytes.Data(), size);
  fNext += size;
  fRoom -= size;
  fKept += size;
  return at;
}

void TKVNRecordsCmd::Keep(TKVNBaseItem& aItem, const TKVNItemRecord& aRecord)
{
  fEntries.push_back({aItem.InID(), aItem.ItemType(), aRecord.fLayerKey, fBytes.Keep(aRecord.fRecord),
                      static_cast<qsizetype>(aRecord.fRecord.Size()), fBytes.Keep(aRecord.fExact),
                      static_cast<qsizetype>(aRecord.fExact.Size())});
}

void TKVNRecordsCmd::Add(TKVNBaseItem& aItem, const TKVNItemRecord& aRecord)
{
  TKVNBaseLabel& doc = aItem.ZOLab();
  if (!Recording(doc)) return;
  const TKVNCmd* top = TopInUse(doc);
  if (top != nullptr && top->Kind() == 18 && InGroupInUse(*top)) {
    // Only this class records kind 18.
    static_cast<TKVNRecordsCmd*>(const_cast<TKVNCmd*>(top))->Keep(aItem, aRecord);
    return;
  }
  std::unique_ptr<TKVNRecordsCmd> cmd(new TKVNRecordsCmd(doc));
  cmd->Keep(aItem, aRecord);
  Push(std::move(cmd));
}

void TKVNRecordsCmd::Execute()
{
  TKVNBaseLabel& doc = Label();
  // The inverse goes to the other stack however this ends: an item put back
  // is first kept in it as it stands, so that a replay that raises part-way
  // is taken back whole.
  std::unique_ptr<TKVNRecordsCmd> inverse(new TKVNRecordsCmd(doc));
  TKVNItemRecord now;
  const auto pushInverse = [&] {
    if (!inverse->fEntries.empty()) Push(std::move(inverse));
  };
  try {
    for (auto it = fEntries.rbegin(); it != fEntries.rend(); ++it) {
      TKVNBaseItem* item = doc.SearchItem(it->InID, false);
      if (item == nullptr) continue;
      now.Take(*item);
      inverse->Keep(*item, now);
      TKVNRecordCmd::Restore(*item, QByteArray::fromRawData(it->Record, it->RecordSize),
                             QByteArray::fromRawData(it->Exact, it->ExactSize), it->LayerKey);
    }
  } catch (...) {
    pushInverse();
    throw;
  }
  pushInverse();
}
