/*
 * Lays out an arrow line's label and draws line, label and terminators on screen and printer.
 * Recalc stores the label's metrics, its separate screen and print anchors, its angle and the gap
 * points 3 and 4; GetExtent, Draw and Print read that state, so it must run again after the label,
 * font or end points change.
 */
#include "render/arrow_line_renderer.h"

#include "foundation/line_text.h"
#include "foundation/numeric.h"
#include "render/calc.h"
#include "render/draw.h"
#include "render/label_text.h"
#include "render/shared_draw.h"

#include <numbers>

namespace {

// Converts the label angle, kept in radians, to the degrees passed to the text drawing: pi / 2
// becomes 90.
constexpr double kDegrees = 180.0 / std::numbers::pi;
// The arrowheads' half-angle is pi / 8.
constexpr std::int16_t kArrowOpen = 8;

}  // namespace

void TKVNArrowLine::Recalc(std::uint8_t aMode)
{
  // Runs first because it settles the shown text tested on the next line. With an empty text, the
  // metrics, anchors and gap points keep their earlier values.
  TKVNBaseArrowLine::Recalc(aMode);
  if (fDText.isEmpty()) return;
  std::int32_t width = 0;
  TKVNCalc::FontSettings(fDText, fFontName, fFontHeight, fBold, fItalic, fAscent, fDescent, width, fRatio);
  fTxtWidth = width;
  const std::int64_t D = DrawScale();
  const TZORPto p1 = GetPoint(1), p2 = GetPoint(2);
  std::int64_t g1x = 0, g1y = 0, g2x = 0, g2y = 0;
  // Font measures are multiplied by the drawing scale to match the base units of the points. The
  // products need 64 bits: 300000 at scale 10000 is 3,000,000,000.
  PlaceLineText(fTextPos, p1.bX, p1.bY, p2.bX, p2.bY, static_cast<std::int64_t>(fFontHeight) * D,
                static_cast<std::int64_t>(fTxtWidth) * D, static_cast<std::int64_t>(fAscent) * D,
                static_cast<std::int64_t>(fDescent) * D, g1x, g1y, g2x, g2y, fTxtX, fTxtY, fPTxtX, fPTxtY,
                fAngleText);
  SetBase(3, g1x, g1y);
  SetBase(4, g2x, g2y);
}

// Widens the limits the caller passes in, where -1 means not set yet. With half a pen of 100, a
// point at X 1000 contributes 900 to 1100.
void TKVNArrowLine::GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY)
{
  const std::int64_t half = fPenWidth / 2;
  const std::int32_t n = SplitsLine() ? 4 : 2;
  for (std::int32_t k = 1; k <= n; ++k) {
    const TZORPto p = GetPoint(k);
    if (aMinX == -1 || p.bX - half < aMinX) aMinX = p.bX - half;
    if (aMinY == -1 || p.bY - half < aMinY) aMinY = p.bY - half;
    if (aMaxX == -1 || p.bX + half > aMaxX) aMaxX = p.bX + half;
    if (aMaxY == -1 || p.bY + half > aMaxY) aMaxY = p.bY + half;
  }
}

void TKVNArrowLine::Draw(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.kC == nullptr) return;
  const double D = static_cast<double>(DrawScale());
  if (!fDText.isEmpty()) {
    // Dividing by 1000 and the scale turns base units into millimetres: 2,000,000 at scale 100 is
    // 20 mm, or 80 pixels at 4 per millimetre, before the offset.
    const float x = static_cast<float>(fTxtX * d.MMyToPto / (1000 * D) + d.DSX);
    const float y = static_cast<float>(fTxtY * d.MMyToPto / (1000 * D) + d.DSY);
    // The width returned by the drawing replaces the one Recalc measured.
    fTxtWidth = DrawLabelText(d, fDText, {fFontName, GetFontHeight(), fRatio, fBold, fItalic, fUnderline, fFontColor},
                              x, y, static_cast<float>(fAngleText * kDegrees));
  }
  d.SetStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType, fState);
  d.kP.AntiAlias = true;
  const auto line = [&](std::int32_t a, std::int32_t b) {
    const QPointF A = d.ScreenPoint(GetPoint(a)), B = d.ScreenPoint(GetPoint(b));
    d.kC->DrawLine(A.x(), A.y(), B.x(), B.y(), d.kP);
  };
  // Point 3 ends the stretch from point 1 and point 4 starts the one to point 2, leaving the
  // label's gap between them.
  if (SplitsLine()) {
    line(1, 3);
    line(4, 2);
  } else {
    line(1, 2);
  }
  // Terminators take their direction from the opposite end point, not from the gap points, hence
  // the swapped arguments in the second call.
  const QPointF a = d.ScreenPoint(GetPoint(1)), b = d.ScreenPoint(GetPoint(2));
  const auto term = [&](TZORTermType aType, TAlphaColor aFill, std::int32_t aSize, const QPointF& aTip,
                        const QPointF& aFrom) {
    // Passes half the size in pixels: 3000 micrometres at 4 pixels per millimetre give 6.
    DrawLineTerm(d, aType, fColor, aFill, aSize / 1000.0f * d.MMyToPto / 2, static_cast<float>(aTip.x()),
                 static_cast<float>(aTip.y()), static_cast<float>(aFrom.x()), static_cast<float>(aFrom.y()),
                 kArrowOpen, false);
  };
  term(fFromType, fFromColor, fSizeFrom, a, b);
  term(fToType, fToColor, fSizeTo, b, a);
}

void TKVNArrowLine::Print(TKVNBaseDraw& drw)
{
  TKVNDraw& d = KvnDraw(drw);
  if (d.pC == nullptr) return;
  TKVNCanvas& c = *d.pC;
  d.SetPrintStroke(fColor, GetPenWidth(), TKVNCap::cpButt, fLineType);
  const auto line = [&](std::int32_t a, std::int32_t b) {
    c.DrawLine(d.PrinterPoint(GetPoint(a)), d.PrinterPoint(GetPoint(b)), 1);
  };
  if (SplitsLine()) {
    line(1, 3);
    line(4, 2);
  } else {
    line(1, 2);
  }
  const QPointF a = d.PrinterPoint(GetPoint(1)), b = d.PrinterPoint(GetPoint(2));
  const auto term = [&](TZORTermType aType, TAlphaColor aFill, std::int32_t aSize, const QPointF& aTip,
                        const QPointF& aFrom) {
    // Leaves before the canvas fill is changed for a terminator that prints nothing.
    if (aType == TZORTermType::ttNone) return;
    c.Fill.Color = aFill;
    c.Fill.None = false;
    PrintLineTerm(d, aType, aTip, aFrom, num::Round32(aSize / 1000.0 * d.MMyToPto / 2), kArrowOpen, false);
  };
  term(fFromType, fFromColor, fSizeFrom, a, b);
  term(fToType, fToColor, fSizeTo, b, a);
  // The label comes last here, so this return skips nothing else.
  if (fDText.isEmpty()) return;
  const double D = static_cast<double>(DrawScale());
  // Uses the print anchor and printer offsets, not the screen ones, with the same unit conversion
  // as Draw.
  const QPointF anchor(fPTxtX * d.MMyToPto / (1000 * D) + d.DX, fPTxtY * d.MMyToPto / (1000 * D) + d.DY);
  PrintLabelText(d, fDText, {fFontName, GetFontHeight(), fRatio, fBold, fItalic, fUnderline, fFontColor}, anchor,
                 static_cast<float>(fAngleText * kDegrees), false);
}
