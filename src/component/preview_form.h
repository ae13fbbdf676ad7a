#pragma once
// The print-preview window of a label component: the preview control under
// a tool bar that moves between the pages of the run, fits the page or its
// width, prints through the system print dialog and exports the shown page
// (PDF, BMP, GIF, PNG, JPG) through the component's export.
//
// Printing goes to the printer the print dialog set up and puts on paper
// what the dialog offers: the pages from and to (all by default), last to
// first when reversed, the copies collated or not. A range the run cannot
// print (its first page after its last, a page past the run) prints nothing
// and is told in a message, as are the job's own failures. The dialog does
// not offer what the job would drop: a selection, a current page, the print
// server's page lists and odd or even pages, the printer's paper settings.
//
// The export writes the shown page, or with Fit ticked the drawing cut to
// its items.
//
// What the shown page cannot draw as asked (a code its value refuses, a
// table short of rows) is said in the tool bar: how many labels are left
// incomplete, each line in its tip, as a print or export of the page
// reports them.

#include "foundation/enums.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QSpinBox;
class QToolButton;
class TKorvaneFMX;
class TKVNPreview;

class TfPreview : public QDialog {
public:
  explicit TfPreview(QWidget* aParent = nullptr);
  ~TfPreview() override;

  void Ini(TKorvaneFMX& aLabel);
  TKVNPreview* PreviewControl() const { return fPrev; }
  QMenu* ExportMenu() const { return PopupMenu; }

  void GoFirst();
  void GoPrior();
  void GoNext();
  void GoLast();
  // The pages the user chooses on the printer the user sets up, then back
  // to the page shown before (or the last page when the run is now
  // shorter).
  void PrintRun();
  void ExportAs(TZORExport aType);

protected:
  // The system print dialog on aPrinter; false when cancelled. A range
  // typed last page first raises EZORError (CheckPageOrder).
  virtual bool AskPrinter(QPrinter& aPrinter);
  // The file to export into; empty when cancelled.
  virtual QString AskExportFile(const QString& aFilter, const QString& aSuffix);
  virtual void ShowMessage(const QString& aText);

private:
  void GoToPage(std::int32_t aPage, bool aCheck);
  void UpdateNavigation();
  void ShowPageProblems(const QStringList& aProblems);

  TKorvaneFMX* fLabel = nullptr;
  TKVNPreview* fPrev = nullptr;
  QToolButton *butFirst, *butPrior, *butNext, *butLast, *sbPageFull, *sbPageWidth, *sbPrint, *butExport,
      *butClose;
  QLineEdit* edNumPage;
  QSpinBox* seQuality;
  QDoubleSpinBox* sfScale;
  QCheckBox *ckFit, *ckTransparent;
  QLabel* lbProblems;
  QMenu* PopupMenu;
};
