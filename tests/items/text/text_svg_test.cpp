// The SVG of the three text kinds as a whole page: read by an XML parser
// whatever the font names and texts hold, and rendered by rsvg-convert with
// the boxes, backgrounds and text where the items are.

#include "document/document_test_fixture.h"

#include "support/external_tool.h"
#include "support/png_pixels.h"

#include <QXmlStreamReader>

using enum TZORAngle;

namespace {

class TextSvgTest : public DocumentTest {
protected:
  QByteArray SvgDocument()
  {
    QStringList svg{QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60mm\" height=\"35mm\" "
                                   "viewBox=\"0 0 60 35\">")};
    QStringList defs;
    for (std::int32_t i = 1; i <= doc.ItemsCount(); ++i) {
      TKVNBaseItem& item = *doc.GetItem(i);
      item.Recalc(2);
      item.WriteSVG(svg, defs, TZORExportSVG::svCurrentUnit, 1, true);
    }
    svg << QStringLiteral("</svg>");
    return svg.join(QStringLiteral("\r\n")).toUtf8();
  }
};

}  // namespace

TEST_F(TextSvgTest, EveryKindIsWellFormedAndRendersInPlace)
{
  // Hostile names and texts in every place a text reaches the SVG.
  const QString nasty = QStringLiteral("A&B <\"x\"> ]]> \x01");
  // Each kind with its own style, not the layer's.
  doc.StyleLayerLike(TZORItemType::itText);
  auto* text = dynamic_cast<TTestText*>(doc.AddBaseText(2000, 2000));
  text->SetID(QStringLiteral("t \"1\" <&>"));
  text->SetText(nasty);
  text->SetFontName(nasty);
  text->SetFontHeight(4);
  text->SetFilled(true);
  text->SetBackColor(0xFFFF0000);  // red box behind the text

  doc.StyleLayerLike(TZORItemType::itPara);
  auto* para = dynamic_cast<TTestPara*>(doc.AddBaseParagraph(2000, 12000, 26000, 20000));
  para->SetText(nasty + QStringLiteral(" second line of words"));
  para->SetFontName(nasty);
  para->SetFontHeight(3);
  para->SetBackColor(0xFF00FF00);  // green box
  para->SetAngle(ag90);

  doc.StyleLayerLike(TZORItemType::itRichText);
  auto* rich = dynamic_cast<TTestRichText*>(doc.AddBaseRichText(32000, 2000, 26000, 30000));
  rich->SetFontHeight(4);
  rich->SetFilled(false);
  rich->SetText(QStringLiteral("<FN:") + nasty + QStringLiteral(">x</FN><BC:0000FF><B>blue & bold</B></BC><BR>") +
                QStringLiteral("<FC:FF00FF>A&lt;\"y\"</FC>"));
  rich->SetAngle(ag270);

  const QByteArray svg = SvgDocument();
  QXmlStreamReader xml(svg);
  QStringList elements;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement) elements << xml.name().toString();
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << svg.toStdString();
  // One text, three paragraph lines, three rich-text lines; two boxes and a
  // background for each blue segment (three words and a space).
  EXPECT_EQ(elements.count(QStringLiteral("text")), 1 + 3 + 3);
  EXPECT_EQ(elements.count(QStringLiteral("rect")), 2 + 4);
  EXPECT_GE(elements.count(QStringLiteral("tspan")), 8);

  REQUIRE_TOOL(reftool::Available(QStringLiteral("rsvg-convert")), "rsvg-convert is not installed");
  const auto png = reftool::RenderSvg(svg, 600, 350);
  ASSERT_TRUE(png.has_value());
  const auto img = pngpix::Decode(*png);
  ASSERT_TRUE(img.has_value());
  ASSERT_EQ(img->width, 600);  // 10 pixels to the millimetre

  // The text's box, its left end clear of glyphs, has the fill colour.
  EXPECT_EQ(img->At(21, 21), 0xFFFF0000u);
  // The paragraph's box is green where no line runs (its lines run upwards
  // along the left edge, turned a quarter).
  EXPECT_EQ(img->At(250, 250), 0xFF00FF00u);
  // The turned rich text's blue background lies in the box, on the first
  // line at the right edge reading downwards.
  bool blue = false;
  for (int y = 20; y < 320 && !blue; ++y)
    for (int x = 540; x < 580 && !blue; ++x) blue = img->At(x, y) == 0xFF0000FFu;
  EXPECT_TRUE(blue);
  // Glyphs at the text: opaque pixels without the red of the fill.
  bool ink = false;
  for (int y = 0; y < 70 && !ink; ++y)
    for (int x = 20; x < 200 && !ink; ++x) {
      const std::uint32_t p = img->At(x, y);
      ink = (p >> 24) >= 0x80u && (p & 0xFF0000u) < 0x800000u;
    }
  EXPECT_TRUE(ink);
  // Nothing right of the paragraph and left of the rich text.
  for (int y = 120; y < 330; y += 10) EXPECT_EQ(img->At(300, y) >> 24, 0u) << y;
}
