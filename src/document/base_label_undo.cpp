// Undo and redo of whole command groups, and the recreation of a deleted
// item from the copy its delete command keeps.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_record_cmd.h"
#include "document/undo.h"
#include "foundation/errors.h"
#include "items/geometry/base_link.h"

#include <QBuffer>
#include <QScopedValueRollback>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <unordered_set>
#include <vector>

// A text typed in place on the surface, or a value typed into an inspector
// field, is ended first (noHistoryStep): what was typed becomes a step of the
// history before the history moves, so that an undo takes it back instead of
// the step before it, and the next key cannot write the typed text over what
// the history has just put back.
void TKVNBaseLabel::Undo()
{
  NotifyObservers(TZONotice::noHistoryStep);
  Replay(true);
}

void TKVNBaseLabel::Redo()
{
  NotifyObservers(TZONotice::noHistoryStep);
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

TKVNCmdStack TKVNBaseLabel::TakeRedo()
{
  TKVNCmdStack taken = std::exchange(fRedo, {});
  if (!taken.empty() && fOnUndoRedoEvent) fOnUndoRedoEvent(this, IsUndoEmpty(), true);
  return taken;
}

void TKVNBaseLabel::PutBackRedo(TKVNCmdStack aRedo)
{
  if (aRedo.empty() || !fRedo.empty()) return;
  fRedo = std::move(aRedo);
  if (fOnUndoRedoEvent) fOnUndoRedoEvent(this, IsUndoEmpty(), false);
}

void TKVNBaseLabel::Replay(bool aUndo)
{
  TKVNCmdStack& stack = aUndo ? fUndo : fRedo;
  TKVNCmdStack& other = aUndo ? fRedo : fUndo;
  if (stack.empty()) return;
  const std::int32_t group = stack.back()->UndRedID();
  bool grips = false;
  std::unordered_set<std::int32_t> touched;  // internal ids of the items put back
  const auto run = [&](TKVNCmd& aCmd, bool aBack) {
    fUnReRef = group;
    aBack ? aCmd.Undo() : aCmd.Redo();
    const std::int32_t kind = aCmd.Kind();
    TKVNBaseItem* item = aCmd.Receiver();
    if (item != nullptr) touched.insert(item->InID());
    if (kind == 1 || kind == 7 || kind == 8 || kind == 9) {
      if (item != nullptr) item->CalcBounds();
      // An item that lays itself out in its box (a flowchart shape's text
      // lines, which its record keeps) does so again in the box put back,
      // once the group is done, as the step that sized it did.
      if (item != nullptr && kind != 1 && item->RelaysOnMove()) ItemChanged(item->IsVisible() ? 3 : 4, item);
      grips = true;
    }
    // A record put back has laid itself out; its points may have moved.
    if (kind == 13 || kind == 18) grips = true;
    if (kind == 18)
      static_cast<const TKVNRecordsCmd&>(aCmd).ForEachItem(
          [&](std::int32_t aID, TZORItemType) { touched.insert(aID); });
  };
  // The grips are filled once, below, not by every batch a command closes.
  std::optional<QScopedValueRollback<bool>> replaying(std::in_place, fReplayingGroup, true);
  // The commands of the group run so far, the last one run on top.
  TKVNCmdStack taken;
  const std::size_t otherMark = other.size();
  std::exception_ptr failure;
  QString cause;
  try {
    // The items the group deletes leave the lists together, once it is done.
    const TKVNDeleteRun::TScope deletes(fDeletes);
    do {
      taken.push_back(std::move(stack.back()));
      stack.pop_back();
      run(*taken.back(), aUndo);
    } while (!stack.empty() && stack.back()->UndRedID() == group);
  } catch (const std::exception& e) {
    failure = std::current_exception();
    const auto* own = dynamic_cast<const EZORError*>(&e);
    cause = own != nullptr ? own->Message() : QString::fromUtf8(e.what());
  }
  bool cleared = false;
  if (failure) {
    // A step that raises is taken back whole: what the group did so far is
    // replayed the other way from the inverses it recorded, newest first,
    // and the group's commands go back where they were, to be tried again.
    const std::size_t stackMark = stack.size();
    try {
      while (other.size() > otherMark) {
        std::unique_ptr<TKVNCmd> inverse = std::move(other.back());
        other.pop_back();
        run(*inverse, !aUndo);
      }
      // What taking back recorded on this stack is the group itself.
      stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(std::min(stackMark, stack.size())), stack.end());
      for (auto it = taken.rbegin(); it != taken.rend(); ++it) stack.push_back(std::move(*it));
    } catch (...) {
      // Neither done nor taken back: no step of the history fits the items
      // any more.
      fUndo.clear();
      fRedo.clear();
      cleared = true;
    }
  }
  replaying.reset();
  if (std::exchange(fGripsOwed, false)) grips = true;
  // What the replay changed outside a batch waits in the queue (a dimension
  // brought back binds its own style only once its record's batch has laid
  // it out in the active one): it is laid out before anything is drawn, and
  // the grips follow the boxes it lays out (a text given back its text
  // while it stays selected).
  if (!fCalcs.empty()) grips = true;
  RecalcQueued();
  // The connectors of what was put back follow it: their routes are built
  // again from their ends as they now stand, all of them back. A connector
  // put back by its record too: its record was laid out as it was read,
  // routed against ends the group may not have put back yet (the one command
  // of an inspector edit puts its connectors back before their ends). A
  // shown connector's read also queued it for the pass above; a hidden one
  // is laid out at once and queues nothing, so only this pass routes it.
  for (TKVNBaseItem* item : fItemIndex.Connectors())
    if (auto* link = dynamic_cast<TKVNBaseLink*>(item);
        link && (touched.contains(link->FromID()) || touched.contains(link->ToID())))
      link->Recalc(2);
  if (grips) FillSelPoints();
  // The selected items the group deleted have left the selection: the views
  // hear of it once, the lists and the grips holding none of them.
  if (fDeletes.TakeSelectionNotice()) NotifyObservers(TZONotice::noSelection);
  fUpdate = true;
  NotifyObservers(TZONotice::noRepaint);
  fUpdate = false;
  if (fOnUndoRedoEvent) fOnUndoRedoEvent(this, IsUndoEmpty(), IsRedoEmpty());
  // What was put back may have moved, come or gone.
  CheckIntersetions();
  if (!failure) return;
  if (!cleared) std::rethrow_exception(failure);
  throw EZORError(QStringLiteral("%1 failed and could not be taken back (%2); the undo history has been cleared.")
                      .arg(aUndo ? QStringLiteral("Undo") : QStringLiteral("Redo"), cause));
}

