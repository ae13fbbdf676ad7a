/*
 * Converts document units to device pixels and works out where aligned, quarter-turned boxes,
 * text, code blocks and Nutri-Score parts land on the page. The origin functions form an offset
 * from alignment and padding in the block's own frame, and TurnOffset then adds it to the page
 * position. The box functions instead choose page-frame shifts for each angle in AlignRotate. The
 * Nutri-Score functions for the strip fold style and angle into one direction, so the first cell,
 * the steps and the strip length agree. Nothing is kept between calls; results go back through
 * return values and reference parameters.
 */
#include "foundation/placement.h"

#include "foundation/draw_base.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <utility>

namespace {

// ---------------------------------------------------------------- device conversions

long double BaseToPixels(std::int64_t aValue, int aDpi, std::int64_t aDrawScale)
{
  // Both products are whole numbers; long double keeps them exact well past
  // any coordinate a document holds. A zero scale gives an infinity, which the
  // callers' conversions turn into a defined value.
  const long double num = static_cast<long double>(aValue) * static_cast<long double>(aDpi);
  // An inch is 25400 micrometres, so 25400 at 96 dpi and scale 1 gives 96 pixels; scale 2 halves
  // that to 48.
  const long double den = 25400.0L * static_cast<long double>(aDrawScale);
  return num / den;
}

// ---------------------------------------------------------------- quarter turns

// Adds the block-frame offset (dx, dy) to a page position.
template <typename T>
void TurnOffset(TZORAngle aAngle, T aDx, T aDy, T& aX, T& aY)
{
  // The caller passes an offset that is already complete, since alignment and padding must be
  // summed before the turn. An offset of (3, 1) at ag90 moves the position by (1, -3).
  switch (aAngle) {
    case TZORAngle::ag0: aX += aDx; aY += aDy; break;
    case TZORAngle::ag90: aX += aDy; aY -= aDx; break;
    case TZORAngle::ag180: aX -= aDx; aY -= aDy; break;
    case TZORAngle::ag270: aX -= aDy; aY += aDx; break;
  }
}

// Halves: truncating division for integers, exact for floats.
inline std::int64_t Half(std::int64_t aValue) { return aValue / 2; }
inline int Half(int aValue) { return aValue / 2; }
inline float Half(float aValue) { return aValue / 2.0f; }

// 0, -v/2 or -v for the first, middle and last alignment of an axis.
template <typename T>
T Shift(int aIndex, T aSize)
{
  // Every index other than 0 and 1 counts as the last alignment, so haJustify has to be folded
  // away before its ordinal gets here. An integer size of 5 gives 0, -2 or -5.
  switch (aIndex) {
    case 0: return T(0);
    case 1: return -Half(aSize);
    default: return -aSize;
  }
}

template <typename R>
void Normalize(R& aRect)
{
  // Swapping the edges makes width and height non-negative, which the shifts rely on to move in
  // the right direction.
  if (aRect.Bottom < aRect.Top) std::swap(aRect.Top, aRect.Bottom);
  if (aRect.Right < aRect.Left) std::swap(aRect.Left, aRect.Right);
}

template <typename R, typename T>
void AlignRotate(R& aRect, TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle)
{
  Normalize(aRect);
  // Both sizes are taken before any edge moves, because the quarter turns below rebuild the far
  // edges from them.
  const T w = aRect.Right - aRect.Left;
  const T h = aRect.Bottom - aRect.Top;
  const bool justify = aHorz == TZORHorzAlign::haJustify;
  // A justified box is left where it is at the other three angles, though its edges have already
  // been put in order.
  if (justify && aAngle != TZORAngle::ag0) return;
  const int hi = static_cast<int>(aHorz);
  const int vi = static_cast<int>(aVert);
  T dx = 0;
  T dy = 0;
  switch (aAngle) {
    case TZORAngle::ag0:
      dx = justify ? T(0) : Shift(hi, w);
      dy = Shift(vi, h);
      break;
    case TZORAngle::ag90:
      // At ag90 the text direction points up the page, so the width acts on y and the horizontal
      // index is mirrored: 2 - hi swaps first and last and keeps the middle. A 10 by 4 box at (0,
      // 0) with first alignments gets dy = -10 and dx = 0, and so covers x 0 to 4 and y -10 to 0.
      dy = Shift(2 - hi, w);
      dx = Shift(vi, h);
      break;
    case TZORAngle::ag180:
      // A half turn mirrors both axes, so a box with first alignments ends at its reference point
      // instead of starting there.
      dx = Shift(2 - hi, w);
      dy = Shift(2 - vi, h);
      break;
    case TZORAngle::ag270:
      // At ag270 the text runs down the page: the horizontal index applies to y unchanged, while
      // the lines advance towards -x and the vertical index is mirrored.
      dy = Shift(hi, w);
      dx = Shift(2 - vi, h);
      break;
  }
  aRect.Left += dx;
  aRect.Top += dy;
  if (aAngle == TZORAngle::ag90 || aAngle == TZORAngle::ag270) {
    // Width and height change places on the page, so the far edges are rebuilt from the edges just
    // moved rather than shifted.
    aRect.Bottom = aRect.Top + w;
    aRect.Right = aRect.Left + h;
  } else {
    aRect.Right += dx;
    aRect.Bottom += dy;
  }
}

// Offset of a text-box origin along one axis, by the first, middle and last
// alignment: +pad, -size/2, -size - pad.
template <typename T>
T Inset(int aIndex, T aSize, T aPad)
{
  // The padding pushes the block away from the anchor on the side it is aligned to, and a centred
  // block ignores it. Size 20 with padding 2 gives 2, -10 or -22.
  switch (aIndex) {
    case 0: return aPad;
    case 1: return -Half(aSize);
    default: return -aSize - aPad;
  }
}

// +pad, 0, -pad for the first, middle and last alignment.
inline float SignedPad(int aIndex, float aPad) { return aIndex == 0 ? aPad : aIndex == 1 ? 0.0f : -aPad; }
inline int VertIndex(TZORVertAlign aVert) { return static_cast<int>(aVert); }
// Justified text starts at its left edge, so it shares index 0 instead of falling into the
// last-alignment branch of Shift, Inset and SignedPad.
inline int HorzIndex(TZORHorzAlign aHorz) { return aHorz == TZORHorzAlign::haJustify ? 0 : static_cast<int>(aHorz); }
// NaN fails the comparison too and becomes 0, so it can't spread into an origin.
inline float Positive(float aValue) { return aValue > 0.0f ? aValue : 0.0f; }

template <typename T>
void TitleOrigin(TZORAngle aAngle, TZORNutriType aStyle, T aLeft, T aTop, T aWidth, T aHeight, T& aX, T& aY)
{
  // Corner index: 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right.
  static constexpr int kStyle1[4] = {0, 1, 2, 3};
  static constexpr int kStyle2[4] = {1, 2, 3, 0};
  // The mask keeps the index inside the four-entry tables.
  const int a = static_cast<int>(aAngle) & 3;
  // The second table is the first advanced by one quarter turn, so ntStyle2 at ag0 uses the same
  // corner as ntStyle1 at ag90, the bottom-left one.
  const int corner = aStyle == TZORNutriType::ntStyle1 ? kStyle1[a] : kStyle2[a];
  aX = (corner >= 2) ? aLeft + aWidth : aLeft;
  aY = (corner == 1 || corner == 2) ? aTop + aHeight : aTop;
}

// Direction of the strip, the same for both styles once the style is folded
// into the angle: 0 runs +x from the left edge, 1 runs -y from the bottom,
// 2 runs -x from the right, 3 runs +y from the top.
int StripDirection(TZORNutriType aStyle, TZORAngle aAngle)
{
  // Adding 3 modulo 4 steps back one quarter turn: ntStyle2 gives 3 (down the page) at ag0 and 0
  // (to the right) at ag90.
  return (static_cast<int>(aAngle) + (aStyle == TZORNutriType::ntStyle2 ? 3 : 0)) & 3;
}

}  // namespace

