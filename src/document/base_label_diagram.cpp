// Diagram files and the other files a host opens besides documents: read
// the text, pick the notation from the file name when the caller leaves it
// open, and hand both to the registered loader; geodata go to their
// readers, on a new drawing. Every import reads its file once.

#include "document/base_label.h"
#include "foundation/binary_stream.h"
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
                                           TZORGMLMapTarget aMapTarget, const QByteArray& aNewDocument)
{
  TZORImportResult result;
  const TImportKind kind = ImportKindOf(aFileName);
  switch (kind) {
    case TImportKind::ikDiagram:
      // A drawing made from text is a new document: it starts from the
      // host's new document, never from what the open one had set (its
      // sheet's name, its data source, its print settings). Without one
      // it is laid out over the open document's settings.
      if (aNewDocument.isEmpty()) {
        result.Drawn = LoadFromDiagram(aFileName, TZORDiagramFormat::dgAuto, &result.Notes);
        break;
      }
      if (!QFileInfo(aFileName).exists()) break;
      result.Drawn = ReplaceContent([&] {
        TZORBinaryReader reader(aNewDocument, QStringLiteral("the new document"));
        ReadBinaryDocument(reader);
        return LoadFromDiagram(aFileName, TZORDiagramFormat::dgAuto, &result.Notes);
      });
      break;
    case TImportKind::ikGML:
    case TImportKind::ikGPX:
      // Geodata are drawn onto whatever sheet the document has: on the open
      // label they would squeeze its items under a new scale, and a large
      // sheet left by an earlier drawing asks for a map picture too big to
      // compose. They get a new drawing of their own instead, which the
      // open content makes way for only once the data are placed.
      result.Drawn = ReplaceContent([&] {
        TZORBinaryReader reader(aNewDocument, QStringLiteral("the new document"));
        ReadBinaryDocument(reader);
        return kind == TImportKind::ikGML ? LoadFromGML(aFileName, kParcelMapZoom, aProvider, aMapTarget)
                                          : LoadFromGPX(aFileName, 0, aProvider, aMapTarget);
      });
      // Like a document read from its file, the drawing starts with nothing
      // to undo.
      if (result.Drawn) Clear({TZORClear::cleUndoRedo}, false);
      break;
    case TImportKind::ikNone: break;
  }
  result.Replaced = result.Drawn;
  return result;
}
