// The Nutri-Score, rank and sector renderers, probed in 300-dpi pictures of
// the screen drawing, of the printer drawing and of printed PDFs: cell
// colours and places of the badge, the worked cell sizes of the rank, and the
// wedge of the sector on both targets.

#include "document/data.h"
#include "render/nutri_renderer.h"
#include "render/rank_renderer.h"
#include "render/sector_renderer.h"
#include "render/support/render_test_support.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDpi = 300;

// Micrometres from millimetres.
std::int64_t um(double aMM) { return static_cast<std::int64_t>(aMM * 1000 + 0.5); }

bool Near(QRgb aPixel, TAlphaColor aColor, int aTolerance = 3)
{
  return std::abs(qRed(aPixel) - static_cast<int>((aColor >> 16) & 0xFF)) <= aTolerance &&
         std::abs(qGreen(aPixel) - static_cast<int>((aColor >> 8) & 0xFF)) <= aTolerance &&
         std::abs(qBlue(aPixel) - static_cast<int>(aColor & 0xFF)) <= aTolerance;
}

std::string Hex(QRgb aPixel) { return QString::number(aPixel & 0xFFFFFF, 16).toStdString(); }

constexpr TAlphaColor kA = 0xFF00862D, kB = 0xFF5BBF00, kC = 0xFFFFC800, kD = 0xFFFE7000, kE = 0xFFFF0000;
constexpr TAlphaColor kWhite = 0xFFFFFFFF;

struct TProbe {
  double x, y;  // millimetres on the label
  TAlphaColor color;
};

void ExpectProbes(const QImage& aImage, const std::vector<TProbe>& aProbes, const char* aWhat)
{
  for (const TProbe& p : aProbes) {
    const QRgb got = ProbeAt(aImage, um(p.x), um(p.y), kDpi);
    EXPECT_TRUE(Near(got, p.color)) << aWhat << " at " << p.x << "," << p.y << ": " << Hex(got);
  }
}

TKVNNutriScore& AddBadge(TRenderDocument& aDoc, double w, double h)
{
  return dynamic_cast<TKVNNutriScore&>(*aDoc.AddBaseNutriScore(5000, 5000, um(w), um(h)));
}

}  // namespace

// The default badge of 40 x 20 mm at (5, 5): body 36 x 16 mm, the title in
// its top third, the strip inset 1 mm below it: cells of 6.8 mm from x = 8,
// y = 14.27; A at the left, grown by 1 mm and drawn over B's edge.
TEST(NutriScoreRenderer, DefaultBadgeCellsOnScreenOnPrinterAndOnPaper)
{
  TRenderDocument doc;
  doc.SetLabelMM(50, 30);
  AddBadge(doc, 40, 20);
  const std::vector<TProbe> probes = {
      {21.0, 15.6, kB},   {27.8, 15.6, kC}, {34.6, 15.6, kD}, {41.4, 15.6, kE},
      {15.4, 15.6, kA},   // A's grown edge over B
      {11.4, 13.6, kA},   // above A's normal cell
      {18.2, 13.6, kWhite}, {18.2, 21.6, kWhite},  // above and below B
  };
  ExpectProbes(RenderToImage(doc, kDpi), probes, "screen");
  TRenderOptions print;
  print.State = TZORDrawState::dsPrint;
  ExpectProbes(RenderToImage(doc, kDpi, print), probes, "printer");
  // Ink of the title band: the title's grey letters.
  const QImage screen = RenderToImage(doc, kDpi);
  EXPECT_GT(InkCount(screen, QRect(PixelOf(um(7), um(7), kDpi), PixelOf(um(43), um(12), kDpi)), 250), 200);

  REQUIRE_TOOL(PopplerAvailable(), "poppler-utils not installed");
  const QString file = TempPath(QStringLiteral("nutri.pdf"));
  ASSERT_TRUE(PrintToPdf(doc, file, 600));
  const auto raster = RasterisePdf(file, kDpi);
  ASSERT_TRUE(raster.has_value());
  ExpectProbes(*raster, probes, "paper");
  // Each letter is centred on its cell (points from the page's top left).
  const double pt = 72 / 25.4;
  const std::pair<QString, double> centres[] = {{QStringLiteral("B"), 18.2}, {QStringLiteral("C"), 25.0},
                                                {QStringLiteral("D"), 31.8}, {QStringLiteral("E"), 38.6}};
  const std::vector<TPdfWord> words = PdfWords(file);
  for (const auto& [letter, x] : centres) {
    const auto w = std::find_if(words.begin(), words.end(), [&letter = letter](const TPdfWord& aWord) { return aWord.Text == letter; });
    ASSERT_NE(w, words.end()) << letter.toStdString();
    EXPECT_NEAR(w->Box.center().x() / pt, x, 0.4) << letter.toStdString();
    EXPECT_NEAR(w->Box.center().y() / pt, 17.67, 0.6) << letter.toStdString();
  }
  EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                          [](const TPdfWord& aWord) { return aWord.Text == QStringLiteral("NUTRI-SCORE"); }));
}

