// Diagram files: read the text, pick the notation from the file name when
// the caller leaves it open, and hand both to the registered loader.

#include "document/base_label.h"
#include "import/diagram_model.h"

#include <QFileInfo>

bool TKVNBaseLabel::LoadFromDiagram(const QString& aFilename, TZORDiagramFormat aFormat)
{
  if (!QFileInfo(aFilename).exists()) return false;
  const QString text = ReadDiagramFile(aFilename);
  if (aFormat == TZORDiagramFormat::dgAuto) aFormat = DiagramFormatFromFileName(aFilename);
  return LoadFromDiagramText(text, aFormat);
}
