/*
 * Builds two popup dialogs, each filled by a single list widget. A click or an activation of an
 * entry raises the dialog's own signal with the dialog as argument, and the receiver then asks
 * that dialog for its current entry. Choosing does not close the popup here.
 */
#include "editor/sel_font_size.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {

QListWidget* FillingList(QDialog* aForm)
{
  auto* layout = new QVBoxLayout(aForm);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* list = new QListWidget(aForm);
  layout->addWidget(list);
  // The keys go to the list: Enter chooses its current entry.
  aForm->setFocusProxy(list);
  return list;
}

}  // namespace

TfSelFont::TfSelFont(QWidget* aParent) : QDialog(aParent, Qt::Popup | Qt::FramelessWindowHint)
{
  resize(220, 200);
  fList = FillingList(this);
  fList->setObjectName(QStringLiteral("FontListBox"));
  const auto choose = [this](QListWidgetItem*) { emit FontSelected(this); };
  connect(fList, &QListWidget::itemClicked, this, choose);
  connect(fList, &QListWidget::itemActivated, this, choose);
}

void TfSelFont::LoadFonts(const QStringList& aFonts)
{
  // The blocker holds back the list's own signals until the method returns, so clearing, filling
  // and preselecting the first row reach no listener.
  const QSignalBlocker quiet(fList);
  fList->clear();
  fList->addItems(aFonts);
  if (fList->count() > 0) fList->setCurrentRow(0);
}

QString TfSelFont::GetSelectedFont() const
{
  const QListWidgetItem* item = fList->currentItem();
  return item ? item->text() : QString();
}

TfSelSize::TfSelSize(QWidget* aParent) : QDialog(aParent, Qt::Popup | Qt::FramelessWindowHint)
{
  resize(100, 200);
  fList = FillingList(this);
  fList->setObjectName(QStringLiteral("SizeListBox"));
  const auto choose = [this](QListWidgetItem*) { emit SizeSelected(this); };
  connect(fList, &QListWidget::itemClicked, this, choose);
  connect(fList, &QListWidget::itemActivated, this, choose);
}

void TfSelSize::LoadSizes()
{
  const QSignalBlocker quiet(fList);
  fList->clear();
  // Constructing an item with the list as parent appends it and hands over ownership. The bare
  // number goes into the user role, so the row "7 mm" answers 7 without its text being parsed.
  // Unlike the font list, no row is made current here.
  for (int mm = 4; mm <= 15; ++mm) {
    auto* item = new QListWidgetItem(QString::number(mm) + QStringLiteral(" mm"), fList);
    item->setData(Qt::UserRole, mm);
  }
}

int TfSelSize::GetSelectedSize() const
{
  const QListWidgetItem* item = fList->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : 0;
}
