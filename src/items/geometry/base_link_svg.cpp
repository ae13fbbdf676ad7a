// The connector's SVG fragment: the route as one element, then the start and
// end terminators. Every coordinate is millimetres on paper (base units
// divided by 1000 and the drawing scale), whatever the document unit, so the
// route, its arc and its terminators always meet the items they join. A
// connector with an unbound end writes nothing.

#include "items/geometry/base_link.h"

#include "document/base_label.h"
#include "document/settings.h"
#include "foundation/draw2d.h"
#include "foundation/svg_writer.h"
#include "items/geometry/item_helpers.h"

#include <cmath>
#include <numbers>

void TKVNBaseLink::WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor,
                            bool attrID)
{
  if (!ReadEnds()) return;
  using enum TZOLinkType;
  QString id;
  SvgIdAttribute(attrID, id);
  const auto c = [&](float aMM) { return SvgCoord(ExportType, aMM, Factor); };
  const auto xy = [&](std::int64_t x, std::int64_t y) { return c(BaseToMM(x)) + QLatin1Char(',') + c(BaseToMM(y)); };
  const QString stroke = geoitem::SvgStrokeAttributes(fColor, GetPenWidth(), fLineType);
  const QString line = QStringLiteral("<line") + id + QStringLiteral(" x1=\"") + c(BaseToMM(p1.X)) +
                       QStringLiteral("\" y1=\"") + c(BaseToMM(p1.Y)) + QStringLiteral("\" x2=\"") +
                       c(BaseToMM(p2.X)) + QStringLiteral("\" y2=\"") + c(BaseToMM(p2.Y)) + QStringLiteral("\" ") +
                       stroke + QStringLiteral("/>");

  switch (fLinkType) {
    case ltDirLine: svg << line; break;
    case ltLeftRightTopBottom:
    case ltTopBottomLeftRight:
    case ltStepLineTwoPto:
    case ltPolyline: {
      if (fLinkPoints.empty()) {
        svg << line;
        break;
      }
      QString points = xy(p1.X, p1.Y);
      for (const TZORPto& p : fLinkPoints) points += QLatin1Char(' ') + xy(p.bX, p.bY);
      points += QLatin1Char(' ') + xy(p2.X, p2.Y);
      svg << QStringLiteral("<polyline") + id + QStringLiteral(" points=\"") + points + QStringLiteral("\" fill=\"none\"") +
                 stroke + QStringLiteral("/>");
      break;
    }
    case ltArc: {
      // An arc not fitted yet (or through three points on one line) is
      // written as the straight line between the ends.
      if (fRadio <= 0) {
        svg << line;
        break;
      }
      const float r = ValueMM(fRadio);
      const auto at = [&](double a) {
        return c(CircleXMM(static_cast<float>(a), fRadio, fCx)) + QLatin1Char(',') +
               c(CircleYMM(static_cast<float>(a), fRadio, fCy));
      };
      // The large-arc flag follows the sweep: an arc of more than half a turn
      // is drawn the long way round.
      const QChar large = std::fabs(fSweep) > std::numbers::pi ? QLatin1Char('1') : QLatin1Char('0');
      const QChar sweep = fClockWise ? QLatin1Char('1') : QLatin1Char('0');
      svg << QStringLiteral("<path") + id + QStringLiteral(" d=\"M ") + at(fStart) + QStringLiteral(" A ") + c(r) +
                 QLatin1Char(',') + c(r) + QStringLiteral(" 0 ") + large + QLatin1Char(',') + sweep +
                 QLatin1Char(' ') + at(fEnd) + QStringLiteral("\" fill=\"none\"") + stroke + QStringLiteral("/>");
      break;
    }
    case ltCurve:
      CalcCurvePoints();
      svg << QStringLiteral("<path") + id + QStringLiteral(" d=\"M ") + xy(p1.X, p1.Y) + QStringLiteral(" C") +
                 xy(pa.X, pa.Y) + QLatin1Char(' ') + xy(pb.X, pb.Y) + QLatin1Char(' ') + xy(p2.X, p2.Y) +
                 QStringLiteral("\" fill=\"none\"") + stroke + QStringLiteral("/>");
      break;
    case ltRoundCorner: {
      if (fLinkPoints.empty()) {
        svg << line;
        break;
      }
      // Five cubic segments: the fourteen link points and the end.
      QString d = QStringLiteral("M ") + xy(p1.X, p1.Y) + QStringLiteral(" C ");
      for (std::int32_t k = 1; k <= 14; ++k) d += xy(GetLinkPoint(k).bX, GetLinkPoint(k).bY) + QLatin1Char(' ');
      d += xy(p2.X, p2.Y);
      svg << QStringLiteral("<path") + id + QStringLiteral(" d=\"") + d + QStringLiteral("\" fill=\"none\"") + stroke +
                 SvgLineCap(true) + QStringLiteral("/>");
      break;
    }
  }

  // Terminators: outlined in the settings' terminator colour (an arc's in
  // its own colour), filled in the end's colour, sized by the settings.
  const TKVNSettings& settings = *ZOLab().Settings();
  const TAlphaColor outline = fLinkType == ltArc ? fColor : settings.TermColor();
  const float size = settings.TermSize();
  for (const bool start : {true, false}) {
    const TZORTermType type = start ? fFromType : fToType;
    if (type == TZORTermType::ttNone) continue;
    const TZORBase& end = start ? p1 : p2;
    bool byAngle = false;
    double angle = 0;
    TZORBase next;
    TermDirection(start, byAngle, angle, next);
    const float x2 = byAngle ? static_cast<float>(angle) : BaseToMM(next.X);
    const float y2 = byAngle ? 0.0f : BaseToMM(next.Y);
    svg << SvgTerminator(type, ExportType, outline, BaseToMM(end.X), BaseToMM(end.Y), x2, y2, GetPenWidth(), Factor,
                         size, start ? fFromColor : fToColor, 8, byAngle);
  }
}
