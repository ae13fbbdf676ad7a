// Observers, notifications, batching and the reports of item changes.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/measure.h"
#include "foundation/act.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

namespace {
constexpr TZOObserverKind kSurface = TZOObserverKind::okSurface;
constexpr TZOObserverKind kInspector = TZOObserverKind::okInspector;
constexpr TZOObserverKind kPreview = TZOObserverKind::okPreview;
}  // namespace

// ---------------------------------------------------------------- observers

void TKVNBaseLabel::Attach(IZOObserver* aObserver)
{
  if (aObserver == nullptr) return;
  if (std::find(fObservers.begin(), fObservers.end(), aObserver) != fObservers.end()) return;
  fObservers.push_back(aObserver);
  if (aObserver->Kind() == kSurface) {
    aObserver->Update(TZONotice::noLabelSize, ValueFor(TZONotice::noLabelSize));
    fConEditors = true;
  }
}

void TKVNBaseLabel::Detach(IZOObserver* aObserver)
{
  fObservers.erase(std::remove(fObservers.begin(), fObservers.end(), aObserver), fObservers.end());
  fConEditors = std::any_of(fObservers.begin(), fObservers.end(),
                            [](IZOObserver* o) { return o->Kind() == kSurface; });
}

bool TKVNBaseLabel::AcceptsCode(TZONotice aCode, TZOObserverKind aKind) const
{
  using enum TZONotice;
  switch (aCode) {
    case noLabelSize: case noBackColor: case noBackMarks: case noUnitsChanged: case noTextEditReset:
    case noToolChanged: case noTextRange: case noSymbolTool:
      return aKind == kSurface;
    case noHistoryStep:
      // A text typed in place and a field typed into the inspector both end
      // before the history moves.
      return aKind == kSurface || aKind == kInspector;
    case noToolReset:
      // The reset lets the selection go without a selection notice: the
      // inspector hears of it here, or it would go on showing what was
      // selected.
      return aKind == kSurface || aKind == kInspector;
    case noSheetChanged: case noRepaint: case noToolStep:
      return aKind == kSurface || aKind == kPreview;
    case noItemsEdited:
      // While several items are dragged the inspector is left alone.
      if (aKind == kInspector)
        return !(SelectionCount() > 1 && TAct::CurAction == TZOREdAction::eaMove &&
                 TAct::MoveType == TZORMoveType::mtObjects);
      return aKind == kSurface;
    case noSelection: case noTextEditStart: case noTextSelected:
      return aKind == kSurface || aKind == kInspector;
    case noItemFound:
      if (aKind == kInspector) return fEditorMode != TZOREditorMode::emInteractive;
      return aKind == kSurface;
    case noDragEnded: case noOpenRowEditor: case noPointDragged:
      return aKind == kInspector;
    default:  // noUnused and anything past the last notice
      return false;
  }
}

TZOChangeValue TKVNBaseLabel::ValueFor(TZONotice aCode) const
{
  TZOChangeValue v;
  using enum TZONotice;
  switch (aCode) {
    case noLabelSize:
    case noSheetChanged:
      // The label size at drawing scale 1.
      v.fInt1 = fMeasure->GetSize(TZORMeasureType::mtLabelWidth, false);
      v.fInt2 = fMeasure->GetSize(TZORMeasureType::mtLabelHeight, false);
      break;
    case noBackColor:
    case noBackMarks:
      v.fInt1 = -1;
      break;
    case noUnitsChanged:
      v.fInt1 = Ord(fUnits);
      break;
    case noRepaint:
      v.fInt1 = fUpdate ? 1 : 0;
      break;
    case noToolStep:
    case noToolChanged:
      v.fInt1 = Ord(TAct::CurAction);
      v.fInt2 = Ord(TAct::State);
      break;
    case noOpenRowEditor:
      v = fChangeVal;
      break;
    default:
      break;
  }
  return v;
}

void TKVNBaseLabel::NotifyObserver(IZOObserver& aObserver, TZONotice aCode)
{
  if (AcceptsCode(aCode, aObserver.Kind())) aObserver.Update(aCode, ValueFor(aCode));
}

void TKVNBaseLabel::NotifyObservers(TZONotice aCode)
{
  if (aCode == TZONotice::noSheetChanged && fStates.Contains(TKorvaneState::lsUpdating)) {
    fStates.Include(TKorvaneState::lsUpdateMeasure);
    return;
  }
  // An observer may detach itself (or another) while it is told: walk a copy
  // and skip the ones no longer attached.
  const std::vector<IZOObserver*> observers = fObservers;
  for (IZOObserver* o : observers)
    if (std::find(fObservers.begin(), fObservers.end(), o) != fObservers.end()) NotifyObserver(*o, aCode);
}

// ---------------------------------------------------------------- batching

void TKVNBaseLabel::BeginUpdate(bool aPaintOnEnd)
{
  fUpdate = false;
  fStates.Include(TKorvaneState::lsUpdating);
  if (!aPaintOnEnd) fStates.Include(TKorvaneState::lsNoPaint);
  fIncUnReID = false;
}

void TKVNBaseLabel::EndUpdate()
{
  using enum TKorvaneState;
  ++fUnReID;
  fIncUnReID = true;
  RecalcQueued();
  fUpdate = true;
  // An undo that brings back thousands of items closes a batch for each:
  // the grips of the selection are filled once, when the whole group is
  // done.
  if (fReplayingGroup)
    fGripsOwed = true;
  else
    FillSelPoints();
  fStates.Exclude(lsUpdating);
  NotifyClosing();
}