// Style 2 upright: the title runs up the left third and the strip down the
// rest, A at the top; a bound badge prints the letter of its data.
TEST(NutriScoreRenderer, SecondStyleRunsDownAndPrintsTheBoundLetter)
{
  TRenderDocument doc;
  doc.SetLabelMM(50, 70);
  TKVNNutriScore& n = AddBadge(doc, 40, 60);
  n.SetNutriType(TZORNutriType::ntStyle2);
  // Body (20, 8)-(42, 62) after the title third and the inset: cells of
  // 10.8 mm from y = 8, centred across at x = 25.6.
  const std::vector<TProbe> upright = {{35.6, 13.4, kA}, {35.6, 24.2, kB}, {35.6, 35.0, kC},
                                       {35.6, 45.8, kD}, {35.6, 56.6, kE}, {24.0, 30.0, kWhite}};
  ExpectProbes(RenderToImage(doc, kDpi), upright, "screen");

  TKVNData& d = *doc.Data();
  d.SetJson(QStringLiteral(R"({"rows":[{"v":"dairy"}]})"));
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("rows"));
  d.PrepareData();
  d.FirstRecord();
  n.SetData(TZORFillType::ftNone, QStringLiteral("~v"), QString());
  TRenderOptions print;
  print.State = TZORDrawState::dsPrint;
  // D is the score on paper: grown, so it covers the gap-less edge of C.
  const QImage paper = RenderToImage(doc, kDpi, print);
  ExpectProbes(paper, {{35.6, 40.0, kD}, {35.6, 13.4, kA}}, "printed D");
  EXPECT_EQ(n.Value(), QChar(u'A'));  // printing changes nothing in the model
}

TEST(NutriScoreRenderer, BlackAndWhiteAndTooSmallBoxes)
{
  TRenderDocument doc;
  doc.SetLabelMM(50, 30);
  TKVNNutriScore& n = AddBadge(doc, 40, 20);
  n.SetBlackWhite(true);
  n.SetValue(QChar(u'C'));
  n.SetPenWidth(0.3f);
  const QImage image = RenderToImage(doc, kDpi);
  // The score's cell is black, the others white inside a black outline.
  ExpectProbes(image, {{27.8, 15.6, 0xFF000000}, {16.0, 15.0, kWhite}}, "black and white");
  EXPECT_TRUE(IsInk(ProbeAt(image, um(14.8 + 3.4), um(14.27 + 0.05), kDpi)));
  // A box smaller than its margins draws only the badge, whatever the sizes.
  TRenderDocument small;
  small.SetLabelMM(50, 30);
  AddBadge(small, 3, 3);
  const QImage tiny = RenderToImage(small, kDpi);
  EXPECT_EQ(InkCount(tiny, QRect(PixelOf(um(9), um(9), kDpi), QSize(100, 100)), 250), 0);
}

