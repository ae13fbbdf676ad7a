#pragma once
// Deleting many items as one step in time proportional to their number: a
// selection deleted, or the undo or redo of a step that created or deleted
// them. Every deletion of the step is recorded as a single one would be (at
// its place in the paint order, the items deleted before it gone), but the
// lists a deleted item leaves are walked once for the whole step.
//
// An item taken out (TakeOut) leaves at once whatever finds an item: the
// index by internal id, the provisional names, the selection's callbacks. It
// stays in the item list, the selection, the connectors of the selection,
// the recalculation queue and the grips, alive, until the run closes: then
// all of them leave each list in one pass, the crossing points that name
// them go (a pass under way starts again, once), and they are freed. An
// item a deletion takes out of the selection (Unselect) hears of it at once
// and leaves the list in the same pass; the views are told of the selection
// once, when the run has closed (TakeSelectionNotice), so that nothing they
// read then is being deleted.
//
// Items the step brings back (undo of a deletion) are appended to the list
// as they are read and given back their places (Return) together, in one
// pass, when the run closes or something asks for the paint order first: a
// deletion, a free, a search among items sharing an id. The places are
// those each would take if put back one at a time in the order they came,
// so the paint order is the same.
//
// A run is opened by a scope (TScope); scopes nest, and the outermost one
// closes the run. What the run knows of the list (the places of the items,
// the connectors by the items they end on, the selection) is made when it
// is first needed. Anything that changes the list in another way (an item
// joins or comes back, a free outside the run) closes what the run took out
// first (Settle), and the run starts afresh.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TKVNBaseItem;
class TKVNBaseLabel;

class TKVNDeleteRun {
public:
  explicit TKVNDeleteRun(TKVNBaseLabel& aLabel) : fLabel(aLabel) {}
  TKVNDeleteRun(const TKVNDeleteRun&) = delete;
  TKVNDeleteRun& operator=(const TKVNDeleteRun&) = delete;

  class TScope {
  public:
    explicit TScope(TKVNDeleteRun& aRun) : fRun(aRun) { ++fRun.fDepth; }
    ~TScope()
    {
      if (--fRun.fDepth == 0) fRun.Close();
    }
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

  private:
    TKVNDeleteRun& fRun;
  };

  bool Open() const { return fDepth > 0; }
  // The 0-based place of aItem in the paint order, the items taken out no
  // longer counted; -1 when it is not in the list.
  std::int32_t Position(const TKVNBaseItem& aItem);
  // Whether aItem is in the selection (an item taken out no longer is).
  bool Selected(const TKVNBaseItem& aItem);
  // Takes aItem out of the selection once, as RemoveFromSelection does
  // (state normal, OnUnSelectItem at once); the list drops it when the run
  // settles, and the views are owed a notice. False when it is not selected.
  bool Unselect(TKVNBaseItem& aItem);
  // Whether the views are owed a notice of the selection; asking clears it.
  // Asked once the run has closed.
  bool TakeSelectionNotice();
  // The connectors of the list that end on the item of internal id aID, in
  // paint order.
  std::vector<TKVNBaseItem*> LinksEndingOn(std::int32_t aID);
  // Takes the listed aItem out of the document, to be freed when the run
  // closes.
  void TakeOut(TKVNBaseItem& aItem);
  // aItem, the last item of the list, was just read back from a copy: it
  // goes to the 0-based place aPlace (at most the count of the items before
  // it) with the others the step brings back.
  void Return(TKVNBaseItem& aItem, std::int32_t aPlace);
  // Whether items brought back still wait for their places.
  bool Returning() const { return fReturnsFrom >= 0; }
  // The items brought back take their places, in one pass.
  void PlaceReturns();
  // Everything taken out leaves the lists and is freed, and what the run
  // knew of them is forgotten.
  void Settle();
  // Settles, and the items brought back take their places.
  void Close();

private:
  void MapPlaces();
  void MapSelection();
  // The Fenwick tree of places: aPlace taken out; how many places before
  // aPlace are.
  void MarkTaken(std::uint32_t aPlace);
  std::uint32_t TakenBefore(std::uint32_t aPlace) const;

  TKVNBaseLabel& fLabel;
  int fDepth = 0;
  // Taken out, still in the lists.
  std::unordered_set<const TKVNBaseItem*> fGoing;
  // The selection holds entries to drop: items taken out, and items
  // unselected once each time they are counted here.
  bool fSelectionShrinks = false;
  std::unordered_map<const TKVNBaseItem*, std::uint32_t> fUnselected;
  bool fSelectionNotice = false;
  // Items brought back: the list from fReturnsFrom on was appended in order
  // (-1: nothing waits); each item returned, by its offset from there, and
  // its place.
  std::int64_t fReturnsFrom = -1;
  struct TReturn {
    std::size_t Offset;
    const TKVNBaseItem* Item;
    std::int32_t Place;
  };
  std::vector<TReturn> fReturns;
  // The place of every item in the list when the places were mapped, and a
  // Fenwick tree of the items taken out by place.
  bool fPlacesMapped = false;
  std::unordered_map<const TKVNBaseItem*, std::uint32_t> fPlaces;
  std::vector<std::uint32_t> fTaken;
  // How many times each item is in the selection.
  bool fSelectionMapped = false;
  std::unordered_map<const TKVNBaseItem*, std::uint32_t> fSelected;
  // The connectors ending on each internal id, in paint order.
  bool fLinksMapped = false;
  std::unordered_map<std::int32_t, std::vector<TKVNBaseItem*>> fLinksTo;
};
