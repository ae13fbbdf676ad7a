#pragma once
// One field of one inspector row, as an item applies it: which row group
// (the base rows every kind shares, or a kind's specific rows), which row
// type, which field (Pos) and of what kind (Prop), the requested value read
// by member, and the answer the item writes back with the value it now holds.
// The document applies the fields every kind shares; a kind applies the
// fields of its own through TKVNBaseItem::ApplyKindProp.
//
// A requested value the setter cannot take as it stands (a number that is
// not finite, a whole number outside the setter's range, an ordinal the
// enumeration lacks) is no value: the item keeps what it holds and the
// answer says so, as it does for a list choice that does not exist.

#include "foundation/enums.h"
#include "foundation/json_utils.h"
#include "foundation/types.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

class TKVNBaseLabel;

using TJSONValue = nlohmann::ordered_json;

class TKVNPropEdit {
public:
  // A field of the base row group (Kind 1).
  TKVNPropEdit(TKVNBaseLabel& aLabel, TZORInsProp aProp, TZORInsTypeBase aType, int aPos, const TJSONValue& aValue,
               TJSONValue& aResult)
      : TKVNPropEdit(aLabel, aProp, 1, Ord(aType), aPos, aValue, aResult)
  {
  }
  // A field of a kind's specific row group (Kind 2).
  TKVNPropEdit(TKVNBaseLabel& aLabel, TZORInsProp aProp, TZORInsType aType, int aPos, const TJSONValue& aValue,
               TJSONValue& aResult)
      : TKVNPropEdit(aLabel, aProp, 2, Ord(aType), aPos, aValue, aResult)
  {
  }

  // One per edit: it remembers what it read and answered.
  TKVNPropEdit(const TKVNPropEdit&) = delete;
  TKVNPropEdit& operator=(const TKVNPropEdit&) = delete;

  TKVNBaseLabel& Label() const { return fLabel; }
  TZORInsProp Prop() const { return fProp; }
  int Pos() const { return fPos; }
  // The field belongs to row type aType of its group, whatever its kind and
  // position.
  bool IsRow(TZORInsTypeBase aType) const { return fGroup == 1 && fType == Ord(aType); }
  bool IsRow(TZORInsType aType) const { return fGroup == 2 && fType == Ord(aType); }
  // The field is aPos of row type aType, of field kind aProp.
  bool Is(TZORInsTypeBase aType, TZORInsProp aProp, int aPos) const
  {
    return IsRow(aType) && fProp == aProp && fPos == aPos;
  }
  bool Is(TZORInsType aType, TZORInsProp aProp, int aPos) const
  {
    return IsRow(aType) && fProp == aProp && fPos == aPos;
  }
  bool Is(TZORInsProp aProp) const { return fProp == aProp; }
  bool Is(TZORInsProp aProp, int aPos) const { return fProp == aProp && fPos == aPos; }

  // The requested value by member; a missing member or one of another kind
  // reads as 0, an empty text or false.
  QString ReqTxt() const { return TJSONUtils::GetString(fValue, "txt"); }
  std::int64_t ReqInt() const { return TJSONUtils::GetInt64(fValue, "int"); }
  // Read once: an edit of thousands of items asks for it for each.
  float ReqExt() const
  {
    if (!fReqExt) fReqExt = static_cast<float>(TJSONUtils::GetFloat(fValue, "ext"));
    return *fReqExt;
  }
  std::int64_t ReqI64() const { return TJSONUtils::GetInt64(fValue, "i64"); }
  bool ReqBol() const { return TJSONUtils::GetBool(fValue, "bol"); }
  TAlphaColor ReqColor() const
  {
    return static_cast<TAlphaColor>(static_cast<std::uint64_t>(ReqI64()) & 0xFFFFFFFFu);
  }

  // The value the item now holds, answered by member.
  void Txt(const QString& aValue) { fResult["txt"] = aValue.toStdString(); }
  void Int(std::int64_t aValue) { fResult["int"] = aValue; }
  void Ext(float aValue)
  {
    // Written again only when it differs: the items of an edit of thousands
    // mostly answer the same value.
    if (fExtAnswer && std::bit_cast<std::uint32_t>(*fExtAnswer) == std::bit_cast<std::uint32_t>(aValue)) return;
    fExtAnswer = aValue;
    fResult["ext"] = static_cast<double>(aValue);
  }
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

  // The usual fields: the setter aSet of aItem takes the request, and the
  // answer is what the getter aGet reads back. Setters and getters are member
  // functions (or anything std::invoke calls with the item).

  // A number ("ext"); with aEcho the answer is the request itself.
  template <class T, class S, class G>
  void NumberField(T& aItem, S aSet, G aGet, bool aEcho = false)
  {
    const float v = ReqExt();
    if (std::isfinite(v)) {
      std::invoke(aSet, aItem, v);
      if (aEcho) {
        Ext(v);
        return;
      }
    }
    Ext(static_cast<float>(std::invoke(aGet, aItem)));
  }
  // A whole number ("int") the setter takes between aMin and aMax.
  template <class T, class S, class G>
  void WholeField(T& aItem, S aSet, G aGet, std::int64_t aMin, std::int64_t aMax)
  {
    const std::int64_t v = ReqInt();
    if (v >= aMin && v <= aMax) std::invoke(aSet, aItem, v);
    Int(static_cast<std::int64_t>(std::invoke(aGet, aItem)));
  }
  // A flag ("bol").
  template <class T, class S, class G>
  void FlagField(T& aItem, S aSet, G aGet)
  {
    std::invoke(aSet, aItem, ReqBol());
    Bol(std::invoke(aGet, aItem));
  }
  // A text ("txt").
  template <class T, class S, class G>
  void TextField(T& aItem, S aSet, G aGet)
  {
    std::invoke(aSet, aItem, ReqTxt());
    Txt(std::invoke(aGet, aItem));
  }
  // A colour ("i64"): its low 32 bits are stored, the request is echoed.
  template <class T, class S>
  void ColourField(T& aItem, S aSet)
  {
    std::invoke(aSet, aItem, ReqColor());
    I64Echo();
  }
  // An enumeration ordinal ("int") chosen in a list ending with aLast.
  template <class E, class T, class S, class G>
  void ListField(E aLast, T& aItem, S aSet, G aGet)
  {
    if (const auto v = Choice(ReqInt(), aLast)) std::invoke(aSet, aItem, *v);
    Int(Ord(static_cast<E>(std::invoke(aGet, aItem))));
  }
  // An alpha byte ("int") put into a colour, the colour read and written
  // through the same pair of accessors; only the low 8 bits count, and the
  // answer is the byte stored.
  template <class G, class S>
  void AlphaField(G aGet, S aSet)
  {
    const std::uint32_t a = static_cast<std::uint32_t>(ReqInt()) & 0xFFu;
    aSet((aGet() & 0x00FFFFFFu) | (a << 24));
    Int(a);
  }

private:
  TKVNPropEdit(TKVNBaseLabel& aLabel, TZORInsProp aProp, int aGroup, int aType, int aPos, const TJSONValue& aValue,
               TJSONValue& aResult)
      : fLabel(aLabel), fProp(aProp), fGroup(aGroup), fType(aType), fPos(aPos), fValue(aValue), fResult(aResult)
  {
  }

  TKVNBaseLabel& fLabel;
  TZORInsProp fProp;
  int fGroup;
  int fType;
  int fPos;
  const TJSONValue& fValue;
  TJSONValue& fResult;
  mutable std::optional<float> fReqExt;
  std::optional<float> fExtAnswer;  // the "ext" answered last
};
