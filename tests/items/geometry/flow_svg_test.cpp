// The SVG fragments of flowchart shapes and connectors: the written
// elements, then whole drawings parsed as XML and rendered by rsvg-convert,
// with pixels probed inside the shapes, on the outline at the anchors and
// along the routes of the connectors.

#include "document/document_test_fixture.h"

#include "document/measure.h"
#include "document/settings.h"
#include "support/external_tool.h"
#include "support/item_test_helpers.h"
#include "support/png_pixels.h"
#include "support/test_bound_items.h"

#include <QXmlStreamReader>

#include <map>
#include <optional>

using enum TZORFlowType;
using enum TZOLinkType;

namespace {

// A flow with a line table of its own, as its renderer's layout leaves it.
class TLaidOutFlow : public TTestFlow {
public:
  using TTestFlow::TTestFlow;
  void SetLines(const TxtLines& aLines, std::int32_t aAscent, double aRatio)
  {
    aTxtPoints = aLines;
    fMeasures.Ascent = aAscent;
    fMeasures.Ratio = aRatio;
  }
};

class FlowSvgTest : public DocumentTest {
protected:
  TTestFlow& Flow(TZORFlowType aType, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h)
  {
    return dynamic_cast<TTestFlow&>(*doc.AddBaseFlow(x, y, w, h, aType));
  }
  // A connector made as the tools make it: routed when the batch closes.
  TTestLink& Connector(TKVNBaseItem& aFrom, TKVNBaseItem& aTo, std::int16_t aFromIndex, std::int16_t aToIndex,
                       TZOLinkType aType)
  {
    return dynamic_cast<TTestLink&>(
        *doc.Created([&] { return doc.AddBaseLink(aFrom.InID(), aTo.InID(), aFromIndex, aToIndex, aType); }));
  }

  // The whole drawing on the label as one SVG document in millimetres.
  QByteArray Document(float aWidthMM, float aHeightMM)
  {
    QStringList svg{QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1mm\" height=\"%2mm\" "
                                   "viewBox=\"0 0 %1 %2\">")
                        .arg(aWidthMM)
                        .arg(aHeightMM)};
    QStringList defs;
    for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i)
      doc.GetItem(i)->WriteSVG(svg, defs, TZORExportSVG::svCurrentUnit, 1, true);
    svg << QStringLiteral("</svg>");
    return svg.join(QStringLiteral("\r\n")).toUtf8();
  }

  // Rendered at 10 pixels to the millimetre; nothing when rsvg-convert is
  // missing.
  std::optional<pngpix::TImage> Render(const QByteArray& aSvg, int aWidthPx, int aHeightPx)
  {
    if (!reftool::Available(QStringLiteral("rsvg-convert"))) return std::nullopt;
    const auto png = reftool::Run(QStringLiteral("rsvg-convert"),
                                  {QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-w"),
                                   QString::number(aWidthPx), QStringLiteral("-h"), QString::number(aHeightPx)},
                                  aSvg);
    if (!png || png->isEmpty()) return std::nullopt;
    return pngpix::Decode(*png);
  }
};

bool WellFormed(const QByteArray& aXml, QStringList* aElements = nullptr)
{
  QXmlStreamReader xml(aXml);
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && aElements) *aElements << xml.name().toString();
  return !xml.hasError();
}

// Whether a pixel of the colour lies within aRadius pixels of (x, y).
bool ColourNear(const pngpix::TImage& aImage, int x, int y, int aRadius, std::uint32_t aArgb)
{
  for (int dy = -aRadius; dy <= aRadius; ++dy)
    for (int dx = -aRadius; dx <= aRadius; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= aImage.width || py >= aImage.height) continue;
      if (aImage.At(px, py) == aArgb) return true;
    }
  return false;
}

}  // namespace

