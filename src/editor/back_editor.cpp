// The inner canvas: layout, conversions, pointer and key input.

#include "editor/back_editor.h"

#include "component/korvane.h"
#include "document/base_item.h"
#include "document/base_label.h"
#include "editor/companions.h"
#include "editor/editor.h"
#include "editor/surface_keys.h"
#include "foundation/act.h"
#include "foundation/interfaces.h"
#include "foundation/numeric.h"
#include "foundation/placement.h"
#include "foundation/units.h"
#include "render/draw.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {
// The rubber bands that the ortho mode keeps horizontal or vertical.
bool OrthoBand()
{
  return TAct::PreviewKind == TZORPreviewKind::pkLines || TAct::PreviewKind == TZORPreviewKind::pkPolyLink;
}


TShiftState ShiftOf(Qt::KeyboardModifiers aMods, Qt::MouseButtons aButtons)
{
  // On a release, Qt's buttons() no longer holds the button just let go, so the set built here
  // lacks it; the handlers get that button separately through ButtonOf.
  TShiftState s;
  if (aMods & Qt::ShiftModifier) s.Include(TShiftStateItem::ssShift);
  if (aMods & Qt::AltModifier) s.Include(TShiftStateItem::ssAlt);
  if (aMods & Qt::ControlModifier) s.Include(TShiftStateItem::ssCtrl);
  if (aButtons & Qt::LeftButton) s.Include(TShiftStateItem::ssLeft);
  if (aButtons & Qt::RightButton) s.Include(TShiftStateItem::ssRight);
  if (aButtons & Qt::MiddleButton) s.Include(TShiftStateItem::ssMiddle);
  return s;
}

TMouseButton ButtonOf(Qt::MouseButton aButton)
{
  if (aButton == Qt::RightButton) return TMouseButton::mbRight;
  if (aButton == Qt::MiddleButton) return TMouseButton::mbMiddle;
  return TMouseButton::mbLeft;
}

// Compares the coordinates exactly. QPointF's own operators allow a small tolerance, which is not
// wanted where any change of position counts as movement.
bool Differs(QPointF a, QPointF b) { return a.x() != b.x() || a.y() != b.y(); }

}  // namespace

TKVNBackEditor::TKVNBackEditor(TKVNBaseEditor* aEditor)
    : QWidget(aEditor), fEditor(aEditor), fDrw(std::make_unique<TKVNDraw>())
{
  // No layout exists yet. Until Relayout has run once, RedrawIfReady and ScrollToItem do nothing.
  fGeo.D.fReady = false;
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends moves only while a button is held; the grip cursors and the
  // previews between two clicks need them without one.
  setMouseTracking(true);
  // Qt no longer clears the background before painting, so the paint code has to cover the whole
  // canvas itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  fLink.Reset(true, true);
  fRef.Reset(true);
  fMouseFilter.SetMinTimeBetweenUpdates(70);
  fMouseFilter.SetMinDistanceBetweenUpdates(20);
}

TKVNBackEditor::~TKVNBackEditor() { fGeo.D.fReady = false; }

TKVNBaseLabel* TKVNBackEditor::Doc() const { return fEditor->Korvane(); }

void TKVNBackEditor::Sync()
{
  // The geometry holds copies of the editor's scale and units. The mouse handlers call this before
  // converting, and the public conversions go through Geo(), so that a change in the editor is not
  // missed.
  fGeo.SetDrawScale(fEditor->DrawScale());
  fGeo.Units = fEditor->DisplayUnits();
}

surface::TSurfaceGeometry& TKVNBackEditor::Geo()
{
  Sync();
  return fGeo;
}

// ---------------------------------------------------------------- layout

void TKVNBackEditor::resizeEvent(QResizeEvent* aEvent)
{
  QWidget::resizeEvent(aEvent);
  Relayout();
}

void TKVNBackEditor::Relayout()
{
  // A widget without area has nothing to lay out; the previous layout and its ready flag stay as
  // they were.
  if (width() <= 0 || height() <= 0) return;
  Sync();
  fGeo.D.fReady = false;
  // Setting a scrollbar's range or value emits its signals at once. The flag marks those changes
  // as coming from the layout and not from the user, so it must enclose both setBar calls.
  fInLayout = true;
  surface::TLayoutInput in;
  in.FrameWidth = fEditor->width();
  in.FrameHeight = fEditor->height();
  in.CanvasWidth = width();
  in.CanvasHeight = height();
  in.Margin = fEditor->Margin();
  in.RulerSize = fEditor->Rulers().Size();
  in.Rulers = fEditor->Rulers().Visible();
  in.LabelPos = fEditor->LabelPosition();
  in.Zoom = fEditor->Zoom();
  fGeo.ComputeLayout(in);

  // Qt's scrollbars run from 0 to the extent less the page: their value is
  // the scroll position itself.
  const auto setBar = [](QScrollBar* aBar, int aVisible, int aTotal, std::int32_t& aPos) {
    // With 400 of 1000 visible the range is 0 to 600, and a kept position of 700 becomes 600. When
    // everything fits, the bar goes to 0 and is disabled, which ScrollToItem and CentreOnItem read
    // as an axis that cannot scroll.
    if (aVisible < aTotal) {
      aBar->setRange(0, aTotal - aVisible);
      aBar->setPageStep(aVisible);
      aBar->setSingleStep(10);
      aBar->setValue(std::clamp(aPos, 0, aTotal - aVisible));
      aBar->setEnabled(true);
    } else {
      aBar->setRange(0, 0);
      aBar->setValue(0);
      aBar->setEnabled(false);
    }
    // The position is read back from the bar, so the geometry and the bar agree after any
    // clamping.
    aPos = aBar->value();
  };
  setBar(fEditor->VertScroll(), fGeo.D.visibleH, fGeo.D.totHeight, fGeo.D.sPosY);
  setBar(fEditor->HorzScroll(), fGeo.D.visibleW, fGeo.D.totWidth, fGeo.D.sPosX);
  fInLayout = false;
  // The gap is converted through the geometry, so it is renewed once the layout has been computed.
  UpdateGap();
  fChanges = TZORChanges{TZORChangeEd::ceLeftRightRuler, TZORChangeEd::ceTopBottomRuler};
  fGeo.D.fReady = true;
  update();
}

void TKVNBackEditor::UpdateGap() { fGap = fGeo.GapMicrometres(fEditor->Gap()); }

void TKVNBackEditor::RedrawIfReady()
{
  if (fGeo.D.fReady) update();
}

