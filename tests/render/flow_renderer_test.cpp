// The flowchart-shape and connector renderers on screen and on paper. Every
// expected position is computed here from the shapes' and routes'
// geometry in millimetres, not read back from the renderers: outline corner
// points of each kind, anchors, route legs of each link type between two
// fixed boxes, terminators. Paper is checked on the printer canvas of an
// image and through a PDF read back by poppler (pdftoppm, pdftotext -bbox).

#include "render/flow_renderers.h"
#include "render/arrow_line_renderer.h"
#include "render/render_frame.h"
#include "render/support/render_test_support.h"

#include "document/settings.h"
#include "render/calc.h"

#include <gtest/gtest.h>

#include <QFile>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <numbers>
#include <vector>

using enum TZORFlowType;
using enum TZOLinkType;

namespace {

constexpr int kDpi = 300;

std::int64_t Um(double aMM) { return std::llround(aMM * 1000); }

TKVNFlow* AddFlow(TRenderDocument& aDoc, double x, double y, double w, double h, TZORFlowType aType)
{
  auto* flow = dynamic_cast<TKVNFlow*>(kvnrender::CreateRenderer(aDoc, TZORItemType::itFlow));
  flow->SetBase(1, Um(x), Um(y));
  flow->SetBase(2, Um(x + w), Um(y + h));
  flow->SetFlowType(aType);
  flow->CalcBounds();
  flow->Recalc(0);
  return flow;
}

TKVNLink* AddLink(TRenderDocument& aDoc, TKVNBaseItem* aFrom, TKVNBaseItem* aTo, std::int16_t aFromIndex,
                  std::int16_t aToIndex, TZOLinkType aType, const std::vector<TZORPto>& aPoints = {})
{
  // A polyline keeps the points it was made with.
  auto* link = TKVNBaseItem::Create<TKVNLink>(aDoc, static_cast<std::int32_t>(aPoints.size()), false);
  link->SetLinkType(aType);
  link->SetFromID(aFrom->InID());
  link->SetToID(aTo->InID());
  link->SetFromIndex(aFromIndex);
  link->SetToIndex(aToIndex);
  for (std::size_t k = 0; k < aPoints.size() && static_cast<std::int32_t>(k) < link->NumLinkPoints(); ++k)
    link->SetBasePoint(static_cast<std::int32_t>(k + 1), aPoints[k].bX, aPoints[k].bY, false);
  // As the factory does: the route's own points, then the layout.
  link->CalcLinkPoints(true);
  link->Recalc(0);
  return link;
}

// Ink within r pixels of the millimetre point.
bool InkNear(const QImage& aImage, double x, double y, int r = 3, QPointF aOffset = {})
{
  const QPoint p = PixelOf(Um(x), Um(y), kDpi, aOffset);
  return InkCount(aImage, QRect(p.x() - r, p.y() - r, 2 * r + 1, 2 * r + 1)) > 0;
}

QImage Screen(TRenderDocument& aDoc, TZORDrawState aState = TZORDrawState::dsPreview)
{
  TRenderOptions options;
  options.State = aState;
  return RenderToImage(aDoc, kDpi, options);
}

QImage Paper(TRenderDocument& aDoc)
{
  TRenderOptions options;
  options.State = TZORDrawState::dsPrint;
  return RenderToImage(aDoc, kDpi, options);
}

// Points on the outline of each kind as fractions of the box (from the
// left and the top), common to screen and paper, and one point just inside
// a corner of the box that the outline leaves out (none: -1).
struct OutlineCase {
  TZORFlowType Type;
  std::vector<QPointF> On;
  QPointF Outside;
};

const std::vector<OutlineCase>& OutlineCases()
{
  // The box is 40 x 20 mm; the multi-document's step m is 40 / 30 mm, which
  // is m / 20 = 1 / 15 of the height.
  static const std::vector<OutlineCase> cases = {
      {ftTerminator, {{0.5, 0}, {0.5, 1}, {0, 0.5}, {1, 0.5}}, {0.02, 0.04}},
      {ftProcess, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0}, {0, 0.5}}, {-1, -1}},
      {ftPredefined, {{0, 0}, {1, 1}, {1.0 / 15, 0.5}, {14.0 / 15, 0.5}}, {-1, -1}},
      {ftEllipse, {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}}, {0.03, 0.06}},
      {ftDocument, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 1}, {1, 0.5}}, {-1, -1}},
      {ftMultiDocument, {{0, 1}, {0.5, 1}, {1, 0}, {2.0 / 30, 0}, {0, 2.0 / 15}, {28.0 / 30, 0.5}}, {0.02, 0.03}},
      {ftDecision, {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}, {0.25, 0.25}}, {0.05, 0.1}},
      {ftData, {{0.125, 0}, {1, 0}, {0.875, 1}, {0, 1}}, {0.02, 0.04}},
      {ftDatabase, {{0, 0.5}, {1, 0.5}, {0, 0.3}, {1, 0.7}}, {-1, -1}},
      {ftManualInput, {{0, 0.125}, {1, 0}, {1, 1}, {0, 1}}, {0.02, 0.04}},
      {ftManualOperation, {{0, 0}, {1, 0}, {0.875, 1}, {0.125, 1}}, {0.02, 0.96}},
      {ftPreparation, {{0.25, 0}, {0.75, 0}, {1, 0.5}, {0, 0.5}, {0.25, 1}}, {0.03, 0.06}},
      {ftStart, {{0.125, 0}, {0.875, 0}, {1, 0.5}, {0.125, 1}, {1.0 / 32, 0.5}}, {0.02, 0.04}},
      {ftStep, {{0, 0}, {0.875, 0}, {1, 0.5}, {0, 1}, {0.125, 0.5}}, {0.98, 0.04}},
      {ftEnd, {{0, 0}, {0.875, 0}, {0.125, 0.5}, {0, 1}, {31.0 / 32, 0.5}}, {0.98, 0.04}},
  };
  return cases;
}

