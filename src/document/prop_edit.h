#pragma once
// One field of one inspector row, as an item applies it: which row group
// (Type), which field (Pos) and of what kind (Prop), the requested value read
// by member, and the answer the item writes back with the value it now holds.
// The document applies the fields every kind shares; a kind applies the
// fields of its own through TKVNBaseItem::ApplyKindProp.

#include "foundation/enums.h"
#include "foundation/json_utils.h"
#include "foundation/types.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

class TKVNBaseLabel;

using TJSONValue = nlohmann::ordered_json;

class TKVNPropEdit {
public:
  TKVNPropEdit(TKVNBaseLabel& aLabel, TZORInsProp aProp, TZORInsTypeBase aType, int aPos, const TJSONValue& aValue,
               TJSONValue& aResult)
      : fLabel(aLabel), fProp(aProp), fType(aType), fPos(aPos), fValue(aValue), fResult(aResult)
  {
  }

  TKVNBaseLabel& Label() const { return fLabel; }
  TZORInsTypeBase Type() const { return fType; }
  int Pos() const { return fPos; }
  // The field is aPos of row group aType, of field kind aProp.
  bool Is(TZORInsTypeBase aType, TZORInsProp aProp, int aPos) const
  {
    return fType == aType && fProp == aProp && fPos == aPos;
  }
  bool Is(TZORInsProp aProp) const { return fProp == aProp; }

  // The requested value by member; a missing member or one of another kind
  // reads as 0, an empty text or false.
  QString ReqTxt() const { return TJSONUtils::GetString(fValue, "txt"); }
  std::int64_t ReqInt() const { return TJSONUtils::GetInt64(fValue, "int"); }
  float ReqExt() const { return static_cast<float>(TJSONUtils::GetFloat(fValue, "ext")); }
  std::int64_t ReqI64() const { return TJSONUtils::GetInt64(fValue, "i64"); }
  bool ReqBol() const { return TJSONUtils::GetBool(fValue, "bol"); }
  TAlphaColor ReqColor() const
  {
    return static_cast<TAlphaColor>(static_cast<std::uint64_t>(ReqI64()) & 0xFFFFFFFFu);
  }

  // The value the item now holds, answered by member.
  void Txt(const QString& aValue) { fResult["txt"] = aValue.toStdString(); }
  void Int(std::int64_t aValue) { fResult["int"] = aValue; }
  void Ext(float aValue) { fResult["ext"] = static_cast<double>(aValue); }
  void I64Echo() { fResult["i64"] = ReqI64(); }
  void Bol(bool aValue) { fResult["bol"] = aValue; }
  // Another field of the rows whose value changed with the edit.
  void AddLink(TJSONValue aLink)
  {
    if (!fResult.contains("Link")) fResult["Link"] = TJSONValue::array();
    fResult["Link"].push_back(std::move(aLink));
  }

  // An enumeration ordinal chosen in a list; a value the enumeration does not
  // have is no choice at all (a stored ordinal outside the enumeration would
  // make the document unreadable).
  template <typename E>
  static std::optional<E> Choice(std::int64_t aValue, E aLast)
  {
    if (aValue < 0 || aValue > Ord(aLast)) return std::nullopt;
    return static_cast<E>(aValue);
  }

private:
  TKVNBaseLabel& fLabel;
  TZORInsProp fProp;
  TZORInsTypeBase fType;
  int fPos;
  const TJSONValue& fValue;
  TJSONValue& fResult;
};
