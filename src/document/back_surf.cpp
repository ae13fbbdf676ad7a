#include "document/back_surf.h"

#include "document/base_label.h"
#include "document/store_changed.h"

void TKVNBackSurf::Assign(const TKVNBackSurf& aSource)
{
  fColor = aSource.fColor;
  fStyle = aSource.fStyle;
  fAlignColor = aSource.fAlignColor;
  fToColor = aSource.fToColor;
  fFileName = aSource.fFileName;
  fAlignLeft = aSource.fAlignLeft;
  fAlignTop = aSource.fAlignTop;
  fShowAlign = aSource.fShowAlign;
  fPrint = aSource.fPrint;
}

void TKVNBackSurf::SetColor(TAlphaColor aValue)
{
  if (kvn::StoreChanged(fColor, aValue)) fOwner->NotifyObservers(1);
}

void TKVNBackSurf::SetToColor(TAlphaColor aValue)
{
  if (kvn::StoreChanged(fToColor, aValue)) fOwner->NotifyObservers(1);
}
