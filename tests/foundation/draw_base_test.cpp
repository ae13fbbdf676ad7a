#include "foundation/draw_base.h"

#include <gtest/gtest.h>

TEST(KVNBaseDraw, ConvertsBaseUnitsAndMillimetres)
{
  TKVNBaseDraw drw;
  drw.Dpix = 96;
  drw.Dpiy = 1200;
  EXPECT_FLOAT_EQ(drw.GetDrawX(25400), 96.0f);
  EXPECT_FLOAT_EQ(drw.GetDrawY(25400), 1200.0f);
  EXPECT_FLOAT_EQ(drw.DrawBasePtoX(0.1f), 1.0f);    // 0.378 raised to one pixel
  EXPECT_NEAR(drw.DrawBasePtoY(0.1f), 4.724f, 1e-3);
  EXPECT_NEAR(drw.BasePtoX(0.1f), 0.378f, 1e-3);
  EXPECT_EQ(drw.PrintBasePtoY(0.0f), 0);
  EXPECT_EQ(drw.PrintBasePtoY(0.0106f), 1);          // 0.5008
  drw.Dpix = 300;
  EXPECT_EQ(drw.PrintBasePtoX(25.4f), 300);

  // The drawing scale divides base-unit conversions only.
  drw.Dpix = 96;
  drw.DrawScale = 100;
  EXPECT_FLOAT_EQ(drw.GetDrawX(25400), 0.96f);
  EXPECT_FLOAT_EQ(drw.BasePtoX(25.4f), 96.0f);
}

TEST(MouseFilterS, DropsMovesThatAreBothTooSoonAndTooNear)
{
  std::int64_t now = 1000;
  TMouseFilterS f([&now] { return now; });
  EXPECT_TRUE(f.FilterMouseMove(nullptr, {}, 10, 10));  // disabled: everything passes
  f.SetEnabled(true);

  struct Step { std::int64_t advance; float x, y; bool passes; };
  const Step steps[] = {
      {0, 10, 10, true},   // no last position yet
      {10, 13, 10, false}, // 3 px after 10 ms
      {0, 16, 10, true},   // 6 px after 10 ms (since the last accepted move)
      {60, 19, 10, true},  // 3 px after 70 ms
      {49, 19, 14.9f, false},
      {1, 19, 14.9f, true}, // 50 ms is not too soon
  };
  for (const Step& s : steps) {
    now += s.advance;
    EXPECT_EQ(f.FilterMouseMove(nullptr, {}, s.x, s.y), s.passes) << s.x << "," << s.y << " at " << now;
  }

  // Disabling keeps the last position; enabling again compares against it.
  f.SetEnabled(false);
  EXPECT_TRUE(f.FilterMouseMove(nullptr, {}, 19, 16));
  f.SetEnabled(true);
  EXPECT_FALSE(f.FilterMouseMove(nullptr, {}, 19, 16));

  // After ResetPos the first move passes; (-1, -1) means "no last position".
  f.ResetPos();
  EXPECT_TRUE(f.FilterMouseMove(nullptr, {}, 19, 16));
  f.ResetPos();
  EXPECT_TRUE(f.FilterMouseMove(nullptr, {}, -1, -1));
  EXPECT_TRUE(f.FilterMouseMove(nullptr, {}, -1, -1));
}
