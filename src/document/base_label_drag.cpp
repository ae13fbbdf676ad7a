// Drag steps while the mouse button is held, and the arrow-key moves and
// resizes of the surface: the selection moves or resizes, one point, radius,
// control point, arc point or connector curve follows the pointer, the grid
// snaps, items stay on the label, attached connectors follow, and up to four
// reference lines show where the moved item lines up with others.
//
// Every change records its undo commands before it happens. One drag, from
// its first step to the release, is one undo group; an item the drag leaves
// exactly as it found it keeps no record in it.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_record_cmd.h"
#include "document/measure.h"
#include "document/undo.h"
#include "foundation/act.h"
#include "foundation/interfaces.h"
#include "foundation/units.h"
#include "items/geometry/arc.h"
#include "items/geometry/base_link.h"
#include "items/geometry/ellipse.h"
#include "items/text/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using enum TZORMoveType;

namespace {

// Grid steps of the item helpers are 32-bit; a larger step is held at the
// largest one instead of wrapping.
std::int32_t GridStep(std::int64_t aStep)
{
  // A negative step becomes 0, and 3000000000 becomes 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(aStep, 0, std::numeric_limits<std::int32_t>::max()));
}

// |a - b| without overflow for any two coordinates of the drawing range.
std::int64_t Span(std::int64_t a, std::int64_t b)
{
  return a >= b ? a - b : b - a;
}

}  // namespace

// ---------------------------------------------------------------- undo grouping

void TKVNBaseLabel::OpenDragGroup()
{
  // A mouse drag keeps one group open until its release. Keyboard steps have
  // no release: every key press is a group of its own.
  if (fDragGroup || !fIncUnReID) return;
  // While fDragGroup is set, further drag steps return above and stay in the same group. If
  // fIncUnReID was already false, nothing is opened here and fDragGroup stays false, so
  // CloseDragGroup leaves the undo number alone too.
  fDragGroup = true;
  fIncUnReID = false;
}

void TKVNBaseLabel::CloseDragGroup()
{
  // Calling this without an open drag does nothing, so the keyboard paths can call it first every
  // time.
  if (!fDragGroup) return;
  fDragGroup = false;
  // An item the drag left exactly as it found it is no step: a grip dragged
  // away and back, or steps the item refused. Its record goes only when no
  // other command of the drag names the item.
  bool dropped = false;
  // The commands of the drag are the ones at the end of fUndo that carry the current number, so
  // the walk goes from the newest back to the first with another number. Going backwards also
  // keeps the lower indexes valid after an erase.
  for (std::size_t i = fUndo.size(); i-- > 0 && fUndo[i]->UndRedID() == fUnReID;) {
    const auto* record = dynamic_cast<const TKVNRecordCmd*>(fUndo[i].get());
    if (record == nullptr || !record->Unchanged()) continue;
    bool alone = true;
    // Looks through the same group for another command with this item's ID. Two records of one
    // item therefore protect each other, and both stay.
    for (std::size_t j = fUndo.size(); j-- > 0 && fUndo[j]->UndRedID() == fUnReID;)
      if (j != i && fUndo[j]->ID() == record->ID()) alone = false;
    if (!alone) continue;
    fUndo.erase(fUndo.begin() + static_cast<std::ptrdiff_t>(i));
    dropped = true;
  }
  // Dropping a record can leave the undo list empty, so the listener is told the new state of both
  // lists.
  if (dropped && fOnUndoRedoEvent) fOnUndoRedoEvent(this, IsUndoEmpty(), IsRedoEmpty());
  fIncUnReID = true;
  // The number moves on only after the sweep, which compares each command with it. Raised earlier,
  // it would match none of the drag's commands.
  ++fUnReID;
}

// ---------------------------------------------------------------- shared steps

