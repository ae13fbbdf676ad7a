/*
 * Pins the arithmetic of the drawing's basic value types: rectangles, points, and small state
 * records for links, snap markers, edits and drawing settings. Base coordinates are whole
 * micrometres, so 25400 is one inch, and many expected values fix edge rules such as rounding,
 * exclusive borders and what a reset keeps. Each test builds its own objects and shares no state
 * with the others; the last one looks up optional interfaces by casts.
 */
#include "foundation/draw_base.h"
#include "foundation/interfaces.h"
#include "foundation/types.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TZORRect R(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) { return TZORRect::Create(l, t, r, b); }

}  // namespace

TEST(ZORRect, IntersectionUnionAndContainment)
{
  TZORRect out;
  // Touching at an edge: no intersection, all zero.
  EXPECT_FALSE(TZORRect::IntersectRect(out, R(0, 0, 10, 10), R(10, 0, 20, 10)));
  EXPECT_EQ(out, TZORRect::Empty());
  EXPECT_FALSE(R(0, 0, 10, 10).IntersectsWith(R(10, 0, 20, 10)));
  EXPECT_TRUE(TZORRect::IntersectRect(out, R(0, 0, 10, 10), R(5, -5, 20, 7)));
  EXPECT_EQ(out, R(5, 0, 10, 7));
  EXPECT_EQ(R(0, 0, 10, 10) * R(5, -5, 20, 7), R(5, 0, 10, 7));

  // An empty second operand is ignored; an empty first one is not tested.
  EXPECT_TRUE(TZORRect::UnionRect(out, R(1, 2, 3, 4), R(9, 9, 9, 9)));
  EXPECT_EQ(out, R(1, 2, 3, 4));
  EXPECT_FALSE(TZORRect::UnionRect(out, R(5, 5, 5, 5), R(9, 9, 9, 9)));
  EXPECT_EQ(out, TZORRect::Empty());
  // The empty first operand still counts as the point (5, 5): the left edge is min(5, 0) = 0 and
  // the right edge max(5, 1) = 5.
  EXPECT_EQ(R(5, 5, 5, 5) + R(0, 0, 1, 1), R(0, 0, 5, 5));

  const TZORRect box = R(0, 0, 10, 10);
  EXPECT_TRUE(box.Contains(0, 0));
  // For points the right and bottom edges are exclusive, so x = 10 is outside; for rectangles
  // edges may coincide, so the box contains itself.
  EXPECT_FALSE(box.Contains(10, 5));
  EXPECT_FALSE(box.Contains(TZORPto64::Create(5, 10)));
  EXPECT_TRUE(box.Contains(R(0, 0, 10, 10)));
  EXPECT_FALSE(box.Contains(R(0, 0, 11, 10)));

  TZORRect e;
  e.EmptyRect();
  // EmptyRect leaves -1 on every side, not the zeros of Empty(), so the two are both empty yet not
  // equal.
  EXPECT_EQ(e, R(-1, -1, -1, -1));
  EXPECT_TRUE(e.IsEmpty());

  TZORRect n = R(10, 20, 0, 5);
  n.NormalizeRect();
  EXPECT_EQ(n, R(0, 5, 10, 20));
  n.Inflate(1, 2);
  EXPECT_EQ(n, R(-1, 3, 11, 22));
  n.SetWidth(4);
  // The left edge stays put and the right one follows: -1 + 4 = 3.
  EXPECT_EQ(n.Right, 3);
  EXPECT_EQ(TZORRect::Create(TZORPto64::Create(1, 2), 3, 4), R(1, 2, 4, 6));
}

// Intersections are commutative and lie in both operands; unions of non-empty
// rectangles contain both.
TEST(ZORRect, RandomRectanglesKeepTheSetLaws)
{
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<std::int64_t> d(-50, 50);
  for (int i = 0; i < 2000; ++i) {
    TZORRect a = R(d(rng), d(rng), d(rng), d(rng));
    TZORRect b = R(d(rng), d(rng), d(rng), d(rng));
    // Random corners come in any order; without this a rectangle could have Right below Left.
    a.NormalizeRect();
    b.NormalizeRect();
    const TZORRect x = a * b;
    EXPECT_EQ(x, b * a);
    if (!x.IsEmpty()) {
      EXPECT_TRUE(a.Contains(x) && b.Contains(x));
    }
    // Unions skip an empty second operand, so with one the result need not contain b.
    if (!a.IsEmpty() && !b.IsEmpty()) {
      EXPECT_EQ(!x.IsEmpty(), a.IntersectsWith(b));
      const TZORRect u = a + b;
      EXPECT_TRUE(u.Contains(a) && u.Contains(b));
    }
  }
}

