/*
 * Stores a dimension's style by ID and ties it to the style object in a second step. Reading fills
 * in the ID alone; BindReferences then looks it up in the document, so the style pointer is not
 * current between the two.
 */
#include "support/test_bound_items.h"

#include "document/base_label.h"
#include "document/dim_style.h"
#include "document/reference_binding.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"

void TTestDim::SetDimStyle(TKVNDimStyle* aValue)
{
  fStyle = aValue;
  // A null style clears the pointer but keeps the ID, so writing the item again still names the
  // same style.
  if (aValue != nullptr) fStyleID = aValue->ID();
}

void TTestDim::BindReferences(TKVNRefBinding& aBinding)
{
  // The item also takes over the ID of the style it is given, should that differ from the one
  // read.
  SetDimStyle(aBinding.Doc().DimStyleForItem(fStyleID));
  CalcBounds();
}

TJSONValue TTestDim::WriteJson()
{
  TJSONValue j = TKVNBaseItem::WriteJson();
  j["DimStyle"] = fStyleID;
  return j;
}

void TTestDim::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVNBaseItem::ReadJson(aVersion, aJson);
  fStyleID = static_cast<std::int16_t>(TJSONUtils::GetInt(aJson, "DimStyle"));
}

void TTestDim::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(ItemType()));
  TKVNBaseItem::WriteData(bW);
  bW.WriteInt16(fStyleID);
}

void TTestDim::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  // The type code that WriteData puts first is not read here; the caller has consumed it.
  TKVNBaseItem::ReadData(aVersion, bR, aReadType);
  fStyleID = bR.ReadInt16();
}

TKVNBaseItem* CreateBoundTestItem(TKVNBaseLabel& aOwner, TZORItemType aType)
{
  switch (aType) {
    case TZORItemType::itLink: return TKVNBaseItem::Create<TTestLink>(aOwner, false);
    case TZORItemType::itSymbol: return TKVNBaseItem::Create<TTestSymbolItem>(aOwner);
    case TZORItemType::itDim: return TKVNBaseItem::Create<TTestDim>(aOwner);
    default: return nullptr;
  }
}
