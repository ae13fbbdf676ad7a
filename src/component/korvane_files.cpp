// Documents, item streams and the clipboard of the component.

#include "component/korvane.h"

#include "document/base_item.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "render/image_renderer.h"
#include "render/picture_reader.h"
#include "render/render_frame.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>

void TKorvaneFMX::LoadFromFile(const QString& aFilename)
{
  QByteArray read;
  LoadFromFile(aFilename, read);
}

void TKorvaneFMX::LoadFromFile(const QString& aFilename, QByteArray& aRead)
{
  // Read-only, all or nothing: the open document stays as it was on any
  // error, and an unknown extension is an error, not a silent nothing.
  fLoadWarnings = LoadDocumentFile(aFilename, &aRead);
}

void TKorvaneFMX::SaveToStream(QIODevice& aStream)
{
  ReadPictures();
  QByteArray bytes;
  {
    TZORBinaryWriter writer(&bytes);
    WriteDocument(writer);
  }
  if (aStream.write(bytes) != bytes.size())
    throw EInOutError(QStringLiteral("Cannot write the document: %1").arg(aStream.errorString()));
}

bool TKVNSharedFMX::ReadPictures()
{
  bool changed = false;
  for (std::int32_t i = 1; i <= ItemsCount(); ++i)
    if (TKVNBaseItem* item = GetItem(i); item->ItemType() == TZORItemType::itImage)
      if (auto* image = dynamic_cast<TKVNImage*>(item)) changed = image->ReadPicture() || changed;
  return changed;
}

QString TKVNSharedFMX::PictureFileProblem(const QString& aPath) const
{
  // Read at its smallest: a picture broken off, of another kind or too
  // large is found as surely, at an eighth of the cost.
  return PictureFaultText(DecodePictureFile(aPath, 1), aPath);
}

void TKorvaneFMX::LoadFromStream(QIODevice& aStream)
{
  fLoadWarnings = LoadDocument(aStream.readAll(), TZORExt::lfBin, QStringLiteral("stream"));
}

void TKorvaneFMX::CreateElementFromStream(QIODevice& aStream)
{
  aStream.seek(0);
  TZORBinaryReader reader(&aStream, QStringLiteral("undo"));
  const std::int32_t version = reader.ReadInt32();
  TKVNUpdateScope batch(*this);
  // The item goes to the end of the list; nothing re-sorts it here.
  kvnrender::ReadItem(*this, version, TZORReadType::rdNormal, reader);
}

void TKorvaneFMX::PasteSelection()
{
  // A paste of no items is no change: no mark, no undo step.
  if (HoldsNoItems(ClipboardStream())) return;
  const QStringList broughtIn = PasteClipboard();
  // The pasted items are the new selection: one undo step takes them all
  // back, with the definitions the paste brought in, and the document has
  // changed.
  {
    TKVNUpdateScope batch(*this);
    TKVNSymbolListCmd::AddCommands(*this, broughtIn);
    for (std::int32_t i = 1; i <= SelectionCount(); ++i) TKVNCreateCmd::AddCommand(*GetSelection(i));
  }
  SetModified(true);
}

QString TKorvaneFMX::ClipboardMimeType() { return QStringLiteral("application/x-ostrelle-korvane-items"); }

QString TKorvaneFMX::ClipboardSymbolsMimeType() { return QStringLiteral("application/x-ostrelle-korvane-symbols"); }

bool TKorvaneFMX::CopyToClipboard()
{
  if (SelectionCount() == 0) return false;
  CopySelection();
  auto* mime = new QMimeData;
  mime->setData(ClipboardMimeType(), ClipboardStream());
  mime->setData(ClipboardSymbolsMimeType(), ClipboardSymbolStream());
  QGuiApplication::clipboard()->setMimeData(mime);
  return true;
}

bool TKorvaneFMX::PasteFromClipboard()
{
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (mime == nullptr || !mime->hasFormat(ClipboardMimeType())) return false;
  const QByteArray stream = mime->data(ClipboardMimeType());
  // The paste is all or nothing, the internal clipboard takes the items
  // only when it succeeds, and items that hold none paste nothing and
  // change nothing (PasteFromOutside).
  const bool carried = mime->hasFormat(ClipboardSymbolsMimeType());
  const QByteArray symbols = carried ? mime->data(ClipboardSymbolsMimeType()) : QByteArray();
  return PasteFromOutside(stream, carried ? &symbols : nullptr);
}
