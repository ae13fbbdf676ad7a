#pragma once
// Fixed data of the PDF417 symbology.

#include <cstdint>

namespace pdf417 {

// Bar-space pattern of every codeword in clusters 0, 3 and 6 (index 0, 1, 2):
// 17 modules, the leftmost in bit 16, 1 for a bar.
extern const std::uint32_t kClusterPatterns[3][929];

}  // namespace pdf417
