/*
 * Turns the bytes of a PNG into 0xAARRGGBB pixels: one walk over the chunks, one inflate of the
 * joined image data, then one pass over the rows. Each row is rebuilt from its own earlier bytes
 * and from the row above, so the rows have to be taken from top to bottom. A form the reader does
 * not take, or data of the wrong length, gives nothing rather than part of a picture.
 */
#include "support/png_pixels.h"

#include <QtEndian>

#include <cstdlib>

namespace pngpix {

namespace {

std::uint32_t Be32(const char* p) { return qFromBigEndian<std::uint32_t>(p); }

// Picks whichever of left (a), above (b) and upper left (c) lies nearest to a + b - c. On a tie
// the order a, b, c is part of the PNG format and must stay. For 10, 20, 15 the estimate is 15,
// the distances are 5, 5 and 0, and c is taken.
int Paeth(int a, int b, int c)
{
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

std::optional<TImage> Decode(const QByteArray& aPng)
{
  if (!aPng.startsWith("\x89PNG\r\n\x1a\n")) return std::nullopt;
  TImage img;
  int channels = 0;
  QByteArray idat;
  // A chunk is length, type, data and checksum, so 12 bytes besides its data; the checksum is
  // stepped over.
  for (qsizetype pos = 8; pos + 12 <= aPng.size();) {
    const std::uint32_t len = Be32(aPng.constData() + pos);
    const QByteArray type = aPng.mid(pos + 4, 4);
    if (pos + 12 + qsizetype(len) > aPng.size()) return std::nullopt;
    const char* data = aPng.constData() + pos + 8;
    if (type == "IHDR") {
      img.width = int(Be32(data));
      img.height = int(Be32(data + 4));
      const int depth = data[8], colour = data[9], interlace = data[12];
      if (depth != 8 || interlace != 0 || (colour != 6 && colour != 2)) return std::nullopt;
      channels = colour == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      idat.append(data, len);
    }
    pos += 12 + qsizetype(len);
  }
  // The channel count is still 0 when no header chunk was met.
  if (channels == 0 || img.width <= 0 || img.height <= 0) return std::nullopt;

  const qsizetype stride = qsizetype(img.width) * channels;
  // Each row has one filter byte in front: 10 x 4 pixels of RGBA make (40 + 1) * 4 = 164 bytes.
  const qsizetype size = (stride + 1) * img.height;
  // qUncompress takes the zlib stream after the expected size, big-endian.
  QByteArray framed(4, '\0');
  qToBigEndian<std::uint32_t>(std::uint32_t(size), framed.data());
  const QByteArray raw = qUncompress(framed + idat);
  // A failed inflate returns an empty array and ends here too.
  if (raw.size() != size) return std::nullopt;

  // The format takes the row above the first one as zeros.
  std::vector<std::uint8_t> prev(static_cast<std::size_t>(stride), 0);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(stride), 0);
  img.argb.reserve(std::size_t(img.width) * img.height);
  for (int y = 0; y < img.height; ++y) {
    const auto* line = reinterpret_cast<const std::uint8_t*>(raw.constData() + y * (stride + 1));
    const int filter = line[0];
    for (qsizetype i = 0; i < stride; ++i) {
      // The same channel of the pixel to the left, already rebuilt; 0 in the first pixel.
      const int a = i >= channels ? row[std::size_t(i - channels)] : 0;
      const int b = prev[std::size_t(i)];
      const int c = i >= channels ? prev[std::size_t(i - channels)] : 0;
      int pred = 0;
      switch (filter) {
        case 0: pred = 0; break;
        case 1: pred = a; break;
        case 2: pred = b; break;
        case 3: pred = (a + b) / 2; break;
        case 4: pred = Paeth(a, b, c); break;
        default: return std::nullopt;
      }
      // The sum wraps at 256, as the filters require: 200 + 100 gives 44.
      row[std::size_t(i)] = std::uint8_t(line[i + 1] + pred);
    }
    for (int x = 0; x < img.width; ++x) {
      const std::uint8_t* px = row.data() + std::size_t(x) * channels;
      const std::uint32_t alpha = channels == 4 ? px[3] : 0xFF;
      img.argb.push_back(alpha << 24 | std::uint32_t(px[0]) << 16 | std::uint32_t(px[1]) << 8 | px[2]);
    }
    // The old row's bytes are left in row; each is overwritten before it is read as a left
    // neighbour.
    prev.swap(row);
  }
  return img;
}

}  // namespace pngpix
