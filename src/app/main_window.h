#pragma once
// The designer's one window: the label component (the document), the design
// surface in the middle, the property inspector on the left, the arrange
// buttons on the right, the sample documents with their descriptions at the
// bottom, and a toolbar that chooses tools and opens, saves, prints and
// clears documents. Everything that edits, prints or stores a document
// happens in the components; the window only chooses tools and calls their
// operations.
//
// Every command is one QAction, shared by its toolbar button and its entry
// in the menu bar (File, Edit, Insert, Arrange, View), so that each shortcut
// is registered once. The Edit menu's Cut, Copy, Paste and Delete show their
// standard keys but leave the keys to the surface, which does the same.
// Commands whose work is not part of the program yet (symbols from the
// library) are shown disabled, and so is Dimension styles outside a
// drawing, where it could not act.
// The Edit menu's "Edit Item…" opens the editor dialog of the selected
// paragraph, rich text, poly-text or table; the poly-text and table tools
// open it on the item they create.
//
// The window keeps the document's file name and whether it changed since it
// was last loaded, saved or cleared (see IsDocumentModified); the title shows
// both. Every road that drops the document (the close button, Quit, a sample
// chosen, Clear, Open) goes through MayDropDocument, which ends a text being
// typed first and asks before unsaved work goes: work the marks show, and
// under them any change of what a save would write (the document's saved
// form, recorded at each load, save or clear). An undo or redo that brings
// the document back to that form, or the layers dialog doing so, clears the
// marks (UnmarkWhenAsSaved). A diagram or geodata file
// opened becomes a new, untitled drawing: Save asks for its name, and until
// it is saved it has no form on disk to come back to, so it stays marked.

#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include "document/saved_form.h"

#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QCloseEvent;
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
  // The window's commands, by the name of their button ("ButRectangle") or
  // of their menu entry ("MenuQR", "MenuEllipse" ...).
  QAction* Command(const QString& aName) const;
  // Whether the document changed since it was last loaded, saved or
  // cleared. The document's own Modified flag is set only by creations,
  // deletions, arrangements and its property objects, and a paste clears
  // it; item edits leave their mark in its lsModified state and in the undo
  // history. The window watches all three and keeps what it saw until the
  // next load, save or clear, or until the document is back as it was then
  // (UnmarkWhenAsSaved); what an open inspector editor has sent is kept
  // only once the editor closes, as Esc there takes it back.
  bool IsDocumentModified();

  // The commands, as the buttons and shortcuts run them.
  void OpenDocument();
  // Answers whether the document was written.
  bool SaveDocument();
  void ClearDocument();
  void PrintToPdf();
  void PrintDocument();
  // What a print or a page export could not draw as asked (the component's
  // problem lines): the status bar says how many labels were left
  // incomplete and a message lists the first lines with a count of the
  // rest. No problem: the count an earlier job left in the status bar goes.
  void ShowPageProblems(const QStringList& aProblems);
  void UndoEdit();
  void RedoEdit();
  // Loads the sample chosen in the list and shows its description. A
  // missing or unreadable file is reported in the status bar and leaves the
  // document as it was; a choice the user cancels at the question about
  // unsaved work puts the list back.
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
  // Save, Discard or Cancel for a document with unsaved changes.
  virtual int AskSaveChanges();

  void closeEvent(QCloseEvent* aEvent) override;

private:
  void BuildCommands();
  void BuildToolbar();
  void BuildMenus();
  void BuildRightBar(QWidget* aBar);
  void BuildBottom(QWidget* aBottom);
  // "Edit Item…" and the editors that open on a new poly-text or table.
  void BuildItemEditing();
  void SetUpLabel();
  void SetUpEditor();
  void FillSamples();
  // Loads the sample of the list's row aRow, without asking.
  void ShowSample(int aRow);
  // No sample is marked in the list or described any more.
  void ForgetSample();
  QToolButton* AddButton(QWidget* aParent, const QString& aName, const QString& aCaption);
  // A command: its action, named aName, runs aRun through Guarded.
  template <class F>
  QAction* AddCommand(const QString& aName, const QString& aCaption, F aRun);
  // A creation tool: choosing it sets the document's current tool.
  QAction* AddTool(const QString& aName, const QString& aCaption, TZOREdAction aAction);
  void Disable(QAction* aCommand, const QString& aWhy);
  // The toolbar button of a command.
  QToolButton* AddToolButton(QAction* aCommand, const QString& aBar = QStringLiteral("TopBar"));
  // A text being typed in place, on the surface or in the inspector, is
  // ended: what was typed becomes one step of the history.
  void EndTextEdits();
  // Whether the document may go: ends a text being typed, then asks Save /
  // Discard / Cancel when there is unsaved work, marked or not (a save would
  // write something else than what was last loaded or saved); Save writes
  // the document first and a failed or cancelled save keeps it.
  bool MayDropDocument();
  // The document now is as on disk (or new): nothing unsaved. Records its
  // saved form: aRead when the document was just loaded from those bytes of
  // a binary file, else the form written now.
  void MarkUnmodified(const QString& aFileName, const QByteArray& aRead = {});
  // The marks of unsaved work, the document's and the window's, are cleared
  // and the history's place is kept as the saved one.
  void ClearMarks();
  // The undo group on top of the history (none when there is nothing to
  // undo): where the history stands.
  std::optional<std::int32_t> HistoryStep() const;
  // Whether a save would now write anything but what the last load or save
  // wrote.
  bool DiffersFromSaved();
  // After a step that may lead back to the document last loaded or saved
  // (an undo, a redo, the layers dialog): when the history stands where it
  // stood then and a save would write what was written then, the marks go.
  void UnmarkWhenAsSaved();
  // Another document (read from aFileName, or new when it is empty) has
  // taken the window's place: no tool step goes on, nothing is unsaved.
  void TakeNewDocument(const QString& aFileName, const QByteArray& aRead = {});
  void UpdateTitle();
  void AlignSide(int aSide);
  // One fixed zoom step up (+1) or down (-1) from the scale shown.
  void ZoomStep(int aDirection);
  void UpdateCommands();
  void UpdateUndoCommands();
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
  QAction* fDimStyles = nullptr;
  QAction* fCut = nullptr;
  QAction* fCopy = nullptr;
  QAction* fPaste = nullptr;
  QAction* fDelete = nullptr;
  // The file the document was last loaded from or saved to; empty for a
  // new or cleared document.
  QString fFileName;
  // The document as the window first set it up, in the binary form: what a
  // new drawing of opened geodata starts from.
  QByteArray fNewDocument;
  bool fModified = false;
  // The sizes of the undo and redo history when the document was last
  // loaded, saved or cleared.
  std::size_t fCleanUndo = 0, fCleanRedo = 0;
  // The history's place then (HistoryStep).
  std::optional<std::int32_t> fCleanStep;
  // What a save wrote, or would have written, at that moment.
  TKVNSavedForm fSavedForm;
  // The sample row shown, put back when a change of sample is cancelled.
  int fSampleRow = -1;
  // The status bar's count of the labels the last print or export left
  // blank, while it shows.
  QString fProblemsNote;
};
