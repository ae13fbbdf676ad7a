/*
 * Measures and places the text of a dimension, then draws its lines, arc, heads and text on the
 * screen or the printer. Recalc has to run before drawing, because it settles the construction
 * points and stores the text anchors, the text angle and the gap points 9 and 10 that Draw and
 * Print read. Both of these pass their own drawing callbacks to WalkDimStrokes, which keeps the
 * choice of strokes the same on the two targets. Without a style neither draws anything.
 */
#include "render/dimension_renderer.h"

#include "document/base_label.h"
#include "document/dim_style.h"
#include "foundation/draw2d.h"
#include "foundation/line_text.h"
#include "foundation/numeric.h"
#include "render/calc.h"
#include "render/draw.h"
#include "render/label_text.h"
#include "render/shared_draw.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// Text positions that sit within the dimension line and need a gap in it. Callers also ask for a
// text that is not empty, since Recalc places the gap only when there is one.
bool SplitsLine(TZORTextPos aPos)
{
  return aPos == TZORTextPos::tpMiddleRemove || aPos == TZORTextPos::tpHorz || aPos == TZORTextPos::tpVert;
}

// The ratio comes from the item, where Recalc stores it with the measured text; the rest comes
// from the style.
TKVNLabelFont StyleFont(const TKVNDimStyle& aStyle, double aRatio)
{
  return {aStyle.FontName(), aStyle.FontHeight(), aRatio,     aStyle.Bold(),
          aStyle.Italic(),   aStyle.Underline(),  aStyle.FontColor()};
}

// The arc through P5, P7 and P6.
struct TDimArc {
  // Stays false when the three points give no circle, and for kinds other than the angle, which
  // never fill this struct. The other fields count only when it is true.
  bool Valid = false;
  std::int64_t CX = 0, CY = 0, R = 0;
  double Start = 0, Sweep = 0;
  bool ClockWise = false;
};

TDimArc ArcOf(const TKVNBaseItem& aItem)
{
  TDimArc a;
  const TZORPto p5 = aItem.GetPoint(5), p6 = aItem.GetPoint(6), p7 = aItem.GetPoint(7);
  double end = 0;
  // Point 7 is passed in the middle, so the arc runs from point 5 through 7 to point 6. The end
  // angle is dropped because start and sweep describe the arc fully.
  a.Valid = TDraw2D::ArcThreePoints(p5.bX, p5.bY, p7.bX, p7.bY, p6.bX, p6.bY, a.CX, a.CY, a.R, a.Start, end, a.Sweep,
                                    a.ClockWise);
  return a;
}

// The strokes of a dimension by its kind, the same on screen and on paper:
// lines between construction points, heads at points aimed at others, and for
// an angle the arc with a head at each end along its tangent.
template <class Line, class HeadAt, class HeadDir, class Arc>
void WalkDimStrokes(TZODimType aType, const TDimArc& aArc, bool aSplit, Line aLine, HeadAt aHeadAt,
                    HeadDir aHeadDir, Arc aDrawArc, const TZORPto& aP5, const TZORPto& aP6, const TZORPto& aP7)
{
  switch (aType) {
    case TZODimType::dmtAngle: {
      // Without a circle there is no tangent either, so both the arc and its heads are left out.
      if (!aArc.Valid) break;
      aDrawArc();
      // The callback takes point numbers: the tips are points 5 and 6, so k counts on from 5 in
      // step with the loop.
      std::int32_t k = 5;
      for (const TZORPto& tip : {aP5, aP6}) {
        aHeadDir(k++, DimHeadDirection(tip, static_cast<double>(aArc.CX), static_cast<double>(aArc.CY), aP7,
                                       aArc.ClockWise));
      }
      break;
    }
    case TZODimType::dmtRadial1:
    case TZODimType::dmtDiameter1:
      // Two separate lines, 1 to 2 and 3 to 4. The head at 2 is common to both kinds; the diameter
      // adds one at 1, so that it has a head at either end.
      aLine(1, 2);
      aLine(3, 4);
      if (aType == TZODimType::dmtDiameter1) aHeadAt(1, 2);
      aHeadAt(2, 1);
      break;
    case TZODimType::dmtRadial2:
    case TZODimType::dmtDiameter2:
      // Both lines start at point 3, and one head at 2 serves the radius and the diameter alike.
      aLine(3, 2);
      aLine(3, 4);
      aHeadAt(2, 3);
      break;
    default:
      // The gap lies between points 9 and 10. The heads still take their direction from 5 and 6,
      // so splitting the line does not turn them.
      if (aSplit) {
        aLine(5, 9);
        aLine(10, 6);
      } else {
        aLine(5, 6);
      }
      aHeadAt(5, 6);
      aHeadAt(6, 5);
      break;
  }
}

}  // namespace