const char* KindName(TZORFlowType aType)
{
  static const char* names[] = {"terminator", "process",  "document", "multi-document", "decision",
                                "data",       "database", "predefined", "manual input", "manual operation",
                                "preparation", "ellipse", "start",    "step",           "end"};
  const auto i = static_cast<std::size_t>(aType);
  return i < std::size(names) ? names[i] : "?";
}

// One unfilled shape at (10, 10) mm in a label 20 mm wider and taller.
struct OneShape {
  explicit OneShape(TZORFlowType aType, double aWidth = 40, double aHeight = 20, float aPen = 0.4f)
  {
    doc.SetLabelMM(static_cast<float>(aWidth + 20), static_cast<float>(aHeight + 20));
    flow = AddFlow(doc, 10, 10, aWidth, aHeight, aType);
    flow->SetFilled(false);
    flow->SetPenWidth(aPen);
  }
  // The text in DejaVu Sans, laid out.
  void Text(const QString& aText)
  {
    flow->SetFontName(QStringLiteral("DejaVu Sans"));
    flow->SetText(aText);
    flow->Recalc(0);
  }
  TRenderDocument doc;
  TKVNFlow* flow;
};

}  // namespace

// ---------------------------------------------------------------- flowchart shapes

TEST(FlowRenderer, EveryKindDrawsItsOutlineOnScreenAndPaper)
{
  for (const OutlineCase& c : OutlineCases()) {
    OneShape shape(c.Type);
    TRenderDocument& doc = shape.doc;
    TKVNFlow* flow = shape.flow;
    for (const bool paper : {false, true}) {
      const QImage image = paper ? Paper(doc) : Screen(doc);
      const char* target = paper ? "paper" : "screen";
      for (const QPointF& f : c.On)
        EXPECT_TRUE(InkNear(image, 10 + 40 * f.x(), 10 + 20 * f.y()))
            << KindName(c.Type) << " " << target << " at " << f.x() << "," << f.y();
      // Unfilled: the middle of the box is clear, and so is the corner the
      // outline cuts off.
      EXPECT_FALSE(InkNear(image, 30, 20)) << KindName(c.Type) << " " << target;
      if (c.Outside.x() >= 0) {
        EXPECT_FALSE(InkNear(image, 10 + 40 * c.Outside.x(), 10 + 20 * c.Outside.y(), 1))
            << KindName(c.Type) << " " << target << " corner";
      }
      // Nothing outside the box (the waves of the documents and the
      // cylinder's bottom reach at most h / 12 below it).
      EXPECT_FALSE(InkNear(image, 30, 33.5)) << KindName(c.Type) << " " << target;
      EXPECT_FALSE(InkNear(image, 8, 20)) << KindName(c.Type) << " " << target;
    }
  }
}

