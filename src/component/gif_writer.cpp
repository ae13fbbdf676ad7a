/*
 * Flattens the picture onto white, reduces it to palette indexes, optionally gives one index to
 * see-through pixels, and writes the rows through giflib into a byte array. giflib reaches that
 * array through its user-data pointer and the Append callback. Failures while writing pass through
 * one catch block that frees the colour map and closes the handle before the error travels on.
 */
#include "component/gif_writer.h"

#include "foundation/errors.h"

#include <QImage>
#include <QPainter>

#include <gif_lib.h>

#include <algorithm>
#include <vector>

namespace {

// giflib treats a count other than the requested length as a failed write, so the full length is
// returned.
int Append(GifFileType* aGif, const GifByteType* aData, int aLength)
{
  static_cast<QByteArray*>(aGif->UserData)->append(reinterpret_cast<const char*>(aData), aLength);
  return aLength;
}

[[noreturn]] void Fail(int aError)
{
  const char* reason = GifErrorString(aError);
  throw EZORError(QStringLiteral("Error saving Bitmap to gif: %1")
                      .arg(reason != nullptr ? QString::fromLatin1(reason) : QString::number(aError)));
}

}  // namespace

QByteArray EncodeGif(const QImage& aImage, bool aTransparent)
{
  if (aImage.isNull()) throw EZORError(QStringLiteral("Error saving Bitmap to gif: no picture"));
  if (aImage.width() > kGifMaxSide || aImage.height() > kGifMaxSide)
    throw EZORError(QStringLiteral("Error saving Bitmap to gif: a GIF picture is at most %1 pixels wide and high")
                        .arg(kGifMaxSide));
  // The colours over white, reduced to a palette; what was transparent is
  // marked afterwards.
  QImage opaque(aImage.size(), QImage::Format_RGB32);
  opaque.fill(Qt::white);
  {
    QPainter p(&opaque);
    p.drawImage(0, 0, aImage);
  }
  QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  QList<QRgb> table = indexed.colorTable();
  int transparent = -1;
  if (aTransparent) {
    // With room left, the new index is one no pixel uses yet: a table of 5 colours gives index 5.
    if (table.size() < 256) {
      transparent = static_cast<int>(table.size());
      table.append(qRgb(255, 255, 255));
    } else {
      // A full palette gives up its lightest entry.
      transparent = static_cast<int>(std::max_element(table.begin(), table.end(),
                                                      [](QRgb a, QRgb b) { return qGray(a) < qGray(b); }) -
                                     table.begin());
    }
    // The flattened image has lost its alpha, so it is read from the source: alpha 127 becomes
    // transparent, 128 keeps its colour.
    const QImage alpha = aImage.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < indexed.height(); ++y) {
      const QRgb* src = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
      uchar* dst = indexed.scanLine(y);
      for (int x = 0; x < indexed.width(); ++x)
        if (qAlpha(src[x]) < 128) dst[x] = static_cast<uchar>(transparent);
    }
  }
  // giflib wants a power of two colours.
  int size = 2;
  while (size < table.size()) size *= 2;
  // Slots past the table stay black: 6 entries need size 8, which leaves two fillers.
  std::vector<GifColorType> colors(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  for (int i = 0; i < table.size(); ++i)
    colors[static_cast<std::size_t>(i)] = {static_cast<GifByteType>(qRed(table[i])),
                                           static_cast<GifByteType>(qGreen(table[i])),
                                           static_cast<GifByteType>(qBlue(table[i]))};

  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, &Append, &error);
  if (gif == nullptr) Fail(error);
  ColorMapObject* map = GifMakeMapObject(size, colors.data());
  const auto close = [&] {
    int closeError = 0;
    const int result = EGifCloseFile(gif, &closeError);
    gif = nullptr;
    return result == GIF_OK ? 0 : closeError;
  };
  try {
    if (map == nullptr) Fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    // The graphics control extension belongs to GIF89a, and the version must be set before the
    // screen descriptor writes the header.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) != GIF_OK) Fail(gif->Error);
    if (transparent >= 0) {
      // The first byte switches transparency on, the two zeros are the delay, and the last byte is
      // the transparent index. The block must precede the image it applies to.
      const GifByteType control[4] = {0x01, 0, 0, static_cast<GifByteType>(transparent)};
      if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_OK) Fail(gif->Error);
    }
    if (EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) != GIF_OK) Fail(gif->Error);
    for (int y = 0; y < indexed.height(); ++y)
      if (EGifPutLine(gif, indexed.scanLine(y), indexed.width()) != GIF_OK) Fail(gif->Error);
  } catch (...) {
    GifFreeMapObject(map);
    if (gif != nullptr) close();
    throw;
  }
  GifFreeMapObject(map);
  // Closing writes the trailer, so a failure here also means an incomplete file. It stands outside
  // the try block, so the handle is not closed twice.
  if (const int closeError = close(); closeError != 0) Fail(closeError);
  return out;
}
