// The SVG of every curve kind in one document, read by an XML parser and
// rendered by rsvg-convert at 10 pixels to the millimetre; pixels probed
// where each item is drawn and where it must leave the page blank.

#include "document/document_test_fixture.h"

#include "support/external_tool.h"
#include "support/png_pixels.h"

#include <QXmlStreamReader>

using CurvesSvgTest = DocumentTest;

// The parser first checks the structure, then a rendering checks the places. The page is 60 x 35
// mm and the picture 600 x 350 pixels, so a pixel coordinate divided by 10 is a place in
// millimetres. Items are spread out so that no probe meets two of them.
TEST_F(CurvesSvgTest, CurveKindsRenderWhereTheyAre)
{
  auto& poly = dynamic_cast<TTestPolyLine&>(*doc.AddBasePolyLine({2000, 2000, 12000, 2000, 12000, 12000}));
  poly.SetPenWidth(0.6f);
  poly.SetColor(0xFF0000FF);
  // The terminator has its own colour and becomes an element of its own, the "rect" right after
  // "polyline" in the list below.
  poly.SetToType(TZORTermType::ttFillSquare);
  poly.SetToColor(0xFFFF0000);
  poly.SetSizeTo(2);
  // Its circle has the centre (30, 10) and a radius of 10 mm. The lowest point is therefore at y =
  // 20 mm, and the 0.6 mm pen covers pixel row 199.
  auto& arc = dynamic_cast<TTestArc&>(*doc.AddBaseArc(40000, 10000, 30000, 20000, 20000, 10000));  // lower half
  arc.SetPenWidth(0.6f);
  auto& circle = dynamic_cast<TTestCircle&>(*doc.AddBaseCircle(50000, 10000, 6000));
  circle.SetBackColor(0xFF00FF00);
  auto& ellipse = dynamic_cast<TTestEllipse&>(*doc.AddBaseEllipse(10000, 26000, 8000, 4000));
  ellipse.SetFilled(false);
  ellipse.SetColor(0xFFFF0000);
  ellipse.SetPenWidth(0.6f);
  auto& polygon = dynamic_cast<TTestPolygon&>(*doc.AddBasePolygon({24000, 22000, 36000, 22000, 30000, 32000}));
  polygon.SetBackColor(0xFF0000FF);
  auto& bezier = dynamic_cast<TTestBezier&>(
      *doc.AddBaseBezier({42000, 32000, 44000, 20000, 56000, 20000, 58000, 32000}));
  bezier.SetFilled(false);
  bezier.SetPenWidth(0.6f);

  // The view box makes one SVG unit one millimetre, the unit in which the items write their
  // numbers.
  QStringList svg{QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60mm\" height=\"35mm\" "
                                 "viewBox=\"0 0 60 35\">")};
  QStringList defs;
  for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i)
    doc.GetItem(i)->WriteSVG(svg, defs, TZORExportSVG::svCurrentUnit, 1, true);
  svg << QStringLiteral("</svg>");
  const QByteArray document = svg.join(QStringLiteral("\r\n")).toUtf8();

  QXmlStreamReader xml(document);
  QStringList elements;
  // The loop also ends at a syntax error, which is why the error is asked for afterwards.
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement) elements << xml.name().toString();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(elements, QStringList({"svg", "polyline", "rect", "path", "circle", "ellipse", "polygon", "path"}));

  // The structure checks stand before this line so that they do not depend on the tool.
  REQUIRE_TOOL(reftool::Available(QStringLiteral("rsvg-convert")), "rsvg-convert is not installed");
  const auto png = reftool::Run(QStringLiteral("rsvg-convert"),
                                {QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-w"),
                                 QStringLiteral("600"), QStringLiteral("-h"), QStringLiteral("350")},
                                document);
  ASSERT_TRUE(png.has_value());
  const auto img = pngpix::Decode(*png);
  ASSERT_TRUE(img.has_value());
  ASSERT_EQ(img->width, 600);

  struct Probe {
    const char* what;
    int x, y;
    std::uint32_t argb;
  };
  // The colour 0 is a fully transparent pixel. The Bezier's top follows from its control points:
  // halfway, y = 0.25 * 32 + 0.75 * 20 = 23 mm, row 230. At y = 30 mm the polygon's left edge is
  // at x = 28.8, so the probe at 25 is inside its box but outside the shape.
  const Probe probes[] = {
      {"polyline, first segment", 70, 20, 0xFF0000FF},
      {"polyline, inside the bend", 80, 70, 0},
      {"square terminator at its end", 120, 123, 0xFFFF0000},
      {"arc, lowest point", 300, 199, 0xFF000000},
      {"arc, the missing upper half", 300, 0, 0},
      {"arc, the centre", 300, 100, 0},
      {"circle, filled centre", 500, 100, 0xFF00FF00},
      {"ellipse outline, right end", 180, 260, 0xFFFF0000},
      {"ellipse, unfilled centre", 100, 260, 0},
      {"polygon inside", 300, 260, 0xFF0000FF},
      {"polygon, beside its slanted edge", 250, 300, 0},
      {"Bezier, top of the curve", 500, 230, 0xFF000000},
      {"Bezier, under the curve", 500, 300, 0},
  };
  for (const Probe& p : probes) EXPECT_EQ(img->At(p.x, p.y), p.argb) << p.what;
}
