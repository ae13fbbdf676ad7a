#include "component/map_composer.h"

#include "document/base_label.h"
#include "document/map_services.h"
#include "document/mapping.h"
#include "foundation/errors.h"
#include "foundation/file_io.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QStandardPaths>
#include <QUrl>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>

#ifndef OSTRELLE_VERSION
#define OSTRELLE_VERSION "0.1"
#endif

namespace {

std::atomic<int> gMapTransferTimeout{30000};

std::mutex& MapCacheLock()
{
  static std::mutex lock;
  return lock;
}

QString& MapCacheSetting()
{
  static QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map-tiles");
  return folder;
}

// A cached tile is trusted this long; tile servers ask for at least a week.
constexpr qint64 kMapCacheSeconds = 7 * 24 * 3600;

// The cache file of a tile address, named by a hash of the address with the
// key taken out, so neither the key nor the address is on the disk.
QString MapCacheFile(const QString& aShownUrl)
{
  const QString folder = kvnmap::TileCacheFolder();
  if (folder.isEmpty()) return {};
  const QByteArray hash = QCryptographicHash::hash(aShownUrl.toUtf8(), QCryptographicHash::Sha256).toHex();
  return QString::fromStdString((std::filesystem::path(folder.toStdString()) / (hash.toStdString() + ".tile")).string());
}

QByteArray MapCachedTile(const QString& aFile)
{
  if (aFile.isEmpty()) return {};
  const QFileInfo info(aFile);
  if (!info.exists() || info.lastModified().secsTo(QDateTime::currentDateTime()) > kMapCacheSeconds) return {};
  QFile f(aFile);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void MapCacheTile(const QString& aFile, const QByteArray& aBytes)
{
  if (aFile.isEmpty()) return;
  // A cache that cannot be written only costs a download next time.
  try {
    QDir().mkpath(QFileInfo(aFile).absolutePath());
    WriteFileSafely(aFile, aBytes);
  } catch (const EZORError&) {
  }
}

// "N40.416800" / "W3.703800": the sign kept as a hemisphere letter.
QString MapHemisphere(double aValue, char aPositive, char aNegative)
{
  return QString::asprintf("%c%.6f", aValue < 0 ? aNegative : aPositive, std::abs(aValue));
}

}  // namespace

namespace kvnmap {

QString UserAgent() { return QStringLiteral("Ostrelle/" OSTRELLE_VERSION); }

QNetworkRequest MakeRequest(const QUrl& aUrl)
{
  QNetworkRequest request(aUrl);
  request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
  request.setTransferTimeout(TransferTimeout());
  return request;
}

int TransferTimeout() { return gMapTransferTimeout.load(); }
void SetTransferTimeout(int aMilliseconds) { gMapTransferTimeout.store(aMilliseconds); }

QString TileCacheFolder()
{
  std::lock_guard lock(MapCacheLock());
  return MapCacheSetting();
}

void SetTileCacheFolder(const QString& aFolder)
{
  std::lock_guard lock(MapCacheLock());
  MapCacheSetting() = aFolder;
}

QString MapPictureFile(const QString& aFolder, double aLat, double aLon, std::int32_t aZoom)
{
  const QString folder = aFolder.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/maps")
                             : aFolder;
  const QString stem = QStringLiteral("map_") + MapHemisphere(aLat, 'N', 'S') + QLatin1Char('_') +
                       MapHemisphere(aLon, 'E', 'W') + QStringLiteral("_z") + QString::number(aZoom);
  const std::filesystem::path dir(folder.toStdString());
  for (int n = 1;; ++n) {
    const QString name = n == 1 ? stem + QStringLiteral(".png") : stem + QStringLiteral("-%1.png").arg(n);
    const std::filesystem::path file = dir / name.toStdString();
    if (!std::filesystem::exists(file)) return QString::fromStdString(file.string());
  }
}

}  // namespace kvnmap

TKVNMapComposer::TKVNMapComposer(TKVNBaseLabel& aDoc) : fDoc(&aDoc) {}

TKVNMapComposer::~TKVNMapComposer()
{
  if (fReply != nullptr) {
    QObject::disconnect(fReply, nullptr, &fContext, nullptr);
    fReply->abort();
    fReply->deleteLater();
    fReply = nullptr;
  }
  delete fNet;
}

QString TKVNMapComposer::Shown(const QString& aText) const { return TKVNMapServices::Redacted(aText, fKey); }

void TKVNMapComposer::Start(std::int32_t aWidth, std::int32_t aHeight, TDone aDone)
{
  TKVNMapping& map = *fDoc->Mapping();
  fTiles.clear();
  for (std::int32_t q = 0; q < map.NumTiles(); ++q) {
    const TZORTileInfo t = map.GetTile(q);
    fTiles.push_back({t.URL, t.X, t.Y});
  }
  fKey = map.MapApi();
  fNext = 0;
  fDone = std::move(aDone);
  fBusy = true;
  if (aWidth <= 0 || aHeight <= 0) {
    Fail(QStringLiteral("A map picture needs a width and a height; this one is %1 x %2 pixels.").arg(aWidth).arg(aHeight));
    return;
  }
  fPicture = QImage(aWidth, aHeight, QImage::Format_ARGB32);
  if (fPicture.isNull()) {
    Fail(QStringLiteral("Not enough memory for a map picture of %1 x %2 pixels.").arg(aWidth).arg(aHeight));
    return;
  }
  fPicture.fill(0xFFFFFFFFu);
  Next();
}

void TKVNMapComposer::Next()
{
  while (fNext < fTiles.size() && fTiles[fNext].URL.isEmpty()) ++fNext;
  if (fNext >= fTiles.size()) {
    Finish();
    return;
  }
  const TTile& tile = fTiles[fNext];
  const QString cacheFile = MapCacheFile(Shown(tile.URL));
  const QByteArray cached = MapCachedTile(cacheFile);
  if (!cached.isEmpty()) {
    QString error;
    if (DrawTile(cached, tile, error)) {
      ++fNext;
      Next();
      return;
    }
  }
  if (fNet == nullptr) fNet = new QNetworkAccessManager;
  fReply = fNet->get(kvnmap::MakeRequest(QUrl(tile.URL)));
  QNetworkReply* reply = fReply;
  QObject::connect(reply, &QNetworkReply::finished, &fContext, [this, reply] { TileArrived(reply); });
}

void TKVNMapComposer::TileArrived(QNetworkReply* aReply)
{
  fReply = nullptr;
  aReply->deleteLater();
  const TTile tile = fTiles[fNext];
  const int q = static_cast<int>(fNext);
  const QString url = Shown(tile.URL);
  const auto failTile = [&](const QString& aWhy) {
    Fail(QStringLiteral("Error on tile %1: %2 - URL: %3").arg(q).arg(Shown(aWhy), url));
  };
  const int status = aReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (aReply->error() == QNetworkReply::OperationCanceledError || aReply->error() == QNetworkReply::TimeoutError) {
    failTile(QStringLiteral("the server did not answer within %1 s").arg(kvnmap::TransferTimeout() / 1000.0));
    return;
  }
  if (status == 0) {
    failTile(aReply->errorString());
    return;
  }
  if (status != 200) {
    failTile(QStringLiteral("Error HTTP %1 to load tile %2: %3").arg(status).arg(q).arg(url));
    return;
  }
  const QString type = aReply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
  const QByteArray body = aReply->readAll();
  if (type.contains(QLatin1String("xml"))) {
    failTile(QStringLiteral("Error WMS: ") + QString::fromUtf8(body.left(2000)));
    return;
  }
  if (!type.contains(QLatin1String("image/"))) {
    failTile(QStringLiteral("Content-Type not expected: ") + type);
    return;
  }
  QString error;
  if (!DrawTile(body, tile, error)) {
    failTile(QStringLiteral("Error loading image: ") + error);
    return;
  }
  MapCacheTile(MapCacheFile(url), body);
  ++fNext;
  Next();
}

bool TKVNMapComposer::DrawTile(const QByteArray& aBytes, const TTile& aTile, QString& aError)
{
  const QImage tile = QImage::fromData(aBytes);
  if (tile.isNull()) {
    aError = QStringLiteral("the answer is no picture this program can read");
    return false;
  }
  QPainter painter(&fPicture);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(QRect(aTile.X, aTile.Y, tile.width(), tile.height()), tile);
  return true;
}

void TKVNMapComposer::Finish()
{
  TKVNMapping& map = *fDoc->Mapping();
  const std::int32_t w = fPicture.width(), h = fPicture.height();
  if (map.ShowCenter()) {
    QPainter painter(&fPicture);
    painter.setPen(QPen(QColor(0xFF, 0x00, 0x00), 1));
    painter.drawLine(w / 2 - 10, h / 2, w / 2 + 10, h / 2);
    painter.drawLine(w / 2, h / 2 - 10, w / 2, h / 2 + 10);
  }
  const QString file = kvnmap::MapPictureFile(fDoc->ImageFolder(), map.Latitude(), map.Longitude(), map.Zoom());
  try {
    QDir().mkpath(QFileInfo(file).absolutePath());
    WriteFileSafely(file, [this](QIODevice& aDevice) {
      if (!fPicture.save(&aDevice, "PNG")) throw EInOutError(QStringLiteral("the PNG encoder failed"));
    });
  } catch (const EZORError& e) {
    Fail(QStringLiteral("Error saving image: ") + e.Message());
    return;
  }
  map.SetFileName(file);
  fBusy = false;
  TDone done = std::move(fDone);
  fDone = nullptr;
  try {
    fDoc->ApplyGMLMap();
  } catch (const EZORError& e) {
    map.SetLoading(false);
    if (done) done(QStringLiteral("The map picture could not be placed: ") + e.Message());
    return;
  }
  if (done) done(QString());
  map.SetLoading(false);
}

void TKVNMapComposer::Fail(const QString& aMessage)
{
  fBusy = false;
  fReply = nullptr;
  TDone done = std::move(fDone);
  fDone = nullptr;
  QString message = aMessage;
  // Runs from the network's events: nothing may escape into the event loop.
  try {
    fDoc->CancelGMLMap();
  } catch (const EZORError& e) {
    fDoc->Mapping()->SetLoading(false);
    message += QStringLiteral("\n") + e.Message();
  }
  if (done) done(Shown(message));
}
