/*
 * Runs the design surface: it builds the scroll bars, drawing area, zoom box and buttons, places
 * them in a grid of cells and ties them to one attached document. User actions go from the
 * controls to the document or to the editor's own settings. Changes in the document come back
 * through Update, which picks what to redraw, ends typing where needed and lets the current tool
 * set the cursor and input mode. That tool is read from the static TAct state, not from a member.
 * The document may be absent, so the methods that use it test fBaseLab first, while the settings
 * methods rely on the controls made in the constructor.
 */
#include "editor/editor.h"

#include "component/factory.h"
#include "component/korvane.h"
#include "document/base_item.h"
#include "document/back_surf.h"
#include "document/base_lib_symbol.h"
#include "document/measure.h"
#include "editor/back_editor.h"
#include "editor/sel_symbol.h"
#include "editor/settings_dialog.h"
#include "editor/surface_reactions.h"
#include "editor/companions.h"
#include "foundation/act.h"
#include "foundation/msg.h"
#include "foundation/units.h"
#include "render/draw.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Forwards the rotate button's presses with their button.
class TRotateFilter : public QObject {
public:
  TRotateFilter(QObject* aParent, std::function<void(Qt::MouseButton)> aPress)
      : QObject(aParent), fPress(std::move(aPress))
  {
  }

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override
  {
    if (aEvent->type() == QEvent::MouseButtonPress) {
      fPress(static_cast<QMouseEvent*>(aEvent)->button());
      // Consumes the press, so the button does not handle it as well. A plain clicked signal would
      // report only the left button, and the right one is needed for the other direction.
      return true;
    }
    return QObject::eventFilter(aWatched, aEvent);
  }

private:
  std::function<void(Qt::MouseButton)> fPress;
};

}  // namespace

TKVNBaseEditor::TKVNBaseEditor(QWidget* aParent) : QWidget(aParent)
{
  fIni = true;
  fInput.Clear();
  CreateChildControls();
  fIni = false;
  TAct::Reset();
}

TKVNBaseEditor::~TKVNBaseEditor()
{
  // In the not-ready state the scroll handlers return at once, so nothing that arrives while
  // detaching moves the view.
  if (fBackEdit) fBackEdit->SetReady(false);
  Detach();
  // The children go with the widget; their handlers must not reach a frame
  // that is half destroyed.
  if (fHorzScroll) fHorzScroll->disconnect(this);
  if (fVertScroll) fVertScroll->disconnect(this);
  if (fEbZoom) fEbZoom->disconnect(this);
  // Deleted here rather than by the QWidget destructor, so it goes while the editor's members
  // still exist. The null pointer then stops RepaintSurface and the other methods that test it.
  delete fBackEdit;
  fBackEdit = nullptr;
}

// ---------------------------------------------------------------- children and layout

