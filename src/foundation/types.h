#pragma once
// The small value types every part of the system shares: points and
// rectangles in base units (micrometres in signed 64-bit integers), snap
// markers, connector anchors, typed-coordinate input, the inspector's
// in-place editor state and the symbol drawing settings. Records are plain
// values with public fields, copied by assignment.
//
// Pixel conversions read a draw target (TKVNBaseDraw, draw_base.h).

#include "foundation/enum_set.h"
#include "foundation/enums.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class TKVNBaseDraw;

// ---------------------------------------------------------------- platform stand-ins

// 32-bit colour 0xAARRGGBB: alpha in the top byte, blue in the low byte.
using TAlphaColor = std::uint32_t;
// The older layout 0x00BBGGRR: red in the low byte, no alpha.
using TColor = std::uint32_t;

enum class TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TEnumSet<TFontStyle, std::uint8_t>;

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

enum class TShiftStateItem : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TEnumSet<TShiftStateItem, std::uint16_t>;

// Integer and float points of the platform.
struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  constexpr bool operator==(const TPoint&) const noexcept = default;
};

struct TPointF {
  float X = 0;
  float Y = 0;
  constexpr bool operator==(const TPointF&) const noexcept = default;
};

// Float rectangle of the platform, by its edges.
struct TRectF {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
  constexpr bool operator==(const TRectF&) const noexcept = default;
};

// ---------------------------------------------------------------- points in base units

// A point in base units. The unit factor of a TZORUnits value is the number of
// base units per unit (units.h); values given in a unit are rounded halves to
// even.
struct TZORPto {
  std::int64_t bX = 0;
  std::int64_t bY = 0;

  static TZORPto Define(float aX, float aY, TZORUnits aUnit) noexcept;
  static TZORPto DefineBase(std::int64_t aX, std::int64_t aY) noexcept { return {aX, aY}; }
  // Round(aValue * aDPI / 25400). The product is taken in 64 bits: a 32-bit
  // product would wrap for lengths above about 1.8 m at 1200 dpi.
  static std::int32_t GetDraw(std::int32_t aValue, std::int32_t aDPI) noexcept;

  float GetX(TZORUnits aUnit) const noexcept;
  float GetY(TZORUnits aUnit) const noexcept;
  // Pixel position on a draw target.
  float DrawX(const TKVNBaseDraw& drw) const noexcept;
  float DrawY(const TKVNBaseDraw& drw) const noexcept;
  // Pixel position of (coordinate + aGap).
  float DrawGapX(std::int32_t aGap, const TKVNBaseDraw& drw) const noexcept;
  float DrawGapY(std::int32_t aGap, const TKVNBaseDraw& drw) const noexcept;
  // Round(coordinate * Dpix / (25400 * DrawScale)), Dpiy for Y.
  std::int32_t PrintX(const TKVNBaseDraw& drw) const noexcept;
  std::int32_t PrintY(const TKVNBaseDraw& drw) const noexcept;

  bool SamePto(std::int64_t aX, std::int64_t aY) const noexcept { return bX == aX && bY == aY; }
  void Reset() noexcept { bX = 0; bY = 0; }
  void BaseMove(std::int64_t mX, std::int64_t mY) noexcept { bX += mX; bY += mY; }
  void Move(float aX, float aY, TZORUnits aUnit) noexcept;
  void SetValue(const TZORPto& aValue) noexcept { *this = aValue; }
  void SetValues(float aX, float aY, TZORUnits aUnit) noexcept;
  void SetBase(std::int64_t aX, std::int64_t aY) noexcept { bX = aX; bY = aY; }
  void SetBaseX(std::int64_t aX) noexcept { bX = aX; }
  void SetBaseY(std::int64_t aY) noexcept { bY = aY; }
  // From a pixel value at a resolution: Round(value * 25400 / dpi).
  void SetDpIBaseX(float aX, std::int32_t dpi) noexcept;
  void SetDpIBaseY(float aY, std::int32_t dpi) noexcept;
  void SetX(float aX, TZORUnits aUnit) noexcept;
  void SetY(float aY, TZORUnits aUnit) noexcept;

  constexpr bool operator==(const TZORPto&) const noexcept = default;
};
// The point list of an item.
using TZORPtoA = std::vector<TZORPto>;

struct TZORPto64 {
  std::int64_t X = 0;
  std::int64_t Y = 0;

