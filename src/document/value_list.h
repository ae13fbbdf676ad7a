#pragma once
// Values the user gives at print time: named value lists (items bound with
// ftList) and questions with a typed answer (items bound with ftAsk). Both
// belong to the document's variable-data object, in order of creation.

#include "foundation/enums.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TKVNData;

class TZOValList {
public:
  // Creates the list and appends it to the data object's value lists, which
  // own it from then on; answers the new list.
  static TZOValList* Create(TKVNData& aOwner);

  const QString& Name() const { return fName; }
  const QString& AnsText() const { return fAnsText; }
  bool Active() const { return fActive; }
  const QStringList& Values() const { return fValues; }

private:
  explicit TZOValList(TKVNData& aOwner) : fOwner(&aOwner) {}
  friend class TKVNData;

  TKVNData* fOwner;
  QString fName;
  QString fAnsText;
  bool fActive = false;
  QStringList fValues;
};

class TZOAskField {
public:
  // Creates the question and appends it to the data object's questions,
  // which own it from then on; answers the new question.
  static TZOAskField* Create(TKVNData& aOwner);

  const QString& Name() const { return fName; }
  const QString& Question() const { return fQuestion; }
  TZORAskType AskType() const { return fAskType; }
  bool Active() const { return fActive; }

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
