// A document load as a whole process, for the benchmark to read its peak
// memory: korvane_load_job FILE loads the .eti or .json document into a
// document of the model (the file read whole, then parsed), prints
// "peak_kb N", the process's own peak resident size (VmHWM: the rusage
// figure would carry the peak of the process that started it), and exits
// with 0 on success.

#include "support/test_document.h"

#include "foundation/errors.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvane_load_job FILE\n");
    return 2;
  }
  try {
    TTestDocument doc;
    doc.LoadDocumentFile(QString::fromLocal8Bit(argv[1]));
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 1;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmHWM:")) std::printf("peak_kb %s\n", line.mid(6).trimmed().split(' ').first().constData());
    std::printf("items %d\n", doc.ItemsCount());
  } catch (const EZORError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 1;
  }
  return 0;
}