// ---------------------------------------------------------------- conversions

float BaseToDrawX(const TKVNBaseDraw& aDraw, std::int64_t aValue)
{
  // The result keeps its fraction. The two axes have separate resolutions, so X must use Dpix and
  // Y Dpiy.
  return num::AsSingle(BaseToPixels(aValue, aDraw.Dpix, aDraw.DrawScale));
}

float BaseToDrawY(const TKVNBaseDraw& aDraw, std::int64_t aValue)
{
  return num::AsSingle(BaseToPixels(aValue, aDraw.Dpiy, aDraw.DrawScale));
}

std::int64_t BaseToPrintX(const TKVNBaseDraw& aDraw, std::int64_t aValue)
{
  // Rounding to whole pixels also settles a zero scale: the infinity saturates at the integer
  // limits, and 0 divided by 0 becomes 0.
  return num::Round(BaseToPixels(aValue, aDraw.Dpix, aDraw.DrawScale));
}

std::int64_t BaseToPrintY(const TKVNBaseDraw& aDraw, std::int64_t aValue)
{
  return num::Round(BaseToPixels(aValue, aDraw.Dpiy, aDraw.DrawScale));
}

float MMToDrawX(const TKVNBaseDraw& aDraw, float aValue) { return aDraw.DrawBasePtoX(aValue); }
float MMToDrawY(const TKVNBaseDraw& aDraw, float aValue) { return aDraw.DrawBasePtoY(aValue); }

