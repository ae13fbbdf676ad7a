/*
 * Converts points between units, base units and pixels, does rectangle and vector arithmetic, and
 * resets or fills small state records. Lengths in a unit enter through ToBase and leave through
 * BaseToUnits, while the Draw methods ask the draw target for positions. The scaling code here
 * widens to long double before it multiplies or divides. The link and marker records depend on
 * call order: Reset first, then SetPos or FindRef, with SetLast after a marker is drawn.
 */
#include "foundation/types.h"

#include "foundation/draw_base.h"
#include "foundation/numeric.h"
#include "foundation/units.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

std::int64_t ToBase(float aValue, TZORUnits aUnit) noexcept { return UnitsToBase(aUnit, aValue); }

// Round(value * dpi / (25400 * DrawScale)); long double holds the product
// exactly for every coordinate a drawing can have.
std::int32_t PrintPixels(std::int64_t aValue, std::int32_t aDpi, std::int64_t aDrawScale) noexcept
{
  const long double scale = 25400.0L * static_cast<long double>(aDrawScale);
  // At 300 dpi, 25400 base units give 300 pixels at scale 1 and 30 at scale 10. aDrawScale must
  // not be 0.
  return num::ClampToInt32(num::Round(static_cast<long double>(aValue) * aDpi / scale));
}

}  // namespace

// ---------------------------------------------------------------- TZORPto

TZORPto TZORPto::Define(float aX, float aY, TZORUnits aUnit) noexcept { return {ToBase(aX, aUnit), ToBase(aY, aUnit)}; }

std::int32_t TZORPto::GetDraw(std::int32_t aValue, std::int32_t aDPI) noexcept
{
  const std::int64_t product = static_cast<std::int64_t>(aValue) * aDPI;
  return num::Round32(static_cast<long double>(product) / 25400.0L);
}

float TZORPto::GetX(TZORUnits aUnit) const noexcept { return BaseToUnits(aUnit, bX); }
float TZORPto::GetY(TZORUnits aUnit) const noexcept { return BaseToUnits(aUnit, bY); }
float TZORPto::DrawX(const TKVNBaseDraw& drw) const noexcept { return drw.GetDrawX(bX); }
float TZORPto::DrawY(const TKVNBaseDraw& drw) const noexcept { return drw.GetDrawY(bY); }
float TZORPto::DrawGapX(std::int32_t aGap, const TKVNBaseDraw& drw) const noexcept { return drw.GetDrawX(bX + aGap); }
float TZORPto::DrawGapY(std::int32_t aGap, const TKVNBaseDraw& drw) const noexcept { return drw.GetDrawY(bY + aGap); }
std::int32_t TZORPto::PrintX(const TKVNBaseDraw& drw) const noexcept { return PrintPixels(bX, drw.Dpix, drw.DrawScale); }
std::int32_t TZORPto::PrintY(const TKVNBaseDraw& drw) const noexcept { return PrintPixels(bY, drw.Dpiy, drw.DrawScale); }

void TZORPto::Move(float aX, float aY, TZORUnits aUnit) noexcept
{
  // The step is rounded to whole base units before it is added, so many tiny moves add up rounded
  // steps, not the exact distance.
  bX += ToBase(aX, aUnit);
  bY += ToBase(aY, aUnit);
}

void TZORPto::SetValues(float aX, float aY, TZORUnits aUnit) noexcept
{
  bX = ToBase(aX, aUnit);
  bY = ToBase(aY, aUnit);
}

void TZORPto::SetDpIBaseX(float aX, std::int32_t dpi) noexcept
{
  // 10 pixels at 300 dpi give 254000 / 300 = 846.67, stored as 847. dpi must not be 0.
  bX = num::Round(static_cast<long double>(aX) * 25400.0L / dpi);
}

void TZORPto::SetDpIBaseY(float aY, std::int32_t dpi) noexcept
{
  bY = num::Round(static_cast<long double>(aY) * 25400.0L / dpi);
}

void TZORPto::SetX(float aX, TZORUnits aUnit) noexcept { bX = ToBase(aX, aUnit); }
void TZORPto::SetY(float aY, TZORUnits aUnit) noexcept { bY = ToBase(aY, aUnit); }

// ---------------------------------------------------------------- TZORPto64

