/*
 * Holds the binding of a box item to variable data and passes it between the inspector, JSON and
 * the binary records. The stored type and name are the source; the data flag is derived from them
 * and is not saved, so the paths that change the binding end by deriving it again. Whether data
 * can be had now is asked of the document at each call.
 */
#include "items/geometry/bound_box.h"

#include "document/base_label.h"
#include "document/data.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "foundation/binary_stream.h"
#include "foundation/display_lists.h"
#include "foundation/json_utils.h"
#include "foundation/msg.h"
#include "foundation/ordinals.h"
#include "items/geometry/item_helpers.h"
#include "items/text/text_common.h"

TZORFillType TKVNBoundBox::FillType()
{
  // The stored type is left alone, so the binding shows again once the data is linked.
  return ZOLab().Data()->LinkData() ? fFillType : TZORFillType::ftNone;
}

QString TKVNBoundBox::SymFillName()
{
  return AddFillPrefix(fFillType, fField);
}

void TKVNBoundBox::SetData(TZORFillType aType, const QString& aName, const QString&)
{
  // These kinds know no list prefix: such a name is kept whole.
  if (aName.startsWith(QLatin1Char('=')) && !aName.contains(TKVNMsg::GetListValue(QStringLiteral("Unassign")))) {
    // The equals sign stays in the name, so "=Name" is kept as "=Name".
    fFillType = aType;
    fField = aName;
  } else {
    textitem::ParseBinding(aType, aName, fFillType, fField);
  }
  UpdateIsData();
}

bool TKVNBoundBox::GetIsData()
{
  return aIsData && ZOLab().Data()->IsValidData(fFillType, fField);
}

void TKVNBoundBox::UpdateIsData()
{
  aIsData = fFillType != TZORFillType::ftNone && !fField.isEmpty();
}

TJSONValue TKVNBoundBox::BindingJson() const
{
  TJSONValue data = TJSONValue::object();
  data["Field"] = fField.toStdString();
  data["FillType"] = Ord(fFillType);
  return data;
}

void TKVNBoundBox::ReadBindingJson(const TJSONValue& aJson)
{
  const TJSONValue& data = TJSONUtils::GetObject(aJson, "Data");
  fField = TJSONUtils::GetString(data, "Field");
  fFillType = JsonOrdinal(data, "FillType", TZORFillType::ftImg64);
  UpdateIsData();
}

void TKVNBoundBox::WriteBinding(TZORBinaryWriter& bW) const
{
  // Name first, then type: ReadBinding relies on this order.
  bW.WriteString(fField);
  bW.WriteInt16(static_cast<std::int16_t>(Ord(fFillType)));
}

void TKVNBoundBox::ReadBinding(TZORBinaryReader& bR)
{
  fField = bR.ReadString();
  fFillType = textitem::ReadFillType(bR);
  UpdateIsData();
}

void TKVNBoundBox::FinishRead(TZORReadType aReadType)
{
  // The move comes first so that the bounds are taken from the final points.
  if (aReadType == TZORReadType::rdPaste) geoitem::PlacePasted(*this);
  CalcBounds();
}

// ---------------------------------------------------------------- kind behaviour

void TKVNBoundBox::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  // The parameter aIsData hides the data flag of the same name here.
  aGrips.AddBox(*this, aSingle, true);
}

void TKVNBoundBox::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::TwoPointRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBoundBox::AxisFlags() const
{
  return 3;
}