void TKVNDim::Recalc(std::uint8_t aMode)
{
  if (fCalcBusy) return;
  fCalcBusy = true;
  // The destructor clears the flag on every way out, exceptions included. If it stayed set, every
  // later Recalc would return at once.
  struct TBusy {
    bool& Flag;
    ~TBusy() { Flag = false; }
  } busy{fCalcBusy};
  // The points first: an angle's value is read from its arc.
  ZOLab().AsignDimPosition(*this, false);
  // Mode 3 keeps the shown text as it stands; it is still measured and placed again below.
  if (aMode != 3) TKVNBaseDim::Recalc(aMode);
  const TKVNDimStyle* style = Style();
  if (!fDText.isEmpty() && style != nullptr) {
    std::int32_t asc = 0, des = 0, width = 0;
    TKVNCalc::FontSettings(fDText, style->FontName(), style->GetBaseFontHeight(), style->Bold(), style->Italic(), asc,
                           des, width, fRatio);
    fTxtWidth = width;
    // Item coordinates grow with the drawing scale but text does not, so measured sizes are
    // multiplied by D here and divided by it again when drawn. A width of 4000 at D = 10 takes
    // 40000 item units and still comes out as 4 mm.
    const std::int64_t D = DrawScale();
    const long double W = static_cast<long double>(fTxtWidth) * D;
    const std::int64_t fontH = static_cast<std::int64_t>(style->GetBaseFontHeight()) * D;
    if (DimType() == TZODimType::dmtAngle) {
      const TDimArc arc = ArcOf(*this);
      long double cx = 0, cy = 0, R = 0;
      double m = 0;
      if (arc.Valid) {
        cx = arc.CX, cy = arc.CY, R = arc.R;
        // The text sits at the middle of the sweep: a start of 0 and a sweep of pi / 2 give pi /
        // 4.
        m = arc.Start + arc.Sweep / 2;
      } else {
        // When the points give no circle, point 8 stands in as the centre, and point 7 gives both
        // the radius and the direction of the text.
        const TZORPto p8 = GetPoint(8), p7 = GetPoint(7);
        cx = p8.bX, cy = p8.bY;
        R = num::Round(std::hypot(static_cast<long double>(p7.bX - p8.bX), static_cast<long double>(p7.bY - p8.bY)));
        m = std::atan2(static_cast<double>(p7.bY - p8.bY), static_cast<double>(p7.bX - p8.bX));
      }
      // The distance of the anchor beyond the arc: a font height of 3000, ascent 2400 and descent
      // 600 at D = 1 give 3000 + 1500 = 4500.
      const long double K = fontH + (static_cast<std::int64_t>(asc + des) * D) / 2;
      // q is a quarter turn from m, and the anchor moves back along it by half the text width. For
      // an arc whose middle is straight above the centre, m is -pi / 2 and q is 0, so a text 8000
      // wide starts 4000 left of the centre.
      const double q = m + std::numbers::pi / 2;
      fTxtX = num::ToInt64(cx) + num::Round(std::cos(m) * (R + K)) - num::Round(std::cos(q) * W / 2);
      fTxtY = num::ToInt64(cy) + num::Round(std::sin(m) * (R + K)) - num::Round(std::sin(q) * W / 2);
      fAngleText = 0;
      fPTxtX = fTxtX;
      fPTxtY = fTxtY;
      // An angle has no gap in its arc, so both gap points fall on the text anchor.
      SetBase(9, fTxtX, fTxtY);
      SetBase(10, fTxtX, fTxtY);
    } else {
      const TZORPto p5 = GetPoint(5), p6 = GetPoint(6);
      std::int64_t g1x = 0, g1y = 0, g2x = 0, g2y = 0;
      // Radial and diameter kinds come here too, with their text placed along points 5 and 6.
      // Screen and print get separate anchors from this call.
      PlaceLineText(style->TextPos(), p5.bX, p5.bY, p6.bX, p6.bY, fontH, num::ToInt64(W),
                    static_cast<std::int64_t>(asc) * D, static_cast<std::int64_t>(des) * D, g1x, g1y, g2x, g2y, fTxtX,
                    fTxtY, fPTxtX, fPTxtY, fAngleText);
      SetBase(9, g1x, g1y);
      SetBase(10, g2x, g2y);
    }
  }
  // Runs even without a text or a style, and only after the gap points have their new places.
  CalcBounds();
}

