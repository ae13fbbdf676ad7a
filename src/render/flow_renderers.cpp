/*
 * Draws flowchart shapes and the connectors that join them, on the screen canvas and on the
 * printer canvas. For a shape, FlowOutline turns the item's box into an outline in pixels;
 * DrawOutline or PrintOutline paints it, and the text lines of the last layout go on top. A
 * connector first reads its two ends, then maps its route from base units to pixels, strokes it,
 * and adds a terminator at each end that has one. The screen methods work through one shared paint
 * and the printer methods through the canvas's fill, stroke and font, so each stage sets what it
 * needs before it draws and the order of the stages matters.
 */
#include "render/flow_renderers.h"

#include "document/base_label.h"
#include "document/settings.h"
#include "foundation/numeric.h"
#include "foundation/placement.h"
#include "render/calc.h"
#include "render/draw.h"
#include "render/shared_draw.h"
#include "render/text_layout.h"

#include <QLineF>

#include <functional>

#include <cmath>
#include <numbers>
#include <vector>

// ---------------------------------------------------------------- flowchart shape

namespace {

// How an outline is drawn: four kinds go straight to the canvas, the others
// are one path (of one to three contours).
enum class TOutlineKind : std::uint8_t { okRect, okRoundRect, okOval, okPath };

struct TFlowOutline {
  // The default suits the cases of FlowOutline that build a path; the rectangle, round rectangle
  // and oval cases set their own kind and leave Path empty.
  TOutlineKind Kind = TOutlineKind::okPath;
  QRectF Box;
  float Radius = 0;                // both corner radii of okRoundRect
  TKVNPath Path;
  std::vector<QLineF> InnerLines;  // the predefined process's two verticals
};

// The outline of the kind in the box (top-left to bottom-right, pixels). The
// screen and the printer differ only in the curves of the document wave and
// the database cylinder (quadratic on screen, cubic on paper).
TFlowOutline FlowOutline(TZORFlowType aType, const QRectF& aBox, bool aPrinter)
{
  using enum TZORFlowType;
  TFlowOutline o;
  o.Box = aBox;
  const float x1 = static_cast<float>(aBox.left()), y1 = static_cast<float>(aBox.top());
  const float x2 = static_cast<float>(aBox.right()), y2 = static_cast<float>(aBox.bottom());
  const float w = x2 - x1, h = y2 - y1;
  TKVNPath& p = o.Path;
  // Adds one closed contour to the path. It starts with its own MoveTo, so it can be called
  // several times for an outline of several contours.
  const auto poly = [&p](std::initializer_list<QPointF> aPoints) {
    bool first = true;
    for (const QPointF& q : aPoints) {
      if (first)
        p.MoveTo(static_cast<float>(q.x()), static_cast<float>(q.y()));
      else
        p.LineTo(static_cast<float>(q.x()), static_cast<float>(q.y()));
      first = false;
    }
    p.Close();
  };
  switch (aType) {
    case ftTerminator:
      o.Kind = TOutlineKind::okRoundRect;
      // Half the height as radius turns the short sides into half circles: a box 200 by 80 gets a
      // radius of 40.
      o.Radius = h / 2;
      break;
    case ftProcess: o.Kind = TOutlineKind::okRect; break;
    case ftPredefined:
      o.Kind = TOutlineKind::okRect;
      // The verticals stand a fifteenth of the width in from each side, so in a box 150 wide they
      // are 10 from the edges. They are kept apart from the rectangle because the fill and the
      // stroke treat them differently.
      o.InnerLines = {QLineF(x1 + w / 15, y1, x1 + w / 15, y2), QLineF(x2 - w / 15, y1, x2 - w / 15, y2)};
      break;
    case ftEllipse: o.Kind = TOutlineKind::okOval; break;
    case ftDocument:
      if (aPrinter) {
        // The paper wave runs from right to left, the screen wave from left to right, but both
        // hang below the box in the left half and rise above its bottom edge in the right half.
        p.MoveTo(x1, y1);
        p.LineTo(x2, y1);
        p.LineTo(x2, y2);
        p.CubicTo(x2 - w / 4, y2 - h / 4, x1 + w / 4, y2 + h / 4, x1, y2);
      } else {
        p.MoveTo(x1, y2);
        // A quadratic curve reaches half way to its control point. With a height of 120 the
        // control point lies 20 below the bottom edge and the wave dips 10 below the box.
        p.QuadTo(x1 + w / 4, y2 + h / 6, x1 + w / 2, y2);
        p.QuadTo(x2 - w / 4, y2 - h / 6, x2, y2);
        p.LineTo(x2, y1);
        p.LineTo(x1, y1);
      }
      p.Close();
      break;
    case ftMultiDocument: {
      // The step from sheet to sheet, taken from the width in both directions: at a width of 300
      // it is 10, and the front sheet is 20 narrower than the box and starts 20 lower. The two
      // sheets behind are L-shaped strips of what shows of them, so the three contours touch but
      // do not overlap, and a stroke shows no hidden edges.
      const float m = w / 30;
      // Back and middle sheets, then the front sheet with the wave.
      poly({{x1 + 2 * m, y1}, {x2, y1}, {x2, y2 - 2 * m}, {x2 - m, y2 - 2 * m}, {x2 - m, y1 + m}, {x1 + 2 * m, y1 + m}});
      poly({{x1 + m, y1 + m},
            {x2 - m, y1 + m},
            {x2 - m, y2 - m},
            {x2 - 2 * m, y2 - m},
            {x2 - 2 * m, y1 + 2 * m},
            {x1 + m, y1 + 2 * m}});
      if (aPrinter) {
        p.MoveTo(x1, y1 + 2 * m);
        p.LineTo(x2 - 2 * m, y1 + 2 * m);
        p.LineTo(x2 - 2 * m, y2);
        p.CubicTo(x2 - 2 * m - w / 4, y2 - h / 4, x1 + w / 4, y2 + h / 4, x1, y2);
      } else {
        p.MoveTo(x1, y2);
        p.QuadTo(x1 + w / 4, y2 + h / 6, x1 + w / 2, y2);
        p.QuadTo(x2 - w / 4, y2 - h / 6, x2 - 2 * m, y2);
        p.LineTo(x2 - 2 * m, y1 + 2 * m);
        p.LineTo(x1, y1 + 2 * m);
      }
      p.Close();
      break;
    }
    case ftDecision: poly({{x1 + w / 2, y1}, {x2, y1 + h / 2}, {x1 + w / 2, y2}, {x1, y1 + h / 2}}); break;
    // The upper left and lower right corners move in by an eighth of the width, which gives the
    // slanted sides.
    case ftData: poly({{x1 + w / 8, y1}, {x2, y1}, {x2 - w / 8, y2}, {x1, y2}}); break;
    case ftDatabase: {
      // The rims start c inside the box and their control points lie c outside it. With a height
      // of 200, c is 10: the screen curve just touches the box's top and bottom edges, while the
      // cubic with its doubled control point goes 5 beyond them.
      const float c = h / 20;
      if (aPrinter) {
        p.MoveTo(x1, y1 + c);
        p.LineTo(x1, y2 - c);
        p.CubicTo(x1 + w / 2, y2 + c, x1 + w / 2, y2 + c, x2, y2 - c);
        p.LineTo(x2, y1 + c);
        p.CubicTo(x1 + w / 2, y1 - c, x1 + w / 2, y1 - c, x1, y1 + c);
      } else {
        p.MoveTo(x1, y2 - c);
        p.LineTo(x1, y1 + c);
        p.QuadTo(x1 + w / 2, y1 - c, x2, y1 + c);
        p.LineTo(x2, y2 - c);
        p.QuadTo(x1 + w / 2, y2 + c, x1, y2 - c);
      }
      p.Close();
      break;
    }
    case ftManualInput: poly({{x1, y1 + h / 8}, {x2, y1}, {x2, y2}, {x1, y2}}); break;
    case ftManualOperation: poly({{x1, y1}, {x2, y1}, {x2 - w / 8, y2}, {x1 + w / 8, y2}}); break;
    case ftPreparation:
      poly({{x1 + w / 4, y1}, {x2 - w / 4, y1}, {x2, y1 + h / 2}, {x2 - w / 4, y2}, {x1 + w / 4, y2}, {x1, y1 + h / 2}});
      break;
    case ftStart:
      p.MoveTo(x1 + w / 8, y1);
      p.LineTo(x2 - w / 8, y1);
      p.LineTo(x2, y1 + h / 2);
      p.LineTo(x2 - w / 8, y2);
      p.LineTo(x1 + w / 8, y2);
      // Closes the left side with a bulge. The control points lie on the box's edge, so the curve
      // itself stops short of it, by a thirty-second of the width at the middle: 10 in a box 320
      // wide.
      p.CubicTo(x1, y2 - h / 4, x1, y1 + h / 4, x1 + w / 8, y1);
      p.Close();
      break;
    case ftStep:
      // The notch on the left is as deep as the point on the right, an eighth of the width.
      poly({{x1, y1}, {x2 - w / 8, y1}, {x2, y1 + h / 2}, {x2 - w / 8, y2}, {x1, y2}, {x1 + w / 8, y1 + h / 2}});
      break;
    case ftEnd:
      p.MoveTo(x1, y1);
      p.LineTo(x2 - w / 8, y1);
      // The mirror image of the start shape's bulge, on the right side; the left side has a notch
      // instead.
      p.CubicTo(x2, y1 + h / 4, x2, y2 - h / 4, x2 - w / 8, y2);
      p.LineTo(x1, y2);
      p.LineTo(x1 + w / 8, y1 + h / 2);
      p.Close();
      break;
    // A type without a case of its own is drawn as a plain rectangle.
    default: o.Kind = TOutlineKind::okRect; break;
  }
  return o;
}

// The paint's style decides between filling and stroking, so the same call serves both passes. The
// caller sets the paint up first.
void DrawOutline(TKVNCanvas& c, const TFlowOutline& o, const TKVNPaint& aPaint, bool aInnerLines)
{
  switch (o.Kind) {
    case TOutlineKind::okRect: c.DrawRect(o.Box, aPaint); break;
    case TOutlineKind::okRoundRect: c.DrawRoundRect(o.Box, o.Radius, o.Radius, aPaint); break;
    case TOutlineKind::okOval: c.DrawOval(o.Box, aPaint); break;
    case TOutlineKind::okPath: c.DrawPath(o.Path, aPaint); break;
  }
  // The list is empty except for the predefined process. The fill pass leaves the lines out when a
  // stroke pass follows to draw them.
  if (aInnerLines)
    for (const QLineF& l : o.InnerLines)
      c.DrawLine(static_cast<float>(l.x1()), static_cast<float>(l.y1()), static_cast<float>(l.x2()),
                 static_cast<float>(l.y2()), aPaint);
}

// Filling and stroking are separate calls on the printer canvas, and the colours come from its
// Fill and Stroke, which the caller must have set. The inner lines are left to the caller.
void PrintOutline(TKVNCanvas& c, const TFlowOutline& o, bool aFill)
{
  // Plain and rounded rectangles share one call; a radius of 0 keeps the corners square.
  const float r = o.Kind == TOutlineKind::okRoundRect ? o.Radius : 0;
  switch (o.Kind) {
    case TOutlineKind::okRect:
    case TOutlineKind::okRoundRect:
      if (aFill)
        c.FillRect(o.Box, r, r, 1);
      else
        c.DrawRect(o.Box, r, r, 1);
      break;
    case TOutlineKind::okOval:
      if (aFill)
        c.FillEllipse(o.Box, 1);
      else
        c.DrawEllipse(o.Box, 1);
      break;
    case TOutlineKind::okPath:
      if (aFill)
        c.FillPath(o.Path, 1);
      else
        c.DrawPath(o.Path, 1);
      break;
  }
}

// The font measures of the last layout; a table read from a record before
// any layout is drawn with the font measured now.
TZORFontMeasures DrawMeasures(const TZORFontMeasures& aLast, const std::function<bool(TZORFontMeasures&)>& aMeasure)
{
  TZORFontMeasures m = aLast;
  // A line size of 0 marks measures that were never taken. The measuring fills the local copy, so
  // drawing does not change the item's stored measures.
  if (m.LineSize == 0) aMeasure(m);
  return m;
}

// The characters of a line record (txF counts from 1) without line breaks.
QString FlowLineText(const QString& aText, const TZORTxtInf& aLine)
{
  // A line without characters, or with a start before the first one, gives an empty string; below,
  // a txF of 1 becomes offset 0.
  if (aLine.txF < 1 || aLine.txT <= 0) return {};
  return LineText(aText, aLine.txF - 1, aLine.txT);
}

}  // namespace

