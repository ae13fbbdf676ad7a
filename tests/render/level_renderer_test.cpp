// The level renderer, probed pixel by pixel: the liquid's share of the
// vessel and the opening of the dial.

#include "render/level_renderer.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int kDpi = 200;
constexpr TAlphaColor kLiquid = 0xFF00C000;

TKVNLevel& AddLevel(TRenderDocument& aDoc)
{
  aDoc.SetLabelMM(40, 40);
  auto* level = TKVNBaseItem::Create<TKVNLevel>(aDoc, false);
  level->SetBase(1, 5000, 5000);
  level->SetBase(2, 35000, 35000);
  level->CalcBounds();
  level->SetValueColor(kLiquid);
  level->SetBackColor(0xFFFFFFFF);
  level->SetPenWidth(0);
  level->SetText(QStringLiteral(" "));
  return *level;
}

bool Liquid(QRgb c) { return qGreen(c) > 150 && qRed(c) < 80 && qBlue(c) < 80; }

// The share of the disc's pixels (inside 95 % of the radius) in the liquid
// colour.
double LiquidShare(const QImage& aImage)
{
  const double c = 20 * kDpi / 25.4, r = 15 * kDpi / 25.4 * 0.95;
  int inside = 0, wet = 0;
  for (int y = 0; y < aImage.height(); ++y)
    for (int x = 0; x < aImage.width(); ++x)
      if (std::hypot(x + 0.5 - c, y + 0.5 - c) < r) {
        ++inside;
        wet += Liquid(aImage.pixel(x, y));
      }
  return static_cast<double>(wet) / inside;
}

// The area share of a circle below a chord at height h (in radii, from the
// bottom): (theta - sin theta) / 2pi with theta = 2 acos(1 - h).
double SegmentShare(double h)
{
  const double theta = 2 * std::acos(1 - h);
  return (theta - std::sin(theta)) / (2 * std::numbers::pi);
}

}  // namespace

TEST(LevelRenderer, LiquidFillsItsShareOfTheVessel)
{
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    struct Case {
      float value;
      double low, high;
    };
    const Case cases[] = {{0, 0, 0.001}, {50, 0.45, 0.55}, {100, 0.99, 1.0}};
    for (const Case& c : cases) {
      TRenderDocument doc;
      TKVNLevel& level = AddLevel(doc);
      level.SetValue(c.value);
      TRenderOptions options;
      options.State = state;
      const double share = LiquidShare(RenderToImage(doc, kDpi, options));
      EXPECT_GE(share, c.low) << c.value;
      EXPECT_LE(share, c.high) << c.value;
    }
  }
  // A quarter: the segment's area share follows from its chord's height,
  // whichever way the vessel stands.
  TRenderDocument doc;
  TKVNLevel& level = AddLevel(doc);
  level.SetValue(25);
  const double share = LiquidShare(RenderToImage(doc, kDpi));
  EXPECT_GT(share, SegmentShare(0.25) - 0.03);
  EXPECT_LT(share, 0.25 + 0.03);
}

TEST(LevelRenderer, DialLeavesItsGapOpen)
{
  struct Case {
    TZORLevelType type;
    double gapAt;  // degrees, clockwise from 3 o'clock
  };
  for (const Case c : {Case{TZORLevelType::ltRadialHorz, 90}, Case{TZORLevelType::ltRadialVert, 0}}) {
    for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
      TRenderDocument doc;
      TKVNLevel& level = AddLevel(doc);
      level.SetLevelType(c.type);
      level.SetFilled(false);
      level.SetPenWidth(1);
      level.SetAngleGap(90);
      level.SetValue(100);
      TRenderOptions options;
      options.State = state;
      const QImage image = RenderToImage(doc, kDpi, options);
      const auto at = [&](double aDegrees) {
        const double a = aDegrees * std::numbers::pi / 180;
        return ProbeAt(image, 20000 + std::llround(15000 * std::cos(a)), 20000 + std::llround(15000 * std::sin(a)),
                       kDpi);
      };
      EXPECT_FALSE(IsInk(at(c.gapAt))) << int(c.type);
      EXPECT_TRUE(IsInk(at(c.gapAt + 180))) << int(c.type);
      EXPECT_TRUE(IsInk(at(c.gapAt + 90))) << int(c.type);
      EXPECT_FALSE(IsInk(at(c.gapAt + 40))) << int(c.type);  // inside the 90-degree opening
    }
  }
}
