/*
 * Shows the properties of a document's selected items as rows of captioned fields and writes what
 * the user types, clicks or picks straight back into the document. FillRows has the items describe
 * themselves as JSON rows, UpdateRows fits them to the height, and painting and hit testing read
 * those same rows. Values entered in a field go through Send to the document, whose notices return
 * through Update while fCommitting is set, so that the field stays open. BeginEdit, ApplyTyping
 * and RevertEditing keep marks on the undo stack that make everything typed into one field a
 * single step.
 */
#include "app/inspector.h"

#include "app/item_dialogs.h"
#include "app/memo_dialog.h"
#include "component/color_picker.h"
#include "component/dialog_helpers.h"
#include "component/korvane.h"
#include "component/map_dialog.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/dim_style.h"
#include "document/layer.h"
#include "document/settings.h"
#include "foundation/display_lists.h"
#include "foundation/errors.h"
#include "foundation/format.h"
#include "foundation/json_utils.h"
#include "foundation/interfaces.h"
#include "foundation/placement.h"
#include "items/text/rich_text.h"

#include <nlohmann/json.hpp>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QFontDatabase>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

using P = TZORInsProp;
using J = TJSONUtils;

constexpr int kWidth = 240;
constexpr TAlphaColor kLineColor = 0xFF808080;

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would drop; the
// selection colour may be see-through.
QColor Argb(TAlphaColor aColor) { return QColor::fromRgba(aColor); }

// Fields in a row are numbered from 1 and their members carry the number: Key("Value", 2) gives
// "Value2". Loops over fields therefore run from 1 up to and including "N".
std::string Key(const char* aName, int aField) { return std::string(aName) + std::to_string(aField); }

// A number outside the enumeration becomes ipRank, for which nothing is painted, clicked or
// edited, so the switches below need no range check of their own.
P PropOf(const TJSONValue& aRow, int aField)
{
  const int p = J::GetInt(aRow, Key("Prop", aField));
  return p >= 0 && p <= Ord(P::ipRank) ? static_cast<P>(p) : P::ipRank;
}

// Captions are drawn in this pixel size unless one is too long for its line.
constexpr int kCaptionPixels = 11;
// CaptionFontFor goes down one pixel at a time and stops here, so a caption is tried at 11, 10, 9,
// 8 and 7 pixels before scaling.
constexpr int kSmallestCaptionPixels = 7;

// aValue in the field's display ("F") or edit ("FE") format.
QString FormatNumber(const TJSONValue& aRow, const char* aFormatKey, int aField, double aValue)
{
  const QString fmt = J::GetString(aRow, Key(aFormatKey, aField));
  if (fmt.isEmpty()) return zfmt::FloatToStr(aValue);
  return zfmt::FormatFloat(fmt, aValue);
}

QString FormatNumber(const TJSONValue& aRow, const char* aFormatKey, int aField)
{
  return FormatNumber(aRow, aFormatKey, aField, J::GetFloat(aRow, Key("Value", aField)));
}

}  // namespace

// Sets up an inspector without a document: fJsonA is an empty array of rows and fJsonV the object
// in which values are sent. The child widgets are made here once, hidden, and reused for each
// field or scroll state.
TKVNBaseInspector::TKVNBaseInspector(QWidget* aParent)
    : QWidget(aParent), fJsonA(std::make_unique<TJSONValue>(TJSONValue::array())),
      fJsonV(std::make_unique<TJSONValue>(TJSONValue::object())),
      fEditOriginal(std::make_unique<TJSONValue>())
{
  // Includes each value from 0 to the named one, so an enumerator added behind iyBackBarcode, or
  // behind iyPackage in the next loop, is left out until the bound is moved.
  for (int i = 0; i <= Ord(TZORInsTypeBase::iyBackBarcode); ++i)
    fInsTypesBase.Include(static_cast<TZORInsTypeBase>(i));
  for (int i = 0; i <= Ord(TZORInsType::iyPackage); ++i) fInsTypes.Include(static_cast<TZORInsType>(i));
  fInsTypes.Exclude(TZORInsType::iyDataImage);
  fInsTypes.Exclude(TZORInsType::iyNutriScore);
  fOptions = {TZOInspectorOption::ioEditTextOnCreate, TZOInspectorOption::ioMouseWheel};
  // Send writes into this object, so its members must exist before the first edit.
  ResetValueObject();

  setFocusPolicy(Qt::StrongFocus);
  // Tells Qt not to clear the widget before painting, so PaintRows has to fill the whole rectangle
  // first or old pixels would stay visible.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedWidth(kWidth);
  resize(kWidth, kWidth);
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(11);
  setFont(f);

  fComboList = new QComboBox(this);
  fComboList->setVisible(false);
  // activated comes only from a choice by the user, and also when the current entry is picked
  // again. ListChosen needs the latter to give a value already shown to several selected items.
  connect(fComboList, &QComboBox::activated, this, &TKVNBaseInspector::ListChosen);

  // Without tracking, move events arrive only while a button is held, and the hand cursor over
  // buttons would not appear.
  setMouseTracking(true);
  fTimer = new QTimer(this);
  fTimer->setInterval(100);
  connect(fTimer, &QTimer::timeout, this, &TKVNBaseInspector::SpinTimer);

  fScrollBar = new QScrollBar(Qt::Vertical, this);
  fScrollBar->setVisible(false);
  fScrollBarsize = fScrollBar->sizeHint().width();
  // Runs when the user moves the bar; UpdateScrollBar blocks the signal for its own changes. The
  // open editor is closed because its rectangle was fixed when it opened and would not move with
  // the rows.
  connect(fScrollBar, &QScrollBar::valueChanged, this, [this](int aValue) {
    fTopIndex = aValue;
    EndEditing();
    update();
  });
}

TKVNBaseInspector::~TKVNBaseInspector()
{
  if (fBaseLab) fBaseLab->Detach(this);
}

TKVNInspector::TKVNInspector(QWidget* aParent) : TKVNBaseInspector(aParent)
{
  // Rows are laid out in logical pixels; Qt scales them for dense screens.
  InspectorDPI.store(96);
}

// Null is accepted and leaves the inspector empty. The field being edited is closed before the
// document changes, since its undo marks are sizes of the old document's stack and mean nothing on
// another one.
void TKVNBaseInspector::SetKorvane(TKVNBaseLabel* aValue)
{
  if (aValue == fBaseLab) return;
  EndEditing();
  if (fBaseLab) fBaseLab->Detach(this);
  fBaseLab = aValue;
  if (fBaseLab) fBaseLab->Attach(this);
  FillRows(true);
}

// The document is going away, so its pointer is dropped without a Detach. Pointer and rows are
// cleared before UpdateRows asks for a repaint, so no later paint or click reaches the document.
void TKVNBaseInspector::DocumentDestroyed()
{
  EndEditing();
  fBaseLab = nullptr;
  *fJsonA = TJSONValue::array();
  UpdateRows(true);
}

void TKVNBaseInspector::SetBackColor(TAlphaColor aValue)
{
  if (aValue == fBackColor) return;
  fBackColor = aValue;
  update();
}

// One member for each form a value is sent in: text, integer, floating point and 64-bit integer.
// Send replaces the member it needs and leaves the others as they were, so the receiver has to
// read the one that fits the property.
void TKVNBaseInspector::ResetValueObject()
{
  TJSONValue& v = *fJsonV;
  v = TJSONValue::object();
  v["txt"] = "";
  v["int"] = 0;
  v["ext"] = 0.0;
  v["i64"] = 0;
}

int TKVNBaseInspector::Px(int aValue) const { return ScaleByDpi(aValue, fDPIX); }

// Asks for the explicit hidden state, because isVisible would also be false while the window
// itself is not shown yet.
bool TKVNBaseInspector::ScrollBarShown() const { return !fScrollBar->isHidden(); }

// ------------------------------------------------------------ observer

void TKVNBaseInspector::Update(TZONotice aCode, const TZOChangeValue& aValue)
{
  // A change of the items' values refills the rows and keeps the scroll position. A change of the
  // selection resets as well, which closes the editor and goes back to the first row.
  switch (aCode) {
    case TZONotice::noItemsEdited:
    case TZONotice::noTextEditStart: FillRows(false); break;
    case TZONotice::noSelection:
    case TZONotice::noToolReset:  // a reset tool leaves nothing selected
    case TZONotice::noItemFound:  // a search made the found item the selection
    case TZONotice::noDragEnded:
    case TZONotice::noTextSelected:
      // An item may tell this of itself while it takes a value typed here
      // (a text's or a paragraph's format sets its data): the selection is
      // still the one typed for, and the field stays open for the next key.
      FillRows(!(fCommitting && fTyping.Open()));
      break;
    case TZONotice::noOpenRowEditor: {
      if (!fOptions.Contains(TZOInspectorOption::ioEditTextOnCreate) || !aValue.fBool) break;
      // The property is the low byte of fInt1: 0x0103 asks for property 3. fInt2 is matched
      // against the field's "P" member.
      const int prop = static_cast<int>(aValue.fInt1 & 0xFF);
      const std::int64_t pos = aValue.fInt2;
      int r = 0, f = 0;
      if (!RowEditorField(prop, pos, r, f)) break;
      const P kind = PropOf((*fJsonA)[static_cast<std::size_t>(r)], f);
      // These kinds are typed in place and can start at once; the others go through the queued
      // call below.
      if (kind == P::ipText || kind == P::ipCode || kind == P::ipFloat || kind == P::ipInt || kind == P::ipAlpha) {
        BeginEdit(r, f);
        break;
      }
      // A dialog opens once the document has finished the click or the
      // creation that asked for it.
      QMetaObject::invokeMethod(
          this,
          [this, prop, pos] {
            // Row and field are looked up again because the rows may have been rebuilt, or the
            // document detached, before the queued call runs. If the inspector is destroyed first,
            // Qt drops the call.
            int row = 0, field = 0;
            if (fBaseLab && fBaseLab->Editable() && RowEditorField(prop, pos, row, field)) OpenFieldEditor(row, field);
          },
          Qt::QueuedConnection);
      break;
    }
    case TZONotice::noHistoryStep:
      // An undo or redo is about to run: what the field typed is one step of
      // its own before it, and a key typed afterwards starts a new value.
      EndEditing();
      break;
    case TZONotice::noPointDragged:
      // While a point is dragged only the point's values are written into the rows already there;
      // the selection has not changed, so no full refill is made.
      if (fInsTypesBase.Contains(TZORInsTypeBase::iyPoint) && fBaseLab && fBaseLab->Select()) {
        fBaseLab->Select()->PointInspector(fInsTypesBase, *fJsonA);
        UpdateRows(false);
      }
      break;
    default: break;
  }
}

