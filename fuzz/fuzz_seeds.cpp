// Writes the sample documents of every editor mode in both forms into
// <folder>/binary and <folder>/json, the seeds of the fuzz targets.
#include "document_fuzz.h"

#include <QDir>
#include <QFile>

namespace {

bool Write(const QString& aPath, const QByteArray& aBytes)
{
  QFile file(aPath);
  return file.open(QIODevice::WriteOnly) && file.write(aBytes) == aBytes.size();
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[1]));
  if (!root.mkpath(QStringLiteral("binary")) || !root.mkpath(QStringLiteral("json"))) return 1;
  for (TZOREditorMode mode : {TZOREditorMode::emLabelling, TZOREditorMode::emFlowChart, TZOREditorMode::emDrawing,
                              TZOREditorMode::emInteractive}) {
    TTestDocument doc;
    FillSampleDocument(doc, mode);
    const QString name = QString::number(Ord(mode));
    if (!Write(root.filePath(QStringLiteral("binary/") + name), DocumentImage(doc)) ||
        !Write(root.filePath(QStringLiteral("json/") + name), doc.GetJsonString(false).toUtf8()))
      return 1;
  }
  return 0;
}