void TKVNBaseEditor::CreateChildControls()
{
  // Starts from an empty grid, so a repeated call rebuilds the controls instead of doubling them.
  for (int i = fCellCount - 1; i >= 0; --i) delete fCells[static_cast<std::size_t>(i)].Control;
  fCellCount = 0;

  fHorzScroll = new QScrollBar(Qt::Horizontal, this);
  fHorzScroll->setSingleStep(10);
  connect(fHorzScroll, &QScrollBar::valueChanged, this, &TKVNBaseEditor::HorzScrollChange);
  AddCell(fHorzScroll, 3, 3, 1, 1);
  fVertScroll = new QScrollBar(Qt::Vertical, this);
  fVertScroll->setSingleStep(10);
  connect(fVertScroll, &QScrollBar::valueChanged, this, &TKVNBaseEditor::VertScrollChange);
  AddCell(fVertScroll, 2, 4, 1, 1);

  fBackEdit = new TKVNBackEditor(this);
  fBackEdit->Drw().aLinkPoint = fSelColors.LinkPoint();
  // Covers rows 0 to 2 and columns 0 to 3. That leaves column 4 for the buttons and the vertical
  // bar, and row 3 for the bottom strip.
  AddCell(fBackEdit, 0, 0, 3, 4);

  fEbZoom = new QComboBox(this);
  // The order is a contract: the percentages take indices 0 to 13, the blank entry 14, and the
  // three translated texts 15 to 17, which FillLanguage rewrites by number. A new entry shifts
  // them, and the conversions between zoom and index must agree too.
  for (const char* t : {"25 %", "50 %", "75 %", "100 %", "125 %", "150 %", "175 %", "200 %", "250 %", "300 %",
                        "350 %", "400 %", "450 %", "500 %", "     "})
    fEbZoom->addItem(QString::fromLatin1(t));
  fEbZoom->addItem(TKVNMsg::GetPropValue(QStringLiteral("Width")));
  fEbZoom->addItem(TKVNMsg::GetPropValue(QStringLiteral("Height")));
  fEbZoom->addItem(TKVNMsg::GetDialogsValue(QStringLiteral("Fit")));
  QFont small = fEbZoom->font();
  small.setPixelSize(10);
  fEbZoom->setFont(small);
  fEbZoom->setCurrentIndex(surface::ComboIndexOfZoom(fZoom));
  // Starts hidden, like the other optional controls; LayoutCells shows it once its option is on
  // and its cell has an area.
  fEbZoom->hide();
  // The activated signal comes from a choice by the user, not from setCurrentIndex, so SetZoom can
  // update the box without coming back through ZoomChange.
  connect(fEbZoom, qOverload<int>(&QComboBox::activated), this, &TKVNBaseEditor::ZoomChange);
  AddCell(fEbZoom, 3, 0, 1, 1);

  fEbUnits = new QPushButton(this);
  fEbUnits->setCursor(Qt::PointingHandCursor);
  fEbUnits->setFont(small);
  fEbUnits->hide();
  connect(fEbUnits, &QPushButton::clicked, this, &TKVNBaseEditor::UnitsClick);
  AddCell(fEbUnits, 3, 1, 1, 1);

  fInfoEdOrto = new TKVNInfoEd(this, TZORTypeInfo::tiOrto);
  fInfoEdOrto->hide();
  AddCell(fInfoEdOrto, 3, 2, 1, 1);
  fInfoEdSnap = new TKVNInfoEd(this, TZORTypeInfo::tiSnapToGrid);
  fInfoEdSnap->hide();
  AddCell(fInfoEdSnap, 3, 4, 1, 1);

  fEbSettings = new TResButton(this);
  fEbSettings->SetResName(QStringLiteral("SETTINGS"));
  fEbSettings->setCursor(Qt::PointingHandCursor);
  fEbSettings->hide();
  AddCell(fEbSettings, 0, 4, 1, 1);
  connect(fEbSettings, &QPushButton::clicked, this, [this] { EditSettings(); });

  fEbRotate = new TResButton(this);
  fEbRotate->SetResName(QStringLiteral("ROTATE"));
  fEbRotate->setCursor(Qt::PointingHandCursor);
  fEbRotate->hide();
  // The filter is a child of the button, so it lives exactly as long as the presses it has to
  // catch.
  fEbRotate->installEventFilter(
      new TRotateFilter(fEbRotate, [this](Qt::MouseButton aButton) { RotateMouseDown(aButton); }));
  AddCell(fEbRotate, 1, 4, 1, 1);

  ZoomChanged();
  if (fBaseLab) {
    UpdateUnitsCaption();
    fBaseLab->Measure()->SendInfo();
  }
  // Has to come last: it uses both indicators and lays out the cells added above.
  ApplyOptions();
}

void TKVNBaseEditor::AddCell(QWidget* aControl, int aRow, int aCol, int aRowSpan, int aColSpan)
{
  // The table does not grow here; an entry past its end is ignored and its control is never
  // placed, so a new control needs room in fCells.
  if (fCellCount >= static_cast<int>(fCells.size())) return;
  fCells[static_cast<std::size_t>(fCellCount++)] = {aControl, surface::TCell{aRow, aCol, aRowSpan, aColSpan}};
  aControl->setParent(this);
}

void TKVNBaseEditor::ApplyOptions()
{
  using O = TZOREditorOption;
  // The sizes go into fLayout before LayoutCells at the end reads them; the other way round, the
  // controls would keep the places of the old options.
  surface::ApplyOptionSizes(fLayout, fOptions);
  if (fOptions.Contains(O::eoShowOrto)) {
    if (fInfoEdOrto->State() != TZORStateInfo::siNone)
      fInfoEdOrto->SetState(fOrtoLines ? TZORStateInfo::siOn : TZORStateInfo::siOff);
  }
  if (fOptions.Contains(O::eoShowSnapToGrid) && fInfoEdSnap->State() != TZORStateInfo::siNone)
    fInfoEdSnap->SetState(fSnap.Contains(TZORSnap::snGrid) ? TZORStateInfo::siOn : TZORStateInfo::siOff);
  LayoutCells();
}

void TKVNBaseEditor::LayoutCells()
{
  const float w = static_cast<float>(width()), h = static_cast<float>(height());
  for (int i = 0; i < fCellCount; ++i) {
    const TCellEntry& e = fCells[static_cast<std::size_t>(i)];
    const surface::TCellRect r = fLayout.CellBounds(e.Cell, w, h);
    e.Control->setGeometry(qRound(r.X), qRound(r.Y), qRound(r.W), qRound(r.H));
    // An empty cell hides its control whatever the options say. The option tests below can only
    // hide more, for a control whose option is off while its cell still has an area.
    bool visible = r.W > 0 && r.H > 0;
    if (e.Control == fInfoEdSnap) visible = visible && fOptions.Contains(TZOREditorOption::eoShowSnapToGrid);
    if (e.Control == fEbZoom) visible = visible && fOptions.Contains(TZOREditorOption::eoZoom);
    if (e.Control == fEbUnits) visible = visible && fOptions.Contains(TZOREditorOption::eoUnits);
    if (e.Control == fEbSettings) visible = visible && fOptions.Contains(TZOREditorOption::eoSettings);
    if (e.Control == fEbRotate) visible = visible && fOptions.Contains(TZOREditorOption::eoRotate);
    e.Control->setVisible(visible);
  }
}