// Finds the first field with this property and position, searching all the rows, including those
// scrolled away, and scrolls it into view since BeginEdit refuses a row that is not shown. aRow
// and aField are set only when the result is true.
bool TKVNBaseInspector::RowEditorField(int aProp, std::int64_t aPos, int& aRow, int& aField)
{
  for (std::size_t r = 0; r < fJsonA->size(); ++r) {
    const TJSONValue& row = (*fJsonA)[r];
    for (int i = 1; i <= J::GetInt(row, "N"); ++i) {
      if (J::GetInt(row, Key("Prop", i)) != aProp || J::GetInt64(row, Key("P", i)) != aPos) continue;
      // The field must be on screen to be typed into.
      if (static_cast<int>(r) < fTopIndex || RowTop(static_cast<int>(r)) < 0) SetTopIndex(static_cast<int>(r));
      aRow = static_cast<int>(r);
      aField = i;
      return true;
    }
  }
  return false;
}

// Rebuilds the rows from the selection. aReset also closes the editor and scrolls to the top;
// while a value is being committed without a reset, the drop-down is left alone.
void TKVNBaseInspector::FillRows(bool aReset)
{
  // A rebuild replaces the rows a drop-down or a line editor points into.
  if (aReset || !fCommitting) {
    if (fComboList->isVisible()) fComboList->hidePopup();
    fComboList->hide();
  }
  *fJsonA = TJSONValue::array();
  if (fBaseLab) {
    // Copies, because CheckProp takes the sets by reference and may change them for this
    // selection; the configured sets have to stay whole for the next one.
    TZORInpectorBaseTypes base = fInsTypesBase;
    TZORInpectorTypes props = fInsTypes;
    const std::int32_t n = fBaseLab->SelectionCount();
    // The whole selection is checked before any item fills a row, so FillInspector works with sets
    // on which each selected item has had its say. Selected items are numbered from 1.
    for (std::int32_t i = 1; i <= n; ++i) fBaseLab->GetSelection(i)->CheckProp(base, props);
    for (std::int32_t i = 1; i <= n; ++i) fBaseLab->GetSelection(i)->FillInspector(base, props, *fJsonA);
  }
  UpdateRows(aReset);
}

// Brings everything that depends on the row count back into line after fJsonA changed or the
// widget was resized: the drop-down, the open editor, the scroll position and the bar.
void TKVNBaseInspector::UpdateRows(bool aReset)
{
  if (aReset) {
    EndEditing();
    fTopIndex = 0;
  }
  fNumRows = static_cast<int>(fJsonA->size());
  // A rebuild that left fewer rows takes away the field being edited.
  if (fEditRow >= fNumRows) {
    if (fComboList->isVisible()) fComboList->hidePopup();
    fComboList->hide();
  }
  if (fTyping.Open() && fTyping.State().fApos >= fNumRows) EndEditing();
  fVisibleRows = 0;
  int sum = 0;
  // Adds up row heights until they reach the height of the widget: in 100 pixels, rows of 40 give
  // 40, 80, 120, so two rows count as visible.
  for (const TJSONValue& row : *fJsonA) {
    sum += J::GetInt(row, "H");
    if (sum < height()) ++fVisibleRows;
    else break;
  }
  // The last page stays full: with 10 rows of which 4 are visible, the top row can be at most row
  // 6.
  if (fTopIndex > std::max(0, fNumRows - fVisibleRows)) fTopIndex = std::max(0, fNumRows - fVisibleRows);
  UpdateScrollBar();
  update();
}

void TKVNBaseInspector::UpdateScrollBar()
{
  // setRange and setValue would otherwise emit valueChanged, whose handler closes the field being
  // edited.
  const QSignalBlocker block(fScrollBar);
  if (fVisibleRows < fNumRows) {
    fLeftGap = 2;
    fRightGap = fScrollBarsize;
    // Fields are placed on a grid of 24 units across the width. A bar of 16 pixels leaves (240 -
    // 16) / 24, about 9.3 pixels a unit; without a bar the unit is 10, which is 240 / 24.
    fSize24 = ScaleByDpiF(fDPIX, static_cast<float>(kWidth - fRightGap) / 24.0f);
    fScrollBar->setRange(0, fNumRows - fVisibleRows);
    fScrollBar->setPageStep(std::max(1, fVisibleRows));
    fScrollBar->setValue(fTopIndex);
    fScrollBar->setGeometry(width() - fScrollBarsize, 0, fScrollBarsize, height());
    fScrollBar->setVisible(true);
  } else {
    fTopIndex = 0;
    fRightGap = 4;
    fLeftGap = 11;
    fSize24 = ScaleByDpiF(fDPIX, 10.0f);
    fScrollBar->setValue(0);
    fScrollBar->setVisible(false);
  }
}

// Clamps the index, so callers may pass one outside the range. An open editor does not move along,
// which is why wheelEvent closes it first.
void TKVNBaseInspector::SetTopIndex(int aIndex)
{
  fTopIndex = std::clamp(aIndex, 0, std::max(0, fNumRows - fVisibleRows));
  UpdateScrollBar();
  update();
}

// ------------------------------------------------------------ fields

double TKVNBaseInspector::RowTop(int aRow) const
{
  // The answer is -1 for a row above the first shown, past the end, or not fitting whole. With
  // rows of 40 in a height of 100 and fTopIndex 1, row 1 is at 0, row 2 at 40, and row 3 would end
  // at 120 and gives -1.
  if (aRow < fTopIndex || aRow >= fNumRows) return -1;
  double posy = 0;
  for (int r = fTopIndex; r < fNumRows; ++r) {
    const double h = J::GetInt((*fJsonA)[static_cast<std::size_t>(r)], "H");
    if (posy + h > height()) return -1;
    if (r == aRow) return posy;
    posy += h;
  }
  return -1;
}

// The rectangle in widget coordinates, empty when the row is not on screen or has no such field.
// "C" is the field's column code on the grid and "TV" the top of the value within its row.
QRectF TKVNBaseInspector::ValueRect(int aRow, int aField) const
{
  const double top = RowTop(aRow);
  if (top < 0) return {};
  const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  if (aField < 1 || aField > J::GetInt(row, "N")) return {};
  const int c = J::GetInt(row, Key("C", aField));
  const P prop = PropOf(row, aField);
  return QRectF(InspectorValueLeft(c, prop, fSize24), J::GetInt(row, Key("TV", aField)) + top,
                InspectorValueWidth(c, prop, fSize24), InspectorValueHeight(prop, fDPIX));
}

QRectF TKVNBaseInspector::CaptionCell(const TJSONValue& aRow, int aField, double aRowTop) const
{
  const int t = J::GetInt(aRow, Key("T", aField));
  const int at = J::GetInt(aRow, Key("AT", aField));
  // A negative "T" means the field has no caption. "AT" is 0 for a caption at the left and 1 for a
  // centred one; any other value draws none.
  if (t < 0 || (at != 0 && at != 1)) return {};
  const int c = J::GetInt(aRow, Key("C", aField));
  const double left = InspectorCaptionLeft(c, fSize24);
  const double right = left + InspectorCaptionWidth(c, fSize24);
  const double height = Px(14);
  // The free space of the line: up to halfway to the nearest caption on
  // each side that shares the line, or to the edges of the control.
  double lo = 1;
  double hi = width() - fRightGap;
  for (int j = 1; j <= J::GetInt(aRow, "N"); ++j) {
    const int tj = J::GetInt(aRow, Key("T", j));
    // Captions count as sharing a line when their tops are less than a caption height apart: at 14
    // pixels, tops 2 and 10 share one, 2 and 16 do not.
    if (j == aField || tj < 0 || std::abs(tj - t) >= height) continue;
    const int cj = J::GetInt(aRow, Key("C", j));
    const double lj = InspectorCaptionLeft(cj, fSize24);
    const double rj = lj + InspectorCaptionWidth(cj, fSize24);
    // The gap between neighbours is split evenly: if the caption before ends at 60 and this one
    // starts at 80, this one may begin at 70.
    if (rj <= left) lo = std::max(lo, (rj + left) / 2);
    else if (lj >= right) hi = std::min(hi, (right + lj) / 2);
  }
  if (at == 1) {
    // Centred: the same room on both sides of the cell's centre.
    const double mid = (left + right) / 2;
    // The nearer limit decides both sides, or the text would leave its centre: with mid 100, lo 70
    // and hi 150 the half width is 30 and the cell runs from 70 to 130.
    const double half = std::max(0.0, std::min(mid - lo, hi - mid));
    return QRectF(mid - half, t + aRowTop - 2, 2 * half, height);
  }
  return QRectF(left, t + aRowTop - 2, std::max(0.0, hi - left), height);
}

