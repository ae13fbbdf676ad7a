/*
 * Holds the arithmetic and SVG text that geometry items share: hit tests, centres, dash patterns,
 * inspector rows and the placing of pasted items. The functions keep no state and work on the item
 * or values passed in. The SVG builders are layered: SvgBoxRect uses SvgClosedPaint, which uses
 * SvgStrokeAttributes, so a change in the lower ones reaches every shape built on them. Functions
 * that record undo do so before they change the item.
 */
#include "items/geometry/item_helpers.h"

#include "document/base_item.h"
#include "document/base_label.h"
#include "document/item_record_cmd.h"
#include "document/measure.h"
#include "document/undo.h"
#include "foundation/draw2d.h"
#include "foundation/json_utils.h"
#include "foundation/ordinals.h"
#include "foundation/svg_writer.h"

#include <algorithm>
#include <cstdlib>

namespace geoitem {

// aField has to be the item's own field. The command is added while it still holds the old value,
// and setting the same value again adds none.
void StoreLineType(TKVNBaseItem& aItem, TZOLineType& aField, TZOLineType aValue)
{
  if (aValue == aField) return;
  TKVNEnumValueCmd::AddCommand(aItem, 0);
  aField = aValue;
}

// Takes a 32-bit value from the record, so the writer must store the dash pattern in that width.
// ii411 is passed as the highest pattern accepted.
TZOLineType ReadLineType(TZORBinaryReader& bR)
{
  return CheckedOrdinal(bR, bR.ReadInt32(), TZOLineType::ii411, "dash pattern");
}

TZOLineType ReadLineType(const TJSONValue& aJson)
{
  return JsonOrdinal(aJson, "LineType", TZOLineType::ii411);
}

// Gives attributes only; the caller opens and closes the element.
QString SvgStrokeAttributes(TAlphaColor aColor, float aPenWidthMM, TZOLineType aLineType)
{
  return SvgStroke(aColor) + QStringLiteral(" stroke-width=\"") +
         SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed, aPenWidthMM, 1) + QLatin1Char('"') +
         SvgDashArray(aLineType);
}

// A point far outside also answers true, so the caller must have tested the item's bounds first.
// For an unfilled box from 0 to 10000 with a gap of 500 and a pen of 300, the band is 800: 700
// across hits, while the middle, inside 800 to 9200, does not.
bool BoxHit(TKVN2DItem& aItem, std::int32_t aGap, std::int64_t X, std::int64_t Y)
{
  if (aItem.Filled()) return true;
  const std::int64_t band = static_cast<std::int64_t>(aGap) + aItem.BasePenWidth();
  TZORRect inner = aItem.BoundsRect();
  inner.Inflate(-band, -band);
  return !inner.Contains(X, Y);
}

