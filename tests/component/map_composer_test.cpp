// Map pictures composed from tiles served by a loopback server of our own
// (in this process, on a thread of its own): the pixels on both sides of the
// tile seams, the centre cross, the picture names and folder, the caps, the
// tile cache, and every kind of bad answer (404, an XML error, a foreign
// type, bytes that are no picture, a server that never answers, drips, or
// sends far more than a tile) failing with one message, the document
// unchanged and the service key nowhere in what is shown. Then the map
// dialog used as a user would, and the two places that open it.

#include "component/korvane.h"
#include "component/layers_dialog.h"
#include "component/map_composer.h"
#include "component/map_dialog.h"
#include "component/support/saved_bytes.h"
#include "component/support/tile_server.h"
#include "document/base_item.h"
#include "document/layer.h"
#include "document/map_services.h"
#include "document/mapping.h"
#include "document/measure.h"
#include "foundation/errors.h"
#include "support/png_pixels.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QHostAddress>
#include <QImageWriter>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <utility>

namespace {

const QString kMapKey = QStringLiteral("SECRET-key_0123456789abcdefghijklmnopqrs");

// How long a test waits for a composition, an answer or a dialog, and the
// limits of a transfer that is not itself under test: minutes, far beyond
// what the loopback server and the composer take on a busy machine, so that
// load only makes a test slower and no answer is cut off by the clock.
constexpr int kMapCeilingMs = 3 * 60 * 1000;

// Runs the event loop until aDone or kMapCeilingMs have passed.
bool MapWaitFor(const std::function<bool()>& aDone)
{
  QElapsedTimer t;
  t.start();
  while (!aDone() && t.elapsed() < kMapCeilingMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return aDone();
}

class TMapLabel : public TKorvaneFMX {
public:
  QStringList Messages;
  std::function<int(QDialog&)> Answer;
  // Image items cannot be made: placing a map picture as one fails.
  bool NoImages = false;

  TKVNBaseItem* CreateItemOfType(TZORItemType aType, const TKVNItemMake& aMake = {}) override
  {
    if (NoImages && aType == TZORItemType::itImage) throw EInOutError(QStringLiteral("no image items here"));
    return TKorvaneFMX::CreateItemOfType(aType, aMake);
  }

protected:
  void ShowMessage(const QString& aText) override { Messages << aText; }
  int RunModal(QDialog& aDialog) override { return Answer ? Answer(aDialog) : QDialog::Rejected; }
};

// The tiles of the mapping's last plan that are fetched.
int MapTilesToFetch(TKorvaneFMX& aDoc)
{
  int n = 0;
  for (std::int32_t q = 0; q < aDoc.Mapping()->NumTiles(); ++q)
    if (!aDoc.Mapping()->GetTile(q).URL.isEmpty()) ++n;
  return n;
}

// The first line of a failed composition's message: the count of tiles.
QString MapCountLine(int aTiles)
{
  return QStringLiteral("The map could not be composed: 1 of its %1 tiles failed; the %2 after it were not fetched.")
      .arg(aTiles)
      .arg(aTiles - 1);
}

class MapComposerTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(fServer.Running()) << "no loopback port for the tile server";
    ResetSettings(kMapCeilingMs, kMapCeilingMs);
    UseMode(QStringLiteral("ok"));
  }
  void TearDown() override
  {
    TKVNMapServices::SetCurrent(TKVNMapServices());
    ResetSettings(fTransferTimeout, fTileDeadline);
  }
  // No cache, the default size cap, and the given limits of a transfer.
  static void ResetSettings(int aTransferTimeout, int aTileDeadline)
  {
    kvnmap::SetTileCacheFolder(QString());
    kvnmap::SetTransferTimeout(aTransferTimeout);
    kvnmap::SetTileDeadline(aTileDeadline);
    kvnmap::SetMaxTileBytes(16LL * 1024 * 1024);
  }
  // Every map host, Google's too, answers as aMode; the user has a key.
  void UseMode(const QString& aMode)
  {
    TKVNMapServices s;
    s.OpenStreetMap = s.Google = s.Nominatim = s.GoogleGeocode = fServer.Base(aMode);
    s.ApiKey = kMapKey;
    TKVNMapServices::SetCurrent(s);
  }
  // A document whose map pictures go to the temporary folder.
  std::unique_ptr<TMapLabel> NewDoc()
  {
    auto doc = std::make_unique<TMapLabel>();
    doc->SetImageFolder(fFolder.path());
    doc->Mapping()->SetMapApi(kMapKey);
    doc->Mapping()->SetShowCenter(false);
    doc->SetOnComposeImage([this](void*) { ++fComposed; });
    doc->SetOnComposeFailed([this](const QString& aMessage) { fFailures << aMessage; });
    return doc;
  }
  bool Compose(TMapLabel& aDoc, const QString& aLat, const QString& aLon, int aZoom, int aW, int aH)
  {
    const int before = fComposed + static_cast<int>(fFailures.size());
    aDoc.ComposeImage(aLat, aLon, aZoom, aW, aH);
    return MapWaitFor([&] { return fComposed + fFailures.size() > before; });
  }

  // Two compositions whose first tile the server answers as aMode: each
  // fails on that tile for aWhy, is neither placed nor cached, and asks the
  // server again.
  void ExpectFailsEveryTimeAndNothingCached(const QString& aMode, const QString& aWhy, const QString& aCache)
  {
    UseMode(aMode);
    fFailures.clear();
    fComposed = 0;
    auto doc = NewDoc();
    const QStringList pictures = QDir(fFolder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    qsizetype asked = 0;
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(Compose(*doc, QStringLiteral("0"), QStringLiteral("0"), 2, 300, 300));
      EXPECT_EQ(fComposed, 0);
      ASSERT_EQ(doc->Messages.size(), round);
      const QString shown = doc->Messages.last();
      EXPECT_EQ(shown.section(QLatin1Char('\n'), 0, 0).toStdString(),
                MapCountLine(MapTilesToFetch(*doc)).toStdString());
      EXPECT_TRUE(shown.section(QLatin1Char('\n'), 1).startsWith(QStringLiteral("Error on tile 0: ") + aWhy +
                                                                 QStringLiteral(" - URL: ")))
          << shown.toStdString();
      EXPECT_FALSE(doc->Mapping()->Loading());
      EXPECT_TRUE(QDir(aCache).entryList(QDir::Files).isEmpty());
      EXPECT_EQ(QDir(fFolder.path()).entryList({QStringLiteral("*.png")}, QDir::Files), pictures);
      const qsizetype now = fServer.Requests().filter(aMode + QLatin1Char('/')).size();
      EXPECT_GT(now, asked);
      asked = now;
    }
  }

