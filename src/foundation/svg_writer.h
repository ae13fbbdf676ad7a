#pragma once
// The pieces every item's SVG writer shares: numbers in the export mode,
// stroke and fill attributes, dash patterns, line caps, font style, angles,
// XML escaping and the elements of line terminators. Numbers always use a
// point as decimal separator. Attribute pieces begin with their own space.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>

// A coordinate: the value (svCurrentUnit, svCurUnitNoMed) or value * factor
// (svFactor, svFactorPx), "0.00" or "0" when whole; never a unit.
QString SvgCoord(TZORExportSVG aMode, float aValue, float aFactor);
// A length with the unit's suffix ("mm", "in", "cm") in svCurrentUnit and
// svFactor, bare in svCurUnitNoMed; other units give the empty text in those
// modes. svFactorPx writes value * factor as a bare "0.00" number.
QString SvgLength(TZORUnits aUnit, TZORExportSVG aMode, float aValue, float aFactor);
// ' stroke="#RRGGBB"', with ' stroke-opacity="0.5"' when not opaque.
QString SvgStroke(TAlphaColor aColor);
// ' fill="#RRGGBB"' (with its opacity when not opaque) or ' fill="none"'.
QString SvgFill(TAlphaColor aColor, bool aFilled);
// ' stroke-dasharray="2 1" ', empty for a solid line.
QString SvgDashArray(TZOLineType aLineType);
QString SvgLineCap(bool aRound);
// The pieces of the flags that are set, each opening with the double quote
// that closes the attribute written before it and leaving its own value open
// for the caller to close.
QString SvgFontStyle(bool aBold, bool aItalic, bool aUnderline);
// Radians as degrees, "0.0".
QString SvgDegrees(float aAngle);
// The text made safe for an attribute value or element content, in one pass:
// '"', '&', '<' and '>' become entities; characters XML does not allow
// (control characters other than tab, line feed and carriage return, U+FFFE,
// U+FFFF and unpaired surrogates) are dropped.
QString XmlEscape(const QString& aText);
// The elements of a line terminator with its tip at (aX, aY), joined by CR LF;
// empty for ttNone. Arrow barbs point along the line from (aX2, aY2) to the
// tip, or along the angle passed in aX2 when aByAngle; aOpening divides pi
// into the half-angle of the head.
QString SvgTerminator(TZORTermType aTerm, TZORExportSVG aMode, TAlphaColor aStroke, float aX, float aY, float aX2,
                      float aY2, float aPenWidth, float aFactor, float aSize, TAlphaColor aFill,
                      std::int16_t aOpening, bool aByAngle);
