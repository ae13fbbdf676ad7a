/*
 * Decodes pictures, scales them to the pixels they cover, and keeps the results in one
 * process-wide map limited by bytes and by number of entries. ShownPicture looks for a finished
 * copy first; on a miss its callback takes a decoded picture through Picture, reserves memory with
 * MakeRoom, then scales and filters. Keep stores each result and Trim drops others to make up for
 * it. The map, the byte sums and the use counter are shared under fLock, while decoding and
 * scaling run with it released.
 */
#include "render/picture_cache.h"

#include <QCryptographicHash>

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Faults and forms kept take a place each: at most this many entries.
constexpr std::size_t kMaxPictureEntries = 4096;

// Each key starts with the digest, so Shown can find the decoded pictures of one content by
// prefix; the letter after it keeps the three sorts of key apart.
QByteArray PictureKey(const QByteArray& aDigest, int aEighths)
{
  return aDigest + 'p' + static_cast<char>(aEighths);
}

template <class T>
QByteArray Raw(const T& aValue)
{
  return QByteArray(reinterpret_cast<const char*>(&aValue), sizeof aValue);
}

// QImage's cacheKey ties a form to one particular decoded image: after a new decode the old form
// is no longer found and stays only until Trim drops it.
QByteArray FormKey(const QByteArray& aDigest, const QImage& aPicture, std::uint32_t aForm)
{
  return aDigest + 'f' + Raw(aPicture.cacheKey()) + Raw(aForm);
}

QByteArray ShownKey(const QByteArray& aDigest, QSize aSize, std::uint32_t aForm)
{
  const std::int32_t size[2] = {aSize.width(), aSize.height()};
  return aDigest + 's' + Raw(size) + Raw(aForm);
}

}  // namespace

QByteArray PictureDigest(const QByteArray& aBytes)
{
  return QCryptographicHash::hash(aBytes, QCryptographicHash::Sha256);
}

// With no known own size there is nothing to work a reduction out from, so the whole picture is
// decoded.
TPictureRead CachedPicture(const QByteArray& aDigest, QSize aOwn, QSizeF aNeeded, bool aKeepRatio,
                           const QByteArray& aBytes)
{
  if (aDigest.isEmpty()) return {};
  const int eighths = aOwn.isValid() ? DecodeEighths(aOwn, aNeeded, aKeepRatio) : kWholePicture;
  return TKVNPictureCache::Instance().Picture(aDigest, eighths,
                                              [&](int aEighths) { return DecodePicture(aBytes, aEighths); });
}

TPictureRead ShownPicture(const QByteArray& aDigest, QSize aOwn, QSizeF aShown, std::uint32_t aForm,
                          const std::function<void(QImage&)>& aFilter, const QByteArray& aBytes)
{
  if (aDigest.isEmpty() || aBytes.isEmpty()) return {};
  // The cap of 1e9 keeps the rounded value inside int. A side is at least 1 and never above a
  // known own side: 0.2 gives 1, and 300.4 with an own side of 200 gives 200.
  const auto side = [](double aPixels, int aOwnSide) {
    const int pixels = std::max(1, static_cast<int>(std::lround(std::min(aPixels, 1e9))));
    return aOwnSide > 0 ? std::min(pixels, aOwnSide) : pixels;
  };
  QSize size(side(aShown.width(), aOwn.width()), side(aShown.height(), aOwn.height()));
  // Both sides shrink by the square root of the excess, which keeps the proportions: at four times
  // the limit k is 0.5 and each side is halved.
  if (const double pixels = static_cast<double>(size.width()) * size.height(); pixels > kMaxDrawnPixels) {
    const double k = std::sqrt(static_cast<double>(kMaxDrawnPixels) / pixels);
    size = QSize(std::max(1, static_cast<int>(size.width() * k)), std::max(1, static_cast<int>(size.height() * k)));
  }
  TKVNPictureCache& cache = TKVNPictureCache::Instance();
  return cache.Shown(aDigest, size, aForm, [&] {
    const int eighths = aOwn.isValid() && !aOwn.isEmpty() ? DecodeEighths(aOwn, QSizeF(size), false) : kWholePicture;
    TPictureRead read =
        cache.Picture(aDigest, eighths, [&](int aEighths) { return DecodePicture(aBytes, aEighths); });
    if (read.Image.isNull()) return read;
    // A picture with no size in its header is scaled as it decoded.
    const QSize to = aOwn.isValid() && !aOwn.isEmpty() ? size : size.boundedTo(read.Image.size());
    if (read.Image.size() == to && !aFilter) return read;
    // Reserves four bytes a pixel. The request is capped at the whole budget, because MakeRoom
    // would wait forever for more than that.
    const TKVNPictureCache::TRoom room =
        cache.MakeRoom(std::min<std::int64_t>(std::int64_t{4} * to.width() * to.height(), kPictureMemory), false);
    // The filter writes in place, so it gets pixels of its own and the decoded picture in the
    // cache stays unfiltered.
    QImage shown = read.Image.size() == to ? read.Image.copy()
                                           : read.Image.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (aFilter) aFilter(shown);
    read.Image = std::move(shown);
    return read;
  });
}

