/*
 * Holds the behaviour of a dimension in the document: it turns stored construction points, a style
 * and an optional entered text into a shown text, hit and snap answers, move limits, saved records
 * and SVG. A setter or a bounds change asks for a recalculation through NotifyRecalc, and Recalc
 * then builds the shown text that WriteSVG prints. Reading stores just the style's ID, so
 * BindDocumentEntries must run afterwards to turn it into a style and lay the item out. Most
 * methods branch on the dimension kind, because the same point number means something different
 * for linear, radial and angular dimensions. The free functions at the top supply the angle
 * arithmetic shared by measuring and drawing.
 */
#include "items/geometry/dimension.h"

#include "document/base_label.h"
#include "document/crossings.h"
#include "document/dim_style.h"
#include "document/grip_writer.h"
#include "document/kind_geometry.h"
#include "document/measure.h"
#include "document/prop_edit.h"
#include "foundation/binary_stream.h"
#include "foundation/draw2d.h"
#include "foundation/edge_clamp.h"
#include "foundation/format.h"
#include "foundation/json_utils.h"
#include "foundation/numeric.h"
#include "foundation/ordinals.h"
#include "foundation/svg_writer.h"
#include "foundation/units.h"
#include "items/geometry/item_helpers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Tests a square of half-width aGap around the point, edges included, not a circle: with a gap of
// 5, a cursor 5 off in both X and Y still counts.
bool Near(const TZORPto& aPoint, std::int32_t aGap, std::int64_t X, std::int64_t Y)
{
  return aPoint.bX - aGap <= X && X <= aPoint.bX + aGap && aPoint.bY - aGap <= Y && Y <= aPoint.bY + aGap;
}

// Fills the caller's reference and returns true, so a snap test can be written as Near(...) &&
// Found(...) and leaves aRef untouched on a miss.
bool Found(const TZORPto& aPoint, TZORRef& aRef)
{
  aRef.bX = aPoint.bX;
  aRef.bY = aPoint.bY;
  aRef.FindRef(TZORefType::rtyRect);
  return true;
}

// Distance from C to the segment A-B: the foot of the projection, clamped to
// the segment and rounded to a base unit.
std::int64_t SegmentDistance(const TZORPto& A, const TZORPto& B, std::int64_t X, std::int64_t Y)
{
  const long double vx = static_cast<long double>(B.bX - A.bX), vy = static_cast<long double>(B.bY - A.bY);
  const long double len2 = vx * vx + vy * vy;
  // Both ends coincide, so the projection below would divide by zero; the distance to that one
  // point is the answer.
  if (len2 == 0) return TDraw2D::Distance(A.bX, A.bY, X, Y);
  // Position of the foot along A-B, 0 at A and 1 at B. For A (0,0), B (10,0) and the cursor
  // (13,4), t is 1.3, is clamped to 1, and the distance is taken from (10,0), giving 5.
  long double t = ((X - A.bX) * vx + (Y - A.bY) * vy) / len2;
  t = std::clamp<long double>(t, 0, 1);
  const std::int64_t fx = A.bX + num::Round(t * vx), fy = A.bY + num::Round(t * vy);
  return TDraw2D::Distance(fx, fy, X, Y);
}

double Angle(double aCX, double aCY, const TZORPto& P)
{
  return TDraw2D::NormalizeAngle(std::atan2(static_cast<double>(P.bY) - aCY, static_cast<double>(P.bX) - aCX));
}

// Adds a single turn, which is enough because callers pass the difference of two normalised
// angles, and that lies less than a full turn from zero.
double Positive(double a) { return a < 0 ? a + kTwoPi : a; }

// Text positions for which the dimension line is drawn in two pieces, leaving a gap for the text.
bool SplitsLine(TZORTextPos aPos)
{
  return aPos == TZORTextPos::tpMiddleRemove || aPos == TZORTextPos::tpHorz || aPos == TZORTextPos::tpVert;
}

}  // namespace

// The plain difference can go the long way round: 350 and 10 degrees may differ by 340, which is
// folded to 20. Both inputs are normalised first, so directions such as t + pi/2 that run past a
// half turn can be passed as they are.
double DimAngleDistance(double a, double b)
{
  double d = std::abs(TDraw2D::NormalizeAngle(b) - TDraw2D::NormalizeAngle(a));
  if (d > kPi) d = kTwoPi - d;
  return d;
}

