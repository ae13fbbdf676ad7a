#pragma once
// The circular sector (pie slice): the circle spanned by points 1 and 2
// (corners of its bounding square; the radius follows the X extent alone), a
// start angle and a sweep, in degrees clockwise on the page from the positive
// X axis. A sweep of exactly 360 is the whole circle. The centre and radius
// are cached by every bounds computation. Drawing belongs to the renderer
// class of the kind.

#include "items/geometry/lined_item.h"

class TKVNBaseSector : public TKVNLined<TKVN2DItem>, public IZORAngle, public IZORRadio, public IZORCenter {
public:
  TKVNBaseSector(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseSector(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // ------------------------------------------------------------ properties

  // Degrees as set, -359 .. 360.
  float StartAngle() const { return fAngleStart; }
  void SetStartAngle(float aValue);
  // Degrees, 0 .. 360 - |StartAngle| when set.
  float SweepAngle() const { return fAngleGap; }
  void SetSweepAngle(float aValue);
  // The start angle the drawing uses: StartAngle less 90 per quarter turn.
  float CalcStart() const { return fCalcStart; }
  // The cached centre and radius, base units.
  std::int64_t BaseCenterX() const { return fBaseX; }
  std::int64_t BaseCenterY() const { return fBaseY; }
  std::int64_t CachedRadio() const { return fBaseRadio; }

  // IZORAngle: a new turn recomputes the drawing start; no undo command.
  TZORAngle GetAngle() override { return fAngle; }
  void SetAngle(TZORAngle aValue) override;
  // IZORRadio: the radius from the points; the setters put the square around
  // the cached centre (no clamp, no undo command).
  float GetRadio() override;
  std::int32_t GetBaseRadio() override;
  void SetBaseRadio(std::int32_t aValue) override;
  void SetRadio(float aValue) override;
  // IZORCenter: a changed centre records a float command (index 3 or 4) and
  // is moved back so that the whole circle lies on the label along that axis.
  float GetCenterX() override;
  float GetCenterY() override;
  std::int64_t GetBaseCenterX() override;
  std::int64_t GetBaseCenterY() override;
  void SetCenterX(float aValue) override;
  void SetCenterY(float aValue) override;

  // ------------------------------------------------------------ item contract

  // The whole disc (filled with a visible back colour) or the circle line;
  // the angles play no part.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  // Window: the bounds inside the band. Crossing: also a corner of the band
  // within the circle.
  bool InRect(const TZORRect& aRect, bool aIntersect) override;
  // Only the centre.
  bool SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef) override;
  // The centre and both ends of the arc, or the whole circle.
  void GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY) override;
  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // A wedge <path> or, for a full circle, a <circle>; nothing unfilled
  // without a pen.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  void CalcBounds() override;
  void RotateLeft() override;
  void RotateRight() override;
  void ReadKindData(TZORBinaryReader& bR) override;
  void WriteData(TZORBinaryWriter& bW) override;
  TZORBase CenterPoint() override { return {fBaseX, fBaseY}; }
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  // The sector row: start and sweep angles in degrees.
  void ApplyKindProp(TKVNPropEdit& aEdit) override;

  // ------------------------------------------------------------ kind behaviour

  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override;
  std::int32_t NumKeyPoints() const override;
  void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;
  bool KeepsRound() const override { return true; }
  // A sector may be moved off the label.
  bool ClampsToLabel() const override { return false; }

protected:
  void CalcStartAngle();

  float fAngleStart = 0;
  float fAngleGap = 0;
  float fCalcStart = 0;
  std::int64_t fBaseX = 0;
  std::int64_t fBaseY = 0;
  std::int64_t fBaseRadio = 0;
};
