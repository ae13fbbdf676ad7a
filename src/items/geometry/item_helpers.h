#pragma once
// What the geometric item kinds share: the dash pattern of their stroke (its
// undo command, its place in the records and the stroke attributes of their
// SVG elements) and the placing of a pasted copy.

#include "foundation/enums.h"
#include "foundation/types.h"
#include "foundation/point_list.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QStringList>

class TKVNBaseItem;
class TKVN2DItem;
class TZORBinaryReader;
struct TZORBase;

using TJSONValue = nlohmann::ordered_json;

namespace geoitem {

// Stores a new dash pattern in aField after an enumeration undo command of
// index 0 (which puts it back through IZORStyle); an unchanged value records
// nothing. No notice goes to the document.
void StoreLineType(TKVNBaseItem& aItem, TZOLineType& aField, TZOLineType aValue);

// The dash pattern of a record; an ordinal outside the enumeration is refused
// as a corrupt record. A JSON object without "LineType" gives a solid line.
TZOLineType ReadLineType(TZORBinaryReader& bR);
TZOLineType ReadLineType(const TJSONValue& aJson);

// ' stroke="#RRGGBB"' (with its opacity), the plain pen width in millimetres
// (' stroke-width="0.5"', a whole number without decimals) and the dash
// attribute of the pattern, empty when solid.
QString SvgStrokeAttributes(TAlphaColor aColor, float aPenWidthMM, TZOLineType aLineType);

// Whether a box is hit at (X, Y): a filled one anywhere in its bounds, an
// unfilled one only on the band of aGap plus its pen width inside the border.
bool BoxHit(TKVN2DItem& aItem, std::int32_t aGap, std::int64_t X, std::int64_t Y);

// The centre of the bounds.
TZORBase BoxCentre(const TKVNBaseItem& aItem);

// The rows a box kind adds to those of the box base: its dash pattern beside
// the border, its width and height up to the label's, and its corner radius
// up to half the larger label side.
void AddBoxRows(TKVN2DItem& aItem, const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                TJSONValue& jA, TZOLineType aLineType, float aRadio);

// The <rect> element of a box in millimetres: filled with the back colour or
// not, rounded corners of aRadius micrometres when it is above 0, stroked with
// the item colour, pen width and dash pattern.
QString SvgBoxRect(TKVN2DItem& aItem, std::int32_t aRadius, TZOLineType aLineType, TZORExportSVG aExport,
                   float aFactor, bool aWithID);

// The largest corner radius the inspector offers: half the label's longer
// side, in base units.
std::int64_t MaxCornerRadius(const TKVNBaseItem& aItem);

// A pasted copy lands one paste offset (2 mm on paper) right and down of the
// copied item, its bounds follow, and it joins the selection quietly.
void PlacePasted(TKVNBaseItem& aItem);

// The mean of the points: per axis the sum (in 128 bits) divided by the
// count, truncating toward zero; (0, 0) without points.
TZORBase MeanPoint(const TZORPointList& aPoints);

// Inserts (aBx, aBy) into aPoints after the first segment of aItem whose line
// passes within aGap (TKVNBaseItem::SegmentAt), between its two ends. False,
// and nothing changes, when no segment is that near. No undo command; the
// bounds are left for the caller.
bool InsertOnSegment(const TKVNBaseItem& aItem, TZORPointList& aPoints, std::int64_t aBx, std::int64_t aBy,
                     std::int32_t aGap);

// "x,y x,y ...": every point of the item in millimetres of paper, each
// coordinate written by SvgCoord.
QString SvgPointList(const TKVNBaseItem& aItem, TZORExportSVG aExportType, float aFactor);

// The filled or unfilled paint of a closed outline: ' fill="..." ' then the
// stroke, or ' fill="none" ' then the stroke; the stroke width and dash
// pattern follow (SvgStrokeAttributes).
QString SvgClosedPaint(bool aFilled, TAlphaColor aBackColor, TAlphaColor aColor, float aPenWidthMM,
                       TZOLineType aLineType);

// A centre of a circle or ellipse typed in the document's unit, on X (aX)
// or Y, for the radius along that axis. An unchanged value does nothing and
// answers false. Otherwise a float undo command (3 for X, 4 for Y) is
// recorded (the item's whole record where setting the old centre again
// would not give its edges back), the centre is stored in aCentre, moved back so that the shape
// lies on the label along the axis (the label in the drawing's frame, with
// its scale), and the box's two points are set around it; the caller
// recomputes the bounds.
bool SetRoundCentre(TKVNBaseItem& aItem, bool aX, float aValue, std::int64_t& aCentre, std::int64_t aRadius);

// The middle of an item's points 1 and 2 along X (aX) or Y, in the document
// unit (from the converted coordinates) or in base units (truncating).
float PointsMid(const TKVNBaseItem& aItem, bool aX);
std::int64_t BasePointsMid(const TKVNBaseItem& aItem, bool aX);

// A round shape about (aCX, aCY) of radius aRadius hit at (X, Y): with a
// visible fill (aSolid) anywhere on the disc, with the diamond of aGap around
// it; otherwise within aGap of the circle line. Squares in 128 bits.
bool RoundHit(bool aSolid, std::int64_t aCX, std::int64_t aCY, std::int64_t aRadius, std::int32_t aGap,
              std::int64_t X, std::int64_t Y);

// The centre of a box: half its width and height from its top-left corner,
// truncated.
TZORBase BoxCentre(const TZORRect& aRect);

// (X, Y) within the inclusive box of aGap around the centre.
bool NearCentre(std::int64_t aCX, std::int64_t aCY, std::int32_t aGap, std::int64_t X, std::int64_t Y);

// A circle or ellipse element: aElement (with its id attribute), aGeometry
// (its attributes, the last value left open), then the fill or fill="none",
// the stroke, the plain pen width and the dash pattern, with a blank before
// the dash pattern when aBlankBeforeDash.
QString SvgRoundShape(const QString& aElement, const QString& aGeometry, bool aFilled, TAlphaColor aBackColor,
                      TAlphaColor aColor, float aPenWidthMM, TZOLineType aLineType, bool aBlankBeforeDash);

}  // namespace geoitem
