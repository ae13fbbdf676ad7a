// The SVG drawing of packaging dies: the room the die gets, the isometric
// box fitted into it, the flat part with its size texts, drill holes and
// slots, the legend, and sizes that leave nothing to draw. The SVG is read
// by an XML parser and rendered by rsvg-convert.

#include "document/document_test_fixture.h"

#include "support/external_tool.h"
#include "support/item_test_helpers.h"
#include "support/png_pixels.h"

#include <QXmlStreamReader>

#include <cmath>
#include <map>

using enum TZORPackageStyle;

namespace {

// A die whose renderer measured its fonts.
class TMeasuredDie : public TTestPackage {
public:
  using TTestPackage::TTestPackage;
  void SetMetrics(std::int32_t aAscSizes, std::int32_t aDesSizes, double aRatioSizes, std::int32_t aAscBox,
                  std::int32_t aDesBox, double aRatioBox)
  {
    fAscSizes = aAscSizes;
    fDesSizes = aDesSizes;
    fRatioSizes = aRatioSizes;
    fAscBox = aAscBox;
    fDesBox = aDesBox;
    fRatioBox = aRatioBox;
  }
};

// One SVG element: its name, attributes and text.
struct Element {
  QString name;
  std::map<QString, QString> attr;
  QString text;
  double Num(const char* aKey) const { return attr.at(QString::fromUtf8(aKey)).toDouble(); }
};

class PackageSvgTest : public DocumentTest {
protected:
  TMeasuredDie& Die(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, TZORPackageStyle aStyle)
  {
    auto* die = TKVNBaseItem::Create<TMeasuredDie>(doc, false);
    die->SetBase(1, x1, y1);
    die->SetBase(2, x2, y2);
    die->CalcBounds();
    die->SetStyle(aStyle);
    return *die;
  }

  // The item's elements, read back by an XML parser.
  static std::vector<Element> Elements(TKVNBaseItem& aItem)
  {
    const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\">") + SvgOf(aItem) +
                        QStringLiteral("</svg>");
    QXmlStreamReader xml(svg);
    std::vector<Element> out;
    bool inside = false;  // within an element of the item
    while (!xml.atEnd()) {
      const auto token = xml.readNext();
      if (token == QXmlStreamReader::StartElement && xml.name() != QLatin1String("svg")) {
        Element e;
        e.name = xml.name().toString();
        for (const auto& a : xml.attributes()) e.attr[a.qualifiedName().toString()] = a.value().toString();
        out.push_back(e);
        inside = true;
      } else if (token == QXmlStreamReader::EndElement) {
        inside = false;
      } else if (token == QXmlStreamReader::Characters && inside) {
        out.back().text += xml.text().toString();
      }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return out;
  }

  static QStringList Names(const std::vector<Element>& aElements)
  {
    QStringList names;
    for (const Element& e : aElements) names << e.name;
    return names;
  }
};

}  // namespace

TEST_F(PackageSvgTest, WindowLeavesRoomForLegendAndTexts)
{
  struct Case {
    TZORPackageStyle style;
    TZORRect window;
  };
  // The frame is 60 x 35 mm; sizes font 3 + 1 mm, box font 2 + 0.5 mm.
  const Case cases[] = {
      {poPartDrillDim, TZORRect::Create(6000, 2000, 58000, 29000)},
      {poPartDrill, TZORRect::Create(4500, 4500, 55500, 30500)},
      {psWireFrameNoDim, TZORRect::Create(4500, 4500, 55500, 30500)},
      {poSolidDim, TZORRect::Create(21000 + 4500, 4500, 55500, 30500)},  // a 35 % legend column
      {psWireFrameDim, TZORRect::Create(21000 + 4500, 4500, 55500, 30500)},
  };
  for (const Case& c : cases) {
    TMeasuredDie& die = Die(0, 0, 60000, 35000, c.style);
    die.SetMetrics(3000, 1000, 1, 2000, 500, 1);
    const TDieLayout d = die.Layout();
    EXPECT_EQ(d.Window, c.window) << Ord(c.style);
    EXPECT_EQ(d.Legend, c.style == poSolidDim || c.style == psWireFrameDim);
    EXPECT_EQ(d.View, TDieLayout::dvFlat);
  }
}