void TKVNBaseEditor::resizeEvent(QResizeEvent* aEvent)
{
  QWidget::resizeEvent(aEvent);
  LayoutCells();
}

// ---------------------------------------------------------------- document

void TKVNBaseEditor::Detach()
{
  // Only unregisters from the document and leaves fBaseLab set, so a caller that lives on must
  // replace or clear the pointer afterwards.
  if (fBaseLab) fBaseLab->Detach(this);
}

void TKVNBaseEditor::SetKorvane(TKorvaneFMX* aValue)
{
  if (aValue == fBaseLab) return;
  if (aValue) {
    // The old document is left while fBaseLab still points to it. The new pointer is then stored
    // before Attach, because Update drops notices as long as fBaseLab is null.
    Detach();
    fLinked = true;
    fBaseLab = aValue;
    fBaseLab->Attach(this);
    fBaseLab->SetShowDispWidthHandle(fOptions.Contains(TZOREditorOption::eoResizeDataText));
    UpdateUnitsCaption();
    ZoomChanged();
  } else {
    fLinked = false;
    Detach();
    fBaseLab = nullptr;
    RepaintSurface();
  }
  UpdateToolPrompt();
}

void TKVNBaseEditor::DocumentDestroyed()
{
  // Unlike SetKorvane(nullptr), this calls nothing on the document and only forgets it.
  fBaseLab = nullptr;
  fLinked = false;
  RepaintSurface();
}

std::int64_t TKVNBaseEditor::DrawScale() const
{
  // The floor of 1 also protects the arrow step code, which divides by this scale.
  return fBaseLab ? std::max<std::int64_t>(1, fBaseLab->Measure()->DrawScale()) : 1;
}

TZORUnits TKVNBaseEditor::DisplayUnits() const { return fBaseLab ? fBaseLab->Units() : TZORUnits::unMM; }

float TKVNBaseEditor::SelectionSize(std::int16_t aType) const
{
  // Without a document the answer is -1, which cannot be mistaken for a size of zero.
  return fBaseLab ? fBaseLab->SizeSelection(aType) : -1.0f;
}

void TKVNBaseEditor::UpdateUnitsCaption() { fEbUnits->setText(UnitsName(DisplayUnits(), false)); }

void TKVNBaseEditor::RulersChanged(bool aRelayout)
{
  if (aRelayout) {
    fBackEdit->Relayout();
  } else {
    fBackEdit->fChanges = TZORChanges{TZORChangeEd::ceLeftRightRuler, TZORChangeEd::ceTopBottomRuler};
    fBackEdit->RedrawIfReady();
  }
}

void TKVNBaseEditor::RepaintSurface()
{
  // The test covers calls made before the drawing area is created and after the destructor has
  // deleted it.
  if (fBackEdit) fBackEdit->RedrawIfReady();
}

void TKVNBaseEditor::LinkPointColorChanged()
{
  if (fBackEdit) fBackEdit->Drw().aLinkPoint = fSelColors.LinkPoint();
}

void TKVNBaseEditor::ZoomChanged() { emit ZoomChangedSignal(); }

// ---------------------------------------------------------------- settings

void TKVNBaseEditor::SetGap(int aValue)
{
  // The raw request is compared and then clamped, here and in the size and margin setters below. A
  // value out of range is therefore accepted but may read back differently.
  if (aValue == fGap) return;
  fGap = surface::ClampGap(aValue);
  fBackEdit->UpdateGap();
}

void TKVNBaseEditor::SetSizeRef(int aValue)
{
  if (aValue != fSizeRef) fSizeRef = surface::ClampSizeRef(aValue);
}

void TKVNBaseEditor::SetSizePoint(int aValue)
{
  if (aValue != fSizePoint) fSizePoint = surface::ClampSizePoint(aValue);
}

void TKVNBaseEditor::SetMargin(int aValue)
{
  if (aValue == fMargin) return;
  fMargin = surface::ClampMargin(aValue);
  fBackEdit->Relayout();
}

void TKVNBaseEditor::SetMarginColor(TAlphaColor aValue)
{
  if (aValue == fMarginColor) return;
  fMarginColor = aValue;
  RepaintSurface();
}

