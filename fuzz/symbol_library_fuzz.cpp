// Fuzzes the symbol library reader. Only the reader's own error may come out
// of it. Every definition that was read writes a record that reads back to
// the same record, its JSON form parses back, and a symbol item placed with
// it answers its anchors and writes its SVG.

#include "foundation/binary_stream.h"
#include "foundation/errors.h"
#include "foundation/json_utils.h"
#include "items/text/lib_symbol.h"
#include "support/test_bound_items.h"
#include "support/test_document.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Stop(const char* aWhy)
{
  std::fprintf(stderr, "%s\n", aWhy);
  std::abort();
}

QByteArray Record(TKVNBaseLibSymbol& aSymbol)
{
  QByteArray data;
  TZORBinaryWriter writer(&data);
  aSymbol.WriteData(writer);
  return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize)
{
  static TTestDocument* doc = new TTestDocument;
  doc->Clear({TZORClear::cleItems, TZORClear::cleUndoRedo}, false);
  const QByteArray bytes(reinterpret_cast<const char*>(aData), static_cast<qsizetype>(aSize));
  TKVNLibrary library;
  try {
    library.LoadFromBytes(bytes, QStringLiteral("fuzz.lyp"), QStringLiteral("*"));
  } catch (const EZORReadError&) {
  }
  for (std::int32_t i = 1; i <= library.NumSymbols(); ++i) {
    auto& symbol = static_cast<TKVNLibSymbol&>(*library.GetSymbol(i));
    const QByteArray record = Record(symbol);
    TZORBinaryReader reader(record);
    TKVNLibSymbol copy;
    copy.ReadData(reader);
    if (!reader.AtEnd() || Record(copy) != record) Stop("a definition read back from its record differs");
    if (copy.BLeft() != symbol.BLeft() || copy.BBottom() != symbol.BBottom()) Stop("bounds differ after a round trip");

    TKVNLibSymbol parsed;
    QString message;
    if (!parsed.ParseJson(symbol.WriteJson(), message)) Stop("the JSON form of a definition does not parse");
    // The JSON reader builds through the open-path rule, which drops style
    // elements inside an open path; a binary record may hold them.
    if (parsed.ItemsCount() > symbol.ItemsCount()) Stop("the JSON form gained elements");

    auto* placed = TKVNBaseItem::Create<TTestSymbolItem>(*doc);
    placed->SetBase(1, 10000, 10000);
    placed->SetSymbol(&symbol);
    placed->SetAngleDeg(static_cast<float>(aSize % 361));
    placed->SetScale(1.5f);
    for (std::int32_t k = 1; k <= placed->NumLinks(); ++k) {
      const TZORBase p = placed->LinkPoint(static_cast<std::uint16_t>(50 + k));
      TZOLink link;
      if (!placed->CheckLink(p.X, p.Y, link)) Stop("a link point is not found where it lies");
    }
    QStringList svg, defs;
    placed->WriteSVG(svg, defs, TZORExportSVG::svCurrentUnit, 1, true);
    if (svg.size() != 1 || defs.size() != 3) Stop("a placed symbol wrote no use and group");
    // The item refers to the library's definition: it goes before the library.
    doc->Clear({TZORClear::cleItems, TZORClear::cleUndoRedo}, false);
  }
  return 0;
}
