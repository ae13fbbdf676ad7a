#include "render/picture_reader.h"

#include "foundation/msg.h"
#include "render/picture_cache.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Qt's own limit is process-wide and checked as each decoder allocates its
// pixels: it is raised once to what a picture within the bound may take in
// the widest form Qt decodes these formats into (8 bytes a pixel, a 16-bit
// PNG), so that it never refuses one the bound lets through. Before the
// first picture is read here, on whichever thread that is.
void FitQtLimitToTheBound()
{
  static const bool fitted = [] {
    constexpr std::int64_t kWidestPixel = 8;
    constexpr std::int64_t megabytes = (kMaxPicturePixels * kWidestPixel >> 20) + 16;
    const int now = QImageReader::allocationLimit();
    if (now != 0 && now < megabytes) QImageReader::setAllocationLimit(static_cast<int>(megabytes));
    return true;
  }();
  (void)fitted;
}

bool PastTheBound(QSize aSize)
{
  return aSize.isValid() && std::int64_t{aSize.width()} * aSize.height() > kMaxPicturePixels;
}

// A decode above this size waits for no other whole-picture decode to run:
// workers drawing at once cannot add such decodes up.
constexpr std::int64_t kLargeDecode = std::int64_t{64} << 20;

// The bytes at aPos of the picture's file or bytes, fewer at its end.
using TPictureBytesAt = std::function<QByteArray(std::int64_t aPos, int aCount)>;

std::uint32_t BigEndian(const QByteArray& aBytes, int aAt, int aCount)
{
  std::uint32_t v = 0;
  for (int i = 0; i < aCount; ++i) v = v << 8 | static_cast<std::uint8_t>(aBytes[aAt + i]);
  return v;
}

// What a JPEG decoder holds besides the pixels it gives: nothing for a
// sequential picture whose first scan holds every component (it decodes
// row by row), the coefficients of the whole picture (64 of 2 bytes a
// block of each component) for a progressive one or one whose components
// come in scans of their own, which it must keep until the last scan.
std::int64_t JpegCoefficientBytes(const TPictureBytesAt& aAt)
{
  if (aAt(0, 2) != QByteArrayLiteral("\xFF\xD8")) return 0;
  std::int64_t pos = 2;
  bool progressive = false;
  int components = 0;
  std::int64_t coefficients = 0;
  for (int markers = 0; markers < 100000; ++markers) {
    const QByteArray head = aAt(pos, 4);
    if (head.size() < 2 || static_cast<std::uint8_t>(head[0]) != 0xFF) return 0;
    const std::uint8_t m = static_cast<std::uint8_t>(head[1]);
    if (m == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) {  // no length
      pos += 2;
      continue;
    }
    if (head.size() < 4) return 0;
    const std::uint32_t length = BigEndian(head, 2, 2);
    if (length < 2) return 0;
    const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (frame) {
      const QByteArray f = aAt(pos + 4, static_cast<int>(length - 2));
      if (f.size() < 6) return 0;
      const std::int64_t height = BigEndian(f, 1, 2), width = BigEndian(f, 3, 2);
      components = static_cast<std::uint8_t>(f[5]);
      if (f.size() < 6 + 3 * components) return 0;
      progressive = (m & 3) == 2;
      int hMax = 1, vMax = 1;
      for (int c = 0; c < components; ++c) {
        const int hv = static_cast<std::uint8_t>(f[7 + 3 * c]);
        hMax = std::max(hMax, hv >> 4);
        vMax = std::max(vMax, hv & 15);
      }
      coefficients = 0;
      for (int c = 0; c < components; ++c) {
        const int hv = static_cast<std::uint8_t>(f[7 + 3 * c]);
        const std::int64_t h = std::max(1, hv >> 4), v = std::max(1, hv & 15);
        const std::int64_t across = (width * h + hMax * 8 - 1) / (hMax * 8);
        const std::int64_t down = (height * v + vMax * 8 - 1) / (vMax * 8);
        coefficients += (across + h - 1) / h * h * ((down + v - 1) / v * v) * 64 * 2;
      }
    }
    if (m == 0xDA) {  // the first scan
      const QByteArray scan = aAt(pos + 4, 1);
      const int inScan = scan.isEmpty() ? 0 : static_cast<std::uint8_t>(scan[0]);
      return progressive || inScan < components ? coefficients : 0;
    }
    pos += 2 + length;
  }
  return 0;
}

