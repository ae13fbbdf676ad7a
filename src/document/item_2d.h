#pragma once
// The base of the box-shaped items whose geometry is two opposite corners,
// points 1 and 2 (rectangle, ellipse, image, codes, tables and others): a
// back colour and a fill flag, the size interface and the box clamp of moves.

#include "document/base_item.h"
#include "foundation/interfaces.h"

class TKVN2DItem : public TKVNBaseItem, public IZORSize, public IZORBack {
public:
  // Back colour $FFFFFFFF, filled, resizable by its box handles.
  TKVN2DItem(TKVNBaseLabel& aOwner, TZORItemType aType, bool aPreview);
  TKVN2DItem(TKVNBaseLabel& aOwner, TZORItemType aType, TKVNLayer* aLayer, bool aPreview);

  TAlphaColor BackColor() const { return fBackColor; }
  bool Filled() const { return fFill; }
  // The alpha byte of the back colour: whether the fill hides what lies below.
  std::uint8_t BackAlpha() const { return static_cast<std::uint8_t>(fBackColor >> 24); }

  // IZORBack: with an undo command, no notice.
  TAlphaColor GetBackColor() override { return fBackColor; }
  bool GetFilled() override { return fFill; }
  void SetFilled(bool aValue) override;
  void SetBackColor(TAlphaColor aValue) override;

  // IZORSize: the distances between the box points; the setters move point 2.
  std::int64_t BaseWidth() override;
  std::int64_t BaseHeight() override;
  // In the document's unit.
  float GetWidth() override;
  float GetHeight() override;
  // Nothing for a 1D barcode (its width follows its code).
  void SetWidth(float aValue) override;
  void SetHeight(float aValue) override;
  void SetBaseWidth(std::int64_t aValue) override;
  void SetBaseHeight(std::int64_t aValue) override;

  // At drawing scale 1 the size; otherwise the size on paper, rounded.
  std::int64_t BaseScaleWidth();
  std::int64_t BaseScaleHeight();
  // Millimetres of paper.
  float WidthMM();
  float HeightMM();
  std::int32_t WidthPx(std::int32_t aDpi);
  std::int32_t HeightPx(std::int32_t aDpi);

  TJSONValue WriteJson() override;
  void ReadJson(std::int32_t aVersion, const TJSONValue& aJson) override;
  void WriteData(TZORBinaryWriter& bW) override;
  void ReadData(std::int32_t aVersion, TZORBinaryReader& bR, TZORReadType aReadType) override;
  void JsonInspector(const TZORInpectorBaseTypes& aPropsBase, const TZORInpectorTypes& aProps,
                     TJSONValue& jA) override;
  // The sides the option moves stay on the label (a polygon keeps the rule
  // of every point).
  void CheckBaseMove(std::int64_t& dX, std::int64_t& dY, TZORMoveOpt aOpt) override;
  void Recalc(std::uint8_t aMode) override {}

protected:
  TAlphaColor fBackColor = 0xFFFFFFFF;
  bool fFill = true;

private:
  void SetSide(bool aWidth, std::int64_t aValue);
};