  // The program's own limits, put back after each test.
  const int fTransferTimeout = kvnmap::TransferTimeout();
  const int fTileDeadline = kvnmap::TileDeadline();
  TTileServer fServer;
  QTemporaryDir fFolder;
  int fComposed = 0;
  QStringList fFailures;
};

// Zoom 2 around (0, 0): tile (2, 2) has its top-left corner on the picture's
// centre, so the seams of a 512 x 512 picture run along x = 256 and y = 256.
TEST_F(MapComposerTest, TilesMeetAtTheSeamsAndThePictureGoesToThePendingLayer)
{
  auto doc = NewDoc();
  TKVNLayer* layer = doc->GetLayer(1);
  doc->RequestGMLMap(TZORGMLMapTarget::gmtLayerBackground, layer, layer, doc->Units(), doc->Measure()->DrawScale(),
                     0, 0);
  ASSERT_TRUE(Compose(*doc, QStringLiteral("0"), QStringLiteral("0"), 2, 512, 512));
  ASSERT_EQ(fComposed, 1) << fFailures.join(QLatin1Char('\n')).toStdString();
  const QString file = doc->Mapping()->FileName();
  EXPECT_TRUE(file.endsWith(QStringLiteral("map_N0.000000_E0.000000_z2.png"))) << file.toStdString();
  EXPECT_FALSE(doc->Mapping()->Loading());
  EXPECT_FALSE(doc->GMLMapPending());
  // The layer keeps the picture's name; it lives in the image folder.
  EXPECT_EQ(layer->FileImg(), QFileInfo(file).fileName());
  EXPECT_TRUE(layer->Options().Contains(TZOLayerOp::lopMap));

  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const auto png = pngpix::Decode(f.readAll());
  ASSERT_TRUE(png.has_value());
  ASSERT_EQ(png->width, 512);
  ASSERT_EQ(png->height, 512);
  const struct {
    int x, y, tileX, tileY;
  } cases[] = {{255, 100, 1, 1}, {256, 100, 2, 1}, {255, 300, 1, 2}, {256, 300, 2, 2},
               {100, 255, 1, 1}, {100, 256, 1, 2}, {0, 0, 1, 1},     {511, 511, 2, 2}};
  for (const auto& c : cases)
    EXPECT_EQ(png->At(c.x, c.y), TTileServer::TileColor(c.tileX, c.tileY)) << c.x << "," << c.y;
  // Every request named the program.
  for (const QString& line : fServer.Requests()) EXPECT_TRUE(line.contains(QStringLiteral("UA=Ostrelle/")));
}

TEST_F(MapComposerTest, CentreCrossOverTheTiles)
{
  auto doc = NewDoc();
  doc->Mapping()->SetShowCenter(true);
  ASSERT_TRUE(Compose(*doc, QStringLiteral("0"), QStringLiteral("0"), 2, 500, 300));
  ASSERT_EQ(fComposed, 1) << fFailures.join(QLatin1Char('\n')).toStdString();
  QFile f(doc->Mapping()->FileName());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const auto png = pngpix::Decode(f.readAll());
  ASSERT_TRUE(png.has_value());
  constexpr std::uint32_t red = 0xFFFF0000u;
  for (const auto& [x, y] : {std::pair{240, 150}, {260, 150}, {250, 140}, {250, 160}, {250, 150}})
    EXPECT_EQ(png->At(x, y), red) << x << "," << y;
  // Just beyond the ends: the tiles meeting at the centre (tile (2, 2) has
  // its corner there).
  const struct {
    int x, y, tileX, tileY;
  } beyond[] = {{239, 150, 1, 2}, {261, 150, 2, 2}, {250, 139, 2, 1}, {250, 161, 2, 2}};
  for (const auto& b : beyond) EXPECT_EQ(png->At(b.x, b.y), TTileServer::TileColor(b.tileX, b.tileY)) << b.x << "," << b.y;
}