TEST(FlowRenderer, AnchorsLieOnTheDrawnOutline)
{
  // The kinds that offer every anchor of their box keep the box's places
  // where their outline runs inside it (rounded or slanted ends, waves,
  // the cylinder's curved corners); every other anchor is on the outline.
  const std::map<TZORFlowType, std::set<std::uint16_t>> offOutline = {
      {ftTerminator, {1, 5, 6, 8, 9, 13, 14, 16}},
      {ftDocument, {10, 12}},
      {ftMultiDocument, {1, 9, 10, 12}},
      {ftDatabase, {1, 5, 9, 13}},
      {ftManualInput, {1, 2, 3, 4}},
      {ftManualOperation, {6, 7, 8, 9, 13, 14, 15, 16}},
      {ftPreparation, {1, 5, 6, 8, 9, 13, 14, 16}},
      // The curved end bulges w / 32 short of the box's side.
      {ftStart, {15}},
      {ftEnd, {7}},
  };
  for (const OutlineCase& c : OutlineCases()) {
    OneShape shape(c.Type);
    TRenderDocument& doc = shape.doc;
    TKVNFlow* flow = shape.flow;
    const QImage image = Screen(doc);
    const auto off = offOutline.find(c.Type);
    int offered = 0;
    for (std::uint16_t k = 1; k <= 16; ++k) {
      TZORBase a;
      if (!flow->AnchorPoint(k, a)) continue;
      ++offered;
      const bool expectOn = off == offOutline.end() || !off->second.contains(k);
      EXPECT_EQ(InkNear(image, a.X / 1000.0, a.Y / 1000.0), expectOn) << KindName(c.Type) << " anchor " << k;
    }
    EXPECT_GE(offered, 8) << KindName(c.Type);
  }
}

TEST(FlowRenderer, FillAndStrokePasses)
{
  struct Case {
    const char* Name;
    TZORFlowType Type;
    bool Filled;
    TAlphaColor Back;
    float Pen;
    QRgb Inside;     // the middle of the box
    bool EdgeInk;    // dark ink on the top edge
    bool InnerLine;  // dark ink on the predefined process's left line
  };
  const Case cases[] = {
      {"filled with a pen", ftProcess, true, 0xFF00FF00, 0.4f, qRgb(0, 255, 0), true, false},
      {"filled, no pen", ftProcess, true, 0xFF00FF00, 0, qRgb(0, 255, 0), false, false},
      {"transparent fill, no pen", ftProcess, true, 0x0000FF00, 0, qRgb(255, 255, 255), false, false},
      {"unfilled", ftProcess, false, 0xFF00FF00, 0.4f, qRgb(255, 255, 255), true, false},
      {"predefined, pen", ftPredefined, true, 0xFF00FF00, 0.4f, qRgb(0, 255, 0), true, true},
      {"predefined, no pen", ftPredefined, true, 0xFF00FF00, 0, qRgb(0, 255, 0), false, false},
  };
  for (const Case& c : cases) {
    OneShape shape(c.Type);
    TKVNFlow* flow = shape.flow;
    flow->SetFilled(c.Filled);
    flow->SetBackColor(c.Back);
    flow->SetPenWidth(c.Pen);
    // The shadow and gradient are stored only: they change nothing.
    flow->SetShadowDX(3);
    flow->SetShadowDY(3);
    flow->SetGradient(TZORGradient::grVert);
    for (const bool paper : {false, true}) {
      const QImage image = paper ? Paper(shape.doc) : Screen(shape.doc);
      const QRgb inside = ProbeAt(image, Um(30), Um(20), kDpi);
      EXPECT_NEAR(qRed(inside), qRed(c.Inside), 2) << c.Name << " paper " << paper;
      EXPECT_NEAR(qGreen(inside), qGreen(c.Inside), 2) << c.Name << " paper " << paper;
      EXPECT_EQ(IsInk(ProbeAt(image, Um(30), Um(10), kDpi), 60), c.EdgeInk) << c.Name << " paper " << paper;
      EXPECT_EQ(IsInk(ProbeAt(image, Um(10 + 40.0 / 15), Um(20), kDpi), 60), c.InnerLine) << c.Name << " paper " << paper;
      // No shadow below and right of the box.
      EXPECT_FALSE(InkNear(image, 52, 32, 3)) << c.Name;
      EXPECT_EQ(ProbeAt(image, Um(52), Um(32), kDpi), qRgb(255, 255, 255)) << c.Name;
    }
  }
}

TEST(FlowRenderer, SelectedOutlineIsDashedOnlyOnTheDesignSurface)
{
  OneShape shape(ftProcess, 40, 20, 0.3f);
  shape.doc.SetSelection(shape.flow, TZORItemState::isSelected);
  const auto gaps = [](const QImage& aImage) {
    // Clear pixels along the top edge between x = 15 and 45 mm.
    int clear = 0;
    const int y = PixelOf(0, Um(10), kDpi).y();
    for (int x = PixelOf(Um(15), 0, kDpi).x(); x < PixelOf(Um(45), 0, kDpi).x(); ++x)
      if (!IsInk(aImage.pixel(x, y))) ++clear;
    return clear;
  };
  EXPECT_GT(gaps(Screen(shape.doc, TZORDrawState::dsLabel)), 50);
  EXPECT_EQ(gaps(Screen(shape.doc, TZORDrawState::dsPreview)), 0);
}

