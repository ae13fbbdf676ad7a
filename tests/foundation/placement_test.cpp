#include "foundation/placement.h"

#include "foundation/draw_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

using H = TZORHorzAlign;
using V = TZORVertAlign;
using A = TZORAngle;
using N = TZORNutriType;

TKVNBaseDraw Target(int aDpi, std::int64_t aScale)
{
  TKVNBaseDraw d;
  d.Dpix = aDpi;
  d.Dpiy = aDpi;
  d.DrawScale = aScale;
  return d;
}

TEST(Placement, DeviceConversionsAndDpiScaling)
{
  EXPECT_FLOAT_EQ(BaseToDrawX(Target(96, 1), 25400), 96.0f);
  EXPECT_FLOAT_EQ(BaseToDrawY(Target(96, 2), 25400), 48.0f);
  EXPECT_EQ(BaseToPrintX(Target(300, 1), 100), 1);  // 1.18 rounds down
  EXPECT_EQ(BaseToPrintY(Target(300, 1), 254), 3);
  // Pen widths never draw thinner than a pixel.
  EXPECT_FLOAT_EQ(MMToDrawX(Target(96, 1), 0.1f), 1.0f);
  EXPECT_NEAR(MMToDrawY(Target(96, 1), 1.0f), 3.7795f, 1e-4);

  EXPECT_EQ(ScaleByDpi(38, 96), 38);
  EXPECT_EQ(ScaleByDpi(38, 144), 57);
  EXPECT_EQ(ScaleByDpi(25, 120), 31);   // 31.25
  EXPECT_EQ(ScaleByDpi(30, 120), 38);   // 37.5: halves to even
  EXPECT_EQ(ScaleByDpi(38, 0), 0);      // no inspector yet
  EXPECT_FLOAT_EQ(ScaleByDpiF(96, 18.5f), 18.5f);
  EXPECT_FLOAT_EQ(ScaleByDpiF(144, 20.0f), 30.0f);
}

TEST(Placement, MedianSortsInPlace)
{
  std::vector<double> odd{3, 1, 2};
  EXPECT_DOUBLE_EQ(ArrayMedian(odd), 2.0);
  std::vector<double> even{4, 1, 3, 2};
  EXPECT_DOUBLE_EQ(ArrayMedian(even), 2.5);
  EXPECT_EQ(even, (std::vector<double>{1, 2, 3, 4}));
  std::vector<double> none;
  EXPECT_DOUBLE_EQ(ArrayMedian(none), 0.0);
}

TEST(Placement, AlignRotateRectExamples)
{
  struct Case { H h; V v; A a; TZORRect expected; };
  const Case cases[] = {
      {H::haCenter, V::vaCenter, A::ag0, {-50, -20, 50, 20}},
      {H::haLeft, V::vaTop, A::ag90, {0, -100, 40, 0}},
      {H::haRight, V::vaBottom, A::ag180, {0, 0, 100, 40}},
      {H::haRight, V::vaCenter, A::ag270, {-20, -100, 20, 0}},
  };
  for (const Case& c : cases) {
    TZORRect r{0, 0, 100, 40};
    AlignRotateRect(r, c.h, c.v, c.a);
    EXPECT_EQ(r, c.expected) << int(c.h) << int(c.v) << int(c.a);
  }
  // Integer halves truncate; a reversed box is normalised first.
  TZORRect odd{0, 0, 101, 40};
  AlignRotateRect(odd, H::haCenter, V::vaTop, A::ag0);
  EXPECT_EQ(odd, (TZORRect{-50, 0, 51, 40}));
  TZORRect reversed{100, 40, 0, 0};
  AlignRotateRect(reversed, H::haLeft, V::vaTop, A::ag0);
  EXPECT_EQ(reversed, (TZORRect{0, 0, 100, 40}));
  // Justified content is not shifted along its text direction; turned, the
  // box is only normalised.
  TZORRect justified{0, 0, 100, 40};
  AlignRotateRect(justified, H::haJustify, V::vaBottom, A::ag0);
  EXPECT_EQ(justified, (TZORRect{0, -40, 100, 0}));
  TZORRect turned{100, 0, 0, 40};
  AlignRotateRect(turned, H::haJustify, V::vaBottom, A::ag90);
  EXPECT_EQ(turned, (TZORRect{0, 0, 100, 40}));
}

