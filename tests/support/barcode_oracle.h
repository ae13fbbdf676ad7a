#pragma once
// Reads symbols we generate with an independent decoder (zxing-cpp), so that
// encoder tests check what a scanner would read rather than our own idea of it.

#include "support/external_tool.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace oracle {

// 8-bit grey picture, 0 = black, 255 = white.
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// A 2D symbol: rows of modules, true = dark. Drawn with a quiet zone of
// aQuiet modules on every side and aScale pixels per module.
GreyImage RenderMatrix(const std::vector<std::vector<bool>>& aModules, int aScale = 4, int aQuiet = 4);

// A linear symbol given as element widths in modules, alternating bar and
// space and starting with a bar. aHeight is in pixels.
GreyImage RenderBars(const std::vector<int>& aWidths, int aScale = 3, int aQuiet = 12, int aHeight = 60);

// A linear symbol given as a module string: '1' dark, '0' light.
GreyImage RenderModules(const std::string& aModules, int aScale = 3, int aQuiet = 12, int aHeight = 60);

struct Decoded {
  std::string text;            // UTF-8
  std::vector<std::uint8_t> bytes;  // raw content, without character-set conversion
  std::string symbologyIdentifier;  // "]C1" and the like
  std::string ecLevel;
};

// Decoder formats by name: "QRCode", "DataMatrix", "PDF417", "Code128", "Code39",
// "Code93", "Codabar", "EAN13", "EAN8", "UPCA", "UPCE", "ITF", "DataBar" ...
// Answers nothing when the picture does not decode as that format.
std::optional<Decoded> Decode(const GreyImage& aImage, const std::string& aFormat);

// Reader options of the linear symbologies that change what is read.
struct DecodeOptions {
  bool code39Extended = false;   // read Code 39 as full ASCII
  bool code39CheckSum = false;   // verify (and strip) the Code 39 mod 43 check character
  bool itfCheckSum = false;      // verify the mod 10 check digit of ITF
  bool codabarStartEnd = false;  // keep the Codabar start/stop characters in the text
};
std::optional<Decoded> Decode(const GreyImage& aImage, const std::string& aFormat, const DecodeOptions& aOptions);

// Whether a decoder is built in; without one Decode answers nothing.
bool Available();

}  // namespace oracle

// Skips the running test when no decoder is built in.
#define REQUIRE_DECODER() REQUIRE_TOOL(oracle::Available(), "zxing-cpp not available")
