// The print-preview window on a data-bound sheet: moving between pages,
// exporting the shown page and printing the run through the printer the
// print dialog set up, both read back with poppler's pdfinfo; the pages,
// order, copies and colour chosen in the real print dialog, read back page
// by page with pdftotext and pdftoppm; the export's Fit against the
// export of page 0.

#include "component/korvane.h"
#include "component/preview.h"
#include "component/preview_form.h"
#include "component/support/label_sheet.h"
#include "document/print_info.h"
#include "foundation/interfaces.h"
#include "foundation/msg.h"
#include "items/table/table.h"
#include "render/support/render_test_support.h"
#include "support/external_tool.h"
#include "support/file_dialog_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class TAnsweredPreview : public TfPreview {
public:
  QString ExportFile, PrintFile;
  QStringList Messages;
  int PrintCopies = 1;

protected:
  bool AskPrinter(QPrinter& aPrinter) override
  {
    if (PrintFile.isEmpty()) return false;
    aPrinter.setOutputFormat(QPrinter::PdfFormat);
    aPrinter.setOutputFileName(PrintFile);
    aPrinter.setCopyCount(PrintCopies);
    return true;
  }
  QString AskExportFile(const QString&, const QString&) override { return ExportFile; }
  void ShowMessage(const QString& aText) override { Messages << aText; }
};

// The form as the user has it, its real dialogs included, but for its
// message box: what it would tell the user is kept, so that a failure
// fails the test instead of waiting on a modal box no one closes.
class TMessagesKept : public TfPreview {
public:
  QStringList Messages;

protected:
  void ShowMessage(const QString& aText) override { Messages << aText; }
};

QString Field(const QString& aInfo, const char* aKey)
{
  const auto m = QRegularExpression(QLatin1String(aKey) + QStringLiteral(R"(:\s+([^\n]+))")).match(aInfo);
  return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

struct TNav {
  QString Text;
  bool First, Prior, Next, Last;
};

TNav Navigation(TfPreview& aForm)
{
  const auto on = [&](const char* aName) { return aForm.findChild<QToolButton*>(QLatin1String(aName))->isEnabled(); };
  return {aForm.findChild<QLineEdit*>(QStringLiteral("edNumPage"))->text(), on("butFirst"), on("butPrior"),
          on("butNext"), on("butLast")};
}

}  // namespace

TEST(PreviewForm, NavigatesPagesExportsTheShownPageAndPrintsTheRun)
{
  TKorvaneFMX doc;
  const QString csv = TempPath(QStringLiteral("preview-form-records.csv"));
  ASSERT_TRUE(labelsheet::WriteRecords(csv, 50));  // 24 labels a page: 3 pages
  ASSERT_TRUE(labelsheet::SetUpSheet(doc, csv));
  labelsheet::AddLabelItems(doc, false);
  TAnsweredPreview form;
  form.Ini(doc);
  // Variable data: fitting the drawing to its items means nothing.
  EXPECT_FALSE(form.findChild<QCheckBox*>(QStringLiteral("ckFit"))->isVisibleTo(&form));
  TNav n = Navigation(form);
  EXPECT_EQ(n.Text, QStringLiteral("1 / 3"));
  EXPECT_FALSE(n.First || n.Prior);
  EXPECT_TRUE(n.Next && n.Last);
  form.findChild<QToolButton*>(QStringLiteral("butNext"))->click();
  n = Navigation(form);
  EXPECT_EQ(n.Text, QStringLiteral("2 / 3"));
  EXPECT_TRUE(n.First && n.Prior && n.Next && n.Last);
  form.findChild<QToolButton*>(QStringLiteral("butLast"))->click();
  n = Navigation(form);
  EXPECT_EQ(n.Text, QStringLiteral("3 / 3"));
  EXPECT_FALSE(n.Next || n.Last);

  // Export of the shown page from the menu: one A4 page.
  form.ExportFile = TempPath(QStringLiteral("preview-form-page.pdf"));
  QFile::remove(form.ExportFile);
  form.ExportMenu()->findChild<QAction*>(QStringLiteral("menuExportPDF"))->trigger();
  doc.WaitForExports();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.Messages.isEmpty()) << form.Messages.join(QLatin1Char('\n')).toStdString();
  const auto exported = PdfInfo(form.ExportFile);
  ASSERT_TRUE(exported.has_value());
  EXPECT_EQ(Field(*exported, "Pages"), QStringLiteral("1"));
  EXPECT_TRUE(Field(*exported, "Page size").endsWith(QStringLiteral("(A4)"))) << exported->toStdString();

  // Printing from page 3 prints the whole run and comes back to page 3.
  form.PrintFile = TempPath(QStringLiteral("preview-form-run.pdf"));
  QFile::remove(form.PrintFile);
  form.findChild<QToolButton*>(QStringLiteral("sbPrint"))->click();
  const auto printed = PdfInfo(form.PrintFile);
  ASSERT_TRUE(printed.has_value());
  EXPECT_EQ(Field(*printed, "Pages"), QStringLiteral("3"));
  EXPECT_EQ(Navigation(form).Text, QStringLiteral("3 / 3"));
  EXPECT_EQ(doc.PrintInfo()->CurrentPage(), 3);

  // Copies the PDF output cannot make are printed by the job: the run
  // twice over.
  form.PrintCopies = 2;
  QFile::remove(form.PrintFile);
  form.findChild<QToolButton*>(QStringLiteral("sbPrint"))->click();
  const auto copies = PdfInfo(form.PrintFile);
  ASSERT_TRUE(copies.has_value());
  EXPECT_EQ(Field(*copies, "Pages"), QStringLiteral("6"));
  EXPECT_TRUE(form.Messages.isEmpty()) << form.Messages.join(QLatin1Char('\n')).toStdString();
}

