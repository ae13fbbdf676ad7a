#pragma once
// The packaging die: a box or flat part drawn from its sizes or a short notation.
//
// What the document relies on so far: its variable-data binding (IZORData),
// which the document removes with SetData(ftNone, "", "") when the value list
// or question it names is deleted. The item's geometry, records and drawing
// come with its kind.

#include "document/base_item.h"
#include "foundation/interfaces.h"

class TKVNBasePackage : public TKVN2DItem, public IZORData {
public:
  using TKVN2DItem::TKVN2DItem;
};