// Chooses the largest size at which the caption fits with one pixel to spare. At the smallest size
// the font is returned even if the caption is still too long.
QFont TKVNBaseInspector::CaptionFontFor(const QString& aCaption, double aWidth) const
{
  QFont f = font();
  f.setBold(true);
  f.setPixelSize(Px(kCaptionPixels));
  // A caption longer than its line is set smaller rather than cut.
  while (f.pixelSize() > Px(kSmallestCaptionPixels) && QFontMetricsF(f).horizontalAdvance(aCaption) + 1 > aWidth)
    f.setPixelSize(f.pixelSize() - 1);
  return f;
}

QRectF TKVNBaseInspector::CaptionRect(int aRow, int aField) const
{
  const double top = RowTop(aRow);
  if (top < 0) return {};
  const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  if (aField < 1 || aField > J::GetInt(row, "N")) return {};
  return CaptionCell(row, aField, top);
}

// Measures with the same cell and rule as PaintRows, so it answers the font really drawn. For a
// row off screen the width is 0, which leads to the smallest size; an index outside the rows gives
// the widget's plain font.
QFont TKVNBaseInspector::CaptionFont(int aRow, int aField) const
{
  if (aRow < 0 || aRow >= fNumRows) return font();
  const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  return CaptionFontFor(J::GetString(row, Key("Name", aField)), CaptionRect(aRow, aField).width());
}

// Tells whether a point lies in the part of a field that takes the mouse, for both clicks and the
// hover cursor. It is a first test: ClickField and HoverField still decide which part of the
// field, such as a button, was meant.
bool TKVNBaseInspector::FieldHit(int aRow, int aField, double aRowTop, const QPoint& aPos, bool aHover) const
{
  const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  const P prop = PropOf(row, aField);
  // Alignment buttons take a click where they are drawn.
  if (prop == P::ipAlignHorz || prop == P::ipAlignHorzVert) {
    for (const QRectF& b : AlignButtons(row, aField, aRowTop))
      if (b.contains(aPos)) return true;
    return false;
  }
  const double top = J::GetInt(row, Key("TV", aField)) + aRowTop;
  if (aPos.y() < top || aPos.y() > top + InspectorValueHeight(prop, fDPIX)) return false;
  return InspectorPosInValue(aPos.x(), J::GetInt(row, Key("C", aField)), prop, aHover, fSize24,
                             fOptions.Contains(TZOInspectorOption::ioSelMapImage));
}

// A row owns its top edge but not its bottom one: with rows of 20, y 19 is the first row and y 20
// the second. aRowTop is set only when a row is found; the space below the last whole row gives
// -1.
int TKVNBaseInspector::RowAt(int aY, double& aRowTop) const
{
  double posy = 0;
  for (int r = fTopIndex; r < fNumRows; ++r) {
    const double h = J::GetInt((*fJsonA)[static_cast<std::size_t>(r)], "H");
    if (posy + h > height()) break;
    if (aY >= posy && aY < posy + h) {
      aRowTop = posy;
      return r;
    }
    posy += h;
  }
  return -1;
}

std::vector<QRectF> TKVNBaseInspector::AlignButtonRects(int aRow, int aField) const
{
  const double top = RowTop(aRow);
  if (top < 0) return {};
  const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  const P prop = PropOf(row, aField);
  if (prop != P::ipAlignHorz && prop != P::ipAlignHorzVert) return {};
  return AlignButtons(row, aField, top);
}

// Matches the row by "Kind" and "Type" and the field by "P", beginning at the first row shown.
bool TKVNBaseInspector::FindField(int aKind, int aPos, int aType, int& aRow, int& aField) const
{
  for (int r = fTopIndex; r < fNumRows; ++r) {
    const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(r)];
    if (J::GetInt(row, "Kind") != aKind || J::GetInt(row, "Type") != aType) continue;
    for (int i = 1; i <= J::GetInt(row, "N"); ++i) {
      if (J::GetInt(row, Key("P", i)) == aPos) {
        aRow = r;
        aField = i;
        return true;
      }
    }
  }
  return false;
}

// An edit can change other values too, and the document lists those under "Link" in its answer.
// Only floating-point links are copied, and a link whose field is not found is skipped.
void TKVNBaseInspector::ApplyLinks(const TJSONValue& aResult)
{
  for (const TJSONValue& link : J::GetArray(aResult, "Link")) {
    int row = 0, field = 0;
    if (!FindField(J::GetInt(link, "Kind"), J::GetInt(link, "Pos"), J::GetInt(link, "Type"), row, field)) continue;
    if (J::GetInt(link, "Prop") != Ord(P::ipFloat)) continue;
    (*fJsonA)[static_cast<std::size_t>(row)][Key("Value", field)] = J::GetFloat(link, "ext");
  }
}

// ------------------------------------------------------------ commits

std::optional<TJSONValue> TKVNBaseInspector::Send(int aRow, int aField, int aPos, const char* aMember,
                                                  const TJSONValue& aValue, const std::string& aValueKey, bool aLinks)
{
  // The shared way of a value into the document. The result is the value as the document answered
  // it, which can differ from the one sent, or nothing when there is no such row, an error was
  // raised or the value was refused.
  if (!fBaseLab || aRow < 0 || aRow >= fNumRows) return std::nullopt;
  // A copy on purpose: UpdateProp can make Update rebuild fJsonA, and a reference into it would be
  // left dangling.
  const TJSONValue row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  const P prop = PropOf(row, aField);
  const int kind = J::GetInt(row, "Kind");
  const int type = J::GetInt(row, "Type");
  (*fJsonV)[aMember] = aValue;

  std::unique_ptr<TJSONValue> result;
  // Set while the document applies the value, so that Update can tell a notice caused by this edit
  // from a new selection and keep the typed field open.
  fCommitting = true;
  fCommitError.clear();
  try {
    result = fBaseLab->UpdateProp(prop, kind, type, aPos, *fJsonV);
  } catch (const EZORError& e) {
    fCommitting = false;
    // Kept beside the signal because the memo dialog reads it after Commit to decide whether it
    // may close.
    fCommitError = e.Message();
    FillRows(false);
    emit EditFailed(e.Message());
    return std::nullopt;
  }
  fCommitting = false;
  // Two kinds of refusal: no answer at all, or an answer without the member sent. Answered reports
  // either one; the second test stops here in the latter case.
  if (!Answered(result.get(), row, aField, aMember) || !result->contains(aMember)) {
    update();
    return std::nullopt;
  }
  // The document rebuilt the rows while it applied the edit (noItemsEdited); the
  // row is taken again by its index.
  if (aRow < fNumRows) {
    TJSONValue& now = (*fJsonA)[static_cast<std::size_t>(aRow)];
    // After the rebuild the same index may hold a different row. Comparing "Kind" and "Type" keeps
    // the answered value from being written into it.
    if (J::GetInt(now, "Kind") == kind && J::GetInt(now, "Type") == type) now[aValueKey] = (*result)[aMember];
  }
  if (aLinks) ApplyLinks(*result);
  update();
  return (*result)[aMember];
}

// Sends a field's value to its own position and stores the answer under its "Value" key, linked
// fields included. True means that the document took the value.
bool TKVNBaseInspector::Commit(int aRow, int aField, const char* aMember, const TJSONValue& aValue)
{
  if (!fBaseLab || aRow < 0 || aRow >= fNumRows) return false;
  const int pos = J::GetInt((*fJsonA)[static_cast<std::size_t>(aRow)], Key("P", aField));
  return Send(aRow, aField, pos, aMember, aValue, Key("Value", aField), true).has_value();
}

// The two directions are told apart by position, 1 for horizontal and 2 for vertical, and are kept
// as "Value1" and "Value2" of the row, whatever number the field has. aIndex is 0, 1 or 2 for the
// button within its group.
bool TKVNBaseInspector::CommitAlign(int aRow, int aField, bool aVertical, int aIndex)
{
  return Send(aRow, aField, aVertical ? 2 : 1, "int", aIndex, aVertical ? "Value2" : "Value1", false).has_value();
}

// True says only that the document answered, not that it accepted: an answer lacking the member is
// reported here and still gives true, so Send checks the member itself.
bool TKVNBaseInspector::Answered(const TJSONValue* aResult, const TJSONValue& aRow, int aField, const char* aMember)
{
  if (!aResult) {
    // Nothing was applied: show what the items hold.
    FillRows(false);
    Refused(aRow, aField, tr("the document cannot be edited."));
    return false;
  }
  if (!aResult->contains(aMember)) Refused(aRow, aField, tr("no selected item takes this value."));
  return true;
}

void TKVNBaseInspector::Refused(const TJSONValue& aRow, int aField, const QString& aWhy)
{
  const QString name = J::GetString(aRow, Key("Name", aField));
  // With a caption "Width" the text reads "Width: no selected item takes this value."; without one
  // its first letter is raised: "No selected item takes this value."
  emit EditFailed(name.isEmpty() ? aWhy.left(1).toUpper() + aWhy.mid(1) : name + QStringLiteral(": ") + aWhy);
}

// ------------------------------------------------------------ field editors