// Measures the mapped edges, not the bounding box, so rotation doesn't swap the sides: 10 by 20
// under a scale of 2 and a quarter turn gives 20 by 40.
QSizeF DevicePixels(const QTransform& t, const QRectF& aRect)
{
  return {QLineF(t.map(aRect.topLeft()), t.map(aRect.topRight())).length(),
          QLineF(t.map(aRect.topLeft()), t.map(aRect.bottomLeft())).length()};
}

TKVNPictureCache& TKVNPictureCache::Instance()
{
  // Never destroyed: threads that outlive main's return may still draw.
  static auto* cache = new TKVNPictureCache(kPictureMemory);
  return *cache;
}

TKVNPictureCache::TKVNPictureCache(std::int64_t aBudget) : fBudget(aBudget) {}

TKVNPictureCache::TPass::TPass(TKVNPictureCache& aCache) : fCache(aCache)
{
  std::lock_guard lock(fCache.fLock);
  // Only the outermost of overlapping passes sets the start. With fTick at 10 the start is 11, the
  // number the next use gets.
  if (fCache.fPasses++ == 0) fCache.fPassStart = fCache.fTick + 1;
}

TKVNPictureCache::TPass::~TPass()
{
  std::lock_guard lock(fCache.fLock);
  --fCache.fPasses;
}

// The source loses its cache pointer, so the bytes are given back once.
TKVNPictureCache::TRoom::TRoom(TRoom&& aOther) noexcept
    : fCache(std::exchange(aOther.fCache, nullptr)), fBytes(aOther.fBytes), fLarge(aOther.fLarge)
{
}

TKVNPictureCache::TRoom::~TRoom()
{
  if (fCache != nullptr) fCache->GiveBack(fBytes, fLarge);
}

void TKVNPictureCache::GiveBack(std::int64_t aBytes, bool aLarge)
{
  {
    std::lock_guard lock(fLock);
    fInFlight -= aBytes;
    if (aLarge) fLargeRunning = false;
  }
  fChanged.notify_all();
}

// Needs fLock held. Entries last used before the pass go first, oldest first; then those of the
// pass, newest first, so its early pictures stay for a repeat. With a start of 11, uses 4, 9, 11
// and 15 go in the order 4, 9, 15, 11.
bool TKVNPictureCache::DropOne()
{
  // Outside a pass every entry counts as used before it.
  const std::uint64_t passStart = fPasses > 0 ? fPassStart : ~std::uint64_t{0};
  auto victim = fEntries.end();
  const auto before = [&](const TEntry& a, const TEntry& b) {
    const bool aOld = a.Used < passStart, bOld = b.Used < passStart;
    if (aOld != bOld) return aOld;
    return aOld ? a.Used < b.Used : a.Used > b.Used;
  };
  // Pending marks must stay for the threads waiting on them, and dropping an entry of zero bytes
  // would free nothing.
  for (auto it = fEntries.begin(); it != fEntries.end(); ++it)
    if (!it->second.Pending && it->second.Bytes > 0 && (victim == fEntries.end() || before(it->second, victim->second)))
      victim = it;
  if (victim == fEntries.end()) return false;
  fHeld -= victim->second.Bytes;
  fEntries.erase(victim);
  return true;
}