void TKVNBaseEditor::SetZoom(TZORZoom aValue)
{
  if (aValue == fZoom) return;
  fZoom = aValue;
  // The box shows the zoom in use, however it was chosen (a menu command, a
  // key, the wheel, a fitting view).
  fEbZoom->setCurrentIndex(surface::ComboIndexOfZoom(fZoom));
  // The layout runs before the signal, so a listener that asks for ZScale gets the scale of the
  // finished layout.
  fBackEdit->Relayout();
  ZoomChanged();
}

float TKVNBaseEditor::ZScale() const { return fBackEdit->fGeo.ZScale; }

void TKVNBaseEditor::ZoomChange(int aIndex)
{
  // The conversion may give no value for an entry, and then the zoom stays as it is.
  if (const auto z = surface::ZoomFromComboIndex(aIndex)) SetZoom(*z);
}

void TKVNBaseEditor::SetLabelPosition(TZAKorvanePos aValue)
{
  if (aValue == fLabelPos) return;
  fLabelPos = aValue;
  fBackEdit->Relayout();
}

void TKVNBaseEditor::SetOptions(TZOREditorOptions aValue)
{
  if (aValue == fOptions) return;
  fOptions = aValue;
  // The drawing area and the document keep their own copy of one option each, so both are told
  // here; ApplyOptions handles the options that concern the layout.
  fBackEdit->Drw().aDrawLinkPto = fOptions.Contains(TZOREditorOption::eoDrawLinkPoints);
  if (fBaseLab) fBaseLab->SetShowDispWidthHandle(fOptions.Contains(TZOREditorOption::eoResizeDataText));
  ApplyOptions();
}

void TKVNBaseEditor::SetSnap(TZORSnapOptions aValue)
{
  if (aValue == fSnap) return;
  fSnap = aValue;
  // SetState leaves an indicator in siNone alone, so switching the snap does not bring back one
  // that was turned off. SetOrtoLines relies on the same rule.
  fInfoEdSnap->SetState(fSnap.Contains(TZORSnap::snGrid) ? TZORStateInfo::siOn : TZORStateInfo::siOff);
}

void TKVNBaseEditor::SetOrtoLines(bool aValue)
{
  if (aValue == fOrtoLines) return;
  fOrtoLines = aValue;
  fInfoEdOrto->SetState(aValue ? TZORStateInfo::siOn : TZORStateInfo::siOff);
}

void TKVNBaseEditor::SetEnabledMouseFilter(bool aValue)
{
  if (aValue == fEnabledMouseFilter) return;
  fEnabledMouseFilter = aValue;
  fBackEdit->fMouseFilter.SetEnabled(aValue);
}

namespace {

// The arrow step is kept in micrometres of paper, from 0.1 mm up to 1 m of
// model (never below the 0.1 mm floor at large drawing scales).
std::int64_t MaxMoveStored(std::int64_t aScale) { return std::max<std::int64_t>(100, 1000000 / aScale); }

// At scale 1 the range is 100 to 1000000, at scale 50 it is 100 to 20000. From scale 10000 on both
// ends are 100, so the step is fixed; the floor in MaxMoveStored keeps the upper end from falling
// below the lower, which std::clamp requires.
std::int32_t ClampMoveStored(std::int64_t aValue, std::int64_t aScale)
{
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(aValue, 100, MaxMoveStored(aScale)));
}

}  // namespace

// Reading also corrects the stored step, because the drawing scale may have changed since it was
// set. A step of 20000 stored at scale 50 is cut to 10000 when read at scale 100, and it stays cut
// if the scale goes back. The const getters can pass their members here only because these are
// mutable.
float TKVNBaseEditor::MoveStep(std::int32_t& aStored) const
{
  if (!fBaseLab) return 0;
  const std::int64_t s = DrawScale();
  aStored = ClampMoveStored(aStored, s);
  return BaseToUnits(DisplayUnits(), aStored * s);
}

void TKVNBaseEditor::SetMoveStep(std::int32_t& aStored, float aValue)
{
  if (!fBaseLab) return;
  const std::int64_t s = DrawScale();
  // The value is a distance on the model, so it is divided by the scale to get the distance on
  // paper. At scale 50, 10 mm is 10000 micrometres and is stored as 200; 1 mm would give 20 and is
  // raised to 100.
  aStored = ClampMoveStored(UnitsToBase(DisplayUnits(), aValue) / s, s);
}

float TKVNBaseEditor::MoveX() const { return MoveStep(fMoveX); }
float TKVNBaseEditor::MoveY() const { return MoveStep(fMoveY); }
void TKVNBaseEditor::SetMoveX(float aValue) { SetMoveStep(fMoveX, aValue); }
void TKVNBaseEditor::SetMoveY(float aValue) { SetMoveStep(fMoveY, aValue); }