// Both tangents at P are perpendicular to the radius, and the chord towards aToward picks between
// them. With the centre at (0,0), P at (10,0) and aToward at (7,7), the chord points at about 113
// degrees, which is 23 from the tangent at 90 and 157 from the one at -90, so 90 degrees is
// returned.
double DimHeadDirection(const TZORPto& P, double aCX, double aCY, const TZORPto& aToward, bool aClockWise)
{
  const double t = std::atan2(static_cast<double>(P.bY) - aCY, static_cast<double>(P.bX) - aCX);
  const double q = t + kPi / 2, r = t - kPi / 2;
  const double u = std::atan2(static_cast<double>(aToward.bY - P.bY), static_cast<double>(aToward.bX - P.bX));
  const double dq = DimAngleDistance(u, q), dr = DimAngleDistance(u, r);
  if (dq < dr) return q;
  if (dq > dr) return r;
  return aClockWise ? r : q;
}

// The crossing of the lines P1-P2 and P3-P4 of an angular dimension,
// unrounded; false for parallel or degenerate lines.
bool DimLinesCrossing(const TKVNBaseItem& aDim, long double& aX, long double& aY)
{
  const TZORPto p1 = aDim.GetPoint(1), p2 = aDim.GetPoint(2), p3 = aDim.GetPoint(3), p4 = aDim.GetPoint(4);
  const long double ax = p2.bX - p1.bX, ay = p2.bY - p1.bY, bx = p4.bX - p3.bX, by = p4.bY - p3.bY;
  const long double d = ax * by - ay * bx;
  // The cross product of the two directions is zero when the lines are parallel or when one of
  // them has no length. The outputs are left unset then, so a caller must test the result before
  // using them.
  if (d == 0) return false;
  // Solves P1 + t * (P2 - P1) for the point on the second line. For P1 (0,0), P2 (10,0), P3
  // (5,-5), P4 (5,5), d is 100 and t is 50 / 100, so the crossing is (5,0). t may lie outside
  // 0..1, as the lines are treated as endless.
  const long double t = ((p3.bX - p1.bX) * by - (p3.bY - p1.bY) * bx) / d;
  aX = p1.bX + t * ax;
  aY = p1.bY + t * ay;
  return true;
}

// The middle point P7 is passed second to ArcThreePoints, before the end P6. The fallback centre
// is loaded first and is replaced only when a circle through the three points is found.
double DimArcAngle(const TZORPto& P5, const TZORPto& P6, const TZORPto& P7, const TZORPto& aFallback)
{
  std::int64_t cx = 0, cy = 0, r = 0;
  double s = 0, e = 0, w = 0;
  bool cw = false;
  double fx = static_cast<double>(aFallback.bX), fy = static_cast<double>(aFallback.bY);
  if (TDraw2D::ArcThreePoints(P5.bX, P5.bY, P7.bX, P7.bY, P6.bX, P6.bY, cx, cy, r, s, e, w, cw)) {
    fx = static_cast<double>(cx);
    fy = static_cast<double>(cy);
  }
  const double a5 = Angle(fx, fy, P5), a6 = Angle(fx, fy, P6), a7 = Angle(fx, fy, P7);
  // Going from P5 in the direction of growing angle, meeting P7 no later than P6 means the arc
  // runs that way; otherwise it runs the other way. With P5 at 10 and P6 at 100 degrees, P7 at 50
  // gives 90, while P7 at 200 gives 10 - 100 = -90, raised by a full turn to 270.
  double value = Positive(a7 - a5) <= Positive(a6 - a5) ? a6 - a5 : a5 - a6;
  if (value < 0) value += kTwoPi;
  return value;
}

TKVNBaseDim::TKVNBaseDim(TKVNBaseLabel& aOwner, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itDim, aPreview)
{
  Init(TZODimType::dmtHorz);
}

TKVNBaseDim::TKVNBaseDim(TKVNBaseLabel& aOwner, TZODimType aType, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itDim, aPreview)
{
  Init(aType);
}

TKVNBaseDim::TKVNBaseDim(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, TZODimType aType, bool aPreview)
    : TKVNBaseItem(aOwner, TZORItemType::itDim, aLayer, aPreview)
{
  Init(aType);
}

// Shared by the three constructors. A new item points at the style that is active at that moment;
// reading a record later replaces the kind, and binding replaces the style.
void TKVNBaseDim::Init(TZODimType aType)
{
  fDimType = aType;
  fDimStyle = ZOLab().ActiveDimStyle();
}