TEST(PreviewForm, OnePageJobDisablesNavigation)
{
  TKorvaneFMX doc;
  doc.AddBaseRectangle(5000, 5000, 20000, 10000);
  TAnsweredPreview form;
  form.Ini(doc);
  const TNav n = Navigation(form);
  EXPECT_EQ(n.Text, QStringLiteral("1 / 1"));
  EXPECT_FALSE(n.First || n.Prior || n.Next || n.Last);
  EXPECT_TRUE(form.findChild<QCheckBox*>(QStringLiteral("ckFit"))->isVisibleTo(&form));
  // A cancelled print dialog prints nothing.
  form.findChild<QToolButton*>(QStringLiteral("sbPrint"))->click();
  EXPECT_TRUE(form.Messages.isEmpty());
}

// A page whose detail table leaves rows out (label 1: 11 of its 14 rows)
// says so in the tool bar once it is shown, as its print and export would:
// the count of labels, and each line in the tip. Label 2's rows all fit.
TEST(PreviewForm, APageWhoseTableLeavesRowsOutSaysSoInTheToolBar)
{
  TKorvaneFMX doc;
  const TKVNBaseTable& table = labelsheet::DetailSheet(doc);
  TAnsweredPreview form;
  form.Ini(doc);
  auto* note = form.findChild<QLabel*>(QStringLiteral("lbProblems"));
  ASSERT_NE(note, nullptr);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.PreviewControl()->repaint();
  QCoreApplication::processEvents();
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text(), QStringLiteral("1 label was left incomplete."));
  EXPECT_TRUE(note->toolTip().startsWith(QStringLiteral("Label 1: %1: 11 of 14 detail rows ").arg(table.ID())))
      << note->toolTip().toStdString();
  EXPECT_EQ(note->toolTip().count(QLatin1Char('\n')), 0);
  EXPECT_EQ(Navigation(form).Text, QStringLiteral("1 / 1"));
}

