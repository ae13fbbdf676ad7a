// Diagram files and the other files a host opens besides documents: read
// the text, pick the notation from the file name when the caller leaves it
// open, and hand both to the registered loader; geodata go to their
// readers. Every import reads its file once.

#include "document/base_label.h"
#include "import/diagram_model.h"

#include <QFileInfo>

bool TKVNBaseLabel::LoadFromDiagram(const QString& aFilename, TZORDiagramFormat aFormat,
                                    std::vector<TZORDiagramDiagnostic>* aNotes)
{
  if (!QFileInfo(aFilename).exists()) return false;
  const QString text = ReadDiagramFile(aFilename);
  if (aFormat == TZORDiagramFormat::dgAuto) aFormat = DiagramFormatFromFileName(aFilename);
  return LoadFromDiagramText(text, aFormat, aNotes);
}

namespace {

enum class TImportKind : std::uint8_t { ikNone, ikDiagram, ikGML, ikGPX };

TImportKind ImportKindOf(const QString& aFileName)
{
  if (DiagramFormatFromFileName(aFileName) != TZORDiagramFormat::dgAuto) return TImportKind::ikDiagram;
  const QString suffix = QFileInfo(aFileName).suffix();
  if (suffix.compare(QLatin1String("gml"), Qt::CaseInsensitive) == 0) return TImportKind::ikGML;
  if (suffix.compare(QLatin1String("gpx"), Qt::CaseInsensitive) == 0) return TImportKind::ikGPX;
  return TImportKind::ikNone;
}

// The largest zoom of a map under parcels; tracks choose theirs (0).
constexpr std::int32_t kParcelMapZoom = 18;

}  // namespace

bool TKVNBaseLabel::IsImportFile(const QString& aFileName)
{
  return ImportKindOf(aFileName) != TImportKind::ikNone;
}

TZORImportResult TKVNBaseLabel::ImportFile(const QString& aFileName, TZORMapProvider aProvider,
                                           TZORGMLMapTarget aMapTarget)
{
  TZORImportResult result;
  switch (ImportKindOf(aFileName)) {
    case TImportKind::ikDiagram:
      result.Drawn = LoadFromDiagram(aFileName, TZORDiagramFormat::dgAuto, &result.Notes);
      result.Replaced = result.Drawn;
      break;
    case TImportKind::ikGML: result.Drawn = LoadFromGML(aFileName, kParcelMapZoom, aProvider, aMapTarget); break;
    case TImportKind::ikGPX: result.Drawn = LoadFromGPX(aFileName, 0, aProvider, aMapTarget); break;
    case TImportKind::ikNone: break;
  }
  return result;
}
