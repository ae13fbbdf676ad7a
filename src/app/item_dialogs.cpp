#include "app/item_dialogs.h"

#include "app/memo_dialog.h"
#include "app/poly_text_dialog.h"
#include "app/table_dialog.h"
#include "document/base_label.h"
#include "items/table/table.h"
#include "items/text/paragraph.h"
#include "items/text/poly_text.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace itemdlg {

bool HasEditor(const TKVNBaseItem* aItem)
{
  return dynamic_cast<const TKVNBasePara*>(aItem) != nullptr || dynamic_cast<const TKVNBasePoly*>(aItem) != nullptr ||
         dynamic_cast<const TKVNBaseTable*>(aItem) != nullptr;
}

bool EditSelectedItem(TKVNBaseLabel& aLabel, QWidget* aParent)
{
  TKVNBaseItem* item = aLabel.Select();
  if (auto* para = dynamic_cast<TKVNBasePara*>(item)) return EditParagraphText(*para, aParent);
  if (dynamic_cast<TKVNBasePoly*>(item) != nullptr) {
    TfEdPoly dialog(aParent);
    dialog.Ini(aLabel);
    return dialog.exec() == QDialog::Accepted && dialog.Applied();
  }
  if (dynamic_cast<TKVNBaseTable*>(item) != nullptr) {
    TfEdTable dialog(aParent);
    // Without detail fields the message has said what the table needs; a
    // dialog in which no column can be made would only have to be closed.
    if (!dialog.Ini(aLabel)) return false;
    return dialog.exec() == QDialog::Accepted && dialog.Applied();
  }
  return false;
}

TCreationWatch::TCreationWatch(TKVNBaseLabel& aLabel, QWidget* aSurface)
    : QObject(aSurface), fLabel(aLabel), fSurface(aSurface)
{
  aSurface->installEventFilter(this);
}

bool TCreationWatch::eventFilter(QObject* aWatched, QEvent* aEvent)
{
  if (aWatched != fSurface) return false;
  if (aEvent->type() == QEvent::MouseButtonPress) {
    const TZOREdAction tool = fLabel.Action();
    fItemsBefore = tool == TZOREdAction::eaTable ? fLabel.ItemsCount() : -1;
  } else if (aEvent->type() == QEvent::MouseButtonRelease && fItemsBefore >= 0) {
    const int before = fItemsBefore;
    fItemsBefore = -1;
    // After the surface has handled the release: the new item is the
    // selected one.
    QPointer<QWidget> surface(fSurface);
    QTimer::singleShot(0, this, [this, before, surface] {
      if (surface == nullptr || fLabel.ItemsCount() <= before) return;
      // A new poly-text asks the inspector for its editor itself.
      if (dynamic_cast<TKVNBaseTable*>(fLabel.Select()) != nullptr) EditSelectedItem(fLabel, surface->window());
    });
  }
  return false;
}

}  // namespace itemdlg
