#pragma once
// The elements of a symbol definition. Fourteen kinds change the drawing
// style for the elements that follow (pen, colours, fill, caps, line type,
// fonts), nine draw a shape or a text with the style in force, and the path
// marker opens and closes a figure that joins lines, arcs, polylines and
// Bezier chains.
//
// Coordinates are base units (micrometres) in the definition's own space;
// the point accessors take and give them in the definition's unit. Each kind
// has a JSON object ("Type" and its keys) and a binary record (an Int32 kind
// tag and its fields). The readers check every count, length and ordinal:
// a record that does not hold the kind raises EZORReadError, a JSON object
// that does not is refused.

#include "document/base_lib_symbol.h"

#include <QString>

#include <cstdint>
#include <vector>

// ---------------------------------------------------------------- style elements

class TKVNSymPenWidth final : public TKVNBaseSym {
public:
  explicit TKVNSymPenWidth(TKVNBaseLibSymbol& aOwner) : TKVNBaseSym(aOwner, TZORSymEle::syPenW) {}
  // Millimetres; stored rounded to micrometres.
  float PenWidth() const { return static_cast<float>(fPenWidth) / 1000.0f; }
  void SetPenWidth(float aValue);
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  std::int32_t fPenWidth = 100;
};

// A switch: fill, round caps, pen scaling, bold, italic or underline.
template <TZORSymEle K>
class TKVNSymFlag final : public TKVNBaseSym {
public:
  explicit TKVNSymFlag(TKVNBaseLibSymbol& aOwner) : TKVNBaseSym(aOwner, K) {}
  bool Value() const { return fValue; }
  void SetValue(bool aValue) { fValue = aValue; }
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  bool fValue = K == TZORSymEle::syFill || K == TZORSymEle::syFontBold || K == TZORSymEle::syFontItalic ||
                K == TZORSymEle::syFontUnderline;
};
using TKVNSymFill = TKVNSymFlag<TZORSymEle::syFill>;
using TKVNSymRoundCap = TKVNSymFlag<TZORSymEle::syRoundCap>;
using TKVNSymScalePen = TKVNSymFlag<TZORSymEle::syScalePen>;
using TKVNSymBold = TKVNSymFlag<TZORSymEle::syFontBold>;
using TKVNSymItalic = TKVNSymFlag<TZORSymEle::syFontItalic>;
using TKVNSymUnderline = TKVNSymFlag<TZORSymEle::syFontUnderline>;

// A colour: the line, fill or text colour.
template <TZORSymEle K>
class TKVNSymColor final : public TKVNBaseSym {
public:
  explicit TKVNSymColor(TKVNBaseLibSymbol& aOwner) : TKVNBaseSym(aOwner, K) {}
  TAlphaColor Color() const { return fColor; }
  void SetColor(TAlphaColor aValue) { fColor = aValue; }
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  TAlphaColor fColor = K == TZORSymEle::syBColor ? 0xFFFFFFFF : 0xFF000000;
};
using TKVNSymFColor = TKVNSymColor<TZORSymEle::syFColor>;
using TKVNSymBColor = TKVNSymColor<TZORSymEle::syBColor>;
using TKVNSymFontColor = TKVNSymColor<TZORSymEle::syFontColor>;

class TKVNSymLineType final : public TKVNBaseSym {
public:
  explicit TKVNSymLineType(TKVNBaseLibSymbol& aOwner) : TKVNBaseSym(aOwner, TZORSymEle::syLineType) {}
  TZOLineType LineType() const { return fLineType; }
  void SetLineType(TZOLineType aValue) { fLineType = aValue; }
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  TZOLineType fLineType = TZOLineType::iiSolid;
};

class TKVNSymFontHeight final : public TKVNBaseSym {
public:
  explicit TKVNSymFontHeight(TKVNBaseLibSymbol& aOwner) : TKVNBaseSym(aOwner, TZORSymEle::syFontHeight) {}
  // Millimetres; stored rounded to micrometres.
  float FontHeight() const { return static_cast<float>(fFontHeight) / 1000.0f; }
  void SetFontHeight(float aValue);
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  std::int32_t fFontHeight = 1000;
};

class TKVNSymFontName final : public TKVNBaseSym {
public:
  explicit TKVNSymFontName(TKVNBaseLibSymbol& aOwner) : TKVNBaseSym(aOwner, TZORSymEle::syFontName) {}
  const QString& Name() const { return fName; }
  void SetName(const QString& aValue) { fName = aValue; }
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  QString fName = QStringLiteral("Arial");
};

