#pragma once
// The two drop-down lists of the rich-text toolbar: a font family list and
// a letter size list (4 to 15 mm). Both are borderless dialogs placed by
// their caller; a click (or Enter) on an entry chooses it and raises the
// list's signal.

#include <QDialog>
#include <QStringList>

class QListWidget;
class QListWidgetItem;

class TfSelFont : public QDialog {
  Q_OBJECT
public:
  explicit TfSelFont(QWidget* aParent = nullptr);
  // The entries become a copy of aFonts; the first is chosen when there is
  // one. Nothing is raised while loading.
  void LoadFonts(const QStringList& aFonts);
  // The chosen entry's text; empty when nothing is chosen.
  QString GetSelectedFont() const;
  QListWidget* FontListBox() const { return fList; }

signals:
  void FontSelected(TfSelFont* aSender);

private:
  QListWidget* fList;
};

class TfSelSize : public QDialog {
  Q_OBJECT
public:
  explicit TfSelSize(QWidget* aParent = nullptr);
  // Empties the list and adds "4 mm" … "15 mm".
  void LoadSizes();
  // The chosen size in millimetres; 0 when nothing is chosen.
  int GetSelectedSize() const;
  QListWidget* SizeListBox() const { return fList; }

signals:
  void SizeSelected(TfSelSize* aSender);

private:
  QListWidget* fList;
};
