/*
 * Turns a line's end points and the text's metrics into a baseline start, a box corner, a rotation
 * and two gap ends. Control takes one of four paths: horizontal lines, vertical lines, slanted
 * lines with a label that ignores the slope, and slanted lines with a label that follows it. Each
 * path fills the same local points, and the output parameters are written together at the end. Y
 * grows downwards, so "above" means a smaller y.
 */
#include "foundation/line_text.h"

#include "foundation/numeric.h"
#include "foundation/units.h"

#include <cmath>
#include <utility>

namespace {

using real = long double;

// -pi/2 as the float the label angle is stored in.
constexpr float kVertical = -1.5707964f;

struct TPt {
  std::int64_t X = 0, Y = 0;
};

// Halves go to the even neighbour: 30.5 gives 30, 31.5 gives 32.
std::int64_t R(real v) { return num::Round(v); }

// (a + b) div 2 without overflow.
std::int64_t HalfSum(std::int64_t a, std::int64_t b)
{
  // The quotient is cut toward zero while R rounds to nearest, so the box corner and the baseline
  // start can differ by one unit. With x1 = 0, x2 = 103 and TW = 40 the corner gets 51 - 20 = 31,
  // the baseline R(51.5 - 20) = 32.
  return static_cast<std::int64_t>((static_cast<__int128>(a) + b) / 2);
}

}  // namespace