// Every server but the silent one answers at once, and the silence limit
// stays far beyond any wait for them. The silent one holds its answer for
// as long as the connection is open: the short limit set for that row
// always ends its transfer first, however busy the machine.
TEST_F(MapComposerTest, BadAnswersFailCleanlyWithoutTheKey)
{
  const struct {
    const char* Mode;
    const char* Expected;
    int TransferTimeout;
  } cases[] = {{"404", "Error HTTP 404 to load tile 0", kMapCeilingMs},
               {"xml", "Error WMS: <ServiceException>", kMapCeilingMs},
               {"html", "Content-Type not expected: text/html", kMapCeilingMs},
               {"bad", "Error loading image: ", kMapCeilingMs},
               {"slow", "the server did not answer within 0.7 s", 700}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    kvnmap::SetTransferTimeout(c.TransferTimeout);
    UseMode(QLatin1String(c.Mode));
    fFailures.clear();
    fComposed = 0;
    auto doc = NewDoc();
    doc->Mapping()->SetProvider(TZORMapProvider::mpGoogleRoad);
    const QByteArray before = SavedBytes(*doc);
    TKVNLayer* layer = doc->GetLayer(1);
    doc->RequestGMLMap(TZORGMLMapTarget::gmtLayerBackground, layer, layer, doc->Units(),
                       doc->Measure()->DrawScale(), 0, 0);
    ASSERT_TRUE(Compose(*doc, QStringLiteral("40,4168"), QStringLiteral("-3.7038"), 15, 300, 200));
    EXPECT_EQ(fComposed, 0);
    ASSERT_EQ(fFailures.size(), 1);
    ASSERT_EQ(doc->Messages.size(), 1);
    const QString shown = doc->Messages.first();
    EXPECT_EQ(shown.section(QLatin1Char('\n'), 0, 0).toStdString(),
              MapCountLine(MapTilesToFetch(*doc)).toStdString());
    EXPECT_TRUE(shown.section(QLatin1Char('\n'), 1).startsWith(QStringLiteral("Error on tile 0: ")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String(c.Expected))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("key=***"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(kMapKey));
    EXPECT_FALSE(shown.contains(QStringLiteral("SECRET")));
    EXPECT_FALSE(doc->Mapping()->Loading());
    EXPECT_FALSE(doc->GMLMapPending());
    EXPECT_TRUE(layer->FileImg().isEmpty());
    EXPECT_EQ(SavedBytes(*doc), before);
    EXPECT_TRUE(QDir(fFolder.path()).entryList(QDir::Files).isEmpty());
    // The composition stopped at the first bad tile.
    // The composition stops at its first tile. Qt's HTTP layer may send the
    // same GET again when a connection drops before the answer starts; that
    // is still the one tile.
    QStringList asked = fServer.Requests().filter(QLatin1String(c.Mode));
    asked.removeDuplicates();
    EXPECT_EQ(asked.size(), 1) << asked.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(MapComposerTest, RefusalsBeforeAnythingIsFetched)
{
  auto doc = NewDoc();
  try {
    doc->ComposeImage(QStringLiteral("40"), QStringLiteral("3"), 21, 100, 100);
    ADD_FAILURE() << "zoom 21 was taken";
  } catch (const EArgumentOutOfRange& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Zoom must be between 0 and 20. Value: 21"));
  }
  EXPECT_THROW(doc->ComposeImage(QStringLiteral("40"), QStringLiteral("3"), 10, 5000, 5000), EArgumentOutOfRange);
  EXPECT_THROW(doc->ComposeImage(QStringLiteral("north"), QStringLiteral("3"), 10, 100, 100), EZORError);
  EXPECT_FALSE(doc->Mapping()->Loading());
  // A long strip within the pixel cap asks for too many tiles.
  doc->ComposeImage(QStringLiteral("40"), QStringLiteral("3"), 10, 16000, 1000);
  ASSERT_EQ(doc->Messages.size(), 1);
  EXPECT_TRUE(doc->Messages.first().contains(QStringLiteral("tiles"))) << doc->Messages.first().toStdString();
  // A centre out of range.
  doc->ComposeImage(QStringLiteral("95"), QStringLiteral("3"), 10, 100, 100);
  EXPECT_EQ(doc->Messages.size(), 2);
  EXPECT_EQ(fFailures.size(), 2);
  EXPECT_FALSE(doc->Mapping()->Loading());
  QApplication::processEvents();
  EXPECT_TRUE(fServer.Requests().isEmpty());
}

TEST_F(MapComposerTest, PictureNamesKeepTheHemisphereAndNeverReplaceAPicture)
{
  const QString dir = fFolder.path();
  EXPECT_EQ(kvnmap::MapPictureFile(dir, 40.4168, -3.7038, 15), dir + QStringLiteral("/map_N40.416800_W3.703800_z15.png"));
  EXPECT_EQ(kvnmap::MapPictureFile(dir, -33.8688, 151.2093, 12),
            dir + QStringLiteral("/map_S33.868800_E151.209300_z12.png"));
  EXPECT_NE(kvnmap::MapPictureFile(dir, 40.4168, 3.7038, 15), kvnmap::MapPictureFile(dir, 40.4168, -3.7038, 15));
  EXPECT_NE(kvnmap::MapPictureFile(dir, 4.04168, 3.7038, 15), kvnmap::MapPictureFile(dir, 40.4168, 3.7038, 15));
  QFile taken(dir + QStringLiteral("/map_N40.416800_W3.703800_z15.png"));
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.close();
  EXPECT_EQ(kvnmap::MapPictureFile(dir, 40.4168, -3.7038, 15),
            dir + QStringLiteral("/map_N40.416800_W3.703800_z15-2.png"));
  // No image folder: the user's map folder, never a name at the root.
  EXPECT_TRUE(kvnmap::MapPictureFile(QString(), 1, 1, 1).endsWith(QStringLiteral("/maps/map_N1.000000_E1.000000_z1.png")));
}

TEST_F(MapComposerTest, SecondCompositionComesFromTheTileCache)
{
  QTemporaryDir cache;
  kvnmap::SetTileCacheFolder(cache.path());
  auto doc = NewDoc();
  ASSERT_TRUE(Compose(*doc, QStringLiteral("0"), QStringLiteral("0"), 2, 300, 300));
  const auto fetched = fServer.Requests().size();
  EXPECT_GT(fetched, 0);
  ASSERT_TRUE(Compose(*doc, QStringLiteral("0"), QStringLiteral("0"), 2, 300, 300));
  EXPECT_EQ(fComposed, 2);
  EXPECT_EQ(fServer.Requests().size(), fetched);
  // The cache holds neither the key nor the addresses.
  for (const QString& name : QDir(cache.path()).entryList(QDir::Files)) {
    QFile f(cache.path() + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains(kMapKey.toUtf8()));
    EXPECT_FALSE(name.contains(QStringLiteral("SECRET")));
  }
}

// A tile whose connection closes before the end of its answer keeps status
// 200, and the half of a JPEG that came decodes to a picture grey below the
// cut: the composition fails instead, saying so, nothing goes into the tile
// cache, and the next composition asks the server again. So for a tile one
// byte short (the JPEG it holds is whole, only the byte after its end is
// missing: the count alone shows the cut), and for one whose announced
// bytes all came but whose compressed stream breaks off with an error after
// the whole picture. A compressed answer, whose length counts its
// compressed bytes, is whole and composes.
TEST_F(MapComposerTest, ATileCutShortFailsAndIsNeverCached)
{
  QTemporaryDir cache;
  kvnmap::SetTileCacheFolder(cache.path());
  const qsizetype jpeg = TTileServer::CutTile().size();
  const struct {
    const char* Mode;
    QString Why;
  } cases[] = {
      {"cut", QStringLiteral("the connection closed after %1 of the %2 bytes the server announced").arg(jpeg / 2).arg(jpeg)},
      {"short", QStringLiteral("the connection closed after %1 of the %2 bytes the server announced").arg(jpeg).arg(jpeg + 1)},
      // Qt's own words for a compressed stream that breaks off.
      {"corrupt", QStringLiteral("Decompression failed: ")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    ExpectFailsEveryTimeAndNothingCached(QLatin1String(c.Mode), c.Why, cache.path());
  }

  UseMode(QStringLiteral("deflate"));
  auto doc = NewDoc();
  ASSERT_TRUE(Compose(*doc, QStringLiteral("0"), QStringLiteral("0"), 2, 300, 300));
  ASSERT_EQ(fComposed, 1) << fFailures.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(QDir(cache.path()).entryList(QDir::Files).isEmpty());
}

// An answer that announces no length and is not chunked ends when the
// connection closes, so only the picture shows a cut: a JPEG without its
// end-of-image marker, a PNG without its IEND chunk (or with it cut), a GIF
// that stops inside its image. Each fails its tile, saying so, is neither
// drawn nor cached, and the next composition asks the server again. The
// same pictures whole, sent the same way, compose and are cached; so is a
// GIF without its trailer, which its decoder draws whole.
TEST_F(MapComposerTest, ACloseDelimitedTileCutShortFailsAndIsNeverCached)
{
  const struct {
    const char* Format;
    const char* Cut;
    const char* Missing;  // nullptr: the tile composes
  } cases[] = {{"jpeg", "half", "without its end-of-image marker"},
               {"jpeg", "-2", "without its end-of-image marker"},
               {"png", "half", "without its IEND chunk"},
               {"png", "-12", "without its IEND chunk"},
               {"png", "-1", "without its IEND chunk"},
               {"gif", "half", "before the end of its image"},
               {"jpeg", "whole", nullptr},
               {"png", "whole", nullptr},
               {"gif", "whole", nullptr},
               {"gif", "-1", nullptr}};
  for (const auto& c : cases) {
    const QString mode = QStringLiteral("eof/%1/%2").arg(QLatin1String(c.Format), QLatin1String(c.Cut));
    SCOPED_TRACE(mode.toStdString());
    QTemporaryDir cache;
    kvnmap::SetTileCacheFolder(cache.path());
    const QByteArray sent = TTileServer::EofAnswer(c.Format, c.Cut);
    ASSERT_GT(sent.size(), 12);
    if (c.Missing != nullptr) {
      ExpectFailsEveryTimeAndNothingCached(
          mode,
          QStringLiteral("the tile was cut short: its %1 picture stops after %2 bytes, %3")
              .arg(QString::fromLatin1(c.Format).toUpper())
              .arg(sent.size())
              .arg(QLatin1String(c.Missing)),
          cache.path());
      continue;
    }
    UseMode(mode);
    fFailures.clear();
    fComposed = 0;
    auto doc = NewDoc();
    ASSERT_TRUE(Compose(*doc, QStringLiteral("0"), QStringLiteral("0"), 2, 300, 300));
    ASSERT_EQ(fComposed, 1) << fFailures.join(QLatin1Char('\n')).toStdString();
    const QStringList cached = QDir(cache.path()).entryList(QDir::Files);
    ASSERT_FALSE(cached.isEmpty());
    for (const QString& name : cached) {
      QFile f(cache.path() + QLatin1Char('/') + name);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_TRUE(f.readAll() == sent) << name.toStdString();
    }
  }
}

// A cut tile that an older version took for whole and cached is not drawn:
// the tile is fetched again and the cache then holds it whole.
TEST_F(MapComposerTest, ACutTileFoundInTheCacheIsFetchedAgain)
{
  QTemporaryDir cache;
  kvnmap::SetTileCacheFolder(cache.path());
  UseMode(QStringLiteral("eof/jpeg/whole"));
  auto doc = NewDoc();
  ASSERT_TRUE(Compose(*doc, QStringLiteral("0"), QStringLiteral("0"), 2, 300, 300));
  ASSERT_EQ(fComposed, 1) << fFailures.join(QLatin1Char('\n')).toStdString();
  const QByteArray whole = TTileServer::CutTile();
  const QStringList cached = QDir(cache.path()).entryList(QDir::Files);
  ASSERT_FALSE(cached.isEmpty());
  for (const QString& name : cached) {
    QFile f(cache.path() + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(whole.left(whole.size() / 2));
  }
  const qsizetype asked = fServer.Requests().size();

  ASSERT_TRUE(Compose(*doc, QStringLiteral("0"), QStringLiteral("0"), 2, 300, 300));
  ASSERT_EQ(fComposed, 2) << fFailures.join(QLatin1Char('\n')).toStdString();
  QStringList again = fServer.Requests().mid(asked);
  again.removeDuplicates();
  EXPECT_EQ(again.size(), cached.size());
  EXPECT_EQ(QDir(cache.path()).entryList(QDir::Files), cached);
  for (const QString& name : cached) {
    QFile f(cache.path() + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == whole) << name.toStdString();
  }
  // Drawn from the whole tiles: the lower half of a tile is the tile's
  // colour, not the grey of a cut picture.
  QFile picture(doc->Mapping()->FileName());
  ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
  const auto png = pngpix::Decode(picture.readAll());
  ASSERT_TRUE(png.has_value());
  for (const auto& [x, y] : {std::pair{100, 145}, {200, 140}, {20, 295}, {290, 290}}) {
    const std::uint32_t at = png->At(x, y);
    for (const int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>((at >> shift) & 0xFF), static_cast<int>((TTileServer::kPlainColor >> shift) & 0xFF), 4)
          << x << "," << y;
  }
}

// Where a JPEG, PNG or GIF ends is found by walking its structure: an end
// marker inside an embedded thumbnail, restart markers, the scans of a
// progressive JPEG, bytes after the end and a format the walk does not know
// mislead nothing, and a structure it cannot follow is left to the decoder.
TEST(MapTileCutShort, FindsTheEndOfThePictureItself)
{
  const auto encode = [](const QImage& aImage, const char* aFormat, bool aProgressive = false) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, aFormat);
    writer.setProgressiveScanWrite(aProgressive);
    EXPECT_TRUE(writer.write(aImage));
    return buffer.data();
  };
  QImage image(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 0xFF));
  const QByteArray jpeg = encode(image, "JPEG");
  const QByteArray progressive = encode(image, "JPEG", true);
  const QByteArray png = encode(image, "PNG");
  // An Exif-style segment holding a whole thumbnail, end marker and all,
  // before the picture's own segments.
  const QByteArray thumbnail = encode(image.scaled(8, 6), "JPEG");
  const QByteArray payload = "Exif" + QByteArray(2, '\0') + thumbnail;
  const QByteArray withThumbnail = jpeg.left(2) + "\xFF\xE1" + char((payload.size() + 2) >> 8) +
                                   char((payload.size() + 2) & 0xFF) + payload + jpeg.mid(2);
  const QByteArray gif = TTileServer::Picture("gif");
  // Made by libjpeg with a restart interval: restart markers in its scan.
  QFile restartFile(TestDataPath(QStringLiteral("images/restart.jpg")));
  ASSERT_TRUE(restartFile.open(QIODevice::ReadOnly));
  const QByteArray restart = restartFile.readAll();
  ASSERT_TRUE(restart.contains("\xFF\xD0"));
  ASSERT_FALSE(QImage::fromData(restart).isNull());
  // The same with a restart after every block, so that all eight restart
  // markers follow one another and the count wraps to the first again (made
  // by libjpeg with restart_interval 1, 160 x 16 pixels).
  QFile allRestartsFile(TestDataPath(QStringLiteral("images/restart-all.jpg")));
  ASSERT_TRUE(allRestartsFile.open(QIODevice::ReadOnly));
  const QByteArray allRestarts = allRestartsFile.readAll();
  for (char marker = '\xD0'; marker != '\xD8'; ++marker) ASSERT_TRUE(allRestarts.contains(QByteArray("\xFF") + marker));
  ASSERT_FALSE(QImage::fromData(allRestarts).isNull());
  // A comment whose length field says 0 or 1, less than the field itself:
  // the walk cannot go on from it, libjpeg reads past it and draws the whole
  // picture. Left to the decoder, it is not called cut.
  const auto zeroComment = [&](char aLength) {
    return jpeg.left(2) + QByteArray("\xFF\xFE\x00", 3) + aLength + jpeg.mid(2);
  };
  for (const char length : {'\0', '\1'})
    ASSERT_TRUE(QImage::fromData(zeroComment(length)) == QImage::fromData(jpeg)) << int(length);
  // The screen descriptor's flags give the size of the colour table after it.
  const qsizetype colourTableEnd = 13 + (qsizetype(3) << ((gif[10] & 7) + 1));
  ASSERT_TRUE(gif[10] & 0x80) << "the GIF has no colour table";
  ASSERT_LT(colourTableEnd, gif.size());
  ASSERT_FALSE(progressive.isEmpty());
  ASSERT_GT(progressive.count("\xFF\xDA"), 1) << "the progressive JPEG has one scan";
  ASSERT_FALSE(QImage::fromData(withThumbnail).isNull());
  // The first byte of the last scan's header.
  const qsizetype lastScan = progressive.lastIndexOf("\xFF\xDA");
  const struct {
    const char* Name;
    QByteArray Bytes;
    bool Cut;
  } cases[] = {{"jpeg", jpeg, false},
               {"jpeg and bytes after its end", jpeg + QByteArray(7, '\xFF') + "trailing", false},
               {"jpeg in its scan", jpeg.left(jpeg.size() - 40), true},
               {"jpeg with a thumbnail", withThumbnail, false},
               {"jpeg with a thumbnail, in its scan", withThumbnail.left(withThumbnail.size() - 40), true},
               {"jpeg with restart markers", restart, false},
               {"jpeg with restart markers, after one", restart.left(restart.indexOf("\xFF\xD1") + 2), true},
               {"jpeg with all eight restart markers", allRestarts, false},
               {"jpeg with all eight restart markers, after the last", allRestarts.left(allRestarts.indexOf("\xFF\xD7") + 2),
                true},
               {"jpeg with all eight restart markers, after the first again",
                allRestarts.left(allRestarts.lastIndexOf("\xFF\xD0") + 2), true},
               {"jpeg with a comment of length 0, left to its decoder", zeroComment('\0'), false},
               {"jpeg with a comment of length 1, left to its decoder", zeroComment('\1'), false},
               {"progressive jpeg", progressive, false},
               {"progressive jpeg before its last scan", progressive.left(lastScan), true},
               {"png", png, false},
               {"png and bytes after its end", png + "trailing", false},
               {"png in its last chunk", png.left(png.size() - 1), true},
               {"gif", gif, false},
               {"gif in its screen descriptor", gif.left(9), true},
               {"gif right after its colour table", gif.left(colourTableEnd), true},
               {"bmp, left to its decoder", QByteArray("BM") + QByteArray(40, '\1'), false},
               {"text", QByteArray("no picture"), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(!kvnmap::TileCutShort(c.Bytes).isEmpty(), c.Cut) << kvnmap::TileCutShort(c.Bytes).toStdString();
  }
}

// A server that drips, one that announces 2 GiB and one whose chunked
// answer has no end: each import fails with one message saying why, long
// before the silence time-out (minutes here) could end it, and the next
// import is taken and composed. The deadline and the cap are set small for
// the test, where each is what it checks: the drip would need hours for its
// tile, whatever the machine's speed; the huge answer fails on its
// announced size alone, since it sends nothing after its headers.
TEST_F(MapComposerTest, EveryTileTransferEndsAtItsDeadlineOrItsSizeCap)
{
  const QString track = fFolder.filePath(QStringLiteral("walk.gpx"));
  ASSERT_TRUE(TTileServer::WriteWalk(track));
  const struct {
    const char* Mode;
    int Deadline;
    std::int64_t Cap;
    const char* Expected;
  } cases[] = {{"drip", 800, 16LL << 20, "the server did not send the whole tile within 0.8 s"},
               {"huge", kMapCeilingMs, 16LL << 20,
                "the server announces a tile of 2147483648 bytes; a map tile may have at most 16777216 bytes"},
               {"endless", kMapCeilingMs, 1LL << 20, "the tile passed 1048576 bytes, the most a map tile may have"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    kvnmap::SetTileDeadline(c.Deadline);
    kvnmap::SetMaxTileBytes(c.Cap);
    UseMode(QLatin1String(c.Mode));
    fFailures.clear();
    fComposed = 0;
    auto doc = NewDoc();
    ASSERT_TRUE(doc->LoadFromGPX(track, 0, TZORMapProvider::mpOpenStreetMap, TZORGMLMapTarget::gmtLayerBackground));
    ASSERT_TRUE(MapWaitFor([&] { return !fFailures.isEmpty(); }));
    ASSERT_EQ(doc->Messages.size(), 1);
    const QString shown = doc->Messages.first();
    EXPECT_EQ(shown.section(QLatin1Char('\n'), 0, 0).toStdString(),
              MapCountLine(MapTilesToFetch(*doc)).toStdString());
    EXPECT_TRUE(shown.contains(QLatin1String(c.Expected))) << shown.toStdString();
    EXPECT_FALSE(doc->GMLMapPending());
    EXPECT_FALSE(doc->Mapping()->Loading());
    // The composition stops at its first tile. Qt's HTTP layer may send the
    // same GET again when a connection drops before the answer starts; that
    // is still the one tile.
    QStringList asked = fServer.Requests().filter(QLatin1String(c.Mode));
    asked.removeDuplicates();
    EXPECT_EQ(asked.size(), 1) << asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QDir(fFolder.path()).entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty());

    // The next import is not refused as "already being composed".
    UseMode(QStringLiteral("ok"));
    ASSERT_TRUE(doc->LoadFromGPX(track, 0, TZORMapProvider::mpOpenStreetMap, TZORGMLMapTarget::gmtLayerBackground));
    ASSERT_TRUE(MapWaitFor([&] { return fComposed == 1; })) << fFailures.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(doc->GMLMapPending());
    EXPECT_TRUE(QFile::remove(doc->Mapping()->FileName()));
  }

  // The cap is the most a tile may have: a tile of exactly the cap composes,
  // one byte more is refused.
  UseMode(QStringLiteral("plain"));
  const std::int64_t tile = TTileServer::PlainTile().size();
  for (const std::int64_t cap : {tile, tile - 1}) {
    SCOPED_TRACE(cap);
    kvnmap::SetMaxTileBytes(cap);
    fFailures.clear();
    fComposed = 0;
    auto doc = NewDoc();
    ASSERT_TRUE(Compose(*doc, QStringLiteral("0"), QStringLiteral("0"), 2, 300, 300));
    if (cap == tile) {
      EXPECT_EQ(fComposed, 1) << fFailures.join(QLatin1Char('\n')).toStdString();
    } else {
      ASSERT_EQ(fFailures.size(), 1);
      EXPECT_TRUE(fFailures.first().contains(
          QStringLiteral("the server announces a tile of %1 bytes; a map tile may have at most %2 bytes").arg(tile).arg(cap)))
          << fFailures.first().toStdString();
    }
  }
}

// A relative image folder lies under the user's data folder, as the
// document reads its images: the picture is written there and the layer
// names it, with no copy anywhere else. When placing it fails, it is gone.
TEST_F(MapComposerTest, RelativeImageFolderGetsThePictureAndAPictureNotPlacedIsRemoved)
{
  const QString relative = QStringLiteral("relative-map-pictures");
  ASSERT_FALSE(QDir::current().exists(relative));
  QTemporaryDir data;
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  const auto restore = qScopeGuard([&] {
    if (oldData.isEmpty())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", oldData);
    QDir(relative).removeRecursively();
  });

  auto doc = NewDoc();
  doc->SetImageFolder(relative);
  const QString folder = doc->GetAbsoluteImagePath();
  ASSERT_TRUE(folder.startsWith(data.path())) << folder.toStdString();
  TKVNLayer* layer = doc->GetLayer(1);
  doc->RequestGMLMap(TZORGMLMapTarget::gmtLayerBackground, layer, layer, doc->Units(), doc->Measure()->DrawScale(),
                     0, 0);
  ASSERT_TRUE(Compose(*doc, QStringLiteral("0"), QStringLiteral("0"), 2, 300, 300));
  ASSERT_EQ(fComposed, 1) << doc->Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(QFileInfo(doc->Mapping()->FileName()).absolutePath(), folder);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{layer->FileImg()});
  EXPECT_EQ(doc->ImageFilePath(layer->FileImg()), doc->Mapping()->FileName());
  EXPECT_FALSE(QDir::current().exists(relative));

  // As an image item that cannot be made: one message, no picture left.
  doc->NoImages = true;
  doc->RequestGMLMap(TZORGMLMapTarget::gmtImageElement, layer, layer, doc->Units(), doc->Measure()->DrawScale(),
                     1000, 1000);
  ASSERT_TRUE(Compose(*doc, QStringLiteral("1"), QStringLiteral("1"), 2, 300, 300));
  ASSERT_EQ(fFailures.size(), 1);
  EXPECT_EQ(doc->Messages, fFailures);
  EXPECT_TRUE(fFailures.first().startsWith(QStringLiteral("The map picture could not be placed: ")))
      << fFailures.first().toStdString();
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{layer->FileImg()});
  EXPECT_EQ(doc->Mapping()->FileName(), doc->ImageFilePath(layer->FileImg()));
  EXPECT_FALSE(doc->GMLMapPending());
  EXPECT_FALSE(doc->Mapping()->Loading());
}

// Offline: no tile server answers. The import over a map shows one message
// box, which counts the tiles and says why the first failed; the track and
// its waypoint stay on their layer. The boxes are the component's own,
// answered as a user would.
TEST_F(MapComposerTest, OfflineImportShowsOneMessageAndKeepsItsItems)
{
  TKVNMapServices s;
  s.OpenStreetMap = TTileServer::RefusingBase();
  ASSERT_FALSE(s.OpenStreetMap.isEmpty());
  TKVNMapServices::SetCurrent(s);
  const QString track = fFolder.filePath(QStringLiteral("walk.gpx"));
  ASSERT_TRUE(TTileServer::WriteWalk(track));

  TKorvaneFMX doc;
  doc.SetImageFolder(fFolder.path());
  QStringList boxes;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxes << box->text();
      QTest::keyClick(box, Qt::Key_Return);
    }
  });
  answer.start(20);
  ASSERT_TRUE(doc.LoadFromGPX(track, 0, TZORMapProvider::mpOpenStreetMap, TZORGMLMapTarget::gmtLayerBackground));
  ASSERT_TRUE(MapWaitFor([&] { return !doc.GMLMapPending() && QApplication::activeModalWidget() == nullptr; }));
  answer.stop();
  ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral("\n--\n")).toStdString();
  EXPECT_EQ(boxes.first().section(QLatin1Char('\n'), 0, 0).toStdString(),
            MapCountLine(MapTilesToFetch(doc)).toStdString());
  EXPECT_TRUE(boxes.first().contains(QStringLiteral("Connection refused"))) << boxes.first().toStdString();
  EXPECT_FALSE(doc.Mapping()->Loading());

  int polylines = 0, circles = 0;
  for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i) {
    const TKVNBaseItem* item = doc.GetItem(i);
    EXPECT_EQ(item->Layer()->Name(), QStringLiteral("GPX tracks"));
    polylines += item->ItemType() == TZORItemType::itPolyLine;
    circles += item->ItemType() == TZORItemType::itCircle;
  }
  EXPECT_EQ(polylines, 1);
  EXPECT_EQ(circles, 1);
  EXPECT_TRUE(QDir(fFolder.path()).entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty());
}