TEST(FlowRenderer, TextSitsInsideThePaddingsOnScreenAndPaper)
{
  OneShape shape(ftProcess, 60, 20, 0);
  TKVNFlow* flow = shape.flow;
  flow->SetFontHeight(5);
  flow->SetPaddingX(2);
  shape.Text(QStringLiteral("Shot"));
  ASSERT_EQ(flow->TextLines().size(), 1u);
  const TZORTxtInf line = flow->TextLines().front();
  // One line, centred in the 56 mm text area, vertically in the middle.
  const TZORFontMeasures& m = flow->FontMeasures();
  EXPECT_EQ(line.bY, 20000 / 2 - 5000 / 2);
  // The line starts 2 mm further right than its table position, both on
  // screen and on paper; its ink is within the glyphs' side bearings of it.
  const double left = 10 + 2 + line.bX / 1000.0;
  const double width = TKVNCalc::CalcTxtSize(u"Shot") / 1000.0;
  for (const bool paper : {false, true}) {
    const QImage image = paper ? Paper(shape.doc) : Screen(shape.doc);
    const QRect ink = InkBounds(image, QRect(QPoint(0, 0), image.size()));
    ASSERT_FALSE(ink.isNull()) << paper;
    const double inkLeft = ink.left() * 25.4 / kDpi, inkRight = (ink.right() + 1) * 25.4 / kDpi;
    EXPECT_NEAR(inkLeft, left, 0.6) << paper;
    EXPECT_NEAR(inkRight, left + width, 0.6) << paper;
    // The cap height ends above the baseline at top + ascent.
    const double baseline = 10 + line.bY / 1000.0 + m.Ascent / 1000.0;
    EXPECT_NEAR((ink.bottom() + 1) * 25.4 / kDpi, baseline, 0.3) << paper;
  }
}

// A flow laid out after an arrow line measured its text in another font
// (and in another document) wraps its text as the same flow laid out alone.
TEST(FlowRenderer, TextWrapsTheSameWhateverWasMeasuredBefore)
{
  // Each line's first character, length and place.
  using TLines = std::vector<std::array<std::int64_t, 4>>;
  const auto lines = [](const TKVNFlow& aFlow) {
    TLines out;
    for (const TZORTxtInf& l : aFlow.TextLines()) out.push_back({l.txF, l.txT, l.bX, l.bY});
    return out;
  };
  const auto wrapped = [&](bool aArrowBetween) {
    // Both flows keep their default font: the second one finds it cached.
    OneShape first(ftProcess, 18, 22);
    first.flow->SetText(QStringLiteral("Pick order"));
    first.flow->Recalc(0);
    if (aArrowBetween) {
      TRenderDocument other;
      auto* a = TKVNBaseItem::Create<TKVNArrowLine>(other, false);
      a->SetBase(1, 10000, 15000);
      a->SetBase(2, 70000, 15000);
      a->SetFontName(QStringLiteral("DejaVu Sans"));
      a->SetFontHeight(2);
      a->SetText(QStringLiteral("LABEL"));
      a->Recalc(0);
    }
    OneShape second(ftProcess, 18, 22);
    second.flow->SetText(QStringLiteral("Pick order"));
    second.flow->Recalc(0);
    return lines(*second.flow);
  };
  const TLines alone = wrapped(false);
  ASSERT_EQ(alone.size(), 2u) << "the fixture no longer wraps its text";
  EXPECT_EQ(wrapped(true), alone);
}

TEST(FlowRenderer, UnderlineRunsUnderTheLineOnScreenAndPaper)
{
  // Ink in a band just under the baseline of "mmmm" (no descenders), with
  // and without the underline.
  const auto under = [](bool aUnderline, bool aPaper) {
    OneShape shape(ftProcess, 60, 20, 0);
    TKVNFlow* flow = shape.flow;
    flow->SetUnderline(aUnderline);
    shape.Text(QStringLiteral("mmmm"));
    const TZORTxtInf line = flow->TextLines().front();
    const double baseline = 10 + (line.bY + flow->FontMeasures().Ascent) / 1000.0;
    const double left = 10 + line.bX / 1000.0, width = TKVNCalc::CalcTxtSize(u"mmmm") / 1000.0;
    const QImage image = aPaper ? Paper(shape.doc) : Screen(shape.doc);
    const QPoint a = PixelOf(Um(left + 0.3), Um(baseline + 0.05), kDpi);
    const QPoint b = PixelOf(Um(left + width - 0.3), Um(baseline + 0.6), kDpi);
    const QRect band(a, b);
    // The longest run of ink along a row of the band.
    int longest = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
      longest = std::max(longest, InkCount(image, QRect(band.left(), y, band.width(), 1), 180));
    return static_cast<double>(longest) / band.width();
  };
  for (const bool paper : {false, true}) {
    EXPECT_GT(under(true, paper), 0.9) << paper;
    EXPECT_LT(under(false, paper), 0.5) << paper;
  }
}

