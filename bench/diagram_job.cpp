// A diagram text read as a whole process, for the benchmark to read its peak
// memory: korvane_diagram_job parse|load FILE reads the text file, then
// either parses it (ParseDiagram) or loads it into a document of the model
// (LoadDiagramText: parse, layout, box names). It prints "base_kb N", the
// resident size once the text is read, and "peak_kb N", the process's own
// peak resident size (VmHWM) after the step, and exits with 0 on success.

#include "support/test_document.h"

#include "foundation/errors.h"
#include "import/diagram_layout.h"
#include "import/diagram_model.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

// A field of /proc/self/status in KiB; -1 when it cannot be read.
long DiagramJobStatusKb(const char* aField)
{
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const auto skip = static_cast<qsizetype>(std::strlen(aField));
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(aField)) return line.mid(skip).trimmed().split(' ').first().toLong();
  return -1;
}

}  // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  const bool parse = argc == 3 && std::strcmp(argv[1], "parse") == 0;
  if (argc != 3 || (!parse && std::strcmp(argv[1], "load") != 0)) {
    std::fprintf(stderr, "usage: korvane_diagram_job parse|load FILE\n");
    return 2;
  }
  try {
    const QString text = ReadDiagramFile(QString::fromLocal8Bit(argv[2]));
    std::printf("base_kb %ld\n", DiagramJobStatusKb("VmRSS:"));
    if (parse) {
      const std::unique_ptr<TKVNDiagramModel> model = ParseDiagram(text, TZORDiagramFormat::dgAuto);
      std::printf("peak_kb %ld\n", DiagramJobStatusKb("VmHWM:"));
      std::printf("nodes %zu\n", model->Nodes().size());
    } else {
      TTestDocument doc;
      if (!LoadDiagramText(doc, text, TZORDiagramFormat::dgAuto)) return 1;
      std::printf("peak_kb %ld\n", DiagramJobStatusKb("VmHWM:"));
      std::printf("items %d\n", doc.ItemsCount());
    }
  } catch (const EZORError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 1;
  }
  return 0;
}