class TKVNSymFontScale final : public TKVNBaseSym {
public:
  explicit TKVNSymFontScale(TKVNBaseLibSymbol& aOwner) : TKVNBaseSym(aOwner, TZORSymEle::syFontScale) {}
  float Scale() const { return fScale; }
  // 2 or more gives 2, 0.4 or less gives 0.4.
  void SetScale(float aValue);
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  float fScale = 1.0f;
};

class TKVNSymPath final : public TKVNBaseSym {
public:
  explicit TKVNSymPath(TKVNBaseLibSymbol& aOwner) : TKVNBaseSym(aOwner, TZORSymEle::syPath) {}
  // True opens a path, false closes the one open.
  bool Open() const { return fOpen; }
  void SetOpen(bool aValue) { fOpen = aValue; }
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  bool fOpen = false;
};

// ---------------------------------------------------------------- shapes

// A shape answers its numbered positions in base units (BaseX/BaseY); the
// conversions to the definition's unit, pixels and millimetres follow from
// them through the definition.
class TKVNSymShape : public TKVNBaseSym {
public:
  using TKVNBaseSym::TKVNBaseSym;

  // Position aPos in base units; positions the kind lacks answer its first.
  virtual std::int64_t BaseX(std::int32_t aPos) const = 0;
  virtual std::int64_t BaseY(std::int32_t aPos) const = 0;
  // Stores a base value at aIndex where the kind takes one.
  virtual void SetBaseX(std::int32_t aIndex, std::int64_t aValue) {}
  virtual void SetBaseY(std::int32_t aIndex, std::int64_t aValue) {}

  float GetPointX(std::int32_t aIndex) override;
  void SetPointX(std::int32_t aIndex, float aValue) override;
  float GetPointY(std::int32_t aIndex) override;
  void SetPointY(std::int32_t aIndex, float aValue) override;
  float DrawX(std::uint16_t aPos, const TKVNBaseDraw& drw) override;
  std::int32_t PrintX(std::uint16_t aPos, const TKVNBaseDraw& drw) override;
  float DrawY(std::uint16_t aPos, const TKVNBaseDraw& drw) override;
  std::int32_t PrintY(std::uint16_t aPos, const TKVNBaseDraw& drw) override;
  float PointMMX(std::uint16_t aPos, const TKVNBaseDraw& drw) override;
  float PointMMY(std::uint16_t aPos, const TKVNBaseDraw& drw) override;

  // Widens the box by the coordinates the kind takes for the definition's
  // bounds (texts their anchor, circles their whole circle ...).
  virtual void Extent(TZORRect& aBox, bool& aEmpty) const = 0;

protected:
  static void Widen(TZORRect& aBox, bool& aEmpty, std::int64_t x, std::int64_t y);
};

class TKVNSymLine final : public TKVNSymShape {
public:
  explicit TKVNSymLine(TKVNBaseLibSymbol& aOwner) : TKVNSymShape(aOwner, TZORSymEle::syLine) {}
  std::int64_t BaseX(std::int32_t aPos) const override { return aPos == 2 ? fX2 : fX1; }
  std::int64_t BaseY(std::int32_t aPos) const override { return aPos == 2 ? fY2 : fY1; }
  void SetBaseX(std::int32_t aIndex, std::int64_t aValue) override { (aIndex == 2 ? fX2 : fX1) = aValue; }
  void SetBaseY(std::int32_t aIndex, std::int64_t aValue) override { (aIndex == 2 ? fY2 : fY1) = aValue; }
  void Extent(TZORRect& aBox, bool& aEmpty) const override;
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  std::int64_t fX1 = 0, fX2 = 0, fY1 = 0, fY2 = 0;
};

class TKVNSymRect final : public TKVNSymShape {
public:
  explicit TKVNSymRect(TKVNBaseLibSymbol& aOwner) : TKVNSymShape(aOwner, TZORSymEle::syRectangle) {}
  // 1 and 2 the corners, 3 the corner radius in X and Y.
  std::int64_t BaseX(std::int32_t aPos) const override { return aPos == 2 ? fX2 : aPos == 3 ? fRadio : fX1; }
  std::int64_t BaseY(std::int32_t aPos) const override { return aPos == 2 ? fY2 : aPos == 3 ? fRadio : fY1; }
  void SetBaseX(std::int32_t aIndex, std::int64_t aValue) override;
  void SetBaseY(std::int32_t aIndex, std::int64_t aValue) override;
  void Extent(TZORRect& aBox, bool& aEmpty) const override;
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  std::int64_t fX1 = 0, fX2 = 0, fY1 = 0, fY2 = 0, fRadio = 0;
};

