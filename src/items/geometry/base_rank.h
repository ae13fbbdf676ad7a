#pragma once
// The rating item: a row or column of Maximum equal symbols (squares,
// circles, stars or rhombi) in the box of points 1 and 2, the first Position
// of them full (in the back colour), the rest empty (in the empty colour, or
// left out). Position can come from variable data. Drawing belongs to the
// renderer class of the kind; the placing of the symbols is shared here.

#include "items/geometry/bound_box.h"

#include <QPointF>

#include <array>

class TKVNBaseRank : public TKVNBoundBox, public IZORWidthHeight {
public:
  static constexpr std::uint16_t kMaxSymbols = 50;

  TKVNBaseRank(TKVNBaseLabel& aOwner, bool aPreview);
  TKVNBaseRank(TKVNBaseLabel& aOwner, TKVNLayer* aLayer, bool aPreview);

  // ------------------------------------------------------------ properties
  // None of the setters records an undo command or tells the document.

  // Millimetres; stored rounded to micrometres.
  float Gap() const { return static_cast<float>(fGap) / 1000.0f; }
  void SetGap(float aValue);
  TZORRankType RankType() const { return fRankType; }
  void SetRankType(TZORRankType aValue) { fRankType = aValue; }
  TZORRankPos RankPos() const { return fRankPos; }
  void SetRankPos(TZORRankPos aValue) { fRankPos = aValue; }
  TAlphaColor EmptyColor() const { return fEmptyColor; }
  void SetEmptyColor(TAlphaColor aValue) { fEmptyColor = aValue; }
  bool DrawEmpty() const { return fDrawEmpty; }
  void SetDrawEmpty(bool aValue) { fDrawEmpty = aValue; }
  // Number of full symbols, at most Maximum when set (a bound value is not
  // limited).
  std::uint16_t Position() const { return fPosition; }
  void SetPosition(std::uint16_t aValue);
  // Number of symbols, 1 .. 50; Position follows a smaller Maximum down.
  std::uint16_t Maximum() const { return fMaximum; }
  void SetMaximum(std::uint16_t aValue);
  // Stores a new turn and the bounds follow.
  void SetItemAngle(TZORAngle aValue);

  // IZORWidthHeight: the box.
  float GetHeight() override { return TKVN2DItem::GetHeight(); }
  float GetWidth() override { return TKVN2DItem::GetWidth(); }
  void SetHeight(float aValue) override { TKVN2DItem::SetHeight(aValue); }
  void SetWidth(float aValue) override { TKVN2DItem::SetWidth(aValue); }

  // ------------------------------------------------------------ item contract

  // A bound rank takes the whole number of its data as Position (its low 16
  // bits), unlimited by Maximum.
  void RefreshData() override;
  // The direction turns with the item, then the points.
  void RotateLeft() override;
  void RotateRight() override;
  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  // One element per drawn symbol.
  void WriteSVG(QStringList& svg, QStringList& defs, TZORExportSVG ExportType, float Factor, bool attrID) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  void WriteData(TZORBinaryWriter& bW) override;
  // A Maximum outside 1 .. 50 read from a record is brought into that range.
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  TZORBase CenterPoint() override;
  void CheckProp(TZORInpectorBaseTypes& aPropsBase, TZORInpectorTypes& aProps) override;

  // ------------------------------------------------------------ layout

  // The symbols of a box of aWidth x aHeight with gap aGap (one unit): the
  // side of a cell, the first cell's offset from the box's top-left corner
  // and the step from one symbol to the next, in the order they fill.
  struct TLayout {
    float Side = 0;
    float OffsetX = 0, OffsetY = 0;
    float StepX = 0, StepY = 0;
  };
  static TLayout Layout(float aWidth, float aHeight, float aGap, int aCount, TZORRankPos aPos);
  // The star's ten points and the rhombus's four, as fractions of the cell.
  static const std::array<QPointF, 10>& StarPoints();
  static const std::array<QPointF, 4>& RhombusPoints();

  // ------------------------------------------------------------ kind behaviour

  void ApplyKindProp(TKVNPropEdit& aEdit) override;

protected:
  std::int32_t fGap = 1000;
  std::uint16_t fPosition = 3;
  std::uint16_t fMaximum = 5;
  TZORRankType fRankType = TZORRankType::rtSquare;
  TAlphaColor fEmptyColor = 0xFFFFFFFF;
  bool fDrawEmpty = true;
  TZORRankPos fRankPos = TZORRankPos::rpHorzLeft;
};