bool TKVNFlow::MeasureFont(TZORFontMeasures& aMeasures)
{
  std::int32_t asc = 0, des = 0, und = 0, lh = 0;
  double ratio = 1;
  TKVNCalc::FontSettings(fFontName, fFontHeight, fBold, fItalic, asc, des, und, lh, ratio);
  // The values are assigned by position, so their order here must follow the order of the fields
  // in TZORFontMeasures.
  aMeasures = {asc, des, und, lh, ratio};
  return true;
}

// Only the text is handed over, so the width is that of the font TKVNCalc holds at the moment.
// MeasureFont has to select this item's font first.
std::int64_t TKVNFlow::TextWidth(const QString& aText) { return TKVNCalc::CalcTxtSize(aText); }

void TKVNFlow::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  TKVNCanvas& c = *d.kC;
  TKVNPaint& p = d.kP;
  // Normalized because FlowOutline takes width and height as differences: points given right to
  // left would make them negative and turn the curves and insets inside out.
  const QRectF box = QRectF(d.ScreenPoint(GetPoint(1)), d.ScreenPoint(GetPoint(2))).normalized();
  const TFlowOutline outline = FlowOutline(fFlowType, box, false);

  // The paint is d's own and keeps what was set before, so a dash left by an earlier stroke must
  // go before the fill.
  p.ClearPathEffect();
  p.AntiAlias = true;
  if (fFill && BackAlpha() != 0) {
    p.Color = fBackColor;
    p.Style = TKVNPaintStyle::psFill;
    // Without a pen the predefined process's lines go in the back colour.
    DrawOutline(c, outline, p, fPenWidth <= 0);
  }
  if (fPenWidth > 0) {
    d.SetStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType, fState);
    DrawOutline(c, outline, p, true);
  }

  // Drawing does not lay the text out: without line records from a layout the shape stays empty,
  // even when it has text.
  if (fText.isEmpty() || aTxtPoints.empty()) return;
  const TZORFontMeasures m = DrawMeasures(fMeasures, [this](TZORFontMeasures& a) { return MeasureFont(a); });
  TKVNFont font;
  font.Family = fFontName;
  font.Size = static_cast<float>(GetFontHeight() * d.MMyToPto * m.Ratio);
  font.Bold = fBold;
  font.Italic = fItalic;
  c.Save();
  // Line positions count from the inner corner of the paddings, so the origin moves there. The
  // ordered box is used, not the first point, which may be another corner.
  c.Translate(static_cast<float>(box.left()) + d.BasePtoX(GetPaddingX()),
              static_cast<float>(box.top()) + d.BasePtoY(GetPaddingY()));
  // Text is placed by its baseline, while the records give the top of a line. With a top at 30, an
  // ascent of 12 and an underline offset of 2, the glyphs stand at 42 and the underline runs at
  // 44.
  const float ascent = d.DrawValueY(m.Ascent);
  const float under = d.DrawValueY(m.Underline);
  // Plain glyphs: the outline's stroke width must not thicken the text.
  const auto textPaint = [&] {
    p.ClearPathEffect();
    p.Style = TKVNPaintStyle::psFill;
    p.StrokeWidth = 0;
    p.AntiAlias = true;
    p.Color = fFontColor;
  };
  textPaint();
  for (const TZORTxtInf& line : aTxtPoints) {
    const QString text = FlowLineText(fText, line);
    const float x = d.DrawValueX(line.bX), y = d.DrawValueY(line.bY);
    // The underline is stroked by hand over the measured width of the text, using the same paint
    // as the glyphs. That is why textPaint runs again before the text is drawn.
    if (fUnderline && !text.isEmpty()) {
      p.Cap = TKVNCap::cpButt;
      p.StrokeWidth = 1;
      p.Style = TKVNPaintStyle::psStroke;
      c.DrawLine(x, y + ascent + under, x + MeasureText(font, text), y + ascent + under, p);
      textPaint();
    }
    c.DrawSimpleText(text, x, y + ascent, font, p);
  }
  c.Restore();
}

