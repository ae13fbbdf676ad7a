#pragma once
// The designer's one window: the label component (the document), the design
// surface in the middle, the property inspector on the left, the arrange
// buttons on the right, the sample documents with their descriptions at the
// bottom, and a toolbar that chooses tools and opens, saves, prints and
// clears documents. Everything that edits, prints or stores a document
// happens in the components; the window only chooses tools and calls their
// operations.
//
// Commands whose dialogs are not part of the program yet (preview, label
// settings, layers, symbols, images) are shown disabled.

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class TKorvaneFMX;
class TKVNDataset;
class TKVNEditor;
class TKVNInspector;
enum class TZOREdAction : std::uint8_t;

class TFMainFMX : public QMainWindow {
  Q_OBJECT

public:
  explicit TFMainFMX(QWidget* aParent = nullptr);
  ~TFMainFMX() override;

  TKorvaneFMX& Label() const { return *fLabel; }
  TKVNEditor* Editor() const { return fEditor; }
  TKVNInspector* Inspector() const { return fInspector; }
  TKVNDataset& Wines() const { return *fWines; }
  QListWidget* Samples() const { return fListLabels; }
  QPlainTextEdit* Description() const { return fMemInfo; }
  // The toolbar and arrange buttons, by their names ("ButRectangle" ...).
  QToolButton* Button(const QString& aName) const;

  // The commands, as the buttons and shortcuts run them.
  void OpenDocument();
  void SaveDocument();
  void PrintToPdf();
  void PrintDocument();
  void UndoEdit();
  void RedoEdit();
  // Loads the sample chosen in the list; a missing or unreadable file is
  // reported and leaves both the document and the description as they were.
  void LoadSample();

  // The project page the link at the bottom opens.
  static QString ProductPage();

protected:
  // The file dialogs and message boxes, replaced by tests.
  virtual QString AskOpenFile();
  virtual QString AskSaveFile();
  virtual QString AskPdfFile();
  virtual QString AskPrinter(const QStringList& aPrinters);
  virtual void ShowMessage(const QString& aText);

private:
  void BuildToolbar();
  void BuildRightBar(QWidget* aBar);
  void BuildBottom(QWidget* aBottom);
  void SetUpLabel();
  void SetUpEditor();
  void FillSamples();
  QToolButton* AddButton(QWidget* aParent, const QString& aName, const QString& aCaption);
  QToolButton* AddTool(const QString& aName, const QString& aCaption, TZOREdAction aAction);
  void Disable(QToolButton* aButton, const QString& aWhy);
  void AlignSide(int aSide);
  void UpdateCommands();
  // Runs a document operation and reports what it raised.
  template <class F>
  void Guarded(F aOperation);

  std::unique_ptr<TKVNDataset> fWines;
  std::unique_ptr<TKorvaneFMX> fLabel;
  TKVNEditor* fEditor = nullptr;
  TKVNInspector* fInspector = nullptr;
  QListWidget* fListLabels = nullptr;
  QPlainTextEdit* fMemInfo = nullptr;
  QLabel* fLabelMode = nullptr;
  QLabel* fLinkVorlet = nullptr;
  QDoubleSpinBox* fSpace = nullptr;
  QComboBox* fFontCombo = nullptr;
  QDoubleSpinBox* fFontSize = nullptr;
  QMenu* fPopupAlign = nullptr;
  QMenu* fPopupBarcode2D = nullptr;
  QAction* fUndo = nullptr;
  QAction* fRedo = nullptr;
  QAction* fPrint = nullptr;
};