// Widened before the multiplication: 30000 times 100000 is 3000000000, which 32 bits cannot hold.
// ObjectSnap clamps the result back to 32 bits for its search.
std::int64_t TKVNBackEditor::PickGap() const { return static_cast<std::int64_t>(fGap) * fGeo.Scale; }

// ---------------------------------------------------------------- conversions

std::int64_t TKVNBackEditor::ScreenToBaseX(double x) { return Geo().ScreenToBaseX(x); }
std::int64_t TKVNBackEditor::ScreenToBaseY(double y) { return Geo().ScreenToBaseY(y); }
std::int32_t TKVNBackEditor::BaseToScreenX(std::int64_t v) { return Geo().BaseToScreenX(v); }
std::int32_t TKVNBackEditor::BaseToScreenY(std::int64_t v) { return Geo().BaseToScreenY(v); }
std::int32_t TKVNBackEditor::UnitToScreenX(bool aScreen, double v) { return Geo().UnitToScreenX(aScreen, v); }
std::int32_t TKVNBackEditor::UnitToScreenY(bool aScreen, double v) { return Geo().UnitToScreenY(aScreen, v); }
double TKVNBackEditor::ScreenToUnitX(bool aScreen, double x) { return Geo().ScreenToUnitX(aScreen, x); }
double TKVNBackEditor::ScreenToUnitY(bool aScreen, double y) { return Geo().ScreenToUnitY(aScreen, y); }

// ---------------------------------------------------------------- view

void TKVNBackEditor::ScrollToItem(TKVNBaseItem* aItem)
{
  if (!aItem || !fGeo.D.fReady) return;
  Sync();
  const TZORBase c = aItem->CenterPoint();
  const int sx = fGeo.BaseToScreenX(c.X), sy = fGeo.BaseToScreenY(c.Y);
  // Only the item's centre is tested, the canvas edges included. An item whose centre is in view
  // does not move the view, even if parts of it are cut off.
  if (sx >= 0 && sx <= width() && sy >= 0 && sy <= height()) return;
  QScrollBar* v = fEditor->VertScroll();
  QScrollBar* h = fEditor->HorzScroll();
  if (v->isEnabled()) {
    // The bar value that puts the centre in mid-canvas: its place in the label plus margin and
    // ruler, less half the height. For 900, 40 and a height of 600 that is 640, then held within
    // the bar's range.
    const int p = fGeo.LabelToScreenY(false, fGeo.BaseToPixelY(c.Y)) + fGeo.D.marginTop + fGeo.D.tRuler -
                  height() / 2;
    v->setValue(std::clamp(p, 0, v->maximum()));
  }
  if (h->isEnabled()) {
    const int p = fGeo.LabelToScreenX(false, fGeo.BaseToPixelX(c.X)) + fGeo.D.marginLeft + fGeo.D.lRuler -
                  width() / 2;
    h->setValue(std::clamp(p, 0, h->maximum()));
  }
}

void TKVNBackEditor::CentreOnItem(TKVNBaseItem* aItem)
{
  if (!aItem) return;
  Sync();
  const TZORBase c = aItem->CenterPoint();
  QScrollBar* v = fEditor->VertScroll();
  QScrollBar* h = fEditor->HorzScroll();
  if (v->isEnabled()) {
    const int p = std::max(0, fGeo.LabelToScreenY(false, fGeo.BaseToPixelY(c.Y)) + fGeo.D.marginTop +
                                  fGeo.D.tRuler - height() / 2);
    // Unlike ScrollToItem, this also moves the view when the item is already visible. A target
    // past the end is not clamped: with a maximum of 600, a result of 700 leaves the bar where it
    // is.
    if (p >= v->minimum() && p <= v->maximum()) v->setValue(p);
  }
  if (h->isEnabled()) {
    const int p = std::max(0, fGeo.LabelToScreenX(false, fGeo.BaseToPixelX(c.X)) + fGeo.D.marginLeft +
                                  fGeo.D.lRuler - width() / 2);
    if (p >= h->minimum() && p <= h->maximum()) h->setValue(p);
  }
}

void TKVNBackEditor::ShiftAnchor(int dx, int dy)
{
  // Equal points mean that no band or preview is stretched between them, so there is no start to
  // carry along. Otherwise only the start PO shifts and LP stays under the pointer.
  if (Differs(LP, PO)) PO += QPointF(dx, dy);
}

void TKVNBackEditor::ResetLinkPreview(bool aFirstEnd)
{
  PO = LP = QPointF(0, 0);
  // The link type is taken over only when the first end is reset, so a link already begun keeps
  // its type until its second end is chosen.
  if (aFirstEnd) fLink.aType = TAct::LinkType;
  fLink.Reset(aFirstEnd, true);
}

// ---------------------------------------------------------------- grips

std::vector<surface::TGripHit> TKVNBackEditor::GripHits()
{
  std::vector<surface::TGripHit> out;
  TKVNBaseLabel* doc = Doc();
  if (!doc) return out;
  Sync();
  const std::int32_t n = doc->SelPointCount();
  out.reserve(static_cast<std::size_t>(n));
  // Selection points are numbered from 1, and the hits come out in the same order.
  for (std::int32_t i = 1; i <= n; ++i) {
    const TZOSelectionValue g = doc->GetSelPoint(i);
    surface::TGripHit h;
    h.X = fGeo.UnitToScreenX(true, g.X1);
    h.Y = fGeo.UnitToScreenY(true, g.Y1);
    h.SelType = g.SelType;
    h.Pos = g.Pos;
    // An item that does not offer the angle interface, or a null item, makes the cast yield null,
    // and Vertical keeps its default. Quarter turns of 90 and 270 degrees count as vertical.
    if (auto* a = dynamic_cast<IZORAngle*>(g.Item)) {
      const TZORAngle ang = a->GetAngle();
      h.Vertical = ang == TZORAngle::ag90 || ang == TZORAngle::ag270;
    }
    out.push_back(h);
  }
  return out;
}

