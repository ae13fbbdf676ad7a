#pragma once
// The grips an item kind writes for the selection (TKVNBaseItem::AddGrips and
// AddRefGrips): where the design surface draws a handle, what dragging it
// does and which point it moves, all in the document unit. The shapes of
// grips several kinds share (box, round, anchor) are written here once.

#include "document/selection_value.h"
#include "foundation/enums.h"
#include "foundation/types.h"

#include <cstdint>
#include <vector>

class TKVNBaseItem;
class TKVNBaseLabel;

// Appends grips to the array. X2 and Y2 mean something only for rectangle
// grips; every other grip carries those of the last rectangle grip written
// (zero before the first), as one record reused for all of them would.
class TKVNGripWriter {
public:
  TKVNGripWriter(const TKVNBaseLabel& aDoc, std::vector<TZOSelectionValue>& aOut) : fDoc(aDoc), fOut(aOut) {}

  void Add(TKVNBaseItem& aItem, float aX, float aY, TZORSelType aType, std::int16_t aPos);
  // Point aIndex of the item.
  void AddPoint(TKVNBaseItem& aItem, std::int32_t aIndex, TZORSelType aType, std::int16_t aPos);
  // A base-unit position.
  void AddBase(TKVNBaseItem& aItem, std::int64_t aX, std::int64_t aY, TZORSelType aType, std::int16_t aPos);
  // A rectangle grip from its base-unit corners.
  void AddRect(TKVNBaseItem& aItem, const TZORRect& aRect, TZORSelType aType);
  // The segment from point 1 to point 2 of a reference item of the modify tools.
  void AddRefLine(TKVNBaseItem& aItem);
  // The display-width handle: the centre of its box and the box's
  // bottom-right corner.
  void AddHandle(TKVNBaseItem& aItem, const TZORRect& aBox);

  // The reference point (GetPosX, GetPosY) as grip aType.
  void AddPos(TKVNBaseItem& aItem, TZORSelType aType);
  // The alignment anchor: the reference point of a kind that aligns (a text,
  // a poly-text), else the top-left corner of the bounds.
  void AddAnchor(TKVNBaseItem& aItem);
  // Every point in order, as grips aType numbered from 1.
  void AddEachPoint(TKVNBaseItem& aItem, TZORSelType aType);
  // The two box corners, points 1 and 2: fixed corners in a larger
  // selection; alone, the eight size handles and, with aWithRect, the
  // rectangle of the bounds.
  void AddBox(TKVNBaseItem& aItem, bool aSingle, bool aWithRect);
  // The centre of the box of points 1 and 2 and, alone, the radius handle on
  // its right side (aCentre marks the centre); an ellipse has a grip per radius.
  void AddRound(TKVNBaseItem& aItem, bool aSingle, TZORSelType aCentre, bool aEllipse);

private:
  float Val(std::int64_t aBase) const;
  void SetCorner(const TZORRect& aRect);

  const TKVNBaseLabel& fDoc;
  std::vector<TZOSelectionValue>& fOut;
  TZOSelectionValue fLast;
};
