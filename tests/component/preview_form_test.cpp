// The print-preview window on a data-bound sheet: moving between pages,
// exporting the shown page and printing the run through the printer the
// print dialog set up, both read back with poppler's pdfinfo.

#include "component/korvane.h"
#include "component/preview_form.h"
#include "component/support/label_sheet.h"
#include "document/print_info.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QToolButton>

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

  // Copies the PDF output cannot make stop the job with a message instead
  // of printing one copy as if it were all.
  form.PrintCopies = 2;
  QFile::remove(form.PrintFile);
  form.findChild<QToolButton*>(QStringLiteral("sbPrint"))->click();
  EXPECT_FALSE(QFile::exists(form.PrintFile));
  EXPECT_EQ(form.Messages.size(), 1);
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