bool TKVNBackEditor::PickGrip(float x, float y)
{
  Sync();
  const bool inLabel = x >= fGeo.LabelLeft() && x <= fGeo.LabelRight() && y >= fGeo.LabelTop() &&
                       y <= fGeo.LabelBottom();
  const bool editing = TAct::CurAction == TZOREdAction::eaEdText || TAct::CurAction == TZOREdAction::eaMoveText;
  // The choice is made from plain values in surface::PickGrip; this method only carries it out.
  // Taken and StartsMove are separate answers, and callers stop handling the press on Taken alone.
  const surface::TGripDecision d = surface::PickGrip(GripHits(), x, y, inLabel, editing);
  if (d.StartsMove) {
    (d.RecordsLP ? LP : PO) = QPointF(x, y);
    TAct::SetMove(d.Move, d.Pos);
    if (TKVNBaseLabel* doc = Doc()) doc->FireInfoEvent(true);
  }
  return d.Taken;
}

void TKVNBackEditor::HoverGrip(float x, float y)
{
  const bool editing = TAct::CurAction == TZOREdAction::eaEdText || TAct::CurAction == TZOREdAction::eaMoveText;
  using C = surface::TGripCursor;
  switch (surface::HoverGrip(GripHits(), x, y, editing)) {
    case C::gcNone: unsetCursor(); break;
    case C::gcSizeAll: setCursor(Qt::SizeAllCursor); break;
    case C::gcSizeNWSE: setCursor(Qt::SizeFDiagCursor); break;
    case C::gcSizeNESW: setCursor(Qt::SizeBDiagCursor); break;
    case C::gcSizeNS: setCursor(Qt::SizeVerCursor); break;
    case C::gcSizeWE: setCursor(Qt::SizeHorCursor); break;
    case C::gcCross: setCursor(Qt::CrossCursor); break;
  }
}

// ---------------------------------------------------------------- snapping

void TKVNBackEditor::RememberPoint(QPointF aPoint)
{
  // The point remembered is the one in fBaseX and fBaseY, so callers must set these before the
  // call. The copy in fLBaseX and fLBaseY becomes the start for tangent snaps and for the next
  // ortho segment.
  fEditor->Input().RememberPoint(fBaseX, fBaseY);
  (void)aPoint;
  fLBaseX = fBaseX;
  fLBaseY = fBaseY;
}

void TKVNBackEditor::SnapBaseToGrid()
{
  // The model position is snapped first and LP is derived from it, so the preview shows the same
  // point that the document will receive.
  fBaseX = SnapToStep(fBaseX, fEditor->Grid().GridStepX());
  fBaseY = SnapToStep(fBaseY, fEditor->Grid().GridStepY());
  LP = QPointF(fGeo.BaseToScreenX(fBaseX), fGeo.BaseToScreenY(fBaseY));
}

std::int64_t TKVNBackEditor::GridSnapX(std::int64_t v) const
{
  // -1 stands for no grid. MoveEditor gets the same -1 where DragMove passes its grid arguments
  // literally.
  return fEditor->Snap().Contains(TZORSnap::snGrid) ? SnapToStep(v, fEditor->Grid().GridStepX()) : -1;
}

std::int64_t TKVNBackEditor::GridSnapY(std::int64_t v) const
{
  return fEditor->Snap().Contains(TZORSnap::snGrid) ? SnapToStep(v, fEditor->Grid().GridStepY()) : -1;
}

