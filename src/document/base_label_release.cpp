// The release of the left button (the selection band closes, a move ends),
// the right button (a point-list figure is completed, a modify tool steps or
// is left, a point is inserted into the selected polyline, or the last tool
// comes back) and the quarter turns of the whole label.

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/measure.h"
#include "document/undo.h"
#include "foundation/act.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

using enum TZOREdAction;
using enum TZOREdState;

// ---------------------------------------------------------------- the band

bool TKVNBaseLabel::SelectInBand(const TZORRect& aRect, bool aIntersect)
{
  // Each item is met once: only what was selected before the band can be
  // selected already, and that is looked up in constant time. (A search of
  // the growing selection for every item made a band over many items
  // quadratic.)
  const std::unordered_set<const TKVNBaseItem*> held(fSelection.begin(), fSelection.end());
  bool added = false;
  for (std::size_t i = fItems.size(); i-- > 0;) {
    TKVNBaseItem* item = fItems[i].get();
    if (!IsSelectable(*item) || held.contains(item) || !item->InRect(aRect, aIntersect)) continue;
    AddToSelection(item, false);
    added = true;
  }
  if (!added) return false;
  // The point a delete key removes belongs to the item it was picked on.
  TAct::ResetPos();
  FillSelPoints();
  SelectAttachedLinks();
  const TKVNBaseItem* first = Select();
  if (fSelection.size() == 1 && first->EditsAsText() && !Select()->IsData())
    BeginTextEdit();
  else
    NotifyObservers(TZONotice::noSelection);
  return true;
}

// ---------------------------------------------------------------- left release