namespace {

TKVNRank& AddRank(TRenderDocument& aDoc, double w, double h)
{
  auto& r = dynamic_cast<TKVNRank&>(*aDoc.AddBaseRank(um(10), um(10), um(w), um(h)));
  r.SetBackColor(0xFF000000);
  r.SetPenWidth(0);
  return r;
}

// Left, top, right and bottom of the ink in millimetres from the box.
std::vector<double> InkBox(const QImage& aImage, double x0, double y0, double x1, double y1)
{
  const QRect ink = InkBounds(aImage, QRect(PixelOf(um(10 + x0), um(10 + y0), kDpi), PixelOf(um(10 + x1), um(10 + y1), kDpi)));
  const double mm = 25.4 / kDpi;
  return {ink.left() * mm - 10, ink.top() * mm - 10, (ink.right() + 1) * mm - 10, (ink.bottom() + 1) * mm - 10};
}

void ExpectBox(const std::vector<double>& aGot, const std::vector<double>& aWant, const char* aWhat)
{
  for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(aGot[k], aWant[k], 0.1) << aWhat << " " << k;
}

}  // namespace

// The Part's worked sizes: 60 x 12 mm, five symbols, gap 1 mm: the side is
// cut to 10 mm, the row starts 3 mm from the left and 1 mm from the top, the
// cells 11 mm apart; 60 x 20 mm keeps 10.8 mm and starts at (1, 4.6).
TEST(RankRenderer, CellsOfTheWorkedSizesOnBothTargets)
{
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    TRenderOptions options;
    options.State = state;
    TRenderDocument doc;
    doc.SetLabelMM(80, 40);
    TKVNRank& r = AddRank(doc, 60, 12);
    r.SetPosition(5);
    QImage image = RenderToImage(doc, kDpi, options);
    ExpectBox(InkBox(image, 0, 0, 13.5, 12), {3, 1, 13, 11}, "first");
    ExpectBox(InkBox(image, 47, 0, 60, 12), {47, 1, 57, 11}, "fifth");
    r.SetBase(2, um(70), um(30));
    r.CalcBounds();
    image = RenderToImage(doc, kDpi, options);
    ExpectBox(InkBox(image, 0, 0, 12.3, 20), {1, 4.6, 11.8, 15.4}, "tall box");
  }
}

TEST(RankRenderer, DirectionsFillFromTheirStart)
{
  struct Case {
    TZORRankPos pos;
    double w, h;
    std::vector<double> full;  // the ink of the two full symbols
  };
  // Columns of 12 x 60 mm: side 10, from y = 3 down in steps of 11.
  const Case cases[] = {{TZORRankPos::rpHorzLeft, 60, 12, {3, 1, 24, 11}},
                        {TZORRankPos::rpHorzRight, 60, 12, {36, 1, 57, 11}},
                        {TZORRankPos::rpVertLeft, 12, 60, {1, 36, 11, 57}},
                        {TZORRankPos::rpVertRight, 12, 60, {1, 3, 11, 24}}};
  for (const Case& c : cases) {
    TRenderDocument doc;
    doc.SetLabelMM(80, 80);
    TKVNRank& r = AddRank(doc, c.w, c.h);
    r.SetRankPos(c.pos);
    r.SetPosition(2);
    r.SetDrawEmpty(false);
    ExpectBox(InkBox(RenderToImage(doc, kDpi), 0, 0, c.w, c.h), c.full, "direction");
  }
  // A box too small for its gaps draws nothing.
  TRenderDocument doc;
  doc.SetLabelMM(80, 80);
  AddRank(doc, 4, 1.5);
  const QImage image = RenderToImage(doc, kDpi);
  EXPECT_EQ(InkCount(image, image.rect()), 0);
}

