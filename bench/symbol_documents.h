#pragma once
// Documents of many symbol definitions for the symbol benchmarks: each
// definition a small drawing of its own, placed once by a symbol item.

#include "bench_app.h"

#include "component/korvane.h"
#include "document/base_item.h"
#include "items/text/lib_symbol.h"

#include <QBuffer>

#include <memory>
#include <vector>

namespace bench {

// Definition aIndex: a rectangle and its diagonal, with a Guid of its own.
inline std::unique_ptr<TKVNLibSymbol> SymbolDefinition(int aIndex)
{
  auto def = TKVNLibSymbol::AddSymbol(QStringLiteral("S%1").arg(aIndex), {}, {}, TZORUnits::unMM, 0, 0);
  def->LineWidth(0.3f).Rectangle(0, 0, 4, 3, 0).Line(0, 0, 4, 3);
  return def;
}

inline std::vector<std::unique_ptr<TKVNLibSymbol>> SymbolDefinitions(int aFirst, int aCount)
{
  std::vector<std::unique_ptr<TKVNLibSymbol>> defs;
  defs.reserve(static_cast<std::size_t>(aCount));
  for (int i = 0; i < aCount; ++i) defs.push_back(SymbolDefinition(aFirst + i));
  return defs;
}

// Each definition added to aDoc and placed once, as the symbol tool does.
inline void PlaceSymbols(TKorvaneFMX& aDoc, std::vector<std::unique_ptr<TKVNLibSymbol>>& aDefs)
{
  int i = 0;
  for (auto& def : aDefs) {
    aDoc.AddSymbol(std::move(def));
    aDoc.AddBaseSymbol(5000 + (i % 40) * 1000, 5000 + (i / 40 % 40) * 1000);
    ++i;
  }
  aDefs.clear();
}

// The binary document of aDoc.
inline QByteArray SymbolDocumentImage(TKorvaneFMX& aDoc)
{
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  aDoc.SaveToStream(buffer);
  return buffer.data();
}

inline void LoadSymbolDocument(TKorvaneFMX& aDoc, const QByteArray& aImage)
{
  QBuffer buffer;
  buffer.setData(aImage);
  buffer.open(QIODevice::ReadOnly);
  aDoc.LoadFromStream(buffer);
}

// aCount definitions from aFirst on, each placed once, made without an undo
// history: the binary document.
inline QByteArray PlacedSymbolsImage(int aFirst, int aCount)
{
  EnsureApplication();
  TKorvaneFMX doc;
  doc.SetOptions({TKorvaneOption::loUniqueID});
  auto defs = SymbolDefinitions(aFirst, aCount);
  PlaceSymbols(doc, defs);
  return SymbolDocumentImage(doc);
}

}  // namespace bench