  static constexpr TZORPto64 Create(std::int64_t aX, std::int64_t aY) noexcept { return {aX, aY}; }
  static constexpr TZORPto64 Create(const TZORPto64& P) noexcept { return P; }
  static constexpr TZORPto64 Zero() noexcept { return {0, 0}; }
  // Distance from aPoint to aCenter <= aRadius.
  static bool PointInCircle(const TZORPto64& aPoint, const TZORPto64& aCenter, std::int64_t aRadius) noexcept;

  constexpr bool operator==(const TZORPto64&) const noexcept = default;
  constexpr TZORPto64 operator+(const TZORPto64& o) const noexcept { return {X + o.X, Y + o.Y}; }
  constexpr TZORPto64 operator-(const TZORPto64& o) const noexcept { return {X - o.X, Y - o.Y}; }

  double Distance(const TZORPto64& P2) const noexcept;
  void SetLocation(std::int64_t aX, std::int64_t aY) noexcept { X = aX; Y = aY; }
  void SetLocation(const TZORPto64& P) noexcept { *this = P; }
  void Offset(std::int64_t DX, std::int64_t DY) noexcept { X += DX; Y += DY; }
  void Offset(const TZORPto64& P) noexcept { X += P.X; Y += P.Y; }
  constexpr TZORPto64 Add(const TZORPto64& P) const noexcept { return *this + P; }
  constexpr TZORPto64 Subtract(const TZORPto64& P) const noexcept { return *this - P; }
  constexpr bool IsZero() const noexcept { return X == 0 && Y == 0; }
  // atan2(Y - aPoint.Y, X - aPoint.X) in radians, from -pi to pi.
  float Angle(const TZORPto64& aPoint) const noexcept;
};

// A rectangle of base units. An empty rectangle has Right <= Left or
// Bottom <= Top; edges touching do not intersect, and Contains takes the left
// and top edges but not the right and bottom ones.
struct TZORRect {
  std::int64_t Left = 0;
  std::int64_t Top = 0;
  std::int64_t Right = 0;
  std::int64_t Bottom = 0;

  static constexpr TZORRect Create(std::int64_t aLeft, std::int64_t aTop, std::int64_t aRight,
                                   std::int64_t aBottom) noexcept
  {
    return {aLeft, aTop, aRight, aBottom};
  }
  static constexpr TZORRect Create(const TZORPto64& aOrigin, std::int32_t aWidth, std::int32_t aHeight) noexcept
  {
    return {aOrigin.X, aOrigin.Y, aOrigin.X + aWidth, aOrigin.Y + aHeight};
  }
  static constexpr TZORRect Empty() noexcept { return {0, 0, 0, 0}; }

  // The intersection or union of two rectangles; an empty result becomes all
  // zero and the answer is False. UnionRect ignores an empty R2 but does not
  // test R1.
  static bool IntersectRect(TZORRect& aRect, const TZORRect& R1, const TZORRect& R2) noexcept;
  static bool UnionRect(TZORRect& aRect, const TZORRect& R1, const TZORRect& R2) noexcept;
  static TZORRect Intersect(const TZORRect& R1, const TZORRect& R2) noexcept;
  static TZORRect Union(const TZORRect& R1, const TZORRect& R2) noexcept;
  void Intersect(const TZORRect& R) noexcept { *this = Intersect(*this, R); }
  void Union(const TZORRect& R) noexcept { *this = Union(*this, R); }

  constexpr bool operator==(const TZORRect&) const noexcept = default;
  TZORRect operator+(const TZORRect& R) const noexcept { return Union(*this, R); }
  TZORRect operator*(const TZORRect& R) const noexcept { return Intersect(*this, R); }

  constexpr TZORPto64 TopLeft() const noexcept { return {Left, Top}; }
  constexpr TZORPto64 BottomRight() const noexcept { return {Right, Bottom}; }
  void SetTopLeft(const TZORPto64& P) noexcept { Left = P.X; Top = P.Y; }
  void SetBottomRight(const TZORPto64& P) noexcept { Right = P.X; Bottom = P.Y; }
  constexpr std::int64_t Width() const noexcept { return Right - Left; }
  constexpr std::int64_t Height() const noexcept { return Bottom - Top; }
  void SetWidth(std::int64_t aValue) noexcept { Right = Left + aValue; }
  void SetHeight(std::int64_t aValue) noexcept { Bottom = Top + aValue; }

