// The picture cache driven directly, on a cache of its own with a small
// budget and small pictures from fake decodes: decodes that wait for room
// and are woken when it is given back, what is kept held to the budget with
// the decodes under way, the picture used longest ago given back first (and
// during a drawing pass, what the pass drew last), one decode for a picture
// two threads ask for at once, and the copies a view shows. Then the reader's
// account on the process's cache: a few hundred bytes announcing a large
// picture are refused where their decode would pass the budget, and read
// where it would not, so that nothing large is ever decoded here.

#include "render/picture_cache.h"
#include "render/picture_reader.h"
#include "render/support/render_test_support.h"
#include "support/picture_headers.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A picture of 25 x aHeight pixels at 4 bytes a pixel: 100 bytes a row, so
// the pictures of a test are told apart by their height in Stats().Held.
QImage CacheBlock(int aHeight)
{
  QImage block(25, aHeight, QImage::Format_ARGB32);
  block.fill(Qt::red);
  return block;
}

// What a fake decode gives.
TPictureRead CacheRead(QImage aImage, TPictureFault aFault = TPictureFault::pfNone)
{
  TPictureRead read;
  read.Image = std::move(aImage);
  read.Fault = aFault;
  return read;
}

QByteArray CacheDigest(const char* aName) { return PictureDigest(QByteArray(aName)); }

std::vector<int> HeldHeights(const TKVNPictureCache& aCache)
{
  std::vector<int> heights;
  for (const QSize size : aCache.Stats().Held) heights.push_back(size.height());
  std::sort(heights.begin(), heights.end());
  return heights;
}

// Asks aCache for the picture named aName, aHeight rows, whole; its decode
// takes room for itself first, as the reader's does. True when it was
// decoded now.
bool AskCache(TKVNPictureCache& aCache, const char* aName, int aHeight)
{
  bool decoded = false;
  const TPictureRead read = aCache.Picture(CacheDigest(aName), kWholePicture, [&](int) {
    decoded = true;
    const TKVNPictureCache::TRoom room = aCache.MakeRoom(std::int64_t{100} * aHeight, false);
    return CacheRead(CacheBlock(aHeight));
  });
  EXPECT_EQ(read.Image.height(), aHeight) << aName;
  return decoded;
}

// A call into a cache on a thread of its own. One that has not ended when
// the test is done is left to itself: what it uses it holds by shared
// pointers, so that the test can fail and the run go on.
class TCacheCall {
public:
  explicit TCacheCall(std::function<void()> aCall)
  {
    auto done = std::make_shared<std::promise<void>>();
    fEnded = done->get_future();
    fThread = std::thread([call = std::move(aCall), done] {
      call();
      done->set_value();
    });
  }
  TCacheCall(const TCacheCall&) = delete;
  TCacheCall& operator=(const TCacheCall&) = delete;
  ~TCacheCall()
  {
    if (Ended(0ms))
      fThread.join();
    else
      fThread.detach();
  }
  bool Ended(std::chrono::milliseconds aWithin) { return fEnded.wait_for(aWithin) == std::future_status::ready; }

private:
  std::future<void> fEnded;
  std::thread fThread;
};

// What a sound cache never does, looked for this long: a slow machine can
// only make the look miss a fault, never fail a sound cache.
constexpr std::chrono::milliseconds kCacheLook = 150ms;

// A decode that holds until the test lets it go, counting who came in.
struct TDecodeGate {
  std::mutex Lock;
  std::condition_variable Changed;
  int Entered = 0;
  bool Open = false;
  QImage Got[2];

  TPictureRead Enter()
  {
    std::unique_lock lock(Lock);
    ++Entered;
    Changed.notify_all();
    Changed.wait(lock, [&] { return Open; });
    return CacheRead(CacheBlock(10));
  }
  bool WaitForEntered(int aCount, std::chrono::milliseconds aWithin)
  {
    std::unique_lock lock(Lock);
    return Changed.wait_for(lock, aWithin, [&] { return Entered >= aCount; });
  }
  void LetGo()
  {
    {
      std::lock_guard lock(Lock);
      Open = true;
    }
    Changed.notify_all();
  }
};

}  // namespace

