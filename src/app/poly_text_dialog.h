#pragma once
// The poly-text editor: the elements of the selected poly-text item (runs of
// text, each with its own text or data field, format, application
// identifier, font and colour). The dialog edits a copy of the elements; OK
// writes them back as one batch and one undo step, Cancel leaves the item as
// it was.

#include "app/item_dialog_parts.h"
#include "foundation/types.h"

#include <QDialog>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TKVNBaseLabel;
class TKVNBasePoly;

// The values of one element as the dialog edits them.
struct TPolyElementValues {
  QString Text;
  QString Field;  // with the prefix of its binding, empty when unbound
  QString Format;
  QString IA;
  bool AddParenthesis = false;
  bool FillBackground = false;
  TAlphaColor BackColor = 0xFFFFFFFF;
  QString FontName = QStringLiteral("Arial");
  float FontHeight = 6.0f;  // millimetres
  TAlphaColor FontColor = 0xFF000000;
  bool Bold = false, Italic = false, Underline = false, Strikeout = false;
  bool operator==(const TPolyElementValues&) const = default;
};

class TfEdPoly : public QDialog {
public:
  explicit TfEdPoly(QWidget* aParent = nullptr);

  // Prepares the dialog for the document's first selected item, which must
  // be a poly-text (otherwise the dialog edits nothing). An item without
  // elements asks for the first one at once.
  void Ini(TKVNBaseLabel& aLab);
  // Writes the edited elements into the item as one batch and one undo step
  // (nothing when they did not change). Called by OK.
  void Apply();
  // Whether OK wrote a change into the item.
  bool Applied() const { return fApplied; }

  // The questions the dialog asks; tests replace them.
  itemdlg::TAskName AskName;
  itemdlg::TPickColor PickColor;

  const std::vector<TPolyElementValues>& Elements() const { return fElements; }
  QListWidget* List() const { return fLbColumns; }
  QPushButton* AddButton() const { return fButAdd; }
  QPushButton* DeleteButton() const { return fButDelete; }
  QPushButton* UpButton() const { return fButUp; }
  QPushButton* DownButton() const { return fButDown; }
  QLineEdit* TextEdit() const { return fEdText; }
  QLineEdit* FormatEdit() const { return fEdFormat; }
  QLineEdit* IAEdit() const { return fEdIA; }
  QComboBox* FontNames() const { return fCbFontName; }
  QDoubleSpinBox* FontHeight() const { return fSeFontHeight; }
  QCheckBox* BoldBox() const { return fCkBold; }
  QCheckBox* ItalicBox() const { return fCkItalic; }
  QCheckBox* ParenthesisBox() const { return fCkAddParenthesis; }
  itemdlg::TColorSwatch* FontColorSwatch() const { return fShFontColor; }
  QComboBox* Fields() const { return fCBoxFields; }
  QPushButton* OkButton() const { return fButOK; }
  QPushButton* CancelButton() const { return fButCancel; }
  // The field combo's "Clear".
  void ClearField();

private:
  TPolyElementValues* Chosen();
  void ShowElement();
  void AddClick();
  void DeleteClick();
  void Move(int aStep);
  // Runs aEdit on the chosen element unless the dialog fills its controls.
  template <class F>
  void Edit(F aEdit);
  void PickFontColor();
  void OkClick();

  TKVNBaseLabel* fLabel = nullptr;
  TKVNBasePoly* fItem = nullptr;
  std::vector<TPolyElementValues> fElements;
  std::vector<TPolyElementValues> fOriginal;
  bool fIntro = false;
  bool fApplied = false;

  QListWidget* fLbColumns = nullptr;
  QPushButton* fButAdd = nullptr;
  QPushButton* fButDelete = nullptr;
  QPushButton* fButUp = nullptr;
  QPushButton* fButDown = nullptr;
  QCheckBox* fCkFill = nullptr;
  itemdlg::TColorSwatch* fShBackColor = nullptr;
  QCheckBox* fCkAddParenthesis = nullptr;
  QLabel* fLabText = nullptr;
  QLineEdit* fEdText = nullptr;
  QLabel* fLabFormat = nullptr;
  QLineEdit* fEdFormat = nullptr;
  QLabel* fLabIA = nullptr;
  QLineEdit* fEdIA = nullptr;
  QLabel* fLabFontName = nullptr;
  QComboBox* fCbFontName = nullptr;
  QCheckBox* fCkBold = nullptr;
  QCheckBox* fCkItalic = nullptr;
  QLabel* fLabFontColor = nullptr;
  itemdlg::TColorSwatch* fShFontColor = nullptr;
  QLabel* fLabFontHeight = nullptr;
  QDoubleSpinBox* fSeFontHeight = nullptr;
  QLabel* fLabField = nullptr;
  QComboBox* fCBoxFields = nullptr;
  QAction* fMenuClear = nullptr;
  QPushButton* fButOK = nullptr;
  QPushButton* fButCancel = nullptr;
};
