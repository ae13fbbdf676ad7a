#pragma once
// Picture files for the tests and benchmarks of what a decoder takes, among
// them files whose headers announce another size than their pixels have: a
// few hundred bytes may announce the largest picture, and the decoder fills
// in what is missing, as it does for a file broken off.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cstdint>

// aImage as a JPEG of quality 90 (Qt's encoder: colours subsampled 2 x 2),
// sequential or progressive.
inline QByteArray JpegBytes(const QImage& aImage, bool aProgressive = false)
{
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(90);
  writer.setProgressiveScanWrite(aProgressive);
  writer.write(aImage);
  return jpeg;
}

// The JPEG aJpeg with its frame header's size set to aWidth x aHeight (at
// most 65535): the scans that follow are still aJpeg's. With aFullColour
// every component is sampled at full size (a decoder then keeps three
// times the coefficients of the grey alone).
inline QByteArray JpegAnnouncing(const QByteArray& aJpeg, std::uint16_t aWidth, std::uint16_t aHeight,
                                 bool aFullColour = false)
{
  // Markers from the start: each but the start of image carries its length;
  // the frame header (SOF0 to SOF15 less DHT, JPG, DAC) holds precision,
  // height, width, the component count and three bytes per component.
  QByteArray jpeg = aJpeg;
  qsizetype at = 2;
  while (at + 4 <= jpeg.size() && static_cast<std::uint8_t>(jpeg[at]) == 0xFF) {
    const std::uint8_t m = static_cast<std::uint8_t>(jpeg[at + 1]);
    const int length = static_cast<std::uint8_t>(jpeg[at + 2]) << 8 | static_cast<std::uint8_t>(jpeg[at + 3]);
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
      if (at + 10 > jpeg.size()) break;
      jpeg[at + 5] = static_cast<char>(aHeight >> 8);
      jpeg[at + 6] = static_cast<char>(aHeight & 0xFF);
      jpeg[at + 7] = static_cast<char>(aWidth >> 8);
      jpeg[at + 8] = static_cast<char>(aWidth & 0xFF);
      const int components = static_cast<std::uint8_t>(jpeg[at + 9]);
      if (aFullColour)
        for (int c = 0; c < components && at + 11 + 3 * c < jpeg.size(); ++c) jpeg[at + 11 + 3 * c] = 0x11;
      break;
    }
    at += 2 + length;
  }
  return jpeg;
}