float TKVNBaseEditor::MinMoveValue() const
{
  // At scale 50 the smallest step is 100 * 50 = 5000 micrometres, or 5 mm of model.
  return fBaseLab ? BaseToUnits(DisplayUnits(), 100 * DrawScale()) : 0.0f;
}

float TKVNBaseEditor::MaxMoveValue() const
{
  // The limit is built from the stored integer, so it is one MoveStep can really return. At scale
  // 3 it is 333333 * 3 = 999999 micrometres, just short of 1 m.
  return fBaseLab ? BaseToUnits(DisplayUnits(), MaxMoveStored(DrawScale()) * DrawScale()) : 0.0f;
}

// ---------------------------------------------------------------- operations

void TKVNBaseEditor::BeginUpdate() { fBackEdit->SetReady(false); }

void TKVNBaseEditor::EndUpdate()
{
  // Ready comes first, then the repaint request that shows what changed while painting was held.
  fBackEdit->SetReady(true);
  fBackEdit->update();
}

void TKVNBaseEditor::ScrollToItem(TKVNBaseItem* aItem)
{
  if (aItem && fBackEdit) fBackEdit->ScrollToItem(aItem);
}

void TKVNBaseEditor::FillLanguage()
{
  // The indices follow the order in which CreateChildControls fills the box; the percentages need
  // no translation.
  fEbZoom->setItemText(15, TKVNMsg::GetPropValue(QStringLiteral("Width")));
  fEbZoom->setItemText(16, TKVNMsg::GetPropValue(QStringLiteral("Height")));
  fEbZoom->setItemText(17, TKVNMsg::GetDialogsValue(QStringLiteral("Fit")));
}

void TKVNBaseEditor::UnitsClick()
{
  if (!fBaseLab) return;
  const TZORUnits next = surface::NextUnit(fBaseLab->EditorMode(), fBaseLab->Units());
  // The next unit depends on the editor mode and can be the current one, in which case the
  // document is left alone. The caption follows when noUnitsChanged reaches Update.
  if (next != fBaseLab->Units()) fBaseLab->SetUnits(next);
}

void TKVNBaseEditor::RefreshGrips()
{
  // The document keeps the grips in the display unit: after a unit change
  // they would be read in the new unit and land far off the items (or pile
  // up at the label origin). They are rebuilt where there are any; the
  // reference marks of a modify tool are left as they are.
  if (!fBaseLab || fBaseLab->SelPointCount() == 0) return;
  // Selection indices run from 1 up to and including the count. A single item in isRef is enough
  // to keep the grips untouched.
  for (std::int32_t i = 1; i <= fBaseLab->SelectionCount(); ++i)
    if (fBaseLab->GetSelection(i)->State() == TZORItemState::isRef) return;
  fBaseLab->FillSelPoints();
}

bool TKVNBaseEditor::Wheel(QPointF aPos, QPoint aAngle, Qt::KeyboardModifiers aModifiers)
{
  // False tells the caller that the wheel was not used here. Past this point the answer is true,
  // even when nothing moves.
  if (!fBaseLab || !fOptions.Contains(TZOREditorOption::eoMouseWheel) || !fBackEdit->Ready()) return false;
  // A notch scrolls the platform's lines per notch, of ten pixels each.
  const int notch = std::max(1, QApplication::wheelScrollLines()) * fVertScroll->singleStep();
  const surface::TWheelTurn turn = fWheel.Turn(aAngle.x(), aAngle.y(), aModifiers.testFlag(Qt::ControlModifier),
                                               aModifiers.testFlag(Qt::ShiftModifier), notch);
  if (turn.ZoomSteps != 0) {
    surface::TSurfaceGeometry& geo = fBackEdit->Geo();
    // The base point under the pointer is taken before the zoom changes. Since geo is a reference,
    // ScrollKeeping later works with the new geometry and finds the scroll values that put this
    // point back under the pointer.
    const std::int64_t bx = geo.ScreenToBaseX(aPos.x());
    const std::int64_t by = geo.ScreenToBaseY(aPos.y());
    // Steps from the scale in use rather than from fZoom, so a fitting view, which has no
    // percentage of its own, can be stepped as well.
    const TZORZoom zoom = surface::ZoomStep(geo.ZScale, turn.ZoomSteps);
    if (zoom == fZoom) return true;
    SetZoom(zoom);
    const auto keep = geo.ScrollKeeping(bx, by, aPos.x(), aPos.y());
    fHorzScroll->setValue(keep.X);
    fVertScroll->setValue(keep.Y);
    return true;
  }
  // The scroll bar limits the value to its range, and its valueChanged signal moves the view
  // through HorzScrollChange.
  if (turn.ScrollX != 0) fHorzScroll->setValue(fHorzScroll->value() + turn.ScrollX);
  if (turn.ScrollY != 0) fVertScroll->setValue(fVertScroll->value() + turn.ScrollY);
  return true;
}