// ---------------------------------------------------------------- the dialog

class TSelMapProbe : public TfSelMap {
public:
  QStringList Messages;

protected:
  void ShowMessage(const QString& aText) override { Messages << aText; }
};

template <class W>
W* MapChild(QWidget& aParent, const char* aName)
{
  W* w = aParent.findChild<W*>(QLatin1String(aName));
  EXPECT_NE(w, nullptr) << aName;
  return w;
}

TEST_F(MapComposerTest, DialogFieldsAndRequestMapEnableOk)
{
  auto doc = NewDoc();
  doc->Mapping()->SetMapProviders({TZORMapProvider::mpOpenStreetMap, TZORMapProvider::mpESRI});
  doc->Mapping()->SetLatitude(41.3851);
  doc->Mapping()->SetLongitude(-2.5);
  TSelMapProbe dialog;
  dialog.Ini(*doc, false, 300, 200);
  auto* providers = MapChild<QComboBox>(dialog, "cbMapProvider");
  ASSERT_EQ(providers->count(), 2);
  EXPECT_EQ(providers->itemText(0), QStringLiteral("OpenStreetMap"));
  EXPECT_EQ(providers->itemText(1), QStringLiteral("ESRI"));
  EXPECT_EQ(providers->currentIndex(), 0);
  auto* zoom = MapChild<QComboBox>(dialog, "cbZoom");
  EXPECT_EQ(zoom->count(), 21);
  EXPECT_EQ(zoom->itemText(20), QStringLiteral("Level 20"));
  EXPECT_EQ(zoom->currentIndex(), 1);  // the mapping's zoom
  EXPECT_EQ(MapChild<QLineEdit>(dialog, "edLatitude")->text(), QStringLiteral("41,38510000"));
  EXPECT_EQ(MapChild<QLineEdit>(dialog, "edLongitude")->text(), QStringLiteral("-2,50000000"));
  EXPECT_FALSE(MapChild<QCheckBox>(dialog, "ckAsignScale")->isVisibleTo(&dialog));
  auto* ok = MapChild<QPushButton>(dialog, "butOK");
  EXPECT_FALSE(ok->isEnabled());

  MapChild<QLineEdit>(dialog, "edLatitude")->setText(QStringLiteral("0"));
  MapChild<QLineEdit>(dialog, "edLongitude")->setText(QStringLiteral("0"));
  zoom->setCurrentIndex(2);
  MapChild<QPushButton>(dialog, "butGetMap")->click();
  EXPECT_FALSE(ok->isEnabled());
  ASSERT_TRUE(MapWaitFor([&] { return ok->isEnabled(); })) << doc->Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(QFile::exists(doc->Mapping()->FileName()));
  EXPECT_EQ(doc->Mapping()->Zoom(), 2);

  // A failed request leaves OK disabled and the message shown once.
  UseMode(QStringLiteral("404"));
  MapChild<QPushButton>(dialog, "butGetMap")->click();
  ASSERT_TRUE(MapWaitFor([&] { return !doc->Messages.isEmpty(); }));
  EXPECT_FALSE(ok->isEnabled());
}

