// The document's list of symbol definitions taken out and put back in any
// order, against a plain record of the order they were first listed in: the
// list always answers that order, less what is out, finds each by its Guid
// in any letter case, and takes out the one asked for, whether or not it
// has put itself in order since the last change.

#include "document/symbol_list.h"

#include "support/test_lib_symbol.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace symbol_list_order {
namespace {

TEST(SymbolList, TakenOutAndPutBackInAnyOrderTheDefinitionsKeepTheirPlaces)
{
  std::mt19937 random(20261216);
  TKVNSymbolList list;
  std::vector<QString> firstListed;  // every Guid, in the order first listed
  std::set<QString> out;
  std::vector<TKVNSymbolList::TTaken> taken;
  const auto pick = [&random](std::size_t aCount) { return static_cast<std::size_t>(random() % aCount); };
  // The Guids listed, in the order first listed, from the record alone.
  const auto listed = [&firstListed, &out] {
    std::vector<QString> guids;
    for (const QString& guid : firstListed)
      if (!out.contains(guid)) guids.push_back(guid);
    return guids;
  };

  for (int step = 0; step < 1200; ++step) {
    const unsigned what = random() % 10;
    if (what < 3 || list.Count() < 2) {
      const QString guid = QStringLiteral("{g-%1}").arg(firstListed.size());
      ASSERT_NE(list.Append(std::make_unique<TTestLibSymbol>(guid)), nullptr);
      firstListed.push_back(guid);
      // A second definition of a listed Guid is not taken.
      EXPECT_EQ(list.Append(std::make_unique<TTestLibSymbol>(guid.toUpper())), nullptr);
    } else if (what < 6) {
      // Chosen without asking the list, which would put itself in order
      // first: a definition is taken from a list that may not be.
      const std::vector<QString> guids = listed();
      const QString guid = guids[pick(guids.size())];
      TKVNSymbolList::TTaken one = list.Take(guid.toUpper());
      ASSERT_NE(one.Symbol, nullptr);
      EXPECT_EQ(one.Symbol->Guid().toStdString(), guid.toStdString()) << "step " << step << ": another taken";
      EXPECT_EQ(list.Take(guid).Symbol, nullptr);
      out.insert(one.Symbol->Guid());
      taken.push_back(std::move(one));
    } else if (what < 9 && !taken.empty()) {
      const std::size_t i = pick(taken.size());
      const QString guid = taken[i].Symbol->Guid();
      ASSERT_NE(list.Restore(std::move(taken[i])), nullptr);
      taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(i));
      out.erase(guid);
    } else if (what == 9) {
      // What a save does with the definitions nothing uses: some of them.
      list.TakeUnused([](const TKVNBaseLibSymbol& s) { return s.Guid().contains(QLatin1Char('7')); },
                      [&](TKVNSymbolList::TTaken aTaken) {
                        out.insert(aTaken.Symbol->Guid());
                        taken.push_back(std::move(aTaken));
                      });
    }
    const std::vector<QString> expected = listed();
    ASSERT_EQ(list.Count(), static_cast<std::int32_t>(expected.size())) << "step " << step;
    // The first is known at every step, the list in order or not.
    if (!expected.empty())
      ASSERT_EQ(list.At(0)->Guid().toStdString(), expected.front().toStdString()) << "step " << step;
    // Not every step looks at the order: gaps and appends out of order pile
    // up between looks, as they do between two saves.
    if (step % 7 != 0) continue;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(list.At(static_cast<std::int32_t>(i))->Guid(), expected[i]) << "step " << step << ", place " << i;
      EXPECT_EQ(list.Find(expected[i].toUpper()), list.At(static_cast<std::int32_t>(i)));
    }
  }
}

}  // namespace
}  // namespace symbol_list_order