TZORBase BoxCentre(const TKVNBaseItem& aItem)
{
  const TZORRect& b = aItem.BoundsRect();
  return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

void AddBoxRows(TKVN2DItem& aItem, const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                TJSONValue& jA, TZOLineType aLineType, float aRadio)
{
  using enum TZORInsTypeBase;
  // The line row needs both the border and the line property; the rows below depend on a single
  // one each.
  if (aPropsBase.Contains(iyBorder) && aProps.Contains(TZORInsType::iyLine) &&
      TJSONUtils::NotPropExists(jA, 2, Ord(TZORInsType::iyLine)))
    TJSONUtils::AddPropLine(jA, aLineType, 1);

  const TKVNBaseLabel& doc = aItem.ZOLab();
  const TKVNMeasure& m = *doc.Measure();
  const TZORUnits units = doc.Units();
  const std::int64_t scale = m.DrawScale();
  if (aPropsBase.Contains(iyWidthHeight) && TJSONUtils::NotPropExists(jA, 1, Ord(iyWidthHeight)))
    TJSONUtils::AddPropWidthHeight(jA, aItem.GetWidth(), aItem.GetHeight(), scale, 0, 0,
                                   m.GetSize(TZORMeasureType::mtLabelWidth, true),
                                   m.GetSize(TZORMeasureType::mtLabelHeight, true), units);
  if (aPropsBase.Contains(iyRadio) && TJSONUtils::NotPropExists(jA, 1, Ord(iyRadio))) {
    // The limit offered for the radius comes from the label, not from the item's own box.
    TJSONUtils::AddPropRadio(jA, 0, MaxCornerRadius(aItem), aRadio, 1, scale, iyRadio, units);
  }
}

// Half of the label's longer side: a label of 100000 by 60000 gives 50000.
std::int64_t MaxCornerRadius(const TKVNBaseItem& aItem)
{
  const TKVNMeasure& m = *aItem.ZOLab().Measure();
  return std::max(m.GetSize(TZORMeasureType::mtLabelWidth, false) / 2,
                  m.GetSize(TZORMeasureType::mtLabelHeight, false) / 2);
}

QString SvgBoxRect(TKVN2DItem& aItem, std::int32_t aRadius, TZOLineType aLineType, TZORExportSVG aExport,
                   float aFactor, bool aWithID)
{
  QString id;
  aItem.SvgIdAttribute(aWithID, id);
  const auto coord = [&](float aValue) { return SvgCoord(aExport, aValue, aFactor); };
  // The box's top-left corner, which is point 1 once the points are
  // normalised; a box whose points run the other way still lands in place.
  const TZORPto P1 = aItem.GetPoint(1);
  const TZORPto P2 = aItem.GetPoint(2);
  // The smaller value is taken for each axis on its own: points at (8, 2) and (3, 6) give the
  // corner (3, 2), which is neither of them.
  const float x = aItem.BaseToMM(std::min(P1.bX, P2.bX));
  const float y = aItem.BaseToMM(std::min(P1.bY, P2.bY));
  // SVG takes no negative corner radius: such a box keeps square corners.
  const QString radius = aRadius > 0
                             ? QStringLiteral(" rx=\"") + coord(aItem.BaseToMM(aRadius)) + QStringLiteral("\" ")
                             : QString();
  return QStringLiteral("<rect") + id + QStringLiteral(" x=\"") + coord(x) + QStringLiteral("\" y=\"") + coord(y) +
         QStringLiteral("\" width=\"") + coord(aItem.WidthMM()) + QStringLiteral("\" height=\"") +
         coord(aItem.HeightMM()) + QStringLiteral("\" ") + radius +
         SvgClosedPaint(aItem.Filled(), aItem.BackColor(), aItem.Color(), aItem.GetPenWidth(), aLineType) +
         QStringLiteral("/>");
}

// Shifts the copy by the same step right and down so that it does not cover its original, then
// selects it. The item's points must already be read.
void PlacePasted(TKVNBaseItem& aItem)
{
  TKVNBaseLabel& doc = aItem.ZOLab();
  const std::int64_t offset = doc.BaseMoveInc();
  aItem.ResizeMove(TZORMoveOpt::moAll, true, offset, offset, 0, 0);
  doc.AddToSelection(&aItem, false);
}

// This is the mean of the corner points, not the centre of the area: (0, 0), (10, 0) and (10, 10)
// give (6, 3) after the division drops the fraction. The 128-bit sums cannot overflow on 64-bit
// coordinates, and an empty list answers a default point.
TZORBase MeanPoint(const TZORPointList& aPoints)
{
  if (aPoints.empty()) return {};
  __int128 sx = 0;
  __int128 sy = 0;
  for (const TZORPto& p : aPoints) {
    sx += p.bX;
    sy += p.bY;
  }
  const auto n = static_cast<__int128>(aPoints.size());
  return {static_cast<std::int64_t>(sx / n), static_cast<std::int64_t>(sy / n)};
}

// Segments count from 1, so inserting at index s puts the new point right after point s. A segment
// number equal to the number of points appends at the end, as the closing side of a polygon needs.
// Undo and bounds are left to the caller.
bool InsertOnSegment(const TKVNBaseItem& aItem, TZORPointList& aPoints, std::int64_t aBx, std::int64_t aBy,
                     std::int32_t aGap)
{
  const std::int32_t s = aItem.SegmentAt(aGap, aBx, aBy);
  if (s < 1 || static_cast<std::size_t>(s) > aPoints.size()) return false;
  aPoints.insert(aPoints.begin() + s, TZORPto{aBx, aBy});
  return true;
}

QString SvgPointList(const TKVNBaseItem& aItem, TZORExportSVG aExportType, float aFactor)
{
  QString list;
  // Points count from 1 here, unlike the indices of a point list.
  for (std::int32_t k = 1; k <= aItem.NumPoints(); ++k) {
    if (k > 1) list += QLatin1Char(' ');
    list += SvgCoord(aExportType, aItem.GetPointMMX(k), aFactor) + QLatin1Char(',') +
            SvgCoord(aExportType, aItem.GetPointMMY(k), aFactor);
  }
  return list;
}

QString SvgClosedPaint(bool aFilled, TAlphaColor aBackColor, TAlphaColor aColor, float aPenWidthMM,
                       TZOLineType aLineType)
{
  // SVG fills a shape in black by default, so an unfilled one has to say none.
  const QString fill = aFilled ? SvgFill(aBackColor, true) + QLatin1Char(' ') : QStringLiteral(" fill=\"none\" ");
  return fill + SvgStrokeAttributes(aColor, aPenWidthMM, aLineType);
}

// Moves a round shape along one axis and answers whether it did anything. The comparison comes
// before the value is held to the label, so a request that ends at the old centre still records a
// command and answers true.
bool SetRoundCentre(TKVNBaseItem& aItem, bool aX, float aValue, std::int64_t& aCentre, std::int64_t aRadius)
{
  TKVNBaseLabel& doc = aItem.ZOLab();
  const std::int64_t value = doc.SetVal(aValue, false);
  if (value == aCentre) return false;
  const std::int64_t limit =
      doc.Measure()->GetSize(aX ? TZORMeasureType::mtLabelWidth : TZORMeasureType::mtLabelHeight, true);
  // With a limit of 100000 and a radius of 20000, a centre of 90000 becomes 80000. The far edge is
  // checked last and wins for a shape larger than the label: with a limit of 30000, 10000 goes to
  // 20000 and back to 10000.
  const auto onLabel = [&](std::int64_t aAt) {
    if (aAt - aRadius < 0) aAt = aRadius;
    if (aAt + aRadius > limit) aAt = limit - aRadius;
    return aAt;
  };
  // The float command keeps the centre, and its undo sets it again through
  // this setter, which holds the shape to the label: an item reaching over
  // the label's edge, or whose edges do not lie around that centre, would
  // not come back. Such an item is recorded whole.
  auto* centre = dynamic_cast<IZORCenter*>(&aItem);
  // The centre that undo would arrive at, including the rounding of the trip through float. Only
  // if both points lie exactly one radius from it is the short command enough.
  const std::int64_t back =
      centre ? onLabel(doc.SetVal(aX ? centre->GetCenterX() : centre->GetCenterY(), false)) : aCentre;
  const TZORPto p1 = aItem.GetPoint(1), p2 = aItem.GetPoint(2);
  if (centre && (aX ? p1.bX : p1.bY) == back - aRadius && (aX ? p2.bX : p2.bY) == back + aRadius)
    TKVNFloatCmd::AddCommand(aItem, aX ? 3 : 4);
  else
    TKVNRecordCmd::AddCommand(aItem);
  // The points may change only now that the old state is recorded.
  aCentre = onLabel(value);
  if (aX) {
    aItem.SetBaseX(1, aCentre - aRadius);
    aItem.SetBaseX(2, aCentre + aRadius);
  } else {
    aItem.SetBaseY(1, aCentre - aRadius);
    aItem.SetBaseY(2, aCentre + aRadius);
  }
  return true;
}

float PointsMid(const TKVNBaseItem& aItem, bool aX)
{
  const float v1 = aX ? aItem.GetPointX(1) : aItem.GetPointY(1);
  const float v2 = aX ? aItem.GetPointX(2) : aItem.GetPointY(2);
  return v1 + (v2 - v1) / 2;
}

// Division drops the fraction towards point 1, so the order of the points matters by one unit: 0
// and 5 give 2, while 5 and 0 give 3.
std::int64_t BasePointsMid(const TKVNBaseItem& aItem, bool aX)
{
  const TZORPto p1 = aItem.GetPoint(1), p2 = aItem.GetPoint(2);
  return aX ? p1.bX + (p2.bX - p1.bX) / 2 : p1.bY + (p2.bY - p1.bY) / 2;
}

bool RoundHit(bool aSolid, std::int64_t aCX, std::int64_t aCY, std::int64_t aRadius, std::int32_t aGap,
              std::int64_t X, std::int64_t Y)
{
  if (!aSolid) return TDraw2D::PointOnCircle(aCX, aCY, aRadius, X, Y, aGap);
  const std::int64_t dx = std::llabs(X - aCX);
  const std::int64_t dy = std::llabs(Y - aCY);
  // Accepts the diamond around the centre without squaring. It is also the one place where the gap
  // counts for a solid shape: with radius 100 and gap 10, a point 110 to the side hits, but one 75
  // across and 75 down does not.
  if (static_cast<__int128>(dx) + dy <= static_cast<__int128>(aRadius) + aGap) return true;
  if (dx > aRadius) return false;
  // Squares of 64-bit distances can overflow, so they are computed in 128 bits.
  const __int128 r = aRadius;
  return static_cast<__int128>(dx) * dx + static_cast<__int128>(dy) * dy <= r * r;
}

TZORBase BoxCentre(const TZORRect& aRect)
{
  return {aRect.Left + (aRect.Right - aRect.Left) / 2, aRect.Top + (aRect.Bottom - aRect.Top) / 2};
}

// The area is a square with inclusive edges, not a circle.
bool NearCentre(std::int64_t aCX, std::int64_t aCY, std::int32_t aGap, std::int64_t X, std::int64_t Y)
{
  return aCX - aGap <= X && X <= aCX + aGap && aCY - aGap <= Y && Y <= aCY + aGap;
}

// aGeometry must end inside an open attribute value, because the closing quote is added here.
// aBlankBeforeDash changes only the spacing of the text, not what is drawn.
QString SvgRoundShape(const QString& aElement, const QString& aGeometry, bool aFilled, TAlphaColor aBackColor,
                      TAlphaColor aColor, float aPenWidthMM, TZOLineType aLineType, bool aBlankBeforeDash)
{
  const QString pen = SvgLength(TZORUnits::unMM, TZORExportSVG::svCurUnitNoMed, aPenWidthMM, 1);
  const QString fill = aFilled ? SvgFill(aBackColor, true) + QLatin1Char(' ') : QStringLiteral("fill=\"none\" ");
  return aElement + aGeometry + QStringLiteral("\" ") + fill + SvgStroke(aColor) +
         QStringLiteral(" stroke-width=\"") + pen + QLatin1Char('"') +
         (aBlankBeforeDash ? QStringLiteral(" ") : QString()) + SvgDashArray(aLineType) + QStringLiteral("/>");
}

}  // namespace geoitem