class TKVNSymCircle : public TKVNSymShape {
public:
  explicit TKVNSymCircle(TKVNBaseLibSymbol& aOwner) : TKVNSymShape(aOwner, TZORSymEle::syCircle) {}
  // 1 the centre, 3 the radius in X and Y.
  std::int64_t BaseX(std::int32_t aPos) const override { return aPos == 3 ? fR : fX1; }
  std::int64_t BaseY(std::int32_t aPos) const override { return aPos == 3 ? fR : fY1; }
  void SetBaseX(std::int32_t aIndex, std::int64_t aValue) override;
  void SetBaseY(std::int32_t aIndex, std::int64_t aValue) override;
  void Extent(TZORRect& aBox, bool& aEmpty) const override;
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  std::int64_t fX1 = 0, fY1 = 0, fR = 0;

protected:
  TKVNSymCircle(TKVNBaseLibSymbol& aOwner, TZORSymEle aKind) : TKVNSymShape(aOwner, aKind) {}
};

class TKVNSymSector final : public TKVNSymCircle {
public:
  explicit TKVNSymSector(TKVNBaseLibSymbol& aOwner) : TKVNSymCircle(aOwner, TZORSymEle::sySector) {}
  float Start() const { return fStart; }
  float Sweep() const { return fSweep; }
  // Outside -359..359 the start becomes 359; the sweep is then cut so that
  // |start| + sweep stays within 360.
  void SetStart(float aValue);
  // Negative gives 0; cut so that |start| + sweep stays within 360.
  void SetSweep(float aValue);
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  float fStart = 0, fSweep = 360;  // degrees
};

class TKVNSymEllipse final : public TKVNSymShape {
public:
  explicit TKVNSymEllipse(TKVNBaseLibSymbol& aOwner) : TKVNSymShape(aOwner, TZORSymEle::syEllipse) {}
  // 1 the centre, 3 the X radius in X and the Y radius in Y.
  std::int64_t BaseX(std::int32_t aPos) const override { return aPos == 3 ? fRX : fX1; }
  std::int64_t BaseY(std::int32_t aPos) const override { return aPos == 3 ? fRY : fY1; }
  void SetBaseX(std::int32_t aIndex, std::int64_t aValue) override { (aIndex == 3 ? fRX : fX1) = aValue; }
  void SetBaseY(std::int32_t aIndex, std::int64_t aValue) override { (aIndex == 3 ? fRY : fY1) = aValue; }
  void Extent(TZORRect& aBox, bool& aEmpty) const override;
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  std::int64_t fX1 = 0, fY1 = 0, fRX = 0, fRY = 0;
};

// Points 1..NumPoints of 32-bit base coordinates: the polyline and the Bezier
// chain.
class TKVNSymPoints : public TKVNSymShape {
public:
  using TKVNSymShape::TKVNSymShape;
  std::int32_t NumPoints() const { return static_cast<std::int32_t>(fPoints.size()); }
  // Beyond 32767 points a record could not hold them: EZORError.
  void SetNumPoints(std::int32_t aValue);
  // Outside 1..NumPoints: 0, and writes are ignored.
  std::int64_t BaseX(std::int32_t aPos) const override;
  std::int64_t BaseY(std::int32_t aPos) const override;
  void SetBaseX(std::int32_t aIndex, std::int64_t aValue) override;
  void SetBaseY(std::int32_t aIndex, std::int64_t aValue) override;
  // Points in the definition's unit, as pairs.
  void SetUnitPoints(const std::vector<float>& aPoints);

  std::vector<TZOLk> fPoints;

protected:
  void WritePoints(TJSONValue& jo) const;
  void WritePointRecords(TZORBinaryWriter& bW) const;
};

class TKVNSymPolyline final : public TKVNSymPoints {
public:
  explicit TKVNSymPolyline(TKVNBaseLibSymbol& aOwner) : TKVNSymPoints(aOwner, TZORSymEle::syPolyline) {}
  bool IsPolygon() const { return fPolygon; }
  void Extent(TZORRect& aBox, bool& aEmpty) const override;
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  bool fPolygon = false;
};

