/*
 * Reads and writes the map hosts and the service key as an INI file, keeps one process-wide copy
 * of them, and turns a host setting into a base address. Loading and saving walk the same table of
 * INI names and struct fields. The shared copy is reached under a mutex and handed out by value,
 * so a caller's copy stays as it was when the settings are replaced. Load does not touch the
 * shared copy: its result takes effect once it is passed to SetCurrent.
 */
#include "document/map_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <mutex>

namespace {

struct THostKey {
  const char* Key;
  QString TKVNMapServices::*Field;
};

// The texts are the names in the user's file: after renaming one, Load no longer finds the stored
// host and keeps the default.
constexpr THostKey kHosts[] = {
    {"OpenStreetMap", &TKVNMapServices::OpenStreetMap},
    {"Carto", &TKVNMapServices::Carto},
    {"Esri", &TKVNMapServices::Esri},
    {"OpenTopo", &TKVNMapServices::OpenTopo},
    {"Google", &TKVNMapServices::Google},
    {"Sigpac", &TKVNMapServices::Sigpac},
    {"Ign", &TKVNMapServices::Ign},
    {"Nominatim", &TKVNMapServices::Nominatim},
    {"GoogleGeocode", &TKVNMapServices::GoogleGeocode},
};

std::mutex& CurrentLock()
{
  // Built at first use, so a call made during static initialisation finds it ready.
  static std::mutex lock;
  return lock;
}

TKVNMapServices& CurrentServices()
{
  static TKVNMapServices services;
  return services;
}

bool IsLoopback(const QString& aHost)
{
  return aHost == QLatin1String("127.0.0.1") || aHost == QLatin1String("::1") ||
         aHost.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TKVNMapServices TKVNMapServices::Load(const QString& aFileName)
{
  TKVNMapServices s;
  if (!QFile::exists(aFileName)) return s;
  QSettings ini(aFileName, QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("Hosts"));
  for (const THostKey& h : kHosts) {
    const QString v = ini.value(QLatin1String(h.Key)).toString().trimmed();
    // A blank entry counts as missing, so it cannot wipe out a default host.
    if (!v.isEmpty()) s.*h.Field = v;
  }
  ini.endGroup();
  // Read after endGroup, since inside the group the name would mean Hosts/Keys/Google.
  s.ApiKey = ini.value(QStringLiteral("Keys/Google")).toString().trimmed();
  return s;
}

bool TKVNMapServices::Save(const QString& aFileName) const
{
  constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  // The file exists with the owner's permissions before the key is written.
  if (!QFile::exists(aFileName)) {
    if (!QDir().mkpath(QFileInfo(aFileName).absolutePath())) return false;
    QFile file(aFileName);
    if (!file.open(QIODevice::WriteOnly, kOwnerOnly)) return false;
  } else if (!QFile::setPermissions(aFileName, kOwnerOnly)) {
    return false;
  }
  {
    QSettings ini(aFileName, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Hosts"));
    for (const THostKey& h : kHosts) ini.setValue(QLatin1String(h.Key), this->*h.Field);
    ini.endGroup();
    ini.setValue(QStringLiteral("Keys/Google"), ApiKey);
    ini.sync();
    if (ini.status() != QSettings::NoError) return false;
  }
  // QSettings can write by replacing the file, so the permissions are set again once the settings
  // object is gone.
  return QFile::setPermissions(aFileName, kOwnerOnly);
}

QString TKVNMapServices::UserFile()
{
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/map-services.ini");
}

TKVNMapServices TKVNMapServices::Current()
{
  std::lock_guard lock(CurrentLock());
  return CurrentServices();
}

void TKVNMapServices::SetCurrent(const TKVNMapServices& aValue)
{
  std::lock_guard lock(CurrentLock());
  CurrentServices() = aValue;
}

QString TKVNMapServices::BaseAddress(const QString& aHost)
{
  QString host = aHost.trimmed();
  while (host.endsWith(QLatin1Char('/'))) host.chop(1);
  const qsizetype scheme = host.indexOf(QLatin1String("://"));
  if (scheme < 0) return QStringLiteral("https://") + host;
  const QString rest = host.mid(scheme + 3);
  const QUrl url(host);
  if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 && IsLoopback(url.host()))
    return QStringLiteral("http://") + rest;
  return QStringLiteral("https://") + rest;
}

QString TKVNMapServices::Redacted(const QString& aText, const QString& aKey)
{
  static const QRegularExpression keyItem(QStringLiteral("([?&]key=)[^&#\\s]*"),
                                          QRegularExpression::CaseInsensitiveOption);
  QString r = aText;
  // Replacing an empty text would insert the stars between all characters.
  if (!aKey.isEmpty()) {
    r.replace(aKey, QStringLiteral("***"));
    r.replace(QString::fromLatin1(QUrl::toPercentEncoding(aKey)), QStringLiteral("***"));
  }
  // Catches keys other than aKey too: "?key=abc&x=1" becomes "?key=***&x=1".
  r.replace(keyItem, QStringLiteral("\\1***"));
  return r;
}
