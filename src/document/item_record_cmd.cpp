#include "document/item_record_cmd.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_services.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"

namespace {

// The version every stream of this system carries.
constexpr std::int32_t kStreamVersion = 3200;

}  // namespace

TKVNRecordCmd::TKVNRecordCmd(TKVNBaseItem& aReceiver) : TKVNCmd(13, aReceiver, 0), fLayerKey(ItemLayerKey(aReceiver))
{
  TZORBinaryWriter bW(&fStream);
  aReceiver.Write(bW);
  fExact = aReceiver.ExactState();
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
  if (auto* dim = dynamic_cast<IZORDimStyled*>(&aItem))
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
  std::unique_ptr<TKVNRecordCmd> cmd = Before(aItem);
  try {
    aChange();
  } catch (...) {
    cmd->PutBack(aItem);
    throw;
  }
  // A change that left the item as it was is no undo step.
  if (cmd->Holds(aItem)) return false;
  Keep(std::move(cmd));
  return true;
}

std::unique_ptr<TKVNRecordCmd> TKVNRecordCmd::Before(TKVNBaseItem& aItem)
{
  return std::unique_ptr<TKVNRecordCmd>(new TKVNRecordCmd(aItem));
}

void TKVNRecordCmd::PutBack(TKVNBaseItem& aItem) const
{
  Restore(aItem, fStream, fExact, fLayerKey);
}

void TKVNRecordCmd::Keep(std::unique_ptr<TKVNRecordCmd> aCmd)
{
  if (Recording(aCmd->Label())) Push(std::move(aCmd));
}

void TKVNRecordCmd::AddCommand(TKVNBaseItem& aItem)
{
  if (!Recording(aItem.ZOLab()) || GroupHolds(13, aItem)) return;
  Push(std::unique_ptr<TKVNCmd>(new TKVNRecordCmd(aItem)));
}

bool TKVNRecordCmd::Holds(TKVNBaseItem& aItem) const
{
  // The exact state too: an arc's through point moved along its circle
  // leaves the record as it was.
  QByteArray now;
  {
    TZORBinaryWriter bW(&now);
    aItem.Write(bW);
  }
  return now == fStream && aItem.ExactState() == fExact;
}

bool TKVNRecordCmd::Unchanged() const
{
  TKVNBaseItem* item = Receiver();
  return item != nullptr && Holds(*item);
}

void TKVNRecordCmd::Execute()
{
  TKVNBaseItem* item = Receiver();
  if (item == nullptr) return;
  // The inverse goes to the other stack before the item changes.
  Push(std::unique_ptr<TKVNCmd>(new TKVNRecordCmd(*item)));
  Restore(*item, fStream, fExact, fLayerKey);
}
