/*
 * Builds the text fragments of an SVG export: numbers, lengths, colours, stroke and font
 * attributes, escaped text and complete line terminators. The export mode decides whether a value
 * is scaled by the factor and whether a length carries its unit. The functions hold no state and
 * return strings for the caller to join, so the spaces and quotes at the edges of a fragment
 * matter. SvgTerminator builds on the smaller functions and returns finished elements.
 */
#include "foundation/svg_writer.h"

#include "foundation/draw2d.h"
#include "foundation/format.h"
#include "foundation/numeric.h"

#include <cmath>

namespace {

// A whole value is written without decimals, any other with the picture of
// its case (rounded on its decimal digits, trailing zeros kept).
QString Number(float aValue, const QString& aDecimals)
{
  // The test looks at the value before rounding, so 3 is written as 3, but 2.999 with two decimals
  // as 3.00.
  return zfmt::FormatFloat(aValue == std::trunc(aValue) ? QStringLiteral("0") : aDecimals, aValue);
}

QString Opacity(TAlphaColor aColor)
{
  // The alpha byte becomes a fraction with one decimal: 0x80 is 128 / 255 = 0.502 and is written
  // as 0.5.
  return zfmt::FormatFloat(QStringLiteral("0.0"), static_cast<double>(aColor >> 24) / 255.0);
}

QString Hex(TAlphaColor aColor)
{
  // The alpha byte is masked off, as SVG takes the opacity in an attribute of its own, and zeros
  // pad the rest to six digits: 0x800000FF gives #0000FF.
  return QStringLiteral("#%1").arg(aColor & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

bool Opaque(TAlphaColor aColor) { return (aColor >> 24) == 0xFF; }

}  // namespace

QString SvgCoord(TZORExportSVG aMode, float aValue, float aFactor)
{
  const bool scaled = aMode == TZORExportSVG::svFactor || aMode == TZORExportSVG::svFactorPx;
  // Narrowing to single precision drops the noise of the product before Number tests for a whole
  // value: 0.1 held as a float, times 10, is slightly above 1 but becomes exactly 1.
  const float v = scaled ? num::AsSingle(static_cast<long double>(aValue) * aFactor) : aValue;
  return Number(v, QStringLiteral("0.00"));
}

QString SvgLength(TZORUnits aUnit, TZORExportSVG aMode, float aValue, float aFactor)
{
  // Pixel lengths leave before the unit is looked at, so they carry no suffix and work for every
  // aUnit.
  if (aMode == TZORExportSVG::svFactorPx)
    return Number(num::AsSingle(static_cast<long double>(aValue) * aFactor), QStringLiteral("0.00"));
  const float v = aMode == TZORExportSVG::svFactor ? num::AsSingle(static_cast<long double>(aValue) * aFactor)
                                                   : aValue;
  QString decimals, suffix;
  switch (aUnit) {
    case TZORUnits::unMM: decimals = QStringLiteral("0.0"); suffix = QStringLiteral("mm"); break;
    case TZORUnits::unINCH: decimals = QStringLiteral("0.00"); suffix = QStringLiteral("in"); break;
    case TZORUnits::unCM: decimals = QStringLiteral("0.00"); suffix = QStringLiteral("cm"); break;
    // Any other unit has no SVG spelling here and gives an empty string instead of a number.
    default: return QString();
  }
  // Only the suffix is dropped; the number of decimals still follows the unit, so 2.54 in
  // millimetres is written as 2.5.
  if (aMode == TZORExportSVG::svCurUnitNoMed) suffix.clear();
  return Number(v, decimals) + suffix;
}

QString SvgStroke(TAlphaColor aColor)
{
  QString s = QStringLiteral(" stroke=\"%1\"").arg(Hex(aColor));
  // SVG's default opacity is 1, so an opaque colour needs no attribute.
  if (!Opaque(aColor)) s += QStringLiteral(" stroke-opacity=\"%1\"").arg(Opacity(aColor));
  return s;
}

QString SvgFill(TAlphaColor aColor, bool aFilled)
{
  // The value none has to be written out, because SVG fills shapes with black when the attribute
  // is absent.
  if (!aFilled) return QStringLiteral(" fill=\"none\"");
  QString s = QStringLiteral(" fill=\"%1\"").arg(Hex(aColor));
  if (!Opaque(aColor)) s += QStringLiteral(" fill-opacity=\"%1\"").arg(Opacity(aColor));
  return s;
}

QString SvgDashArray(TZOLineType aLineType)
{
  const char* pattern = nullptr;
  switch (aLineType) {
    case TZOLineType::ii0505: pattern = "0.5 0.5"; break;
    // SVG repeats a list with an odd number of entries, so a single 1 means a dash of 1 and a gap
    // of 1.
    case TZOLineType::ii11: pattern = "1"; break;
    case TZOLineType::ii21: pattern = "2 1"; break;
    case TZOLineType::ii12: pattern = "1 2"; break;
    case TZOLineType::ii22: pattern = "2 2"; break;
    case TZOLineType::ii31: pattern = "3 1"; break;
    case TZOLineType::ii33: pattern = "3 3"; break;
    case TZOLineType::ii41: pattern = "4 1"; break;
    case TZOLineType::ii42: pattern = "4 2"; break;
    case TZOLineType::ii44: pattern = "4 4"; break;
    case TZOLineType::ii411: pattern = "4 1 1 1"; break;
    // Without the attribute SVG draws a solid line.
    default: return QString();
  }
  return QStringLiteral(" stroke-dasharray=\"%1\" ").arg(QLatin1String(pattern));
}

QString SvgLineCap(bool aRound)
{
  return aRound ? QStringLiteral(" stroke-linecap=\"round\" ") : QStringLiteral(" stroke-linecap=\"butt\" ");
}

QString SvgFontStyle(bool aBold, bool aItalic, bool aUnderline)
{
  QString s;
  // Each piece first closes the attribute value that is open before it and leaves its own value
  // open. The result must therefore be placed inside a quoted value, with the closing quote
  // written after it.
  if (aBold) s += QStringLiteral("\" font-weight=\"bold");
  if (aItalic) s += QStringLiteral("\" font-style=\"italic");
  if (aUnderline) s += QStringLiteral("\" text-decoration=\"underline");
  return s;
}

QString SvgDegrees(float aAngle)
{
  // The angle comes in radians and 57.29… is 180 / pi. The picture is fixed, so whole angles keep
  // their decimal: half of pi gives 90.0.
  return zfmt::FormatFloat(QStringLiteral("0.0"), num::AsSingle(aAngle * 57.29577951308232L));
}

QString XmlEscape(const QString& aText)
{
  QString out;
  // An eighth of extra room covers a few escapes without another allocation.
  out.reserve(aText.size() + aText.size() / 8);
  const qsizetype n = aText.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = aText.at(i);
    const char16_t u = c.unicode();
    switch (u) {
      // Inside the switch, continue goes on to the next character of the loop, so the checks below
      // see only unescaped characters. The text is read once, so the ampersands written here are
      // not escaped again, but text that arrives already escaped is.
      case u'"': out += QLatin1String("&quot;"); continue;
      case u'&': out += QLatin1String("&amp;"); continue;
      case u'<': out += QLatin1String("&lt;"); continue;
      case u'>': out += QLatin1String("&gt;"); continue;
      default: break;
    }
    // XML 1.0 forbids the other control characters even as character references, so they are
    // dropped rather than escaped.
    if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') continue;
    if (u == 0xFFFE || u == 0xFFFF) continue;
    if (c.isHighSurrogate()) {
      // A high surrogate is kept only together with the low one after it, and ++i consumes that
      // second half. A lone half would make the document malformed.
      if (i + 1 < n && aText.at(i + 1).isLowSurrogate()) {
        out += c;
        out += aText.at(++i);
      }
      continue;
    }
    // Paired low halves were consumed above, so one that arrives here has no partner.
    if (c.isLowSurrogate()) continue;
    out += c;
  }
  return out;
}

QString SvgTerminator(TZORTermType aTerm, TZORExportSVG aMode, TAlphaColor aStroke, float aX, float aY, float aX2,
                      float aY2, float aPenWidth, float aFactor, float aSize, TAlphaColor aFill,
                      std::int16_t aOpening, bool aByAngle)
{
  const auto c = [&](long double v) { return SvgCoord(aMode, num::AsSingle(v), aFactor); };
  // aSize is the full extent of the sign: size 3 at x = 10 reaches from 8.5 to 11.5.
  const float r = num::AsSingle(aSize / 2.0L);
  // This unit and mode give a bare number, with one decimal unless it is whole.
  const QString w = SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed, aPenWidth, aFactor);
  // The string ends by closing the element, so it has to come last in every shape below.
  const QString stroke = SvgStroke(aStroke) + QStringLiteral(" stroke-width=\"%1\"/>").arg(w);
  const QString fill = SvgFill(aFill, true);
  const QString x = c(aX), y = c(aY);
  const QString xl = c(aX - r), xr = c(aX + r), yt = c(aY - r), yb = c(aY + r);
  const QString s = c(aSize), rr = c(r);
  // The corners run top, right, bottom, left; another order could make the outline cross itself.
  const QString rhombus =
      QStringLiteral("<polygon points=\"%1,%2 %3,%4 %5,%6 %7,%8\"").arg(x, yt, xr, y, x, yb, xl, y);
  const QString square =
      QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"").arg(xl, yt, s, s);
  const QString leftDia = QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" ").arg(xl, yt, xr, yb) + stroke;
  const QString rightDia =
      QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" ").arg(xr, yt, xl, yb) + stroke;
  const QString crlf = QStringLiteral("\r\n");

  const auto barbs = [&](QString& b1x, QString& b1y, QString& b2x, QString& b2y) {
    // DrawArrow takes a whole length, so the size is rounded, with halves going to the even
    // neighbour: 2.5 gives 2.
    const std::int32_t len = num::Round32(aSize);
    float x1p, y1p, x2p, y2p;
    // With aByAngle set, aX2 is handed over as the direction and aY2 is not used; otherwise (aX2,
    // aY2) is the other end of the line and (aX, aY) the tip.
    if (aByAngle)
      TDraw2D::DrawArrow(aX, aY, aX2, len, x1p, y1p, x2p, y2p, aOpening);
    else
      TDraw2D::DrawArrow(aX2, aY2, aX, aY, len, x1p, y1p, x2p, y2p, aOpening);
    b1x = c(x1p); b1y = c(y1p); b2x = c(x2p); b2y = c(y2p);
  };

  switch (aTerm) {
    case TZORTermType::ttCircle:
      return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"none\" ").arg(x, y, rr) + stroke;
    case TZORTermType::ttFillCircle:
      return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" ").arg(x, y, rr) + fill + QLatin1Char(' ') + stroke;
    case TZORTermType::ttArrow: {
      QString b1x, b1y, b2x, b2y;
      barbs(b1x, b1y, b2x, b2y);
      // QString::arg returns a new string, so the same template can be filled in once for each
      // barb.
      const QString line = QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" ");
      return line.arg(x, y, b1x, b1y) + stroke + crlf + line.arg(x, y, b2x, b2y) + stroke;
    }
    case TZORTermType::ttFillArrow: {
      QString b1x, b1y, b2x, b2y;
      barbs(b1x, b1y, b2x, b2y);
      // The tip and both barb ends form a closed triangle, unlike the two separate lines of
      // ttArrow.
      return QStringLiteral("<polygon points=\"%1,%2 %3,%4 %5,%6\" ").arg(x, y, b1x, b1y, b2x, b2y) + fill +
             QLatin1Char(' ') + stroke;
    }
    case TZORTermType::ttSquare: return square + QStringLiteral("  fill=\"none\" ") + stroke;
    case TZORTermType::ttFillSquare: return square + QLatin1Char(' ') + fill + QLatin1Char(' ') + stroke;
    case TZORTermType::ttRhombus: return rhombus + QStringLiteral(" fill=\"none\" ") + stroke;
    case TZORTermType::ttFillRhombus: return rhombus + QLatin1Char(' ') + fill + QLatin1Char(' ') + stroke;
    case TZORTermType::ttLeftDia: return leftDia;
    case TZORTermType::ttRightDia: return rightDia;
    // The cross is two complete elements on separate lines, so the caller can't treat the result
    // as a single tag.
    case TZORTermType::ttCross: return leftDia + crlf + rightDia;
    // Other terminator types draw nothing and give an empty string.
    default: return QString();
  }
}