// A decode that finds no room waits, and goes on as soon as the room it
// waits for is given back; a large whole decode waits only for another
// large one. After each, the account is empty and a decode of the same
// kind goes at once.
TEST(PictureCache, ADecodeWaitsForRoomAndGoesOnWhenItIsGivenBack)
{
  const struct {
    const char* name;
    std::int64_t first;
    bool firstLarge;
    std::int64_t second;
    bool secondLarge;
    bool waits;
  } cases[] = {
      {"a large decode while another runs", 100, true, 100, true, true},
      {"a decode the decodes under way leave no room for", 800, false, 500, false, true},
      {"a small decode while a large one runs", 100, true, 100, false, false},
      {"a large decode while a small one runs", 100, false, 100, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cache = std::make_shared<TKVNPictureCache>(1000);
    std::optional<TKVNPictureCache::TRoom> first(cache->MakeRoom(c.first, c.firstLarge));
    const auto second = [cache, bytes = c.second, large = c.secondLarge] {
      const TKVNPictureCache::TRoom room = cache->MakeRoom(bytes, large);
    };
    TCacheCall waiting(second);
    if (c.waits) {
      EXPECT_FALSE(waiting.Ended(kCacheLook));
      first.reset();
    }
    EXPECT_TRUE(waiting.Ended(testwait::kCeiling));
    first.reset();
    TCacheCall next(second);
    EXPECT_TRUE(next.Ended(testwait::kCeiling));
    EXPECT_EQ(cache->Stats().InFlight, 0);
  }
}

// Outside a drawing pass the picture used longest ago is given back first,
// and what is kept never passes the budget however many pictures are drawn.
TEST(PictureCache, KeepsWithinItsBudgetGivingBackThePictureUsedLongestAgo)
{
  TKVNPictureCache cache(3600);
  EXPECT_TRUE(AskCache(cache, "a", 10));  // 1000 bytes
  EXPECT_TRUE(AskCache(cache, "b", 11));
  EXPECT_TRUE(AskCache(cache, "c", 12));
  EXPECT_FALSE(AskCache(cache, "a", 10));  // now b was used longest ago
  EXPECT_TRUE(AskCache(cache, "d", 13));
  EXPECT_EQ(HeldHeights(cache), (std::vector<int>{10, 12, 13}));
  EXPECT_EQ(cache.Stats().HeldBytes, 3500);

  const char* const more[] = {"e", "f", "g", "h", "i", "j", "k", "l"};
  for (const char* name : more) {
    AskCache(cache, name, 10);
    EXPECT_LE(cache.Stats().HeldBytes, 3600) << name;
  }
  EXPECT_EQ(HeldHeights(cache), (std::vector<int>{10, 10, 10}));
}

// The pictures kept and the decodes under way share one budget: room for a
// decode gives back pictures until both together fit.
TEST(PictureCache, WhatIsKeptAndWhatIsUnderWayShareTheBudget)
{
  TKVNPictureCache cache(1600);
  for (const char* name : {"a", "b", "c"}) AskCache(cache, name, 4);  // 400 bytes each
  ASSERT_EQ(cache.Stats().HeldBytes, 1200);
  const auto fits = [&](std::int64_t aInFlight) {
    const TKVNPictureCache::TStats stats = cache.Stats();
    EXPECT_EQ(stats.InFlight, aInFlight);
    EXPECT_LE(stats.HeldBytes + stats.InFlight, 1600);
  };
  {
    const TKVNPictureCache::TRoom one = cache.MakeRoom(800, false);
    fits(800);
    const TKVNPictureCache::TRoom two = cache.MakeRoom(400, false);
    fits(1200);
    // A picture decoded meanwhile is kept within what is left.
    AskCache(cache, "d", 4);
    fits(1200);
  }
  fits(0);
}

// While a drawing pass lives, what it drew is given back after every other
// picture, the newest first: a pass that draws more than the budget holds,
// repeated with nothing changed, keeps what it drew first for the next one.
// Without a pass, each picture is given back just before the next round
// asks for it again.
TEST(PictureCache, ARepeatedPassPastTheBudgetDecodesFewerPicturesThanItDraws)
{
  const char* const pictures[] = {"p0", "p1", "p2", "p3", "p4"};  // 1000 bytes each
  for (const bool inPass : {true, false}) {
    SCOPED_TRACE(inPass ? "in a pass" : "outside a pass");
    TKVNPictureCache cache(3000);
    for (int round = 0; round < 4; ++round) {
      std::optional<TKVNPictureCache::TPass> pass;
      if (inPass) pass.emplace(cache);
      int decodes = 0;
      for (const char* name : pictures) decodes += AskCache(cache, name, 10) ? 1 : 0;
      if (round == 0 || !inPass)
        EXPECT_EQ(decodes, 5) << "round " << round;
      else
        EXPECT_LT(decodes, 5) << "round " << round;
      EXPECT_LE(cache.Stats().HeldBytes, 3000);
    }
  }
}

// A picture a second thread asks for while the first decodes it is not
// decoded again: the second waits for the first's and gets it.
TEST(PictureCache, APictureAskedForByTwoThreadsAtOnceIsDecodedOnce)
{
  const auto cache = std::make_shared<TKVNPictureCache>(1 << 20);
  const auto gate = std::make_shared<TDecodeGate>();
  const auto ask = [cache, gate](int aSlot) {
    return [cache, gate, aSlot] {
      const TPictureRead read = cache->Picture(CacheDigest("shared"), kWholePicture, [&](int) { return gate->Enter(); });
      std::lock_guard lock(gate->Lock);
      gate->Got[aSlot] = read.Image;
    };
  };
  TCacheCall first(ask(0));
  ASSERT_TRUE(gate->WaitForEntered(1, testwait::kCeiling));
  TCacheCall second(ask(1));
  EXPECT_FALSE(gate->WaitForEntered(2, kCacheLook));
  gate->LetGo();
  EXPECT_TRUE(first.Ended(testwait::kCeiling));
  EXPECT_TRUE(second.Ended(testwait::kCeiling));
  std::lock_guard lock(gate->Lock);
  EXPECT_EQ(gate->Entered, 1);
  EXPECT_EQ(cache->Stats().Decodes, 1);
  EXPECT_FALSE(gate->Got[0].isNull());
  EXPECT_EQ(gate->Got[1].cacheKey(), gate->Got[0].cacheKey());
}

// A view's copy is kept by digest, size and form: asked again it is not
// made again, any other is; a copy that could not be made is not kept.
TEST(PictureCache, AShownCopyIsKeptByItsPictureSizeAndForm)
{
  TKVNPictureCache cache(1 << 20);
  int makes = 0;
  const struct {
    const char* name;
    const char* digest;
    QSize size;
    std::uint32_t form;
    bool fails;
    int makes;  // after it
  } steps[] = {
      {"first", "a", QSize(50, 20), 0, false, 1},
      {"the same again", "a", QSize(50, 20), 0, false, 1},
      {"another size", "a", QSize(50, 21), 0, false, 2},
      {"another form", "a", QSize(50, 20), 1, false, 3},
      {"another picture", "b", QSize(50, 20), 0, false, 4},
      {"the other size, kept beside", "a", QSize(50, 21), 0, false, 4},
      {"a copy that cannot be made", "c", QSize(50, 20), 0, true, 5},
      {"tried again", "c", QSize(50, 20), 0, true, 6},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    const TPictureRead shown = cache.Shown(CacheDigest(s.digest), s.size, s.form, [&] {
      ++makes;
      return s.fails ? CacheRead(QImage(), TPictureFault::pfDamaged) : CacheRead(QImage(s.size, QImage::Format_ARGB32));
    });
    EXPECT_EQ(makes, s.makes);
    EXPECT_EQ(shown.Fault, s.fails ? TPictureFault::pfDamaged : TPictureFault::pfNone);
    EXPECT_EQ(shown.Image.isNull() ? QSize() : shown.Image.size(), s.fails ? QSize() : s.size);
  }
  EXPECT_EQ(cache.Stats().Shown.size(), 4u);
}

// What a copy was made from serves print, not the view: it is given back
// before the copy and before a picture used earlier.
TEST(PictureCache, WhatAShownCopyWasMadeFromIsGivenBackFirst)
{
  TKVNPictureCache cache(3000);
  AskCache(cache, "earlier", 10);  // 1000 bytes
  const TPictureRead shown = cache.Shown(CacheDigest("photo"), QSize(25, 5), 0, [&] {
    TPictureRead read = cache.Picture(CacheDigest("photo"), kWholePicture, [](int) {
      return CacheRead(CacheBlock(15));  // 1500 bytes
    });
    read.Image = read.Image.scaled(25, 5);  // 500 bytes
    return read;
  });
  ASSERT_EQ(shown.Image.size(), QSize(25, 5));
  ASSERT_EQ(cache.Stats().HeldBytes, 3000);
  const TKVNPictureCache::TRoom room = cache.MakeRoom(500, false);
  EXPECT_EQ(HeldHeights(cache), std::vector<int>{10});
  EXPECT_EQ(cache.Stats().Shown, std::vector<QSize>{QSize(25, 5)});
}

// A picture kept before a view made its copy from it (a print's decode)
// keeps its place: the view does not give back what a print run reads.
TEST(PictureCache, APictureKeptBeforeACopyWasMadeFromItKeepsItsPlace)
{
  TKVNPictureCache cache(3000);
  AskCache(cache, "printed", 15);  // 1500 bytes, read by the print
  AskCache(cache, "earlier", 10);  // 1000 bytes, used after it
  const TPictureRead shown = cache.Shown(CacheDigest("printed"), QSize(25, 5), 0, [&] {
    TPictureRead read = cache.Picture(CacheDigest("printed"), kWholePicture, [](int) {
      ADD_FAILURE() << "the picture kept is decoded again";
      return CacheRead(CacheBlock(15));
    });
    read.Image = read.Image.scaled(25, 5);  // 500 bytes
    return read;
  });
  ASSERT_EQ(shown.Image.size(), QSize(25, 5));
  const TKVNPictureCache::TRoom room = cache.MakeRoom(500, false);
  EXPECT_EQ(HeldHeights(cache), std::vector<int>{15});
}

// The free function a view draws through, on a real PNG: the picture is
// decoded through the process's cache at the fewest eighths of its own size
// that cover the pixels shown (never more than its own per side), scaled
// to them and filtered once; drawn again, nothing is decoded nor filtered.
TEST(PictureCache, AViewShowsAPictureScaledFromTheFewestEighthsThatCoverIt)
{
  QImage picture(400, 200, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QPainter(&picture).fillRect(0, 0, 200, 200, Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(picture.save(&buffer, "PNG"));
  const QByteArray digest = PictureDigest(png);
  TKVNPictureCache& cache = TKVNPictureCache::Instance();
  const struct {
    const char* name;
    QSizeF asked;
    QSize shown, decoded;
  } cases[] = {
      {"within two eighths", QSizeF(90, 45), QSize(90, 45), QSize(100, 50)},
      {"two eighths exactly", QSizeF(100, 50), QSize(100, 50), QSize(100, 50)},
      {"stretched: the taller side counts", QSizeF(90, 100), QSize(90, 100), QSize(200, 100)},
      {"past its own size across", QSizeF(800, 150), QSize(400, 150), QSize(400, 200)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cache.Clear();
    int filtered = 0;
    const auto filter = [&](QImage&) { ++filtered; };
    const TPictureRead first = ShownPicture(digest, picture.size(), c.asked, 7, filter, png);
    ASSERT_EQ(first.Image.size(), c.shown);
    EXPECT_GT(qRed(first.Image.pixel(1, c.shown.height() / 2)), 200);
    EXPECT_GT(qBlue(first.Image.pixel(c.shown.width() - 2, c.shown.height() / 2)), 200);
    EXPECT_EQ(cache.Stats().Held, std::vector<QSize>{c.decoded});
    EXPECT_EQ(cache.Stats().Shown, std::vector<QSize>{c.shown});
    const TPictureRead again = ShownPicture(digest, picture.size(), c.asked, 7, filter, png);
    EXPECT_EQ(again.Image.cacheKey(), first.Image.cacheKey());
    EXPECT_EQ(cache.Stats().Decodes, 1);
    EXPECT_EQ(filtered, 1);
  }
  cache.Clear();
}

// A picture is decoded at the fewest eighths of its own size that cover its
// box, and at no more than 64 megapixels: a larger box stretches those.
TEST(PictureReader, APictureIsDecodedAtTheFewestEighthsUpTo64Megapixels)
{
  const struct {
    QSize own;
    QSizeF needed;
    bool keepRatio;
    int eighths;
  } cases[] = {
      {QSize(2000, 1000), QSizeF(1417, 236), true, 2},
      {QSize(2000, 1000), QSizeF(1417, 236), false, 6},
      {QSize(2000, 1000), QSizeF(4000, 4000), true, 8},
      // 8192 x 8192 are 64 megapixels exactly; 8750 x 7000, 61.
      {QSize(16384, 16384), QSizeF(16384, 16384), true, 4},
      {QSize(10000, 8000), QSizeF(20000, 16000), false, 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeEighths(c.own, c.needed, c.keepRatio), c.eighths) << c.own.width() << " x " << c.own.height();
}

// What a decode would take is worked out from the header and refused, with
// its cost, only where it passes the budget: the pixels decoded, what the
// decoder holds besides (a progressive JPEG's coefficients of the whole
// picture, 3 bytes a pixel with colours subsampled 2 x 2, 6 at full
// colour; a step-sized buffer where the size falls between a JPEG's steps),
// at the bytes a pixel the decoder gives (8 for a 16-bit PNG). A sequential
// JPEG at the bound reads at an eighth with nothing of its whole size.
TEST(PictureReader, ADecodeIsRefusedOnlyWhereItWouldPassTheBudget)
{
  QImage deep(16, 16, QImage::Format_RGBA64);
  deep.fill(Qt::red);
  QByteArray png16;
  QBuffer buffer(&png16);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(deep.save(&buffer, "PNG"));
  ASSERT_EQ(static_cast<std::uint8_t>(png16[24]), 16) << "a 16-bit PNG";
  constexpr std::int64_t kMiB = 1 << 20;
  const struct {
    const char* name;
    QByteArray bytes;
    QSize size;
    int eighths;
    QSize decoded;       // or none: refused as too large
    std::int64_t cost;   // what the refusal names
  } cases[] = {
      {"sequential JPEG at the bound, an eighth", JpegAnnouncing(RedBlueJpeg(16, 16), 16384, 16384),
       QSize(16384, 16384), 1, QSize(2048, 2048), 0},
      {"progressive JPEG at the bound, whole", JpegAnnouncing(RedBlueJpeg(16, 16, true), 16384, 16384),
       QSize(16384, 16384), kWholePicture, QSize(), 768 * kMiB + 1024 * kMiB},
      {"progressive JPEG at full colour, an eighth", JpegAnnouncing(RedBlueJpeg(16, 16, true), 16384, 16384, true),
       QSize(16384, 16384), 1, QSize(), 1536 * kMiB + 16 * kMiB + 16 * kMiB},
      // 144 megapixels: 1152 MB at 8 bytes a pixel, 576 at 4.
      {"16-bit PNG, whole", PngAnnouncing(png16, 12000, 12000), QSize(12000, 12000), kWholePicture, QSize(),
       std::int64_t{12000} * 12000 * 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TPictureRead read = DecodePicture(c.bytes, c.eighths);
    EXPECT_EQ(read.Size, c.size);
    EXPECT_EQ(read.Fault, c.decoded.isValid() ? TPictureFault::pfNone : TPictureFault::pfTooLarge);
    EXPECT_EQ(read.Image.isNull() ? QSize() : read.Image.size(), c.decoded);
    EXPECT_EQ(read.Cost, c.cost);
  }
}