void TKVNBaseEditor::RotateMouseDown(Qt::MouseButton aButton)
{
  if (!fBaseLab) return;
  if (aButton == Qt::LeftButton) fBaseLab->RotateLeft();
  else if (aButton == Qt::RightButton) fBaseLab->RotateRight();
}

void TKVNBaseEditor::HorzScrollChange(int aValue)
{
  // Changes to the bar made during a layout are not scrolling by the user and are left to that
  // layout.
  if (!fBackEdit->Ready() || fBackEdit->fInLayout) return;
  // The shift is the old position minus the new one, so it must be taken before sPosX is
  // overwritten: going from 100 to 130 shifts the anchor by -30.
  fBackEdit->ShiftAnchor(fBackEdit->fGeo.D.sPosX - aValue, 0);
  fBackEdit->fGeo.D.sPosX = aValue;
  // A horizontal move changes only the rulers that run along x; VertScrollChange marks the other
  // pair.
  fBackEdit->fChanges = TZORChanges{TZORChangeEd::ceTopBottomRuler};
  fBackEdit->RedrawIfReady();
}

void TKVNBaseEditor::VertScrollChange(int aValue)
{
  if (!fBackEdit->Ready() || fBackEdit->fInLayout) return;
  // As in the horizontal case, the old position is needed here before the next line replaces it.
  fBackEdit->ShiftAnchor(0, fBackEdit->fGeo.D.sPosY - aValue);
  fBackEdit->fGeo.D.sPosY = aValue;
  fBackEdit->fChanges = TZORChanges{TZORChangeEd::ceLeftRightRuler};
  fBackEdit->RedrawIfReady();
}

void TKVNBaseEditor::AlignSelected(int aBound)
{
  if (!fBaseLab || fBaseLab->SelectionCount() == 0) return;
  const std::int64_t b = fBaseLab->SelectionBounds(static_cast<std::int16_t>(aBound));
  // A negative bound means there is no position to align, so nothing is moved.
  if (b < 0) return;
  // Bounds 1 and 2 are left and right and move along x; 3 and 4 are top and bottom and move along
  // y.
  const bool alongX = aBound <= 2;
  // The align position is in thousandths of the display unit (model units).
  const double target = static_cast<double>(alongX ? fRulers.AlignLeft : fRulers.AlignTop) / 1000.0;
  // With millimetres and AlignLeft at 25000 the target is 25.0; a left bound at 10 mm gives 15, a
  // move to the right. The exact conversion keeps rounding from leaving a small false distance.
  const double d = target - static_cast<double>(BaseToUnitsExact(DisplayUnits(), b));
  // A selection already in place is not moved, so aligning twice does not ask the document for an
  // empty move.
  if (std::fabs(d) < 1e-9) return;
  fBaseLab->MoveSelection(alongX ? static_cast<float>(d) : 0.0f, alongX ? 0.0f : static_cast<float>(d),
                          fShowRefLines, true);
  RepaintSurface();
}

void TKVNBaseEditor::AlignSelectedLeft() { AlignSelected(1); }
void TKVNBaseEditor::AlignSelectedRight() { AlignSelected(2); }
void TKVNBaseEditor::AlignSelectedTop() { AlignSelected(3); }
void TKVNBaseEditor::AlignSelectedBottom() { AlignSelected(4); }

void TKVNBaseEditor::Assign(const TKVNBaseEditor& aSource)
{
  if (&aSource == this) return;
  // The members are written directly rather than through their setters, which would lay out the
  // surface for several of them in turn. Whatever a setter would have passed on must therefore be
  // done by hand, as for the zoom box and the mouse filter; the layout follows once at the end.
  fRulers.Assign(aSource.fRulers);
  fBackColor = aSource.fBackColor;
  fLabelPos = aSource.fLabelPos;
  fGrid.Assign(aSource.fGrid);
  fSnap = aSource.fSnap;
  fGap = aSource.fGap;
  fSizeRef = aSource.fSizeRef;
  fZoom = aSource.fZoom;
  fEbZoom->setCurrentIndex(surface::ComboIndexOfZoom(fZoom));
  fMarginColor = aSource.fMarginColor;
  fOptions = aSource.fOptions;
  fEnabledMouseFilter = aSource.fEnabledMouseFilter;
  fBackEdit->fMouseFilter.SetEnabled(fEnabledMouseFilter);
  fShowRefLines = aSource.fShowRefLines;
  fHorzScroll->setValue(aSource.fHorzScroll->value());
  fVertScroll->setValue(aSource.fVertScroll->value());
  // A copied reference would never hear that the document goes away:
  // attach properly instead.
  SetKorvane(aSource.fBaseLab);
  // Needed even after SetKorvane, which returns at once when both editors already show the same
  // document and does not apply the copied options.
  ApplyOptions();
  fBackEdit->Relayout();
}

