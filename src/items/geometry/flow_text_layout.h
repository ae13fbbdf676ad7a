#pragma once
// Wrapping a text into the lines that fit inside a flowchart shape. Pure
// arithmetic on widths measured by the caller, so that the same layout runs
// on screen, on paper and in tests.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>
#include <functional>

// The width of a text in micrometres, in the font being laid out.
using TZORTextWidth = std::function<std::int64_t(const QString& aText)>;

// Breaks aText into aLines for the shape aFlowType drawn in a box of
// aWidth x aHeight micrometres (the text area inside the paddings), aPadV
// being the vertical padding; aLineSize is the font's line height and
// aInter the line spacing. Words are never split: a word wider than a fixed
// shape's line ends the layout, while the curved shapes (terminator,
// decision, preparation, ellipse, start) move a word down until it fits.
// A line break starts a new line; empty lines take their space but get no
// entry. A text that fits on one line is centred vertically; several lines
// are centred in the free height except in the terminator and the decision.
// Line positions are relative to the text area: bX the left end, bY the top
// of the line. Answers the height laid out (aHeight, or the height used
// when aHeight is 0).
std::int64_t CalcFlowTxtPoints(const QString& aText, TxtLines& aLines, std::int64_t aWidth, std::int64_t aHeight,
                               std::int64_t aPadV, TZORFlowType aFlowType, float aInter, std::int64_t aLineSize,
                               const TZORTextWidth& aTextWidth);
