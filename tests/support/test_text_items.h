#pragma once
// The text kinds of the test document: the model classes with a fake font
// that needs no drawing library. Its measures are simple enough to check by
// hand: for a font of height h micrometres, ascent 0.8 h, descent 0.2 h,
// underline position -0.1 h, line size h, ratio 1; every character is h / 2
// wide, a bold one h * 0.6.

#include "items/text/paragraph.h"
#include "items/text/poly_text.h"
#include "items/text/rich_text.h"
#include "items/text/text.h"

#include <cstdint>

inline TZORFontMeasure FakeFontMeasure(const TZORTextFont& aFont)
{
  const std::int32_t h = aFont.Height;
  const std::int32_t ascent = h * 4 / 5;
  return {ascent, h - ascent, -h / 10, h, 1.0};
}

inline std::int32_t FakeCharWidth(const TZORTextFont& aFont)
{
  return aFont.Bold ? aFont.Height * 3 / 5 : aFont.Height / 2;
}

inline std::int32_t FakeTextWidth(const TZORTextFont& aFont, const QString& aText)
{
  return static_cast<std::int32_t>(aText.size()) * FakeCharWidth(aFont);
}

template <class Model>
class TTestTextKind : public Model {
public:
  using Model::Model;
  TZORFontMeasure MeasureFont(const TZORTextFont& aFont) override
  {
    ++fFontMeasures;
    return FakeFontMeasure(aFont);
  }
  std::int32_t MeasureText(const TZORTextFont& aFont, const QString& aText) override
  {
    return FakeTextWidth(aFont, aText);
  }
  void Draw(TKVNBaseDraw&) override {}
  void Print(TKVNBaseDraw&) override {}

  int fFontMeasures = 0;  // layouts run
};

using TTestText = TTestTextKind<TKVNBaseText>;
using TTestPara = TTestTextKind<TKVNBasePara>;
using TTestRichText = TTestTextKind<TKVNBaseRichText>;
using TTestPolyText = TTestTextKind<TKVNBasePoly>;
