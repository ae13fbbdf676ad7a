// The polyline, Bezier, arc, circle, ellipse and polygon renderers: pixels
// probed at micrometre positions on screen, on the printer canvas and in a
// printed PDF rasterised by pdftoppm; the arc's angle sign and direction and
// where its terminators point; terminators at polyline and Bezier ends; fills
// of the closed kinds; documents of these kinds read back from files.

#include "render/closed_shape_renderers.h"
#include "render/curve_renderers.h"
#include "render/support/render_test_support.h"

#include "document/base_item.h"
#include "foundation/interfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kDpi = 300;

// Micrometres of a millimetre position.
constexpr std::int64_t mm(double aValue) { return static_cast<std::int64_t>(aValue * 1000); }

struct TProbe {
  double x, y;  // millimetres
};

// The three ways an item reaches pixels: the screen canvas, the printer
// canvas of a raster device, and a printed PDF read back by pdftoppm.
enum class TTarget { Screen, Printer, Pdf };

const char* Name(TTarget aTarget)
{
  switch (aTarget) {
    case TTarget::Screen: return "screen";
    case TTarget::Printer: return "printer";
    case TTarget::Pdf: return "pdf";
  }
  return "";
}

std::vector<TTarget> Targets()
{
  std::vector<TTarget> targets{TTarget::Screen, TTarget::Printer};
  if (PopplerAvailable()) targets.push_back(TTarget::Pdf);
  return targets;
}

QImage Render(TRenderDocument& aDoc, TTarget aTarget, TZORDrawState aScreenState = TZORDrawState::dsPreview)
{
  TRenderOptions options;
  switch (aTarget) {
    case TTarget::Screen: options.State = aScreenState; return RenderToImage(aDoc, kDpi, options);
    case TTarget::Printer: options.State = TZORDrawState::dsPrint; return RenderToImage(aDoc, kDpi, options);
    case TTarget::Pdf: {
      static int count = 0;
      const QString file = TempPath(QStringLiteral("curves-%1.pdf").arg(++count));
      if (!PrintToPdf(aDoc, file, 1200)) return {};
      return RasterisePdf(file, kDpi).value_or(QImage());
    }
  }
  return {};
}

QRgb At(const QImage& aImage, const TProbe& aProbe) { return ProbeAt(aImage, mm(aProbe.x), mm(aProbe.y), kDpi); }

// Near the colour in every channel.
bool IsColour(QRgb aPixel, QRgb aColour)
{
  return std::abs(qRed(aPixel) - qRed(aColour)) < 60 && std::abs(qGreen(aPixel) - qGreen(aColour)) < 60 &&
         std::abs(qBlue(aPixel) - qBlue(aColour)) < 60;
}

// A 40 x 30 mm label.
struct TLabel {
  TLabel() { doc.SetLabelMM(40, 30); }
  TRenderDocument doc;
};

template <class T>
T& As(TKVNBaseItem* aItem)
{
  return dynamic_cast<T&>(*aItem);
}

// One item of each kind with a 0.5 mm black outline: where it must leave ink
// and where it must not, and whether a selected one is dashed on the design
// surface.
struct TKindCase {
  std::string name;
  std::function<TKVNBaseItem*(TRenderDocument&)> make;
  std::vector<TProbe> ink, blank;
  bool dashedWhenSelected;
};