bool TZORPto64::PointInCircle(const TZORPto64& aPoint, const TZORPto64& aCenter, std::int64_t aRadius) noexcept
{
  // A point exactly on the circle counts as inside; a negative radius matches nothing.
  return aPoint.Distance(aCenter) <= static_cast<double>(aRadius);
}

double TZORPto64::Distance(const TZORPto64& P2) const noexcept
{
  // Widening before subtracting keeps the difference and its square from wrapping in 64-bit
  // integers.
  const long double dx = static_cast<long double>(P2.X) - X;
  const long double dy = static_cast<long double>(P2.Y) - Y;
  return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

float TZORPto64::Angle(const TZORPto64& aPoint) const noexcept
{
  // The direction runs from aPoint to this point: (0, 10) against an aPoint of (0, 0) gives pi /
  // 2.
  return num::AsSingle(std::atan2(static_cast<long double>(Y) - aPoint.Y, static_cast<long double>(X) - aPoint.X));
}

// ---------------------------------------------------------------- TZORRect

bool TZORRect::IntersectRect(TZORRect& aRect, const TZORRect& R1, const TZORRect& R2) noexcept
{
  // aRect is written before R2 is read, so it may be the same object as R1 but not as R2.
  // Intersect and Union pass a fresh local instead.
  aRect = R1;
  aRect.Left = std::max(aRect.Left, R2.Left);
  aRect.Top = std::max(aRect.Top, R2.Top);
  aRect.Right = std::min(aRect.Right, R2.Right);
  aRect.Bottom = std::min(aRect.Bottom, R2.Bottom);
  // Edges 0 to 10 and 10 to 20 leave Left = Right = 10, so rectangles that merely touch end up
  // here.
  if (aRect.IsEmpty()) {
    aRect = Empty();
    return false;
  }
  return true;
}

bool TZORRect::UnionRect(TZORRect& aRect, const TZORRect& R1, const TZORRect& R2) noexcept
{
  // The edges of R1 count even when it is empty: (0, 0, 0, 0) with (5, 5, 10, 10) gives (0, 0, 10,
  // 10).
  aRect = R1;
  if (!R2.IsEmpty()) {
    aRect.Left = std::min(aRect.Left, R2.Left);
    aRect.Top = std::min(aRect.Top, R2.Top);
    aRect.Right = std::max(aRect.Right, R2.Right);
    aRect.Bottom = std::max(aRect.Bottom, R2.Bottom);
  }
  if (aRect.IsEmpty()) {
    aRect = Empty();
    return false;
  }
  return true;
}

TZORRect TZORRect::Intersect(const TZORRect& R1, const TZORRect& R2) noexcept
{
  TZORRect r;
  IntersectRect(r, R1, R2);
  return r;
}

TZORRect TZORRect::Union(const TZORRect& R1, const TZORRect& R2) noexcept
{
  TZORRect r;
  UnionRect(r, R1, R2);
  return r;
}

void TZORRect::NormalizeRect() noexcept
{
  // Reversed edges make IsEmpty true, so a rectangle built from two arbitrary corners needs this
  // before the other tests.
  if (Bottom < Top) std::swap(Top, Bottom);
  if (Right < Left) std::swap(Left, Right);
}

bool TZORRect::IntersectsWith(const TZORRect& R) const noexcept
{
  // Emptiness is not tested: a zero-size rectangle strictly inside the other answers true here,
  // while IntersectRect answers false.
  return Left < R.Right && R.Left < Right && Top < R.Bottom && R.Top < Bottom;
}

bool TZORRect::Contains(std::int64_t DX, std::int64_t DY) const noexcept
{
  return Left <= DX && DX < Right && Top <= DY && DY < Bottom;
}

bool TZORRect::Contains(const TZORRect& R) const noexcept
{
  // All four edges are inclusive, unlike the point test, so a rectangle contains itself.
  return R.Left >= Left && R.Right <= Right && R.Top >= Top && R.Bottom <= Bottom;
}

void TZORRect::Offset(std::int64_t DX, std::int64_t DY) noexcept
{
  Left += DX;
  Right += DX;
  Top += DY;
  Bottom += DY;
}

void TZORRect::Inflate(std::int64_t DL, std::int64_t DT, std::int64_t DR, std::int64_t DB) noexcept
{
  // Negative amounts shrink. Nothing stops edges from crossing: -6 on every side of a 10-wide box
  // gives a width of -2, which IsEmpty reports as empty.
  Left -= DL;
  Top -= DT;
  Right += DR;
  Bottom += DB;
}

// ---------------------------------------------------------------- other points

float TZORBase::MMX(std::int64_t aScale) const noexcept
{
  return num::AsSingle(static_cast<long double>(X) / (1000.0L * aScale));
}

float TZORBase::MMY(std::int64_t aScale) const noexcept
{
  return num::AsSingle(static_cast<long double>(Y) / (1000.0L * aScale));
}

TZORBPoint TZORBPoint::operator*(float aFactor) const noexcept
{
  return {num::Round(static_cast<long double>(X) * aFactor), num::Round(static_cast<long double>(Y) * aFactor),
          IsValid};
}

TZORBPoint TZORBPoint::operator/(float aFactor) const noexcept
{
  if (aFactor == 0) return *this;
  // The float reciprocal shows in large coordinates: 300000000 / 3 gives 100000003, not 100000000.
  const float r = 1.0f / aFactor;
  return {num::Round(static_cast<long double>(X) * r), num::Round(static_cast<long double>(Y) * r), IsValid};
}

float TZORRefLine::DrawX1(const TKVNBaseDraw& drw) const noexcept { return drw.GetDrawX(bX1); }
float TZORRefLine::DrawY1(const TKVNBaseDraw& drw) const noexcept { return drw.GetDrawY(bY1); }
float TZORRefLine::DrawX2(const TKVNBaseDraw& drw) const noexcept { return drw.GetDrawX(bX2); }
float TZORRefLine::DrawY2(const TKVNBaseDraw& drw) const noexcept { return drw.GetDrawY(bY2); }

// ---------------------------------------------------------------- TZOLink, TZORRef

void TZOLink::Reset(bool aDraw, bool aIni) noexcept
{
  ID = 0;
  bX = -1;
  bY = -1;
  // Without aIni the ends survive, so the next SetPos continues where the last one stopped.
  if (aIni) {
    PosFrom = -1;
    PosTo = -1;
  }
  if (aDraw) draw = false;
}

void TZOLink::SetPos(std::int16_t aValue) noexcept
{
  // Once PosFrom is set, each further call overwrites PosTo. Passing -1 first leaves PosFrom
  // unset.
  if (PosFrom == -1) PosFrom = aValue;
  else PosTo = aValue;
}

void TZORRef::Reset(bool aDraw) noexcept
{
  bX = bY = lbX = lbY = -1;
  pX = pY = lpX = lpY = -1;
  fType = TZORefType::rtyRect;
  link = false;
  drawed = false;
  if (aDraw) draw = false;
}

void TZORRef::FindRef(TZORefType aType) noexcept
{
  fType = aType;
  link = true;
  // A new shape at an unchanged point updates fType but does not request drawing. draw is raised
  // here and not lowered; Reset with aDraw clears it.
  if (bX != lbX || bY != lbY) {
    lbX = bX;
    lbY = bY;
    draw = true;
  }
}

void TZORRef::SetLast() noexcept
{
  // From here SamePoint holds until pX or pY changes, provided pX is not -1. lbX and lbY belong to
  // FindRef and stay untouched.
  lpX = pX;
  lpY = pY;
  oType = fType;
  drawed = true;
}

// ---------------------------------------------------------------- TDataEdit, TZORDrawConf

void TDataEdit::Reset()
{
  fSel = fIsAltPress = fEditing = fAddedUnicode = false;
  fPos = 0;
  fType = TZORInputType::intNone;
  sCode.clear();
  sVal.clear();
  fX = fY = -1;
  fW = fH = 0;
}

void TZORDrawConf::Ini(TAlphaColor aFColor, TAlphaColor aBColor, bool aFill, TZOLineType aLineT, float aPWidth) noexcept
{
  fFColor = aFColor;
  fBColor = aBColor;
  fFill = aFill;
  fLinType = aLineT;
  fPenWidth = aPWidth;
  // Font fields keep their values; IniFont sets those, and the two calls can come in either order.
  fRound = fScalePen = fPath = fIniPath = false;
}

void TZORDrawConf::IniFont(TAlphaColor aFontColor, bool aBold, bool aItalic, bool aUnderline, const QString& aFont,
                           float aFontheight, float aFontScale)
{
  fFontColor = aFontColor;
  fBold = aBold;
  fItalic = aItalic;
  fUnderline = aUnderline;
  fFontName = aFont;
  fFontHeight = aFontheight;
  fFontScale = aFontScale;
}
