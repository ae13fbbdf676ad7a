#include "component/map_composer.h"

#include "document/base_label.h"
#include "document/map_services.h"
#include "document/mapping.h"
#include "foundation/errors.h"
#include "foundation/file_io.h"
#include "render/picture_reader.h"

#include <QBuffer>
#include <QByteArrayView>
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
#include <QtEndian>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <utility>

#ifndef OSTRELLE_VERSION
#define OSTRELLE_VERSION "0.1"
#endif

namespace {

std::atomic<int> gMapTransferTimeout{30000};
std::atomic<int> gMapTileDeadline{60000};
std::atomic<std::int64_t> gMapMaxTileBytes{16LL * 1024 * 1024};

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
  if (!info.exists() || info.size() > kvnmap::MaxTileBytes() ||
      info.lastModified().secsTo(QDateTime::currentDateTime()) > kMapCacheSeconds)
    return {};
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

// How far a picture's own structure reaches: to its end mark, cut off before
// it, or not known (a structure this walk does not follow).
enum class TPictureEnd { Whole, Cut, Unknown };

std::uint8_t PictureByte(const QByteArray& aBytes, qsizetype aAt) { return static_cast<std::uint8_t>(aBytes[aAt]); }

// A JPEG is a chain of segments, each a marker (0xFF and a code) and a
// length, but for the markers that stand alone. After a start of scan come
// entropy-coded bytes up to the next marker: there 0xFF is followed by 0x00
// (a stuffed byte) or by a restart marker, and 0xFF may repeat as fill before
// a marker. Stray bytes between segments are passed over, as decoders do.
TPictureEnd JpegEnd(const QByteArray& aBytes)
{
  const qsizetype size = aBytes.size();
  qsizetype at = 2;
  for (;;) {
    while (at + 1 < size) {
      if (PictureByte(aBytes, at) == 0xFF) {
        const std::uint8_t code = PictureByte(aBytes, at + 1);
        if (code != 0x00 && code != 0xFF && (code < 0xD0 || code > 0xD7)) break;
      }
      ++at;
    }
    if (at + 1 >= size) return TPictureEnd::Cut;
    const std::uint8_t code = PictureByte(aBytes, at + 1);
    if (code == 0xD9) return TPictureEnd::Whole;
    at += 2;
    if (code == 0x01 || code == 0xD8) continue;
    if (at + 2 > size) return TPictureEnd::Cut;
    const qsizetype length = (PictureByte(aBytes, at) << 8) | PictureByte(aBytes, at + 1);
    if (length < 2) return TPictureEnd::Unknown;
    at += length;
  }
}

// A PNG is its signature and a chain of chunks (length, type, data, CRC), of
// which IEND is the last.
TPictureEnd PngEnd(const QByteArray& aBytes)
{
  const qsizetype size = aBytes.size();
  qsizetype at = 8;
  for (;;) {
    if (at + 8 > size) return TPictureEnd::Cut;
    const qsizetype length = qFromBigEndian<quint32>(aBytes.constData() + at);
    if (length > 0x7FFFFFFF) return TPictureEnd::Unknown;
    const bool last = QByteArrayView(aBytes).sliced(at + 4, 4) == "IEND";
    at += 12 + length;
    if (at > size) return TPictureEnd::Cut;
    if (last) return TPictureEnd::Whole;
  }
}

// A GIF is its signature, the screen descriptor and an optional colour
// table, then extensions and images, each ending in an empty data
// sub-block, then the trailer byte 0x3B. Some encoders leave the trailer
// out, and decoders draw such a picture whole: a GIF that stops between
// blocks after a whole image is whole.
TPictureEnd GifEnd(const QByteArray& aBytes)
{
  const qsizetype size = aBytes.size();
  qsizetype at = 13;
  if (at > size) return TPictureEnd::Cut;
  const auto colourTable = [&at](std::uint8_t aFlags) {
    if (aFlags & 0x80) at += qsizetype(3) << ((aFlags & 7) + 1);
  };
  const auto subBlocks = [&] {
    while (at < size) {
      const std::uint8_t length = PictureByte(aBytes, at++);
      if (length == 0) return true;
      at += length;
    }
    return false;
  };
  colourTable(PictureByte(aBytes, 10));
  bool image = false;
  for (;;) {
    if (at >= size) return image ? TPictureEnd::Whole : TPictureEnd::Cut;
    switch (PictureByte(aBytes, at++)) {
      case 0x3B:
        return TPictureEnd::Whole;
      case 0x21:  // an extension: its label, then its data
        ++at;
        if (!subBlocks()) return TPictureEnd::Cut;
        break;
      case 0x2C: {  // an image: its descriptor, colour table, code size, data
        if (at + 9 > size) return TPictureEnd::Cut;
        const std::uint8_t flags = PictureByte(aBytes, at + 8);
        at += 9;
        colourTable(flags);
        ++at;
        if (!subBlocks()) return TPictureEnd::Cut;
        image = true;
        break;
      }
      default:
        return TPictureEnd::Unknown;
    }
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
int TileDeadline() { return gMapTileDeadline.load(); }
void SetTileDeadline(int aMilliseconds) { gMapTileDeadline.store(aMilliseconds); }
std::int64_t MaxTileBytes() { return gMapMaxTileBytes.load(); }
void SetMaxTileBytes(std::int64_t aBytes) { gMapMaxTileBytes.store(aBytes); }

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

QString TileCutShort(const QByteArray& aBytes)
{
  static const struct {
    QByteArrayView Signature;
    const char* Format;
    const char* Missing;
    TPictureEnd (*End)(const QByteArray&);
  } formats[] = {{"\xFF\xD8\xFF", "JPEG", "without its end-of-image marker", JpegEnd},
                 {"\x89PNG\r\n\x1A\n", "PNG", "without its IEND chunk", PngEnd},
                 {"GIF8", "GIF", "before the end of its image", GifEnd}};
  for (const auto& f : formats) {
    if (!QByteArrayView(aBytes).startsWith(f.Signature)) continue;
    if (f.End(aBytes) != TPictureEnd::Cut) return {};
    return QStringLiteral("the tile was cut short: its %1 picture stops after %2 bytes, %3")
        .arg(QLatin1String(f.Format))
        .arg(aBytes.size())
        .arg(QLatin1String(f.Missing));
  }
  return {};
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

TKVNMapComposer::TKVNMapComposer(TKVNBaseLabel& aDoc) : fDoc(&aDoc)
{
  fDeadline.setSingleShot(true);
  QObject::connect(&fDeadline, &QTimer::timeout, &fContext, [this] {
    if (fReply == nullptr) return;
    DropReply();
    FailTile(QStringLiteral("the server did not send the whole tile within %1 s").arg(kvnmap::TileDeadline() / 1000.0));
  });
}

TKVNMapComposer::~TKVNMapComposer()
{
  DropReply();
  delete fNet;
}

void TKVNMapComposer::DropReply()
{
  fDeadline.stop();
  fBody.clear();
  if (fReply == nullptr) return;
  QNetworkReply* reply = fReply;
  fReply = nullptr;
  // abort() raises finished at once: nothing may answer it any more.
  QObject::disconnect(reply, nullptr, &fContext, nullptr);
  reply->abort();
  reply->deleteLater();
}

bool TKVNMapComposer::TakeBytes(QNetworkReply* aReply)
{
  // Read no more than one byte past the cap: that byte is enough to refuse.
  const std::int64_t room = kvnmap::MaxTileBytes() + 1 - fBody.size();
  if (room > 0) fBody += aReply->read(room);
  return CheckTileSize(fBody.size(), false);
}

bool TKVNMapComposer::CheckTileSize(std::int64_t aBytes, bool aAnnounced)
{
  const std::int64_t cap = kvnmap::MaxTileBytes();
  if (aBytes <= cap) return true;
  DropReply();
  FailTile(aAnnounced
               ? QStringLiteral("the server announces a tile of %1 bytes; a map tile may have at most %2 bytes")
                     .arg(aBytes)
                     .arg(cap)
               : QStringLiteral("the tile passed %1 bytes, the most a map tile may have").arg(cap));
  return false;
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
  // A cached tile that is no picture or is cut short (kept by an older
  // version that took it for whole) is fetched again, and replaced once it
  // comes whole.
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
  // The size is checked once the headers tell it and again as bytes come
  // in (a chunked answer tells none). The bytes are taken out of the reply
  // as they arrive, so the reply never holds more than one read and the
  // tile is never held past the cap.
  fBody.clear();
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &fContext, [this, reply] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) CheckTileSize(length.toLongLong(), true);
  });
  QObject::connect(reply, &QNetworkReply::readyRead, &fContext, [this, reply] { TakeBytes(reply); });
  fArrived = 0;
  fAnnounced = -1;
  QObject::connect(reply, &QNetworkReply::downloadProgress, &fContext, [this](qint64 aArrived, qint64 aTotal) {
    fArrived = aArrived;
    fAnnounced = aTotal;
  });
  fDeadline.start(kvnmap::TileDeadline());
}

void TKVNMapComposer::TileArrived(QNetworkReply* aReply)
{
  fDeadline.stop();
  fReply = nullptr;
  aReply->deleteLater();
  const TTile tile = fTiles[fNext];
  const int q = static_cast<int>(fNext);
  const QString url = Shown(tile.URL);
  const int status = aReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (aReply->error() == QNetworkReply::OperationCanceledError || aReply->error() == QNetworkReply::TimeoutError) {
    FailTile(QStringLiteral("the server did not answer within %1 s").arg(kvnmap::TransferTimeout() / 1000.0));
    return;
  }
  if (status == 0) {
    FailTile(aReply->errorString());
    return;
  }
  if (status != 200) {
    FailTile(QStringLiteral("Error HTTP %1 to load tile %2: %3").arg(status).arg(q).arg(url));
    return;
  }
  const QString type = aReply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
  if (!TakeBytes(aReply)) return;
  // A connection that closes early leaves the status at 200, and a picture
  // cut short still decodes (grey below the cut): such a tile is neither
  // drawn nor cached. The counts are the transfer's own, as the reply
  // reports them, so that a compressed answer compares like with like.
  if (fAnnounced >= 0 && fArrived < fAnnounced) {
    FailTile(QStringLiteral("the connection closed after %1 of the %2 bytes the server announced")
                 .arg(fArrived)
                 .arg(fAnnounced));
    return;
  }
  if (aReply->error() != QNetworkReply::NoError) {
    FailTile(aReply->errorString());
    return;
  }
  const QByteArray body = std::exchange(fBody, QByteArray());
  if (type.contains(QLatin1String("xml"))) {
    FailTile(QStringLiteral("Error WMS: ") + QString::fromUtf8(body.left(2000)));
    return;
  }
  if (!type.contains(QLatin1String("image/"))) {
    FailTile(QStringLiteral("Content-Type not expected: ") + type);
    return;
  }
  QString error;
  if (!DrawTile(body, tile, error)) {
    FailTile(error);
    return;
  }
  MapCacheTile(MapCacheFile(url), body);
  ++fNext;
  Next();
}

bool TKVNMapComposer::DrawTile(const QByteArray& aBytes, const TTile& aTile, QString& aError)
{
  // A cut picture decodes all the same, grey from the cut on.
  aError = kvnmap::TileCutShort(aBytes);
  if (!aError.isEmpty()) return false;
  const QImage tile = DecodePicture(aBytes).Image;
  if (tile.isNull()) {
    aError = QStringLiteral("Error loading image: the answer is no picture this program can read");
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
  // Where the document reads its images: a relative folder is resolved as
  // the document resolves it, so the picture is placed where it lies and
  // never copied from somewhere else.
  const QString file =
      kvnmap::MapPictureFile(fDoc->GetAbsoluteImagePath(), map.Latitude(), map.Longitude(), map.Zoom());
  try {
    QDir().mkpath(QFileInfo(file).absolutePath());
    WriteFileSafely(file, [this](QIODevice& aDevice) {
      if (!fPicture.save(&aDevice, "PNG")) throw EInOutError(QStringLiteral("the PNG encoder failed"));
    });
  } catch (const EZORError& e) {
    Fail(QStringLiteral("Error saving image: ") + e.Message());
    return;
  }
  const QString previous = map.FileName();
  map.SetFileName(file);
  fBusy = false;
  TDone done = std::move(fDone);
  fDone = nullptr;
  try {
    fDoc->ApplyGMLMap();
  } catch (const EZORError& e) {
    // A picture that was not placed is nobody's: it does not stay behind.
    QFile::remove(file);
    map.SetFileName(previous);
    map.SetLoading(false);
    if (done) done(QStringLiteral("The map picture could not be placed: ") + e.Message());
    return;
  }
  if (done) done(QString());
  map.SetLoading(false);
}

void TKVNMapComposer::FailTile(const QString& aWhy)
{
  // The tiles are fetched in turn and the first failure ends the
  // composition: the message counts it among the tiles to fetch and the
  // ones left after it.
  std::size_t total = 0, before = 0;
  for (std::size_t i = 0; i < fTiles.size(); ++i) {
    if (fTiles[i].URL.isEmpty()) continue;
    ++total;
    if (i < fNext) ++before;
  }
  const std::size_t after = total - before - 1;
  QString summary = total == 1 ? QStringLiteral("The map could not be composed: its one tile failed.")
                               : QStringLiteral("The map could not be composed: 1 of its %1 tiles failed").arg(total);
  if (after == 1)
    summary += QStringLiteral("; the one after it was not fetched.");
  else if (after > 1)
    summary += QStringLiteral("; the %1 after it were not fetched.").arg(after);
  else if (total > 1)
    summary += QLatin1Char('.');
  Fail(summary + QLatin1Char('\n') +
       QStringLiteral("Error on tile %1: %2 - URL: %3").arg(fNext).arg(Shown(aWhy), Shown(fTiles[fNext].URL)));
}

void TKVNMapComposer::Fail(const QString& aMessage)
{
  fBusy = false;
  DropReply();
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