TEST_F(PackageSvgTest, BoxFillsTheWindowHeightCentredWithNineEdges)
{
  TMeasuredDie& die = Die(0, 0, 60000, 35000, psWireFrameNoDim);
  die.SetData(QStringLiteral("w: 50\nl: 40\nh: 30"));
  const std::vector<Element> e = Elements(die);
  EXPECT_EQ(Names(e), QStringList({"rect", "line", "line", "line", "line", "line", "line", "line", "line", "line",
                                   "text", "text", "text"}));
  // The window is 56 x 31 mm. The figure is cos 30 (W + L) = 77.94 units
  // wide and sin 30 (W + L) + H = 75 high, so the height decides: 31/75 mm a
  // unit, the figure spans the window from top to bottom and is centred.
  const double unit = 31.0 / 75;
  double top = 1e9, bottom = -1e9, left = 1e9, right = -1e9;
  for (std::size_t i = 1; i <= 9; ++i) {
    top = std::min({top, e[i].Num("y1"), e[i].Num("y2")});
    bottom = std::max({bottom, e[i].Num("y1"), e[i].Num("y2")});
    left = std::min({left, e[i].Num("x1"), e[i].Num("x2")});
    right = std::max({right, e[i].Num("x1"), e[i].Num("x2")});
    EXPECT_EQ(e[i].attr.at("stroke"), QStringLiteral("#808080"));  // the box colour
    EXPECT_EQ(e[i].attr.at("stroke-width"), QStringLiteral("0.1"));
  }
  EXPECT_NEAR(top, 2, 0.011);
  EXPECT_NEAR(bottom, 33, 0.011);
  EXPECT_NEAR((left + right) / 2, 30, 0.011);
  EXPECT_NEAR(right - left, std::cos(M_PI / 6) * 90 * unit, 0.02);
  const auto length = [&](std::size_t i) {
    return std::hypot(e[i].Num("x2") - e[i].Num("x1"), e[i].Num("y2") - e[i].Num("y1"));
  };
  EXPECT_NEAR(length(1), 50 * unit, 0.02);  // the front top edge along the width
  EXPECT_NEAR(length(2), 40 * unit, 0.02);  // along the length
  EXPECT_NEAR(length(4), 30 * unit, 0.02);  // a vertical edge
  // The height reads upwards beside the right front edge; length and width
  // under the middles of the bottom front edges.
  EXPECT_EQ(e[10].text, QStringLiteral("30 mm"));
  EXPECT_TRUE(e[10].attr.at("transform").startsWith(QStringLiteral("rotate(-90 ")));
  EXPECT_EQ(e[11].text, QStringLiteral("40 mm"));
  EXPECT_EQ(e[11].attr.at("text-anchor"), QStringLiteral("end"));
  EXPECT_EQ(e[12].text, QStringLiteral("50 mm"));
  EXPECT_NEAR(e[12].Num("y"), 33 - 0.5 * 25 * unit, 0.011);
}

TEST_F(PackageSvgTest, SolidDieWithSizesWritesLegendFacesAndTexts)
{
  TMeasuredDie& die = Die(0, 0, 60000, 35000, poSolidDim);
  die.SetMetrics(3000, 1000, 0.9, 0, 0, 1);
  die.SetColor(0xFF0000FF);
  std::vector<Element> e = Elements(die);
  // H 0: four legend texts, the part and its two sizes.
  EXPECT_EQ(Names(e), QStringList({"rect", "text", "text", "text", "text", "rect", "text", "text"}));
  EXPECT_EQ(e[1].text, QStringLiteral("length"));
  EXPECT_EQ(e[2].text, QStringLiteral("40 mm"));
  EXPECT_EQ(e[5].attr.at("fill"), QStringLiteral("#808080"));

  die.SetSizeHeight(30);
  e = Elements(die);
  EXPECT_EQ(Names(e), QStringList({"rect", "text", "text", "text", "text", "text", "text", "polygon", "polygon",
                                   "polygon", "text", "text", "text"}));
  // Legend: names at 2 mm, values ending at the 35 % column (21 mm), lines
  // 4 mm apart around the middle height, in the 4 mm sizes font scaled 0.9.
  struct Line {
    const char* text;
    double x, y;
  };
  const Line legend[] = {{"40 mm", 21, 17.5}, {"length", 2, 13.5}, {"50 mm", 21, 9.5},
                         {"width", 2, 5.5},   {"height", 2, 21.5}, {"30 mm", 21, 25.5}};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(legend[i].text);
    EXPECT_EQ(e[i + 1].text, QString::fromUtf8(legend[i].text));
    EXPECT_DOUBLE_EQ(e[i + 1].Num("x"), legend[i].x);
    EXPECT_DOUBLE_EQ(e[i + 1].Num("y"), legend[i].y);
    EXPECT_EQ(e[i + 1].attr.at("font-size"), QStringLiteral("3.60"));
    EXPECT_EQ(e[i + 1].attr.at("font-family"), QStringLiteral("Arial"));
  }
  // Faces in the box colour, outlined in the item colour.
  for (std::size_t i = 7; i < 10; ++i) {
    EXPECT_EQ(e[i].attr.at("fill"), QStringLiteral("#808080"));
    EXPECT_EQ(e[i].attr.at("stroke"), QStringLiteral("#0000FF"));
    EXPECT_EQ(e[i].attr.at("points").split(QLatin1Char(' ')).size(), 4);
  }
}

