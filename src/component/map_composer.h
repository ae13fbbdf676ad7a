#pragma once
// Map pictures composed from tiles. The document's mapping plans the tiles
// around a centre (TKVNMapping::LoadMap); the composer fetches them one after
// the other over HTTP, asynchronously on the thread that owns the document,
// so the window never waits for a server. Each tile is checked (status 200,
// an image type, no XML error answer), decoded and drawn at its place; then
// the centre cross, then the picture is written as PNG into the document's
// image folder (resolved as the document resolves it) and the pending map
// request of a geodata import is completed. Any failure stops the
// composition, cancels the pending request and is reported with one message,
// which counts the tiles that failed and those not fetched, says why, and
// whose addresses never show the service key.
//
// A tile transfer never runs on for ever nor fills the memory: it fails when
// the server is silent for TransferTimeout, when the whole tile has not come
// within TileDeadline (a server that drips a byte now and then), and as soon
// as its announced or received size passes MaxTileBytes.
//
// An answer of status 200 still fails its tile on any network error of the
// transfer and when fewer bytes came than it announced. An answer that
// announces no length ends when the connection closes, so a cut is seen only
// in the picture itself: a JPEG, PNG or GIF that stops before its end mark
// fails its tile too (TileCutShort), where the decoders would draw the part
// that came and fill the rest grey.
//
// Tiles that came in whole are kept for a week in a disk cache in the user's
// cache folder, so that composing the same area again asks the server for
// nothing. A cached tile passes the same checks before it is drawn; one that
// fails them (a cut tile kept by an older version) is fetched again.

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;
class TKVNBaseLabel;

namespace kvnmap {

// The largest picture composed, in pixels, and the most tiles one picture
// may ask for: what a label of about a metre at 96 dpi needs. Tile servers
// forbid bulk downloads.
constexpr std::int64_t kMaxPixels = 4096LL * 4096LL;
constexpr std::int32_t kMaxTiles = 400;

// "Ostrelle/<version>": how the program names itself to map servers.
QString UserAgent();
// A GET request for aUrl with the User-Agent and the transfer time-out.
QNetworkRequest MakeRequest(const QUrl& aUrl);
// The longest silence of one transfer, in milliseconds (30 s unless set).
int TransferTimeout();
void SetTransferTimeout(int aMilliseconds);
// The time one tile may take from request to last byte, in milliseconds
// (60 s unless set).
int TileDeadline();
void SetTileDeadline(int aMilliseconds);
// The most bytes one tile answer may have (16 MiB unless set): real tiles
// are a few hundred kilobytes at most.
std::int64_t MaxTileBytes();
void SetMaxTileBytes(std::int64_t aBytes);
// The tile cache folder: "map-tiles" in the user's cache folder unless set;
// an empty folder turns the cache off.
QString TileCacheFolder();
void SetTileCacheFolder(const QString& aFolder);

// Why the picture in aBytes is cut short, or an empty text. A JPEG must
// reach its end-of-image marker, a PNG its IEND chunk, and a GIF must hold a
// whole image and stop between its blocks. Each is found by walking the
// picture's own structure, so that an end mark inside an embedded thumbnail
// or bytes after the end do not mislead it. A picture of another format, or
// one too damaged to walk, is left to its decoder.
QString TileCutShort(const QByteArray& aBytes);

// The picture file for a map centred on aLat, aLon at aZoom in aFolder (the
// user's map folder when empty): "map_N40.416800_W3.703800_z15.png", with
// "-2", "-3" … added before the extension while a file of that name exists,
// so that no picture is ever replaced.
QString MapPictureFile(const QString& aFolder, double aLat, double aLon, std::int32_t aZoom);

}  // namespace kvnmap

class TKVNMapComposer {
public:
  // Called once at the end on the document's thread: an empty text when the
  // picture was saved (its name is in the mapping's FileName), else why not.
  using TDone = std::function<void(const QString& aError)>;

  explicit TKVNMapComposer(TKVNBaseLabel& aDoc);
  // A composition still running is abandoned: no picture, no call.
  ~TKVNMapComposer();
  TKVNMapComposer(const TKVNMapComposer&) = delete;
  TKVNMapComposer& operator=(const TKVNMapComposer&) = delete;

  // Takes the tile plan of the mapping's last LoadMap and starts fetching;
  // returns at once. aDone is called when the picture is saved (after the
  // document's ApplyGMLMap) or the composition failed (after CancelGMLMap).
  void Start(std::int32_t aWidth, std::int32_t aHeight, TDone aDone);
  bool Busy() const { return fReply != nullptr || fBusy; }

private:
  struct TTile {
    QString URL;
    std::int32_t X = 0, Y = 0;
  };
  void Next();
  void TileArrived(QNetworkReply* aReply);
  // An answer's size, announced (aAnnounced) or received so far, checked
  // against the cap: over it, the transfer is stopped and the tile fails.
  bool CheckTileSize(std::int64_t aBytes, bool aAnnounced);
  // Moves what has arrived of the current tile into fBody and checks its
  // size; false when the tile failed.
  bool TakeBytes(QNetworkReply* aReply);
  // Ends the running transfer without its finished signal.
  void DropReply();
  // Draws one tile's bytes; false with aError set, saying why, when they are
  // a picture cut short or no picture.
  bool DrawTile(const QByteArray& aBytes, const TTile& aTile, QString& aError);
  void Finish();
  // The current tile failed for aWhy: one message for the composition.
  void FailTile(const QString& aWhy);
  void Fail(const QString& aMessage);
  QString Shown(const QString& aText) const;

  TKVNBaseLabel* fDoc;
  QObject fContext;  // ends the reply connections with the composer
  QNetworkAccessManager* fNet = nullptr;
  QNetworkReply* fReply = nullptr;
  QByteArray fBody;  // what has come of the current tile, never past the cap
  // The current transfer's bytes so far and its announced length (-1: none
  // announced), as the reply counts them.
  std::int64_t fArrived = 0, fAnnounced = -1;
  QTimer fDeadline;  // the whole transfer of the current tile
  bool fBusy = false;
  std::vector<TTile> fTiles;
  std::size_t fNext = 0;
  QImage fPicture;
  QString fKey;
  TDone fDone;
};