// ---------------------------------------------------------------- typed input

void TKVNBaseEditor::ClearInput(bool aRepaint)
{
  fInput.Clear();
  if (aRepaint) RepaintSurface();
}

void TKVNBaseEditor::StartInput(bool aArmed)
{
  fBackEdit->SetInserting(aArmed);
  fBackEdit->ResetSnapMarker();
  fBitText = false;
  fInput.Clear();
  // The keyboard focus moves to the drawing area, so the next keys do not go to a button or box
  // used just before.
  fBackEdit->setFocus();
}

// ---------------------------------------------------------------- notifications

void TKVNBaseEditor::Update(TZONotice aCode, const TZOChangeValue& aValue)
{
  if (!fBaseLab) return;
  TKVNBackEditor& b = *fBackEdit;
  // For the notices that use this, the two integers carry the new label size. Scale and size must
  // both be in the geometry before the layout computes from them.
  const auto sizeChanged = [&] {
    b.fGeo.SetDrawScale(DrawScale());
    b.fGeo.SetLabelSize(aValue.fInt1, aValue.fInt2);
    b.Relayout();
  };
  switch (aCode) {
    case TZONotice::noLabelSize:
      fBackColor = fBaseLab->BackSurf()->Color();
      sizeChanged();
      break;
    case TZONotice::noBackColor:
      fBackColor = fBaseLab->BackSurf()->Color();
      RepaintSurface();
      break;
    case TZONotice::noSheetChanged:
      sizeChanged();
      break;
    case TZONotice::noItemsEdited:
      b.fChanges = TZORChanges{TZORChangeEd::ceLeftRightRuler, TZORChangeEd::ceTopBottomRuler};
      RepaintSurface();
      break;
    case TZONotice::noUnitsChanged:
      // The grips are rebuilt before the redraw is requested, so it does not show them at
      // positions read in the wrong unit.
      RefreshGrips();
      RulersChanged(false);
      UpdateUnitsCaption();
      emit DocumentChanged();
      break;
    case TZONotice::noRepaint:
      // Zero starts a hold on painting and any other value ends it. The text being edited is
      // brought up to date before painting resumes.
      if (aValue.fInt1 != 0) {
        b.ShowTextAsItStands();
        EndUpdate();
        emit DocumentChanged();
      } else {
        BeginUpdate();
      }
      break;
    case TZONotice::noToolStep:
      // True means a further step of the same tool; the calls with false follow a change or reset
      // of the tool.
      ApplyToolReaction(true);
      break;
    case TZONotice::noSelection:
      b.EndTypingOutsideSelection();
      // The rulers depend on the selection only while they show its size; otherwise a plain
      // repaint is enough.
      if (fRulers.ShowSize())
        b.fChanges = TZORChanges{TZORChangeEd::ceLeftRightRuler, TZORChangeEd::ceTopBottomRuler};
      RepaintSurface();
      break;
    case TZONotice::noItemFound:
      b.EndTypingOutsideSelection();
      if (TKVNBaseItem* item = fBaseLab->Select()) b.CentreOnItem(item);
      RepaintSurface();
      break;
    case TZONotice::noTextEditReset:
      b.EndTextEditing();
      b.SetInserting(false);
      fBitText = false;
      b.Drw().State = TZORDrawState::dsLabel;
      b.Drw().aTxt.clear();
      b.Drw().aPos = 0;
      break;
    case TZONotice::noToolChanged:
      // Typing is ended before the new tool reacts, because that reaction may clear the text
      // buffer.
      b.EndEditOutsideTextTool();
      ApplyToolReaction(false);
      break;
    case TZONotice::noToolReset:
      b.EndEditOutsideTextTool();
      RepaintSurface();
      ApplyToolReaction(false);
      break;
    case TZONotice::noHistoryStep:
      // What is being typed is a step of its own before the history moves,
      // as Enter would have made it.
      b.EndTextEditing();
      break;
    case TZONotice::noTextEditStart:
    case TZONotice::noTextSelected:
      // Another text selected (Tab) ends the typing into the one before;
      // the document starting an edit of the text selected does not.
      if (aCode == TZONotice::noTextSelected) b.EndTypingOutsideSelection();
      // Text, paragraph and rich text alike; a rich text shows its plain
      // text, never its markup.
      if (b.BeginTextEditing()) {
        b.SetInserting(false);
        fBitText = false;
        b.Drw().State = TZORDrawState::dsEdit;
        if (aCode == TZONotice::noTextEditStart)
          b.fChanges = TZORChanges{TZORChangeEd::ceLeftRightRuler, TZORChangeEd::ceTopBottomRuler};
        RepaintSurface();
      }
      break;
    case TZONotice::noSymbolTool:
      // The symbol tool's own notice: the typing it takes over from is a
      // step of its own before the browser opens, or the symbol placed next
      // would take it into its own step.
      b.EndEditOutsideTextTool();
      if (OpenSymbolBrowser()) {
        b.setCursor(Qt::CrossCursor);
        StartInput(true);
      }
      break;
    default:
      break;
  }
  // Reached after ignored notices too, so the prompt follows the tool state whichever notice came
  // with the change.
  UpdateToolPrompt();
}

