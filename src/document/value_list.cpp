/*
 * Keeps the value lists and questions whose answers are given at print time: naming, editing of
 * list values, and storage in binary and JSON form. Create hands each new entry to a vector of the
 * data object, and SetName later checks names against that same vector. Both storage forms carry
 * the same fields, a list's values travelling as one text that ValuesText joins and SetValuesText
 * splits. The binary fields are read by position, so the read and write methods must keep one
 * order. Reading sets names directly, without the naming checks, and leaves the entry inactive.
 */
#include "document/value_list.h"

#include "document/data.h"
#include "document/data_csv.h"
#include "document/dataset.h"
#include "foundation/binary_stream.h"
#include "foundation/json_utils.h"
#include "foundation/ordinals.h"
#include "foundation/msg.h"

#include <QDateTime>

namespace {

// Raises the naming errors shared by value lists and questions: an empty
// name, or the exact name of another entry of the same kind.
template <class T>
void CheckName(const QString& aValue, const std::vector<std::unique_ptr<T>>& aSiblings, const T* aSelf)
{
  if (aValue.isEmpty())
    throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("EmptyText")));
  // The entry itself is skipped, so giving it its present name again is no error. The comparison
  // heeds letter case: beside "Size", the name "size" passes and a second "Size" raises.
  for (const auto& s : aSiblings)
    if (s.get() != aSelf && s->Name() == aValue)
      throw EZORError(TKVNMsg::GetErrorValue(QStringLiteral("RepeatName")));
}

// Hands a new entry to the owner's list, which owns it from then on.
template <class T>
T* Append(std::vector<std::unique_ptr<T>>& aList, T* aItem)
{
  aList.emplace_back(aItem);
  return aItem;
}


}  // namespace

// ---------------------------------------------------------------- value list

TZOValList* TZOValList::Create(TKVNData& aOwner)
{
  return Append(aOwner.fListVal, new TZOValList(aOwner));
}

void TZOValList::SetName(const QString& aValue)
{
  CheckName(aValue, fOwner->fListVal, this);
  fName = aValue;
}

void TZOValList::AddValue(const QString& aValue)
{
  // The first spelling stays: with "Red" held, adding "RED" changes nothing.
  if (!fValues.contains(aValue, Qt::CaseInsensitive))
    fValues.append(aValue);
}

bool TZOValList::DeleteValue(const QString& aValue)
{
  for (qsizetype i = 0; i < fValues.size(); ++i)
    if (fValues[i].compare(aValue, Qt::CaseInsensitive) == 0) {
      // Removing shifts the later indexes, which does no harm because the loop ends here. Further
      // equal values, possible after AssignValues or SetValuesText, stay in the list.
      fValues.removeAt(i);
      return true;
    }
  return false;
}

QString TZOValList::ValuesText() const
{
  QString text;
  // Every value gets its line end, the last one too: "A" and "B" give "A\r\nB\r\n", and an empty
  // list gives an empty text.
  for (const QString& v : fValues)
    text += v + QStringLiteral("\r\n");
  return text;
}

void TZOValList::SetValuesText(const QString& aText)
{
  fValues = csv::SplitLines(aText);
}

void TZOValList::WriteData(TZORBinaryWriter& aWriter) const
{
  aWriter.WriteString(fName);
  aWriter.WriteString(ValuesText());
}

void TZOValList::ReadData(int /*aVersion*/, TZORBinaryReader& aReader)
{
  fName = aReader.ReadString();
  SetValuesText(aReader.ReadString());
  fActive = false;
}

void TZOValList::WriteJson(nlohmann::ordered_json& aArray) const
{
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  o["Name"] = fName.toStdString();
  o["Values"] = ValuesText().toStdString();
  aArray.push_back(std::move(o));
}

void TZOValList::ReadJson(int /*aVersion*/, const nlohmann::ordered_json& aObject)
{
  fName = TJSONUtils::GetString(aObject, "Name");
  SetValuesText(TJSONUtils::GetString(aObject, "Values"));
  fActive = false;
}

// ---------------------------------------------------------------- question

TZOAskField::TZOAskField(TKVNData& aOwner)
    : fOwner(&aOwner), fAnsDT(DaysFromDateTime(QDateTime::currentDateTime()))
{
}

TZOAskField* TZOAskField::Create(TKVNData& aOwner)
{
  return Append(aOwner.fListAsk, new TZOAskField(aOwner));
}

void TZOAskField::SetName(const QString& aValue)
{
  CheckName(aValue, fOwner->fListAsk, this);
  fName = aValue;
}

void TZOAskField::WriteData(TZORBinaryWriter& aWriter) const
{
  // The width must match the ReadInt16 in ReadData; changing one alone would shift every field
  // after it.
  aWriter.WriteInt16(static_cast<std::int16_t>(fAskType));
  aWriter.WriteString(fName);
  aWriter.WriteString(fQuestion);
}

void TZOAskField::ReadData(int /*aVersion*/, TZORBinaryReader& aReader)
{
  fAskType = CheckedOrdinal(aReader, aReader.ReadInt16(), TZORAskType::atDateTime, "Question type");
  fName = aReader.ReadString();
  fQuestion = aReader.ReadString();
  fActive = false;
}

void TZOAskField::WriteJson(nlohmann::ordered_json& aArray) const
{
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  o["AskType"] = static_cast<int>(fAskType);
  o["Name"] = fName.toStdString();
  o["Question"] = fQuestion.toStdString();
  aArray.push_back(std::move(o));
}

void TZOAskField::ReadJson(int /*aVersion*/, const nlohmann::ordered_json& aObject)
{
  fAskType = JsonOrdinal(aObject, "AskType", TZORAskType::atDateTime);
  fName = TJSONUtils::GetString(aObject, "Name");
  fQuestion = TJSONUtils::GetString(aObject, "Question");
  fActive = false;
}