std::vector<TKindCase> KindCases()
{
  return {
      {"polyline",
       [](TRenderDocument& d) { return d.AddBasePolyLine({mm(5), mm(5), mm(35), mm(5), mm(35), mm(25)}); },
       {{20, 5}, {35, 15}, {35, 24.7}},
       {{20, 15}, {5, 25}, {35, 26}},
       true},
      {"Bezier",
       [](TRenderDocument& d) {
         TKVNBaseItem* b = d.AddBaseBezier({mm(5), mm(25), mm(5), mm(5), mm(35), mm(5), mm(35), mm(25)});
         As<TKVNBezier>(b).SetFilled(false);
         return b;
       },
       // The middle of the cubic is (20, 10); control points lie off the curve.
       {{20, 10}, {5, 24.5}, {35, 24.5}},
       {{5, 5}, {35, 5}, {20, 20}},
       false},
      {"arc",
       // From the left through the top to the right of the circle about (20, 15).
       [](TRenderDocument& d) { return d.AddBaseArc(mm(10), mm(15), mm(20), mm(5), mm(30), mm(15)); },
       {{20, 5}, {20 + 7.071, 15 - 7.071}, {10, 14.5}},
       {{20, 25}, {20, 15}, {20 - 7.071, 15 + 7.071}},
       true},
      {"circle",
       [](TRenderDocument& d) {
         TKVNBaseItem* c = d.AddBaseCircle(mm(20), mm(15), mm(8));
         As<TKVNCircle>(c).SetFilled(false);
         return c;
       },
       {{28, 15}, {20, 7}, {12, 15}, {20 + 5.657, 15 + 5.657}},
       {{20, 15}, {12.5, 7.5}, {29, 15}},
       true},
      {"ellipse",
       [](TRenderDocument& d) {
         TKVNBaseItem* e = d.AddBaseEllipse(mm(20), mm(15), mm(15), mm(8));
         As<TKVNEllipse>(e).SetFilled(false);
         return e;
       },
       {{35, 15}, {5, 15}, {20, 7}, {20, 23}},
       {{20, 15}, {33, 9}, {28, 7}},
       true},
      {"polygon",
       [](TRenderDocument& d) {
         TKVNBaseItem* p = d.AddBasePolygon({mm(5), mm(25), mm(20), mm(5), mm(35), mm(25)});
         As<TKVNPolygon>(p).SetFilled(false);
         return p;
       },
       // The closing edge is drawn.
       {{20, 25}, {12.5, 15}, {27.5, 15}},
       {{20, 18}, {5, 5}, {35, 5}},
       true},
  };
}

// Pixels whose grey differs by more than a quarter of the range.
int PixelsApart(const QImage& a, const QImage& b)
{
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64 ? 1 : 0;
  return n;
}

TKVNBaseItem* MakeKind(TLabel& aLabel, const TKindCase& aCase)
{
  TKVNBaseItem* item = aCase.make(aLabel.doc);
  item->SetPenWidth(0.5f);
  return item;
}

}  // namespace

TEST(CurveRenderers, EveryKindLandsOnItsMicrometrePositionsOnEveryTarget)
{
  for (const TKindCase& c : KindCases()) {
    TLabel label;
    MakeKind(label, c);
    for (const TTarget target : Targets()) {
      const QImage image = Render(label.doc, target);
      ASSERT_FALSE(image.isNull()) << c.name << " " << Name(target);
      for (const TProbe& p : c.ink)
        EXPECT_TRUE(IsInk(At(image, p))) << c.name << " " << Name(target) << " ink at " << p.x << ", " << p.y;
      for (const TProbe& p : c.blank)
        EXPECT_FALSE(IsInk(At(image, p))) << c.name << " " << Name(target) << " blank at " << p.x << ", " << p.y;
    }
  }
}

TEST(CurveRenderers, SelectedItemsAreDashedOnTheDesignSurfaceExceptTheBezier)
{
  for (const TKindCase& c : KindCases()) {
    TLabel label;
    TKVNBaseItem* item = MakeKind(label, c);
    const QImage preview = RenderToImage(label.doc, kDpi);
    label.doc.SetSelection(item, TZORItemState::isSelected);
    TRenderOptions design;
    design.State = TZORDrawState::dsLabel;
    const QImage surface = RenderToImage(label.doc, kDpi, design);
    const double ratio = static_cast<double>(InkCount(surface, surface.rect())) / InkCount(preview, preview.rect());
    if (c.dashedWhenSelected)
      EXPECT_LT(ratio, 0.85) << c.name;
    else
      EXPECT_NEAR(ratio, 1.0, 0.01) << c.name;
  }
}