void TKVNFlow::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  TKVNCanvas& c = *d.pC;
  // Ordered like the screen's box, so that a shape whose points were given
  // right to left or bottom to top prints as it shows.
  const QRectF box = QRectF(d.PrinterPointF(GetPoint(1)), d.PrinterPointF(GetPoint(2))).normalized();
  const TFlowOutline outline = FlowOutline(fFlowType, box, true);
  if (fFill) {
    // The canvas keeps its fill between calls, so None is cleared here in case something drawn
    // earlier had switched filling off.
    c.Fill.None = false;
    c.Fill.Color = fBackColor;
    PrintOutline(c, outline, true);
  }
  if (fPenWidth > 0) {
    d.SetPrintStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType);
    PrintOutline(c, outline, false);
    // PrintOutline leaves these out, so they are drawn here with the stroke just set.
    for (const QLineF& l : outline.InnerLines) c.DrawLine(l.p1(), l.p2(), 1);
  }

  if (fText.isEmpty() || aTxtPoints.empty()) return;
  const TZORFontMeasures m = DrawMeasures(fMeasures, [this](TZORFontMeasures& a) { return MeasureFont(a); });
  c.Font.Family = fFontName;
  c.Font.Size = static_cast<float>(MMToFontSize(GetFontHeight()) * m.Ratio);
  c.Font.Bold = fBold;
  c.Font.Italic = fItalic;
  // The font draws the underline itself, so the loop below has none of the hand-drawn line that
  // the screen needs.
  c.Font.Underline = fUnderline;
  c.Font.StrikeOut = false;
  c.Fill.None = false;
  // Glyphs take the fill colour, so this must come after the shape has been filled with the back
  // colour.
  c.Fill.Color = fFontColor;
  c.SaveState();
  const double left = box.left() + d.BasePtoX(GetPaddingX());
  const double top = box.top() + d.BasePtoY(GetPaddingY());
  for (const TZORTxtInf& line : aTxtPoints) {
    // The translation below is measured from the page, not from the line before, so each line
    // starts from a fresh matrix; otherwise the offsets would add up.
    d.ResetMatrix(TZORDrawState::dsPrint);
    // There are 25400 base units to an inch, so a bX of 12700 at 600 dots per inch is 300 pixels.
    // The offset is rounded to whole pixels.
    d.Translate(static_cast<float>(left + num::Round(static_cast<long double>(line.bX) * d.Dpix / 25400.0L)),
                static_cast<float>(top + num::Round(static_cast<long double>(line.bY) * d.Dpiy / 25400.0L)));
    d.ApplyMatrix();
    // The layout has already broken the text, so the rectangle is simply far larger than a line.
    // Leading alignment both ways puts the text at its top left corner, and no ascent is added as
    // on screen.
    c.FillText(QRectF(0, 0, 50000, 10000), FlowLineText(fText, line), false, 1, TKVNTextAlign::taLeading,
               TKVNTextAlign::taLeading);
  }
  c.RestoreState();
}

