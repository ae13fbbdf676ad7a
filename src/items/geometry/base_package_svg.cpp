// The drawing of a packaging die: where its parts lie, and its SVG elements.

#include "items/geometry/base_package.h"

#include "foundation/draw2d.h"
#include "foundation/numeric.h"
#include "foundation/svg_writer.h"
#include "items/geometry/item_helpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using enum TZORPackageStyle;

// Places a packaging die inside its item rectangle and writes it as SVG elements. Layout takes the
// legend column and the text margins off the rectangle, then fits a flat part (height 0) or an
// isometric box into what is left. It returns a TDieLayout whose At, PartX and PartY turn
// millimetres of the die into base units. WriteSVG draws from one such layout in paint order: item
// rectangle, legend, die, size texts, then drill holes and slots. Margins and line spacing come
// from the font metrics, so these have to be measured first.
TPoint2D TDieLayout::At(double w, double l, double h) const
{
  static const double kCos30 = std::cos(std::numbers::pi / 6);
  return {X0 + kCos30 * (w - l) * S, Y0 - 0.5 * (w + l) * S + h * S};
}

// Divides by W, which Layout sets above 0 whenever View is not dvNone. On a part 60000 base units
// wide with W 50, v = 12.5 gives 15000.
double TDieLayout::PartDX(double v) const
{
  return std::nearbyint(static_cast<double>(Part.Width()) * v / W);
}

double TDieLayout::PartDY(double v) const
{
  return std::nearbyint(static_cast<double>(Part.Height()) * v / L);
}

// Works in stages and returns early when one has no result. View stays dvNone until a part or a
// box has been placed, so test it before using Part or At.
TDieLayout TKVNBasePackage::Layout(float aWidth, float aLength, float aHeight) const
{
  TDieLayout d;
  const TZORPto P1 = GetPoint(1);
  const TZORPto P2 = GetPoint(2);
  d.Frame = TZORRect::Create(std::min(P1.bX, P2.bX), std::min(P1.bY, P2.bY), std::max(P1.bX, P2.bX),
                             std::max(P1.bY, P2.bY));
  // Sizes that place nothing (0, negative, not a number) leave only the
  // item rectangle: the fitting divides by them.
  if (!(aWidth > 0) || !(aLength > 0) || !std::isfinite(aWidth) || !std::isfinite(aLength) ||
      !std::isfinite(aHeight))
    return d;

  d.W = aWidth;
  d.L = aLength;
  d.H = aHeight;
  TZORRect w = d.Frame;
  if (fStyle == psWireFrameDim || fStyle == poSolidDim) {
    d.Legend = true;
    // A frame 100000 wide gives a column of 35000. The legend is settled before the window is
    // tested, so it is still written when no room is left for the die.
    d.LegendWidth = num::Round(0.35L * static_cast<long double>(d.Frame.Width()));
    w.Left += d.LegendWidth;
  }
  // Room for the size texts around the die.
  if (fStyle == poPartDrillDim) {
    // Widened to 64 bits before adding, so that large metrics cannot overflow. This style writes
    // its sizes only to the left of the part and below it, hence text room on just those two
    // sides.
    const std::int64_t text = 2000 + static_cast<std::int64_t>(fAscSizes) + fDesSizes;
    w.Left += text;
    w.Top += 2000;
    w.Right -= 2000;
    w.Bottom -= text;
  } else {
    const std::int64_t m = 2000 + static_cast<std::int64_t>(fAscBox) + fDesBox;
    w.Inflate(-m, -m);
  }
  d.Window = w;
  if (w.Width() <= 0 || w.Height() <= 0) return d;

  if (aHeight == 0) {
    d.View = TDieLayout::dvFlat;
    d.Part = TDraw2D::CenteredRect(aWidth, aLength, w);
    return d;
  }

  // The box: fitted to the window at its centre, then moved so that the
  // figure's middle is the window's.
  const double W = aWidth, L = aLength, H = aHeight;
  d.X0 = static_cast<double>(w.Left + w.Width() / 2);
  d.Y0 = static_cast<double>(w.Top + w.Height() / 2);
  d.S = 1;
  struct TExtent {
    double left, top, width, height;
  };
  // Measures the figure at the current scale from its leftmost, highest, rightmost and lowest
  // corners. For 50 x 40 x 30 at scale 1 the width is cos 30 * 90, about 77.9, and the height 45 +
  // 30 = 75.
  const auto extent = [&] {
    const double left = d.At(0, L, 0).X, top = d.At(W, L, 0).Y;
    return TExtent{left, top, d.At(W, 0, 0).X - left, d.At(0, 0, H).Y - top};
  };
  TExtent e = extent();
  if (!(e.width > 0) || !(e.height > 0)) return d;
  d.S = std::min(static_cast<double>(w.Width()) / e.width, static_cast<double>(w.Height()) / e.height);
  e = extent();
  // X0 still holds the window's centre, so this shifts it by the centre less the figure's middle.
  // With W 50, L 40, S 1000 and the centre at 50000, the middle lies at 54330 and X0 becomes
  // 45670.
  d.X0 += d.X0 - static_cast<double>(num::Round(e.width / 2 + e.left));
  d.Y0 += d.Y0 - static_cast<double>(num::Round(e.height / 2 + e.top));
  d.View = TDieLayout::dvBox;
  return d;
}

