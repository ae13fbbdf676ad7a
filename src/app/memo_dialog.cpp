/*
 * Lets the user edit one long text in a modal dialog and writes the result back to a paragraph
 * item. Ini must run before the dialog is shown: it fills the memo and records the baseline that
 * Changed compares with. EditParagraphText runs the whole path, from the item's text through the
 * dialog to the recorded change, and sets no taker, so OK closes directly.
 */
#include "app/memo_dialog.h"

#include "document/base_label.h"
#include "document/item_record_cmd.h"
#include "foundation/msg.h"
#include "items/text/rich_text.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfMem::TfMem(QWidget* aParent) : QDialog(aParent)
{
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(680, 460);
  fMemText = new QPlainTextEdit(this);
  fMemText->setObjectName(QStringLiteral("MemText"));
  fButOK = new QPushButton(this);
  fButOK->setObjectName(QStringLiteral("butOK"));
  fButCancel = new QPushButton(this);
  fButCancel->setObjectName(QStringLiteral("butCancel"));
  // Enter in the memo is a new line.
  fButOK->setAutoDefault(false);
  fButCancel->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(fButOK);
  buttons->addWidget(fButCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(fMemText, 1);
  layout->addLayout(buttons);
  connect(fButOK, &QPushButton::clicked, this, [this] { accept(); });
  connect(fButCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TfMem::Ini(const QString& aText, bool IsRichText)
{
  // The constructor's 680 by 460 stands for rich text; only plain text shrinks the window.
  if (!IsRichText) resize(440, 340);
  setWindowTitle(TKVNMsg::GetPropValue(QStringLiteral("Text")));
  fButOK->setText(TKVNMsg::GetDialogsValue(QStringLiteral("Ok")));
  fButCancel->setText(TKVNMsg::GetDialogsValue(QStringLiteral("Cancel")));
  fMemText->setPlainText(aText);
  // The baseline is read back from the memo, not copied from aText: "a\r\nb" comes back as "a\nb"
  // and would otherwise count as an edit.
  fShown = fMemText->toPlainText();
}

void TfMem::accept()
{
  if (fTake && Changed() && !fTake(Text())) return;
  QDialog::accept();
}

bool TfMem::Changed() const
{
  return fMemText->toPlainText() != fShown;
}

QString TfMem::Text() const
{
  return fMemText->toPlainText();
}

void TfMem::showEvent(QShowEvent* aEvent)
{
  QDialog::showEvent(aEvent);
  fMemText->setFocus();
}

bool EditParagraphText(TKVNBasePara& aItem, QWidget* aParent)
{
  const bool rich = dynamic_cast<TKVNBaseRichText*>(&aItem) != nullptr;
  TfMem dialog(aParent);
  dialog.Ini(aItem.Text(), rich);
  if (dialog.exec() != QDialog::Accepted || !dialog.Changed()) return false;
  // Declared before the change, so the scope ends only after the change has been recorded. Cancel
  // and an unchanged text have already returned and record nothing.
  TKVNUpdateScope scope(aItem.ZOLab(), true);
  TKVNRecordCmd::Change(aItem, [&] { aItem.SetText(dialog.Text()); });
  return true;
}