// ---------------------------------------------------------------- connector

namespace {

// The ends and the arc centre are TZORBase and the link points TZORPto. These helpers convert
// between the two, so that one map function per device serves every point of a route.
QPointF OnScreen(const TKVNDraw& d, const TZORBase& aPoint) { return d.ScreenPoint(TZORPto{aPoint.X, aPoint.Y}); }
QPointF OnPaper(const TKVNDraw& d, const TZORBase& aPoint) { return d.PrinterPointF(TZORPto{aPoint.X, aPoint.Y}); }
TZORBase Base(const TZORPto& aPoint) { return {aPoint.bX, aPoint.bY}; }

// The route as a path: p1, the link points, p2, joined by straight lines, or
// for the rounded kind by five cubic curves taking the fourteen link points
// and p2 three at a time (a missing link point is the zero point).
template <class Map>
TKVNPath RoutePath(const TKVNBaseLink& aLink, const Map& aMap, bool aCubic)
{
  TKVNPath path;
  const QPointF start = aMap(aLink.P1());
  path.MoveTo(static_cast<float>(start.x()), static_cast<float>(start.y()));
  if (aCubic) {
    // The curves take link points 1 to 3, 4 to 6, 7 to 9 and 10 to 12; the last takes 13 and 14
    // and ends at P2. The number of link points is not consulted here.
    for (std::int32_t k = 1; k <= 13; k += 3) {
      const QPointF a = aMap(Base(aLink.GetLinkPoint(k))), b = aMap(Base(aLink.GetLinkPoint(k + 1)));
      const QPointF e = k == 13 ? aMap(aLink.P2()) : aMap(Base(aLink.GetLinkPoint(k + 2)));
      path.CubicTo(static_cast<float>(a.x()), static_cast<float>(a.y()), static_cast<float>(b.x()),
                   static_cast<float>(b.y()), static_cast<float>(e.x()), static_cast<float>(e.y()));
    }
    return path;
  }
  // Without link points the loop is skipped and the path is the straight line from P1 to P2.
  for (std::int32_t k = 1; k <= aLink.NumLinkPoints(); ++k) {
    const QPointF q = aMap(Base(aLink.GetLinkPoint(k)));
    path.LineTo(static_cast<float>(q.x()), static_cast<float>(q.y()));
  }
  const QPointF end = aMap(aLink.P2());
  path.LineTo(static_cast<float>(end.x()), static_cast<float>(end.y()));
  return path;
}

TKVNPath CurvePath(const QPointF& a, const QPointF& ca, const QPointF& cb, const QPointF& b)
{
  TKVNPath path;
  path.MoveTo(static_cast<float>(a.x()), static_cast<float>(a.y()));
  path.CubicTo(static_cast<float>(ca.x()), static_cast<float>(ca.y()), static_cast<float>(cb.x()),
               static_cast<float>(cb.y()), static_cast<float>(b.x()), static_cast<float>(b.y()));
  return path;
}

// The arc's start and sweep are kept in radians and the canvas takes degrees: pi / 2 becomes 90.
constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr std::int16_t kArrowOpening = 8;  // half-angle pi / 8

}  // namespace