TEST(FlowRenderer, PrintedPdfShowsOutlineAndPlacesText)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler tools missing");
  OneShape shape(ftDecision, 60, 30, 0.5f);
  TKVNFlow* flow = shape.flow;
  flow->SetFontHeight(4);
  shape.Text(QStringLiteral("Paid?"));
  ASSERT_EQ(flow->TextLines().size(), 1u);
  const QString file = TempPath(QStringLiteral("flow.pdf"));
  ASSERT_TRUE(PrintToPdf(shape.doc, file, kDpi));
  const std::optional<QImage> raster = RasterisePdf(file, kDpi);
  ASSERT_TRUE(raster.has_value());
  // The rhombus's four vertices and the middle of its upper-left edge.
  for (const QPointF& p : {QPointF(40, 10), QPointF(70, 25), QPointF(40, 40), QPointF(10, 25), QPointF(25, 17.5)})
    EXPECT_TRUE(InkNear(*raster, p.x(), p.y())) << p.x() << "," << p.y();
  EXPECT_FALSE(InkNear(*raster, 12, 12));
  // The word where the line table says, in points from the page's top left.
  const std::vector<TPdfWord> words = PdfWords(file);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].Text, QStringLiteral("Paid?"));
  const TZORTxtInf line = flow->TextLines().front();
  const double toPt = 72 / 25.4;
  EXPECT_NEAR(words[0].Box.left(), (10 + line.bX / 1000.0) * toPt, 1.5);
  EXPECT_NEAR(words[0].Box.top(), (10 + line.bY / 1000.0) * toPt, 2.0);
  EXPECT_NEAR(words[0].Box.height(), 4 * toPt, 1.5);
}

TEST(FlowRenderer, ReversedBoxDrawsAsTheOrderedOne)
{
  // A box given right to left and bottom to top prints as it shows.
  OneShape shape(ftData);
  TKVNFlow* flow = shape.flow;
  flow->SetBase(1, Um(50), Um(30));
  flow->SetBase(2, Um(10), Um(10));
  flow->CalcBounds();
  for (const bool paper : {false, true}) {
    const QImage image = paper ? Paper(shape.doc) : Screen(shape.doc);
    EXPECT_TRUE(InkNear(image, 15, 10)) << paper;
    EXPECT_TRUE(InkNear(image, 45, 30)) << paper;
    EXPECT_FALSE(InkNear(image, 10.5, 11, 1)) << paper;
  }
}

// ---------------------------------------------------------------- connectors

namespace {

// Two process boxes: A at (10, 10) and B at (70, 50) mm, 30 x 20 mm each;
// A's right middle (anchor 7) is (40, 20), B's left middle (anchor 15)
// is (70, 60).
struct TwoBoxes {
  TwoBoxes()
  {
    doc.SetLabelMM(110, 80);
    a = AddFlow(doc, 10, 10, 30, 20, ftProcess);
    b = AddFlow(doc, 70, 50, 30, 20, ftProcess);
    for (TKVNFlow* f : {a, b}) {
      f->SetFilled(false);
      f->SetPenWidth(0.2f);
    }
  }
  TKVNLink* Link(TZOLinkType aType, const std::vector<TZORPto>& aPoints = {})
  {
    TKVNLink* link = AddLink(doc, a, b, 7, 15, aType, aPoints);
    link->SetPenWidth(0.5f);
    return link;
  }
  TRenderDocument doc;
  TKVNFlow* a;
  TKVNFlow* b;
};

struct RouteCase {
  TZOLinkType Type;
  std::vector<QPointF> On;   // millimetres
  std::vector<QPointF> Off;  // millimetres
};

// The circle through three points.
QPointF Circumcentre(QPointF a, QPointF b, QPointF c)
{
  const double d = 2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
  const auto sq = [](QPointF p) { return p.x() * p.x() + p.y() * p.y(); };
  return {(sq(a) * (b.y() - c.y()) + sq(b) * (c.y() - a.y()) + sq(c) * (a.y() - b.y())) / d,
          (sq(a) * (c.x() - b.x()) + sq(b) * (a.x() - c.x()) + sq(c) * (b.x() - a.x())) / d};
}

}  // namespace

