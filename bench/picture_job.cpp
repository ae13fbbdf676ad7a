// A document with pictures opened, drawn and printed as a whole process,
// for the picture benchmark to read its peak memory and times:
// korvane_picture_job DOC OUT.pdf [LABELS] opens the .json or .eti document
// (the opening reads its pictures), draws its first page as the preview
// draws it (96 dpi), and prints it into the PDF, LABELS labels when given.
// Prints "peak_kb N" (VmHWM, the process's own peak resident size), the
// seconds of each step ("open_s", "draw_s", "print_s") and "problems N",
// the lines the opening and the print reported; exit code 0 on success.

#include "picture_runs.h"

#include "component/korvane.h"
#include "component/page_painter.h"
#include "document/print_info.h"
#include "foundation/errors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {

}  // namespace

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: korvane_picture_job DOC OUT.pdf [LABELS]\n");
    return 2;
  }
  try {
    QElapsedTimer step;
    step.start();
    TKorvaneFMX doc;
    doc.LoadFromFile(QString::fromLocal8Bit(argv[1]));
    if (argc == 4) doc.PrintInfo()->SetNumLabs(std::atoi(argv[3]));
    std::printf("open_s %.3f\n", static_cast<double>(step.nsecsElapsed()) / 1e9);

    step.restart();
    QImage page(800, 1130, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    {
      QPainter painter(&page);
      TKVNPageTarget target;
      target.State = TZORDrawState::dsPreview;
      doc.CheckPrintData();
      const TKVNBasePrintInfo& info = *doc.PrintInfo();
      PaintPage(doc, painter, info.CurrentPage(), info.CurrentLabel(), info.LabelsToPrint(), target);
    }
    std::printf("draw_s %.3f\n", static_cast<double>(step.nsecsElapsed()) / 1e9);

    step.restart();
    doc.PrintToPdf(QString::fromLocal8Bit(argv[2]));
    std::printf("print_s %.3f\n", static_cast<double>(step.nsecsElapsed()) / 1e9);
    std::printf("problems %lld\n", static_cast<long long>(doc.LoadWarnings().size() + doc.PrintProblems().size()));
    std::printf("peak_kb %ld\n", picturerun::PeakKb());
  } catch (const EZORError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 1;
  }
  return 0;
}
