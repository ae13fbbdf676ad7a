// Undo and redo of whole command groups, and the recreation of a deleted
// item from the copy its delete command keeps.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/undo.h"
#include "items/geometry/base_link.h"

#include <QBuffer>

#include <algorithm>
#include <vector>

void TKVNBaseLabel::Undo()
{
  Replay(true);
}

void TKVNBaseLabel::Redo()
{
  Replay(false);
}

void TKVNBaseLabel::JoinUndoSince(std::size_t aMark)
{
  if (fUndo.size() <= aMark) return;
  const std::int32_t group = fUndo[aMark]->fUndRedID;
  for (std::size_t i = aMark + 1; i < fUndo.size(); ++i) fUndo[i]->fUndRedID = group;
}

void TKVNBaseLabel::RevertUndoSince(std::size_t aMark)
{
  if (fUndo.size() <= aMark) return;
  JoinUndoSince(aMark);
  const std::size_t redo = fRedo.size();
  Replay(true);
  // What was reverted is no step to redo.
  if (fRedo.size() > redo) {
    fRedo.resize(redo);
    if (fOnUndoRedoEvent) fOnUndoRedoEvent(this, IsUndoEmpty(), IsRedoEmpty());
  }
}

void TKVNBaseLabel::Replay(bool aUndo)
{
  TKVNCmdStack& stack = aUndo ? fUndo : fRedo;
  if (stack.empty()) return;
  bool grips = false;
  std::vector<std::int32_t> touched;  // internal ids of the items put back
  const auto replayTop = [&] {
    std::unique_ptr<TKVNCmd> cmd = std::move(stack.back());
    stack.pop_back();
    fUnReRef = cmd->UndRedID();
    aUndo ? cmd->Undo() : cmd->Redo();
    const std::int32_t kind = cmd->Kind();
    TKVNBaseItem* item = cmd->Receiver();
    if (item != nullptr) touched.push_back(item->InID());
    if (kind == 1 || kind == 7 || kind == 8 || kind == 9) {
      if (item != nullptr) item->CalcBounds();
      grips = true;
    }
    // A record put back has laid itself out; its points may have moved.
    if (kind == 13) grips = true;
  };
  replayTop();
  while (!stack.empty() && stack.back()->UndRedID() == fUnReRef) replayTop();
  // The connectors of what was put back follow it: their routes are built
  // again from their ends as they now stand.
  const auto wasTouched = [&touched](std::int32_t aID) {
    return std::find(touched.begin(), touched.end(), aID) != touched.end();
  };
  for (const auto& owned : fItems)
    if (auto* link = dynamic_cast<TKVNBaseLink*>(owned.get()); link && (wasTouched(link->FromID()) || wasTouched(link->ToID())))
      link->Recalc(2);
  if (grips) FillSelPoints();
  fUpdate = true;
  NotifyObservers(TZONotice::noRepaint);
  fUpdate = false;
  if (fOnUndoRedoEvent) fOnUndoRedoEvent(this, IsUndoEmpty(), IsRedoEmpty());
  // What was put back may have moved, come or gone.
  CheckIntersetions();
}

void TKVNBaseLabel::RecreateItem(const QByteArray& aRecord, std::int32_t aPosition, const QByteArray& aExact)
{
  const std::int32_t before = ItemsCount();
  {
    fRecreating = true;
    struct TReset {
      bool& flag;
      ~TReset() { flag = false; }
    } reset{fRecreating};
    QBuffer buffer;
    buffer.setData(aRecord);
    buffer.open(QIODevice::ReadOnly);
    CreateElementFromStream(buffer);
  }
  if (ItemsCount() <= before) return;
  TKVNBaseItem* item = GetItem(ItemsCount());
  item->RestoreExactState(aExact);
  // The record appends the item; it goes back where it stood. Paint order
  // changes that undo does not replay may have shortened the list since.
  {
    std::lock_guard lock(fCriticalSection);
    const auto last = fItems.end() - 1;
    const auto at = fItems.begin() + (aPosition < 0 ? before : std::min(aPosition, before));
    std::rotate(at, last, fItems.end());
  }
  // Recorded once the item has read its own internal id, so that its create
  // command names the item it undoes.
  TKVNCreateCmd::AddCommand(*item);
}

std::int32_t TKVNBaseLabel::ItemIndex(const TKVNBaseItem* aItem) const
{
  const auto it = std::find_if(fItems.begin(), fItems.end(), [aItem](const auto& p) { return p.get() == aItem; });
  return it == fItems.end() ? -1 : static_cast<std::int32_t>(it - fItems.begin());
}
