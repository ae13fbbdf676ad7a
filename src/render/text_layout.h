#pragma once
// Line breaking of paragraphs and flowchart texts, independent of fonts: the
// caller hands in how wide a text is (any unit) and the line metrics.
// TKVNCalc runs these with its current font, the printer twin with the
// printer canvas; tests run them with a font of fixed advance.
//
// Lines are laid out word by word and a word is never split. Line records
// give the 0-based index of the line's first character in the text (txF) and
// the number of characters that belong to it (txT), trailing spaces and the
// line break that ends it included; bX, bY (fX, fY) are the line's left and
// top in the box's unit. A renderer draws characters txF .. txF + txT - 1
// with carriage returns and line feeds removed.
//
// Rounding sends halves to the even neighbour; divisions named truncating
// round toward zero.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>

// Metrics of the measuring font, in the layout's unit.
struct TKVNLineMetrics {
  std::int32_t LineHeight = 0;  // the font height
  std::int32_t Ascent = 0;
  std::int32_t Descent = 0;
};

using TKVNTextWidth = std::function<std::int32_t(QStringView)>;

// Paragraph in a box of mWidth x mHeight (mHeight 0: unlimited height) with
// insets aPadH and aPadV, lines Round(LineHeight x Inter) apart. Answers
// mHeight when it is above 0, else the height the text needs. A first word of
// a line wider than the box ends the layout at once and answers 0 (the lines
// laid out before it stay). haCenter ignores the inset.
std::int32_t LayoutParagraph(const TKVNLineMetrics& aMetrics, const TKVNTextWidth& aWidth, QStringView txt,
                             TxtLines& fTxt, std::int32_t mWidth, std::int32_t mHeight, std::int32_t aPadH,
                             std::int32_t aPadV, TZORHorzAlign hAlign, TZORVertAlign vAlign, float Inter);

// Text inside a flowchart shape drawn in a box of mWidth x mHeight: the
// width of each line follows the shape's outline. Answers the usable height
// of the shape, or the height the text needs when that is 0.
std::int32_t LayoutFlow(const TKVNLineMetrics& aMetrics, const TKVNTextWidth& aWidth, QStringView txt,
                        TxtLines& fTxt, std::int32_t mWidth, std::int32_t mHeight, std::int32_t aPadV,
                        TZORFlowType aFlowType, float aInter);

// The printer's paragraph, in pixels of the printer canvas: aWidth is the
// line width (no insets), lines aStep apart from 0, each placed by the
// offset of its measured box (aOffset). Answers the height the laid-out
// lines take (0 for none). Vertical alignment applies unless aDecHeight.
float LayoutPrintParagraph(const std::function<float(QStringView)>& aWidth,
                           const std::function<QPointF(QStringView)>& aOffset, QStringView aText,
                           TxtFLines& aLines, float aHeight, float aWidthAvail, float aStep, TZORHorzAlign aHorz,
                           TZORVertAlign aVert, bool aDecHeight);

// The characters a line record shows: its range without carriage returns and
// line feeds.
QString LineText(QStringView aText, std::int32_t aFirst, std::int32_t aCount);
