// Placement of the labels of dimension and arrow lines.

#include "foundation/line_text.h"
#include "foundation/units.h"

#include <gtest/gtest.h>

#include <array>
#include <numbers>

namespace {

using P = std::array<std::int64_t, 2>;

struct Placed {
  P gap1, gap2, text, corner;
  float angle = 0;
};

// Font of the worked examples: height 1000, ascent 800, descent 200.
Placed Place(TZORTextPos aPos, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
             std::int64_t aWidth = 4000, std::int64_t aHeight = 1000)
{
  Placed p;
  PlaceLineText(aPos, x1, y1, x2, y2, aHeight, aWidth, 800, 200, p.gap1[0], p.gap1[1], p.gap2[0], p.gap2[1],
                p.text[0], p.text[1], p.corner[0], p.corner[1], p.angle);
  return p;
}

TEST(LineText, AlongAxisParallelLines)
{
  struct Case { TZORTextPos pos; P text, corner, gap1, gap2; };
  const Case horizontal[] = {
      {TZORTextPos::tpAbove, {3000, -200}, {3000, -1000}, {0, 0}, {0, 0}},
      {TZORTextPos::tpBelow, {3000, 800}, {3000, 0}, {0, 0}, {0, 0}},
      {TZORTextPos::tpMiddle, {3000, 200}, {3000, -500}, {3000, 0}, {7000, 0}},
      {TZORTextPos::tpMiddleRemove, {3000, 200}, {3000, -500}, {3000, 0}, {7000, 0}},
      {TZORTextPos::tpHorz, {3000, 200}, {3000, -500}, {3000, 0}, {7000, 0}},
  };
  for (const Case& c : horizontal) {
    const Placed p = Place(c.pos, 0, 0, 10000, 0);
    EXPECT_EQ(p.text, c.text) << int(c.pos);
    EXPECT_EQ(p.corner, c.corner) << int(c.pos);
    EXPECT_EQ(p.gap1, c.gap1) << int(c.pos);
    EXPECT_EQ(p.gap2, c.gap2) << int(c.pos);
    EXPECT_EQ(p.angle, 0.0f);
  }
  // Drawn the other way, the gap end nearer P1 comes first.
  const Placed back = Place(TZORTextPos::tpMiddleRemove, 10000, 0, 0, 0);
  EXPECT_EQ(back.gap1, (P{7000, 0}));
  EXPECT_EQ(back.gap2, (P{3000, 0}));

  const Placed vert = Place(TZORTextPos::tpVert, 0, 0, 10000, 0);
  EXPECT_EQ(vert.angle, -1.5707964f);
  EXPECT_EQ(vert.text, (P{5100, 2000}));
  EXPECT_EQ(vert.corner, (P{4500, 2000}));
  EXPECT_EQ(vert.gap1, (P{4500, 0}));
  EXPECT_EQ(vert.gap2, (P{5500, 0}));

  const Placed above = Place(TZORTextPos::tpAbove, 0, 0, 0, 10000);
  EXPECT_EQ(above.angle, -1.5707964f);
  EXPECT_EQ(above.text, (P{-200, 7000}));
  EXPECT_EQ(above.corner, (P{-1000, 7000}));

  const Placed middle = Place(TZORTextPos::tpMiddle, 0, 10000, 0, 0);
  EXPECT_EQ(middle.text, (P{200, 7000}));
  EXPECT_EQ(middle.corner, (P{-500, 7000}));
  EXPECT_EQ(middle.gap1, (P{0, 7000}));
  EXPECT_EQ(middle.gap2, (P{0, 3000}));

  const Placed upright = Place(TZORTextPos::tpHorz, 0, 0, 0, 10000);
  EXPECT_EQ(upright.angle, 0.0f);
  EXPECT_EQ(upright.text, (P{-2000, 5100}));
  EXPECT_EQ(upright.corner, (P{-2000, 4500}));
  EXPECT_EQ(upright.gap1, (P{0, 4500}));
  EXPECT_EQ(upright.gap2, (P{0, 5500}));
}

TEST(LineText, AlongSlantedLines)
{
  const Placed below = Place(TZORTextPos::tpBelow, 0, 0, 10000, 10000);
  EXPECT_EQ(below.angle, static_cast<float>(std::numbers::pi / 4));
  EXPECT_EQ(below.corner, (P{3586, 3586}));
  EXPECT_EQ(below.text, (P{3020, 4151}));
  EXPECT_EQ(below.gap1, (P{3586, 3586}));
  EXPECT_EQ(below.gap2, (P{6414, 6414}));

  const Placed above = Place(TZORTextPos::tpAbove, 0, 0, 10000, 10000);
  EXPECT_EQ(above.corner, (P{707 + 3586, 3586 - 707}));
  EXPECT_EQ(above.text, (P{3727, 3444}));

  const Placed middle = Place(TZORTextPos::tpMiddleRemove, 10000, 10000, 0, 0);
  EXPECT_EQ(middle.gap1, (P{6414, 6414}));  // P1 lies at the far end
  EXPECT_EQ(middle.corner, (P{354 + 3586, 3586 - 354}));
}

TEST(LineText, UprightLabelsCutTheLineAtTheirBox)
{
  // A shallow line leaves the box through its left and right edges.
  const Placed shallow = Place(TZORTextPos::tpHorz, 0, 0, 10000, 2000);
  EXPECT_EQ(shallow.angle, 0.0f);
  EXPECT_EQ(shallow.text, (P{3000, 1100}));
  EXPECT_EQ(shallow.corner, (P{3000, 500}));
  EXPECT_EQ(shallow.gap1, (P{3000, 600}));
  EXPECT_EQ(shallow.gap2, (P{7000, 1400}));
  // A steep one through the top and bottom edges; the side edges miss it.
  const Placed steep = Place(TZORTextPos::tpHorz, 0, 0, 2000, 10000);
  EXPECT_EQ(steep.gap1, (P{900, 4500}));
  EXPECT_EQ(steep.gap2, (P{1100, 5500}));
  const Placed vertical = Place(TZORTextPos::tpVert, 2000, 10000, 0, 0);
  EXPECT_EQ(vertical.angle, -1.5707964f);
  EXPECT_EQ(vertical.gap1, (P{1400, 7000}));
  EXPECT_EQ(vertical.gap2, (P{600, 3000}));

  // A box that no edge crossing falls into leaves both gap ends at the midpoint.
  const Placed empty = Place(TZORTextPos::tpHorz, 0, 0, 10000, 2000, -4000, -1000);
  EXPECT_EQ(empty.gap1, (P{5000, 1000}));
  EXPECT_EQ(empty.gap2, (P{5000, 1000}));

  // Gap ends 2.0e9 and 2.4e9 units from P1: compared as 32-bit values the
  // farther one would wrap below the nearer one.
  const Placed longLine = Place(TZORTextPos::tpHorz, 4'400'000'000, 1'000'000, 0, 0, 400'000'000, 100'000'000);
  EXPECT_EQ(longLine.gap1, (P{2'400'000'000, 545'455}));
  EXPECT_EQ(longLine.gap2, (P{2'000'000'000, 454'545}));
}

}  // namespace