void TKVNBaseLabel::UpEditor(std::int64_t bx, std::int64_t by)
{
  using enum TZORMoveType;
  switch (TAct::CurAction) {
    case eaSelection: {
      if (TAct::State != edSelectDrag || TAct::Points.empty()) return;
      fInfo = TAct::AddPoint(bx, by);
      FireInfoEvent(true);
      fRect = TZORRect::Create(TAct::GetPointX(0), TAct::GetPointY(0), TAct::GetPointX(1), TAct::GetPointY(1));
      TAct::Reset();
      // Dragged leftwards or upwards: every item the band touches.
      const bool crossing = fRect.Right < fRect.Left || fRect.Bottom < fRect.Top;
      if (crossing) fRect.NormalizeRect();
      SelectInBand(fRect, crossing);
      return;
    }
    case eaMove: {
      ResetMultiDrag();
      CloseDragGroup();
      switch (TAct::MoveType) {
        case mtBezier:
        case mtBezierCtrl:
        case mtPolyPoint:
          NotifyObservers(TZONotice::noPointDragged);
          NotifyObservers(TZONotice::noItemsEdited);
          fInfo = TAct::ResetPoly();
          NotifyObservers(TZONotice::noToolChanged);
          break;
        case mtNW: case mtN: case mtNE: case mtW: case mtE: case mtSW: case mtS: case mtSE:
          for (TKVNBaseItem* item : fSelection) item->NormalizePoints();
          FillSelPoints();
          NotifyObservers(TZONotice::noDragEnded);
          NotifyObservers(TZONotice::noItemsEdited);
          fInfo = TAct::Reset();
          NotifyObservers(TZONotice::noToolChanged);
          break;
        case mtDispWidth:
          FillSelPoints();
          NotifyObservers(TZONotice::noDragEnded);
          NotifyObservers(TZONotice::noItemsEdited);
          fInfo = TAct::Reset();
          NotifyObservers(TZONotice::noToolChanged);
          break;
        case mtLinkCurve:
          NotifyObservers(TZONotice::noItemsEdited);
          fInfo = TAct::Reset();
          NotifyObservers(TZONotice::noToolChanged);
          break;
        case mtObjects: case mtRadio: case mtPoint: case mtRadioX: case mtRadioY: case mtArc: case mtText:
          NotifyObservers(TZONotice::noDragEnded);
          NotifyObservers(TZONotice::noItemsEdited);
          fInfo = TAct::Reset();
          NotifyObservers(TZONotice::noToolChanged);
          break;
        case mtNone:
          break;
      }
      CheckIntersetions();
      return;
    }
    case eaMoveText:
      CloseDragGroup();
      NotifyObservers(TZONotice::noDragEnded);
      NotifyObservers(TZONotice::noItemsEdited);
      if (fSelection.size() == 1 && !Select()->IsData()) BeginTextEdit();
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------- right button

void TKVNBaseLabel::CreatePointListItem()
{
  const TZOREdAction tool = TAct::CurAction;
  std::vector<std::int64_t> points;
  points.reserve(TAct::Points.size() * 2);
  for (const TZORBPoint& p : TAct::Points) {
    points.push_back(p.X);
    points.push_back(p.Y);
  }
  try {
    TKVNUpdateScope batch(*this, true);
    TKVNBaseItem* item = nullptr;
    if (tool == eaPolyline) item = AddBasePolyLine(points);
    if (tool == eaPolygon) item = AddBasePolygon(points);
    if (tool == eaBezier) item = AddBaseBezier(points);
    SetSelection(item, TZORItemState::isSelected);
  } catch (...) {
    fInfo = TAct::Reset();
    throw;
  }
  CheckIntersetions();
  fInfo = TAct::Reset();
}

void TKVNBaseLabel::LastAction()
{
  fInfo = TAct::SetLastAction();
  ClearSelection(true);
  if (TAct::CurAction == eaSymbol && fCurrentLibSym == nullptr) NotifyObservers(TZONotice::noSymbolTool);
}

void TKVNBaseLabel::RightButton(std::int64_t bx, std::int64_t by, std::int64_t gap, TShiftState /*Shift*/)
{
  // The tolerance is held within what the item hit tests take.
  const auto tol =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(gap, 0, std::numeric_limits<std::int32_t>::max()));
  const TZOREdAction tool = TAct::CurAction;
  switch (tool) {
    case eaPolyline:
    case eaPolygon:
    case eaBezier:
      if (TAct::State == edPickNext && !TAct::Points.empty()) {
        try {
          CreatePointListItem();
        } catch (...) {
          NotifyObservers(TZONotice::noToolChanged);
          FireInfoEvent(true);
          throw;
        }
      } else {
        LastAction();
      }
      break;
    case eaTrim:
    case eaExtend:
      if (TAct::State == edPickRef || TAct::State == edTrim || TAct::State == edExtend) {
        fInfo = TAct::Reset();
        ClearSelection(true);
      } else if (TAct::State == edPickNextRef) {
        fInfo = TAct::NextStep(true);
      }
      break;
    default: {
      TKVNBaseItem* item = fSelection.size() == 1 ? fSelection.front() : nullptr;
      if (item != nullptr && item->VariablePoints() && item->HitTest(tol, false, bx, by)) {
        bool inserted = false;
        {
          TKVNUpdateScope group(*this, TKVNUpdateScope::UndoGroupOnly);
          const std::size_t recorded = fUndo.size();
          TKVNElePosCmd::AddCommand(*item, 0);
          inserted = item->InsertPoint(bx, by, tol);
          // Nothing changed: the command recorded for it goes again.
          if (!inserted) fUndo.resize(std::min(fUndo.size(), recorded));
        }
        if (inserted) {
          fInfo = TAct::ResetPos();
          FillSelPoints();
          NotifyObservers(TZONotice::noItemsEdited);
        } else {
          LastAction();
        }
      } else {
        LastAction();
      }
      break;
    }
  }
  NotifyObservers(TZONotice::noToolChanged);
  FireInfoEvent(true);
}

// ---------------------------------------------------------------- quarter turns

void TKVNBaseLabel::RotateLabel(bool aLeft)
{
  using enum TZORAngle;
  if (fEditorMode != TZOREditorMode::emLabelling) return;
  if (aLeft)
    fAngle = fAngle == ag0 ? ag90 : fAngle == ag90 ? ag180 : fAngle == ag180 ? ag270 : ag0;
  else
    fAngle = fAngle == ag0 ? ag270 : fAngle == ag270 ? ag180 : fAngle == ag180 ? ag90 : ag0;
  {
    TKVNUpdateScope batch(*this, true);
    std::swap(fMeasure->fPaperWidth, fMeasure->fPaperHeight);
    std::swap(fMeasure->fWidth, fMeasure->fHeight);
    for (const auto& item : fItems) aLeft ? item->RotateLeft() : item->RotateRight();
    // A connector's route is laid out again from its turned ends: turning its
    // bends with it would leave them where its ends no longer are.
    for (const auto& item : fItems)
      if (item->ItemType() == TZORItemType::itLink) item->Recalc(2);
    if (!fSelection.empty()) FillSelPoints();
    fModified = true;
    fStates.Include(TKorvaneState::lsUpdateMeasure);
  }
  if (fOnLabelRotate) fOnLabelRotate(this);
}

void TKVNBaseLabel::RotateLeft()
{
  RotateLabel(true);
}

void TKVNBaseLabel::RotateRight()
{
  RotateLabel(false);
}

void TKVNBaseLabel::UpdateAndRepaint()
{
  fUpdate = true;
  NotifyObservers(TZONotice::noRepaint);
}
