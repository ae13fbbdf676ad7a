// Writes the seeds of the fuzz targets: the sample documents of every editor
// mode in both forms into <folder>/binary and <folder>/json, the CSV test
// files (behind the byte that chooses their separator and quote) into
// <folder>/csv, and the built-in language file into <folder>/ini.
#include "document_fuzz.h"

#include "foundation/msg.h"
#include "support/test_data.h"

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
  for (const char* folder : {"binary", "json", "csv", "ini"})
    if (!root.mkpath(QString::fromLatin1(folder))) return 1;
  for (TZOREditorMode mode : {TZOREditorMode::emLabelling, TZOREditorMode::emFlowChart, TZOREditorMode::emDrawing,
                              TZOREditorMode::emInteractive}) {
    TTestDocument doc;
    FillSampleDocument(doc, mode);
    const QString name = QString::number(Ord(mode));
    if (!Write(root.filePath(QStringLiteral("binary/") + name), DocumentImage(doc)) ||
        !Write(root.filePath(QStringLiteral("json/") + name), doc.GetJsonString(false).toUtf8()))
      return 1;
  }
  // Semicolon (1) with double quotes (2 × 5), comma (2) with double quotes,
  // tabulator (3) with double quotes, space (4) with single quotes (1 × 5),
  // semicolon without quotes; 15 more reads the file without a header.
  const std::pair<const char*, char> csvFiles[] = {
      {"quoted.csv", 11},       {"bom_utf8.csv", 12},  {"ansi1252.csv", 13 + 15}, {"missing.csv", 12},
      {"single_space.csv", 9 + 15}, {"noquote.csv", 1}, {"open_quote.csv", 11},    {"cr_only.csv", 12}};
  for (const auto& [name, selector] : csvFiles) {
    QFile source(TestDataPath(QStringLiteral("csv/") + QLatin1String(name)));
    if (!source.open(QIODevice::ReadOnly) ||
        !Write(root.filePath(QStringLiteral("csv/") + QLatin1String(name)), QByteArray(1, selector) + source.readAll()))
      return 1;
  }
  TKVNMsg::SaveToIniFile(root.filePath(QStringLiteral("ini/english.ini")));
  return 0;
}
