#pragma once
// Test kinds of the items a document binds after loading: a connector that
// looks its end items up by internal id, a placed symbol that finds its
// definition by GUID and a dimension that finds its style by ID. Each writes
// the common record followed by what it binds, in both forms.

#include "document/item_services.h"
#include "items/geometry/base_link.h"
#include "items/text/base_symbol.h"
#include "support/test_document.h"

// A connector kind whose terminators have no colour or type of their own.
class TTestLinkKind : public TTestKind<TKVNBaseLink> {
public:
  using TTestKind::TTestKind;
  TAlphaColor FromColor() const override { return 0; }
  void SetFromColor(TAlphaColor) override {}
  TAlphaColor ToColor() const override { return 0; }
  void SetToColor(TAlphaColor) override {}
  TZORTermType FromType() const override { return {}; }
  void SetFromType(TZORTermType) override {}
  TZORTermType ToType() const override { return {}; }
  void SetToType(TZORTermType) override {}
};

class TTestLink : public TTestLinkKind {
public:
  TTestLink(TKVNBaseLabel& aOwner, bool aPreview = false) : TTestLinkKind(aOwner, TZORItemType::itLink, aPreview) {}

  std::int32_t FromID() const override { return fFromID; }
  void SetFromID(std::int32_t aValue) override { Bind(aValue, fFromID, fFrom); }
  std::int32_t ToID() const override { return fToID; }
  void SetToID(std::int32_t aValue) override { Bind(aValue, fToID, fTo); }
  TZOLinkType LinkType() const override { return TZOLinkType::ltDirLine; }
  std::int32_t NumLinkPoints() const override { return 0; }
  TZORPto GetLinkPoint(std::int32_t) const override { return {}; }

  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // The common record, then the two ids as Int32.
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;

  std::int32_t fFromID = 0, fToID = 0;
  TKVNBaseItem* fFrom = nullptr;  // the bound end items
  TKVNBaseItem* fTo = nullptr;

private:
  void Bind(std::int32_t aValue, std::int32_t& aID, TKVNBaseItem*& aItem);
};

class TTestSymbolItem : public TTestKind<TKVNBaseSymbol> {
public:
  explicit TTestSymbolItem(TKVNBaseLabel& aOwner, bool aPreview = false) : TTestKind(aOwner, aPreview) {}

  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // The common record, then the definition's GUID.
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
};

class TTestDim : public TTestKind<TKVNBaseItem>, public IZORDimStyled {
public:
  explicit TTestDim(TKVNBaseLabel& aOwner, bool aPreview = false) : TTestKind(aOwner, TZORItemType::itDim, aPreview) {}

  std::int16_t DimStyleID() override { return fStyleID; }
  TKVNDimStyle* GetDimStyle() override { return fStyle; }
  // Takes the style and its ID.
  void SetDimStyle(TKVNDimStyle* aValue) override;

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