void TKVNBaseInspector::OpenFieldEditor(int aRow, int aField)
{
  if (!fBaseLab || aRow < 0 || aRow >= fNumRows) return;
  // Copied because the dialogs below run their own event loop and Commit rebuilds the rows, either
  // of which can replace the array while this row is still in use.
  const TJSONValue row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  if (aField < 1 || aField > J::GetInt(row, "N")) return;
  const std::string vk = Key("Value", aField);
  switch (PropOf(row, aField)) {
    case P::ipColor: {
      TfSelColor dialog(window());
      dialog.Ini(QString(), static_cast<TAlphaColor>(J::GetInt64(row, vk)));
      if (dialog.exec() != QDialog::Accepted) return;
      const auto argb = static_cast<std::int64_t>(dialog.SelColor());
      // The index is tested again, since the rows may have become fewer while the dialog was open.
      // The cell gets the new colour before the document is asked.
      if (aRow < fNumRows) (*fJsonA)[static_cast<std::size_t>(aRow)][vk] = argb;
      Commit(aRow, aField, "i64", argb);
      break;
    }
    case P::ipBool: Commit(aRow, aField, "bol", !J::GetBool(row, vk)); break;
    case P::ipImage: {
      QString file;
      // ClickField sets fImgMap from the button that was hit: the map button or the file button.
      if (fImgMap) {
        // A map picture of the item's size, composed in the map dialog.
        auto* label = dynamic_cast<TKorvaneFMX*>(fBaseLab);
        if (label == nullptr) return;
        file = kvnmap::SelectMapForItem(*label);
      } else {
        file = AskImageFile();
      }
      if (!file.isEmpty()) Commit(aRow, aField, "txt", file.toStdString());
      break;
    }
    case P::ipList: BeginEdit(aRow, aField); break;
    case P::ipMemo: {
      TfMem dialog(window());
      dialog.Ini(J::GetString(row, vk), dynamic_cast<TKVNBaseRichText*>(fBaseLab->Select()) != nullptr);
      // The text is sent while the dialog is open: a text the items refuse
      // (a die notation that does not parse) changes nothing, the reason is
      // shown over the dialog, and the dialog stays open on what was typed,
      // to be put right or cancelled.
      dialog.SetTake([&](const QString& aText) {
        Commit(aRow, aField, "txt", aText.toStdString());
        // Send clears the message before each attempt, so an empty one means that this attempt
        // raised no error.
        if (fCommitError.isEmpty()) return true;
        QMessageBox::warning(&dialog, dialog.windowTitle(), fCommitError);
        return false;
      });
      dialog.exec();
      break;
    }
    case P::ipTable:
    case P::ipPolyText:
      // The dialog of the selected table or poly-text writes the item itself,
      // as one undo step.
      itemdlg::EditSelectedItem(*fBaseLab, window());
      FillRows(false);
      break;
    default: break;
  }
}

