#pragma once
// The map settings of a document: provider, centre, zoom, the size of the
// picture to compose and the service key of providers that need one, with
// the tile list of the last map: for each Web-Mercator tile of 256 x 256
// pixels that covers the picture, its address and where it goes in the
// picture. The component downloads the tiles and joins them; this class only
// builds the addresses.
//
// Not stored in documents. The key comes from the user's settings
// (TKVNMapServices) and lives only in memory here; addresses that carry it
// must be shown through TKVNMapServices::Redacted.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>
#include <vector>

class TKVNBaseLabel;

class TKVNMapping {
public:
  // Starts with the key of the current map service settings.
  explicit TKVNMapping(TKVNBaseLabel& aOwner);

  // Copies provider, centre, zoom, service key and the centre mark; the
  // mapping keeps its own document.
  void Assign(const TKVNMapping& aSource);

  TZORMapProvider Provider() const { return fProvider; }
  void SetProvider(TZORMapProvider aValue) { fProvider = aValue; }
  // The providers a map dialog offers.
  TZORMapProviders MapProviders() const { return fMapProviders; }
  void SetMapProviders(TZORMapProviders aValue) { fMapProviders = aValue; }
  // Degrees. Outside -90..90 (-180..180) or NaN raises EArgumentOutOfRange
  // and keeps the old value.
  double Latitude() const { return fCenter.Lat; }
  void SetLatitude(double aValue);
  double Longitude() const { return fCenter.Lon; }
  void SetLongitude(double aValue);
  // The centre with the UTM fields of the last LoadMap.
  const TZORCoordinate& Center() const { return fCenter; }
  // 0..20; another value raises EArgumentOutOfRange and keeps the old one.
  std::int32_t Zoom() const { return fZoom; }
  void SetZoom(std::int32_t aValue);
  const QString& MapApi() const { return fMapApi; }
  void SetMapApi(const QString& aValue) { fMapApi = aValue; }
  bool ShowCenter() const { return fShowCenter; }
  void SetShowCenter(bool aValue) { fShowCenter = aValue; }
  // A map is being composed: from a successful LoadMap until the composer,
  // or the document's ApplyGMLMap or CancelGMLMap, clears it.
  bool Loading() const { return fLoading; }
  void SetLoading(bool aValue) { fLoading = aValue; }
  // The composed picture, set by the composer.
  const QString& FileName() const { return fFileName; }
  void SetFileName(const QString& aValue) { fFileName = aValue; }
  std::int32_t ImgWidth() const { return fImgWidth; }
  std::int32_t ImgHeight() const { return fImgHeight; }
  // Ground metres per pixel of the last tile list; 0 once ApplyScale used it.
  double Scale() const { return fScale; }

  // The largest picture side LoadMap takes, in pixels.
  static constexpr std::int32_t kMaxPictureSide = 16384;

  // Computes the tile list for a centre given as texts and a picture size.
  // The texts are read with the system's decimal separator, failing that
  // with a point for every comma; texts that are no numbers raise
  // EZORError "error reading geographic coordinates", a side outside
  // 0..kMaxPictureSide EArgumentOutOfRange, both before anything changes.
  // False while a map is loading, and for a centre outside the coordinate
  // range (nothing changes then either). True when the list is ready; Loading
  // is then set.
  bool LoadMap(const QString& aLat, const QString& aLon, std::int32_t aWidth, std::int32_t aHeight);
  // Fills the tile list from the centre, zoom and picture size: an odd number
  // of columns and rows with the centre tile in the middle, placed so that
  // the centre falls on the picture's centre pixel, filled row by row from
  // the top. Columns wrap around the date line; rows beyond the poles get an
  // empty address.
  void BuildTiles();
  // The address of tile (X, Y) of an XYZ tile provider, or of the WMTS
  // provider SIGPAC. The key is percent-encoded into Google addresses.
  QString GetTileURL(std::int32_t X, std::int32_t Y, std::int32_t aZoom) const;
  // A WMTS 1.0.0 GetTile address of SIGPAC or the IGN base map; empty for
  // any other provider.
  QString WMTSTileURL(std::int32_t X, std::int32_t Y, std::int32_t aZoom) const;
  // Metres per pixel of a 256-pixel Web-Mercator tile.
  static double GroundResolution(std::int32_t aZoom, double aLat);
  std::int32_t NumTiles() const { return static_cast<std::int32_t>(fTiles.size()); }
  // A copy of entry aIndex (from 0); out of range raises EArgumentOutOfRange.
  TZORTileInfo GetTile(std::int32_t aIndex) const;
  // Sets the document's drawing scale so that a picture of the last tile
  // list laid out at 96 dpi shows the ground true to scale (only when that
  // makes the scale larger), then forgets the resolution. The scale setter's
  // checks apply.
  void ApplyScale();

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