// Style numbers count from 1 here, so 1 asks for the first style. The result can still be null,
// which WriteSVG, Recalc and the record writers check for.
TKVNDimStyle* TKVNBaseDim::Style() const
{
  return fDimStyle != nullptr ? fDimStyle : ZOLab().GetDimStyle(1);
}

void TKVNBaseDim::SetText(const QString& aValue)
{
  if (aValue == fText) return;
  fText = aValue;
  // While the value is measured, Recalc ignores fText, so nothing shown changes. The text is kept
  // all the same and appears once SetTextMeasure(false) triggers its own recalculation.
  if (!fTextMeasure) NotifyRecalc();
}

void TKVNBaseDim::SetTextMeasure(bool aValue)
{
  if (aValue == fTextMeasure) return;
  fTextMeasure = aValue;
  NotifyRecalc();
}

void TKVNBaseDim::SetDimStyle(TKVNDimStyle* aValue)
{
  if (aValue == fDimStyle) return;
  fDimStyle = aValue;
  // Clearing the style leaves the old ID in place, so the item still knows which style it was read
  // with and can be bound to it again.
  if (aValue != nullptr) fIdDim = aValue->ID();
  NotifyRecalc();
}

// Works on the dimension line alone; extension lines, leaders and the text do not react. The arc
// of an angle is replaced by two straight chords, so the tested zone lies slightly inside the
// curve.
bool TKVNBaseDim::HitTest(std::int32_t aGap, bool, std::int64_t X, std::int64_t Y)
{
  const TZORPto p5 = GetPoint(5), p6 = GetPoint(6);
  if (fDimType == TZODimType::dmtAngle) {
    const TZORPto p7 = GetPoint(7);
    return SegmentDistance(p5, p7, X, Y) <= aGap || SegmentDistance(p7, p6, X, Y) <= aGap;
  }
  return SegmentDistance(p5, p6, X, Y) <= aGap;
}

bool TKVNBaseDim::SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef)
{
  const TZORPto p5 = GetPoint(5), p6 = GetPoint(6);
  switch (aSnap) {
    case TZORSnap::snEnd:
      if (Near(p5, aGap, X, Y)) return Found(p5, aRef);
      return Near(p6, aGap, X, Y) && Found(p6, aRef);
    case TZORSnap::snMiddle: {
      // Integer division drops a half unit towards P5: from 0 to 5 the middle is 2, from 5 to 0 it
      // is 3.
      const TZORPto m{p5.bX + (p6.bX - p5.bX) / 2, p5.bY + (p6.bY - p5.bY) / 2};
      return Near(m, aGap, X, Y) && Found(m, aRef);
    }
    default: return false;
  }
}

TJSONValue TKVNBaseDim::WriteJson()
{
  TJSONValue j = TKVNBaseItem::WriteJson();
  const TKVNDimStyle* style = Style();
  // Saves the ID of the style the item is drawn in, not the remembered one. A dimension that fell
  // back to the document's first style is therefore stored with that style's ID; fIdDim is used
  // only when the document has no style.
  j["IdDimStyle"] = style != nullptr ? style->ID() : fIdDim;
  j["DimType"] = Ord(fDimType);
  j["DimExt"] = fDimExt;
  j["TextMeasure"] = fTextMeasure;
  j["Text"] = fText.toStdString();
  j["TextAngle"] = num::RoundTo(fAngleText, 3);
  return j;
}

// Widens the caller's running extent instead of starting a new one. A bound of -1 counts as not
// set yet and takes the value of the next point.
void TKVNBaseDim::GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY)
{
  const auto take = [&](const TZORPto& P) {
    if (aMinX == -1 || P.bX < aMinX) aMinX = P.bX;
    if (aMaxX == -1 || P.bX > aMaxX) aMaxX = P.bX;
    if (aMinY == -1 || P.bY < aMinY) aMinY = P.bY;
    if (aMaxY == -1 || P.bY > aMaxY) aMaxY = P.bY;
  };
  if (fDimType == TZODimType::dmtAngle) {
    take(GetPoint(5));
    take(GetPoint(6));
    take(GetPoint(7));
  }
  take(GetPoint(7));
  take(GetPoint(8));
}