TEST(LinkRenderer, RoutesOfEveryLinkTypeBetweenTwoBoxes)
{
  std::vector<RouteCase> cases = {
      {ltDirLine, {{55, 40}, {47.5, 30}, {62.5, 50}}, {{55, 20}, {55, 60}}},
      // Along y1 to x2, then down to p2.
      {ltLeftRightTopBottom, {{55, 20}, {69.5, 20}, {70, 40}}, {{55, 40}, {40, 40}}},
      // Down x1 to y2, then along to p2.
      {ltTopBottomLeftRight, {{40, 40}, {40, 59.5}, {55, 60}}, {{55, 40}, {70, 40}}},
      // Right side to left side: across to the middle x, down, across.
      {ltStepLineTwoPto, {{47, 20}, {55, 40}, {62, 60}}, {{47, 40}, {62, 40}}},
      // The user's points.
      {ltPolyline, {{40, 35}, {55, 35}, {55, 45}, {70, 45}}, {{55, 40.0 - 8}, {47, 20}}},
      // Fourteen link points: the ends of the five cubic segments lie on
      // it (link points 3, 6, 9, 12 and p2): s = 30 / 20, h = 40 / 20.
      {ltRoundCorner, {{44.5, 20}, {55, 36}, {55, 44}, {65.5, 60}, {69.5, 60}}, {{55, 20}, {55, 60}}},
  };
  // The arc from (40, 20) through the apex (55, 60 - gap) to (70, 60):
  // points a quarter and three quarters of the way along it.
  {
    TwoBoxes probe;
    const double gap = probe.doc.Settings()->BaseLinkGap() / 1000.0;
    const QPointF s(40, 20), m(55, 60 - gap), e(70, 60);
    const QPointF c = Circumcentre(s, m, e);
    const double r = std::hypot(s.x() - c.x(), s.y() - c.y());
    const auto angle = [&](QPointF p) { return std::atan2(p.y() - c.y(), p.x() - c.x()); };
    // Halfway between two angles along the shorter way round.
    const auto between = [&](QPointF p, QPointF q) {
      const double a = angle(p), d = std::remainder(angle(q) - a, 2 * std::numbers::pi);
      return QPointF(c.x() + r * std::cos(a + d / 2), c.y() + r * std::sin(a + d / 2));
    };
    cases.push_back({ltArc, {m, between(s, m), between(m, e)}, {{55, 40}}});
  }
  for (const RouteCase& c : cases) {
    TwoBoxes boxes;
    std::vector<TZORPto> points;
    if (c.Type == ltPolyline) points = {{Um(40), Um(35)}, {Um(55), Um(35)}, {Um(55), Um(45)}, {Um(70), Um(45)}};
    const TKVNLink* link = boxes.Link(c.Type, points);
    if (c.Type == ltPolyline) {
      ASSERT_EQ(link->NumLinkPoints(), 4);
    }
    for (const bool paper : {false, true}) {
      const QImage image = paper ? Paper(boxes.doc) : Screen(boxes.doc);
      for (const QPointF& p : c.On)
        EXPECT_TRUE(InkNear(image, p.x(), p.y(), 4))
            << static_cast<int>(c.Type) << (paper ? " paper " : " screen ") << p.x() << "," << p.y();
      for (const QPointF& p : c.Off)
        EXPECT_FALSE(InkNear(image, p.x(), p.y(), 4))
            << static_cast<int>(c.Type) << (paper ? " paper " : " screen ") << "off " << p.x() << "," << p.y();
    }
  }
}

TEST(LinkRenderer, TerminatorsHaveTheSameSizeOnScreenAndPaper)
{
  TwoBoxes boxes;
  TKVNLink* link = boxes.Link(ltStepLineTwoPto);
  link->SetFromType(TZORTermType::ttCircle);
  link->SetToType(TZORTermType::ttFillArrow);
  link->SetToColor(0xFFFF0000);
  boxes.doc.Settings()->SetTermSize(2.5f);
  const double r = 2.5 / 2, diag = std::numbers::sqrt2 / 2;
  for (const bool paper : {false, true}) {
    const QImage image = paper ? Paper(boxes.doc) : Screen(boxes.doc);
    // The circle of radius TermSize / 2 about the start (40, 20), seen on
    // its upper-right diagonal, clear of the box edge and the route; not
    // the circle of twice that size.
    EXPECT_TRUE(InkNear(image, 40 + r * diag, 20 - r * diag, 2)) << paper;
    EXPECT_FALSE(InkNear(image, 40 + 2 * r * diag, 20 - 2 * r * diag, 2)) << paper;
    // The filled arrow at (70, 60) points right, along the last leg and
    // square to B's left side: red inside, its wings TermSize back at
    // 22.5 degrees either side.
    const QRgb inside = ProbeAt(image, Um(68.5), Um(60), kDpi);
    EXPECT_GT(qRed(inside), 200) << paper;
    EXPECT_LT(qGreen(inside), 80) << paper;
    const double back = 2.5 * std::cos(std::numbers::pi / 8), side = 2.5 * std::sin(std::numbers::pi / 8);
    EXPECT_TRUE(InkNear(image, 70 - back, 60 - side, 3)) << paper;
    EXPECT_TRUE(InkNear(image, 70 - back, 60 + side, 3)) << paper;
    EXPECT_FALSE(InkNear(image, 70 - back, 60 + 2 * side, 2)) << paper;
  }
}

