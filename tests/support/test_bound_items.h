#pragma once
// Test kinds of the items a document binds after loading: the connector,
// which looks its end items up by internal id, a placed symbol that finds
// its definition by GUID and a dimension that finds its style by ID. The
// symbol and the dimension write the common record followed by what they
// bind, in both forms.

#include "document/item_services.h"
#include "items/geometry/base_link.h"
#include "items/text/base_symbol.h"
#include "support/test_document.h"

// The connector with nothing to draw.
using TTestLink = TDrawless<TKVNBaseLink>;

// The placed symbol with nothing to draw.
class TTestSymbolItem : public TDrawless<TKVNBaseSymbol> {
public:
  explicit TTestSymbolItem(TKVNBaseLabel& aOwner, bool aPreview = false) : TDrawless(aOwner, aPreview) {}
};

class TTestDim : public TTestKind<TKVNBaseItem>, public IZORDimStyled {
public:
  explicit TTestDim(TKVNBaseLabel& aOwner, bool aPreview = false) : TTestKind(aOwner, TZORItemType::itDim, aPreview) {}

  std::int16_t DimStyleID() override { return fStyleID; }
  TKVNDimStyle* GetDimStyle() override { return fStyle; }
  // Takes the style and its ID.
  void SetDimStyle(TKVNDimStyle* aValue) override;
  void BindReferences(TKVNRefBinding& aBinding) override;

  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // The common record, then the style ID as Int16.
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;

  std::int16_t fStyleID = 0;
  TKVNDimStyle* fStyle = nullptr;
};

// The item of a kind bound after loading (connector, symbol, dimension);
// nil for the other kinds.
TKVNBaseItem* CreateBoundTestItem(TKVNBaseLabel& aOwner, TZORItemType aType);
