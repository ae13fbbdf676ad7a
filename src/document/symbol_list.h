#pragma once
// Symbol definitions found by their Guid in constant time, for the
// document's list, the definitions a save or an undo keeps aside, and the
// internal clipboard's copies.
//
// Guids compare without regard to case exactly as QString::compare with
// Qt::CaseInsensitive has it: the same number of UTF-16 units, each folded
// by the simple case folding of its code point (a low surrogate after a
// high one as the pair's code point, every other unit as itself). The key
// of a Guid is that sequence of folded code points, so two Guids have one
// key exactly when that comparison takes them for one.
//
// TKVNSymbolList holds definitions in list order, at most one per key. A
// definition listed takes a rank above every rank the list gave before, and
// list order is rank order: one taken out (Take, TakeUnused) keeps its rank,
// and put back with it (Restore) it returns to its place among those listed
// then, whatever was taken out or put back meanwhile. Taking out and putting
// back cost the same however many are listed: the list leaves a gap or
// appends out of order, and closes the gaps and sorts once, when its order
// is next looked at (At, ForEach); the first it knows without a sort. The
// rank also names the very definition: no two definitions one list held
// share one, so an undo step can tell the definition it listed from another
// of the same Guid.
//
// TKVNSymbolShelf keeps definitions taken out of a list with their ranks, by
// key; the document's rule for it is one definition per Guid, the one set
// aside last, except that the current one never goes (Put, Forget).

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TKVNBaseLibSymbol;

using TKVNGuidKey = std::u32string;

// The key of a Guid (see above).
TKVNGuidKey GuidKey(QStringView aGuid);

class TKVNSymbolList {
public:
  using TOwned = std::unique_ptr<TKVNBaseLibSymbol>;
  // A definition taken out of a list, with its rank there.
  struct TTaken {
    TOwned Symbol;
    std::int64_t Rank = 0;
  };

  TKVNSymbolList();
  ~TKVNSymbolList();
  TKVNSymbolList(TKVNSymbolList&& aOther) noexcept;
  TKVNSymbolList& operator=(TKVNSymbolList&& aOther) noexcept;

  std::int32_t Count() const { return static_cast<std::int32_t>(fByKey.size()); }
  bool Empty() const { return fByKey.empty(); }
  // 0-based, in list order; nil outside 0..Count-1. The first (At(0)) is
  // known without putting the list in order.
  TKVNBaseLibSymbol* At(std::int32_t aIndex) const;
  // The definition whose Guid has the key of aGuid; nil when none is listed.
  TKVNBaseLibSymbol* Find(QStringView aGuid) const;
  // The rank of the definition of aGuid; kNoRank when none is listed.
  static constexpr std::int64_t kNoRank = -1;
  std::int64_t RankOf(QStringView aGuid) const;
  // Appends aSymbol after every definition listed so far. A definition of a
  // Guid listed already is not taken (it is freed): nil.
  TKVNBaseLibSymbol* Append(TOwned aSymbol);
  // Puts a definition taken out of this list back at its place. Its Guid
  // must not be listed.
  TKVNBaseLibSymbol* Restore(TTaken aTaken);
  // A rank above every rank given so far, which the list gives no other
  // definition: a definition kept out of the list until it is used takes
  // its place with it (Restore), after every one listed before.
  std::int64_t ReserveRank() { return fNextRank++; }
  // Takes the definition of aGuid out; an empty TTaken when none is listed.
  TTaken Take(QStringView aGuid);
  // Takes every definition but the first for which aGoes answers true out,
  // in list order, and hands each to aTaken.
  void TakeUnused(const std::function<bool(const TKVNBaseLibSymbol&)>& aGoes,
                  const std::function<void(TTaken)>& aTaken);
  // Calls aVisit for every definition in list order.
  void ForEach(const std::function<void(TKVNBaseLibSymbol&)>& aVisit) const;
  // Frees every definition. Ranks given later stay above those given
  // before, so that a definition kept aside still finds its place.
  void Clear();
  void Swap(TKVNSymbolList& aOther) noexcept;

private:
  struct TEntry {
    TOwned Symbol;  // nil: a gap left by Take
    std::int64_t Rank = 0;
  };
  struct TSlot {
    TKVNBaseLibSymbol* Symbol = nullptr;
    std::int64_t Rank = 0;
  };
  // Closes the gaps and sorts by rank.
  void Settle() const;
  // The entry of a listed rank; the entries are settled into order first.
  std::size_t EntryOf(std::int64_t aRank) const;
  // The definition of the lowest rank listed, as fFirst has it, or found
  // again when the one there was taken out.
  const TSlot& First() const;

  mutable std::vector<TEntry> fEntries;
  mutable bool fOrdered = true;  // fEntries in rank order (gaps keep theirs)
  mutable std::size_t fGaps = 0;
  std::unordered_map<TKVNGuidKey, TSlot> fByKey;
  std::int64_t fNextRank = 0;
  // The first in list order (Symbol nil: none is listed) when fFirstKnown:
  // putting one back before it costs no sort to learn, and only taking it
  // out costs a walk, once, when the first is next asked for.
  mutable TSlot fFirst;
  mutable bool fFirstKnown = true;
};

class TKVNSymbolShelf {
public:
  using TTaken = TKVNSymbolList::TTaken;

  TKVNSymbolShelf();
  ~TKVNSymbolShelf();
  TKVNSymbolShelf(TKVNSymbolShelf&& aOther) noexcept;
  TKVNSymbolShelf& operator=(TKVNSymbolShelf&& aOther) noexcept;

  // Keeps aTaken; of the definitions of its Guid kept before, only aKeep
  // (when it is one of them) stays, before it.
  void Put(TTaken aTaken, const TKVNBaseLibSymbol* aKeep);
  // The first kept of the Guid; nil when none is.
  TKVNBaseLibSymbol* Find(QStringView aGuid) const;
  // Takes the one of the Guid kept with aRank out, or with kNoRank the
  // first kept of it; an empty TTaken when there is none.
  TTaken Take(QStringView aGuid, std::int64_t aRank = TKVNSymbolList::kNoRank);
  // Frees every definition but aKeep.
  void Forget(const TKVNBaseLibSymbol* aKeep);
  std::size_t Count() const { return fCount; }
  void Swap(TKVNSymbolShelf& aOther) noexcept;

private:
  std::unordered_map<TKVNGuidKey, std::vector<TTaken>> fByKey;  // in the order kept
  std::size_t fCount = 0;
};
