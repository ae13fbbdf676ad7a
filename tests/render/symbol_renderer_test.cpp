// The symbol renderer on screen and on paper. Definitions come from a
// library file saved and loaded again; expected positions are computed here
// from the definition's millimetres and the item's placement, and the
// drawings are probed in 300-dpi pictures (the paper walk also through a
// PDF rasterised by poppler).

#include "render/symbol_renderer.h"
#include "render/render_frame.h"
#include "render/support/render_test_support.h"

#include "items/text/lib_symbol.h"
#include "items/text/symbol_elements.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr int kDpi = 300;

std::int64_t Um(double aMM) { return std::llround(aMM * 1000); }

class SymbolRenderer : public ::testing::Test {
protected:
  SymbolRenderer() { doc.SetLabelMM(60, 40); }

  // The definition goes through a library file and into the document by
  // its GUID, as a placed symbol gets it.
  TKVNBaseLibSymbol* FromLibrary(std::unique_ptr<TKVNLibSymbol> aDef)
  {
    const QString guid = aDef->Guid();
    TKVNLibrary lib;
    lib.SetCategory(QStringLiteral("Test"));
    lib.Append(std::move(aDef));
    const QString file = dir.filePath(QStringLiteral("lib%1.lyp").arg(++files));
    lib.SaveToFile(file);
    EXPECT_TRUE(doc.LoadSymbolByGuid(file, guid));
    return doc.CurrentLibSym();
  }

  static std::unique_ptr<TKVNLibSymbol> Def(float ix = 0, float iy = 0)
  {
    return TKVNLibSymbol::AddSymbol(QStringLiteral("S"), {}, {}, TZORUnits::unMM, ix, iy);
  }

  TKVNSymbol* Place(TKVNBaseLibSymbol* aDef, double x, double y, float aAngle = 0, float aScale = 1)
  {
    auto* s = dynamic_cast<TKVNSymbol*>(kvnrender::CreateRenderer(doc, TZORItemType::itSymbol));
    s->SetBase(1, Um(x), Um(y));
    s->SetSymbol(aDef);
    s->SetAngleDeg(aAngle);
    s->SetScale(aScale);
    s->CalcBounds();
    return s;
  }

  QImage Screen(std::function<void(TKVNDraw&)> aSetup = {})
  {
    TRenderOptions o;
    o.State = TZORDrawState::dsPreview;
    o.Setup = std::move(aSetup);
    return RenderToImage(doc, kDpi, o);
  }
  QImage Paper()
  {
    TRenderOptions o;
    o.State = TZORDrawState::dsPrint;
    return RenderToImage(doc, kDpi, o);
  }

  TRenderDocument doc;
  QTemporaryDir dir;
  int files = 0;
};

bool Near(QRgb a, QRgb b, int tol = 40)
{
  return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol &&
         std::abs(qBlue(a) - qBlue(b)) <= tol;
}

QRgb At(const QImage& img, double x, double y) { return ProbeAt(img, Um(x), Um(y), kDpi); }

TEST_F(SymbolRenderer, ALibrarySymbolDrawsAndPrintsWhereItIsPlaced)
{
  auto def = Def();
  def->LineWidth(0.5f).ForeColor(0xFF000000).BackColor(0xFFFF0000).Rectangle(0, 0, 20, 10, 0)
      .BackColor(0xFF0000FF).Circle(10, 5, 2).Filled(false).Circle(30, 5, 2);
  Place(FromLibrary(std::move(def)), 10, 10);
  const QImage screen = Screen(), paper = Paper();
  for (const QImage* img : {&screen, &paper}) {
    EXPECT_TRUE(Near(At(*img, 13, 12), qRgb(255, 0, 0)));   // the red box
    EXPECT_TRUE(Near(At(*img, 20, 15), qRgb(0, 0, 255)));   // the blue circle over it
    EXPECT_TRUE(IsInk(At(*img, 10, 15)));                   // the box's left edge
    EXPECT_TRUE(Near(At(*img, 40, 15), qRgb(255, 255, 255)));  // an unfilled circle's centre
    EXPECT_TRUE(IsInk(At(*img, 42, 15)));                      // and its outline
    EXPECT_TRUE(Near(At(*img, 50, 30), qRgb(255, 255, 255)));
  }

  // The PDF of the paper walk, rasterised by poppler, shows the same.
  REQUIRE_TOOL(PopplerAvailable(), "no poppler");
  const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
  ASSERT_TRUE(PrintToPdf(doc, pdf, kDpi));
  const auto raster = RasterisePdf(pdf, kDpi);
  ASSERT_TRUE(raster.has_value());
  EXPECT_TRUE(Near(At(*raster, 13, 12), qRgb(255, 0, 0)));
  EXPECT_TRUE(Near(At(*raster, 20, 15), qRgb(0, 0, 255)));
  EXPECT_TRUE(IsInk(At(*raster, 42, 15)));
}