int ScaleByDpi(int aValue, int aDpi)
{
  if (aDpi == 96) return aValue;
  // The product is formed in long double, so it can't overflow int, and halves go to the even
  // neighbour: at 144 dpi a size of 3 gives 4.5 and then 4, while 5 gives 7.5 and then 8.
  return num::Round32(static_cast<long double>(aValue) * aDpi / 96.0L);
}

float ScaleByDpiF(int aDpi, float aValue)
{
  if (aDpi == 96) return aValue;
  return num::AsSingle(static_cast<long double>(aDpi) * aValue / 96.0L);
}

double ArrayMedian(std::vector<double>& aValues)
{
  if (aValues.empty()) return 0.0;
  // The caller's vector stays sorted afterwards. The values must not include NaN, which has no
  // place in the ordering std::sort requires.
  std::sort(aValues.begin(), aValues.end());
  const std::size_t n = aValues.size();
  if (n % 2 == 1) return aValues[n / 2];
  // An even count has two middle values: 1, 2, 3, 10 gives (2 + 3) / 2 = 2.5. The count is at
  // least 2 here, so the lower index can't wrap.
  return (aValues[n / 2 - 1] + aValues[n / 2]) / 2.0;
}

// ---------------------------------------------------------------- boxes

void AlignRotateRect(TZORRect& aRect, TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle)
{
  // The coordinate type appears in no parameter and can't be deduced, so it is named here; it also
  // selects the truncating Half.
  AlignRotate<TZORRect, std::int64_t>(aRect, aHorz, aVert, aAngle);
}

void AlignRotateRectF(TRectF& aRect, TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle)
{
  AlignRotate<TRectF, float>(aRect, aHorz, aVert, aAngle);
}

void AlignRotateRectFPad(TRectF& aRect, TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle,
                         float aPadX, float aPadY, float& aX, float& aY)
{
  // The width is needed before AlignRotateRectF runs, because a quarter turn exchanges the sides
  // of the rectangle. Ordering the edges first keeps it non-negative.
  Normalize(aRect);
  const float w = aRect.Right - aRect.Left;
  AlignRotateRectF(aRect, aHorz, aVert, aAngle);
  // The horizontal padding is added for every alignment, whereas the vertical one follows its
  // alignment and vanishes in the middle.
  const float dx = Shift(HorzIndex(aHorz), w) + Positive(aPadX);
  const float dy = SignedPad(static_cast<int>(aVert), Positive(aPadY));
  TurnOffset(aAngle, dx, dy, aX, aY);
}

