#include "document/print_info.h"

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