void TKVNBaseLabel::CommonDelta(std::int64_t& dx, std::int64_t& dy) const
{
  // Reads the steps in Fmx and Fmy, so the callers first have each item work out its own with
  // SnapToGrid or DeltaTo. An empty selection, or one made only of items that follow others, gives
  // 0, 0.
  dx = 0;
  dy = 0;
  bool first = true;
  for (const TKVNBaseItem* item : fSelection) {
    // Its place is not its own: the items it follows give the step.
    if (item->FollowsOtherItems()) continue;
    // The first item sets the starting values. Merging it into the initial 0 would leave the
    // common step at 0 for good.
    if (first) {
      dx = item->Fmx();
      dy = item->Fmy();
      first = false;
      continue;
    }
    // The shortest step: each item's own step is held on the label, and a
    // longer one would carry the item nearest an edge past it.
    const auto merge = [](std::int64_t& aCommon, std::int64_t aItem) {
      // An item that cannot move on an axis stops that axis for all, and later items do not bring
      // it back. Steps of 5 and 3 give 3, 5 and -3 give -3, and 5, 0 and 4 give 0.
      if (aItem == 0)
        aCommon = 0;
      else if (aCommon != 0 && std::abs(aItem) < std::abs(aCommon))
        aCommon = aItem;
    };
    merge(dx, item->Fmx());
    merge(dy, item->Fmy());
  }
}

void TKVNBaseLabel::ShiftSelection(std::int64_t dx, std::int64_t dy, bool aRefLines)
{
  fUpdate = true;
  // Every item is moved before any is laid out again, so a Recalc below sees the whole selection
  // in its new place. Connectors come after that, and the selection points last, from the final
  // positions. The caller holds the undo scope.
  for (TKVNBaseItem* item : fSelection) item->ResizeMove(TZORMoveOpt::moAll, true, dx, dy, 0, 0);
  if (aRefLines) FindRefLines();
  for (TKVNBaseItem* item : fSelection)
    if (item->RelaysOnMove()) item->Recalc(2);
  RecalcLinks();
  FillSelPoints();
}

bool TKVNBaseLabel::MoveSelectionBase(bool aRefLines, bool checkBounds, std::int64_t dx, std::int64_t dy)
{
  if (checkBounds)
    for (TKVNBaseItem* item : fSelection) item->CheckBaseMove(dx, dy, TZORMoveOpt::moAll);
  // Tested after the bounds check, so a selection with no step left opens no undo scope and the
  // caller reports no change.
  if (dx == 0 && dy == 0) return false;
  TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
  ShiftSelection(dx, dy, aRefLines);
  return true;
}

bool TKVNBaseLabel::MoveSelectionSnapped(std::int64_t dx, std::int64_t dy, std::int64_t grX, std::int64_t grY,
                                         bool aRefLines, bool checkBounds)
{
  if (checkBounds)
    for (TKVNBaseItem* item : fSelection) item->CheckBaseMove(dx, dy, TZORMoveOpt::moAll);
  if (dx == 0 && dy == 0) return false;
  TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
  fUpdate = true;
  // Works like ShiftSelection, except that the grid values go along to each item. A negative grid
  // value is passed as 0. MoveEditor comes here with at most one item selected, since several
  // items move by one common step to keep their distances.
  for (TKVNBaseItem* item : fSelection)
    item->ResizeMove(TZORMoveOpt::moAll, true, dx, dy, std::max<std::int64_t>(grX, 0), std::max<std::int64_t>(grY, 0));
  if (aRefLines) FindRefLines();
  for (TKVNBaseItem* item : fSelection)
    if (item->RelaysOnMove()) item->Recalc(2);
  RecalcLinks();
  FillSelPoints();
  return true;
}

bool TKVNBaseLabel::GridStepSelection(bool aIncX, bool aIncY, std::int64_t grX, std::int64_t grY, bool aRefLines)
{
  if (fSelection.empty()) return false;
  // Each item first finds its own step to the grid. CommonDelta then reduces them to one, so items
  // that would need 4 and 7 both move by 4 and keep their places relative to each other.
  for (TKVNBaseItem* item : fSelection) item->SnapToGrid(GridStep(grX), GridStep(grY), aIncX, aIncY);
  std::int64_t dx = 0, dy = 0;
  CommonDelta(dx, dy);
  if (dx == 0 && dy == 0) return false;
  TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
  ShiftSelection(dx, dy, aRefLines);
  return true;
}

bool TKVNBaseLabel::ResizeSelection(TZORMoveOpt moveOP, bool aRefLines, std::int64_t dx, std::int64_t dy,
                                   std::int64_t grX, std::int64_t grY, bool checkBounds)
{
  if (checkBounds)
    for (TKVNBaseItem* item : fSelection) item->CheckBaseMove(dx, dy, moveOP);
  // The opposite sides pass 0 for the axis they do not change, so a side drag ends here once its
  // single step is 0.
  if (dx == 0 && dy == 0) return false;
  TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
  fUpdate = true;
  for (TKVNBaseItem* item : fSelection) {
    // The whole point list, so that undo puts every side back.
    TKVNElePosCmd::AddCommand(*item, 0);
    item->ResizeMove(moveOP, true, dx, dy, grX, grY);
    // Each item is laid out again at its new size before the reference lines and the connectors
    // are worked out from it.
    item->Recalc(1);
  }
  if (aRefLines) FindRefLines();
  RecalcLinks();
  FillSelPoints();
  return true;
}

