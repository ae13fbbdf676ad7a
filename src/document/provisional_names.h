#pragma once
// Whether an item of the document's list carries one of the names the
// constructors of some kinds give their new items ("Point", "Polygon"), in
// constant time. Every point or polygon made, read or pasted asks it, and a
// walk of the list for each of them made a load or a paste of many of them
// quadratic.
//
// For each such name it keeps what the list holds: no item carries it
// (free); this item carries it, and maybe no other does (held, sole); or
// not known, found by a walk of the list when next asked. The document
// reports every change that could make that wrong: an item joins the list
// (Joined) or leaves it (Left), the list is emptied (Clear) or set aside and
// put back (Swap), a listed or unlisted item's name changes (Renamed). A
// sole holder that leaves or loses the name leaves the name free; a holder
// among others leaves it unknown. Names are compared without regard to case,
// as the uniqueness check of the item names does.
//
// The document keeps it beside its item index, on the same paths.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TKVNBaseItem;
class TKVNItemIndex;

class TKVNProvisionalNames {
public:
  using TList = std::vector<std::unique_ptr<TKVNBaseItem>>;

  // The first item of aList other than aItem that carries aName, ignoring
  // case; nil when none does. A walk of the list.
  static TKVNBaseItem* FirstNamed(const TList& aList, const QString& aName, const TKVNBaseItem* aItem);

  // Whether an item of aList other than aItem carries aName, ignoring case:
  // what FirstNamed answers, mostly without walking the list.
  bool InUse(const QString& aName, const TKVNBaseItem* aItem, const TList& aList);
  // aItem has joined the list.
  void Joined(TKVNBaseItem& aItem);
  // aItem has been taken out of the list (it may be gone by the next call).
  void Left(const TKVNBaseItem& aItem);
  // aItem's name may have changed. aIndex tells whether it is listed: a
  // record may be read into an item before or after it joins.
  void Renamed(TKVNBaseItem& aItem, const TKVNItemIndex& aIndex);
  // The list has been emptied.
  void Clear();
  void Swap(TKVNProvisionalNames& aOther) noexcept { fNames.swap(aOther.fNames); }

private:
  enum class TState : std::uint8_t { Unknown, Free, Held };
  struct TName {
    QString Name;
    TState State = TState::Unknown;
    // Held: a listed item carrying the name (not owned), and whether no
    // other listed item carries it.
    TKVNBaseItem* Holder = nullptr;
    bool Sole = false;
  };
  // aItem, listed, carries the name.
  static void Taken(TName& aName, TKVNBaseItem& aItem);
  // The holder lost the name or left the list.
  static void Released(TName& aName);

  std::vector<TName> fNames;  // one for each name asked about: a few
};
