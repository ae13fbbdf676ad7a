#pragma once
// The source entries of the variable data: each entry (a dataset linked by
// the host, one top-level array of the JSON text, or the CSV file) carries a
// caption, a kind, its field list and, for master entries, the detail sources
// nested in each of its records. Collections own their items; indexes count
// from 0.

#include "foundation/enums.h"
#include "foundation/text.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

class TKVNDataset;
class TKVNDataItem;
class TKVNDatasetItem;
enum class TKVNFieldKind : std::uint8_t;

// Field type of a dataset field, by its kind: integers up to 32 bits ftInt,
// Booleans ftBool, floats ftFloat, dates and times ftDateTimeFloat, blobs and
// graphics ftBlobImg, anything else ftString.
TZORFieldType FieldTypeOfKind(TKVNFieldKind aKind) noexcept;

// An owned list of collection items that know their collection.
template <class TItem, class TOwner>
class TKVNCollection {
public:
  explicit TKVNCollection(TOwner* aOwner) noexcept : fOwner(aOwner) {}
  TKVNCollection(const TKVNCollection&) = delete;
  TKVNCollection& operator=(const TKVNCollection&) = delete;

  TOwner* Owner() const noexcept { return fOwner; }
  int Count() const noexcept { return static_cast<int>(fItems.size()); }
  TItem& Add() { return Insert(Count()); }
  TItem& Insert(int aIndex)
  {
    const auto at = static_cast<std::size_t>(std::clamp(aIndex, 0, Count()));
    auto it = fItems.insert(fItems.begin() + static_cast<std::ptrdiff_t>(at), std::make_unique<TItem>(this));
    return **it;
  }
  // The item at aIndex, or nullptr when out of range.
  TItem* Items(int aIndex) const noexcept
  {
    return aIndex >= 0 && aIndex < Count() ? fItems[static_cast<std::size_t>(aIndex)].get() : nullptr;
  }
  void Delete(int aIndex)
  {
    if (aIndex >= 0 && aIndex < Count())
      fItems.erase(fItems.begin() + aIndex);
  }
  void Clear() noexcept { fItems.clear(); }
  // Replaces the items with copies of the other collection's.
  void Assign(const TKVNCollection& aSource)
  {
    if (&aSource == this)
      return;
    Clear();
    for (const auto& item : aSource.fItems)
      Add().Assign(*item);
  }
  auto begin() const noexcept { return fItems.begin(); }
  auto end() const noexcept { return fItems.end(); }

private:
  TOwner* fOwner;
  std::vector<std::unique_ptr<TItem>> fItems;
};

class TKVNFieldItem;
using TKVNFields = TKVNCollection<TKVNFieldItem, TKVNDataItem>;

class TKVNFieldItem {
public:
  explicit TKVNFieldItem(TKVNFields* aCollection) noexcept : fCollection(aCollection) {}

  const QString& Name() const noexcept { return fName; }
  // Stores the name and types the field: from the entry's dataset field of
  // that name when the entry is a linked dataset (which raises when it has no
  // such field), else ftString. An empty caption becomes the name.
  void SetName(const QString& aValue);
  const QString& Caption() const noexcept { return fCaption; }
  void SetCaption(const QString& aValue) { fCaption = aValue; }
  TZORFieldType FieldType() const noexcept { return fFieldType; }
  void SetFieldType(TZORFieldType aValue) noexcept { fFieldType = aValue; }
  bool FloatAsDateTime() const noexcept { return fFloatAsDateTime; }
  void SetFloatAsDateTime(bool aValue) noexcept { fFloatAsDateTime = aValue; }
  // Name, or the class name when the name is empty.
  QString DisplayName() const;

  void Assign(const TKVNFieldItem& aSource);
  // Appends {"Name", "Caption", "FieldType"} to aArray.
  void WriteJson(nlohmann::ordered_json& aArray) const;
  // Reads the same keys; the name is set without the typing rule.
  void ReadJson(int aVersion, const nlohmann::ordered_json& aObject);