TEST_F(PackageSvgTest, FlatPartFitsTheWindowWithDrillsAndSlots)
{
  // A window three times as wide as high (90 x 30 mm) takes a 100 x 50 part
  // at 0.6 mm a unit: 60 x 30 mm, centred.
  TMeasuredDie& solid = Die(0, 0, 94000, 34000, poSolidNoDim);
  solid.SetData(QStringLiteral("w: 100\nl: 50"));
  std::vector<Element> e = Elements(solid);
  ASSERT_EQ(Names(e), QStringList({"rect", "rect", "text", "text"}));
  EXPECT_EQ(e[1].attr.at("x"), QStringLiteral("17"));
  EXPECT_EQ(e[1].attr.at("y"), QStringLiteral("2"));
  EXPECT_EQ(e[1].attr.at("width"), QStringLiteral("60"));
  EXPECT_EQ(e[1].attr.at("height"), QStringLiteral("30"));
  EXPECT_EQ(e[2].text, QStringLiteral("100 mm"));  // the width under the part
  EXPECT_EQ(e[2].attr.at("x"), QStringLiteral("47"));
  EXPECT_EQ(e[2].attr.at("y"), QStringLiteral("32"));
  EXPECT_EQ(e[3].text, QStringLiteral("50 mm"));  // the length at its left, upwards
  EXPECT_EQ(e[3].attr.at("transform"), QStringLiteral("rotate(-90 16 17)"));

  // A portrait part swaps nothing: the width still stands under it.
  TMeasuredDie& tall = Die(0, 0, 34000, 94000, poSolidNoDim);
  tall.SetData(QStringLiteral("w: 50\nl: 100"));
  e = Elements(tall);
  EXPECT_EQ(e[2].text, QStringLiteral("50 mm"));
  EXPECT_EQ(e[3].text, QStringLiteral("100 mm"));

  TMeasuredDie& part = Die(0, 0, 94000, 34000, poPartDrill);
  part.SetData(QStringLiteral("w: 100\nl: 50\nd: \"A\",10,20,5,3\ns: \"S\",30,10,30,10,4,1"));
  e = Elements(part);
  ASSERT_EQ(Names(e), QStringList({"rect", "rect", "circle", "polygon"}));  // no texts in this style
  EXPECT_EQ(e[1].attr.at("fill"), QStringLiteral("none"));
  // Drill A: X 90 from the left, Y 20 up from the bottom, 5 across.
  EXPECT_EQ(e[2].attr.at("cx"), QStringLiteral("71"));
  EXPECT_EQ(e[2].attr.at("cy"), QStringLiteral("20"));
  EXPECT_EQ(e[2].attr.at("r"), QStringLiteral("1.50"));
  // A slot whose ends coincide is a square of its width around the point.
  EXPECT_EQ(e[3].attr.at("points"), QStringLiteral("57.80,24.80 60.20,24.80 60.20,27.20 57.80,27.20"));

  // A drill style whose height was typed draws the box and no holes.
  part.SetSizeHeight(10);
  EXPECT_EQ(Names(Elements(part)).count(QStringLiteral("circle")), 0);
  EXPECT_EQ(Names(Elements(part)).count(QStringLiteral("line")), 9);
}

