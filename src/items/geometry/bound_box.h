#pragma once
// A box item whose one value can come from variable data (the rank's
// position, the Nutri-Score letter): the binding (fill type and name), the
// data flag that follows it, and the binding's place in the records.

#include "document/base_item.h"
#include "foundation/interfaces.h"

class TKVNBoundBox : public TKVN2DItem, public IZORData {
public:
  using TKVN2DItem::TKVN2DItem;

  // The stored fill type while the document's data is linked, else ftNone.
  TZORFillType FillType() override;
  QString FillName() override { return fField; }
  // The name with the prefix of its fill type.
  QString SymFillName() override;
  QString GetFormat() override { return {}; }
  // A name holding the list text "Unassign" unbinds; a leading "@", "{", "~"
  // or "?" chooses counter, JSON, field or question and is stripped; any
  // other name (a list or CSV prefix included) is stored whole with aType.
  // aFormat is not used.
  void SetData(TZORFillType aType, const QString& aName, const QString& aFormat) override;
  // Bound, and the document can deliver data for the binding now.
  bool GetIsData() override;

  // ------------------------------------------------------------ kind behaviour

  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;

protected:
  // The data flag: a fill type other than ftNone and a name.
  void UpdateIsData();
  // "Data": {"Field", "FillType"}.
  TJSONValue BindingJson() const;
  void ReadBindingJson(const TJSONValue& aJson);
  // Field (string) and FillType (Int16 ordinal, checked).
  void WriteBinding(TZORBinaryWriter& bW) const;
  void ReadBinding(TZORBinaryReader& bR);
  // A pasted copy moves by the paste offset and joins the selection; then
  // the bounds.
  void FinishRead(TZORReadType aReadType);

  QString fField;
  TZORFillType fFillType = TZORFillType::ftNone;
};
