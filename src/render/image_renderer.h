#pragma once
// Renderer of the image item: decodes the picture (embedded bytes, or the
// named file inside the image folder) once and keeps it until the item asks
// for a new reading, then draws frame and picture on the screen canvas; on
// the printer it loads the picture (or the bound data's) for every label.

#include "items/geometry/image.h"

#include <QImage>

#include <mutex>

class TKVNImage final : public TKVNBaseImage {
public:
  using TKVNBaseImage::TKVNBaseImage;
  void Draw(TKVNBaseDraw& drw) override;
  void Print(TKVNBaseDraw& drw) override;

  // The picture an item shows: its embedded bytes, else its file inside the
  // image folder; a null image when there is none or it does not decode.
  QImage LoadPicture(bool aEmbedFile);
  // What the first drawing reads: the picture, kept for the drawings after
  // it, its pixel size and, when it comes from the named file, its bytes,
  // which the item embeds from then on. Nothing once read, until the item
  // asks for a new reading.
  void ReadPicture();

private:
  // The decoded picture, shared by whichever thread draws.
  std::mutex fLock;
  QImage fPicture;
};
