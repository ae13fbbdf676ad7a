#pragma once
// Opening the item editor dialogs from the designer: for the selected item
// (the Edit menu's "Edit Item…") and right after the table tool created one.
// The inspector's field editors open them too, and open the editors a new
// paragraph or poly-text asks for.

#include <QObject>

class QAction;
class QWidget;
class TKVNBaseItem;
class TKVNBaseLabel;

namespace itemdlg {

// Whether the item has an editor dialog: a paragraph, a rich text, a
// poly-text or a table.
bool HasEditor(const TKVNBaseItem* aItem);
// Opens the editor of the document's first selected item, modally; nothing
// when it has none, and only the message for a table without detail fields.
// True when the item changed.
bool EditSelectedItem(TKVNBaseLabel& aLabel, QWidget* aParent);

// Watches the design surface: when a click with the table tool creates a
// table, its editor opens.
class TCreationWatch : public QObject {
public:
  TCreationWatch(TKVNBaseLabel& aLabel, QWidget* aSurface);

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
  TKVNBaseLabel& fLabel;
  QWidget* fSurface;
  int fItemsBefore = -1;
};

}  // namespace itemdlg
