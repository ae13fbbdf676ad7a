/*
 * Draws module patterns into grey pictures and has ZXing read them back. Bar widths are first
 * spelled out as a module string, so both linear forms share one drawing loop, while the matrix
 * form has its own. The picture is the only thing passed from drawing to decoding.
 * OSTRELLE_HAVE_ZXING decides at build time whether the reader is compiled in.
 */
#include "support/barcode_oracle.h"

#ifdef OSTRELLE_HAVE_ZXING
#include <ZXing/ReadBarcode.h>
#endif

#include <stdexcept>

namespace oracle {

GreyImage RenderMatrix(const std::vector<std::vector<bool>>& aModules, int aScale, int aQuiet)
{
  GreyImage img;
  const int rows = static_cast<int>(aModules.size());
  // The first row sets the width: longer rows are cut off there, and shorter ones stay light to
  // the right.
  const int cols = rows ? static_cast<int>(aModules[0].size()) : 0;
  // 21 columns with aQuiet 4 and aScale 4 give (21 + 8) * 4 = 116 pixels.
  img.width = (cols + 2 * aQuiet) * aScale;
  img.height = (rows + 2 * aQuiet) * aScale;
  img.pixels.assign(static_cast<size_t>(img.width) * img.height, 255);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols && c < static_cast<int>(aModules[r].size()); ++c)
      if (aModules[r][c])
        for (int y = 0; y < aScale; ++y)
          for (int x = 0; x < aScale; ++x)
            img.pixels[static_cast<size_t>((r + aQuiet) * aScale + y) * img.width + (c + aQuiet) * aScale + x] = 0;
  return img;
}

GreyImage RenderModules(const std::string& aModules, int aScale, int aQuiet, int aHeight)
{
  GreyImage img;
  img.width = (static_cast<int>(aModules.size()) + 2 * aQuiet) * aScale;
  // The quiet zone is added left and right only; bars fill the full height.
  img.height = aHeight;
  img.pixels.assign(static_cast<size_t>(img.width) * img.height, 255);
  for (size_t i = 0; i < aModules.size(); ++i)
    if (aModules[i] == '1')
      for (int y = 0; y < aHeight; ++y)
        for (int x = 0; x < aScale; ++x)
          img.pixels[static_cast<size_t>(y) * img.width + (static_cast<int>(i) + aQuiet) * aScale + x] = 0;
  return img;
}

GreyImage RenderBars(const std::vector<int>& aWidths, int aScale, int aQuiet, int aHeight)
{
  std::string modules;
  bool dark = true;
  for (int w : aWidths) {
    // Widths 2, 1, 3 become "110111". A width of zero or less adds no module but still flips the
    // colour, so later elements keep theirs.
    modules.append(static_cast<size_t>(w > 0 ? w : 0), dark ? '1' : '0');
    dark = !dark;
  }
  return RenderModules(modules, aScale, aQuiet, aHeight);
}

std::optional<Decoded> Decode(const GreyImage& aImage, const std::string& aFormat)
{
  return Decode(aImage, aFormat, DecodeOptions{});
}

std::optional<Decoded> Decode(const GreyImage& aImage, const std::string& aFormat, const DecodeOptions& aOptions)
{
#ifdef OSTRELLE_HAVE_ZXING
  const ZXing::BarcodeFormats formats = ZXing::BarcodeFormatsFromString(aFormat);
  // ZXing takes an empty set to mean every format, so it must not get that far.
  if (formats.empty()) throw std::invalid_argument("unknown barcode format " + aFormat);
  ZXing::DecodeHints hints;
  hints.setFormats(formats);
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  hints.setCharacterSet("ISO-8859-1");
  hints.setTryCode39ExtendedMode(aOptions.code39Extended);
  hints.setValidateCode39CheckSum(aOptions.code39CheckSum);
  hints.setValidateITFCheckSum(aOptions.itfCheckSum);
  hints.setReturnCodabarStartEnd(aOptions.codabarStartEnd);
  // The view borrows the pixels and assumes rows without padding, as the drawing functions lay
  // them out.
  const ZXing::ImageView view(aImage.pixels.data(), aImage.width, aImage.height, ZXing::ImageFormat::Lum);
  const ZXing::Result r = ZXing::ReadBarcode(view, hints);
  if (!r.isValid()) return std::nullopt;
  Decoded d;
  d.text = r.text();
  d.bytes.assign(r.bytes().begin(), r.bytes().end());
  d.symbologyIdentifier = r.symbologyIdentifier();
  d.ecLevel = r.ecLevel();
  return d;
#else
  (void)aImage;
  (void)aFormat;
  (void)aOptions;
  return std::nullopt;
#endif
}

bool Available()
{
#ifdef OSTRELLE_HAVE_ZXING
  return true;
#else
  return false;
#endif
}

}  // namespace oracle