bool TKVNBaseLabel::MoveGripPoint(bool aRefLines, bool aClip, std::int64_t bx, std::int64_t by, std::int64_t grX,
                                  std::int64_t grY)
{
  TKVNBaseItem* item = Select();
  if (item == nullptr) return false;
  // The grabbed point is held in TAct::LinkPos1 and counts from 1, so both branches check it
  // against NumPoints() before use. In this method bx, by, grX and grY are positions on the label,
  // not steps.
  const std::int32_t pos = TAct::LinkPos1;
  TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
  // A connector sets its points through SetBasePoint and skips the clipping and the comparison
  // with the old position below. Its undo command is recorded before the point changes.
  if (auto* link = dynamic_cast<TKVNBaseLink*>(item)) {
    const bool grid = grX > 0 || grY > 0;
    if (!grid && bx < 0 && by < 0) return false;
    if (pos < 1 || pos > link->NumPoints()) return false;
    TKVNBasePosCmd::AddCommand(*link, 9, static_cast<std::uint16_t>(pos));
    if (grid)
      link->SetBasePoint(pos, grX, grY, false);
    else
      link->SetBasePoint(pos, bx, by, false);
    link->CalcBounds();
    if (aRefLines) FindRefLines();
    FillSelPoints();
    return true;
  }
  if (pos < 1 || pos > item->NumPoints()) return false;
  if (aClip) item->ClipToLabel(bx, by);
  TZORPto p = item->GetPoint(pos);
  if (grX > 0 || grY > 0) {
    // One grid value above 0 is enough to come here, and then 0 is a real position while a
    // negative value leaves that axis alone. With grX = 200 and grY = -1 the point goes to X 200
    // and keeps its Y.
    if (grX >= 0) p.bX = grX;
    if (grY >= 0) p.bY = grY;
  } else {
    if (bx < 0 && by < 0) return false;
    // The same rule for a free pointer: a negative coordinate keeps the old one, and two negative
    // ones change nothing. Larger values are held at kMaxCoordinate.
    if (bx >= 0) p.bX = std::min(bx, kMaxCoordinate);
    if (by >= 0) p.bY = std::min(by, kMaxCoordinate);
  }
  // Recorded only when the point really moves.
  if (p.bX == item->GetPoint(pos).bX && p.bY == item->GetPoint(pos).bY) return false;
  // The command has to come before SetBase, while the item still holds the old position.
  TKVNBasePosCmd::AddCommand(*item, 8, static_cast<std::uint16_t>(pos));
  fUpdate = true;
  item->SetBase(pos, p.bX, p.bY);
  item->Recalc(1);
  item->CalcBounds();
  // Sent once the layout and the bounds fit the new point. The reference lines and connectors are
  // worked out after that.
  item->NotifyRecalc();
  if (aRefLines) FindRefLines();
  RecalcLinks();
  FillSelPoints();
  return true;
}