namespace {

// The ends of the text elements.
const QString kEndAnchored =
    QStringLiteral(" text-anchor=\"end\" alignment-baseline=\"text-before-edge\" xml:space=\"preserve\">");
const QString kBeforeEdge = QStringLiteral(" alignment-baseline=\"text-before-edge\" xml:space=\"preserve\">");
const QString kBeforeEdgeEnd =
    QStringLiteral(" alignment-baseline=\"text-before-edge\" text-anchor=\"end\" xml:space=\"preserve\">");
const QString kBeforeEdgeMiddle =
    QStringLiteral(" alignment-baseline=\"text-before-edge\" text-anchor=\"middle\" xml:space=\"preserve\">");

}  // namespace

void TKVNBasePackage::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                               bool attrID)
{
  svg << geoitem::SvgBoxRect(*this, fRadio, fLineType, ExportType, Factor, attrID);

  const TDieLayout d = Layout();
  const auto coord = [&](float aValue) { return SvgCoord(ExportType, aValue, Factor); };
  // Base units, rounded, as millimetres.
  const auto mm = [this](double aValue) { return BaseToMM(num::Round(aValue)); };
  // Also closes the element, so it has to be the last piece of each shape.
  const QString thin = QStringLiteral(" stroke-width=\"") +
                       SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed, 0.1f, Factor) +
                       QStringLiteral("\"/>");
  const auto text = [&](float x, float y, float aSize, const QString& aTail, const QString& aText) {
    svg << QStringLiteral("<text x=\"") + coord(x) + QStringLiteral("\" y=\"") + coord(y) +
               QStringLiteral("\" font-family=\"Arial") + SvgFontStyle(false, false, false) +
               QStringLiteral("\" font-size=\"") + coord(aSize) + QStringLiteral("\" ") + SvgFill(fFontColor, true) +
               aTail + XmlEscape(aText) + QStringLiteral("</text>");
  };
  // Turns the text a quarter to the left about its own anchor, so that it reads upwards. The x and
  // y must be those passed to text, or the text swings away from its place.
  const auto rotated = [&](float x, float y, const char* aBaseline) {
    return QStringLiteral(" transform=\"rotate(-90 ") + coord(x) + QLatin1Char(' ') + coord(y) +
           QStringLiteral(")\" alignment-baseline=\"") + QLatin1String(aBaseline) +
           QStringLiteral("\" text-anchor=\"middle\" xml:space=\"preserve\">");
  };

  if (d.Legend) {
    const float xl = BaseToMM(d.Frame.Left) + BaseToMM(2000);
    const float xr = BaseToMM(d.Frame.Left) + BaseToMM(d.LegendWidth);
    const float y0 = BaseToMM(d.Frame.Top) + BaseToMM(num::Round(0.5L * static_cast<long double>(d.Frame.Height())));
    const float lh = static_cast<float>(fAscSizes + fDesSizes) / 1000.0f;
    const float size = FontHeightSize() * static_cast<float>(fRatioSizes);
    // Names and values alternate down the column: width, length, then height. Six lines, or four
    // without a height, are centred on y0. With y0 at 50 and lh 4, the width name starts at 38 and
    // the height value at 58.
    if (fHeight != 0) {
      text(xr, y0, size, kEndAnchored, SizeText(fLength));
      text(xl, y0 - lh, size, kBeforeEdge, fNameLength);
      text(xr, y0 - 2 * lh, size, kBeforeEdgeEnd, SizeText(fWidth));
      text(xl, y0 - 3 * lh, size, kBeforeEdge, fNameWidth);
      text(xl, y0 + lh, size, kBeforeEdge, fNameHeight);
      text(xr, y0 + 2 * lh, size, kBeforeEdgeEnd, SizeText(fHeight));
    } else {
      text(xl, y0, size, kBeforeEdge, fNameLength);
      text(xr, y0 + lh, size, kEndAnchored, SizeText(fLength));
      text(xl, y0 - 2 * lh, size, kBeforeEdge, fNameWidth);
      text(xr, y0 - lh, size, kEndAnchored, SizeText(fWidth));
    }
  }
  if (d.View == TDieLayout::dvNone) return;

  const bool solid = fStyle == poSolidNoDim || fStyle == poSolidDim;
  const bool sized = fStyle == poPartDrillDim;
  const float textSize =
      sized ? FontHeightSize() * static_cast<float>(fRatioSizes) : FontHeightBox() * static_cast<float>(fRatioBox);
  const double W = fWidth, L = fLength, H = fHeight;

  if (d.View == TDieLayout::dvBox) {
    const auto point = [&](double w, double l, double h) {
      const TPoint2D p = d.At(w, l, h);
      return coord(mm(p.X)) + QLatin1Char(',') + coord(mm(p.Y));
    };
    if (solid) {
      // The top, left and right faces. h runs downwards, so the top face lies at h = 0. BoxColor
      // fills the faces, and the outline takes the item's own colour to keep the edges visible.
      const double faces[3][4][3] = {{{0, 0, 0}, {W, 0, 0}, {W, L, 0}, {0, L, 0}},
                                     {{0, L, 0}, {0, 0, 0}, {0, 0, H}, {0, L, H}},
                                     {{0, 0, 0}, {0, 0, H}, {W, 0, H}, {W, 0, 0}}};
      for (const auto& face : faces) {
        QStringList corners;
        for (const auto& c : face) corners << point(c[0], c[1], c[2]);
        svg << QStringLiteral("<polygon points=\"") + corners.join(QLatin1Char(' ')) + QStringLiteral("\" ") +
                   SvgFill(fBoxColor, true) + QLatin1Char(' ') + SvgStroke(fColor) + thin;
      }
    } else {
      // The nine edges in sight; the three behind the box are left out.
      const double edges[9][2][3] = {{{0, 0, 0}, {W, 0, 0}}, {{W, 0, 0}, {W, L, 0}}, {{W, L, 0}, {0, L, 0}},
                                     {{0, L, 0}, {0, L, H}}, {{0, L, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, H}},
                                     {{0, 0, H}, {W, 0, H}}, {{W, 0, 0}, {W, 0, H}}, {{0, L, H}, {0, 0, H}}};
      // The edges left out are those that meet at (W, L, H), the hidden corner.
      for (const auto& e : edges) {
        const TPoint2D a = d.At(e[0][0], e[0][1], e[0][2]);
        const TPoint2D b = d.At(e[1][0], e[1][1], e[1][2]);
        svg << QStringLiteral("<line x1=\"") + coord(mm(a.X)) + QStringLiteral("\" y1=\"") + coord(mm(a.Y)) +
                   QStringLiteral("\" x2=\"") + coord(mm(b.X)) + QStringLiteral("\" y2=\"") + coord(mm(b.Y)) +
                   QStringLiteral("\" ") + SvgStroke(fBoxColor) + thin;
      }
    }
    // The height along the right front edge, the length and the width under
    // the middles of the two bottom front edges.
    const TPoint2D rightTop = d.At(W, 0, 0), rightBottom = d.At(W, 0, H);
    const float hx = mm(rightTop.X);
    const float hy = (mm(rightTop.Y) + mm(rightBottom.Y)) / 2;
    // After the turn the top of the text faces left, so anchoring that side on the box edge puts
    // the text to the right of the box.
    text(hx, hy, textSize, rotated(hx, hy, "text-before-edge"), SizeText(fHeight));
    const TPoint2D front = d.At(0, 0, H), left = d.At(0, L, H);
    // End-anchored on the left edge, while the width below starts on the right edge: both texts
    // run outwards and not across the box.
    text(mm((left.X + front.X) / 2), mm((left.Y + front.Y) / 2), textSize, kBeforeEdgeEnd, SizeText(fLength));
    text(mm((front.X + rightBottom.X) / 2), mm((front.Y + rightBottom.Y) / 2), textSize, kBeforeEdge,
         SizeText(fWidth));
    // Drill points and slots are drawn on the flat part only.
    return;
  }

  // The flat part.
  const TZORRect& part = d.Part;
  const std::int64_t pw = part.Width(), ph = part.Height();
  svg << QStringLiteral("<rect x=\"") + coord(BaseToMM(part.Left)) + QStringLiteral("\" y=\"") +
             coord(BaseToMM(part.Top)) + QStringLiteral("\" width=\"") + coord(BaseToMM(pw)) +
             QStringLiteral("\" height=\"") + coord(BaseToMM(ph)) +
             (solid ? QStringLiteral("\" ") + SvgFill(fBoxColor, true) + QLatin1Char(' ')
                    : QStringLiteral("\" fill=\"none\" ")) +
             SvgStroke(fBoxColor) + thin;
  if (fStyle != poPartDrill) {
    // Pairs the longer size with the longer drawn side. With W 50, L 40 and a part wider than high
    // both tests are true and the width goes underneath; if only one is true, the two texts change
    // places.
    const bool widthUnder = (W > L) == (pw > ph);
    const std::int64_t descent = sized ? fDesSizes : fDesBox;
    text(BaseToMM(part.Left + pw / 2), BaseToMM(part.Bottom + descent), textSize, kBeforeEdgeMiddle,
         SizeText(widthUnder ? fWidth : fLength));
    const float sx = BaseToMM(part.Left - 1000), sy = BaseToMM(part.Top + ph / 2);
    text(sx, sy, textSize, rotated(sx, sy, "text-after-edge"), SizeText(widthUnder ? fLength : fWidth));
  }
  if (!IsDrillStyle(fStyle)) return;

  // Diameters scale with the width and are rounded after halving: 8 mm on a part 60000 wide with W
  // 50 gives 9600, so a radius of 4800.
  for (const TDrillPoint& drill : fDrillPoints) {
    svg << QStringLiteral("<circle cx=\"") + coord(mm(d.PartX(drill.X))) + QStringLiteral("\" cy=\"") +
               coord(mm(d.PartY(drill.Y))) + QStringLiteral("\" r=\"") +
               coord(mm(static_cast<double>(pw) * drill.Diameter / W / 2)) + QStringLiteral("\" fill=\"none\" ") +
               SvgStroke(fBoxColor) + thin;
  }
  for (const TSlot& slot : fSlots) {
    // Both ends are mapped to base units, with y already flipped, before the corners are computed,
    // so the corners need no further mapping.
    const TSlotPolygon corners = TDraw2D::CalculateSlotPolygon(
        d.PartX(slot.X1), d.PartY(slot.Y1), d.PartX(slot.X2), d.PartY(slot.Y2), d.PartDX(slot.Diameter));
    QStringList points;
    for (const TPoint2D& c : corners) points << coord(mm(c.X)) + QLatin1Char(',') + coord(mm(c.Y));
    svg << QStringLiteral("<polygon points=\"") + points.join(QLatin1Char(' ')) + QStringLiteral("\" fill=\"none\" ") +
               SvgStroke(fBoxColor) + thin;
  }
}