TEST(LinkRenderer, PrintedTerminatorsTakeTheTerminatorColour)
{
  TwoBoxes boxes;
  TKVNLink* link = boxes.Link(ltStepLineTwoPto);
  link->SetColor(0xFF000000);
  link->SetToType(TZORTermType::ttSquare);
  boxes.doc.Settings()->SetTermColor(0xFF0000FF);
  boxes.doc.Settings()->SetTermSize(4);
  // The square's top edge 2 mm above B's anchor (70, 60), left of the box.
  const auto edge = [](const QImage& aImage) { return ProbeAt(aImage, Um(69), Um(58), kDpi); };
  const QRgb screen = edge(Screen(boxes.doc)), paper = edge(Paper(boxes.doc));
  EXPECT_TRUE(IsInk(screen, 200));
  EXPECT_LT(qBlue(screen), 100);
  EXPECT_GT(qBlue(paper), 150);
  EXPECT_LT(qRed(paper), 100);
}

TEST(LinkRenderer, DiagonalTerminatorsAppearOnPaperToo)
{
  for (const TZORTermType type : {TZORTermType::ttLeftDia, TZORTermType::ttRightDia, TZORTermType::ttCross}) {
    TwoBoxes boxes;
    TKVNLink* link = boxes.Link(ltStepLineTwoPto);
    link->SetToType(type);
    boxes.doc.Settings()->SetTermSize(4);
    // The strokes end at the corners of the 4 mm square about (70, 60);
    // the left-leaning one reaches its upper-left corner.
    const bool leftLeaning = type != TZORTermType::ttRightDia;
    for (const bool paper : {false, true}) {
      const QImage image = paper ? Paper(boxes.doc) : Screen(boxes.doc);
      EXPECT_EQ(InkNear(image, 68.3, 58.3, 2), leftLeaning) << static_cast<int>(type) << " " << paper;
      EXPECT_EQ(InkNear(image, 71.7, 58.3, 2), !leftLeaning || type == TZORTermType::ttCross)
          << static_cast<int>(type) << " " << paper;
    }
  }
}

TEST(LinkRenderer, ArcArrowHeadsAgreeOnScreenAndPaper)
{
  for (const bool rightToLeft : {false, true}) {
    TwoBoxes boxes;
    // From B's left middle back to A's right middle: the arc still starts
    // at the end with the smaller X.
    TKVNLink* link = rightToLeft ? AddLink(boxes.doc, boxes.b, boxes.a, 15, 7, ltArc) : boxes.Link(ltArc);
    link->SetPenWidth(0.3f);
    link->SetFromType(TZORTermType::ttFillArrow);
    link->SetToType(TZORTermType::ttFillArrow);
    boxes.doc.Settings()->SetTermSize(4);
    // The arc runs from the left end (40, 20) whichever end is the start.
    EXPECT_NEAR(link->ArcCenterX() + link->ArcRadius() * std::cos(link->ArcStart()), 40000, 2) << rightToLeft;
    EXPECT_NEAR(link->ArcCenterY() + link->ArcRadius() * std::sin(link->ArcStart()), 20000, 2) << rightToLeft;
    const QImage screen = Screen(boxes.doc), paper = Paper(boxes.doc);
    for (const QPointF& tip : {QPointF(40, 20), QPointF(70, 60)}) {
      const QPoint c = PixelOf(Um(tip.x()), Um(tip.y()), kDpi);
      const int reach = static_cast<int>(5 * kDpi / 25.4);
      const QRect window(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach);
      // The arrow heads cover the same pixels, give or take their edges.
      int differ = 0, ink = 0;
      for (int y = window.top(); y <= window.bottom(); ++y)
        for (int x = window.left(); x <= window.right(); ++x) {
          const bool s = IsInk(screen.pixel(x, y)), p = IsInk(paper.pixel(x, y));
          ink += s;
          differ += s != p;
        }
      EXPECT_GT(ink, 500) << rightToLeft;
      EXPECT_LT(differ, ink / 5) << rightToLeft << " " << tip.x();
    }
  }
}