// The box the content occupies, worked out from the quarter-turn map alone:
// in its own frame the content spans [-sx, W - sx] x [-sy, H - sy] around the
// reference point; turn the corners onto the page and take their bounds.
TRectF TurnedBounds(float w, float h, H ha, V va, A a)
{
  const float sx = ha == H::haLeft ? 0 : ha == H::haCenter ? w / 2 : w;
  const float sy = va == V::vaTop ? 0 : va == V::vaCenter ? h / 2 : h;
  const auto turn = [a](float dx, float dy) {
    switch (a) {
      case A::ag0: return std::pair{dx, dy};
      case A::ag90: return std::pair{dy, -dx};
      case A::ag180: return std::pair{-dx, -dy};
      default: return std::pair{-dy, dx};
    }
  };
  const auto p = turn(-sx, -sy);
  const auto q = turn(w - sx, h - sy);
  return {std::min(p.first, q.first), std::min(p.second, q.second), std::max(p.first, q.first),
          std::max(p.second, q.second)};
}

TEST(Placement, AlignRotateRectAgreesWithTheQuarterTurnMap)
{
  for (A a : {A::ag0, A::ag90, A::ag180, A::ag270})
    for (H ha : {H::haLeft, H::haCenter, H::haRight})
      for (V va : {V::vaTop, V::vaCenter, V::vaBottom}) {
        TRectF f{10, 20, 110, 60};  // reference point (10, 20), 100 x 40
        AlignRotateRectF(f, ha, va, a);
        TRectF e = TurnedBounds(100, 40, ha, va, a);
        e = {e.Left + 10, e.Top + 20, e.Right + 10, e.Bottom + 20};
        EXPECT_EQ(f, e) << int(a) << int(ha) << int(va);

        TZORRect r{10, 20, 110, 60};
        AlignRotateRect(r, ha, va, a);
        EXPECT_EQ(r, (TZORRect{std::int64_t(e.Left), std::int64_t(e.Top), std::int64_t(e.Right),
                               std::int64_t(e.Bottom)}));
      }
}

TEST(Placement, PaddedRectMovesTheOriginByPositivePaddingsOnly)
{
  TRectF r{0, 0, 100, 40};
  float x = 5, y = 5;
  AlignRotateRectFPad(r, H::haRight, V::vaBottom, A::ag0, 2, 1, x, y);
  EXPECT_EQ(r, (TRectF{-100, -40, 0, 0}));
  EXPECT_FLOAT_EQ(x, 5 - 100 + 2);  // the horizontal padding is added for every alignment
  EXPECT_FLOAT_EQ(y, 5 - 1);

  r = {0, 0, 100, 40};
  x = 0, y = 0;
  AlignRotateRectFPad(r, H::haCenter, V::vaTop, A::ag90, -3, 4, x, y);
  EXPECT_FLOAT_EQ(x, 4);    // dy = +4 turned to x
  EXPECT_FLOAT_EQ(y, 50);   // dx = -50 + 0 turned to -dx
}

TEST(Placement, TextOrigins)
{
  float x = 0, y = 0;
  TextBoxOrigin(H::haRight, V::vaBottom, A::ag0, 100, 100, 40, 10, 2, 1, x, y);
  EXPECT_FLOAT_EQ(x, 58);
  EXPECT_FLOAT_EQ(y, 89);
  TextBoxOrigin(H::haRight, V::vaBottom, A::ag90, 100, 100, 40, 10, 2, 1, x, y);
  EXPECT_FLOAT_EQ(x, 89);
  EXPECT_FLOAT_EQ(y, 142);
  TextBoxOrigin(H::haCenter, V::vaCenter, A::ag180, 100, 100, 40, 10, 2, 1, x, y);
  EXPECT_FLOAT_EQ(x, 120);
  EXPECT_FLOAT_EQ(y, 105);

  int ix = 0, iy = 0;
  TextBoxOriginInt(H::haCenter, V::vaCenter, A::ag270, 100, 100, 41, 11, 2, 1, ix, iy);
  EXPECT_EQ(ix, 105);  // -dy with dy = -(11 div 2)
  EXPECT_EQ(iy, 80);   // dx = -(41 div 2)

  x = 10, y = 10;
  PadTextOrigin(H::haLeft, V::vaTop, A::ag90, 2, 1, x, y);
  EXPECT_FLOAT_EQ(x, 11);
  EXPECT_FLOAT_EQ(y, 8);
  x = 10, y = 10;
  PadTextOrigin(H::haRight, V::vaCenter, A::ag0, -2, 1, x, y);  // signs kept
  EXPECT_FLOAT_EQ(x, 12);
  EXPECT_FLOAT_EQ(y, 10);

  // The code block's own width is the page height once turned.
  CodeBoxOrigin(H::haRight, V::vaTop, A::ag90, 100, 100, 10, 40, 3, 4, x, y);
  EXPECT_FLOAT_EQ(x, 104);        // dy = 4
  EXPECT_FLOAT_EQ(y, 100 + 37);   // dx = 3 - 40

  x = 0, y = 0;
  PolyTextOrigin(H::haRight, A::ag0, 50, 2, -1, x, y);
  EXPECT_FLOAT_EQ(x, -52);
  EXPECT_FLOAT_EQ(y, 0);  // negative paddings count as 0
  x = 0, y = 0;
  PolyTextOrigin(H::haCenter, A::ag180, 50, 2, 3, x, y);
  EXPECT_FLOAT_EQ(x, 25);
  EXPECT_FLOAT_EQ(y, -3);
}