void TKVNBaseDim::ReadJson(std::int32_t aVersion, const TJSONValue& aJson)
{
  TKVNBaseItem::ReadJson(aVersion, aJson);
  fIdDim = static_cast<std::int16_t>(TJSONUtils::GetInt(aJson, "IdDimStyle"));
  fDimType = JsonOrdinal(aJson, "DimType", TZODimType::dmtAngle);
  fDimExt = TJSONUtils::GetBool(aJson, "DimExt");
  fTextMeasure = TJSONUtils::GetBool(aJson, "TextMeasure");
  fText = TJSONUtils::GetString(aJson, "Text");
  // The entered text stands in as the shown text until a recalculation replaces it with the
  // measured value.
  fDText = fText;
  fAngleText = static_cast<float>(TJSONUtils::GetFloat(aJson, "TextAngle"));
  CalcBounds();
}

// Draws the lines and heads for the kind first, then one text element for the shown text.
// Coordinates go from base units to millimetres and then through SvgCoord with the export type and
// factor. Without a style there are no colours, widths or fonts to use, so nothing is written.
void TKVNBaseDim::WriteSVG(QStringList& svg, QStringList&, TZORExportSVG ExportType, float Factor, bool attrID)
{
  const TKVNDimStyle* style = Style();
  if (style == nullptr) return;
  QString id;
  SvgIdAttribute(attrID, id);
  const auto coord = [&](float aValue) { return SvgCoord(ExportType, aValue, Factor); };
  const auto mmX = [this](const TZORPto& P) { return BaseToMM(P.bX); };
  const auto mmY = [this](const TZORPto& P) { return BaseToMM(P.bY); };
  const QString dimStroke =
      geoitem::SvgStrokeAttributes(style->DimColor(), style->DimPenWidth(), style->DimLineType());
  const QString extStroke =
      geoitem::SvgStrokeAttributes(style->ExtColor(), style->ExtPenWidth(), style->ExtLineType());
  const auto line = [&](const TZORPto& A, const TZORPto& B, bool aWithID, const QString& aStroke) {
    svg << QStringLiteral("<line") + (aWithID ? id : QString()) + QStringLiteral(" x1=\"") + coord(mmX(A)) +
               QStringLiteral("\" y1=\"") + coord(mmY(A)) + QStringLiteral("\" x2=\"") + coord(mmX(B)) +
               QStringLiteral("\" y2=\"") + coord(mmY(B)) + QStringLiteral("\" ") + aStroke + QStringLiteral("/>");
  };
  // Takes the position of the head and a second point that gives its direction. An empty result
  // from SvgTerminator adds no entry to the list.
  const auto head = [&](float aX, float aY, float aDirX, float aDirY) {
    const QString h = SvgTerminator(style->HeadType(), ExportType, style->HeadColor(), aX, aY, aDirX, aDirY,
                                    GetPenWidth(), Factor, style->HeadSize(), style->FillColor(), style->ArrowOpen(),
                                    false);
    if (!h.isEmpty()) svg << h;
  };
  const auto headAt = [&](const TZORPto& P, const TZORPto& Dir) { head(mmX(P), mmY(P), mmX(Dir), mmY(Dir)); };
  const TZORPto p1 = GetPoint(1), p2 = GetPoint(2), p3 = GetPoint(3), p4 = GetPoint(4), p5 = GetPoint(5),
                p6 = GetPoint(6), p7 = GetPoint(7), p8 = GetPoint(8), p9 = GetPoint(9), p10 = GetPoint(10);
  switch (fDimType) {
    case TZODimType::dmtAngle: {
      std::int64_t cx = 0, cy = 0, r = 0;
      double s = 0, e = 0, w = 0;
      bool cw = false;
      // Without a circle through the three points there is no radius to draw with, so the arc and
      // its heads are left out; the break still leads on to the text below.
      if (!TDraw2D::ArcThreePoints(p5.bX, p5.bY, p7.bX, p7.bY, p6.bX, p6.bY, cx, cy, r, s, e, w, cw)) break;
      const QString radius = coord(BaseToMM(r));
      // SVG offers two arcs between the same ends, and this flag picks the longer one: a sweep of
      // 270 degrees sets it to 1, one of 90 degrees to 0.
      const bool large = std::abs(w) > kPi;
      svg << QStringLiteral("<path") + id + QStringLiteral(" d=\"M ") + coord(mmX(p5)) + QLatin1Char(',') +
                 coord(mmY(p5)) + QStringLiteral(" A ") + radius + QLatin1Char(',') + radius + QStringLiteral(" 0 ") +
                 (large ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char(',') +
                 (cw ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char(' ') + coord(mmX(p6)) + QLatin1Char(',') +
                 coord(mmY(p6)) + QStringLiteral("\" ") + SvgStroke(style->DimColor()) +
                 QStringLiteral(" fill=\"none\" stroke-width=\"") +
                 SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed, style->DimPenWidth(), 1) +
                 QLatin1Char('"') + SvgDashArray(style->DimLineType()) + QStringLiteral("/>");
      for (const TZORPto& P : {p5, p6}) {
        const double dir = DimHeadDirection(P, static_cast<double>(cx), static_cast<double>(cy), p7, cw);
        const float x = mmX(P), y = mmY(P);
        // The head needs a second point rather than an angle, so one is placed a head size away
        // from the arc's end along the tangent.
        head(x, y, x + style->HeadSize() * static_cast<float>(std::cos(dir)),
             y + style->HeadSize() * static_cast<float>(std::sin(dir)));
      }
      break;
    }
    case TZODimType::dmtRadial1:
    case TZODimType::dmtDiameter1:
      line(p1, p2, true, dimStroke);
      line(p3, p4, false, dimStroke);
      // A radius carries a head just at P2, on the circle; a diameter has one at both ends, each
      // pointing along the line to the other.
      if (fDimType == TZODimType::dmtDiameter1) headAt(p1, p2);
      headAt(p2, p1);
      break;
    case TZODimType::dmtRadial2:
    case TZODimType::dmtDiameter2:
      line(p3, p2, true, dimStroke);
      line(p3, p4, false, dimStroke);
      headAt(p2, p3);
      break;
    default:
      line(p3, p7, true, extStroke);
      line(p4, p8, true, extStroke);
      // The gap between P9 and P10 makes sense only with a text to fill it, so an empty text gets
      // the unbroken line.
      if (SplitsLine(style->TextPos()) && !fDText.isEmpty()) {
        line(p5, p9, false, dimStroke);
        line(p10, p6, false, dimStroke);
      } else {
        line(p5, p6, true, dimStroke);
      }
      headAt(p5, p6);
      headAt(p6, p5);
      break;
  }
  if (fDText.isEmpty()) return;
  const float size = style->FontHeight() * static_cast<float>(fRatio);
  QString anchor = QStringLiteral(" text-anchor=\"middle\" alignment-baseline=\"central\" ");
  QString rotation;
  float x = 0, y = 0;
  switch (fDimType) {
    case TZODimType::dmtAngle:
      // An angle's text uses the position stored by the renderer's layout, so it depends on that
      // layout having run; the other kinds derive theirs from the points.
      x = BaseToMM(fTxtX);
      y = BaseToMM(fTxtY);
      break;
    case TZODimType::dmtRadial1:
    case TZODimType::dmtDiameter1: {
      const float x1 = mmX(p1), y1 = mmY(p1), x2 = mmX(p2), y2 = mmY(p2);
      float a = std::atan2(y2 - y1, x2 - x1);
      // Turns a direction that points left by half a turn so the text is not upside down: 170
      // degrees becomes 350, which reads as a slight tilt of -10.
      if (std::abs(a) > kPi / 2) a += static_cast<float>(kPi);
      const float mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
      x = mx - size / 2 * std::sin(a);
      y = my + size / 2 * std::cos(a);
      rotation = QStringLiteral(" transform=\"rotate(") + SvgDegrees(a) + QLatin1Char(' ') + coord(mx) +
                 QLatin1Char(' ') + coord(my) + QStringLiteral(")\"");
      break;
    }
    case TZODimType::dmtRadial2:
    case TZODimType::dmtDiameter2:
      // The text is centred over the landing P3-P4, with its lower edge on the height of P3.
      x = (mmX(p3) + mmX(p4)) / 2;
      y = mmY(p3);
      anchor = QStringLiteral(" text-anchor=\"middle\" alignment-baseline=\"text-after-edge\" ");
      break;
    default: {
      x = (mmX(p5) + mmX(p6)) / 2;
      y = (mmY(p5) + mmY(p6)) / 2;
      anchor = QStringLiteral(" text-anchor=\"middle\" ");
      switch (style->TextPos()) {
        // The baseline decides the side of the line: anchoring the lower edge of the text at the
        // middle point puts the text above, anchoring the upper edge puts it below. The rotation
        // that follows turns about the same point, so the text stays on its side of a slanted
        // line.
        case TZORTextPos::tpAbove: anchor += QStringLiteral("alignment-baseline=\"text-after-edge\" "); break;
        case TZORTextPos::tpBelow: anchor += QStringLiteral("alignment-baseline=\"text-before-edge\" "); break;
        default: anchor += QStringLiteral("alignment-baseline=\"central\" "); break;
      }
      rotation = QStringLiteral(" transform=\"rotate(") + SvgDegrees(fAngleText) + QLatin1Char(' ') + coord(x) +
                 QLatin1Char(' ') + coord(y) + QStringLiteral(")\"");
      break;
    }
  }
  // The font name and the text are escaped because they may hold characters such as & or <, which
  // would break the XML. xml:space keeps repeated blanks in the text from being collapsed.
  svg << QStringLiteral("<text x=\"") + coord(x) + QStringLiteral("\" y=\"") + coord(y) +
             QStringLiteral("\" font-family=\"") + XmlEscape(style->FontName()) +
             SvgFontStyle(style->Bold(), style->Italic(), false) + QStringLiteral("\" font-size=\"") + coord(size) +
             QStringLiteral("\" ") + SvgFill(style->FontColor(), true) + QStringLiteral(" xml:space=\"preserve\" ") +
             anchor + rotation + QLatin1Char('>') + XmlEscape(fDText) + QStringLiteral("</text>");
}

// A row already present in jA is not added again. The text row carries the entered text, not the
// measured one that is shown.
void TKVNBaseDim::JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                                TJSONValue& jA)
{
  TKVNBaseItem::JsonInspector(aPropsBase, aProps, jA);
  if (aProps.Contains(TZORInsType::iyDimStyle) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyDimStyle)))
    TJSONUtils::AddPropDimStyle(jA, ZOLab().DimIdx(Style()));
  if (aProps.Contains(TZORInsType::iyDim) && TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyDim)))
    TJSONUtils::AddPropDim(jA, fText, fTextMeasure);
}

