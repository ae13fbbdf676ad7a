// The draw context: mappings, the printer transform and its order, pen
// steps, the dash tables of both targets, and the reset before each item.

#include "render/draw.h"
#include "render/support/render_test_support.h"

#include "render/line_renderers.h"
#include "render/render_frame.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

std::vector<float> Intervals(const TKVNPaint& p)
{
  if (p.Effect != TKVNPathEffect::peDash) return {};
  return std::vector<float>(p.Intervals.begin(), p.Intervals.begin() + p.IntervalCount);
}

// Lengths of the alternating ink and gap runs along row y from x0 to x1.
std::vector<int> Runs(const QImage& aImage, int y, int x0, int x1)
{
  std::vector<int> runs;
  bool ink = IsInk(aImage.pixel(x0, y));
  int length = 0;
  for (int x = x0; x <= x1; ++x) {
    if (IsInk(aImage.pixel(x, y)) == ink) {
      ++length;
      continue;
    }
    runs.push_back(length);
    ink = !ink;
    length = 1;
  }
  return runs;
}

}  // namespace

TEST(DrawContext, StartsOnTheDesignSurfaceWithIdentityMatrix)
{
  TKVNDraw d;
  EXPECT_EQ(d.State, TZORDrawState::dsLabel);
  EXPECT_TRUE(d.LM.isIdentity());
  EXPECT_FALSE(d.aDrawLinkPto);
  EXPECT_EQ(d.kP.Effect, TKVNPathEffect::peNone);
  EXPECT_TRUE(d.kP.AntiAlias);
}

TEST(DrawContext, PrinterTransformAppliesTheNewestOperationLast)
{
  TKVNDraw d;
  d.Rotate(90);
  d.Translate(10, 0);
  QPointF p = d.LM.map(QPointF(1, 0));
  EXPECT_NEAR(p.x(), 10, 1e-9);
  EXPECT_NEAR(p.y(), 1, 1e-9);

  d.ResetMatrix(TZORDrawState::dsPrint);
  EXPECT_EQ(d.State, TZORDrawState::dsPrint);
  d.Translate(10, 0);
  d.Rotate(90);
  p = d.LM.map(QPointF(1, 0));
  EXPECT_NEAR(p.x(), 0, 1e-9);
  EXPECT_NEAR(p.y(), 11, 1e-9);

  // Scaling applies before the turn that follows it.
  d.ResetMatrix(TZORDrawState::dsPrint);
  d.Scale(2, 1);
  d.Rotate(90);
  p = d.LM.map(QPointF(1, 0));
  EXPECT_NEAR(p.x(), 0, 1e-9);
  EXPECT_NEAR(p.y(), 2, 1e-9);
}

TEST(DrawContext, TransformOrderReachesThePrintedPixels)
{
  // A 4 x 4 square at the local origin, turned a quarter and moved to
  // (40, 20): it must land right of and below (40, 20) turned, i.e. left of
  // x = 40.
  const QImage image = PaintImage(QSize(80, 60), 96, TZORDrawState::dsPrint, [](TKVNDraw& d) {
    d.Rotate(90);
    d.Translate(40, 20);
    d.ApplyMatrix();
    d.pC->Fill.Color = 0xFF000000;
    d.pC->FillRect(QRectF(0, 0, 10, 4), 0, 0, 1);
  });
  // (0..10, 0..4) turned clockwise by 90 degrees is (-4..0, 0..10).
  EXPECT_EQ(InkBounds(image, image.rect()), QRect(36, 20, 4, 10));
}