bool TKVNBackEditor::ObjectSnap(bool aDraggedPoint)
{
  TKVNBaseLabel* doc = Doc();
  const TZORSnapOptions snap = fEditor->Snap();
  bool tangents = false;
  if (aDraggedPoint) {
    // Tangent and perpendicular snaps need a fixed other end. A dragged point has one only when a
    // single item with two points is selected: with point 1 dragged the reference is point 2,
    // otherwise it is point 1.
    TKVNBaseItem* one = doc->SelectionCount() == 1 ? doc->Select() : nullptr;
    tangents = TAct::MoveType == TZORMoveType::mtPoint && one && one->NumPoints() == 2;
    if (tangents) {
      const TZORPto other = one->GetPoint(TAct::LinkPos1 == 1 ? 2 : 1);
      fRef.lbX = other.bX;
      fRef.lbY = other.bY;
    }
  } else {
    using A = TZOREdAction;
    using S = TZOREdState;
    const A a = TAct::CurAction;
    const S s = TAct::State;
    // While drawing, the fixed end is the last point picked. At the first pick there is none yet,
    // and -1 is passed as the reference instead.
    tangents = ((a == A::eaLine || a == A::eaArrowLine || a == A::eaDim || a == A::eaDimAng) &&
                (s == S::edPickFirst || s == S::edPickSecond)) ||
               (a == A::eaPolyline && (s == S::edPickFirst || s == S::edPickNext));
    if (tangents) {
      fRef.lbX = s == S::edPickFirst ? -1 : fLBaseX;
      fRef.lbY = s == S::edPickFirst ? -1 : fLBaseY;
    }
  }
  const std::int32_t gap = num::ClampToInt32(PickGap());
  // The order is the priority: the search stops at the first kind that finds a point within the
  // gap, so an end point wins over a middle that lies nearer to the pointer.
  for (TZORSnap kind : {TZORSnap::snEnd, TZORSnap::snMiddle, TZORSnap::snCenter, TZORSnap::snTangent,
                        TZORSnap::snPerpendicular, TZORSnap::snPoint, TZORSnap::snCross, TZORSnap::snRefSymbol}) {
    if (!snap.Contains(kind)) continue;
    if ((kind == TZORSnap::snTangent || kind == TZORSnap::snPerpendicular) && !tangents) continue;
    if (doc->SearchPoint(fBaseX, fBaseY, gap, kind, fRef, aDraggedPoint)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- press

void TKVNBackEditor::mousePressEvent(QMouseEvent* aEvent)
{
  const float x = static_cast<float>(aEvent->position().x());
  const float y = static_cast<float>(aEvent->position().y());
  const Qt::MouseButton button = aEvent->button();
  const TShiftState shift = ShiftOf(aEvent->modifiers(), aEvent->buttons());
  Sync();

  // Align marks of the rulers.
  TKVNRulers& rulers = fEditor->Rulers();
  // The rulers' marks are tested before the document is, so they can be dragged even without one.
  // A mark drawn at pixel 200 is caught from 195 to 205, and only inside its ruler's band.
  if (button == Qt::LeftButton && rulers.ShowAlign()) {
    if (rulers.Visible().Contains(TZORRulerView::rvTop) &&
        std::fabs(x - fGeo.UnitToScreenX(true, rulers.AlignLeft / 1000.0)) < 6 && y >= 0 && y <= fGeo.D.tRuler) {
      rulers.DraggingAlign = 1;
      return;
    }
    if (rulers.Visible().Contains(TZORRulerView::rvLeft) &&
        std::fabs(y - fGeo.UnitToScreenY(true, rulers.AlignTop / 1000.0)) < 6 && x >= 0 && x <= fGeo.D.lRuler) {
      rulers.DraggingAlign = 2;
      return;
    }
  }
  TKVNBaseLabel* doc = Doc();
  if (!doc) return;
  setFocus();
  using A = TZOREdAction;
  // The toolbar is asked before the editable and inside-label tests, since a click it takes must
  // not reach the document below.
  if (button == Qt::LeftButton && ToolbarClick(x, y)) return;
  // A document that is not editable still takes presses in selection mode; the other tools are
  // ignored.
  if (!doc->Editable() && TAct::CurAction != A::eaSelection) return;
  fBaseX = fGeo.ScreenToBaseX(x);
  fBaseY = fGeo.ScreenToBaseY(y);
  if (!fGeo.InsideLabel(fBaseX, fBaseY)) {
    // A press beside the label lands outside the edited text too: the edit
    // ends as one step, whichever button (a right press on the label ends
    // it as well), and the selection stays, as such a press leaves it in
    // selection.
    if ((button == Qt::LeftButton || button == Qt::RightButton) && TypingIntoText()) StopTyping();
    return;
  }
  // The host's handler runs before the document acts and gets the position in display units. It
  // sees only presses inside the label, because the test above has already returned for the rest.
  if (const auto& ev = fEditor->OnMouseDown())
    ev(this, ButtonOf(button), shift, static_cast<float>(fGeo.ScreenToUnitX(true, x)),
       static_cast<float>(fGeo.ScreenToUnitY(true, y)));
  const std::int64_t gap = PickGap();

  if (button == Qt::RightButton) {
    doc->RightButton(fBaseX, fBaseY, gap, shift);
    return;
  }
  if (button != Qt::LeftButton) return;

  if (TAct::CurAction == A::eaSelection) {
    // A grip wins over the items beneath it. Otherwise both points start at the pointer, giving a
    // band of no size that mouseMoveEvent then stretches by moving LP alone.
    if (!PickGrip(x, y)) {
      PO = LP = QPointF(x, y);
      doc->PickEditor(fBaseX, fBaseY, gap, shift, false);
    }
    return;
  }
  if (TAct::CurAction == A::eaEdText) {
    if (PickGrip(x, y)) return;
    if (doc->SearchSelectedText(fBaseX, fBaseY, gap, shift)) {
      // Whether this press moves the text or places the caret is not known yet. The position is
      // kept, and mouseReleaseEvent decides by how far the pointer has travelled from it.
      fTextClickPos = PO = LP = QPointF(x, y);
      TAct::SetCurAction(A::eaMoveText);
      return;
    }
    if (EditedItem() || doc->GetTextObject()) {
      // The edit is written back before the press goes to the document.
      EndTextEditing();
      doc->PickEditor(fBaseX, fBaseY, gap, shift, fEditor->ShowRefLines());
    } else {
      TAct::Reset();
    }
    return;
  }

  // Any other tool.
  if (fEditor->BitText()) {
    fEditor->SetBitText(false);
    fEditor->ClearInput(false);
  }
  const bool grid = fEditor->Snap().Contains(TZORSnap::snGrid);
  // Snaps are tried in a fixed order: a point found by the last move, then the grid, then the
  // ortho direction, then the bare pointer. DrawMove has already put LP on the found point, so PO
  // takes it from there and not from the pointer.
  if (fInserting && fRef.link) {
    fBaseX = fRef.bX;
    fBaseY = fRef.bY;
    PO = LP;
    RememberPoint(LP);
    doc->PickEditor(fBaseX, fBaseY, gap, shift, false);
  } else if (fInserting && grid) {
    SnapBaseToGrid();
    PO = LP;
    RememberPoint(LP);
    doc->PickEditor(fBaseX, fBaseY, gap, shift, false);
    update();
  } else if (TAct::StateEditor == TZORStEditor::seDraw && OrthoBand() && fEditor->OrtoLines()) {
    OrthoPress(x, y, shift);
  } else {
    if (TAct::CurAction == A::eaEllipse) {
      // The ellipse tool keeps its picks apart from PO and LP: the centre in CO, the end of the
      // first radius in PO2. DrawMove needs CO to draw the second radius through the centre.
      if (TAct::State == TZOREdState::edPickCenter) CO = QPointF(x, y);
      else if (TAct::State == TZOREdState::edPickRadioX) PO2 = QPointF(x, y);
    }
    if (TAct::CurAction == A::eaLink || TAct::CurAction == A::eaPolyLink) {
      // Connectors join points of items, so they leave here, before the free position would be
      // picked and remembered.
      ConnectorPress(shift);
      return;
    }
    PO = LP = QPointF(x, y);
    if (fRef.link) {
      fBaseX = fRef.bX;
      fBaseY = fRef.bY;
    }
    doc->PickEditor(fBaseX, fBaseY, gap, shift, false);
    RememberPoint(LP);
    update();
  }
}

void TKVNBackEditor::OrthoPress(float x, float y, TShiftState aShift)
{
  TKVNBaseLabel* doc = Doc();
  const bool first = TAct::State == TZOREdState::edPickFirst;
  // PO is the previous point, and the longer view of the move against it decides which axis is
  // held. The two branches mirror each other: the first keeps x, the second keeps y.
  if (surface::OrthoVertical(static_cast<float>(PO.x()), static_cast<float>(PO.y()), x, y)) {
    if (fRef.link) {
      fBaseX = fRef.bX;
      fBaseY = fRef.bY;
    } else {
      // For the first pick there is no remembered model point, so PO's pixel is converted. Later
      // picks reuse the stored coordinate, because going through the pixel again would round it
      // and tilt the line slightly.
      fBaseX = first ? fGeo.ScreenToBaseX(PO.x()) : fLBaseX;
    }
    doc->PickEditor(fBaseX, fBaseY, PickGap(), aShift, false);
    // PO moves along the free axis only, and only after the pick. From (100, 50), a vertical press
    // at (104, 200) leaves both PO and LP at (100, 200), where the next segment starts.
    PO.setY(y);
    LP = QPointF(PO.x(), y);
  } else {
    if (fRef.link) {
      fBaseX = fRef.bX;
      fBaseY = fRef.bY;
    } else {
      fBaseY = first ? fGeo.ScreenToBaseY(PO.y()) : fLBaseY;
    }
    doc->PickEditor(fBaseX, fBaseY, PickGap(), aShift, false);
    PO.setX(x);
    LP = QPointF(x, PO.y());
  }
  RememberPoint(LP);
  update();
}

void TKVNBackEditor::ConnectorPress(TShiftState aShift)
{
  TKVNBaseLabel* doc = Doc();
  using S = TZOREdState;
  if (fLink.draw) {
    // With a link target under the pointer, the pick carries the item's ID and the number of its
    // link point in place of coordinates, with a gap of 0. The first press uses PosFrom, later
    // ones PosTo.
    std::int64_t by = fLink.PosTo;
    if (TAct::State == S::edPickFirst) {
      PO = LP;
      by = fLink.PosFrom;
    } else if (TAct::State == S::edPickNext) {
      // Reaching a target while adding points finishes the connector. The state is changed before
      // PickEditor so that the document handles this pick as the end.
      TAct::SetState(S::edEnd);
    }
    doc->PickEditor(fLink.ID, by, 0, aShift, false);
  } else if (TAct::CurAction == TZOREdAction::eaPolyLink && TAct::State == S::edPickNext) {
    // With no target under the pointer, a poly link takes the free position as one more point; a
    // plain link ignores the press.
    doc->PickEditor(fBaseX, fBaseY, 0, aShift, false);
    PO = LP;
  }
  update();
}

void TKVNBackEditor::mouseDoubleClickEvent(QMouseEvent* aEvent)
{
  // The second press of a double click never picks again.
  TKVNBaseLabel* doc = Doc();
  if (!doc || aEvent->button() != Qt::LeftButton || !fEditor->Options().Contains(TZOREditorOption::eoEditOnDblClick))
    return;
  TKVNBaseItem* item = doc->Select();
  const bool text = item && doc->SelectionCount() == 1 &&
                    (item->ItemType() == TZORItemType::itText || item->ItemType() == TZORItemType::itPara ||
                     item->ItemType() == TZORItemType::itRichText);
  const bool rich = text && item->ItemType() == TZORItemType::itRichText;
  const bool editing = TAct::CurAction == TZOREdAction::eaEdText && EditedItem() == item;
  if (text && !editing && doc->Editable() && !item->IsData()) {
    // A text not yet edited starts its in-place edit with the caret at the
    // pointer.
    TAct::SetCurAction(TZOREdAction::eaEdText);
    doc->FireInfoEvent(true);
    if (!BeginTextEditing()) return;
    fInserting = false;
    fEditor->SetBitText(false);
    fDrw->State = TZORDrawState::dsEdit;
    PlaceCaret(aEvent->position());
    fTextClickPos = aEvent->position();
    // A plain text is finished with the caret placed. A rich text with the toolbar option goes on
    // to the word selection below, using the click position just stored.
    if (!rich || !fEditor->Options().Contains(TZOREditorOption::eoRichToolbar)) {
      doc->UpdateEditing(true);
      update();
      return;
    }
  } else if (!rich || !fEditor->Options().Contains(TZOREditorOption::eoRichToolbar)) {
    // An item without an editor of its own (a single-line text) takes the
    // caret at the pointer instead.
    if (!doc->DoDblClick() && editing) PlaceCaret(aEvent->position());
    return;
  }
  // A rich text selects the word under the pointer.
  if (!SelectWordAt(fTextClickPos)) return;
  TAct::SetCurAction(TZOREdAction::eaEdText);
  doc->UpdateEditing(true);
  update();
}

// ---------------------------------------------------------------- move

void TKVNBackEditor::mouseMoveEvent(QMouseEvent* aEvent)
{
  const float x = static_cast<float>(aEvent->position().x());
  const float y = static_cast<float>(aEvent->position().y());
  const TShiftState shift = ShiftOf(aEvent->modifiers(), aEvent->buttons());
  Sync();
  TKVNRulers& rulers = fEditor->Rulers();
  if (rulers.DraggingAlign != 0) {
    const bool vertical = rulers.DraggingAlign == 1;
    const double u = vertical ? fGeo.ScreenToUnitX(true, x) : fGeo.ScreenToUnitY(true, y);
    // The mark moves in whole display units of 1000 and not below zero: 12.4 becomes 12000 and -3
    // becomes 0. Repainting only on a change avoids a redraw for each pixel moved.
    const std::int64_t v = std::max<std::int64_t>(0, num::Round(u) * 1000);
    std::int64_t& field = vertical ? rulers.AlignLeft : rulers.AlignTop;
    if (v != field) {
      field = v;
      update();
    }
    return;
  }
  TKVNBaseLabel* doc = Doc();
  using A = TZOREdAction;
  if (!doc || (!doc->Editable() && TAct::CurAction != A::eaSelection)) return;
  fBaseX = fGeo.ScreenToBaseX(x);
  fBaseY = fGeo.ScreenToBaseY(y);
  // Moves outside the label are dropped, so a drag rests at its last inside position until the
  // pointer returns or the button is released.
  if (!fGeo.InsideLabel(fBaseX, fBaseY)) return;
  if (const auto& ev = fEditor->OnMouseMove())
    ev(this, shift, static_cast<float>(fGeo.ScreenToUnitX(true, x)), static_cast<float>(fGeo.ScreenToUnitY(true, y)));

  if (TAct::CurAction == A::eaSelection) {
    // Grip cursors are looked up only while waiting for a pick. During a band selection LP follows
    // the pointer and PO stays at the pressed corner.
    if (TAct::State == TZOREdState::edPickPoint) {
      HoverGrip(x, y);
    } else if (TAct::State == TZOREdState::edSelectDrag) {
      LP = QPointF(x, y);
      update();
    }
    return;
  }
  if (TAct::StateEditor != TZORStEditor::seDraw) {
    DragMove(x, y, shift);
    return;
  }
  if (TAct::CurAction == A::eaLink || TAct::CurAction == A::eaPolyLink) {
    LinkMove(shift);
    return;
  }
  DrawMove(x, y);
}

void TKVNBackEditor::DragMove(float x, float y, TShiftState aShift)
{
  using A = TZOREdAction;
  using M = TZORMoveType;
  if (TAct::CurAction != A::eaMove && TAct::CurAction != A::eaMoveText) return;
  // A filtered move returns before PO and LP change, so the distance skipped is not lost: the next
  // move that passes still measures from the old LP.
  if (fEditor->EnabledMouseFilter() && !fMouseFilter.FilterMouseMove(this, aShift, x, y)) return;
  // In a drag PO is the new position and LP the previous one, the reverse of drawing, where PO is
  // the fixed start.
  PO = QPointF(x, y);
  if (!Differs(PO, LP)) return;
  TKVNBaseLabel& doc = *Doc();
  const bool grid = fEditor->Snap().Contains(TZORSnap::snGrid);
  const bool refLines = fEditor->ShowRefLines();
  const std::int64_t stepX = fEditor->Grid().GridStepX(), stepY = fEditor->Grid().GridStepY();
  const auto gridMove = [&] {
    doc.MoveGridEditor(fGeo.ScreenToBaseX(x), fGeo.ScreenToBaseY(y), stepX, stepY, refLines);
  };
  // The difference is old less new: a drag from pixel 100 to 110 passes a negative x. Both ends
  // are converted before subtracting, and the grid arguments are the new position snapped, or -1
  // without the grid.
  const auto deltaMove = [&] {
    const std::int64_t px = fGeo.ScreenToBaseX(PO.x()), py = fGeo.ScreenToBaseY(PO.y());
    doc.MoveEditor(fGeo.ScreenToBaseX(LP.x()) - px, fGeo.ScreenToBaseY(LP.y()) - py, GridSnapX(px),
                            GridSnapY(py), refLines, false);
  };
  switch (TAct::MoveType) {
    case M::mtObjects:
      grid ? gridMove() : deltaMove();
      break;
    case M::mtRadio: case M::mtLinkCurve: case M::mtBezier: case M::mtBezierCtrl: case M::mtPoint:
    case M::mtPolyPoint: case M::mtRadioX: case M::mtRadioY: case M::mtArc: case M::mtDispWidth: {
      // The marks of the last snap are cleared first, or a point found earlier would still be
      // shown and used after the pointer had left it.
      fRef.link = fRef.draw = false;
      const bool pointDrag = TAct::MoveType == M::mtPoint || TAct::MoveType == M::mtPolyPoint;
      // Only the dragging of a point looks for object snaps, and these come before the grid.
      // Snapped and free drags in this group send MoveEditor an absolute position; with the grid
      // on, it gets a difference and the snapped position.
      if (pointDrag && ObjectSnap(true)) {
        fRef.draw = true;
        fRef.pX = fGeo.BaseToScreenX(fRef.bX);
        fRef.pY = fGeo.BaseToScreenY(fRef.bY);
        PO = QPointF(fRef.pX, fRef.pY);
        doc.MoveEditor(fRef.bX, fRef.bY, 0, 0, refLines, false);
      } else if (grid) {
        deltaMove();
      } else {
        doc.MoveEditor(fGeo.ScreenToBaseX(PO.x()), fGeo.ScreenToBaseY(PO.y()), 0, 0, refLines,
                                false);
      }
      break;
    }
    case M::mtText:
      // With the grid on, a text moves like whole objects. Without it, the case falls through to
      // the default branch, where the grid test is false as well and the plain difference is sent.
      if (grid) {
        gridMove();
        break;
      }
      [[fallthrough]];
    default:
      if (grid) {
        deltaMove();
      } else {
        doc.MoveEditor(fGeo.ScreenToBaseX(LP.x()) - fGeo.ScreenToBaseX(PO.x()),
                                fGeo.ScreenToBaseY(LP.y()) - fGeo.ScreenToBaseY(PO.y()), -1, -1, refLines, false);
      }
      break;
  }
  // PO may hold the snapped pixel instead of the pointer, and the next difference must start from
  // where the item was actually put.
  LP = PO;
}

void TKVNBackEditor::DrawMove(float x, float y)
{
  fRef.link = fRef.draw = false;
  // The order matches the press: object snap, grid, ortho, free pointer. mousePressEvent uses fRef
  // as this method leaves it, so the point shown is the point picked.
  if (ObjectSnap(false)) {
    fRef.draw = true;
    fRef.pX = fGeo.BaseToScreenX(fRef.bX);
    fRef.pY = fGeo.BaseToScreenY(fRef.bY);
    LP = QPointF(fRef.pX, fRef.pY);
  } else if (fEditor->Snap().Contains(TZORSnap::snGrid)) {
    SnapBaseToGrid();
  } else {
    fRef.link = false;
    if (fEditor->OrtoLines() && OrthoBand()) {
      // The preview keeps one coordinate of the start: from PO (100, 50), a pointer at (104, 200)
      // judged vertical gives LP (100, 200).
      LP = surface::OrthoVertical(static_cast<float>(PO.x()), static_cast<float>(PO.y()), x, y)
               ? QPointF(PO.x(), y)
               : QPointF(x, PO.y());
    } else if (TAct::PreviewKind == TZORPreviewKind::pkEllipse) {
      // The first radius runs level with PO; the second runs straight up or down through the
      // centre's x.
      LP = TAct::State == TZOREdState::edPickRadioX ? QPointF(x, PO.y()) : QPointF(CO.x(), y);
    } else {
      LP = QPointF(x, y);
    }
  }
  update();
}

void TKVNBackEditor::LinkMove(TShiftState aShift)
{
  TKVNBaseLabel& doc = *Doc();
  // Asked for before the search, since update() only queues the paint: if the target is lost
  // below, that paint removes the old mark.
  if (fLink.draw) update();
  if (!doc.SearchLink(fBaseX, fBaseY, fLink)) {
    fLink.draw = false;
    if (TAct::CurAction == TZOREdAction::eaPolyLink && TAct::State == TZOREdState::edPickNext) {
      doc.PickEditor(fBaseX, fBaseY, 0, aShift, false);
      PO = LP;
    }
    return;
  }
  // The preview's end jumps to the link point found and does not stay at the pointer.
  LP = QPointF(fGeo.BaseToScreenX(fLink.bX), fGeo.BaseToScreenY(fLink.bY));
  update();
}

// ---------------------------------------------------------------- release

void TKVNBackEditor::mouseReleaseEvent(QMouseEvent* aEvent)
{
  const float x = static_cast<float>(aEvent->position().x());
  const float y = static_cast<float>(aEvent->position().y());
  Sync();
  TKVNRulers& rulers = fEditor->Rulers();
  // Mark drags end first, as they begin first in mousePressEvent, and need no document.
  if (rulers.DraggingAlign != 0) {
    rulers.DraggingAlign = 0;
    return;
  }
  if (fDraggingRichTextSel) {
    fDraggingRichTextSel = false;
    return;
  }
  TKVNBaseLabel* doc = Doc();
  if (!doc) return;
  std::int64_t bx = fGeo.ScreenToBaseX(x), by = fGeo.ScreenToBaseY(y);
  using A = TZOREdAction;
  // A band or a move under way (asked again after the host's handler, which
  // may have ended it).
  const auto bandOrMove = [] {
    return (TAct::CurAction == A::eaSelection && TAct::State == TZOREdState::edSelectDrag) ||
           TAct::CurAction == A::eaMove;
  };
  // Taken before the host's handler runs, so that a drag released beside the label still enters
  // the block; what is then done depends on the state after the handler.
  const bool dragging = bandOrMove() || TAct::CurAction == A::eaMoveText;
  const bool inside = fGeo.InsideLabel(bx, by);
  if (inside || dragging) {
    // A drag let go beside the label ends there too, at the label's nearest
    // edge (moves beyond the label never reach the document): left open, it
    // would take the next click on the label for its end.
    if (!inside) std::tie(bx, by) = fGeo.NearestInLabel(bx, by);
    if (const auto& ev = fEditor->OnMouseUp(); ev && inside)
      ev(this, ButtonOf(aEvent->button()), ShiftOf(aEvent->modifiers(), aEvent->buttons()),
         static_cast<float>(fGeo.ScreenToUnitX(true, x)), static_cast<float>(fGeo.ScreenToUnitY(true, y)));
    if (bandOrMove()) {
      doc->UpEditor(bx, by);
    } else if (TAct::CurAction == A::eaMoveText) {
      // Three pixels on either axis make it a move. A release 2 right and 2 down of the press is
      // still a click, while 3 right and 0 down moves the text.
      if (std::fabs(x - fTextClickPos.x()) >= 3 || std::fabs(y - fTextClickPos.y()) >= 3) {
        doc->UpEditor(bx, by);
      } else {
        // A click that did not move the text places the caret.
        if (!EditedItem()) BeginTextEditing();
        PlaceCaret(fTextClickPos);
        TAct::SetCurAction(A::eaEdText);
        doc->UpdateEditing(true);
      }
    }
    update();
  }
  fMouseFilter.ResetPos();
}

// ---------------------------------------------------------------- keys and typed input

bool TKVNBackEditor::focusNextPrevChild(bool)
{
  // Tab belongs to the surface's own commands.
  return false;
}

void TKVNBackEditor::wheelEvent(QWheelEvent* aEvent)
{
  // An ignored wheel event is passed on by Qt to the parent widget, so a wheel turn the editor
  // does not use can still scroll something around it.
  if (fEditor->Wheel(aEvent->position(), aEvent->angleDelta(), aEvent->modifiers()))
    aEvent->accept();
  else
    aEvent->ignore();
}

namespace {

surface::TSurfaceKey SurfaceKeyOf(int aQtKey)
{
  using K = surface::TSurfaceKey;
  switch (aQtKey) {
    // Qt reports Shift+Tab as Backtab. Both become one key here, and the direction is left to the
    // Shift flag in the modifiers.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return K::skTab;
    case Qt::Key_Escape: return K::skEsc;
    case Qt::Key_F4: return K::skF4;
    case Qt::Key_F8: return K::skF8;
    case Qt::Key_F9: return K::skF9;
    case Qt::Key_Backspace: return K::skBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return K::skEnter;
    case Qt::Key_Delete: return K::skDelete;
    case Qt::Key_Left: return K::skLeft;
    case Qt::Key_Up: return K::skUp;
    case Qt::Key_Right: return K::skRight;
    case Qt::Key_Down: return K::skDown;
    case Qt::Key_C: return K::skC;
    case Qt::Key_V: return K::skV;
    case Qt::Key_X: return K::skX;
    // Other keys are not dropped: DecideKey still sees them, and digits typed as coordinates
    // arrive this way.
    default: return K::skOther;
  }
}

}  // namespace

surface::TKeyState TKVNBackEditor::KeyState() const
{
  // DecideKey works from this snapshot and never touches the widgets or the document. Without a
  // document the snapshot says not editable with nothing selected, so no caller has to guard
  // against null.
  surface::TKeyState s;
  const TKVNBaseLabel* doc = Doc();
  s.HasDocument = doc != nullptr;
  s.Editable = doc != nullptr && doc->Editable();
  s.Inserting = fInserting;
  s.TextTyping = TypingIntoText();
  s.SelectionCount = doc ? doc->SelectionCount() : 0;
  s.Action = TAct::CurAction;
  s.MoveType = TAct::MoveType;
  s.LinkPos1 = TAct::LinkPos1;
  s.SnapGrid = fEditor->Snap().Contains(TZORSnap::snGrid);
  s.GridStepX = fEditor->Grid().GridStepX();
  s.GridStepY = fEditor->Grid().GridStepY();
  s.MoveX = fEditor->MoveX();
  s.MoveY = fEditor->MoveY();
  return s;
}

void TKVNBackEditor::keyPressEvent(QKeyEvent* aEvent)
{
  const Qt::KeyboardModifiers m = aEvent->modifiers();
  surface::TKeyMods mods;
  mods.Shift = m.testFlag(Qt::ShiftModifier);
  mods.Ctrl = m.testFlag(Qt::ControlModifier);
  // The Meta key counts as Alt, so a combination with it is not mistaken for the bare key.
  mods.Alt = m.testFlag(Qt::AltModifier) || m.testFlag(Qt::MetaModifier);
  const surface::TKeyCommand c = surface::DecideKey(SurfaceKeyOf(aEvent->key()), mods, KeyState());
  // A key that no command took goes to QWidget, which lets it travel on to the parent and its
  // shortcuts.
  if (!RunKeyCommand(c, aEvent)) QWidget::keyPressEvent(aEvent);
}

bool TKVNBackEditor::RunKeyCommand(const surface::TKeyCommand& c, QKeyEvent* aEvent)
{
  using C = surface::TKeyCommandKind;
  TKVNBaseLabel* doc = Doc();
  if (c.Kind == C::kcNone || !doc) return false;
  const bool refLines = fEditor->ShowRefLines();
  // Most commands break out to the common update and count as handled. Typed input and text keys
  // return their own answer, since they may refuse the key and do their own repainting.
  switch (c.Kind) {
    case C::kcNone: return false;
    case C::kcSelectPrior: doc->SelectPrior(); break;
    case C::kcSelectNext: doc->SelectNext(); break;
    case C::kcToggleOrto: fEditor->SetOrtoLines(!fEditor->OrtoLines()); break;
    case C::kcToggleGridSnap: {
      TZORSnapOptions snap = fEditor->Snap();
      snap.Set(TZORSnap::snGrid, !snap.Contains(TZORSnap::snGrid));
      fEditor->SetSnap(snap);
      break;
    }
    case C::kcTypedInput: {
      const QString text = aEvent->text();
      // Only a single printable character counts. Control codes such as the one for Enter, and
      // texts of several characters, become a null QChar, which sends TypedKey to its key switch.
      const QChar ch = text.size() == 1 && text.at(0).isPrint() ? text.at(0) : QChar();
      return TypedKey(aEvent->key(), ch);
    }
    case C::kcTextKey: return TextKey(aEvent);
    case C::kcPasteText: PasteText(); break;
    case C::kcPasteSelection: doc->PasteSelection(); break;
    case C::kcResetAction: doc->ResetAction(); break;
    case C::kcDeletePoint: doc->DeletePoint(c.Pos); break;
    case C::kcDeleteSelection: doc->DeleteSelection(); break;
    case C::kcCopySelection: doc->CopySelection(); break;
    case C::kcCutSelection: doc->CutSelection(); break;
    case C::kcGridStep: doc->MoveEditor(c.BX, c.BY, c.GrX, c.GrY, refLines, true); break;
    case C::kcMoveSelection: doc->MoveSelection(c.DX, c.DY, refLines, true); break;
    case C::kcMoveSize: doc->MoveSize(c.Value, c.Side, refLines, true); break;
  }
  update();
  return true;
}

bool TKVNBackEditor::TypedKey(int aKey, QChar aChar)
{
  TKVNBaseLabel* doc = Doc();
  // Returning false when no tool is waiting lets the key go on to the base class.
  if (!doc || !fInserting) return false;
  const bool input = fEditor->Options().Contains(TZOREditorOption::eoInput);
  surface::TTypedInput& in = fEditor->Input();
  // Characters are tried before the named keys, so the switch sees only what the input refused.
  // Its cases answer true even when nothing changed, which keeps, say, Delete from removing the
  // selection in mid-drawing.
  if (input && !aChar.isNull() && in.AcceptChar(aChar)) {
    UpdateInputBox();
    return true;
  }
  switch (aKey) {
    case Qt::Key_Escape:
      doc->ResetAction();
      return true;
    case Qt::Key_Backspace:
      if (input && in.Backspace()) UpdateInputBox();
      return true;
    case Qt::Key_Delete:
      if (input && in.Delete()) UpdateInputBox();
      return true;
    case Qt::Key_Left:
      if (input && in.Left()) UpdateInputBox();
      return true;
    case Qt::Key_Right:
      if (input && in.Right()) UpdateInputBox();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!input) return true;
      // The typed text is evaluated against the geometry, so scale and units must be current. A
      // text that gives neither a point nor a value stays in the box for correction.
      Sync();
      switch (in.Evaluate(fGeo)) {
        case surface::TTypedInput::TResult::trPoint: AcceptTypedPoint(); break;
        case surface::TTypedInput::TResult::trValue: AcceptTypedValue(); break;
        case surface::TTypedInput::TResult::trNone: UpdateInputBox(); break;
      }
      return true;
    default:
      // Nothing else reaches the selection commands while a tool waits.
      return true;
  }
}

void TKVNBackEditor::AcceptTypedPoint()
{
  TKVNBaseLabel* doc = Doc();
  surface::TTypedInput& in = fEditor->Input();
  using A = TZOREdAction;
  // Kept before PickEditor, which may end the tool and change the current action; the tests below
  // must still refer to the tool the point was typed for.
  const A a = TAct::CurAction;
  const bool list = a == A::eaPolyline || a == A::eaPolygon || a == A::eaBezier;
  if (fInserting && doc) {
    // Typed values are model values of the display unit, as the rulers
    // show them: their micrometres go to the document as they are.
    fBaseX = in.BX;
    fBaseY = in.BY;
    LP = QPointF(fGeo.BaseToScreenX(fBaseX), fGeo.BaseToScreenY(fBaseY));
    // PO moves to the typed point when a line or a list of points starts there, and at each
    // further point of a list. The second point of a line leaves PO at the first end, so the
    // segment keeps its start.
    const bool firstOfTwo = (a == A::eaLine || a == A::eaArrowLine || list) && TAct::State == TZOREdState::edPickFirst;
    if (firstOfTwo || list || TAct::StateEditor != TZORStEditor::seDraw) PO = LP;
    fLBaseX = fBaseX;
    fLBaseY = fBaseY;
    doc->PickEditor(fBaseX, fBaseY, PickGap(), TShiftState{}, false);
    update();
  }
  // The box is closed and emptied even when no tool took the point, so old text cannot run into
  // the next entry.
  fEditor->SetBitText(false);
  in.Clear();
  if (!list) update();
}

void TKVNBackEditor::AcceptTypedValue()
{
  TKVNBaseLabel* doc = Doc();
  surface::TTypedInput& in = fEditor->Input();
  if (fInserting && doc) {
    const std::int64_t v = in.BV;
    // This state expects a distance between two picks. Picking 0 and then v supplies both, so a
    // typed 5000 acts as two points 5000 apart.
    if (TAct::CurAction == TZOREdAction::eaEquidist && TAct::State == TZOREdState::edPick1Distance) {
      doc->PickEditor(0, 0, 0, TShiftState{}, false);
      doc->PickEditor(v, 0, 0, TShiftState{}, false);
    } else {
      doc->PickEditor(v, TShiftState{}, false);
    }
  }
  fEditor->ClearInput(true);
}

void TKVNBackEditor::ShowInputBox()
{
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(ScaleByDpi(15, surface::kDpi));
  const QFontMetricsF fm(font);
  // The sample text fixes the width, so the box does not change size while typing. It is centred
  // at the top: 200 wide on a canvas of 800, it starts at 300.
  const qreal w = fm.horizontalAdvance(QStringLiteral("@8888888,8888888"));
  const qreal h = std::fabs(fm.ascent()) + std::fabs(fm.descent()) + 4;
  rText = QRectF(width() / 2.0 - w / 2.0, 2, w, h);
  fEditor->SetBitText(true);
  update();
}

void TKVNBackEditor::UpdateInputBox()
{
  // The first accepted character opens the box and measures it; later ones only repaint it in the
  // same rectangle.
  if (fEditor->BitText()) update();
  else ShowInputBox();
}
