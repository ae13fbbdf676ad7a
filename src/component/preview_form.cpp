/*
 * Runs the preview window: it moves the component through the pages of its run, and prints or
 * exports from there. The constructor builds the tool bar, but the preview control exists only
 * after Ini, which has to run before the buttons are used. Page changes go through GoToPage, which
 * moves the component, repaints the control and refreshes the buttons; the current page is kept in
 * the component's print information, not here. Problems found while painting come back from the
 * control through ShowPageProblems. Dialogs and messages pass through virtual methods, so a
 * subclass can answer them without a user.
 */
#include "component/preview_form.h"

#include "component/dialog_helpers.h"
#include "component/korvane.h"
#include "component/page_painter.h"
#include "component/preview.h"
#include "component/sheet_setup.h"
#include "document/data.h"
#include "document/measure.h"
#include "document/print_info.h"
#include "foundation/errors.h"
#include "foundation/numeric.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using dlg::Dia;

namespace {

// The button has no parent yet; it gets the dialog as its parent when it is put in the tool bar's
// layout.
QToolButton* Tool(const char* aName, const QString& aText, const QIcon& aIcon = {})
{
  auto* b = new QToolButton;
  b->setObjectName(QLatin1String(aName));
  b->setText(aText);
  b->setToolTip(aText);
  if (!aIcon.isNull()) b->setIcon(aIcon);
  return b;
}

// One export format as the window offers it. Text is both the menu entry and the tail of its
// object name, as in menuExportPDF; Suffix and Filter go to the file dialog.
struct TExportKind {
  const char* Text;
  TZORExport Type;
  const char* Suffix;
  const char* Filter;
};

// Serves the menu in the constructor and the lookup in ExportAs, so a format added here appears in
// both.
constexpr TExportKind kExports[] = {
    {"PDF", TZORExport::exPDF, "pdf", "PDF Files (*.pdf)"},
    {"BMP", TZORExport::exBMP, "bmp", "BMP images (*.bmp)"},
    {"GIF", TZORExport::exGIF, "gif", "GIF images (*.gif)"},
    {"PNG", TZORExport::exPNG, "png", "PNG images (*.png)"},
    {"JPG", TZORExport::exJPEG, "jpg", "JPG images (*.jpg)"},
};

}  // namespace

TfPreview::TfPreview(QWidget* aParent) : QDialog(aParent)
{
  setObjectName(QStringLiteral("fPreview"));
  resize(960, 740);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(4, 2, 4, 2);
  QStyle* st = style();
  butFirst = Tool("butFirst", QStringLiteral("First page"), st->standardIcon(QStyle::SP_MediaSkipBackward));
  butPrior = Tool("butPrior", QStringLiteral("Previous page"), st->standardIcon(QStyle::SP_MediaSeekBackward));
  edNumPage = new QLineEdit;
  edNumPage->setObjectName(QStringLiteral("edNumPage"));
  edNumPage->setFixedWidth(130);
  edNumPage->setAlignment(Qt::AlignCenter);
  edNumPage->setReadOnly(true);
  edNumPage->setStyleSheet(QStringLiteral("color: #0080C0"));
  butNext = Tool("butNext", QStringLiteral("Next page"), st->standardIcon(QStyle::SP_MediaSeekForward));
  butLast = Tool("butLast", QStringLiteral("Last page"), st->standardIcon(QStyle::SP_MediaSkipForward));
  sbPageFull = Tool("sbPageFull", QStringLiteral("Whole page"));
  sbPageWidth = Tool("sbPageWidth", QStringLiteral("Page width"));
  for (QToolButton* b : {sbPageFull, sbPageWidth}) {
    // Checkable and exclusive among the buttons of the same parent, the two work as a pair:
    // checking one releases the other.
    b->setCheckable(true);
    b->setAutoExclusive(true);
  }
  sbPrint = Tool("sbPrint", QStringLiteral("Print"));
  butExport = Tool("butExport", Dia("Export") + QStringLiteral(" \u25BC"));
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  for (const TExportKind& k : kExports) {
    QAction* a = PopupMenu->addAction(QLatin1String(k.Text));
    a->setObjectName(QStringLiteral("menuExport") + QLatin1String(k.Text));
    // Copied so that the handler holds the value itself and not a reference to the loop's entry.
    const TZORExport type = k.Type;
    connect(a, &QAction::triggered, this, [this, type] { ExportAs(type); });
  }
  seQuality = new QSpinBox;
  seQuality->setObjectName(QStringLiteral("seQuality"));
  seQuality->setRange(10, 100);
  seQuality->setToolTip(Dia("Quality"));
  sfScale = new QDoubleSpinBox;
  sfScale->setObjectName(QStringLiteral("sfScale"));
  sfScale->setRange(0.2, 5);
  sfScale->setSingleStep(0.05);
  sfScale->setToolTip(Dia("ScaleExp"));
  ckFit = new QCheckBox(Dia("Fit"));
  ckFit->setObjectName(QStringLiteral("ckFit"));
  ckFit->setToolTip(Dia("FitExp"));
  ckTransparent = new QCheckBox(QStringLiteral("Transparent"));
  ckTransparent->setObjectName(QStringLiteral("ckTransparent"));
  ckTransparent->setToolTip(Dia("Transparent"));
  lbProblems = new QLabel;
  lbProblems->setObjectName(QStringLiteral("lbProblems"));
  lbProblems->setStyleSheet(QStringLiteral("color: #C00000"));
  lbProblems->hide();
  butClose = Tool("butClose", QStringLiteral("Close"), st->standardIcon(QStyle::SP_DialogCloseButton));
  // The order of this list is the order on the bar. The stretch added after it pushes Close to the
  // right end.
  for (QWidget* w : std::initializer_list<QWidget*>{butFirst, butPrior, edNumPage, butNext, butLast, sbPageFull,
                                                    sbPageWidth, sbPrint, butExport, seQuality, sfScale, ckFit,
                                                    ckTransparent, lbProblems})
    bar->addWidget(w);
  bar->addStretch();
  bar->addWidget(butClose);
  root->addLayout(bar);

  connect(butFirst, &QToolButton::clicked, this, [this] { GoFirst(); });
  connect(butPrior, &QToolButton::clicked, this, [this] { GoPrior(); });
  connect(butNext, &QToolButton::clicked, this, [this] { GoNext(); });
  connect(butLast, &QToolButton::clicked, this, [this] { GoLast(); });
  connect(sbPageFull, &QToolButton::clicked, this, [this] { fPrev->SetViewType(TZORViewType::vtFitPage); });
  connect(sbPageWidth, &QToolButton::clicked, this, [this] { fPrev->SetViewType(TZORViewType::vtFitWidth); });
  connect(sbPrint, &QToolButton::clicked, this, [this] { PrintRun(); });
  // The menu opens at the button's lower left corner, converted to screen coordinates as popup
  // expects.
  connect(butExport, &QToolButton::clicked, this,
          [this] { PopupMenu->popup(butExport->mapToGlobal(butExport->rect().bottomLeft())); });
  connect(butClose, &QToolButton::clicked, this, &QDialog::close);
}

