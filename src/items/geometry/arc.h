#pragma once
// The circular arc item: an arc of a circle given by centre, radius, start
// and end angles and a turning direction, stroked with the item colour, pen
// width and a dash pattern, with a terminator at each end. It is usually
// built from three picked points (start, a point it passes, end) and keeps
// both forms in step: four cached arc points (1 start, 2 the point it passes,
// 3 end, 4 the middle of the sweep) and the centre-and-angle form. Item
// points 1 and 2 are the corners of the full circle's bounding square.
//
// Angles are radians in the page's frame (y down) as atan2(dy, dx) from the
// centre, normalised to 0 .. 2pi; ClockWise means the arc runs from its start
// toward growing angles. Drawing belongs to the renderer class of the kind.

#include "document/grip_sources.h"
#include "items/geometry/lined_item.h"
#include "items/geometry/term_ends.h"

#include <array>

class TKVNBaseArc : public TKVNLined<TKVNBaseItem>, public TKVNTermEnds, public IZORArcGrips {
public:
  TKVNBaseArc(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseArc(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);
  // Centre, radius and angles; the arc points follow at the next bounds
  // computation. The direction stays anticlockwise and the sweep 0.
  TKVNBaseArc(TKVNBaseLabel& aOwner, std::int64_t aCX, std::int64_t aCY, std::int64_t aRadius, float aStartAngle,
              float aEndAngle, bool aPreview);
  // The arc from (x1, y1) through (x2, y2) to (x3, y3). Three points that
  // give no arc (HasCircle) make the constructor raise EZORError, and no
  // item is made.
  TKVNBaseArc(TKVNBaseLabel& aOwner, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
              std::int64_t x3, std::int64_t y3, bool aPreview);

  // Stored as given: nothing is recalculated.
  double StartAngle() const { return fStartAngle; }
  double EndAngle() const { return fEndAngle; }
  void SetStartAngle(double aValue) { fStartAngle = aValue; }
  void SetEndAngle(double aValue) { fEndAngle = aValue; }
  // Whether three points give an arc this item can keep: they do not lie on
  // one line (nor are two of them the same), and the square of their circle
  // (the centre less and plus the radius), which is what the item's record
  // holds, lies within the drawing range. Points so nearly on one line that
  // their circle would leave it are taken as on one line, as connectors and
  // symbol arcs take them: such an arc could not be read back.
  static bool HasCircle(const TZORPto& aP1, const TZORPto& aP2, const TZORPto& aP3);
  // The arc from P1 through P2 to P3, as the three-point constructor makes
  // it; false, with nothing changed, for three points that give no arc.
  bool SetArcThrough(const TZORPto& aP1, const TZORPto& aP2, const TZORPto& aP3);
  double SweepAngle() const { return fSweepAngle; }
  bool ClockWise() const { return fClockWise; }
  // From the item points: the middle of the square and half its width.
  std::int64_t BaseCenterX() const;
  std::int64_t BaseCenterY() const;
  std::int64_t BaseRadio() const;

  // Arc point 1 .. 3 (IZORArcGrips) or 1 .. 4 (GetArcPoint); the zero point
  // outside.
  TZORPto GetPto(std::int32_t aIndex) const override;
  TZORPto GetArcPoint(std::int32_t aIndex) const;
  // Arc point 1 .. 4 in millimetres of paper or in the document's unit; 0
  // outside.
  float GetPtoMMX(std::int32_t aIndex) const;
  float GetPtoMMY(std::int32_t aIndex) const;
  float GetPX(std::int32_t aIndex) const;
  float GetPY(std::int32_t aIndex) const;
  // One coordinate of arc point 1 .. 3 in the document's unit, then the arc
  // through the three points. A change after which the three points give no
  // arc (HasCircle) is refused: the point keeps its place and the answer is
  // false.
  bool SetPX(std::int32_t aIndex, float aValue);
  bool SetPY(std::int32_t aIndex, float aValue);
  // Arc point 1 .. 3 to a base-unit position (a dragged grip), then the arc
  // and its bounds; refused like SetPX.
  bool MoveBasePoint(std::int32_t aIndex, std::int64_t aValX, std::int64_t aValY);

  // Near the circle (within the tolerance, at least 2 units) and on the arc,
  // or just past one of its ends.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  // Touching: the arc itself meets the rubber band; enclosed: the bounds lie inside.
  bool InRect(const TZORRect& aRect, bool aIntersect) override;
  // The middle of the sweep, an end, or a tangent point.
  bool SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef) override;
  TJSONValue WriteJson() override;
  // Both ends (widened by their terminators) and the circle points at the
  // quarter angles the arc passes.
  void GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY) override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // One <path> with an elliptical-arc command, then the terminators.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // Centre and radius from the square; the arc points rebuilt when asked
  // for; the bounds around the start, the end and the middle of the sweep.
  void CalcBounds() override;
  // The square was set from outside (a modify tool, a typed corner): the
  // defining points follow the circle it now gives, at the same angles.
  void PointsChanged() override;
  void RotateLeft() override;
  void RotateRight() override;
  // Type code 5, the common record, the terminators, the three angles
  // (Double), the direction (one byte) and the dash pattern (Int32).
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  // The four arc points as they stand.
  void WriteExactState(TZORBinaryWriter& bW) const override;
  void ReadExactState(TZORBinaryReader& bR) override;
  // The arc points stay on the label; so does the bulge of the arc.
  void CheckMove(float& dX, float& dY) override;
  void CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt) override;
  void ResizeMove(TZORMoveOpt aOpt, bool aCalc, std::int64_t aDX, std::int64_t aDY, std::int64_t aX,
                  std::int64_t aY) override;
  // Arc point 4.
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  void Move(float ax, float ay, TZORMoveOpt moveOP) override;
  // Key point 1 is the start, 2 the end.
  void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const override;

  // Whether the arc passes the angle (normalised), in its direction.
  bool ContainsAngle(double aAngle) const;

  // ------------------------------------------------------------ kind behaviour

  bool CrossShape(TCrossShape& aShape) const override;
  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;

protected:
  // The arc through arc points 1, 2 and 3: false, with nothing changed, for
  // three points that give no arc (HasCircle).
  bool CalcFromPoints();
  void CalcArcPoints();
  void ArcBounds();
  // The angle halfway along the arc in its direction.
  double MiddleAngle() const;
  // The circle point at an angle, rounded.
  TZORPto CirclePoint(double aAngle) const;

  double fStartAngle = 0;
  double fEndAngle = 0;
  double fSweepAngle = 0;
  bool fClockWise = false;
  bool fCalcPoints = true;
  std::int64_t fBaseX = 0;
  std::int64_t fBaseY = 0;
  std::int64_t fBaseRadio = 0;
  std::array<TZORPto, 4> fArcPoints{};

private:
  bool MoveArcPoint(std::int32_t aIndex, const TZORPto& aValue);
};