class TKVNSymBezier final : public TKVNSymPoints {
public:
  explicit TKVNSymBezier(TKVNBaseLibSymbol& aOwner) : TKVNSymPoints(aOwner, TZORSymEle::syBezier) {}
  bool Close() const { return fClose; }
  // The points on the curve (first, fourth, seventh ...) and the control
  // points of odd positions, as the bounds have always taken them.
  void Extent(TZORRect& aBox, bool& aEmpty) const override;
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  bool fClose = false;
};

// A circular arc from point 1 through point 2 to point 3.
class TKVNSymArc final : public TKVNSymShape {
public:
  explicit TKVNSymArc(TKVNBaseLibSymbol& aOwner) : TKVNSymShape(aOwner, TZORSymEle::syArc) {}
  // 1 start, 2 middle, 3 end; 4 and 5 the centre minus and plus the radius.
  std::int64_t BaseX(std::int32_t aPos) const override;
  std::int64_t BaseY(std::int32_t aPos) const override;
  void SetBaseX(std::int32_t aIndex, std::int64_t aValue) override;
  void SetBaseY(std::int32_t aIndex, std::int64_t aValue) override;
  void Extent(TZORRect& aBox, bool& aEmpty) const override;
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;
  // Centre, radius, direction and angles from the three points; collinear
  // points leave them as they were.
  void CalcArc();
  // Sets start, middle and end point and computes the arc.
  void SetArc(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t x3,
              std::int64_t y3);

  std::int64_t BaseCX() const { return fBaseX; }
  std::int64_t BaseCY() const { return fBaseY; }
  std::int64_t BaseRadio() const { return fBaseRadio; }
  double StartAngle() const { return fStartAngle; }  // degrees
  double SweepAngle() const { return fSweepAngle; }  // degrees, positive clockwise on the page
  double EndAngle() const { return fEndAngle; }      // radians
  bool ClockWise() const { return fClockWise; }

  std::int64_t fX1 = 0, fX2 = 0, fX3 = 0, fY1 = 0, fY2 = 0, fY3 = 0;

private:
  double fStartAngle = 0, fSweepAngle = 0, fEndAngle = 0;
  bool fClockWise = false;
  std::int64_t fBaseX = 0, fBaseY = 0, fBaseRadio = 0;
};

class TKVNSymText final : public TKVNSymShape {
public:
  explicit TKVNSymText(TKVNBaseLibSymbol& aOwner) : TKVNSymShape(aOwner, TZORSymEle::syText) {}
  // The anchor for every position.
  std::int64_t BaseX(std::int32_t) const override { return fX1; }
  std::int64_t BaseY(std::int32_t) const override { return fY1; }
  void Extent(TZORRect& aBox, bool& aEmpty) const override;
  void WriteJson(TJSONValue& jo) override;
  void WriteData(TZORBinaryWriter& bW) override;

  const QString& Text() const { return fText; }
  float Angle() const { return fAngle; }
  // Below 0 or above 360 gives 0.
  void SetAngle(float aValue);
  TZORHorzAlign HorzAlign() const { return fHorzAlign; }
  TZORVertAlign VertAlign() const { return fVertAlign; }

  std::int64_t fX1 = 0, fY1 = 0;
  QString fText;
  float fAngle = 0;  // degrees
  TZORHorzAlign fHorzAlign = TZORHorzAlign::haLeft;
  TZORVertAlign fVertAlign = TZORVertAlign::vaTop;
};

// ---------------------------------------------------------------- readers

namespace kvnsym {

// The JSON "Type" keyword of a kind.
QLatin1String Keyword(TZORSymEle aKind);
// The kind of a keyword, compared without regard to case; false when none.
bool KindOfKeyword(const QString& aKeyword, TZORSymEle& aKind);
// The style kinds (pen, colours, fill, caps, line type, fonts).
bool IsStyle(TZORSymEle aKind);
// Creates the element of aKind in aOwner from its JSON object; false, with
// nothing created, when a key the kind needs is missing or a value is out
// of range.
bool FromJson(TZORSymEle aKind, std::int32_t aVersion, const TJSONValue& jo, TKVNBaseLibSymbol& aOwner);
// Reads the fields after the kind tag and appends the element; a record
// that does not hold them raises EZORReadError.
void ReadElement(TZORSymEle aKind, TKVNBaseLibSymbol& aOwner, TZORBinaryReader& bR);

}  // namespace kvnsym