  // Sets all four fields to -1 (which IsEmpty reports as empty).
  void EmptyRect() noexcept { Left = Top = Right = Bottom = -1; }
  constexpr bool IsEmpty() const noexcept { return Right <= Left || Bottom <= Top; }
  void NormalizeRect() noexcept;
  bool IntersectsWith(const TZORRect& R) const noexcept;
  bool Contains(const TZORPto64& aPoint) const noexcept { return Contains(aPoint.X, aPoint.Y); }
  bool Contains(std::int64_t DX, std::int64_t DY) const noexcept;
  bool Contains(const TZORRect& R) const noexcept;
  void Offset(std::int64_t DX, std::int64_t DY) noexcept;
  void Inflate(std::int64_t DX, std::int64_t DY) noexcept { Inflate(DX, DY, DX, DY); }
  void Inflate(std::int64_t DL, std::int64_t DT, std::int64_t DR, std::int64_t DB) noexcept;
  // Widens the box, even a point's, to hold (X, Y). Unlike Union, a box of
  // no width or height counts: a box grown point by point starts as the
  // first point.
  constexpr void Widen(std::int64_t X, std::int64_t Y) noexcept
  {
    Left = X < Left ? X : Left;
    Top = Y < Top ? Y : Top;
    Right = X > Right ? X : Right;
    Bottom = Y > Bottom ? Y : Bottom;
  }
};

// The floating-point point of the 2D geometry.
struct TPoint2D {
  double X = 0;
  double Y = 0;
  static constexpr TPoint2D Create(double AX, double AY) noexcept { return {AX, AY}; }
  constexpr bool operator==(const TPoint2D&) const noexcept = default;
};

// ---------------------------------------------------------------- other points

struct TZORBase {
  std::int64_t X = 0;
  std::int64_t Y = 0;
  static constexpr TZORBase Create(std::int64_t bX, std::int64_t bY) noexcept { return {bX, bY}; }
  // Millimetres at a drawing scale: coordinate / (1000 * aScale).
  float MMX(std::int64_t aScale) const noexcept;
  float MMY(std::int64_t aScale) const noexcept;
  constexpr bool operator==(const TZORBase&) const noexcept = default;
};

// A base-unit point that may be unset (IsValid False). Arithmetic works on X
// and Y; a sum or difference is valid when both operands are, a scaled point
// keeps the validity of its operand.
struct TZORBPoint {
  std::int64_t X = 0;
  std::int64_t Y = 0;
  bool IsValid = false;

  constexpr TZORBPoint() noexcept = default;
  constexpr TZORBPoint(std::int64_t aX, std::int64_t aY, bool aValid = false) noexcept
      : X(aX), Y(aY), IsValid(aValid)
  {
  }
  // Implicit widening of an integer point.
  constexpr TZORBPoint(const TPoint& P) noexcept : X(P.X), Y(P.Y) {}

  void Define(std::int64_t bX, std::int64_t bY) noexcept { X = bX; Y = bY; }
  void Valid(std::int64_t bX, std::int64_t bY) noexcept { X = bX; Y = bY; IsValid = true; }
  void InValid() noexcept { IsValid = false; }

  constexpr TZORBPoint operator+(const TZORBPoint& o) const noexcept { return {X + o.X, Y + o.Y, IsValid && o.IsValid}; }
  constexpr TZORBPoint operator-(const TZORBPoint& o) const noexcept { return {X - o.X, Y - o.Y, IsValid && o.IsValid}; }
  constexpr TZORBPoint operator-() const noexcept { return {-X, -Y, IsValid}; }
  // Equality compares X and Y only.
  constexpr bool operator==(const TZORBPoint& o) const noexcept { return X == o.X && Y == o.Y; }
  // Each coordinate Round(c * aFactor).
  TZORBPoint operator*(float aFactor) const noexcept;
  friend TZORBPoint operator*(float aFactor, const TZORBPoint& P) noexcept { return P * aFactor; }
  // A factor of 0 gives the point unchanged; otherwise each coordinate is
  // Round(c * r) with r = 1 / aFactor held as a float.
  TZORBPoint operator/(float aFactor) const noexcept;
};

// An integer link point of a symbol.
struct TZOLk {
  std::int32_t bX = 0;
  std::int32_t bY = 0;
  void Reset() noexcept { bX = 0; bY = 0; }
  void SetBase(std::int32_t aX, std::int32_t aY) noexcept { bX = aX; bY = aY; }
  void SetValue(const TZOLk& aValue) noexcept { *this = aValue; }
};

struct TZORSPoint {
  float X = 0;
  float Y = 0;
  static constexpr TZORSPoint Define(float aX, float aY) noexcept { return {aX, aY}; }
};