TEST(CurveRenderers, DocumentsOfTheseKindsDrawTheSameAfterBothFileForms)
{
  TLabel source;
  for (const TKindCase& c : KindCases()) MakeKind(source, c)->SetColor(0xFF2040C0);
  As<TKVNPolygon>(source.doc.GetItem(6)).SetFilled(true);
  As<TKVNPolygon>(source.doc.GetItem(6)).SetBackColor(0xFFFFE000);
  const QImage expected = RenderToImage(source.doc, kDpi);
  for (const TZORExt format : {TZORExt::lfBin, TZORExt::lfJSON}) {
    const QString file = TempPath(format == TZORExt::lfBin ? QStringLiteral("kinds.eti") : QStringLiteral("kinds.json"));
    source.doc.SaveDocumentFile(file, format);
    TRenderDocument doc;
    doc.LoadDocumentFile(file);
    ASSERT_EQ(doc.ItemsCount(), 6);
    EXPECT_NE(dynamic_cast<TKVNPolyLine*>(doc.GetItem(1)), nullptr);
    EXPECT_NE(dynamic_cast<TKVNBezier*>(doc.GetItem(2)), nullptr);
    EXPECT_NE(dynamic_cast<TKVNArc*>(doc.GetItem(3)), nullptr);
    EXPECT_NE(dynamic_cast<TKVNCircle*>(doc.GetItem(4)), nullptr);
    EXPECT_NE(dynamic_cast<TKVNEllipse*>(doc.GetItem(5)), nullptr);
    EXPECT_NE(dynamic_cast<TKVNPolygon*>(doc.GetItem(6)), nullptr);
    // JSON keeps angles to a few decimals: an edge pixel may shade apart.
    EXPECT_LT(PixelsApart(RenderToImage(doc, kDpi), expected), 20) << static_cast<int>(format);
    if (!PopplerAvailable()) continue;
    const QString pdf = file + QStringLiteral(".pdf");
    ASSERT_TRUE(PrintToPdf(doc, pdf, 600));
    const auto raster = RasterisePdf(pdf, kDpi);
    ASSERT_TRUE(raster.has_value());
    EXPECT_TRUE(IsColour(At(*raster, {20, 18}), 0xFFFFE000));  // the polygon's fill
    EXPECT_TRUE(IsColour(At(*raster, {35, 15}), 0xFF2040C0));  // the ellipse's right end
  }
}

// ---------------------------------------------------------------- arc angles

TEST(ArcRenderer, AngleSignAndDirectionFollowThePage)
{
  // The circle about (20, 15) of radius 10 mm, y down the page: angle 90 is
  // 6 o'clock, and a clockwise arc runs toward growing angles.
  const double r = 10, d = 10 / std::sqrt(2.0);
  const TProbe top{20, 5}, left{10, 15}, lowerRight{20 + d, 15 + d};
  struct Case {
    std::string name;
    std::function<TKVNBaseItem*(TRenderDocument&)> make;
    bool clockwise;
    double sweep;  // degrees, unsigned
    std::vector<TProbe> ink, blank;
  };
  const Case cases[] = {
      {"angles 0 to 90 anticlockwise", [](TRenderDocument& doc) { return doc.AddBaseArc(mm(20), mm(15), mm(10), 0, 90); },
       false, 270, {top, left}, {lowerRight}},
      {"3 o'clock to 6 o'clock clockwise",
       [&](TRenderDocument& doc) {
         return doc.AddBaseArc(mm(20 + r), mm(15), mm(20 + d), mm(15 + d), mm(20), mm(15 + r));
       },
       true, 90, {lowerRight}, {top, left}},
      {"6 o'clock to 3 o'clock anticlockwise",
       [&](TRenderDocument& doc) {
         return doc.AddBaseArc(mm(20), mm(15 + r), mm(20 + d), mm(15 + d), mm(20 + r), mm(15));
       },
       false, 90, {lowerRight}, {top, left}},
  };
  for (const Case& c : cases) {
    TLabel label;
    auto& arc = As<TKVNArc>(c.make(label.doc));
    arc.SetPenWidth(0.5f);
    EXPECT_EQ(arc.ClockWise(), c.clockwise) << c.name;
    // Positive sweeps turn clockwise on the page.
    EXPECT_EQ(arc.DrawSweep() > 0, c.clockwise) << c.name;
    EXPECT_NEAR(std::fabs(arc.DrawSweep()) * 180 / 3.14159265358979, c.sweep, 0.01) << c.name;
    for (const TTarget target : Targets()) {
      const QImage image = Render(label.doc, target);
      for (const TProbe& p : c.ink) EXPECT_TRUE(IsInk(At(image, p))) << c.name << " " << Name(target);
      for (const TProbe& p : c.blank) EXPECT_FALSE(IsInk(At(image, p))) << c.name << " " << Name(target);
    }
  }
}