// ---------------------------------------------------------------- origins

void PadTextOrigin(TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle, float aPadX, float aPadY,
                   float& aX, float& aY)
{
  TurnOffset(aAngle, SignedPad(HorzIndex(aHorz), aPadX), SignedPad(static_cast<int>(aVert), aPadY), aX, aY);
}

void TextBoxOrigin(TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle, float aAnchorX, float aAnchorY,
                   float aWidth, float aHeight, float aPadX, float aPadY, float& aOutX, float& aOutY)
{
  aOutX = aAnchorX;
  aOutY = aAnchorY;
  // With anchor (100, 50), size 20 by 10, paddings of 2, last horizontal and first vertical
  // alignment, the offset is (-22, 2). That gives (78, 52) at ag0 and (102, 72) at ag90.
  TurnOffset(aAngle, Inset(HorzIndex(aHorz), aWidth, aPadX), Inset(VertIndex(aVert), aHeight, aPadY), aOutX, aOutY);
}

void TextBoxOriginInt(TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle, int aAnchorX, int aAnchorY,
                      int aWidth, int aHeight, int aPadX, int aPadY, int& aOutX, int& aOutY)
{
  aOutX = aAnchorX;
  aOutY = aAnchorY;
  TurnOffset(aAngle, Inset(HorzIndex(aHorz), aWidth, aPadX), Inset(VertIndex(aVert), aHeight, aPadY), aOutX, aOutY);
}

void CodeBoxOrigin(TZORHorzAlign aHorz, TZORVertAlign aVert, TZORAngle aAngle, float aAnchorX, float aAnchorY,
                   float aPageWidth, float aPageHeight, float aOffsetX, float aOffsetY, float& aOutX,
                   float& aOutY)
{
  const bool upright = aAngle == TZORAngle::ag0 || aAngle == TZORAngle::ag180;
  // The sizes are measured on the page, so a quarter turn has to exchange them to get back to the
  // block's frame: a page size of 40 by 100 at ag90 is a block 100 wide and 40 high.
  const float w = upright ? aPageWidth : aPageHeight;
  const float h = upright ? aPageHeight : aPageWidth;
  aOutX = aAnchorX;
  aOutY = aAnchorY;
  TurnOffset(aAngle, aOffsetX + Shift(HorzIndex(aHorz), w), aOffsetY + Shift(static_cast<int>(aVert), h), aOutX,
             aOutY);
}

void PolyTextOrigin(TZORHorzAlign aHorz, TZORAngle aAngle, float aLineWidth, float aPadX, float aPadY, float& aX,
                    float& aY)
{
  // Only the horizontal alignment counts, with the width of this one line, so lines of different
  // widths are each aligned on their own.
  TurnOffset(aAngle, Inset(HorzIndex(aHorz), aLineWidth, Positive(aPadX)), Positive(aPadY), aX, aY);
}

// ---------------------------------------------------------------- Nutri-Score

void NutriTitleOrigin(TZORAngle aAngle, TZORNutriType aStyle, float aLeft, float aTop, float aWidth, float aHeight,
                      float& aOutX, float& aOutY)
{
  TitleOrigin(aAngle, aStyle, aLeft, aTop, aWidth, aHeight, aOutX, aOutY);
}

void NutriTitleOriginInt(TZORAngle aAngle, TZORNutriType aStyle, int aLeft, int aTop, int aWidth, int aHeight,
                         int& aOutX, int& aOutY)
{
  TitleOrigin(aAngle, aStyle, aLeft, aTop, aWidth, aHeight, aOutX, aOutY);
}

