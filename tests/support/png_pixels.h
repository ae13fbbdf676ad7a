#pragma once
// Pixels of a PNG written by a reference renderer, read without the GUI
// module: 8-bit RGBA or RGB, not interlaced (what rsvg-convert writes). The
// image data is inflated with Qt Core's zlib and unfiltered row by row.

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace pngpix {

struct TImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // row by row, 0xAARRGGBB

  std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// Nothing for data that is no PNG or a form this reader does not take.
std::optional<TImage> Decode(const QByteArray& aPng);

}  // namespace pngpix
