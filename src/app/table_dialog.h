#pragma once
// The table editor: the columns of the selected table item (which exist,
// which detail field each shows, width share, format, and the style of its
// row, header and footer cells with the footer's aggregate). The dialog
// edits copies of the columns; OK writes them back as one batch and one
// undo step, Cancel leaves the table as it was.

#include "app/item_dialog_parts.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TKVNBaseLabel;
class TKVNBaseTable;
class TKVNColumn;
class TKVNTableCell;

class TfEdTable : public QDialog {
public:
  explicit TfEdTable(QWidget* aParent = nullptr);
  ~TfEdTable() override;

  // Prepares the dialog for the document's first selected item, which must
  // be a table. A table without columns asks for the first one at once. A
  // table whose detail source has no fields gets the message that it needs
  // one, and the answer is false: nothing can be done in the dialog then,
  // and the callers do not show it.
  bool Ini(TKVNBaseLabel& aLab);
  // Writes the edited columns into the table as one batch and one undo step
  // (nothing when they did not change). Called by OK.
  void Apply();
  // Whether OK wrote a change into the item.
  bool Applied() const { return fApplied; }

  // The questions and the message the dialog shows; tests replace them.
  itemdlg::TAskName AskName;
  itemdlg::TPickColor PickColor;
  std::function<void(const QString&)> ShowMessage;

  // The columns as edited, in order.
  const std::vector<std::unique_ptr<TKVNColumn>>& Columns() const { return fColumns; }
  // Controls by their names ("seWidth", "ckHeadFill", "SBFRight", "rcSum" ...).
  template <class W>
  W* Control(const char* aName) const
  {
    return findChild<W*>(QLatin1String(aName));
  }
  QListWidget* List() const { return fLbColumns; }
  QTabWidget* Tabs() const { return fPColumns; }

protected:
  void keyPressEvent(QKeyEvent* aEvent) override;

private:
  // Builders of the tabs' controls, each bound to what it edits.
  QCheckBox* Check(QWidget* aTab, const char* aName, std::function<void(TKVNColumn&, bool)> aWrite);
  QDoubleSpinBox* Spin(QWidget* aTab, const char* aName, double aMin, double aMax, double aStep, int aDecimals,
                       std::function<void(TKVNColumn&, float)> aWrite);
  QLineEdit* Line(QWidget* aTab, const char* aName, std::function<void(TKVNColumn&, const QString&)> aWrite);
  QComboBox* Fonts(QWidget* aTab, const char* aName, std::function<TKVNTableCell&(TKVNColumn&)> aCell);
  itemdlg::TColorSwatch* Swatch(QWidget* aTab, const char* aName, int aTag);
  QButtonGroup* AlignGroup(QWidget* aTab, const std::array<const char*, 3>& aNames,
                           std::function<void(TKVNColumn&, int)> aWrite);

  TKVNColumn* Chosen() const;
  void ShowColumn();
  void AddClick();
  void DeleteClick();
  void Move(int aStep);
  void MoveButtons();
  // Every column that is not fixed gets an equal share of what the fixed
  // ones leave, as the table shares them when columns come and go.
  void ShareWidths();
  void SwatchClick(int aTag);
  void OkClick();

  TKVNBaseLabel* fLabel = nullptr;
  TKVNBaseTable* fItem = nullptr;
  std::vector<std::unique_ptr<TKVNColumn>> fColumns;
  QByteArray fOriginal;  // the columns' records when the dialog opened
  bool fIntro = false;
  bool fApplied = false;

  QListWidget* fLbColumns = nullptr;
  QPushButton* fButAdd = nullptr;
  QPushButton* fButDelete = nullptr;
  QPushButton* fButUp = nullptr;
  QPushButton* fButDown = nullptr;
  QTabWidget* fPColumns = nullptr;
  QBoxLayout* fTop = nullptr;
  QComboBox* fCBoxFields = nullptr;
  QSpinBox* fSeWidth = nullptr;
  std::array<itemdlg::TColorSwatch*, 6> fSwatches{};
  QButtonGroup* fFooterGroup = nullptr;
  QPushButton* fButOK = nullptr;
  QPushButton* fButCancel = nullptr;
  // What ShowColumn fills: one step per control.
  std::vector<std::function<void(TKVNColumn&)>> fShow;
  std::vector<QWidget*> fLabels;
};
