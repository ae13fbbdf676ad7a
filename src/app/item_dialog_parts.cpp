/*
 * Shared helpers for the item editor dialogs. The two question makers return closures holding just
 * the parent pointer, so the parent must outlive them. A dialog fills its font list first and then
 * selects an entry, because filling clears the earlier choice.
 */
#include "app/item_dialog_parts.h"

#include "component/color_picker.h"
#include "document/base_label.h"
#include "foundation/msg.h"
#include "render/calc.h"

#include <QComboBox>
#include <QInputDialog>
#include <QListWidget>
#include <QPainter>

namespace itemdlg {

QString Prop(const char* aKey)
{
  return TKVNMsg::GetPropValue(QLatin1String(aKey));
}

QString Dia(const char* aKey)
{
  return TKVNMsg::GetDialogsValue(QLatin1String(aKey));
}

TAskName AskNameBox(QWidget* aParent)
{
  return [aParent](const QString& aCaption, const QString& aPrompt) {
    bool ok = false;
    const QString text = QInputDialog::getText(aParent, aCaption, aPrompt, QLineEdit::Normal, QString(), &ok);
    return ok ? text : QString();
  };
}

TPickColor PickColorDialog(QWidget* aParent)
{
  return [aParent](TAlphaColor& aColor) {
    TfSelColor dialog(aParent);
    dialog.Ini(QString(), aColor);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Written only after acceptance, so a cancel leaves the caller's colour as it was.
    aColor = dialog.SelColor();
    return true;
  };
}

TColorSwatch::TColorSwatch(QWidget* aParent) : QToolButton(aParent)
{
  setCursor(Qt::PointingHandCursor);
  setFixedSize(40, 22);
}

void TColorSwatch::SetColor(TAlphaColor aColor)
{
  fColor = aColor;
  update();
}

void TColorSwatch::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  // On the 40 by 22 face the fill is 35 by 17; the outline reaches one pixel further, to x 37 and
  // y 19.
  const QRect r = rect().adjusted(2, 2, -3, -3);
  // White underneath makes a translucent colour show as a tint.
  p.fillRect(r, Qt::white);
  p.fillRect(r, QColor::fromRgba(fColor));
  p.setPen(isEnabled() ? QColor(0x60, 0x60, 0x60) : QColor(0xB0, 0xB0, 0xB0));
  p.drawRect(r);
}

void FillFontList(TKVNBaseLabel& aLabel, void* aSender, QComboBox* aCombo)
{
  QStringList fonts;
  if (aLabel.OnGetFontListEvent())
    aLabel.OnGetFontListEvent()(aSender, fonts);
  else
    ListFontFamilies(fonts);
  aCombo->clear();
  aCombo->addItems(fonts);
}

void SelectEntry(QComboBox* aCombo, const QString& aText)
{
  // A missing text gives index -1, which clears the choice.
  aCombo->setCurrentIndex(aCombo->findText(aText, Qt::MatchExactly));
}

void UpdateMoveButtons(const QListWidget* aList, QAbstractButton* aUp, QAbstractButton* aDown)
{
  const int n = aList->count();
  const int row = aList->currentRow();
  // Without a chosen entry neither could move anything.
  aUp->setEnabled(row > 0 && row < n);
  // With three entries, row 0 enables only down and row 2 only up; row -1 enables neither.
  aDown->setEnabled(row >= 0 && row < n - 1);
}

}  // namespace itemdlg