void TKVNLink::Draw(TKVNBaseDraw& drw)
{
  using enum TZOLinkType;
  TKVNDraw& d = KvnDraw(drw);
  // ReadEnds comes before anything else is asked of the link, because P1, P2 and all that follows
  // from them rest on the ends it reads.
  if (d.kC == nullptr || !ReadEnds()) return;
  TKVNCanvas& c = *d.kC;
  TKVNPaint& p = d.kP;
  d.SetStroke(fColor, GetPenWidth(), TKVNCap::cpButt, LineType(), fState);
  p.AntiAlias = true;
  const auto map = [&d](const TZORBase& b) { return OnScreen(d, b); };
  const QPointF a = map(P1()), b = map(P2());
  const auto straight = [&] {
    c.DrawLine(static_cast<float>(a.x()), static_cast<float>(a.y()), static_cast<float>(b.x()),
               static_cast<float>(b.y()), p);
  };
  switch (LinkType()) {
    case ltDirLine: straight(); break;
    case ltLeftRightTopBottom:
    case ltTopBottomLeftRight:
    case ltStepLineTwoPto:
    case ltPolyline:
      if (NumLinkPoints() == 0)
        straight();
      else
        c.DrawPath(RoutePath(*this, map, false), p);
      break;
    case ltArc:
      // An arc not fitted yet (three points on one line) joins its ends
      // straight, as its SVG does.
      if (ArcRadius() <= 0) {
        straight();
        break;
      }
      {
        const QPointF centre = map({ArcCenterX(), ArcCenterY()});
        // One radius per axis, since the two resolutions may differ: a radius of 1000 at 0.1 and
        // 0.2 pixels per unit becomes 100 by 200.
        const double rx = static_cast<double>(ArcRadius()) * d.BDpix, ry = static_cast<double>(ArcRadius()) * d.BDpiy;
        c.DrawArc(QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry), static_cast<float>(ArcStart() * kDegrees),
                  static_cast<float>(ArcSweep() * kDegrees), false, p);
      }
      break;
    case ltCurve:
      // Sets the control points for the ends just read; CurveA and CurveB must not be used before
      // it.
      CalcCurvePoints();
      c.DrawPath(CurvePath(a, map(CurveA()), map(CurveB()), b), p);
      break;
    case ltRoundCorner: c.DrawPath(RoutePath(*this, map, true), p); break;
  }

  // Terminators are solid whatever the route's dash.
  p.ClearPathEffect();
  const float half = ZOLab().Settings()->TermSize() * d.MMyToPto / 2;
  for (const bool start : {true, false}) {
    const TZORTermType type = start ? FromType() : ToType();
    if (type == TZORTermType::ttNone) continue;
    bool byAngle = false;
    double angle = 0;
    TZORBase next;
    // Gives the direction either as an angle or as a neighbouring point in base units, and byAngle
    // tells which.
    TermDirection(start, byAngle, angle, next);
    const QPointF tip = start ? a : b;
    // One argument pair carries both forms: the angle in x with an unused y, or the neighbouring
    // point in pixels. DrawLineTerm needs byAngle to tell them apart.
    const QPointF second = byAngle ? QPointF(angle, 0) : map(next);
    DrawLineTerm(d, type, fColor, start ? FromColor() : ToColor(), half, static_cast<float>(tip.x()),
                 static_cast<float>(tip.y()), static_cast<float>(second.x()), static_cast<float>(second.y()),
                 kArrowOpening, byAngle);
  }
}

