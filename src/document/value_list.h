#pragma once
// Values the user gives at print time: named value lists (one value is
// chosen; items bound with ftList) and questions with a typed answer (items
// bound with ftAsk). Both belong to the document's variable-data object, in
// order of creation. Answers and the Active flag are not stored.

#include "foundation/enums.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QStringList>

#include <cstdint>

class TKVNData;
class TZORBinaryReader;
class TZORBinaryWriter;

class TZOValList {
public:
  // Creates the list and appends it to the data object's value lists, which
  // own it from then on; answers the new list.
  static TZOValList* Create(TKVNData& aOwner);

  const QString& Name() const { return fName; }
  // Raises errEmptyText for an empty name and errRepeatName for the exact
  // name of another value list; the name is then unchanged.
  void SetName(const QString& aValue);
  const QString& AnsText() const { return fAnsText; }
  void SetAnsText(const QString& aValue) { fAnsText = aValue; }
  bool Active() const { return fActive; }
  void SetActive(bool aValue) { fActive = aValue; }
  const QStringList& Values() const { return fValues; }

  // Appends the value unless held already (ignoring letter case).
  void AddValue(const QString& aValue);
  // Removes the first value equal to it ignoring letter case.
  bool DeleteValue(const QString& aValue);
  void AssignValues(const QStringList& aValues) { fValues = aValues; }

  // Binary: Name, then the values as one string, each followed by CR LF.
  void WriteData(TZORBinaryWriter& aWriter) const;
  void ReadData(int aVersion, TZORBinaryReader& aReader);
  // JSON: {"Name", "Values"} with the same text, appended to aArray.
  void WriteJson(nlohmann::ordered_json& aArray) const;
  void ReadJson(int aVersion, const nlohmann::ordered_json& aObject);

private:
  explicit TZOValList(TKVNData& aOwner) : fOwner(&aOwner) {}
  friend class TKVNData;

  QString ValuesText() const;
  void SetValuesText(const QString& aText);

  TKVNData* fOwner;
  QString fName;
  QString fAnsText;
  bool fActive = false;
  QStringList fValues;
};

class TZOAskField {
public:
  // Creates the question and appends it to the data object's questions,
  // which own it from then on; answers the new question. The date answer
  // starts at the creation time.
  static TZOAskField* Create(TKVNData& aOwner);

  const QString& Name() const { return fName; }
  // The checks of TZOValList::SetName, among the questions.
  void SetName(const QString& aValue);
  const QString& Question() const { return fQuestion; }
  void SetQuestion(const QString& aValue) { fQuestion = aValue; }
  const QString& AnsText() const { return fAnsText; }
  void SetAnsText(const QString& aValue) { fAnsText = aValue; }
  std::int32_t AnsInt() const { return fAnsInt; }
  void SetAnsInt(std::int32_t aValue) { fAnsInt = aValue; }
  // Days since 30 December 1899, the time of day as the fraction.
  double AnsDateTime() const { return fAnsDT; }
  void SetAnsDateTime(double aValue) { fAnsDT = aValue; }
  double AnsNumber() const { return fAnsNumber; }
  void SetAnsNumber(double aValue) { fAnsNumber = aValue; }
  TZORAskType AskType() const { return fAskType; }
  void SetAskType(TZORAskType aValue) { fAskType = aValue; }
  bool Active() const { return fActive; }
  void SetActive(bool aValue) { fActive = aValue; }

  // Binary: AskType ordinal (Int16), Name, Question.
  void WriteData(TZORBinaryWriter& aWriter) const;
  void ReadData(int aVersion, TZORBinaryReader& aReader);
  // JSON: {"AskType", "Name", "Question"} appended to aArray.
  void WriteJson(nlohmann::ordered_json& aArray) const;
  void ReadJson(int aVersion, const nlohmann::ordered_json& aObject);

private:
  explicit TZOAskField(TKVNData& aOwner);
  friend class TKVNData;

  TKVNData* fOwner;
  QString fName;
  QString fQuestion;
  QString fAnsText;
  std::int32_t fAnsInt = 0;
  double fAnsDT = 0;  // days since 30 December 1899, the time as fraction
  double fAnsNumber = 0;
  TZORAskType fAskType = TZORAskType::atText;
  bool fActive = false;
};
