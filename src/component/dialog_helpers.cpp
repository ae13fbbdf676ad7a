/*
 * Small building blocks for dialogs: translated texts, an OK and Cancel row, number boxes that
 * keep unrounded values, and modal questions. The questions change the caller's variable only when
 * the user accepts.
 */
#include "component/dialog_helpers.h"

#include "component/color_picker.h"
#include "component/json_data_dialog.h"

#include "document/base_label.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "render/calc.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>

namespace dlg {

QString Dia(const char* aName) { return TKVNMsg::GetDialogsValue(QLatin1String(aName)); }
QString Pro(const char* aName) { return TKVNMsg::GetPropValue(QLatin1String(aName)); }

// The buttons have no parent yet; they get one when the caller puts the returned row into the
// dialog's layout.
QHBoxLayout* OkCancel(QDialog* aDialog)
{
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* ok = new QPushButton(Dia("Ok"));
  ok->setObjectName(QStringLiteral("butOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(Dia("Cancel"));
  cancel->setObjectName(QStringLiteral("butCancel"));
  row->addWidget(ok);
  row->addWidget(cancel);
  QObject::connect(ok, &QPushButton::clicked, aDialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, aDialog, &QDialog::reject);
  return row;
}

namespace {
constexpr const char* kExactValue = "exactValue";
constexpr const char* kExactShown = "exactShown";
}  // namespace

void SetExact(QDoubleSpinBox* aBox, double aValue)
{
  aBox->setValue(aValue);
  aBox->setProperty(kExactValue, aValue);
  aBox->setProperty(kExactShown, aBox->value());
}

double ExactValue(const QDoubleSpinBox* aBox)
{
  const QVariant shown = aBox->property(kExactShown);
  // An unchanged display means the user left the number alone, so 12.3456 comes back and not
  // 12.35. A box never given to SetExact lacks the property and yields its plain value.
  if (shown.isValid() && shown.toDouble() == aBox->value()) return aBox->property(kExactValue).toDouble();
  return aBox->value();
}

QStringList FontFamilies(TKVNBaseLabel& aDoc, void* aSender)
{
  QStringList list;
  // A handler replaces the default list; it does not add to it.
  if (aDoc.OnGetFontListEvent())
    aDoc.OnGetFontListEvent()(aSender, list);
  else
    ListFontFamilies(list);
  return list;
}

bool EditJson(QWidget* aParent, QString& aJson)
{
  TfJsonData dialog(aParent);
  dialog.IniDialog(aJson);
  if (dialog.exec() != QDialog::Accepted) return false;
  aJson = dialog.Json();
  return true;
}

bool PickColor(QWidget* aParent, TAlphaColor& aColor)
{
  TfSelColor dialog(aParent);
  dialog.Ini(QString(), aColor);
  if (dialog.exec() != QDialog::Accepted) return false;
  aColor = dialog.SelColor();
  return true;
}

QString ImageFileFilter()
{
  return QStringLiteral(
      "Images (*.png *.jpg *.jpeg *.bmp *.gif);;PNG (*.png);;JPEG (*.jpg *.jpeg);;Bitmap (*.bmp);;GIF (*.gif)");
}

void ShowError(QWidget* aDialog, const QString& aText)
{
  QMessageBox::warning(aDialog, aDialog != nullptr ? aDialog->windowTitle() : QString(), aText);
}

// When aApply throws an EZORError, its message is shown and the dialog stays open for correction.
// Other exceptions pass through to the caller, also without accepting.
void ApplyAndAccept(QDialog* aDialog, const std::function<void()>& aApply)
{
  try {
    aApply();
  } catch (const EZORError& e) {
    ShowError(aDialog, e.Message());
    return;
  }
  aDialog->accept();
}

}  // namespace dlg
