#pragma once
// Renderer of the image item: reads the picture (embedded bytes, or the
// named file inside the image folder) once, until the item asks for a new
// reading, and draws frame and picture on the screen canvas and the
// printer. The pixels come from the process's picture cache, decoded at the
// size the item's box takes on paper at kPictureDpi (never more than the
// picture's own pixels): the screen, every label and page of a run and
// every item holding the same bytes share one decoded picture, and an item
// holds none of its own. A picture bound to a field is the record's, read
// for each label through the same cache. A picture that cannot be read
// (damaged, or too large) is not drawn, and a page of a run names it among
// its problems.

#include "items/geometry/image.h"
#include "render/picture_reader.h"

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <mutex>

class TKVNImage final : public TKVNBaseImage {
public:
  using TKVNBaseImage::TKVNBaseImage;
  void Draw(TKVNBaseDraw& drw) override;
  void Print(TKVNBaseDraw& drw) override;

  // What the first drawing reads: the picture's content (its digest) and
  // its own pixel size, and, when it comes from the named file, its bytes,
  // which the item embeds from then on (re-encoded whole as PNG); then the
  // picture decoded at its drawn size, kept in the cache for the drawings
  // after it, or why it cannot be read, the size the record gave kept.
  // Nothing once read, until the item asks for a new reading. True when
  // the reading changed what the item's record keeps (the file's bytes
  // embedded, the pixel size).
  bool ReadPicture();
  // The opening's word on the picture: a named file missing, or the bytes
  // the item holds decoded now (and kept for the first drawing) and found
  // damaged or too large.
  QString PictureProblem() override;
  // The picture as the item draws it: read (ReadPicture) and decoded at the
  // eighths of its own size that fill its box on paper at kPictureDpi.
  // Image null with no fault when the item has no picture.
  TPictureRead Picture();

private:
  // The pixels the picture fills on paper at kPictureDpi: its box, turned
  // with the item.
  QSizeF DrawnPixels() const;
  // The picture of aDigest and own size aOwn from the cache, decoded from
  // aBytes, or from the file at aFile when there are none.
  TPictureRead Cached(const QByteArray& aDigest, QSize aOwn, const QByteArray& aBytes, const QString& aFile) const;

  std::mutex fLock;
  // What the last reading found: the digest of the picture's bytes (empty
  // when there was none to read) and the size its header announces.
  QByteArray fDigest;
  QSize fOwnSize;
  bool fRead = false;
};