TEST_F(FlowSvgTest, OutlinesAreWrittenAsTheirElements)
{
  TTestFlow& process = Flow(ftProcess, 10000, 20000, 30000, 15000);
  process.SetFilled(false);
  EXPECT_EQ(SvgOf(process), QStringLiteral("<rect x=\"10\" y=\"20\" width=\"30\" height=\"15\"  fill=\"none\"   "
                                           "stroke=\"#000000\" stroke-width=\"0.1\"/>"));
  TTestFlow& terminator = Flow(ftTerminator, 10000, 20000, 30000, 15000);
  EXPECT_TRUE(SvgOf(terminator).contains(QStringLiteral("height=\"15\"  rx=\"7.50\"  fill=\"#FFFFFF\"")))
      << SvgOf(terminator).toStdString();

  // Three pages of which only the front one carries the id.
  TTestFlow& multi = Flow(ftMultiDocument, 0, 0, 30000, 20000);
  const QStringList pages = SvgOf(multi, true).split(QLatin1Char('\n'));
  ASSERT_EQ(pages.size(), 3);
  EXPECT_FALSE(pages[0].contains(QStringLiteral(" id=")));
  EXPECT_FALSE(pages[1].contains(QStringLiteral(" id=")));
  EXPECT_TRUE(pages[2].startsWith(QStringLiteral("<path id=\"%1\"").arg(multi.ID())));

  // A predefined process: the box and two lines a fifteenth in from the sides.
  const QStringList predefined = SvgOf(Flow(ftPredefined, 0, 0, 30000, 20000)).split(QLatin1Char('\n'));
  ASSERT_EQ(predefined.size(), 3);
  EXPECT_TRUE(predefined[1].startsWith(QStringLiteral("<line x1=\"2\" y1=\"0\" x2=\"2\" y2=\"20\"")));
  EXPECT_TRUE(predefined[2].startsWith(QStringLiteral("<line x1=\"28\" y1=\"0\" x2=\"28\" y2=\"20\"")));

  // Shadow, gradient and line type are not part of the SVG.
  TTestFlow& plain = Flow(ftDecision, 0, 0, 30000, 20000);
  const QString before = SvgOf(plain);
  plain.SetShadowDX(2);
  plain.SetGradient(TZORGradient::grHorz);
  plain.SetLineType(TZOLineType::ii21);
  EXPECT_EQ(SvgOf(plain), before);
}

TEST_F(FlowSvgTest, TextLinesAreEscapedAndSitInsideThePaddings)
{
  auto& f = *TKVNBaseItem::Create<TLaidOutFlow>(doc, false);
  f.SetBase(1, 10000, 20000);
  f.SetBase(2, 50000, 40000);
  f.SetFlowType(ftProcess);
  f.SetPaddingX(2);
  f.SetPaddingY(1);
  f.SetFontName(QStringLiteral("Fancy \"<Sans>\" & Co"));
  f.SetText(QStringLiteral("A < B\r\n& C"));
  f.SetLines({{1, 7, 3000, 500}, {8, 3, 4000, 5500}}, 4000, 1.25);
  const QStringList lines = SvgOf(f).split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 3);
  // x = 10 mm + padding 2 mm + 3 mm; y = 20 mm + padding 1 mm + 0.5 mm + ascent 4 mm.
  EXPECT_EQ(lines[1], QStringLiteral("<text x=\"15\" y=\"25.50\" font-family=\"Fancy &quot;&lt;Sans&gt;&quot; &amp; Co\" "
                                     "font-size=\"6.25\"  fill=\"#000000\" xml:space=\"preserve\">A &lt; B</text>"));
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral(">&amp; C</text>")));
  EXPECT_TRUE(WellFormed(QStringLiteral("<svg>%1</svg>").arg(lines.join(QString())).toUtf8()));

  // No text, no text elements, whatever the table holds.
  f.SetText(QString());
  EXPECT_EQ(SvgOf(f).split(QLatin1Char('\n')).size(), 1);
}

TEST_F(FlowSvgTest, AtADrawingScaleOutlineAndTextStayTogether)
{
  // At 1:50 the box of 2 x 1 m is 40 x 20 mm on paper; the text position
  // (paper micrometres) lands inside it.
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.Measure()->SetDrawScale(50);
  auto& f = *TKVNBaseItem::Create<TLaidOutFlow>(doc, false);
  f.SetBase(1, 500000, 500000);
  f.SetBase(2, 2500000, 1500000);
  f.SetFlowType(ftProcess);
  f.SetText(QStringLiteral("x"));
  f.SetLines({{1, 1, 10000, 5000}}, 2000, 1);
  const QStringList lines = SvgOf(f).split(QLatin1Char('\n'));
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("<rect x=\"10\" y=\"10\" width=\"40\" height=\"20\"")));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("<text x=\"20\" y=\"17\"")));
}

