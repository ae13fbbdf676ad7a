// Placed symbols through the component: the symbol tool places the current
// definition, connectors join two placed symbols by their link points, and
// a document file keeps definitions, symbols and connectors bound.

#include "component/factory.h"
#include "component/korvane.h"

#include "document/base_lib_symbol.h"
#include "items/geometry/base_link.h"
#include "items/text/lib_symbol.h"
#include "render/symbol_renderer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(SymbolComponent, ConnectorsJoinPlacedSymbolsAndSurviveAFile)
{
  TKorvaneFMX doc;
  auto def = TKVNLibSymbol::AddSymbol(QStringLiteral("Valve"), {}, {}, TZORUnits::unMM, 0, 0);
  def->Rectangle(0, 0, 10, 6, 0).LinkPoint(0, 3).LinkPoint(10, 3);
  doc.AddSymbol(std::move(def));
  auto* a = dynamic_cast<TKVNSymbol*>(doc.AddBaseSymbol(10000, 10000));
  auto* b = dynamic_cast<TKVNSymbol*>(doc.AddBaseSymbol(40000, 20000));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->Symbol(), doc.GetSymbol(1));
  b->SetAngleDeg(90);

  // Indexes of the link points count from 1 here and from 51 on the item.
  auto* link = dynamic_cast<TKVNBaseLink*>(TKVNFactory::AddLink(doc, a->ID(), b->ID(), 2, 1, TZOLinkType::ltDirLine));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->FromIndex(), 52);
  EXPECT_EQ(link->ToIndex(), 51);
  EXPECT_EQ(a->LinkPoint(52), (TZORBase{20000, 13000}));
  EXPECT_EQ(b->LinkPoint(51), (TZORBase{37000, 20000}));
  // The connector's ends resolve to the two symbols' anchors.
  ASSERT_NE(link->FromItem(), nullptr);
  ASSERT_NE(link->ToItem(), nullptr);
  EXPECT_EQ(link->FromItem()->LinkPoint(link->FromIndex()), (TZORBase{20000, 13000}));
  EXPECT_EQ(link->ToItem()->LinkPoint(link->ToIndex()), (TZORBase{37000, 20000}));

  QTemporaryDir dir;
  for (const char* name : {"s.eti", "s.json"}) {
    const QString file = dir.filePath(QLatin1String(name));
    doc.SaveToFile(file, QString::fromLatin1(name).endsWith(QLatin1String("eti")) ? TZORExt::lfBin : TZORExt::lfJSON);
    TKorvaneFMX read;
    read.LoadFromFile(file);
    ASSERT_EQ(read.SymbolCount(), 1) << name;
    TKVNBaseLink* readLink = nullptr;
    int symbols = 0;
    for (int i = 1; i <= read.ItemsCount(); ++i) {
      if (auto* s = dynamic_cast<TKVNSymbol*>(read.GetItem(i))) {
        ++symbols;
        EXPECT_EQ(s->Symbol(), read.GetSymbol(1)) << name;
      }
      if (auto* l = dynamic_cast<TKVNBaseLink*>(read.GetItem(i))) readLink = l;
    }
    EXPECT_EQ(symbols, 2) << name;
    ASSERT_NE(readLink, nullptr) << name;
    ASSERT_NE(readLink->ToItem(), nullptr) << name;
    EXPECT_EQ(readLink->ToItem()->LinkPoint(readLink->ToIndex()), (TZORBase{37000, 20000})) << name;
  }

  // Deleting a symbol removes the connectors that end on it.
  doc.DeleteItem(b, true);
  for (int i = 1; i <= doc.ItemsCount(); ++i) EXPECT_EQ(dynamic_cast<TKVNBaseLink*>(doc.GetItem(i)), nullptr);
}

}  // namespace
