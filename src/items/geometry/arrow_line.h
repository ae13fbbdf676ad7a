#pragma once
// The arrow line item: a straight line from point 1 to point 2 with a
// terminator at each end and a one-line label that shows a typed text, a
// value of bound data or the measured length of the line. The label sits
// above, below or on the line; on the line it can interrupt the stroke,
// which then runs from point 1 to point 3 and from point 4 to point 2. The
// renderer measures and places the label (points 3 and 4, the anchors and
// the angle).

#include "document/base_item.h"
#include "foundation/interfaces.h"
#include "items/geometry/term_ends.h"
#include "items/text/item_font.h"

class TKVNBaseArrowLine : public TKVNBaseItem,
                          public TKVNTermEnds,
                          public IZORStyle,
                          public IZORData,
                          public IZORSText,
                          public TKVNItemFont {
public:
  // A solid line without terminators and an empty label above it, 3.5 mm
  // Arial, on the base layer (or on aLayer).
  TKVNBaseArrowLine(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseArrowLine(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // IZORStyle: an enumeration undo command (0), then a repaint.
  TZOLineType GetLineType() override { return fLineType; }
  void SetLineType(TZOLineType aValue) override;

  // IZORSText: the typed text. A non-empty text drops a data binding.
  QString GetText() override { return fText; }
  void SetText(const QString& aValue) override;
  const QString& DText() const { return fDText; }

  // IZORFont (height in millimetres, at least 1 mm; the interline is 1).
  // A change that alters the label's measures lays it out again, one that
  // only alters its look repaints.
  float GetInterline() override { return 1.0f; }
  float GetFontHeight() override { return static_cast<float>(fFontHeight) / 1000.0f; }
  void SetInterline(float) override {}
  // Strike-out only comes from the records.
  void SetStrikeout(bool) override {}
  std::int32_t BaseFontHeight() const { return fFontHeight; }

  // IZORData: unbound while the document's data linking is off.
  TZORFillType FillType() override;
  QString FillName() override { return fField; }
  QString SymFillName() override;
  QString GetFormat() override { return fFormat; }
  void SetData(TZORFillType aType, const QString& aName, const QString& aFormat) override;

  TZORTextPos TextPos() const { return fTextPos; }
  // tpHorz sets the label angle to 0, tpVert to -90 degrees.
  void SetTextPos(TZORTextPos aValue);
  bool TextMeasure() const override { return fTextMeasure; }
  void SetTextMeasure(bool aValue);
  // The label interrupts the line: it sits in the line and is not empty.
  bool SplitsLine() const;

  // Within the bounds widened by aGap; then within aGap of the line.
  bool HitTest(std::int32_t aGap, bool aInside, std::int64_t X, std::int64_t Y) override;
  bool SnapPoint(std::int32_t aGap, TZORSnap aSnap, std::int64_t X, std::int64_t Y, TZORRef& aRef) override;
  TJSONValue WriteJson() override;
  bool GetIsData() override;
  // Each end, or both ends widened by the size of a terminator that is set.
  void GetExtent(std::int64_t& aMinX, std::int64_t& aMaxX, std::int64_t& aMinY, std::int64_t& aMaxY) override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  void CalcBounds() override;
  void RefreshData() override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  // The shown text, when it is not the typed one a read of the record
  // shows (a label bound since shows its field's name, or its data value,
  // and the gap in the line is laid out for it): undo and redo put it back
  // and lay the label out again.
  void WriteExactState(TZORBinaryWriter& bW) const override;
  void ReadExactState(TZORBinaryReader& bR) override;
  // The shown text: the measured length in the document unit (with the
  // measure's format and unit name), or the typed text of an unbound label.
  void Recalc(std::uint8_t aMode) override;
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;
  // The arrow-line rows: where the label sits and whether it measures.
  void ApplyKindProp(TKVNPropEdit& aEdit) override;

  QString GetKindText(std::uint16_t aIndex) override { return aIndex == 4 ? fText : QString(); }
  void SetKindText(std::uint16_t aIndex, const QString& aValue) override
  {
    if (aIndex == 4) SetText(aValue);
  }

  // Label layout, written by the renderer.
  std::int32_t fAscent = 0, fDescent = 0, fTxtWidth = 0;
  double fRatio = 1.0;
  float fAngleText = 0;
  std::int64_t fTxtX = 0, fTxtY = 0, fPTxtX = 0, fPTxtY = 0;

  // ------------------------------------------------------------ kind behaviour

  bool CrossShape(TCrossShape& aShape) const override;
  void AddGrips(TKVNGripWriter& aGrips, bool aSingle, bool aIsData, bool aShowHandle) override;
  void AddRefGrips(TKVNGripWriter& aGrips, bool aSingle) override;
  bool KeepsDirection() const override { return true; }
  void GetKeyPoint(std::int32_t aIndex, TZORPto& aPto) const override;
  void GetAxisRange(std::int32_t aAxis, std::int64_t& aMin, std::int64_t& aMax) const override;
  std::int32_t AxisFlags() const override;
  // A measuring line shows its length where it now lies.
  bool RelaysOnMove() const override { return true; }
  bool NearestSegment(std::int64_t aPickX, std::int64_t aPickY, std::int32_t& aIndex, TZORPto& aA,
                      TZORPto& aB) const override;

protected:
  void FontChanged(TFontPart aPart) override;

  TZOLineType fLineType = TZOLineType::iiSolid;
  QString fText;
  QString fDText;
  TZORTextPos fTextPos = TZORTextPos::tpAbove;
  bool fTextMeasure = false;
  QString fField;
  QString fFormat;
  TZORFillType fFillType = TZORFillType::ftNone;

private:
  void Init();
};
