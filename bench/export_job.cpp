// The page export as a whole process, for the export benchmark to time side
// by side with the peer's processes on the same cores:
// korvane_export_job pdf|png RECORDS.csv FOLDER PAGES exports pages 1 to
// PAGES of the merge sheet (merge_sheet.h, the document the peer prints)
// bound to the records into FOLDER, one file a page (export_pages.h): PDF
// page by page as the export worker writes them, PNG at 300 dpi on a worker
// per core the process may use. Prints the number of workers; exit code 0
// on success.

#include "export_pages.h"
#include "merge_sheet.h"

#include "foundation/errors.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A batch job opens no window, as the merge job.
  QGuiApplication app(argc, argv);
  const QString kind = argc == 5 ? QString::fromLatin1(argv[1]) : QString();
  const int pages = argc == 5 ? std::atoi(argv[4]) : 0;
  if ((kind != QStringLiteral("pdf") && kind != QStringLiteral("png")) || pages < 1) {
    std::fprintf(stderr, "usage: korvane_export_job pdf|png RECORDS.csv FOLDER PAGES\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[3]));
  const auto fileFor = [&](int aPage) { return folder.filePath(QStringLiteral("page%1.%2").arg(aPage).arg(kind)); };
  try {
    TKorvaneFMX doc;
    if (!mergesheet::SetUp(doc, QString::fromLocal8Bit(argv[2]))) {
      std::fprintf(stderr, "cannot read the records\n");
      return 1;
    }
    doc.CheckPrintData();
    if (kind == QStringLiteral("pdf")) {
      exportpages::ExportPdfPages(doc, pages, fileFor);
      std::printf("1 worker\n");
    } else {
      exportpages::ExportPngPages(doc, pages, fileFor, 0);
      std::printf("%d workers\n", ExportWorkers(pages, 0));
    }
  } catch (const EZORError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 1;
  }
  return 0;
}
