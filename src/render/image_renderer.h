#pragma once
// Renderer of the image item: reads the picture (embedded bytes, or the
// named file inside the image folder) once, until the item asks for a new
// reading, and draws frame and picture on the screen canvas and the
// printer. The pixels come from the process's picture cache: for print and
// export decoded at the size the item's box takes on paper at kPictureDpi
// (never more than the picture's own pixels), shared by every label and
// page of a run and every item holding the same bytes; for a view (the
// design surface, the preview) a copy scaled smoothly to the pixels the
// picture takes there, filtered, kept for the next draws. An item holds no
// pixels of its own. A picture bound to a field is the record's, read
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

  // What the first drawing reads: the picture's bytes (those the item
  // holds, or its named file's as they are then: later changes of the file
  // are not seen until a new reading), their digest and its own pixel size;
  // an item that embeds its named file takes the file's picture in from
  // then on (re-encoded whole as PNG, or, where the whole picture cannot be
  // decoded within the budget, the file's own bytes). Then the picture
  // decoded at its printed size, kept in the cache, or why it cannot be
  // read, the size the record gave kept. Nothing once read, until the item
  // asks for a new reading; a new reading of the very bytes read last (an
  // undo puts them back shared) keeps their digest. True when the reading
  // changed what the item's record keeps (the file's bytes embedded, the
  // pixel size).
  bool ReadPicture();
  // The opening's word on the picture: a named file missing, or the bytes
  // the item holds decoded now (and kept for the first drawing) and found
  // damaged or too large.
  QString PictureProblem() override;
  // The picture as print and export draw it: read (ReadPicture) and
  // decoded at the eighths of its own size that fill its box on paper at
  // kPictureDpi. Image null with no fault when the item has no picture.
  TPictureRead Picture();

private:
  // What a reading found, taken under the lock.
  struct TReading {
    QByteArray Digest;
    QSize Own;
    QByteArray Bytes;
  };
  TReading Reading();
  // What Picture gives, of aReading.
  TPictureRead Printed(const TReading& aReading) const;
  // The pixels the picture fills on paper at kPictureDpi: its box, turned
  // with the item.
  QSizeF DrawnPixels() const;
  // What a page says of a picture it could not draw: why it cannot be
  // read, or the named file it found missing.
  QString Problem(const TPictureRead& aRead);
  std::mutex fLock;
  // What the last reading found: the picture's bytes (the item's, or its
  // file's as read then; empty when there were none), their digest and the
  // size their header announces.
  QByteArray fContent;
  QString fReadError;  // the named file there but not read
  QByteArray fDigest;
  QSize fOwnSize;
  bool fRead = false;
};
