// Documents, item streams and the clipboard of the component.

#include "component/korvane.h"

#include "document/base_item.h"
#include "document/undo.h"
#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/msg.h"
#include "items/text/base_symbol.h"
#include "render/render_frame.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>

void TKorvaneFMX::LoadFromFile(const QString& aFilename)
{
  // Read-only, all or nothing: the open document stays as it was on any
  // error, and an unknown extension is an error, not a silent nothing.
  fLoadWarnings = LoadDocumentFile(aFilename);
}

void TKorvaneFMX::SaveToStream(QIODevice& aStream)
{
  QByteArray bytes;
  {
    TZORBinaryWriter writer(&bytes);
    WriteDocument(writer);
  }
  if (aStream.write(bytes) != bytes.size())
    throw EInOutError(QStringLiteral("Cannot write the document: %1").arg(aStream.errorString()));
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
  const bool empty = ClipboardStream().isEmpty();
  const std::int32_t listed = SymbolCount();
  PasteClipboard();
  if (empty) return;
  // The pasted items are the new selection: one undo step takes them all
  // back, with the definitions the paste brought in, and the document has
  // changed.
  {
    TKVNUpdateScope batch(*this);
    for (std::int32_t i = listed + 1; i <= SymbolCount(); ++i)
      TKVNSymbolListCmd::AddCommand(*this, GetSymbol(i)->Guid());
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
  if (stream.isEmpty()) return false;
  // Items copied by a designer without the definitions beside them keep
  // those this document copied with the same items, if it did.
  const bool carried = mime->hasFormat(ClipboardSymbolsMimeType());
  const QByteArray symbols = carried                         ? mime->data(ClipboardSymbolsMimeType())
                             : stream == ClipboardStream() ? ClipboardSymbolStream()
                                                           : QByteArray();
  // The clipboard comes from outside: a stream that does not read whole in a
  // scratch document, with the definitions the paste will have, is refused
  // before this document changes; so is a symbol that would be pasted blank,
  // its definition neither there nor here.
  {
    TKorvaneFMX scratch;
    scratch.SetClipboardStream(stream);
    if (!symbols.isEmpty()) scratch.SetClipboardSymbols(symbols);
    scratch.PasteClipboard();
    for (std::int32_t i = 1; i <= scratch.ItemsCount(); ++i)
      if (const auto* placed = dynamic_cast<const TKVNBaseSymbol*>(scratch.GetItem(i));
          placed != nullptr && placed->Symbol() == nullptr && !HoldsSymbol(placed->Guid()))
        throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("NoSymbolDef")).arg(placed->ID()));
  }
  SetClipboardStream(stream);
  if (carried) SetClipboardSymbols(symbols);
  PasteSelection();
  return true;
}
