#include "app/inspector.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/dim_style.h"
#include "document/layer.h"
#include "document/settings.h"
#include "foundation/display_lists.h"
#include "foundation/errors.h"
#include "foundation/format.h"
#include "foundation/json_utils.h"
#include "foundation/placement.h"

#include <nlohmann/json.hpp>

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontMetricsF>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using P = TZORInsProp;
using J = TJSONUtils;

constexpr int kWidth = 240;
constexpr TAlphaColor kLineColor = 0xFF808080;

QColor Argb(TAlphaColor aColor) { return QColor::fromRgba(aColor); }

std::string Key(const char* aName, int aField) { return std::string(aName) + std::to_string(aField); }

P PropOf(const TJSONValue& aRow, int aField)
{
  const int p = J::GetInt(aRow, Key("Prop", aField));
  return p >= 0 && p <= Ord(P::ipRank) ? static_cast<P>(p) : P::ipRank;
}

// The number a typed field holds: either decimal separator is taken (the
// key pad gives the locale's, documents are written with '.').
bool ParseNumber(QString aText, double& aValue)
{
  aText = aText.trimmed();
  aText.replace(QLatin1Char(','), QLatin1Char('.'));
  // A unit after the number ("12.50 mm") is allowed.
  const qsizetype blank = aText.indexOf(QLatin1Char(' '));
  if (blank > 0) aText.truncate(blank);
  bool ok = false;
  const double v = aText.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  aValue = v;
  return true;
}

// The document applies the edits of the base rows (Kind 1) only; the
// item-specific rows are shown until their edits are part of the program.
bool RowTakesEdits(const TJSONValue& aRow) { return J::GetInt(aRow, "Kind") == 1; }

// Captions are drawn in this pixel size unless one is too long for its line.
constexpr int kCaptionPixels = 11;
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

