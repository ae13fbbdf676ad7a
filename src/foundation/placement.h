#pragma once
// Device-pixel conversions, resolution scaling and the placement of boxes,
// text blocks and code blocks by alignment and quarter turn. Shared by the
// item renderers, the text, code and poly-text items, the Nutri-Score item, the
// inspector rows and the table footers. Stateless.
//
// Placement works in two frames. Offsets are formed in the block's own frame
// (dx along its text direction, dy down its lines) and then turned onto the
// page (y down) by the quarter turn: ag0 (dx, dy), ag90 (dy, -dx),
// ag180 (-dx, -dy), ag270 (-dy, dx). ag90 thus turns a block a quarter turn
// anticlockwise on the page.
//
// haJustify places like haLeft in the origin functions (a justified block
// starts at its left edge); the box functions shift nothing for it.

#include "foundation/enums.h"
#include "foundation/types.h"

#include <cstdint>
#include <vector>

class TKVNBaseDraw;

// Base units (micrometres) to pixels of a draw target, at its drawing scale.
float BaseToDrawX(const TKVNBaseDraw& aDraw, std::int64_t aValue);
float BaseToDrawY(const TKVNBaseDraw& aDraw, std::int64_t aValue);
// The same, rounded to whole printer pixels (halves to even).
std::int64_t BaseToPrintX(const TKVNBaseDraw& aDraw, std::int64_t aValue);
std::int64_t BaseToPrintY(const TKVNBaseDraw& aDraw, std::int64_t aValue);
// Millimetres to pixels for pen widths and similar sizes: never below 1 pixel.
float MMToDrawX(const TKVNBaseDraw& aDraw, float aValue);
float MMToDrawY(const TKVNBaseDraw& aDraw, float aValue);

// A size laid out for 96 dots per inch, scaled to aDpi (unchanged at 96).
int ScaleByDpi(int aValue, int aDpi);
float ScaleByDpiF(int aDpi, float aValue);

// Sorts the values ascending in place and answers their median; 0 for none.
double ArrayMedian(std::vector<double>& aValues);

// Turns an item box, whose top-left corner holds the item's reference point,
// into the box the aligned and rotated content occupies. The integer form
// halves with truncating division.
void AlignRotateRect(TZORRect& aRect, TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle);
void AlignRotateRectF(TRectF& aRect, TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle);
// AlignRotateRectF, and moves the origin by the (positive) paddings as well.
void AlignRotateRectFPad(TRectF& aRect, TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle,
                         float aPadX, float aPadY, float& aX, float& aY);

// Moves a text origin inward by the paddings (taken with their sign).
void PadTextOrigin(TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle, float aPadX, float aPadY,
                   float& aX, float& aY);

// Top-left corner, in the block's own frame, of a text block of aWidth by
// aHeight whose reference point (anchor) is aligned.
void TextBoxOrigin(TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle, float aAnchorX, float aAnchorY,
                   float aWidth, float aHeight, float aPadX, float aPadY, float& aOutX, float& aOutY);
void TextBoxOriginInt(TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle, int aAnchorX, int aAnchorY,
                      int aWidth, int aHeight, int aPadX, int aPadY, int& aOutX, int& aOutY);

// The same for a code block whose sizes are given on the page (after the
// turn) and whose offsets apply for every alignment.
void CodeBoxOrigin(TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle, float aAnchorX, float aAnchorY,
                   float aPageWidth, float aPageHeight, float aOffsetX, float aOffsetY, float& aOutX,
                   float& aOutY);

// Moves the origin of one line of a poly-text block of width aLineWidth.
void PolyTextOrigin(TZORHorzAlign aHorz, TZORAngle aAngle, float aLineWidth, float aPadX, float aPadY,
                    float& aX, float& aY);

// Nutri-Score: five letter cells in a strip beside a title. ntStyle1 lays the
// strip along x at ag0, ntStyle2 along y; the angle turns both.
void NutriTitleOrigin(TZORAngle aAngle, TZORNutriType aStyle, float aLeft, float aTop, float aWidth, float aHeight,
                      float& aOutX, float& aOutY);
void NutriTitleOriginInt(TZORAngle aAngle, TZORNutriType aStyle, int aLeft, int aTop, int aWidth, int aHeight,
                         int& aOutX, int& aOutY);
// The first letter cell (a square); the cell size shrinks to the strip's
// breadth when the rectangle is not broader than it.
void NutriStripRect(const TRectF& aRect, TZORNutriType aStyle, TZORAngle aAngle, float& aCellSize, TRectF& aCell);
// Moves a cell by aStep along the strip, forward or backwards.
void NutriStepRect(TRectF& aCell, TZORAngle aAngle, TZORNutriType aStyle, bool aBackwards, float aStep);
// Cuts the title third off the rectangle, leaving the strip area.
void NutriBodyRect(TRectF& aRect, TZORAngle aAngle, TZORNutriType aStyle);
// Length of the strip area minus four gaps.
float NutriStripLength(const TRectF& aRect, TZORAngle aAngle, TZORNutriType aStyle, float aGap);