bool TKVNBaseLabel::MoveRadius(std::int64_t bx, std::int64_t by, std::int64_t grX, std::int64_t grY)
{
  TKVNBaseItem* item = Select();
  // The work is done for any item that offers IZORCenter. With nothing selected, or an item
  // without a centre, the step is refused.
  auto* centre = dynamic_cast<IZORCenter*>(item);
  if (centre == nullptr) return false;
  const std::int64_t cx = centre->GetBaseCenterX();
  const std::int64_t cy = centre->GetBaseCenterY();
  // One test on grX picks both coordinates, so the point is never half snapped. The radius is the
  // distance from the centre to that point.
  const std::int64_t px = grX > 0 ? grX : bx;
  const std::int64_t py = grX > 0 ? grY : by;
  std::int64_t r = Distance64(cx, cy, px, py);
  // The circle stays on the label; its centre stays where it is.
  const std::int64_t width = fMeasure->GetSize(TZORMeasureType::mtLabelWidth, true);
  const std::int64_t height = fMeasure->GetSize(TZORMeasureType::mtLabelHeight, true);
  if (cx - r < 0)
    r = cx;
  else if (cx + r > width)
    r = width - cx;
  if (cy - r < 0)
    r = cy;
  else if (cy + r > height)
    r = height - cy;
  // A centre beyond an edge makes the radius negative above: cx = -50 gives r = -50. Held at 0, it
  // keeps p1 from passing p2.
  r = std::max<std::int64_t>(r, 0);
  // The circle is stored as two opposite corners of its square. A centre of 300, 300 with a radius
  // of 200 gives 100, 100 and 500, 500.
  const TZORPto p1{cx - r, cy - r};
  const TZORPto p2{cx + r, cy + r};
  // Equal corners mean that the pointer moved without changing the radius. Leaving here keeps such
  // steps out of the undo list.
  if (item->GetPoint(1).bX == p1.bX && item->GetPoint(1).bY == p1.bY && item->GetPoint(2).bX == p2.bX &&
      item->GetPoint(2).bY == p2.bY)
    return false;
  TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
  // Both commands are recorded before AssignPoints replaces the corners they have to bring back.
  TKVNBaseValueCmd::AddCommand(*item, 2);
  TKVNElePosCmd::AddCommand(*item, 0);
  fUpdate = true;
  item->AssignPoints({p1, p2});
  item->NotifyRecalc();
  FillSelPoints();
  return true;
}

bool TKVNBaseLabel::MoveEllipseRadius(bool aX, std::int64_t bx, std::int64_t by, std::int64_t grX, std::int64_t grY)
{
  auto* ellipse = dynamic_cast<TKVNBaseEllipse*>(Select());
  if (ellipse == nullptr) return false;
  const std::int64_t cx = ellipse->BaseCenterX();
  const std::int64_t cy = ellipse->BaseCenterY();
  // Both radii start from the present shape and only the one chosen by aX is replaced, so the
  // other axis keeps its size.
  std::int64_t rx = ellipse->BaseRadioX();
  std::int64_t ry = ellipse->BaseRadioY();
  const std::int64_t width = fMeasure->GetSize(TZORMeasureType::mtLabelWidth, true);
  const std::int64_t height = fMeasure->GetSize(TZORMeasureType::mtLabelHeight, true);
  const auto limit = [](std::int64_t r, std::int64_t c, std::int64_t aSide) {
    if (c - r < 0) return c;
    if (c + r > aSide) return aSide - c;
    return r;
  };
  if (aX) {
    // Span ignores the side the pointer is on: with the centre at 400, a pointer at 550 or at 250
    // gives 150. Each axis looks at its own grid value.
    rx = std::max<std::int64_t>(limit(Span(grX > 0 ? grX : bx, cx), cx, width), 0);
  } else {
    ry = std::max<std::int64_t>(limit(Span(grY > 0 ? grY : by, cy), cy, height), 0);
  }
  const TZORPto p1{cx - rx, cy - ry};
  const TZORPto p2{cx + rx, cy + ry};
  if (ellipse->GetPoint(1).bX == p1.bX && ellipse->GetPoint(1).bY == p1.bY && ellipse->GetPoint(2).bX == p2.bX &&
      ellipse->GetPoint(2).bY == p2.bY)
    return false;
  TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
  TKVNElePosCmd::AddCommand(*ellipse, 0);
  fUpdate = true;
  ellipse->AssignPoints({p1, p2});
  ellipse->NotifyRecalc();
  FillSelPoints();
  return true;
}

// ---------------------------------------------------------------- drag steps

