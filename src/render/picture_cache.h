#pragma once
// The decoded pictures of the whole process, shared by everything that
// draws them: the design surface, the preview, the print run, page exports
// and export workers (each on its own copy of the document), items and the
// background layer alike. A picture is kept by its content (a digest of its
// bytes, PictureDigest) and the eighths of its own size it was decoded at,
// so six items holding the same bytes share one decoded picture, a print
// run decodes a picture once for all its labels and pages, and items hold
// no pixels of their own.
//
// The cache is also the account of what decoded pictures take at once
// (kPictureMemory): what it keeps and the decodes under way (MakeRoom,
// which every decode of picture_reader.h takes). A decode that needs room
// has the pictures kept longest unused given back (a drawing that holds one
// keeps it until it is done), and waits while the decodes under way leave
// none; a large decode of a whole picture also waits until no other runs.
//
// The screen keeps its own copies: a picture as a view shows it, scaled to
// the pixels it takes there (Shown), a small fraction of what print needs,
// so a view whose pictures pass the budget at 600 dpi redraws without a
// decode. While a drawing pass runs (TPass) the pictures it has used are
// given back last, the newest first: a pass that needs more than the budget
// holds keeps the pictures it drew first for the next pass instead of
// giving back each one just before that pass asks for it again.
//
// Thread-safe: one lock over the entries and the account, never held while
// decoding. A picture asked for by two threads at once is decoded once; the
// second waits for the first's.

#include "render/picture_reader.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QTransform>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

// The digest a picture's bytes are kept under: SHA-256 of the bytes.
QByteArray PictureDigest(const QByteArray& aBytes);

// The picture of aDigest through the cache (TKVNPictureCache::Picture), at
// the eighths of its own size aOwn that fill aNeeded pixels (fitted inside
// them when aKeepRatio, else stretched over them; whole when its header
// gave no size), decoded from aBytes, the bytes whose digest it is: a
// picture read from a file is decoded from the bytes that reading found,
// never from the file again, so that what is kept under a digest is always
// the picture of those bytes. Nothing for an empty digest.
TPictureRead CachedPicture(const QByteArray& aDigest, QSize aOwn, QSizeF aNeeded, bool aKeepRatio,
                           const QByteArray& aBytes);

// The picture of aDigest as a view shows it (TKVNPictureCache::Shown): in
// its own orientation, aShown device pixels (each side no more than its
// own size aOwn, and no more than kMaxDrawnPixels in all: a view zoomed
// past that stretches the copy), scaled smoothly from the fewest eighths
// that cover it (decoded from aBytes through the cache), then aFilter
// applied to it, once: aForm names what aFilter does (0: nothing).
TPictureRead ShownPicture(const QByteArray& aDigest, QSize aOwn, QSizeF aShown, std::uint32_t aForm,
                          const std::function<void(QImage&)>& aFilter, const QByteArray& aBytes);
// The device pixels aRect takes along its own sides (width along its top,
// height along its left side) under aToDevice (a painter's
// deviceTransform, and what it is about to add).
QSizeF DevicePixels(const QTransform& aToDevice, const QRectF& aRect);

class TKVNPictureCache {
public:
  // The process's cache, over kPictureMemory.
  static TKVNPictureCache& Instance();
  // A cache of its own over aBudget bytes (tests drive one directly).
  explicit TKVNPictureCache(std::int64_t aBudget);
  TKVNPictureCache(const TKVNPictureCache&) = delete;
  TKVNPictureCache& operator=(const TKVNPictureCache&) = delete;

  // A drawing pass (a view's paint, a page): while one lives, on any
  // thread, the pictures used since the first began are given back after
  // every other, the one used last first.
  class TPass {
  public:
    explicit TPass(TKVNPictureCache& aCache = Instance());
    TPass(const TPass&) = delete;
    TPass& operator=(const TPass&) = delete;
    ~TPass();

  private:
    TKVNPictureCache& fCache;
  };