void NutriStripRect(const TRectF& aRect, TZORNutriType aStyle, TZORAngle aAngle, float& aCellSize, TRectF& aCell)
{
  const float l = aRect.Left, t = aRect.Top, r = aRect.Right, b = aRect.Bottom;
  const float w = r - l, h = b - t;
  const int d = StripDirection(aStyle, aAngle);
  const bool alongX = d % 2 == 0;
  // The breadth is the side across the strip, the height when the strip runs along x.
  const float across = alongX ? h : w;
  float c = aCellSize;
  float x = l, y = t;
  if (across > c) {
    // The cell keeps its size, centred across, at the strip's first end.
    switch (d) {
      case 0: x = l; y = t + (h - c) / 2; break;
      case 1: x = l + (w - c) / 2; y = b - c; break;
      case 2: x = r - c; y = t + (h - c) / 2; break;
      default: x = l + (w - c) / 2; y = t; break;
    }
  } else {
    // The cell fills the breadth and the five-cell strip is centred along.
    c = across;
    switch (d) {
      case 0: x = l + (w - 5 * c) / 2; y = t; break;
      // The strip runs upwards here, so its first cell is the lowest: with t = 0, h = 100 and c =
      // 10 the strip covers 25 to 75 and the first cell starts at 65. A strip longer than the
      // rectangle sticks out equally at both ends.
      case 1: x = l; y = t + (h + 5 * c) / 2 - c; break;
      case 2: x = l + (w + 5 * c) / 2 - c; y = t; break;
      default: x = l; y = t + (h - 5 * c) / 2; break;
    }
  }
  // The caller gets the size actually used, which may be smaller than the one it passed in.
  aCellSize = c;
  aCell.Left = x;
  aCell.Top = y;
  aCell.Right = x + c;
  aCell.Bottom = y + c;
}

void NutriStepRect(TRectF& aCell, TZORAngle aAngle, TZORNutriType aStyle, bool aBackwards, float aStep)
{
  // The tables are indexed by StripDirection and must keep its order: right, up, left, down.
  static constexpr int kDx[4] = {1, 0, -1, 0};
  static constexpr int kDy[4] = {0, -1, 0, 1};
  const int d = StripDirection(aStyle, aAngle);
  const float s = aBackwards ? -aStep : aStep;
  const float dx = static_cast<float>(kDx[d]) * s;
  const float dy = static_cast<float>(kDy[d]) * s;
  aCell.Left += dx;
  aCell.Right += dx;
  aCell.Top += dy;
  aCell.Bottom += dy;
}

void NutriBodyRect(TRectF& aRect, TZORAngle aAngle, TZORNutriType aStyle)
{
  const float w = aRect.Right - aRect.Left;
  const float h = aRect.Bottom - aRect.Top;
  // The title side, in the order top, left, bottom, right.
  static constexpr int kStyle1[4] = {0, 1, 2, 3};
  static constexpr int kStyle2[4] = {1, 2, 3, 0};
  const int a = static_cast<int>(aAngle) & 3;
  // The cut side turns with the angle. For ntStyle1 at ag0 a height of 90 loses its top 30 and
  // leaves 60 for the strip.
  switch (aStyle == TZORNutriType::ntStyle1 ? kStyle1[a] : kStyle2[a]) {
    case 0: aRect.Top += h / 3; break;
    case 1: aRect.Left += w / 3; break;
    case 2: aRect.Bottom = aRect.Top + 2 * h / 3; break;
    default: aRect.Right = aRect.Left + 2 * w / 3; break;
  }
}

float NutriStripLength(const TRectF& aRect, TZORAngle aAngle, TZORNutriType aStyle, float aGap)
{
  const bool alongX = StripDirection(aStyle, aAngle) % 2 == 0;
  const float length = alongX ? aRect.Right - aRect.Left : aRect.Bottom - aRect.Top;
  // Five cells have four gaps between them, so a length of 104 with a gap of 1 leaves 100, or 20
  // for each cell.
  return length - 4 * aGap;
}