TEST(RankRenderer, StarsAndBoundValueOnPaper)
{
  TRenderDocument doc;
  doc.SetLabelMM(80, 40);
  TKVNRank& r = AddRank(doc, 60, 12);
  r.SetRankType(TZORRankType::rtStar);
  r.SetPosition(1);
  TKVNData& d = *doc.Data();
  d.SetJson(QStringLiteral(R"({"rows":[{"n":"3"}]})"));
  d.SetLinkData(true);
  d.SetDataSel(QStringLiteral("rows"));
  d.PrepareData();
  d.FirstRecord();
  r.SetData(TZORFillType::ftNone, QStringLiteral("~n"), QString());
  TRenderOptions print;
  print.State = TZORDrawState::dsPrint;
  const QImage paper = RenderToImage(doc, kDpi, print);
  // A star's centre (50 %, 55 %) is filled; its top corners are not.
  for (int k = 0; k < 5; ++k) {
    const double left = 3 + 11 * k;
    EXPECT_EQ(IsInk(ProbeAt(paper, um(10 + left + 5), um(10 + 1 + 5.5), kDpi)), k < 3) << k;
    EXPECT_FALSE(IsInk(ProbeAt(paper, um(10 + left + 0.5), um(10 + 1.5), kDpi))) << k;
  }
}

namespace {

TKVNSector& AddSector(TRenderDocument& aDoc, float aStart, float aSweep)
{
  auto& s = dynamic_cast<TKVNSector&>(*aDoc.CreateItemOfType(TZORItemType::itSector));
  s.AssignPoints({{um(10), um(10)}, {um(30), um(30)}});  // centre (20, 20), radius 10
  s.SetStartAngle(aStart);
  s.SetSweepAngle(aSweep);
  s.SetBackColor(0xFF0000FF);
  s.SetPenWidth(0);
  return s;
}

}  // namespace

TEST(SectorRenderer, WedgeClockwiseFromItsStartOnScreenAndPaper)
{
  struct Case {
    float start, sweep;
    std::vector<std::pair<double, double>> in, out;  // millimetres
  };
  const Case cases[] = {
      // 0..90: the lower right quarter (clockwise on the page).
      {0, 90, {{24, 24}, {28, 21}}, {{16, 16}, {24, 16}, {16, 24}}},
      // 180..270 after -90: the upper left.
      {180, 90, {{16, 16}}, {{24, 24}, {24, 16}}},
      // A whole circle has no radius lines: every quarter.
      {0, 360, {{16, 16}, {24, 16}, {16, 24}, {24, 24}}, {{11, 11}}},
  };
  for (const TZORDrawState state : {TZORDrawState::dsPreview, TZORDrawState::dsPrint}) {
    for (const Case& c : cases) {
      TRenderDocument doc;
      doc.SetLabelMM(40, 40);
      AddSector(doc, c.start, c.sweep);
      TRenderOptions options;
      options.State = state;
      const QImage image = RenderToImage(doc, kDpi, options);
      for (const auto& [x, y] : c.in)
        EXPECT_TRUE(Near(ProbeAt(image, um(x), um(y), kDpi), 0xFF0000FF)) << c.start << " " << x << "," << y;
      for (const auto& [x, y] : c.out)
        EXPECT_TRUE(Near(ProbeAt(image, um(x), um(y), kDpi), kWhite)) << c.start << " " << x << "," << y;
    }
  }
  // A turned sector starts 90 degrees earlier per quarter turn.
  TRenderDocument doc;
  doc.SetLabelMM(40, 40);
  AddSector(doc, 0, 90).SetAngle(TZORAngle::ag90);
  const QImage image = RenderToImage(doc, kDpi);
  EXPECT_TRUE(Near(ProbeAt(image, um(24), um(16), kDpi), 0xFF0000FF));
  EXPECT_TRUE(Near(ProbeAt(image, um(24), um(24), kDpi), kWhite));
}