namespace {

// What the print dialog is told through its own widgets: "Pages from" From
// "to" To (From 0: "Print all"), Reverse, copies, Collate, Grayscale.
struct TDialogChoice {
  int From = 0, To = 0;
  bool Reverse = false;
  int Copies = 1;
  bool Collate = true;
  bool Grayscale = false;
};

template <typename T>
T* Child(QWidget& aDialog, const char* aName)
{
  return aDialog.findChild<T*>(QLatin1String(aName));
}

// Answers from a timer the real print dialog the form opens: "Print to File
// (PDF)" into aFile, the options pane opened, the choices made, Print
// pressed. A message box the form then shows is read and closed. Which of
// the dialog's choices the user could reach is kept in Offered (shown and
// enabled on its tab of the options pane), and which of the print server's
// page choices are shown at all in ServerPagesShown: the PDF printer greys
// them, a server's printer would offer them.
class TPrintDialogDriver {
public:
  TPrintDialogDriver(const QString& aFile, const TDialogChoice& aChoice)
  {
    QObject::connect(&fTimer, &QTimer::timeout, [this, aFile, aChoice] { Step(aFile, aChoice); });
    fTimer.start(20);
  }
  QStringList Messages;
  std::map<std::string, bool> Offered;
  std::map<std::string, bool> ServerPagesShown;
  bool Answered = false;

private:
  void Step(const QString& aFile, const TDialogChoice& c)
  {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr && box->isVisible()) {
      Messages << box->text();
      box->done(QMessageBox::Ok);
      return;
    }
    auto* d = qobject_cast<QPrintDialog*>(modal);
    if (d == nullptr || !d->isVisible() || Answered) return;
    Answered = true;
    auto* printers = Child<QComboBox>(*d, "printers");
    printers->setCurrentIndex(printers->count() - 1);
    Child<QLineEdit>(*d, "filename")->setText(aFile);
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (b->text().contains(QStringLiteral("Options"))) b->click();
    const auto record = [&](const char* aName) {
      auto* w = Child<QWidget>(*d, aName);
      Offered[aName] = w != nullptr && w->isVisibleTo(d) && w->isEnabled();
    };
    for (const char* name : {"printRange", "printSelection", "printCurrentPage", "properties", "copies", "collate",
                             "reverse"})
      record(name);
    for (const char* name : {"pagesRadioButton", "pagesLineEdit", "pageSetLabel", "pageSetCombo"}) {
      auto* w = Child<QWidget>(*d, name);
      ServerPagesShown[name] = w != nullptr && w->isVisibleTo(d);
    }
    auto* tabs = Child<QTabWidget>(*d, "tabs");
    tabs->setCurrentWidget(Child<QWidget>(*d, "optionsTab"));
    record("grayscale");
    if (c.From > 0) {
      Child<QAbstractButton>(*d, "printRange")->click();
      Child<QSpinBox>(*d, "from")->setValue(c.From);
      Child<QSpinBox>(*d, "to")->setValue(c.To);
    }
    Child<QAbstractButton>(*d, "reverse")->setChecked(c.Reverse);
    Child<QSpinBox>(*d, "copies")->setValue(c.Copies);
    Child<QAbstractButton>(*d, "collate")->setChecked(c.Collate);
    Child<QAbstractButton>(*d, c.Grayscale ? "grayscale" : "color")->click();
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  }

  QTimer fTimer;
};

// The record numbers each page of the PDF names ("Rec07" ...), page by page.
std::vector<std::set<int>> RecordsOfPages(const QString& aPdf)
{
  std::vector<std::set<int>> pages;
  const auto info = PdfInfo(aPdf);
  if (!info) return pages;
  const int count = Field(*info, "Pages").toInt();
  const QRegularExpression name(QStringLiteral(R"(\bRec(\d+)\b)"));
  for (int page = 1; page <= count; ++page) {
    const QString n = QString::number(page);
    const auto text = reftool::Run(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-f"), n, QStringLiteral("-l"), n, aPdf, QStringLiteral("-")});
    std::set<int> records;
    if (text)
      for (auto it = name.globalMatch(QString::fromUtf8(*text)); it.hasNext();) records.insert(it.next().captured(1).toInt());
    pages.push_back(records);
  }
  return pages;
}

// Pixels of the picture whose colour is not a grey.
int ColouredPixels(const QImage& aImage)
{
  int n = 0;
  for (int y = 0; y < aImage.height(); ++y)
    for (int x = 0; x < aImage.width(); ++x) {
      const QRgb p = aImage.pixel(x, y);
      n += std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 24 ? 1 : 0;
    }
  return n;
}

struct TPrintCase {
  const char* Name;
  TDialogChoice Choice;
  std::vector<int> Pages;  // run pages in the file's order; empty: no file
  const char* Refusal;     // the message's key, with its two numbers
  int A, B;
};

}  // namespace