void TKVNBaseEditor::UpdateToolPrompt()
{
  const QString prompt = fBaseLab ? surface::ToolPrompt(TAct::CurAction, TAct::State) : QString();
  if (prompt == fToolPrompt) return;
  // Stored before the signal goes out, so a listener that causes another update does not get the
  // same prompt twice.
  fToolPrompt = prompt;
  emit ToolPromptChanged(fToolPrompt);
}

void TKVNBaseEditor::ApplyToolReaction(bool aStep)
{
  using surface::TSurfaceCursor;
  using surface::TInputChange;
  // The decision is made in ToolReaction from the tool, its state and the step flag; the code
  // below only carries it out, so new tool behaviour belongs there.
  const surface::TToolReaction r = surface::ToolReaction(TAct::CurAction, TAct::State, aStep);
  TKVNBackEditor& b = *fBackEdit;
  switch (r.Cursor) {
    case TSurfaceCursor::scKeep: break;
    case TSurfaceCursor::scDefault: b.unsetCursor(); break;
    case TSurfaceCursor::scArrow: b.setCursor(Qt::ArrowCursor); break;
    case TSurfaceCursor::scCross: b.setCursor(Qt::CrossCursor); break;
    case TSurfaceCursor::scHandPoint: b.setCursor(Qt::PointingHandCursor); break;
  }
  // Clearing comes before the text edit at the end, or it would wipe the text that edit has just
  // loaded.
  if (r.ClearText) {
    b.Drw().aTxt.clear();
    b.Drw().aPos = 0;
  }
  switch (r.Input) {
    case TInputChange::icKeep: break;
    case TInputChange::icStop: b.SetInserting(false); break;
    case TInputChange::icStartUnarmed: StartInput(false); break;
    case TInputChange::icStartArmed: StartInput(true); break;
  }
  // StartInput already resets the marker and fBitText, so these two flags matter when the input is
  // kept or stopped.
  if (r.ResetSnapMarker) b.ResetSnapMarker();
  if (r.StopBitText) fBitText = false;
  if (r.LinkPreview != surface::TLinkPreviewReset::lrNone)
    b.ResetLinkPreview(r.LinkPreview == surface::TLinkPreviewReset::lrFirstEnd);
  if (r.BeginTextEdit) {
    // A rich text shows its plain text, never its markup.
    b.Drw().State = TZORDrawState::dsEdit;
    b.BeginTextEditing();
    RepaintSurface();
  }
}

bool TKVNBaseEditor::OpenSymbolBrowser()
{
  if (!fBaseLab) return false;
  std::unique_ptr<TKVNBaseLibSymbol> symbol;
  // The category is worked on as a copy, so a cancelled choice leaves the remembered one
  // unchanged.
  QString lastCat = fLastCat;
  bool ok = false;
  // A chooser, when set, takes the place of the dialog: it returns whether the choice was accepted
  // and fills in the category and the symbol.
  if (fSymbolChooser) {
    ok = fSymbolChooser(this, *fBaseLab, fBaseLab->LibraryFolder(), lastCat, symbol);
  } else {
    TfSelSymbol dialog(window());
    dialog.Ini(fBaseLab, fBaseLab->LibraryFolder(), fLastCat);
    ok = dialog.exec() == QDialog::Accepted;
    lastCat = dialog.LastCat();
    if (ok) symbol = dialog.Selection();
  }
  // OK with no symbol picked places nothing: the tool would otherwise wait
  // for a point with no symbol to put there.
  if (!ok || !symbol) {
    fBaseLab->ResetAction();
    return false;
  }
  fLastCat = lastCat;
  // Current, but not in the document until a symbol of it is placed.
  fBaseLab->ChooseSymbol(std::move(symbol));
  return true;
}

void TKVNBaseEditor::EditSettings()
{
  if (!fBaseLab) return;
  TfSettings form(this);
  form.Ini(*fBaseLab, *this);
  // A runner, when set, replaces the modal dialog, and true from it counts as accepted. On refusal
  // nothing is written back and painting was never held.
  if (fSettingsRunner ? !fSettingsRunner(form) : form.exec() != QDialog::Accepted) return;
  // Painting is held while the settings are written back, and resumes
  // however the writing ends.
  BeginUpdate();
  struct TResume {
    TKVNBaseEditor& E;
    ~TResume() { E.EndUpdate(); }
  } resume{*this};
  form.Apply(*fBaseLab, *this);
}