// A reference line of the design surface (the document keeps up to four).
struct TZORRefLine {
  std::int64_t bX1 = 0;
  std::int64_t bY1 = 0;
  std::int64_t bX2 = 0;
  std::int64_t bY2 = 0;
  float DrawX1(const TKVNBaseDraw& drw) const noexcept;
  float DrawY1(const TKVNBaseDraw& drw) const noexcept;
  float DrawX2(const TKVNBaseDraw& drw) const noexcept;
  float DrawY2(const TKVNBaseDraw& drw) const noexcept;
  void Reset() noexcept { bX1 = bY1 = bX2 = bY2 = 0; }
  void SetBase1(std::int64_t aX, std::int64_t aY) noexcept { bX1 = aX; bY1 = aY; }
  void SetBase2(std::int64_t aX, std::int64_t aY) noexcept { bX2 = aX; bY2 = aY; }
};

struct TZORPtoCr {
  std::int64_t bX = 0;
  std::int64_t bY = 0;
  std::int64_t iX = 0;
  std::int64_t iY = 0;
  void SetBase(std::int64_t aX, std::int64_t aY, std::int64_t aIX, std::int64_t aIY) noexcept
  {
    bX = aX; bY = aY; iX = aIX; iY = aIY;
  }
};
using TZORPtoACr = std::vector<TZORPtoCr>;

// The point-data record of the drawing-tool state.
struct TActPointData {
  std::int64_t bX = -1;
  std::int64_t bY = -1;
  std::int32_t iX = -1;
  std::int32_t iY = -1;
  float sX = -1.0f;
  float sY = -1.0f;
  void ResetActPoint() noexcept { *this = TActPointData{}; }
};

// ---------------------------------------------------------------- laid-out text lines

// A laid-out text line: txF is the position of its first character in its
// text, counted from 1 as documents store it; txT its number of characters.
struct TZORTxtInf {
  std::int32_t txF = 0;
  std::int32_t txT = 0;
  std::int64_t bX = 0;  // position in base units
  std::int64_t bY = 0;
};
using TxtLines = std::vector<TZORTxtInf>;

struct TZORFTxtInf {
  std::int32_t txF = 0;
  std::int32_t txT = 0;
  float fX = 0;  // pixel position
  float fY = 0;
};
using TxtFLines = std::vector<TZORFTxtInf>;

// ---------------------------------------------------------------- connector anchor

struct TZOLink {
  std::int32_t ID = 0;         // internal id of the item found
  std::int16_t PosFrom = -1;   // connection-point indexes of the two ends, -1 when unset
  std::int16_t PosTo = -1;
  // Positions are 64-bit like every coordinate: anchors of large drawings
  // lie beyond the 32-bit range.
  std::int64_t bX = -1;        // anchor position in base units
  std::int64_t bY = -1;
  std::int64_t sX = 0;         // a second position held for the caller
  std::int64_t sY = 0;
  bool draw = false;           // the anchor marker is to be drawn
  TZOLinkType aType = TZOLinkType::ltDirLine;

  // ID 0, position (-1, -1); aIni also clears both ends, aDraw also the
  // marker. sX, sY and aType keep their values.
  void Reset(bool aDraw, bool aIni) noexcept;
  // Fills PosFrom while it is unset, PosTo afterwards.
  void SetPos(std::int16_t aValue) noexcept;
};

// ---------------------------------------------------------------- snap-reference marker

struct TZORRef {
  std::int64_t bX = -1;   // current snap point
  std::int64_t bY = -1;
  std::int64_t lbX = -1;  // last snap point
  std::int64_t lbY = -1;
  std::int32_t pX = -1;   // current pixel position
  std::int32_t pY = -1;
  std::int32_t lpX = -1;  // last pixel position
  std::int32_t lpY = -1;
  TZORefType fType = TZORefType::rtyRect;  // marker shape of the current point
  TZORefType oType = TZORefType::rtyRect;  // marker shape last drawn
  bool draw = false;    // a marker is to be drawn
  bool drawed = false;  // a marker has been drawn
  bool link = false;    // a snap point was found

  void Reset(bool aDraw) noexcept;
  // A snap point of shape aType was found; a new point asks for drawing.
  void FindRef(TZORefType aType) noexcept;
  bool SamePoint() const noexcept { return lpX != -1 && lpX == pX && lpY == pY; }
  void SetLast() noexcept;
};

// ---------------------------------------------------------------- typed-coordinate input

struct TZORInputS {
  float X = 0;  // values typed for X, Y and the third value (length or angle)
  float Y = 0;
  float V = 0;
  std::int32_t BX = -1;
  std::int32_t BY = -1;
  std::int32_t BV = -1;
  std::int64_t OBX = -1;
  std::int64_t OBY = -1;
  std::int64_t OBV = -1;
  float OSX = -1.0f;
  float OSY = -1.0f;
  float OSV = -1.0f;
  bool Relative = false;
  bool Polar = false;
  bool Ok = false;  // input complete

