#include "document/data.h"

#include "document/value_list.h"

#include <QDate>
#include <QDateTime>

TKVNData::TKVNData(TKVNBaseLabel& aOwner) : fOwner(&aOwner) {}

TKVNData::~TKVNData() = default;

void TKVNData::Assign(const TKVNData& aSource)
{
  if (&aSource == this) return;
  fJson = aSource.fJson;
  fSaveJson = aSource.fSaveJson;
  fCsvFileName = aSource.fCsvFileName;
  fCsvHeader = aSource.fCsvHeader;
  fCsvSep = aSource.fCsvSep;
  fCsvQuote = aSource.fCsvQuote;
  fType = aSource.fType;
  fLinkData = aSource.fLinkData;
  fDataSel = aSource.fDataSel;
  fFieldRepeat = aSource.fFieldRepeat;
}

void TKVNData::LoadJson()
{
  // The source entries and their field lists are built with the data
  // sources themselves; until then there is nothing to rebuild.
}

TZOValList* TKVNData::GetListVal(std::int32_t aIndex) const
{
  if (aIndex < 1 || aIndex > NumListVal()) return nullptr;
  return fListVal[static_cast<std::size_t>(aIndex - 1)].get();
}

TZOAskField* TKVNData::GetAskField(std::int32_t aIndex) const
{
  if (aIndex < 1 || aIndex > NumQuestions()) return nullptr;
  return fListAsk[static_cast<std::size_t>(aIndex - 1)].get();
}

void TKVNData::ClearListVal()
{
  fListVal.clear();
}

void TKVNData::ClearAskList()
{
  fListAsk.clear();
}

// ---------------------------------------------------------------- value lists and questions

TZOValList* TZOValList::Create(TKVNData& aOwner)
{
  std::unique_ptr<TZOValList> list(new TZOValList(aOwner));
  TZOValList* raw = list.get();
  aOwner.fListVal.push_back(std::move(list));
  return raw;
}

namespace {
// Now as days since 30 December 1899, the time of day as the fraction.
double NowAsDays()
{
  const QDateTime now = QDateTime::currentDateTime();
  return static_cast<double>(QDate(1899, 12, 30).daysTo(now.date())) +
         now.time().msecsSinceStartOfDay() / 86400000.0;
}
}  // namespace

TZOAskField::TZOAskField(TKVNData& aOwner) : fOwner(&aOwner), fAnsDT(NowAsDays()) {}

TZOAskField* TZOAskField::Create(TKVNData& aOwner)
{
  std::unique_ptr<TZOAskField> ask(new TZOAskField(aOwner));
  TZOAskField* raw = ask.get();
  aOwner.fListAsk.push_back(std::move(ask));
  return raw;
}
