#include "render/picture_cache.h"

#include <QCryptographicHash>

#include <algorithm>
#include <utility>

namespace {

// Faults and forms kept take a place each: at most this many entries.
constexpr std::size_t kMaxPictureEntries = 4096;

QByteArray PictureKey(const QByteArray& aDigest, int aEighths)
{
  return aDigest + 'p' + static_cast<char>(aEighths);
}

QByteArray FormKey(const QByteArray& aDigest, const QImage& aPicture, std::uint32_t aForm)
{
  const qint64 source = aPicture.cacheKey();
  return aDigest + 'f' + QByteArray(reinterpret_cast<const char*>(&source), sizeof source) +
         QByteArray(reinterpret_cast<const char*>(&aForm), sizeof aForm);
}

}  // namespace

QByteArray PictureDigest(const QByteArray& aBytes)
{
  return QCryptographicHash::hash(aBytes, QCryptographicHash::Sha256);
}

TPictureRead CachedPicture(const QByteArray& aDigest, QSize aOwn, QSizeF aNeeded, bool aKeepRatio,
                           const QByteArray& aBytes, const QString& aFile)
{
  if (aDigest.isEmpty()) return {};
  const int eighths = aOwn.isValid() ? DecodeEighths(aOwn, aNeeded, aKeepRatio) : kWholePicture;
  return TKVNPictureCache::Instance().Picture(aDigest, eighths, [&](int aEighths) {
    return aBytes.isEmpty() ? DecodePictureFile(aFile, aEighths) : DecodePicture(aBytes, aEighths);
  });
}

TKVNPictureCache& TKVNPictureCache::Instance()
{
  // Never destroyed: threads that outlive main's return may still draw.
  static auto* cache = new TKVNPictureCache;
  return *cache;
}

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

bool TKVNPictureCache::DropOldest()
{
  auto oldest = fEntries.end();
  for (auto it = fEntries.begin(); it != fEntries.end(); ++it)
    if (!it->second.Pending && it->second.Bytes > 0 && (oldest == fEntries.end() || it->second.Used < oldest->second.Used))
      oldest = it;
  if (oldest == fEntries.end()) return false;
  fHeld -= oldest->second.Bytes;
  fEntries.erase(oldest);
  return true;
}

void TKVNPictureCache::Trim(std::int64_t aMore)
{
  while (fHeld + fInFlight + aMore > kPictureMemory && DropOldest()) {
  }
  while (fEntries.size() > kMaxPictureEntries) {
    auto oldest = fEntries.end();
    for (auto it = fEntries.begin(); it != fEntries.end(); ++it)
      if (!it->second.Pending && (oldest == fEntries.end() || it->second.Used < oldest->second.Used)) oldest = it;
    if (oldest == fEntries.end()) break;
    fHeld -= oldest->second.Bytes;
    fEntries.erase(oldest);
  }
}

TKVNPictureCache::TRoom TKVNPictureCache::MakeRoom(std::int64_t aBytes, bool aLarge)
{
  std::unique_lock lock(fLock);
  for (;;) {
    Trim(aBytes);
    if (fInFlight + aBytes <= kPictureMemory && !(aLarge && fLargeRunning)) break;
    fChanged.wait(lock);
  }
  fInFlight += aBytes;
  if (aLarge) fLargeRunning = true;
  return TRoom(this, aBytes, aLarge);
}

void TKVNPictureCache::Keep(const QByteArray& aKey, TEntry aEntry)
{
  aEntry.Bytes = aEntry.Read.Image.isNull() ? 0 : aEntry.Read.Image.sizeInBytes();
  aEntry.Used = ++fTick;
  auto& slot = fEntries[aKey];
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
    lock.lock();
    fEntries.erase(key);
    lock.unlock();
    fChanged.notify_all();
    throw;
  }
  lock.lock();
  ++fDecodes;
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
    const TRoom room = MakeRoom(std::min<std::int64_t>(aPicture.sizeInBytes(), kPictureMemory), false);
    form = aMake(aPicture);
  }
  std::lock_guard lock(fLock);
  TEntry entry;
  entry.Read.Image = form;
  entry.IsForm = true;
  Keep(key, std::move(entry));
  return form;
}

TKVNPictureCache::TStats TKVNPictureCache::Stats() const
{
  std::lock_guard lock(fLock);
  TStats stats;
  stats.Decodes = fDecodes;
  stats.HeldBytes = fHeld;
  for (const auto& [key, entry] : fEntries)
    if (!entry.IsForm && !entry.Read.Image.isNull()) stats.Held.push_back(entry.Read.Image.size());
  return stats;
}

void TKVNPictureCache::Clear()
{
  {
    std::lock_guard lock(fLock);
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