void TKVNBaseLabel::MoveEditor(std::int64_t bx, std::int64_t by, std::int64_t grX, std::int64_t grY, bool aRefLines,
                               bool aFromKeyboard)
{
  // What bx and by mean depends on the move type. For moves and resizes they are the step with its
  // sign reversed, so bx = -30 gives dx = 30. For points, radii, arcs and connector curves they
  // are the position of the pointer.
  if (bx == 0 && by == 0) return;
  if (aFromKeyboard) {
    // A drag group still open is closed first, so that the key press does not join its undo step.
    CloseDragGroup();
    const bool moved = grX > 0 || grY > 0 ? GridStepSelection(bx < 0, by < 0, grX, grY, aRefLines)
                                          : MoveSelectionBase(aRefLines, true, -bx, -by);
    if (moved) NotifyObservers(TZONotice::noItemsEdited);
    return;
  }
  OpenDragGroup();
  // The lowest 64-bit value has no positive counterpart, and negating it would overflow, so the
  // largest value stands in for it.
  const std::int64_t dx = bx == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -bx;
  const std::int64_t dy = by == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -by;
  bool changed = false;
  const TZORMoveType type = TAct::MoveType;
  switch (type) {
    case mtObjects:
    case mtText:
      if (fSelection.size() <= 1) {
        changed = grX > 0 || grY > 0 ? MoveSelectionSnapped(dx, dy, grX, grY, aRefLines, true)
                                     : MoveSelectionBase(aRefLines, true, dx, dy);
      } else {
        // Forgets the position MoveGridEditor remembers for several items. Its next call then
        // starts afresh instead of measuring from a place that this move has left behind.
        ResetMultiDrag();
        changed = MoveSelectionBase(aRefLines, true, dx, dy);
      }
      break;
    case mtRadio: changed = MoveRadius(bx, by, grX, grY); break;
    case mtRadioX: changed = MoveEllipseRadius(true, bx, by, grX, grY); break;
    case mtRadioY: changed = MoveEllipseRadius(false, bx, by, grX, grY); break;
    case mtLinkCurve:
      // The curve is changed through point 1 and follows the free pointer; the grid values are not
      // used. The point list is recorded before the change.
      if (auto* link = dynamic_cast<TKVNBaseLink*>(Select()); link != nullptr && link->NumPoints() >= 1) {
        TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
        TKVNElePosCmd::AddCommand(*link, 0);
        fUpdate = true;
        changed = link->SetBasePoint(1, bx, by, true);
        FillSelPoints();
      }
      break;
    case mtBezier:
    case mtBezierCtrl:
    case mtPoint:
    case mtPolyPoint: changed = MoveGripPoint(aRefLines, true, bx, by, grX, grY); break;
    case mtArc:
      if (auto* arc = dynamic_cast<TKVNBaseArc*>(Select())) {
        TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
        // The whole record and the defining points, once per drag: the
        // angles change with the point, and undo gives back the arc exactly.
        TKVNRecordCmd::AddCommand(*arc);
        fUpdate = true;
        // If either grid value is above 0, both grid positions are used; otherwise the free
        // pointer is. LinkPos1 names the arc point being dragged.
        changed = grX > 0 || grY > 0 ? arc->MoveBasePoint(TAct::LinkPos1, grX, grY)
                                     : arc->MoveBasePoint(TAct::LinkPos1, bx, by);
        FillSelPoints();
      }
      break;
    case mtNW: changed = ResizeSelection(TZORMoveOpt::moTopLeft, aRefLines, dx, dy, grX, grY, true); break;
    // A side passes 0 for the axis it does not change, so a slanted pointer movement cannot alter
    // the other dimension. Corners pass both steps.
    case mtN: changed = ResizeSelection(TZORMoveOpt::moTop, aRefLines, 0, dy, grX, grY, true); break;
    case mtNE: changed = ResizeSelection(TZORMoveOpt::moTopRight, aRefLines, dx, dy, grX, grY, true); break;
    case mtW: changed = ResizeSelection(TZORMoveOpt::moLeft, aRefLines, dx, 0, grX, grY, true); break;
    case mtE: changed = ResizeSelection(TZORMoveOpt::moRight, aRefLines, dx, 0, grX, grY, true); break;
    case mtSW: changed = ResizeSelection(TZORMoveOpt::moBotLeft, aRefLines, dx, dy, grX, grY, true); break;
    case mtS: changed = ResizeSelection(TZORMoveOpt::moBottom, aRefLines, 0, dy, grX, grY, true); break;
    case mtSE: changed = ResizeSelection(TZORMoveOpt::moBotRight, aRefLines, dx, dy, grX, grY, true); break;
    case mtDispWidth:
      if (auto* text = dynamic_cast<TKVNBaseText*>(Select())) {
        TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
        TKVNElePosCmd::AddCommand(*text, 0);
        text->SetDispWidthFromMouse(bx, by);
        FillSelPoints();
        // Set without comparing the old width with the new one, so each of these steps is reported
        // to the observers.
        changed = true;
      }
      break;
    case mtNone: break;
  }
  if (!changed) return;
  // One selected item, or a move of whole objects, is reported as noItemsEdited. Any other step on
  // several items, such as resizing three at once, is reported as noToolStep.
  NotifyObservers(fSelection.size() == 1 || type == mtObjects ? TZONotice::noItemsEdited : TZONotice::noToolStep);
}