void TKVNDim::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  const TKVNDimStyle* style = Style();
  if (d.kC == nullptr || style == nullptr) return;
  TKVNCanvas& c = *d.kC;
  const double D = static_cast<double>(DrawScale());
  if (!fDText.isEmpty()) {
    // Dividing by 1000 * D turns item units into millimetres: 50000 at D = 2 is 25 mm.
    const float x = static_cast<float>(fTxtX * d.MMyToPto / (1000 * D) + d.DSX);
    const float y = static_cast<float>(fTxtY * d.MMyToPto / (1000 * D) + d.DSY);
    fTxtWidth = DrawLabelText(d, fDText, StyleFont(*style, fRatio), x, y, static_cast<float>(fAngleText * kDegrees));
  }
  const TZORPto p1 = GetPoint(1), p2 = GetPoint(2);
  // Outside the preview, smoothing is used only when the line from point 1 to 2 is slanted; a
  // horizontal or vertical one is drawn without it.
  const bool aa = d.State == TZORDrawState::dsPreview || (p1.bX != p2.bX && p1.bY != p2.bY);
  const auto line = [&](std::int32_t a, std::int32_t b) {
    const QPointF A = d.ScreenPoint(GetPoint(a)), B = d.ScreenPoint(GetPoint(b));
    c.DrawLine(A.x(), A.y(), B.x(), B.y(), d.kP);
  };
  const bool linear = DimType() == TZODimType::dmtHorz || DimType() == TZODimType::dmtVert ||
                      DimType() == TZODimType::dmtAligned;
  // Only these three kinds have extension lines, drawn with a pen of their own before the
  // dimension stroke is set.
  if (linear) {
    d.SetStroke(style->ExtColor(), style->ExtPenWidth(), TKVNCap::cpButt, style->ExtLineType(), fState);
    d.kP.AntiAlias = aa;
    line(3, 7);
    line(4, 8);
  }
  const auto dimStroke = [&] {
    d.SetStroke(style->DimColor(), style->DimPenWidth(), TKVNCap::cpButt, style->DimLineType(), fState);
    d.kP.AntiAlias = aa;
  };
  dimStroke();
  const float half = style->HeadSize() * d.MMyToPto / 2;
  const auto head = [&](const QPointF& aTip, const QPointF& aSecond) {
    DrawLineTerm(d, style->HeadType(), style->HeadColor(), style->FillColor(), half, static_cast<float>(aTip.x()),
                 static_cast<float>(aTip.y()), static_cast<float>(aSecond.x()), static_cast<float>(aSecond.y()),
                 style->ArrowOpen(), false);
    // Head drawing shares the paint d.kP, so the dimension stroke is set again for whatever
    // follows.
    dimStroke();
  };
  const auto headAt = [&](std::int32_t a, std::int32_t b) {
    head(d.ScreenPoint(GetPoint(a)), d.ScreenPoint(GetPoint(b)));
  };
  const TDimArc arc = DimType() == TZODimType::dmtAngle ? ArcOf(*this) : TDimArc{};
  WalkDimStrokes(DimType(), arc, SplitsLine(style->TextPos()) && !fDText.isEmpty(), line, headAt,
                 [&](std::int32_t k, double aDir) {
                   const QPointF tip = d.ScreenPoint(GetPoint(k));
                   // The head wants a second point rather than an angle, so one is made a head
                   // size away from the tip. For a direction of 0 and 2 mm at 300 dpi it lies 23.6
                   // pixels to the right.
                   const double len = style->HeadSize() * d.MMyToPto;
                   head(tip, tip + QPointF(len * std::cos(aDir), len * std::sin(aDir)));
                 },
                 [&] {
                   const QRectF oval(
                       QPointF(d.GetDrawX(arc.CX - arc.R) + d.DSX, d.GetDrawY(arc.CY - arc.R) + d.DSY),
                       QPointF(d.GetDrawX(arc.CX + arc.R) + d.DSX, d.GetDrawY(arc.CY + arc.R) + d.DSY));
                   c.DrawArc(oval, static_cast<float>(arc.Start * kDegrees),
                             static_cast<float>(arc.Sweep * kDegrees), false, d.kP);
                 },
                 GetPoint(5), GetPoint(6), GetPoint(7));
}