TKVNBaseInspector::TKVNBaseInspector(QWidget* aParent)
    : QWidget(aParent), fJsonA(std::make_unique<TJSONValue>(TJSONValue::array())),
      fJsonV(std::make_unique<TJSONValue>(TJSONValue::object()))
{
  for (int i = 0; i <= Ord(TZORInsTypeBase::iyBackBarcode); ++i)
    fInsTypesBase.Include(static_cast<TZORInsTypeBase>(i));
  for (int i = 0; i <= Ord(TZORInsType::iyPackage); ++i) fInsTypes.Include(static_cast<TZORInsType>(i));
  fInsTypes.Exclude(TZORInsType::iyDataImage);
  fInsTypes.Exclude(TZORInsType::iyNutriScore);
  fOptions = {TZOInspectorOption::ioEditTextOnCreate, TZOInspectorOption::ioMouseWheel};
  ResetValueObject();

  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedWidth(kWidth);
  resize(kWidth, kWidth);
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(11);
  setFont(f);

  fComboList = new QComboBox(this);
  fComboList->setVisible(false);
  connect(fComboList, &QComboBox::activated, this, [this](int aIndex) {
    fComboList->hide();
    const int row = fEditRow;
    const int field = fEditField;
    fEditRow = -1;
    if (row < 0 || aIndex < 0) return;
    if (fComboList->property("byText").toBool())
      Commit(row, field, "txt", fComboList->itemText(aIndex).toStdString());
    else
      Commit(row, field, "int", aIndex);
  });

  fScrollBar = new QScrollBar(Qt::Vertical, this);
  fScrollBar->setVisible(false);
  fScrollBarsize = fScrollBar->sizeHint().width();
  connect(fScrollBar, &QScrollBar::valueChanged, this, [this](int aValue) {
    fTopIndex = aValue;
    CloseEditor();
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

void TKVNBaseInspector::SetKorvane(TKVNBaseLabel* aValue)
{
  if (aValue == fBaseLab) return;
  CloseEditor();
  if (fBaseLab) fBaseLab->Detach(this);
  fBaseLab = aValue;
  if (fBaseLab) fBaseLab->Attach(this);
  FillRows(true);
}

void TKVNBaseInspector::DocumentDestroyed()
{
  CloseEditor();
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

bool TKVNBaseInspector::ScrollBarShown() const { return !fScrollBar->isHidden(); }

// ------------------------------------------------------------ observer

void TKVNBaseInspector::Update(TZONotice aCode, const TZOChangeValue& aValue)
{
  switch (aCode) {
    case TZONotice::noItemsEdited:
    case TZONotice::noTextEditStart: FillRows(false); break;
    case TZONotice::noSelection:
    case TZONotice::noItemFound:  // a search made the found item the selection
    case TZONotice::noDragEnded:
    case TZONotice::noTextSelected: FillRows(true); break;
    case TZONotice::noOpenRowEditor: {
      if (!fOptions.Contains(TZOInspectorOption::ioEditTextOnCreate) || !aValue.fBool) break;
      const int prop = static_cast<int>(aValue.fInt1 & 0xFF);
      for (std::size_t r = 0; r < fJsonA->size(); ++r) {
        const TJSONValue& row = (*fJsonA)[r];
        for (int i = 1; i <= J::GetInt(row, "N"); ++i) {
          if (J::GetInt(row, Key("Prop", i)) == prop && J::GetInt64(row, Key("P", i)) == aValue.fInt2) {
            // The field must be on screen to be typed into.
            if (static_cast<int>(r) < fTopIndex || RowTop(static_cast<int>(r)) < 0) SetTopIndex(static_cast<int>(r));
            EditField(static_cast<int>(r), i);
            return;
          }
        }
      }
      break;
    }
    case TZONotice::noPointDragged:
      if (fInsTypesBase.Contains(TZORInsTypeBase::iyPoint) && fBaseLab && fBaseLab->Select()) {
        fBaseLab->Select()->PointInspector(fInsTypesBase, *fJsonA);
        UpdateRows(false);
      }
      break;
    default: break;
  }
}

void TKVNBaseInspector::FillRows(bool aReset)
{
  // A rebuild replaces the rows a drop-down or a line editor points into.
  if (aReset || !fCommitting) {
    if (fComboList->isVisible()) fComboList->hidePopup();
    fComboList->hide();
  }
  *fJsonA = TJSONValue::array();
  if (fBaseLab) {
    TZORInpectorBaseTypes base = fInsTypesBase;
    TZORInpectorTypes props = fInsTypes;
    const std::int32_t n = fBaseLab->SelectionCount();
    for (std::int32_t i = 1; i <= n; ++i) fBaseLab->GetSelection(i)->CheckProp(base, props);
    for (std::int32_t i = 1; i <= n; ++i) fBaseLab->GetSelection(i)->FillInspector(base, props, *fJsonA);
  }
  UpdateRows(aReset);
}

void TKVNBaseInspector::UpdateRows(bool aReset)
{
  if (aReset) {
    CloseEditor();
    fTopIndex = 0;
  }
  fNumRows = static_cast<int>(fJsonA->size());
  // A rebuild that left fewer rows takes away the field being edited.
  if (fEditRow >= fNumRows) {
    CloseEditor();
    if (fComboList->isVisible()) fComboList->hidePopup();
    fComboList->hide();
  }
  fVisibleRows = 0;
  int sum = 0;
  for (const TJSONValue& row : *fJsonA) {
    sum += J::GetInt(row, "H");
    if (sum < height()) ++fVisibleRows;
    else break;
  }
  if (fTopIndex > std::max(0, fNumRows - fVisibleRows)) fTopIndex = std::max(0, fNumRows - fVisibleRows);
  UpdateScrollBar();
  update();
}

void TKVNBaseInspector::UpdateScrollBar()
{
  const QSignalBlocker block(fScrollBar);
  if (fVisibleRows < fNumRows) {
    fLeftGap = 2;
    fRightGap = fScrollBarsize;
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

void TKVNBaseInspector::SetTopIndex(int aIndex)
{
  fTopIndex = std::clamp(aIndex, 0, std::max(0, fNumRows - fVisibleRows));
  UpdateScrollBar();
  update();
}

// ------------------------------------------------------------ fields

double TKVNBaseInspector::RowTop(int aRow) const
{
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
    if (j == aField || tj < 0 || std::abs(tj - t) >= height) continue;
    const int cj = J::GetInt(aRow, Key("C", j));
    const double lj = InspectorCaptionLeft(cj, fSize24);
    const double rj = lj + InspectorCaptionWidth(cj, fSize24);
    if (rj <= left) lo = std::max(lo, (rj + left) / 2);
    else if (lj >= right) hi = std::min(hi, (right + lj) / 2);
  }
  if (at == 1) {
    // Centred: the same room on both sides of the cell's centre.
    const double mid = (left + right) / 2;
    const double half = std::max(0.0, std::min(mid - lo, hi - mid));
    return QRectF(mid - half, t + aRowTop - 2, 2 * half, height);
  }
  return QRectF(left, t + aRowTop - 2, std::max(0.0, hi - left), height);
}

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

QFont TKVNBaseInspector::CaptionFont(int aRow, int aField) const
{
  if (aRow < 0 || aRow >= fNumRows) return font();
  const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  return CaptionFontFor(J::GetString(row, Key("Name", aField)), CaptionRect(aRow, aField).width());
}

bool TKVNBaseInspector::FieldEditable(int aRow, int aField) const
{
  if (aRow < 0 || aRow >= fNumRows) return false;
  const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  return aField >= 1 && aField <= J::GetInt(row, "N") && RowTakesEdits(row);
}

bool TKVNBaseInspector::FieldAt(const QPoint& aPos, int& aRow, int& aField) const
{
  double posy = 0;
  for (int r = fTopIndex; r < fNumRows; ++r) {
    const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(r)];
    const double h = J::GetInt(row, "H");
    if (posy + h > height()) break;
    if (aPos.y() >= posy && aPos.y() < posy + h) {
      for (int i = 1; i <= J::GetInt(row, "N"); ++i) {
        const P prop = PropOf(row, i);
        QRectF cell = ValueRect(r, i);
        // The alignment groups and the dialog buttons reach beyond the cell.
        if (prop == P::ipAlignHorz || prop == P::ipAlignHorzVert) {
          for (const QRectF& b : AlignButtons(row, i, posy)) cell = cell.united(b);
        }
        if (cell.contains(aPos)) {
          aRow = r;
          aField = i;
          return true;
        }
      }
      return false;
    }
    posy += h;
  }
  return false;
}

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

void TKVNBaseInspector::ApplyLinks(const TJSONValue& aResult)
{
  for (const TJSONValue& link : J::GetArray(aResult, "Link")) {
    int row = 0, field = 0;
    if (!FindField(J::GetInt(link, "Kind"), J::GetInt(link, "Pos"), J::GetInt(link, "Type"), row, field)) continue;
    if (J::GetInt(link, "Prop") != Ord(P::ipFloat)) continue;
    (*fJsonA)[static_cast<std::size_t>(row)][Key("Value", field)] = J::GetFloat(link, "ext");
  }
}

bool TKVNBaseInspector::Commit(int aRow, int aField, const char* aMember, const TJSONValue& aValue)
{
  if (!fBaseLab || aRow < 0 || aRow >= fNumRows) return false;
  const TJSONValue row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  const P prop = PropOf(row, aField);
  const int kind = J::GetInt(row, "Kind");
  const int type = J::GetInt(row, "Type");
  const int pos = J::GetInt(row, Key("P", aField));
  const std::string valueKey = Key("Value", aField);
  (*fJsonV)[aMember] = aValue;

  std::unique_ptr<TJSONValue> result;
  fCommitting = true;
  try {
    result = fBaseLab->UpdateProp(prop, kind, type, pos, *fJsonV);
  } catch (const EZORError& e) {
    fCommitting = false;
    FillRows(false);
    emit EditFailed(e.Message());
    return false;
  }
  fCommitting = false;
  if (!Answered(result.get(), row, aField, aMember)) return false;
  // The document rebuilt the rows while it applied the edit (noItemsEdited); the
  // row is taken again by its index.
  if (aRow < fNumRows) {
    TJSONValue& now = (*fJsonA)[static_cast<std::size_t>(aRow)];
    if (J::GetInt(now, "Kind") == kind && J::GetInt(now, "Type") == type && result->contains(aMember))
      now[valueKey] = (*result)[aMember];
  }
  ApplyLinks(*result);
  update();
  return true;
}

// ------------------------------------------------------------ editing

QLineEdit* TKVNBaseInspector::LineEditor() const { return fLineEdit && !fLineEdit->isHidden() ? fLineEdit : nullptr; }

void TKVNBaseInspector::CloseEditor()
{
  if (fLineEdit) {
    fLineEdit->blockSignals(true);
    fLineEdit->hide();
    fLineEdit->blockSignals(false);
  }
  fEditRow = -1;
}

void TKVNBaseInspector::EditField(int aRow, int aField, const QPoint& aClick)
{
  if (!fBaseLab || !fBaseLab->Editable() || aRow < 0 || aRow >= fNumRows) return;
  const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  if (aField < 1 || aField > J::GetInt(row, "N")) return;
  CloseEditor();
  if (!RowTakesEdits(row)) {
    Refused(row, aField, tr("shown only; it cannot be changed here."));
    return;
  }
  switch (PropOf(row, aField)) {
    case P::ipText:
    case P::ipCode:
    case P::ipFloat:
    case P::ipInt:
    case P::ipAlpha: OpenLineEditor(aRow, aField); break;
    case P::ipBool: Commit(aRow, aField, "bol", !J::GetBool(row, Key("Value", aField))); break;
    case P::ipList: OpenList(aRow, aField); break;
    case P::ipColor: {
      const TAlphaColor old = static_cast<TAlphaColor>(J::GetInt64(row, Key("Value", aField)));
      const QColor c = QColorDialog::getColor(Argb(old), this, QString(), QColorDialog::ShowAlphaChannel);
      if (!c.isValid()) break;
      const TAlphaColor argb = c.rgba();
      (*fJsonA)[static_cast<std::size_t>(aRow)][Key("Value", aField)] = static_cast<std::int64_t>(argb);
      Commit(aRow, aField, "i64", static_cast<std::int64_t>(argb));
      break;
    }
    case P::ipAlignHorz:
    case P::ipAlignHorzVert: {
      const double top = RowTop(aRow);
      const auto buttons = AlignButtons(row, aField, top);
      for (std::size_t k = 0; k < buttons.size(); ++k) {
        if (!buttons[k].contains(aClick)) continue;
        const bool vertical = k >= 3;
        const int kind = J::GetInt(row, "Kind");
        const int type = J::GetInt(row, "Type");
        (*fJsonV)["int"] = static_cast<int>(k % 3);
        // The rows are rebuilt while the document applies the edit.
        const TJSONValue asked = row;
        std::unique_ptr<TJSONValue> result;
        try {
          result = fBaseLab->UpdateProp(PropOf(asked, aField), kind, type, vertical ? 2 : 1, *fJsonV);
          Answered(result.get(), asked, aField, "int");
        } catch (const EZORError& e) {
          FillRows(false);
          emit EditFailed(e.Message());
        }
        update();
        break;
      }
      break;
    }
    default: break;  // the dialogs of these fields are not part of the program yet
  }
}

void TKVNBaseInspector::OpenLineEditor(int aRow, int aField)
{
  if (!fLineEdit) {
    fLineEdit = new QLineEdit(this);
    fLineEdit->setFrame(false);
    fLineEdit->hide();
    connect(fLineEdit, &QLineEdit::editingFinished, this, &TKVNBaseInspector::CommitLineEditor);
  }
  const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  const P prop = PropOf(row, aField);
  QString text;
  if (prop == P::ipFloat || prop == P::ipAlpha)
    text = FormatNumber(row, "FE", aField);
  else if (prop == P::ipInt)
    text = QString::number(J::GetInt64(row, Key("Value", aField)));
  else
    text = J::GetString(row, Key("Value", aField));
  fEditRow = aRow;
  fEditField = aField;
  QPalette pal = fLineEdit->palette();
  pal.setColor(QPalette::Base, Argb(fEditColor));
  pal.setColor(QPalette::Highlight, Argb(fSelColor));
  pal.setColor(QPalette::HighlightedText, Argb(fSelTextColor));
  fLineEdit->setPalette(pal);
  fLineEdit->setGeometry(ValueRect(aRow, aField).toAlignedRect());
  fLineEdit->setText(text);
  fLineEdit->selectAll();
  fLineEdit->show();
  fLineEdit->setFocus();
}

void TKVNBaseInspector::CommitLineEditor()
{
  if (!fLineEdit || fLineEdit->isHidden() || fEditRow < 0 || fEditRow >= fNumRows) return;
  const int row = fEditRow;
  const int field = fEditField;
  const QString text = fLineEdit->text();
  CloseEditor();
  const TJSONValue r = (*fJsonA)[static_cast<std::size_t>(row)];
  const P prop = PropOf(r, field);
  if (prop == P::ipFloat || prop == P::ipInt || prop == P::ipAlpha) {
    double v = 0;
    if (!ParseNumber(text, v)) {
      QApplication::beep();
      Refused(r, field, tr("\"%1\" is not a number.").arg(text.trimmed()));
      setFocus();
      return;
    }
    if (prop == P::ipFloat) {
      // The row's limits hold for typed values as for the spin arrows.
      const double asked = v;
      if (J::Has(r, Key("M", field))) v = std::max(v, J::GetFloat(r, Key("M", field)));
      if (J::Has(r, Key("X", field))) v = std::min(v, J::GetFloat(r, Key("X", field)));
      if (Commit(row, field, "ext", v) && v != asked) {
        const QString used = FormatNumber(r, "FE", field, v);
        Refused(r, field,
                (v > asked ? tr("%1 is below the smallest value; %2 is used.")
                           : tr("%1 is above the largest value; %2 is used."))
                    .arg(text.trimmed(), used));
      }
    } else {
      Commit(row, field, "int", static_cast<std::int64_t>(std::llround(std::clamp(v, -2147483648.0, 2147483647.0))));
    }
  } else {
    Commit(row, field, "txt", text.toStdString());
  }
  setFocus();
}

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
  emit EditFailed(name.isEmpty() ? aWhy.left(1).toUpper() + aWhy.mid(1) : name + QStringLiteral(": ") + aWhy);
}

QStringList TKVNBaseInspector::ListEntries(int aList, bool& aByText) const
{
  using L = TZOListProp;
  QStringList list;
  aByText = false;
  if (aList < 0 || aList > Ord(L::lpBoxStyle)) return list;
  const auto kind = static_cast<L>(aList);
  switch (kind) {
    case L::lpLayer: fBaseLab->GetLayersNames(list); break;
    case L::lpDimStyle: fBaseLab->GetDimStylesNames(list); break;
    case L::lpFont:
      aByText = true;
      if (fBaseLab->OnGetFontListEvent())
        fBaseLab->OnGetFontListEvent()(fBaseLab, list);
      else
        list = QFontDatabase::families();
      break;
    case L::lpField: aByText = true; fBaseLab->GetDataFields(list, QString(), true, false, false, false); break;
    case L::lpFieldImg: aByText = true; fBaseLab->GetImgFields(list, QString(), false); break;
    case L::lpFieldInt: aByText = true; fBaseLab->GetIntFields(list, QString(), false, true); break;
    case L::lpFieldNum: aByText = true; fBaseLab->GetNumFields(list, QString(), false, true); break;
    case L::lpFieldTxt: aByText = true; fBaseLab->GetTxtFields(list, QString(), false); break;
    case L::lpMasterDetail: aByText = true; fBaseLab->GetMasterDetailFields(list, QString(), false, false); break;
    case L::lpDetail: aByText = true; fBaseLab->GetDetails(list, false); break;
    default: FillListProp(kind, list); break;
  }
  return list;
}

void TKVNBaseInspector::OpenList(int aRow, int aField)
{
  const TJSONValue& row = (*fJsonA)[static_cast<std::size_t>(aRow)];
  bool byText = false;
  const int listKind = J::GetInt(row, Key("List", aField));
  QStringList entries = ListEntries(listKind, byText);
  if (listKind == Ord(TZOListProp::lpTerm) && entries.isEmpty()) {
    for (int t = 0; t <= Ord(TZORTermType::ttCross); ++t) entries << QString::number(t);
  }
  if (entries.isEmpty()) return;
  fEditRow = aRow;
  fEditField = aField;
  fComboList->clear();
  fComboList->addItems(entries);
  fComboList->setProperty("byText", byText);
  const QString current = J::GetString(row, Key("Value", aField));
  fComboList->setCurrentIndex(byText ? std::max<qsizetype>(0, entries.indexOf(current))
                                     : J::GetInt(row, Key("Value", aField)));
  fComboList->setGeometry(ValueRect(aRow, aField).toAlignedRect());
  fComboList->show();
  fComboList->showPopup();
}

// ------------------------------------------------------------ events

void TKVNBaseInspector::resizeEvent(QResizeEvent* aEvent)
{
  QWidget::resizeEvent(aEvent);
  CloseEditor();
  UpdateRows(false);
}

void TKVNBaseInspector::mousePressEvent(QMouseEvent* aEvent)
{
  setFocus();
  if (aEvent->button() != Qt::LeftButton) return;
  int row = 0, field = 0;
  if (!FieldAt(aEvent->position().toPoint(), row, field)) {
    CommitLineEditor();
    return;
  }
  EditField(row, field, aEvent->position().toPoint());
}

void TKVNBaseInspector::wheelEvent(QWheelEvent* aEvent)
{
  if (!ScrollBarShown()) return;
  const int steps = aEvent->angleDelta().y() / 120;
  if (steps != 0) {
    CloseEditor();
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

std::vector<QRectF> TKVNBaseInspector::AlignButtons(const TJSONValue& aRow, int aField, double aRowTop) const
{
  std::vector<QRectF> rects;
  const double w = Px(22);
  const double h = Px(20);
  const double t = J::GetInt(aRow, Key("T", aField)) + aRowTop;
  if (PropOf(aRow, aField) == P::ipAlignHorz) {
    const double o = Px((174 - fRightGap) / 4);
    for (int k = 0; k < 3; ++k) rects.emplace_back(o + k * (w + o), t + 2, w, h);
  } else {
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
    const double y = posy + h - 2 + 0.5;
    aPainter.drawLine(QPointF(2, y), QPointF(width() - 2, y));
    posy += h;
  }
}

void TKVNBaseInspector::PaintValue(QPainter& aPainter, const TJSONValue& aRow, int aField, double aRowTop)
{
  const P prop = PropOf(aRow, aField);
  const int c = J::GetInt(aRow, Key("C", aField));
  QRectF cell(InspectorValueLeft(c, prop, fSize24), J::GetInt(aRow, Key("TV", aField)) + aRowTop,
              InspectorValueWidth(c, prop, fSize24), InspectorValueHeight(prop, fDPIX));
  const std::string vk = Key("Value", aField);
  // Values of rows the document cannot commit are greyed.
  const bool editable = RowTakesEdits(aRow);
  const QColor valueColor = editable ? Argb(fValueColor) : palette().color(QPalette::Disabled, QPalette::Text);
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
        aPainter.setPen(QPen(editable ? Argb(fCheckLine) : valueColor, 2));
        const QPointF mid(cell.left() + 6, cell.bottom() - 2);
        aPainter.drawLine(QPointF(cell.left() + 2, cell.top() + 10), mid);
        aPainter.drawLine(mid, QPointF(cell.right() - 6, cell.top() + 2));
      }
      break;
    }
    case P::ipImage: {
      aPainter.fillRect(cell, Argb(fBackColor));
      const double narrow = (Px(22) + Px(2)) * (fOptions.Contains(TZOInspectorOption::ioSelMapImage) ? 2 : 1);
      cell.setWidth(std::max(0.0, cell.width() - narrow));
      text(J::GetString(aRow, vk), Qt::AlignLeft);
      if (fOptions.Contains(TZOInspectorOption::ioSelMapImage))
        DrawTextButton(aPainter, QStringLiteral("M"), false,
                       QRectF(width() - 2 * Px(22) - 4 * Px(2), buttonTop, Px(22), Px(20)));
      DrawTextButton(aPainter, QStringLiteral("..."), false, dots);
      break;
    }
    case P::ipMemo:
      aPainter.fillRect(cell, Argb(fBackColor));
      text(J::GetString(aRow, vk), Qt::AlignLeft);
      DrawTextButton(aPainter, QStringLiteral("..."), false, dots);
      break;
    case P::ipTable:
    case P::ipPolyText:
      aPainter.fillRect(cell, Argb(fBackColor));
      DrawTextButton(aPainter, QStringLiteral("..."), false, dots);
      break;
    case P::ipAlignHorz:
    case P::ipAlignHorzVert: {
      const auto buttons = AlignButtons(aRow, aField, aRowTop);
      const int h = J::GetInt(aRow, "Value1");
      const int v = J::GetInt(aRow, "Value2");
      for (std::size_t k = 0; k < buttons.size(); ++k) {
        const bool horizontal = k < 3;
        DrawAlignButton(aPainter, static_cast<int>(k % 3), static_cast<int>(k % 3) == (horizontal ? h : v),
                        horizontal, editable, buttons[k]);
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
  if (aType <= Ord(T::ttNone) || aType > Ord(T::ttCross)) return;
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
  // A button whose dialog is not part of the program is drawn greyed.
  aPainter.setPen(aEnabled ? Argb(fCapButColor) : palette().color(QPalette::Disabled, QPalette::ButtonText));
  aPainter.drawText(aRect, Qt::AlignCenter, aCaption);
  aPainter.restore();
}

void TKVNBaseInspector::DrawAlignButton(QPainter& aPainter, int aIndex, bool aSelected, bool aHorizontal,
                                        bool aEnabled, const QRectF& aRect)
{
  aPainter.save();
  aPainter.setPen(QPen(Argb(kLineColor), 1));
  aPainter.setBrush(aSelected ? Argb(fSelButColor | 0xFF000000u) : Argb(fButColor));
  aPainter.drawRect(aRect);
  const QColor glyph = aEnabled ? Argb(aSelected ? fCapButPresColor : fCapButColor)
                               : palette().color(QPalette::Disabled, QPalette::ButtonText);
  aPainter.setPen(QPen(glyph, 1));
  struct TL { int x1, y1, x2, y2; };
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
  const int i = std::clamp(aIndex, 0, 2);
  if (aHorizontal)
    for (const TL& l : kHorz[i]) line(l);
  else
    for (const TL& l : kVert[i]) line(l);
  aPainter.restore();
}
