#pragma once
// The dimension item: a measured distance, radius, diameter or angle drawn in
// one of the document's dimension styles. The document places its
// construction points from the measured points and the style
// (TKVNBaseLabel::CalcDimPoints, AsignDimPosition); the renderer measures and
// places the text. The model builds the shown text, tests hits and snaps,
// clamps moves, keeps the records and inspector rows and writes the SVG.
//
// Points by kind (1-based):
// - linear (horizontal, vertical, aligned): 1, 2 the measured points; 3-7 and
//   4-8 the extension lines; 5-6 the dimension line; 9, 10 the ends of the
//   gap the text leaves in it;
// - radius and diameter, first form: 1-2 the measured line, 3-4 the leader;
// - radius and diameter, second form: 1 the centre, 2 the point on the
//   circle, 3-2 the leader, 3-4 the landing;
// - angle: 1-2 and 3-4 the two lines, 5 and 6 the ends of the arc, 7 a point
//   on it, 8 the picked point (the fallback centre).

#include "document/base_item.h"
#include "document/item_services.h"

class TKVNDimStyle;

class TKVNBaseDim : public TKVNBaseItem, public IZORDimStyled {
public:
  // A horizontal dimension (or one of aType) in the document's active style,
  // measuring, on the base layer (or on aLayer).
  TKVNBaseDim(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseDim(TKVNBaseLabel& aOwner, TZODimType aType, bool aPreview);
  TKVNBaseDim(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, TZODimType aType, bool aPreview);

  TZODimType DimType() const { return fDimType; }
  bool DimExt() const { return fDimExt; }
  void SetDimExt(bool aValue) { fDimExt = aValue; }
  const QString& Text() const { return fText; }
  // Stored; laid out again unless the value is measured.
  void SetText(const QString& aValue);
  bool TextMeasure() const override { return fTextMeasure; }
  void SetTextMeasure(bool aValue);
  // The shown text: the measured value or the entered text.
  const QString& DText() const { return fDText; }
  std::int16_t IdDim() const { return fIdDim; }
  // The style the item is drawn in: its own, or the document's first style
  // when it has none (a dimension read from a document without the style of
  // its record). Null only in a document without any style.
  TKVNDimStyle* Style() const;

  // IZORDimStyled.
  std::int16_t DimStyleID() override { return fIdDim; }
  TKVNDimStyle* GetDimStyle() override { return fDimStyle; }
  // A different style is stored with its ID and the item is laid out again.
  void SetDimStyle(TKVNDimStyle* aValue) override;

  // Within aGap of the dimension line P5-P6, or for an angle of one of the
  // chords P5-P7 and P7-P6.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  // snEnd: P5, then P6; snMiddle: the middle of P5-P6.
  bool SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef) override;
  TJSONValue WriteJson() override;
  // P7 and P8 (and for an angle P5 and P6), without the pen.
  void GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY) override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // Nothing while the document reads; otherwise the bounds of P5-P6 and a
  // layout recalculation unless one is running.
  void CalcBounds() override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  // The first eight points stay on the label (with the drawing scale).
  void CheckMove(float& dX, float& dY) override;
  void CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt) override;
  // Builds the shown text: the entered text, or the measured value with the
  // style's prefix (else "R" or "Ø"), format (else "0.00") and suffix (else
  // "°" for angles).
  void Recalc(std::uint8_t aMode) override;
  // P7 for an angle, else the middle of P5-P6.
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  // The dimension rows: text, measuring, and the style chosen by its 0-based place.
  void ApplyKindProp(TKVNPropEdit& aEdit) override;
  void Move(float ax, float ay, TZORMoveOpt moveOP) override;

  // The measured value the shown text formats: the length in the document
  // unit (twice the radius for the second diameter form), or the angle in
  // degrees.
  double MeasuredValue() const;

  // Text layout, written by the renderer.
  std::int32_t fTxtWidth = 0;
  float fAngleText = 0;
  double fRatio = 1.0;
  std::int64_t fTxtX = 0, fTxtY = 0, fPTxtX = 0, fPTxtY = 0;

  // ------------------------------------------------------------ kind behaviour

  bool CrossShape(TCrossShape& aShape) const override;
  void BindReferences(TKVNRefBinding& aBinding) override;
  // As after a read: the style of the stored ID, or the document's first
  // when that one is gone.
  void BindDocumentEntries() override;
  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override;
  bool KeepsDirection() const override { return true; }
  std::int32_t NumKeyPoints() const override;
  void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;
  // The measured text is taken again from the moved points.
  bool RelaysOnMove() const override { return true; }

protected:
  // The renderer's layout sets it while it runs.
  bool fCalcBusy = false;
  QString fDText;

private:
  void Init(TZODimType aType);
  void ClampMove(std::int64_t& dX, std::int64_t& dY, long double aWidth, long double aHeight,
                 bool aUnits) const;

  TZODimType fDimType = TZODimType::dmtHorz;
  bool fDimExt = false;
  bool fTextMeasure = true;
  QString fText;
  TKVNDimStyle* fDimStyle = nullptr;  // not owned
  std::int16_t fIdDim = 0;
};

// The angle an angular dimension's arc spans, in radians: from the arc
// through P5, P7 and P6 (or around aFallback when they are collinear), the
// way from P5 to P6 that passes P7.
double DimArcAngle(const TZORPto& P5, const TZORPto& P6, const TZORPto& P7, const TZORPto& aFallback);

// The direction (radians) of the head at the arc end P of an angular
// dimension with centre (aCX, aCY): of the two tangents at P the one nearer
// the direction from P to aToward (P7); on a tie the one a clockwise arc
// runs along (centre direction - pi/2), else the other.
double DimHeadDirection(const TZORPto& P, double aCX, double aCY, const TZORPto& aToward, bool aClockWise);

// The angle between two directions, folded to 0..pi.
double DimAngleDistance(double a, double b);
