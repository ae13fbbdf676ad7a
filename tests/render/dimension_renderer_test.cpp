// The dimension and arrow-line renderers: where the printed texts land
// (read back from the PDF by pdftotext) and what the screen shows.

#include "document/dim_style.h"
#include "render/arrow_line_renderer.h"
#include "render/dimension_renderer.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPt = 72 / 25.4;  // PDF points per millimetre

TKVNDim& AddDim(TRenderDocument& aDoc, TZODimType aType, std::initializer_list<std::int64_t> aXY)
{
  auto* dim = TKVNBaseItem::Create<TKVNDim>(aDoc, aType, false);
  std::int32_t k = 1;
  for (auto it = aXY.begin(); it != aXY.end(); it += 2) dim->SetBase(k++, *it, *(it + 1));
  dim->Recalc(0);
  return *dim;
}

std::optional<TPdfWord> Word(const std::vector<TPdfWord>& aWords, const QString& aText)
{
  for (const TPdfWord& w : aWords)
    if (w.Text == aText) return w;
  return std::nullopt;
}

}  // namespace

TEST(DimensionRenderer, PrintedTextsSitWhereTheDrawingPutsThem)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils missing");
  TRenderDocument doc;
  doc.SetLabelMM(120, 120);
  // Horizontal 25 mm above its line (P5-P6 at y = 20 - 3.5 mm).
  TKVNDim& h = AddDim(doc, TZODimType::dmtHorz, {10000, 20000, 35000, 20000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 22500, 10000});
  // Radius in the second form: the text sits on the landing.
  TKVNDim& r = AddDim(doc, TZODimType::dmtRadial2, {60000, 40000, 70000, 40000});
  // A right angle at (30, 90) mm between a line to the right and one upward.
  TKVNDim& a = AddDim(doc, TZODimType::dmtAngle,
                      {30000, 90000, 50000, 90000, 30000, 90000, 30000, 70000, 0, 0, 0, 0, 0, 0, 40000, 80000});
  ASSERT_EQ(h.DText(), QStringLiteral("25.00"));
  ASSERT_EQ(r.DText(), QStringLiteral("R10.00"));
  ASSERT_EQ(a.DText(), QStringLiteral("90.00°"));
  const QString file = TempPath(QStringLiteral("dims.pdf"));
  ASSERT_TRUE(PrintToPdf(doc, file, 600));
  const std::vector<TPdfWord> words = PdfWords(file);

  const auto hw = Word(words, QStringLiteral("25.00"));
  ASSERT_TRUE(hw);
  EXPECT_NEAR(hw->Box.center().x(), 22.5 * kPt, 0.5 * kPt);
  EXPECT_LT(hw->Box.bottom(), 16.5 * kPt + 0.3 * kPt);  // above the dimension line
  EXPECT_GT(hw->Box.bottom(), 16.5 * kPt - 2 * kPt);

  // The landing runs from 75 to 85 mm at y = 40 mm (extension size 5 mm).
  const auto rw = Word(words, QStringLiteral("R10.00"));
  ASSERT_TRUE(rw);
  EXPECT_NEAR(rw->Box.center().x(), 80 * kPt, 0.5 * kPt);
  EXPECT_LT(rw->Box.bottom(), 40 * kPt + 0.3 * kPt);

  // The text's corner lies on the bisector, one font height and half the
  // text height (4 + 2 mm) beyond the 14.14 mm radius, set back by half its
  // width across the bisector.
  const auto aw = Word(words, QStringLiteral("90.00°"));
  ASSERT_TRUE(aw);
  const double m = -std::numbers::pi / 4, R = std::hypot(10.0, 10.0), K = 6;
  const double W = aw->Box.width() / kPt;
  const double x = 30 + std::cos(m) * (R + K) - std::cos(m + std::numbers::pi / 2) * W / 2;
  const double y = 90 + std::sin(m) * (R + K) - std::sin(m + std::numbers::pi / 2) * W / 2;
  EXPECT_NEAR(aw->Box.left(), x * kPt, 1.0 * kPt);
  EXPECT_NEAR(aw->Box.top(), y * kPt, 1.0 * kPt);
}

