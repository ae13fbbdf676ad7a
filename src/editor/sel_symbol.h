#pragma once
// The symbol library browser: a category tree of the library files (*.lyp)
// of a folder, with the document's own symbols as "Current Drawing" first,
// and the thumbnails of the chosen category. Ini prepares it; after OK the
// caller takes Selection (a copy it owns) and LastCat.

#include "editor/symbol_browser_core.h"
#include "foundation/enums.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TKorvaneFMX;
class TKVNBaseLibSymbol;
class TKVNViewLibrary;

class TfSelSymbol : public QDialog {
  Q_OBJECT
public:
  explicit TfSelSymbol(QWidget* aParent = nullptr);
  ~TfSelSymbol() override;

  // Texts, the document, and the category tree of aFolder's library files.
  // A folder that cannot be listed says so in a message box and leaves the
  // tree empty. aLastCat is the category remembered from the last pick.
  void Ini(TKorvaneFMX* aLabel, const QString& aFolder, const QString& aLastCat);

  std::unique_ptr<TKVNBaseLibSymbol> Selection() const;
  const QString& LastCat() const { return fLastCat; }

  // The message box of an unreadable folder; replaceable for tests.
  using TErrorBox = std::function<void(QWidget* aParent, const QString& aText)>;
  void SetErrorBox(TErrorBox aBox) { fErrorBox = std::move(aBox); }

  QTreeWidget* tvCategory = nullptr;
  TKVNViewLibrary* ZORViewLibrary = nullptr;
  QLabel *labName = nullptr, *labUnits = nullptr, *labNote = nullptr;
  QPushButton *butOK = nullptr, *butCancel = nullptr;

private:
  void AddNodes(QTreeWidgetItem* aParent, const std::vector<symlib::TCategoryNode>& aNodes);
  void TreeChange();
  void ChangePos(const QString& aName, const QString& aNote, TZORUnits aUnits);

  std::vector<symlib::TLibraryFile> listCategories;
  QString lastFile;
  QString fLastCat;
  bool fReading = true;
  QString fIndex;
  TErrorBox fErrorBox;
};