// A run of four pages (24 labels a page, 8 on the last), each label naming
// its record and holding a red square, printed from the preview through the
// real print dialog: every page of the file is the run's page with its own
// records, in the order chosen; a range the run cannot print writes nothing
// and the form says why, with the page export's messages.
TEST(PreviewForm, PrintsThePagesTheRealPrintDialogChooses)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  TKorvaneFMX doc;
  const QString csv = TempPath(QStringLiteral("preview-form-80.csv"));
  ASSERT_TRUE(labelsheet::SheetOnPage(doc, csv, 1, false, 80));
  dynamic_cast<IZORBack&>(*doc.AddBaseRectangle(50000, 25000, 6000, 6000)).SetBackColor(0xFFFF0000);
  TfPreview form;
  form.Ini(doc);
  ASSERT_EQ(doc.PrintInfo()->PagesToPrint(), 4);
  form.GoNext();  // printing comes back to the page shown

  const TPrintCase cases[] = {
      {"all", {}, {1, 2, 3, 4}, nullptr, 0, 0},
      {"2 to 3", {2, 3}, {2, 3}, nullptr, 0, 0},
      {"2 to 2", {2, 2}, {2}, nullptr, 0, 0},
      {"reversed", {0, 0, true}, {4, 3, 2, 1}, nullptr, 0, 0},
      {"2 to 3 reversed", {2, 3, true}, {3, 2}, nullptr, 0, 0},
      {"copies collated", {2, 3, false, 2, true}, {2, 3, 2, 3}, nullptr, 0, 0},
      {"copies reversed, not collated", {2, 3, true, 2, false}, {3, 3, 2, 2}, nullptr, 0, 0},
      {"grayscale", {1, 1, false, 1, true, true}, {1}, nullptr, 0, 0},
      {"3 to 2", {3, 2}, {}, "PageRange", 3, 2},
      {"one past the run", {4, 5}, {}, "NoPage", 5, 4},
      {"past the run", {5, 5}, {}, "NoPage", 5, 4},
  };
  for (const TPrintCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = TempPath(QStringLiteral("preview-form-dialog.pdf"));
    QFile::remove(file);
    TPrintDialogDriver driver(file, c.Choice);
    form.findChild<QToolButton*>(QStringLiteral("sbPrint"))->click();
    ASSERT_TRUE(driver.Answered);
    EXPECT_EQ(Navigation(form).Text, QStringLiteral("2 / 4"));
    if (c.Refusal != nullptr) {
      EXPECT_FALSE(QFile::exists(file));
      EXPECT_EQ(driver.Messages,
                QStringList{TKVNMsg::GetErrorValue(QLatin1String(c.Refusal)).arg(c.A).arg(c.B)});
      continue;
    }
    EXPECT_TRUE(driver.Messages.isEmpty()) << driver.Messages.join(QLatin1Char('\n')).toStdString();
    // Page by page, the records the run puts on that page.
    std::vector<std::set<int>> expected;
    for (const int page : c.Pages) {
      expected.emplace_back();
      for (int r = 24 * (page - 1) + 1; r <= std::min(24 * page, 80); ++r) expected.back().insert(r);
    }
    EXPECT_EQ(RecordsOfPages(file), expected);
    // The red squares, unless the pages are grey.
    const auto first = RasterisePdf(file, 30, 1);
    EXPECT_TRUE(first.has_value());
    if (first.has_value()) {
      EXPECT_EQ(ColouredPixels(*first) > 0, !c.Choice.Grayscale);
    }
    // Whatever else the dialog offers is honoured; what the job would drop
    // is not offered, and the print server's page choices are not shown.
    const std::map<std::string, bool> offered = {
        {"printRange", true},      {"copies", true},           {"collate", true},
        {"reverse", true},         {"grayscale", true},        {"printSelection", false},
        {"printCurrentPage", false}, {"properties", false}};
    EXPECT_EQ(driver.Offered, offered);
    const std::map<std::string, bool> serverPages = {
        {"pagesRadioButton", false}, {"pagesLineEdit", false}, {"pageSetLabel", false}, {"pageSetCombo", false}};
    EXPECT_EQ(driver.ServerPagesShown, serverPages);
  }
}