TEST(ArcRenderer, TerminatorsPointAwayFromTheArcAlongItsTangent)
{
  // A quarter of the circle about (20, 15), radius 10 mm, between 3 o'clock
  // and 6 o'clock, drawn both ways; filled arrows of 4 mm, red at the start
  // and green at the end. Whichever way the arc runs, the head at 3 o'clock
  // points up the page (its body below the tip) and the one at 6 o'clock
  // points left (its body right of the tip).
  constexpr QRgb red = 0xFFFF0000, green = 0xFF00C000;
  const double r = 10, d = 10 / std::sqrt(2.0);
  for (const bool clockwise : {true, false}) {
    TLabel label;
    TKVNBaseItem* item =
        clockwise ? label.doc.AddBaseArc(mm(20 + r), mm(15), mm(20 + d), mm(15 + d), mm(20), mm(15 + r))
                  : label.doc.AddBaseArc(mm(20), mm(15 + r), mm(20 + d), mm(15 + d), mm(20 + r), mm(15));
    auto& arc = As<TKVNArc>(item);
    ASSERT_EQ(arc.ClockWise(), clockwise);
    arc.SetPenWidth(0.3f);
    arc.SetFromType(TZORTermType::ttFillArrow);
    arc.SetToType(TZORTermType::ttFillArrow);
    arc.SetFromColor(red);
    arc.SetToColor(green);
    arc.SetSizeFrom(4);
    arc.SetSizeTo(4);
    const QRgb atThree = clockwise ? red : green, atSix = clockwise ? green : red;
    for (const TTarget target : Targets()) {
      const QImage image = Render(label.doc, target);
      const std::string where = std::string(clockwise ? "clockwise " : "anticlockwise ") + Name(target);
      EXPECT_TRUE(IsColour(At(image, {30.4, 17}), atThree)) << where;
      EXPECT_FALSE(IsColour(At(image, {30.4, 13}), atThree)) << where;
      EXPECT_TRUE(IsColour(At(image, {22, 25.4}), atSix)) << where;
      EXPECT_FALSE(IsColour(At(image, {18, 25.4}), atSix)) << where;
    }
  }
}

// ---------------------------------------------------------------- terminators of point chains

