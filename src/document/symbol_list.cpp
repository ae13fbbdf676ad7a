/*
 * Holds symbol definitions in the order of their ranks, finds them by GUID ignoring case, and
 * shelves definitions that were taken out. A rank stays with its definition when it leaves, so
 * Restore can put it back in its old place. Take may leave empty entries and Restore may append
 * out of order; Settle repairs both once a position or a walk needs it. fByKey covers the listed
 * definitions only and needs no order. The shelf files definitions under the same kind of key and
 * tells those of one GUID apart by rank.
 */
#include "document/symbol_list.h"

#include "document/base_lib_symbol.h"

#include <QChar>

#include <algorithm>

TKVNGuidKey GuidKey(QStringView aGuid)
{
  // Unit by unit, as the comparison ignoring case walks the two texts.
  TKVNGuidKey key;
  key.reserve(static_cast<std::size_t>(aGuid.size()));
  char32_t last = 0;
  for (const QChar unit : aGuid) {
    char32_t code = unit.unicode();
    // A pair gives two key elements, the high unit and then the folded code point: D801 DC00
    // becomes D801, 10428, and so does its lower-case form D801 DC28. last therefore has to keep
    // the raw unit, not the folded one.
    if (QChar::isLowSurrogate(code) && QChar::isHighSurrogate(last)) code = QChar::surrogateToUcs4(last, code);
    last = unit.unicode();
    key.push_back(QChar::toCaseFolded(code));
  }
  return key;
}

// ---------------------------------------------------------------- the list

TKVNSymbolList::TKVNSymbolList() = default;
TKVNSymbolList::~TKVNSymbolList() = default;
TKVNSymbolList::TKVNSymbolList(TKVNSymbolList&& aOther) noexcept = default;
TKVNSymbolList& TKVNSymbolList::operator=(TKVNSymbolList&& aOther) noexcept = default;

// Const, yet it moves entries, so an index found earlier no longer holds; the definitions
// themselves stay where they are in memory.
void TKVNSymbolList::Settle() const
{
  if (fGaps != 0) {
    // While the list is unordered, Restore appends without looking for a gap, so a rank may stand
    // twice, once empty. Dropping the gaps leaves one entry for each rank.
    std::erase_if(fEntries, [](const TEntry& e) { return e.Symbol == nullptr; });
    fGaps = 0;
  }
  if (!fOrdered) {
    std::sort(fEntries.begin(), fEntries.end(), [](const TEntry& a, const TEntry& b) { return a.Rank < b.Rank; });
    fOrdered = true;
  }
}

// Answers the first entry whose rank is not below aRank, or the size when there is none. Gaps keep
// their rank, so they do not disturb the search in an ordered list.
std::size_t TKVNSymbolList::EntryOf(std::int64_t aRank) const
{
  if (!fOrdered) Settle();
  // Ranks are unique among the entries: a gap is filled by the definition
  // of its rank rather than appended beside it (Restore).
  const auto it = std::lower_bound(fEntries.begin(), fEntries.end(), aRank,
                                   [](const TEntry& e, std::int64_t r) { return e.Rank < r; });
  return static_cast<std::size_t>(it - fEntries.begin());
}

// A known first with a null Symbol means the list is known to be empty. The scan skips gaps and
// works in any order.
const TKVNSymbolList::TSlot& TKVNSymbolList::First() const
{
  if (!fFirstKnown) {
    fFirst = {};
    for (const TEntry& e : fEntries)
      if (e.Symbol != nullptr && (fFirst.Symbol == nullptr || e.Rank < fFirst.Rank)) fFirst = {e.Symbol.get(), e.Rank};
    fFirstKnown = true;
  }
  return fFirst;
}

TKVNBaseLibSymbol* TKVNSymbolList::At(std::int32_t aIndex) const
{
  if (aIndex < 0 || aIndex >= Count()) return nullptr;
  // An undo step that brings definitions back before the first asks for
  // the first before each: no sort each time.
  if (aIndex == 0) return First().Symbol;
  Settle();
  return fEntries[static_cast<std::size_t>(aIndex)].Symbol.get();
}

TKVNBaseLibSymbol* TKVNSymbolList::Find(QStringView aGuid) const
{
  const auto it = fByKey.find(GuidKey(aGuid));
  return it == fByKey.end() ? nullptr : it->second.Symbol;
}