void TKVNPictureCache::Trim(std::int64_t aMore)
{
  while (fHeld + fInFlight + aMore > fBudget && DropOne()) {
  }
  // Faults hold no bytes, so only this limit on the count pushes them out.
  while (fEntries.size() > kMaxPictureEntries) {
    auto oldest = fEntries.end();
    for (auto it = fEntries.begin(); it != fEntries.end(); ++it)
      if (!it->second.Pending && (oldest == fEntries.end() || it->second.Used < oldest->second.Used)) oldest = it;
    if (oldest == fEntries.end()) break;
    fHeld -= oldest->second.Bytes;
    fEntries.erase(oldest);
  }
}

// Waits until the reservations fit together, and lets one large one run at a time. With a budget
// of 100 and 70 in flight, a request for 40 waits until at least 10 come back.
TKVNPictureCache::TRoom TKVNPictureCache::MakeRoom(std::int64_t aBytes, bool aLarge)
{
  std::unique_lock lock(fLock);
  for (;;) {
    Trim(aBytes);
    if (fInFlight + aBytes <= fBudget && !(aLarge && fLargeRunning)) break;
    fChanged.wait(lock);
  }
  fInFlight += aBytes;
  if (aLarge) fLargeRunning = true;
  return TRoom(this, aBytes, aLarge);
}

// Needs fLock held. Inside a pass the final Trim may drop the very entry just stored, as the
// newest goes first, so callers return their own copy of the result.
void TKVNPictureCache::Keep(const QByteArray& aKey, TEntry aEntry)
{
  aEntry.Bytes = aEntry.Read.Image.isNull() ? 0 : aEntry.Read.Image.sizeInBytes();
  aEntry.Used = ++fTick;
  auto& slot = fEntries[aKey];
  // The slot may hold a pending mark or a result another thread stored meanwhile; its bytes leave
  // the sum before it is overwritten.
  fHeld -= slot.Bytes;
  slot = std::move(aEntry);
  fHeld += slot.Bytes;
  Trim(0);
}

TPictureRead TKVNPictureCache::Picture(const QByteArray& aDigest, int aEighths,
                                       const std::function<TPictureRead(int)>& aDecode)
{
  const int eighths = std::clamp(aEighths, 1, kWholePicture);
  const QByteArray key = PictureKey(aDigest, eighths);
  std::unique_lock lock(fLock);
  for (;;) {
    // A picture kept at these eighths or more serves; a fault only at these.
    for (int e = eighths; e <= kWholePicture; ++e) {
      const auto it = fEntries.find(e == eighths ? key : PictureKey(aDigest, e));
      if (it == fEntries.end() || it->second.Pending) continue;
      if (e != eighths && it->second.Read.Image.isNull()) continue;
      it->second.Used = ++fTick;
      return it->second.Read;
    }
    // A finished entry under this key would have returned above, so one found here is pending.
    // After the wait the search starts again, since the result may already have been dropped.
    const auto pending = fEntries.find(key);
    if (pending == fEntries.end()) break;
    fChanged.wait(lock);  // another thread decodes it
  }
  TEntry mark;
  mark.Pending = true;
  mark.Used = ++fTick;
  fEntries.emplace(key, mark);
  lock.unlock();
  TPictureRead read;
  try {
    read = aDecode(eighths);
  } catch (...) {
    // Without removing the mark and waking the waiters, they would wait for a decode that never
    // ends.
    lock.lock();
    fEntries.erase(key);
    lock.unlock();
    fChanged.notify_all();
    throw;
  }
  lock.lock();
  ++fDecodes;
  // The larger picture now serves requests for fewer eighths: a decode at 4 removes those kept at
  // 1 to 3. A failed decode leaves them.
  if (!read.Image.isNull())
    for (int e = 1; e < eighths; ++e) {
      const auto smaller = fEntries.find(PictureKey(aDigest, e));
      if (smaller != fEntries.end() && !smaller->second.Pending) {
        fHeld -= smaller->second.Bytes;
        fEntries.erase(smaller);
      }
    }
  TEntry entry;
  entry.Read = read;
  Keep(key, std::move(entry));
  lock.unlock();
  fChanged.notify_all();
  return read;
}

