// The rectangle renderer: where the outline lies on screen and on paper,
// fills, rounded corners, and a pen width of 0.

#include "render/shape_renderers.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kDpi = 300;
const double kMM = kDpi / 25.4;

// A 20 x 10 mm box at (10, 10) mm on a 40 x 30 mm label, 2 mm pen.
TKVNRectangle& AddBox(TRenderDocument& aDoc, bool aFilled, TAlphaColor aBack = 0xFFFFFFFF)
{
  aDoc.SetLabelMM(40, 30);
  auto& box = dynamic_cast<TKVNRectangle&>(*aDoc.AddBaseRectangle(10000, 10000, 20000, 10000));
  box.SetPenWidth(2);
  box.SetFilled(aFilled);
  box.SetBackColor(aBack);
  return box;
}

QRect BoxPixels() { return QRect(QPoint(static_cast<int>(10 * kMM), static_cast<int>(10 * kMM)),
                                 QPoint(static_cast<int>(30 * kMM) - 1, static_cast<int>(20 * kMM) - 1)); }

// The ink of the outline along the middle row of the box: its outer left
// edge and the inner edge of the left side, in millimetres from the box.
std::pair<double, double> LeftSide(const QImage& aImage)
{
  const int y = static_cast<int>(15 * kMM);
  int first = -1, last = -1;
  for (int x = 0; x < static_cast<int>(20 * kMM); ++x)
    if (IsInk(aImage.pixel(x, y))) {
      if (first < 0) first = x;
      last = x;
    } else if (first >= 0) {
      break;
    }
  return {first / kMM - 10, (last + 1) / kMM - 10};
}

}  // namespace

TEST(RectangleRenderer, OutlineLiesInsideUnfilledAndCentredFilledOnScreen)
{
  struct Case {
    bool filled;
    TAlphaColor back;
    double outer, inner;  // millimetres from the box edge
  };
  const Case cases[] = {
      {false, 0xFFFFFFFF, 0, 2},
      {true, 0xFFFFFFFF, -1, 1},
      {true, 0x00FFFFFF, 0, 2},  // a transparent fill counts as none
  };
  for (const Case& c : cases) {
    TRenderDocument doc;
    AddBox(doc, c.filled, c.back);
    const auto [outer, inner] = LeftSide(RenderToImage(doc, kDpi));
    EXPECT_NEAR(outer, c.outer, 0.15) << c.filled << std::hex << c.back;
    EXPECT_NEAR(inner, c.inner, 0.15) << c.filled << std::hex << c.back;
  }
}

TEST(RectangleRenderer, PaperCentresTheOutlineFilledOrNot)
{
  TRenderOptions print;
  print.State = TZORDrawState::dsPrint;
  for (const bool filled : {false, true}) {
    TRenderDocument doc;
    AddBox(doc, filled);
    const auto [outer, inner] = LeftSide(RenderToImage(doc, kDpi, print));
    EXPECT_NEAR(outer, -1, 0.15) << filled;
    EXPECT_NEAR(inner, 1, 0.15) << filled;
  }
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  TRenderDocument doc;
  AddBox(doc, true, 0xFFFFFF00);
  const QString file = TempPath(QStringLiteral("box.pdf"));
  ASSERT_TRUE(PrintToPdf(doc, file, 600));
  const auto raster = RasterisePdf(file, kDpi);
  ASSERT_TRUE(raster.has_value());
  const auto [outer, inner] = LeftSide(*raster);
  EXPECT_NEAR(outer, -1, 0.15);
  EXPECT_NEAR(inner, 1, 0.15);
  EXPECT_EQ(raster->pixel(static_cast<int>(20 * kMM), static_cast<int>(15 * kMM)) & 0xFFFFFF, 0xFFFF00u);
}

TEST(RectangleRenderer, FillsWithTheBackColourUnderTheOutline)
{
  TRenderDocument doc;
  TKVNRectangle& box = AddBox(doc, true, 0xFF00FF00);
  box.SetColor(0xFF0000FF);
  const QImage image = RenderToImage(doc, kDpi);
  EXPECT_EQ(image.pixel(BoxPixels().center()) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(ProbeAt(image, 10000, 15000, kDpi) & 0xFFFFFF, 0x0000FFu);
}

TEST(RectangleRenderer, RoundedCornersHaveTheRadius)
{
  // 5 mm at 1200 dpi: about 236 device pixels.
  constexpr int dpi = 1200;
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    TRenderDocument doc;
    TKVNRectangle& box = AddBox(doc, false);
    box.SetPenWidth(0.2f);
    box.SetRadio(5);
    TRenderOptions options;
    options.State = state;
    const QImage image = RenderToImage(doc, dpi, options);
    const double r = 5000.0 * dpi / 25400, x0 = 10000.0 * dpi / 25400;
    EXPECT_NEAR(r, 236.2, 0.1);
    // The square corner is empty; the arc passes 45 degrees round the corner.
    EXPECT_FALSE(IsInk(image.pixel(static_cast<int>(x0 + 3), static_cast<int>(x0 + 3))));
    const int onArc = static_cast<int>(x0 + r - r / std::sqrt(2.0));
    EXPECT_GT(InkCount(image, QRect(onArc - 6, onArc - 6, 12, 12)), 0) << static_cast<int>(state);
    // The straight sides start a radius from the corner.
    EXPECT_TRUE(IsInk(ProbeAt(image, 10000 + 5100, 10050, dpi))) << static_cast<int>(state);
  }
}

TEST(RectangleRenderer, NoPenDrawsOnlyTheFill)
{
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    TRenderOptions options;
    options.State = state;
    TRenderDocument unfilled;
    AddBox(unfilled, false).SetPenWidth(0);
    const QImage empty = RenderToImage(unfilled, 96, options);
    EXPECT_EQ(InkCount(empty, empty.rect(), 255), 0) << static_cast<int>(state);
    TRenderDocument filled;
    AddBox(filled, true, 0xFF000000).SetPenWidth(0);
    const QImage fill = RenderToImage(filled, kDpi, options);
    EXPECT_EQ(InkBounds(fill, fill.rect()), BoxPixels()) << static_cast<int>(state);
  }
}