// Bounds, anchors, screen and paper agree on where a turned, enlarged
// symbol with an insertion point lands.
TEST_F(SymbolRenderer, OnePlacementForAnchorsScreenAndPaper)
{
  auto def = Def(5, 2);
  def->BackColor(0xFF000000).Circle(12, 4, 0.6f).LinkPoint(12, 4);
  TKVNSymbol* s = Place(FromLibrary(std::move(def)), 20, 10, 90, 2);
  const TZORBase link = s->LinkPoint(51);
  // (12 - 5, 4 - 2) doubled and turned a quarter clockwise, then at the
  // insertion point plus point 1.
  EXPECT_EQ(link.X, Um(20 + 5 - 4));
  EXPECT_EQ(link.Y, Um(10 + 2 + 14));
  const QImage screen = Screen(), paper = Paper();
  for (const QImage* img : {&screen, &paper}) {
    EXPECT_TRUE(IsInk(ProbeAt(*img, link.X, link.Y, kDpi)));
    EXPECT_TRUE(IsInk(ProbeAt(*img, link.X + 900, link.Y, kDpi)));  // radius 1.2 mm after doubling
    EXPECT_FALSE(IsInk(ProbeAt(*img, link.X + 1600, link.Y, kDpi)));
  }
  const TZORRect b = s->BoundsRect();
  EXPECT_EQ(b.Left, link.X - 1200);
  EXPECT_EQ(b.Bottom, link.Y + 1200);
}

TEST_F(SymbolRenderer, PenWidthsKeepToPaperUnlessThePenScales)
{
  const auto thickness = [&](bool aScalePen, bool aPaper) {
    doc.Clear({TZORClear::cleItems}, false);
    auto def = Def();
    def->LineWidth(0.3f).ScalePen(aScalePen).Line(0, 0, 10, 0);
    Place(FromLibrary(std::move(def)), 5, 20, 0, 3);
    const QImage img = aPaper ? Paper() : Screen();
    const QPoint p = PixelOf(Um(20), Um(20), kDpi);
    return InkBounds(img, QRect(p.x() - 2, p.y() - 40, 5, 80), 160).height();
  };
  // 0.3 mm is 3.5 px at 300 dpi, 0.9 mm is 10.6 px.
  EXPECT_NEAR(thickness(false, false), 3.5, 1.5);
  EXPECT_NEAR(thickness(true, false), 10.6, 1.5);
  EXPECT_NEAR(thickness(false, true), 10.6, 1.5);  // paper always scales the pen
  EXPECT_NEAR(thickness(true, true), 10.6, 1.5);
}

TEST_F(SymbolRenderer, PathsJoinLinesPolylinesAndTangentArcsIntoOneFilledFigure)
{
  auto def = Def();
  def->BackColor(0xFF00C000)
      .LineWidth(0)
      .Path(true)
      .Line(0, 0, 10, 0)
      .Arc(10, 0, 15, 5, 10, 10)
      .Polyline({10, 10, 0, 10})
      .Path(false);
  Place(FromLibrary(std::move(def)), 10, 10);
  const QImage screen = Screen(), paper = Paper();
  EXPECT_TRUE(Near(At(screen, 15, 15), qRgb(0, 192, 0)));  // inside the closed figure
  EXPECT_TRUE(Near(At(screen, 22, 15), qRgb(0, 192, 0)));  // within the arc's bulge
  EXPECT_TRUE(Near(At(screen, 27, 15), qRgb(255, 255, 255)));
  EXPECT_TRUE(Near(At(screen, 15, 22), qRgb(255, 255, 255)));
  // Paper joins lines only: the arc and the polyline print on their own,
  // and the path of the single line encloses nothing to fill.
  EXPECT_FALSE(Near(At(paper, 15, 15), qRgb(0, 192, 0)));
}

TEST_F(SymbolRenderer, DegenerateShapesAndMissingDefinitionsDrawNothing)
{
  auto def = Def();
  def->LineWidth(0.5f).Bezier({0, 0, 5, -5, 10, 5, 15, 0, 30, 20}, false).Polyline({40, 20});
  Place(FromLibrary(std::move(def)), 5, 10);
  const QImage img = Screen();
  EXPECT_TRUE(IsInk(At(img, 5, 10)));                    // the curve starts at point 1
  EXPECT_TRUE(IsInk(At(img, 20, 10)));                   // and ends at point 4
  EXPECT_EQ(InkCount(img, QRect(PixelOf(Um(33), Um(28), kDpi), PixelOf(Um(46), Um(32), kDpi))), 0);

  TRenderDocument empty;
  empty.SetLabelMM(60, 40);
  auto* orphan = dynamic_cast<TKVNSymbol*>(kvnrender::CreateRenderer(empty, TZORItemType::itSymbol));
  orphan->SetBase(1, Um(10), Um(10));
  const QImage none = RenderToImage(empty, kDpi);
  EXPECT_EQ(InkCount(none, none.rect(), 250), 0);
}