void PlaceLineText(TZORTextPos aTextPos, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                   std::int64_t aFontHeight, std::int64_t aTextWidth, std::int64_t aAscent, std::int64_t aDescent,
                   std::int64_t& aGap1X, std::int64_t& aGap1Y, std::int64_t& aGap2X, std::int64_t& aGap2Y,
                   std::int64_t& aTxtX, std::int64_t& aTxtY, std::int64_t& aPTxtX, std::int64_t& aPTxtY,
                   float& aAngleText)
{
  const std::int64_t FH = aFontHeight, TW = aTextWidth, AS = aAscent, DE = aDescent;
  const real Mx = (static_cast<real>(x1) + x2) / 2, My = (static_cast<real>(y1) + y2) / 2;
  const std::int64_t Mix = HalfSum(x1, x2), Miy = HalfSum(y1, y2);
  const std::int64_t E = (AS + DE) / 2;
  const real halfTW = static_cast<real>(TW) / 2, halfFH = static_cast<real>(FH) / 2;

  // The points start at (0, 0), and that is what the gap reports in the cases that never call
  // order.
  TPt T, C, G1, G2;
  float angle = 0;

  // Gap points of an axis-parallel line, gLow having the smaller coordinate;
  // G1 is the one nearer P1.
  const auto order = [&](bool p1Lower, TPt gLow, TPt gHigh) {
    G1 = p1Lower ? gLow : gHigh;
    G2 = p1Lower ? gHigh : gLow;
  };

  // A line of zero length also comes here, so the slanted paths below never divide by a zero dx or
  // dy.
  if (y1 == y2) {
    const std::int64_t left = R(Mx - halfTW);
    switch (aTextPos) {
      case TZORTextPos::tpAbove:
        T = {left, y1 - DE};
        C = {Mix - TW / 2, y1 - (AS + DE)};
        break;
      case TZORTextPos::tpBelow:
        T = {left, y1 + AS};
        C = {Mix - TW / 2, y1};
        break;
      case TZORTextPos::tpVert:
        angle = kVertical;
        T = {AS + R(Mx - halfFH) - DE, y1 + TW / 2};
        C = {Mix - E, y1 + TW / 2};
        order(x1 < x2, {R(Mx - halfFH), y1}, {R(Mx + halfFH), y1});
        break;
      default:  // tpMiddle, tpMiddleRemove, tpHorz
        T = {left, y1 + DE};
        C = {Mix - TW / 2, y1 - E};
        order(x1 < x2, {left, y1}, {R(Mx + halfTW), y1});
        break;
    }
  } else if (x1 == x2) {
    angle = kVertical;
    // Text turned by -pi/2 runs upwards, so it starts at the largest y of its extent.
    const std::int64_t bottom = R(My + halfTW);
    switch (aTextPos) {
      case TZORTextPos::tpAbove:
        T = {x1 - DE, bottom};
        C = {x1 - (AS + DE), Miy + TW / 2};
        break;
      case TZORTextPos::tpBelow:
        T = {x1 + AS, bottom};
        C = {x1, Miy + TW / 2};
        break;
      case TZORTextPos::tpHorz:
        angle = 0;
        T = {R(x1 - halfTW), AS + R(My - halfFH) - DE};
        C = {x1 - TW / 2, Miy - E};
        order(y1 < y2, {x1, R(My - halfFH)}, {x1, R(My + halfFH)});
        break;
      default:  // tpMiddle, tpMiddleRemove, tpVert
        T = {x1 + DE, bottom};
        C = {x1 - E, Miy + TW / 2};
        order(y1 < y2, {x1, R(My - halfTW)}, {x1, bottom});
        break;
    }
  } else if (aTextPos == TZORTextPos::tpHorz || aTextPos == TZORTextPos::tpVert) {
    // The label stays upright (or vertical) and the line is cut where it
    // crosses the label's box.
    real left, right, top, bottom;
    if (aTextPos == TZORTextPos::tpHorz) {
      T = {R(Mx - halfTW), AS + R(My - halfFH) - DE};
      C = {Mix - TW / 2, Miy - E};
      left = Mx - halfTW; right = Mx + halfTW; top = My - halfFH; bottom = My + halfFH;
    } else {
      angle = kVertical;
      T = {AS + R(Mx - halfFH) - DE, R(My + halfTW)};
      C = {Mix - E, Miy + TW / 2};
      left = Mx - halfFH; right = Mx + halfFH; top = My - halfTW; bottom = My + halfTW;
    }
    // A gap end that no edge gives stays at the midpoint, so that the line
    // is drawn whole rather than through an unset point.
    G1 = G2 = {R(Mx), R(My)};
    // The line passes through the box's centre, so it leaves by two opposite edges. With P1 (0,
    // 0), P2 (100, 20), FH = 20 and TW = 40, left gives (30, 6) and right gives (70, 14), while
    // top and bottom would need x = 0 and x = 100, outside the box.
    const real dx = static_cast<real>(x2) - x1, dy = static_cast<real>(y2) - y1;
    const auto atX = [&](real x, TPt& g) {
      const real y = y1 + (x - x1) * dy / dx;
      if (top <= y && y <= bottom) g = {R(x), R(y)};
    };
    const auto atY = [&](real y, TPt& g) {
      const real x = x1 + (y - y1) * dx / dy;
      if (left <= x && x <= right) g = {R(x), R(y)};
    };
    atX(left, G2);
    atX(right, G1);
    atY(top, G2);
    atY(bottom, G1);
    // The edges were assigned without regard to the line's direction; this puts the end nearer P1
    // into G1.
    if (Distance64(x1, y1, G2.X, G2.Y) < Distance64(x1, y1, G1.X, G1.Y)) std::swap(G1, G2);
  } else {
    // Along a slanted line: the label starts half its width before the midpoint.
    angle = num::AsSingle(std::atan((static_cast<real>(y2) - y1) / (static_cast<real>(x2) - x1)));
    // Taken from the rounded single-precision angle, so that the positions match the rotation the
    // caller receives. The arctangent keeps c positive, so the text runs left to right whichever
    // end is P1.
    const real c = std::cos(static_cast<real>(angle)), s = std::sin(static_cast<real>(angle));
    // (O, V) is the label's left end on the line. For a slope of 3 across to 4 down, TW = 100 and
    // midpoint (150, 200), it is (120, 160).
    const real O = Mx - halfTW * c, V = My - halfTW * s;
    order(x1 < x2, {R(O), R(V)}, {R(Mx + halfTW * c), R(My + halfTW * s)});
    const real D = static_cast<real>(AS) + DE;
    // Offsets across the line go along (s, -c), which is "up" as seen from the text.
    switch (aTextPos) {
      case TZORTextPos::tpAbove:
        C = {R(D * s) + R(O), R(V) - R(D * c)};
        T = {R(O + s * DE), R(V - DE * c)};
        break;
      case TZORTextPos::tpBelow:
        C = {R(O), R(V)};
        T = {R(O - s * AS), R(V + AS * c)};
        break;
      default: {  // tpMiddle, tpMiddleRemove
        C = {R(s * D / 2) + R(O), R(V) - R(D / 2 * c)};
        // Distance from the line down to the baseline when the box is centred on it: AS = 80 and
        // DE = 20 put the box's top 50 above the line and the baseline 30 below.
        const real Rm = AS - D / 2;
        T = {R(O - s * Rm), R(V + Rm * c)};
        break;
      }
    }
  }

  aGap1X = G1.X;
  aGap1Y = G1.Y;
  aGap2X = G2.X;
  aGap2Y = G2.Y;
  aTxtX = T.X;
  aTxtY = T.Y;
  aPTxtX = C.X;
  aPTxtY = C.Y;
  aAngleText = angle;
}