std::int64_t TKVNSymbolList::RankOf(QStringView aGuid) const
{
  const auto it = fByKey.find(GuidKey(aGuid));
  return it == fByKey.end() ? kNoRank : it->second.Rank;
}

TKVNBaseLibSymbol* TKVNSymbolList::Append(TOwned aSymbol)
{
  if (aSymbol == nullptr) return nullptr;
  TKVNBaseLibSymbol* symbol = aSymbol.get();
  const std::int64_t rank = fNextRank;
  // The insertion is also the check for a duplicate GUID. It comes before any other change, so a
  // refusal leaves the list as it was and uses up no rank.
  if (!fByKey.try_emplace(GuidKey(symbol->Guid()), TSlot{symbol, rank}).second) return nullptr;
  ++fNextRank;
  // fNextRank is above every listed rank, so adding at the end keeps an ordered list ordered.
  fEntries.push_back(TEntry{std::move(aSymbol), rank});
  if (fFirstKnown && fFirst.Symbol == nullptr) fFirst = {symbol, rank};
  return symbol;
}

TKVNBaseLibSymbol* TKVNSymbolList::Restore(TTaken aTaken)
{
  TKVNBaseLibSymbol* symbol = aTaken.Symbol.get();
  if (symbol == nullptr) return nullptr;
  if (!fByKey.try_emplace(GuidKey(symbol->Guid()), TSlot{symbol, aTaken.Rank}).second) return nullptr;
  // A rank no list gives again: the next ones stay above it.
  fNextRank = std::max(fNextRank, aTaken.Rank + 1);
  if (fFirstKnown && (fFirst.Symbol == nullptr || aTaken.Rank < fFirst.Rank)) fFirst = {symbol, aTaken.Rank};
  if (fOrdered) {
    const std::size_t at = EntryOf(aTaken.Rank);
    if (at < fEntries.size() && fEntries[at].Rank == aTaken.Rank && fEntries[at].Symbol == nullptr) {
      // Its own gap.
      fEntries[at].Symbol = std::move(aTaken.Symbol);
      --fGaps;
      return symbol;
    }
    // Appending behind higher ranks breaks the order; the sort waits until it is needed, so a run
    // of restores costs one sort.
    if (at < fEntries.size()) fOrdered = false;
  }
  fEntries.push_back(TEntry{std::move(aTaken.Symbol), aTaken.Rank});
  return symbol;
}

TKVNSymbolList::TTaken TKVNSymbolList::Take(QStringView aGuid)
{
  const auto it = fByKey.find(GuidKey(aGuid));
  if (it == fByKey.end()) return {};
  const std::int64_t rank = it->second.Rank;
  fByKey.erase(it);
  if (fFirstKnown && fFirst.Symbol != nullptr && fFirst.Rank == rank) fFirstKnown = false;
  const std::size_t at = EntryOf(rank);
  TTaken taken{std::move(fEntries[at].Symbol), rank};
  // Trailing gaps go at once, so the last entry always holds a definition. With ranks 0 to 3,
  // taking 1 and 2 leaves two gaps; taking 3 then removes all three entries and only rank 0
  // remains.
  if (at + 1 == fEntries.size()) {
    fEntries.pop_back();
    while (!fEntries.empty() && fEntries.back().Symbol == nullptr) {
      fEntries.pop_back();
      --fGaps;
    }
  } else {
    ++fGaps;
  }
  return taken;
}

// The first definition always stays, without aGoes being asked, so the cached first remains right.
// The callbacks must not touch this list, which is half compacted while they run.
void TKVNSymbolList::TakeUnused(const std::function<bool(const TKVNBaseLibSymbol&)>& aGoes,
                                const std::function<void(TTaken)>& aTaken)
{
  Settle();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < fEntries.size(); ++i) {
    TEntry& e = fEntries[i];
    if (i > 0 && aGoes(*e.Symbol)) {
      // The key is worked out from the definition, so this has to precede the move, and a listed
      // definition's GUID must not change.
      fByKey.erase(GuidKey(e.Symbol->Guid()));
      aTaken(TTaken{std::move(e.Symbol), e.Rank});
      continue;
    }
    // Closes up in one pass: of A, B, C, D with B and D going, C moves to place 1 and the list is
    // cut to 2.
    if (kept != i) fEntries[kept] = std::move(e);
    ++kept;
  }
  fEntries.resize(kept);
}