bool TKVNBaseLabel::MoveGridEditor(std::int64_t bx, std::int64_t by, std::int64_t grX, std::int64_t grY,
                                   bool aRefLines)
{
  // An axis without a grid step keeps the exact pointer position.
  const std::int64_t sx = grX > 0 ? SnapToStep(bx, grX) : bx;
  const std::int64_t sy = grY > 0 ? SnapToStep(by, grY) : by;
  bool moved = false;
  if (fSelection.size() > 1 && TAct::CurAction == TZOREdAction::eaMove && TAct::MoveType == mtObjects) {
    // The first call has nothing to measure from: it stores the position and moves nothing. Later
    // calls move by the difference, so a pointer snapped to 100 and then to 110 gives a step of
    // 10.
    if (!fMultiDragHasLast) {
      fMultiDragLastX = sx;
      fMultiDragLastY = sy;
      fMultiDragHasLast = true;
      return false;
    }
    const std::int64_t dx = sx - fMultiDragLastX;
    const std::int64_t dy = sy - fMultiDragLastY;
    // Stored even when the selection is held at an edge, so the next step is again measured from
    // the latest pointer position.
    fMultiDragLastX = sx;
    fMultiDragLastY = sy;
    OpenDragGroup();
    moved = MoveSelectionBase(aRefLines, true, dx, dy);
  } else {
    if (fSelection.empty()) return false;
    // Each item works out its own step towards the pointer, and CommonDelta picks the one that all
    // of them take.
    for (TKVNBaseItem* item : fSelection) item->DeltaTo(sx, sy);
    std::int64_t dx = 0, dy = 0;
    CommonDelta(dx, dy);
    if (dx != 0 || dy != 0) {
      // Opened only when there is a real step, so a pointer resting within one grid cell starts no
      // drag group.
      OpenDragGroup();
      TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
      ShiftSelection(dx, dy, aRefLines);
      moved = true;
    }
  }
  if (moved) NotifyObservers(TZONotice::noItemsEdited);
  return moved;
}

// ---------------------------------------------------------------- arrow keys and align buttons

bool TKVNBaseLabel::MoveSelection(float ax, float ay, bool aRefLines, bool checkBounds)
{
  // Closed even if nothing moves afterwards. An arrow key or an align button thus gets an undo
  // step of its own.
  CloseDragGroup();
  if (checkBounds)
    for (TKVNBaseItem* item : fSelection) item->CheckMove(ax, ay);
  if (ax == 0 && ay == 0) return false;
  if (fSelection.empty()) return false;
  {
    // The inner block ends this scope before the observers are told, so they hear of the move when
    // its undo group is complete.
    TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
    fUpdate = true;
    for (TKVNBaseItem* item : fSelection) {
      // Recorded item by item, each just before its own move, so the command holds the old points.
      TKVNElePosCmd::AddCommand(*item, 0);
      item->Move(ax, ay, TZORMoveOpt::moAll);
    }
    // A second pass, so that items laid out again on a move find the whole selection already in
    // place.
    for (TKVNBaseItem* item : fSelection)
      if (item->RelaysOnMove()) item->Recalc(2);
    RecalcLinks();
    if (aRefLines) FindRefLines();
    FillSelPoints();
  }
  NotifyObservers(TZONotice::noItemsEdited);
  return true;
}

bool TKVNBaseLabel::MoveSize(float aValue, TZORMoveOpt moveOP, bool aRefLines, bool checkBounds)
{
  using enum TZORMoveOpt;
  CloseDragGroup();
  // Only the four sides are accepted. A corner or a whole move returns false, but an open drag
  // group has been closed by then.
  if (moveOP != moLeft && moveOP != moRight && moveOP != moTop && moveOP != moBottom) return false;
  float dx = moveOP == moLeft || moveOP == moRight ? aValue : 0;
  float dy = moveOP == moTop || moveOP == moBottom ? aValue : 0;
  // Items that cannot be resized are left out of the check and of the change below, so they do not
  // limit the others.
  if (checkBounds)
    for (TKVNBaseItem* item : fSelection)
      if (item->Resize()) item->CheckMove(dx, dy);
  if (dx == 0 && dy == 0) return false;
  // Without this test a selection with nothing to resize would still open an undo scope and report
  // an edit.
  const bool any = std::any_of(fSelection.begin(), fSelection.end(), [](const TKVNBaseItem* i) { return i->Resize(); });
  if (!any) return false;
  {
    TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
    fUpdate = true;
    for (TKVNBaseItem* item : fSelection) {
      if (!item->Resize()) continue;
      TKVNElePosCmd::AddCommand(*item, 0);
      item->Move(dx, dy, moveOP);
    }
    if (aRefLines) FindRefLines();
    FillSelPoints();
  }
  NotifyObservers(TZONotice::noItemsEdited);
  return true;
}