void TKVNBaseDim::CalcBounds()
{
  // During a document read the style may not be bound yet, so bounds and layout wait;
  // BindDocumentEntries calls this method again afterwards.
  if (ZOLab().States().Contains(TKorvaneState::lsReading)) return;
  TKVNBaseItem::CalcBounds();
  // The renderer's layout sets fCalcBusy while it runs. Without this test, a bounds computation
  // made by the layout would ask for yet another layout.
  if (!fCalcBusy) NotifyRecalc();
}

// The order and widths of the fields are the file format and must match ReadData. The item type
// comes before the base part and is not read back by ReadData itself.
void TKVNBaseDim::WriteData(TZORBinaryWriter& bW)
{
  bW.WriteInt32(Ord(TZORItemType::itDim));
  TKVNBaseItem::WriteData(bW);
  const TKVNDimStyle* style = Style();
  bW.WriteInt16(style != nullptr ? style->ID() : fIdDim);
  bW.WriteInt16(Ord(fDimType));
  bW.WriteBoolean(fDimExt);
  bW.WriteBoolean(fTextMeasure);
  bW.WriteString(fText);
  bW.WriteSingle(fAngleText);
}

void TKVNBaseDim::ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType)
{
  TKVNBaseItem::ReadData(aVersion, bR, aReadType);
  fIdDim = bR.ReadInt16();
  // The kind is kept in the low byte of its 16 bits.
  fDimType = CheckedOrdinal(bR, bR.ReadInt16() & 0xFF, TZODimType::dmtAngle, "dimension type");
  fDimExt = bR.ReadBoolean();
  fTextMeasure = bR.ReadBoolean();
  fText = bR.ReadString();
  fAngleText = bR.ReadSingle();
  fDText = fText;
  CalcBounds();
}

