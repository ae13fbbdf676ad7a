#pragma once
// What the geometric item kinds share: the dash pattern of their stroke (its
// undo command, its place in the records and the stroke attributes of their
// SVG elements) and the placing of a pasted copy.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>
#include <QStringList>

class TKVNBaseItem;
class TKVN2DItem;
class TZORBinaryReader;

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

// A pasted copy lands one paste offset (2 mm on paper) right and down of the
// copied item, its bounds follow, and it joins the selection quietly.
void PlacePasted(TKVNBaseItem& aItem);

}  // namespace geoitem