QImage TKVNPictureCache::Form(const QByteArray& aDigest, const QImage& aPicture, std::uint32_t aForm,
                              const std::function<QImage(QImage)>& aMake)
{
  const QByteArray key = FormKey(aDigest, aPicture, aForm);
  {
    std::lock_guard lock(fLock);
    if (const auto it = fEntries.find(key); it != fEntries.end() && !it->second.Pending) {
      it->second.Used = ++fTick;
      return it->second.Read.Image;
    }
  }
  QImage form;
  {
    // The room ends with this block, before Keep counts the form, so its bytes aren't counted
    // twice and don't push out other entries.
    const TRoom room = MakeRoom(std::min<std::int64_t>(aPicture.sizeInBytes(), fBudget), false);
    form = aMake(aPicture);
  }
  std::lock_guard lock(fLock);
  TEntry entry;
  entry.Read.Image = form;
  entry.Kind = TEntryKind::ekForm;
  Keep(key, std::move(entry));
  return form;
}

TPictureRead TKVNPictureCache::Shown(const QByteArray& aDigest, QSize aSize, std::uint32_t aForm,
                                     const std::function<TPictureRead()>& aMake)
{
  const QByteArray key = ShownKey(aDigest, aSize, aForm);
  // The pictures of this content kept before: what print or another view
  // reads keeps its place.
  std::vector<QByteArray> before;
  {
    std::lock_guard lock(fLock);
    if (const auto it = fEntries.find(key); it != fEntries.end() && !it->second.Pending) {
      it->second.Used = ++fTick;
      return it->second.Read;
    }
    for (const auto& [k, entry] : fEntries)
      if (entry.Kind == TEntryKind::ekPicture && k.startsWith(aDigest)) before.push_back(k);
  }
  // Runs unlocked because the callback goes through Picture and MakeRoom, which take fLock
  // themselves.
  TPictureRead shown = aMake();
  // A fault isn't stored under the shown key.
  if (shown.Image.isNull()) return shown;
  std::lock_guard lock(fLock);
  // A picture decoded only to make the copy goes before it and before what
  // the pass drew: the copy serves the next draws.
  for (auto& [k, entry] : fEntries)
    if (entry.Kind == TEntryKind::ekPicture && !entry.Pending && k.startsWith(aDigest) &&
        std::find(before.begin(), before.end(), k) == before.end())
      entry.Used = 0;
  TEntry entry;
  entry.Read = shown;
  entry.Kind = TEntryKind::ekShown;
  Keep(key, std::move(entry));
  return shown;
}

TKVNPictureCache::TStats TKVNPictureCache::Stats() const
{
  std::lock_guard lock(fLock);
  TStats stats;
  stats.Decodes = fDecodes;
  stats.HeldBytes = fHeld;
  stats.InFlight = fInFlight;
  for (const auto& [key, entry] : fEntries) {
    if (entry.Read.Image.isNull()) continue;
    if (entry.Kind == TEntryKind::ekPicture) stats.Held.push_back(entry.Read.Image.size());
    if (entry.Kind == TEntryKind::ekShown) stats.Shown.push_back(entry.Read.Image.size());
  }
  return stats;
}

void TKVNPictureCache::Clear()
{
  {
    std::lock_guard lock(fLock);
    // Pending marks stay, as their threads still have to replace them and others may be waiting.
    for (auto it = fEntries.begin(); it != fEntries.end();)
      if (it->second.Pending) {
        ++it;
      } else {
        fHeld -= it->second.Bytes;
        it = fEntries.erase(it);
      }
    fDecodes = 0;
  }
  fChanged.notify_all();
}