TEST_F(PackageSvgTest, FormatsRadiusAndSizesThatDrawNothing)
{
  TMeasuredDie& die = Die(1000, 2000, 41000, 22000, poSolidNoDim);
  die.SetFormat(QString());
  std::vector<Element> e = Elements(die);
  EXPECT_EQ(e[2].text, QStringLiteral("50"));
  EXPECT_EQ(e[0].attr.count("rx"), 0u);
  die.SetFormat(QStringLiteral("0.0 \"cm\""));
  die.SetRadio(1.5f);
  die.SetFilled(false);
  const QString svg = SvgOf(die, true);
  EXPECT_TRUE(svg.startsWith(QStringLiteral("<rect id=\"") + die.ID() +
                             QStringLiteral("\"  x=\"1\" y=\"2\" width=\"40\" height=\"20\"  rx=\"1.50\"  fill=\"none\"")))
      << svg.toStdString();
  EXPECT_TRUE(svg.contains(QStringLiteral(">50.0 cm</text>")));

  // Sizes the drawing cannot place leave the item rectangle alone.
  for (const float bad : {0.0f, -5.0f, NAN, INFINITY}) {
    die.SetSizeWidth(bad);
    EXPECT_EQ(Names(Elements(die)), QStringList{"rect"}) << bad;
    die.SetSizeWidth(50);
    die.SetSizeLength(bad);
    EXPECT_EQ(Names(Elements(die)), QStringList{"rect"}) << bad;
    die.SetSizeLength(40);
  }
  // A box whose height turns it inside out, and a frame too small for its
  // margins, leave it alone as well.
  die.SetSizeHeight(-100);
  EXPECT_EQ(Names(Elements(die)), QStringList{"rect"});
  TMeasuredDie& tiny = Die(0, 0, 3000, 3000, poSolidNoDim);
  EXPECT_EQ(Names(Elements(tiny)), QStringList{"rect"});

  // Names and values are escaped.
  die.SetSizeHeight(0);
  die.SetStyle(poSolidDim);
  die.SetNameWidth(QStringLiteral("<b>&\"w\""));
  EXPECT_TRUE(SvgOf(die).contains(QStringLiteral(">&lt;b&gt;&amp;&quot;w&quot;</text>")));
}

TEST_F(PackageSvgTest, SolidBoxRendersItsFacesInTheBoxColour)
{
  TMeasuredDie& die = Die(0, 0, 60000, 35000, poSolidNoDim);
  die.SetData(QStringLiteral("w: 50\nl: 40\nh: 30"));
  die.SetFilled(false);
  die.SetBoxColor(0xFF00C000);
  die.SetFontColor(0xFFFFFFFF);  // the size texts do not show on white
  const std::vector<Element> e = Elements(die);
  const QByteArray svg = (QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60mm\" height=\"35mm\" "
                                         "viewBox=\"0 0 60 35\">") +
                          SvgOf(die) + QStringLiteral("</svg>"))
                             .toUtf8();
  REQUIRE_TOOL(reftool::Available(QStringLiteral("rsvg-convert")), "rsvg-convert is not installed");
  const auto png = reftool::Run(QStringLiteral("rsvg-convert"),
                                {QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-w"),
                                 QStringLiteral("600"), QStringLiteral("-h"), QStringLiteral("350")},
                                svg);
  ASSERT_TRUE(png.has_value());
  const auto img = pngpix::Decode(*png);
  ASSERT_TRUE(img.has_value());
  // The middle of each face (the mean of its corners) shows the box colour.
  int faces = 0;
  for (const Element& el : e) {
    if (el.name != QLatin1String("polygon")) continue;
    double x = 0, y = 0;
    for (const QString& corner : el.attr.at("points").split(QLatin1Char(' '))) {
      x += corner.section(QLatin1Char(','), 0, 0).toDouble() / 4;
      y += corner.section(QLatin1Char(','), 1, 1).toDouble() / 4;
    }
    EXPECT_EQ(img->At(static_cast<int>(x * 10), static_cast<int>(y * 10)), 0xFF00C000u) << x << "," << y;
    ++faces;
  }
  EXPECT_EQ(faces, 3);
  // The corners of the window stay empty: the box is a hexagon.
  EXPECT_EQ(img->At(25, 25) >> 24, 0u);
  EXPECT_EQ(img->At(575, 325) >> 24, 0u);
}