TEST_F(FlowSvgTest, EveryShapeRendersWithItsAnchorsOnItsOutline)
{
  // Fifteen shapes of 40 x 20 mm in a grid of three columns, filled green
  // and outlined in red 0.6 mm wide, rendered at 10 pixels to the mm.
  struct Placed {
    TTestFlow* flow;
    std::int64_t x, y;
  };
  std::vector<Placed> shapes;
  for (int t = 0; t <= Ord(ftEnd); ++t) {
    const std::int64_t x = 5000 + (t % 3) * 50000, y = 5000 + (t / 3) * 30000;
    TTestFlow& f = Flow(static_cast<TZORFlowType>(t), x, y, 40000, 20000);
    f.SetBackColor(0xFF00FF00);
    f.SetColor(0xFFFF0000);
    f.SetPenWidth(0.6f);
    shapes.push_back({&f, x, y});
  }
  const QByteArray svg = Document(155, 155);
  QStringList elements;
  ASSERT_TRUE(WellFormed(svg, &elements));
  EXPECT_EQ(elements.count(QStringLiteral("polygon")), 8);  // two back pages and six polygons
  const auto image = Render(svg, 1550, 1550);
  REQUIRE_TOOL(image.has_value(), "rsvg-convert is not installed");

  // The anchors that lie on each kind's own outline (the others lie on its
  // box: rounded or cut-off corners, the back pages of a multi-document,
  // the curved side of a start or end shape).
  const std::map<TZORFlowType, std::vector<std::uint16_t>> onOutline{
      {ftTerminator, {2, 3, 4, 7, 10, 11, 12, 15}},
      {ftProcess, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {ftDocument, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 14, 15, 16}},
      {ftMultiDocument, {2, 3, 4, 5, 6, 7, 8, 11, 13, 14, 15, 16}},
      {ftDecision, {1, 3, 5, 7, 9, 11, 13, 15}},
      {ftData, {2, 3, 5, 7, 10, 11, 13, 15}},
      {ftDatabase, {3, 6, 7, 8, 11, 14, 15, 16}},
      {ftPredefined, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {ftManualInput, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {ftManualOperation, {1, 2, 3, 4, 5, 10, 11, 12}},
      {ftPreparation, {2, 3, 4, 7, 10, 11, 12, 15}},
      {ftEllipse, {2, 3, 4, 7, 10, 11, 12, 15}},
      {ftStart, {2, 3, 4, 7, 10, 11, 12}},
      {ftStep, {1, 3, 4, 7, 10, 11, 13, 15}},
      {ftEnd, {1, 3, 4, 10, 11, 13, 15}},
  };
  for (const Placed& p : shapes) {
    const TZORFlowType type = p.flow->FlowType();
    SCOPED_TRACE(Ord(type));
    // The middle of every shape is filled.
    EXPECT_EQ(image->At(static_cast<int>((p.x + 20000) / 100), static_cast<int>((p.y + 10000) / 100)), 0xFF00FF00u);
    for (const std::uint16_t k : onOutline.at(type)) {
      TZORBase at;
      ASSERT_TRUE(p.flow->AnchorPoint(k, at)) << k;
      EXPECT_TRUE(ColourNear(*image, static_cast<int>(at.X / 100), static_cast<int>(at.Y / 100), 2, 0xFFFF0000))
          << "anchor " << k << " at " << at.X << "," << at.Y;
    }
  }
}

TEST_F(FlowSvgTest, ConnectorsRenderAlongTheirRoutesWithTerminators)
{
  // Shapes A (10..40 x 10..30 mm) and B (70..100 x 50..70 mm); connectors
  // of three kinds in three colours, 0.6 mm wide, the step connector with a
  // filled square on its end and a circle on its start.
  TTestFlow& a = Flow(ftProcess, 10000, 10000, 30000, 20000);
  TTestFlow& b = Flow(ftProcess, 70000, 50000, 30000, 20000);
  doc.Settings()->SetTermSize(3);
  doc.Settings()->SetTermColor(0xFF000000);
  struct Route {
    TZOLinkType type;
    std::int16_t from, to;
    TAlphaColor colour;
    std::vector<std::pair<int, int>> probes;  // pixels along the route
  };
  const Route routes[] = {
      // (40, 20) -> (55, 20) -> (55, 60) -> (70, 60)
      {ltStepLineTwoPto, 7, 15, 0xFF0000FF, {{475, 200}, {550, 400}}},
      // (25, 10) -> (25, 5) -> (85, 5) -> (85, 50)
      {ltStepLineTwoPto, 3, 3, 0xFFFF00FF, {{250, 75}, {550, 50}, {850, 275}}},
      // (25, 30) -> (25, 60) -> (70, 60): the elbow passes the corner (25, 60)
      {ltTopBottomLeftRight, 11, 15, 0xFF00FFFF, {{250, 450}, {400, 600}}},
  };
  std::vector<TTestLink*> links;
  for (const Route& r : routes) {
    auto& l = Connector(a, b, r.from, r.to, r.type);
    l.SetColor(r.colour);
    l.SetPenWidth(0.6f);
    links.push_back(&l);
  }
  links[0]->SetFromType(TZORTermType::ttCircle);
  links[0]->SetToType(TZORTermType::ttFillSquare);
  links[0]->SetToColor(0xFFFFFF00);
  const QByteArray svg = Document(110, 80);
  QStringList elements;
  ASSERT_TRUE(WellFormed(svg, &elements));
  EXPECT_EQ(elements.count(QStringLiteral("polyline")), 3);
  const auto image = Render(svg, 1100, 800);
  REQUIRE_TOOL(image.has_value(), "rsvg-convert is not installed");
  for (std::size_t i = 0; i < std::size(routes); ++i)
    for (const auto& [x, y] : routes[i].probes)
      EXPECT_TRUE(ColourNear(*image, x, y, 1, routes[i].colour)) << "route " << i << " at " << x << "," << y;
  // Nothing where no route runs: the middle of the elbow's corner.
  EXPECT_EQ(image->At(400, 450), 0u);
  // The end square (3 mm) is filled yellow just inside B's left side.
  EXPECT_EQ(image->At(693, 590), 0xFFFFFF00u);
}

TEST_F(FlowSvgTest, ConnectorSvgIsMillimetresWhateverTheUnit)
{
  TTestFlow& a = Flow(ftProcess, 10000, 10000, 30000, 20000);
  TTestFlow& b = Flow(ftProcess, 70000, 50000, 30000, 20000);
  doc.SetUnits(TZORUnits::unINCH);
  auto& poly = dynamic_cast<TTestLink&>(
      *doc.AddBasePolyLink(a.InID(), b.InID(), 7, 15, ltPolyline, {50000, 20000, 50000, 60000}));
  EXPECT_TRUE(SvgOf(poly).startsWith(QStringLiteral("<polyline points=\"40,20 50,20 50,60 70,60\"")))
      << SvgOf(poly).toStdString();
  // And at a drawing scale the route and its ends shrink alike.
  doc.SetEditorMode(TZOREditorMode::emDrawing);
  doc.Measure()->SetDrawScale(10);
  EXPECT_TRUE(SvgOf(poly).startsWith(QStringLiteral("<polyline points=\"4,2 5,2 5,6 7,6\"")));
  auto& line = Connector(a, b, 7, 15, ltDirLine);
  EXPECT_TRUE(SvgOf(line).startsWith(QStringLiteral("<line x1=\"4\" y1=\"2\" x2=\"7\" y2=\"6\"")));
  auto& curve = Connector(a, b, 7, 15, ltCurve);
  EXPECT_TRUE(SvgOf(curve).startsWith(QStringLiteral("<path d=\"M 4,2 C5.50,2 5.50,6 7,6\"")))
      << SvgOf(curve).toStdString();
}

TEST_F(FlowSvgTest, ArcsAndRoundedRoutesRenderThroughTheirPoints)
{
  TTestFlow& a = Flow(ftProcess, 10000, 10000, 30000, 20000);
  TTestFlow& b = Flow(ftProcess, 70000, 50000, 30000, 20000);
  auto& arc = Connector(a, b, 7, 15, ltArc);
  arc.SetColor(0xFF0000FF);
  arc.SetPenWidth(0.6f);
  arc.SetToType(TZORTermType::ttFillArrow);
  auto& round = Connector(a, b, 11, 3, ltRoundCorner);
  round.SetColor(0xFFFF00FF);
  round.SetPenWidth(0.6f);
  const QByteArray svg = Document(110, 80);
  ASSERT_TRUE(WellFormed(svg));
  const auto image = Render(svg, 1100, 800);
  REQUIRE_TOOL(image.has_value(), "rsvg-convert is not installed");
  // The arc passes its apex (55, 55 mm).
  EXPECT_TRUE(ColourNear(*image, 550, 550, 2, 0xFF0000FF));
  // The rounded route from (25, 30) to (85, 50) passes its middle (55, 40).
  EXPECT_TRUE(ColourNear(*image, 550, 400, 1, 0xFFFF00FF));
  EXPECT_TRUE(ColourNear(*image, 850, 495, 2, 0xFFFF00FF));
}
