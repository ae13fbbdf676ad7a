// The flowchart shape's SVG fragment: the outline of its kind (one to three
// elements), then one <text> element per laid-out line. Every coordinate and
// size is millimetres on paper, the text lines included: they sit inside the
// paddings, as on screen. Shadow, gradient and line type are not exported.

#include "items/geometry/flow.h"

#include "foundation/svg_writer.h"

#include <QStringBuilder>

// Prepares the shared attribute strings and shape helpers first, then appends the outline for the
// kind and last the text, so the text is painted over the outline. It only appends to svg; what is
// already there stays.
void TKVNBaseFlow::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                            bool attrID)
{
  using enum TZORFlowType;
  QString id;
  SvgIdAttribute(attrID, id);
  const auto C = [&](float aValue) -> QString { return SvgCoord(ExportType, aValue, Factor); };
  const float x1 = GetPointMMX(1), y1 = GetPointMMY(1), x2 = GetPointMMX(2), y2 = GetPointMMY(2);
  // Signed differences, so offsets such as x1 + W / 4 run from point 1 towards point 2 whichever
  // side it lies on.
  const float W = x2 - x1, H = y2 - y1;
  const QString fill = fFill ? SvgFill(fBackColor, true) : QStringLiteral(" fill=\"none\" ");
  const QString stroke = SvgStroke(fColor);
  const QString width = SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed, GetPenWidth(), 1);
  // Begins with the quote that ends the last attribute, so whatever is put before it must stop
  // inside an open value.
  const QString closedTail = QStringLiteral("\" ") % fill % QLatin1Char(' ') % stroke %
                             QStringLiteral(" stroke-width=\"") % width % QStringLiteral("\"/>");
  // The counterpart for paths: it closes the figure with Z before ending the d attribute.
  const QString pathTail = QStringLiteral(" Z\"  ") % fill % QLatin1Char(' ') % stroke %
                           QStringLiteral(" stroke-width=\"") % width % QStringLiteral("\"/>");
  // Every piece below returns a QString: a string builder would keep
  // references to temporaries past the return.
  // "x,y" pairs separated by blanks.
  const auto points = [&](std::initializer_list<std::pair<float, float>> aPoints) -> QString {
    QStringList list;
    for (const auto& [x, y] : aPoints) list << C(x) % QLatin1Char(',') % C(y);
    return list.join(QLatin1Char(' '));
  };
  // The id is a parameter rather than captured, so that a shape of several elements can leave it
  // off some of them.
  const auto polygon = [&](const QString& aId, std::initializer_list<std::pair<float, float>> aPoints) -> QString {
    return QStringLiteral("<polygon") % aId % QStringLiteral(" points=\"") % points(aPoints) % closedTail;
  };
  // Stops inside the height value, which lets the terminator add its rx before the fill while the
  // plain boxes append closedTail.
  const QString rect = QStringLiteral("<rect") % id % QStringLiteral(" x=\"") % C(x1) % QStringLiteral("\" y=\"") %
                       C(y1) % QStringLiteral("\" width=\"") % C(WidthMM()) % QStringLiteral("\" height=\"") %
                       C(HeightMM());
  // The wavy bottom of a document page ending at xr.
  const auto page = [&](float xr, float top) -> QString {
    // Starts at the bottom left and draws two opposite arcs that meet at the middle of the bottom.
    // A quadratic curve reaches half its control offset: H = 60 puts the control 10 mm below y2
    // and the wave 5 mm below it.
    return QStringLiteral("<path") % id % QStringLiteral(" d=\"M") % C(x1) % QLatin1Char(',') % C(y2) %
           QStringLiteral(" Q") % C(x1 + W / 4) % QLatin1Char(' ') % C(y2 + H / 6) % QLatin1Char(' ') %
           C(x1 + W / 2) % QLatin1Char(' ') % C(y2) % QStringLiteral(" Q") % C(x2 - W / 4) % QLatin1Char(' ') %
           C(y2 - H / 6) % QLatin1Char(' ') % C(xr) % QLatin1Char(' ') % C(y2) % QStringLiteral(" L") % C(xr) %
           QLatin1Char(' ') % C(top) % QStringLiteral(" L") % C(x1) % QLatin1Char(' ') % C(top) %
           QStringLiteral(" L") % C(x1) % QLatin1Char(' ') % C(y2) % pathTail;
  };

  switch (fFlowType) {
    case ftTerminator:
      // A radius of half the height turns both ends into half circles; ry is omitted and follows
      // rx.
      svg << rect % QStringLiteral("\"  rx=\"") % C(H / 2) % QStringLiteral("\" ") % fill % QLatin1Char(' ') % stroke %
                 QStringLiteral(" stroke-width=\"") % width % QStringLiteral("\"/>");
      break;
    case ftProcess: svg << rect % closedTail; break;
    case ftDocument: svg << page(x2, y1); break;
    case ftMultiDocument: {
      // The page offset comes from the width in both directions, so the steps are square: W = 90
      // gives d = 3 and e = 6 mm.
      const float d = W / 30, e = 2 * d;
      // The rear pages are drawn only as the L-shaped strips that show, each d wide. They abut the
      // page in front instead of lying under it, so no hidden edges appear when the shape has no
      // fill. They carry no id, because an id must be unique in the document; the front page has
      // it.
      svg << polygon(QString(), {{x1 + e, y1}, {x2, y1}, {x2, y2 - e}, {x2 - d, y2 - e}, {x2 - d, y1 + d},
                                 {x1 + e, y1 + d}, {x1 + e, y1}});
      svg << polygon(QString(), {{x1 + d, y1 + d}, {x2 - d, y1 + d}, {x2 - d, y2 - d}, {x2 - e, y2 - d},
                                 {x2 - e, y1 + e}, {x1 + d, y1 + e}, {x1 + d, y1 + d}});
      svg << page(x2 - e, y1 + e);
      break;
    }
    case ftDecision:
      svg << polygon(id, {{x1 + W / 2, y1}, {x2, y1 + H / 2}, {x1 + W / 2, y2}, {x1, y1 + H / 2}});
      break;
    case ftData: svg << polygon(id, {{x1 + W / 8, y1}, {x2, y1}, {x2 - W / 8, y2}, {x1, y2}}); break;
    case ftDatabase: {
      // The arcs start k inside the box and have their control k outside, so they just touch the
      // box at mid-width: for H = 100 the ends are at y1 + 5, the control at y1 - 5 and the crest
      // at y1.
      const float k = H / 20;
      svg << QStringLiteral("<path") % id % QStringLiteral(" d=\"M") % C(x1) % QLatin1Char(',') % C(y2 - k) %
                 QStringLiteral(" L") % C(x1) % QLatin1Char(' ') % C(y1 + k) % QStringLiteral(" Q") % C(x1 + W / 2) %
                 QLatin1Char(' ') % C(y1 - k) % QLatin1Char(' ') % C(x2) % QLatin1Char(' ') % C(y1 + k) %
                 QStringLiteral(" L") % C(x2) % QLatin1Char(' ') % C(y2 - k) % QStringLiteral(" Q") %
                 C(x1 + W / 2) % QLatin1Char(' ') % C(y2 + k) % QLatin1Char(' ') % C(x1) % QLatin1Char(' ') %
                 C(y2 - k) % pathTail;
      break;
    }
    case ftPredefined: {
      svg << rect % closedTail;
      // The two bars take the stroke alone and no id, which the rectangle already carries. At W =
      // 150 they stand 10 mm inside the sides.
      for (const float x : {x1 + W / 15, x2 - W / 15})
        svg << QStringLiteral("<line x1=\"") % C(x) % QStringLiteral("\" y1=\"") % C(y1) % QStringLiteral("\" x2=\"") %
                   C(x) % QStringLiteral("\" y2=\"") % C(y2) % QStringLiteral("\" ") % stroke %
                   QStringLiteral(" stroke-width=\"") % width % QStringLiteral("\"/>");
      break;
    }
    case ftManualInput: svg << polygon(id, {{x1, y1 + H / 8}, {x2, y1}, {x2, y2}, {x1, y2}}); break;
    case ftManualOperation:
      svg << polygon(id, {{x1, y1}, {x2, y1}, {x2 - W / 8, y2}, {x1 + W / 8, y2}});
      break;
    case ftPreparation:
      svg << polygon(id, {{x1 + W / 4, y1}, {x2 - W / 4, y1}, {x2, y1 + H / 2}, {x2 - W / 4, y2}, {x1 + W / 4, y2},
                          {x1, y1 + H / 2}});
      break;
    case ftEllipse:
      svg << QStringLiteral("<ellipse") % id % QStringLiteral(" cx=\"") % C(x1 + W / 2) % QStringLiteral("\" cy=\"") %
                 C(y1 + H / 2) % QStringLiteral("\" rx=\"") % C(W / 2) % QStringLiteral("\" ry=\"") % C(H / 2) %
                 closedTail;
      break;
    case ftStart: {
      // The left side is one cubic curve whose controls, not the curve itself, lie on x1. With W =
      // 80 the ends are 10 mm in and the curve comes closest at x1 + 2.5.
      const float a = W / 8, b = H / 4;
      svg << QStringLiteral("<path") % id % QStringLiteral(" d=\"M") % C(x1 + a) % QLatin1Char(',') % C(y1) %
                 QStringLiteral(" L") % C(x2 - a) % QLatin1Char(' ') % C(y1) % QStringLiteral(" L") % C(x2) %
                 QLatin1Char(' ') % C(y1 + 2 * b) % QStringLiteral(" L") % C(x2 - a) % QLatin1Char(' ') % C(y2) %
                 QStringLiteral(" L") % C(x1 + a) % QLatin1Char(' ') % C(y2) % QStringLiteral(" C") % C(x1) %
                 QLatin1Char(' ') % C(y2 - b) % QLatin1Char(' ') % C(x1) % QLatin1Char(' ') % C(y1 + b) %
                 QLatin1Char(' ') % C(x1 + a) % QLatin1Char(' ') % C(y1) % pathTail;
      break;
    }
    case ftStep:
      // The notch on the left is as deep as the point on the right, so steps set side by side
      // would nest.
      svg << polygon(id, {{x1, y1}, {x2 - W / 8, y1}, {x2, y1 + H / 2}, {x2 - W / 8, y2}, {x1, y2},
                          {x1 + W / 8, y1 + H / 2}, {x1, y1}});
      break;
    case ftEnd: {
      // The curve of ftStart mirrored to the right side, with the notch of ftStep on the left; 2 *
      // b is the middle of the height.
      const float a = W / 8, b = H / 4;
      svg << QStringLiteral("<path") % id % QStringLiteral(" d=\"M") % C(x1) % QLatin1Char(',') % C(y1) %
                 QStringLiteral(" L") % C(x2 - a) % QLatin1Char(' ') % C(y1) % QStringLiteral(" C") % C(x2) %
                 QLatin1Char(' ') % C(y1 + b) % QLatin1Char(' ') % C(x2) % QLatin1Char(' ') % C(y2 - b) %
                 QLatin1Char(' ') % C(x2 - a) % QLatin1Char(' ') % C(y2) % QStringLiteral(" L") % C(x1) %
                 QLatin1Char(' ') % C(y2) % QStringLiteral(" L") % C(x1 + a) % QLatin1Char(' ') % C(y1 + 2 * b) %
                 pathTail;
      break;
    }
  }

  if (fText.isEmpty()) return;
  // Line positions are micrometres on paper inside the paddings; the
  // baseline lies the ascent below a line's top.
  const float left = x1 + static_cast<float>(fPaddingX) / 1000.0f;
  const float top = y1 + static_cast<float>(fPaddingY) / 1000.0f;
  // The style is appended within the open font-family value and the text element adds the closing
  // quote, so the string from SvgFontStyle has to end inside an open attribute.
  const QString font = XmlEscape(fFontName) % SvgFontStyle(fBold, fItalic, fUnderline);
  const QString size = C(static_cast<float>(GetFontHeight() * fMeasures.Ratio));
  const QString color = SvgFill(fFontColor, true);
  for (const TZORTxtInf& t : aTxtPoints) {
    // txF counts from 1 and txT is a length: 1 and 5 take characters 0 to 4. Clamping the length
    // matters because QString::mid reads a negative one as "up to the end".
    QString line = fText.mid(std::max<qsizetype>(0, qsizetype{t.txF} - 1), std::max<qsizetype>(0, t.txT));
    // The layout counts a line's break among its characters, so "ab" with CR LF has length 4; only
    // "ab" may reach the element.
    line.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // A line at bY = 2000 with an ascent of 3500 gets its baseline 5.5 mm below top. Preserved
    // space keeps leading and repeated blanks, which the layout measured as part of the line.
    svg << QStringLiteral("<text x=\"") % C(left + static_cast<float>(t.bX) / 1000.0f) % QStringLiteral("\" y=\"") %
               C(top + static_cast<float>(t.bY + fMeasures.Ascent) / 1000.0f) % QStringLiteral("\" font-family=\"") %
               font % QStringLiteral("\" font-size=\"") % size % QStringLiteral("\" ") % color %
               QStringLiteral(" xml:space=\"preserve\">") % XmlEscape(line) % QStringLiteral("</text>");
  }
}
