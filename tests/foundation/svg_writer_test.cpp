// The SVG pieces shared by the items' writers. Fragments are read back with
// Qt's XML reader, including hostile texts.

#include "foundation/svg_writer.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <numbers>
#include <string_view>

namespace {

using namespace std::literals;

// A text with embedded NULs kept.
QString U(std::u16string_view aText) { return QString::fromUtf16(aText.data(), aText.size()); }

constexpr auto kCur = TZORExportSVG::svCurrentUnit;
constexpr auto kNoMed = TZORExportSVG::svCurUnitNoMed;
constexpr auto kFactor = TZORExportSVG::svFactor;
constexpr auto kPx = TZORExportSVG::svFactorPx;

TEST(SvgWriter, NumbersAndLengths)
{
  EXPECT_EQ(SvgCoord(kFactor, 12.5f, 2), "25");
  EXPECT_EQ(SvgCoord(kCur, 1.234f, 2), "1.23");
  EXPECT_EQ(SvgCoord(kCur, 12.0f, 2), "12");
  EXPECT_EQ(SvgCoord(kCur, 12.001f, 1), "12.00");  // fractional: the decimal pattern, zeros kept
  EXPECT_EQ(SvgCoord(kCur, -0.125f, 1), "-0.13");   // halves away from zero on the decimal digits
  EXPECT_EQ(SvgCoord(kPx, 0.1f, 3), "0.30");
  EXPECT_EQ(SvgCoord(kNoMed, 1.5f, 10), "1.50");    // like the current unit: coordinates carry no unit

  struct Case { TZORUnits unit; TZORExportSVG mode; float value, factor; const char* text; };
  const Case cases[] = {
      {TZORUnits::unMM, kCur, 0.35f, 1, "0.4mm"},
      {TZORUnits::unINCH, kCur, 0.35f, 1, "0.35in"},
      {TZORUnits::unCM, kCur, 2.0f, 1, "2cm"},
      {TZORUnits::unDM, kCur, 0.35f, 1, ""},
      {TZORUnits::unMM, kNoMed, 0.35f, 1, "0.4"},
      {TZORUnits::unYd, kNoMed, 0.35f, 1, ""},
      {TZORUnits::unMM, kFactor, 0.35f, 2, "0.7mm"},
      {TZORUnits::unINCH, kFactor, 0.5f, 3, "1.50in"},
      {TZORUnits::unDM, kPx, 0.35f, 2, "0.70"},
      {TZORUnits::unMM, kPx, 0.5f, 4, "2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SvgLength(c.unit, c.mode, c.value, c.factor), QString::fromLatin1(c.text))
        << int(c.unit) << " " << int(c.mode) << " " << c.value;

  EXPECT_EQ(SvgDegrees(static_cast<float>(std::numbers::pi / 2)), "90.0");
  EXPECT_EQ(SvgDegrees(static_cast<float>(-std::numbers::pi)), "-180.0");
  EXPECT_EQ(SvgDegrees(0), "0.0");
}

TEST(SvgWriter, Attributes)
{
  EXPECT_EQ(SvgStroke(0xFF112233), " stroke=\"#112233\"");
  EXPECT_EQ(SvgStroke(0x80ABCDEF), " stroke=\"#ABCDEF\" stroke-opacity=\"0.5\"");
  EXPECT_EQ(SvgFill(0xFF112233, false), " fill=\"none\"");
  EXPECT_EQ(SvgFill(0x00112233, false), " fill=\"none\"");
  EXPECT_EQ(SvgFill(0xFF0A0B0C, true), " fill=\"#0A0B0C\"");
  EXPECT_EQ(SvgFill(0x00FFFFFF, true), " fill=\"#FFFFFF\" fill-opacity=\"0.0\"");

  EXPECT_EQ(SvgDashArray(TZOLineType::iiSolid), "");
  EXPECT_EQ(SvgDashArray(TZOLineType::ii0505), " stroke-dasharray=\"0.5 0.5\" ");
  EXPECT_EQ(SvgDashArray(TZOLineType::ii11), " stroke-dasharray=\"1\" ");
  EXPECT_EQ(SvgDashArray(TZOLineType::ii411), " stroke-dasharray=\"4 1 1 1\" ");
  EXPECT_EQ(SvgLineCap(true), " stroke-linecap=\"round\" ");
  EXPECT_EQ(SvgLineCap(false), " stroke-linecap=\"butt\" ");

  EXPECT_EQ(SvgFontStyle(false, false, true), "\" text-decoration=\"underline");
  EXPECT_EQ(SvgFontStyle(false, false, false), "");
  EXPECT_EQ(SvgFontStyle(true, true, true),
            "\" font-weight=\"bold\" font-style=\"italic\" text-decoration=\"underline");
}

TEST(SvgWriter, EscapesInOnePass)
{
  EXPECT_EQ(XmlEscape("a<b & \"c\""), "a&lt;b &amp; &quot;c&quot;");
  EXPECT_EQ(XmlEscape("&quot; > it's"), "&amp;quot; &gt; it's");
  // Characters XML cannot carry are dropped; tab, line feed and carriage
  // return and paired surrogates stay.
  const QString hostile = U(u"a\u0000b\u0001\u001F\t\n\r\uFFFE\uFFFFc\U0001F600"sv) +
                          QChar(0xD800) + QStringLiteral("d") + QChar(0xDC00);
  EXPECT_EQ(XmlEscape(hostile), U(u"ab\t\n\rc\U0001F600d"sv));
}

// A fragment placed in an SVG document parses as XML; the texts of the
// hostile element and attribute read back as escaped.
QString ParseError(const QString& aFragment, QString* aText = nullptr, QString* aAttr = nullptr)
{
  QXmlStreamReader r(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\">") + aFragment +
                     QStringLiteral("</svg>"));
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement() && r.name() == QLatin1String("text")) {
      if (aAttr) *aAttr = r.attributes().value(QLatin1String("data-name")).toString();
      if (aText) *aText = r.readElementText();
    }
  }
  return r.hasError() ? r.errorString() : QString();
}