// ---------------------------------------------------------------- update scopes

TKVNUpdateScope::TKVNUpdateScope(TKVNBaseLabel& aLabel, bool aPaintOnEnd)
    : fLabel(aLabel), fGroupOnly(false), fOpen(true), fErrors(std::uncaught_exceptions())
{
  fLabel.BeginUpdate(aPaintOnEnd);
}

TKVNUpdateScope::TKVNUpdateScope(TKVNBaseLabel& aLabel, TUndoGroupOnly)
    : fLabel(aLabel), fGroupOnly(true), fOpen(aLabel.fIncUnReID), fErrors(std::uncaught_exceptions())
{
  // Inside a batch, or inside a group already held, the group is not ours.
  fLabel.fIncUnReID = false;
}

void TKVNUpdateScope::Close()
{
  if (!fOpen) return;
  fOpen = false;
  if (!fGroupOnly) {
    fLabel.EndUpdate();
    return;
  }
  // Outside a batch the group closes here, as EndUpdate closes a batch's.
  fLabel.fIncUnReID = true;
  ++fLabel.fUnReID;
}

TKVNUpdateScope::~TKVNUpdateScope() noexcept(false)
{
  if (std::uncaught_exceptions() == fErrors) {
    Close();
    return;
  }
  // Left by an error: that error is the one the caller hears.
  try {
    Close();
  } catch (...) {
  }
}

void TKVNBaseLabel::NotifyClosing()
{
  using enum TKorvaneState;
  if (fStates.Contains(lsUpdateMeasure))
    NotifyObservers(TZONotice::noSheetChanged);
  else if (fStates.Contains(lsUpdate) && !fStates.Contains(lsNoPaint))
    NotifyObservers(TZONotice::noRepaint);
  fUpdate = false;
  fStates -= TKorvaneStateOptions{lsNoPaint, lsUpdate, lsUpdateMeasure, lsCalc};
}

void TKVNBaseLabel::EndUpdateSelection()
{
  fUpdate = true;
  fModified = false;
  FillSelPoints();
  // The pasted items are selected as a band selects them: the connectors
  // that end on them are attached, so that a move right after the paste
  // routes them again.
  SelectAttachedLinks();
  const TKVNBaseItem* first = Select();
  if (SelectionCount() == 1 && first->EditsAsText()) {
    NotifyObservers(TZONotice::noTextSelected);
    return;
  }
  NotifyObservers(TZONotice::noSelection);
  NotifyObservers(TZONotice::noRepaint);
}

void TKVNBaseLabel::Refresh()
{
  fUpdate = true;
  NotifyObservers(TZONotice::noRepaint);
  fUpdate = false;
}

void TKVNBaseLabel::UpdateEditing(bool aFillSel)
{
  NotifyObservers(TZONotice::noItemsEdited);
  if (aFillSel) FillSelPoints();
}

void TKVNBaseLabel::RecalcQueued()
{
  // A recalculation may queue further items; they are taken in the same pass.
  // An item stands in the queue as often as it was changed, and is
  // recalculated once, at its first place (a lookup per change would make
  // a batch of n new items cost n² / 2).
  if (fCalcs.empty()) return;
  std::unordered_set<const TKVNBaseItem*> done;
  for (std::size_t i = 0; i < fCalcs.size(); ++i)
    if (done.insert(fCalcs[i]).second) fCalcs[i]->Recalc(2);
  fCalcs.clear();
}

// ---------------------------------------------------------------- change reports

void TKVNBaseLabel::ItemChanged(std::uint8_t aKind, TKVNBaseItem* aItem)
{
  using enum TKorvaneState;
  // The copies a preview or a print run fills for its cells are never
  // saved: filling them is no change a save would write.
  if (aKind <= 4 && (aItem == nullptr || !aItem->FromPreview())) fStates.Include(lsModified);
  switch (aKind) {
    case 0:
      break;
    case 1:
      if (fUpdate)
        NotifyObservers(TZONotice::noRepaint);
      else
        fStates.Include(lsUpdate);
      break;
    case 2:
      if (fUpdate)
        NotifyObservers(TZONotice::noSheetChanged);
      else
        fStates.Include(lsUpdateMeasure);
      break;
    case 3:
      fStates.Include(lsUpdate);
      if (aItem == nullptr) break;
      if (fUpdate) {
        aItem->Recalc(2);
        NotifyObservers(TZONotice::noRepaint);
      } else {
        if (fCalcs.empty() || fCalcs.back() != aItem) fCalcs.push_back(aItem);
        fStates.Include(lsCalc);
      }
      break;
    case 4:
      if (aItem) aItem->Recalc(2);
      break;
    default:
      break;
  }
}

std::int32_t TKVNBaseLabel::UndoGroupID()
{
  if (fUndoing || fRedoing) return fUnReRef;
  const std::int32_t id = fUnReID;
  if (fIncUnReID) ++fUnReID;
  return id;
}

void TKVNBaseLabel::IncludeState(TKorvaneState aState)
{
  if (Ord(aState) <= 15) fStates.Include(aState);
}

void TKVNBaseLabel::ExcludeState(TKorvaneState aState)
{
  if (Ord(aState) <= 15) fStates.Exclude(aState);
}