  // The memory a decode under way holds in the account, given back when it
  // goes.
  class TRoom {
  public:
    TRoom(TRoom&& aOther) noexcept;
    TRoom(const TRoom&) = delete;
    TRoom& operator=(const TRoom&) = delete;
    TRoom& operator=(TRoom&&) = delete;
    ~TRoom();

  private:
    friend class TKVNPictureCache;
    TRoom(TKVNPictureCache* aCache, std::int64_t aBytes, bool aLarge) : fCache(aCache), fBytes(aBytes), fLarge(aLarge) {}
    TKVNPictureCache* fCache;
    std::int64_t fBytes;
    bool fLarge;
  };
  // Room for a decode of aBytes (at most the budget): pictures kept are
  // given back, longest unused first, until the kept and the decodes under
  // way leave room, and while the decodes under way alone leave none it
  // waits for them; aLarge (a whole picture read before it is scaled) also
  // waits until no other such decode runs.
  TRoom MakeRoom(std::int64_t aBytes, bool aLarge);

  // The picture of aDigest decoded at aEighths of its own size or more:
  // kept, or decoded now by aDecode (called with aEighths, without the
  // cache's lock) and kept, a fault too, so that a picture that cannot be
  // read is not decoded again at every drawing. A picture kept at fewer
  // eighths of the same content gives way to the larger one.
  TPictureRead Picture(const QByteArray& aDigest, int aEighths, const std::function<TPictureRead(int)>& aDecode);
  // A form of aPicture (turned, filtered, masked: named by aForm) that
  // aMake makes from it, kept beside it for as long as it is used.
  QImage Form(const QByteArray& aDigest, const QImage& aPicture, std::uint32_t aForm,
              const std::function<QImage(QImage)>& aMake);
  // The picture of aDigest as a view shows it at aSize pixels in the form
  // aForm (turned, filtered: the caller's code): kept, or made now by aMake
  // (without the cache's lock) and kept when it holds a picture. A picture
  // aMake has decoded for it (through Picture) is given back first; one
  // kept before (a print's) keeps its place.
  TPictureRead Shown(const QByteArray& aDigest, QSize aSize, std::uint32_t aForm,
                     const std::function<TPictureRead()>& aMake);

  struct TStats {
    std::int64_t Decodes = 0;    // pictures decoded for drawing since the last Clear
    std::int64_t HeldBytes = 0;  // what the pictures and forms kept take
    std::int64_t InFlight = 0;   // what the decodes under way hold (MakeRoom)
    std::vector<QSize> Held;     // the size of each picture kept (forms and shown copies apart)
    std::vector<QSize> Shown;    // the size of each shown copy kept
  };
  TStats Stats() const;
  // Forgets every picture kept and the count of decodes (tests and
  // benchmarks start from an empty cache).
  void Clear();

private:
  enum class TEntryKind : std::uint8_t { ekPicture, ekForm, ekShown };
  struct TEntry {
    TPictureRead Read;
    bool Pending = false;  // being decoded by another thread
    TEntryKind Kind = TEntryKind::ekPicture;
    std::int64_t Bytes = 0;
    std::uint64_t Used = 0;
  };
  // Gives back one entry that holds pixels: outside a pass the one used
  // longest ago; during one, the one used longest ago before it began, else
  // the one it used last. False when none.
  bool DropOne();
  // Gives back entries until the kept and the decodes under way (with
  // aMore still to come) fit the budget, or nothing is left to give back.
  void Trim(std::int64_t aMore);
  void Keep(const QByteArray& aKey, TEntry aEntry);
  void GiveBack(std::int64_t aBytes, bool aLarge);

  const std::int64_t fBudget;
  mutable std::mutex fLock;
  std::condition_variable fChanged;
  std::map<QByteArray, TEntry> fEntries;
  int fPasses = 0;                // drawing passes alive
  std::uint64_t fPassStart = 0;   // the first tick of the passes alive
  std::int64_t fHeld = 0;      // bytes of the entries
  std::int64_t fInFlight = 0;  // bytes of the decodes under way
  bool fLargeRunning = false;
  std::uint64_t fTick = 0;
  std::int64_t fDecodes = 0;
};
