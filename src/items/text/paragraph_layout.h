#pragma once
// The word wrap of a paragraph in micrometres: which characters of the text
// go on which line of a box and where each line starts. Widths come from a
// measuring function, so the same layout serves the screen's font and a
// test's fake font.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QString>

#include <cstdint>
#include <functional>

// The advance width of a text, micrometres.
using TZORTextWidth = std::function<std::int32_t(const QString&)>;

struct TZORParaFont {
  std::int32_t LineSize = 0;  // line height before the spacing factor
  std::int32_t Ascent = 0;
  std::int32_t Descent = 0;
};

// Breaks aText into lines inside a box aWidth x aHeight (aHeight 0: no limit)
// with the insets aPadH, aPadV, filling aLines (txF from 1, txT counting the
// blanks at a line's end and the line break that ends it; bX, bY the line's
// left and top in the box). Lines advance by the line size times aInter; a
// word is never split; a line that would pass the box's bottom is not laid
// out. The first word of a line wider than the box ends the layout (the
// answer is then 0). With room to spare, centred and bottom-aligned blocks
// move down. Answers aHeight, or with no limit the height the text needs.
std::int32_t CalcTxtPts(const QString& aText, const TZORTextWidth& aWidth, const TZORParaFont& aFont,
                        TxtLines& aLines, std::int32_t aWidthBox, std::int32_t aHeightBox, std::int32_t aPadH,
                        std::int32_t aPadV, TZORHorzAlign aHorz, TZORVertAlign aVert, float aInter);

// The text of a laid-out line without its carriage returns and line feeds;
// a line that does not lie within the text gives only the part that does.
QString TxtLineText(const QString& aText, const TZORTxtInf& aLine);