// Whether Qt's PNG decoder scales this picture row by row as it reads it,
// with no whole-size buffer: 8-bit colour (with or without alpha) or grey
// with alpha, not interlaced.
bool PngScalesAsItReads(const TPictureBytesAt& aAt)
{
  const QByteArray h = aAt(0, 29);
  if (h.size() < 29 || h.mid(12, 4) != "IHDR") return false;
  const int depth = static_cast<std::uint8_t>(h[24]), colour = static_cast<std::uint8_t>(h[25]);
  const bool interlaced = h[28] != 0;
  return depth == 8 && (colour == 2 || colour == 4 || colour == 6) && !interlaced;
}

std::int64_t BytesPerPixel(QImage::Format aFormat)
{
  // A scaled picture comes out at 4 bytes a pixel at least.
  const int bits = aFormat == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(aFormat).bitsPerPixel();
  return std::max<std::int64_t>(4, bits / 8);
}

std::int64_t Pixels(QSize aSize) { return std::int64_t{aSize.width()} * aSize.height(); }

TPictureRead Read(QImageReader& aReader, const TPictureBytesAt& aAt, int aEighths)
{
  FitQtLimitToTheBound();
  TPictureRead read;
  read.Fault = TPictureFault::pfDamaged;
  if (!aReader.canRead()) return read;
  // The size the header announces, before any pixel is decoded.
  read.Size = aReader.size();
  if (PastTheBound(read.Size)) {
    read.Fault = TPictureFault::pfTooLarge;
    return read;
  }
  const int eighths = std::clamp(aEighths, 1, kWholePicture);
  std::int64_t cost = kPictureMemory;  // a picture that announces no size is read alone
  bool whole = true;
  QSize scaled;
  if (read.Size.isValid() && !read.Size.isEmpty()) {
    const QByteArray format = aReader.format();
    const std::int64_t perPixel = BytesPerPixel(aReader.imageFormat());
    const QSize out = EighthsSize(read.Size, eighths);
    if (out != read.Size) scaled = out;
    std::int64_t held = 0;  // what the decoder holds besides what it gives
    if (format == "jpeg") {
      held = JpegCoefficientBytes(aAt);
      // A size between its steps is decoded a step larger and scaled.
      if (scaled.isValid()) held += Pixels(out) * perPixel;
    } else if (scaled.isValid() && !(format == "png" && PngScalesAsItReads(aAt))) {
      held = Pixels(read.Size) * perPixel;
    }
    cost = held + Pixels(out) * perPixel;
    whole = held > 0;
  }
  if (cost > kPictureMemory) {
    read.Fault = TPictureFault::pfTooLarge;
    read.Cost = cost;
    return read;
  }
  const TKVNPictureCache::TRoom room = TKVNPictureCache::Instance().MakeRoom(cost, whole && cost > kLargeDecode);
  if (scaled.isValid()) aReader.setScaledSize(scaled);
  QImage image;
  if (!aReader.read(&image) || image.isNull()) return read;
  if (!read.Size.isValid()) read.Size = image.size();
  // A decoder that announces no size is held to the bound all the same.
  if (PastTheBound(image.size())) {
    read.Fault = TPictureFault::pfTooLarge;
    return read;
  }
  read.Image = std::move(image);
  read.Fault = TPictureFault::pfNone;
  return read;
}

}  // namespace

int DecodeEighths(QSize aOwn, QSizeF aNeeded, bool aKeepRatio)
{
  if (aOwn.isEmpty()) return kWholePicture;
  const double across = std::max(0.0, aNeeded.width()) / aOwn.width();
  const double down = std::max(0.0, aNeeded.height()) / aOwn.height();
  const double share = aKeepRatio ? std::min(across, down) : std::max(across, down);
  int eighths = share >= 1 ? kWholePicture : std::clamp(static_cast<int>(std::ceil(share * 8 - 1e-9)), 1, 8);
  while (eighths > 1 && Pixels(EighthsSize(aOwn, eighths)) > kMaxDrawnPixels) --eighths;
  return eighths;
}