// The preview's Fit exports the drawing cut to its items, as ExportDoc does
// for page 0; without it, the shown page of the paper.
TEST(PreviewForm, ExportWithFitCutsTheDrawingToItsItems)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  TKorvaneFMX doc;
  doc.AddBaseRectangle(40000, 30000, 30000, 20000);
  dynamic_cast<IZORBack&>(*doc.AddBaseRectangle(60000, 40000, 20000, 20000)).SetBackColor(0xFFFF0000);
  TMessagesKept form;
  form.Ini(doc);
  auto* fit = form.findChild<QCheckBox*>(QStringLiteral("ckFit"));
  ASSERT_TRUE(fit->isVisibleTo(&form));

  // The export through the menu, its save dialog answered.
  const auto exportFromForm = [&](const char* aEntry, const QString& aFile) {
    QFile::remove(aFile);
    QTimer answer;
    testwait::AnswerFileDialogs(answer, aFile);
    // A box the save dialog or the form opens all the same is read and
    // closed: the test fails on it instead of waiting.
    QObject::connect(&answer, &QTimer::timeout, [&form] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box != nullptr && box->isVisible()) {
        form.Messages << box->text();
        box->done(QMessageBox::Cancel);
      }
    });
    form.ExportMenu()->findChild<QAction*>(QLatin1String(aEntry))->trigger();
    doc.WaitForExports();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.Messages.isEmpty()) << aEntry << ": " << form.Messages.join(QLatin1Char('\n')).toStdString();
    form.Messages.clear();
  };
  const auto exportDoc = [&](TZORExport aType, const QString& aFile, std::int32_t aPage, bool aFit) {
    QFile::remove(aFile);
    doc.ExportDoc(aType, aFile, aPage, 1.0f, 100, false, false, aFit);
    doc.WaitForExports();
    QCoreApplication::processEvents();
    // The form hears of the component's export failures too.
    EXPECT_TRUE(form.Messages.isEmpty()) << aFile.toStdString() << ": "
                                         << form.Messages.join(QLatin1Char('\n')).toStdString();
    form.Messages.clear();
  };
  const auto bytes = [](const QString& aFile) {
    QFile f(aFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };

  QSize pictures[2], rasters[2];
  for (const bool fitted : {true, false}) {
    SCOPED_TRACE(fitted ? "fit" : "page");
    fit->setChecked(fitted);
    const std::int32_t page = fitted ? 0 : 1;
    // PNG: the same bytes.
    const QString png = TempPath(QStringLiteral("preview-fit-form.png"));
    const QString pngDoc = TempPath(QStringLiteral("preview-fit-doc.png"));
    exportFromForm("menuExportPNG", png);
    exportDoc(TZORExport::exPNG, pngDoc, page, fitted);
    ASSERT_FALSE(bytes(png).isEmpty());
    EXPECT_EQ(bytes(png), bytes(pngDoc));
    pictures[fitted ? 0 : 1] = QImage(png).size();
    // PDF: the same page size and raster (the files differ in their dates).
    const QString pdf = TempPath(QStringLiteral("preview-fit-form.pdf"));
    const QString pdfDoc = TempPath(QStringLiteral("preview-fit-doc.pdf"));
    exportFromForm("menuExportPDF", pdf);
    exportDoc(TZORExport::exPDF, pdfDoc, page, fitted);
    const auto size = PdfPageSize(pdf);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size, PdfPageSize(pdfDoc));
    const auto raster = RasterisePdf(pdf, 48), rasterDoc = RasterisePdf(pdfDoc, 48);
    ASSERT_TRUE(raster.has_value() && rasterDoc.has_value());
    EXPECT_EQ(*raster, *rasterDoc);
    rasters[fitted ? 0 : 1] = raster->size();
  }
  // The items reach over 40 x 30 mm; with 1 mm around them (and their pens)
  // that is about 42 x 32 mm: 159 x 121 pixels at 96 dpi, 79 x 60 at 48.
  EXPECT_NEAR(pictures[0].width(), 159, 3);
  EXPECT_NEAR(pictures[0].height(), 121, 3);
  EXPECT_NEAR(rasters[0].width(), 79, 2);
  EXPECT_NEAR(rasters[0].height(), 60, 2);
  // Unticked, the paper: larger each way.
  EXPECT_GT(pictures[1].width(), pictures[0].width() + 40);
  EXPECT_GT(rasters[1].height(), rasters[0].height() + 10);
}
