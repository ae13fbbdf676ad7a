#pragma once
// The dash pattern of the stroked kinds: the IZORStyle setter with its undo
// command and the pattern's place in the records, right after the item's
// common record (JSON key "LineType", binary Int32), and the placing of a
// pasted copy. Kinds whose records go on after the pattern call these first
// and read their own fields afterwards. Used on the item base (line,
// polyline, arc) and on the box base (rectangle, circle, ellipse, polygon,
// Bezier curve).

#include "document/base_item.h"
#include "foundation/interfaces.h"

template <class Base>
class TKVNLined : public Base, public IZORStyle {
public:
  using Base::Base;

  // A new pattern records an enumeration undo command (index 0); the
  // document hears nothing.
  TZOLineType GetLineType() override { return fLineType; }
  void SetLineType(TZOLineType aValue) override;
  TZOLineType LineType() const { return fLineType; }

  // The common record, then "LineType".
  TJSONValue WriteJson() override;
  // The common keys, "LineType" (solid when absent; an ordinal outside the
  // patterns is refused), then the bounds.
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // The type code, the common record, the pattern.
  void WriteData(TZORBinaryWriter& bW) override;
  // The common record, the pattern and the kind's own fields; only a record
  // read whole places a pasted copy (paste offset, selection); then the
  // bounds.
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;

protected:
  // The fields a kind's record holds after the pattern.
  virtual void ReadKindData(TZORBinaryReader&) {}

  TZOLineType fLineType = TZOLineType::iiSolid;
};

extern template class TKVNLined<TKVNBaseItem>;
extern template class TKVNLined<TKVN2DItem>;