TEST_F(MapComposerTest, DialogPlaceSearch)
{
  auto doc = NewDoc();
  TSelMapProbe dialog;
  dialog.Ini(*doc, true, 100, 100);
  auto* location = MapChild<QLineEdit>(dialog, "edLocation");
  auto* search = MapChild<QPushButton>(dialog, "butSearch");
  const auto answerWith = [&](const char* aJson) {
    UseMode(QStringLiteral("json/") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(aJson))));
  };
  const auto run = [&] {
    dialog.Messages.clear();
    search->click();
    return MapWaitFor([&] { return !dialog.Searching(); });
  };

  // Nothing to search: nothing sent.
  run();
  EXPECT_TRUE(fServer.Requests().isEmpty());

  location->setText(QStringLiteral("Main St, Springfield"));
  answerWith(R"([{"lat":"41.3851","lon":"2.1734"}])");
  ASSERT_TRUE(run());
  EXPECT_TRUE(dialog.Messages.isEmpty()) << dialog.Messages.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(MapChild<QLineEdit>(dialog, "edLatitude")->text(), QStringLiteral("41,385100"));
  EXPECT_EQ(MapChild<QLineEdit>(dialog, "edLongitude")->text(), QStringLiteral("2,173400"));
  ASSERT_FALSE(fServer.Requests().isEmpty());
  EXPECT_TRUE(fServer.Requests().last().contains(QStringLiteral("/search?q=Main%20St%2C%20Springfield&format=json&limit=1")))
      << fServer.Requests().last().toStdString();

  answerWith("[]");
  ASSERT_TRUE(run());
  EXPECT_EQ(dialog.Messages, QStringList{QStringLiteral("Location not found")});

  answerWith(R"([{"lon":"2.1"}])");
  ASSERT_TRUE(run());
  EXPECT_EQ(dialog.Messages, (QStringList{QStringLiteral("Geocoding error: Value 'lat' not found"),
                                          QStringLiteral("Location not found")}));

  MapChild<QRadioButton>(dialog, "rb2")->setChecked(true);
  answerWith(R"({"results":[{"geometry":{"location":{"lat":-33.8688,"lng":151.2093}}}]})");
  ASSERT_TRUE(run());
  EXPECT_TRUE(dialog.Messages.isEmpty());
  EXPECT_EQ(MapChild<QLineEdit>(dialog, "edLatitude")->text(), QStringLiteral("-33,868800"));
  EXPECT_TRUE(fServer.Requests().last().contains(QStringLiteral("/maps/api/geocode/json?address=Main%20St%2C%20Springfield&key=")));

  answerWith(R"({"results":[]})");
  ASSERT_TRUE(run());
  EXPECT_EQ(dialog.Messages, QStringList{QStringLiteral("Location not found")});
}