// Runs the step past each point in turn, handing on what the previous point left of it, so the
// tightest point decides. On a label 100 wide, points at 90 and 95 cut a step of 20 to 10 and then
// to 5. Points 9 and 10 are skipped: they are the ends of the text gap within the line P5-P6.
void TKVNBaseDim::ClampMove(std::int64_t& dX, std::int64_t& dY, long double aWidth, long double aHeight,
                            bool aUnits) const
{
  const std::int32_t n = std::min<std::int32_t>(NumPoints(), 8);
  long double dx = dX, dy = dY;
  for (std::int32_t k = 1; k <= n; ++k) {
    const TZORPto p = GetPoint(k);
    const long double x = aUnits ? GetPointX(k) : static_cast<long double>(p.bX);
    const long double y = aUnits ? GetPointY(k) : static_cast<long double>(p.bY);
    edge::HoldStep(x, aWidth, dx);
    edge::HoldStep(y, aHeight, dy);
  }
  // The cast drops the fraction towards zero, so converting back never lengthens the step.
  dX = static_cast<std::int64_t>(dx);
  dY = static_cast<std::int64_t>(dy);
}

// The same walk as ClampMove, but in document units and directly on the caller's floats, so no
// fraction is dropped.
void TKVNBaseDim::CheckMove(float& dX, float& dY)
{
  const TKVNMeasure& m = *ZOLab().Measure();
  const std::int32_t n = std::min<std::int32_t>(NumPoints(), 8);
  for (std::int32_t k = 1; k <= n; ++k) {
    edge::HoldStep(GetPointX(k), m.WidthUnits(), dX);
    edge::HoldStep(GetPointY(k), m.HeightUnits(), dY);
  }
}