TEST(LinkRenderer, SideAnchorArrowOnPaperMeetsTheSideSquarely)
{
  // From A's bottom middle (25, 30) along y = 30 to x = 100, then down to
  // B's right middle (100, 60): on screen the head follows the last leg
  // (pointing down), on paper it points left into B's right side.
  TwoBoxes boxes;
  TKVNLink* link = AddLink(boxes.doc, boxes.a, boxes.b, 11, 7, ltLeftRightTopBottom);
  link->SetPenWidth(0.3f);
  link->SetToType(TZORTermType::ttArrow);
  boxes.doc.Settings()->SetTermSize(4);
  const double back = 4 * std::cos(std::numbers::pi / 8), side = 4 * std::sin(std::numbers::pi / 8);
  const QImage screen = Screen(boxes.doc), paper = Paper(boxes.doc);
  EXPECT_TRUE(InkNear(screen, 100 - side, 60 - back, 3));
  EXPECT_TRUE(InkNear(screen, 100 + side, 60 - back, 3));
  EXPECT_TRUE(InkNear(paper, 100 + back, 60 - side, 3));
  EXPECT_TRUE(InkNear(paper, 100 + back, 60 + side, 3));
  EXPECT_FALSE(InkNear(paper, 100 + side, 60 - back, 3));
}

TEST(LinkRenderer, UnboundConnectorDrawsAndPrintsNothing)
{
  TwoBoxes boxes;
  TKVNLink* link = boxes.Link(ltDirLine);
  link->SetToType(TZORTermType::ttFillCircle);
  link->SetToID(123456);
  ASSERT_FALSE(link->Bound());
  for (const bool paper : {false, true}) {
    const QImage image = paper ? Paper(boxes.doc) : Screen(boxes.doc);
    EXPECT_FALSE(InkNear(image, 55, 40, 4)) << paper;
    EXPECT_FALSE(InkNear(image, 47.5, 30, 4)) << paper;
  }
}

TEST(LinkRenderer, SelectedRouteIsDashedAndItsTerminatorsSolid)
{
  TwoBoxes boxes;
  TKVNLink* link = boxes.Link(ltLeftRightTopBottom);
  link->SetFromType(TZORTermType::ttFillSquare);
  boxes.doc.Settings()->SetTermSize(4);
  boxes.doc.SetSelection(link, TZORItemState::isSelected);
  const QImage image = Screen(boxes.doc, TZORDrawState::dsLabel);
  const int y = PixelOf(0, Um(20), kDpi).y();
  int clear = 0;
  for (int x = PixelOf(Um(45), 0, kDpi).x(); x < PixelOf(Um(65), 0, kDpi).x(); ++x) clear += !IsInk(image.pixel(x, y));
  EXPECT_GT(clear, 40);
  // The square about (40, 20): its right edge is one unbroken stroke.
  const int x = PixelOf(Um(42), 0, kDpi).x();
  for (int yy = PixelOf(0, Um(18.5), kDpi).y(); yy < PixelOf(0, Um(21.5), kDpi).y(); ++yy)
    EXPECT_TRUE(IsInk(image.pixel(x, yy), 200)) << yy;
}

TEST(LinkRenderer, PrintedPdfFollowsTheRoute)
{
  REQUIRE_TOOL(PopplerAvailable(), "poppler tools missing");
  TwoBoxes boxes;
  TKVNLink* link = boxes.Link(ltStepLineTwoPto);
  link->SetToType(TZORTermType::ttFillArrow);
  const QString file = TempPath(QStringLiteral("link.pdf"));
  ASSERT_TRUE(PrintToPdf(boxes.doc, file, kDpi));
  const std::optional<QImage> raster = RasterisePdf(file, kDpi);
  ASSERT_TRUE(raster.has_value());
  for (const QPointF& p : {QPointF(47, 20), QPointF(55, 40), QPointF(62, 60), QPointF(25, 10), QPointF(85, 70)})
    EXPECT_TRUE(InkNear(*raster, p.x(), p.y())) << p.x() << "," << p.y();
  for (const QPointF& p : {QPointF(47, 40), QPointF(62, 40), QPointF(55, 65)})
    EXPECT_FALSE(InkNear(*raster, p.x(), p.y())) << p.x() << "," << p.y();
}

TEST(LinkRenderer, LoadedDocumentsDrawTheirConnectors)
{
  TwoBoxes boxes;
  boxes.Link(ltStepLineTwoPto);
  boxes.a->SetText(QStringLiteral("Begin"));
  for (const TZORExt format : {TZORExt::lfBin, TZORExt::lfJSON}) {
    const QString file = TempPath(format == TZORExt::lfBin ? QStringLiteral("flow.eti") : QStringLiteral("flow.json"));
    boxes.doc.SaveDocumentFile(file, format);
    TRenderDocument doc;
    doc.LoadDocumentFile(file);
    ASSERT_EQ(doc.ItemsCount(), 3);
    EXPECT_NE(dynamic_cast<TKVNFlow*>(doc.GetItem(1)), nullptr);
    auto* link = dynamic_cast<TKVNLink*>(doc.GetItem(3));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->Bound());
    const QImage image = Screen(doc);
    for (const QPointF& p : {QPointF(47, 20), QPointF(55, 40), QPointF(62, 60)})
      EXPECT_TRUE(InkNear(image, p.x(), p.y())) << p.x() << "," << p.y();
  }
}
