#include "document/settings.h"

#include "document/base_label.h"
#include "document/store_changed.h"

void TKVNSettings::Assign(const TKVNSettings& aSource)
{
  fTermColor = aSource.fTermColor;
  fFillTermColor = aSource.fFillTermColor;
  fTermSize = aSource.fTermSize;
  fLinkGap = aSource.fLinkGap;
}

void TKVNSettings::SetTermColor(TAlphaColor aValue)
{
  if (kvn::StoreChanged(fTermColor, aValue)) fOwner->NotifyObservers(6);
}

void TKVNSettings::SetFillTermColor(TAlphaColor aValue)
{
  if (kvn::StoreChanged(fFillTermColor, aValue)) fOwner->NotifyObservers(6);
}
