#pragma once
// The map settings of a document: provider, centre, zoom, the size of the
// picture to compose and the service key of providers that need one, with
// the tile list of the last composed map. Not stored in documents.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>
#include <vector>

class TKVNBaseLabel;

class TKVNMapping {
public:
  explicit TKVNMapping(TKVNBaseLabel& aOwner) : fOwner(&aOwner) {}

  // Copies provider, centre, zoom, service key and the centre mark; the
  // mapping keeps its own document.
  void Assign(const TKVNMapping& aSource);

  TZORMapProvider Provider() const { return fProvider; }
  TZORMapProviders MapProviders() const { return fMapProviders; }
  double Latitude() const { return fCenter.Lat; }
  double Longitude() const { return fCenter.Lon; }
  std::int32_t Zoom() const { return fZoom; }
  const QString& MapApi() const { return fMapApi; }
  bool ShowCenter() const { return fShowCenter; }
  bool Loading() const { return fLoading; }
  const QString& FileName() const { return fFileName; }
  std::int32_t NumTiles() const { return static_cast<std::int32_t>(fTiles.size()); }

private:
  TKVNBaseLabel* fOwner;
  TZORMapProviders fMapProviders;
  TZORMapProvider fProvider = TZORMapProvider::mpOpenStreetMap;
  TZORCoordinate fCenter;
  QString fMapApi;  // service key supplied by the user
  std::int32_t fZoom = 1;  // 0..20
  bool fLoading = false;
  std::int32_t fImgWidth = 0, fImgHeight = 0;  // pixels
  double fScale = 0;  // ground metres per pixel of the last tile list
  bool fShowCenter = true;
  QString fFileName;  // the composed picture
  std::vector<TZORTileInfo> fTiles;
};
