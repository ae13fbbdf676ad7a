#pragma once
// The Nutri-Score badge: a title above the strip of the five grade letters.
//
// What the document relies on so far: its variable-data binding (IZORData),
// which the document removes with SetData(ftNone, "", "") when the value list
// or question it names is deleted. The item's geometry, records and drawing
// come with its kind.

#include "document/base_item.h"
#include "foundation/interfaces.h"

class TKVNBaseNutri : public TKVN2DItem, public IZORData {
public:
  using TKVN2DItem::TKVN2DItem;
};