TEST(ZORPto, UnitAndPixelConversions)
{
  const TZORPto p = TZORPto::Define(1.0f, 2.5f, TZORUnits::unINCH);
  EXPECT_EQ(p, TZORPto::DefineBase(25400, 63500));
  EXPECT_FLOAT_EQ(TZORPto::DefineBase(12345, 0).GetX(TZORUnits::unCM), 1.2345f);

  EXPECT_EQ(TZORPto::GetDraw(25400, 96), 96);
  EXPECT_EQ(TZORPto::GetDraw(127, 96), 0);  // 0.48
  // A 32-bit product would wrap here (2 m at 1200 dpi).
  EXPECT_EQ(TZORPto::GetDraw(2000000, 1200), 94488);

  TKVNBaseDraw drw;
  drw.Dpix = 300;
  drw.Dpiy = 600;
  const TZORPto q = TZORPto::DefineBase(25400, 25400);
  EXPECT_EQ(q.PrintX(drw), 300);
  EXPECT_EQ(q.PrintY(drw), 600);
  // The gap is added in micrometres before scaling: 25400 - 12700 is half an inch, 150 dots at 300
  // dpi.
  EXPECT_FLOAT_EQ(q.DrawGapX(-12700, drw), 150.0f);
  drw.DrawScale = 2;
  EXPECT_EQ(q.PrintX(drw), 150);
  EXPECT_FLOAT_EQ(q.DrawY(drw), 300.0f);
  // Large drawing coordinates stay exact: 4e9 um at scale 5000 and 1200 dpi.
  drw.Dpix = 1200;
  // 4e9 / 25400 * 1200 / 5000 = 37795.27, while 4e9 alone already exceeds 32 bits.
  drw.DrawScale = 5000;
  EXPECT_EQ(TZORPto::DefineBase(4000000000LL, 0).PrintX(drw), 37795);

  TZORPto s;
  // 96 dots at 96 dpi make exactly one inch; a single dot is rounded to the nearest micrometre.
  s.SetDpIBaseX(96.0f, 96);
  s.SetDpIBaseY(1.0f, 96);  // 264.583...
  EXPECT_EQ(s, TZORPto::DefineBase(25400, 265));
  s.Move(0.0625f, 0, TZORUnits::unMM);  // 62.5 rounds to even
  EXPECT_EQ(s.bX, 25462);
}

TEST(ZORBPoint, ArithmeticKeepsValidity)
{
  TZORBPoint p;
  p.Valid(10, -7);
  // Dividing by zero hands the point back unchanged, its validity included.
  const TZORBPoint same = p / 0.0f;
  EXPECT_EQ(same, p);
  EXPECT_TRUE(same.IsValid);
  EXPECT_EQ(p * 0.25f, TZORBPoint(2, -2));  // 2.5 -> 2, -1.75 -> -2
  EXPECT_EQ(p / 4.0f, TZORBPoint(2, -2));
  EXPECT_EQ(-p + TZORBPoint(TPoint{3, 4}), TZORBPoint(-7, 11));
  // One valid operand is not enough to make the sum valid.
  EXPECT_FALSE((p + TZORBPoint(1, 1)).IsValid);
}

TEST(ZORRecords, LinkAndSnapMarkerStates)
{
  TZOLink link;
  link.sX = 5;
  link.draw = true;
  // After this reset the first SetPos fixes PosFrom at 3 and later ones move only PosTo; draw and
  // sX survive. The opposite flags further down clear draw but keep PosFrom.
  link.Reset(false, true);
  link.SetPos(3);
  link.SetPos(4);
  link.SetPos(6);
  EXPECT_EQ(link.PosFrom, 3);
  EXPECT_EQ(link.PosTo, 6);
  EXPECT_TRUE(link.draw);
  EXPECT_EQ(link.sX, 5);
  link.Reset(true, false);
  EXPECT_FALSE(link.draw);
  EXPECT_EQ(link.PosFrom, 3);

  TZORRef ref;
  ref.Reset(true);
  ref.bX = 100;
  ref.bY = 200;
  ref.FindRef(TZORefType::rtyCircle);
  EXPECT_TRUE(ref.draw && ref.link);
  ref.draw = false;
  // A second FindRef takes over the new type but does not turn draw back on once it was cleared.
  ref.FindRef(TZORefType::rtyCross);
  EXPECT_FALSE(ref.draw);
  EXPECT_EQ(ref.fType, TZORefType::rtyCross);
  EXPECT_FALSE(ref.SamePoint());
  ref.pX = 4;
  ref.pY = 5;
  // SetLast records the current position and type as the last drawn ones, which is what SamePoint
  // compares with.
  ref.SetLast();
  EXPECT_TRUE(ref.SamePoint() && ref.drawed);
  EXPECT_EQ(ref.oType, TZORefType::rtyCross);

  TDataEdit ed;
  ed.fVal = 2.5f;
  ed.sVal = QStringLiteral("x");
  ed.fEditing = true;
  ed.Reset();
  EXPECT_EQ(ed.fVal, 2.5f);
  EXPECT_TRUE(ed.sVal.isEmpty());
  EXPECT_FALSE(ed.fEditing);

  TZORDrawConf conf;
  // Values other than the defaults go in first, so the checks below can only pass if Reset really
  // restores them.
  conf.Ini(1, 2, false, TZOLineType::ii22, 0.3f);
  conf.fRound = true;
  conf.Reset();
  EXPECT_EQ(conf.fFColor, 0xFF000000u);
  EXPECT_TRUE(conf.fFill);
  EXPECT_EQ(conf.fFontName, QStringLiteral("Arial"));
  EXPECT_FLOAT_EQ(conf.fPenWidth, 0.1f);
  EXPECT_FALSE(conf.fRound);
}

// Items answer for optional features through the interfaces they implement.
TEST(ZORInterfaces, AreQueriedByDynamicCast)
{
  struct Item : IZORStyle, IZORAngle {
    TZOLineType GetLineType() override { return TZOLineType::ii33; }
    void SetLineType(TZOLineType) override {}
    TZORAngle GetAngle() override { return TZORAngle::ag90; }
    void SetAngle(TZORAngle) override {}
  } item;
  IZORStyle* style = &item;
  // A cast between sibling bases works through the complete object, so a pointer to one interface
  // can find another; an interface the item lacks gives null.
  EXPECT_NE(dynamic_cast<IZORAngle*>(style), nullptr);
  EXPECT_EQ(dynamic_cast<IZORStroke*>(style), nullptr);
}