TEST(CurveRenderers, PolylineAndOpenBezierEndsCarryTheirTerminators)
{
  // A horizontal run at y 15 mm from x 5 to 35 mm: a red filled circle at the
  // start, a blue filled square at the end, 4 mm each. A filled curve shows
  // none, on paper as on screen.
  constexpr QRgb red = 0xFFFF0000, blue = 0xFF0000FF;
  struct Case {
    std::string name;
    std::function<TKVNBaseItem*(TRenderDocument&)> make;
    bool terminators;
  };
  const Case cases[] = {
      {"polyline", [](TRenderDocument& d) { return d.AddBasePolyLine({mm(5), mm(15), mm(20), mm(15), mm(35), mm(15)}); },
       true},
      {"open Bezier",
       [](TRenderDocument& d) {
         TKVNBaseItem* b = d.AddBaseBezier({mm(5), mm(15), mm(15), mm(15), mm(25), mm(15), mm(35), mm(15)});
         As<TKVNBezier>(b).SetFilled(false);
         return b;
       },
       true},
      {"filled Bezier",
       [](TRenderDocument& d) {
         TKVNBaseItem* b = d.AddBaseBezier({mm(5), mm(15), mm(15), mm(15), mm(25), mm(15), mm(35), mm(15)});
         As<TKVNBezier>(b).SetFilled(true);
         return b;
       },
       false},
  };
  for (const Case& c : cases) {
    TLabel label;
    TKVNBaseItem* item = c.make(label.doc);
    item->SetPenWidth(0.3f);
    auto& term = dynamic_cast<IZORSTerm&>(*item);
    term.SetFromType(TZORTermType::ttFillCircle);
    term.SetToType(TZORTermType::ttFillSquare);
    term.SetFromColor(red);
    term.SetToColor(blue);
    term.SetSizeFrom(4);
    term.SetSizeTo(4);
    for (const TTarget target : Targets()) {
      const QImage image = Render(label.doc, target);
      const std::string where = c.name + " " + Name(target);
      EXPECT_TRUE(IsInk(At(image, {20, 15}))) << where;
      EXPECT_EQ(IsColour(At(image, {5, 16.2}), red), c.terminators) << where;
      EXPECT_EQ(IsColour(At(image, {35.8, 16.2}), blue), c.terminators) << where;
      // The circle's outline in the line colour rounds its corner off.
      EXPECT_FALSE(IsColour(At(image, {6.8, 16.8}), red)) << where;
    }
  }
}

// ---------------------------------------------------------------- closed kinds

namespace {

// A circle, an ellipse and a triangle on the 40 x 30 mm label: a point well
// inside and one on the outline; whether the screen shows an outline without
// a pen.
struct TClosedKind {
  std::string name;
  std::function<TKVNBaseItem*(TRenderDocument&)> make;
  TProbe inside, edge;
  bool outlineWithoutPen;
};

std::vector<TClosedKind> ClosedKinds()
{
  return {
      {"circle", [](TRenderDocument& d) { return d.AddBaseCircle(mm(20), mm(15), mm(8)); }, {20, 15}, {28, 15}, false},
      {"ellipse", [](TRenderDocument& d) { return d.AddBaseEllipse(mm(20), mm(15), mm(15), mm(8)); }, {20, 15},
       {20, 23}, false},
      {"polygon", [](TRenderDocument& d) { return d.AddBasePolygon({mm(5), mm(25), mm(20), mm(5), mm(35), mm(25)}); },
       {20, 18}, {20, 25}, true},
  };
}

}  // namespace

TEST(ClosedShapeRenderers, FillsOnlyWhenFilledWithAVisibleBackColour)
{
  // Centre and outline of a circle, an ellipse and a triangle, 0.5 mm blue
  // pen, green back colour.
  constexpr QRgb blue = 0xFF0000FF, green = 0xFF00FF00;
  struct Fill {
    bool filled;
    TAlphaColor back;
    QRgb inside;
  };
  const Fill fills[] = {{false, green, 0xFFFFFFFF}, {true, green, green}, {true, 0x0000FF00, 0xFFFFFFFF}};
  for (const TClosedKind& k : ClosedKinds())
    for (const Fill& f : fills) {
      TLabel label;
      TKVNBaseItem* item = k.make(label.doc);
      item->SetPenWidth(0.5f);
      item->SetColor(blue);
      dynamic_cast<IZORBack&>(*item).SetFilled(f.filled);
      dynamic_cast<IZORBack&>(*item).SetBackColor(f.back);
      for (const TTarget target : Targets()) {
        const QImage image = Render(label.doc, target);
        const std::string where = k.name + " " + Name(target) + (f.filled ? " filled " : " unfilled ") +
                                  std::to_string(f.back >> 24);
        EXPECT_TRUE(IsColour(At(image, k.inside), f.inside)) << where;
        EXPECT_TRUE(IsColour(At(image, k.edge), blue)) << where;
      }
    }
}