  void Reset() noexcept { *this = TZORInputS{}; }
};

// ---------------------------------------------------------------- inspector in-place editor

struct TDataEdit {
  std::int32_t fX = -1;  // cell rectangle in pixels
  std::int32_t fY = -1;
  std::int32_t fW = 0;
  std::int32_t fH = 0;
  float fVal = 0;  // value, spin increment, maximum, minimum
  float fInc = 0;
  float fMax = 0;
  float fMin = 0;
  QString sVal;   // text being edited
  QString sCode;  // code text
  bool fSel = false;  // text selected
  std::int32_t fPos = 0;  // caret position and two auxiliary positions
  std::int32_t fApos = 0;
  std::int32_t fAnum = 0;
  TZORInputType fType = TZORInputType::intNone;
  bool fIsAltPress = false;
  bool fAddedUnicode = false;
  bool fEditing = false;

  // Clears the editing state; fVal, fInc, fMax, fMin, fApos and fAnum keep
  // their values.
  void Reset();
};

// ---------------------------------------------------------------- symbol drawing settings

struct TZORDrawConf {
  TAlphaColor fFColor = 0xFF000000;     // pen
  TAlphaColor fBColor = 0xFFFFFFFF;     // fill
  TAlphaColor fFontColor = 0xFF000000;
  bool fFill = true;
  bool fRound = false;                  // round line caps
  bool fScalePen = false;               // pen scales with the symbol
  TZOLineType fLinType = TZOLineType::iiSolid;
  float fPenWidth = 0.1f;               // millimetres
  QString fFontName = QStringLiteral("Arial");
  bool fBold = false;
  bool fItalic = false;
  bool fUnderline = false;
  float fFontHeight = 5.0f;             // millimetres
  float fFontScale = 1.0f;
  bool fPath = false;                   // a path is being collected
  bool fIniPath = false;                // the path has been started

  void Reset() { *this = TZORDrawConf{}; }
  // Sets the pen fields and clears fRound, fScalePen, fPath and fIniPath.
  void Ini(TAlphaColor aFColor, TAlphaColor aBColor, bool aFill, TZOLineType aLineT, float aPWidth) noexcept;
  void IniFont(TAlphaColor aFontColor, bool aBold, bool aItalic, bool aUnderline, const QString& aFont,
               float aFontheight, float aFontScale);
};

// ---------------------------------------------------------------- other records

// Status texts (current tool, current step) of a tool-state transition.
struct TZORSInfo {
  QString aAction;
  QString sState;
};

// The value carried with an observer notification.
struct TZOChangeValue {
  std::int64_t fInt1 = 0;
  std::int64_t fInt2 = 0;
  float fSing = 0;
  bool fBool = false;
  QString fStr;
};

// Label, ruler, margin and scroll measures of the design surface.
struct TZORDimScroll {
  std::int32_t wLab = 0;
  std::int32_t hLab = 0;
  std::int64_t bWLab = 0;
  std::int64_t bHLab = 0;
  std::int64_t bSWLab = 0;
  std::int64_t bSHLab = 0;
  float wLabMM = 0;
  float hLabMM = 0;
  std::int32_t wScaleLab = 0;
  std::int32_t hScaleLab = 0;
  float sizeRuler = 0;
  std::int16_t lRuler = 0;
  std::int16_t tRuler = 0;
  std::int16_t rRuler = 0;
  std::int16_t bRuler = 0;
  std::int16_t marginLeft = 0;
  std::int16_t marginTop = 0;
  std::int16_t marginRight = 0;
  std::int16_t marginBottom = 0;
  std::int32_t totWidth = 0;
  std::int32_t totHeight = 0;
  std::int32_t gapScroll = 0;
  std::int32_t sPosX = 0;
  std::int32_t sPosY = 0;
  std::int32_t sMaxW = 0;
  std::int32_t sMaxH = 0;
  std::int32_t visibleW = 0;
  std::int32_t visibleH = 0;
  std::int32_t pageW = 0;
  std::int32_t pageH = 0;
  bool fReady = false;
};

struct TZORCoordinate {
  double Lat = 0;  // degrees
  double Lon = 0;
  std::int32_t UTM_Zone = 0;
  double UTM_X = 0;  // metres
  double UTM_Y = 0;
};

// One tile of a composed map: its address (empty for a tile beyond the
// poles) and where its top-left corner goes in the picture, in pixels.
struct TZORTileInfo {
  QString URL;
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

struct TZORWMSInfo {
  QString URL;
  QString BBox;
  std::int32_t Width = 0;  // pixels
  std::int32_t Height = 0;
};