TEST(Placement, NutriScoreExamples)
{
  const TRectF r{0, 0, 100, 20};
  float c = 30;
  TRectF cell;
  NutriStripRect(r, N::ntStyle1, A::ag0, c, cell);
  EXPECT_FLOAT_EQ(c, 20);
  EXPECT_EQ(cell, (TRectF{0, 0, 20, 20}));
  c = 10;
  NutriStripRect(r, N::ntStyle1, A::ag0, c, cell);
  EXPECT_FLOAT_EQ(c, 10);
  EXPECT_EQ(cell, (TRectF{0, 5, 10, 15}));

  EXPECT_FLOAT_EQ(NutriStripLength(r, A::ag0, N::ntStyle1, 2), 92);
  EXPECT_FLOAT_EQ(NutriStripLength(r, A::ag0, N::ntStyle2, 2), 12);
  EXPECT_FLOAT_EQ(NutriStripLength(r, A::ag90, N::ntStyle2, 2), 92);

  float x = 0, y = 0;
  NutriTitleOrigin(A::ag90, N::ntStyle1, 10, 20, 100, 50, x, y);
  EXPECT_EQ(std::pair(x, y), std::pair(10.0f, 70.0f));
  int ix = 0, iy = 0;
  NutriTitleOriginInt(A::ag180, N::ntStyle2, 10, 20, 100, 50, ix, iy);
  EXPECT_EQ(std::pair(ix, iy), std::pair(110, 20));

  TRectF body{0, 0, 90, 30};
  NutriBodyRect(body, A::ag0, N::ntStyle1);
  EXPECT_EQ(body, (TRectF{0, 10, 90, 30}));
  body = {0, 0, 90, 30};
  NutriBodyRect(body, A::ag90, N::ntStyle2);
  EXPECT_EQ(body, (TRectF{0, 0, 90, 20}));
}

// A strip that fills its rectangle exactly: five cells stepped forward from
// the first tile the rectangle from the first end to the far end, and
// stepping back returns to the start.
TEST(Placement, NutriStripRunsFromItsFirstEndInEveryTurn)
{
  struct Case { N style; A angle; TRectF first; };
  const TRectF wide{0, 0, 100, 20}, tall{0, 0, 20, 100};
  const Case cases[] = {
      {N::ntStyle1, A::ag0, {0, 0, 20, 20}},     // from the left
      {N::ntStyle1, A::ag90, {0, 80, 20, 100}},  // from the bottom
      {N::ntStyle1, A::ag180, {80, 0, 100, 20}}, // from the right
      {N::ntStyle1, A::ag270, {0, 0, 20, 20}},   // from the top
      {N::ntStyle2, A::ag0, {0, 0, 20, 20}},     // from the top
      {N::ntStyle2, A::ag90, {0, 0, 20, 20}},    // from the left
      {N::ntStyle2, A::ag180, {0, 80, 20, 100}}, // from the bottom
      {N::ntStyle2, A::ag270, {80, 0, 100, 20}}, // from the right
  };
  for (const Case& k : cases) {
    const bool alongX = NutriStripLength(wide, k.angle, k.style, 0) == 100;
    const TRectF r = alongX ? wide : tall;
    float c = 50;
    TRectF cell;
    NutriStripRect(r, k.style, k.angle, c, cell);
    ASSERT_FLOAT_EQ(c, 20);
    EXPECT_EQ(cell, k.first) << int(k.style) << int(k.angle);
    TRectF walk = cell;
    for (int i = 0; i < 4; ++i) NutriStepRect(walk, k.angle, k.style, false, c);
    // The last cell is the first mirrored to the far end.
    const TRectF last = alongX ? TRectF{100 - cell.Right, 0, 100 - cell.Left, 20}
                               : TRectF{0, 100 - cell.Bottom, 20, 100 - cell.Top};
    EXPECT_EQ(walk, last) << int(k.style) << int(k.angle);
    for (int i = 0; i < 4; ++i) NutriStepRect(walk, k.angle, k.style, true, c);
    EXPECT_EQ(walk, cell);
  }
}

}  // namespace