// ---------------------------------------------------------------- reference lines

void TKVNBaseLabel::AddVerticalRefLine(const TZORPto& aKey, const TZORPto& aPartner)
{
  // When all slots are taken the new pair is dropped and the lines already found stay.
  if (fNumRefLines >= static_cast<std::int32_t>(fRefLines.size())) return;
  for (std::int32_t i = 0; i <= fNumRefLines && i < static_cast<std::int32_t>(fRefLines.size()); ++i) {
    TZORRefLine& line = fRefLines[static_cast<std::size_t>(i)];
    if (line.bX2 != aPartner.bX) continue;
    // Lengths are compared from the line's first end. For a line from Y 100 to Y 500, a partner at
    // Y 300 is nearer (200 against 400), so the end moves there.
    if (Span(line.bY1, aPartner.bY) < Span(line.bY1, line.bY2)) line.SetBase2(aPartner.bX, aPartner.bY);
    break;
  }
  // fNumRefLines is both the count and the index of the next free slot, so the slot is filled
  // first and counted afterwards.
  TZORRefLine& next = fRefLines[static_cast<std::size_t>(fNumRefLines)];
  next.SetBase1(aKey.bX, aKey.bY);
  next.SetBase2(aPartner.bX, aPartner.bY);
  ++fNumRefLines;
}

void TKVNBaseLabel::AddHorizontalRefLine(const TZORPto& aKey, const TZORPto& aPartner)
{
  if (fNumRefLines >= static_cast<std::int32_t>(fRefLines.size())) return;
  for (std::int32_t i = 0; i <= fNumRefLines && i < static_cast<std::int32_t>(fRefLines.size()); ++i) {
    TZORRefLine& line = fRefLines[static_cast<std::size_t>(i)];
    // The counterpart of the vertical case: lines are matched by their Y and lengths are compared
    // along X.
    if (line.bY2 != aPartner.bY) continue;
    if (Span(line.bX1, aPartner.bX) < Span(line.bX1, line.bX2)) line.SetBase2(aPartner.bX, aPartner.bY);
    break;
  }
  TZORRefLine& next = fRefLines[static_cast<std::size_t>(fNumRefLines)];
  next.SetBase1(aKey.bX, aKey.bY);
  next.SetBase2(aPartner.bX, aPartner.bY);
  ++fNumRefLines;
}

void TKVNBaseLabel::FindRefLines()
{
  ClearRefLines();
  // The old lines are cleared before this test, so selecting several items also removes those of
  // an earlier single move.
  if (fSelection.size() != 1) return;
  const TKVNBaseItem* moved = fSelection.front();
  const std::int32_t n = moved->NumKeyPoints();
  const auto full = [this] { return fNumRefLines >= static_cast<std::int32_t>(fRefLines.size()); };
  // Key points are numbered from 1. Those of the moved item are taken in turn, so the low-numbered
  // ones get the free slots first.
  for (std::int32_t k = 1; k <= n && !full(); ++k) {
    TZORPto key;
    moved->GetKeyPoint(k, key);
    for (const auto& owned : fItems) {
      const TKVNBaseItem* other = owned.get();
      // The moved item has to be skipped, since each of its key points would line up with itself.
      // Hidden items give no lines.
      if (other == moved || !other->IsVisible()) continue;
      const std::int32_t m = other->NumKeyPoints();
      for (std::int32_t j = 1; j <= m && !full(); ++j) {
        TZORPto partner;
        other->GetKeyPoint(j, partner);
        // The coordinates must be exactly equal; there is no tolerance. A partner at the very same
        // point counts as vertical only, so one pair does not use two slots.
        if (key.bX == partner.bX)
          AddVerticalRefLine(key, partner);
        else if (key.bY == partner.bY)
          AddHorizontalRefLine(key, partner);
      }
      // Ends the walk over the items once the slots are full; the same test in the outer loop then
      // stops the key points.
      if (full()) break;
    }
  }
}