TEST_F(MapComposerTest, ClosedDialogIsNoLongerTheHandler)
{
  auto doc = NewDoc();
  {
    TSelMapProbe dialog;
    dialog.Ini(*doc, false, 100, 100);
    EXPECT_TRUE(static_cast<bool>(doc->OnComposeImage()));
  }
  EXPECT_FALSE(static_cast<bool>(doc->OnComposeImage()));
  EXPECT_FALSE(static_cast<bool>(doc->OnComposeFailed()));
  // A later composition (a geodata import) calls nothing that is gone.
  doc->ComposeImage(QStringLiteral("0"), QStringLiteral("0"), 2, 100, 100);
  EXPECT_TRUE(MapWaitFor([&] { return !doc->Mapping()->Loading(); }));
}

// Answers the map dialog as a user would: Request Map, wait, OK.
int MapRequestAndAccept(QDialog& aDialog)
{
  auto* ok = aDialog.findChild<QPushButton*>(QStringLiteral("butOK"));
  aDialog.findChild<QPushButton*>(QStringLiteral("butGetMap"))->click();
  if (!MapWaitFor([&] { return ok->isEnabled(); })) return QDialog::Rejected;
  return QDialog::Accepted;
}

TEST_F(MapComposerTest, MapImageAsksTheDialogForItsSize)
{
  auto doc = NewDoc();
  int width = 0, height = 0;
  doc->Answer = [&](QDialog& aDialog) {
    auto& dialog = dynamic_cast<TfSelMap&>(aDialog);
    width = dialog.ImgWidth();
    height = dialog.ImgHeight();
    return MapRequestAndAccept(aDialog);
  };
  TKVNBaseItem* image = doc->AddBaseImage(0, 0, 50000, 30000, true, QString());
  EXPECT_EQ(width, 189);
  EXPECT_EQ(height, 113);
  ASSERT_NE(image, nullptr) << doc->Messages.join(QLatin1Char('\n')).toStdString();
  doc->Answer = nullptr;
  EXPECT_EQ(doc->AddBaseImage(0, 0, 50000, 30000, true, QString()), nullptr);
}

