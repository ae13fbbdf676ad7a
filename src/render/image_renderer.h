#pragma once
// Renderer of the image item: decodes the picture (embedded bytes, or the
// named file inside the image folder) once and keeps it until the item asks
// for a new reading, then draws frame and picture on the screen canvas; on
// the printer it loads the picture (or the bound data's) for every label.
// A picture that cannot be read (damaged, or past the decoder's bound) is
// not drawn, and a page of a run names it among its problems.

#include "items/geometry/image.h"
#include "render/picture_reader.h"

#include <QImage>
#include <QString>

#include <mutex>

class TKVNImage final : public TKVNBaseImage {
public:
  using TKVNBaseImage::TKVNBaseImage;
  void Draw(TKVNBaseDraw& drw) override;
  void Print(TKVNBaseDraw& drw) override;

  // The picture an item shows: its embedded bytes, else its file inside the
  // image folder; no picture and no fault when it has neither. With
  // aEmbedFile, a picture read from the file becomes the item's bytes when
  // the item embeds.
  TPictureRead LoadPicture(bool aEmbedFile);
  // What the first drawing reads: the picture, kept for the drawings after
  // it, its pixel size and, when it comes from the named file, its bytes,
  // which the item embeds from then on; or why it cannot be read, the size
  // the record gave kept. Nothing once read, until the item asks for a new
  // reading. True when the reading changed what the item's record keeps
  // (the file's bytes embedded, the pixel size).
  bool ReadPicture();
  // The opening's word on the picture: a named file missing, or the bytes
  // the item holds decoded now (and kept for the first drawing) and found
  // damaged or too large.
  QString PictureProblem() override;

private:
  // The decoded picture, shared by whichever thread draws.
  std::mutex fLock;
  QImage fPicture;
  // Why the last reading found no picture to draw; empty when it found one
  // or there was none to read.
  QString fProblem;
};
