/*
 * Gives the source entries of the variable data their fields and types. Linking a dataset to an
 * entry makes it a dataset entry and, if its field list is empty, builds one item per dataset
 * field; each item finds its type by going back through its collection to the owning entry and
 * that entry's dataset. Copying and JSON reading bypass this lookup and take the stored values as
 * they are.
 */
#include "document/data_entries.h"

#include "document/dataset.h"
#include "foundation/json_utils.h"
#include "foundation/ordinals.h"

#include <nlohmann/json.hpp>

TZORFieldType FieldTypeOfKind(TKVNFieldKind aKind) noexcept
{
  using enum TKVNFieldKind;
  if (IsIntegerKind(aKind)) return TZORFieldType::ftInt;
  if (aKind == fkBoolean) return TZORFieldType::ftBool;
  if (IsFloatKind(aKind)) return TZORFieldType::ftFloat;
  if (IsDateKind(aKind)) return TZORFieldType::ftDateTimeFloat;
  if (aKind == fkBlob || aKind == fkGraphic || aKind == fkOraBlob) return TZORFieldType::ftBlobImg;
  return TZORFieldType::ftString;
}

// ---------------------------------------------------------------- field item

void TKVNFieldItem::SetName(const QString& aValue)
{
  fName = aValue;
  const TKVNDataItem* entry = fCollection ? fCollection->Owner() : nullptr;
  if (entry && entry->DataType() == TZORDataType::dtyDataset && entry->Dataset()) {
    const TKVNDataset& ds = *entry->Dataset();
    // Never yields ftInt64, as FieldTypeOfKind has no such result; SetDataset sets that type
    // itself afterwards.
    fFieldType = FieldTypeOfKind(ds.Field(ds.FieldByName(aValue)).Kind);
  } else {
    fFieldType = TZORFieldType::ftString;
  }
  if (fCaption.isEmpty())
    fCaption = aValue;
}

QString TKVNFieldItem::DisplayName() const
{
  return fName.isEmpty() ? QStringLiteral("TKVNFieldItem") : fName;
}

void TKVNFieldItem::Assign(const TKVNFieldItem& aSource)
{
  // Copied directly, not through SetName, so a type set by hand survives; fCollection stays that
  // of the target.
  fName = aSource.fName;
  fCaption = aSource.fCaption;
  fFieldType = aSource.fFieldType;
  fFloatAsDateTime = aSource.fFloatAsDateTime;
}

void TKVNFieldItem::WriteJson(nlohmann::ordered_json& aArray) const
{
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  o["Name"] = fName.toStdString();
  o["Caption"] = fCaption.toStdString();
  // Stored as the enumerator's number, so renumbering TZORFieldType would change the meaning of
  // stored data.
  o["FieldType"] = static_cast<int>(fFieldType);
  aArray.push_back(std::move(o));
}

void TKVNFieldItem::ReadJson(int /*aVersion*/, const nlohmann::ordered_json& aObject)
{
  fName = TJSONUtils::GetString(aObject, "Name");
  fCaption = TJSONUtils::GetString(aObject, "Caption");
  fFieldType = JsonOrdinal(aObject, "FieldType", TZORFieldType::ftBlobImg);
}

// ---------------------------------------------------------------- entries

void TKVNDataItem::SetDataset(TKVNDataset* aValue)
{
  if (aValue == fDataset)
    return;
  fDataset = aValue;
  if (!aValue)
    return;
  // Must come before the fields are added: SetName consults the dataset only when both the link
  // and this kind are set.
  fDataType = TZORDataType::dtyDataset;
  if (fCaption.isEmpty())
    fCaption = aValue->Name();
  // An existing field list is kept, even when it came from another dataset.
  if (fFields.Count() > 0)
    return;
  for (int i = 0; i < aValue->FieldCount(); ++i) {
    const TKVNFieldDef& def = aValue->Field(i);
    TKVNFieldItem& f = fFields.Add();
    f.SetName(def.Name);
    // Replaces the caption SetName has just filled with the field's name.
    f.SetCaption(def.DisplayName);
    if (IsTextKind(def.Kind))
      f.SetFieldType(TZORFieldType::ftString);
    else if (def.Kind == TKVNFieldKind::fkLargeint)
      f.SetFieldType(TZORFieldType::ftInt64);
  }
}

void TKVNDataItem::AssignEntry(const TKVNDataItem& aSource)
{
  // Set directly because SetDataset could generate fields.
  fCaption = aSource.fCaption;
  fDataset = aSource.fDataset;
  fDataType = aSource.fDataType;
  // Destroys the present items, so pointers to them become invalid.
  fFields.Assign(aSource.fFields);
}

int TKVNDataItem::FieldPos(const QString& aCaption) const noexcept
{
  int i = 0;
  for (const auto& f : fFields) {
    if (SameTextAscii(f->Caption(), aCaption))
      return i;
    ++i;
  }
  return -1;
}

void TKVNDatasetItem::Assign(const TKVNDatasetItem& aSource)
{
  AssignEntry(aSource);
  fDetails.Assign(aSource.fDetails);
}

TKVNDetailItem* TKVNDatasetItem::FindDetail(const QString& aName) const noexcept
{
  return FindSameText(fDetails, aName, [](const TKVNDetailItem& d) { return d.Caption(); });
}