void TKVNBaseDim::CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt)
{
  ClampMove(dX, dY, static_cast<long double>(LabelWidth()), static_cast<long double>(LabelHeight()), false);
}

double TKVNBaseDim::MeasuredValue() const
{
  if (fDimType == TZODimType::dmtAngle) {
    // The arc's centre is the crossing of the two lines; the circle through
    // the rounded arc points would carry their rounding into the value.
    long double cx = 0, cy = 0;
    if (DimLinesCrossing(*this, cx, cy)) {
      const double x = static_cast<double>(cx), y = static_cast<double>(cy);
      const double a5 = ::Angle(x, y, GetPoint(5)), a6 = ::Angle(x, y, GetPoint(6)), a7 = ::Angle(x, y, GetPoint(7));
      // Chooses the way round that passes P7, as DimArcAngle does, but around the exact crossing
      // of the lines.
      double value = Positive(a7 - a5) <= Positive(a6 - a5) ? a6 - a5 : a5 - a6;
      if (value < 0) value += kTwoPi;
      return value * 180.0 / kPi;
    }
    // Parallel lines have no crossing, so the centre comes from the circle through the arc points,
    // or from the picked point P8 if these give none.
    return DimArcAngle(GetPoint(5), GetPoint(6), GetPoint(7), GetPoint(8)) * 180.0 / kPi;
  }
  const TZORPto p1 = GetPoint(1), p2 = GetPoint(2);
  std::int64_t d = TDraw2D::Distance(p1.bX, p1.bY, p2.bX, p2.bY);
  // In this form P1 is the centre, so the distance is a radius: 250 becomes 500. The first
  // diameter form already measures right across the circle and is not doubled.
  if (fDimType == TZODimType::dmtDiameter2) d = 2 * d;
  return BaseToUnitsExact(ZOLab().Units(), d);
}

// Builds only the string; no point is moved here. The result goes to fDText, and fText keeps what
// was entered, so switching measuring off brings the entered text back.
void TKVNBaseDim::Recalc(std::uint8_t)
{
  if (!fTextMeasure) {
    if (fDText != fText) fDText = fText;
    return;
  }
  const TKVNDimStyle* style = Style();
  const QString prefix = style != nullptr ? style->Prefix() : QString();
  const QString suffix = style != nullptr ? style->Suffix() : QString();
  const QString format =
      style != nullptr && !style->Format().isEmpty() ? style->Format() : QStringLiteral("0.00");
  const QString number = zfmt::FormatFloat(format, MeasuredValue(), TZORFormatSettings::System());
  if (fDimType == TZODimType::dmtAngle) {
    // A suffix in the style takes the place of the degree sign, so it has to contain one itself if
    // the sign is wanted.
    fDText = prefix + number + (suffix.isEmpty() ? QStringLiteral("°") : suffix);
    return;
  }
  QString kind;
  switch (fDimType) {
    case TZODimType::dmtRadial1:
    case TZODimType::dmtRadial2: kind = QStringLiteral("R"); break;
    case TZODimType::dmtDiameter1:
    case TZODimType::dmtDiameter2: kind = QStringLiteral("Ø"); break;
    default: break;
  }
  // A prefix replaces the kind letter instead of joining it. A radius of 12.5 with the format 0.00
  // gives R12.50, and with the prefix "r=" it gives r=12.50.
  fDText = (prefix.isEmpty() ? kind : prefix) + number + suffix;
}