QSize EighthsSize(QSize aOwn, int aEighths)
{
  if (aEighths >= kWholePicture) return aOwn;
  // Rounded down: a JPEG decoder asked for no more than its step gives
  // that step, not the next one.
  const auto side = [&](int aSide) { return std::max(1, static_cast<int>(std::int64_t{aSide} * aEighths / 8)); };
  return {side(aOwn.width()), side(aOwn.height())};
}

TPictureRead DecodePicture(const QByteArray& aBytes, int aEighths)
{
  QByteArray bytes = aBytes;
  QBuffer buffer(&bytes);
  if (bytes.isEmpty() || !buffer.open(QIODevice::ReadOnly)) return {QImage(), TPictureFault::pfDamaged, QSize()};
  QImageReader reader(&buffer);
  return Read(
      reader, [&](std::int64_t aPos, int aCount) { return aBytes.mid(aPos, aCount); }, aEighths);
}

TPictureRead DecodePictureFile(const QString& aPath, int aEighths)
{
  QImageReader reader(aPath);
  QFile file(aPath);
  const bool open = file.open(QIODevice::ReadOnly);
  return Read(
      reader,
      [&](std::int64_t aPos, int aCount) {
        return open && aPos >= 0 && file.seek(aPos) ? file.read(aCount) : QByteArray();
      },
      aEighths);
}

TPictureRead PictureHeader(const QByteArray& aBytes)
{
  FitQtLimitToTheBound();
  QByteArray bytes = aBytes;
  QBuffer buffer(&bytes);
  TPictureRead read;
  read.Fault = TPictureFault::pfDamaged;
  if (bytes.isEmpty() || !buffer.open(QIODevice::ReadOnly)) return read;
  QImageReader reader(&buffer);
  if (!reader.canRead()) return read;
  read.Size = reader.size();
  read.Fault = PastTheBound(read.Size) ? TPictureFault::pfTooLarge : TPictureFault::pfNone;
  return read;
}

TEmbeddedPicture EmbeddedPicture(const QByteArray& aFile)
{
  // A decode of the whole picture, once.
  const TPictureRead whole = DecodePicture(aFile);
  if (!whole.Image.isNull()) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (whole.Image.save(&buffer, "PNG", 80)) return {png, QByteArrayLiteral("png")};
  }
  // Too costly to decode whole (the cost is known only for a picture within
  // the bound), or not encoded again.
  if (whole.Image.isNull() && !(whole.Fault == TPictureFault::pfTooLarge && whole.Cost > 0)) return {};
  QByteArray bytes = aFile;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  return {aFile, QImageReader::imageFormat(&buffer)};
}

QString PictureFaultText(const TPictureRead& aRead, const QString& aFile)
{
  switch (aRead.Fault) {
    case TPictureFault::pfNone:
      return {};
    case TPictureFault::pfDamaged:
      return aFile.isEmpty()
                 ? QStringLiteral("The picture it holds cannot be read: it is damaged or of another kind")
                 : QStringLiteral("The file \"%1\" holds no picture that can be read: it is damaged or of another kind.")
                       .arg(aFile);
    case TPictureFault::pfTooLarge: {
      const QString text =
          aRead.Cost > 0 ? TKVNMsg::GetErrorValue(QStringLiteral("PictureTooCostly"))
                               .arg(aRead.Size.width())
                               .arg(aRead.Size.height())
                               .arg((aRead.Cost + (1 << 20) - 1) >> 20)
                               .arg(kPictureMemory >> 20)
                         : TKVNMsg::GetErrorValue(QStringLiteral("PictureTooLarge"))
                               .arg(aRead.Size.width())
                               .arg(aRead.Size.height())
                               .arg(kMaxPicturePixels / 1000000);
      return aFile.isEmpty() ? text : QStringLiteral("The file \"%1\" cannot be used. %2.").arg(aFile, text);
    }
  }
  return {};
}
