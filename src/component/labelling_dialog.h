#pragma once
// The label-sheet dialog of a labelling document: label size, gaps,
// margins, rows and columns, paper and orientation, continuous paper, what
// to print, the numbering counters and the variable-data source, with a
// sketch of the sheet.
//
// The sheet values are read into the form and only reach the document when
// the caller confirms (Values, ApplyLabelSheet, one undo step). So does a
// CSV file chosen with "..." or typed: until then the dialog lists the
// sources from its own copy, with the chosen file's entry in place of the
// document's. Counters and the JSON data text change the document at once,
// as the user saves them, and stay when the dialog is cancelled; a new JSON
// text is one undo step of its own. Choosing a
// data source or a CSV file ticks Link Data (the user may clear it again);
// opening the dialog shows the flag as the document stores it.

#include "component/sheet_setup.h"
#include "document/data_entries.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class TKorvaneFMX;
class TKVNCounter;
class TKVNSheetSketch;

class TfLabelling : public QDialog {
public:
  explicit TfLabelling(QWidget* aParent = nullptr);
  ~TfLabelling() override;

  void Ini(TKorvaneFMX& aLabel);
  // What the form holds now, for the write-back.
  TKVNLabelSheetValues Values() const;
  // The chosen data source and repeat field; empty when none.
  QString Data() const;
  QString FieldRepeat() const;
  // The sketch's input from the boxes.
  TKVNSketchInput SketchInput() const;
  // OK with a counter edited and not saved asks, as choosing another
  // counter does, whether to save it: Yes saves it (a name another counter
  // has keeps the dialog open, with the message), No lets the edit go.
  void accept() override;

protected:
  // The questions and messages, replaced by tests.
  virtual bool AskYesNo(const QString& aText);
  virtual void ShowMessage(const QString& aText, bool aWarning);
  virtual bool AskText(const QString& aCaption, const QString& aPrompt, QString& aText);
  // Edits the JSON text; false when the user cancels.
  virtual bool EditJson(QString& aJson);
  virtual QString AskCsvFile();

private:
  void BuildDimensions(QWidget* aTab);
  void BuildPrinting(QWidget* aTab);
  void BuildData(QWidget* aTab);
  void Repaint();
  void PaperChanged();
  void SwapPaper();
  void ContinousChanged();
  void ApplyContinous(bool aFill);
  // On continuous paper the label and the paper are one: a size typed into
  // either pair of boxes is shown in the other (aFromLabel: the label's
  // boxes were typed into), turned in landscape, so that OK stores what the
  // dialog shows.
  void FollowRoll(bool aFromLabel);
  // Counters.
  void OfferSaveCounter();
  void ShowCounter(TKVNCounter* aCounter);
  void CounterEdited();
  void CounterSelected();
  void AddCounter();
  void SaveCounter();
  void DeleteCounter();
  TKVNCounter* SelectedCounter() const;
  // Data. aOpening: the dialog opens, and shows the stored source and
  // repeat field whatever they name; after the user chose another file or
  // JSON text, the repeat field only while it names a field of the chosen
  // source.
  void FillDataSources(bool aOpening = false);
  void FillFields();
  // The document's sources, the entry of a CSV file chosen here (fChosenCsv)
  // in place of its own, last, where the document puts it on OK.
  void TakeSources();
  // The source of that caption as the dialog lists it, or nullptr.
  const TKVNDatasetItem* Source(const QString& aCaption) const;
  void DataChanged();
  // Ticks Link Data once the user has chosen a data source or file.
  void LinkChosenData();
  void JsonClicked();
  // Reads the fields of the chosen CSV file into the dialog's sources and
  // selects its entry; the document is left as it is.
  void CsvFileChosen(const QString& aFile);

  TKorvaneFMX* fLabel = nullptr;
  bool fIntro = true;
  bool fNeedSaveCounter = false;
  // The CSV file OK stores: the document's until another one is chosen.
  QString fCsvFile;
  // The entry the chosen file gives, while it is not the document's file.
  std::unique_ptr<TKVNDatasets> fChosenCsv;
  std::unique_ptr<TKVNDatasets> fSources;

  QTabWidget* PageLab;
  TKVNSheetSketch* paintLab;
  QLineEdit* edName;
  QDoubleSpinBox *seWidth, *seHeight, *seGapX, *seGapY, *seMargLeft, *seMargTop, *sePaperWidth, *sePaperHeight;
  QSpinBox *seRows, *seColumns, *edFirstRow, *edFirstCol, *edNumLabs, *edRepetition;
  QComboBox* cbPapers;
  QCheckBox* cbContinousPaper;
  QRadioButton *RaBuVer, *RaBuHor;
  QListWidget* ListBoxCounters;
  QPushButton *butAddCounter, *butSaveCounter, *butDeleteCounter;
  QLineEdit *EdCounterName, *edTextBefore, *edTextAfter, *edFormat;
  QSpinBox *seCounterStep, *seNumFrom, *seNumTo;
  QCheckBox *ckLinkData, *ckSaveJson;
  QPushButton *butJson, *butSelFile;
  QComboBox *cbData, *cbFieldRepeat;
  QLineEdit* butEdCsvFile;
  QTableWidget* sgFields;
};