TfPreview::~TfPreview()
{
  // Unlinks the control while the component still exists. The control itself is a child and is
  // deleted later by the base class; its destructor then finds no component to detach from.
  if (fPrev != nullptr) fPrev->SetKorvane(nullptr);
}

// Links the window to a component and shows page 1. Call it once per window, since it adds a new
// preview control. The component must outlive the window, which keeps a plain pointer to it.
void TfPreview::Ini(TKorvaneFMX& aLabel)
{
  fLabel = &aLabel;
  setWindowTitle(QStringLiteral("    ") + aLabel.Measure()->LabelName());
  aLabel.CheckPrintData();
  // Fit is offered when the drawing has no fill type, list or quest. Hidden, the box stays
  // unticked unless code ticks it, and ExportAs then exports the current page.
  ckFit->setVisible(aLabel.PrintInfo()->FillType() == TZORFillType::ftNone && !aLabel.Data()->HasList() &&
                    !aLabel.Data()->HasQuest());
  fPrev = new TKVNPreview(this);
  fPrev->setObjectName(QStringLiteral("fPrev"));
  layout()->addWidget(fPrev);
  static_cast<QVBoxLayout*>(layout())->setStretchFactor(fPrev, 1);
  // Set before the component is linked, so the problems of the first paint already reach the tool
  // bar.
  fPrev->SetOnProblems([this](const QStringList& aProblems) { ShowPageProblems(aProblems); });
  fPrev->SetKorvane(&aLabel);
  sfScale->setValue(1.0);
  seQuality->setValue(100);
  // Matches the control's initial vtFitPage. Checking by code sends no clicked signal, so
  // SetViewType is not called here.
  sbPageFull->setChecked(true);
  // Export failures are the user's news: the component reports them here.
  QPointer<TfPreview> self(this);
  // The component keeps this handler and may call it after the window is gone. The QPointer is
  // null by then, and the error is shown without a parent window instead of through a deleted one.
  aLabel.SetOnExportDone([self](const QString&, const QString& aError) {
    if (aError.isEmpty()) return;
    if (self)
      self->ShowMessage(aError);
    else
      dlg::ShowError(nullptr, aError);
  });
  GoFirst();
}

// The component moves first, because both the repaint and the buttons read its current page
// afterwards. PrintRun passes false for aCheck right after its own CheckPrintData; the navigation
// methods pass true.
void TfPreview::GoToPage(std::int32_t aPage, bool aCheck)
{
  fLabel->GoToPage(aPage, true, aCheck);
  fPrev->update();
  UpdateNavigation();
}

