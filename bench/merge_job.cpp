// The merge-print job as a whole process, for the benchmark to time side by
// side with the peer's process: korvane_merge_job RECORDS.csv OUT.pdf prints
// the merge sheet (merge_sheet.h) bound to the records into the PDF, the
// way the designer's print to PDF does (CheckPrintData, the print path, the
// file written whole). Exit code 0 on success.

#include "merge_sheet.h"

#include "foundation/errors.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A batch job opens no window: the widgets' application object, whose
  // start-up costs a tenth of the whole job, is not needed to print.
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvane_merge_job RECORDS.csv OUT.pdf\n");
    return 2;
  }
  try {
    TKorvaneFMX doc;
    if (!mergesheet::SetUp(doc, QString::fromLocal8Bit(argv[1]))) {
      std::fprintf(stderr, "cannot read the records\n");
      return 1;
    }
    doc.PrintToPdf(QString::fromLocal8Bit(argv[2]));
  } catch (const EZORError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 1;
  }
  return 0;
}