void TKVNLink::Print(TKVNBaseDraw& drw)
{
  using enum TZOLinkType;
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr || !ReadEnds()) return;
  TKVNCanvas& c = *d.pC;
  // Unlike the screen's stroke this takes no item state, so a selected connector prints with its
  // own line type.
  d.SetPrintStroke(fColor, GetPenWidth(), TKVNCap::cpButt, LineType());
  c.Stroke.Join = TKVNJoin::jnMiter;
  const auto map = [&d](const TZORBase& b) { return OnPaper(d, b); };
  const QPointF a = map(P1()), b = map(P2());
  switch (LinkType()) {
    case ltDirLine: c.DrawLine(a, b, 1); break;
    case ltArc:
      if (ArcRadius() <= 0) {
        c.DrawLine(a, b, 1);
        break;
      }
      // The printer canvas takes the centre and the two radii, where the screen canvas takes the
      // box around the ellipse.
      c.DrawArc(map({ArcCenterX(), ArcCenterY()}),
                QPointF(static_cast<double>(ArcRadius()) * d.BDpix, static_cast<double>(ArcRadius()) * d.BDpiy),
                static_cast<float>(ArcStart() * kDegrees), static_cast<float>(ArcSweep() * kDegrees), 1);
      break;
    case ltCurve:
      CalcCurvePoints();
      c.DrawPath(CurvePath(a, map(CurveA()), map(CurveB()), b), 1);
      break;
    case ltRoundCorner: c.DrawPath(RoutePath(*this, map, true), 1); break;
    case ltLeftRightTopBottom:
    case ltTopBottomLeftRight:
    case ltStepLineTwoPto:
    case ltPolyline: {
      // One line per leg, each starting its own dash.
      QPointF from = a;
      // Two link points give three legs. With none, the line after the loop joins the two ends
      // directly, so no separate case is needed.
      for (std::int32_t k = 1; k <= NumLinkPoints(); ++k) {
        const QPointF to = map(Base(GetLinkPoint(k)));
        c.DrawLine(from, to, 1);
        from = to;
      }
      c.DrawLine(from, b, 1);
      break;
    }
  }

  // Terminators: outlined in the settings' terminator colour, the size they
  // have on screen (half the terminator size about the end), every type.
  const TKVNSettings& settings = *ZOLab().Settings();
  const std::int32_t half = num::Round32(static_cast<long double>(settings.TermSize()) * d.MMyToPto / 2);
  // Set after the route, which is stroked in the item's own colour.
  c.Stroke.Color = settings.TermColor();
  c.Stroke.Join = TKVNJoin::jnMiter;
  for (const bool start : {true, false}) {
    const TZORTermType type = start ? FromType() : ToType();
    if (type == TZORTermType::ttNone) continue;
    c.Fill.None = false;
    c.Fill.Color = start ? FromColor() : ToColor();
    const TZORBase& end = start ? P1() : P2();
    // The direction of the head: the model's arrow rule in base units (square
    // to the item's side for the elbow, step and curve kinds, along the
    // tangent for the arc, from the neighbouring route point otherwise); the
    // middle of its wings lies behind the tip on that direction.
    bool byAngle = false;
    double angle = 0;
    TZORBase next;
    TermDirection(start, byAngle, angle, next);
    std::int64_t x1p = 0, y1p = 0, x2p = 0, y2p = 0;
    // The wing points come back in whole base units. On a head this long the rounding hardly turns
    // the direction; the printed size comes from half, not from this length.
    constexpr std::int32_t kProbe = 100000;
    CalcArrow(TZORPto{end.X, end.Y}, TZORPto{next.X, next.Y}, x1p, y1p, x2p, y2p, kProbe, start ? FromIndex() : ToIndex());
    // The middle of the two wings: (0, 90) and (40, 110) give (20, 100). It is a point rather than
    // an angle, hence the false in the call below.
    const QPointF behind = map({num::Round((static_cast<long double>(x1p) + x2p) / 2),
                                num::Round((static_cast<long double>(y1p) + y2p) / 2)});
    PrintLineTerm(d, type, start ? a : b, behind, half, kArrowOpening, false);
  }
}