void TfPreview::GoFirst() { GoToPage(1, true); }
// No bound is tested here or in GoNext; UpdateNavigation disables the buttons at either end of the
// run.
void TfPreview::GoPrior() { GoToPage(fLabel->PrintInfo()->CurrentPage() - 1, true); }
void TfPreview::GoNext() { GoToPage(fLabel->PrintInfo()->CurrentPage() + 1, true); }
void TfPreview::GoLast() { GoToPage(fLabel->PrintInfo()->PagesToPrint(), true); }

void TfPreview::UpdateNavigation()
{
  const std::int32_t pages = fLabel->PrintInfo()->PagesToPrint();
  const std::int32_t page = fLabel->PrintInfo()->CurrentPage();
  // With a single page the box reads 1 / 1 whatever the current page says.
  if (pages == 1) {
    for (QToolButton* b : {butFirst, butPrior, butNext, butLast}) b->setEnabled(false);
    edNumPage->setText(QStringLiteral("1 / 1"));
    return;
  }
  // On page 3 of 3, First and Previous are enabled, Next and Last are not, and the box reads 3 /
  // 3.
  butFirst->setEnabled(page > 1);
  butPrior->setEnabled(page > 1);
  butNext->setEnabled(page < pages);
  butLast->setEnabled(page < pages);
  edNumPage->setText(QStringLiteral("%1 / %2").arg(page).arg(pages));
}

void TfPreview::ShowPageProblems(const QStringList& aProblems)
{
  // With no problems the label is hidden and its old text and tip stay behind unseen, to be
  // replaced the next time it is shown.
  lbProblems->setVisible(!aProblems.isEmpty());
  if (aProblems.isEmpty()) return;
  lbProblems->setText(PageProblemsSummary(aProblems) + QLatin1Char('.'));
  lbProblems->setToolTip(aProblems.join(QLatin1Char('\n')));
}

// Prepares a printer from the document, lets AskPrinter change it, stores the choice in the print
// information, prints, and then returns the preview to its page. Cancelling or a refused range
// ends it before anything is stored or printed.
void TfPreview::PrintRun()
{
  QPrinter printer(QPrinter::HighResolution);
  const TKVNMeasure& m = *fLabel->Measure();
  // Micrometres to millimetres: a width of 210000 becomes 210.0.
  const double w = static_cast<double>(m.GetSize(TZORMeasureType::mtPaperWidth, false)) / 1000.0;
  const double h = static_cast<double>(m.GetSize(TZORMeasureType::mtPaperHeight, false)) / 1000.0;
  // The dialog opens on the document's printer and paper.
  const QString chosen = fLabel->PrintInfo()->PrinterName();
  // A stored printer the system no longer knows is passed over, and QPrinter's own default stays.
  if (!chosen.isEmpty() && QPrinterInfo::printerInfo(chosen).isNull() == false) printer.setPrinterName(chosen);
  printer.setPageSize(SheetPageSize(w, h));
  // Landscape when the sheet is wider than high: 297 by 210 is landscape, while 210 by 297 and a
  // square sheet are portrait.
  printer.setPageOrientation(h < w ? QPageLayout::Landscape : QPageLayout::Portrait);
  try {
    // AskPrinter raises EZORError for a range typed last page first, so the call has to stay
    // inside the try.
    if (!AskPrinter(printer)) return;
  } catch (const EZORError& e) {
    ShowMessage(e.Message());
    return;
  }
  if (!printer.isValid()) {
    ShowMessage(QStringLiteral("The chosen printer is not available; nothing was printed."));
    return;
  }
  // Taken before PrintOn, because printing steps the data on.
  const std::int32_t p = std::max(1, fLabel->PrintInfo()->CurrentPage());
  // Output to a PDF file is not a system printer, so it leaves the document's stored printer
  // unchanged.
  if (printer.outputFormat() == QPrinter::NativeFormat) {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    for (int i = 0; i < names.size(); ++i)
      if (names[i].compare(printer.printerName(), Qt::CaseInsensitive) == 0) {
        // The index is the printer's place in the system's list at this moment, so the name is
        // stored with it, in the system's spelling. Without a match neither changes.
        fLabel->PrintInfo()->SetPrinterIndex(i);
        fLabel->PrintInfo()->SetPrinterName(names[i]);
        break;
      }
  }
  try {
    fLabel->PrintOn(printer);
  } catch (const EZORError& e) {
    ShowMessage(e.Message());
    return;
  }
  // The run is worked out again after the data have moved, and the page count is read only after
  // that.
  fLabel->CheckPrintData();
  const std::int32_t pages = fLabel->PrintInfo()->PagesToPrint();
  // If page 5 was shown and the run now has 3 pages, page 3 is shown. With no pages there is
  // nothing to go to.
  if (pages > 0) GoToPage(std::min(p, pages), false);
  // Needed when the run has no pages: GoToPage, which refreshes the buttons itself, was then not
  // called.
  UpdateNavigation();
}