// Three points so nearly on one line that their circle would reach far past
// the drawing range (radius about 8e18 micrometres, a square beyond 64 bits)
// fit no arc: like an unfitted arc item, the arc joins its ends straight, on
// screen and on paper.
TEST_F(SymbolRenderer, ArcsThroughPointsNearlyOnOneLineJoinTheirEndsStraight)
{
  auto def = Def();
  def->LineWidth(0.5f);
  TKVNBaseSym::Create<TKVNSymArc>(*def)->SetArc(0, 0, 2000000, 1, 4000001, 2);
  TKVNBaseLibSymbol* read = FromLibrary(std::move(def));
  const auto* arc = static_cast<const TKVNSymArc*>(read->GetItem(2));
  EXPECT_EQ(arc->BaseRadio(), 0);
  Place(read, 10, 10);
  const QImage screen = Screen(), paper = Paper();
  for (const QImage* img : {&screen, &paper}) {
    EXPECT_TRUE(IsInk(At(*img, 10.5, 10)));
    EXPECT_TRUE(IsInk(At(*img, 35, 10)));
    EXPECT_TRUE(IsInk(At(*img, 59, 10)));
    EXPECT_EQ(InkCount(*img, QRect(PixelOf(Um(0), Um(11), kDpi), PixelOf(Um(60), Um(40), kDpi))), 0);
    EXPECT_EQ(InkCount(*img, QRect(PixelOf(Um(0), Um(0), kDpi), PixelOf(Um(60), Um(9), kDpi))), 0);
  }
}

TEST_F(SymbolRenderer, LinkPointsShowAsOneMillimetreCirclesWhenAsked)
{
  auto def = Def();
  def->LinkPoint(0, 0).LinkPoint(10, 0).LinkPoint(20, 0);
  Place(FromLibrary(std::move(def)), 10, 20);
  const auto withLinks = [](TKVNDraw& d) {
    d.aDrawLinkPto = true;
    d.aLinkPoint = 0xFF000000;
  };
  const QImage off = Screen(), on = Screen(withLinks);
  EXPECT_EQ(InkCount(off, off.rect()), 0);
  // A hairline ring: ink within two pixels of the edge, none at the centre.
  const auto inkNear = [&](double x, double y) {
    const QPoint p = PixelOf(Um(x), Um(y), kDpi);
    return InkCount(on, QRect(p.x() - 2, p.y() - 2, 5, 5), 220) > 0;
  };
  for (double x : {10.0, 20.0, 30.0}) {
    EXPECT_TRUE(inkNear(x + 1, 20));  // the circle's right edge
    EXPECT_TRUE(inkNear(x, 21));      // its bottom
    EXPECT_FALSE(inkNear(x, 20));     // an empty centre
  }
}

TEST_F(SymbolRenderer, TextsAreAlignedOnTheirAnchorAndTurned)
{
  auto def = Def();
  def->FontName(QStringLiteral("DejaVu Sans"))
      .FontHeight(4)
      .FontBold(false)
      .FontItalic(false)
      .FontUnderline(false)
      .Text(10, 10, QStringLiteral("HHHH"), TZORHorzAlign::haCenter, TZORVertAlign::vaCenter, 0)
      .Text(40, 20, QStringLiteral("HHHH"), TZORHorzAlign::haCenter, TZORVertAlign::vaCenter, 90);
  Place(FromLibrary(std::move(def)), 0, 0);
  for (const QImage& img : {Screen(), Paper()}) {
    const QRect flat = InkBounds(img, QRect(PixelOf(0, 0, kDpi), PixelOf(Um(25), Um(19), kDpi)));
    const QRect turned = InkBounds(img, QRect(PixelOf(Um(30), 0, kDpi), PixelOf(Um(50), Um(39), kDpi)));
    ASSERT_FALSE(flat.isNull());
    ASSERT_FALSE(turned.isNull());
    const QPoint a = PixelOf(Um(10), Um(10), kDpi), b = PixelOf(Um(40), Um(20), kDpi);
    EXPECT_NEAR(flat.center().x(), a.x(), 8);
    EXPECT_NEAR(flat.center().y(), a.y(), 12);
    EXPECT_GT(flat.width(), 2 * flat.height());
    EXPECT_GT(turned.height(), 2 * turned.width());  // reads bottom to top
    EXPECT_NEAR(turned.center().x(), b.x(), 12);
    EXPECT_NEAR(turned.center().y(), b.y(), 8);
  }
}

}  // namespace
