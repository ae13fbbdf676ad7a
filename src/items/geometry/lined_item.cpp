/*
 * Stores the dash pattern of the stroked kinds and threads it through their JSON and binary
 * records, between the common record and the kind's own fields.
 */
#include "items/geometry/lined_item.h"

#include "foundation/binary_stream.h"
#include "items/geometry/item_helpers.h"

#include <nlohmann/json.hpp>

template <class Base>
void TKVNLined<Base>::SetLineType(TZOLineType aValue)
{
  geoitem::StoreLineType(*this, fLineType, aValue);
}

template <class Base>
TJSONValue TKVNLined<Base>::WriteJson()
{
  TJSONValue j = Base::WriteJson();
  j["LineType"] = Ord(fLineType);
  return j;
}

template <class Base>
void TKVNLined<Base>::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  Base::ReadJson(aVersion, aJson);
  fLineType = geoitem::ReadLineType(aJson);
  this->CalcBounds();
}

template <class Base>
void TKVNLined<Base>::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(this->ItemType()));
  Base::WriteData(bW);
  bW.WriteInt32(Ord(fLineType));
}

template <class Base>
void TKVNLined<Base>::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  Base::ReadData(aVersion, bR, aReadType);
  fLineType = geoitem::ReadLineType(bR);
  // Dispatches to the kind: the polyline reads its terminators here and the rectangle its radius,
  // where their WriteData appended them.
  ReadKindData(bR);
  if (aReadType == TZORReadType::rdPaste) geoitem::PlacePasted(*this);
  this->CalcBounds();
}

// The template bodies live in this file, so another base needs its own instantiation here.
template class TKVNLined<TKVNBaseItem>;
template class TKVNLined<TKVN2DItem>;