QString TKVNBaseInspector::AskImageFile()
{
  QFileDialog dialog(window(), tr("Picture"), fBaseLab->OpenImgFolder(), dlg::ImageFileFilter());
  dialog.setObjectName(QStringLiteral("ImageFileDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Cancelling gives an empty name, which OpenFieldEditor takes as no change.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

// Opens a field for typing in place, or its drop-down for a list. The row must be whole on screen,
// because the editor is drawn at the row's position; kinds that are edited by button or dialog are
// left alone.
void TKVNBaseInspector::BeginEdit(int aRow, int aField)
{
  if (!fBaseLab || aRow < 0 || aRow >= fNumRows) return;
  const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  if (aField < 1 || aField > J::GetInt(row, "N")) return;
  const P prop = PropOf(row, aField);
  if (prop == P::ipList) {
    EndEditing();
    OpenList(aRow, aField);
    return;
  }
  const double top = RowTop(aRow);
  if (top < 0) return;
  const std::string vk = Key("Value", aField);
  // A row without "M" or "X" sets no lower or upper limit; the largest double stands in for it, so
  // the number editor always gets a range.
  const auto limit = [&](const char* aKey, double aNone) {
    return J::Has(row, Key(aKey, aField)) ? J::GetFloat(row, Key(aKey, aField)) : aNone;
  };
  constexpr double kNoLimit = std::numeric_limits<double>::max();
  switch (prop) {
    case P::ipText: fTyping.BeginText(J::GetString(row, vk), IsInspectorTextChar, nullptr); break;
    case P::ipCode: {
      // A code takes what its symbology can encode, typed, pasted or by code.
      TKVNInspectorTyping::TCharFilter accept = IsInspectorTextChar;
      if (auto* code = dynamic_cast<IZORBarcode*>(fBaseLab->Select())) {
        const TZORBarType type = code->GetCodeType();
        accept = [type](char32_t c) { return IsInspectorCodeChar(type, c); };
      }
      fTyping.BeginText(J::GetString(row, vk), accept, accept);
      break;
    }
    case P::ipFloat:
      fTyping.BeginNumber(TZORInputType::intFloat, J::GetFloat(row, vk), J::GetString(row, Key("FE", aField)),
                          J::GetFloat(row, Key("I", aField)), limit("M", -kNoLimit), limit("X", kNoLimit));
      break;
    case P::ipInt:
    case P::ipAlpha:
      // Whole numbers use the same number editor with a step of 1. Only ipAlpha brings an edit
      // format of its own.
      fTyping.BeginNumber(TZORInputType::intInt, static_cast<double>(J::GetInt64(row, vk)),
                          prop == P::ipAlpha ? J::GetString(row, Key("FE", aField)) : QString(), 1,
                          limit("M", -kNoLimit), limit("X", kNoLimit));
      break;
    default: return;
  }
  TDataEdit& e = fTyping.State();
  const int c = J::GetInt(row, Key("C", aField));
  // The rectangle is stored in widget coordinates for the present scroll position and is not
  // worked out again, so whatever scrolls or resizes the rows has to close the editor.
  e.fX = static_cast<std::int32_t>(std::lround(InspectorValueLeft(c, prop, fSize24)));
  e.fY = J::GetInt(row, Key("TV", aField)) + static_cast<std::int32_t>(top);
  e.fW = static_cast<std::int32_t>(std::lround(InspectorValueWidth(c, prop, fSize24)));
  e.fH = static_cast<std::int32_t>(std::lround(InspectorValueHeight(prop, fDPIX)));
  e.fApos = aRow;
  e.fAnum = aField;
  *fEditOriginal = row.contains(vk) ? row[vk] : TJSONValue();
  // fEditUndoMark is where the editor's own step begins, fEditUndoTop the stack size after its
  // last value and fEditOpenMark the size when the field opened. With 5 steps recorded all three
  // are 5; after the first key that records something they are 5, 6 and 5.
  fEditUndoMark = fEditUndoTop = fEditOpenMark = fBaseLab->UndoStack().size();
  // Both marks of a changed document are remembered, so that Escape can leave it unmodified if it
  // was unmodified before.
  fEditWasModified = fBaseLab->Modified();
  fEditWasStateModified = fBaseLab->States().Contains(TKorvaneState::lsModified);
  fEditSent = false;
  setFocus();
  update();
}

// Empty when no field is open, so callers test fTyping.Open() along with a hit.
QRect TKVNBaseInspector::EditorRect() const
{
  if (!fTyping.Open()) return {};
  const TDataEdit& e = fTyping.State();
  return QRect(e.fX, e.fY, e.fW, e.fH);
}

// Sends nothing, as each value was applied when it was typed. The timer is stopped first, or a
// held spin arrow would go on stepping after the field has closed.
void TKVNBaseInspector::EndEditing()
{
  if (fTimer) fTimer->stop();
  if (!fTyping.Open()) return;
  fTyping.Close();
  // The editor's values stand as its step, or came to nothing and gave
  // back what Redo held already: nothing is left aside.
  fEditRedo.clear();
  update();
}

void TKVNBaseInspector::RestoreEditMarks()
{
  fBaseLab->SetModified(fEditWasModified);
  if (!fEditWasStateModified) fBaseLab->ExcludeState(TKorvaneState::lsModified);
}

// Undoes the value last sent by the open field, so that the next one starts from the document as
// the field found it. False means that there was nothing of the editor's own to take back.
bool TKVNBaseInspector::TakeBackTyping()
{
  const std::size_t now = fBaseLab->UndoStack().size();
  // Reverting is right only while the top of the stack is still the editor's. With mark 5 and top
  // 6, a stack of 6 is reverted to 5; at 7 someone else has recorded a step, and at 5 the editor
  // has none.
  if (now != fEditUndoTop || now <= fEditUndoMark) return false;
  {
    // Part of the edit being typed: the field stays open through what the
    // items tell while they are put back.
    const QScopedValueRollback<bool> committing(fCommitting, true);
    fBaseLab->RevertUndoSince(fEditUndoMark);
  }
  fEditUndoTop = fEditUndoMark;
  // Nothing else recorded since the field opened: the document is as the
  // field found it, its marks and its redo stack too.
  if (fEditUndoMark == fEditOpenMark) {
    // Only for an unmoved mark: if another edit was recorded after the field opened, the document
    // really is modified, and the former redo steps no longer fit it.
    RestoreEditMarks();
    fBaseLab->PutBackRedo(std::exchange(fEditRedo, {}));
  }
  return true;
}

// Escape: puts back the value the field had when it opened, through the undo stack if the editor
// recorded a step, otherwise by sending the old value.
void TKVNBaseInspector::RevertEditing()
{
  if (!fTyping.Open()) return;
  const int row = fTyping.State().fApos;
  const int field = fTyping.State().fAnum;
  const TZORInputType type = fTyping.Type();
  // What the editor sent is one undo step: taken back whole, leaving
  // nothing to redo of it.
  const bool takenBack = fBaseLab && TakeBackTyping();
  // Must follow TakeBackTyping, which still needs fEditRedo; EndEditing clears it. Row, field and
  // type were read above because closing the editor ends their use.
  EndEditing();
  if (!fBaseLab) return;
  if (takenBack) {
    FillRows(false);
    return;
  }
  // Nothing recorded (a document that keeps no undo history): the old
  // value is sent back. Once all the editor sent is taken back, and nothing
  // else was recorded meanwhile, the document is as it was when the field
  // opened: its marks too. An editor that sent nothing leaves them alone.
  if (row < 0 || row >= fNumRows || fEditOriginal->is_null()) return;
  const TJSONValue& value = (*fJsonA)[static_cast<std::size_t>(row)][Key("Value", field)];
  if (value != *fEditOriginal)
    Commit(row, field, type == TZORInputType::intText ? "txt" : type == TZORInputType::intFloat ? "ext" : "int",
           *fEditOriginal);
  if (fEditSent && fBaseLab->UndoStack().size() == fEditOpenMark) RestoreEditMarks();
}

bool TKVNBaseInspector::Spinning() const { return fTimer && fTimer->isActive(); }

// Applies one change of the open field. With 5 steps on the undo stack, typing 1 and then 2 first
// records the value 1 as step 6, then takes that back and records 12 as step 6, so a single undo
// returns to the value before typing. tcNone changes nothing and only repaints, for instance after
// a caret move.
void TKVNBaseInspector::ApplyTyping(TTypingCommit aCommit)
{
  if (aCommit == TTypingCommit::tcNone || !fBaseLab) {
    update();
    return;
  }
  const int row = fTyping.State().fApos;
  const int field = fTyping.State().fAnum;
  fEditSent = true;
  // The crossings are looked for once, for the value applied, not also for
  // the document as taking back the value before left it.
  const TKVNBaseLabel::TCrossingsHold crossings(*fBaseLab);
  // And the grips are filled once, for the value applied.
  const TKVNBaseLabel::TGripsHold grips(*fBaseLab);
  // Every value is sent at once, so the item follows the typing, and each
  // is applied to the document as the field found it: the step of the
  // value before is taken back first, so that what the editor leaves is
  // one edit of its last value, or none when the items hold it already,
  // whatever the values on the way did. An edit recorded by another hand
  // since the last value stays, and the editor's step starts anew on it;
  // what Redo held went with that edit.
  if (fBaseLab->UndoStack().size() != fEditUndoTop) {
    fEditUndoMark = fBaseLab->UndoStack().size();
    fEditRedo.clear();
  } else {
    TakeBackTyping();
  }
  // What Redo gives back waits aside while the value is applied, and comes
  // back when the value records nothing.
  TKVNCmdStack redo = fBaseLab->TakeRedo();
  // Runs after success and failure alike. If nothing was recorded, the redo steps go straight
  // back; if something was, they wait in fEditRedo for as long as the field is open, in case the
  // typing is taken back.
  const auto settle = [&] {
    if (fBaseLab->UndoStack().size() <= fEditUndoMark)
      fBaseLab->PutBackRedo(std::move(redo));
    else if (fTyping.Open())
      fEditRedo = std::move(redo);
    // A single value may have recorded several steps, which are joined into one. The top is read
    // afterwards, because the next value and Escape compare the stack size with it.
    fBaseLab->JoinUndoSince(fEditUndoMark);
    fEditUndoTop = fBaseLab->UndoStack().size();
  };
  try {
    switch (aCommit) {
      case TTypingCommit::tcNone: break;
      case TTypingCommit::tcText: Commit(row, field, "txt", fTyping.Text().toStdString()); break;
      case TTypingCommit::tcTyped:
      case TTypingCommit::tcNumber: {
        if (row < 0 || row >= fNumRows) break;
        const int pos = J::GetInt((*fJsonA)[static_cast<std::size_t>(row)], Key("P", field));
        const std::string vk = Key("Value", field);
        std::optional<TJSONValue> stored;
        if (fTyping.Type() == TZORInputType::intFloat)
          stored = Send(row, field, pos, "ext", fTyping.Number(), vk, true);
        else
          stored = Send(row, field, pos, "int", static_cast<std::int64_t>(std::llround(fTyping.Number())), vk, true);
        // The editor is told the number the document stored, since that may differ from the one
        // typed, and whether it came from typing or from a step.
        if (stored && stored->is_number())
          fTyping.NumberStored(stored->get<double>(), aCommit == TTypingCommit::tcTyped);
        break;
      }
    }
  } catch (...) {
    // Without this the redo steps set aside would be lost with the exception and the marks would
    // no longer match the stack.
    settle();
    throw;
  }
  settle();
  update();
}

// Starts only the repetition, one step every 100 milliseconds; ClickField has made the first step
// already. Releasing the mouse, a new press or closing the field stops it.
void TKVNBaseInspector::StartSpin(bool aUp)
{
  fTimer->stop();
  fTypeTimer = aUp ? TTimerType::ttNumUp : TTimerType::ttNumDown;
  fTimer->setInterval(100);
  fTimer->start();
}

void TKVNBaseInspector::SpinTimer()
{
  // The field may have closed, or another kind opened, between two ticks.
  if (!fTyping.IsNumber()) {
    fTimer->stop();
    return;
  }
  ApplyTyping(fTypeTimer == TTimerType::ttNumUp ? fTyping.StepUp() : fTyping.StepDown());
}

// ------------------------------------------------------------ drop-down lists

QStringList TKVNBaseInspector::ListEntries(int aList, const QString& aValue, bool& aByText) const
{
  using L = TZOListProp;
  QStringList list;
  // aByText tells how a choice is stored: true when the value is the entry's text, as for fonts
  // and data fields, false when it is the entry's index, as for layers and dimension styles.
  aByText = false;
  // An unknown list number gives no entries, and OpenList then shows no drop-down.
  if (aList < 0 || aList > Ord(L::lpBoxStyle)) return list;
  const auto kind = static_cast<L>(aList);
  switch (kind) {
    case L::lpLayer: fBaseLab->GetLayersNames(list); break;
    case L::lpDimStyle: fBaseLab->GetDimStylesNames(list); break;
    case L::lpFont:
      aByText = true;
      // The program around the inspector may supply its own font list; without a handler the
      // families installed on the system are offered.
      if (fBaseLab->OnGetFontListEvent())
        fBaseLab->OnGetFontListEvent()(fBaseLab, list);
      else
        list = QFontDatabase::families();
      break;
    case L::lpField: aByText = true; fBaseLab->GetDataFields(list, aValue, true, false, false, false); break;
    case L::lpFieldImg: aByText = true; fBaseLab->GetImgFields(list, aValue, true); break;
    case L::lpFieldInt: aByText = true; fBaseLab->GetIntFields(list, aValue, true, true); break;
    case L::lpFieldNum: aByText = true; fBaseLab->GetNumFields(list, aValue, true, true); break;
    case L::lpFieldTxt: aByText = true; fBaseLab->GetTxtFields(list, aValue, true); break;
    case L::lpMasterDetail: aByText = true; fBaseLab->GetDataDetails(list, aValue, true); break;
    case L::lpDetail: aByText = true; fBaseLab->GetDetails(list, false); break;
    default: FillListProp(kind, list); break;
  }
  return list;
}

void TKVNBaseInspector::OpenList(int aRow, int aField)
{
  const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  bool byText = false;
  const QString current = J::GetString(row, Key("Value", aField));
  const QStringList entries = ListEntries(J::GetInt(row, Key("List", aField)), current, byText);
  fComboList->hide();
  if (entries.isEmpty()) return;
  // One combo box serves all the rows, so the field it was opened for is remembered here for
  // ListChosen, and the way of storing in the "byText" property below.
  fEditRow = aRow;
  fEditField = aField;
  const QSignalBlocker block(fComboList);
  fComboList->clear();
  fComboList->addItems(entries);
  fComboList->setProperty("byText", byText);
  // A text that is no longer among the entries gives index -1, so the list opens with nothing
  // selected.
  fComboList->setCurrentIndex(byText ? static_cast<int>(entries.indexOf(current))
                                     : J::GetInt(row, Key("Value", aField)));
  fComboList->setGeometry(ValueRect(aRow, aField).toAlignedRect());
  fComboList->show();
  fComboList->setFocus();
  fComboList->showPopup();
}

void TKVNBaseInspector::ListChosen(int aIndex)
{
  fComboList->hide();
  const int row = fEditRow;
  const int field = fEditField;
  // Row and field are copied and the row cleared before committing, because the commit rebuilds
  // the rows and UpdateRows looks at fEditRow.
  fEditRow = -1;
  if (row < 0 || row >= fNumRows || aIndex < 0) return;
  const TJSONValue& r = (*fJsonA)[static_cast<std::size_t>(row)];
  const std::string vk = Key("Value", field);
  // The entry already shown is sent again only to give it to every
  // selected item.
  const bool several = fBaseLab && fBaseLab->SelectionCount() > 1;
  if (fComboList->property("byText").toBool()) {
    const QString text = fComboList->itemText(aIndex);
    if (several || text != J::GetString(r, vk)) Commit(row, field, "txt", text.toStdString());
  } else if (several || aIndex != J::GetInt(r, vk)) {
    Commit(row, field, "int", aIndex);
  }
  setFocus();
}

// ------------------------------------------------------------ events

bool TKVNBaseInspector::event(QEvent* aEvent)
{
  // While a field is typed into, its keys are the editor's, not the
  // window's shortcuts (Backspace, arrows, Ctrl+V).
  if (aEvent->type() == QEvent::ShortcutOverride && fTyping.Open()) {
    auto* key = static_cast<QKeyEvent*>(aEvent);
    // Shift and the keypad flag are masked out, so capitals and keypad digits count as plain
    // typing. Ctrl counts only with V and A; other combinations such as Ctrl+Z stay with the
    // window's shortcuts.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool ctrl = mods == Qt::ControlModifier && (key->key() == Qt::Key_V || key->key() == Qt::Key_A);
    const int k = key->key();
    const bool editing = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down ||
                         k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_Delete || k == Qt::Key_Escape;
    if (ctrl || (mods == Qt::NoModifier && (!key->text().isEmpty() || editing))) {
      // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead of
      // triggering a shortcut.
      aEvent->accept();
      return true;
    }
  }
  return QWidget::event(aEvent);
}

// The editor is closed before the rows are counted anew, because its rectangle belongs to the old
// layout.
void TKVNBaseInspector::resizeEvent(QResizeEvent* aEvent)
{
  QWidget::resizeEvent(aEvent);
  EndEditing();
  UpdateRows(false);
}

// Acts on a click in a field and answers whether it was used up; on false mousePressEvent tries
// the next field of the row, as with a click on an image's file name instead of its buttons.
bool TKVNBaseInspector::ClickField(int aRow, int aField, const QPoint& aPos)
{
  const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  const P prop = PropOf(row, aField);
  switch (prop) {
    case P::ipColor:
    case P::ipBool:
    case P::ipList:
    case P::ipMemo:
    case P::ipTable:
    case P::ipPolyText:
      EndEditing();
      OpenFieldEditor(aRow, aField);
      return true;
    case P::ipImage: {
      const bool map = fOptions.Contains(TZOInspectorOption::ioSelMapImage);
      const int button = Px(22) + Px(2);
      // Each button takes 24 pixels at the right edge. In a width of 240 with maps offered, x up
      // to 192 is no button, 193 to 216 is the map button and anything beyond is the file button.
      const int f = width() - button - (map ? button : 0);
      if (aPos.x() <= f) return false;
      fImgMap = map && aPos.x() <= f + button;
      EndEditing();
      OpenFieldEditor(aRow, aField);
      return true;
    }
    case P::ipAlignHorz:
    case P::ipAlignHorzVert: {
      const auto buttons = AlignButtonRects(aRow, aField);
      for (std::size_t k = 0; k < buttons.size(); ++k) {
        if (!buttons[k].contains(aPos)) continue;
        EndEditing();
        // AlignButtons lists the horizontal buttons first, then the vertical ones: button 4 is
        // vertical with index 4 % 3 = 1. A row with only horizontal alignment has three buttons
        // and never gets that far.
        const bool vertical = k >= 3;
        const int index = static_cast<int>(k % 3);
        if (index != J::GetInt(row, vertical ? "Value2" : "Value1")) CommitAlign(aRow, aField, vertical, index);
        return true;
      }
      return false;
    }
    case P::ipText:
    case P::ipFloat:
    case P::ipInt:
    case P::ipAlpha:
    case P::ipCode: {
      const QRect box = EditorRect();
      if (fTyping.Open() && aPos.x() >= box.left() && aPos.x() <= box.left() + box.width() &&
          aPos.y() >= box.top() && aPos.y() <= box.top() + box.height()) {
        // The right end of a number editor holds the spin arrows.
        if (fTyping.IsNumber() && aPos.x() >= box.left() + box.width() - 12) {
          // The upper half of the arrow zone, which is 12 pixels wide, counts up and the lower
          // half down. The first step is made at once and StartSpin repeats it while the button is
          // held.
          const bool up = aPos.y() < box.top() + box.height() / 2;
          ApplyTyping(up ? fTyping.StepUp() : fTyping.StepDown());
          StartSpin(up);
        }
        return true;
      }
      // The earlier editor is closed explicitly, because BeginEdit does not do it for typed fields
      // and the redo steps kept for the old field would carry over to the new one.
      EndEditing();
      BeginEdit(aRow, aField);
      return true;
    }
    default: return false;
  }
}

void TKVNBaseInspector::mousePressEvent(QMouseEvent* aEvent)
{
  fTimer->stop();
  if (!fBaseLab || fNumRows == 0 || !fBaseLab->Editable()) return;
  if (fComboList->isVisible()) fComboList->hide();
  // Comes before the test of the button, so any button gives the inspector the focus, though only
  // the left one acts on a field.
  setFocus();
  if (aEvent->button() != Qt::LeftButton) return;
  const QPoint pos = aEvent->position().toPoint();
  double top = 0;
  const int r = RowAt(pos.y(), top);
  if (r < 0) return;
  // A field whose own test fails passes the click to the next one.
  for (int i = 1; i <= J::GetInt((*fJsonA)[static_cast<std::size_t>(r)], "N"); ++i)
    if (FieldHit(r, i, top, pos, false) && ClickField(r, i, pos)) return;
}

bool TKVNBaseInspector::HoverField(int aRow, int aField, const QPoint& aPos) const
{
  const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  switch (PropOf(row, aField)) {
    case P::ipColor:
    case P::ipBool:
    case P::ipMemo:
    case P::ipTable:
    case P::ipPolyText:
    case P::ipAlignHorz:
    case P::ipAlignHorzVert: return true;
    // The file button, and the map button beside it when maps are offered.
    case P::ipImage:
      // In a width of 240 the hand appears right of x 216 for the file button alone, and right of
      // x 188 when the map button stands beside it.
      return aPos.x() > width() - (fOptions.Contains(TZOInspectorOption::ioSelMapImage) ? 2 * Px(22) + 4 * Px(2)
                                                                                          : Px(22) + Px(2));
    default: return false;
  }
}

void TKVNBaseInspector::mouseMoveEvent(QMouseEvent* aEvent)
{
  const QPoint pos = aEvent->position().toPoint();
  double top = 0;
  const int r = fBaseLab ? RowAt(pos.y(), top) : -1;
  for (int i = 1; r >= 0 && i <= J::GetInt((*fJsonA)[static_cast<std::size_t>(r)], "N"); ++i) {
    if (FieldHit(r, i, top, pos, true) && HoverField(r, i, pos)) {
      setCursor(Qt::PointingHandCursor);
      return;
    }
  }
  setCursor(Qt::ArrowCursor);
}

void TKVNBaseInspector::mouseReleaseEvent(QMouseEvent* aEvent)
{
  fTimer->stop();
  QWidget::mouseReleaseEvent(aEvent);
}

void TKVNBaseInspector::mouseDoubleClickEvent(QMouseEvent* aEvent)
{
  const QPoint pos = aEvent->position().toPoint();
  const QRect box = EditorRect();
  // A double click in an open editor selects its text; on the spin arrows
  // it is a second step.
  if (fTyping.Open() && box.contains(pos) &&
      !(fTyping.IsNumber() && pos.x() >= box.left() + box.width() - 12)) {
    fTyping.SelectAll();
    update();
    return;
  }
  // Qt sends a double click in place of the second press, so it is handled as a press; otherwise
  // every second of several quick clicks on a check box or spin arrow would be lost.
  mousePressEvent(aEvent);
}

void TKVNBaseInspector::keyPressEvent(QKeyEvent* aEvent)
{
  if (!fTyping.Open()) {
    // With no field open the key is left to the base class, which lets it pass on to the parent
    // widget.
    QWidget::keyPressEvent(aEvent);
    return;
  }
  const int key = aEvent->key();
  const Qt::KeyboardModifiers mods = aEvent->modifiers();
  // The key itself is tested too, since the modifiers of the event that presses Alt need not
  // contain Alt yet.
  const bool alt = (mods & Qt::AltModifier) || key == Qt::Key_Alt;
  TTypingCommit commit = TTypingCommit::tcNone;
  if (key == Qt::Key_A && (mods & ~Qt::KeypadModifier) == Qt::ControlModifier) {
    fTyping.SelectAll();
    update();
    aEvent->accept();
    return;
  }
  // Keys that only move the caret leave commit at tcNone, so the ApplyTyping at the end merely
  // repaints. Typed characters are applied one by one inside the default case, so there too the
  // final call has nothing left to send.
  switch (key) {
    case Qt::Key_Backspace: commit = fTyping.Backspace(); break;
    case Qt::Key_Delete: commit = fTyping.Delete(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The value is committed already: Enter only closes the editor.
      EndEditing();
      return;
    case Qt::Key_Escape:
      RevertEditing();
      return;
    case Qt::Key_Home: fTyping.Home(); break;
    case Qt::Key_End: fTyping.End(); break;
    case Qt::Key_Left: fTyping.Left(); break;
    case Qt::Key_Right: fTyping.Right(); break;
    case Qt::Key_Up: commit = fTyping.StepUp(); break;
    case Qt::Key_Down: commit = fTyping.StepDown(); break;
    default:
      if (alt) break;
      if ((mods & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
        // Split into whole code points, so a character outside the 16-bit range reaches the editor
        // as one and not as two surrogate halves.
        for (const char32_t c : aEvent->text().toUcs4()) {
          const TTypingCommit r = fTyping.TypeChar(c);
          if (r != TTypingCommit::tcNone) ApplyTyping(r);
        }
      }
      break;
  }
  // Pasting and character codes are for text and code fields only.
  if (!fTyping.IsNumber()) {
    if (key == Qt::Key_V && (mods & ~Qt::KeypadModifier) == Qt::ControlModifier) {
      if (const QClipboard* clip = QGuiApplication::clipboard(); clip && !clip->text().isEmpty())
        commit = fTyping.Paste(clip->text());
    } else if (alt) {
      // Character codes: Alt held, the digits on the numeric keypad.
      if (!fTyping.AltCodeRunning()) fTyping.AltHeld();
      if ((mods & Qt::KeypadModifier) && key >= Qt::Key_0 && key <= Qt::Key_9) fTyping.AltDigit(key - Qt::Key_0);
    }
  }
  ApplyTyping(commit);
  aEvent->accept();
}

void TKVNBaseInspector::keyReleaseEvent(QKeyEvent* aEvent)
{
  // Besides the release of Alt itself, any key released while Alt is no longer down ends the code,
  // so it does not stay open if the release of Alt went elsewhere.
  if (fTyping.Open() && fTyping.AltCodeRunning() &&
      (aEvent->key() == Qt::Key_Alt || !(aEvent->modifiers() & Qt::AltModifier))) {
    ApplyTyping(fTyping.AltReleased());
    aEvent->accept();
    return;
  }
  QWidget::keyReleaseEvent(aEvent);
}

void TKVNBaseInspector::focusOutEvent(QFocusEvent* aEvent)
{
  // Leaving the inspector (Tab, a click elsewhere) closes the editor, its
  // value committed; a pop-up or another window only borrows the focus.
  if (aEvent->reason() != Qt::PopupFocusReason && aEvent->reason() != Qt::ActiveWindowFocusReason) EndEditing();
  QWidget::focusOutEvent(aEvent);
}

void TKVNBaseInspector::wheelEvent(QWheelEvent* aEvent)
{
  if (!ScrollBarShown()) return;
  // Qt counts 120 for a usual notch of the wheel, so one notch moves one row; turning away from
  // the user is positive and goes towards the first row.
  const int steps = aEvent->angleDelta().y() / 120;
  if (steps != 0) {
    EndEditing();
    SetTopIndex(fTopIndex - steps);
  }
  aEvent->accept();
}

// ------------------------------------------------------------ painting

void TKVNBaseInspector::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  PaintRows(painter);
}

// The rectangles for painting and for clicks, so a button is hit exactly where it is drawn. The
// order is left, centre, right, followed by the vertical three when the field has them.
std::vector<QRectF> TKVNBaseInspector::AlignButtons(const TJSONValue& aRow, int aField, double aRowTop) const
{
  std::vector<QRectF> rects;
  const double w = Px(22);
  const double h = Px(20);
  const double t = J::GetInt(aRow, Key("T", aField)) + aRowTop;
  if (PropOf(aRow, aField) == P::ipAlignHorz) {
    // 174 is the width of 240 less three buttons of 22, shared among four gaps. With fRightGap 4
    // the gap is 170 / 4 = 42 in whole numbers, which puts the buttons at 42, 106 and 170.
    const double o = Px((174 - fRightGap) / 4);
    for (int k = 0; k < 3; ++k) rects.emplace_back(o + k * (w + o), t + 2, w, h);
  } else {
    // 108 is 240 less six buttons, shared among eight gaps, two of which lie between the groups.
    // With fRightGap 4 the gap is 13: the first group stands at 13, 48 and 83, the second at 131,
    // 166 and 201.
    const double o = Px((108 - fRightGap) / 8);
    for (int k = 0; k < 3; ++k) rects.emplace_back(o + k * (w + o), t, w, h);
    for (int k = 0; k < 3; ++k) rects.emplace_back(5 * o + 3 * w + k * (w + o), t, w, h);
  }
  return rects;
}

void TKVNBaseInspector::PaintRows(QPainter& aPainter)
{
  aPainter.fillRect(rect(), Argb(fBackColor));
  if (!fBaseLab || fJsonA->empty()) {
    if (fComboList->isVisible()) fComboList->hide();
    return;
  }
  aPainter.setRenderHint(QPainter::Antialiasing, false);
  double posy = 0;
  for (int r = fTopIndex; r < fNumRows; ++r) {
    const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(r)];
    const double h = J::GetInt(row, "H");
    // A row that does not fit whole is not drawn, the same rule as in RowTop and RowAt, so no row
    // is visible without being clickable or the reverse.
    if (posy + h > height()) break;
    for (int i = 1; i <= J::GetInt(row, "N"); ++i) {
      const QRectF cap = CaptionCell(row, i, posy);
      if (!cap.isEmpty()) {
        const QString caption = J::GetString(row, Key("Name", i));
        const bool left = J::GetInt(row, Key("AT", i)) == 0;
        aPainter.setFont(CaptionFontFor(caption, cap.width()));
        aPainter.setPen(Argb(fTitleColor));
        aPainter.drawText(cap, (left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter | Qt::TextSingleLine,
                          caption);
      }
      aPainter.setFont(font());
      PaintValue(aPainter, row, i, posy);
    }
    aPainter.setPen(QPen(Argb(kLineColor), 1));
    // The separator lies inside the row, two pixels above its lower edge; the half pixel puts it
    // on the centre of a pixel row.
    const double y = posy + h - 2 + 0.5;
    aPainter.drawLine(QPointF(2, y), QPointF(width() - 2, y));
    posy += h;
  }
  // Painted last, because the editor covers the cell's value, which was drawn with the rows.
  if (fTyping.Open()) PaintEditor(aPainter);
}

void TKVNBaseInspector::PaintEditor(QPainter& aPainter)
{
  const QRect box = EditorRect();
  const bool selected = fTyping.Selected();
  aPainter.save();
  aPainter.setClipRect(box);
  // The selection colour may be see-through: the cell's own text must not
  // show under it.
  aPainter.fillRect(box, Argb(fEditColor));
  if (selected) aPainter.fillRect(box, Argb(fSelColor));
  QFont f(QStringLiteral("Verdana"));
  f.setPointSize(9);
  aPainter.setFont(f);
  aPainter.setPen(Argb(selected ? fSelTextColor : fValueColor));
  const QRectF inner = QRectF(box).adjusted(2, 2, -2, -2);
  aPainter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fTyping.Text());
  // The caret, after the characters before it.
  const double x = box.left() + 3 + QFontMetricsF(f).horizontalAdvance(fTyping.Text().left(fTyping.Caret()));
  aPainter.setPen(QPen(QColor(0xFF, 0, 0), 1));
  aPainter.drawLine(QPointF(x + 0.5, box.top() + 2), QPointF(x + 0.5, box.bottom() - 1));
  if (fTyping.IsNumber()) {
    // The spin arrows at the right end.
    const int h = box.height();
    const int w = box.width();
    const QPointF o = box.topLeft();
    // For a box 20 high at 96 dpi the tip is at (w - 5, 2) and the base runs from w - 10 to w - 2
    // at height 8; the lower arrow mirrors it. Both lie within the 12 pixels that ClickField takes
    // as the arrows.
    const QPolygonF up({o + QPointF(w - Px(h / 4), 2), o + QPointF(w - 2, h / 2 - 2), o + QPointF(w - Px(h / 2), h / 2 - 2)});
    const QPolygonF down(
        {o + QPointF(w - Px(h / 4), h - 2), o + QPointF(w - 2, h / 2 + 2), o + QPointF(w - Px(h / 2), h / 2 + 2)});
    aPainter.setRenderHint(QPainter::Antialiasing, true);
    aPainter.setPen(Qt::NoPen);
    aPainter.setBrush(Argb(fArrowColor));
    aPainter.drawPolygon(up);
    aPainter.drawPolygon(down);
  }
  aPainter.restore();
}

void TKVNBaseInspector::PaintValue(QPainter& aPainter, const TJSONValue& aRow, int aField, double aRowTop)
{
  const P prop = PropOf(aRow, aField);
  const int c = J::GetInt(aRow, Key("C", aField));
  QRectF cell(InspectorValueLeft(c, prop, fSize24), J::GetInt(aRow, Key("TV", aField)) + aRowTop,
              InspectorValueWidth(c, prop, fSize24), InspectorValueHeight(prop, fDPIX));
  const std::string vk = Key("Value", aField);
  const QColor valueColor = Argb(fValueColor);
  // Captures cell by reference, so a branch that narrows the cell must do so before it draws the
  // text.
  auto text = [&](const QString& aText, Qt::Alignment aAlign) {
    aPainter.setPen(valueColor);
    aPainter.drawText(cell, aAlign | Qt::AlignVCenter | Qt::TextSingleLine, aText);
  };
  const double buttonTop = J::GetInt(aRow, Key("T", aField)) + aRowTop + 2;
  const QRectF dots(width() - Px(22) - Px(2), buttonTop, Px(22), Px(20));
  switch (prop) {
    case P::ipText:
    case P::ipCode: text(J::GetString(aRow, vk), Qt::AlignLeft); break;
    case P::ipFloat:
    case P::ipAlpha: text(FormatNumber(aRow, "F", aField), Qt::AlignHCenter); break;
    case P::ipInt: text(QString::number(J::GetInt64(aRow, vk)), Qt::AlignHCenter); break;
    case P::ipColor:
      aPainter.fillRect(cell, Argb(static_cast<TAlphaColor>(J::GetInt64(aRow, vk))));
      break;
    case P::ipBool: {
      aPainter.fillRect(cell, Argb(fBackColor));
      aPainter.setPen(QPen(Argb(fCheckBorder), 1));
      aPainter.drawRect(cell);
      if (J::GetBool(aRow, vk)) {
        aPainter.setPen(QPen(Argb(fCheckLine), 2));
        const QPointF mid(cell.left() + 6, cell.bottom() - 2);
        aPainter.drawLine(QPointF(cell.left() + 2, cell.top() + 10), mid);
        aPainter.drawLine(mid, QPointF(cell.right() - 6, cell.top() + 2));
      }
      break;
    }
    case P::ipImage: {
      aPainter.fillRect(cell, Argb(fBackColor));
      const double narrow = (Px(22) + Px(2)) * (fOptions.Contains(TZOInspectorOption::ioSelMapImage) ? 2 : 1);
      // Makes room for one or two buttons, so that a long file name ends before them and is not
      // drawn underneath.
      cell.setWidth(std::max(0.0, cell.width() - narrow));
      text(J::GetString(aRow, vk), Qt::AlignLeft);
      if (fOptions.Contains(TZOInspectorOption::ioSelMapImage))
        DrawTextButton(aPainter, QStringLiteral("M"), true,
                       QRectF(width() - 2 * Px(22) - 4 * Px(2), buttonTop, Px(22), Px(20)));
      DrawTextButton(aPainter, QStringLiteral("..."), true, dots);
      break;
    }
    case P::ipMemo:
      aPainter.fillRect(cell, Argb(fBackColor));
      text(J::GetString(aRow, vk), Qt::AlignLeft);
      DrawTextButton(aPainter, QStringLiteral("..."), true, dots);
      break;
    case P::ipTable:
    case P::ipPolyText:
      aPainter.fillRect(cell, Argb(fBackColor));
      DrawTextButton(aPainter, QStringLiteral("..."), true, dots);
      break;
    case P::ipAlignHorz:
    case P::ipAlignHorzVert: {
      const auto buttons = AlignButtons(aRow, aField, aRowTop);
      const int h = J::GetInt(aRow, "Value1");
      const int v = J::GetInt(aRow, "Value2");
      for (std::size_t k = 0; k < buttons.size(); ++k) {
        const bool horizontal = k < 3;
        DrawAlignButton(aPainter, static_cast<int>(k % 3), static_cast<int>(k % 3) == (horizontal ? h : v),
                        horizontal, buttons[k]);
      }
      break;
    }
    case P::ipList: {
      using L = TZOListProp;
      const int list = J::GetInt(aRow, Key("List", aField));
      if (list < 0 || list > Ord(L::lpBoxStyle)) break;
      const auto kind = static_cast<L>(list);
      switch (kind) {
        case L::lpLayer:
          // The stored value counts from 0 while GetLayer counts from 1: value 0 shows the first
          // layer. An index without a layer draws nothing, and dimension styles work the same way.
          if (const TKVNLayer* layer = fBaseLab->GetLayer(J::GetInt(aRow, vk) + 1)) text(layer->Name(), Qt::AlignLeft);
          break;
        case L::lpDimStyle:
          if (const TKVNDimStyle* s = fBaseLab->GetDimStyle(J::GetInt(aRow, vk) + 1)) text(s->Name(), Qt::AlignLeft);
          break;
        case L::lpFont:
        case L::lpDetail:
        case L::lpField:
        case L::lpFieldImg:
        case L::lpFieldInt:
        case L::lpFieldNum:
        case L::lpFieldTxt:
        case L::lpMasterDetail: text(J::GetString(aRow, vk), Qt::AlignLeft); break;
        // A line ending is shown as a small picture, not as text, in a box with the left edge and
        // size of a check box.
        case L::lpTerm: {
          const P boolKind = P::ipBool;
          const QRectF box(InspectorValueLeft(c, boolKind, fSize24), cell.top(), InspectorValueWidth(c, boolKind, fSize24),
                           InspectorValueHeight(boolKind, fDPIX));
          PaintTerminator(aPainter, box, J::GetInt(aRow, vk));
          break;
        }
        default: text(ListPropItemText(kind, J::GetInt(aRow, vk)), Qt::AlignLeft); break;
      }
      break;
    }
    case P::ipRank: break;
  }
}

void TKVNBaseInspector::PaintTerminator(QPainter& aPainter, const QRectF& aCell, int aType)
{
  using T = TZORTermType;
  // Relies on the order of the enumeration, with ttNone before the drawable shapes and ttCross as
  // the last; anything outside draws nothing.
  if (aType <= Ord(T::ttNone) || aType > Ord(T::ttCross)) return;
  // The shape is a square 4 pixels smaller than the cell's height, centred across the cell: a cell
  // 18 high gives a side of 14 starting 2 pixels below the top.
  const double s = aCell.height() - 4;
  const double cx = aCell.center().x();
  const double top = aCell.top();
  const QRectF box(cx - s / 2, top + 2, s, s);
  aPainter.save();
  aPainter.setRenderHint(QPainter::Antialiasing, true);
  aPainter.setPen(QPen(Argb(fBaseLab->Settings()->TermColor()), 1));
  const QBrush fill(Argb(fBaseLab->Settings()->FillTermColor()));
  QPainterPath arrow;
  arrow.moveTo(cx, top + 2);
  arrow.lineTo(cx - s / 2, top + s);
  arrow.lineTo(cx + s / 2, top + s);
  arrow.closeSubpath();
  switch (static_cast<T>(aType)) {
    // The filled kind sets the brush and falls through to draw the same ellipse; without a brush
    // the painter draws the outline only.
    case T::ttFillCircle: aPainter.setBrush(fill); [[fallthrough]];
    case T::ttCircle: aPainter.drawEllipse(box); break;
    case T::ttArrow:
      aPainter.drawLine(QPointF(cx, top + 2), QPointF(cx - s / 2, top + s));
      aPainter.drawLine(QPointF(cx, top + 2), QPointF(cx + s / 2, top + s));
      break;
    case T::ttFillArrow: aPainter.fillPath(arrow, fill); aPainter.drawPath(arrow); break;
    case T::ttFillSquare: aPainter.fillRect(box, fill); [[fallthrough]];
    case T::ttSquare: aPainter.drawRect(box); break;
    case T::ttLeftDia: aPainter.drawLine(QPointF(cx - s / 2, top + 2), QPointF(cx + s / 2, top + s)); break;
    case T::ttRightDia: aPainter.drawLine(QPointF(cx + s / 2, top + 2), QPointF(cx - s / 2, top + s)); break;
    case T::ttCross:
      aPainter.drawLine(QPointF(cx - s / 2, top + 2), QPointF(cx + s / 2, top + s));
      aPainter.drawLine(QPointF(cx + s / 2, top + 2), QPointF(cx - s / 2, top + s));
      break;
    case T::ttRhombus:
    case T::ttFillRhombus: {
      QPainterPath rh;
      rh.moveTo(cx, top + 2);
      rh.lineTo(cx + s / 2, top + 2 + s / 2);
      rh.lineTo(cx, top + 2 + s);
      rh.lineTo(cx - s / 2, top + 2 + s / 2);
      rh.closeSubpath();
      // The fill comes first, so the outline in the terminator colour is drawn over its edge.
      if (static_cast<T>(aType) == T::ttFillRhombus) aPainter.fillPath(rh, fill);
      aPainter.drawPath(rh);
      break;
    }
    default: break;
  }
  aPainter.restore();
}

void TKVNBaseInspector::DrawTextButton(QPainter& aPainter, const QString& aCaption, bool aEnabled, const QRectF& aRect)
{
  aPainter.save();
  aPainter.setPen(QPen(Argb(kLineColor), 1));
  aPainter.setBrush(Argb(fButColor));
  aPainter.drawRect(aRect);
  // A button whose dialog is not part of the program yet is drawn greyed.
  aPainter.setPen(aEnabled ? Argb(fCapButColor) : palette().color(QPalette::Disabled, QPalette::ButtonText));
  aPainter.drawText(aRect, Qt::AlignCenter, aCaption);
  aPainter.restore();
}

// Draws the button's icon from line coordinates meant for a button of 22 by 20, scaled with Px.
// Saving and restoring the painter keeps pen and brush from reaching the next field.
void TKVNBaseInspector::DrawAlignButton(QPainter& aPainter, int aIndex, bool aSelected, bool aHorizontal,
                                        const QRectF& aRect)
{
  aPainter.save();
  aPainter.setPen(QPen(Argb(kLineColor), 1));
  // The alpha byte is forced to full, because the selection colour may be see-through: 0x40336699
  // is used as 0xFF336699.
  aPainter.setBrush(aSelected ? Argb(fSelButColor | 0xFF000000u) : Argb(fButColor));
  aPainter.drawRect(aRect);
  aPainter.setPen(QPen(Argb(aSelected ? fCapButPresColor : fCapButColor), 1));
  struct TL { int x1, y1, x2, y2; };
  // Each entry is x1, y1, x2, y2. The outer lines stay the same and only the middle one moves: 4
  // to 12 for left, 8 to 14 for centre, 10 to 18 for right.
  static const TL kHorz[3][3] = {{{4, 4, 18, 4}, {4, 10, 12, 10}, {4, 16, 18, 16}},
                                 {{4, 4, 18, 4}, {8, 10, 14, 10}, {4, 16, 18, 16}},
                                 {{4, 4, 18, 4}, {10, 10, 18, 10}, {4, 16, 18, 16}}};
  static const TL kVert[3][2] = {{{4, 4, 18, 4}, {4, 8, 18, 8}},
                                 {{4, 8, 18, 8}, {4, 12, 18, 12}},
                                 {{4, 12, 18, 12}, {4, 16, 18, 16}}};
  auto line = [&](const TL& l) {
    aPainter.drawLine(QPointF(aRect.left() + Px(l.x1), aRect.top() + Px(l.y1)),
                      QPointF(aRect.left() + Px(l.x2), aRect.top() + Px(l.y2)));
  };
  // Keeps the table access in range: an index of -1 draws as 0 and 5 as 2.
  const int i = std::clamp(aIndex, 0, 2);
  if (aHorizontal)
    for (const TL& l : kHorz[i]) line(l);
  else
    for (const TL& l : kVert[i]) line(l);
  aPainter.restore();
}