TZORBase TKVNBaseDim::CenterPoint()
{
  if (fDimType == TZODimType::dmtAngle) {
    const TZORPto p7 = GetPoint(7);
    return {p7.bX, p7.bY};
  }
  const TZORPto p5 = GetPoint(5), p6 = GetPoint(6);
  // Starting from the smaller coordinate gives the same centre whichever end comes first: 10 and 3
  // give 3 + 7 / 2 = 6 either way. The middle snap starts from P5 and can differ from this by one
  // base unit.
  return {std::min(p5.bX, p6.bX) + std::llabs(p6.bX - p5.bX) / 2,
          std::min(p5.bY, p6.bY) + std::llabs(p6.bY - p5.bY) / 2};
}

void TKVNBaseDim::CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps)
{
  using enum TZORInsTypeBase;
  // Intersects the caller's sets instead of assigning them, so properties already removed before
  // the call stay out.
  aPropsBase &= TZORInpectorBaseTypes{iyID, iyLayer, iyTwoPoint};
  aProps &= TZORInpectorTypes{TZORInsType::iyDim, TZORInsType::iyDimStyle};
}

void TKVNBaseDim::Move(float ax, float ay, TZORMoveOpt moveOP)
{
  NotifyRecalc();
  TKVNBaseItem::Move(ax, ay, moveOP);
}

// ---------------------------------------------------------------- kind behaviour

bool TKVNBaseDim::CrossShape(TCrossShape& aShape) const
{
  // The dimension line, points 5 and 6.
  return crossshape::Between(GetPoint(5), GetPoint(6), aShape);
}

void TKVNBaseDim::BindReferences(TKVNRefBinding&) { BindDocumentEntries(); }

void TKVNBaseDim::BindDocumentEntries()
{
  SetDimStyle(ZOLab().DimStyleForItem(DimStyleID()));
  // SetDimStyle returns early when the bound style is the same as before, so the bounds and layout
  // are requested here in any case.
  CalcBounds();
}

// Selected alone, the item gets grips that resize it; as one of several it gets fixed ones.
void TKVNBaseDim::AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle)
{
  // The two measured points.
  aGrips.AddPoint(*this, 5, aSingle ? TZORSelType::stSizePoint : TZORSelType::stFixedPoint, 1);
  aGrips.AddPoint(*this, 6, aSingle ? TZORSelType::stSizePoint : TZORSelType::stFixedPoint, 2);
}

void TKVNBaseDim::AddRefGrips(TKVNGripWriter& aGrips, bool aSingle)
{
  aGrips.AddRefLine(*this);
}

std::int32_t TKVNBaseDim::NumKeyPoints() const
{
  return 0;
}

void TKVNBaseDim::GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const
{
  kindgeo::PointKey(*this, aIndex, aPto);
}

void TKVNBaseDim::GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const
{
  kindgeo::TwoPointRange(*this, aAxis, aMin, aMax);
}

std::int32_t TKVNBaseDim::AxisFlags() const
{
  return kindgeo::SegmentAxisFlags(*this);
}

// Each branch answers one inspector row, handing the setter and getter to the edit; a row that
// matches none is left alone. Going through the setters matters, as they request the new layout.
void TKVNBaseDim::ApplyKindProp(TKVNPropEdit& aEdit)
{
  using P = TZORInsProp;
  using T = TKVNBaseDim;
  if (aEdit.Is(TZORInsType::iyDim, P::ipText, 2)) {
    aEdit.TextField(*this, &T::SetText, &T::Text);
  } else if (aEdit.Is(TZORInsType::iyDim, P::ipBool, 1)) {
    aEdit.FlagField(*this, &T::SetTextMeasure, &T::TextMeasure);
  } else if (aEdit.Is(TZORInsType::iyDimStyle, P::ipList, 1)) {
    // A place beyond the document's styles is no choice: the dimension keeps
    // its style rather than losing it.
    const std::int64_t idx = aEdit.ReqInt();
    // The list counts from 0 and the document's styles from 1, so place 0 asks for style 1. The
    // upper limit keeps idx + 1 within 32 bits.
    TKVNDimStyle* style =
        idx >= 0 && idx < INT32_MAX ? ZOLab().GetDimStyle(static_cast<std::int32_t>(idx + 1)) : nullptr;
    if (style == nullptr) {
      // Answers with the place of the style still in use, so the inspector gets the real state
      // back instead of the refused choice.
      aEdit.Int(ZOLab().DimIdx(Style()));
      return;
    }
    SetDimStyle(style);
    aEdit.Int(idx);
  }
}