TEST(DimensionRenderer, ScreenDrawsLineHeadsAndGapUnderTheText)
{
  constexpr int kDpi = 300;
  TRenderDocument doc;
  doc.SetLabelMM(60, 40);
  doc.ActiveDimStyle()->SetDimColor(0xFF000000);
  doc.ActiveDimStyle()->SetTextPos(TZORTextPos::tpMiddleRemove);
  TKVNDim& d = AddDim(doc, TZODimType::dmtAligned, {10000, 30000, 50000, 20000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30000, 10000});
  ASSERT_FALSE(d.DText().isEmpty());
  const QImage image = RenderToImage(doc, kDpi);
  const TZORPto p5 = d.GetPoint(5), p6 = d.GetPoint(6), p9 = d.GetPoint(9);
  // A quarter of the way along the dimension line there is ink; in the
  // middle, under the text's gap, the line is interrupted (only glyphs).
  const auto at = [&](double t) {
    return ProbeAt(image, p5.bX + std::llround(t * (p6.bX - p5.bX)), p5.bY + std::llround(t * (p6.bY - p5.bY)), kDpi);
  };
  EXPECT_TRUE(IsInk(at(0.15)));
  EXPECT_TRUE(IsInk(at(0.85)));
  EXPECT_NE(p9.bX, 0);
  // The gap lies between P9 and P10 on the line.
  const double gap = std::hypot(double(d.GetPoint(10).bX - p9.bX), double(d.GetPoint(10).bY - p9.bY));
  EXPECT_GT(gap, 3000);
}

TEST(ArrowLineRenderer, LabelInTheLineInterruptsItOnScreenAndPaper)
{
  constexpr int kDpi = 300;
  TRenderDocument doc;
  doc.SetLabelMM(80, 30);
  auto* a = TKVNBaseItem::Create<TKVNArrowLine>(doc, false);
  a->SetBase(1, 10000, 15000);
  a->SetBase(2, 70000, 15000);
  a->SetPenWidth(0.5f);
  a->SetText(QStringLiteral("LABEL"));
  a->SetTextPos(TZORTextPos::tpMiddleRemove);
  a->SetToType(TZORTermType::ttFillArrow);
  a->Recalc(0);
  ASSERT_TRUE(a->SplitsLine());
  const std::int64_t g1 = a->GetPoint(3).bX, g2 = a->GetPoint(4).bX;
  EXPECT_LT(g1, 40000);
  EXPECT_GT(g2, 40000);
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    TRenderOptions options;
    options.State = state;
    const QImage image = RenderToImage(doc, kDpi, options);
    EXPECT_TRUE(IsInk(ProbeAt(image, 20000, 15000, kDpi)));
    EXPECT_TRUE(IsInk(ProbeAt(image, 60000, 15000, kDpi)));
    // Just inside the gap, beside the glyphs, the line is not drawn.
    EXPECT_FALSE(IsInk(ProbeAt(image, g1 + 300, 15000 - 1800, kDpi)));
  }
  std::int64_t minX = -1, maxX = -1, minY = -1, maxY = -1;
  a->GetExtent(minX, maxX, minY, maxY);
  EXPECT_EQ(minX, 10000 - 250);
  EXPECT_EQ(maxX, 70000 + 250);

  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils is not installed");
  const QString file = TempPath(QStringLiteral("arrow.pdf"));
  ASSERT_TRUE(PrintToPdf(doc, file, 600));
  const auto w = Word(PdfWords(file), QStringLiteral("LABEL"));
  ASSERT_TRUE(w);
  EXPECT_NEAR(w->Box.center().x(), 40 * kPt, 0.5 * kPt);
  EXPECT_NEAR(w->Box.center().y(), 15 * kPt, 1.0 * kPt);
}