TEST(SvgWriter, FragmentsAreWellFormedXml)
{
  const QString hostile = U(u"\"quoted\" & <tag> 'apos' \u0007bell\u0000 </text> ]]> &amp;"sv);
  const QString safe = U(u"\"quoted\" & <tag> 'apos' bell </text> ]]> &amp;"sv);
  // The font style pieces close the attribute before them and leave their
  // own open for the writer to close.
  const QString text = QStringLiteral("<text x=\"1\" data-name=\"") + XmlEscape(hostile) +
                       SvgFontStyle(true, true, true) + QStringLiteral("\">") + XmlEscape(hostile) +
                       QStringLiteral("</text>");
  QString readText, readAttr;
  EXPECT_EQ(ParseError(text, &readText, &readAttr), "");
  EXPECT_EQ(readText, safe);
  EXPECT_EQ(readAttr, safe);

  const QString line = QStringLiteral("<line x1=\"0\" y1=\"0\" x2=\"5\" y2=\"5\"") + SvgStroke(0x80FF0000) +
                       SvgDashArray(TZOLineType::ii21) + SvgLineCap(true) + SvgFill(0x40000000, true) +
                       QStringLiteral("/>");
  EXPECT_EQ(ParseError(line), "");

  for (int t = 0; t <= static_cast<int>(TZORTermType::ttCross); ++t)
    for (const bool byAngle : {false, true}) {
      const QString term = SvgTerminator(static_cast<TZORTermType>(t), kFactor, 0x80102030, 10.5f, -3.25f, 0.5f,
                                         7.0f, 0.35f, 2.0f, 3.0f, 0xFFA0B0C0, 8, byAngle);
      EXPECT_EQ(ParseError(term), "") << t << ": " << term.toStdString();
      EXPECT_EQ(term.isEmpty(), t == 0) << t;
    }
}

TEST(SvgWriter, TerminatorElements)
{
  const auto term = [](TZORTermType aType, float aSize = 4) {
    return SvgTerminator(aType, kCur, 0xFF112233, 10, 10, 0, 10, 0.3f, 1, aSize, 0xFFFFFFFF, 6, false);
  };
  EXPECT_EQ(term(TZORTermType::ttNone), "");
  EXPECT_EQ(term(TZORTermType::ttCircle),
            "<circle cx=\"10\" cy=\"10\" r=\"2\" fill=\"none\"  stroke=\"#112233\" stroke-width=\"0.3\"/>");
  EXPECT_EQ(term(TZORTermType::ttFillCircle),
            "<circle cx=\"10\" cy=\"10\" r=\"2\"  fill=\"#FFFFFF\"  stroke=\"#112233\" stroke-width=\"0.3\"/>");
  EXPECT_EQ(term(TZORTermType::ttSquare),
            "<rect x=\"8\" y=\"8\" width=\"4\" height=\"4\"  fill=\"none\"  stroke=\"#112233\" stroke-width=\"0.3\"/>");
  EXPECT_EQ(term(TZORTermType::ttFillRhombus),
            "<polygon points=\"10,8 12,10 10,12 8,10\"  fill=\"#FFFFFF\"  stroke=\"#112233\" "
            "stroke-width=\"0.3\"/>");
  EXPECT_EQ(term(TZORTermType::ttCross),
            "<line x1=\"8\" y1=\"8\" x2=\"12\" y2=\"12\"  stroke=\"#112233\" stroke-width=\"0.3\"/>\r\n"
            "<line x1=\"12\" y1=\"8\" x2=\"8\" y2=\"12\"  stroke=\"#112233\" stroke-width=\"0.3\"/>");
  // Barbs 4 long at 30 degrees either side of the line from (0, 10) to the tip.
  EXPECT_EQ(term(TZORTermType::ttArrow),
            "<line x1=\"10\" y1=\"10\" x2=\"6.54\" y2=\"12\"  stroke=\"#112233\" stroke-width=\"0.3\"/>\r\n"
            "<line x1=\"10\" y1=\"10\" x2=\"6.54\" y2=\"8\"  stroke=\"#112233\" stroke-width=\"0.3\"/>");
  // By angle: the head points along the angle passed in place of the second X.
  EXPECT_EQ(SvgTerminator(TZORTermType::ttFillArrow, kCur, 0xFF112233, 10, 10, static_cast<float>(std::numbers::pi),
                          0, 0.3f, 1, 4, 0xFFFFFFFF, 6, true),
            "<polygon points=\"10,10 13.46,8 13.46,12\"  fill=\"#FFFFFF\"  stroke=\"#112233\" stroke-width=\"0.3\"/>");
  // Size 0: zero extents.
  EXPECT_EQ(term(TZORTermType::ttLeftDia, 0),
            "<line x1=\"10\" y1=\"10\" x2=\"10\" y2=\"10\"  stroke=\"#112233\" stroke-width=\"0.3\"/>");
  // In svFactor the coordinates scale and the pen width does not.
  EXPECT_EQ(SvgTerminator(TZORTermType::ttCircle, kFactor, 0xFF112233, 10, 10, 0, 0, 0.3f, 2, 4, 0, 6, false),
            "<circle cx=\"20\" cy=\"20\" r=\"4\" fill=\"none\"  stroke=\"#112233\" stroke-width=\"0.3\"/>");
}

}  // namespace
