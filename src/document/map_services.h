#pragma once
// Where map tiles come from, and the user's key for the map services that
// need one. These are per-user settings, never part of a document: a map
// background is stored through its layer and the composed picture, and the key
// stays in the user's settings file (readable by its owner only).
//
// A host setting is a host name ("tile.openstreetmap.org"), which is reached
// over HTTPS, or a base address with a scheme ("https://tiles.example:8443").
// Plain HTTP is accepted only for the loopback host, where tests serve tiles
// of their own; any other "http://" address is reached over HTTPS instead.
// "{s}" in the Google host stands for the server number 0 to 3 that each tile
// picks at random.

#include <QString>

struct TKVNMapServices {
  QString OpenStreetMap = QStringLiteral("tile.openstreetmap.org");
  QString Carto = QStringLiteral("basemaps.cartocdn.com");
  QString Esri = QStringLiteral("server.arcgisonline.com");
  QString OpenTopo = QStringLiteral("tile.opentopomap.org");
  QString Google = QStringLiteral("mt{s}.google.com");
  QString Sigpac = QStringLiteral("sigpac.mapa.gob.es");
  QString Ign = QStringLiteral("www.ign.es");
  // The place searches of the map dialog.
  QString Nominatim = QStringLiteral("nominatim.openstreetmap.org");
  QString GoogleGeocode = QStringLiteral("maps.googleapis.com");
  // The user's key of the Google map services; empty unless the user gives one.
  QString ApiKey;

  // The settings in an INI file, defaults for what it lacks (or when there
  // is no such file).
  static TKVNMapServices Load(const QString& aFileName);
  // Writes every value; the file is made readable and writable by its owner
  // only, since it holds the key. False when it cannot be written.
  bool Save(const QString& aFileName) const;
  // The current user's settings file ("map-services.ini" in the application's
  // configuration folder).
  static QString UserFile();

  // The settings new map settings objects start from: the defaults until the
  // application sets the user's at start-up.
  static TKVNMapServices Current();
  static void SetCurrent(const TKVNMapServices& aValue);

  // The address a host setting names, without a trailing "/": see above.
  static QString BaseAddress(const QString& aHost);
  // The text with the value of every "key" query item, and the key itself
  // wherever it appears, replaced by "***": how an address may be shown in an
  // error or a log.
  static QString Redacted(const QString& aText, const QString& aKey);
};