  TKVNFields* Collection() const noexcept { return fCollection; }

private:
  TKVNFields* fCollection;
  QString fName;
  QString fCaption;
  TZORFieldType fFieldType = TZORFieldType::ftString;
  bool fFloatAsDateTime = false;
};

class TKVNDataItem {
public:
  TKVNDataItem() : fFields(this) {}
  virtual ~TKVNDataItem() = default;
  TKVNDataItem(const TKVNDataItem&) = delete;
  TKVNDataItem& operator=(const TKVNDataItem&) = delete;

  const QString& Caption() const noexcept { return fCaption; }
  void SetCaption(const QString& aValue) { fCaption = aValue; }
  TKVNDataset* Dataset() const noexcept { return fDataset; }
  // Links a dataset (not owned): the entry becomes a dataset entry, an empty
  // caption becomes the dataset's name and, when the entry has no fields yet,
  // it takes one per dataset field. nullptr only clears the link.
  void SetDataset(TKVNDataset* aValue);
  TZORDataType DataType() const noexcept { return fDataType; }
  void SetDataType(TZORDataType aValue) noexcept { fDataType = aValue; }
  TKVNFields& Fields() noexcept { return fFields; }
  const TKVNFields& Fields() const noexcept { return fFields; }
  void SetFields(const TKVNFields& aValue) { fFields.Assign(aValue); }

  // Caption, dataset, kind and fields.
  void AssignEntry(const TKVNDataItem& aSource);
  // 0-based index of the first field whose caption equals aName ignoring the
  // case of ASCII letters, or -1.
  int FieldPos(const QString& aCaption) const noexcept;

private:
  QString fCaption;
  TKVNDataset* fDataset = nullptr;
  TZORDataType fDataType = TZORDataType::dtyNone;
  TKVNFields fFields;
};

class TKVNDetailItem;
using TKVNDetails = TKVNCollection<TKVNDetailItem, TKVNDatasetItem>;

class TKVNDetailItem : public TKVNDataItem {
public:
  explicit TKVNDetailItem(TKVNDetails* aCollection) noexcept : fCollection(aCollection) {}
  // The current record of a JSON detail, from 0.
  int Pos() const noexcept { return fPos; }
  void SetPos(int aValue) noexcept { fPos = aValue; }
  void Assign(const TKVNDetailItem& aSource) { AssignEntry(aSource); }
  TKVNDetails* Collection() const noexcept { return fCollection; }

private:
  TKVNDetails* fCollection;
  int fPos = 0;
};

class TKVNData;
using TKVNDatasets = TKVNCollection<TKVNDatasetItem, TKVNData>;

class TKVNDatasetItem : public TKVNDataItem {
public:
  explicit TKVNDatasetItem(TKVNDatasets* aCollection) : fCollection(aCollection), fDetails(this) {}
  TKVNDetails& DataDetails() noexcept { return fDetails; }
  const TKVNDetails& DataDetails() const noexcept { return fDetails; }
  void SetDataDetails(const TKVNDetails& aValue) { fDetails.Assign(aValue); }
  // Caption, dataset, kind, fields and details.
  void Assign(const TKVNDatasetItem& aSource);
  // The first detail whose caption equals aName ignoring the case of ASCII
  // letters, or nullptr.
  TKVNDetailItem* FindDetail(const QString& aName) const noexcept;
  TKVNDatasets* Collection() const noexcept { return fCollection; }

private:
  TKVNDatasets* fCollection;
  TKVNDetails fDetails;
};


// The first element of a list of owning pointers whose text aText(element)
// equals aName ignoring the case of ASCII letters, or nullptr.
template <class TList, class TText>
auto FindSameText(const TList& aList, const QString& aName, TText aText) -> decltype(aList.begin()->get())
{
  for (const auto& e : aList)
    if (SameTextAscii(aText(*e), aName))
      return e.get();
  return nullptr;
}