// aVisit must not add or take definitions: that could move the entries under the loop.
void TKVNSymbolList::ForEach(const std::function<void(TKVNBaseLibSymbol&)>& aVisit) const
{
  Settle();
  for (const TEntry& e : fEntries) aVisit(*e.Symbol);
}

// fNextRank is kept, so definitions taken earlier can come back without meeting their rank again.
void TKVNSymbolList::Clear()
{
  fEntries.clear();
  fByKey.clear();
  fOrdered = true;
  fGaps = 0;
  fFirst = {};
  fFirstKnown = true;
}

// fFirst points to a definition among the entries, so the cache has to change sides with them.
void TKVNSymbolList::Swap(TKVNSymbolList& aOther) noexcept
{
  fEntries.swap(aOther.fEntries);
  std::swap(fOrdered, aOther.fOrdered);
  std::swap(fGaps, aOther.fGaps);
  fByKey.swap(aOther.fByKey);
  std::swap(fNextRank, aOther.fNextRank);
  std::swap(fFirst, aOther.fFirst);
  std::swap(fFirstKnown, aOther.fFirstKnown);
}

// ---------------------------------------------------------------- the shelf

TKVNSymbolShelf::TKVNSymbolShelf() = default;
TKVNSymbolShelf::~TKVNSymbolShelf() = default;
TKVNSymbolShelf::TKVNSymbolShelf(TKVNSymbolShelf&& aOther) noexcept = default;
TKVNSymbolShelf& TKVNSymbolShelf::operator=(TKVNSymbolShelf&& aOther) noexcept = default;

// Under one GUID at most two remain: aKeep, if it was shelved there, and the newcomer behind it.
// The others are destroyed.
void TKVNSymbolShelf::Put(TTaken aTaken, const TKVNBaseLibSymbol* aKeep)
{
  if (aTaken.Symbol == nullptr) return;
  std::vector<TTaken>& kept = fByKey[GuidKey(aTaken.Symbol->Guid())];
  fCount -= std::erase_if(kept, [aKeep](const TTaken& t) { return t.Symbol.get() != aKeep; });
  kept.push_back(std::move(aTaken));
  ++fCount;
}

TKVNBaseLibSymbol* TKVNSymbolShelf::Find(QStringView aGuid) const
{
  if (fCount == 0) return nullptr;
  const auto it = fByKey.find(GuidKey(aGuid));
  return it == fByKey.end() || it->second.empty() ? nullptr : it->second.front().Symbol.get();
}

TKVNSymbolShelf::TTaken TKVNSymbolShelf::Take(QStringView aGuid, std::int64_t aRank)
{
  if (fCount == 0) return {};
  const auto it = fByKey.find(GuidKey(aGuid));
  if (it == fByKey.end()) return {};
  std::vector<TTaken>& kept = it->second;
  // Without a rank the oldest one kept goes; with one, only an exact match.
  const auto one = aRank == TKVNSymbolList::kNoRank
                       ? kept.begin()
                       : std::find_if(kept.begin(), kept.end(), [aRank](const TTaken& t) { return t.Rank == aRank; });
  if (one == kept.end()) return {};
  TTaken taken = std::move(*one);
  kept.erase(one);
  if (kept.empty()) fByKey.erase(it);
  --fCount;
  return taken;
}

// aKeep is only compared, not read. Null matches no shelved definition, so it empties the shelf.
void TKVNSymbolShelf::Forget(const TKVNBaseLibSymbol* aKeep)
{
  if (fCount == 0) return;
  for (auto it = fByKey.begin(); it != fByKey.end();) {
    fCount -= std::erase_if(it->second, [aKeep](const TTaken& t) { return t.Symbol.get() != aKeep; });
    it = it->second.empty() ? fByKey.erase(it) : std::next(it);
  }
}

void TKVNSymbolShelf::Swap(TKVNSymbolShelf& aOther) noexcept
{
  fByKey.swap(aOther.fByKey);
  std::swap(fCount, aOther.fCount);
}