void TKVNBaseLabel::RecreateItem(const QByteArray& aRecord, std::int32_t aPosition, const QByteArray& aExact,
                                 std::uint64_t aLayerKey)
{
  // The place is one in the list as it stands: what the group deleted so far
  // leaves it first. What it brought back may still wait for its places:
  // this item's place counts them as standing there already.
  fDeletes.Settle();
  const std::int32_t before = ItemsCount();
  TKVNBaseItem* item = nullptr;
  try {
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
    item = fItems.back().get();
    PutOnRecordedLayer(*item, aLayerKey);
    item->RestoreExactState(aExact);
    item->BindDocumentEntries();
    // The record appends the item; it goes back where it stood, with the
    // other items the step brings back, in one pass when the step ends (one
    // alone at once). Paint order changes that undo does not replay may
    // have shortened the list since.
    fDeletes.Return(*item, aPosition < 0 ? before : std::min(aPosition, before));
    if (!fDeletes.Open()) fDeletes.PlaceReturns();
    // Recorded once the item has read its own internal id, so that its create
    // command names the item it undoes.
    TKVNCreateCmd::AddCommand(*item);
  } catch (...) {
    // An item half made is not put back: what the copy added goes again,
    // unrecorded.
    if (item != nullptr) FreeItem(item);
    FreeItemsFrom(before);
    throw;
  }
}

std::int32_t TKVNBaseLabel::ItemIndex(const TKVNBaseItem* aItem) const
{
  const auto it = std::find_if(fItems.begin(), fItems.end(), [aItem](const auto& p) { return p.get() == aItem; });
  return it == fItems.end() ? -1 : static_cast<std::int32_t>(it - fItems.begin());
}