class TLayersProbe : public TfLayers {
public:
  int Opened = 0;
  int Width = 0, Height = 0;

protected:
  int RunMapDialog(QDialog& aDialog) override
  {
    ++Opened;
    Width = dynamic_cast<TfSelMap&>(aDialog).ImgWidth();
    Height = dynamic_cast<TfSelMap&>(aDialog).ImgHeight();
    EXPECT_TRUE(aDialog.findChild<QCheckBox*>(QStringLiteral("ckAsignScale"))->isVisibleTo(&aDialog));
    return MapRequestAndAccept(aDialog);
  }
};

TEST_F(MapComposerTest, LayersDialogBackMapSetsTheLayersMap)
{
  auto doc = NewDoc();
  doc->Measure()->SetPaperSizeMM(50, 30);
  doc->Measure()->SetLabelSizeMM(50, 30);
  TLayersProbe layers;
  layers.Ini(*doc);
  auto* backMap = layers.findChild<QPushButton*>(QStringLiteral("butBackMap"));
  ASSERT_NE(backMap, nullptr);
  ASSERT_TRUE(backMap->isEnabled());
  backMap->click();
  EXPECT_EQ(layers.Opened, 1);
  // The picture asked for is the label at 96 dpi, as for a map image.
  EXPECT_EQ(layers.Width, 189);
  EXPECT_EQ(layers.Height, 113);
  const TKVNLayer* layer = doc->GetLayer(1);
  EXPECT_TRUE(layer->Options().Contains(TZOLayerOp::lopMap));
  EXPECT_EQ(layer->FileImg(), QFileInfo(doc->Mapping()->FileName()).fileName());
  EXPECT_TRUE(QFile::exists(doc->Mapping()->FileName()));
}

}  // namespace
