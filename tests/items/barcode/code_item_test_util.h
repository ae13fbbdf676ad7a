#pragma once
// Shared steps of the code item tests: an item's SVG on a millimetre page,
// rendered by rsvg-convert, turned back upright and read by zxing-cpp.

#include "document/base_item.h"
#include "foundation/enums.h"
#include "support/barcode_oracle.h"
#include "support/external_tool.h"
#include "support/png_pixels.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace codetest {

// The items' SVG lines inside an SVG page of aWidth by aHeight millimetres.
// The page asks for crisp edges: module rects that abut would otherwise be
// antialiased each on its own and leave light seams between them.
inline QByteArray SvgPage(const std::vector<TKVNBaseItem*>& aItems, float aWidthMM, float aHeightMM)
{
  QStringList svg{QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1mm\" height=\"%2mm\" "
                                 "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">")
                      .arg(aWidthMM)
                      .arg(aHeightMM)};
  QStringList defs;
  for (TKVNBaseItem* item : aItems) item->WriteSVG(svg, defs, TZORExportSVG::svCurrentUnit, 1, false);
  svg << QStringLiteral("</svg>");
  return svg.join(QStringLiteral("\n")).toUtf8();
}

// A picture turned a quarter clockwise aTurns times.
inline oracle::GreyImage TurnClockwise(const oracle::GreyImage& aImage, int aTurns)
{
  oracle::GreyImage img = aImage;
  for (int t = 0; t < (aTurns % 4 + 4) % 4; ++t) {
    oracle::GreyImage out;
    out.width = img.height;
    out.height = img.width;
    out.pixels.resize(img.pixels.size());
    // Pixel (x, y) goes to (height - 1 - y, x).
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        out.pixels[static_cast<std::size_t>(x) * out.width + (img.height - 1 - y)] =
            img.pixels[static_cast<std::size_t>(y) * img.width + x];
    img = std::move(out);
  }
  return img;
}

// Grey levels of an ARGB picture over white.
inline oracle::GreyImage Grey(const pngpix::TImage& aImage)
{
  oracle::GreyImage g;
  g.width = aImage.width;
  g.height = aImage.height;
  g.pixels.resize(aImage.argb.size());
  for (std::size_t i = 0; i < aImage.argb.size(); ++i) {
    const std::uint32_t p = aImage.argb[i];
    const int a = static_cast<int>(p >> 24);
    const int lum = (299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF)) / 1000;
    g.pixels[i] = static_cast<std::uint8_t>((lum * a + 255 * (255 - a)) / 255);
  }
  return g;
}

// An SVG page rendered by rsvg-convert at aPxPerMM pixels to the millimetre.
inline std::optional<pngpix::TImage> RenderSvg(const QByteArray& aSvg, float aWidthMM, float aHeightMM,
                                               int aPxPerMM)
{
  const auto png = reftool::Run(QStringLiteral("rsvg-convert"),
                                {QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-w"),
                                 QString::number(static_cast<int>(aWidthMM * aPxPerMM)), QStringLiteral("-h"),
                                 QString::number(static_cast<int>(aHeightMM * aPxPerMM))},
                                aSvg);
  if (!png || png->isEmpty()) return std::nullopt;
  return pngpix::Decode(*png);
}

// The part of a picture from (aLeft, aTop) of aWidth by aHeight pixels,
// clipped to the picture.
inline oracle::GreyImage Crop(const oracle::GreyImage& aImage, int aLeft, int aTop, int aWidth, int aHeight)
{
  const int l = std::clamp(aLeft, 0, aImage.width), t = std::clamp(aTop, 0, aImage.height);
  const int r = std::clamp(aLeft + aWidth, l, aImage.width), b = std::clamp(aTop + aHeight, t, aImage.height);
  oracle::GreyImage out;
  out.width = r - l;
  out.height = b - t;
  for (int y = t; y < b; ++y)
    out.pixels.insert(out.pixels.end(), aImage.pixels.begin() + static_cast<std::ptrdiff_t>(y) * aImage.width + l,
                      aImage.pixels.begin() + static_cast<std::ptrdiff_t>(y) * aImage.width + r);
  return out;
}

// What a scanner reads of each item on one SVG page of aWidth by aHeight
// mm: the picture of the item's bounds with 4 mm around them (the DataMatrix
// reader does not find a small symbol on a large page), turned back by the
// item's quarter turn; nothing for an item it reads nothing of. Items must
// not overlap.
inline std::vector<std::optional<oracle::Decoded>> ReadSvg(const std::vector<TKVNBaseItem*>& aItems,
                                                           const std::string& aFormat, float aWidthMM,
                                                           float aHeightMM, const oracle::DecodeOptions& aOptions = {})
{
  constexpr int kPxPerMM = 12;
  std::vector<std::optional<oracle::Decoded>> reads(aItems.size());
  const auto img = RenderSvg(SvgPage(aItems, aWidthMM, aHeightMM), aWidthMM, aHeightMM, kPxPerMM);
  if (!img) return reads;
  const oracle::GreyImage page = Grey(*img);
  const auto px = [](std::int64_t aBase) { return static_cast<int>(aBase * kPxPerMM / 1000); };
  const int margin = 4 * kPxPerMM;
  for (std::size_t i = 0; i < aItems.size(); ++i) {
    const TZORRect& b = aItems[i]->BoundsRect();
    const oracle::GreyImage framed = Crop(page, px(b.Left) - margin, px(b.Top) - margin,
                                          px(b.Right - b.Left) + 2 * margin, px(b.Bottom - b.Top) + 2 * margin);
    reads[i] = oracle::Decode(TurnClockwise(framed, static_cast<int>(aItems[i]->Angle())), aFormat, aOptions);
  }
  return reads;
}

#define REQUIRE_RSVG() \
  REQUIRE_DECODER();   \
  REQUIRE_TOOL(reftool::Available(QStringLiteral("rsvg-convert")), "rsvg-convert is not installed")

}  // namespace codetest