// Exports what is shown in one format, with the quality, scale and transparency set on the tool
// bar. A type that is not in kExports does nothing.
void TfPreview::ExportAs(TZORExport aType)
{
  for (const TExportKind& k : kExports) {
    if (k.Type != aType) continue;
    const QString file = AskExportFile(QLatin1String(k.Filter), QLatin1String(k.Suffix));
    // An empty name means the user cancelled.
    if (file.isEmpty()) return;
    // Fitting cuts the drawing to its items, which the export does for page
    // 0 only; any other page is a page of the sheet.
    const bool fit = ckFit->isChecked();
    try {
      // With page 4 shown, this passes 4, or 0 when Fit is ticked. Errors raised by the call are
      // shown below; those the component reports when the export is done arrive at the handler set
      // in Ini.
      fLabel->ExportDoc(aType, file, fit ? 0 : fLabel->PrintInfo()->CurrentPage(), static_cast<float>(sfScale->value()),
                        static_cast<std::int16_t>(num::Round(seQuality->value())), false, ckTransparent->isChecked(),
                        fit);
    } catch (const EZORError& e) {
      ShowMessage(e.Message());
    }
    return;
  }
}

namespace {

// Hides the print dialog's page choices that the print server applies
// (CUPS: a list of pages, odd or even pages) each time the dialog is
// shown, when the dialog has made them visible again: the job itself
// prints the pages chosen, in the order chosen, and a server's selection
// would then pick among those pages by their place in the job.
class TServerPageChoices : public QObject {
public:
  // The dialog is the filter's parent and deletes it, so fDialog stays valid for as long as the
  // filter is installed.
  explicit TServerPageChoices(QDialog& aDialog) : QObject(&aDialog), fDialog(aDialog)
  {
    aDialog.installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override
  {
    // The widgets are looked up by their object names at the time of the event; a dialog that
    // lacks one of them is simply left as it is.
    if (aWatched == &fDialog && aEvent->type() == QEvent::Show)
      for (const char* name : {"pagesRadioButton", "pagesLineEdit", "pageSetLabel", "pageSetCombo"})
        if (auto* w = fDialog.findChild<QWidget*>(QLatin1String(name))) w->hide();
    // False lets the dialog handle the event as usual.
    return false;
  }

private:
  QDialog& fDialog;
};

}  // namespace

bool TfPreview::AskPrinter(QPrinter& aPrinter)
{
  // The dialog works on aPrinter itself, so an accepted choice is found there by PrintRun without
  // being copied back.
  QPrintDialog dialog(&aPrinter, this);
  // The job prints the pages of the range in the order chosen (PrintOn),
  // and the copies a device cannot make. There is no selection and no page
  // of its own to print; and the paper is the sheet's, so the printer's
  // properties (paper, margins, pages per sheet) are not offered.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, false);
  const std::int32_t pages = fLabel->PrintInfo()->PagesToPrint();
  // Presets the whole run, for example 1 to 12; an empty run has no range to offer.
  if (pages >= 1) dialog.setFromTo(1, pages);
  // Not a leak: the object installs itself on the dialog and is deleted with it.
  new TServerPageChoices(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The dialog hands a range typed last page first back as its first page
  // alone; the range as typed is refused instead.
  const auto* range = dialog.findChild<QAbstractButton*>(QStringLiteral("printRange"));
  const auto* from = dialog.findChild<QSpinBox*>(QStringLiteral("from"));
  const auto* to = dialog.findChild<QSpinBox*>(QStringLiteral("to"));
  // A range of 5 to 2 raises errPageRange here. Where the dialog has no child widgets of these
  // names the pointers are null and the check is skipped, as it is when the range button is not
  // chosen.
  if (range != nullptr && range->isChecked() && from != nullptr && to != nullptr)
    CheckPageOrder(from->value(), to->value());
  return true;
}

QString TfPreview::AskExportFile(const QString& aFilter, const QString& aSuffix)
{
  QFileDialog dialog(this, Dia("Export"), QString(), aFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without a suffix gets this one: labels becomes labels.pdf for a PDF export.
  dialog.setDefaultSuffix(aSuffix);
  // Both a cancelled dialog and an empty selection give the empty string that ExportAs takes as
  // cancelled.
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                 : QString();
}

// PrintRun, ExportAs and the export handler of a living window all report through here, so one
// override catches their messages.
void TfPreview::ShowMessage(const QString& aText) { dlg::ShowError(this, aText); }
