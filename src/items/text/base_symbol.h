#pragma once
// The placed symbol item: one definition of the document's symbol list drawn
// at the item's place.
//
// What the document relies on so far: the GUID of the definition the item
// places, kept in the item's record, and the definition itself, which the
// document gives the item after every load and paste and keeps while a
// symbol item uses it. The item's geometry, records and drawing come with
// its kind.

#include "document/base_item.h"
#include "document/base_lib_symbol.h"

#include <QString>

class TKVNBaseSymbol : public TKVNBaseItem {
public:
  TKVNBaseSymbol(TKVNBaseLabel& aOwner, bool aPreview) : TKVNBaseItem(aOwner, TZORItemType::itSymbol, aPreview) {}

  const QString& Guid() const { return fGuid; }
  TKVNBaseLibSymbol* Symbol() const { return fSymbol; }
  // A different definition is stored (the document keeps owning it), its
  // GUID copied and the item's bounds recomputed.
  void SetSymbol(TKVNBaseLibSymbol* aValue)
  {
    if (aValue == fSymbol) return;
    fSymbol = aValue;
    if (aValue != nullptr) fGuid = aValue->Guid();
    CalcBounds();
  }

protected:
  QString fGuid;
  TKVNBaseLibSymbol* fSymbol = nullptr;  // one of the document's definitions
};
