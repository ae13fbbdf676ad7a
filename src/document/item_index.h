#pragma once
// The document's items by internal id, kept beside its item list so that an
// item is found by id in constant time (connectors resolve their ends, undo
// commands their receivers, by id).
//
// The index answers what a walk of the list in paint order would: the
// first item holding the id. An id held by more than one item (a load
// gives a later holder a new id, but a record read into the document as it
// stands keeps its own) is marked shared, with its holders, and found by
// walking the list, so that rare case keeps its paint-order answer without
// following the paint order; a load asks whether any id is shared
// (SharedCount) to find the holders to renumber. Every change of an id or
// of the list costs the same whether the id is shared or not: a damaged file
// of a hundred thousand holders of one id, or of items read after one that
// holds the id every item has while its record is read (0), loads in time
// proportional to it.
//
// The document keeps it true on every path that changes the list or an
// id in it: an item joins (Add) when it is adopted into the list, leaves
// (Remove) when it is taken out, moves (Rekey) when a record read into a
// listed item gives it its stored or pasted id; clearing the list clears
// the index, and a load that sets the list aside sets the index aside with
// it (Swap). Changes of paint order need nothing.
//
// It keeps the connectors listed too, so that a copy finds the connectors
// between the items it copies without looking at every item.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TKVNBaseItem;

class TKVNItemIndex {
public:
  using TList = std::vector<std::unique_ptr<TKVNBaseItem>>;

  // aItem joined the list holding aID.
  void Add(TKVNBaseItem* aItem, std::int32_t aID);
  // aItem, holding aID, has been taken out of the list.
  void Remove(TKVNBaseItem* aItem, std::int32_t aID);
  // aItem's id changed from aOld to its current one; nothing when aItem is
  // not in the list (an item still being read, a preview copy).
  void Rekey(TKVNBaseItem* aItem, std::int32_t aOld);
  // The first item of aList in list order holding aID and listed under it
  // (a deletion under way leaves the items it took out in the list until it
  // ends); nil when none does.
  TKVNBaseItem* Find(std::int32_t aID, const TList& aList) const;
  // aItem is listed under aID: in the list, holding that id.
  bool Holds(const TKVNBaseItem* aItem, std::int32_t aID) const;

  void Clear() noexcept;
  void Swap(TKVNItemIndex& aOther) noexcept;
  // Ids indexed, and ids held by more than one item.
  std::size_t Count() const { return fByID.size(); }
  std::size_t SharedCount() const { return fShared.size(); }
  // Whether more than one item holds aID.
  bool Shared(std::int32_t aID) const { return fShared.contains(aID); }
  // The listed items that are connectors, in no order.
  const std::unordered_set<TKVNBaseItem*>& Connectors() const { return fConnectors; }

private:
  // One holder of every id: the only one, or any of a shared id's.
  std::unordered_map<std::int32_t, TKVNBaseItem*> fByID;
  // The holders of every id more than one item holds.
  std::unordered_map<std::int32_t, std::unordered_set<TKVNBaseItem*>> fShared;
  std::unordered_set<TKVNBaseItem*> fConnectors;
};