void TKVNDim::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  const TKVNDimStyle* style = Style();
  if (d.pC == nullptr || style == nullptr) return;
  TKVNCanvas& c = *d.pC;
  const auto line = [&](std::int32_t a, std::int32_t b) {
    c.DrawLine(d.PrinterPoint(GetPoint(a)), d.PrinterPoint(GetPoint(b)), 1);
  };
  const bool linear = DimType() == TZODimType::dmtHorz || DimType() == TZODimType::dmtVert ||
                      DimType() == TZODimType::dmtAligned;
  if (linear) {
    d.SetPrintStroke(style->ExtColor(), style->ExtPenWidth(), TKVNCap::cpButt, style->ExtLineType());
    line(3, 7);
    line(4, 8);
  }
  const auto dimStroke = [&] {
    d.SetPrintStroke(style->DimColor(), style->DimPenWidth(), TKVNCap::cpButt, style->DimLineType());
  };
  dimStroke();
  // A 2.5 mm head at 300 dpi gives 14.76, printed as 15 pixels.
  const std::int32_t half = num::Round32(style->HeadSize() * d.MMyToPto / 2);
  const auto head = [&](const QPointF& aTip, const QPointF& aSecond) {
    // The printed head takes its colours from the canvas brushes, not from arguments as on screen.
    // The dimStroke call afterwards brings back the stroke colour of the dimension line.
    c.Stroke.Color = style->HeadColor();
    c.Fill.Color = style->FillColor();
    c.Fill.None = false;
    PrintLineTerm(d, style->HeadType(), aTip, aSecond, half, style->ArrowOpen(), false);
    dimStroke();
  };
  const auto headAt = [&](std::int32_t a, std::int32_t b) {
    head(d.PrinterPoint(GetPoint(a)), d.PrinterPoint(GetPoint(b)));
  };
  const TDimArc arc = DimType() == TZODimType::dmtAngle ? ArcOf(*this) : TDimArc{};
  WalkDimStrokes(DimType(), arc, SplitsLine(style->TextPos()) && !fDText.isEmpty(), line, headAt,
                 [&](std::int32_t k, double aDir) {
                   const QPointF tip = d.PrinterPoint(GetPoint(k));
                   const double len = style->HeadSize() * d.MMyToPto;
                   head(tip, tip + QPointF(len * std::cos(aDir), len * std::sin(aDir)));
                 },
                 [&] {
                   c.DrawArc(QPointF(d.GetDrawX(arc.CX) + d.DX, d.GetDrawY(arc.CY) + d.DY),
                             QPointF(d.GetDrawX(arc.R), d.GetDrawY(arc.R)), static_cast<float>(arc.Start * kDegrees),
                             static_cast<float>(arc.Sweep * kDegrees), 1);
                 },
                 GetPoint(5), GetPoint(6), GetPoint(7));
  if (fDText.isEmpty()) return;
  const double D = static_cast<double>(DrawScale());
  // Uses the print anchor that Recalc stored, which for kinds other than the angle is worked out
  // separately from the screen anchor.
  const QPointF anchor(fPTxtX * d.MMyToPto / (1000 * D) + d.DX, fPTxtY * d.MMyToPto / (1000 * D) + d.DY);
  PrintLabelText(d, fDText, StyleFont(*style, fRatio), anchor, static_cast<float>(fAngleText * kDegrees), true);
}