TEST(DrawContext, ConvertsBetweenPixelsAndMicrometres)
{
  TKVNDraw d;
  d.SetResolution(96, 96);
  EXPECT_EQ(d.BaseValueY(-12.5f), 3307);
  EXPECT_EQ(d.BaseValueX(96), 25400);
  d.SetResolution(300, 300);
  EXPECT_FLOAT_EQ(d.DrawValueX(25400), 300.0f);
  // Beyond 2^31 / 1200 micrometres the product needs 64 bits.
  d.SetResolution(1200, 1200);
  EXPECT_NEAR(d.DrawValueY(2'000'000'000), 2e9 * 1200 / 25400, 10);
  EXPECT_NEAR(d.BDpix, 1200.0 / 25400, 1e-12);
  EXPECT_FLOAT_EQ(d.MMyToPto, 1200 / 25.4f);
}

TEST(DrawContext, PenStepsNeverFallBelowOnePixel)
{
  TKVNDraw d;
  d.SetResolution(96, 96);
  EXPECT_NEAR(d.w05, 1.89, 0.01);
  EXPECT_NEAR(d.w1, 3.78, 0.01);
  EXPECT_NEAR(d.w2, 7.56, 0.01);
  EXPECT_NEAR(d.w3, 11.34, 0.01);
  EXPECT_NEAR(d.w4, 15.12, 0.01);
  d.SetResolution(20, 20);
  EXPECT_FLOAT_EQ(d.w05, 1.0f);
}

TEST(DrawContext, LineTypesGiveTheirIntervalsAndTheDesignSurfaceShowsSelection)
{
  TKVNDraw d;
  d.SetResolution(96, 96);
  struct Case {
    TZOLineType type;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {TZOLineType::iiSolid, {}},
      {TZOLineType::ii0505, {d.w05, d.w05}},
      {TZOLineType::ii11, {d.w1, d.w1}},
      {TZOLineType::ii21, {d.w2, d.w1}},
      {TZOLineType::ii12, {d.w1, d.w2}},
      {TZOLineType::ii22, {d.w2, d.w2}},
      {TZOLineType::ii31, {d.w3, d.w1}},
      {TZOLineType::ii33, {d.w3, d.w3}},
      {TZOLineType::ii41, {d.w4, d.w1}},
      {TZOLineType::ii42, {d.w4, d.w2}},
      {TZOLineType::ii44, {d.w4, d.w4}},
      {TZOLineType::ii411, {d.w4, d.w1, d.w1, d.w1}},
  };
  for (const Case& c : cases) {
    d.kP = TKVNDraw::PaintDefaults();
    d.ApplyLineType(c.type, TZORItemState::isNormal);
    EXPECT_EQ(d.kP.Style, TKVNPaintStyle::psStroke);
    EXPECT_EQ(Intervals(d.kP), c.expected) << static_cast<int>(c.type);
    if (!c.expected.empty()) {
      EXPECT_EQ(d.kP.Phase, 1.0f);
    }

    // On the design surface a selected item is dashed [12, 6], a reference
    // item [4, 2], whatever its type; elsewhere it keeps its own.
    d.State = TZORDrawState::dsLabel;
    d.ApplyLineType(c.type, TZORItemState::isSelected);
    EXPECT_EQ(Intervals(d.kP), (std::vector<float>{12, 6}));
    d.State = TZORDrawState::dsEdit;
    d.ApplyLineType(c.type, TZORItemState::isRef);
    EXPECT_EQ(Intervals(d.kP), (std::vector<float>{4, 2}));
    d.State = TZORDrawState::dsPreview;
    d.ApplyLineType(c.type, TZORItemState::isSelected);
    EXPECT_EQ(Intervals(d.kP), c.expected);
  }
}

TEST(DrawContext, PrinterDashesKeepTheirMillimetresWhateverThePen)
{
  PaintImage(QSize(4, 4), 600, TZORDrawState::dsPrint, [](TKVNDraw& d) {
    ApplyPrintLineType(d, TZOLineType::ii21, 0.5f);
    EXPECT_EQ(d.pC->Stroke.Dash, TKVNDashKind::dkCustom);
    EXPECT_EQ(d.pC->Stroke.CustomDash, (std::vector<float>{4, 2}));
    EXPECT_EQ(d.pC->Stroke.Thickness, 0.5f);
    ApplyPrintLineType(d, TZOLineType::ii411, 2);
    EXPECT_EQ(d.pC->Stroke.CustomDash, (std::vector<float>{2, 0.5f, 0.5f, 0.5f}));
    // A pen width of 0 would divide by zero: the stroke stays solid.
    ApplyPrintLineType(d, TZOLineType::ii21, 0);
    EXPECT_EQ(d.pC->Stroke.Dash, TKVNDashKind::dkSolid);
    ApplyPrintLineType(d, TZOLineType::iiSolid, 0.3f);
    EXPECT_EQ(d.pC->Stroke.Dash, TKVNDashKind::dkSolid);
  });
}

TEST(DrawContext, ScreenDashesMeasureThePenSteps)
{
  // ii21 at 300 dpi: dashes of w2 = 23.6 and gaps of w1 = 11.8 pixels,
  // whatever the stroke width (Qt counts dashes in pen widths).
  for (const float pen : {1.0f, 3.0f}) {
    const QImage image = PaintImage(QSize(400, 20), 300, TZORDrawState::dsPreview, [pen](TKVNDraw& d) {
      d.kP.Cap = TKVNCap::cpButt;
      d.kP.StrokeWidth = pen;
      d.kP.AntiAlias = false;
      d.ApplyLineType(TZOLineType::ii21, TZORItemState::isNormal);
      d.kC->DrawLine(0, 10, 400, 10, d.kP);
    });
    const std::vector<int> runs = Runs(image, 10, 0, 399);
    ASSERT_GE(runs.size(), 8u) << pen;
    // The first dash starts one pixel into the pattern (phase 1).
    EXPECT_NEAR(runs[0], 23.6 - 1, 1.01) << pen;
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_NEAR(runs[i], i % 2 == 1 ? 11.8 : 23.6, 1.01) << pen;
  }
}

TEST(DrawContext, PrintedDashesMeasureTheTableInMillimetresOnPaper)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  // ii42 with a 0.5 mm pen and with a 1 mm pen: 4 mm dashes, 2 mm gaps.
  const QString file = TempPath(QStringLiteral("dashes.pdf"));
  ASSERT_TRUE(PaintPdf(file, QSizeF(60, 20), 600, [](TKVNDraw& d) {
    for (const float pen : {0.5f, 1.0f}) {
      ApplyPrintLineType(d, TZOLineType::ii42, pen);
      d.pC->Stroke.Cap = TKVNCap::cpButt;
      d.pC->Stroke.Thickness = d.DrawBasePtoX(pen);
      const double y = pen < 1 ? 5 : 15;  // millimetres
      d.pC->DrawLine(QPointF(0, y * 600 / 25.4), QPointF(60 * 600 / 25.4, y * 600 / 25.4), 1);
    }
  }));
  const auto raster = RasterisePdf(file, 300);
  ASSERT_TRUE(raster.has_value());
  for (const double y : {5.0, 15.0}) {
    const std::vector<int> runs = Runs(*raster, static_cast<int>(y * 300 / 25.4), 0, raster->width() - 1);
    ASSERT_GE(runs.size(), 6u);
    for (std::size_t i = 0; i + 1 < runs.size(); ++i)
      EXPECT_NEAR(runs[i], (i % 2 == 0 ? 4 : 2) * 300 / 25.4, 1.5) << y << " run " << i;
  }
}

namespace {

// A kind that leaves every piece of drawing state it can changed.
class TLeakyItem : public TTestKind<TKVNBaseItem> {
public:
  explicit TLeakyItem(TKVNBaseLabel& aOwner) : TTestKind<TKVNBaseItem>(aOwner, TZORItemType::itPoint, false) {}
  void Draw(TKVNBaseDraw& drw) override
  {
    TKVNDraw& d = KvnDraw(drw);
    d.kP.Color = 0xFFFF0000;
    d.kP.SetDash({1, 7}, 0);
    d.kP.AntiAlias = false;
    d.kP.Cap = TKVNCap::cpSquare;
    d.kP.Join = TKVNJoin::jnBevel;  // the rectangle's outline does not set its join
  }
  void Print(TKVNBaseDraw& drw) override
  {
    TKVNDraw& d = KvnDraw(drw);
    d.pC->Stroke.Color = 0xFFFF0000;
    d.pC->Stroke.Dash = TKVNDashKind::dkCustom;
    d.pC->Stroke.CustomDash = {1, 7};
    d.pC->Stroke.Cap = TKVNCap::cpRound;
    d.Rotate(30);
    d.ApplyMatrix();
  }
};

}  // namespace

TEST(DrawContext, NoItemDependsOnTheStateTheItemBeforeItLeft)
{
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    TRenderDocument alone, after;
    alone.SetLabelMM(40, 20);
    after.SetLabelMM(40, 20);
    for (TRenderDocument* doc : {&alone, &after}) {
      if (doc == &after) TKVNBaseItem::Create<TLeakyItem>(after);
      doc->AddBaseLine(5000, 5000, 35000, 15000);
      doc->AddBaseRectangle(4000, 3000, 20000, 10000)->SetPenWidth(1.5f);
    }
    TRenderOptions options;
    options.State = state;
    EXPECT_TRUE(RenderToImage(alone, 300, options) == RenderToImage(after, 300, options)) << static_cast<int>(state);
  }
}
