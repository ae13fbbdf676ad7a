#include "document/mapping.h"

void TKVNMapping::Assign(const TKVNMapping& aSource)
{
  fProvider = aSource.fProvider;
  fCenter.Lat = aSource.fCenter.Lat;
  fCenter.Lon = aSource.fCenter.Lon;
  fZoom = aSource.fZoom;
  fMapApi = aSource.fMapApi;
  fShowCenter = aSource.fShowCenter;
}
