#include "document/print_info.h"

#include "document/base_label.h"

#include <algorithm>

void TKVNBasePrintInfo::SetNumLabs(std::int32_t aValue)
{
  if (aValue != fLabs)
    fLabs = std::max(1, aValue);
}

void TKVNBasePrintInfo::SetRepetition(std::int32_t aValue)
{
  if (aValue == fRepetition)
    return;
  fRepetition = std::max(1, aValue);
  fOwner->SetModified(true);
}

void TKVNBasePrintInfo::Assign(const TKVNBasePrintInfo& aSource)
{
  fFirstRow = aSource.fFirstRow;
  fFirstCol = aSource.fFirstCol;
  fFirstLab = aSource.fFirstLab;
  fColor = aSource.fColor;
  fLastLab = aSource.fLastLab;
  fLabs = aSource.fLabs;
  fRepetition = aSource.fRepetition;
  fOrient = aSource.fOrient;
  fPrinterIndex = aSource.fPrinterIndex;
  fCopies = aSource.fCopies;
}