TEST(ClosedShapeRenderers, PenWidthZero)
{
  // Circles and ellipses without a pen show only their fill. A polygon
  // keeps a one-pixel outline on screen so that it can be found, and prints
  // none.
  for (const TClosedKind& c : ClosedKinds())
    for (const bool filled : {false, true}) {
      TLabel label;
      TKVNBaseItem* item = c.make(label.doc);
      item->SetPenWidth(0);
      dynamic_cast<IZORBack&>(*item).SetFilled(filled);
      dynamic_cast<IZORBack&>(*item).SetBackColor(0xFF000000);
      const QImage screen = Render(label.doc, TTarget::Screen);
      const QImage paper = Render(label.doc, TTarget::Printer);
      const std::string where = c.name + (filled ? " filled" : " unfilled");
      if (!filled) {
        EXPECT_EQ(InkCount(screen, screen.rect(), 250) > 0, c.outlineWithoutPen) << where;
        EXPECT_EQ(InkCount(paper, paper.rect(), 250), 0) << where;
        continue;
      }
      // The fill alone: the same black area on both targets, within the
      // one-pixel outline of the polygon on screen.
      const int fillScreen = InkCount(screen, screen.rect()), fillPaper = InkCount(paper, paper.rect());
      EXPECT_GT(fillPaper, 1000) << where;
      EXPECT_NEAR(fillScreen, fillPaper, c.outlineWithoutPen ? 0.03 * fillPaper : 0.005 * fillPaper) << where;
    }
}

TEST(CurveRenderers, ItemsWithoutEnoughPointsDrawNothing)
{
  for (const TTarget target : {TTarget::Screen, TTarget::Printer}) {
    TLabel label;
    label.doc.AddBasePolyLine({mm(10), mm(10)});
    // The polygon's creator refuses fewer than three points: this one is
    // made as a record of one point would make it.
    TKVNBaseItem* polygon = label.doc.CreateItemOfType(TZORItemType::itPolygon);
    polygon->SetVariablePointCount(1);
    polygon->SetBase(1, mm(20), mm(10));
    label.doc.AddBaseBezier({mm(30), mm(10)});
    for (std::int32_t i = 1; i <= 3; ++i) {
      label.doc.GetItem(i)->SetPenWidth(1);
      auto* term = dynamic_cast<IZORSTerm*>(label.doc.GetItem(i));
      if (term != nullptr) term->SetFromType(TZORTermType::ttFillCircle);
    }
    const QImage image = Render(label.doc, target);
    EXPECT_EQ(InkCount(image, image.rect(), 250), 0) << Name(target);
  }
}

TEST(CurveRenderers, ABezierDrawsWholeSegmentsOnly)
{
  // Six points: one segment from point 1 to point 4; points 5 and 6 start a
  // segment that has no end point and are left out, on paper as on screen.
  for (const TTarget target : {TTarget::Screen, TTarget::Printer}) {
    TLabel label;
    auto& bezier =
        As<TKVNBezier>(label.doc.AddBaseBezier({mm(5), mm(15), mm(10), mm(15), mm(15), mm(15), mm(20), mm(15), mm(25),
                                                 mm(25), mm(30), mm(25)}));
    bezier.SetFilled(false);
    bezier.SetPenWidth(0.5f);
    const QImage image = Render(label.doc, target);
    EXPECT_TRUE(IsInk(At(image, {12, 15}))) << Name(target);
    EXPECT_EQ(InkCount(image, QRect(PixelOf(mm(20.5), 0, kDpi), image.rect().bottomRight())), 0) << Name(target);
    EXPECT_EQ(InkCount(image, QRect(QPoint(0, 0), PixelOf(mm(20), mm(14), kDpi))), 0) << Name(target);
  }
}
